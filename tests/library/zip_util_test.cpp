// Packing a folder into a ZIP and unpacking it on every road: archives made by the
// system's `zip -P` (committed under zip_archives/: locked.zip and plain.zip hold a.txt,
// setup.ini, sub/b.txt, docs/readme.txt deflated and photo.bin stored, the first with
// the password "s3cret"; part.zip holds x.part and x), our archives read back by libzip,
// hostile names, bombs, entry dates, a second copy, and a kill or a failure at every
// file step.
#include "library/ZipUtil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "engine/platform.h"
#include "support/harness.h"

// Index:
// [SECTION] Packing
// [SECTION] Unpacking
// [SECTION] A second copy, kills and failures

namespace {

namespace fs = std::filesystem;
using sg::FolderZipper::ZipUtil;

// The path comes from a macro that the build has to define. The tests read from this folder or
// copy out of it, and do their work on the copies.
const std::string kArchives = SG_ZIP_ARCHIVES;
const std::string kReadMe = [] {
  std::string s;
  for (int i = 0; i < 50; ++i) s += "read me\n";
  return s;
}();

// Makes the parent folders first, since an output stream does not create them. An existing file is
// replaced, and the temporary stream closes at the end of its statement, so the text is on file
// when the call returns.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
// A file that cannot be opened reads as an empty string, the same as an empty file. Where absence
// itself matters, the tests ask fs::exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::vector<std::uint8_t> Bytes(const fs::path& p) {
  const std::string s = Read(p);
  return {s.begin(), s.end()};
}

// Every file below `dir`, hidden side files included, as relative paths.
std::set<std::string> FilesBelow(const fs::path& dir) {
  std::set<std::string> out;
  // With an error code the iterator starts at its end for a folder that is not there, so a missing
  // folder gives an empty set instead of an exception. Folders are not listed either; whether an
  // empty one exists has to be asked separately.
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (!e.is_directory()) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

// Gives the names in the order the archive stores them, which the packing tests compare too. An
// archive that will not open gives one made-up name, so it cannot be mistaken for an empty
// archive.
std::vector<std::string> EntryNames(const std::string& path) {
  std::vector<std::string> out;
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return {"(not an archive)"};
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.emplace_back(zip_get_name(z, i, 0));
  // Discarding closes the handle without writing anything back, so looking at an archive cannot
  // change it.
  zip_discard(z);
  return out;
}

// An entry read by libzip itself, or why it would not open.
std::string ReadEntry(const std::string& path, const std::string& name, const char* password) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return "(not an archive)";
  std::string out;
  // A null password is how the tests ask what happens with none given: a locked entry then fails
  // to open with the no-password error, which is kept apart from the wrong-password one below.
  if (zip_file_t* f = zip_fopen_encrypted(z, name.c_str(), 0, password)) {
    char buf[512];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    // A negative count is a read error, such as a checksum that does not match at the end of the
    // data. The bytes gathered so far are dropped, so a caller never takes half an entry for its
    // text.
    if (n < 0) out = "(damaged)";
    zip_fclose(f);
  } else {
    out = zip_error_code_zip(zip_get_error(z)) == ZIP_ER_WRONGPASSWD ? "(wrong password)"
          : zip_error_code_zip(zip_get_error(z)) == ZIP_ER_NOPASSWD  ? "(no password)"
                                                                     : "(cannot open)";
  }
  zip_discard(z);
  return out;
}

// An archive with the entry names given as they are, however hostile.
void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // A fatal assertion needs a function that returns void, so this helper reports its trouble
  // through gtest. It leaves only the helper; the calling test runs on.
  ASSERT_NE(z, nullptr);
  for (const auto& [name, text] : entries) {
    // libzip reads the data only when the archive is closed, after this loop step is over, so each
    // text needs a copy of its own on the heap. The extra byte keeps the request above zero for
    // entries with empty text, such as "folder/", where malloc might otherwise return null.
    void* copy = std::malloc(text.size() + 1);
    std::memcpy(copy, text.data(), text.size());
    // The final 1 passed to zip_source_buffer hands the copy to libzip, which releases it with
    // free; that is why it comes from malloc and is not freed here.
    ASSERT_GE(zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, text.size(), 1), 0), 0) << name;
  }
  // The archive is written to disk at this point, so an error in any source shows up here.
  ASSERT_EQ(zip_close(z), 0);
}

// The central directory's records: where each starts in the archive, and its name.
std::vector<std::pair<std::size_t, std::string>> CentralRecords(const std::vector<std::uint8_t>& zip) {
  // ZIP fields are little-endian: the bytes 0x10 0x27 read as 0x2710, which is 10000. The readers
  // check no bounds, so they need an offset inside a well-formed archive.
  auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(zip[at] | zip[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  // The end record takes at least 22 bytes and may be followed by a comment, so the search starts
  // at the last place it can stand and walks back to its signature. The archive must hold at least
  // 22 bytes, or the unsigned subtraction wraps round.
  std::size_t end = zip.size() - 22;
  while (end > 0 && u32(end) != 0x06054b50) --end;
  std::vector<std::pair<std::size_t, std::string>> out;
  // The end record gives the directory's start at offset 16 and its number of entries at offset
  // 10.
  for (std::size_t at = u32(end + 16), n = 0; n < u16(end + 10); ++n) {
    out.emplace_back(at, std::string(zip.begin() + at + 46, zip.begin() + at + 46 + u16(at + 28)));
    // A record is 46 fixed bytes followed by the name, the extra field and the comment, whose
    // lengths stand at 28, 30 and 32. With the name "x" and neither of the others, the next record
    // starts 47 bytes on.
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
  }
  return out;
}
// Overwrites four bytes in place, lowest first: 1000 is 0x3E8 and goes in as E8 03 00 00. The
// archive keeps its length, so offsets taken from CentralRecords before the change still hold.
void Put32(std::vector<std::uint8_t>& zip, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Side files left below `dir`.
int SideFiles(const fs::path& dir) {
  int n = 0;
  // Searching back from position 0 can match only at the start, so this tests for a prefix of the
  // file's own name: "sub/.zip-ab" counts, "photos.zip" does not. Each match adds 1.
  for (const std::string& f : FilesBelow(dir)) n += fs::path(f).filename().string().rfind(".zip-", 0) == 0;
  return n;
}

// A file of `bytes` zeros that takes no room on disk.
void Sparse(const fs::path& p, std::uintmax_t bytes) {
  fs::create_directories(p.parent_path());
  // resize_file needs a file that exists, so one zero byte creates it; the part added by growing
  // it reads as zeros too.
  std::ofstream(p, std::ios::binary).put('\0');
  fs::resize_file(p, bytes);
}

// gtest builds a new fixture for each test, so each starts with its own harness and the same five
// files under Photos. Two settings live outside the object, the step hook and the ownership flag,
// and have to be put back by hand.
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
    // Taken after the five files are written, so that NewFiles reports only what the test itself
    // adds.
    before = FilesBelow(root);
  }
  // The files below the home that were not there when the test began.
  std::set<std::string> NewFiles() const {
    // Compares names only: a file that was changed or deleted does not show here, so tests that
    // care about contents compare the bytes as well.
    std::set<std::string> out;
    for (const std::string& f : FilesBelow(root))
      if (!before.count(f)) out.insert(f);
    return out;
  }
  void TearDown() override {
    // gtest runs this even when a fatal assertion has left the test body early, so neither a hook
    // nor a second-copy setting can leak into the next test.
    sg::FolderZipper::fileStepHook = nullptr;
    eng::Platform::SetOwnsDataFolderForTests(true);
  }
  // A copy of a committed archive to work on.
  std::string Copy(const std::string& name, const std::string& as = "") {
    const std::string to = root + "/" + (as.empty() ? name : as);
    // Overwriting is allowed because the loops ask for the same copy again, whether the round
    // before deleted it or left it standing.
    fs::copy_file(kArchives + "/" + name, to, fs::copy_options::overwrite_existing);
    return to;
  }
  test::Harness h{false};
  std::string root, folder;
  std::set<std::string> before;
};

// [SECTION] Packing

TEST_F(ZipTest, APackedFolderKeepsPathsBelowItAndUnpacksAsItWas) {
  const std::string zip = root + "/photos.zip";
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "", folder));
  // The expected order is each folder's own files first, by name, then its subfolders: setup.ini
  // comes before other/b.txt although "o" sorts before "s".
  const std::vector<std::string> expected = {"a.txt", "setup.ini", "other/b.txt", "other/deep/c.txt", "sub/b.txt"};
  EXPECT_EQ(EntryNames(zip), expected);
  // a.txt was made by a plain stream and so has the modes the process gives new files; the archive
  // must not come out narrower or wider.
  EXPECT_EQ(fs::status(zip).permissions(), fs::status(folder + "/a.txt").permissions()) << "modes as any new file gets";
  // This packs over the archive made above. The trailing separator must not shift where the stored
  // names begin, or they would lose a letter or gain a slash.
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "", folder + "/")) << "a folder name ending in its separator";
  EXPECT_EQ(EntryNames(zip), expected);
  EXPECT_EQ(ReadEntry(zip, "other/deep/c.txt", nullptr), "deep");

  ASSERT_TRUE(ZipUtil::UnZipFiles(zip, root + "/out", "", true));
  EXPECT_EQ(FilesBelow(root + "/out"), (std::set<std::string>{"a.txt", "other/b.txt", "other/deep/c.txt", "sub/b.txt"}))
      << "setup.ini is skipped";
  EXPECT_EQ(Read(root + "/out/sub/b.txt"), "in sub");
  EXPECT_EQ(Read(root + "/out/other/b.txt"), "in other");
  EXPECT_FALSE(fs::exists(zip)) << "deleted, as asked";
  EXPECT_EQ(SideFiles(root), 0);

  // An empty folder packs into an empty archive, not into no file.
  fs::create_directories(root + "/empty");
  ASSERT_TRUE(ZipUtil::CreateSample(root + "/empty.zip", "", root + "/empty"));
  // EntryNames gives an empty list only when the archive opened, so this also shows that the file
  // exists.
  EXPECT_TRUE(EntryNames(root + "/empty.zip").empty());
  EXPECT_TRUE(ZipUtil::UnZipFiles(root + "/empty.zip", root + "/empty-out", "", false));
}

TEST_F(ZipTest, TheArchiveBeingWrittenIsNeverPackedIntoItself) {
  // The three spellings name one file, so comparing path texts alone would miss the second and
  // third, and the archive would turn up among its own entries.
  for (const std::string& spelling :
       {folder + "/photos.zip", folder + "/./photos.zip", folder + "/sub/../photos.zip"}) {
    SCOPED_TRACE(spelling);
    ASSERT_TRUE(ZipUtil::CreateSample(spelling, "", folder));  // the second time over an archive already there
    EXPECT_EQ(EntryNames(folder + "/photos.zip"),
              (std::vector<std::string>{"a.txt", "setup.ini", "other/b.txt", "other/deep/c.txt", "sub/b.txt"}));
  }
  EXPECT_TRUE(h.LoggedContaining("Zip: left out " + folder + "/photos.zip: it is the archive being written"));
  EXPECT_EQ(FilesBelow(folder).size(), 6u) << "the five files and the archive: no side file";
}

TEST_F(ZipTest, OurPasswordArchivesOpenInLibzipWithThatPasswordOnly) {
  const std::string zip = root + "/locked.zip";
  ASSERT_TRUE(ZipUtil::CreateSample(zip, "s3cret", folder));
  int error = 0;
  zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  // Fatal, because the loop below asks for the entries 0 to 4 by number.
  ASSERT_EQ(zip_get_num_entries(z, 0), 5);
  for (zip_uint64_t i = 0; i < 5; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_TRAD_PKWARE) << st.name;
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
  }
  zip_discard(z);
  EXPECT_EQ(ReadEntry(zip, "other/b.txt", "s3cret"), "in other");
  // The check byte lets one wrong password in 256 through; the checksum stops it then.
  EXPECT_TRUE(ReadEntry(zip, "other/b.txt", "guess") == "(wrong password)" ||
              ReadEntry(zip, "other/b.txt", "guess") == "(damaged)");
  EXPECT_EQ(ReadEntry(zip, "other/b.txt", nullptr), "(no password)");
  ASSERT_TRUE(ZipUtil::UnZipFiles(zip, root + "/right", "s3cret", false));
  EXPECT_EQ(Read(root + "/right/other/deep/c.txt"), "deep");
}

// Each entry's date is the file's last-write time, in the archive's own fields (local
// time, month 1 to 12), read here straight from the central directory.
TEST_F(ZipTest, EntryDatesKeepTheFilesDayMonthAndTime) {
  struct Case {
    const char* file;
    int year, month, day, hour, minute, second;  // month 1..12; seconds even (ZIP keeps two-second steps)
  };
  const Case cases[] = {
      {"new-year-eve.txt", 2023, 12, 31, 23, 59, 58},
      {"new-year.txt", 2024, 1, 1, 0, 0, 0},
      {"summer.txt", 2024, 6, 15, 12, 30, 44},
  };
  const std::string dir = root + "/dated";
  for (const Case& c : cases) {
    Write(dir + "/" + c.file, c.file);
    // tm counts years from 1900 and months from 0, and mktime takes the fields as local time. The
    // -1 in tm_isdst lets it work out whether summer time applies; a fixed 0 could shift
    // summer.txt by an hour.
    std::tm t{};
    t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
    t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second, t.tm_isdst = -1;
    // utimensat takes the access time first and the last-write time second; both are set to the
    // same moment, with no part of a second.
    const timespec times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/" + c.file).c_str(), times, 0), 0);
  }
  for (const char* password : {"", "s3cret"}) {
    SCOPED_TRACE(std::string("password \"") + password + "\"");
    const std::string zip = root + "/dated.zip";
    ASSERT_TRUE(ZipUtil::CreateSample(zip, password, dir));
    const std::vector<std::uint8_t> bytes = Bytes(zip);
    const auto records = CentralRecords(bytes);
    ASSERT_EQ(records.size(), std::size(cases));
    for (const auto& [at, name] : records) {
      const Case& c = *std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return name == k.file; });
      // The record keeps the time at offset 12 and the date at 14, two little-endian bytes each.
      const unsigned time = bytes[at + 12] | bytes[at + 13] << 8, date = bytes[at + 14] | bytes[at + 15] << 8;
      // The date packs years since 1980, month and day into 7, 4 and 5 bits. 2023-12-31 is 43 *
      // 512 + 12 * 32 + 31 = 22431; shifting right by 9 gives back 43, and 43 + 1980 is 2023.
      EXPECT_EQ((date >> 9) + 1980, static_cast<unsigned>(c.year)) << name;
      EXPECT_EQ((date >> 5) & 15, static_cast<unsigned>(c.month)) << name;
      EXPECT_EQ(date & 31, static_cast<unsigned>(c.day)) << name;
      // The time packs hour, minute and half the seconds into 5, 6 and 5 bits. 23:59:58 is 23 *
      // 2048 + 59 * 32 + 29 = 49021, and the low five bits, 29, doubled give 58.
      EXPECT_EQ(time >> 11, static_cast<unsigned>(c.hour)) << name;
      EXPECT_EQ((time >> 5) & 63, static_cast<unsigned>(c.minute)) << name;
      EXPECT_EQ((time & 31) * 2, static_cast<unsigned>(c.second)) << name;
    }
    // ZIP's traditional encryption may check a password against the entry's time field. A time
    // that differs from the one used when locking could then turn the right password away, so the
    // entry is read back through libzip.
    if (*password) {
      EXPECT_EQ(ReadEntry(zip, "new-year-eve.txt", password), "new-year-eve.txt") << "the date and the lock agree";
    }
  }
}

// [SECTION] Unpacking

TEST_F(ZipTest, ArchivesOfTheSystemsZipComeOutOnEveryRoad) {
  const std::set<std::string> kept = {"a.txt", "sub/b.txt", "docs/readme.txt", "photo.bin"};
  struct Case {
    const char* road;
    std::function<bool(const std::string& zip, const std::string& out)> unpack;
    std::set<std::string> written;  // below the box
    bool archiveDeleted;
  };
  // The roads differ in where entries land. UnZipFiles and UnZipFileSimple keep the folders and
  // skip setup.ini; ExtractZipFile writes setup.ini and drops the folders, so sub/b.txt becomes
  // out/b.txt. UnZipFileSimple puts the target straight before the name, so without a separator
  // "out" and "a.txt" make "outa.txt".
  const std::vector<Case> cases = {
      {"UnZipFiles",
       [](auto& zip, auto& out) { return ZipUtil::UnZipFiles(zip, out, "s3cret", true); },
       {"out/a.txt", "out/sub/b.txt", "out/docs/readme.txt", "out/photo.bin"},
       true},
      {"UnZipFileSimple",
       [](auto& zip, auto& out) { return ZipUtil::UnZipFileSimple(zip, out + "/", "s3cret", true); },
       {"out/a.txt", "out/sub/b.txt", "out/docs/readme.txt", "out/photo.bin"},
       true},
      {"UnZipFileSimple, no separator",
       [](auto& zip, auto& out) { return ZipUtil::UnZipFileSimple(zip, out, "s3cret", false); },
       {"outa.txt", "outsub/b.txt", "outdocs/readme.txt", "outphoto.bin"},
       false},
      {"ExtractZipFile",
       [](auto& zip, auto& out) { return ZipUtil::ExtractZipFile(zip, "s3cret", out); },
       {"out/a.txt", "out/setup.ini", "out/b.txt", "out/readme.txt", "out/photo.bin"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    // The road's number comes from its address in the vector, so the loop variable has to stay a
    // reference. Each road gets a box of its own, where a stray file can be laid to its charge.
    const std::string box = root + "/box-" + std::to_string(&c - cases.data());
    fs::create_directories(box);
    // Copied anew each time, because the roads that delete the archive take it away from the next
    // one.
    const std::string zip = Copy("locked.zip");
    ASSERT_TRUE(c.unpack(zip, box + "/out"));
    EXPECT_EQ(FilesBelow(box), c.written);
    EXPECT_EQ(fs::exists(zip), !c.archiveDeleted);
    // The roads write the readme to different paths, so it is looked up by a part of its name in
    // the road's own list.
    const std::string readme = *std::find_if(c.written.begin(), c.written.end(),
                                             [](auto& f) { return f.find("readme") != std::string::npos; });
    const std::string photo =
        *std::find_if(c.written.begin(), c.written.end(), [](auto& f) { return f.find("photo") != std::string::npos; });
    EXPECT_EQ(Read(box + "/" + readme), kReadMe) << "deflated";
    EXPECT_EQ(Read(box + "/" + photo), "stored as it is\n") << "stored";
    // Made only after the box's files were compared, since it would be listed there too. It shows
    // which modes a new file gets under the present umask.
    Write(box + "/fresh", "");
    EXPECT_EQ(fs::status(box + "/" + photo).permissions(), fs::status(box + "/fresh").permissions())
        << "modes as any new file gets";
  }
  // From memory: no password there, so the plain twin; folder entries become folders.
  const std::vector<std::uint8_t> bytes = Bytes(kArchives + "/plain.zip");
  ASSERT_TRUE(ZipUtil::GetViaZipInput(bytes, root + "/memory"));
  EXPECT_EQ(FilesBelow(root + "/memory"),
            (std::set<std::string>{"a.txt", "setup.ini", "sub/b.txt", "docs/readme.txt", "photo.bin"}));
  EXPECT_EQ(Read(root + "/memory/docs/readme.txt"), kReadMe);
  EXPECT_EQ(Read(root + "/memory/sub/b.txt"), "in sub\n");
  // This road takes no password, so it has to refuse the locked archive as a whole, its first
  // entry included.
  EXPECT_FALSE(ZipUtil::GetViaZipInput(Bytes(kArchives + "/locked.zip"), root + "/memory-locked"));
  EXPECT_FALSE(fs::exists(root + "/memory-locked")) << "a locked archive without a password writes nothing";
}

TEST_F(ZipTest, AWrongOrMissingPasswordWritesNothingAndKeepsTheArchive) {
  using Unpack = std::function<bool(const std::string&, const std::string&, const std::string&)>;
  // Where a road can delete the archive it is asked to, so finding the archive afterwards shows
  // that the failure kept it.
  const std::pair<const char*, Unpack> roads[] = {
      {"UnZipFiles", [](auto& zip, auto& out, auto& pw) { return ZipUtil::UnZipFiles(zip, out, pw, true); }},
      {"UnZipFileSimple",
       [](auto& zip, auto& out, auto& pw) { return ZipUtil::UnZipFileSimple(zip, out + "/", pw, true); }},
      {"ExtractZipFile", [](auto& zip, auto& out, auto& pw) { return ZipUtil::ExtractZipFile(zip, pw, out); }},
  };
  // One copy serves all nine attempts, three roads with three passwords, so each must leave it
  // whole for the next. Its bytes are fixed, so whether a wrong password gets past the check byte
  // does not change from run to run.
  const std::string zip = Copy("locked.zip");
  for (const auto& [road, unpack] : roads) {
    for (const std::string password : {"guess", "S3CRET", ""}) {
      SCOPED_TRACE(std::string(road) + " with \"" + password + "\"");
      const std::string out = root + "/out-" + road + password;
      EXPECT_FALSE(unpack(zip, out, password));
      EXPECT_FALSE(fs::exists(out)) << "not even the folder";
      EXPECT_EQ(Bytes(zip), Bytes(kArchives + "/locked.zip"));
    }
  }
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: a wrong password for the entry docs/readme.txt"));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: the entry a.txt is locked with a password"));
  EXPECT_TRUE(h.LoggedContaining("warning: Unzip: " + zip + " is kept, since not every entry came out"));
  // Only the copied archive is new below the home: no entry, no folder contents and no side file
  // from any of the attempts.
  EXPECT_EQ(NewFiles(), std::set<std::string>{"locked.zip"});
}

// Side files must not be named after the entry: "x" must not land on "x.part".
TEST_F(ZipTest, AnArchiveHoldingXPartAndXKeepsBoth) {
  const std::function<bool(const std::string&, const std::string&)> roads[] = {
      [](auto& zip, auto& out) { return ZipUtil::UnZipFiles(zip, out, "", true); },
      [](auto& zip, auto& out) { return ZipUtil::UnZipFileSimple(zip, out + "/", "", true); },
      [](auto& zip, auto& out) { return ZipUtil::ExtractZipFile(zip, "", out); },
      [](auto& zip, auto& out) { return ZipUtil::GetViaZipInput(Bytes(zip), out); },
  };
  for (const auto& unpack : roads) {
    const std::string out = root + "/out" + std::to_string(&unpack - roads);
    SCOPED_TRACE(out);
    ASSERT_TRUE(unpack(Copy("part.zip"), out));
    // With a side file named x.part, writing x would replace the first entry and the rename to x
    // would then take its name away, leaving one file where two belong.
    EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"x", "x.part"}));
    EXPECT_EQ(Read(out + "/x.part"), "the part file\n");
    EXPECT_EQ(Read(out + "/x"), "the whole file\n");
  }
}

TEST_F(ZipTest, EntriesThatLeadOutsideAreRefusedOnEveryRoadAndTheArchiveIsKept) {
  const std::string zip = root + "/hostile.zip";
  // Each name tries another way out. "sub/../../evil2.txt" goes one folder down and two up, so it
  // ends above the target, and "a\..\..\evil5.txt" does the same once backslashes count as
  // separators, as the expected "C:/evil4.txt" shows they do.
  MakeZip(zip, {{"../evil.txt", "x"},
                {"/abs.txt", "x"},
                {"sub/../../evil2.txt", "x"},
                {"..\\evil3.txt", "x"},
                {"C:\\evil4.txt", "x"},
                {"a\\..\\..\\evil5.txt", "x"},
                {"../", ""},
                {"docs/readme.txt", "read me"},
                {"config.ini.bak", "x"},
                {"folder/", ""}});
  struct Case {
    const char* road;
    std::function<bool(const std::string& out)> unpack;
    std::set<std::string> written;  // below the box
  };
  const std::vector<std::uint8_t> bytes = Bytes(zip);
  // "C:" is an ordinary folder name here: that entry stays inside.
  const std::vector<Case> cases = {
      {"UnZipFiles",
       [&](auto& out) { return ZipUtil::UnZipFiles(zip, out, "", true); },
       {"out/C:/evil4.txt", "out/docs/readme.txt"}},
      {"UnZipFileSimple",
       [&](auto& out) { return ZipUtil::UnZipFileSimple(zip, out + "/", "", true); },
       {"out/C:/evil4.txt", "out/docs/readme.txt"}},
      {"UnZipFileSimple, no separator",
       [&](auto& out) { return ZipUtil::UnZipFileSimple(zip, out, "", true); },
       {"outC:/evil4.txt", "outdocs/readme.txt"}},
      {"GetViaZipInput",
       [&](auto& out) { return ZipUtil::GetViaZipInput(bytes, out); },
       {"out/C:/evil4.txt", "out/config.ini.bak", "out/docs/readme.txt"}},
      {"ExtractZipFile",
       [&](auto& out) { return ZipUtil::ExtractZipFile(zip, "", out); },
       {"out/config.ini.bak", "out/evil4.txt", "out/readme.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    // The target lies two levels below its box, so an entry that climbs out of "out" lands in "in"
    // or beside it, where the listing from the parent finds it.
    const fs::path box = root + "/box" + std::to_string(&c - cases.data()) + "/in";
    fs::create_directories(box);
    // False although some entries were written: the answer is true only for a complete unpack, and
    // the archive stays because of it.
    EXPECT_FALSE(c.unpack((box / "out").string())) << "not every entry came out";
    std::set<std::string> expected;
    for (const std::string& f : c.written) expected.insert("in/" + f);
    EXPECT_EQ(FilesBelow(box.parent_path()), expected) << "nothing beside the folder or above it";
    // Joining a folder with an absolute path can give the absolute path alone, so the root itself
    // is checked as well.
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_FALSE(fs::exists("/evil4.txt"));
    EXPECT_TRUE(fs::exists(zip));
  }
  EXPECT_TRUE(h.LoggedContaining("warning: Unzip: skipped ../evil.txt: it leads outside"));
  EXPECT_TRUE(h.LoggedContaining("warning: Unzip: skipped the folder entry ../: it leads outside"));
  // box3 belongs to GetViaZipInput, the fourth case counted from 0; reordering the cases changes
  // which road this looks at.
  EXPECT_TRUE(fs::is_directory(root + "/box3/in/out/folder")) << "a folder entry becomes a folder";
}

// Sizes and ratios are judged on what the archive says before any byte is inflated; an
// entry that inflates past what its header says is cut off there.
TEST_F(ZipTest, BombsAreRefusedWithALineAndLeaveNothingBehind) {
  // A gigabyte of zeros, locked (unlocked, it is refused the same way: on its sizes).
  Sparse(root + "/gigabyte/zeros.bin", 1'000'000'000);
  // 64 << 20 is 67108864, the size quoted in the log line expected for ratio.zip.
  Sparse(root + "/ratio/zeros.bin", 64 << 20);
  ASSERT_TRUE(ZipUtil::CreateSample(root + "/gigabyte.zip", "s3cret", root + "/gigabyte"));
  ASSERT_TRUE(ZipUtil::CreateSample(root + "/ratio.zip", "", root + "/ratio"));
  EXPECT_LT(fs::file_size(root + "/gigabyte.zip"), 5'000'000u) << "a real bomb: small on disk";

  // Many honest entries, each small, that add up past any sensible total: the sizes in
  // the central directory say 400 MB from 8 MB each.
  MakeZip(
      root + "/total.zip",
      {{"1.bin", "x"}, {"2.bin", "x"}, {"3.bin", "x"}, {"4.bin", "x"}, {"5.bin", "x"}, {"6.bin", "x"}, {"7.bin", "x"}});
  std::vector<std::uint8_t> total = Bytes(root + "/total.zip");
  for (const auto& record : CentralRecords(total)) {
    // Offset 20 holds the compressed size and 24 the full one. Each entry then claims 50 to 1 and
    // stays below the size that gets gigabyte.zip refused, while the seven together claim
    // 2,800,000,000 bytes. So only the check on the sum can refuse this archive.
    Put32(total, record.first + 20, 8'000'000);
    Put32(total, record.first + 24, 400'000'000);
  }
  std::ofstream(root + "/total.zip", std::ios::binary).write(reinterpret_cast<const char*>(total.data()), total.size());

  struct Case {
    const char* zip;
    const char* password;
    const char* line;
  };
  // The expected lines stop before the limits themselves, so a limit can be adjusted without
  // touching the test as long as these archives stay beyond it.
  const Case cases[] = {
      {"gigabyte.zip", "s3cret", "the entry zeros.bin would come out at 1000000000 bytes, more than"},
      {"ratio.zip", "", "the entry zeros.bin would come out at 67108864 bytes from "},
      {"total.zip", "", "its entries would come out at more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    const std::string zip = root + "/" + c.zip;
    const std::string box = root + "/box-" + c.zip;
    // Cleared for each case, so the line looked for below comes from this archive's own attempts.
    h.ClearLog();
    EXPECT_FALSE(ZipUtil::UnZipFiles(zip, box + "/a", c.password, true));
    EXPECT_FALSE(ZipUtil::UnZipFileSimple(zip, box + "/b/", c.password, true));
    EXPECT_FALSE(ZipUtil::ExtractZipFile(zip, c.password, box + "/c"));
    EXPECT_FALSE(ZipUtil::GetViaZipInput(Bytes(zip), box + "/d"));
    // The four targets all lie under one box that is never made here, so any folder or file
    // created too early shows up at once.
    EXPECT_FALSE(fs::exists(box)) << "nothing written, no folder made";
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_TRUE(h.LoggedContaining("error: Unzip: " + zip + " is refused and nothing is written: " + c.line));
  }

  // A header that says less than the entry holds: the read stops there.
  std::vector<std::uint8_t> liar = Bytes(root + "/ratio.zip");
  const std::size_t record = CentralRecords(liar).at(0).first;
  Put32(liar, record + 24, 1000);
  // ratio.zip has a single entry, so its local header starts at byte 0 and keeps the full size at
  // offset 22. Both copies have to agree; otherwise the archive could be turned down for the
  // mismatch, before the read this test is about.
  Put32(liar, 18 + 4, 1000);  // the local header's copy
  const std::string zip = root + "/liar.zip";
  std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(liar.data()), liar.size());
  h.ClearLog();
  EXPECT_FALSE(ZipUtil::UnZipFiles(zip, root + "/liar", "", true));
  EXPECT_TRUE(
      h.LoggedContaining("error: Unzip: the entry zeros.bin did not come out: it holds more than its header says"));
  // An empty set also comes back when the folder was never made, so this speaks for files only.
  EXPECT_TRUE(FilesBelow(root + "/liar").empty()) << "no side file left";
  EXPECT_TRUE(fs::exists(zip));

  // And one that says more: "x" holds 15 bytes, its checksum right, its header says 20.
  std::vector<std::uint8_t> shortOne = Bytes(kArchives + "/part.zip");
  for (const auto& [at, name] : CentralRecords(shortOne)) {
    if (name != "x") continue;
    Put32(shortOne, at + 24, 20);
    // The record keeps the local header's place at offset 42. Two of its four bytes are enough
    // here because the archive is far smaller than 65536 bytes.
    const std::size_t local = shortOne[at + 42] | shortOne[at + 43] << 8;
    Put32(shortOne, local + 22, 20);
  }
  const std::string shortZip = root + "/short.zip";
  std::ofstream(shortZip, std::ios::binary).write(reinterpret_cast<const char*>(shortOne.data()), shortOne.size());
  EXPECT_FALSE(ZipUtil::UnZipFiles(shortZip, root + "/short", "", true));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: the entry x did not come out: it is damaged"));
  // Entries stand on their own: x.part came out whole and stays, although the call as a whole
  // answers false.
  EXPECT_EQ(FilesBelow(root + "/short"), std::set<std::string>{"x.part"});
  EXPECT_TRUE(fs::exists(shortZip));
}

TEST_F(ZipTest, WhatIsNotAnArchiveOrAFolderFailsWithALogLine) {
  Write(root + "/fake.zip", "not a zip");
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here, so the unpacker has to turn it away without a blocking open.
  ASSERT_EQ(mkfifo((root + "/fifo.zip").c_str(), 0600), 0);
  EXPECT_FALSE(ZipUtil::UnZipFiles(root + "/fake.zip", root + "/out", "", true));
  EXPECT_TRUE(fs::exists(root + "/fake.zip"));
  EXPECT_FALSE(ZipUtil::UnZipFiles(root + "/fifo.zip", root + "/out", "", true)) << "and it does not hang";
  EXPECT_FALSE(ZipUtil::ExtractZipFile(root + "/none.zip", "", root + "/out"));
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  EXPECT_FALSE(ZipUtil::GetViaZipInput(junk, root + "/out"));
  EXPECT_FALSE(ZipUtil::CreateSample(root + "/x.zip", "", root + "/no-such-folder"));
  // The folder to pack exists this time, but the one meant to hold the archive does not; packing
  // must fail and not create it.
  EXPECT_FALSE(ZipUtil::CreateSample(root + "/no-such-folder/x.zip", "", folder));
  EXPECT_FALSE(fs::exists(root + "/out"));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: " + root + "/fake.zip is not a ZIP archive"));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: " + root + "/fifo.zip is not a ZIP archive"));
  EXPECT_TRUE(h.LoggedContaining("error: Zip: there is no folder"));
  EXPECT_TRUE(h.LoggedContaining("error: Zip: cannot create " + root + "/no-such-folder/x.zip"));
}

// [SECTION] A second copy, kills and failures

TEST_F(ZipTest, ASecondCopyOfTheProgramWritesNoArchiveAndUnpacksNothing) {
  // Named photos.zip so that packing has an existing archive to overwrite; its bytes are compared
  // with the committed file afterwards.
  const std::string zip = Copy("plain.zip", "photos.zip");
  eng::Platform::SetOwnsDataFolderForTests(false);
  EXPECT_FALSE(ZipUtil::CreateSample(zip, "", folder));
  EXPECT_FALSE(ZipUtil::UnZipFiles(zip, root + "/a", "", true));
  EXPECT_FALSE(ZipUtil::UnZipFileSimple(zip, root + "/b/", "", true));
  EXPECT_FALSE(ZipUtil::ExtractZipFile(zip, "", root + "/c"));
  EXPECT_FALSE(ZipUtil::GetViaZipInput(Bytes(zip), root + "/d"));
  EXPECT_EQ(Bytes(zip), Bytes(kArchives + "/plain.zip"));
  EXPECT_EQ(NewFiles(), std::set<std::string>{"photos.zip"});
  EXPECT_TRUE(h.LoggedContaining("error: Zip: " + zip + " is not packed: another copy of the program is running"));
  EXPECT_TRUE(h.LoggedContaining("error: Unzip: " + zip + " is not unpacked: another copy of the program is running"));
  eng::Platform::SetOwnsDataFolderForTests(true);
  // The same call as the first refusal now succeeds, so the ownership flag alone made the
  // difference and the archive was sound all along.
  EXPECT_TRUE(ZipUtil::UnZipFiles(zip, root + "/a", "", true));
}

// Each step that changes the disk (a side file's write, its fsync, the rename, the
// folder's fsync, the archive's removal), killed after it or failed: what is on disk is
// the old file or the whole new one, never a part of one.
class ZipSteps : public ZipTest {
 protected:
  // Static because the hook is a plain function with no fixture to reach. `step` counts the calls
  // so far and `at` is the one to stop at.
  static inline int step = 0, at = 0;
  static inline bool kill = false;
  static bool Hook(const char*, const std::string&) {
    // The count is raised before it is compared, so steps run from 1 and an `at` of 0 never
    // matches; Steps uses that to count without stopping.
    if (++step != at) return true;
    // SIGKILL cannot be caught, so no destructor or cleanup code runs and the disk stays as it was
    // at that moment. Returning false instead reports the step as failed and lets the code clean
    // up after itself.
    if (kill) raise(SIGKILL);
    return false;
  }
  // How many steps the work takes when nothing stops it.
  int Steps(const std::function<bool()>& work) {
    step = 0, at = 0;
    sg::FolderZipper::fileStepHook = Hook;
    // The work is really done here, with all its changes on disk, so the callers have to lay out
    // their files again before the first stopped round.
    EXPECT_TRUE(work());
    sg::FolderZipper::fileStepHook = nullptr;
    return step;
  }
  // The work stopped after step `n`; true when it was killed there.
  bool StopAt(int n, bool byKill, const std::function<bool()>& work) {
    step = 0, at = n, kill = byKill;
    if (!byKill) {
      sg::FolderZipper::fileStepHook = Hook;
      const bool ok = work();
      sg::FolderZipper::fileStepHook = nullptr;
      // A failed step has to reach the caller as false; work that answered true in spite of it
      // makes this false and ends the test.
      return !ok;
    }
    // The kill has to hit a child, or it would end the test program. The child's counters are its
    // own copies and do not come back; what it did to the disk does.
    const pid_t pid = fork();
    if (pid == 0) {
      sg::FolderZipper::fileStepHook = Hook;
      // _exit leaves without running exit handlers or flushing copied output buffers, and it keeps
      // the child from returning into the rest of the test.
      _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that ran to its end was never stopped and gives false, so a step number beyond the
    // real count is noticed.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
};

TEST_F(ZipSteps, AnUnpackKilledOrFailedAtAnyStepLeavesWholeFilesOrNone) {
  // What UnZipFiles should write from locked.zip, with setup.ini left out because that road skips
  // it.
  const std::map<std::string, std::string> whole = {
      {"a.txt", "top\n"}, {"sub/b.txt", "in sub\n"}, {"docs/readme.txt", kReadMe}, {"photo.bin", "stored as it is\n"}};
  const std::string out = root + "/out";
  auto work = [&] { return ZipUtil::UnZipFiles(root + "/locked.zip", out, "s3cret", true); };
  Copy("locked.zip");
  Write(out + "/a.txt", "the old a.txt");
  const int steps = Steps(work);
  // Four entries with four steps each and one removal make 17. It is a lower bound, so added steps
  // are tried too, since the loops run to the counted number.
  EXPECT_GE(steps, 4 * 4 + 1) << "each entry's write, fsync, rename and folder fsync, and the removal";
  for (bool byKill : {true, false}) {
    for (int n = 1; n <= steps; ++n) {
      SCOPED_TRACE((byKill ? "killed after step " : "failed at step ") + std::to_string(n));
      // The round before may have left entries, a side file or no archive at all, so the starting
      // point is rebuilt in full, including the old a.txt that the unpack has to replace.
      fs::remove_all(out);
      Copy("locked.zip");
      Write(out + "/a.txt", "the old a.txt");
      ASSERT_TRUE(StopAt(n, byKill, work));
      std::size_t cameOut = 0;
      for (const std::string& f : FilesBelow(out)) {
        // The old a.txt is a proper outcome when the stop came before its rename. It is passed
        // over and not counted, so cameOut holds new files only.
        if (f == "a.txt" && Read(out + "/a.txt") == "the old a.txt") continue;
        // A whole file adds 1. Anything else under that name records a failure and adds 0, the
        // comma operator supplying the number after the message.
        if (whole.count(f)) cameOut += Read(out + "/" + f) == whole.at(f) ? 1 : (ADD_FAILURE() << "a part of " << f, 0);
        else if (fs::path(f).filename().string().rfind(".zip-", 0) != 0) ADD_FAILURE() << "unexpected " << f;
      }
      EXPECT_LE(SideFiles(out), byKill ? 1 : 0) << "a kill may leave its one side file; a failure cleans it";
      if (fs::exists(root + "/locked.zip")) EXPECT_EQ(Bytes(root + "/locked.zip"), Bytes(kArchives + "/locked.zip"));
      else EXPECT_EQ(cameOut, whole.size()) << "the archive goes only when every entry came out";
    }
  }
}

TEST_F(ZipSteps, APackKilledOrFailedAtAnyStepLeavesTheOldArchiveOrTheWholeNewOne) {
  const std::string zip = root + "/photos.zip";
  const std::vector<std::uint8_t> old = Bytes(Copy("plain.zip", "photos.zip"));
  auto work = [&] { return ZipUtil::CreateSample(zip, "s3cret", folder); };
  const int steps = Steps(work);
  EXPECT_GE(steps, 3) << "the archive's write, fsync and rename";
  for (bool byKill : {true, false}) {
    for (int n = 1; n <= steps; ++n) {
      SCOPED_TRACE((byKill ? "killed after step " : "failed at step ") + std::to_string(n));
      Copy("plain.zip", "photos.zip");
      ASSERT_TRUE(StopAt(n, byKill, work));
      // Other bytes than the old archive's mean the new one is in place, and then it must be
      // complete: all five entries listed and the deepest one readable with its password.
      if (Bytes(zip) != old) {
        EXPECT_EQ(EntryNames(zip).size(), 5u);
        EXPECT_EQ(ReadEntry(zip, "other/deep/c.txt", "s3cret"), "deep");
      }
      EXPECT_LE(SideFiles(root), byKill ? 1 : 0) << "a kill may leave its one side file; a failure cleans it";
      // This loop does not wipe the home between rounds, so a side file left by one kill has to be
      // removed here, or the next round would count two.
      for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename().string().rfind(".zip-", 0) == 0) fs::remove(e.path());
    }
  }
}

}  // namespace
