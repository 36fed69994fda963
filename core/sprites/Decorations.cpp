/*
 * Moves, turns and fades scenery, mostly on a back-and-forth wave over the shared game time. Since
 * PingPong depends on that time alone, objects with equal durations stay in step whenever they
 * were started.
 */
#include "core/sprites/Decorations.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/time.h"

namespace sg {

float PingPong(float t, float length) {
  // Written as a negation so that NaN is caught along with zero and negative lengths.
  if (!(length > 0)) return 0;
  float period = length * 2;
  float r = std::fmod(t, period);
  // fmod keeps the sign of t. For length 2, t = -1 gives r = -1, then 3, and the result 2 - |3 -
  // 2| = 1.
  if (r < 0) r += period;
  return length - std::fabs(r - length);
}

// [SECTION] AnimatePosition
void AnimatePosition::Start() {
  if (!(duration > 0)) {
    eng::LogWarning(gameObject().name + ": AnimatePosition needs a duration above 0 (has " + eng::Str(duration) +
                    "); it stays at its start");
    // A zero inverse makes the fraction 0 in every step, which holds the object at startPosition.
    durationInverse = 0;
    return;
  }
  durationInverse = 1 / duration;
}

void AnimatePosition::FixedUpdate() {
  // With duration 4 at time 5, PingPong gives 3 and f is 0.75, on the way back.
  float f = std::clamp(PingPong(GameManager::time, duration) * durationInverse, 0.0f, 1.0f);
  transform().localPosition = eng::Vec3::Lerp(startPosition, endPosition, f);
}

// [SECTION] RotateObject, AnimateRotate
void RotateObject::Start() { myTransform_ = &transform(); }

void RotateObject::Update() {
  if (myTransform_) myTransform_->Rotate(rotate * eng::Time::deltaTime());
}

void AnimateRotate::Start() { rotateObject = gameObject().GetComponent<RotateObject>(); }

void AnimateRotate::Update() {
  if (!rotateObject) return;
  rotateObject->rotate = pingPongAngle;
  // Half a second, whatever the duration.
  if (PingPong(GameManager::time, duration) < 0.5f) rotateObject->rotate = pingPongAngle * -1.0f;
}

// [SECTION] PulseObject
void PulseObject::Start() {
  deltaAlpha = endAlpha - startAlpha;
  glue = gameObject().GetComponent<SpriteGlue>();
  if (glue) {
    glue->EnsureStarted();  // the glue may not have started yet: make its sprite first
    spriteColor = glue->GetColor();
  }
  // Chosen once, so a later change of pulseAmbient has no effect.
  handler_ = pulseAmbient ? &PulseObject::PulseAmbient : &PulseObject::PulseAlpha;
}

void PulseObject::Update() { (this->*handler_)(); }

void PulseObject::PulseAlpha() {
  // With frequencyPerSecond 1, alpha goes from startAlpha to endAlpha and back in two seconds.
  spriteColor.a = startAlpha + PingPong(GameManager::time, frequencyPerSecond) * deltaAlpha;
  if (glue) glue->SetColor(spriteColor);
}

void PulseObject::PulseAmbient() {
  _tColor = PingPong(GameManager::time, 1);
  _baseColor = baseAmbient * baseAmbientStrength;
  _fadeColor = fadeAmbient * fadeAmbientStrength;
  _color = eng::Color::Lerp(_baseColor, _fadeColor, _tColor);
  eng::Render::SetAmbientLight(_color);
}

void PulseObject::TurnOff() {
  // Without this swap, the next Update would overwrite the zero alpha. Start sets the handler
  // again, so TurnOff must come after it.
  handler_ = &PulseObject::Nothing;
  spriteColor.a = 0;
  if (glue) glue->SetColor(spriteColor);
}

// [SECTION] SetSpriteColor
void SetSpriteColor::Start() {
  glue = gameObject().GetComponent<SpriteGlue>();
  if (glue) glue->SetColor(useCustomColor ? customColor : wht);
}

}  // namespace sg
