// Draws the game's textures and writes them as BMP files into the folder
// named by the first argument.
#include "tools/gametextures.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <textures folder>" << std::endl;
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 0; i < kGameTextureCount; ++i) {
    const std::string path = folder + "/" + kGameTextures[i].fileName;
    if (!kGameTextures[i].paint().saveForGame(path)) {
      std::cerr << "cannot write " << path << std::endl;
      return 1;
    }
  }
  return 0;
}
