/*
 * Builds a throwaway game directory and makes its run folder the working directory of the whole
 * process, then fills it on request with bitmaps encoded byte by byte and a name list.
 */
#include "tests/support/game_folder.h"

#include <fstream>
#include <vector>

namespace testsupport {

void writeSolidBmp(const std::string& path, int width, int height, uint8_t b, uint8_t g, uint8_t r) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15, rounded up to 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> file;
  // Lowest byte first, as BMP requires: 19778 is 0x4D42 and comes out as "BM".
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

GameFolder::GameFolder() : previous(std::filesystem::current_path()) {
  std::filesystem::create_directories(folder.file("run"));
  std::filesystem::create_directories(folder.file("textures"));
  std::filesystem::current_path(folder.file("run"));
}

// Runs before the members are destroyed, so the process has left the folder by then.
GameFolder::~GameFolder() { std::filesystem::current_path(previous); }

void GameFolder::writeGameFiles() const {
  // Stored blue first.
  writeSolidBmp(texture("snow.bmp"), 4, 4, 255, 255, 255);
  writeSolidBmp(texture("rock.bmp"), 4, 4, 150, 150, 150);
  writeSolidBmp(texture("tree.bmp"), 4, 4, 40, 160, 40);
  // The relative path lands in run/ only while that is still the working directory.
  std::ofstream("namelist.txt") << "Anna\nBert\n";
}

}  // namespace testsupport
