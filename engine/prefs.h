// The preference store: typed int / float / string values under text keys, kept in
// memory and committed to SQLite in one transaction at the end of each frame that
// changed them (and at exit), so a kill loses at most the frame in progress.
//
// Settings are never thrown away: only a file that SQLite finds damaged is
// moved aside (never deleted), after every row that can still be read went into a fresh
// store. A store path that is not a regular file (a FIFO) is refused at once. A store that is busy, locked, read-only
// or unreadable is kept as it is; the run goes on with what could be read, keeps its changes in memory, says so once
// (log and screen notice), and retries at a gentle pace until they are written.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
 public:
  enum class Type { Int, Float, String };
  // ReadOnly: another copy of the app owns the store; read it, never write it.
  enum class Access { ReadWrite, ReadOnly };

  // Opens (or creates) the store and reads it. False when the run cannot keep changes
  // (yet); the values that could be read are there either way.
  static bool Open(const std::string& path, Access access = Access::ReadWrite);
  static void Close();   // commits first
  static bool IsOpen();  // a connection that writes is open
  // Whether changes reach the file now (false while it can't be written).
  static bool keepsChanges();
  static const std::string& path();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int v);
  // A NaN or infinite value is refused with a warning: SQLite cannot keep it.
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the changes made since the last commit now; true when there was nothing to
  // write or the write succeeded. A failed write keeps the changes for the next try.
  static bool Commit();
  // The frame loop's commit: after a failure it tries again only every kRetrySeconds of
  // `now` (seconds, any clock), so a store that can't be written costs a frame nothing.
  static void CommitFrame(double now);
  static bool HasUncommitted();
  static constexpr double kRetrySeconds = 2;
  // Writes tried since the store opened (each frame's commit, each retry).
  static int writeAttempts();

  // Every key in key order (for dumps).
  static void ForEach(const std::function<void(const std::string&, Type, const std::string& text)>& fn);

  // Test hook: the store may grow to at most this many pages (0: no limit), as a full disk.
  static void SetPageLimitForTests(int pages);
  // Test hook: called after each file step of setting a damaged store aside ("salvage
  // written", "store moved", "moved aside", "salvage in place"), where a test may end
  // the process.
  static void SetStepHookForTests(std::function<void(std::string_view step)> hook);
};

}  // namespace eng
