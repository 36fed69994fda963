/*
 * Turns a button's table row into a scene load, a preference change or quitting. The press
 * protocol calls the step hooks before and after its wait, and both hand their half of the row to
 * one switch. Two buttons get their scene name elsewhere, one from a preference in Awake and the
 * other from a message's text; the same switch then loads it.
 */
#include "controls/NavigationButtons.h"

#include "core/GameManager.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

void NavigationButton::Do(NavStep step) {
  using S = NavStep;
  switch (step) {
    case S::Nothing: break;
    // A row may leave its scene null, and a string cannot be built from a null pointer, so null
    // becomes an empty name.
    case S::LoadScene: eng::SceneManager::LoadScene(row_.scene ? row_.scene : ""); break;
    case S::LoadLevelToLoad: eng::SceneManager::LoadScene(levelToLoad); break;
    case S::StoreActionAndLoad:
      // Stored before the load, so the value is in place when the next scene reads it.
      eng::Prefs::SetString("ActionToPerform", actionToPerform);
      eng::SceneManager::LoadScene(levelToLoad);
      break;
    case S::LoadArgument: eng::SceneManager::LoadScene(argument_); break;
    case S::DeleteTricycleMode: eng::Prefs::DeleteKey("TricycleMode"); break;
    case S::MainMenu: GameManager::LoadMainMenu(); break;
    case S::SwitchUserChoosesSongs: GameManager::LoadSwitchUserChoosesSongs(); break;
    case S::TimedSwitchPlay: GameManager::LoadTimedSwitchPlay(); break;
    case S::MomentarySwitchPlay: GameManager::LoadMomentarySwitchPlay(); break;
    case S::Playground: GameManager::LoadPlayground(); break;
    case S::RecordSongForSwitchPlay: GameManager::LoadRecordSongForSwitchPlay(); break;
    case S::ManageCustomAudio: GameManager::LoadManageCustomAudio(); break;
    case S::CreatePlayList: GameManager::LoadCreatePlayList(); break;
    case S::Quit: eng::Platform::Quit(); break;
  }
}

void ButtonLoadLevelWithPrefs::Awake() {
  // Whatever the scene set is replaced here; the flag counts for one opening only.
  if (eng::Prefs::HasKey("Next2")) {
    eng::Prefs::DeleteKey("Next2");
    levelToLoad = "MainMenu2";
  } else {
    levelToLoad = "MainMenu";
  }
}

std::span<const eng::MessageEntry> ButtonLoadLevelNew::Messages() const {
  // A touch's "FingerEnd" carries no scene name, so only a text argument starts it.
  static constexpr eng::MessageEntry table[] = {{"FingerEnd", [](eng::Component& c, const eng::MessageArg& a) {
                                                   if (const auto* name = a.As<std::string>())
                                                     static_cast<ButtonLoadLevelNew&>(c).FingerEnd(*name);
                                                 }}};
  return table;
}

void ButtonLoadLevelNew::FingerEnd(const std::string& levelName) { StartRoutine(ButtonAction(levelName)); }

// The name is taken by value because the routine can outlive the caller's string.
eng::Routine ButtonLoadLevelNew::ButtonAction(std::string levelName) {
  // Set before the steps: this button's row loads argument_ before the wait, so a later assignment
  // would come too late.
  argument_ = std::move(levelName);
  StepsBeforeWait();
  co_await eng::Seconds(traits().delay);
  StepsAfterWait();
}

}  // namespace sg
