// The preference store: typed values, per-frame commits, damaged files, kills.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/loop.h"
#include "support/harness.h"

namespace {

using eng::Prefs;
namespace fs = std::filesystem;

std::string DbPath(const test::Harness& h) { return h.home() + "/data/prefs.sqlite"; }

TEST(Prefs, TypedValuesWithDefaultsHasAndDelete) {
  test::Harness h(false);
  Prefs::SetInt("i", 3);
  Prefs::SetFloat("f", 0.5f);
  Prefs::SetString("s", "Bingo | 3 ünïcode");
  EXPECT_EQ(Prefs::GetInt("i"), 3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 0.5f);
  EXPECT_EQ(Prefs::GetString("s"), "Bingo | 3 ünïcode");
  // a key read as another type gives the default, as a typed store does
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetString("i", "none"), "none");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);
  EXPECT_TRUE(Prefs::HasKey("f"));
  Prefs::DeleteKey("f");
  EXPECT_FALSE(Prefs::HasKey("f"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("i"));
  EXPECT_FALSE(Prefs::HasKey("s"));
}

TEST(Prefs, ChangesAreCommittedAtTheEndOfTheFrameAndSurviveARestart) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  Prefs::SetInt("VolumeKey", 7);
  Prefs::SetString("gone", "x");
  EXPECT_TRUE(Prefs::HasUncommitted());
  h.Frames(1);
  EXPECT_FALSE(Prefs::HasUncommitted());
  Prefs::DeleteKey("gone");
  Prefs::SetFloat("ReinforcementTimeKey", 2.37f);
  h.Frames(1);
  h.Restart();
  EXPECT_EQ(Prefs::GetInt("VolumeKey"), 7);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 2.37f);
  EXPECT_FALSE(Prefs::HasKey("gone"));
  Prefs::DeleteAll();
  Prefs::SetInt("after", 1);  // a delete-all and a write in one frame keep their order
  h.Frames(1);
  h.Restart();
  EXPECT_FALSE(Prefs::HasKey("VolumeKey"));
  EXPECT_EQ(Prefs::GetInt("after"), 1);
}

TEST(Prefs, ADamagedStoreIsMovedAsideAndTheRunStartsEmpty) {
  test::Harness h(false);
  Prefs::SetInt("kept", 1);
  h.Frames(1);
  eng::Engine::Shutdown();
  {
    std::ofstream f(DbPath(h), std::ios::binary | std::ios::trunc);
    f << std::string(4096, 'x');  // not a database at all
  }
  fs::remove(DbPath(h) + "-wal");
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.home = h.home();
  eng::Engine::Init(cfg);
  EXPECT_FALSE(Prefs::HasKey("kept"));
  EXPECT_TRUE(h.LoggedContaining("moved aside to"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(h.home() + "/data"))
    if (e.path().filename().string().find("prefs.sqlite.unreadable-") == 0 &&
        e.path().extension() != ".sqlite-wal") {
      ++aside;
      EXPECT_EQ(fs::file_size(e.path()), 4096u);  // moved whole, never deleted
    }
  EXPECT_EQ(aside, 1);
  Prefs::SetInt("fresh", 2);  // the new store works
  EXPECT_TRUE(Prefs::Commit());
}

TEST(Prefs, AKillDuringWritesLosesNothingCommitted) {
  test::Harness h(false);
  eng::Engine::Shutdown();  // the child owns the store while it writes
  std::string home = h.home();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.home = home;
    eng::Engine::Init(cfg);
    eng::SceneManager::ClearRegistry();
    for (int frame = 1;; ++frame) {
      for (int k = 1; k <= 48; ++k) Prefs::SetInt("key" + std::to_string(k), frame);
      Prefs::SetInt("frame", frame);
      eng::Engine::Frame();
      if (frame == 200) {
        std::ofstream(home + "/ready") << "1";
      }
    }
  }
  for (int i = 0; i < 2000 && !fs::exists(home + "/ready"); ++i) usleep(5000);
  usleep(20000);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(fs::exists(home + "/ready"));
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.home = home;
  eng::Engine::Init(cfg);
  int frame = Prefs::GetInt("frame", -1);
  EXPECT_GE(frame, 200);
  for (int k = 1; k <= 48; ++k) EXPECT_EQ(Prefs::GetInt("key" + std::to_string(k)), frame) << k;  // one frame, whole
  EXPECT_FALSE(h.LoggedContaining("could not"));
}

}  // namespace
