// The picture and video screens as a teacher meets them: the two consequence pictures
// on the left, big controls on the right, what the last answer said along the bottom
// above the way back.
#include "scenes/MediaScreens.h"

#include <fstream>
#include <iterator>

#include "controls/ButtonArt.h"
#include "controls/NavigationButtons.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "library/device/MediaPickers.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Shared
// [SECTION] MediaPicker
// [SECTION] VideoPickerStep2
// [SECTION] PellumMediaPicker

namespace sg {
namespace {

using cells::Pair;

constexpr float kControlX = 770;
// Indexed by AddControl's row, which therefore has to be 0, 1 or 2; row 1 stands at y 440.
constexpr float kControlY[3] = {560, 440, 320};
constexpr float kBackY = 64, kBackWidth = 300;

// [SECTION] Shared

// The consequence pictures that the screens save: the picture and its thumbnail.
struct Pictures {
  // Both pointers are borrowed: the renderers belong to objects of the scene, so a Pictures value
  // is of use only while that scene stands.
  eng::MeshRenderer* picture;
  eng::MeshRenderer* thumb;
};
Pictures AddConsequencePictures(eng::Scene& s) {
  AddMenuText(s, "PicturesHeading", "The pictures to save", {250, 628}, 24);
  const auto add = [&s](const char* name, const char* artFile, eng::Vec3 at, eng::Vec2 size) {
    return AddPicture(s, name, eng::Texture::Load(ArtPath(artFile)), size, at).GetComponent<eng::MeshRenderer>();
  };
  return {add("TolvaneImage", "background.png", {250, 470, 10}, {320, 240}),
          add("TolvaneImageThumb", "switch_up.png", {250, 270, 10}, {120, 120})};
}

// The action is moved into the button and outlives the builder that made it, so it must not
// capture the builder's locals by reference.
MediaPickerButton& AddControl(eng::Scene& s, const char* name, skins::Skin skin, int row,
                              std::function<void()> action) {
  auto& b = AddSkinButton<MediaPickerButton>(s, name, skin, {kControlX, kControlY[row]});
  b.action = std::move(action);
  return b;
}

// The line starts empty; the builder hands its address to the component that writes to it later.
eng::TextMesh& AddLine(eng::Scene& s, const char* name, float y, int size) {
  eng::TextMesh& t = AddMenuText(s, name, "", {512, y}, size);
  t.maxWidth = 960;
  return t;
}

}  // namespace

// [SECTION] MediaPicker

void BuildMediaPicker(eng::Scene& s) {
  BuildMenuFrame(s, "Pictures and Videos");
  const Pictures pics = AddConsequencePictures(s);

  // The picker answers this object by name.
  eng::GameObject& o = s.CreateObject(GalleryVideoPickerActivity::kVideoPickerReceiver);
  auto& picker = o.AddComponent<jpgMediaPicker>();
  picker.myAudioSource = &o.AddComponent<eng::AudioSource>();
  auto& saver = o.AddComponent<PellumVideoPicker>();
  saver.TolvaneImage = pics.picture;
  saver.TolvaneImageThumb = pics.thumb;
  picker.pellumVideoPicker = &saver;

  // The lambdas copy this Ref, since the local is gone once the builder returns. Their test of p
  // skips the call when the Ref is empty.
  eng::Ref<jpgMediaPicker> p(&picker);
  // ChoosePicker's argument tells the two pick controls apart: the song control passes 1 and the
  // video control 0.
  AddControl(s, "ButtonPickSong", skins::Skin::PickSong, 0, [p] {
    if (p) p->ChoosePicker(1);
  });
  AddControl(s, "ButtonPickVideo", skins::Skin::PickVideo, 1, [p] {
    if (p) p->ChoosePicker(0);
  });
  AddControl(s, "ButtonStopSong", skins::Skin::StopSong, 2, [p] {
    if (p) p->StopAudio();
  });

  picker.uRIfromAndroid_txt = &AddLine(s, "AnswerText", 214, 22);
  picker.uRIfromAndroid_txt2 = &AddLine(s, "SongTitleText", 182, 22);
  picker.uRIfromAndroid_txt3 = &AddLine(s, "SongPathText", 152, 18);
  // Has to follow the assignment of uRIfromAndroid_txt2, because it copies that pointer as it is
  // now; both components then write to the same line.
  saver.outputText = picker.uRIfromAndroid_txt2;  // a failed save says why where the title goes
  // The box covers x 416 to 624 and y 280 to 600. The larger picture, 320 wide around x 250, ends
  // at 410, just left of it.
  AddNoticeBox(s, {416, 280, 208, 320}, true);    // between the pictures and the controls
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {512, kBackY}, kBackWidth);
}

// [SECTION] VideoPickerStep2

namespace {
// Shows the picked video's thumbnail as the picker wrote it, read afresh at each visit.
class VideoThumbView : public eng::Component {
 public:
  // Start uses look and note without a null test, so the builder sets both before the scene
  // starts.
  eng::MeshRenderer* look = nullptr;
  eng::TextMesh* note = nullptr;
  eng::Vec2 box{480, 330};
  void Start() override {
    // A file that is not there needs no test of its own: the stream yields no bytes, and the empty
    // vector leads to the note below.
    std::ifstream in(GalleryVideoPickerActivity::ThumbnailPath(), std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    auto tex = bytes.empty() ? nullptr : eng::Texture::FromEncoded(bytes, "myVideoThumb.png");
    // Covers a missing file, bytes that give no texture and an empty picture; past this point the
    // width and height are above 0, so the divisions below hold.
    if (!tex || tex->width() <= 0 || tex->height() <= 0) {
      look->gameObject().SetActive(false);
      note->text = "There is no picture of this video";
      return;
    }
    // The smaller ratio keeps the picture's shape and fits both sides. A 1280 by 720 picture gives
    // 0.375 and about 0.458, so it is shown at 480 by 270. A small one is enlarged: 240 by 110
    // gives 2 and 3, and becomes 480 by 220.
    const float scale = std::min(box.x / static_cast<float>(tex->width()), box.y / static_cast<float>(tex->height()));
    look->size = {static_cast<float>(tex->width()) * scale, static_cast<float>(tex->height()) * scale};
    // Comes last because the move empties tex, which the size above still reads.
    look->material.mainTexture = std::move(tex);
  }
};
}  // namespace

void BuildVideoPickerStep2(eng::Scene& s) {
  BuildMenuFrame(s, "Your Video");
  eng::GameObject& o = s.CreateObject("VideoThumb");
  o.layer = eng::Layers::IgnoreRaycast;
  o.transform().localPosition = {512, 420, 10};
  // The view sits on an object of its own, so when Start switches off VideoThumb it does not
  // switch off the component that is running.
  auto& view = s.CreateObject("VideoThumbView").AddComponent<VideoThumbView>();
  view.look = &o.AddComponent<eng::MeshRenderer>();
  view.note = &AddMenuText(s, "VideoNote", "Its pictures are saved in the Photos folder", {512, 200}, 26);
  const float w = 280;
  // The widths are those of the two buttons in order, 280 and 300; the second must match the width
  // given to the main menu button below.
  const auto x = ButtonRowX({w, w + 20});
  auto& again =
      AddSkinButton<ButtonLoadLevel>(s, "ButtonAnotherVideo", skins::Skin::PickAnotherVideo, {x[0], kBackY + 10});
  again.levelToLoad = "MediaPicker";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], kBackY + 10}, w + 20);
}

// [SECTION] PellumMediaPicker

void BuildPellumMediaPicker(eng::Scene& s) {
  BuildMenuFrame(s, "Pictures");
  const Pictures pics = AddConsequencePictures(s);
  auto& screen = s.CreateObject("PellumMediaPicker").AddComponent<PellumMediaPicker>();
  screen.TolvaneImage = pics.picture;
  screen.TolvaneImageThumb = pics.thumb;
  eng::Ref<PellumMediaPicker> p(&screen);
  // The links run both ways: the screen keeps the button's address, and the button's action
  // reaches the screen through the Ref.
  screen.ImagePickerButton = &AddControl(s, "ImagePickerButton", skins::Skin::PickPicture, 0, [p] {
    if (p) p->imagePickerClicked();
  });
  screen.CameraPickerButton = &AddControl(s, "CameraPickerButton", skins::Skin::TakePicture, 1, [p] {
    if (p) p->cameraPickerClicked();
  });
  screen.SaveToPicturesButton = &AddControl(s, "SaveToPicturesButton", skins::Skin::SavePictures, 2, [p] {
    if (p) p->saveToPicturesClicked();
  });
  screen.outputText = &AddLine(s, "StatusText", 190, 26);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {512, kBackY}, kBackWidth);
}

// The name MediaPicker is also what the video screen's ButtonAnotherVideo has as its levelToLoad,
// so the two have to change together.
void RegisterMediaScreens() {
  eng::SceneManager::Register(10, "MediaPicker", BuildMediaPicker);
  eng::SceneManager::Register(33, "VideoPickerStep2", BuildVideoPickerStep2);
  eng::SceneManager::Register(34, "PellumMediaPicker", BuildPellumMediaPicker);
}

}  // namespace sg
