/*
 * Judges a drawn picture against a stored PNG, pixel by pixel, and saves a coloured map of the
 * differences. A comparison first checks the running test's name, then either stores the picture
 * for a refresh or loads the reference and requires equal sizes. Only pixels beyond the channel
 * tolerance count towards failure; smaller deviations are just reported.
 */
#include "tests/support/picture_reference.h"

#include "tests/support/gl_window.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace testsupport {
namespace {

// Lets unique_ptr close the file on every way out of readPng.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

constexpr uint8_t kDimmedShare = 3;  // the reference at a third of its brightness

int largestChannelDifference(const uint8_t* a, const uint8_t* b) {
  int largest = 0;
  // The bytes are promoted to int before subtracting, so 10 against 250 gives 240 and does not
  // wrap.
  for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
  return largest;
}

void paint(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b) {
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
}

// `make reference-pictures` selects the picture tests by this word in their names.
bool isNamedAsPictureTest() {
  // Null when no test is running, which counts as not named.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return false;
  // The word may stand in the suite name or in the test name.
  const std::string fullName = std::string(test->test_suite_name()) + "." + test->name();
  return fullName.find("Picture") != std::string::npos;
}

}  // namespace

bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a damaged file ends as false. If that happens
  // while rows are read, width, height and rgb have already been changed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Other formats are refused because the buffer below holds exactly three bytes per pixel.
  if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) png_read_row(png, &rgb[static_cast<size_t>(y) * width * 3], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

::testing::AssertionResult matchesReferencePicture(const std::string& name, int width, int height,
                                                   const std::vector<uint8_t>& rgb) {
  if (!isNamedAsPictureTest())
    return ::testing::AssertionFailure() << "a test that compares pictures needs \"Picture\" in its name, so that "
                                            "make reference-pictures runs it";
  // Being set is enough, whatever the value; no reference is read, so a new picture needs none.
  if (std::getenv("SNOWVALE_REFRESH_PICTURES")) {
    saveArtefactPng("refreshed/" + name, width, height, rgb);
    return ::testing::AssertionSuccess() << name << ": kept for the references";
  }
  const std::string referencePath = std::string(SNOWVALE_REFERENCE_DIR) + "/" + name + ".png";
  int referenceWidth = 0;
  int referenceHeight = 0;
  std::vector<uint8_t> reference;
  if (!readPng(referencePath, referenceWidth, referenceHeight, reference))
    return ::testing::AssertionFailure() << "no reference picture " << referencePath;
  // Must come before the loop, which uses the same index for both pictures.
  if (referenceWidth != width || referenceHeight != height)
    return ::testing::AssertionFailure() << name << ": " << width << " x " << height << " against a reference of "
                                         << referenceWidth << " x " << referenceHeight;

  std::vector<uint8_t> difference(rgb.size());
  int differing = 0;
  int slightlyOff = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // The worst channel decides: offsets of 0, 2 and 3 give 3, which is over the tolerance of 2.
    const int off = largestChannelDifference(&rgb[i], &reference[i]);
    uint8_t* shown = &difference[i];
    if (off > kChannelTolerance) {
      ++differing;
      paint(shown, 255, 0, 0);
    } else if (off > 0) {
      ++slightlyOff;
      paint(shown, 255, 255, 0);
    } else {
      paint(shown, reference[i] / kDimmedShare, reference[i + 1] / kDimmedShare, reference[i + 2] / kDimmedShare);
    }
  }
  // Saved before the verdict, so a passing comparison leaves its map as well.
  const std::string differencePath = saveArtefactPng(name + "_difference", width, height, difference);
  // Exactly 64 differing pixels still pass; 65 fail.
  if (differing > kTolerableDifferingPixels)
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << referencePath
                                         << " (at most " << kTolerableDifferingPixels << " may), " << slightlyOff
                                         << " more are slightly off; see " << differencePath;
  return ::testing::AssertionSuccess() << name << ": " << differing << " pixels differ, " << slightlyOff
                                       << " slightly off";
}

}  // namespace testsupport
