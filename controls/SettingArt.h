// The pictures of the settings screens: their label buttons, the check boxes (a box with
// its label, unchecked and checked), the playlist-order cards, the sheet of digits and
// the sound-off mark, and the switch test's pictures. tools/artgen draws them from these
// tables, each at the size it is shown.
//
// Plain constexpr data: no engine types, so the art generator can include it.
#pragma once
#include <iterator>

#include "controls/ButtonSkins.h"

namespace sg::settingart {

// [SECTION] Label buttons: "<file>.png" normal, "<file>_down.png" pressed
enum class Button : int {
  TestSwitch,
  KeyTest,
  KeyEvents,
  PlayOptions,
  SwitchOptions,
  RepetitivePlay,
  Ok,
  DontShowAgain,
  GotIt,
  GoUserChooses,
  LetsDoIt,
  Plus,
  Minus,
  Sequential,
  Shuffle,
  Repeat
};
inline constexpr skins::ButtonSkin kButtons[] = {
    {"skin_test_switch", "Test Switch", 260, 90, 0x0ca678},
    {"skin_key_test", "Key Test", 260, 90, 0x1098ad},
    {"skin_key_events", "Key Events", 260, 90, 0x1098ad},
    {"skin_play_options", "Play Options", 260, 90, 0xf76707},
    {"skin_switch_options_back", "Switch Options", 260, 90, 0x5f3dc4},
    {"skin_repetitive_play", "Repetitive Play", 260, 90, 0x099268},
    {"skin_ok", "OK", 200, 72, 0x2f9e44},
    {"skin_dont_show", "Don't Show Again", 280, 72, 0x868e96},
    {"skin_got_it", "Got It", 220, 80, 0x2f9e44},
    {"skin_go_user_chooses", "User Chooses Song", 300, 72, 0x5c940d},
    {"skin_lets_do_it", "Let's Do It!", 420, 140, 0x2f9e44},
    {"skin_plus", "+", 90, 90, 0x1971c2},
    {"skin_minus", "\u2212", 90, 90, 0x1971c2},
    {"skin_sequential", "Sequential", 200, 72, 0x1c7ed6},
    {"skin_shuffle", "Shuffle", 200, 72, 0xae3ec9},
    {"skin_repeat", "Repeat", 200, 72, 0xf76707},
};
inline constexpr int kButtonCount = static_cast<int>(std::size(kButtons));
constexpr const skins::ButtonSkin& ButtonOf(Button b) { return kButtons[static_cast<int>(b)]; }

// [SECTION] Check boxes: "<file>.png" unchecked, "<file>_on.png" checked
struct CheckBoxArt {
  const char* file;
  const char* label;
  int w, h;
  unsigned colour;  // the plate's, 0xRRGGBB
};
enum class CheckBox : int { SwitchAttached, ReleaseRequired, ScanByList, Repetitive, AutoStart };
inline constexpr CheckBoxArt kCheckBoxes[] = {
    {"check_switch_attached", "Switch attached", 400, 84, 0x5f3dc4},
    {"check_release_required", "Release required", 400, 84, 0x1971c2},
    {"check_scan_by_list", "Scan by list", 400, 84, 0x0c8599},
    {"check_repetitive", "Keep playing while held", 460, 84, 0x099268},
    {"check_auto_start", "Open straight into play", 460, 84, 0xe8590c},
};
inline constexpr int kCheckBoxCount = static_cast<int>(std::size(kCheckBoxes));
constexpr const CheckBoxArt& CheckBoxOf(CheckBox c) { return kCheckBoxes[static_cast<int>(c)]; }

// [SECTION] Playlist-order cards: the look of the order control, one per mode
struct CardArt {
  const char* file;
  const char* heading;
  const char* mode;
  int w, h;
  unsigned colour;
};
inline constexpr CardArt kOrderCards[] = {
    {"order_sequential", "Playlist order", "Sequential", 280, 86, 0x1c7ed6},
    {"order_shuffle", "Playlist order", "Shuffle", 280, 86, 0xae3ec9},
    {"order_repeat", "Playlist order", "Repeat", 280, 86, 0xf76707},
};

// [SECTION] The settings sheet: the digit strip along its bottom row (16 cells across;
// 0 to 9, "10" at cell 10, cell 11 blank) and the sound-off mark above it
inline constexpr const char* kSheetFile = "settings_sheet.png";
inline constexpr int kSheetPx = 1024;
inline constexpr int kDigitCells = 16;  // a cell is 1/16 of the sheet each way
inline constexpr float kNoSoundU = 0.0f, kNoSoundV = 0.5f, kNoSoundSize = 0.125f;

// [SECTION] Pictures of the switch test and its screens
struct PictureArt {
  const char* file;
  int w, h;
  const char* text = nullptr;  // the words on a card
};
enum class Picture : int {
  Press1,
  Press2,
  Press3,
  Press4,
  Clock,
  TestCard,
  NoSwitchCard,
  Signal1,
  Signal2,
  Signal3,
  Speaker,
  DigitPlate,
  VolumePlate,
  SongRow,
  NoticeCard,
  FoundCard
};
inline constexpr PictureArt kPictures[] = {
    {"switch_test_1", 300, 300},
    {"switch_test_2", 300, 300},
    {"switch_test_3", 300, 300},
    {"switch_test_4", 300, 300},
    {"switch_test_clock", 150, 150},
    {"switch_test_card", 640, 110, "Press the switch within 10 seconds"},
    {"switch_test_none", 640, 110, "No switch found: play goes on with touches"},
    {"signal_1", 180, 150},
    {"signal_2", 180, 150},
    {"signal_3", 180, 150},
    {"sound_button", 104, 104},
    {"digit_plate", 240, 100},
    {"volume_plate", 110, 100},
    {"song_row", 300, 38},
    {"notice_card", 720, 150},
    {"switch_test_found", 640, 110, "The switch works: it is ready for play"},
};
inline constexpr int kPictureCount = static_cast<int>(std::size(kPictures));
constexpr const PictureArt& PictureOf(Picture p) { return kPictures[static_cast<int>(p)]; }

}  // namespace sg::settingart
