// Scene objects and their components: names, layers, active flags, transforms, lifecycle.
//
// Index:
// [SECTION] Object and Ref
// [SECTION] Transform
// [SECTION] Component
// [SECTION] GameObject
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/message.h"
#include "engine/routine.h"

namespace eng {

class GameObject;
class Scene;

// [SECTION] Object and Ref

// Anything that can be destroyed while others still point at it.
class Object {
 public:
  std::uint64_t instanceId() const { return id_; }
  static bool IsAlive(std::uint64_t id);

 protected:
  Object();
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  std::uint64_t id_;
};

// A pointer that reads as null once its target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p), id_(p ? p->instanceId() : 0) {}  // NOLINT: implicit on purpose
  T* get() const { return (p_ && Object::IsAlive(id_)) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return p_ == o.p_ && id_ == o.id_; }

 private:
  T* p_ = nullptr;
  std::uint64_t id_ = 0;
};

// [SECTION] Transform

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  void SetParent(Transform* p);

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  // Rotates about the object's own axes.
  void Rotate(Vec3 eulerDegrees);

 private:
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// [SECTION] Component

class Component : public Object {
 public:
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool started() const { return started_; }
  // Whether this component's OnGUI may use the automatic layout (GuiLayout); a component
  // that places every control itself switches it off.
  bool useGUILayout = true;

  // Lifecycle, called by the frame loop.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  // Components with a lower order start first within a frame (default 0).
  virtual int ExecutionOrder() const { return 0; }
  virtual std::span<const MessageEntry> Messages() const { return {}; }

  // Runs the routine up to its first wait at once; keeps it until it ends.
  void StartRoutine(Routine r);
  void StopAllRoutines();
  std::size_t RoutineCount() const { return routines_.size(); }
  // Real seconds until one of its routines can go on (0: it looks every frame).
  double SecondsToNextRoutine(double gameTime, double realTime, float timeScale) const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  std::vector<Routine> routines_;
  // A routine may stop its own component's routines (deactivating its object, say); the
  // frames of those stopped from inside a resume are destroyed once it has suspended.
  int resuming_ = 0;
  std::uint64_t stops_ = 0;
  std::vector<Routine> stopped_;
  bool ResumeRoutines(std::uint64_t frame, double gameTime, double realTime);
};

// [SECTION] GameObject

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();

  std::string name;
  int layer = 0;

  Scene* scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers to every component with a handler of that name; returns whether one answered.
  bool SendMessage(std::string_view message, const MessageArg& arg = {},
                   SendOptions opt = SendOptions::DontRequireReceiver);
  // As SendMessage, to this object and all its active children.
  void BroadcastMessage(std::string_view message, const MessageArg& arg = {});

  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  void OnActivated();
  Scene* scene_;
  Transform transform_;
  bool active_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren(out, includeInactive);
}

}  // namespace eng
