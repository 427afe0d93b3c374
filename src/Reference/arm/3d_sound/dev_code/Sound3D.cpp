// The 3D sound engine (Sound3D.h, Sound3DInstance.h): the sum-and-difference
// FIR kernels, the operations on an engine instance, and the 3D sound's own
// instance with its public configuration functions.
//
// The kernels append the (L + R, L - R) pairs of the frame after the N - 1
// history pairs, filter both streams with Q15 coefficients, recombine them
// into left and right with saturation and keep the last N - 1 pairs as the
// next history. A frame longer than the history buffer allows is filtered
// in pieces; the result is the same as for one long buffer.
//
// Relies on: the peak compressor (PeakComp.h), EffectFixedPoint.h, the
// generated filter tables (Sound3DTables.inc).
#include "Sound3D.h"

#include <cstring>

#include "EffectFixedPoint.h"
#include "PeakComp.h"
#include "Sound3DInstance.h"
#include "Sound3DTables.inc"

namespace {

// Difference scale of the surround kernel: L - R times 1.25 (20480 x 4 / 65536).
constexpr int32_t kSurroundDiffScale = 20480;

template <int N, bool Surround>
void Fir(int16_t* frame, const int16_t* fd, const int16_t* fc, int16_t (*hist)[2], int32_t n) {
  static_assert(N - 1 + S3D_MAX_PAIRS <= S3D_MIDBUF_PAIRS, "history buffer too small");
  int32_t pairs = n / 2;
  for (int32_t start = 0; start < pairs; start += S3D_MAX_PAIRS) {
    int32_t count = pairs - start < S3D_MAX_PAIRS ? pairs - start : S3D_MAX_PAIRS;
    int16_t* f = frame + 2 * start;
    for (int32_t j = 0; j < count; j++) {
      int32_t l = f[2 * j], r = f[2 * j + 1];
      hist[N - 1 + j][0] = fx::Sat16(l + r);
      if (Surround) {
        int32_t p = (l - r) * kSurroundDiffScale;
        hist[N - 1 + j][1] = fx::Hi16(fx::AddSat(0x8000, fx::DblSat(fx::DblSat(p))));
      } else {
        hist[N - 1 + j][1] = fx::Sat16(l - r);
      }
    }
    for (int32_t j = 0; j < count; j++) {
      int64_t s = 0, d = 0;
      const int16_t(*h)[2] = hist + j;
      for (int k = 0; k < N; k++) {
        s += int32_t{fd[k]} * h[k][0];
        d += int32_t{fc[k]} * h[k][1];
      }
      int32_t s16 = fx::Hi16(fx::AddSat(fx::Sat32(int64_t{fx::Sat32(s)} * 4) >> 1, 0x8000));
      int32_t d16 = fx::Hi16(fx::AddSat(fx::Sat32(int64_t{fx::Sat32(d)} * 4) >> 1, 0x8000));
      f[2 * j] = fx::Sat16(s16 + d16);
      f[2 * j + 1] = fx::Sat16(s16 - d16);
    }
    memmove(hist, hist + count, (N - 1) * sizeof hist[0]);
  }
}

struct RateTables {
  const int16_t *wd, *wc, *dd, *dc, *sd, *sc, *w11, *w22;
};
const RateTables kRateTables[S3D_RATES] = {
    {wideningCoeff_48kd, wideningCoeff_48kc, dynamicCoeff_48kd, dynamicCoeff_48kc,
     surroundCoeff_48kd, surroundCoeff_48kc, speakerWideCoeff_48k11, speakerWideCoeff_48k22},
    {wideningCoeff_44kd, wideningCoeff_44kc, dynamicCoeff_44kd, dynamicCoeff_44kc,
     surroundCoeff_44kd, surroundCoeff_44kc, speakerWideCoeff_44k11, speakerWideCoeff_44k22},
    {wideningCoeff_32kd, wideningCoeff_32kc, dynamicCoeff_32kd, dynamicCoeff_32kc,
     surroundCoeff_32kd, surroundCoeff_32kc, speakerWideCoeff_32k11, speakerWideCoeff_32k22},
    {wideningCoeff_24kd, wideningCoeff_24kc, dynamicCoeff_24kd, dynamicCoeff_24kc,
     surroundCoeff_24kd, surroundCoeff_24kc, speakerWideCoeff_24k11, speakerWideCoeff_24k22},
    {wideningCoeff_22kd, wideningCoeff_22kc, dynamicCoeff_22kd, dynamicCoeff_22kc,
     surroundCoeff_22kd, surroundCoeff_22kc, speakerWideCoeff_22k11, speakerWideCoeff_22k22},
    {wideningCoeff_16kd, wideningCoeff_16kc, dynamicCoeff_16kd, dynamicCoeff_16kc,
     surroundCoeff_16kd, surroundCoeff_16kc, speakerWideCoeff_16k11, speakerWideCoeff_16k22},
};

Sound3DInstance g3D;
CorvaneCompStr Compstr_3D;

constexpr int16_t kCompMakeup = 6;

// initEnhancedSoundMode for the 3D sound's own instance.
bool LoadMain(Sound3DInstance* s) {
  int16_t mode = s->cfg.mode;
  int16_t effective = (mode == 1 && s->cfg.outputMode == 0) ? 4 : mode;
  s->filt.rateIndex = s->cfg.rateIndex;
  s->filt.frameLength = s->cfg.frameLength;
  s->filt.effectiveMode = effective;
  if (effective == 0) return s->loaded;
  const int16_t *sum, *diff;
  int taps;
  if (!Sound3DTables(s->cfg.rateIndex, effective, &sum, &diff, &taps)) return false;
  Sound3DInstanceSetFilters(s, sum, diff, taps, effective);
  return true;
}

}  // namespace

bool Sound3DTables(int32_t rateIndex, int32_t effectiveMode, const int16_t** sumTable,
                   const int16_t** diffTable, int* taps) {
  if (rateIndex < 0 || rateIndex >= S3D_RATES) return false;
  const RateTables& t = kRateTables[rateIndex];
  switch (effectiveMode) {
    case 1:
      *sumTable = t.wd;
      *diffTable = t.wc;
      *taps = S3D_TAPS;
      return true;
    case 2:
      *sumTable = t.dd;
      *diffTable = t.dc;
      *taps = S3D_TAPS;
      return true;
    case 3:
      *sumTable = t.sd;
      *diffTable = t.sc;
      *taps = S3D_TAPS;
      return true;
    case 4:
      *sumTable = t.w11;
      *diffTable = t.w22;
      *taps = S3D_TAPS_WIDE;
      return true;
    default:
      return false;
  }
}

void firFilteringFixed44tab(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                            int16_t (*history)[2], int32_t n) {
  Fir<S3D_TAPS, false>(frame, sumFilter, diffFilter, history, n);
}

void firFilteringFixed64tab(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                            int16_t (*history)[2], int32_t n) {
  Fir<S3D_TAPS_WIDE, false>(frame, sumFilter, diffFilter, history, n);
}

void firFiltering_Surround_Fixed(int16_t* frame, const int16_t* sumFilter,
                                 const int16_t* diffFilter, int16_t (*history)[2], int32_t n) {
  Fir<S3D_TAPS, true>(frame, sumFilter, diffFilter, history, n);
}

// ---- engine instance

void Sound3DInstanceInit(Sound3DInstance* s) {
  s->cfg.input = nullptr;
  s->cfg.output = nullptr;
  s->cfg.frameLength = -1;
  s->cfg.rateIndex = -1;  // no table is chosen before a rate is configured
  s->cfg.mode = -1;
  s->cfg.outputMode = -1;
  s->cfg.level = -1;
  s->cfg.reinit = 1;
  memset(&s->filt, 0, sizeof s->filt);
  memset(s->filter_d, 0, sizeof s->filter_d);
  memset(s->filter_c, 0, sizeof s->filter_c);
  memset(s->MidBuffer, 0, sizeof s->MidBuffer);
  s->loaded = false;
  if (s->comp != nullptr) {
    CorvaneCompInit(s->comp);
    CorvaneCompOutGainConfig(s->comp, kCompMakeup);
  }
}

int Sound3DInstanceFrameLength(Sound3DInstance* s, int16_t n) {
  if (n != s->cfg.frameLength) s->cfg.reinit = 1;
  s->cfg.frameLength = n;
  if (s->comp != nullptr) CorvaneCompFrameLengConfig(s->comp, n);
  return 0;
}

int Sound3DInstanceMode(Sound3DInstance* s, int16_t mode) {
  if (mode < 0 || mode > s->maxMode) return -1;
  if (mode != s->cfg.mode) s->cfg.reinit = 1;
  s->cfg.mode = mode;
  return 0;
}

int Sound3DInstanceOutputMode(Sound3DInstance* s, int16_t outputMode) {
  if (outputMode != s->cfg.outputMode) s->cfg.reinit = 1;
  s->cfg.outputMode = outputMode;
  return 0;
}

int Sound3DInstanceRate(Sound3DInstance* s, int16_t index) {
  if (index < 0 || index >= S3D_RATES) return -1;
  if (index != s->cfg.rateIndex) s->cfg.reinit = 1;
  s->cfg.rateIndex = index;
  if (s->comp != nullptr) CorvaneCompSamplingRateConfig(s->comp, index);
  return 0;
}

int Sound3DInstanceInOut(Sound3DInstance* s, int16_t* input, int16_t* output) {
  s->cfg.input = input;
  s->cfg.output = output;
  if (s->comp != nullptr) CorvaneCompInoutConfig(s->comp, output);
  return 0;
}

void Sound3DInstanceSetFilters(Sound3DInstance* s, const int16_t* sumTable,
                               const int16_t* diffTable, int taps, int16_t effectiveMode) {
  int oldTaps = s->filt.taps;
  // Keep the most recent pairs next to the frame when the number of taps
  // changes, so the first frame after a switch still filters across the
  // boundary; older pairs the shorter filter did not keep count as silence.
  if (oldTaps > 0 && oldTaps != taps) {
    int keep = (oldTaps < taps ? oldTaps : taps) - 1;
    int from = oldTaps - 1 - keep, to = taps - 1 - keep;
    memmove(s->MidBuffer[to], s->MidBuffer[from], keep * sizeof s->MidBuffer[0]);
    if (to > 0) memset(s->MidBuffer, 0, to * sizeof s->MidBuffer[0]);
  }
  for (int i = 0; i < taps; i++) {
    s->filter_d[i] = sumTable[taps - 1 - i];
    s->filter_c[i] = diffTable[taps - 1 - i];
  }
  s->filt.taps = static_cast<int16_t>(taps);
  s->filt.effectiveMode = effectiveMode;
  s->filt.sumTable = sumTable;
  s->filt.diffTable = diffTable;
}

void Sound3DRunKernel(Sound3DInstance* s, int16_t* frame, int32_t n, int taps, bool surround) {
  if (taps == S3D_TAPS_WIDE) {
    firFilteringFixed64tab(frame, s->filter_d, s->filter_c, s->MidBuffer, n);
  } else if (surround) {
    firFiltering_Surround_Fixed(frame, s->filter_d, s->filter_c, s->MidBuffer, n);
  } else {
    firFilteringFixed44tab(frame, s->filter_d, s->filter_c, s->MidBuffer, n);
  }
}

int Sound3DInstanceExe(Sound3DInstance* s) {
  if (s->cfg.frameLength < 1) return -1;
  if (s->cfg.reinit) {
    s->cfg.reinit = 0;
    s->loaded = s->load(s);
  }
  int32_t n = s->cfg.frameLength;
  int16_t* in = s->cfg.input;
  int16_t* out = s->cfg.output;
  if (in == nullptr || out == nullptr || s->cfg.mode < 0) return -1;
  if (s->cfg.mode == 0) {
    if (in != out) memmove(out, in, n * sizeof(int16_t));
    return 0;
  }
  if (!s->loaded) return -1;  // no rate configured yet
  if (s->inputScale == 0) {
    for (int32_t i = 0; i < n; i++) out[i] = static_cast<int16_t>(in[i] / 2);
  } else {
    for (int32_t i = 0; i < n; i++) out[i] = static_cast<int16_t>((in[i] * s->inputScale) >> 15);
  }
  Sound3DRunKernel(s, out, n, s->filt.taps, s->filt.effectiveMode == 3);
  if (s->comp != nullptr) return CorvaneCompExe(s->comp);
  return 0;
}

// ---- the 3D sound's own instance

int Corvane3DInit() {
  g3D.comp = &Compstr_3D;
  g3D.load = LoadMain;
  g3D.inputScale = 0;
  g3D.maxMode = S3D_MODES - 1;
  Sound3DInstanceInit(&g3D);
  return 0;
}

int Corvane3DFrameLengthConfig(int16_t n) { return Sound3DInstanceFrameLength(&g3D, n); }
int Corvane3DModeConfig(int16_t mode) { return Sound3DInstanceMode(&g3D, mode); }
int Corvane3DOutputModeConfig(int16_t outputMode) {
  return Sound3DInstanceOutputMode(&g3D, outputMode);
}
int Corvane3DSamplingRateConfig(int16_t index) { return Sound3DInstanceRate(&g3D, index); }
int Corvane3DInOutConfig(int16_t* input, int16_t* output) {
  return Sound3DInstanceInOut(&g3D, input, output);
}

int Corvane3DLevelConfig(int16_t level) {
  g3D.cfg.level = level;
  return 0;
}

int Corvane3DConfigAll(int16_t index, int16_t n, int16_t* input, int16_t* output, int16_t mode,
                       int16_t outputMode, int16_t level) {
  // The compressor follows the buffers even when the mode or rate is
  // refused: the frame length below goes to it either way.
  Corvane3DInOutConfig(input, output);
  g3D.cfg.level = level;
  int result = 0;
  Corvane3DFrameLengthConfig(n);
  if (Corvane3DModeConfig(mode) != 0) result = -1;
  Corvane3DOutputModeConfig(outputMode);
  if (Corvane3DSamplingRateConfig(index) != 0) result = -1;
  if (result == 0) CorvaneCompConfigALL(&Compstr_3D, output, n, index, kCompMakeup);
  return result;
}

int Corvane3DExe() { return Sound3DInstanceExe(&g3D); }

const S3Dstr* Sound3DConfig() { return &g3D.cfg; }
const Sound3Dstr* Sound3DFilter() { return &g3D.filt; }
