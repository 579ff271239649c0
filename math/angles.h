#pragma once

// Pi and the full turn. Most of the game computes angles in floats; the
// double pi serves the conversions that run in double.
constexpr double kPiDouble = 3.14159265358979323846;
constexpr float kPi = static_cast<float>(kPiDouble);
constexpr float kTwoPi = 2.0f * kPi;
// Degrees.
constexpr float kFullTurn = 360.0f;
