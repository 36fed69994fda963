// Files written whole or not at all (pictures, Playlist1.txt, the video thumbnail, the
// recordings): a stop or a failure at every file step leaves the old file or the new
// one, and the side files a stop leaves go at the next start, never a file of this run.
#include "library/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio.h"
#include "engine/platform.h"
#include "library/SavWav.h"
#include "library/device/StreamManager.h"
#include "support/harness.h"
#include "support/kill_points.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] WholeFile

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Others(const fs::path& folder, const std::string& keep) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != keep) out.push_back(e.path().filename().string());
  return out;
}

// One writer over an old file: what a stop and a failure at each step leave.
struct Writer {
  const char* name;
  fs::path file;
  std::string oldBytes;
  std::function<bool()> write;  // true when it says it wrote
  std::function<bool(const std::string&)> isNew;
};

void CheckEveryStep(const Writer& w) {
  SCOPED_TRACE(w.name);
  const auto putOld = [&] {
    fs::remove_all(w.file.parent_path());
    fs::create_directories(w.file.parent_path());
    std::ofstream(w.file, std::ios::binary) << w.oldBytes;
  };
  putOld();
  const std::vector<std::string> steps = test::FileSteps([&] { EXPECT_TRUE(w.write()); });
  ASSERT_GE(steps.size(), 3u);
  ASSERT_TRUE(w.isNew(Bytes(w.file)));
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1) + ": " + steps[k]);
    putOld();
    ASSERT_TRUE(test::StopAtStep(k, [&] { w.write(); }));
    const std::string after = Bytes(w.file);
    const bool isNew = w.isNew(after), isOld = after == w.oldBytes;
    EXPECT_TRUE(isNew || isOld) << "a file cut short";
    // The next start removes what the stop left beside it.
    const int left = sg::RemoveStaleSideFiles(w.file.parent_path().string(), {".part"}, fs::file_time_type::max());
    EXPECT_EQ(Others(w.file.parent_path(), w.file.filename().string()), std::vector<std::string>{});
    std::printf("kill-point %s %zu %-24s on disk: %s, side files removed at the next start: %d\n", w.name, k + 1,
                steps[k].c_str(), isNew ? "new" : "old", left);

    putOld();
    bool said = false;
    test::FailAtStep(k, [&] { said = w.write(); });
    EXPECT_EQ(Bytes(w.file), said ? Bytes(w.file) : w.oldBytes);
    EXPECT_FALSE(said) << "every step here is before the file is in place";
    EXPECT_EQ(Others(w.file.parent_path(), w.file.filename().string()), std::vector<std::string>{})
        << "nothing beside it";
    std::printf("fail-point %s %zu %-24s %s, on disk: old\n", w.name, k + 1, steps[k].c_str(),
                said ? "written" : "not written");
  }
}

// [SECTION] WholeFile

TEST(WholeFile, AStopOrAFailureAtEveryStepLeavesTheOldFileOrTheNew) {
  test::Harness h(false);
  const fs::path folder = fs::path(h.home()) / "w";
  const std::string picture(5000, 'N');
  std::string error;
  CheckEveryStep({"file", folder / "Playlist1.txt", "old lines\n",
                  [&] { return sg::WriteFileWhole((folder / "Playlist1.txt").string(), "new lines\n", error); },
                  [](const std::string& b) { return b == "new lines\n"; }});

  // A recording: the WAV written beside its final name.
  auto clip = eng::AudioClip::Create("take", 4410, 1, 44100);
  clip->SetData(std::vector<float>(4410, 0.25f), 0);
  const fs::path wav = fs::path(h.home()) / "ozrik-media-an/Songs/Take.wav";
  CheckEveryStep({"recording", wav, "old take", [&] { return sg::SavWav::Save(wav.string(), *clip); },
                  [](const std::string& b) { return b.size() == 44 + 2 * 4410; }});

  // A consequence picture through the stream service's back end.
  sg::Tolvane::StreamPluginBase plugin;
  const fs::path png = fs::path(sg::Tolvane::StreamManager::StorageFolder()) / "My+Dog.png";
  CheckEveryStep({"picture", png, "old picture",
                  [&] {
                    bool ok = false;
                    plugin.SaveFile(png.string(), sg::Tolvane::Bytes(picture.begin(), picture.end()),
                                    sg::Tolvane::FolderLocations::Storage, [&](bool s) { ok = s; });
                    return ok;
                  },
                  [&](const std::string& b) { return b == picture; }});
}

TEST(WholeFile, SideFilesGoAtStartButNotThoseOfThisRunNorOtherFiles) {
  test::Harness h(false);
  const fs::path f = fs::path(h.home()) / "side";
  fs::create_directories(f / "sub.part");
  for (const char* name : {"a.wav.part", ".part-x1Y2z3", "keep.wav", "keep.part.wav", "fresh.wav.part"})
    std::ofstream(f / name) << "x";
  fs::create_symlink(f / "keep.wav", f / "link.part");
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"a.wav.part", ".part-x1Y2z3", "keep.wav", "keep.part.wav"})
    fs::last_write_time(f / name, past);
  const auto runStart = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  EXPECT_EQ(sg::RemoveStaleSideFiles(f.string(), {".part"}, runStart), 2);
  EXPECT_FALSE(fs::exists(f / "a.wav.part"));
  EXPECT_FALSE(fs::exists(f / ".part-x1Y2z3"));
  for (const char* kept : {"keep.wav", "keep.part.wav", "fresh.wav.part", "sub.part", "link.part"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(f / kept))) << kept;
}

// A second copy saves no picture and deletes none (both answer false), writes no
// recording, and the first copy's file stays.
TEST(WholeFile, ASecondCopyWritesAndDeletesNoPicture) {
  test::Harness h(false);
  const fs::path png = fs::path(sg::Tolvane::StreamManager::StorageFolder()) / "Brevina.png";
  fs::create_directories(png.parent_path());
  std::ofstream(png) << "first copy's";
  eng::Platform::SetOwnsDataFolderForTests(false);
  sg::Tolvane::StreamPluginBase plugin;
  int answers = 0;
  plugin.SaveFile(png.string(), sg::Tolvane::Bytes{1, 2, 3}, sg::Tolvane::FolderLocations::Storage,
                  [&](bool ok) { answers += !ok; });
  plugin.DeleteFile(png.string(), sg::Tolvane::FolderLocations::Storage, [&](bool ok) { answers += !ok; });
  auto clip = eng::AudioClip::Create("take", 100, 1, 44100);
  const bool recorded = sg::SavWav::Save(h.home() + "/ozrik-media-an/Songs/Take.wav", *clip);
  eng::Platform::SetOwnsDataFolderForTests(true);
  EXPECT_FALSE(recorded);
  EXPECT_FALSE(fs::exists(h.home() + "/ozrik-media-an/Songs"));
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(Bytes(png), "first copy's");
  EXPECT_EQ(Others(png.parent_path(), "Brevina.png"), std::vector<std::string>{});
  EXPECT_TRUE(h.LoggedContaining("SaveFile Error: another copy of the app owns the home folder"));
}

}  // namespace
