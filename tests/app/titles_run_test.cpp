// Song titles through the real program, headless, as the screens show them: a long
// title shrinks only to a size that can still be read and is then cut with an ellipsis;
// Chinese and Japanese titles are drawn with their own glyphs (from an installed font
// that has them), not as "?" or as boxes. Text meshes (the custom-song list, the
// playground's title) and GUI labels (the custom playlist editor) alike.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/program_run.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] TitlesRun

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;

// Shrinking stops at 16 pixels, the smallest size that reads well: a capital W there is
// at least 10 pixels tall (DejaVu Sans' capitals are 0.73 of its em; a GUI font's 16
// pixels hold its whole line, 1.16 em). A title fitted whole at any length would not be.
constexpr int kReadableInk = 10;
const std::string kWs(100, 'W');
const std::string kStars = "小星星 小星星", kHan = "中文歌曲 中文", kMarks = "??? ???";

class Picture {
 public:
  explicit Picture(const std::string& png) {
    if (SDL_Surface* s = IMG_Load(png.c_str())) {
      s_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Picture() {
    if (s_) SDL_FreeSurface(s_);
  }
  bool ok() const { return s_ != nullptr; }
  // Red, green, blue of a pixel (origin top-left).
  void At(int x, int y, int& r, int& g, int& b) const {
    const Uint32 p = static_cast<const Uint32*>(s_->pixels)[y * s_->pitch / 4 + x];
    r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  }

 private:
  SDL_Surface* s_ = nullptr;
};

struct Box {
  int x0, y0, x1, y1;  // inclusive, screen pixels from the top-left
};
using InkTest = std::function<bool(int r, int g, int b)>;

// Dark letters on a light pill, or a title's dark outline on the sky.
bool DarkInk(int r, int g, int b) { return r + g + b < 3 * 110; }

// The tallest run of rows holding ink: a line's letters, not two lines of small ones.
int InkBand(const Picture& p, Box box, const InkTest& ink, int* top = nullptr) {
  int best = 0, run = 0, bestTop = 0;
  for (int y = box.y0; y <= box.y1; ++y) {
    bool any = false;
    for (int x = box.x0; x <= box.x1 && !any; ++x) {
      int r, g, b;
      p.At(x, y, r, g, b);
      any = ink(r, g, b);
    }
    run = any ? run + 1 : 0;
    if (run > best) best = run, bestTop = y - run + 1;
  }
  if (top) *top = bestTop;
  return best;
}

// Whether the last letters of the ink are an ellipsis: its rightmost columns hold ink
// only near the baseline (a W's last stroke reaches the top).
bool EndsInDots(const Picture& p, Box box, const InkTest& ink) {
  int top = 0;
  const int band = InkBand(p, box, ink, &top);
  if (band == 0) return false;
  int right = -1;
  for (int x = box.x1; x >= box.x0 && right < 0; --x)
    for (int y = top; y < top + band && right < 0; ++y) {
      int r, g, b;
      p.At(x, y, r, g, b);
      if (ink(r, g, b)) right = x;
    }
  for (int x = right - 2; x <= right; ++x)
    for (int y = top; y < top + band * 6 / 10; ++y) {
      int r, g, b;
      p.At(x, y, r, g, b);
      if (ink(r, g, b)) return false;
    }
  return true;
}

// The ink of a box as a bitmap from its first inked column on, to compare two titles.
std::vector<bool> InkMap(const Picture& p, Box box, const InkTest& ink, int* count) {
  int first = box.x1 + 1;
  for (int x = box.x0; x <= box.x1 && first > box.x1; ++x)
    for (int y = box.y0; y <= box.y1; ++y) {
      int r, g, b;
      p.At(x, y, r, g, b);
      if (ink(r, g, b)) {
        first = x;
        break;
      }
    }
  std::vector<bool> map;
  *count = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = first; x < first + 160 && x <= box.x1; ++x) {
      int r, g, b;
      p.At(x, y, r, g, b);
      map.push_back(ink(r, g, b));
      *count += map.back();
    }
  return map;
}

int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) n += (i < a.size() && a[i]) != (i < b.size() && b[i]);
  return n;
}

class TitlesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sg-titles-run-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ + "/home");
    std::ofstream(dir_ + "/titles.sgs") << "pref set string CustomSong24Title " << kStars << "\n"
                                        << "pref set string CustomSong24Name stars.mp3\n"
                                        << "pref set string CustomSong25Title " << kHan << "\n"
                                        << "pref set string CustomSong25Name han.mp3\n"
                                        << "pref set string CustomSong26Title " << kMarks << "\n"
                                        << "pref set string CustomSong26Name marks.mp3\n"
                                        << "pref set string CustomSong27Title " << std::string(40, 'W') << "\n"
                                        << "pref set string CustomSong27Name ws.mp3\n"
                                        << "pref set int CustomSongTotal 5\n"
                                        << "scene ManageCustomAudio\nframes 3\nscreenshot " << dir_
                                        << "/list.png\ndump texts\n"
                                        << "scene CreatePlaylist\nframes 3\nscreenshot " << dir_
                                        << "/editor.png\ndump gui\n"
                                        << "pref set int DynamicGameModeKey 4\n"
                                        << "pref set string SongTitleForGUI " << kWs << "\n"
                                        << "scene Playground\nframes 30\nscreenshot " << dir_
                                        << "/playground.png\ndump texts\n";
    run_ = test::RunProgram(SG_PROGRAM, dir_ + "/home", dir_ + "/titles.sgs");
    ASSERT_EQ(run_.rc, 0) << run_.All();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The row (1 ..) of the custom-song list whose text mesh shows `title`.
  int ListRow(const std::string& title) const {
    for (int n = 1; n <= 24; ++n)
      if (run_.Has("text SongText" + std::to_string(n) + " " + title)) return n;
    return 0;
  }
  // Inside the pill of list row n: three columns of eight, 54 pixels apart, the first
  // row's centre 172 pixels from the top.
  static Box ListBox(int n) {
    const int cx = std::vector<int>{180, 512, 844}[static_cast<std::size_t>((n - 1) / 8)];
    const int cy = 172 + 54 * ((n - 1) % 8);
    return {cx - 135, cy - 14, cx + 135, cy + 14};
  }
  // Inside the label whose `dump gui` line ends with `text`.
  Box EditorBox(const std::string& text) const {
    for (const std::string& l : run_.lines) {
      int x, y, w, h;
      char style[64];
      if (l.size() > text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0 &&
          std::sscanf(l.c_str(), "gui label %d,%d,%d,%d %63s", &x, &y, &w, &h, style) == 5)
        return {x + 12, y + 1, x + w - 10, y + h - 2};
    }
    ADD_FAILURE() << "no label ends with " << text;
    return {0, 0, 0, 0};
  }

  std::string dir_;
  test::ProgramOutput run_;
};

// [SECTION] TitlesRun

TEST_F(TitlesRun, ALongTitleStopsShrinkingWhereItCanBeReadAndEndsInAnEllipsis) {
  // The playground's title (a text mesh): 100 W's would be 4 pixels tall fitted whole.
  std::string shown;
  for (const std::string& l : run_.lines)
    if (l.rfind("text SongTitleLarge ", 0) == 0) shown = l.substr(20);
  ASSERT_FALSE(shown.empty()) << run_.All();
  EXPECT_LT(shown.size(), kWs.size());
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
  EXPECT_EQ(shown.find_first_not_of('W'), shown.size() - 3) << "whole characters, then the ellipsis: " << shown;
  Picture playground(dir_ + "/playground.png");
  ASSERT_TRUE(playground.ok());
  const Box title{0, 80, 1023, 130};  // above the big switch and the Main Menu button
  EXPECT_GE(InkBand(playground, title, DarkInk), kReadableInk);
  EXPECT_TRUE(EndsInDots(playground, title, DarkInk));

  // The playlist editor's song row (a GUI label): 40 W's would wrap in two lines of 10.
  const std::string cut = "SongLabel " + std::string(10, 'W');
  std::string line;
  for (const std::string& l : run_.lines)
    if (l.find(cut) != std::string::npos) line = l;
  ASSERT_FALSE(line.empty()) << run_.All();
  EXPECT_EQ(line.substr(line.size() - 3), "\u2026") << line;
  Picture editor(dir_ + "/editor.png");
  ASSERT_TRUE(editor.ok());
  const Box row = EditorBox(line.substr(line.find("SongLabel ") + 10));
  EXPECT_GE(InkBand(editor, row, DarkInk), kReadableInk);
  EXPECT_TRUE(EndsInDots(editor, row, DarkInk));
}

// Two different Chinese titles draw differently, and neither as the "?" a font without
// them would give (or the same box for every character).
TEST_F(TitlesRun, ChineseAndJapaneseTitlesAreDrawnWithTheirOwnGlyphs) {
  Picture list(dir_ + "/list.png"), editor(dir_ + "/editor.png");
  ASSERT_TRUE(list.ok() && editor.ok());
  struct Screen {
    const char* name;
    const Picture& picture;
    std::function<Box(const std::string&)> box;
  } screens[] = {
      {"the custom-song list (text meshes)", list,
       [&](const std::string& t) {
         const int n = ListRow(t);
         EXPECT_GT(n, 0) << t << "\n" << run_.All();
         return ListBox(std::max(n, 1));
       }},
      {"the playlist editor (GUI labels)", editor, [&](const std::string& t) { return EditorBox(t); }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    int stars = 0, han = 0, marks = 0;
    const auto a = InkMap(s.picture, s.box(kStars), DarkInk, &stars);
    const auto b = InkMap(s.picture, s.box(kHan), DarkInk, &han);
    const auto c = InkMap(s.picture, s.box(kMarks), DarkInk, &marks);
    EXPECT_GT(stars, 150) << "ink where the glyphs are";
    EXPECT_GT(han, 150);
    EXPECT_GT(Differences(a, b), std::min(stars, han) / 3) << "two titles, two pictures";
    EXPECT_GT(Differences(a, c), std::min(stars, marks) / 3) << "not drawn as \"?\"";
  }
}

}  // namespace
