// One instance of the reverb engine: its records, delay and allpass buffers
// and the operations on it. The reverb (Reverb.cpp) and the externalization
// (ExtReverb.cpp) each own one instance; they differ in their dry and wet
// weights, in how the input is halved, in whether a rebuild clears the
// damping filters and in whether the instance ends with its own compressor.
//
// Relies on: Reverb.h, PeakComp.h.
#pragma once

#include <cstdint>

#include "PeakComp.h"
#include "Reverb.h"

struct ReverbInstance {
  CorvaneREVERBMemStr cfg;
  int16_t reverb_init_flag;  // 1 when the network must be rebuilt
  bool built;                // the network holds a mode's lines
  sRevbPara net;
  int16_t Delay_Buffer[REVERB_DELAY_BUFFER];
  int16_t ADelay_Buffer[REVERB_ALLPASS_BUFFER];
  const int16_t* dw;      // dry weights by mode
  const int16_t* lw;      // reverb weights by mode
  bool halveTowardZero;   // input / 2 instead of input >> 1
  bool keepFilterStates;  // a rebuild keeps lpf_out and h_1
  CorvaneCompStr* comp;   // the instance's compressor; null for none
};

void ReverbInstanceInit(ReverbInstance* s);
int ReverbInstanceInOut(ReverbInstance* s, int16_t* input, int16_t* output);
int ReverbInstanceRate(ReverbInstance* s, int16_t index);
int ReverbInstanceFrameLength(ReverbInstance* s, int16_t n);
int ReverbInstanceMode(ReverbInstance* s, int16_t mode);
// Builds the instance's network for a mode and rate index; -1 for either out
// of range.
int ReverbInstanceBuild(ReverbInstance* s, int16_t mode, int16_t index);
int ReverbInstanceExe(ReverbInstance* s);
