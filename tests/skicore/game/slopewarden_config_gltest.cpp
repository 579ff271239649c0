/*
 * Builds a game object in a temporary home, lets it read or write the configuration file there,
 * and compares the settings, the file's text and the exact messages with what is expected. The
 * constructor reads the file, so a test writes the file first and then calls startGame().
 * saveConfig() writes when configDirty is set; otherwise it reports nothing to do and still
 * returns true. The window size and the rename and exit hooks live outside the game object, so
 * tests put them back after use.
 */
#include "platform/files.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/player.h"
#include "skicore/game/configfile.h"
#include "skicore/game/slopewarden.h"
#include "skicore/game/windowsize.h"
#include "tests/support/captured_streams.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Starts at a value that no test passes to saveAndQuit(), so a hook that was not called cannot
// look like an exit with code 0.
int exitCode = -1;
void recordExit(int code) { exitCode = code; }
// Returning false makes the save give up before its rename, which saveConfig() then reports as a
// failure.
bool interruptBeforeRename() { return false; }

// Camera modes 2 and 4 select (0, 3, 10) and (0, 6, 20). The tests compare without tolerance,
// which works because these numbers have exact float values.
const Vector3 kEyeCamOffset(0.0f, 1.5f, 5.0f);
const Vector3 kHeadCamOffset(0.0f, 3.0f, 10.0f);
const Vector3 kHeliCamOffset(0.0f, 6.0f, 20.0f);

// Binary mode keeps line ends as they are on disk, which the byte-for-byte comparisons need. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game object built in a home of its own, where the configuration file is
// "snowvale.cfg" in the home folder (there is no Documents folder).
class ConfigTest : public ::testing::Test {
 protected:
  // The size outlives a game object, so each test begins from a known one; several expect 800 x
  // 600 when the file supplies no usable size.
  void SetUp() override { windowsize::setWindowSize(800, 600); }

  // The game goes while its output is captured, and then the size is put back for whatever runs
  // next.
  void TearDown() override {
    testsupport::CapturedStreams quiet;
    game.reset();
    windowsize::setWindowSize(800, 600);
  }

  std::string path() const { return home.path() + "/snowvale.cfg"; }

  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following startGame() reads it. Binary mode passes "\r\n" through unchanged.
  void writeFile(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

  // A new game object reading the file; streams holds what it said.
  void startGame() {
    // The old game is destroyed before the streams are cleared and the new one is built. Its
    // parting output therefore cannot mix with the new game's messages, and two games never exist
    // at once.
    game.reset();
    streams.clear();
    game = std::make_unique<SlopeWarden>();
  }

  // For tests that do not look at the save's messages; those that do call saveConfig() directly
  // and read streams.
  bool save() {
    testsupport::CapturedStreams quiet;
    return game->saveConfig();
  }

  // Needs a started game. The reference ends with that game, so it must be fetched again after
  // startGame().
  Player& local() { return *game->players[0]; }

  // Members are destroyed in reverse order, so the home is still there while streams and game go.
  testsupport::TemporaryHome home;
  testsupport::CapturedStreams streams;
  std::unique_ptr<SlopeWarden> game;
};

// A missing file is reported as an error, yet the game starts with usable values. The name tells
// the two defaults apart: no file gives "Spieler", while a file without a name line gives
// "Player".
TEST_F(ConfigTest, NoFileGivesTheFirstStartDefaultsAndCreatesNone) {
  startGame();
  EXPECT_EQ(streams.err(), "Fehler: kann die Datei \"" + path() + "\" nicht laden!\n");
  EXPECT_EQ(local().getName(), "Spieler");
  EXPECT_EQ(game->serverAddress, "127.0.0.1");
  EXPECT_EQ(game->cameraOffset, kHeadCamOffset);
  EXPECT_EQ(game->freestyleRecord.value, 0.0);
  EXPECT_EQ(game->downhillRecord.value, 180.0);
  EXPECT_EQ(game->slalomRecord.value, 180.0);
  for (const HighscoreEntry* record : {&game->freestyleRecord, &game->downhillRecord, &game->slalomRecord}) {
    EXPECT_EQ(record->holder, "Niemand");
  }
  EXPECT_EQ(local().getAvatar().getType(), kCarverFigure);
  int width = 0, height = 0;
  windowsize::getWindowSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  // Cleared by hand so that the save certainly takes its nothing-to-do path: it succeeds, and no
  // file may appear.
  game->configDirty = false;
  streams.clear();
  EXPECT_TRUE(game->saveConfig());
  EXPECT_EQ(streams.log(), "sWarden::saveConfig():\n\tDatei: " + path() + "\n\tStatus: nichts zu tun...\n\n");
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(ConfigTest, EverySettingAndRecordSurvivesARestart) {
  startGame();
  // The first start gives the carver, so one toggle selects the boarder, written as Char=0.
  // Toggling comes first so that the colours below are set on the figure that is saved.
  local().toggleAvatar();
  local().setName("Lina Gletscher");
  const Color jacket(0.25f, 0.5f, 0.75f);
  const Color shoes(0.1f, 0.2f, 0.3f);
  local().getAvatar().setColor(jacket, BodyPart::kJacket);
  local().getAvatar().setColor(shoes, BodyPart::kShoes);
  // Hair is left as it was, so the round trip also covers a colour nobody changed.
  const Color hair = local().getAvatar().getColor(BodyPart::kHair);
  windowsize::setWindowSize(1280, 1024);
  game->serverAddress = "192.168.1.20";
  game->setCameraMode(4);
  game->freestyleRecord = {1250.0, "Bot Anna"};
  // Times are stored in whole thousandths: 65.4321 becomes 65432 and comes back as 65.432, losing
  // the fourth decimal.
  game->downhillRecord = {65.4321, "Lina Gletscher"};
  game->slalomRecord = {101.001, "Bert"};
  ASSERT_TRUE(game->configDirty);

  streams.clear();
  EXPECT_TRUE(game->saveConfig());
  EXPECT_EQ(streams.log(), "sWarden::saveConfig():\n\tDatei: " + path() + "\n\tStatus: schreibe Daten...\nfertig!\n\n");
  EXPECT_FALSE(game->configDirty);
  const std::string written = contentsOf(path());
  EXPECT_NE(written.find("Char=0\nName=Lina Gletscher\n"), std::string::npos);
  EXPECT_NE(written.find("Breite=1280\nHoehe=1024\n"), std::string::npos);
  EXPECT_NE(written.find("IP=192.168.1.20\nCam=4\n"), std::string::npos);
  // A record line holds the scrambled thousandths, a space and the scrambled holder, not the plain
  // values.
  EXPECT_NE(written.find("Downhill=" + std::to_string(SlopeWarden::scrambleScore(65432)) + " " +
                         SlopeWarden::scrambleName("Lina Gletscher") + "\n"),
            std::string::npos);

  // Set back first, so that 1280 x 1024 after the restart can come only from the file.
  windowsize::setWindowSize(800, 600);
  startGame();
  EXPECT_EQ(streams.err(), "");
  EXPECT_EQ(local().getAvatar().getType(), kBoarderFigure);
  EXPECT_EQ(local().getName(), "Lina Gletscher");
  EXPECT_TRUE(local().getAvatar().getColor(BodyPart::kJacket) == jacket);
  EXPECT_TRUE(local().getAvatar().getColor(BodyPart::kShoes) == shoes);
  EXPECT_TRUE(local().getAvatar().getColor(BodyPart::kHair) == hair);
  int width = 0, height = 0;
  windowsize::getWindowSize(width, height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 1024);
  EXPECT_EQ(game->serverAddress, "192.168.1.20");
  EXPECT_EQ(game->cameraOffset, kHeliCamOffset);
  EXPECT_EQ(game->freestyleRecord.value, 1250.0);
  EXPECT_EQ(game->freestyleRecord.holder, "Bot Anna");
  EXPECT_EQ(game->downhillRecord.value, 65.432);
  EXPECT_EQ(game->downhillRecord.holder, "Lina Gletscher");
  EXPECT_EQ(game->slalomRecord.value, 101.001);
  EXPECT_EQ(game->slalomRecord.holder, "Bert");

  // Written again unchanged, the file is the same to the byte.
  game->configDirty = true;
  // Without the flag set by hand the save would do nothing, and the comparison would prove
  // nothing.
  EXPECT_TRUE(save());
  EXPECT_EQ(contentsOf(path()), written);
}

TEST_F(ConfigTest, ASecondSaveWithoutChangeLeavesTheFileAlone) {
  startGame();
  game->setCameraMode(1);
  ASSERT_TRUE(save());
  const auto writtenAt = fs::last_write_time(path());
  // Moves the time stamp back an hour, because a second write straight after the first could
  // receive the same stamp and go unnoticed.
  fs::last_write_time(path(), writtenAt - std::chrono::hours(1));
  streams.clear();
  EXPECT_TRUE(game->saveConfig());
  EXPECT_NE(streams.log().find("\tStatus: nichts zu tun...\n\n"), std::string::npos);
  EXPECT_EQ(fs::last_write_time(path()), writtenAt - std::chrono::hours(1));
}

// A width takes effect only together with a height; alone it is ignored without an error message.
TEST_F(ConfigTest, WidthWithoutHeightKeepsTheWindowSize) {
  writeFile("Breite=1024\n");
  startGame();
  int width = 0, height = 0;
  windowsize::getWindowSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  // A file without a name keeps the game's own.
  EXPECT_EQ(local().getName(), "Player");
  EXPECT_EQ(streams.err(), "");
}

TEST_F(ConfigTest, FigureLinesSwitchTheFigureOnceAtMost) {
  // The figure starts as the carver. If each Char=0 line toggled it, the last case would go to the
  // boarder and back to the carver.
  const std::pair<const char*, FigureType> cases[] = {
      {"Char=1\n", kCarverFigure}, {"Char=0\n", kBoarderFigure}, {"Char=0\nChar=0\n", kBoarderFigure}};
  for (const auto& [text, figure] : cases) {
    writeFile(text);
    startGame();
    EXPECT_EQ(local().getAvatar().getType(), figure) << text;
  }
}

TEST_F(ConfigTest, AnUnknownCameraModeFallsBackToHeadCam) {
  writeFile("Cam=3\n");
  startGame();
  EXPECT_EQ(streams.err(), "Falscher Kamera-Winkel! Verwende Head-Cam!\n");
  EXPECT_EQ(game->cameraOffset, kHeadCamOffset);
  // Forces a write, which shows that the fallback mode 2 is stored in place of the unknown 3.
  game->configDirty = true;
  ASSERT_TRUE(save());
  EXPECT_NE(contentsOf(path()).find("\nCam=2\n"), std::string::npos);
}

TEST_F(ConfigTest, ADamagedFileKeepsTheOtherSettings) {
  // Each line tests the reader differently: a camera mode that is no number, a width too large for
  // a 32-bit int, a 5000-character line and a record without a holder. The height is valid but has
  // no usable width beside it, so the size stays. The "\r" must not end up in values such as
  // "Bert".
  writeFile("Cam=abc\r\nName=Bert\r\nBreite=99999999999\r\nHoehe=768\r\nIP=10.0.0.7\r\nJacke=1 rot\r\n" +
            std::string(5000, 'x') + "\r\nChar=0\r\nDownhill=12\r\n");
  startGame();
  EXPECT_EQ(local().getName(), "Bert");
  EXPECT_EQ(game->serverAddress, "10.0.0.7");
  EXPECT_EQ(local().getAvatar().getType(), kBoarderFigure);
  EXPECT_EQ(game->cameraOffset, kHeadCamOffset);
  EXPECT_EQ(game->downhillRecord.value, SlopeWarden::scrambleScore(12) / 1000.0);
  EXPECT_EQ(game->downhillRecord.holder, "");
  int width = 0, height = 0;
  windowsize::getWindowSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
}

// The whole file is read, however long; only one over-long line is lost.
TEST_F(ConfigTest, SettingsAfterAnOverLongLineOrFarIntoTheFileAreRead) {
  writeFile(std::string(100000, 'x') + "\nName=Anna\n");
  startGame();
  EXPECT_EQ(local().getName(), "Anna");

  // Each comment line has 63 characters, so the loop stops after 3175 lines, at 200025 characters,
  // and the IP line lies beyond them.
  std::string comments;
  while (comments.size() < 200000) comments += "# " + std::string(60, '-') + "\n";
  // "Name=Carl" is the tail of a line that begins with 300 y's. It must be dropped with that line;
  // read as a line of its own it would replace "Bert".
  writeFile("Name=Bert\n" + comments + "IP=10.0.0.9\n" + std::string(300, 'y') + "Name=Carl\n");
  startGame();
  EXPECT_EQ(local().getName(), "Bert");
  EXPECT_EQ(game->serverAddress, "10.0.0.9");
}

// An ordinary open for reading waits on a FIFO until somebody opens it for writing, which would
// hang the start.
TEST_F(ConfigTest, AFifoInPlaceOfTheFileReadsAsMissingWithoutWaiting) {
  testsupport::PlantedFifo fifo(path());
  startGame();
  EXPECT_FALSE(fifo.wasReaderStuck());
  EXPECT_EQ(streams.err(), "Fehler: kann die Datei \"" + path() + "\" nicht laden!\n");
  EXPECT_EQ(local().getName(), "Spieler");
}

TEST_F(ConfigTest, AFolderInPlaceOfTheFileReadsAsMissingAndCannotBeSaved) {
  fs::create_directory(path());
  startGame();
  EXPECT_EQ(streams.err(), "Fehler: kann die Datei \"" + path() + "\" nicht laden!\n");
  EXPECT_EQ(local().getName(), "Spieler");

  // The change from head cam sets configDirty; without it the save would succeed with nothing to
  // do and never meet the folder.
  game->setCameraMode(1);
  streams.clear();
  EXPECT_FALSE(game->saveConfig());
  EXPECT_EQ(streams.err(), "Fehler: kann die Datei \"" + path() + "\" nicht schreiben!");
  EXPECT_EQ(streams.log(), "sWarden::saveConfig():\n\tDatei: " + path() + "\n\tStatus: \n\n");
  EXPECT_TRUE(game->configDirty);

  // Once the way is clear, the next save writes what is pending.
  fs::remove(path());
  // Removing the path works only on an empty folder, so the failed save must have left nothing
  // inside.
  EXPECT_TRUE(save());
  EXPECT_FALSE(game->configDirty);
  EXPECT_NE(contentsOf(path()).find("\nCam=1\n"), std::string::npos);
}

TEST_F(ConfigTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
  startGame();
  game->downhillRecord = {44.5, "Alt"};
  game->configDirty = true;
  ASSERT_TRUE(save());
  const std::string old = contentsOf(path());

  game->downhillRecord = {40.0, "Neu"};
  game->configDirty = true;
  // The save stops once its new data is prepared but before it takes the old file's place.
  platform::setBeforeRenameHook(interruptBeforeRename);
  EXPECT_FALSE(save());
  // The hook would make later saves fail too. The check above is an EXPECT, so the hook is removed
  // even when it fails.
  platform::setBeforeRenameHook(nullptr);
  EXPECT_TRUE(game->configDirty);
  EXPECT_EQ(contentsOf(path()), old);

  startGame();
  EXPECT_EQ(game->downhillRecord.value, 44.5);
  EXPECT_EQ(game->downhillRecord.holder, "Alt");
}

TEST_F(ConfigTest, SaveAndQuitWritesPendingChangesAndExitsWithItsCode) {
  startGame();
  // The hook returns, so saveAndQuit() comes back to the test instead of ending the process.
  SlopeWarden::setExitHook(recordExit);
  local().setName("Zum Schluss");
  game->configDirty = true;
  streams.clear();
  game->saveAndQuit(0);
  SlopeWarden::setExitHook(nullptr);
  EXPECT_EQ(streams.out(), "\n\nSpeichere Einstellungen und beende...\nFertig! Ciao!\n");
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(contentsOf(path()).find("\nName=Zum Schluss\n"), std::string::npos);
}

// Both functions undo themselves, so the same call serves writing and reading. That is why the
// damaged-file test can expect "Downhill=12" to load as scrambleScore(12) / 1000.
TEST_F(ConfigTest, ScramblingRestoresWhatItDisguises) {
  EXPECT_EQ(SlopeWarden::scrambleName(SlopeWarden::scrambleName("Anna Maria")), "Anna Maria");
  EXPECT_NE(SlopeWarden::scrambleName("Anna Maria"), "Anna Maria");
  EXPECT_EQ(SlopeWarden::scrambleScore(SlopeWarden::scrambleScore(180000)), 180000);
}

}  // namespace
