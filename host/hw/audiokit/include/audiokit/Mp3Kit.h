// The MP3 decoder kit (MPEG-1, -2 and 2.5 audio, layers I to III) as the
// codec module sees it: a decoder that lives in two work areas the caller
// allocates (their sizes are configuration items 6 and 7), is set up and
// fed through numbered configuration items, and decodes one frame per
// execute call into 16-bit interleaved PCM.
//
// Items (Mp3KitSetConfig unless noted):
//   0 input pointer, 1 output pointer (room for two frames, 4608 samples:
//   the first frame is held back until the next one confirms its sync),
//   2 persistent work area (starts the decoder in it), 3 scratch area,
//   4 flush (any value: drops the bit reservoir and buffered input),
//   5 output bits per sample (only 16), 6 and 7 the work-area sizes
//   (Mp3KitGetConfig), 9 parse: find the first frame header within the
//   given number of input bytes and fill the output description.
// The kit keeps no global state: several decoders may run side by side.
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

enum Mp3KitItem {
  MP3KIT_ITEM_INPUT = 0,
  MP3KIT_ITEM_OUTPUT = 1,
  MP3KIT_ITEM_PERSIST = 2,
  MP3KIT_ITEM_SCRATCH = 3,
  MP3KIT_ITEM_FLUSH = 4,
  MP3KIT_ITEM_OUTPUT_BITS = 5,
  MP3KIT_ITEM_PERSIST_SIZE = 6,
  MP3KIT_ITEM_SCRATCH_SIZE = 7,
  MP3KIT_ITEM_PARSE = 9,
};

// The stream as last parsed or decoded.
struct Mp3KitOutput {
  int32_t layer;  // 1, 2 or 3
  int32_t samplingRate;
  int32_t bitsPerSample;
  int32_t channels;
};

constexpr int32_t MP3KIT_OK = 0;
constexpr int32_t MP3KIT_ERR_ITEM = -1;    // unknown item or bad value
constexpr int32_t MP3KIT_ERR_STATE = -2;   // no persistent area yet
constexpr int32_t MP3KIT_ERR_HEADER = -3;  // no frame header in the bytes given
constexpr int32_t MP3KIT_ERR_DECODE = -4;  // the frame could not be decoded

uint32_t Mp3KitGetConfig(int32_t item);
// `persist` is the persistent area (for item 2 the area being handed in).
// The output description is written through `out` for item 9 (may be null).
int32_t Mp3KitSetConfig(void* persist, int32_t item, uintptr_t value, Mp3KitOutput* out);
// Decodes from the input item `inputLength` bytes: all of them are taken
// (`*consumed`), the PCM of the frames they complete goes to the output
// item (`*outputBytes`), and `*out` describes it. Negative on error.
int32_t IttiamAudioMp3DecoderExe(void* persist, int32_t inputLength, int32_t* consumed,
                                 int32_t* outputBytes, Mp3KitOutput* out);
// Releases what the decoder holds outside the work areas.
void Mp3KitRelease(void* persist);
