#include "engine/services.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/log.h"
#include "engine/loop.h"

namespace eng {
namespace {
std::vector<ServiceHub::Step> g_steps;
std::mutex g_lock;
std::vector<std::function<void()>> g_calls;    // handed in, guarded by g_lock
std::vector<std::function<void()>> g_running;  // taken out for this frame (main thread)
}  // namespace

bool ServiceHub::CheckStatus() {
  if (Engine::initialized()) return true;
  LogError("The service hub is not running: services answer once the frame loop runs");
  return false;
}

void ServiceHub::RegisterService(Step step) {
  if (step && std::find(g_steps.begin(), g_steps.end(), step) == g_steps.end()) g_steps.push_back(step);
}

void ServiceHub::RunOnMainThread(std::function<void()> call) {
  std::lock_guard lk(g_lock);
  g_calls.push_back(std::move(call));
}

void ServiceHub::Frame() {
  for (std::size_t i = 0; i < g_steps.size(); ++i) g_steps[i]();
  {
    std::lock_guard lk(g_lock);
    g_running.swap(g_calls);
  }
  // Calls handed in while these run wait for the next frame.
  for (auto& call : g_running) call();
  g_running.clear();
}

void ServiceHub::Reset() {
  g_steps.clear();
  std::lock_guard lk(g_lock);
  g_calls.clear();
}

}  // namespace eng
