// The four-box handwriting module (CWsVirtualEditHwr1BoxModule.h): four
// writing boxes of one character each. The pen going into another box
// recognises the previous box at once; each box has its recogniser (the
// first two the keypad language's letters, the third the phone's input
// language, the fourth digits and symbols); move points the touch driver
// dropped are replayed into the ink.
//
// Relies on the one-box module, the keypad window and its layout manager,
// the abstract editor's handwriting support, the touch driver and the
// input-method engine.
#include "CWsVirtualEditHwr1BoxModule.h"
#include "CWsVirtualEditPad.h"
#include "DevTouch.h"
#include "WmGrpInterfaceCIF.h"
#include "locale/LocMgr.h"
#include "wmtext/WmIme.h"

namespace {

// Watches which box the pen is in and settles the previous box's ink before handing each touch to
// the one-box module. Press and move compare the button under the pen with m_hwrPrevKeyIndex; on a
// change with a recognition pending, RecognisePreviousBox runs first. Recording of dropped moves
// is switched on at an ink press, and ProcessMissedHWREventMain picks the move at which
// ProcessMissedHWREvent reads the recorded points back into the ink. Release ends the recording
// and empties it. A FALSE from RecognisePreviousBox means this module may be gone, so its callers
// return without touching a member.
VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kNumSymAreaShift = 107;  // box 4's symbol area below the box
constexpr int kWritingAreaMargin = 30;
// Upper limit of points replayed in one go: a driver count of 14 is cut to 9, so indices 0 to 8
// are read.
constexpr int kDroppedPointMax = 9;

}  // namespace

BOOL CWsVirtualEditHwr4BoxModule::Init() { return InitLayout(TRUE, TRUE); }

BOOL CWsVirtualEditHwr4BoxModule::RecognisePreviousBox(CWsEdit* pEdit) {
  // The characters go to the application's listeners, which may close the
  // editor or the keypad (and this module with it).
  const HWIN hPad = m_pVirtualEditPad->GetHandle();
  const HWIN hEdit = pEdit->GetEditHandle();
  pEdit->EnableSkipShow(TRUE);
  pEdit->HwrRecogNApply();
  // Validity is asked by window handle, taken before the recognition, because pEdit and the keypad
  // pointer may dangle by now.
  if (!pWinManager->IsWindowValid(hPad) || !pWinManager->IsWindowValid(hEdit)) return FALSE;
  pEdit->EnableSkipShow(FALSE);
  pEdit->SetHWRNewRegion(TRUE);
  pEdit->InitHwrMoveCount();
  return TRUE;
}

// Sets the recogniser in two places: the editor's mode for each writing button, and the engine's
// mode only where a case assigned one. With engineMode still -1, as for box 3 and the sentence
// area, the engine's mode is left alone. A missing editor, a bad index or another kind of button
// changes nothing and still returns TRUE.
BOOL CWsVirtualEditHwr4BoxModule::SetRecogMode(int nKeyIndex) {
  WsVEKeypadInfo* k = Keys();
  if (!ASSERT_TEXT(k != nullptr, "pButtonInfo")) return FALSE;
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (pEdit == nullptr || !IsValidButton(nKeyIndex)) return TRUE;
  void* pIme = pEdit->GetImeState();
  const WsVEButtonInfo& b = Button(nKeyIndex);
  WsKeypadHwrRecogMode recog = KEYPAD_HWR_RECOG_CHAR;
  int engineMode = -1;
  switch (b.buttonEventType) {
    case WS_VKEY_HWR_BUTTON_AREA1:
    case WS_VKEY_HWR_BUTTON_AREA2: {
      const int language = m_pVirtualEditPad->GetLanguageID();
      pEdit->SetHwrRecogLanguage(language);
      // Starting values for boxes 1 and 2, kept when no language rule below applies. Thai with a
      // non-zero nSEAEngMode, for example, stays with single upper-case English and
      // KEYPAD_HWR_RECOG_CHAR.
      engineMode = WMHWR_SINGLE_UPPER_ENG;
      if (language == LOC_LANG_VIETNAMESE) {
        recog = KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE;
        engineMode = WMHWR_SINGLE_VIETNAMESE;
      } else if (language == LOC_LANG_THAI) {
        if (*pEdit->GetSEAMode(SEAM_nSEAEngMode) == 0) {
          recog = KEYPAD_HWR_RECOG_SINGLE_THAI;
          engineMode = WMHWR_SINGLE_THAI;
        }
      } else if (language == LOC_LANG_CHINESE_S) {
        if (pEdit->GetInputMode() == EDIT_INPUTMODE_CHINESE_Pinyin) {
          recog = KEYPAD_HWR_RECOG_SINGLE_PINYIN;
          engineMode = WMHWR_SINGLE_PINYIN;
        } else if (pEdit->GetInputMode() == EDIT_INPUTMODE_CHINESE_S_Stroke) {
          recog = KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN;
          engineMode = WMHWR_SINGLE_SIMP_CHN;
        }
      }
      WmImeHwrSetWritingArea(pIme, 0, 0, 0, 0, kWritingAreaMargin);
      break;
    }
    case WS_VKEY_HWR_BUTTON_AREA3:
      pEdit->SetHwrRecogLanguage(LocGetInputLanguage(0));
      recog = KEYPAD_HWR_RECOG_CHAR;
      break;
    case WS_VKEY_HWR_BUTTON_AREA4: {
      recog = KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL;
      engineMode = WMHWR_SINGLE_NUMBER_SYMBOL;
      const WmRect& keypad = m_pVirtualEditPad->GetKeypadRect();
      const WmRect& rc = b.rcUnSelected;
      // Button rectangles are relative to the keypad, and the engine gets left, top, right and
      // bottom, not a size. With the keypad at y 200 and a box at y 10 of height 50, the area runs
      // from 317 to 367.
      const int x = keypad.x + rc.x, y = keypad.y + rc.y;
      WmImeHwrSetWritingArea(pIme, x, y + kNumSymAreaShift, x + rc.w, y + rc.h + kNumSymAreaShift,
                             kWritingAreaMargin);
      break;
    }
    case WS_VKEY_HWR_AREA:
      recog = KEYPAD_HWR_RECOG_SENTENCE;
      break;
    default:
      return TRUE;
  }
  pEdit->SetHwrRecogMode(recog);
  if (engineMode != -1) wmImeSetHwrRecognizationMode(pIme, engineMode);
  return TRUE;
}

BOOL CWsVirtualEditHwr4BoxModule::TouchPressed(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  WsVEKeypadInfo* k = Keys();
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (IsValidButton(key) && !IsControlKey(key) && pEdit != nullptr) {
    DevPointPadEnableSaveDisgardedMovePoint(TRUE);
    DevPointPadResetDisgardedMoveCount();
    // The order of the tests matters: the timer is cancelled only once the pen is known to be in
    // another box, so a further stroke in the same box doesn't end its pending recognition here.
    // The value -1 means that no stroke has been made yet.
    if (key != m_hwrPrevKeyIndex && m_hwrPrevKeyIndex != -1 &&
        WmImeHwrCancelTimer(pEdit->GetImeState())) {
      // The pen went into another box: the previous box is recognised now.
      if (!RecognisePreviousBox(pEdit)) return FALSE;
    }
    m_hwrPrevKeyIndex = key;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditHwr4BoxModule::touchPressed : key=%d, curButton=%d, "
                   "prevButton=%d\n",
                   key, k->iCurrentButton, k->iPreviousButton);
  }
  return CWsVirtualEditHwr1BoxModule::TouchPressed(pState, event);
}

BOOL CWsVirtualEditHwr4BoxModule::TouchMoved(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  WsVEKeypadInfo* k = Keys();
  CWsEdit* pEdit = m_editInfo.pEdit;
  // A control key or a missing editor skips this block and leaves m_hwrPrevKeyIndex as it was, so
  // passing over a control key and returning to the same box is no change of box.
  if (IsValidButton(key) && !IsControlKey(key) && pEdit != nullptr && event.touch.bPressed == 0) {
    if (key != m_hwrPrevKeyIndex && m_hwrPrevKeyIndex != -1) {
      // The pen went into another box: a pending recognition of the box
      // it left runs now, and the new box's recognition follows.
      if (WmImeHwrCancelTimer(pEdit->GetImeState())) {
        DevPointPadEnableSaveDisgardedMovePoint(TRUE);
        DevPointPadResetDisgardedMoveCount();
        if (!RecognisePreviousBox(pEdit)) return FALSE;
      }
      // Must follow the recognition above: it replaces the language and mode that the old ink
      // still needs. The caption update belongs here too, since for boxes 1 to 3 it also hands the
      // engine a language.
      SetRecogMode(key);
      m_pLayoutManager->UpdateHwrButtonInputStringInfo(key);
    }
    m_hwrPrevKeyIndex = key;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditHwr4BoxModule::touchMoved : key=%d, curButton=%d, "
                   "prevButton=%d\n",
                   key, k->iCurrentButton, k->iPreviousButton);
  }
  return CWsVirtualEditHwr1BoxModule::TouchMoved(pState, event);
}

BOOL CWsVirtualEditHwr4BoxModule::TouchReleased(WmState* pState, const WmEvent& event) {
  DevPointPadEnableSaveDisgardedMovePoint(FALSE);
  DevPointPadResetDisgardedMoveCount();
  return CWsVirtualEditHwr1BoxModule::TouchReleased(pState, event);
}

BOOL CWsVirtualEditHwr4BoxModule::ProcessMissedHWREventMain(const WmEvent& event) {
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (pEdit == nullptr) return TRUE;
  pEdit->IncreaseHwrMoveCount();
  const int moves = pEdit->GetHwrMoveCount();
  const int pressed = event.touch.bPressed;
  // Equality tests, so later moves return TRUE until the count starts again. With bPressed 1 and
  // three dropped points the first move replays; with one dropped point it doesn't.
  if ((pressed == 0 && moves == 2) ||
      (pressed == 1 && DevPointPadGetDisgardedMoveCount() > 1 && moves == 1)) {
    ProcessMissedHWREvent(event);
    return FALSE;
  }
  return TRUE;
}

BOOL CWsVirtualEditHwr4BoxModule::ProcessMissedHWREvent(const WmEvent& event) {
  // Recording stops first, so that the buffer doesn't grow while it is being read.
  DevPointPadEnableSaveDisgardedMovePoint(FALSE);
  CWsEdit* pEdit = m_editInfo.pEdit;
  const HWIN hSimple = m_pVirtualEditPad->GetMainSimpleWindow();
  const HGC hGC = WmCreateClientGC(hSimple);
  if (hGC == 0 || hGC == (HGC)-1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditHwr4BoxModule::ProcessMissedHWREvent(Can't create GC\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  int count = DevPointPadGetDisgardedMoveCount();
  if (count > kDroppedPointMax) count = kDroppedPointMax;
  WmRect abs{};
  if (const VEZU::CWmWindow* pSimple = pWinManager->GetWindow(hSimple)) abs = pSimple->GetAbsRect();
  const int key = FindKey(event);
  const int code = IsValidButton(key) ? Button(key).buttonEventType : 0;
  const WsEditInputMode mode = pEdit != nullptr ? pEdit->GetInputMode() : EDIT_INPUTMODE_ALPHA;
  // Box 4 takes ink in every input mode, boxes 1 to 3 not in numeric or symbol mode. The range
  // test needs the codes of areas 1 to 3 to stay consecutive.
  const BOOL bInk =
      pEdit != nullptr && (code == WS_VKEY_HWR_BUTTON_AREA4 ||
                           (code >= WS_VKEY_HWR_BUTTON_AREA1 && code <= WS_VKEY_HWR_BUTTON_AREA3 &&
                            mode != EDIT_INPUTMODE_NUMERIC && mode != EDIT_INPUTMODE_SYMBOL));
  void* pIme = pEdit != nullptr ? pEdit->GetImeState() : nullptr;
  const INT32 inkBefore = pIme != nullptr ? WmImeHwrGetInkCount(pIme) : 0;
  INT32 prevX = -1, prevY = -1;
  if (inkBefore > 0) WmImeHwrGetInkPoint(pIme, inkBefore - 1, &prevX, &prevY);
  // Adds one point to the ink (drawn when it moved).
  auto addPoint = [&](int x, int y) {
    if (x != prevX || y != prevY) WmImeHwrDrawTouchMoved(x, y);
    WmImeAddTouchPoint(pIme, x, y);
    WmImeProcessPressKeyEventWithKeyCode(pIme, 0);
    prevX = x;
    prevY = y;
  };
  if (bInk) {
    WmImeHwrSetGC(hGC);
    addPoint(event.touch.rectX, event.touch.rectY);
    for (int i = 0; i < count; i++) {
      int x = 0, y = 0;
      DevPointPadGetDisgardedMovePoint(i, &x, &y);
      // Dropped points are turned into window coordinates: with the window at (40, 100), a point
      // (90, 260) becomes (50, 160).
      addPoint(x - abs.x, y - abs.y);
    }
    // Takes the GC away from the engine before it is deleted below.
    WmImeHwrSetGC(-1);
  }
  // Replayed points may lie anywhere, so the whole keypad is shown. Without them, the stretch from
  // the last earlier ink point to this touch is enough; inkBefore is used because addPoint has
  // added to the ink since.
  if (count > 0) {
    const WmRect& keypad = m_pVirtualEditPad->GetKeypadRect();
    WmShowGCRectArea(hGC, keypad.x, keypad.y, keypad.w, keypad.h);
  } else if (bInk && inkBefore > 0) {
    INT32 x0 = 0, y0 = 0;
    WmImeHwrGetInkPoint(pIme, inkBefore - 1, &x0, &y0);
    pEdit->HwrOptimalShowGCRectArea(hGC, x0, y0, event.touch.rectX, event.touch.rectY);
  }
  DevPointPadResetDisgardedMoveCount();
  WmDeleteGC(hGC);
  return TRUE;
}
