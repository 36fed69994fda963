// The pictures behind the playlist rows and the warning panels: pills under the song
// and playlist titles, the highlight ring, the remove look, the add and remove marks,
// the backdrops of the two columns and the warning card. tools/artgen draws them at
// the size they are shown, so they are copied unscaled.
//
// Plain constexpr data: no engine types, so the art generator can include it.
#pragma once
#include <iterator>

namespace sg::panels {

enum class Kind { Pill, Ring, AddMark, RemoveMark, Backdrop, Card, Microphone, InfoTab };

struct PanelArt {
  const char* file;  // "<file>.png"
  int w, h;          // pixels, as shown
  Kind kind;
  unsigned colour;  // 0xRRGGBB
  double alpha;     // of the fill; a microphone: how many sound waves it sends out
};

enum class Panel : int {
  SongRow,
  PlaylistRow,
  RowHighlight,
  RowRemove,
  AddMark,
  RemoveMark,
  SongsBackdrop,
  PlaylistBackdrop,
  WarningCard,
  SmallWarningCard,
  ManageRow,
  ManageRowLit,
  ManageRowRing,
  PickerBackdrop,
  PickerSong,
  PickerFolder,
  PickerUp,
  PickerChosen,
  Microphone0,
  Microphone1,
  Microphone2,
  Microphone3,
  NameCard,
  NameField,
  NameFieldSmall,
  PlaylistNameField,
  InfoPanel,
  ChoiceRowRing
};

inline constexpr PanelArt kPanels[] = {
    {"row_song", 248, 36, Kind::Pill, 0xffffff, 1},
    {"row_playlist", 154, 34, Kind::Pill, 0xfff3bf, 1},
    {"row_highlight", 264, 48, Kind::Ring, 0xffd43b, 1},
    {"row_remove", 178, 36, Kind::Pill, 0xff6b6b, 1},
    {"mark_add", 34, 34, Kind::AddMark, 0x2f9e44, 1},
    {"mark_remove", 24, 24, Kind::RemoveMark, 0xe03131, 1},
    {"backdrop_songs", 612, 560, Kind::Backdrop, 0x1b1440, 0.42},
    {"backdrop_playlist", 360, 590, Kind::Backdrop, 0x1b1440, 0.42},
    {"card_warning", 680, 320, Kind::Card, 0xfff9db, 1},
    {"card_warning_small", 292, 112, Kind::Card, 0xfff9db, 1},
    // The rows of the song manage lists, the look of a row under the finger, its ring.
    {"row_manage", 300, 46, Kind::Pill, 0xffffff, 1},
    {"row_manage_lit", 300, 46, Kind::Pill, 0xffe066, 1},
    {"row_manage_ring", 316, 60, Kind::Ring, 0xffd43b, 1},
    // The music picker's window and its rows: songs, folders, the way up, the row touched.
    {"backdrop_picker", 944, 560, Kind::Backdrop, 0x1b1440, 0.82},
    {"row_picker_song", 880, 66, Kind::Pill, 0xffffff, 1},
    {"row_picker_folder", 880, 66, Kind::Pill, 0xc5f6fa, 1},
    {"row_picker_up", 880, 66, Kind::Pill, 0xe5dbff, 1},
    {"row_picker_chosen", 880, 66, Kind::Pill, 0xffe066, 1},
    // The recording screen's microphone, still and sending out one to three waves.
    {"microphone_0", 240, 240, Kind::Microphone, 0xe03131, 0},
    {"microphone_1", 240, 240, Kind::Microphone, 0xe03131, 1},
    {"microphone_2", 240, 240, Kind::Microphone, 0xe03131, 2},
    {"microphone_3", 240, 240, Kind::Microphone, 0xe03131, 3},
    // Behind the recording name field and the recorded song's title.
    {"card_name", 560, 120, Kind::Backdrop, 0x1b1440, 0.55},
    // The white fields the names are typed into.
    {"field_name", 500, 60, Kind::Pill, 0xffffff, 1},
    {"field_name_small", 250, 44, Kind::Pill, 0xffffff, 1},
    // The field a playlist's name is typed into.
    {"field_playlist", 300, 44, Kind::Pill, 0xffffff, 1},
    // The main menu's info panel: a slab with its "i" tab at the right end.
    {"info_panel", 300, 124, Kind::InfoTab, 0x1098ad, 1},
    // Around the custom song chosen last on its choice screen (rows of 300 x 38).
    {"row_choice_ring", 316, 54, Kind::Ring, 0xffd43b, 1},
};
inline constexpr int kPanelCount = static_cast<int>(std::size(kPanels));

constexpr const PanelArt& PanelOf(Panel p) { return kPanels[static_cast<int>(p)]; }

// The main menu's backgrounds, one shown at a time: the menu sky at other hours, each
// a gradient from the top colour through the middle one to the bottom one.
struct MenuSky {
  const char* file;              // "<file>.png", 1024 x 768
  unsigned top, middle, bottom;  // 0xRRGGBB
};
inline constexpr MenuSky kMenuSkies[] = {
    {"menu_background", 0x383385, 0x545cb3, 0x7385d1},         // evening, the other menus' sky
    {"menu_background_dawn", 0x5a3d8c, 0xb56aa0, 0xf0a878},    // dawn
    {"menu_background_sea", 0x1c3d6e, 0x2c7aa8, 0x4fb3c8},     // the sea
    {"menu_background_meadow", 0x2f5a8c, 0x4f8fbf, 0x74b86b},  // a meadow under a day sky
};
inline constexpr int kMenuSkyCount = static_cast<int>(std::size(kMenuSkies));

}  // namespace sg::panels
