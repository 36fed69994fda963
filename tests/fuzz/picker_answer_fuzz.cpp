// A picker's answer ("<path>|<title>") as it reaches the import scene: the text is split,
// and the path passes the pickers' one check against a music folder holding a song, a
// subfolder, links leading in and out, a link to "..", a FIFO and a device link. Whatever
// the check lets through must be, by the file system's own account, a regular file
// inside the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/SongPicker.h"
#include "library/device/SafePath.h"

namespace {

namespace fs = std::filesystem;

// Fixed, so that the seed corpus can name it.
const std::string kBase = "/tmp/sg_picker_fuzz";
const std::string kRoot = kBase + "/Music";

void Build() {
  std::error_code ec;
  fs::remove_all(kBase, ec);
  fs::create_directories(kRoot + "/Sub", ec);
  fs::create_directories(kRoot + "2", ec);
  fs::create_directories(kBase + "/elsewhere", ec);
  std::ofstream(kRoot + "/song.ogg") << "x";
  std::ofstream(kRoot + "/Sub/in.mp3") << "x";
  std::ofstream(kRoot + "/a\\..\\b.mp3") << "x";
  std::ofstream(kRoot + "2/sibling.mp3") << "x";
  std::ofstream(kBase + "/elsewhere/secret.mp3") << "x";
  fs::create_symlink(kRoot + "/Sub/in.mp3", kRoot + "/in-link.mp3", ec);
  fs::create_symlink(kBase + "/elsewhere/secret.mp3", kRoot + "/out-link.mp3", ec);
  fs::create_symlink("..", kRoot + "/up", ec);
  fs::create_symlink("/dev/zero", kRoot + "/zero.mp3", ec);
  mkfifo((kRoot + "/pipe.mp3").c_str(), 0600);
}

// The check's promise, asked of the file system directly.
bool ReallyInside(const std::string& path) {
  char full[PATH_MAX], root[PATH_MAX];
  if (!realpath(path.c_str(), full) || !realpath(kRoot.c_str(), root)) return false;
  const std::string f = full, r = std::string(root) + "/";
  struct stat st {};
  return f.rfind(r, 0) == 0 && f.size() > r.size() && stat(full, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Build();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  sg::PickedSong picked;
  if (!sg::ParsePickerAnswer(answer, picked)) return 0;
  (void)sg::ImportedSongTitle(picked.title);
  std::string why;
  const bool taken = sg::IsPickableFile(kRoot, picked.path, &why);
  if (taken && (picked.path.find('\0') != std::string::npos || !ReallyInside(picked.path))) __builtin_trap();
  if (!taken && why.empty()) __builtin_trap();  // a refusal always says why
  // Names joined to the folder (stored names, ZIP entries) never lead out either.
  if (auto joined = sg::PathInside(kRoot, picked.title)) {
    std::error_code ec;
    const std::string full = fs::weakly_canonical(*joined, ec).string();
    if (!ec && full.rfind(fs::weakly_canonical(kRoot).string() + "/", 0) != 0) __builtin_trap();
  }
  return 0;
}
