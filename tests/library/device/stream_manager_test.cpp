// The file-stream service: the order requests go out in, its busy families, answers on
// later frames; its Storage files, its path helpers, and the desktop plug-in's picture
// picker and camera.
#include "library/device/StreamManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "TestMedia.h"
#include "core/GetDocumentPath.h"
#include "engine/media.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "library/device/MediaPickers.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "library/device/StreamNative.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] StreamTest
// [SECTION] StreamPaths
// [SECTION] DesktopPicturesTest

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using namespace sg::Tolvane;

// Reads in binary so bytes compare unchanged. A file that cannot be opened gives an empty string,
// so a test that expects content fails on the comparison and nothing is thrown.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StreamTest : public ::testing::Test {
 protected:
  // The service is reached through static calls and its state outlasts a test, so it is reset
  // before anything is asked. The empty scene gives the frames something to run. The Photos folder
  // is made here because a save does not create it.
  void SetUp() override {
    StreamManager::ResetForTests();
    eng::ServiceHub::Reset();
    eng::SceneManager::Register(0, "Blank", [](eng::Scene&) {});
    h.Load("Blank");
    // The path ends in a slash: the tests append a bare file name to it.
    photos = StreamManager::StorageFolder();
    fs::create_directories(photos);
  }
  // Drops requests still waiting and the services, so that a callback holding references to a
  // finished test's locals is not left for the next one.
  void TearDown() override {
    StreamManager::ResetForTests();
    eng::ServiceHub::Reset();
  }
  // Counts the frames run since it was last set to 0. The answers read it through a reference when
  // they arrive, not when the request is made.
  int frame = 0;
  void Frame() {
    // Counted before the frame runs: an answer that comes during the first frame reads 1, and 0 is
    // left for one given inside the asking call.
    ++frame;
    h.Frames(1);
  }
  test::Harness h{false};
  std::string photos;
};

// Each caller's answer, with the frame it came on (0: inside the call that asked).
struct Answer {
  std::string who;
  int frame;
  bool ok;
  bool operator==(const Answer&) const = default;
};

// [SECTION] StreamTest

TEST_F(StreamTest, RequestsOfABusyFamilyWaitAndGoOutInOrderAnswersComeOnLaterFrames) {
  using Op = std::function<void(std::vector<Answer>&, int&)>;
  // Each of these helpers builds a request without sending it, so the table below can be written
  // out first and each case sent after its own reset. The name and the caller's label are copied.
  // The answer list and the frame counter are references and must live until the last answer.
  auto save = [](std::string who, std::string name) -> Op {
    return [who, name](std::vector<Answer>& out, int& f) {
      StreamManager::SaveFile(name, Bytes{'x'}, FolderLocations::Storage, [&out, &f, who](bool ok) {
        out.push_back({who, f, ok});
      });
    };
  };
  auto exists = [](std::string who, std::string name) -> Op {
    return [who, name](std::vector<Answer>& out, int& f) {
      StreamManager::FileExists(name, FolderLocations::Storage, [&out, &f, who](bool ok) {
        out.push_back({who, f, ok});
      });
    };
  };
  auto del = [](std::string who, std::string name) -> Op {
    return [who, name](std::vector<Answer>& out, int& f) {
      StreamManager::DeleteFile(name, FolderLocations::Storage, [&out, &f, who](bool ok) {
        out.push_back({who, f, ok});
      });
    };
  };
  auto load = [](std::string who, std::string name) -> Op {
    return [who, name](std::vector<Answer>& out, int& f) {
      StreamManager::LoadFile(name, FolderLocations::Storage, [&out, &f, who](Stream s, bool ok) {
        // Success needs both the flag and a stream, so a load that reports true with nothing in
        // hand is noted as failed.
        out.push_back({who, f, ok && s});
      });
    };
  };
  auto camera = [](std::string who) -> Op {
    return [who](std::vector<Answer>& out, int& f) {
      StreamManager::LoadCameraPicker(CameraQuality::Med, 1024, 768, [&out, &f, who](Stream s, bool ok) {
        // The reverse of the load's test: either a true flag or a stream counts as true, so the
        // expected false proves that both are absent.
        out.push_back({who, f, ok || s});
      });
    };
  };
  // The expected answers stand in order of arrival, which can differ from the order of asking when
  // a free family overtakes a busy one.
  struct Case {
    const char* what;
    std::vector<Op> ops;  // all asked before the first frame
    std::vector<Answer> expected;
  };
  // In the second case save1 and the file test belong to different families and both answer in
  // frame 1. save2 waits for save1 and answers in frame 2, save3 in frame 3. The expected false
  // for a file test or a load comes from a.png being removed before each case, while deleting a
  // file that is not there still answers true.
  const std::vector<Case> cases = {
      {"two saves: the second after the first's answer",
       {save("save1", "a.png"), save("save2", "b.png")},
       {{"save1", 1, true}, {"save2", 2, true}}},
      {"three saves and a test of another family",
       {save("save1", "a.png"), save("save2", "b.png"), exists("exists", "a.png"), save("save3", "c.png")},
       // The first save has written a.png before the test goes out.
       {{"save1", 1, true}, {"exists", 1, true}, {"save2", 2, true}, {"save3", 3, true}}},
      {"a delete waits for a delete, not for a test",
       {exists("exists", "a.png"), del("delete1", "a.png"), del("delete2", "b.png")},
       {{"exists", 1, false}, {"delete1", 1, true}, {"delete2", 2, true}}},
      {"a load waits for the camera: one family",
       {camera("camera"), load("load", "a.png")},
       {{"camera", 1, false}, {"load", 2, false}}},
      {"a free family goes out before an older waiting one",
       {save("save1", "a.png"), save("save2", "b.png"), load("load", "a.png")},
       {{"save1", 1, true}, {"load", 1, true}, {"save2", 2, true}}},
      {"three saves and two deletes in one frame: each once, each family in order",
       {save("save1", "a.png"), save("save2", "b.png"), del("delete1", "x.png"), save("save3", "c.png"),
        del("delete2", "a.png")},
       {{"save1", 1, true}, {"delete1", 1, true}, {"save2", 2, true}, {"delete2", 2, true}, {"save3", 3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts with idle families and without the three files, so neither a waiting
    // request nor a picture saved by the case before can change its answers.
    StreamManager::ResetForTests();
    for (const char* f : {"a.png", "b.png", "c.png"}) fs::remove(photos + f);
    std::vector<Answer> answers;
    // Must be set back before the requests go out, since the expected frame numbers count from the
    // asking.
    frame = 0;
    for (const Op& op : c.ops) op(answers, frame);
    EXPECT_TRUE(answers.empty()) << "an answer came inside the call that asked";
    // The longest case needs three frames. The fourth gives a repeated or late answer the chance
    // to show up in the count.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(answers.size(), c.expected.size());
    // The size check above does not stop the test, so the loop runs over the shorter of the two
    // lists and still shows which answers differ.
    for (std::size_t i = 0; i < std::min(answers.size(), c.expected.size()); ++i) {
      EXPECT_EQ(answers[i].who, c.expected[i].who) << i;
      EXPECT_EQ(answers[i].frame, c.expected[i].frame) << answers[i].who;
      EXPECT_EQ(answers[i].ok, c.expected[i].ok) << answers[i].who;
    }
    // Once all answers are in, no family may still be marked busy, or its next request would wait
    // for an answer that has already come.
    EXPECT_FALSE(StreamManager::savingStream() || StreamManager::loadingStream() ||
                 StreamManager::checkingIfFileExists() || StreamManager::deletingFile());
    EXPECT_TRUE(StreamManager::ques().empty());
  }
}

// A back end that notes what reaches it and answers at once.
struct NotingPlugin : StreamPluginBase {
  // Borrowed from the test, which keeps the list alive for as long as its requests can still reach
  // the plug-in.
  std::vector<std::string>* calls;
  explicit NotingPlugin(std::vector<std::string>* c) : calls(c) {}
  void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int x, int y, int w, int hgt,
                       const std::vector<std::string>& types, StreamLoadedCallbackMethod cb) override {
    calls->push_back(std::string("LoadImageDialog ") + LocationName(location) + " " + std::to_string(maxWidth) + "x" +
                     std::to_string(maxHeight) + " at " + std::to_string(x) + "," + std::to_string(y) + "," +
                     std::to_string(w) + "," + std::to_string(hgt) + " types " + std::to_string(types.size()));
    // Even a refusal has to be answered: it ends the request and lets the next waiting pick go
    // out.
    cb(nullptr, false);
  }
};

TEST_F(StreamTest, AWaitingPicturePickKeepsItsSizeAndTheShortFormsPassTheirRectangle) {
  std::vector<std::string> calls;
  // Replaces the back end chosen in SetUp, so no real picker opens and the arguments can be read
  // from the list.
  StreamManager::ResetForTests(std::make_unique<NotingPlugin>(&calls));
  StreamManager::LoadImageDialog(FolderLocations::Pictures, 640, 480, 5, 6, 7, 8, {".png"}, {});
  StreamManager::LoadImageDialog(FolderLocations::Pictures, 1024, 768, {".png", ".jpg"}, {});
  StreamManager::LoadImageDialog(FolderLocations::Pictures, {".png"}, {});
  // Three picks were asked but two wait: the family was free, so the first went out at once. Entry
  // 0 is therefore the second pick, the one with 1024 x 768. This check has to stop the test,
  // because the next lines index the queue.
  ASSERT_EQ(StreamManager::ques().size(), 2u);
  EXPECT_EQ(StreamManager::ques()[0].MaxWidth, 1024);
  EXPECT_EQ(StreamManager::ques()[0].MaxHeight, 768);
  // Picks share one family and leave one after the other, so three frames are enough for all
  // three. The form without a size arrives as 0x0.
  for (int i = 0; i < 3; ++i) Frame();
  const std::vector<std::string> expected = {"LoadImageDialog Pictures 640x480 at 0,0,10,10 types 1",
                                             "LoadImageDialog Pictures 1024x768 at 0,0,10,10 types 2",
                                             "LoadImageDialog Pictures 0x0 at 0,0,10,10 types 1"};
  EXPECT_EQ(calls, expected);
}

TEST_F(StreamTest, StorageFilesLiveInThePhotosFolderAndOtherLocationsSaySoInTheLog) {
  // Each flag starts at the opposite of the expected answer, so a callback that never comes fails
  // the test just as a wrong answer does.
  bool saved = false, exists = false, deleted = false;
  StreamManager::SaveFile("a.png", Bytes{'P', 'N', 'G'}, FolderLocations::Storage, [&](bool ok) { saved = ok; });
  Frame();
  EXPECT_TRUE(saved);
  // The folder is spelled out from the documents path instead of taken from StorageFolder(), so a
  // change of the storage place shows up here.
  EXPECT_EQ(ReadText(sg::GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Photos/a.png"), "PNG");
  EXPECT_TRUE(h.Logged("somePath = " + photos + "a.png"));
  EXPECT_TRUE(h.Logged("SaveFile SAYS fileName = " + photos + "a.png"));
  StreamManager::FileExists("a.png", FolderLocations::Storage, [&](bool e) { exists = e; });
  Frame();
  EXPECT_TRUE(exists);
  Stream loaded;
  // The stream is kept only on success; the check that follows then covers the flag and the stream
  // together, before the stream is dereferenced.
  StreamManager::LoadFile("a.png", FolderLocations::Storage, [&](Stream s, bool ok) { loaded = ok ? s : nullptr; });
  Frame();
  ASSERT_TRUE(loaded);
  // A loaded stream stands at its start, ready to be read without a rewind.
  EXPECT_EQ(loaded->position, 0u);
  EXPECT_EQ(loaded->bytes, (Bytes{'P', 'N', 'G'}));
  StreamManager::DeleteFile("a.png", FolderLocations::Storage, [&](bool ok) { deleted = ok; });
  Frame();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(fs::exists(photos + "a.png"));
  // Set back first, or the true left by the delete above would pass for the second one's answer.
  deleted = false;
  StreamManager::DeleteFile("a.png", FolderLocations::Storage, [&](bool ok) { deleted = ok; });
  Frame();
  EXPECT_TRUE(deleted) << "a file that is not there is deleted";

  struct Case {
    FolderLocations where;
    std::string error;
  };
  for (const Case& c :
       {Case{FolderLocations::Documents, "error: Save file in folder location: Documents is not supported."},
        Case{FolderLocations::Music, "error: Save file in folder location: Music is not supported."}}) {
    // Starts as true, since a refusal is expected. An unsupported location must still answer, with
    // false, and not merely write to the log.
    bool answer = true;
    StreamManager::SaveFile("x.png", Bytes{1}, c.where, [&](bool ok) { answer = ok; });
    Frame();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(h.Logged(c.error)) << c.error;
  }
  bool answer = true;
  StreamManager::FileExists("x.png", FolderLocations::Documents, [&](bool e) { answer = e; });
  Frame();
  EXPECT_FALSE(answer);
  EXPECT_TRUE(h.Logged("error: FileExists Error: Only Storage folder location is currently supported."));
  // Holds a stream beforehand, so the null checked below can only come from the callback.
  Stream none = std::make_shared<MemoryStream>();
  StreamManager::LoadFile("x.png", FolderLocations::Pictures, [&](Stream s, bool ok) {
    none = ok ? s : nullptr;
    answer = ok;
  });
  Frame();
  EXPECT_FALSE(answer);
  EXPECT_FALSE(none);
  EXPECT_TRUE(h.Logged("error: Load file in folder location: Pictures is not supported."));
  // The log line is what counts here: the answer flag is already false from the load above and
  // could show no change.
  StreamManager::LoadImageDialog(FolderLocations::Storage, {".png"}, [&](Stream, bool ok) { answer = ok; });
  Frame();
  EXPECT_TRUE(h.Logged("error: LoadImageDialog not supported for folder location: Storage on this Platform yet."));
}

TEST_F(StreamTest, ASaveIntoAMissingFolderFailsAndAStreamSaveWritesWhatIsLeftNeverPadding) {
  // Takes away the folder that SetUp made, so the write itself has to fail.
  fs::remove_all(photos);
  bool answer = true;
  StreamManager::SaveFile("a.png", Bytes{1, 2, 3}, FolderLocations::Storage, [&](bool ok) { answer = ok; });
  Frame();
  EXPECT_FALSE(answer) << "the service makes no folder";
  // A failure logs its own message alone, for a save (the whole-file writer's) and for a
  // load alike.
  const std::string noSuchFile = std::string(std::strerror(ENOENT));
  // The reason is the system's own text for a missing file, so the check does not depend on how a
  // platform words it.
  EXPECT_TRUE(h.Logged("error: " + photos + "a.png cannot be written: " + noSuchFile));
  EXPECT_FALSE(h.LoggedContaining("Could not save"));
  // Cleared so that the check after the load sees what the load logged and not the failed save's
  // lines.
  h.ClearLog();
  // Here the callback stores whatever it is given, without looking at the flag, so the failed load
  // itself must hand over a null stream.
  Stream loaded = std::make_shared<MemoryStream>();
  StreamManager::LoadFile("a.png", FolderLocations::Storage, [&](Stream s, bool ok) {
    loaded = s;
    answer = ok;
  });
  Frame();
  EXPECT_FALSE(answer);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(h.Logged("error: " + noSuchFile));

  // The folder has to be back before the next save, which would otherwise fail like the first.
  fs::create_directories(photos);
  auto stream = std::make_shared<MemoryStream>();
  stream->bytes = {'a', 'b', 'c', 'd', 'e', 'f'};
  // A stream is saved from its position on: of the six bytes, the two before position 2 are
  // skipped and the file holds the four letters "cdef".
  stream->position = 2;
  StreamManager::SaveFile("s.bin", stream, FolderLocations::Storage, [&](bool ok) { answer = ok; });
  Frame();
  EXPECT_TRUE(answer);
  EXPECT_EQ(ReadText(photos + "s.bin"), "cdef");
}

// [SECTION] StreamPaths

TEST(StreamPaths, TheHelpersAsATable) {
  // The columns after the name are the expected results, in the order the loop checks them. An
  // empty ext stands for no extension at all.
  struct Case {
    std::string name, directory, withExt, ext, withoutExt, trimmed;
  };
  // The last dot decides: "archive.tar.gz" has the extension ".gz" and keeps "archive.tar". Both
  // slashes divide folders, but the directory is given back with "/" at its end, so
  // "dir\sub\file.png" yields "dir\sub/" with its inner backslash kept. ".png" is all extension
  // and leaves an empty name.
  const Case cases[] = {
      {"archive.tar.gz", "", "archive.tar.gz", ".gz", "archive.tar", "archive.tar"},
      {"dir/readme", "dir/", "readme", "", "readme", "dir/readme"},
      {"dir/sub/file.png", "dir/sub/", "file.png", ".png", "file", "dir/sub/file"},
      {"dir\\sub\\file.png", "dir\\sub/", "file.png", ".png", "file", "dir\\sub\\file"},
      // A dot in a folder's name is no extension.
      {"photos.v2/readme", "photos.v2/", "readme", "", "readme", "photos.v2/readme"},
      {".png", "", ".png", ".png", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StreamManager::GetFileDirectory(c.name), c.directory);
    EXPECT_EQ(StreamManager::GetFileNameWithExt(c.name), c.withExt);
    EXPECT_EQ(StreamManager::GetFileExt(c.name).value_or(""), c.ext);
    // value_or above turns a missing extension into "", so this line checks that it is truly
    // missing and not an empty string.
    EXPECT_EQ(StreamManager::GetFileExt(c.name).has_value(), !c.ext.empty());
    EXPECT_EQ(StreamManager::GetFileNameWithoutExt(c.name), c.withoutExt);
    EXPECT_EQ(StreamManager::TrimFileExt(c.name), c.trimmed);
  }
  EXPECT_EQ(StreamManager::ConvertToPlatformSlash("a\\b\\c.png"), "a/b/c.png");
  // The first letter goes into the lowest byte: 'R' is 0x52, 'I' 0x49 and 'F' 0x46, which read
  // from the top byte down give 0x46464952.
  EXPECT_EQ(StreamManager::MakeFourCC('R', 'I', 'F', 'F'), 0x46464952u);
  MemoryStream big;
  big.bytes.assign(2500, 7);
  // The copy takes what lies after the position, 2500 - 100 = 2400 bytes, and starts at 0 itself.
  big.position = 100;
  Stream copy = StreamManager::CopyToMemoryStream(big);
  EXPECT_EQ(copy->length(), 2400u);
  EXPECT_EQ(copy->position, 0u);
  EXPECT_TRUE(StreamManager::IsAbsolutePath("/etc/passwd"));
  // A drive letter counts as absolute on this platform too, so such a path is not mistaken for one
  // below a folder.
  EXPECT_TRUE(StreamManager::IsAbsolutePath("C:\\x"));
  EXPECT_FALSE(StreamManager::IsAbsolutePath("a/b"));
}

// [SECTION] DesktopPicturesTest

// The desktop plug-in: the Pictures folder through the in-app picker, and the camera.
class DesktopPicturesTest : public test::AppTest {
 protected:
  // The base class comes first, since the home folder is used here. The pictures are written and
  // the variable set before the scene is loaded and any picker can look for the folder.
  void SetUp() override {
    test::AppTest::SetUp();
    StreamManager::ResetForTests();
    std::string why;
    ASSERT_TRUE(testmedia::WriteTestMedia(h.home() + "/media", why)) << why;
    setenv("XDG_PICTURES_DIR", (h.home() + "/media/Pictures").c_str(), 1);
    h.Load("PellumMediaPicker");
    h.Frames(2);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the variable would otherwise point later
    // tests at this one's folder.
    unsetenv("XDG_PICTURES_DIR");
    StreamManager::ResetForTests();
    test::AppTest::TearDown();
  }
  // Asks for a picture and answers the picker as a touch on a row would.
  std::pair<Stream, bool> Pick(const std::function<void()>& answer, int maxW = 1024, int maxH = 768) {
    // Starts as no stream with a true flag, a pair that neither a good pick nor a cancelled one
    // should give.
    std::pair<Stream, bool> got{nullptr, true};
    bool came = false;
    // The callback writes to locals of this function, so its answer has to arrive before Pick
    // returns; the check of came at the end covers that.
    StreamManager::LoadImageDialog(FolderLocations::Pictures, maxW, maxH, {".png", ".jpg", ".jpeg"},
                                   [&](Stream s, bool ok) {
                                     got = {s, ok};
                                     came = true;
                                   });
    h.Frames(2);
    EXPECT_FALSE(came) << "the answer waits for the pick";
    if (sg::MusicPickerList* open = sg::OpenPicker()) open->Close();  // as a touch on a row closes it
    // Closing the list does not answer the request. The given function does, by reporting a picked
    // path or a cancel, and the frames after it let the answer through.
    answer();
    h.Frames(2);
    EXPECT_TRUE(came);
    return got;
  }
  std::string pictures() const { return h.home() + "/media/Pictures/"; }
};

// Gives 0 x 0 for a missing stream or one that cannot be decoded, so a failed pick shows as a
// wrong size. The decoded surface is the caller's to free, and SDL_FreeSurface accepts null.
std::pair<int, int> SizeOf(const Stream& s) {
  SDL_Surface* p = s ? eng::DecodePicture(s->bytes) : nullptr;
  std::pair<int, int> size = p ? std::pair{p->w, p->h} : std::pair{0, 0};
  SDL_FreeSurface(p);
  return size;
}

TEST_F(DesktopPicturesTest, ThePickerListsThePicturesAndAnswersWithTheirBytesFittedOrNothingOnCancel) {
  auto* list = [&]() -> sg::MusicPickerList* {
    StreamManager::LoadImageDialog(FolderLocations::Pictures, 1024, 768, {".png"}, [](Stream, bool) {});
    h.Frames(1);
    eng::GameObject* o = h.Find("PicturePicker");
    return o ? o->GetComponent<sg::MusicPickerList>() : nullptr;
  }();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (const auto& r : list->rows()) rows.push_back(r.text);
  // Cancel comes first, then the names sorted without regard to case: by bytes, "broken.png" would
  // stand last. It is listed although it cannot be decoded, which comes out when it is picked.
  EXPECT_EQ(rows, (std::vector<std::string>{"Cancel", "Beach.jpg", "broken.png", "Sunflower.png", "Wide.png"}));
  list->Close();
  // This first request is still open. Without an answer the family would stay busy, and the picks
  // below would wait behind it.
  sg::Tolvane::StreamNative::CancelledImage();
  h.Frames(2);

  auto [sun, sunOk] = Pick([&] { StreamNative::PickedImage(pictures() + "Sunflower.png"); });
  EXPECT_TRUE(sunOk);
  ASSERT_TRUE(sun);
  EXPECT_EQ(SizeOf(sun), (std::pair{320, 240}));
  // At 320 x 240 the picture is already within the limits, so the file's own bytes must come back,
  // not a new encoding of them.
  EXPECT_EQ(std::string(sun->bytes.begin(), sun->bytes.end()), ReadText(pictures() + "Sunflower.png")) << "as it is";
  auto [wide, wideOk] = Pick([&] { StreamNative::PickedImage(pictures() + "Wide.png"); });
  EXPECT_TRUE(wideOk);
  // The picture is twice as wide as high: its width meets the limit of 1024 first and the height
  // follows to 512, well under 768.
  EXPECT_EQ(SizeOf(wide), (std::pair{1024, 512})) << "fitted within 1024 x 768";
  // A height limit of 0 means no limit, so the width alone decides: 320 wide gives 240 high.
  auto [beach, beachOk] = Pick([&] { StreamNative::PickedImage(pictures() + "Beach.jpg"); }, 320, 0);
  EXPECT_TRUE(beachOk);
  EXPECT_EQ(SizeOf(beach), (std::pair{320, 240}));
  auto [broken, brokenOk] = Pick([&] { StreamNative::PickedImage(pictures() + "broken.png"); });
  EXPECT_FALSE(brokenOk);
  EXPECT_FALSE(broken);
  EXPECT_TRUE(h.LoggedContaining("error: LoadImage: " + pictures() + "broken.png"));
  auto [none, noneOk] = Pick([&] { StreamNative::CancelledImage(); });
  EXPECT_FALSE(noneOk);
  EXPECT_FALSE(none);
}

TEST_F(DesktopPicturesTest, WithoutACameraTheCameraAnswersNothingAndSaysSo) {
  // With a camera attached, the request would not end in the answer checked here.
  if (!eng::Media::Cameras().empty()) GTEST_SKIP() << "this machine has a camera";
  bool came = false, ok = true;
  Stream got = std::make_shared<MemoryStream>();
  StreamManager::LoadCameraPicker(CameraQuality::Med, 1024, 768, [&](Stream s, bool k) {
    came = true;
    ok = k;
    got = s;
  });
  // Even an answer that is known at once waits for the next frame, so callers need not expect
  // their callback inside the call.
  EXPECT_FALSE(came);
  h.Frames(1);
  EXPECT_TRUE(came);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(got);
  EXPECT_TRUE(h.Logged("error: LoadCameraPicker: no camera found"));
  // The failure must free the family, as loads and picks would otherwise wait for good.
  EXPECT_FALSE(StreamManager::loadingStream());
}

}  // namespace
