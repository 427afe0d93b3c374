// The AAC parser kit (AacParseKit.h) over libfaad's ADIF decoding: the
// header parse is the library's initialisation (which reports how many
// header bytes it read), and every execute decodes one raw data block,
// whose length is the bytes the library consumed.
#include "audiokit/AacParseKit.h"

#include <neaacdec.h>

#include <cstring>

#include "FaadDecoder.h"

namespace {

constexpr uint32_t kMagic = 0x41445046;  // "ADPF"
constexpr uint32_t kScratchBytes = 4096;
constexpr uint32_t kOutputSamples = 2048;  // 1024 of each of two channels

struct Persist {
  uint32_t magic;
  NeAACDecHandle dec;
  const uint8_t* input;
  int16_t* output;
  void* scratch;
  uint32_t inputLength;
  AacParseKitStream stream;
};

Persist* Get(void* p) {
  Persist* k = static_cast<Persist*>(p);
  return k != nullptr && k->magic == kMagic ? k : nullptr;
}

void Forget(Persist* k) {
  if (k->dec != nullptr) NeAACDecClose(k->dec);
  k->dec = nullptr;
  k->stream = {};
}

int32_t ParseHeader(Persist* k, uint32_t length) {
  if (k->input == nullptr || length < 4 || std::memcmp(k->input, "ADIF", 4) != 0)
    return AACPARSE_ERR_HEADER;
  Forget(k);
  k->dec = audiokit::OpenPcm16Decoder();
  if (k->dec == nullptr) return AACPARSE_ERR_STATE;
  // The parser decodes AAC LC at the stream's own rate: the library would
  // otherwise take a low-rate stream for one with spectral band
  // replication and double it, 2048 samples a channel a block at twice the
  // rate the stream reports, more than the output holds.
  NeAACDecConfigurationPtr cfg = NeAACDecGetCurrentConfiguration(k->dec);
  cfg->dontUpSampleImplicitSBR = 1;
  NeAACDecSetConfiguration(k->dec, cfg);
  unsigned long rate = 0;
  unsigned char channels = 0;
  long used = NeAACDecInit(k->dec, const_cast<uint8_t*>(k->input), length, &rate, &channels);
  if (used <= 0) {
    Forget(k);
    return AACPARSE_ERR_HEADER;
  }
  k->stream = {(int32_t)used, channels, (int32_t)rate};
  return AACPARSE_OK;
}

}  // namespace

uint32_t AacParseKitGetConfig(int32_t item) {
  if (item == AACPARSE_ITEM_PERSIST_SIZE) return sizeof(Persist);
  if (item == AACPARSE_ITEM_SCRATCH_SIZE) return kScratchBytes;
  return 0;
}

int32_t AacParseKitSetConfig(void* persist, int32_t item, uintptr_t value) {
  if (item == AACPARSE_ITEM_PERSIST) {
    if (persist == nullptr) return AACPARSE_ERR_ITEM;
    std::memset(persist, 0, sizeof(Persist));
    static_cast<Persist*>(persist)->magic = kMagic;
    return AACPARSE_OK;
  }
  Persist* k = Get(persist);
  if (k == nullptr) return AACPARSE_ERR_STATE;
  switch (item) {
    case AACPARSE_ITEM_INPUT:
      k->input = reinterpret_cast<const uint8_t*>(value);
      return AACPARSE_OK;
    case AACPARSE_ITEM_OUTPUT:
      k->output = reinterpret_cast<int16_t*>(value);
      return AACPARSE_OK;
    case AACPARSE_ITEM_SCRATCH:
      k->scratch = reinterpret_cast<void*>(value);
      return AACPARSE_OK;
    case AACPARSE_ITEM_INPUT_LENGTH:
      k->inputLength = (uint32_t)value;
      return AACPARSE_OK;
    case AACPARSE_ITEM_RESTART:
      Forget(k);
      return AACPARSE_OK;
    case AACPARSE_ITEM_PARSE_HEADER:
      return ParseHeader(k, (uint32_t)value);
    default:
      return AACPARSE_ERR_ITEM;
  }
}

int32_t AacParseKitGetStream(void* persist, AacParseKitStream* out) {
  Persist* k = Get(persist);
  if (k == nullptr || out == nullptr) return AACPARSE_ERR_STATE;
  *out = k->stream;
  return AACPARSE_OK;
}

int32_t AacParseKitExe(void* persist, int32_t* consumed, int32_t* outputSamples) {
  *consumed = 0;
  *outputSamples = 0;
  Persist* k = Get(persist);
  if (k == nullptr || k->dec == nullptr || k->input == nullptr || k->output == nullptr)
    return AACPARSE_ERR_STATE;
  if (k->inputLength == 0) return AACPARSE_ERR_DECODE;
  NeAACDecFrameInfo info;
  void* pcm = NeAACDecDecode(k->dec, &info, const_cast<uint8_t*>(k->input), k->inputLength);
  if (info.error != 0 || info.bytesconsumed == 0 || info.bytesconsumed > k->inputLength)
    return AACPARSE_ERR_DECODE;
  *consumed = (int32_t)info.bytesconsumed;
  uint32_t samples = (uint32_t)info.samples;
  if (samples > kOutputSamples) return AACPARSE_ERR_DECODE;
  if (pcm != nullptr && samples > 0) std::memcpy(k->output, pcm, samples * 2);
  *outputSamples = (int32_t)samples;
  if (info.channels != 0) k->stream.channels = info.channels;
  return AACPARSE_OK;
}

void AacParseKitRelease(void* persist) {
  Persist* k = Get(persist);
  if (k == nullptr) return;
  Forget(k);
  k->magic = 0;
}
