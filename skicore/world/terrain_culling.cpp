// Which cells a race frame draws: a flood fill over the cells that pass the
// view-frustum test, kept from frame to frame in the game's visible-cell list.
#include "skicore/world/terrain.h"

#include <GL/gl.h>

#include <cassert>
#include <iostream>
#include <vector>

namespace {

constexpr int kNeighbourOffsets[8] = {1, -1, 79, 80, 81, -79, -80, -81};

// Once the list is this long, each listed cell adds at most one neighbour per
// pass; the passes still go on until nothing is added, so this is no cap.
constexpr unsigned kOneNeighbourPerEntryBeyond = 100;

enum Plane { kRight, kLeft, kBottom, kTop, kNear, kFar };

}  // namespace

int Terrain::wrapQuadIndex(int index) {
  if (index > kCellCount - 1) index -= kCellCount;
  if (index < 0) index += kCellCount;
  return index;
}

std::array<int, 8> Terrain::getNeighbours(int index) {
  std::array<int, 8> neighbours;
  for (int i = 0; i < 8; ++i) neighbours[i] = wrapQuadIndex(index + kNeighbourOffsets[i]);
  return neighbours;
}

void Terrain::frustumFromMatrices(const float modelView[16], const float projection[16], float planes[6][4]) {
  float clip[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      clip[4 * i + j] = modelView[4 * i] * projection[j] + modelView[4 * i + 1] * projection[4 + j] +
                        modelView[4 * i + 2] * projection[8 + j] + modelView[4 * i + 3] * projection[12 + j];
  for (int m = 0; m < 4; ++m) {
    const float w = clip[4 * m + 3];
    planes[kRight][m] = w - clip[4 * m];
    planes[kLeft][m] = w + clip[4 * m];
    planes[kBottom][m] = w + clip[4 * m + 1];
    planes[kTop][m] = w - clip[4 * m + 1];
    planes[kNear][m] = w + clip[4 * m + 2];
    planes[kFar][m] = w - clip[4 * m + 2];
  }
}

void Terrain::extractFrustum() {
  float modelView[16];
  float projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  frustumFromMatrices(modelView, projection, frustum);
}

void Terrain::drawVisible(Vector3 viewer) {
  updateVisibleQuads(viewer);
  for (unsigned i = 0; i < *visibleQuadCount; ++i) quads[visibleQuads[i]].draw(static_cast<int>(i));
}

// The order of tests, additions and removals below decides which cells are
// tested (and so which markers appear) and the order in which cells are drawn.
void Terrain::updateVisibleQuads(Vector3 viewer) {
  assert(*visibleQuadCount <= static_cast<unsigned>(kCellCount));
  const int start = getQuadIndex(viewer);
  extractFrustum();
  if (*visibleQuadCount == 0) {
    visibleQuads[0] = start;
    *visibleQuadCount = 1;
  }
  appendUntested(start);
  MarkerPass markers;
  fillVisibleList(markers);
  removeClipped(start, markers);
  appendUntested(start);
}

std::vector<bool> Terrain::listedCells() const {
  std::vector<bool> isListed(kCellCount, false);
  for (unsigned i = 0; i < *visibleQuadCount; ++i) {
    assert(visibleQuads[i] >= 0 && visibleQuads[i] < kCellCount);
    isListed[visibleQuads[i]] = true;
  }
  return isListed;
}

void Terrain::appendUntested(int start) {
  unsigned& count = *visibleQuadCount;
  std::vector<bool> isListed = listedCells();
  for (int n : getNeighbours(start)) {
    if (isListed[n]) continue;
    visibleQuads[count++] = n;
    isListed[n] = true;
  }
}

void Terrain::fillVisibleList(MarkerPass& markers) {
  unsigned& count = *visibleQuadCount;
  std::vector<bool> isListed = listedCells();
  std::vector<bool> alreadyTested(kCellCount, false);
  bool hasAdded = true;
  while (hasAdded) {
    hasAdded = false;
    for (unsigned j = 0; j < count; ++j) {
      for (int n : getNeighbours(visibleQuads[j])) {
        if (alreadyTested[n] || isListed[n]) continue;
        quads[n].testFrustum(frustum, markers);
        alreadyTested[n] = true;
        if (quads[n].isClipped()) continue;
        visibleQuads[count++] = n;
        isListed[n] = true;
        hasAdded = true;
        if (count > kOneNeighbourPerEntryBeyond) break;
      }
    }
  }
}

void Terrain::removeClipped(int start, MarkerPass& markers) {
  unsigned& count = *visibleQuadCount;
  unsigned idx = 0;
  while (idx < count) {
    quads[visibleQuads[idx]].testFrustum(frustum, markers);
    if (quads[visibleQuads[idx]].isClipped() && visibleQuads[idx] != start) {
      visibleQuads[idx] = visibleQuads[count - 1];
      --count;
    } else {
      ++idx;
    }
  }
}

void Terrain::printVisibility() const {
  int clippedCount = 0;
  for (int i = 0; i < kCellCount; ++i)
    if (quads[i].isClipped()) ++clippedCount;
  std::cout << "Quads visible: " << (kCellCount - clippedCount) << " // clipped: " << clippedCount << "\n";
}
