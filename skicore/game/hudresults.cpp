// The result screens: the finished race's list for each discipline with its
// record, and in a network game who is ready for the lobby.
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

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

using huddrawing::drawText;
using huddrawing::Place;

namespace {

constexpr Place kTitlePlace{0.8f, -0.3f};
constexpr float kTitleScale = 0.001f;
// The list and everything under it stand relative to this place.
constexpr Place kListOrigin{0.2f, -0.5f};
constexpr float kListScale = 0.0008f;
constexpr float kRowStep = 0.15f;
constexpr Place kHeaderPlace{0.0f, 0.0f};
constexpr Place kRecordPlace{0.9f, 0.0f};
constexpr Place kSlalomRecordPlace{0.0f, -0.6f};
constexpr Place kPromptPlace{0.3f, -1.4f};
const Color kRecordColour(0.0f, 0.4f, 0.0f);

constexpr Place kReadyMarkerOffset{-0.15f, 0.04f};
constexpr float kReadyMarkerRadius = 0.05f;
const Color kReadyColour(0.0f, 1.0f, 0.0f);
const Color kNotReadyColour(1.0f, 0.0f, 0.0f);

Place rowPlace(int row) { return {0.0f, -kRowStep * static_cast<float>(row + 1)}; }

void drawRecordLine(Place at, const std::string& text, const Color& label) {
  kRecordColour.apply();
  huddrawing::drawRecordText(at, text);
  label.apply();
}

// In a network game every finished racer in the list shows whether it is
// ready: lit green, or red until then.
void drawReadyMarkers(const SlopeWarden& game, const std::vector<int>& rows) {
  if (!(game.flags & flagNetwork)) return;
  glEnable(GL_LIGHTING);
  for (std::size_t i = 0; i < rows.size() && i < game.players.size(); ++i) {
    const Player& racer = *game.players[i];
    if (rows[i] == hudranking::kNoRow || !racer.isStopped()) continue;
    (racer.isReady() ? kReadyColour : kNotReadyColour).apply();
    const Place row = rowPlace(rows[i]);
    huddrawing::drawSphere({row.x + kReadyMarkerOffset.x, row.y + kReadyMarkerOffset.y}, kReadyMarkerRadius);
  }
  glDisable(GL_LIGHTING);
  game.labelColor.apply();
}

// The record itself is decided with the racers' final times (slopewarden_results.cpp).
void drawDownhillResults(SlopeWarden& game) {
  drawText(kHeaderPlace, kListScale, "Zeit:");
  const std::size_t count = std::min(game.players.size(), game.results.size());
  const std::vector<double> results(game.results.begin(), game.results.begin() + count);
  std::vector<bool> hasResult;
  for (double result : results) hasResult.push_back(result > 0.0);
  const std::vector<int> rows = hudranking::assignRows(results, hasResult, game.racersInHostOrder(), compareTimes);
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i] == hudranking::kNoRow) continue;
    drawText(rowPlace(rows[i]), kListScale,
             printableName(game.players[i]->getName()) + ": " + hudtext::clockLong(results[i]));
  }

  drawRecordLine(kRecordPlace,
                 "Rekord: " + hudtext::clockLong(game.downhillRecord.value) + " von " +
                     printableName(game.downhillRecord.holder),
                 game.labelColor);
  drawReadyMarkers(game, rows);
}

// The record itself is decided with the racers' final scores (slopewarden_results.cpp).
void drawFreestyleResults(SlopeWarden& game) {
  drawText(kHeaderPlace, kListScale, "Style-Points:");
  assert(game.stylePoints.size() == game.players.size());
  const std::size_t count = std::min(game.players.size(), game.stylePoints.size());
  std::vector<int> scores;
  for (std::size_t i = 0; i < count; ++i) scores.push_back(game.stylePoints[i]->getScore());
  const std::vector<int> rows =
      hudranking::assignRows(scores, std::vector<bool>(count, true), game.racersInHostOrder(), compareStylePoints);
  for (std::size_t i = 0; i < count; ++i) {
    const Player& racer = *game.players[i];
    const std::string score = std::to_string(scores[i]);
    drawText(rowPlace(rows[i]), kListScale,
             printableName(racer.getName()) + ": " + (racer.isStopped() ? score : "(" + score + ")"));
  }

  drawRecordLine(kRecordPlace,
                 "Rekord: " + hudtext::pointsText(game.freestyleRecord.value) + " von " +
                     printableName(game.freestyleRecord.holder),
                 game.labelColor);
  drawReadyMarkers(game, rows);
}

// Shown only to the single local racer. A gate counts as missed when its time
// ran out; every gate is inactive once passed, so that bit says nothing.
void drawSlalomResults(const SlopeWarden& game) {
  const int missed = static_cast<int>(std::count_if(game.gates.begin(), game.gates.end(), [](const auto& gate) {
    return (gate->getStatus() & Gate::kStatusTimedOut) != 0;
  }));
  drawText(kHeaderPlace, kListScale, "verpasste Gates: " + std::to_string(missed));
  int row = 0;
  if (missed > 0) {
    drawText(rowPlace(row++), kListScale, "Strafzeit: " + std::to_string(missed * kMissedGatePenalty) + "s");
  }
  const double total = game.results.empty() ? 0.0 : game.results[0];
  drawText(rowPlace(row), kListScale, "Gesamtzeit: " + hudtext::clockLong(total));
  drawRecordLine(kSlalomRecordPlace, "Rekord: " + hudtext::clockLong(game.slalomRecord.value), game.labelColor);
}

// The host waits for everyone to be ready; a client waits for the host once
// it is ready itself.
void drawNetworkPrompt(const SlopeWarden& game) {
  const bool waits = game.isNetworkServer() ? !game.allPlayersReady() : game.players[0]->isReady();
  drawText(kPromptPlace, kListScale, waits ? "...bitte auf andere Spieler warten..." : "...bitte Enter druecken...");
}

}  // namespace

void drawResultView(SlopeWarden& game) {
  drawText(kTitlePlace, kTitleScale, "Spielende");
  glPushMatrix();
  glTranslatef(kListOrigin.x, kListOrigin.y, 0.0f);
  if (game.flags & flagDownhill) {
    drawDownhillResults(game);
  } else if (game.flags & flagSlalom) {
    drawSlalomResults(game);
  } else {
    drawFreestyleResults(game);
  }
  if (game.flags & flagNetwork) drawNetworkPrompt(game);
  glPopMatrix();
}
