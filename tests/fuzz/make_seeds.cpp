// Writes the seed inputs of every fuzz target into <corpus folder>/<target>/:
// small files of every kind the readers accept, made by our own writers where
// there is one, and the bad files of the readers' tests. Run by make
// fuzz-seeds; the results are kept in the repository. Inputs the fuzzer has
// found stay beside them as finding-* files.
#include "imgkit/image/alignedalloc.h"
#include "imgkit/image/createimage.h"
#include "imgkit/image/elementtype.h"
#include "imgkit/files/bmpimage.h"
#include "imgkit/files/imagefiles.h"
#include "skicore/game/configfile.h"
#include "tests/support/temporary_home.h"
#include "tests/imgkit/files/bad_bmp_files.h"
#include "tests/imgkit/files/bad_meta_headers.h"
#include "tests/imgkit/files/bmp_bytes.h"
#include "tests/skicore/game/config_settings.h"
#include "tests/fuzz/network_seeds.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each char converts modulo 256, so the name bytes \xc3\xbc of a configuration seed arrive as 0xC3
// and 0xBC whether char is signed or not.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file that cannot be opened yields an empty vector, not an error.
Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A case's description as part of a file name: "257 colours" becomes
// "257-colours".
std::string slug(const std::string& text) {
  std::string name;
  for (char c : text) {
    // The cast matters: isalnum and tolower are undefined for negative values, which a signed char
    // holds from 0x80 up.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!name.empty() && name.back() != '-') {
      // Reached only after a letter or digit, so a run such as ", " gives one hyphen and a leading
      // one gives none.
      name += '-';
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

// The seed-* files of one target, written afresh; finding-* files stay.
class SeedFolder {
 public:
  // Clearing first keeps seeds that were renamed or dropped since the last run from lingering.
  // Make one SeedFolder per target and run: a second one for the same target would delete what the
  // first has added.
  SeedFolder(const std::filesystem::path& corpus, const char* target) : folder_(corpus / target) {
    std::filesystem::create_directories(folder_);
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      // With position 0, rfind looks for the prefix at the start only, so a name with "seed-"
      // further in is kept.
      if (entry.path().filename().string().rfind("seed-", 0) == 0) std::filesystem::remove(entry.path());
    }
  }
  // The name must be unique within its target: a second add under the same name replaces the first
  // file.
  void add(const std::string& name, const Bytes& bytes) const {
    std::ofstream((folder_ / ("seed-" + name)).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void add(const std::string& name, const std::string& text) const { add(name, bytesOf(text)); }

 private:
  std::filesystem::path folder_;
};

// --- BMP files -------------------------------------------------------------

Bytes writtenBmp(int width, int height, int bytesPerPixel, const testsupport::TemporaryFolder& folder) {
  const int count = width * height * bytesPerPixel;
  auto* pixels = static_cast<unsigned char*>(alignedAlloc(count, 16));
  // The step of 37 makes neighbouring bytes differ: 11, 48, 85 and so on, wrapping at 256, so that
  // i = 7 gives 270 - 256 = 14.
  for (int i = 0; i < count; ++i) pixels[i] = static_cast<unsigned char>(i * 37 + 11);
  BmpImage image;
  image.setFromRaw(width, height, bytesPerPixel, pixels);
  // Calls given the same folder share this path, so the bytes are read back before the next call
  // overwrites them.
  const std::string path = folder.file("written.bmp");
  image.writeBmp(path.c_str());
  return fileBytes(path);
}

void addBmpSeeds(const SeedFolder& seeds, const testsupport::TemporaryFolder& folder) {
  seeds.add("written-24bit-3x2", writtenBmp(3, 2, 3, folder));
  seeds.add("written-8bit-grey-2x2", writtenBmp(2, 2, 1, folder));
  seeds.add("written-16bit-1x1", writtenBmp(1, 1, 2, folder));
  seeds.add("written-32bit-2x1", writtenBmp(2, 1, 4, folder));

  // A negative height marks a BMP whose rows are stored from the top down.
  seeds.add("top-down-24bit", picture(3, -2, 24).bytes());
  BmpBytes sixteen = picture(5, 2, 8);
  sixteen.coloursUsed = 16;
  sixteen.palette = testPalette(16);
  seeds.add("8bit-16-colours", sixteen.bytes());
  BmpBytes full = picture(2, 2, 8);
  // In an 8-bit BMP a colours-used field of 0 stands for all 2^8 = 256 entries, so the palette has
  // to be full.
  full.palette = testPalette(256);
  seeds.add("8bit-colours-used-0", full.bytes());
  BmpBytes wide = picture(3, 2, 8);
  // The palette follows the info header, so it starts at 14 + 124 = 138 here instead of 14 + 40 =
  // 54.
  wide.infoHeaderSize = 124;
  wide.coloursUsed = 4;
  wide.palette = testPalette(4);
  seeds.add("8bit-info-header-124", wide.bytes());
  BmpBytes masked = picture(2, 2, 32);
  masked.gapBeforePixels = 12;
  seeds.add("32bit-gap-before-pixels", masked.bytes());
  BmpBytes offset = picture(3, 2, 24);
  offset.hasOwnDataOffset = true;
  // Far beyond the end of this tiny file, so no pixels can be found there.
  offset.dataOffset = 100000;
  seeds.add("unusable-data-offset", offset.bytes());
  BmpBytes oneRow = picture(3, 2, 24);
  // Three 24-bit pixels take 9 bytes, padded to 12. The two rows need 24, so 16 covers the first
  // row and only four bytes of the second.
  oneRow.pixelDataSize = 16;
  seeds.add("pixel-data-size-of-one-row", oneRow.bytes());
  BmpBytes oversized = picture(3, 2, 24);
  // The largest 32-bit value: adding an offset to it in 32 bits wraps around.
  oversized.pixelDataSize = 0xFFFFFFFFu;
  seeds.add("oversized-pixel-data-size", oversized.bytes());
  BmpBytes extent = picture(4, 2, 16);
  extent.xPixelsPerMetre = 2;
  extent.yPixelsPerMetre = -4;
  seeds.add("pixels-per-metre", extent.bytes());
  Bytes cut = picture(3, 2, 24).bytes();
  // The 54 header bytes, the first row of 12 and four bytes of the second: 70 of the 78 a whole
  // file has.
  cut.resize(54 + 12 + 4);
  seeds.add("cut-inside-second-row", cut);

  // The slug alone tells these files apart, so two descriptions that differ only in case or
  // punctuation would share one file.
  for (const BadBmpFile& bad : kBadBmpFiles) seeds.add("bad-" + slug(bad.name), bad.bytes());
}

// --- MetaImage files ---------------------------------------------------------

// A MetaImage input: the header, a zero byte, the raw data file.
Bytes metaInput(const std::string& header, const Bytes& raw) {
  // The fuzz target cuts its input at the first zero byte, so the header must not contain one. The
  // raw data may.
  Bytes input = bytesOf(header);
  input.push_back(0);
  input.insert(input.end(), raw.begin(), raw.end());
  return input;
}

Bytes savedMetaImage(int type, const int (&dims)[4], int channels, const testsupport::TemporaryFolder& folder) {
  std::unique_ptr<ImageBase> image(createImage(type));
  image->initialize(dims[0], dims[1], dims[2], dims[3], channels);
  image->setSpacing(0.5f, 2.0f, 1.25f, 1.0f);
  float value = -3.5f;
  // Runs until putNext returns false, offering -3.5, 3.75, 11, 18.25 and so on: negative and
  // fractional values for every element type.
  for (bool more = true; more; value += 7.25f) more = image->putNext(value);
  // The base name is data because the fuzz target puts the raw half of its input into data.raw
  // beside the header.
  const std::string base = folder.file("data");
  saveMetaImage(base.c_str(), image.get());
  const Bytes header = fileBytes(base + ".mhd");
  return metaInput(std::string(header.begin(), header.end()), fileBytes(base + ".raw"));
}

void addMetaImageSeeds(const SeedFolder& seeds, const testsupport::TemporaryFolder& folder) {
  const struct {
    int code;
    const char* name;
  } types[] = {{kTypeByte, "char"}, {kTypeUnsignedByte, "uchar"}, {kTypeShort, "short"},
               {kTypeUnsignedShort, "ushort"}, {kTypeInt, "int"}, {kTypeUnsignedInt, "uint"},
               {kTypeFloat, "float"}, {kTypeDouble, "double"}};
  for (const auto& type : types) {
    seeds.add(std::string("saved-") + type.name + "-3x2x2", savedMetaImage(type.code, {3, 2, 2, 1}, 1, folder));
  }
  seeds.add("saved-uchar-3-channels-2x2", savedMetaImage(kTypeUnsignedByte, {2, 2, 1, 1}, 3, folder));
  seeds.add("saved-short-4d-2x1x1x3", savedMetaImage(kTypeShort, {2, 1, 1, 3}, 1, folder));

  const std::string tail = "ElementType = MET_UCHAR\nElementDataFile = data.raw\n";
  // Enough for four MET_UCHAR values or two 16-bit ones; headers below that claim more are meant
  // to run short.
  const Bytes four = {1, 2, 3, 4};
  seeds.add("one-dimension", metaInput("NDims = 1\nDimSize = 4\n" + tail, four));
  // Byte order shows in the values: the bytes 1, 2 are 258 with the high byte first and 513 with
  // the low byte first.
  seeds.add("big-endian-crlf",
            metaInput("NDims = 1\r\nDimSize = 2\r\nElementByteOrderMSB = True\r\nElementType = MET_USHORT\r\n"
                      "ElementDataFile = data.raw\r\n",
                      four));
  // HeaderSize claims 512 bytes where the raw data has four, and Comment follows the data file
  // line, which normally ends a header.
  seeds.add("every-key",
            metaInput("NDims = 2\nDimSize = 2 1\nElementSpacing = 0.5 2\nPosition = 1.5 -2\n"
                      "ElementByteOrderMSB = 1\nElementNumberOfChannels = 1\nHeaderSize = 512\n"
                      "ElementType = MET_SHORT\nElementDataFile = data.raw\nComment = after the data\n",
                      four));
  // The first line has no equals sign, so a reader that looks for the next one finds it behind
  // NDims, on the following line.
  seeds.add("keyword-across-lines", metaInput("just a note\nNDims = 3\nDimSize = 5 5 5\n" + tail, four));
  // The sizes come before the count that tells how many of them to read.
  seeds.add("dimsize-before-ndims", metaInput("DimSize = 4 4\nNDims = 2\n" + tail, four));
  seeds.add("short-raw-file", metaInput("NDims = 2\nDimSize = 3 3\n" + tail, four));
  // Added without metaInput, so there is no zero byte and the fuzz target removes data.raw.
  seeds.add("no-raw-file", "NDims = 2\nDimSize = 2 2\n" + tail);
  // Without ElementDataFile the fuzz target expects either a refusal or an image of the type that
  // has no channels and no values.
  seeds.add("no-data-file", metaInput("NDims = 1\nDimSize = 4\nElementType = MET_UCHAR\n", four));
  seeds.add("raw-file-missing", metaInput("NDims = 1\nDimSize = 4\nElementType = MET_UCHAR\n"
                                          "ElementDataFile = elsewhere.raw\n", four));

  int number = 0;
  for (const BadMetaHeader& bad : badMetaHeaders("data.raw")) {
    const std::string count = std::to_string(++number);
    // Without a space, find gives npos, and npos + 1 is 0: the whole text is kept.
    const std::string reason = bad.error.substr(bad.error.find(' ') + 1);  // without "Error:"
    // Padded to three digits, 7 becomes 007, so cases with the same reason keep separate files.
    // The subtraction is unsigned and holds up to 999 cases.
    seeds.add("bad-" + std::string(3 - count.size(), '0') + count + "-" + slug(reason), metaInput(bad.header, four));
  }
}

// --- The configuration file ------------------------------------------------

std::string withCrLf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// The writer's own files come first, then hand-written lines it would not produce. Settings a seed
// leaves out stay at the game's defaults, over which the fuzz target reads it.
void addConfigSeeds(const SeedFolder& seeds) {
  seeds.add("written-defaults", configfile::write(gameDefaults()));
  const std::string changed = configfile::write(changedSettings());
  seeds.add("written-changed", changed);
  seeds.add("written-changed-crlf", withCrLf(changed));
  seeds.add("only-width", "Breite=1024\n");
  seeds.add("figure-0-twice", "Char=0\nChar=0\n");
  seeds.add("unknown-camera", "Cam=3\n");
  // Lines without a usable setting come before a good one, so the seed also covers reading on
  // after them.
  seeds.add("skipped-lines", "# comment\n\nno equals sign\nUnknown=5\nName=\nIP=\n=\nName=Anna\n");
  seeds.add("long-line-then-name", std::string(300, 'x') + "\nName=Anna\n");
  seeds.add("long-name-and-address", "Name=" + std::string(60, 'n') + "\nIP=" + std::string(40, '1') + "\n");
  // The escape sequence that clears a terminal, a DEL and the two UTF-8 bytes of an umlaut.
  seeds.add("control-bytes-in-name", "Name=A\x1b[2J\x7f\xc3\xbc\n");
  // One channel above 1, one below 0, a NaN, for which every range comparison is false, and 1e40,
  // beyond the largest float of about 3.4e38.
  seeds.add("colours-out-of-range", "Haarfarbe=1.5 0 0\nJacke=-0.1 0.5 0.5\nHose=nan 0 0\nSchuhe=1e40 0 0\n");
  seeds.add("unreadable-numbers", "Cam=abc\nBreite=wide\nHoehe=-7\nHautfarbe=0.5 0.5\nChar=+1\n");
  seeds.add("window-too-large", "Breite=100000\nHoehe=600\n");
  // Freestyle counts points, the others milliseconds, so -99 is -0.099 seconds. Slalom holds the
  // largest 32-bit value, with a space after it.
  seeds.add("records-without-holders", "Freestyle=12345\nDownhill=-99\nSlalom=2147483647 \n");
  seeds.add("last-line-without-line-end", "Name=Anna");
}

// --- The name list -----------------------------------------------------------

void addNameSeeds(const SeedFolder& seeds, const std::filesystem::path& nameList) {
  seeds.add("namelist", fileBytes(nameList.string()));
  seeds.add("comment-empty-name", "# racers\n\nLina Gletscher\n");
  seeds.add("only-comments", "# one\n#two\n\n");
  seeds.add("last-line-without-line-end", "Tobias\nMara Lawine");
  seeds.add("crlf", "# c\r\n\r\nJonas Pulver\r\nGreta\r\n");
  seeds.add("spaces-and-hashes", "  Ida  \nNele #3\n");
  // The last line is 200 bytes with its CR and 199 without, so it matters whether a length is
  // taken before or after the CR is dropped.
  seeds.add("long-lines", std::string(500, 'x') + "\nPaul\n" + std::string(199, 'y') + "\r\n");
  // The reader drops one CR before a line end, so the first name keeps a CR inside and one at its
  // end, and the second is a lone CR.
  seeds.add("carriage-returns-inside", "a\rb\r\r\n\r\r\n");
  seeds.add("empty", "");
}

}  // namespace

// Each folder name under the corpus belongs to one fuzz target. The temporary folder holds the
// files the image writers make, so it has to outlive the BMP and MetaImage calls.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <corpus folder> <name list>\n";
    return 1;
  }
  const std::filesystem::path corpus = argv[1];
  const testsupport::TemporaryFolder folder;
  addBmpSeeds(SeedFolder(corpus, "bmpimage"), folder);
  addMetaImageSeeds(SeedFolder(corpus, "metaimage"), folder);
  addConfigSeeds(SeedFolder(corpus, "configfile"));
  addNameSeeds(SeedFolder(corpus, "botnames"), argv[2]);
  const SeedFolder messages(corpus, "peermessage");
  for (const auto& [name, bytes] : fuzzsupport::peerMessageSeeds()) messages.add(name, bytes);
  const SeedFolder stream(corpus, "packetstream");
  for (const auto& [name, bytes] : fuzzsupport::packetStreamSeeds()) stream.add(name, bytes);
  const SeedFolder game(corpus, "slopewarden");
  for (const auto& [name, bytes] : fuzzsupport::gameSeeds()) game.add(name, bytes);
  return 0;
}
