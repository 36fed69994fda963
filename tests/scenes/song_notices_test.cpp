// Every screen where a song from outside is heard: when the song's file has gone (or is
// damaged), its hear or play control logs "No Audio Error" and the screen shows the
// notice that names the file, first among the notices, inside the window and over no
// control, text or picture of the screen; leaving the screen takes the notice away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/notices.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/RecordingFiles.h"
#include "support/harness.h"
#include "support/recording.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] SongNotices

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using eng::Prefs;

struct Box {
  float l, b, r, t;
  std::string what;
  bool Overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
};
std::ostream& operator<<(std::ostream& out, const Box& x) {
  return out << x.what << " (" << x.l << ", " << x.b << " to " << x.r << ", " << x.t << ")";
}

bool OnTheBoard(const eng::GameObject& o) { return o.name.rfind("Notice", 0) == 0; }

Box Around(const eng::GameObject& o, eng::Vec3 centre, float w, float h, const std::string& kind) {
  const eng::Vec3 s = o.transform().lossyScale();
  w *= std::fabs(s.x);
  h *= std::fabs(s.y);
  return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2, kind + " " + o.name};
}

Box TextBox(eng::TextMesh& t) {
  const eng::Vec2 size = t.drawnSize();
  const int a = static_cast<int>(t.anchor);
  const eng::Vec3 at = t.transform().position();
  return Around(
      t.gameObject(),
      {at.x + static_cast<float>(1 - a % 3) * size.x / 2, at.y + static_cast<float>(a / 3 - 1) * size.y / 2, 0}, size.x,
      size.y, "text \"" + t.text + "\" of");
}

// What the last frame showed of the screen itself, the notices apart: its controls (their
// touch areas), texts, pictures smaller than the screen and GUI controls.
std::vector<Box> ScreenContents(const eng::Scene& s) {
  std::vector<Box> out;
  for (const auto& o : s.objects()) {
    if (!o->activeInHierarchy() || OnTheBoard(*o)) continue;
    if (auto* c = o->GetComponent<eng::BoxCollider>())
      out.push_back(Around(*o, c->worldCenter(), c->size.x, c->size.y, "control"));
    if (auto* m = o->GetComponent<eng::MeshRenderer>(); m && m->enabled() && m->size.x < eng::Platform::kScreenWidth)
      out.push_back(Around(*o, o->transform().position(), m->size.x, m->size.y, "picture"));
  }
  for (const eng::Ref<eng::TextMesh>& ref : eng::Render::lastDrawnTexts())
    if (eng::TextMesh* t = ref.get(); t && !OnTheBoard(t->gameObject())) out.push_back(TextBox(*t));
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame()) {
    const float top = static_cast<float>(eng::Platform::kScreenHeight) - d.rect.y;
    out.push_back({d.rect.x, top - d.rect.height, d.rect.x + d.rect.width, top, "GUI " + d.style + " " + d.text});
  }
  return out;
}

// A notice's words whatever its lines: blanks and line breaks left out (a long file name
// is broken inside a word).
std::string Unwrapped(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

// The notices the last frame drew (unwrapped), first at the front, with their plates.
std::vector<std::string> ShownNotices(const eng::Scene& s, std::vector<Box>* boxes = nullptr) {
  std::vector<std::string> shown;
  for (const eng::Ref<eng::TextMesh>& ref : eng::Render::lastDrawnTexts()) {
    eng::TextMesh* t = ref.get();
    if (!t || t->gameObject().name.rfind("Notice", 0) != 0) continue;
    const std::string flat = Unwrapped(t->text);
    const std::size_t n = std::stoul(t->gameObject().name.substr(6));
    if (shown.size() < n) shown.resize(n);
    shown[n - 1] = flat;
    // Readable: each line at least 14 pixels high, however the mesh shrank it, and whole.
    const float lines = static_cast<float>(std::count(t->text.begin(), t->text.end(), '\n') + 1);
    EXPECT_GE(t->drawnSize().y / lines, 14) << flat;
    EXPECT_EQ(t->shownText(), t->text) << "cut off";
    if (!boxes) continue;
    boxes->push_back(TextBox(*t));
    if (eng::GameObject* plate = s.Find("NoticePlate" + std::to_string(n)))
      boxes->push_back(Around(*plate, plate->transform().position(), plate->GetComponent<eng::MeshRenderer>()->size.x,
                              plate->GetComponent<eng::MeshRenderer>()->size.y, "plate"));
  }
  return shown;
}

class SongNotices : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    music = h.home() + "/Music";
    fs::create_directories(music);
    setenv("XDG_MUSIC_DIR", music.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_MUSIC_DIR");
    eng::Notices::ClearAll();
    test::AppTest::TearDown();
  }
  // Slot 30 of a family, its song's file written and then gone.
  void GoneCustomSong(const std::string& title = "Gone Song") {
    const std::string path = test::WriteTone(music + "/" + title + ".wav", 1.0);
    fs::remove(path);
    Prefs::SetString("CustomSong30Title", title);
    Prefs::SetString("CustomSong30Name", title);
    Prefs::SetString("CustomSong30Path", path);
  }
  void GoneRecording() {
    fs::create_directories(sg::RecordingsFolder());
    fs::remove(test::WriteTone(sg::RecordingsFolder() + "Gone Take.wav", 1.0));
    Prefs::SetString("RecordedSong30Title", "Gone Take");
    Prefs::SetString("RecordedSong30Name", "Gone Take.wav");
  }
  void Chosen(int family) {
    Prefs::SetInt("ChoosenTrack", 30);
    Prefs::SetInt("whichLevel", family);
  }
  // The media screen's music picker, open over it; a touch on its first song.
  void OpenPicker() { ASSERT_TRUE(test::Tap(h, "ButtonPickSong")); }
  void TapFirstSong() {
    const eng::Vec2 at{500, 768 - (170 + 38.0f)};
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, at);
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, at);
    h.Frames(1);
  }
  std::string music;
};

// [SECTION] SongNotices

TEST_F(SongNotices, EachScreenThatPlaysASongFromOutsideSaysWhenItCannotAndForgetsItWhenLeft) {
  static constexpr const char* kLongTitle =
      "Twinkle Twinkle Little Star, sung by Mia_and_the_whole_of_class_3 at the summer fair";
  const std::string missingSong = "This song can't be played: its file \"Gone Song.wav\" is missing.";
  const std::string missingTake = "This song can't be played: its file \"Gone Take.wav\" is missing.";
  struct Case {
    const char* screen;
    std::function<void()> prepare;  // before the screen opens
    std::function<void()> press;    // on it
    std::string notice;
  };
  const auto tap = [this](const char* control) { return [this, control] { ASSERT_TRUE(test::Tap(h, control)); }; };
  const Case cases[] = {
      {"TimedSwitchPlay", [&] { GoneCustomSong(), Chosen(2); }, tap("ButtonHearSong"), missingSong},
      // A long name, one word of it wider than the box, still fits whole, in smaller letters.
      {"TimedSwitchPlay", [&] { GoneCustomSong(kLongTitle), Chosen(2); }, tap("ButtonHearSong"),
       std::string("This song can't be played: its file \"") + kLongTitle + ".wav\" is missing."},
      {"MomentarySwitchPlay", [&] { GoneRecording(), Chosen(1); }, tap("ButtonHearSong"), missingTake},
      // A custom song chosen, heard from the preset list's Hear Song.
      {"ChooseSongSwitchPlayPreset", [&] { GoneCustomSong(), Chosen(2); }, tap("ButtonHearSong"), missingSong},
      {"ChooseSongSwitchPlayCustom", [&] { GoneCustomSong(), Chosen(2); }, tap("ButtonHearSong"), missingSong},
      {"ChooseSongSwitchPlayRecorded", [&] { GoneRecording(), Chosen(1); }, tap("ButtonHearSong"), missingTake},
      {"ManageCustomAudio2", [&] { GoneCustomSong(), Prefs::SetInt("CustomSongSelectedManage", 30); },
       tap("ButtonPlayCustomSongManage"), missingSong},
      {"ManageRecorded2", [&] { GoneRecording(), Prefs::SetInt("CustomSongSelectedManage", 30); },
       tap("ButtonPlayRecording"), missingTake},
      // Listed by the picker, gone before the touch: refused, never opened.
      {"MediaPicker", [&] { test::WriteTone(music + "/Gone Song.wav", 1.0); },
       [&] {
         OpenPicker();
         h.Frames(2);
         fs::remove(music + "/Gone Song.wav");
         TapFirstSong();
       },
       missingSong},
      // Picked and opened, but no sound in it.
      {"MediaPicker", [&] { std::ofstream(music + "/Damaged.mp3") << "ID3 these are no sound frames at all"; },
       [&] {
         OpenPicker();
         h.Frames(2);
         TapFirstSong();
       },
       "This song can't be played: its file \"Damaged.mp3\" is damaged or not a sound file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Prefs::DeleteAll();
    eng::Notices::ClearAll();
    for (const auto& e : fs::directory_iterator(music)) fs::remove(e.path());
    c.prepare();
    // The fullest board: a second copy running and settings not kept, both long.
    eng::Notices::Post("copy", "This app is already open in another window. Changes made here won't be kept.");
    eng::Notices::Post("prefs", "Settings can't be saved right now, so changes will be lost when the app closes.");
    h.Load(c.screen);
    h.Frames(3);
    h.ClearLog();
    c.press();
    h.Frames(6);
    EXPECT_EQ(h.CountLogged("No Audio Error"), 1) << "once for the press";
    std::vector<Box> board;
    const std::vector<std::string> shown = ShownNotices(h.scene(), &board);
    ASSERT_FALSE(shown.empty()) << "no notice on the screen";
    EXPECT_EQ(shown.front(), Unwrapped(c.notice)) << "the song's notice comes first";
    const std::vector<Box> contents = ScreenContents(h.scene());
    for (const Box& n : board) {
      EXPECT_TRUE(n.l >= 0 && n.b >= 0 && n.r <= eng::Platform::kScreenWidth && n.t <= eng::Platform::kScreenHeight)
          << n << " is cut off";
      for (const Box& o : contents) EXPECT_FALSE(n.Overlaps(o)) << n << " covers " << o;
    }
    for (const Box& n : board)
      for (const Box& m : board) {
        if (&n != &m && n.what.rfind("plate", 0) == 0 && m.what.rfind("plate", 0) == 0) {
          EXPECT_FALSE(n.Overlaps(m)) << n << " covers " << m;
        }
      }

    h.Load("MainMenu");
    h.Frames(2);
    for (const std::string& n : ShownNotices(h.scene())) EXPECT_EQ(n.find("Thissong"), std::string::npos) << n;
  }
}

// The media screen's song: one that plays takes the notice away; one that breaks off
// while it plays says so, as a failed load does.
TEST_F(SongNotices, TheMediaScreensSongThatPlaysClearsTheNoticeAndOneThatFailsLaterSaysSo) {
  const auto pick = [this] {
    OpenPicker();
    h.Frames(2);
    TapFirstSong();
    h.Frames(3);
  };
  std::ofstream(music + "/A damaged.mp3") << "ID3 these are no sound frames at all";
  const std::string song = test::WriteTone(music + "/Long Song.wav", 8.0);  // long enough to stream
  h.Load("MediaPicker");
  h.Frames(3);
  pick();
  ASSERT_FALSE(ShownNotices(h.scene()).empty());
  fs::remove(music + "/A damaged.mp3");
  pick();
  eng::AudioSource* source = h.Find("jpgMediaPicker")->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(source->isPlaying());
  EXPECT_TRUE(ShownNotices(h.scene()).empty()) << "a song plays: the notice has gone";
  h.ClearLog();
  // The file goes; the same clip plays again and finds it gone.
  source->Stop();
  fs::remove(song);
  source->Play();
  for (int i = 0; i < 300 && source->isPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the stream's own thread finds it
    h.Frames(1);
  }
  h.Frames(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(h.CountLogged("No Audio Error"), 1);
  const std::vector<std::string> shown = ShownNotices(h.scene());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), Unwrapped("This song can't be played: its file \"Long Song.wav\" is missing."));
}

}  // namespace
