// The real program, headless and scripted, on a store in trouble: what the run prints
// (the start-up's errors reach the script's output) and what is left of the files. Run
// as an ordinary user, since file modes do not stop root.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] StoreRun

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

using Output = test::ProgramOutput;

// The program as nobody when the test is root, from a copy nobody can reach wherever the
// build lies.
Output RunProgram(const std::string& home, const std::string& script) {
  if (geteuid() != 0) return test::RunProgram(SG_PROGRAM, home, script);
  const test::StagedProgram& staged = test::Staged(SG_PROGRAM);
  if (staged.program.empty()) {
    ADD_FAILURE() << "the program could not be placed where nobody reaches it: " << staged.why;
    return {};
  }
  return test::RunProgram(staged.program.c_str(), home, script, [&staged] {
    setenv("SWITCHGROOVE_ASSETS", staged.assets.c_str(), 1);
    if (chdir("/") != 0 || setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(97);
  });
}

// A valid store as the program writes it (WAL), holding kept = 1.
void MakeStore(const std::string& path, const char* extraRows = "") {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string sql =
      "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
      "INSERT INTO prefs VALUES('kept', 'int', 1);" +
      std::string(extraRows);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::string Value(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string v = "-";
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

std::string Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int MovedAside(const std::string& data) {
  int n = 0;
  for (auto& e : fs::directory_iterator(data))
    n += e.path().filename().string().find(".unreadable-") != std::string::npos;
  return n;
}

class StoreRun : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/sg-run-XXXXXX";
    home = mkdtemp(tmpl);
    data = home + "/data";
    db = data + "/prefs.sqlite";
    fs::create_directories(data);
    script = home + "/run.sgs";
    // A change after start-up, past the store's retry pace, then what the run holds.
    std::ofstream(script) << "frames 2\npref set int new 5\nframes 150\ndump prefs\n";
    chmod(home.c_str(), 0777);
    chmod(data.c_str(), 0777);
    chmod(script.c_str(), 0644);
  }
  void TearDown() override {
    chmod(data.c_str(), 0777);
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  std::string home, data, db, script;
};

// [SECTION] StoreRun

TEST_F(StoreRun, TroubleAtStartIsInTheOutputAndTheFileIsKeptAsItWas) {
  struct Case {
    const char* name;
    std::function<void(StoreRun&)> prepare;
    const char* error;  // the start of the one error line
    bool readsValues;   // the run holds kept = 1
  };
  const Case cases[] = {
      {"unreadable file",
       [](StoreRun& t) {
         MakeStore(t.db);
         chmod(t.db.c_str(), 0000);
       },
       "error: Preference store ", false},
      {"read-only file",
       [](StoreRun& t) {
         MakeStore(t.db);
         chmod(t.db.c_str(), 0444);
       },
       "error: Preference store ", true},
      {"read-only folder",
       [](StoreRun& t) {
         MakeStore(t.db);
         chmod(t.db.c_str(), 0666);
         chmod(t.data.c_str(), 0555);
       },
       "error: Preference store ", true},
      {"second copy",
       [](StoreRun& t) {
         MakeStore(t.db);
         chmod(t.db.c_str(), 0666);
       },
       "error: Another copy is already running with the folder ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.prepare(*this);
    int lock = -1;
    if (std::string(c.name) == "second copy") {
      lock = open((data + "/running.lock").c_str(), O_RDWR | O_CREAT, 0666);
      ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    std::string before = Bytes(db);
    Output r = RunProgram(home, script);
    if (lock >= 0) close(lock);
    EXPECT_EQ(r.rc, 0) << r.All();
    EXPECT_TRUE(r.HasStart(c.error)) << r.All();
    // Said once at the start and, for the run's own changes, once more at the end;
    // a second copy was told it keeps nothing.
    bool second = std::string(c.name) == "second copy";
    EXPECT_EQ(r.Count("error: "), second ? 1 : 2) << r.All();
    EXPECT_EQ(r.HasStart("error: Preferences could not be saved before closing: "), !second) << r.All();
    EXPECT_EQ(r.Has("pref kept int 1"), c.readsValues) << r.All();
    EXPECT_TRUE(r.Has("pref new int 5")) << r.All();  // the run goes on with the change in memory
    chmod(data.c_str(), 0777);
    chmod(db.c_str(), 0666);
    EXPECT_EQ(Bytes(db), before);  // not written, not moved
    EXPECT_EQ(MovedAside(data), 0);
    EXPECT_EQ(Value(db, "kept"), "1");
    EXPECT_EQ(Value(db, "new"), "-");
  }
}

TEST_F(StoreRun, ADamagedStoreIsMovedAsideAndAnUnreadableValueWarned) {
  std::ofstream(db, std::ios::binary) << std::string(4096, 'x');
  chmod(db.c_str(), 0666);
  Output r = RunProgram(home, script);
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.HasStart("error: Preference store " + db + " is damaged (file is not a database); moved aside to "))
      << r.All();
  EXPECT_EQ(MovedAside(data), 1);
  EXPECT_EQ(Value(db, "new"), "5");  // the fresh store keeps what the run changes

  TearDown();
  SetUp();
  MakeStore(db, "INSERT INTO prefs VALUES('odd', 'int', 'not a number');");
  chmod(db.c_str(), 0666);
  r = RunProgram(home, script);
  EXPECT_TRUE(r.Has("warning: Preference 'odd' has an unreadable value and is ignored")) << r.All();
  EXPECT_EQ(r.Count("error: "), 0) << r.All();
  EXPECT_EQ(Value(db, "new"), "5");
}

}  // namespace
