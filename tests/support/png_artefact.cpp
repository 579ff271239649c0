/*
 * Writes tightly packed 8-bit RGB rows to a PNG in the artefact folder through libpng and returns
 * the file's path, or an empty string when the file cannot be opened or libpng reports an error.
 */
#include "tests/support/gl_window.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace testsupport {

std::string saveArtefactPng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb) {
  std::string path = std::string(SNOWVALE_ARTEFACT_DIR) + "/" + name + ".png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so it has to be set before the calls
  // that write; the branch then releases both structs and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return {};
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows go out from the top down; at width 800, row 2 starts at byte 2 * 800 * 3 = 4800.
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

}  // namespace testsupport
