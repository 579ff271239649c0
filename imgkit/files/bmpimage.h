#pragma once
#include "imgkit/image/image.h"

#include <memory>

// An unsigned char image read from or written to an uncompressed BMP file.
//
// The picture lies in the image as m_dim[0] x m_dim[1] (z and t 1) with
// m_channels = bytes per pixel: 1 for an 8-bit file (palette indices), 2, 3
// or 4 for 16-, 24- and 32-bit files. Image row 0 is the top of the picture
// whatever the file's row order, rows carry no padding, and the bytes of a
// pixel keep their file order: blue, green, red for a 24-bit file. The game
// uploads these bytes unchanged as RGB.
class BmpImage : public Image<unsigned char> {
 public:
  BmpImage();
  ~BmpImage() override;

  // 1 when the file was read into the image, -1 on failure (no message).
  int readBmp(const char* path);
  // 1 when the file was written, -1 on failure (no message).
  int writeBmp(const char* path);
  // Makes the image a width x height picture of bytesPerPixel bytes a pixel.
  // A non-null data (from alignedAlloc, height rows of width * bytesPerPixel
  // bytes, top row first, no padding) is adopted; otherwise the picture is
  // all zeros. The palette stays.
  void setFromRaw(int width, int height, int bytesPerPixel, unsigned char* data);

 protected:
  int m_bits_per_pixel = 0;                   // 8, 16, 24 or 32; 0 until read or set
  int m_palette_size = 0;                     // palette entries; 0 without a palette
  std::unique_ptr<unsigned char[]> m_palette;  // 4 bytes an entry: blue, green, red, reserved
};
