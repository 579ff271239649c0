#include "skicore/racers/bot.h"

#include "platform/random.h"
#include "skicore/racers/botnames.h"

#include <iostream>
#include <vector>

namespace {

constexpr float kStartSpeed = 3.0f;
constexpr float kFirstJumpSeconds = 5.0f;
constexpr float kTakeOverJumpSeconds = 1.0f;
constexpr int kCoinMiddle = platform::kRandMax / 2;  // a draw above it is heads
const char* const kFallbackName = "Bot";

}  // namespace

Bot::Bot() : Bot(readBotNameList(kBotNameFile)) {}

Bot::Bot(const BotNameList& names) {
  reset();
  nameFrom(names);
}

Bot::Bot(const std::string& botName) {
  reset();
  name = botName;
}

Bot::Bot(const Player& lost)
    : Player(lost), dropped(true), jumpTimer(kTakeOverJumpSeconds), lastHeadingY(heading.y) {}

// The draws come in a fixed order (direction, figure, colours); every
// machine of a network race must create the same bots from the same seed.
void Bot::reset() {
  speed = kStartSpeed;
  jumpTimer = kFirstJumpSeconds;
  lastHeadingY = 0.0f;
  heightAboveGround = 0.0f;
  spinLeft = 0.0f;
  stuckCount = 0;
  turnAccum = 0.0f;
  position = Vector3();
  heading = Vector3(-1.0f, 0.0f, 0.0f);
  dropped = false;
  const int directionDraw = platform::rand();
  turnSign = directionDraw > kCoinMiddle ? 1 : -1;
  const int figureDraw = platform::rand();
  if (figureDraw > kCoinMiddle) toggleAvatar();
  avatar->randomizeColors(BodyPart::kAll);
  labelColor = nullptr;
  stylePoints = nullptr;
  ready = true;
}

// A missing file is reported for every bot that would have taken a name from it.
void Bot::nameFrom(const BotNameList& list) {
  if (!list.isFileRead) {
    std::cerr << "Fehler! Kann die Datei \"" << kBotNameFile << "\" nicht oeffnen!\n";
    name = kFallbackName;
    return;
  }
  if (list.names.empty()) {
    name = kFallbackName;
    return;
  }
  const int draw = platform::rand();
  name = list.names[static_cast<std::size_t>(draw) % list.names.size()];
}

void Bot::draw() {
  drawNameLabel(labelColor);
  Player::draw();
}

void Bot::stop(float seconds) {
  Player::stop(seconds);
  ready = true;
}

void Bot::restart(float delay) {
  Player::restart(delay);
  lastHeadingY = heading.y;
  spinLeft = 0.0f;
}

void Bot::fall(float dt, float h) {
  // A new bot starts at the summit's height and is put onto the ground first.
  if (!dropped) {
    move(0.0f, -h, 0.0f);
    dropped = true;
    h = 0.0f;
  }
  heightAboveGround = h;
  Player::fall(dt, h);
}
