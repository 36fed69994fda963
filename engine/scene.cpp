/*
 * Steps the objects of a screen through their lifecycle and switches between screens. A component
 * is awoken, then started, and ForEachLive passes steps only to started, enabled components of
 * active objects. Destruction takes two stages: Destroy marks a subtree, and DestroyPending later
 * frees what is marked. Loads are deferred in the same way: LoadScene notes a registry position,
 * and ApplyPendingLoad hands it to Build, which replaces the active scene.
 */
#include "engine/scene.h"

#include <limits>

#include <algorithm>
#include <optional>

#include "engine/gui.h"
#include "engine/log.h"
#include "engine/time.h"

// Index:
// [SECTION] Scene
// [SECTION] SceneManager

namespace eng {

// [SECTION] Scene
Scene::~Scene() {
  // All handlers run before the first component is freed, so an OnDestroy can still reach
  // components of other objects.
  for (auto& o : objects_)
    for (auto& c : o->components_) c->OnDestroy();
  // Components first: their destructors may still look at sibling objects.
  for (auto& o : objects_) o->components_.clear();
  objects_.clear();
}

// The reference stays good while objects_ grows, because the vector owns pointers; it ends when
// DestroyPending or the scene frees the object.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject& o = *objects_.back();
  if (parent) o.transform().SetParent(&parent->transform());
  return o;
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindAny(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->destroyed()) return o.get();
  return nullptr;
}

template <class F>
void Scene::ForEachLive(F&& f) {
  // Index loops: steps may create objects and components; those wait for their Start.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Taken as a plain pointer because a step that creates objects may reallocate objects_, which
    // moves the owners but not the objects.
    GameObject* o = objects_[i].get();
    if (!o->activeInHierarchy()) continue;
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->enabled_ && c->started_) f(*c);
      // A step may switch off its own object; the components after it then miss this pass.
      if (!o->activeInHierarchy()) break;
    }
  }
}

// Awake asks only for an active object, not an enabled component: a disabled one is awoken here
// but gets its Start once it is enabled.
void Scene::AwakePass() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->activeInHierarchy()) continue;
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
    }
  }
}

// Works in rounds: collect the enabled components not yet started, sort them, start them, collect
// again. The pass ends with a round that finds none, so a chain of Starts that create further
// components has to come to an end.
void Scene::StartPass() {
  // Lower execution orders first, then creation order: deterministic across runs.
  struct Pending {
    int order;
    std::size_t seq;
    Component* c;
  };
  thread_local std::vector<Pending> pending;
  for (;;) {
    pending.clear();
    std::size_t seq = 0;
    for (auto& o : objects_) {
      if (!o->activeInHierarchy()) continue;
      for (auto& c : o->components_) {
        ++seq;
        if (c->enabled_ && !c->started_) {
          // Covers objects activated since AwakePass. Awake runs while collecting, so it comes
          // before the first Start of the round.
          if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
          }
          pending.push_back({c->ExecutionOrder(), seq, c.get()});
        }
      }
    }
    if (pending.empty()) return;
    // Orders 0, -5, 0 with seq 1, 2, 3 start as seq 2, 1, 3. As seq is unique within a round there
    // are no ties, and the unstable sort gives one fixed result.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (auto& p : pending) {
      if (!Object::IsAlive(p.c->instanceId()) || p.c->started_) continue;
      p.c->started_ = true;
      p.c->Start();
    }
    // Objects that a Start activated or created start in this same pass.
  }
}

void Scene::FixedUpdatePass() {
  ForEachLive([](Component& c) { c.FixedUpdate(); });
}
void Scene::UpdatePass() {
  ForEachLive([](Component& c) { c.Update(); });
}
void Scene::LateUpdatePass() {
  ForEachLive([](Component& c) { c.LateUpdate(); });
}
void Scene::GuiPass() {
  ForEachLive([](Component& c) {
    Gui::BeginComponent(c);
    c.OnGUI();
    Gui::EndComponent();
  });
}

// The clocks are read once, so all routines of the pass are judged by the same frame and times.
// Unlike ForEachLive, this loop does not look at enabled_ or started_.
void Scene::RoutinePass() {
  std::uint64_t frame = Time::frameCount();
  double game = Time::timeDouble();
  double real = Time::realtimeSinceStartup();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->activeInHierarchy()) continue;
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      if (o->components_[j]->ResumeRoutines(frame, game, real)) break;  // destroyed meanwhile
    }
  }
}

double Scene::SecondsToNextRoutine() const {
  double soonest = std::numeric_limits<double>::infinity();
  const double game = Time::timeDouble(), real = Time::realtimeSinceStartup();
  for (const auto& o : objects_) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      soonest = std::min(soonest, c->SecondsToNextRoutine(game, real, Time::timeScale()));
    // Nothing can be sooner than zero, so the remaining objects need no look.
    if (soonest <= 0) return 0;
  }
  return soonest;
}

// Marks the object and all its descendants, using an explicit stack instead of recursion. Routines
// stop now, but the components stay in memory until DestroyPending.
void Scene::Destroy(GameObject& o) {
  std::vector<GameObject*> stack{&o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Makes a second Destroy of the same object harmless to repeat: its subtree is not walked
    // again.
    if (g->destroyed_) continue;
    g->destroyed_ = true;
    for (auto& c : g->components_) c->StopAllRoutines();
    for (Transform* k : g->transform().children()) stack.push_back(&k->gameObject());
  }
  pendingDestroy_ = true;
}

void Scene::DestroyPending() {
  if (!pendingDestroy_) return;
  pendingDestroy_ = false;
  for (auto& o : objects_) {
    if (!o->destroyed_) continue;
    for (auto& c : o->components_) c->OnDestroy();
    // Only the top of a destroyed subtree is taken off its surviving parent; below it, parent and
    // child go together.
    if (Transform* p = o->transform().parent(); p && !p->gameObject().destroyed_) o->transform().SetParent(nullptr);
    o->components_.clear();
  }
  // Erased after the loop, because the parent check above reads destroyed_ of objects that may
  // come earlier in the list.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

// [SECTION] SceneManager
namespace {
// Several entries may share a negative index without an error; LoadScene refuses such an index, so
// it reaches them by name.
struct Entry {
  int index;
  std::string name;
  SceneBuilder build;
};
// Built on the first call, so scenes can be registered from static initializers whatever order
// those run in.
std::vector<Entry>& Registry() {
  static std::vector<Entry> r;
  return r;
}
std::unique_ptr<Scene>& Active() {
  static std::unique_ptr<Scene> s;
  return s;
}
// A position in Registry(), not a build index. A later request replaces an earlier one.
std::optional<std::size_t> g_pending;

std::optional<std::size_t> EntryByName(std::string_view name) {
  auto& r = Registry();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return i;
  return std::nullopt;
}
std::optional<std::size_t> EntryByIndex(int index) {
  auto& r = Registry();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].index == index) return i;
  return std::nullopt;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder build) {
  auto& r = Registry();
  // The old entry goes before the index check, so registering a name again with its own index
  // reports no clash.
  if (auto e = EntryByName(name)) r.erase(r.begin() + static_cast<std::ptrdiff_t>(*e));
  // A load by index would reach only the first of two screens that share one.
  if (auto e = EntryByIndex(buildIndex); e && buildIndex >= 0)
    LogError("Build index " + std::to_string(buildIndex) + " is given to both '" + r[*e].name + "' and '" + name + "'");
  // Added even after a clash: the scene can still be loaded by name.
  r.push_back({buildIndex, std::move(name), std::move(build)});
}
void SceneManager::ClearRegistry() {
  Registry().clear();
  g_pending.reset();
}
bool SceneManager::Exists(std::string_view name) { return EntryByName(name).has_value(); }
int SceneManager::SceneCount() { return static_cast<int>(Registry().size()); }

void SceneManager::LoadScene(std::string_view name) {
  auto e = EntryByName(name);
  // A failed request leaves an earlier pending one standing.
  if (!e) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return;
  }
  g_pending = e;
}
void SceneManager::LoadScene(int buildIndex) {
  auto e = EntryByIndex(buildIndex);
  if (!e || buildIndex < 0) {
    LogError("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it is not in the build list");
    return;
  }
  g_pending = e;
}
bool SceneManager::HasPendingLoad() { return g_pending.has_value(); }

bool SceneManager::ApplyPendingLoad() {
  if (!g_pending) return false;
  std::size_t e = *g_pending;
  // Cleared before Build, so a LoadScene called by the builder or an Awake is kept for the next
  // call.
  g_pending.reset();
  return Build(e);
}

bool SceneManager::LoadImmediately(std::string_view name) {
  auto e = EntryByName(name);
  if (!e) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return false;
  }
  // Drops any waiting request, which would otherwise replace this scene at the end of the frame.
  g_pending.reset();
  return Build(*e);
}
bool SceneManager::LoadImmediately(int buildIndex) {
  auto e = EntryByIndex(buildIndex);
  if (!e) {
    LogError("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it is not in the build list");
    return false;
  }
  g_pending.reset();
  return Build(*e);
}

bool SceneManager::Build(std::size_t entry) {
  Entry& en = Registry()[entry];
  // reset() empties the pointer before deleting, so active() and FindObject give null while the
  // old scene's OnDestroy handlers run.
  Active().reset();  // the old screen's objects, routines and receivers end here
  // Made active before the builder runs, so that active() and FindObject already answer for the
  // new scene.
  Active() = std::make_unique<Scene>(en.name, en.index);
  en.build(*Active());
  Time::MarkLevelLoad();
  // Awake waits until the builder is done, so each one can find all the objects it made. Start is
  // left to StartPass.
  Active()->AwakePass();
  return true;
}

Scene* SceneManager::active() { return Active().get(); }
void SceneManager::UnloadAll() {
  Active().reset();
  g_pending.reset();
}

bool InPlay(const Component& c) {
  const GameObject& o = c.gameObject();
  return c.enabled() && o.activeInHierarchy() && o.scene() == SceneManager::active();
}

GameObject* FindObject(std::string_view name) {
  Scene* s = SceneManager::active();
  return s ? s->Find(name) : nullptr;
}
// Ignores null and objects without a scene; otherwise it only marks, and the pointer stays usable
// until DestroyPending.
void Destroy(GameObject* o) {
  if (o && o->scene()) o->scene()->Destroy(*o);
}

}  // namespace eng
