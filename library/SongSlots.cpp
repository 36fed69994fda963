/*
 * Songs live in numbered preference keys, and a slot counts as occupied exactly when its Title key
 * exists. Filing asks SlotForNewSong for a number and writes the keys itself. CompactSongSlots
 * lifts all songs of a family into memory, writes them back without gaps from the first slot, and
 * then makes the stored selections follow the moves.
 */
#include "library/SongSlots.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/prefs.h"

namespace sg {

using eng::Prefs;

// Custom, 24 and "Title" give "CustomSong24Title".
std::string SlotKey(SlotFamily family, int slot, const char* suffix) {
  return (family == SlotFamily::Custom ? "CustomSong" : "RecordedSong") + std::to_string(slot) + suffix;
}

// Nothing is reserved: until the caller writes the Title key, the next call can return the same
// slot. With 24 and 25 occupied, a wanted 25 returns 26.
int SlotForNewSong(SlotFamily family, int wanted, std::string_view title) {
  auto occupied = [family](int slot) { return eng::Prefs::HasKey(SlotKey(family, slot, "Title")); };
  if (wanted >= kFirstSlot && wanted <= kLastSlot && !occupied(wanted)) return wanted;
  // The stored total is out of step with the slots: the songs there stay.
  int free = kFirstSlot;
  while (free <= kLastSlot && occupied(free)) ++free;
  const char* kind = family == SlotFamily::Custom ? "custom" : "recorded";
  // The search stops one past the last slot only when every slot is occupied.
  if (free > kLastSlot) {
    eng::LogError(std::string("All ") + kind + " slots hold songs; " + std::string(title) + " is not filed");
    return -1;
  }
  eng::LogWarning(
      std::string("The total names ") + kind + " slot " + std::to_string(wanted) +
      (wanted >= kFirstSlot && wanted <= kLastSlot ? ", which already holds a song" : ", which is no slot") + "; " +
      std::string(title) + " is filed into slot " + std::to_string(free) + " instead");
  return free;
}

bool TitleLess(const std::string& a, const std::string& b) {
  // Built on the first call and kept, so a later change of the default locale has no effect. A
  // failed build is kept too, as null, and then every comparison goes by bytes.
  static std::unique_ptr<icu::Collator> coll = [] {
    UErrorCode err = U_ZERO_ERROR;
    // The POSIX locale's order is the byte order; its users get the common order instead.
    icu::Locale loc = icu::Locale::getDefault();
    if (std::string(loc.getName()) == "en_US_POSIX" || std::string(loc.getLanguage()).empty())
      loc = icu::Locale::getRoot();
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(loc, err));
    if (U_FAILURE(err)) c.reset();
    return c;
  }();
  if (!coll) return a < b;
  UErrorCode err = U_ZERO_ERROR;
  UCollationResult r = coll->compareUTF8(a, b, err);
  if (U_FAILURE(err)) return a < b;
  // Equal titles give false, as a sort needs; the stable sort then leaves them in slot order.
  return r == UCOL_LESS;
}

std::string CutToCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < count; ++chars) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The first byte tells the length of a UTF-8 character. A byte that cannot start one counts as
    // a character of its own, so damaged text still moves forward.
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // Keeps the check below inside the text when the last character is cut short.
    if (i + len > text.size()) len = 1;
    // A wrong following byte sets len to 1, which also ends this loop.
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
    i += len;
  }
  return std::string(text.substr(0, i));
}

// "A\r\nB" becomes "A B", while two separate line feeds become two spaces.
std::string OneLineTitle(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '\r' && i + 1 < title.size() && title[i + 1] == '\n') continue;  // one break, one space
    out += title[i] == '\n' || title[i] == '\r' ? ' ' : title[i];
  }
  return out;
}

namespace {
// A stored track of this family follows its song to the new slot.
void MoveSelection(SlotFamily family, const std::map<int, int>& moved, const char* key, bool clearsTitle) {
  if (!Prefs::HasKey(key)) return;
  int track = Prefs::GetInt(key);
  // A number outside the slots names no slot song and is left alone.
  if (track < kFirstSlot || track > kLastSlot) return;
  // whichLevel tells which family the track number belongs to: 1 is recorded, anything else or no
  // key is custom. Without this test, compacting one family would move a selection in the other.
  bool recorded = Prefs::GetInt("whichLevel", 0) == 1;
  if (recorded != (family == SlotFamily::Recorded)) return;
  auto it = moved.find(track);
  if (it == moved.end()) {
    eng::Log(std::string(key) + " named slot " + std::to_string(track) + ", which holds no song; cleared");
    Prefs::DeleteKey(key);
    if (clearsTitle) Prefs::DeleteKey("SongTitleForGUI");
  } else if (it->second != track) {
    Prefs::SetInt(key, it->second);
  }
}
}  // namespace

std::vector<SlotSong> CompactSongSlots(SlotFamily family, bool sortByTitle) {
  std::vector<SlotSong> songs;
  bool custom = family == SlotFamily::Custom;
  for (int n = kFirstSlot; n <= kLastSlot; ++n) {
    std::string title = SlotKey(family, n, "Title");
    // A slot without a Title is passed over, and its other keys are not touched.
    if (!Prefs::HasKey(title)) continue;
    SlotSong s;
    s.oldSlot = n;
    s.title = Prefs::GetString(title);
    s.name = Prefs::GetString(SlotKey(family, n, "Name"));
    if (custom) {
      // Remembered separately, so that a song without a Path key does not come back with an empty
      // one.
      s.hasPath = Prefs::HasKey(SlotKey(family, n, "Path"));
      s.path = Prefs::GetString(SlotKey(family, n, "Path"));
      Prefs::DeleteKey(SlotKey(family, n, "Path"));
    }
    Prefs::DeleteKey(SlotKey(family, n, "Name"));
    Prefs::DeleteKey(title);
    songs.push_back(std::move(s));
  }
  eng::Log("mySongTitleArray Count = " + std::to_string(songs.size()));
  if (sortByTitle)
    std::stable_sort(songs.begin(), songs.end(),
                     [](const SlotSong& a, const SlotSong& b) { return TitleLess(a.title, b.title); });
  // Old slot to new slot: unsorted songs in 24, 27 and 30 land in 24, 25 and 26. Writing starts
  // only after all slots are read, since a sorted song may land on a slot that held another.
  std::map<int, int> moved;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    int slot = kFirstSlot + static_cast<int>(i);
    const SlotSong& s = songs[i];
    Prefs::SetString(SlotKey(family, slot, "Title"), s.title);
    Prefs::SetString(SlotKey(family, slot, "Name"), s.name);
    if (custom && s.hasPath) Prefs::SetString(SlotKey(family, slot, "Path"), s.path);
    moved[s.oldSlot] = slot;
  }
  // Needs the finished map. Only this key takes the shown title with it when its slot turns out
  // empty.
  MoveSelection(family, moved, "TrackSelectedKey", true);
  MoveSelection(family, moved, "ChoosenTrack", false);
  return songs;
}

}  // namespace sg
