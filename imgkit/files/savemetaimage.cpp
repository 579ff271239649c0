// Saving images as a MetaImage header (format in loadimage.cpp) and its raw
// data file. The header names the raw file without a directory, because a
// reader resolves that name against the header's own directory.
#include "imgkit/files/imagefiles.h"
#include "imgkit/files/metaimagetypes.h"

#include <cstdio>
#include <string>

namespace {

std::string fileNamePart(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sizes written: all four when there is time, three for a volume, else two.
int writtenDimensions(const ImageBase& image) {
  if (image.getDim(3) != 1) return 4;
  if (image.getDim(2) != 1) return 3;
  return 2;
}

bool writeHeader(std::FILE* file, const ImageBase& image, const MetaImageType& type, const std::string& rawName) {
  const int n = writtenDimensions(image);
  std::fprintf(file, "NDims = %i\n", n);
  std::fprintf(file, "DimSize =");
  for (int i = 0; i < n; ++i) std::fprintf(file, " %i", image.getDim(i));
  std::fprintf(file, "\nElementSpacing =");
  for (int i = 0; i < n; ++i) std::fprintf(file, " %f", image.getSpacing(i));
  std::fprintf(file, "\nPosition =");
  for (int i = 0; i < n; ++i) std::fprintf(file, " 0");
  std::fprintf(file, "\nElementByteOrderMSB = False\n");
  if (image.getChannels() > 1) std::fprintf(file, "ElementNumberOfChannels = %i\n", image.getChannels());
  std::fprintf(file, "ElementType = MET_%s\n", type.name);
  std::fprintf(file, "ElementDataFile = %s\n", rawName.c_str());
  return std::ferror(file) == 0;
}

}  // namespace

int saveMetaImage(const char* base, const ImageBase* image) {
  if (!base || !image) return 1;
  const MetaImageType* type = metaImageTypeOf(image->getDataType());
  if (!type) return 1;

  const std::string rawPath = std::string(base) + ".raw";
  std::FILE* file = std::fopen((std::string(base) + ".mhd").c_str(), "w");
  if (!file) return 1;
  const bool isWritten = writeHeader(file, *image, *type, fileNamePart(rawPath));
  const bool isClosed = std::fclose(file) == 0;
  if (!isWritten || !isClosed) return 1;
  return image->writeRaw(rawPath.c_str()) == 0 ? 0 : 1;
}
