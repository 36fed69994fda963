#include "core/NoticeBoard.h"

#include <algorithm>

#include "engine/notices.h"
#include "engine/render.h"
#include "engine/text.h"

namespace sg {

namespace {
// Past the readable 16 pixels only for a notice longer than its box holds: all of it in
// small letters rather than part of it.
constexpr int kSmallestLetters = 12;

// The words of `text` in lines no wider than `width` at the mesh's letters; a word wider
// than a line (a long file name) is broken between its characters, so nothing is cut.
std::string Wrapped(eng::TextMesh& t, const std::string& text, float width) {
  t.maxWidth = 0;
  const auto fits = [&t, width](const std::string& s) {
    t.text = s;
    return t.drawnSize().x <= width;
  };
  std::string out, line;
  const auto endLine = [&] {
    if (line.empty()) return;
    out += (out.empty() ? "" : "\n") + line;
    line.clear();
  };
  for (std::size_t b = 0; b < text.size();) {
    const std::size_t e = std::min(text.find(' ', b), text.size());
    const std::string word = text.substr(b, e - b);
    b = e + 1;
    if (word.empty()) continue;
    if (!line.empty() && !fits(line + " " + word)) endLine();
    if (!line.empty()) {
      line += " " + word;
      continue;
    }
    for (const char *p = word.data(), *end = p + word.size(); p < end;) {
      const char* from = p;
      eng::Fonts::Next(p, end);
      const std::string longer = line + std::string(from, p);
      if (!line.empty() && !fits(longer)) {
        endLine();
        line.assign(from, p);
      } else {
        line = longer;
      }
    }
  }
  endLine();
  return out;
}
}  // namespace

void NoticeBoard::Start() { Show(); }

void NoticeBoard::Update() {
  if (shown_ != eng::Notices::generation()) Show();
}

void NoticeBoard::Show() {
  shown_ = eng::Notices::generation();
  std::vector<const eng::Notice*> order;
  for (const eng::Notice& n : eng::Notices::all())
    if (n.id == lead) order.push_back(&n);
  for (const eng::Notice& n : eng::Notices::all())
    if (n.id != lead) order.push_back(&n);
  if (box.width > 0) {
    ShowInBox(order);
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    eng::TextMesh* t = lines[i];
    eng::MeshRenderer* plate = i < plates.size() ? plates[i] : nullptr;
    bool on = i < order.size();
    t->gameObject().SetActive(on);
    if (plate) plate->gameObject().SetActive(on);
    if (!on) continue;
    t->text = order[i]->text;
    if (!plate) continue;
    eng::Vec2 size = t->drawnSize();
    bool left = t->anchor == eng::TextMesh::Anchor::MiddleLeft;
    eng::Vec3 at = t->transform().position();
    plate->transform().localPosition = {left ? at.x - padding + (size.x + 2 * padding) / 2 : at.x, at.y, at.z + 1};
    plate->size = {size.x + 2 * padding, size.y + padding};
  }
}

void NoticeBoard::ShowInBox(const std::vector<const eng::Notice*>& order) {
  const float wrapWidth = box.width - 2 * padding, gap = padding / 2;
  float edge = fromTop ? box.y + box.height : box.y;  // where the next plate begins
  bool full = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    eng::TextMesh* t = lines[i];
    eng::MeshRenderer* plate = i < plates.size() ? plates[i] : nullptr;
    bool on = !full && i < order.size();
    float plateHeight = 0;
    if (on) {
      // The first notice always shows, in smaller letters when the box needs it.
      for (int size = fontSize;; --size) {
        t->fontSize = size;
        t->text = Wrapped(*t, order[i]->text, wrapWidth);
        t->maxWidth = wrapWidth;
        plateHeight = t->drawnSize().y + padding;
        if (i > 0 || size <= kSmallestLetters || plateHeight <= box.height) break;
      }
      const float room = fromTop ? edge - box.y : box.y + box.height - edge;
      if (i > 0 && plateHeight > room) on = false, full = true;  // the later ones wait
    }
    t->gameObject().SetActive(on);
    if (plate) plate->gameObject().SetActive(on);
    if (!on) continue;
    const float x = box.x + box.width / 2, y = fromTop ? edge - plateHeight / 2 : edge + plateHeight / 2;
    edge = fromTop ? edge - plateHeight - gap : edge + plateHeight + gap;
    const float z = t->transform().localPosition.z;
    t->transform().localPosition = {x, y, z};
    if (!plate) continue;
    plate->transform().localPosition = {x, y, z + 1};
    plate->size = {t->drawnSize().x + 2 * padding, plateHeight};
  }
}

}  // namespace sg
