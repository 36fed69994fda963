// The launch router on the first screen: straight into playback, or the main menu.
#pragma once
#include <string>

#include "engine/object.h"

namespace sg {

class StartUpScript : public eng::Component {
 public:
  std::string folderDatabase;  // not used
  void Start() override;
};

}  // namespace sg
