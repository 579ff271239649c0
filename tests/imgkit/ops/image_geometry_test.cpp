// Mirroring, quarter turns and padding to powers of two, on an image whose
// values name the place they started at.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"
#include "tests/imgkit/indexed_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value now at the place that a quarter turn about axis gives voxel
// (x, y, z) of a w x h x d image: about x (x, z, h-1-y), about y (d-1-z, y, x),
// about z (y, w-1-x, z).
template <typename T>
T atTurnedPlace(const Image<T>& image, int axis, int w, int h, int d, int x, int y, int z, int t, int c) {
  // The image is already turned, so w, h and d must be the sizes from before the turn. In the 4 x
  // 3 x 2 image, voxel (1, 0, 1) goes to (1, 1, 2) about x and to (0, 2, 1) about z.
  switch (axis) {
    case 0: return image.getElement(x, z, h - 1 - y, t, c);
    case 1: return image.getElement(d - 1 - z, y, x, t, c);
    default: return image.getElement(y, w - 1 - x, z, t, c);
  }
}

// Every test gets a fresh indexed image and its own captured output, for each element type in
// turn.
template <typename T>
class ImageGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    makeIndexed(image);
    // Four different spacings, so that a swapped or forgotten pair shows.
    image.setSpacing(1.0f, 2.0f, 3.0f, 4.0f);
  }

  // The value now at (x, y, z, t, c), as the index it started as.
  int codeAt(int x, int y, int z, int t, int c) const { return static_cast<int>(image.getElement(x, y, z, t, c)); }

  // The counters are in values, not voxels: 4 x 3 x 2 with 2 channels gives stride 8, slice 24 and
  // frame 48. The number of volumes and the time spacing are fixed, as flips and turns leave them
  // alone.
  void expectGeometry(int w, int h, int d, float sx, float sy, float sz) const {
    EXPECT_EQ(image.getDim(0), w);
    EXPECT_EQ(image.getDim(1), h);
    EXPECT_EQ(image.getDim(2), d);
    EXPECT_EQ(image.getDim(3), kIndexedDim[3]);
    EXPECT_EQ(image.stride(), w * kIndexedChannels);
    EXPECT_EQ(image.sliceSize(), h * w * kIndexedChannels);
    EXPECT_EQ(image.frameSize(), d * h * w * kIndexedChannels);
    // Always 96, since a turn only reorders the sizes. A padded image holds more, so the padding
    // test checks its counters itself.
    EXPECT_EQ(image.imageSize(), indexedCode(0, 0, 0, kIndexedDim[3], 0));
    EXPECT_EQ(image.getSpacing(0), sx);
    EXPECT_EQ(image.getSpacing(1), sy);
    EXPECT_EQ(image.getSpacing(2), sz);
    EXPECT_EQ(image.getSpacing(3), 4.0f);
  }

  ImageProbe<T> image;
  testsupport::CapturedStreams streams;
};
TYPED_TEST_SUITE(ImageGeometry, ElementTypes);

TYPED_TEST(ImageGeometry, FlipMirrorsExactlyTheFlaggedAxes) {
  const int* dim = kIndexedDim;
  // Each bit of flags switches one axis, x lowest, which covers all 16 combinations. With flags 5,
  // x and z are mirrored and (0, 1, 0, 1) moves to (3, 1, 1, 1).
  for (int flags = 0; flags < 16; ++flags) {
    const bool isFlipped[4] = {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0};
    // Refilled on each pass, or the flips would add up.
    makeIndexed(this->image);
    this->image.flip(isFlipped[0], isFlipped[1], isFlipped[2], isFlipped[3]);
    forEachIndexedValue([&](int x, int y, int z, int t, int c) {
      const int to[4] = {isFlipped[0] ? dim[0] - 1 - x : x, isFlipped[1] ? dim[1] - 1 - y : y,
                         isFlipped[2] ? dim[2] - 1 - z : z, isFlipped[3] ? dim[3] - 1 - t : t};
      // ASSERT_EQ leaves only the lambda, so the remaining values are still checked after a
      // mismatch.
      ASSERT_EQ(this->codeAt(to[0], to[1], to[2], to[3], c), indexedCode(x, y, z, t, c)) << "flags " << flags;
    });
  }
  // Spacing was set once in SetUp, so this also relies on initialize, called again by makeIndexed,
  // keeping it.
  this->expectGeometry(4, 3, 2, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(this->streams.out(), "");
}

TYPED_TEST(ImageGeometry, FlippingAllAxesTwiceRestoresEveryValue) {
  this->image.flip(true, true, true, true);
  this->image.flip(true, true, true, true);
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    ASSERT_EQ(this->codeAt(x, y, z, t, c), indexedCode(x, y, z, t, c));
  });
}

TEST(Flip, OneChannelRowsReverse) {
  Image<unsigned short> image;
  image.initialize(5, 2, 1, 1, 1);
  for (int i = 0; i < 10; ++i) image.getData()[i] = static_cast<unsigned short>(i);
  image.flip(true, false, false, false);
  // With an odd width the middle value of each row, 2 and 7, stays where it is.
  const unsigned short expected[] = {4, 3, 2, 1, 0, 9, 8, 7, 6, 5};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(image.getData()[i], expected[i]) << i;
}

// The new place of (x, y, z) for each axis, with W, H, D the old sizes.
struct QuarterTurn {
  int axis;
  int newSize[3];
  float newSpacing[3];
};

TYPED_TEST(ImageGeometry, QuarterTurnMovesEveryVolumeToItsNewPlace) {
  const int w = kIndexedDim[0], h = kIndexedDim[1], d = kIndexedDim[2];
  // Size and spacing must swap together: about x, height and depth change places, so 4 x 3 x 2
  // becomes 4 x 2 x 3 and spacings 2 and 3 become 3 and 2.
  const QuarterTurn turns[] = {
      {0, {w, d, h}, {1.0f, 3.0f, 2.0f}},
      {1, {d, h, w}, {3.0f, 2.0f, 1.0f}},
      {2, {h, w, d}, {2.0f, 1.0f, 3.0f}},
  };
  for (const QuarterTurn& turn : turns) {
    makeIndexed(this->image);
    // Needed on each pass, because the previous turn swapped two spacings and makeIndexed does not
    // reset them.
    this->image.setSpacing(1.0f, 2.0f, 3.0f, 4.0f);
    // Drops the message of the previous turn, so the comparison below sees one line only.
    this->streams.clear();
    this->image.rotate90(turn.axis);
    this->expectGeometry(turn.newSize[0], turn.newSize[1], turn.newSize[2], turn.newSpacing[0], turn.newSpacing[1],
                         turn.newSpacing[2]);
    EXPECT_EQ(this->streams.out(), "Rotated image around axis " + std::to_string(turn.axis) + "\n");
    forEachIndexedValue([&](int x, int y, int z, int t, int c) {
      const int code = static_cast<int>(atTurnedPlace(this->image, turn.axis, w, h, d, x, y, z, t, c));
      ASSERT_EQ(code, indexedCode(x, y, z, t, c)) << "axis " << turn.axis;
    });
  }
}

// About z, (x, y) goes to (y, 3 - x), (3 - x, 2 - y), (2 - y, x) and back to (x, y). The image is
// not refilled between axes, since each round must end where it began.
TYPED_TEST(ImageGeometry, FourQuarterTurnsAboutOneAxisRestoreTheImage) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int turn = 0; turn < 4; ++turn) this->image.rotate90(axis);
    this->expectGeometry(4, 3, 2, 1.0f, 2.0f, 3.0f);
    forEachIndexedValue([&](int x, int y, int z, int t, int c) {
      ASSERT_EQ(this->codeAt(x, y, z, t, c), indexedCode(x, y, z, t, c)) << "axis " << axis;
    });
  }
}

TYPED_TEST(ImageGeometry, PaddingKeepsEveryVolumeAndZeroesTheRest) {
  this->image.padToPowerOfTwo();
  EXPECT_EQ(this->image.getDim(0), 4);
  EXPECT_EQ(this->image.getDim(1), 4);
  EXPECT_EQ(this->image.getDim(2), 2);
  EXPECT_EQ(this->image.getDim(3), 2);
  // Only the height grows, from 3 to 4, so a frame goes from 48 to 64 values.
  EXPECT_EQ(this->image.frameSize(), 4 * 4 * 2 * kIndexedChannels);
  EXPECT_EQ(this->image.imageSize(), 2 * this->image.frameSize());
  EXPECT_EQ(this->image.getSpacing(1), 2.0f);
  EXPECT_EQ(this->streams.out(), "Scaled to power of two, new width = 4, height = 4\n");
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    ASSERT_EQ(this->codeAt(x, y, z, t, c), indexedCode(x, y, z, t, c));
  });
  // Row 3 is all that padding added: 32 values, which with the 96 kept ones make up the whole 128.
  for (int t = 0; t < 2; ++t)
    for (int z = 0; z < 2; ++z)
      for (int x = 0; x < 4; ++x)
        for (int c = 0; c < kIndexedChannels; ++c) EXPECT_EQ(this->codeAt(x, 3, z, t, c), 0);
}

// Sizes past the blocks the copy works in, and not multiples of them, with
// one and with three channels.
TEST(QuarterTurn, LargeImagesMoveEveryValue) {
  const int w = 37, h = 21, d = 18;
  testsupport::CapturedStreams streams;
  for (int channels : {1, 3}) {
    for (int axis = 0; axis < 3; ++axis) {
      Image<int> image;
      image.initialize(w, h, d, 1, channels);
      // Up to 41958 values, so int is used to give each its own number; an 8-bit type would repeat
      // and could hide a misplaced one.
      for (int i = 0; i < w * h * d * channels; ++i) image.getData()[i] = i;
      image.rotate90(axis);
      for (int z = 0; z < d; ++z)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
              ASSERT_EQ(atTurnedPlace(image, axis, w, h, d, x, y, z, 0, c), c + channels * (x + w * (y + h * z)))
                  << "axis " << axis << " channels " << channels;
            }
    }
  }
}

TEST(PadToPowerOfTwo, ThreeByFiveBecomesFourByEight) {
  ImageProbe<unsigned char> image;
  image.initialize(3, 5, 1, 1, 1);
  // Counts from 1, so that a 0 can only be padding.
  for (int i = 0; i < 15; ++i) image.getData()[i] = static_cast<unsigned char>(i + 1);
  image.padToPowerOfTwo();
  ASSERT_EQ(image.getDim(0), 4);
  ASSERT_EQ(image.getDim(1), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      // The old row length 3 still numbers the values: (2, 4) holds 4 * 3 + 2 + 1 = 15.
      const int expected = x < 3 && y < 5 ? y * 3 + x + 1 : 0;
      EXPECT_EQ(image.getElement(x, y, 0, 0, 0), expected) << x << " " << y;
    }

  image.padToPowerOfTwo();  // already powers of two: unchanged
  EXPECT_EQ(image.getDim(0), 4);
  EXPECT_EQ(image.getDim(1), 8);
  EXPECT_EQ(image.getElement(2, 4, 0, 0, 0), 15);
}

TEST(PadToPowerOfTwo, WidthsAboveTwoToTheTwentyFirstGrowAndKeepTheirValues) {
  constexpr int kWidth = (1 << 21) + 1;  // a single-precision logarithm gives 2^21 here, below the width
  Image<unsigned char> image;
  image.initialize(kWidth, 1, 1, 1, 1);
  // This is index 2^21, the one value that would be lost if the width were taken as 2^21.
  image.getData()[kWidth - 1] = 7;
  image.padToPowerOfTwo();
  // Must stop the test on failure, as the reads below, at 2^21 and one past it, need the larger
  // width.
  ASSERT_EQ(image.getDim(0), 1 << 22);
  EXPECT_EQ(image.getElement(kWidth - 1, 0, 0, 0, 0), 7);
  EXPECT_EQ(image.getElement(kWidth, 0, 0, 0, 0), 0);
}

// A geometry too large to pad, as a header can claim: the buffer behind it is
// never read, since the sizes are refused first.
template <typename T>
class ClaimedGeometry : public Image<T> {
 public:
  // Call initialize first: it gives the image a real one-value buffer, and setGeometry then
  // replaces the sizes alone. Afterwards the sizes no longer describe the buffer, so use this only
  // for calls that refuse before reading values.
  void claim(int w, int h, int d, int t) {
    this->initialize(1, 1, 1, 1, 1);
    const int dim[4] = {w, h, d, t};
    this->setGeometry(dim);
  }
};

TEST(PadToPowerOfTwo, RefusesSizesWhosePaddedCountNoIntHolds) {
  // The second claim has 2^30 + 2^20 + 2^10 + 1 values, which an int holds, but pads to 2^21 x
  // 2^11.
  const int claims[][2] = {
      {(1 << 30) + 1, 1},              // no power of two in an int
      {(1 << 20) + 1, (1 << 10) + 1},  // fits now, 2^32 values padded
  };
  for (const auto& claim : claims) {
    ClaimedGeometry<unsigned char> image;
    image.claim(claim[0], claim[1], 1, 1);
    testsupport::CapturedStreams streams;
    image.padToPowerOfTwo();
    EXPECT_EQ(streams.out(), "Error in padToPowerOfTwo: the result would be too large\n");
    // A refusal must leave the sizes as they were.
    EXPECT_EQ(image.getDim(0), claim[0]);
    EXPECT_EQ(image.getDim(1), claim[1]);
  }
}

TEST(GeometryRefusals, RotationAxisOutsideZeroToTwoAndImagesWithoutValues) {
  ImageProbe<short> image;
  makeIndexed(image);
  testsupport::CapturedStreams streams;
  // The nearest values on either side of the allowed axes.
  for (int axis : {-1, 3}) image.rotate90(axis);
  EXPECT_EQ(streams.out(),
            "Error in rotate90: the axis must be 0, 1 or 2\n"
            "Error in rotate90: the axis must be 0, 1 or 2\n");
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    ASSERT_EQ(image.getElement(x, y, z, t, c), indexedCode(x, y, z, t, c));
  });

  streams.clear();
  Image<short> noChannels;
  noChannels.initialize(2, 2, 1, 1, 0);
  noChannels.flip(true, false, false, false);
  // Drops the values but keeps the sizes, as the width of 4 checked at the end shows. A size above
  // zero therefore does not prove that there is a buffer.
  image.freeData();
  image.rotate90(0);
  image.padToPowerOfTwo();  // nothing to pad: silent
  EXPECT_EQ(streams.out(),
            "Error in flip: the image has no channels\n"
            "Error in rotate90: the image has no values\n");
  EXPECT_EQ(image.getDim(0), 4);
}

TEST(GeometryMessages, OnlyWhileVerbose) {
  class Quiet : public Image<float> {
   public:
    // Set in a derived class, where m_verbose can be reached.
    Quiet() { m_verbose = 0; }
  } image;
  image.initialize(3, 2, 2, 1, 1);
  testsupport::CapturedStreams streams;
  image.rotate90(1);
  image.padToPowerOfTwo();
  EXPECT_EQ(streams.out(), "");
  // The turn about y makes 3 x 2 x 2 into 2 x 2 x 3. Depth 3 then stays, because padToPowerOfTwo
  // pads width and height only.
  EXPECT_EQ(image.getDim(0), 2);
  EXPECT_EQ(image.getDim(1), 2);
  EXPECT_EQ(image.getDim(2), 3);
}

}  // namespace
