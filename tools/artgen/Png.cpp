/*
 * Turns a finished cairo drawing into a PNG file by feeding libpng one row at a time. A drawing
 * error is checked first, since cairo keeps the first error on the context and ignores later
 * drawing. The pixels are then scanned to choose RGB or RGBA, and each row is converted into one
 * reused buffer. Failures travel as cairo status codes until they become a stderr line and false.
 */
#include "tools/artgen/Png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sg::art {

bool save(const Canvas& c, const std::string& path) {
  if (cairo_status(c.cr()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: drawing %s failed: %s\n", path.c_str(), cairo_status_to_string(cairo_status(c.cr())));
    return false;
  }
  const cairo_status_t st = writePng(c.surface(), path);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(st));
    return false;
  }
  return true;
}

cairo_status_t writePng(cairo_surface_t* s, const std::string& path) {
  // Cairo may still hold drawing back, so it is flushed before the pixels are read directly.
  cairo_surface_flush(s);
  // The loops below read 32-bit pixels with alpha in the top byte, so other formats go to cairo's
  // own writer.
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return cairo_surface_write_to_png(s, path.c_str());
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // A picture with no transparent pixel is written without alpha, as cairo's own writer
  // does: the game then copies it instead of blending it.
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w && opaque; ++x) opaque = (px[x] >> 24) == 0xff;
  }
  const int channels = opaque ? 3 : 4;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return CAIRO_STATUS_WRITE_ERROR;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp: nothing with a destructor lives across it.
  unsigned char* volatile row = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * 4));
  // setjmp gives 0 at first; a later libpng error jumps back here with a nonzero value and takes
  // the same cleanup. The null tests come first because png_jmpbuf needs a valid png.
  if (!png || !info || !row || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::free(row);
    std::fclose(f);
    return CAIRO_STATUS_WRITE_ERROR;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Cairo keeps colour premultiplied by alpha; a PNG keeps it straight, rounded as
      // cairo's own writer rounds it.
      const std::uint32_t p = px[x], a = p >> 24;
      unsigned char* o = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
      if (opaque) {
        o[0] = static_cast<unsigned char>((p >> 16) & 0xff);
        o[1] = static_cast<unsigned char>((p >> 8) & 0xff);
        o[2] = static_cast<unsigned char>(p & 0xff);
        continue;
      }
      // Clear pixels are handled apart because the division below would be by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Adding a / 2 rounds to nearest: alpha 128 with stored red 64 gives (16320 + 64) / 128 =
      // 128.
      o[0] = static_cast<unsigned char>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      o[1] = static_cast<unsigned char>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      o[2] = static_cast<unsigned char>(((p & 0xff) * 255 + a / 2) / a);
      o[3] = static_cast<unsigned char>(a);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::free(row);
  // Buffered bytes may reach the disk only at fclose, so its result decides success too.
  return std::fclose(f) == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace sg::art
