// libjpeg-turbo for the image benchmark (LibjpegPeer.h): compression of
// the test pictures and the peer's decode on the library's fastest path for
// each output: RGB888 rows straight into the caller's buffer, RGB565 as
// RGB888 rows packed into it.
//
// Relies on libjpeg-turbo's jpeglib.h only.
#include "LibjpegPeer.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// jpeglib.h uses FILE and size_t without including their headers, so it
// must come after <cstdio> and <cstddef>; the formatter would sort it first.
// clang-format off
#include <jpeglib.h>
// clang-format on

std::vector<uint8_t> LibjpegEncodeRgb(const uint8_t* rgb, int w, int h, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = (JDIMENSION)w;
  cinfo.image_height = (JDIMENSION)h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[(size_t)cinfo.next_scanline * w * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(mem, mem + size);
  std::free(mem);
  return out;
}

bool LibjpegDecode(const uint8_t* file, size_t size, uint8_t* out, int w, bool rgb565) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file, (unsigned long)size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || (int)cinfo.image_width != w) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // RGB565 is asked of the library as RGB888, its SIMD colour path, and
  // packed row by row: the library's own RGB565 output converts in plain C
  // and takes about 1.7 times as long for the same pixels (each channel
  // cut to its top bits either way).
  cinfo.out_color_space = JCS_EXT_RGB;
  cinfo.dither_mode = JDITHER_NONE;
  jpeg_start_decompress(&cinfo);
  std::vector<uint8_t> rgb(rgb565 ? (size_t)w * 3 : 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    if (!rgb565) {
      JSAMPROW row = &out[y * (size_t)w * 3];
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    JSAMPROW row = rgb.data();
    jpeg_read_scanlines(&cinfo, &row, 1);
    auto* px = reinterpret_cast<uint16_t*>(&out[y * (size_t)w * 2]);
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = &rgb[(size_t)x * 3];
      px[x] = (uint16_t)(((c[0] & 0xF8) << 8) | ((c[1] & 0xFC) << 3) | (c[2] >> 3));
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}
