// Touch dispatch: casts a ray through each touch and tells the objects it hits by the
// messages "FingerBegin", "FingerMove", "FingerEnd" and "FingerCancel" (argument: the
// eng::Touch). Every object that got "FingerBegin" for a finger gets exactly one
// "FingerEnd" (the release ray hits it again) or "FingerCancel" (it does not) when that
// finger lifts, unless it was destroyed meanwhile.
//
// FingerManager      the dispatcher of the screens: main camera, every layer but 2.
// FingerRectManager  touches begin only inside a rectangle of the z = 0 plane, on one layer.
// MouseManager       left button only, "FingerBegin"/"FingerEnd" with the hit point (eng::Vec3);
//                    for running inside an editor.
// MouseFingerManager enables the touch dispatcher, and the mouse one only inside an editor
//                    (never, for this program: the mouse already arrives as finger 0).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace sg {

struct Finger {
  eng::Touch touch;  // as it was at touch-down
  bool moved = false;
  std::vector<eng::Ref<eng::Collider>> colliders;  // what the touch-down ray hit, in cast order
};

class FingerManager : public eng::Component {
 public:
  std::vector<Finger> fingers;
  eng::Camera* cameraMain = nullptr;  // this object's camera; the dispatch uses the main camera
  eng::Plane plane;
  eng::Transform* touch1_transform = nullptr;  // optional markers "TouchTrack1", "TouchTrack2"
  eng::Transform* touch2_transform = nullptr;
  eng::Vec3 startDebugLine{}, endDebugLine{};

  void Start() override;
  void Update() override;

 protected:
  static constexpr float kCastLength = 1000;
  // What the variants change.
  virtual eng::Camera* RayCamera() const;
  virtual bool MayBegin(const eng::Ray&) const { return true; }
  virtual float BeginLength() const { return kCastLength; }
  virtual std::uint32_t BeginMask() const { return eng::Layers::kRaycastMask; }
  virtual float ReleaseLength() const { return kCastLength; }
  void FindMarkers();
  // Debug points and markers for a touch-down ray.
  void TrackRay(const eng::Ray& ray);

 private:
  void Began(const eng::Touch& t);
  void Moved(const eng::Touch& t);
  void Lifted(const eng::Touch& t);
  bool warnedNoCamera_ = false;
  std::vector<eng::RaycastHit> hits_;  // reused by every cast
};

class FingerRectManager : public FingerManager {
 public:
  eng::Rect boundingBox{};            // scene: on the z = 0 plane
  std::string layerName = "Default";  // scene: the one layer touches may begin on
  int layerMask = -1;                 // the layer number (not a mask); -1 when the name is unknown

  void Start() override;

 protected:
  eng::Camera* RayCamera() const override { return cameraMain; }
  bool MayBegin(const eng::Ray& ray) const override;
  float BeginLength() const override { return 100; }
  std::uint32_t BeginMask() const override { return eng::Layers::Mask(layerMask); }
  float ReleaseLength() const override { return 100; }
};

class MouseManager : public eng::Component {
 public:
  eng::Camera* cameraMain = nullptr;
  eng::Plane plane;
  std::vector<Finger> fingers;  // stays empty
  eng::Transform* touch1_transform = nullptr;
  eng::Transform* touch2_transform = nullptr;
  eng::Vec3 startDebugLine{}, endDebugLine{};

  void Start() override;
  void Update() override;

 private:
  void Track(const eng::Ray& ray);
  bool warnedNoCamera_ = false;
};

class MouseFingerManager : public eng::Component {
 public:
  FingerManager* myFingermanager = nullptr;  // scene
  MouseManager* myMousemanager = nullptr;    // scene
  void Start() override;
};

}  // namespace sg
