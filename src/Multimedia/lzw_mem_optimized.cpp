// The GIF decoder's LZW decoder (lzw_mem_optimized.h).
#include "lzw_mem_optimized.h"

#include <cstring>

#include "MemMgr.h"

LZW_CLASS* LZW_New(UINT32 nMinCodeSize) {
  if (nMinCodeSize < 1 || nMinCodeSize > 11) return nullptr;
  LZW_CLASS* lzw = (LZW_CLASS*)MemAlloc(sizeof(LZW_CLASS));
  if (lzw == nullptr) return nullptr;
  std::memset(lzw, 0, sizeof *lzw);
  lzw->nMinCodeSize = nMinCodeSize;
  return lzw;
}

void LZW_SetCB(LZW_CLASS* lzw, LZW_CALLBACK_T callback, void* parm) {
  lzw->pCallback = callback;
  lzw->pCallbackParm = parm;
}

void LZW_SetOutput(LZW_CLASS* lzw, UINT8* buffer, UINT32 length) {
  lzw->sOut.pBuf = buffer;
  lzw->sOut.pEnd = buffer + length;
}

namespace {

void Restart(LZW_DECODER_STATE& s, UINT32 minCodeSize) {
  s.codeSize = minCodeSize + 1;
  s.topCode = s.endCode + 1;
  s.lastCode = s.clearCode;
}

}  // namespace

BOOL LZW_SetInput(LZW_CLASS* lzw, const UINT8* data, const UINT8* limit) {
  LZW_DECODER_STATE& s = lzw->state;
  if (s.pDictionary == nullptr) {
    s.pDictionary = (LZW_DICT_NODE*)MemAlloc(LZW_MAX_CODES * sizeof(LZW_DICT_NODE));
    if (s.pDictionary == nullptr) return FALSE;
  }
  std::memset(s.pDictionary, 0, LZW_MAX_CODES * sizeof(LZW_DICT_NODE));
  s.clearCode = 1u << lzw->nMinCodeSize;
  s.endCode = s.clearCode + 1;
  for (UINT32 i = 0; i < s.clearCode; ++i) {
    LZW_DICT_NODE& n = s.pDictionary[i];
    n.nLength = 1;
    n.tail[0] = (UINT8)i;
    n.firstSymbol = (UINT8)i;
  }
  // A stream may start without a clear code: the table is then as after one.
  Restart(s, lzw->nMinCodeSize);
  s.pLzwData = data;
  s.pLzwDataEnd = data;
  s.pDataLimit = limit;
  s.nByteValue = 0;
  s.nBitsLeft = 0;
  s.alreadyWritten = 0;
  s.currCode = LZW_MAX_CODES;
  s.bEnded = FALSE;
  return TRUE;
}

namespace {

// The next data byte, stepping over sub-block length bytes; false at the
// block terminator or the end of the data.
bool NextByte(LZW_DECODER_STATE& s, UINT32* byte) {
  while (s.pLzwData == s.pLzwDataEnd) {
    if (s.pLzwDataEnd >= s.pDataLimit) return false;
    const UINT32 length = *s.pLzwDataEnd;
    if (length == 0) return false;
    s.pLzwData = s.pLzwDataEnd + 1;
    s.pLzwDataEnd =
        (UINT32)(s.pDataLimit - s.pLzwData) < length ? s.pDataLimit : s.pLzwData + length;
  }
  if (s.pLzwData >= s.pDataLimit) return false;
  *byte = *s.pLzwData++;
  return true;
}

bool ReadCode(LZW_DECODER_STATE& s, UINT32* code) {
  while (s.nBitsLeft < s.codeSize) {
    UINT32 byte;
    if (!NextByte(s, &byte)) return false;
    s.nByteValue |= byte << s.nBitsLeft;
    s.nBitsLeft += 8;
  }
  *code = s.nByteValue & ((1u << s.codeSize) - 1);
  s.nByteValue >>= s.codeSize;
  s.nBitsLeft -= s.codeSize;
  return true;
}

// Writes characters [from, from + count) of string(code) to out.
void WriteString(const LZW_DICT_NODE* dict, UINT32 code, UINT32 from, UINT32 count, UINT8* out) {
  const UINT32 length = dict[code].nLength;
  UINT32 chunkEnd = length;
  UINT32 chunkStart = length - (((length - 1) & 7) + 1);
  const UINT32 to = from + count;
  UINT32 node = code;
  for (;;) {
    if (chunkStart < to) {
      const UINT32 a = chunkStart > from ? chunkStart : from;
      const UINT32 b = chunkEnd < to ? chunkEnd : to;
      if (a < b) std::memcpy(out + (a - from), dict[node].tail + (a - chunkStart), b - a);
    }
    if (chunkStart <= from || chunkStart == 0) break;
    node = dict[node].prefixCode;
    chunkEnd = chunkStart;
    chunkStart -= 8;
  }
}

// Writes as much of the current string as fits; returns the bytes written.
UINT32 Emit(LZW_DECODER_STATE& s, UINT8* out, UINT32 room) {
  const UINT32 length = s.pDictionary[s.currCode].nLength;
  UINT32 n = length - s.alreadyWritten;
  if (n > room) n = room;
  WriteString(s.pDictionary, s.currCode, s.alreadyWritten, n, out);
  s.alreadyWritten += n;
  return n;
}

void AddEntry(LZW_DECODER_STATE& s, UINT32 prefix, UINT8 ch) {
  LZW_DICT_NODE* dict = s.pDictionary;
  const LZW_DICT_NODE& p = dict[prefix];
  LZW_DICT_NODE& n = dict[s.topCode];
  const UINT32 used = p.nLength & 7;
  if (used != 0) {
    n.prefixCode = p.prefixCode;
    std::memcpy(n.tail, p.tail, 8);
  } else {
    n.prefixCode = (UINT16)prefix;
  }
  n.tail[used] = ch;
  n.nLength = (UINT16)(p.nLength + 1);
  n.firstSymbol = p.firstSymbol;
}

}  // namespace

INT32 LZW_Decode(LZW_CLASS* lzw) {
  LZW_DECODER_STATE& s = lzw->state;
  if (s.pDictionary == nullptr || lzw->sOut.pBuf == nullptr) return 0;
  UINT8* out = lzw->sOut.pBuf;
  UINT8* const end = lzw->sOut.pEnd;
  if (s.bEnded) return 1;
  if (s.currCode < LZW_MAX_CODES) out += Emit(s, out, (UINT32)(end - out));
  while (out < end) {
    UINT32 code;
    if (!ReadCode(s, &code)) return 0;
    if (code == s.endCode) {
      s.bEnded = TRUE;
      return 1;
    }
    if (code == s.clearCode) {
      Restart(s, lzw->nMinCodeSize);
      continue;
    }
    if (s.lastCode == s.clearCode) {
      // The first code after a clear is a single character.
      if (code >= s.clearCode) return 0;
    } else {
      if (code > s.topCode || code >= LZW_MAX_CODES) return 0;
      if (s.topCode < LZW_MAX_CODES) {
        const UINT32 firstOf = code < s.topCode ? code : s.lastCode;
        AddEntry(s, s.lastCode, s.pDictionary[firstOf].firstSymbol);
        ++s.topCode;
        if (s.topCode == (1u << s.codeSize) && s.codeSize < 12) ++s.codeSize;
      } else if (code == s.topCode) {
        return 0;
      }
    }
    s.currCode = code;
    s.alreadyWritten = 0;
    out += Emit(s, out, (UINT32)(end - out));
    s.lastCode = code;
  }
  if (lzw->pCallback != nullptr)
    lzw->pCallback(lzw->pCallbackParm, lzw->sOut.pBuf, (UINT32)(lzw->sOut.pEnd - lzw->sOut.pBuf));
  return 1;
}

void LZW_Delete(LZW_CLASS* lzw) {
  if (lzw == nullptr) return;
  MemFree(lzw->state.pDictionary);
  MemFree(lzw);
}
