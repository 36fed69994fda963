// The debug log: log, warning and error lines, to every sink (console, log file, script
// output, tests).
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
// Lines below this level stay off the console (a window run shows warnings and errors).
void SetConsoleLevel(LogLevel lowest);
// Every line also goes to this file, appended; past maxBytes the file starts again and
// the old one is kept as FILE.1, so the log never fills the disk. False when it can't open.
bool OpenLogFile(const std::string& path, long maxBytes);
void CloseLogFile();

// Numbers and flags the way the log texts show them.
std::string Str(float v);  // shortest round-trip: "10", "0.5", "2.37"
std::string Str(double v);
std::string Str(int v);
std::string Str(long long v);
std::string Str(bool v);  // "True" / "False"
inline std::string Str(std::string_view s) { return std::string(s); }
inline std::string Str(const char* s) { return s; }

}  // namespace eng
