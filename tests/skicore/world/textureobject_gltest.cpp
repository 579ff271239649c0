/*
 * Tests a TextureObject, which owns one OpenGL texture name, filled by upload and selected by
 * bind. The name stays 0 until the first upload of an image. Later uploads replace the pixels
 * under the same name, and so a display list that recorded only the bind shows the newest picture.
 * Upload leaves the current binding as it was, so the checks bind, directly or through a list,
 * before they read pixels or settings back.
 */
#include "imgkit/files/bmpimage.h"
#include "skicore/world/textureobject.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using skicoretest::texturePixels;
using skicoretest::textureWidth;

std::unique_ptr<BmpImage> solidImage(int width, int height, unsigned char value) {
  auto image = std::make_unique<BmpImage>();
  image->setFromRaw(width, height, 3, nullptr);
  for (int i = 0; i < width * height * 3; ++i) image->getData()[i] = value;
  return image;
}

GLint boundTexture() {
  // No texture is called -1, so a query that fails cannot pass for the unbound state 0.
  GLint name = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

class TextureObjectGl : public ::testing::Test {
 protected:
  void SetUp() override { skicoretest::useGameTextureState(); }
  // The binding is context state that outlives a test, and some tests expect to start from 0.
  void TearDown() override { glBindTexture(GL_TEXTURE_2D, 0); }
};

TEST_F(TextureObjectGl, UploadsOnceAndBindsWithoutTouchingTheBoundTexture) {
  auto image = solidImage(2, 2, 40);
  TextureObject texture;
  texture.bind();  // nothing uploaded yet: nothing happens
  EXPECT_EQ(boundTexture(), 0);
  texture.upload(nullptr);
  EXPECT_EQ(texture.getName(), 0u);

  texture.upload(image.get());
  ASSERT_NE(texture.getName(), 0u);
  EXPECT_EQ(boundTexture(), 0);
  texture.bind();
  EXPECT_EQ(boundTexture(), static_cast<GLint>(texture.getName()));
  EXPECT_EQ(texturePixels(), std::vector<unsigned char>(12, 40));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The list holds the bind, not the pixels: what the object holds when the list
// is called is what is drawn.
TEST_F(TextureObjectGl, AListCarriesTheBindAndShowsTheLatestUpload) {
  auto first = solidImage(2, 2, 10);
  auto second = solidImage(4, 2, 200);
  TextureObject texture;
  texture.upload(first.get());
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  texture.bind();
  glEndList();
  // GL_COMPILE records the bind without carrying it out.
  EXPECT_EQ(boundTexture(), 0);

  texture.upload(second.get());
  glCallList(list);
  // This holds only if the second upload kept the name that the list recorded.
  EXPECT_EQ(boundTexture(), static_cast<GLint>(texture.getName()));
  EXPECT_EQ(textureWidth(), 4);
  EXPECT_EQ(texturePixels(), std::vector<unsigned char>(24, 200));
  glDeleteLists(list, 1);
}

TEST_F(TextureObjectGl, SamplesAsTextureObjectZeroDidAtTheFirstUpload) {
  // Both calls act on the texture bound at this moment, whose settings the first upload has to
  // take over.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  auto image = solidImage(2, 2, 1);
  TextureObject texture;
  texture.upload(image.get());
  // Resetting the shared state before the bind means that GL_NEAREST and GL_CLAMP below can only
  // come from the object's own settings.
  skicoretest::useGameTextureState();
  texture.bind();
  GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  EXPECT_EQ(minFilter, GL_NEAREST);
  EXPECT_EQ(magFilter, GL_LINEAR);
  EXPECT_EQ(wrapS, GL_REPEAT);
  EXPECT_EQ(wrapT, GL_CLAMP);
}

TEST_F(TextureObjectGl, DestructionFreesTheName) {
  auto image = solidImage(1, 1, 5);
  GLuint name = 0;
  {
    TextureObject texture;
    texture.upload(image.get());
    name = texture.getName();
    // glIsTexture is false for a name that was generated but never bound, so a true result needs
    // more than glGenTextures.
    EXPECT_TRUE(glIsTexture(name));
  }
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
