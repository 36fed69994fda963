// The preference store: typed values, per-frame commits, damaged files, kills.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/names.h"
#include "engine/loop.h"
#include "engine/notices.h"
#include "engine/platform.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] Prefs

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
namespace fs = std::filesystem;

std::string DbPath(const test::Harness& h) { return h.home() + "/data/prefs.sqlite"; }

// Another program's connection to the store file.
struct Other {
  sqlite3* db = nullptr;
  explicit Other(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Other() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // The value column of one key, as text; "-" when the row is missing.
  std::string Value(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string v = "-";
    if (sqlite3_step(st) == SQLITE_ROW)
      v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0) ?: (const unsigned char*)"NULL");
    sqlite3_finalize(st);
    return v;
  }
};

int MovedAside(const std::string& home) {
  int n = 0;
  for (auto& e : fs::directory_iterator(home + "/data"))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++n;
  return n;
}

int Count(const test::Harness& h, std::string_view part) {
  int n = 0;
  for (auto& l : h.log()) n += l.find(part) != std::string::npos;
  return n;
}

std::string NoticeText() {
  for (auto& n : eng::Notices::all())
    if (n.id == "prefs") return n.text;
  return "";
}

void StartEngine(const std::string& home) {
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = home;
  eng::Engine::Init(cfg);
}

// [SECTION] Prefs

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
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = h.home();
  eng::Engine::Init(cfg);
  EXPECT_FALSE(Prefs::HasKey("kept"));
  EXPECT_TRUE(h.LoggedContaining("moved aside to"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(h.home() + "/data"))
    if (e.path().filename().string().find("prefs.sqlite.unreadable-") == 0 && e.path().extension() != ".sqlite-wal") {
      ++aside;
      EXPECT_EQ(fs::file_size(e.path()), 4096u);  // moved whole, never deleted
    }
  EXPECT_EQ(aside, 1);
  Prefs::SetInt("fresh", 2);  // the new store works
  EXPECT_TRUE(Prefs::Commit());
}

// A store of 121 rows as the program writes it (settings of some length, so the table
// spans several pages), closed with its log checkpointed into the file.
void MakeRows(const std::string& path) {
  fs::remove(path);
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  Other o(path);
  o.Exec("PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);");
  o.Exec("BEGIN");
  for (int i = 0; i < 121; ++i) {
    const std::string sql = "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'string', '" +
                            std::string(60, static_cast<char>('a' + i % 26)) + "')";
    o.Exec(sql.c_str());
  }
  o.Exec("COMMIT");
}

// Writes garbage over one page (numbered from 1) of the file.
void Spoil(const std::string& path, int page) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(page - 1) * 1024 + 8);
  f << std::string(1000, '\xA5');
}

// The page of the table that holds the row of `key` (its value beside it).
int LeafOf(const std::string& path, int key) {
  std::ifstream f(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(f), {});
  const std::string k = "key" + std::to_string(key), v(60, static_cast<char>('a' + key % 26));
  for (std::size_t at = 0; at + 1024 <= bytes.size(); at += 1024) {
    const std::string page = bytes.substr(at, 1024);
    const std::size_t kat = page.find(k);
    if (kat != std::string::npos && page.find(v, kat) != std::string::npos) return static_cast<int>(at / 1024) + 1;
  }
  return 0;
}

int PageOf(const std::string& path, const char* name) {
  Other o(path);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(o.db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
  const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  return page;
}

// Every row that can still be read comes back into the fresh store, and the notice says
// how many: all of them when only the key index is damaged, those on both sides of a
// damaged page of the table itself.
TEST(Prefs, ADamagedStoreGivesBackEveryRowThatCanStillBeRead) {
  test::Harness h(false);
  eng::Engine::Shutdown();
  const std::string db = DbPath(h);
  const struct {
    const char* name;
    bool table;  // the damage is in the table, else in its index
    int least, most;
  } cases[] = {{"index", false, 121, 121}, {"table", true, 90, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRows(db);
    // The table's page that holds the middle row, or the key index's root.
    const int page = c.table ? LeafOf(db, 60) : PageOf(db, "sqlite_autoindex_prefs_1");
    ASSERT_GT(page, 1);
    Spoil(db, page);
    h.ClearLog();
    StartEngine(h.home());
    int back = 0;
    for (int i = 0; i < 121; ++i) back += Prefs::HasKey("key" + std::to_string(i));
    EXPECT_GE(back, c.least);
    EXPECT_LE(back, c.most);
    EXPECT_TRUE(Prefs::HasKey("key0")) << "the rows before the damage";
    EXPECT_TRUE(Prefs::HasKey("key120")) << "and after it";
    EXPECT_EQ(Prefs::GetString("key3"), std::string(60, 'd'));
    EXPECT_TRUE(h.LoggedContaining("moved aside to"));
    EXPECT_TRUE(
        h.LoggedContaining("; " + std::to_string(back) + " settings were read back from it into a fresh store"));
    EXPECT_EQ(NoticeText(),
              "Your settings file was damaged: " + std::to_string(back) + " settings were saved from it.");
    EXPECT_EQ(MovedAside(h.home()), 1);
    EXPECT_FALSE(fs::exists(db + ".salvage"));
    eng::Engine::Shutdown();
    // In the file, not only in memory.
    Other o(db);
    EXPECT_EQ(o.Value("key120"), std::string(60, 'a' + 120 % 26));
    o.Close();
    for (auto& e : fs::directory_iterator(h.home() + "/data"))
      if (e.path().filename().string().find(".unreadable-") != std::string::npos) fs::remove(e.path());
  }
}

// A stop at each step of setting a damaged store aside: the next start still has every
// row that could be read, from the damaged store or from its salvage.
TEST(Prefs, AStopWhileADamagedStoreIsSetAsideLosesNoReadableRow) {
  test::Harness h(false);
  eng::Engine::Shutdown();
  const std::string db = DbPath(h);
  for (const char* at : {"salvage written", "store moved", "moved aside", "salvage in place"}) {
    SCOPED_TRACE(at);
    fs::remove_all(h.home() + "/data");
    fs::create_directories(h.home() + "/data");
    MakeRows(db);
    Spoil(db, PageOf(db, "sqlite_autoindex_prefs_1"));
    const pid_t pid = fork();
    if (pid == 0) {
      Prefs::SetStepHookForTests([at](std::string_view step) {
        if (step == at) _exit(0);
      });
      Prefs::Open(db);
      _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    StartEngine(h.home());
    int back = 0;
    for (int i = 0; i < 121; ++i) back += Prefs::HasKey("key" + std::to_string(i));
    EXPECT_EQ(back, 121);
    std::printf("kill-point store: %-16s the next start has %d of 121 rows\n", at, back);
    eng::Engine::Shutdown();
    EXPECT_FALSE(fs::exists(db + ".salvage"));
  }
}

// A FIFO (or a folder) where the store belongs is refused at once: opening it would wait
// for a writer that never comes.
TEST(Prefs, AStorePathThatIsNoFileIsRefusedAtOnce) {
  test::Harness h(false);
  eng::Engine::Shutdown();
  const std::string db = DbPath(h);
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "folder");
    fs::remove_all(h.home() + "/data");
    fs::create_directories(h.home() + "/data");
    if (fifo) ASSERT_EQ(mkfifo(db.c_str(), 0644), 0);
    else fs::create_directories(db);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(10);  // a start that hangs ends here, and the test fails
      StartEngine(h.home());
      const bool told = NoticeText() == "Your saved settings can't be read right now, so the app uses the defaults.";
      Prefs::SetInt("x", 1);
      eng::Engine::Frame();
      eng::Engine::Shutdown();
      _exit(told ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the start hung";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fifo ? fs::is_fifo(db) : fs::is_directory(db), true) << "left as it was";
    EXPECT_EQ(MovedAside(h.home()), 0);
  }
  h.ClearLog();
  StartEngine(h.home());
  EXPECT_TRUE(h.LoggedContaining("error: Preference store " + db + " is not a regular file; it is left alone"));
}

TEST(Prefs, AKillDuringWritesLosesNothingCommitted) {
  test::Harness h(false);
  eng::Engine::Shutdown();  // the child owns the store while it writes
  std::string home = h.home();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::EngineConfig cfg;
    cfg.names = app::Names();
    cfg.headless = true;
    cfg.home = home;
    eng::Engine::Init(cfg);
    eng::SceneManager::ClearRegistry();
    for (int frame = 1;; ++frame) {
      for (int k = 1; k <= 48; ++k) Prefs::SetInt("key" + std::to_string(k), frame);
      Prefs::SetInt("frame", frame);
      eng::Engine::Frame();
      if (frame == 200) { std::ofstream(home + "/ready") << "1"; }
    }
  }
  for (int i = 0; i < 2000 && !fs::exists(home + "/ready"); ++i) usleep(5000);
  usleep(20000);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(fs::exists(home + "/ready"));
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = home;
  eng::Engine::Init(cfg);
  int frame = Prefs::GetInt("frame", -1);
  EXPECT_GE(frame, 200);
  for (int k = 1; k <= 48; ++k) EXPECT_EQ(Prefs::GetInt("key" + std::to_string(k)), frame) << k;  // one frame, whole
  EXPECT_FALSE(h.LoggedContaining("could not"));
}

// Another program holds the store: a rollback-journal store under its exclusive lock
// (nothing can be read) or a WAL store under its write lock (read, not written). The
// file is kept, the run says so once, and what it changed is written once the lock goes.
TEST(Prefs, ALockedStoreIsKeptAndTheChangesAreWrittenWhenItIsFree) {
  for (bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback journal, exclusive lock" : "WAL, write lock");
    test::Harness h(false);
    eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
    Prefs::SetInt("kept", 1);
    h.Frames(1);
    eng::Engine::Shutdown();
    Other other(DbPath(h));
    if (rollback) {
      ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE;"
                           "UPDATE prefs SET value = 2 WHERE key = 'kept'"),
                SQLITE_OK);  // keeps the lock
    } else {
      ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    }
    h.ClearLog();
    StartEngine(h.home());
    h.Load("A");
    if (rollback) {
      EXPECT_FALSE(Prefs::HasKey("kept"));  // nothing could be read
      EXPECT_TRUE(h.LoggedContaining("is in use by another program"));
      EXPECT_EQ(NoticeText(), "Settings are waiting to be saved: another program is using the settings file.");
    } else {
      EXPECT_EQ(Prefs::GetInt("kept"), 1);  // read as it was
    }
    Prefs::SetInt("new", 5);
    int tries = Prefs::writeAttempts();
    h.Seconds(5);  // about 300 frames: tried gently, told once
    EXPECT_LE(Prefs::writeAttempts() - tries, 5 / Prefs::kRetrySeconds + 2);
    EXPECT_FALSE(Prefs::keepsChanges());
    EXPECT_TRUE(Prefs::HasUncommitted());
    EXPECT_EQ(Count(h, "error: "), 1) << (h.log().empty() ? "" : h.log().back());
    EXPECT_EQ(NoticeText(), "Settings are waiting to be saved: another program is using the settings file.");
    if (rollback) other.Close();
    else other.Exec("COMMIT");
    h.Seconds(Prefs::kRetrySeconds + 0.1);
    EXPECT_TRUE(Prefs::keepsChanges());
    EXPECT_FALSE(Prefs::HasUncommitted());
    EXPECT_TRUE(h.Logged("Preferences are saved again"));
    EXPECT_EQ(NoticeText(), "");
    EXPECT_EQ(Prefs::GetInt("kept"), rollback ? 2 : 1);  // the file's value came back in
    EXPECT_EQ(MovedAside(h.home()), 0);
    h.Restart();
    EXPECT_EQ(Prefs::GetInt("new"), 5);
    EXPECT_EQ(Prefs::GetInt("kept"), rollback ? 2 : 1);
  }
}

TEST(Prefs, AFullDiskKeepsTheChangesAndWritesThemWhenThereIsRoomAgain) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  Prefs::SetInt("kept", 1);
  h.Frames(1);
  Other other(DbPath(h));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(other.db, "PRAGMA page_count", -1, &st, nullptr);
  sqlite3_step(st);
  int now = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  Prefs::SetPageLimitForTests(now);
  Prefs::SetString("PlaylistSong1Title", std::string(64 * 1024, 'a'));  // needs pages the disk doesn't have
  Prefs::SetInt("VolumeKey", 3);
  h.Seconds(3);
  EXPECT_FALSE(Prefs::keepsChanges());
  EXPECT_EQ(Count(h, "error: "), 1);
  EXPECT_TRUE(h.LoggedContaining("Preferences could not be saved (database or disk is full)"));
  EXPECT_EQ(NoticeText(), "The disk is full: settings changes are waiting to be saved.");
  EXPECT_EQ(other.Value("VolumeKey"), "-");  // one transaction: nothing half-written
  Prefs::SetPageLimitForTests(0);
  h.Seconds(Prefs::kRetrySeconds + 0.1);
  EXPECT_TRUE(Prefs::keepsChanges());
  EXPECT_EQ(NoticeText(), "");
  EXPECT_EQ(other.Value("VolumeKey"), "3");
  h.Restart();
  EXPECT_EQ(Prefs::GetString("PlaylistSong1Title").size(), 64u * 1024);
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
}

// The file format's write-version byte raised: SQLite reads the store and refuses writes.
TEST(Prefs, AStoreThatOpensButCannotBeWrittenIsReadAndSaysSoOnce) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  Prefs::SetInt("kept", 7);
  h.Frames(1);
  eng::Engine::Shutdown();
  {
    std::fstream f(DbPath(h), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(3);
  }
  auto before = fs::file_size(DbPath(h));
  h.ClearLog();
  StartEngine(h.home());
  h.Load("A");
  EXPECT_EQ(Prefs::GetInt("kept"), 7);
  EXPECT_FALSE(Prefs::keepsChanges());
  EXPECT_TRUE(h.LoggedContaining("cannot be written"));
  EXPECT_EQ(NoticeText(), "Settings can't be saved right now, so changes will be lost when the app closes.");
  Prefs::SetInt("kept", 8);
  h.Seconds(5);
  EXPECT_EQ(Count(h, "error: "), 1);
  EXPECT_EQ(MovedAside(h.home()), 0);
  EXPECT_EQ(fs::file_size(DbPath(h)), before);
}

TEST(Prefs, NonFiniteFloatsAreNeverStoredAndKeysKeepEveryByte) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  Prefs::SetFloat("ReinforcementTimeKey", 4);
  for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    h.ClearLog();
    Prefs::SetFloat("ReinforcementTimeKey", bad);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 4);
    EXPECT_TRUE(h.LoggedContaining("warning: Preference 'ReinforcementTimeKey' = ")) << bad;
  }
  const std::string nul("a\0b", 3);
  Prefs::SetString(nul, "x");
  Prefs::SetString("a", "short");
  h.Frames(1);
  eng::Engine::Shutdown();
  {
    Other other(DbPath(h));  // values another program (or an older copy) left there
    other.Exec("INSERT INTO prefs VALUES('inf', 'float', 9e999), ('huge', 'float', 1e300), ('nan', 'float', NULL)");
  }
  h.ClearLog();
  StartEngine(h.home());
  EXPECT_EQ(Prefs::GetString(nul), "x");
  EXPECT_EQ(Prefs::GetString("a"), "short");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 4);
  for (const char* k : {"inf", "huge", "nan"}) {
    EXPECT_FALSE(Prefs::HasKey(k)) << k;
    EXPECT_TRUE(h.Logged(std::string("warning: Preference '") + k + "' has an unreadable value and is ignored")) << k;
  }
}

// Two copies started at once on a new home: one owns the store, the other reads it and
// writes nothing; no file is ever moved aside and the owner's writes land in the store.
TEST(Prefs, TwoCopiesStartedAtOnceShareNothingButTheReading) {
  test::Harness h(false);
  eng::Engine::Shutdown();
  for (int round = 0; round < 10; ++round) {
    std::string home = h.home() + "/round" + std::to_string(round);
    pid_t kids[2];
    for (int c = 0; c < 2; ++c) {
      kids[c] = fork();
      ASSERT_GE(kids[c], 0);
      if (kids[c] == 0) {
        bool second = false;
        int sink = eng::AddLogSink([&](eng::LogLevel, std::string_view t) {
          if (t.find("Another copy is already running") != std::string_view::npos) second = true;
        });
        StartEngine(home);
        eng::SceneManager::ClearRegistry();
        for (int f = 0; f < 30; ++f) {
          Prefs::SetInt("copy" + std::to_string(c), f + 1);
          eng::Engine::Frame();
        }
        bool kept = Prefs::keepsChanges();
        eng::Engine::Shutdown();
        eng::RemoveLogSink(sink);
        std::ofstream(home + "/report" + std::to_string(c)) << (second ? "second" : "owner") << ' ' << kept;
        _exit(0);
      }
    }
    for (pid_t k : kids) waitpid(k, nullptr, 0);
    EXPECT_EQ(MovedAside(home), 0) << round;
    Other store(home + "/data/prefs.sqlite");
    for (int c = 0; c < 2; ++c) {
      std::ifstream r(home + "/report" + std::to_string(c));
      std::string role;
      int kept = -1;
      r >> role >> kept;
      SCOPED_TRACE("round " + std::to_string(round) + " copy " + std::to_string(c) + " " + role);
      if (role == "owner") {
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(store.Value("copy" + std::to_string(c)), "30");
      } else {
        ASSERT_EQ(role, "second");
        EXPECT_EQ(kept, 0);
        EXPECT_EQ(store.Value("copy" + std::to_string(c)), "-");  // left the store alone
      }
    }
  }
}

TEST(Prefs, ASecondCopyReadsTheStoreAndKeepsNoChanges) {
  test::Harness outer(false);
  eng::Engine::Shutdown();
  std::string home = outer.home() + "/Class 5?#%41";  // a folder name that means something in a URI
  StartEngine(home);
  Prefs::SetInt("kept", 4);
  eng::Engine::Frame();
  eng::Engine::Shutdown();
  test::Harness& h = outer;  // its log sink hears the second copy
  int fd = open((home + "/data/running.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);  // the first copy
  h.ClearLog();
  StartEngine(home);
  EXPECT_FALSE(eng::Platform::OwnsDataFolder());  // what every writer asks
  EXPECT_TRUE(h.LoggedContaining("error: Another copy is already running with the folder " + home));
  bool told = false;
  for (auto& n : eng::Notices::all()) told = told || n.id == "copy";
  EXPECT_TRUE(told);
  EXPECT_EQ(Prefs::GetInt("kept"), 4);
  Prefs::SetInt("kept", 5);
  h.Frames(3);
  eng::Engine::Shutdown();
  EXPECT_TRUE(eng::Platform::OwnsDataFolder());
  close(fd);
  StartEngine(home);
  EXPECT_TRUE(eng::Platform::OwnsDataFolder());
  EXPECT_EQ(Prefs::GetInt("kept"), 4);
}

}  // namespace
