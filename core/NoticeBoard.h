// The runtime's notices (no sound, settings not kept, a second copy running, a song that
// cannot be played) as short lines on dark plates where a screen has room for them: a
// teacher does not watch a terminal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
class MeshRenderer;
struct Notice;
}  // namespace eng

namespace sg {

class NoticeBoard : public eng::Component {
 public:
  std::vector<eng::TextMesh*> lines;       // scene: one per notice shown, the first at the bottom
  std::vector<eng::MeshRenderer*> plates;  // scene: the plate behind each line
  float padding = 10;                      // layout pixels of plate around the text
  // A board in a box (layout pixels, origin bottom-left) of a screen with little room:
  // each notice wrapped to the box's width, the first at its bottom (or its top), the next
  // beyond it, only as many as the box holds. Without a box (width 0) each notice is one
  // line at its line's own place.
  eng::Rect box{};
  bool fromTop = false;
  int fontSize = 18;  // the box's letters; smaller only when the first notice needs it
  std::string lead;   // the notice of this id comes first (the screen's own news)

  void Start() override;
  void Update() override;

 private:
  void Show();
  void ShowInBox(const std::vector<const eng::Notice*>& order);
  std::uint64_t shown_ = 0;  // the notices' generation on screen
};

}  // namespace sg
