// libjpeg-turbo for the image benchmark (LibjpegPeer.h): compression of
// the test pictures and the peer's decode, rows straight into the caller's
// buffer through libjpeg-turbo's RGB and RGB565 output extensions.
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
  cinfo.out_color_space = rgb565 ? JCS_RGB565 : JCS_EXT_RGB;
  cinfo.dither_mode = JDITHER_NONE;
  jpeg_start_decompress(&cinfo);
  const size_t rowBytes = (size_t)w * (rgb565 ? 2 : 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &out[(size_t)cinfo.output_scanline * rowBytes];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}
