// The most score a freestyle run may have: no honest run scores more at any
// moment of its run.
#include "tests/skicore/game/game_fixture.h"

#include <GL/glut.h>

#include <algorithm>

namespace skicoretest {
namespace {

class ScoreBoundTest : public GameTest {
 protected:
  // A step in which the local racer holds Left and Up: it turns at the
  // keys' rate all the time and jumps whenever it can.
  void stepWithKeysHeld(int ms) {
    testsupport::CapturedStreams quiet;
    platform::advanceTestClock(ms);
    game->handleKey(GLUT_KEY_LEFT, 0, true);
    game->handleKey(GLUT_KEY_UP, 0, true);
    game->frameTime = ms / 1000.0f;
    game->lastTick = platform::clockMs();
    game->simulate();
  }
};

// Five computer racers spin and jump through whole runs from a few start
// circles beside a local racer that turns and jumps all the way; at every
// step each one's score lies under the bound for the time it has raced.
TEST_F(ScoreBoundTest, LiesAboveEveryHonestRunAtEveryMoment) {
  startGame();
  int best = 0;
  for (float angle : {0.3f, 2.0f, 4.4f}) {
    SCOPED_TRACE(angle);
    raceFromStartCircle(flagFreestyle, angle);
    ASSERT_FALSE(game->flags & flagCountdown);
    bool isRunning = true;
    for (int i = 0; i < 5000 && isRunning; ++i) {
      stepWithKeysHeld(20);
      isRunning = false;
      for (size_t k = 0; k < game->players.size(); ++k) {
        if (game->players[k]->isStopped()) continue;
        isRunning = true;
        const double raced = (platform::clockMs() - game->startClocks[k]) / 1000.0;
        const int score = game->stylePoints[k]->getScore();
        best = std::max(best, score);
        ASSERT_LT(score, StylePoints::mostScoreAfter(raced))
            << game->players[k]->getName() << " after " << raced << " s";
      }
    }
    ASSERT_FALSE(isRunning);
  }
  EXPECT_GT(best, 0) << "no run scored";
}

}  // namespace
}  // namespace skicoretest
