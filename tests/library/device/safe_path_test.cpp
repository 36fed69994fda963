// Names from outside joined to their folder: a name that would leave it is refused, and a
// ":" is an ordinary character of a file name.
#include "library/device/SafePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SafePath, ANameLeavesItsFolderOnlyByASeparatorInFrontOrAParentStep) {
  const fs::path folder = fs::path(::testing::TempDir()) / "safe-path-folder";
  fs::create_directories(folder);
  const std::string f = folder.string();
  struct Case {
    const char* name;
    std::optional<std::string> path;  // below the folder; none: refused
  };
  const Case cases[] = {
      {"a:b", "a:b"},
      {"C:x.png", "C:x.png"},
      {"C:\\x.png", "C:/x.png"},  // a backslash is a separator: "C:" is a folder name
      {"sub/fine.png", "sub/fine.png"},
      {"a/./b", "a/./b"},
      {"/etc/passwd", std::nullopt},
      {"\\evil", std::nullopt},
      {"../evil", std::nullopt},
      {"..\\evil", std::nullopt},
      {"a/../../evil", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> got = sg::PathInside(f, c.name);
    ASSERT_EQ(got.has_value(), c.path.has_value());
    if (got) {
      EXPECT_EQ(*got, f + "/" + *c.path);
    }
  }
}

}  // namespace
