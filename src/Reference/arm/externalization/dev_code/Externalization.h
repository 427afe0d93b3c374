// The externalization of the sound-effects library: on every output but the
// loudspeaker it adds a light reverberation and then filters the stereo
// image with a 64-tap sum-and-difference FIR pair, ending with its own peak
// compressor at +8 dB; on the loudspeaker it passes the frame through
// unchanged. It is built from second instances of the reverb and of the 3D
// sound (operations with the suffix _Ext), each with its own state, tables
// and the differences noted below.
//
// Results are 0 for success and -1 for a frame length below 1, an argument
// out of range or an unconfigured engine.
//
// Relies on: the reverb and 3D sound engines (ReverbInstance.h,
// Sound3DInstance.h), the peak compressor (PeakComp.h).
#pragma once

#include <cstdint>

#include "Reverb.h"
#include "Sound3D.h"

// The image filters of the externalization, Q14, used at every rate.
extern const int16_t newwide_oldext_coeff11direct_44k_q14_64tab[S3D_TAPS_WIDE];
extern const int16_t newwide_oldext_coeff22cross_44k_q14_64tab[S3D_TAPS_WIDE];
// The reverb instance's weights by mode: dry 1.0, reverb about 0.5 in mode 1.
extern const int16_t Dw_Ext[REVERB_MODES];
extern const int16_t Lw_Ext[REVERB_MODES];

struct CorvaneExtstr {
  int16_t* input;
  int16_t* output;
  int16_t frameLength;  // -1 after Init
  int16_t rateIndex;
  int16_t mode;        // 0 off, any other on; -1 after Init
  int16_t outputMode;  // 1 headset or other outputs, 0 loudspeaker; -1 after Init
  int16_t spare;       // set to -1 by Init
  int16_t changed;     // set by the configuration operations, not read
};

int CorvaneExtInit();
int CorvaneExtFrameLengthConfig(int16_t n);
int CorvaneExtModeConfig(int16_t m);
int CorvaneExtOutputModeConfig(int16_t o);
// Rate indices 0 to 5; another: -1 and nothing changes.
int CorvaneExtSamplingRateConfig(int16_t index);
int CorvaneExtInOutConfig(int16_t* input, int16_t* output);
int CorvaneExtConfigAll(int16_t* input, int16_t* output, int16_t index, int16_t n, int16_t mode,
                        int16_t outputMode);
int CorvaneExtExe();

// The reverb instance: as the reverb, except that Exe halves with division
// toward zero and runs no compressor, a rebuild keeps the damping filters,
// and mode 1 weighs the reverb 4059/8192.
int CorvaneREVERBInit_Ext();
int CorvaneREVERBInOutConfig_Ext(int16_t* input, int16_t* output);
int CorvaneREVERBSamplingRateConfig_Ext(int16_t index);
int CorvaneREVERBFrameLengthConfig_Ext(int16_t n);
int CorvaneREVERBModeConfig_Ext(int16_t mode);
int CorvaneREVERBConfigAll_Ext(int16_t* input, int16_t* output, int16_t index, int16_t n,
                               int16_t mode);
int Set_Late_Channel_Ext(sRevbPara* network, int16_t mode, int16_t index);
int CorvaneREVERB_Exe_Ext();
void LateReverb_Ext(int16_t* input, int16_t* output, int32_t pairs, sRevbPara* network);

// The 3D instance: as the 3D sound, except that Exe scales the input by
// 23197/32768 (about -3 dB) instead of halving and runs no compressor, and
// that it always filters with 64 taps and the two tables above, whatever the
// rate. Modes 0 (copy) and 1.
int Corvane3DInit_Ext();
int Corvane3DFrameLengthConfig_Ext(int16_t n);
int Corvane3DModeConfig_Ext(int16_t mode);
int Corvane3DOutputModeConfig_Ext(int16_t outputMode);
int Corvane3DSamplingRateConfig_Ext(int16_t index);
int Corvane3DInOutConfig_Ext(int16_t* input, int16_t* output);
int Corvane3DLevelConfig_Ext(int16_t level);
int Corvane3DConfigAll_Ext(int16_t index, int16_t n, int16_t* input, int16_t* output, int16_t mode,
                           int16_t outputMode, int16_t level);
int Corvane3DExe_Ext();
void firFilteringFixed64tab_Ext(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                                int16_t (*history)[2], int32_t n);

// The externalization's state, for the tests.
const CorvaneExtstr* ExternalizationConfig();
int16_t ExternalizationCompSetting();
const sRevbPara* ExternalizationReverbNetwork();
