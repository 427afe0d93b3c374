// The 3D sound of the sound-effects library (type 2 of the multi-effect
// engine): a pair of FIR filters in sum-and-difference form widens the stereo
// image, L' = Hs(L + R) + Hd(L - R) and R' = Hs(L + R) - Hd(L - R). Four modes
// choose the filter pair (widening, dynamic, surround, speaker-wide);
// widening becomes speaker-wide on the loudspeaker (output mode 0). The
// filtered frame passes the peak compressor at +6 dB.
//
// The externalization runs a second instance of the same engine
// (Sound3DInstance.h) with its own state and tables.
//
// Results are 0 for success, -1 for a frame length below 1, an argument out
// of range or an unconfigured engine.
//
// Relies on: the peak compressor (PeakComp.h); the filter tables generated
// by tools/gen_effect_tables.py (Sound3DTables.inc).
#pragma once

#include <cstdint>

constexpr int S3D_MODES = 5;       // 0 off, 1 widening, 2 dynamic, 3 surround, 4 speaker-wide
constexpr int S3D_RATES = 6;       // rate indices 0 to 5
constexpr int S3D_TAPS = 44;       // widening, dynamic and surround
constexpr int S3D_TAPS_WIDE = 64;  // speaker-wide
constexpr int S3D_FILTER_LEN = 128;
// MidBuffer: N - 1 history pairs followed by the pairs of the frame being
// filtered. A longer frame is filtered in pieces of at most S3D_MAX_PAIRS
// pairs, the history carrying across pieces exactly as across frames.
constexpr int S3D_MIDBUF_PAIRS = 4160;
constexpr int S3D_MAX_PAIRS = 4096;

// The filter tables at 44.1 kHz (the other rates: 48, 32, 24, 22, 16 in
// place of 44).
extern const int16_t wideningCoeff_44kd[S3D_TAPS];
extern const int16_t wideningCoeff_44kc[S3D_TAPS];
extern const int16_t dynamicCoeff_44kd[S3D_TAPS];
extern const int16_t dynamicCoeff_44kc[S3D_TAPS];
extern const int16_t surroundCoeff_44kd[S3D_TAPS];
extern const int16_t surroundCoeff_44kc[S3D_TAPS];
extern const int16_t speakerWideCoeff_44k11[S3D_TAPS_WIDE];
extern const int16_t speakerWideCoeff_44k22[S3D_TAPS_WIDE];

// The sum and difference tables of a rate index (0 to 5) and effective mode
// (1 to 4), with their number of taps; false for another index or mode.
bool Sound3DTables(int32_t rateIndex, int32_t effectiveMode, const int16_t** sumTable,
                   const int16_t** diffTable, int* taps);

// Configuration record.
struct S3Dstr {
  int16_t* input;
  int16_t* output;
  int16_t frameLength;  // -1 until configured
  int16_t rateIndex;    // -1 until configured
  int16_t mode;         // -1 until configured
  int16_t outputMode;   // 1 other outputs, 0 loudspeaker; -1 until configured
  int16_t level;        // stored only
  int16_t reinit;       // 1 when the filters must be reloaded
};

// Filter record.
struct Sound3Dstr {
  int16_t rateIndex;
  int16_t frameLength;
  int16_t effectiveMode;
  int16_t taps;
  const int16_t* sumTable;
  const int16_t* diffTable;
};

int Corvane3DInit();
int Corvane3DFrameLengthConfig(int16_t n);
// Modes 0 to 4; another mode: -1 and nothing changes.
int Corvane3DModeConfig(int16_t mode);
int Corvane3DOutputModeConfig(int16_t outputMode);
// Rate indices 0 to 5; another index: -1 and nothing changes.
int Corvane3DSamplingRateConfig(int16_t index);
int Corvane3DInOutConfig(int16_t* input, int16_t* output);
int Corvane3DLevelConfig(int16_t level);
int Corvane3DConfigAll(int16_t index, int16_t n, int16_t* input, int16_t* output, int16_t mode,
                       int16_t outputMode, int16_t level);
int Corvane3DExe();

// FIR kernels over a frame of n 16-bit values (n / 2 pairs) in place, with
// the active filters (reversed) and the history pairs.
void firFilteringFixed44tab(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                            int16_t (*history)[2], int32_t n);
void firFilteringFixed64tab(int16_t* frame, const int16_t* sumFilter, const int16_t* diffFilter,
                            int16_t (*history)[2], int32_t n);
void firFiltering_Surround_Fixed(int16_t* frame, const int16_t* sumFilter,
                                 const int16_t* diffFilter, int16_t (*history)[2], int32_t n);

// The 3D sound's records, for the tests.
const S3Dstr* Sound3DConfig();
const Sound3Dstr* Sound3DFilter();
