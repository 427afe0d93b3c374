// The GIF decoder's LZW decoder: variable-width codes (least significant bit
// first) read across GIF sub-blocks, the whole 4096-entry string table held
// in one 64 KB dictionary of 16-byte nodes, decoded characters written
// straight into the caller's output window. A string that does not fit the
// window is resumed by the next call.
//
// A string is stored as chunks of 8 characters: a node holds the last
// ((nLength - 1) mod 8) + 1 characters in `tail` and prefixCode names the
// node that holds the 8 characters before them, so adding an entry copies
// at most 8 bytes and writing a string costs one step per 8 characters.
//
// Relies on: the memory manager.
#pragma once

#include "SysTypes.h"

constexpr UINT32 LZW_MAX_CODES = 4096;

struct LZW_DICT_NODE {
  UINT16 nLength;     // string length
  UINT16 prefixCode;  // the node holding the 8 characters before the tail
  UINT8 tail[8];
  UINT8 fill;
  UINT8 firstSymbol;
  UINT8 pad[2];
};
static_assert(sizeof(LZW_DICT_NODE) == 16, "a dictionary node is 16 bytes");

struct LZW_DECODER_STATE {
  const UINT8* pLzwData;  // read position
  LZW_DICT_NODE* pDictionary;
  UINT32 alreadyWritten;  // characters of currCode's string already output
  UINT32 nByteValue;      // bit reader
  UINT32 nBitsLeft;
  const UINT8* pLzwDataEnd;  // the next sub-block length byte
  const UINT8* pDataLimit;   // end of the data the codes may be read from
  UINT32 codeSize;
  UINT32 currCode;  // the string being output (LZW_MAX_CODES: none)
  UINT32 lastCode;
  UINT32 topCode;  // next free code
  UINT32 clearCode;
  UINT32 endCode;
  BOOL bEnded;  // the end code was read
};

struct LZW_OUTPUT {
  UINT8* pBuf;
  UINT8* pEnd;
};

// Called with each full output window before LZW_Decode returns.
typedef void (*LZW_CALLBACK_T)(void* parm, UINT8* pBuf, UINT32 length);

struct LZW_CLASS {
  UINT32 nMinCodeSize;
  LZW_OUTPUT sOut;
  LZW_CALLBACK_T pCallback;
  void* pCallbackParm;
  LZW_DECODER_STATE state;
};

// A zeroed decoder for minimum code sizes 1 to 11; NULL otherwise or
// without memory.
LZW_CLASS* LZW_New(UINT32 nMinCodeSize);
// data: the first sub-block length byte; limit: the end of the data. Allocates
// and initialises the dictionary; FALSE without memory.
BOOL LZW_SetInput(LZW_CLASS* lzw, const UINT8* data, const UINT8* limit);
void LZW_SetOutput(LZW_CLASS* lzw, UINT8* buffer, UINT32 length);
// 1 when the output window is full or the end code was read (state.bEnded),
// 0 for an invalid code or codes that run past the data.
INT32 LZW_Decode(LZW_CLASS* lzw);
void LZW_SetCB(LZW_CLASS* lzw, LZW_CALLBACK_T callback, void* parm);
void LZW_Delete(LZW_CLASS* lzw);
