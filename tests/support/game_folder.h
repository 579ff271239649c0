#pragma once
// The game's files laid out for a test in a temporary folder: run/ (the
// working directory while it lives) beside textures/, so "../textures/x.bmp"
// finds textures/x.bmp.
#include "tests/support/temporary_home.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// A 24-bit BMP, bottom row first, every pixel the file bytes (b, g, r).
void writeSolidBmp(const std::string& path, int width, int height, uint8_t b, uint8_t g, uint8_t r);

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::string texture(const std::string& name) const { return folder.file("textures/" + name); }
  // What a loading game reads: tiny snow, rock and tree textures in the
  // game's colours, and two names for the computer racers.
  void writeGameFiles() const;

 private:
  TemporaryFolder folder;
  std::filesystem::path previous;
};

}  // namespace testsupport
