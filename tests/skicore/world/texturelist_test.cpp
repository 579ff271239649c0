#include "imgkit/files/bmpimage.h"
#include "skicore/world/texturelist.h"
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(TextureList, AppendsOrReadsAgainIntoAnExistingImage) {
  testsupport::GameFolder folder;
  testsupport::writeSolidBmp(folder.texture("small.bmp"), 2, 2, 1, 2, 3);
  testsupport::writeSolidBmp(folder.texture("large.bmp"), 8, 4, 4, 5, 6);
  TextureList textures;
  textures.loadAt("../textures/small.bmp", -1);
  textures.loadAt("../textures/missing.bmp", 7);  // no such index: appended, and left empty
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures.at(0)->getDimX(), 2);
  EXPECT_EQ(textures.at(1)->getDimX(), 0);

  textures.loadAt("../textures/large.bmp", 1);
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures.at(1)->getDimX(), 8);
  EXPECT_EQ(textures.at(1)->getData()[0], 4);  // blue first, as in the file
  textures.loadAt("../textures/missing.bmp", 0);
  EXPECT_EQ(textures.at(0)->getDimX(), 2);  // a failed read keeps what the reader left
}

}  // namespace
