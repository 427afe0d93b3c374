// PNG coding of the panel's pictures over libpng: RGB565 widened to 8-bit
// RGB, written as an RGB PNG, and any PNG read back as 8-bit RGB (for the
// golden-image comparisons of the tests). libpng reports errors by longjmp;
// each call keeps its C++ objects outside the setjmp frame.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "panel/Panel.h"

std::vector<uint8_t> PanelRgb565ToRgb888(const uint16_t* pixels, int w, int h, int stride) {
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  uint8_t* out = rgb.data();
  for (int row = 0; row < h; ++row) {
    const uint16_t* p = pixels + size_t(row) * size_t(stride);
    for (int col = 0; col < w; ++col) {
      unsigned r = (p[col] >> 11) & 0x1F, g = (p[col] >> 5) & 0x3F, b = p[col] & 0x1F;
      *out++ = uint8_t(r << 3 | r >> 2);
      *out++ = uint8_t(g << 2 | g >> 4);
      *out++ = uint8_t(b << 3 | b >> 2);
    }
  }
  return rgb;
}

std::vector<uint8_t> PanelSeenRgb888(const uint16_t* pixels, int w, int h, int stride,
                                     int backlight, bool lit) {
  // The glow of a lit panel's black at the highest level (of 255).
  constexpr int kGlow = 32;
  int level = lit ? backlight : 0;
  if (level < 0) level = 0;
  if (level > PANEL_MAX_BACKLIGHT) level = PANEL_MAX_BACKLIGHT;
  std::vector<uint8_t> rgb = PanelRgb565ToRgb888(pixels, w, h, stride);
  for (uint8_t& c : rgb) {
    const int seen = (c * level + kGlow * level) / PANEL_MAX_BACKLIGHT;
    c = static_cast<uint8_t>(seen > 255 ? 255 : seen);
  }
  return rgb;
}

namespace {

bool WriteRows(FILE* f, png_bytep* rows, int w, int h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Whether the file ends 8 to 11 bytes after the start of an empty IEND
// chunk, that is inside the chunk's CRC.
bool EndsInsideIendCrc(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(f);
  static const unsigned char kIend[8] = {0, 0, 0, 0, 'I', 'E', 'N', 'D'};
  for (long k = 0; k < 4; ++k) {
    unsigned char head[8];
    if (size < 8 + k || std::fseek(f, size - 8 - k, SEEK_SET) != 0 ||
        std::fread(head, 1, 8, f) != 8)
      continue;
    if (std::memcmp(head, kIend, 8) == 0) return true;
  }
  return false;
}

// Reads the header, sets up conversion to 8-bit RGB and reads the rows into
// `rgb` (already sized by the caller's second call). Two passes keep the
// vector's allocation out of the setjmp frame.
bool ReadPng(FILE* f, std::vector<uint8_t>* rgb, int* w, int* h) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* rows = nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png), png_set_strip_alpha(png);
  png_read_update_info(png, info);
  if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
      png_get_rowbytes(png, info) != size_t(width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (rgb->size() != size_t(width) * size_t(height) * 3) {
    // First pass: the caller sizes the buffer and calls again.
    *w = int(width);
    *h = int(height);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * height));
  for (png_uint_32 i = 0; i < height; ++i) rows[i] = rgb->data() + size_t(i) * width * 3;
  png_read_image(png, rows);
  // A file that ends inside the CRC of its IEND chunk holds every row and
  // its end (the CRC covers the chunk's type alone): whole, as the
  // handset's other PNG decoders read it.
  if (setjmp(png_jmpbuf(png))) {
    const bool whole = std::feof(f) && EndsInsideIendCrc(f);
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    *w = int(width);
    *h = int(height);
    return whole;
  }
  png_read_end(png, nullptr);
  png_free(png, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  *w = int(width);
  *h = int(height);
  return true;
}

}  // namespace

bool PanelWritePngFile(const std::string& path, const uint8_t* rgb, int w, int h) {
  if (rgb == nullptr || w <= 0 || h <= 0) return false;
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int i = 0; i < h; ++i)
    rows[size_t(i)] = const_cast<png_bytep>(rgb + size_t(i) * size_t(w) * 3);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = WriteRows(f, rows.data(), w, h);
  return std::fclose(f) == 0 && ok;
}

bool PanelReadPngFile(const std::string& path, std::vector<uint8_t>* rgb, int* w, int* h) {
  if (rgb == nullptr || w == nullptr || h == nullptr) return false;
  rgb->clear();
  for (int pass = 0; pass < 2; ++pass) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    int width = 0, height = 0;
    bool ok = ReadPng(f, rgb, &width, &height);
    std::fclose(f);
    if (!ok) return false;
    if (rgb->size() == size_t(width) * size_t(height) * 3) {
      *w = width;
      *h = height;
      return true;
    }
    rgb->assign(size_t(width) * size_t(height) * 3, 0);
  }
  return false;
}
