// The texture files the build draws for the game, read back as the game reads them.
#include "imgkit/files/bmpimage.h"
#include "tools/gametextures.h"
#include "tests/imgkit/files/strict_bmp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTextureDir = std::string(SNOWVALE_RUN_DIR) + "/textures/";

// A power of two has a single bit set, which n - 1 clears: 32 & 31 is 0, but 48 & 47 is 32. Zero
// and negative values are refused first.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Derives from BmpImage only to reach its bit depth member.
class TextureProbe : public BmpImage {
 public:
  int bitsPerPixel() const { return m_bits_per_pixel; }
};

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GameTextures, EveryFileIsATwentyFourBitPowerOfTwoPicture) {
  for (int i = 0; i < kGameTextureCount; ++i) {
    const std::string path = kTextureDir + kGameTextures[i].fileName;
    TextureProbe image;
    ASSERT_EQ(image.readBmp(path.c_str()), 1) << path;
    EXPECT_EQ(image.bitsPerPixel(), 24) << path;
    EXPECT_EQ(image.getChannels(), 3) << path;
    EXPECT_TRUE(isPowerOfTwo(image.getDimX())) << path;
    EXPECT_TRUE(isPowerOfTwo(image.getDimY())) << path;
  }
}

// Parses the raw bytes with readStrictBmp instead of BmpImage, so a mistake that BmpImage makes
// alike in writing and reading can still show up.
TEST(GameTextures, EveryFilePassesAStrictReader) {
  for (int i = 0; i < kGameTextureCount; ++i) {
    const std::string path = kTextureDir + kGameTextures[i].fileName;
    const std::string text = contentsOf(path);
    const StrictBmp strict = readStrictBmp(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(strict.error, "") << path;
    EXPECT_EQ(strict.bitsPerPixel, 24) << path;
  }
}

// The two faces are square only if the width is exactly twice the height, as in 256 x 128.
TEST(GameTextures, TilesAreSmallAndTheCreditsHoldTwoSquareFaces) {
  for (const char* name : {"snow.bmp", "rock.bmp", "tree.bmp"}) {
    BmpImage tile;
    ASSERT_EQ(tile.readBmp((kTextureDir + name).c_str()), 1);
    EXPECT_EQ(tile.getDimX(), 32) << name;
    EXPECT_EQ(tile.getDimY(), 32) << name;
  }
  BmpImage credits;
  ASSERT_EQ(credits.readBmp((kTextureDir + "credits.bmp").c_str()), 1);
  EXPECT_EQ(credits.getDimX(), 2 * credits.getDimY());
}

// The bytes the game uploads as red, green, blue are the colours painted.
TEST(GameTextures, ImageBytesAreThePaintedColoursInRedGreenBlueOrder) {
  for (int i = 0; i < kGameTextureCount; ++i) {
    const Canvas painted = kGameTextures[i].paint();
    BmpImage image;
    ASSERT_EQ(image.readBmp((kTextureDir + kGameTextures[i].fileName).c_str()), 1);
    // Both sizes must match before the walk below, which steps through the image's bytes by the
    // painted size.
    ASSERT_EQ(image.getDimX(), painted.width());
    ASSERT_EQ(image.getDimY(), painted.height());
    const unsigned char* bytes = image.getData();
    for (int y = 0; y < painted.height(); ++y) {
      // bytes moves on by 3 per pixel and is not adjusted between rows, so the rows must follow
      // each other without padding.
      for (int x = 0; x < painted.width(); ++x, bytes += 3) {
        const Rgb colour = painted.at(x, y);
        ASSERT_EQ(bytes[0], colour.r) << kGameTextures[i].fileName << " " << x << "," << y;
        ASSERT_EQ(bytes[1], colour.g);
        ASSERT_EQ(bytes[2], colour.b);
      }
    }
  }
}

// Compares average colours with loose limits, so the painters may change in detail as long as each
// surface keeps its general look.
TEST(GameTextures, ColoursSuitTheirSurfaces) {
  struct Mean {
    double r = 0, g = 0, b = 0;
  };
  // Averages the columns x0 to x0 + width - 1 over the full height. Each sample is divided by n as
  // it is added, so the result stays on the 0 to 255 scale.
  auto meanOf = [](const Canvas& c, int x0, int width) {
    Mean m;
    const double n = static_cast<double>(width) * c.height();
    for (int y = 0; y < c.height(); ++y) {
      for (int x = x0; x < x0 + width; ++x) {
        m.r += c.at(x, y).r / n;
        m.g += c.at(x, y).g / n;
        m.b += c.at(x, y).b / n;
      }
    }
    return m;
  };
  const Mean snow = meanOf(paintSnow(), 0, kTileTextureSize);
  // Snow has to be bright and slightly bluish.
  EXPECT_GT(snow.r, 200);
  EXPECT_GT(snow.b, snow.r);
  const Mean tree = meanOf(paintTree(), 0, kTileTextureSize);
  // Green has to dominate clearly: a mean green of 90 needs red and blue below 60.
  EXPECT_GT(tree.g, 1.5 * tree.r);
  EXPECT_GT(tree.g, 1.5 * tree.b);
  const Mean rock = meanOf(paintRock(), 0, kTileTextureSize);
  // Rock has to be nearly grey, with red and blue at most 25 apart, and clearly darker than snow.
  EXPECT_NEAR(rock.r, rock.b, 25);
  EXPECT_LT(rock.g, snow.g - 60);
  // The front is a daylight picture, the back a night sky.
  const Canvas credits = paintCredits();
  // The front is averaged over columns 0 to 127 and the back over 128 to 255. The sums of three
  // channels must differ by more than 150, which is over 50 a channel on average.
  const Mean front = meanOf(credits, 0, kCreditsHeight);
  const Mean back = meanOf(credits, kCreditsHeight, kCreditsHeight);
  EXPECT_GT(front.r + front.g + front.b, back.r + back.g + back.b + 150);
  EXPECT_GT(back.b, 2 * back.r);
}

TEST(GameData, NameListLiesBesideTheGame) {
  const std::string shipped = contentsOf(std::string(SNOWVALE_SOURCE_DIR) + "/data/namelist.txt");
  // Two unreadable files would both come back empty and compare equal, so the source file has to
  // have content first.
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(contentsOf(std::string(SNOWVALE_RUN_DIR) + "/bin/namelist.txt"), shipped);
}

}  // namespace
