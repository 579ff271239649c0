/*
 * Draws a label as a single glBitmap, composed from glyph pixels that captureBitmapFont has read
 * back from GLUT's drawing. The capture fills one static font, which drawBitmapText reads on every
 * call. There each character's pixels are shifted by the advances before it, enclosed in a
 * bounding box and packed into bits. Until a capture succeeds, or when a text holds a character
 * outside 32..126, GLUT draws the whole text.
 */
#include "skicore/world/bitmaptext.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 126;
constexpr int kCharacters = kLastCharacter - kFirstCharacter + 1;

// Each character is drawn into a cell of its own, from a raster position
// well inside it: 16 cells a row, 6 rows.
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 24;
constexpr int kCellsPerRow = 16;
// Rounded up: 95 characters at 16 a row give (95 + 15) / 16 = 6 rows, the last one not full.
constexpr int kCellRows = (kCharacters + kCellsPerRow - 1) / kCellsPerRow;
constexpr int kCaptureWidth = kCellsPerRow * kCellWidth;
constexpr int kCaptureHeight = kCellRows * kCellHeight;
constexpr int kRasterInCellX = 4;
constexpr int kRasterInCellY = 8;

// Mesa caches bitmaps no taller than this.
constexpr int kBitmapCacheHeight = 32;

// Lit pixels, from the pixel the raster position lies in.
struct Glyph {
  // Offsets can be negative, down to -4 in x and -8 in y, because a glyph may reach left of or
  // below its raster position.
  std::vector<std::pair<int, int>> pixels;
  int advance = 0;
};

struct CapturedFont {
  bool isCaptured = false;
  std::array<Glyph, kCharacters> glyphs;
};

CapturedFont& capturedFont() {
  static CapturedFont font;
  return font;
}

void drawWithGlut(const std::string& text) {
  for (char c : text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
}

bool isCaptured(const std::string& text) {
  if (!capturedFont().isCaptured) return false;
  // Bytes beyond ASCII fail one of the bounds whether char is signed or not, so c -
  // kFirstCharacter stays a valid glyph index.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirstCharacter && c <= kLastCharacter; });
}

// Each character at its cell's raster position, in white on black; the
// raster position's move gives its advance, which must be whole pixels.
bool drawAndReadBack(std::array<Glyph, kCharacters>& glyphs) {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  for (int i = 0; i < kCharacters; ++i) {
    const int x = i % kCellsPerRow * kCellWidth + kRasterInCellX;
    const int y = i / kCellsPerRow * kCellHeight + kRasterInCellY;
    glRasterPos2i(x, y);
    glutBitmapCharacter(GLUT_BITMAP_8_BY_13, kFirstCharacter + i);
    float raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    const float advance = raster[0] - static_cast<float>(x);
    // Glyph pixels are shifted by whole advances, so a fractional one could not be reproduced in a
    // single bitmap.
    if (std::fabs(advance - std::round(advance)) > 0.001f) return false;
    glyphs[i].advance = static_cast<int>(std::lround(advance));
  }
  std::vector<GLubyte> red(static_cast<size_t>(kCaptureWidth) * kCaptureHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kCaptureWidth, kCaptureHeight, GL_RED, GL_UNSIGNED_BYTE, red.data());
  bool isAnyLit = false;
  for (int i = 0; i < kCharacters; ++i) {
    const int left = i % kCellsPerRow * kCellWidth;
    const int bottom = i / kCellsPerRow * kCellHeight;
    for (int row = bottom; row < bottom + kCellHeight; ++row) {
      for (int column = left; column < left + kCellWidth; ++column) {
        if (red[static_cast<size_t>(row) * kCaptureWidth + column] < 128) continue;
        // For 'A' (65), i is 33: its cell starts at (16, 48), and a lit pixel at column 22, row 60
        // is stored as (2, 4).
        glyphs[i].pixels.push_back({column - left - kRasterInCellX, row - bottom - kRasterInCellY});
        isAnyLit = true;
      }
    }
  }
  return isAnyLit;
}

}  // namespace

bool captureBitmapFont() {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] < kCaptureWidth || viewport[3] < kCaptureHeight) return false;
  // Popped at the end whether or not the capture succeeds; this also brings back the caller's
  // matrix mode.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLenum capability : {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_SCISSOR_TEST, GL_BLEND,
                            GL_ALPHA_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_DITHER})
    glDisable(capability);
  glViewport(0, 0, viewport[2], viewport[3]);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel, so the cells' integer coordinates serve both for drawing and for
  // finding the pixels read back.
  glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  CapturedFont& font = capturedFont();
  std::array<Glyph, kCharacters> glyphs;
  font.isCaptured = drawAndReadBack(glyphs);
  if (font.isCaptured) font.glyphs = std::move(glyphs);

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
  return font.isCaptured;
}

// The bitmap's lower left pixel, relative to the raster position's, is
// (left, bottom); it is one row taller than Mesa's cache takes.
void drawBitmapText(const std::string& text) {
  if (!isCaptured(text)) {
    drawWithGlut(text);
    return;
  }
  std::vector<std::pair<int, int>> pixels;
  int advance = 0;
  for (char c : text) {
    const Glyph& glyph = capturedFont().glyphs[c - kFirstCharacter];
    for (const auto& [x, y] : glyph.pixels) pixels.push_back({advance + x, y});
    advance += glyph.advance;
  }
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (pixels.empty()) {
    // A text of spaces lights no pixel, but an empty bitmap still moves the raster position on.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(advance), 0.0f, nullptr);
  } else {
    int left = pixels[0].first, right = left, bottom = pixels[0].second, top = bottom;
    for (const auto& [x, y] : pixels) {
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
    const int width = right - left + 1;
    // The rows added to reach 33 lie above the text and stay zero, so they draw nothing.
    const int height = std::max(top - bottom + 1, kBitmapCacheHeight + 1);
    const int rowBytes = (width + 7) / 8;
    std::vector<GLubyte> bits(static_cast<size_t>(rowBytes) * height, 0);
    for (const auto& [x, y] : pixels) {
      const int column = x - left;
      // The leftmost pixel is a byte's highest bit: column 10 sets 0x80 >> 2 = 0x20 in byte 1 of
      // its row.
      bits[static_cast<size_t>(y - bottom) * rowBytes + column / 8] |= static_cast<GLubyte>(0x80 >> (column % 8));
    }
    // glBitmap subtracts the origin from the raster position, hence the signs: a bottom of -2
    // gives origin 2 and starts the bitmap two pixels lower.
    glBitmap(width, height, static_cast<float>(-left), static_cast<float>(-bottom), static_cast<float>(advance),
             0.0f, bits.data());
  }
  glPopClientAttrib();
}
