// The game's textures uploaded as the game uploads them (glTexImage2D with
// the BMP's bytes as RGB) show the colours they were painted in.
#include "imgkit/files/bmpimage.h"
#include "tools/gametextures.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

// Replaces the image of the currently bound texture and draws it at once, so one texture object
// serves all the pictures. Rows of 32 or 256 texels take 96 or 768 bytes, both multiples of 4, so
// GL's default row alignment expects no padding.
void drawTexture(const BmpImage& image, int x, int y, int scale) {
  glTexImage2D(GL_TEXTURE_2D, 0, 3, image.getDimX(), image.getDimY(), 0, GL_RGB, GL_UNSIGNED_BYTE, image.getData());
  const int w = image.getDimX() * scale;
  const int h = image.getDimY() * scale;
  // Row 0 of the image, the top of the picture, at t = 0.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(x, y);
  glTexCoord2f(0, 1);
  glVertex2i(x, y + h);
  glTexCoord2f(1, 1);
  glVertex2i(x + w, y + h);
  glTexCoord2f(1, 0);
  glVertex2i(x + w, y);
  glEnd();
}

TEST(GameTexturesOnScreen, UploadedBytesShowThePaintedColours) {
  glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kGlWindowWidth, kGlWindowHeight, 0, -1, 1);  // y down, one unit a pixel
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Depth, lighting, culling and dithering could each drop or alter a pixel, and the comparison
  // below allows no difference at all.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
  glClearColor(0.2f, 0.2f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  // The default minifying filter wants mipmaps, and with only level 0 uploaded the texture would
  // be incomplete and not applied. GL_NEAREST also keeps neighbouring texels from blending.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // GL_REPLACE takes the texel's colour alone, whatever the current colour is.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

  // The places must not overlap. The credits picture, 256 x 128, ends at x 256 and y 128, so its
  // enlarged copy starts at x 288 and the tiles at y 140; tiles enlarged to 128 pixels stand 140
  // apart.
  struct Placement {
    int x, y, scale;
  };
  // Each texture once at one pixel a texel (checked), once enlarged (to look at).
  const Placement exact[] = {{0, 0, 1}, {0, 140, 1}, {40, 140, 1}, {80, 140, 1}};
  const Placement large[] = {{288, 0, 2}, {0, 300, 4}, {140, 300, 4}, {280, 300, 4}};
  const std::string folder = std::string(SNOWVALE_RUN_DIR) + "/textures/";
  const char* order[] = {"credits.bmp", "snow.bmp", "rock.bmp", "tree.bmp"};
  std::vector<Canvas> painted;
  for (int i = 0; i < 4; ++i) {
    BmpImage image;
    ASSERT_EQ(image.readBmp((folder + order[i]).c_str()), 1) << order[i];
    drawTexture(image, exact[i].x, exact[i].y, exact[i].scale);
    drawTexture(image, large[i].x, large[i].y, large[i].scale);
    // Looking the painter up by file name keeps painted[i] in step with order[i] and exact[i],
    // whatever the order of kGameTextures.
    for (int t = 0; t < kGameTextureCount; ++t) {
      if (std::string(kGameTextures[t].fileName) == order[i]) painted.push_back(kGameTextures[t].paint());
    }
  }
  glDisable(GL_TEXTURE_2D);

  const std::vector<uint8_t> screen = testsupport::readFramebuffer();
  // Saved before the checks, so the picture is there to look at when they fail.
  testsupport::saveArtefactPng("game_textures", kGlWindowWidth, kGlWindowHeight, screen);
  // A name missing from the table would leave painted short, and the loop below would index past
  // its end.
  ASSERT_EQ(painted.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const Canvas& canvas = painted[i];
    // Counting gives one failure per texture instead of one per pixel.
    int mismatches = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        // Takes row 0 of the screen as the top. Texel (5, 3) of rock.bmp, placed at (40, 140), is
        // looked up in row 143, column 45.
        const uint8_t* pixel = &screen[((exact[i].y + y) * kGlWindowWidth + exact[i].x + x) * 3];
        const Rgb colour = canvas.at(x, y);
        if (pixel[0] != colour.r || pixel[1] != colour.g || pixel[2] != colour.b) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << order[i];
  }
}

}  // namespace
