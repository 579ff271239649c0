#include "math/angles.h"

#include <gtest/gtest.h>

// The figures, trees and poles are drawn from these floats, and the reference
// pictures compare pixel for pixel: the one pi must keep exactly these values.
TEST(Angles, PiAndTwoPiAreTheFloatsTheShapesAreDrawnWith) {
  EXPECT_EQ(kPi, 3.1415927f);
  EXPECT_EQ(kTwoPi, 6.2831855f);
  EXPECT_EQ(kPi / 4.0f, 0.7853982f);
  EXPECT_EQ(kPiDouble, 3.14159265358979323846);
  EXPECT_EQ(kFullTurn, 360.0f);
}
