// The AAC parser module ("MPEG4 AAC LC Decoder"), over the AAC parser kit:
// it finds the ADIF header of a stream and then cuts one raw data block at
// a time (decoding it into the caller's output), so that the AAC handler
// learns where each block of an ADIF file ends.
//
// A handle is a 144-byte record that begins with the marker 0xAACD; a
// handle without it is refused with status 6. The kit's two work areas are
// allocated with the handle, the second with 1000 bytes of headroom in
// front of it.
#include <cstring>

#include "OMX_OSAL.h"
#include "audiokit/AacParseKit.h"
#include "codec_module.h"

namespace {

constexpr OMX_U32 kMarker = 0xAACD;
constexpr int kMaxBytes = 1536;
constexpr int kBytesPerChannel = 768;
constexpr OMX_U32 kHeadroom = 1000;

struct aac_parse_t {
  OMX_U32 marker;
  OMX_U32 firstFrameDone;
  OMX_S32 channels;
  OMX_S32 rate;
  OMX_U32 headerParsed;
  // The parser's configuration.
  OMX_S32 headerBytes;
  void* persist;
  OMX_U8* scratchBlock;
  OMX_S32 inputLength;
  OMX_S32 outputSamples;
  OMX_U8 reserved[144 - 6 * 4 - 2 * sizeof(void*) - 2 * 4];
};
static_assert(sizeof(aac_parse_t) == 144);

int gParseUsers = 0;

int aac_parse_module_open() { return codec_module_ref(&gParseUsers, 1); }
int aac_parse_module_close() { return codec_module_ref(&gParseUsers, -1); }
const char* aac_parse_text_info() { return "MPEG4 AAC LC Decoder"; }

aac_parse_t* Handle(void* handle, codec_status_t* status) {
  aac_parse_t* d = static_cast<aac_parse_t*>(handle);
  if (d == nullptr || d->marker != kMarker) {
    *status = CODEC_INVALID_HANDLE;
    return nullptr;
  }
  *status = CODEC_SUCCESS;
  return d;
}

void aac_parse_free(aac_parse_t* d) {
  if (d->persist != nullptr) {
    AacParseKitRelease(d->persist);
    OMX_OSAL_Free(d->persist);
  }
  if (d->scratchBlock != nullptr) OMX_OSAL_Free(d->scratchBlock);
  d->marker = 0;
  OMX_OSAL_Free(d);
}

void* aac_parse_open(codec_status_t* status) {
  aac_parse_t* d = static_cast<aac_parse_t*>(OMX_OSAL_Malloc(sizeof(aac_parse_t)));
  if (d == nullptr) {
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  d->persist = OMX_OSAL_Malloc(AacParseKitGetConfig(AACPARSE_ITEM_PERSIST_SIZE));
  d->scratchBlock = static_cast<OMX_U8*>(
      OMX_OSAL_Malloc(AacParseKitGetConfig(AACPARSE_ITEM_SCRATCH_SIZE) + kHeadroom));
  if (d->persist == nullptr || d->scratchBlock == nullptr) {
    aac_parse_free(d);
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_PERSIST, 0);
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_SCRATCH,
                       reinterpret_cast<uintptr_t>(d->scratchBlock + kHeadroom));
  d->marker = kMarker;
  *status = CODEC_SUCCESS;
  return d;
}

int aac_parse_close(void* handle, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return -1;
  aac_parse_free(d);
  return 0;
}

// Hands the data to the kit and parses the ADIF header in it; false when
// there is none.
bool ParseHeader(aac_parse_t* d, const OMX_U8* data) {
  OMX_S32 n = d->inputLength > 0 ? d->inputLength : kMaxBytes;
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_INPUT, reinterpret_cast<uintptr_t>(data));
  if (AacParseKitSetConfig(d->persist, AACPARSE_ITEM_PARSE_HEADER, (uintptr_t)n) != AACPARSE_OK)
    return false;
  AacParseKitStream s = {};
  AacParseKitGetStream(d->persist, &s);
  d->headerBytes = s.headerBytes;
  d->channels = s.channels != 0 ? s.channels : 1;
  d->rate = s.samplingRate;
  d->headerParsed = 1;
  return true;
}

int aac_parse_header(void* handle, const OMX_U8* data, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return -1;
  if (data == nullptr || !ParseHeader(d, data)) {
    *status = CODEC_FAILED;
    return -1;
  }
  return d->headerBytes;
}

int aac_parse_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return 0;
  if (in == nullptr || out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  OMX_S32 skipped = 0;
  if (!d->headerParsed && in[0] != 0xFF) {
    if (!ParseHeader(d, in)) {
      *status = CODEC_FAILED;
      return 0;
    }
    skipped = d->headerBytes;
  }
  OMX_S32 left = (d->inputLength > 0 ? d->inputLength : kMaxBytes) - skipped;
  if (left <= 0) {
    *status = CODEC_FAILED;
    return skipped;
  }
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_INPUT, reinterpret_cast<uintptr_t>(in + skipped));
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_OUTPUT, reinterpret_cast<uintptr_t>(out));
  AacParseKitSetConfig(d->persist, AACPARSE_ITEM_INPUT_LENGTH, (uintptr_t)left);
  OMX_S32 consumed = 0, samples = 0;
  if (AacParseKitExe(d->persist, &consumed, &samples) != AACPARSE_OK) {
    *status = CODEC_FAILED;
    return skipped;
  }
  AacParseKitStream s = {};
  AacParseKitGetStream(d->persist, &s);
  if (s.channels != 0) d->channels = s.channels;
  d->outputSamples = samples;
  d->firstFrameDone = 1;
  return skipped + consumed;
}

int aac_parse_maxbytes(void* handle, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return 0;
  return d->headerParsed ? d->channels * kBytesPerChannel : kMaxBytes;
}

int aac_parse_framesize(void* handle, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return 0;
  return d->channels > 0 ? d->outputSamples / d->channels : 0;
}

int aac_parse_property(void* handle, int kind, int value) {
  codec_status_t status;
  aac_parse_t* d = Handle(handle, &status);
  if (d == nullptr) return 0;
  if (kind == CODEC_PROP_INPUT_BYTES) d->inputLength = value;
  if (kind == CODEC_PROP_INPUT_BYTES || kind == CODEC_PROP_OUTPUT_SIZE)
    return d->channels * aac_parse_framesize(d, &status) * 2;
  return 0;
}

int aac_parse_samplingfrequency(void* handle, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return 0;
  if (!d->headerParsed) *status = CODEC_FAILED;
  return d->rate;
}

int aac_parse_numchannels(void* handle, codec_status_t* status) {
  aac_parse_t* d = Handle(handle, status);
  if (d == nullptr) return 0;
  if (!d->headerParsed) *status = CODEC_FAILED;
  return d->channels;
}

const audio_dec_func_table_t kAacParseTable = {
    aac_parse_module_open, aac_parse_module_close,      aac_parse_text_info,   aac_parse_open,
    aac_parse_close,       aac_parse_framesize,         aac_parse_maxbytes,    aac_parse_frame,
    aac_parse_property,    aac_parse_samplingfrequency, aac_parse_numchannels, aac_parse_header,
};

}  // namespace

const audio_dec_func_table_t* get_aac_parse_dec_func_table() { return &kAacParseTable; }
