#pragma once
// The game object with its menu tree calling it, as the shell sets it up, and
// choosing entries the way the keys do.
#include "skicore/ui/menu.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/skicore/game/game_fixture.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace skicoretest {

inline std::unique_ptr<SlopeWarden>* currentGame = nullptr;
inline void forwardToCurrentGame(Menu* menu, unsigned index) { (*currentGame)->menuCallback(menu, index); }

inline std::vector<std::string> labelsOf(const Menu& menu) {
  std::vector<std::string> labels;
  for (unsigned i = 0; const MenuItem* entry = menu.getEntry(i); ++i) labels.push_back(entry->getLabel());
  return labels;
}

class MenuGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    currentGame = &game;
    SlopeWarden::setMenuForwarder(forwardToCurrentGame);
  }

  void TearDown() override {
    SlopeWarden::setMenuForwarder(nullptr);
    GameTest::TearDown();
  }

  Menu* shown() { return game->rootMenu.getActiveMenu(); }

  // Chooses the entries one after the other, each in the menu then shown.
  Menu* choose(std::initializer_list<unsigned> path) {
    testsupport::CapturedStreams quiet;
    for (unsigned index : path) shown()->select(index);
    return shown();
  }

  // From the main menu, as after start-up.
  Menu* chooseFromTop(std::initializer_list<unsigned> path) {
    game->rootMenu.close();
    game->rootMenu.open();
    return choose(path);
  }

  std::string label(unsigned index) { return shown()->getEntry(index)->getLabel(); }
};

}  // namespace skicoretest
