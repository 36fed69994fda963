// The song-name labels and the three play buttons that show a stop control.
#include "library/SongNameLabels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gui.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "support/harness.h"

namespace {

using eng::Prefs;

// Checks that song labels and play buttons turn stored preferences into the right text, fields,
// log lines and visible stop control. The fixture loads the main menu first, and each test adds
// its own objects to that running scene, then steps a frame so the new components can read the
// preferences. Labels read their title once, when they start, whereas the chooser button picks up
// a changed track later. Objects that reuse a name are destroyed, and a frame is run, before the
// next round.
class SongNameLabels : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    h.Load("MainMenu");  // a screen with a game manager and its preset songs
    h.Frames(1);
  }
  // Adds the text mesh before the label, so the mesh is already on the object when the label looks
  // for it. The returned reference is good only until the object is destroyed.
  template <class Label>
  eng::TextMesh& AddLabel(const char* name) {
    eng::GameObject& o = h.scene().CreateObject(name);
    auto& mesh = o.AddComponent<eng::TextMesh>();
    o.AddComponent<Label>();
    return mesh;
  }
};

TEST_F(SongNameLabels, EveryLabelShowsTheChosenTitleOrTheDefaultOnce) {
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "a song chosen" : "none chosen");
    // The loop runs the unset case first; deleting the key there makes sure the default title is
    // what shows.
    if (chosen) Prefs::SetString("SongTitleForGUI", "Über den Wolken");
    else Prefs::DeleteKey("SongTitleForGUI");
    const std::string expected = chosen ? "Über den Wolken" : "Old MacDonald Had a Farm";
    eng::TextMesh& a = AddLabel<sg::SongNameGuiText>("A");
    eng::TextMesh& b = AddLabel<sg::SongNameGuiTextCustom>("B");
    eng::TextMesh& c = AddLabel<sg::SongNameGuiTextMainMenu>("C");
    eng::GameObject& d = h.scene().CreateObject("D");
    auto& mesh = d.AddComponent<eng::TextMesh>();
    auto& forGui = d.AddComponent<sg::SongNameForGUI>();
    // This label is handed its mesh through a field, unlike the three made by AddLabel, which work
    // with the mesh on their own object.
    forGui.selectedSongText = &mesh;
    h.Frames(1);
    for (eng::TextMesh* m : {&a, &b, &c, &mesh}) EXPECT_EQ(m->text, expected) << m->gameObject().name;
    EXPECT_EQ(forGui.songNameForGUI, expected);
    // Read once: a later choice does not reach a label already showing.
    Prefs::SetString("SongTitleForGUI", "Something else");
    h.Frames(2);
    EXPECT_EQ(a.text, expected);
    // The next round creates objects with the same names, so these must be gone before Find is
    // used again.
    for (const char* n : {"A", "B", "C", "D"}) eng::Destroy(h.Find(n));
    h.Frames(1);
  }
}

TEST_F(SongNameLabels, ATitleOfMoreThanThirtyCharactersIsALongOne) {
  struct Case {
    std::string title;
    bool big;
  };
  // The limit counts characters, not bytes. The last title has 30 characters but 34 bytes, since
  // each of its four umlauts takes two, so a byte count would wrongly call it long.
  const Case cases[] = {{std::string(30, 'x'), false},
                        {std::string(31, 'x'), true},
                        {"Über den Wolken über den Wolken", true},  // 31 characters, 33 bytes
                        {"Ärger über Öl und Äpfel zu Weih", true},
                        {"Ärger über Öl und Äpfel zu Wei", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Prefs::SetString("SongTitleForGUI", c.title);
    auto& label = h.scene().CreateObject("Long").AddComponent<sg::SongNameForGUI>();
    h.Frames(1);
    EXPECT_EQ(label.useBigGUI, c.big);
    eng::Destroy(&label.gameObject());
    h.Frames(1);
  }
}

TEST_F(SongNameLabels, ThePlayButtonsShowTheStopControlAndRememberOrLogTheSong) {
  eng::GameObject& stop = h.scene().CreateObject("Stop");
  eng::GameObject& hide = h.scene().CreateObject("Hide");
  // The two objects start in opposite states, so one press has to change both: Stop appears and
  // Hide disappears.
  stop.SetActive(false);
  auto& choose = h.scene().CreateObject("Choose").AddComponent<sg::PlayMusicButtonChoose>();
  choose.theStopButton = &stop;
  choose.hideStop = &hide;
  h.Frames(1);
  // No track chosen: the track read is 0, and the stop control still shows.
  h.Find("Choose")->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
  EXPECT_TRUE(h.Logged("track from PlayMusic = 0"));
  EXPECT_TRUE(stop.activeSelf());
  EXPECT_FALSE(hide.activeSelf());
  Prefs::SetInt("ChoosenTrack", 30);
  Prefs::SetString("CustomSong30Name", "labamba.ogg");
  // The button already ran a frame with no track, so this one shows that it reads the preferences
  // again: track 30 leads to CustomSong30Name.
  h.Frames(1);
  EXPECT_EQ(choose.track, 30);
  EXPECT_EQ(choose.customSongToPlay, "labamba.ogg");
  choose.PlayMusic();
  EXPECT_TRUE(h.Logged("track from PlayMusic = 30"));

  Prefs::SetString("MediaPickerName", "sunny.ogg");
  auto& two = h.scene().CreateObject("Two").AddComponent<sg::PlayMusicButton2>();
  two.theStopButton = &stop;
  // The chooser's press left Stop showing. Without this reset the check after the second button's
  // press would pass even if that button did nothing.
  stop.SetActive(false);
  h.Frames(1);
  two.PlayMusic();
  EXPECT_TRUE(h.Logged("songName: sunny.ogg"));
  EXPECT_TRUE(stop.activeSelf());

  // The selected number names the slot directly, with no offset: 25 leads to CustomSong25Title for
  // the text and CustomSong25Name for the file.
  Prefs::SetInt("CustomSongSelected", 25);
  Prefs::SetString("CustomSong25Title", "Here Comes the Sun");
  Prefs::SetString("CustomSong25Name", "sun.ogg");
  Prefs::SetInt("CustomSongTotal", 2);
  auto& one = h.scene().CreateObject("One").AddComponent<sg::PlayMusicButton>();
  auto skin = std::make_shared<eng::GuiSkin>("Song");
  eng::GuiStyle blue;
  blue.name = "SongTitleBlue";
  skin->AddStyle(blue);
  one.guiSkin = skin;
  h.Frames(2);
  EXPECT_EQ(one.songTitle, "Here Comes the Sun");
  EXPECT_EQ(one.customSongTotal, 2);
  one.PlayMusic();
  // Pressing play stores the file name, not the title shown on screen.
  EXPECT_EQ(one.recordingName, "sun.ogg");
  // The main menu is still loaded and may draw too, so the whole frame is searched for the style
  // and text rather than relying on a position in the list.
  bool drawn = false;
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
    if (d.style == "SongTitleBlue" && d.text == "Here Comes the Sun") {
      drawn = true;
      // 1024 / 2 - 60 is 452, so the text starts a little left of the middle.
      EXPECT_FLOAT_EQ(d.rect.x, 1024 / 2 - 60);
      EXPECT_FLOAT_EQ(d.rect.y, 260);
      EXPECT_FLOAT_EQ(d.rect.width, 512);
      EXPECT_FLOAT_EQ(d.rect.height, 30);
    }
  // Needed because the rectangle checks above run only on a match; without it, a title that was
  // never drawn would pass.
  EXPECT_TRUE(drawn);
}

}  // namespace
