/*
 * Precomputes for one terrain cell what its queries need: extreme corners, edge slopes, two unit
 * normals and eight sample points. Height and normal queries pick a triangle by (x, z) and read
 * these values. The frustum test walks the sample points, draws a marker for each one it tries and
 * leaves its result in the clipped flag. Drawing calls the cell's list, then adds the label and
 * the outline.
 */
#include "skicore/world/quad.h"

#include "skicore/world/bitmaptext.h"
#include "skicore/world/capabilitiesoff.h"

#include <GL/gl.h>

#include <cassert>
#include <string>

namespace {

// Where each sample point's marker sits, moved 1.5 m into the cell so that
// neighbouring cells' markers do not cover each other.
constexpr float kMarkerInset = 1.5f;
// Indexed like the sample points: corners q0 to q3 move diagonally inwards, edge midpoints
// straight in from their edge.
const float kMarkerOffsets[Quad::kSamplePoints][2] = {
    {kMarkerInset, kMarkerInset},   {kMarkerInset, -kMarkerInset}, {-kMarkerInset, -kMarkerInset},
    {-kMarkerInset, kMarkerInset},  {0.0f, kMarkerInset},          {0.0f, -kMarkerInset},
    {kMarkerInset, 0.0f},           {-kMarkerInset, 0.0f},
};

constexpr float kMarkerPointSize = 10.0f;

}  // namespace

void MarkerPass::begin() {
  if (hasBegun) return;
  capabilities.switchOff(true, true, true);
  glPointSize(kMarkerPointSize);
  hasBegun = true;
}

Quad::Quad() = default;

Quad::Quad(Vertex q0, Vertex q1, Vertex q2, Vertex q3, unsigned list) : corners{q0, q1, q2, q3} {
  minXCorner = maxXCorner = minZCorner = maxZCorner = q0.position;
  for (int i = 1; i < 4; ++i) {
    Vector3 p = corners[i].position;
    if (p.x < minXCorner.x) minXCorner = p;
    if (p.x > maxXCorner.x) maxXCorner = p;
    if (p.z < minZCorner.z) minZCorner = p;
    if (p.z > maxZCorner.z) maxZCorner = p;
  }
  const Vector3 p0 = q0.position, p1 = q1.position, p2 = q2.position, p3 = q3.position;
  // Slopes 0 and 2 run along x, 1 and 3 along z. Each is a height difference over one coordinate,
  // so the cell's edges must be parallel to the axes and longer than zero.
  slopes[0] = (p3.y - p0.y) / (p3.x - p0.x);
  slopes[1] = (p1.y - p0.y) / (p1.z - p0.z);
  slopes[2] = (p1.y - p2.y) / (p1.x - p2.x);
  slopes[3] = (p3.y - p2.y) / (p3.z - p2.z);
  displayList = list;
  // cross(a, b) is b x a: these are (q1 - q0) x (q3 - q0) and (q3 - q2) x (q1 - q2).
  normalA = Vector3::cross(p3 - p0, p1 - p0);
  // For a level 25 m cell the product is (0, 625, 0), which normalizes to straight up.
  normalA.normalize();
  normalB = Vector3::cross(p1 - p2, p3 - p2);
  normalB.normalize();
  clipped = 1;

  // Edge midpoints take their height from getHeight, which reads the corners and slopes, so this
  // must follow both.
  for (int i = 0; i < 4; ++i) setSamplePoint(i, corners[i].position.x, corners[i].position.z);
  const float midX = minXCorner.x + (maxXCorner.x - minXCorner.x) / 2.0f;
  const float midZ = minZCorner.z + (maxZCorner.z - minZCorner.z) / 2.0f;
  setSamplePoint(4, midX, minZCorner.z);
  setSamplePoint(5, midX, maxZCorner.z);
  setSamplePoint(6, minXCorner.x, midZ);
  setSamplePoint(7, maxXCorner.x, midZ);
}

void Quad::setSamplePoint(int i, float x, float z) {
  samplePoints[i][0] = x;
  samplePoints[i][1] = i < 4 ? corners[i].position.y : getHeight(x, z);
  samplePoints[i][2] = z;
}

bool Quad::isInTriangleA(float x, float z) const {
  const Vector3 p0 = corners[0].position;
  // With q0 at (0, 0), the point (10, 5) gives 15 and lies in A, while (20, 10) gives 30 and lies
  // in B.
  return (x - p0.x) + (z - p0.z) <= kSize;
}

float Quad::getHeight(float x, float z) const {
  if (isInTriangleA(x, z)) {
    const Vector3 p0 = corners[0].position;
    // With p0.y = 100, slope 0 = 0.4 and slope 1 = 0.2, a point 10 m along x and 5 m along z gets
    // 100 + 1 + 4 = 105.
    return p0.y + (z - p0.z) * slopes[1] + (x - p0.x) * slopes[0];
  }
  const Vector3 p2 = corners[2].position;
  return p2.y + (z - p2.z) * slopes[3] + (x - p2.x) * slopes[2];
}

Vector3 Quad::getNormal(Vector3 p) const { return isInTriangleA(p.x, p.z) ? normalA : normalB; }

bool Quad::contains(Vector3 p) const {
  // Height is ignored and the borders count, so a point on a shared edge is in both neighbouring
  // cells.
  return minXCorner.x <= p.x && p.x <= maxXCorner.x && minZCorner.z <= p.z && p.z <= maxZCorner.z;
}

bool Quad::isSampleInside(const float planes[6][4], int i) const {
  assert(i >= 0 && i < kSamplePoints);
  const float* s = samplePoints[i];
  for (int k = 0; k < 6; ++k) {
    const float* plane = planes[k];
    if (plane[0] * s[0] + plane[1] * s[1] + plane[2] * s[2] + plane[3] <= 0.0f) return false;
  }
  return true;
}

void Quad::testFrustum(const float planes[6][4]) {
  MarkerPass pass;
  testFrustum(planes, pass);
}

void Quad::testFrustum(const float planes[6][4], MarkerPass& pass) {
  for (int i = 0; i < kSamplePoints; ++i) {
    const bool isInside = isSampleInside(planes, i);
    pass.begin();
    drawMarker(i, isInside);
    if (isInside) {
      clipped = 0;
      return;
    }
  }
  clipped = 1;
}

void Quad::drawMarker(int i, bool isInside) const {
  const float x = samplePoints[i][0] + kMarkerOffsets[i][0];
  const float z = samplePoints[i][2] + kMarkerOffsets[i][1];
  glBegin(GL_POINTS);
  if (isInside)
    glColor3f(0.0f, 1.0f, 0.0f);
  else
    glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3f(x, getHeight(x, z), z);
  glEnd();
}

void Quad::draw(int n) const {
  if (glIsList(displayList)) glCallList(displayList);
  drawLabel(n);
  drawOutline();
}

void Quad::drawLabel(int n) const {
  const float halfCell = kSize / 2.0f;
  // The raster colour is latched by glRasterPos, so the colour comes first.
  glColor3f(0.0f, 0.0f, 1.0f);
  glRasterPos3f(minXCorner.x + kSize, getHeight(minXCorner.x + halfCell, minZCorner.z + halfCell),
                minZCorner.z + halfCell);
  CapabilitiesOff off(true, false, true);
  glColor3f(0.0f, 0.0f, 1.0f);
  drawBitmapText("Q: " + std::to_string(n));
}

void Quad::drawOutline() const {
  CapabilitiesOff off(true, true, true);
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_LINES);
  // GL_LINES takes separate pairs, so each corner is sent twice; the % 4 closes the loop from q3
  // back to q0.
  for (int i = 0; i < 4; ++i) {
    corners[i].emitPosition();
    corners[(i + 1) % 4].emitPosition();
  }
  glEnd();
}
