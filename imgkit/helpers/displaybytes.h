#pragma once
#include "imgkit/image/imagebase.h"

// Exports to bytes for display. Grey-level textures have rows of
// w = nextPowerOfTwo(W) bytes, pixel (x, y) at byte x + w y; the bytes of a
// row past W - 1 are not written. A range (min, max) of (0, 0) asks for the
// data's own; an empty range is widened by 1. Half mode covers the top-left
// W/2 x H/2 quarter only, with the same row lengths. A width whose power of
// two no int can hold writes nothing.
namespace imgkit {

// (v - min) 255 / (max - min), limited to 0..255, per value of a W x H
// float array.
void floatsToTexture8(const float* values, unsigned char* out, int W, int H, float min, float max, bool half);

// The length of each pair of a W x H vector field, scaled like
// floatsToTexture8 but keeping the low 8 bits instead of limiting; the
// automatic range is that of the lengths.
void fieldMagnitudeToTexture8(const float* field, unsigned char* out, int W, int H, float min, float max,
                              bool half);

// The same for an image read as pairs of values (a two-channel image such as
// a gradient), W x H pairs, always with its own range. It stops where the
// image runs out of pairs.
void imageMagnitudeToTexture8(ImageBase* image, unsigned char* out);

// Up to three channels (n = the image's channel count, at most 3) of a W x H
// array of n floats per pixel as R, G, B and a fourth byte of 0, four bytes
// per pixel, rows not padded: R = channel 0, G = channel 1, B = channel n - 1;
// one channel gives grey. Ranges are the image's (used as they are; an empty
// one gives 0) or, without useImageRanges, each channel's own in the array.
void channelsToRgba(const float* values, unsigned char* out, int W, int H, const ImageBase* image,
                    bool useImageRanges);

}  // namespace imgkit
