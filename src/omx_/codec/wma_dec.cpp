// The WMA decoder module ("WMA decoder") over the WMA decoder kit. One
// 32-byte record per stream; the stream's wave-format record comes
// through header (format tag, channels, rate, bytes a second, block
// alignment, bits, then the size and bytes of the codec-specific data):
// 4 bytes of codec data mean version 1, 10 or 34 version 2, and an
// extensible record (tag 0xFFFE) the professional codec. The output is
// 16-bit PCM of at most 2 channels at the stream's rate.
//
// A frame call runs the kit: whenever it asks for input it gets the next
// block of the packet (at most the stream's block alignment), and the PCM
// it makes goes to the output while there is room; the bytes of the packet
// handed over are reported consumed, so that a packet whose PCM does not
// fit one output is taken over several calls.
//
// Relies on the WMA decoder kit, the serial trace and the framework's heap.
#include <cstring>

#include "OMX_OSAL.h"
#include "audiokit/WmaKit.h"
#include "chipkit/KitSerial.h"
#include "codec_module.h"

namespace {

constexpr int kWmaMaxInputBytes = 4096;
constexpr OMX_U16 kTagExtensible = 0xFFFE;
constexpr int kWaveFormatBytes = 18;  // up to and with the codec-data size
constexpr int kExtensibleBytes = 22;  // valid bits, channel mask, sub-format

struct wma_dec_t {
  WmaKitDecoder* kit;
  OMX_S32 inputLength;  // property(2)
  OMX_S32 outputBytes;  // the kit's frame of output
  OMX_S32 room;         // the caller's output buffer, property(4)
  OMX_S32 written;      // bytes the last frame wrote
  OMX_U16 channels;     // of the output
  OMX_U16 blockAlign;
  OMX_U32 rate;
  OMX_U32 samplesPerFrame;
};

int gWmaUsers = 0;

OMX_U16 Le16(const OMX_U8* p) { return (OMX_U16)(p[0] | p[1] << 8); }
OMX_U32 Le32(const OMX_U8* p) { return (OMX_U32)Le16(p) | (OMX_U32)Le16(p + 2) << 16; }

int wma_dec_module_open() { return codec_module_ref(&gWmaUsers, 1); }
int wma_dec_module_close() { return codec_module_ref(&gWmaUsers, -1); }
const char* wma_dec_text_info() { return "WMA decoder"; }

void* wma_dec_open(codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(OMX_OSAL_Malloc(sizeof(wma_dec_t)));
  if (d == nullptr) {
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  std::memset(d, 0, sizeof *d);
  *status = CODEC_SUCCESS;
  return d;
}

int wma_dec_close(void* handle, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  WMAProRawDecDelete(d->kit);
  OMX_OSAL_Free(d);
  *status = CODEC_SUCCESS;
  return 0;
}

int wma_dec_header(void* handle, const OMX_U8* h, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  *status = CODEC_FAILED;
  if (h == nullptr || d->inputLength < kWaveFormatBytes) return -1;
  WmaKitInput in{};
  const OMX_U16 tag = Le16(h);
  in.channels = Le16(h + 2);
  in.sampleRate = Le32(h + 4);
  in.bytesPerSecond = Le32(h + 8);
  in.blockAlign = Le16(h + 12);
  in.bitsPerSample = Le16(h + 14);
  const OMX_U16 extra = Le16(h + 16);
  if (kWaveFormatBytes + extra > d->inputLength) return -1;  // the record is cut short
  in.codecData = h + kWaveFormatBytes;
  in.codecDataSize = extra;
  if (tag == 0x8201 || tag == 0x82FF) {
    SERIAL_TraceOutput("Support only CMP V1 format!");
    return -1;
  }
  if (tag == kTagExtensible) {
    if (extra < kExtensibleBytes) return -1;
    in.formatTag = 0x162;
    in.bitsPerSample = Le16(h + kWaveFormatBytes);  // the valid bits
    in.codecData = h + kWaveFormatBytes + kExtensibleBytes;
    in.codecDataSize = extra - kExtensibleBytes;
  } else if (extra == 4) {
    in.formatTag = 0x160;
  } else if (extra == 10 || extra == 34) {
    in.formatTag = 0x161;
  } else {
    SERIAL_TraceOutput("Invalid CMP file format!");
    return -1;
  }
  WmaKitOutput out{};
  out.channels = in.channels > 2 ? 2 : in.channels;
  out.bitsPerSample = 16;
  out.sampleRate = in.sampleRate;
  out.extensible = in.channels > 2 || in.bitsPerSample > 16 || in.sampleRate > 48000;
  WMAProRawDecDelete(d->kit);
  d->kit = nullptr;
  uint32_t samples = 0;
  if (WMAProRawDecInit(&in, &out, &d->kit, &samples) != WMAKIT_OK) {
    SERIAL_TraceOutput("WMAProRawDecInit() failed!");
    d->kit = nullptr;
    return -1;
  }
  d->channels = out.channels;
  d->rate = out.sampleRate;
  d->blockAlign = in.blockAlign;
  d->samplesPerFrame = samples;
  d->outputBytes = (OMX_S32)(samples * out.channels * 2);
  if (out.sampleRate > in.sampleRate && in.sampleRate > 0)
    d->outputBytes = (OMX_S32)((OMX_U64)d->outputBytes * out.sampleRate / in.sampleRate);
  d->written = -1;  // no frame yet
  *status = CODEC_SUCCESS;
  return 0;
}

int wma_dec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (d->kit == nullptr || out == nullptr || (in == nullptr && d->inputLength > 0)) {
    *status = CODEC_FAILED;
    return 0;
  }
  const int room = (d->room > 0 ? d->room : d->outputBytes) / 2 / d->channels;  // samples
  int consumed = 0, done = 0;
  *status = CODEC_SUCCESS;
  for (;;) {
    const int r = WMAProRawDecDecode(d->kit);
    if (r == WMAKIT_NEED_INPUT) {
      const int left = d->inputLength - consumed;
      if (left <= 0) break;
      const int n = d->blockAlign > 0 && d->blockAlign < left ? d->blockAlign : left;
      if (WMAProGetMoreData(d->kit, in + consumed, (uint32_t)n, 0) != WMAKIT_OK) {
        SERIAL_TraceOutput("WMAProGetMoreData() failed!");
        *status = CODEC_FAILED;
        break;
      }
      consumed += n;
    } else if (r == WMAKIT_SAMPLES_READY) {
      if (done >= room) break;  // the rest waits for the next call
      uint32_t got = 0;
      if (WMAProRawDecGetPCM(d->kit, out + done * d->channels, (uint32_t)(room - done), &got) !=
          WMAKIT_OK) {
        *status = CODEC_FAILED;
        break;
      }
      done += (int)got;
    } else {
      WMAProRawDecReset(d->kit);
      *status = r == WMAKIT_BROKEN ? CODEC_NO_OUTPUT : CODEC_FAILED;
      break;
    }
  }
  d->written = done * d->channels * 2;
  return consumed;
}

int wma_dec_property(void* handle, int kind, int value) {
  auto* d = static_cast<wma_dec_t*>(handle);
  if (d == nullptr) return 0;
  switch (kind) {
    case CODEC_PROP_INPUT_BYTES:
      d->inputLength = value < 0 ? 0 : value;
      return d->written > 0 ? d->written : 0;
    case CODEC_PROP_OUTPUT_SIZE:
      if (value > 0) d->room = value;
      return d->outputBytes;
    case CODEC_PROP_RESET:
      if (d->kit != nullptr) WMAProRawDecReset(d->kit);
      return 0;
    default:
      return 0;
  }
}

int wma_dec_framesize(void* handle, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  *status = CODEC_SUCCESS;
  if (d->written < 0) return (int)d->samplesPerFrame;
  return d->channels > 0 ? d->written / 2 / d->channels : 0;
}

int wma_dec_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return kWmaMaxInputBytes;
}

int wma_dec_samplingfrequency(void* handle, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  *status = d == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return d == nullptr ? 0 : (int)d->rate;
}

int wma_dec_numchannels(void* handle, codec_status_t* status) {
  auto* d = static_cast<wma_dec_t*>(handle);
  *status = d == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return d == nullptr ? 0 : d->channels;
}

const audio_dec_func_table_t kWmaTable = {
    wma_dec_module_open, wma_dec_module_close,      wma_dec_text_info,   wma_dec_open,
    wma_dec_close,       wma_dec_framesize,         wma_dec_maxbytes,    wma_dec_frame,
    wma_dec_property,    wma_dec_samplingfrequency, wma_dec_numchannels, wma_dec_header,
};

}  // namespace

const audio_dec_func_table_t* get_WMA_dec_func_table() { return &kWmaTable; }
