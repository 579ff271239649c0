// The downhill floor: no honest run is faster, and a time below it counts
// for nothing on the host or on a client.
#include "skicore/world/courseway.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/game/racerules.h"
#include "tests/skicore/game/network_fixture.h"

namespace skicoretest {
namespace {

class DownhillFloorTest : public NetworkGameTest {};

TEST_F(DownhillFloorTest, IsTheShortestWayDownTheLoadedMountainAtTopSpeed) {
  startGame();
  EXPECT_DOUBLE_EQ(game->downhillFloorSeconds, shortestWayDown(heightTable, kFinishDepth) / kTopSpeed);
  EXPECT_GT(game->downhillFloorSeconds, 18.0);
}

// Five computer racers run the whole course from a few start circles, as
// honestly as they ever do; the fastest of them stays well above the floor.
TEST_F(DownhillFloorTest, LiesBelowTheFastestHonestRun) {
  startGame();
  double fastest = 1e9;
  for (float angle : {0.3f, 2.0f, 4.4f}) {
    SCOPED_TRACE(angle);
    raceFromStartCircle(flagDownhill, angle);
    ASSERT_FALSE(game->flags & flagCountdown);
    {
      testsupport::CapturedStreams quiet;
      game->players[0]->stop(0.0f);
    }
    bool isRunning = true;
    for (int i = 0; i < 12000 && isRunning; ++i) {
      step(20);
      isRunning = false;
      for (size_t k = 1; k < game->players.size(); ++k) isRunning |= !game->players[k]->isStopped();
    }
    for (size_t k = 1; k < game->players.size(); ++k)
      if (game->results[k] > 0.0) fastest = std::min(fastest, game->results[k]);
  }
  EXPECT_LT(fastest, 180.0);
  EXPECT_LT(game->downhillFloorSeconds, fastest / 2.0) << "fastest honest run " << fastest << " s";
}

// The host's time of 17 s for its own racer reaches a client, which finds it
// shorter than the course allows.
TEST_F(DownhillFloorTest, AClientTakesNoTimeBelowTheFloorFromItsHost) {
  becomeClient(1, 2);
  startClientRace();
  raceRunFor(30000);
  feed(wiretest::finishTime(0, 17.0));
  EXPECT_EQ(game->results[1], 0.0);
  EXPECT_FALSE(game->isResultFinal(1));
  EXPECT_NE(log.find("below the floor"), std::string::npos) << log;
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
}

}  // namespace
}  // namespace skicoretest
