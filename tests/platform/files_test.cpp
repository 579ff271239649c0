#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temporary_home.h"

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool interruptBeforeRename() { return false; }

// Stops every replacement just before its rename while alive.
class InterruptedRenames {
 public:
  InterruptedRenames() { platform::setBeforeRenameHook(interruptBeforeRename); }
  ~InterruptedRenames() { platform::setBeforeRenameHook(nullptr); }
};

TEST(ReplaceFileAtomically, CreatesAndReplacesWholeFiles) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("settings.cfg");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "first\n"));
  EXPECT_EQ(contentsOf(path), "first\n");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "x"));
  EXPECT_EQ(contentsOf(path), "x");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(ReplaceFileAtomically, InterruptedBeforeRenameLeavesOldFileWhole) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("settings.cfg");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "old contents\n"));
  {
    InterruptedRenames interrupted;
    EXPECT_FALSE(platform::replaceFileAtomically(path, "new"));
  }
  EXPECT_EQ(contentsOf(path), "old contents\n");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(ReplaceFileAtomically, FailsWhereNoFileCanBeWritten) {
  testsupport::TemporaryFolder folder;
  EXPECT_FALSE(platform::replaceFileAtomically(folder.file("missing/settings.cfg"), "x"));

  // A folder in the file's place is neither replaced nor emptied.
  const std::string taken = folder.file("taken");
  fs::create_directory(taken);
  std::ofstream(taken + "/inside") << "kept";
  EXPECT_FALSE(platform::replaceFileAtomically(taken, "x"));
  EXPECT_EQ(contentsOf(taken + "/inside"), "kept");
  EXPECT_FALSE(fs::exists(taken + ".tmp"));
}

TEST(ReadFile, ReadsUpToItsLimit) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("text");
  std::ofstream(path) << std::string(10000, 'a') << "end";
  std::string contents;
  ASSERT_TRUE(platform::readFile(path, 1 << 20, contents));
  EXPECT_EQ(contents, std::string(10000, 'a') + "end");
  ASSERT_TRUE(platform::readFile(path, 5000, contents));
  EXPECT_EQ(contents, std::string(5000, 'a'));
}

TEST(ReadFile, FailsForMissingFilesAndFolders) {
  testsupport::TemporaryFolder folder;
  std::string contents = "stale";
  EXPECT_FALSE(platform::readFile(folder.file("missing"), 100, contents));
  EXPECT_EQ(contents, "");
  EXPECT_FALSE(platform::readFile(folder.path(), 100, contents));
}

}  // namespace
