// The eight element types of the library, instantiated once here.
#include "imgkit/image/image.h"

#include "imgkit/image/detail/image_access.h"
#include "imgkit/image/detail/image_byteorder.h"
#include "imgkit/image/detail/image_range.h"
#include "imgkit/image/detail/image_rawfile.h"
#include "imgkit/image/detail/image_storage.h"
#include "imgkit/ops/detail/image_centerofmass.h"
#include "imgkit/ops/detail/image_downsample.h"
#include "imgkit/ops/detail/image_export.h"
#include "imgkit/ops/detail/image_geometry.h"
#include "imgkit/ops/detail/image_sampling.h"
#include "imgkit/ops/detail/image_valuemap.h"
#include "imgkit/filters/detail/image_filters.h"

// The extern template declarations in image.h stop other files from instantiating these classes
// implicitly, so their uses link against the code generated here. Both lists must name the same
// types, and each type needs an ElementCode specialization, which the constructor reads.
template class Image<signed char>;
template class Image<unsigned char>;
template class Image<short>;
template class Image<unsigned short>;
template class Image<int>;
template class Image<unsigned int>;
template class Image<float>;
template class Image<double>;
