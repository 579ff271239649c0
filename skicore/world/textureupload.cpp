#include "skicore/world/textureupload.h"

#include "imgkit/files/bmpimage.h"

#include <GL/gl.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr int kUploadedChannels = 3;

void uploadPixels(int width, int height, const void* pixels) {
  // Image rows carry no padding; OpenGL's default expects rows on 4 bytes.
  GLint previousAlignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, kUploadedChannels, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

// Each distinct refusal is reported once: a refused texture compiled into
// thousands of cell lists would otherwise flood the console.
void reportRefusal(int width, int height, int channels) {
  static std::set<std::string> reported;
  std::ostringstream line;
  line << "Fehler: Textur mit " << width << " x " << height << " Pixeln und " << channels
       << " Byte je Pixel abgelehnt (erlaubt: 3 Byte je Pixel, hoechstens " << kMaxTextureSide << " x "
       << kMaxTextureSide << ")\n";
  if (reported.insert(line.str()).second) std::cerr << line.str();
}

}  // namespace

void uploadTextureImage(const BmpImage* image) {
  if (!image) return;
  const unsigned char* pixels = image->getData();
  const int width = image->getDimX();
  const int height = image->getDimY();
  if (width <= 0 || height <= 0 || !pixels) {
    uploadPixels(0, 0, nullptr);
    return;
  }
  const int channels = image->getChannels();
  if (channels != kUploadedChannels || width > kMaxTextureSide || height > kMaxTextureSide) {
    reportRefusal(width, height, channels);
    uploadPixels(0, 0, nullptr);
    return;
  }
  uploadPixels(width, height, pixels);
}
