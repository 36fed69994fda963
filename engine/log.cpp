/*
 * Log, LogWarning and LogError all pass through Emit, which writes the line to stderr, then to the
 * log file, then to each registered sink. The console switch and level affect stderr alone; the
 * file and the sinks get lines of every level. g_file holds the open file with its running size,
 * which WriteFile uses to decide when to start the file again.
 */
#include "engine/log.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace eng {
namespace {
struct SinkEntry {
  int id;
  LogSink sink;
};
// As a function-local static the list is built on first use, so a sink can be added even during
// static start-up.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}
int g_nextSink = 1;
bool g_console = true;
LogLevel g_consoleLevel = LogLevel::Log;

struct LogFile {
  std::FILE* f = nullptr;
  std::string path;
  long maxBytes = 0;
  long written = 0;
};
LogFile g_file;

const char* Tag(LogLevel level) {
  return level == LogLevel::Log ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
}

bool OpenFile(bool fresh) {
  g_file.f = std::fopen(g_file.path.c_str(), fresh ? "w" : "a");
  if (!g_file.f) return false;
  std::setvbuf(g_file.f, nullptr, _IOLBF, 4096);  // a crash keeps every line written before it
  // A file opened for append need not start at its end, so the seek comes before ftell; the size
  // left by earlier runs then counts towards maxBytes.
  std::fseek(g_file.f, 0, SEEK_END);
  g_file.written = std::ftell(g_file.f);
  return true;
}

void WriteFile(LogLevel level, std::string_view text) {
  if (!g_file.f) return;
  // The size is checked before the line is added, so the file can pass the limit by one line: with
  // maxBytes 100 and 90 written, a 20-byte line makes 110, and the line after it starts the new
  // file.
  if (g_file.written > g_file.maxBytes) {
    std::fclose(g_file.f);
    g_file.f = nullptr;
    std::error_code ec;
    std::filesystem::rename(g_file.path, g_file.path + ".1", ec);
    if (!OpenFile(true)) return;
  }
  int n = std::fprintf(g_file.f, "%s%.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
  if (n > 0) g_file.written += n;
}

void Emit(LogLevel level, std::string_view text) {
  if (g_console && level >= g_consoleLevel)
    std::fprintf(stderr, "%s%.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
  WriteFile(level, text);
  // Copy: a sink may add or remove sinks.
  auto sinks = Sinks();
  for (auto& s : sinks) s.sink(level, text);
}
}  // namespace

void Log(std::string_view text) { Emit(LogLevel::Log, text); }
void LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void LogError(std::string_view text) { Emit(LogLevel::Error, text); }

int AddLogSink(LogSink sink) {
  // Ids only go up and are not reused, so an old id cannot remove a later sink.
  Sinks().push_back({g_nextSink, std::move(sink)});
  return g_nextSink++;
}
void RemoveLogSink(int id) {
  auto& s = Sinks();
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it->id == id) {
      s.erase(it);
      return;
    }
  }
}
void SetConsoleLog(bool on) { g_console = on; }
void SetConsoleLevel(LogLevel lowest) { g_consoleLevel = lowest; }

bool OpenLogFile(const std::string& path, long maxBytes) {
  CloseLogFile();
  g_file.path = path;
  g_file.maxBytes = maxBytes;
  if (!OpenFile(false)) return false;
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  WriteFile(LogLevel::Log, std::string("--- run started ") + stamp);
  return true;
}

void CloseLogFile() {
  if (g_file.f) std::fclose(g_file.f);
  g_file = LogFile{};
}

template <class T>
static std::string ShortestText(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// Keeping the float type matters: 0.1f gives "0.1", while widened to double first it would give
// "0.10000000149011612".
std::string Str(float v) { return ShortestText(v); }
std::string Str(double v) { return ShortestText(v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(long long v) { return std::to_string(v); }
std::string Str(bool v) { return v ? "True" : "False"; }

}  // namespace eng
