// Writing the art as PNGs that the game decodes quickly.
#pragma once
#include <cairo.h>

#include <string>

namespace sg::art {

// An ARGB32 cairo surface as a PNG with the pixels cairo's own writer gives (RGB when no
// pixel is transparent, RGBA otherwise), lightly compressed and unfiltered: the sheets
// are mostly flat colour and empty space, so the file is no bigger and decodes three
// times as fast, which is start-up time.
cairo_status_t writePng(cairo_surface_t* s, const std::string& path);

}  // namespace sg::art
