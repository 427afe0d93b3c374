// The booster's RMS compressor (SoundBooster.h): configuration, the level
// of a frame's mid signal in dB from a log2 table, the target gain for the
// excess over the threshold (halved: 2:1), and the smoothed Q15 gain applied
// to every value.
//
// Relies on: the peak compressor's gain smoother (PeakComp.h),
// EffectFixedPoint.h, the tables generated into SbTables.inc.
#include "SbRms.h"

#include <bit>

#include "EffectFixedPoint.h"
#include "PeakComp.h"
#include "SoundBooster.h"

namespace {

struct RmsRates {
  int16_t rise, fall;
};
// Gain coefficients by rate index; any other index gets the 44100 Hz row.
constexpr RmsRates kRmsRates[SB_RATES] = {{271, 68},  {295, 74},  {405, 102},  {537, 136},
                                          {584, 148}, {799, 204}, {1147, 295}, {1560, 405}};
constexpr int kDefaultRate = 1;
constexpr int16_t kOutGainNotSet = 100;
constexpr int32_t kSilenceDb = -90;
constexpr int32_t kDbPerLog2Q13 = 24660;  // 10 log10(2), Q13
constexpr int32_t kNoAttenuation = 0x7FFF0000;
constexpr int kAttenSteps = 12;  // gReferenceLogVal_sRMS covers 0 to 12 dB

CorvaneRMSStr stRMSMem;

}  // namespace

CorvaneRMSStr* SbRmsMem() { return &stRMSMem; }
const CorvaneRMSStr* SoundBoosterRms() { return &stRMSMem; }

namespace {

int32_t LevelQ16(const int16_t* buffer, int32_t n, int16_t reciprocal, const int16_t* logTable) {
  int64_t acc = 0;
  int k = 1;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    int32_t m = (buffer[i] >> 1) + (buffer[i + 1] >> 1);
    acc += fx::DblSat(m * m) >> k;
    if (acc > 0x40000000) {
      acc >>= 1;
      k++;
    }
  }
  k -= 1;
  int32_t p = fx::DblSat(static_cast<int32_t>(acc));
  p = static_cast<int32_t>((int64_t{p} * reciprocal) >> 16);
  p = fx::DblSat(p);
  if (p <= 0) return kSilenceDb * 65536;
  int b = 31 - std::countl_zero(static_cast<uint32_t>(p));
  int32_t norm = p << (30 - b);
  int32_t i = (norm >> 25) - 32;
  int32_t f = (norm >> 10) & 0x7FFF;
  int32_t mant = logTable[i] + ((f * (logTable[i + 1] - logTable[i])) >> 15);
  int32_t log2q9 = ((b + k - 30) << 9) + (mant >> 6);
  return (log2q9 * kDbPerLog2Q13) >> 6;  // Q9 x Q13 = Q22, to Q16
}

}  // namespace

int32_t SbRmsLevelQ16(const int16_t* buffer, int32_t n, int16_t reciprocal) {
  return LevelQ16(buffer, n, reciprocal, table_sRMS);
}

int32_t searchRMSGain(const int16_t* buffer, int32_t n, int16_t reciprocal,
                      const int16_t* gainTable, int16_t ratioFlag, int16_t threshold,
                      const int16_t* logTable) {
  int32_t level = LevelQ16(buffer, n, reciprocal, logTable);
  if ((level >> 16) < threshold) return kNoAttenuation;
  int32_t x = level - threshold * 65536;
  if (ratioFlag) x >>= 1;
  int32_t j = x >> 16;
  int32_t f = (x & 0xFFFF) >> 1;
  if (j >= kAttenSteps) {  // beyond the table: its full 12 dB
    j = kAttenSteps - 1;
    f = 32767;
  }
  int64_t g = int64_t{gainTable[j]} * (32767 - f) + int64_t{gainTable[j + 1]} * f;
  return fx::Sat32(g * 2);
}

void SimplifiedComp_RmsPowerBasedFrameByFrame2(int16_t* buffer, int32_t n, int32_t target,
                                               int16_t rise, int16_t fall, int32_t* gainState,
                                               int16_t outScale) {
  int32_t g = *gainState;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    g = PeakCompSmoothGain(g, target, rise, fall);
    int32_t gq15 = fx::Hi16(fx::AddSat(0x8000, fx::DblSat((g >> 16) * outScale)));
    buffer[i] = fx::Round16(fx::DblSat(buffer[i] * gq15));
    buffer[i + 1] = fx::Round16(fx::DblSat(buffer[i + 1] * gq15));
  }
  *gainState = g;
}

int CorvaneRMSInit() {
  stRMSMem = CorvaneRMSStr{};
  stRMSMem.frameLength = -1;
  stRMSMem.rateIndex = -1;
  stRMSMem.ratioFlag = 1;
  stRMSMem.outGain = kOutGainNotSet;
  stRMSMem.gainRise = kRmsRates[kDefaultRate].rise;
  stRMSMem.gainFall = kRmsRates[kDefaultRate].fall;
  return 0;
}

int CorvaneRMSInoutConfig(int16_t* buffer) {
  stRMSMem.buffer = buffer;
  return 0;
}

int CorvaneRMSModeConfig(int16_t m) {
  if (m != stRMSMem.mode) stRMSMem.mode = m;
  return 0;
}

int CorvaneRMSFrameLengConfig(int16_t n) {
  if (n <= 0) return -1;
  if (n != stRMSMem.frameLength) {
    stRMSMem.frameLength = n;
    int32_t pairs = n >> 1;
    int32_t r = pairs > 0 ? 32768 / pairs : 32767;
    stRMSMem.reciprocal = static_cast<int16_t>(r > 32767 ? 32767 : r);
  }
  return 0;
}

int CorvaneRMSSamplingRateConfig(int16_t index) {
  if (index != stRMSMem.rateIndex) {
    stRMSMem.rateIndex = index;
    const RmsRates& c = kRmsRates[(index >= 0 && index < SB_RATES) ? index : kDefaultRate];
    stRMSMem.gainRise = c.rise;
    stRMSMem.gainFall = c.fall;
  }
  return 0;
}

int CorvaneRMSOutGainConfig(int16_t g) {
  if (g != stRMSMem.outGain) {
    stRMSMem.outGain = g;
    stRMSMem.threshold = g < 0 ? g : 0;
  }
  return 0;
}

int CorvaneRMSConfigALL(int16_t* buffer, int16_t n, int16_t index, int16_t g, int16_t m) {
  CorvaneRMSInoutConfig(buffer);
  int result = CorvaneRMSFrameLengConfig(n);
  CorvaneRMSOutGainConfig(g);
  CorvaneRMSSamplingRateConfig(index);
  CorvaneRMSModeConfig(m);
  return result;
}

int CorvaneRMSExe() {
  if (stRMSMem.mode != 1) return 0;
  if (stRMSMem.buffer == nullptr || stRMSMem.frameLength <= 0) return -1;
  int32_t target =
      searchRMSGain(stRMSMem.buffer, stRMSMem.frameLength, stRMSMem.reciprocal,
                    gReferenceLogVal_sRMS, stRMSMem.ratioFlag, stRMSMem.threshold, table_sRMS);
  SimplifiedComp_RmsPowerBasedFrameByFrame2(stRMSMem.buffer, stRMSMem.frameLength, target,
                                            stRMSMem.gainRise, stRMSMem.gainFall,
                                            &stRMSMem.gainState, SB_RMS_OUT_SCALE);
  return 0;
}
