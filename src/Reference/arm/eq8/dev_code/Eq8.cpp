// The eight-band equaliser (Eq8.h): configuration of the record, the preset
// and user gains, the coefficient reload and the per-frame run: halve the
// frame into the output, eight second-order sections one band at a time over
// both channels, then the equaliser's own peak compressor at +6 dB.
//
// Each section feeds the rounding error of its output back into the next
// output (an error residual per band and channel), so a 0 dB band passes the
// signal through exactly and the sections add no rounding drift.
//
// Relies on: the peak compressor (PeakComp.h), EffectFixedPoint.h, the
// generated coefficient tables (Eq8Tables.inc).
#include "Eq8.h"

#include <cstring>

#include "EffectFixedPoint.h"
#include "Eq8Tables.inc"

// Presets for output mode 1 fill rows 0 to 14 and the loudspeaker's fill rows 15 to 29, so mode 6
// reads row 6 or row 21. The loudspeaker rows cannot be derived by limiting the two lowest bands
// alone: mode 2 also loses its +1 in the third band.
const int16_t EQ8GLarray[EQ8_PRESET_ROWS][EQ8_BANDS] = {
    // output mode 1 (headset and other outputs), modes 0 to 14
    {0, 0, 0, 0, 0, 0, 0, 0},
    {6, 0, -5, 0, 1, 2, 4, 4},
    {0, 3, 1, 0, -1, -1, -1, -1},
    {-6, 0, 0, 3, 4, 1, 1, 1},
    {0, 0, 0, 0, 1, 2, 2, 4},
    {6, 4, -1, -1, -1, -1, -1, 0},
    {7, 2, -6, -2, -1, 1, 3, 6},
    {4, 0, 0, 0, -1, -1, -2, 0},
    {0, -1, 4, 3, -1, 0, 0, 0},
    {-5, -1, 0, 0, 1, 2, 5, 5},
    {0, 0, 2, 2, 2, 2, 0, 0},
    {4, 0, 0, 0, 0, 0, 0, 4},
    {6, 1, 1, 0, -2, -2, -1, 0},
    {5, -1, -1, -1, 0, 1, 2, 4},
    {4, 1, 0, -1, -2, -3, 0, 5},
    // output mode 0 (loudspeaker), modes 0 to 14: the two lowest bands never boost
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, -5, 0, 1, 2, 4, 4},
    {0, 0, 0, 0, -1, -1, -1, -1},
    {-6, 0, 0, 3, 4, 1, 1, 1},
    {0, 0, 0, 0, 1, 2, 2, 4},
    {0, 0, -1, -1, -1, -1, -1, 0},
    {0, 0, -6, -2, -1, 1, 3, 6},
    {0, 0, 0, 0, -1, -1, -2, 0},
    {0, -1, 4, 3, -1, 0, 0, 0},
    {-5, -1, 0, 0, 1, 2, 5, 5},
    {0, 0, 2, 2, 2, 2, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 4},
    {0, 0, 1, 0, -2, -2, -1, 0},
    {0, -1, -1, -1, 0, 1, 2, 4},
    {0, 0, 0, -1, -2, -3, 0, 5},
};

namespace {

// One set of filter histories, one compressor and one flag serve whatever record is passed in, so
// the record alone does not hold the whole state of a stream.
EQinternalStr stEQinternal;
CorvaneCompStr CompMem_EQ8;
// -1 after Init, 1 when the active coefficients must be rebuilt, 0 when current.
int16_t ModifyFlag = -1;

constexpr int16_t kCompMakeup = 6;  // +6 dB restores the halving at the input

// The position in this list is the rate index: 0 is 48000 Hz and 5 is 16000 Hz. The same index is
// handed to the compressor, so the order must not change here alone.
const int16_t* const kTables[EQ8_RATES] = {eqiircf_48000_fixed, eqiircf_44100_fixed,
                                           eqiircf_32000_fixed, eqiircf_24000_fixed,
                                           eqiircf_22050_fixed, eqiircf_16000_fixed};
const int16_t* const kRockTables[EQ8_RATES] = {eqiircf_48000_fixed_ROCK, eqiircf_44100_fixed_ROCK,
                                               eqiircf_32000_fixed_ROCK, eqiircf_24000_fixed_ROCK,
                                               eqiircf_22050_fixed_ROCK, eqiircf_16000_fixed_ROCK};

int16_t Clamp(int16_t v, int16_t lo, int16_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Filters one channel of the interleaved frame in place: start is 0 for left and 1 for right, and
// n counts the values of both channels. The state is worked on as a local copy and stored once at
// the end.
void RunChannel(int16_t* frame, int32_t start, int32_t n, EQBandState* s, const int16_t* c) {
  EQBandState st = *s;
  for (int32_t i = start; i < n; i += 2) {
    int32_t x = frame[i];
    int32_t acc = Eq8SectionSum(c, x, st);
    // The two saturating doublings multiply by four, which puts a Q14 product into the upper half
    // of the word: 16384 times 100, times four, is 100 shifted up by 16. The old residual is
    // already at that scale, so it is added only after the second doubling.
    acc = fx::DblSat(acc);
    acc = fx::AddSat(st.err, fx::DblSat(acc));
    int16_t y = fx::Hi16(fx::AddSat(acc, 0x8000));
    // What rounding removed is kept for the next output. With acc at 98304, adding 0x8000 gives
    // 131072, so y is 2 and the residual is -32768. At positive saturation y is 32767 and the
    // residual 65535, so the subtraction does not overflow.
    st.err = acc - (int32_t{y} << 16);
    st.x2 = st.x1;
    st.x1 = static_cast<int16_t>(x);
    st.y2 = st.y1;
    st.y1 = y;
    frame[i] = y;
  }
  *s = st;
}

}  // namespace

// An index outside the range, including the -1 left by Init, gives null; ModCoeff turns that into
// a failure and the old coefficients stay in place.
const int16_t* Eq8CoefficientTable(int32_t rateIndex, bool rock) {
  if (rateIndex < 0 || rateIndex >= EQ8_RATES) return nullptr;
  return rock ? kRockTables[rateIndex] : kTables[rateIndex];
}

EQinternalStr* Eq8InternalState() { return &stEQinternal; }
CorvaneCompStr* Eq8Compressor() { return &CompMem_EQ8; }
int16_t Eq8ModifyFlag() { return ModifyFlag; }

// The left histories occupy the first EQ8_BANDS entries and the right ones the next EQ8_BANDS,
// while both channels share the same five coefficients.
void iir_fixed2(int16_t* frame, EQinternalStr* states, const int16_t* coefficients, int band,
                int32_t n) {
  RunChannel(frame, 0, n, &states->band[band], coefficients);
  RunChannel(frame, 1, n, &states->band[EQ8_BANDS + band], coefficients);
}

int CorvaneMp3EQInit(CorvaneMp3EQStr* record) {
  if (record == nullptr) return -1;
  ModifyFlag = -1;
  record->input = nullptr;
  record->output = nullptr;
  record->pcmCount = -1;
  record->rateIndex = -1;
  record->mode = -1;
  for (int16_t& g : record->gains) g = -1;
  // Only the histories are cleared. The coefficients need no clearing, because the flag of -1
  // keeps the sections from running until a rebuild has succeeded.
  memset(stEQinternal.band, 0, sizeof stEQinternal.band);
  CorvaneCompInit(&CompMem_EQ8);
  CorvaneCompOutGainConfig(&CompMem_EQ8, kCompMakeup);
  return 0;
}

int CorvaneMp3EQConfigInBuf(CorvaneMp3EQStr* record, int16_t* p) {
  if (record == nullptr) return -1;
  record->input = p;
  return 0;
}

int CorvaneMp3EQConfigOutBuf(CorvaneMp3EQStr* record, int16_t* p) {
  if (record == nullptr) return -1;
  record->output = p;
  // The compressor works on the output buffer, so it has to follow each change of that pointer.
  CorvaneCompInoutConfig(&CompMem_EQ8, p);
  return 0;
}

int CorvaneMp3EQConfigPCMNum(CorvaneMp3EQStr* record, int32_t n) {
  // The compressor counts the frame in 16 bits.
  if (record == nullptr || n > INT16_MAX) return -1;
  record->pcmCount = n;
  // Values below the 16-bit range become -1, since a plain cast would turn -40000 into 25536. Zero
  // and negative counts are accepted here and refused by CorvaneMp3EQExe.
  CorvaneCompFrameLengConfig(&CompMem_EQ8, static_cast<int16_t>(n < INT16_MIN ? -1 : n));
  return 0;
}

// This stores the output mode and asks for a rebuild but leaves the gains alone. The gains are
// chosen in CorvaneMp3EQConfigMode, so that call has to come afterwards for the new output to take
// effect.
int CorvaneMp3EQConfigModeOutput(CorvaneMp3EQStr* record, int32_t m) {
  if (record == nullptr) return -1;
  if (m != record->outputMode) {
    ModifyFlag = 1;
    record->outputMode = m;
  }
  return 0;
}

int CorvaneMp3EQConfigMaxMode(CorvaneMp3EQStr* record, int32_t m) {
  if (record == nullptr) return -1;
  record->maximumMode = m;
  return 0;
}

int CorvaneMp3EQConfigSampleRate(CorvaneMp3EQStr* record, int32_t index) {
  if (record == nullptr || index < 0 || index >= EQ8_RATES) return -1;
  if (index != record->rateIndex) {
    ModifyFlag = 1;
    record->rateIndex = index;
  }
  CorvaneCompSamplingRateConfig(&CompMem_EQ8, static_cast<int16_t>(index));
  return 0;
}

// Both refusals come before the first write, so a rejected call leaves mode, gains and flag as
// they were.
int CorvaneMp3EQConfigMode(CorvaneMp3EQStr* record, int32_t mode, const int16_t* userGains) {
  if (record == nullptr || mode < 0 || mode > EQ8_MODE_USER) return -1;
  if (mode == EQ8_MODE_USER && userGains == nullptr) return -1;
  // User mode requests a rebuild even when it is already active, because the gains may differ
  // while the mode number stays the same.
  if (mode != record->mode || mode == EQ8_MODE_USER) {
    ModifyFlag = 1;
    record->mode = mode;
  }
  if (mode == EQ8_MODE_USER) {
    for (int k = 0; k < EQ8_BANDS; k++) {
      record->gains[k] = Clamp(userGains[k], -EQ8_USER_GAIN_LIMIT, EQ8_USER_GAIN_LIMIT);
    }
    // On the loudspeaker the two lowest user bands may cut but not boost: gains starting 5, -3
    // become 0, -3.
    if (record->outputMode == 0) {
      for (int k = 0; k < 2; k++) {
        if (record->gains[k] > 0) record->gains[k] = 0;
      }
    }
  } else {
    int row = record->outputMode == 1 ? mode : mode + 15;
    memcpy(record->gains, EQ8GLarray[row], sizeof record->gains);
  }
  return 0;
}

// Each setter runs even after an earlier one has failed, so accepted values stay stored when the
// result is -1. The output mode is set before the mode because the mode picks its gain row from
// it.
int CorvaneMp3EQConfigAll(CorvaneMp3EQStr* record, int16_t* input, int16_t* output, int32_t n,
                          int32_t index, int32_t mode, int32_t outputMode, int32_t maximumMode,
                          const int16_t* userGains) {
  if (record == nullptr) return -1;
  int result = 0;
  CorvaneMp3EQConfigInBuf(record, input);
  CorvaneMp3EQConfigOutBuf(record, output);
  if (CorvaneMp3EQConfigPCMNum(record, n) != 0) result = -1;
  CorvaneMp3EQConfigMaxMode(record, maximumMode);
  if (CorvaneMp3EQConfigSampleRate(record, index) != 0) result = -1;
  CorvaneMp3EQConfigModeOutput(record, outputMode);
  if (CorvaneMp3EQConfigMode(record, mode, userGains) != 0) result = -1;
  if (result == 0) {
    CorvaneCompConfigALL(&CompMem_EQ8, output, static_cast<int16_t>(n), static_cast<int16_t>(index),
                         kCompMakeup);
  }
  return result;
}

// Each gain step owns 40 values, eight bands of five coefficients, and the clamp keeps the step
// between 0 and 24. A gain of -5 in band 2 gives step 7 and offset 7 * 40 + 2 * 5 = 290. Mode 1
// reads the ROCK tables instead.
int ModCoeff(CorvaneMp3EQStr* record) {
  if (record == nullptr) return -1;
  const int16_t* table = Eq8CoefficientTable(record->rateIndex, record->mode == 1);
  if (table == nullptr) return -1;
  for (int k = 0; k < EQ8_BANDS; k++) {
    int g = Clamp(record->gains[k], -12, 12) + 12;
    memcpy(&stEQinternal.coef[k * 5], &table[g * 40 + k * 5], 5 * sizeof(int16_t));
  }
  return 0;
}

int CorvaneMp3EQExe(CorvaneMp3EQStr* record) {
  if (record == nullptr || record->pcmCount < 1) return -1;
  if (record->mode < 0 || record->input == nullptr || record->output == nullptr) return -1;
  // The flag is cleared only when the rebuild succeeds, so a missing rate is tried again on the
  // next frame. A failure here does not stop mode 0, which needs no coefficients.
  if (ModifyFlag == 1 && ModCoeff(record) == 0) ModifyFlag = 0;
  int32_t n = record->pcmCount;
  // The flat preset copies at full level, with neither the halving nor the compressor; memmove
  // allows the two buffers to overlap.
  if (record->mode == 0) {
    if (record->input != record->output) {
      memmove(record->output, record->input, n * sizeof(int16_t));
    }
    return 0;
  }
  if (ModifyFlag != 0) return -1;  // no rate configured: no coefficients to run
  // Halving leaves the boosting sections headroom. The shift rounds downwards, so -3 becomes -2.
  for (int32_t i = 0; i < n; i++) record->output[i] = static_cast<int16_t>(record->input[i] >> 1);
  for (int k = 0; k < EQ8_BANDS; k++) {
    iir_fixed2(record->output, &stEQinternal, &stEQinternal.coef[k * 5], k, n);
  }
  return CorvaneCompExe(&CompMem_EQ8);
}
