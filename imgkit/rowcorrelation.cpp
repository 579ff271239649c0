/*
 * Adds up weighted, shifted source rows tap by tap, leaving out untouched outside x0 to x1 - 1.
 */
#include "imgkit/rowcorrelation.h"

#include <algorithm>

void correlateRow(const TapList& taps, const float* const* rows, int x0, int x1, float* out) {
  if (x1 <= x0) return;
  std::fill(out + x0, out + x1, 0.0f);
  for (const KernelTap& tap : taps) {
    const float* __restrict source = rows[tap.row] + tap.dx;
    // The restrict promises hold only if out overlaps no source row.
    float* __restrict sum = out;
    const float weight = tap.weight;
    for (int x = x0; x < x1; ++x) sum[x] += weight * source[x];
  }
}
