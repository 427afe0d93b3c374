// Image codec: PNG pictures through libpng, read from memory. Every colour
// type and depth is expanded to 8-bit RGBA (a palette or grey transparent
// colour becomes alpha), interlaced pictures are read whole. libpng's
// errors come back through longjmp into the one function that called it;
// everything that function allocates is owned by the caller's context, so
// a damaged picture leaks nothing.
//
// Relies on libpng.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "ImgInternal.h"

namespace imgcodec {
namespace {

struct PngCtx {
  const uint8_t* data;
  size_t size;
  size_t pos;
  png_structp png;
  png_infop info;
  uint8_t* rgba;
  png_bytep* rows;
  UINT32 err;  // the refusal when libpng stops
  bool headerOnly;
  int32_t w, h;
  Raster* out;
};

void ReadFn(png_structp png, png_bytep out, png_size_t n) {
  PngCtx* c = static_cast<PngCtx*>(png_get_io_ptr(png));
  if (n > c->size - c->pos) png_error(png, "truncated");
  std::memcpy(out, c->data + c->pos, n);
  c->pos += n;
}
// libpng warns of a size beyond the limits set below before it stops on
// the header: that picture is refused as too large, any other error as a
// damaged picture.
void WarningFn(png_structp png, png_const_charp message) {
  PngCtx* c = static_cast<PngCtx*>(png_get_error_ptr(png));
  if (c != nullptr && c->err == 0 && std::strstr(message, "exceeds user limit") != nullptr)
    c->err = IMG_ERR_TOO_LARGE;
}
void ErrorFn(png_structp png, png_const_charp) {
  PngCtx* c = static_cast<PngCtx*>(png_get_error_ptr(png));
  if (c != nullptr && c->err == 0) c->err = IMG_ERR_CORRUPTED;
  png_longjmp(png, 1);
}

// Runs libpng over the context; 0 or a refusal. Holds no object with a
// destructor: libpng leaves it through longjmp.
UINT32 Run(PngCtx* c) {
  if (setjmp(png_jmpbuf(c->png))) return c->err != 0 ? c->err : IMG_ERR_CORRUPTED;
  png_set_read_fn(c->png, c, ReadFn);
  png_set_user_limits(c->png, IMG_MAX_SIDE, IMG_MAX_SIDE);
  png_set_chunk_malloc_max(c->png, 8u << 20);
  png_read_info(c->png, c->info);
  const png_uint_32 w = png_get_image_width(c->png, c->info);
  const png_uint_32 h = png_get_image_height(c->png, c->info);
  if (w < 1 || h < 1 || w > (png_uint_32)IMG_MAX_SIDE || h > (png_uint_32)IMG_MAX_SIDE)
    return IMG_ERR_TOO_LARGE;
  c->w = (int32_t)w;
  c->h = (int32_t)h;
  if (c->headerOnly) return 0;
  const int type = png_get_color_type(c->png, c->info);
  png_set_expand(c->png);
  png_set_strip_16(c->png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(c->png);
  png_set_add_alpha(c->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(c->png);
  png_read_update_info(c->png, c->info);
  if (png_get_rowbytes(c->png, c->info) != (size_t)w * 4) return IMG_ERR_FORMAT;
  UINT32 err = c->out->Allocate(w, h);
  if (err != 0) return err;
  c->rgba = static_cast<uint8_t*>(std::malloc((size_t)w * h * 4));
  c->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (c->rgba == nullptr || c->rows == nullptr) return IMG_ERR_MEMORY;
  for (png_uint_32 y = 0; y < h; ++y) c->rows[y] = c->rgba + (size_t)y * w * 4;
  png_read_image(c->png, c->rows);
  const size_t n = (size_t)w * h;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = c->rgba + 4 * i;
    c->out->px[i] = (uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
  }
  return 0;
}

UINT32 Png(const uint8_t* data, size_t size, bool headerOnly, Raster* out, int32_t* w, int32_t* h) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return IMG_ERR_FORMAT;
  PngCtx c{};
  c.data = data;
  c.size = size;
  c.headerOnly = headerOnly;
  c.out = out;
  c.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &c, ErrorFn, WarningFn);
  if (c.png == nullptr) return IMG_ERR_MEMORY;
  c.info = png_create_info_struct(c.png);
  UINT32 err = c.info == nullptr ? IMG_ERR_MEMORY : Run(&c);
  std::free(c.rows);
  std::free(c.rgba);
  png_destroy_read_struct(&c.png, &c.info, nullptr);
  if (err == 0 && w != nullptr) {
    *w = c.w;
    *h = c.h;
  }
  if (err != 0 && out != nullptr) out->Allocate(0, 0);
  return err;
}

}  // namespace

UINT32 PngInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h) {
  return Png(data, size, true, nullptr, w, h);
}

UINT32 PngDecode(const uint8_t* data, size_t size, Raster* out) {
  return Png(data, size, false, out, nullptr, nullptr);
}

}  // namespace imgcodec
