// Reading and writing image values as floats: conversions, coordinates,
// float positions and the index checks.
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The value that v becomes when stored into a one-value image of that type
// and read back unconverted (as a double, which every element type fits).
double storedAs(int code, float v) {
  // createImage hands over a new image of the type that the code names, and the unique_ptr frees
  // it through its base class.
  std::unique_ptr<ImageBase> image(createImage(code));
  image->initialize(1, 1, 1, 1, 1);
  image->setValue(v, 0, 0, 0, 0, 0);
  // The casts are unchecked: each one is right only because the image was created from the same
  // code. The default branch serves kTypeDouble, so another code must get a case of its own.
  switch (code) {
    case kTypeByte: return static_cast<Image<signed char>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeUnsignedByte: return static_cast<Image<unsigned char>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeShort: return static_cast<Image<short>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeUnsignedShort: return static_cast<Image<unsigned short>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeInt: return static_cast<Image<int>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeUnsignedInt: return static_cast<Image<unsigned int>&>(*image).getElement(0, 0, 0, 0, 0);
    case kTypeFloat: return static_cast<Image<float>&>(*image).getElement(0, 0, 0, 0, 0);
    default: return static_cast<Image<double>&>(*image).getElement(0, 0, 0, 0, 0);
  }
}

// The fraction is dropped first and the whole number is then reduced to the width of the type:
// 300.7 becomes 300 and 300 - 256 = 44; -129.5 becomes -129 and -129 + 256 = 127. Since -0.9 is
// cut to 0, it does not wrap to 255. NaN, infinity and -1e20 are stored as 0 in the integer types.
TEST(ValueConversion, StoresTruncateAndKeepTheLowBits) {
  struct Case {
    int code;
    float value;
    double stored;
  };
  // The constants 65536 and 4294967296 are 2^16 and 2^32, the spans by which 16-bit and 32-bit
  // values wrap.
  const Case cases[] = {
      {kTypeUnsignedByte, 300.7f, 44},
      {kTypeUnsignedByte, -1.0f, 255},
      {kTypeUnsignedByte, -0.9f, 0},
      {kTypeUnsignedByte, 255.99f, 255},
      {kTypeByte, -129.5f, 127},
      {kTypeByte, 128.0f, -128},
      {kTypeShort, 40000.0f, 40000 - 65536},
      {kTypeUnsignedShort, -2.5f, 65534},
      {kTypeInt, 3e9f, 3e9 - 4294967296.0},
      {kTypeUnsignedInt, -1.0f, 4294967295.0},
      {kTypeUnsignedInt, 5e9f, 5e9 - 4294967296.0},
      {kTypeInt, std::nanf(""), 0},
      {kTypeUnsignedByte, INFINITY, 0},
      {kTypeShort, -1e20f, 0},
      {kTypeFloat, 0.1f, 0.1f},
      {kTypeDouble, 0.1f, static_cast<double>(0.1f)},
  };
  for (const Case& c : cases) EXPECT_EQ(storedAs(c.code, c.value), c.stored) << c.code << " " << c.value;
}

TEST(ValueConversion, ReadsGiveTheNearestFloat) {
  Image<unsigned int> wide;
  wide.initialize(1, 1, 1, 1, 1);
  // It lies midway between the floats 16777216 and 16777218, and the tie goes to the one with the
  // even last bit.
  wide.getData()[0] = 16777217u;  // 2^24 + 1 has no float
  EXPECT_EQ(wide.getValue(0, 0, 0, 0, 0), 16777216.0f);
  // Above 2^31, so reading it as a signed int would give -294967296.
  wide.getData()[0] = 4000000000u;
  EXPECT_EQ(wide.getValue(0, 0, 0, 0, 0), 4e9f);  // unsigned, not negative

  Image<double> precise;
  precise.initialize(1, 1, 1, 1, 1);
  // Far above the largest float, about 3.4e38, so the read gives infinity.
  precise.getData()[0] = 1e300;
  EXPECT_EQ(precise.getValue(0, 0, 0, 0, 0), INFINITY);
  precise.getData()[0] = 0.1;
  EXPECT_EQ(precise.getValue(0, 0, 0, 0, 0), 0.1f);
}

// Values lie with the channel running fastest, then x, y and z. One step in x is 2 values, in y 4
// * 2 = 8 and in z 3 * 8 = 24, which makes 48 in all; since each value equals its index, a read
// shows directly which offset was used.
class ValueAccess : public ::testing::Test {
 protected:
  // 4 voxels wide, 3 high, 2 deep, 2 channels; value i at index i.
  void SetUp() override {
    image.initialize(4, 3, 2, 1, 2);
    for (int i = 0; i < 48; ++i) image.getData()[i] = static_cast<short>(i);
  }
  Image<short> image;
};

TEST_F(ValueAccess, CoordinatesAddUpToTheLayoutOffset) {
  EXPECT_EQ(image.getValue(0, 1, 0, 0, 0), 8.0f);
  // This is 1 + 6 + 16 + 24 = 47, the last value of the image.
  EXPECT_EQ(image.getValue(3, 2, 1, 0, 1), 1 + 3 * 2 + 2 * 8 + 1 * 24);
  // Only the offset is checked: x = width is the first voxel of the next row.
  EXPECT_EQ(image.getValue(4, 0, 0, 0, 0), 8.0f);
  // The arguments are x = 1, y = 2, z = 0, t = 0 and c = 1, and the fraction is cut, so -7.9 is
  // stored as -7.
  image.setValue(-7.9f, 1, 2, 0, 0, 1);
  EXPECT_EQ(image.getElement(1, 2, 0, 0, 1), -7);
  EXPECT_EQ(image.getData()[1 + 2 + 16], -7);
}

// getVoxel writes one float for each channel, getVoxelValue returns the first channel only. Since
// cutting goes towards zero, -0.5 lands on voxel 0 and still counts as inside: (-0.5, 1.7, 1.2)
// reads (0, 1, 1), which is 8 + 24 = 32.
TEST_F(ValueAccess, FloatPositionsTruncateTowardZero) {
  float out[2] = {-1, -1};
  image.getVoxel(out, 2.99f, 0.5f, 0.0f);
  EXPECT_EQ(out[0], 4.0f);
  EXPECT_EQ(out[1], 5.0f);
  image.getVoxel(out, -0.5f, 1.7f, 1.2f);
  EXPECT_EQ(out[0], 32.0f);
  EXPECT_EQ(image.getVoxelValue(1.5f, 2.0f, 1.9f), 24 + 16 + 2);
}

TEST_F(ValueAccess, FloatPositionsOutsideTheImageReadZero) {
  // One point just past each upper border, the first x that is cut to -1, and two that no int can
  // hold. NaN and 1e20 have to be caught before the conversion, whose result would be undefined.
  const float points[][3] = {{4.0f, 0, 0}, {-1.0f, 0, 0}, {0, 3.0f, 0}, {0, 0, 2.0f}, {NAN, 0, 0}, {1e20f, 0, 0}};
  for (const auto& p : points) {
    // Starting from -1 shows that zeros are written, not that the output was skipped.
    float out[2] = {-1, -1};
    image.getVoxel(out, p[0], p[1], p[2]);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(image.getVoxelValue(p[0], p[1], p[2]), 0.0f);
  }
}

// putNext and getNext move one shared cursor forward, and setPrevious writes to the value just
// behind it without moving it. That is why getNext after setPrevious reads value 1, and the
// following write lands there as 300 - 256 = 44.
TEST(ValueAccessCursor, SetPreviousOverwritesTheLastVisitedValue) {
  Image<unsigned char> image;
  image.initialize(3, 1, 1, 1, 1);
  image.setPrevious(9.0f);  // nothing visited yet: nothing to overwrite
  EXPECT_EQ(image.getData()[0], 0);
  ASSERT_TRUE(image.putNext(3.7f));
  EXPECT_EQ(image.getData()[0], 3);
  image.setPrevious(5.2f);
  EXPECT_EQ(image.getData()[0], 5);
  float value;
  ASSERT_TRUE(image.getNext(&value));
  image.setPrevious(300.0f);
  EXPECT_EQ(image.getData()[1], 44);
}

using ValueAccessDeathTest = ValueAccess;

// Each call leaves the 48 values at one end: t = 1 and z = 2 both give offset 48, and c = -1 gives
// offset -1. The patterns quote the checked expressions, so rewording an assertion means changing
// them too, and the test needs a build with assertions enabled.
TEST_F(ValueAccessDeathTest, OffsetsOutsideTheImageFailTheirAssertion) {
  EXPECT_DEATH(image.setValue(1.0f, 0, 0, 0, 1, 0),
               "c \\+ x\\*m_channels \\+ y\\*m_stride \\+ z\\*m_slice_size \\+ t\\*m_frame_size < m_image_size");
  EXPECT_DEATH(image.getValue(0, 0, 0, 0, -1),
               "m_data \\+ c \\+ x\\*m_channels \\+ y\\*m_stride \\+ z\\*m_slice_size \\+ t\\*m_frame_size >= m_data");
  EXPECT_DEATH(image.getElement(0, 0, 2, 0, 0), "< m_image_size");
}

}  // namespace
