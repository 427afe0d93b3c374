// The IMA ADPCM decoder module ("ADPCM decoder"), our own code. It serves
// one stream at a time: its state is file-scope and open returns a fixed
// handle. The stream's format comes from a canonical 44-byte RIFF header
// (format tag at 20, channels 22, rate 24, block alignment 32, bits 34).
//
// Each block begins with a 4-byte header per channel (16-bit predictor,
// also the block's first sample, 8-bit step index, one reserved byte);
// mono data then gives two samples a byte, low nibble first; stereo data
// comes in groups of 8 bytes, 4 for the left and 4 for the right channel,
// each group giving 8 samples a channel, output interleaved.
#include <cstring>

#include "codec_module.h"

namespace {

const OMX_S16 kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct AdpcmChannel {
  int predictor;
  int index;
};

struct AdpcmState {
  OMX_U16 formatTag;
  OMX_U16 channels;
  OMX_U32 rate;
  OMX_U16 blockAlign;
  OMX_U16 bits;
  OMX_U32 blockPos;  // bytes of the current block already decoded
  OMX_S32 inputLength;
  OMX_S32 lastSamples;
  AdpcmChannel ch[2];
};

AdpcmState gAdpcm;
char gAdpcmHandle;  // the fixed handle

OMX_U16 Le16(const OMX_U8* p) { return (OMX_U16)(p[0] | p[1] << 8); }
OMX_U32 Le32(const OMX_U8* p) { return (OMX_U32)Le16(p) | (OMX_U32)Le16(p + 2) << 16; }

int adpcm_dec_module_open() { return 1; }
int adpcm_dec_module_close() { return 0; }
const char* adpcm_dec_text_info() { return "ADPCM decoder"; }

void* adpcm_dec_open(codec_status_t* status) {
  std::memset(&gAdpcm, 0, sizeof gAdpcm);
  *status = CODEC_SUCCESS;
  return &gAdpcmHandle;
}

int adpcm_dec_close(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 0;
}

int adpcm_dec_header(void* handle, const OMX_U8* h, codec_status_t* status) {
  if (handle == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return -1;
  }
  if (h == nullptr) {
    *status = CODEC_FAILED;
    return -1;
  }
  gAdpcm.formatTag = Le16(h + 20);
  gAdpcm.channels = Le16(h + 22);
  gAdpcm.rate = Le32(h + 24);
  gAdpcm.blockAlign = Le16(h + 32);
  gAdpcm.bits = Le16(h + 34);
  gAdpcm.blockPos = 0;
  if (gAdpcm.channels < 1 || gAdpcm.channels > 2 || gAdpcm.blockAlign <= 4 * gAdpcm.channels) {
    *status = CODEC_FAILED;
    return -1;
  }
  *status = CODEC_SUCCESS;
  return 0;
}

// One nibble of the IMA ADPCM standard on a channel's state; the new sample.
OMX_S16 adpcm_decode_nibble(AdpcmChannel* c, int nibble) {
  int step = kStepTable[c->index];
  int diff = step >> 3;
  if (nibble & 4) diff += step;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 1) diff += step >> 2;
  if (nibble & 8) diff = -diff;
  int p = c->predictor + diff;
  c->predictor = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
  int i = c->index + kIndexTable[nibble & 15];
  c->index = i < 0 ? 0 : i > 88 ? 88 : i;
  return (OMX_S16)c->predictor;
}

int adpcm_dec_frame(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status) {
  if (handle == nullptr) {
    *status = CODEC_INVALID_HANDLE;
    return 0;
  }
  if (in == nullptr || out == nullptr || gAdpcm.channels == 0) {
    *status = CODEC_FAILED;
    return 0;
  }
  const int nch = gAdpcm.channels;
  const OMX_U32 len = gAdpcm.inputLength > 0 ? (OMX_U32)gAdpcm.inputLength : 0;
  OMX_U32 pos = 0;
  OMX_S32 samples = 0;  // per channel
  OMX_S16* o = out;
  while (pos < len) {
    if (gAdpcm.blockPos == 0) {
      if (len - pos < 4u * nch) break;  // a block header cut short
      for (int c = 0; c < nch; ++c) {
        const OMX_U8* p = in + pos + 4 * c;
        gAdpcm.ch[c].predictor = (OMX_S16)Le16(p);
        gAdpcm.ch[c].index = p[2] > 88 ? 88 : p[2];
        *o++ = (OMX_S16)gAdpcm.ch[c].predictor;
      }
      ++samples;
      pos += 4u * nch;
      gAdpcm.blockPos = 4u * nch;
    } else if (nch == 1) {
      OMX_U8 b = in[pos++];
      *o++ = adpcm_decode_nibble(&gAdpcm.ch[0], b & 15);
      *o++ = adpcm_decode_nibble(&gAdpcm.ch[0], b >> 4);
      samples += 2;
      gAdpcm.blockPos += 1;
    } else {
      if (len - pos < 8) break;  // a group cut short
      OMX_S16 left[8], right[8];
      for (int k = 0; k < 4; ++k) {
        left[2 * k] = adpcm_decode_nibble(&gAdpcm.ch[0], in[pos + k] & 15);
        left[2 * k + 1] = adpcm_decode_nibble(&gAdpcm.ch[0], in[pos + k] >> 4);
        right[2 * k] = adpcm_decode_nibble(&gAdpcm.ch[1], in[pos + 4 + k] & 15);
        right[2 * k + 1] = adpcm_decode_nibble(&gAdpcm.ch[1], in[pos + 4 + k] >> 4);
      }
      for (int k = 0; k < 8; ++k) {
        *o++ = left[k];
        *o++ = right[k];
      }
      samples += 8;
      pos += 8;
      gAdpcm.blockPos += 8;
    }
    if (gAdpcm.blockPos >= gAdpcm.blockAlign) gAdpcm.blockPos = 0;
  }
  gAdpcm.lastSamples = samples;
  *status = CODEC_SUCCESS;
  return (int)len;
}

int adpcm_dec_framesize(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return gAdpcm.lastSamples;
}

int adpcm_dec_maxbytes(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return 0;
}

int adpcm_dec_property(void* handle, int kind, int value) {
  if (handle == nullptr) return 0;
  if (kind == CODEC_PROP_INPUT_BYTES) {
    gAdpcm.inputLength = value;
    return gAdpcm.channels * gAdpcm.lastSamples * 2;
  }
  if (kind == CODEC_PROP_RESET) gAdpcm.blockPos = 0;
  return 0;
}

int adpcm_dec_samplingfrequency(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return (int)gAdpcm.rate;
}

int adpcm_dec_numchannels(void* handle, codec_status_t* status) {
  *status = handle == nullptr ? CODEC_INVALID_HANDLE : CODEC_SUCCESS;
  return gAdpcm.channels;
}

const audio_dec_func_table_t kAdpcmTable = {
    adpcm_dec_module_open, adpcm_dec_module_close,      adpcm_dec_text_info,   adpcm_dec_open,
    adpcm_dec_close,       adpcm_dec_framesize,         adpcm_dec_maxbytes,    adpcm_dec_frame,
    adpcm_dec_property,    adpcm_dec_samplingfrequency, adpcm_dec_numchannels, adpcm_dec_header,
};

}  // namespace

const audio_dec_func_table_t* get_adpcm_dec_func_table() { return &kAdpcmTable; }
