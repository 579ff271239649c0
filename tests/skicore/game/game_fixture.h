#pragma once
// The game object loaded for a test: a run folder of its own with tiny
// textures and the bot names, its own home, the test clock and a fixed hour.
#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skicoretest {

constexpr int32_t kStartClock = 5000;
constexpr int64_t kStartSeconds = 1234567;
constexpr int kNoon = 12;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::useTestClock(kStartClock, kStartSeconds);
    platform::setTestLocalHour(kNoon);
    folder.writeGameFiles();
  }

  void TearDown() override {
    testsupport::CapturedStreams quiet;
    game.reset();
    platform::setTestLocalHour(-1);
    platform::useRealClock();
  }

  void startGame() {
    testsupport::CapturedStreams quiet;
    game = std::make_unique<SlopeWarden>();
    game->load();
  }

  // One frame of ms milliseconds; the tick waits for the clock to move.
  void frame(int ms) {
    testsupport::CapturedStreams quiet;
    platform::advanceTestClock(ms);
    game->tick();
  }

  // A race of the discipline from the start circle at angle, its countdown
  // run out.
  void raceFromStartCircle(uint32_t discipline, float angle) {
    {
      testsupport::CapturedStreams quiet;
      game->resetToMenu();
      game->flags |= discipline;
      game->startRace();
      game->placePlayers(angle);
    }
    for (int i = 0; i < 51; ++i) frame(100);
  }

  // A computer racer with all the per-player entries the game keeps,
  // standing like every racer in the menu.
  Bot& addBot(const std::string& name) {
    testsupport::CapturedStreams quiet;
    game->players.push_back(std::make_unique<Bot>(name));
    game->players.back()->stop(0.0f);
    game->startClocks.push_back(0);
    game->results.push_back(0.0);
    game->finishes.emplace_back();
    game->stylePoints.push_back(std::make_unique<StylePoints>());
    return static_cast<Bot&>(*game->players.back());
  }

  // The race has run ms on this machine's race clock, by every racer's start
  // clock too.
  void raceRunFor(int32_t ms) {
    game->raceStartMs = platform::clockMs() - ms;
    for (auto& clock : game->startClocks) clock = *game->raceStartMs;
  }

  // The race's clock, started, and every start clock turned back by ms.
  void turnRaceClockBack(int32_t ms) {
    ASSERT_TRUE(game->raceStartMs) << "the countdown has ended";
    *game->raceStartMs -= ms;
    for (auto& clock : game->startClocks) clock -= ms;
  }

  // One step of the race without drawing, ms milliseconds after the last.
  void step(int ms) {
    testsupport::CapturedStreams quiet;
    platform::advanceTestClock(ms);
    game->frameTime = ms / 1000.0f;
    game->lastTick = platform::clockMs();
    game->simulate();
  }

  // A ground spot well below the finish height.
  Vector3 deepGround() const {
    Vector3 deepest;
    for (float x = -1000.0f; x <= 900.0f; x += 25.0f) {
      for (float z = -950.0f; z <= 1000.0f; z += 25.0f) {
        const Vector3 p(x, -game->terrain->getHeightAboveGround(Vector3(x, 0.0f, z)), z);
        if (p.y < deepest.y) deepest = p;
      }
    }
    return deepest;
  }

  // A racer moving, ready to cross the finish in the next step.
  void putBelowFinish(Player& racer) {
    testsupport::CapturedStreams quiet;
    racer.restart(0.0f);
    racer.setPosition(deepGround());
  }

  // On the ground at (x, z), where a step leaves a standing racer in place.
  void placeOnGround(Player& player, float x, float z) {
    player.setPosition(Vector3(x, -game->terrain->getHeightAboveGround(Vector3(x, 0.0f, z)), z));
  }

  std::vector<std::string> playerNames() const {
    std::vector<std::string> names;
    for (const auto& player : game->players) names.push_back(player->getName());
    return names;
  }

  void expectOneEntryPerPlayer() const {
    EXPECT_EQ(game->startClocks.size(), game->players.size());
    EXPECT_EQ(game->results.size(), game->players.size());
    EXPECT_EQ(game->finishes.size(), game->players.size());
    EXPECT_EQ(game->stylePoints.size(), game->players.size());
  }

  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
  std::unique_ptr<SlopeWarden> game;
};

}  // namespace skicoretest
