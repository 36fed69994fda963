#include "engine/log.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
struct SinkEntry {
  int id;
  LogSink sink;
};
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}
int g_nextSink = 1;
bool g_console = true;

void Emit(LogLevel level, std::string_view text) {
  if (g_console) {
    const char* tag = level == LogLevel::Log ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  // Copy: a sink may add or remove sinks.
  auto sinks = Sinks();
  for (auto& s : sinks) s.sink(level, text);
}
}  // namespace

void Log(std::string_view text) { Emit(LogLevel::Log, text); }
void LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void LogError(std::string_view text) { Emit(LogLevel::Error, text); }

int AddLogSink(LogSink sink) {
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

template <class T>
static std::string ShortestText(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Str(float v) { return ShortestText(v); }
std::string Str(double v) { return ShortestText(v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(long long v) { return std::to_string(v); }
std::string Str(bool v) { return v ? "True" : "False"; }

}  // namespace eng
