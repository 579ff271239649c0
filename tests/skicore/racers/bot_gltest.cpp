/*
 * Tests the computer racers: how they get a name and a look, steer, jump, spin, free themselves
 * and take over from a lost player. ProbeBot opens the protected steering state, so a test can set
 * up one situation, call update() with a fixed frame time and read what changed. Random choices
 * come from the platform generator; tests seed it, let the bot draw, seed it again and draw the
 * same numbers themselves. The fixture moves each test into an empty folder, because the name file
 * is looked up in the working directory, and it captures the log and error texts.
 */
#include "platform/random.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/botnames.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/support/temporary_home.h"
#include "tests/skicore/racers/racer_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using racertest::Ground;

constexpr float kFrame = 0.01f;
// Starts the line for one bot; tests with several bots expect it once per bot that had to look for
// a name.
const char* const kMissingFileLine = "Fehler! Kann die Datei \"namelist.txt\" nicht oeffnen!\n";

// A bot whose steering state the tests may read and set.
class ProbeBot : public Bot {
 public:
  using Bot::Bot;
  using Bot::heightAboveGround;
  using Bot::jumpTimer;
  using Bot::labelColor;
  using Bot::lastHeadingY;
  using Bot::spinLeft;
  using Bot::stuckCount;
  using Bot::turnAccum;
  using Bot::turnSign;
  using Player::airTime;
  using Player::boostDirection;
  using Player::crashTimer;
  using Player::drawNameLabel;
  using Player::heading;
  using Player::position;
  using Player::speed;
};

// Each test runs in a folder of its own, where it lays out the name file.
class BotTest : public ::testing::Test {
 protected:
  // The old folder is stored before the switch, because the members are initialised before the
  // body runs.
  BotTest() : previousFolder(std::filesystem::current_path()) { std::filesystem::current_path(folder.path()); }
  // The destructor's body runs before the members are destroyed, so the process has left the
  // temporary folder by the time it goes.
  ~BotTest() override { std::filesystem::current_path(previousFolder); }

  // Binary mode writes line ends exactly as given, which the CR LF cases need. The stream is a
  // temporary and closes at the end of the statement, so the text is on disk before a bot reads
  // it.
  void writeNames(const std::string& text) { std::ofstream(kBotNameFile, std::ios::binary) << text; }

  // A moving bot on level ground that zig-zags to the left first.
  static void prepareDownhill(ProbeBot& bot) {
    bot.setMode(Bot::kDownhill);
    // The constructor draws this sign at random; fixing it makes the turns predictable.
    bot.turnSign = 1;
  }

  testsupport::TemporaryFolder folder;
  std::filesystem::path previousFolder;
  testsupport::CapturedStreams streams;
};

TEST_F(BotTest, NamesFromTheNameFile) {
  // Lines starting with # and empty lines do not count as names, a CR is cut off and the last line
  // needs no line end. If no name is left the bot is called "Bot", but only a missing file is
  // reported.
  const struct {
    const char* name;
    const char* file;  // null: no file
    const char* expectedName;
    bool reportsMissingFile;
  } cases[] = {
      {"no file", nullptr, "Bot", true},
      {"comment, empty line and a name", "# Namen\n\nGreta Kante\n", "Greta Kante", false},
      {"only comments", "# eins\n#zwei\n", "Bot", false},
      {"CR LF and no last line end", "#x\r\n\r\nIda Bergwind", "Ida Bergwind", false},
      {"CR LF", "Paul Harsch\r\n", "Paul Harsch", false},
  };
  for (const auto& c : cases) {
    // Removes the file of the previous case, so the case without a file really has none.
    std::filesystem::remove(kBotNameFile);
    if (c.file) writeNames(c.file);
    streams.clear();
    ProbeBot bot;
    EXPECT_EQ(bot.getName(), c.expectedName) << c.name;
    EXPECT_EQ(streams.err(), c.reportsMissingFile ? kMissingFileLine : "") << c.name;
  }
}

TEST_F(BotTest, AMissingFileIsReportedForEveryBot) {
  ProbeBot first, second;
  EXPECT_EQ(streams.err(), std::string(kMissingFileLine) + kMissingFileLine);
  // A bot that is given its name does not look for the file, so no third line appears.
  ProbeBot named(std::string("Jonas"));
  EXPECT_EQ(named.getName(), "Jonas");
  EXPECT_EQ(streams.err(), std::string(kMissingFileLine) + kMissingFileLine);
}

// Network races build the same bots on every machine from one seed, so the
// draws are fixed: direction, figure, four colours, skin and hair until they
// change, then the name.
TEST_F(BotTest, SeededLookDirectionAndNameTakeAFixedSequenceOfDraws) {
  writeNames("Lina\nTobias\nMara\n");
  const char* const names[] = {"Lina", "Tobias", "Mara"};
  const Color skins[] = {{1.0f, 0.6f, 0.4f}, {0.8f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.1f}, {1.0f, 0.8f, 0.2f}};
  const Color hairs[] = {{0.8f, 0.4f, 0.0f}, {0.4f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  int carvers = 0, boarders = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    platform::srand(seed);
    ProbeBot bot;
    // The first number after the bot's own draws; it shows at the end whether the replay used up
    // exactly as many.
    const int nextAfterBot = platform::rand();

    // Replays the draws by hand from the same seed. Adding, dropping or moving a draw in the bot
    // breaks this part.
    platform::srand(seed);
    const int directionDraw = platform::rand();
    const int figureDraw = platform::rand();
    float channels[12];
    for (float& channel : channels) channel = platform::rand() / 32767.0f;
    // Starts at the default so the loop draws at least once. How many numbers it takes depends on
    // the seed.
    int skin = 0;
    while (skin == 0) skin = platform::rand() % 4;  // the default skin is the first preset
    int hair = 1;
    while (hair == 1) hair = platform::rand() % 3;  // the default hair is the second
    const int nameDraw = platform::rand();

    // 16383 is the middle of the range 0 to 32767: 16383 still gives -1, 16384 gives 1.
    EXPECT_EQ(bot.turnSign, directionDraw > 16383 ? 1 : -1) << seed;
    const bool isBoarder = figureDraw > 16383;
    EXPECT_EQ(bot.getAvatar().getType(), isBoarder ? kBoarderFigure : kCarverFigure) << seed;
    (isBoarder ? boarders : carvers) += 1;
    const Avatar& look = bot.getAvatar();
    EXPECT_TRUE(look.getColor(BodyPart::kShoes) == Color(channels[0], channels[1], channels[2])) << seed;
    EXPECT_TRUE(look.getColor(BodyPart::kGloves) == Color(channels[3], channels[4], channels[5])) << seed;
    EXPECT_TRUE(look.getColor(BodyPart::kJacket) == Color(channels[6], channels[7], channels[8])) << seed;
    EXPECT_TRUE(look.getColor(BodyPart::kTrousers) == Color(channels[9], channels[10], channels[11])) << seed;
    EXPECT_TRUE(look.getColor(BodyPart::kSkin) == skins[skin]) << seed;
    EXPECT_TRUE(look.getColor(BodyPart::kHair) == hairs[hair]) << seed;
    EXPECT_EQ(bot.getName(), names[nameDraw % 3]) << seed;
    EXPECT_EQ(platform::rand(), nextAfterBot) << seed;
  }
  EXPECT_GT(carvers, 0);  // the 15-bit generator decides both ways
  EXPECT_GT(boarders, 0);
}

TEST_F(BotTest, StartsAtTheSummitReadyAndUnplaced) {
  ProbeBot bot;
  EXPECT_EQ(bot.getPlayerType(), PlayerType::Bot);
  EXPECT_EQ(bot.getPosition(), Vector3());
  EXPECT_EQ(bot.getSpeed(), 3.0f);
  EXPECT_TRUE(bot.isReady());
  // Has no effect on a bot: it stays ready.
  bot.setReady(false);
  EXPECT_TRUE(bot.isReady());
  EXPECT_EQ(bot.jumpTimer, 5.0f);
  EXPECT_EQ(bot.labelColor, nullptr);
  EXPECT_EQ(bot.getAvatar().getSegments(), 4.0f);
}

TEST_F(BotTest, FirstFallPutsItOntoTheGround) {
  ProbeBot bot;
  // The first call takes the whole height of 30 at once, however short the frame is, and leaves a
  // height of 0.
  bot.fall(kFrame, 30.0f);
  EXPECT_FLOAT_EQ(bot.getPosition().y, -30.0f);
  EXPECT_EQ(bot.heightAboveGround, 0.0f);
  bot.fall(kFrame, 30.0f);  // afterwards it falls like any racer
  EXPECT_GT(bot.getPosition().y, -30.01f);
  EXPECT_EQ(bot.heightAboveGround, 30.0f);
}

TEST_F(BotTest, DownhillZigZagSwingsBetween45DegreesEachWay) {
  ProbeBot bot;
  prepareDownhill(bot);
  std::vector<float> reversals;  // turnAccum at each change of direction
  int sign = bot.turnSign;
  for (int frame = 0; frame < 3000; ++frame) {
    const float yawBefore = bot.getYaw();
    bot.update(kFrame, Vector3());
    const float turned = bot.getYaw() - yawBefore;
    // The wrap at 360 degrees would spoil a plain difference: from 359.95 to 0.05 is -359.9, which
    // remainder turns into 0.1.
    ASSERT_NEAR(std::fabs(std::remainder(turned, 360.0f)), 0.1f, 1e-3f);  // 10 degrees per second
    if (bot.turnSign != sign) {
      reversals.push_back(bot.turnAccum);
      sign = bot.turnSign;
    }
  }
  // 3000 frames turn 300 degrees. The first reversal takes about 451 frames and each later one
  // about 902, so the third comes near frame 2255 and a fourth does not fit in.
  ASSERT_GE(reversals.size(), 3u);
  // The sign flips in the first frame beyond 45 degrees, one step of 0.1 later. The tolerance
  // grows because rounding adds up with each swing.
  EXPECT_NEAR(reversals[0], 45.1f, 0.01f);
  EXPECT_NEAR(reversals[1], -45.1f, 0.02f);
  EXPECT_NEAR(reversals[2], 45.1f, 0.03f);
  EXPECT_EQ(bot.stuckCount, 0);
  EXPECT_EQ(streams.log(), "");
}

TEST_F(BotTest, TurnsBackWhenItsHeadingRises) {
  for (float accumulated : {5.0f, -5.0f}) {
    ProbeBot bot;
    prepareDownhill(bot);
    bot.setName("Felix");
    streams.clear();
    bot.turnAccum = accumulated;
    // The heading now points down less steeply than in the last frame, -0.3 against -0.5, which
    // the bot takes as losing speed.
    bot.lastHeadingY = -0.5f;
    bot.heading = Vector3(-0.95f, -0.3f, 0.0f);
    bot.update(kFrame, Vector3());
    const bool isTurningBack = accumulated > 0.0f;  // only a positive sum counts
    EXPECT_EQ(bot.turnSign, isTurningBack ? -1 : 1);
    EXPECT_EQ(streams.log(), isTurningBack ? "Felix: getting slower...\n" : "");
  }
}

TEST_F(BotTest, AStandingBotFreesItselfOnTheFourthStuckEvent) {
  ProbeBot bot;
  prepareDownhill(bot);
  bot.setName("Nele");
  bot.speed = 0.0f;
  const std::string stuck = "Nele: stuck, moving on...\n";
  int frame = 0;
  // The limit of 1000 frames ends the loop if the bot never gets moving.
  for (; frame < 1000 && bot.getSpeed() == 0.0f; ++frame) bot.update(0.1f, Vector3());
  EXPECT_EQ(streams.log(), stuck + stuck + stuck + stuck + "Nele: still not moving, resetting...\n");
  // A frame of 0.1 s turns 1 degree, so passing 45 takes 46 frames from zero and 92 from 46 over
  // to -46. The last three 46s are what a sum that starts from zero again takes.
  EXPECT_EQ(frame, 46 + 92 + 46 + 46 + 46);
  // The reset lifts the bot by 1 and gives it a speed of 1, which ends the loop above.
  EXPECT_FLOAT_EQ(bot.getPosition().y, 1.0f);
  EXPECT_EQ(bot.getSpeed(), 1.0f);
  EXPECT_EQ(bot.stuckCount, 0);  // moving again
}

TEST_F(BotTest, FreestyleSpinsHighUp) {
  for (int sign : {1, -1}) {
    ProbeBot bot;
    StylePoints points;
    bot.setMode(Bot::kFreestyle);
    bot.setStylePoints(&points);
    bot.turnSign = sign;
    // A long pause keeps the random jump out of this test.
    bot.jumpTimer = 100.0f;
    bot.airTime = 1.0f;  // flying
    bot.heightAboveGround = 41.0f;
    points.fly(kFrame);
    bot.update(kFrame, Vector3());
    // The spin starts with 365 degrees, and the same update already turns the first 0.9 (90
    // degrees per second for 0.01 s).
    EXPECT_NEAR(bot.spinLeft, 365.0f - 0.9f, 1e-3f);
    for (int frame = 1; frame < 100; ++frame) bot.update(kFrame, Vector3());
    EXPECT_NEAR(bot.spinLeft, 275.0f, 0.01f);  // 90 degrees per second
    // Lower than at the start of the spin, which must go on to its end all the same.
    bot.heightAboveGround = 10.0f;
    // The 100 frames before this loop have already turned 90 degrees.
    float turned = 90.0f;
    while (bot.spinLeft > 0.0f) {
      const float yawBefore = bot.getYaw();
      bot.update(kFrame, Vector3());
      turned += std::fabs(std::remainder(bot.getYaw() - yawBefore, 360.0f));
    }
    // The last frame may turn past the end by up to one step of 0.9: 406 steps make 365.4.
    EXPECT_NEAR(turned, 365.0f, 0.91f) << sign;
    EXPECT_EQ(points.getMultiplier(), 5) << sign;
  }
}

TEST_F(BotTest, ASpinEndsWhenTheBotSlowsDown) {
  ProbeBot bot;
  bot.setMode(Bot::kFreestyle);
  bot.jumpTimer = 100.0f;
  bot.airTime = 1.0f;
  bot.heightAboveGround = 41.0f;
  bot.update(kFrame, Vector3());
  bot.heightAboveGround = 0.0f;
  // Slower than the 3 a bot starts with and back on the ground, the bot drops the spin although
  // about 364 degrees are left.
  bot.speed = 2.7f;
  bot.update(kFrame, Vector3());
  EXPECT_EQ(bot.spinLeft, 0.0f);
  ProbeBot downhill;
  downhill.setMode(Bot::kDownhill);
  downhill.heightAboveGround = 41.0f;
  downhill.update(kFrame, Vector3());
  EXPECT_EQ(downhill.spinLeft, 0.0f);  // only freestyle bots spin
}

TEST_F(BotTest, FreestyleChargesAJumpAndDrawsTheNextPause) {
  ProbeBot bot;
  bot.setMode(Bot::kFreestyle);
  bot.jumpTimer = 0.0f;
  platform::srand(99);
  bot.update(kFrame, Vector3());
  EXPECT_EQ(bot.boostDirection, -1);
  // The pause has to be the first number update() draws, or the replay would not match.
  platform::srand(99);
  const int pauseDraw = platform::rand();
  // The new pause is up to 10 seconds long, and the frame that draws it already counts against it.
  EXPECT_FLOAT_EQ(bot.jumpTimer, pauseDraw / 32767.0f * 10.0f - kFrame);
  ProbeBot downhill;
  downhill.setMode(Bot::kDownhill);
  downhill.jumpTimer = 0.0f;
  downhill.update(kFrame, Vector3());
  EXPECT_EQ(downhill.boostDirection, 0);
  EXPECT_EQ(downhill.jumpTimer, 0.0f);
}

TEST_F(BotTest, ACrashedBotDoesNotSteerButKeepsMoving) {
  ProbeBot bot;
  prepareDownhill(bot);
  bot.crash(Vector3(1.0f, 0.0f, 0.0f));
  const float yaw = bot.getYaw();
  for (int frame = 0; frame < 311; ++frame) bot.update(kFrame, Vector3());
  // 301 of the 311 frames, about 3 seconds, pass without steering; the other ten turn 0.1 degrees
  // each.
  EXPECT_NEAR(bot.getYaw() - yaw, 0.1f * 10, 1e-4f);  // ten steering frames after the timer ran out
  EXPECT_EQ(bot.crashTimer, 0.0f);
  EXPECT_FLOAT_EQ(bot.getSpeed(), 1.4f);
}

TEST_F(BotTest, StopsReadyAndRestartsClean) {
  ProbeBot bot;
  bot.stop(0.0f);
  EXPECT_TRUE(bot.isStopped());
  EXPECT_TRUE(bot.isReady());
  bot.spinLeft = 100.0f;
  bot.heading = Vector3(-0.8f, -0.6f, 0.0f);
  bot.restart(1.0f);  // no restart, but the steering state is cleared
  EXPECT_TRUE(bot.isStopped());
  EXPECT_EQ(bot.spinLeft, 0.0f);
  // Taken from the present heading, so the next update does not compare with a direction from
  // before the restart.
  EXPECT_EQ(bot.lastHeadingY, -0.6f);
  const float yaw = bot.getYaw();
  bot.update(kFrame, Vector3());
  EXPECT_EQ(bot.getYaw(), yaw);  // a stopped bot does not steer
}

TEST_F(BotTest, TakesThePlaceOfALostPlayerWithoutDrawing) {
  ProbeBot lost(std::string("[Mara]"));
  lost.toggleAvatar();
  lost.heading = Vector3(-0.6f, -0.8f, 0.0f);
  lost.position = Vector3(10.0f, -50.0f, 3.0f);
  platform::srand(5);
  // The cast picks the constructor that takes a Player; without it ProbeBot's own copy constructor
  // would be used.
  ProbeBot bot(static_cast<const Player&>(lost));
  const int next = platform::rand();
  platform::srand(5);
  // The first number after the seed is still unused, so taking over a player has drawn nothing and
  // the sequence goes on undisturbed.
  EXPECT_EQ(platform::rand(), next);
  EXPECT_EQ(bot.getName(), "[Mara]");
  EXPECT_EQ(bot.getAvatar().getType(), lost.getAvatar().getType());
  EXPECT_EQ(bot.lastHeadingY, -0.8f);
  // Shorter than the 5 seconds of a newly placed bot.
  EXPECT_EQ(bot.jumpTimer, 1.0f);
  EXPECT_EQ(bot.turnSign, 1);
  EXPECT_EQ(bot.labelColor, nullptr);
  bot.fall(kFrame, 30.0f);  // already on the ground: no drop onto it
  EXPECT_GT(bot.getPosition().y, -50.1f);
  // There is no name file in this folder, so the empty error text shows that the bot did not look
  // for one.
  EXPECT_EQ(streams.err(), "");
}

TEST_F(BotTest, LabelLeavesLightingOnAndTexturingAsItWas) {
  // Two bytes outside printable ASCII: drawing them must not raise a GL error or upset the matrix
  // stack.
  ProbeBot bot(std::string("Ida \x07\xff"));
  const Color label(0.2f, 0.4f, 0.6f);
  for (const Color* colour : {static_cast<const Color*>(nullptr), &label}) {
    for (bool isTextured : {true, false}) {
      if (isTextured) glEnable(GL_TEXTURE_2D); else glDisable(GL_TEXTURE_2D);
      // Off before the call and expected on after it, so the label has to switch lighting on by
      // itself.
      glDisable(GL_LIGHTING);
      GLint depthBefore = 0, depthAfter = 0;
      glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
      bot.drawNameLabel(colour);
      glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, isTextured);
      EXPECT_EQ(depthAfter, depthBefore);
      float current[4];
      glGetFloatv(GL_CURRENT_COLOR, current);
      // Without a colour the label is dark blue.
      const Color expected = colour ? *colour : Color(0.0f, 0.0f, 0.4f);
      EXPECT_FLOAT_EQ(current[0], expected.r);
      EXPECT_FLOAT_EQ(current[2], expected.b);
    }
  }
  // The label leaves lighting on, so it is switched off here.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Three bots on a slope, with their name labels, seen from behind and above.
TEST_F(BotTest, LabelledBotsOnASlopePicture) {
  writeNames("Lina Gletscher\nTobias Firn\nMara Lawine\n");
  const Ground slope{20.0f, 20.0f};
  const Color dayLabel(0.6f, 0.0f, 0.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);  // the figures are built under the game's lighting
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  platform::srand(2005);
  // Built after the name file, the light switches and the seed are in place, since the constructor
  // uses all three.
  ProbeBot bots[3];
  for (int i = 0; i < 3; ++i) {
    bots[i].setAvatarSegments(10.0f);
    bots[i].setMode(Bot::kDownhill);
    bots[i].position = Vector3(5.0f * i, 0.0f, 4.0f * (i - 1));
    // The first fall sets each bot down on the slope under its own x, whatever height it started
    // at.
    bots[i].fall(kFrame, slope.heightAbove(bots[i].getPosition()));
  }
  // Only the middle bot gets this colour. The bot's labelColor is a pointer, so dayLabel has to
  // live until the bots are drawn.
  bots[1].setLabelColor(&dayLabel);
  // 1.5 seconds of racing, with the bots advancing in turn within each frame.
  for (int frame = 0; frame < 150; ++frame)
    for (ProbeBot& bot : bots) slope.step(bot, kFrame);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 800.0 / 600.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0.85f, 0.9f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  const Vector3 centre = bots[1].getPosition();
  gluLookAt(centre.x + 16.0, centre.y + 8.0, centre.z, centre.x - 2.0, centre.y, centre.z, 0.0, 1.0, 0.0);
  const float light[] = {0.2f, 1.0f, 0.3f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  const Vector3 n = slope.normalAt(centre);
  // With colour material on, this colour is what the lit snow takes.
  glColor3f(0.95f, 0.95f, 1.0f);
  glBegin(GL_QUADS);  // the snow under them
  glNormal3f(n.x, n.y, n.z);
  const float corners[4][2] = {{-40.0f, 20.0f}, {40.0f, 20.0f}, {40.0f, -20.0f}, {-40.0f, -20.0f}};
  for (const auto& corner : corners) {
    const float x = centre.x + corner[0];
    // Slightly lower than the ground the bots ride on, so the snow does not cover what touches it.
    glVertex3f(x, slope.heightAt(x) - 0.02f, centre.z + corner[1]);
  }
  glEnd();
  // The labels turn back by the camera's angles: here a yaw of -90 degrees.
  for (ProbeBot& bot : bots) bot.setViewAngles(Vector3(0.0f, -90.0f, 0.0f));

  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  for (ProbeBot& bot : bots) bot.draw();
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const auto picture = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("bots_on_a_slope", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                               picture);
  // Looks for the middle bot's label: 0.6 * 255 = 153 lies inside the red range, with green and
  // blue close to 0. The dark blue labels do not count.
  int redLabel = 0;
  for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
    if (picture[i] > 120 && picture[i] < 190 && picture[i + 1] < 30 && picture[i + 2] < 30) ++redLabel;
  EXPECT_GT(redLabel, 50);
  glDisable(GL_LIGHTING);
}

}  // namespace
