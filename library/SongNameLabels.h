// The labels that show the chosen song's title ("SongTitleForGUI", or the default
// song's) on the menu, play-mode and song-choice screens, read once when the screen
// opens, and three play buttons that play nothing themselves: they show a stop control
// and remember or log the song (the sound comes from the song buttons and the game
// manager).
//
// Index:
// [SECTION] Labels
// [SECTION] Play buttons
#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
}

namespace sg {

// [SECTION] Labels

// A title longer than this many characters (code points) counts as a long one.
inline constexpr int kLongTitleCharacters = 30;

class SongNameForGUI : public eng::Component {
 public:
  std::string songNameForGUI;
  bool useBigGUI = false;                       // the title is longer than 30 characters
  eng::TextMesh* selectedSongText = nullptr;    // scene
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene; not drawn with
  void Start() override;
};

// The three others show the title on the text mesh of their own object.
class SongNameLabel : public eng::Component {
 public:
  std::string songName;
  void Start() override;
};
class SongNameGuiText : public SongNameLabel {};
class SongNameGuiTextCustom : public SongNameLabel {};
class SongNameGuiTextMainMenu : public SongNameLabel {};

// [SECTION] Play buttons

// Each answers "FingerEnd" alone, at once, by calling its PlayMusic.
class PlayMusicButton : public eng::Component {
 public:
  int customSongSelected = 0, customSongTotal = 0;
  std::string songName, songTitle, recordingName;
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene: with the style "SongTitleBlue"
  void Start() override;
  void OnGUI() override;
  void FingerEnd(const eng::Touch&) { PlayMusic(); }
  void PlayMusic() { recordingName = songName; }
  std::span<const eng::MessageEntry> Messages() const override;
  // x = screen width / 2 (whole) - 60, y 260, 512 x 30.
  static eng::Rect TitleRect(int screenWidth);
};

class PlayMusicButton2 : public eng::Component {
 public:
  std::string songName, songTitle;                    // "MediaPickerName", "MediaPickerTitle" at scene start
  eng::Ref<eng::GameObject> theStopButton, hideStop;  // scene
  void Start() override;
  void FingerEnd(const eng::Touch&) { PlayMusic(); }
  void PlayMusic();
  std::span<const eng::MessageEntry> Messages() const override;
};

class PlayMusicButtonChoose : public eng::Component {
 public:
  int track = 0;                                      // "ChoosenTrack", read each frame
  std::string customSongToPlay;                       // the custom slot of that track's name
  eng::Ref<eng::GameObject> theStopButton, hideStop;  // scene
  void Update() override;
  void FingerEnd(const eng::Touch&) { PlayMusic(); }
  void PlayMusic();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  bool read_ = false;
};

}  // namespace sg
