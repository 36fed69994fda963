// Small components that stand beside the screens: a colour follower for screen texts, a
// pixel-exact camera, a texture flip-book (the recording screen's microphone), two
// on-screen-keyboard test panels, a random-number writer, a scrolling text panel, a
// moving average, a sound-label player, two shufflers and two empty components.
//
// Index:
// [SECTION] Font
// [SECTION] PerPixelOrthoCamera
// [SECTION] Demo_Anim
// [SECTION] Keyboard test panels
// [SECTION] Random_Num
// [SECTION] ScrollViewGUI
// [SECTION] MovingAverage
// [SECTION] PlayLabel
// [SECTION] Shufflers
// [SECTION] Empty components
#pragma once
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/SongTrouble.h"
#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace sg {

// [SECTION] Font
// Keeps the screen text of its object in `color`.
class Font : public eng::Component {
 public:
  eng::Color color{1, 1, 1, 1};  // scene
  eng::Color prevColor{0, 0, 0, 0};
  eng::TextMesh* tx = nullptr;
  void Start() override;
  void Update() override;
  static bool SameColor(eng::Color a, eng::Color b);
};

// [SECTION] PerPixelOrthoCamera
// One world unit per pixel, optionally with world (0, 0) at the bottom-left pixel.
class PerPixelOrthoCamera : public eng::Component {
 public:
  bool ScreenScaleValues = false;  // scene
  bool BottomLeftMode = false;     // scene
  eng::Camera* camera = nullptr;
  float aspect = 0;  // the camera's width over its height (the layout's is fixed here)
  void Start() override;
  void LateUpdate() override;
};

// [SECTION] Demo_Anim
// A flip-book of textures on its object's renderer; once started it repeats until
// StopAnim.
class Demo_Anim : public eng::Component {
 public:
  int framesPerSecond = 4;                                // scene; at least 1
  std::vector<std::shared_ptr<eng::Texture>> myTextures;  // scene
  bool notPlaying = false;
  int i = 0;

  // The flip-book routine; the caller starts it on this component.
  eng::Routine PlayAnim();
  // Ends the flip-book, leaving the texture last shown (the component is gone for good).
  void StopAnim();
  bool stopped() const { return stopped_; }
  void Update() override;

 private:
  bool stopped_ = false;
};

// [SECTION] Keyboard test panels
enum class DeviceOrientation { Unknown, FaceUp, FaceDown };

class HideKeyboard : public eng::Component {
 public:
  std::shared_ptr<eng::OnScreenKeyboard> keyboard;
  // The device's lie, where the platform has a sensor; a desktop has none.
  static inline DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;
  void OnGUI() override;
  void Update() override;
};

class KeyboardTest : public eng::Component {
 public:
  std::shared_ptr<eng::OnScreenKeyboard> keyboard;
  bool closeTheKeyboard = false;  // scene
  void OnGUI() override;
  void Update() override;
};

// [SECTION] Random_Num
class Random_Num : public eng::Component {
 public:
  int A = 0;
  void Start() override;
};

// [SECTION] ScrollViewGUI
class ScrollViewGUI : public eng::Component {
 public:
  std::string lastPlayedSong;
  eng::Vec2 scrollViewVector{0, 0};
  std::string innerText = "I am inside the ScrollView";
  std::string recording1Name;
  void Start() override;
  void OnGUI() override;
};

// [SECTION] MovingAverage
// The average over a window of the last values; slots not yet filled count as 0.
class MovingAverage {
 public:
  float movingAverage = 0;
  float sumOfAllData = 0;
  int numDataPoints = 0;
  int index = 0;
  std::vector<float> dataPoints;
  void Init(int nPoints);
  void NewData(float data);
};

// [SECTION] PlayLabel
// Plays a recording from the Songs folder, or a song by the path of a picker answer.
class PlayLabel : public eng::Component {
 public:
  static inline PlayLabel* Instance = nullptr;
  eng::AudioSource* myAudioSource = nullptr;  // scene
  std::shared_ptr<eng::AudioClip> myAudioClip;
  std::string songFilesLocation;
  std::string nameToPlayWithPath;
  bool isPlaying = false;
  bool isAndroidSound = false;
  SongTroubleReport songTrouble;  // says when a song cannot be played

  PlayLabel();
  ~PlayLabel() override;
  void PlayLabelSound(const std::string& soundToPlay);
  void StopLabelSound();
  eng::Routine PlayLabelSoundCo(std::string soundToPlay);
  void Update() override;
  void OnDestroy() override { SongTroubleReport::Clear(); }
};

// [SECTION] Shufflers
class RandomShuffle : public eng::Component {
 public:
  std::array<std::string, 63> myArray;
  RandomShuffle();
  void Awake() override;
  static int RandomSort(const std::string& a, const std::string& b);
};

class RandomStringArrayTool {
 public:
  static std::vector<std::string> RandomizeStrings(const std::vector<std::string>& arr);
  // The next draw seeds the generator again from eng::Random, as the first one of a run does.
  static void ResetStatics() { seeded_ = false; }

 private:
  static std::mt19937& _random();
  static inline bool seeded_ = false;
};

// [SECTION] Empty components
class NameField : public eng::Component {};
class StartUp : public eng::Component {};

}  // namespace sg
