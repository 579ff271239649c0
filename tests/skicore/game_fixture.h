#pragma once
// Shared by the game object's GL tests: a loaded game in a run folder of its
// own (tiny textures, the bot names), with its own home, a test clock and a
// fixed local hour.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/bot.h"
#include "skicore/slopewarden.h"
#include "skicore/stylepoints.h"
#include "tests/skicore/terrain_fixtures.h"
#include "tests/support/captured_streams.h"
#include "tests/support/temporary_home.h"

namespace skicoretest {

constexpr int32_t kStartClock = 5000;
constexpr int64_t kStartSeconds = 1234567;
constexpr int kNoon = 12;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::useTestClock(kStartClock, kStartSeconds);
    platform::setTestLocalHour(kNoon);
    // Tiny textures in the game's colours, stored blue first.
    writeSolidBmp(folder.texture("snow.bmp"), 4, 4, 255, 255, 255);
    writeSolidBmp(folder.texture("rock.bmp"), 4, 4, 150, 150, 150);
    writeSolidBmp(folder.texture("tree.bmp"), 4, 4, 40, 160, 40);
    std::ofstream("namelist.txt") << "Anna\nBert\n";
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

  // A computer racer with all the per-player entries the game keeps,
  // standing like every racer in the menu.
  Bot& addBot(const std::string& name) {
    testsupport::CapturedStreams quiet;
    game->players.push_back(std::make_unique<Bot>(name));
    game->players.back()->stop(0.0f);
    game->startClocks.push_back(0);
    game->results.push_back(0.0);
    game->stylePoints.push_back(std::make_unique<StylePoints>());
    return static_cast<Bot&>(*game->players.back());
  }

  testsupport::TemporaryHome home;
  GameFolder folder;
  std::unique_ptr<SlopeWarden> game;
};

}  // namespace skicoretest
