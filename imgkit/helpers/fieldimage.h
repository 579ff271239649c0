#pragma once
#include "imgkit/image/image.h"

#include <vector>

// A float image that carries a vector field beside its values: W x H pairs
// of floats, row by row, for the first slice's pixels.
class FieldImage : public Image<float> {
 public:
  // Also gives the image a field of zeros for its new W x H.
  int initialize(int dx, int dy, int dz, int dt, int channels) override;

  // Null while the field has no pairs.
  float* getField() { return m_field.empty() ? nullptr : m_field.data(); }

 private:
  std::vector<float> m_field;
};

namespace imgkit {

// The vector field of a FieldImage; null for every other image.
float* getFieldData(ImageBase* image);

// smoothField on the image's field, W x H from its x and y sizes; other
// images are left alone.
void smoothImageField(ImageBase* image);

}  // namespace imgkit
