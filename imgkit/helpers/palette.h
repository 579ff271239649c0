#pragma once

// Values through a colour table: entries colours of three floats (red,
// green, blue, 0 to 1) one after the other, at least 2 of them (with fewer
// nothing is written). Each of the W x H values gives four bytes, R, G, B
// and 0, interpolated linearly between the two colours around its position.
// A range (min, max) of (0, 0) asks for the values' own; an empty range is
// widened by 1. With signedMode not 0, min < 0 < max and 0 takes the middle
// colour. NaN takes the first colour.
namespace imgkit {

void paletteMapFloats(const float* values, unsigned char* out, int W, int H, float min, float max,
                      const float* table, int entries, int signedMode);

void paletteMapInts(const int* values, unsigned char* out, int W, int H, float min, float max,
                    const float* table, int entries, int signedMode);

}  // namespace imgkit
