#include "skicore/game/gameflags.h"
#include "skicore/game/menureturn.h"

#include <gtest/gtest.h>

namespace {

using menureturn::flagsAfterReset;

// Without a network bit even discipline and daytime are dropped, though a network game keeps them.
// Mode bits alone must therefore not count as a sign of a network game.
TEST(MenuReturn, SinglePlayEndsInTheMenuAlone) {
  const uint32_t cases[] = {
      0,
      flagMenu,
      flagPreview | flagSlalom | flagFinished | flagNight,
      flagDownhill | flagCountdown,
      flagFreestyle | flagFinished | flagNight | flagPreview,
  };
  for (uint32_t old : cases) {
    const menureturn::Result next = flagsAfterReset(old);
    EXPECT_EQ(next.flags, static_cast<uint32_t>(flagMenu)) << std::hex << old;
    EXPECT_FALSE(next.opensLobby) << std::hex << old;
  }
}

// flagReady opens the lobby but is missing from the result, so the old flags have to be tested
// before it is cleared.
TEST(MenuReturn, ANetworkGameGoesBackToItsLobbyWithNobodyReady) {
  struct Case {
    uint32_t old;
    uint32_t flags;
  };
  const Case cases[] = {
      // Host after a freestyle race at night: role, race bit, discipline and
      // daytime stay; ready, finish and preview go; the lobby opens again.
      {flagNetwork | flagServer | flagReady | flagNetworkRace | flagFreestyle | flagNight | flagFinished | flagPreview,
       flagMenu | flagNetwork | flagServer | flagNetworkRace | flagFreestyle | flagNight | flagLobby},
      // Client during a downhill countdown.
      {flagNetwork | flagDownhill | flagCountdown, flagMenu | flagNetwork | flagDownhill | flagLobby},
      // Any one kept bit is enough to go back to the lobby.
      {flagReady | flagSlalom, flagMenu | flagSlalom | flagLobby},
      {flagNetworkRace, flagMenu | flagNetworkRace | flagLobby},
      {flagLobby | flagMenu, flagMenu | flagLobby},
  };
  for (const Case& c : cases) {
    const menureturn::Result next = flagsAfterReset(c.old);
    EXPECT_EQ(next.flags, c.flags) << std::hex << c.old;
    EXPECT_TRUE(next.opensLobby) << std::hex << c.old;
  }
  // The masks are pinned as numbers, five bits and four with none in common, so renumbering a flag
  // in either one fails here.
  EXPECT_EQ(menureturn::kKeptNetworkBits, 0x14E0u);
  EXPECT_EQ(menureturn::kKeptModeBits, 0x81Cu);
}

// Both the first and the last character count, and "()" is the shortest match. The empty name is a
// case of its own because it has neither character to look at.
TEST(MenuReturn, StandInsAreNamedInParentheses) {
  const std::pair<const char*, bool> cases[] = {
      {"(a)", true}, {"()", true}, {"(Lost Client)", true}, {"(a", false}, {"a)", false},
      {"a", false},  {"(", false}, {")", false},            {"", false},   {" (a)", false},
  };
  for (const auto& [name, isStandIn] : cases) EXPECT_EQ(menureturn::isStandInName(name), isStandIn) << name;
}

// "(" + name is cut to 29 characters, so a stand-in's name has at most 30.
TEST(MenuReturn, AStandInIsTheLostClientsNameCutToFitInParentheses) {
  // 28 is the longest name kept whole: with "(" it makes 29, with ")" 30. One more character, the
  // x below, is lost.
  const std::string name28(28, 'a');
  const std::string name40 = std::string(28, 'b') + "cdefghijklmn";
  const std::pair<std::string, std::string> cases[] = {
      {"", "()"},
      {"Mara", "(Mara)"},
      {name28, "(" + name28 + ")"},
      {name28 + "x", "(" + name28 + ")"},
      {name40, "(" + std::string(28, 'b') + ")"},
  };
  for (const auto& [lost, standIn] : cases) {
    EXPECT_EQ(menureturn::standInName(lost), standIn) << lost;
    EXPECT_LE(menureturn::standInName(lost).size(), 30u);
    // Holds for cut names too, because the closing parenthesis is added after the cut.
    EXPECT_TRUE(menureturn::isStandInName(menureturn::standInName(lost))) << lost;
  }
}

}  // namespace
