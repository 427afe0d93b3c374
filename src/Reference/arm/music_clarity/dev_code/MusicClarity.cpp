// The music clarity (MusicClarity.h): its filters, configuration, the high-
// band regeneration at 44.1 kHz, the stereo-difference boost, the presence
// peak and the compressor.
//
// Regeneration: the 5 to 10 kHz band of each channel (two band-pass stages)
// is split into its lower (5 to 8 kHz) and upper (8 to 10 kHz) halves; the
// magnitude of a weighted sum of the halves holds their doubled frequencies,
// and a band-pass at 11 to 20 kHz keeps that new top octave, which is added
// to the channel together with a quarter of the stereo difference.
//
// Relies on: the peak compressor (PeakComp.h), EffectFixedPoint.h.
#include "MusicClarity.h"

#include <cstring>
#include <initializer_list>

#include "EffectFixedPoint.h"
#include "PeakComp.h"

// In each band-pass section b1 is 0 and b2 is -b0, which puts zeros at 0 Hz and at half the
// sampling rate: here 4442 + 0 - 4442 = 0, so a constant input fades out.
const int16_t bpfbase_fixed[5] = {4442, 0, -4442, 12266, -7498};
const int16_t bpfll_fixed[5] = {2921, 0, -2921, 16557, -10540};
const int16_t bpflh_fixed[5] = {2055, 0, -2055, 8237, -12273};
const int16_t bpfall_fixed[5] = {7001, 0, -7001, -13937, -2380};
const int16_t bpfhigh_fixed[5] = {7592, 0, -7592, -12465, -1198};
const int16_t bpfhh_fixed[5] = {3711, 0, -3711, -22133, -8960};
// The peak sections leave low frequencies at unit gain. At 48 kHz the b values add up to 4893, and
// 16384 - 20398 + 8907 is 4893 as well. A replacement set should keep this balance or the overall
// level shifts.
const int16_t boost_48k_fixed[5] = {19293, -20398, 5998, 20398, -8907};
const int16_t boost_44k_fixed[5] = {19446, -19291, 5451, 19291, -8514};
const int16_t boost_32k_fixed[5] = {19998, -14361, 3481, 14361, -7096};
const int16_t boost_24k_fixed[5] = {20390, -8993, 2080, 8993, -6087};
const int16_t boost_22k_fixed[5] = {20476, -7270, 1776, 7270, -5868};
const int16_t boost_16k_fixed[5] = {20633, -402, 1212, 402, -5462};

namespace {

// A slot is one running filter's history, not one coefficient set. The base band-pass runs twice
// with the same coefficients and so needs two slots; sharing one would mix the histories of the
// two stages.
enum Slot { kBase1 = 0, kBase2 = 1, kLow = 4, kHigh = 5, kAll = 6, kPresence = 8 };
constexpr int16_t kCompMakeup = 6;
constexpr int16_t kRate44k = 1;

ClarityMemStr Clarity_Mem;
ClarityInternalStr Clarity_Internal;
CorvaneCompStr stCompMem;
// The work buffers are static and shared by the whole engine, so two frames cannot be processed at
// the same time. The per-channel buffers hold MC_WORK_PAIRS values, and the helpers rely on their
// caller to keep n within that.
int16_t buf_tmp[MC_WORK_VALUES];
int16_t baseL[MC_WORK_PAIRS], baseR[MC_WORK_PAIRS];
int16_t medium1[MC_WORK_PAIRS], medium2[MC_WORK_PAIRS];
int16_t medium3[MC_WORK_PAIRS], medium4[MC_WORK_PAIRS];

void Split(const int16_t* frame, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    baseL[i] = frame[2 * i];
    baseR[i] = frame[2 * i + 1];
  }
}

// Taking the magnitude folds the negative half-waves up, which creates the doubled frequencies. A
// low of 4000 and a high of -6000 give 1000 - 3000 = -2000, hence 2000. The sum is at most 24576
// in magnitude, so it fits in 16 bits.
int16_t RectifiedMix(int16_t low, int16_t high) {
  int32_t v = (low >> 2) + (high >> 1);
  if (v < 0) v = -v;
  return fx::Sat16(v);
}

// A quarter of the stereo difference, formed on values shifted up 16 bits.
int32_t QuarterDifference(int16_t l, int16_t r) {
  // For 1000 and 200 the result is 200 at the upper-half scale. The subtraction saturates first:
  // 30000 and -30000 give 8191, not 15000. Multiplying by 65536 brings the value back up without
  // left-shifting a negative number.
  int32_t diff = fx::SubSat(fx::Up16(l), fx::Up16(r));
  return (diff >> 18) * 65536;
}

// Separates the channels, filters them and interleaves them again in place. It overwrites baseL
// and baseR, so the regeneration must have finished with them.
void highBandBoost_fixed(int16_t* output, int32_t n, ClarityInternalStr* in) {
  Split(output, n);
  IIRFilter(baseL, baseL, in->presence, in->state[0][kPresence], n);
  IIRFilter(baseR, baseR, in->presence, in->state[1][kPresence], n);
  for (int32_t i = 0; i < n; i++) {
    output[2 * i] = baseL[i];
    output[2 * i + 1] = baseR[i];
  }
}

void genHighBandSignal_fixed(const int16_t* frame, int16_t* output, int32_t n,
                             ClarityInternalStr* in) {
  Split(frame, n);
  // Two passes in series give steeper band edges than one. Both work in place, so the split below
  // starts from the twice-filtered band.
  for (int slot : {kBase1, kBase2}) {
    IIRFilter(baseL, baseL, in->bpfbase, in->state[0][slot], n);
    IIRFilter(baseR, baseR, in->bpfbase, in->state[1][slot], n);
  }
  IIRFilter(baseL, medium1, in->bpfll, in->state[0][kLow], n);
  IIRFilter(baseL, medium2, in->bpflh, in->state[0][kHigh], n);
  IIRFilter(baseR, medium3, in->bpfll, in->state[1][kLow], n);
  IIRFilter(baseR, medium4, in->bpflh, in->state[1][kHigh], n);
  for (int32_t i = 0; i < n; i++) {
    medium1[i] = RectifiedMix(medium1[i], medium2[i]);
    medium3[i] = RectifiedMix(medium3[i], medium4[i]);
  }
  // Rectifying also leaves a constant part and low-frequency products; this band-pass removes them
  // before the new octave is added.
  IIRFilter(medium1, medium1, in->bpfall, in->state[0][kAll], n);
  IIRFilter(medium3, medium3, in->bpfall, in->state[1][kAll], n);
  for (int32_t i = 0; i < n; i++) {
    // The dry signal comes from frame again, because baseL and baseR now hold only the isolated
    // band. This is why frame and output must be separate buffers only up to each pair: both
    // channels are read before either is written.
    int16_t l = frame[2 * i], r = frame[2 * i + 1];
    int32_t q = QuarterDifference(l, r);
    output[2 * i] = fx::Hi16(fx::AddSat(fx::Up16(l), fx::AddSat(fx::Up16(medium1[i]), q)));
    output[2 * i + 1] = fx::Hi16(fx::AddSat(fx::Up16(r), fx::SubSat(fx::Up16(medium3[i]), q)));
  }
}

// Adding the quarter to the left and taking it from the right keeps the sum and widens the
// difference by half. The pair 1000 and 200 becomes 1200 and 0: the sum stays 1200 and the
// difference grows from 800 to 1200.
void musicClairityEft_fixed_subroutine(const int16_t* frame, int16_t* output, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    int16_t l = frame[2 * i], r = frame[2 * i + 1];
    int32_t q = QuarterDifference(l, r);
    output[2 * i] = fx::Hi16(fx::AddSat(fx::Up16(l), q));
    output[2 * i + 1] = fx::Hi16(fx::SubSat(fx::Up16(r), q));
  }
}

}  // namespace

void IIRFilter(const int16_t* input, int16_t* output, const int16_t* f, int32_t* state, int32_t n) {
  int32_t s1 = state[0], s2 = state[1];
  for (int32_t i = 0; i < n; i++) {
    int32_t x = input[i];
    // A Q14 product doubled is Q15, where 0x4000 is half an output step, so y is rounded. With
    // f[0] at 16384, zero states and x at 100, acc is 3293184; doubled, its upper half is 100.
    int32_t acc = fx::AddSat(fx::AddSat(s1, fx::DblSat(f[0] * x)), 0x4000);
    int32_t y = fx::Hi16(fx::DblSat(acc));
    // s1 takes the old s2, so it must be updated before s2 is replaced. Since x is read before
    // output[i] is written, input and output may be the same buffer.
    s1 = fx::AddSat(s2, fx::DblSat(fx::AddSat(f[1] * x, f[3] * y)));
    s2 = fx::DblSat(fx::AddSat(f[2] * x, f[4] * y));
    output[i] = static_cast<int16_t>(y);
  }
  state[0] = s1;
  state[1] = s2;
}

void initClarity_fixed(ClarityInternalStr* in) {
  in->frameLength = 0;
  in->bpfbase = bpfbase_fixed;
  in->bpfhigh = bpfhigh_fixed;
  in->bpfll = bpfll_fixed;
  in->bpflh = bpflh_fixed;
  in->bpfall = bpfall_fixed;
  in->bpfhh = bpfhh_fixed;
  in->presence = boost_44k_fixed;
  memset(in->state, 0, sizeof in->state);
}

void changedSamplingrate(int16_t index, ClarityInternalStr* in) {
  switch (index) {
    case 0:
      in->presence = boost_48k_fixed;
      break;
    case 2:
      in->presence = boost_32k_fixed;
      break;
    case 3:
      in->presence = boost_24k_fixed;
      break;
    case 4:
      in->presence = boost_22k_fixed;
      break;
    case 5:
      in->presence = boost_16k_fixed;
      break;
    // Index 1 and indices above 5 end here. Such a high index gets the 44.1 kHz peak, but
    // CorvaneMC_Exe runs the regeneration for index 1 alone.
    default:
      in->presence = boost_44k_fixed;
      break;
  }
}

void musicClairity_fixed(const int16_t* frame, int16_t* output, int32_t n, ClarityInternalStr* in) {
  genHighBandSignal_fixed(frame, output, n, in);
  highBandBoost_fixed(output, n, in);
}

void musicClairityEft_fixed(const int16_t* frame, int16_t* output, int32_t n,
                            ClarityInternalStr* in) {
  musicClairityEft_fixed_subroutine(frame, output, n);
  highBandBoost_fixed(output, n, in);
}

int CorvaneMC_Init() {
  // Clears the pointers and the length, so CorvaneMC_Exe answers -1 until both have been
  // configured.
  Clarity_Mem = ClarityMemStr{};
  initClarity_fixed(&Clarity_Internal);
  CorvaneCompInit(&stCompMem);
  CorvaneCompOutGainConfig(&stCompMem, kCompMakeup);
  return 0;
}

int CorvaneMC_Cfg_IO(int16_t* input, int16_t* output) {
  if (input == nullptr || output == nullptr) return 1;
  Clarity_Mem.input = input;
  Clarity_Mem.output = output;
  CorvaneCompInoutConfig(&stCompMem, output);
  return 0;
}

int CorvaneMC_Cfg_FrmLen(int16_t n) {
  if (n <= 0) return 1;
  Clarity_Mem.frameLength = n;
  Clarity_Internal.frameLength = n;
  CorvaneCompFrameLengConfig(&stCompMem, n);
  return 0;
}

int CorvaneMC_Cfg_SampleRate(int16_t index) {
  if (index < 0) return 1;
  Clarity_Mem.rateIndex = index;
  changedSamplingrate(index, &Clarity_Internal);
  CorvaneCompSamplingRateConfig(&stCompMem, index);
  return 0;
}

int CorvaneMC_Cfg_All(int16_t* input, int16_t* output, int16_t n, int16_t index) {
  // All arguments are checked up front, so none of the setters below can refuse its own and a
  // rejected call leaves no partial configuration.
  if (input == nullptr || output == nullptr || n <= 0 || index < 0) return 1;
  CorvaneMC_Cfg_IO(input, output);
  CorvaneMC_Cfg_FrmLen(n);
  CorvaneMC_Cfg_SampleRate(index);
  CorvaneCompConfigALL(&stCompMem, output, n, index, kCompMakeup);
  return 0;
}

int CorvaneMC_Exe() {
  int32_t n = Clarity_Mem.frameLength;
  if (n <= 0 || Clarity_Mem.input == nullptr || Clarity_Mem.output == nullptr) return -1;
  const int16_t* in = Clarity_Mem.input;
  int16_t* out = Clarity_Mem.output;
  // Pieces of at most MC_WORK_PAIRS pairs; the filter states carry across.
  for (int32_t start = 0; start < n; start += MC_WORK_VALUES) {
    // The frame length counts the values of both channels. A frame of 10000 is run as pieces of
    // 8192 and 1808 values, that is 4096 and 904 pairs.
    int32_t count = n - start < MC_WORK_VALUES ? n - start : MC_WORK_VALUES;
    // Halving gives the boosts headroom, and the copy allows the output to overwrite the input
    // when both are the same buffer.
    for (int32_t i = 0; i < count; i++) buf_tmp[i] = static_cast<int16_t>(in[start + i] >> 1);
    if (Clarity_Mem.rateIndex == kRate44k) {
      musicClairity_fixed(buf_tmp, out + start, count / 2, &Clarity_Internal);
    } else {
      musicClairityEft_fixed(buf_tmp, out + start, count / 2, &Clarity_Internal);
    }
    // MC_WORK_VALUES is even, so only the last piece can have an odd count. Its unpaired value is
    // passed on halved but unfiltered, so that it has the same level as the rest before the
    // compressor.
    if (count % 2 != 0) out[start + count - 1] = buf_tmp[count - 1];
  }
  // Runs once over the complete frame, after the last piece, and its makeup gain offsets the
  // halving at the input.
  CorvaneCompExe(&stCompMem);
  return 0;
}

const ClarityInternalStr* MusicClarityInternal() { return &Clarity_Internal; }
