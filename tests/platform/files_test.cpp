/*
 * Exercises replacing a file through a temporary neighbour and a rename, and opening files for
 * reading. Each test works in its own TemporaryFolder, and the replacement tests read the disk
 * back with plain streams, so their checks do not lean on the code under test. The rename hook is
 * state of the whole process, set only while an InterruptedRenames object lives.
 */
#include "platform/files.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returning false makes the replacement give up and report failure.
bool interruptBeforeRename() { return false; }

// Stops every replacement just before its rename while alive.
class InterruptedRenames {
 public:
  InterruptedRenames() { platform::setBeforeRenameHook(interruptBeforeRename); }
  // Clears the hook instead of restoring an earlier one, so these objects must not be nested.
  ~InterruptedRenames() { platform::setBeforeRenameHook(nullptr); }
};

TEST(ReplaceFileAtomically, CreatesAndReplacesWholeFiles) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("settings.cfg");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "first\n"));
  EXPECT_EQ(contentsOf(path), "first\n");
  // Shorter than the first text, so any remainder of the old contents would show.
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
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // replacement is tried.
  std::ofstream(taken + "/inside") << "kept";
  EXPECT_FALSE(platform::replaceFileAtomically(taken, "x"));
  EXPECT_EQ(contentsOf(taken + "/inside"), "kept");
  EXPECT_FALSE(fs::exists(taken + ".tmp"));
}

TEST(ReplaceFileAtomically, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("settings.cfg");
  const std::string target = folder.file("victim");
  std::ofstream(target) << "precious\n";
  fs::create_symlink(target, path + ".tmp");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "new\n"));
  EXPECT_EQ(contentsOf(target), "precious\n");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(contentsOf(path), "new\n");
  // symlink_status looks at the link itself. Plain exists would follow it and miss a dangling one.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));

  // A dangling link too: creating through it would make a file elsewhere.
  fs::create_symlink(folder.file("elsewhere"), path + ".tmp");
  ASSERT_TRUE(platform::replaceFileAtomically(path, "newer\n"));
  EXPECT_FALSE(fs::exists(folder.file("elsewhere")));
  EXPECT_EQ(contentsOf(path), "newer\n");
}

std::string readAll(platform::InputFile& file) {
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(InputFile, ReadsARegularFileWhole) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("text");
  std::ofstream(path) << std::string(10000, 'a') << "end";
  platform::InputFile file(path);
  ASSERT_TRUE(file.isOpen());
  ASSERT_TRUE(file);
  EXPECT_EQ(readAll(file), std::string(10000, 'a') + "end");
  // Drops any flags left by the full read, since a seek on a failed stream does nothing. Offset
  // 10001 lies past the 10000 letters and the 'e', so the next character is 'n'.
  file.clear();
  file.seekg(10001);
  char c = 0;
  EXPECT_TRUE(file.get(c));
  EXPECT_EQ(c, 'n');
}

TEST(InputFile, RefusesMissingFilesFoldersAndFifosWithoutWaiting) {
  testsupport::TemporaryFolder folder;
  // A plain open of a FIFO for reading waits until a writer comes, which is the wait this test
  // must not meet.
  testsupport::PlantedFifo fifo(folder.file("fifo"));
  // /dev/zero opens and reads without end, so it has to be refused for its kind and not for a
  // failed open.
  for (const std::string& path : {folder.file("missing"), folder.path(), folder.file("fifo"), std::string("/dev/zero")}) {
    platform::InputFile file(path);
    EXPECT_FALSE(file.isOpen()) << path;
    EXPECT_FALSE(file) << path;
    char c = 0;
    EXPECT_FALSE(file.get(c)) << path;
  }
  EXPECT_FALSE(fifo.wasReaderStuck());
}

}  // namespace
