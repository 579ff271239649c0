// The eight element types of the library, instantiated once here.
#include "imgkit/image.h"

#include "imgkit/image_access.h"
#include "imgkit/image_byteorder.h"
#include "imgkit/image_centerofmass.h"
#include "imgkit/image_downsample.h"
#include "imgkit/image_export.h"
#include "imgkit/image_filters.h"
#include "imgkit/image_geometry.h"
#include "imgkit/image_range.h"
#include "imgkit/image_rawfile.h"
#include "imgkit/image_sampling.h"
#include "imgkit/image_storage.h"
#include "imgkit/image_valuemap.h"

// Explicit instantiation compiles the class's members here, so the headers with their definitions
// must be included above these lines. The character types are spelled signed and unsigned because
// plain char is a third, distinct type in C++.
template class Image<signed char>;
template class Image<unsigned char>;
template class Image<short>;
template class Image<unsigned short>;
template class Image<int>;
template class Image<unsigned int>;
template class Image<float>;
template class Image<double>;
