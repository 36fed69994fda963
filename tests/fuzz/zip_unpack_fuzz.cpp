// Bytes as a ZIP archive through every unpack road, into a scratch folder (on /dev/shm
// where there is one, so the fsyncs cost nothing). Nothing may land outside the folder
// the road was given, no road may write more than the archive's headers claim, and a
// failed entry leaves no side file. Seeds: tests/library/zip_archives/.
#include <zip.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/log.h"
#include "library/ZipUtil.h"

namespace {

namespace fs = std::filesystem;
using sg::FolderZipper::ZipUtil;

const std::string& Scratch() {
  static const std::string dir = [] {
    std::string t = fs::is_directory("/dev/shm") ? "/dev/shm/zipfuzz-XXXXXX" : "/tmp/zipfuzz-XXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    eng::SetConsoleLog(false);
    return t;
  }();
  return dir;
}

struct Claims {
  std::uint64_t bytes = 0;          // what every entry says it holds, added up
  std::set<std::string> lastParts;  // the entries' own last steps
  std::set<std::string> absolute;   // absolute names that were not there before
};

Claims Read(const std::string& zip) {
  Claims c;
  int error = 0;
  zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &error);
  if (!z) return c;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
    c.bytes += st.size;
    std::string name = st.name;
    for (char& ch : name)
      if (ch == '\\') ch = '/';
    c.lastParts.insert(fs::path(name).filename().string());
    std::error_code ec;
    if (!name.empty() && name[0] == '/' && !fs::exists(name, ec)) c.absolute.insert(name);
  }
  zip_discard(z);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string scratch = Scratch();
  std::error_code ec;
  fs::remove_all(scratch, ec);
  // Each road writes below box/in; ".." steps that got through would land in box or above.
  const std::string in = scratch + "/box/in";
  fs::create_directories(in);
  const std::string zip = scratch + "/in.zip";
  std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const Claims claims = Read(zip);

  ZipUtil::UnZipFiles(zip, in + "/a", "s3cret", false);
  ZipUtil::UnZipFileSimple(zip, in + "/b", "", false);
  ZipUtil::ExtractZipFile(zip, "s3cret", in + "/c");
  ZipUtil::GetViaZipInput({data, size}, in + "/d");
  ZipUtil::UnZipFileSimple(zip, in + "/e/", "s3cret", true);

  std::uint64_t written[128] = {};  // by road: the first letter below box/in
  for (auto it = fs::recursive_directory_iterator(scratch, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (it->is_directory(ec) || it->path() == zip) continue;
    const std::string path = it->path().string();
    if (path.rfind(in + "/", 0) != 0) __builtin_trap();  // outside the folder given
    const std::string name = it->path().filename().string();
    if (name.rfind(".zip-", 0) == 0 && !claims.lastParts.count(name)) __builtin_trap();  // a side file left
    const unsigned char road = static_cast<unsigned char>(path[in.size() + 1]) & 127;
    written[road] += it->is_regular_file(ec) ? it->file_size(ec) : 0;
    if (written[road] > claims.bytes) __builtin_trap();  // past what the headers claim
  }
  for (const std::string& name : claims.absolute)
    if (fs::exists(name, ec)) __builtin_trap();
  return 0;
}
