// File names under a directory, with hidden names, subfolders and links.
#include "imgkit/helpers/listdirectory.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// a, .hidden, sub/b, sub/.c, and links that lead back up and to the root.
class ListDirectory : public ::testing::Test {
 protected:
  // The folders come first because an ofstream does not create them. The link sub/up leads back to
  // the tree, so following it would never end; root/root would pull in the whole file system;
  // alias points to a plain file.
  void SetUp() override {
    root = folder.file("tree");
    fs::create_directories(root + "/sub");
    for (const char* name : {"/a", "/.hidden", "/sub/b", "/sub/.c"}) std::ofstream(root + name) << "x";
    fs::create_directory_symlink("..", root + "/sub/up");
    fs::create_directory_symlink("/", root + "/root");
    fs::create_symlink("a", root + "/alias");
  }

  // Directory order is unspecified, so the names are sorted before they are compared.
  std::vector<std::string> list(const std::string& path, bool recursive) {
    std::vector<std::string> names;
    imgkit::listDirectory(path, &names, recursive);
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TemporaryFolder folder;
  std::string root;
};

// The alias counts as a file because its target is one, while sub and the link to the root are
// left out as directories.
TEST_F(ListDirectory, ListsFilesOnlyAndSkipsHiddenNames) {
  EXPECT_EQ(list(root, false), (std::vector<std::string>{root + "/a", root + "/alias"}));
}

TEST_F(ListDirectory, RecursesIntoFoldersButNotThroughLinksToThem) {
  EXPECT_EQ(list(root, true), (std::vector<std::string>{root + "/a", root + "/alias", root + "/sub/b"}));
  // A trailing slash must not be doubled in the joined names.
  EXPECT_EQ(list(root + "/", true), list(root, true));
}

TEST_F(ListDirectory, ShortRelativePathsAreJoinedWithASlash) {
  // The working directory belongs to the whole process, so it is put back for later tests. The
  // checks in between are EXPECT, not ASSERT, so a failure still reaches the restoring line.
  const fs::path before = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(list("sub", true), (std::vector<std::string>{"sub/b"}));
  // The path "." is not skipped as a hidden name; that rule applies to the entries found inside.
  EXPECT_EQ(list(".", false), (std::vector<std::string>{"./a", "./alias"}));
  fs::current_path(before);
}

// A file and a missing path are treated alike, so a caller cannot take a returned name as proof
// that the file exists. The last call only has to return.
TEST_F(ListDirectory, APathThatIsNoDirectoryIsItselfAndANullListIsIgnored) {
  EXPECT_EQ(list(root + "/a", true), (std::vector<std::string>{root + "/a"}));
  EXPECT_EQ(list(root + "/missing", false), (std::vector<std::string>{root + "/missing"}));
  imgkit::listDirectory(root, nullptr, true);
}

}  // namespace
