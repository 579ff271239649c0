#include "platform/random.h"
#include "skicore/world/rock.h"
#include "skicore/world/tree.h"
#include "tests/support/captured_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// No GL context here: every list request fails, so a first instance prints the
// no-list message and builds nothing (a tree then draws no cone turns). The
// GL tests cover the models themselves.

namespace {

const std::string kNoListNamesLeft = "\n\t!!!!!\nKrass, keine DL's mehr frei?!?\n\t!!!!!\n\n";

template <typename T>
struct Messages;
template <>
struct Messages<Rock> {
  static constexpr const char* first = "erster Fels, erstelle DL\n";
  static constexpr const char* last = "letzter Fels geloescht, entferne DL\n";
};
template <>
struct Messages<Tree> {
  static constexpr const char* first = "erster Tree, erstelle DL\n";
  static constexpr const char* last = "letzter Tree geloescht, entferne DL\n";
};

template <typename T>
class ObstacleWithoutGl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(T::getInstanceCount(), 0); }
  void TearDown() override { EXPECT_EQ(T::getInstanceCount(), 0); }
  testsupport::CapturedStreams console;
};

using ObstacleTypes = ::testing::Types<Rock, Tree>;
TYPED_TEST_SUITE(ObstacleWithoutGl, ObstacleTypes);

TYPED_TEST(ObstacleWithoutGl, IsAnObstacleOfRadiusOne) {
  TypeParam obstacle;
  const WorldObject& object = obstacle;
  EXPECT_EQ(object.getKind(), ObjectKind::Obstacle);
  EXPECT_EQ(object.getRadius(), 1.0f);
  EXPECT_EQ(object.getPosition(), Vector3());
  EXPECT_EQ(object.getRotation().x, 0.0f);
  EXPECT_EQ(object.getRotation().z, 0.0f);
}

TYPED_TEST(ObstacleWithoutGl, FirstInstanceBuildsAndLastOneFrees) {
  const std::string first = Messages<TypeParam>::first;
  const std::string last = Messages<TypeParam>::last;
  std::vector<std::unique_ptr<TypeParam>> obstacles;
  for (int i = 0; i < 3; ++i) obstacles.push_back(std::make_unique<TypeParam>());
  EXPECT_EQ(TypeParam::getInstanceCount(), 3);
  EXPECT_EQ(this->console.log(), first);
  EXPECT_EQ(this->console.err(), kNoListNamesLeft);  // the no-list message, once, on the error stream
  EXPECT_EQ(this->console.out(), "");
  EXPECT_EQ(TypeParam::getDisplayList(), 0u);
  EXPECT_EQ(TypeParam::getTexture(), nullptr);  // no list, no texture

  obstacles.erase(obstacles.begin());
  obstacles.pop_back();
  EXPECT_EQ(this->console.log(), first);
  EXPECT_EQ(TypeParam::getInstanceCount(), 1);
  obstacles.clear();
  EXPECT_EQ(this->console.log(), first + last);

  // After the last one has gone, the next instance builds again.
  { TypeParam again; }
  EXPECT_EQ(this->console.log(), first + last + first + last);
  EXPECT_EQ(this->console.err(), kNoListNamesLeft + kNoListNamesLeft);
}

TYPED_TEST(ObstacleWithoutGl, EachInstanceDrawsItsYaw) {
  constexpr uint32_t kSeed = 1234;
  platform::srand(kSeed);
  std::vector<int> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(platform::rand());

  platform::srand(kSeed);
  TypeParam a, b, c;
  EXPECT_EQ(a.getRotation().y, randomTurnDegrees(draws[0]));
  EXPECT_EQ(b.getRotation().y, randomTurnDegrees(draws[1]));
  EXPECT_EQ(c.getRotation().y, randomTurnDegrees(draws[2]));
  EXPECT_EQ(platform::rand(), draws[3]);
}

TEST(RandomTurn, SpansZeroToAFullTurn) {
  EXPECT_EQ(randomTurnDegrees(0), 0.0f);
  EXPECT_EQ(randomTurnDegrees(platform::kRandMax), 360.0f);
  // Integer division would make every turn but the last 0.
  EXPECT_NEAR(randomTurnDegrees(1), 360.0f / 32767.0f, 1e-6f);
  EXPECT_NEAR(randomTurnDegrees(16384), 180.0f, 0.01f);
}

}  // namespace
