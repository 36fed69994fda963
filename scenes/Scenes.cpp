#include "scenes/Scenes.h"

#include "core/GetDocumentPath.h"
#include "core/StartUpScript.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "library/RecordingFiles.h"
#include "library/WholeFile.h"
#include "library/device/MediaPickers.h"
#include "library/device/StreamManager.h"
#include "playlists/PlaylistFiles.h"
#include "scenes/LibraryScreens.h"
#include "scenes/MediaScreens.h"
#include "scenes/MenuScreens.h"
#include "scenes/OlderPlayground.h"
#include "scenes/Playground.h"
#include "scenes/PlaylistEditors.h"
#include "scenes/PlaylistNameScreens.h"
#include "scenes/RecordingScreens.h"
#include "scenes/SettingScreens.h"

namespace sg {

namespace {
void StartUp(eng::Scene& s) {
  s.CreateObject("StartUp").AddComponent<StartUpScript>();
  s.CreateObject("CreateMediaFolders").AddComponent<CreateMediaFolders>();  // from the first start on
}
}  // namespace

void RegisterScenes() {
  eng::SceneManager::ClearRegistry();
  eng::SceneManager::Register(0, "StartUp", StartUp);
  RegisterMenuScreens();          // 1 to 5, 13, 14, 17, 50
  RegisterPlaylistEditors();      // 9, 15, 19
  RegisterPlaylistNameScreens();  // 51
  RegisterLibraryScreens();       // 8, 11, 20, 21
  RegisterRecordingScreens();     // 7, 16, 30 to 32
  RegisterSettingScreens();       // 18, 40 to 44
  RegisterMediaScreens();         // 10, 33, 34
  RegisterOlderPlayground();      // 35
  RegisterPlayground();           // 6
  RegisterScanByList(12);
}

void TidyAppFolders(std::filesystem::file_time_type runStart) {
  if (!eng::Platform::OwnsDataFolder()) return;  // another copy may be writing them now
  const std::string playlists = PlayListManager::PlaylistFolder();
  FinishPlaylistSaves(playlists);
  RemoveStaleSideFiles(playlists, {kPlaylistPartSuffix, kPlaylistOldSuffix}, runStart);
  RemoveStaleSideFiles(GetDocumentPath::GetiPhoneDocumentsPath(), {".txt.part"}, runStart);
  RemoveStaleSideFiles(RecordingsFolder(), {".wav.part"}, runStart);
  RemoveStaleSideFiles(Tolvane::StreamManager::StorageFolder(), {}, runStart);
  RemoveStaleSideFiles(GetDocumentPath::GetiPhoneDocumentsPath() + "/OzrikVideoThumbs", {}, runStart);
}

}  // namespace sg
