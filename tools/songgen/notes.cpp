/*
 * Turns a plain-text note table into a Tune, a song list into checked entries, and a Tune into
 * timed MIDI events. The parser reads line by line, places notes and chords at running tick
 * positions and collects errors instead of stopping at the first. arrange settles the number of
 * passes and checks the length in seconds before an Arranger is built. The melody is laid down
 * first, because accompaniment and drums stop at the last melody onset it records. All parts
 * gather sounding notes in one list, which is finally trimmed, split into on and off events and
 * sorted by tick.
 */
#include "notes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

// Index:
// [SECTION] Words, numbers and durations
// [SECTION] Pitches and chords
// [SECTION] The note-table parser
// [SECTION] The song list
// [SECTION] Arrangement

namespace songgen {

std::string ParseError::text() const {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ": " + message;
  return s;
}

namespace {

constexpr int kMaxErrors = 20;  // enough to fix a file in one go, not a flood

// [SECTION] Words, numbers and durations

std::vector<std::string_view> splitWords(std::string_view line) {
  // The words are views into the caller's text, so that text must outlive them. '\r' counts as a
  // blank, which lets files with CRLF line ends parse like the others.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// '#' opens a comment only at the start of a word, so F#4 stays a note.
std::string_view stripComment(std::string_view line) {
  // Returns the part before the '#'. In "C4 #x" the '#' follows a blank and the rest is cut; in
  // "F#4" it follows a letter and stays.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

std::string quoted(std::string_view s) {
  std::string out = "'";
  // The cast matters where char is signed: bytes of 0x80 and up would be negative there, compare
  // below 0x20 and turn into '?'. Control characters are masked so that they can't upset the error
  // output.
  for (char c : s.substr(0, 32)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 32) out += "...";
  return out + "'";
}

bool parseInt(std::string_view s, int& out) {
  // Nine characters at most, so the value fits a 32-bit int. from_chars takes a leading '-' but no
  // '+' and no blanks.
  if (s.empty() || s.size() > 9) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be used up: "12x" fails although out has already become 12, so callers
  // parse into a local first.
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseNumber(std::string_view s, double& out) {
  if (s.empty() || s.size() > 16) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", hence the isfinite test.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::string beatsText(int ticks) {
  char buf[32];
  double q = static_cast<double>(ticks) / kTicksPerQuarter;
  // Rounded to thousandths, and %g drops trailing zeros: one and a half quarter notes print as
  // 1.5, a triplet eighth as 0.333.
  std::snprintf(buf, sizeof buf, "%g", std::round(q * 1000) / 1000);
  return buf;
}

// "q", "e.", "h+e", "st" (triplet sixteenth). Empty text means `unit`.
bool parseDuration(std::string_view s, int unit, int& ticks, std::string& err) {
  // A note written without a duration gets the caller's default: the current unit for melody
  // notes, a whole bar for chords.
  if (s.empty()) {
    ticks = unit;
    return true;
  }
  // Zero is accepted as a complete word, not as a term of a sum. Callers that need a real length
  // check for it themselves.
  if (s == "0") {
    ticks = 0;
    return true;
  }
  ticks = 0;
  std::size_t i = 0;
  // The <= is deliberate: after a trailing '+', as in "q+", i equals the size, and one more round
  // finds the empty term and rejects it. Without a trailing '+', i ends one past the size.
  while (i <= s.size()) {
    std::size_t j = s.find('+', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view term = s.substr(i, j - i);
    if (term.empty() || term.size() > 2) {
      err = "bad duration " + quoted(s) + " (use w h q e s, optionally followed by . or t)";
      return false;
    }
    int t = 0;
    switch (term[0]) {
      case 'w': t = 4 * kTicksPerQuarter; break;
      case 'h': t = 2 * kTicksPerQuarter; break;
      case 'q': t = kTicksPerQuarter; break;
      case 'e': t = kTicksPerQuarter / 2; break;
      case 's': t = kTicksPerQuarter / 4; break;
      default: err = "bad duration " + quoted(s) + " (use w h q e s, optionally followed by . or t)"; return false;
    }
    if (term.size() == 2) {
      // Multiplied before dividing, so integer division loses as little as possible. "q." gives
      // one and a half quarter notes, "et" a third of one, and "h+e" adds up to two and a half.
      if (term[1] == '.') t = t * 3 / 2;
      else if (term[1] == 't') t = t * 2 / 3;
      else {
        err = "bad duration " + quoted(s) + " (only . for dotted or t for triplet may follow)";
        return false;
      }
    }
    ticks += t;
    i = j + 1;
  }
  return true;
}

// "C4" is middle C (MIDI 60); sharps '#', flats 'b'.
bool parsePitch(std::string_view s, int& key) {
  static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
  // Pitch class counted from C = 0, so A is 9 and B is 11. The accidental shifts it without
  // wrapping, which lets Cb4 fall to 59, just below C4, as it should.
  int pc = kLetter[s[0] - 'A'];
  std::size_t i = 1;
  if (s[i] == '#') {
    ++pc;
    ++i;
  } else if (s[i] == 'b') {
    --pc;
    ++i;
  }
  // Exactly one octave digit must remain. The length is compared first, so for "A#" the test ends
  // before s[i] is read past the end.
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return false;
  // Worked through for Bb3: 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58.
  key = (s[i] - '0' + 1) * 12 + pc;
  return true;
}

// [SECTION] Pitches and chords

struct ChordKind {
  // The text after the root letter and accidental, compared whole. The empty suffix is a major
  // chord.
  std::string_view suffix;
  // Semitones above the root, with the root itself first.
  std::vector<int> intervals;
};

const std::vector<ChordKind>& chordKinds() {
  static const std::vector<ChordKind> kinds = {
      {"", {0, 4, 7}},     {"m", {0, 3, 7}},   {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}},
      {"6", {0, 4, 7, 9}}, {"dim", {0, 3, 6}}, {"aug", {0, 4, 8}},   {"sus4", {0, 5, 7}},
  };
  return kinds;
}

// Fills root, intervals and name on success and leaves c untouched on failure. For "Bb7" the root
// is 11 - 1 = 10 and the suffix "7"; "Bdim" keeps its plain B, because only a lower-case b right
// after the letter is a flat.
bool parseChordSymbol(std::string_view s, Chord& c) {
  static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return false;
  int pc = kLetter[s[0] - 'A'];
  std::size_t i = 1;
  if (i < s.size() && s[i] == '#') {
    ++pc;
    ++i;
  } else if (i < s.size() && s[i] == 'b') {
    --pc;
    ++i;
  }
  std::string_view suffix = s.substr(i);
  for (const auto& k : chordKinds()) {
    if (k.suffix == suffix) {
      // Brings the root back into 0..11 after an accidental: Cb gives -1 and becomes 11.
      c.root = (pc + 12) % 12;
      c.intervals = k.intervals;
      c.name = std::string(s);
      return true;
    }
  }
  return false;
}

// [SECTION] The note-table parser

// One of the two timed streams (melody or chords), with bar-line checking.
struct Stream {
  const char* what;
  // Tick where the next note or chord of this stream starts. Rests move it on too.
  int pos = 0;
  // Value of pos at the latest bar line, so pos - lastBar is the length of the bar just closed.
  int lastBar = 0;
  bool seenBar = false;
  // A short bar is fine as the very last one when it completes the pickup;
  // it only becomes an error once more music follows.
  bool pending = false;
  int pendingLine = 0;
  std::string pendingMessage{};
};

// Good for one run, since run moves the result out. The text is held as a view and must stay alive
// until run returns.
class Parser {
 public:
  Parser(std::string_view text, const std::string& name) : text_(text), name_(name) {}

  TuneResult run() {
    // The limit is 1 MiB, as the shift binds tighter than the comparison.
    if (text_.size() > 1 << 20) {
      fail(0, "file is too large for a note table");
      return std::move(result_);
    }
    int lineNo = 0;
    std::size_t start = 0;
    // With <= an empty text still counts as one empty line, and a final line without a newline is
    // handled as well. The loop ends because start moves one past end.
    while (start <= text_.size() && result_.errors.size() < kMaxErrors) {
      std::size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      ++lineNo;
      std::string_view line = text_.substr(start, end - start);
      line = stripComment(line);
      handleLine(lineNo, line);
      start = end + 1;
    }
    finish();
    // result_ is a member, so without std::move the return would copy the whole tune.
    return std::move(result_);
  }

 private:
  void fail(int line, std::string msg) {
    if (result_.errors.size() < kMaxErrors) result_.errors.push_back({name_, line, std::move(msg)});
  }

  // The keyword counts as given even if its value later turns out to be bad, so a second line with
  // it is reported as a repeat.
  bool once(int line, std::string_view key) {
    if (!seen_.insert(std::string(key)).second) {
      fail(line, "'" + std::string(key) + "' is given twice");
      return false;
    }
    return true;
  }

  // Guards settings that are used while notes and chords are being stored. Changed halfway, they
  // would apply to one part of the tune and not to the notes already placed.
  bool beforeMusic(int line, std::string_view key) {
    if (musicStarted_) {
      fail(line, "'" + std::string(key) + "' must come before the first mel or chd line");
      return false;
    }
    return true;
  }

  bool program(int line, std::string_view key, std::string_view word, bool allowNone, int& out) {
    int v = 0;
    if (!parseInt(word, v) || v < (allowNone ? 0 : 1) || v > 128) {
      fail(line, std::string(key) + ": " + quoted(word) + " is not a General MIDI program " +
                     (allowNone ? "(0 for none, 1..128)" : "(1..128)"));
      return false;
    }
    // Files number programs from 1, MIDI from 0: 25 is stored as 24. A permitted 0 becomes -1,
    // which the Arranger takes as "this part is silent".
    out = v - 1;
    return true;
  }

  void handleLine(int line, std::string_view raw) {
    auto words = splitWords(raw);
    if (words.empty()) return;
    std::string_view key = words[0];
    std::vector<std::string_view> args(words.begin() + 1, words.end());
    Tune& t = result_.tune;

    auto needArgs = [&](std::size_t n) {
      if (args.size() != n) {
        fail(line, "'" + std::string(key) + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s"));
        return false;
      }
      return true;
    };

    if (key == "mel" || key == "chd") {
      musicStarted_ = true;
      if (key == "mel") melodyLine(line, args);
      else chordLine(line, args);
    } else if (key == "tempo") {
      if (!once(line, key) || !needArgs(1)) return;
      double v = 0;
      if (!parseNumber(args[0], v) || v < 30 || v > 300)
        fail(line, "tempo " + quoted(args[0]) + " must be 30..300 quarter notes per minute");
      else t.tempo = v;
    } else if (key == "meter") {
      if (!once(line, key) || !beforeMusic(line, key) || !needArgs(1)) return;
      auto slash = args[0].find('/');
      int top = 0, bottom = 0;
      if (slash == std::string_view::npos || !parseInt(args[0].substr(0, slash), top) ||
          !parseInt(args[0].substr(slash + 1), bottom) || top < 1 || top > 12 ||
          (bottom != 2 && bottom != 4 && bottom != 8)) {
        fail(line, "meter " + quoted(args[0]) + " must look like 4/4, 3/4, 2/4 or 6/8");
        return;
      }
      t.meterTop = top;
      t.meterBottom = bottom;
      // Bar length in ticks: 6/8 gives 6 * 4 / 8 = 3 quarter notes.
      t.barTicks = top * 4 * kTicksPerQuarter / bottom;
      // The meter picks a style and a unit just as defaults. The two flags keep an explicit style
      // or unit line in force when it stands above the meter line.
      if (!styleGiven_) t.style = t.compound() ? Style::Lilt : (top == 3 ? Style::Waltz : Style::OomPah);
      if (!unitGiven_) unit_ = bottom == 8 ? kTicksPerQuarter / 2 : kTicksPerQuarter;
    } else if (key == "unit") {
      if (!once(line, key) || !beforeMusic(line, key) || !needArgs(1)) return;
      std::string err;
      int v = 0;
      // The word "0" parses without an error text but can't serve as a default length, so it gets
      // its own message below.
      if (!parseDuration(args[0], unit_, v, err) || v <= 0)
        fail(line, "unit: " + (err.empty() ? "must not be 0" : err));
      else {
        unit_ = v;
        unitGiven_ = true;
      }
    } else if (key == "pickup") {
      if (!once(line, key) || !beforeMusic(line, key) || !needArgs(1)) return;
      std::string err;
      int v = 0;
      if (!parseDuration(args[0], unit_, v, err)) fail(line, "pickup: " + err);
      else t.pickupTicks = v;
    } else if (key == "lead") {
      // There is no music-order check here: lead programs are read when arranging, not while notes
      // are stored, so the line may stand anywhere.
      if (!once(line, key)) return;
      if (args.empty() || args.size() > 8) {
        fail(line, "lead takes 1 to 8 General MIDI programs, one per pass");
        return;
      }
      for (auto a : args) {
        int p = 0;
        if (!program(line, key, a, false, p)) return;
        t.leadPrograms.push_back(p);
      }
    } else if (key == "comp" || key == "bass") {
      if (!once(line, key) || !needArgs(1)) return;
      program(line, key, args[0], true, key == "comp" ? t.compProgram : t.bassProgram);
    } else if (key == "style") {
      if (!once(line, key) || !needArgs(1)) return;
      static const std::map<std::string_view, Style> styles = {{"oompah", Style::OomPah},
                                                               {"waltz", Style::Waltz},
                                                               {"lilt", Style::Lilt},
                                                               {"arpeggio", Style::Arpeggio},
                                                               {"sustain", Style::Sustain}};
      auto it = styles.find(args[0]);
      if (it == styles.end())
        fail(line, "style " + quoted(args[0]) + " must be oompah, waltz, lilt, arpeggio or sustain");
      else {
        t.style = it->second;
        styleGiven_ = true;
      }
    } else if (key == "drums") {
      if (!once(line, key) || !needArgs(1)) return;
      if (args[0] == "light") t.drums = true;
      else if (args[0] == "none") t.drums = false;
      else fail(line, "drums " + quoted(args[0]) + " must be light or none");
    } else if (key == "passes") {
      if (!once(line, key) || !needArgs(1)) return;
      int v = 0;
      if (!parseInt(args[0], v) || v < 1 || v > 20) fail(line, "passes " + quoted(args[0]) + " must be 1..20");
      else t.passes = v;
    } else if (key == "transpose") {
      if (!once(line, key) || !beforeMusic(line, key) || !needArgs(1)) return;
      int v = 0;
      if (!parseInt(args[0], v) || v < -12 || v > 12) fail(line, "transpose " + quoted(args[0]) + " must be -12..12");
      else transpose_ = v;
    } else {
      fail(line,
           "unknown keyword " + quoted(key) +
               " (expected tempo, meter, unit, pickup, lead, comp, bass, style, drums, passes, transpose, mel or chd)");
    }
  }

  // Checks a bar line; a stream's first bar is the pickup when there is one.
  void barLine(int line, Stream& s) {
    // A further bar line also proves that the short bar was not the last one.
    flushPending(s);
    const Tune& t = result_.tune;
    // The first bar line of a stream closes the pickup when one is set, and a full bar otherwise.
    int expected = (!s.seenBar && t.pickupTicks > 0) ? t.pickupTicks : t.barTicks;
    int got = s.pos - s.lastBar;
    if (got != expected) {
      std::string msg = std::string(s.what) + ": bar ending at quarter note " + beatsText(s.pos) + " lasts " +
                        beatsText(got) + " quarter notes, expected " + beatsText(expected);
      // With a pickup of 1 quarter note in 4/4, a bar of 3 may be the closing one, since 1 + 3 =
      // 4. Its error is held back and dropped if nothing follows. A short pickup bar itself gets
      // no such grace, as seenBar is still false.
      if (s.seenBar && t.pickupTicks > 0 && got + t.pickupTicks == t.barTicks) {
        s.pending = true;
        s.pendingLine = line;
        s.pendingMessage = std::move(msg);
      } else {
        fail(line, std::move(msg));
      }
    }
    // Set after an error too, so one wrong bar is reported once and does not shift the check of
    // the bars after it.
    s.lastBar = s.pos;
    s.seenBar = true;
  }

  void flushPending(Stream& s) {
    if (!s.pending) return;
    s.pending = false;
    fail(s.pendingLine, std::move(s.pendingMessage));
  }

  // Splits "C4:q" into "C4" and "q". Without a colon dur is empty, which means the default length;
  // a colon with nothing behind it returns false.
  bool splitToken(std::string_view tok, std::string_view& head, std::string_view& dur) {
    auto colon = tok.find(':');
    head = tok.substr(0, colon);
    dur = colon == std::string_view::npos ? std::string_view() : tok.substr(colon + 1);
    return colon == std::string_view::npos || !dur.empty();
  }

  void melodyLine(int line, const std::vector<std::string_view>& args) {
    for (auto tok : args) {
      if (tok == "|") {
        barLine(line, mel_);
        continue;
      }
      // Another note or rest in this stream means the held-back short bar was not the end.
      flushPending(mel_);
      std::string_view head, dur;
      if (!splitToken(tok, head, dur)) {
        fail(line, "mel: " + quoted(tok) + " has ':' but no duration");
        continue;
      }
      Note n;
      n.line = line;
      std::string err;
      if (!parseDuration(dur, unit_, n.length, err)) {
        fail(line, "mel: " + err);
        continue;
      }
      if (n.length <= 0) {
        fail(line, "mel: " + quoted(tok) + " has no length");
        continue;
      }
      if (head == "r") {
        // A pitch of -1 marks a rest. It is stored like a note, so it takes up time but never
        // sounds.
        n.pitch = -1;
      } else {
        int key = 0;
        if (!parsePitch(head, key)) {
          fail(line, "mel: " + quoted(head) + " is not a note (like C4, F#5, Bb3) or r for a rest");
          continue;
        }
        key += transpose_;
        // Tested after transposing, so the limits hold for the key that will sound, while the
        // message shows the note as written.
        if (key < 36 || key > 96) {
          fail(line, "mel: " + quoted(head) + " is outside the range C2..C7");
          continue;
        }
        n.pitch = key;
      }
      n.tick = mel_.pos;
      mel_.pos += n.length;
      if (mel_.pos > kMaxTicks) {
        fail(line, "mel: the tune is far too long");
        return;
      }
      result_.tune.melody.push_back(n);
    }
  }

  void chordLine(int line, const std::vector<std::string_view>& args) {
    for (auto tok : args) {
      if (tok == "|") {
        barLine(line, chd_);
        continue;
      }
      flushPending(chd_);
      std::string_view head, dur;
      if (!splitToken(tok, head, dur)) {
        fail(line, "chd: " + quoted(tok) + " has ':' but no duration");
        continue;
      }
      Chord c;
      c.line = line;
      std::string err;
      // The default length is one bar, so a bare "Am" fills a bar. This is one reason the meter
      // line must come before the music.
      if (!parseDuration(dur, result_.tune.barTicks, c.length, err)) {
        fail(line, "chd: " + err);
        continue;
      }
      if (c.length <= 0) {
        fail(line, "chd: " + quoted(tok) + " has no length");
        continue;
      }
      if (head == "r") {
        c.root = -1;
        c.name = "r";
      } else if (!parseChordSymbol(head, c)) {
        fail(line, "chd: " + quoted(head) + " is not a chord (like C, Am, G7, Fmaj7, Bdim) or r");
        continue;
      } else {
        // transpose_ % 12 lies in -11..11, and the added 12 keeps the sum from going negative:
        // root 2 moved by -5 gives 2 - 5 + 12 = 9. A rest skips this and keeps its root of -1.
        c.root = (c.root + transpose_ % 12 + 12) % 12;
      }
      c.tick = chd_.pos;
      chd_.pos += c.length;
      if (chd_.pos > kMaxTicks) {
        fail(line, "chd: the tune is far too long");
        return;
      }
      result_.tune.chords.push_back(std::move(c));
    }
  }

  void finish() {
    Tune& t = result_.tune;
    // Skipped notes leave the positions wrong, so checking the totals after earlier errors would
    // just add misleading messages.
    if (!result_.errors.empty()) return;
    if (t.tempo <= 0) fail(0, "no tempo given");
    if (t.leadPrograms.empty()) fail(0, "no lead instrument given");
    bool anyNote = std::any_of(t.melody.begin(), t.melody.end(), [](const Note& n) { return n.pitch >= 0; });
    if (!anyNote) fail(0, "no melody notes (mel lines)");
    if (t.pickupTicks >= t.barTicks) fail(0, "pickup must be shorter than a bar");
    // Past this point the melody is known to hold a sounding note, which makes melody.back() below
    // valid.
    if (!result_.errors.empty()) return;
    t.lengthTicks = mel_.pos;
    // Chords are optional, but if present they must end on the same tick as the melody, because
    // both repeat with the same pass length.
    if (!t.chords.empty() && chd_.pos != mel_.pos) {
      fail(t.chords.back().line,
           "chords last " + beatsText(chd_.pos) + " quarter notes but the melody lasts " + beatsText(mel_.pos));
    }
    // Makes passes join without a gap in the beat: a pickup of 1, three bars of 4 and a last bar
    // of 3 make 16 quarter notes, and the next pickup fills up the last bar.
    if (t.lengthTicks % t.barTicks != 0) {
      fail(t.melody.back().line, "melody lasts " + beatsText(t.lengthTicks) +
                                     " quarter notes: pickup and last bar must add up to whole bars of " +
                                     beatsText(t.barTicks));
    }
  }

  // Equal to 1024 bars of 4/4, checked for both streams as they grow.
  static constexpr int kMaxTicks = 4096 * kTicksPerQuarter;

  std::string_view text_;
  std::string name_;
  TuneResult result_;
  std::set<std::string> seen_;
  bool musicStarted_ = false;
  bool styleGiven_ = false;
  bool unitGiven_ = false;
  int unit_ = kTicksPerQuarter;
  int transpose_ = 0;
  Stream mel_{"mel"};
  Stream chd_{"chd"};
};

// [SECTION] The song list

std::size_t utf8Length(std::string_view s, bool& valid) {
  // Counts code points, not bytes, and stops with valid = false at the first malformed sequence or
  // control character. An empty string is valid with length 0.
  std::size_t n = 0;
  valid = true;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the sequence length. For 0xC3 0xA9, 0xC3 >> 5 is 6, so
    // two bytes, counted as one character; 0xA9 >> 6 is 2, which marks a continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      valid = false;
      return n;
    }
    for (int k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
        valid = false;
        return n;
      }
    }
    if (c < 0x20 || c == 0x7f) {
      valid = false;
      return n;
    }
    i += len;
    ++n;
  }
  return n;
}

}  // namespace

// The tune may be half filled when errors are reported, so errors must be looked at first.
TuneResult parseTune(std::string_view text, const std::string& name) { return Parser(text, name).run(); }

ManifestResult parseManifest(std::string_view text, const std::string& name) {
  ManifestResult r;
  std::set<std::string> files, titles;
  int lineNo = 0;
  std::size_t start = 0;
  // The list of errors stops growing at kMaxErrors, but unlike the tune parser the loop still
  // reads on to the end.
  auto fail = [&](int line, std::string msg) {
    if (r.errors.size() < kMaxErrors) r.errors.push_back({name, line, std::move(msg)});
  };
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNo;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto words = splitWords(line);
    // '#' makes a comment just as the first character of a line's first word, so titles may
    // contain it.
    if (words.empty() || words[0].front() == '#') continue;
    auto bar = line.find('|');
    if (bar == std::string_view::npos || line.find('|', bar + 1) != std::string_view::npos) {
      fail(lineNo, "expected 'file.notes|Title', got " + quoted(line));
      continue;
    }
    auto trim = [](std::string_view s) {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
      while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
      return s;
    };
    std::string_view file = trim(line.substr(0, bar));
    std::string_view title = trim(line.substr(bar + 1));
    // At least one character must precede ".notes". Neither '/' nor '\\' is in the permitted set,
    // so an entry can't name another directory.
    bool fileOk = file.size() > 6 && file.size() < 64 && file.substr(file.size() - 6) == ".notes" &&
                  file.front() != '.' && std::all_of(file.begin(), file.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
                  });
    if (!fileOk) {
      fail(lineNo, quoted(file) + " is not a plain file name ending in .notes");
      continue;
    }
    bool valid = true;
    std::size_t chars = utf8Length(title, valid);
    if (title.empty()) {
      fail(lineNo, "title is empty");
      continue;
    }
    if (!valid) {
      fail(lineNo, "title is not clean UTF-8 text");
      continue;
    }
    if (chars > kMaxTitleChars) {
      fail(lineNo, "title " + quoted(title) + " is longer than " + std::to_string(kMaxTitleChars) + " characters");
      continue;
    }
    // The file name is recorded before the title is checked, so a line refused for its title still
    // claims its file name.
    if (!files.insert(std::string(file)).second) {
      fail(lineNo, quoted(file) + " is listed twice");
      continue;
    }
    if (!titles.insert(std::string(title)).second) {
      fail(lineNo, "title " + quoted(title) + " is used twice");
      continue;
    }
    r.entries.push_back({std::string(file), std::string(title), lineNo});
  }
  // Reported just when nothing else went wrong; otherwise an empty list is merely the result of
  // the lines refused above.
  if (r.errors.empty() && r.entries.empty()) fail(0, "no songs listed");
  if (r.entries.size() > 100) fail(0, "more than 100 songs listed");
  return r;
}

// [SECTION] Arrangement

namespace {

// One note with its start and end in ticks counted from the start of the song, not of a pass. It
// is kept whole until finish, so overlaps can be trimmed first.
struct Sounding {
  int channel, key, vel;
  std::int64_t on, off;
  std::uint8_t part;
};

int placeIn(int pc, int low) {  // the key with pitch class pc in [low, low + 12)
  // C++ remainders can be negative, hence the + 12. For pc 0 and low 55: -55 % 12 = -7, plus 12 is
  // 5, so the key is 60.
  return low + ((pc - low) % 12 + 12) % 12;
}

// Keeps a reference to the tune, which must outlive it. arrange checks beforehand that lengths are
// positive and that a lead program and a sounding note exist.
class Arranger {
 public:
  Arranger(const Tune& t, int passes) : t_(t), passes_(passes) {
    passTicks_ = t.lengthTicks;
    // The extra pickup length completes the last bar: with a pickup of 1 and 16 quarter notes per
    // pass, two passes end at 33 instead of 32.
    endTick_ = passes_ * passTicks_ + t.pickupTicks;
    // Compound meters count in dotted quarters, so 6/8 has two beats; otherwise the beat is the
    // meter's lower number, an eighth in x/8.
    beat_ = t.compound() ? 3 * kTicksPerQuarter / 2 : 4 * kTicksPerQuarter / t.meterBottom;
  }

  Arrangement run() {
    setup();
    // Must come before accompaniment and drums, because it sets finalOnset_, where both of them
    // stop.
    lead();
    if (!t_.chords.empty()) {
      accompaniment();
      if (t_.drums) drums();
    }
    return finish();
  }

 private:
  void note(int ch, int key, int vel, std::int64_t on, std::int64_t off) {
    // Notes outside the MIDI key range and notes without length are dropped silently, so callers
    // need not check.
    if (key < 0 || key > 127 || off <= on) return;
    // Accompaniment notes carry a fixed part number. Lead notes carry the index of their pass,
    // capped at the last pass.
    std::uint8_t part = ch == kCompChannel   ? kCompPart
                        : ch == kBassChannel ? kBassPart
                        : ch == kDrumChannel ? kDrumPart
                                             : std::uint8_t(on / passTicks_ < passes_ ? on / passTicks_ : passes_ - 1);
    notes_.push_back({ch, key, std::clamp(vel, 1, 127), on, off, part});
  }

  void control(int ch, int cc, int v) {
    events_.push_back({0, Event::Control, std::uint8_t(ch), std::uint8_t(cc), std::uint8_t(v)});
  }

  void setup() {
    // volume, pan, reverb send; chorus off keeps the tuned percussion clean
    struct {
      int ch, prog, vol, pan, rev;
    } chans[] = {
        {kLeadChannel, t_.leadPrograms[0], 120, 64, 46},
        {kCompChannel, t_.compProgram, 74, 46, 40},
        {kBassChannel, t_.bassProgram, 96, 64, 16},
        {kDrumChannel, 0, 80, 74, 28},
    };
    for (auto& c : chans) {
      if (c.prog < 0) continue;
      // Sent at tick 0 for each channel in use except drums, which get no program change.
      if (c.ch != kDrumChannel) events_.push_back({0, Event::Program, std::uint8_t(c.ch), std::uint8_t(c.prog), 0});
      control(c.ch, 7, c.vol);
      control(c.ch, 10, c.pan);
      control(c.ch, 91, c.rev);
      control(c.ch, 93, 0);
    }
  }

  int velocityAt(int tickInPass) const {
    // Position counted from the first full bar, wrapped to stay positive inside the pickup. With a
    // pickup of 1 in 4/4, tick 0 gives -1 and becomes 3, the last beat, played at 94; one quarter
    // note later comes the downbeat at 104.
    int inBar = ((tickInPass - t_.pickupTicks) % t_.barTicks + t_.barTicks) % t_.barTicks;
    if (inBar == 0) return 104;
    if (inBar % beat_ == 0) return 94;
    return 86;
  }

  void lead() {
    // Finds the last note that is not a rest, so rests at the end of the tune don't hide the
    // closing note.
    int lastSounding = -1;
    for (std::size_t i = 0; i < t_.melody.size(); ++i)
      if (t_.melody[i].pitch >= 0) lastSounding = static_cast<int>(i);
    finalOnset_ = std::int64_t(passes_ - 1) * passTicks_ + t_.melody[lastSounding].tick;
    for (int p = 0; p < passes_; ++p) {
      std::int64_t base = std::int64_t(p) * passTicks_;
      // Programs rotate over the passes: with two of them, the third pass uses the first again. A
      // change is sent just where the program differs from the pass before.
      int prog = t_.leadPrograms[p % t_.leadPrograms.size()];
      if (p > 0 && prog != t_.leadPrograms[(p - 1) % t_.leadPrograms.size()])
        events_.push_back({base, Event::Program, kLeadChannel, std::uint8_t(prog), 0});
      for (int i = 0; i < static_cast<int>(t_.melody.size()); ++i) {
        const Note& n = t_.melody[i];
        if (n.pitch < 0) continue;
        std::int64_t on = base + n.tick;
        // a small gap keeps repeated notes distinct on sustaining instruments
        std::int64_t off = on + n.length - std::min(n.length / 6, 8);
        // The closing note rings to the end of the song, over any rests written after it.
        if (p == passes_ - 1 && i == lastSounding) off = endTick_;
        note(kLeadChannel, n.pitch, velocityAt(n.tick), on, off);
      }
    }
  }

  // Index of the chord sounding at a global tick; the ending holds the last one.
  int chordAt(std::int64_t g) const {
    std::int64_t local = g >= std::int64_t(passes_) * passTicks_ ? passTicks_ - 1 : g % passTicks_;
    // Finds the first chord that starts after local; the one before it is sounding. With chords at
    // 0, 4 and 8, position 5 finds index 2 and returns 1. A position before the first chord
    // returns -1.
    auto it = std::upper_bound(t_.chords.begin(), t_.chords.end(), local,
                               [](std::int64_t v, const Chord& c) { return v < c.tick; });
    return static_cast<int>(it - t_.chords.begin()) - 1;
  }

  std::vector<int> voicing(const Chord& c) const {
    std::vector<int> keys;
    // All chord tones are placed in the octave 55..66, so the voicing stays in one register
    // whatever the root. C major comes out as 55, 60, 64.
    for (int iv : c.intervals) keys.push_back(placeIn((c.root + iv) % 12, 55));
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  int bassKey(const Chord& c, bool fifth) const {
    // The root lies in 40..51. For C it is 48, and the fifth is 55.
    int root = placeIn(c.root, 40);
    return fifth ? root + 7 : root;
  }

  void stab(const Chord& c, std::int64_t on, int len, int vel) {
    if (t_.compProgram < 0) return;
    for (int k : voicing(c)) note(kCompChannel, k, vel, on, on + len);
  }

  void bass(int chordIdx, std::int64_t on, int len) {
    if (t_.bassProgram < 0) return;
    const Chord& c = t_.chords[chordIdx];
    // root when the chord has just changed, otherwise alternate with the fifth
    std::int64_t chordStart = (on / passTicks_) * passTicks_ + c.tick;
    // The index alone isn't enough: a tune with a single chord keeps index 0 when the next pass
    // begins. Its start in the new pass is then later than the last bass note, so the bass returns
    // to the root.
    bool fresh = lastBassChord_ != chordIdx || chordStart > lastBassTick_;
    bassFifth_ = fresh ? false : !bassFifth_;
    lastBassChord_ = chordIdx;
    lastBassTick_ = on;
    note(kBassChannel, bassKey(c, bassFifth_), bassFifth_ ? 76 : 86, on, on + len);
  }

  void accompaniment() {
    const int bar = t_.barTicks;
    const int eighth = kTicksPerQuarter / 2;
    // Starts one bar early so that the pickup is covered. With a pickup of 1 in 4/4 the first bar
    // starts at -3, and its fourth beat falls on tick 0.
    for (std::int64_t barStart = t_.pickupTicks - bar; barStart < finalOnset_; barStart += bar) {
      auto slot = [&](int offset, auto&& play) {
        std::int64_t g = barStart + offset;
        // Slots before the song are skipped, and so is everything from the final melody note on,
        // which gets its own ending below.
        if (g < 0 || g >= finalOnset_) return;
        int ci = chordAt(g);
        if (ci < 0 || t_.chords[ci].root < 0) return;
        play(ci, g);
      };
      switch (t_.style) {
        case Style::OomPah:
        case Style::Waltz:
          for (int b = 0; b * beat_ < bar; ++b) {
            // A waltz plays bass, chord, chord; oompah puts the bass on beats 0 and 2 and the
            // chord on 1 and 3.
            bool low = t_.style == Style::Waltz ? b == 0 : b % 2 == 0;
            slot(b * beat_, [&](int ci, std::int64_t g) {
              if (low) bass(ci, g, beat_ * 9 / 10);
              else stab(t_.chords[ci], g, beat_ * 6 / 10, 54);
            });
          }
          break;
        case Style::Lilt:
          for (int e = 0; e * eighth < bar; ++e) {
            slot(e * eighth, [&](int ci, std::int64_t g) {
              // Groups of three eighths: bass on the first, held for nine tenths of the group,
              // then two short chords, the second softer.
              if (e % 3 == 0) bass(ci, g, 3 * eighth * 9 / 10);
              else stab(t_.chords[ci], g, eighth * 3 / 4, e % 3 == 1 ? 50 : 42);
            });
          }
          break;
        case Style::Arpeggio:
          for (int e = 0; e * eighth < bar; ++e) {
            slot(e * eighth, [&](int ci, std::int64_t g) {
              const Chord& c = t_.chords[ci];
              int root = placeIn(c.root, 48);
              int third = c.intervals.size() > 1 ? c.intervals[1] : 7;
              int fifth = c.intervals.size() > 2 ? c.intervals[2] : 7;
              // For C major this gives 48, 55, 64, 55: the third sits an octave up to open the
              // chord. Each note lasts two eighths and so overlaps the next one.
              const int pattern[4] = {root, root + fifth, root + 12 + third, root + fifth};
              if (t_.compProgram >= 0) note(kCompChannel, pattern[e % 4], e % 4 == 0 ? 58 : 48, g, g + 2 * eighth);
              if (e == 0) bass(ci, g, bar * 9 / 10);
            });
          }
          break;
        case Style::Sustain:
          slot(0, [&](int ci, std::int64_t g) {
            // hold to the end of the bar or the next chord change, whichever is first
            std::int64_t until = std::min<std::int64_t>(g + bar, finalOnset_);
            // Changes are looked for at eighth-note steps. In 4/4 with C and G for two quarter
            // notes each, the C stops at 2, where the loop below attacks the G.
            for (std::int64_t x = g + eighth; x < until; x += eighth)
              if (chordAt(x) != ci) {
                until = x;
                break;
              }
            stab(t_.chords[ci], g, static_cast<int>(until - g), 44);
            bass(ci, g, static_cast<int>(until - g));
          });
          // chords that change inside a bar get their own attack
          for (int e = 1; e * eighth < bar; ++e) {
            slot(e * eighth, [&](int ci, std::int64_t g) {
              // Still the same chord, so it is already ringing. On tick 0 of a pickup the earlier
              // position is negative, chordAt returns -1 and the first chord does get its attack.
              if (chordAt(g - eighth) == ci) return;
              std::int64_t until = std::min<std::int64_t>(barStart + bar, finalOnset_);
              for (std::int64_t x = g + eighth; x < until; x += eighth)
                if (chordAt(x) != ci) {
                  until = x;
                  break;
                }
              stab(t_.chords[ci], g, static_cast<int>(until - g), 44);
              bass(ci, g, static_cast<int>(until - g));
            });
          }
          break;
      }
    }
    // the ending: the last chord rings under the final melody note
    int ci = chordAt(finalOnset_);
    if (ci >= 0 && t_.chords[ci].root >= 0) {
      const Chord& c = t_.chords[ci];
      if (t_.compProgram >= 0)
        for (int k : voicing(c)) note(kCompChannel, k, 50, finalOnset_, endTick_);
      if (t_.bassProgram >= 0) note(kBassChannel, bassKey(c, false), 84, finalOnset_, endTick_);
    }
  }

  void drums() {
    constexpr int kKick = 36, kRim = 37, kHat = 42, kCrash = 49;
    const int eighth = kTicksPerQuarter / 2;
    auto hit = [&](int key, int vel, std::int64_t g) {
      if (g >= 0 && g < finalOnset_) note(kDrumChannel, key, vel, g, g + eighth);
    };
    // no drums under the pickup: the tune leads in alone
    for (std::int64_t barStart = t_.pickupTicks; barStart < finalOnset_; barStart += t_.barTicks) {
      if (t_.compound()) {
        // 6/8 has two groups: kick, then rim, with a hi-hat on all three eighths of both.
        int groups = t_.barTicks / (3 * eighth);
        for (int gI = 0; gI < groups; ++gI) {
          std::int64_t g = barStart + gI * 3 * eighth;
          hit(gI % 2 == 0 ? kKick : kRim, gI == 0 ? 72 : 50, g);
          for (int e = 0; e < 3; ++e) hit(kHat, e == 0 ? 34 : 26, g + e * eighth);
        }
      } else {
        int beats = t_.barTicks / beat_;
        // In 4/4 this gives kick, rim, kick, rim with hi-hats on top. Three beats are played more
        // lightly, as a kick and two hi-hats.
        for (int b = 0; b < beats; ++b) {
          std::int64_t g = barStart + b * beat_;
          if (b == 0) hit(kKick, 74, g);
          else if (beats == 3) hit(kHat, 30, g);
          else if (b % 2 == 1) hit(kRim, 52, g);
          else hit(kKick, 60, g);
          if (beats != 3) {
            hit(kHat, b % 2 == 0 ? 34 : 30, g);
            // Adds a soft off-beat hi-hat when the beat is at least a quarter note; an eighth-note
            // beat gets none.
            if (beat_ >= 2 * eighth) hit(kHat, 24, g + beat_ / 2);
          }
        }
      }
    }
    // Calls note directly, because hit refuses anything from finalOnset_ on.
    note(kDrumChannel, kKick, 70, finalOnset_, finalOnset_ + eighth);
    note(kDrumChannel, kCrash, 46, finalOnset_, finalOnset_ + 4 * eighth);
  }

  Arrangement finish() {
    // a key struck again before its note-off would otherwise be cut short
    std::sort(notes_.begin(), notes_.end(), [](const Sounding& a, const Sounding& b) {
      // Brings notes on the same channel and key next to each other in order of start, so
      // comparing neighbours is enough to find overlaps.
      return std::tie(a.channel, a.key, a.on) < std::tie(b.channel, b.key, b.on);
    });
    for (std::size_t i = 0; i + 1 < notes_.size(); ++i) {
      Sounding& a = notes_[i];
      const Sounding& b = notes_[i + 1];
      // A note of 0..100 followed by the same key at 80 becomes 0..80. If both start together, the
      // first loses all its length and is skipped below, leaving one.
      if (a.channel == b.channel && a.key == b.key && a.off > b.on) a.off = b.on;
    }
    std::int64_t last = 0;
    for (const Sounding& s : notes_) {
      if (s.off <= s.on) continue;
      events_.push_back(
          {s.on, Event::NoteOn, std::uint8_t(s.channel), std::uint8_t(s.key), std::uint8_t(s.vel), s.part});
      events_.push_back({s.off, Event::NoteOff, std::uint8_t(s.channel), std::uint8_t(s.key), 0, s.part});
      last = std::max(last, s.off);
    }
    // Needed because events were gathered part by part. At equal ticks the numeric order of
    // Event's kinds decides, and events equal in both keep the order they were added in, such as
    // the setup controls.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return std::tie(a.tick, a.kind) < std::tie(b.tick, b.kind);
    });
    Arrangement out;
    out.events = std::move(events_);
    out.passes = passes_;
    // The last note-off, which can lie beyond endTick_: the closing crash lasts two quarter notes
    // even if the final melody note is shorter.
    out.endTick = last;
    out.seconds = last * t_.secondsPerTick() + kTailSeconds;
    return out;
  }

  const Tune& t_;
  int passes_;
  std::int64_t passTicks_ = 0;
  std::int64_t endTick_ = 0;
  // Start of the last sounding melody note in the last pass, set by lead.
  std::int64_t finalOnset_ = 0;
  int beat_ = kTicksPerQuarter;
  // These three remember the previous bass note, so bass can alternate between root and fifth
  // across calls. They rely on bass being called in time order.
  int lastBassChord_ = -1;
  std::int64_t lastBassTick_ = -1;
  bool bassFifth_ = false;
  std::vector<Sounding> notes_;
  std::vector<Event> events_;
};

}  // namespace

bool arrange(const Tune& tune, Arrangement& out, std::string& error) {
  bool sounds = std::any_of(tune.melody.begin(), tune.melody.end(), [](const Note& n) { return n.pitch >= 0; });
  // The Arranger divides by the pass and bar lengths and indexes the lead programs and the last
  // sounding note unchecked, so a tune without these is refused here.
  if (tune.lengthTicks <= 0 || tune.barTicks <= 0 || tune.leadPrograms.empty() || tune.tempo <= 0 || !sounds) {
    error = "tune has no music to arrange";
    return false;
  }
  const double spt = tune.secondsPerTick();
  // Counts the extra pickup length at the end, just as endTick_ does.
  auto musicSeconds = [&](int n) { return (double(n) * tune.lengthTicks + tune.pickupTicks) * spt; };
  int passes = tune.passes;
  // Zero means choose: take as many passes as fit, up to 20. If 100 s were allowed, passes of 30 s
  // without a pickup would give 3. One pass is the minimum even if it is too long, which the check
  // below then catches.
  if (passes == 0) {
    passes = 1;
    while (passes < 20 && musicSeconds(passes + 1) <= kMaxSeconds) ++passes;
  }
  double total = musicSeconds(passes) + kTailSeconds;
  char buf[160];
  // The upper limit applies to the music alone, the lower one to music plus tail, which is why the
  // message adds the tail to the maximum. out is left untouched on failure.
  if (musicSeconds(passes) > kMaxSeconds || total < kMinSeconds) {
    std::snprintf(buf, sizeof buf,
                  "%d pass%s of %.1f s make %.1f s; songs must last %.0f..%.0f s (change tempo or passes)", passes,
                  passes == 1 ? "" : "es", tune.lengthTicks * spt, total, kMinSeconds, kMaxSeconds + kTailSeconds);
    error = buf;
    return false;
  }
  out = Arranger(tune, passes).run();
  return true;
}

}  // namespace songgen
