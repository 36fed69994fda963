// The test binaries' main: every test starts on the statics a new process has, whatever
// ran before it in the same process (a shuffled run, a filter).
#include <gtest/gtest.h>

#include "scenes/Scenes.h"

namespace {

class FreshStatics : public ::testing::EmptyTestEventListener {
  // Before the fixture is made, so its harness starts on them too.
  void OnTestStart(const ::testing::TestInfo&) override { sg::ResetStatics(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return RUN_ALL_TESTS();
}
