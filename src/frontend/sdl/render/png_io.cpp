/*
 * Converts between PNG files and tightly packed 8-bit RGBA images, reporting failures as results
 * that carry the path and libpng's message. Reading goes header first, then size check, then
 * pixels.
 */
#include "frontend/sdl/render/png_io.h"

#include <png.h>

#include <cstring>

namespace wordgame::sdl {

Result<RgbaImage> readPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return fail("png " + path + ": " + image.message);
  }
  // Checked before the buffer is allocated, which caps it at 4096 * 4096 * 4 bytes, or 64 MiB.
  // Leaving between the two read calls requires png_image_free.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return fail("png " + path + ": size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is outside 1..4096");
  }
  // Must precede PNG_IMAGE_SIZE, which depends on the format; libpng converts other layouts to it.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    return fail("png " + path + ": " + message);
  }
  return out;
}

Result<void> writePng(const std::string& path, const RgbaImage& image) {
  // libpng is given no buffer length, so a short vector would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return fail("png " + path + ": empty or inconsistent image");
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    return fail("png " + path + ": " + png.message);
  }
  return {};
}

}  // namespace wordgame::sdl
