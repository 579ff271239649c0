/*
 * Creates BMP images, empty or around raw pixels.
 */
#include "imgkit/files/bmpimage.h"

BmpImage::BmpImage() { initialize(0, 0, 0, 0, 0); }

BmpImage::~BmpImage() = default;

void BmpImage::setFromRaw(int width, int height, int bytesPerPixel, unsigned char* data) {
  initialize(width, height, 1, 1, bytesPerPixel);
  // writeBmp refuses a depth other than 8 * m_channels.
  m_bits_per_pixel = 8 * bytesPerPixel;
  if (data) setData(data);
}
