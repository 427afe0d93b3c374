// Simulation of the chip's JPEG decoding engine (JpegCodec.h). The engine
// takes baseline pictures only and scales the whole picture into the
// caller's rectangle: here libjpeg decodes at the smallest M/8 scale that
// covers the rectangle and the rows and columns are then taken by nearest
// position. It can be switched off, so that callers take their software
// path for every picture.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "JpegInternal.h"

// Decodes a picture through libjpeg into an intermediate frame and resamples that into the
// caller's buffer, acting as a hardware decoder would. Both entry points first look at this
// switch, then check the arguments, open a job and close it again before returning. Refusals pass
// through Refuse, so the shared counters in gJpegStats see each one once. A decode runs OpenJob,
// then DecodeFrame, then the sampling loops, which work on the finished frame and no longer need
// libjpeg's error jump.
static bool gHwEnabled = true;

void JpegHwSetEnabled(bool on) { gHwEnabled = on; }
bool JpegHwEnabled() { return gHwEnabled; }
JpegCodecStats JpegCodecGetStats() { return gJpegStats; }
void JpegCodecResetStats() { gJpegStats = {}; }

namespace {

// libjpeg keeps pointers to err and progress, so they live beside cinfo and last as long as it
// does.
struct HwJob {
  jpeg_decompress_struct cinfo;
  JpegErrorMgr err;
  jpeg_progress_mgr progress;
  uint8_t* frame = nullptr;  // decoded picture, 3 samples a pixel
};

int Refuse() {
  gJpegStats.hwRefusals++;
  return JPEG_ERR_NOT_SUPPORTED;
}

// The error manager comes first because creating the decompressor can already fail. Progress and
// source come after, since jpeg_create_decompress clears the rest of the structure. On a failure
// the caller still has to call CloseJob.
int OpenJob(HwJob* job, const JPEG_INPUT_T* pIn) {
  JpegSetupErrors((j_common_ptr)&job->cinfo, &job->err);
  if (setjmp(job->err.jump)) return job->err.code;
  jpeg_create_decompress(&job->cinfo);
  JpegSetupProgress(&job->cinfo, &job->progress);
  JpegSetupSource(&job->cinfo, pIn);
  const int result = JpegCheckHeader(&job->cinfo);
  if (result != JPEG_OK) return result;
  // JpegCheckHeader accepts these pictures, but the engine does not; the entry points count the
  // result as a refusal.
  if (job->cinfo.progressive_mode || job->cinfo.jpeg_color_space == JCS_RGB)
    return JPEG_ERR_NOT_SUPPORTED;
  return JPEG_OK;
}

// Decodes the whole picture at scale/8 into job->frame (RGB or YCbCr).
int DecodeFrame(HwJob* job, unsigned scale, bool yuv) {
  // The jump target has to be set again: the one from OpenJob died when that function returned.
  if (setjmp(job->err.jump)) return job->err.code;
  job->cinfo.scale_num = scale;
  job->cinfo.scale_denom = 8;
  job->cinfo.out_color_space = yuv ? JCS_YCbCr : JCS_RGB;
  // Grey pictures cannot be converted to YCbCr by asking for it, so Y is taken alone and widened
  // below; for RGB libjpeg does the expansion itself.
  if (job->cinfo.num_components == 1) job->cinfo.out_color_space = yuv ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&job->cinfo);
  const size_t w = job->cinfo.output_width;
  const int comps = job->cinfo.output_components;
  job->frame = (uint8_t*)std::malloc(w * job->cinfo.output_height * 3);
  if (job->frame == nullptr) return JPEG_ERR_MEMORY;
  uint8_t* line = job->frame;
  while (job->cinfo.output_scanline < job->cinfo.output_height) {
    JSAMPROW row = line;
    if (jpeg_read_scanlines(&job->cinfo, &row, 1) != 1) return JPEG_ERR_CORRUPTED;
    if (comps == 1) {  // grey as Y with neutral chroma
      // Widens the row in place, from right to left. Sample x moves to 3 * x, so starting at the
      // left would overwrite samples 1 and 2 before they were read.
      for (size_t x = w; x-- > 0;) {
        line[3 * x] = line[x];
        line[3 * x + 1] = line[3 * x + 2] = 128;
      }
    }
    line += w * 3;
  }
  jpeg_finish_decompress(&job->cinfo);
  return JPEG_OK;
}

void CloseJob(HwJob* job) {
  jpeg_destroy_decompress(&job->cinfo);
  std::free(job->frame);
}

}  // namespace

int JPEG_Hantro_DecHeader(const JPEG_INPUT_T* pIn, JPEG_INFO_T* pInfo) {
  // Counts every call, including those refused because the engine is off.
  gJpegStats.hwHeaders++;
  if (!gHwEnabled) return Refuse();
  if (!JpegInputValid(pIn)) return JPEG_ERR_PARAM;
  HwJob* job = new (std::nothrow) HwJob();
  if (job == nullptr) return JPEG_ERR_MEMORY;
  const int result = OpenJob(job, pIn);
  // pInfo may be null when the caller only wants to know whether the engine takes the picture.
  if (result == JPEG_OK && pInfo != nullptr) {
    pInfo->width = (int)job->cinfo.image_width;
    pInfo->height = (int)job->cinfo.image_height;
    pInfo->components = job->cinfo.num_components;
    pInfo->progressive = 0;
  }
  CloseJob(job);
  delete job;
  return result == JPEG_ERR_NOT_SUPPORTED ? Refuse() : result;
}

int JPEG_Hantro_DecDecode(const JPEG_INPUT_T* pIn, uint8_t* buffer, uint32_t bufferSize, int width,
                          int height, int format) {
  if (!gHwEnabled) return Refuse();
  if (!JpegInputValid(pIn) || buffer == nullptr || width <= 0 || height <= 0) return JPEG_ERR_PARAM;
  const int bpp = format == JPEG_HW_OUT_ARGB                               ? 4
                  : format == JPEG_HW_OUT_555 || format == JPEG_HW_OUT_565 ? 2
                  : format == JPEG_HW_OUT_YUV_SP420                        ? 1
                                                                           : 0;
  if (bpp == 0) return JPEG_ERR_PARAM;
  // The row stride is not passed in but follows from the buffer: 153600 bytes for 240 rows gives
  // 640, just enough for 320 pixels of 565.
  const uint32_t stride = bufferSize / (uint32_t)height;
  if (stride < (uint32_t)width * (uint32_t)bpp) return JPEG_ERR_PARAM;

  HwJob* job = new (std::nothrow) HwJob();
  if (job == nullptr) return JPEG_ERR_MEMORY;
  int result = OpenJob(job, pIn);
  if (result == JPEG_OK) {
    const unsigned iw = job->cinfo.image_width, ih = job->cinfo.image_height;
    unsigned scale = 1;
    // Rounds up as libjpeg does for its output size. A 1600x1200 picture for a 400x300 rectangle
    // gives 200x150 at scale 1 and 400x300 at scale 2, so it stops at 2. A rectangle larger than
    // the picture ends at 8, full size, and the sampling enlarges it.
    while (scale < 8 &&
           ((iw * scale + 7) / 8 < (unsigned)width || (ih * scale + 7) / 8 < (unsigned)height))
      ++scale;
    result = DecodeFrame(job, scale, format == JPEG_HW_OUT_YUV_SP420);
  }
  if (result != JPEG_OK) {
    CloseJob(job);
    delete job;
    return result == JPEG_ERR_NOT_SUPPORTED ? Refuse() : result;
  }
  const size_t fw = job->cinfo.output_width, fh = job->cinfo.output_height;
  auto at = [&](int x, int y) -> const uint8_t* {
    const size_t sx = (size_t)x * fw / (size_t)width, sy = (size_t)y * fh / (size_t)height;
    return job->frame + (sy * fw + sx) * 3;
  };
  // The frame's byte offset of every output column, worked out once; the
  // pixel format is chosen once a row, so each row is one plain loop.
  std::unique_ptr<size_t[]> column(new (std::nothrow) size_t[(size_t)width]);
  // The array is made only after DecodeFrame has returned, so no longjmp can pass over its
  // destructor.
  if (column == nullptr) {
    CloseJob(job);
    delete job;
    return JPEG_ERR_MEMORY;
  }
  for (int x = 0; x < width; ++x) column[(size_t)x] = (size_t)x * fw / (size_t)width * 3;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = buffer + (size_t)y * stride;
    // The division has to come before the multiplication by the row size, so that the offset lands
    // on the start of a frame row.
    const uint8_t* row = job->frame + (size_t)y * fh / (size_t)height * fw * 3;
    switch (format) {
      case JPEG_HW_OUT_555:
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = row + column[(size_t)x];
          // The top bit stays 0: red 255, green 128, blue 0 gives 0x7E00.
          const uint16_t v = (uint16_t)((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3);
          std::memcpy(out + 2 * x, &v, 2);
        }
        break;
      case JPEG_HW_OUT_565:
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = row + column[(size_t)x];
          const uint16_t v = (uint16_t)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
          std::memcpy(out + 2 * x, &v, 2);
        }
        break;
      case JPEG_HW_OUT_ARGB:
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = row + column[(size_t)x];
          const uint32_t v = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
          std::memcpy(out + 4 * x, &v, 4);
        }
        break;
      default:
        // Only the YUV format gets here, as unknown ones were refused with bpp 0. The first sample
        // of each pixel is its Y.
        for (int x = 0; x < width; ++x) out[x] = row[column[(size_t)x]];
        break;
    }
  }
  if (format == JPEG_HW_OUT_YUV_SP420) {
    // Chroma starts after the height rounded up to 16 rows: for a height of 100, at row 112.
    uint8_t* chroma = buffer + (size_t)stride * (size_t)((height + 15) & ~15);
    for (int y = 0; y + 1 < height; y += 2) {
      uint8_t* out = chroma + (size_t)(y / 2) * stride;
      for (int x = 0; x + 1 < width; x += 2) {
        const uint8_t* a = at(x, y);
        const uint8_t* b = at(x + 1, y);
        const uint8_t* c = at(x, y + 1);
        const uint8_t* d = at(x + 1, y + 1);
        // Averages the four pixels with rounding: 100, 101, 101, 101 gives 405 >> 2 = 101. Cb goes
        // first, then Cr; x serves as the byte offset because two pixels share two bytes.
        out[x] = (uint8_t)((a[1] + b[1] + c[1] + d[1] + 2) >> 2);
        out[x + 1] = (uint8_t)((a[2] + b[2] + c[2] + d[2] + 2) >> 2);
      }
    }
  }
  CloseJob(job);
  delete job;
  gJpegStats.hwDecodes++;
  return JPEG_OK;
}
