// Sprite sheets: the frames of a sheet's animation, and the sprites that play them.
//
// Index:
// [SECTION] Sprite sheets
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/render_internal.h"
#include "engine/time.h"

namespace eng {
using namespace render_detail;

// [SECTION] Sprite sheets
void UVAnimation::BuildUVAnim(Vec2 start, Vec2 cellSize, int columns, int /*rows*/, int totalCells, float fps) {
  frames.clear();
  framerate = fps;
  // A column count below one would divide by zero in the loop, and a negative cell count would
  // become a huge size in reserve. Zero cells pass without a warning and leave an empty list,
  // which PlayAnim treats as nothing to play.
  if (columns < 1 || totalCells < 0) {
    LogWarning("UVAnimation " + name + ": a sheet of " + Str(columns) + " columns and " + Str(totalCells) +
               " cells has no frames");
    return;
  }
  frames.reserve(static_cast<std::size_t>(totalCells));
  for (int k = 0; k < totalCells; ++k) {
    // Cells are counted along a row first: with 4 columns, cell 5 is column 1 of row 1.
    int col = k % columns, row = k / columns;
    frames.push_back({start.x + static_cast<float>(col) * cellSize.x, start.y + static_cast<float>(row) * cellSize.y});
  }
}

std::shared_ptr<Sprite> SpriteManager::AddSprite(GameObject* client, float width, float height, Vec2 lowerLeftUV,
                                                 Vec2 uvDimensions, bool billboard) {
  auto s = std::make_shared<Sprite>();
  s->client_ = client;
  s->SetSize(width, height);
  s->lowerLeftUV = lowerLeftUV;
  s->uvDimensions = uvDimensions;
  s->billboard = billboard;
  // The manager shares ownership, so a sprite stays listed until RemoveSprite even if the caller
  // drops its pointer.
  sprites_.push_back(s);
  return s;
}

void SpriteManager::RemoveSprite(const std::shared_ptr<Sprite>& s) { std::erase(sprites_, s); }

void SpriteManager::PlayAnim(Sprite& s, std::shared_ptr<const UVAnimation> anim) {
  s.anim_ = std::move(anim);
  s.frame_ = 0;
  s.step_ = 1;
  s.timer_ = 0;
  // Counts the repeats after the first play, so a loopCycles of 2 gives three plays. A negative
  // value, clamped here, still loops without end because Advance tests loopCycles itself.
  s.playsLeft_ = s.anim_ ? std::max(s.anim_->loopCycles, 0) : 0;
  s.playing_ = s.anim_ && !s.anim_->frames.empty();
  if (s.playing_) s.lowerLeftUV = s.anim_->frames[0];
}

void SpriteManager::StopAnim(Sprite& s) { s.playing_ = false; }

namespace {
// One frame on; returns false when the animation has ended.
bool Advance(Sprite& s, const UVAnimation& a, int& frame, int& step, int& playsLeft) {
  const int n = a.frameCount();
  auto endOfPlay = [&]() {
    if (a.loopCycles < 0) return true;
    if (playsLeft > 0) {
      --playsLeft;
      return true;
    }
    return false;
  };
  (void)s;
  if (!a.loopReverse) {
    if (frame + 1 < n) {
      ++frame;
      return true;
    }
    // When no repeat is left, frame stays on the last cell, and that is the one Step leaves on
    // show.
    if (!endOfPlay()) return false;
    frame = 0;
    return true;
  }
  if (step > 0) {
    if (frame + 1 < n) {
      ++frame;
      return true;
    }
    // The last frame is not shown twice at the turn: three frames run 0, 1, 2, 1, 0, 1. With two
    // frames the step back already lands on 0, and a single frame falls straight through, so both
    // end the play here.
    if (n > 1) {
      step = -1;
      --frame;
      if (frame > 0) return true;
    }
  } else if (frame - 1 > 0) {
    --frame;
    return true;
  } else {
    frame = 0;
  }
  // Back at the first frame: one play forth and back is over.
  if (!endOfPlay()) return false;
  step = 1;
  return true;
}
}  // namespace

void SpriteManager::Step(float dt) {
  // Goes by index because the completion callback may change sprites_ during the loop, which could
  // invalidate iterators.
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    Sprite& s = *sprites_[i];
    if (!s.playing_ || !s.anim_ || s.anim_->frames.empty()) continue;
    if (s.anim_->framerate <= 0) continue;  // shows its first frame
    const float period = 1.0f / s.anim_->framerate;
    s.timer_ += dt;
    // Catches up on a long frame and carries the rest over: at 10 frames a second, a dt of 0.25
    // advances two frames and leaves about 0.05 in the timer.
    while (s.playing_ && s.timer_ >= period) {
      s.timer_ -= period;
      if (!Advance(s, *s.anim_, s.frame_, s.step_, s.playsLeft_)) {
        // Cleared before the callback, so that an animation the callback starts with PlayAnim is
        // not stopped again.
        s.playing_ = false;
        s.lowerLeftUV = s.anim_->frames[static_cast<std::size_t>(s.frame_)];
        std::shared_ptr<Sprite> keep = sprites_[i];  // the callback may remove it
        if (s.animCompleteDelegate) s.animCompleteDelegate();
        break;
      }
      s.lowerLeftUV = s.anim_->frames[static_cast<std::size_t>(s.frame_)];
    }
    // At index 0 the unsigned decrement wraps, and the loop's increment brings it back to 0.
    if (i < sprites_.size() && sprites_[i].get() != &s) --i;  // removed meanwhile: look at its successor
  }
}

void SpriteManager::Update() { Step(Time::deltaTime()); }

void SpriteManager::Gather(std::vector<DrawItem>& out) {
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    const Sprite& s = *sprites_[i];
    GameObject* c = s.client_.get();
    if (s.hidden || !c || !c->activeInHierarchy()) continue;
    // The item carries the sprite's position in sprites_, the index by which Build finds it, so
    // the list must keep its order in between.
    out.push_back({c->transform().position().z, s.drawLayer, s.drawLayerPriority, sequence(),
                   static_cast<std::uint32_t>(i), this});
  }
}

bool SpriteManager::Build(std::uint32_t index, const View& view, DrawQuad& q) {
  if (index >= sprites_.size()) return false;
  const Sprite& s = *sprites_[index];
  GameObject* c = s.client_.get();
  if (!c) return false;
  if (!SetTexture(material.mainTexture.get(), q)) return false;
  const Transform& t = c->transform();
  Vec3 sc = t.lossyScale();
  Vec3 centre = (s.offset == Vec3{}) ? t.position() : t.TransformPoint(s.offset);
  // Absolute scales keep the size positive under a mirrored transform.
  view.Quad(centre, s.width() * std::fabs(sc.x), s.height() * std::fabs(sc.y),
            s.billboard ? 0.0f : t.rotation().AngleZDegrees(), q.corners);
  q.uvLowerLeft = s.lowerLeftUV;
  q.uvSize = s.uvDimensions;
  Color col = Mul(s.color, material.color);
  q.color = material.lit ? Mul(col, Render::ambientLight()) : col;
  return true;
}

}  // namespace eng
