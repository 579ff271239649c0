#pragma once

// The element type names of MetaImage headers ("MET_" + name) and the image
// element types they stand for.
struct MetaImageType {
  int code;          // element type code (elementtype.h)
  const char* name;  // without the "MET_" prefix
  int bytes;         // size of one value in the raw data file
};

// The entry for a name with its prefix ("MET_UCHAR"), or null.
const MetaImageType* metaImageTypeNamed(const char* name);
// The entry for an element type code, or null.
const MetaImageType* metaImageTypeOf(int code);
