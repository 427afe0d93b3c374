// The bitmap touch keypad and its window controller (CDialSvcTouchKeypad.h).
//
// Relies on the widgets' simple window, the resource manager's bitmaps,
// the graphics core, the window core, the phone status and the NV items.
#include "CDialSvcTouchKeypad.h"

#include <cstdio>

#include "DialWm.h"
#include "NvMgr.h"
#include "WsSimpleCIF.h"

// ---- Controller --------------------------------------------------------------------------------

CDialSvcTouchKeypadController::CDialSvcTouchKeypadController(CDialSvcTouchKeypad* pKeypad)
    : m_pKeypad(pKeypad) {
  MapEvent(EV_DRAW, &CDialSvcTouchKeypadController::OnWinDraw);
  MapEvent(EV_SHOW, &CDialSvcTouchKeypadController::OnWinShow);
  MapEvent(EV_ROTATE, &CDialSvcTouchKeypadController::OnWinRotate);
  MapEvent(EV_HIDE, &CDialSvcTouchKeypadController::OnWinHide);
  MapEvent(EV_TOUCH_PRESSED, &CDialSvcTouchKeypadController::OnWinTouchPressed);
  MapEvent(EV_TOUCH_DB_PRESSED, &CDialSvcTouchKeypadController::OnWinTouchDBPressed);
  MapEvent(EV_TOUCH_LONGPRESSED, &CDialSvcTouchKeypadController::OnWinTouchLongPressed);
  MapEvent(EV_TOUCH_RELEASED, &CDialSvcTouchKeypadController::OnWinTouchReleased);
  MapEvent(EV_TOUCH_MOVE, &CDialSvcTouchKeypadController::OnWinTouchMove);
}

BOOL CDialSvcTouchKeypadController::OnWinDraw(WmEvent* pEvent) {
  dialwm::CallNextDrawHandler(GetStateRecord(), pEvent);
  m_pKeypad->DrawKeypad();
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinShow(WmEvent* pEvent) {
  return dialwm::CallNextShowHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcTouchKeypadController::OnWinRotate(WmEvent* pEvent) {
  dialwm::CallNextRotateHandler(GetStateRecord(), pEvent);
  m_pKeypad->SetKeypadVertical(DialIsLandscape() ? 0 : 1);
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinHide(WmEvent* pEvent) {
  return dialwm::CallNextHideHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcTouchKeypadController::OnWinTouchPressed(WmEvent* pEvent) {
  dialwm::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
  const int id =
      m_pKeypad->GetTouchIDByCoord((INT16)pEvent->touch.rectX, (INT16)pEvent->touch.rectY);
  m_pKeypad->SetSelectedKeypadByTouchID(id);
  m_pKeypad->OnTouchCommand(id, EV_TOUCH_PRESSED);
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinTouchDBPressed(WmEvent* pEvent) {
  dialwm::CallNextTouchDBPressedHandler(GetStateRecord(), pEvent);
  const int id =
      m_pKeypad->GetTouchIDByCoord((INT16)pEvent->touch.rectX, (INT16)pEvent->touch.rectY);
  m_pKeypad->SetSelectedKeypadByTouchID(id);
  m_pKeypad->OnTouchCommand(id, EV_TOUCH_PRESSED);
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinTouchLongPressed(WmEvent* pEvent) {
  dialwm::CallNextTouchLongPressedHandler(GetStateRecord(), pEvent);
  m_pKeypad->OnTouchCommand(m_pKeypad->GetTouchIDCurrent(), EV_TOUCH_LONGPRESSED);
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinTouchReleased(WmEvent* pEvent) {
  dialwm::CallNextTouchReleasedHandler(GetStateRecord(), pEvent);
  m_pKeypad->SetUnSelectedKeypadByTouchID();
  m_pKeypad->OnTouchCommand(m_pKeypad->GetTouchIDCurrent(), EV_TOUCH_RELEASED);
  return TRUE;
}

BOOL CDialSvcTouchKeypadController::OnWinTouchMove(WmEvent* pEvent) {
  return dialwm::CallNextTouchMoveHandler(GetStateRecord(), pEvent);
}

// ---- Keypad ----------------------------------------------------------------------------------

CDialSvcTouchKeypad::CDialSvcTouchKeypad()
    : m_hWinKeypad(-1),
      m_pTouchInfo(),
      m_nTouchInfo(0),
      m_szBitmapFile(),
      m_pCDialSvcDialGC(nullptr),
      m_pController(nullptr),
      m_nTouchIdCurrent(-1),
      m_bVisible(TRUE),
      m_pFuncTouchCommandCallback(nullptr),
      m_pUserValue(nullptr) {}

CDialSvcTouchKeypad::~CDialSvcTouchKeypad() {
  DestroyTouchKeypad();
  for (int i = 0; i < m_nTouchInfo; ++i) MemFree(m_pTouchInfo[i]);
  m_nTouchInfo = 0;
  delete m_pController;
}

BOOL CDialSvcTouchKeypad::CreateTouchKeypad(int hWinParent, int app, int form, int item) {
  if (m_hWinKeypad != -1) return FALSE;
  if (m_pController == nullptr) m_pController = new CDialSvcTouchKeypadController(this);
  if (m_pController == nullptr) return FALSE;
  const HWIN h = WsCreateSimpleForm(hWinParent, app, form, item, m_pController->GetEventMap());
  if (h == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcTouchKeypad::CreateTouchKeypad: no window\n");
    return FALSE;
  }
  m_hWinKeypad = h;
  m_pController->BindWindow(h);
  if (DialIsLandscape()) SetKeypadVertical(0);
  return TRUE;
}

BOOL CDialSvcTouchKeypad::SetTouchKeypadInfo(const DialSvcTouchKeypadInfo* pKeypadInfo,
                                             const char* pszResoucePath) {
  if (!REQUIRE_TEXT(pKeypadInfo != nullptr, "pKeypadInfo != NULL")) return FALSE;
  if (!REQUIRE_TEXT(pszResoucePath != nullptr, "pszResoucePath != NULL")) return FALSE;
  if (m_nTouchInfo >= DIAL_TOUCH_KEYPAD_KEY_MAX) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcTouchKeypad::SetTouchKeypadInfo: the keypad is full\n");
    return FALSE;
  }
  for (int row = 1; pKeypadInfo[row].touchId != -1 && m_nTouchInfo < DIAL_TOUCH_KEYPAD_KEY_MAX;
       ++row) {
    DialSvcTouchKeypadInfo* key = static_cast<DialSvcTouchKeypadInfo*>(MemAlloc(sizeof *key));
    if (key == nullptr) return FALSE;
    *key = pKeypadInfo[row];
    m_pTouchInfo[m_nTouchInfo++] = key;
  }
  std::snprintf(m_szBitmapFile, sizeof m_szBitmapFile, "%s", pszResoucePath);
  return TRUE;
}

COLOR CDialSvcTouchKeypad::KeypadColor() const {
  return NvGetInt(NV_SI_DIALING_BACKGROUND_COLOR) != NV_DIAL_KEYPAD_COLOR
             ? (COLOR)NvGetInt(NV_DIAL_CURSOR_COLOR)
             : (COLOR)NvGetInt(NV_DIAL_KEYPAD_COLOR);
}

void CDialSvcTouchKeypad::DrawBitmap(const DialSvcTouchKeypadInfo* pKey, int bitmap) {
  if (m_pCDialSvcDialGC == nullptr || bitmap < 0) return;
  const HGC hGC = m_pCDialSvcDialGC->GetDialGC();
  if (hGC == -1) return;
  WmBitmap* pbm = RsrcLoadBitmapEx(m_szBitmapFile, bitmap, __FILE__, __LINE__);
  if (pbm == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcTouchKeypad::DrawBitmap: bitmap %d of %s is missing\n",
                   bitmap, m_szBitmapFile);
    return;
  }
  WmDrawBitmap(hGC, pKey->bitmapX, pKey->bitmapY, pbm);
  RsrcFreeBitmapEx(pbm, __FILE__, __LINE__);
}

void CDialSvcTouchKeypad::DrawKeypad() {
  if (m_hWinKeypad == -1) return;
  if (m_pCDialSvcDialGC == nullptr) m_pCDialSvcDialGC = new CDialSvcDialGC(m_hWinKeypad, FALSE);
  const HGC hGC = m_pCDialSvcDialGC != nullptr ? m_pCDialSvcDialGC->GetDialGC() : -1;
  if (hGC == -1) return;
  WmSetBgColor(hGC, KeypadColor());
  WmClearGC(hGC);
  for (int i = 0; i < m_nTouchInfo; ++i) {
    const DialSvcTouchKeypadInfo* key = m_pTouchInfo[i];
    DrawBitmap(key, key->disabledBitmap != -1 ? key->disabledBitmap : key->normalBitmap);
  }
}

void CDialSvcTouchKeypad::ShowKeypad() {
  if (m_pCDialSvcDialGC != nullptr) m_pCDialSvcDialGC->ShowDialGC();
}

void CDialSvcTouchKeypad::SetKeypadVertical(int bVertical) {
  m_bVisible = bVertical != 0;
  if (m_hWinKeypad == -1) return;
  if (m_bVisible) {
    dialwm::SetShowState(m_hWinKeypad, WINDOW_STATE_SHOW);
    DrawKeypad();
  } else {
    dialwm::SetShowState(m_hWinKeypad, WINDOW_STATE_HIDE);
  }
}

int CDialSvcTouchKeypad::GetTouchIDByCoord(int x, int y) const {
  for (int i = 0; i < m_nTouchInfo; ++i) {
    const DialSvcTouchKeypadInfo* k = m_pTouchInfo[i];
    if (x >= k->touchX && x < k->touchX + k->touchW && y >= k->touchY && y < k->touchY + k->touchH)
      return k->touchId;
  }
  SysDebugPrintf(DIAL_DBG, "CDialSvcTouchKeypad::GetTouchIDByCoord: no key at (%d, %d)\n", x, y);
  return -1;
}

DialSvcTouchKeypadInfo* CDialSvcTouchKeypad::Find(int id) const {
  for (int i = 0; i < m_nTouchInfo; ++i)
    if (m_pTouchInfo[i]->touchId == id) return m_pTouchInfo[i];
  return nullptr;
}

void CDialSvcTouchKeypad::SetSelectedKeypadByTouchID(int id) {
  m_nTouchIdCurrent = id;
  const DialSvcTouchKeypadInfo* key = Find(id);
  if (key == nullptr) return;
  if (key->selectedBitmap != -1) DrawBitmap(key, key->selectedBitmap);
  ShowKeypad();
}

void CDialSvcTouchKeypad::SetUnSelectedKeypadByTouchID() {
  const DialSvcTouchKeypadInfo* key = Find(m_nTouchIdCurrent);
  if (key == nullptr) return;
  DrawBitmap(key, key->disabledBitmap != -1 ? key->disabledBitmap : key->normalBitmap);
  ShowKeypad();
}

void CDialSvcTouchKeypad::SetUnSelectAll(int bRedraw) {
  if (!m_bVisible) return;
  m_nTouchIdCurrent = -1;
  if (bRedraw == 1) {
    DrawKeypad();
    ShowKeypad();
  }
}

void CDialSvcTouchKeypad::SetDisableKeypad(int id, int disabledBitmap) {
  DialSvcTouchKeypadInfo* key = Find(id);
  if (key == nullptr) return;
  key->disabledBitmap = disabledBitmap;
  key->normalBitmap = -1;
}

void CDialSvcTouchKeypad::SetEnableKeypad(int id, int normalBitmap) {
  DialSvcTouchKeypadInfo* key = Find(id);
  if (key == nullptr) return;
  key->normalBitmap = normalBitmap;
  key->disabledBitmap = -1;
}

void CDialSvcTouchKeypad::RegisterTouchCommandCallback(DialTouchCommandCallback callback,
                                                       void* pUserValue) {
  m_pFuncTouchCommandCallback = callback;
  m_pUserValue = pUserValue;
}

void CDialSvcTouchKeypad::OnTouchCommand(int id, int touchType) {
  if (m_pFuncTouchCommandCallback == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcTouchKeypad::OnTouchCommand: no callback\n");
    return;
  }
  m_pFuncTouchCommandCallback(id, touchType, m_pUserValue);
}

void CDialSvcTouchKeypad::DestroyTouchKeypad() {
  delete m_pCDialSvcDialGC;
  m_pCDialSvcDialGC = nullptr;
  if (dialwm::IsWindowValid(m_hWinKeypad)) dialwm::DestroyWindow(m_hWinKeypad);
  m_hWinKeypad = -1;
}
