// The debug log: log, warning and error lines, to every sink (console, script output, tests).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Log, Warning, Error };
using LogSink = std::function<void(LogLevel, std::string_view)>;

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

// Sinks get every line; returns an id for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// The console sink (stderr) is on by default; the script driver turns it off.
void SetConsoleLog(bool on);

// Numbers and flags the way the log texts show them.
std::string Str(float v);   // shortest round-trip: "10", "0.5", "2.37"
std::string Str(double v);
std::string Str(int v);
std::string Str(long long v);
std::string Str(bool v);    // "True" / "False"
inline std::string Str(std::string_view s) { return std::string(s); }
inline std::string Str(const char* s) { return s; }

}  // namespace eng
