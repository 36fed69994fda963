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
#include <random>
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

// The ZIP format's traditional encryption, done here: the library's own build here
// writes headers that no reader accepts and reads none. Keys as the format gives them.
class ZipCrypto {
 public:
  explicit ZipCrypto(const std::string& password) {
    for (unsigned char c : password) Update(c);
  }
  std::uint8_t Encrypt(std::uint8_t plain) {
    const std::uint8_t c = plain ^ Stream();
    Update(plain);
    return c;
  }
  std::uint8_t Decrypt(std::uint8_t cipher) {
    const std::uint8_t plain = cipher ^ Stream();
    Update(plain);
    return plain;
  }

 private:
  std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
  static std::uint32_t Crc(std::uint32_t c, std::uint8_t b) {
    return static_cast<std::uint32_t>(crc32(c ^ 0xffffffffu, &b, 1) ^ 0xffffffffu);
  }
  std::uint8_t Stream() const {
    const std::uint32_t t = (keys_[2] | 2) & 0xffffu;  // unsigned: the product passes 2^31
    return static_cast<std::uint8_t>((t * (t ^ 1u)) >> 8);
  }
  void Update(std::uint8_t c) {
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
    keys_[2] = Crc(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
  }
};
constexpr std::size_t kCryptHeader = 12;

// Raw deflate at `level`, as ZIP entries hold it.
bool Deflate(const std::vector<char>& in, int level, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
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

// An entry written raw: deflated, then the 12-byte header (its last byte the checksum's
// top byte, which a reader tests the password by) and the data, encrypted.
bool AddEncrypted(ZipWriter& zip, const zip_fileinfo& info, const std::string& entry, const std::vector<char>& bytes,
                  uLong crc, int large) {
  std::vector<std::uint8_t> packed;
  if (!Deflate(bytes, zip.level, packed)) {
    LogError("Zip: cannot compress the entry " + entry);
    return false;
  }
  std::random_device random;
  std::vector<std::uint8_t> out(kCryptHeader + packed.size());
  for (std::size_t i = 0; i < kCryptHeader - 2; ++i) out[i] = static_cast<std::uint8_t>(random());
  out[10] = static_cast<std::uint8_t>(crc >> 16);
  out[11] = static_cast<std::uint8_t>(crc >> 24);
  std::copy(packed.begin(), packed.end(), out.begin() + kCryptHeader);
  ZipCrypto keys(zip.password);
  for (std::uint8_t& b : out) b = keys.Encrypt(b);
  if (zipOpenNewFileInZip4_64(zip.handle, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, zip.level, 1,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1, large) != ZIP_OK) {
    LogError("Zip: cannot add the entry " + entry);
    return false;
  }
  bool ok = true;
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < out.size() && ok; at += kBlock)
    ok = zipWriteInFileInZip(zip.handle, out.data() + at, static_cast<unsigned>(std::min(kBlock, out.size() - at))) == ZIP_OK;
  ok = zipCloseFileInZipRaw64(zip.handle, bytes.size(), crc) == ZIP_OK && ok;
  if (!ok) LogError("Zip: cannot write the entry " + entry);
  return ok;
}

bool AddFile(ZipWriter& zip, const fs::path& file, const std::string& entry) {
  std::vector<char> bytes;
  if (!ReadWhole(file, bytes)) {
    LogError("Zip: cannot read " + file.string());
    return false;
  }
  zip_fileinfo info{};
  info.tmz_date = ZipTime(file);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  const int large = bytes.size() >= 0xffffffffu ? 1 : 0;
  if (!zip.password.empty()) return AddEncrypted(zip, info, entry, bytes, crc, large);
  if (zipOpenNewFileInZip3_64(zip.handle, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, zip.level, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, large) != ZIP_OK) {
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

// The reader's current entry, decrypted with `password` and inflated here; false with a
// log line when the password is wrong or the entry is damaged.
bool ReadEncrypted(unzFile unz, const unz_file_info64& info, const std::string& password, const std::string& name,
                   std::size_t block, std::vector<char>& out) {
  if (password.empty()) {
    LogError("Unzip: the entry " + name + " is locked with a password");
    return false;
  }
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(unz, &method, &level, 1) != UNZ_OK) {
    LogError("Unzip: cannot open the entry " + name);
    return false;
  }
  std::vector<std::uint8_t> raw;
  std::vector<char> buf(block);
  int n = 0;
  while ((n = unzReadCurrentFile(unz, buf.data(), static_cast<unsigned>(buf.size()))) > 0) raw.insert(raw.end(), buf.begin(), buf.begin() + n);
  unzCloseCurrentFile(unz);
  ZipCrypto keys(password);
  for (std::uint8_t& b : raw) b = keys.Decrypt(b);
  // The header's last byte: the checksum's top byte, or the time's when sizes follow the data.
  const std::uint8_t check = (info.flag & 8) ? static_cast<std::uint8_t>(info.dosDate >> 8) : static_cast<std::uint8_t>(info.crc >> 24);
  if (n < 0 || raw.size() < kCryptHeader || raw[kCryptHeader - 1] != check) {
    LogError("Unzip: a wrong password for the entry " + name);
    return false;
  }
  out.clear();
  if (method == 0) {
    out.assign(raw.begin() + kCryptHeader, raw.end());
  } else if (method == Z_DEFLATED) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = raw.data() + kCryptHeader;
    z.avail_in = static_cast<uInt>(raw.size() - kCryptHeader);
    int rc = Z_OK;
    while (rc == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = static_cast<uInt>(buf.size());
      rc = inflate(&z, Z_NO_FLUSH);
      out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
      LogError("Unzip: the entry " + name + " is damaged (or the password is wrong)");
      return false;
    }
  } else {
    LogError("Unzip: the entry " + name + " is packed in a way this app does not read");
    return false;
  }
  if (crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())) != info.crc) {
    LogError("Unzip: the entry " + name + " did not come out whole (a wrong password, or a damaged archive)");
    return false;
  }
  return true;
}

// Writes the reader's current entry to `target` through a side file that becomes the
// target only once the entry read whole with its checksum right.
bool WriteEntry(unzFile unz, const std::string& password, const std::string& name, const fs::path& target,
                std::size_t block) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::vector<char> encrypted;
  if ((info.flag & 1) && !ReadEncrypted(unz, info, password, name, block, encrypted)) return false;
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path part = target.string() + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  bool ok = static_cast<bool>(out);
  if (info.flag & 1) {
    for (std::size_t at = 0; ok && at < encrypted.size(); at += block)
      ok = static_cast<bool>(out.write(encrypted.data() + at, static_cast<std::streamsize>(std::min(block, encrypted.size() - at))));
  } else if (unzOpenCurrentFile(unz) != UNZ_OK) {
    LogError("Unzip: cannot open the entry " + name);
    ok = false;
  } else {
    std::vector<char> buf(block);
    int n = 0;
    while (ok && (n = unzReadCurrentFile(unz, buf.data(), static_cast<unsigned>(buf.size()))) > 0) ok = static_cast<bool>(out.write(buf.data(), n));
    if (n < 0) ok = false;
    ok = unzCloseCurrentFile(unz) == UNZ_OK && ok;  // UNZ_CRCERROR: a damaged entry
  }
  out.close();
  ok = ok && out;
  if (ok) fs::rename(part, target, ec);
  if (!ok || ec) {
    fs::remove(part, ec);
    LogError("Unzip: the entry " + name + " did not come out whole");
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
