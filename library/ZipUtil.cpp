#include "library/ZipUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/log.h"
#include "engine/platform.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] File steps
// [SECTION] Packing
// [SECTION] Planning an unpack
// [SECTION] Unpacking

namespace sg::FolderZipper {

namespace fs = std::filesystem;
using eng::Log;
using eng::LogError;
using eng::LogWarning;

FileStepHook fileStepHook = nullptr;

// [SECTION] File steps

namespace {

// A second copy of the program on the same home writes nothing, archives included.
bool MayWrite(const std::string& what) {
  if (eng::Platform::OwnsDataFolder()) return true;
  LogError(what + ": another copy of the program is running, so nothing is written");
  return false;
}

bool Step(bool done, const char* step, const std::string& path) {
  return done && (!fileStepHook || fileStepHook(step, path));
}

std::string Folder(const std::string& path) {
  const std::string dir = fs::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

// A file's bytes, or a folder's names, on disk.
bool Sync(const std::string& path, int flags = 0) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return Step(ok, "fsync", path);
}
bool SyncFolder(const std::string& dir) { return Sync(dir, O_DIRECTORY); }

// The missing levels of `dir`, each one's name made lasting in its parent; `made` gets
// the levels made here, outermost first.
bool MakeFolders(const fs::path& dir, std::vector<fs::path>& made) {
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return true;
  if (!MakeFolders(dir.parent_path(), made)) return false;
  if (!fs::create_directory(dir, ec)) return fs::is_directory(dir, ec);
  made.push_back(dir);
  return SyncFolder(dir.parent_path().empty() ? "." : dir.parent_path().string());
}

// Folders made for an entry that did not come out, while they are still empty.
void RemoveFolders(const std::vector<fs::path>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A side file of its own in `dir` (readable as an ordinary file would be), or -1.
int SideFile(const std::string& dir, std::string& path) {
  path = dir + "/.zip-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return -1;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

// `side`, already written, becomes `target`: on disk before the rename, and the rename
// itself on disk after it.
bool Commit(const std::string& side, const std::string& target) {
  if (!Sync(side)) return false;
  if (!Step(std::rename(side.c_str(), target.c_str()) == 0, "rename", target)) return false;
  return SyncFolder(Folder(target));
}

// [SECTION] Packing

// The entry's name as ZIP writes names: "/" between steps, no leading separator.
std::string ZipForm(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::size_t first = name.find_first_not_of('/');
  return first == std::string::npos ? std::string() : name.substr(first);
}

bool LeftOut(const ZipWriter& zip, const fs::path& file) {
  std::error_code ec;
  return std::any_of(zip.leaveOut.begin(), zip.leaveOut.end(),
                     [&](const std::string& p) { return fs::equivalent(p, file, ec); });
}

// Directory listings in name order, so the same folder packs the same way every time.
std::vector<fs::directory_entry> Entries(const fs::path& dir) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e);
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return out;
}

// The file is read when the archive is written; the entry takes its last-write time
// from it then (libzip 1.7.3 computes the password check from that time, so a time set
// by hand would lock the entry for good).
bool AddFile(ZipWriter& zip, const fs::path& file, const std::string& entry) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_file_create(file.c_str(), 0, 0, &error);
  zip_int64_t index = -1;
  if (src && (index = zip_file_add(zip.handle, entry.c_str(), src, ZIP_FL_ENC_GUESS)) < 0) zip_source_free(src);
  zip_error_fini(&error);
  const auto at = static_cast<zip_uint64_t>(index);
  if (index < 0 ||
      zip_set_file_compression(zip.handle, at, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(zip.level)) != 0 ||
      (!zip.password.empty() &&
       zip_file_set_encryption(zip.handle, at, ZIP_EM_TRAD_PKWARE, zip.password.c_str()) != 0)) {
    LogError("Zip: cannot add " + file.string() + " as the entry " + entry);
    return false;
  }
  return true;
}

// An archive of no entries: libzip would remove the file instead.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

}  // namespace

bool ZipUtil::CreateSample(const std::string& outPathname, const std::string& password, const std::string& folderName) {
  if (!MayWrite("Zip: " + outPathname + " is not packed")) return false;
  std::error_code ec;
  if (!fs::is_directory(folderName, ec)) {
    LogError("Zip: there is no folder " + folderName + " to pack");
    return false;
  }
  std::string side;
  const int fd = SideFile(Folder(outPathname), side);
  if (fd < 0) {
    LogError("Zip: cannot create " + outPathname + ": " + std::strerror(errno));
    return false;
  }
  close(fd);
  auto fail = [&](const std::string& why) {
    unlink(side.c_str());
    LogError("Zip: packing " + folderName + " into " + outPathname + " failed: " + why);
    return false;
  };
  int error = 0;
  ZipWriter zip;
  zip.handle = zip_open(side.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip.handle) return fail("cannot start an archive");
  zip.level = 3;
  zip.password = password;
  zip.leaveOut = {outPathname, side};
  const bool endsWithSeparator = !folderName.empty() && (folderName.back() == '\\' || folderName.back() == '/');
  const int folderOffset = static_cast<int>(folderName.size()) + (endsWithSeparator ? 0 : 1);
  if (!CompressFolder(folderName, zip, folderOffset)) {
    zip_discard(zip.handle);
    return fail("not every file of " + folderName + " could be packed");
  }
  if (zip_get_num_entries(zip.handle, 0) == 0) {
    zip_discard(zip.handle);
    const int out = open(side.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const bool written = out >= 0 && WriteAll(out, kEmptyArchive, sizeof kEmptyArchive);
    if (out >= 0) close(out);
    if (!Step(written, "write", side)) return fail("cannot write the archive");
  } else if (zip_close(zip.handle) != 0) {
    const std::string why = zip_strerror(zip.handle);
    zip_discard(zip.handle);
    return fail("cannot write the archive (" + why + ")");
  } else if (!Step(true, "write", side)) {
    return fail("cannot write the archive");
  }
  if (!Commit(side, outPathname)) return fail("cannot put the archive in place");
  Log("Zip: packed " + folderName + " into " + outPathname);
  return true;
}

bool ZipUtil::CompressFolder(const std::string& path, ZipWriter& zipStream, int folderOffset) {
  const std::vector<fs::directory_entry> entries = Entries(path);
  for (const auto& e : entries) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    if (LeftOut(zipStream, e.path())) {
      Log("Zip: left out " + e.path().string() + ": it is the archive being written");
      continue;
    }
    const std::string full = e.path().string();
    const std::string entry =
        ZipForm(full.size() > static_cast<std::size_t>(folderOffset) ? full.substr(folderOffset)
                                                                     : e.path().filename().string());
    if (!AddFile(zipStream, e.path(), entry)) return false;
  }
  for (const auto& e : entries) {
    std::error_code ec;
    if (e.is_directory(ec) && !e.is_symlink(ec) && !CompressFolder(e.path().string(), zipStream, folderOffset))
      return false;
  }
  return true;
}

// [SECTION] Planning an unpack

namespace {

enum class Target { Joined, Appended, Flattened };

struct Road {
  Target target = Target::Joined;
  bool skipIni = false;
  bool makeFolderEntries = false;
  std::size_t block = 4096;
  std::string password;
};

struct Planned {
  zip_uint64_t index = 0;
  std::string name;
  std::string target;
  zip_uint64_t size = 0;
  zip_int32_t method = ZIP_CM_STORE;
  zip_uint16_t encryption = ZIP_EM_NONE;
};

struct Plan {
  std::vector<Planned> files;
  std::vector<std::string> folders;
  bool whole = true;  // false: some entry is refused
};

std::string LastPart(const std::string& name) {
  const std::size_t at = name.find_last_of('/');
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Where the road puts the entry, or none when its name leads outside `outFolder`.
std::optional<std::string> TargetOf(const Road& road, const std::string& outFolder, const std::string& name) {
  std::optional<std::string> joined = PathInside(outFolder, name);
  if (!joined || road.target == Target::Joined) return joined;
  if (road.target == Target::Flattened) return PathInside(outFolder, LastPart(name));
  // The folder's last step is a prefix of the name.
  const std::size_t slash = outFolder.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : outFolder.substr(0, slash + 1);
  return PathInside(dir, outFolder.substr(slash == std::string::npos ? 0 : slash + 1) + name);
}

// Checks every entry before anything is written: names, sizes, the total and how far
// each would inflate. False when the archive is refused whole.
bool MakePlan(zip_t* za, const std::string& what, const std::string& outFolder, const Road& road, Plan& plan) {
  const zip_int64_t count = zip_get_num_entries(za, 0);
  std::uint64_t total = 0;
  auto refuse = [&](const std::string& why) {
    LogError("Unzip: " + what + " is refused and nothing is written: " + why);
    return false;
  };
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name ||
        !*st.name) {
      LogError("Unzip: an entry without a readable name in " + what);
      plan.whole = false;
      continue;
    }
    std::string name = st.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.back() == '/') {
      if (!road.makeFolderEntries) continue;
      if (auto dir = TargetOf(road, outFolder, name)) plan.folders.push_back(*dir);
      else {
        LogWarning("Unzip: skipped the folder entry " + name + ": it leads outside " + outFolder);
        plan.whole = false;
      }
      continue;
    }
    if (road.skipIni && name.find(".ini") != std::string::npos) continue;
    const std::optional<std::string> target = TargetOf(road, outFolder, name);
    if (!target) {
      LogWarning("Unzip: skipped " + name + ": it leads outside " + outFolder);
      plan.whole = false;
      continue;
    }
    if (st.size > UnzipLimits::kEntryBytes)
      return refuse("the entry " + name + " would come out at " + std::to_string(st.size) + " bytes, more than " +
                    std::to_string(UnzipLimits::kEntryBytes));
    // Below the entry limit, so the product cannot overflow.
    if (st.size > UnzipLimits::kRatioFloor && st.comp_size < st.size && st.size > st.comp_size * UnzipLimits::kRatio)
      return refuse("the entry " + name + " would come out at " + std::to_string(st.size) + " bytes from " +
                    std::to_string(st.comp_size) + ", more than " + std::to_string(UnzipLimits::kRatio) + " times");
    if (st.size > UnzipLimits::kTotalBytes - total)
      return refuse("its entries would come out at more than " + std::to_string(UnzipLimits::kTotalBytes) + " bytes");
    total += st.size;
    plan.files.push_back({static_cast<zip_uint64_t>(i), name, *target, st.size, st.comp_method, st.encryption_method});
  }
  return true;
}

// [SECTION] Unpacking

std::string OpenError(zip_t* za, const std::string& name) {
  switch (zip_error_code_zip(zip_get_error(za))) {
    case ZIP_ER_NOPASSWD: return "Unzip: the entry " + name + " is locked with a password";
    case ZIP_ER_WRONGPASSWD: return "Unzip: a wrong password for the entry " + name;
    default: return "Unzip: cannot open the entry " + name + " (" + zip_strerror(za) + ")";
  }
}

// One entry through its own side file beside the target; the file appears only whole.
bool WriteEntry(zip_t* za, const Planned& e, const Road& road) {
  // Asked first: libzip 1.7.3 leaks what it built when it finds it cannot read the entry.
  if (!zip_compression_method_supported(e.method, 0) || !zip_encryption_method_supported(e.encryption, 0)) {
    LogError("Unzip: the entry " + e.name + " is packed or locked in a way this app does not read");
    return false;
  }
  zip_file_t* in = zip_fopen_index_encrypted(za, e.index, 0, road.password.empty() ? nullptr : road.password.c_str());
  if (!in) {
    LogError(OpenError(za, e.name));
    return false;
  }
  const std::string dir = Folder(e.target);
  std::vector<fs::path> made;
  std::string side;
  const int fd = MakeFolders(dir, made) ? SideFile(dir, side) : -1;
  std::string why;
  if (fd < 0) why = std::string("cannot write in ") + dir + ": " + std::strerror(errno);
  std::vector<char> buf(road.block);
  std::uint64_t written = 0;
  while (why.empty()) {
    const zip_int64_t n = zip_fread(in, buf.data(), buf.size());
    if (n < 0) why = std::string("it is damaged, or the password is wrong (") + zip_file_strerror(in) + ")";
    if (n <= 0) break;
    written += static_cast<std::uint64_t>(n);
    if (written > e.size) why = "it holds more than its header says";
    else if (!Step(WriteAll(fd, buf.data(), static_cast<std::size_t>(n)), "write", side)) why = "cannot write " + side;
  }
  zip_fclose(in);
  if (fd >= 0 && close(fd) != 0 && why.empty()) why = "cannot write " + side;
  if (why.empty() && !Commit(side, e.target)) why = "cannot put it in place at " + e.target;
  if (why.empty()) return true;
  if (fd >= 0) unlink(side.c_str());
  RemoveFolders(made);
  LogError("Unzip: the entry " + e.name + " did not come out: " + why);
  return false;
}

// The archive's entries as the plan says; false unless every planned one came out.
bool UnpackAll(zip_t* za, const std::string& what, const std::string& outFolder, const Road& road) {
  const std::string folder = outFolder.empty() ? "." : outFolder;
  Plan plan;
  if (!MakePlan(za, what, folder, road, plan)) return false;
  bool ok = true;
  for (const Planned& e : plan.files) ok = WriteEntry(za, e, road) && ok;
  // Folder entries last, and only when the files came out: a wrong password makes none.
  std::vector<fs::path> made;
  for (const std::string& dir : plan.folders) ok = ok && MakeFolders(dir, made);
  return ok && plan.whole;
}

zip_t* OpenArchive(const std::string& path) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!za) LogError("Unzip: " + path + " is not a ZIP archive that can be read");
  return za;
}

bool UnZip(const std::string& zipPathAndFile, const std::string& outputFolder, const Road& road, bool deleteZipFile) {
  if (!MayWrite("Unzip: " + zipPathAndFile + " is not unpacked")) return false;
  zip_t* za = OpenArchive(zipPathAndFile);
  if (!za) return false;
  const bool ok = UnpackAll(za, zipPathAndFile, outputFolder, road);
  zip_discard(za);
  if (!deleteZipFile) return ok;
  // An archive that did not come out whole is kept: it may be all there is.
  if (!ok) {
    LogWarning("Unzip: " + zipPathAndFile + " is kept, since not every entry came out");
    return false;
  }
  if (!Step(unlink(zipPathAndFile.c_str()) == 0, "remove", zipPathAndFile)) {
    LogError("Unzip: cannot delete " + zipPathAndFile);
    return false;
  }
  return SyncFolder(Folder(zipPathAndFile));
}

}  // namespace

bool ZipUtil::UnZipFiles(const std::string& zipPathAndFile, const std::string& outputFolder,
                         const std::string& password, bool deleteZipFile) {
  return UnZip(zipPathAndFile, outputFolder, {Target::Joined, true, false, 2048, password}, deleteZipFile);
}

bool ZipUtil::UnZipFileSimple(const std::string& zipPathAndFile, const std::string& outputFolder,
                              const std::string& password, bool deleteZipFile) {
  return UnZip(zipPathAndFile, outputFolder, {Target::Appended, true, false, 2048, password}, deleteZipFile);
}

bool ZipUtil::ExtractZipFile(const std::string& archiveFilenameIn, const std::string& password,
                             const std::string& outFolder) {
  return UnZip(archiveFilenameIn, outFolder, {Target::Flattened, false, false, 4096, password}, false);
}

bool ZipUtil::GetViaZipInput(std::span<const std::uint8_t> zipStream, const std::string& outFolder) {
  if (!MayWrite("Unzip: the archive given in memory is not unpacked")) return false;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(zipStream.data(), zipStream.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!za) {
    if (src) zip_source_free(src);
    LogError("Unzip: the bytes given are not a ZIP archive that can be read");
    return false;
  }
  const bool ok = UnpackAll(za, "the archive given in memory", outFolder, {Target::Joined, false, true, 4096, ""});
  zip_discard(za);  // frees the source; the caller's bytes stay
  return ok;
}

}  // namespace sg::FolderZipper
