/*
 * Takes a choice of video or song through to its result: a picker opens, its pick is checked
 * again, and then a thumbnail is loaded and two pictures saved, or the song is played. Picks come
 * back as by-name messages, so the picker and the component that handles its answer share only
 * object and message names. The video's thumbnail travels through one fixed file, written before
 * the answer is sent and read back a frame later. Folders and pictures are written here only when
 * this copy of the program owns the data folder. The dialogs and saves of the picture screens
 * answer through callbacks that hold a reference to their component and test it before use.
 */
#include "library/device/MediaPickers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/GetDocumentPath.h"
#include "engine/log.h"
#include "engine/media.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "library/WholeFile.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] The desktop video picker
// [SECTION] jpgMediaPicker
// [SECTION] PellumVideoPicker
// [SECTION] PellumMediaPicker
// [SECTION] CreateMediaFolders

namespace sg {

namespace fs = std::filesystem;
using eng::Log;
using eng::Prefs;
using eng::Str;
using Tolvane::FolderLocations;
using Tolvane::StreamManager;

namespace {
// False when the file cannot be opened, with `out` left untouched. An empty file gives true and no
// bytes, so the decoder is what judges the content.
bool ReadBytes(const std::string& path, eng::Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}
}  // namespace

// [SECTION] The desktop video picker

std::string GalleryVideoPickerActivity::ThumbnailPath() {
  return GetDocumentPath::GetiPhoneDocumentsPath() + "/OzrikVideoThumbs/myVideoThumb.png";
}

// Returns without a change when a picker is already showing or there is no active scene. The
// fields must be set before Open, which reads them to build its rows.
void GalleryVideoPickerActivity::Call() {
  MusicPickerList* list = NewPickerList("GalleryVideoPicker");
  if (!list) return;
  list->extensions = kVideoFileExtensions;
  list->titlesFromTags = false;
  list->itemsWord = "videos";
  list->logName = "Video picker";
  // With this set, RowPicked hands the path here instead of sending the song message. The title is
  // dropped, since a video is answered by path alone.
  list->picked = [](const std::string& path, const std::string&) { Picked(path); };
  // An empty body still counts as set, and that is what makes Open add the Cancel row.
  list->cancelled = [] {};  // the device picker answers nothing when cancelled
  list->root = VideosFolder();
  list->Open(list->root);
}

// Order matters: the old thumbnail goes, the new one is written, and only then is the path
// answered, because the receiver starts loading the file on that message. A thumbnail that fails
// is logged and the path is still answered.
void GalleryVideoPickerActivity::Picked(const std::string& path) {
  // No thumbnail of an earlier video may stand in for this one's.
  const std::string thumb = ThumbnailPath();
  std::error_code ec;
  const bool owns = eng::Platform::OwnsDataFolder();  // a second copy leaves the first copy's thumbnail
  // The error code only keeps this from throwing; having no earlier thumbnail is the normal case
  // at the first pick.
  if (owns) fs::remove(thumb, ec);
  std::string why;
  if (!IsPickableFile(VideosFolder(), path, &why)) {
    eng::LogError("Video picker: " + path + " " + why + "; nothing is answered");
    return;
  }
  std::string error;
  const eng::Bytes png = eng::Media::VideoThumbnail(path, kThumbWidth, kThumbHeight, &error);
  if (png.empty()) {
    eng::LogError("Video picker: no thumbnail of " + path + ": " + error);
  } else if (!owns) {
    eng::LogError("Video picker: another copy owns the home folder; no thumbnail is written");
  } else {
    // The error code is not looked at, since a missing folder makes the write below fail and
    // report it.
    fs::create_directories(fs::path(thumb).parent_path(), ec);
    if (!WriteFileWhole(thumb, {reinterpret_cast<const char*>(png.data()), png.size()}, error))
      eng::LogError("Video picker: cannot write the thumbnail: " + error);
  }
  eng::GameObject* to = eng::FindObject(kVideoPickerReceiver);
  if (!to) {
    eng::LogError(std::string("The video picker's answer has no object named ") + kVideoPickerReceiver + " to go to");
    return;
  }
  to->SendMessage("VideoDidFinishWithResult", eng::MessageArg::Of(path), eng::SendOptions::RequireReceiver);
}

// [SECTION] jpgMediaPicker

std::span<const eng::MessageEntry> jpgMediaPicker::Messages() const {
  // SendMessage finds a handler by these strings, so they must match the names the pickers send.
  // The table is static because the returned span only points at it.
  static constexpr eng::MessageEntry t[] = {
      eng::On<&jpgMediaPicker::VideoDidFinishWithResult>("VideoDidFinishWithResult"),
      eng::On<&jpgMediaPicker::SongPickerDidFinishWithResult>("SongPickerDidFinishWithResult")};
  return t;
}

// In the editor each choice becomes 777, which opens no picker: choice 1 there only writes the
// placeholder text. On a device 1 and 0 open a picker, and a value such as 5 is logged and
// ignored.
void jpgMediaPicker::ChoosePicker(int choice) {
  if (eng::Platform::isEditor()) choice = 777;
  if (choice == 777) {
    Log("pickerChoice = 777");
    if (uRIfromAndroid_txt) uRIfromAndroid_txt->text = "Still Not Android";
    return;
  }
  if (choice != 0 && choice != 1) {
    Log("Does not compute");
    return;
  }
  Log("pickerChoice = " + Str(choice));
  // The music picker is told which object to answer. The video picker answers the fixed name
  // kVideoPickerReceiver, so this component's object must carry that name to get videos.
  if (choice == 1) MediaStoreMusicPicker::Call(gameObject().name);
  else GalleryVideoPickerActivity::Call();
}

// The path is checked here as well as in Picked, since a by-name message can come from another
// sender. A refused path leaves the text, the stored name and the thumbnail as they were.
void jpgMediaPicker::VideoDidFinishWithResult(const std::string& pathFromAndroid) {
  std::string why;
  if (!IsPickableFile(VideosFolder(), pathFromAndroid, &why)) {
    eng::LogWarning("The picked video " + pathFromAndroid + " " + why + "; it is not taken");
    return;
  }
  if (uRIfromAndroid_txt) uRIfromAndroid_txt->text = pathFromAndroid;
  // Stored before the routine starts, because that routine can end in a change of scene.
  Prefs::SetString("ImportedPictureName", pathFromAndroid);
  StartRoutine(LoadThumbnail());
  Log("URI = " + pathFromAndroid);
}

// The saving step at the end runs whether or not the thumbnail loaded. It encodes the textures on
// its own two renderers and does not use someTexture.
eng::Routine jpgMediaPicker::LoadThumbnail() {
  Log("Loading the video thumbnail");
  const std::string thumbURL = GalleryVideoPickerActivity::ThumbnailURL();
  Log("Thumbnail URL = " + thumbURL);
  co_await eng::NextFrame();  // the load finishes on a later frame, as a download would
  eng::Bytes bytes;
  // Read afresh: the file has the same name for every video.
  if (ReadBytes(GalleryVideoPickerActivity::ThumbnailPath(), bytes))
    someTexture = eng::Texture::FromEncoded(bytes, "myVideoThumb.png");
  else someTexture = nullptr;
  if (!someTexture) Log("The video thumbnail did not load");
  if (pellumVideoPicker) pellumVideoPicker->SaveToPicturesVideoClicked();
}

void jpgMediaPicker::SongPickerDidFinishWithResult(const std::string& answer) {
  if (uRIfromAndroid_txt) uRIfromAndroid_txt->text = answer;
  // The path and the title; without a "|" there is no title.
  const std::size_t bar = answer.find('|');
  // For "/m/a.mp3|Blue|x" the first bar is at 8 and the second at 13, so the path is "/m/a.mp3"
  // and the title is the 4 characters "Blue". With no second bar the count is far too large and
  // substr stops at the end of the text. With no bar at all the whole answer is the path.
  const std::string path = answer.substr(0, bar);
  const std::string title =
      bar == std::string::npos ? std::string() : answer.substr(bar + 1, answer.find('|', bar + 1) - bar - 1);
  Log("pathAndTitleFromAndroid = " + answer);
  if (uRIfromAndroid_txt2) uRIfromAndroid_txt2->text = title;
  if (uRIfromAndroid_txt3) uRIfromAndroid_txt3->text = path;
  std::string why;
  // The text lines already show the answer at this point. A refusal is reported and returns before
  // the clip on myAudioSource is touched.
  if (!IsPickableFile(MusicFolder(), path, &why)) {
    eng::LogWarning("The picked song " + path + " " + why + "; it does not play");
    songTrouble.Refused(path);
    return;
  }
  StartRoutine(PlaySongCo(path, title));
}

// The strings are taken by value because the routine goes on over later frames, when the caller's
// own strings are gone.
eng::Routine jpgMediaPicker::PlaySongCo(std::string songURL, std::string) {
  songToPlayWithPath = "file://" + songURL;
  Log("songToPlayWithPath = " + songToPlayWithPath);
  auto clip = eng::AudioClip::LoadFromURL(songToPlayWithPath);
  // The clip is set while it may still be loading; Play waits until the loop below sees it loaded.
  // Each pass looks once and then gives up the frame, so a slow load does not stall the screen.
  if (myAudioSource) myAudioSource->SetClip(clip);
  for (;;) {
    const auto state = clip->loadState();
    if (state == eng::AudioClip::LoadState::Loaded) {
      Log("About To Play = " + songToPlayWithPath);
      Log("Should be playing ");
      // Takes down the trouble reported for an earlier song now that this one can play.
      SongTroubleReport::Clear();
      if (myAudioSource) myAudioSource->Play();
      co_return;
    }
    if (state == eng::AudioClip::LoadState::Failed) {
      songTrouble.Tell(clip);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

// A song that breaks off while it plays says so as a failed load does.
void jpgMediaPicker::Update() { songTrouble.Watch(myAudioSource); }

void jpgMediaPicker::StopAudio() {
  if (myAudioSource) myAudioSource->Stop();
}

// [SECTION] PellumVideoPicker

bool EnsurePhotosFolder() {
  if (!eng::Platform::OwnsDataFolder()) return false;  // no folder beyond what the first copy made
  std::error_code ec;
  const std::string folder = StreamManager::StorageFolder();
  fs::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so success is judged
  // by whether the folder is there now.
  if (!fs::is_directory(folder, ec)) {
    eng::LogError("The Photos folder " + folder + " cannot be made: " + ec.message());
    return false;
  }
  return true;
}

// SaveToPicturesVideoClicked checks its file names against this folder, so Start has to run before
// the first save.
void PellumVideoPicker::Start() {
  photoLocation = GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Photos/";
}

void PellumVideoPicker::Fail(const std::string& why) {
  eng::LogError(why);
  if (outputText) outputText->text = why;
}

// Saves the pair of pictures under the active consequence's name; the two callbacks then decide
// whether the next scene loads. Each early return goes through Fail, so the reason reaches both
// the log and the screen.
void PellumVideoPicker::SaveToPicturesVideoClicked() {
  // Reset first, or a success left from an earlier save could let this one lead on.
  pictureSaved_ = false;
  if (!eng::Platform::OwnsDataFolder()) {
    Fail("This app is already open in another window, so pictures can't be saved here.");
    return;
  }
  activeConsequenceName = Prefs::GetString("ActiveConsequenceName", "");
  std::string stem = activeConsequenceName;
  // "Red Ball" is saved as "Red+Ball.png" and "Red+Ball_thmb.png".
  std::replace(stem.begin(), stem.end(), ' ', '+');
  // The stored name is outside input: its pictures stay in the Photos folder.
  if (!PathInside(photoLocation, stem + ".png") || !PathInside(photoLocation, stem + "_thmb.png")) {
    Fail("The picture name '" + activeConsequenceName + "' cannot be used: it leads outside the Photos folder");
    return;
  }
  if (!EnsurePhotosFolder()) {
    Fail("The pictures cannot be saved: the Photos folder cannot be made");
    return;
  }
  // No delete first: each save replaces its picture only once the new one is whole.
  const eng::Bytes picture = TolvaneImage && TolvaneImage->material.mainTexture
                                 ? TolvaneImage->material.mainTexture->EncodeToPNG()
                                 : eng::Bytes{};
  const eng::Bytes thumb = TolvaneImageThumb && TolvaneImageThumb->material.mainTexture
                               ? TolvaneImageThumb->material.mainTexture->EncodeToPNG()
                               : eng::Bytes{};
  // Both are encoded before either is saved, so a missing renderer or texture cannot leave a new
  // picture beside an old thumbnail.
  if (picture.empty() || thumb.empty()) {
    Log("Error the pictures could not be encoded as PNG");
    Fail("The pictures cannot be saved: they could not be encoded");
    return;
  }
  // The saves may answer after this component is gone, so each callback asks the reference for it
  // and does nothing on null.
  eng::Ref<PellumVideoPicker> self(this);
  StreamManager::SaveFile(stem + ".png", picture, FolderLocations::Storage, [self](bool ok) {
    if (auto* p = self.get()) p->imageSavedCallback(ok);
  });
  StreamManager::SaveFile(stem + "_thmb.png", thumb, FolderLocations::Storage, [self](bool ok) {
    if (auto* p = self.get()) p->imageSavedCallbackThmb(ok);
  });
}

void PellumVideoPicker::imageSavedCallback(bool succeeded) { pictureSaved_ = succeeded; }

// Reads the result that imageSavedCallback stored, so the picture's answer must arrive before the
// thumbnail's. Keep the order of the two SaveFile calls.
void PellumVideoPicker::imageSavedCallbackThmb(bool succeeded) {
  // Only two saved pictures lead on; a failure stays here and says so.
  if (succeeded && pictureSaved_) {
    eng::SceneManager::LoadScene("VideoPickerStep2");
    return;
  }
  Fail("The pictures could not be saved in " + photoLocation);
}

// [SECTION] PellumMediaPicker

namespace {
constexpr ButtonTraits kMediaPickerButton{"MediaPickerButton", ButtonLook::Skin, ButtonAct::Immediate};
}  // namespace

MediaPickerButton::MediaPickerButton() : PressButton(kMediaPickerButton) {}

// The flag is tested here too, so a press that still arrives while the button is off calls
// nothing. An empty action is allowed.
void MediaPickerButton::StepsBeforeWait() {
  if (interactable_ && action) action();
}

// Three things change together: the flag stops the action, the layer lets touches pass through,
// and the alpha of 0.4 shows the state.
void MediaPickerButton::SetInteractable(bool on) {
  interactable_ = on;
  gameObject().layer = on ? eng::Layers::Default : eng::Layers::IgnoreRaycast;
  if (auto* look = gameObject().GetComponent<eng::MeshRenderer>())
    look->material.color = on ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0.4f};
}

void PellumMediaPicker::Status(const std::string& text) {
  if (outputText) outputText->text = text;
}

void PellumMediaPicker::imagePickerClicked() {
  eng::Ref<PellumMediaPicker> self(this);
  StreamManager::LoadImageDialog(FolderLocations::Pictures, 1024, 768, {".png", ".jpg", ".jpeg"},
                                 [self](Tolvane::Stream s, bool ok) {
                                   if (auto* p = self.get()) p->imageLoadedCallback(std::move(s), ok);
                                 });
}

void PellumMediaPicker::cameraPickerClicked() {
  eng::Ref<PellumMediaPicker> self(this);
  StreamManager::LoadCameraPicker(Tolvane::CameraQuality::Med, 1024, 768, [self](Tolvane::Stream s, bool ok) {
    if (auto* p = self.get()) p->imageLoadedCallback(std::move(s), ok);
  });
}

void PellumMediaPicker::saveToPicturesClicked() {
  if (!eng::Platform::OwnsDataFolder()) {
    Status("This app is already open in another window, so pictures can't be saved here.");
    return;
  }
  // The buttons stay off until a save answers; imageSavedCallback turns them on again for a
  // failure as well as a success.
  disableButtons();
  EnsurePhotosFolder();  // a failure then shows as the saves' own
  eng::Ref<PellumMediaPicker> self(this);
  auto answer = [self](bool ok) {
    if (auto* p = self.get()) p->imageSavedCallback(ok);
  };
  auto png = [](eng::MeshRenderer* image) {
    return image && image->material.mainTexture ? image->material.mainTexture->EncodeToPNG() : eng::Bytes{};
  };
  // The names are fixed, so each save goes to the same two files.
  StreamManager::SaveFile("Brevina.png", png(TolvaneImage), FolderLocations::Storage, answer);
  StreamManager::SaveFile("Brevina_thmb.png", png(TolvaneImageThumb), FolderLocations::Storage, answer);
}

void PellumMediaPicker::SetButtons(bool on) {
  for (MediaPickerButton* b : {SaveToPicturesButton, CameraPickerButton, ImagePickerButton})
    if (b) b->SetInteractable(on);
}
void PellumMediaPicker::disableButtons() { SetButtons(false); }
void PellumMediaPicker::enableButtons() { SetButtons(true); }

void PellumMediaPicker::imageSavedCallback(bool succeeded) {
  enableButtons();
  Status("Image Status" + Str(succeeded) + (succeeded ? "" : "\nThe picture could not be saved in the Photos folder"));
}

void PellumMediaPicker::dataFileSavedCallback(bool succeeded) {
  enableButtons();
  Status("Data Status" + Str(succeeded));
}

// Gallery and camera both end here. A failed or empty answer keeps the earlier tex, while a
// picture that cannot be decoded replaces it with null.
void PellumMediaPicker::imageLoadedCallback(Tolvane::Stream stream, bool succeeded) {
  enableButtons();
  Status("Image Status" + Str(succeeded));
  if (!succeeded || !stream) return;
  const eng::Bytes bytes = stream->ReadToEnd();
  tex = eng::Texture::FromEncoded(bytes, "picked picture");
  if (!tex) Status("Error the picture could not be read as PNG or JPEG");
  stream.reset();  // closed in every case
}

// [SECTION] CreateMediaFolders

void CreateMediaFolders::Start() {
  CreateSongsFolders();
  EnsurePhotosFolder();
}

void CreateMediaFolders::CreateSongsFolders() {
  Log("RUNNING CreateSongsFolders");
  // Set before the checks, so the path is known even when the folder is not made.
  playlistSaveLocation = GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media/Songs";
  std::error_code ec;
  if (fs::is_directory(playlistSaveLocation, ec)) {
    Log("Directory Exists DO NOTHING");
    return;
  }
  if (!eng::Platform::OwnsDataFolder()) {
    Log("Another copy owns the home folder; " + playlistSaveLocation + " is not made");
    return;
  }
  fs::create_directories(playlistSaveLocation, ec);
  if (ec) eng::LogError("The folder " + playlistSaveLocation + " cannot be made: " + ec.message());
  else Log("Directory CREATED");
}

}  // namespace sg
