/*
 * Checks how a text of bot names turns into a list, and how a name is made fit for a console. Most
 * parser cases hand a string straight to the parser through a small helper. Two others go through
 * a temporary folder, where the isFileRead flag has to tell a readable file from a missing one or
 * a FIFO. The last test takes names byte by byte.
 */
#include "skicore/racers/botnames.h"
#include "skicore/racers/printablename.h"
#include "tests/support/captured_streams.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> parse(const std::string& text) {
  std::istringstream in(text);
  return parseBotNames(in);
}

using Names = std::vector<std::string>;

TEST(BotNames, SkipsCommentsAndEmptyLines) {
  const struct {
    const char* name;
    std::string text;
    Names expected;
  } cases[] = {
      {"comment, empty line, one name", "# racers\n\nLina Gletscher\n", {"Lina Gletscher"}},
      {"only comments", "# one\n#two\n\n", {}},
      {"last line without line end", "Tobias\nMara Lawine", {"Tobias", "Mara Lawine"}},
      {"CR LF line ends", "# c\r\n\r\nJonas Pulver\r\nGreta\r\n", {"Jonas Pulver", "Greta"}},
      {"spaces belong to the name", "  Ida  \n", {"  Ida  "}},
      {"a hash inside a name", "Nele #3\n", {"Nele #3"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.name;
}

TEST(BotNames, LongLinesAreCutNotSplit) {
  const std::string longName(500, 'x');
  // The second name is "Paul", so the tail of the 500-byte line is dropped and not taken as a name
  // of its own. The 199 y's come through whole, without their CR.
  const Names names = parse(longName + "\nPaul\n" + std::string(199, 'y') + "\r\n");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], std::string(kMaxBotNameLine, 'x'));
  EXPECT_EQ(names[1], "Paul");
  EXPECT_EQ(names[2], std::string(199, 'y'));
}

TEST(BotNames, ReadsAFile) {
  testsupport::TemporaryFolder folder;
  EXPECT_FALSE(readBotNameList(folder.file(kBotNameFile)).isFileRead);
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // read. Binary mode keeps the CR LF as written.
  std::ofstream(folder.file(kBotNameFile), std::ios::binary) << "# names\r\nFelix Schuss\r\n";
  const BotNameList list = readBotNameList(folder.file(kBotNameFile));
  EXPECT_TRUE(list.isFileRead);
  EXPECT_EQ(list.names, Names{"Felix Schuss"});
}

TEST(BotNames, AFifoInTheFilesPlaceCountsAsMissing) {
  testsupport::TemporaryFolder folder;
  // Opening a FIFO for reading normally blocks until a writer comes, which would hang the caller.
  testsupport::PlantedFifo fifo(folder.file(kBotNameFile));
  EXPECT_FALSE(readBotNameList(folder.file(kBotNameFile)).isFileRead);
  EXPECT_FALSE(fifo.wasReaderStuck());
}

// A huge file costs no more than its first megabyte, and says so once.
TEST(BotNames, TheFileIsReadUpToItsBounds) {
  const struct {
    const char* name;
    std::string text;
    std::size_t names;
    std::string lastName;
  } cases[] = {
      {"more than 10000 names", [] {
         std::string text;
         // Names run from N0 to N10004, and with 10000 kept the last is N9999.
         for (int i = 0; i < 10005; ++i) text += "N" + std::to_string(i) + "\n";
         return text;
       }(), kMaxBotNames, "N9999"},
      {"one line beyond a megabyte", "Anna\nBert\n" + std::string(kMaxBotNameFileBytes, 'x') + "\nCarl\n", 2, "Bert"},
      {"lines up to exactly a megabyte", "Anna\n" + std::string(kMaxBotNameFileBytes - 6, '#') + "\n", 1, "Anna"},
  };
  for (const auto& c : cases) {
    testsupport::CapturedStreams streams;
    const Names names = parse(c.text);
    ASSERT_EQ(names.size(), c.names) << c.name;
    EXPECT_EQ(names.back(), c.lastName) << c.name;
    const bool isCut = c.text.size() > kMaxBotNameFileBytes || c.names == kMaxBotNames;
    EXPECT_EQ(streams.err(), isCut ? "Warnung: \"namelist.txt\" ist zu lang, verwende die ersten " +
                                         std::to_string(c.names) + " Namen!\n"
                                   : "")
        << c.name;
  }
}

TEST(PrintableName, ReplacesEveryByteOutsidePrintableAscii) {
  EXPECT_EQ(printableName("Lina Gletscher ~!"), "Lina Gletscher ~!");
  EXPECT_EQ(printableName(std::string("a\x1b[2Jb\r\n\x7f", 9)), "a?[2Jb???");
  EXPECT_EQ(printableName("J\xc3\xbcrgen"), "J??rgen");
  // The explicit length carries the text past its zero byte.
  EXPECT_EQ(printableName(std::string("x\0y", 3)), "x?y");
}

}  // namespace
