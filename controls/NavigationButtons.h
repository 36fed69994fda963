// The buttons that move the user between screens (and the one that quits). They are
// near copies of one another, so every difference lives in one row of kNavigation and
// each class is a name for its row; the press protocol does the rest.
//
// Index:
// [SECTION] Steps and rows
// [SECTION] The table
// [SECTION] One class a row
// [SECTION] Buttons that choose their scene
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "controls/ButtonPress.h"

namespace sg {

// [SECTION] Steps and rows

enum class NavStep {
  Nothing,
  LoadScene,           // the row's scene, by name
  LoadLevelToLoad,     // the scene named by `levelToLoad`
  StoreActionAndLoad,  // "ActionToPerform" = `actionToPerform`, then load `levelToLoad`
  LoadArgument,        // the scene name that the routine was given
  DeleteTricycleMode,
  MainMenu,  // GameManager::LoadMainMenu and the other static scene operations
  SwitchUserChoosesSongs,
  TimedSwitchPlay,
  MomentarySwitchPlay,
  Playground,
  RecordSongForSwitchPlay,
  ManageCustomAudio,
  CreatePlayList,
  Quit,
};

struct NavRow {
  ButtonTraits traits;
  NavStep before, after;
  const char* scene = nullptr;  // for LoadScene
};

// [SECTION] The table

namespace nav {
using enum ButtonLook;
using enum ButtonAct;
using enum NavStep;
inline constexpr float kFixed = 0.1f;

// clang-format off
inline constexpr NavRow kNavigation[] = {
  // {{class, kind, action, delay, log line, delay fixed}, before the wait, after the wait, scene}
  {{"ButtonBackStart", Skin, Routine, 0.1f}, Nothing, LoadScene, "_2ChooseLearner"},
  {{"ButtonCancel", Sprite, Routine, 1, "ButtonCancel.ButtonAction"}, Nothing, MainMenu},
  {{"ButtonChoosePresetMusic", Sprite, Routine, 1}, Nothing, LoadScene, "ChooseSongSwitchPlayPreset"},
  {{"ButtonChooseSong", Sprite, Routine, 1, "ButtonChooseSong.ButtonAction"},
   Nothing, LoadScene, "ChooseSongSwitchPlayPreset"},
  {{"ButtonChooseSongCustomMusic", Sprite, Routine, 1}, Nothing, LoadScene, "ChooseSongSwitchPlayCustom"},
  {{"ButtonChooseSwitchCustom", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"},
   Nothing, LoadScene, "ChooseSongSwitchPlayCustom"},
  {{"ButtonCreatePlayList", Sprite, Routine, 1, "ButtonRecordSounds.ButtonAction"}, Nothing, CreatePlayList},
  {{"ButtonCreatePlayList2", Skin, Routine, 1}, Nothing, CreatePlayList},
  {{"ButtonCustomMusic", Sprite, Routine, 1}, Nothing, LoadScene, "CreatePlaylist"},
  {{"ButtonImDonePlaylist", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"},
   Nothing, LoadScene, "SwitchUserChoosesSong"},
  {{"ButtonImDonePlaylistManager", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"},
   Nothing, LoadScene, "CreatePlaylistPreset"},
  {{"ButtonLetsDoIt", Sprite, Routine, 1, "ButtonLetsDoit.ButtonAction"}, Nothing, Playground},
  {{"ButtonLetsDoItSkin", Skin, Routine, 0.1f}, StoreActionAndLoad, Nothing},
  {{"ButtonLoadLevel", OptionalSkin, Routine, kFixed, nullptr, true}, LoadLevelToLoad, Nothing},
  {{"ButtonLoadLevelNew", Plain, Routine, kFixed, nullptr, true}, LoadArgument, Nothing},
  {{"ButtonLoadLevelSkins", Skin, Routine, 0.01f}, StoreActionAndLoad, Nothing},
  {{"ButtonLoadLevelWithPrefs", OptionalSkin, Routine, kFixed, nullptr, true}, LoadLevelToLoad, Nothing},
  {{"ButtonMainMenu", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"}, Nothing, MainMenu},
  {{"ButtonManageCustomAudio", Sprite, Routine, 1, "ButtonRecordSounds.ButtonAction"}, Nothing, ManageCustomAudio},
  {{"ButtonManageCustomAudioHome", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"}, Nothing, ManageCustomAudio},
  {{"ButtonManageiPad", Skin, Routine, 1}, Nothing, ManageCustomAudio},
  {{"ButtonManageMusic", Skin, Routine, 0.1f}, Nothing, ManageCustomAudio},
  {{"ButtonManageRecordedHome", Sprite, Routine, 1, "ButtonMainMenu.ButtonAction"},
   Nothing, LoadScene, "_ManageRecorded"},
  {{"ButtonMomentarySwitchPlay", Sprite, Routine, 1, "ButtonMomentarySwitchPlay.ButtonAction"},
   Nothing, MomentarySwitchPlay},
  {{"ButtonPresetMusic", Sprite, Routine, 1}, Nothing, LoadScene, "CreatePlaylistPreset"},
  {{"ButtonQuit", Sprite, Routine, 1, "ButtonQuit.ButtonAction"}, Nothing, Quit},
  {{"ButtonRecordSounds", Sprite, Routine, 1, "ButtonRecordSounds.ButtonAction"}, Nothing, RecordSongForSwitchPlay},
  {{"ButtonSwitchUserChooseSongMain", Sprite, Routine, 1, "ButtonSwitchUserChooseSong.ButtonAction"},
   DeleteTricycleMode, SwitchUserChoosesSongs},
  {{"ButtonTimedSwitchPlay", Sprite, Routine, 1, "ButtonTimedSwitchPlay.ButtonAction"},
   DeleteTricycleMode, TimedSwitchPlay},
  {{"ButtonCancelPlaylist", Skin, Immediate}, LoadScene, Nothing, "CreatePlaylistPreset"},
  {{"ButtonLoadLevelSimple", Skin, Immediate}, LoadLevelToLoad, Nothing},
  {{"ButtonLoadLevelWithAction", Skin, Immediate}, StoreActionAndLoad, Nothing},
};
// clang-format on
}  // namespace nav

using nav::kNavigation;

constexpr const NavRow* FindNavRow(std::string_view name) {
  for (const NavRow& r : kNavigation)
    if (std::string_view(r.traits.name) == name) return &r;
  return nullptr;
}
// For the compile-time check: a pointer compared in a constant expression is not
// constant under the undefined-behaviour sanitizer.
constexpr bool HasNavRow(std::string_view name) {
  for (const NavRow& r : kNavigation)
    if (std::string_view(r.traits.name) == name) return true;
  return false;
}

// [SECTION] One class a row

class NavigationButton : public PressButton {
 public:
  std::string levelToLoad;      // scene, for the rows that load it
  std::string actionToPerform;  // scene, stored as "ActionToPerform" before the load

 protected:
  explicit NavigationButton(const NavRow& row) : PressButton(row.traits), row_(row) {}
  void StepsBeforeWait() override { Do(row_.before); }
  void StepsAfterWait() override { Do(row_.after); }
  void Do(NavStep step);
  std::string argument_;  // for LoadArgument

 private:
  const NavRow& row_;
};

#define SG_NAVIGATION_BUTTON(Name)                                       \
  class Name : public NavigationButton {                                 \
    static_assert(HasNavRow(#Name), #Name " has no row in kNavigation"); \
                                                                         \
   public:                                                               \
    Name() : NavigationButton(*FindNavRow(#Name)) {}                     \
  };

SG_NAVIGATION_BUTTON(ButtonBackStart)
SG_NAVIGATION_BUTTON(ButtonCancel)
SG_NAVIGATION_BUTTON(ButtonChoosePresetMusic)
SG_NAVIGATION_BUTTON(ButtonChooseSong)
SG_NAVIGATION_BUTTON(ButtonChooseSongCustomMusic)
SG_NAVIGATION_BUTTON(ButtonChooseSwitchCustom)
SG_NAVIGATION_BUTTON(ButtonCreatePlayList)
SG_NAVIGATION_BUTTON(ButtonCreatePlayList2)
SG_NAVIGATION_BUTTON(ButtonCustomMusic)
SG_NAVIGATION_BUTTON(ButtonImDonePlaylist)
SG_NAVIGATION_BUTTON(ButtonImDonePlaylistManager)
SG_NAVIGATION_BUTTON(ButtonLetsDoIt)
SG_NAVIGATION_BUTTON(ButtonLetsDoItSkin)
SG_NAVIGATION_BUTTON(ButtonLoadLevel)
SG_NAVIGATION_BUTTON(ButtonLoadLevelSkins)
SG_NAVIGATION_BUTTON(ButtonMainMenu)
SG_NAVIGATION_BUTTON(ButtonManageCustomAudio)
SG_NAVIGATION_BUTTON(ButtonManageCustomAudioHome)
SG_NAVIGATION_BUTTON(ButtonManageiPad)
SG_NAVIGATION_BUTTON(ButtonManageMusic)
SG_NAVIGATION_BUTTON(ButtonManageRecordedHome)
SG_NAVIGATION_BUTTON(ButtonMomentarySwitchPlay)
SG_NAVIGATION_BUTTON(ButtonPresetMusic)
SG_NAVIGATION_BUTTON(ButtonQuit)
SG_NAVIGATION_BUTTON(ButtonRecordSounds)
SG_NAVIGATION_BUTTON(ButtonSwitchUserChooseSongMain)
SG_NAVIGATION_BUTTON(ButtonTimedSwitchPlay)
SG_NAVIGATION_BUTTON(ButtonCancelPlaylist)
SG_NAVIGATION_BUTTON(ButtonLoadLevelSimple)
SG_NAVIGATION_BUTTON(ButtonLoadLevelWithAction)
#undef SG_NAVIGATION_BUTTON

// [SECTION] Buttons that choose their scene

// Chooses its scene when its object first becomes active: "MainMenu2" once after
// something has set "Next2" (the flag is deleted then), "MainMenu" otherwise.
class ButtonLoadLevelWithPrefs : public NavigationButton {
 public:
  ButtonLoadLevelWithPrefs() : NavigationButton(*FindNavRow("ButtonLoadLevelWithPrefs")) {}
  void Awake() override;
};

// Started by a scene control with a scene name: "FingerEnd" carrying a text, not a touch.
// Touches do nothing to it.
class ButtonLoadLevelNew : public NavigationButton {
 public:
  ButtonLoadLevelNew() : NavigationButton(*FindNavRow("ButtonLoadLevelNew")) {}
  std::span<const eng::MessageEntry> Messages() const override;
  void FingerEnd(const std::string& levelName);
  eng::Routine ButtonAction(std::string levelName);
};

}  // namespace sg
