// Loading image files: BMP by name, otherwise a MetaImage header.
//
// A MetaImage header is text, one "key = value" per line. The keys are read in
// order and act at once; ElementDataFile loads the raw data file (relative to
// the header's directory) with everything read so far, so the keys that shape
// the image must come before it:
//
//   NDims = 3
//   DimSize = 256 256 64
//   ElementSpacing = 1 1 2.5
//   ElementNumberOfChannels = 1        (1 when missing)
//   ElementByteOrderMSB = False        (True or 1: big-endian raw data)
//   ElementType = MET_USHORT
//   ElementDataFile = volume.raw
//
// A key is everything up to the next "=", spaces removed; numbers are read as
// formatted input and the rest of their line is dropped. The header is outside
// input: an unreadable number, a bad size, or a misplaced or repeated key
// that shapes the image ends the load with an error line and no image. A header without ElementDataFile gives the
// image of its type without values.
#include "platform/files.h"
#include "platform/paths.h"
#include "imgkit/image/checkedsize.h"
#include "imgkit/image/createimage.h"
#include "imgkit/files/bmpimage.h"
#include "imgkit/files/detail/filelimits.h"
#include "imgkit/files/imagefiles.h"
#include "imgkit/files/metaimagetypes.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

namespace {

const char kBmpSuffix[] = ".bmp";

bool hasBmpName(const std::string& name) {
  const std::string suffix = kBmpSuffix;
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ImageBase* loadBmp(const char* name) {
  auto image = std::make_unique<BmpImage>();
  if (image->readBmp(name) < 1) return nullptr;
  image->computeRange();
  return image.release();
}

std::string withoutCharacters(std::string text, const char* unwanted) {
  std::string kept;
  for (char c : text) {
    if (!std::strchr(unwanted, c)) kept += c;
  }
  return kept;
}

int64_t fileBytes(const std::string& path) {
  platform::InputFile file(path);
  file.seekg(0, std::ios::end);
  return file ? static_cast<int64_t>(file.tellg()) : -1;
}

class MetaHeaderReader {
 public:
  MetaHeaderReader(const std::string& headerPath, std::istream& in) : m_header_path(headerPath), m_in(in) {}

  // The image the header describes, or null after an error line.
  std::unique_ptr<ImageBase> read();

 private:
  using Handler = bool (MetaHeaderReader::*)();
  struct Key {
    const char* name;
    Handler handle;
  };
  static const Key kKeys[];

  bool readDimensionCount();
  bool readSizes();
  bool readSpacing();
  bool readPosition();
  bool readByteOrder();
  bool readChannels();
  bool readElementType();
  bool readHeaderSize();
  bool readDataFile();
  bool skipUnknown();

  bool fail(const std::string& message);
  void skipRestOfLine() { m_in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }
  // The rest of the line without spaces and carriage returns.
  std::string cleanedValue();
  // count values of the current key into values, then the rest of the line.
  template <typename Number>
  bool readNumbers(Number* values, int count);

  const std::string m_header_path;
  std::istream& m_in;
  std::string m_keyword;
  int m_dim[4] = {1, 1, 1, 1};
  float m_spacing[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int m_dims = 0;
  int m_channels = 1;
  int m_header_size = 0;
  bool m_is_big_endian = false;
  std::unique_ptr<ImageBase> m_image;
  bool m_has_data_file = false;
};

const MetaHeaderReader::Key MetaHeaderReader::kKeys[] = {
    {"NDims", &MetaHeaderReader::readDimensionCount},
    {"DimSize", &MetaHeaderReader::readSizes},
    {"ElementSpacing", &MetaHeaderReader::readSpacing},
    {"Position", &MetaHeaderReader::readPosition},
    {"ElementByteOrderMSB", &MetaHeaderReader::readByteOrder},
    {"ElementNumberOfChannels", &MetaHeaderReader::readChannels},
    {"ElementType", &MetaHeaderReader::readElementType},
    {"HeaderSize", &MetaHeaderReader::readHeaderSize},
    {"ElementDataFile", &MetaHeaderReader::readDataFile},
};

std::unique_ptr<ImageBase> MetaHeaderReader::read() {
  while (m_in.good()) {
    std::getline(m_in, m_keyword, '=');
    m_keyword = withoutCharacters(m_keyword, " ");
    Handler handle = &MetaHeaderReader::skipUnknown;
    for (const Key& key : kKeys) {
      if (m_keyword == key.name) handle = key.handle;
    }
    if (!(this->*handle)()) return nullptr;
  }
  if (!m_image) {
    fail("Error: MetaImage header without data type!");
    return nullptr;
  }
  m_image->setSpacing(m_spacing[0], m_spacing[1], m_spacing[2], m_spacing[3]);
  m_image->computeRange();
  std::cout << "Loaded Image, resolution " << m_dim[0] << " x " << m_dim[1] << " x " << m_dim[2] << ", min "
            << m_image->getMin(0) << ", max = " << m_image->getMax(0) << std::endl;
  return std::move(m_image);
}

bool MetaHeaderReader::fail(const std::string& message) {
  std::cout << message << std::endl;
  return false;
}

std::string MetaHeaderReader::cleanedValue() {
  std::string value;
  std::getline(m_in, value);
  return withoutCharacters(value, " \r");
}

template <typename Number>
bool MetaHeaderReader::readNumbers(Number* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(m_in >> values[i])) return fail("Error: Unreadable MetaImage value for " + m_keyword + "!");
  }
  skipRestOfLine();
  return true;
}

bool MetaHeaderReader::readDimensionCount() {
  int dims = 0;
  if (!readNumbers(&dims, 1)) return false;
  // DimSize, ElementSpacing and Position read this many values into arrays of four.
  if (dims < 1 || dims > 4) return fail("Error: MetaImage NDims must be 1 to 4!");
  m_dims = dims;
  std::cout << m_dims << " dimensions" << std::endl;
  return true;
}

bool MetaHeaderReader::readSizes() {
  if (!readNumbers(m_dim, m_dims)) return false;
  for (int size : m_dim) {
    if (size <= 0) return fail("Error: MetaImage sizes must be positive!");
  }
  std::cout << "Dimensions " << m_dim[0] << " x " << m_dim[1] << " x " << m_dim[2] << " x " << m_dim[3]
            << std::endl;
  return true;
}

bool MetaHeaderReader::readSpacing() {
  if (!readNumbers(m_spacing, m_dims)) return false;
  std::cout << "Spacing " << m_spacing[0] << " x " << m_spacing[1] << " x " << m_spacing[2] << " x " << m_spacing[3]
            << std::endl;
  return true;
}

bool MetaHeaderReader::readPosition() {
  if (!readNumbers(m_position, m_dims)) return false;
  std::cout << "Position " << m_position[0] << " x " << m_position[1] << " x " << m_position[2] << " x "
            << m_position[3] << std::endl;
  return true;
}

bool MetaHeaderReader::readByteOrder() {
  const std::string value = cleanedValue();
  m_is_big_endian = value == "True" || value == "1";
  std::cout << "MSB: " << (m_is_big_endian ? 1 : 0) << std::endl;
  return true;
}

bool MetaHeaderReader::readChannels() {
  if (!readNumbers(&m_channels, 1)) return false;
  if (m_channels <= 0) return fail("Error: MetaImage channel count must be positive!");
  std::cout << m_channels << " channels" << std::endl;
  return true;
}

bool MetaHeaderReader::readElementType() {
  const std::string value = cleanedValue();
  // A second type would silently drop the first image and any data read into it.
  if (m_image) return fail("Error: Second MetaImage data type!");
  const MetaImageType* type = metaImageTypeNamed(value.c_str());
  if (!type) return fail("Error: Unknown MetaImage data type!");
  m_image.reset(createImage(type->code));
  std::cout << "Data Type " << m_image->getDataType() << std::endl;
  return true;
}

bool MetaHeaderReader::readHeaderSize() {
  if (!readNumbers(&m_header_size, 1)) return false;
  // Only reported: the raw data is read from its first byte all the same.
  if (m_header_size != 0 && m_header_size != -1) {
    std::cout << "Warning: " << m_header_size << " bytes header" << std::endl;
  }
  return true;
}

bool MetaHeaderReader::readDataFile() {
  const std::string value = cleanedValue();
  if (!m_image) return fail("Error: MetaImage data file named before the data type!");
  // Each data file line would allocate and read the whole image again, the
  // last one winning: a small header could make the loader work for minutes.
  if (m_has_data_file) return fail("Error: Second MetaImage data file!");
  m_has_data_file = true;
  const int64_t valueBytes = metaImageTypeOf(m_image->getDataType())->bytes;
  int64_t expectedBytes = 0;
  // The image keeps a range record per channel beside its values; a count of
  // channels is as free in a header as the sizes, so the bound holds both.
  const int64_t rangeBytes = int64_t{m_channels} * int64_t{sizeof(ChannelRange)};
  if (!checkedProduct({m_dim[0], m_dim[1], m_dim[2], m_dim[3], m_channels, valueBytes}, expectedBytes) ||
      expectedBytes > kMaxFileImageBytes - rangeBytes) {
    return fail("Error: MetaImage image too large!");
  }

  // The value may name any path; it is only ever read, relative to the header.
  const std::string rawPath = platform::directoryName(m_header_path) + "/" + value;
  std::cout << "Loading file " << rawPath << std::endl;
  m_image->initialize(m_dim[0], m_dim[1], m_dim[2], m_dim[3], m_channels);
  if (m_image->getDimX() == 0) return false;  // no buffer; initialize has said so

  const int64_t availableBytes = fileBytes(rawPath);
  m_image->readRaw(rawPath.c_str());
  if (availableBytes < 0) {
    std::cout << "Warning: Cannot read raw data file " << rawPath << std::endl;
  } else if (availableBytes < expectedBytes) {
    std::cout << "Warning: Raw data file " << rawPath << " holds " << availableBytes << " of " << expectedBytes
              << " bytes" << std::endl;
  }
  if (m_is_big_endian) m_image->swapByteOrder();
  return true;
}

bool MetaHeaderReader::skipUnknown() {
  skipRestOfLine();
  if (!m_keyword.empty()) std::cout << "Warning: Unknown keyword \"" << m_keyword << "\"" << std::endl;
  return true;
}

}  // namespace

ImageBase* loadImage(const char* name) {
  if (!name) return nullptr;
  if (hasBmpName(name)) return loadBmp(name);

  platform::InputFile header(name);
  if (!header) return nullptr;
  MetaHeaderReader reader(name, header);
  return reader.read().release();
}
