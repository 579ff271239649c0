// The 3D gradient: derivatives along x, y and z, the limits of narrow output
// types with their warning, the value channel and the progress lines.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/filled_image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Gradient3D, LinearRampGivesMinusTwentyTimesEachSlope) {
  struct Case {
    int sourceType, outType;
    float a, b, c;  // I = a x + b y + c z
  };
  // The channels come in the order x, y, z, whereas the 2D gradient puts y first. Slopes of 2, -3
  // and 5 give -40, 60 and -100.
  const Case cases[] = {{kTypeFloat, 0, 1, 0, 0}, {kTypeFloat, 0, 0, 1, 0}, {kTypeFloat, 0, 0, 0, 1},
                        {kTypeShort, kTypeInt, 2, -3, 5}, {kTypeUnsignedByte, kTypeDouble, 1, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceType << " " << c.a << " " << c.b << " " << c.c);
    // The offset of 40 has no effect on the derivatives and keeps the values positive; the lowest
    // is 40 - 3 * 3 = 31, in the case with b = -3.
    const auto source = filledImage(c.sourceType, 5, 4, 4, 1,
                                    [&](int x, int y, int z, int) { return 40 + c.a * x + c.b * y + c.c * z; });
    testsupport::CapturedStreams streams;
    std::unique_ptr<ImageBase> out(source->gradient3D(c.outType, nullptr, true, false, nullptr));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->getChannels(), 3);
    const float expected[3] = {-20 * c.a, -20 * c.b, -20 * c.c};
    for (int z = 0; z < 4; ++z) {
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
          // A voxel on any of the six faces stays 0, which leaves 3 x 2 x 2 computed voxels.
          const bool isInside = x > 0 && x < 4 && y > 0 && y < 3 && z > 0 && z < 3;
          for (int ch = 0; ch < 3; ++ch) {
            ASSERT_EQ(valueAt(*out, x, y, z, ch), isInside ? expected[ch] : 0.0f) << x << y << z << ch;
          }
        }
      }
    }
    // The three channels share one range that includes the zeros of the border: -100 to 60 for the
    // slopes 2, -3 and 5.
    const float min = std::min({0.0f, expected[0], expected[1], expected[2]});
    const float max = std::max({0.0f, expected[0], expected[1], expected[2]});
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(out->getMin(ch), min);
      EXPECT_EQ(out->getMax(ch), max);
    }
    // The limits are whole numbers here; the conversion to int keeps std::to_string from adding
    // decimals to them.
    EXPECT_EQ(streams.out(), "Computing 3D gradient...\nDone. Range = [" + std::to_string(int(min)) + ".." +
                                 std::to_string(int(max)) + "]\n");
  }
}

TEST(Gradient3D, NarrowOutputsAreLimitedAndCounted) {
  struct Case {
    int outType;
    float slopeX, slopeZ;
    float expectedX, expectedZ;
    const char* tail;
  };
  // A 4 x 4 x 4 source without its border gives 8 voxels, and the warning counts values, not
  // voxels: one channel out of bounds makes 8, two make 16. A slope of 100 gives -2000, which a
  // byte output limits to -128 and an int output keeps.
  const Case cases[] = {
      {kTypeByte, 0, 100, 0, -128, "Done. Range = [-128..0]\nWarning: 8 values exceeded.\n"},
      {kTypeInt, 0, 100, 0, -2000, "Done. Range = [-2000..0]\n"},
      {kTypeByte, -100, 100, 127, -128, "Done. Range = [-128..127]\nWarning: 16 values exceeded.\n"},
      {kTypeShort, -2000, 2000, 32767, -32768, "Done. Range = [-32768..32767]\nWarning: 16 values exceeded.\n"},
      {kTypeFloat, -2000, 2000, 40000, -40000, "Done. Range = [-40000..40000]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outType);
    const auto source = filledImage(kTypeFloat, 4, 4, 4, 1,
                                    [&](int x, int, int z, int) { return c.slopeX * x + c.slopeZ * z; });
    testsupport::CapturedStreams streams;
    // No border zeros exist in this output. The 0 in a range such as -128 to 0 comes from the
    // channels whose slope is 0.
    std::unique_ptr<ImageBase> out(source->gradient3D(c.outType, nullptr, false, false, nullptr));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getDimX(), 2);
    EXPECT_EQ(out->getDimZ(), 2);
    EXPECT_EQ(valueAt(*out, 1, 1, 1, 0), c.expectedX);
    EXPECT_EQ(valueAt(*out, 1, 1, 1, 2), c.expectedZ);
    EXPECT_EQ(streams.out(), std::string("Computing 3D gradient...\n") + c.tail);
  }
}

// The limits follow the requested type, not a given output's.
TEST(Gradient3D, LimitsFollowTheRequestedTypeAndTheWarningIgnoresVerbosity) {
  class QuietImage : public Image<float> {
   public:
    // Setting m_verbose to 0 drops the progress lines, so the warning is all that remains to
    // compare.
    QuietImage() { m_verbose = 0; }
  };
  QuietImage source;
  source.initialize(3, 3, 3, 1, 1);
  // Each slice is constant at 100 * z, and the 3 x 3 x 3 source has one inner voxel with a z
  // derivative of -2000.
  for (int i = 0; i < 27; ++i) source.setValue(100.0f * (i / 9), i % 3, i / 3 % 3, i / 9, 0, 0);
  Image<int> out;
  out.initialize(1, 1, 1, 1, 3);
  testsupport::CapturedStreams streams;
  EXPECT_EQ(source.gradient3D(kTypeByte, nullptr, false, false, &out), &out);
  // The int output could hold -2000, yet it receives the lower limit of the requested byte type.
  EXPECT_EQ(out.getValue(0, 0, 0, 0, 2), -128.0f);
  EXPECT_EQ(streams.out(), "Warning: 1 values exceeded.\n");
}

TEST(Gradient3D, TheValueChannelCarriesTheSourceAndItsRange) {
  // Channel 0 equals the running index of the voxel, 0 to 35. The -500 in channel 1 would show in
  // the values or the range if that channel were used.
  const auto source = filledImage(kTypeShort, 4, 3, 3, 2, [](int x, int y, int z, int c) {
    return c == 0 ? float(x + 4 * y + 12 * z) : -500.0f;
  });
  std::unique_ptr<ImageBase> out(source->gradient3D(kTypeFloat, nullptr, true, true, nullptr));
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->getChannels(), 4);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(valueAt(*out, i % 4, i / 4 % 3, i / 12, 3), float(i));
  EXPECT_EQ(valueAt(*out, 1, 1, 1, 0), -20.0f);
  EXPECT_EQ(out->getMin(3), source->getMin(0));
  EXPECT_EQ(out->getMax(3), source->getMax(0));
  // The -240 comes from the z slope, -20 * 12. It appears as the minimum of the x channel because
  // the three derivatives share a range, which the value channel does not join.
  EXPECT_EQ(out->getMin(0), -240.0f);
}

TEST(Gradient3D, RefusesUnsignedTypesAndImagesTooThinWithoutTheBorder) {
  // Two slices leave none after the border is cut, while the 3 x 3 x 3 byte image is just large
  // enough, so its refusal comes from the type.
  const auto flat = filledImage(kTypeFloat, 5, 5, 2, 1, [](int x, int, int, int) { return x; });
  const auto bytes = filledImage(kTypeUnsignedByte, 3, 3, 3, 1, [](int x, int, int, int) { return x; });
  struct Case {
    const ImageBase* source;
    int outType;
    bool keepBorder;
    const char* line;
  };
  const Case cases[] = {
      {bytes.get(), 0, false, "Error: unsigned data type, cannot compute gradient!\n"},
      {flat.get(), kTypeUnsignedInt, true, "Error: unsigned data type, cannot compute gradient!\n"},
      {flat.get(), 0, false, "Error: image too small, cannot compute gradient!\n"},
  };
  for (const Case& c : cases) {
    testsupport::CapturedStreams streams;
    EXPECT_EQ(c.source->gradient3D(c.outType, nullptr, c.keepBorder, false, nullptr), nullptr);
    EXPECT_EQ(streams.out(), c.line);
  }
  // With the border kept a two-slice image is all border.
  testsupport::CapturedStreams streams;
  std::unique_ptr<ImageBase> border(flat->gradient3D(0, nullptr, true, false, nullptr));
  ASSERT_NE(border, nullptr);
  // Each of the two slices is an outer one, so no derivative is computed and the range is 0 to 0.
  EXPECT_EQ(border->getMin(0), 0.0f);
  EXPECT_EQ(border->getMax(0), 0.0f);
}

}  // namespace
