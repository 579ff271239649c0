// The MetaImage loader on a header and a raw data file cut from one input:
// the header is everything before the first zero byte, the raw data file
// (data.raw beside the header) everything after it; an input without a zero
// byte has no raw data file. An image with values that the loader gives must
// save and load again to the same element type, sizes, channels and values.
#include "imgkit/image/elementtype.h"
#include "imgkit/image/image.h"
#include "imgkit/files/imagefiles.h"
#include "imgkit/files/metaimagetypes.h"
#include "tests/support/captured_streams.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Larger images take the same paths through saving and loading, only slower:
// they are loaded and checked, but not saved again.
constexpr uintmax_t kMaxRoundTripBytes = uintmax_t{1} << 24;

template <typename T>
const void* valuesAs(const ImageBase& image) {
  const auto* typed = dynamic_cast<const Image<T>*>(&image);
  FUZZ_CHECK(typed != nullptr);
  return typed->getData();
}

const void* valuesOf(const ImageBase& image) {
  switch (image.getDataType()) {
    case kTypeByte: return valuesAs<signed char>(image);
    case kTypeUnsignedByte: return valuesAs<unsigned char>(image);
    case kTypeShort: return valuesAs<short>(image);
    case kTypeUnsignedShort: return valuesAs<unsigned short>(image);
    case kTypeInt: return valuesAs<int>(image);
    case kTypeUnsignedInt: return valuesAs<unsigned int>(image);
    case kTypeFloat: return valuesAs<float>(image);
    case kTypeDouble: return valuesAs<double>(image);
    default: return nullptr;
  }
}

uintmax_t valueBytes(const ImageBase& image) {
  uintmax_t values = static_cast<uintmax_t>(image.getChannels());
  for (int i = 0; i < 4; ++i) values *= static_cast<uintmax_t>(image.getDim(i));
  return values * static_cast<uintmax_t>(metaImageTypeOf(image.getDataType())->bytes);
}

bool hasValues(const ImageBase& image) { return valuesOf(image) != nullptr; }

struct Loaded {
  std::unique_ptr<ImageBase> image;
  std::string console;
};

Loaded load(const std::string& headerPath) {
  testsupport::CapturedStreams streams;
  Loaded loaded;
  loaded.image.reset(loadImage(headerPath.c_str()));
  loaded.console = streams.out();
  return loaded;
}

bool hasLineStarting(const std::string& console, const std::string& start) {
  return console.compare(0, start.size(), start) == 0 || console.find("\n" + start) != std::string::npos;
}

void checkLoaded(const Loaded& loaded) {
  if (!loaded.image) {
    // Every refusal of a header that could be opened names itself.
    FUZZ_CHECK(hasLineStarting(loaded.console, "Error"));
    return;
  }
  FUZZ_CHECK(hasLineStarting(loaded.console, "Loaded Image, resolution "));
  const ImageBase& image = *loaded.image;
  FUZZ_CHECK(metaImageTypeOf(image.getDataType()) != nullptr);
  if (!hasValues(image)) {
    // A header without a data file: the image of its type, without values.
    FUZZ_CHECK(image.getChannels() == 0 && valueBytes(image) == 0);
    return;
  }
  FUZZ_CHECK(image.getChannels() >= 1);
  for (int i = 0; i < 4; ++i) FUZZ_CHECK(image.getDim(i) >= 1);
}

void checkSameImage(const ImageBase& copy, const ImageBase& image) {
  FUZZ_CHECK(copy.getDataType() == image.getDataType());
  FUZZ_CHECK(copy.getChannels() == image.getChannels());
  for (int i = 0; i < 4; ++i) FUZZ_CHECK(copy.getDim(i) == image.getDim(i));
  FUZZ_CHECK(std::memcmp(valuesOf(copy), valuesOf(image), valueBytes(image)) == 0);
}

void writeInput(const uint8_t* data, std::size_t size, const std::string& headerPath, const std::string& rawPath) {
  const uint8_t* end = data + size;
  const uint8_t* zero = std::find(data, end, uint8_t{0});
  fuzzsupport::writeBytes(headerPath, data, static_cast<std::size_t>(zero - data));
  if (zero == end) {
    std::filesystem::remove(rawPath);
  } else {
    fuzzsupport::writeBytes(rawPath, zero + 1, static_cast<std::size_t>(end - zero - 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string headerPath = fuzzsupport::scratchFile("image.mhd");
  writeInput(data, size, headerPath, fuzzsupport::scratchFile("data.raw"));
  const Loaded loaded = load(headerPath);
  checkLoaded(loaded);
  if (!loaded.image || !hasValues(*loaded.image) || valueBytes(*loaded.image) > kMaxRoundTripBytes) return 0;

  const std::string copyBase = fuzzsupport::scratchFile("copy");
  FUZZ_CHECK(saveMetaImage(copyBase.c_str(), loaded.image.get()) == 0);
  const Loaded copy = load(copyBase + ".mhd");
  FUZZ_CHECK(copy.image != nullptr);
  checkSameImage(*copy.image, *loaded.image);
  return 0;
}
