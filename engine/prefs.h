// The preference store: typed int / float / string values under text keys, kept in
// memory and committed to SQLite in one transaction at the end of each frame that
// changed them (and at exit), so a kill loses at most the frame in progress.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
 public:
  enum class Type { Int, Float, String };

  // Opens (or creates) the store. A store that cannot be read is moved aside, never
  // deleted, with an error line; the run then starts on an empty store.
  static bool Open(const std::string& path);
  static void Close();  // commits first
  static bool IsOpen();
  static const std::string& path();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the changes made since the last commit; true when there was nothing to
  // write or the write succeeded.
  static bool Commit();
  static bool HasUncommitted();

  // Every key in key order (for dumps).
  static void ForEach(const std::function<void(const std::string&, Type, const std::string& text)>& fn);
};

}  // namespace eng
