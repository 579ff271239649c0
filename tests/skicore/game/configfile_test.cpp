/*
 * Exercises the settings file's text form from both ends. Most tests give parse a text and a
 * starting ConfigData; since parse keeps the start's value for whatever the text does not validly
 * set, the start is usually chosen to differ from the expected result. Fixed text pins down the
 * layout, round trips through write and parse show what survives, and a table of damaged lines
 * runs through two parameterised tests. Separate tests cover the scrambling and the conversion to
 * stored integers that record lines rely on.
 */
#include "skicore/game/configfile.h"
#include "tests/skicore/game/config_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using configfile::parse;
using configfile::scrambleName;
using configfile::scrambleScore;
using configfile::write;

// Compares numbers without tolerance, so expected values must be ones the text form keeps exactly.
// EXPECT rather than ASSERT lets one run list every differing setting. A field added to ConfigData
// goes unchecked until it is compared here too.
void expectSameSettings(const ConfigData& actual, const ConfigData& expected) {
  EXPECT_EQ(actual.figureType, expected.figureType);
  EXPECT_EQ(actual.name, expected.name);
  for (int i = 0; i < ConfigData::kColorCount; ++i)
    EXPECT_TRUE(actual.colors[i] == expected.colors[i]) << "colour " << i;
  EXPECT_EQ(actual.windowWidth, expected.windowWidth);
  EXPECT_EQ(actual.windowHeight, expected.windowHeight);
  EXPECT_EQ(actual.serverAddress, expected.serverAddress);
  EXPECT_EQ(actual.cameraMode, expected.cameraMode);
  for (int i = 0; i < ConfigData::kRecordCount; ++i) {
    EXPECT_EQ(actual.records[i].value, expected.records[i].value) << "record " << i;
    EXPECT_EQ(actual.records[i].holder, expected.records[i].holder) << "record " << i;
  }
}

// The value half is the stored integer: points for Freestyle, milliseconds for Downhill and
// Slalom, so 65.432 s is passed as 65432. It calls the scramblers themselves, so the layout test
// fixes where the scrambled parts stand, not which bytes they are.
std::string recordText(int32_t stored, const std::string& holder) {
  return std::to_string(scrambleScore(stored)) + " " + scrambleName(holder);
}

TEST(ConfigFile, WritesTheWholeFileInItsFixedOrder) {
  const std::string expected =
      "# === Spielereinstellungen ===\n"
      "Char=0\n"
      "Name=Lina Gletscher\n"
      "# Spielerfarben: R G B\n"
      "Haarfarbe=0.1 0.2 0.3\n"
      "Hautfarbe=1 0.7 0\n"
      "Jacke=0.5 0.25 0.125\n"
      "Handschuhe=0 0 1\n"
      "Hose=0.333333 0.9 0.4\n"
      "Schuhe=0.6 0.6 0.6\n"
      "#\n"
      "# === Grafik ===\n"
      "Breite=1280\n"
      "Hoehe=1024\n"
      "# === Sonstiges ===\n"
      "IP=192.168.10.200\n"
      "Cam=4\n"
      "Freestyle=" +
      recordText(1250, "Bot Anna") +
      "\n"
      "Downhill=" +
      recordText(65432, "Lina Gletscher") +
      "\n"
      "Slalom=" +
      recordText(101001, "x") +
      "\n"
      "# === Ende ===\n"
      "\n";
  EXPECT_EQ(write(changedSettings()), expected);
}

TEST(ConfigFile, ReadsBackEverythingItWrites) {
  const ConfigData written = changedSettings();
  expectSameSettings(parse(write(written), gameDefaults()), written);
  // The starts are swapped here, so a setting that write left out would keep its changed value and
  // show up.
  expectSameSettings(parse(write(gameDefaults()), changedSettings()), gameDefaults());
}

TEST(ConfigFile, ColoursKeepSixSignificantDigits) {
  ConfigData settings = gameDefaults();
  // The tolerance of 1e-7 is tighter than the rounding itself: 0.123456789 is written as 0.123457,
  // about 2.1e-7 away, so a value kept unrounded would fail as well.
  settings.colors[0] = Color(0.123456789f, 0.987654321f, 1.0f / 3.0f);
  const Color read = parse(write(settings), gameDefaults()).colors[0];
  EXPECT_NEAR(read.r, 0.123457f, 1e-7f);
  EXPECT_NEAR(read.g, 0.987654f, 1e-7f);
  EXPECT_NEAR(read.b, 0.333333f, 1e-7f);
}

TEST(ConfigFile, ShowsNoRecordInPlainText) {
  const std::string text = write(changedSettings());
  for (const char* plain : {"1250", "65432", "101001", "Bot Anna", "Lina Gletscher"}) {
    // The search begins at the records because the player's own name, also Lina Gletscher, stands
    // in plain text further up.
    const std::string records = text.substr(text.find("Freestyle="));
    EXPECT_EQ(records.find(plain), std::string::npos) << plain;
  }
}

TEST(Scrambling, IsItsOwnInverseAndKeepsAPrintableNameOneWord) {
  std::string everyPrintable;
  for (char c = 0x20; c < 0x7F; ++c) everyPrintable += c;
  const std::string scrambled = scrambleName(everyPrintable);
  ASSERT_EQ(scrambled.size(), everyPrintable.size());
  // Bytes from 0x80 up can be neither a blank nor a line end, so a scrambled name cannot split its
  // line. The cast matters where char is signed, as such bytes would compare as negative.
  for (char c : scrambled) EXPECT_GE(static_cast<unsigned char>(c), 0x80) << "from a printable byte";
  EXPECT_EQ(scrambleName(scrambled), everyPrintable);

  for (int32_t score : {0, 1, -1, 65432, 180000, INT32_MAX, INT32_MIN}) {
    EXPECT_NE(scrambleScore(score), score);
    EXPECT_EQ(scrambleScore(scrambleScore(score)), score);
  }
}

TEST(Milliseconds, TruncateTheFractionAndReadBackUnchanged) {
  EXPECT_EQ(configfile::toStoredMilliseconds(65.4321), 65432);
  EXPECT_EQ(configfile::toStoredMilliseconds(45.2), 45200);
  EXPECT_EQ(configfile::toStoredMilliseconds(180.0), 180000);
  // Whole milliseconds whose seconds x 1000 lands just below the integer.
  for (int32_t ms : {1, 999, 1001, 2002, 131034, 65432, 180000, 2000000001}) {
    EXPECT_EQ(configfile::toStoredMilliseconds(ms / 1000.0), ms) << ms;
  }
  // A double outside the int32 range, or NaN, has no defined conversion to an integer, so these
  // inputs need results of their own: zero for NaN, the nearest limit for the rest.
  EXPECT_EQ(configfile::toStoredMilliseconds(std::nan("")), 0);
  EXPECT_EQ(configfile::toStoredMilliseconds(1e300), INT32_MAX);
  EXPECT_EQ(configfile::toStoredMilliseconds(-HUGE_VAL), INT32_MIN);
  EXPECT_EQ(configfile::toStoredPoints(1250.9), 1250);
  // Truncation goes towards zero; rounding down would give -4.
  EXPECT_EQ(configfile::toStoredPoints(-3.7), -3);
}

TEST(Milliseconds, ARecordSurvivesRepeatedSaves) {
  ConfigData settings = gameDefaults();
  settings.records[ConfigData::kDownhill].value = 65.4321;
  // Each pass saves what the last one read. The first cuts 65.4321 to 65.432, and the later ones
  // must not take off anything more.
  for (int save = 0; save < 3; ++save) settings = parse(write(settings), gameDefaults());
  EXPECT_EQ(settings.records[ConfigData::kDownhill].value, 65.432);

  // Losing a millisecond per save would leave 131.031 after three.
  settings.records[ConfigData::kSlalom].value = 131.034;
  for (int save = 0; save < 3; ++save) settings = parse(write(settings), gameDefaults());
  EXPECT_EQ(settings.records[ConfigData::kSlalom].value, 131.034);
}

TEST(ConfigFile, HolderNamesKeepTheirBlanksAndMayBeEmpty) {
  ConfigData settings = gameDefaults();
  settings.records[ConfigData::kFreestyle].holder = "Anna Maria von Berg";
  settings.records[ConfigData::kDownhill].holder = "";
  const std::string text = write(settings);
  // The blank after the number is written even when no holder follows it.
  EXPECT_NE(text.find("Downhill=" + std::to_string(scrambleScore(180000)) + " \n"), std::string::npos);

  const ConfigData read = parse(text, changedSettings());
  EXPECT_EQ(read.records[ConfigData::kFreestyle].holder, "Anna Maria von Berg");
  EXPECT_EQ(read.records[ConfigData::kDownhill].holder, "");
  EXPECT_EQ(read.records[ConfigData::kDownhill].value, 180.0);
  // The line after the empty holder is read as its own.
  EXPECT_EQ(read.records[ConfigData::kSlalom].holder, "Niemand");
}

TEST(ConfigFile, NamesAndAddressesAreWrittenPrintableAndWithinTheirLimits) {
  ConfigData settings = gameDefaults();
  // Written raw, the line break would turn the rest of the name into an IP line of its own.
  settings.name = "Evil\nIP=6.6.6.6";
  // With both line-end bytes replaced, the limit of 15 characters falls right after Cam=1: 8 + 2 +
  // 5.
  settings.serverAddress = "10.0.0.1\r\nCam=1 and far too long";
  // The explicit length keeps the zero byte and the one after it, where a plain C string would end
  // at the zero.
  settings.records[ConfigData::kFreestyle].holder = std::string("Peer\nBreite=99\0\x80", 16);
  settings.records[ConfigData::kDownhill].holder = std::string(40, 'w');
  const std::string text = write(settings);

  const ConfigData read = parse(text, changedSettings());
  EXPECT_EQ(read.name, "Evil?IP=6.6.6.6");
  EXPECT_EQ(read.serverAddress, "10.0.0.1??Cam=1");
  EXPECT_EQ(read.records[ConfigData::kFreestyle].holder, "Peer?Breite=99??");
  EXPECT_EQ(read.records[ConfigData::kDownhill].holder, std::string(30, 'w'));
  EXPECT_EQ(read.windowWidth, 800);
  EXPECT_EQ(read.cameraMode, 2);
  // The same 22 lines as in the fixed layout, so no text value added one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
}

TEST(ConfigFile, ReadsKeysInAnyOrderAndTheLaterOfTwoWins) {
  // Height comes before width with another key between them; the pair still takes effect, although
  // either one alone is ignored.
  const ConfigData read =
      parse("Cam=1\nChar=0\nHoehe=768\nName=Erster\nBreite=1024\nName=Zweiter\nChar=0\n", gameDefaults());
  EXPECT_EQ(read.cameraMode, 1);
  EXPECT_EQ(read.figureType, 0);
  EXPECT_EQ(read.windowWidth, 1024);
  EXPECT_EQ(read.windowHeight, 768);
  EXPECT_EQ(read.name, "Zweiter");
}

// Unlike Char, whose out-of-range numbers are refused, Cam is passed on as read.
TEST(ConfigFile, TakesAnyCameraNumberForTheCameraToCheck) { EXPECT_EQ(parse("Cam=3\n", gameDefaults()).cameraMode, 3); }

TEST(ConfigFile, ReadsFilesWithWindowsLineEnds) {
  ConfigData written = changedSettings();
  std::string text = write(written);
  std::string crlf;
  // A carriage return left on a line would end up in text values such as the name.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  expectSameSettings(parse(crlf, gameDefaults()), written);
}

TEST(ConfigFile, LongNamesAndAddressesAreCutToTheEntryLimits) {
  // The limits of 30 and 15 characters hold on reading too, since the text need not come from
  // write.
  const ConfigData read = parse("Name=" + std::string(40, 'n') + "\nIP=" + std::string(20, '1') + "\n", gameDefaults());
  EXPECT_EQ(read.name, std::string(30, 'n'));
  EXPECT_EQ(read.serverAddress, std::string(15, '1'));
}

// Lines that must leave every setting as it was, alone or among good lines.
struct DamagedLine {
  // Becomes the test's name, so it must stay unique once blanks and signs turn into underscores.
  const char* what;
  // May hold two lines, for width and height together, and zero bytes; the final line end is left
  // to the tests.
  std::string text;
};

const DamagedLine kDamagedLines[] = {
    {"comment", "# Name=Kommentar"},
    {"blank line", ""},
    {"line without equals sign", "Name Kein"},
    {"unknown key", "Farbe=1 1 1"},
    {"unknown key hiding a key", "Foo=IP=6.6.6.6"},
    {"key with blank", "Name =Falsch"},
    {"lower-case key", "name=Falsch"},
    {"letters for a number", "Cam=abc"},
    {"number beyond int", "Cam=99999999999"},
    {"figure out of range", "Char=5"},
    {"figure not a number", "Char=Carver"},
    {"colour with two numbers", "Haarfarbe=0.5 0.5"},
    {"colour with letters", "Jacke=0.5 rot 0.5"},
    {"colour above one", "Hose=0 1.5 0"},
    {"colour below zero", "Schuhe=-0.1 0 0"},
    {"colour not finite", "Hautfarbe=nan 0 0"},
    {"colour overflowing", "Handschuhe=1e50 0 0"},
    {"width alone", "Breite=1024"},
    {"height alone", "Hoehe=768"},
    {"width of zero", "Breite=0\nHoehe=768"},
    {"negative width", "Breite=-1024\nHoehe=768"},
    {"window too wide", "Breite=100000\nHoehe=768"},
    {"unreadable height", "Breite=1024\nHoehe=gross"},
    {"record without number", "Downhill=Niemand"},
    {"record beyond int", "Freestyle=4294967296 x"},
    {"empty name", "Name="},
    {"empty address", "IP="},
    {"over-long line", "Name=" + std::string(300, 'x')},
    {"over-long unknown key", std::string(300, 'k') + "=1"},
    {"bare CR", "\r"},
    {"binary garbage", std::string("\0\xff\x01=\x80\x7f", 6)},
};

class DamagedFile : public ::testing::TestWithParam<DamagedLine> {};

// Two different starts, so a wrongly accepted value that happens to equal one of them still shows
// against the other. The first text also lacks its line end.
TEST_P(DamagedFile, LeavesEverySettingAsItWas) {
  expectSameSettings(parse(GetParam().text, gameDefaults()), gameDefaults());
  expectSameSettings(parse(GetParam().text + "\n", changedSettings()), changedSettings());
}

TEST_P(DamagedFile, LeavesTheOtherLinesIntact) {
  const std::string good = write(changedSettings());
  // Cutting just before Jacke puts good lines on both sides. A wrongly accepted value may be
  // overwritten by a later good line, so this test mainly shows that the damage does not swallow
  // its neighbours.
  const std::string::size_type middle = good.find("Jacke=");
  const std::string damaged = good.substr(0, middle) + GetParam().text + "\n" + good.substr(middle);
  expectSameSettings(parse(damaged, gameDefaults()), changedSettings());
}

INSTANTIATE_TEST_SUITE_P(Lines, DamagedFile, ::testing::ValuesIn(kDamagedLines),
                         [](const ::testing::TestParamInfo<DamagedLine>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores here: "blank
                           // line" becomes blank_line.
                           for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST(ConfigFile, ALineCutShortAtTheEndStillCounts) {
  EXPECT_EQ(parse("Cam=4", gameDefaults()).cameraMode, 4);
  EXPECT_EQ(parse("Name=Ohne Zeilenende", gameDefaults()).name, "Ohne Zeilenende");
}

TEST(ConfigFile, HolderBytesThatDecodeUnprintableBecomeQuestionMarks) {
  // Scrambling is its own inverse, so scrambling the raw bytes gives text that decodes to them.
  // The literal is split before B because B is a hex digit and would join the escape \x7f.
  const std::string line = "Freestyle=" + std::to_string(scrambleScore(99)) + " " +
                           scrambleName(
                               "A\x01\x7f"
                               "B");
  const HighscoreEntry read = parse(line, gameDefaults()).records[ConfigData::kFreestyle];
  EXPECT_EQ(read.value, 99.0);
  EXPECT_EQ(read.holder, "A??B");
}

TEST(ConfigFile, AMissingFileGivesTheFirstStartDefaults) {
  // The start already holds the expected figure, window size and colours; the name, address,
  // camera and records have to change.
  ConfigData settings = changedSettings();
  configfile::applyMissingFileDefaults(settings);
  ConfigData expected = gameDefaults();
  expected.name = "Spieler";
  expected.figureType = 0;
  expected.windowWidth = 1280;
  expected.windowHeight = 1024;
  for (int i = 0; i < ConfigData::kColorCount; ++i) expected.colors[i] = changedSettings().colors[i];
  expectSameSettings(settings, expected);
}

}  // namespace
