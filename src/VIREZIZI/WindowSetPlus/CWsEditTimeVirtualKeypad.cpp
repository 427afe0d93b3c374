// The full-screen keypad of the time editor (CWsEditTimeVirtualKeypad.h):
// opening the popup with the working copy and the digit keypad, the keypad
// buttons and hardware keys, saving, leaving with the discard question, and
// the end of the object with its popup.
//
// The object and the confirmation box's listener are taken off their
// windows before they are deleted, so no window keeps a listener that has
// gone.
//
// Relies on the popup, the touch keypad, the time editor, the message box,
// the main window, the screen effects, the resource manager's strings, the
// text conversions and the application sound service.
#include "CWsEditTimeVirtualKeypad.h"

#include <cstring>

#include "CWsEditTime.h"
#include "CWsEffect.h"
#include "CWsKeypad.h"
#include "CWsMain.h"
#include "CWsMessageBox.h"
#include "CWsPopup.h"
#include "CWsWinSetEffect.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Key types of the number pad's sounds (1 to 9, then 0) and the sounds of
// the confirm and clear buttons.
constexpr INT32 kSndKeyHp1 = 0;
constexpr INT32 kSndKeyHp0 = 9;
constexpr INT32 kSndKeyHpOk = 28;
constexpr INT32 kSndEffectTouchCancel = 56;

CWsEditTime* EtTimeOf(HWIN hWin) {
  VEZU::CWmWindow* p = pWindowManager->GetWindow(hWin);
  return (p != nullptr && p->GetWindowType() == WINDOW_EDITTIME) ? static_cast<CWsEditTime*>(p)
                                                                 : nullptr;
}

CWsPopup* EtPopupOf(HWIN hWin) { return dynamic_cast<CWsPopup*>(pWindowManager->GetWindow(hWin)); }
}  // namespace

// ---- The confirmation box's listener ----------------------------------------------------------

BOOL CWsExitPopupNotifyEventAdaptor::Notify(WmState*, const WmEvent& event) {
  // The keypad may delete this listener while it answers: nothing of it is
  // read afterwards.
  CWsEditTimeVirtualKeypad* pKeypad = m_pVKeypad;
  if (pKeypad != nullptr) pKeypad->OnExitAnswer(event.notify.nType);
  return TRUE;
}

BOOL CWsExitPopupNotifyEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  CWsEditTimeVirtualKeypad* pKeypad = m_pVKeypad;
  const BOOL bResult = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  if (pKeypad != nullptr) pKeypad->OnExitBoxGone();
  return bResult;
}

// ---- Object ------------------------------------------------------------------------------------

CWsEditTimeVirtualKeypad::CWsEditTimeVirtualKeypad() {
  m_hWinSourceEditTime = m_hWinBaseWindow = m_hWinEditTime = m_hWinKeypad = -1;
  m_hWinExitMessageBox = -1;
  for (int i = 0; i < EDITTIME_VKEYPAD_SOFTKEY_COUNT; ++i)
    m_pbmSoftKeyNormal[i] = m_pbmSoftKeyPressed[i] = nullptr;
  m_pPopupEventAdaptor = nullptr;
}

CWsEditTimeVirtualKeypad::~CWsEditTimeVirtualKeypad() {
  if (pWindowManager->IsWindowValid(m_hWinBaseWindow))
    pWindowManager->RemoveTouchArea(m_hWinBaseWindow, 0);
  DestroyExitBox();
  if (pWindowManager->IsWindowValid(m_hWinBaseWindow)) {
    const HWIN hPopup = m_hWinBaseWindow;
    m_hWinBaseWindow = -1;
    pWindowManager->_DestroyWindow(hPopup, 1, 0, __FILE__, __LINE__);
  }
  FreeBitmaps();
  FreeObject();
}

HWIN CWsEditTimeVirtualKeypad::CreateEditTimeVirtualKeypad(HWIN hWinEditTime) {
  CWsEditTime* pSource = EtTimeOf(hWinEditTime);
  if (pSource == nullptr) return -1;
  auto* pKeypad = new CWsEditTimeVirtualKeypad();
  if (pKeypad == nullptr) {
    WsSetNoMemoryError();
    return -1;
  }
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWinEditTime);
  CWsMain* pMain = CWsMain::GetMainWindow(hWinEditTime);
  VEZU::CWmWindow* pMainWin = pWindowManager->GetWindow(hMain);
  const WmRect client = pMainWin != nullptr ? pMainWin->GetClientRect() : WmRect{0, 0, 0, 0};
  CWsPopup* pPopup = pMainWin != nullptr
                         ? CWsPopup::Create(hMain, EDITTIME_VKEYPAD_POPUP_STYLE, client.x, client.y,
                                            client.w, client.h, nullptr)
                         : nullptr;
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, " CreateEditTimeVirtualKeypad: 'Popup' creation Failed\n");
    delete pKeypad;
    return -1;
  }
  const HWIN hPopup = pPopup->GetHandle();
  pKeypad->m_hWinSourceEditTime = hWinEditTime;
  pKeypad->m_hWinBaseWindow = hPopup;
  pPopup->SetBorderType(0);
  pPopup->SetBgColor(WsGetColor(pPopup, WS_COLOR_VKEYPAD_BG));
  pPopup->SetButtonBgStyle(1);
  if (!pPopup->AddWindowListener(static_cast<VEZU::CWmWindowEventAdaptor*>(pKeypad)) ||
      !pPopup->AddKeyListener(static_cast<VEZU::CWmKeyEventAdaptor*>(pKeypad)) ||
      !pPopup->AddFocusListener(static_cast<VEZU::CWmFocusEventAdaptor*>(pKeypad))) {
    // The object goes with the popup (Destroy).
    pWindowManager->_DestroyWindow(hPopup, 1, 0, __FILE__, __LINE__);
    return -1;
  }
  const WmRect pr = pPopup->GetClientRect();
  pKeypad->m_hWinEditTime = pKeypad->CreateEditTime(hPopup, pr, hWinEditTime);
  pKeypad->m_hWinKeypad = pKeypad->CreateKeyPad(hPopup, pr);
  if (pKeypad->m_hWinEditTime == -1 || pKeypad->m_hWinKeypad == -1) {
    pWindowManager->_DestroyWindow(hPopup, 1, 0, __FILE__, __LINE__);
    return -1;
  }
  pKeypad->LoadBitmaps();
  pPopup->SetButtonBitmap(0, nullptr, pKeypad->m_pbmSoftKeyNormal[0], nullptr,
                          pKeypad->m_pbmSoftKeyPressed[0]);
  pPopup->SetEffect(FALSE);
  if ((pSource->GetWindowStyle() & EDITTIME_VKEYPAD_TITLE_STYLES) != 0 &&
      pSource->m_mszTitleText[0] != 0 && pMain != nullptr)
    pMain->SetMainTitleReservedText(pSource->m_mszTitleText);

  pWindowManager->_SetFocusWindow(hPopup, __FILE__, __LINE__);
  pWindowManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  CWsLibShowEffectWindow(hPopup, WINDOW_EFFECT_H_SLIDE_UP, EFFECT_STATUS_START);
  if (pMain != nullptr) {
    pMain->_DrawMainTitle(__FILE__, __LINE__);
    pMain->_DrawMainIndicator(__FILE__, __LINE__);
    pMain->_DrawMainSoftKey(__FILE__, __LINE__);
  }
  pWindowManager->ShowWindow(hMain);
  return hPopup;
}

HWIN CWsEditTimeVirtualKeypad::CreateEditTime(HWIN hWinPopup, const WmRect& rc,
                                              HWIN hWinSourceEditTime) {
  CWsEditTime* pSource = EtTimeOf(hWinSourceEditTime);
  if (pSource == nullptr) return -1;
  const INT32 style =
      (pSource->GetWindowStyle() & 0xFF) | EDITTIME_STYLE_SEPARATED_FIELD | EDITTIME_STYLE_NORMAL;
  CWsEditTime* pCopy =
      CWsEditTime::Create(hWinPopup, style, 0, (rc.h - EDITTIME_VKEYPAD_KEYPAD_HEIGHT) / 2 - 30,
                          rc.w, EDITTIME_VKEYPAD_COPY_HEIGHT, nullptr);
  if (pCopy == nullptr) return -1;
  pSource->FinishEditingMode();
  memcpy(pCopy->m_nDataValue, pSource->m_nDataValue, sizeof(pCopy->m_nDataValue));
  memcpy(pCopy->m_nInitialDataValue, pSource->m_nInitialDataValue,
         sizeof(pCopy->m_nInitialDataValue));
  memcpy(pCopy->m_nDataMinValue, pSource->m_nDataMinValue, sizeof(pCopy->m_nDataMinValue));
  memcpy(pCopy->m_nDataMaxValue, pSource->m_nDataMaxValue, sizeof(pCopy->m_nDataMaxValue));
  pCopy->m_bEx = pSource->m_bEx;
  pCopy->m_nFieldNumber = pSource->m_nFieldNumber;
  pCopy->m_mszSeparator = pSource->m_mszSeparator;
  pCopy->m_nCurrentField = 0;
  return pCopy->GetHandle();
}

HWIN CWsEditTimeVirtualKeypad::CreateKeyPad(HWIN hWinPopup, const WmRect& rc) {
  const INT32 kind =
      CWsLibGetScreenHeight(hWinPopup) <= 320 ? (INT32)KEYPAD_4X3 : (INT32)KEYPAD_3X4;
  CWsKeypad* pPad = CWsKeypad::Create(hWinPopup, kind, 0, rc.h - 148, rc.w,
                                      EDITTIME_VKEYPAD_KEYPAD_HEIGHT, nullptr, hWinPopup);
  if (pPad == nullptr || pPad->GetHandle() == -1) {
    SysDebugPrintf(WS_CODE_INFO, " EditTime VirtualKeyPadCreateKeyPad: 'CreateKeypad' Failed\n");
    return -1;
  }
  static const MCHAR kEmpty[1] = {0};
  pPad->SetButtonInfo(KEYPAD_1 + 10, kEmpty, nullptr, nullptr, nullptr, nullptr, nullptr);
  pPad->SetButtonInfo(KEYPAD_1 + 9, nullptr, RsrcLoadString(EDITTIME_VKEYPAD_STR_CONFIRM), nullptr,
                      nullptr, nullptr, nullptr);
  WCHAR clear[32];
  if (WmConvert2PCode(clear, 32, " C ") > 0)
    pPad->SetButtonInfo(KEYPAD_1 + 11, nullptr, reinterpret_cast<MCHAR*>(clear), nullptr, nullptr,
                        nullptr, nullptr);
  pPad->KeyEnableWindow(TRUE);
  return pPad->GetHandle();
}

// ---- Events ------------------------------------------------------------------------------------

BOOL CWsEditTimeVirtualKeypad::KeyPressed(WmState*, const WmEvent& event) {
  if (event.key.keyCode == VK_HP_LEFTEASY)
    SaveAndExit();
  else if (event.key.keyCode == VK_HP_RIGHTEASY)
    ExitWithOutSave();
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::FocusIn(WmState* pState, const WmEvent& event) {
  if (EtPopupOf(m_hWinBaseWindow) == nullptr) return FALSE;
  return VEZU::CWmFocusEventAdaptor::FocusIn(pState, event);
}

BOOL CWsEditTimeVirtualKeypad::Show(WmState* pState, const WmEvent& event) {
  if (EtPopupOf(m_hWinBaseWindow) == nullptr) return FALSE;
  return VEZU::CWmWindowEventAdaptor::Show(pState, event);
}

BOOL CWsEditTimeVirtualKeypad::Draw(WmState* pState, const WmEvent& event) {
  CWsPopup* pPopup = EtPopupOf(m_hWinBaseWindow);
  if (pPopup == nullptr) return FALSE;
  pPopup->SetBgColor(0);
  VEZU::CWmWindowEventAdaptor::Draw(pState, event);
  const HGC hGC = WmCreateClientGC(m_hWinBaseWindow);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, " EditTimeVirtualKeyPadDrawProc: Create GC Fail!\n");
    return TRUE;
  }
  WmClearGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::SendKeyToCopy(UINT16 keyCode) {
  VEZU::CWmWindow* pCopy = pWindowManager->GetWindow(m_hWinEditTime);
  auto* pKeys = dynamic_cast<VEZU::CWmKeyListener*>(pCopy);
  if (pKeys == nullptr) return FALSE;
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.hDestEventHandler = pCopy->GetEventHandler();
  e.key.hDestWindow = m_hWinEditTime;
  e.key.keyCode = keyCode;
  pKeys->KeyPressed(nullptr, e);
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::Notify(WmState* pState, const WmEvent& event) {
  if (EtPopupOf(m_hWinBaseWindow) == nullptr) return FALSE;
  if (event.notify.hSrcWindow == m_hWinKeypad) {
    const INT32 button = (INT32)event.notify.param1;
    if (event.notify.nType == EV_TOUCH_PRESSED && button >= KEYPAD_1 && button <= KEYPAD_1 + 11) {
      const INT32 n = button - KEYPAD_1;  // 0 .. 11: "1" .. "9", confirm, "0", clear
      UINT16 key = 0;
      if (n < 9) {
        __AppSndPlayKeySound(kSndKeyHp1 + n, TRUE);
        key = (UINT16)('1' + n);
      } else if (n == 9) {
        __AppSndPlayKeySound(kSndKeyHpOk, TRUE);
        key = VK_HP_LEFTEASY;
      } else if (n == 10) {
        __AppSndPlayKeySound(kSndKeyHp0, TRUE);
        key = '0';
      } else {
        __AppSndPlayEffectSound(kSndEffectTouchCancel, nullptr, nullptr, TRUE);
        key = VK_HP_CLEAR;
      }
      if (!SendKeyToCopy(key)) return FALSE;
    } else if (event.notify.nType == EV_TOUCH_RELEASED && button == KEYPAD_1 + 9) {
      SaveAndExit();
      return TRUE;
    }
  }
  return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
}

BOOL CWsEditTimeVirtualKeypad::Destroy(WmState* pState, const WmEvent& event) {
  const BOOL bResult = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hWinBaseWindow);
  if (pPopup != nullptr) {
    pPopup->RemoveListener(static_cast<VEZU::CWmWindowEventAdaptor*>(this), LISTENER_TYPE_WINDOW);
    pPopup->RemoveListener(static_cast<VEZU::CWmKeyEventAdaptor*>(this), LISTENER_TYPE_KEY);
    pPopup->RemoveListener(static_cast<VEZU::CWmFocusEventAdaptor*>(this), LISTENER_TYPE_FOCUS);
    pWindowManager->RemoveTouchArea(m_hWinBaseWindow, 0);
  }
  // The popup is on its way out: the destructor does not destroy it again.
  m_hWinBaseWindow = -1;
  delete this;
  return bResult;
}

// ---- Saving and leaving -------------------------------------------------------------------------

BOOL CWsEditTimeVirtualKeypad::Save() {
  CWsEditTime* pSource = EtTimeOf(m_hWinSourceEditTime);
  CWsEditTime* pCopy = EtTimeOf(m_hWinEditTime);
  if (pSource == nullptr || pCopy == nullptr) return FALSE;
  pCopy->FinishEditingMode();
  memcpy(pSource->m_nDataValue, pCopy->m_nDataValue, sizeof(pSource->m_nDataValue));
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::SaveEdittingData() {
  Save();
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::SaveAndExit() {
  Save();
  if (pWindowManager->IsWindowValid(m_hWinBaseWindow))
    pWindowManager->_DestroyWindow(m_hWinBaseWindow, 1, 0, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::ExitWithOutSave() {
  CWsEditTime* pSource = EtTimeOf(m_hWinSourceEditTime);
  CWsEditTime* pCopy = EtTimeOf(m_hWinEditTime);
  if (pSource == nullptr || pCopy == nullptr) return FALSE;
  pCopy->FinishEditingMode();
  if (memcmp(pCopy->m_nDataValue, pSource->m_nDataValue, sizeof(pSource->m_nDataValue)) == 0) {
    pWindowManager->_DestroyWindow(m_hWinBaseWindow, 1, 0, __FILE__, __LINE__);
    return TRUE;
  }
  DestroyExitBox();
  m_pPopupEventAdaptor = new CWsExitPopupNotifyEventAdaptor(this);
  if (m_pPopupEventAdaptor == nullptr) {
    WsSetNoMemoryError();
    return TRUE;
  }
  WsListenerVector listeners{m_pPopupEventAdaptor};
  CWsMessageBox* pBox =
      CWsMessageBox::Create(pWindowManager->GetMainWindowHandle(m_hWinSourceEditTime),
                            MESSAGEBOX_STYLE_YESNO, MESSAGEBOX_ICON_DIALOG, (ULONG)0xFFFFFFFF,
                            nullptr, RsrcLoadString(EDITTIME_VKEYPAD_STR_DISCARD), &listeners);
  if (pBox == nullptr || pBox->GetHandle() == -1) {
    delete m_pPopupEventAdaptor;
    m_pPopupEventAdaptor = nullptr;
    m_hWinExitMessageBox = -1;
    return TRUE;
  }
  m_hWinExitMessageBox = pBox->GetHandle();
  pBox->SetHandleForEdit(m_hWinBaseWindow);
  pWindowManager->_SetFocusWindow(m_hWinExitMessageBox, __FILE__, __LINE__);
  pWindowManager->_DrawWindow(m_hWinExitMessageBox, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(m_hWinExitMessageBox);
  return FALSE;
}

void CWsEditTimeVirtualKeypad::DestroyExitBox() {
  if (VEZU::CWmWindow* pBox = pWindowManager->GetWindow(m_hWinExitMessageBox)) {
    if (m_pPopupEventAdaptor != nullptr)
      pBox->RemoveListener(m_pPopupEventAdaptor, LISTENER_TYPE_WINDOW);
    pWindowManager->_DestroyWindow(m_hWinExitMessageBox, 1, 0, __FILE__, __LINE__);
  }
  m_hWinExitMessageBox = -1;
  delete m_pPopupEventAdaptor;
  m_pPopupEventAdaptor = nullptr;
}

void CWsEditTimeVirtualKeypad::OnExitBoxGone() {
  // The box went with someone else's destroy: its listener leaves it now.
  if (VEZU::CWmWindow* pBox = pWindowManager->GetWindow(m_hWinExitMessageBox))
    if (m_pPopupEventAdaptor != nullptr)
      pBox->RemoveListener(m_pPopupEventAdaptor, LISTENER_TYPE_WINDOW);
  m_hWinExitMessageBox = -1;
  delete m_pPopupEventAdaptor;
  m_pPopupEventAdaptor = nullptr;
}

void CWsEditTimeVirtualKeypad::OnExitAnswer(UINT16 code) {
  if (code == MESSAGEBOX_NOTIFY_RIGHT) {
    DestroyExitBox();
    pWindowManager->_DrawWindow(m_hWinBaseWindow, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(m_hWinBaseWindow);
  } else if (code == MESSAGEBOX_NOTIFY_LEFT || code == MESSAGEBOX_NOTIFY_END) {
    DestroyExitBox();
    // The popup's destroy deletes this object.
    if (pWindowManager->IsWindowValid(m_hWinBaseWindow))
      pWindowManager->_DestroyWindow(m_hWinBaseWindow, 1, 0, __FILE__, __LINE__);
  }
}

BOOL CWsEditTimeVirtualKeypad::FreeObject() {
  CWsEditTime* pSource = EtTimeOf(m_hWinSourceEditTime);
  CWsMain* pMain = pSource != nullptr ? CWsMain::GetMainWindow(m_hWinSourceEditTime) : nullptr;
  if (pMain != nullptr) {
    // An empty reserved text gives the main window its own title back.
    static const MCHAR kNoTitle[1] = {0};
    if ((pSource->GetWindowStyle() & EDITTIME_VKEYPAD_TITLE_STYLES) != 0)
      pMain->SetMainTitleReservedText(kNoTitle);
    pWindowManager->_DrawWindow(pMain->GetHandle(), TRUE, __FILE__, __LINE__);
  }
  m_hWinSourceEditTime = m_hWinBaseWindow = m_hWinEditTime = m_hWinKeypad = -1;
  m_hWinExitMessageBox = -1;
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::FreeBitmaps() {
  for (int i = 0; i < EDITTIME_VKEYPAD_SOFTKEY_COUNT; ++i) {
    if (m_pbmSoftKeyNormal[i] != nullptr) RsrcFreeBitmap(m_pbmSoftKeyNormal[i]);
    if (m_pbmSoftKeyPressed[i] != nullptr) RsrcFreeBitmap(m_pbmSoftKeyPressed[i]);
    m_pbmSoftKeyNormal[i] = m_pbmSoftKeyPressed[i] = nullptr;
  }
  return TRUE;
}

BOOL CWsEditTimeVirtualKeypad::LoadBitmaps() { return TRUE; }

HWIN CWsEditTimeVirtualKeypad::GetEditTimeWindow(HWIN hWinPopup) {
  for (HWIN h = pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWinPopup); h != -1;
       h = pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* p = CWmLibGetWindow(h);
    if (p != nullptr && p->GetWindowType() == WINDOW_EDITTIME) return h;
  }
  return -1;
}
