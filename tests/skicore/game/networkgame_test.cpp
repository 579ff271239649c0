/*
 * Checks the text shown for each error code: 1 to 5 have their own status line and count as known,
 * while 0, 6, 7 and -1 share one fallback line and count as unknown.
 */
#include "skicore/game/networkgame.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkGame, EveryErrorCodeHasItsStatusLine) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "Fehler: Server nicht gefunden!"},
      {2, "Fehler: Falsche Version! (V1.4)"},
      {3, "Sie wurden ausgeschlossen!"},
      {4, "Server ist voll!"},
      {5, "Verbindung verloren (Time-Out)!"},
      {0, "unbekannter Fehler!"},
      {6, "unbekannter Fehler!"},
      {7, "unbekannter Fehler!"},
      {-1, "unbekannter Fehler!"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(networkgame::errorText(code), text) << code;
    EXPECT_EQ(networkgame::isKnownError(code), code >= 1 && code <= 5) << code;
  }
}

}  // namespace
