#pragma once
// Shared by the skicore tests: synthetic height tables and a game folder with
// tiny texture files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skicore/world/heighttable.h"
#include "skicore/world/terraincells.h"
#include "skicore/world/terrainvertices.h"
#include "tests/support/temporary_home.h"

namespace skicoretest {

// A table on the game's grid whose altitude at (row, column) is given.
inline std::unique_ptr<HeightTable> gridTable(const std::function<float(int row, int column)>& altitude) {
  auto table = std::make_unique<HeightTable>();
  for (int row = 0; row < kHeightTableSide; ++row)
    for (int column = 0; column < kHeightTableSide; ++column)
      (*table)[gridIndex(row, column)] = {616000.0f + 25.0f * column, 92700.0f - 25.0f * row, altitude(row, column)};
  return table;
}

// Ground rising 0.2 m per metre eastward and 0.1 m per metre northward, with
// the origin at 4000 m: every height on it, inside the grid and beyond, is known.
constexpr float kPlaneEast = 0.2f;
constexpr float kPlaneNorth = 0.1f;
constexpr float kPlaneAltitudeAtOrigin = 4000.0f;
inline float planeHeight(float x, float z) {
  return kPlaneAltitudeAtOrigin - kSummitAltitude + kPlaneEast * x + kPlaneNorth * z;
}
inline std::unique_ptr<HeightTable> planeTable() {
  return gridTable([](int row, int column) {
    return kPlaneAltitudeAtOrigin + kPlaneEast * (25.0f * column - 1050.0f) + kPlaneNorth * (1025.0f - 25.0f * row);
  });
}

inline TerrainCells cellsOf(const HeightTable& table) {
  TerrainCells cells;
  cells.build(buildTerrainVertices(table), std::vector<unsigned>(kCellCount, 0));
  return cells;
}

// A 24-bit BMP, bottom row first, every pixel the file bytes (b, g, r).
inline void writeSolidBmp(const std::string& path, int width, int height, uint8_t b, uint8_t g, uint8_t r) {
  const int stride = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> file;
  auto put = [&file](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(19778, 2);
  put(54 + pixelBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixelBytes, 4);
  for (int i = 0; i < 4; ++i) put(0, 4);  // resolution and colour counts
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      file.push_back(b);
      file.push_back(g);
      file.push_back(r);
    }
    for (int p = width * 3; p < stride; ++p) file.push_back(0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

// The game's layout in a temporary folder: run/ (the working directory while
// this lives) beside textures/, so "../textures/x.bmp" finds textures/x.bmp.
class GameFolder {
 public:
  GameFolder() : previous(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder.file("run"));
    std::filesystem::create_directories(folder.file("textures"));
    std::filesystem::current_path(folder.file("run"));
  }
  ~GameFolder() { std::filesystem::current_path(previous); }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::string texture(const std::string& name) const { return folder.file("textures/" + name); }

 private:
  testsupport::TemporaryFolder folder;
  std::filesystem::path previous;
};

}  // namespace skicoretest
