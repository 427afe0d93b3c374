// The sound booster (SoundBooster.h): configuration, the working-frame
// layouts of the three modes, the low-cut section, the odd-harmonic
// saturator, and the pieces of the frame through the booster compressor and
// the RMS compressor.
//
// Relies on: the peak compressor's booster variant (PeakComp.h), the
// equaliser's section (Eq8.h), EffectFixedPoint.h, SbRms.cpp (the RMS
// compressor), the generated tables (SbTables.inc).
#include "SoundBooster.h"

#include <cstring>

#include "EffectFixedPoint.h"
#include "SbRms.h"
#include "SbTables.inc"

const int16_t ClarityLevel_tab[SB_CLARITY_LEVELS] = {1365, 2730, 4096, 5461, 6827, 8192};

namespace {

constexpr int16_t kCompMakeup = 6;
constexpr int16_t kInitLowCut = 1;
constexpr int kLowCutBand = 0;

CorvaneSBstr gSB;
int16_t MidBuf_SB[2 * SB_WORK_PAIRS];
EQinternalStr stEQinternal_SB;
CorvaneCompStr CompMem_SB;

// Runs the chain on `values` values of the working frame.
void RunPiece(int32_t values) {
  iir_fixed2_SB(MidBuf_SB, &stEQinternal_SB, &stEQinternal_SB.coef[kLowCutBand * 5], kLowCutBand,
                values);
  if (gSB.clarity > 0) addHarmonicsFrm(MidBuf_SB, values, ClarityLevel_tab[gSB.clarity - 1]);
  CorvaneCompStr& c = CompMem_SB;
  int32_t target =
      searchPeakCompGain_SB(MidBuf_SB, values, &c.envelope, c.curve, c.envAttack, c.envRelease);
  SimplifiedDRC_LinEnvBasedFrameByFrame2_SB(MidBuf_SB, values, target, c.gainRise, c.gainFall,
                                            &c.gainState, PEAKCOMP_OUT_SCALE_SB);
  CorvaneRMSStr* rms = SbRmsMem();
  if (rms->mode == 1) {
    int32_t pairs = values / 2;
    int32_t recip = pairs > 0 ? 32768 / pairs : 32767;
    if (recip > 32767) recip = 32767;
    int32_t rmsTarget =
        searchRMSGain(MidBuf_SB, values, static_cast<int16_t>(recip), gReferenceLogVal_sRMS,
                      rms->ratioFlag, rms->threshold, table_sRMS);
    SimplifiedComp_RmsPowerBasedFrameByFrame2(MidBuf_SB, values, rmsTarget, rms->gainRise,
                                              rms->gainFall, &rms->gainState, SB_RMS_OUT_SCALE);
  }
}

}  // namespace

void iir_fixed2_SB(int16_t* frame, EQinternalStr* states, const int16_t* c, int band, int32_t n) {
  for (int ch = 0; ch < 2; ch++) {
    EQBandState st = states->band[ch * EQ8_BANDS + band];
    for (int32_t i = ch; i < n; i += 2) {
      int32_t x = frame[i] >> 1;
      int32_t acc = fx::DblSat(Eq8SectionSum(c, x, st));
      acc = fx::AddSat(st.err, fx::DblSat(acc));
      int16_t y = fx::Hi16(fx::AddSat(acc, 0x8000));
      st.err = acc - (int32_t{y} << 16);
      st.x2 = st.x1;
      st.x1 = static_cast<int16_t>(x);
      st.y2 = st.y1;
      st.y1 = y;
      frame[i] = fx::Hi16(fx::AddSat(0x8000, fx::DblSat(acc)));
    }
    states->band[ch * EQ8_BANDS + band] = st;
  }
}

void addHarmonicsFrm(int16_t* frame, int32_t n, int16_t level) {
  for (int32_t i = 0; i < n; i++) {
    int32_t x = frame[i];
    int32_t h = x * (32768 - (x < 0 ? -x : x));
    int32_t t = fx::Hi16(fx::AddSat(0x8000, fx::DblSat(h)));
    frame[i] = fx::Hi16(fx::AddSat(x * 65536, fx::DblSat(fx::DblSat(level * t))));
  }
}

int CorvaneSBInit() {
  gSB.input = nullptr;
  gSB.output = nullptr;
  gSB.frameLength = -1;
  gSB.rateIndex = -1;
  gSB.mode = -1;
  gSB.gain = 0;
  gSB.lowCut = -1;
  gSB.clarity = 0;
  for (int band = 0; band < 3; band++) {
    stEQinternal_SB.band[band] = EQBandState{};
    stEQinternal_SB.band[EQ8_BANDS + band] = EQBandState{};
  }
  memset(stEQinternal_SB.coef, 0, sizeof stEQinternal_SB.coef);
  CorvaneRMSInit();
  CorvaneRMSOutGainConfig(SB_RMS_GAIN);
  CorvaneRMSModeConfig(1);
  CorvaneCompInit_SB(&CompMem_SB);
  CorvaneCompOutGainConfig_SB(&CompMem_SB, kCompMakeup);
  CorvaneSBLowCutConfig(kInitLowCut);  // loads nothing until a rate is configured
  return 0;
}

int CorvaneSBLowCutConfig(int16_t k) {
  if (static_cast<uint16_t>(k) >= SB_LOWCUT_SETTINGS) return -1;
  gSB.lowCut = k;
  if (gSB.rateIndex < 0) return -1;
  memcpy(&stEQinternal_SB.coef[kLowCutBand * 5], LowCutTable[gSB.rateIndex][k],
         5 * sizeof(int16_t));
  return 0;
}

int CorvaneSBFrameLengthConfig(int16_t n) {
  gSB.frameLength = n;
  CorvaneRMSFrameLengConfig(n);
  CorvaneCompFrameLengConfig_SB(&CompMem_SB, n);
  return 0;
}

int CorvaneSBModeConfig(int16_t m) {
  if (m < SB_MODE_BYPASS || m > SB_MODE_SPLIT) return -1;
  gSB.mode = m;
  return 0;
}

int CorvaneSBGainConfig(int16_t g) {
  if (g != gSB.gain) {
    gSB.gain = g;
    CorvaneCompOutGainConfig_SB(&CompMem_SB, g);
  }
  return 0;
}

int CorvaneSBSamplingRateConfig(int16_t index) {
  if (index < 0 || index >= SB_RATES) return -1;
  if (index != gSB.rateIndex) {
    gSB.rateIndex = index;
    CorvaneRMSSamplingRateConfig(index);
    CorvaneCompSamplingRateConfig_SB(&CompMem_SB, index);
    CorvaneSBLowCutConfig(gSB.lowCut);
  }
  return 0;
}

int CorvaneSBInOutConfig(int16_t* input, int16_t* output) {
  gSB.input = input;
  gSB.output = output;
  CorvaneRMSInoutConfig(MidBuf_SB);
  CorvaneCompInoutConfig_SB(&CompMem_SB, MidBuf_SB);
  return 0;
}

int CorvaneSBClarityLevelConfig(int16_t c) {
  if (c != gSB.clarity && static_cast<uint16_t>(c) <= SB_CLARITY_LEVELS) gSB.clarity = c;
  return 0;
}

int CorvaneSBConfigAll(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t mode,
                       int16_t lowCut, int16_t gain, int16_t clarity) {
  int result = 0;
  CorvaneSBInOutConfig(input, output);
  CorvaneSBFrameLengthConfig(n);
  if (CorvaneSBModeConfig(mode) != 0) result = -1;
  if (CorvaneSBSamplingRateConfig(index) != 0) result = -1;
  CorvaneSBClarityLevelConfig(clarity);
  if (CorvaneSBLowCutConfig(lowCut) != 0) result = -1;
  CorvaneSBGainConfig(gain);
  return result;
}

int CorvaneSBExe() {
  int32_t n = gSB.frameLength;
  if (n <= 0 || gSB.input == nullptr || gSB.output == nullptr || gSB.mode < 0) return -1;
  const int16_t* in = gSB.input;
  int16_t* out = gSB.output;
  if (gSB.mode == SB_MODE_BYPASS) {
    if (in != out) memmove(out, in, n * sizeof(int16_t));
    return 0;
  }
  if (gSB.rateIndex < 0) return -1;  // no low-cut filter loaded yet
  switch (gSB.mode) {
    case SB_MODE_MONO:
      for (int32_t s = 0; s < n; s += SB_WORK_PAIRS) {
        int32_t c = n - s < SB_WORK_PAIRS ? n - s : SB_WORK_PAIRS;
        for (int32_t i = 0; i < c; i++) MidBuf_SB[2 * i] = MidBuf_SB[2 * i + 1] = in[s + i];
        RunPiece(2 * c);
        for (int32_t i = 0; i < c; i++) out[s + i] = MidBuf_SB[2 * i];
      }
      break;
    case SB_MODE_STEREO:
      for (int32_t s = 0; s < n; s += 2 * SB_WORK_PAIRS) {
        int32_t c = n - s < 2 * SB_WORK_PAIRS ? n - s : 2 * SB_WORK_PAIRS;
        memcpy(MidBuf_SB, in + s, c * sizeof(int16_t));
        RunPiece(c);
        memcpy(out + s, MidBuf_SB, c * sizeof(int16_t));
      }
      break;
    default: {  // SB_MODE_SPLIT: left half, then right half
      int32_t half = n / 2;
      for (int32_t s = 0; s < half; s += SB_WORK_PAIRS) {
        int32_t c = half - s < SB_WORK_PAIRS ? half - s : SB_WORK_PAIRS;
        for (int32_t i = 0; i < c; i++) {
          MidBuf_SB[2 * i] = in[s + i];
          MidBuf_SB[2 * i + 1] = in[half + s + i];
        }
        RunPiece(2 * c);
        for (int32_t i = 0; i < c; i++) {
          out[s + i] = MidBuf_SB[2 * i];
          out[half + s + i] = MidBuf_SB[2 * i + 1];
        }
      }
      // An odd count leaves one value that belongs to neither half.
      if (n % 2 != 0 && in != out) out[n - 1] = in[n - 1];
      break;
    }
  }
  return 0;
}

const CorvaneSBstr* SoundBoosterConfig() { return &gSB; }
const CorvaneCompStr* SoundBoosterComp() { return &CompMem_SB; }
const int16_t* SoundBoosterLowCutCoefficients() { return &stEQinternal_SB.coef[kLowCutBand * 5]; }
