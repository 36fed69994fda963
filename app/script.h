// The scripted headless driver: one command a line, output lines on stdout.
#pragma once
#include <iosfwd>
#include <string>

namespace app {
// Runs the script; returns the exit code (0 ok, 2 a bad script line).
int RunScript(const std::string& path, std::ostream& out);
}
