// The preset songs as a learner meets them (the rendered files), and the note
// tables and parser they come from.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "notes.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PresetSongs
// [SECTION] ShippedNoteTables
// [SECTION] NoteTableParser
// [SECTION] ManifestParser
// [SECTION] Arranger

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using namespace songgen;

namespace {

// Two different lists share the name songs.txt. The one in this audio folder has index, title and
// file on a line and is read by readTrackList. The one in kSongsDir has note file and title, and
// goes through parseManifest.
const fs::path kAudioDir = fs::path(SG_ASSET_DIR) / "audio";
const fs::path kSongsDir = SONGGEN_SONGS_DIR;

// Binary mode keeps carriage returns and odd bytes as they are on disk. A file that cannot be
// opened gives an empty string and no error, so a missing file shows up later as an empty track
// list or a parse error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The index stays text because its leading zero is part of what the tests compare.
struct Track {
  std::string index, title, file;
};

// A malformed line is recorded as a test failure and then skipped, so the remaining lines still
// get checked. An unreadable songs.txt gives an empty list, which callers have to assert on
// themselves.
std::vector<Track> readTrackList() {
  std::vector<Track> tracks;
  std::istringstream in(slurp(kAudioDir / "songs.txt"));
  for (std::string line; std::getline(in, line);) {
    Track t;
    auto a = line.find('|');
    // With no first bar, the search starts at npos and finds nothing; npos + 1 would wrap to 0.
    // For "05|Title|song05.ogg", a is 2 and b is 8, so the title is the 5 characters from position
    // 3 and the file starts at 9. Any further bar would stay in the file name.
    auto b = line.find('|', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) {
      ADD_FAILURE() << "malformed line in songs.txt: " << line;
      continue;
    }
    t.index = line.substr(0, a);
    t.title = line.substr(a + 1, b - a - 1);
    t.file = line.substr(b + 1);
    tracks.push_back(t);
  }
  return tracks;
}

struct Sound {
  bool opened = false;
  int channels = 0, rate = 0;
  double seconds = 0, rms = 0, peak = 0;
  // Stays at -1 when no sample passes the threshold, so an upper limit alone would accept a silent
  // file.
  double firstSound = -1;  // seconds until the first clearly audible sample
  double longestGap = 0;   // longest near-silence between the first and last sound
};

// Decodes the file once from start to end and gathers the figures on the way. If the file does not
// open, the defaults come back with opened still false, so callers check that flag first.
Sound listen(const fs::path& p) {
  Sound s;
  SF_INFO info{};
  SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
  if (!f) return s;
  s.opened = true;
  s.channels = info.channels;
  s.rate = info.samplerate;
  // The length is taken from the header's frame count, while rms below divides by the frames
  // really decoded.
  s.seconds = double(info.frames) / info.samplerate;
  // 50 ms blocks; a block under -45 dB counts as silence
  const sf_count_t block = std::max(1, info.samplerate / 20);
  // Samples arrive interleaved, so the buffer needs one float per channel and frame: 2205 frames
  // of 44100 Hz stereo take 4410 floats.
  std::vector<float> buf(block * std::max(1, info.channels));
  double sum = 0, quietRun = 0;
  bool heard = false;
  sf_count_t frames = 0, n;
  while ((n = sf_readf_float(f, buf.data(), block)) > 0) {
    double blockSum = 0;
    for (sf_count_t i = 0; i < n * info.channels; ++i) {
      double v = buf[i];
      blockSum += v * v;
      s.peak = std::max(s.peak, std::fabs(v));
      // The index i runs over samples of all channels, so dividing by the channel count gives the
      // frame. In the second block of a 44100 Hz stereo file, i = 441 is frame 2205 + 220 = 2425,
      // or about 0.055 s.
      if (s.firstSound < 0 && std::fabs(v) > 0.02) s.firstSound = double(frames + i / info.channels) / info.samplerate;
    }
    sum += blockSum;
    // Compares the mean square directly, without a square root; 3e-5 matches an rms of about
    // 0.0055.
    if (blockSum / double(n * info.channels) < 3e-5) {
      quietRun += double(n) / info.samplerate;
    } else {
      // A quiet run is booked when a louder block ends it, and only if something loud came before.
      // Silence at the start or the end therefore never counts as a gap. Four quiet blocks between
      // two loud ones give 0.2 s.
      if (heard) s.longestGap = std::max(s.longestGap, quietRun);
      heard = true;
      quietRun = 0;
    }
    frames += n;
  }
  sf_close(f);
  // With nothing decoded, rms stays 0 and the division by zero is avoided.
  if (frames > 0) s.rms = std::sqrt(sum / double(frames * info.channels));
  return s;
}

std::size_t utf8Chars(const std::string& s) {
  // UTF-8 continuation bytes have 10 as their top two bits, so counting the other bytes counts
  // characters: "Frère" is 6 bytes but 5 characters.
  return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

// --- what the player gets ---------------------------------------------------

// [SECTION] PresetSongs

TEST(PresetSongs, TrackListHasTwentyFourDistinctTitlesInOrder) {
  auto tracks = readTrackList();
  ASSERT_EQ(tracks.size(), 24u);
  std::set<std::string> titles;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    char nn[24];
    // Position in the list, index and file name must agree: the entry at position 7 has index "07"
    // and file "song07.ogg".
    std::snprintf(nn, sizeof nn, "%02zu", i);
    EXPECT_EQ(tracks[i].index, nn);
    EXPECT_EQ(tracks[i].file, std::string("song") + nn + ".ogg");
    EXPECT_FALSE(tracks[i].title.empty()) << "track " << i;
    EXPECT_LE(utf8Chars(tracks[i].title), kMaxTitleChars) << tracks[i].title;
    // insert reports false in second when the title is already in the set. The comparison is by
    // exact bytes, so titles that differ only in case count as distinct.
    EXPECT_TRUE(titles.insert(tracks[i].title).second) << "title used twice: " << tracks[i].title;
    EXPECT_TRUE(fs::exists(kAudioDir / tracks[i].file)) << tracks[i].file;
  }
}

// The limits inside the loop are EXPECTs, so one run lists each song's faults, but a file that
// will not open ends the test there. The comparison between songs comes after the loop.
TEST(PresetSongs, EverySongPlaysHalfAMinuteToAMinuteAudiblyAndUnclipped) {
  auto tracks = readTrackList();
  ASSERT_FALSE(tracks.empty());
  // These start at opposite ends so that the first song replaces both. The final ratio then
  // compares the extremes: rms values of 0.05 and 0.09 give 1.8 and pass, 0.04 and 0.09 give 2.25
  // and fail.
  double quietest = 1, loudest = 0;
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.file + " (" + t.title + ")");
    Sound s = listen(kAudioDir / t.file);
    ASSERT_TRUE(s.opened) << "libsndfile cannot open it";
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_GE(s.seconds, 30.0);
    EXPECT_LE(s.seconds, 60.0);
    EXPECT_GT(s.rms, 0.03) << "too quiet or silent";
    EXPECT_LT(s.peak, 0.999) << "clips";
    // Both bounds are needed, because a file without an audible sample reports -1 and would pass
    // the upper one.
    EXPECT_GE(s.firstSound, 0.0);
    EXPECT_LT(s.firstSound, 0.5) << "starts with a long silence";
    EXPECT_LT(s.longestGap, 1.0) << "goes silent in the middle";
    quietest = std::min(quietest, s.rms);
    loudest = std::max(loudest, s.rms);
  }
  // switching songs should not make the learner jump
  EXPECT_LT(loudest / quietest, 2.0) << "quietest rms " << quietest << ", loudest " << loudest;
}

TEST(PresetSongs, ClickIsAShortAudiblePop) {
  Sound s = listen(kAudioDir / "click.ogg");
  ASSERT_TRUE(s.opened);
  EXPECT_GE(s.seconds, 0.05);
  EXPECT_LE(s.seconds, 0.2);
  EXPECT_GT(s.peak, 0.2);
  EXPECT_LT(s.peak, 0.999);
  // No lower bound is needed here: a peak over 0.2 means that some sample passed the 0.02 that
  // sets firstSound.
  EXPECT_LT(s.firstSound, 0.01) << "the click must answer the press at once";
}

// [SECTION] ShippedNoteTables

// --- the shipped note tables ----------------------------------------------

TEST(ShippedNoteTables, LongMelodyNotesSitOnTheirChord) {
  ManifestResult m = parseManifest(slurp(kSongsDir / "songs.txt"), "songs.txt");
  ASSERT_TRUE(m.ok()) << m.errors.front().text();
  for (const auto& e : m.entries) {
    TuneResult r = parseTune(slurp(kSongsDir / e.file), e.file);
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    const Tune& t = r.tune;
    for (const Note& n : t.melody) {
      // Skips rests, which have a negative pitch, and notes shorter than a dotted quarter. Those
      // may pass between chord tones. With 48 ticks to a quarter the limit is 72; multiplying
      // before dividing keeps it exact.
      if (n.pitch < 0 || n.length < 3 * kTicksPerQuarter / 2) continue;
      // Finds the first chord that starts after the note; one step back is the chord sounding when
      // the note begins. This relies on the chords being sorted by tick. A note starting exactly
      // on a change belongs to the new chord, and a note held across a later change is checked
      // against its first chord only.
      auto c = std::upper_bound(t.chords.begin(), t.chords.end(), n.tick,
                                [](int v, const Chord& ch) { return v < ch.tick; });
      if (c == t.chords.begin()) continue;
      --c;
      // A negative root marks a stretch without a chord, so there is nothing to clash with.
      if (c->root < 0) continue;
      // Octaves are ignored by comparing modulo 12. For G minor, root 7 with intervals 0, 3 and 7
      // allows 7, 10 and 2: a held 70 gives 10 and fits, while 71 gives 11 and does not.
      bool fits = std::any_of(c->intervals.begin(), c->intervals.end(),
                              [&](int iv) { return (c->root + iv) % 12 == n.pitch % 12; });
      EXPECT_TRUE(fits) << e.file << ":" << n.line << ": held note " << n.pitch << " clashes with chord " << c->name
                        << " (line " << c->line << ")";
    }
  }
}

// [SECTION] NoteTableParser

// --- parser ------------------------------------------------------------------

namespace {

constexpr const char* kHead = "tempo 120\nmeter 4/4\nlead 13\n";

// Used by both the note table and the manifest tests. A line of 0 stands for an error about the
// whole text rather than one line.
struct BadTable {
  const char* what;
  std::string text;
  int line;             // where the message must point
  const char* mention;  // what it must say
};

}  // namespace

TEST(NoteTableParser, RejectsMalformedTablesWithFileAndLine) {
  // The bar cases count in quarter notes: "C4 D4 E4" lasts 3 in a 4/4 bar, and "C4:w D4" lasts 4 +
  // 1 = 5. The binary case passes its length explicitly, because a plain literal would end at its
  // first zero byte.
  const std::vector<BadTable> cases = {
      {"unknown keyword", std::string(kHead) + "volume 3\nmel C4:w |\n", 4, "unknown keyword 'volume'"},
      {"bad note name", std::string(kHead) + "mel C4 H4 C4 C4 |\n", 4, "'H4' is not a note"},
      {"bad duration", std::string(kHead) + "mel C4:x C4:h. |\n", 4, "bad duration 'x'"},
      {"short bar", std::string(kHead) + "mel C4 D4 E4 |\n", 4, "lasts 3 quarter notes, expected 4"},
      {"long bar second line", std::string(kHead) + "mel C4:w |\nmel C4:w D4 |\n", 5, "lasts 5 quarter notes"},
      {"wrong pickup", std::string(kHead) + "pickup q\nmel C4:e | C4:w |\n", 5, "expected 1"},
      {"chords too short", std::string(kHead) + "mel C4:w | C4:w |\nchd C |\n", 5, "chords last 4"},
      {"not whole bars", std::string(kHead) + "mel C4:w C4:h\n", 4, "whole bars"},
      {"tempo out of range", "tempo 1000\nmeter 4/4\nlead 13\nmel C4:w\n", 1, "tempo '1000'"},
      {"program out of range", "tempo 100\nmeter 4/4\nlead 0\nmel C4:w\n", 3, "General MIDI"},
      {"meter after music", "tempo 100\nlead 1\nmel C4:w\nmeter 3/4\n", 4, "must come before"},
      {"given twice", "tempo 100\ntempo 90\nlead 1\nmel C4:w\n", 2, "given twice"},
      {"bad meter", "tempo 100\nmeter 4/5\nlead 1\nmel C4:w\n", 2, "meter '4/5'"},
      {"note out of range", std::string(kHead) + "mel C9:w\n", 4, "outside the range"},
      {"bad chord", std::string(kHead) + "mel C4:w\nchd Cx7\n", 5, "'Cx7' is not a chord"},
      {"pickup as long as a bar", std::string(kHead) + "pickup w\nmel C4:w C4:w\n", 0, "pickup must be shorter"},
      {"no tempo", "meter 4/4\nlead 1\nmel C4:w\n", 0, "no tempo"},
      {"only rests", std::string(kHead) + "mel r:w\n", 0, "no melody notes"},
      {"empty file", "", 0, "no tempo"},
      {"binary junk", std::string("\x01\xff\xfe garbage\x7f\n", 14), 1, "unknown keyword"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TuneResult r = parseTune(c.text, "bad.notes");
    ASSERT_FALSE(r.ok());
    // Only the first error is compared, so a table may give rise to further ones without failing
    // here.
    const ParseError& e = r.errors.front();
    EXPECT_EQ(e.line, c.line) << e.text();
    EXPECT_NE(e.message.find(c.mention), std::string::npos) << e.text();
    // An error on a line reads "bad.notes:4: ...", one about the whole file "bad.notes: ..." with
    // no number.
    std::string where = c.line > 0 ? "bad.notes:" + std::to_string(c.line) + ": " : "bad.notes: ";
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(e.text().rfind(where, 0), 0u) << e.text();
  }
}

TEST(NoteTableParser, ReadsPickupsDotsTriplesAndChordLengths) {
  TuneResult r = parseTune(
      "# a test tune\n"
      "tempo 90\nmeter 3/4\npickup q\nlead 13 14\ncomp 1\nbass 0\n"
      "mel G4 | C5:q. D5:e E5 | Bb4:et Bb4:et Bb4:et C5:q+e r:e | C5:h\n"
      "chd r:q | C | F:h Gm:q | C:h\n",
      "ok.notes");
  ASSERT_TRUE(r.ok()) << r.errors.front().text();
  const Tune& t = r.tune;
  EXPECT_EQ(t.barTicks, 3 * kTicksPerQuarter);
  EXPECT_EQ(t.pickupTicks, kTicksPerQuarter);
  // The pickup and the short last bar count as written: 1 + 3 + 3 + 2 quarters make 9.
  EXPECT_EQ(t.lengthTicks, 9 * kTicksPerQuarter);
  // Programs are numbered from 1 in the table and from 0 in the tune, so 13 and 14 become 12 and
  // 13. "bass 0" turns into -1, meaning no bass.
  EXPECT_EQ(t.leadPrograms, (std::vector<int>{12, 13}));
  EXPECT_EQ(t.bassProgram, -1);
  // The table has no style line, so the parser must supply this one itself.
  EXPECT_EQ(t.style, Style::Waltz);
  struct Want {
    int tick, length, pitch;
  };
  // Each row is tick, length and pitch, at 48 ticks to a quarter. E5 follows an eighth but has no
  // length of its own and gets 48, so lengths do not carry over. The triplet eighths take 16 each,
  // "q+e" adds up to 48 + 24 = 72, and the rest keeps its place with pitch -1.
  const std::vector<Want> want = {{0, 48, 67},   {48, 72, 72},  {120, 24, 74}, {144, 48, 76}, {192, 16, 70},
                                  {208, 16, 70}, {224, 16, 70}, {240, 72, 72}, {312, 24, -1}, {336, 96, 72}};
  ASSERT_EQ(t.melody.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(t.melody[i].tick, want[i].tick) << i;
    EXPECT_EQ(t.melody[i].length, want[i].length) << i;
    EXPECT_EQ(t.melody[i].pitch, want[i].pitch) << i;
  }
  ASSERT_EQ(t.chords.size(), 5u);
  EXPECT_EQ(t.chords[1].length, 3 * kTicksPerQuarter);  // one bar by default
  // The opening rest takes index 0, which puts Gm at 3.
  EXPECT_EQ(t.chords[3].root, 7);
  EXPECT_EQ(t.chords[3].intervals, (std::vector<int>{0, 3, 7}));
}

// [SECTION] ManifestParser

TEST(ManifestParser, RejectsBadLinesAndNamesTheLine) {
  const std::vector<BadTable> cases = {
      {"no separator", "a.notes|A\nb.notes B\n", 2, "expected 'file.notes|Title'"},
      {"empty title", "a.notes|  \n", 1, "title is empty"},
      {"long title", "a.notes|" + std::string(41, 'x') + "\n", 1, "longer than 40"},
      {"duplicate title", "a.notes|Same\n# note\nb.notes|Same\n", 3, "used twice"},
      {"duplicate file", "a.notes|One\na.notes|Two\n", 2, "listed twice"},
      {"path escape", "../a.notes|A\n", 1, "plain file name"},
      {"wrong extension", "a.mid|A\n", 1, "plain file name"},
      {"two separators", "a.notes|A|B\n", 1, "expected 'file.notes|Title'"},
      {"broken utf-8", "a.notes|Fr\xe8re\n", 1, "UTF-8"},
      {"nothing listed", "# only a comment\n\n", 0, "no songs listed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ManifestResult r = parseManifest(c.text, "songs.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors.front().line, c.line) << r.errors.front().text();
    EXPECT_NE(r.errors.front().message.find(c.mention), std::string::npos) << r.errors.front().text();
  }
  // The accepted counterpart: comments and blank lines are skipped, and spaces and the carriage
  // return around a title are trimmed.
  ManifestResult ok = parseManifest("# tracks\nx.notes| Frère Jacques \r\n\ny-2.notes|Y\n", "songs.txt");
  ASSERT_TRUE(ok.ok()) << ok.errors.front().text();
  ASSERT_EQ(ok.entries.size(), 2u);
  EXPECT_EQ(ok.entries[0].title, "Frère Jacques");
  EXPECT_EQ(ok.entries[1].file, "y-2.notes");
}

// [SECTION] Arranger

// --- arrangement ---------------------------------------------------------------

TEST(Arranger, FillsTheTargetLengthAndLeavesNoNoteHanging) {
  // The tunes differ in meter, pickup, style, bass and drums, so the channel checks below see both
  // used and unused parts. The last one fixes its passes: 20 quarters at tempo 100 last 12 s, and
  // three passes give 36 s.
  const std::vector<std::pair<const char*, std::string>> tunes = {
      {"4/4 with drums",
       "tempo 120\nmeter 4/4\nlead 13 14\ncomp 1\nbass 33\ndrums light\n"
       "mel C5 D5 E5 C5 | G5:w |\nchd C | G7 |\n"},
      {"6/8 with pickup",
       "tempo 132\nmeter 6/8\npickup e\nlead 13\ncomp 25\nbass 33\ndrums light\n"
       "mel G4 | C5:q C5 C5:q D5 | E5:q. C5:q |\nchd r:e | C | C:q. C:q |\n"},
      {"arpeggio, no bass",
       "tempo 80\nmeter 3/4\nlead 11\ncomp 47\nbass 0\nstyle arpeggio\n"
       "mel E5:h. | C5:h. |\nchd C | C |\n"},
      {"sustain, fixed passes",
       "tempo 100\nmeter 4/4\npasses 3\nlead 1\ncomp 49\nbass 33\nstyle sustain\n"
       "mel C5:w | D5:w | E5:w | F5:w | G5:w |\nchd C | G:h F:h | C | F | C |\n"},
  };
  for (const auto& [what, text] : tunes) {
    SCOPED_TRACE(what);
    TuneResult r = parseTune(text, "t.notes");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    Arrangement a;
    std::string err;
    ASSERT_TRUE(arrange(r.tune, a, err)) << err;
    EXPECT_GE(a.seconds, kMinSeconds);
    EXPECT_LE(a.seconds, kMaxSeconds + kTailSeconds);
    // Zero means that the table leaves the number of passes to the arranger, so there is nothing
    // to compare.
    if (r.tune.passes) { EXPECT_EQ(a.passes, r.tune.passes); }
    // Counts held notes by channel and key; a missing entry starts at 0, and the count may only
    // move between 0 and 1.
    std::map<std::pair<int, int>, int> sounding;
    std::int64_t prev = 0;
    std::set<int> channels;
    for (const Event& e : a.events) {
      ASSERT_GE(e.tick, prev) << "events out of order";
      prev = e.tick;
      if (e.kind == Event::NoteOn) {
        auto key = std::make_pair(int(e.channel), int(e.a));
        // The old count must be 0. When a key is repeated at the same tick, its note-off therefore
        // has to come before the new note-on in the list.
        EXPECT_EQ(sounding[key]++, 0) << "key struck while still held, ch " << key.first;
        channels.insert(e.channel);
      } else if (e.kind == Event::NoteOff) {
        EXPECT_EQ(sounding[std::make_pair(int(e.channel), int(e.a))]--, 1) << "note-off without note-on";
      }
    }
    // Catches notes that were struck but never released, which the checks inside the loop cannot
    // see.
    for (const auto& [key, n] : sounding) EXPECT_EQ(n, 0) << "hanging note ch " << key.first << " key " << key.second;
    // prev now holds the tick of the last event, so the list has to run right up to the declared
    // end.
    EXPECT_EQ(prev, a.endTick);
    EXPECT_TRUE(channels.count(kLeadChannel));
    EXPECT_TRUE(channels.count(kCompChannel));
    // Tests both directions: a part that is present must play, and a part switched off must leave
    // its channel unused.
    EXPECT_EQ(channels.count(kBassChannel), r.tune.bassProgram >= 0 ? 1u : 0u);
    EXPECT_EQ(channels.count(kDrumChannel), r.tune.drums ? 1u : 0u);
  }
}

TEST(Arranger, RefusesTunesThatCannotFitTheLength) {
  // two bars at a fast tempo, forced to one pass: far too short
  TuneResult r = parseTune("tempo 200\nmeter 4/4\npasses 1\nlead 1\nmel C5:w | C5:w |\n", "short.notes");
  // The table itself is valid, so the refusal must come from arrange. Eight quarters at tempo 200
  // last 2.4 s, and the single fixed pass rules out repeating them.
  ASSERT_TRUE(r.ok());
  Arrangement a;
  std::string err;
  EXPECT_FALSE(arrange(r.tune, a, err));
  EXPECT_NE(err.find("must last"), std::string::npos) << err;
}
