// The JPEG kit's header parser and software line decoder (JpegCodec.h):
// libjpeg's decompressor with its 1/N scaled inverse transforms, rows
// converted into the requested output format one at a time.
#include <cstdlib>
#include <cstring>
#include <new>

#include "JpegInternal.h"

// The order of use is OpenDecoder for the header, then JpegDecoderSetOutput, JpegDecoderStart and
// the row reads. libjpeg keeps pointers to the members beside cinfo, so the object stays at one
// heap address and must not be copied.
struct JpegDecoder {
  jpeg_decompress_struct cinfo;
  JpegErrorMgr err;
  jpeg_progress_mgr progress;
  int format = -1;
  int rowBytes = 0;
  bool started = false;
  // Set once libjpeg has given up in start or read; from then on set-up, start and read all answer
  // JPEG_ERR_PARAM.
  bool failed = false;
  uint8_t* samples = nullptr;  // one row as libjpeg gives it
  int sampleComponents = 0;
};

namespace {

void Release(JpegDecoder* h) {
  if (h == nullptr) return;
  // This works after a failure at any stage: new JpegDecoder() zeroes cinfo, and libjpeg frees
  // nothing when its memory manager was never set up.
  jpeg_destroy_decompress(&h->cinfo);
  std::free(h->samples);
  delete h;
}

// Creates the decompressor and reads the header; every libjpeg call that can
// fail is made here, between setjmp and the return.
int OpenDecoder(JpegDecoder* h, const JPEG_INPUT_T* pIn) {
  // The error handler must be in place before jpeg_create_decompress, which can already report
  // through it. A fatal error lands at the setjmp with the code to return.
  JpegSetupErrors((j_common_ptr)&h->cinfo, &h->err);
  if (setjmp(h->err.jump)) return h->err.code;
  jpeg_create_decompress(&h->cinfo);
  JpegSetupProgress(&h->cinfo, &h->progress);
  JpegSetupSource(&h->cinfo, pIn);
  return JpegCheckHeader(&h->cinfo);
}

int BytesPerPixel(int format) {
  switch (format) {
    case JPEG_SW_OUT_YUV:
    case JPEG_SW_OUT_888:
      return 3;
    case JPEG_SW_OUT_444:
    case JPEG_SW_OUT_555:
    case JPEG_SW_OUT_565:
      return 2;
    case JPEG_SW_OUT_ARGB:
      return 4;
    default:
      return 0;
  }
}

inline uint8_t Clamp(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }

// One row of libjpeg samples (grey, RGB or YCbCr) into the output format.
void ConvertRow(const JpegDecoder* h, uint8_t* out) {
  const int width = (int)h->cinfo.output_width;
  const uint8_t* s = h->samples;
  const int n = h->sampleComponents;
  if (h->format == JPEG_SW_OUT_YUV) {
    for (int x = 0; x < width; ++x, s += n, out += 3) {
      if (n == 1) {
        out[0] = s[0];
        out[1] = out[2] = 128;
      } else if (h->cinfo.out_color_space == JCS_YCbCr) {
        out[0] = s[0];
        out[1] = s[1];
        out[2] = s[2];
      } else {  // an RGB picture: the JFIF conversion
        const int r = s[0], g = s[1], b = s[2];
        // The weights are parts of 256. Those for luma add up to 256, so white stays 255; those
        // for chroma add up to 0, so greys give 128. Pure blue reaches 128 + 128 = 256 in Cb,
        // hence the clamp.
        out[0] = Clamp((77 * r + 150 * g + 29 * b + 128) >> 8);
        out[1] = Clamp(((-43 * r - 85 * g + 128 * b + 128) >> 8) + 128);
        out[2] = Clamp(((128 * r - 107 * g - 21 * b + 128) >> 8) + 128);
      }
    }
    return;
  }
  // The format is chosen once a row, so each row is one plain loop.
  const int gi = n == 1 ? 0 : 1, bi = n == 1 ? 0 : 2;
  // With one sample a pixel, gi and bi are both 0, so the grey value serves as red, green and
  // blue.
  switch (h->format) {
    case JPEG_SW_OUT_444:
      for (int x = 0; x < width; ++x, s += n, out += 2) {
        const uint16_t v = (uint16_t)((s[0] >> 4) << 8 | (s[gi] >> 4) << 4 | s[bi] >> 4);
        std::memcpy(out, &v, 2);
      }
      break;
    case JPEG_SW_OUT_555:
      for (int x = 0; x < width; ++x, s += n, out += 2) {
        const uint16_t v = (uint16_t)((s[0] >> 3) << 10 | (s[gi] >> 3) << 5 | s[bi] >> 3);
        std::memcpy(out, &v, 2);
      }
      break;
    case JPEG_SW_OUT_565:
      for (int x = 0; x < width; ++x, s += n, out += 2) {
        const uint16_t v = (uint16_t)((s[0] >> 3) << 11 | (s[gi] >> 2) << 5 | s[bi] >> 3);
        std::memcpy(out, &v, 2);
      }
      break;
    case JPEG_SW_OUT_888:
      for (int x = 0; x < width; ++x, s += n, out += 3) {
        out[0] = s[0];
        out[1] = s[gi];
        out[2] = s[bi];
      }
      break;
    default:
      for (int x = 0; x < width; ++x, s += n, out += 4) {
        const uint32_t v = 0xFF000000u | (uint32_t)s[0] << 16 | (uint32_t)s[gi] << 8 | s[bi];
        std::memcpy(out, &v, 4);
      }
      break;
  }
}

int StartDecoder(JpegDecoder* h) {
  // A jump may only land in a function that is still running, so starting and reading each set the
  // target afresh instead of relying on the one from OpenDecoder.
  if (setjmp(h->err.jump)) return h->err.code;
  jpeg_start_decompress(&h->cinfo);
  return JPEG_OK;
}

// RGB samples to RGB888 need no conversion: libjpeg writes them into `out`.
bool Native(const JpegDecoder* h) {
  // ReadRow and JpegDecoderReadScanline must both go by this test: after a direct read, ConvertRow
  // would overwrite the row from a samples buffer that was not filled.
  return h->format == JPEG_SW_OUT_888 && h->sampleComponents == 3 &&
         h->cinfo.out_color_space == JCS_RGB;
}

int ReadRow(JpegDecoder* h, uint8_t* out) {
  if (setjmp(h->err.jump)) return h->err.code;
  JSAMPROW row = Native(h) ? out : h->samples;
  if (jpeg_read_scanlines(&h->cinfo, &row, 1) != 1) return JPEG_ERR_CORRUPTED;
  return JPEG_OK;
}

}  // namespace

int JpegDecoderGetInfo(const JPEG_INPUT_T* pIn, JpegDecoder** phDecoder, JPEG_INFO_T* pInfo) {
  // Cleared first, so that no failure below leaves a stale handle with the caller.
  if (phDecoder != nullptr) *phDecoder = nullptr;
  if (!JpegInputValid(pIn) || phDecoder == nullptr) return JPEG_ERR_PARAM;
  JpegDecoder* h = new (std::nothrow) JpegDecoder();
  if (h == nullptr) return JPEG_ERR_MEMORY;
  const int result = OpenDecoder(h, pIn);
  if (result != JPEG_OK) {
    Release(h);
    return result;
  }
  if (pInfo != nullptr) {
    pInfo->width = (int)h->cinfo.image_width;
    pInfo->height = (int)h->cinfo.image_height;
    pInfo->components = h->cinfo.num_components;
    pInfo->progressive = h->cinfo.progressive_mode ? 1 : 0;
  }
  *phDecoder = h;
  return JPEG_OK;
}

JpegDecoder* JpegDecoderCreate(const JPEG_INPUT_T* pIn, int factor, int* pResult) {
  int dummy;
  if (pResult == nullptr) pResult = &dummy;
  if (!JpegInputValid(pIn) || (factor != 1 && factor != 2 && factor != 4 && factor != 8)) {
    *pResult = JPEG_ERR_PARAM;
    return nullptr;
  }
  JpegDecoder* h = new (std::nothrow) JpegDecoder();
  if (h == nullptr) {
    *pResult = JPEG_ERR_MEMORY;
    return nullptr;
  }
  const int result = OpenDecoder(h, pIn);
  if (result != JPEG_OK) {
    Release(h);
    *pResult = result;
    return nullptr;
  }
  // Reading the header resets the scale to full size, so it is set afterwards, and before
  // JpegDecoderSetOutput computes the reduced dimensions from it.
  h->cinfo.scale_num = 1;
  h->cinfo.scale_denom = (unsigned)factor;
  gJpegStats.swDecoders++;
  gJpegStats.lastFactor = factor;
  *pResult = JPEG_OK;
  return h;
}

int JpegDecoderSetOutput(JpegDecoder* h, int format) {
  if (h == nullptr || h->started || h->failed) return JPEG_ERR_PARAM;
  const int bpp = BytesPerPixel(format);
  if (bpp == 0) return JPEG_ERR_PARAM;
  h->format = format;
  const bool grey = h->cinfo.num_components == 1;
  // YCbCr pictures pass through without a colour conversion; other colour pictures are requested
  // as RGB, and ConvertRow derives Y, Cb and Cr.
  if (format == JPEG_SW_OUT_YUV)
    h->cinfo.out_color_space = grey                                     ? JCS_GRAYSCALE
                               : h->cinfo.jpeg_color_space == JCS_YCbCr ? JCS_YCbCr
                                                                        : JCS_RGB;
  else
    h->cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  h->sampleComponents = grey ? 1 : 3;
  // The row size is thus known before decoding starts. Reduced sizes round up: 100 pixels at
  // factor 8 become 13, which is 26 bytes a row in 565.
  jpeg_calc_output_dimensions(&h->cinfo);
  h->rowBytes = (int)h->cinfo.output_width * bpp;
  return h->rowBytes;
}

int JpegDecoderStart(JpegDecoder* h) {
  if (h == nullptr || h->started || h->failed || h->format < 0) return JPEG_ERR_PARAM;
  // Three bytes a pixel cover both values of sampleComponents. The width is known because the
  // format check above requires an earlier JpegDecoderSetOutput.
  h->samples = (uint8_t*)std::malloc((size_t)h->cinfo.output_width * 3 + 16);
  if (h->samples == nullptr) return JPEG_ERR_MEMORY;
  const int result = StartDecoder(h);
  if (result != JPEG_OK) {
    h->failed = true;
    return result;
  }
  h->started = true;
  return JPEG_OK;
}

int JpegDecoderOutputWidth(const JpegDecoder* h) {
  return h != nullptr ? (int)h->cinfo.output_width : 0;
}
int JpegDecoderOutputHeight(const JpegDecoder* h) {
  return h != nullptr ? (int)h->cinfo.output_height : 0;
}

int JpegDecoderReadScanline(JpegDecoder* h, uint8_t* row) {
  if (h == nullptr || !h->started || h->failed || row == nullptr) return JPEG_ERR_PARAM;
  // Caught before libjpeg is called, so reading past the end does not mark the decoder as failed.
  if (h->cinfo.output_scanline >= h->cinfo.output_height) return JPEG_ERR_PARAM;
  const int result = ReadRow(h, row);
  if (result != JPEG_OK) {
    h->failed = true;
    return result;
  }
  if (!Native(h)) ConvertRow(h, row);
  return JPEG_OK;
}

void JpegDecoderDestroy(JpegDecoder* h) { Release(h); }
