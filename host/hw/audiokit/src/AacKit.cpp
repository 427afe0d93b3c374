// The AAC decoder kit (AacKit.h) over libfaad. The library's decoder
// belongs to the API record; the persistent memory only says whether the
// stream's set-up was done, so clearing it (as a caller does to restart
// after an error) makes the next initialisation set the stream up again, on
// a new decoder as every set-up attempt is.
#include "audiokit/AacKit.h"

#include <neaacdec.h>

#include <cstring>

#include "FaadDecoder.h"

namespace {

constexpr uint32_t kMagic = 0x4141436B;  // "AACk"

struct AacKitPersist {
  uint32_t magic;
  int32_t initDone;
  int32_t rate;
  int32_t channels;
};

struct AacKitApi {
  uint32_t magic;
  NeAACDecHandle dec;
  int32_t framed;
  int32_t pcmBits;
  void* mem[AACKIT_MEMTABS];
  uint32_t inputBytes;
  uint32_t consumed;
  uint32_t outputBytes;
};

const uint32_t kMemSize[AACKIT_MEMTABS] = {sizeof(AacKitPersist), 4096, AACKIT_INPUT_BYTES,
                                           AACKIT_OUTPUT_BYTES};

AacKitPersist* Persist(AacKitApi* a) { return static_cast<AacKitPersist*>(a->mem[0]); }

int32_t InitProcess(AacKitApi* a) {
  AacKitPersist* p = Persist(a);
  uint8_t* in = static_cast<uint8_t*>(a->mem[AACKIT_MEM_INPUT]);
  if (p == nullptr || in == nullptr || a->mem[AACKIT_MEM_OUTPUT] == nullptr)
    return AACKIT_ERR_STATE;
  if (p->magic != kMagic) {
    // A fresh or cleared persistent memory: a new stream.
    std::memset(p, 0, sizeof *p);
    p->magic = kMagic;
  }
  a->consumed = 0;
  if (p->initDone) return AACKIT_OK;
  // Every set-up attempt gets a new decoder: the library's initialisation
  // builds its filter bank before it refuses some streams (an object type
  // it cannot decode), and initialising the same decoder again would lose
  // the one built before.
  if (a->dec != nullptr) NeAACDecClose(a->dec);
  a->dec = audiokit::OpenPcm16Decoder();
  if (a->dec == nullptr) return AACKIT_ERR_STATE;
  unsigned long rate = 0;
  unsigned char ch = 0;
  uint32_t n = a->inputBytes;
  bool adif = n >= 4 && std::memcmp(in, "ADIF", 4) == 0;
  bool adts = n >= 2 && in[0] == 0xFF && (in[1] & 0xF0) == 0xF0;
  if (adif == (a->framed != 0)) return AACKIT_ERR_INIT;
  if (adif || adts) {
    long used = NeAACDecInit(a->dec, in, n, &rate, &ch);
    if (used < 0) return AACKIT_ERR_INIT;
    a->consumed = (uint32_t)used;
  } else {
    if (NeAACDecInit2(a->dec, in, n, &rate, &ch) < 0) return AACKIT_ERR_INIT;
    a->consumed = n;  // the whole AudioSpecificConfig
  }
  p->rate = (int32_t)rate;
  p->channels = ch;
  p->initDone = 1;
  return AACKIT_OK;
}

int32_t Execute(AacKitApi* a) {
  AacKitPersist* p = Persist(a);
  a->consumed = 0;
  a->outputBytes = 0;
  if (p == nullptr || p->magic != kMagic || !p->initDone) return AACKIT_ERR_STATE;
  if (a->inputBytes == 0) return AACKIT_OK;
  NeAACDecFrameInfo info;
  void* pcm = NeAACDecDecode(a->dec, &info, static_cast<unsigned char*>(a->mem[AACKIT_MEM_INPUT]),
                             a->inputBytes);
  a->consumed = (uint32_t)info.bytesconsumed;
  if (info.error != 0) return AACKIT_ERR_DECODE;
  uint32_t bytes = (uint32_t)info.samples * 2;
  if (bytes > AACKIT_OUTPUT_BYTES) return AACKIT_ERR_DECODE;
  if (pcm != nullptr && bytes > 0) std::memcpy(a->mem[AACKIT_MEM_OUTPUT], pcm, bytes);
  a->outputBytes = bytes;
  if (info.channels != 0) p->channels = info.channels;
  if (info.samplerate != 0) p->rate = (int32_t)info.samplerate;
  return AACKIT_OK;
}

}  // namespace

int32_t ia_enhaacplus_dec_api(void* api, int32_t command, int32_t index, void* value) {
  AacKitApi* a = static_cast<AacKitApi*>(api);
  if (command == AACKIT_CMD_GET_API_SIZE) {
    if (value == nullptr) return AACKIT_ERR_COMMAND;
    *static_cast<uint32_t*>(value) = sizeof(AacKitApi);
    return AACKIT_OK;
  }
  if (a == nullptr) return AACKIT_ERR_STATE;
  if (command == AACKIT_CMD_INIT && index == AACKIT_INIT_DEFAULTS) {
    std::memset(a, 0, sizeof *a);
    a->magic = kMagic;
    a->framed = 1;
    a->pcmBits = 16;
    return AACKIT_OK;
  }
  if (a->magic != kMagic) return AACKIT_ERR_STATE;
  int32_t* word = static_cast<int32_t*>(value);
  switch (command) {
    case AACKIT_CMD_INIT:
      if (index == AACKIT_INIT_PROCESS) return InitProcess(a);
      if (index == AACKIT_INIT_DONE_QUERY && word != nullptr) {
        AacKitPersist* p = Persist(a);
        *word = p != nullptr && p->magic == kMagic && p->initDone;
        return AACKIT_OK;
      }
      return AACKIT_ERR_COMMAND;
    case AACKIT_CMD_SET_CONFIG:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      if (index == AACKIT_PARAM_FRAMED) {
        a->framed = *word != 0;
        return AACKIT_OK;
      }
      if (index == AACKIT_PARAM_PCM_BITS) return *word == 16 ? AACKIT_OK : AACKIT_ERR_COMMAND;
      return AACKIT_ERR_COMMAND;
    case AACKIT_CMD_GET_CONFIG: {
      AacKitPersist* p = Persist(a);
      if (word == nullptr || p == nullptr || p->magic != kMagic) return AACKIT_ERR_STATE;
      if (index == AACKIT_PARAM_SAMPLE_RATE)
        *word = p->rate;
      else if (index == AACKIT_PARAM_CHANNELS)
        *word = p->channels;
      else
        return AACKIT_ERR_COMMAND;
      return AACKIT_OK;
    }
    case AACKIT_CMD_GET_N_MEMTABS:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      *word = AACKIT_MEMTABS;
      return AACKIT_OK;
    case AACKIT_CMD_GET_MEM_SIZE:
    case AACKIT_CMD_GET_MEM_TYPE:
      if (value == nullptr || index < 0 || index >= (int32_t)AACKIT_MEMTABS)
        return AACKIT_ERR_COMMAND;
      *static_cast<uint32_t*>(value) =
          command == AACKIT_CMD_GET_MEM_SIZE ? kMemSize[index] : (uint32_t)index;
      return AACKIT_OK;
    case AACKIT_CMD_SET_MEM_PTR:
      if (index < 0 || index >= (int32_t)AACKIT_MEMTABS) return AACKIT_ERR_COMMAND;
      a->mem[index] = value;
      return AACKIT_OK;
    case AACKIT_CMD_SET_INPUT_BYTES:
      if (word == nullptr || *word < 0 || (uint32_t)*word > AACKIT_INPUT_BYTES)
        return AACKIT_ERR_COMMAND;
      a->inputBytes = (uint32_t)*word;
      return AACKIT_OK;
    case AACKIT_CMD_GET_CONSUMED:
    case AACKIT_CMD_GET_OUTPUT_BYTES:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      *word = (int32_t)(command == AACKIT_CMD_GET_CONSUMED ? a->consumed : a->outputBytes);
      return AACKIT_OK;
    case AACKIT_CMD_EXECUTE:
      return index == AACKIT_EXECUTE_DO ? Execute(a) : AACKIT_ERR_COMMAND;
    default:
      return AACKIT_ERR_COMMAND;
  }
}

void AacKitRelease(void* api) {
  AacKitApi* a = static_cast<AacKitApi*>(api);
  if (a == nullptr || a->magic != kMagic) return;
  if (a->dec != nullptr) NeAACDecClose(a->dec);
  a->dec = nullptr;
  a->magic = 0;
}
