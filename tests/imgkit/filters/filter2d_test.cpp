// Correlation of z slices with a square kernel, its refusals, and the band
// that fillBorder fills from the nearest inner pixel.
#include "platform/random.h"
#include "tests/support/captured_streams.h"
#include "tests/imgkit/filled_image.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The correlation written out the plain way, summed in the kernel's order;
// the band takes the nearest inner pixel. Empty when no pixel is inner.
std::vector<float> referenceFilter(const ImageBase& image, const std::vector<float>& kernel, int size) {
  const int W = image.getDimX(), H = image.getDimY(), D = image.getDimZ();
  // The radius leaves out the centre: size 5 gives 2, and size 1 gives 0, so that no pixel lies in
  // the band.
  const int r = (size - 1) / 2;
  std::vector<float> out(static_cast<std::size_t>(W) * H * D, 0.0f);
  for (int z = 0; z < D; ++z) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        // Both sides of the image must be at least size, because std::clamp is undefined when its
        // lower bound exceeds the upper one. A 5 x 5 image with size 5 just fits: both bounds are
        // 2 and every pixel takes the sum at (2, 2).
        const int ix = std::clamp(x, r, W - 1 - r), iy = std::clamp(y, r, H - 1 - r);
        float sum = 0.0f;
        for (int l = -r; l <= r; ++l) {
          for (int m = -r; m <= r; ++m) {
            // Kernel rows follow y and columns follow x, without a flip: for size 3, l = -1 and m
            // = 1 pick entry 2, which weighs the pixel at (ix + 1, iy - 1).
            const float k = kernel[(l + r) * size + (m + r)];
            // The sum is kept in float and in this order because the results are compared exactly,
            // and another order could round differently. Channel 0 alone is read, whatever the
            // channel count of the source.
            if (k != 0.0f) sum += k * valueAt(image, ix + m, iy + l, z, 0);
          }
        }
        out[(static_cast<std::size_t>(z) * H + y) * W + x] = sum;
      }
    }
  }
  return out;
}

// For a nonnegative rand() these are multiples of 1/16 from -62.5 to 62.5, which a float holds
// exactly.
float randomValue() { return static_cast<float>(platform::rand() % 2001 - 1000) / 16.0f; }

TEST(Filter2D, CorrelatesLikeThePlainLoopForEveryKernelSizeAndSourceType) {
  struct Case {
    int sourceType;
    int W, H, D, C;
    int size;
  };
  const Case cases[] = {
      {kTypeFloat, 9, 7, 2, 1, 1}, {kTypeFloat, 9, 7, 2, 1, 3}, {kTypeFloat, 9, 7, 2, 1, 5},
      {kTypeShort, 8, 6, 3, 2, 3}, {kTypeDouble, 5, 5, 1, 1, 5}, {kTypeUnsignedByte, 12, 4, 1, 3, 3},
      {kTypeFloat, 40, 11, 1, 1, 9},
  };
  // Seeded once for the whole table, so the data of a case depends on the draws made by the cases
  // before it. Adding or reordering cases changes the values of those that follow.
  platform::srand(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceType << " " << c.W << "x" << c.H << " size " << c.size);
    // Every channel gets its own random values while the reference reads channel 0, so a result
    // that mixed channels would differ where C is 2 or 3. The reference reads the stored values
    // back, so the conversion to an integer type affects both sides alike.
    const auto source = filledImage(c.sourceType, c.W, c.H, c.D, c.C, [](int, int, int, int) {
      return std::max(0.0f, randomValue());  // unsigned char needs no wrapping
    });
    // Asymmetric, with zeros: a convolution or a swapped axis gives other sums.
    std::vector<float> kernel(static_cast<std::size_t>(c.size * c.size));
    // Entries 1, 5, 9 and so on are zero; the others stay below 1 in magnitude, as 62.5 / 64 is
    // about 0.98.
    for (std::size_t i = 0; i < kernel.size(); ++i) kernel[i] = i % 4 == 1 ? 0.0f : randomValue() / 64.0f;

    // With a null output argument the result is a new image that the caller has to delete.
    std::unique_ptr<ImageBase> out(source->filter2D(kTypeFloat, kernel.data(), c.size, nullptr));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->getChannels(), 1);
    const std::vector<float> expected = referenceFilter(*source, kernel, c.size);
    float min = 1e16f, max = -1e16f;
    for (int z = 0; z < c.D; ++z) {
      for (int y = 0; y < c.H; ++y) {
        for (int x = 0; x < c.W; ++x) {
          const float e = expected[(static_cast<std::size_t>(z) * c.H + y) * c.W + x];
          ASSERT_EQ(valueAt(*out, x, y, z, 0), e) << x << "," << y << "," << z;
          min = std::min(min, e);
          max = std::max(max, e);
        }
      }
    }
    // The band was 0 before the fill, and the range keeps it.
    if (c.size > 1) {
      // A kernel of size 1 has no band, so there 0 counts only if the filter itself yields it. For
      // larger sizes the range reaches 0 even when all sums are positive.
      min = std::min(min, 0.0f);
      max = std::max(max, 0.0f);
    }
    EXPECT_EQ(out->getMin(0), min);
    EXPECT_EQ(out->getMax(0), max);
  }
}

// Some rows break several rules at once, and the expected line tells which check comes first: an
// unsigned type without a kernel and with size 4 reports the type, a float type with the same
// arguments reports the kernel.
TEST(Filter2D, RefusesInTheirOrderAndCreatesNothing) {
  const float kernel[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  struct Case {
    int outType;
    bool hasKernel;
    int size;
    const char* line;
  };
  // Size 0 is even and gets the message about odd numbers, while -1 is odd and so reaches the
  // check for sizes below 1.
  const Case cases[] = {
      {kTypeUnsignedByte, false, 4, "Error: unsigned data type, cannot compute filtered image!\n"},
      {kTypeUnsignedInt, true, 3, "Error: unsigned data type, cannot compute filtered image!\n"},
      {kTypeFloat, false, 4, "Error: Cannot compute filtered image without filter!\n"},
      {kTypeFloat, true, 4, "Error: Window size must be an odd number!\n"},
      {kTypeFloat, true, 0, "Error: Window size must be an odd number!\n"},
      {kTypeFloat, true, -1, "Error: window size below 1, cannot compute filtered image!\n"},
      {0, true, 3, "Error: unknown data type, cannot compute filtered image!\n"},
      {5128, true, 3, "Error: unknown data type, cannot compute filtered image!\n"},
  };
  const auto source = filledImage(kTypeFloat, 4, 4, 1, 1, [](int x, int, int, int) { return x; });
  for (const Case& c : cases) {
    // A new capture for each case, so that the comparison sees the output of this call alone.
    testsupport::CapturedStreams streams;
    EXPECT_EQ(source->filter2D(c.outType, c.hasKernel ? kernel : nullptr, c.size, nullptr), nullptr);
    EXPECT_EQ(streams.out(), c.line) << c.outType << " " << c.size;
  }
}

TEST(Filter2D, BoxMeansWithTheBandFilledFromTheNearestInnerPixel) {
  // Nine float ninths need not add up to exactly 1 and the output stores shorts, which is why the
  // means below are compared with a tolerance of 1.
  const float box[9] = {1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f, 1 / 9.f};
  // 9 + 9 x + 45 y: the box mean of a ramp is the ramp itself.
  const auto source =
      filledImage(kTypeShort, 5, 5, 1, 1, [](int x, int y, int, int) { return 9.0f * (1 + x + 5 * y); });
  std::unique_ptr<ImageBase> out(source->filter2D(kTypeShort, box, 3, nullptr));
  ASSERT_NE(out, nullptr);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Inner pixels run from 1 to 3 on both axes. The corner (0, 0) therefore expects the mean at
      // (1, 1), 9 * (1 + 1 + 5) = 63.
      const int ix = std::clamp(x, 1, 3), iy = std::clamp(y, 1, 3);
      EXPECT_NEAR(valueAt(*out, x, y, 0, 0), 9.0f * (1 + ix + 5 * iy), 1.0f) << x << "," << y;
    }
  }
  // A band pixel is a copy of an already stored value, so no tolerance is needed here.
  EXPECT_EQ(valueAt(*out, 0, 0, 0, 0), valueAt(*out, 1, 1, 0, 0));
  EXPECT_EQ(valueAt(*out, 4, 4, 0, 0), valueAt(*out, 3, 3, 0, 0));
  // The smallest pixel is near 63, yet the minimum is 0, because the range still counts the band
  // as it was before the fill. The maximum belongs to (3, 3): 9 * (1 + 3 + 15) = 171.
  EXPECT_EQ(out->getMin(0), 0.0f);
  EXPECT_NEAR(out->getMax(0), 9.0f * 19, 0.01f);
}

TEST(Filter2D, ScalesByAOneByOneKernelIntoTheChosenType) {
  const float twice[1] = {2};
  // The largest source value is 200 + 2 + 10 = 212, which fits an unsigned byte; its double, 424,
  // does not, so the result depends on the chosen output type.
  const auto source = filledImage(kTypeUnsignedByte, 3, 2, 1, 1, [](int x, int y, int, int) { return 200 + x + 10 * y; });
  for (int type : {kTypeFloat, kTypeShort}) {
    std::unique_ptr<ImageBase> out(source->filter2D(type, twice, 1, nullptr));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getDataType(), type);
    EXPECT_EQ(valueAt(*out, 2, 1, 0, 0), 424.0f);
    // The minimum is the doubled 200 and not 0, since a 1 x 1 kernel leaves no band to count.
    EXPECT_EQ(out->getMin(0), 400.0f);
    EXPECT_EQ(out->getMax(0), 424.0f);
  }
}

TEST(Filter2D, KernelWiderThanTheImageLeavesZerosAndReadsNoEntry) {
  // Size 9 means a radius of 4, so neither the 3 columns nor the 8 rows leave an inner pixel.
  std::vector<float> kernel(81, 1.0f);
  const auto source = filledImage(kTypeFloat, 3, 8, 1, 1, [](int, int, int, int) { return 5.0f; });
  std::unique_ptr<ImageBase> out(source->filter2D(kTypeFloat, kernel.data(), 9, nullptr));
  ASSERT_NE(out, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(valueAt(*out, x, y, 0, 0), 0.0f);
  }
  EXPECT_EQ(out->getMin(0), 0.0f);
  EXPECT_EQ(out->getMax(0), 0.0f);
  // A kernel far wider than its array could ever be: nothing of it is read.
  std::unique_ptr<ImageBase> huge(source->filter2D(kTypeFloat, kernel.data(), 100001, nullptr));
  // The size is odd and positive, so it passes the argument checks. Its square, about 10^10,
  // exceeds a 32-bit int, and the array behind the pointer has just 81 entries.
  EXPECT_NE(huge, nullptr);
}

TEST(Filter2D, FillsOnlyTheFirstVolumeAndCopiesTheSpacing) {
  std::unique_ptr<ImageBase> source(createImage(kTypeFloat));
  source->initialize(3, 3, 1, 2, 1);
  source->setSpacing(0.5f, 2, 3, 4);
  for (int t = 0; t < 2; ++t) {
    // Both volumes are filled with ones, so a 0 in the second output volume can't come from the
    // source. The index unrolls a 3 x 3 slice: i = 5 is x = 2, y = 1.
    for (int i = 0; i < 9; ++i) source->setValue(1.0f, i % 3, i / 3, 0, t, 0);
  }
  const float one[1] = {1};
  std::unique_ptr<ImageBase> out(source->filter2D(kTypeDouble, one, 1, nullptr));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->getDim(3), 2);
  EXPECT_EQ(out->getSpacing(0), 0.5f);
  EXPECT_EQ(out->getSpacing(3), 4.0f);
  EXPECT_EQ(out->getValue(2, 2, 0, 0, 0), 1.0f);
  EXPECT_EQ(out->getValue(2, 2, 0, 1, 0), 0.0f);
}

TEST(Filter2D, NoVoxelsGiveTheUntouchedRange) {
  // Without a call to initialize the image has no voxels. No value then narrows the range, and it
  // keeps its inverted start, with the minimum above the maximum.
  std::unique_ptr<ImageBase> source(createImage(kTypeInt));
  const float one[1] = {1};
  std::unique_ptr<ImageBase> out(source->filter2D(kTypeFloat, one, 1, nullptr));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->getChannels(), 1);
  EXPECT_EQ(out->getMin(0), 1e16f);
  EXPECT_EQ(out->getMax(0), -1e16f);
}

TEST(Filter2D, WritesIntoAFittingOutputAndRefusesOneThatDoesNotFit) {
  const float one[1] = {1};
  const auto source = filledImage(kTypeFloat, 4, 3, 2, 1, [](int x, int, int, int) { return x; });

  // The output holds ints although float is requested: a given output keeps its own value type. It
  // is returned as the result and still belongs to the caller, so it must not go into a
  // unique_ptr.
  ImageProbe<int> fitting;
  fitting.initialize(4, 3, 2, 1, 1);
  EXPECT_EQ(source->filter2D(kTypeFloat, one, 1, &fitting), &fitting);
  EXPECT_EQ(fitting.getValue(3, 2, 1, 0, 0), 3.0f);
  // The cursor stands after the last value: 4 * 3 * 2 voxels of one channel make 24.
  EXPECT_EQ(fitting.cursor(), 24);

  struct Case {
    int W, H, D, T, C;
    bool isFreed;
    const char* line;
  };
  // The 3 x 4 x 2 output has as many voxels as the source but swapped sides, so sizes must agree
  // axis by axis. The freed output has fitting sizes and fails just for its missing values.
  const Case cases[] = {
      {4, 3, 2, 1, 0, false, "Error: output image has the wrong size, cannot compute filtered image!\n"},
      {4, 3, 1, 1, 1, false, "Error: output image has the wrong size, cannot compute filtered image!\n"},
      {3, 4, 2, 1, 1, false, "Error: output image has the wrong size, cannot compute filtered image!\n"},
      {4, 3, 2, 1, 1, true, "Error: output image has no values, cannot compute filtered image!\n"},
  };
  for (const Case& c : cases) {
    Image<float> out;
    out.initialize(c.W, c.H, c.D, c.T, c.C);
    if (c.isFreed) out.freeData();
    testsupport::CapturedStreams streams;
    EXPECT_EQ(source->filter2D(kTypeFloat, one, 1, &out), nullptr);
    EXPECT_EQ(streams.out(), c.line);
  }
}

TEST(Filter2D, RefusesASourceWhoseValuesAreGone) {
  const float one[1] = {1};
  auto source = filledImage(kTypeFloat, 4, 3, 1, 1, [](int x, int, int, int) { return x; });
  source->freeData();
  testsupport::CapturedStreams streams;
  EXPECT_EQ(source->filter2D(kTypeFloat, one, 1, nullptr), nullptr);
  EXPECT_EQ(streams.out(), "Error: image has no values, cannot compute filtered image!\n");
}

// A value per position that no other position of the image has.
float distinct(int x, int y, int z, int c) { return static_cast<float>(c + 4 * (x + 10 * (y + 10 * z))); }

TEST(FillBorder, EveryBandVoxelTakesTheNearestInnerVoxelCornersIncluded) {
  struct Case {
    int W, H, D, C, w;
  };
  // The last case has a single inner pixel, (1, 1), whose values spread over the slice. In the 6 x
  // 5 case with w = 2 one inner row, y = 2, is left.
  const Case cases[] = {{6, 5, 2, 1, 1}, {7, 7, 1, 1, 2}, {6, 5, 1, 3, 2}, {3, 3, 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << "x" << c.D << " C " << c.C << " w " << c.w);
    auto image = filledImage(kTypeInt, c.W, c.H, c.D, c.C, distinct);
    image->fillBorder(c.w);
    for (int z = 0; z < c.D; ++z) {
      for (int y = 0; y < c.H; ++y) {
        for (int x = 0; x < c.W; ++x) {
          // Clamping x and y separately also covers the corners: in the 7 x 7 case with w = 2, (0,
          // 6) maps to (2, 4). z is not clamped, as each slice is filled from its own pixels.
          const int ix = std::clamp(x, c.w, c.W - 1 - c.w), iy = std::clamp(y, c.w, c.H - 1 - c.w);
          for (int ch = 0; ch < c.C; ++ch) ASSERT_EQ(valueAt(*image, x, y, z, ch), distinct(ix, iy, z, ch));
        }
      }
    }
  }
}

TEST(FillBorder, LeavesTheImageAloneWithoutABandOrAnInnerRegion) {
  // At w = 2 the height of 6 still has the inner rows 2 and 3, but no column is left, and one axis
  // without an inner part is enough to change nothing.
  for (int w : {0, -3, 2, 3, 50}) {
    auto image = filledImage(kTypeFloat, 4, 6, 1, 1, distinct);
    image->fillBorder(w);  // 4 <= 2 w from 2 on: no inner column left
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 4; ++x) ASSERT_EQ(valueAt(*image, x, y, 0, 0), distinct(x, y, 0, 0)) << w;
    }
  }
}

}  // namespace
