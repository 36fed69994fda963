// The GUI frame of the preset playlist editor with its 24 songs and a playlist of 24
// entries: laying the labels out and drawing them into the frame (software renderer,
// 1024 x 768), with plain titles and with long and Chinese or Japanese ones. Goals:
// under 1 ms, and no allocation once the screen runs. The whole
// frame of that screen is measured beside it, for scale.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "bench_support.h"
#include "engine/gui.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "frame_timing.h"

namespace {

// Entries as the teacher named them; `varied`: long titles cut with an ellipsis and
// Chinese and Japanese ones, whose glyphs the atlas takes from a font of their own.
std::string EntryTitle(int k, bool varied) {
  if (!varied) return "Playlist entry number " + std::to_string(k);
  switch (k % 3) {
    case 0: return "A very long playlist entry that is cut, number " + std::to_string(k);
    case 1: return "\u5C0F\u661F\u661F " + std::to_string(k);
    default: return "\u304D\u3089\u304D\u3089\u661F \u263A " + std::to_string(k);
  }
}

void OpenFullEditor(bool varied = false) {
  bench::StartHeadless();
  for (int k = 1; k <= 24; ++k) {
    eng::Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", EntryTitle(k, varied));
    eng::Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k - 1));
  }
  eng::SceneManager::LoadImmediately("CreatePlaylistPreset");
  for (int i = 0; i < 30; ++i) eng::Engine::Frame();  // fonts, buffers and textures have their size now
}

void BM_PresetEditorGuiFrame(benchmark::State& state) {
  OpenFullEditor(state.range(0) != 0);
  eng::Scene* scene = eng::SceneManager::active();
  bench::TimeFrames(state, [scene] {
    eng::Gui::BeginFrame();
    scene->GuiPass();
    eng::Gui::EndFrame();
  });
  state.counters["controls"] = static_cast<double>(eng::Gui::LastFrame().size());
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  state.counters["font_atlas_MB"] = atlas.TexWidth * atlas.TexHeight * 4.0 / (1024.0 * 1024.0);
  state.counters["texture_MB"] = static_cast<double>(eng::Texture::TotalBytes()) / (1024.0 * 1024.0);
  eng::Engine::Shutdown();
}
// 0: plain titles; 1: long ones cut and Chinese or Japanese ones (no allocation either).
BENCHMARK(BM_PresetEditorGuiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PresetEditorWholeFrame(benchmark::State& state) {
  OpenFullEditor();
  bench::TimeFrames(state, [] { eng::Engine::Frame(); });
  state.counters["items_drawn"] = eng::Render::lastItemCount();
  eng::Engine::Shutdown();
}
BENCHMARK(BM_PresetEditorWholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
