// The JPEG kit's encoder (JpegCodec.h): raw pictures in the kit's input
// layouts compressed by libjpeg into memory, then handed to the caller's
// stream or copied into the caller's buffer; and the 4:2:0 to 4:2:2
// converter of the transcoder.
#include <cstdlib>
#include <cstring>
#include <new>

#include "JpegInternal.h"

namespace {

// Compresses one raw picture into memory and only then delivers it, through a stream callback or
// into a fixed buffer. Both encoders allocate a job, fill it through Encode, deliver the bytes and
// release everything with CloseJob. The job holds the libjpeg state, the output and the row
// buffer, so they stay reachable when a fatal error jumps out of Compress. InputValid runs before
// libjpeg is touched, and BuildRow relies on its checks. The 4:2:2 converter stands apart and uses
// no job.
struct EncJob {
  jpeg_compress_struct cinfo;
  JpegErrorMgr err;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  uint8_t* row = nullptr;
};

// Rows may be padded, so a stride only has to be large enough: a 565 row of 100 pixels needs
// lumaStride 200 or more. UYVY needs an even width because BuildRow writes two pixels a turn.
bool InputValid(const JPEG_ENC_INPUT_T* in) {
  if (in == nullptr || in->pLuma == nullptr || in->width <= 0 || in->height <= 0) return false;
  if (in->width > JPEG_KIT_MAX_SIDE || in->height > JPEG_KIT_MAX_SIDE) return false;
  if (in->quality < 1 || in->quality > 16) return false;
  switch (in->format) {
    case JPEG_ENC_IN_565:
      return in->lumaStride >= 2 * in->width;
    case JPEG_ENC_IN_888:
      return in->lumaStride >= 3 * in->width;
    case JPEG_ENC_IN_UYVY:
      return in->lumaStride >= 2 * in->width && in->width % 2 == 0;
    case JPEG_ENC_IN_YUV_PLANAR_422:
    case JPEG_ENC_IN_YUV_PLANAR_420:
      return in->pChromaU != nullptr && in->pChromaV != nullptr && in->lumaStride >= in->width &&
             in->chromaStride >= in->width / 2 && in->width % 2 == 0 && in->height % 2 == 0;
    // chromaStride counts chroma pairs here, not bytes: BuildRow doubles it, so a width of 640
    // needs 320 although the row holds 640 chroma bytes.
    case JPEG_ENC_IN_YUV_SEMIPLANAR_420:
      return in->pChromaU != nullptr && in->lumaStride >= in->width &&
             in->chromaStride >= in->width / 2 && in->width % 2 == 0 && in->height % 2 == 0;
    default:
      return false;
  }
}

// One input row as interleaved RGB (565, 888) or YCbCr samples (the YUV
// layouts, chroma repeated over the pixels that share it).
void BuildRow(const JPEG_ENC_INPUT_T* in, int y, uint8_t* row) {
  const int w = in->width;
  const uint8_t* luma = in->pLuma + (size_t)y * (size_t)in->lumaStride;
  switch (in->format) {
    case JPEG_ENC_IN_565:
      for (int x = 0; x < w; ++x) {
        uint16_t v;
        std::memcpy(&v, luma + 2 * x, 2);
        const int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // The top bits are repeated in the low ones so that full scale stays full scale: red 31
        // gives 248 | 7 = 255, where a plain shift would stop at 248.
        row[3 * x] = (uint8_t)(r << 3 | r >> 2);
        row[3 * x + 1] = (uint8_t)(g << 2 | g >> 4);
        row[3 * x + 2] = (uint8_t)(b << 3 | b >> 2);
      }
      return;
    case JPEG_ENC_IN_888:
      std::memcpy(row, luma, (size_t)w * 3);
      return;
    case JPEG_ENC_IN_UYVY:
      for (int x = 0; x < w; x += 2) {
        const uint8_t* p = luma + 2 * x;
        row[3 * x] = p[1];
        row[3 * x + 3] = p[3];
        row[3 * x + 1] = row[3 * x + 4] = p[0];
        row[3 * x + 2] = row[3 * x + 5] = p[2];
      }
      return;
    default:
      break;
  }
  // In the 4:2:0 layouts two rows share one chroma row: rows 6 and 7 both read row 3.
  const int cy = in->format == JPEG_ENC_IN_YUV_PLANAR_422 ? y : y / 2;
  for (int x = 0; x < w; ++x) {
    row[3 * x] = luma[x];
    if (in->format == JPEG_ENC_IN_YUV_SEMIPLANAR_420) {
      // Clearing the lowest bit of x finds the pair's first byte: pixels 4 and 5 both read bytes 4
      // and 5.
      const uint8_t* c = in->pChromaU + (size_t)cy * (size_t)in->chromaStride * 2 + (x & ~1);
      row[3 * x + 1] = c[0];
      row[3 * x + 2] = c[1];
    } else {
      row[3 * x + 1] = in->pChromaU[(size_t)cy * (size_t)in->chromaStride + x / 2];
      row[3 * x + 2] = in->pChromaV[(size_t)cy * (size_t)in->chromaStride + x / 2];
    }
  }
}

int Compress(EncJob* job, const JPEG_ENC_INPUT_T* in) {
  JpegSetupErrors((j_common_ptr)&job->cinfo, &job->err);
  // Fatal libjpeg errors land here. ErrorExit reports anything but lack of memory as corrupted
  // data, which means nothing for an encoder, so it becomes JPEG_ERR_UNKNOWN.
  if (setjmp(job->err.jump))
    return job->err.code == JPEG_ERR_MEMORY ? JPEG_ERR_MEMORY : JPEG_ERR_UNKNOWN;
  jpeg_create_compress(&job->cinfo);
  // With a null buffer and size 0, libjpeg allocates the output with malloc, which is why CloseJob
  // releases it with free.
  jpeg_mem_dest(&job->cinfo, &job->out, &job->outSize);
  job->cinfo.image_width = (JDIMENSION)in->width;
  job->cinfo.image_height = (JDIMENSION)in->height;
  job->cinfo.input_components = 3;
  const bool rgb = in->format == JPEG_ENC_IN_565 || in->format == JPEG_ENC_IN_888;
  job->cinfo.in_color_space = rgb ? JCS_RGB : JCS_YCbCr;
  // Needs in_color_space to be set already, and must come before the quality and sampling lines
  // because it resets both.
  jpeg_set_defaults(&job->cinfo);
  // Maps the kit's 1..16 onto libjpeg's scale: 1 gives 10, 8 gives 52, 16 gives 100.
  jpeg_set_quality(&job->cinfo, 6 * in->quality + 4, TRUE);
  // 4:2:0 sampling, 4:2:2 for the 4:2:2 layouts.
  job->cinfo.comp_info[0].h_samp_factor = 2;
  job->cinfo.comp_info[0].v_samp_factor =
      in->format == JPEG_ENC_IN_UYVY || in->format == JPEG_ENC_IN_YUV_PLANAR_422 ? 1 : 2;
  job->row = (uint8_t*)std::malloc((size_t)in->width * 3);
  if (job->row == nullptr) return JPEG_ERR_MEMORY;
  jpeg_start_compress(&job->cinfo, TRUE);
  while (job->cinfo.next_scanline < job->cinfo.image_height) {
    BuildRow(in, (int)job->cinfo.next_scanline, job->row);
    JSAMPROW r = job->row;
    jpeg_write_scanlines(&job->cinfo, &r, 1);
  }
  // Flushes the last bytes and stores the final buffer and size in the job; outSize is not the
  // picture's size before this.
  jpeg_finish_compress(&job->cinfo);
  return JPEG_OK;
}

// Also works for a job whose input was refused: new EncJob() zeroes cinfo, and libjpeg's destroy
// does nothing while its memory manager is null.
void CloseJob(EncJob* job) {
  jpeg_destroy_compress(&job->cinfo);
  std::free(job->out);
  std::free(job->row);
}

int Encode(const JPEG_ENC_INPUT_T* in, EncJob* job) {
  if (!InputValid(in)) return JPEG_ERR_PARAM;
  return Compress(job, in);
}

}  // namespace

int JpegEncoder_Hantro(const JPEG_ENC_INPUT_T* pIn, const JPEG_STREAM_T* pStream, uint32_t* pSize) {
  if (pSize != nullptr) *pSize = 0;
  if (pStream == nullptr || pStream->write_fn == nullptr) return JPEG_ERR_PARAM;
  EncJob* job = new (std::nothrow) EncJob();
  if (job == nullptr) return JPEG_ERR_MEMORY;
  int result = Encode(pIn, job);
  if (result == JPEG_OK) {
    unsigned long done = 0;
    while (done < job->outSize) {
      const unsigned long left = job->outSize - done;
      // Pieces are at most 65536 bytes: 150000 bytes go out as 65536, 65536 and 18928 if each is
      // taken whole.
      const int32_t piece = left > 0x10000 ? 0x10000 : (int32_t)left;
      const int32_t n = pStream->write_fn(pStream->data, job->out + done, piece);
      // A short write is fine, as the next piece starts where it ended. Zero, a negative count or
      // more than was offered ends the transfer; *pSize then stays 0 even if some pieces were
      // written.
      if (n <= 0 || n > piece) {
        result = JPEG_ERR_UNKNOWN;
        break;
      }
      done += (unsigned long)n;
    }
    if (result == JPEG_OK && pSize != nullptr) *pSize = (uint32_t)job->outSize;
  }
  CloseJob(job);
  delete job;
  return result;
}

int JpegEncoder_Hantro_EX(const JPEG_ENC_INPUT_T* pIn, uint8_t* pOut, uint32_t capacity,
                          uint32_t* pSize) {
  if (pSize != nullptr) *pSize = 0;
  if (pOut == nullptr) return JPEG_ERR_PARAM;
  EncJob* job = new (std::nothrow) EncJob();
  if (job == nullptr) return JPEG_ERR_MEMORY;
  int result = Encode(pIn, job);
  if (result == JPEG_OK) {
    // The size is known only after the whole picture is compressed. If it does not fit, pOut is
    // left untouched and *pSize stays 0.
    if (job->outSize > capacity) {
      result = JPEG_ERR_UNKNOWN;
    } else {
      std::memcpy(pOut, job->out, job->outSize);
      if (pSize != nullptr) *pSize = (uint32_t)job->outSize;
    }
  }
  CloseJob(job);
  delete job;
  return result;
}

void ConvertYUV_420ToYUV_422(const uint8_t* pLuma, const uint8_t* pChroma, int width, int height,
                             uint8_t* pOut) {
  if (pLuma == nullptr || pChroma == nullptr || pOut == nullptr || width <= 0 || height <= 0)
    return;
  for (int y = 0; y < height; ++y) {
    const uint8_t* luma = pLuma + (size_t)y * (size_t)width;
    // A chroma row is width bytes of interleaved pairs and serves two luma rows, so each one is
    // written out twice.
    const uint8_t* chroma = pChroma + (size_t)(y / 2) * (size_t)width;
    uint8_t* out = pOut + (size_t)y * (size_t)width * 2;
    // Each turn turns two pixels into four bytes, chroma first: x = 2 fills bytes 4 to 7. With an
    // odd width the last column is not written.
    for (int x = 0; x + 1 < width; x += 2) {
      out[2 * x] = chroma[x];
      out[2 * x + 1] = luma[x];
      out[2 * x + 2] = chroma[x + 1];
      out[2 * x + 3] = luma[x + 1];
    }
  }
}
