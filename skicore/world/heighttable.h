#pragma once
#include <array>

// One point of the mountain's elevation grid, in map-grid metres.
struct HeightEntry {
  float easting;
  float northing;
  float altitude;
};

// 81 x 81 points 25 m apart, row-major, row 0 the northern edge, column 0 the
// western edge. The terrain reads easting and northing from the entries
// instead of computing them, so a replacement table keeps all three values.
constexpr int kHeightTableSide = 81;
constexpr int kHeightTableSize = kHeightTableSide * kHeightTableSide;
using HeightTable = std::array<HeightEntry, kHeightTableSize>;

// The built-in grid around the summit (generated; see heighttable.cpp).
extern const HeightTable heightTable;
