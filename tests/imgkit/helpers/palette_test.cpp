// Values through a colour table, plain and signed.
#include "imgkit/helpers/palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Tables hold red, green and blue from 0 to 1 for each colour in turn; the entry count passed
// along counts colours, not floats.
const float kBlackWhite[6] = {0, 0, 0, 1, 1, 1};
const float kBlueWhiteRed[9] = {0, 0, 1, 1, 1, 1, 1, 0, 0};

// Maps one value as a 1 x 1 image. The filler 7 survives when the function writes nothing.
Bytes mapped(float v, float min, float max, const float* table, int entries, int signedMode) {
  Bytes out(4, 7);
  imgkit::paletteMapFloats(&v, out.data(), 1, 1, min, max, table, entries, signedMode);
  return out;
}

TEST(PaletteMap, InterpolatesBetweenTheColoursAroundTheValue) {
  struct Case {
    float v, min, max;
    const float* table;
    int entries, signedMode;
    Bytes expected;
  };
  // The value is turned into a position between 0 and entries - 1, and the two colours around it
  // are blended. In signed mode 0 sits on the middle colour: 5 in [-10, 40] is 5 / 40 = 0.125 of
  // the way from white to red, so green is 0.875 * 255 = 223. NaN, also from 0 / 0, falls on the
  // first colour.
  const Case cases[] = {
      {5, 0, 10, kBlackWhite, 2, 0, {127, 127, 127, 0}},
      {10, 0, 10, kBlackWhite, 2, 0, {254, 254, 254, 0}},  // position 0.999
      {-3, 0, 10, kBlackWhite, 2, 0, {0, 0, 0, 0}},
      {0, -10, 10, kBlueWhiteRed, 3, 1, {255, 255, 255, 0}},
      {-10, -10, 10, kBlueWhiteRed, 3, 1, {0, 0, 255, 0}},
      {-5, -10, 10, kBlueWhiteRed, 3, 1, {127, 127, 255, 0}},
      {5, -10, 40, kBlueWhiteRed, 3, 1, {255, 223, 223, 0}},  // each half scaled on its own
      {0, -10, 10, kBlueWhiteRed, 3, 0, {255, 255, 255, 0}},
      {NAN, 0, 10, kBlueWhiteRed, 3, 0, {0, 0, 255, 0}},
      {0, -10, 0, kBlueWhiteRed, 3, 1, {0, 0, 255, 0}},  // 0 / 0
      {1, 1, 1, kBlackWhite, 2, 0, {0, 0, 0, 0}},  // widened to [1, 2]
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapped(c.v, c.min, c.max, c.table, c.entries, c.signedMode), c.expected)
        << c.v << " in [" << c.min << ", " << c.max << "] signed " << c.signedMode;
  }
}

// Limits 0 and 0 make the function look for the range, here 0 to 10. Each pixel takes four bytes,
// and a row of three is not padded.
TEST(PaletteMap, FindsItsOwnRangeAndMapsIntsTheSameWay) {
  const std::vector<int> ints = {0, 5, 10};
  const std::vector<float> floats = {0, 5, 10};
  Bytes fromInts(12, 7), fromFloats(12, 7);
  imgkit::paletteMapInts(ints.data(), fromInts.data(), 3, 1, 0, 0, kBlackWhite, 2, 0);
  imgkit::paletteMapFloats(floats.data(), fromFloats.data(), 3, 1, 0, 0, kBlackWhite, 2, 0);
  EXPECT_EQ(fromInts, (Bytes{0, 0, 0, 0, 127, 127, 127, 0, 254, 254, 254, 0}));
  EXPECT_EQ(fromFloats, fromInts);
}

TEST(PaletteMap, ATableNeedsTwoColoursAndALongOneStaysInside) {
  // With fewer than two colours there is nothing to blend, and the output is not touched.
  EXPECT_EQ(mapped(5, 0, 10, kBlackWhite, 1, 0), Bytes(4, 7));
  EXPECT_EQ(mapped(5, 0, 10, kBlackWhite, 0, 0), Bytes(4, 7));
  // With 40000 colours, m - 0.001 is m itself in float.
  std::vector<float> table(3 * 40000, 0.5f);
  // Floats near 39999 lie about 0.004 apart, so subtracting 0.001 changes nothing and the position
  // is the last colour itself. The colour after it lies outside the table and must not be read.
  EXPECT_EQ(mapped(1, 0, 1, table.data(), 40000, 0), (Bytes{127, 127, 127, 0}));
}

}  // namespace
