/*
 * Holds small, mostly independent screen helpers: text colour, a pixel-exact camera, a looping
 * picture animation, keyboard panels, a running average, a sound player and two shufflers. The
 * components do their setup in Start or Awake and then react in Update, LateUpdate or OnGUI. The
 * sound player has the longest path: a routine checks the name, loads the clip and starts it, then
 * Update notices the end and sends a message to the same object. Draws come from the engine's
 * random source, directly or as a seed.
 */
#include "controls/ScreenUtilities.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "core/FileNames.h"
#include "core/GetDocumentPath.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"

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

namespace sg {

using eng::Gui;
using eng::Log;
using eng::Str;

// [SECTION] Font
bool Font::SameColor(eng::Color a, eng::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares the squared distance, so no root is needed: 1e-10 stands for a distance of 0.00001
  // across the four channels.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void Font::Start() {
  tx = gameObject().GetComponent<eng::TextMesh>();
  if (tx) tx->color = color;
}

void Font::Update() {
  // The text mesh is written to only when the colour has changed since the last frame that applied
  // one.
  if (SameColor(color, prevColor)) return;
  if (tx) tx->color = color;
  prevColor = color;
}

// [SECTION] PerPixelOrthoCamera
void PerPixelOrthoCamera::Start() {
  camera = gameObject().GetComponent<eng::Camera>();
  // Applied at once, so the camera is already right before its first late update.
  LateUpdate();
}

void PerPixelOrthoCamera::LateUpdate() {
  if (!camera) return;
  // The camera's pixel size is the layout's here, as is the screen's.
  const float w = eng::Platform::kScreenWidth, h = eng::Platform::kScreenHeight;
  // With the camera at the middle of the screen, world point (0, 0) falls on the bottom left
  // corner. The depth is kept.
  if (BottomLeftMode) {
    eng::Vec3 p = transform().position();
    transform().SetPosition({w * 0.5f, h * 0.5f, p.z});
  }
  // The orthographic size is half the visible height, so one world unit covers one layout pixel.
  camera->orthographicSize = h * 0.5f;
  // The exact ratio, not the whole-number quotient.
  if (!ScreenScaleValues) aspect = w / h;
}

// [SECTION] Demo_Anim
eng::Routine Demo_Anim::PlayAnim() {
  // Cleared before the first wait, so Update does not start a second run over the same pictures.
  notPlaying = false;
  // A rate of zero or less counts as 1, which avoids a division by zero. At 10 frames per second
  // each picture stays for 0.1 seconds.
  const float frameTime = 1.0f / static_cast<float>(std::max(1, framesPerSecond));
  for (i = 0; i < static_cast<int>(myTextures.size()); ++i) {
    if (auto* r = gameObject().GetComponent<eng::MeshRenderer>())
      r->material.mainTexture = myTextures[static_cast<std::size_t>(i)];
    co_await eng::Seconds(frameTime);
  }
  notPlaying = true;
}

void Demo_Anim::StopAnim() {
  // Stopping is lasting: stopped_ keeps Update from starting the animation again, and nothing here
  // clears it.
  stopped_ = true;
  notPlaying = false;
  StopAllRoutines();
}

void Demo_Anim::Update() {
  if (stopped_ || !notPlaying) return;
  StartRoutine(PlayAnim());
}

// [SECTION] Keyboard test panels
void HideKeyboard::OnGUI() {
  if (Gui::Button({0, 10, 200, 32}, "Open keyboard")) keyboard = eng::OnScreenKeyboard::Open("text");
}

void HideKeyboard::Update() {
  if (!keyboard) return;
  // Other orientations leave the keyboard as it is.
  if (deviceOrientation == DeviceOrientation::FaceDown) keyboard->SetActive(false);
  else if (deviceOrientation == DeviceOrientation::FaceUp) keyboard->SetActive(true);
}

void KeyboardTest::OnGUI() {
  if (Gui::Button({0, 10, 200, 32}, "Open keyboard")) keyboard = eng::OnScreenKeyboard::Open("text");
  if (Gui::Button({0, 60, 200, 32}, "Close keyboard") && keyboard) keyboard->SetActive(false);
}

void KeyboardTest::Update() {
  if (keyboard && closeTheKeyboard) keyboard->SetActive(false);
}

// [SECTION] Random_Num
void Random_Num::Start() {
  // The upper bound is exclusive, so the number is 0 to 7.
  A = eng::Random::Range(0, 8);
  Log("RANDOM NUMBER Each Time = " + Str(A));
  eng::Prefs::SetInt("RandomNumber", A);
}

// [SECTION] ScrollViewGUI
void ScrollViewGUI::Start() { lastPlayedSong = eng::Prefs::GetString("LastPlayedSong"); }

void ScrollViewGUI::OnGUI() {
  // The content is 600 high in a window of 400, so it scrolls. The returned position is passed
  // back in on the next call; without that the view would not stay scrolled.
  scrollViewVector = Gui::BeginScrollView({25, 25, 400, 400}, scrollViewVector, {0, 0, 380, 600});
  Gui::TextArea({0, 0, 400, 600}, innerText);
  Gui::EndScrollView();
}

// [SECTION] MovingAverage
void MovingAverage::Init(int nPoints) {
  numDataPoints = std::max(1, nPoints);
  dataPoints.assign(static_cast<std::size_t>(numDataPoints), 0.0f);
  // A smaller window may leave the index past its end, so it goes back to the first slot.
  if (index >= numDataPoints) index = 0;
}

void MovingAverage::NewData(float data) {
  if (dataPoints.empty()) Init(1);  // a window of at least one value
  // The oldest value leaves the sum as the new one enters, so the cost does not grow with the
  // window. With 3, 6 and 9 held and 3 the oldest, a new 12 gives 18 - 3 + 12 = 27 and an average
  // of 9.
  sumOfAllData = sumOfAllData - dataPoints[static_cast<std::size_t>(index)] + data;
  dataPoints[static_cast<std::size_t>(index)] = data;
  if (++index >= numDataPoints) index = 0;
  movingAverage = sumOfAllData / static_cast<float>(numDataPoints);
}

// [SECTION] PlayLabel
PlayLabel::PlayLabel() { Instance = this; }
PlayLabel::~PlayLabel() {
  // A newer label may have taken over Instance, and destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void PlayLabel::PlayLabelSound(const std::string& soundToPlay) {
  Log("PlayLabelSound soundToPlay = " + soundToPlay);
  StartRoutine(PlayLabelSoundCo(soundToPlay));
}

eng::Routine PlayLabel::PlayLabelSoundCo(std::string soundToPlay) {
  std::string name = soundToPlay;
  const std::size_t bar = name.find('|');
  // A name with both a bar and a slash is a full path followed by extra text: "/music/a.mp3|A"
  // plays "/music/a.mp3". Other names must pass the file name check and are looked up in the Songs
  // folder.
  isAndroidSound = bar != std::string::npos && name.find('/') != std::string::npos;
  if (isAndroidSound) name = name.substr(0, bar);
  songFilesLocation = GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Songs/";
  if (!isAndroidSound && !IsRecordingFileName(name)) {
    // Only a file of the Songs folder is played from there.
    eng::LogError("'" + name + "' is not a file in the Songs folder; nothing plays");
    Log("No Audio Error");
    co_return;
  }
  nameToPlayWithPath = "file://" + (isAndroidSound ? name : songFilesLocation + name);
  Log("nameToPlayWithPath = " + nameToPlayWithPath);
  auto clip = eng::AudioClip::LoadFromURL(nameToPlayWithPath);
  if (myAudioSource) myAudioSource->SetClip(clip);
  // Looks at the load once a frame until it succeeds or fails; a failed clip goes to songTrouble
  // and isPlaying is not set.
  for (;;) {
    if (clip->loadState() == eng::AudioClip::LoadState::Loaded) {
      Log("About To Play = " + nameToPlayWithPath);
      Log("Should be playing ");
      SongTroubleReport::Clear();
      if (myAudioSource) myAudioSource->Play();
      isPlaying = true;
      co_return;
    }
    if (clip->loadState() == eng::AudioClip::LoadState::Failed) {
      songTrouble.Tell(clip);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

void PlayLabel::StopLabelSound() {
  // Cleared before the source stops, so Update does not take a deliberate stop for the natural end
  // and sends no "StopConsequence".
  isPlaying = false;
  if (myAudioSource) myAudioSource->Stop();
}

void PlayLabel::Update() {
  songTrouble.Watch(myAudioSource);
  // A sound has ended when the flag is still set but the source is silent. Clearing the flag next
  // makes the message go out once per sound.
  if (!isPlaying || !myAudioSource || myAudioSource->isPlaying()) return;
  isPlaying = false;
  Log("sound has ended");
  gameObject().SendMessage("StopConsequence");
}

// [SECTION] Shufflers
RandomShuffle::RandomShuffle() = default;

void RandomShuffle::Awake() {
  for (std::size_t k = 0; k < myArray.size(); ++k) myArray[k] = "Item " + Str(static_cast<int>(k));
  // Fisher-Yates with the runtime's draws, so a headless run shuffles the same way.
  for (std::size_t k = myArray.size() - 1; k > 0; --k)
    std::swap(myArray[k], myArray[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(k) + 1))]);
  for (const std::string& item : myArray) Log(item);
}

// Gives -1, 0 or 1 whatever the strings are, so two calls on the same pair can disagree.
int RandomShuffle::RandomSort(const std::string&, const std::string&) { return eng::Random::Range(-1, 2); }

std::mt19937& RandomStringArrayTool::_random() {
  static std::mt19937 gen;
  // Seeded at the first draw and not on later ones, so the sequence follows from the engine's own
  // random state.
  if (!seeded_) gen.seed(static_cast<std::uint32_t>(eng::Random::Range(0, INT_MAX)));
  seeded_ = true;
  return gen;
}

std::vector<std::string> RandomStringArrayTool::RandomizeStrings(const std::vector<std::string>& arr) {
  std::vector<std::pair<int, std::size_t>> keyed;
  keyed.reserve(arr.size());
  std::uniform_int_distribution<int> draw(0, INT_MAX);
  // Pairs each position with a random key and sorts by key: keys 70, 10 and 40 for a, b and c give
  // b, c, a. Equal keys keep their input order, and the input itself is not changed.
  for (std::size_t k = 0; k < arr.size(); ++k) keyed.emplace_back(draw(_random()), k);
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(arr.size());
  for (auto& [key, k] : keyed) out.push_back(arr[k]);
  return out;
}

}  // namespace sg
