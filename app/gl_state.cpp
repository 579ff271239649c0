#include "app/gl_state.h"

#include "skicore/world/lighting.h"
#include "app/debug_camera.h"

#include <GL/gl.h>

#include <iostream>

namespace shell {
namespace {

constexpr float kLineWidth = 1.5f;
constexpr float kFogDensity = 0.4f;
constexpr float kFogStart = 60.0f;
constexpr float kFogEnd = 180.0f;

// The parameters go on texture object 0, and every texture object the game
// makes takes them from there; its textures have no mipmaps, so the filters
// stay linear. Set before the game loads its textures.
void initRenderState() {
  std::cout << "\tEinstellungen...\n";
  glShadeModel(GL_SMOOTH);
  glClearColor(lighting::daySkyColor.r, lighting::daySkyColor.g, lighting::daySkyColor.b, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glLineWidth(kLineWidth);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
}

void initCamera() {
  std::cout << "\tKamera...\n";
  freeCamera = FreeCamera();
  updateProjection();
}

// Both lights get their values now; the game switches between them by day
// and night. Set under the identity model-view, so the positions stay as given.
void initLightsAndFog() {
  std::cout << "\tLichter & Nebel...\n";
  glLightfv(GL_LIGHT1, GL_AMBIENT, lighting::dayLightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, lighting::dayLightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, lighting::lightPosition);
  glLightfv(GL_LIGHT2, GL_AMBIENT, lighting::nightLightAmbient);
  glLightfv(GL_LIGHT2, GL_DIFFUSE, lighting::nightLightDiffuse);
  glLightfv(GL_LIGHT2, GL_POSITION, lighting::lightPosition);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, lighting::dayFogColor);
  glFogf(GL_FOG_DENSITY, kFogDensity);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, kFogStart);
  glFogf(GL_FOG_END, kFogEnd);
  glEnable(GL_FOG);
}

}  // namespace

void initGlState() {
  initRenderState();
  initCamera();
  initLightsAndFog();
}

}  // namespace shell
