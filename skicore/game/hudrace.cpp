// The race view of the head-up display: the viewed racer's gauges and texts,
// and the live ranking of every racer.
#include "platform/clock.h"
#include "math/angles.h"
#include "skicore/world/stroketext.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/player.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/ui/huddrawing.h"
#include "skicore/ui/hudranking.h"
#include "skicore/game/hudtext.h"
#include "skicore/game/hudviews.h"
#include "skicore/game/racerules.h"
#include "skicore/game/slopewarden.h"

#include <GL/glut.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

using huddrawing::drawText;
using huddrawing::Place;

namespace {

constexpr float kSmallText = 0.0005f;
constexpr float kMediumText = 0.0006f;
constexpr float kAirPointsText = 0.0008f;
constexpr float kRankingText = 0.0004f;

constexpr Place kSpeedPlace{0.0f, 0.0f};
constexpr Place kFlightPlace{0.8f, 0.0f};
constexpr Place kTimePlace{0.0f, -0.4f};
constexpr Place kDisciplinePlace{0.0f, -0.5f};
constexpr Place kAirPointsPlace{0.0f, -0.65f};
constexpr Place kCurrentGatePlace{0.0f, -0.6f};
constexpr Place kBoostLabelPlace{0.0f, -1.9f};
constexpr Place kJumpRatingPlace{0.5f, -2.0f};

// The speed gauge: a half circle whose needle sweeps over the top from rest
// (left, red) to kGaugeFullSpeed (right, green).
constexpr Place kGaugeCentre{0.2f, -0.25f};
constexpr float kGaugeRadius = 0.2f;
constexpr int kGaugeArcPoints = 10;
constexpr float kNeedleLength = 0.19f;
constexpr float kGaugeFullSpeed = 37.5f;
constexpr float kGaugeGreen = 0.8f;
constexpr float kHalfTurnDegrees = 180.0f;
constexpr double kRadiansPerDegree = kPiDouble / 180.0;

constexpr Place kBoostBarPlace{0.0f, -2.0f};
constexpr float kBoostBarWidth = 0.4f;
constexpr float kBoostBarHeight = 0.05f;
constexpr float kBoostBarColour = 0.8f;

// Heights in metres show as bars of one unit per 100 m.
constexpr float kMetresPerUnit = 100.0f;
constexpr Place kHeightPlace{2.3f, -2.0f};
constexpr Place kHeightBarPlace{2.8f, -2.0f};
constexpr float kHeightBarWidth = 0.08f;
// Added to every bar, so that a racer standing on the ground still shows a thin one.
constexpr float kHeightBarFloor = 0.01f;
constexpr float kBestHeightTextX = 2.55f;
constexpr float kBestHeightTextRise = 2.0f;  // units, at most
// In metres; below it the best height gets no text and the bar is drawn in the label colour.
constexpr float kLeastShownBestHeight = 10.0f;
constexpr float kMarkHeight = 0.01f;
const Color kBarWithBestColour(0.0f, 0.0f, 0.4f);
const Color kMarkColour(0.8f, 0.0f, 0.0f);
// Best-height text colours by the least height that earns them, best first.
struct HeightColour {
  float leastMetres;
  Color colour;
};
// drawHeights takes the first entry that best reaches, so the order must stay descending, and the
// 0 entry catches what the others leave.
const HeightColour kBestHeightColours[] = {
    {100.0f, Color(0.0f, 0.8f, 0.0f)},
    {50.0f, Color(0.8f, 0.8f, 0.0f)},
    {0.0f, Color(1.0f, 0.0f, 0.0f)},
};

constexpr Place kCompassCentre{1.4f, 0.1f};
constexpr float kCompassRadius = 0.2f;

const Color kNegativeAirPointsColour(0.8f, 0.0f, 0.0f);

constexpr float kRankingX = 2.0f;
constexpr float kRankingStep = 0.08f;
constexpr Place kMarkerOffset{-0.05f, 0.02f};
constexpr float kMarkerRadius = 0.02f;
const Color kMarkerColour(0.0f, 0.0f, 1.0f);
// Ranking keys of racers not in the part of the list being built.
constexpr int kNotFinishedKey = -9999999;
// Like the key above only a filler that keeps the key vectors indexed by racer; the masks passed
// beside them tell which racers count.
constexpr int kFinishedKey = -1;

// The needle is drawn pointing left and then turned clockwise by the speed's share of a half turn.
// A speed of 18.75 is half of full speed: g becomes 0.4, the colour (0.4, 0.4, 0) and the turn 90
// degrees, so the needle stands straight up. The arc takes whatever colour is current on entry.
void drawSpeedGauge(float speed, const Color& label) {
  glPushMatrix();
  glTranslatef(kGaugeCentre.x, kGaugeCentre.y, 0.0f);
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < kGaugeArcPoints; ++i) {
    // Dividing by one less than the point count puts a point on both ends: steps of 20 degrees,
    // from 0 at i = 0 to 180 at i = 9.
    const double a = i * kHalfTurnDegrees / (kGaugeArcPoints - 1) * kRadiansPerDegree;
    glVertex2f(kGaugeRadius * static_cast<float>(std::cos(a)), kGaugeRadius * static_cast<float>(std::sin(a)));
  }
  glEnd();
  const float g = kGaugeGreen * speed / kGaugeFullSpeed;
  glColor3f(kGaugeGreen - g, g, 0.0f);
  glRotatef(-kHalfTurnDegrees * speed / kGaugeFullSpeed, 0.0f, 0.0f, 1.0f);
  glBegin(GL_LINES);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(-kNeedleLength, 0.0f);
  glEnd();
  glPopMatrix();
  label.apply();
}

// The filled part grows and turns from red to green with boost, while the outline keeps the full
// width; a boost from 0 to 1 fits inside it. At 0.25 the fill is 0.1 of the 0.4 units wide and
// coloured (0.6, 0.2, 0).
void drawBoostBar(float boost, const Color& label) {
  glColor3f((1.0f - boost) * kBoostBarColour, boost * kBoostBarColour, 0.0f);
  huddrawing::fillRectangle(kBoostBarPlace, kBoostBarWidth * boost, kBoostBarHeight);
  label.apply();
  const Place p = kBoostBarPlace;
  glBegin(GL_LINE_STRIP);
  glVertex2f(p.x, p.y);
  glVertex2f(p.x + kBoostBarWidth, p.y);
  glVertex2f(p.x + kBoostBarWidth, p.y + kBoostBarHeight);
  glVertex2f(p.x, p.y + kBoostBarHeight);
  glVertex2f(p.x, p.y);
  glEnd();
}

// The height above ground as text and bar, with the best height of the run.
void drawHeights(float height, float best, const Color& label) {
  drawText(kHeightPlace, kSmallText, "Hoehe: " + std::to_string(hudtext::truncatedInt(height)) + "m");

  const bool showsBest = best >= kLeastShownBestHeight;
  if (showsBest) {
    for (const HeightColour& level : kBestHeightColours) {
      if (best < level.leastMetres) continue;
      level.colour.apply();
      break;
    }
    // The text rises level with the red mark, 0.6 units for 60 m, until it stops at 2 units for
    // 200 m and more.
    const float rise = std::min(best / kMetresPerUnit, kBestHeightTextRise);
    drawText({kBestHeightTextX, kHeightBarPlace.y + rise}, kSmallText,
             std::to_string(hudtext::truncatedInt(best)) + "m");
  }

  (showsBest ? kBarWithBestColour : label).apply();
  // A height below zero counts as zero; otherwise the bar would extend downward from its foot.
  const float barHeight = std::max(height / kMetresPerUnit, 0.0f) + kHeightBarFloor;
  const Place p = kHeightBarPlace;
  glBegin(GL_TRIANGLE_STRIP);
  glVertex2f(p.x, p.y);
  glVertex2f(p.x + kHeightBarWidth, p.y);
  glVertex2f(p.x, p.y + barHeight);
  glVertex2f(p.x + kHeightBarWidth, p.y + barHeight);
  glEnd();

  kMarkColour.apply();
  huddrawing::fillRectangle({p.x, p.y + best / kMetresPerUnit}, kHeightBarWidth, kMarkHeight);
  label.apply();
}

// The letters stand on a ring about a vertical axis; the one the racer heads
// for is in the middle, and only the near half of the ring is drawn.
void drawCompass(Vector3 heading) {
  const float a = hudtext::compassDegrees(heading);
  glPushMatrix();
  glTranslatef(kCompassCentre.x, kCompassCentre.y, 0.0f);
  for (int i = 0; i < hudtext::kCompassCharacters; ++i) {
    const float b = hudtext::compassCharacterAngle(a, i);
    if (!hudtext::isCompassCharacterShown(b)) continue;
    glPushMatrix();
    // The transforms act on the letter from the last to the first: it is scaled, pushed out to the
    // ring's radius, then swung about the vertical axis. With turn and push exchanged, every
    // letter would spin in place at the same spot.
    glRotatef(b, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -kCompassRadius);
    glScalef(kSmallText, kSmallText, kSmallText);
    drawStrokeText(std::string(1, hudtext::kCompassRing[i]));
    glPopMatrix();
  }
  glPopMatrix();
}

// The local racer's row is marked by an unlit sphere.
void drawRankingRow(int row, const std::string& text, bool isLocalRacer, const Color& label) {
  const Place at{kRankingX, -kRankingStep * static_cast<float>(row)};
  drawText(at, kRankingText, text);
  if (!isLocalRacer) return;
  kMarkerColour.apply();
  huddrawing::drawSphere({at.x + kMarkerOffset.x, at.y + kMarkerOffset.y}, kMarkerRadius);
  label.apply();
}

// One index ties a racer to its score and its row throughout, and index 0 is the local racer. The
// mask is all true, because a freestyle racer has a score to rank from the start.
void drawFreestyleRanking(const SlopeWarden& game) {
  assert(game.stylePoints.size() == game.players.size());
  const std::size_t count = std::min(game.players.size(), game.stylePoints.size());
  std::vector<int> scores;
  for (std::size_t i = 0; i < count; ++i) scores.push_back(game.stylePoints[i]->getScore());
  const std::vector<int> rows =
      hudranking::assignRows(scores, std::vector<bool>(count, true), game.racersInHostOrder(), compareStylePoints);
  for (std::size_t i = 0; i < count; ++i) {
    drawRankingRow(rows[i], printableName(game.players[i]->getName()) + ": " + std::to_string(scores[i]), i == 0,
                   game.labelColor);
  }
}

// Finished racers first, by their results, then those under way by how far
// down the slope they are.
void drawDownhillRanking(const SlopeWarden& game) {
  // Two rankings are made over the same racers, and every vector here gets one entry per racer, so
  // that index i means the same racer in all of them.
  const std::size_t count = std::min(game.players.size(), game.results.size());
  std::vector<int> finishedKeys;
  std::vector<int> underWayKeys;
  std::vector<bool> isFinished;
  std::vector<bool> isUnderWay;
  for (std::size_t i = 0; i < count; ++i) {
    const Player& racer = *game.players[i];
    const bool stopped = racer.isStopped();
    // The negation lets the points comparison, where more is better, rank times: 62.5 s becomes
    // -6250 and 70 s becomes -7000, so the faster racer has the larger key.
    finishedKeys.push_back(stopped ? hudtext::truncatedInt(game.results[i] * -100.0) : kNotFinishedKey);
    // y falls on the way down, so the negative factor gives the lower racer the larger key: y =
    // -250 gives 2500. Truncating to tenths can make racers almost level with each other equal,
    // which leaves them to tieOrder.
    underWayKeys.push_back(stopped ? kFinishedKey : hudtext::truncatedInt(racer.getPosition().y * -10.0));
    isFinished.push_back(stopped);
    isUnderWay.push_back(!stopped);
  }
  const std::vector<unsigned> tieOrder = game.racersInHostOrder();
  const std::vector<int> finishedRows = hudranking::assignRows(finishedKeys, isFinished, tieOrder, compareStylePoints);
  const std::vector<int> underWayRows = hudranking::assignRows(underWayKeys, isUnderWay, tieOrder, compareStylePoints);
  // The rows of those under way start at 0 again, so they are moved down by this number: with two
  // finishers, the leader still racing lands in row 2.
  const int finishedCount = static_cast<int>(std::count(isFinished.begin(), isFinished.end(), true));
  for (std::size_t i = 0; i < count; ++i) {
    const Player& racer = *game.players[i];
    const std::string name = printableName(racer.getName()) + ": ";
    if (isFinished[i]) {
      // The marker is off here, so the local racer's row is marked only while it is under way.
      drawRankingRow(finishedRows[i], name + hudtext::clockShort(game.results[i]), false, game.labelColor);
    } else {
      drawRankingRow(underWayRows[i] + finishedCount, name + hudtext::percentText(racer.getPosition().y), i == 0,
                     game.labelColor);
    }
  }
}

}  // namespace

// viewed must be a valid index into game.players, as it is used unchecked; style points and start
// clocks may be missing for it, and then the parts that need them are left out or use 0. The label
// colour is not applied before the first text, so the caller's current colour holds there. Later
// steps that change the colour put the label colour back for the texts after them.
void drawRaceView(const SlopeWarden& game, unsigned viewed) {
  const Player& racer = *game.players[viewed];
  const Color& label = game.labelColor;
  const float speed = racer.getSpeed();
  const float boost = racer.getBoost();
  const bool isFreestyle = (game.flags & flagFreestyle) != 0;

  drawText(kSpeedPlace, kSmallText, hudtext::speedText(speed));
  drawSpeedGauge(speed, label);
  if (racer.isFlying()) drawText(kFlightPlace, kSmallText, "Flying!");
  drawText(kBoostLabelPlace, kMediumText, "Turbo Boost:");
  drawBoostBar(boost, label);
  if (racer.isFlying()) drawText(kJumpRatingPlace, kMediumText, hudtext::jumpRating(boost, isFreestyle));

  const StylePoints* points = viewed < game.stylePoints.size() ? game.stylePoints[viewed].get() : nullptr;
  const float best = points ? points->getMaxHeight() : 0.0f;
  drawHeights(game.terrain->getHeightAboveGround(racer.getPosition()), best, label);
  drawCompass(racer.getHeading());

  // A missing start clock is treated like one of 0: no time is shown.
  const int32_t startClock = viewed < game.startClocks.size() ? game.startClocks[viewed] : 0;
  if (startClock > 0) {
    const double elapsed = platform::elapsedMs(startClock, platform::clockMs()) / 1000.0;
    // Freestyle counts down from kFreestyleSeconds, the other disciplines count up from 0.
    drawText(kTimePlace, kSmallText,
             "Zeit: " + hudtext::clockShort(isFreestyle ? kFreestyleSeconds - elapsed : elapsed));
  }

  if (isFreestyle && points) {
    drawText(kDisciplinePlace, kSmallText, "Style Points: " + std::to_string(points->getScore()));
    if (points->getState() != StylePoints::kIdle) {
      const int air = points->getAirPoints();
      if (air < 0) kNegativeAirPointsColour.apply();
      drawText(kAirPointsPlace, kAirPointsText,
               hudtext::airPointsText(air, points->getState(), points->getMultiplier()));
      label.apply();
    }
  }
  if (game.flags & flagDownhill) {
    drawText(kDisciplinePlace, kMediumText,
             "Fortschritt: " + hudtext::percentText(game.players[0]->getPosition().y));
  }
  if (game.flags & flagSlalom) {
    // The index is checked at both ends because the time-out text reads the gate itself; the count
    // below needs no gate and is drawn either way.
    const bool hasCurrentGate = game.currentGate >= 0 && game.currentGate < static_cast<int32_t>(game.gates.size());
    if (hasCurrentGate) {
      drawText(kDisciplinePlace, kSmallText,
               "Gate Time-Out: " + hudtext::twoDecimals(game.gates[game.currentGate]->getTimer()));
    }
    drawText(kCurrentGatePlace, kSmallText,
             "aktuelles Gate: " + std::to_string(game.currentGate + 1) + "/" + std::to_string(game.gates.size()));
  }

  // Slalom matches neither branch and so shows no ranking.
  if (isFreestyle) {
    drawFreestyleRanking(game);
  } else if (game.flags & flagDownhill) {
    drawDownhillRanking(game);
  }
}
