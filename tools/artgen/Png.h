// Writing the art as PNGs that the game decodes quickly.
#pragma once
#include <cairo.h>

#include <string>

namespace sg::art {

// An ARGB32 cairo surface as an RGBA PNG (the same pixels cairo's own writer gives),
// lightly compressed and unfiltered: the sheets are mostly flat colour and empty space,
// so the file is no bigger and decodes three times as fast, which is start-up time.
cairo_status_t writePng(cairo_surface_t* s, const std::string& path);

}  // namespace sg::art
