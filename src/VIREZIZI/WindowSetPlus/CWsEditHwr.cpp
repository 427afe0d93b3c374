// The abstract editor's handwriting support (CWsEdit.h, "Handwriting"):
// the recogniser an editor on an on-screen keypad uses (by input type,
// input mode and language), the ink of the touches on a writing area
// (drawn and kept by the input-method engine), the engine's recognition
// time-out, the entry of the recognised characters as key events of the
// editor's own window (with their GSM forms in a GSM field), and the
// candidates the Chinese front end shows.
//
// The handwriting keypad modules call the touch operations; the engine
// calls HwrTimeOut once the pen has stayed up.
//
// Relies on the keypad window, the word-completion strip, the window
// manager, the graphics core, the resource manager, the NV items, the
// touch driver and the input-method engine's handwriting recogniser.
#include <cstring>

#include "CWsEdit.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditPad.h"
#include "DevTouch.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"

namespace {

// Turns pen strokes on a writing area into characters typed into the editor. HwrInit must run
// first: it picks the recognition mode, registers the time-out callback and computes the canvas
// that HwrDraw hands to the drawing engine. Press, move and release then feed every point both to
// the ink drawing and to the recogniser, through a client GC lent to the engine for one event.
// After release the engine calls HwrTimeOut, which finds the editor from a window handle and runs
// HwrRecogNApply to recognise, store candidates and send key events. The recognition mode, canvas
// rectangle and ink heights link these stages.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kHwrCanvasRightMargin = 45;  // the keypad's command column beside the canvas
constexpr int kHwrCanvasBitmap = 43;       // window bitmap of the writing area
constexpr int kHwrSymbolAreaShift = 21;    // full-screen symbol writing area below the canvas
constexpr int kHwrWritingAreaMargin = 30;
constexpr int kHwrShowMargin = 6;
constexpr int kHwrPointShow = 12;  // the area shown around a pen-down point
constexpr int kHwrSingleCandMax = 11;
constexpr int kHwrContCharMax = 11;
constexpr int kHwrContCandMax = 10;

// Both 0 and -1 count as no GC, so the -1 that HwrPenGC returns on failure can be tested with this
// same check by the touch methods.
BOOL HwrGCValid(HGC hGC) { return hGC != 0 && hGC != (HGC)-1; }

CWsVirtualEditPad* HwrPadOf(HWIN hWinPad) {
  // The cast gives null both for a handle without a window and for a window of another class, so
  // callers test one result for both cases.
  return dynamic_cast<CWsVirtualEditPad*>(pWindowManager->GetWindow(hWinPad));
}

BOOL HwrIsHandwritingPadType(WsEditInputType type) {
  return type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS;
}

}  // namespace

// ---- Start and end ------------------------------------------------------------------------------

BOOL CWsEdit::HwrInit() {
  // Without a linked keypad window nothing is set up: the init flag stays as it was and the engine
  // receives no mode or callback.
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  if (pad == nullptr) return FALSE;
  m_hwrRecogLangID = pad->GetLanguageID();
  const BOOL bOnPad = m_bOnVirtualKeypad;
  const WsEditInputType padType = pad->GetInputType();
  int engineMode = 1;
  // The keypad's input type is the editor's while it is linked.
  const WsEditInputType type = bOnPad ? padType : m_inputType;
  // This branch recognises one character at a time. The order of the tests matters: Vietnamese and
  // Thai are taken out before the general "not Chinese" test, which would otherwise catch them.
  // Thai with a non-zero m_nSEAEngMode falls through to that test and gets the plain character
  // mode. Only simplified Chinese reaches the input-mode check that separates pinyin from the
  // rest.
  if (m_bHwrAmbigEnabled || type == EDIT_INPUTTYPE_HWR) {
    // Single characters, by language.
    if (m_hwrRecogLangID == LOC_LANG_VIETNAMESE) {
      m_hwrRecogMode = KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE;
      engineMode = 3;
    } else if (m_hwrRecogLangID == LOC_LANG_THAI && m_nSEAEngMode == 0) {
      m_hwrRecogMode = KEYPAD_HWR_RECOG_SINGLE_THAI;
      engineMode = 0;
    } else if (m_hwrRecogLangID != LOC_LANG_CHINESE_S) {
      m_hwrRecogMode = KEYPAD_HWR_RECOG_CHAR;
      engineMode = 0x2000;
    } else if (m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin) {
      m_hwrRecogMode = KEYPAD_HWR_RECOG_SINGLE_PINYIN;
      engineMode = 0x9002;
    } else {
      m_hwrRecogMode = KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN;
      engineMode = 0;
    }
  } else {
    // Outside single-character recognition the input mode decides first, and the language matters
    // only within ALPHA. As with the input type, the keypad's mode wins over the editor's own
    // while the editor is on the keypad.
    const WsEditInputMode mode = bOnPad ? pad->GetInputMode() : m_inputMode;
    switch (mode) {
      case EDIT_INPUTMODE_ALPHA:
        if (m_hwrRecogLangID == LOC_LANG_VIETNAMESE) {
          wmImeSetHwrRecognizationMode(m_pImeState, 0);
          m_hwrRecogMode = KEYPAD_HWR_RECOG_VIETNAMESE;
        } else if (m_hwrRecogLangID == LOC_LANG_THAI) {
          wmImeSetHwrRecognizationMode(m_pImeState, 3);
          m_hwrRecogMode = KEYPAD_HWR_RECOG_THAI;
        } else {
          m_hwrRecogMode = KEYPAD_HWR_RECOG_SENTENCE;
        }
        engineMode = 1;
        break;
      case EDIT_INPUTMODE_CHINESE_Pinyin:
        m_hwrRecogMode = KEYPAD_HWR_RECOG_PINYIN;
        engineMode = 0x9002;
        break;
      case EDIT_INPUTMODE_CHINESE_S_Stroke:
        m_hwrRecogMode = KEYPAD_HWR_RECOG_SIMP_CHN;
        engineMode = 0;
        break;
      case EDIT_INPUTMODE_NUMERIC:
        m_hwrRecogMode = KEYPAD_HWR_RECOG_NUMBER;
        engineMode = 4;
        break;
      case EDIT_INPUTMODE_SYMBOL:
        m_hwrRecogMode = KEYPAD_HWR_RECOG_ONLY_SYMBOL;
        engineMode = 8;
        break;
      default:
        m_hwrRecogMode = KEYPAD_HWR_RECOG_SENTENCE;
        engineMode = 1;
        break;
    }
  }
  wmImeSetHwrRecognizationMode(m_pImeState, engineMode);
  // The callback is a plain function without an object, so it gets only a timer and a window
  // handle and must look the editor up again. That lookup is what HwrTimeOut does.
  WmImeSetHWRTimerCallback(m_pImeState, &CWsEdit::HwrTimeOut);
  WmImeHWRModuleInit(m_pImeState);

  // The canvas: the editor's own window, or the keypad's writing area
  // beside its command column with the area's picture under the ink.
  const VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWin);
  const WmRect client = pEditWin != nullptr ? pEditWin->GetClientRect() : WmRect{};
  // A full-screen type writes over the whole client area even on the keypad, so it shares the
  // origin-based rectangle with the off-keypad case and clears the background picture. The
  // rectangle is empty if the edit window can't be found.
  if (!bOnPad || padType == EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    m_hwrCanvasRect = WmRect{0, 0, client.w, client.h};
    if (bOnPad) WmImeHwrSetBgBitmap(m_pImeState, nullptr);
  } else {
    const WmRect& keypad = pad->GetKeypadRect();
    // The rectangle holds a position and a size, not two corners. A keypad 240 wide leaves a
    // canvas 195 wide, since 45 are kept for the command column.
    m_hwrCanvasRect = WmRect{keypad.x, keypad.y, keypad.w - kHwrCanvasRightMargin, keypad.h};
    char file[NV_STR_LEN_MAX + 1] = {};  // what an NV string item may hold
    NvGetString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, file);
    WmBitmap* pbmArea = _RsrcLoadWindowBitmap(file, kHwrCanvasBitmap);
    // Each bitmap step runs only if the one before gave a bitmap. When any fails, the engine gets
    // a null background and initialisation still succeeds. The loaded resource goes back through
    // RsrcFreeBitmap, while the two bitmaps derived from it are released with _WmFreeBitmap.
    WmBitmap* pbmCanvas =
        pbmArea != nullptr
            ? WmCaptureBitmapOnBitmapEx(pbmArea, 0, 0, m_hwrCanvasRect.w, m_hwrCanvasRect.h)
            : nullptr;
    WmBitmap* pbm16 =
        pbmCanvas != nullptr ? WmGet16BitsBitmapEx(pbmCanvas, 0, __FILE__, __LINE__) : nullptr;
    WmImeHwrSetBgBitmap(m_pImeState, pbm16);
    if (pbm16 != nullptr) _WmFreeBitmap(pbm16);
    if (pbmCanvas != nullptr) _WmFreeBitmap(pbmCanvas);
    if (pbmArea != nullptr) RsrcFreeBitmap(pbmArea);
  }
  // Arms HwrDraw for one call. The move counter restarts here as well as on each pen release,
  // because its parity decides which moves are shown.
  m_bHWRInitState = TRUE;
  m_nMoveCount_HWR = 0;
  if (m_hTimerBlock != -1) {
    WmCancelTimer(m_hTimerBlock);
    WmDeleteTimer(m_hTimerBlock);
    m_hTimerBlock = -1;
  }
  m_bHwrDisPredict = FALSE;
  return TRUE;
}

BOOL CWsEdit::HwrDraw() {
  if (!m_bHWRInitState) return FALSE;
  // The flag is used up before the remaining checks, so a second call returns FALSE until HwrInit
  // runs again, even if this call leaves early for lack of a keypad.
  m_bHWRInitState = FALSE;
  const WmRect& c = m_hwrCanvasRect;
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  const WsEditInputType type = pad != nullptr ? pad->GetInputType() : m_inputType;
  if (type == EDIT_INPUTTYPE_HWR_FULLSCREEN || type == EDIT_INPUTTYPE_HWR_INDEPENDENT) {
    if (pad == nullptr) return FALSE;
    if (pad->GetInputMode() == EDIT_INPUTMODE_SYMBOL)
      WmImeHwrSetWritingArea(m_pImeState, c.x, c.y + kHwrSymbolAreaShift, c.x + c.w,
                             c.y + c.h + kHwrSymbolAreaShift, kHwrWritingAreaMargin);
  }
  // The engine takes left, top, right and bottom, while the canvas holds a size. A canvas at (0,
  // 100) of 195 by 80 is passed as 0, 100, 195, 180. In symbol mode on the full-screen or
  // independent types, the writing area set above spans 121 to 201 vertically, and this drawing
  // rectangle is not shifted.
  WmImeHwrDrawInit((INT16)c.x, (INT16)c.y, (INT16)(c.x + c.w), (INT16)(c.y + c.h));
  return TRUE;
}

BOOL CWsEdit::HwrTerminate() {
  WmImeHwrDrawTerminate();
  DevPointPadReSetSensBounds();
  return TRUE;
}

// ---- Strokes ------------------------------------------------------------------------------------

namespace {

// The window the ink is drawn in: the keypad's writing window for the
// keypad handwriting types, else the editor's own window.
HWIN HwrInkWindow(CWsVirtualEditPad* pad, HWIN hWinEdit) {
  // The keypad is dereferenced without a check here, so callers must have ruled out null first, as
  // the touch methods do.
  return HwrIsHandwritingPadType(pad->GetInputType()) ? pad->GetMainSimpleWindow() : hWinEdit;
}

// A client GC on the ink window handed to the engine's pen; -1 (with the
// operation's message and the no-memory error) when there is none.
HGC HwrPenGC(CWsVirtualEditPad* pad, HWIN hWinEdit, const char* pCantCreate) {
  const HGC hGC = WmCreateClientGC(HwrInkWindow(pad, hWinEdit));
  if (!HwrGCValid(hGC)) {
    SysDebugPrintf(WS_CODE_INFO, "%s", pCantCreate);
    SysSetLastError(0x20029);
    return (HGC)-1;
  }
  // The handle also indexes the global GC table, so its range is checked before the lookup. If the
  // slot is empty the GC is deleted here, since the caller receives only -1 and could not release
  // it.
  const WmGC* pHwrWmGC = hGC >= 0 && hGC < WM_GC_COUNT_MAX ? gpTblGC[hGC] : nullptr;
  if (!ASSERT_TEXT(pHwrWmGC != nullptr, "pHwrWmGC")) {
    WmDeleteGC(hGC);
    return (HGC)-1;
  }
  // From here the engine draws into this GC. Every successful call must be paired with
  // HwrReleasePenGC before the touch method returns.
  WmImeHwrSetGC(hGC);
  return hGC;
}

void HwrReleasePenGC(HGC hGC) {
  // The engine is detached before the GC is deleted, so it never holds a handle to a GC that no
  // longer exists.
  WmImeHwrSetGC(-1);
  WmDeleteGC(hGC);
}

// The last ink point of the engine (FALSE without ink).
BOOL HwrLastPoint(void* pImeState, int back, int* pX, int* pY) {
  const INT32 count = WmImeHwrGetInkCount(pImeState);
  // The back argument counts from the newest point: 0 is the last and 1 the one before it. With
  // one point stored, back 1 gives 1 - 1 - 1 = -1, so the function returns FALSE and leaves the
  // outputs untouched.
  if (count - 1 - back < 0) return FALSE;
  INT32 x = 0, y = 0;
  WmImeHwrGetInkPoint(pImeState, count - 1 - back, &x, &y);
  *pX = x;
  *pY = y;
  return TRUE;
}

}  // namespace

BOOL CWsEdit::HwrTouchPressed(WmState* pState, const WmEvent& event, BOOL bShow) {
  (void)pState;
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  if (pad == nullptr) return FALSE;
  const HGC hGC = HwrPenGC(pad, m_hWin, "CWsEdit::hwrTouchPressed : can't create GC\n");
  if (!HwrGCValid(hGC)) return FALSE;
  if (m_hTimerBlock != -1) {
    WmCancelTimer(m_hTimerBlock);
    WmDeleteTimer(m_hTimerBlock);
    m_hTimerBlock = -1;
  }
  m_bHwrDisPredict = FALSE;
  // Unless ambiguous handwriting is enabled, a new stroke closes a completion strip that asks to
  // be destroyed. The editor is redrawn at once, before the new ink is drawn.
  if (!m_bHwrAmbigEnabled) {
    CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance();
    if (pStrip != nullptr && pStrip->NeedToDestroy()) {
      pStrip->Destroy();
      pWindowManager->_DrawWindow(m_hWin, TRUE, __FILE__, __LINE__);
    }
  }
  const WsEditInputType type = pad->GetInputType();
  if (m_bHwrAmbigEnabled || HwrIsHandwritingPadType(type)) {
    char code[10] = {};
    int langID = GetLanguage();
    // The keypad's language replaces the editor's own while the editor is on the keypad. It is
    // then turned into the string form the engine takes.
    if (m_bOnVirtualKeypad) langID = pad->GetLanguageID();
    ConvertLanguageID2LanguageString(code, langID);
    WmImeHwrSetEuroLanguage(m_pImeState, code);
  }
  const int x = event.touch.rectX, y = event.touch.rectY;
  WmImeHwrDrawTouchPressed(x, y);
  WmImeAddTouchPoint(m_pImeState, x, y);
  WmImeProcessPressKeyEventWithKeyCode(m_pImeState, 0);
  if (bShow) {
    // When a new region is pending, the whole main window is shown once and the flag is cleared.
    // Otherwise a 12 by 12 square centred on the pen is enough: a press at (50, 80) shows from
    // (44, 74). With bShow off the flag stays set, so the first move handles it.
    if (m_bHWRNewRegion) {
      const HWIN hMain = pWindowManager->GetMainWindowHandle(m_hWin);
      const HGC hMainGC = WmCreateWindowGC(hMain);
      if (!HwrGCValid(hMainGC)) {
        SysDebugPrintf(WS_CODE_INFO, "HandleTouchPressed(Hwr Mtp cmd): can't create Main GC\n");
      } else {
        WmRect rc{};
        WmGetGCRect(hMainGC, &rc);
        WmShowGCRectArea(hMainGC, 0, 0, rc.w, rc.h);
        WmDeleteGC(hMainGC);
      }
      m_bHWRNewRegion = FALSE;
    } else {
      WmShowGCRectArea(hGC, x - kHwrPointShow / 2, y - kHwrPointShow / 2, kHwrPointShow,
                       kHwrPointShow);
    }
  }
  HwrReleasePenGC(hGC);
  return TRUE;
}

BOOL CWsEdit::HwrTouchMoved(WmState* pState, const WmEvent& event) {
  (void)pState;
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  if (pad == nullptr) return FALSE;
  const HGC hGC = HwrPenGC(pad, m_hWin, "CWsEdit::hwrTouchMoved : can't create GC\n");
  if (!HwrGCValid(hGC)) return FALSE;
  const int x = event.touch.rectX, y = event.touch.rectY;
  int lastX = 0, lastY = 0, prevX = 0, prevY = 0;
  // Both older points must be read before the new one is added. Afterwards index 0 would be the
  // new point itself, and the repeat test below would always match.
  const BOOL bLast = HwrLastPoint(m_pImeState, 0, &lastX, &lastY);
  const BOOL bPrev = HwrLastPoint(m_pImeState, 1, &prevX, &prevY);
  if (bLast && lastX == x && lastY == y) {
    WmImeAddTouchPoint(m_pImeState, x, y);  // kept, nothing new to draw
  } else {
    WmImeHwrDrawTouchMoved(x, y);
    WmImeAddTouchPoint(m_pImeState, x, y);
    WmImeProcessPressKeyEventWithKeyCode(m_pImeState, 0);
  }
  // The single-character type never advances the counter, so it stays at the even value 0 and
  // every move is shown. For other types the count goes up before the test: move 1 is skipped and
  // move 2 is shown.
  if (pad->GetInputType() != EDIT_INPUTTYPE_HWR) m_nMoveCount_HWR++;
  if (m_bHWRNewRegion) {
    const HWIN hMain = pWindowManager->GetMainWindowHandle(m_hWin);
    pWindowManager->ShowWindow(hMain);
    m_bHWRNewRegion = FALSE;
  } else if (m_nMoveCount_HWR % 2 == 0) {
    // The area covering the last two ink points and the new one.
    int minX = x, maxX = x, minY = y, maxY = y;
    auto take = [&](BOOL b, int px, int py) {
      if (!b) return;
      minX = px < minX ? px : minX;
      maxX = px > maxX ? px : maxX;
      minY = py < minY ? py : minY;
      maxY = py > maxY ? py : maxY;
    };
    // Because the box reaches back two points, the segment of a skipped move is shown together
    // with the next one. Points that don't exist yet are left out, so the box may shrink to the
    // new point alone.
    take(bLast, lastX, lastY);
    take(bPrev, prevX, prevY);
    HwrOptimalShowGCRectArea(hGC, minX, minY, maxX, maxY);
  }
  HwrReleasePenGC(hGC);
  return TRUE;
}

BOOL CWsEdit::HwrTouchReleased(WmState* pState, const WmEvent& event, int imeRecogMode) {
  (void)pState;
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  if (pad == nullptr) return FALSE;
  const HGC hGC = HwrPenGC(pad, m_hWin, "CWsEdit::hwrTouchReleased : can't create GC\n");
  if (!HwrGCValid(hGC)) {
    // Even without a GC the engine is told that the pen is up, so its drawing does not stay in the
    // pressed state.
    WmImeHwrDrawTouchReleased();
    return FALSE;
  }
  // A mode of -1 keeps the engine mode already set, and 0xFFFF derives it from the editor's
  // recognition mode. Any other value goes to the engine unchanged.
  if (imeRecogMode != -1) {
    int mode = imeRecogMode;
    if (mode == 0xFFFF) {
      if (m_hwrRecogMode == KEYPAD_HWR_RECOG_NUM_SYM || m_hwrRecogMode == KEYPAD_HWR_RECOG_NUMBER)
        mode = 4;
      else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_ONLY_SYMBOL)
        mode = 8;
      else
        mode = 1;
    }
    wmImeSetHwrRecognizationMode(m_pImeState, mode);
  }
  WmImeUpdateHWin(m_pImeState, m_hWin);
  if (WmImeHwrGetStrokePointCount(m_pImeState) <= 1) {
    // A tap: a second point one pixel away makes it a stroke.
    const int x = event.touch.rectX + 1, y = event.touch.rectY + 1;
    WmImeHwrDrawTouchMoved(x, y);
    WmImeAddTouchPoint(m_pImeState, x, y);
    WmImeProcessPressKeyEventWithKeyCode(m_pImeState, 0);
  }
  // The pen is up: the engine's recognition timer starts.
  WmImeProcessKeyEventWithKeyCode(m_pImeState, 0, 0);
  WmImeHwrDrawTouchReleased();
  int lastX = 0, lastY = 0, prevX = 0, prevY = 0;
  if (HwrLastPoint(m_pImeState, 0, &lastX, &lastY)) {
    // With a single ink point the box collapses onto it, and the show margin still gives it an
    // area. A point at (30, 40) shows 12 by 12 from (24, 34).
    if (!HwrLastPoint(m_pImeState, 1, &prevX, &prevY)) {
      prevX = lastX;
      prevY = lastY;
    }
    HwrOptimalShowGCRectArea(hGC, prevX, prevY, lastX, lastY);
  }
  // The ink heights are taken now, while the stroke's points are in the engine. HwrRecogNPostProc
  // reads them later to judge how tall the stroke was.
  SetHwrUpperInkYCord();
  SetHwrLowerInkYCord();
  m_nMoveCount_HWR = 0;
  HwrReleasePenGC(hGC);
  return TRUE;
}

BOOL CWsEdit::HwrTouchLongPressed(WmState* pState, const WmEvent& event) {
  (void)pState;
  (void)event;
  CWsVirtualEditPad* pad = HwrPadOf(m_hWinVirtualKeypad);
  if (pad == nullptr) return FALSE;
  const HGC hGC = HwrPenGC(pad, m_hWin, "CWsEdit::hwrTouchLongPressed : can't create GC\n");
  if (!HwrGCValid(hGC)) return FALSE;
  const WmRect& c = m_hwrCanvasRect;
  WmShowGCRectArea(hGC, c.x, c.y, c.w, c.h);
  HwrReleasePenGC(hGC);
  return TRUE;
}

BOOL CWsEdit::HwrOptimalShowGCRectArea(HGC hGC, int x1, int y1, int x2, int y2) {
  // The corners may come in any order. Points (10, 20) and (14, 18) give left 4, top 12, right 20
  // and bottom 26, so a 16 by 14 area. Only left and top are clamped, which narrows the area
  // instead of moving it: x from 2 to 3 runs from 0 to 9.
  int left = (x1 < x2 ? x1 : x2) - kHwrShowMargin;
  int top = (y1 < y2 ? y1 : y2) - kHwrShowMargin;
  const int right = (x1 > x2 ? x1 : x2) + kHwrShowMargin;
  const int bottom = (y1 > y2 ? y1 : y2) + kHwrShowMargin;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right <= left || bottom <= top) return FALSE;
  return WmShowGCRectArea(hGC, left, top, right - left, bottom - top);
}

void CWsEdit::SetHwrLowerInkYCord() {
  const INT32 count = WmImeHwrGetInkCount(m_pImeState);
  // Y grows downwards, so the lowest ink has the largest value. The final two points are left out
  // of the scan. With two points or fewer the result stays 0.
  m_hwrLowerYCord = 0;
  for (INT32 i = 0; i < count - 2; i++) {
    INT32 y = 0;
    WmImeHwrGetInkPoint(m_pImeState, i, nullptr, &y);
    if (y > m_hwrLowerYCord) m_hwrLowerYCord = y;
  }
}

void CWsEdit::SetHwrUpperInkYCord() {
  const INT32 count = WmImeHwrGetInkCount(m_pImeState);
  // The start value lies above expected coordinates so that the first scanned point replaces it.
  // With nothing scanned it stays 10000 while the lower value is 0, and the negative height can't
  // pass the tall-stroke test.
  m_hwrUpperYCord = 10000;
  for (INT32 i = 0; i < count - 2; i++) {
    INT32 y = 0;
    WmImeHwrGetInkPoint(m_pImeState, i, nullptr, &y);
    if (y < m_hwrUpperYCord) m_hwrUpperYCord = y;
  }
}

// ---- Recognition --------------------------------------------------------------------------------

BOOL CWsEdit::HwrTimeOut(HTimer hTimer, ULONG hDestWin) {
  (void)hTimer;
  const HWIN hWin = (HWIN)hDestWin;
  // The timer carries only a handle, and the window may have closed since the pen went up.
  // Validity is therefore tested before the handle is used for anything else.
  if (!pWindowManager->IsWindowValid(hWin)) return FALSE;
  if (!pWindowManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWinDest = %d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "getManager->VerifyWindowInstance(hDestWin)");
    return FALSE;
  }
  WsEditWindowInfo info = {};
  if (!GetEditWindowInfo(hWin, info)) {
    // A keypad (or a window of it) stands for the editor it types into.
    CWsVirtualEditPad* pad = HwrPadOf(hWin);
    // The handle may also name a child window of the keypad, so the direct parent is tried when
    // the window itself is no keypad. Either way the lookup ends at the editor the keypad serves.
    if (pad == nullptr) {
      const VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hWin)->GetParentWindow();
      pad = pParent != nullptr ? HwrPadOf(pParent->GetHandle()) : nullptr;
    }
    if (pad == nullptr || !GetEditWindowInfo(pad->GetEditWindow(), info)) return FALSE;
  }
  return info.pEdit->HwrRecogNApply();
}

MCHAR CWsEdit::HwrRecogNPostProc(unsigned short c) {
  if (c == '\'') {
    // An apostrophe and a vertical bar are told apart by height. On a canvas 120 high the limit is
    // 40: ink from y 30 to 75 is 45 tall and becomes a bar, while 30 to 50 stays an apostrophe.
    if (m_hwrLowerYCord - m_hwrUpperYCord >= m_hwrCanvasRect.h / 3) return '|';
    return c;
  }
  // A backslash becomes the ideographic comma and, below, a degree sign becomes the ideographic
  // full stop. Only simplified Chinese results from the continuous path pass through here.
  if (c == '\\') return 0x3001;
  if (c == 0x00B0) return 0x3002;
  return c;
}

BOOL CWsEdit::HwrRecogNApply() {
  // A key, a notification or a redraw below runs the application's
  // listeners, which may close the editor (and this object with it): from
  // then on only these copies are used.
  const HWIN hWin = m_hWin;
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow(hWin);
  if (pWin == nullptr) return FALSE;
  CWsVirtualEditPad* pad = m_bOnVirtualKeypad ? HwrPadOf(m_hWinVirtualKeypad) : nullptr;
  const HWIN hPad = pad != nullptr ? pad->GetHandle() : -1;
  const BOOL bEditField = pWin->GetWindowType() == WINDOW_EDITFIELD;
  WmImeHwrSetEnableCR(m_pImeState, pad != nullptr ? pad->IsEnabledCR() : !bEditField);
  const INT32 caps = WmImeGetCapsMode(m_pImeState) & 0xF;
  const WsEditInputType type = pad != nullptr ? pad->GetInputType() : m_inputType;
  const WsEditInputMode mode = pad != nullptr ? pad->GetInputMode() : m_inputMode;
  const BOOL bFullScreen = type == EDIT_INPUTTYPE_HWR_FULLSCREEN;

  // The engine fills raw bytes that are then read as result structures, so the buffer needs the
  // alignment given here.
  alignas(8) UINT8 buffer[WM_IME_HWR_RESULT_BYTES];
  WmImeHwrResult* results = reinterpret_cast<WmImeHwrResult*>(buffer);
  void* s = m_pImeState;
  INT32 count = 0;
  const BOOL bSingle = type == EDIT_INPUTTYPE_HWR;
  // The meaning of count depends on this branch. For a single character it is the number of
  // candidates in the first result. Otherwise it is the number of characters, each with its own
  // result and candidates.
  if (bSingle) {
    if (mode == EDIT_INPUTMODE_NUMERIC)
      count = WmImeHwrRecognizeSingleNumber(s, buffer, caps);
    else if (mode == EDIT_INPUTMODE_SYMBOL)
      count = WmImeHwrRecognizeSingleSymbol(s, buffer, caps);
    else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_PINYIN)
      count = WmImeHwrRecognizeSinglePinyin(s, buffer, caps);
    else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN)
      count = WmImeHwrRecognizeSingleSimpChn(s, buffer, caps);
    else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_THAI)
      count = WmImeHwrRecognizeSingleThai(s, buffer, caps);
    else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE)
      count = WmImeHwrRecognizeSingleVietnamese(s, buffer, caps);
    else if (m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL ||
             m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_NUMBER)
      count = WmImeHwrRecognizeSingleNumSym(s, buffer, caps);
    else
      count = WmImeHwrRecognizeSingleChar(s, buffer, caps, m_hwrRecogLangID);
  } else {
    switch (m_hwrRecogMode) {
      case KEYPAD_HWR_RECOG_NUMBER:
        count = WmImeHwrRecognizeNumbers(s, buffer, caps);
        break;
      case KEYPAD_HWR_RECOG_ONLY_SYMBOL:
        count = WmImeHwrRecognizeSymbols(s, buffer, caps);
        break;
      case KEYPAD_HWR_RECOG_PINYIN:
        count = WmImeHwrRecognizePinyin(s, buffer, caps);
        break;
      case KEYPAD_HWR_RECOG_SIMP_CHN:
        count = WmImeHwrRecognizeSimpChn(s, buffer, caps);
        break;
      case KEYPAD_HWR_RECOG_THAI:
        count = WmImeHwrRecognizeThai(s, buffer, caps);
        break;
      case KEYPAD_HWR_RECOG_VIETNAMESE:
        count = WmImeHwrRecognizeVietnamese(s, buffer, caps);
        break;
      default:
        count = WmImeHwrRecognizeSentence(s, buffer, caps, m_hwrRecogLangID);
        break;
    }
  }
  if (count < 0) count = 0;

  // The candidates the front end shows, and the characters entered.
  MCHAR apply[kHwrContCharMax] = {};
  int nApply = 0;
  if (bSingle) {
    // The cap keeps the copy within the stored candidates. Only the best candidate is entered, so
    // 14 candidates leave 11 to show and one key event.
    const int n = count < kHwrSingleCandMax ? count : kHwrSingleCandMax;
    memset(m_hwrSingleChar, 0, sizeof(m_hwrSingleChar));
    for (int i = 0; i < n; i++) m_hwrSingleChar[i] = results[0].cand[i];
    m_nHwrCandResults = n;
    m_nHwrContCharResults = 1;
    if (n > 0) apply[nApply++] = m_hwrSingleChar[0];
  } else {
    const int chars = count < kHwrContCharMax ? count : kHwrContCharMax;
    if (m_hwrRecogLangID == LOC_LANG_CHINESE_S) {
      // The first candidate is replaced in place before it is copied, so the candidate shown and
      // the character entered agree.
      for (int i = 0; i < chars; i++) results[i].cand[0] = HwrRecogNPostProc(results[i].cand[0]);
    }
    int cands = chars > 0 ? results[0].nCand : 0;
    if (cands > kHwrContCandMax) cands = kHwrContCandMax;
    memset(m_hwrContChar, 0, sizeof(m_hwrContChar));
    for (int i = 0; i < chars; i++) {
      m_hwrContChar[i].nCand = (UINT16)cands;
      for (int k = 0; k < cands; k++) m_hwrContChar[i].cand[k] = results[i].cand[k];
      apply[nApply++] = results[i].cand[0];
    }
    m_nHwrCandResults = cands;
    m_nHwrContCharResults = chars;
  }
  const UINT16 stateCode =
      bEditField ? EDITFIELD_NOTIFY_INPUTSTATE_CHANGED : EDITAREA_NOTIFY_INPUTSTATE_CHANGED;
  // Each answers whether the editor is still there.
  auto editorAlive = [&]() { return pWindowManager->IsWindowValid(hWin); };
  // Alive is checked before the call because an earlier step may have closed the window, and again
  // after it because the notification itself may do so. A FALSE result means that no member of
  // this object may be touched any more.
  auto notifyState = [&]() {
    if (editorAlive()) pWindowManager->NotifyWindow(hWin, hWin, stateCode, 0, 0, nullptr);
    return editorAlive();
  };
  auto redrawEditor = [&]() {
    if (!editorAlive()) return FALSE;
    pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hWin);
    return editorAlive();
  };
  // The keypad hears of the recognition even when the editor went with it.
  auto notifyPad = [&]() {
    if (hPad != -1 && pWindowManager->IsWindowValid(hPad))
      pWindowManager->NotifyWindow(hPad, hPad, VEDIT_NOTIFY_HWR_CHAR_RECOGNIZED, 0, 0, nullptr);
  };
  m_cntHwrChars = nApply;
  // In the pinyin modes the editor's listeners hear of the new candidates before any key is sent.
  // If that closes the editor, only the keypad is notified and nothing is entered.
  if (!bFullScreen &&
      (m_hwrRecogMode == KEYPAD_HWR_RECOG_PINYIN ||
       m_hwrRecogMode == KEYPAD_HWR_RECOG_SINGLE_PINYIN) &&
      !notifyState()) {
    notifyPad();
    return TRUE;
  }

  const int langID = m_hwrRecogLangID;
  for (int i = 0; i < nApply; i++) {
    // The window is looked up again for each character, since the key sent before it may have
    // changed the window set.
    VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(hWin);
    if (pEditWin == nullptr) break;
    int key = apply[i];
    if (m_characterMode == EDIT_CHARACTER_GSM) {
      WCHAR gsm = 0;
      BOOL bArm = FALSE;
      // A character with a GSM form is entered in that form and counted. The popup is then armed
      // only if the engine does not support the recognised original for this language.
      if (WmImeConvertChar(m_pImeState, (WCHAR)key, &gsm) == 1) {
        key = gsm;
        m_cntNonGSMChars++;
        if (bFullScreen) m_convertCharKeyCode = gsm;
        bArm = !WmImeHwrSupportNonGSMChar(langID, apply[i]);
      } else {
        // The shift types are copied to locals, so a test that updates its arguments can't alter
        // the editor's own encoding state.
        GsmLockingShiftType lock = m_lockType;
        GsmSingleShiftType single = m_singleType;
        // No GSM form at all: entered as recognised, the warning armed.
        bArm = !WmGSMIsGsmChar((WCHAR)key, lock, single) && key != 10 && key != 13;
      }
      if (bArm) {
        // The raw characters of this recognition for the warning popup.
        memset(m_hwrNonGSMChar, 0, sizeof(m_hwrNonGSMChar));
        // All characters of the recognition are kept as recognised, not just the offending one.
        // The array is cleared first so that a shorter result leaves nothing of an earlier one
        // behind.
        for (int k = 0; k < nApply && k < 20; k++) m_hwrNonGSMChar[k] = apply[k];
        EnableNonGSMErrorPopup(TRUE);
      }
    }
    // Marks the key as coming from the keypad while the listener runs, and is cleared after each
    // key. The early exits skip the clearing where the object no longer exists.
    SetVirtualKeypadKeyEventFlag(TRUE);
    if (bFullScreen) DisableCursor(FALSE);
    if (m_hTimerBlock != -1) {
      WmCancelTimer(m_hTimerBlock);
      WmDeleteTimer(m_hTimerBlock);
      m_hTimerBlock = -1;
    }
    m_bHwrDisPredict = FALSE;
    WmEvent e = {};
    e.key.type = EV_KEY_RELEASED;
    e.key.hDestEventHandler = pEditWin->GetEventHandler();
    e.key.hDestWindow = hWin;
    e.key.keyCode = (UINT16)key;
    e.key.state = 0;
    void* pImeState = m_pImeState;
    WmImeHwrSetCharEntry(pImeState, TRUE);
    // The listener is called directly and may destroy this object before it returns. The next
    // statement must therefore use only locals, which is why the alive check comes before anything
    // else.
    const BOOL bTaken = pEditWin->callLastListener(nullptr, e);
    if (!editorAlive()) {
      // Closed by the key: its state is gone with it.
      notifyPad();
      return TRUE;
    }
    WmImeHwrSetCharEntry(pImeState, FALSE);
    if (!bTaken)
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsEdit::hwrRecogNApply : call first resize event handler fails.\n");
    // When the field is full, the full-screen type redraws the editor and the others send the
    // state notification. Both can run listeners, so their answer decides whether the loop may go
    // on using members.
    if (GetRemainLength() < 1 && !(bFullScreen ? redrawEditor() : notifyState())) {
      notifyPad();
      return TRUE;
    }
    SetVirtualKeypadKeyEventFlag(FALSE);
  }
  notifyPad();
  // Nothing was recognised, so no key has refreshed the editor and it is done here. The alive test
  // is repeated because the keypad's notification just before may have closed the window.
  if (nApply == 0 && editorAlive()) {
    if (!bFullScreen) {
      notifyState();
    } else {
      DisableCursor(FALSE);
      redrawEditor();
    }
  }
  return TRUE;
}
