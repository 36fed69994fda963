// The dancer groups of a play screen: one random group dances per reward.
#pragma once
#include <vector>

#include "engine/object.h"

namespace sg {

class Dancers : public eng::Component {
 public:
  int numGroups = 0;
  int currentGroup = -1;                 // the group shown last; -1 none yet
  std::vector<eng::GameObject*> groups;  // scene

  void Start() override;
  void AddGroup(int g);
  void RemoveGroup(int g);
  void RemoveCurrentGroup();
  void NextDancersGroup();
};

}  // namespace sg
