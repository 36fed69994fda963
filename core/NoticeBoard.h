// The runtime's notices (no sound, settings not kept, a second copy running) as short
// lines on a dark plate in a corner of the main menu and the playground: a teacher does
// not watch a terminal.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object.h"

namespace eng {
class TextMesh;
class MeshRenderer;
}  // namespace eng

namespace sg {

class NoticeBoard : public eng::Component {
 public:
  std::vector<eng::TextMesh*> lines;        // scene: one per notice shown, the first at the bottom
  std::vector<eng::MeshRenderer*> plates;   // scene: the plate behind each line
  float padding = 10;                       // layout pixels of plate around the text

  void Start() override;
  void Update() override;

 private:
  void Show();
  std::uint64_t shown_ = 0;  // the notices' generation on screen
};

}  // namespace sg
