// Titles come from outside (tags of imported songs, names typed or read from files): any
// bytes drawn as a text mesh fitted to a width and as a shrinking GUI label, one line and
// wrapped. What is shown is the title itself or a start of it ended by an ellipsis, never
// wider than its place.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/names.h"
#include "engine/gui.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace {

std::string g_title;

class Labels : public eng::Component {
 public:
  eng::GuiSkin skin{"fuzz"};
  Labels() {
    eng::GuiStyle one;
    one.name = "One";
    one.shrinkToFit = true;
    skin.AddStyle(one);
    eng::GuiStyle wrapped = one;
    wrapped.name = "Wrapped";
    wrapped.wordWrap = true;
    skin.AddStyle(wrapped);
  }
  void OnGUI() override {
    eng::Gui::SetSkin(&skin);
    eng::Gui::Label({50, 150, 240, 28}, g_title, "One");
    eng::Gui::Label({50, 250, 240, 44}, g_title, "Wrapped");
  }
};

eng::TextMesh* g_mesh = nullptr;

void Start() {
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.openPrefs = false;
  cfg.home = "/tmp/sg-title-text-fuzz";
  eng::Engine::Init(cfg);
  eng::SceneManager::Register(0, "Titles", [](eng::Scene& s) {
    auto& cam = s.CreateObject("Camera");
    cam.transform().localPosition = {512, 384, -10};
    cam.AddComponent<eng::Camera>();
    auto& t = s.CreateObject("Title").AddComponent<eng::TextMesh>();
    t.transform().localPosition = {512, 600, 0};
    t.fontSize = 40;
    t.outlineWidth = 3;
    t.maxWidth = 300;
    g_mesh = &t;
    s.CreateObject("Labels").AddComponent<Labels>();
  });
  eng::SceneManager::LoadImmediately("Titles");
  // The run ends with the process: the engine's statics (scene, cameras, fonts) would
  // otherwise end in any order after the fuzzer's last input.
  std::atexit([] { std::_Exit(0); });
}

// The title, or a start of it (whole characters) followed by an ellipsis.
bool StartOrWhole(const std::string& shown, const std::string& title) {
  if (shown == title) return true;
  const std::string e = "\u2026";
  if (shown.size() < e.size() || shown.compare(shown.size() - e.size(), e.size(), e) != 0) return false;
  return title.compare(0, shown.size() - e.size(), shown, 0, shown.size() - e.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = (Start(), true);
  (void)started;
  if (size > 400) return 0;
  g_title.assign(reinterpret_cast<const char*>(data), size);
  g_mesh->text = g_title;
  eng::Engine::Frame();
  const std::string shown = g_mesh->shownText();
  const std::string capped = eng::Render::ShortenText(g_title, eng::TextMesh::kMaxDrawnChars);
  // Lines are cut one by one: only one-line titles are compared whole.
  if (g_title.find('\n') == std::string::npos && !StartOrWhole(shown, capped)) std::abort();
  if (g_mesh->drawnSize().x > 300.5f) std::abort();
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
    if (!StartOrWhole(d.text, g_title) && g_title.find('\n') == std::string::npos) std::abort();
  return 0;
}
