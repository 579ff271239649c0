#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Reference pictures live in tests/reference_pictures/<name>.png: what the
// drawing gave when it was last known right. Mesa's llvmpipe draws the same
// pixels every time on one machine; a changed way of drawing the same scene
// may still resolve a few depth ties the other way, so a handful of pixels
// may differ, each by any amount.
constexpr int kTolerableDifferingPixels = 64;

// A pixel differs when one of its channels is off by more than this.
constexpr int kChannelTolerance = 2;

// Reads an 8-bit RGB PNG, row 0 at the top; false when there is none.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);

// Compares a picture (RGB, row 0 at the top) with its reference. The caller
// saves the picture itself as the artefact <name>.png; this saves the
// difference as <name>_difference.png: the reference dimmed, pixels off by at
// most kChannelTolerance in yellow, pixels that differ in red. Only a test
// with "Picture" in its name may compare. With SNOWVALE_REFRESH_PICTURES set
// (make reference-pictures) it keeps the picture as refreshed/<name>.png
// among the artefacts and passes.
::testing::AssertionResult matchesReferencePicture(const std::string& name, int width, int height,
                                                   const std::vector<uint8_t>& rgb);

}  // namespace testsupport
