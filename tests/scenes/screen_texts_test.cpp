// What the screens' texts and notes say, and that each stands inside the window: every
// screen as it opens, the recorder in its steps (with and without a microphone, and
// with its minute used up), and the switch test once it has found the switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/ButtonArt.h"
#include "controls/SettingArt.h"
#include "core/GameManager.h"
#include "engine/input.h"
#include "engine/notices.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"
#include "support/recording.h"

namespace {

using eng::Prefs;

// Each text the last frame drew: its box, from its anchor, size and place, lies inside
// the 1024 x 768 window.
void ExpectTextsInside(const std::string& where) {
  SCOPED_TRACE(where);
  for (const eng::Ref<eng::TextMesh>& ref : eng::Render::lastDrawnTexts()) {
    eng::TextMesh* t = ref.get();
    if (!t) continue;
    const eng::Vec2 size = t->drawnSize();
    const eng::Vec3 scale = t->transform().lossyScale();
    const float w = size.x * std::fabs(scale.x), hgt = size.y * std::fabs(scale.y);
    const int a = static_cast<int>(t->anchor);
    const eng::Vec3 at = t->transform().position();
    const float cx = at.x + static_cast<float>(1 - a % 3) * w / 2, cy = at.y + static_cast<float>(a / 3 - 1) * hgt / 2;
    const std::string what = t->gameObject().name + " \"" + t->text + "\"";
    EXPECT_GE(cx - w / 2, 0) << what;
    EXPECT_LE(cx + w / 2, eng::Platform::kScreenWidth) << what;
    EXPECT_GE(cy - hgt / 2, 0) << what;
    EXPECT_LE(cy + hgt / 2, eng::Platform::kScreenHeight) << what;
  }
}

std::string Text(test::Harness& h, const char* name) { return h.Find(name)->GetComponent<eng::TextMesh>()->text; }

class ScreenTexts : public test::AppTest {
 protected:
  void Name(const char* title) {
    h.Frames(2);
    eng::Input::QueueText(title);
    h.Frames(1);
    ASSERT_TRUE(test::Tap(h, "ButtonSaveName"));
  }
};

TEST_F(ScreenTexts, EveryTextOnEveryScreenStandsInsideTheWindow) {
  // A long song title, the one the play screens name.
  Prefs::SetString("SongTitleForGUI", "Twinkle Twinkle Little Star (sung by Mia)");
  for (int index = 0; index < 60; ++index) {
    if (!eng::SceneManager::LoadImmediately(index)) continue;
    h.Frames(3);
    ExpectTextsInside(h.scene().name());
  }
  // The teacher's notices, on the screens that show them.
  eng::Notices::Post("copy", "This app is already open in another window. Changes made here won't be kept.");
  eng::Notices::Post("prefs", "Settings can't be saved right now, so changes will be lost when the app closes.");
  for (const char* screen : {"MainMenu", "Playground", "OlderPlayground"}) {
    h.Load(screen);
    h.Frames(3);
    ExpectTextsInside(std::string(screen) + " with notices");
  }
  eng::Notices::ClearAll();
}

// Without a microphone the recorder says so, and its notice fits.
TEST_F(ScreenTexts, WithoutAMicrophoneTheRecordersLinesSaySoInsideTheWindow) {
  const char* ready = "No microphone is connected: plug one in, then open this screen again.";
  h.Load("RecordSongForSwitchPlay");
  Name("Good Morning");
  h.Frames(1);
  EXPECT_EQ(Text(h, "Instructions"), ready);
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  h.Frames(2);
  EXPECT_EQ(Text(h, "Instructions"), "No microphone, so nothing is recorded: touch Stop.");
  EXPECT_EQ(Text(h, "RecordingNotice"), "No microphone: nothing is being recorded");
  ExpectTextsInside("recording without a microphone");
  ASSERT_TRUE(test::Tap(h, "ButtonStopRecording"));
  h.Frames(1);
  EXPECT_EQ(Text(h, "Instructions"), ready);
}

TEST(ScreenTextsWithAMicrophone, WhileRecordingAndOnceTheMinuteIsUsedTheLinesSaySoInsideTheWindow) {
  const std::string capture = test::CaptureFilePath("screen-texts");
  test::WriteCaptureFile(capture, test::Tone(2));
  test::DiskMicrophone mic(capture);
  sg::GameManager::ResetStatics();
  test::Harness h;
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  h.Frames(2);
  eng::Input::QueueText("Long Song");
  h.Frames(1);
  ASSERT_TRUE(test::Tap(h, "ButtonSaveName"));
  h.Frames(1);
  EXPECT_EQ(Text(h, "Instructions"), "\"Long Song\": touch Record to start (60 seconds at most).");
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  h.Frames(2);
  EXPECT_EQ(Text(h, "Instructions"), "Sing or play now! Touch Stop when you are done.");
  ExpectTextsInside("recording");
  h.Seconds(61);
  EXPECT_EQ(Text(h, "Instructions"), "The 60 seconds are used up: touch Stop to keep the song.");
  EXPECT_EQ(Text(h, "RecordingNotice"), "60 seconds recorded: touch Stop to keep it");
  ExpectTextsInside("the minute used up");
}

// The card under the switch test tells what to do, then that the switch works; without
// a press in 10 seconds it shows the timeout look instead.
TEST_F(ScreenTexts, TheSwitchTestsCardSaysWhatWasFound) {
  const auto look = [&] { return h.Find("SwitchTestCard")->GetComponent<eng::MeshRenderer>()->material.mainTexture; };
  const auto card = [](sg::settingart::Picture p) {
    return eng::Texture::Load(sg::ArtPath(std::string(sg::settingart::PictureOf(p).file) + ".png"));
  };
  using sg::settingart::Picture;
  Prefs::SetString("Switch", "True");
  h.Load("_TestSwitch");
  h.Frames(3);
  EXPECT_EQ(look(), card(Picture::TestCard));
  h.KeyDown("space");
  h.Frames(2);
  h.KeyUp("space");
  h.Frames(2);
  EXPECT_EQ(look(), card(Picture::FoundCard));
  h.Seconds(11);
  EXPECT_EQ(look(), card(Picture::FoundCard)) << "a found switch stays found";
  EXPECT_TRUE(Prefs::HasKey("Switch"));

  h.Load("_TestSwitch");
  h.Seconds(10.5);
  EXPECT_EQ(look(), card(Picture::NoSwitchCard));
  h.KeyDown("space");
  h.Frames(2);
  EXPECT_EQ(look(), card(Picture::NoSwitchCard)) << "a press after the timeout is not counted";
}

}  // namespace
