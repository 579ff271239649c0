#pragma once
#include "imgkit/files/bmpimage.h"
#include "skicore/world/textureobject.h"

#include <cstddef>
#include <memory>
#include <vector>

// The owned texture images of a model, addressed by index, each held by
// OpenGL in its own texture object.
class TextureList {
 public:
  TextureList();
  ~TextureList();
  TextureList(const TextureList&) = delete;
  TextureList& operator=(const TextureList&) = delete;

  // Reads the file again into image index when it exists, else appends a new
  // image read from it, and uploads the image to its texture object. Whether
  // the file could be read is not reported: a failed read leaves the image as
  // the reader left it. Never between glNewList and glEndList.
  void loadAt(const char* file, int index);

  // Makes image index the current texture (binds its texture object; inside
  // a display list the bind is compiled); nothing when there is none.
  void bindAt(unsigned index) const;

  std::size_t size() const { return textures.size(); }
  const BmpImage* at(std::size_t index) const { return &textures.at(index)->image; }

 private:
  struct Texture {
    BmpImage image;
    TextureObject object;
  };
  std::vector<std::unique_ptr<Texture>> textures;
};
