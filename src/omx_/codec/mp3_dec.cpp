// The MP3 decoder module ("MP3 decoder"), over the MP3 decoder kit: one
// 80-byte record per stream holding the kit's two work areas, the input
// length last given and the kit's output description.
//
// framesize reports the samples per channel the last frame produced; until
// a frame has been decoded it derives them from the description: 384 for
// layer I, 1152 for layer II and for layer III at the MPEG-1 rates, 576 for
// layer III at the MPEG-2 and 2.5 rates.
#include <cstring>

#include "OMX_OSAL.h"
#include "audiokit/Mp3Kit.h"
#include "codec_module.h"

namespace {

// The figure maxbytes reports as the largest input frame; nothing in this module checks a frame
// against it.
constexpr int kMp3MaxFrameBytes = 1728;

// One stream's state. The two work areas are separate heap blocks owned by this record and
// released with it by mp3_free.
struct mp3_dec_t {
  void* persist;
  void* scratch;
  OMX_S32 inputLength;
  OMX_S32 lastSamples;  // samples per channel of the last frame, -1 before any
  Mp3KitOutput desc;
  // Pads the record to exactly 80 bytes: what remains after two pointers, two 4-byte counters and
  // the description. A field added above must be taken out of this sum, or the assertion below
  // stops the build.
  OMX_U8 reserved[80 - 2 * sizeof(void*) - 8 - sizeof(Mp3KitOutput)];
};
static_assert(sizeof(mp3_dec_t) == 80);

// Shared by all streams; it counts module opens, not the handles that open returns.
int gMp3Users = 0;

int mp3_dec_module_open() { return codec_module_ref(&gMp3Users, 1); }
int mp3_dec_module_close() { return codec_module_ref(&gMp3Users, -1); }
const char* mp3_dec_text_info() { return "MP3 decoder"; }

// Also serves open's failure paths, so either work area may be null. The kit releases what it
// holds while the persistent area still exists, and the record goes last because it holds both
// pointers.
void mp3_free(mp3_dec_t* d) {
  if (d->persist != nullptr) {
    Mp3KitRelease(d->persist);
    OMX_OSAL_Free(d->persist);
  }
  if (d->scratch != nullptr) OMX_OSAL_Free(d->scratch);
  OMX_OSAL_Free(d);
}

void* mp3_dec_open(codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(OMX_OSAL_Malloc(sizeof(mp3_dec_t)));
  if (d == nullptr) {
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  d->persist = OMX_OSAL_Malloc(Mp3KitGetConfig(MP3KIT_ITEM_PERSIST_SIZE));
  d->scratch = OMX_OSAL_Malloc(Mp3KitGetConfig(MP3KIT_ITEM_SCRATCH_SIZE));
  // Both pointers are assigned before this test because the record is not cleared after
  // allocation: mp3_free must find a block or null in each.
  if (d->persist == nullptr || d->scratch == nullptr) {
    mp3_free(d);
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  // The persistent area is set up first, as every later call is addressed through it. The chain
  // stops at the first refusal, and the whole record is then given up.
  if (Mp3KitSetConfig(d->persist, MP3KIT_ITEM_PERSIST, 0, nullptr) != MP3KIT_OK ||
      Mp3KitSetConfig(d->persist, MP3KIT_ITEM_SCRATCH, reinterpret_cast<uintptr_t>(d->scratch),
                      nullptr) != MP3KIT_OK ||
      Mp3KitSetConfig(d->persist, MP3KIT_ITEM_FLUSH, 0, nullptr) != MP3KIT_OK ||
      Mp3KitSetConfig(d->persist, MP3KIT_ITEM_OUTPUT_BITS, 16, nullptr) != MP3KIT_OK) {
    mp3_free(d);
    *status = CODEC_FAILED;
    return nullptr;
  }
  // A starting description, so that rate, channel and size queries have an answer before header or
  // frame has replaced it.
  d->desc = {1, 44100, 16, 2};
  d->lastSamples = -1;
  *status = CODEC_SUCCESS;
  return d;
}

int mp3_dec_close(void* handle, codec_status_t* status) {
  if (handle == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  mp3_free(static_cast<mp3_dec_t*>(handle));
  *status = CODEC_SUCCESS;
  return 0;
}

// Any layer other than 1 or 2 is sized by its rate. An unlisted rate gives 0, which also makes the
// byte count from property(2) 0.
int mp3_samples_of(const Mp3KitOutput& d) {
  if (d.layer == 1) return 384;
  if (d.layer == 2) return 1152;
  switch (d.samplingRate) {
    case 8000:
    case 11025:
    case 12000:
    case 16000:
    case 22050:
    case 24000:
      return 576;
    case 32000:
    case 44100:
    case 48000:
      return 1152;
    default:
      return 0;
  }
}

int mp3_dec_framesize(void* handle, codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  *status = CODEC_SUCCESS;
  // The test is for -1, not 0: a frame that decoded to no samples reports 0 and does not fall back
  // to the description.
  return d->lastSamples >= 0 ? d->lastSamples : mp3_samples_of(d->desc);
}

int mp3_dec_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return kMp3MaxFrameBytes;
}

int mp3_dec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (in == nullptr || out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  // The buffers belong to the caller and may change between calls, so both addresses are handed
  // over before each decode.
  Mp3KitSetConfig(d->persist, MP3KIT_ITEM_INPUT, reinterpret_cast<uintptr_t>(in), nullptr);
  Mp3KitSetConfig(d->persist, MP3KIT_ITEM_OUTPUT, reinterpret_cast<uintptr_t>(out), nullptr);
  OMX_S32 consumed = 0, bytes = 0;
  // On failure lastSamples keeps its former value, and the consumed count still goes back to the
  // caller.
  if (IttiamAudioMp3DecoderExe(d->persist, d->inputLength, &consumed, &bytes, &d->desc) < 0) {
    *status = CODEC_FAILED;
    return consumed;
  }
  // Bytes become 16-bit samples, then samples per channel: 4608 bytes in stereo give 4608 / 2 / 2
  // = 1152. The channel test avoids a division by zero.
  d->lastSamples = d->desc.channels > 0 ? bytes / 2 / d->desc.channels : 0;
  *status = CODEC_SUCCESS;
  return consumed;
}

int mp3_dec_property(void* handle, int kind, int value) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  if (d == nullptr) return 0;
  switch (kind) {
    case CODEC_PROP_INPUT_BYTES:
      d->inputLength = value;
      // A forecast from the current description, made before the decode: stereo layer III at 44100
      // Hz gives 2 * 1152 * 2 = 4608 bytes.
      return d->desc.channels * mp3_samples_of(d->desc) * 2;
    case CODEC_PROP_RESET:
      Mp3KitSetConfig(d->persist, MP3KIT_ITEM_FLUSH, 0, nullptr);
      // The flush drops the old position's state, so framesize goes back to the description, which
      // is itself kept.
      d->lastSamples = -1;
      return 0;
    default:
      return 0;
  }
}

int mp3_dec_samplingfrequency(void* handle, codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  *status = d == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return d == nullptr ? 0 : d->desc.samplingRate;
}

int mp3_dec_numchannels(void* handle, codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  *status = d == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return d == nullptr ? 0 : d->desc.channels;
}

// Fills the description by parsing alone, with no PCM made, so rate and channels can be asked for
// before the first frame. A failed parse and a null argument return the same status.
int mp3_dec_header(void* handle, const OMX_U8* data, codec_status_t* status) {
  mp3_dec_t* d = static_cast<mp3_dec_t*>(handle);
  if (d == nullptr || data == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  Mp3KitSetConfig(d->persist, MP3KIT_ITEM_INPUT, reinterpret_cast<uintptr_t>(data), nullptr);
  // The parse looks at most 3000 bytes, never past what property(2) said
  // the caller holds.
  uintptr_t span = d->inputLength > 0 && d->inputLength < 3000 ? d->inputLength : 3000;
  if (Mp3KitSetConfig(d->persist, MP3KIT_ITEM_PARSE, span, &d->desc) != MP3KIT_OK) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  *status = CODEC_SUCCESS;
  return 0;
}

// The initialisers are positional and must follow the slot order of audio_dec_func_table_t.
// Several slots share one signature, so swapping two of them would still compile.
const audio_dec_func_table_t kMp3Table = {
    mp3_dec_module_open, mp3_dec_module_close,      mp3_dec_text_info,   mp3_dec_open,
    mp3_dec_close,       mp3_dec_framesize,         mp3_dec_maxbytes,    mp3_dec_frame,
    mp3_dec_property,    mp3_dec_samplingfrequency, mp3_dec_numchannels, mp3_dec_header,
};

}  // namespace

const audio_dec_func_table_t* get_mp3_dec_func_table() { return &kMp3Table; }
