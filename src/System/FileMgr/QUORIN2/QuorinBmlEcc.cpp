// Software ECC hooks of a volume: generation of the five ECC bytes of each
// sector's spare before a program, and the check and correction after a
// read, over a plain buffer or a scatter-gather list.
//
// Relies on the Hamming codes of QuorinEcc.cpp and the volume geometry of
// BmlInternal.h (ECC at nEccPos, the covered logical-number bytes at
// nLsnPos). Unaligned data is handled on a copy in the device's scratch page.
#include "BmlInternal.h"
#include "Quorin2OAM.h"
#include "QuorinEcc.h"

UINT32 gnSWECCErrCnt;

namespace {

// Walks the main data of a request: a plain buffer, or a list whose user
// data is one run from its first entry while other entries bring their own.
struct MainWalk {
  UINT8* pMBuf;
  SGL* pSGL;
  BOOL bRead;  // reads: one run from the first entry; meta entries skipped
  UINT32 k = 0, entry = 0, taken = 0;
  UINT8* run = nullptr;
  MainWalk(UINT8* m, SGL* s, BOOL read) : pMBuf(m), pSGL(s), bRead(read) {
    if (s) {
      for (UINT32 i = 0; i < s->nElements; ++i) {
        if (read || s->stSGLEntry[i].nFlag == SGL_ENTRY_USER_DATA) {
          run = s->stSGLEntry[i].pBuf;
          break;
        }
      }
    }
  }
  // Data of the next sector; *pSkip when the sector is meta data of a read.
  UINT8* Next(BOOL* pSkip) {
    *pSkip = FALSE;
    if (pMBuf) return pMBuf + (k++) * QUORIN_SECTOR_SIZE;
    while (entry < pSGL->nElements && taken >= pSGL->stSGLEntry[entry].nSectors) {
      ++entry;
      taken = 0;
    }
    if (entry >= pSGL->nElements) return nullptr;
    const SGLEntry& e = pSGL->stSGLEntry[entry];
    UINT8* p;
    if (bRead) {
      p = run + k * QUORIN_SECTOR_SIZE;
      if (e.nFlag == SGL_ENTRY_META_DATA) *pSkip = TRUE;
    } else if (e.nFlag == SGL_ENTRY_USER_DATA) {
      p = run;
      run += QUORIN_SECTOR_SIZE;
    } else {
      p = e.pBuf + taken * QUORIN_SECTOR_SIZE;
    }
    ++taken;
    ++k;
    return p;
  }
};

inline BOOL Aligned(const void* p) { return ((ULONG)p & 3u) == 0; }

}  // namespace

INT32 _GenSWECC(UINT32 nVol, UINT32 nDevIdx, UINT8* pMBuf, SGL* pstSGL, UINT8* pSBuf,
                UINT32 nScts) {
  if ((pMBuf == nullptr && pstSGL == nullptr) || pSBuf == nullptr) return LLD_SUCCESS;
  FlVolCxt& v = gstVolCxt[nVol];
  UINT8* tmp = DevCxt(nVol, nDevIdx)->pTmpMBuf;
  MainWalk w(pMBuf, pstSGL, FALSE);
  for (UINT32 i = 0; i < nScts; ++i) {
    BOOL skip;
    UINT8* data = w.Next(&skip);
    if (data == nullptr) break;
    UINT8* sp = pSBuf + i * QUORIN_SPARE_SIZE;
    if (!Aligned(data)) {
      OAM_Memcpy(tmp, data, QUORIN_SECTOR_SIZE);
      data = tmp;
    }
    ECC_GenM(sp + v.nEccPos, data, v.nBWidth);
    ECC_GenS(sp + v.nEccPos + 3, sp + v.nLsnPos, v.nBWidth);
  }
  return LLD_SUCCESS;
}

INT32 _ChkSWECC(UINT32 nVol, UINT32 nDevIdx, BOOL bMain, BOOL bSpare, BOOL bMRead, UINT8* pMBuf,
                SGL* pstSGL, UINT8* pSBuf, UINT32 nScts) {
  if (pMBuf == nullptr && pstSGL == nullptr && pSBuf == nullptr) return (INT32)0x80010000;
  if (pSBuf == nullptr) return LLD_SUCCESS;  // no stored codes to check against
  FlVolCxt& v = gstVolCxt[nVol];
  UINT8* tmp = DevCxt(nVol, nDevIdx)->pTmpMBuf;
  INT32 result = LLD_SUCCESS;
  UINT32 bits = 0;
  BOOL error = FALSE;
  MainWalk w(pMBuf, pstSGL, TRUE);
  UINT8* sp = pSBuf;
  for (UINT32 i = 0; i < nScts; ++i) {
    BOOL skip = FALSE;
    UINT8* data = (pMBuf || pstSGL) ? w.Next(&skip) : nullptr;
    if (skip) continue;  // meta data: neither main nor spare is checked; the spare stays
    UINT8 stored[5];
    for (int k = 0; k < 5; ++k) stored[k] = sp[v.nEccPos + k];
    if (bMain && data != nullptr) {
      UINT8* check = data;
      if (!Aligned(data)) {
        OAM_Memcpy(tmp, data, QUORIN_SECTOR_SIZE);
        check = tmp;
      }
      UINT8 computed[3];
      ECC_GenM(computed, check, v.nBWidth);
      if (computed[0] != stored[0] || computed[1] != stored[1] || computed[2] != stored[2]) {
        INT32 c = ECC_CompM(stored, computed, check, v.nBWidth);
        if (check != data) OAM_Memcpy(data, check, QUORIN_SECTOR_SIZE);
        if (c == ECC_CORRECTED_ZERO && !error) result = LLD_READ_DISTURBANCE;
        if (c == ECC_UNCORRECTABLE) {
          error = TRUE;
          if (!bMRead && i < 4) bits |= LLD_READ_UERROR_M0 << (4 * i);
        }
      }
    }
    if (bSpare) {
      UINT8 computed[2];
      ECC_GenS(computed, sp + v.nLsnPos, v.nBWidth);
      if (computed[0] != stored[3] || (computed[1] & 3) != (stored[4] & 3)) {
        INT32 c = ECC_CompS(stored + 3, computed, sp + v.nLsnPos, v.nBWidth);
        if (c == ECC_CORRECTED_ZERO && !error) result = LLD_READ_DISTURBANCE;
        if (c == ECC_UNCORRECTABLE) {
          error = TRUE;
          if (!bMRead && i < 4) bits |= LLD_READ_UERROR_S0 << (4 * i);
        }
      }
    }
    sp += QUORIN_SPARE_SIZE;
  }
  if (error) result = (INT32)((UINT32)LLD_READ_ERROR | bits);
  if (result != LLD_SUCCESS) gnSWECCErrCnt++;
  return result;
}
