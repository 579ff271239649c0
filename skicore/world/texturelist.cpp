#include "skicore/world/texturelist.h"

#include "imgkit/bmpimage.h"
#include "skicore/world/textureupload.h"

TextureList::TextureList() = default;

TextureList::~TextureList() {
  while (!images.empty()) images.pop_back();  // the last loaded first
}

void TextureList::loadAt(const char* file, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < images.size()) {
    images[index]->readBmp(file);
    return;
  }
  images.push_back(std::make_unique<BmpImage>());
  images.back()->readBmp(file);
}

void TextureList::uploadAt(unsigned index) const {
  if (index < images.size()) uploadTextureImage(images[index].get());
}
