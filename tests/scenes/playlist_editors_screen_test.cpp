// The playlist editors as the app builds them, full: every row a finger can hit, on the
// screen, apart from the others, each label on its own row, and a touch where a song is
// drawn adds that song.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "support/harness.h"

namespace {

using eng::Prefs;

struct Box {
  std::string name;
  float x0, y0, x1, y1;  // GUI pixels, origin top-left
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class PlaylistEditorScreens : public test::AppTest {
 protected:
  void Fill() {
    for (int k = 1; k <= 24; ++k) {
      Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", "Entry " + std::to_string(k));
      Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k - 1));
      for (const char* family : {"CustomSong", "RecordedSong"}) {
        Prefs::SetString(family + std::to_string(23 + k) + "Title", "Slot song " + std::to_string(23 + k));
        Prefs::SetString(family + std::to_string(23 + k) + "Name", "slot.wav");
      }
    }
  }
  // The touch areas of the rows: the add buttons and the delete buttons that are on.
  std::vector<Box> Rows() {
    std::vector<Box> out;
    for (const auto& o : h.scene().objects()) {
      if (!o->activeInHierarchy()) continue;
      const bool row = o->name.rfind("PresetSong", 0) == 0 || o->name.rfind("SongButton", 0) == 0 ||
                       o->name.rfind("DeleteButton", 0) == 0;
      auto* box = o->GetComponent<eng::BoxCollider>();
      if (!row || !box) continue;
      eng::Vec3 c = box->worldCenter();
      const float H = eng::Platform::kScreenHeight;
      out.push_back({o->name, c.x - box->size.x / 2, H - c.y - box->size.y / 2, c.x + box->size.x / 2,
                     H - c.y + box->size.y / 2});
    }
    return out;
  }
};

TEST_F(PlaylistEditorScreens, EveryRowIsBigOnTheScreenApartAndUnderItsLabel) {
  Fill();
  for (const char* editor : {"CreatePlaylistPreset", "CreatePlaylist", "CreatePlaylistRecorded"}) {
    SCOPED_TRACE(editor);
    h.ClearLog();
    h.Load(editor);
    h.Frames(3);
    EXPECT_FALSE(h.LoggedContaining("warning:"));
    EXPECT_FALSE(h.LoggedContaining("error:"));
    std::vector<Box> rows = Rows();
    ASSERT_EQ(rows.size(), 48u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Box& b = rows[i];
      EXPECT_GE(b.x1 - b.x0, 170) << b.name;
      EXPECT_GE(b.y1 - b.y0, 34) << b.name << ": big enough for a finger";
      EXPECT_GE(b.x0, 0) << b.name;
      EXPECT_LE(b.x1, eng::Platform::kScreenWidth) << b.name;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(b.x0 < rows[j].x1 - 0.5f && rows[j].x0 < b.x1 - 0.5f && b.y0 < rows[j].y1 - 0.5f &&
                     rows[j].y0 < b.y1 - 0.5f)
            << b.name << " overlaps " << rows[j].name;
    }
    // Each label's middle lies on exactly one row: the one that adds or removes it.
    auto drawn = eng::Gui::LastFrame();
    ASSERT_EQ(drawn.size(), 48u);
    for (const eng::Gui::Drawn& d : drawn) {
      const float cx = d.rect.x + d.rect.width / 2, cy = d.rect.y + d.rect.height / 2;
      int under = 0;
      for (const Box& b : rows) under += b.Contains(cx, cy);
      EXPECT_EQ(under, 1) << d.text;
    }
  }
}

TEST_F(PlaylistEditorScreens, ATouchWhereASongIsDrawnAddsThatSong) {
  h.Load("CreatePlaylistPreset");
  h.Frames(2);
  const eng::Gui::Drawn* frere = nullptr;
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
    if (d.text == "Frère Jacques") frere = &d;
  ASSERT_NE(frere, nullptr);
  const eng::Vec2 at{frere->rect.x + 30, eng::Platform::kScreenHeight - (frere->rect.y + 14)};
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, at);
  h.Frames(2);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, at);
  h.Frames(2);
  EXPECT_EQ(Prefs::GetString("PlaylistSong1Title"), "Frère Jacques");
  EXPECT_EQ(Prefs::GetString("PlaylistSong1Name"), "5");
}

}  // namespace
