// The polyphonic ringer's parser: the synthesizer kit's instance with the
// instrument bank, the melody source and its eight controls, parameter
// commands and queries, and the run that writes one block of note events
// into the DSP's event ring. Used by the task "POLY" (and, for parameters,
// by the caller's thread), never by two tasks at once.
//
// Relies on the synthesizer kit, the DSP's shared memory and the chip
// kit's heap.
#pragma once

#include "chipkit/ChipKit.h"

constexpr UInt32 POLY_DLS_BANK_BYTES = 453570;
constexpr UInt32 POLY_PATCH_BUFFER_BYTES = 32768;
constexpr UInt32 POLY_TEMP_BYTES = 2048;
constexpr UInt32 POLY_RUN_BYTES = 2040;
constexpr UInt16 POLY_PARSER_CLOSED = 0xFFFF;
// The parser opened for a parameter command or query alone.
constexpr int POLY_RATE_FOR_PARAMS = 22050;
constexpr int POLY_BLOCK_FOR_PARAMS = 220;

// A parameter command (20 bytes): kind, then four 32-bit values, LE.
constexpr int POLY_PARAM_BYTES = 20;
// A parameter query: kind and the answer's four values.
struct PolyParamQuery {
  UInt32 kind;
  Int32 value[4];
};

extern volatile int ParserRunStates;  // 1 while the parser is open

// 1 on success, 0 on failure.
int PolyRinger_Parser_Init(const UInt8* melody, UInt32 size, int rate, int block, UInt32 option,
                           int synthMode);
int PolyRinger_Parser_Open(int rate, int block);
// Event words written at `writeIndex`, 0 at the end of the melody,
// POLY_PARSER_CLOSED when no parser is open.
UInt16 PolyRinger_Parser_Run(UInt16 writeIndex);
void PolyRinger_Parser_UpdateParams(const UInt8* command);
int PolyRinger_Parser_SetParams(const UInt8* command);
int PolyRinger_Parser_GetParams(PolyParamQuery* query);
// kind 0: position, 2: duration, in ms; else 0.
UInt32 PolyRinger_Parser_GetPosition(int kind);
void PolyRinger_Parser_Close();
int PolyRinger_Parser_IsOpen();
UInt16 PolyRinger_Parser_MaxBlock();

// The kit's scratch area.
void mQ_InitTemp();
void* mQ_AllocTemp(UInt32 size);
void* mQ_GetTempPtr();
void mQ_SetTempPtr(void* p);
UInt32 mQ_GetTempUsed();
void mQ_FreeTemp();
