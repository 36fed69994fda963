// The picture and video screens on the desktop: the picker answers (a song, a video with
// its real thumbnail, a cancel), the consequence pictures saved into the Photos folder,
// the picture screen's gallery, camera and save, the media folders at the first start,
// and names from outside that must not lead out of their folder.
#include "library/device/MediaPickers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestMedia.h"
#include "core/GetDocumentPath.h"
#include "engine/input.h"
#include "engine/media.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "library/ZipUtil.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "library/device/SafePath.h"
#include "library/device/StreamNative.h"
#include "support/harness.h"
#include "support/huge_png.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] MediaScreensTest

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using eng::Prefs;
using sg::Tolvane::StreamManager;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The colour of a pixel of a PNG file, 0xRRGGBB; -1 when it does not read.
long PixelOf(const std::string& png, int x, int y, int* w = nullptr, int* h = nullptr) {
  const std::string bytes = Slurp(png);
  SDL_Surface* s = eng::DecodePicture(eng::Bytes(bytes.begin(), bytes.end()));
  if (!s) return -1;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* row =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
  const long colour = row[x] & 0xffffff;
  if (w) *w = s->w;
  if (h) *h = s->h;
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return colour;
}

// Near in each channel, as a decoded video frame is.
bool Near(long colour, unsigned expected) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((colour >> shift) & 255) - static_cast<int>((expected >> shift) & 255)) > 24)
      return false;
  return true;
}

class MediaScreensTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    StreamManager::ResetForTests();
    std::string why;
    ASSERT_TRUE(testmedia::WriteTestMedia(h.home() + "/media", why)) << why;
    media = h.home() + "/media";
    fs::create_directories(media + "/Music");
    test::WriteTone(media + "/Music/tune.wav", 1.0);
    setenv("XDG_PICTURES_DIR", (media + "/Pictures").c_str(), 1);
    setenv("XDG_VIDEOS_DIR", (media + "/Videos").c_str(), 1);
    setenv("XDG_MUSIC_DIR", (media + "/Music").c_str(), 1);
    photos = sg::GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Photos/";
  }
  void TearDown() override {
    for (const char* v : {"XDG_PICTURES_DIR", "XDG_VIDEOS_DIR", "XDG_MUSIC_DIR"}) unsetenv(v);
    StreamManager::ResetForTests();
    test::AppTest::TearDown();
  }
  sg::jpgMediaPicker& OpenPicker() {
    h.Load("MediaPicker");
    h.Frames(2);
    return *h.Find("jpgMediaPicker")->GetComponent<sg::jpgMediaPicker>();
  }
  std::string Text(const char* object) const { return h.Find(object)->GetComponent<eng::TextMesh>()->text; }
  std::string media, photos;
};

// [SECTION] MediaScreensTest

TEST_F(MediaScreensTest, ThePickerChoiceStartsTheMusicOrTheVideoPickerAndNothingElse) {
  auto& p = OpenPicker();
  p.ChoosePicker(2);
  EXPECT_TRUE(h.Logged("Does not compute"));
  EXPECT_FALSE(h.Logged("pickerChoice = 2"));
  EXPECT_EQ(h.Find("MediaStoreMusicPicker"), nullptr);
  EXPECT_EQ(h.Find("GalleryVideoPicker"), nullptr);
  p.ChoosePicker(1);
  EXPECT_TRUE(h.Logged("pickerChoice = 1"));
  ASSERT_NE(h.Find("MediaStoreMusicPicker"), nullptr);
  auto* music = h.Find("MediaStoreMusicPicker")->GetComponent<sg::MusicPickerList>();
  EXPECT_EQ(music->receiver, "jpgMediaPicker");
  // A second open while one shows does nothing: no list over the list, no second answer.
  p.ChoosePicker(0);
  p.ChoosePicker(1);
  EXPECT_EQ(h.Find("GalleryVideoPicker"), nullptr);
  EXPECT_TRUE(h.LoggedContaining("the MediaStoreMusicPicker is showing"));
  int lists = 0;
  for (const auto& o : h.scene().objects()) lists += o->GetComponent<sg::MusicPickerList>() != nullptr;
  EXPECT_EQ(lists, 1);
  music->Close();
  p.ChoosePicker(0);
  ASSERT_NE(h.Find("GalleryVideoPicker"), nullptr);
  std::vector<std::string> rows;
  for (const auto& r : h.Find("GalleryVideoPicker")->GetComponent<sg::MusicPickerList>()->rows())
    rows.push_back(r.text);
  EXPECT_EQ(rows, (std::vector<std::string>{"Cancel", "broken.mp4", "Kite.mp4"}));
}

TEST_F(MediaScreensTest, ASongAnswerShowsItsPartsPlaysTheSongAndAnAnswerWithoutABarHasNoTitle) {
  const std::string tune = media + "/Music/tune.wav";
  struct Case {
    std::string answer, shownTitle, shownPath;
    bool plays;
  };
  const Case cases[] = {
      {tune + "|Tune", "Tune", tune, true},
      {tune + "|Tune|extra", "Tune", tune, true},          // a "|" in the title: only what comes before it
      {tune, "", tune, true},                              // no "|": no title, nothing out of range
      {"/etc/hosts|Hosts", "Hosts", "/etc/hosts", false},  // not from the music folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    OpenPicker();
    h.ClearLog();
    h.Find("jpgMediaPicker")->SendMessage("SongPickerDidFinishWithResult", eng::MessageArg::Of(c.answer));
    h.Frames(4);
    EXPECT_EQ(Text("AnswerText"), c.answer);
    EXPECT_EQ(Text("SongTitleText"), c.shownTitle);
    EXPECT_EQ(Text("SongPathText"), c.shownPath);
    EXPECT_TRUE(h.Logged("pathAndTitleFromAndroid = " + c.answer));
    auto* src = h.Find("jpgMediaPicker")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(src->isPlaying(), c.plays);
    EXPECT_EQ(h.Logged("About To Play = file://" + c.shownPath), c.plays);
  }
  h.Find("jpgMediaPicker")->GetComponent<sg::jpgMediaPicker>()->StopAudio();
}

TEST_F(MediaScreensTest, AVideoPickWritesItsRealThumbnailSavesBothPicturesAndOpensTheNextStep) {
  Prefs::SetString("ActiveConsequenceName", "My Big Dog");  // every blank becomes "+"
  fs::create_directories(photos);
  std::ofstream(photos + "My+Big+Dog.png") << "old";
  OpenPicker().ChoosePicker(0);
  sg::GalleryVideoPickerActivity::Picked(media + "/Videos/Kite.mp4");
  int w = 0, hgt = 0;
  const std::string thumb = sg::GalleryVideoPickerActivity::ThumbnailPath();
  EXPECT_TRUE(Near(PixelOf(thumb, 160, 40, &w, &hgt), testmedia::kTopColour));
  EXPECT_TRUE(Near(PixelOf(thumb, 160, 200), testmedia::kBottomColour));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hgt, 240);
  EXPECT_EQ(Prefs::GetString("ImportedPictureName"), media + "/Videos/Kite.mp4");
  EXPECT_TRUE(h.Logged("URI = " + media + "/Videos/Kite.mp4"));
  h.Frames(2);
  // Nothing is deleted first: the old picture stands until the new one replaces it whole.
  EXPECT_FALSE(h.LoggedContaining("File deleted"));
  EXPECT_EQ(h.scene().name(), "MediaPicker") << "the thumbnail waits in the service's list";
  h.Frames(3);
  EXPECT_EQ(h.scene().name(), "VideoPickerStep2");
  // The scene's two pictures, whole, as PNG files named after the consequence.
  int pw = 0, ph = 0, tw = 0, th = 0;
  EXPECT_GE(PixelOf(photos + "My+Big+Dog.png", 0, 0, &pw, &ph), 0);
  EXPECT_GE(PixelOf(photos + "My+Big+Dog_thmb.png", 0, 0, &tw, &th), 0);
  EXPECT_EQ(pw, 1024);
  EXPECT_EQ(ph, 768);
  EXPECT_GT(tw, 0);
  for (const auto& e : fs::directory_iterator(photos))
    EXPECT_NE(e.path().filename().string().rfind(".part", 0), 0u) << e.path();
  auto* shown = h.Find("VideoThumb")->GetComponent<eng::MeshRenderer>();
  ASSERT_TRUE(shown->material.mainTexture) << "the step shows the video's own picture";
  EXPECT_EQ(shown->material.mainTexture->width(), 320);
}

TEST_F(MediaScreensTest, AVideoWithoutAPictureStillSavesAndACancelAnswersNothing) {
  OpenPicker().ChoosePicker(0);
  sg::GalleryVideoPickerActivity::Picked(media + "/Videos/broken.mp4");
  EXPECT_TRUE(h.LoggedContaining("error: Video picker: no thumbnail of " + media + "/Videos/broken.mp4"));
  EXPECT_FALSE(fs::exists(sg::GalleryVideoPickerActivity::ThumbnailPath()));
  h.Frames(6);
  EXPECT_TRUE(h.Logged("The video thumbnail did not load"));
  EXPECT_EQ(h.scene().name(), "VideoPickerStep2") << "a thumbnail that failed does not stop the save";
  EXPECT_TRUE(fs::exists(photos + ".png")) << "no consequence name: the stem is empty";
  EXPECT_TRUE(fs::exists(photos + "_thmb.png"));
  EXPECT_EQ(Text("VideoNote"), "There is no picture of this video");

  Prefs::DeleteKey("ImportedPictureName");
  OpenPicker().ChoosePicker(0);
  h.Frames(1);
  auto* list = h.Find("GalleryVideoPicker")->GetComponent<sg::MusicPickerList>();
  ASSERT_EQ(list->rows().front().kind, sg::MusicPickerList::Row::Kind::Cancel);
  // A still touch on the Cancel row at the top of the list.
  const eng::Rect r = list->windowRect;
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {r.x + 300, 768 - (r.y + list->listMargin.y + 30)});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {r.x + 300, 768 - (r.y + list->listMargin.y + 30)});
  h.Frames(3);
  EXPECT_TRUE(h.Logged("Video picker cancelled"));
  EXPECT_FALSE(Prefs::HasKey("ImportedPictureName"));
  EXPECT_EQ(h.scene().name(), "MediaPicker");
}

TEST_F(MediaScreensTest, AFailedSaveIsNotSuccessTheScreenStaysAndSaysWhy) {
  // Something that is no folder stands where the Photos folder would be made.
  fs::create_directories(fs::path(photos).parent_path().parent_path());
  std::ofstream(fs::path(photos).parent_path()) << "a file";
  auto& p = OpenPicker();
  p.pellumVideoPicker->SaveToPicturesVideoClicked();
  h.Frames(6);
  EXPECT_EQ(h.scene().name(), "MediaPicker");
  EXPECT_EQ(Text("SongTitleText"), "The pictures cannot be saved: the Photos folder cannot be made");

  // A thumbnail that cannot be written (a folder of that name with a file in it).
  fs::remove(fs::path(photos).parent_path());
  fs::create_directories(photos + "_thmb.png/in the way");
  p.pellumVideoPicker->SaveToPicturesVideoClicked();
  h.Frames(6);
  EXPECT_TRUE(fs::exists(photos + ".png")) << "the picture itself was saved";
  EXPECT_EQ(h.scene().name(), "MediaPicker") << "a failed thumbnail save opens no next step";
  EXPECT_EQ(Text("SongTitleText"), "The pictures could not be saved in " + photos);
  fs::remove_all(photos);
  std::ofstream(fs::path(photos).parent_path()) << "a file";

  h.Load("PellumMediaPicker");
  h.Frames(2);
  auto* screen = h.Find("PellumMediaPicker")->GetComponent<sg::PellumMediaPicker>();
  screen->saveToPicturesClicked();
  h.Frames(4);
  EXPECT_EQ(Text("StatusText"), "Image StatusFalse\nThe picture could not be saved in the Photos folder");
  EXPECT_TRUE(screen->SaveToPicturesButton->interactable());
}

TEST_F(MediaScreensTest, ThePictureScreenSavesPicksAndTakesWithItsButtonsOffMeanwhile) {
  h.Load("PellumMediaPicker");
  h.Frames(2);
  auto* screen = h.Find("PellumMediaPicker")->GetComponent<sg::PellumMediaPicker>();
  screen->saveToPicturesClicked();
  for (auto* b : {screen->SaveToPicturesButton, screen->CameraPickerButton, screen->ImagePickerButton}) {
    EXPECT_FALSE(b->interactable());
    EXPECT_EQ(b->gameObject().layer, eng::Layers::IgnoreRaycast);
  }
  h.Frames(2);
  EXPECT_EQ(Text("StatusText"), "Image StatusTrue");
  EXPECT_TRUE(screen->ImagePickerButton->interactable()) << "on again at the first answer";
  h.Frames(2);
  EXPECT_TRUE(fs::exists(photos + "Brevina.png"));
  EXPECT_TRUE(fs::exists(photos + "Brevina_thmb.png"));

  screen->imagePickerClicked();
  h.Frames(1);
  ASSERT_NE(h.Find("PicturePicker"), nullptr);
  sg::Tolvane::StreamNative::PickedImage(media + "/Pictures/Beach.jpg");
  h.Frames(2);
  EXPECT_EQ(Text("StatusText"), "Image StatusTrue");
  ASSERT_TRUE(screen->tex);
  EXPECT_EQ(screen->tex->width(), 640);

  if (!eng::Media::Cameras().empty()) return;  // a machine with a camera takes a real picture
  screen->cameraPickerClicked();
  h.Frames(2);
  EXPECT_EQ(Text("StatusText"), "Image StatusFalse");
  EXPECT_TRUE(h.Logged("error: LoadCameraPicker: no camera found"));
}

TEST_F(MediaScreensTest, TheMediaFoldersAreThereFromTheFirstStart) {
  const std::string songs = sg::GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media/Songs";
  h.Load("StartUp");
  h.Frames(1);
  EXPECT_TRUE(h.Logged("RUNNING CreateSongsFolders"));
  EXPECT_TRUE(h.Logged("Directory CREATED"));
  EXPECT_TRUE(fs::is_directory(songs));
  EXPECT_TRUE(fs::is_directory(photos));
  EXPECT_EQ(sg::CreateMediaFolders::playlistSaveLocation, songs);
  h.ClearLog();
  h.Load("StartUp");
  h.Frames(1);
  EXPECT_TRUE(h.Logged("Directory Exists DO NOTHING"));
}

// A second copy on the home: no media folder is made, no thumbnail written or removed,
// no picture saved; the video screen says why and stays.
TEST_F(MediaScreensTest, ASecondCopyMakesNoFolderThumbnailOrPicture) {
  const std::string home = sg::GetDocumentPath::GetiPhoneDocumentsPath();
  fs::create_directories(home + "/OzrikVideoThumbs");
  std::ofstream(home + "/OzrikVideoThumbs/myVideoThumb.png") << "first copy's";
  eng::Platform::SetOwnsDataFolderForTests(false);
  h.Load("StartUp");
  h.Frames(1);
  EXPECT_FALSE(fs::exists(home + "/ozrik-media"));
  EXPECT_FALSE(fs::exists(photos));
  Prefs::SetString("ActiveConsequenceName", "My Dog");
  OpenPicker().ChoosePicker(0);
  sg::GalleryVideoPickerActivity::Picked(media + "/Videos/Kite.mp4");
  h.Frames(6);
  eng::Platform::SetOwnsDataFolderForTests(true);
  EXPECT_EQ(h.scene().name(), "MediaPicker");
  EXPECT_EQ(Text("SongTitleText"), "This app is already open in another window, so pictures can't be saved here.");
  std::ifstream in(home + "/OzrikVideoThumbs/myVideoThumb.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first copy's");
  EXPECT_FALSE(fs::exists(photos));
}

// Names from outside, each where it comes in: none may lead out of its folder.
TEST_F(MediaScreensTest, NamesFromOutsideNeverLeadOutOfTheirFolder) {
  // As a name joined to its folder, and as a picker's answer (a path: the name itself
  // when absolute, else in the Pictures folder).
  struct Case {
    std::string name;
    bool allowed, answerInside;
  };
  const Case cases[] = {
      {"../evil", false, false},
      {"/tmp/evil", false, false},
      {"..\\evil", false, false},
      {"a/../../evil", false, false},
      {"sub\\..\\..\\evil", false, false},
      {"C:evil", true, true},  // a ":" is an ordinary character here
      {"\\evil", false, true},
      {"", true, false},  // no consequence name: ".png", as the screens name it; as a path, the folder itself
      {"fine", true, true},
      {"My Dog", true, true},
  };
  fs::create_directories(photos);
  const std::string outside = fs::path(photos).parent_path().parent_path().string();  // above Photos
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper every door uses.
    EXPECT_EQ(sg::PathInside(photos, c.name + ".png").has_value(), c.allowed);
    // A Storage name given to the service.
    bool saved = !c.allowed;
    StreamManager::SaveFile(c.name + ".png", eng::Bytes{'x'}, sg::Tolvane::FolderLocations::Storage,
                            [&](bool ok) { saved = ok; });
    h.Load("_2ChooseLearner");
    h.Frames(1);
    EXPECT_EQ(saved, c.allowed);
    // "ActiveConsequenceName".
    Prefs::SetString("ActiveConsequenceName", c.name);
    auto& p = OpenPicker();
    p.pellumVideoPicker->SaveToPicturesVideoClicked();
    h.Frames(6);
    EXPECT_EQ(h.scene().name(), c.allowed ? "VideoPickerStep2" : "MediaPicker");
    // A ZIP entry.
    const std::string zip = h.home() + "/hostile.zip";
    {
      int error = 0;
      zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
      zip_file_add(z, (c.name + ".txt").c_str(), zip_source_buffer(z, "x", 1, 0), 0);
      zip_close(z);
    }
    fs::remove_all(photos + "unzipped");
    sg::FolderZipper::ZipUtil::UnZipFiles(zip, photos + "unzipped", "", true);
    EXPECT_EQ(fs::exists(photos + "unzipped/" + c.name + ".txt"), c.allowed);
    // A picker's answer of a picture or a video by that name.
    const std::string answer = !c.name.empty() && c.name[0] == '/' ? c.name : media + "/Pictures/" + c.name;
    EXPECT_EQ(sg::IsInsideFolder(media + "/Pictures", answer), c.answerInside);
  }
  for (const char* evil : {"evil.png", "evil.txt", "evil_thmb.png"}) {
    EXPECT_FALSE(fs::exists(outside + "/" + evil)) << evil;
    EXPECT_FALSE(fs::exists(fs::path(photos).parent_path().string() + "/" + evil)) << evil;
  }
  EXPECT_FALSE(fs::exists("/tmp/evil.png"));
  EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
  // Answers from outside the picker's folders answer nothing, and are not taken.
  OpenPicker();
  h.Find("jpgMediaPicker")->SendMessage("VideoDidFinishWithResult", eng::MessageArg::Of(std::string("/etc/hosts")));
  EXPECT_TRUE(h.LoggedContaining("The picked video /etc/hosts is not in " + media + "/Videos; it is not taken"));
  EXPECT_FALSE(Prefs::HasKey("ImportedPictureName"));
  sg::Tolvane::StreamNative::PickedImage(media + "/Videos/Kite.mp4");
  EXPECT_TRUE(sg::Tolvane::StreamNative::CheckLoadImageDone());
  EXPECT_FALSE(sg::Tolvane::StreamNative::CheckLoadImageSucceeded());
  EXPECT_TRUE(h.LoggedContaining("error: LoadImage: " + media + "/Videos/Kite.mp4 is not in " + media + "/Pictures"));
  sg::GalleryVideoPickerActivity::Picked(media + "/Pictures/Sunflower.png");
  EXPECT_TRUE(h.LoggedContaining("is not in " + media + "/Videos; nothing is answered"));
  EXPECT_FALSE(Prefs::HasKey("ImportedPictureName"));
}

// A text file named like a video opens nothing else: not the video a playlist or a list
// of files names, whatever its extension says.
TEST_F(MediaScreensTest, AVideoFileThatNamesOtherFilesIsNoVideo) {
  const std::string elsewhere = h.home() + "/elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(media + "/Videos/Kite.mp4", elsewhere + "/other.mp4");
  struct Case {
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {"evil.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + elsewhere + "/other.mp4\n#EXT-X-ENDLIST\n"},
      {"evil.mkv", "ffconcat version 1.0\nfile '" + elsewhere + "/other.mp4'\n"},
      {"evil%d.avi", "x"},  // a name an image sequence would read as a pattern
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(media + "/Videos/" + c.file) << c.text;
    h.ClearLog();
    OpenPicker().ChoosePicker(0);
    sg::GalleryVideoPickerActivity::Picked(media + "/Videos/" + c.file);
    EXPECT_TRUE(h.LoggedContaining("error: Video picker: no thumbnail of " + media + "/Videos/" + c.file));
    EXPECT_FALSE(fs::exists(sg::GalleryVideoPickerActivity::ThumbnailPath())) << "no picture of the other video";
  }
}

// A picture that says it is 12000 x 12000 in a file of 110 KB is refused before it is
// decoded, and says so; a picture within the limit is fitted as before.
TEST_F(MediaScreensTest, AHugePictureIsRefusedBeforeItIsDecoded) {
  const auto huge = test::HugePng(12000, 12000);
  std::ofstream(media + "/Pictures/Huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(huge.data()), huge.size());
  h.Load("PellumMediaPicker");
  h.Frames(2);
  auto* screen = h.Find("PellumMediaPicker")->GetComponent<sg::PellumMediaPicker>();
  screen->imagePickerClicked();
  h.Frames(1);
  ASSERT_NE(sg::OpenPicker(), nullptr);
  sg::OpenPicker()->Close();
  sg::Tolvane::StreamNative::PickedImage(media + "/Pictures/Huge.png");
  h.Frames(2);
  EXPECT_EQ(Text("StatusText"), "Image StatusFalse");
  EXPECT_TRUE(
      h.LoggedContaining("error: LoadImage: " + media + "/Pictures/Huge.png: the picture is too big: 12000 x 12000"));
  EXPECT_FALSE(screen->tex);
  // A texture is not made from bytes past what the main thread may decode.
  EXPECT_EQ(eng::Texture::FromEncoded(test::HugePng(4000, 3000), "big"), nullptr);
}

}  // namespace
