// filter2D and gradient2D against OpenCV on one thread, the same 2048 x 2048
// float image and the same kernels; prints the time ratios at the end (ours
// divided by OpenCV's: below 1 is faster). Built only with
// SNOWVALE_BENCH_OPENCV (make bench-opencv).
#include "platform/terminal.h"
#include "bench/bench_images.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kKernelSizes[] = {3, 5, 7, 9};

// No zero entries, so both sides multiply every tap.
std::vector<float> denseKernel(int size) {
  std::vector<float> kernel(static_cast<std::size_t>(size * size));
  for (std::size_t i = 0; i < kernel.size(); ++i) kernel[i] = 0.01f * static_cast<float>(1 + (i * 7) % 13);
  return kernel;
}

cv::Mat benchMat() {
  const Image<float>& image = benchImage();
  return cv::Mat(kImageSize, kImageSize, CV_32F, image.getData());
}

void ourFilter(benchmark::State& state, int size) {
  const std::vector<float> kernel = denseKernel(size);
  Image<float> out;
  out.initialize(kImageSize, kImageSize, 1, 1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(benchImage().filter2D(kTypeFloat, kernel.data(), size, &out));
}

void opencvFilter(benchmark::State& state, int size) {
  std::vector<float> kernel = denseKernel(size);
  const cv::Mat kernelMat(size, size, CV_32F, kernel.data());
  const cv::Mat source = benchMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::filter2D(source, out, CV_32F, kernelMat, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
}

void ourGradient(benchmark::State& state) {
  Image<float> out;
  out.initialize(kImageSize, kImageSize, 1, 1, 2);
  for (auto _ : state) benchmark::DoNotOptimize(benchImage().gradient2D(0, nullptr, true, &out));
}

void opencvGradient(benchmark::State& state) {
  const cv::Mat source = benchMat();
  cv::Mat dx, dy;
  for (auto _ : state) {
    cv::Sobel(source, dx, CV_32F, 1, 0, 3);
    cv::Sobel(source, dy, CV_32F, 0, 1, 3);
    benchmark::DoNotOptimize(dy.data);
  }
}

// Keeps the processor time per iteration of every run (the machine may be
// shared, which wall-clock time would show) next to the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(platform::isTerminal(stdout) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  std::vector<std::string> pairs;
  for (int size : kKernelSizes) {
    const std::string name = "filter2D/" + std::to_string(size);
    benchmark::RegisterBenchmark(("ours/" + name).c_str(), ourFilter, size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("opencv/" + name).c_str(), opencvFilter, size)->Unit(benchmark::kMillisecond);
    pairs.push_back(name);
  }
  benchmark::RegisterBenchmark("ours/gradient2D", ourGradient)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("opencv/gradient2D", opencvGradient)->Unit(benchmark::kMillisecond);
  pairs.push_back("gradient2D");

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nours / OpenCV, one thread (goal: at most 2):\n");
  for (const std::string& name : pairs) {
    const auto ours = reporter.seconds.find("ours/" + name);
    const auto theirs = reporter.seconds.find("opencv/" + name);
    if (ours == reporter.seconds.end() || theirs == reporter.seconds.end()) continue;
    std::printf("  %-12s %.2f\n", name.c_str(), ours->second / theirs->second);
  }
  benchmark::Shutdown();
  return 0;
}
