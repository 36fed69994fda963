// The numbered song slots (24..47) of the custom and recorded families, and the
// compaction that the manage screens run each time they open.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

enum class SlotFamily { Custom, Recorded };

constexpr int kFirstSlot = 24;
constexpr int kLastSlot = 47;

struct SlotSong {
  std::string title, name, path;
  bool hasPath = false;  // custom songs filed without a path keep having none
  int oldSlot = 0;
};

// "CustomSong" + 24 + "Title" and so on.
std::string SlotKey(SlotFamily family, int slot, const char* suffix);

// Where a new song of the family goes: `wanted` (the slot its total names) when that is
// a slot and holds no song, else the first free slot, with a warning; -1, with an error
// line, when every slot holds a song. A song is never filed over another.
int SlotForNewSong(SlotFamily family, int wanted, std::string_view title);

// Moves the occupied slots of the family to 24 .. 24 + k - 1 (sorted by title in the
// user's culture-aware order when asked, else in slot order) and returns the songs in
// their new order. A selected track of that family ("TrackSelectedKey", "ChoosenTrack")
// moves with its song, or is cleared when its slot held no song.
std::vector<SlotSong> CompactSongSlots(SlotFamily family, bool sortByTitle);

// Culture-aware title order, as the manage lists show titles.
bool TitleLess(const std::string& a, const std::string& b);

// The first `count` characters (code points) of a UTF-8 text, never half of one; a
// malformed byte counts as one character.
std::string CutToCharacters(std::string_view text, std::size_t count);

// A title as the slots and the playlist files keep it: on one line, each line break
// ("\r\n", "\n" or "\r") a space.
std::string OneLineTitle(std::string_view title);

}  // namespace sg
