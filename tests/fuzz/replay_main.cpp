// Runs a fuzz target's function once on every file of the corpus folders (or
// single files) named on the command line, as the fuzzer replays them, for
// the builds without libFuzzer. A failed check aborts; no file at all fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> corpusFiles(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (!std::filesystem::is_directory(path)) {
      files.push_back(path);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> files = corpusFiles(argc, argv);
  if (files.empty()) {
    std::cerr << "No corpus files given\n";
    return 1;
  }
  for (const std::filesystem::path& file : files) {
    std::cerr << "Running " << file.string() << "\n";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << "Cannot open " << file.string() << "\n";
      return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A buffer of exactly the input's size, as the fuzzer gives it, so that
    // ASan sees a read past its end.
    const auto input = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
  }
  std::cerr << files.size() << " corpus files passed\n";
  return 0;
}
