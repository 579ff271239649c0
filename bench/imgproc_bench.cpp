// The processing operations on realistic sizes, each beside its
// value-by-value form (naive_imgproc.h) where there is one: a 512 x 512 x 64
// short volume and a 2048 x 2048 float image, both of noise.
//
//   build/bench/bench_imgproc --benchmark_filter=Downsample
#include "imgkit/image/image.h"
#include "bench/naive_imgproc.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Noise from a fixed linear congruential sequence, so every run sees the
// same values.
template <typename T>
void fillWithNoise(Image<T>& image, float scale) {
  uint32_t state = 2143;
  image.resetCursor();
  // putNext stores a value and tells whether to go on, so the loop ends when it returns false. The
  // top 24 bits of the state fit a float exactly and are scaled to 0 up to just below scale: with
  // scale 4096, a state >> 8 of 8388608 gives 2048.
  do {
    state = state * 1664525u + 1013904223u;
  } while (image.putNext(static_cast<float>(state >> 8) * (scale / 16777216.0f)));
}

// Images that keep the progress messages of the in-place operations to
// themselves.
template <typename T>
class QuietImage : public Image<T> {
 public:
  // this-> is needed because the base class depends on T; the bare name would not be looked up
  // there.
  QuietImage() { this->m_verbose = 0; }
};

// The caller owns the image. Both images below get a range narrower than their noise, such as 100
// to 3000 against 0 to 4096, so values outside the range occur too.
template <typename T>
Image<T>* makeNoise(int w, int h, int d, float scale, float min, float max) {
  auto* image = new QuietImage<T>();
  image->initialize(w, h, d, 1, 1);
  fillWithNoise(*image, scale);
  image->setRange(min, max, 0);
  return image;
}

// Built on the first call and kept until the program ends, so the benchmarks share one copy and an
// operation that works in place leaves its result to those after it.
Image<short>& volume() {
  static Image<short>* image = makeNoise<short>(512, 512, 64, 4096.0f, 100.0f, 3000.0f);
  return *image;
}

// The range maps its maximum to 254 in float, to 255 in double.
Image<float>& picture() {
  static Image<float>* image = makeNoise<float>(2048, 2048, 1, 1.0f, 0.1f, 0.7f);
  return *image;
}

// The cast comes first so that the whole product is computed in 64 bits: 512 * 512 * 64 = 16777216
// for the volume, 4194304 for the picture.
int64_t valueCount(const ImageBase& image) {
  return static_cast<int64_t>(image.getDim(0)) * image.getDim(1) * image.getDim(2) * image.getDim(3) *
         image.getChannels();
}

// Each benchmark runs once on the volume (argument 0) and once on the picture (1).
ImageBase& subject(const benchmark::State& state) {
  if (state.range(0) == 0) return volume();
  return picture();
}

// Called after the timed loop, when iterations() is final. Items are input values, so the rates of
// both forms of an operation compare directly.
void countValues(benchmark::State& state, const ImageBase& image) {
  state.SetItemsProcessed(state.iterations() * valueCount(image));
}

// Halves x and y only: 512 x 512 x 64 becomes 256 x 256 x 64. The result is freed within each
// pass, so its allocation and release are timed.
void BM_DownsampleNaive(benchmark::State& state) {
  const int factor[4] = {2, 2, 1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(naive::downsample(subject(state), factor));
  countValues(state, subject(state));
}

void BM_DownsampleTyped(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<ImageBase> reduced(subject(state).downsample(2, 2, 1, 1, true));
    benchmark::DoNotOptimize(reduced.get());
  }
  countValues(state, subject(state));
}

void BM_FlipNaive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naive::flipXY(subject(state)));
  countValues(state, subject(state));
}

// Mirrors the shared image itself, so a second pass undoes the first. The sizes stay the same,
// which keeps the count after the loop right.
void BM_FlipTyped(benchmark::State& state) {
  for (auto _ : state) subject(state).flip(true, true, false, false);
  countValues(state, subject(state));
}

void BM_Rotate90Naive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naive::rotateAboutZ(subject(state)));
  countValues(state, subject(state));
}

// Four turns bring the volume back, so every run sees the same sizes.
void BM_Rotate90Typed(benchmark::State& state) {
  for (auto _ : state) subject(state).rotate90(2);
  countValues(state, subject(state));
}

void BM_PadToPowerOfTwoTyped(benchmark::State& state) {
  for (auto _ : state) subject(state).padToPowerOfTwo();  // already powers of two: a copy each time
  countValues(state, subject(state));
}

// Inverts in place. In the volume v becomes 3100 - v: 4000 turns into -900, which a short still
// holds, and the next pass brings 4000 back.
void BM_InvertNaive(benchmark::State& state) {
  for (auto _ : state) naive::invert(subject(state));
  countValues(state, subject(state));
}

void BM_InvertTyped(benchmark::State& state) {
  for (auto _ : state) subject(state).invert();
  countValues(state, subject(state));
}

void BM_ToTexture16Naive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naive::texture<unsigned short>(subject(state), 65535.0));
  countValues(state, subject(state));
}

void BM_ToTexture16Typed(benchmark::State& state) {
  // Allocated once, outside the timed loop, with room for one level per value.
  std::vector<unsigned short> texels(static_cast<size_t>(valueCount(subject(state))));
  for (auto _ : state) benchmark::DoNotOptimize(subject(state).toTexture16(texels.data(), false));
  countValues(state, subject(state));
}

void BM_ToTexture8Typed(benchmark::State& state) {
  std::vector<unsigned char> texels(static_cast<size_t>(valueCount(subject(state))));
  for (auto _ : state) benchmark::DoNotOptimize(subject(state).toTexture8(texels.data(), false));
  countValues(state, subject(state));
}

// Only slice 0 is converted, so the items are width times height, 262144 for the volume, and not
// valueCount.
void BM_GetSlice8Naive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naive::slice8(subject(state), 0, 0));
  state.SetItemsProcessed(state.iterations() * subject(state).getDimX() * subject(state).getDimY());
}

void BM_GetSlice8Typed(benchmark::State& state) {
  std::vector<unsigned char> bytes(static_cast<size_t>(subject(state).getDimX() * subject(state).getDimY()));
  for (auto _ : state) benchmark::DoNotOptimize(subject(state).getSlice8(bytes.data(), 0, 0, false));
  state.SetItemsProcessed(state.iterations() * subject(state).getDimX() * subject(state).getDimY());
}

void BM_CenterOfMassNaive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naive::centerOfMass(subject(state)));
  countValues(state, subject(state));
}

void BM_CenterOfMassTyped(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(subject(state).centerOfMass());
  countValues(state, subject(state));
}

// 4096 points spread through the volume's tricubic box.
std::vector<ImagePoint> samplePoints() {
  std::vector<ImagePoint> points;
  uint32_t state = 7;
  auto next = [&state](float span) {
    state = state * 1664525u + 1013904223u;
    return 1.0f + static_cast<float>(state >> 8) * (span / 16777216.0f);
  };
  // x and y lie between 1 and 509, z between 1 and 61. Tricubic sampling reads from one before the
  // whole part to two after it, so even 509 needs only columns 508 to 511 of 512. A smaller volume
  // would need smaller spans. Braces evaluate left to right, which fixes the order of the three
  // calls.
  for (int i = 0; i < 4096; ++i) points.push_back({next(508.0f), next(508.0f), next(60.0f)});
  return points;
}

// Both forms get the same points, made before the loop and so not timed. The sum is handed to
// DoNotOptimize, or the compiler could drop the sampling.
template <typename Sample>
void samplePointsBy(benchmark::State& state, Sample sample) {
  const std::vector<ImagePoint> points = samplePoints();
  for (auto _ : state) {
    float sum = 0.0f;
    for (const ImagePoint& p : points) sum += sample(p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_TrilinearNaive(benchmark::State& state) {
  samplePointsBy(state, [](const ImagePoint& p) { return naive::trilinear(volume(), p.x, p.y, p.z); });
}

void BM_TrilinearTyped(benchmark::State& state) {
  samplePointsBy(state, [](const ImagePoint& p) { return volume().getTrilinearValue(p.x, p.y, p.z); });
}

void BM_TricubicNaive(benchmark::State& state) {
  samplePointsBy(state, [](const ImagePoint& p) { return naive::tricubic(volume(), p.x, p.y, p.z); });
}

void BM_TricubicTyped(benchmark::State& state) {
  samplePointsBy(state, [](const ImagePoint& p) { return volume().getTricubicValue(p.x, p.y, p.z); });
}

}  // namespace

// Argument 0: the short volume; 1: the float picture.
#define IMAGE_BENCHMARK(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

IMAGE_BENCHMARK(BM_DownsampleNaive);
IMAGE_BENCHMARK(BM_DownsampleTyped);
IMAGE_BENCHMARK(BM_FlipNaive);
IMAGE_BENCHMARK(BM_FlipTyped);
IMAGE_BENCHMARK(BM_Rotate90Naive);
IMAGE_BENCHMARK(BM_Rotate90Typed);
IMAGE_BENCHMARK(BM_PadToPowerOfTwoTyped);
IMAGE_BENCHMARK(BM_InvertNaive);
IMAGE_BENCHMARK(BM_InvertTyped);
IMAGE_BENCHMARK(BM_ToTexture16Naive);
IMAGE_BENCHMARK(BM_ToTexture16Typed);
IMAGE_BENCHMARK(BM_ToTexture8Typed);
IMAGE_BENCHMARK(BM_GetSlice8Naive);
IMAGE_BENCHMARK(BM_GetSlice8Typed);
IMAGE_BENCHMARK(BM_CenterOfMassNaive);
IMAGE_BENCHMARK(BM_CenterOfMassTyped);
// No argument here: these read the volume directly and do not call state.range.
BENCHMARK(BM_TrilinearNaive);
BENCHMARK(BM_TrilinearTyped);
BENCHMARK(BM_TricubicNaive);
BENCHMARK(BM_TricubicTyped);
