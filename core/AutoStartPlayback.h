// The auto-start option: a check box that makes the app open straight into playback,
// refused (with a warning panel) while the playlist is empty.
#pragma once
#include <array>
#include <memory>

#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class Texture;
}

namespace sg {

class AutoStartPlayback : public eng::Component {
 public:
  float buttonActionDelay = 1;                         // not used
  std::array<std::shared_ptr<eng::Texture>, 2> skins;  // scene: [0] off, [1] on
  int playlistTotal = 0;
  eng::GameObject* playlistWarning = nullptr;     // scene
  std::array<eng::GameObject*, 7> stuffToHide{};  // scene: 0..5 stop taking touches, 6 hides

  void Start() override;
  void FingerBegin(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  void CloseAutoStartWarning();
  void AutoStartLoadSUCS();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void ShowSkin(int i);
  void ShowWarning();
  bool HasPlaylist();
  std::array<int, 6> hiddenLayers_{};  // the layers the touch-blocked objects had
  bool warningShown_ = false;
};

class OKAutoStartWarning : public eng::Component {
 public:
  AutoStartPlayback* autoStartPlayback = nullptr;
  void Start() override;
  void FingerBegin(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

class GoSUCSAutoStart : public eng::Component {
 public:
  AutoStartPlayback* autoStartPlayback = nullptr;
  void Start() override;
  void FingerBegin(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  void CloseAutoStartWarning() {}
  std::span<const eng::MessageEntry> Messages() const override;
};

}  // namespace sg
