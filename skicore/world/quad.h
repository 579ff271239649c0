#pragma once
#include "math/vector3.h"
#include "math/vertex.h"
#include "skicore/world/capabilitiesoff.h"

// The state the frustum test's markers are drawn in: texturing, face culling
// and lighting off, points of size 10. It is set at the first marker of the
// pass, and when the pass ends what was enabled is enabled again (the point
// size stays 10). Many tests in one pass draw their markers one after another
// with no change of state between them.
class MarkerPass {
 public:
  MarkerPass() = default;
  MarkerPass(const MarkerPass&) = delete;
  MarkerPass& operator=(const MarkerPass&) = delete;

  void begin();

 private:
  CapabilitiesOff capabilities;
  bool hasBegun = false;
};

// One 25 m terrain cell: two ground triangles sharing the diagonal q1-q3,
// their planes for height and normal queries, eight sample points for the
// view-frustum test and the cell's display list. For the terrain the corners
// are q0 south-west, q1 north-west, q2 north-east and q3 south-east.
class Quad {
 public:
  static constexpr float kSize = 25.0f;
  static constexpr int kSamplePoints = 8;

  // An empty cell that answers nothing sensible until a built one is assigned.
  Quad();
  Quad(Vertex q0, Vertex q1, Vertex q2, Vertex q3, unsigned list);

  // The height at (x, z) on the plane of triangle A (q0, q1, q3) or B
  // (q2, q1, q3); the planes extend beyond the cell. Points on the diagonal
  // belong to A.
  float getHeight(float x, float z) const;
  Vector3 getNormal(Vector3 p) const;
  bool contains(Vector3 p) const;

  // Inside when a x + b y + c z + d > 0 for all six planes; on a plane is outside.
  bool isSampleInside(const float planes[6][4], int i) const;
  // Tests the sample points in order until one is inside, drawing a red or
  // green marker for each point it tests, and sets the clipped flag.
  void testFrustum(const float planes[6][4]);
  // The same, its markers drawn in the pass's state.
  void testFrustum(const float planes[6][4], MarkerPass& pass);
  // The cell, its label "Q: n" (n its place in the visible-cell list) and its
  // red outline.
  void draw(int n) const;

  bool isClipped() const { return clipped == 1; }
  unsigned getDisplayList() const { return displayList; }
  const Vertex& getCorner(int i) const { return corners[i]; }
  Vector3 getSamplePoint(int i) const { return Vector3(samplePoints[i]); }
  float getSlope(int i) const { return slopes[i]; }
  Vector3 getNormalA() const { return normalA; }
  Vector3 getNormalB() const { return normalB; }

 private:
  bool isInTriangleA(float x, float z) const;
  void setSamplePoint(int i, float x, float z);
  void drawMarker(int i, bool isInside) const;
  void drawLabel(int n) const;
  void drawOutline() const;

  Vertex corners[4];
  float samplePoints[kSamplePoints][3] = {};
  int clipped = 1;
  unsigned displayList = 0;
  Vector3 minXCorner, maxXCorner, minZCorner, maxZCorner;
  float slopes[4] = {};
  Vector3 normalA, normalB;
};
