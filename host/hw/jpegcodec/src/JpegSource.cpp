// Error handling, sources and header checks shared by the JPEG kit's
// decoders (JpegInternal.h).
#include <cstring>

#include "JpegInternal.h"

// Provides the libjpeg plumbing the decoders share: fatal errors become a stored code and a jump,
// scans are limited, and input comes from memory or a callback stream. A caller installs the error
// manager, sets its jump target, creates the decompressor, then adds progress and source before
// JpegCheckHeader reads the header. The callbacks find their own data by casting libjpeg's
// pointers, which works because pub is the first member of each record.
JpegCodecStats gJpegStats = {};

static void ErrorExit(j_common_ptr cinfo) {
  JpegErrorMgr* err = reinterpret_cast<JpegErrorMgr*>(cinfo->err);
  // longjmp carries only a 1, so the real result is stored first. The function that called setjmp
  // must still be running.
  err->code = err->pub.msg_code == JERR_OUT_OF_MEMORY ? JPEG_ERR_MEMORY : JPEG_ERR_CORRUPTED;
  longjmp(err->jump, 1);
}

static void OutputMessage(j_common_ptr) {}

void JpegSetupErrors(j_common_ptr cinfo, JpegErrorMgr* err) {
  // jpeg_std_error fills in every handler, so the two replacements have to follow it.
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = ErrorExit;
  err->pub.output_message = OutputMessage;
  err->code = JPEG_OK;
}

// A progressive picture can be made of thousands of tiny scans that each
// cost a pass over the coefficient buffer; the kit stops after
// JPEG_MAX_SCANS of them.
static void ProgressMonitor(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
  // Exactly JPEG_MAX_SCANS scans still pass; the next one ends the decode as corrupted.
  if (d->input_scan_number > JPEG_MAX_SCANS) {
    JpegErrorMgr* err = reinterpret_cast<JpegErrorMgr*>(cinfo->err);
    err->code = JPEG_ERR_CORRUPTED;
    longjmp(err->jump, 1);
  }
}

void JpegSetupProgress(j_decompress_ptr cinfo, jpeg_progress_mgr* progress) {
  std::memset(progress, 0, sizeof *progress);
  progress->progress_monitor = ProgressMonitor;
  cinfo->progress = progress;
}

// ---- Stream source -----------------------------------------------------------
namespace {
constexpr size_t kStreamBuffer = 4096;
struct StreamSource {
  jpeg_source_mgr pub;
  const JPEG_STREAM_T* stream;
  JOCTET buffer[kStreamBuffer];
};
// Static, because libjpeg goes on reading these bytes after StreamFill has returned.
const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void StreamInit(j_decompress_ptr cinfo) {
  StreamSource* src = reinterpret_cast<StreamSource*>(cinfo->src);
  // A stream without seek_fn is read from wherever it stands.
  if (src->stream->seek_fn != nullptr) src->stream->seek_fn(src->stream->data, 0);
}

// Always returns TRUE, so the decoder never suspends; a short read is simply a smaller buffer.
boolean StreamFill(j_decompress_ptr cinfo) {
  StreamSource* src = reinterpret_cast<StreamSource*>(cinfo->src);
  int32_t n = src->stream->read_fn(src->stream->data, src->buffer, (int32_t)kStreamBuffer);
  if (n <= 0) {
    // The picture ends early: hand the decoder an end marker, as a file
    // source does, so it finishes with a warning.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kFakeEoi;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  if ((size_t)n > kStreamBuffer) n = (int32_t)kStreamBuffer;
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = (size_t)n;
  return TRUE;
}

void StreamSkip(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  // Skipping 5000 bytes with 1000 buffered leaves 4000; a full refill of 4096 then keeps 96. Past
  // the end each refill yields the two marker bytes, so the loop still finishes.
  while (count > (long)src->bytes_in_buffer) {
    count -= (long)src->bytes_in_buffer;
    src->fill_input_buffer(cinfo);
  }
  if (count > 0) {
    src->next_input_byte += count;
    src->bytes_in_buffer -= (size_t)count;
  }
}

void StreamTerm(j_decompress_ptr) {}
}  // namespace

bool JpegInputValid(const JPEG_INPUT_T* pIn) {
  if (pIn == nullptr) return false;
  // A stream takes precedence over pData and nLength, here and in JpegSetupSource.
  if (pIn->pStream != nullptr) return pIn->pStream->read_fn != nullptr;
  return pIn->pData != nullptr && pIn->nLength > 0;
}

void JpegSetupSource(j_decompress_ptr cinfo, const JPEG_INPUT_T* pIn) {
  if (pIn->pStream == nullptr) {
    jpeg_mem_src(cinfo, pIn->pData, pIn->nLength);
    return;
  }
  // Running out of memory goes to ErrorExit instead of returning null, so the jump target must
  // already be set.
  StreamSource* src = static_cast<StreamSource*>(
      (*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(StreamSource)));
  // Only the pointer is kept: the caller's stream record must outlive the decoding.
  src->stream = pIn->pStream;
  src->pub.init_source = StreamInit;
  src->pub.fill_input_buffer = StreamFill;
  src->pub.skip_input_data = StreamSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = StreamTerm;
  // An empty buffer makes libjpeg call StreamFill for the first byte.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

int JpegCheckHeader(j_decompress_ptr cinfo) {
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return JPEG_ERR_CORRUPTED;
  if (cinfo->image_width == 0 || cinfo->image_height == 0) return JPEG_ERR_CORRUPTED;
  if (cinfo->image_width > (JDIMENSION)JPEG_KIT_MAX_SIDE ||
      cinfo->image_height > (JDIMENSION)JPEG_KIT_MAX_SIDE)
    return JPEG_ERR_NOT_SUPPORTED;
  const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE && cinfo->num_components == 1;
  const bool colour = cinfo->jpeg_color_space == JCS_YCbCr && cinfo->num_components == 3;
  const bool rgb = cinfo->jpeg_color_space == JCS_RGB && cinfo->num_components == 3;
  // Anything else, such as four-component CMYK, is refused as unsupported, not as corrupted.
  if (!grey && !colour && !rgb) return JPEG_ERR_NOT_SUPPORTED;
  return JPEG_OK;
}
