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

// A picture being drawn: a clear ARGB32 image of w x h pixels and its cairo context.
class Canvas {
 public:
  Canvas(int w, int h) : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(s_)) {}
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(s_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return s_; }
  // Whether the image could be made at all (a huge one cannot).
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }

 private:
  cairo_surface_t* s_;
  cairo_t* cr_;
};

// Writes what was drawn as a PNG (writePng); a failed drawing or write is said on stderr
// and gives false.
bool save(const Canvas& c, const std::string& path);

}  // namespace sg::art
