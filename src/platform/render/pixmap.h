#pragma once
// An RGBA8 picture in memory (rows top to bottom), and PNG output.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

struct Pixmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  Pixmap() = default;
  Pixmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  }
  Color ColorAt(int x, int y) const;
  void Set(int x, int y, const Color& c);
  void FlipVertically();
};

// Writes `image` as a PNG file; false (with the reason in *error) on failure.
bool WritePng(const Pixmap& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG file as RGBA8; false (with the reason in *error) on failure.
bool ReadPng(const std::string& path, Pixmap& out, std::string* error = nullptr);

}  // namespace eng
