// Packs a folder of the documents folder into a ZIP archive and unpacks archives into
// folders, optionally with the ZIP format's traditional password encryption (minizip).
// Entries keep their path below the packed folder. Unpacking writes no entry outside its
// folder: absolute names and ".." steps are skipped with a log line, and a file is kept
// only once its bytes and checksum are right (a wrong password leaves nothing behind).
// Each operation says whether it succeeded; what failed is in the log.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace sg::FolderZipper {

// A sequential archive writer with its compression level and password.
struct ZipWriter {
  void* handle = nullptr;  // minizip's zipFile
  int level = 3;
  std::string password;  // empty: none
};

class ZipUtil {
 public:
  // Packs `folderName` (its files and, below them, its subfolders') into `outPathname`,
  // replacing an archive already there.
  static bool CreateSample(const std::string& outPathname, const std::string& password, const std::string& folderName);
  // Adds the files of `path` and of its subfolders; entry names start after `folderOffset`
  // characters of each file's path (the packed folder and its separator).
  static bool CompressFolder(const std::string& path, ZipWriter& zipStream, int folderOffset);
  // Unpacks into `outputFolder` (made when missing); entries whose name holds ".ini" and
  // folder entries are skipped. The archive is deleted afterwards when asked and when
  // every entry came out.
  static bool UnZipFiles(const std::string& zipPathAndFile, const std::string& outputFolder, const std::string& password,
                         bool deleteZipFile);
  // As UnZipFiles, but each target is `outputFolder` followed directly by the entry's
  // name, and the folder is not made up front.
  static bool UnZipFileSimple(const std::string& zipPathAndFile, const std::string& outputFolder,
                              const std::string& password, bool deleteZipFile);
  // Every file entry into `outFolder` under its own name alone, folders dropped.
  static bool ExtractZipFile(const std::string& archiveFilenameIn, const std::string& password, const std::string& outFolder);
  // Unpacks an archive held in memory into `outFolder`, keeping entry paths.
  static bool GetViaZipInput(std::span<const std::uint8_t> zipStream, const std::string& outFolder);
};

}  // namespace sg::FolderZipper
