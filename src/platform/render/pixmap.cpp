/*
 * Converts pixels between bytes and float colours, flips images and moves them to and from PNG
 * files. The stb libraries are compiled into this source file with static linkage, so their
 * functions stay private to it. Reading and writing both use four channels in tightly packed rows.
 */
#include "platform/render/pixmap.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace eng {

namespace {
// Rounds to the nearest step, so a byte read by ColorAt and stored by Set comes back unchanged.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color Pixmap::ColorAt(int x, int y) const {
  const std::uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Pixmap::Set(int x, int y, const Color& c) {
  std::uint8_t* p = At(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Pixmap::FlipVertically() {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // With an odd height the middle row stays where it is.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(At(0, y), At(0, y) + row, At(0, height - 1 - y));
}

bool WritePng(const Pixmap& image, const std::string& path, std::string* error) {
  if (image.empty()) {
    if (error) *error = "the image is empty";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Pixmap& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver RGBA whatever the file holds; its buffer must be freed
  // after the copy.
  std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a PNG");
    return false;
  }
  out = Pixmap(w, h);
  std::copy(data, data + out.pixels.size(), out.pixels.begin());
  stbi_image_free(data);
  return true;
}

}  // namespace eng
