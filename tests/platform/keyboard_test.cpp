/*
 * Checks which pairs of character codes count as typed by one key, asking in both orders, and
 * skips when DISPLAY is not set.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The tests' display has the X server's default map, a US keyboard.
TEST(Keyboard, CharactersOfOneKeyOnEveryLevelAndWithCtrl) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  struct Case {
    int a, b;
    bool isSameKey;
  };
  // Ctrl keeps the low five bits of a letter's code: 'f' is 102 and gives 6, '[' is 91 and gives
  // 27.
  const Case cases[] = {
      {'8', '*', true},  {'f', 'F', true},  {'f', 6, true},   {'F', 6, true},   {'=', '+', true},
      {'h', 8, true},    {'m', 13, true},   {'[', 27, true},  {'q', 'q', true}, {'*', '9', false},
      {'a', 'b', false}, {'f', 7, false},   {'8', '9', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isTypedBySameKey(c.a, c.b), c.isSameKey) << c.a << " and " << c.b;
    EXPECT_EQ(platform::isTypedBySameKey(c.b, c.a), c.isSameKey) << c.b << " and " << c.a;
  }
}

}  // namespace
