// Software ECC of the block management layer: a 3-byte Hamming code over
// each 512-byte sector and a 2-byte code over the three spare bytes that
// carry the sector's logical number. One flipped bit is corrected, two are
// detected.
//
// Relies on nothing but SysTypes.h; the volume hooks that apply it to
// sectors and spare areas are in the block management layer.
#pragma once

#include "SysTypes.h"

constexpr UINT32 ECC_MAIN_BYTES = 512;
constexpr UINT32 ECC_SPARE_BYTES = 3;

// Results of a comparison.
constexpr INT32 ECC_NO_ERROR = 0;
constexpr INT32 ECC_CODE_ERROR = 1;      // the difference lies in the stored code only
constexpr INT32 ECC_CORRECTED_ONE = -1;  // one data bit corrected; it had read as 1
constexpr INT32 ECC_UNCORRECTABLE = -2;
constexpr INT32 ECC_CORRECTED_ZERO = -3;  // one data bit corrected; it had read as 0

// Bus width argument: 0 x8, 1 x16 (LLD_BW_...).
void ECC_GenM(UINT8* pCode, const UINT8* pBuf, UINT32 nBWidth);
void ECC_GenS(UINT8* pCode, const UINT8* pBuf, UINT32 nBWidth);
INT32 ECC_CompM(UINT8* pStored, UINT8* pComputed, UINT8* pBuf, UINT32 nBWidth);
INT32 ECC_CompS(UINT8* pStored, UINT8* pComputed, UINT8* pBuf, UINT32 nBWidth);
