#include "imgkit/filters/detail/rowcorrelation.h"

#include <cstring>
#include <vector>

namespace {

// Eight floats side by side: the sums of eight neighbouring outputs, each
// accumulated in its own lane in the order of the taps.
typedef float Lanes __attribute__((vector_size(32)));
constexpr int kLanes = 8;
// Four sums in flight per tap hide the latency of the additions.
constexpr int kBlock = 4 * kLanes;

struct WeightedRow {
  const float* values;  // already moved by the tap's column offset
  float weight;
};

}  // namespace

// Built for AVX2 as well where the machine has it; without FMA the results are
// the same bits either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define IMGKIT_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define IMGKIT_ROW_LOOP
#endif

IMGKIT_ROW_LOOP
void correlateRow(const TapList& taps, const float* const* rows, int x0, int x1, float* out) {
  if (x1 <= x0) return;
  std::vector<WeightedRow> sources;
  sources.reserve(taps.size());
  for (const KernelTap& tap : taps) sources.push_back({rows[tap.row] + tap.dx, tap.weight});

  int x = x0;
  for (; x + kBlock <= x1; x += kBlock) {
    // Spelled out: the four sums must stay in registers.
    Lanes sum0 = {}, sum1 = {}, sum2 = {}, sum3 = {};
    for (const WeightedRow& source : sources) {
      Lanes v0, v1, v2, v3;
      const float* p = source.values + x;
      std::memcpy(&v0, p, sizeof v0);
      std::memcpy(&v1, p + kLanes, sizeof v1);
      std::memcpy(&v2, p + 2 * kLanes, sizeof v2);
      std::memcpy(&v3, p + 3 * kLanes, sizeof v3);
      sum0 += source.weight * v0;
      sum1 += source.weight * v1;
      sum2 += source.weight * v2;
      sum3 += source.weight * v3;
    }
    std::memcpy(out + x, &sum0, sizeof sum0);
    std::memcpy(out + x + kLanes, &sum1, sizeof sum1);
    std::memcpy(out + x + 2 * kLanes, &sum2, sizeof sum2);
    std::memcpy(out + x + 3 * kLanes, &sum3, sizeof sum3);
  }
  for (; x + kLanes <= x1; x += kLanes) {
    Lanes sum = {};
    for (const WeightedRow& source : sources) {
      Lanes v;
      std::memcpy(&v, source.values + x, sizeof v);
      sum += source.weight * v;
    }
    std::memcpy(out + x, &sum, sizeof sum);
  }
  for (; x < x1; ++x) {
    float sum = 0.0f;
    for (const WeightedRow& source : sources) sum += source.weight * source.values[x];
    out[x] = sum;
  }
}

// Lane by lane the comparisons are the scalar ones, so NaN is never taken, and
// the sums hold no -0 that could tie with 0: the result is the scalar fold's.
IMGKIT_ROW_LOOP
void foldRowRange(const float* values, int count, float* min, float* max) {
  Lanes lowest = {*min, *min, *min, *min, *min, *min, *min, *min};
  Lanes highest = {*max, *max, *max, *max, *max, *max, *max, *max};
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Lanes v;
    std::memcpy(&v, values + i, sizeof v);
    lowest = v < lowest ? v : lowest;
    highest = v > highest ? v : highest;
  }
  for (int k = 0; k < kLanes; ++k) {
    if (lowest[k] < *min) *min = lowest[k];
    if (highest[k] > *max) *max = highest[k];
  }
  for (; i < count; ++i) {
    if (values[i] < *min) *min = values[i];
    if (values[i] > *max) *max = values[i];
  }
}
