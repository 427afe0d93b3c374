// The LCD device's screens, overlay objects, update blocking and locks
// (DevLCD.h): the screen table with its buffers, the start-up that makes
// them, the overlay object table (30 slots, two roots), the nested
// screen-update blocks, the display and asynchronous-show mutexes, and the
// answers of the neighbours the display policy reads.
//
// Relies on the system base, the OS layer, the memory manager, the NV
// items, the system configuration (screen sizes) and the OEM LCD port.
#include "DevLCD.h"

#include <cstring>

#include "MemMgr.h"
#include "NvMgr.h"
#include "OemDevLCD.h"
#include "OsAL.h"
#include "SysConfig.h"

tagSCREENINFO gSI[LCD_SCREEN_TABLE_SIZE];
tagLcdInfo LcdInfo;

namespace {

WmScreen gCurScreen = SCREEN_0;
HMutex ghDisplayMutex = INVALID_HOBJ;  // "_displaylock"
HMutex ghAsyncMutex = INVALID_HOBJ;    // "_AsyncLock"

// Nested screen-update blocks of the main screen with their callers.
struct BlockCaller {
  const char* file;
  int line;
};
INT32 gnMainLcdBlockDepth = 0;
BlockCaller gBlockCallers[_LCD_BLOCK_DEPTH_MAX];

const LcdNeighbourPort* gpNeighbours = nullptr;

// A neighbour's answer, or the absent answer when it is not installed.
#define LCD_ASK(slot, absent, ...)                                                            \
  (gpNeighbours != nullptr && gpNeighbours->slot != nullptr ? gpNeighbours->slot(__VA_ARGS__) \
                                                            : (absent))

void ClearLinks(tagFrmBufList& s) { s.hParent = s.hChild = s.hNextSib = s.hPrevSib = INVALID_HLCD; }

bool ValidHandle(HLCD h) { return h >= 0 && h < LCD_OVERLAY_SLOT_MAX; }

// The argument check of every overlay call: saves "hLCD=%d" and reports.
bool VerifyHandle(HLCD hLCD) {
  if (ValidHandle(hLCD)) return true;
  _SysSaveAssertMsg("hLCD=%d\n", hLCD);
  REQUIRE_TEXT(false, "__LcdVerifyHandle(hLCD)");
  return false;
}

void ClearShowInfo(LcdShowInfo& info) {
  std::memset(&info, 0, sizeof(info));
  info.chromakey = -1;
}

// Links a free-standing slot in as the first child of its parent.
void InsertFirstChild(HLCD h, HLCD hParent) {
  tagFrmBufList* t = LcdInfo.overlayObjListInfo;
  t[h].hParent = hParent;
  t[h].hPrevSib = INVALID_HLCD;
  t[h].hNextSib = ValidHandle(hParent) ? t[hParent].hChild : INVALID_HLCD;
  if (ValidHandle(t[h].hNextSib)) t[t[h].hNextSib].hPrevSib = h;
  if (ValidHandle(hParent)) t[hParent].hChild = h;
}

void Unlink(HLCD h) {
  tagFrmBufList* t = LcdInfo.overlayObjListInfo;
  const HLCD prev = t[h].hPrevSib, next = t[h].hNextSib, parent = t[h].hParent;
  if (ValidHandle(prev))
    t[prev].hNextSib = next;
  else if (ValidHandle(parent) && t[parent].hChild == h)
    t[parent].hChild = next;
  if (ValidHandle(next)) t[next].hPrevSib = prev;
  t[h].hPrevSib = t[h].hNextSib = INVALID_HLCD;
}

void FillSizes(WmScreen lcd) {
  tagSCREENINFO& s = gSI[lcd];
  s.xSizeScreen = SysGetLcdWidth(lcd);
  s.ySizeScreen = SysGetLcdHeight(lcd);
  s.xSizeOverlay = s.xSizeScreen;
  s.ySizeOverlay = s.ySizeScreen;
  s.bytesBuffSize = s.xSizeScreen * 2 * s.ySizeScreen;
  s.bytesScreenW = s.xSizeScreen * 2;
  s.bitsBand = 8;
}

// A new row-offset table of the screen's current size, or NULL.
INT32* MakeSkipLine(const tagSCREENINFO& s) {
  const INT32 n = LCD_SKIPLINE_FACTOR * s.ySizeScreen;
  INT32* p = static_cast<INT32*>(MemAlloc((size_t)n * sizeof(INT32)));
  if (p != nullptr)
    for (INT32 i = 0; i < n; ++i) p[i] = i * s.xSizeScreen;
  return p;
}

void FreeBuffer(void* p) {
  if (p != nullptr) MemFree(p);
}

bool CreateMutex(HMutex* ph, const char* name, const char* failText) {
  if (*ph != INVALID_HOBJ) return true;
  *ph = OsCreateMutexEx(name, MID_LCD);
  if (*ph != INVALID_HOBJ) return true;
  SysDebugPrintf(LCD_CODE, "%s", failText);
  return false;
}

bool DeleteMutex(HMutex* ph, const char* failText) {
  if (*ph == INVALID_HOBJ) return true;
  if (!OsDeleteMutex(*ph)) {
    SysDebugPrintf(LCD_CODE, "%s", failText);
    return false;
  }
  *ph = INVALID_HOBJ;
  return true;
}

}  // namespace

// ---- Neighbours ----------------------------------------------------------------------------
void _LcdSetNeighbourPort(const LcdNeighbourPort* port) { gpNeighbours = port; }
int _LcdGetLcdMode() { return LCD_ASK(getLcdMode, 1); }
BOOL _LcdIsCamOrMP() { return LCD_ASK(isCamOrMP, FALSE); }
BOOL _LcdIsVT() { return LCD_ASK(isVT, FALSE); }
int _LcdKeyGetLockStatus() { return LCD_ASK(keyGetLockStatus, KEY_UNLOCK); }
int _LcdKeyGetHoldKeyLockStatus() { return LCD_ASK(keyGetHoldKeyLockStatus, KEY_UNLOCK); }
BOOL _LcdFlipIsOpened() { return LCD_ASK(flipIsOpened, TRUE); }
INT32 _LcdGetMergedCurrentBuffer(int type, COLOR* out) {
  return LCD_ASK(getMergedCurrentBuffer, -1, type, out);
}

// ---- Start-up and screens ----------------------------------------------------------------------
void LcdInitializeOverLayFrmBuf() {
  for (tagFrmBufList& s : LcdInfo.overlayObjListInfo) {
    s.bUsed = FALSE;
    ClearLinks(s);
    ClearShowInfo(s.showInfo);
  }
  LcdInfo.hMainLCD = LcdInfo.hMainSysLCD = INVALID_HLCD;
  LcdInfo.lcdSlotCnt = 0;
  LcdInfo.lcdCurSlot = 0;
}

void LcdCreateRootFrmbuf() {
  for (HLCD h : {0, 1}) {
    LcdInfo.overlayObjListInfo[h].bUsed = TRUE;
    ClearLinks(LcdInfo.overlayObjListInfo[h]);
  }
  LcdInfo.hMainLCD = 0;
  LcdInfo.hMainSysLCD = 1;
}

BOOL OemLcdInitDevice(WmScreen lcd) {
  if (lcd < SCREEN_0 || lcd >= LCD_SCREEN_TABLE_SIZE) return FALSE;
  tagSCREENINFO& s = gSI[lcd];
  if (s.pMemFrmbuf != nullptr) return TRUE;
  gCurScreen = lcd;
  FillSizes(lcd);
  const size_t pixels = (size_t)s.xSizeScreen * (size_t)s.ySizeScreen;
  const char* failed = nullptr;
  bool alphaMade = false;
  s.pMemFrmbuf = static_cast<COLOR*>(MemAlloc((size_t)s.bytesBuffSize));
  if (s.pMemFrmbuf == nullptr) {
    failed = "OemLcdInitDevice: gSI[lcd].pMemFrmbuf memory allocation is failed!\n";
  } else {
    std::memset(s.pMemFrmbuf, 0, (size_t)s.bytesBuffSize);
    // The alpha plane outlives OemLcdDestroy: a later start-up takes it
    // again rather than leaving it behind.
    if (s.pAlphaFrmbuf == nullptr) {
      s.pAlphaFrmbuf = static_cast<UINT8*>(MemAlloc(pixels));
      alphaMade = true;
    }
    if (s.pAlphaFrmbuf == nullptr) {
      failed = "OemLcdInitDevice: gSI[lcd].pAlphaFrmbuf memory allocation is failed!\n";
    } else {
      std::memset(s.pAlphaFrmbuf, 255, pixels);
      s.pOverFrmbuf = static_cast<COLOR*>(MemAlloc((size_t)s.bytesBuffSize));
      if (s.pOverFrmbuf == nullptr) {
        failed = "OemLcdInitDevice: gSI[lcd].pMemFrmbuf memory allocation is failed!\n";
      } else {
        std::memset(s.pOverFrmbuf, 0, (size_t)s.bytesBuffSize);
        s.pSkipLine = MakeSkipLine(s);
        if (s.pSkipLine == nullptr)
          failed = "OemLcdInitDevice: gSI[lcd].pSkipLine memory allocation is failed!\n";
      }
    }
  }
  if (failed != nullptr) {
    SysDebugPrintf(LCD_CODE, "%s", failed);
    FreeBuffer(s.pMemFrmbuf);
    FreeBuffer(s.pOverFrmbuf);
    s.pMemFrmbuf = s.pOverFrmbuf = nullptr;
    if (alphaMade) {
      FreeBuffer(s.pAlphaFrmbuf);
      s.pAlphaFrmbuf = nullptr;
    }
    s.pSkipLine = nullptr;
    SysSetLastError(LCD_ERR_NO_MEMORY);
    return FALSE;
  }
  tagFRAMEBUFFERINFO& f = s.frmBufInfo;
  std::memset(&f, 0, sizeof(f));
  f.pFrmbuf = s.pOverFrmbuf;
  f.chromakey = 0;
  f.bUsedChromakey = FALSE;
  f.bOverlay = TRUE;
  f.bOpacity = FALSE;
  f.opacityLevel = 0;
  return TRUE;
}

BOOL OemLcdInit() {
  // A second start-up path finds the buffers made and changes nothing.
  if (gSI[SCREEN_0].pMemFrmbuf != nullptr && gSI[SCREEN_1].pMemFrmbuf != nullptr) return TRUE;
  LcdInitializeOverLayFrmBuf();
  LcdCreateRootFrmbuf();
  OemCreateMutexForDisplay();
  if (!OemLcdInitDevice(SCREEN_0)) {
    SysDebugPrintf(LCD_CODE, "OemLcdInit: OemLcdInitDevice(SCREEN_MAIN) is failed!\n");
    return FALSE;
  }
  if (!OemLcdInitDevice(SCREEN_1)) {
    SysDebugPrintf(LCD_CODE, "OemLcdInit: OemLcdInitDevice(SCREEN_COVER) is failed!\n");
    return FALSE;
  }
  gCurScreen = SCREEN_0;
  // The cover's contrast and colours have no effect on this board.
  OemLcdSetContrast(LCD_COVER, NvGetInt(NV_SI_COVER_LCD_CONTRAST));
  OemLcdSetBgColor(LCD_COVER, 0);
  OemLcdSetFgColor(LCD_COVER, 0xFFFF);
  return TRUE;
}

BOOL OemMainLcdInit(WmScreen screen) {
  if (screen < SCREEN_0 || screen >= LCD_SCREEN_TABLE_SIZE) return FALSE;
  tagSCREENINFO& s = gSI[screen];
  if (s.pMemFrmbuf == nullptr) {
    if (OemLcdInitDevice(screen)) return TRUE;
    SysDebugPrintf(LCD_CODE, "OemMainLcdInit: OemLcdInitDevice(SCREEN_MAIN) is failed!\n");
    return FALSE;
  }
  // A change of orientation swaps the sizes; the number of pixels, and so
  // the buffers, stay.
  FillSizes(screen);
  std::memset(s.pMemFrmbuf, 0, (size_t)s.bytesBuffSize);
  INT32* skip = MakeSkipLine(s);
  if (skip == nullptr) {
    SysDebugPrintf(LCD_CODE,
                   "__OemColorFrmbufInitDevice: gSI[lcd].pSkipLine memory allocation is failed!\n");
    SysDebugPrintf(LCD_CODE, "OemMainLcdInit: OemLcdInitDevice(SCREEN_MAIN) is failed!\n");
    SysSetLastError(LCD_ERR_NO_MEMORY);
    return FALSE;
  }
  FreeBuffer(s.pSkipLine);
  s.pSkipLine = skip;
  return TRUE;
}

BOOL OemLcdDestroy() {
  for (WmScreen lcd : {SCREEN_0, SCREEN_1}) {
    tagSCREENINFO& s = gSI[lcd];
    FreeBuffer(s.pMemFrmbuf);
    FreeBuffer(s.pOverFrmbuf);
    FreeBuffer(s.pSkipLine);
    s.pMemFrmbuf = s.pOverFrmbuf = nullptr;
    s.pSkipLine = nullptr;
    s.frmBufInfo.pFrmbuf = nullptr;
  }
  return TRUE;
}

COLOR* OemLcdGetFrmbuf(int lcd) {
  if (lcd != SCREEN_0 && lcd != SCREEN_1) {
    SysDebugPrintf(LCD_CODE,
                   "OemLcdGetFrmbuf: LCD value is JUNK %d  So Assigning lcd to SCREEN_MAIN\n", lcd);
    lcd = SCREEN_0;
  }
  return gSI[lcd].pOverFrmbuf;
}

WmScreen OemLcdGetCurrentDevice() { return gCurScreen; }

void LcdSetScreen(WmScreen type) {
  OemLockDisplay();
  gCurScreen = type;
  OemUnlockDisplay();
}

// ---- Overlay objects -------------------------------------------------------------------------
HLCD LcdAddFrmBuf(WmScreen type, HLCD hParent) {
  (void)type;
  if (!VerifyHandle(hParent)) return INVALID_HLCD;
  tagFrmBufList* t = LcdInfo.overlayObjListInfo;
  // One round of the table at most: with every slot in use there is no
  // handle to give (the table is full, not the call stuck).
  HLCD h = INVALID_HLCD;
  for (int step = 1; step <= LCD_OVERLAY_SLOT_MAX; ++step) {
    const HLCD cand = (LcdInfo.lcdCurSlot + step) % LCD_OVERLAY_SLOT_MAX;
    if (!t[cand].bUsed) {
      h = cand;
      break;
    }
  }
  if (h == INVALID_HLCD) {
    SysDebugPrintf(LCD_CODE, "LcdAddFrmBuf: every overlay slot is in use (%d)\n",
                   LcdInfo.lcdSlotCnt);
    SysSetLastError(LCD_ERR_NO_MEMORY);
    return INVALID_HLCD;
  }
  LcdInfo.lcdCurSlot = h;
  t[h].bUsed = TRUE;
  t[h].hChild = INVALID_HLCD;
  InsertFirstChild(h, hParent);
  ++LcdInfo.lcdSlotCnt;
  return h;
}

BOOL LcdDeleteFrmBuf(HLCD hLCD) {
  if (!VerifyHandle(hLCD)) return FALSE;
  tagFrmBufList& s = LcdInfo.overlayObjListInfo[hLCD];
  Unlink(hLCD);
  s.bUsed = FALSE;
  ClearLinks(s);
  ClearShowInfo(s.showInfo);
  --LcdInfo.lcdSlotCnt;
  return TRUE;
}

BOOL LcdBringFrmBufToTop(HLCD hLCD) {
  if (!VerifyHandle(hLCD)) return FALSE;
  tagFrmBufList* t = LcdInfo.overlayObjListInfo;
  const HLCD hParent = t[hLCD].hParent;
  if (!REQUIRE_TEXT(hParent != INVALID_HLCD, "hParent != INVALID_HLCD")) return FALSE;
  if (t[hParent].hChild == hLCD) return TRUE;
  Unlink(hLCD);
  InsertFirstChild(hLCD, hParent);
  return TRUE;
}

BOOL LcdSetFrmBuf(HLCD hLCD, const LcdShowInfo* pShowInfo) {
  if (!VerifyHandle(hLCD)) return FALSE;
  if (!REQUIRE(pShowInfo)) return FALSE;
  LcdInfo.overlayObjListInfo[hLCD].showInfo = *pShowInfo;
  return TRUE;
}

LcdShowInfo* LcdGetFrmBuf(HLCD hLCD) {
  if (!VerifyHandle(hLCD)) return nullptr;
  return &LcdInfo.overlayObjListInfo[hLCD].showInfo;
}

// ---- Blocking ---------------------------------------------------------------------------------
BOOL DevLcdBlockScreenUpdateEx(LcdType type, BOOL bBlock, const char* pszFileName, int nLine) {
  if (type != LCD_MAIN) return FALSE;
  OemLockDisplay();
  BOOL changed = FALSE;
  if (bBlock) {
    if (gnMainLcdBlockDepth >= _LCD_BLOCK_DEPTH_MAX) {
      for (int i = 0; i < gnMainLcdBlockDepth; ++i)
        SysDebugPrintf(LCD_CODE, "OemLcdBlockScreenUpdate: call depth(%d) from \"%s\":%d\n", i,
                       gBlockCallers[i].file, gBlockCallers[i].line);
      _SysSaveAssertMsg("OemLcdBlockScreenUpdate : too much block call\n");
      REQUIRE_TEXT(gnMainLcdBlockDepth < _LCD_BLOCK_DEPTH_MAX,
                   "gnMainLcdBlockDepth<_LCD_BLOCK_DEPTH_MAX");
      OemUnlockDisplay();
      return FALSE;
    }
    if (gnMainLcdBlockDepth == 0) __OemMainLcdLock(TRUE);
    gBlockCallers[gnMainLcdBlockDepth] = {pszFileName != nullptr ? pszFileName : "", nLine};
    ++gnMainLcdBlockDepth;
    changed = TRUE;
  } else {
    --gnMainLcdBlockDepth;
    if (gnMainLcdBlockDepth < 0) {
      _SysSaveAssertMsg("OemLcdBlockScreenUpdate: invalid call pair from \"%s\":%d\n",
                        pszFileName != nullptr ? pszFileName : "", nLine);
      ASSERT_TEXT(gnMainLcdBlockDepth >= 0, "gnMainLcdBlockDepth >= 0");
      gnMainLcdBlockDepth = 0;
    } else {
      changed = TRUE;
      if (gnMainLcdBlockDepth == 0) __OemMainLcdLock(FALSE);
    }
  }
  OemUnlockDisplay();
  return changed;
}

INT32 _DevLcdGetBlockDepth() { return gnMainLcdBlockDepth; }
void OemLcdBlockScreenUpdate(LcdType, BOOL) {}
BOOL LcdBlockCoverUpdate(BOOL) { return TRUE; }

// ---- Locks -----------------------------------------------------------------------------------
BOOL OemCreateMutexForDisplay() {
  return CreateMutex(&ghDisplayMutex, "_displaylock",
                     "OemCreateMutexForDisplay: OsCreateMutex() is failed!\n");
}

BOOL OemDeleteMutexForDisplay() {
  return DeleteMutex(&ghDisplayMutex, "OemDeleteMutexForDisplay: OsDeleteMutex() is failed!\n");
}

BOOL OemLockDisplay() {
  if (!OemCreateMutexForDisplay()) return FALSE;
  if (OsAcquireMutex(ghDisplayMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "OemLockDisplay: OsAcquireMutex() is failed!\n");
  return FALSE;
}

BOOL OemUnlockDisplay() {
  if (ghDisplayMutex != INVALID_HOBJ && OsReleaseMutex(ghDisplayMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "OemUnlockDisplay: OsReleaseMutex() is failed!\n");
  return FALSE;
}

BOOL OemCreateMutexForAsync() {
  return CreateMutex(&ghAsyncMutex, "_AsyncLock",
                     "OemCreateMutexForAsync: OsCreateMutex() is failed!\n");
}

BOOL OemDeleteMutexForAsync() {
  return DeleteMutex(&ghAsyncMutex, "OemDeleteMutexForAsync: OsDeleteMutex() is failed!\n");
}

BOOL OemLockAsync() {
  if (!OemCreateMutexForAsync()) return FALSE;
  if (OsAcquireMutex(ghAsyncMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "OemLockAsync: OsAcquireMutex() is failed!\n");
  return FALSE;
}

BOOL OemUnlocksync() {
  if (ghAsyncMutex != INVALID_HOBJ && OsReleaseMutex(ghAsyncMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "OemUnlocksync: OsReleaseMutex() is failed!\n");
  return FALSE;
}
