/*
 * Turns a height table into mesh vertices: each entry becomes a position relative to the summit, a
 * normal from its four neighbours and a colour from its altitude. The colour later selects the
 * texture, so groundColor and textureIndexOf must share the same colour constants.
 */
#include "skicore/world/terrainvertices.h"

namespace {

const Color kSnowColor(1.0f, 1.0f, 1.0f);
const Color kRockColor(0.7f, 0.7f, 0.7f);
const Color kGreenColor(0.2f, 1.0f, 0.2f);
const Color kNorthWestMarker(1.0f, 0.0f, 0.0f);
const Color kSecondMarker(1.0f, 1.0f, 0.0f);

// As (easting, altitude, northing): differences of these are differences of
// vertex positions.
Vector3 mapVector(const HeightEntry& e) { return Vector3(e.easting, e.altitude, e.northing); }

Vector3 normalAt(const HeightTable& table, int row, int column) {
  const int last = kHeightTableSide - 1;
  if (row < 1 || row >= last || column < 1 || column >= last) return Vector3();
  // Differences across both neighbours give the slope at the vertex. On level ground, colDiff (2,
  // 0, 0) and rowDiff (0, 0, -2) give (0, 4, 0), which normalises to straight up.
  Vector3 rowDiff = mapVector(table[gridIndex(row + 1, column)]) - mapVector(table[gridIndex(row - 1, column)]);
  Vector3 colDiff = mapVector(table[gridIndex(row, column + 1)]) - mapVector(table[gridIndex(row, column - 1)]);
  // cross(a, b) is b x a: this is colDiff x rowDiff, which points up.
  Vector3 n = Vector3::cross(rowDiff, colDiff);
  n.normalize();
  return n;
}

}  // namespace

Color groundColor(float altitude) {
  if (altitude >= kSnowLine) return kSnowColor;
  if (altitude >= kRockLine) return kRockColor;
  return kGreenColor;
}

int textureIndexOf(Color c) {
  if (c == kSnowColor) return kSnowTexture;
  if (c == kRockColor) return kRockTexture;
  return kTreeTexture;
}

std::vector<Vertex> buildTerrainVertices(const HeightTable& table) {
  std::vector<Vertex> vertices;
  vertices.reserve(kHeightTableSize);
  for (int row = 0; row < kHeightTableSide; ++row) {
    for (int column = 0; column < kHeightTableSide; ++column) {
      const HeightEntry& e = table[gridIndex(row, column)];
      Vector3 position(e.easting - kSummitEasting, e.altitude - kSummitAltitude, e.northing - kSummitNorthing);
      // The colour goes by altitude above sea level, not by the shifted y: the snow line at 3600
      // lies at y = -878.
      vertices.emplace_back(position, normalAt(table, row, column), groundColor(e.altitude));
    }
  }
  // These overrides must follow the loop, which gave both vertices a ground colour and, as part of
  // the outer ring, a zero normal.
  vertices[0].setNormal(Vector3(0.0f, 1.0f, 0.0f));
  vertices[0].setColor(kNorthWestMarker);
  vertices[1].setColor(kSecondMarker);
  return vertices;
}
