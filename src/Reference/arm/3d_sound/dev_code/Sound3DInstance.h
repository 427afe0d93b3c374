// One instance of the 3D sound engine: its records, active filters and
// history, and the operations on it. The 3D sound (Sound3D.cpp) and the
// externalization (Ext3D.cpp) each own one instance; they differ in how the
// frame is scaled before filtering, which tables a mode loads and whether
// the instance ends with its own compressor, all held in the instance.
//
// Relies on: Sound3D.h, PeakComp.h.
#pragma once

#include <cstdint>

#include "PeakComp.h"
#include "Sound3D.h"

struct Sound3DInstance;

// Loads the active filters for the stored mode, output mode and rate; false
// when no tables fit them (the filters then stay as they were).
using Sound3DLoadFn = bool (*)(Sound3DInstance* s);

struct Sound3DInstance {
  S3Dstr cfg;
  Sound3Dstr filt;
  int16_t filter_d[S3D_FILTER_LEN];        // active sum filter, reversed
  int16_t filter_c[S3D_FILTER_LEN];        // active difference filter, reversed
  int16_t MidBuffer[S3D_MIDBUF_PAIRS][2];  // (sum, difference) pairs
  bool loaded;                             // active filters hold a valid pair
  int16_t inputScale;                      // Q15 scale of the input; 0: halve toward zero
  int16_t maxMode;                         // highest mode the instance accepts
  CorvaneCompStr* comp;                    // the instance's compressor; null for none
  Sound3DLoadFn load;
};

void Sound3DInstanceInit(Sound3DInstance* s);
int Sound3DInstanceFrameLength(Sound3DInstance* s, int16_t n);
int Sound3DInstanceMode(Sound3DInstance* s, int16_t mode);
int Sound3DInstanceOutputMode(Sound3DInstance* s, int16_t outputMode);
int Sound3DInstanceRate(Sound3DInstance* s, int16_t index);
int Sound3DInstanceInOut(Sound3DInstance* s, int16_t* input, int16_t* output);
int Sound3DInstanceExe(Sound3DInstance* s);

// Copies a pair of tables of `taps` values into the instance's active
// filters, reversed, and records them in the filter record.
void Sound3DInstanceSetFilters(Sound3DInstance* s, const int16_t* sumTable,
                               const int16_t* diffTable, int taps, int16_t effectiveMode);

// Runs the FIR kernel of `taps` taps (the surround kernel when `surround`)
// over the frame, in pieces that fit the instance's history buffer.
void Sound3DRunKernel(Sound3DInstance* s, int16_t* frame, int32_t n, int taps, bool surround);
