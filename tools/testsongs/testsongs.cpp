// testsongs DIR: writes the import tests' music folder into DIR.
// testsongs --seeds DIR: a tenth of a second of tone in each format the decoders read,
// the song-decoder fuzz target's seed corpus.
#include <cstdio>
#include <string>

#include "TestSongs.h"

int main(int argc, char** argv) {
  const bool seeds = argc == 3 && std::string(argv[1]) == "--seeds";
  if (argc != 2 && !seeds) {
    std::fprintf(stderr, "usage: testsongs [--seeds] DIR\n");
    return 2;
  }
  std::string why;
  const bool ok = seeds ? testsongs::WriteSeeds(argv[2], why) : testsongs::WriteTestSongs(argv[1], why);
  if (!ok) {
    std::fprintf(stderr, "testsongs: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
