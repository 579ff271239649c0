/*
 * Maps the type names of MetaImage headers to element type codes and back by a linear search of
 * one constant table, so every non-null result points into that table and is never the caller's to
 * free.
 */
#include "imgkit/files/metaimagetypes.h"

#include "imgkit/image/elementtype.h"

#include <cstring>

namespace {

const char kPrefix[] = "MET_";

const MetaImageType kTypes[] = {
    {kTypeUnsignedByte, "UCHAR", 1}, {kTypeByte, "CHAR", 1},     {kTypeUnsignedShort, "USHORT", 2},
    {kTypeShort, "SHORT", 2},        {kTypeUnsignedInt, "UINT", 4}, {kTypeInt, "INT", 4},
    {kTypeFloat, "FLOAT", 4},        {kTypeDouble, "DOUBLE", 8},
};

}  // namespace

const MetaImageType* metaImageTypeNamed(const char* name) {
  const std::size_t prefixLength = sizeof kPrefix - 1;
  if (std::strncmp(name, kPrefix, prefixLength) != 0) return nullptr;
  for (const MetaImageType& type : kTypes) {
    // The match is exact and case-sensitive: "MET_uchar" finds nothing.
    if (std::strcmp(name + prefixLength, type.name) == 0) return &type;
  }
  return nullptr;
}

const MetaImageType* metaImageTypeOf(int code) {
  for (const MetaImageType& type : kTypes) {
    if (type.code == code) return &type;
  }
  return nullptr;
}
