// The numbered song slots (24..47) of the custom and recorded families, and the
// compaction that the manage screens run each time they open.
#pragma once
#include <string>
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

// Moves the occupied slots of the family to 24 .. 24 + k - 1 (sorted by title in the
// user's culture-aware order when asked, else in slot order) and returns the songs in
// their new order. A selected track of that family ("TrackSelectedKey", "ChoosenTrack")
// moves with its song, or is cleared when its slot held no song.
std::vector<SlotSong> CompactSongSlots(SlotFamily family, bool sortByTitle);

// Culture-aware title order, as the manage lists show titles.
bool TitleLess(const std::string& a, const std::string& b);

}  // namespace sg
