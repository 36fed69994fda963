// Scenes: the objects of one screen, the build list, and deferred loads by name or index.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace eng {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // The first active object of that name, as a runtime's find does.
  GameObject* Find(std::string_view name) const;
  // Also inactive ones (for tests and dumps).
  GameObject* FindAny(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  // Lifecycle passes of the frame loop.
  void AwakePass();  // creation for objects that became active
  void StartPass();  // Start before each component's first step
  void FixedUpdatePass();
  void UpdatePass();
  void RoutinePass();
  void LateUpdatePass();
  void GuiPass();
  void DestroyPending();
  // Real seconds until a routine of an active object can go on (0: one looks every
  // frame; infinity: none waits). The window loop sleeps no longer than this.
  double SecondsToNextRoutine() const;

  void Destroy(GameObject& o);

 private:
  template <class F>
  void ForEachLive(F&& f);
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool pendingDestroy_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // The build list: index, name and what the scene holds.
  static void Register(int buildIndex, std::string name, SceneBuilder build);
  static void ClearRegistry();
  static bool Exists(std::string_view name);
  static int SceneCount();

  // Requests; the switch happens at the end of the frame. Unknown scenes log an error.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static bool HasPendingLoad();
  // Applies a pending request now (the frame loop calls this at the end of a frame).
  static bool ApplyPendingLoad();
  // Builds a scene at once (start-up and tests).
  static bool LoadImmediately(std::string_view name);
  static bool LoadImmediately(int buildIndex);

  static Scene* active();
  static void UnloadAll();

 private:
  static bool Build(std::size_t entry);
};

// The active scene's objects, for components.
GameObject* FindObject(std::string_view name);
void Destroy(GameObject* o);
// Whether a component takes part in the frame (is drawn, is hit by rays and touches):
// enabled, its object active, and in the active scene.
bool InPlay(const Component& c);

}  // namespace eng
