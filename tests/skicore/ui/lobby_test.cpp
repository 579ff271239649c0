/*
 * Checks a Lobby without drawing it: how the selection runs over five fixed entries and then one
 * row per player, when Enter reaches the callback, and how the mode and client settings show in
 * the labels. Before each test the fixture opens a lobby over three rows and empties the file-wide
 * list of recorded calls. A test then drives the lobby and reads back that list, the labels and
 * the selection. Moves reach only a shown menu, so the lobby has to be open before them.
 */
#include "skicore/racers/player.h"
#include "skicore/ui/lobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
  Menu* menu;
  unsigned index;
};
std::vector<Call> calls;
void recordCall(Menu* menu, unsigned index) { calls.push_back({menu, index}); }

const std::vector<std::string> kFreshLabels = {"Start ", "Beenden", "Bot erstellen", "Spieltyp: Freestyle",
                                               "Uhrzeit: Tag  "};

std::vector<std::string> labelsOf(const Lobby& lobby) {
  std::vector<std::string> labels;
  // getEntry gives null past the last entry, which ends the loop. Player rows have no entry and so
  // never appear among the labels.
  for (unsigned i = 0; const MenuItem* entry = lobby.getEntry(i); ++i) labels.push_back(entry->getLabel());
  return labels;
}

// The selection runs past the entries into the rows, where no entry shows it.
class ProbeLobby : public Lobby {
 public:
  unsigned selection() const { return static_cast<unsigned>(selected); }
};

// Only the number of rows matters here: nothing on these paths looks at a player.
class LobbyLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    players.resize(3);
    // The lobby keeps looking at this vector, so a later resize in a test changes the rows without
    // another setPlayers.
    lobby.setPlayers(&players);
    lobby.setCallback(recordCall);
    lobby.open();
  }

  std::string label(unsigned index) const { return lobby.getEntry(index)->getLabel(); }
  unsigned selection() const { return lobby.selection(); }
  // Moves from entry 0 to the given index by single steps down.
  void selectIndex(int index) {
    // The reset also puts mode and status line back. With three rows the index has to lie in 0 to
    // 7, since 8 would wrap round to 0.
    lobby.reset();
    lobby.moveSelection(index);
  }

  // Declared before the lobby so that it is destroyed after it, because the lobby refers to it.
  Lobby::PlayerList players;
  ProbeLobby lobby;
};

TEST_F(LobbyLogic, StartsAsAClientsLobbyForFreestyleByDay) {
  EXPECT_EQ(labelsOf(lobby), kFreshLabels);
  EXPECT_TRUE(lobby.isClient());
  EXPECT_EQ(lobby.getSelectedPlayer(), -1);
}

// Entries stand where the lengths of the labels before them put them.
TEST_F(LobbyLogic, AlternativeLabelsKeepTheirLength) {
  const std::vector<std::string> before = labelsOf(lobby);
  lobby.setClient(true);
  // Padding makes the lengths match: "Start " and "Bereit" have 6 characters, "Downhill " and
  // "Freestyle" 9, "Tag  " and "Nacht" 5.
  lobby.setMode(Lobby::kDownhillBit | Lobby::kNightBit);
  const std::vector<std::string> after = labelsOf(lobby);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].size(), before[i].size()) << after[i];
  // Without a real change of labels the comparison of lengths would prove nothing.
  EXPECT_NE(after, before);
}

TEST_F(LobbyLogic, SelectionWrapsOverTheFixedEntriesAndThePlayerRows) {
  struct Case {
    int from;
    int delta;
    int to;
    int player;
  };
  // Five entries and three rows make eight places, and moves count modulo eight: 0 + 17 lands on
  // 1, and 3 - 20 = -17 lands on 7. A row's player is its place minus 5, so place 7 is player 2.
  const Case cases[] = {
      {0, -1, 7, 2},   // Up on the first entry: the last player's row
      {7, 1, 0, -1},   // Down on the last row: the first entry
      {4, 1, 5, 0},    // from the fixed entries into the first row
      {5, -1, 4, -1},  // and back
      {0, 17, 1, -1},  // eight places in all
      {3, -20, 7, 2},
  };
  for (const Case& c : cases) {
    selectIndex(c.from);
    lobby.moveSelection(c.delta);
    EXPECT_EQ(selection(), static_cast<unsigned>(c.to)) << c.from << " by " << c.delta;
    EXPECT_EQ(lobby.getSelectedPlayer(), c.player) << c.from << " by " << c.delta;
  }
}

TEST_F(LobbyLogic, RowsFollowThePlayerListAsItChanges) {
  selectIndex(7);
  EXPECT_EQ(lobby.getSelectedPlayer(), 2);
  players.resize(2);  // the last player left
  EXPECT_EQ(lobby.getSelectedPlayer(), -1) << "a row past the list selects nobody";
  lobby.confirm();
  EXPECT_TRUE(calls.empty()) << "nor can it be chosen";
  // Shrinking the list left the selection at 7, outside the places 0 to 6. The move counts on from
  // there: 7 + 1 = 8, modulo 7 is 1.
  lobby.moveSelection(1);  // seven places now
  EXPECT_EQ(selection(), 1u);
  players.resize(5);
  // Five players make ten places, so 1 - 2 = -1 wraps to 9, the row of player 4.
  lobby.moveSelection(-2);
  EXPECT_EQ(selection(), 9u);
  EXPECT_EQ(lobby.getSelectedPlayer(), 4);
}

TEST_F(LobbyLogic, ShownOnlyBelowAnotherMenuItLeavesTheSelectionAlone) {
  Menu parent;
  // Adding the lobby closes it again after SetUp opened it. ownedElsewhere keeps the parent from
  // deleting a member of the fixture.
  parent.addSubmenu("Erstellen", &lobby, Menu::Ownership::ownedElsewhere);
  parent.open();
  lobby.moveSelection(3);
  EXPECT_EQ(selection(), 0u);
  parent.moveSelection(1);  // reaches only the shown menu, the parent itself
  EXPECT_EQ(selection(), 0u);
}

// Unlike a plain Menu, whose status line goes with the first move, the lobby keeps its line until
// Enter. The moves still count: 0 + 1 - 2 = -1 wraps to 7, the index the second Enter reports.
TEST_F(LobbyLogic, TheStatusLineSurvivesMovesAndTheNextEnterOnlyClearsIt) {
  lobby.setMessage("Bitte auf Bereit wechseln!");
  lobby.moveSelection(1);
  lobby.moveSelection(-2);
  lobby.confirm();
  EXPECT_TRUE(calls.empty()) << "the first Enter clears the status line";
  lobby.confirm();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, 7u);
}

TEST_F(LobbyLogic, ChoosingAnEntryOrARowCallsTheCallbackAndBeyondTheRowsNothing) {
  // Index 7 is the last row; 8 is the first index past it and must leave no call behind.
  for (unsigned index : {0u, 4u, 5u, 7u, 8u, 9u, 100u}) lobby.select(index);
  ASSERT_EQ(calls.size(), 4u);
  const unsigned chosen[] = {0, 4, 5, 7};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].menu, &lobby);
    EXPECT_EQ(calls[i].index, chosen[i]);
  }
  EXPECT_EQ(lobby.getActiveMenu(), &lobby) << "a row opens nothing";
}

TEST_F(LobbyLogic, WithoutAPlayerListOnlyTheFixedEntriesCount) {
  Lobby bare;
  bare.setCallback(recordCall);
  bare.open();
  // With no list there are five places, so one step up from 0 wraps to 4 and index 5 is already
  // out of range.
  bare.moveSelection(-1);
  EXPECT_EQ(bare.getSelectedEntry(), bare.getEntry(4));
  bare.select(5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(bare.getSelectedPlayer(), -1);
}

TEST_F(LobbyLogic, ModeLabelsFollowTheDisciplineAndDaytimeBits) {
  struct Case {
    uint32_t flags;
    const char* discipline;
    const char* daytime;
  };
  const Case cases[] = {
      {Lobby::kDownhillBit, "Spieltyp: Downhill ", "Uhrzeit: Tag  "},
      {Lobby::kFreestyleBit | Lobby::kNightBit, "Spieltyp: Freestyle", "Uhrzeit: Nacht"},
      {Lobby::kDownhillBit | Lobby::kNightBit, "Spieltyp: Downhill ", "Uhrzeit: Nacht"},
      {0x8, "Spieltyp: Freestyle", "Uhrzeit: Tag  "},  // slalom alone
  };
  for (const Case& c : cases) {
    // Each case starts from freestyle by day, so no label can be left over from the case before.
    lobby.reset();
    lobby.setMode(c.flags);
    EXPECT_EQ(label(Lobby::kDisciplineEntry), c.discipline) << std::hex << c.flags;
    EXPECT_EQ(label(Lobby::kDaytimeEntry), c.daytime) << std::hex << c.flags;
  }
}

TEST_F(LobbyLogic, TheSameModeAgainRewritesNothing) {
  lobby.setMode(Lobby::kDownhillBit);
  // The marker text would be overwritten if setMode wrote the label again, so its survival shows
  // that the repeated flags were skipped.
  lobby.getEntry(Lobby::kDisciplineEntry)->setLabel("unveraendert");
  lobby.setMode(Lobby::kDownhillBit);
  EXPECT_EQ(label(Lobby::kDisciplineEntry), "unveraendert");
  // The starting flags count as applied: freestyle by day rewrites nothing either.
  lobby.reset();
  lobby.getEntry(Lobby::kDaytimeEntry)->setLabel("unveraendert");
  lobby.setMode(Lobby::kFreestyleBit);
  EXPECT_EQ(label(Lobby::kDaytimeEntry), "unveraendert");
}

TEST_F(LobbyLogic, ClientModeDecidesTheFirstEntryAndResetKeepsIt) {
  lobby.setClient(false);
  EXPECT_FALSE(lobby.isClient());
  EXPECT_EQ(label(Lobby::kStartEntry), "Start ");
  lobby.setClient(true);
  EXPECT_TRUE(lobby.isClient());
  EXPECT_EQ(label(Lobby::kStartEntry), "Bereit");

  lobby.setMode(Lobby::kDownhillBit | Lobby::kNightBit);
  lobby.moveSelection(6);
  lobby.setMessage("Server ist voll!");
  // This puts "Start " back on the first entry before the reset, which keeps that label while the
  // client flag returns to true.
  lobby.setClient(false);
  lobby.reset();
  EXPECT_EQ(labelsOf(lobby), kFreshLabels);
  EXPECT_TRUE(lobby.isClient()) << "reset goes back to client mode; only the label stays";
  EXPECT_EQ(selection(), 0u);
  lobby.confirm();
  EXPECT_EQ(calls.size(), 1u) << "the status line is gone: Enter chooses at once";
  // After the reset the downhill-by-night flags are news again.
  lobby.setMode(Lobby::kDownhillBit | Lobby::kNightBit);
  // Had the reset restored the labels but not the remembered flags, this setMode would count as a
  // repeat and the entry would still read "Tag".
  EXPECT_EQ(label(Lobby::kDaytimeEntry), "Uhrzeit: Nacht");
}

TEST_F(LobbyLogic, ResettingTheTreeAboveResetsTheLobby) {
  Menu network;
  network.addSubmenu("Erstellen", &lobby, Menu::Ownership::ownedElsewhere);
  // Opened again because addSubmenu closed it, and a closed lobby would ignore the move below.
  lobby.open();
  lobby.setMode(Lobby::kDownhillBit);
  lobby.moveSelection(2);
  network.reset();
  EXPECT_EQ(label(Lobby::kDisciplineEntry), "Spieltyp: Freestyle");
  EXPECT_EQ(selection(), 0u);
}

}  // namespace
