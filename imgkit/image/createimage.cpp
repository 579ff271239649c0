/*
 * Turns a runtime type code into the matching Image<T> behind a base pointer. Each constructor
 * stores its own ElementCode, so getDataType returns the code that was passed in.
 */
#include "imgkit/image/createimage.h"

#include "imgkit/image/image.h"

ImageBase* createImage(int code) {
  switch (code) {
    case kTypeByte: return new Image<signed char>();
    case kTypeUnsignedByte: return new Image<unsigned char>();
    case kTypeShort: return new Image<short>();
    case kTypeUnsignedShort: return new Image<unsigned short>();
    case kTypeInt: return new Image<int>();
    case kTypeUnsignedInt: return new Image<unsigned int>();
    case kTypeFloat: return new Image<float>();
    case kTypeDouble: return new Image<double>();
    default: return nullptr;
  }
}
