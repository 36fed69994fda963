#include "scenes/Content.h"

#include <fstream>
#include <string>

#include "core/GameManager.h"
#include "core/input/FingerManager.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace sg {
namespace {
std::string g_loadedFrom;
std::vector<std::shared_ptr<eng::AudioClip>> g_songs;
std::shared_ptr<eng::AudioClip> g_click;

void LoadContent() {
  std::string dir = eng::Platform::assetPath() + "/audio";
  if (g_loadedFrom == dir) return;
  g_loadedFrom = dir;
  g_songs.clear();
  std::ifstream list(dir + "/songs.txt");
  if (!list) {
    eng::LogError("No preset songs: " + dir + "/songs.txt cannot be read");
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(list, line)) {
    ++lineNo;
    if (line.empty()) continue;
    // NN|Title|file
    auto a = line.find('|');
    auto b = a == std::string::npos ? a : line.find('|', a + 1);
    if (b == std::string::npos) {
      eng::LogError(dir + "/songs.txt line " + std::to_string(lineNo) + " is not 'NN|Title|file'; skipped");
      continue;
    }
    std::string file = line.substr(b + 1);
    if (file.find('/') != std::string::npos) {
      eng::LogError(dir + "/songs.txt line " + std::to_string(lineNo) + " names a file outside the folder; skipped");
      continue;
    }
    g_songs.push_back(eng::AudioClip::FromFile(dir + "/" + file, line.substr(a + 1, b - a - 1)));
  }
  if (g_songs.size() != 24 && list) {
    eng::LogError("Expected 24 preset songs in " + dir + "/songs.txt, found " + std::to_string(g_songs.size()));
  }
  g_click = eng::AudioClip::FromFile(dir + "/click.ogg", "click");
  g_click->Preload();
}
}  // namespace

const std::vector<std::shared_ptr<eng::AudioClip>>& PresetSongs() {
  LoadContent();
  return g_songs;
}

std::shared_ptr<eng::AudioClip> ClickSound() {
  LoadContent();
  return g_click;
}

GameManager& AddGameManager(eng::Scene& s, int gameMode) {
  eng::GameObject& o = s.CreateObject("GameManager");
  o.AddComponent<eng::AudioSource>();
  GameManager& gm = o.AddComponent<GameManager>();
  gm.gameMode = static_cast<GameManager::GAME_MODE>(gameMode);
  gm.audioClips = PresetSongs();
  return gm;
}

void AddCameraAndBackground(eng::Scene& s, const char* artFile) {
  eng::GameObject& cam = s.CreateObject("Main Camera");
  cam.transform().localPosition = {512, 384, -10};
  cam.AddComponent<eng::Camera>();
  cam.AddComponent<FingerManager>();

  eng::GameObject& bg = s.CreateObject("Background");
  bg.layer = eng::Layers::IgnoreRaycast;
  bg.transform().localPosition = {512, 384, 100};  // behind everything
  auto& quad = bg.AddComponent<eng::MeshRenderer>();
  quad.size = {static_cast<float>(eng::Platform::kScreenWidth), static_cast<float>(eng::Platform::kScreenHeight)};
  quad.material.mainTexture = eng::Texture::Load(eng::Platform::assetPath() + "/art/" + artFile);
}

}  // namespace sg
