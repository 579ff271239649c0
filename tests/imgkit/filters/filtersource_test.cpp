// Every filter and derivative on images that lack one of their sizes. Rows
// without values (no columns, no volume, no channels) are refused with the
// operation's error line; an image without rows (no height or depth) gives
// an output without values. Run under the sanitizers, this also shows that
// no value outside the image is read.
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"
#include "tests/support/captured_streams.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

namespace {

const float kOne[1] = {1};

struct Operation {
  const char* name;
  const char* what;  // as the operation's error lines name its result
  int channels;      // of the source it is given
  int smallest[3];   // the least width, height and depth it computes on
  const char* progress;  // its lines on a result without values (m_verbose is set)
  std::function<ImageBase*(const ImageBase&)> run;
};

constexpr const char* kGradient3DLines = "Computing 3D gradient...\nDone. Range = [1e+16..-1e+16]\n";

const Operation kOperations[] = {
    {"filter2D", "filtered image", 1, {0, 0, 0}, "",
     [](const ImageBase& image) { return image.filter2D(kTypeFloat, kOne, 1, nullptr); }},
    {"gradient2D with border", "gradient", 1, {0, 0, 0}, "",
     [](const ImageBase& image) { return image.gradient2D(kTypeFloat, nullptr, true, nullptr); }},
    {"gradient2D without border", "gradient", 1, {3, 3, 0}, "",
     [](const ImageBase& image) { return image.gradient2D(kTypeFloat, nullptr, false, nullptr); }},
    {"hessian2D of an image", "hessian", 1, {0, 0, 0}, "",
     [](const ImageBase& image) { return image.hessian2D(kTypeFloat, nullptr, nullptr); }},
    {"hessian2D of a gradient", "hessian", 2, {0, 0, 0}, "",
     [](const ImageBase& image) { return image.hessian2D(kTypeFloat, nullptr, nullptr); }},
    {"gradient3D with border and value", "gradient", 1, {0, 0, 0}, kGradient3DLines,
     [](const ImageBase& image) { return image.gradient3D(kTypeFloat, nullptr, true, true, nullptr); }},
    {"gradient3D without border", "gradient", 1, {3, 3, 3}, kGradient3DLines,
     [](const ImageBase& image) { return image.gradient3D(kTypeFloat, nullptr, false, false, nullptr); }},
};

std::string refusal(const char* reason, const char* what) {
  return std::string("Error: ") + reason + ", cannot compute " + what + "!\n";
}

// A 3 x 3 x 3 image of one volume with one size set to 0; a float image of
// one channel is read in place, every other through converted rows.
struct Shape {
  const char* what;
  int dims[4];
  bool isChannelless;
  bool hasRows;
};

const Shape kShapes[] = {
    {"no columns", {0, 3, 3, 1}, false, true}, {"no rows", {3, 0, 3, 1}, false, false},
    {"no slices", {3, 3, 0, 1}, false, false}, {"no volume", {3, 3, 3, 0}, false, true},
    {"no channels", {3, 3, 3, 1}, true, true},
};

TEST(FilterSource, EveryOperationOnImagesWithEachSizeZeroInTurn) {
  for (int type : {kTypeFloat, kTypeShort}) {
    for (const Shape& shape : kShapes) {
      for (const Operation& op : kOperations) {
        SCOPED_TRACE(testing::Message() << op.name << " on " << shape.what << ", type " << type);
        std::unique_ptr<ImageBase> image(createImage(type));
        image->initialize(shape.dims[0], shape.dims[1], shape.dims[2], shape.dims[3],
                          shape.isChannelless ? 0 : op.channels);
        bool isTooSmall = false;
        for (int axis = 0; axis < 3; ++axis) isTooSmall = isTooSmall || shape.dims[axis] < op.smallest[axis];

        testsupport::CapturedStreams streams;
        std::unique_ptr<ImageBase> out(op.run(*image));
        if (shape.hasRows) {
          EXPECT_EQ(out, nullptr);
          EXPECT_EQ(streams.out(), refusal("image has no values", op.what));
        } else if (isTooSmall) {
          EXPECT_EQ(out, nullptr);
          EXPECT_EQ(streams.out(), refusal("image too small", op.what));
        } else {
          ASSERT_NE(out, nullptr);
          EXPECT_EQ(streams.out(), op.progress);
          EXPECT_EQ(out->getMin(0), 1e16f);
          EXPECT_EQ(out->getMax(0), -1e16f);
        }
      }
    }
  }
}

// The two ways downsample leaves an image with sizes but without values.
TEST(FilterSource, ImagesLeftWithoutValuesByDownsampleAreRefused) {
  std::unique_ptr<ImageBase> volumeless(createImage(kTypeFloat));
  volumeless->initialize(5, 5, 1, 1, 1);
  EXPECT_EQ(volumeless->downsample(1, 1, 1, 2, false), nullptr);
  ASSERT_EQ(volumeless->getDim(0), 5);
  ASSERT_EQ(volumeless->getDim(3), 0);

  std::unique_ptr<ImageBase> wide(createImage(kTypeShort));
  wide->initialize(4, 4, 2, 1, 1);
  std::unique_ptr<ImageBase> columnless(wide->downsample(INT_MAX, 1, 1, 1, true));
  ASSERT_NE(columnless, nullptr);
  ASSERT_EQ(columnless->getDim(0), 0);
  ASSERT_EQ(columnless->getDim(1), 4);

  for (const ImageBase* image : {volumeless.get(), columnless.get()}) {
    for (const Operation& op : kOperations) {
      if (op.channels != 1) continue;
      SCOPED_TRACE(testing::Message() << op.name << " on " << image->getDim(0) << " x " << image->getDim(1)
                                      << " x " << image->getDim(2) << " x " << image->getDim(3));
      testsupport::CapturedStreams streams;
      EXPECT_EQ(op.run(*image), nullptr);
      EXPECT_EQ(streams.out(), refusal("image has no values", op.what));
    }
  }
}

}  // namespace
