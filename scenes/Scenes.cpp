#include "scenes/Scenes.h"

#include "engine/scene.h"

namespace sg {

void RegisterScenes() {
  using eng::SceneManager;
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "StartUp", [](eng::Scene&) {});
  SceneManager::Register(1, "MainMenu", [](eng::Scene&) {});
}

}  // namespace sg
