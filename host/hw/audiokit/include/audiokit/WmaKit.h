// The WMA decoder kit (stand-in of our own over libavcodec's WMA version 1,
// version 2 and professional decoders).
//
// A decoder is made for one stream from its wave format (format tag 0x160
// version 1, 0x161 version 2, 0x162 professional, with the codec-specific
// bytes of the stream) and the PCM wanted (16-bit, at most 2 channels;
// more channels are cut to the first two). It runs as a state machine:
// WMAProRawDecDecode works until it either needs more input (the caller
// then hands bytes with WMAProGetMoreData; the kit cuts them into packets
// of the stream's block alignment) or has samples ready (taken with
// WMAProRawDecGetPCM, interleaved). A stream it cannot decode any further
// gives WMAKIT_BROKEN: the caller resets it and goes on with new input.
//
// Relies on libavcodec.
#pragma once

#include <cstdint>

struct WmaKitInput {
  uint16_t formatTag;  // 0x160, 0x161 or 0x162
  uint16_t channels;
  uint32_t sampleRate;
  uint32_t bytesPerSecond;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  const uint8_t* codecData;
  uint32_t codecDataSize;
};

struct WmaKitOutput {
  uint16_t channels;  // 1 or 2
  uint32_t sampleRate;
  uint16_t bitsPerSample;  // 16
  uint16_t extensible;     // described as an extensible wave format
};

enum WmaKitResult : int {
  WMAKIT_OK = 0,
  WMAKIT_NEED_INPUT = 1,
  WMAKIT_SAMPLES_READY = 2,
  WMAKIT_BROKEN = 6,
  WMAKIT_ERROR = -1,
};

struct WmaKitDecoder;

// WMAKIT_OK and the decoder with its samples per frame (per channel), or
// WMAKIT_ERROR for a format it does not decode.
int WMAProRawDecInit(const WmaKitInput* in, const WmaKitOutput* out, WmaKitDecoder** decoder,
                     uint32_t* samplesPerFrame);
int WMAProRawDecDecode(WmaKitDecoder* decoder);
// Takes `size` bytes of the stream (`last`: no more will come).
int WMAProGetMoreData(WmaKitDecoder* decoder, const uint8_t* data, uint32_t size, int last);
// Up to `maxSamples` samples a channel into `pcm`; the count goes to
// `samples`. WMAKIT_ERROR when none are ready.
int WMAProRawDecGetPCM(WmaKitDecoder* decoder, int16_t* pcm, uint32_t maxSamples,
                       uint32_t* samples);
// Forgets buffered input and samples (after a seek or a broken stream).
void WMAProRawDecReset(WmaKitDecoder* decoder);
void WMAProRawDecDelete(WmaKitDecoder* decoder);
