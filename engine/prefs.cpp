#include "engine/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "engine/log.h"
#include "engine/notices.h"

// Index:
// [SECTION] State
// [SECTION] Connecting and reading
// [SECTION] Telling the user
// [SECTION] Open and close
// [SECTION] Values
// [SECTION] Commit

namespace eng {
namespace {

// [SECTION] State

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// How long a first open waits for another program's lock; every later try, and every
// commit, waits a few milliseconds at most, so a frame never stalls on the store.
constexpr int kOpenBusyMs = 500;
constexpr int kFrameBusyMs = 5;

// What a failure means for the file: only a damaged one is moved aside.
enum class Trouble { None, Damaged, Busy, ReadOnly, Full, Unreadable };

struct Store {
  sqlite3* db = nullptr;  // the connection that writes
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::string path;
  ValueMap values;
  std::set<std::string, std::less<>> dirty;  // keys changed since the last commit
  bool clearAll = false;                     // delete-all since the last commit
  bool readOnlyCopy = false;                 // another copy owns the file
  bool loaded = false;                       // values hold what the file held
  bool failing = false;                      // the last write failed; told once
  double nextTry = 0;
  int pageLimit = 0;
  int attempts = 0;
};
Store g;
std::function<void(std::string_view)> g_stepHook;
void Step(std::string_view step) {
  if (g_stepHook) g_stepHook(step);
}

const char* TypeName(const Value& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

Trouble Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_OK: return Trouble::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Trouble::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Trouble::Busy;
    case SQLITE_READONLY: return Trouble::ReadOnly;
    case SQLITE_FULL: return Trouble::Full;
    default: return Trouble::Unreadable;
  }
}

struct Failure {
  Trouble trouble = Trouble::None;
  std::string why;
};

Failure FailureOf(sqlite3* db, int rc) {
  int code = db ? sqlite3_extended_errcode(db) : rc;
  if (code == SQLITE_OK) code = rc;
  return {Classify(code), db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

void FinalizeWriter() {
  if (g.upsert) sqlite3_finalize(g.upsert);
  if (g.remove) sqlite3_finalize(g.remove);
  if (g.db) sqlite3_close(g.db);
  g.upsert = g.remove = nullptr;
  g.db = nullptr;
}

// [SECTION] Connecting and reading

// Reads every row; a row whose value can't be used is skipped with a warning.
// Rows read before a failure stay in `out`.
int ReadRows(sqlite3* db, ValueMap& out, const char* order = "") {
  sqlite3_stmt* all = nullptr;
  int rc =
      sqlite3_prepare_v2(db, (std::string("SELECT key, type, value FROM prefs") + order).c_str(), -1, &all, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    std::size_t kn = static_cast<std::size_t>(sqlite3_column_bytes(all, 0));
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    if (!k || !t) continue;
    std::string key(k, kn);  // a key may hold a NUL byte
    std::string_view type = t;
    int vt = sqlite3_column_type(all, 2);
    if (type == "int" && vt == SQLITE_INTEGER) {
      out.emplace(key, static_cast<int>(sqlite3_column_int64(all, 2)));
    } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER) &&
               std::isfinite(static_cast<float>(sqlite3_column_double(all, 2)))) {
      out.emplace(key, static_cast<float>(sqlite3_column_double(all, 2)));
    } else if (type == "string" && vt == SQLITE_TEXT) {
      const unsigned char* v = sqlite3_column_text(all, 2);
      out.emplace(
          key, std::string(reinterpret_cast<const char*>(v), static_cast<std::size_t>(sqlite3_column_bytes(all, 2))));
    } else {
      LogWarning("Preference '" + key + "' has an unreadable value and is ignored");
    }
  }
  sqlite3_finalize(all);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The file's values arrive after the run began without them: what the run changed since
// is newer and stays; a delete-all since then means the file's values are gone too.
void MergeRead(ValueMap& read) {
  if (g.clearAll) return;
  for (auto& [k, v] : read)
    if (!g.dirty.count(k)) g.values.insert_or_assign(k, std::move(v));
}

// Opens the writing connection: checks the file, sets WAL, makes the table, reads the
// rows when they were not read yet.
Failure Connect(int busyMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    Failure f = FailureOf(db, code);
    sqlite3_close(db);
    return f;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyMs);
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  bool ok =
      rc == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) ?: "") == "ok";
  sqlite3_finalize(check);
  if (!ok) {
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      sqlite3_close(db);
      return {Trouble::Damaged, "integrity check failed"};
    }
    return fail(rc);
  }
  // WAL: a commit is one append, and a killed process never loses a committed frame.
  char* msg = nullptr;
  rc = sqlite3_exec(db,
                    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);",
                    nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (rc != SQLITE_OK) return fail(rc);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    return {Trouble::ReadOnly, "the file is read-only"};
  }
  if (!g.loaded) {
    ValueMap read;
    if ((rc = ReadRows(db, read)) != SQLITE_OK) return fail(rc);
    MergeRead(read);
    g.loaded = true;
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  if ((rc = sqlite3_prepare_v2(db,
                               "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                               -1, &upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr)) != SQLITE_OK) {
    if (upsert) sqlite3_finalize(upsert);
    return fail(rc);
  }
  sqlite3_busy_timeout(db, kFrameBusyMs);
  if (g.pageLimit > 0)
    sqlite3_exec(db, ("PRAGMA max_page_count=" + std::to_string(g.pageLimit)).c_str(), nullptr, nullptr, nullptr);
  g.db = db;
  g.upsert = upsert;
  g.remove = remove;
  return {};
}

// A URI of the path: the characters a URI gives a meaning are written as %XX.
std::string FileUri(const std::string& path) {
  std::string file = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      file += hex;
    } else {
      file += c;
    }
  }
  return file;
}

// Reads the rows without writing anything: read-only, then (for a folder where not even
// the WAL's side files can be made) as an unchanging file.
bool ReadOnlyRead() {
  if (!std::filesystem::exists(g.path)) return false;
  const std::string file = FileUri(g.path);
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    std::string uri = file + mode;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    ValueMap read;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kOpenBusyMs);
      rc = ReadRows(db, read);
    }
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
      MergeRead(read);
      g.loaded = true;
      return true;
    }
    // Reading past another program's lock could see half a write: wait for it instead.
    if (Classify(rc) == Trouble::Busy) return false;
  }
  return false;
}

std::string MoveAside(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string target = path + ".unreadable-" + stamp;
  for (int n = 1; std::filesystem::exists(target); ++n)
    target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) return "";
  Step("store moved");
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code e2;
    if (std::filesystem::exists(path + side)) std::filesystem::rename(path + side, target + side, e2);
  }
  return target;
}

// Every row of a damaged store that can still be read: the table from its first row up
// to the damage, then from its last row down to it. Reads only, never writes.
ValueMap SalvageRows(const std::string& path) {
  ValueMap best;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    ValueMap rows;
    if (sqlite3_open_v2((FileUri(path) + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db, kFrameBusyMs);
      ReadRows(db, rows);
      ValueMap back;
      ReadRows(db, back, " ORDER BY rowid DESC");
      rows.merge(back);  // a key read forward keeps that value
    }
    sqlite3_close(db);
    if (rows.size() > best.size()) best = std::move(rows);
  }
  return best;
}

// Writes the rows into a new store at `fresh` in one transaction (a rollback journal,
// so a closed store is one file). False leaves no file.
bool WriteSalvage(const std::string& fresh, const ValueMap& rows) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_stmt* put = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db,
                      "PRAGMA journal_mode=DELETE; BEGIN;"
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);",
                      nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
  for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
    const auto& [key, v] = *it;
    sqlite3_reset(put);
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(put, 2, TypeName(v), -1, SQLITE_STATIC);
    if (v.index() == 0) sqlite3_bind_int64(put, 3, std::get<int>(v));
    else if (v.index() == 1) sqlite3_bind_double(put, 3, std::get<float>(v));
    else
      sqlite3_bind_text(put, 3, std::get<std::string>(v).data(), static_cast<int>(std::get<std::string>(v).size()),
                        SQLITE_STATIC);
    rc = sqlite3_step(put);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (put) sqlite3_finalize(put);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (sqlite3_close(db) != SQLITE_OK || rc != SQLITE_OK) {
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    std::filesystem::remove(fresh + "-journal", ec);
    return false;
  }
  return true;
}

// The salvage of a damaged store is written beside it and then takes its place; a run
// stopped between the two finds it here.
std::string SalvagePath(const std::string& path) { return path + ".salvage"; }

void FinishSalvage(const std::string& path) {
  const std::string fresh = SalvagePath(path);
  std::error_code ec;
  if (!std::filesystem::exists(fresh, ec)) return;
  if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(fresh + "-journal", ec)) {
    // A log the damaged store left behind belongs to it, not to the salvage.
    for (const char* side : {"-wal", "-shm"})
      if (std::filesystem::exists(path + side, ec))
        std::filesystem::rename(path + side, path + ".unreadable-left" + side, ec);
    std::filesystem::rename(fresh, path, ec);
    if (!ec) {
      Log("The settings read back from a damaged store are in place");
      return;
    }
  }
  // Written only in part, or the damaged store is still there: it is salvaged again.
  std::filesystem::remove(fresh, ec);
  std::filesystem::remove(fresh + "-journal", ec);
}

// A FIFO, a device or a folder where the store belongs would hang or fail every open.
bool IsOtherThanAFile(const std::string& path) {
  for (const char* side : {"", "-wal", "-shm"}) {
    struct stat st {};
    if (stat((path + side).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return true;
  }
  return false;
}

// [SECTION] Telling the user

constexpr const char* kNoticeId = "prefs";

const char* NoticeFor(Trouble t) {
  switch (t) {
    case Trouble::Busy: return "Settings are waiting to be saved: another program is using the settings file.";
    case Trouble::Full: return "The disk is full: settings changes are waiting to be saved.";
    default: return "Settings can't be saved right now, so changes will be lost when the app closes.";
  }
}

// A write that failed: said once per spell of failures, then retried quietly.
void NoteWriteFailure(const Failure& f) {
  Notices::Post(kNoticeId, NoticeFor(f.trouble));
  if (g.failing) return;
  g.failing = true;
  LogError("Preferences could not be saved (" + f.why + "); the changes are kept and saved as soon as " + g.path +
           " can be written");
}

void NoteWriteRecovered() {
  if (!g.failing) return;
  g.failing = false;
  Notices::Clear(kNoticeId);
  Log("Preferences are saved again");
}

// Opens the writing connection again after a failure; a damaged file found now is left
// as it is (it may be another program's file half-written): the run keeps its values.
bool Reconnect() {
  if (g.db) return true;
  Failure f = Connect(kFrameBusyMs);
  if (f.trouble == Trouble::None) return true;
  NoteWriteFailure(f);
  return false;
}

}  // namespace

// [SECTION] Open and close

bool Prefs::Open(const std::string& path, Access access) {
  Close();
  Notices::Clear(kNoticeId);
  g = Store{};
  g.path = path;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (IsOtherThanAFile(path)) {
    // Refused at once, never opened: the run keeps its changes in memory only.
    g.readOnlyCopy = true;
    LogError("Preference store " + path + " is not a regular file; it is left alone and changes will not be kept");
    Notices::Post(kNoticeId, "Your saved settings can't be read right now, so the app uses the defaults.");
    return false;
  }
  if (access == Access::ReadOnly) {
    g.readOnlyCopy = true;
    if (!ReadOnlyRead() && std::filesystem::exists(path))
      LogWarning("Preference store " + path + " could not be read; starting with default preferences");
    return false;
  }
  FinishSalvage(path);
  Failure f = Connect(kOpenBusyMs);
  if (f.trouble == Trouble::None) return true;
  if (f.trouble == Trouble::Damaged) {
    g.values.clear();
    // What can still be read goes into a fresh store beside it first, which then takes
    // its place: a stop at any step keeps either the damaged store or the salvage.
    const ValueMap rows = SalvageRows(path);
    const std::string fresh = SalvagePath(path);
    const bool salvaged = !rows.empty() && WriteSalvage(fresh, rows);
    if (salvaged) Step("salvage written");
    std::string aside = MoveAside(path);
    if (!aside.empty()) {
      Step("moved aside");
      std::error_code e2;
      if (salvaged) std::filesystem::rename(fresh, path, e2);
      if (salvaged && !e2) Step("salvage in place");
      const int back = salvaged && !e2 ? static_cast<int>(rows.size()) : 0;
      LogError("Preference store " + path + " is damaged (" + f.why + "); moved aside to " + aside + "; " +
               (back ? std::to_string(back) + " settings were read back from it into a fresh store"
                     : std::string("nothing could be read back from it; starting with empty preferences")));
      Notices::Post(kNoticeId,
                    back ? "Your settings file was damaged: " + std::to_string(back) +
                               (back == 1 ? " setting was" : " settings were") + " saved from it."
                         : std::string("Your settings file was damaged, and the app starts with the defaults."));
      f = Connect(kOpenBusyMs);
      if (f.trouble == Trouble::None) return true;
    } else {
      if (salvaged) std::filesystem::remove(fresh, ec);
      LogError("Preference store " + path + " is damaged (" + f.why +
               ") and could not be moved aside; it is kept as it is");
      g.loaded = true;  // nothing of it can be read
    }
  }
  bool exists = std::filesystem::exists(path);
  bool read = f.trouble != Trouble::Damaged && ReadOnlyRead();
  if (read) {
    LogError("Preference store " + path + " cannot be written (" + f.why +
             "); running with the saved preferences; changes will be kept only once it can be written");
  } else if (f.trouble == Trouble::Busy) {
    LogError("Preference store " + path + " is in use by another program (" + f.why +
             "); it is kept as it is; running with default preferences until it is free");
  } else if (exists && f.trouble != Trouble::Damaged) {
    LogError("Preference store " + path + " cannot be read (" + f.why +
             "); it is kept as it is; running with default preferences");
  } else if (!exists) {
    LogError("Preference store " + path + " could not be created (" + f.why + "); changes will not be kept");
  }
  g.failing = true;  // said: the next failures stay quiet until a write succeeds
  Notices::Post(kNoticeId, !read && exists && f.trouble != Trouble::Busy
                               ? "Your saved settings can't be read right now, so the app uses the defaults."
                               : NoticeFor(f.trouble));
  return false;
}

void Prefs::Close() {
  if (!g.readOnlyCopy && HasUncommitted()) {
    if (g.db) sqlite3_busy_timeout(g.db, kOpenBusyMs);  // the last chance may wait a little
    if (!Commit()) {
      LogError("Preferences could not be saved before closing: " +
               std::to_string(g.dirty.size() + (g.clearAll ? 1 : 0)) + " changes are lost");
    }
  }
  FinalizeWriter();
  g.values.clear();
  g.dirty.clear();
  g.clearAll = false;
  g.loaded = false;
  g.failing = false;
  g.readOnlyCopy = false;
}

bool Prefs::IsOpen() { return g.db != nullptr; }
bool Prefs::keepsChanges() { return g.db != nullptr && !g.failing; }
const std::string& Prefs::path() { return g.path; }

void Prefs::SetStepHookForTests(std::function<void(std::string_view step)> hook) { g_stepHook = std::move(hook); }

void Prefs::SetPageLimitForTests(int pages) {
  g.pageLimit = pages;
  if (g.db) {
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 1073741823);
    sqlite3_exec(g.db, sql.c_str(), nullptr, nullptr, nullptr);
  }
}

// [SECTION] Values

namespace {
void MarkDirty(std::string_view key) { g.dirty.emplace(key); }
}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
  auto it = g.values.find(key);
  if (it == g.values.end() || it->second.index() != 0) return def;
  return std::get<int>(it->second);
}
float Prefs::GetFloat(std::string_view key, float def) {
  auto it = g.values.find(key);
  if (it == g.values.end() || it->second.index() != 1) return def;
  return std::get<float>(it->second);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  auto it = g.values.find(key);
  if (it == g.values.end() || it->second.index() != 2) return std::string(def);
  return std::get<std::string>(it->second);
}

void Prefs::SetInt(std::string_view key, int v) {
  auto it = g.values.find(key);
  if (it != g.values.end() && it->second.index() == 0 && std::get<int>(it->second) == v) return;
  g.values.insert_or_assign(std::string(key), Value{v});
  MarkDirty(key);
}
void Prefs::SetFloat(std::string_view key, float v) {
  if (!std::isfinite(v)) {
    LogWarning("Preference '" + std::string(key) + "' = " + Str(v) + " is not a number that can be kept; not stored");
    return;
  }
  auto it = g.values.find(key);
  if (it != g.values.end() && it->second.index() == 1 && std::get<float>(it->second) == v) return;
  g.values.insert_or_assign(std::string(key), Value{v});
  MarkDirty(key);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
  auto it = g.values.find(key);
  if (it != g.values.end() && it->second.index() == 2 && std::get<std::string>(it->second) == v) return;
  g.values.insert_or_assign(std::string(key), Value{std::string(v)});
  MarkDirty(key);
}
bool Prefs::HasKey(std::string_view key) { return g.values.find(key) != g.values.end(); }
void Prefs::DeleteKey(std::string_view key) {
  auto it = g.values.find(key);
  if (it == g.values.end()) return;
  g.values.erase(it);
  MarkDirty(key);
}
void Prefs::DeleteAll() {
  g.values.clear();
  g.dirty.clear();
  g.clearAll = true;
}

bool Prefs::HasUncommitted() { return g.clearAll || !g.dirty.empty(); }

// [SECTION] Commit

int Prefs::writeAttempts() { return g.attempts; }

bool Prefs::Commit() {
  if (g.readOnlyCopy) return !HasUncommitted();
  ++g.attempts;
  if (!g.db && !Reconnect()) return false;
  if (!HasUncommitted()) {
    NoteWriteRecovered();
    return true;
  }
  auto exec = [](const char* sql) { return sqlite3_exec(g.db, sql, nullptr, nullptr, nullptr); };
  int rc = exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && g.clearAll) rc = exec("DELETE FROM prefs");
  for (auto it = g.dirty.begin(); rc == SQLITE_OK && it != g.dirty.end(); ++it) {
    const std::string& key = *it;
    auto v = g.values.find(key);
    sqlite3_stmt* st = v == g.values.end() ? g.remove : g.upsert;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (v != g.values.end()) {
      sqlite3_bind_text(st, 2, TypeName(v->second), -1, SQLITE_STATIC);
      if (v->second.index() == 0) sqlite3_bind_int64(st, 3, std::get<int>(v->second));
      else if (v->second.index() == 1) sqlite3_bind_double(st, 3, std::get<float>(v->second));
      else {
        const std::string& s = std::get<std::string>(v->second);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(st);
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc == SQLITE_OK) {
    g.dirty.clear();
    g.clearAll = false;
    NoteWriteRecovered();
    return true;
  }
  Failure f = FailureOf(g.db, rc);
  if (!sqlite3_get_autocommit(g.db)) exec("ROLLBACK");
  NoteWriteFailure(f);
  if (f.trouble != Trouble::Busy && f.trouble != Trouble::Full) FinalizeWriter();  // the next try opens afresh
  return false;
}

void Prefs::CommitFrame(double now) {
  if (g.readOnlyCopy) return;
  bool waiting = g.failing || !g.db;
  if (!waiting && !HasUncommitted()) return;
  if (waiting && now < g.nextTry) return;
  if (!Commit()) g.nextTry = now + kRetrySeconds;
}

void Prefs::ForEach(const std::function<void(const std::string&, Type, const std::string&)>& fn) {
  for (auto& [k, v] : g.values) {
    switch (v.index()) {
      case 0: fn(k, Type::Int, std::to_string(std::get<int>(v))); break;
      case 1: fn(k, Type::Float, Str(std::get<float>(v))); break;
      default: fn(k, Type::String, std::get<std::string>(v)); break;
    }
  }
}

}  // namespace eng
