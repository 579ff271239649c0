/*
 * Takes one game object through race set-up, countdown, racing, finishing and the return to the
 * menu, and checks the state left behind. The tests share a fixture that seeds obstacle fields,
 * starts a discipline and copies obstacles out as plain values. Some go through startRace and let
 * frames or steps carry the race on; others set flags, positions and timers by hand to reach a
 * single rule directly. Frames, steps and raceRunFor take milliseconds, while results and gate
 * timers count seconds. Each test calls startGame before it touches the game object, and the tests
 * that loop over several games drop the old one first.
 */
#include "skicore/world/lighting.h"
#include "skicore/world/particleemitter.h"
#include "skicore/world/rock.h"
#include "skicore/world/tree.h"
#include "skicore/racers/gate.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/racerules.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/racers/racer_fixture.h"
#include "tests/skicore/game/game_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

// The generator as documented, written out again so that the draw order of
// the set-up is checked against an independent copy.
struct ReferenceRandom {
  // Unsigned, so the multiplication below wraps modulo 2^32 by definition instead of overflowing.
  uint32_t state;
  int next() {
    state = state * 214013u + 2531011u;
    // Bits 16 to 30 form the draw, so it lies between 0 and 32767. State 1 becomes 2745024 and
    // yields 41.
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// A copy by value of what is compared about an obstacle. It outlives the obstacle itself, which a
// rebuild destroys.
struct ObstacleSpot {
  ObjectKind kind;
  bool isTree;
  Vector3 position;
  // Positions are compared without a tolerance: the same seed has to repeat the same floats.
  bool operator==(const ObstacleSpot& o) const {
    return kind == o.kind && isTree == o.isTree && position == o.position;
  }
};

class RaceTest : public skicoretest::GameTest {
 protected:
  std::vector<ObstacleSpot> obstacleSpots() const {
    std::vector<ObstacleSpot> spots;
    // Trees and rocks report the same kind, so only the cast to the concrete class tells them
    // apart.
    for (const auto& o : game->obstacles)
      spots.push_back({o->getKind(), dynamic_cast<const Tree*>(o.get()) != nullptr, o->getPosition()});
    return spots;
  }

  // Replaces the field with 100 obstacles drawn from the seed. The old ones are destroyed first,
  // so spots needed later must be copied out before the call.
  void buildObstacles(int32_t seed) {
    testsupport::CapturedStreams quiet;
    game->obstacles.clear();
    game->obstacleSeed = seed;
    game->createObstacles(100);
  }

  // Adds the discipline to the flags and starts with the log held back. The racers still stand in
  // the countdown afterwards; a test that wants them moving must run it out first.
  void startRace(uint32_t discipline) {
    testsupport::CapturedStreams quiet;
    game->flags |= discipline;
    game->startRace();
  }
};

TEST_F(RaceTest, TheSameSeedGivesTheSameObstaclesDrawnInTheDocumentedOrder) {
  startGame();
  // A seed whose first obstacle is a tree: its model's five cone turns come
  // before its yaw and its place.
  int32_t seed = 1;
  while (ReferenceRandom{static_cast<uint32_t>(seed)}.next() % 2 != 0) ++seed;
  // The search above ends at 3: seeds 1 and 2 draw 41 and 45, both odd, and seed 3 draws 48.
  buildObstacles(seed);
  const std::vector<ObstacleSpot> first = obstacleSpots();
  buildObstacles(seed);
  EXPECT_TRUE(obstacleSpots() == first);
  ASSERT_EQ(first.size(), 100u);

  // Replays the draws for the first obstacle only. One draw too many or too few here would shift
  // both coordinates.
  ReferenceRandom r{static_cast<uint32_t>(seed)};
  r.next();                                // tree
  for (int i = 0; i < 6; ++i) r.next();    // five cones, then the yaw
  // Redraws while the value falls strictly inside -10 to 10. Each rejected value uses up a draw,
  // so the loop must run just as often as in the set-up. For x, a draw of 0 gives -680 and 32767
  // gives 650, while 16753 lands close to 0 and is drawn again.
  auto coordinate = [&r](float low, float span) {
    float v = 0.0f;
    do {
      v = static_cast<float>(r.next()) / 32767 * span + low;
    } while (-10.0f < v && v < 10.0f);
    return v;
  };
  // The two calls stay separate statements because x has to take its draws before z.
  const float x = coordinate(-680.0f, 1330.0f);
  const float z = coordinate(-620.0f, 1300.0f);
  EXPECT_TRUE(first[0].isTree);
  EXPECT_EQ(first[0].position.x, x);
  EXPECT_EQ(first[0].position.z, z);

  int trees = 0;
  for (const ObstacleSpot& spot : first) {
    EXPECT_EQ(spot.kind, ObjectKind::Obstacle);
    // The band is kept free on each axis separately, which leaves a cross through the origin
    // without obstacles, not just a square. Exactly 10 is allowed, as in the redraw condition.
    EXPECT_FALSE(std::fabs(spot.position.x) < 10.0f) << spot.position.x;
    EXPECT_FALSE(std::fabs(spot.position.z) < 10.0f) << spot.position.z;
    // The limits follow from offset and span: -680 + 1330 = 650 for x, and -620 + 1300 = 680 for
    // z.
    EXPECT_GE(spot.position.x, -680.0f);
    EXPECT_LE(spot.position.x, 650.0f);
    EXPECT_GE(spot.position.z, -620.0f);
    EXPECT_LE(spot.position.z, 680.0f);
    EXPECT_NEAR(game->terrain->getHeightAboveGround(spot.position), 0.0f, 0.01f);
    if (spot.isTree) ++trees;
  }
  // Both sorts must occur; a field of a single sort would pass all the checks above.
  EXPECT_GT(trees, 0);
  EXPECT_LT(trees, 100);

  // A different seed gives a different course.
  buildObstacles(seed + 1);
  EXPECT_FALSE(obstacleSpots() == first);
}

TEST_F(RaceTest, ADownhillStartPutsSixRacersOnTheCircleFacingOutwardsAndStandingForTheCountdown) {
  startGame();
  testsupport::CapturedStreams streams;
  game->flags |= flagDownhill;
  game->startRace();

  // Compared as a whole, so a stray flag fails the test too.
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagDownhill | flagCountdown));
  EXPECT_EQ(game->countdown, 5.0f);
  EXPECT_FALSE(game->rootMenu.isActive());
  // The local racer at index 0 and five bots.
  ASSERT_EQ(game->players.size(), 6u);
  EXPECT_EQ(game->obstacles.size(), 100u);
  // startRace takes the seed from the clock, which the fixture holds at a known second.
  EXPECT_EQ(game->obstacleSeed, skicoretest::kStartSeconds);
  EXPECT_NE(streams.log().find("Starte Downhill Rennen...\n"), std::string::npos);
  EXPECT_NE(streams.log().find("100 Hindernisse erstellt.\n\tdavon Baeume: "), std::string::npos);
  EXPECT_NE(streams.log().find("Neuer KI-Spieler \""), std::string::npos);
  expectOneEntryPerPlayer();

  const float radius = 6.0f * kPi / 4.0f;
  const Vector3 p0 = game->players[0]->getPosition();
  // The circle's starting angle is not fixed here. It is read back from racer 0, and the others
  // are checked relative to it.
  const float a0 = std::atan2(p0.z, p0.x);
  for (unsigned i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Player& racer = *game->players[i];
    const Vector3 p = racer.getPosition();
    EXPECT_NEAR(std::hypot(p.x, p.z), radius, 1e-3f);
    // Steps of 60 degrees, so racer 3 stands opposite racer 0.
    const float a = a0 + i * kPi / 3.0f;
    EXPECT_NEAR(p.x, std::cos(a) * radius, 1e-3f);
    EXPECT_NEAR(p.z, std::sin(a) * radius, 1e-3f);
    EXPECT_NEAR(game->terrain->getHeightAboveGround(p), 0.0f, 1e-3f);
    // Facing outwards means the heading equals the unit vector from the centre to the racer.
    const Vector3 h = racer.getHeading();
    EXPECT_NEAR(h.x, std::cos(a), 1e-3f);
    EXPECT_NEAR(h.z, std::sin(a), 1e-3f);
    EXPECT_TRUE(racer.isStopped());
    EXPECT_EQ(racer.getPlayerType(), i == 0 ? PlayerType::Local : PlayerType::Bot);
  }

  // The local racer's start turn folded into the camera, then the turn of the countdown.
  const float startTurn = -a0 * 180.0f / kPi + 180.0f;
  // With a0 at 90 degrees the start turn is -90 + 180 = 90, so -90 is what gets folded.
  const Vector3 folded = chasecamera::wrapPendingRotation(Vector3(0.0f, -startTurn, 0.0f));
  // The countdown's turn shows in two places: 85 degrees on top of the folded angle, and -175
  // still pending.
  EXPECT_NEAR(game->cameraAngles.y, folded.y + 85.0f, 1e-3f);
  EXPECT_EQ(game->pendingRotation, Vector3(0, -175, 0));

  // A second start while racing changes nothing.
  game->startRace();
  EXPECT_EQ(game->players.size(), 6u);
  EXPECT_EQ(game->obstacles.size(), 100u);
}

TEST_F(RaceTest, ASlalomRacerStartsAloneAtTheSummitAndAddBotsStopsAtEight) {
  startGame();
  // Moved away from the origin first, so that the check below proves the start put the racer back.
  game->players[0]->setPosition(Vector3(3.0f, 4.0f, 5.0f));
  startRace(flagSlalom);
  ASSERT_EQ(game->players.size(), 1u);
  EXPECT_EQ(game->players[0]->getPosition(), Vector3());

  // One local racer and five named bots make six. Five more would make eleven, but only two of
  // them fit.
  addBot("Anna");
  for (int i = 0; i < 4; ++i) addBot("Bert");
  {
    testsupport::CapturedStreams quiet;
    game->addBots(5);
  }
  EXPECT_EQ(game->players.size(), 8u);
  expectOneEntryPerPlayer();
  for (const auto& player : game->players) EXPECT_TRUE(player->isStopped()) << player->getName();
}

// The name file is read once for all the bots of a race, not once a bot: an
// over-long file is reported once, and every bot still draws its own name.
TEST_F(RaceTest, TheBotsOfARaceShareOneReadingOfTheNameFile) {
  startGame();
  std::string names;
  // One name more than the 10000 that are used, the smallest file that brings the warning.
  for (int i = 0; i < 10001; ++i) names += (i % 2 ? "Bert\n" : "Anna\n");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // addBots reads it.
  std::ofstream("namelist.txt") << names;
  testsupport::CapturedStreams streams;
  game->addBots(5);
  ASSERT_EQ(game->players.size(), 6u);
  // The whole error stream is compared, so a second warning from another bot would fail here.
  EXPECT_EQ(streams.err(), "Warnung: \"namelist.txt\" ist zu lang, verwende die ersten 10000 Namen!\n");
  // Index 0 is the local racer, whose name does not come from the file. With two names for five
  // bots, repeats are expected.
  for (unsigned i = 1; i < game->players.size(); ++i) {
    const std::string name = game->players[i]->getName();
    EXPECT_TRUE(name == "Anna" || name == "Bert") << name;
  }
}

// A whole race through the public operations, the countdown drawn frame by
// frame, the racing without pictures.
TEST_F(RaceTest, ADownhillRaceRunsToTheFinishWithResultsAndARecord) {
  startGame();
  startRace(flagDownhill);
  for (int i = 0; i < 51; ++i) frame(100);  // the five seconds, float sums included
  EXPECT_FALSE(game->flags & flagCountdown);
  std::vector<Vector3> starts;
  for (const auto& player : game->players) {
    EXPECT_FALSE(player->isStopped()) << player->getName();
    starts.push_back(player->getPosition());
  }
  // Two seconds of racing, after which each racer must be lower than where it was when the
  // countdown ended.
  for (int i = 0; i < 100; ++i) step(20);
  for (size_t i = 0; i < game->players.size(); ++i)
    EXPECT_LT(game->players[i]->getPosition().y, starts[i].y) << game->players[i]->getName();

  unsigned finished = 0;
  // The limit of 20000 steps, 400 seconds of race time, ends the loop if somebody never arrives.
  // The count starts afresh in each step because it covers all racers.
  for (int i = 0; i < 20000 && finished < game->players.size(); ++i) {
    step(20);
    finished = 0;
    for (const auto& player : game->players)
      if (player->isStopped()) ++finished;
  }
  double best = 1e9;
  std::string bestName;
  // Only the bots are required to arrive. Nobody steers the local racer, so it is left out here.
  for (size_t i = 1; i < game->players.size(); ++i) {
    SCOPED_TRACE(game->players[i]->getName());
    ASSERT_TRUE(game->players[i]->isStopped());
    EXPECT_LT(game->players[i]->getPosition().y, -850.0f);
    EXPECT_GT(game->results[i], 0.0);
  }
  // The local racer does count for the best time, provided it has a result; zero is not taken as a
  // time.
  for (size_t i = 0; i < game->players.size(); ++i) {
    if (game->results[i] > 0.0 && game->results[i] < best) {
      best = game->results[i];
      bestName = game->players[i]->getName();
    }
  }
  // The finished flag belongs to the local racer alone, whatever the bots have done.
  EXPECT_EQ((game->flags & flagFinished) != 0, game->players[0]->isStopped());
  // With a best time of 180 seconds or more, nothing is claimed about the record.
  if (best < 180.0) {
    EXPECT_EQ(game->downhillRecord.value, best);
    EXPECT_EQ(game->downhillRecord.holder, bestName);
  }
}

// Each cell keeps its snow once seen; a race seen from all over the
// mountain leaves none behind when it ends, so that an evening of races does
// not gather the snow of every cell it ever showed.
TEST_F(RaceTest, TheSnowOfARaceGoesWithIt) {
  startGame();
  startRace(flagDownhill);
  // A single frame as long as the whole five-second countdown.
  frame(5000);
  // Three places far apart, so that the frames show different cells of the mountain.
  for (float x : {-600.0f, 0.0f, 600.0f}) {
    placeOnGround(*game->players[0], x, 300.0f);
    for (int i = 0; i < 3; ++i) frame(20);
  }
  // Free particles count as well as active ones, because a cell still holds them.
  const auto snowHeld = [this] {
    int particles = 0;
    for (int cell = 0; cell < kCellCount; ++cell)
      particles += game->emitter->getCell(cell).getActiveCount() + game->emitter->getCell(cell).getFreeCount();
    return particles;
  };
  // Without snow at this point the check for zero at the end would prove nothing.
  EXPECT_GT(snowHeld(), 0);
  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  EXPECT_EQ(snowHeld(), 0);
}

TEST_F(RaceTest, FinishesStoreResultsAndRecordsTiesIncluded) {
  // The record field is the value standing before the bot finishes; the holder is the one expected
  // afterwards. "Niemand" stays where no record is set.
  struct Case {
    const char* what;
    uint32_t discipline;
    double record;
    const char* name;
    bool isRecord;
    const char* holder;
  };
  const Case cases[] = {
      {"downhill tie", flagDownhill, 60.0, "Anna", true, "Anna"},
      {"downhill slower", flagDownhill, 59.999, "Anna", false, "Niemand"},
      {"downhill faster, unprintable name", flagDownhill, 61.0, "A\nB", true, "A?B"},
      {"downhill, empty name", flagDownhill, 61.0, "", true, "?"},
      {"freestyle tie", flagFreestyle, 0.0, "Bert", true, "Bert"},
  };
  const std::string configFile = home.path() + "/snowvale.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed for each case, so that the file's existence later shows whether this case saved it.
    std::filesystem::remove(configFile);
    startGame();
    Bot& bot = addBot(c.name);
    game->flags = c.discipline;
    game->players[0]->setPosition(Vector3(0.0f, 0.0f, 40.0f));
    {
      testsupport::CapturedStreams quiet;
      game->players[0]->restart(0.0f);  // still racing: its score is not final
    }
    // A reference, so the value set here is the one the game compares with and may overwrite.
    HighscoreEntry& record = c.discipline == flagDownhill ? game->downhillRecord : game->freestyleRecord;
    record.value = c.record;
    putBelowFinish(bot);
    // The clock stands at 59.98 seconds, and the 20 ms step below brings the finish to exactly 60.
    // A record of 60 is thereby tied, which counts as a new one, and 59.999 is just missed.
    raceRunFor(60000 - 20);
    // Cleared so that only the coming step can cause a save.
    game->configDirty = false;
    step(20);
    EXPECT_TRUE(bot.isStopped());
    // The bot's finish does not end the race while the local racer is still on its way.
    EXPECT_FALSE(game->flags & flagFinished);
    EXPECT_EQ(game->results[1], c.discipline == flagDownhill ? 60.0 : 0.0);
    EXPECT_EQ(record.value, c.isRecord ? (c.discipline == flagDownhill ? 60.0 : 0.0) : c.record);
    EXPECT_EQ(record.holder, c.holder);
    // A new record is saved as its frame ends.
    testsupport::CapturedStreams quiet;
    game->settleRecords();
    EXPECT_EQ(std::filesystem::exists(configFile), c.isRecord);
    EXPECT_FALSE(game->configDirty);
    // The old game goes before the next turn starts another.
    game.reset();
  }
}

TEST_F(RaceTest, ASlalomEndingBelowTheFinishIsChargedForEveryGateStillAhead) {
  startGame();
  // Gates 3 and 4 stay untouched and keep their full 25 seconds.
  for (int g = 0; g < 5; ++g) game->gates.push_back(std::make_unique<Gate>(g == 2));
  game->gates[0]->setActive(false);                // passed with 20 s left
  game->gates[0]->setTimer(20.0f);
  // This gate has run out of time and costs ten seconds, whereas gate 0 was passed and costs
  // nothing, although 20 seconds remain on its timer.
  game->gates[1]->setTimer(0.0f);                  // timed out
  game->gates[1]->setActive(false);
  game->gates[2]->setTimer(7.5f);
  game->currentGate = 2;
  game->flags = flagSlalom;
  putBelowFinish(*game->players[0]);
  raceRunFor(40000 - 20);
  step(20);
  EXPECT_TRUE(game->flags & flagFinished);
  // 40 s, plus 7.5 + 25 + 25 s left, plus 10 s for each of four gates run out.
  EXPECT_DOUBLE_EQ(game->results[0], 40.0 + 57.5 + 40.0);
  // The current gate and those after it are closed along with the race, their remaining time used
  // up.
  for (int g = 2; g < 5; ++g) {
    EXPECT_EQ(game->gates[g]->getTimer(), 0.0f);
    EXPECT_TRUE(game->gates[g]->getStatus() & Gate::kStatusInactive);
  }
  EXPECT_EQ(game->slalomRecord.value, 137.5);
  // No configuration file yet: the first start's name.
  EXPECT_EQ(game->slalomRecord.holder, "Spieler");
}

TEST_F(RaceTest, FreestyleEndsAtTheFirstStepPastNinetySecondsWithoutCountingALandedJumpTwice) {
  startGame();
  game->flags = flagFreestyle;
  game->freestyleRecord.value = 1e6;
  {
    testsupport::CapturedStreams quiet;
    game->players[0]->restart(0.0f);
  }
  placeOnGround(*game->players[0], 0.0f, 40.0f);
  StylePoints& points = *game->stylePoints[0];
  points.fly(1.0f);  // 100 points in the air
  // Landing adds the jump to the score. The score is read only afterwards, so any further counting
  // at the finish would show as a difference.
  points.land(false);
  const int scoreBefore = points.getScore();
  // This leaves 20 ms: the next step reaches the limit exactly and the racer still runs, and one
  // millisecond more ends the run.
  raceRunFor(static_cast<int32_t>(kFreestyleSeconds * 1000.0f) - 20);
  step(20);  // exactly the run's length
  EXPECT_FALSE(game->players[0]->isStopped());
  step(1);
  EXPECT_TRUE(game->players[0]->isStopped());
  EXPECT_TRUE(game->flags & flagFinished);
  EXPECT_EQ(points.getScore(), scoreBefore);
}

TEST_F(RaceTest, TwoRacersMeetingBothCrashButNotOnANetworkClient) {
  for (bool isClient : {false, true}) {
    SCOPED_TRACE(isClient ? "client" : "single play");
    startGame();
    Bot& bot = addBot("Anna");
    {
      testsupport::CapturedStreams quiet;
      for (auto& player : game->players) player->restart(0.0f);
    }
    placeOnGround(*game->players[0], 0.0f, 40.0f);
    placeOnGround(bot, 0.5f, 40.0f);
    game->players[0]->setSpeed(5.0f);
    bot.setSpeed(5.0f);
    game->flags = flagDownhill | (isClient ? static_cast<uint32_t>(flagNetwork) : 0u);
    testsupport::CapturedStreams streams;
    // simulate is called directly, so the frame time is set by hand. At speed 5 a millisecond
    // moves a racer by only 0.005, far less than the 0.5 between the two.
    game->frameTime = 0.001f;
    game->simulate();
    size_t crashes = 0;
    // Each search starts one character past the last hit, so the loop counts every crash message:
    // one per racer, two in all.
    for (size_t at = streams.log().find("*CRASH!*"); at != std::string::npos;
         at = streams.log().find("*CRASH!*", at + 1))
      ++crashes;
    EXPECT_EQ(crashes, isClient ? 0u : 2u);
    EXPECT_EQ(game->players[0]->getSpeed() == 0.0f, !isClient);
    EXPECT_EQ(bot.getSpeed() == 0.0f, !isClient);
    testsupport::CapturedStreams quiet;
    game.reset();
  }
}

TEST_F(RaceTest, TheShakeOfASlowRacerReturnsToRestWithoutOvershooting) {
  startGame();
  game->flags = flagDownhill;
  // The parts differ in size on purpose: a step too large for the small y part would carry it
  // below zero while x is still on its way.
  game->cameraShake = Vector3(0.5f, 0.02f, 0.0f);
  Vector3 before = game->cameraShake;
  // Ends early once the shake is at rest; otherwise 20 steps allow it two seconds.
  for (int i = 0; i < 20 && !(game->cameraShake == Vector3()); ++i) {
    step(100);
    EXPECT_GE(game->cameraShake.x, 0.0f);
    EXPECT_GE(game->cameraShake.y, 0.0f);
    EXPECT_LE(game->cameraShake.x, before.x);
    EXPECT_LE(game->cameraShake.y, before.y);
    before = game->cameraShake;
  }
  EXPECT_EQ(game->cameraShake, Vector3());
}

TEST_F(RaceTest, TurningCountsInStylePointsAndTheCameraUntilTheLocalRacerHasFinished) {
  startGame();
  addBot("Anna");
  game->flags = flagFreestyle;
  game->turnPlayer(30.0f, 0);
  game->turnPlayer(100.0f, 1);
  game->turnPlayer(10.0f, 2);  // no such racer
  EXPECT_FLOAT_EQ(game->players[0]->getYaw(), 30.0f);
  EXPECT_FLOAT_EQ(game->players[1]->getYaw(), 100.0f);
  // Only the local racer's 30 degrees reach the camera, with the sign reversed; the bot's 100 do
  // not.
  EXPECT_FLOAT_EQ(game->pendingRotation.y, -30.0f);
  EXPECT_EQ(game->stylePoints[1]->getMultiplier(), 2);

  // From here on turns are ignored for the bot as well, not just for the racer that has finished.
  game->flags |= flagFinished;
  game->turnPlayer(30.0f, 0);
  game->turnPlayer(30.0f, 1);
  EXPECT_FLOAT_EQ(game->players[0]->getYaw(), 30.0f);
  EXPECT_FLOAT_EQ(game->players[1]->getYaw(), 100.0f);
  EXPECT_FLOAT_EQ(game->pendingRotation.y, -30.0f);
}

TEST_F(RaceTest, ARaceStartPictureShowsTheRacersAmongRocksAndTrees) {
  startGame();
  startRace(flagDownhill);
  for (int i = 0; i < 51; ++i) frame(100);  // the five seconds, float sums included
  // Six of the race's obstacles moved in front of the camera, which looks
  // over the racers as the countdown ends.
  const Vector3 p = game->players[0]->getPosition();
  const Vector3 ahead = game->players[0]->getHeading();
  // The heading turned by a right angle in the horizontal plane: its product with the heading is
  // zero.
  const Vector3 side(-ahead.z, 0.0f, ahead.x);
  // Integer division puts the obstacles in pairs 8, 13 and 18 units ahead, and the remainder
  // places one of each pair on either side, 4 units out.
  for (int i = 0; i < 6; ++i) {
    Vector3 spot = p + ahead * (8.0f + 5.0f * (i / 2)) + side * (i % 2 ? 4.0f : -4.0f);
    spot.y = -game->terrain->getHeightAboveGround(spot);
    game->obstacles[i]->setPosition(spot);
  }
  // The shell's view and day light.
  glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  // Lets glColor set the material, so that coloured models keep their colours under lighting.
  glEnable(GL_COLOR_MATERIAL);
  glLightfv(GL_LIGHT1, GL_AMBIENT, lighting::dayLightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, lighting::dayLightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, lighting::lightPosition);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 800.0 / 600.0, 0.5, 3000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  frame(20);
  // Switched off again so that later drawing in the same context does not inherit them.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  const std::vector<uint8_t> pixels = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("race_start", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight, pixels);
  EXPECT_TRUE(testsupport::matchesReferencePicture("race_start", testsupport::kGlWindowWidth,
                                                   testsupport::kGlWindowHeight, pixels));
  // The trees' green cones are in the picture.
  bool hasTreeGreen = false;
  // Three bytes make a pixel. Green must lead both red and blue by more than 40, which white snow
  // and grey rock do not reach: (60, 120, 50) counts, (200, 220, 210) does not. The sums are
  // computed as int, so adding 40 cannot wrap.
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    if (pixels[i + 1] > pixels[i] + 40 && pixels[i + 1] > pixels[i + 2] + 40) hasTreeGreen = true;
  EXPECT_TRUE(hasTreeGreen);
}

}  // namespace
