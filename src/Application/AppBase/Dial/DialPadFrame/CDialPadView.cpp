// The pad frame and the soft keys (CDialPadView.h).
//
// Relies on both pads, the quick search, the widgets' main soft keys, the
// resource tables and bitmaps, the window core and the NV items.
#include "CDialPadView.h"

#include <cstring>

#include "CDialQuickSearchFrame.h"
#include "CDialSvcFlashPadView.h"
#include "CDialSvcNativePadView.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "WsMainCIF.h"

// ---- Soft keys ---------------------------------------------------------------------------------

CDialSvcSoftkey::CDialSvcSoftkey() : m_hWinMain(-1), m_nTableId(-1), m_entries(), m_nEntry(0) {}

CDialSvcSoftkey::~CDialSvcSoftkey() { FreeEntries(); }

void CDialSvcSoftkey::FreeEntries() {
  for (int i = 0; i < m_nEntry; ++i) {
    DialSvcSoftkeyInfo& e = m_entries[i];
    if (e.pbmNormal == nullptr && e.pbmPressed == nullptr) continue;
    // The main window shows the pictures until it is told otherwise.
    if (dialwm::IsWindowValid(m_hWinMain))
      WsSetMainSoftKeyBitmap(m_hWinMain, (WsSoftKey)e.index, nullptr, nullptr, nullptr, nullptr);
    if (e.pbmNormal != nullptr) RsrcFreeBitmapEx(e.pbmNormal, __FILE__, __LINE__);
    if (e.pbmPressed != nullptr) RsrcFreeBitmapEx(e.pbmPressed, __FILE__, __LINE__);
  }
  std::memset(m_entries, 0, sizeof m_entries);
  m_nEntry = 0;
}

void CDialSvcSoftkey::SetSoftkeyInfo(int hWinMain, const DialSvcSoftkeyInfo* pTable) {
  if (pTable == nullptr || pTable[0].slot == m_nTableId) return;
  FreeEntries();
  m_hWinMain = hWinMain;
  m_nTableId = pTable[0].slot;
  for (int row = 1; row <= DIAL_SOFTKEY_ROWS_READ && pTable[row].slot != -1; ++row) {
    m_entries[m_nEntry] = pTable[row];
    m_entries[m_nEntry].pbmNormal = nullptr;
    m_entries[m_nEntry].pbmPressed = nullptr;
    ++m_nEntry;
  }
}

void CDialSvcSoftkey::DrawSoftkey() {
  if (!dialwm::IsWindowValid(m_hWinMain)) return;
  for (int i = 0; i < m_nEntry; ++i) {
    DialSvcSoftkeyInfo& e = m_entries[i];
    const WsSoftKey key = (WsSoftKey)e.index;
    if (e.stringId != -1) {
      WsSetMainSoftKeyBitmap(m_hWinMain, key, nullptr, nullptr, nullptr, nullptr);
      MCHAR pause[] = {'P', 0};
      WsSetMainSoftKeyText(m_hWinMain, key, e.stringId == 0 ? pause : RsrcLoadString(e.stringId));
    } else if (e.normalBitmap != -1) {
      if (e.pbmNormal == nullptr)
        e.pbmNormal = RsrcLoadBitmapEx(DIAL_RSRC_BMP_FILE, e.normalBitmap, __FILE__, __LINE__);
      if (e.pbmPressed == nullptr && e.pressedBitmap != -1)
        e.pbmPressed = RsrcLoadBitmapEx(DIAL_RSRC_BMP_FILE, e.pressedBitmap, __FILE__, __LINE__);
      MCHAR empty[] = {0};
      WsSetMainSoftKeyText(m_hWinMain, key, empty);
      WmPoint at = {DIAL_SOFTKEY_BITMAP_X, 0};
      WmPoint atPressed = at;
      WsSetMainSoftKeyBitmap(m_hWinMain, key, &at, e.pbmNormal, &atPressed, e.pbmPressed);
    }
  }
  WsDrawMainSoftKey(m_hWinMain);
}

void CDialSvcSoftkey::RefreshSoftkey() {
  DrawSoftkey();
  if (dialwm::IsWindowValid(m_hWinMain)) WsShowMainSoftKey(m_hWinMain);
}

// ---- Pad frame ----------------------------------------------------------------------------------

CDialPadView::CDialPadView()
    : m_hWinParent(-1),
      m_hWinQuickSearchParent(-1),
      m_pCDialSvcNativePadView(nullptr),
      m_pCDialSvcFlashPadView(nullptr),
      m_pSoftkey(new CDialSvcSoftkey()) {
  MapEvent(EV_DRAW, &CDialPadView::OnWinDraw);
  MapEvent(EV_SHOW, &CDialPadView::OnWinShow);
  MapEvent(EV_ROTATE, &CDialPadView::OnWinRotate);
  MapEvent(EV_HIDE, &CDialPadView::OnWinHide);
  MapEvent(EV_TOUCH_PRESSED, &CDialPadView::OnWinTouchPressed);
  MapEvent(EV_TOUCH_LONGPRESSED, &CDialPadView::OnWinTouchLongPressed);
  MapEvent(EV_TOUCH_FLICK, &CDialPadView::OnWinTouchFlick);
  MapEvent(EV_TOUCH_RELEASED, &CDialPadView::OnWinTouchReleased);
  MapEvent(EV_TOUCH_MOVE, &CDialPadView::OnWinTouchMove);
}

CDialPadView::~CDialPadView() {
  DestroyPad();
  delete m_pSoftkey;
  m_pSoftkey = nullptr;
}

CDialSvcDialView* CDialPadView::Pad() const {
  if (m_pCDialSvcNativePadView != nullptr) return m_pCDialSvcNativePadView;
  return m_pCDialSvcFlashPadView;
}

void CDialPadView::CreatePad(int hWinParent) {
  m_hWinParent = hWinParent;
  if (Pad() != nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::CreatePad: the pad exists\n");
    return;
  }
  _CreatePadView();
}

void CDialPadView::DestroyPad() {
  delete m_pCDialSvcNativePadView;
  m_pCDialSvcNativePadView = nullptr;
  delete m_pCDialSvcFlashPadView;
  m_pCDialSvcFlashPadView = nullptr;
}

void CDialPadView::_CreatePadView() {
  if (!REQUIRE_TEXT(m_hWinParent != -1 && dialwm::IsWindowValid(m_hWinParent),
                    "hWinParent != INVALID_HOBJ"))
    return;
  DestroyPad();
  const int type = NvGetInt(NV_SI_DIALING_FONT_TYPE);
  if (type == DIAL_PAD_NATIVE_0 || type == DIAL_PAD_NATIVE_1) {
    m_pCDialSvcNativePadView = new CDialSvcNativePadView();
    if (m_pCDialSvcNativePadView == nullptr) return;
    m_pCDialSvcNativePadView->SetOverLay(TRUE);
    if (m_pCDialSvcNativePadView->CreatePad(m_hWinParent, DIAL_RSRC_APP, FORM_DIAL_PAD_VIEW, 0,
                                            GetEventMap()))
      BindWindow(m_pCDialSvcNativePadView->GetWndDialPad());
    m_pCDialSvcNativePadView->SetFontInfo(__menu__IDM_FONT_QVGA_QWERTY());
  } else if (CDialSvcFlashPadView::MovieOf(type) != nullptr) {
    m_pCDialSvcFlashPadView = new CDialSvcFlashPadView();
    if (m_pCDialSvcFlashPadView == nullptr) return;
    m_pCDialSvcFlashPadView->SetFlashSwfFile(CDialSvcFlashPadView::MovieOf(type));
    if (m_pCDialSvcFlashPadView->CreatePad(m_hWinParent, DIAL_RSRC_APP, FORM_DIAL_PAD_VIEW, 0,
                                           GetEventMap()))
      BindWindow(m_pCDialSvcFlashPadView->GetWndDialPad());
    m_pCDialSvcFlashPadView->SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
  } else {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::_CreatePadView: Invalid  Dialing Font type  \n");
  }
  SetUpSoftkeys();
}

void CDialPadView::SetUpSoftkeys() {
  WsInitializeMainSoftkey(m_hWinParent);
  WsReshapeMainSoftkey(
      m_hWinParent, (WsNSoftKeyEnable)RsrcInt32GetItem(DIAL_RSRC_APP, RINT_DIAL_MAIN_SOFTKEY_TYPE));
  if (m_pSoftkey != nullptr)
    m_pSoftkey->SetSoftkeyInfo(m_hWinParent, DialIsLandscape()
                                                 ? __menu__IDM_DIAL_SOFTKEY_TOUCH3_HORIZONTAL()
                                                 : __menu__IDM_DIAL_SOFTKEY_TOUCH3_NORMAL());
}

void CDialPadView::RedrawDialPad() {
  if (m_pCDialSvcNativePadView != nullptr) {
    m_pCDialSvcNativePadView->StopDialPad();
    m_pCDialSvcNativePadView->DrawDialPad();
  }
  CDialSvcDialView* pad = Pad();
  if (pad != nullptr) {
    pad->ClearFontDial();
    pad->SetFontDial(__menu__IDM_FONT_QVGA_QWERTY());
  }
  SetUpSoftkeys();
}

BOOL CDialPadView::OnWinDraw(WmEvent* pEvent) {
  if (m_pSoftkey != nullptr) m_pSoftkey->DrawSoftkey();
  dialwm::CallNextDrawHandler(GetStateRecord(), pEvent);
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->DrawDialPad();
  return TRUE;
}

BOOL CDialPadView::OnWinShow(WmEvent* pEvent) {
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->ResumeDialPad();
  dialwm::CallNextShowHandler(GetStateRecord(), pEvent);
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->ShowDialPad();
  if (dialwm::IsWindowValid(m_hWinParent)) {
    WsDrawMainSoftKey(m_hWinParent);
    WsShowMainSoftKey(m_hWinParent);
  }
  return TRUE;
}

BOOL CDialPadView::OnWinRotate(WmEvent* pEvent) {
  dialwm::CallNextRotateHandler(GetStateRecord(), pEvent);
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->MoveDialCursorLast();
  RedrawDialPad();
  return TRUE;
}

BOOL CDialPadView::OnWinHide(WmEvent*) { return TRUE; }

BOOL CDialPadView::OnWinTouchPressed(WmEvent* pEvent) {
  if (m_pCDialSvcNativePadView != nullptr) {
    m_pCDialSvcNativePadView->MoveDialCursorTouch(pEvent);
    m_pCDialSvcNativePadView->DisplayView();
  }
  return dialwm::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
}

BOOL CDialPadView::OnWinTouchLongPressed(WmEvent* pEvent) {
  return dialwm::CallNextTouchLongPressedHandler(GetStateRecord(), pEvent);
}
BOOL CDialPadView::OnWinTouchFlick(WmEvent* pEvent) {
  return dialwm::CallNextTouchFlickHandler(GetStateRecord(), pEvent);
}
BOOL CDialPadView::OnWinTouchReleased(WmEvent* pEvent) {
  return dialwm::CallNextTouchReleasedHandler(GetStateRecord(), pEvent);
}
BOOL CDialPadView::OnWinTouchMove(WmEvent* pEvent) {
  return dialwm::CallNextTouchMoveHandler(GetStateRecord(), pEvent);
}

void CDialPadView::InputDialKey(UINT16 type, UINT16 key) {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::InputDialKey: no pad\n");
    return;
  }
  pad->InputDialKey(type, key);
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->DisplayView();
}

void CDialPadView::InputDialString(const char* pszString) {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::InputDialString: no pad\n");
    return;
  }
  pad->SetDialString(pszString);
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->DisplayView();
}

int CDialPadView::GetDialInputString(char* pszBuffer, int size) {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::GetDialInputString: no pad\n");
    return 0;
  }
  return pad->GetInputString(pszBuffer, size);
}

int CDialPadView::GetDialShowString(MCHAR* pmszBuffer, int count) {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::GetDialShowString: no pad\n");
    return 0;
  }
  return pad->GetShowString(pmszBuffer, count);
}

int CDialPadView::GetCursorPos() {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::GetCursorPos: no pad\n");
    return 0;
  }
  return pad->GetCursorPos();
}

BOOL CDialPadView::IsDialMaxInputString() {
  CDialSvcDialView* pad = Pad();
  if (pad == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadView::IsDialMaxInputString: no pad\n");
    return 0;
  }
  return pad->IsMaxInput();
}

void CDialPadView::DrawDialPad() {
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->DrawDialPad();
}

void CDialPadView::ShowDialPad() {
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->ShowDialPad();
}

void CDialPadView::ShowDialPadFirst() {
  if (m_pCDialSvcFlashPadView != nullptr) m_pCDialSvcFlashPadView->ShowFlashFirst();
}

void CDialPadView::StartDialPad() {
  if (m_pCDialSvcNativePadView != nullptr) m_pCDialSvcNativePadView->ResumeDialPad();
  if (m_pCDialSvcFlashPadView != nullptr) m_pCDialSvcFlashPadView->ResumeFlashView();
}

void CDialPadView::PauseDialPad() {
  if (m_pCDialSvcFlashPadView != nullptr) m_pCDialSvcFlashPadView->PauseFlashView();
}

void CDialPadView::LaunchQuickSearch() {
  // The search reads the native pad's digits and lies over its window; the
  // Flash pad's movie draws its own screen, so it has no search popup.
  if (m_pCDialSvcNativePadView == nullptr) return;
  char digits[DIAL_INPUT_LEN_MAX];
  m_pCDialSvcNativePadView->GetInputString(digits, sizeof digits);
  m_hWinQuickSearchParent = m_pCDialSvcNativePadView->GetWndDialPad();
  CDialQuickSearchFrame::Instance()->CreateQuickSearch(m_hWinQuickSearchParent, digits);
}

int CDialPadView::GetPadQuickSearchWnd() {
  CDialQuickSearchFrame* f = CDialQuickSearchFrame::GetInstance();
  return f != nullptr ? f->GetPopupWnd() : -1;
}

int CDialPadView::GetPadQuickSearchDropDwonWnd() {
  CDialQuickSearchFrame* f = CDialQuickSearchFrame::GetInstance();
  return f != nullptr ? f->GetListWnd() : -1;
}
