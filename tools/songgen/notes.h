// Note tables for the preset songs: parsing, checking and arranging them
// into timed MIDI-style events. Nothing here touches audio, so it can be
// tested without a synthesiser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace songgen {

// 48 ticks per quarter note divides evenly into sixteenths, dots and triplets.
inline constexpr int kTicksPerQuarter = 48;

struct Note {
  int tick = 0;    // start, from the beginning of one pass of the tune
  int length = 0;  // in ticks
  int pitch = -1;  // MIDI key, -1 for a rest
  int line = 0;    // source line, for messages
};

struct Chord {
  int tick = 0;
  int length = 0;
  int root = -1;               // pitch class 0..11, -1 for "no chord"
  std::vector<int> intervals;  // semitones above the root, root included
  std::string name;
  int line = 0;
};

enum class Style { OomPah, Waltz, Lilt, Arpeggio, Sustain };

struct Tune {
  double tempo = 0;  // quarter notes per minute
  int meterTop = 4;
  int meterBottom = 4;
  int barTicks = 4 * kTicksPerQuarter;
  int pickupTicks = 0;            // upbeat before the first full bar
  std::vector<int> leadPrograms;  // GM programs, 0-based, one per pass, cycling
  int compProgram = -1;           // chord instrument, -1 for none
  int bassProgram = -1;
  Style style = Style::OomPah;
  bool drums = false;
  int passes = 0;  // 0: chosen to fit the target length
  std::vector<Note> melody;
  std::vector<Chord> chords;
  int lengthTicks = 0;  // one pass

  bool compound() const { return meterBottom == 8 && meterTop % 3 == 0; }
  double secondsPerTick() const { return 60.0 / (tempo * kTicksPerQuarter); }
};

struct ParseError {
  std::string file;
  int line = 0;  // 0 when the problem is with the file as a whole
  std::string message;
  std::string text() const;  // "file:line: message"
};

struct TuneResult {
  Tune tune;
  std::vector<ParseError> errors;  // empty on success
  bool ok() const { return errors.empty(); }
};

// Parses one note table. `name` is used in error messages only.
TuneResult parseTune(std::string_view text, const std::string& name);

struct ManifestEntry {
  std::string file;   // e.g. "twinkle.notes"
  std::string title;  // display name
  int line = 0;
};

struct ManifestResult {
  std::vector<ManifestEntry> entries;
  std::vector<ParseError> errors;
  bool ok() const { return errors.empty(); }
};

inline constexpr std::size_t kMaxTitleChars = 40;

// Parses songs.txt: one "file.notes|Title" per line, in track order.
ManifestResult parseManifest(std::string_view text, const std::string& name);

// --- arrangement -----------------------------------------------------------

// Notes belong to a part so the renderer can balance the parts against each
// other: each pass of the lead is its own part, as its instrument changes.
inline constexpr std::uint8_t kCompPart = 32;
inline constexpr std::uint8_t kBassPart = 33;
inline constexpr std::uint8_t kDrumPart = 34;
inline constexpr std::uint8_t kAllParts = 255;  // programs and controllers

struct Event {
  enum Kind : std::uint8_t { Program, Control, NoteOff, NoteOn };
  std::int64_t tick = 0;
  Kind kind = NoteOn;
  std::uint8_t channel = 0;
  std::uint8_t a = 0;             // key, controller or program
  std::uint8_t b = 0;             // velocity or controller value
  std::uint8_t part = kAllParts;  // lead pass number, kCompPart, ...
};

inline constexpr int kLeadChannel = 0;
inline constexpr int kCompChannel = 1;
inline constexpr int kBassChannel = 2;
inline constexpr int kDrumChannel = 9;

// Length aims: songs should feel like a song, not a jingle, and stay short
// enough that a learner gets to choose again soon.
inline constexpr double kMinSeconds = 31.0;  // a second of margin over 30
inline constexpr double kMaxSeconds = 57.0;
inline constexpr double kTailSeconds = 1.2;  // silence after the last note-off

struct Arrangement {
  std::vector<Event> events;  // sorted by tick, then kind
  int passes = 0;
  std::int64_t endTick = 0;  // last note-off
  double seconds = 0;        // endTick in seconds plus the tail
};

// Picks the number of passes (or takes the tune's own) and lays out melody,
// bass, chords and drums. Fails with a message if the result cannot land
// between kMinSeconds and kMaxSeconds + kTailSeconds.
bool arrange(const Tune& tune, Arrangement& out, std::string& error);

}  // namespace songgen
