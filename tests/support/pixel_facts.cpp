// Checks the screens script's pictures against a table of pixel facts, one a line:
//
//   PICTURE at X Y RRGGBB TOL what it shows
//   PICTURE ink X Y W H RRGGBB TOL N what it shows
//   PICTURE none X Y W H RRGGBB TOL what it shows
//
// "at": the pixel (X, Y), from the picture's top-left, is RRGGBB within TOL on each
// channel. "ink": at least N pixels of the box are; "none": not one is. Blank lines and
// "#" lines are skipped.
//
//   pixel_facts TABLE FOLDER          every fact, each failure on a line; exit 1 on any
//   pixel_facts --probe PNG X Y [W H] the colour there (the box: its commonest colours)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Index:
// [SECTION] Pictures and their pixels
// [SECTION] Checking the facts

namespace {

// [SECTION] Pictures and their pixels

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  }
};

bool Load(const std::string& path, Picture& out) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.rgb.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out.rgb[static_cast<std::size_t>(y * s->w + x)] = row[x] & 0xffffff;
  }
  SDL_FreeSurface(s);
  return true;
}

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); }
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}
std::string Hex(std::uint32_t c) {
  char s[8];
  std::snprintf(s, sizeof s, "%06x", c);
  return s;
}

int Probe(const std::string& path, int x, int y, int w, int h) {
  Picture p;
  if (!Load(path, p)) {
    std::printf("cannot read %s\n", path.c_str());
    return 1;
  }
  std::map<std::uint32_t, int> counts;
  for (int j = y; j < y + h && j < p.h; ++j)
    for (int i = x; i < x + w && i < p.w; ++i) ++counts[p.at(i, j)];
  std::vector<std::pair<int, std::uint32_t>> by;
  for (auto [c, n] : counts) by.push_back({n, c});
  std::sort(by.rbegin(), by.rend());
  for (std::size_t k = 0; k < by.size() && k < 8; ++k) std::printf("%s %d\n", Hex(by[k].second).c_str(), by[k].first);
  return 0;
}

}  // namespace

// [SECTION] Checking the facts

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "--probe")
    return Probe(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc >= 7 ? std::atoi(argv[5]) : 1,
                 argc >= 7 ? std::atoi(argv[6]) : 1);
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixel_facts TABLE FOLDER | pixel_facts --probe PNG X Y [W H]\n");
    return 2;
  }
  std::ifstream table(argv[1]);
  if (!table) {
    std::printf("cannot read the table %s\n", argv[1]);
    return 1;
  }
  const std::string folder = argv[2];
  std::map<std::string, Picture> pictures;
  int facts = 0, failed = 0, lineNo = 0;
  std::string line;
  while (std::getline(table, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string file, kind, colour, what;
    int x = 0, y = 0, w = 1, h = 1, tol = 0, atLeast = 1;
    in >> file >> kind >> x >> y;
    const bool box = kind == "ink" || kind == "none";
    if (box) in >> w >> h;
    in >> colour >> tol;
    if (kind == "ink") in >> atLeast;
    std::getline(in >> std::ws, what);
    char* end = nullptr;
    const std::uint32_t want = static_cast<std::uint32_t>(std::strtoul(colour.c_str(), &end, 16));
    if (!in || (kind != "at" && !box) || colour.size() != 6 || *end || what.empty() || atLeast < 1) {
      std::printf("%s:%d: not a fact: %s\n", argv[1], lineNo, line.c_str());
      return 1;
    }
    auto it = pictures.find(file);
    if (it == pictures.end()) {
      Picture p;
      if (!Load(folder + "/" + file, p)) {
        std::printf("%s:%d: no picture %s/%s\n", argv[1], lineNo, folder.c_str(), file.c_str());
        return 1;
      }
      it = pictures.emplace(file, std::move(p)).first;
    }
    const Picture& p = it->second;
    if (x < 0 || y < 0 || x + w > p.w || y + h > p.h) {
      std::printf("%s:%d: outside the %dx%d picture: %s\n", argv[1], lineNo, p.w, p.h, line.c_str());
      return 1;
    }
    ++facts;
    if (kind == "at") {
      const std::uint32_t got = p.at(x, y);
      if (Distance(got, want) > tol) {
        ++failed;
        std::printf("%s (%d, %d): %s: %s, not %s within %d\n", file.c_str(), x, y, what.c_str(), Hex(got).c_str(),
                    Hex(want).c_str(), tol);
      }
    } else {
      int n = 0;
      for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += Distance(p.at(i, j), want) <= tol;
      if (kind == "ink" ? n < atLeast : n > 0) {
        ++failed;
        std::printf("%s box (%d, %d) %dx%d: %s: %d pixels of %s within %d, not %s\n", file.c_str(), x, y, w, h,
                    what.c_str(), n, Hex(want).c_str(), tol,
                    kind == "ink" ? (std::to_string(atLeast) + " or more").c_str() : "none");
      }
    }
  }
  std::printf("%d passed, %d failed\n", facts - failed, failed);
  return failed ? 1 : 0;
}
