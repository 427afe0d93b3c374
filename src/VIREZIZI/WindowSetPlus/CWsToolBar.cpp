// The tool bar (CWsToolBar.h): creation with its pictures, header label and
// highlight timer; the item slots and their look-ups; the scroll position
// of the strip and the moves between items; the keys hooked into the
// sub-windows; activation with its notifications; the drawing of the strip;
// the soft-key texts written into the main window's soft-key bar; the
// content header.
//
// Relies on the widget conventions, the label, the main window and its
// soft-key bar, the timer adaptor, the resource manager's window bitmaps,
// the NV manager, the time manager's millisecond clock and the graphics
// core.
#include "CWsToolBar.h"

#include <cstdio>

#include "CWsLabel.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {
// Runs a strip of selectable items and shows the current item's sub-window while the bar is
// active. Items fill the front of a fixed array up to m_nItemCount; m_nCurrentItemIndex marks the
// selected one and m_nShowBaseItemIndex the first in the visible strip. Keys arrive through
// listeners hooked into the sub-windows; a move changes the index, scrolls the strip, switches
// sub-windows and redraws. Draw also brings the header text and the soft keys in line with the
// selection. A timer that restarts itself ends highlights after their time.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kHeaderSlideSpeedMs = 150;
constexpr int kHeaderAlignCentre = 2;
constexpr int kHeaderAlignMiddle = 32;

// A stored handle can outlast its window, so the window manager is asked as well.
bool IsLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }

// The first characters of src (at most TOOLBAR_TEXT_MAX - 1), terminated.
void CopyCut(MCHAR* dst, const MCHAR* src) {
  // A null src gives an empty string. dst needs room for TOOLBAR_TEXT_MAX characters: the
  // terminator lands at index TOOLBAR_TEXT_MAX - 1 at the latest.
  int i = 0;
  if (src != nullptr)
    for (; i < TOOLBAR_TEXT_MAX - 1 && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}

// Guards the index into m_mszSoftKeyText; callers test it before touching the array.
bool IsButton(WsToolBarButton button) {
  return REQUIRE_TEXT(button < TOOLBAR_BUTTON_POS_COUNT,
                      "button >= TOOLBAR_BUTTON_POS_LEFT && button <= TOOLBAR_BUTTON_POS_RIGHT");
}
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

CWsToolBar::CWsToolBar(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                       const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hWinParent, "UNKNOWN"),
      m_bActive(FALSE),
      m_toolBarItems{},
      m_nCurrentItemIndex(0),
      m_nLastCurrentItemIndex(-1),
      m_nItemCount(0),
      m_nShowBaseItemIndex(0),
      m_mszSoftKeyText{},
      m_pbmToolBar{},
      m_hWinContentHeader(-1),
      m_pTimer(nullptr) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  for (WsToolBarItem& item : m_toolBarItems) InitItem(&item);
  // A constructor cannot return a result, so failures stay in the error code, which Create reads.
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsToolBar");
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

// The timer goes first, so that no expiry reaches OnTimer during the teardown. The items' icons
// belong to the bar and are freed by CleanupItem; the sub-windows are not destroyed here.
CWsToolBar::~CWsToolBar() {
  delete m_pTimer;
  m_pTimer = nullptr;
  FreeBitmaps();
  for (int i = 0; i < m_nItemCount; ++i) CleanupItem(&m_toolBarItems[i]);
  m_nItemCount = 0;
  if (IsLive(m_hWinContentHeader))
    pWindowManager->_DestroyWindow(m_hWinContentHeader, TRUE, FALSE, __FILE__, __LINE__);
  m_hWinContentHeader = -1;
}

// Builds the bar, then attaches it as its own window, focus and key listener. A failure in either
// stage discards the object, so the caller gets a complete bar or null.
CWsToolBar* CWsToolBar::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                               WsListenerVector* pListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  CWsToolBar* p = new CWsToolBar(WINDOW_TOOLBAR, CWmLibGetScreen(hWinParent), hWinParent, style,
                                 WmRect{x, y, w, h});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmKeyListener*>(p)},
          pListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// The factory turns did, form and item into a rectangle and the lambda passes it to Create, so
// both ways of creating a bar share the same checks.
CWsToolBar* CWsToolBar::CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form, INT32 item,
                                     WsListenerVector* pListeners) {
  return CWsWidgetFactory<CWsToolBar, WINDOW_TOOLBAR>::CreateInFormVerified(
      hWinParent, did, form, item,
      [&](const WmRect& r) { return Create(hWinParent, style, r.x, r.y, r.w, r.h, pListeners); });
}

// Gives null for -1, a dead handle or a window of another type, so a handle need not be checked
// beforehand.
CWsToolBar* CWsToolBar::FromHandle(HWIN hWin) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return nullptr;
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w == nullptr || w->GetWindowType() != WINDOW_TOOLBAR) return nullptr;
  return dynamic_cast<CWsToolBar*>(w);
}

// The client rectangle and the pictures must be ready before the header, which is placed by the
// one and sized by the other. The timer comes last; if it cannot be created, the pictures are
// freed again.
BOOL CWsToolBar::Initialize() {
  SetBorderType(0);
  SetBgColor(TOOLBAR_BG_COLOR);
  SetFgColor(WsGetColor(this, WS_COLOR_TOOLBAR_FG));
  SetFont(WsGetFont(this, WS_FONT_TOOLBAR));
  AdjustClientRect();
  for (WsToolBarItem& item : m_toolBarItems) InitItem(&item);
  m_bActive = FALSE;
  m_nCurrentItemIndex = 0;
  m_nLastCurrentItemIndex = -1;
  m_nItemCount = 0;
  m_nShowBaseItemIndex = 0;
  m_pTimer = nullptr;
  for (auto& text : m_mszSoftKeyText) text[0] = 0;
  m_hWinContentHeader = -1;
  if (!LoadBitmaps()) return FALSE;
  if ((GetWindowStyle() & TOOLBAR_STYLE_CONTENT_HEADER) != 0) MakeContentHeader();
  m_pTimer = CWsTimerAdaptor::CreateTimer("ToolBarTimer", this);
  if (m_pTimer == nullptr) {
    FreeBitmaps();
    return FALSE;
  }
  return TRUE;
}

// A bar can do without its header: a picture of unsuitable height or a failed label is logged, and
// m_hWinContentHeader stays -1, which the other methods take as no header.
void CWsToolBar::MakeContentHeader() {
  const INT32 h = HeaderBitmapHeight();
  if (h <= 0 || h >= TOOLBAR_HEADER_HEIGHT_MAX) {
    SysDebugPrintf(WS_CODE_ERR,
                   " ToolBar Constructor: Problem in bitmap IDB_TOOLBAR_ACTIVE_CONTENT_HEADER\n");
    return;
  }
  const WmRect& c = GetClientRect();
  const INT32 H = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_HEIGHT);
  // The label lies directly below the icon area. With c.y 0, H 30 and h 16 it covers rows 30 to
  // 45, and GetSubWindowRect starts the sub-windows at 46.
  CWsLabel* pLabel = CWsLabel::Create(GetHandle(), LABEL_STYLE_SLIDE, 0, c.y + H, c.w, h);
  if (pLabel == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "ToolBar Constructor: CWsCreateLabel Failed!\n");
    return;
  }
  pLabel->SetReservedByWindowSet(TRUE);
  pLabel->SetBgBitmap(m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_CONTENT_HEADER]);
  pLabel->SetFgColor(WsGetColor(this, WS_COLOR_TOOLBAR_CONTENT_HEADER_TEXT_FG));
  pLabel->SetAlign(kHeaderAlignCentre, kHeaderAlignMiddle);
  pLabel->SetSlide(TRUE);
  pLabel->SetSlideSpeed(kHeaderSlideSpeedMs);
  pLabel->SetKeepSlidePosition(FALSE);
  m_hWinContentHeader = pLabel->GetHandle();
  // Starts hidden; Activate and Expose show it once the bar is active.
  pWindowManager->SetShowState(m_hWinContentHeader, WINDOW_STATE_HIDE);
}

// Reads font and colours again besides the geometry. The border widths are cleared before
// AdjustClientRect so that the client area follows from them.
BOOL CWsToolBar::Resize() {
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  SetFont(WsGetFont(this, WS_FONT_TOOLBAR));
  SetBgColor(TOOLBAR_BG_COLOR);
  SetFgColor(WsGetColor(this, WS_COLOR_TOOLBAR_FG));
  AdjustClientRect();
  return TRUE;
}

// Loads pictures 0 to TOOLBAR_BITMAP_COUNT - 1 from the file named in NV. A single miss, or an
// empty file name, frees those already loaded and fails, so Draw can use the entries without a
// null test.
BOOL CWsToolBar::LoadBitmaps() {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_TOOLBAR_BITMAP_FILE, path);
  for (int i = 0; i < TOOLBAR_BITMAP_COUNT; ++i) {
    m_pbmToolBar[i] = path[0] != '\0' ? _RsrcLoadWindowBitmap(path, i) : nullptr;
    if (m_pbmToolBar[i] == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, " ToolBar Initialize: bitmap %d of \"%s\" not loaded\n", i, path);
      FreeBitmaps();
      return FALSE;
    }
  }
  return TRUE;
}

void CWsToolBar::FreeBitmaps() {
  // Each pointer is cleared through the reference, so a second call, such as the destructor's
  // after a failed Initialize, finds nothing to free.
  for (WmBitmap*& p : m_pbmToolBar) {
    if (p != nullptr) RsrcFreeBitmap(p);
    p = nullptr;
  }
}

INT32 CWsToolBar::HeaderBitmapHeight() const {
  const WmBitmap* p = m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_CONTENT_HEADER];
  return p != nullptr ? p->rectH : 0;
}

VEZU::CWmWindow* CWsToolBar::HeaderLabel() const {
  return IsLive(m_hWinContentHeader) ? pWindowManager->GetWindow(m_hWinContentHeader) : nullptr;
}

// ---- Item slots ----------------------------------------------------------------------------

void CWsToolBar::InitItem(WsToolBarItem* pItem) {
  // Overwrites the slot without freeing anything, so icons it holds must have been freed or moved
  // to another slot before.
  pItem->itemID = TOOLBAR_ITEM_INVALID;
  pItem->bEnable = TRUE;
  pItem->state = TOOLBAR_NORMAL;
  pItem->hWinSub = -1;
  for (WmBitmap*& p : pItem->pbmIcons) p = nullptr;
  pItem->baseTickTime = 0;
  pItem->contentHeaderText[0] = 0;
}

// Frees the icons the slot owns and marks it empty. An already empty slot returns at once, so a
// repeated call does nothing.
void CWsToolBar::CleanupItem(WsToolBarItem* pItem) {
  if (pItem->itemID == TOOLBAR_ITEM_INVALID) return;
  pItem->itemID = TOOLBAR_ITEM_INVALID;
  pItem->bEnable = FALSE;
  pItem->state = TOOLBAR_NORMAL;
  pItem->hWinSub = -1;
  pItem->baseTickTime = 0;
  pItem->contentHeaderText[0] = 0;
  for (WmBitmap*& p : pItem->pbmIcons) {
    if (p != nullptr) RsrcFreeBitmap(p);
    p = nullptr;
  }
}

// Returns -1 for an unknown id. AddItem accepts duplicate ids; the first slot with the id then
// wins.
int CWsToolBar::GetIndexFromItemID(WsToolBarItemID id) const {
  for (int i = 0; i < m_nItemCount; ++i)
    if (m_toolBarItems[i].itemID == id) return i;
  return -1;
}

// The index is not checked, so callers pass one they have found in range. A highlight on the newly
// current item gets its full time from now.
BOOL CWsToolBar::SetCurrentItemIndex(int index) {
  m_nCurrentItemIndex = index;
  WsToolBarItem& item = m_toolBarItems[index];
  if (item.state == TOOLBAR_HIGHLIGHT) TickTimerReset(&item.baseTickTime);
  return TRUE;
}

// The bar's key listener in front of the window and all its descendants,
// once: a window already carrying it (a focus window inside a sub-window)
// is not given a second copy, which would handle each key twice.
BOOL CWsToolBar::HookInto(HWIN hWin) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w == nullptr) return FALSE;
  // Removal and hooking use the same converted pointer, so the removal finds an earlier hook of
  // this bar.
  VEZU::CWmListener* self = static_cast<VEZU::CWmKeyListener*>(this);
  w->RemoveHookKeyListener(self);
  return w->HookKeyListener(self);
}

// The area below the icons, and below the header if there is one, inset by the margin on both
// sides. A client area of 240 by 300 at 0,0 with icon height 30, header 16 and margin 4 gives x 4,
// y 46, width 232 and height 254.
WmRect CWsToolBar::GetSubWindowRect() const {
  INT32 top = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_HEIGHT);
  const INT32 hh = HeaderBitmapHeight();
  if ((GetWindowStyle() & TOOLBAR_STYLE_CONTENT_HEADER) != 0 && m_hWinContentHeader != -1 &&
      hh > 0 && hh < TOOLBAR_HEADER_HEIGHT_MAX)
    top += hh;
  const INT32 margin = WsGetShape(this, WS_SHAPE_TOOLBAR_LEFT_MARGIN);
  const WmRect& c = GetClientRect();
  return WmRect{c.x + margin, c.y + top, c.w - 2 * margin, c.h - (c.y + top)};
}

// The window rectangle is set first because the client and absolute rectangles are adjusted to it.
BOOL CWsToolBar::MeasureSubWindowRect(HWIN hWin) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w == nullptr) return FALSE;
  w->SetWindowRect(GetSubWindowRect());
  w->AdjustClientRect();
  w->AdjustAbsRect();
  return TRUE;
}

// Shows the current item's sub-window if the bar is active and hides the others; on an inactive
// bar it hides the current one too. If the current item has no sub-window, this is logged and
// visibility stays as it is.
BOOL CWsToolBar::UpdateSubWindowShowHideState() {
  if (m_nItemCount == 0) return TRUE;
  const WsToolBarItem& cur = m_toolBarItems[m_nCurrentItemIndex];
  if (cur.itemID == TOOLBAR_ITEM_INVALID || cur.hWinSub == -1) {
    SysDebugPrintf(WS_CODE_ERR,
                   " ToolBar UpdateSubWindowShowHideState: ToolBar item invalid OR hWinItem "
                   "invalid\n");
    return TRUE;
  }
  for (int i = 0; i < m_nItemCount; ++i) {
    const HWIN h = m_toolBarItems[i].hWinSub;
    if (!IsLive(h)) continue;
    pWindowManager->SetShowState(
        h, i == m_nCurrentItemIndex && m_bActive ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
  }
  return TRUE;
}

// ---- Scroll position and moves -------------------------------------------------------------

void CWsToolBar::GetShowItemInfo(int* pBase, int* pLast, int* pShown) const {
  // Walks from the base over enabled items until n are found. With n 3, base 1 and item 2
  // disabled, items 1, 3 and 4 give last 4 and shown 3. *pLast is not written when nothing is
  // found, so the caller presets it.
  const int n = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_COUNT_ONE_LINE);
  int shown = 0;
  for (int i = m_nShowBaseItemIndex; i < m_nItemCount && shown < n; ++i) {
    if (!m_toolBarItems[i].bEnable) continue;
    *pLast = i;
    ++shown;
  }
  *pBase = m_nShowBaseItemIndex;
  *pShown = shown;
}

// Scrolls no further than needed to bring the current item into view. A strip that is not full has
// no enabled item hidden on its right, so it stays.
BOOL CWsToolBar::ArrangeShowBaseItemIndex() {
  const int n = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_COUNT_ONE_LINE);
  int base = 0, last = m_nShowBaseItemIndex, shown = 0;
  GetShowItemInfo(&base, &last, &shown);
  const int cur = m_nCurrentItemIndex;
  if (cur < base) {
    // An item left of the strip becomes its first item.
    m_nShowBaseItemIndex = cur;
  } else if (cur > last && shown == n) {
    // Counts the enabled items from behind the strip up to the current one; as many must leave on
    // the left. With items 0 to 5 enabled, n 3, base 0 and current 4, k is 2, the base becomes 2,
    // and items 2, 3 and 4 show.
    int k = 0;
    for (int i = last + 1; i <= cur && i < m_nItemCount; ++i)
      if (m_toolBarItems[i].bEnable) ++k;
    // Whole enabled items off the left end until the current one is the
    // last shown.
    while (k > 0 && m_nShowBaseItemIndex + 1 < m_nItemCount) {
      ++m_nShowBaseItemIndex;
      if (m_toolBarItems[m_nShowBaseItemIndex].bEnable) --k;
    }
  }
  return TRUE;
}

// Starts the strip at the first enabled item, then scrolls right as far as the current item needs.
// FALSE means no item is enabled, and the base is unchanged.
BOOL CWsToolBar::ResetShowBaseItemIndex() {
  for (int i = 0; i < m_nItemCount; ++i) {
    if (!m_toolBarItems[i].bEnable) continue;
    m_nShowBaseItemIndex = i;
    return ArrangeShowBaseItemIndex();
  }
  return FALSE;
}

// Makes the same search as MoveFocus without moving. Draw shows the arrows by it, so the two
// conditions must stay alike or an arrow would promise a move that fails.
BOOL CWsToolBar::CanMoveFocus(WsToolBarMoveDirection dir) const {
  const int step = dir == TOOLBAR_MOVE_LEFT ? -1 : 1;
  for (int i = m_nCurrentItemIndex + step; i >= 0 && i < m_nItemCount; i += step)
    if (m_toolBarItems[i].bEnable && m_toolBarItems[i].hWinSub != -1) return TRUE;
  return FALSE;
}

// Skips disabled items and those without a sub-window, and does not wrap at the ends. It changes
// indexes and the highlight clock; callers still have to switch sub-windows, move the focus and
// redraw.
BOOL CWsToolBar::MoveFocus(WsToolBarMoveDirection dir) {
  const int step = dir == TOOLBAR_MOVE_LEFT ? -1 : 1;
  for (int i = m_nCurrentItemIndex + step; i >= 0 && i < m_nItemCount; i += step) {
    if (!m_toolBarItems[i].bEnable || m_toolBarItems[i].hWinSub == -1) continue;
    SetCurrentItemIndex(i);
    ArrangeShowBaseItemIndex();
    return TRUE;
  }
  return FALSE;
}

void CWsToolBar::FocusCurrentSub() {
  const HWIN h = m_toolBarItems[m_nCurrentItemIndex].hWinSub;
  if (IsLive(h)) pWindowManager->_SetFocusWindow(h, __FILE__, __LINE__);
}

void CWsToolBar::RedrawNoZOrder() {
  if (IsLive(GetHandle())) pWindowManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, FALSE);
}

// ---- Activation and the highlight clock ----------------------------------------------------

BOOL CWsToolBar::Activate(BOOL bActive) {
  // Set first because UpdateSubWindowShowHideState reads it to decide between showing and hiding.
  m_bActive = bActive;
  VEZU::CWmWindow* pHeader = HeaderLabel();
  if (bActive) {
    if (GetWindowVisibility() != WINDOW_STATE_SHOW)
      pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_SHOW);
    if (pHeader != nullptr) pWindowManager->SetShowState(m_hWinContentHeader, WINDOW_STATE_SHOW);
    if (IsLive(m_toolBarItems[m_nCurrentItemIndex].hWinSub)) {
      // The sub-window is made visible before it gets the focus, and the bar is drawn after both.
      UpdateSubWindowShowHideState();
      FocusCurrentSub();
      pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
    }
    // -1 matches no item, so the next Draw fills the header label again even if the selection has
    // not changed.
    m_nLastCurrentItemIndex = -1;
    if (m_pTimer != nullptr && !m_pTimer->StartTimer(TOOLBAR_TIMER_MS)) {
      SysDebugPrintf(WS_CODE_ERR, "WsActivateToolBar: WmStartTimer failed!\n");
      // The bar stays active without a timer; m_pTimer is tested for null where it is used.
      // Highlights then no longer end by themselves.
      delete m_pTimer;
      m_pTimer = nullptr;
    }
  } else {
    UpdateSubWindowShowHideState();
    if (pHeader != nullptr) pWindowManager->SetShowState(m_hWinContentHeader, WINDOW_STATE_HIDE);
    if (m_pTimer != nullptr && m_pTimer->IsTimerActive() && !m_pTimer->CancelTimer())
      SysDebugPrintf(WS_CODE_ERR, "WsActivateToolBar: WmCancelTimer failed!\n");
  }
  WsToolBarItem& cur = m_toolBarItems[m_nCurrentItemIndex];
  // Without this restart the time spent inactive would count, and a highlight could end at the
  // first tick after activation.
  if (cur.state == TOOLBAR_HIGHLIGHT) TickTimerReset(&cur.baseTickTime);
  const HWIN h = GetHandle();
  // Sent last, when visibility, focus and timer are settled, with the current item's id and index.
  pWindowManager->NotifyWindow(h, h, bActive ? TOOLBAR_NOTIFY_ACTIVE : TOOLBAR_NOTIFY_INACTIVE,
                               (ULONG)(INT32)cur.itemID, (ULONG)m_nCurrentItemIndex, nullptr);
  return TRUE;
}

// Both values are cut to 32 bits before subtracting: a base of 0xFFFFFFF0 and a clock at 0x10 give
// 0x20, so 32 ms across the wrap.
ULONG CWsToolBar::TickTimerGetTime(ULONG base) {
  // The millisecond clock is 32 bits wide; the difference wraps with it.
  return (ULONG)((UINT32)TmGetElapsedTime() - (UINT32)base);
}

// Strictly greater: exactly ms elapsed is not yet a timeout.
BOOL CWsToolBar::TickTimerIsTimeOut(ULONG base, ULONG ms) { return TickTimerGetTime(base) > ms; }

void CWsToolBar::TickTimerReset(ULONG* pBase) { *pBase = (ULONG)(UINT32)TmGetElapsedTime(); }

// Ends a highlight that has run out, for the current item of an active bar. The state changes
// without a redraw, so the new look appears with the next Draw.
void CWsToolBar::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr || pAdaptor != m_pTimer) return;
  if (m_bActive && m_nItemCount > 0) {
    WsToolBarItem& cur = m_toolBarItems[m_nCurrentItemIndex];
    if (cur.state == TOOLBAR_HIGHLIGHT &&
        TickTimerIsTimeOut(cur.baseTickTime, TOOLBAR_HIGHLIGHT_MS))
      cur.state = TOOLBAR_NORMAL;
  }
  // The timer fires once per start, so it is started again here to keep the ticks coming.
  if (m_pTimer != nullptr && IsLive(GetHandle())) m_pTimer->StartTimer(TOOLBAR_TIMER_MS);
}

// ---- Items ---------------------------------------------------------------------------------

BOOL CWsToolBar::AddItem(WsToolBarItemID id, BOOL bEnable, HWIN hWinSub, WmBitmap* pbmNormal,
                         WmBitmap* pbmSelected, WmBitmap* pbmHighlight) {
  // On success the bar owns the icons and frees them later. When the array is full nothing is
  // stored, and the icons stay with the caller.
  if (m_nItemCount >= TOOLBAR_ITEM_MAX) return FALSE;
  WsToolBarItem& item = m_toolBarItems[m_nItemCount];
  InitItem(&item);
  item.itemID = id;
  item.bEnable = bEnable;
  item.state = TOOLBAR_NORMAL;
  WmBitmap* const icons[TOOLBAR_STATE_COUNT] = {pbmNormal, pbmSelected, pbmHighlight};
  for (int s = 0; s < TOOLBAR_STATE_COUNT; ++s)
    if (icons[s] != nullptr) item.pbmIcons[s] = icons[s];
  item.hWinSub = hWinSub;
  ++m_nItemCount;
  // The sub-window starts hidden even if its item is current; the next
  // UpdateSubWindowShowHideState, such as the one in Draw, shows it on an active bar.
  if (IsLive(hWinSub)) {
    pWindowManager->SetShowState(hWinSub, WINDOW_STATE_HIDE);
    HookInto(hWinSub);
    MeasureSubWindowRect(hWinSub);
  }
  return TRUE;
}

// Prepares the new sub-window as AddItem does: hidden, hooked for keys and sized to the bar's
// area. A handle that is not live is stored without these steps.
BOOL CWsToolBar::SetItemSubWindow(WsToolBarItemID id, HWIN hWinSub) {
  const int i = GetIndexFromItemID(id);
  if (i < 0) return FALSE;
  m_toolBarItems[i].hWinSub = hWinSub;
  if (IsLive(hWinSub)) {
    pWindowManager->SetShowState(hWinSub, WINDOW_STATE_HIDE);
    HookInto(hWinSub);
    MeasureSubWindowRect(hWinSub);
  }
  return TRUE;
}

// The id serves as a check that the item exists; hWin is hooked for keys but not stored.
BOOL CWsToolBar::SetItemFocusWindow(WsToolBarItemID id, HWIN hWin) {
  if (GetIndexFromItemID(id) < 0) return FALSE;
  return HookInto(hWin);
}

// The bar takes over the bitmap and frees the one it replaces. Null empties the slot, and
// DrawModuleItem then falls back to the normal icon.
BOOL CWsToolBar::SetItemIconBitmap(WsToolBarItemID id, WsToolBarState state, WmBitmap* pBitmap) {
  const int i = GetIndexFromItemID(id);
  if (i < 0) return FALSE;
  if (!REQUIRE_TEXT(state < TOOLBAR_STATE_COUNT,
                    "state >= TOOLBAR_NORMAL && state <= TOOLBAR_HIGHLIGHT"))
    return FALSE;
  WmBitmap*& slot = m_toolBarItems[i].pbmIcons[state];
  // The icon already stored for the state stays (freeing it would leave
  // the bar holding a freed picture).
  if (slot == pBitmap) return TRUE;
  if (slot != nullptr) RsrcFreeBitmap(slot);
  slot = pBitmap;
  return TRUE;
}

// Changes the selection and the strip position; sub-window visibility, header text and soft keys
// follow at the next Draw. A disabled item cannot be selected.
BOOL CWsToolBar::SelectItem(WsToolBarItemID id) {
  const int i = GetIndexFromItemID(id);
  if (i < 0 || !m_toolBarItems[i].bEnable) return FALSE;
  SetCurrentItemIndex(i);
  ArrangeShowBaseItemIndex();
  return TRUE;
}

BOOL CWsToolBar::SetItemState(WsToolBarItemID id, WsToolBarState state) {
  const int i = GetIndexFromItemID(id);
  if (i < 0) return FALSE;
  WsToolBarItem& item = m_toolBarItems[i];
  item.state = state;
  // Starts the clock for the current item alone; another highlighted item gets its start time when
  // SetCurrentItemIndex makes it current.
  if (state == TOOLBAR_HIGHLIGHT && i == m_nCurrentItemIndex) TickTimerReset(&item.baseTickTime);
  return TRUE;
}

BOOL CWsToolBar::EnableItem(WsToolBarItemID id, BOOL bEnable) {
  const int i = GetIndexFromItemID(id);
  if (i < 0) return FALSE;
  if (bEnable) {
    m_toolBarItems[i].bEnable = TRUE;
    ArrangeShowBaseItemIndex();
    return TRUE;
  }
  m_toolBarItems[i].bEnable = FALSE;
  for (int j = m_nShowBaseItemIndex - 1; j >= 0; --j) {
    if (!m_toolBarItems[j].bEnable) continue;
    m_nShowBaseItemIndex = j;
    break;
  }
  if (i != m_nCurrentItemIndex) return TRUE;
  // A disabled current item gives way to the nearest usable one on the right, then on the left. If
  // there is neither, it stays current although disabled.
  if (!MoveFocus(TOOLBAR_MOVE_RIGHT)) MoveFocus(TOOLBAR_MOVE_LEFT);
  UpdateSubWindowShowHideState();
  if (m_bActive) FocusCurrentSub();
  RedrawNoZOrder();
  return TRUE;
}

BOOL CWsToolBar::IsEnableItem(WsToolBarItemID id, BOOL* pbEnable) const {
  const int i = GetIndexFromItemID(id);
  if (i < 0 || pbEnable == nullptr) return FALSE;
  *pbEnable = m_toolBarItems[i].bEnable;
  return TRUE;
}

BOOL CWsToolBar::DeleteItem(WsToolBarItemID id) {
  const int i = GetIndexFromItemID(id);
  if (i < 0) return FALSE;
  // Must come before the shift, which overwrites this slot's icon pointers; unfreed icons would be
  // lost.
  CleanupItem(&m_toolBarItems[i]);
  for (int j = i; j + 1 < m_nItemCount; ++j) m_toolBarItems[j] = m_toolBarItems[j + 1];
  --m_nItemCount;
  // The slot left free past the end holds no copy of the moved item's icons.
  InitItem(&m_toolBarItems[m_nItemCount]);
  int next = -1;
  for (int j = m_nCurrentItemIndex; j < m_nItemCount && next < 0; ++j)
    if (m_toolBarItems[j].bEnable) next = j;
  for (int j = 0; j <= m_nItemCount - 2 && next < 0; ++j)
    if (m_toolBarItems[j].bEnable) next = j;
  m_nCurrentItemIndex = next < 0 ? 0 : next;
  ArrangeShowBaseItemIndex();
  return TRUE;
}

BOOL CWsToolBar::DeleteAllItem() {
  for (int i = 0; i < m_nItemCount; ++i) CleanupItem(&m_toolBarItems[i]);
  m_nItemCount = 0;
  return TRUE;
}

WsToolBarItemID CWsToolBar::GetSelectedItemID() const {
  if (m_nItemCount == 0) return TOOLBAR_ITEM_INVALID;
  return m_toolBarItems[m_nCurrentItemIndex].itemID;
}

HWIN CWsToolBar::GetItemWindowHandle(WsToolBarItemID id) const {
  const int i = GetIndexFromItemID(id);
  return i < 0 ? -1 : m_toolBarItems[i].hWinSub;
}

HWIN CWsToolBar::GetSelectedItemWindowHandle() const {
  return m_toolBarItems[m_nCurrentItemIndex].hWinSub;
}

INT32 CWsToolBar::GetEnableItemCount() const {
  INT32 n = 0;
  for (int i = 0; i < m_nItemCount; ++i)
    if (m_toolBarItems[i].bEnable) ++n;
  return n;
}

// ---- Keys and focus ------------------------------------------------------------------------

BOOL CWsToolBar::KeyPressed(WmState* pState, const WmEvent& event) {
  // The key may be meant for a window deep inside a sub-window, so the parents are climbed to the
  // nearest tool bar. The search gives up at a main window or an unknown handle. The work below is
  // done on the bar found.
  CWsToolBar* bar = nullptr;
  for (HWIN h = VEZU::DestWindowOf(event); h != -1;
       h = pWindowManager->GetParentWindowHandle(1, h)) {
    VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
    if (w == nullptr) break;
    if (w->GetWindowType() == WINDOW_TOOLBAR) {
      bar = dynamic_cast<CWsToolBar*>(w);
      break;
    }
    if (w->GetWindowType() == WINDOW_MAIN) break;
  }
  if (bar == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   " ToolBar KeyPressedProc: No ToolBar window found! - Clients must set parent "
                   "to toolBar!\n");
    return FALSE;
  }
  if (!bar->m_bActive) return TRUE;
  // Taken before the key is passed on: a later listener may destroy the bar, so afterwards the
  // code uses this handle through IsLive and no longer touches bar.
  const HWIN hBar = bar->GetHandle();
  if (bar->m_nItemCount > 0) {
    const int before = bar->m_nCurrentItemIndex;
    const UINT16 key = event.key.keyCode;
    if (key == VK_HP_LEFT) bar->MoveFocus(TOOLBAR_MOVE_LEFT);
    if (key == VK_HP_RIGHT) bar->MoveFocus(TOOLBAR_MOVE_RIGHT);
    // A move that finds no target leaves the index alone, and then nothing is switched or redrawn.
    if (bar->m_nCurrentItemIndex != before) {
      bar->UpdateSubWindowShowHideState();
      bar->FocusCurrentSub();
      bar->RedrawNoZOrder();
    }
  } else {
    SysDebugPrintf(WS_CODE_ERR, " ToolBar KeyPressedProc: No items!\n");
  }
  if (!CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR,
                   " ToolBar KeyPressedProc: WmCallFirstKeyPressedHandler returns FALSE. \n");
    return FALSE;
  }
  if (IsLive(hBar)) pWindowManager->ShowWindow(hBar);
  return TRUE;
}

// An active bar hands the focus on to the current sub-window, where its hooked key listener
// receives the keys. Without a live sub-window the focus is left alone.
BOOL CWsToolBar::FocusIn(WmState*, const WmEvent& event) {
  if (event.focus.bFocus && m_bActive && m_nItemCount > 0) {
    const HWIN h = m_toolBarItems[m_nCurrentItemIndex].hWinSub;
    if (IsLive(h)) return pWindowManager->_SetFocusWindow(h, __FILE__, __LINE__);
  }
  return TRUE;
}

// ---- Window events -------------------------------------------------------------------------

BOOL CWsToolBar::OnReloadLayout() {
  // The bar's own layout is reloaded first because the sub-window rectangles are computed from it.
  WsReloadLayout(this);
  for (int i = 0; i < m_nItemCount; ++i)
    if (IsLive(m_toolBarItems[i].hWinSub)) MeasureSubWindowRect(m_toolBarItems[i].hWinSub);
  return TRUE;
}

BOOL CWsToolBar::Draw(WmState* pState, const WmEvent& event) {
  // The other listeners run first, and a FALSE from them cancels the bar's own drawing.
  if (!CallNextListener(pState, event)) return FALSE;
  const HGC hGC = WmCreateClientGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  const WmRect& c = GetClientRect();
  const INT32 n = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_COUNT_ONE_LINE);
  const INT32 W = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_WIDTH);
  const INT32 H = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_HEIGHT);
  const INT32 S = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_SPACE);
  const INT32 y = c.y + WsGetShape(this, WS_SHAPE_TOOLBAR_UPPER_MARGIN);
  if (m_bActive) {
    WmDrawBitmap(hGC, WsGetShape(this, WS_SHAPE_TOOLBAR_LEFT_MARGIN), y + H - 1,
                 m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_SUBWINDOW_UPPER_BORDER]);
    if (GetEnableItemCount() > 1) {
      if (CanMoveFocus(TOOLBAR_MOVE_LEFT))
        WmDrawBitmap(hGC, 0, y, m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_WHEEL_ARROWS_LEFT]);
      if (CanMoveFocus(TOOLBAR_MOVE_RIGHT)) {
        WmBitmap* p = m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_WHEEL_ARROWS_RIGHT];
        WmDrawBitmap(hGC, c.w - p->rectW, y, p);
      }
    }
  }
  // The run starts where n slots would be centred, however many are shown.
  INT32 x = (c.w - n * W - S * (n - 1)) / 2;
  int drawn = 0;
  // Disabled items take no slot, so later ones move up. With c.w 240, n 5, W 40 and S 4 the slots
  // start at x 12, 56, 100 and so on, whichever items fill them.
  for (int i = m_nShowBaseItemIndex; i < m_nItemCount && drawn < n; ++i) {
    if (!m_toolBarItems[i].bEnable) continue;
    DrawModuleItem(hGC, i, x, y);
    x += W + S;
    ++drawn;
  }
  WmDeleteGC(hGC);
  // Brings the sub-windows in line with a selection that changed without a redraw, as after
  // SelectItem.
  UpdateSubWindowShowHideState();
  if (!m_bActive) return TRUE;
  // The label gets its text when the selection differs from the one last drawn; Activate forces
  // this with -1.
  if (m_nLastCurrentItemIndex != m_nCurrentItemIndex) {
    if (auto* pLabel = dynamic_cast<CWsLabel*>(HeaderLabel())) {
      pLabel->SetText(m_toolBarItems[m_nCurrentItemIndex].contentHeaderText);
      pLabel->SetSlide(TRUE);
    }
  }
  m_nLastCurrentItemIndex = m_nCurrentItemIndex;
  DrawSoftKey();
  return TRUE;
}

BOOL CWsToolBar::DrawModuleItem(HGC hGC, int index, int x, int y) {
  const WsToolBarItem& item = m_toolBarItems[index];
  const bool current = index == m_nCurrentItemIndex;
  // The state to draw is worked out in s, and item.state stays as stored. A highlight passes
  // through unchanged, for the current item too.
  WsToolBarState s = item.state;
  if (!m_bActive && s == TOOLBAR_SELECTED)
    s = TOOLBAR_NORMAL;
  else if (current && s == TOOLBAR_NORMAL)
    s = TOOLBAR_SELECTED;
  WmBitmap* icon = nullptr;
  if (s < TOOLBAR_STATE_COUNT) {
    icon = item.pbmIcons[s];
  } else {
    SysDebugPrintf(WS_CODE_ERR, " ToolBar DrawModuleItem: Invalid state= %d\n", (int)s);
    ASSERT_TEXT(FALSE, "state < TOOLBAR_STATE_COUNT");
  }
  // A state without an icon uses the normal one; if that is missing too, the item's id is drawn as
  // digits below.
  if (icon == nullptr) icon = item.pbmIcons[TOOLBAR_NORMAL];
  if (!m_bActive) {
    WmDrawBitmap(hGC, x, y, m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_CLOSED_SINGLE_TAB]);
  } else if (current) {
    WmBitmap* sel = m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_SELECTED_TAB];
    WmBitmap* unsel = m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_UNSELECTED_SINGLE_TAB];
    // Centres the selected tab over its slot when the two widths differ: 48 against 40 moves it 4
    // pixels left.
    WmDrawBitmap(hGC, x - (sel->rectW - unsel->rectW) / 2, y, sel);
  } else {
    WmDrawBitmap(hGC, x, y, m_pbmToolBar[TOOLBAR_BITMAP_ACTIVE_UNSELECTED_SINGLE_TAB]);
  }
  const INT32 W = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_WIDTH);
  const INT32 H = WsGetShape(this, WS_SHAPE_TOOLBAR_MODULE_ICON_AREA_HEIGHT);
  if (icon != nullptr) {
    WmDrawBitmap(hGC, x + (W - icon->rectW) / 2, y + (H - icon->rectH) / 2, icon);
  } else {
    char digits[8];
    // At most 7 characters and a terminator are written, so the copy fits text, whose zeroed cells
    // provide the end mark.
    std::snprintf(digits, sizeof(digits), "%d", (int)item.itemID);
    MCHAR text[8] = {};
    for (int i = 0; digits[i] != 0; ++i) text[i] = (MCHAR)digits[i];
    WmSetFont(hGC, GetFont());
    WmSetFgColor(hGC, GetFgColor());
    WmDrawText(hGC, x + 3, y + 3, text);
  }
  return TRUE;
}

BOOL CWsToolBar::Resize(WmState*, const WmEvent&) { return Resize(); }

// The header is a window of its own, so it has to be hidden along with the bar; Expose shows it
// again if the bar is active.
BOOL CWsToolBar::Hide(WmState* pState, const WmEvent& event) {
  if (HeaderLabel() != nullptr)
    pWindowManager->SetShowState(m_hWinContentHeader, WINDOW_STATE_HIDE);
  return CallNextListener(pState, event);
}

BOOL CWsToolBar::Expose(WmState* pState, const WmEvent& event) {
  if (m_bActive && HeaderLabel() != nullptr)
    pWindowManager->SetShowState(m_hWinContentHeader, WINDOW_STATE_SHOW);
  return CallNextListener(pState, event);
}

// ---- Soft keys -----------------------------------------------------------------------------

BOOL CWsToolBar::SetSoftKeyText(WsToolBarButton button, const MCHAR* text) {
  if (!IsButton(button) || !REQUIRE_TEXT(text != nullptr, "text")) return FALSE;
  // The field keeps the first TOOLBAR_TEXT_MAX - 1 characters of a longer text.
  CopyCut(m_mszSoftKeyText[button], text);
  return TRUE;
}

// out needs room for TOOLBAR_TEXT_MAX characters, as CopyCut may fill that many.
BOOL CWsToolBar::GetSoftKeyText(WsToolBarButton button, MCHAR* out) const {
  if (!IsButton(button) || !REQUIRE_TEXT(out != nullptr, "out")) return FALSE;
  CopyCut(out, m_mszSoftKeyText[button]);
  return TRUE;
}

// Writes the stored texts into the main window's soft-key bar. FALSE means there is no main window
// or it has no such bar.
BOOL CWsToolBar::SetSoftKey() {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  if (pMain == nullptr) return FALSE;
  CWsMainSoftkey* pBar = pMain->GetMainSoftkeyWindow();
  if (pBar == nullptr) return FALSE;
  // The order must match WsToolBarButton, because b indexes both this table and m_mszSoftKeyText.
  const WsSoftKey keys[TOOLBAR_BUTTON_POS_COUNT] = {MAIN_LEFT_SOFT_KEY, MAIN_MID_SOFT_KEY,
                                                    MAIN_RIGHT_SOFT_KEY};
  for (int b = 0; b < TOOLBAR_BUTTON_POS_COUNT; ++b) {
    // Clears the key's pictures along with setting the text, so none from an earlier user of the
    // bar remains.
    pBar->SetMainSoftKeyBitmap(keys[b], nullptr, nullptr, nullptr, nullptr);
    pBar->SetMainSoftKeyText(keys[b], m_mszSoftKeyText[b]);
  }
  return TRUE;
}

BOOL CWsToolBar::DrawSoftKey() {
  if (!SetSoftKey()) return FALSE;
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  return pMain != nullptr && pMain->_DrawMainSoftKey(__FILE__, __LINE__);
}

BOOL CWsToolBar::ShowSoftKey() {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  if (pMain == nullptr || pMain->GetMainSoftkeyWindow() == nullptr) return FALSE;
  return pMain->_ShowMainSoftKey(__FILE__, __LINE__);
}

// ---- Content header ------------------------------------------------------------------------

BOOL CWsToolBar::SetContentsHeaderText(WsToolBarItemID id, const MCHAR* text) {
  const int i = GetIndexFromItemID(id);
  if (i < 0 || !REQUIRE_TEXT(text != nullptr, "text")) return FALSE;
  CopyCut(m_toolBarItems[i].contentHeaderText, text);
  // The text is stored for whichever item was named, but the label shows the current one. Another
  // item's text appears when Draw sees that item selected.
  if (m_hWinContentHeader == -1 || i != m_nCurrentItemIndex) return TRUE;
  auto* pLabel = dynamic_cast<CWsLabel*>(HeaderLabel());
  if (pLabel == nullptr) return FALSE;
  pLabel->SetText(m_toolBarItems[i].contentHeaderText);
  pLabel->SetKeepSlidePosition(TRUE);
  pLabel->SetSlide(TRUE);
  pWindowManager->_DrawWindow(m_hWinContentHeader, TRUE, __FILE__, __LINE__);
  pLabel->SetKeepSlidePosition(TRUE);
  return TRUE;
}

// out needs room for TOOLBAR_TEXT_MAX characters. The text comes from the item's slot, so it is
// available without a header window.
BOOL CWsToolBar::GetContentsHeaderText(WsToolBarItemID id, MCHAR* out) const {
  const int i = GetIndexFromItemID(id);
  if (i < 0 || !REQUIRE_TEXT(out != nullptr, "out")) return FALSE;
  CopyCut(out, m_toolBarItems[i].contentHeaderText);
  return TRUE;
}

BOOL CWsToolBar::SetContentsHeaderSliding(BOOL) {
  if (m_hWinContentHeader == -1) return TRUE;
  auto* pLabel = dynamic_cast<CWsLabel*>(HeaderLabel());
  if (pLabel == nullptr) return FALSE;
  pLabel->SetSlide(TRUE);
  return TRUE;
}
