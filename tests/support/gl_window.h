#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Every *_gltest program gets one GLUT window of this size before its first
// test; the GL context stays current for all tests of the program.
constexpr int kGlWindowWidth = 800;
constexpr int kGlWindowHeight = 600;

// Opens the window (once) and checks that the renderer is Mesa's llvmpipe;
// aborts the program with a clear message otherwise.
void openGlWindow();

// The back buffer as RGB bytes, row 0 at the top.
std::vector<uint8_t> readFramebuffer(int width = kGlWindowWidth, int height = kGlWindowHeight);

// Where a point lands in the window under the current matrices and viewport.
struct WindowPixel {
  int column;
  int row;  // row 0 at the top, as in readFramebuffer
};
WindowPixel projectToWindow(float x, float y, float z);

// Saves RGB bytes (row 0 at the top) as <build>/artefacts/<name>.png and
// returns the path.
std::string saveArtefactPng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace testsupport
