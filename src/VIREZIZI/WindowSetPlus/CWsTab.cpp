// The notification tab (CWsTab.h): creation with its pop-up child, the item
// list and its order, the icon strip, the strip steps of keys and touches,
// the soft-key texts and the background.
//
// Relies on the widget conventions, the popup widget, the resource manager's
// window bitmaps and forms, the NV manager, the graphics core and the
// application sound service.
#include "CWsTab.h"

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

namespace {
// Runs a strip of notification modes inside a pop-up child, each mode with a sub-window that
// belongs to the application. m_nItemOrder lists the modes from the front, with -1 for free
// places; m_nMoveCount is the place in it where the strip begins and m_nFocusPosition the selected
// place on the strip, so their sum leads to the selected mode, kept in m_tabItemMode. Keys and
// touches arrive through an adaptor, move these values and end in Settle, which shows and focuses
// the matching sub-window. Code that changes one of the three values must keep the others in step.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 TAB_POPUP_STYLE = POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE;  // 0x8001

// Bitmap index of each loaded icon place (0..29) in the tab's bitmap file.
constexpr INT32 kIconIndex[TAB_PLACE_LOADED] = {
    8,  9,   // missed call
    20, 21,  // DRM expired
    18, 19,  // DRM new
    22, 23,  // DRM reminder
    12, 13,  // message
    2,  3,   // missed event
    4,  5,   // e-mail
    10, 11,  // MMS
    14, 15,  // class 0 message
    14, 15,  // voice mail
    12, 13,  // Java
    31, 32,  // instant message
    27, 29,  // left arrow active / dimmed (also the active-sync e-mail icons)
    28, 30,  // right arrow active / dimmed
    33,      // loaded, not drawn
    26,      // strip background
};

const char* const kAddModeCheck =
    "( tabItemMode == TAB_MODE_MISSEDCALL || tabItemMode == TAB_MODE_DRM_EXPIRED || "
    "tabItemMode == TAB_MODE_DRM_NEW || tabItemMode == TAB_MODE_DRM_REMINDER || tabItemMode == "
    "TAB_MODE_MESSAGE || tabItemMode == TAB_MODE_MISSEDEVENT || tabItemMode == TAB_MODE_EMAIL || "
    "tabItemMode == TAB_MODE_MMS || tabItemMode == TAB_MODE_CLASS0 || tabItemMode == "
    "TAB_MODE_KJAVA || tabItemMode == TAB_MODE_IM || tabItemMode == TAB_MODE_VOICE_MAIL || "
    "tabItemMode == TAB_MODE_ACTIVE_SYNC_EMAIL )";

// Excludes both ends, so a mode that passes can index m_hWinSub and the icon pairs.
bool IsItemMode(int mode) { return mode > TAB_MODE_INVALID && mode < TAB_MODE_MAX; }
// A stored handle may belong to a window that has been destroyed since, so a value other than -1
// is not enough.
bool IsLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }

INT32 Shape(const VEZU::CWmWindow* w, INT32 id) { return WsGetShape(w, id); }

// The soft keys of the tab's pop-up; any other is the REQUIRE report.
bool IsSoftKey(WsTabSoftKey softKey) {
  if (softKey == TAB_LEFT_SOFT_KEY || softKey == TAB_RIGHT_SOFT_KEY || softKey == TAB_MID_SOFT_KEY)
    return true;
  // The report is made here, so callers only have to return FALSE.
  REQUIRE_TEXT(FALSE,
               "( softKey == TAB_LEFT_SOFT_KEY || softKey == TAB_RIGHT_SOFT_KEY || softKey == "
               "TAB_MID_SOFT_KEY )");
  return false;
}

CWsPopup* PopupOf(HWIN hWinPopup) {
  // Gives null if the window is gone or is not a popup; each caller tests for that.
  return dynamic_cast<CWsPopup*>(pWindowManager->GetWindow(hWinPopup));
}
}  // namespace

// ---- Adaptor ---------------------------------------------------------------------------

BOOL CWsTabPopupEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  // The adaptor holds a plain pointer to the tab and only forwards. The tab's destructor therefore
  // has to detach it from the windows before the tab goes away.
  return m_pTab->PopupDraw(pState, event);
}
BOOL CWsTabPopupEventAdaptor::Show(WmState* pState, const WmEvent& event) {
  return m_pTab->PopupShow(pState, event);
}
BOOL CWsTabPopupEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_pTab->PopupKeyPressed(pState, event);
}
BOOL CWsTabPopupEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_pTab->PoupTouchPressed(pState, event);
}

// ---- Creation --------------------------------------------------------------------------

CWsTab::CWsTab(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_hWinSub{},
      m_pbmIconItem{},
      m_tabItemMode(TAB_MODE_INVALID),
      m_nPosTabItem(0),
      m_hWinPopup(-1),
      m_pUserEventMap(nullptr),
      m_nItemCount(0),
      m_nMoveCount(0),
      m_nFocusPosition(0),
      m_pbmBackground(nullptr),
      m_nItemOrder{},
      m_pPopupEvnetAdaptor(nullptr) {
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsTab");
  // The code tests for -1 as the empty value, which the zero filling in the initializer list does
  // not provide.
  for (HWIN& h : m_hWinSub) h = -1;
  for (INT32& o : m_nItemOrder) o = -1;
  // The error stays set for Create, which checks it and discards the object.
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize() || !Refresh()) SetErrorCode(E_FAILURE);
}

CWsTab::~CWsTab() {
  // Icons left over from a drawing go first; this is harmless when none are loaded.
  FreeBitmap();
  if (m_pPopupEvnetAdaptor != nullptr) {
    // Sub-windows stay the application's: none may keep the adaptor.
    for (HWIN h : m_hWinSub) Unhook(h);
    // The pop-up is looked up by handle because it may already be gone, in which case there is
    // nothing to detach. The adaptor may be deleted only after these removals, or the windows
    // would call a dead listener.
    VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hWinPopup);
    if (pPopup != nullptr) {
      pPopup->RemoveListener(m_pPopupEvnetAdaptor->AsWindowListener(), LISTENER_TYPE_WINDOW);
      pPopup->RemoveListener(m_pPopupEvnetAdaptor->AsTouchListener(), LISTENER_TYPE_TOUCH);
    }
    delete m_pPopupEvnetAdaptor;
    m_pPopupEvnetAdaptor = nullptr;
  }
}

// Meant for construction only: it forgets handles, bitmaps and the adaptor without releasing them,
// so it must not run after MakePopup.
BOOL CWsTab::Initialize() {
  SetCoordinateKind(WM_COORDINATE_DEVICE);
  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_TAB_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_TAB_FG));
  SetFont(WsGetFont(this, WS_FONT_TAB));
  SetDoClipping(FALSE);
  AdjustClientRect();
  m_hWinPopup = -1;
  m_tabItemMode = TAB_MODE_INVALID;
  m_nItemCount = m_nMoveCount = m_nFocusPosition = 0;
  SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_POPUP);
  for (HWIN& h : m_hWinSub) h = -1;
  for (INT32& o : m_nItemOrder) o = -1;
  for (WmBitmap*& p : m_pbmIconItem) p = nullptr;
  m_pPopupEvnetAdaptor = nullptr;
  return TRUE;
}

BOOL CWsTab::Refresh() {
  // Only border type 1 takes its widths from the shape table. Initialize sets type 0, so a new tab
  // has no borders unless the type is changed later.
  if (GetBorderType() == 1) {
    SetLeftBorder(Shape(this, WS_SHAPE_TAB_BORDER_LEFT));
    SetRightBorder(Shape(this, WS_SHAPE_TAB_BORDER_RIGHT));
    SetTopBorder(Shape(this, WS_SHAPE_TAB_BORDER_UP));
    SetBottomBorder(Shape(this, WS_SHAPE_TAB_BORDER_BOTTOM) - 1);
  } else {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  SetFont(WsGetFont(this, WS_FONT_TAB));
  SetBgColor(WsGetColor(this, WS_COLOR_TAB_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_TAB_FG));
  // Has to follow the border calls, since the client rectangle depends on them.
  AdjustClientRect();
  return TRUE;
}

CWsTab* CWsTab::Create(HWIN hWinParent, WsTabStyle style, int x, int y, int w, int h,
                       WsListenerVector* pWinListeners) {
  // The parent and the size are checked before anything is allocated.
  if (!WsVerifyParent(hWinParent) || !WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsTab* p = new CWsTab(WINDOW_TAB, CWmLibGetScreen(hWinParent), hWinParent, style, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The order matters: the pop-up is made only for a tab that was built without error and has its
  // listeners. A failure at any of the three leads to the same clean-up and a null result.
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmTouchListener*>(p)},
          pWinListeners) ||
      !p->MakePopup()) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsTab* CWsTab::CreateInForm(HWIN hWinParent, WsTabStyle style, INT32 did, INT32 form, INT32 item,
                             WsListenerVector* pWinListeners) {
  // The factory finds the rectangle of the form item and hands it to the lambda, so both ways of
  // creation end in Create.
  return CWsWidgetFactory<CWsTab, WINDOW_TAB>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& rect) {
        return Create(hWinParent, style, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

// The adaptor and the pop-up over the tab's whole rectangle.
BOOL CWsTab::MakePopup() {
  // Made before the pop-up because its listeners are attached below. On a later failure it stays
  // in the member, where the destructor finds it.
  m_pPopupEvnetAdaptor = new CWsTabPopupEventAdaptor(this);
  if (m_pPopupEvnetAdaptor == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  const WmRect& r = GetWindowRect();
  CWsPopup* pPopup = CWsPopup::Create(GetHandle(), TAB_POPUP_STYLE, 0, 0, r.w, r.h);
  if (pPopup == nullptr) return FALSE;
  m_hWinPopup = pPopup->GetHandle();
  // The pop-up lies inside the tab: its rectangle is relative to the tab.
  pPopup->SetCoordinateKind(WM_COORDINATE_LOGICAL);
  pPopup->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_NORMAL);
  pPopup->SetIsChild(TRUE);
  pPopup->SetReservedByWindowSet(TRUE);
  pPopup->SetEffect(0);
  m_pbmBackground = pPopup->GetBmWindowBg();
  if (m_pbmBackground != nullptr) SetUseTransparentBgForGC(TRUE);
  if (pPopup->GetMainGraphicBuffer() != nullptr)
    SetMainGraphicBuffer(pPopup->GetMainGraphicBuffer());
  // The pop-up gets the window and touch listeners only. Keys go to the focused sub-window, so
  // AddItem attaches the key listener there.
  if (!pPopup->AddWindowListener(m_pPopupEvnetAdaptor->AsWindowListener()) ||
      !pPopup->AddTouchListener(m_pPopupEvnetAdaptor->AsTouchListener()))
    return FALSE;
  return Resize();
}

// ---- Layout ----------------------------------------------------------------------------

BOOL CWsTab::Resize() {
  // The tab's own rectangles are brought up to date first, since the pop-up lies relative to them.
  AdjustClientRect();
  AdjustAbsRect();
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hWinPopup);
  if (pPopup != nullptr) {
    const WmRect& r = GetWindowRect();
    // The pop-up covers the whole tab, and its position counts from the tab's corner, hence 0, 0.
    pPopup->SetWindowRect(WmRect{0, 0, r.w, r.h});
    pPopup->AdjustClientRect();
    pPopup->AdjustAbsRect();
  }
  return TRUE;
}

BOOL CWsTab::OnReloadLayout() {
  WmRect rect = GetWindowRect();
  WmRect form = {0, 0, 0, 0};
  // A rectangle from the form wins. Otherwise position and width come from the shape table and the
  // present height is kept.
  if (RsrcFormWindowGetRect(GetHandle(), &form) == 1) {
    rect = form;
  } else {
    rect.x = Shape(this, WS_SHAPE_POPUP_LEFT_MARGIN);
    rect.y = Shape(this, WS_SHAPE_TAB_UPPER_MARGIN);
    rect.w = Shape(this, WS_SHAPE_POPUP_WIDTH);
  }
  SetWindowRect(rect);
  Resize();
  return FALSE;
}

WmRect CWsTab::MeasureSubWindowRect() const {
  // The client rectangle lies relative to the tab, as the pop-up does.
  const WmRect& client = GetClientRect();
  const INT32 cx = client.x;
  const INT32 cy = client.y;
  // The sub-window fills the client area below the icon strip. With a client area of 120 by 160 at
  // 0, 0, side borders of 2, icons 20 high, a title of 4 and an upper border of 2, it gets x 2, y
  // 26, width 116 and height 134, and so ends at the client's lower edge.
  const INT32 bl = Shape(this, WS_SHAPE_POPUP_BORDER_LEFT);
  const INT32 br = Shape(this, WS_SHAPE_POPUP_BORDER_RIGHT);
  const INT32 ih = Shape(this, WS_SHAPE_TAB_ICON_HEIGHT);
  const INT32 t = Shape(this, WS_SHAPE_POPUP_TITLE_NO_TEXT_HEIGHT);
  const INT32 u = Shape(this, WS_SHAPE_TAB_BORDER_UP);
  return WmRect{cx + bl, cy + ih + t + 2, client.w - bl - br, client.h - (ih + u + t)};
}

// ---- Items -----------------------------------------------------------------------------

CWsTab* CWsTab::FromHandle(HWIN hWinTab) {
  return CWsWidgetFactory<CWsTab, WINDOW_TAB>::FromHandle(hWinTab);
}

// Turns a mode outside the range into -1, so callers can pass m_tabItemMode without checking it.
HWIN CWsTab::SubOf(int mode) const { return IsItemMode(mode) ? m_hWinSub[mode] : -1; }

// Searches only the first `places` entries and never past the array; -1 means not found there.
int CWsTab::OrderIndexOf(int mode, int places) const {
  for (int i = 0; i < places && i < TAB_MODE_MAX; ++i)
    if (m_nItemOrder[i] == mode) return i;
  return -1;
}

// The first place holding -1 or the mode closes the gap; the places before
// it shift back by one.
void CWsTab::MoveToFront(WsTabItemMode mode) {
  // With the order 5, 3, 8, -1, mode 8 stops at place 2 and gives 8, 5, 3, -1. A new mode 4 stops
  // at the free place 3 and gives 4, 5, 3, 8. A mode thus never stands in the order twice, and the
  // loop limit keeps the last write inside the array.
  int i = 0;
  while (i < TAB_MODE_MAX - 1 && m_nItemOrder[i] != -1 && m_nItemOrder[i] != mode) ++i;
  for (; i > 0; --i) m_nItemOrder[i] = m_nItemOrder[i - 1];
  m_nItemOrder[0] = mode;
}

void CWsTab::Unhook(HWIN hWinSub) {
  // Does nothing without an adaptor or for a window that is gone, so it can be called on any
  // stored handle, -1 included.
  if (m_pPopupEvnetAdaptor == nullptr) return;
  VEZU::CWmWindow* pSub = pWindowManager->GetWindow(hWinSub);
  if (pSub != nullptr)
    pSub->RemoveListener(m_pPopupEvnetAdaptor->AsKeyListener(), LISTENER_TYPE_KEY);
}

BOOL CWsTab::NotifySelf(UINT16 code) {
  const HWIN h = GetHandle();
  return pWindowManager->NotifyWindow(h, h, code, 0, 0, nullptr);
}

BOOL CWsTab::AddItem(HWIN hWinTab, WsTabItemMode mode, HWIN hWinSub) {
  if (!IsItemMode(mode)) {
    REQUIRE_TEXT(FALSE, kAddModeCheck);
    return FALSE;
  }
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr) return FALSE;
  // A sub-window that replaces another one of the same mode lets the old one go.
  if (tab->m_hWinSub[mode] != hWinSub) tab->Unhook(tab->m_hWinSub[mode]);
  tab->m_hWinSub[mode] = hWinSub;
  // Adding a mode again raises this count too, although the order holds the mode once. The count
  // can thus exceed the number of modes, which the step and delete code has to allow for;
  // GetItemCount counts the handles instead.
  ++tab->m_nItemCount;
  tab->m_tabItemMode = mode;
  tab->MoveToFront(mode);
  // The added mode is selected at the front of the order: the strip shows it
  // at its first place.
  tab->m_nMoveCount = 0;
  tab->m_nFocusPosition = 0;
  VEZU::CWmWindow* pSub = pWindowManager->GetWindow(hWinSub);
  if (pSub != nullptr) {
    // Hidden until ShowSelectedSub decides, during drawing or after a step, which sub-window is
    // seen.
    pWindowManager->SetShowState(hWinSub, WINDOW_STATE_HIDE);
    // Taken off before it is put on, so a sub-window that is added twice does not hold the key
    // listener twice.
    tab->Unhook(hWinSub);
    pSub->InsertKeyListener(tab->m_pPopupEvnetAdaptor->AsKeyListener(), 0);
    // The sub-window is fitted once here, from the tab's present client rectangle.
    pSub->SetWindowRect(tab->MeasureSubWindowRect());
    pSub->AdjustClientRect();
    pSub->AdjustAbsRect();
  }
  // Sent last, when the list, the selection and the sub-window's layout are complete.
  tab->NotifySelf(TAB_NOTIFY_ITEM_ADDED);
  return TRUE;
}

BOOL CWsTab::SelectItem(HWIN hWinTab, WsTabItemMode mode) {
  if (mode < 0 || mode > TAB_MODE_MAX) {
    REQUIRE_TEXT(FALSE, "!( tabItemMode < 0 || tabItemMode > TAB_MODE_MAX )");
    return FALSE;
  }
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr) return FALSE;
  tab->m_tabItemMode = mode;
  tab->m_nFocusPosition = 0;
  tab->m_nMoveCount = 0;
  // A listed mode moves to the front, which is why both positions were set to 0: the strip then
  // shows it at its first place. A mode that is not listed is not inserted.
  if (tab->OrderIndexOf(mode, TAB_MODE_MAX) != -1) tab->MoveToFront(mode);
  return TRUE;
}

BOOL CWsTab::DeleteItem(HWIN hWinTab, WsTabItemMode mode) {
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr || !IsItemMode(mode)) return FALSE;
  // The count before the deletion; the branches below compare against this value, and the member
  // is lowered only later.
  const int n = tab->m_nItemCount;
  if (n <= 0) return FALSE;
  const int M = Shape(tab, WS_SHAPE_TAB_MAX_ICON_RANGE);
  int& s = tab->m_nMoveCount;
  int& f = tab->m_nFocusPosition;
  // The rest works from the selected place, so another mode is made the selected one first. The
  // strip shows M + 1 places: with M 4, index 6 becomes start 2 and place 4, while index 3 becomes
  // start 0 and place 3.
  if (mode != tab->m_tabItemMode) {
    const int idx = tab->OrderIndexOf(mode, n);
    if (idx == -1) return FALSE;
    tab->m_tabItemMode = mode;
    f = idx;
    s = f > M ? f - M : 0;
    if (M < f && f < TAB_MODE_MAX) f = M;
  }
  const int cur = s + f;
  // Reads outside the order give -1, so the branches can ask for a neighbour without checking the
  // range.
  auto orderAt = [&](int i) { return i >= 0 && i < TAB_MODE_MAX ? tab->m_nItemOrder[i] : -1; };
  int next = -2;  // -2: the selection stays
  // The last mode is deleted, so the one before it is selected. A scrolled strip scrolls back,
  // otherwise the selected place moves left: 7 items with start 2 and place 4 give start 1 and the
  // mode at index 5.
  if (n == s + f + 1 && n > 1) {
    if (s > 0)
      --s;
    else
      --f;
    next = orderAt(cur - 1);
  } else if (n > 1) {
    // The strip does not end exactly at the end of the list, so the following mode slides into the
    // freed place. Start and place stay as they are and point at it once the gap is closed.
    if (n != M + s + 1) {
      next = orderAt(cur + 1);
    } else if (s > 0) {
      --s;
      next = orderAt(cur - 1);
    } else if (n == f + 1) {
      --f;
      next = orderAt(cur - 1);
    } else if (orderAt(cur + 1) != -1) {
      next = orderAt(cur + 1);
    }
  }
  // The count includes repeated additions of one mode: a place after the
  // last mode holds none; the previous mode takes the selection then.
  if (next == -1 && cur > 0 && orderAt(cur - 1) != -1) {
    next = orderAt(cur - 1);
    if (f > 0)
      --f;
    else if (s > 0)
      --s;
  }
  // For a single item next is still -2; the selection is then cleared below, once no sub-window is
  // left.
  if (next != -2) tab->m_tabItemMode = (WsTabItemMode)next;
  // Searches the whole order rather than the first n places. Closing the gap keeps the free places
  // at the end, which MoveToFront and the right arrow in DrawItemIcon rely on.
  const int at = tab->OrderIndexOf(mode, TAB_MODE_MAX);
  if (at != -1) {
    for (int i = at; i < TAB_MODE_MAX - 1; ++i) tab->m_nItemOrder[i] = tab->m_nItemOrder[i + 1];
    tab->m_nItemOrder[TAB_MODE_MAX - 1] = -1;
  }
  --tab->m_nItemCount;
  // Needs the handle, so it comes before the handle is dropped. The sub-window itself is not
  // destroyed.
  tab->Unhook(tab->m_hWinSub[mode]);
  tab->m_hWinSub[mode] = -1;
  bool any = false;
  // Asks the handles rather than m_nItemCount, which may still be above 0 after repeated additions
  // of one mode.
  for (HWIN h : tab->m_hWinSub) any = any || h != -1;
  if (!any) {
    tab->m_tabItemMode = TAB_MODE_INVALID;
    tab->NotifySelf(TAB_NOTIFY_ALL_ITEM_DELETED);
  } else {
    tab->NotifySelf(TAB_NOTIFY_ONE_ITEM_DELETED);
  }
  return TRUE;
}

BOOL CWsTab::DeleteAllItem(HWIN hWinTab) {
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr) return FALSE;
  for (HWIN& h : tab->m_hWinSub) {
    // The listener must go while the handle is still known. The windows are only let go, not
    // destroyed.
    tab->Unhook(h);
    h = -1;
  }
  for (INT32& o : tab->m_nItemOrder) o = -1;
  tab->m_tabItemMode = TAB_MODE_INVALID;
  tab->m_nItemCount = 0;
  tab->m_nMoveCount = 0;
  tab->m_nFocusPosition = 0;
  // Sent when the tab is already empty, so a receiver that asks for its state finds no items.
  tab->NotifySelf(TAB_NOTIFY_ALL_ITEM_DELETED);
  return TRUE;
}

WsTabItemMode CWsTab::GetSelectItemMode(HWIN hWinTab) {
  CWsTab* tab = FromHandle(hWinTab);
  return tab != nullptr ? tab->m_tabItemMode : TAB_MODE_INVALID;
}

HWIN CWsTab::GetSelectItemHandle(HWIN hWinTab) {
  CWsTab* tab = FromHandle(hWinTab);
  return tab != nullptr ? tab->SubOf(tab->m_tabItemMode) : -1;
}

int CWsTab::GetItemCount(HWIN hWinTab) {
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr) return 0;
  // Counts modes that have a sub-window, so a mode added twice counts once, unlike in
  // m_nItemCount.
  int n = 0;
  for (HWIN h : tab->m_hWinSub) n += h != -1 ? 1 : 0;
  return n;
}

// Two different values mean nothing was found: 0 for a bad mode or tab handle, and -1 for a valid
// mode without a sub-window.
HWIN CWsTab::GetItemHandle(HWIN hWinTab, WsTabItemMode mode) {
  if (!IsItemMode(mode)) {
    REQUIRE_TEXT(FALSE, "( tabItemMode > TAB_MODE_INVALID && tabItemMode < TAB_MODE_MAX)");
    return 0;
  }
  CWsTab* tab = FromHandle(hWinTab);
  return tab != nullptr ? tab->m_hWinSub[mode] : 0;
}

int CWsTab::GetItemOrder(HWIN hWinTab, int i) {
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr || i < 0 || i >= TAB_MODE_MAX) return 0;
  return tab->m_nItemOrder[i];
}

// ---- Soft keys and background --------------------------------------------------------------

BOOL CWsTab::SetSoftKeyText(WsTabSoftKey softKey, const MCHAR* text) {
  if (!IsSoftKey(softKey)) return FALSE;
  CWsPopup* pPopup = PopupOf(m_hWinPopup);
  // The key's value goes to the popup unchanged as its button number, so the two numberings have
  // to agree. The buttons are redrawn only if the text was accepted.
  if (pPopup == nullptr || !pPopup->SetButtonText(softKey, text)) return FALSE;
  pPopup->drawButton();
  return TRUE;
}

BOOL CWsTab::GetSoftKeyText(WsTabSoftKey softKey, MCHAR* text) {
  if (!IsSoftKey(softKey)) return FALSE;
  CWsPopup* pPopup = PopupOf(m_hWinPopup);
  return pPopup != nullptr && pPopup->GetButtonText(softKey, text);
}

BOOL CWsTab::DrawSoftKey() {
  CWsPopup* pPopup = PopupOf(m_hWinPopup);
  return pPopup != nullptr && pPopup->drawButton();
}

BOOL CWsTab::SetBackground() {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hWinPopup);
  // The style set is handed on first and the bitmap read afterwards, so that the tab picks up the
  // background the pop-up has under that style.
  if (GetLocalStyleSet() != nullptr && pPopup != nullptr) {
    pPopup->SetLocalStyleSet(GetLocalStyleSet());
    m_pbmBackground = pPopup->GetBmWindowBg();
  }
  // Tab and pop-up must agree on transparency, so both branches set it on both windows. Without a
  // bitmap the opacity goes to 100 as well.
  if (m_pbmBackground != nullptr) {
    SetAllWindowsBgBitmap(m_pbmBackground);
    SetUseTransparentBgForGC(TRUE);
    if (pPopup != nullptr) pPopup->SetUseTransparentBgForGC(TRUE);
  } else {
    SetAllWindowsBgBitmap(nullptr);
    SetBgOpacityLevel(100, FALSE);
    SetUseTransparentBgForGC(FALSE);
    if (pPopup != nullptr) pPopup->SetUseTransparentBgForGC(FALSE);
  }
  return TRUE;
}

// ---- Icons and drawing -------------------------------------------------------------------

BOOL CWsTab::LoadBitmap() {
  // Frees what an earlier call loaded, so that its bitmaps are not lost when the pointers are
  // overwritten.
  FreeBitmap();
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_TAB_BITMAP_FILE, path);
  for (int i = 0; i < TAB_PLACE_LOADED; ++i) {
    m_pbmIconItem[i] = path[0] != '\0' ? _RsrcLoadWindowBitmap(path, kIconIndex[i]) : nullptr;
    // All or nothing: one icon that fails releases those already loaded. An empty path fails at
    // the first one.
    if (m_pbmIconItem[i] == nullptr) {
      FreeBitmap();
      SysDebugPrintf(WS_CODE_ERR, "__WsTabDrawItemIcon: __WsLoadBitmap() is failed\n");
      return FALSE;
    }
  }
  return TRUE;
}

void CWsTab::FreeBitmap() {
  for (WmBitmap*& p : m_pbmIconItem) {
    if (p != nullptr) RsrcFreeBitmap(p);
    // The cleared pointer makes a second call harmless and lets DrawItemIcon see that the icon is
    // missing.
    p = nullptr;
  }
}

BOOL CWsTab::DrawItemIcon(HWIN hWinPopup) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(hWinPopup);
  if (pPopup == nullptr) return FALSE;
  const HGC hGC = WmCreateWindowGC(hWinPopup);
  if (hGC == -1) return FALSE;
  WmRect gc = {0, 0, 0, 0};
  WmGetGCRect(hGC, &gc);
  const WmRect& win = pPopup->GetWindowRect();
  const INT32 L = Shape(this, WS_SHAPE_TAB_BORDER_LEFT);
  const INT32 R = Shape(this, WS_SHAPE_TAB_BORDER_RIGHT);
  const INT32 U = Shape(this, WS_SHAPE_TAB_BORDER_UP);
  const INT32 w = Shape(this, WS_SHAPE_TAB_ICON_WIDTH);
  const INT32 m = Shape(this, WS_SHAPE_TAB_ITEM_LEFT_MARGIN);
  const INT32 M = Shape(this, WS_SHAPE_TAB_MAX_ICON_RANGE);
  // The first icon's height sets the height of the strip row; the shape value stands in when no
  // icons are loaded.
  const INT32 h0 =
      m_pbmIconItem[0] != nullptr ? m_pbmIconItem[0]->rectH : Shape(this, WS_SHAPE_TAB_ICON_HEIGHT);
  auto place = [&](int i, INT32 x, INT32 y) {
    // Missing icons are skipped, so the strip still gets its background colour and lines after
    // LoadBitmap has failed.
    if (m_pbmIconItem[i] != nullptr) WmDrawBitmap(hGC, x, y, m_pbmIconItem[i]);
  };
  // The strip's row: cleared, then its background.
  WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_TAB_ICON_BG), 0, 0, gc.w, U + h0);
  place(TAB_PLACE_STRIP_BG, L, U);
  WmSetFgColor(hGC, (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_9));
  WmDrawLine(hGC, L, U + h0, gc.w - R, U + h0);
  WmDrawLine(hGC, L, U + h0, L, win.h);
  WmDrawLine(hGC, gc.w - R, U + h0, gc.w - R, win.h - 1);
  WmDrawLine(hGC, L, gc.y + gc.h - 1, gc.w - R, gc.y + gc.h - 1);
  int j = 0;
  // Starts at the scrolled place and draws at most M + 1 icons. With a border of 1, a margin of 10
  // and icons 16 wide, the third one lies at x 43.
  for (int p = m_nMoveCount; p >= 0 && p < TAB_MODE_MAX && j <= M; ++p) {
    const int k = m_nItemOrder[p];
    if (!IsItemMode(k)) continue;
    // Each mode owns two neighbouring icon places: 2k + 1 is drawn for the modes in the row, and
    // 2k is then drawn over it for the selected one. Mode 4 uses places 9 and 8.
    place(2 * k + 1, L + m + j * w, U);
    ++j;
  }
  if (IsItemMode(m_tabItemMode)) place(2 * m_tabItemMode, L + m + m_nFocusPosition * w, U);
  const INT32 ax = Shape(this, WS_SHAPE_TAB_ARROW_XPOS);
  const INT32 ay = Shape(this, WS_SHAPE_TAB_ARROW_YPOS);
  place(m_nFocusPosition >= 1 ? TAB_PLACE_LEFT_ARROW : TAB_PLACE_LEFT_ARROW_DIM, ax + L, ay + U);
  // The right arrow is bright only if the order holds a mode after the selected one: with start 0
  // and place 2, that is index 3. The array's last index has no successor and gives the dim arrow.
  const int nextPlace = m_nMoveCount + m_nFocusPosition + 1;
  const bool more = nextPlace >= 0 && nextPlace < TAB_MODE_MAX && m_nItemOrder[nextPlace] != -1;
  const int right = more ? TAB_PLACE_RIGHT_ARROW : TAB_PLACE_RIGHT_ARROW_DIM;
  const INT32 arrowW = m_pbmIconItem[right] != nullptr ? m_pbmIconItem[right]->rectW : 0;
  // Placed by its own width so that it ends at the right margin; a missing bitmap counts as width
  // 0 and is not drawn.
  place(right, win.w - ax - R - arrowW, ay + U);
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsTab::ShowSelectedSub() {
  for (int k = 0; k < TAB_MODE_MAX; ++k) {
    const HWIN h = m_hWinSub[k];
    // Dead or unset handles are skipped. Of the live sub-windows, only the selected mode's is set
    // to show.
    if (!IsLive(h)) continue;
    pWindowManager->SetShowState(h, k == m_tabItemMode ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
  }
}

BOOL CWsTab::PopupDraw(WmState* pState, const WmEvent& event) {
  const HWIN hPopup = VEZU::DestWindowOf(event);
  // The icons live only for one drawing, and both ways out of it free them. The result is not
  // needed, since DrawItemIcon copes with missing icons.
  LoadBitmap();
  // The pop-up's own drawing has to come first; the strip is painted over it.
  if (!VEZU::CallNextInner(hPopup, pState, event)) {
    FreeBitmap();
    return FALSE;
  }
  DrawItemIcon(hPopup);
  FreeBitmap();
  // An empty tab answers FALSE, while a selected mode without a sub-window answers TRUE with
  // nothing more to show.
  if (!IsItemMode(m_tabItemMode)) return FALSE;
  if (SubOf(m_tabItemMode) == -1) return TRUE;
  ShowSelectedSub();
  return TRUE;
}

BOOL CWsTab::PopupShow(WmState* pState, const WmEvent& event) {
  const HWIN hPopup = VEZU::DestWindowOf(event);
  if (!pWindowManager->IsWindowValid(hPopup)) {
    ASSERT_TEXT(FALSE, "pWindowManager->VerifyWindowInstance( hWinPopup )");
    return FALSE;
  }
  const BOOL bReturn = VEZU::CallNextInner(hPopup, pState, event);
  SysDebugPrintf(WS_CODE_INFO, "popupShow: bReturn \n");
  pWindowManager->RemoveTouchArea(hPopup, 0);
  return bReturn;
}

// ---- Strip steps -------------------------------------------------------------------------

void CWsTab::StepRight() {
  const int n = m_nItemCount;
  const int M = Shape(this, WS_SHAPE_TAB_MAX_ICON_RANGE);
  int& f = m_nFocusPosition;
  int& s = m_nMoveCount;
  // The selected place moves until it reaches M, and only then does the strip scroll. With M 4 and
  // 7 items, four steps take f to 4, two more take s to 2, and the next one changes nothing: there
  // is no wrap. Lists of up to M + 1 items never scroll.
  if (f < n - 1 && f < M) {
    ++f;
  } else if (M + 1 < n && f + s < n - 1 && f == M) {
    ++s;
  } else {
    return;
  }
  const int p = s + f;
  // The count may include repeated additions, so the place can lie after the last mode and hold
  // -1; Settle then returns to the first mode of the order.
  m_tabItemMode = (WsTabItemMode)(p < TAB_MODE_MAX ? m_nItemOrder[p] : -1);
}

void CWsTab::StepLeft() {
  const int n = m_nItemCount;
  const int M = Shape(this, WS_SHAPE_TAB_MAX_ICON_RANGE);
  int& f = m_nFocusPosition;
  int& s = m_nMoveCount;
  // Mirrors StepRight: the selected place runs down to 0 before the strip scrolls back. From start
  // 2 and place 4, four steps reach place 0, two more reach start 0, and then it stops.
  if (f >= 1) {
    --f;
  } else if (M + 1 < n && s >= 1 && f == 0) {
    --s;
  } else {
    return;
  }
  const int p = s + f;
  m_tabItemMode = (WsTabItemMode)(p >= 0 && p < TAB_MODE_MAX ? m_nItemOrder[p] : -1);
}

void CWsTab::Settle() {
  // The selected mode may have no live sub-window, after a step onto a free place or because the
  // application destroyed it. SelectItem then takes the front mode and sets both positions to 0.
  if (!IsLive(SubOf(m_tabItemMode))) {
    if (m_nItemOrder[0] == -1) {
      ASSERT_TEXT(FALSE, "0");
      return;
    }
    SelectItem(GetHandle(), (WsTabItemMode)m_nItemOrder[0]);
  }
  ShowSelectedSub();
  // The draw comes after the show states are set, so that it finds the right sub-window visible.
  pWindowManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, TRUE);
  // Asked again, because SelectItem may have changed the mode above. Focus moves last, to a
  // sub-window that is already shown.
  const HWIN hSub = SubOf(m_tabItemMode);
  if (IsLive(hSub)) pWindowManager->_SetFocusWindow(hSub, __FILE__, __LINE__);
}

BOOL CWsTab::PopupKeyPressed(WmState* pState, const WmEvent& event) {
  const HWIN hWin = VEZU::DestWindowOf(event);
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow(hWin);
  if (pWin == nullptr) return FALSE;
  // The sub-windows are children of the pop-up (or of the tab itself).
  const HWIN hParent =
      pWin->GetParentWindow() != nullptr ? pWin->GetParentWindow()->GetHandle() : -1;
  // The key listener sits on the sub-windows, so the event names one of them. Keys for a window
  // with another parent are not handled.
  if (hParent != GetHandle() && hParent != m_hWinPopup) return FALSE;
  // Saved because the handlers run below may destroy the tab.
  const HWIN hTab = GetHandle();
  switch (event.key.keyCode) {
    case VK_HP_WHEEL_CW:
    case VK_HP_RIGHT:
      StepRight();
      Settle();
      break;
    case VK_HP_WHEEL_CCW:
    case VK_HP_LEFT:
      StepLeft();
      Settle();
      break;
    default:
      break;
  }
  // The key goes on to the window it was sent to, even if Settle has just moved the focus to
  // another sub-window.
  if (!VEZU::CallNextInner(hWin, pState, event)) return FALSE;
  // Uses only the saved handle, and no member, until the tab is known to exist still.
  if (pWindowManager->IsWindowValid(hTab)) pWindowManager->ShowWindow(hTab);
  return TRUE;
}

// ---- Touch -------------------------------------------------------------------------------

WsTabTouchRegion CWsTab::GetTouchRegion(HWIN hWinTab, int x, int y) {
  CWsTab* tab = FromHandle(hWinTab);
  if (tab == nullptr) return TAB_REGION_NONE;
  const INT32 W = tab->GetWindowRect().w;
  const INT32 H = tab->GetWindowRect().h;
  const INT32 Bl = Shape(tab, WS_SHAPE_POPUP_BORDER_LEFT);
  const INT32 Br = Shape(tab, WS_SHAPE_POPUP_BORDER_RIGHT);
  const INT32 T = Shape(tab, WS_SHAPE_POPUP_TITLE_NO_TEXT_HEIGHT);
  const INT32 iw = Shape(tab, WS_SHAPE_TAB_ICON_WIDTH);
  const INT32 ih = Shape(tab, WS_SHAPE_TAB_ICON_HEIGHT);
  const INT32 m = Shape(tab, WS_SHAPE_TAB_ITEM_LEFT_MARGIN);
  const INT32 c = Shape(tab, WS_SHAPE_TAB_IDLE_POPUP_CLOSE_WIDTH);
  const INT32 L = Shape(tab, WS_SHAPE_TAB_BORDER_LEFT);
  const INT32 U = Shape(tab, WS_SHAPE_TAB_BORDER_UP);
  if (x < Bl || x > W - Br) return TAB_REGION_NONE;
  // Outside the icon row only the close corner counts, a square of side c at the lower right, set
  // in by the borders. With a window of 120 by 160, side borders 2, L 1, U 2 and c 12, it covers x
  // 105 to 117 and y 145 to 157.
  if (y < T || y >= T + ih) {
    if (W - Br - L - c <= x && x <= W - Br - L && H - U - L - c <= y && y <= H - U - L)
      return TAB_REGION_CLOSE;
    return TAB_REGION_OUTSIDE;
  }
  if (x < Bl + m) return TAB_REGION_LEFT_ARROW;
  if (W - Br - m <= x && x < W - Br) return TAB_REGION_RIGHT_ARROW;
  // Guards the division below against an icon width of 0.
  if (iw <= 0) return TAB_REGION_OUTSIDE;
  // Counts icon places from the left margin: with a border of 2, a margin of 10 and icons 16 wide,
  // x 50 gives 38 / 16 = 2, the third place. It is a place on the strip, not an index into the
  // order.
  const int i = (x - Bl - m) / iw;
  return (WsTabTouchRegion)(TAB_REGION_ICON_FIRST + i);
}

BOOL CWsTab::HandlePopupTouch(WmState* pState, const WmEvent& event) {
  const HWIN hPopup = m_hWinPopup;
  // Kept for the check at the end, as the handlers in between may destroy the tab.
  const HWIN hTab = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  const HWIN hFocus = pWindowManager->GetFocusWindow(screen);
  VEZU::CWmWindow* pFocus = pWindowManager->GetWindow(hFocus);
  // Focus counts as inside if the pop-up or a direct child of it has it; a sub-window then keeps
  // its focus.
  const bool inPopup =
      pFocus != nullptr && (hFocus == hPopup || (pFocus->GetParentWindow() != nullptr &&
                                                 pFocus->GetParentWindow()->GetHandle() == hPopup));
  if (!inPopup) pWindowManager->_SetFocusWindow(hPopup, __FILE__, __LINE__);
  const WsTabTouchRegion region = GetTouchRegion(hTab, event.touch.rectX, event.touch.rectY);
  if (region == TAB_REGION_CLOSE) {
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
    // Closing only sends the notification: the item list stays untouched here, and the method
    // returns without using the tab again.
    NotifySelf(TAB_NOTIFY_ALL_ITEM_DESTROYED);
    return TRUE;
  }
  if (region == TAB_REGION_LEFT_ARROW) {
    StepLeft();
  } else if (region == TAB_REGION_RIGHT_ARROW) {
    StepRight();
  } else if (region >= TAB_REGION_ICON_FIRST && region <= TAB_REGION_ICON_LAST) {
    m_nFocusPosition = region - TAB_REGION_ICON_FIRST;
    // The touched place is turned into an index by adding the scroll start. A place without a mode
    // gives -1, and Settle then goes back to the front mode.
    const int p = m_nMoveCount + m_nFocusPosition;
    m_tabItemMode = (WsTabItemMode)(p < TAB_MODE_MAX ? m_nItemOrder[p] : -1);
  }
  // Relies on the enum's order: the arrows and the icon places must lie between these two values
  // to make the sound.
  if (region >= TAB_REGION_LEFT_ARROW && region <= TAB_REGION_ICON_LAST)
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  // Runs for touches outside the strip too, so these also refresh the shown sub-window and the
  // focus.
  Settle();
  if (!VEZU::CallNextInner(hPopup, pState, event)) return FALSE;
  if (pWindowManager->IsWindowValid(hTab)) pWindowManager->ShowWindow(hTab);
  return TRUE;
}

BOOL CWsTab::PoupTouchPressed(WmState* pState, const WmEvent& event) {
  // Shared by the adaptor and the tab's own TouchPressed, so both handles are checked here before
  // the common handling.
  if (!pWindowManager->IsWindowValid(m_hWinPopup)) {
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance( hWinPopup )");
    return FALSE;
  }
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance( hWinTab )");
    return FALSE;
  }
  return HandlePopupTouch(pState, event);
}

BOOL CWsTab::TouchPressed(WmState* pState, const WmEvent& event) {
  // Touches for other windows are answered with TRUE and change nothing.
  if (VEZU::DestWindowOf(event) != m_hWinPopup) return TRUE;
  return PoupTouchPressed(pState, event);
}

// ---- Focus, visibility and the listeners that only answer -------------------------------

BOOL CWsTab::FocusIn(WmState*, const WmEvent& event) {
  // The tab does not keep the focus: on gaining it, it passes it on to the selected sub-window if
  // that is alive. Losing focus needs no action.
  if (event.focus.bFocus) {
    const HWIN hSub = SubOf(m_tabItemMode);
    if (IsLive(hSub)) pWindowManager->_SetFocusWindow(hSub, __FILE__, __LINE__);
  }
  return TRUE;
}

BOOL CWsTab::Resize(WmState*, const WmEvent&) {
  // Comes first because Resize() works out the client rectangle from the borders set here.
  Refresh();
  return Resize();
}

BOOL CWsTab::Expose(WmState*, const WmEvent&) {
  // The pop-up is shown again only along with a visible tab, so a hidden tab does not bring it up.
  if (pWindowManager->IsVisibleWindow(GetHandle()) && IsLive(m_hWinPopup))
    pWindowManager->ShowWindow(m_hWinPopup);
  return TRUE;
}
