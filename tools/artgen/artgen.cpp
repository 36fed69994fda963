// artgen OUT_DIR: draws every picture the player needs into OUT_DIR.

#include <chrono>
#include <cstdio>

#include "tools/artgen/ArtFiles.h"

int main(int argc, char** argv) {
  // Exit codes are 2 for wrong usage, 1 when generateAll reports a failure and 0 for success. The
  // argc test comes first, so argv[1] is not read when it is absent.
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argc > 0 ? argv[0] : "artgen");
    return 2;
  }
  // steady_clock ignores changes to the system time, so the difference can't come out negative.
  const auto start = std::chrono::steady_clock::now();
  const bool ok = sg::art::generateAll(argv[1]);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  if (!ok) {
    std::fprintf(stderr, "artgen: some pictures could not be made (see above)\n");
    return 1;
  }
  std::printf("artgen: art written to %s in %lld ms\n", argv[1], static_cast<long long>(ms));
  return 0;
}
