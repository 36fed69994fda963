// Bytes as a picture file a screen shows (a photo from the Photos folder, a picked
// picture), loaded as a part as the screens load their pictures: its size read, then the
// part decoded row by row (or whole, where libpng will not go row by row) and made a
// texture. What comes out is a texture of the part's size, or none with a log line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/names.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/platform.h"
#include "engine/render.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/sg-fuzz-texture-XXXXXX";
  if (!mkdtemp(dir)) return 0;
  g_path = std::string(dir) + "/picture.png";
  eng::SetConsoleLog(false);
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = dir;
  cfg.openPrefs = false;
  eng::Engine::Init(cfg);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The first bytes choose the part, as fractions of the picture.
  const float u = data[0] / 255.0f, v = data[1] / 255.0f, w = (data[2] + 1) / 256.0f, h = (data[3] + 1) / 256.0f;
  if (std::FILE* f = std::fopen(g_path.c_str(), "wb")) {
    std::fwrite(data + 4, 1, size - 4, f);
    std::fclose(f);
  }
  eng::Texture::ClearCache();
  if (auto t = eng::Texture::Load(g_path, {u, v, w, h})) {
    t->sdl();  // decoded and made a texture now
    if (t->resident() && (t->part().w <= 0 || t->part().h <= 0 || t->part().x + t->part().w > t->width() ||
                          t->part().y + t->part().h > t->height()))
      __builtin_trap();  // the part kept lies within the picture
  }
  eng::Texture::ClearCache();
  return 0;
}
