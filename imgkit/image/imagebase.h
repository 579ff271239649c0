#pragma once
#include "imgkit/image/elementtype.h"

#include <memory>

// The value range of one channel. setRange and setWindowLevel keep the four
// fields consistent: width = max - min, center = (min + max) / 2.
struct ChannelRange {
  float width = 0.0f;
  float center = 0.0f;
  float min = 0.0f;
  float max = 0.0f;
};

// A point in voxel coordinates (spacing not applied).
struct ImagePoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// An image of up to four dimensions (x, y, z, t) with m_channels values per
// voxel. Everything that does not depend on the element type lives here; the
// template Image (image.h) adds the buffer and implements the operations.
//
// Value layout, binding for the whole library and for raw files: channel c of
// voxel (x, y, z, t) is at c + x*m_channels + y*m_stride + z*m_slice_size +
// t*m_frame_size, x fastest.
//
// The virtual operations keep one fixed slot order across ImageBase, every
// Image and BmpImage; new ones go at the end.
class ImageBase {
 public:
  ImageBase();
  virtual ~ImageBase();
  ImageBase(const ImageBase&) = delete;
  ImageBase& operator=(const ImageBase&) = delete;

  // Returns 0 in every image type; kept for its slot.
  virtual int placeholder(void* unused);

  // Raw value files: the bare little-endian values in layout order. 1 when the
  // file cannot be opened; otherwise 0. A short file leaves the remaining
  // values as they were.
  virtual int readRaw(const char* path) = 0;
  // Adopts buffer (from alignedAlloc, at least m_image_size values) as the
  // image's values; the image owns it from then on. Returns 0.
  virtual int setData(void* buffer) = 0;
  // 1 when the file cannot be created or written; otherwise 0.
  virtual int writeRaw(const char* path) const = 0;

  // Gives the image its geometry and a fresh buffer of zeros; keeps spacing
  // and cursor. Negative sizes count as 0, and any size 0 leaves the image
  // without a buffer. When the buffer or the channels' ranges cannot be had,
  // the image is left empty (all sizes 0) after "Error while initializing!".
  // Returns 0.
  virtual int initialize(int dx, int dy, int dz, int dt, int channels) = 0;
  // Zeroes every value (allocating the buffer when there is none) and every
  // channel range; the cursor stays.
  virtual void clear() = 0;
  // Releases the buffer; sizes, ranges and cursor stay.
  virtual void freeData() = 0;

  virtual ImageBase* downsample(int fx, int fy, int fz, int ft, bool newImage) = 0;
  virtual void rotate90(int axis) = 0;
  virtual void padToPowerOfTwo() = 0;
  virtual void invert() = 0;
  virtual void applyWindowLevel(bool inverse) = 0;

  // Sequential access through the one cursor shared by reading and writing.
  virtual bool getNext(float* out) = 0;
  virtual bool putNext(float value) = 0;
  // Stores into the value last read or written through the cursor; does
  // nothing while the cursor is at 0.
  virtual void setPrevious(float value) = 0;

  // Access by coordinates; only the resulting offset is checked.
  virtual void setValue(float value, int x, int y, int z, int t, int c) = 0;
  // The voxel under a point: each coordinate truncated toward zero, t = 0. A
  // point outside the image reads as zeros.
  virtual void getVoxel(float* out, float x, float y, float z) const = 0;
  virtual float getVoxelValue(float x, float y, float z) const = 0;
  virtual float getValue(int x, int y, int z, int t, int c) const = 0;

  virtual void getTrilinear(float* out, float x, float y, float z) const = 0;
  virtual float getTrilinearValue(float x, float y, float z) const = 0;
  virtual void getTricubic(float* out, float x, float y, float z) const = 0;
  virtual float getTricubicValue(float x, float y, float z) const = 0;

  // Sets every channel's range to the smallest and largest of all values,
  // compared as the element type; does nothing on an image without values.
  virtual void computeRange() = 0;
  // Reverses the bytes of every value wider than one byte (2-, 4- and 8-byte
  // types); 1-byte types stay unchanged.
  virtual void swapByteOrder() = 0;

  virtual void flip(bool flipX, bool flipY, bool flipZ, bool flipT) = 0;
  virtual ImageBase* filter2D(int outType, const float* kernel, int size, ImageBase* out) const = 0;
  virtual void fillBorder(int width) = 0;
  virtual ImageBase* gradient2D(int outType, const float* kernel, bool keepBorder, ImageBase* out) const = 0;
  virtual ImageBase* hessian2D(int outType, const float* kernel, ImageBase* out) const = 0;
  virtual ImageBase* gradient3D(int outType, const float* kernel, bool keepBorder, bool addValue,
                                ImageBase* out) const = 0;
  virtual unsigned char* toTexture8(unsigned char* buffer, bool pow2) const = 0;
  virtual unsigned short* toTexture16(unsigned short* buffer, bool pow2) const = 0;
  virtual unsigned char* getSlice8(unsigned char* buffer, int slice, int k, bool pow2) const = 0;
  virtual ImagePoint centerOfMass() const = 0;

  // Channel ranges; a channel outside 0..m_channels-1 is ignored (reads 0).
  void setRange(float min, float max, int c);
  void setWindowLevel(float width, float center, int c);
  float getMin(int c) const;
  float getMax(int c) const;

  void setSpacing(float sx, float sy, float sz, float st);
  // Axis i runs from 0 (x) to 3 (t).
  int getDim(int i) const;
  float getSpacing(int i) const;
  int getDimX() const { return m_dim[0]; }
  int getDimY() const { return m_dim[1]; }
  int getDimZ() const { return m_dim[2]; }
  int getChannels() const { return m_channels; }
  int getDataType() const { return m_type; }

  // Moves the sequential cursor back to the first value.
  void resetCursor() { m_cursor = 0; }

 protected:
  // Gives the image new sizes and the strides that follow from them, for
  // operations that have just swapped in a buffer of that geometry; channels,
  // ranges and spacing stay. The caller has checked that the values fit an int.
  void setGeometry(const int dim[4]);

  int m_dim[4] = {0, 0, 0, 0};
  float m_spacing[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int m_channels = 0;
  std::unique_ptr<ChannelRange[]> m_range;  // m_channels records; none while m_channels is 0
  int m_verbose = 1;                        // progress messages of the processing operations
  int m_stride = 0;                         // values per row
  int m_slice_size = 0;                     // values per z slice
  int m_frame_size = 0;                     // values per time frame
  int m_image_size = 0;                     // values in the image
  int m_cursor = 0;
  int m_type = 0;

  // The filter operations write their outputs through typed pointers and
  // then leave the cursor where putNext would have.
  friend class OutputWriter;

  // What the base part of initialize returns when the geometry holds more
  // values than an int can count or its channel ranges cannot be allocated;
  // Image then leaves the image empty.
  static constexpr int kGeometryTooLarge = -1;
};
