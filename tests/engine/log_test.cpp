// Where the log goes in a window run: every line to a size-capped file in the data folder,
// warnings and errors (everything with --verbose) to the terminal; and the sound notice.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio.h"
#include "engine/loop.h"
#include "engine/notices.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Drives the process-wide log functions and checks what comes out: the file through Read, the
// terminal through gtest's stderr capture, the screen through the notice list. Log file, console
// settings, audio device and notices outlive a test, so each test closes or resets what it
// changed. Read gives an empty string when the file can't be opened, so a missing log fails the
// text searches.
std::string Read(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(LogFile, TakesEveryLineAndStartsAgainPastItsCap) {
  test::Harness h(false);
  std::string path = h.home() + "/data/log.txt";
  ASSERT_TRUE(eng::OpenLogFile(path, 4096));
  eng::Log("Music Stopped GM");
  eng::LogWarning("No free audio channel for GameManager");
  eng::LogError("Preferences could not be saved");
  // Read while the log is still open: a line must reach the file when it is logged, not at the
  // close.
  std::string text = Read(path);
  EXPECT_NE(text.find("--- run started "), std::string::npos);
  EXPECT_NE(text.find("\nMusic Stopped GM\n"), std::string::npos);
  EXPECT_NE(text.find("\nwarning: No free audio channel for GameManager\n"), std::string::npos);
  EXPECT_NE(text.find("\nerror: Preferences could not be saved\n"), std::string::npos);
  // These lines take 9 to 11 bytes each, 5390 in all, so the 4096-byte cap is passed.
  for (int i = 0; i < 500; ++i) eng::Log("Time = " + std::to_string(i));  // a hold button's chatter
  eng::CloseLogFile();
  EXPECT_LE(fs::file_size(path), 4096u + 200);
  ASSERT_TRUE(fs::exists(path + ".1"));  // the one before is kept, no more
  EXPECT_LE(fs::file_size(path + ".1"), 4096u + 200);
  EXPECT_NE(Read(path).find("Time = 499\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(path + ".2"));
}

TEST(LogFile, TheTerminalShowsWarningsAndErrorsOnlyUnlessVerbose) {
  test::Harness h(false);
  eng::SetConsoleLog(true);
  for (bool verbose : {false, true}) {
    eng::SetConsoleLevel(verbose ? eng::LogLevel::Log : eng::LogLevel::Warning);
    testing::internal::CaptureStderr();
    eng::Log("Music Stopped GM");
    eng::LogWarning("No audio device");
    eng::LogError("Preferences could not be saved");
    std::string err = testing::internal::GetCapturedStderr();
    // One comparison covers both passes: the plain line must be absent at level Warning and
    // present at level Log.
    EXPECT_EQ(err.find("Music Stopped GM") != std::string::npos, verbose);
    EXPECT_NE(err.find("warning: No audio device\n"), std::string::npos);
    EXPECT_NE(err.find("error: Preferences could not be saved\n"), std::string::npos);
  }
  eng::SetConsoleLevel(eng::LogLevel::Log);
  eng::SetConsoleLog(false);
}

TEST(Notices, NoSoundDeviceIsToldOnTheScreen) {
  test::Harness h(false);
  eng::Audio::Shutdown();
  // SDL takes its driver from this variable when audio starts, so the shutdown has to come first.
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  EXPECT_FALSE(eng::Audio::Init(false, 44100, 1024));
  unsetenv("SDL_AUDIODRIVER");
  bool told = false;
  for (auto& n : eng::Notices::all())
    told = told || (n.id == "audio" && n.text == "No sound: no audio device was found.");
  EXPECT_TRUE(told);
  EXPECT_TRUE(h.LoggedContaining("warning: No audio device"));
  eng::Audio::Init(true, 44100, 1024);
  eng::Notices::ClearAll();
}

}  // namespace
