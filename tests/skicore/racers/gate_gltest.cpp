/*
 * Draws gates into a real GL window and judges them by the pixels that come back. The fixture sets
 * up a camera and a marker list, then projects points given in world space to the window and
 * compares the colour found there with the expected one. The other tests look at what a gate does
 * to GL itself: matrix depth, texturing, error state and the display lists it takes and gives
 * back.
 */
#include "skicore/racers/gate.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

const Color kSky(0.5f, 0.7f, 1.0f);
const Color kCoursePoles(0.6f, 0.3f, 0.0f);
const Color kDefaultMarker(0.9f, 0.1f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

// A marker like the course's: a cone of 0.75 m hanging point down.
unsigned makeMarkerList() {
  const unsigned list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glPushMatrix();
  // glutSolidCone points along +z, and a quarter turn about x takes +z to -y, so the tip hangs
  // down.
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glutSolidCone(0.5, 0.75, 10, 10);
  glPopMatrix();
  glEndList();
  return list;
}

// The game's projection and culling, unlit so that colours show exactly; the
// eye stands 10 m in front of the gate's plane, looking along -z.
class GatePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With 45 degrees of vertical view the picture reaches about 4.1 m above and below the eye
    // line at 10 m. The eye is at 0.8 m, so the marker at 3.5 m is still inside.
    gluPerspective(45.0, static_cast<double>(kGlWindowWidth) / kGlWindowHeight, 1.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0.8, 10, 0, 0.8, 0, 0, 1, 0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    markerList = makeMarkerList();
  }

  void TearDown() override {
    // A test may have deleted the list itself, so its name is checked first.
    if (glIsList(markerList)) glDeleteLists(markerList, 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  // Clears colour and depth before drawing, so each picture holds one gate only and earlier cases
  // leave no trace.
  std::vector<uint8_t> drawn(Gate& gate) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gate.draw();
    return testsupport::readFramebuffer();
  }

  static testsupport::WindowPixel project(Vector3 world) {
    return testsupport::projectToWindow(world.x, world.y, world.z);
  }

  // The picture has three bytes per pixel, so the offset is (row * width + column) * 3. Two steps
  // of 255 are allowed for rounding: 0.7 becomes 178.5, which may be stored as 178 or 179. The
  // point must project inside the window.
  static bool hasColour(const std::vector<uint8_t>& rgb, Vector3 world, Color c) {
    const testsupport::WindowPixel p = project(world);
    const uint8_t* v = &rgb[(static_cast<size_t>(p.row) * kGlWindowWidth + p.column) * 3];
    auto near = [](uint8_t value, float wanted) { return std::abs(value - wanted * 255.0f) <= 2.0f; };
    return near(v[0], c.r) && near(v[1], c.g) && near(v[2], c.b);
  }

  testsupport::CapturedStreams console;  // the gates' farewell lines
  unsigned markerList = 0;
};

// Points on the gate in its own frame.
const Vector3 kLeftPost(-1, 0, 0);
const Vector3 kRightPost(1, 0, 0);
const Vector3 kUpperCrossbar(0, 2.4f, 0);
const Vector3 kLowerCrossbar(0, 2.0f, 0);
// Sky must show here, which proves two separate bars at 2.0 and 2.4 m and not one solid panel.
const Vector3 kBetweenCrossbars(0, 2.2f, 0);
const Vector3 kBetweenPosts(0, 0.5f, 0);
const Vector3 kMarker(0, 3.5f, 0);

TEST_F(GatePicture, PostsCrossbarsAndMarker) {
  using Setup = std::function<void(Gate&, unsigned marker)>;
  const struct {
    const char* name;
    bool isActive;
    // Runs after construction and before drawing, with the fixture's marker list as second
    // argument.
    Setup setup;
    Color poles;
    bool isMarkerShown;
    Color marker;
  } cases[] = {
      {"course_gate", true,
       [](Gate& g, unsigned m) {
         // The flag picks the part to colour: true for posts and crossbars, false for the marker.
         g.setColor(kCoursePoles, true);
         g.setMarkerList(m);
       },
       kCoursePoles, true, kDefaultMarker},
      // The posts of a new gate stay white until the course recolours them.
      {"new_gate", true, [](Gate& g, unsigned m) { g.setMarkerList(m); }, kWhite, true, kDefaultMarker},
      {"recoloured_marker", true,
       [](Gate& g, unsigned m) {
         g.setMarkerList(m);
         g.setColor(Color(0, 0.8f, 0), false);
       },
       kWhite, true, Color(0, 0.8f, 0)},
      {"inactive_gate", false, [](Gate& g, unsigned m) { g.setMarkerList(m); }, kWhite, false, kSky},
      {"without_marker_list", true, [](Gate&, unsigned) {}, kWhite, false, kSky},
      {"marker_list_gone", true,
       [](Gate& g, unsigned m) {
         g.setMarkerList(m);
         // Deleted after the gate has taken the name, so the gate has to find out when drawing
         // that the list no longer exists.
         glDeleteLists(m, 1);
       },
       kWhite, false, kSky},
  };
  for (const auto& c : cases) {
    // A case may delete the shared marker list. Making it anew here keeps the cases independent of
    // their order.
    if (!glIsList(markerList)) markerList = makeMarkerList();
    Gate gate(c.isActive);
    c.setup(gate, markerList);
    const auto rgb = drawn(gate);
    // Saved ahead of the checks, so a picture exists for a failing case too.
    testsupport::saveArtefactPng(std::string("gate_") + c.name, kGlWindowWidth, kGlWindowHeight, rgb);
    for (Vector3 onPole : {kLeftPost, kRightPost, kUpperCrossbar, kLowerCrossbar})
      EXPECT_TRUE(hasColour(rgb, onPole, c.poles)) << c.name << " at " << onPole.x << "/" << onPole.y;
    EXPECT_TRUE(hasColour(rgb, kBetweenCrossbars, kSky)) << c.name;
    EXPECT_TRUE(hasColour(rgb, kBetweenPosts, kSky)) << c.name;
    EXPECT_TRUE(hasColour(rgb, kMarker, c.isMarkerShown ? c.marker : kSky)) << c.name;
  }
}

TEST_F(GatePicture, StandsWhereItIsPutAndTurnsAboutItsPosition) {
  Gate gate(true);
  gate.setColor(kCoursePoles, true);
  gate.setMarkerList(markerList);
  const Vector3 spot(2, -1, 0);
  gate.moveBy(spot);
  gate.faceAlong(Vector3(1, 0, 0));  // the crossbar now runs along z
  const auto rgb = drawn(gate);
  testsupport::saveArtefactPng("gate_turned", kGlWindowWidth, kGlWindowHeight, rgb);
  // The posts stood at x = -1 and x = 1 in the gate's frame. After the quarter turn they stand 1 m
  // before and behind the spot.
  EXPECT_TRUE(hasColour(rgb, spot + Vector3(0, 0, 1), kCoursePoles));
  EXPECT_TRUE(hasColour(rgb, spot + Vector3(0, 0, -1), kCoursePoles));
  // The middle of the crossbar and the marker lie on the turning axis, so only the move shifts
  // them.
  EXPECT_TRUE(hasColour(rgb, spot + kUpperCrossbar, kCoursePoles));
  EXPECT_TRUE(hasColour(rgb, spot + kMarker, kDefaultMarker));
  EXPECT_TRUE(hasColour(rgb, spot + kLeftPost + Vector3(0, 0, 1.5f), kSky));
  EXPECT_TRUE(hasColour(rgb, kLeftPost, kSky));  // nothing left at the origin
}

TEST_F(GatePicture, LeavesMatricesAndTexturingAsItFoundThem) {
  // Both states are tried, because code that simply switched texturing on or off at the end would
  // pass one of them.
  for (bool isTextured : {false, true}) {
    if (isTextured) glEnable(GL_TEXTURE_2D);
    Gate gate(true);
    gate.setColor(kCoursePoles, true);
    gate.setMarkerList(markerList);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    gate.draw();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    // A push without its pop, or the reverse, would show as a changed depth.
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, isTextured);
    // Puts back the state the fixture set up, for the next round and the next test.
    glDisable(GL_TEXTURE_2D);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The list names that OpenGL has in use, among the first few thousand.
std::vector<unsigned> listNamesInUse() {
  std::vector<unsigned> names;
  // Zero is never a valid list name, so the search starts at 1.
  for (unsigned name = 1; name < 4096; ++name)
    if (glIsList(name)) names.push_back(name);
  return names;
}

TEST_F(GatePicture, OwnsOneListButNotTheMarker) {
  // The marker list is already counted here, so any difference later comes from the gate alone.
  const auto before = listNamesInUse();
  {
    Gate gate(true);
    gate.setMarkerList(markerList);
    gate.setColor(kCoursePoles, true);  // rebuilt under the same name
    gate.setColor(kWhite, true);
    EXPECT_EQ(listNamesInUse().size(), before.size() + 1);
    // Drops what was printed so far, leaving only the destructor's line for the check after the
    // block.
    console.clear();
  }
  EXPECT_EQ(console.out(), "Loesche Gate von (0/0/0)\n");
  EXPECT_EQ(listNamesInUse(), before);
  // The marker list belongs to the fixture and must outlive a gate that used it.
  EXPECT_TRUE(glIsList(markerList));
}

}  // namespace
