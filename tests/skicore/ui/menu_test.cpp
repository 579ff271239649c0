/*
 * Checks the menu tree without a window: which menu is shown, how calls on the root reach it, how
 * selection and status line change, and who deletes submenus. MenuTree builds a root with three
 * submenus and one nested below them, opens the root and records each callback together with the
 * menu shown at that moment. The MenuOwnership tests build their own trees and count destructor
 * runs. ProbeMenu opens up the protected fields, so tests can read states, or plant ones, that the
 * public calls do not offer.
 */
#include "skicore/ui/menu.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Every callback of a test lands here, with what the root showed at that moment.
struct Call {
  Menu* menu;
  unsigned index;
  // Null when no root is being observed, as in the ownership tests.
  Menu* shownDuringCall;
};
std::vector<Call> calls;
// Set only while a MenuTree test runs. It points into the fixture, so TearDown clears it before
// the root is gone.
Menu* observedRoot = nullptr;

void recordCall(Menu* menu, unsigned index) {
  calls.push_back({menu, index, observedRoot ? observedRoot->getActiveMenu() : nullptr});
}

// A subclass sees the fields the way the credits screen and the lobby do.
class ProbeMenu : public Menu {
 public:
  explicit ProbeMenu(Menu* parent = nullptr, int* destroyed = nullptr) : Menu(parent), destroyed(destroyed) {}
  ~ProbeMenu() override {
    // The counter is written during destruction, so it has to outlive the menu.
    if (destroyed) ++*destroyed;
  }
  void select(unsigned index) override {
    selectCalls.push_back(index);
    Menu::select(index);
  }

  int32_t selection() const { return selected; }
  // Stores the value unchecked, so a test can plant a selection that lies outside the entries.
  void setSelection(int32_t value) { selected = value; }
  std::string statusLine() const { return message; }
  bool isShown() const { return active; }
  // Sets the flag alone, without what open() does to the parent. Only so can a menu and its
  // submenu be shown together.
  void show() { active = true; }
  Color entryColour() const { return normalColor; }
  Color selectedColour() const { return selectedColor; }
  Color titleColour() const { return titleColor; }

  std::vector<unsigned> selectCalls;

 private:
  int* destroyed;
};

// Allocated with new because addSubmenu takes ownership unless told otherwise. The caller has to
// add the menu to a tree.
ProbeMenu* menuWithEntries(Menu* parent, int count) {
  auto* menu = new ProbeMenu(parent);
  for (int i = 0; i < count; ++i) menu->addEntry("Eintrag " + std::to_string(i));
  return menu;
}

// root "Hauptmenue": 0 "Neues Spiel" opens game (5 entries), 1 "Optionen"
// opens options (2 entries, one opening video), 2 "Ende" opens the titled "Sicher?".
class MenuTree : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    root.setTitle("Hauptmenue");
    game = menuWithEntries(&root, 5);
    options = new ProbeMenu(&root);
    video = menuWithEntries(options, 3);
    confirmQuit = menuWithEntries(&root, 2);
    // Titled before it is added: addSubmenu gives its label only to a submenu without a title, so
    // this one keeps "Sicher?".
    confirmQuit->setTitle("Sicher?");
    root.addSubmenu("Neues Spiel", game);
    root.addSubmenu("Optionen", options);
    root.addSubmenu("Ende", confirmQuit);
    options->addEntry("Spieler");
    options->addSubmenu("Video", video);
    for (ProbeMenu* menu : {&root, game, options, video, confirmQuit}) menu->setCallback(recordCall);
    observedRoot = &root;
    root.open();
  }
  void TearDown() override { observedRoot = nullptr; }

  // Owns the four menus below, directly or through options, so the fixture deletes none of them
  // itself.
  ProbeMenu root;
  ProbeMenu* game;
  ProbeMenu* options;
  ProbeMenu* video;
  ProbeMenu* confirmQuit;
};

TEST_F(MenuTree, AddingGivesIndicesAndTitles) {
  EXPECT_EQ(game->getTitle(), "Neues Spiel");
  EXPECT_EQ(confirmQuit->getTitle(), "Sicher?");
  EXPECT_EQ(root.getEntry(2)->getLabel(), "Ende");

  const MenuItem* plain = options->getEntry(0);
  const MenuItem* opener = options->getEntry(1);
  EXPECT_FALSE(plain->hasSubmenu());
  // The submenu index counts only entries that open something: "Video" is entry 1 but submenu 0. A
  // plain entry reports 0 too, so hasSubmenu has to be asked first.
  EXPECT_EQ(plain->getSubmenuIndex(), 0);
  EXPECT_TRUE(opener->hasSubmenu());
  EXPECT_EQ(opener->getSubmenuIndex(), 0);
  EXPECT_EQ(opener->getIndex(), 1);
  EXPECT_EQ(opener->getMenu(), options);
  EXPECT_EQ(root.getEntry(2)->getSubmenuIndex(), 2);
  EXPECT_EQ(root.getEntry(3), nullptr);
}

TEST_F(MenuTree, AddedSubmenuIsClosed) {
  auto* shown = menuWithEntries(options, 1);
  shown->open();
  shown->setMessage("alt");
  options->addSubmenu("Credits", shown);
  EXPECT_FALSE(shown->isShown());
  EXPECT_EQ(shown->statusLine(), "");
}

TEST_F(MenuTree, SelectionWrapsAtBothEnds) {
  struct Case {
    int32_t from;
    int delta;
    int32_t to;
  };
  // Five entries, so results are modulo 5: 1 - 12 = -11 becomes 4. INT_MAX leaves remainder 2, so
  // 2 + 2 = 4, and INT_MIN leaves -3, so 2 - 3 = -1 becomes 4. Adding either limit to the
  // selection in plain int could overflow, so the delta has to be reduced first.
  const Case cases[] = {
      {0, -1, 4}, {4, +1, 0}, {0, +7, 2}, {1, -12, 4}, {3, 0, 3}, {2, INT_MAX, 4}, {2, INT_MIN, 4},
  };
  root.select(0);
  for (const Case& c : cases) {
    game->setSelection(c.from);
    root.moveSelection(c.delta);
    EXPECT_EQ(game->selection(), c.to) << "from " << c.from << " by " << c.delta;
  }
  // The moves were made on the root but landed in the shown submenu.
  EXPECT_EQ(root.selection(), 0);
}

TEST_F(MenuTree, MovingInAMenuWithoutEntriesDoesNothing) {
  auto* empty = new ProbeMenu(game);
  game->addSubmenu("Leer", empty);
  empty->open();
  empty->setMessage("bleibt");
  root.moveSelection(1);
  root.moveSelection(-3);
  EXPECT_EQ(empty->selection(), 0);
  EXPECT_EQ(empty->statusLine(), "bleibt");
  // Selection 0 names no entry here, so the result has to be null.
  EXPECT_EQ(empty->getSelectedEntry(), nullptr);
}

TEST_F(MenuTree, StatusLineRules) {
  root.select(0);
  game->setMessage("Verbindung verloren!");
  root.moveSelection(1);
  EXPECT_EQ(game->selection(), 1) << "a move clears the line and moves too";
  EXPECT_EQ(game->statusLine(), "");

  game->setMessage("Verbindung verloren!");
  // Drops the call that opening the submenu recorded, so the list shows only what Enter does.
  calls.clear();
  root.confirm();
  EXPECT_TRUE(calls.empty()) << "the first Enter only clears the line";
  EXPECT_EQ(game->statusLine(), "");
  root.confirm();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].menu, game);
  EXPECT_EQ(calls[0].index, 1u);
}

TEST_F(MenuTree, ConfirmChoosesThroughTheVirtualSelect) {
  root.moveSelection(2);
  root.confirm();
  // Stays empty if confirm reaches the base class's select directly, which would bypass the
  // overrides of subclasses.
  EXPECT_EQ(root.selectCalls, std::vector<unsigned>{2});
  EXPECT_EQ(root.getActiveMenu(), confirmQuit);
}

TEST_F(MenuTree, SelectBeyondTheEntriesDoesNothing) {
  // 3 is the first index past the entries. UINT_MAX would turn into -1 in a signed comparison and
  // slip past a check of the upper bound alone.
  for (unsigned index : {3u, 4u, 100u, UINT_MAX}) root.select(index);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(root.getActiveMenu(), &root);
}

TEST_F(MenuTree, OpenedSubmenuIsShownDuringTheCallback) {
  root.select(1);
  options->select(1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].menu, &root);
  EXPECT_EQ(calls[0].index, 1u);
  // The submenu is opened before the callback runs, so a callback already finds it as the active
  // menu.
  EXPECT_EQ(calls[0].shownDuringCall, options);
  EXPECT_EQ(calls[1].menu, options);
  EXPECT_EQ(calls[1].shownDuringCall, video);
  EXPECT_FALSE(root.isShown());
  EXPECT_TRUE(root.isActive()) << "a shown menu below makes the root count as active";
}

TEST_F(MenuTree, PlainEntryCallsBackWithoutOpening) {
  root.select(1);
  options->select(0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].shownDuringCall, options);
}

TEST_F(MenuTree, OpeningAShownMenuLeavesItAlone) {
  root.select(1);
  options->setMessage("Gespeichert");
  options->open();
  EXPECT_EQ(options->statusLine(), "Gespeichert");
  EXPECT_EQ(root.getActiveMenu(), options);

  // Both shown at once: opening the lower one must not close the upper.
  video->show();
  // video already counts as shown, so open() returns without touching options. The search from the
  // root then meets options first.
  video->open();
  EXPECT_EQ(root.getActiveMenu(), options);
  EXPECT_TRUE(video->isShown());
}

TEST_F(MenuTree, GoingBackShowsOnlyTheParent) {
  root.setMessage("weg");
  root.select(1);
  EXPECT_EQ(root.statusLine(), "");
  options->select(1);
  video->close();
  // Closing a submenu does not bring its parent back; until this call no menu in the tree is
  // shown.
  options->open();
  EXPECT_EQ(root.getActiveMenu(), options);
  EXPECT_FALSE(video->isActive());
}

TEST_F(MenuTree, TreeWithoutShownMenuIgnoresCalls) {
  root.close();
  EXPECT_FALSE(root.isActive());
  EXPECT_EQ(root.getActiveMenu(), nullptr);
  root.draw();  // would end the process if it reached the stroke font without GLUT
  root.moveSelection(1);
  root.confirm();
  EXPECT_TRUE(calls.empty());
  for (ProbeMenu* menu : {&root, game, options, video, confirmQuit}) EXPECT_EQ(menu->selection(), 0);
}

// Each move goes to the menu shown at that time, leaving root at 1, options at 1 and video at 2
// before the reset. The message comes after the last move, which would have cleared it.
TEST_F(MenuTree, ResetClearsSelectionsAndKeepsTheShownMenu) {
  root.moveSelection(1);
  root.select(1);
  root.moveSelection(1);
  options->select(1);
  root.moveSelection(2);
  video->setMessage("Text");
  root.reset();
  for (ProbeMenu* menu : {&root, options, video}) EXPECT_EQ(menu->selection(), 0);
  EXPECT_EQ(video->statusLine(), "");
  EXPECT_EQ(root.getActiveMenu(), video);
}

TEST_F(MenuTree, ColoursReachEveryMenu) {
  const Color entry(0.0f, 0.7f, 0.2f), chosen(1.0f, 0.0f, 0.0f), heading(0.0f, 0.0f, 1.0f);
  root.setColors(entry, chosen, heading);
  for (ProbeMenu* menu : {&root, game, options, video, confirmQuit}) {
    EXPECT_TRUE(menu->entryColour() == entry);
    EXPECT_TRUE(menu->selectedColour() == chosen);
    EXPECT_TRUE(menu->titleColour() == heading);
  }
}

TEST_F(MenuTree, SelectedEntryIsCheckedAgainstTheEntries) {
  EXPECT_EQ(root.getSelectedEntry(), root.getEntry(0));
  // The root has entries 0 to 2. Enter on a stale selection must neither call back nor open
  // anything.
  for (int32_t stale : {3, 50, -1}) {
    root.setSelection(stale);
    EXPECT_EQ(root.getSelectedEntry(), nullptr);
    root.confirm();
  }
  EXPECT_TRUE(calls.empty());
}

// The lobby hangs below two menus but belongs to the game object.
TEST(MenuOwnership, SharedSubmenuOutlivesTheTreeAndOwnedOnesDie) {
  int ownedDestroyed = 0;
  int sharedDestroyed = 0;
  auto* shared = new ProbeMenu(nullptr, &sharedDestroyed);
  {
    Menu root;
    auto* network = new ProbeMenu(&root, &ownedDestroyed);
    auto* join = new ProbeMenu(network, &ownedDestroyed);
    root.addSubmenu("Netzwerkspiel", network);
    network->addSubmenu("Erstellen", shared, Menu::Ownership::ownedElsewhere);
    network->addSubmenu("Teilnehmen", join);
    // The same menu now hangs in two places. Both need ownedElsewhere, or the tree would delete it
    // on the way down.
    join->addSubmenu("Verbinden", shared, Menu::Ownership::ownedElsewhere);
    shared->open();
    EXPECT_EQ(root.getActiveMenu(), shared);
  }
  // Deleting network deletes join with it, which makes two.
  EXPECT_EQ(ownedDestroyed, 2);
  EXPECT_EQ(sharedDestroyed, 0);
  delete shared;
  EXPECT_EQ(sharedDestroyed, 1);
}

TEST(MenuOwnership, AssignTakesTheEntriesAway) {
  // Declared before the menus, whose destructors still count into it at the end of the test.
  int destroyed = 0;
  Menu target;
  target.addEntry("alt");
  target.addSubmenu("weg", new ProbeMenu(&target, &destroyed));
  Menu source;
  source.setTitle("Quelle");
  source.setCallback(recordCall);
  source.addEntry("eins");
  auto* sub = new ProbeMenu(&source, &destroyed);
  source.addSubmenu("zwei", sub);

  target.assign(&source);
  EXPECT_EQ(destroyed, 1) << "the old submenu is deleted";
  EXPECT_EQ(target.getTitle(), "Quelle");
  EXPECT_EQ(target.getEntry(1)->getLabel(), "zwei");
  // The entries have to point to their new menu, or choosing one would act on the source.
  EXPECT_EQ(target.getEntry(1)->getMenu(), &target);
  EXPECT_EQ(source.getEntry(0), nullptr) << "the source keeps no entries";
  EXPECT_FALSE(source.isActive());

  // No fixture empties the list for these tests, so calls from earlier ones may still be in it.
  calls.clear();
  target.open();
  target.select(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].menu, &target);
  EXPECT_EQ(target.getActiveMenu(), sub);
  EXPECT_EQ(sub->getParent(), &target);
  // Assigning a menu to itself has to be caught, since deleting the old entries first would
  // destroy the very ones to be taken over.
  target.assign(&target);
  EXPECT_EQ(target.getEntry(1)->getLabel(), "zwei");
}

TEST(MenuOwnership, MoveAssignmentLeavesOneOwner) {
  int destroyed = 0;
  Menu root;
  root.addSubmenu("alt", new ProbeMenu(&root, &destroyed));
  root = Menu();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(root.getEntry(0), nullptr);

  Menu built;
  built.setTitle("Baum");
  built.setCallback(recordCall);
  auto* sub = new ProbeMenu(&built, &destroyed);
  built.addSubmenu("Unten", sub);
  built.setColors(Color(0, 0, 0), Color(1, 0, 0), Color(0, 0, 1));
  built.open();
  root = std::move(built);
  EXPECT_EQ(built.getEntry(0), nullptr);
  EXPECT_EQ(root.getTitle(), "Baum");
  // The shown state moves along with the entries: built was open, so root now is.
  EXPECT_EQ(root.getActiveMenu(), &root);
  EXPECT_TRUE(sub->titleColour() == Color(0, 0, 1));
  sub->open();
  EXPECT_EQ(root.getActiveMenu(), sub) << "the moved submenu closes its new parent";
  // Still 1, the old "alt" submenu: the moved one changed owner without being destroyed.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
