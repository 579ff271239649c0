#pragma once
#include "imgkit/filters/filterkernels.h"

// out[x] for x0 <= x < x1: the sum over the taps, in list order, of
// weight * rows[row][x + dx], accumulated in float from 0. Each output keeps
// the summation order of a plain loop over the kernel, so the results are
// the same to the bit however the loop is vectorised.
void correlateRow(const TapList& taps, const float* const* rows, int x0, int x1, float* out);

// Lowers *min and raises *max to the smallest and largest of the values; NaN
// values change neither.
void foldRowRange(const float* values, int count, float* min, float* max);
