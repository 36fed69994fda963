#include "library/ZipUtil.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] Packing
// [SECTION] Reading entries
// [SECTION] Unpacking
// [SECTION] Archives in memory

namespace sg::FolderZipper {

namespace fs = std::filesystem;
using eng::Log;
using eng::LogError;
using eng::LogWarning;

// [SECTION] Packing

namespace {

// The entry's name as ZIP writes names: "/" between steps, no leading separator.
std::string ZipForm(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::size_t first = name.find_first_not_of('/');
  return first == std::string::npos ? std::string() : name.substr(first);
}

tm_zip ZipTime(const fs::path& file) {
  tm_zip t{};
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return t;
  const std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&secs, &local);
  t.tm_sec = static_cast<uInt>(local.tm_sec);
  t.tm_min = static_cast<uInt>(local.tm_min);
  t.tm_hour = static_cast<uInt>(local.tm_hour);
  t.tm_mday = static_cast<uInt>(local.tm_mday);
  t.tm_mon = static_cast<uInt>(local.tm_mon);
  t.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return t;
}

bool ReadWhole(const fs::path& file, std::vector<char>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool AddFile(ZipWriter& zip, const fs::path& file, const std::string& entry) {
  std::vector<char> bytes;
  if (!ReadWhole(file, bytes)) {
    LogError("Zip: cannot read " + file.string());
    return false;
  }
  zip_fileinfo info{};
  info.tmz_date = ZipTime(file);
  // Traditional encryption keys its header check on the file's checksum.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  const char* password = zip.password.empty() ? nullptr : zip.password.c_str();
  const int large = bytes.size() >= 0xffffffffu ? 1 : 0;
  if (zipOpenNewFileInZip3_64(zip.handle, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, zip.level, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, password, crc, large) != ZIP_OK) {
    LogError("Zip: cannot add the entry " + entry);
    return false;
  }
  bool ok = true;
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < bytes.size() && ok; at += kBlock)
    ok = zipWriteInFileInZip(zip.handle, bytes.data() + at, static_cast<unsigned>(std::min(kBlock, bytes.size() - at))) == ZIP_OK;
  ok = zipCloseFileInZip(zip.handle) == ZIP_OK && ok;
  if (!ok) LogError("Zip: cannot write the entry " + entry);
  return ok;
}

// Directory listings in name order, so the same folder packs the same way every time.
std::vector<fs::directory_entry> Entries(const fs::path& dir) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return out;
}

}  // namespace

bool ZipUtil::CreateSample(const std::string& outPathname, const std::string& password, const std::string& folderName) {
  std::error_code ec;
  if (!fs::is_directory(folderName, ec)) {
    LogError("Zip: there is no folder " + folderName + " to pack");
    return false;
  }
  ZipWriter zip;
  zip.handle = zipOpen64(outPathname.c_str(), APPEND_STATUS_CREATE);
  if (!zip.handle) {
    LogError("Zip: cannot create " + outPathname);
    return false;
  }
  zip.level = 3;
  zip.password = password;
  const bool endsWithSeparator = !folderName.empty() && (folderName.back() == '\\' || folderName.back() == '/');
  const int folderOffset = static_cast<int>(folderName.size()) + (endsWithSeparator ? 0 : 1);
  bool ok = CompressFolder(folderName, zip, folderOffset);
  ok = zipClose(zip.handle, nullptr) == ZIP_OK && ok;
  if (ok) Log("Zip: packed " + folderName + " into " + outPathname);
  return ok;
}

bool ZipUtil::CompressFolder(const std::string& path, ZipWriter& zipStream, int folderOffset) {
  bool ok = true;
  const std::vector<fs::directory_entry> entries = Entries(path);
  for (const auto& e : entries) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    const std::string full = e.path().string();
    const std::string entry = ZipForm(full.size() > static_cast<std::size_t>(folderOffset) ? full.substr(folderOffset)
                                                                                         : e.path().filename().string());
    ok = AddFile(zipStream, e.path(), entry) && ok;
  }
  for (const auto& e : entries) {
    std::error_code ec;
    if (e.is_directory(ec) && !e.is_symlink(ec)) ok = CompressFolder(e.path().string(), zipStream, folderOffset) && ok;
  }
  return ok;
}

// [SECTION] Reading entries

namespace {

std::string LastPart(const std::string& name) {
  const std::size_t at = name.find_last_of('/');
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Writes the reader's current entry to `target` through a side file that becomes the
// target only once the entry read whole with its checksum right.
bool WriteEntry(unzFile unz, const std::string& password, const std::string& name, const fs::path& target,
                std::size_t block) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const int opened = password.empty() ? unzOpenCurrentFile(unz) : unzOpenCurrentFilePassword(unz, password.c_str());
  if (opened != UNZ_OK) {
    LogError("Unzip: cannot open the entry " + name);
    return false;
  }
  const fs::path part = target.string() + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  std::vector<char> buf(block);
  int n = 0;
  bool ok = static_cast<bool>(out);
  while (ok && (n = unzReadCurrentFile(unz, buf.data(), static_cast<unsigned>(buf.size()))) > 0) ok = static_cast<bool>(out.write(buf.data(), n));
  if (n < 0) ok = false;
  out.close();
  const int closed = unzCloseCurrentFile(unz);  // UNZ_CRCERROR: a wrong password or a damaged entry
  ok = ok && out && closed == UNZ_OK;
  if (ok) fs::rename(part, target, ec);
  if (!ok || ec) {
    fs::remove(part, ec);
    LogError("Unzip: the entry " + name + " did not come out whole (a wrong password, or a damaged archive)");
    return false;
  }
  return true;
}

std::string EntryName(unzFile unz, bool* folder) {
  unz_file_info64 info{};
  char name[4096] = {};
  if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return {};
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  *folder = n.empty() || n.back() == '/';
  return n;
}

enum class Target { Joined, Appended, Flattened };

// Every entry of the open archive; `skipIni` leaves out names that hold ".ini".
bool UnpackAll(unzFile unz, const std::string& password, const std::string& outFolder, Target how, bool skipIni,
               bool makeFolders, std::size_t block) {
  bool ok = true;
  for (int r = unzGoToFirstFile(unz); r == UNZ_OK; r = unzGoToNextFile(unz)) {
    bool folder = false;
    const std::string name = EntryName(unz, &folder);
    if (name.empty()) {
      LogError("Unzip: an entry without a readable name");
      ok = false;
      continue;
    }
    std::error_code ec;
    if (folder) {
      if (makeFolders) {
        if (auto dir = PathInside(outFolder, name)) fs::create_directories(*dir, ec);
        else LogWarning("Unzip: skipped the folder entry " + name + ": it leads outside " + outFolder);
      }
      continue;
    }
    if (skipIni && name.find(".ini") != std::string::npos) continue;
    std::optional<std::string> target;
    if (how == Target::Joined) target = PathInside(outFolder, name);
    else if (how == Target::Flattened) target = PathInside(outFolder, LastPart(name));
    else {
      // The folder's last step is a prefix of the name.
      const std::size_t slash = outFolder.find_last_of('/');
      const std::string dir = slash == std::string::npos ? "." : outFolder.substr(0, slash + 1);
      target = PathInside(dir, outFolder.substr(slash == std::string::npos ? 0 : slash + 1) + name);
    }
    if (!target) {
      LogWarning("Unzip: skipped " + name + ": it leads outside " + outFolder);
      continue;
    }
    ok = WriteEntry(unz, password, name, *target, block) && ok;
  }
  return ok;
}

}  // namespace

// [SECTION] Unpacking

namespace {
bool UnZip(const std::string& zipPathAndFile, const std::string& outputFolder, const std::string& password,
           bool deleteZipFile, bool simple) {
  unzFile unz = unzOpen64(zipPathAndFile.c_str());
  if (!unz) {
    LogError("Unzip: " + zipPathAndFile + " is not a ZIP archive that can be read");
    return false;
  }
  std::error_code ec;
  if (!simple && !outputFolder.empty()) fs::create_directories(outputFolder, ec);
  const bool ok = UnpackAll(unz, password, outputFolder, simple ? Target::Appended : Target::Joined, true, false, 2048);
  unzClose(unz);
  if (deleteZipFile) {
    // An archive that did not come out whole is kept: it may be all there is.
    if (ok) fs::remove(zipPathAndFile, ec);
    else LogWarning("Unzip: " + zipPathAndFile + " is kept, since not every entry came out");
  }
  return ok;
}
}  // namespace

bool ZipUtil::UnZipFiles(const std::string& zipPathAndFile, const std::string& outputFolder, const std::string& password,
                         bool deleteZipFile) {
  return UnZip(zipPathAndFile, outputFolder, password, deleteZipFile, false);
}

bool ZipUtil::UnZipFileSimple(const std::string& zipPathAndFile, const std::string& outputFolder,
                              const std::string& password, bool deleteZipFile) {
  return UnZip(zipPathAndFile, outputFolder, password, deleteZipFile, true);
}

bool ZipUtil::ExtractZipFile(const std::string& archiveFilenameIn, const std::string& password, const std::string& outFolder) {
  unzFile unz = unzOpen64(archiveFilenameIn.c_str());
  if (!unz) {
    LogError("Unzip: " + archiveFilenameIn + " is not a ZIP archive that can be read");
    return false;
  }
  std::error_code ec;
  fs::create_directories(outFolder, ec);
  const bool ok = UnpackAll(unz, password, outFolder, Target::Flattened, false, false, 4096);
  unzClose(unz);
  return ok;
}

// [SECTION] Archives in memory

namespace {
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  ZPOS64_T at = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, f->bytes.size() - std::min<ZPOS64_T>(f->at, f->bytes.size())));
  if (n) std::memcpy(buf, f->bytes.data() + f->at, n);
  f->at += n;
  return n;
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->at; }
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? f->at : f->bytes.size();
  if (base + offset > f->bytes.size()) return -1;
  f->at = base + offset;
  return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }  // the caller's bytes stay
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }
}  // namespace

bool ZipUtil::GetViaZipInput(std::span<const std::uint8_t> zipStream, const std::string& outFolder) {
  MemoryFile file{zipStream};
  zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError, &file};
  unzFile unz = unzOpen2_64("memory", &io);
  if (!unz) {
    LogError("Unzip: the bytes given are not a ZIP archive that can be read");
    return false;
  }
  std::error_code ec;
  fs::create_directories(outFolder, ec);
  const bool ok = UnpackAll(unz, "", outFolder, Target::Joined, false, true, 4096);
  unzClose(unz);
  return ok;
}

}  // namespace sg::FolderZipper
