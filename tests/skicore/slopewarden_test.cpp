/*
 * Quits the game with two exit codes through a recording hook, which takes the code so that the
 * test runs on, and compares the printed farewell word for word.
 */
#include "skicore/slopewarden.h"

#include <gtest/gtest.h>

#include "tests/support/captured_streams.h"

namespace {

int exitCode = -1;
void recordExit(int code) { exitCode = code; }

TEST(SlopeWarden, SaveAndQuitSavesSaysGoodbyeAndExitsWithItsCode) {
  SlopeWarden game;
  SlopeWarden::setExitHook(recordExit);
  for (int code : {0, 3}) {
    testsupport::CapturedStreams streams;
    game.saveAndQuit(code);
    EXPECT_EQ(streams.out(), "\n\nSpeichere Einstellungen und beende...\nFertig! Ciao!\n");
    EXPECT_EQ(exitCode, code);
  }
  SlopeWarden::setExitHook(nullptr);
}

}  // namespace
