// The one-box handwriting module (CWsVirtualEditHwr1BoxModule.h) and the
// steps the four-box and full-screen modules share with it: the captions
// and writing areas of a handwriting layout, the drawing of its buttons,
// and the touches: ink on a writing area goes to the editor, the control
// keys delete, open the mode menu, the navigation pad or the layout menu.
//
// Relies on the keypad window and its layout manager, the abstract
// editor's handwriting support, the window manager, the graphics core and
// the input-method engine.
#include "CWsVirtualEditHwr1BoxModule.h"

#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kSymbolAreaShift = 94;  // the symbol recogniser's area below the writing area
constexpr int kWritingAreaMargin = 30;

}  // namespace

// ---- Shared steps -------------------------------------------------------------------------------

BOOL CWsVirtualEditHwr1BoxModule::IsWritingKey(int code) {
  return (code >= WS_VKEY_HWR_BUTTON_AREA1 && code <= WS_VKEY_HWR_BUTTON_AREA4) ||
         code == WS_VKEY_HWR_AREA;
}

BOOL CWsVirtualEditHwr1BoxModule::IsControlKey(int index) const {
  return IsValidButton(index) && m_pLayoutManager->IsControlButton(Button(index).buttonEventType);
}

BOOL CWsVirtualEditHwr1BoxModule::IsFullScreen() const {
  return m_pVirtualEditPad->GetInputType() == EDIT_INPUTTYPE_HWR_FULLSCREEN;
}

int CWsVirtualEditHwr1BoxModule::FindKey(const WmEvent& event) {
  // Touches come in the coordinates of the window they reached: the
  // keypad's simple window, or the editor in full-screen handwriting. The
  // layout manager finds buttons by screen point.
  WmEvent e = event;
  const VEZU::CWmWindow* pWin = pWinManager->GetWindow(VEZU::DestWindowOf(event));
  if (pWin == nullptr) pWin = pWinManager->GetWindow(m_pVirtualEditPad->GetMainSimpleWindow());
  if (pWin != nullptr) {
    e.touch.rectX = (INT16)(e.touch.rectX + pWin->GetAbsRect().x);
    e.touch.rectY = (INT16)(e.touch.rectY + pWin->GetAbsRect().y);
  }
  return m_pLayoutManager->FindButtonIndexByTocuhEvent(e);
}

void CWsVirtualEditHwr1BoxModule::ShowButton(HGC hGC, int index) {
  const WmRect& rc = Button(index).rcSelected;
  const int dy = IsFullScreen() ? 0 : m_pVirtualEditPad->GetKeypadRect().y;
  WmShowGCRectArea(hGC, rc.x, rc.y + dy, rc.w, rc.h);
}

void CWsVirtualEditHwr1BoxModule::Notify(UINT16 code) {
  const HWIN hPad = m_pVirtualEditPad->GetHandle();
  pWinManager->NotifyWindow(hPad, hPad, code, 0, 0, nullptr);
}

void CWsVirtualEditHwr1BoxModule::ResetKey(int index) {
  if (!IsValidButton(index)) return;
  Button(index).bSelected = FALSE;
  Button(index).iCurChar = -1;
  m_pLayoutManager->UpdateHwrButtonInputStringInfo(index);
}

int CWsVirtualEditHwr1BoxModule::TakeReleaseKey(int key, BOOL* pbRedrawPrev,
                                                const char* pWithoutPress) {
  WsVEKeypadInfo* k = Keys();
  if (key == k->iCurrentButton) return key;
  // While the pen is still down the release belongs to the pressed key.
  if (m_pVirtualEditPad->IsTouchPressed()) return k->iCurrentButton;
  const int prev = k->iCurrentButton;
  if (IsValidButton(prev) && Button(prev).bSelected && prev != k->iSelectButtonInAlpha) {
    SysDebugPrintf(WS_CODE_INFO, "%s", pWithoutPress);
    ResetKey(prev);
    *pbRedrawPrev = TRUE;
  }
  k->iPreviousButton = prev;
  k->iCurrentButton = key;
  return key;
}

HWIN CWsVirtualEditHwr1BoxModule::Destination(const char* pEditInvalid, const char* pUdbInvalid,
                                              const char* pNotFocused) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const HWIN hFocus = pWinManager->GetFocusWindow(CWmLibGetScreen(pad->GetHandle()));
  if (hFocus != -1 && hFocus == m_hWinEdit) {
    if (!pWinManager->IsWindowValid(m_hWinEdit)) {
      _SysSaveAssertMsg("%s", pEditInvalid);
      REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(m_hWinEdit)");
      return -1;
    }
    return m_hWinEdit;
  }
  if (hFocus != -1 && hFocus == pad->GetUDBEditWindow()) {
    if (!pWinManager->IsWindowValid(pad->GetUDBEditWindow())) {
      _SysSaveAssertMsg("%s", pUdbInvalid);
      REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(m_pVirtualEditPad->GetUDBEditWindow())");
      return -1;
    }
    return pad->GetUDBEditWindow();
  }
  SysDebugPrintf(WS_CODE_INFO, "%s", pNotFocused);
  return -1;
}

// ---- Start, drawing, end ------------------------------------------------------------------------

BOOL CWsVirtualEditHwr1BoxModule::InitLayout(BOOL bFourBox, BOOL bWritingAreas) {
  WsVEKeypadInfo* k = Keys();
  if (!ASSERT_TEXT(k != nullptr, "pButtonInfo")) return FALSE;
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (pEdit != nullptr) pEdit->HwrInit();
  m_pLayoutManager->InitButtonLayoutInfo();
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const int language = pad->GetLanguageID();
  const WsEditInputMode mode =
      bFourBox && pEdit != nullptr ? pEdit->GetInputMode() : pad->GetInputMode();
  const BOOL bThai =
      language == LOC_LANG_THAI && pEdit != nullptr && *pEdit->GetSEAMode(SEAM_nSEAEngMode) == 0;
  // The letter case of the mode key is the editor's.
  const WsEditLetterMode letter = pEdit != nullptr ? pEdit->GetLetterMode() : pad->GetLetterMode();
  void* pIme = pEdit != nullptr ? pEdit->GetImeState() : nullptr;
  const WmRect& keypad = pad->GetKeypadRect();
  for (int i = 0; i < VIRTUALEDIT_KEYPAD_MAX && k->buttonInfo[i].index != -1; i++) {
    m_pLayoutManager->InitHwrKeypadButtonInfo(i);
    WsVEButtonInfo& b = k->buttonInfo[i];
    switch (b.buttonEventType) {
      case VK_HP_CLEAR:
        b.mszTitleChar[0] = 0;
        b.mszInputChar[0] = 0;
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CLEAR;
        break;
      case WS_VE_CMD_CURSORMOVE:
        b.mszTitleChar[0] = 0;
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CURSORMOVE;
        break;
      case WS_VE_CMD_LAYOUTCHG:
        b.mszTitleChar[0] = 0;
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_LAYOUTCHG;
        break;
      case WS_VE_CMD_MODECHG: {
        b.mszTitleChar[0] = 0;
        b.mszInputChar[0] = 0;
        b.veSysbmpID = VE_SYSBMP_ID_NONE;
        const BOOL bAlpha = mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
        if (bFourBox && language == LOC_LANG_KOREAN) {
          VeModulePutChars(b.mszInputChar, {0x1100, 0x1102, 0x1103});
        } else if (bAlpha) {
          if (bThai)
            VeModulePutChars(b.mszInputChar, {0x0E17});
          else if (language == LOC_LANG_KOREAN)
            VeModulePutChars(b.mszInputChar, {0x1100, 0x1102, 0x1103});
          else
            VeModulePut(b.mszInputChar, letter == EDIT_LETTERMODE_SMALL   ? "abc"
                                        : letter == EDIT_LETTERMODE_SHIFT ? "Abc"
                                                                          : "ABC");
        } else if (mode == EDIT_INPUTMODE_CHINESE_Pinyin) {
          VeModulePutChars(b.mszInputChar, {0x62FC, 0x97F3});
        } else if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
                   mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
          VeModulePutChars(b.mszInputChar, {0x7B14, 0x753B});
        } else if (!bFourBox && mode == EDIT_INPUTMODE_NUMERIC) {
          VeModulePut(b.mszInputChar, "123");
        } else if (!bFourBox && mode == EDIT_INPUTMODE_SYMBOL) {
          VeModulePut(b.mszInputChar, "SYM");
        }
        break;
      }
      default:
        break;
    }
    if (!bWritingAreas || pIme == nullptr) continue;
    const WmRect& rc = b.rcUnSelected;
    const int x = keypad.x + rc.x, y = keypad.y + rc.y;
    if (!bFourBox && b.buttonEventType == WS_VKEY_HWR_AREA) {
      WmImeHWRSetArea(pIme, x, y, rc.w, rc.h);
      if (pad->GetInputMode() == EDIT_INPUTMODE_SYMBOL)
        WmImeHwrSetWritingArea(pIme, x, y + kSymbolAreaShift, x + rc.w, y + rc.h + kSymbolAreaShift,
                               kWritingAreaMargin);
    } else if (bFourBox && b.buttonEventType >= WS_VKEY_HWR_BUTTON_AREA1 &&
               b.buttonEventType <= WS_VKEY_HWR_BUTTON_AREA4) {
      WmImeHWRSetArea(pIme, x, y, rc.w, rc.h);
    }
  }
  return TRUE;
}

BOOL CWsVirtualEditHwr1BoxModule::Init() { return InitLayout(FALSE, TRUE); }

BOOL CWsVirtualEditHwr1BoxModule::DrawButtons(HGC hGC, const char* pInvalidGC,
                                              const char* pInvalidCount) {
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg(pInvalidGC, (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
    return FALSE;
  }
  WsVEKeypadInfo* k = Keys();
  if (k->nTotalButton > VIRTUALEDIT_KEYPAD_MAX) {
    _SysSaveAssertMsg("%s", pInvalidCount);
    REQUIRE_TEXT(FALSE, "m_pLayoutManager->GetKeypadInfo()->nTotalButton<VIRTUALEDIT_KEYPAD_MAX+1");
    return FALSE;
  }
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrDraw();  // only the first time
  for (int i = 0; i < k->nTotalButton; i++) m_pLayoutManager->DrawHwrTypeButton(hGC, i);
  return k->nTotalButton > 0;
}

BOOL CWsVirtualEditHwr1BoxModule::Draw(HGC hGC) {
  return DrawButtons(hGC, "CWsVirtualEditHwr1BoxModule::draw : invalid GC handler= %d\n",
                     "CWsVirtualEditHwr1BoxModule::draw : Invalid button count\n");
}

BOOL CWsVirtualEditHwr1BoxModule::Terminate() {
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTerminate();
  return TRUE;
}

BOOL CWsVirtualEditHwr1BoxModule::SetRecogMode(int) { return TRUE; }
BOOL CWsVirtualEditHwr1BoxModule::ProcessMissedHWREventMain(const WmEvent&) { return TRUE; }

// ---- Touches ------------------------------------------------------------------------------------

BOOL CWsVirtualEditHwr1BoxModule::TouchPressed(WmState* pState, const WmEvent& event) {
  WsVEKeypadInfo* k = Keys();
  const int key = FindKey(event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditHwr1BoxModule::touchPressed : key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 key, k->iCurrentButton, k->iPreviousButton);
  if (!IsValidButton(key)) return FALSE;
  if (key != k->iCurrentButton) {
    const int cur = k->iCurrentButton;
    if (IsValidButton(cur)) {
      Button(cur).bSelected = FALSE;
      Button(cur).iCurChar = -1;
    }
    k->iPreviousButton = cur;
    k->iCurrentButton = key;
    SetRecogMode(key);
    m_pLayoutManager->UpdateHwrButtonInputStringInfo(key);
  }
  HGC hGC = 0;
  if (!VeModuleCreateGC(m_pVirtualEditPad->GetMainSimpleWindow(), &hGC)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditHwr1BoxModule::TouchPressed : can't create GC\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  WsVEButtonInfo& b = Button(key);
  const BOOL bControl = IsControlKey(key);
  if (!b.bDisabled) {
    if (bControl) {
      b.bSelected = TRUE;
      m_pLayoutManager->DrawHwrTypeButton(hGC, key);
      ShowButton(hGC, key);
    } else if (IsWritingKey(b.buttonEventType) && m_editInfo.pEdit != nullptr) {
      m_editInfo.pEdit->HwrTouchPressed(pState, event, TRUE);
    }
    if (bControl) m_pVirtualEditPad->SetNormalSoundEffect(key);
  }
  WmDeleteGC(hGC);
  Notify(VKEYPAD_NOTIFY_TOUCH_PRESS);
  return TRUE;
}

BOOL CWsVirtualEditHwr1BoxModule::TouchReleased(WmState* pState, const WmEvent& event) {
  // The keys below run the editor's and the application's listeners, which
  // may close the keypad (and this module with it).
  const HWIN hPad = m_pVirtualEditPad->GetHandle();
  WsVEKeypadInfo* k = Keys();
  int key = m_pVirtualEditPad->IsExceptionalReleaseRegion() ? k->iCurrentButton : FindKey(event);
  const HWIN hDest =
      Destination("CWsVirtualEditHwr1BoxModule::touchReleased : hWinEdit is invalid!\n",
                  "CWsVirtualEditHwr1BoxModule::touchReleased : hWinUDBEdit is invalid!\n",
                  "CWsVirtualEditHwr1BoxModule::touchReleased :edit widget is not focused!\n");
  if (hDest == -1) {
    WmImeHwrDrawTouchReleased();
    return FALSE;
  }
  if (!IsValidButton(key)) {
    WmImeHwrDrawTouchReleased();
    return FALSE;
  }
  if (Button(key).bDisabled) {
    Notify(VKEYPAD_NOTIFY_TOUCH_RELEASE);
    WmImeHwrDrawTouchReleased();
    return FALSE;
  }
  BOOL bRedrawPrev = FALSE;
  const int prev = k->iCurrentButton;
  key = TakeReleaseKey(
      key, &bRedrawPrev,
      "CWsVirtualEditHwr1BoxModule::touchReleased : Relased event without pre-press event\n");
  if (!IsValidButton(key)) return FALSE;
  WsVEButtonInfo& b = Button(key);
  int inkMode = -2;  // -2: not ink
  if (b.bLongPressed) {
    b.bLongPressed = FALSE;
    ResetKey(key);
  } else {
    switch (b.buttonEventType) {
      case VK_HP_CLEAR: {
        VEZU::CWmWindow* pDest = pWinManager->GetWindow(hDest);
        if (pDest == nullptr) {
          _SysSaveAssertMsg("hFocusWindow = %d\n", (int)hDest);
          REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hFocusWindow)");
          return FALSE;
        }
        WmEvent e = {};
        e.key.type = EV_KEY_RELEASED;
        e.key.hDestEventHandler = pDest->GetEventHandler();
        e.key.hDestWindow = hDest;
        e.key.keyCode = VK_HP_CLEAR;
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsVirtualEditHwr1BoxModule::touchReleased -  [%s %s hWin: %d]\n",
                       pDest->GetEventHanderName(), pDest->GetWindowTypeName(), (int)hDest);
        m_pVirtualEditPad->SendEventToEditWindow(hDest, pState, e);
        if (!pWinManager->IsWindowValid(hPad)) return TRUE;
        ResetKey(key);
        break;
      }
      case ' ':
        ResetKey(key);
        inkMode = WMHWR_SINGLE_UPPER_ENG;
        break;
      case WS_VKEY_HWR_BUTTON_AREA1:
      case WS_VKEY_HWR_BUTTON_AREA2:
      case WS_VKEY_HWR_BUTTON_AREA3:
        inkMode = WMHWR_SINGLE_UPPER_ENG;
        break;
      case WS_VKEY_HWR_BUTTON_AREA4:
        inkMode = WMHWR_SINGLE_NUMBER_SYMBOL;
        break;
      case WS_VKEY_HWR_AREA:
        inkMode = WMHWR_DEFAULT;
        break;
      case WS_VE_CMD_MODECHG:
        b.bSelected = FALSE;
        m_pVirtualEditPad->CreateModeMenuBox();
        break;
      case WS_VE_CMD_CURSORMOVE:
        b.bSelected = FALSE;
        m_pVirtualEditPad->CreateEditNaviPad();
        break;
      case WS_VE_CMD_LAYOUTCHG:
        b.bSelected = FALSE;
        m_pVirtualEditPad->CreateLayoutMenuBox();
        break;
      default:
        break;
    }
  }
  if (IsControlKey(key)) m_pVirtualEditPad->SetVibEffect(key);
  // A control key may have closed the keypad (a layout change rebuilds it).
  if (!pWinManager->IsWindowValid(hPad)) return TRUE;
  HGC hGC = 0;
  if (!VeModuleCreateGC(m_pVirtualEditPad->GetMainSimpleWindow(), &hGC)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditHwr1BoxModule::touchReleased : can't create GC\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  if (inkMode != -2) {
    if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTouchReleased(pState, event, inkMode);
  } else {
    m_pLayoutManager->DrawHwrTypeButton(hGC, key);
    ShowButton(hGC, key);
    if (bRedrawPrev && IsValidButton(prev)) {
      m_pLayoutManager->DrawHwrTypeButton(hGC, prev);
      ShowButton(hGC, prev);
    }
  }
  WmDeleteGC(hGC);
  Notify(VKEYPAD_NOTIFY_TOUCH_RELEASE);
  return TRUE;
}

BOOL CWsVirtualEditHwr1BoxModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  WsVEKeypadInfo* k = Keys();
  const int key = FindKey(event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditHwr1BoxModule::touchLongPressed: key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 key, k->iCurrentButton, k->iPreviousButton);
  if (!IsValidButton(key)) return FALSE;
  WsVEButtonInfo& b = Button(key);
  if (b.bDisabled) {
    Notify(VKEYPAD_NOTIFY_TOUCH_LONGPRESS);
    return FALSE;
  }
  const HWIN hDest =
      Destination("CWsVirtualEditHwr1BoxModule::touchLongPressed : hWinEdit is invalid!\n",
                  "CWsVirtualEditHwr1BoxModule::touchLongPressed : hWinUDBEdit is invalid!\n",
                  "CWsVirtualEditHwr1BoxModule::touchLongPressed :edit widget is not focused!\n");
  if (hDest == -1) return FALSE;
  if (b.buttonEventType == VK_HP_CLEAR) {
    if (pWinManager->VerifyWindowInstance(hDest)) {
      VEZU::CWmWindow* pDest = pWinManager->GetWindow(hDest);
      WmEvent e = {};
      e.key.type = EV_KEY_LONGPRESSED;
      e.key.hDestEventHandler = pDest->GetEventHandler();
      e.key.hDestWindow = hDest;
      e.key.keyCode = VK_HP_CLEAR;
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditHwr1BoxModule::touchLongPressed : [%s %s hWin: %d]\n",
                     pDest->GetEventHanderName(), pDest->GetWindowTypeName(), (int)hDest);
      const HWIN hPad = m_pVirtualEditPad->GetHandle();
      m_pVirtualEditPad->SendEventToEditWindow(hDest, pState, e);
      if (!pWinManager->IsWindowValid(hPad)) return TRUE;  // closed by the key
    }
  }
  if (IsControlKey(key)) {
    m_pVirtualEditPad->SetNormalSoundEffect(key);
  } else if (m_editInfo.pEdit != nullptr) {
    m_editInfo.pEdit->HwrTouchLongPressed(pState, event);
  }
  Notify(VKEYPAD_NOTIFY_TOUCH_LONGPRESS);
  return TRUE;
}

BOOL CWsVirtualEditHwr1BoxModule::TouchMoved(WmState* pState, const WmEvent& event) {
  WsVEKeypadInfo* k = Keys();
  int key = FindKey(event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditHwr1BoxModule::touchMoved : key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 key, k->iCurrentButton, k->iPreviousButton);
  if (!IsValidButton(key)) return FALSE;
  if (IsControlKey(key)) return TRUE;
  BOOL bRedrawPrev = FALSE;
  key = TakeReleaseKey(
      key, &bRedrawPrev,
      "CWsVirtualEditHwr1BoxModule::touchMoved : Relased event without pre-press event\n");
  if (!IsValidButton(key)) return TRUE;
  if (!ProcessMissedHWREventMain(event)) return TRUE;
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (pEdit == nullptr) return TRUE;
  const int code = Button(key).buttonEventType;
  const WsEditInputMode mode = pEdit->GetInputMode();
  const BOOL bSmallBox = code >= WS_VKEY_HWR_BUTTON_AREA1 && code <= WS_VKEY_HWR_BUTTON_AREA3;
  if (code == WS_VKEY_HWR_BUTTON_AREA4 || code == WS_VKEY_HWR_AREA ||
      (bSmallBox && mode != EDIT_INPUTMODE_NUMERIC && mode != EDIT_INPUTMODE_SYMBOL))
    pEdit->HwrTouchMoved(pState, event);
  return TRUE;
}
