// Packing a folder into a ZIP and unpacking it: entry names below the packed folder, the
// skipped ".ini" and ".." entries, passwords, and the archive checked by the system's
// unzip where there is one.
#include "library/ZipUtil.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using sg::FolderZipper::ZipUtil;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> EntryNames(const std::string& zip) {
  std::vector<std::string> out;
  unzFile u = unzOpen64(zip.c_str());
  if (!u) return out;
  for (int r = unzGoToFirstFile(u); r == UNZ_OK; r = unzGoToNextFile(u)) {
    char name[512] = {};
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(u, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    out.emplace_back(name);
  }
  unzClose(u);
  return out;
}

// Every file below `dir`, as relative paths.
std::set<std::string> FilesBelow(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

// An archive with the entry names given as they are, however hostile.
void WriteRawZip(const std::string& zip, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile z = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, text] : entries) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 3, 0), ZIP_OK);
    zipWriteInFileInZip(z, text.data(), static_cast<unsigned>(text.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
}

bool HaveUnzip() { return std::system("command -v unzip >/dev/null 2>&1") == 0; }

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = h.home();
    folder = root + "/Photos";
    Write(folder + "/a.txt", "top");
    Write(folder + "/setup.ini", "[x]");
    Write(folder + "/sub/b.txt", "in sub");
    Write(folder + "/other/b.txt", "in other");
    Write(folder + "/other/deep/c.txt", "deep");
  }
  test::Harness h{false};
  std::string root, folder;
};

TEST_F(ZipTest, APackedFolderKeepsPathsBelowItSoSameNamedFilesDoNotCollide) {
  const std::string zip = root + "/photos.zip";
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "", folder));
  const std::vector<std::string> expected = {"a.txt", "setup.ini", "other/b.txt", "other/deep/c.txt", "sub/b.txt"};
  EXPECT_EQ(EntryNames(zip), expected);
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "", folder + "/")) << "a folder name ending in its separator";
  EXPECT_EQ(EntryNames(zip), expected);

  ASSERT_TRUE(ZipUtil::UnZipFiles(zip, root + "/out", "", true));
  EXPECT_EQ(FilesBelow(root + "/out"), (std::set<std::string>{"a.txt", "other/b.txt", "other/deep/c.txt", "sub/b.txt"}))
      << "setup.ini is skipped";
  EXPECT_EQ(Read(root + "/out/sub/b.txt"), "in sub");
  EXPECT_EQ(Read(root + "/out/other/b.txt"), "in other");
  EXPECT_FALSE(fs::exists(zip)) << "deleted, as asked";

  if (!HaveUnzip()) GTEST_SKIP() << "no unzip on this machine";
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "", folder));
  const std::string check = root + "/unzip";
  ASSERT_EQ(std::system(("unzip -q -o '" + zip + "' -d '" + check + "'").c_str()), 0);
  EXPECT_EQ(FilesBelow(check), FilesBelow(folder));
  EXPECT_EQ(Read(check + "/other/deep/c.txt"), "deep");
}

TEST_F(ZipTest, APasswordRoundTripsAndAWrongOneLeavesNothingAndKeepsTheArchive) {
  const std::string zip = root + "/locked.zip";
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "s3cret", folder));
  EXPECT_FALSE(ZipUtil::UnZipFiles(zip, root + "/wrong", "guess", true));
  EXPECT_TRUE(FilesBelow(root + "/wrong").empty()) << "no file, no part of one";
  EXPECT_TRUE(fs::exists(zip)) << "an archive that did not come out is kept";
  EXPECT_FALSE(ZipUtil::UnZipFiles(zip, root + "/none", "", false)) << "no password for a locked archive";
  EXPECT_TRUE(FilesBelow(root + "/none").empty());
  ASSERT_TRUE(ZipUtil::UnZipFiles(zip, root + "/right", "s3cret", false));
  EXPECT_EQ(Read(root + "/right/other/b.txt"), "in other");
  EXPECT_EQ(FilesBelow(root + "/right").size(), 4u);

  if (!HaveUnzip()) GTEST_SKIP() << "no unzip on this machine";
  const std::string check = root + "/unzip";
  ASSERT_EQ(std::system(("unzip -q -o -P s3cret '" + zip + "' -d '" + check + "'").c_str()), 0);
  EXPECT_EQ(Read(check + "/sub/b.txt"), "in sub");
  EXPECT_NE(std::system(("unzip -q -o -P wrong '" + zip + "' -d '" + root + "/unzip2' >/dev/null 2>&1").c_str()), 0)
      << "the system's unzip refuses a wrong password";
  if (std::system("command -v zip >/dev/null 2>&1") != 0) return;
  // And what the system's zip locks, this unlocks.
  const std::string theirs = root + "/theirs.zip";
  ASSERT_EQ(std::system(("cd '" + folder + "' && zip -q -r -P s3cret '" + theirs + "' a.txt sub").c_str()), 0);
  ASSERT_TRUE(ZipUtil::UnZipFiles(theirs, root + "/fromzip", "s3cret", false));
  EXPECT_EQ(Read(root + "/fromzip/sub/b.txt"), "in sub");
  EXPECT_FALSE(ZipUtil::UnZipFiles(theirs, root + "/fromzip2", "guess", false));
}

TEST_F(ZipTest, EntriesThatLeadOutsideAreNeverWrittenByAnyUnpacker) {
  const std::string zip = root + "/hostile.zip";
  WriteRawZip(zip, {{"../evil.txt", "x"},
                    {"/abs.txt", "x"},
                    {"sub/../../evil2.txt", "x"},
                    {"..\\evil3.txt", "x"},
                    {"C:\\evil4.txt", "x"},
                    {"docs/readme.txt", "read me"},
                    {"config.ini.bak", "x"},
                    {"folder/", ""}});
  struct Case {
    const char* what;
    std::function<bool(const std::string& out)> unpack;
    std::set<std::string> written;
  };
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(zip, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::vector<Case> cases = {
      {"UnZipFiles", [&](const std::string& out) { return ZipUtil::UnZipFiles(zip, out, "", false); }, {"docs/readme.txt"}},
      {"UnZipFileSimple", [&](const std::string& out) { return ZipUtil::UnZipFileSimple(zip, out + "/", "", false); },
       {"docs/readme.txt"}},
      {"GetViaZipInput", [&](const std::string& out) { return ZipUtil::GetViaZipInput(bytes, out); },
       {"config.ini.bak", "docs/readme.txt"}},
      // Flattened: each entry by its last part, which never leads out.
      {"ExtractZipFile", [&](const std::string& out) { return ZipUtil::ExtractZipFile(zip, "", out); },
       {"abs.txt", "config.ini.bak", "evil.txt", "evil2.txt", "evil3.txt", "evil4.txt", "readme.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path box = root + "/box-" + c.what;
    const std::string out = (box / "out").string();
    fs::create_directories(out);
    EXPECT_TRUE(c.unpack(out));
    EXPECT_EQ(FilesBelow(out), c.written);
    EXPECT_EQ(FilesBelow(box).size(), c.written.size()) << "nothing beside the folder";
    EXPECT_FALSE(fs::exists("/abs.txt"));
  }
  EXPECT_TRUE(h.LoggedContaining("warning: Unzip: skipped ../evil.txt: it leads outside"));
  EXPECT_TRUE(fs::is_directory(root + "/box-GetViaZipInput/out/folder")) << "a folder entry becomes a folder";
  EXPECT_EQ(Read(root + "/box-ExtractZipFile/out/readme.txt"), "read me");
}

TEST_F(ZipTest, WhatIsNotAnArchiveOrAFolderFailsWithALogLine) {
  Write(root + "/fake.zip", "not a zip");
  EXPECT_FALSE(ZipUtil::UnZipFiles(root + "/fake.zip", root + "/out", "", true));
  EXPECT_TRUE(fs::exists(root + "/fake.zip"));
  EXPECT_FALSE(ZipUtil::ExtractZipFile(root + "/none.zip", "", root + "/out"));
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  EXPECT_FALSE(ZipUtil::GetViaZipInput(junk, root + "/out"));
  EXPECT_FALSE(ZipUtil::CreateSample(root + "/x.zip", "", root + "/no-such-folder"));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: " + root + "/fake.zip is not a ZIP archive"));
  EXPECT_TRUE(h.LoggedContaining("error: Zip: there is no folder"));
}

}  // namespace
