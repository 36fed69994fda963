// The scripted headless driver: one command a line, output lines on stdout.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

namespace app {
// Sends the log to the script's output as `log:` / `warning:` / `error:` lines; called
// before the runtime starts, so what the start-up says (the store) is in the output too.
// Returns the sink id for eng::RemoveLogSink.
int AttachScriptOutput(std::ostream& out);
// Runs the script; returns the exit code (0 ok, 2 a bad script line). `restart` closes the
// runtime and opens it again on the same home, as a new run of the app would (the
// script's `restart`); false when it could not start again.
int RunScript(const std::string& path, std::ostream& out, const std::function<bool()>& restart = {});
}  // namespace app
