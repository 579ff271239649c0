#pragma once
#include "imgkit/image/imagebase.h"

// Loads an image file: a name ending in ".bmp" (case-sensitive) is read as a
// BMP file, any other as a MetaImage header naming its raw data file beside
// it. Returns a new image that the caller owns, or null. Reports the header's
// keys and any error on standard output.
ImageBase* loadImage(const char* name);

// Writes image as the MetaImage header base + ".mhd" and the raw data file
// base + ".raw" beside it. Returns 0 when both were written, 1 otherwise.
int saveMetaImage(const char* base, const ImageBase* image);
