// testmedia DIR: writes the picker tests' Pictures and Videos folders into DIR.
#include <cstdio>
#include <string>

#include "TestMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: testmedia DIR\n");
    return 2;
  }
  std::string why;
  if (!testmedia::WriteTestMedia(argv[1], why)) {
    std::fprintf(stderr, "testmedia: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
