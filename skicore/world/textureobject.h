#pragma once

class BmpImage;

// A texture image that OpenGL holds once, in a texture object of its own.
// Applying the texture binds the object; compiled into a display list, the
// list carries the bind rather than a copy of the pixels, so drawing the list
// neither copies pixels nor makes the renderer wait for the drawing queued
// with the texture it would replace.
class TextureObject {
 public:
  TextureObject() = default;
  ~TextureObject();
  TextureObject(const TextureObject&) = delete;
  TextureObject& operator=(const TextureObject&) = delete;

  // Uploads the image as uploadTextureImage does, into this object; a null
  // image uploads nothing. The first upload takes a name and the sampling of
  // texture object 0, where the shell sets the game's sampling before anything
  // is loaded, so the texture looks as it did uploaded into the default
  // texture. Executes at once, so never between glNewList and glEndList. The
  // bound texture stays as it was.
  void upload(const BmpImage* image);
  // Makes this the current texture; nothing while nothing has been uploaded.
  void bind() const;

  unsigned getName() const { return name; }

 private:
  unsigned name = 0;
};
