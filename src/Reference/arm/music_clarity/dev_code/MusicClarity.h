// The music clarity of the sound-effects library. At 44.1 kHz it regenerates
// a top octave: it isolates the 5 to 10 kHz band of each channel, rectifies a
// weighted mix of its lower and upper halves (which doubles the frequencies),
// keeps the 11 to 20 kHz part of the result and adds it to the signal with a
// stereo-difference boost; a +5 dB presence peak near 4.8 kHz follows. At the
// other rates only the difference boost and the presence peak run. The frame
// then passes the peak compressor at +6 dB.
//
// Configuration answers 1 for a refused argument (nothing changes) and 0 for
// success; Exe answers -1 for an unconfigured engine or a frame length of 0
// or less. A frame longer than the work buffers is processed in pieces.
//
// Relies on: the peak compressor (PeakComp.h).
#pragma once

#include <cstdint>

constexpr int MC_WORK_VALUES = 8192;  // buf_tmp; bounds one piece of the frame
constexpr int MC_WORK_PAIRS = MC_WORK_VALUES / 2;
constexpr int MC_STATE_SLOTS = 9;

// Second-order sections, Q14 (b0, b1, b2, a1, a2), a1 and a2 adding.
extern const int16_t bpfbase_fixed[5];
extern const int16_t bpfll_fixed[5];
extern const int16_t bpflh_fixed[5];
extern const int16_t bpfall_fixed[5];
extern const int16_t bpfhigh_fixed[5];
extern const int16_t bpfhh_fixed[5];
extern const int16_t boost_48k_fixed[5];
extern const int16_t boost_44k_fixed[5];
extern const int16_t boost_32k_fixed[5];
extern const int16_t boost_24k_fixed[5];
extern const int16_t boost_22k_fixed[5];
extern const int16_t boost_16k_fixed[5];

struct ClarityMemStr {
  int16_t* input;
  int16_t* output;
  int16_t frameLength;
  int16_t rateIndex;
};

struct ClarityInternalStr {
  int32_t frameLength;
  const int16_t* bpfbase;
  const int16_t* bpfhigh;
  const int16_t* bpfll;
  const int16_t* bpflh;
  const int16_t* bpfall;
  const int16_t* bpfhh;
  const int16_t* presence;
  // Filter states (s1, s2) per channel (left, then right) and slot: 0 and 1
  // the two base band-pass stages, 4 and 5 the lower and upper halves, 6 the
  // regenerated band, 8 the presence peak.
  int32_t state[2][MC_STATE_SLOTS][2];
};

int CorvaneMC_Init();
int CorvaneMC_Cfg_IO(int16_t* input, int16_t* output);
int CorvaneMC_Cfg_FrmLen(int16_t n);
int CorvaneMC_Cfg_SampleRate(int16_t index);
int CorvaneMC_Cfg_All(int16_t* input, int16_t* output, int16_t n, int16_t index);
int CorvaneMC_Exe();

void initClarity_fixed(ClarityInternalStr* internal);
void changedSamplingrate(int16_t index, ClarityInternalStr* internal);
// One piece of at most MC_WORK_PAIRS pairs: `frame` holds the halved input,
// `output` receives the processed values.
void musicClairity_fixed(const int16_t* frame, int16_t* output, int32_t n,
                         ClarityInternalStr* internal);
void musicClairityEft_fixed(const int16_t* frame, int16_t* output, int32_t n,
                            ClarityInternalStr* internal);
// Transposed direct form II over n samples, saturating, the state (s1, s2)
// written back.
void IIRFilter(const int16_t* input, int16_t* output, const int16_t* filter, int32_t* state,
               int32_t n);

// The engine's internal record, for the tests.
const ClarityInternalStr* MusicClarityInternal();
