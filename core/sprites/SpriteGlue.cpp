/*
 * Ties an object to one quad in a shared sprite manager and passes drawing requests on to it. The
 * manager is the one set in the scene or one looked up by layer; the sprite is then made once, at
 * start or at the first call that needs it. Without a sprite, playing, stopping, moving the
 * texture window and resizing do nothing, while showing, hiding and recolouring try to create it
 * first.
 */
#include "core/sprites/SpriteGlue.h"

#include <array>
#include <utility>

#include "core/sprites/SpriteUVAnimation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace sg {
namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kManagers{{
    {"SM01", "SpriteManager01"},
    {"SM02a", "SpriteManager02a"},
    {"SM02b", "SpriteManager02b"},
    {"SM03", "SpriteManager03"},
    {"SM04", "SpriteManager04"},
    {"SM05", "SpriteManager05"},
    {"SM01_late01", "SpriteManager01_late01"},
    {"SM02a_late01", "SpriteManager02a_late01"},
    {"SM02b_late01", "SpriteManager02b_late01"},
    {"SM03_late01", "SpriteManager03_late01"},
    {"SM04_late01", "SpriteManager04_late01"},
    {"SM05_late01", "SpriteManager05_late01"},
    {"MAIN", "SpriteManagerMain"},
}};
}  // namespace

std::string_view SpriteGlue::ManagerNameForLayer(int layer) {
  // Names are resolved on each call and the first match wins: an object on layer SM02a gets
  // SpriteManager02a.
  for (auto& [layerName, object] : kManagers)
    if (eng::Layers::NameToLayer(layerName) == layer) return object;
  return "SpriteManager";
}

void SpriteGlue::Start() { StartSteps(); }

// A glue that goes takes its quad with it.
void SpriteGlue::OnDestroy() {
  if (eng::SpriteManager* m = spriteManager.get(); m && sprite) m->RemoveSprite(sprite);
}

void SpriteGlue::EnsureStarted() {
  if (!sprite) StartSteps();
}

// Start runs these steps even when an earlier call already made the sprite, so a colour set before
// then gives way to the glue's own.
void SpriteGlue::StartSteps() {
  CheckSpriteManager();
  InitSprite();
  if (!sprite) return;
  // Must follow InitSprite, which sets uvDimensions to 1 by 1 on a new sprite.
  sprite->lowerLeftUV = lowerLeftUV;
  sprite->uvDimensions = uvDimensions;
  PlayAnimation(0);
  sprite->color = useCustomColor ? customColor : wht;
}

void SpriteGlue::CheckSpriteManager() {
  if (spriteManager) return;
  eng::GameObject* o = eng::FindObject(ManagerNameForLayer(gameObject().layer));
  if (o) spriteManager = o->GetComponent<eng::SpriteManager>();
  // The reference stays null after a failed lookup, so the next call searches and logs again.
  if (!spriteManager) eng::Log(gameObject().name + " -- spriteManager is null");
}

void SpriteGlue::InitSprite() {
  if (sprite) return;
  // SetColor and SetAnimCompleteDelegate come here without StartSteps, so the manager is looked up
  // here too.
  CheckSpriteManager();
  eng::SpriteManager* m = spriteManager.get();
  if (!m) return;
  sprite = m->AddSprite(&gameObject(), width, height, {0, 0}, {1, 1}, billBoard);
  sprite->drawLayer = drawLayer;
  sprite->drawLayerPriority = drawLayerPriority;
  sprite->uvDimensions = {1, 1};
}

bool SpriteGlue::IsAnimationValid(int index) const {
  // The sign test precedes the cast, which would turn -1 into a huge index; with two entries, 2
  // fails and 1 passes only if its reference is set.
  return index >= 0 && index < static_cast<int>(animations.size()) && animations[static_cast<std::size_t>(index)];
}

void SpriteGlue::PlayAnimation(int index) {
  if (!IsAnimationValid(index) || !sprite) return;
  SpriteUVAnimation* cell = animations[static_cast<std::size_t>(index)].get();
  if (!cell->uvAnimation) return;  // the cell has not built its frames yet
  if (eng::SpriteManager* m = spriteManager.get()) m->PlayAnim(*sprite, cell->uvAnimation);
}

void SpriteGlue::StopAnimation() {
  if (!sprite) return;
  if (eng::SpriteManager* m = spriteManager.get()) m->StopAnim(*sprite);
}

void SpriteGlue::ShowSprite() {
  if (!sprite) StartSteps();
  if (sprite) sprite->hidden = false;
}

void SpriteGlue::HideSprite() {
  if (!sprite) StartSteps();
  if (sprite) sprite->hidden = true;
}

bool SpriteGlue::IsHidden() const { return !sprite || sprite->hidden; }

void SpriteGlue::SetColor(eng::Color c) {
  if (!sprite) InitSprite();
  if (sprite) sprite->color = c;
}

eng::Color SpriteGlue::GetColor() const { return sprite ? sprite->color : eng::Color{}; }

void SpriteGlue::ChangeUV(eng::Vec2 uv) {
  if (sprite) sprite->lowerLeftUV = uv;
}

void SpriteGlue::SetSpriteXY(float w, float h) {
  if (sprite) sprite->SetSize(w, h);
}

float SpriteGlue::GetSpriteWidth() const { return sprite ? sprite->width() : 0; }
float SpriteGlue::GetSpriteHeight() const { return sprite ? sprite->height() : 0; }

void SpriteGlue::SetAnimCompleteDelegate(std::function<void()> callback) {
  if (!sprite) InitSprite();
  if (sprite) sprite->animCompleteDelegate = std::move(callback);
}

void SpriteGlue::AnimationCompleted() { eng::Log("SpriteGlue.AnimatedCompleted"); }

}  // namespace sg
