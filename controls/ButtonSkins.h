// The two-texture looks of the skin buttons on the menu screens: one picture for the
// normal look and one for the pressed look, each drawn at the size it is shown, so they
// are sharp at 1024 x 768. tools/artgen draws them from this table.
//
// Plain constexpr data: no engine types, so the art generator can include it.
#pragma once
#include <iterator>

namespace sg::skins {

struct ButtonSkin {
  const char* file;  // "<file>.png" normal, "<file>_down.png" pressed
  const char* label;
  int w, h;         // pixels, as shown
  unsigned colour;  // 0xRRGGBB
};

enum class Skin : int {
  SwitchOptions,
  ChooseLearner,
  MainMenu,
  ManageMusic,
  RecordedMusic,
  ClearPlaylist,
  ImportSong,
  StopRecording,
  PlayTake,
  StopTake,
  NewSong,
  DeleteRecording,
  PickSong,
  PickVideo,
  StopSong,
  PickPicture,
  TakePicture,
  SavePictures,
  PickAnotherVideo,
  SavePlaylist,
  Save,
  Cancel,
  RecordedSongsChoice
};

inline constexpr ButtonSkin kSkins[] = {
    {"skin_switch_options", "Switch Options", 320, 120, 0x5f3dc4},
    {"skin_choose_learner", "Choose Learner", 320, 120, 0x495057},
    {"skin_main_menu", "Main Menu", 320, 120, 0x7048e8},
    {"skin_manage_music", "Manage Music", 312, 104, 0x1098ad},
    // The playlist editors' row of buttons is 72 high.
    {"skin_recorded_music", "Recorded Music", 216, 72, 0x1098ad},
    {"skin_clear_playlist", "Clear Playlist", 252, 72, 0xe03131},
    // The custom-song list's import control, as big as the buttons beside it.
    {"skin_import_song", "Import Song", 280, 105, 0x2f9e44},
    // The recording screens: the stop control stands where the record control was.
    {"skin_stop_recording", "Stop", 360, 150, 0xc92a2a},
    {"skin_play_take", "Play It", 300, 104, 0x2f9e44},
    {"skin_stop_take", "Stop Playing", 300, 104, 0xe8590c},
    {"skin_new_song", "New Song", 300, 104, 0x7048e8},
    {"skin_delete_recording", "Delete Recording", 340, 110, 0xe03131},
    // The picture and video screens.
    {"skin_pick_song", "Pick a Song", 280, 104, 0x1c7ed6},
    {"skin_pick_video", "Pick a Video", 280, 104, 0x7048e8},
    {"skin_stop_song", "Stop the Song", 280, 104, 0xe8590c},
    {"skin_pick_picture", "Pick a Picture", 280, 104, 0x1c7ed6},
    {"skin_take_picture", "Take a Picture", 280, 104, 0x2f9e44},
    {"skin_save_pictures", "Save Pictures", 280, 104, 0x7048e8},
    {"skin_pick_another_video", "Another Video", 280, 104, 0x7048e8},
    // The save control above the playlist, in the band of its heading.
    {"skin_save_playlist", "Save Playlist", 200, 50, 0x2f9e44},
    // The playlist name screens: save under the typed name, or go back to the editor.
    {"skin_save", "Save", 250, 104, 0x2f9e44},
    {"skin_cancel", "Cancel", 320, 104, 0x868e96},
    // The song-choice screens' way to the recorded songs.
    {"skin_recorded_songs_choice", "Recorded Music", 300, 104, 0x1098ad},
};
inline constexpr int kSkinCount = static_cast<int>(std::size(kSkins));

constexpr const ButtonSkin& SkinOf(Skin s) { return kSkins[static_cast<int>(s)]; }

}  // namespace sg::skins
