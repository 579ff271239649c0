/*
 * Creates, fills, binds and deletes one OpenGL texture object. The name stays 0 until the first
 * upload, and later uploads refill the same object, so display lists that bind it remain valid.
 */
#include "skicore/world/textureobject.h"

#include "skicore/world/textureupload.h"

#include <GL/gl.h>

#include <iterator>

namespace {

// What a texture object keeps of its own besides the image.
constexpr GLenum kSamplingParameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                          GL_TEXTURE_MAG_FILTER};

}  // namespace

TextureObject::~TextureObject() {
  if (name != 0) glDeleteTextures(1, &name);
}

void TextureObject::upload(const BmpImage* image) {
  if (!image) return;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (name == 0) {
    GLint sampling[std::size(kSamplingParameters)] = {};
    // Sampling belongs to each texture object, so it is read from object 0 before the new one is
    // bound; otherwise the new object would keep OpenGL's defaults, whose minifying filter expects
    // mipmaps.
    glBindTexture(GL_TEXTURE_2D, 0);
    for (std::size_t i = 0; i < std::size(sampling); ++i)
      glGetTexParameteriv(GL_TEXTURE_2D, kSamplingParameters[i], &sampling[i]);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (std::size_t i = 0; i < std::size(sampling); ++i)
      glTexParameteri(GL_TEXTURE_2D, kSamplingParameters[i], sampling[i]);
  } else {
    glBindTexture(GL_TEXTURE_2D, name);
  }
  uploadTextureImage(image);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void TextureObject::bind() const {
  if (name != 0) glBindTexture(GL_TEXTURE_2D, name);
}
