// The buttons of the playlist editors that change the playlist through the store of
// GameManager: an add button per song (preset, or a custom or recorded slot), the row
// delete button, and an older delete button that removes the first row. Each release
// starts one ButtonAction routine: the steps before a 0.1-second wait, then the rest.
#pragma once
#include <span>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace sg {

// What both add buttons share: the song they add, and the highlight that moves to the
// touched song while the playlist has room (also when the title is in it already).
class PlaylistAddButton : public eng::Component {
 public:
  int trackSelected = 0;                // scene
  eng::Ref<eng::GameObject> highLight;  // scene
  eng::Vec3 highLightPosition{};        // scene
  std::string songName, songTitle;

  void FingerEnd(const eng::Touch&);
  eng::Routine ButtonAction();

 protected:
  virtual int RefreshCode() const = 0;  // the editor the store refreshes

 private:
  float buttonActionDelay = 0.1f;
};

// Adds its preset song: the title and the track number as text ("0" .. "23"), set by
// the scene from the preset table.
class PresetPlaylistSongButton : public PlaylistAddButton {
 public:
  void FingerBegin(const eng::Touch&) {}
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  int RefreshCode() const override { return 0; }
};

// Adds the song of slot `trackSelected` (24 .. 47), read when the object first becomes
// active: a custom song, or a recorded one when whichScene is 2.
class CustomPlaylistSongButton : public PlaylistAddButton {
 public:
  int whichScene = 1;  // scene: 1 custom, 2 recorded

  void Awake() override;
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  int RefreshCode() const override { return whichScene; }
};

// Removes playlist row `trackSelected`; its own picture shows only while a finger is on it.
class DeletePlaylistPresetSongButton : public eng::Component {
 public:
  int trackSelected = 0;        // scene: the row, 0 .. 23
  std::string lestLevelLoaded;  // the screen it was made on
  int newPlaylistTotal = 0;     // the count stored by the last removal
  int playlistTotal = 0;        // the count read before it

  void Awake() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  eng::Routine ButtonAction();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void ShowOwnPicture(bool on);
  float buttonActionDelay = 0.1f;
};

// Removes the first row after its wait. No editor carries it.
class DeletePlaylistSongButton : public eng::Component {
 public:
  std::string songName, songTitle;  // of the row, read before the wait

  void FingerBegin(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  eng::Routine ButtonAction();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  float buttonActionDelay = 0.1f;
  int trackSelected = 0;
};

}  // namespace sg
