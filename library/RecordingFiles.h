// The recordings folder and the removal of a file in it. Its file names are the name
// rules' (core/FileNames.h): a take is written, played and deleted under one name.
#pragma once
#include <string>
#include <string_view>

#include "core/FileNames.h"

namespace sg {

// "<documents>/ozrik-media-an/Songs/", with its trailing '/'.
std::string RecordingsFolder();

// The file of a recording is removed from the recordings folder.
enum class DeleteResult {
  Deleted,
  NoFile,    // no such file (or folder): nothing to do, which is no failure
  NotAFile,  // a folder or link of that name is left alone
  Unsafe,    // the stored name is not a file name of the folder
  Failed,    // the file is there and could not be removed
};
// `error` gets the reason of a failure.
DeleteResult DeleteRecordingFile(std::string_view name, std::string& fullPath, std::string& error);

}  // namespace sg
