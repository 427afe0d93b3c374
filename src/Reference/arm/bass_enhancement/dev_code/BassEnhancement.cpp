// The bass enhancement (BassEnhancement.h): its filter sets, configuration,
// and the three kernels (earphone, micro-speaker, mixed) over the halved
// frame, followed by the compressor.
//
// Per stereo pair: the mono sum passes two first-order low-pass filters (A,
// then B); the level control follows the envelope of the enhancement signal
// and settles its gain where the cubed, gain-weighted envelope meets a fixed
// target, so quiet bass is lifted more than loud bass; the resonators are
// coupled-form oscillators driven by the difference of their input, each
// ringing at a multiple of the low band.
//
// Relies on: the peak compressor (PeakComp.h), EffectFixedPoint.h.
#include "BassEnhancement.h"

#include <cstring>

#include "EffectFixedPoint.h"
#include "PeakComp.h"

namespace {

// First-order low-pass filters (b, b, a), Q15, bilinear at 44.1 kHz.
const int16_t onepoleLpfCoeff_62Hz_fixed[3] = {144, 144, 32479};
const int16_t onepoleLpfCoeff_100Hz_fixed[3] = {231, 231, 32304};
const int16_t onepoleLpfCoeff_160Hz_fixed[3] = {369, 369, 32029};
const int16_t onepoleLpfCoeff_186Hz_fixed[3] = {428, 428, 31910};
const int16_t onepoleLpfCoeff_250Hz_fixed[3] = {573, 573, 31621};
const int16_t onepoleLpfCoeff_300Hz_fixed[3] = {685, 685, 31396};
const int16_t onepoleLpfCoeff_320Hz_fixed[3] = {730, 730, 31307};
const int16_t onepoleLpfCoeff_400Hz_fixed[3] = {908, 908, 30951};
const int16_t onepoleLpfCoeff_480Hz_fixed[3] = {1083, 1083, 30600};
const int16_t onepoleLpfCoeff_500Hz_fixed[3] = {1127, 1127, 30513};
const int16_t onepoleLpfCoeff_750Hz_fixed[3] = {1663, 1663, 29441};
const int16_t onepoleLpfCoeff_960Hz_fixed[3] = {2100, 2100, 28566};
const int16_t onepoleLpfCoeff_1200Hz_fixed[3] = {2586, 2586, 27595};
const int16_t onepoleLpfCoeff_1500Hz_fixed[3] = {3174, 3174, 26419};
const int16_t k40HzLowPassFilter_fixed[3] = {277, 277, 32212};
const int16_t k60HzLowPassFilter_fixed[3] = {414, 414, 31938};
const int16_t k1200HzLowPassFilter_fixed[3] = {2586, 2586, 27595};
const int16_t k1500HzLowPassFilter_fixed[3] = {3174, 3174, 26419};
const int16_t k1800HzLowPassFilter_fixed[3] = {3742, 3742, 25283};

// Resonators (c0, c1, c2), Q15: c0 the input gain, atan(c2 / c1) the angle.
const int16_t harmoicsExtractingBpfCoeff_250_750Hz_fixed[3] = {23199, 31580, 1592};
const int16_t harmoicsExtractingBpfCoeff_320_960Hz_fixed[3] = {23218, 31240, 2017};
const int16_t harmoicsExtractingBpfCoeff_400_1200Hz_fixed[3] = {23246, 30848, 2493};
const int16_t harmoicsExtractingBpfCoeff_500_1500Hz_fixed[3] = {23288, 30352, 3070};
// In the first row atan(180 / 32720) is about 0.0055 rad, or 38.6 Hz at 44.1 kHz; the next two
// rows give about 58 and 77 Hz, a 2:3:4 ratio. The length of the vector (c1, c2) has to stay below
// 32768, or the oscillation grows instead of dying away; here it is about 32720.
const int16_t k40Hz1stFilter_fixed[3] = {11951, 32720, 180};
const int16_t k40Hz2ndFilter_fixed[3] = {10055, 32696, 270};
const int16_t k40Hz3rdFilter_fixed[3] = {8460, 32672, 360};
const int16_t k60Hz1stFilter_fixed[3] = {11951, 32696, 270};
const int16_t k60Hz2ndFilter_fixed[3] = {10055, 32660, 405};
const int16_t k60Hz3rdFilter_fixed[3] = {8461, 32623, 540};
const int16_t k1200Hz1stFilter_fixed[3] = {12377, 32258, 1721};
const int16_t k1200Hz2ndFilter_fixed[3] = {10422, 31972, 2562};
const int16_t k1200Hz3rdFilter_fixed[3] = {8777, 31666, 3389};
const int16_t k1500Hz1stFilter_fixed[3] = {12381, 32118, 2143};
const int16_t k1500Hz2ndFilter_fixed[3] = {10429, 31744, 3184};
const int16_t k1500Hz3rdFilter_fixed[3] = {8789, 31339, 4203};
const int16_t k1800Hz1stFilter_fixed[3] = {12386, 31972, 2562};
const int16_t k1800Hz2ndFilter_fixed[3] = {10439, 31505, 3798};
const int16_t k1800Hz3rdFilter_fixed[3] = {8803, 30994, 5002};

// Entries of res that a table leaves out are null: the earphone rows fill none, the micro-speaker
// rows one and the mixed rows three.
struct FilterSet {
  const int16_t* lowPassA;
  const int16_t* lowPassB;
  const int16_t* res[3];
};

// Filter sets by device mode and profile.
const FilterSet kEarphone[] = {
    {onepoleLpfCoeff_186Hz_fixed, onepoleLpfCoeff_62Hz_fixed, {}},
    {onepoleLpfCoeff_300Hz_fixed, onepoleLpfCoeff_100Hz_fixed, {}},
    {onepoleLpfCoeff_480Hz_fixed, onepoleLpfCoeff_160Hz_fixed, {}},
    {onepoleLpfCoeff_750Hz_fixed, onepoleLpfCoeff_250Hz_fixed, {}},
};
const FilterSet kMicroSpeaker[] = {
    {onepoleLpfCoeff_750Hz_fixed,
     onepoleLpfCoeff_250Hz_fixed,
     {harmoicsExtractingBpfCoeff_250_750Hz_fixed}},
    {onepoleLpfCoeff_960Hz_fixed,
     onepoleLpfCoeff_320Hz_fixed,
     {harmoicsExtractingBpfCoeff_320_960Hz_fixed}},
    {onepoleLpfCoeff_1200Hz_fixed,
     onepoleLpfCoeff_400Hz_fixed,
     {harmoicsExtractingBpfCoeff_400_1200Hz_fixed}},
    {onepoleLpfCoeff_1500Hz_fixed,
     onepoleLpfCoeff_500Hz_fixed,
     {harmoicsExtractingBpfCoeff_500_1500Hz_fixed}},
};
const FilterSet kMixed[] = {
    {k40HzLowPassFilter_fixed,
     k40HzLowPassFilter_fixed,
     {k40Hz1stFilter_fixed, k40Hz2ndFilter_fixed, k40Hz3rdFilter_fixed}},
    {k60HzLowPassFilter_fixed,
     k60HzLowPassFilter_fixed,
     {k60Hz1stFilter_fixed, k60Hz2ndFilter_fixed, k60Hz3rdFilter_fixed}},
    {k1200HzLowPassFilter_fixed,
     k1200HzLowPassFilter_fixed,
     {k1200Hz1stFilter_fixed, k1200Hz2ndFilter_fixed, k1200Hz3rdFilter_fixed}},
    {k1500HzLowPassFilter_fixed,
     k1500HzLowPassFilter_fixed,
     {k1500Hz1stFilter_fixed, k1500Hz2ndFilter_fixed, k1500Hz3rdFilter_fixed}},
    {k1800HzLowPassFilter_fixed,
     k1800HzLowPassFilter_fixed,
     {k1800Hz1stFilter_fixed, k1800Hz2ndFilter_fixed, k1800Hz3rdFilter_fixed}},
};

// Level-control constants at 44.1 kHz.
constexpr int32_t KATTACK_44K = 29256;
constexpr int32_t KDECAY_44K = 32756;
// The value Level steers its cubed term to; KFEEDBACK_CONSTANT / 32768, about 0.02, is the share
// of the remaining error added to the gain per pair.
constexpr int32_t KINTERGRATION_CONSTANT = 727;
constexpr int32_t KFEEDBACK_CONSTANT = 655;
constexpr int32_t KINTERGRATION_LIMIT = 32767;

// Output-mode profiles: other outputs and the loudspeaker.
constexpr int16_t kProfileOther = 1, kGainOther = 20000;
// Both profiles index kMixed, as CorvaneBEOutModeConfig sets device mode 2 with them: 1 selects
// the k60Hz row, 2 the k1200Hz row. In Q15 the gains are about 0.61 and 0.76.
constexpr int16_t kProfileSpeaker = 2, kGainSpeaker = 25000;
constexpr int16_t kCompMakeup = 6;

BEParameterStr stParameter;
BEParameterStr* pParameter = &stParameter;
BEParameterStr BeMemParameter;
int16_t BE_OutMode = -1;
int16_t DeviceModeORProfileChangedFlag = 0;
// One copy of each filter state serves all device modes. Choosing another filter set does not
// clear it, so the new filter continues from what the former one left; CorvaneBEInit does the
// clearing.
int32_t onepoleLpfMem1_fixed;
int32_t onepoleLpfMem2_fixed;
int16_t harmoicsExtractingBpfMem_fixed[4];
int16_t harmoicsExtractingBpfMem2_fixed[4];
int16_t harmoicsExtractingBpfMem3_fixed[4];
FasdLevelStr FasdLevel_fixed;
FasdLevelStr* BE_STATIC_MEM = &FasdLevel_fixed;
CorvaneCompStr CompMem_BE;
int gCoeffBuilds = 0;

// c[0] serves both input terms because the two b values are equal in every row, so c[1] is not
// read. The state carries b * x + a * y to the next call, scaled so that 65536 is one output step.
// With {277, 277, 32212} and x held at 1000 from a zero state, the first output is (554000 +
// 32768) >> 16 = 8, the state becomes 554000 + 515392 = 1069392, and the second output is 25.
int16_t LowPass(const int16_t* c, int32_t* s, int32_t x) {
  int32_t bx2 = fx::DblSat(c[0] * x);
  int16_t y = fx::Hi16(fx::Sat32(int64_t{*s} + bx2 + 0x8000));
  *s = fx::Sat32(int64_t{bx2} + 2 * int64_t{c[2]} * y);
  return y;
}

// Turns the pair (y, z) by the coefficient angle, shrinks it a little and feeds the input
// difference x - x2 into y alone. A constant input therefore stops driving it after two calls.
// Both new values are computed from the old pair, so mem may be written only after both are known.
int16_t Resonate(const int16_t* c, int16_t* mem, int32_t* err, int32_t x) {
  int32_t x1 = mem[0], x2 = mem[1], y = mem[2], z = mem[3];
  int16_t v =
      fx::Sat16((int64_t{c[0]} * (x - x2) + int64_t{c[1]} * y - int64_t{c[2]} * z + 0x4000) >> 15);
  // The rounding error of the previous result is taken off before this one is rounded, so that
  // errors cancel over time instead of building up in the slowly decaying loop. The error word is
  // shared, so in the mixed kernel it passes from one resonator to the next.
  int32_t w = fx::Sat32(2 * (int64_t{c[1]} * z + int64_t{c[2]} * y) - *err);
  int16_t zn = fx::Hi16(fx::AddSat(w, 0x8000));
  *err = fx::Wrap32((int64_t{zn} << 16) - w);
  mem[1] = static_cast<int16_t>(x1);
  mem[0] = static_cast<int16_t>(x);
  mem[2] = v;
  mem[3] = zn;
  return zn;
}

// Envelope and level gain on h; returns the level-controlled value.
int16_t Level(FasdLevelStr* lv, int32_t h) {
  // Widened to 32 bits first, so -32768 gives 32768 here and is clamped when the envelope is
  // stored.
  int32_t a = h < 0 ? -h : h;
  int32_t e = lv->envelope;
  if (a > e) {
    // From an envelope of 0, an input of 10000 leaves 10000 - 8928 = 1072 after one pair.
    e = a - (((a - e) * KATTACK_44K + 0x4000) >> 15);
  } else {
    // The remaining gap is rounded to nearest, so the fall stops once the envelope is within 1365
    // of the input: 1365 * 32756 / 32768 rounds back to 1365. In silence the envelope rests there
    // and not at 0.
    e = a + (((e - a) * KDECAY_44K + 0x4000) >> 15);
  }
  lv->envelope = fx::Sat16(e);
  int32_t g = lv->g;
  // t becomes (envelope * gain)^2 * gain, scaled down and clamped at each stage so the next
  // product fits 32 bits. Its balance point ties gain to envelope^(-2/3): a full-scale envelope
  // settles near g = 913, a quarter of it near 2300, about 2.5 times the gain.
  int32_t t = fx::Sat16((lv->envelope * g + 0x4000) >> 15);
  t = fx::Sat16((t * t + 0x200) >> 10);
  t = fx::Sat16((t * g + 0x200) >> 10);
  // The step is uneven: at t = 0 the gain rises by 15 per pair, so climbing from 0 to the limit
  // takes about 2185 pairs, while t at 32767 lowers it by 640. Between t = 702 and 752 the step
  // rounds to 0 and the gain rests.
  g += (KFEEDBACK_CONSTANT * (KINTERGRATION_CONSTANT - t) + 0x4000) >> 15;
  if (g > KINTERGRATION_LIMIT) g = KINTERGRATION_LIMIT;
  lv->g = fx::Sat16(g);
  // The shifts amount to g * h / 2048, so 2048 is unity gain and the limit of 32767 is nearly 16
  // times.
  return fx::Sat16(((int64_t{lv->g >> 1} * h * 64) + 0x8000) >> 16);
}

// Q15 product rounded to nearest. The kernels pass values in the 16-bit range, which keeps the
// product inside 32 bits.
int32_t Scaled(int32_t v, int16_t gain) { return (v * gain + 0x4000) >> 15; }

}  // namespace

// The bounds checked here are the row counts of the tables and must change with them. The
// sampling-rate index plays no part in the choice.
void mapCoeff44k_fixed(BEParameterStr* p) {
  const FilterSet* set = nullptr;
  int16_t prof = p->profile;
  switch (p->deviceMode) {
    case 0:
      if (prof >= 0 && prof < 4) set = &kEarphone[prof];
      break;
    case 1:
      if (prof >= 0 && prof < 4) set = &kMicroSpeaker[prof];
      break;
    case 2:
      if (prof >= 0 && prof < 5) set = &kMixed[prof];
      break;
    default:
      break;
  }
  // Leaving before anything is written keeps the record's pointers consistent; straight after
  // CorvaneBEInit they are still null and the kernels return -1.
  if (set == nullptr) return;
  p->lowPassA = set->lowPassA;
  p->lowPassB = set->lowPassB;
  p->lowPassAState = &onepoleLpfMem1_fixed;
  p->lowPassBState = &onepoleLpfMem2_fixed;
  if (p->deviceMode == 0) return;  // the earphone kernel has no resonator
  p->resonator[0] = set->res[0];
  p->resonatorMem[0] = harmoicsExtractingBpfMem_fixed;
  if (p->deviceMode == 2) {
    p->resonator[1] = set->res[1];
    p->resonator[2] = set->res[2];
    p->resonatorMem[1] = harmoicsExtractingBpfMem2_fixed;
    p->resonatorMem[2] = harmoicsExtractingBpfMem3_fixed;
  }
}

// Works in place on the halved frame. m is taken from both channels before either is written, and
// a last value without a partner is left alone.
int CorvaneBEearphoneExe(BEParameterStr* p) {
  if (p->lowPassA == nullptr || p->lowPassB == nullptr) return -1;
  int16_t* f = p->output;
  for (int32_t i = 0; i + 1 < p->count; i += 2) {
    int32_t m = (f[i] + f[i + 1]) >> 1;
    int32_t y1 = LowPass(p->lowPassA, p->lowPassAState, m);
    int32_t y2 = LowPass(p->lowPassB, p->lowPassBState, y1);
    int32_t add = Scaled(Level(BE_STATIC_MEM, y2), p->gain);
    // The filtered low band and the enhancement are both subtracted, so the enhancement enters
    // with inverted sign; the sum can leave the 16-bit range and is clamped.
    f[i] = fx::Sat16(f[i] - y1 - add);
    f[i + 1] = fx::Sat16(f[i + 1] - y1 - add);
  }
  return 0;
}

int CorvaneBEMicroSpkExe(BEParameterStr* p) {
  if (p->lowPassA == nullptr || p->lowPassB == nullptr || p->resonator[0] == nullptr ||
      p->resonatorMem[0] == nullptr) {
    return -1;
  }
  int16_t* f = p->output;
  for (int32_t i = 0; i + 1 < p->count; i += 2) {
    int32_t m = (f[i] + f[i + 1]) >> 1;
    int32_t y1 = LowPass(p->lowPassA, p->lowPassAState, m);
    int32_t y2 = LowPass(p->lowPassB, p->lowPassBState, y1);
    // The level control comes before the resonator here, so the resonator is driven at an already
    // evened level; the mixed kernel has the opposite order.
    int32_t hg = Level(BE_STATIC_MEM, y2);
    int32_t z = Resonate(p->resonator[0], p->resonatorMem[0], &BE_STATIC_MEM->err, hg);
    int32_t add = Scaled(z, p->gain);
    f[i] = fx::Sat16(f[i] - y1 - add);
    f[i + 1] = fx::Sat16(f[i + 1] - y1 - add);
  }
  return 0;
}

int CorvaneBEMixedExe(BEParameterStr* p) {
  if (p->lowPassA == nullptr || p->lowPassB == nullptr) return -1;
  for (int k = 0; k < 3; k++) {
    if (p->resonator[k] == nullptr || p->resonatorMem[k] == nullptr) return -1;
  }
  int16_t* f = p->output;
  for (int32_t i = 0; i + 1 < p->count; i += 2) {
    int32_t m = (f[i] + f[i + 1]) >> 1;
    int32_t y1 = LowPass(p->lowPassA, p->lowPassAState, m);
    int32_t y2 = LowPass(p->lowPassB, p->lowPassBState, y1);
    int32_t h = 0;
    for (int k = 0; k < 3; k++) {
      // The three resonators run in a fixed order because each takes the error word the one before
      // it left; reordering them changes the low bits of the result.
      h += Resonate(p->resonator[k], p->resonatorMem[k], &BE_STATIC_MEM->err, y2);
    }
    // The level control acts on the sum of the resonators, which is clamped first as three 16-bit
    // values can exceed the range.
    int32_t add = Scaled(Level(BE_STATIC_MEM, fx::Sat16(h)), p->gain);
    // Just half of the filtered low band is removed, where the other two kernels take out all of
    // it.
    f[i] = fx::Sat16(f[i] - (y1 >> 1) - add);
    f[i + 1] = fx::Sat16(f[i + 1] - (y1 >> 1) - add);
  }
  return 0;
}

// Has to run before the configuration calls, as it wipes the record. Afterwards the frame length
// is 0 and CorvaneBEExe returns -1 until a length, buffers and an output mode are set.
int CorvaneBEInit() {
  memset(&BeMemParameter, 0xFF, sizeof BeMemParameter);
  pParameter = &stParameter;
  memset(&stParameter, 0, sizeof stParameter);
  stParameter.deviceMode = 2;
  // A value outside 0 to 2 makes the first valid CorvaneBEOutModeConfig call count as a change, so
  // the filters get built.
  BE_OutMode = -1;
  DeviceModeORProfileChangedFlag = 0;
  // Start from silence: filter, resonator and level states.
  onepoleLpfMem1_fixed = onepoleLpfMem2_fixed = 0;
  memset(harmoicsExtractingBpfMem_fixed, 0, sizeof harmoicsExtractingBpfMem_fixed);
  memset(harmoicsExtractingBpfMem2_fixed, 0, sizeof harmoicsExtractingBpfMem2_fixed);
  memset(harmoicsExtractingBpfMem3_fixed, 0, sizeof harmoicsExtractingBpfMem3_fixed);
  FasdLevel_fixed = FasdLevelStr{};
  gCoeffBuilds = 0;
  CorvaneCompInit(&CompMem_BE);
  // Must follow CorvaneCompInit, which sets the curve to null.
  CorvaneCompOutGainConfig(&CompMem_BE, kCompMakeup);
  return 0;
}

int CorvaneBESamplingRateConfig(int16_t index) {
  pParameter->rateIndex = index;
  CorvaneCompSamplingRateConfig(&CompMem_BE, index);
  return 0;
}

// Takes effect in two parts: CorvaneBEExe picks the kernel by this mode at the next frame, but the
// filters follow only when they are rebuilt, for example by CorvaneBECoeffConfig.
int CorvaneBEDeviceModeConfig(int16_t mode) {
  pParameter->deviceMode = mode;
  DeviceModeORProfileChangedFlag = 1;
  return 0;
}

int CorvaneBEProfileConfig(int16_t profile) {
  if (profile != pParameter->profile) {
    pParameter->profile = profile;
    DeviceModeORProfileChangedFlag = 1;
  }
  return 0;
}

// The compressor gets the output buffer, since it works in place on what the kernels leave there.
int CorvaneBEInOutBufConfig(int16_t* input, int16_t* output) {
  pParameter->input = input;
  pParameter->output = output;
  CorvaneCompInoutConfig(&CompMem_BE, output);
  return 0;
}

int CorvaneBECoeffConfig() {
  mapCoeff44k_fixed(pParameter);
  gCoeffBuilds++;
  return 0;
}

// Modes 1 and 2 overwrite device mode, profile and gain, so individual settings have to come after
// this call. Repeating the current mode leaves them alone; an invalid mode changes nothing.
int CorvaneBEOutModeConfig(int16_t m) {
  if (m < 0 || m > 2) return -1;
  if (m == BE_OutMode) return 0;
  BE_OutMode = m;
  if (m == 1) {
    pParameter->deviceMode = 2;
    pParameter->profile = kProfileOther;
    pParameter->gain = kGainOther;
  } else if (m == 2) {
    pParameter->deviceMode = 2;
    pParameter->profile = kProfileSpeaker;
    pParameter->gain = kGainSpeaker;
  }
  return CorvaneBECoeffConfig();
}

int CorvaneBEFrameLengthConfig(int16_t n) {
  pParameter->count = n;
  CorvaneCompFrameLengConfig(&CompMem_BE, n);
  return 0;
}

int CorvaneBEInputGainConfig(int16_t g) {
  pParameter->inputGain = g;
  return 0;
}

int CorvaneBEGainConfig(int16_t g) {
  pParameter->gain = g;
  return 0;
}

// An invalid output mode gives -1, yet the rate, buffers and frame length are already stored by
// then.
int CorvaneBEConfigALL(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t m) {
  CorvaneBESamplingRateConfig(index);
  CorvaneBEInOutBufConfig(input, output);
  CorvaneBEFrameLengthConfig(n);
  int result = CorvaneBEOutModeConfig(m);
  CorvaneCompConfigALL(&CompMem_BE, output, n, index, kCompMakeup);
  return result;
}

int CorvaneBEExe() {
  BEParameterStr* p = pParameter;
  int32_t n = p->count;
  if (n <= 0) return -1;
  if (p->input == nullptr || p->output == nullptr) return -1;
  if (BE_OutMode == 0) {
    // Switched off, the frame is copied at full level, without halving or compressor, and the
    // filter states stay frozen. memmove allows the two buffers to overlap.
    if (p->input != p->output) memmove(p->output, p->input, n * sizeof(int16_t));
    return 0;
  }
  if (BE_OutMode < 0) return -1;  // no filter set chosen yet
  // Halved into the output: the caller's source frame stays as it was.
  for (int32_t i = 0; i < n; i++) p->output[i] = static_cast<int16_t>(p->input[i] >> 1);
  int result;
  switch (p->deviceMode) {
    case 0:
      result = CorvaneBEearphoneExe(p);
      break;
    case 1:
      result = CorvaneBEMicroSpkExe(p);
      break;
    case 2:
      result = CorvaneBEMixedExe(p);
      break;
    default:
      result = -1;
      break;
  }
  // Runs even when the kernel failed, in which case the output is the halved frame, compressed.
  // Its own result is not passed on.
  CorvaneCompExe(&CompMem_BE);
  return result;
}

const BEParameterStr* BassEnhancementParameters() { return pParameter; }
int16_t BassEnhancementOutMode() { return BE_OutMode; }
const FasdLevelStr* BassEnhancementLevel() { return BE_STATIC_MEM; }
int BassEnhancementCoeffBuilds() { return gCoeffBuilds; }
