#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class BmpImage;

// The owned texture images of a model, addressed by index.
class TextureList {
 public:
  TextureList();
  ~TextureList();
  TextureList(const TextureList&) = delete;
  TextureList& operator=(const TextureList&) = delete;

  // Reads the file again into image index when it exists, else appends a new
  // image read from it. Whether the file could be read is not reported: a
  // failed read leaves the image as the reader left it.
  void loadAt(const char* file, int index);

  // Uploads image index (see uploadTextureImage); nothing when there is none.
  void uploadAt(unsigned index) const;

  std::size_t size() const { return images.size(); }
  const BmpImage* at(std::size_t index) const { return images.at(index).get(); }

 private:
  std::vector<std::unique_ptr<BmpImage>> images;
};
