// The play, stop and song-list buttons on a screen with a game manager.
#include "controls/SongButtons.h"

#include <string>

#include "core/gm_fixture.h"
#include "engine/render.h"

// Index:
// [SECTION] Play buttons
// [SECTION] Song-list entry
// [SECTION] Stop buttons

namespace {

using eng::Prefs;
using sg::GameManager;

// Slot 30 is filled in both families, with "Mine.wav" as the custom song and "Hello.wav" as the
// recorded one, so the name of the clip that plays tells which family a button went by. Slot 24,
// the first after the presets 0 to 23, has only a recorded song.
class SongButtons : public test::GameManagerTest {
 protected:
  std::string custom30, recorded30;

  void SetUp() override {
    GameManagerTest::SetUp();
    // The slots need real files, since a slot song is loaded from disk when it plays; the stored
    // path or name leads to them.
    custom30 = test::WriteTone(h->home() + "/Music/Mine.wav", 1.0);
    recorded30 = test::WriteTone(h->home() + "/ozrik-media-an/Songs/Hello.wav", 1.0);
    Prefs::SetString("CustomSong30Path", custom30);
    Prefs::SetString("CustomSong30Name", "Mine.wav");
    Prefs::SetString("CustomSong30Title", "Mine");
    Prefs::SetString("RecordedSong30Name", "Hello.wav");
    Prefs::SetString("RecordedSong30Title", "Hello");
    test::WriteTone(h->home() + "/ozrik-media-an/Songs/First Words.wav", 1.0);
    Prefs::SetString("RecordedSong24Title", "First Words");
    Prefs::SetString("RecordedSong24Name", "First Words.wav");
  }

  // The screen: the button `B` on "Button" with its objects "Stop", "Hide" and "Play"
  // (active), and the text "Title"; `set` sets its scene values.
  template <class B>
  B& OpenWith(std::function<void(B&, eng::Scene&)> set = nullptr) {
    // The objects are made before the button, so `set` can hand them to it. "Stop" begins inactive
    // and "Hide" and "Play" active, as on a screen where nothing plays yet.
    Open(GameManager::GM_MAIN_MENU, [set](eng::Scene& s) {
      for (const char* n : {"Stop", "Hide", "Play"}) s.CreateObject(n);
      s.FindAny("Stop")->SetActive(false);
      s.CreateObject("Title").AddComponent<eng::TextMesh>();
      B& b = s.CreateObject("Button").AddComponent<B>();
      if (set) set(b, s);
    });
    h->Frames(1);
    return *h->Find("Button")->GetComponent<B>();
  }
  // A whole touch with no frame in between: what a test checks right after it happened at the
  // release itself, not after a wait.
  void Release() {
    eng::GameObject* o = h->Find("Button");
    o->SendMessage("FingerBegin");
    o->SendMessage("FingerEnd");
  }
  bool Active(const char* n) const { return h->Find(n)->activeSelf(); }
  // The song that started: a preset clip's name, or the file a slot song loads from.
  std::string Playing() {
    h->Frames(2);  // a slot song's file loads on the worker
    // A name of its own for silence lets the tables expect it like a song.
    if (!source().isPlaying()) return "nothing";
    return source().clip()->name();
  }
};

// The kinds and waits the constructors give: sprite, skin or plain; 0.1 s for the play
// buttons, 0.5 s for a song-list entry, 1, 0.2 and 1 s for the three later stops.
TEST(SongButtonKinds, EachClassHasItsKindAndWait) {
  using K = sg::ButtonLook;
  struct Row {
    const char* name;
    K look;
    float delay;
  };
  const Row rows[] = {{"ButtonHearSong", K::Sprite, 0.1f},
                      {"ButtonHearSongSkins", K::Skin, 0.1f},
                      {"ButtonPlayPresetSong", K::Plain, 0.1f},
                      {"ButtonPlayCustomSong", K::Plain, 0.1f},
                      {"ButtonPlayCustomSongImport", K::Plain, 0.1f},
                      {"ButtonPlayCustomSongManage", K::Plain, 0.1f},
                      {"ButtonPlaySongManage", K::Plain, 0.1f},
                      {"ButtonSong", K::Plain, 0.5f},
                      {"ButtonStopMusic", K::Plain, 0.1f},
                      {"ButtonStopMusicMain", K::Sprite, 1},
                      {"ButtonStopMusicMainMenu", K::Plain, 0.2f},
                      {"ButtonStopMusicTemp", K::Sprite, 1}};
  // A class added to kTraits without a row here fails at this line, as the loop below looks up
  // only the names in the rows.
  ASSERT_EQ(std::size(sg::songbuttons::kTraits), std::size(rows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const sg::ButtonTraits& t = sg::songbuttons::TraitsOf(r.name);
    // Makes sure the lookup found the entry asked for, and not some other one whose values happen
    // to match.
    EXPECT_STREQ(t.name, r.name);
    EXPECT_EQ(t.look, r.look);
    EXPECT_EQ(t.act, sg::ButtonAct::Routine);
    EXPECT_FLOAT_EQ(t.delay, r.delay);
    EXPECT_EQ(t.log, nullptr) << "no log line of their own";
  }
}

// [SECTION] Play buttons

// The chosen track by its number and the family at the press; nothing outside the songs.
TEST_F(SongButtons, TheHearButtonPlaysTheChosenTrackOfTheFamilyChosenLast) {
  struct Case {
    const char* name;
    int chosen;     // -100: not stored
    int familyNow;  // "whichLevel" at the press, -1 absent
    std::string plays;
  };
  // Up to 23 the number alone decides, so preset 23 plays even with family 2. From 24 on the
  // family picks the file: slot 30 is "Hello.wav" with family 1 and "Mine.wav" with 2, and also
  // with 0.
  const Case cases[] = {
      {"nothing chosen: preset 14", -100, -1, "Song 14"},
      {"preset 5", 5, 0, "Song 5"},
      {"the last preset, with a slot family", 23, 2, "Song 23"},
      {"the first slot", 24, 1, "First Words.wav"},
      {"a custom slot", 30, 2, "Mine.wav"},
      {"a recorded slot", 30, 1, "Hello.wav"},
      {"a slot with the preset family: never a preset clip", 30, 0, "Mine.wav"},
      {"a negative track", -2, 0, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteKey("ChoosenTrack");
    Prefs::SetInt("whichLevel", 0);  // as the screen found it
    auto& b = OpenWith<sg::ButtonHearSong>([](sg::ButtonHearSong& b, eng::Scene& s) {
      b.theStopButton = s.FindAny("Stop");
      b.hideStop = s.FindAny("Hide");
    });
    // Stored only now, with the screen already open on family 0, so a button that had read the
    // track or the family at its start would play the wrong song.
    if (c.chosen != -100) Prefs::SetInt("ChoosenTrack", c.chosen);
    if (c.familyNow >= 0) Prefs::SetInt("whichLevel", c.familyNow);
    else Prefs::DeleteKey("whichLevel");
    h->ClearLog();
    Release();
    // The buttons swap in each row, even for the negative track, where nothing plays.
    EXPECT_TRUE(Active("Stop"));
    EXPECT_FALSE(Active("Hide"));
    EXPECT_EQ(Playing(), c.plays);
    EXPECT_FALSE(h->LoggedContaining("no preset song"));
    // Compares two truth values: the error must be logged for track -2 and must be missing in the
    // other rows.
    EXPECT_EQ(h->LoggedContaining("error: ButtonHearSong: the chosen track -2 names no song; nothing plays"),
              c.chosen == -2);
    EXPECT_EQ(b.theTrack, c.chosen == -100 ? 14 : c.chosen);
  }
}

TEST_F(SongButtons, ThePresetPlayButtonGoesByItsOwnFamily) {
  // Track 30 with the stored family 2 would be "Mine.wav". The button's own family, 1, makes it
  // "Hello.wav", so the log line shows which of the two it used.
  Prefs::SetInt("ChoosenTrack", 30);
  Prefs::SetInt("whichLevel", 2);
  OpenWith<sg::ButtonPlayPresetSong>([](sg::ButtonPlayPresetSong& b, eng::Scene& s) {
    b.theStopButton = s.FindAny("Stop");
    b.thePlayButton = s.FindAny("Play");
    b.whichLevel = 1;
  });
  Release();
  EXPECT_TRUE(Active("Stop"));
  EXPECT_FALSE(Active("Play"));
  EXPECT_TRUE(h->Logged("customSongToPlay = Hello.wav")) << "its scene family, not the stored one";
}

TEST_F(SongButtons, TheCustomPlayButtonSelectsTrackZeroWhenNothingIsChosen) {
  OpenWith<sg::ButtonPlayCustomSong>([](sg::ButtonPlayCustomSong& b, eng::Scene& s) {
    b.theStopButton = s.FindAny("Stop");
    b.hideStop = s.FindAny("Hide");
  });
  Release();
  // With no stored choice this button falls back to track 0, not to 14 like ButtonHearSong, and it
  // also stores the track as selected.
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 0);
  EXPECT_EQ(Playing(), "Song 0");
  EXPECT_TRUE(source().loop);
  EXPECT_TRUE(Active("Stop"));
  EXPECT_FALSE(Active("Hide"));
}

TEST_F(SongButtons, TheImportButtonOnlySwapsTheButtons) {
  Prefs::SetString("MediaPickerName", "picked.mp3");
  Prefs::SetString("MediaPickerTitle", "Picked");
  auto& b = OpenWith<sg::ButtonPlayCustomSongImport>([](sg::ButtonPlayCustomSongImport& b, eng::Scene& s) {
    b.theStopButton = s.FindAny("Stop");
    b.hideStop = s.FindAny("Hide");
  });
  // Both fields are filled from the stored picker values when the screen opens, before any touch.
  EXPECT_EQ(b.songName, "picked.mp3");
  EXPECT_EQ(b.songTitle, "Picked");
  Release();
  EXPECT_TRUE(Active("Stop"));
  EXPECT_FALSE(Active("Hide"));
  EXPECT_EQ(Playing(), "nothing");
}

// The manage screen's slot is a custom song, whatever family a choice screen left.
TEST_F(SongButtons, TheCustomManagePlayButtonAlwaysPlaysTheCustomSlot) {
  Prefs::SetInt("CustomSongSelectedManage", 30);
  Prefs::SetInt("whichLevel", 1);  // a recorded song was chosen last
  auto& b = OpenWith<sg::ButtonPlayCustomSongManage>([](sg::ButtonPlayCustomSongManage& b, eng::Scene& s) {
    b.theStopButton = s.FindAny("Stop");
    b.hideStop = s.FindAny("Hide");
  });
  // The track comes from "CustomSongSelectedManage", not from "ChoosenTrack", and is known before
  // the press.
  EXPECT_EQ(b.theTrack, 30);
  Release();
  EXPECT_TRUE(h->Logged("About to play custom song with PlaySelectedSong " + custom30));
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 30);
  // The button overwrites the stored family 1 with 2. Had the 1 stayed, slot 30 would have played
  // "Hello.wav".
  EXPECT_EQ(Prefs::GetInt("whichLevel"), 2);
  EXPECT_EQ(Playing(), "Mine.wav");
}

TEST_F(SongButtons, TheManagePlayButtonPlaysItsFamilysSlotAndSelectsNothing) {
  for (int family : {1, 2}) {
    SCOPED_TRACE(family);
    Prefs::SetInt("CustomSongSelectedManage", 30);
    // A marker that must survive: unlike the custom manage button, this one plays slot 30 without
    // storing it as the selected track.
    Prefs::SetInt("TrackSelectedKey", 3);
    OpenWith<sg::ButtonPlaySongManage>([family](sg::ButtonPlaySongManage& b, eng::Scene& s) {
      b.theStopButton = s.FindAny("Stop");
      b.theStartButton = s.FindAny("Play");
      b.whichLevel = family;
    });
    Release();
    EXPECT_FALSE(Active("Play"));
    EXPECT_TRUE(Active("Stop"));
    EXPECT_EQ(Playing(), family == 1 ? "Hello.wav" : "Mine.wav");
    EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 3);
  }
}

// [SECTION] Song-list entry

TEST_F(SongButtons, ASongListEntryStoresItsTrackFamilyAndTitle) {
  struct Case {
    const char* name;
    int track, family;
    int storedFamily;  // "whichLevel" after it, -1: as it was (5)
    std::string title;
  };
  // Slots store their own family, and a preset stores 0 whatever the entry says: track 23 with
  // family 2 leaves 0. A slot with family 0 leaves the stored family alone and takes the scene's
  // title. The empty slot 40 gives an empty title, not the scene's.
  const Case cases[] = {
      {"a custom slot", 30, 2, 2, "Mine"},
      {"a slot with no family: the scene's title", 30, 0, -1, "Scene Title"},
      {"the last preset: the clip's name", 23, 2, 0, "Song 23"},
      {"the first slot, recorded", 24, 1, 1, "First Words"},
      {"an empty custom slot", 40, 2, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No entry in the table has family 5, so finding it afterwards proves that nothing was
    // written.
    Prefs::SetInt("whichLevel", 5);
    OpenWith<sg::ButtonSong>([&c](sg::ButtonSong& b, eng::Scene& s) {
      b.trackSelected = c.track;
      b.whichLevel = c.family;
      b.customSongTitle = "Scene Title";
      b.theTextMesh = s.FindAny("Title")->GetComponent<eng::TextMesh>();
      b.thePlayButton = s.FindAny("Play");
      b.theStopButton = s.FindAny("Stop");
    });
    // Turned round from the way OpenWith leaves them, so that the swap at the press can be seen.
    h->Find("Play")->SetActive(false);
    h->Find("Stop")->SetActive(true);
    h->ClearLog();
    Release();
    EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), c.track);
    EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), c.track);
    EXPECT_EQ(Prefs::GetInt("whichLevel"), c.storedFamily < 0 ? 5 : c.storedFamily);
    // The title goes to two places, the stored key and the text on the screen, and both must
    // agree.
    EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), c.title);
    EXPECT_EQ(h->Find("Title")->GetComponent<eng::TextMesh>()->text, c.title);
    EXPECT_TRUE(h->Logged("ChoosenTrack = " + std::to_string(c.track)));
    EXPECT_TRUE(h->Logged(c.title));
    EXPECT_TRUE(Active("Play"));
    EXPECT_FALSE(Active("Stop"));
    EXPECT_FALSE(source().isPlaying()) << "it plays nothing";
  }
}

TEST_F(SongButtons, ANegativeSongListEntryChoosesNothing) {
  // An earlier choice that the refused entry must leave as it is; nor may a title be stored for
  // it.
  Prefs::SetInt("ChoosenTrack", 7);
  OpenWith<sg::ButtonSong>([](sg::ButtonSong& b, eng::Scene&) { b.trackSelected = -1; });
  Release();
  EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), 7);
  EXPECT_FALSE(Prefs::HasKey("SongTitleForGUI"));
  EXPECT_TRUE(h->Logged("error: ButtonSong on Button: track -1 names no song; nothing is chosen"));
}

// [SECTION] Stop buttons

TEST_F(SongButtons, StopButtonsStopAtTheReleaseOrAfterTheirWait) {
  struct Case {
    const char* name;
    float stopsAfter;  // 0: at the release
  };
  // The table in kTraits lists 0.1 s for ButtonStopMusic, but its music stops at the release
  // itself, hence the 0.
  for (Case c : {Case{"ButtonStopMusic", 0}, Case{"ButtonStopMusicMain", 1}, Case{"ButtonStopMusicMainMenu", 0.2f},
                 Case{"ButtonStopMusicTemp", 1}}) {
    SCOPED_TRACE(c.name);
    // A std::string, so that the comparisons below go by the characters; two `const char*` would
    // compare addresses.
    std::string which = c.name;
    Open(GameManager::GM_MAIN_MENU, [which](eng::Scene& s) {
      auto& stop = s.CreateObject("Stop");
      auto& hide = s.CreateObject("Hide");
      auto& play = s.CreateObject("Play");
      // The state of a screen while a song plays, the reverse of OpenWith: "Stop" is active,
      // "Play" and "Hide" are not.
      play.SetActive(false);
      hide.SetActive(false);
      auto& o = s.CreateObject("Button");
      if (which == "ButtonStopMusic") {
        auto& b = o.AddComponent<sg::ButtonStopMusic>();
        b.theStopButton = &stop;
        b.thePlayButton = &play;
      } else if (which == "ButtonStopMusicMain") {
        auto& b = o.AddComponent<sg::ButtonStopMusicMain>();
        b.hideStop = &hide;
        b.playButton = &play;
      } else if (which == "ButtonStopMusicMainMenu") {
        o.AddComponent<sg::ButtonStopMusicMainMenu>().hideStop = &hide;
      } else {
        // This button is given no objects, so "Hide" and "Play" must both still be inactive after
        // the press.
        o.AddComponent<sg::ButtonStopMusicTemp>();
      }
    });
    h->Frames(1);
    // Started through the manager, so the test depends on no play button. The log is cleared
    // afterwards, so the count at the end covers only what the stop button causes.
    gm()->PlaySongPreset(3);
    h->ClearLog();
    Release();
    // Checked before any time passes: the objects change at the release, even where the music goes
    // on until the wait is over.
    if (which == "ButtonStopMusic") {
      EXPECT_FALSE(Active("Stop"));
      EXPECT_TRUE(Active("Play"));
    } else if (which == "ButtonStopMusicMain") {
      EXPECT_TRUE(Active("Hide"));
      EXPECT_TRUE(Active("Play"));
    } else if (which == "ButtonStopMusicMainMenu") {
      EXPECT_TRUE(Active("Hide"));
    } else {
      EXPECT_FALSE(Active("Hide"));
      EXPECT_FALSE(Active("Play"));
    }
    if (c.stopsAfter > 0) {
      // Looks 0.05 s to either side of the wait: for 0.2 s the music still plays at 0.15 s and is
      // silent at 0.25 s.
      h->Seconds(c.stopsAfter - 0.05);
      EXPECT_TRUE(source().isPlaying());
      h->Seconds(0.1);
    }
    EXPECT_FALSE(source().isPlaying());
    // Exactly one stop: a button that stopped at the release and again after its wait would log it
    // twice.
    EXPECT_EQ(h->CountLogged("Music Stopped GM"), 1);
  }
}

}  // namespace
