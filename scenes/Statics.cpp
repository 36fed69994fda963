// Every static the app keeps between screens, back to a new run's values. A class that
// gains a static adds it to its own ResetStatics (or gets one, listed here).
#include "controls/GuardedButtons.h"
#include "controls/ScreenUtilities.h"
#include "core/GameManager.h"
#include "core/GameManager2.h"
#include "core/GetDocumentPath.h"
#include "engine/loop.h"
#include "library/GUITouchScroll.h"
#include "library/WholeFile.h"
#include "library/ZipUtil.h"
#include "library/device/MediaPickers.h"
#include "library/device/StreamManager.h"
#include "playlists/PlaylistEditors.h"
#include "playlists/PlaylistFiles.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace sg {

void ResetStatics() {
  eng::Engine::ResetStatics();
  GameManager::ResetStatics();
  GameManager2::ResetStatics();
  GetDocumentPath::path.clear();
  GuardedStartButton::ResetStatics();
  HideKeyboard::deviceOrientation = DeviceOrientation::Unknown;
  PlayLabel::Instance = nullptr;
  RandomStringArrayTool::ResetStatics();
  CreatePlaylistPresetManager::ResetStatics();
  CreatePlaylistCustomManager::ResetStatics();
  CreatePlaylistRecordedManager::ResetStatics();
  PlayListManager::ResetStatics();
  GUITouchScroll::inertiaDuration = GUITouchScroll::kInertiaDuration;
  CreateMediaFolders::playlistSaveLocation.clear();
  FolderZipper::fileStepHook = nullptr;
  SetFileStepHookForTests(nullptr);
  Tolvane::StreamManager::ResetForTests();
  ForgetContent();
}

}  // namespace sg
