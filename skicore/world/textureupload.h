#pragma once

class BmpImage;

// Every cell list holds its own copy of its texture, so a side above this
// would cost gigabytes inside the driver.
constexpr int kMaxTextureSide = 256;

// The one place where the game hands a texture to glTexImage2D (level 0,
// three components, GL_RGB, GL_UNSIGNED_BYTE). The bytes go as the image
// holds them (blue first for 24-bit files); called while a display list is
// compiled, the upload becomes part of the list.
//
// An empty image uploads an empty texture. An image that is not 3 bytes per
// pixel, or larger than kMaxTextureSide on a side, would make OpenGL read past
// its pixels or exhaust memory: it is refused with one line on the error
// stream (once per kind of refusal) and an empty texture is uploaded instead,
// so the surface is not drawn with whatever texture came before. A null image
// uploads nothing.
void uploadTextureImage(const BmpImage* image);
