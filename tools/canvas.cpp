/*
 * Draws flat-coloured shapes into a row-by-row array of pixels and saves it as a BMP. Rectangles,
 * lines and pasted pictures all go through set, which does the clipping, so none of them checks
 * the edges itself.
 */
#include "tools/canvas.h"

#include "imgkit/image/alignedalloc.h"
#include "imgkit/files/bmpimage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Clamps before the cast, because converting a float outside the byte's range is undefined; the
// fraction is cut off.
unsigned char clampByte(float value) { return static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

// The added 0.5 turns clampByte's cut into rounding: halfway from 10 to 13 is 11.5, which gives
// 12.
Rgb mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {clampByte(a.r + (b.r - a.r) * t + 0.5f), clampByte(a.g + (b.g - a.g) * t + 0.5f),
          clampByte(a.b + (b.b - a.b) * t + 0.5f)};
}

Rgb shade(Rgb colour, float factor) {
  return {clampByte(colour.r * factor), clampByte(colour.g * factor), clampByte(colour.b * factor)};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, fill) {}

// Unlike set, this does not check the range, so x and y must lie inside the canvas.
Rgb Canvas::at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

void Canvas::set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[static_cast<std::size_t>(y) * m_width + x] = colour;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) set(column, row, colour);
  }
}

void Canvas::drawLine(float x0, float y0, float x1, float y1, float thickness, Rgb colour) {
  const float length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Steps are at most half a pixel apart along the longer axis, so the line has no gaps: a length
  // of 10 gives 21 steps. The + 1 keeps the division below valid when both ends coincide.
  const int steps = static_cast<int>(length * 2.0f) + 1;
  // The square brush has an odd side: thickness 2 and 3 both give radius 1 and a brush 3 pixels
  // wide.
  const int radius = static_cast<int>(thickness / 2.0f);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const int cx = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
    const int cy = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    fillRect(cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1, colour);
  }
}

void Canvas::paste(const Canvas& source, int x, int y) {
  for (int row = 0; row < source.height(); ++row) {
    for (int column = 0; column < source.width(); ++column) set(x + column, y + row, source.at(column, row));
  }
}

bool Canvas::saveForGame(const std::string& path) const {
  const int bytes = m_width * m_height * 3;
  auto* data = static_cast<unsigned char*>(alignedAlloc(bytes, 16));
  if (!data) return false;
  // Packs the pixels without row padding: in a canvas 32 wide, pixel (1, 2) has index 65 and
  // starts at byte 195.
  for (std::size_t i = 0; i < m_pixels.size(); ++i) {
    data[3 * i + 0] = m_pixels[i].r;
    data[3 * i + 1] = m_pixels[i].g;
    data[3 * i + 2] = m_pixels[i].b;
  }
  BmpImage image;
  image.setFromRaw(m_width, m_height, 3, data);
  return image.writeBmp(path.c_str()) == 1;
}
