// The value-weighted centre of the first volume.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the centre as a mean of voxel positions, weighted by how far channel 0 lies above its
// range minimum. Only the first volume and channel 0 count, and setRange must come before
// centerOfMass because the minimum decides the weights. Without any weight, or without channels,
// the centre is NaN.
template <typename T>
class CenterOfMass : public ::testing::Test {};
TYPED_TEST_SUITE(CenterOfMass, ElementTypes);

TYPED_TEST(CenterOfMass, ASingleVoxelAboveTheMinimumIsTheCentre) {
  Image<TypeParam> image;
  image.initialize(5, 3, 2, 2, 2);
  for (int i = 0; i < 5 * 3 * 2 * 2 * 2; ++i) image.getData()[i] = 4;
  image.setValue(9, 3, 1, 0, 0, 0);
  image.setValue(100, 0, 0, 1, 0, 1);  // another channel: no weight
  image.setValue(100, 4, 2, 1, 1, 0);  // a later volume: no weight
  // Minimum 4 gives the background of fours weight 0, leaving the 9 at (3, 1, 0) with weight 5 as
  // the only contribution.
  image.setRange(4, 9, 0);
  const ImagePoint centre = image.centerOfMass();
  EXPECT_EQ(centre.x, 3.0f);
  EXPECT_EQ(centre.y, 1.0f);
  EXPECT_EQ(centre.z, 0.0f);
}

TEST(CenterOfMass, WeightsAreTheValuesAboveChannelZerosMinimum) {
  Image<float> image;
  image.initialize(3, 1, 2, 1, 1);
  const float values[] = {1, 2, 3, 1, 1, 5};  // weights 0, 1, 2 / 0, 0, 4 above min 1
  std::copy(std::begin(values), std::end(values), image.getData());
  image.setRange(1, 5, 0);
  const ImagePoint centre = image.centerOfMass();
  // Weight 1 sits at x = 1, weights 2 and 4 at x = 2, so x is 13 / 7; only the 4 lies in slice 1.
  EXPECT_FLOAT_EQ(centre.x, (1.0f + 4.0f + 8.0f) / 7.0f);
  EXPECT_EQ(centre.y, 0.0f);
  EXPECT_FLOAT_EQ(centre.z, 4.0f / 7.0f);
}

TEST(CenterOfMass, NoWeightGivesNoCentreAndNoValuesAreRefused) {
  Image<short> flat;
  flat.initialize(2, 2, 1, 1, 1);
  EXPECT_TRUE(std::isnan(flat.centerOfMass().x));

  Image<short> empty;
  testsupport::CapturedStreams streams;
  const ImagePoint none = empty.centerOfMass();
  EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y) && std::isnan(none.z));
  EXPECT_EQ(streams.out(), "Error in centerOfMass: the image has no channels\n");
}

}  // namespace
