#pragma once
#include "imgkit/image/imagebase.h"

// The image over element type T: ImageBase plus the 16-byte aligned buffer of
// m_image_size values. Instantiated for exactly the eight element types of
// elementtype.h (image.cpp); the member definitions live in the image_*.h
// headers, which only image.cpp includes.
//
// Values are exchanged as floats. A float stored into an integer type is
// truncated toward zero and keeps the low bits of that integer (300.7 into
// unsigned char is 44); NaN, infinities and values beyond 64 bits store 0.
template <typename T>
class Image : public ImageBase {
 public:
  Image();
  ~Image() override;

  int readRaw(const char* path) override;
  int setData(void* buffer) override;
  int writeRaw(const char* path) const override;
  int initialize(int dx, int dy, int dz, int dt, int channels) override;
  void clear() override;
  void freeData() override;

  ImageBase* downsample(int fx, int fy, int fz, int ft, bool newImage) override;
  void rotate90(int axis) override;
  void padToPowerOfTwo() override;
  void invert() override;
  void applyWindowLevel(bool inverse) override;

  bool getNext(float* out) override;
  bool putNext(float value) override;
  void setPrevious(float value) override;
  void setValue(float value, int x, int y, int z, int t, int c) override;
  void getVoxel(float* out, float x, float y, float z) const override;
  float getVoxelValue(float x, float y, float z) const override;
  float getValue(int x, int y, int z, int t, int c) const override;

  void getTrilinear(float* out, float x, float y, float z) const override;
  float getTrilinearValue(float x, float y, float z) const override;
  void getTricubic(float* out, float x, float y, float z) const override;
  float getTricubicValue(float x, float y, float z) const override;

  void computeRange() override;
  void swapByteOrder() override;

  void flip(bool flipX, bool flipY, bool flipZ, bool flipT) override;
  ImageBase* filter2D(int outType, const float* kernel, int size, ImageBase* out) const override;
  void fillBorder(int width) override;
  ImageBase* gradient2D(int outType, const float* kernel, bool keepBorder, ImageBase* out) const override;
  ImageBase* hessian2D(int outType, const float* kernel, ImageBase* out) const override;
  ImageBase* gradient3D(int outType, const float* kernel, bool keepBorder, bool addValue,
                        ImageBase* out) const override;
  unsigned char* toTexture8(unsigned char* buffer, bool pow2) const override;
  unsigned short* toTexture16(unsigned short* buffer, bool pow2) const override;
  unsigned char* getSlice8(unsigned char* buffer, int slice, int k, bool pow2) const override;
  ImagePoint centerOfMass() const override;

  // The buffer itself (null while the image has none); a texture hands it to
  // OpenGL as is.
  T* getData() const { return m_data; }
  // The value at (x, y, z, t, c), unconverted; only the offset is checked.
  T getElement(int x, int y, int z, int t, int c) const;

 protected:
  T* m_data = nullptr;

 private:
  // Allocates and zeroes the buffer for m_image_size values; on failure
  // reports it and leaves the image empty.
  void allocateBuffer();
  // The offset of (x, y, z, t, c), asserted to lie inside the image; -1 when
  // it does not (reachable only with assertions compiled out).
  long long checkedOffset(int x, int y, int z, int t, int c) const;
  // The first value of the voxel under a point at t = 0; -1 outside the image.
  long long voxelOffset(float x, float y, float z) const;
};

extern template class Image<signed char>;
extern template class Image<unsigned char>;
extern template class Image<short>;
extern template class Image<unsigned short>;
extern template class Image<int>;
extern template class Image<unsigned int>;
extern template class Image<float>;
extern template class Image<double>;
