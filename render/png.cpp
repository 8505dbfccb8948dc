// SPDX-License-Identifier: MIT
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "render/render.h"

namespace fn {
namespace {

// Writes an Image as an 8-bit RGB PNG through libpng. The overload taking a path opens the file,
// hands it to the stream overload and closes it again. An error inside libpng reaches OnPngError,
// which stores the message and jumps back to the setjmp in the stream overload, where it becomes a
// false return with a text.
bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  *why = message;
  // libpng requires that its error handler never returns.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  // Tested before fopen, so a bad image neither creates a file nor empties an existing one.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
    return Fail(error, "image size does not match its pixels");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return Fail(error, "cannot create " + path);
  const bool written = WritePng(image, file, path, error);
  // fclose stands first so that it runs even after a failed write, whose own message is then kept.
  if (std::fclose(file) != 0 && written) return Fail(error, "cannot write " + path);
  return written;
}

bool WritePng(const Image& image, std::FILE* file, const std::string& name, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
    return Fail(error, "image size does not match its pixels");
  std::string why;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Fail(error, "out of memory for the PNG writer");
  }
  // Must precede the libpng calls below, since an error in them lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Fail(error, "cannot write " + name + ": " + why);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, &image.rgb[static_cast<size_t>(y) * image.width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file) != 0) return Fail(error, "cannot write " + name);
  return true;
}

const char* PngBuiltIn() { return "libpng " PNG_LIBPNG_VER_STRING; }

}  // namespace fn
