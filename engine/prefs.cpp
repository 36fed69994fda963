#include "engine/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "engine/log.h"

namespace eng {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::string path;
  std::map<std::string, Value, std::less<>> values;
  std::set<std::string, std::less<>> dirty;  // keys changed since the last commit
  bool clearAll = false;                     // delete-all since the last commit
};
Store g;

const char* TypeName(const Value& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

void Finalize() {
  if (g.upsert) sqlite3_finalize(g.upsert);
  if (g.remove) sqlite3_finalize(g.remove);
  if (g.db) sqlite3_close(g.db);
  g.upsert = g.remove = nullptr;
  g.db = nullptr;
}

bool Exec(const char* sql, std::string* err) {
  char* msg = nullptr;
  int rc = sqlite3_exec(g.db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    if (err) *err = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// Opens the database and reads every row into memory; on failure says why.
bool TryOpen(const std::string& path, std::string* err) {
  if (sqlite3_open_v2(path.c_str(), &g.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *err = g.db ? sqlite3_errmsg(g.db) : "cannot open";
    Finalize();
    return false;
  }
  sqlite3_busy_timeout(g.db, 2000);
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(g.db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    *err = sqlite3_errmsg(g.db);
    Finalize();
    return false;
  }
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) ?: "") == "ok";
  if (!ok) *err = sqlite3_errmsg(g.db);
  sqlite3_finalize(check);
  if (!ok) {
    if (err->empty() || *err == "not an error") *err = "integrity check failed";
    Finalize();
    return false;
  }
  // WAL: a commit is one append, and a killed process never loses a committed frame.
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);",
            err)) {
    Finalize();
    return false;
  }
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(g.db, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    *err = sqlite3_errmsg(g.db);
    Finalize();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    if (!k || !t) continue;
    std::string type = t;
    if (type == "int" && sqlite3_column_type(all, 2) == SQLITE_INTEGER) {
      g.values[k] = static_cast<int>(sqlite3_column_int64(all, 2));
    } else if (type == "float" && (sqlite3_column_type(all, 2) == SQLITE_FLOAT || sqlite3_column_type(all, 2) == SQLITE_INTEGER)) {
      g.values[k] = static_cast<float>(sqlite3_column_double(all, 2));
    } else if (type == "string" && sqlite3_column_type(all, 2) == SQLITE_TEXT) {
      const unsigned char* v = sqlite3_column_text(all, 2);
      g.values[k] = std::string(reinterpret_cast<const char*>(v), static_cast<std::size_t>(sqlite3_column_bytes(all, 2)));
    } else {
      LogWarning(std::string("Preference '") + k + "' has an unreadable value and is ignored");
    }
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    *err = sqlite3_errmsg(g.db);
    g.values.clear();
    Finalize();
    return false;
  }
  if (sqlite3_prepare_v2(g.db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                         -1, &g.upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(g.db, "DELETE FROM prefs WHERE key = ?1", -1, &g.remove, nullptr) != SQLITE_OK) {
    *err = sqlite3_errmsg(g.db);
    g.values.clear();
    Finalize();
    return false;
  }
  return true;
}

std::string MoveAside(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string target = path + ".unreadable-" + stamp;
  for (int n = 1; std::filesystem::exists(target); ++n) target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) return "";
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code e2;
    if (std::filesystem::exists(path + side)) std::filesystem::rename(path + side, target + side, e2);
  }
  return target;
}

void MarkDirty(std::string_view key) { g.dirty.emplace(key); }

}  // namespace

bool Prefs::Open(const std::string& path) {
  Close();
  g = Store{};
  g.path = path;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string err;
  if (TryOpen(path, &err)) return true;
  g.values.clear();
  std::string aside = std::filesystem::exists(path) ? MoveAside(path) : "";
  if (!aside.empty()) {
    LogError("Preference store " + path + " could not be read (" + err + "); moved aside to " + aside +
             "; starting with empty preferences");
  } else {
    LogError("Preference store " + path + " could not be opened (" + err + "); starting with empty preferences");
  }
  std::string err2;
  if ((!aside.empty() || !std::filesystem::exists(path)) && TryOpen(path, &err2)) return true;
  g.values.clear();
  LogError("Preferences will not be saved in this run (" + (err2.empty() ? err : err2) + ")");
  return false;
}

void Prefs::Close() {
  if (g.db) Commit();
  Finalize();
  g.values.clear();
  g.dirty.clear();
  g.clearAll = false;
}

bool Prefs::IsOpen() { return g.db != nullptr; }
const std::string& Prefs::path() { return g.path; }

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

bool Prefs::Commit() {
  if (!HasUncommitted()) return true;
  if (!g.db) {
    g.dirty.clear();
    g.clearAll = false;
    return false;
  }
  std::string err;
  if (!Exec("BEGIN IMMEDIATE", &err)) {
    LogError("Preferences could not be saved: " + err);
    return false;
  }
  bool ok = true;
  if (g.clearAll) ok = Exec("DELETE FROM prefs", &err);
  for (auto it = g.dirty.begin(); ok && it != g.dirty.end(); ++it) {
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
    if (sqlite3_step(st) != SQLITE_DONE) {
      err = sqlite3_errmsg(g.db);
      ok = false;
    }
    sqlite3_reset(st);
  }
  if (ok && Exec("COMMIT", &err)) {
    g.dirty.clear();
    g.clearAll = false;
    return true;
  }
  Exec("ROLLBACK", nullptr);
  LogError("Preferences could not be saved: " + err);
  return false;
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
