// The bass enhancement of the sound-effects library: the low band of the mono
// sum is driven through a level control and, in the micro-speaker and mixed
// device modes, through resonators that produce tones above the fundamental;
// the result is mixed into both channels with a reduced copy of the incoming
// low band, and the frame passes the peak compressor at +6 dB. Three device
// modes exist (0 earphone, 1 micro-speaker, 2 mixed), each with its filter
// profiles; the output mode chooses the mixed mode with a low profile on
// other outputs (1) and a higher one on the loudspeaker (2), or switches the
// effect off (0). All coefficients are those of 44.1 kHz.
//
// The input frame is halved into the output and never written.
//
// Results are 0 for success, -1 for a frame length of 0 or less, an output
// mode above 2, an unknown device mode or an engine whose output mode was
// never configured.
//
// Relies on: the peak compressor (PeakComp.h).
#pragma once

#include <cstdint>

// Parameter record.
struct BEParameterStr {
  int16_t* input;
  int16_t* output;
  int16_t rateIndex;        // stored; passed to the compressor
  int16_t deviceMode;       // 0 earphone, 1 micro-speaker, 2 mixed
  int16_t count;            // 16-bit values per frame
  int16_t inputGain;        // stored only
  int16_t gain;             // level of the added component, Q15
  int16_t profile;          // filter set within the device mode
  const int16_t* lowPassA;  // (b, b, a), Q15
  const int16_t* lowPassB;
  int32_t* lowPassAState;
  int32_t* lowPassBState;
  const int16_t* resonator[3];  // (c0, c1, c2), Q15
  int16_t* resonatorMem[3];     // (x1, x2, y, z)
};

// Level state: envelope, level gain and the rounding error word shared by
// the resonators.
struct FasdLevelStr {
  int16_t envelope;
  int16_t g;
  int32_t err;
};

int CorvaneBEInit();
int CorvaneBESamplingRateConfig(int16_t index);
int CorvaneBEDeviceModeConfig(int16_t mode);
int CorvaneBEProfileConfig(int16_t profile);
int CorvaneBEInOutBufConfig(int16_t* input, int16_t* output);
int CorvaneBECoeffConfig();
// 0 off, 1 other outputs, 2 loudspeaker; the filters are rebuilt only when
// the output mode changes.
int CorvaneBEOutModeConfig(int16_t m);
int CorvaneBEFrameLengthConfig(int16_t n);
int CorvaneBEInputGainConfig(int16_t g);
int CorvaneBEGainConfig(int16_t g);
int CorvaneBEConfigALL(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t m);
int CorvaneBEExe();

// Chooses the filter set of the record's device mode and profile; a profile
// outside the device mode's rows leaves the previous filters.
void mapCoeff44k_fixed(BEParameterStr* p);

// The kernels over the output frame (already halved), count / 2 pairs;
// -1 when the record lacks a filter the kernel needs.
int CorvaneBEearphoneExe(BEParameterStr* p);
int CorvaneBEMicroSpkExe(BEParameterStr* p);
int CorvaneBEMixedExe(BEParameterStr* p);

// The engine's state, for the tests: the parameter record, the output mode,
// the level state and how often the filters were rebuilt since Init.
const BEParameterStr* BassEnhancementParameters();
int16_t BassEnhancementOutMode();
const FasdLevelStr* BassEnhancementLevel();
int BassEnhancementCoeffBuilds();
