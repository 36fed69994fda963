// The three playlist editor screens: the songs that can go into the playlist on the
// left (preset, custom or recorded), the playlist on the right, drawn in the GUI pass
// at the label positions below. The editors change nothing themselves: the add and
// delete buttons (PlaylistButtons.h) go through the playlist store, which calls the
// editor's GeneratePlaylistForGUI; each GUI pass reads "PlaylistTotal" anyway.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/object.h"

namespace sg {

class GameManager;

// [SECTION] Label positions

// Position k (1 .. 24): row k of the left column, or playlist entry k - 1 of the right.
struct LabelPosition {
  float leftX, leftY, rightX, rightY;  // top-left corners, GUI pixels
};
inline constexpr float kSongLabelW = 240, kSongLabelH = 28;
inline constexpr float kPlaylistLabelW = 146, kPlaylistLabelH = 28;
// clang-format off
inline constexpr LabelPosition kLabelPositions[24] = {
    {50, 150, 676, 232}, {50, 190, 676, 268}, {50, 232, 676, 304}, {50, 274, 676, 342},
    {50, 316, 676, 380}, {50, 358, 676, 417}, {50, 400, 676, 454}, {50, 444, 676, 492},
    {50, 486, 676, 530}, {50, 529, 676, 566}, {50, 570, 676, 604}, {50, 612, 676, 640},
    {350, 150, 850, 232}, {350, 190, 850, 268}, {350, 232, 850, 304}, {350, 274, 850, 342},
    {350, 316, 850, 380}, {350, 358, 850, 417}, {350, 400, 850, 454}, {350, 444, 850, 492},
    {350, 486, 850, 530}, {350, 529, 850, 566}, {350, 570, 850, 604}, {350, 612, 850, 640},
};
// clang-format on
constexpr eng::Rect SongLabelRect(int position) {
  const LabelPosition& p = kLabelPositions[position - 1];
  return {p.leftX, p.leftY, kSongLabelW, kSongLabelH};
}
constexpr eng::Rect PlaylistLabelRect(int position) {
  const LabelPosition& p = kLabelPositions[position - 1];
  return {p.rightX, p.rightY, kPlaylistLabelW, kPlaylistLabelH};
}

// [SECTION] The editors

// What the three editors share: the skin, the playlist column with its delete buttons,
// and the looks of the load-playlist control.
class PlaylistEditor : public eng::Component {
 public:
  std::shared_ptr<const eng::GuiSkin> guiSkin;               // scene: "SongLabel", "PlaylistLabel"
  std::array<eng::Ref<eng::GameObject>, 24> deleteButton{};  // scene: entry i removes row i
  eng::Ref<eng::GameObject> loadDead, loadLive;              // scene: unset on the app's screens

 protected:
  // The live look when a named playlist was ever saved, else the dead one.
  void ShowLoadLook();
  // Right column: the entries that exist (the count, never more than the lists hold),
  // each with its delete button on; every other delete button off.
  void DrawPlaylist(int count);
  bool hideGUI = false;  // not used
};

class CreatePlaylistPresetManager : public PlaylistEditor {
 public:
  GameManager* gameManager = nullptr;  // taken at scene start; not used further
  // The preset table: row k holds presetSongTitle[k - 1] and the track number k - 1 as
  // text. The titles are the preset clips' (scene content), in alphabetical order.
  static inline std::array<std::string, 24> presetSongTitle{};
  static const std::array<std::string, 24> presetSongName;

  static void GeneratePlaylistForGUI();
  static void ResetStatics();  // a new run's table: empty until an editor opens
  void Awake() override;
  void Start() override;
  void OnGUI() override;

 private:
  static inline int playlistCountPM = 0;
};

// The imported songs, collected from the custom slots at scene start.
class CreatePlaylistCustomManager : public PlaylistEditor {
 public:
  GameManager* gameManager = nullptr;
  std::array<eng::Ref<eng::GameObject>, 24> SongButton{};  // scene: entry i adds collected song i
  static inline std::vector<std::string> myCustomSongTitles, myCustomSongNames;

  static void GeneratePlaylistForGUI();
  static void ResetStatics();  // nothing collected, as in a new run
  void CreateCustomArray();
  void Awake() override;
  void Start() override;
  void OnGUI() override;

 private:
  static inline int playlistCountCPM = 0;
  static inline int customSongCountCPM = 0;
};

// The recorded songs, collected from the recorded slots at scene start.
class CreatePlaylistRecordedManager : public PlaylistEditor {
 public:
  std::array<eng::Ref<eng::GameObject>, 24> SongButton{};
  static inline std::vector<std::string> myRecordedSongTitles, myRecordedSongNames;

  static void GeneratePlaylistForGUI();
  static void ResetStatics();  // nothing collected, as in a new run
  void CreateRecordedArray();
  void Awake() override;
  void Start() override;
  void OnGUI() override;

 private:
  static inline int playlistCountCPM = 0;
  static inline int recordedSongCountRPM = 0;
};

}  // namespace sg
