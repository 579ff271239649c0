// The filter and derivative operations on a 2048 x 2048 float image and a
// 256^3 short volume, each into an output made once beforehand.
#include "bench/bench_images.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The weights are equal and sum to about 1, so the filter averages: size 3 gives nine weights of
// 1/9.
std::vector<float> boxKernel(int size) {
  return std::vector<float>(static_cast<std::size_t>(size * size), 1.0f / static_cast<float>(size * size));
}

void Filter2D(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::vector<float> kernel = boxKernel(size);
  Image<float> out;
  out.initialize(kImageSize, kImageSize, 1, 1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(benchImage().filter2D(kTypeFloat, kernel.data(), size, &out));
  state.SetItemsProcessed(state.iterations() * kImageSize * kImageSize);
}
// Sizes 3, 5, 7 and 9, all odd, so that each kernel has a centre pixel.
BENCHMARK(Filter2D)->DenseRange(3, 9, 2)->Unit(benchmark::kMillisecond);

void Gradient2D(benchmark::State& state) {
  Image<float> out;
  out.initialize(kImageSize, kImageSize, 1, 1, 2);
  for (auto _ : state) benchmark::DoNotOptimize(benchImage().gradient2D(0, nullptr, true, &out));
  state.SetItemsProcessed(state.iterations() * kImageSize * kImageSize);
}
BENCHMARK(Gradient2D)->Unit(benchmark::kMillisecond);

// Includes the gradient that a one-channel image takes first.
void Hessian2D(benchmark::State& state) {
  Image<float> out;
  // A 2D Hessian is symmetric, so three values describe it at each pixel: two pure second
  // derivatives and one mixed.
  out.initialize(kImageSize, kImageSize, 1, 1, 3);
  for (auto _ : state) benchmark::DoNotOptimize(benchImage().hessian2D(0, nullptr, &out));
  state.SetItemsProcessed(state.iterations() * kImageSize * kImageSize);
}
BENCHMARK(Hessian2D)->Unit(benchmark::kMillisecond);

void FillBorder(benchmark::State& state) {
  // fillBorder changes its image, so this benchmark makes its own; benchImage hands out a const
  // one that the other 2D benchmarks share.
  auto image = randomImage<float>(kImageSize, kImageSize, 1, 256);
  for (auto _ : state) image->fillBorder(4);
}
BENCHMARK(FillBorder)->Unit(benchmark::kMillisecond);

void Gradient3D(benchmark::State& state) {
  Image<short> out;
  out.initialize(kVolumeSize, kVolumeSize, kVolumeSize, 1, 3);
  for (auto _ : state) benchmark::DoNotOptimize(benchVolume().gradient3D(0, nullptr, true, false, &out));
  // Counts voxels, 16777216 an iteration. The 64-bit iteration count comes first, which keeps the
  // product in 64 bits; a 32-bit int would overflow at 128 iterations.
  state.SetItemsProcessed(state.iterations() * kVolumeSize * kVolumeSize * kVolumeSize);
}
BENCHMARK(Gradient3D)->Unit(benchmark::kMillisecond);

}  // namespace
