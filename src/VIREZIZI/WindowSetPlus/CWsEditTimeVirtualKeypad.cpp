// The full-screen keypad of the time editor (CWsEditTimeVirtualKeypad.h).
//
// Relies on the popup, the time editor, the main window and the screen
// effects.
#include "CWsEditTimeVirtualKeypad.h"

#include "CWsEditTime.h"
#include "CWsEffect.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsWinSetEffect.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}

HWIN CWsEditTimeVirtualKeypad::CreateEditTimeVirtualKeypad(HWIN hWinEditTime) {
  VEZU::CWmWindow* pWin = CWmLibGetWindow(hWinEditTime);
  if (pWin == nullptr || pWin->GetWindowType() != WINDOW_EDITTIME) return -1;
  CWsEditTime* pSource = static_cast<CWsEditTime*>(pWin);
  CWsMain* pMain = CWsMain::GetMainWindow(hWinEditTime);
  if (pMain == nullptr) return -1;
  const WmRect client = pMain->GetClientRect();
  CWsPopup* pPopup = CWsPopup::Create(pMain->GetHandle(), EDITTIME_VKEYPAD_POPUP_STYLE, 0, 0,
                                      client.w, client.h, nullptr);
  if (pPopup == nullptr) return -1;
  const HWIN hPopup = pPopup->GetHandle();
  pPopup->SetBgColor(WsGetColor(pPopup, WS_COLOR_VKEYPAD_BG));

  // The copy: the source's date or time style with the keypad below it.
  const INT32 keep = EDITTIME_STYLE_DATES | EDITTIME_STYLE_TIMES | EDITTIME_STYLE_NO_ZERO_PADDING;
  const WmRect pr = pPopup->GetClientRect();
  CWsEditTime* pCopy =
      CWsEditTime::Create(hPopup, (pSource->GetWindowStyle() & keep) | EDITTIME_STYLE_WITH_KEYPAD,
                          0, 0, pr.w, pr.h, nullptr);
  if (pCopy == nullptr) {
    pWindowManager->_DestroyWindow(hPopup, 1, 0, __FILE__, __LINE__);
    return -1;
  }
  for (INT32 slot = 0; slot < EDITTIME_VALUE_COUNT; ++slot) {
    INT32 v = 0;
    pSource->GetValue(slot, &v);
    pCopy->m_nDataMinValue[slot] = pSource->m_nDataMinValue[slot];
    pCopy->m_nDataMaxValue[slot] = pSource->m_nDataMaxValue[slot];
    pCopy->SetValue(slot, v);
  }
  pCopy->SetCurrentPosition(pSource->FieldSlot(pSource->GetCurrentField()));
  if (pSource->m_mszTitleText[0] != 0) pMain->SetMainTitleText(pSource->m_mszTitleText);

  pWindowManager->_SetFocusWindow(pCopy->GetHandle(), __FILE__, __LINE__);
  CWsLibShowEffectWindow(hPopup, WINDOW_EFFECT_H_SLIDE_UP, EFFECT_STATUS_START);
  pWindowManager->_DrawWindow(hPopup, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hPopup);
  return hPopup;
}

HWIN CWsEditTimeVirtualKeypad::GetEditTimeWindow(HWIN hWinPopup) {
  for (HWIN h = pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWinPopup); h != -1;
       h = pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* p = CWmLibGetWindow(h);
    if (p != nullptr && p->GetWindowType() == WINDOW_EDITTIME) return h;
  }
  return -1;
}
