// The picture and video side of the library: the picker screen that starts the music or
// the video picker and takes their answers (jpgMediaPicker), the saving of the two
// consequence pictures into the Photos folder (PellumVideoPicker), the picture test
// screen with gallery, camera and save (PellumMediaPicker), the media folders made at
// the first start (CreateMediaFolders), and the desktop video picker behind the device
// picker's contract (GalleryVideoPickerActivity).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "controls/ButtonPress.h"
#include "core/SongTrouble.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "library/device/StreamManager.h"

namespace sg {

class PellumVideoPicker;

// [SECTION] The desktop video picker

// Lists the Videos folder in the in-app picker; a pick writes a frame of the video as the
// thumbnail PNG and answers the path to the object kVideoPickerReceiver with the by-name
// message "VideoDidFinishWithResult". A cancel answers nothing.
class GalleryVideoPickerActivity {
 public:
  static constexpr const char* kVideoPickerReceiver = "jpgMediaPicker";
  static void Call();
  // The thumbnail file the picker writes (a file:// URL of it: ThumbnailURL).
  static std::string ThumbnailPath();
  static std::string ThumbnailURL() { return "file://" + ThumbnailPath(); }
  // What a pick does: the thumbnail, then the answer (also for tests).
  static void Picked(const std::string& path);
  static constexpr int kThumbWidth = 512, kThumbHeight = 384;
};

// The video files the picker lists.
inline constexpr std::string_view kVideoFileExtensions[] = {"mp4", "m4v", "mkv",  "webm", "avi",
                                                            "mov", "mpg", "mpeg", "ogv"};

// [SECTION] jpgMediaPicker

class jpgMediaPicker : public eng::Component {
 public:
  eng::TextMesh* uRIfromAndroid_txt = nullptr;   // scene: the answer
  eng::TextMesh* uRIfromAndroid_txt2 = nullptr;  // scene: the song title
  eng::TextMesh* uRIfromAndroid_txt3 = nullptr;  // scene: the song path
  std::string songToPlayWithPath;
  eng::AudioSource* myAudioSource = nullptr;       // scene
  int pickerChoice = 777;                          // read by nothing
  std::string url;                                 // read by nothing
  std::shared_ptr<eng::Texture> someTexture;       // the video thumbnail last loaded; read by nothing
  PellumVideoPicker* pellumVideoPicker = nullptr;  // scene
  SongTroubleReport songTrouble;                   // says when the picked song cannot be played

  // 1 the music picker, 0 the video picker.
  void ChoosePicker(int pickerChoice);
  void VideoDidFinishWithResult(const std::string& pathFromAndroid);
  void SongPickerDidFinishWithResult(const std::string& pathAndTitleFromAndroid);
  void StopAudio();
  eng::Routine LoadThumbnail();
  eng::Routine PlaySongCo(std::string songURL, std::string songTitle);
  void Update() override;
  void OnDestroy() override { SongTroubleReport::Clear(); }
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] PellumVideoPicker

class PellumVideoPicker : public eng::Component {
 public:
  eng::MeshRenderer* TolvaneImage = nullptr;        // scene: the picture
  eng::MeshRenderer* TolvaneImageThumb = nullptr;   // scene: its thumbnail
  std::shared_ptr<eng::Texture> currentImage, tex;  // read by nothing
  eng::TextMesh* outputText = nullptr;              // scene: says why a save failed
  std::string activeConsequenceName;
  std::string photoLocation;

  void Start() override;
  void SaveToPicturesVideoClicked();
  void imageSavedCallback(bool succeeded);
  void imageSavedCallbackThmb(bool succeeded);

 private:
  void Fail(const std::string& why);
  bool pictureSaved_ = false;
};

// [SECTION] PellumMediaPicker

// A control of the picture screens: calls its action at once on release, with the
// press protocol's two skins; while switched off, touches pass it by and it shows faint.
class MediaPickerButton : public PressButton {
 public:
  std::function<void()> action;  // scene
  MediaPickerButton();
  void SetInteractable(bool on);
  bool interactable() const { return interactable_; }

 protected:
  void StepsBeforeWait() override;

 private:
  bool interactable_ = true;
};

class PellumMediaPicker : public eng::Component {
 public:
  std::shared_ptr<eng::Texture> successSprite;        // read by nothing
  eng::MeshRenderer* TolvaneImage = nullptr;          // scene
  eng::MeshRenderer* TolvaneImageThumb = nullptr;     // scene
  MediaPickerButton* SaveToPicturesButton = nullptr;  // scene
  MediaPickerButton* CameraPickerButton = nullptr;    // scene
  MediaPickerButton* ImagePickerButton = nullptr;     // scene
  std::shared_ptr<eng::Texture> currentImage, tex;    // tex: the picture last loaded; not shown
  eng::TextMesh* outputText = nullptr;                // scene: the status line

  void imagePickerClicked();
  void cameraPickerClicked();
  void saveToPicturesClicked();
  void disableButtons();
  void enableButtons();
  void imageSavedCallback(bool succeeded);
  void dataFileSavedCallback(bool succeeded);
  void imageLoadedCallback(Tolvane::Stream stream, bool succeeded);

 private:
  void SetButtons(bool on);
  void Status(const std::string& text);
};

// [SECTION] CreateMediaFolders

class CreateMediaFolders : public eng::Component {
 public:
  static inline std::string playlistSaveLocation;
  static void CreateSongsFolders();
  // The songs folder, and the Photos folder that the picture screens save into.
  void Start() override;
};

// Makes the Photos folder that Storage saves into; false with an error line when it
// cannot be made.
bool EnsurePhotosFolder();

}  // namespace sg
