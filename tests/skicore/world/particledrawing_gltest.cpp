#include "skicore/world/particledrawing.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using skicoretest::Capabilities;
using skicoretest::enabledCapabilities;
using skicoretest::setCapabilities;

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

struct Outcome {
  std::vector<uint8_t> picture;
  Capabilities capabilities;
  std::array<float, 4> colour;
  std::array<float, 3> normal;
};

// The particles' lists as they were before runs: each switched the state off
// itself and enabled again what was enabled when it was built, and every
// particle was its own translation and list call.
class OldParticleLists {
 public:
  explicit OldParticleLists(const ParticleLists& lists) {
    quadList = wrapped(lists.quadList, false, lists);
    flakeList = wrapped(lists.flakeList, true, lists);
  }
  ~OldParticleLists() {
    glDeleteLists(quadList, 1);
    glDeleteLists(flakeList, 1);
  }
  unsigned oldListOf(unsigned newList, const ParticleLists& lists) const {
    return newList == lists.quadList ? quadList : flakeList;
  }

 private:
  static unsigned wrapped(unsigned shape, bool isFlake, const ParticleLists& lists) {
    const unsigned list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    if (isFlake) glDisable(GL_LIGHTING);
    glCallList(shape);
    if (lists.wasTextured) glEnable(GL_TEXTURE_2D);
    if (lists.wasCulling) glEnable(GL_CULL_FACE);
    if (isFlake && lists.wasLit) glEnable(GL_LIGHTING);
    glEndList();
    return list;
  }
  unsigned quadList = 0;
  unsigned flakeList = 0;
};

// A camera 2 m in front of the origin looking along -z, a bright light and
// lit surfaces that take the current colour: a lit particle looks unlike an
// unlit one.
class ParticleRunGl : public ::testing::Test {
 protected:
  void SetUp() override {
    skicoretest::lookAt(Vector3(0, 0, 2), Vector3(0, 0, 0), 0.5, 50.0);
    const float position[] = {1.0f, 1.0f, 1.0f, 0.0f};
    const float diffuse[] = {0.2f, 1.0f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
  }
  void TearDown() override {
    setCapabilities({false, false, false});
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    lists.free();
  }

  Particle at(bool isFlake, float x, float y, float z) const {
    Particle p;
    p.displayList = isFlake ? lists.flakeList : lists.quadList;
    p.position = Vector3(x, y, z);
    return p;
  }

  template <typename Draw>
  static Outcome drawnFrom(const Capabilities& before, Draw draw) {
    setCapabilities(before);
    glColor3f(0.5f, 0.5f, 0.5f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    Outcome outcome{testsupport::readFramebuffer(), enabledCapabilities(), {}, {}};
    glGetFloatv(GL_CURRENT_COLOR, outcome.colour.data());
    glGetFloatv(GL_CURRENT_NORMAL, outcome.normal.data());
    return outcome;
  }

  ParticleLists lists;
};

// Flakes 15 to 45 m away are a pixel or a few wide, most of their triangles
// between pixel centres; a quad now and then.
std::vector<std::array<float, 4>> farParticles() {
  std::vector<std::array<float, 4>> particles;
  for (int i = 0; i < 400; ++i) {
    const float depth = -13.0f - static_cast<float>(i % 31);
    const float spread = 0.4f * (2.0f - depth);
    particles.push_back({i % 9 == 0 ? 0.0f : 1.0f, spread * (static_cast<float>((i * 37) % 101) / 100.0f - 0.5f),
                         spread * (static_cast<float>((i * 53) % 97) / 96.0f - 0.5f), depth});
  }
  return particles;
}

TEST_F(ParticleRunGl, DrawsAndLeavesWhatEveryParticlesOwnListDid) {
  struct Case {
    const char* what;
    Capabilities atBuild;
    Capabilities beforeRun;
    std::vector<std::array<float, 4>> particles;  // flake?, x, y, z
  };
  const Case cases[] = {
      {"quads lit as before the run", {true, true, true}, {true, true, true}, {{0, -0.2f, 0, 0}, {0, 0.2f, 0, 0}}},
      {"a flake, then quads lit as at build", {true, true, false}, {true, true, true},
       {{0, -0.3f, 0, 0}, {1, 0, 0, 0}, {0, 0.3f, 0, 0}}},
      {"flakes only, lighting off at build", {true, false, false}, {false, true, true}, {{1, 0, 0.1f, 0}, {1, 0.1f, 0, 0}}},
      {"a flake out of view still counts", {false, true, true}, {true, true, false},
       {{0, -0.3f, 0, 0}, {1, 0, 0, 5.0f}, {0, 0.3f, 0, 0}}},
      {"the last particle out of view", {true, true, true}, {true, false, true}, {{1, 0, 0, 0}, {0, 0, 0, -60.0f}}},
      {"nothing to draw", {true, true, true}, {false, false, false}, {}},
      {"far flakes, a few pixels wide, and quads", {true, true, true}, {true, true, true}, farParticles()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCapabilities(c.atBuild);
    lists.buildQuadList();
    lists.buildFlakeList();
    std::vector<Particle> particles;
    for (const auto& p : c.particles) particles.push_back(at(p[0] != 0.0f, p[1], p[2], p[3]));

    const OldParticleLists old(lists);
    const Outcome expected = drawnFrom(c.beforeRun, [&] {
      for (const Particle& p : particles) {
        glPushMatrix();
        glTranslatef(p.position.x, p.position.y, p.position.z);
        glCallList(old.oldListOf(p.displayList, lists));
        glPopMatrix();
      }
    });
    const Outcome drawn = drawnFrom(c.beforeRun, [&] {
      ParticleRun run(lists);
      for (const Particle& p : particles) run.draw(p);
    });
    EXPECT_TRUE(drawn.picture == expected.picture);
    EXPECT_EQ(drawn.capabilities, expected.capabilities);
    EXPECT_EQ(drawn.colour, expected.colour);
    EXPECT_EQ(drawn.normal, expected.normal);
  }
}

// Skipping saves work only where nothing would show: a flake whose centre lies
// just beyond the edge of the view still reaches into it.
TEST_F(ParticleRunGl, AParticleReachingIntoTheViewIsDrawn) {
  setCapabilities({false, false, false});
  lists.buildFlakeList();
  // The right edge of the view at the flake's depth, 2 m from the eye.
  const float edge = 2.0f * 0.41421356f * kGlWindowWidth / kGlWindowHeight;
  const Outcome drawn = drawnFrom({false, false, false}, [&] {
    ParticleRun run(lists);
    run.draw(at(true, edge + 0.03f, 0, 0));
  });
  int white = 0;
  for (size_t i = 0; i + 2 < drawn.picture.size(); i += 3)
    if (drawn.picture[i] == 255 && drawn.picture[i + 1] == 255 && drawn.picture[i + 2] == 255) ++white;
  EXPECT_GT(white, 0);
}

}  // namespace
