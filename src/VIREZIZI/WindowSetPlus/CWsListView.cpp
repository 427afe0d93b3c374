// The general list view (CWsListView.h), layout and drawing half:
// construction and teardown, the setters, item access with block loading,
// the visible-item search, the layout operations (end item, move up and
// down, page down, centred focus), the scroll position, the draw pass with
// its background, items, division lines, empty-list look and scroll bar,
// and the item-picture cache window. Keys, touch, flicks and timers are in
// CWsListViewNavigation.cpp.
//
// Relies on the list model, the flick animation, the tension effect, the
// scroll bar, the graphics engine and text objects, the style sets, the
// resource manager (strings, integer tables, bitmaps) and the NV manager.
#include "CWsListView.h"

#include "CWsFlickAnimation.h"
#include "CWsScrollControl.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
// Fetched once while this file's statics are initialised, and used by the functions below instead
// of asking for the instance again.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int DIVISION_SYS_COLOR_THEME0 = 21;
constexpr int DIVISION_SYS_COLOR_THEME1 = 15;
constexpr int DIVISION_SYS_COLOR_THEME4 = 163;
constexpr int END_LINE_SYS_COLOR = 12;  // the line under the last item
constexpr int END_LINE_OPACITY = 20;
constexpr int EMPTY_TEXT_SYS_COLOR_THEME3 = 150;
constexpr int EMPTY_TOUCH_HEIGHT_ITEM = 9;  // integer table of module 0
constexpr int EMPTY_NORMAL_OPACITY = 30;
constexpr int FLICK_SCREEN_MM_W = 42;
constexpr int FLICK_SCREEN_MM_H = 58;
constexpr int MOVE_VIBRATION = 4;
}  // namespace

// ---- Construction
// --------------------------------------------------------------------------------

CWsListView::CWsListView(CWsListCtrl* pListCtrl)
    : m_pListCtrl(pListCtrl),
      m_pTouchFlickScrollTimer(nullptr),
      m_pLongKeyPressTimer(nullptr),
      m_pbmBG(nullptr),
      m_pbmAlphaBlending(nullptr),
      m_hBlankText(-1),
      m_keyCode(-1),
      m_longKeyInterval(LISTVIEW_LONG_KEY_INTERVAL),
      m_bDrawScrollBar(TRUE),
      m_bShowItemDivisionLine(TRUE),
      m_colorDivisionLine(0),
      m_bVibration(FALSE),
      m_bEnableTensionEffect(TRUE),
      m_scrollEffect{},
      m_touchMoveDirection(MOVE_NONE),
      m_bScrollMove(FALSE),
      m_bTouchExecute(FALSE),
      m_bTouchPressed(FALSE),
      m_posDrawnItems{},
      m_bEffectRunning(FALSE),
      m_itemYPos2Draw(0),
      m_startYPos2Draw(0),
      m_bIsEndDrawnItemFullyDrawn(FALSE),
      m_cntDrawnItems(0),
      m_idxTopResetItem(0),
      m_idxBottomResetItem(0),
      m_pflickAnimation(nullptr),
      m_nBitmapCacheFirstItemIdx(0),
      m_nBitmapCacheMaxItemCnt(LISTVIEW_BITMAP_CACHE_ITEMS) {
  // Empty regions match the state before a first draw pass; SetPrevDrawing puts the table back to
  // this at the start of each pass.
  for (LISTIEM_DRAWN_INFO& d : m_posDrawnItems) d.m_rcItemRegion = {0, 0, 0, 0};
  // A missing list control counts as theme 0 here, while GetItemDivisionLineColor treats it as no
  // theme and returns the colour stored below.
  const int theme = m_pListCtrl != nullptr ? m_pListCtrl->GetThemeStyle() : 0;
  if (theme == 0)
    m_colorDivisionLine = CWsLibGetSysColor(DIVISION_SYS_COLOR_THEME0);
  else if (theme == 1)
    m_colorDivisionLine = CWsLibGetSysColor(DIVISION_SYS_COLOR_THEME1);
  else
    m_colorDivisionLine = m_pListCtrl != nullptr
                              ? WsGetColor(m_pListCtrl, WS_COLOR_LIST_NOFOCUS_TOP_SIDE)
                              : CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TOP_SIDE);
  InitializeStyleSetColor();
  // The tension effect is set up on touch screens only, and the destructor and Resize tear it down
  // under the same test, so setup and release stay paired.
  if (pWindowManager->IsTouchScreen()) {
    m_bVibration = TRUE;
    CWsLibTensionInit();
  }
  m_pflickAnimation = new CWsFlickAnimation();
  if (m_pflickAnimation != nullptr) {
    // Without a list control, or with a handle of -1, the size of SCREEN_0 is used, so the flick
    // animation still gets a screen size.
    const HWIN h = m_pListCtrl != nullptr ? m_pListCtrl->GetHandle() : -1;
    const int w = h != -1 ? CWsLibGetScreenWidth(h) : CWsLibGetScreenWidth(SCREEN_0);
    const int ht = h != -1 ? CWsLibGetScreenHeight(h) : CWsLibGetScreenHeight(SCREEN_0);
    m_pflickAnimation->SetSizeInfo(w, ht, FLICK_SCREEN_MM_W, FLICK_SCREEN_MM_H);
  }
}

// Frees what the view owns: the blank text, the timers, the captured background and the flick
// animation. m_pbmBG is left alone because SetBgBitmap only borrows it. The key sound is switched
// off for lists with the confirm-sound style, and the tension timer is deleted before the tension
// memory is freed.
CWsListView::~CWsListView() {
  if (m_hBlankText != -1) WmTextDestroy(m_hBlankText);
  m_hBlankText = -1;
  DeleteTimers();
  if (m_pListCtrl != nullptr && HasStyle(LISTEX_STYLE_CONFIRM_SOUND)) SetKeySound(FALSE);
  if (pWindowManager->IsTouchScreen()) {
    ReleaseScrollBarForTension();
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
  }
  if (m_pbmAlphaBlending != nullptr) _WmFreeBitmap(m_pbmAlphaBlending);
  m_pbmAlphaBlending = nullptr;
  delete m_pflickAnimation;
  m_pflickAnimation = nullptr;
}

// Copies the background colour and opacity of the window's style set to the list. If the list, the
// set or the background item is missing it returns FALSE and changes nothing; the constructor
// ignores that result, so the list then keeps the colours it had.
BOOL CWsListView::InitializeStyleSetColor() {
  if (m_pListCtrl == nullptr) return FALSE;
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(m_pListCtrl->GetHandle());
  if (pSet == nullptr) return FALSE;
  CWsStyleSetItem* pItem = pSet->GetItem(WS_STYLE_BACKGROUND);
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListView::initStyleSetColorForNormal - styleSetItem(WS_STYLE_BACKGROUND) is "
                   "NULL.\n");
    return FALSE;
  }
  m_pListCtrl->SetBgColor(StyleColorTo16(pItem->GetColorWithBrightness()));
  pWindowManager->SetWindowFgOpacityLevel(m_pListCtrl->GetHandle(), pItem->GetOpacity(), 1);
  return TRUE;
}

// Bits 23-19 to 15-11, 15-11 to 10-6 and 7-3 to 4-0; bit 5 stays 0.
COLOR CWsListView::StyleColorTo16(COLOR32 c) const {
  // Each channel keeps its top five bits and bits above 23 are masked away. For 0xFF8040 the three
  // parts are 0xF800, 0x0400 and 0x0008, which gives 0xFC08.
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x001F));
}

// ---- Setters and getters
// --------------------------------------------------------------------------

BOOL CWsListView::SetBlankText(const MCHAR* pText) {
  // The new text is created before the old one is destroyed, so a null pointer or a failed
  // creation leaves the current text in place. Once a handle is stored, DrawEmptyItem no longer
  // loads its default string.
  if (pText == nullptr) return FALSE;
  const HTEXT h = WmTextCreate(pText, -1, WM_SRC_DYNAMIC);
  if (h == -1) return FALSE;
  if (m_hBlankText != -1) WmTextDestroy(m_hBlankText);
  m_hBlankText = h;
  return TRUE;
}

// Only the pointer is stored and the view never frees it, so the caller must keep the bitmap alive
// while the list can draw. DrawBackground uses it only when the list has the bitmap background
// style.
BOOL CWsListView::SetBgBitmap(WmBitmap* pBitmap) {
  m_pbmBG = pBitmap;
  return TRUE;
}

BOOL CWsListView::SetVibrationState(BOOL b) {
  m_bVibration = b;
  return TRUE;
}

BOOL CWsListView::SetLongKeyInterval(int ms) {
  m_longKeyInterval = ms;
  return TRUE;
}

BOOL CWsListView::SetScrollBarDrawState(BOOL b) {
  m_bDrawScrollBar = b;
  return TRUE;
}

BOOL CWsListView::SetTensionEffectEnable(BOOL b) {
  m_bEnableTensionEffect = b;
  return TRUE;
}

BOOL CWsListView::SetTouchExecuteState(BOOL b) {
  m_bTouchExecute = b;
  return TRUE;
}

BOOL CWsListView::ShowItemDivisionLine(BOOL bShow) {
  m_bShowItemDivisionLine = bShow;
  return TRUE;
}

// Also switches the lines on, undoing an earlier ShowItemDivisionLine(FALSE). The stored colour
// reaches the screen only in themes other than 0, 1 and 4, since the getter below answers those
// from the system colours.
BOOL CWsListView::SetItemDivisionLineColor(COLOR color) {
  m_colorDivisionLine = color;
  m_bShowItemDivisionLine = TRUE;
  return TRUE;
}

// The theme is asked on each call, so a theme change shows in the next line drawn without the
// stored colour being updated.
COLOR CWsListView::GetItemDivisionLineColor() {
  const int theme = m_pListCtrl != nullptr ? m_pListCtrl->GetThemeStyle() : -1;
  if (theme == 0) return CWsLibGetSysColor(DIVISION_SYS_COLOR_THEME0);
  if (theme == 1) return CWsLibGetSysColor(DIVISION_SYS_COLOR_THEME1);
  if (theme == 4) return CWsLibGetSysColor(DIVISION_SYS_COLOR_THEME4);
  return m_colorDivisionLine;
}

BOOL CWsListView::SetStartItem2Draw(int idx) {
  if (m_pListCtrl == nullptr) return FALSE;
  const int count = m_pListCtrl->GetAllItemCount();
  // With five items the indices 0 to 4 are accepted. An empty list accepts 0 or a negative index,
  // so a start can be set or cleared before items exist.
  if (count < 1 ? idx > 0 : (idx < 0 || idx >= count)) return FALSE;
  m_posStartItem2Draw.m_iItem = idx;
  // The offset belongs to the start item, so a new start item begins uncut at the top of the
  // client area.
  m_startYPos2Draw = 0;
  return TRUE;
}

// ---- Small queries
// --------------------------------------------------------------------------------

BOOL CWsListView::HasStyle(INT32 bits) const {
  return m_pListCtrl != nullptr && m_pListCtrl->HasStyle(bits);
}

BOOL CWsListView::IsFocusUIOn() const { return pWindowManager->IsFocusUIState(); }

BOOL CWsListView::IsWindowAlive() const {
  return m_pListCtrl != nullptr && pWindowManager->IsWindowValid(m_pListCtrl->GetHandle());
}

WmRect CWsListView::ClientRect() const {
  return m_pListCtrl != nullptr ? m_pListCtrl->GetClientRect() : WmRect{0, 0, 0, 0};
}

int CWsListView::ClientHeight() const { return ClientRect().h; }

BOOL CWsListView::IsListFocusWindow() {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN h = m_pListCtrl->GetHandle();
  // The focus is looked up on the list's own screen, so a focused window on another screen does
  // not count.
  return pWindowManager->GetFocusWindow(CWmLibGetScreen(h)) == h;
}

// Sends the notification from the list window to itself. A handler may destroy the window, which
// is why GetNextVisibleItem and Rotate check IsWindowAlive before they touch the list again.
BOOL CWsListView::NotifyList(UINT16 code, int param1, int param2, int* pParam3) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN h = m_pListCtrl->GetHandle();
  return pWindowManager->NotifyWindow(h, h, code, (ULONG)param1, (ULONG)param2, pParam3);
}

namespace {

// Whether a window's clear paints all of it: an opaque background colour
// or a background picture. A list over a window without one shows that
// window's pixels through its own clear.
BOOL PaintsOwnBackground(VEZU::CWmWindow* w) {
  if (w->GetBmWindowBg() != nullptr) return TRUE;
  return !w->GetUseTransparentBgForGC() && w->GetBgOpacityLevel(TRUE) >= 100;
}

}  // namespace

HWIN CWsListView::RedrawRoot() const {
  // The list control is used without a check, so callers must have tested it first, as DrawAndShow
  // does through IsWindowAlive. Lists with a bitmap or captured background are their own root
  // because DrawBackground paints that picture under the rows.
  HWIN h = m_pListCtrl->GetHandle();
  if (HasStyle(LISTEX_STYLE_BITMAP_BG | LISTEX_STYLE_ALPHABLENDING_BG)) return h;
  // The nearest window that clears all of itself, the list or one beneath
  // it; the main window is the last one asked.
  for (;;) {
    VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
    if (w == nullptr || PaintsOwnBackground(w) || pWindowManager->GetMainWindowHandle(h) == h)
      return h;
    const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h);
    // The climb ends below the root window: with no parent, or the root as parent, the window
    // reached so far is the one to draw.
    if (hParent == -1 || pWindowManager->IsRootWindow(hParent)) return h;
    h = hParent;
  }
}

void CWsListView::DrawAndShow() {
  if (!IsWindowAlive()) return;
  const HWIN h = m_pListCtrl->GetHandle();
  // A list drawn alone over what it drew before would lay its rows over the
  // old ones wherever its clear lets the pixels beneath show through: the
  // window beneath that clears itself is drawn with its children instead,
  // so every row lands on a cleared background.
  const HWIN hRoot = RedrawRoot();
  pWindowManager->_DrawWindow(hRoot, TRUE, __FILE__, __LINE__);
  // Drawing runs window handlers that may close windows, so both handles are checked again before
  // one is shown. If the root is gone but the list remains, the list alone is shown.
  if (pWindowManager->IsWindowValid(hRoot))
    pWindowManager->ShowWindow(hRoot);
  else if (pWindowManager->IsWindowValid(h))
    pWindowManager->ShowWindow(h);
}

// ---- Item access
// ---------------------------------------------------------------------------------

CWsListItemInterface* CWsListView::GetItem(CWsListItemPos pos) {
  // Returns the item at pos, or null for an index outside the list. In fixed style only the range
  // from first to last is loaded, and a lookup outside it changes that range. An item pointer from
  // an earlier call should therefore not be kept across another lookup.
  if (m_pListCtrl == nullptr) return nullptr;
  const int idx = pos.m_iItem;
  if (idx < 0 || idx >= m_pListCtrl->GetAllItemCount()) return nullptr;
  if (m_pListCtrl->IsFixedStyle()) {
    const int first = m_pListCtrl->GetFirstLoadedItem();
    const int last = m_pListCtrl->GetLastLoadedItem();
    const int block = m_pListCtrl->GetLoadBlockSize();
    // A negative first index means nothing is loaded, so the start index and height are set before
    // the first item is added.
    if (first < 0) {
      m_pListCtrl->SetFixedStartIndexAndHeight(idx);
      m_pListCtrl->AddItemFixedStyle(idx, 0);
    } else if (idx < first) {
      // A gap of at most one block extends the loaded range from its edge; a larger gap drops the
      // range and loads again at the wanted index. With items 40 to 59 loaded and a block of 20,
      // asking for 39 inserts before 40, while asking for 10 leaves a gap of 30 and reloads at 10.
      if (first - idx > block) {
        m_pListCtrl->DeleteAllItemFixedStyle();
        m_pListCtrl->AddItemFixedStyle(idx, 0);
      } else {
        m_pListCtrl->InsertItemFixedStyle(first - 1, 0);
      }
    } else if (idx > last) {
      if (idx - last > block) {
        m_pListCtrl->DeleteAllItemFixedStyle();
        m_pListCtrl->AddItemFixedStyle(idx, 0);
      } else {
        m_pListCtrl->AddItemFixedStyle(last + 1, 0);
      }
    }
  }
  return m_pListCtrl->GetItem(idx);
}

BOOL CWsListView::GetFocusedItem(CWsListItemPos& pos) {
  if (m_pListCtrl == nullptr) return FALSE;
  // Starting from -1 gives pos an invalid index if the list reports no focus and leaves the
  // variable untouched. Draw relies on this: it ignores the result and tests pos.
  int idx = -1;
  const BOOL ok = m_pListCtrl->GetFocusedItem(&idx);
  pos.m_iItem = idx;
  return ok;
}

BOOL CWsListView::SetFocusedItem(CWsListItemPos pos) {
  return m_pListCtrl != nullptr && m_pListCtrl->SetFocusedItem(pos.m_iItem);
}

BOOL CWsListView::IsFocusedItem(CWsListItemPos pos) {
  return m_pListCtrl != nullptr && pos.m_iItem >= 0 && m_pListCtrl->IsFocusedItem(pos.m_iItem);
}

BOOL CWsListView::ResetFocusedItem() {
  // Index -1 stands for no focused item.
  return m_pListCtrl != nullptr && m_pListCtrl->SetFocusedItem(-1);
}

// The focus argument is ignored, so an item counts with the same height focused or not. An item
// that can't be fetched counts as 0, which lets the layout walks go on. In fixed style the call
// may load items.
int CWsListView::GetItemHeight(CWsListItemPos pos, BOOL) {
  CWsListItemInterface* p = GetItem(pos);
  return p != nullptr ? p->GetItemHeight() : 0;
}

// Looks the point up in the regions recorded by the last draw pass, so it answers for what is on
// the screen, not for a layout still to be drawn. Both edges count as inside and the table is in
// drawing order, so a point on a shared border belongs to the upper item. Returns -1 when nothing
// is hit.
int CWsListView::GetTouchPressedItemIndex(int x, int y) {
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem < 0) continue;
    const WmRect& r = d.m_rcItemRegion;
    if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return d.posItem.m_iItem;
  }
  return -1;
}

// ---- Visible-item search
// --------------------------------------------------------------------------

BOOL CWsListView::GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                                     BOOL bTongdori) {
  // Walks forward from pos, skipping items that are not displayable and, with bCheckFocusable,
  // those that can't take the focus. pos itself is never the answer, and out is written only on
  // success. bTongdori lets the search go on from the top after the last item.
  if (m_pListCtrl == nullptr) return FALSE;
  const int count = m_pListCtrl->GetAllItemCount();
  if (count < 1 || pos.m_iItem < 0 || pos.m_iItem >= count) return FALSE;
  if (pos.m_iItem == 0 && count == 1) return FALSE;
  int idx = pos.m_iItem;
  for (;;) {
    idx++;
    if (idx >= count) {
      if (!bTongdori) return FALSE;
      // With the reset-start style the search wraps only if it began on the last item. In a list
      // of ten, a search from 7 that finds 8 and 9 hidden stops here instead of jumping to the
      // top.
      if (HasStyle(LISTEX_STYLE_RESET_STARTPOS) && pos.m_iItem != count - 1) return FALSE;
      idx = 0;
      // A wrap in fixed style drops the loaded range and loads again from item 0. The list is told
      // before the reload, and since its handler may close the window, the window is checked
      // before the list is used again.
      if (m_pListCtrl->IsFixedStyle()) {
        m_pListCtrl->DeleteAllItemFixedStyle();
        NotifyList(LISTEX_NOTIFY_MOVE_DB_INDEX, count - 1, 0, nullptr);
        if (!IsWindowAlive()) return FALSE;
        m_pListCtrl->SetFixedStartIndexAndHeight(0);
        m_pListCtrl->AddItemFixedStyle(0, 0);
      }
    }
    // After a wrap the walk can come back to its start; stopping here keeps a list with no other
    // match from looping forever.
    if (idx == pos.m_iItem) return FALSE;
    CWsListItemPos cand;
    cand.m_iItem = idx;
    CWsListItemInterface* p = GetItem(cand);
    if (p == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListView::GetNextVisibleItem - pItem is Null (idxNextFocusableItem:%d)",
                     idx);
      return FALSE;
    }
    if (p->IsDisplayable() && (!bCheckFocusable || p->IsFocusable())) {
      out = cand;
      return TRUE;
    }
  }
}

BOOL CWsListView::GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                                     BOOL bTongdori) {
  // Mirror of GetNextVisibleItem, walking backward. A wrap to the last item needs no reload step
  // here, because GetItem loads the range around the new index itself.
  if (m_pListCtrl == nullptr) return FALSE;
  const int count = m_pListCtrl->GetAllItemCount();
  if (count < 1 || pos.m_iItem < 0 || pos.m_iItem >= count) return FALSE;
  if (pos.m_iItem == 0 && count == 1) return FALSE;
  int idx = pos.m_iItem;
  for (;;) {
    idx--;
    if (idx < 0) {
      if (!bTongdori) return FALSE;
      // The reset-start style allows the wrap only when the search began on item 0.
      if (HasStyle(LISTEX_STYLE_RESET_STARTPOS) && pos.m_iItem > 0) return FALSE;
      idx = count - 1;
    }
    if (idx == pos.m_iItem) return FALSE;
    CWsListItemPos cand;
    cand.m_iItem = idx;
    CWsListItemInterface* p = GetItem(cand);
    if (p == nullptr) return FALSE;
    if (p->IsDisplayable() && (!bCheckFocusable || p->IsFocusable())) {
      out = cand;
      return TRUE;
    }
  }
}

BOOL CWsListView::GetFirstVisibleItem(CWsListItemPos& out) {
  if (m_pListCtrl == nullptr || m_pListCtrl->GetAllItemCount() < 1) return FALSE;
  // Item 0 is tested on its own first, because GetNextVisibleItem begins with the item after its
  // start. GetLastVisibleItem does the same from the other end.
  CWsListItemPos first;
  first.m_iItem = 0;
  CWsListItemInterface* p = GetItem(first);
  if (p != nullptr && p->IsDisplayable()) {
    out = first;
    return TRUE;
  }
  return GetNextVisibleItem(first, out, FALSE, FALSE);
}

BOOL CWsListView::GetLastVisibleItem(CWsListItemPos& out) {
  if (m_pListCtrl == nullptr || m_pListCtrl->GetAllItemCount() < 1) return FALSE;
  CWsListItemPos last;
  last.m_iItem = m_pListCtrl->GetAllItemCount() - 1;
  CWsListItemInterface* p = GetItem(last);
  if (p != nullptr && p->IsDisplayable()) {
    out = last;
    return TRUE;
  }
  return GetPrevVisibleItem(last, out, FALSE, FALSE);
}

// ---- Layout
// ----------------------------------------------------------------------------------------

BOOL CWsListView::AdjustLayoutForEndItem2Draw(CWsListItemPos pos) {
  // Makes pos the bottom row by subtracting heights upward from it until the client height is used
  // up. With a client height of 100 and rows of 30, item 5 leaves 70, then 40, 10 and -20, so item
  // 2 becomes the start with 20 pixels cut off its top. If the top of the list comes first, the
  // offset is 0 and pos sits higher than the bottom edge.
  if (pos.m_iItem < 0) return FALSE;
  int remain = ClientHeight();
  CWsListItemPos cur = pos;
  for (;;) {
    remain -= GetItemHeight(cur, IsFocusedItem(cur));
    if (remain <= 0) break;
    CWsListItemPos prev;
    if (!GetPrevVisibleItem(cur, prev, FALSE, FALSE)) break;
    cur = prev;
  }
  m_posStartItem2Draw = cur;
  m_startYPos2Draw = remain < 0 ? remain : 0;
  return TRUE;
}

BOOL CWsListView::CanDrawItem(CWsListItemPos pos) {
  // Adds heights from the planned start item and offset, and answers whether the bottom of pos
  // lies within the client area. A cut top does not matter, so a start item with a negative offset
  // can still pass. Items before the start are refused at once.
  if (!m_posStartItem2Draw.IsValid() || pos.m_iItem < m_posStartItem2Draw.m_iItem) return FALSE;
  const int clientH = ClientHeight();
  int sum = m_startYPos2Draw;
  CWsListItemPos cur = m_posStartItem2Draw;
  for (;;) {
    sum += GetItemHeight(cur, IsFocusedItem(cur));
    if (cur.m_iItem == pos.m_iItem) return sum <= clientH;
    if (sum > clientH) return FALSE;
    CWsListItemPos next;
    if (!GetNextVisibleItem(cur, next, FALSE, FALSE)) return FALSE;
    cur = next;
  }
}

// Asks whether the last item fits when drawing from the current start item, not whether the whole
// list fits. Draw uses it to notice that the end of the list is in view.
BOOL CWsListView::CanDrawAllItems() {
  if (m_pListCtrl == nullptr || m_pListCtrl->GetAllItemCount() < 1) return FALSE;
  CWsListItemPos last;
  last.m_iItem = m_pListCtrl->GetAllItemCount() - 1;
  return CanDrawItem(last);
}

BOOL CWsListView::GetStartItem2DrawToMoveUp(int moveHeight) {
  // Moves the content up by moveHeight. The first item comes from the last draw pass while the
  // offset is the current one, so a draw is needed between two moves for them to belong together.
  const CWsListItemPos first = m_posStartDrawnItem;
  if (GetItem(first) == nullptr) return FALSE;
  // The offset is zero or negative, so this is the part of the first item still showing: a height
  // of 60 with an offset of -20 leaves 40.
  const int visible = GetItemHeight(first, FALSE) + m_startYPos2Draw;
  if (moveHeight < visible) {
    m_posStartItem2Draw = first;
    m_startYPos2Draw -= moveHeight;
    return TRUE;
  }
  int remain = moveHeight - visible;
  CWsListItemPos cur = first;
  CWsListItemPos next;
  while (GetNextVisibleItem(cur, next, FALSE, FALSE)) {
    cur = next;
    if (remain == 0) {
      m_posStartItem2Draw = cur;
      m_startYPos2Draw = 0;
      return TRUE;
    }
    const int h = GetItemHeight(cur, FALSE);
    remain -= h;
    if (remain < 0) {
      m_posStartItem2Draw = cur;
      // The amount of this item that is scrolled away, as a negative offset. With 40 pixels of the
      // first item showing, rows of 60 and a move of 70, 30 remain; the next item brings that to
      // -30, and 30 - 60 gives an offset of -30.
      m_startYPos2Draw = -remain - h;
      return TRUE;
    }
  }
  // Past the last item: the draw pass lays the end out again.
  m_posStartItem2Draw = cur;
  const int offset = remain - GetItemHeight(cur, FALSE);
  m_startYPos2Draw = offset < 0 ? offset : 0;
  return TRUE;
}

BOOL CWsListView::GetStartItem2DrawToMoveDown(int moveHeight) {
  // Moves the content down; moveHeight may have either sign since only its size counts. As in the
  // move up, it starts from the item drawn first by the last pass.
  CWsListItemPos cur = m_posStartDrawnItem;
  if (GetItem(cur) == nullptr) return FALSE;
  const int move = moveHeight < 0 ? -moveHeight : moveHeight;
  const int off = m_startYPos2Draw < 0 ? -m_startYPos2Draw : m_startYPos2Draw;
  // What is left of the move once the cut part of the first item is shown again. With an offset of
  // -20, a move of 15 gives -5 on the same item. A move of 50 leaves 30, the previous row of 60
  // brings that to -30, and the layout starts on that row with an offset of -30.
  int r = move - off;
  if (r <= 0) {
    m_posStartItem2Draw = cur;
    m_startYPos2Draw += move;
    return TRUE;
  }
  CWsListItemPos prev;
  while (r > 0 && GetPrevVisibleItem(cur, prev, FALSE, FALSE)) {
    cur = prev;
    r -= GetItemHeight(cur, FALSE);
  }
  m_posStartItem2Draw = cur;
  // A positive rest means the top of the list was reached, so the move stops there with an offset
  // of 0.
  m_startYPos2Draw = r < 1 ? r : 0;
  return TRUE;
}

BOOL CWsListView::AdjustLayoutForSideDown(CWsListItemPos posStart) {
  // Lays out a page beginning at posStart and focuses the item that reaches the bottom edge. The
  // walk ends when the client height is used up or the list ends, and pos is then the bottom item.
  if (GetItem(posStart) == nullptr) return FALSE;
  int remain = ClientHeight();
  BOOL bListEnded = FALSE;
  CWsListItemPos pos = posStart;
  for (;;) {
    remain -= GetItemHeight(pos, FALSE);
    if (remain <= 0) break;
    CWsListItemPos next;
    if (!GetNextVisibleItem(pos, next, FALSE, FALSE)) {
      bListEnded = TRUE;
      break;
    }
    pos = next;
  }
  CWsListItemInterface* p = GetItem(pos);
  // An item that can't take the focus is still accepted when no focus is shown, because then only
  // the layout matters.
  const BOOL bFocusable =
      (p != nullptr && p->IsFocusable()) || !IsFocusUIOn() || HasStyle(LISTEX_STYLE_NOFOCUS);
  if (bFocusable) {
    if (!bListEnded) {
      m_posStartItem2Draw = posStart;
      // The rest is zero or negative here, and used as the offset it puts the bottom item flush
      // with the lower edge. With a client height of 100 and rows of 30, the fourth row leaves
      // -20, so posStart loses 20 pixels at its top.
      m_startYPos2Draw = remain;
    } else {
      // The list ended before the page was full, so it is laid out from its last item upward to
      // leave no gap below.
      AdjustLayoutForEndItem2Draw(pos);
    }
    SetFocusedItem(pos);
    return TRUE;
  }
  CWsListItemPos other;
  // The bottom item can't be focused: the nearest focusable item below is taken and brought to the
  // bottom edge, and failing that the nearest one above, which moves the layout only if it isn't
  // in view already. If neither exists, focus and layout stay as they were.
  if (GetNextVisibleItem(pos, other, TRUE, FALSE)) {
    SetFocusedItem(other);
    AdjustLayoutForEndItem2Draw(other);
    return TRUE;
  }
  if (GetPrevVisibleItem(pos, other, TRUE, FALSE)) {
    SetFocusedItem(other);
    if (!CanDrawItem(other)) AdjustLayoutForEndItem2Draw(other);
    return TRUE;
  }
  return FALSE;
}

BOOL CWsListView::AdjustLayoutForCenterFocus(int idx) {
  if (m_pListCtrl == nullptr || idx < 0 || idx >= m_pListCtrl->GetAllItemCount()) return FALSE;
  CWsListItemPos pos;
  pos.m_iItem = idx;
  if (idx == 0) {
    m_posStartItem2Draw = pos;
    m_startYPos2Draw = 0;
    return TRUE;
  }
  const int hFocused = GetItemHeight(pos, TRUE);
  if (hFocused <= 0) return FALSE;
  // The room above the focused item when it is centred. With a client height of 200 and rows of 60
  // it is 70; two rows above bring it to 10 and then -50, so drawing starts two items earlier at
  // -50 and the focused item begins at 70.
  int r = (ClientHeight() - hFocused) / 2;
  if (r <= 0) {
    m_posStartItem2Draw = pos;
    m_startYPos2Draw = 0;
    return TRUE;
  }
  CWsListItemPos cur = pos;
  CWsListItemPos prev;
  while (r >= 1 && GetPrevVisibleItem(cur, prev, FALSE, FALSE)) {
    cur = prev;
    r -= GetItemHeight(cur, FALSE);
  }
  // r <= 0: the earliest item taken is cut by |r| at the top; r > 0: the
  // list's top was reached and the focused item sits higher.
  m_posStartItem2Draw = cur;
  m_startYPos2Draw = r < 0 ? r : 0;
  return TRUE;
}

BOOL CWsListView::IsDisplayedAtEndPosition() {
  CWsListItemPos next;
  // With no item drawn, as for an empty list, the flag alone decides, and Draw sets it to TRUE for
  // an empty list.
  if (m_posEndDrawnItem.m_iItem < 0) return m_bIsEndDrawnItemFullyDrawn;
  return !GetNextVisibleItem(m_posEndDrawnItem, next, FALSE, FALSE) && m_bIsEndDrawnItemFullyDrawn;
}

BOOL CWsListView::IsDisplayedAtStartPosition() {
  CWsListItemPos prev;
  if (m_posStartDrawnItem.m_iItem < 0) return m_startYPos2Draw == 0;
  return !GetPrevVisibleItem(m_posStartDrawnItem, prev, FALSE, FALSE) && m_startYPos2Draw == 0;
}

int CWsListView::GetScrollPos() {
  if (m_pListCtrl == nullptr) return 0;
  const int count = m_pListCtrl->GetAllItemCount();
  const int first = m_posStartDrawnItem.m_iItem;
  if (first < 0 || first >= count) return 0;
  int pos = 0;
  CWsListItemPos p;
  // Heights are added from the nearer end to keep the number of item lookups low. With ten rows of
  // 50 and item 8 first, the tail is 100, and 500 - 100 gives 400, the same as adding the eight
  // rows above.
  if (first > count / 2) {
    int tail = 0;
    for (int i = first; i < count; i++) {
      p.m_iItem = i;
      const int h = GetItemHeight(p, FALSE);
      if (h > 0) tail += h;
    }
    pos = m_pListCtrl->GetHeightOfAllItems() - tail;
  } else {
    for (int i = 0; i < first; i++) {
      p.m_iItem = i;
      const int h = GetItemHeight(p, FALSE);
      if (h > 0) pos += h;
    }
  }
  // The part of the first item cut off at the top has been scrolled past too.
  if (m_startYPos2Draw < 0) pos += -m_startYPos2Draw;
  return pos;
}

void CWsListView::MaintainBitmapCacheItemCount(int idx) {
  if (m_pListCtrl == nullptr || HasStyle(LISTEX_STYLE_TREE_ITEM)) return;
  // The cache window covers m_nBitmapCacheMaxItemCnt items in a row and moves by one item per
  // call, dropping the picture at the opposite end. With a window of 10 to 29, drawing item 30
  // makes it 11 to 30 and evicts item 10. An index inside the window changes nothing.
  const int first = m_nBitmapCacheFirstItemIdx;
  const int last = first + m_nBitmapCacheMaxItemCnt - 1;
  int evict = -1;
  if (idx < first) {
    m_nBitmapCacheFirstItemIdx = first - 1;
    evict = last;
  } else if (idx > last) {
    m_nBitmapCacheFirstItemIdx = first + 1;
    evict = first;
  }
  if (evict < 0) return;
  // The list is asked directly, since this class's GetItem could load an item merely to delete its
  // picture.
  CWsListItemInterface* p = m_pListCtrl->GetItem(evict);  // only a loaded item
  if (p != nullptr) p->DeleteBitmapCache();
}

// ---- Window events
// -------------------------------------------------------------------------------

BOOL CWsListView::Draw(WmState*, const WmEvent&) { return Draw(); }
BOOL CWsListView::Show(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::Expose(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::Hide(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::Refresh(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::Resize(WmState*, const WmEvent&) { return Resize(); }

// Stops running timers and sets the tension effect up afresh, because the background it read back
// belonged to the old client size. Nothing is drawn here.
BOOL CWsListView::Resize() {
  if (m_pListCtrl == nullptr) return FALSE;
  DeleteTimers();
  if (pWindowManager->IsTouchScreen()) {
    ReleaseScrollBarForTension();
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
    CWsLibTensionInit();
  }
  return TRUE;
}

BOOL CWsListView::Rotate(WmState*, const WmEvent&) {
  if (m_pListCtrl == nullptr) return FALSE;
  // A repeat or a flick started in the old orientation must not run on.
  DeleteTimers();
  if (m_pListCtrl->IsFixedStyle()) {
    m_pListCtrl->DeleteAllItemFixedStyle();
    // The list can update its fixed-item information before anything is loaded again. Its handler
    // may close the window, hence the check that follows.
    NotifyList(LISTEX_NOTIFY_FIXEDITEM_INFO, 0, 0, nullptr);
    if (!IsWindowAlive()) return FALSE;
    // Loading starts at the planned start item, so the next draw pass finds it; an invalid start
    // falls back to item 0.
    const int start = m_posStartItem2Draw.m_iItem >= 0 ? m_posStartItem2Draw.m_iItem : 0;
    if (start < m_pListCtrl->GetAllItemCount()) {
      m_pListCtrl->SetFixedStartIndexAndHeight(start);
      m_pListCtrl->AddItemFixedStyle(start, 0);
    }
  }
  // Focus and touch state refer to the old arrangement of the rows. The next draw pass picks a new
  // focus if the focus is shown.
  ResetFocusedItem();
  m_bTouchPressed = FALSE;
  m_touchMoveDirection = MOVE_NONE;
  return TRUE;
}

// ---- Draw pass
// -----------------------------------------------------------------------------------

BOOL CWsListView::SetPrevDrawing(HGC hGC) {
  // Old regions are cleared first, so that a touch can't hit a row which this pass no longer
  // draws.
  for (LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    d.posItem = CWsListItemPos();
    d.m_rcItemRegion = {0, 0, 0, 0};
  }
  m_bIsEndDrawnItemFullyDrawn = FALSE;
  // If the background can't be drawn, for example because the screen capture failed, the window is
  // still cleared so that rows don't land on old pixels.
  if (!DrawBackground(hGC)) WmClearGC(hGC);
  return TRUE;
}

BOOL CWsListView::SetAfterDrawing(HGC hGC) { return m_pListCtrl != nullptr && hGC != -1; }

BOOL CWsListView::StopItemEffectTimer() { return TRUE; }

void CWsListView::ReadTensionBackground() {
  // Reads the client area back for the tension effect. Draw calls this after the rows or the empty
  // look are drawn and before the scroll bar is updated. The list control must exist.
  if (!pWindowManager->IsTouchScreen() || !m_bEnableTensionEffect || !CWsLibGetTensionReady())
    return;
  const WmRect rc = ClientRect();
  CWsLibTensionReadBackground(m_pListCtrl->GetHandle(), rc.x, rc.y, rc.w, rc.h);
}

// One pass: stop a running tension effect, clear, handle the empty list, settle start item, focus
// and layout, draw the rows, then record what was drawn and update the scroll bar. Layout and
// focus must be final before the first row. Each exit after the context is created has to delete
// it.
BOOL CWsListView::Draw() {
  if (m_pListCtrl == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::Draw: m_pListCtrl is NULL!\n");
    return FALSE;
  }
  const HWIN hWin = m_pListCtrl->GetHandle();
  // A running effect works on pixels from an earlier pass, so it is reset before anything new is
  // drawn, and the scroll bar is hidden with its fade timer released.
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
    CWsLibTensionInit();
    CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
    if (pScroll != nullptr && pWindowManager->IsWindowValid(m_pListCtrl->GetScrollHandle())) {
      pScroll->FadeOutTimerRelease();
      pWindowManager->SetShowState(m_pListCtrl->GetScrollHandle(), WINDOW_STATE_HIDE);
    }
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::Draw: window GC creation is failed!\n");
    return FALSE;
  }
  if (!SetPrevDrawing(hGC)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::Draw: SetPrevDrawing was failed!\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  const WmRect rcClient = ClientRect();
  const int bottom = rcClient.y + rcClient.h;
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();

  // Empty list.
  if (m_pListCtrl->IsEmpty()) {
    if (pWindowManager->IsWindowValid(hScroll))
      pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
    m_posStartDrawnItem = CWsListItemPos();
    m_posEndDrawnItem = CWsListItemPos();
    m_cntDrawnItems = 0;
    DrawEmptyItem(hGC);
    ReadTensionBackground();
    WmDeleteGC(hGC);
    // SetPrevDrawing cleared this flag; an empty list counts as being shown to its end.
    m_bIsEndDrawnItemFullyDrawn = TRUE;
    return TRUE;
  }

  // Start item.
  if (GetItem(m_posStartItem2Draw) == nullptr) {
    if (!GetFirstVisibleItem(m_posStartItem2Draw)) {
      WmDeleteGC(hGC);
      return FALSE;
    }
    m_startYPos2Draw = 0;
    int radio = -1;
    if (HasStyle(LISTEX_STYLE_RADIO) && m_pListCtrl->GetRadioCheckedItem(&radio) && radio >= 0) {
      CWsListItemPos posRadio;
      posRadio.m_iItem = radio;
      AdjustLayoutForEndItem2Draw(posRadio);
      if (IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS)) SetFocusedItem(posRadio);
    }
  }

  // Focus rules of the pass.
  if (!HasStyle(LISTEX_STYLE_SUBMENU)) {
    // Without visible focus, a focused item is kept only while a touch is pressed, when it marks
    // the pressed row. Submenu lists keep their focus in either case.
    if (HasStyle(LISTEX_STYLE_NOFOCUS) || (!IsFocusUIOn() && !m_bTouchPressed)) ResetFocusedItem();
  }
  CWsListItemPos posFocused;
  GetFocusedItem(posFocused);
  if (IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS) && IsListFocusWindow() &&
      !posFocused.IsValid() && m_posStartItem2Draw.IsValid()) {
    CWsListItemPos cand = m_posStartItem2Draw;
    CWsListItemInterface* pStart = GetItem(cand);
    // A start item that is cut at the top or can't be focused is passed over for the next
    // focusable item, then for the nearest one before it. If there is none, no focus is set.
    if (m_startYPos2Draw < 0 || pStart == nullptr || !pStart->IsFocusable()) {
      CWsListItemPos other;
      if (GetNextVisibleItem(cand, other, TRUE, FALSE) ||
          GetPrevVisibleItem(cand, other, TRUE, FALSE))
        cand = other;
      else
        cand = CWsListItemPos();
    }
    if (cand.IsValid()) SetFocusedItem(cand);
    // Read again because the list may not have taken the candidate; the layout below must follow
    // the focus it really has.
    GetFocusedItem(posFocused);
  }

  // Layout.
  if (posFocused.IsValid() && !CanDrawItem(posFocused)) AdjustLayoutForEndItem2Draw(posFocused);
  // When the end of the list is in view, the rows are laid out upward from the last visible item,
  // which closes a gap left by scrolling too far. A list shorter than the client area ends up at
  // offset 0.
  if (CanDrawAllItems()) {
    CWsListItemPos last;
    if (!GetLastVisibleItem(last)) {
      WmDeleteGC(hGC);
      return FALSE;
    }
    AdjustLayoutForEndItem2Draw(last);
  }

  // m_posStartDrawnItem still holds the previous pass's start here, so this vibrates only when a
  // touch move has changed the first row. It must come before that field is updated at the end of
  // the pass.
  if (m_bVibration && m_touchMoveDirection != MOVE_NONE &&
      m_posStartItem2Draw.m_iItem != m_posStartDrawnItem.m_iItem)
    AppSndPlayVib(MOVE_VIBRATION);

  // Items, clipped to the client area (the first and the last item may be cut).
  if (m_startYPos2Draw > 0) m_startYPos2Draw = 0;
  WmSetClipRect(hGC, rcClient.x, rcClient.y, rcClient.w, rcClient.h);
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  const int middle = (rcClient.y + rcClient.h) / 2;  // the row a centred list focuses
  int y = rcClient.y + m_startYPos2Draw;
  int k = 0;
  CWsListItemPos pos = m_posStartItem2Draw;
  WmRect rcLast = {rcClient.x, y, rcClient.w, 0};
  m_posEndDrawnItem = CWsListItemPos();
  // k indexes m_posDrawnItems, so the limit keeps the pass inside that table even if many rows are
  // very low.
  while (pos.IsValid() && y < bottom && k < LISTVIEW_MAX_DRAWN_ITEMS) {
    WsListItemState state = LIST_ITEM_STATE_NORMAL;
    if (!HasStyle(LISTEX_STYLE_NOFOCUS) && (IsFocusUIOn() || m_bTouchPressed)) {
      CWsListItemPos cur;
      GetFocusedItem(cur);
      if (IsFocusUIOn() && HasStyle(LISTEX_STYLE_CENTER_FOCUS) && !cur.IsValid()) {
        const int h = GetItemHeight(pos, FALSE);
        // The test leaves out the upper edge and includes the lower, so two neighbouring rows
        // can't both match. With rows at 0 to 60 and 60 to 120 and a middle of 60, the first row
        // gets the focus.
        if (y < middle && middle <= y + h) SetFocusedItem(pos);
      }
      if (IsFocusedItem(pos))
        state = !bTouch || (m_bTouchPressed && !IsFocusUIOn()) ? LIST_ITEM_STATE_SELECTED
                                                               : LIST_ITEM_STATE_FOCUSED;
    }
    WmRect rect = {rcClient.x, y, rcClient.w, 0};
    if (!DrawItem(hGC, pos, state, rect, k)) {
      // A row that fails to draw ends the pass. It is remembered as the end item but gets no
      // region, so a touch can't hit it.
      m_posEndDrawnItem = pos;
      break;
    }
    m_posDrawnItems[k].posItem = pos;
    m_posDrawnItems[k].m_rcItemRegion = rect;
    m_posEndDrawnItem = pos;
    rcLast = rect;
    // The next row starts where the drawn height ends, which is the height the item reported while
    // drawing and may differ from the one used for the layout.
    y += rect.h;
    k++;
    CWsListItemPos next;
    if (!GetNextVisibleItem(pos, next, FALSE, FALSE)) break;
    pos = next;
  }

  if (y <= bottom) {
    m_bIsEndDrawnItemFullyDrawn = TRUE;
    // The closing line is drawn just below the last row, so it needs at least one free pixel row
    // there. Opacity and colour are put back afterwards.
    if (k > 0 && y < bottom) {
      const COLOR fg = WmGetFgColor(hGC);
      WmSetFgOpacityLevel(hGC, END_LINE_OPACITY);
      WmSetFgColor(hGC, CWsLibGetSysColor(END_LINE_SYS_COLOR));
      WmDrawLine(hGC, rcLast.x, y, rcLast.x + rcLast.w - 1, y);
      WmSetFgOpacityLevel(hGC, 100);
      WmSetFgColor(hGC, fg);
    }
  } else {
    m_bIsEndDrawnItemFullyDrawn = FALSE;
  }
  WmResetClipRect(hGC);
  m_cntDrawnItems = k;
  // From here on, moves and the scroll position are measured from this item. UpdateScrollBar reads
  // it together with the end item and the fully-drawn flag, so it has to run after they are set.
  m_posStartDrawnItem = m_posStartItem2Draw;
  ReadTensionBackground();
  UpdateScrollBar(y - rcClient.y);
  SetAfterDrawing(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsListView::UpdateScrollBar(int yEnd) {
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();
  if (pScroll == nullptr || !pWindowManager->IsWindowValid(hScroll) || CWsLibGetTensionEffect())
    return;
  const int clientH = ClientHeight();
  const int total = m_pListCtrl->GetHeightOfAllItems();
  if (total > clientH && m_bDrawScrollBar) {
    // The largest scroll position leaves a full page in view: a total of 500 with a client height
    // of 200 gives 300.
    const int maxPos = total - clientH;
    pScroll->SetRange(0, maxPos, clientH, total);
    int pos = 0;
    const int count = m_pListCtrl->GetAllItemCount();
    if (m_pListCtrl->IsFixedStyle() && count >= 1) {
      const float avg = (float)total / (float)count;
      // Adding up real heights would load the items in between, so fixed style estimates from the
      // average. With a total of 5000 for 100 items and item 30 first, the position is 1500, and
      // an offset of -20 makes it 1520. The offset is capped at the average of 50 so the bar can't
      // pass the next item's place.
      pos = (int)((float)m_posStartDrawnItem.m_iItem * (float)total / (float)count);
      if (m_startYPos2Draw < 0) {
        const int off = -m_startYPos2Draw;
        pos += off < (int)avg ? off : (int)avg;
      }
      // The estimate may reach the end too early or too late. The bar touches the end only when
      // the last item is fully drawn, and until then stays at least the margin short of it.
      if (IsDisplayedAtEndPosition())
        pos = maxPos;
      else if (pos > maxPos - LISTVIEW_SCROLL_END_MARGIN)
        pos = maxPos - LISTVIEW_SCROLL_END_MARGIN;
    } else {
      pos = GetScrollPos();
    }
    pScroll->SetPos(pos);
    pWindowManager->_DrawWindow(hScroll, FALSE, __FILE__, __LINE__);
  } else {
    // With everything in view, or the bar switched off, the range is emptied and the bar's window
    // hidden.
    pScroll->SetRange(0, 0, clientH, yEnd);
    pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
  }
}

BOOL CWsListView::DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                           int nNumber) {
  return DrawOneItem(hGC, pos, state, rect, nNumber, TRUE);
}

// rect goes both ways: the caller supplies y, the rest is overwritten here, and the height comes
// back for placing the next row. With bTrimBitmapCache FALSE the picture cache window stays where
// it is.
BOOL CWsListView::DrawOneItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                              int nNumber, BOOL bTrimBitmapCache) {
  if (m_pListCtrl == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - m_pListCtrl is NULL");
    return FALSE;
  }
  const WmRect rcClient = ClientRect();
  if (rect.y >= rcClient.y + rcClient.h) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - itemRect.y(%d) >= rcClient.h(%d)", rect.y,
                   rcClient.h);
    return FALSE;
  }
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - pDrawItem is NULL");
    return FALSE;
  }
  if (HasStyle(LISTEX_STYLE_NOFOCUS)) state = LIST_ITEM_STATE_NORMAL;
  // Items far from the drawn ones drop their cached pictures.
  if (bTrimBitmapCache) MaintainBitmapCacheItemCount(pos.m_iItem);
  rect.x = rcClient.x;
  rect.w = rcClient.w;
  rect.h = 0;
  if (!pItem->DrawItem(m_pListCtrl, hGC, rect, state, nNumber)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListView::DrawItem - failed to Draw item");
    return FALSE;
  }
  // An item that leaves the height at 0 while drawing gets its nominal height, so the next row
  // doesn't start on top of it.
  if (rect.h <= 0) rect.h = pItem->GetItemHeight();
  // Drawn after the item because the line lies on the item's own last pixel row and would
  // otherwise be painted over.
  if (!DrawItemDivisionLine(hGC, state != LIST_ITEM_STATE_NORMAL, rect)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListView::DrawItemDivisionLine - failed to draw item sperator.");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsListView::DrawItemDivisionLine(HGC hGC, BOOL, WmRect rect) {
  if (!m_bShowItemDivisionLine) return TRUE;
  const WmRect rcClient = ClientRect();
  // The line takes the last row inside the item: y 60 and height 60 put it at 119. If the item's
  // bottom is cut off, the line is left out and this still counts as success, since FALSE would
  // end the draw pass.
  const int row = rect.y + rect.h - 1;
  if (rect.y + rect.h > rcClient.y + rcClient.h) return TRUE;
  const COLOR fg = WmGetFgColor(hGC);
  WmSetFgColor(hGC, GetItemDivisionLineColor());
  const BOOL ok = WmDrawLine(hGC, rect.x, row, rect.x + rect.w - 1, row);
  WmSetFgColor(hGC, fg);
  return ok;
}

BOOL CWsListView::DrawBackground(HGC hGC) {
  if (m_pListCtrl == nullptr) return FALSE;
  const WmRect rc = ClientRect();
  // The bitmap comes first, then the captured screen, then a plain clear. A list with the bitmap
  // style but no bitmap set falls through to the next choice.
  if (HasStyle(LISTEX_STYLE_BITMAP_BG) && m_pbmBG != nullptr)
    return WmDrawBitmap(hGC, rc.x, rc.y, m_pbmBG);
  if (HasStyle(LISTEX_STYLE_ALPHABLENDING_BG)) {
    // The screen under the list is captured once, at the first draw that needs it, and reused
    // until the destructor frees it. A fresh capture on a later pass could contain the list's own
    // rows.
    if (m_pbmAlphaBlending == nullptr) {
      const WmRect& abs = m_pListCtrl->GetAbsRect();
      m_pbmAlphaBlending =
          WmCaptureScreenEx(CWmLibGetScreen(m_pListCtrl->GetHandle()), abs.x, abs.y, abs.w, abs.h);
    }
    if (m_pbmAlphaBlending == nullptr) return FALSE;
    return WmDrawBitmap(hGC, rc.x, rc.y, m_pbmAlphaBlending);
  }
  if (!pWindowManager->IsTouchScreen()) {
    // Without touch, SCREEN_1 is cleared to colour 0 at full opacity and the other screens use the
    // list's own colour and opacity. On touch screens the context keeps the settings it was
    // created with.
    if (CWmLibGetScreen(m_pListCtrl->GetHandle()) == SCREEN_1) {
      WmSetBgColor(hGC, 0);
      WmSetBgOpacityLevel(hGC, 100);
    } else {
      WmSetBgColor(hGC, m_pListCtrl->GetBgColor());
      WmSetBgOpacityLevel(hGC, m_pListCtrl->GetBgOpacityLevel(TRUE));
    }
  }
  return WmClearGC(hGC);
}

// ---- Empty list
// ----------------------------------------------------------------------------------

BOOL CWsListView::DrawEmptyItem(HGC hGC) {
  if (m_pListCtrl == nullptr) return FALSE;
  // The default string is loaded once, only if no text was set, and kept in the same handle that
  // SetBlankText replaces and the destructor destroys. Without a text the empty look is drawn
  // bare.
  if (m_hBlankText == -1) {
    const MCHAR* pText = RsrcLoadString(LISTVIEW_BLANK_TEXT_STRING);
    if (pText != nullptr) m_hBlankText = WmTextCreate(pText, -1, WM_SRC_DYNAMIC);
  }
  if (m_hBlankText != -1) {
    WmTextSetFont(m_hBlankText, HasStyle(LISTEX_STYLE_SUBMENU)
                                    ? WsGetFont(m_pListCtrl, WS_FONT_LIST_SUBMENU_SCALE_DOWN)
                                    : m_pListCtrl->GetFont());
  }
  return pWindowManager->IsTouchScreen() ? DrawEmptyItemForTouch(hGC) : DrawEmptyItemForNormal(hGC);
}

BOOL CWsListView::DrawEmptyItemForTouch(HGC hGC) {
  WmRect rc = ClientRect();
  const int h = RsrcInt32GetItem(0, EMPTY_TOUCH_HEIGHT_ITEM);
  // A positive table value limits the empty look to a strip of that height at the top; otherwise
  // it fills the client area.
  if (h > 0) rc.h = h;
  // A half-transparent fill keeps the captured background visible, which a clear would wipe out.
  if (HasStyle(LISTEX_STYLE_ALPHABLENDING_BG))
    WmDrawTransparentFilledRect(hGC, m_pListCtrl->GetBgColor(), 50, rc.x, rc.y, rc.w, rc.h);
  else
    WmClearGCRectArea(hGC, rc.x, rc.y, rc.w, rc.h);
  if (m_hBlankText == -1) return TRUE;
  const int margin = WsGetShape(m_pListCtrl, WS_SHAPE_LIST_LEFT_MARGIN);
  const COLOR color = m_pListCtrl->GetThemeStyle() == 3
                          ? CWsLibGetSysColor(EMPTY_TEXT_SYS_COLOR_THEME3)
                          : WsGetColor(m_pListCtrl, WS_COLOR_LIST_NOFOCUS_TEXT);
  WmTextSetAction(m_hBlankText, WM_ACTION_CUT_SHORT);
  WmTextSetAlign(m_hBlankText, WM_ALIGN_LEFT | WM_ALIGN_MIDDLE);
  WmTextSetFontFgColor(m_hBlankText, color);
  // The width shrinks by the left margin, so the right edge of the text area stays at the client
  // edge.
  return WmTextDisplay(hGC, rc.x + margin, rc.y, rc.w - margin, rc.h, m_hBlankText);
}

BOOL CWsListView::DrawEmptyItemForNormal(HGC hGC) {
  if (m_pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    _SysSaveAssertMsg(" type = %d\n", m_pListCtrl->GetWindowType());
    REQUIRE_TEXT(FALSE, "m_pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  const HWIN hWin = m_pListCtrl->GetHandle();
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  if (pSet == nullptr) return FALSE;
  // SCREEN_1 takes its colour from a stored setting at full opacity; other screens use the
  // list-focus style colour, drawn faintly. The same colour is later used for the text.
  const BOOL bSub = CWmLibGetScreen(hWin) == SCREEN_1;
  COLOR32 color32 = 0;
  int opacity = 100;
  if (bSub) {
    color32 = (COLOR32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR);
  } else {
    CWsStyleSetItem* pItem = pSet->GetItem(WS_STYLE_LIST_FOCUS);
    if (pItem == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListView::DrawEmptyItemForNormal : styleSetItem(WS_STYLE_LIST_FOCUS) is "
                     "NULL.\n");
      return FALSE;
    }
    color32 = pItem->GetColorWithBrightness();
    opacity = EMPTY_NORMAL_OPACITY;
  }
  char file[NV_STR_LEN_MAX];
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_LIST_BITMAP_FILE, file);
  WmBitmap* pBg =
      file[0] != '\0' ? _RsrcLoadWindowBitmap(file, LISTVIEW_EMPTY_BITMAP_INDEX) : nullptr;
  if (pBg == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListView::DrawEmptyItemForNormal : emptyBg bitmap load fails...\n");
    return FALSE;
  }
  WmSetReplacementColor(hGC, color32 & 0xFFFFFF);
  WmSetFgOpacityLevel(hGC, opacity);
  WmDrawBitmap(hGC, 0, 0, pBg);
  // Full opacity is restored before the text, which would otherwise be as faint as the bitmap.
  WmSetFgOpacityLevel(hGC, 100);
  WmRect rc = ClientRect();
  // The text is centred within the bitmap's height, which must be read before the bitmap is freed
  // on the next line.
  rc.h = pBg->rectH;
  RsrcFreeBitmap(pBg);
  if (m_hBlankText == -1) return TRUE;
  WmTextSetAlign(m_hBlankText, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
  WmTextSetFontFgColor(m_hBlankText, StyleColorTo16(color32));
  return WmTextDisplay(hGC, rc.x, rc.y, rc.w, rc.h, m_hBlankText);
}
