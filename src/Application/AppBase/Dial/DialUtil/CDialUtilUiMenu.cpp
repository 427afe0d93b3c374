// The dialler's option menus and boxes (CDialUtilUiMenu.h).
//
// Relies on the widgets' menu boxes, popups, lists and message boxes, the
// resource tables and strings, the dial actions and the NV items.
#include "CDialUtilUiMenu.h"

#include <cstdio>
#include <cstring>

#include "CDialAppAction.h"
#include "CDialUtil.h"
#include "DialRsrc.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsMessageBoxCIF.h"
#include "WsPopupCIF.h"

CDialUtilUiMenuNormal* CDialUtilUiMenuNormal::s_pInstance = nullptr;
CDialUtilUiMenuTouch* CDialUtilUiMenuTouch::s_pInstance = nullptr;
CDialUtilUiOptionCT* CDialUtilUiOptionCT::s_pInstance = nullptr;
CDialUtilUiSelectTypeBox* CDialUtilUiSelectTypeBox::s_pInstance = nullptr;
CDialUtilUiOptionCTMemoryFull* CDialUtilUiOptionCTMemoryFull::s_pInstance = nullptr;

namespace {

// The menu levels: the first level and the secondary menu of an item.
constexpr int kLevel1 = MENUBOX_STYLE_NORMAL;
constexpr int kLevel2 = MENUBOX_STYLE_SECONDARY;
constexpr int kSelectTypePopupStyle = POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_NORMAL_TITLE;
constexpr int kSelectTypeListStyle = 0x400004;

HWIN TopmostMain() {
  return _WsGetTopmostMainWindowByZOrder(SCREEN_0, TRUE, (char*)__FILE__, __LINE__);
}

void CopyDigits(char* dst, const char* src) {
  std::snprintf(dst, DIAL_INPUT_BUF_SIZE, "%s", src != nullptr ? src : "");
}

void DestroyIfLive(int& hWin) {
  if (dialwm::IsWindowValid(hWin)) dialwm::DestroyWindow(hWin);
  hWin = -1;
}

}  // namespace

// ---- Shared menu behaviour
// ------------------------------------------------------------------------

CDialUtilUiMenuBase::CDialUtilUiMenuBase() : m_hWinMenu(-1), m_hWinSubMenu(-1), m_szDigits() {
  MapEvent(EV_NOTIFY, &CDialUtilUiMenuBase::OnMenuNotify);
}

CDialUtilUiMenuBase::~CDialUtilUiMenuBase() { CloseMenu(); }

void CDialUtilUiMenuBase::CloseSubMenu() { DestroyIfLive(m_hWinSubMenu); }

void CDialUtilUiMenuBase::CloseMenu() {
  CloseSubMenu();
  DestroyIfLive(m_hWinMenu);
}

int CDialUtilUiMenuBase::Open(const char* pszDigits) {
  const HWIN hParent = TopmostMain();
  if (hParent == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiMenu: no main window\n");
    return -1;
  }
  CopyDigits(m_szDigits, pszDigits);
  return hParent;
}

int CDialUtilUiMenuBase::PositionOf(int hMenu, int command) const {
  return WsGetMenuBoxPositionByCommand(hMenu, command);
}

BOOL CDialUtilUiMenuBase::CreateMenu(const char* szWho, MenuItem* pItems, WsMenuBoxAlign align,
                                     const char* pszDigits) {
  if (dialwm::IsWindowValid(m_hWinMenu)) {
    SysDebugPrintf(DIAL_DBG, "%s::CreateMenuBox: the menu is open\n", szWho);
    return FALSE;
  }
  const HWIN hParent = Open(pszDigits);
  if (hParent == -1) return FALSE;
  m_hWinMenu = WsCreateMenuBox(hParent, kLevel1, pItems, align, GetEventMap());
  if (m_hWinMenu == -1) return FALSE;
  BindWindow(m_hWinMenu);
  return TRUE;
}

void CDialUtilUiMenuBase::ShowMenu() {
  dialwm::SetFocusWindow(m_hWinMenu);
  WsShowMenuBox(m_hWinMenu);
}

void CDialUtilUiMenuBase::CreateSubMenu(MenuItem* pItems, WsMenuBoxAlign align, int selected) {
  const HWIN hParent = TopmostMain();
  if (hParent == -1) return;
  m_hWinSubMenu = WsCreateMenuBox(hParent, kLevel2, pItems, align, GetEventMap());
  if (m_hWinSubMenu == -1) return;
  BindWindow(m_hWinSubMenu);
  WsLinkMenuBoxSecondaryMenuBox(m_hWinMenu, PositionOf(m_hWinMenu, DIAL_CMD_SAVE_CONTACT),
                                m_hWinSubMenu);
  if (selected >= 0) WsSelectMenuBoxItem(m_hWinSubMenu, selected);
  dialwm::SetFocusWindow(m_hWinSubMenu);
  dialwm::DrawWindow(m_hWinSubMenu, TRUE);
  WsShowMenuBox(m_hWinSubMenu);
}

void CDialUtilUiMenuBase::RunCommand(int command) {
  if (command == DIAL_CMD_SAVE_CONTACT) {
    OnSaveCommand();
    return;
  }
  CloseMenu();
  switch (command) {
    case DIAL_CMD_VOICE_CALL:
      CDialAppAction::SendVoiceCall(0, m_szDigits);
      break;
    case DIAL_CMD_VIDEO_CALL:
      CDialAppAction::SendVideoCall(0, m_szDigits);
      break;
    case DIAL_CMD_CALL_LOG:
      CDialAppAction::SendDispatch(DID_CALL_LOG_APP, CALL_LOG_DISPATCH_OPEN, 0, 0, nullptr);
      break;
    case DIAL_CMD_PICK_CONTACT:
      CDialAppAction::SendDispatch(DID_CT, CT_DISPATCH_PICK, 0, 0, nullptr);
      break;
    case DIAL_CMD_MESSAGE:
      CDialAppAction::SendMessage(m_szDigits);
      break;
    case DIAL_CMD_EASY_SEARCH:
      CDialAppAction::SendEasySearch(m_szDigits);
      break;
    case DIAL_CMD_SAVE_KIND0:
      CDialUtilUiSelectTypeBox::CreateSelectTypeBox(m_szDigits, 0);
      break;
    case DIAL_CMD_SAVE_KIND1:
      CDialUtilUiSelectTypeBox::CreateSelectTypeBox(m_szDigits, 1);
      break;
    case DIAL_CMD_SAVE_PHONE:
      CDialAppAction::SaveToContact(m_szDigits, DIAL_STORAGE_PHONE);
      break;
    case DIAL_CMD_SAVE_SIM:
      CDialAppAction::SaveToContact(m_szDigits, DIAL_STORAGE_SIM);
      break;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialUtilUiMenu: unknown command %d\n", command);
      break;
  }
}

BOOL CDialUtilUiMenuBase::OnMenuNotify(WmEvent* pEvent) {
  switch (pEvent->notify.nType) {
    case MENUBOX_NOTIFY_CLOSE:
    case MENUBOX_NOTIFY_END:
    case MENUBOX_NOTIFY_FLIP_CLOSED:
      CloseMenu();
      return TRUE;
    case MENUBOX_NOTIFY_SECONDARY_CLOSE:
      CloseSubMenu();
      if (dialwm::IsWindowValid(m_hWinMenu)) {
        dialwm::DrawWindow(m_hWinMenu, TRUE);
        dialwm::ShowWindow(m_hWinMenu);
      }
      return TRUE;
    case MENUBOX_NOTIFY_ITEM_SELECTED:
      RunCommand((int)(INT16)DialNotifySubType(pEvent->notify));
      return TRUE;
    default:
      // The window core's notifications (the focus shown from the first
      // arrow on, a touch cancelled) are the box's own to take.
      return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
}

// ---- The left soft key's menu ------------------------------------------------------------------

CDialUtilUiMenuNormal::CDialUtilUiMenuNormal() = default;

void CDialUtilUiMenuNormal::CreateMenuBox(const char* pszDigits) {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtilUiMenuNormal();
  if (s_pInstance != nullptr) s_pInstance->Create(pszDigits);
}

void CDialUtilUiMenuNormal::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

void CDialUtilUiMenuNormal::Create(const char* pszDigits) {
  if (!CreateMenu("CDialUtilUiMenuNormal", __menu__IDM_DIAL_OPTION_MENU_MAIN(), MENUBOX_ALIGN_LEFT,
                  pszDigits))
    return;
  const BOOL bDigits = m_szDigits[0] != '\0';
  const int removed[] = {DIAL_CMD_VOICE_CALL, DIAL_CMD_VIDEO_CALL, DIAL_CMD_SAVE_CONTACT,
                         DIAL_CMD_MESSAGE};
  for (int command : removed) {
    if (bDigits && command != DIAL_CMD_VIDEO_CALL) continue;
    const int pos = PositionOf(m_hWinMenu, command);
    if (pos >= 0) WsDeleteMenuBoxItem(m_hWinMenu, pos);
  }
  if (bDigits) {
    const int pos = PositionOf(m_hWinMenu, DIAL_CMD_SAVE_CONTACT);
    if (CDialAppAction::GetContactStatus() & CT_STATUS_SAVE_SUBMENU)
      WsCascadeMenuBoxItem(m_hWinMenu, pos, TRUE);
    else
      WsSetMenuBoxTextItem(m_hWinMenu, pos, RsrcLoadString(STR_SAVE_TO_CONTACTS),
                           DIAL_CMD_SAVE_CONTACT);
  }
  WsSetMenuBoxDisabledItemState(m_hWinMenu, TRUE);
  ShowMenu();
}

void CDialUtilUiMenuNormal::OnSaveCommand() {
  if (dialwm::IsWindowValid(m_hWinSubMenu)) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiMenuNormal: the save menu is open\n");
    return;
  }
  if (!CDialUtil::IsSavableLength(m_szDigits)) {
    CDialUtil::CreateMessageBox(STR_DIAL_TOO_LONG_TO_SAVE);
    return;
  }
  const UINT16 status = CDialAppAction::GetContactStatus();
  if (!(status & CT_STATUS_SAVE_SUBMENU)) {
    if (status & CT_STATUS_INITIALISING) {
      SysDebugPrintf(DIAL_DBG, "CDialUtilUiMenuNormal: the phonebook is initialising\n");
      return;
    }
    char digits[DIAL_INPUT_BUF_SIZE];
    CopyDigits(digits, m_szDigits);
    CloseMenu();
    CDialUtilUiSelectTypeBox::CreateSelectTypeBox(digits,
                                                  (status & CT_STATUS_KIND0_CHOICE) ? 0 : 1);
    return;
  }
  CreateSubMenu(__menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE(), MENUBOX_ALIGN_LEFT,
                NvGetInt(NV_SI_CONTACT_DATA_SAVE_LOC) != 0 ? 1 : 0);
}

// ---- The touch soft keys' menu
// --------------------------------------------------------------------

CDialUtilUiMenuTouch::CDialUtilUiMenuTouch() {
  MapEvent(EV_ROTATE, &CDialUtilUiMenuTouch::OnRotate);
}

void CDialUtilUiMenuTouch::CreateMenuBox(const char* pszDigits) {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtilUiMenuTouch();
  if (s_pInstance != nullptr) s_pInstance->Create(pszDigits);
}

void CDialUtilUiMenuTouch::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

void CDialUtilUiMenuTouch::Create(const char* pszDigits) {
  if (!CreateMenu("CDialUtilUiMenuTouch", __menu__IDM_DIAL_OPTION_MENU_MAIN_TOUCH(),
                  MENUBOX_ALIGN_RIGHT, pszDigits))
    return;
  WsCascadeMenuBoxItem(m_hWinMenu, PositionOf(m_hWinMenu, DIAL_CMD_SAVE_CONTACT), TRUE);
  const BOOL bDigits = m_szDigits[0] != '\0';
  const int disabled[] = {DIAL_CMD_VOICE_CALL, DIAL_CMD_VIDEO_CALL, DIAL_CMD_SAVE_CONTACT};
  for (int command : disabled) {
    if (bDigits && command != DIAL_CMD_VIDEO_CALL) continue;
    WsEnableMenuBoxItem(m_hWinMenu, PositionOf(m_hWinMenu, command), FALSE);
  }
  ShowMenu();
}

void CDialUtilUiMenuTouch::OnSaveCommand() {
  if (dialwm::IsWindowValid(m_hWinSubMenu)) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiMenuTouch: the save menu is open\n");
    return;
  }
  CreateSubMenu(__menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE_BY_MEMORY(), MENUBOX_ALIGN_RIGHT, -1);
}

// ---- The storage menu
// ------------------------------------------------------------------------------

CDialUtilUiOptionCT::CDialUtilUiOptionCT() { MapEvent(EV_NOTIFY, &CDialUtilUiOptionCT::OnNotify); }

void CDialUtilUiOptionCT::CreateMenuBox(const char* pszDigits) {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtilUiOptionCT();
  if (s_pInstance == nullptr) return;
  if (s_pInstance->CreateMenu("CDialUtilUiOptionCT",
                              __menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE_BY_MEMORY(),
                              MENUBOX_ALIGN_RIGHT, pszDigits))
    s_pInstance->ShowMenu();
}

void CDialUtilUiOptionCT::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

BOOL CDialUtilUiOptionCT::OnNotify(WmEvent* pEvent) {
  if (pEvent->notify.nType == MENUBOX_NOTIFY_CLOSE) {
    CloseMenu();
    return TRUE;
  }
  if (pEvent->notify.nType != MENUBOX_NOTIFY_ITEM_SELECTED)
    return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  const int command = (int)(INT16)DialNotifySubType(pEvent->notify);
  if (command == DIAL_CMD_SAVE_PHONE || command == DIAL_CMD_SAVE_SIM)
    RunCommand(command);
  else
    CloseMenu();
  return TRUE;
}

// ---- The storage choice
// -----------------------------------------------------------------------------

CDialUtilUiSelectTypeBox::CDialUtilUiSelectTypeBox()
    : m_hWinPopup(-1), m_hWinList(-1), m_szDigits(), m_nKind(0), m_nSelected(0) {
  MapEvent(EV_KEY_PRESSED, &CDialUtilUiSelectTypeBox::OnKeyPressed);
  MapEvent(EV_NOTIFY, &CDialUtilUiSelectTypeBox::OnNotify);
}

CDialUtilUiSelectTypeBox::~CDialUtilUiSelectTypeBox() { Close(); }

void CDialUtilUiSelectTypeBox::CreateSelectTypeBox(const char* pszDigits, int kind) {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtilUiSelectTypeBox();
  if (s_pInstance != nullptr) s_pInstance->Create(pszDigits, kind);
}

void CDialUtilUiSelectTypeBox::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

void CDialUtilUiSelectTypeBox::Close() {
  DestroyIfLive(m_hWinList);
  DestroyIfLive(m_hWinPopup);
}

void CDialUtilUiSelectTypeBox::Create(const char* pszDigits, int kind) {
  if (dialwm::IsWindowValid(m_hWinPopup)) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiSelectTypeBox::CreateSelectTypeBox: the box is open\n");
    return;
  }
  const HWIN hParent = TopmostMain();
  if (hParent == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiSelectTypeBox: no main window\n");
    return;
  }
  m_nKind = kind;
  m_nSelected = 0;
  CopyDigits(m_szDigits, pszDigits);
  m_hWinPopup = WsCreatePopupForm(hParent, kSelectTypePopupStyle, DIAL_RSRC_APP,
                                  FORM_DIAL_MENU_SELECT_TYPE_POPUP, 0, GetEventMap());
  if (m_hWinPopup == -1) return;
  BindWindow(m_hWinPopup);
  WsSetPopupTitle(m_hWinPopup, RsrcLoadString(STR_DIAL_SELECT_TYPE_TITLE));
  m_hWinList = WsCreateListExForm(m_hWinPopup, kSelectTypeListStyle, 2, 1, 0, 0, 0, DIAL_RSRC_APP,
                                  FORM_DIAL_MENU_SELECT_TYPE_POPUP, 1,
                                  FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST, GetEventMap());
  if (m_hWinList != -1) {
    BindWindow(m_hWinList);
    const int rows[] = {STR_PHONE, STR_SIM};
    for (int id : rows) {
      // An item is a grid of lines by columns; one line of one cell here.
      MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
      text[0][0] = RsrcLoadString(id);
      WsAddListExItem(m_hWinList, text, nullptr, nullptr, 1, 0);
    }
    WsSetListExRadioBoxItem(m_hWinList, 1, 0);
    WsSetListExFocusItem(m_hWinList, 1, 0);
  }
  WsSetPopupButtonText(m_hWinPopup, POPUP_BUTTON_LEFT, RsrcLoadString(STR_SELECT));
  WsSetPopupButtonText(m_hWinPopup, POPUP_BUTTON_RIGHT, RsrcLoadString(STR_BACK));
  if (m_hWinList != -1) dialwm::SetFocusWindow(m_hWinList);
  dialwm::DrawWindow(m_hWinPopup, TRUE);
  dialwm::ShowWindow(m_hWinPopup);
}

void CDialUtilUiSelectTypeBox::SelectRow(int row) {
  m_nSelected = row;
  if (m_hWinList == -1) return;
  WsSetListExFocusItem(m_hWinList, 1, row);
  WsSetListExRadioBoxItem(m_hWinList, 1, row);
  dialwm::DrawWindow(m_hWinPopup, TRUE);
  dialwm::ShowWindow(m_hWinPopup);
}

BOOL CDialUtilUiSelectTypeBox::OnKeyPressed(WmEvent* pEvent) {
  switch (pEvent->key.keyCode) {
    case VK_HP_END:
    case VK_HP_RIGHTEASY:
    case VK_HP_CLEAR:
    case VK_HP_BACKSPACE:
      Close();
      return TRUE;
    case VK_HP_UP:
    case VK_HP_DOWN:
    case VK_HP_SIDEUP:
    case VK_HP_SIDEDOWN:
      SelectRow(m_nSelected == 0 ? 1 : 0);
      return TRUE;
    case VK_HP_ENTER:
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      Confirm();
      return TRUE;
    default:
      return TRUE;
  }
}

void CDialUtilUiSelectTypeBox::Confirm() {
  const UINT16 status = CDialAppAction::GetContactStatus();
  char digits[DIAL_INPUT_BUF_SIZE];
  CopyDigits(digits, m_szDigits);
  const int kind = m_nKind, row = m_nSelected;
  Close();
  if (row == 0) {
    if (status & CT_STATUS_PHONE_FULL_KIND0) {
      CDialUtilUiOptionCTMemoryFull::CreateMsgBox(digits, kind);
      return;
    }
  } else if (kind == 1 && (status & CT_STATUS_SIM_FULL_KIND1)) {
    CDialUtil::CreateMessageBox(STR_DIAL_SIM_FULL_KIND1);
    return;
  } else if (kind == 0 && (status & CT_STATUS_SIM_FULL_KIND0)) {
    CDialUtil::CreateMessageBox(STR_DIAL_SIM_FULL_KIND0);
    return;
  }
  CDialAppAction::SendToContact4Saving(digits, kind, row == 0 ? 2 : 4);
}

BOOL CDialUtilUiSelectTypeBox::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  if (type == LISTEX_NOTIFY_FOCUSED_ITEM || type == LISTEX_NOTIFY_SELECTED_ITEM) {
    int index[4] = {0, 0, 0, 0};
    if (m_hWinList != -1 && WsGetListExFocusedItem(m_hWinList, index) > 0) m_nSelected = index[0];
    if (type == LISTEX_NOTIFY_SELECTED_ITEM) return TRUE;
  }
  return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

// ---- The phonebook-full box
// --------------------------------------------------------------------------

CDialUtilUiOptionCTMemoryFull::CDialUtilUiOptionCTMemoryFull()
    : m_hWinMsgBox(-1), m_szDigits(), m_nKind(1) {
  MapEvent(EV_NOTIFY, &CDialUtilUiOptionCTMemoryFull::OnNotify);
}

CDialUtilUiOptionCTMemoryFull::~CDialUtilUiOptionCTMemoryFull() { Close(); }

void CDialUtilUiOptionCTMemoryFull::Close() { DestroyIfLive(m_hWinMsgBox); }

void CDialUtilUiOptionCTMemoryFull::CreateMsgBox(const char* pszDigits, int kind) {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtilUiOptionCTMemoryFull();
  CDialUtilUiOptionCTMemoryFull* b = s_pInstance;
  if (b == nullptr || dialwm::IsWindowValid(b->m_hWinMsgBox)) return;
  const HWIN hParent = TopmostMain();
  if (hParent == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialUtilUiOptionCTMemoryFull: no main window\n");
    return;
  }
  b->m_nKind = kind;
  CopyDigits(b->m_szDigits, pszDigits);
  MCHAR* left = RsrcLoadString(STR_REPLACE);
  MCHAR* right = RsrcLoadString(STR_BACK);
  MCHAR* text = RsrcLoadString(kind == 1 ? STR_MEMORY_FULL_KIND1 : STR_MEMORY_FULL_KIND0);
  b->m_hWinMsgBox = _WsCreateMessageBoxEx(hParent, MESSAGEBOX_ICON_DIALOG, 0, nullptr, text, left,
                                          nullptr, right, b->GetEventMap());
  if (b->m_hWinMsgBox == -1) return;
  b->BindWindow(b->m_hWinMsgBox);
  dialwm::SetFocusWindow(b->m_hWinMsgBox);
  dialwm::DrawWindow(b->m_hWinMsgBox, TRUE);
  dialwm::ShowWindow(b->m_hWinMsgBox);
}

void CDialUtilUiOptionCTMemoryFull::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

BOOL CDialUtilUiOptionCTMemoryFull::OnNotify(WmEvent* pEvent) {
  switch (pEvent->notify.nType) {
    case MESSAGEBOX_NOTIFY_MID:
    case MESSAGEBOX_NOTIFY_LEFT: {
      char digits[DIAL_INPUT_BUF_SIZE];
      CopyDigits(digits, m_szDigits);
      Close();
      CDialAppAction::SendToContact4Saving(digits, 1, 2);
      return TRUE;
    }
    case MESSAGEBOX_NOTIFY_RIGHT:
    case MESSAGEBOX_NOTIFY_END:
      Close();
      return TRUE;
    default:
      return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
}
