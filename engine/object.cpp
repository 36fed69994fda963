/*
 * Ids tie this together: one enters the live set when an object is constructed and leaves it at
 * destruction, and the counter moves on for the next, so a stale pointer is told by its id.
 * Transforms work out world values by walking up their parents at each call. Activation and
 * messages go down the tree, and since handlers and routines may change the lists being walked,
 * SendMessage and ResumeRoutines go by index and check afterwards that their object still lives.
 */
#include "engine/object.h"

#include <algorithm>
#include <limits>

#include <unordered_set>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] Object
// [SECTION] Transform
// [SECTION] Component
// [SECTION] GameObject

namespace eng {
namespace {
// Built on first use, so the set exists even for an Object constructed during static
// initialisation.
std::unordered_set<std::uint64_t>& Live() {
  static std::unordered_set<std::uint64_t> live;
  return live;
}
// 0 is left for a null Ref.
std::uint64_t g_nextId = 1;
}  // namespace

// [SECTION] Object
Object::Object() : id_(g_nextId++) { Live().insert(id_); }
Object::~Object() { Live().erase(id_); }
bool Object::IsAlive(std::uint64_t id) { return Live().count(id) != 0; }

// [SECTION] Transform
void Transform::SetParent(Transform* p) {
  if (parent_) {
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (*it == this) {
        sib.erase(it);
        break;
      }
  }
  // The local values stay as they are: under a plain parent at x = 10, an object at local x = 2 is
  // now at world x = 12.
  parent_ = p;
  if (p) p->children_.push_back(this);
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }
Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: unrotated, with scale 2 and position 5, x = 3 becomes 11.
  Vec3 p = localRotation.Rotate(local * localScale) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}
Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }
void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  // Inverse of the parent's transform (rotation is unit, scale per axis).
  Vec3 rel = world - parent_->position();
  Quat r = parent_->rotation();
  Quat inv{-r.x, -r.y, -r.z, r.w};
  Vec3 s = parent_->lossyScale();
  Vec3 l = inv.Rotate(rel);
  // An axis the parent scales to 0 cannot be divided, so it takes local 0. With an unrotated
  // parent at x = 10 and scale 2, world 16 gives local 3.
  localPosition = {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}
void Transform::Rotate(Vec3 eulerDegrees) { localRotation = localRotation * Quat::Euler(eulerDegrees); }

// [SECTION] Component
Component::~Component() = default;
Transform& Component::transform() const { return owner_->transform(); }

void Component::StartRoutine(Routine r) {
  if (!r.Valid()) return;
  const std::uint64_t stops = stops_;
  ++resuming_;
  r.Resume();
  // Resumes can nest, so stopped frames are destroyed only when the outermost one has returned.
  if (--resuming_ == 0) stopped_.clear();
  if (stops != stops_) return;  // it stopped this component's routines, itself among them
  if (!r.Done()) routines_.push_back(std::move(r));
}

void Component::StopAllRoutines() {
  // Counted even when the list is empty: a routine in its first run is not in routines_ yet, and
  // StartRoutine learns only from this count that it was stopped.
  ++stops_;
  if (resuming_ == 0) {
    routines_.clear();
    return;
  }
  // Called from inside a routine of this component: its frame must outlive this call.
  for (Routine& r : routines_) stopped_.push_back(std::move(r));
  routines_.clear();
}

double Component::SecondsToNextRoutine(double gameTime, double realTime, float timeScale) const {
  // Stays infinite when there are no routines.
  double soonest = std::numeric_limits<double>::infinity();
  for (const Routine& r : routines_) soonest = std::min(soonest, r.SecondsToWake(gameTime, realTime, timeScale));
  return soonest;
}

bool Component::ResumeRoutines(std::uint64_t frame, double gameTime, double realTime) {
  if (routines_.empty()) return false;
  // Index loop: a resumed routine may start another one on this component.
  std::uint64_t self = instanceId();
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].Ready(frame, gameTime, realTime)) {
      const std::uint64_t stops = stops_;
      ++resuming_;
      routines_[i].Resume();
      // The routine destroyed this component, so no member may be touched; true tells the caller.
      if (!IsAlive(self)) return true;
      if (--resuming_ == 0) stopped_.clear();
      // The list was emptied and may hold newer routines, so the index means nothing now.
      if (stops != stops_) return false;  // every routine was stopped meanwhile
    }
  }
  std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
  return false;
}

// [SECTION] GameObject
GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(*this) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  if (!active_ || destroyed_) return false;
  const Transform* p = transform_.parent();
  return p ? p->gameObject().activeInHierarchy() : true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (!on) {
    // Deactivation ends the routines of the object and its children.
    std::vector<Component*> all;
    GetComponentsInChildren(all, true);
    for (Component* c : all) c->StopAllRoutines();
  } else if (activeInHierarchy()) {
    OnActivated();
  }
}

void GameObject::OnActivated() {
  // Creation runs when an object first becomes active.
  std::vector<Component*> all;
  GetComponentsInChildren(all, false);
  for (Component* c : all) {
    // An earlier Awake in this pass may have switched this object off. The flag is set before the
    // call, so a nested activation cannot run Awake twice.
    if (!c->awoken_ && c->gameObject().activeInHierarchy()) {
      c->awoken_ = true;
      c->Awake();
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Set only after the constructor has run, so a component's constructor must not use gameObject()
  // or transform().
  c->owner_ = this;
  components_.push_back(std::move(c));
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg, SendOptions opt) {
  bool answered = false;
  if (activeInHierarchy()) {
    std::uint64_t self = instanceId();
    // Index loop: a handler may add components; a destroyed object stops the delivery.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      for (const MessageEntry& e : c.Messages()) {
        if (e.name == message) {
          e.fn(c, arg);
          answered = true;
          break;
        }
      }
      if (!IsAlive(self)) return answered;
    }
  }
  // An inactive object answers nothing, so it is logged here too.
  if (!answered && opt == SendOptions::RequireReceiver)
    LogError("SendMessage " + std::string(message) + " has no receiver on " + name);
  return answered;
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
  if (!activeInHierarchy()) return;
  SendMessage(message, arg);
  // A copy, so handlers that add or move children do not disturb the loop.
  auto kids = transform_.children();
  for (Transform* k : kids) k->gameObject().BroadcastMessage(message, arg);
}

}  // namespace eng
