/*
 * Checks which folder is chosen for documents by building up a home step by step: the home itself,
 * then its Documents folder, then the one named in user-dirs.dirs, each winning over the one
 * before.
 */
#include "platform/folders.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DocumentsFolder, FallsBackFromXdgToDocumentsToHome) {
  testsupport::TemporaryHome home;
  EXPECT_EQ(platform::documentsFolder(), home.path());

  fs::create_directory(home.path() + "/Documents");
  EXPECT_EQ(platform::documentsFolder(), home.path() + "/Documents");

  fs::create_directories(home.path() + "/.config");
  fs::create_directory(home.path() + "/Dokumente");
  // Documents still exists here, so the entry must win over it, with the comment line skipped and
  // $HOME expanded.
  std::ofstream(home.path() + "/.config/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(platform::documentsFolder(), home.path() + "/Dokumente");
}

TEST(DocumentsFolder, IgnoresXdgEntryThatDoesNotExist) {
  testsupport::TemporaryHome home;
  fs::create_directories(home.path() + "/.config");
  std::ofstream(home.path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/nonexistent/place\"\n";
  EXPECT_EQ(platform::documentsFolder(), home.path());
}

}  // namespace
