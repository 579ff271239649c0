/*
 * Tests uploadTextureImage, which copies an image into the currently bound OpenGL texture once its
 * format has been checked. Images with 3 bytes per pixel and sides of at most 256 go through; a
 * refused one leaves an empty texture and one line on the error stream for its kind. The texture
 * keeps its content between calls, so tests first upload a small accepted picture where they must
 * tell a replaced texture from an untouched one.
 */
#include "imgkit/files/bmpimage.h"
#include "skicore/world/textureupload.h"
#include "tests/support/captured_streams.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using skicoretest::texturePixels;
using skicoretest::textureWidth;

// A picture whose bytes count up from first.
std::unique_ptr<BmpImage> countingImage(int width, int height, int channels, unsigned char first = 0) {
  auto image = std::make_unique<BmpImage>();
  image->setFromRaw(width, height, channels, nullptr);
  // Values start again at 0 after 255, which the larger images reach.
  for (int i = 0; i < width * height * channels; ++i) image->getData()[i] = static_cast<unsigned char>(first + i);
  return image;
}

std::vector<unsigned char> bytesOf(const BmpImage& image) {
  const unsigned char* p = image.getData();
  // Relies on rows following each other without padding.
  return std::vector<unsigned char>(p, p + image.getDimX() * image.getDimY() * image.getChannels());
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(TextureUpload, RowsOfAnyWidthArriveAsTheImageHoldsThem) {
  // The rows take 3, 6, 9, 15 and 24 bytes, and only 24 is a multiple of 4. With the alignment of
  // 4 set here, OpenGL would skip bytes after the other rows unless the upload changes it for its
  // own call, and it has to be 4 again afterwards.
  for (int width : {1, 2, 3, 5, 8}) {
    auto image = countingImage(width, 3, 3, 7);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploadTextureImage(image.get());
    EXPECT_EQ(textureWidth(), width);
    EXPECT_EQ(skicoretest::textureHeight(), 3);
    EXPECT_EQ(texturePixels(), bytesOf(*image)) << "width " << width;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(TextureUpload, RefusesImagesOpenGLWouldReadPastOrCannotAfford) {
  struct Case {
    int width, height, channels;
  };
  // A 4 x 4 image with 1 channel holds 16 bytes where three-byte pixels need 48. 257 and 300 break
  // the limit on one side each, 512 x 512 on both.
  const Case cases[] = {{4, 4, 1}, {4, 4, 2}, {4, 4, 4}, {257, 4, 3}, {4, 300, 3}, {512, 512, 3}};
  for (const Case& c : cases) {
    // Starting from width 2 makes the 0 below proof that the refusal replaced the earlier texture.
    auto accepted = countingImage(2, 2, 3);
    uploadTextureImage(accepted.get());
    ASSERT_EQ(textureWidth(), 2);
    auto refused = countingImage(c.width, c.height, c.channels);
    testsupport::CapturedStreams streams;
    uploadTextureImage(refused.get());
    EXPECT_EQ(textureWidth(), 0) << c.width << " x " << c.height << " x " << c.channels;
    uploadTextureImage(refused.get());
    EXPECT_EQ(lineCount(streams.err()), 1) << streams.err();
    EXPECT_EQ(streams.out(), "");
  }
  // The limit itself is still allowed, and without a message.
  auto largest = countingImage(256, 256, 3);
  testsupport::CapturedStreams streams;
  uploadTextureImage(largest.get());
  EXPECT_EQ(textureWidth(), 256);
  EXPECT_EQ(streams.err(), "");
}

TEST(TextureUpload, NamesTheRefusedSizeOnce) {
  auto refused = countingImage(300, 2, 3);
  testsupport::CapturedStreams streams;
  uploadTextureImage(refused.get());
  // A different object with the same size and channels: the report is remembered by kind, not by
  // image. The other tests avoid 300 x 2, since a kind reported earlier would print nothing here.
  auto sameKind = countingImage(300, 2, 3);
  uploadTextureImage(sameKind.get());
  EXPECT_EQ(streams.err(),
            "Fehler: Textur mit 300 x 2 Pixeln und 3 Byte je Pixel abgelehnt (erlaubt: 3 Byte je Pixel, "
            "hoechstens 256 x 256)\n");
}

TEST(TextureUpload, EmptyImageUploadsAnEmptyTextureAndNoImageNothing) {
  auto accepted = countingImage(2, 2, 3);
  uploadTextureImage(accepted.get());
  // A null image leaves the width at 2, whereas the image of size 0 below replaces the texture and
  // still does not count as refused.
  uploadTextureImage(nullptr);
  EXPECT_EQ(textureWidth(), 2);
  BmpImage empty;
  testsupport::CapturedStreams streams;
  uploadTextureImage(&empty);
  EXPECT_EQ(textureWidth(), 0);
  EXPECT_EQ(streams.err(), "");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(TextureUpload, ListCarriesTheUploadCompiledIntoIt) {
  auto first = countingImage(2, 2, 3, 10);
  auto second = countingImage(4, 2, 3, 100);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  uploadTextureImage(first.get());
  glEndList();
  // OpenGL copied the pixels of first into the list while compiling it, so calling the list later
  // puts them back over second.
  uploadTextureImage(second.get());
  EXPECT_EQ(texturePixels(), bytesOf(*second));
  glCallList(list);
  EXPECT_EQ(texturePixels(), bytesOf(*first));
  glDeleteLists(list, 1);
}

}  // namespace
