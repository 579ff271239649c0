/*
 * Supplies broken MetaImage headers paired with the messages expected for them, so that tests and
 * fuzz seeds share one list. The headers are built anew on each call, because the name of the data
 * file goes into their text.
 */
#pragma once
#include <string>
#include <vector>

// MetaImage headers the loader must refuse, each with the error line it
// gives; rawName is the data file they name. The loader's tests and the fuzz
// target's seeds use them.
struct BadMetaHeader {
  std::string header;
  // The full text with its "Error: " prefix, without a line break.
  std::string error;
};

inline std::vector<BadMetaHeader> badMetaHeaders(const std::string& rawName) {
  // Ends a header with a valid type and data file, so that the fault lies in the lines before it.
  // Cases that need another type or order spell these lines out, as a second ElementType is an
  // error of its own.
  const std::string tail = "ElementType = MET_UCHAR\nElementDataFile = " + rawName + "\n";
  // The size cases fail at different points. 99999999999 does not fit in 32 bits and counts as
  // unreadable, not as too large. 65536 cubed is 2^48 values, and the case with four such sizes
  // and 65536 channels reaches 2^80, beyond 64 bits. 2048 cubed is only 2^33, but 3 channels of
  // 8-byte doubles make it 192 GiB.
  return {
      {"NDims = 0\n" + tail, "Error: MetaImage NDims must be 1 to 4!"},
      {"NDims = 5\nDimSize = 1 1 1 1 1\n" + tail, "Error: MetaImage NDims must be 1 to 4!"},
      {"NDims = -1\n" + tail, "Error: MetaImage NDims must be 1 to 4!"},
      {"NDims = two\n" + tail, "Error: Unreadable MetaImage value for NDims!"},
      {"NDims = 2\nDimSize = 2 0\n" + tail, "Error: MetaImage sizes must be positive!"},
      {"NDims = 2\nDimSize = -4 2\n" + tail, "Error: MetaImage sizes must be positive!"},
      {"NDims = 2\nDimSize = 2 abc\n" + tail, "Error: Unreadable MetaImage value for DimSize!"},
      {"NDims = 3\nDimSize = 2 2\n", "Error: Unreadable MetaImage value for DimSize!"},
      {"NDims = 2\nDimSize = 99999999999 2\n" + tail, "Error: Unreadable MetaImage value for DimSize!"},
      {"NDims = 1\nElementSpacing = wide\n" + tail, "Error: Unreadable MetaImage value for ElementSpacing!"},
      {"NDims = 1\nPosition = ?\n" + tail, "Error: Unreadable MetaImage value for Position!"},
      {"ElementNumberOfChannels = 0\n" + tail, "Error: MetaImage channel count must be positive!"},
      {"ElementNumberOfChannels = -3\n" + tail, "Error: MetaImage channel count must be positive!"},
      {"HeaderSize = big\n" + tail, "Error: Unreadable MetaImage value for HeaderSize!"},
      {"NDims = 3\nDimSize = 65536 65536 65536\n" + tail, "Error: MetaImage image too large!"},
      {"NDims = 4\nDimSize = 65536 65536 65536 65536\nElementNumberOfChannels = 65536\n" + tail,
       "Error: MetaImage image too large!"},
      {"NDims = 3\nDimSize = 2048 2048 2048\nElementNumberOfChannels = 3\nElementType = MET_DOUBLE\n"
       "ElementDataFile = " + rawName + "\n",
       "Error: MetaImage image too large!"},
      // 2 GiB of values, but 32 GiB of channel ranges.
      {"NDims = 2\nDimSize = 1 1\nElementNumberOfChannels = 2147483647\n" + tail, "Error: MetaImage image too large!"},
      {"NDims = 1\nDimSize = 4\nElementType = MET_LONG\nElementDataFile = " + rawName + "\n",
       "Error: Unknown MetaImage data type!"},
      {"NDims = 1\nDimSize = 4\nElementDataFile = " + rawName + "\nElementType = MET_UCHAR\n",
       "Error: MetaImage data file named before the data type!"},
      {"NDims = 1\nDimSize = 4\nElementType = MET_UCHAR\nElementType = MET_FLOAT\nElementDataFile = " + rawName +
           "\n",
       "Error: Second MetaImage data type!"},
      {"NDims = 1\nDimSize = 4\n" + tail + "ElementDataFile = " + rawName + "\n", "Error: Second MetaImage data file!"},
      {"NDims = 1\nDimSize = 4\n", "Error: MetaImage header without data type!"},
      {"", "Error: MetaImage header without data type!"},
  };
}
