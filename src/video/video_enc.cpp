// The video encoder modules: MPEG-4 and H.263 ("Hantro 6270 MPEG-4 video
// encoder", one slot table of 8) and H.264 ("Hantro 6270 H264 video
// encoder", 8 more). An instance keeps its stream header from the
// stream's start and places it in front of the first coded frame; intra
// frames come at the start of every intra period or when asked for.
#include <cstring>

#include "OMX_OSAL.h"
#include "video_codec_module.h"
#include "videocodec/VideoCodecKit.h"

namespace {

void SetStatus(codec_status_t* status, codec_status_t value) {
  if (status != nullptr) *status = value;
}

constexpr OMX_U32 kHeaderMax = 256;

struct venc_t {
  int slot;
  int kind;  // VC_CODEC_MPEG4, VC_CODEC_H263 or VC_CODEC_H264
  bool started;
  bool headerPending;  // the header goes in front of the next frame
  int intraPeriod;
  int counter;  // frame within the intra period
  VcEncoder* kit;
  VcInputFormat format;
  OMX_U8* outBlock;
  OMX_U32 outPhys;
  OMX_U8* out;  // aligned to 32 bytes
  OMX_U32 outSize;
  OMX_U8 header[kHeaderMax];
  OMX_U32 headerLength;
  OMX_U32 frames;
};

venc_t* gMp4Slots[VENC_MAX_INSTANCES] = {};
venc_t* gH264Slots[VENC_MAX_INSTANCES] = {};
int gMp4Users = 0;
int gH264Users = 0;

venc_t** SlotsOf(int kind) { return kind == VC_CODEC_H264 ? gH264Slots : gMp4Slots; }

bool AnyOpen(venc_t** slots) {
  for (int i = 0; i < VENC_MAX_INSTANCES; ++i)
    if (slots[i] != nullptr) return true;
  return false;
}

// Starts the stream: the kit's header is kept for the container and for
// the first frame.
bool StartStream(venc_t* e) {
  if (e->started) return true;
  const int n = VcEncHeader(e->kit, e->header, sizeof e->header);
  if (n < 0) return false;
  e->headerLength = (OMX_U32)n;
  e->started = true;
  e->headerPending = true;
  return true;
}

void* enc_open_hantro(int kind, int width, int height, int bit_rate, int frame_rate,
                      int intra_period, OMX_U32 profile, OMX_U32 level, int limit_qp,
                      OMX_U8** out_buffer, OMX_U32 out_size, codec_status_t* status) {
  SetStatus(status, CODEC_FAILED);
  if (out_buffer != nullptr) *out_buffer = nullptr;
  if (width <= 0 || height <= 0 || frame_rate <= 0 || bit_rate < 0 || out_size == 0) return nullptr;
  venc_t** slots = SlotsOf(kind);
  int slot = 0;
  while (slot < VENC_MAX_INSTANCES && slots[slot] != nullptr) ++slot;
  if (slot == VENC_MAX_INSTANCES) return nullptr;

  VcEncConfig c{};
  c.codec = static_cast<VcCodec>(kind);
  c.width = (uint32_t)width;
  c.height = (uint32_t)height;
  c.bitRate = (uint32_t)bit_rate;
  c.frameRateNum = (uint32_t)frame_rate;
  c.frameRateDen = 1;
  const bool allIntra = intra_period < 2;
  if (kind == VC_CODEC_MPEG4) {
    c.level = venc_mpeg4_level_code(profile, level);
  } else if (kind == VC_CODEC_H263) {
    c.level = venc_h263_level_code(profile, level);
    c.frameRateNum = (uint32_t)frame_rate * 1001;
    c.frameRateDen = 1001;
  } else {
    c.level = venc_h264_level_code(profile, level);
  }
  if (limit_qp != 0) {
    if (kind == VC_CODEC_H264) {
      c.qpInit = 26;
      c.qpMin = 10;
      c.qpMax = allIntra ? 51 : 35;
    } else {
      c.qpInit = 10;
      c.qpMin = 1;
      c.qpMax = allIntra ? 31 : 15;
    }
  }
  venc_t* e = static_cast<venc_t*>(OMX_OSAL_Malloc(sizeof(venc_t)));
  if (e == nullptr) return nullptr;
  std::memset(e, 0, sizeof *e);
  e->slot = slot;
  e->kind = kind;
  e->intraPeriod = intra_period;
  e->format = VC_INPUT_YUV420_PLANAR;
  e->outSize = out_size;
  e->kit = VcEncOpen(c);
  e->outBlock = static_cast<OMX_U8*>(OMX_OSAL_MallocPhys(out_size + 32, &e->outPhys));
  if (e->kit == nullptr || e->outBlock == nullptr) {
    VcEncClose(e->kit);
    if (e->outBlock != nullptr) OMX_OSAL_FreePhys(e->outBlock, nullptr);
    OMX_OSAL_Free(e);
    return nullptr;
  }
  e->out = e->outBlock + ((32 - (reinterpret_cast<uintptr_t>(e->outBlock) & 31)) & 31);
  slots[slot] = e;
  if (out_buffer != nullptr) *out_buffer = e->out;
  SetStatus(status, CODEC_SUCCESS);
  return e;
}

int enc_close(void* instance, codec_status_t* status) {
  venc_t* e = static_cast<venc_t*>(instance);
  if (e == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  SlotsOf(e->kind)[e->slot] = nullptr;
  VcEncClose(e->kit);
  OMX_OSAL_FreePhys(e->outBlock, nullptr);
  OMX_OSAL_Free(e);
  SetStatus(status, CODEC_SUCCESS);
  return 0;
}

int enc_frame(void* instance, const OMX_U8* picture, OMX_U32* header_bytes, OMX_U32* key_frame,
              codec_status_t* status) {
  if (header_bytes != nullptr) *header_bytes = 0;
  if (key_frame != nullptr) *key_frame = 0;
  venc_t* e = static_cast<venc_t*>(instance);
  if (e == nullptr || picture == nullptr) {
    SetStatus(status, e == nullptr ? CODEC_INVALID_HANDLE : CODEC_FAILED);
    return -1;
  }
  std::memset(e->out, 0xFF, e->outSize);
  if (!StartStream(e)) {
    SetStatus(status, CODEC_FAILED);
    return -1;
  }
  OMX_U32 head = 0;
  if (e->headerPending) {
    if (e->headerLength > e->outSize) {
      SetStatus(status, CODEC_FAILED);
      return -1;
    }
    std::memcpy(e->out, e->header, e->headerLength);
    head = e->headerLength;
  }
  // An intra period of 0 or 1 makes every frame intra.
  const bool intra = e->counter == 0;
  bool key = false;
  CODEC_Lock();
  const int n =
      VcEncFrame(e->kit, picture, e->format, intra, e->out + head, e->outSize - head, &key);
  CODEC_Unlock();
  if (n < 0) {
    SetStatus(status, CODEC_FAILED);
    return -1;
  }
  e->headerPending = false;
  e->counter = e->intraPeriod > 1 ? (e->counter + 1) % e->intraPeriod : 0;
  ++e->frames;
  if (header_bytes != nullptr) *header_bytes = head;
  if (key_frame != nullptr) *key_frame = key ? 1 : 0;
  SetStatus(status, CODEC_SUCCESS);
  return (int)(head + (OMX_U32)n);
}

int enc_property(void* instance, int kind, void* value) {
  venc_t* e = static_cast<venc_t*>(instance);
  if (e == nullptr) return 0;
  switch (kind) {
    case VENC_PROP_RESTART_INTRA:
      e->counter = 0;
      return 1;
    case VENC_PROP_INPUT_FORMAT: {
      if (value == nullptr) return 0;
      const OMX_U32 f = *static_cast<const OMX_U32*>(value);
      if (f > VC_INPUT_CBYCRY_422) return 0;
      e->format = static_cast<VcInputFormat>(f);
      return 1;
    }
    case VENC_PROP_BIT_RATE:
      return value != nullptr && VcEncSetBitRate(e->kit, *static_cast<const OMX_U32*>(value)) ? 1
                                                                                              : 0;
    case VENC_PROP_HEADER: {
      venc_header_t* h = static_cast<venc_header_t*>(value);
      if (h == nullptr || !StartStream(e)) return 0;
      h->length = e->headerLength;
      h->data = e->header;
      return 1;
    }
    default:
      return 0;
  }
}

void* mp4_enc_open(int width, int height, int bit_rate, int frame_rate, int intra_period,
                   OMX_U32 profile, OMX_U32 level, int limit_qp, OMX_U8** out_buffer,
                   OMX_U32 out_size, codec_status_t* status) {
  return enc_open_hantro(VC_CODEC_MPEG4, width, height, bit_rate, frame_rate, intra_period, profile,
                         level, limit_qp, out_buffer, out_size, status);
}
void* h263_enc_open(int width, int height, int bit_rate, int frame_rate, int intra_period,
                    OMX_U32 profile, OMX_U32 level, int limit_qp, OMX_U8** out_buffer,
                    OMX_U32 out_size, codec_status_t* status) {
  return enc_open_hantro(VC_CODEC_H263, width, height, bit_rate, frame_rate, intra_period, profile,
                         level, limit_qp, out_buffer, out_size, status);
}
void* h264_enc_open(int width, int height, int bit_rate, int frame_rate, int intra_period,
                    OMX_U32 profile, OMX_U32 level, int limit_qp, OMX_U8** out_buffer,
                    OMX_U32 out_size, codec_status_t* status) {
  return enc_open_hantro(VC_CODEC_H264, width, height, bit_rate, frame_rate, intra_period, profile,
                         level, limit_qp, out_buffer, out_size, status);
}

int mp4_module_open() { return codec_module_ref(&gMp4Users, 1); }
int mp4_module_close() {
  OMX_ASSERT(!AnyOpen(gMp4Slots));  // instances still open
  return codec_module_ref(&gMp4Users, -1);
}
int h264_module_open() { return codec_module_ref(&gH264Users, 1); }
int h264_module_close() {
  OMX_ASSERT(!AnyOpen(gH264Slots));
  return codec_module_ref(&gH264Users, -1);
}
const char* mp4_text_info() { return "Hantro 6270 MPEG-4 video encoder"; }
const char* h264_text_info() { return "Hantro 6270 H264 video encoder"; }

const video_enc_func_table_t kMp4Table = {mp4_module_open, mp4_module_close, mp4_text_info,
                                          mp4_enc_open,    enc_close,        enc_frame,
                                          enc_property};
const video_enc_func_table_t kH263Table = {mp4_module_open, mp4_module_close, mp4_text_info,
                                           h263_enc_open,   enc_close,        enc_frame,
                                           enc_property};
const video_enc_func_table_t kH264Table = {h264_module_open, h264_module_close, h264_text_info,
                                           h264_enc_open,    enc_close,         enc_frame,
                                           enc_property};

}  // namespace

OMX_U32 venc_mpeg4_level_code(OMX_U32 profile, OMX_U32 level) {
  if (profile == VENC_MPEG4_PROFILE_SIMPLE) {
    switch (level) {
      case 0x1:
        return 8;
      case 0x2:
        return 9;
      case 0x4:
        return 1;
      case 0x8:
        return 2;
      case 0x10:
        return 3;
      case 0x40:
        return 4;
      case 0x80:
        return 5;
      default:
        return 3;
    }
  }
  if (profile == VENC_MPEG4_PROFILE_ADVANCED_SIMPLE) {
    switch (level) {
      case 0x10:
        return 243;
      case 0x20:
        return 244;
      case 0x80:
        return 245;
      default:
        return 3;
    }
  }
  return 3;
}

OMX_U32 venc_h263_level_code(OMX_U32 profile, OMX_U32 level) {
  if (profile != 0) return 1003;
  switch (level) {
    case 0x1:
      return 1001;
    case 0x2:
      return 1002;
    case 0x8:
      return 1004;
    case 0x20:
      return 1005;
    case 0x40:
      return 1006;
    case 0x80:
      return 1007;
    default:
      return 1003;
  }
}

OMX_U32 venc_h264_level_code(OMX_U32 profile, OMX_U32 level) {
  if (profile != VENC_AVC_PROFILE_BASELINE) return 20;
  switch (level) {
    case 0x1:
      return 10;
    case 0x2:
      return 99;
    case 0x4:
      return 11;
    case 0x8:
      return 12;
    case 0x10:
      return 13;
    case 0x20:
      return 20;
    case 0x40:
      return 21;
    case 0x80:
      return 22;
    case 0x100:
      return 30;
    default:
      return 20;
  }
}

const video_enc_func_table_t* get_mpeg4_enc_func_table() { return &kMp4Table; }
const video_enc_func_table_t* get_h263_enc_func_table() { return &kH263Table; }
const video_enc_func_table_t* get_h264_enc_func_table() { return &kH264Table; }
