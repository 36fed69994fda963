// Any bytes as the settings store: the run opens it, salvages what it can from a damaged
// one and closes, never crashing, and writes nothing outside the store's own folder
// (the store, its side files, the salvage and the file set aside).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Home() {
  static const fs::path home = [] {
    eng::SetConsoleLog(false);
    // A memory-backed folder where there is one: SQLite flushes every commit.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/sg-fuzz-prefs-XXXXXX";
    return fs::path(mkdtemp(tmpl.data()));
  }();
  return home;
}

bool Ours(const std::string& f) {
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal"})
    if (f == name) return true;
  return f.rfind("prefs.sqlite.unreadable-", 0) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = Home() / "data";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "prefs.sqlite").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::Prefs::Open(path);
  eng::Prefs::SetInt("fuzz", 1);
  eng::Prefs::GetString("VolumeKey");
  eng::Prefs::Close();
  for (const auto& e : fs::directory_iterator(Home()))
    if (e.path().filename() != "data") std::abort();  // written beside the folder
  for (const auto& e : fs::directory_iterator(folder))
    if (!Ours(e.path().filename().string()) || !e.is_regular_file()) std::abort();
  return 0;
}
