// The image codec's file decoding and the media engine's codec type of a
// file (see paged/PagedServices.h). The file is read whole through the file
// manager (at most 4 MB) and decoded from memory with libpng; pixels are
// converted to RGB565 by dropping the low bits of each channel.
#include <png.h>
#include <strings.h>

#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "paged/PagedServices.h"

namespace {

// In bytes, 4 << 20 = 4194304; a file of exactly this size is still accepted.
constexpr uint32_t kMaxFile = 4u << 20;

// Cursor over the file bytes in memory: p is the next unread byte and left counts down as p moves
// on. It owns nothing.
struct MemReader {
  const uint8_t* p;
  size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  MemReader* r = static_cast<MemReader*>(png_get_io_ptr(png));
  // Checked before the copy, so a file that ends early fails the decode instead of reading past
  // the buffer.
  if (n > r->left) png_error(png, "truncated");
  std::memcpy(out, r->p, n);
  r->p += n;
  r->left -= n;
}

// Decodes PNG bytes into an RGB888 row buffer allocated by the caller after
// the first pass gives the size (see PanelPng.cpp for the same pattern).
bool DecodePng(const uint8_t* data, size_t len, int maxW, int maxH, ImgBitmap* out) {
  // The length test comes first because the signature compare reads 8 bytes.
  if (len < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  uint8_t* rgb = nullptr;
  png_bytep* rows = nullptr;
  // png_error does not return: it jumps back to this setjmp, so a failure in any later step ends
  // in the return false below.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_free(png, rows);
    png_free(png, rgb);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  MemReader reader{data, len};
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // A larger picture is refused, not scaled: 240x321 fails against limits of 240x320.
  if (w == 0 || h == 0 || int(w) > maxW || int(h) > maxH) png_error(png, "size");
  int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  // These conversions bring the different PNG colour types and depths towards one layout, 8-bit R,
  // G, B.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  // Must follow the conversions, so that the row size tested next is that of the converted rows.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 3) png_error(png, "format");
  rgb = static_cast<uint8_t*>(png_malloc(png, size_t(w) * h * 3));
  rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * h));
  // The rows lie back to back without padding, so the conversion below can index the whole picture
  // as one run of pixels.
  for (png_uint_32 i = 0; i < h; ++i) rows[i] = rgb + size_t(i) * w * 3;
  png_read_image(png, rows);
  uint16_t* px = static_cast<uint16_t*>(MemAlloc(size_t(w) * h * 2));
  if (px == nullptr) png_error(png, "memory");
  for (size_t i = 0; i < size_t(w) * h; ++i)
    px[i] = uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
  // Filled in after the last step that can fail, so a failed decode leaves out untouched.
  out->width = int(w);
  out->height = int(h);
  out->pixels = px;
  png_free(png, rows);
  png_free(png, rgb);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool ImgDispatch(uint32_t action, unsigned long, unsigned long, void*) {
  return action == DLL_CREATE || action == DLL_DELETE;
}

// Null stands for every failure. A returned bitmap is two allocations, the struct and its pixels,
// which the caller releases with ImgFreeImage.
ImgBitmap* ImgDecodeFileEx(const char* path, int maxWidth, int maxHeight) {
  if (path == nullptr || path[0] == 0) return nullptr;
  FmFileAttribute attr;
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0 || attr.fileSize > kMaxFile)
    return nullptr;
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(attr.fileSize));
  if (data == nullptr) return nullptr;
  HFile h = FmOpenFile(path, FM_READ);
  UINT32 got = 0;
  bool ok = h != INVALID_HOBJ && FmReadFile(h, data, attr.fileSize, &got) && got == attr.fileSize;
  if (h != INVALID_HOBJ) FmCloseFile(h);
  ImgBitmap* bmp = nullptr;
  if (ok) {
    bmp = static_cast<ImgBitmap*>(MemAlloc(sizeof(ImgBitmap)));
    if (bmp != nullptr && !DecodePng(data, attr.fileSize, maxWidth, maxHeight, bmp)) {
      // Only the struct is freed, since its pixels field was never set.
      MemFree(bmp);
      bmp = nullptr;
    }
  }
  MemFree(data);
  return bmp;
}

void ImgFreeImage(ImgBitmap* bitmap) {
  if (bitmap == nullptr) return;
  if (bitmap->pixels != nullptr) MemFree(bitmap->pixels);
  MemFree(bitmap);
}

uint32_t AvGetFileCodecType(const char* path) {
  if (path == nullptr) return AV_CODEC_NONE;
  // The last dot decides: "a.mid.mmf" is MMF, while "x.mid/tone" yields ".mid/tone" and matches
  // nothing.
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return AV_CODEC_NONE;
  if (strcasecmp(dot, ".mid") == 0 || strcasecmp(dot, ".midi") == 0) return AV_CODEC_AUDIO_MIDI;
  if (strcasecmp(dot, ".mmf") == 0) return AV_CODEC_AUDIO_MMF;
  return AV_CODEC_NONE;
}
