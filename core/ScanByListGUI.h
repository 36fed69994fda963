// The scan list: the playlist's titles with one highlighted, moving on by itself; a switch
// press or a touch on an entry picks it ("SongFromScan") and returns to the playground.
#pragma once
#include <vector>

#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
class MeshRenderer;
}  // namespace eng

namespace sg {

class ScanByListGUI : public eng::Component {
 public:
  std::vector<eng::TextMesh*> rows;        // scene: the visible rows, top to bottom
  eng::MeshRenderer* highlight = nullptr;  // scene: the bar behind the highlighted row
  eng::TextMesh* emptyNote = nullptr;      // scene: shown when there is nothing to pick
  float rowHeight = 80;                    // layout pixels between rows
  float topRowY = 600;                     // layout y of the first row

  int current = 0;  // highlighted playlist position
  float scanSpeed = 3;

  void Start() override;
  void Update() override;
  // Picks an entry: stores it and goes back to play.
  void Pick(int position);
  // The playlist position shown on a row now, or -1.
  int PositionOfRow(int row) const;

 private:
  void Show();
  int first_ = 0;  // position shown on the top row
  float nextMove_ = 0;
};

// A touchable row of the scan list.
class ScanByListRow : public eng::Component {
 public:
  ScanByListGUI* list = nullptr;
  int row = 0;
  void FingerEnd(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

}  // namespace sg
