// Binds a screen object to one sprite of the batched sprite sheet that belongs to the
// object's layer, and offers what the rest of the app does with it: play or stop a sheet
// animation by index, show, hide, recolour, move the texture window, resize.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace sg {

class SpriteUVAnimation;

class SpriteGlue : public eng::Component {
 public:
  enum ANIM_STATE : int { OFF = 0, ON = 1 };

  eng::Color wht{1, 1, 0, 1};  // yes, yellow: the colour given when useCustomColor is off
  eng::Color customColor{0, 0, 0, 0};
  bool useCustomColor = false;
  eng::Ref<eng::SpriteManager> spriteManager;           // scene may set it; else found by layer
  std::vector<eng::Ref<SpriteUVAnimation>> animations;  // scene
  std::shared_ptr<eng::Sprite> sprite;
  float width = 1, height = 1;
  eng::Vec2 lowerLeftUV{0, 0};
  eng::Vec2 uvDimensions{1, 1};
  int drawLayer = 0, drawLayerPriority = 0;
  bool billBoard = false;

  void Start() override;
  void OnDestroy() override;
  // The scene-start steps, when nothing has run them yet (for components that need the sprite early).
  void EnsureStarted();

  void CheckSpriteManager();
  void InitSprite();
  void PlayAnimation(int index);
  void StopAnimation();
  void ShowSprite();
  void HideSprite();
  bool IsHidden() const;  // true without a sprite
  void SetColor(eng::Color c);
  eng::Color GetColor() const;  // white without a sprite
  void ChangeUV(eng::Vec2 uv);
  void SetSpriteXY(float w, float h);
  float GetSpriteWidth() const;
  float GetSpriteHeight() const;
  bool IsAnimationValid(int index) const;
  void SetAnimCompleteDelegate(std::function<void()> callback);
  void AnimationCompleted();

  // The renderer object that serves a layer ("SpriteManager" for layers outside the table).
  static std::string_view ManagerNameForLayer(int layer);

 private:
  void StartSteps();
};

}  // namespace sg
