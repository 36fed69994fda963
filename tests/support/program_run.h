// The real program, headless and scripted, in a child process: its exit code and its
// output lines. `inChild` runs in the child before exec (environment, user).
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct ProgramOutput {
  int rc = -1;
  std::vector<std::string> lines;
  bool Has(const std::string& line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool HasStart(const std::string& start) const {
    for (auto& l : lines)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }
  int Count(const std::string& start) const {
    int n = 0;
    for (auto& l : lines) n += l.rfind(start, 0) == 0;
    return n;
  }
  std::string All() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
  }
};

inline ProgramOutput RunProgram(const char* program, const std::string& home, const std::string& script,
                                const std::function<void()>& inChild = {}) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (inChild) inChild();
    execl(program, program, "--headless", "--home", home.c_str(), "--script", script.c_str(), nullptr);
    _exit(98);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramOutput r;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

}  // namespace test
