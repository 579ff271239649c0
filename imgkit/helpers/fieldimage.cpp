/*
 * Ties a vector field to an image's size, and finds that field through the base type by a runtime
 * cast.
 */
#include "imgkit/helpers/fieldimage.h"

#include "imgkit/helpers/vectorfields.h"

int FieldImage::initialize(int dx, int dy, int dz, int dt, int channels) {
  const int result = Image<float>::initialize(dx, dy, dz, dt, channels);
  // Must follow the base call, whose new sizes it reads. Pointers from an earlier getField may no
  // longer hold.
  m_field.assign(2 * static_cast<std::size_t>(getDimX()) * static_cast<std::size_t>(getDimY()), 0.0f);
  return result;
}

namespace imgkit {

float* getFieldData(ImageBase* image) {
  auto* fieldImage = dynamic_cast<FieldImage*>(image);
  return fieldImage ? fieldImage->getField() : nullptr;
}

void smoothImageField(ImageBase* image) {
  if (float* field = getFieldData(image)) smoothField(field, image->getDimX(), image->getDimY());
}

}  // namespace imgkit
