// The option menu (CWsMenu.h): creation and layout, the item store and its
// list, the chain of started menus, keys, digit shortcuts, touches and the
// notifications they give.
//
// Relies on the extended list, the window core, the resource manager's
// strings, forms and integers, the NV store, the main window's soft keys
// and the effect sounds.
#include "CWsMenu.h"

#include <cstring>

#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "Config/WsSystemForms.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 kErrMenuRange = SET_ERROR(3) | MID_WINSET;
static_assert(kErrMenuRange == 0x30029u);

// Fonts of a key handset's menu: the focused item's columns, and the whole
// list with the centred focus.
constexpr HFNT kFontFocusCenter = 31;
constexpr HFNT kFontFocus = 23;
constexpr HFNT kFontCenterFocus = 19;
constexpr int kZoomInterval = 200;

// Layouts of line 0: the flag, its columns, its item form and the number,
// bitmap and text columns (-1 none). The last row is the plain layout.
struct MenuLayout {
  UINT32 flag;
  int columns;
  INT32 itemForm;
  int number;
  int bitmap;
  int text;
};
constexpr MenuLayout kLayouts[] = {
    {MNF_MENU_FORM_1, 2, FORM_SYS_FRAME_LIST_1, 0, -1, 1},
    {MNF_MENU_FORM_2, 3, FORM_SYS_FRAME_LIST_2, 1, 0, 2},
    {MNF_MENU_FORM_3, 3, FORM_SYS_FRAME_LIST_3, 0, 1, 2},
    {MNF_MENU_FORM_5, 3, FORM_SYS_FRAME_LIST_5, -1, 0, 1},
    {0, 1, FORM_SYS_FRAME_LIST_0, -1, -1, 0},
};

const MenuLayout& LayoutOf(UINT32 flags) {
  for (const MenuLayout& l : kLayouts)
    if (l.flag != 0 && (flags & l.flag) != 0) return l;
  return kLayouts[sizeof kLayouts / sizeof kLayouts[0] - 1];
}

BOOL IsTouch() { return pManager->IsTouchScreen(); }

int SysInt(INT32 idx) { return RsrcInt32GetItem(WS_SYSTEM_FORM_MID, idx); }

// Copies at most max - 1 characters and terminates.
void CopyText(MCHAR* dst, int max, const MCHAR* src) {
  int n = 0;
  if (src != nullptr)
    for (; n < max - 1 && src[n] != 0; ++n) dst[n] = src[n];
  dst[n] = 0;
}

void AppendAscii(MCHAR* dst, int max, int& n, const char* s) {
  for (; *s != 0 && n < max - 1; ++s) dst[n++] = (MCHAR)(unsigned char)*s;
  dst[n] = 0;
}

// "%c >> %s" with the tab or the space before it.
void FormatOption(MCHAR* dst, int max, MCHAR lead, const MCHAR* text) {
  int n = 0;
  dst[n++] = lead;
  dst[n] = 0;
  AppendAscii(dst, max, n, " >> ");
  for (int i = 0; text != nullptr && text[i] != 0 && n < max - 1; ++i) dst[n++] = text[i];
  dst[n] = 0;
}

void FormatNumber(MCHAR* dst, int max, int number) {
  char buf[MENU_NUMBER_TEXT_MAX];
  snprintf(buf, sizeof buf, "%d", number);
  int n = 0;
  AppendAscii(dst, max, n, buf);
}

// The number a digit shortcut addresses: 1-9, 0 the 10th, '*' the 11th,
// '#' the 12th; 0 for any other key.
int DigitNumber(UINT16 keyCode) {
  if (keyCode >= VK_HP_1 && keyCode <= VK_HP_9) return keyCode - VK_HP_1 + 1;
  if (keyCode == VK_HP_0) return 10;
  if (keyCode == VK_HP_ASTERISK) return 11;
  if (keyCode == VK_HP_SHARP) return 12;
  return 0;
}

CWsMain* MainOf(HWIN hWin) {
  return dynamic_cast<CWsMain*>(pManager->GetWindow(pManager->GetMainWindowHandle(hWin)));
}

BOOL MainHasSoftkeys(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr && pMain->HasMainSoftKey();
}

void RedrawNoZOrder(HWIN hWin) {
  pManager->CallDrawWindowNoChangeZOrder(hWin, TRUE, FALSE);
  pManager->ShowWindow(hWin);
}
}  // namespace

// ---- Listeners -----------------------------------------------------------------------------

BOOL CWsMenuKeyListener::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_pMenu != nullptr ? m_pMenu->MenuKeyPressed(pState, event) : FALSE;
}

BOOL CWsTouchKeyListener::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_pMenu != nullptr ? m_pMenu->MenuTouchPressed(pState, event) : FALSE;
}

BOOL CWsTouchKeyListener::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return VEZU::CWmTouchEventAdaptor::TouchLongPressed(pState, event);
}

BOOL CWsTouchKeyListener::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_pMenu != nullptr ? m_pMenu->MenuTouchReleased(pState, event) : FALSE;
}

BOOL CWsTouchKeyListener::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  return m_pMenu != nullptr ? m_pMenu->MenuTouchDoublePressed(pState, event) : FALSE;
}

// ---- Creation ------------------------------------------------------------------------------

CWsMenu* CWsMenu::Create(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID, int rectX,
                         int rectY, int rectW, int rectH, WsListenerVector* pWinListeners) {
  if (!REQUIRE_TEXT(rectH > 0 && rectW > 0, "rectH > 0 && rectW > 0")) return nullptr;
  if (!WsVerifyParent(hWinParent) || items == nullptr) return nullptr;
  CWsMenu* p = new CWsMenu(hWinParent, CWmLibGetScreen(hWinParent), items, itemCount, cmdID,
                           WmRect{rectX, rectY, rectW, rectH});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          nullptr) ||
      (pWinListeners != nullptr && !p->List()->AddListeners(pWinListeners))) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsMenu* CWsMenu::Create(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID,
                         WsListenerVector* pWinListeners) {
  VEZU::CWmWindow* pParent = pManager->GetWindow(hWinParent);
  if (pParent == nullptr) return nullptr;
  const WmRect c = pParent->GetClientRect();
  WmRect r = {0, 0, c.w, c.h};
  if (!IsTouch()) {
    const BOOL bWheel = pParent->GetWindowType() == WINDOW_WHEELLIST;
    if (!bWheel)
      r = WmRect{c.x, 2, c.w, c.h - 4};
    else
      r = c;
    const int lines = SysInt(bWheel ? RINT_SYS_MENU_ITEM_CNT_1 : RINT_SYS_MENU_ITEM_CNT_0);
    if (lines > 0) r.h -= r.h % lines;
  }
  return Create(hWinParent, items, itemCount, cmdID, r.x, r.y, r.w, r.h, pWinListeners);
}

CWsMenu* CWsMenu::CreateForm(HWIN hWinParent, WmScreen, INT32 did, INT32 form, INT32 item,
                             MenuItem* items, int itemCount, int cmdID,
                             WsListenerVector* pWinListeners) {
  WmRect r = {0, 0, 0, 0};
  if (IsTouch()) {
    VEZU::CWmWindow* pParent = pManager->GetWindow(hWinParent);
    if (pParent == nullptr) return nullptr;
    r.w = pParent->GetClientRect().w;
    r.h = pParent->GetClientRect().h;
  } else if (!RsrcFormMeasureWindowRect(hWinParent, did, form, item, &r)) {
    return nullptr;
  }
  CWsMenu* p = Create(hWinParent, items, itemCount, cmdID, r.x, r.y, r.w, r.h, pWinListeners);
  if (p != nullptr) RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

CWsMenu::CWsMenu(HWIN hWinParent, WmScreen screen, MenuItem* items, int itemCount, int cmdID,
                 const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_MENU, screen, hWinParent, "UNKNOWN"),
      m_flags(0),
      m_itemID(0),
      m_cmdID(cmdID),
      m_hWinList(-1),
      m_bMemAlloc(FALSE),
      m_bVibration(TRUE),
      m_items(nullptr),
      m_itemCount(0),
      m_iSelectedItem(-1),
      m_bRootMenu(FALSE),
      m_bRotate(FALSE),
      m_bOnWheelList(FALSE),
      m_hWinSuperMenu(-1),
      m_hWinCurMenu(-1),
      m_MenuKeyListener(nullptr),
      m_TouchKeyListener(nullptr),
      m_bLeftMargin(TRUE) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsMenu");
  if (!Initialize(hWinParent, items, itemCount, rect) || !LayoutResize()) SetErrorCode(E_FAILURE);
}

CWsMenu::~CWsMenu() {
  if (m_items != nullptr) MemFree(m_items);
  m_items = nullptr;
  if (m_MenuKeyListener != nullptr) {
    RemoveHookKeyListener(m_MenuKeyListener);
    RemoveListener(m_MenuKeyListener, LISTENER_TYPE_KEY);
    delete m_MenuKeyListener;
  }
  if (m_TouchKeyListener != nullptr) {
    if (VEZU::CWmWindow* pList = pManager->GetWindow(m_hWinList))
      pList->RemoveListener(m_TouchKeyListener, LISTENER_TYPE_TOUCH);
    RemoveListener(m_TouchKeyListener, LISTENER_TYPE_TOUCH);
    delete m_TouchKeyListener;
  }
}

BOOL CWsMenu::Initialize(HWIN hWinParent, MenuItem* items, int itemCount, const WmRect& rect) {
  SetWindowRect(rect);
  AdjustAbsClientRect();
  m_hWinCurMenu = -1;
  VEZU::CWmWindow* pParent = pManager->GetWindow(hWinParent);
  m_bOnWheelList = pParent != nullptr && pParent->GetWindowType() == WINDOW_WHEELLIST;
  const BOOL bTouch = IsTouch();

  m_flags = items[0].flags;
  if (bTouch) m_flags |= MNF_NOCHANGE_SCALE;
  if (m_flags & MNF_NUMBERED) {
    m_flags = (m_flags & ~MNF_NUMBERED) | MNF_MENU_FORM_1;
    m_bLeftMargin = FALSE;
  } else if (m_flags & MNF_NUMBEREDEX) {
    m_flags = (m_flags & ~MNF_NUMBEREDEX) | MNF_MENU_FORM_1;
    m_bLeftMargin = FALSE;
  }
  if ((m_flags & MNF_HASBITMAPS) && bTouch) {
    m_flags |= MNF_MENU_FORM_1;
    m_bLeftMargin = FALSE;
  }
  if (m_flags & MNF_MENU_FORM_5) m_bLeftMargin = FALSE;

  int style = LISTEX_STYLE_TEXT_NUMBER | LISTEX_STYLE_MENU | LISTEX_STYLE_CONFIRM_SOUND;
  if ((m_flags & MNF_CENTER_FOCUS) && !bTouch) style |= LISTEX_STYLE_CHANGE_SCALE;
  if (m_flags & MNF_ZOOM) style |= LISTEX_STYLE_ZOOMED_ITEM;
  if (m_flags & MNF_CENTER_FOCUS) style |= LISTEX_STYLE_CENTER_FOCUS;

  int lines;
  if (m_bOnWheelList)
    lines = SysInt(RINT_SYS_MENU_ITEM_CNT_1);
  else if (bTouch)
    lines =
        SysInt(MainHasSoftkeys(hWinParent) ? RINT_SYS_MENU_ITEM_CNT_0 : RINT_SYS_MENU_ITEM_CNT_2);
  else
    lines =
        SysInt((m_flags & MNF_CENTER_FOCUS) ? RINT_SYS_MENU_ITEM_CNT_2 : RINT_SYS_MENU_ITEM_CNT_0);

  const MenuLayout& layout = LayoutOf(m_flags);
  CWsListEx* pList =
      CWsListEx::CreateForm(GetHandle(), style, lines, layout.columns, 1, 0, 0, WS_SYSTEM_FORM_MID,
                            FORM_SYS_LAYOUT_MENU, FORM_ITEM_0, layout.itemForm, nullptr);
  if (pList == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::Initialize: fail to create CWsListEx.\n");
    return FALSE;
  }
  m_hWinList = pList->GetHandle();

  const int lineH = bTouch ? SysInt(RINT_SYS_LISTEX_ONELINE_H) : pList->GetOneLineItemHeight();
  pList->SetDefaultItemForm(1, lineH, 1, 0, layout.text, nullptr);
  WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  BuildAlign(align);
  pList->SetDefaultTextAlignStyle(align);

  if (bTouch || (m_flags & MNF_ZOOM)) pList->SetZoomInterval(kZoomInterval);
  if (!bTouch) {
    HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
    const HFNT f = (m_flags & MNF_CENTER_FOCUS) ? kFontFocusCenter : kFontFocus;
    for (auto& row : fonts)
      for (HFNT& x : row) x = f;
    pList->SetFocusItemColumnFont(fonts);
  }
  if (m_flags & MNF_CENTER_FOCUS) pList->SetFont(kFontCenterFocus);
  if (bTouch && !m_bLeftMargin) pList->SetDefaultLeftMarginState(FALSE);
  pList->SetReservedByWindowSet(TRUE);
  // A child of its parent: the parent's colour and font settings reach it.
  SetIsChild(TRUE);
  SetChildResizeIgnore(TRUE);

  m_items = static_cast<MenuItem*>(MemCalloc(MENU_COUNT_MAX, sizeof(MenuItem)));
  if (m_items == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::Initialize: fail to allocate the menu item.\n");
    return FALSE;
  }
  m_bMemAlloc = TRUE;
  if (itemCount < 0) {
    int i = 0;
    for (; i < MENU_COUNT_MAX; ++i) {
      if (items[i].flags & MNF_EOM) break;
      if (i + 1 < MENU_COUNT_MAX) m_items[i] = items[i + 1];
    }
    m_itemCount = i == MENU_COUNT_MAX ? MENU_COUNT_MAX - 1 : (i - 1 < 0 ? 0 : i - 1);
  } else {
    const int n = itemCount - 1 > MENU_COUNT_MAX ? MENU_COUNT_MAX : itemCount - 1;
    for (int i = 0; i < n; ++i) m_items[i] = items[i + 1];
    m_itemCount = n < 0 ? 0 : n;
  }

  m_iSelectedItem = -1;
  m_bRootMenu = FALSE;
  m_bRotate = FALSE;
  m_bVibration = TRUE;
  if (!InitListInfo(items)) return FALSE;

  m_MenuKeyListener = new CWsMenuKeyListener(this);
  if (m_MenuKeyListener == nullptr || !HookKeyListener(m_MenuKeyListener)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::Initialize: fail to execute _WmHookKeyPressedHandler\n");
    return FALSE;
  }
  m_TouchKeyListener = new CWsTouchKeyListener(this);
  if (m_TouchKeyListener == nullptr || !pList->AddTouchListener(m_TouchKeyListener)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::Initialize: fail to execute Hook Touch Listener\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsMenu::InitListInfo(MenuItem* items) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  const MenuLayout& layout = LayoutOf(m_flags);
  for (int i = 1; i <= m_itemCount; ++i) {
    static MCHAR kEmpty[1] = {0};
    MCHAR text[MENU_TEXT_MAX + 1];
    MCHAR number[MENU_NUMBER_TEXT_MAX + 1];
    const MCHAR* r = items[i].stringID != -1 ? RsrcLoadString(items[i].stringID) : nullptr;
    CopyText(text, MENU_TEXT_MAX + 1, r != nullptr ? r : kEmpty);
    MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* focused[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    if (m_flags & MNF_HASBITMAPS) {
      normal[0][0] = items[i].pbmBitmap1;
      focused[0][0] = items[i].pbmBitmap2;
      cells[0][1] = text;
    } else {
      if (!REQUIRE_TEXT(i < MAX_WSMENU_ITEM_CNT, "i < MAX_WSMENU_ITEM_CNT")) return FALSE;
      FormatNumber(number, MENU_NUMBER_TEXT_MAX + 1, i);
      if (layout.number >= 0) cells[0][layout.number] = number;
      if (layout.bitmap >= 0) {
        normal[0][layout.bitmap] = items[i].pbmBitmap1;
        focused[0][layout.bitmap] = items[i].pbmBitmap2;
      }
      cells[0][layout.text] = text;
    }
    if (!pList->AddItem(cells, normal, focused)) {
      SysDebugPrintf(WS_CODE_INFO, "CWsMenu::InitListInfo: fail to add the menu item\n");
      SysDebugPrintf(WS_CODE_INFO, "CWsMenu::InitListInfo : fail occurs!!!\n");
      return FALSE;
    }
  }
  if (m_cmdID == -1) {
    if (m_itemCount > 0) pList->SetFocusedItem(0);
  } else {
    const int pos = GetPositionByCommand(m_cmdID);
    if (pos >= 0 && pList->SetFocusedItem(pos))
      m_iSelectedItem = pos;
    else
      SysDebugPrintf(WS_CODE_INFO, "CWsMenu::InitListInfo: fail to select the list item\n");
  }
  return TRUE;
}

void CWsMenu::BuildAlign(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) const {
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) align[l][c] = (WsListExAlignStyle)0;
  const MenuLayout& layout = LayoutOf(m_flags);
  const auto centre = (WsListExAlignStyle)(LISTEX_ALIGN_CENTER | LISTEX_ALIGN_MIDDLE);
  const auto left = (WsListExAlignStyle)(LISTEX_ALIGN_LEFT | LISTEX_ALIGN_MIDDLE);
  if (layout.number >= 0) align[0][layout.number] = centre;
  align[0][layout.text] = left;
  align[1][0] = left;
}

int CWsMenu::TextColumn() const { return LayoutOf(m_flags).text; }

int CWsMenu::NumberColumn() const { return LayoutOf(m_flags).number; }

CWsListEx* CWsMenu::List() const {
  return dynamic_cast<CWsListEx*>(pManager->GetWindow(m_hWinList));
}

CWsMenu* CWsMenu::MenuOf(HWIN hWin) {
  if (hWin == -1 || !pManager->IsWindowValid(hWin)) return nullptr;
  return dynamic_cast<CWsMenu*>(pManager->GetWindow(hWin));
}

// ---- Layout --------------------------------------------------------------------------------

int CWsMenu::LineCount() const {
  if (m_bOnWheelList) return SysInt(RINT_SYS_MENU_ITEM_CNT_1);
  if (IsTouch() && !MainHasSoftkeys(GetHandle())) return SysInt(RINT_SYS_MENU_ITEM_CNT_2);
  return SysInt(RINT_SYS_MENU_ITEM_CNT_0);
}

BOOL CWsMenu::LayoutResize() {
  const BOOL bTouch = IsTouch();
  const int lines = LineCount();
  WmRect r = GetWindowRect();
  if (!bTouch && lines > 0) r.h -= r.h % lines;
  if (bTouch) {
    SetFont(WsGetFont(this, WS_FONT_MENU));
  } else {
    SetBgColor(WsGetColor(this, WS_COLOR_MENU_BG));
    SetFgColor(WsGetColor(this, WS_COLOR_MENU_FG));
    SetFont((m_flags & MNF_CENTER_FOCUS) ? kFontCenterFocus : WsGetFont(this, WS_FONT_MENU));
  }
  WsApplyBorder(this);
  if (bTouch && !m_bOnWheelList) {
    if (VEZU::CWmWindow* pParent = GetParentWindow()) r.h = pParent->GetClientRect().h;
  }
  SetWindowRect(r);
  AdjustAbsClientRect();

  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  const int lineH = SysInt(RINT_SYS_LISTEX_ONELINE_H);
  const WmRect c = GetClientRect();
  if (m_bRotate) {
    pList->SetItemCountInClientRect(lines);
    WmRect lr = pList->GetWindowRect();
    lr.w = c.w;
    lr.h = c.h;
    pManager->SetWindowRect(m_hWinList, &lr);
    if (bTouch) {
      pList->SetDefaultLineHeight(lineH);
      for (int i = 0; i < pList->GetAllItemCount(); ++i) pList->SetLineHeight(lineH, i);
    }
    Refresh(FALSE);
    m_bRotate = FALSE;
  } else {
    WmRect lr = pList->GetWindowRect();
    lr.h = r.h;
    pList->SetWindowRect(lr);
    pList->AdjustAbsClientRect();
    if (bTouch) {
      for (int i = 0; i < pList->GetAllItemCount(); ++i) pList->SetLineHeight(lineH, i);
    } else {
      pList->SetDefaultLineHeight(pList->GetOneLineItemHeight());
    }
  }
  return TRUE;
}

BOOL CWsMenu::OnReloadLayout() {
  WmRect r;
  if (RsrcFormWindowGetRect(GetHandle(), &r) != 1) {
    VEZU::CWmWindow* pParent = GetParentWindow();
    r = WmRect{0, 0, 0, 0};
    if (pParent != nullptr) {
      r.w = pParent->GetClientRect().w;
      r.h = pParent->GetClientRect().h;
    }
  }
  SetWindowRect(r);
  m_bRotate = TRUE;
  return TRUE;
}

// ---- Window-core handlers ------------------------------------------------------------------

BOOL CWsMenu::FocusIn(WmState*, const WmEvent& event) {
  if (event.focus.bFocus) {
    pManager->_SetFocusWindow(m_hWinList, __FILE__, __LINE__);
    m_hWinCurMenu = event.focus.hDestWindow;
  }
  return TRUE;
}

BOOL CWsMenu::Notify(WmState*, const WmEvent& event) {
  if (event.notify.nType == MENU_NOTIFY_REFRESH_TYPE)
    pManager->CallDrawWindowNoChangeZOrder(m_hWinList, TRUE, FALSE);
  return TRUE;
}

BOOL CWsMenu::Resize(WmState*, const WmEvent& event) {
  ASSERT_TEXT(pManager->VerifyWindowInstance(event.control.hDestWindow),
              "pManager->VerifyWindowInstance( pEvent.control.hDestWindow )");
  return LayoutResize();
}

// ---- Chain ---------------------------------------------------------------------------------

CWsMenu* CWsMenu::RootOfChain() {
  if (m_bRootMenu) return this;
  CWsMenu* pSuper = MenuOf(m_hWinSuperMenu);
  return pSuper != nullptr ? pSuper : this;
}

BOOL CWsMenu::Start(int iSelected) {
  _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(hWinMenu)"))
    return FALSE;
  if (CWsListEx* pList = List()) pList->SetFocusedItem(iSelected);
  pManager->SetShowState(GetHandle(), WINDOW_STATE_SHOW);
  m_bRootMenu = TRUE;
  m_hWinSuperMenu = m_hWinCurMenu;
  m_hWinCurMenu = GetHandle();
  return Refresh(FALSE, TRUE);
}

BOOL CWsMenu::MoveUp(int) {
  CWsMenu* pRoot = RootOfChain();
  CWsMenu* pCur = MenuOf(pRoot->m_hWinCurMenu);
  if (pCur == nullptr) return FALSE;
  CWsMenu* pSuper = MenuOf(pCur->m_hWinSuperMenu);
  if (pSuper == nullptr) return FALSE;
  pManager->_HideWindow(pCur->GetHandle(), __FILE__, __LINE__);
  pRoot->m_hWinCurMenu = pSuper->GetHandle();
  SysDebugPrintf(WS_CODE_INFO, "CWsMenu::MoveUp: Try to set focus to %d\n",
                 (int)pSuper->m_hWinList);
  pManager->_SetFocusWindow(pSuper->m_hWinList, __FILE__, __LINE__);
  pRoot->m_hWinCurMenu = pSuper->GetHandle();
  RedrawNoZOrder(pSuper->GetHandle());
  SysDebugPrintf(WS_CODE_INFO, "CWsMenu::MoveUp: The current menu is %d.\n",
                 (int)pRoot->m_hWinCurMenu);
  return TRUE;
}

BOOL CWsMenu::Stop() {
  CWsMenu* pRoot = RootOfChain();
  for (;;) {
    CWsMenu* pCur = MenuOf(pRoot->m_hWinCurMenu);
    if (pCur == nullptr || pCur == this || pCur->m_bRootMenu) break;
    if (!MoveUp()) break;
  }
  if (CWsMenu* pCur = MenuOf(pRoot->m_hWinCurMenu)) pRoot->m_hWinCurMenu = pCur->m_hWinSuperMenu;
  SysDebugPrintf(WS_CODE_INFO, "CWsMenu::Stop: The current menu is %d.\n",
                 (int)pRoot->m_hWinCurMenu);
  pManager->_HideWindow(GetHandle(), __FILE__, __LINE__);
  return TRUE;
}

HWIN CWsMenu::GetCurrent() {
  CWsMenu* pRoot = RootOfChain();
  const HWIN h = pRoot->m_hWinCurMenu;
  return (h != -1 && pManager->IsWindowValid(h)) ? h : -1;
}

BOOL CWsMenu::Refresh(BOOL bShow, BOOL) {
  _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())"))
    return FALSE;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  int pos = -1;
  pList->GetFocusedItem(&pos);
  if (NvGetInt(NV_SI_FLASH_MENU_POPUP) != 0 && pos >= 0 && pos < m_itemCount)
    pManager->NotifyWindow(m_hWinList, m_hWinList, MENU_NOTIFY_SUBMENU_CREATE,
                           (ULONG)(UINT16)m_items[pos].itemID, (ULONG)pos, nullptr);
  if (bShow) {
    pManager->_DrawWindow(m_hWinList, TRUE, __FILE__, __LINE__);
    pManager->ShowWindow(m_hWinList);
  }
  return TRUE;
}

BOOL CWsMenu::ReloadStrings(HWIN hWinMenu, BOOL bShow) {
  _SysSaveAssertMsg("hWin = %d\n", (int)hWinMenu);
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(hWinMenu),
                    "pManager->VerifyWindowInstance(hWinMenu)"))
    return FALSE;
  CWsMenu* p = MenuOf(hWinMenu);
  if (p == nullptr) return FALSE;
  for (int i = 0; i < p->m_itemCount; ++i) p->SetStringIdByPosition(i, p->m_items[i].stringID);
  if (bShow) RedrawNoZOrder(p->m_hWinList);
  CWsMain* pMain = MainOf(hWinMenu);
  if (pMain == nullptr) return FALSE;
  if (CWsMainSoftkey* pKeys = pMain->GetMainSoftkeyWindow()) {
    pKeys->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, RsrcLoadString(MENU_STR_LEFT_SOFTKEY));
    pKeys->SetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, RsrcLoadString(MENU_STR_RIGHT_SOFTKEY));
  }
  if (bShow) {
    pMain->_DrawMainSoftKey(__FILE__, __LINE__);
    pMain->_ShowMainSoftKey(__FILE__, __LINE__);
  }
  return TRUE;
}

// ---- Items ---------------------------------------------------------------------------------

BOOL CWsMenu::WriteNumber(int listIndex, int number) {
  CWsListEx* pList = List();
  const int col = NumberColumn();
  if (pList == nullptr || col < 0 || (m_flags & MNF_MENU_FORM_5)) return TRUE;
  if (!REQUIRE_TEXT(number < MAX_WSMENU_ITEM_CNT, "number < MAX_WSMENU_ITEM_CNT")) return FALSE;
  MCHAR text[MENU_NUMBER_TEXT_MAX + 1];
  FormatNumber(text, MENU_NUMBER_TEXT_MAX + 1, number);
  return pList->SetTextItem(text, 0, col, listIndex);
}

BOOL CWsMenu::AddItem(UINT32 flags, const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmFocused,
                      int itemID) {
  CWsListEx* pList = List();
  if (!m_bMemAlloc || m_items == nullptr || pList == nullptr) return FALSE;
  if (m_itemCount >= MENU_COUNT_MAX) {
    SysSetLastError(kErrMenuRange);
    return FALSE;
  }
  MCHAR line[MENU_TEXT_MAX + 1];
  if (text == nullptr) {
    line[0] = 0;
  } else if (flags & MNF_OPTION) {
    FormatOption(line, MENU_TEXT_MAX + 1, (m_flags & MNF_HASBITMAPS) ? 9 : 32, text);
  } else {
    CopyText(line, MENU_TEXT_MAX + 1, text);
  }
  MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  WmBitmap* focused[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  cells[0][TextColumn()] = line;
  normal[0][0] = pbmNormal;
  focused[0][0] = pbmFocused;
  if (!pList->AddItem(cells, normal, focused)) return FALSE;
  m_items[m_itemCount] = MenuItem{flags, -1, pbmNormal, pbmFocused, itemID};
  ++m_itemCount;
  const int n = pList->GetAllItemCount();
  if (m_flags & (MNF_MENU_FORM_1 | MNF_MENU_FORM_2 | MNF_MENU_FORM_3)) WriteNumber(n - 1, n);
  return TRUE;
}

BOOL CWsMenu::DeleteItemByPosition(int iPos) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysSetLastError(kErrMenuRange);
    return FALSE;
  }
  for (int i = iPos + 1; i < m_itemCount; ++i) {
    m_items[i - 1] = m_items[i];
    if (m_flags & (MNF_MENU_FORM_1 | MNF_MENU_FORM_2 | MNF_MENU_FORM_3)) WriteNumber(i, i);
  }
  m_items[m_itemCount - 1] = MenuItem{};
  if (!pList->DeleteItem(iPos)) return FALSE;
  --m_itemCount;
  return TRUE;
}

BOOL CWsMenu::DeleteItemByCommand(int cmdID) {
  return DeleteItemByPosition(GetPositionByCommand(cmdID));
}

int CWsMenu::GetPositionByCommand(int cmdID) {
  if (cmdID < 0 || m_items == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::GetPositionByCommand: cmdID(%d)\n", cmdID);
    return -1;
  }
  for (int i = 0; i < m_itemCount; ++i)
    if (m_items[i].itemID == cmdID) return i;
  return -1;
}

MenuItem* CWsMenu::GetItemByCommand(int cmdID) {
  const int pos = GetPositionByCommand(cmdID);
  return pos >= 0 ? &m_items[pos] : nullptr;
}

MenuItem* CWsMenu::GetItemByPosition(int iPos) {
  if (m_items == nullptr || iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::GetItemByPosition: iPos(%d)\n", iPos);
    return nullptr;
  }
  return &m_items[iPos];
}

BOOL CWsMenu::SetStringByPosition(int iPos, const MCHAR* text) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SetStringByPosition: iPos(%d)\n", iPos);
    SysSetLastError(kErrMenuRange);
    return FALSE;
  }
  MCHAR line[MENU_TEXT_MAX + 1];
  CopyText(line, MENU_TEXT_MAX + 1, text);
  return pList->SetTextItem(line, 0, TextColumn(), iPos);
}

BOOL CWsMenu::SetStringByCommand(int cmdID, const MCHAR* text) {
  if (cmdID < 0 || text == nullptr) return FALSE;
  return SetStringByPosition(GetPositionByCommand(cmdID), text);
}

BOOL CWsMenu::SetStringIdByPosition(int iPos, INT32 stringID) {
  if (stringID < -1) return FALSE;
  if (m_items == nullptr || iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SetStringIdByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  m_items[iPos].stringID = stringID;
  MCHAR line[MENU_TEXT_MAX + 1];
  line[0] = 0;
  if (stringID != -1) {
    const MCHAR* r = RsrcLoadString(stringID);
    if (m_items[iPos].flags & MNF_OPTION) {
      FormatOption(line, MENU_TEXT_MAX + 1, (m_flags & MNF_HASBITMAPS) ? 9 : 32, r);
    } else if (m_flags & MNF_HASBITMAPS) {
      int n = 0;
      AppendAscii(line, MENU_TEXT_MAX + 1, n, "\t ");
      for (int i = 0; r != nullptr && r[i] != 0 && n < MENU_TEXT_MAX; ++i) line[n++] = r[i];
      line[n] = 0;
    } else {
      CopyText(line, MENU_TEXT_MAX + 1, r);
    }
  }
  return SetStringByPosition(iPos, line);
}

BOOL CWsMenu::SetStringIdByCommand(int cmdID, INT32 stringID) {
  return SetStringIdByPosition(GetPositionByCommand(cmdID), stringID);
}

BOOL CWsMenu::SetBitmapByPosition(int iPos, WmBitmap* pbmNormal, WmBitmap* pbmFocused) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SetBitmapByPosition: iPos(%d)\n", iPos);
    SysSetLastError(kErrMenuRange);
    return FALSE;
  }
  int col = -1;
  if ((m_flags & (MNF_MENU_FORM_0 | MNF_MENU_FORM_5 | MNF_MENU_FORM_2)) || IsTouch())
    col = 0;
  else if (m_flags & MNF_MENU_FORM_3)
    col = 1;
  if (col < 0) return TRUE;
  pList->SetBitmapItem(pbmNormal, FALSE, 0, col, iPos);
  pList->SetBitmapItem(pbmFocused, TRUE, 0, col, iPos);
  return TRUE;
}

BOOL CWsMenu::SetBitmapByCommand(int cmdID, WmBitmap* pbmNormal, WmBitmap* pbmFocused) {
  return SetBitmapByPosition(GetPositionByCommand(cmdID), pbmNormal, pbmFocused);
}

BOOL CWsMenu::CheckItemByPosition(int iPos) {
  MenuItem* p = GetItemByPosition(iPos);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::CheckItemByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  p->flags |= MNF_CHECKED;
  return TRUE;
}

BOOL CWsMenu::CheckItemByCommand(int cmdID) {
  return CheckItemByPosition(GetPositionByCommand(cmdID));
}

BOOL CWsMenu::UncheckItemByCommand(int iPos) {
  MenuItem* p = GetItemByPosition(iPos);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::UncheckItemByCommand: iPos(%d)\n", iPos);
    return FALSE;
  }
  p->flags &= ~MNF_CHECKED;
  return TRUE;
}

BOOL CWsMenu::UnCheckItemByCommand(int cmdID) {
  _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())"))
    return FALSE;
  MenuItem* p = GetItemByCommand(cmdID);
  if (p == nullptr) return FALSE;
  p->flags &= ~MNF_CHECKED;
  return TRUE;
}

BOOL CWsMenu::SetEnableItemByPosition(int iPos, BOOL bEnable) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SetEnableItemByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  return pList->EnableItem(iPos, bEnable);
}

BOOL CWsMenu::SetEnableItemByCommand(int cmdID, BOOL bEnable) {
  return SetEnableItemByPosition(GetPositionByCommand(cmdID), bEnable);
}

BOOL CWsMenu::GetEnableItemByPosition(int iPos) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::GetEnableItemByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  return pList->GetItemEnabled(iPos);
}

BOOL CWsMenu::GetEnableItemByCommand(int cmdID) {
  return GetEnableItemByPosition(GetPositionByCommand(cmdID));
}

BOOL CWsMenu::SetSlideColumnByPosition(int line, int column, int iPos) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < 0 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SetSlideColumnByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  return pList->SetItemForm(-1, -1, -1, line, column, iPos);
}

BOOL CWsMenu::SelectItemByPosition(int iPos) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (iPos < -1 || iPos >= m_itemCount) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::SelectItemByPosition: iPos(%d)\n", iPos);
    return FALSE;
  }
  int before = -1;
  pList->GetFocusedItem(&before);
  if (before >= 0 && before != iPos) SetOriginAlign(before);
  if (!pList->SetFocusedItem(iPos)) return FALSE;
  if (NvGetInt(NV_SI_FLASH_MENU_POPUP) != 0 && before != iPos) Refresh(FALSE, FALSE);
  return TRUE;
}

BOOL CWsMenu::SelectItemByCommand(int cmdID) {
  return SelectItemByPosition(GetPositionByCommand(cmdID));
}

int CWsMenu::GetSelectedItemIndex() {
  CWsListEx* pList = List();
  if (pList == nullptr) return -1;
  int pos = -1;
  pList->GetFocusedItem(&pos);
  return pos;
}

BOOL CWsMenu::SetOriginAlign(int index) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  BuildAlign(align);
  return pList->SetTextAlignStyle(align, index);
}

// ---- Keys ----------------------------------------------------------------------------------

BOOL CWsMenu::PassToList(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pList = pManager->GetWindow(event.key.hDestWindow);
  if (pList == nullptr || !pList->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMenu::MenuKeyPressed: something wrong in key-pressed eventhandler\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsMenu::KeyPressNotify(UINT16 keyCode, int iMenu) {
  CWsMenu* pRoot = RootOfChain();
  CWsMenu* pCur = MenuOf(pRoot->m_hWinCurMenu);
  if (pCur == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsMenu::KeyPressNotify:  just killed \n");
    return FALSE;
  }
  const HWIN hList = pCur->m_hWinList;
  if (pManager->GetFocusWindow(SCREEN_0) != hList) return TRUE;
  UINT16 code = MENU_NOTIFY_ITEM_SELECTED;
  ULONG p1 = 0xFFFFFFFFu, p2 = 0;
  if (keyCode == VK_HP_CLEAR) {
    code = MENU_NOFIFY_CLEAR_SELECTED;
  } else if (keyCode == VK_HP_RIGHTEASY) {
    code = MENU_NOFIFY_RIGHTEASY_SELECTED;
  } else {
    if (iMenu < 0 || iMenu >= pCur->m_itemCount) return TRUE;
    code = keyCode == VK_HP_LEFTEASY ? MENU_NOFIFY_LEFTEASY_SELECTED : MENU_NOTIFY_ITEM_SELECTED;
    p1 = (ULONG)(UINT16)pCur->m_items[iMenu].itemID;
    p2 = (ULONG)iMenu;
  }
  pManager->NotifyWindow(hList, hList, code, p1, p2, nullptr);
  return TRUE;
}

BOOL CWsMenu::OperateHpUp(WmState* pState, const WmEvent& event) {
  CWsListEx* pList = List();
  CWsMenu* pCur = MenuOf(RootOfChain()->m_hWinCurMenu);
  if (pList == nullptr || pCur == nullptr) return FALSE;
  const int n = pList->GetAllItemCount();
  int p = -1;
  pList->GetFocusedItem(&p);
  if (p >= 0) {
    SetOriginAlign(p);
    p += event.key.keyCode == VK_HP_UP ? -1 : 1;
  }
  if (p < 0) p = n - 1;
  if (p >= n) p = 0;
  if (p >= 0 && p < pCur->m_itemCount && (pCur->m_items[p].flags & (MNF_MENU | MNF_STRING))) {
    if (!PassToList(pState, event)) return FALSE;
    Refresh(TRUE);
  } else {
    pList->SetFocusedItem(p);
    RedrawNoZOrder(m_hWinList);
  }
  return TRUE;
}

BOOL CWsMenu::MenuKeyPressed(WmState* pState, const WmEvent& event) {
  CWsListEx* pList = dynamic_cast<CWsListEx*>(pManager->GetWindow(event.key.hDestWindow));
  if (pList == nullptr) return FALSE;
  if (pList->GetAllItemCount() == 0) return TRUE;
  CWsMenu* pOwner = dynamic_cast<CWsMenu*>(pList->GetParentWindow());
  if (pOwner == nullptr) return FALSE;
  CWsMenu* pCur = MenuOf(pOwner->m_hWinCurMenu);
  if (pCur == nullptr) pCur = MenuOf(pOwner->RootOfChain()->m_hWinCurMenu);
  if (pCur == nullptr) return FALSE;
  const UINT16 key = event.key.keyCode;
  SysDebugPrintf(WS_CODE_INFO, "CWsMenu::MenuKeyPressed: keyCode %d, state %d\n", (int)key,
                 (int)event.key.state);
  const BOOL bTouch = IsTouch();
  const BOOL bWheel =
      key == VK_HP_WHEEL_CW || key == VK_HP_WHEEL_CCW || key == VK_HP_UP || key == VK_HP_DOWN;
  if (bWheel && !bTouch) {
    pOwner->OperateHpUp(pState, event);
    return TRUE;
  }
  if (bWheel || key == VK_HP_SIDEUP || key == VK_HP_SIDEDOWN) {
    int pos = -1;
    pList->GetFocusedItem(&pos);
    if (pos >= 0) {
      pOwner->SetOriginAlign(pos);
      if (pos < pCur->m_itemCount && (pCur->m_items[pos].flags & MNF_OPTION)) {
        pOwner->OperateHpUp(pState, event);
        return TRUE;
      }
    }
    if (!pOwner->PassToList(pState, event)) return FALSE;
    pList->GetFocusedItem(&pos);
    if (pos >= 0 && (!bTouch || NvGetInt(NV_SI_LOCALE_NOSIM_LANGUAGE) != 0)) pOwner->Refresh(TRUE);
    return TRUE;
  }
  if (key == VK_HP_CLEAR || key == VK_HP_RIGHTEASY) {
    if (pCur->m_bRootMenu) {
      if (!pCur->KeyPressNotify(key, 0)) return TRUE;
    } else {
      pCur->MoveUp();
    }
  } else if (key == VK_HP_LEFTEASY || key == VK_HP_ENTER) {
    int pos = -1;
    pList->GetFocusedItem(&pos);
    if (pos < 0) return FALSE;
    if ((pList->GetItemEnabled(pos) || bTouch) && pos < pCur->m_itemCount &&
        (pCur->m_items[pos].flags & MNF_STRING)) {
      if (!pCur->KeyPressNotify(key, pos)) return TRUE;
    }
  } else if (const int number = DigitNumber(key); number > 0) {
    int counted = 0, target = -1;
    for (int i = 0; i < pCur->m_itemCount; ++i) {
      if (pCur->m_items[i].flags & MNF_OPTION) continue;
      if (++counted == number) {
        target = i;
        break;
      }
    }
    if (target < 0) return TRUE;
    if (pList->GetItemEnabled(target)) {
      pList->SetFocusedItem(target);
      pManager->_DrawWindow(pList->GetHandle(), FALSE, __FILE__, __LINE__);
      if (!pOwner->Refresh(TRUE)) pManager->ShowWindow(pList->GetHandle());
      if (pCur->m_items[target].flags & MNF_STRING) {
        if (!pCur->KeyPressNotify(key, target)) return TRUE;
      }
    }
  }
  if (key == VK_HP_LEFTEASY || key == VK_HP_RIGHTEASY || key == VK_HP_OK || key == VK_HP_ENTER)
    return TRUE;
  if (!pManager->IsWindowValid(event.key.hDestWindow)) return TRUE;
  return pOwner->PassToList(pState, event);
}

// ---- Touch ---------------------------------------------------------------------------------

BOOL CWsMenu::MenuTouchPressed(WmState* pState, const WmEvent& event) {
  if (event.touch.bMoved) return TRUE;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  int pos = -1;
  pList->GetFocusedItem(&pos);
  if (pos >= 0) SetOriginAlign(pos);
  if (!pList->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   " CWsMenu::touchPressed: callNextTouchPressedListener failed. window = %d\n",
                   (int)m_hWinList);
    return FALSE;
  }
  Refresh(FALSE);
  return TRUE;
}

BOOL CWsMenu::MenuTouchReleased(WmState* pState, const WmEvent& event) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  if (!pList->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   " CWsMenu::touchReleased: callNextTouchReleasedListener failed. window = %d\n",
                   (int)m_hWinList);
    return FALSE;
  }
  if (pManager->IsWindowValid(m_hWinList) && pList->GetTouchExcuteState()) {
    int pos = -1;
    if (pList->GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY, &pos) && pos >= 0)
      KeyPressNotify(VK_HP_OK, pos);
  }
  return TRUE;
}

BOOL CWsMenu::MenuTouchDoublePressed(WmState*, const WmEvent& event) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  int pos = -1;
  if (pList->GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY, &pos) && pos >= 0 &&
      pList->GetItemEnabled(pos))
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_DOUBLE_CLICK, nullptr, nullptr, m_bVibration);
  return TRUE;
}
