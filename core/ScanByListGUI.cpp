/*
 * Moves a highlight through the playlist titles on a timer until one is chosen. Start loads the
 * titles and the pace, Update advances or picks, and Show redraws the window of rows. The switch
 * and a touched row both end in Pick, which leaves the position in SongFromScan for
 * GameManager::ScanByListMode.
 */
#include "core/ScanByListGUI.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/TimingSettings.h"
#include "core/input/SwitchInputs.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace sg {

using eng::Prefs;

void ScanByListGUI::Start() {
  GameManager::ReloadPlaylist();  // the titles as stored, also when no play screen ran before
  int count = static_cast<int>(GameManager::myPlayListTitle.size());
  scanSpeed = ReadTimingSetting("ScanByListScanSpeed", 3.0f);
  if (scanSpeed <= 0) scanSpeed = 3;  // a list that never rests cannot be picked from
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its bounds
  // in order.
  current = std::clamp(Prefs::GetInt("CurrentPlayingSong", 0), 0, std::max(0, count - 1));
  nextMove_ = eng::Time::time() + scanSpeed;
  if (emptyNote) emptyNote->gameObject().SetActive(count == 0);
  Show();
}

int ScanByListGUI::PositionOfRow(int row) const {
  int p = first_ + row;
  return p >= 0 && p < static_cast<int>(GameManager::myPlayListTitle.size()) ? p : -1;
}

// With 10 titles and 5 rows, current 4 gives a first row of 2; current 9 would give 7 but is held
// at 5.
void ScanByListGUI::Show() {
  int count = static_cast<int>(GameManager::myPlayListTitle.size());
  int visible = static_cast<int>(rows.size());
  // Keep the highlight on screen, as near the middle row as the list allows.
  first_ = std::clamp(current - visible / 2, 0, std::max(0, count - visible));
  for (int r = 0; r < visible; ++r) {
    int p = PositionOfRow(r);
    rows[static_cast<std::size_t>(r)]->text = p >= 0 ? GameManager::myPlayListTitle[static_cast<std::size_t>(p)] : "";
    rows[static_cast<std::size_t>(r)]->gameObject().SetActive(p >= 0);
  }
  if (highlight) {
    highlight->gameObject().SetActive(count > 0);
    auto& pos = highlight->transform().localPosition;
    pos.y = topRowY - rowHeight * static_cast<float>(current - first_);
  }
}

void ScanByListGUI::Update() {
  int count = static_cast<int>(GameManager::myPlayListTitle.size());
  // The press is handled before the timer, so it picks the title still highlighted.
  if (eng::Input::GetKeyDown(kSwitchKey)) {
    Pick(count > 0 ? current : -1);
    return;
  }
  if (count > 1 && eng::Time::time() >= nextMove_) {
    current = (current + 1) % count;
    nextMove_ = eng::Time::time() + scanSpeed;
    Show();
  }
}

// A position of -1 keeps the earlier SongFromScan, yet the scene still changes.
void ScanByListGUI::Pick(int position) {
  if (position >= 0) {
    Prefs::SetInt("SongFromScan", position);
    eng::Log("SongFromScan = " + eng::Str(position));
  }
  eng::SceneManager::LoadScene("Playground");
}

void ScanByListRow::FingerEnd(const eng::Touch&) {
  if (list) list->Pick(list->PositionOfRow(row));
}

std::span<const eng::MessageEntry> ScanByListRow::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ScanByListRow::FingerEnd>("FingerEnd")};
  return t;
}

}  // namespace sg
