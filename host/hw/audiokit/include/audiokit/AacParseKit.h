// The AAC parser kit (AAC-LC in ADIF framing) as the AAC parser module
// sees it: a decoder that lives in two work areas the caller allocates
// (their sizes are configuration items 6 and 7), finds the ADIF header in
// the bytes it is given and then cuts and decodes one raw data block per
// execute call into 16-bit interleaved PCM. Raw blocks carry no length of
// their own: only decoding them tells where the next one begins, which is
// what the caller wants from the kit.
//
// Items (AacParseKitSetConfig unless noted):
//   0 input pointer, 1 output pointer (room for 1024 samples of each
//   channel), 2 persistent work area (starts the kit in it), 3 scratch
//   area, 4 input length in bytes, 5 restart (forgets the header),
//   6 and 7 the work-area sizes (AacParseKitGetConfig), 8 the stream
//   description (AacParseKitGetStream), 9 parse the ADIF header at the
//   input (value: its length in bytes).
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

enum AacParseKitItem {
  AACPARSE_ITEM_INPUT = 0,
  AACPARSE_ITEM_OUTPUT = 1,
  AACPARSE_ITEM_PERSIST = 2,
  AACPARSE_ITEM_SCRATCH = 3,
  AACPARSE_ITEM_INPUT_LENGTH = 4,
  AACPARSE_ITEM_RESTART = 5,
  AACPARSE_ITEM_PERSIST_SIZE = 6,
  AACPARSE_ITEM_SCRATCH_SIZE = 7,
  AACPARSE_ITEM_STREAM = 8,
  AACPARSE_ITEM_PARSE_HEADER = 9,
};

struct AacParseKitStream {
  int32_t headerBytes;  // length of the ADIF header found, 0 before
  int32_t channels;
  int32_t samplingRate;
};

constexpr int32_t AACPARSE_OK = 0;
constexpr int32_t AACPARSE_ERR_ITEM = -1;    // unknown item or bad value
constexpr int32_t AACPARSE_ERR_STATE = -2;   // no work area, or no header parsed yet
constexpr int32_t AACPARSE_ERR_HEADER = -3;  // the input holds no ADIF header
constexpr int32_t AACPARSE_ERR_DECODE = -4;  // no raw data block could be cut

uint32_t AacParseKitGetConfig(int32_t item);
int32_t AacParseKitSetConfig(void* persist, int32_t item, uintptr_t value);
int32_t AacParseKitGetStream(void* persist, AacParseKitStream* out);
// Cuts and decodes one raw data block from the input: `*consumed` its
// bytes, `*outputSamples` the 16-bit samples written (all channels).
int32_t AacParseKitExe(void* persist, int32_t* consumed, int32_t* outputSamples);
// Releases what the kit holds outside the work areas.
void AacParseKitRelease(void* persist);
