// The real program, headless and scripted, in a child process: its exit code and its
// output lines. `inChild` runs in the child before exec (environment, user).
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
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

// The program, its video module and its assets where any user can reach them: linked
// (or copied) once per test process into a folder of /tmp that everyone may enter, for
// runs as another user when the build lies where only root may go (under /root, say).
// Removed when the test process ends. Empty, with `why`, when it cannot be made.
struct StagedProgram {
  std::string dir, program, assets, why;
  explicit StagedProgram(const std::string& original) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/sg-program-XXXXXX";
    if (!mkdtemp(tmpl)) {
      why = "no folder in /tmp";
      return;
    }
    dir = tmpl;
    chmod(dir.c_str(), 0755);
    const fs::path from = fs::path(original).parent_path();
    const char* assetsEnv = std::getenv("SWITCHGROOVE_ASSETS");
    const fs::path fromAssets = assetsEnv && *assetsEnv ? fs::path(assetsEnv) : from / "assets";
    const auto place = [&](const fs::path& a, const fs::path& b) {
      std::error_code ec;
      fs::copy(a, b, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
      if (ec) {  // another file system: a copy
        fs::remove_all(b, ec);
        fs::copy(a, b, fs::copy_options::recursive, ec);
      }
      if (ec) why = "cannot place " + a.string() + " in " + dir + ": " + ec.message();
      return !ec;
    };
    if (!place(original, dir + "/switchgroove") || !place(fromAssets, dir + "/assets")) return;
    const fs::path module = from / "libsg_media_av.so";
    if (fs::exists(module) && !place(module, dir + "/libsg_media_av.so")) return;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir + "/assets", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory()) chmod(it->path().c_str(), 0755);
    program = dir + "/switchgroove";
    assets = dir + "/assets";
  }
  ~StagedProgram() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

inline const StagedProgram& Staged(const std::string& original) {
  static const StagedProgram staged(original);
  return staged;
}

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
