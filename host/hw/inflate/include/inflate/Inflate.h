// The baseband kit's inflate component: decompresses one zlib stream whose
// compressed bytes arrive piece by piece (a PNG's IDAT chunks) into output
// windows of any size the caller sets. The host build runs it over zlib.
//
// Use: IFLT_New, IFLT_SetCB (the input callback), IFLT_SetOutput, then
// IFLT_Inflate until the window is full; a new window for the next piece of
// output; IFLT_Delete at the end. IFLT_SetInput hands input directly (the
// callback is then asked only when that input is used up).
//
// Relies on: zlib. Allocates with the host's own heap (it is a kit
// component, outside the platform heap), never throws.
#pragma once

#include <cstddef>
#include <cstdint>

struct IFLT_OBJ;
typedef IFLT_OBJ* IFLT_HANDLE;

// Asked for more compressed input when the current input is used up: sets
// *ppData and *pLength to the next piece and returns 1, or returns 0 when
// there is no more input.
typedef int (*IFLT_INPUT_CB)(void* parm, const uint8_t** ppData, uint32_t* pLength);

// Results of IFLT_Inflate.
constexpr int IFLT_OK = 0;           // the output window is full
constexpr int IFLT_STREAM_END = 1;   // the stream ended (the window may hold less)
constexpr int IFLT_ERR_DATA = -1;    // corrupt stream
constexpr int IFLT_ERR_INPUT = -2;   // the input ran out before the window was full
constexpr int IFLT_ERR_MEMORY = -3;  // no memory for the inflater
constexpr int IFLT_ERR_PARAM = -4;   // no handle or no output window

// A new inflater for one zlib stream (with its two-byte header); NULL when
// there is no memory.
IFLT_HANDLE IFLT_New();
void IFLT_SetCB(IFLT_HANDLE h, IFLT_INPUT_CB cb, void* parm);
void IFLT_SetInput(IFLT_HANDLE h, const uint8_t* data, uint32_t length);
void IFLT_SetOutput(IFLT_HANDLE h, uint8_t* buffer, uint32_t length);
// Inflates until the output window is full or the stream ends.
int IFLT_Inflate(IFLT_HANDLE h);
// Bytes written into the current output window so far.
uint32_t IFLT_OutputCount(IFLT_HANDLE h);
void IFLT_Delete(IFLT_HANDLE h);

// Bytes inflated by every inflater since the process started (tests check
// that a decoder stops early).
uint64_t IFLT_TotalOutputBytes();
