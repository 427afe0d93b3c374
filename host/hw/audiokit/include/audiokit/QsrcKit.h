// The sample-rate converter kit the audio capture, the audio writer and
// the Bluetooth mono output run 16-bit PCM through: interleaved input of
// one or two channels at any rate from 8000 to 48000 Hz becomes 16-bit
// mono at the configured output rate (the callers ask for 8000 Hz).
//
// The converter lives in a work area the caller allocates
// (QSRC_GetMemSize bytes) and keeps its state there between calls, so a
// stream may be handed in in pieces of any size: channels are mixed down,
// the signal is low-pass filtered below half the lower of the two rates
// and resampled with a windowed-sinc interpolator. The output runs behind
// the input by the filter's half length (QSRC_DelaySamples input frames);
// nothing is lost, it comes out with the next pieces.
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

struct QSRC_Config {
  int32_t outRate;       // Hz
  int32_t outBits;       // 16 only
  int32_t blockSamples;  // input frames converted in one step (pieces are cut to it)
};

typedef void* QSRC_Handle;

constexpr int32_t QSRC_OK = 0;
constexpr int32_t QSRC_ERR_CONFIG = -1;  // an output rate, width or block size it lacks
constexpr int32_t QSRC_ERR_MEMORY = -2;  // no work area, or one too small
constexpr int32_t QSRC_ERR_INPUT = -3;   // channels other than 1 or 2, or a rate outside the range
constexpr int32_t QSRC_ERR_STATE = -4;   // not set up for input yet
constexpr int32_t QSRC_ERR_OVERFLOW = -5;  // the output room is too small for the piece

// Bytes of the work area for a configuration (0 for a configuration it refuses).
uint32_t QSRC_GetMemSize(const QSRC_Config* config);
// Starts a converter in `memory` (at least QSRC_GetMemSize bytes).
int32_t QSRC_Create(void* memory, uint32_t size, const QSRC_Config* config, QSRC_Handle* handle);
// The input's channel count and rate; restarts the stream.
int32_t QSRC_SetupInput(QSRC_Handle handle, int32_t channels, int32_t rate);
// Converts `frames` interleaved input frames into `out` (room for `room`
// samples); returns the samples written, or a negative error (then
// nothing of the piece was taken).
int32_t QSRC_Process(QSRC_Handle handle, const int16_t* in, int32_t frames, int16_t* out,
                     int32_t room);
// The largest number of samples a piece of `frames` input frames can give.
int32_t QSRC_MaxOutput(QSRC_Handle handle, int32_t frames);
// Input frames the output runs behind.
int32_t QSRC_DelaySamples(QSRC_Handle handle);
// Ends the converter; the work area is the caller's again.
void QSRC_Destroy(QSRC_Handle handle);
