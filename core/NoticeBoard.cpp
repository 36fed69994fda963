#include "core/NoticeBoard.h"

#include "engine/notices.h"
#include "engine/render.h"

namespace sg {

void NoticeBoard::Start() { Show(); }

void NoticeBoard::Update() {
  if (shown_ != eng::Notices::generation()) Show();
}

void NoticeBoard::Show() {
  shown_ = eng::Notices::generation();
  const auto& notices = eng::Notices::all();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    eng::TextMesh* t = lines[i];
    eng::MeshRenderer* plate = i < plates.size() ? plates[i] : nullptr;
    bool on = i < notices.size();
    t->gameObject().SetActive(on);
    if (plate) plate->gameObject().SetActive(on);
    if (!on) continue;
    t->text = notices[i].text;
    if (!plate) continue;
    eng::Vec2 size = t->drawnSize();
    bool left = t->anchor == eng::TextMesh::Anchor::MiddleLeft;
    eng::Vec3 at = t->transform().position();
    plate->transform().localPosition = {left ? at.x - padding + (size.x + 2 * padding) / 2 : at.x, at.y, at.z + 1};
    plate->size = {size.x + 2 * padding, size.y + padding};
  }
}

}  // namespace sg
