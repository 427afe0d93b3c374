// The externalization (Externalization.h): its own instances of the reverb
// and the 3D sound engines, their _Ext operations, and the effect itself:
// reverb from input to output, the image filter in place, then the
// externalization's compressor with +8 dB makeup.
//
// Relies on: the reverb and 3D sound engines (ReverbInstance.h,
// Sound3DInstance.h), the peak compressor (PeakComp.h).
#include "Externalization.h"

#include <cstring>

#include "PeakComp.h"
#include "ReverbInstance.h"
#include "Sound3DInstance.h"

const int16_t newwide_oldext_coeff11direct_44k_q14_64tab[S3D_TAPS_WIDE] = {
    -4090, 14359, 11626, -7725, -597, -2523, -1087, 77,   -394, 697,  813,  967,  1031,
    973,   848,   639,   406,   158,  -106,  -278,  -714, -728, -809, -923, -573, -1416,
    1546,  1939,  -588,  262,   5,    176,   381,   383,  597,  692,  784,  826,  773,
    726,   675,   569,   462,   318,  202,   94,    -33,  -137, -192, -216, -228, -250,
    -269,  -247,  -184,  -121,  -90,  -55,   -41,   -8,   43,   60,   80,   65};
const int16_t newwide_oldext_coeff22cross_44k_q14_64tab[S3D_TAPS_WIDE] = {
    -4117, 14311, 11610, -7746, -613, -2507, -1100, 48,   -423, 687,  802,  962,   1031,
    978,   858,   644,   400,   140,  -72,   -374,  -334, -632, -788, -718, -1087, -133,
    -2911, -3128, -322,  -901,  -362, -293,  -287,  -88,  -158, -146, -172, -217,  -238,
    -266,  -286,  -306,  -321,  -345, -351,  -318,  -278, -233, -184, -125, -71,   -45,
    -19,   21,    48,    55,    72,   86,    89,    61,   56,   28,   0,    -17};
// The weights are Q13, so 8192 is 1.0 and 4059 about 0.495. Mode 0 keeps only the dry signal, and
// modes 2 and 3 have zero for both weights.
const int16_t Dw_Ext[REVERB_MODES] = {8192, 8192, 0, 0};
const int16_t Lw_Ext[REVERB_MODES] = {0, 4059, 0, 0};

namespace {

// Three makeup values reach the same compressor: this one at Init, 10 from CorvaneExtConfigAll and
// 8 set by CorvaneExtExe just before it compresses. A processed frame therefore uses 8.
constexpr int16_t kInitMakeup = 6;
constexpr int16_t kRunMakeup = 8;  // the makeup during processing, whatever was configured
constexpr int16_t kConfigAllMakeup = 10;
constexpr int16_t kImageInputScale = 23197;  // about -3 dB, Q15

// These four objects are the entire state of the effect, so there is one externalization per
// process and the calls take no handle.
CorvaneExtstr gExt;
CorvaneCompStr Compstr_Ext;
ReverbInstance gReverbExt;
Sound3DInstance g3DExt;

// initEnhancedSoundMode_Ext: the externalization's pair at 64 taps.
bool LoadExt(Sound3DInstance* s) {
  // The rate and frame length reach the filter record even when no tables are loaded, as in mode
  // 0.
  s->filt.rateIndex = s->cfg.rateIndex;
  s->filt.frameLength = s->cfg.frameLength;
  // Outside mode 1 there is nothing to load, so the previous answer stands. In mode 1 a rate must
  // have been set, although the same two tables then serve whichever rate it is.
  if (s->cfg.mode != 1) return s->loaded;
  if (s->cfg.rateIndex < 0) return false;
  Sound3DInstanceSetFilters(s, newwide_oldext_coeff11direct_44k_q14_64tab,
                            newwide_oldext_coeff22cross_44k_q14_64tab, S3D_TAPS_WIDE, 1);
  return true;
}

}  // namespace

// ---- reverb instance

int CorvaneREVERBInit_Ext() {
  // These fields make the shared reverb engine behave as this instance. With no compressor of its
  // own, the reverb leaves level control to Compstr_Ext at the end of the chain.
  gReverbExt.dw = Dw_Ext;
  gReverbExt.lw = Lw_Ext;
  gReverbExt.halveTowardZero = true;
  gReverbExt.keepFilterStates = true;
  gReverbExt.comp = nullptr;
  ReverbInstanceInit(&gReverbExt);
  return 0;
}

int CorvaneREVERBInOutConfig_Ext(int16_t* input, int16_t* output) {
  return ReverbInstanceInOut(&gReverbExt, input, output);
}
int CorvaneREVERBSamplingRateConfig_Ext(int16_t index) {
  return ReverbInstanceRate(&gReverbExt, index);
}
int CorvaneREVERBFrameLengthConfig_Ext(int16_t n) {
  return ReverbInstanceFrameLength(&gReverbExt, n);
}
int CorvaneREVERBModeConfig_Ext(int16_t mode) { return ReverbInstanceMode(&gReverbExt, mode); }

// All setters run even if one refuses its argument. Only the rate and the mode can turn the result
// into -1; the answers of the other two are not looked at.
int CorvaneREVERBConfigAll_Ext(int16_t* input, int16_t* output, int16_t index, int16_t n,
                               int16_t mode) {
  int result = 0;
  CorvaneREVERBInOutConfig_Ext(input, output);
  if (CorvaneREVERBSamplingRateConfig_Ext(index) != 0) result = -1;
  CorvaneREVERBFrameLengthConfig_Ext(n);
  if (CorvaneREVERBModeConfig_Ext(mode) != 0) result = -1;
  return result;
}

// The rebuild acts on gReverbExt whatever pointer is given, so a network other than its own is
// refused instead of the wrong one being rebuilt.
int Set_Late_Channel_Ext(sRevbPara* network, int16_t mode, int16_t index) {
  if (network != &gReverbExt.net) return -1;
  return ReverbInstanceBuild(&gReverbExt, mode, index);
}

int CorvaneREVERB_Exe_Ext() { return ReverbInstanceExe(&gReverbExt); }

// Runs on the network the caller passes, without touching gReverbExt unless that is the network
// given.
void LateReverb_Ext(int16_t* input, int16_t* output, int32_t pairs, sRevbPara* network) {
  LateReverb(input, output, pairs, network);
}

// ---- 3D instance

int Corvane3DInit_Ext() {
  // As with the reverb, compression is left to the end of the chain. LoadExt is installed as the
  // hook that supplies the filters, and the highest mode is 1.
  g3DExt.comp = nullptr;
  g3DExt.load = LoadExt;
  g3DExt.inputScale = kImageInputScale;
  g3DExt.maxMode = 1;
  Sound3DInstanceInit(&g3DExt);
  return 0;
}

int Corvane3DFrameLengthConfig_Ext(int16_t n) { return Sound3DInstanceFrameLength(&g3DExt, n); }
int Corvane3DModeConfig_Ext(int16_t mode) { return Sound3DInstanceMode(&g3DExt, mode); }
int Corvane3DOutputModeConfig_Ext(int16_t outputMode) {
  return Sound3DInstanceOutputMode(&g3DExt, outputMode);
}
int Corvane3DSamplingRateConfig_Ext(int16_t index) { return Sound3DInstanceRate(&g3DExt, index); }
int Corvane3DInOutConfig_Ext(int16_t* input, int16_t* output) {
  return Sound3DInstanceInOut(&g3DExt, input, output);
}

int Corvane3DLevelConfig_Ext(int16_t level) {
  g3DExt.cfg.level = level;
  return 0;
}

// The buffers and the level are written straight into the configuration, while length, modes and
// rate go through their setters. A refused mode or rate gives -1 but does not undo the other
// values.
int Corvane3DConfigAll_Ext(int16_t index, int16_t n, int16_t* input, int16_t* output, int16_t mode,
                           int16_t outputMode, int16_t level) {
  g3DExt.cfg.input = input;
  g3DExt.cfg.output = output;
  g3DExt.cfg.level = level;
  int result = 0;
  Corvane3DFrameLengthConfig_Ext(n);
  if (Corvane3DModeConfig_Ext(mode) != 0) result = -1;
  Corvane3DOutputModeConfig_Ext(outputMode);
  if (Corvane3DSamplingRateConfig_Ext(index) != 0) result = -1;
  return result;
}

int Corvane3DExe_Ext() { return Sound3DInstanceExe(&g3DExt); }

void firFilteringFixed64tab_Ext(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                                int16_t (*history)[2], int32_t n) {
  firFilteringFixed64tab(frame, sumFilter, diffFilter, history, n);
}

// ---- the externalization

int CorvaneExtInit() {
  gExt.input = nullptr;
  gExt.output = nullptr;
  gExt.frameLength = -1;
  gExt.rateIndex = -1;
  // Both modes start at -1, which CorvaneExtExe refuses, so each must be configured before even a
  // bypassed frame is copied.
  gExt.mode = -1;
  gExt.outputMode = -1;
  gExt.spare = -1;
  gExt.changed = 1;
  CorvaneREVERBInit_Ext();
  Corvane3DInit_Ext();
  CorvaneCompInit(&Compstr_Ext);
  CorvaneCompOutGainConfig(&Compstr_Ext, kInitMakeup);
  return 0;
}

// Reverb, image filter and compressor process the same frame one after another, so all three must
// hold the same length. A length below 1 is stored here and refused in CorvaneExtExe.
int CorvaneExtFrameLengthConfig(int16_t n) {
  if (n != gExt.frameLength) gExt.changed = 1;
  gExt.frameLength = n;
  Corvane3DFrameLengthConfig_Ext(n);
  CorvaneREVERBFrameLengthConfig_Ext(n);
  CorvaneCompFrameLengConfig(&Compstr_Ext, n);
  return 0;
}

// Mode 0 bypasses the effect; any other mode runs it (its instances always
// run their own mode 1).
int CorvaneExtModeConfig(int16_t m) {
  if (m != gExt.mode) gExt.changed = 1;
  gExt.mode = m;
  return 0;
}

int CorvaneExtOutputModeConfig(int16_t o) {
  if (o != gExt.outputMode) gExt.changed = 1;
  gExt.outputMode = o;
  return 0;
}

int CorvaneExtSamplingRateConfig(int16_t index) {
  // The range is checked before anything is stored, so the engines keep a common, valid rate after
  // a refusal.
  if (index < 0 || index >= REVERB_RATES) return -1;
  if (index != gExt.rateIndex) gExt.changed = 1;
  gExt.rateIndex = index;
  CorvaneREVERBSamplingRateConfig_Ext(index);
  Corvane3DSamplingRateConfig_Ext(index);
  // Within the externalization this is the only place where the two instances receive their modes.
  // Configuring a rate is therefore required before a frame can be processed, whatever mode the
  // effect itself has.
  CorvaneREVERBModeConfig_Ext(1);
  Corvane3DModeConfig_Ext(1);
  Corvane3DOutputModeConfig_Ext(1);
  CorvaneCompSamplingRateConfig(&Compstr_Ext, index);
  return 0;
}

int CorvaneExtInOutConfig(int16_t* input, int16_t* output) {
  gExt.input = input;
  gExt.output = output;
  // The buffers form the chain: the reverb reads input and writes output, then the image filter
  // and the compressor both work in place on output.
  Corvane3DInOutConfig_Ext(output, output);
  CorvaneREVERBInOutConfig_Ext(input, output);
  CorvaneCompInoutConfig(&Compstr_Ext, output);
  return 0;
}

int CorvaneExtConfigAll(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t mode,
                        int16_t outputMode) {
  int result = 0;
  CorvaneExtInOutConfig(input, output);
  CorvaneExtFrameLengthConfig(n);
  if (CorvaneExtModeConfig(mode) != 0) result = -1;
  CorvaneExtOutputModeConfig(outputMode);
  if (CorvaneExtSamplingRateConfig(index) != 0) result = -1;
  // The compressor gets its full configuration only when the rate was accepted. With a bad rate
  // the call returns -1, but the buffers, length and modes given are already stored.
  if (result == 0) CorvaneCompConfigALL(&Compstr_Ext, output, n, index, kConfigAllMakeup);
  return result;
}

int CorvaneExtExe() {
  int32_t n = gExt.frameLength;
  if (n < 1 || gExt.input == nullptr || gExt.output == nullptr) return -1;
  if (gExt.mode < 0 || gExt.outputMode < 0) return -1;
  // Either zero is enough to bypass. The frame is copied at its original level, without the
  // compressor, and nothing is copied when both pointers are equal. The length counts the values
  // of both channels.
  if (gExt.mode == 0 || gExt.outputMode == 0) {
    if (gExt.input != gExt.output) memmove(gExt.output, gExt.input, n * sizeof(int16_t));
    return 0;
  }
  if (CorvaneREVERB_Exe_Ext() != 0) return -1;  // no rate configured yet
  // The image filter takes the reverb's output as its input, so it cannot run first. If either
  // stage fails, the compressor is skipped and the frame is reported as failed.
  if (Corvane3DExe_Ext() != 0) return -1;
  // Set again on each processed frame, so a gain left by Init or CorvaneExtConfigAll does not
  // reach the audio.
  CorvaneCompOutGainConfig(&Compstr_Ext, kRunMakeup);
  return CorvaneCompExe(&Compstr_Ext);
}

const CorvaneExtstr* ExternalizationConfig() { return &gExt; }
int16_t ExternalizationCompSetting() { return Compstr_Ext.outGain; }
const sRevbPara* ExternalizationReverbNetwork() { return &gReverbExt.net; }
