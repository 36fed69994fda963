// testsongs DIR: writes the import tests' music folder into DIR.
#include <cstdio>
#include <string>

#include "TestSongs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: testsongs DIR\n");
    return 2;
  }
  std::string why;
  if (!testsongs::WriteTestSongs(argv[1], why)) {
    std::fprintf(stderr, "testsongs: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
