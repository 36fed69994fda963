/*
 * Shows one group of dancers at a time when driven through NextDancersGroup, which takes the
 * current group away and draws another at random. Groups are chosen by index, and currentGroup
 * remembers the last one shown. Showing or hiding a group covers both its sprites and its object.
 */
#include "core/sprites/Dancers.h"

#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace sg {
namespace {
void ForEachGlue(eng::GameObject& group, bool show) {
  std::vector<SpriteGlue*> glues;
  group.GetComponentsInChildren(glues, true);
  for (SpriteGlue* g : glues) {
    if (show) g->ShowSprite();
    else g->HideSprite();
  }
}
}  // namespace

void Dancers::Start() {
  // NextDancersGroup draws from this count, so until Start has run it does nothing.
  numGroups = static_cast<int>(groups.size());
  if (numGroups == 0) eng::LogWarning(gameObject().name + ": Dancers has no groups; no dancers will show");
  for (int g = 0; g < numGroups; ++g) RemoveGroup(g);
}

void Dancers::AddGroup(int g) {
  if (g < 0 || g >= static_cast<int>(groups.size()) || !groups[static_cast<std::size_t>(g)]) {
    eng::LogWarning("Dancers: there is no group " + eng::Str(g) + " of " + eng::Str(static_cast<int>(groups.size())));
    return;
  }
  // Set only after the checks, so a refused index leaves the earlier group as the current one.
  currentGroup = g;
  eng::GameObject& group = *groups[static_cast<std::size_t>(g)];
  group.SetActive(true);
  ForEachGlue(group, true);
}

void Dancers::RemoveGroup(int g) {
  if (g == -1) return;  // nothing shown yet
  if (g < 0 || g >= static_cast<int>(groups.size()) || !groups[static_cast<std::size_t>(g)]) {
    eng::LogWarning("Dancers: there is no group " + eng::Str(g) + " of " + eng::Str(static_cast<int>(groups.size())));
    return;
  }
  eng::GameObject& group = *groups[static_cast<std::size_t>(g)];
  // The sprites are hidden while the group is still active, the reverse of AddGroup, which
  // activates it first.
  ForEachGlue(group, false);
  group.SetActive(false);
}

void Dancers::RemoveCurrentGroup() { RemoveGroup(currentGroup); }

void Dancers::NextDancersGroup() {
  if (numGroups <= 0) return;  // said once at start
  // The old group goes before the draw, which may pick the same one again; removing it afterwards
  // would hide the new choice.
  if (currentGroup >= 0) RemoveGroup(currentGroup);
  // Every group takes part in the draw, the last one too.
  AddGroup(eng::Random::Range(0, numGroups));
}

}  // namespace sg
