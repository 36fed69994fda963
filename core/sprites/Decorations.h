// The animated decorations of the play screens: a position that swings between two points,
// a rotation that swings back and forth, a steady spin, a pulsing transparency or ambient
// light, and a fixed tint. The swinging ones run on the game manager's clock, so they
// stand still on a screen without a game manager.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace sg {

class SpriteGlue;

// Rises from 0 to length while t goes from 0 to length, falls back by 2 * length, repeats.
float PingPong(float t, float length);

class AnimatePosition : public eng::Component {
 public:
  eng::Vec3 startPosition{}, endPosition{};  // scene: in the parent's space
  float duration = 1;
  float durationInverse = 1;

  void Start() override;
  void FixedUpdate() override;
};

class RotateObject : public eng::Component {
 public:
  eng::Vec3 rotate{};  // degrees a second about the object's own axes
  void Start() override;
  void Update() override;

 private:
  eng::Transform* myTransform_ = nullptr;
};

class AnimateRotate : public eng::Component {
 public:
  eng::Vec3 pingPongAngle{};  // scene
  float duration = 1;
  RotateObject* rotateObject = nullptr;

  void Start() override;
  void Update() override;
};

class PulseObject : public eng::Component {
 public:
  bool pulseAmbient = false;
  float startAlpha = 0;
  float endAlpha = 0.25f;
  float frequencyPerSecond = 1;
  float deltaAlpha = 0;
  eng::Color spriteColor{1, 1, 1, 1};
  eng::Color baseAmbient{1, 1, 1, 1}, fadeAmbient{1, 1, 1, 1};
  float baseAmbientStrength = 0.8f, fadeAmbientStrength = 0.4f;
  eng::Color _baseColor{1, 1, 1, 1}, _fadeColor{1, 1, 1, 1}, _color{1, 1, 1, 1};
  float _tColor = 0;
  SpriteGlue* glue = nullptr;

  // After the glues, so the colour it copies is the glue's own.
  int ExecutionOrder() const override { return 10; }
  void Start() override;
  void Update() override;
  // For good: the sprite turns invisible and the pulse stops.
  void TurnOff();

 private:
  using Handler = void (PulseObject::*)();
  void PulseAlpha();
  void PulseAmbient();
  void Nothing() {}
  Handler handler_ = &PulseObject::Nothing;
};

class SetSpriteColor : public eng::Component {
 public:
  eng::Color wht{1, 1, 0, 1};
  eng::Color customColor{0, 0, 0, 0};  // scene
  bool useCustomColor = false;
  SpriteGlue* glue = nullptr;

  // After the glue, whose own start would put its colour back.
  int ExecutionOrder() const override { return 10; }
  void Start() override;
};

}  // namespace sg
