#pragma once

class BmpImage;

// The game's textures are small; a larger side is refused, so that no file
// can make the driver hold an image of any size.
constexpr int kMaxTextureSide = 256;

// The one place where the game hands a texture to glTexImage2D (level 0,
// three components, GL_RGB, GL_UNSIGNED_BYTE), into the bound texture
// object. The bytes go as the image holds them (blue first for 24-bit files).
// The game calls it only through TextureObject::upload: called while a
// display list is compiled, the upload would become part of the list and be
// repeated at every call.
//
// An empty image uploads an empty texture. An image that is not 3 bytes per
// pixel, or larger than kMaxTextureSide on a side, would make OpenGL read past
// its pixels or exhaust memory: it is refused with one line on the error
// stream (once per kind of refusal) and an empty texture is uploaded instead,
// so the surface is not drawn with whatever texture came before. A null image
// uploads nothing.
void uploadTextureImage(const BmpImage* image);
