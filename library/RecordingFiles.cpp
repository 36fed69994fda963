/*
 * Builds the path of the recordings folder and removes one recording from it, reporting the
 * outcome as a DeleteResult.
 */
#include "library/RecordingFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/GetDocumentPath.h"
#include "library/WholeFile.h"

namespace sg {

std::string RecordingsFolder() { return GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Songs/"; }

DeleteResult DeleteRecordingFile(std::string_view name, std::string& fullPath, std::string& error) {
  fullPath = RecordingsFolder() + std::string(name);
  // Checked before the disk is touched; fullPath is already set, so the caller can log it.
  if (!IsRecordingFileName(name)) return DeleteResult::Unsafe;
  struct stat st {};
  // lstat examines a link itself, not its target, so a link ends as NotAFile.
  if (lstat(fullPath.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return DeleteResult::NoFile;
    error = std::strerror(errno);
    return DeleteResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) return DeleteResult::NotAFile;
  const bool refused = !FileStep("remove", fullPath);
  // A refused step sets no errno of its own here, so EIO supplies the reason text.
  if (refused) errno = EIO;
  if (refused || std::remove(fullPath.c_str()) != 0) {
    // The file can vanish between lstat and remove; that counts as NoFile.
    if (errno == ENOENT) return DeleteResult::NoFile;
    error = std::strerror(errno);
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

}  // namespace sg
