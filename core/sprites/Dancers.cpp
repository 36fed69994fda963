#include "core/sprites/Dancers.h"

#include "engine/platform.h"

namespace sg {

void Dancers::Start() {
  numGroups = static_cast<int>(groups.size());
  for (int g = 0; g < numGroups; ++g) RemoveGroup(g);
}

void Dancers::AddGroup(int g) {
  if (g < 0 || g >= static_cast<int>(groups.size()) || !groups[static_cast<std::size_t>(g)]) return;
  currentGroup = g;
  groups[static_cast<std::size_t>(g)]->SetActive(true);
}

void Dancers::RemoveGroup(int g) {
  if (g < 0 || g >= static_cast<int>(groups.size()) || !groups[static_cast<std::size_t>(g)]) return;
  groups[static_cast<std::size_t>(g)]->SetActive(false);
}

void Dancers::RemoveCurrentGroup() { RemoveGroup(currentGroup); }

void Dancers::NextDancersGroup() {
  if (numGroups <= 0) return;
  if (currentGroup >= 0) RemoveGroup(currentGroup);
  AddGroup(eng::Random::Range(0, numGroups));
}

}  // namespace sg
