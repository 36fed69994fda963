/*
 * Keeps a check box in step with the stored key "AutoStartPlayback", whose presence alone,
 * whatever its value, means on. A tap turns the option on or off, but turning it on with an empty
 * playlist raises a warning and takes the key back. Two small components look the check box up at
 * scene start and pass their own tap on to it: one closes the warning, the other stores the key
 * again and loads the song-choosing scene.
 */
#include "core/AutoStartPlayback.h"

#include "core/input/FingerMessages.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace sg {

using eng::Prefs;

namespace {
AutoStartPlayback* FindCheckBox() {
  eng::GameObject* o = eng::FindObject("AutoStartPlayback");
  return o ? o->GetComponent<AutoStartPlayback>() : nullptr;
}
}  // namespace

void AutoStartPlayback::ShowSkin(int i) {
  if (auto* r = gameObject().GetComponent<eng::MeshRenderer>(); r && skins[static_cast<std::size_t>(i)])
    r->material.mainTexture = skins[static_cast<std::size_t>(i)];
}

// An absent total and a stored 0 both count as no playlist.
bool AutoStartPlayback::HasPlaylist() {
  playlistTotal = Prefs::GetInt("PlaylistTotal", 0);
  return Prefs::HasKey("PlaylistTotal") && playlistTotal != 0;
}

void AutoStartPlayback::ShowWarning() {
  if (playlistWarning) playlistWarning->SetActive(true);
  // The layers are saved only on the first showing. A repeat before the close would save
  // IgnoreRaycast as the old layer, and the objects would stay untouchable afterwards.
  if (!warningShown_) {
    for (int i = 0; i < 6; ++i)
      if (eng::GameObject* o = stuffToHide[static_cast<std::size_t>(i)])
        hiddenLayers_[static_cast<std::size_t>(i)] = o->layer;
  }
  warningShown_ = true;
  for (int i = 0; i < 6; ++i)
    if (eng::GameObject* o = stuffToHide[static_cast<std::size_t>(i)]) o->layer = eng::Layers::IgnoreRaycast;
  if (stuffToHide[6]) stuffToHide[6]->SetActive(false);
  Prefs::DeleteKey("AutoStartPlayback");
  ShowSkin(0);
}

void AutoStartPlayback::Start() {
  if (!Prefs::HasKey("AutoStartPlayback")) {
    ShowSkin(0);
    return;
  }
  ShowSkin(1);
  if (HasPlaylist()) {
    Prefs::DeleteKey("FromMainMenu");
    return;
  }
  ShowWarning();
}

// With a playlist the first branch returns with the option on. Without one it runs on past the
// warning into the removal below, so the box ends up off.
void AutoStartPlayback::FingerEnd(const eng::Touch&) {
  if (!Prefs::HasKey("AutoStartPlayback")) {
    Prefs::SetString("AutoStartPlayback", "True");
    ShowSkin(1);
    if (HasPlaylist()) return;
    ShowWarning();
  }
  Prefs::DeleteKey("AutoStartPlayback");
  ShowSkin(0);
}

void AutoStartPlayback::CloseAutoStartWarning() {
  if (playlistWarning) playlistWarning->SetActive(false);
  // Each object goes back to the layer it had, not to the default one.
  for (int i = 0; i < 6; ++i)
    if (eng::GameObject* o = stuffToHide[static_cast<std::size_t>(i)])
      o->layer = warningShown_ ? hiddenLayers_[static_cast<std::size_t>(i)] : eng::Layers::Default;
  warningShown_ = false;
  if (stuffToHide[6]) stuffToHide[6]->SetActive(true);
  Prefs::DeleteKey("AutoStartPlayback");
  ShowSkin(0);
}

void AutoStartPlayback::AutoStartLoadSUCS() {
  // ShowWarning removed the key, so it is stored again before the scene changes.
  Prefs::SetString("AutoStartPlayback", "True");
  ShowSkin(1);
  eng::SceneManager::LoadScene("SwitchUserChoosesSong");
}

std::span<const eng::MessageEntry> AutoStartPlayback::Messages() const { return FingerMessages<AutoStartPlayback>(); }

void OKAutoStartWarning::Start() { autoStartPlayback = FindCheckBox(); }
void OKAutoStartWarning::FingerEnd(const eng::Touch&) {
  if (autoStartPlayback) autoStartPlayback->CloseAutoStartWarning();
}
std::span<const eng::MessageEntry> OKAutoStartWarning::Messages() const { return FingerMessages<OKAutoStartWarning>(); }

void GoSUCSAutoStart::Start() { autoStartPlayback = FindCheckBox(); }
void GoSUCSAutoStart::FingerEnd(const eng::Touch&) {
  if (autoStartPlayback) autoStartPlayback->AutoStartLoadSUCS();
}
std::span<const eng::MessageEntry> GoSUCSAutoStart::Messages() const { return FingerMessages<GoSUCSAutoStart>(); }

}  // namespace sg
