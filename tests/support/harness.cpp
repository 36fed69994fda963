/*
 * Runs the engine headless for a test, in a temporary home folder, and keeps its log lines for
 * checking. The constructor attaches the log sink, picks the scenes and starts the engine; the
 * destructor stops it, then detaches the sink and deletes the folder. Key calls only queue events,
 * so a test has to run Frames or Seconds after them. The engine is reached through static calls,
 * so two harnesses must not be alive at once.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <cstdlib>

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/names.h"
#include "engine/input.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "scenes/Scenes.h"

namespace test {

Harness::Harness(bool registerAppScenes) : registerApp_(registerAppScenes) {
  char tmpl[] = "/tmp/sg-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  home_ = dir ? dir : "/tmp/sg-test";
  // Attached before Start, so start-up lines are kept too. The lambda holds this, so the sink has
  // to be removed before log_ is destroyed.
  sink_ = eng::AddLogSink([this](eng::LogLevel level, std::string_view text) {
    // The prefix is part of the stored line: a warning "x" is matched by Logged("warning: x"), not
    // by Logged("x").
    std::string prefix = level == eng::LogLevel::Log ? "" : level == eng::LogLevel::Warning ? "warning: " : "error: ";
    log_.push_back(prefix + std::string(text));
  });
  eng::SetConsoleLog(false);
  if (registerApp_) sg::RegisterScenes();
  else eng::SceneManager::ClearRegistry();
  eng::Platform::SetAssetPath(SG_ASSET_DIR);
  Start();
}

void Harness::Start() {
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = home_;
  eng::Engine::Init(cfg);
}

Harness::~Harness() {
  eng::Engine::Shutdown();
  eng::RemoveLogSink(sink_);
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

// Keeps home_ and log_, so lines of the earlier run still count unless ClearLog is called.
void Harness::Restart() {
  eng::Engine::Shutdown();
  sg::ResetStatics();
  Start();
}

void Harness::Load(std::string_view name) { eng::SceneManager::LoadImmediately(name); }
void Harness::Load(int index) { eng::SceneManager::LoadImmediately(index); }
void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) eng::Engine::Frame();
}
void Harness::Seconds(double s) {
  // The loop's 1e-9 slack absorbs rounding: from 0, ten steps of 0.1 add up to 0.9999999999999999,
  // and without it Seconds(1) would run an eleventh frame.
  double target = eng::Time::timeDouble() + s;
  while (eng::Time::timeDouble() < target - 1e-9) eng::Engine::Frame();
}
void Harness::KeyDown(std::string_view key) { eng::Input::QueueKey(key, true); }
void Harness::KeyUp(std::string_view key) { eng::Input::QueueKey(key, false); }

eng::Scene& Harness::scene() const {
  eng::Scene* s = eng::SceneManager::active();
  if (!s) throw std::runtime_error("no active scene");
  return *s;
}
eng::GameObject* Harness::Find(std::string_view name) const { return scene().FindAny(name); }

// ASSERT_NE returns from Tap alone, so after a missing object or collider the calling test goes
// on.
void Harness::Tap(std::string_view object) {
  eng::GameObject* o = Find(object);
  ASSERT_NE(o, nullptr) << object;
  auto* box = o->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr) << object;
  const eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(box->worldCenter());
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
  Frames(2);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
  Frames(1);
}

bool Harness::Logged(std::string_view line) const { return CountLogged(line) > 0; }
int Harness::CountLogged(std::string_view line) const {
  int n = 0;
  for (auto& l : log_)
    if (l == line) ++n;
  return n;
}
bool Harness::LoggedContaining(std::string_view part) const {
  for (auto& l : log_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

void AppTest::SetUp() {}
void AppTest::TearDown() { eng::Platform::ClearQuit(); }

std::string WriteTone(const std::string& path, double seconds) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return path;
  // The count is cut to whole samples: 0.5 seconds at 22050 gives 11025.
  std::vector<short> samples(static_cast<std::size_t>(seconds * info.samplerate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / info.samplerate));
  sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  return path;
}

}  // namespace test
