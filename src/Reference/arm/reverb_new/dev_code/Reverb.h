// The reverb of the sound-effects library (type 3 of the multi-effect
// engine): a small feedback delay network adds a late reverberation. The mono
// sum of the frame feeds three damped delay lines, each followed by an
// allpass; the allpass outputs are mixed back into the lines through a fixed
// 3 x 3 matrix and added to the dry signal with opposite signs on left and
// right. Three rooms (modes 1 to 3) differ in line lengths, damping and dry
// and wet weights. The result passes the peak compressor at +6 dB.
//
// A change of mode or rate rebuilds the network at the next Exe, which
// clears the lines (the tail stops); setting the mode it already has changes
// nothing, so the tail carries on from frame to frame.
//
// The externalization runs a second instance (ReverbInstance.h) with its own
// buffers and weights. Results are 0 for success, -1 for a frame length of 0
// or less, an argument out of range or an unconfigured reverb.
//
// Relies on: the peak compressor (PeakComp.h).
#pragma once

#include <cstdint>

constexpr int REVERB_MODES = 4;  // 0 off, 1 to 3 the rooms
constexpr int REVERB_RATES = 6;  // rate indices 0 to 5
constexpr int REVERB_LINES = 3;
constexpr int REVERB_DELAY_BUFFER = 12798;   // the longest room at 48 kHz uses 10607
constexpr int REVERB_ALLPASS_BUFFER = 1222;  // the 48 kHz allpass lines use 1039

// Delay-line lengths, output gains (Q11) and damping poles (Q15) by rate
// index and mode; allpass lengths by rate index; dry and wet weights (Q13)
// by mode.
extern const int16_t DL[REVERB_RATES][REVERB_MODES][REVERB_LINES];
extern const int16_t RT60_A[REVERB_RATES][REVERB_MODES][REVERB_LINES];
extern const int16_t RT60_B[REVERB_RATES][REVERB_MODES][REVERB_LINES];
extern const int16_t ADL[REVERB_RATES][REVERB_LINES];
extern const int16_t Dw[REVERB_MODES];
extern const int16_t Lw[REVERB_MODES];

// Configuration record.
struct CorvaneREVERBMemStr {
  int16_t* input;
  int16_t* output;
  int16_t frameLength;  // -1 until configured
  int16_t rateIndex;    // -1 until configured
  int16_t mode;         // -1 until configured
};

// One line of the network: delay line and allpass line with their current
// positions, output gain and damping pole. Line 3 exists but is never set.
struct ReverbLine {
  int16_t* pDLline;
  int16_t* pDLpos;
  int16_t* pAlline;
  int16_t* pAllpos;
  int16_t a;  // output gain, Q11
  int16_t b;  // damping pole, Q15
};

// Network record.
struct sRevbPara {
  int16_t d;                               // dry weight, Q13
  int16_t r;                               // reverb weight, Q13
  int16_t lpf_b0, lpf_b1, lpf_a0, lpf_a1;  // not used
  ReverbLine line[4];
  int16_t* top_d[4];                   // last element of each delay line
  int16_t* top_a[4];                   // last element of each allpass line
  int16_t lpf_out[4];                  // damped output of each delay line
  int16_t h_1[4];                      // damping filter state of each delay line
  int16_t d_1_0, d_1_1, t_1_0, t_1_1;  // cleared with the network, not used otherwise
};

int CorvaneREVERBInit();
int CorvaneREVERBInOutConfig(int16_t* input, int16_t* output);
// Rate indices 0 to 5; another: -1 and nothing changes.
int CorvaneREVERBSamplingRateConfig(int16_t index);
int CorvaneREVERBFrameLengthConfig(int16_t n);
// Modes 0 to 3; another: -1 and nothing changes.
int CorvaneREVERBModeConfig(int16_t mode);
int CorvaneREVERBConfigAll(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t mode);
int CorvaneREVERB_Exe();

// Builds the network of a mode and rate index in the reverb's own buffers.
int Set_Late_Channel(sRevbPara* network, int16_t mode, int16_t index);
// The per-sample network over `pairs` stereo pairs, in place (input and
// output are the same frame).
void LateReverb(int16_t* input, int16_t* output, int32_t pairs, sRevbPara* network);

// The reverb's network record, for the tests.
const sRevbPara* ReverbNetwork();
