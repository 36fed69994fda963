/*
 * Turns touches and the left mouse button into messages on the objects a ray hits. FingerManager
 * casts at touch-down and keeps the hit colliders in a Finger record, sends moves to that stored
 * list without casting again, and at the lift casts once more to choose between end and cancel
 * before it drops the record. FingerRectManager takes the same path with its own camera, lengths,
 * layer and begin test. MouseManager keeps no records and casts for the press and the release on
 * their own.
 */
#include "core/input/FingerManager.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"

// Index:
// [SECTION] FingerManager
// [SECTION] FingerRectManager
// [SECTION] MouseManager
// [SECTION] MouseFingerManager

namespace sg {
namespace {
// Asked before each move, end or cancel, since a handler that ran earlier may have destroyed an
// object still on the finger's list.
bool Exists(eng::Collider* c) { return c && !c->gameObject().destroyed(); }

eng::Plane ZeroPlane() { return eng::Plane({0, 0, -1}, {0, 0, 0}); }

// The debug aids: where the last ray started and where it crossed the z = 0 plane.
void TrackRayOn(const eng::Ray& ray, const eng::Plane& plane, eng::Vec3& start, eng::Vec3& end, eng::Transform* one,
                eng::Transform* two) {
  start = ray.origin;
  if (one) one->SetPosition(ray.GetPoint(0.5f));
  float d = 0;
  plane.Raycast(ray, d);
  end = ray.GetPoint(d);
  if (two) two->SetPosition(end);
}

// Takes both markers or neither: with only one in the scene the pointers stay as they were.
void FindMarkerPair(eng::Transform*& one, eng::Transform*& two) {
  eng::GameObject* a = eng::FindObject("TouchTrack1");
  eng::GameObject* b = eng::FindObject("TouchTrack2");
  if (a && b) {
    one = &a->transform();
    two = &b->transform();
  }
}
}  // namespace

// [SECTION] FingerManager
void FingerManager::Start() {
  cameraMain = gameObject().GetComponent<eng::Camera>();
  plane = ZeroPlane();
  FindMarkers();
}

void FingerManager::FindMarkers() { FindMarkerPair(touch1_transform, touch2_transform); }

eng::Camera* FingerManager::RayCamera() const { return eng::Camera::main(); }

void FingerManager::TrackRay(const eng::Ray& ray) {
  TrackRayOn(ray, plane, startDebugLine, endDebugLine, touch1_transform, touch2_transform);
}

void FingerManager::Update() {
  const auto& touches = eng::Input::touches();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    // Copied, so the handlers called below work on a touch that stays the same throughout the
    // dispatch.
    const eng::Touch t = touches[i];
    switch (t.phase) {
      case eng::TouchPhase::Began: Began(t); break;
      case eng::TouchPhase::Moved: Moved(t); break;
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Canceled: Lifted(t); break;
      case eng::TouchPhase::Stationary: break;
    }
  }
}

void FingerManager::Began(const eng::Touch& t) {
  Finger f;
  f.touch = t;
  eng::Camera* cam = RayCamera();
  if (!cam && !warnedNoCamera_) {
    eng::LogWarning(gameObject().name + ": the touch dispatcher has no camera to cast from; touches reach nothing");
    warnedNoCamera_ = true;
  }
  // A touch on an open in-app list is the list's alone.
  if (cam && !eng::Input::TouchShielded(t.position)) {
    eng::Ray ray = cam->ScreenPointToRay(t.position);
    // Must come before MayBegin: FingerRectManager tests endDebugLine, which this call has just
    // set for the new ray.
    TrackRay(ray);
    if (MayBegin(ray)) {
      eng::Physics::RaycastAll(ray, BeginLength(), BeginMask(), hits_);
      for (const eng::RaycastHit& h : hits_) {
        f.colliders.emplace_back(h.collider);
        h.collider->gameObject().SendMessage("FingerBegin", eng::MessageArg::Of(t));
      }
    }
  }
  // Stored even when the touch was shielded or hit nothing. Its collider list is then empty, so
  // moves and the lift find the record but send no message.
  fingers.push_back(std::move(f));
}

void FingerManager::Moved(const eng::Touch& t) {
  for (std::size_t i = 0; i < fingers.size(); ++i) {
    // Only the id is compared, because the stored touch keeps its touch-down state and position.
    if (fingers[i].touch.fingerId != t.fingerId) continue;
    fingers[i].moved = true;
    for (std::size_t k = 0; k < fingers[i].colliders.size(); ++k) {
      eng::Collider* c = fingers[i].colliders[k].get();
      if (Exists(c)) c->gameObject().SendMessage("FingerMove", eng::MessageArg::Of(t));
    }
  }
}

void FingerManager::Lifted(const eng::Touch& t) {
  // The buffer is shared with the touch-down casts. Without a camera no new cast fills it, and old
  // hits left here could turn a cancel into an end.
  hits_.clear();
  if (eng::Camera* cam = RayCamera())
    eng::Physics::RaycastAll(cam->ScreenPointToRay(t.position), ReleaseLength(), eng::Layers::kRaycastMask, hits_);
  // The index moves on only past a record that stays. With records A, B, C and A lifting, C lands
  // in slot 0 and is tested next, then B in slot 1.
  for (std::size_t i = 0; i < fingers.size();) {
    if (fingers[i].touch.fingerId != t.fingerId) {
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < fingers[i].colliders.size(); ++k) {
      eng::Collider* c = fingers[i].colliders[k].get();
      if (!Exists(c)) continue;
      bool again = false;
      for (const eng::RaycastHit& h : hits_) again = again || h.collider == c;
      c->gameObject().SendMessage(again ? "FingerEnd" : "FingerCancel", eng::MessageArg::Of(t));
    }
    // The last finger takes the freed slot, and that slot is looked at again.
    if (i + 1 != fingers.size()) fingers[i] = std::move(fingers.back());
    fingers.pop_back();
  }
}

// [SECTION] FingerRectManager
void FingerRectManager::Start() {
  // The camera is the scene's to set.
  plane = ZeroPlane();
  FindMarkers();
  layerMask = eng::Layers::NameToLayer(layerName);
  if (layerMask < 0)
    eng::LogWarning(gameObject().name + ": no layer is named \"" + layerName + "\"; touches begin on layer 31 only");
}

bool FingerRectManager::MayBegin(const eng::Ray&) const {
  // Works on the crossing point TrackRay left behind, not on the ray passed in.
  return boundingBox.Contains({endDebugLine.x, endDebugLine.y});
}

// [SECTION] MouseManager
void MouseManager::Start() {
  cameraMain = gameObject().GetComponent<eng::Camera>();
  plane = ZeroPlane();
  FindMarkerPair(touch1_transform, touch2_transform);
}

void MouseManager::Track(const eng::Ray& ray) {
  TrackRayOn(ray, plane, startDebugLine, endDebugLine, touch1_transform, touch2_transform);
}

void MouseManager::Update() {
  bool down = eng::Input::GetMouseButtonDown(0), up = eng::Input::GetMouseButtonUp(0);
  if (!down && !up) return;
  if (eng::Input::TouchShielded(eng::Input::mousePosition())) return;
  if (!cameraMain) {
    if (!warnedNoCamera_) eng::LogWarning(gameObject().name + ": the mouse dispatcher has no camera on its object");
    warnedNoCamera_ = true;
    return;
  }
  eng::Ray ray = cameraMain->ScreenPointToRay(eng::Input::mousePosition());
  // Press goes before release, so a click that starts and ends within one frame still sends
  // "FingerBegin" first. Each pass casts anew, as the first handler may have changed what the ray
  // meets.
  for (int pass = 0; pass < 2; ++pass) {
    if (!(pass == 0 ? down : up)) continue;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray, hit)) continue;
    Track(ray);
    hit.gameObject()->SendMessage(pass == 0 ? "FingerBegin" : "FingerEnd", eng::MessageArg::Of(hit.point));
  }
}

// [SECTION] MouseFingerManager
void MouseFingerManager::Start() {
  if (myFingermanager) myFingermanager->SetEnabled(true);
  if (myMousemanager) myMousemanager->SetEnabled(eng::Platform::isEditor());
}

}  // namespace sg
