// Stops and failures at every file step of a writer: the step hook of library/WholeFile.h
// counts the steps; a stop ends a child process there (as kill -9 would), a failure
// makes the step's call fail in this process.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "library/WholeFile.h"

namespace test {

// The steps one run of `write` passes, as "step file-name".
inline std::vector<std::string> FileSteps(const std::function<void()>& write) {
  std::vector<std::string> steps;
  sg::SetFileStepHookForTests([&](std::string_view step, const std::string& path) {
    steps.push_back(std::string(step) + " " + std::filesystem::path(path).filename().string());
    return true;
  });
  write();
  sg::SetFileStepHookForTests(nullptr);
  return steps;
}

// Runs `write` in a child that ends at step `k` (0-based); true when it ended there.
inline bool StopAtStep(std::size_t k, const std::function<void()>& write) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::size_t at = 0;
    sg::SetFileStepHookForTests([&](std::string_view, const std::string&) {
      if (at++ == k) _exit(0);
      return true;
    });
    write();
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `write` here with step `k` failing.
inline void FailAtStep(std::size_t k, const std::function<void()>& write) {
  std::size_t at = 0;
  sg::SetFileStepHookForTests([&](std::string_view, const std::string&) { return at++ != k; });
  write();
  sg::SetFileStepHookForTests(nullptr);
}

}  // namespace test
