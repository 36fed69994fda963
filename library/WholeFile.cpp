/*
 * Puts bytes on disk in one of two ways: through a side file renamed over the target, or straight
 * into a path that the caller renames later. Both share one write loop that ends in fsync, and
 * both remove what they made when a step fails. A global hook can fail a step at named points, and
 * a separate sweep clears side files that a killed run could not remove itself.
 */
#include "library/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/log.h"

namespace sg {

namespace fs = std::filesystem;

namespace {
std::function<bool(std::string_view, const std::string&)> g_hook;

// An errno of 0 is reported as EIO, so the text of a failure never reads as success.
std::string Why(int err) { return std::strerror(err ? err : EIO); }

// All of `bytes` to `fd`, flushed to the disk.
bool WriteAll(int fd, std::string_view bytes, const std::string& path, std::string& error) {
  std::size_t done = 0;
  // write may take fewer bytes than asked: if 4 of 10 go, the next call starts at byte 4 with 6
  // left. A result of 0 counts as a failure, since looping on it might never end.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = path + " cannot be written: " + Why(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!FileStep("write", path)) {
    error = path + " cannot be written: " + Why(EIO);
    return false;
  }
  if (::fsync(fd) != 0 || !FileStep("sync", path)) {
    error = path + " cannot be flushed to the disk: " + Why(errno);
    return false;
  }
  return true;
}
}  // namespace

bool FileStep(std::string_view step, const std::string& path) { return !g_hook || g_hook(step, path); }

void SetFileStepHookForTests(std::function<bool(std::string_view, const std::string&)> hook) {
  g_hook = std::move(hook);
}

bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + " cannot be written: " + Why(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes, path, error);
  // close can report a write error late, so it counts too; an earlier error keeps its own message.
  if (::close(fd) != 0 && ok) {
    error = path + " cannot be written: " + Why(errno);
    ok = false;
  }
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
  const fs::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  // The side file shares the target's folder because rename cannot cross file systems.
  std::string side = folder + "/" + std::string(kSideFilePrefix) + "XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in NUL.
  std::vector<char> name(side.begin(), side.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = path + " cannot be written: " + Why(errno);
    return false;
  }
  side = name.data();
  // mkstemp makes the file for its owner alone; a picture or a list is no secret.
  ::fchmod(fd, 0644);
  bool ok = WriteAll(fd, bytes, path, error);
  if (::close(fd) != 0 && ok) {
    error = path + " cannot be written: " + Why(errno);
    ok = false;
  }
  if (ok && (!FileStep("rename", path) || std::rename(side.c_str(), path.c_str()) != 0)) {
    error = path + " cannot be replaced: " + Why(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(side.c_str());
    return false;
  }
  // The new file is already in place here, so the result of this flush does not change the answer.
  SyncFolder(folder);
  return true;
}

int RemoveStaleSideFiles(const std::string& folder, std::initializer_list<std::string_view> suffixes,
                         fs::file_time_type before) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    bool side = file.compare(0, kSideFilePrefix.size(), kSideFilePrefix) == 0;
    for (std::string_view s : suffixes)
      side = side || (file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0);
    std::error_code e2;
    // is_regular_file follows links, so links are ruled out separately.
    if (!side || !it->is_regular_file(e2) || it->is_symlink(e2)) continue;
    // On an error last_write_time gives the earliest time, which would pass as old; testing e2
    // afterwards catches that.
    if (it->last_write_time(e2) >= before || e2) continue;  // a write of this run
    if (fs::remove(it->path(), e2)) {
      eng::Log("Removed " + it->path().string() + ", left by a run that ended half-way");
      ++removed;
    }
  }
  return removed;
}

}  // namespace sg
