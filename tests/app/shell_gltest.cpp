/*
 * Checks the shell's OpenGL set-up, its cameras and its debug overlay in a live GL context. The
 * fixture sets the window size and runs the shell's GL set-up before each test, and a test then
 * changes that state through GL or the shell's own calls. Results are read back as GL state and
 * matrices, as the text the shell prints, and as framebuffer pixels. The camera, the FPS switch
 * and the window size belong to the shell, not to the fixture.
 */
#include "skicore/game/windowsize.h"
#include "app/debug_camera.h"
#include "app/gl_state.h"
#include "app/shell.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/app/day_sky.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

std::vector<float> readMatrix(GLenum which) {
  std::vector<float> m(16);
  glGetFloatv(which, m.data());
  return m;
}

// gluPerspective(45, aspect, 1, 200), column-major.
std::vector<float> perspective(double aspect) {
  // f is the cotangent of half the 45 degree field of view, about 2.4142; at 800 / 600 element 0
  // becomes about 1.8107.
  const double f = 1.0 / std::tan(45.0 / 2.0 * M_PI / 180.0);
  std::vector<float> m(16, 0.0f);
  m[0] = static_cast<float>(f / aspect);
  m[5] = static_cast<float>(f);
  // With near 1 and far 200 this is (far + near) / (near - far), about -1.01005; element 14 is 2 *
  // far * near / (near - far), about -2.01005.
  m[10] = static_cast<float>(201.0 / -199.0);
  m[11] = -1.0f;
  m[14] = static_cast<float>(2.0 * 200.0 / -199.0);
  return m;
}

void expectMatrixNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "element " << i;
}

class ShellGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::CapturedStreams quiet;
    // The size comes before initGlState: the resting projection test reads the matrix straight
    // after this set-up and expects the aspect 800 / 600.
    shell::setWindowSize(kGlWindowWidth, kGlWindowHeight);
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    shell::initGlState();
  }
};

TEST_F(ShellGlTest, InitSetsTheGameStateWithItsStartUpLines) {
  // SetUp has already run initGlState, so two settings are spoiled first; the checks of lighting
  // and fill mode then pass only if the second call sets them again.
  glDisable(GL_LIGHTING);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  testsupport::CapturedStreams streams;
  shell::initGlState();
  EXPECT_EQ(streams.out(), "\tEinstellungen...\n\tKamera...\n\tLichter & Nebel...\n");

  const std::pair<GLenum, bool> capabilities[] = {
      {GL_DEPTH_TEST, true}, {GL_CULL_FACE, true}, {GL_TEXTURE_2D, true}, {GL_LIGHTING, true},
      {GL_LIGHT1, true},     {GL_LIGHT2, false},   {GL_COLOR_MATERIAL, true}, {GL_FOG, true},
  };
  for (const auto& [capability, isOn] : capabilities) EXPECT_EQ(glIsEnabled(capability) == GL_TRUE, isOn) << capability;

  const std::pair<GLenum, GLint> integers[] = {
      {GL_SHADE_MODEL, GL_SMOOTH},     {GL_DEPTH_FUNC, GL_LEQUAL},      {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
      {GL_CULL_FACE_MODE, GL_BACK},    {GL_FOG_MODE, GL_LINEAR},        {GL_FOG_HINT, GL_DONT_CARE},
      {GL_TEXTURE_BINDING_2D, 0},      {GL_MATRIX_MODE, GL_MODELVIEW},
  };
  for (const auto& [name, value] : integers) {
    // A failing glGet call leaves its output untouched, so -1, which is none of the expected
    // values, turns such a failure into a mismatch.
    GLint actual = -1;
    glGetIntegerv(name, &actual);
    EXPECT_EQ(actual, value) << name;
  }
  GLint polygonMode[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  EXPECT_EQ(polygonMode[0], GL_FILL);
  EXPECT_EQ(polygonMode[1], GL_FILL);

  const std::pair<GLenum, GLint> textureParameters[] = {
      {GL_TEXTURE_WRAP_S, GL_REPEAT}, {GL_TEXTURE_WRAP_T, GL_REPEAT},
      {GL_TEXTURE_MAG_FILTER, GL_LINEAR}, {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
  };
  for (const auto& [name, value] : textureParameters) {
    GLint actual = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &actual);
    EXPECT_EQ(actual, value) << name;
  }
  GLint environment = -1;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
  EXPECT_EQ(environment, GL_MODULATE);

  struct Floats {
    const char* name;
    std::vector<float> actual;
    std::vector<float> expected;
  };
  // glGetFloatv writes as many values as the state has, whatever the caller wants, so the buffer
  // has room for a whole matrix and is cut to count afterwards.
  auto get = [](GLenum name, int count) {
    std::vector<float> v(16);
    glGetFloatv(name, v.data());
    v.resize(count);
    return v;
  };
  // OpenGL keeps a light position in eye coordinates, transformed by the modelview matrix current
  // when it was set. Reading back -300, 4500, 300 means that no rotation was in force then; w = 0
  // makes it a direction, which a translation does not change.
  auto light = [](GLenum lightNumber, GLenum name) {
    std::vector<float> v(4);
    glGetLightfv(lightNumber, name, v.data());
    return v;
  };
  const Floats floats[] = {
      {"clear colour", get(GL_COLOR_CLEAR_VALUE, 4), {0.9f, 0.9f, 0.9f, 0.0f}},
      {"clear depth", get(GL_DEPTH_CLEAR_VALUE, 1), {1.0f}},
      {"line width", get(GL_LINE_WIDTH, 1), {1.5f}},
      {"fog colour", get(GL_FOG_COLOR, 4), {0.9f, 0.9f, 0.9f, 0.5f}},
      {"fog density, start, end", {get(GL_FOG_DENSITY, 1)[0], get(GL_FOG_START, 1)[0], get(GL_FOG_END, 1)[0]},
       {0.4f, 60.0f, 180.0f}},
      {"day ambient", light(GL_LIGHT1, GL_AMBIENT), {0.4f, 0.4f, 0.4f, 1.0f}},
      {"day diffuse", light(GL_LIGHT1, GL_DIFFUSE), {0.5f, 0.5f, 0.4f, 1.0f}},
      {"day position", light(GL_LIGHT1, GL_POSITION), {-300.0f, 4500.0f, 300.0f, 0.0f}},
      {"night ambient", light(GL_LIGHT2, GL_AMBIENT), {0.0f, 0.0f, 0.2f, 1.0f}},
      {"night diffuse", light(GL_LIGHT2, GL_DIFFUSE), {0.2f, 0.2f, 0.4f, 1.0f}},
      {"night position", light(GL_LIGHT2, GL_POSITION), {-300.0f, 4500.0f, 300.0f, 0.0f}},
  };
  for (const Floats& f : floats) {
    ASSERT_EQ(f.actual.size(), f.expected.size());
    for (size_t i = 0; i < f.expected.size(); ++i) EXPECT_NEAR(f.actual[i], f.expected[i], 1e-4f) << f.name << " " << i;
  }
}

TEST_F(ShellGlTest, ProjectionIsThePerspectiveAloneWhileTheCameraRests) {
  expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), perspective(800.0 / 600.0));
  std::vector<float> identity(16, 0.0f);
  identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
  expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), identity);
}

TEST_F(ShellGlTest, ProjectionFollowsTheWindowShape) {
  struct Case {
    int width, height;
    double aspect;
  };
  // 1000 / 600 must not be an integer division; a minimised window reports a height of 0.
  const Case cases[] = {{1000, 600, 1000.0 / 600.0}, {640, 480, 640.0 / 480.0}, {800, 0, 800.0}};
  // For 800 x 0 the expected aspect is 800 / 1: the height counts as 1 in the division only, while
  // the viewport and the stored size keep the 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    shell::reshape(c.width, c.height);
    expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), perspective(c.aspect));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);
    int width = 0;
    int height = 0;
    shell::getWindowSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
  shell::reshape(kGlWindowWidth, kGlWindowHeight);
}

TEST_F(ShellGlTest, MovedCameraShiftsTheRaceViewAndLeavesTheProjection) {
  testsupport::CapturedStreams streams;
  // move shifts the world, so the eye goes the opposite way: a move of 1 puts it at x = -1.
  shell::move(1, 0, 0);
  EXPECT_EQ(streams.out(), "move(1, 0, 0);\n");
  EXPECT_EQ(shell::freeCamera.eye, Vector3(-1, 0, 0));
  shell::loadFrameView(true);
  // The eye one unit to the left: the world moves one unit to the right.
  std::vector<float> expected(16, 0.0f);
  expected[0] = expected[5] = expected[10] = expected[15] = 1.0f;
  // In column-major order elements 12 to 14 are the translation; x is minus the eye's x, -(-1) =
  // 1.
  expected[12] = 1.0f;
  expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), expected);
  expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), perspective(800.0 / 600.0));

  // A frame outside the race puts the camera back.
  shell::loadFrameView(false);
  EXPECT_EQ(shell::freeCamera.eye, Vector3(0, 0, 0));
  expected[12] = 0.0f;
  expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), expected);
}

TEST_F(ShellGlTest, RightButtonDragTurnsTheViewTowardsTheDrag) {
  testsupport::CapturedStreams streams;
  shell::mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
  shell::motion(150, 100);  // a left drag turns nothing
  shell::mouse(GLUT_LEFT_BUTTON, GLUT_UP, 150, 100);
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(shell::freeCamera.direction, Vector3(0, 0, -1));

  shell::mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 100, 100);
  // Ten pixels to the right of the press at x = 100 become a turn of 10 about y. The pointer's y
  // did not change, so the direction must keep y at exactly 0.
  shell::motion(110, 100);
  EXPECT_EQ(streams.out(), "rotateScene(0, 10, 0);\n");
  EXPECT_GT(shell::freeCamera.direction.x, 0.0f);
  EXPECT_EQ(shell::freeCamera.direction.y, 0.0f);
  shell::loadFrameView(true);
  // Element 8 is the share of world z in eye x. It is 0 for an unturned camera, so another value
  // shows that the turn reached the matrix.
  EXPECT_NE(readMatrix(GL_MODELVIEW_MATRIX)[8], 0.0f);

  shell::mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 110, 100);
  streams.clear();
  shell::motion(300, 300);
  EXPECT_EQ(streams.out(), "");

  const Vector3 turned = shell::freeCamera.direction;
  shell::rotateScene(0.0f, 0.0f, 5.0f);
  EXPECT_EQ(streams.out(), "rotateScene(0, 0, 5);\n");
  EXPECT_EQ(shell::freeCamera.direction, turned);
}

TEST_F(ShellGlTest, OverlayDrawsTheFpsTextAndAxesOverTheSky) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The identity puts the eye at the origin, where the axes do not show, so outside the text area
  // the picture must be bare sky.
  glLoadIdentity();
  shell::showFps = true;
  shell::drawDebugOverlay();
  const std::vector<uint8_t> picture = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("shell_debug_overlay", kGlWindowWidth, kGlWindowHeight, picture);
  const daysky::PixelCounts counts = daysky::countPixels(picture, kGlWindowWidth, kGlWindowHeight);
  EXPECT_EQ(counts.offSkyOutside, 0);
  EXPECT_GT(counts.darkInText, 20);

  // Without this clear the text of the first drawing would still be in the framebuffer and be
  // counted.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  shell::showFps = false;
  shell::drawDebugOverlay();
  EXPECT_EQ(daysky::countPixels(testsupport::readFramebuffer(), kGlWindowWidth, kGlWindowHeight).darkInText, 0);
}

// At rest the x and y axes lie in the eye plane; five steps back they cross the
// whole window through its centre.
TEST_F(ShellGlTest, AxisLinesShowOnceTheCameraStepsBack) {
  {
    // With the sign seen in the x move, -5 puts the eye at z = 5, looking down -z at the origin.
    testsupport::CapturedStreams quiet;
    shell::move(0, 0, -5);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  shell::loadFrameView(true);
  shell::showFps = false;
  shell::drawDebugOverlay();
  const std::vector<uint8_t> picture = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("shell_axis_lines", kGlWindowWidth, kGlWindowHeight, picture);
  // Three bytes per pixel, row after row: pixel(400, 300) starts at byte (300 * 800 + 400) * 3 =
  // 721200.
  auto pixel = [&](int x, int y) { return &picture[(static_cast<size_t>(y) * kGlWindowWidth + x) * 3]; };
  // The sky is grey, with red and blue equal, so blue more than 60 above red marks the line. Rows
  // 296 to 303 straddle the centre row 300 and leave room for rounding and the line's width.
  auto isBlueLineAt = [&](int x) {
    for (int y = 296; y < 304; ++y)
      if (pixel(x, y)[2] > pixel(x, y)[0] + 60) return true;
    return false;
  };
  auto isGreenLineAt = [&](int y) {
    for (int x = 396; x < 404; ++x)
      if (pixel(x, y)[1] > pixel(x, y)[0] + 60) return true;
    return false;
  };
  for (int x : {10, 200, 600, 790}) EXPECT_TRUE(isBlueLineAt(x)) << "x axis at column " << x;
  for (int y : {10, 150, 450, 590}) EXPECT_TRUE(isGreenLineAt(y)) << "y axis at row " << y;
}

TEST_F(ShellGlTest, FpsTextLeavesTexturingAndLightingAsItFoundThem) {
  // With the switch off no text would be drawn and the checks below would prove nothing.
  shell::showFps = true;
  for (bool isTextured : {false, true}) {
    for (bool isLit : {false, true}) {
      // Both start values of each switch are tried, so an overlay that simply ends with a switch
      // on, or with it off, fails in some of the four rounds.
      isTextured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
      isLit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
      shell::drawDebugOverlay();
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, isTextured);
      EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, isLit);
    }
  }
}

}  // namespace
