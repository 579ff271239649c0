#pragma once
#include "imgkit/filters/detail/filtersource.h"

// The filter operations of every element type; Image<T> hands them its
// values as a FilterSource. Each returns the output (the given one or a new
// one the caller owns), or null after an error line.

// Correlates every z slice with a size x size kernel; the band the kernel
// cannot cover takes the nearest computed values.
ImageBase* filterImage2D(FilterSource& source, int outType, const float* kernel, int size, ImageBase* out);

// The kernel and its transpose: two channels, -8 dI/dy and -8 dI/dx with the
// default kernel.
ImageBase* gradientImage2D(FilterSource& source, int outType, const float* kernel, bool keepBorder,
                           ImageBase* out);

// Second derivatives (yy, xy, xx) of a gradient, or of a one-channel image by
// way of its gradient.
ImageBase* hessianImage2D(FilterSource& source, int outType, const float* kernel, ImageBase* out);

// The 3 x 3 x 3 kernel along x, y and z, optionally followed by the value.
ImageBase* gradientImage3D(FilterSource& source, int outType, const float* kernel, bool keepBorder,
                           bool addValue, ImageBase* out);

// How many rows of the source each operation holds at one time.
constexpr int kGradient2DRows = 3;
constexpr int kHessian2DRows = 6;
constexpr int kGradient3DRows = 9;
