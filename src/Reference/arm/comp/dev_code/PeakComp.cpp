// The peak compressor and its booster variant (PeakComp.h): configuration
// of the record, the per-frame target search over the peak envelope and the
// per-pair gain smoothing and application.
//
// The envelope follows the larger magnitude of each stereo pair with a fast
// attack and a slow release; the largest envelope of the frame indexes the
// selected curve (interpolated between two neighbours) and gives the target
// gain; the gain state moves towards the target with a rise or fall
// coefficient on every pair, so the gain changes smoothly inside a frame.
//
// Relies on: EffectFixedPoint.h; PeakCompCurves.inc (generated).
#include "PeakComp.h"

#include "EffectFixedPoint.h"
#include "PeakCompCurves.inc"

namespace {

// Q15 shares of the remaining distance covered per stereo pair: attack and release move the
// envelope, rise and fall the gain. At 44100 Hz an attack of 1422 closes about 4.3 % of the gap
// per pair.
struct CompRates {
  int16_t attack, release, rise, fall;
};

// Envelope and gain coefficients by sampling-rate index: 48000, 44100,
// 32000, 24000, 22050, 16000 Hz, and for the booster 11025 and 8000 Hz.
constexpr CompRates kCompRates[] = {
    {1311, 2, 271, 68},  {1422, 2, 295, 74},  {1928, 3, 405, 102},   {2521, 5, 537, 136},
    {2725, 5, 584, 148}, {3641, 7, 799, 204}, {5032, 10, 1147, 295}, {6554, 14, 1560, 405},
};
constexpr int kNormalRates = 6;
constexpr int kBoosterRates = 8;
constexpr int kDefaultRate = 1;  // any index not listed gets the 44100 Hz row

// The null curve, null buffer and length of -1 make CorvaneCompExe return -1 until each is
// configured. The gain state starts at 0, so the first frame fades in from silence.
int InitRecord(CorvaneCompStr* r) {
  if (r == nullptr) return -1;
  r->buffer = nullptr;
  r->frameLength = -1;
  r->rateIndex = -1;
  r->outGain = -1;
  r->outGainCopy = -1;
  r->envelope = 0;
  r->gainState = 0;
  r->curve = nullptr;
  const CompRates& c = kCompRates[kDefaultRate];
  r->envAttack = c.attack;
  r->envRelease = c.release;
  r->gainRise = c.rise;
  r->gainFall = c.fall;
  return 0;
}

// The index is stored as given even when the default row is used. rows separates the variants:
// index 6 selects the 11025 Hz row for the booster and the 44100 Hz row for the normal compressor.
int SetRate(CorvaneCompStr* r, int16_t index, int rows) {
  if (r == nullptr) return -1;
  r->rateIndex = index;
  const CompRates& c = kCompRates[(index >= 0 && index < rows) ? index : kDefaultRate];
  r->envAttack = c.attack;
  r->envRelease = c.release;
  r->gainRise = c.rise;
  r->gainFall = c.fall;
  return 0;
}

// Changes the curve but neither envelope nor gain state, so a new setting is approached smoothly
// from the current gain.
int SetGain(CorvaneCompStr* r, int16_t setting, const int16_t (*curves)[PEAKCOMP_CURVE_LEN]) {
  if (r == nullptr) return -1;
  r->outGain = setting;
  r->outGainCopy = setting;
  r->curve = curves[PeakCompCurveOfSetting(setting)];
  return 0;
}

// Reads the whole frame before any sample is scaled, so a peak late in the frame already
// influences the gain at its start. The envelope carries over to the next frame; the peak starts
// again from 0.
int32_t SearchGain(const int16_t* buffer, int32_t n, int16_t* envelope, const int16_t* curve,
                   int16_t attack, int16_t release) {
  int32_t e = *envelope;
  int32_t peak = 0;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    int32_t l = buffer[i] < 0 ? -int32_t{buffer[i]} : buffer[i];
    int32_t r = buffer[i + 1] < 0 ? -int32_t{buffer[i + 1]} : buffer[i + 1];
    int32_t p = l > r ? l : r;
    // Only -32768 reaches this clamp. It keeps idx at 62 or below, so that curve[idx + 1] is at
    // most entry 63.
    if (p > INT16_MAX) p = INT16_MAX;
    int32_t d = p - e;
    int32_t c = d > 0 ? attack : release;
    // The step is rounded to nearest, so small gaps give none. With the 44100 Hz release of 2 the
    // envelope falls by 1 or 2 per pair while it is more than 8192 above the input, and then
    // holds.
    e += fx::AddSat(0x8000, fx::DblSat(c * d)) >> 16;
    if (e > peak) peak = e;
  }
  *envelope = static_cast<int16_t>(e);
  // Maps the peak onto 63 curve segments: 16384 gives 2064384, so idx is 31 and frac 16384,
  // halfway between entries 31 and 32.
  int32_t t = fx::DblSat(peak * 63);
  int32_t idx = t >> 16;  // 0 to 62
  int32_t frac = (t & 0xFFFF) >> 1;
  int64_t mix = int64_t{curve[idx]} * (32767 - frac) + int64_t{curve[idx + 1]} * frac;
  return fx::Sat32(mix * 2);
}

// Scales both channels of a pair by the same gain, which keeps the stereo balance. An odd last
// value is not touched.
void ApplyGain(int16_t* buffer, int32_t n, int32_t target, int16_t rise, int16_t fall,
               int32_t* gainState, int16_t outScale) {
  int32_t g = *gainState;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    g = PeakCompSmoothGain(g, target, rise, fall);
    // Scales the upper half of the gain state to a factor in which 2048 is unity.
    int32_t gq11 = fx::Hi16(fx::AddSat(0x8000, fx::DblSat((g >> 16) * outScale)));
    for (int k = 0; k < 2; k++) {
      int32_t p = buffer[i + k] * gq11;
      // Four doublings here and one below, then the upper half: p * 32 / 65536, or a division by
      // 2048. With a factor of 4096 a sample of 10000 becomes 20000, while 20000 saturates and
      // comes out as 32767.
      for (int d = 0; d < 4; d++) p = fx::DblSat(p);
      buffer[i + k] = fx::Round16(fx::DblSat(p));
    }
  }
  *gainState = g;
}

}  // namespace

// Maps -9 to -1 onto rows 0 to 8 and 1 to 9 onto rows 9 to 17, so +6 is row 14. Setting 0 and
// anything out of range share row 9 with +1.
int PeakCompCurveOfSetting(int16_t setting) {
  if (setting > 9 || setting < -9) setting = 0;
  if (setting >= 1) return setting + 8;
  if (setting <= -1) return setting + 9;
  return 9;
}

// Moves g by c / 32768 of its distance to the target. In every rate row rise is about four times
// fall, so the gain recovers faster than it drops. The product is split into halves to stay within
// 32 bits: a distance of 268435456 has an upper half of 4096, and with c = 295 the step is 2 * 295
// * 4096 = 2416640.
int32_t PeakCompSmoothGain(int32_t g, int32_t target, int16_t rise, int16_t fall) {
  int32_t d = fx::SubSat(target, g);
  int32_t c = d > 0 ? rise : fall;
  int32_t s = static_cast<int16_t>(d & 0xFFFF);  // the low half read as signed
  g = fx::AddSat(g, fx::DblSat(c * (d >> 16)));
  return fx::AddSat(g, ((c * s) >> 15) * 2);
}

int32_t searchPeakCompGain(const int16_t* buffer, int32_t n, int16_t* envelope,
                           const int16_t* curve, int16_t attack, int16_t release) {
  return SearchGain(buffer, n, envelope, curve, attack, release);
}

void SimplifiedDRC_LinEnvBasedFrameByFrame2(int16_t* buffer, int32_t n, int32_t target,
                                            int16_t rise, int16_t fall, int32_t* gainState,
                                            int16_t outScale) {
  ApplyGain(buffer, n, target, rise, fall, gainState, outScale);
}

int32_t searchPeakCompGain_SB(const int16_t* buffer, int32_t n, int16_t* envelope,
                              const int16_t* curve, int16_t attack, int16_t release) {
  return SearchGain(buffer, n, envelope, curve, attack, release);
}

void SimplifiedDRC_LinEnvBasedFrameByFrame2_SB(int16_t* buffer, int32_t n, int32_t target,
                                               int16_t rise, int16_t fall, int32_t* gainState,
                                               int16_t outScale) {
  ApplyGain(buffer, n, target, rise, fall, gainState, outScale);
}

// ---- normal compressor

int CorvaneCompInit(CorvaneCompStr* record) { return InitRecord(record); }

// Keeps the pointer itself; CorvaneCompExe later overwrites the samples behind it, so the buffer
// has to live until then.
int CorvaneCompInoutConfig(CorvaneCompStr* record, int16_t* buffer) {
  if (record == nullptr) return -1;
  record->buffer = buffer;
  return 0;
}

int CorvaneCompFrameLengConfig(CorvaneCompStr* record, int16_t n) {
  if (record == nullptr) return -1;
  record->frameLength = n;
  return 0;
}

int CorvaneCompSamplingRateConfig(CorvaneCompStr* record, int16_t index) {
  return SetRate(record, index, kNormalRates);
}

int CorvaneCompOutGainConfig(CorvaneCompStr* record, int16_t setting) {
  return SetGain(record, setting, gEnvBasedDRCCurve_PeakComp);
}

// The four settings are independent, so their order is free. Envelope and gain state are kept,
// which lets a running stream be reconfigured without a restart.
int CorvaneCompConfigALL(CorvaneCompStr* record, int16_t* buffer, int16_t n, int16_t index,
                         int16_t setting) {
  if (record == nullptr) return -1;
  CorvaneCompInoutConfig(record, buffer);
  CorvaneCompFrameLengConfig(record, n);
  CorvaneCompOutGainConfig(record, setting);
  return CorvaneCompSamplingRateConfig(record, index);
}

int CorvaneCompExe(CorvaneCompStr* record) {
  if (record == nullptr || record->frameLength <= 0) return -1;
  if (record->buffer == nullptr || record->curve == nullptr) return -1;
  // The target has to be found before the gain is applied, because the second step overwrites the
  // samples the search reads.
  int32_t target = searchPeakCompGain(record->buffer, record->frameLength, &record->envelope,
                                      record->curve, record->envAttack, record->envRelease);
  SimplifiedDRC_LinEnvBasedFrameByFrame2(record->buffer, record->frameLength, target,
                                         record->gainRise, record->gainFall, &record->gainState,
                                         PEAKCOMP_OUT_SCALE);
  return 0;
}

// ---- booster variant

int CorvaneCompInit_SB(CorvaneCompStr* record) { return InitRecord(record); }

int CorvaneCompInoutConfig_SB(CorvaneCompStr* record, int16_t* buffer) {
  return CorvaneCompInoutConfig(record, buffer);
}

int CorvaneCompFrameLengConfig_SB(CorvaneCompStr* record, int16_t n) {
  return CorvaneCompFrameLengConfig(record, n);
}

int CorvaneCompSamplingRateConfig_SB(CorvaneCompStr* record, int16_t index) {
  return SetRate(record, index, kBoosterRates);
}

int CorvaneCompOutGainConfig_SB(CorvaneCompStr* record, int16_t setting) {
  return SetGain(record, setting, gEnvBasedDRCCurve_PeakComp_SB);
}

int CorvaneCompConfigALL_SB(CorvaneCompStr* record, int16_t* buffer, int16_t n, int16_t index,
                            int16_t setting) {
  if (record == nullptr) return -1;
  CorvaneCompInoutConfig_SB(record, buffer);
  CorvaneCompFrameLengConfig_SB(record, n);
  CorvaneCompOutGainConfig_SB(record, setting);
  return CorvaneCompSamplingRateConfig_SB(record, index);
}

// A frame length below 2 is no error here: both loops are skipped, the samples stay as they are
// and the result is 0.
int CorvaneCompExe_SB(CorvaneCompStr* record) {
  if (record == nullptr || record->buffer == nullptr || record->curve == nullptr) return -1;
  int32_t n = record->frameLength;
  int32_t target = searchPeakCompGain_SB(record->buffer, n, &record->envelope, record->curve,
                                         record->envAttack, record->envRelease);
  SimplifiedDRC_LinEnvBasedFrameByFrame2_SB(record->buffer, n, target, record->gainRise,
                                            record->gainFall, &record->gainState,
                                            PEAKCOMP_OUT_SCALE_SB);
  return 0;
}
