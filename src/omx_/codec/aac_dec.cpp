// The eAAC+ decoder module ("eAAC+ Decoder": AAC-LC, HE-AAC, HE-AAC v2)
// over the AAC decoder kit's API. A handle holds the API record and every
// memory the kit asked for (at most 100 allocations, all freed at close),
// with the input, output and persistent memories at hand.
//
// The stream's set-up runs from the header bytes or, when none came, from
// the first frame; an execute error clears the persistent memory so that
// the next frame sets the decoder up again.
//
// A frame's PCM goes to the caller's output only when it fits the output
// size the caller gave (property 4): many channels, or the doubled frames
// of a low-rate stream, can make more PCM than the buffer holds.
#include <cstring>

#include "OMX_OSAL.h"
#include "audiokit/AacKit.h"
#include "codec_module.h"

namespace {

constexpr int kMaxAllocs = 100;
constexpr int kMaxInitRounds = 16;

struct aac_dec_t {
  void* api;
  void* allocs[kMaxAllocs];
  int nAllocs;
  OMX_U8* input;
  OMX_U8* output;
  void* persist;
  OMX_U32 persistSize;
  OMX_S32 inputLength;
  OMX_S32 outBytes;
  OMX_S32 channels;
  OMX_S32 room;  // the caller's output bytes (property 4), 0 when not given
};

int gAacUsers = 0;

int aac_dec_module_open() { return codec_module_ref(&gAacUsers, 1); }
int aac_dec_module_close() { return codec_module_ref(&gAacUsers, -1); }
const char* aac_dec_text_info() { return "eAAC+ Decoder"; }

void* aac_alloc(aac_dec_t* d, OMX_U32 size) {
  if (d->nAllocs >= kMaxAllocs) return nullptr;
  void* p = OMX_OSAL_Malloc(size);
  if (p != nullptr) d->allocs[d->nAllocs++] = p;
  return p;
}

void aac_free(aac_dec_t* d) {
  if (d->api != nullptr) AacKitRelease(d->api);
  for (int i = 0; i < d->nAllocs; ++i) OMX_OSAL_Free(d->allocs[i]);
  OMX_OSAL_Free(d);
}

OMX_S32 aac_get(aac_dec_t* d, int param) {
  OMX_S32 v = 0;
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_CONFIG, param, &v);
  return v;
}

void* aac_dec_open(codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(OMX_OSAL_Malloc(sizeof(aac_dec_t)));
  if (d == nullptr) {
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  OMX_U32 apiSize = 0;
  ia_enhaacplus_dec_api(nullptr, AACKIT_CMD_GET_API_SIZE, 0, &apiSize);
  d->api = aac_alloc(d, (apiSize + 3) & ~3u);
  if (d->api == nullptr) {
    aac_free(d);
    *status = CODEC_NO_MEMORY;
    return nullptr;
  }
  OMX_S32 pcmBits = 16, framed = 1, memtabs = 0;
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_INIT, AACKIT_INIT_DEFAULTS, nullptr);
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_CONFIG, AACKIT_PARAM_PCM_BITS, &pcmBits);
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_CONFIG, AACKIT_PARAM_FRAMED, &framed);
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_N_MEMTABS, 0, &memtabs);
  for (OMX_S32 i = 0; i < memtabs; ++i) {
    OMX_U32 size = 0, type = 0;
    ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_MEM_SIZE, i, &size);
    ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_MEM_TYPE, i, &type);
    void* mem = aac_alloc(d, size);
    if (mem == nullptr) {
      aac_free(d);
      *status = CODEC_NO_MEMORY;
      return nullptr;
    }
    ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_MEM_PTR, i, mem);
    if (type == AACKIT_MEM_INPUT) d->input = static_cast<OMX_U8*>(mem);
    if (type == AACKIT_MEM_OUTPUT) d->output = static_cast<OMX_U8*>(mem);
    if (type == AACKIT_MEM_PERSIST) {
      d->persist = mem;
      d->persistSize = size;
    }
  }
  if (d->input == nullptr || d->output == nullptr || d->persist == nullptr) {
    aac_free(d);
    *status = CODEC_FAILED;
    return nullptr;
  }
  *status = CODEC_SUCCESS;
  return d;
}

int aac_dec_close(void* handle, codec_status_t* status) {
  if (handle == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  aac_free(static_cast<aac_dec_t*>(handle));
  *status = CODEC_SUCCESS;
  return 0;
}

OMX_S32 aac_init_done(aac_dec_t* d) {
  OMX_S32 done = 0;
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_INIT, AACKIT_INIT_DONE_QUERY, &done);
  return done;
}

// Copies what the caller holds into the input memory (as much as fits).
OMX_S32 aac_fill_input(aac_dec_t* d, const OMX_U8* in) {
  OMX_S32 n = d->inputLength < 0 ? 0 : d->inputLength;
  if (n > (OMX_S32)AACKIT_INPUT_BYTES) n = AACKIT_INPUT_BYTES;
  std::memcpy(d->input, in, (size_t)n);
  return n;
}

// Runs the set-up over the input memory until the kit reports it done,
// taking what each round consumed off the front; the bytes it consumed in
// all, or -1.
OMX_S32 aac_run_init(aac_dec_t* d, OMX_S32* held) {
  OMX_S32 used = 0;
  for (int round = 0; round < kMaxInitRounds && !aac_init_done(d); ++round) {
    ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_INPUT_BYTES, 0, held);
    if (ia_enhaacplus_dec_api(d->api, AACKIT_CMD_INIT, AACKIT_INIT_PROCESS, nullptr) != AACKIT_OK)
      return -1;
    OMX_S32 taken = 0;
    ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_CONSUMED, 0, &taken);
    if (taken > *held) taken = *held;
    std::memmove(d->input, d->input + taken, (size_t)(*held - taken));
    *held -= taken;
    used += taken;
  }
  if (!aac_init_done(d)) return -1;
  d->channels = aac_get(d, AACKIT_PARAM_CHANNELS);
  return used;
}

int aac_dec_header(void* handle, const OMX_U8* data, codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  if (data == nullptr) {
    *status = CODEC_FAILED;
    return -1;
  }
  OMX_S32 framed = !(d->inputLength >= 4 && std::memcmp(data, "ADIF", 4) == 0);
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_CONFIG, AACKIT_PARAM_FRAMED, &framed);
  std::memset(d->persist, 0, d->persistSize);  // a new stream
  OMX_S32 held = aac_fill_input(d, data);
  if (aac_run_init(d, &held) < 0) {
    *status = CODEC_FAILED;
    return -1;
  }
  *status = CODEC_SUCCESS;
  return 0;
}

int aac_dec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (in == nullptr || out == nullptr) {
    *status = CODEC_FAILED;
    return 0;
  }
  d->outBytes = 0;
  OMX_S32 held = aac_fill_input(d, in);
  OMX_S32 used = 0;
  if (!aac_init_done(d)) {
    used = aac_run_init(d, &held);
    if (used < 0) {
      *status = CODEC_FAILED;
      return 0;
    }
  }
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_SET_INPUT_BYTES, 0, &held);
  if (ia_enhaacplus_dec_api(d->api, AACKIT_CMD_EXECUTE, AACKIT_EXECUTE_DO, nullptr) != AACKIT_OK) {
    // Start the stream's set-up again on the next frame.
    std::memset(d->persist, 0, d->persistSize);
    *status = CODEC_INVALID_HANDLE;
    return used;
  }
  OMX_S32 taken = 0, bytes = 0;
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_CONSUMED, 0, &taken);
  ia_enhaacplus_dec_api(d->api, AACKIT_CMD_GET_OUTPUT_BYTES, 0, &bytes);
  d->channels = aac_get(d, AACKIT_PARAM_CHANNELS);
  if (d->room > 0 && bytes > d->room) {
    // The frame is passed over: nothing is written past the caller's buffer.
    *status = CODEC_FAILED;
    return used + taken;
  }
  std::memcpy(out, d->output, (size_t)bytes);
  d->outBytes = bytes;
  *status = CODEC_SUCCESS;
  return used + taken;
}

int aac_dec_framesize(void* handle, codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  *status = CODEC_SUCCESS;
  return d->channels > 0 ? d->outBytes / 2 / d->channels : 0;
}

int aac_dec_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return AACKIT_INPUT_BYTES;
}

int aac_dec_property(void* handle, int kind, int value) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) return 0;
  if (kind == CODEC_PROP_INPUT_BYTES) {
    d->inputLength = value;
    return d->outBytes;  // channels x frame size x 2
  }
  if (kind == CODEC_PROP_OUTPUT_SIZE && value > 0) d->room = value;
  return 0;
}

int aac_dec_samplingfrequency(void* handle, codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  *status = CODEC_SUCCESS;
  return aac_get(d, AACKIT_PARAM_SAMPLE_RATE);
}

int aac_dec_numchannels(void* handle, codec_status_t* status) {
  aac_dec_t* d = static_cast<aac_dec_t*>(handle);
  if (d == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  *status = CODEC_SUCCESS;
  return aac_get(d, AACKIT_PARAM_CHANNELS);
}

const audio_dec_func_table_t kAacTable = {
    aac_dec_module_open, aac_dec_module_close,      aac_dec_text_info,   aac_dec_open,
    aac_dec_close,       aac_dec_framesize,         aac_dec_maxbytes,    aac_dec_frame,
    aac_dec_property,    aac_dec_samplingfrequency, aac_dec_numchannels, aac_dec_header,
};

}  // namespace

const audio_dec_func_table_t* get_aac_dec_func_table() { return &kAacTable; }
