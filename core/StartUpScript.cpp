/*
 * Picks the first scene by whether the AutoStartPlayback key exists, whatever its value.
 */
#include "core/StartUpScript.h"

#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

void StartUpScript::Start() {
  if (eng::Prefs::HasKey("AutoStartPlayback")) eng::SceneManager::LoadScene("Playground");
  else eng::SceneManager::LoadScene("MainMenu");
}

}  // namespace sg
