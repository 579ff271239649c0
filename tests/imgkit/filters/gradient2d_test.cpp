// First and second derivatives of slices with the 3 x 3 kernel: channel
// order, signs, sizes, ranges and refusals.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/filled_image.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame one pixel wide on which a 3 x 3 kernel does not fit. With W or H of 2 or less every
// pixel belongs to it.
bool isEdge(int x, int y, int W, int H) { return x == 0 || y == 0 || x == W - 1 || y == H - 1; }

TEST(Gradient2D, LinearRampsGiveMinusEightTimesTheSlopeAlongYThenX) {
  // Channel 0 is the derivative along y and channel 1 the one along x, so g0 = -8 b and g1 = -8 a.
  // For a = 3 and b = -2 that gives 16 and -24.
  struct Case {
    int sourceType, outType;
    float a, b;  // I = a x + b y
    float g0, g1;
  };
  // An output type of 0 stands for the type of the source.
  const Case cases[] = {
      {kTypeFloat, 0, 1, 0, 0, -8},        {kTypeFloat, 0, 0, 1, -8, 0},
      {kTypeShort, 0, 3, -2, 16, -24},     {kTypeDouble, kTypeInt, 0.5f, 0.25f, -2, -4},
      {kTypeUnsignedByte, kTypeFloat, 2, 5, -40, -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceType << " a " << c.a << " b " << c.b);
    // The offset of 20 cancels out in the derivatives and keeps the source positive: the lowest
    // value, with a = 3 and b = -2, is 20 - 2 * 4 = 12 at x = 0, y = 4.
    const auto source = filledImage(c.sourceType, 6, 5, 2, 1,
                                    [&](int x, int y, int, int) { return 20 + c.a * x + c.b * y; });
    std::unique_ptr<ImageBase> out(source->gradient2D(c.outType, nullptr, true, nullptr));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getDataType(), c.outType == 0 ? c.sourceType : c.outType);
    ASSERT_EQ(out->getChannels(), 2);
    for (int z = 0; z < 2; ++z) {
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
          const bool edge = isEdge(x, y, 6, 5);
          ASSERT_EQ(valueAt(*out, x, y, z, 0), edge ? 0 : c.g0) << x << "," << y;
          ASSERT_EQ(valueAt(*out, x, y, z, 1), edge ? 0 : c.g1) << x << "," << y;
        }
      }
    }
    // One range over both channels, the zeros of the edge included.
    for (int ch = 0; ch < 2; ++ch) {
      // For g0 = 16 and g1 = -24 both channels report -24 to 16, though neither channel spans that
      // range by itself.
      EXPECT_EQ(out->getMin(ch), std::min({0.0f, c.g0, c.g1}));
      EXPECT_EQ(out->getMax(ch), std::max({0.0f, c.g0, c.g1}));
    }
  }
}

TEST(Gradient2D, WithoutTheBorderTheOutputShrinksByOneOnEachSide) {
  // The slopes of x * y change with the position (y along x, x along y), so a shift between the
  // two outputs would show up as different values.
  const auto source = filledImage(kTypeFloat, 10, 6, 2, 1, [](int x, int y, int, int) { return x * y; });
  std::unique_ptr<ImageBase> kept(source->gradient2D(0, nullptr, true, nullptr));
  std::unique_ptr<ImageBase> cut(source->gradient2D(0, nullptr, false, nullptr));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(cut, nullptr);
  // The border is cut from width and height alone. The derivatives stay within a slice, so both
  // slices remain.
  const int keptSizes[4] = {10, 6, 2, 1}, cutSizes[4] = {8, 4, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(kept->getDim(i), keptSizes[i]);
    EXPECT_EQ(cut->getDim(i), cutSizes[i]);
  }
  for (int z = 0; z < 2; ++z) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Pixel (0, 0) of the cut output is pixel (1, 1) of the kept one.
        for (int c = 0; c < 2; ++c) ASSERT_EQ(valueAt(*cut, x, y, z, c), valueAt(*kept, x + 1, y + 1, z, c));
      }
    }
  }
}

TEST(Gradient2D, AGivenKernelIsAppliedAsStoredAndTransposed) {
  // Only the entry at row offset -1, column offset +1: g0 reads I(x+1, y-1),
  // the transpose I(x-1, y+1).
  const float corner[9] = {0, 0, 1, 0, 0, 0, 0, 0, 0};
  // The two digits of a value name its position, y first: 13 is read at (3, 1) and 31 at (1, 3).
  // The one nonzero weight is 1, so the output shows directly which pixel each channel read.
  const auto source = filledImage(kTypeInt, 5, 5, 1, 1, [](int x, int y, int, int) { return x + 10 * y; });
  std::unique_ptr<ImageBase> out(source->gradient2D(0, corner, true, nullptr));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(valueAt(*out, 2, 2, 0, 0), 3 + 10 * 1);
  EXPECT_EQ(valueAt(*out, 2, 2, 0, 1), 1 + 10 * 3);
}

TEST(Gradient2D, RefusesUnsignedTypesTooSmallImagesAndUnfitOutputs) {
  const auto bytes = filledImage(kTypeUnsignedByte, 4, 4, 1, 1, [](int x, int, int, int) { return x; });
  // Two columns leave nothing once a border of one pixel is cut on each side.
  const auto narrow = filledImage(kTypeFloat, 2, 5, 1, 1, [](int x, int, int, int) { return x; });
  // Width, height and depth match the source; it is the channel count that doesn't fit, since a
  // gradient needs two.
  Image<float> oneChannel;
  oneChannel.initialize(4, 4, 1, 1, 1);
  struct Case {
    const ImageBase* source;
    int outType;
    bool keepBorder;
    ImageBase* out;
    const char* line;
  };
  // Type 0 takes over the unsigned type of the source and is refused, while the same source with a
  // float output passes that check and gets as far as the size of the output.
  const Case cases[] = {
      {bytes.get(), 0, true, nullptr, "Error: unsigned data type, cannot compute gradient!\n"},
      {bytes.get(), kTypeUnsignedShort, true, nullptr, "Error: unsigned data type, cannot compute gradient!\n"},
      {narrow.get(), 0, false, nullptr, "Error: image too small, cannot compute gradient!\n"},
      {bytes.get(), kTypeFloat, true, &oneChannel, "Error: output image has the wrong size, cannot compute gradient!\n"},
      {bytes.get(), 7, true, nullptr, "Error: unsigned data type, cannot compute gradient!\n"},
      {bytes.get(), 8, true, nullptr, "Error: unknown data type, cannot compute gradient!\n"},
  };
  for (const Case& c : cases) {
    testsupport::CapturedStreams streams;
    EXPECT_EQ(c.source->gradient2D(c.outType, nullptr, c.keepBorder, c.out), nullptr);
    EXPECT_EQ(streams.out(), c.line);
  }
  // With the border kept, a narrow image is all edge.
  std::unique_ptr<ImageBase> edge(narrow->gradient2D(0, nullptr, true, nullptr));
  // With W = 2 each column is the first or the last one, so no derivative is computed and all
  // values are 0.
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->getMax(1), 0.0f);
}

TEST(Gradient2D, LeavesTheOutputCursorAfterTheLastValue) {
  const auto source = filledImage(kTypeFloat, 5, 4, 3, 1, [](int x, int, int, int) { return x; });
  ImageProbe<short> out;
  // The sizes are those of the 5 x 4 x 3 source without its border, with two channels: 3 * 2 * 3 *
  // 2 = 36 values, which is where the cursor must end.
  out.initialize(3, 2, 3, 1, 2);
  EXPECT_EQ(source->gradient2D(kTypeShort, nullptr, false, &out), &out);
  EXPECT_EQ(out.cursor(), 36);
  EXPECT_EQ(out.getValue(2, 1, 2, 0, 1), -8.0f);
}

// The quadratics whose one second derivative is constant: 64 times it in its
// channel (yy, xy, xx) wherever the gradient's zero edge is out of reach.
TEST(Hessian2D, QuadraticsGiveSixtyFourTimesTheSecondDerivativeInItsChannel) {
  // The factor 64 comes from applying the first derivative twice, -8 * -8. For x*x - 3y*y + xy the
  // second derivatives are yy = -6, xy = 1 and xx = 2, giving -384, 64 and 128.
  struct Case {
    const char* name;
    VoxelFormula formula;
    float expected[3];
  };
  const Case cases[] = {
      {"y*y", [](int, int y, int, int) { return float(y * y); }, {128, 0, 0}},
      {"x*y", [](int x, int y, int, int) { return float(x * y); }, {0, 64, 0}},
      {"x*x", [](int x, int, int, int) { return float(x * x); }, {0, 0, 128}},
      {"x*x-3y*y+xy", [](int x, int y, int, int) { return float(x * x - 3 * y * y + x * y); }, {-384, 64, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int W = 9, H = 8;
    const auto source = filledImage(kTypeFloat, W, H, 1, 1, c.formula);
    std::unique_ptr<ImageBase> out(source->hessian2D(0, nullptr, nullptr));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->getChannels(), 3);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
          if (isEdge(x, y, W, H)) {
            ASSERT_EQ(valueAt(*out, x, y, 0, ch), 0.0f) << x << "," << y;
          } else if (x >= 2 && x <= W - 3 && y >= 2 && y <= H - 3) {
            // Pixels one step inside the edge are left unchecked, because their kernel reaches the
            // zeroed edge of the gradient. With 9 x 8 pixels the check covers x from 2 to 6 and y
            // from 2 to 5.
            ASSERT_EQ(valueAt(*out, x, y, 0, ch), c.expected[ch]) << x << "," << y << " channel " << ch;
          }
        }
      }
    }
  }
}

TEST(Hessian2D, KeepsOneRangePerChannel) {
  // A source with two channels is taken as a finished gradient, channel 0 along y and channel 1
  // along x, so a single derivative step with its factor of -8 follows.
  const auto gradient = filledImage(kTypeFloat, 5, 5, 1, 2, [](int x, int y, int, int c) {
    return c == 0 ? float(y * y) : float(3 * x);
  });
  std::unique_ptr<ImageBase> out(gradient->hessian2D(kTypeDouble, nullptr, nullptr));
  ASSERT_NE(out, nullptr);
  // P and Q from channel 0 (y*y: P = -8 * 2y, Q = 0), R from channel 1 (-8 * 3).
  EXPECT_EQ(out->getMin(0), -48.0f);
  // The first channel is -16, -32 and -48 on rows 1 to 3; its maximum of 0 comes from the edge.
  // Unlike the gradient, which shares one range, each channel here has its own.
  EXPECT_EQ(out->getMax(0), 0.0f);
  EXPECT_EQ(out->getMin(1), 0.0f);
  EXPECT_EQ(out->getMax(1), 0.0f);
  EXPECT_EQ(out->getMin(2), -24.0f);
  EXPECT_EQ(valueAt(*out, 2, 3, 0, 0), -48.0f);
}

// A steep char edge whose gradient (down to -192) a char cannot hold, and an
// unsigned source: both match the same image held in float.
TEST(Hessian2D, NarrowAndUnsignedSourcesTakeTheirGradientInFloat) {
  // The values reach 2 * 7 * 7 = 98, which all the source types below can hold, so the sources
  // start out equal and differences could arise just in the steps after that.
  const VoxelFormula steep = [](int x, int, int, int) { return float(2 * x * x); };
  const auto reference = filledImage(kTypeFloat, 8, 6, 1, 1, steep);
  std::unique_ptr<ImageBase> expected(reference->hessian2D(0, nullptr, nullptr));
  ASSERT_NE(expected, nullptr);
  for (int type : {kTypeByte, kTypeShort, kTypeUnsignedByte, kTypeUnsignedInt}) {
    SCOPED_TRACE(type);
    const auto source = filledImage(type, 8, 6, 1, 1, steep);
    // The float result type is required here: type 0 would take over the source type, and the
    // unsigned ones would be refused.
    std::unique_ptr<ImageBase> out(source->hessian2D(kTypeFloat, nullptr, nullptr));
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 8 * 6 * 3; ++i) {
      // The index runs over channels, then x, then y: i = 100 is channel 1 of x = 1, y = 4.
      ASSERT_EQ(valueAt(*out, i / 3 % 8, i / 24, 0, i % 3), valueAt(*expected, i / 3 % 8, i / 24, 0, i % 3));
    }
  }
}

TEST(Hessian2D, RefusesAnUnsignedResult) {
  const auto source = filledImage(kTypeUnsignedShort, 4, 4, 1, 1, [](int x, int, int, int) { return x; });
  testsupport::CapturedStreams streams;
  // The message names the hessian and stands alone, so the refusal comes before any complaint
  // about the gradient it is built on.
  EXPECT_EQ(source->hessian2D(0, nullptr, nullptr), nullptr);
  EXPECT_EQ(streams.out(), "Error: unsigned data type, cannot compute hessian!\n");
}

}  // namespace
