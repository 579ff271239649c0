/*
 * Checks the snowfall over the built-in mountain: which kinds of particle a cell emits, how cells
 * fill, spawn, move and recycle them, and when the emitter steps the cells in view. The fixture
 * owns the parameters and passes pointers to them, so a test changes the wind or fall speed by
 * assigning a member. Some tests drive a single EmitterCell directly; others write a cell number
 * into visibleQuads and go through the emitter's update(). Terrain and visible list are static and
 * shared, so SetUp empties the list before building each emitter.
 */
#include "platform/clock.h"
#include "platform/random.h"
#include "skicore/world/heighttable.h"
#include "skicore/world/particleemitter.h"
#include "skicore/world/terrain.h"
#include "skicore/world/terrainvertices.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Cells are numbered row by row, 80 to a row, so this is 3242. The summit vertex, row 41, column
// 42, is its south-west corner.
constexpr int kSummitCell = 40 * 80 + 42;

// The game's snowfall parameters over the built-in mountain (without textures:
// the snow does not need them), built once for all the tests here.
class Snowfall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder is needed only while the terrain is being built.
    testsupport::GameFolder folder;
    terrain = std::make_unique<Terrain>(visibleQuads, &visibleQuadCount);
  }
  static void TearDownTestSuite() { terrain.reset(); }

  void SetUp() override {
    density = 0.1f;
    emitHeight = Vector3(0, 20, 0);
    fallVelocity = Vector3(0, -0.7f, 0);
    wind = Vector3(0, 0, 0);
    visibleQuadCount = 0;
    emitter = std::make_unique<ParticleEmitter>(&density, &emitHeight, &fallVelocity, &wind, terrain.get(),
                                                visibleQuads, &visibleQuadCount);
    platform::srand(2005);  // after the emitter's own reseed: the same snow every run
  }

  // Takes the place of the terrain's own visibility result: the emitter reads the same array and
  // count.
  void listOnly(int cell) {
    visibleQuads[0] = cell;
    visibleQuadCount = 1;
  }

  // A cell of our own over terrain cell (row, column), sharing the parameters.
  EmitterCell cellOver(int row, int column, int kind) {
    // North-west, south-west, south-east, north-east; the north-west vertex is the one that gives
    // a cell its row and column.
    const Vector3 corners[4] = {vertex(row, column), vertex(row + 1, column), vertex(row + 1, column + 1),
                                vertex(row, column + 1)};
    const SnowfallSetup setup{0, 0, &quadScale, &flakeScale, &quadJitter, &flakeJitter,
                              &density, &emitHeight, &fallVelocity, &wind, terrain.get()};
    return EmitterCell(corners, kind, setup);
  }

  static Vector3 vertex(int row, int column) {
    // Built on the first call and kept, since every cell made by cellOver needs four vertices of
    // it.
    static const std::vector<Vertex> grid = buildTerrainVertices(heightTable);
    return grid[gridIndex(row, column)].position;
  }

  // Ground height below or above p, whose own y is ignored: asked from height 0, the distance down
  // to the ground is the negative of its height.
  static float ground(Vector3 p) { return -terrain->getHeightAboveGround(Vector3(p.x, 0, p.z)); }

  // Where each active particle of a cell is, by identity.
  static std::map<const Particle*, Vector3> positions(const EmitterCell& cell) {
    // Keyed by address, so a particle can be followed even if its index in the cell changes.
    std::map<const Particle*, Vector3> result;
    for (int i = 0; i < cell.getActiveCount(); ++i) result[&cell.getActiveParticle(i)] = cell.getActiveParticle(i).position;
    return result;
  }

  float density;
  Vector3 emitHeight, fallVelocity, wind;
  // The scale multiplies the fall velocity, so quads fall at 0.7 x 4 = 2.8 m/s. The jitter is the
  // largest drift per axis; quads have none vertically.
  const Vector3 quadScale{4, 4, 4}, flakeScale{2, 2, 2}, quadJitter{0.1f, 0, 0.1f}, flakeJitter{0.2f, 0.1f, 0.2f};
  // Declared after the parameters it points to, so it is destroyed before them.
  std::unique_ptr<ParticleEmitter> emitter;

  // One slot per cell, enough for the whole mountain to be listed at once.
  static int visibleQuads[kCellCount];
  static unsigned visibleQuadCount;
  static std::unique_ptr<Terrain> terrain;
};

int Snowfall::visibleQuads[kCellCount];
unsigned Snowfall::visibleQuadCount = 0;
std::unique_ptr<Terrain> Snowfall::terrain;

TEST_F(Snowfall, KindFollowsTheNorthWestVertexColour) {
  EXPECT_TRUE(glIsList(emitter->getQuadList()));
  EXPECT_TRUE(glIsList(emitter->getFlakeList()));
  // Cells 0 and 1 carry the red and yellow markers: quads, whatever the altitude.
  EXPECT_EQ(emitter->getCell(0).getKind(), EmitterCell::kQuads);
  EXPECT_EQ(emitter->getCell(1).getKind(), EmitterCell::kQuads);
  // Indexed by kind.
  int counts[4] = {};
  for (int r = 0; r < 80; ++r) {
    for (int c = 0; c < 80; ++c) {
      // By altitude alone cell 0, at 3432.70 m, would be kBoth; the marker colour overrides that,
      // so these two are left out.
      if (r == 0 && c < 2) continue;
      const float altitude = heightTable[gridIndex(r, c)].altitude;
      const int expected = altitude >= 3600 ? EmitterCell::kFlakes : altitude >= 3300 ? EmitterCell::kBoth : EmitterCell::kQuads;
      ASSERT_EQ(emitter->getCell(r * 80 + c).getKind(), expected) << r << ", " << c;
      ++counts[expected];
      // The area is that of the 25 x 25 m square in plan, whatever the slope.
      ASSERT_FLOAT_EQ(emitter->getCell(r * 80 + c).getArea(), 625.0f);
    }
  }
  // Each kind must occur, or the loop would have left one of the altitude bands untested.
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_GT(counts[3], 0);
}

TEST_F(Snowfall, PrefillFillsTheLayerAboveTheGround) {
  EmitterCell cell = cellOver(50, 30, EmitterCell::kBoth);
  cell.prefill();
  EXPECT_TRUE(cell.isPrefilled());
  ASSERT_EQ(cell.getActiveCount(), 62);  // 625 m² x 0.1
  // 62.5 particles are due: 62 are made and the remaining half is carried to the next spawn.
  EXPECT_NEAR(cell.getCarry(), 0.5f, 1e-3f);
  for (int i = 0; i < cell.getActiveCount(); ++i) {
    const Vector3 p = cell.getActiveParticle(i).position;
    // Column 30 lies 12 columns west of the summit, x from -300 to -275; row 50 lies 9 rows south,
    // z from -225 down to -250.
    EXPECT_GE(p.x, -300.0f);
    EXPECT_LT(p.x, -275.0f);
    EXPECT_GE(p.z, -250.0f);
    EXPECT_LT(p.z, -225.0f);
    const float above = p.y - ground(p);
    EXPECT_GE(above, -1e-3f);
    EXPECT_LT(above, 20.0f);
  }
  // Afterwards 625 x 0.1 particles per fall time of 20 / 0.7 s: 2.1875 a second.
  int emitted = 0;
  // With the carry the total due is 35.5, so small rounding errors cannot tip the count to 34 or
  // 36.
  for (int second = 0; second < 16; ++second) emitted += cell.spawn(1.0f);
  EXPECT_EQ(emitted, 35);  // 16 x 2.1875 with the half left from the prefill
}

TEST_F(Snowfall, ParticlesOnTheGroundStayAndThoseBelowItReturn) {
  EmitterCell cell = cellOver(50, 30, EmitterCell::kQuads);
  const Vector3 a(-290, 0, -240), b(-285, 0, -235);
  cell.acquireParticle(a.x, ground(a), a.z);
  // One millimetre below the ground is enough to be returned; the particle exactly on it stays.
  cell.acquireParticle(b.x, ground(b) - 0.001f, b.z);
  EXPECT_EQ(cell.recycle(), 1);
  EXPECT_EQ(cell.getFreeCount(), 1);
  EXPECT_EQ(cell.getActiveParticle(0).position.x, a.x);
  // A returned particle is used again before a new one is made.
  cell.acquireParticle(a.x, 0, a.z);
  EXPECT_EQ(cell.getFreeCount(), 0);
  EXPECT_EQ(cell.getActiveCount(), 2);
}

TEST_F(Snowfall, MixedCellChoosesEachKindByTheParityOfOneDraw) {
  EmitterCell cell = cellOver(50, 30, EmitterCell::kBoth);
  // The first pass records the parities and the second replays the same seed through emit(). Had
  // emit() drawn more than one number each time, later choices would no longer match.
  platform::srand(4711);
  std::vector<bool> isQuad;
  for (int i = 0; i < 24; ++i) isQuad.push_back(platform::rand() % 2 == 0);
  platform::srand(4711);
  for (int i = 0; i < 24; ++i) cell.emit(-290, 0, -240);
  for (int i = 0; i < 24; ++i) {
    const Particle& p = cell.getActiveParticle(i);
    // Pointers are compared: a particle refers to the shared vectors of its kind and holds no
    // copy.
    EXPECT_EQ(p.velocityScale, isQuad[i] ? &quadScale : &flakeScale) << i;
    EXPECT_EQ(p.jitterAmplitude, isQuad[i] ? &quadJitter : &flakeJitter) << i;
  }
}

TEST_F(Snowfall, ParticlesFallWithTheirKindsSpeedDriftAndWind) {
  EmitterCell cell = cellOver(50, 30, EmitterCell::kQuads);
  cell.prefill();
  // Set after the prefill; the cell reads it through its pointer at the next update.
  wind = Vector3(1, 0, 0);
  const auto before = positions(cell);
  cell.update(0.1f);
  for (int i = 0; i < cell.getActiveCount(); ++i) {
    const Particle& p = cell.getActiveParticle(i);
    // at() throws for an unknown particle, so this also shows that the update introduced none.
    const Vector3 moved = p.position - before.at(&p);
    EXPECT_NEAR(moved.y, -0.28f, 1e-4f);  // 0.7 m/s x 4, no vertical drift for quads
    // The wind is not multiplied by the scale: 1 m/s for 0.1 s gives 0.1 m, and the drift adds or
    // takes at most 0.01 m.
    EXPECT_GE(moved.x, 0.09f - 1e-5f);    // 1 m/s of wind, drift in [-0.1, 0.1)
    EXPECT_LT(moved.x, 0.11f);
    EXPECT_GE(p.jitter.x, -0.1f);
    EXPECT_LT(p.jitter.x, 0.1f);
    EXPECT_EQ(p.jitter.y, 0.0f);
  }
}

TEST_F(Snowfall, FastFramesStepEverySlowFramesEveryThird) {
  listOnly(0);  // quads only: they fall exactly 2.8 m/s
  const EmitterCell& cell = emitter->getCell(0);
  // Frames of 0.05 s count as slow: the first two only add up their time, and not even the prefill
  // happens before the third.
  emitter->update(0.05f);
  emitter->update(0.05f);
  EXPECT_FALSE(cell.isPrefilled());
  emitter->update(0.05f);
  EXPECT_TRUE(cell.isPrefilled());

  auto before = positions(cell);
  emitter->update(0.05f);
  emitter->update(0.05f);
  EXPECT_EQ(positions(cell), before);
  emitter->update(0.05f);  // by the 0.15 s of the three
  int moved = 0;
  for (const auto& [particle, position] : positions(cell)) {
    // Particles spawned in this step have no earlier position to compare.
    if (!before.count(particle)) continue;
    // 2.8 m/s over the collected 0.15 s.
    EXPECT_NEAR(position.y - before.at(particle).y, -0.42f, 1e-3f);
    ++moved;
  }
  // Guards against passing with hardly anything compared; a full cell holds about 62.
  EXPECT_GT(moved, 50);

  before = positions(cell);
  // A 0.02 s frame is fast and steps at once: 2.8 x 0.02 = 0.056 m.
  emitter->update(0.02f);
  moved = 0;
  for (const auto& [particle, position] : positions(cell)) {
    if (!before.count(particle)) continue;
    EXPECT_NEAR(position.y - before.at(particle).y, -0.056f, 1e-3f);
    ++moved;
  }
  EXPECT_GT(moved, 50);
  EXPECT_EQ(emitter->getCell(1).getActiveCount(), 0);  // never listed: never filled
  EXPECT_FALSE(emitter->getCell(1).isPrefilled());
}

TEST_F(Snowfall, LongStallBringsNoMoreThanOneLayer) {
  EmitterCell cell = cellOver(50, 30, EmitterCell::kBoth);
  cell.prefill();
  // At 2.1875 a second, 600 s would owe 1312.5 particles. The amount is limited to one layer of
  // 62.5, which with the carried half makes at most 63.
  EXPECT_LE(cell.spawn(600.0f), 63);
  listOnly(kSummitCell);
  emitter->update(0.02f);
  for (int frame = 0; frame < 3; ++frame) emitter->update(3600.0f);  // the third frame steps
  // One layer from the prefill and at most one more from the stalled step, counting both active
  // and returned particles.
  EXPECT_LE(emitter->getCell(kSummitCell).getActiveCount() + emitter->getCell(kSummitCell).getFreeCount(), 2 * 63);

  // Zero speed would make the fall time 20 / 0; with the height zero as well it would be 0 / 0.
  // Both must give no particles.
  fallVelocity = Vector3(0, 0, 0);  // no fall time at all: nothing to emit
  EXPECT_EQ(cell.spawn(1.0f), 0);
  emitHeight = Vector3(0, 0, 0);
  EXPECT_EQ(cell.spawn(1.0f), 0);
}

// A cell keeps its snow once it has been in view; emptied, it gives every
// particle back and fills afresh when it is next listed.
TEST_F(Snowfall, AnEmptiedEmitterKeepsNoSnowAndFillsAgainWhereItIsLooked) {
  // The cells are listed one after the other, so cell 0 is out of the list by the time its snow is
  // checked.
  for (int cell : {0, kSummitCell}) {
    listOnly(cell);
    emitter->update(0.02f);
  }
  ASSERT_GT(emitter->getCell(0).getActiveCount(), 0);
  emitter->empty();
  for (int cell : {0, kSummitCell}) {
    // The free particles are given up too, not just moved out of the active ones.
    EXPECT_EQ(emitter->getCell(cell).getActiveCount() + emitter->getCell(cell).getFreeCount(), 0);
    EXPECT_FALSE(emitter->getCell(cell).isPrefilled());
  }
  // The list still names the summit cell from the last turn of the loop, so only that cell fills
  // again.
  emitter->update(0.02f);
  EXPECT_TRUE(emitter->getCell(kSummitCell).isPrefilled());
  EXPECT_GT(emitter->getCell(kSummitCell).getActiveCount(), 0);
  EXPECT_FALSE(emitter->getCell(0).isPrefilled()) << "not listed now";
}

TEST_F(Snowfall, DrawsEveryParticleOfTheListedCells) {
  listOnly(kSummitCell);
  emitter->update(0.02f);
  const int particles = emitter->getCell(kSummitCell).getActiveCount();
  ASSERT_GT(particles, 0);
  // Equal depths before and after show that each matrix pushed in between was popped again.
  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  testsupport::CapturedStreams streams;
  emitter->printVisible();
  EXPECT_EQ(streams.out(), "Visisble: " + std::to_string(particles) + "\n");
  emitter->update(0.02f);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Snowfall, EmitterReseedsTheGeneratorWithTheTime) {
  // Fixes the time that the constructor takes as its seed.
  platform::useTestClock(0, 1234567);
  ParticleEmitter other(&density, &emitHeight, &fallVelocity, &wind, terrain.get(), visibleQuads, &visibleQuadCount);
  // Must be the first draw after the construction, as any other would advance the sequence before
  // the comparison.
  const int first = platform::rand();
  platform::useRealClock();
  platform::srand(1234567);
  EXPECT_EQ(first, platform::rand());
}

}  // namespace
