#include "scenes/Scenes.h"

#include "core/StartUpScript.h"
#include "engine/scene.h"
#include "scenes/MenuScreens.h"
#include "scenes/Playground.h"

namespace sg {

namespace {
void StartUp(eng::Scene& s) { s.CreateObject("StartUp").AddComponent<StartUpScript>(); }
}  // namespace

void RegisterScenes() {
  eng::SceneManager::ClearRegistry();
  eng::SceneManager::Register(0, "StartUp", StartUp);
  RegisterMenuScreens();  // 1 to 5, 7 to 11, 13 on
  RegisterPlayground();   // 6
  RegisterScanByList(12);
}

}  // namespace sg
