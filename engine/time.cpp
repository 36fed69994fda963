#include "engine/time.h"

#include <algorithm>

namespace eng {

void Time::BeginFrame(double realDelta) {
  // A stalled frame must not turn into a burst of catch-up fixed steps.
  double d = std::min(realDelta, 0.25);
  ++frame_;
  real_ += realDelta;
  delta_ = d * scale_;
  time_ += delta_;
}

bool Time::NextFixedStep() {
  // A small tolerance keeps 60 fps frames from drifting past a step by rounding.
  if (fixed_ + kFixedDelta > time_ + 1e-9) return false;
  fixed_ += kFixedDelta;
  return true;
}

void Time::ResetForTests() {
  delta_ = time_ = levelLoad_ = real_ = fixed_ = 0;
  frame_ = 0;
  scale_ = 1;
}

}  // namespace eng
