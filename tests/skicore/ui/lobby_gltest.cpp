/*
 * Draws the lobby of a four-player network game and checks the frame by its pixels, as the host
 * and as a client see it. The fixture fills the player list, hands the lobby a pointer to it and
 * selects the second player row. The tests then choose a role, draw under a background turn and
 * look for lit pixels in bands around the baselines where texts are expected. Positions are in eye
 * space, with the texts at z = -3 and the figures a little further back, and project() turns them
 * into pixels.
 */
#include "skicore/racers/bot.h"
#include "skicore/racers/localplayer.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/ui/lobby.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/ui/menu_picture.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace skicoretest;

// Baseline of the first player row; with the step below, row 1 stands at 0.56 - 0.17 = 0.39.
constexpr float kRowBaseline = 0.56f;
constexpr float kRowStep = 0.17f;
// Serves both as index into players and as the row on screen, so the two orders have to agree.
constexpr unsigned kTobiasRow = 1;
// Right of the longest name, "Tobias", and left of the figures: where the
// selected row's kick mark begins.
constexpr float kNamesRight = -0.97f;
constexpr float kKickMarkLeft = -0.9f;
constexpr float kKickMarkRight = -0.5f;

float rowBaseline(unsigned row) { return kRowBaseline - kRowStep * static_cast<float>(row); }

// Lit pixels in an eye-space box at depth z.
int litPixelsIn(const std::vector<uint8_t>& rgb, float left, float bottom, float right, float top, float z) {
  // Pixel rows grow downwards, so the upper edge gives the smaller y. The box is projected at its
  // own depth, since under perspective the same x and y land nearer the middle the further back
  // they are.
  const Pixel topLeft = project(left, top, z);
  const Pixel bottomRight = project(right, bottom, z);
  int lit = 0;
  // Clamped to the window, so a box reaching past it counts its inner part and one wholly outside
  // gives 0.
  for (int y = std::max(0, topLeft.y); y <= std::min(kGlWindowHeight - 1, bottomRight.y); ++y)
    for (int x = std::max(0, topLeft.x); x <= std::min(kGlWindowWidth - 1, bottomRight.x); ++x)
      lit += isBlack(rgb, x, y) ? 0 : 1;
  return lit;
}

// The figure beside a row, a little behind the texts, standing on the row's baseline.
int figurePixels(const std::vector<uint8_t>& rgb, unsigned row) {
  const float z = -3.17f;
  // Row 1 is searched between 0.33 and 0.51 in height, to the right of the kick mark's range,
  // which ends at -0.5.
  return litPixelsIn(rgb, -0.46f, rowBaseline(row) - 0.06f, -0.22f, rowBaseline(row) + 0.12f, z);
}

// The host's view of a network game of four: its own Jana, the joined
// Tobias (not yet ready) and Lena, and the computer racer Bert, which is
// always ready. Tobias's row
// is selected. Lena stands far down the mountain: her figure is still drawn
// beside her row.
class LobbyPicture : public MenuPicture {
 protected:
  void SetUp() override {
    MenuPicture::SetUp();
    testsupport::CapturedStreams quiet;
    players.push_back(std::make_unique<LocalPlayer>());
    for (int joined = 0; joined < 2; ++joined) players.push_back(std::make_unique<RemotePlayer>());
    const char* names[] = {"Jana", "Tobias", "Lena"};
    for (unsigned i = 0; i < 3; ++i) {
      players[i]->setName(names[i]);
      players[i]->setReady(i != kTobiasRow);
    }
    players[2]->setPosition(Vector3(120.0f, -640.0f, 35.0f));
    players.push_back(std::make_unique<Bot>("Bert"));
    lobby.setTitle("Lobby");
    lobby.setColors(kEntryColour, kSelectedColour, kTitleColour);
    lobby.setPlayers(&players);
    lobby.open();
    // The selection runs through the fixed entries first and then the players, so Tobias is
    // reached kFixedEntryCount + 1 steps on.
    lobby.moveSelection(Lobby::kFixedEntryCount + kTobiasRow);
  }

  void TearDown() override {
    testsupport::CapturedStreams quiet;
    players.clear();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
  }

  void showAsHost() {
    lobby.setClient(false);
    lobby.setAddresses({"192.168.1.5", "10.0.0.7"});
  }
  void showAsClient() {
    lobby.setClient(true);
    lobby.setMessage("Bitte auf Bereit wechseln!");
  }

  // The figures turn with whatever the caller leaves on the matrix.
  std::vector<uint8_t> drawnAtTurn(float turn) {
    clear();
    glLoadIdentity();
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    lobby.draw();
    return testsupport::readFramebuffer();
  }

  // Declared before the lobby and so destroyed after it, because the lobby is given a pointer to
  // this list.
  Lobby::PlayerList players;
  Lobby lobby;
};

TEST_F(LobbyPicture, HostSeesEveryPlayerWithReadinessFiguresItsAddressesAndTheKickMark) {
  showAsHost();
  const std::vector<uint8_t> rgb = drawnAtTurn(30.0f);
  testsupport::saveArtefactPng("lobby_host", kGlWindowWidth, kGlWindowHeight, rgb);

  const Band title = lineAt(rgb, 0.9f, kTitleColour);
  EXPECT_GT(title.litPixels, 50);
  EXPECT_EQ(title.inColour, title.litPixels);

  for (unsigned row = 0; row < players.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const Color rowColour = row == kTobiasRow ? kSelectedColour : kEntryColour;
    // Ends at kNamesRight so that the selected row's kick mark is not measured with the name.
    const Band name = lineAt(rgb, rowBaseline(row), rowColour, -1.42f, kNamesRight);
    EXPECT_GT(name.litPixels, 30);
    EXPECT_EQ(name.inColour, name.litPixels);
    EXPECT_NEAR(name.leftmost, project(-1.4f, 0, -3).x, 4);
    // Ready in the entry colour; not ready stands out in the selection colour.
    const Pixel sphere = project(-1.5f, rowBaseline(row) + kRowStep / 3.0f, -3.0f);
    EXPECT_TRUE(hasColour(rgb, sphere.x, sphere.y, players[row]->isReady() ? kEntryColour : kSelectedColour));
    EXPECT_GT(figurePixels(rgb, row), 40);
  }
  const Band kickMark = lineAt(rgb, rowBaseline(kTobiasRow), kSelectedColour, kKickMarkLeft, kKickMarkRight);
  EXPECT_GT(kickMark.inColour, 50) << "the selected row reads \"Tobias  <- *kick*\"";

  // "lokale IP-Adressen:" from the left edge, the addresses from x -0.7, 0.5 apart.
  const Band heading = bandBetween(rgb, 0.71f, 0.80f, kEntryColour, -1.42f, -0.72f);
  EXPECT_GT(heading.litPixels, 30);
  EXPECT_EQ(heading.inColour, heading.litPixels);
  EXPECT_NEAR(heading.leftmost, project(-1.4f, 0, -3).x, 4);
  // The ranges do not overlap: the one from -0.7 ends at -0.25, and the one from -0.2 begins at
  // -0.21.
  for (float start : {-0.7f, -0.2f}) {
    const Band address = bandBetween(rgb, 0.71f, 0.80f, kEntryColour, start - 0.01f, start + 0.45f);
    EXPECT_GT(address.inColour, 30) << start;
    EXPECT_NEAR(address.leftmost, project(start, 0, -3).x, 4) << start;
  }
}

// The five entries alternate between two rows, each starting half its
// predecessor's estimated width plus 0.085 further right.
TEST_F(LobbyPicture, FixedEntriesStandInTwoStaggeredRowsAlongTheBottom) {
  lobby.reset();  // selects entry 0
  lobby.setClient(false);
  const std::vector<uint8_t> rgb = drawnAtTurn(0.0f);
  const float letter = static_cast<float>(glutStrokeWidth(GLUT_STROKE_ROMAN, 'n')) * 0.001f;
  const std::string labels[] = {"Start ", "Beenden", "Bot erstellen", "Spieltyp: Freestyle", "Uhrzeit: Tag  "};
  float starts[7] = {-1.4f};
  // A step is half the sum of the estimated width and 0.17: six characters of 0.1 would move the
  // start by (0.6 + 0.17) / 2 = 0.385. The loop runs one past the last label, using that label
  // twice, because the fifth entry is bounded on the right by starts[6].
  for (unsigned k = 0; k < 6; ++k)
    starts[k + 1] = starts[k] + (static_cast<float>(labels[std::min(k, 4u)].size()) * letter + 0.17f) / 2.0f;
  for (unsigned k = 0; k < 5; ++k) {
    SCOPED_TRACE(labels[k]);
    const float baseline = k % 2 == 0 ? -0.885f : -1.055f;
    // Up to where the next entry of the same row starts.
    const Band entry =
        lineAt(rgb, baseline, k == 0 ? kSelectedColour : kEntryColour, starts[k] - 0.01f, starts[k + 2] - 0.01f);
    EXPECT_GT(entry.inColour, 30);
    EXPECT_EQ(entry.inColour, entry.litPixels);
    EXPECT_NEAR(entry.leftmost, project(starts[k], 0, -3).x, 4);
  }
}

TEST_F(LobbyPicture, ClientSeesNoAddressesNoKickMarkAndTheStatusLine) {
  showAsHost();
  showAsClient();  // a client's lobby forgets the host's addresses
  const std::vector<uint8_t> rgb = drawnAtTurn(30.0f);
  testsupport::saveArtefactPng("lobby_client", kGlWindowWidth, kGlWindowHeight, rgb);

  EXPECT_EQ(bandBetween(rgb, 0.71f, 0.80f, kEntryColour).litPixels, 0) << "no address heading";
  const Band name = lineAt(rgb, rowBaseline(kTobiasRow), kSelectedColour, -1.42f, kNamesRight);
  EXPECT_GT(name.inColour, 30) << "the selected row is marked by its colour";
  // The same range must hold more than 50 pixels in the selection colour in the host's picture, so
  // an empty one here means that the mark is gone.
  EXPECT_EQ(lineAt(rgb, rowBaseline(kTobiasRow), kSelectedColour, kKickMarkLeft, kKickMarkRight).litPixels, 0)
      << "no kick mark";
  for (unsigned row = 0; row < players.size(); ++row) EXPECT_GT(figurePixels(rgb, row), 40) << row;

  const Band status = bandBetween(rgb, -1.21f, -1.13f, kTitleColour);
  EXPECT_GT(status.litPixels, 50);
  EXPECT_EQ(status.inColour, status.litPixels);
  EXPECT_NEAR(status.leftmost, project(-1.4f, 0, -3).x, 4);
}

TEST_F(LobbyPicture, TheAddressHeadingIsPluralFromTwoAddressesOnAndShownWithNone) {
  lobby.setClient(false);
  auto headingRight = [&](const std::vector<std::string>& addresses) {
    lobby.setAddresses(addresses);  // empty texts draw nothing: the heading alone shows
    return bandBetween(drawnAtTurn(0.0f), 0.71f, 0.80f, kEntryColour).rightmost;
  };
  const int none = headingRight({});
  const int one = headingRight({""});
  const int two = headingRight({"", ""});
  EXPECT_GT(none, project(-1.2f, 0, -3).x) << "the heading stands with no address";
  EXPECT_EQ(one, none);
  const float nWidth = static_cast<float>(glutStrokeWidth(GLUT_STROKE_ROMAN, 'n')) * 0.0005f;
  // A length becomes pixels as the distance between two projected points, since project() gives
  // positions. One address adds no letter, two add the plural's.
  EXPECT_NEAR(two - one, project(nWidth, 0, -3).x - project(0, 0, -3).x, 3) << "one \"n\" more";
}

// The texts load the identity; only the figures take the caller's turn.
TEST_F(LobbyPicture, FiguresTurnWithTheBackgroundWhileTheTextsStandStill) {
  showAsHost();
  const std::vector<uint8_t> front = drawnAtTurn(0.0f);
  const std::vector<uint8_t> side = drawnAtTurn(90.0f);
  // Title, first and last player row and the two rows of fixed entries. The range measured ends at
  // kNamesRight, well left of the figures, whose box begins at -0.46, so a turning figure does not
  // change the counts.
  for (float baseline : {0.9f, rowBaseline(0), rowBaseline(3), -0.885f, -1.055f}) {
    const Band a = lineAt(front, baseline, kEntryColour, -1.42f, kNamesRight);
    const Band b = lineAt(side, baseline, kEntryColour, -1.42f, kNamesRight);
    EXPECT_EQ(a.litPixels, b.litPixels) << baseline;
    EXPECT_EQ(a.leftmost, b.leftmost) << baseline;
  }
  int changed = 0;
  // A lit-pixel count that differs between the two views is taken as a different silhouette.
  for (unsigned row = 0; row < players.size(); ++row) changed += figurePixels(front, row) != figurePixels(side, row);
  EXPECT_EQ(changed, static_cast<int>(players.size())) << "every figure shows another side";
}

TEST_F(LobbyPicture, LeavesTexturingAsFoundNormalizeOffAndTheMatrixAsItWas) {
  showAsHost();
  for (bool isTextured : {true, false}) {
    SCOPED_TRACE(isTextured ? "textured" : "untextured");
    glLoadIdentity();
    glRotatef(40.0f, 0.0f, 1.0f, 0.0f);
    if (isTextured)
      glEnable(GL_TEXTURE_2D);
    else
      glDisable(GL_TEXTURE_2D);
    // Switched on first, so that finding it off afterwards shows that draw() did it.
    glEnable(GL_NORMALIZE);
    GLint depthBefore = 0, depthAfter = 0;
    GLfloat before[16], after[16];
    // The stack depth is compared as well, because a push without its pop could still leave an
    // equal matrix on top.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    lobby.draw();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), isTextured ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
    EXPECT_EQ(depthAfter, depthBefore);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(LobbyPicture, DrawsNothingBeforeItHasThePlayerList) {
  Lobby bare;
  bare.setColors(kEntryColour, kSelectedColour, kTitleColour);
  bare.setTitle("Lobby");
  bare.open();
  const std::vector<uint8_t> rgb = drawn(bare);
  // The title is set too, yet the tall band from -1.5 to 1.2 must stay empty: without a player
  // list the lobby leaves out even the title.
  EXPECT_EQ(bandBetween(rgb, -1.5f, 1.2f, kEntryColour).litPixels, 0);
}

}  // namespace
