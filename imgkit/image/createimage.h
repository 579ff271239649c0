#pragma once
#include "imgkit/image/imagebase.h"

// A new, empty image (no sizes, no buffer) of the element type with that code
// (see elementtype.h), owned by the caller; null for any other code.
ImageBase* createImage(int code);
