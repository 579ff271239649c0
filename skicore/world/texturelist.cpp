/*
 * Keeps each image together with its texture object behind a pointer of its own, so a growing list
 * moves neither.
 */
#include "skicore/world/texturelist.h"

TextureList::TextureList() = default;

TextureList::~TextureList() {
  while (!textures.empty()) textures.pop_back();  // the last loaded first
}

void TextureList::loadAt(const char* file, int index) {
  // A negative index, or one past the end, appends.
  if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) {
    textures.push_back(std::make_unique<Texture>());
    index = static_cast<int>(textures.size() - 1);
  }
  Texture& texture = *textures[index];
  texture.image.readBmp(file);
  texture.object.upload(&texture.image);
}

void TextureList::bindAt(unsigned index) const {
  if (index < textures.size()) textures[index]->object.bind();
}
