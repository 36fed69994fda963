// Packs a folder of the documents folder into a ZIP archive and unpacks archives into
// folders, optionally with the ZIP format's traditional password encryption (libzip).
// Entries keep their path below the packed folder. Unpacking writes no entry outside its
// folder: absolute names and ".." steps are refused with a log line on every road; an
// archive whose entries would come out too big is refused whole before anything is
// written; each entry goes to a side file that becomes the file only once its bytes and
// checksum are right and are on disk (a wrong password leaves nothing behind).
// Each operation says whether it succeeded; what failed is in the log.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct zip;  // libzip's archive

namespace sg::FolderZipper {

// A sequential archive writer with its compression level and password.
struct ZipWriter {
  ::zip* handle = nullptr;
  int level = 3;
  std::string password;  // empty: none
  // Files never packed: the archive being written and its side file.
  std::vector<std::string> leaveOut;
};

// What one unpack may write. An archive holding an entry or a total past these, or an
// entry that would come out bigger than `kRatio` times its packed size (past the first
// `kRatioFloor` bytes), is refused before any byte is inflated.
struct UnzipLimits {
  static constexpr std::uint64_t kEntryBytes = 512ull << 20;
  static constexpr std::uint64_t kTotalBytes = 2ull << 30;
  static constexpr std::uint64_t kRatio = 100;
  static constexpr std::uint64_t kRatioFloor = 1ull << 20;
};

// Tests kill or fail the work at each step that changes the disk: called after each one
// ("write", "fsync", "rename", "remove") with its path; false fails the step. Null in
// the program.
using FileStepHook = bool (*)(const char* step, const std::string& path);
extern FileStepHook fileStepHook;

class ZipUtil {
 public:
  // Packs `folderName` (its files and, below them, its subfolders') into `outPathname`,
  // replacing an archive already there only once the new one is whole on disk.
  static bool CreateSample(const std::string& outPathname, const std::string& password, const std::string& folderName);
  // Adds the files of `path` and of its subfolders; entry names start after `folderOffset`
  // characters of each file's path (the packed folder and its separator).
  static bool CompressFolder(const std::string& path, ZipWriter& zipStream, int folderOffset);
  // Unpacks into `outputFolder` (made when missing); entries whose name holds ".ini" and
  // folder entries are skipped. The archive is deleted afterwards when asked and when
  // every entry came out.
  static bool UnZipFiles(const std::string& zipPathAndFile, const std::string& outputFolder,
                         const std::string& password, bool deleteZipFile);
  // As UnZipFiles, but each target is `outputFolder` followed directly by the entry's
  // name.
  static bool UnZipFileSimple(const std::string& zipPathAndFile, const std::string& outputFolder,
                              const std::string& password, bool deleteZipFile);
  // Every file entry into `outFolder` under its own name alone, folders dropped.
  static bool ExtractZipFile(const std::string& archiveFilenameIn, const std::string& password,
                             const std::string& outFolder);
  // Unpacks an archive held in memory into `outFolder`, keeping entry paths.
  static bool GetViaZipInput(std::span<const std::uint8_t> zipStream, const std::string& outFolder);
};

}  // namespace sg::FolderZipper
