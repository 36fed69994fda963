// Files written whole or not at all, and the side files such writes leave when a run is
// killed half-way.
//
// A write goes to a side file in the target's folder, is flushed to the disk, and the
// side file is renamed over the target, so the old file stays until the new one is
// complete and no file is ever deleted before its replacement is written.
#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sg {

// Side files of WriteFileWhole begin so (made with mkstemp, hidden, always short).
inline constexpr std::string_view kSideFilePrefix = ".part-";

// Replaces `path` by `bytes` at once (the folder must exist). False, with the reason in
// `error`, leaves the old file as it was and no side file behind.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error);

// Writes `bytes` to `path` and flushes them to the disk (no side file: the caller renames
// it). False, with the reason, leaves no file.
bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error);

// Flushes a folder's entries (renames, new and removed names) to the disk.
bool SyncFolder(const std::string& folder);

// Removes from `folder` (not below it) the regular files whose name ends in one of
// `suffixes`, or begins with kSideFilePrefix, and that were last changed before
// `before`: side files of runs that ended half-way. Returns how many went.
int RemoveStaleSideFiles(const std::string& folder, std::initializer_list<std::string_view> suffixes,
                         std::filesystem::file_time_type before);

// Each step of a file write ("write", "sync", "rename", "link", "remove", "marker")
// passes through this check first; a test hook makes a step fail (false) or ends the
// process there, as a kill would.
bool FileStep(std::string_view step, const std::string& path);
void SetFileStepHookForTests(std::function<bool(std::string_view step, const std::string& path)> hook);

}  // namespace sg
