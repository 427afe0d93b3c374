// The extended list widget (CWsListEx.h): creation with its view and the
// default item formatter, the items built from cell grids, the per-item
// operations, the defaults that reach every present item, the theme
// colours, the layout reload and the settings handed to the view.
//
// Relies on the list model, the extended-list items and formatter, the
// extended-list view, the touch button, the scroll bar, the style sets and
// the shape configuration.
#include "CWsListEx.h"

#include "CWsListCtrlListener.h"
#include "CWsListExView.h"
#include "CWsScrollControl.h"
#include "CWsTouchButton.h"
#include "StyleSet/CWsStyleSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 LISTEX_CODE_ITEM = SYS_DEBUG_CODE(LISTEX_DEBUG_CODE, MID_WINSET);
// The division-line colour that stands for the list's configured colour.
constexpr COLOR LISTEX_DIVISION_LINE_CONFIG_COLOR = 0xF81F;
constexpr INT32 LISTEX_SHAPE_CHECK_BOX_WIDTH = WS_SHAPE_RESERVED_0425;
constexpr INT32 LISTEX_SHAPE_NUMBER_BOX_WIDTH = WS_SHAPE_RESERVED_0426;

template <typename T>
void FillGrid(T (&grid)[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN], T value) {
  for (auto& row : grid)
    for (T& cell : row) cell = value;
}
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

BOOL CWsListEx::IsUnsupportedStyle(int listExStyle) {
  const BOOL bZoomed = (listExStyle & LISTEX_STYLE_ZOOMED_ITEM) != 0;
  const BOOL bNoFocus = (listExStyle & LISTEX_STYLE_NOFOCUS) != 0;
  if (bZoomed && (listExStyle & (LISTEX_STYLE_CHANGE_SCALE | LISTEX_STYLE_NOFOCUS |
                                 LISTEX_STYLE_DISPLAY_TEXT_ALL)) != 0)
    return TRUE;
  return bNoFocus && (listExStyle & LISTEX_STYLE_CENTER_FOCUS) != 0;
}

CWsListEx* CWsListEx::Create(HWIN hWinParent, int listExStyle, int itemCountInClientRect, int rectX,
                             int rectY, int rectW, int rectH, WsListenerVector* pWinListeners) {
  if (IsUnsupportedStyle(listExStyle)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListEx::Create: style is not supported.\n");
    return nullptr;
  }
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsListEx* p = new CWsListEx(hWinParent, listExStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->m_defaultItemFormatter.InitColumnForm(p);
  if (!WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  CWsListExView* pView = CWsListExView::Create(p, itemCountInClientRect);
  if (pView == nullptr) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->RegisterView(pView);
  return p;
}

CWsListEx* CWsListEx::CreateForm(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                                 int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3,
                                 int did, int form, int item, int itemFormData,
                                 WsListenerVector* pWinListeners) {
  if (hWinParent == -1) return nullptr;
  CWsListEx* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, itemCountInClientRect, rect.x, rect.y, rect.w, rect.h,
                  pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pListEx != NULL");
  if (p == nullptr) return nullptr;
  const int colCnt[MAX_LISTEX_LINE] = {colCntLine0, colCntLine1, colCntLine2, colCntLine3};
  p->m_defaultItemFormatter.SetItemFormData(p, colCnt, itemFormData);
  return p;
}

CWsListEx::CWsListEx(HWIN hParent, int style, const WmRect& rect)
    : CWsListCtrl(hParent, style, rect), m_defaultItemFormatter(), m_idFocusedSubWindow(-1) {
  SetClassName("CWsListEx");
}

CWsListEx::~CWsListEx() {
  delete GetView();
  RegisterView(nullptr);
}

BOOL CWsListEx::SetDynamicColumnForm(int colCntLine0, int colCntLine1, int colCntLine2,
                                     int colCntLine3, int itemFormData) {
  const int colCnt[MAX_LISTEX_LINE] = {colCntLine0, colCntLine1, colCntLine2, colCntLine3};
  m_defaultItemFormatter.SetItemFormData(this, colCnt, itemFormData);
  return TRUE;
}

CWsListExView* CWsListEx::GetListExView() const { return dynamic_cast<CWsListExView*>(GetView()); }

CWsListExItem* CWsListEx::GetListExItem(int idx) {
  return dynamic_cast<CWsListExItem*>(GetItem(idx));
}

template <typename Op>
void CWsListEx::ForEachItem(Op op) {
  int first = 0;
  int last = GetAllItemCount() - 1;
  if (HasStyle(LISTEX_STYLE_FIXED_ITEM)) {
    first = GetFirstLoadedItem();
    if (first < 0) return;
    last = GetLastLoadedItem();
  }
  for (int i = first; i <= last; ++i) {
    CWsListExItem* pItem = GetListExItem(i);
    if (pItem != nullptr) op(i, pItem);
  }
}

// ---- Items ---------------------------------------------------------------------------------

CWsListExItem* CWsListEx::NewItem(MCHAR* text[][MAX_LISTEX_COLUMN],
                                  WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                                  WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN],
                                  const char* failMessage) {
  CWsListExItem* pItem = new CWsListExItem(text, pbmNormal, pbmSelected, m_defaultItemFormatter);
  if (pItem != nullptr && pItem->GetItemFormatter() == nullptr) {
    delete pItem;
    pItem = nullptr;
  }
  if (pItem == nullptr) {
    SysDebugPrintf(LISTEX_CODE_ITEM, "%s", failMessage);
    return nullptr;
  }
  if (HasStyle(LISTEX_STYLE_DISPLAY_TEXT_ALL)) pItem->SetTextToDisplayTextAll(this);
  return pItem;
}

BOOL CWsListEx::AddItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                        WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]) {
  CWsListExItem* pItem = NewItem(text, pbmNormal, pbmSelected,
                                 "CWsListEx::AddItem - failed to Create a CWsListExItem\n");
  if (pItem == nullptr) return FALSE;
  const BOOL ok = CWsListCtrl::AddItem(pItem);
  delete pItem;
  return ok;
}

BOOL CWsListEx::InsertItem(MCHAR* text[][MAX_LISTEX_COLUMN],
                           WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                           WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], int idx) {
  CWsListExItem* pItem = NewItem(text, pbmNormal, pbmSelected,
                                 "CWsListEx::InsertItem - failed to Create a CWsListExItem\n");
  if (pItem == nullptr) return FALSE;
  const BOOL ok = CWsListCtrl::InsertItem(pItem, idx);
  delete pItem;
  return ok;
}

BOOL CWsListEx::AddItemFixedStyle(MCHAR* text[][MAX_LISTEX_COLUMN],
                                  WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                                  WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]) {
  CWsListExItem* pItem =
      NewItem(text, pbmNormal, pbmSelected,
              "CWsListEx::AddItemFixedStyle - failed to Create a CWsListExItem\n");
  if (pItem == nullptr) return FALSE;
  const BOOL ok = CWsListCtrl::AddItemFixedStyle(pItem);
  delete pItem;
  return ok;
}

BOOL CWsListEx::InsertItemFixedStyle(MCHAR* text[][MAX_LISTEX_COLUMN],
                                     WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                                     WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], int /*idx*/) {
  CWsListExItem* pItem =
      NewItem(text, pbmNormal, pbmSelected,
              "CWsListEx::InsertItemFixedStyle - failed to Create a CWsListExItem\n");
  if (pItem == nullptr) return FALSE;
  const BOOL ok = CWsListCtrl::InsertItemFixedStyle(pItem);
  delete pItem;
  return ok;
}

BOOL CWsListEx::DeleteAllItem() {
  const BOOL ok = CWsListCtrl::DeleteAllItem();
  if (GetListExView() != nullptr) GetListExView()->SetStartItem2Draw(0);
  return ok;
}

BOOL CWsListEx::ReleaseSubWindowFocus() {
  if (m_idFocusedSubWindow == -1) return TRUE;
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow(m_idFocusedSubWindow);
  if (pWin == nullptr) {
    // The sub-window is gone: nothing keeps the key-focus look.
    m_idFocusedSubWindow = -1;
    return TRUE;
  }
  CWsTouchButton* pButton = dynamic_cast<CWsTouchButton*>(pWin);
  if (pButton == nullptr) return FALSE;
  pButton->SetButtonKeyFocusState(FALSE);
  m_idFocusedSubWindow = -1;
  return TRUE;
}

BOOL CWsListEx::SetFocusedItem(int idx) {
  if (!CWsListCtrl::SetFocusedItem(idx)) return FALSE;
  return ReleaseSubWindowFocus();
}

BOOL CWsListEx::MoveFocusItem(WsListExKeyState keyState, int idx) {
  const int count = GetAllItemCount();
  int focused = -1;
  if (idx < 0 || idx >= count || !GetFocusedItem(&focused) || focused < 0 || focused >= count)
    return FALSE;
  if (idx == focused) return TRUE;
  CWsListItemInterface* pItem = GetItem(focused);
  if (pItem == nullptr) return FALSE;
  const int idxInsert = keyState == LISTEX_MOVE_DOWN ? idx + 1 : idx;
  if (!CWsListCtrl::InsertItem(pItem, idxInsert)) return FALSE;
  const int idxOld = idxInsert > focused ? focused : focused + 1;
  const int idxNew = idxInsert > focused ? idxInsert - 1 : idxInsert;
  // The copy keeps the application's data; the old item gives it up so
  // that freeing it does not release data the moved item still holds.
  CWsListItemInterface* pCopy = GetItem(idxInsert);
  CWsListItemInterface* pOld = GetItem(idxOld);
  if (pCopy != nullptr && pOld != nullptr) {
    pCopy->SetAppInfo(pOld->GetAppInfo());
    pOld->SetAppInfo(nullptr);
  }
  if (!DeleteItem(idxOld)) return FALSE;
  CWsListCtrl::SetFocusedItem(idxNew);
  return TRUE;
}

BOOL CWsListEx::SetTextItem(MCHAR* pText, int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetText(pText, line, column);
}

MCHAR* CWsListEx::GetItemText(int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr ? p->GetItemText(line, column) : nullptr;
}

BOOL CWsListEx::GetItemTextNCopy(MCHAR* buf, int textSize, int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->GetItemTextNCopy(buf, textSize, line, column);
}

BOOL CWsListEx::GetItemAllTextNCopy(MCHAR* buf, int textSize, int line, int column, int index) {
  const BOOL bDisplayAll = HasStyle(LISTEX_STYLE_DISPLAY_TEXT_ALL);
  REQUIRE_TEXT(bDisplayAll, "GetWindowStyle() & LISTEX_STYLE_DISPLAY_TEXT_ALL");
  if (!bDisplayAll || buf == nullptr) return FALSE;
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->GetItemAllTextNCopy(buf, textSize, line, column);
}

BOOL CWsListEx::SetBitmapItem(WmBitmap* pBitmap, BOOL bFocusState, int line, int column,
                              int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetBitmapItem(pBitmap, bFocusState, line, column);
}

WmBitmap* CWsListEx::GetBitmapItem(int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr ? p->GetBitmapItem(FALSE, line, column) : nullptr;
}

BOOL CWsListEx::SetAppInfo(void* pAppInfo, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetAppInfo(pAppInfo);
}

void* CWsListEx::GetAppInfo(int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr ? p->GetAppInfo() : nullptr;
}

BOOL CWsListEx::SetDisplayItem(BOOL bDisplay, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetDisplayState(bDisplay);
}

BOOL CWsListEx::GetItemDisplayed(int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->IsDisplayable();
}

BOOL CWsListEx::SetDisableShowState(BOOL bDisable, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->EnableItem(bDisable ? FALSE : TRUE);
}

BOOL CWsListEx::GetDisableShowState(int index) {
  CWsListExItem* p = GetListExItem(index);
  return p == nullptr || !p->IsEnabled();
}

BOOL CWsListEx::SetWindow2Item(HWIN hSubWin, int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetWindow2Item(hSubWin, GetSubListKeyListener(), line, column);
}

HWIN CWsListEx::GetSubWindow(int line, int column, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr ? p->GetSubWindow(line, column) : (HWIN)-1;
}

BOOL CWsListEx::GetSubWindowItem(HWIN hSubWin, int line, int column, int* pIndex) {
  // -1 names no window (it would match every empty cell).
  if (pIndex == nullptr || hSubWin == -1 || !CWsListExItemFormatter::IsValidCell(line, column))
    return FALSE;
  int found = -1;
  ForEachItem([&](int idx, CWsListExItem* p) {
    if (found < 0 && p->GetSubWindow(line, column) == hSubWin) found = idx;
  });
  if (found < 0) return FALSE;
  *pIndex = found;
  return TRUE;
}

BOOL CWsListEx::SetFocusedSubWindow(HWIN hSubWin) {
  m_idFocusedSubWindow = hSubWin;
  return TRUE;
}

// ---- Per-item layout -----------------------------------------------------------------------

BOOL CWsListEx::SetItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                            int slideColumn, int index) {
  CWsListExItem* p = GetListExItem(index);
  if (p == nullptr) return FALSE;
  const int before = p->GetItemHeight();
  if (lineCount != -1) p->SetLineCount(lineCount);
  if (lineHeight != -1) p->SetLineHeight(lineHeight);
  if (zoomLineCount != -1) p->SetZoomLineCount(zoomLineCount);
  if (slideLine != -1 && slideColumn != -1) p->SetSlideLineColumn(slideLine, slideColumn);
  // The total follows every change of the item's height, so that it stays
  // the sum of the item heights.
  SetHeightOfAllItemsValue(GetHeightOfAllItems() + p->GetItemHeight() - before);
  return TRUE;
}

BOOL CWsListEx::SetLineHeight(int lineHeight, int index) {
  CWsListExItem* p = GetListExItem(index);
  if (p == nullptr) return FALSE;
  const int before = p->GetItemHeight();
  if (!p->SetLineHeight(lineHeight)) return FALSE;
  SetHeightOfAllItemsValue(GetHeightOfAllItems() + p->GetItemHeight() - before);
  return TRUE;
}

BOOL CWsListEx::SetColumnWidth(int line, int* columnW, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetColumnWidth(line, columnW);
}

BOOL CWsListEx::GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                              COLOR selected[][MAX_LISTEX_COLUMN], int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->GetColumnForm(fonts, normal, selected);
}

BOOL CWsListEx::SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                              COLOR selected[][MAX_LISTEX_COLUMN], int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetColumnForm(fonts, normal, selected);
}

BOOL CWsListEx::SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN], int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetTextAlignStyle(align);
}

BOOL CWsListEx::SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                             WmPoint selected[][MAX_LISTEX_COLUMN], int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetBitmapPos(normal, selected);
}

BOOL CWsListEx::SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetItemBgBitmap(state, pBitmap);
}

BOOL CWsListEx::SetStyleBoxDisplay(BOOL bDisplay, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetStyleBoxDisplay(bDisplay);
}

BOOL CWsListEx::SetZoomDisplayLine(int line, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetZoomDisplayLine(line);
}

BOOL CWsListEx::SetFontMode(int line, int column, WsListExFontMode mode, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetFontMode(line, column, mode);
}

BOOL CWsListEx::SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN], int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetSubWindowPos(pos);
}

BOOL CWsListEx::SetLeftMarginState(BOOL bLeftMargin, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetLeftMarginState(bLeftMargin);
}

BOOL CWsListEx::SetTextSwap(BOOL bSwap, int index) {
  CWsListExItem* p = GetListExItem(index);
  return p != nullptr && p->SetTextSwap(bSwap);
}

// ---- Defaults ------------------------------------------------------------------------------

BOOL CWsListEx::SetDefaultItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                                   int slideColumn, int columnW[][MAX_LISTEX_COLUMN]) {
  m_defaultItemFormatter.SetItemFormat(lineCount, lineHeight, zoomLineCount, columnW);
  m_defaultItemFormatter.SetSlideLineColumn(slideLine, slideColumn);
  return TRUE;
}

BOOL CWsListEx::SetDefaultColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                     COLOR normal[][MAX_LISTEX_COLUMN],
                                     COLOR selected[][MAX_LISTEX_COLUMN]) {
  m_defaultItemFormatter.SetColumnForm(fonts, normal, selected);
  ForEachItem([&](int, CWsListExItem* p) { p->SetColumnForm(fonts, normal, selected); });
  return TRUE;
}

BOOL CWsListEx::SetDefaultBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                                    WmPoint selected[][MAX_LISTEX_COLUMN]) {
  m_defaultItemFormatter.SetBitmapPos(normal, selected);
  ForEachItem([&](int, CWsListExItem* p) { p->SetBitmapPos(normal, selected); });
  return TRUE;
}

BOOL CWsListEx::SetDefaultTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) {
  ASSERT_TEXT(align != nullptr, "align");
  if (align == nullptr) return FALSE;
  m_defaultItemFormatter.SetTextAlignStyle(align);
  ForEachItem([&](int, CWsListExItem* p) { p->SetTextAlignStyle(align); });
  return TRUE;
}

BOOL CWsListEx::SetDefaultColumnWidth(int line, int* columnW) {
  if (!CWsListExItemFormatter::IsValidLine(line) || columnW == nullptr) return FALSE;
  m_defaultItemFormatter.SetColumnWidth(line, columnW);
  ForEachItem([&](int, CWsListExItem* p) { p->SetColumnWidth(line, columnW); });
  return TRUE;
}

BOOL CWsListEx::SetDefaultSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]) {
  const BOOL ok = m_defaultItemFormatter.SetSubWindowPos(pos);
  ForEachItem([&](int, CWsListExItem* p) { p->SetSubWindowPos(pos); });
  return ok;
}

BOOL CWsListEx::SetDefaultLeftMarginState(BOOL bLeftMargin) {
  m_defaultItemFormatter.SetLeftMarginState(bLeftMargin);
  ForEachItem([&](int, CWsListExItem* p) { p->SetLeftMarginState(bLeftMargin); });
  return TRUE;
}

BOOL CWsListEx::SetDefaultLineHeight(int lineHeight) {
  m_defaultItemFormatter.SetLineHeight(lineHeight);
  int delta = 0;
  ForEachItem([&](int, CWsListExItem* p) {
    const int before = p->GetItemHeight();
    p->SetLineHeight(lineHeight);
    delta += p->GetItemHeight() - before;
  });
  SetHeightOfAllItemsValue(GetHeightOfAllItems() + delta);
  return TRUE;
}

BOOL CWsListEx::SetDefaultItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap) {
  return m_defaultItemFormatter.SetItemBgBitmap(state, pBitmap);
}

BOOL CWsListEx::SetMaxItemLineCnt(int n) { return m_defaultItemFormatter.SetMaxItemLineCnt(n); }

BOOL CWsListEx::SetDefaultIconReplacementColor(WsListExItemState state,
                                               COLOR32 colors[][MAX_LISTEX_COLUMN],
                                               int opacity[][MAX_LISTEX_COLUMN]) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetIconReplacementColor(state, colors, opacity);
}

// ---- View settings -------------------------------------------------------------------------

BOOL CWsListEx::GetStart2Draw(int* pIdx) {
  CWsListExView* v = GetListExView();
  if (v == nullptr || pIdx == nullptr) return FALSE;
  *pIdx = v->GetStartItem2Draw();
  return *pIdx >= 0;
}

BOOL CWsListEx::GetStartDrawnItem(int* pIdx) {
  CWsListExView* v = GetListExView();
  if (v == nullptr || pIdx == nullptr) return FALSE;
  *pIdx = v->GetFirstDrawnItem();
  return *pIdx >= 0;
}

BOOL CWsListEx::GetEndDrawnItem(int* pIdx) {
  CWsListExView* v = GetListExView();
  if (v == nullptr || pIdx == nullptr) return FALSE;
  *pIdx = v->GetLastDrawnItem();
  return *pIdx >= 0;
}

BOOL CWsListEx::SetStartItem2Draw(int idx) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetStartItem2Draw(idx);
}

BOOL CWsListEx::GetItemRect(WmRect* pRect, int idx) {
  CWsListExView* v = GetListExView();
  return v != nullptr && pRect != nullptr && v->GetItemRect(pRect, idx);
}

BOOL CWsListEx::SetItemCountInClientRect(int n) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetItemCountInClientRect(n);
}

int CWsListEx::GetMaxItemCntInClient() {
  CWsListExView* v = GetListExView();
  return v != nullptr ? v->GetMaxItemCountInClientRect() : 0;
}

int CWsListEx::GetOneLineItemHeight() {
  CWsListExView* v = GetListExView();
  return v != nullptr ? v->GetOneLineItemHeight() : 0;
}

BOOL CWsListEx::GetTouchPressedItemIndex(int x, int y, int* pIndex) {
  CWsListExView* v = GetListExView();
  if (v == nullptr || pIndex == nullptr) return FALSE;
  *pIndex = v->GetTouchPressedItemIndex(x, y);
  return *pIndex >= 0;
}

BOOL CWsListEx::GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn) {
  CWsListExView* v = GetListExView();
  return v != nullptr && pLine != nullptr && pColumn != nullptr &&
         v->GetTouchPressedItemLineAndColumn(x, y, pLine, pColumn);
}

BOOL CWsListEx::GetTouchMoveScrollState() {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->GetTouchMoveScrollState();
}

BOOL CWsListEx::GetTouchExcuteState() {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->GetTouchExecuteState();
}

BOOL CWsListEx::SetTouchExcuteState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetTouchExecuteState(b);
}

BOOL CWsListEx::SetVibrationState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetVibrationState(b);
}

BOOL CWsListEx::SetLongKeyInterval(int ms) {
  CWsListExView* v = GetListExView();
  if (v != nullptr) v->SetLongKeyInterval(ms);
  return TRUE;
}

BOOL CWsListEx::SetTensionEffectEnable(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetTensionEffectEnable(b);
}

BOOL CWsListEx::SetScrollEffectTouchPressed(BOOL /*b*/) {
  // Accepted by a list with a view; the view's touch handling has no
  // setting it changes.
  return GetListExView() != nullptr;
}

BOOL CWsListEx::SetScrollBarDrawState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetScrollBarDrawState(b);
}

BOOL CWsListEx::SetItemDivisionLine(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->ShowItemDivisionLine(b);
}

BOOL CWsListEx::SetItemDivisionLineColor(COLOR color) {
  CWsListExView* v = GetListExView();
  if (v == nullptr) return FALSE;
  if (color == LISTEX_DIVISION_LINE_CONFIG_COLOR)
    color = WsGetColor(this, WS_COLOR_LIST_NOFOCUS_TOP_SIDE);
  return v->SetItemDivisionLineColor(color);
}

BOOL CWsListEx::SetBgBitmap(WmBitmap* pBitmap) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBgBitmap(pBitmap);
}

BOOL CWsListEx::SetBlankText(MCHAR* pText) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBlankText(pText);
}

BOOL CWsListEx::SetTopResetPos(int idx) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetTopResetPos(idx);
}

BOOL CWsListEx::SetBottomResetPos(int idx) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBottomResetPos(idx);
}

BOOL CWsListEx::SetTextSlideState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetTextSlideState(b);
}

BOOL CWsListEx::SetFocusItemTextColorEnable(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemTextColorEnable(b);
}

BOOL CWsListEx::SetBitmapBorder(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBitmapBorder(b);
}

BOOL CWsListEx::EnableOutLineFont(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->EnableOutLineFont(b);
}

BOOL CWsListEx::SetOutLineFontColor(COLOR color) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetOutLineFontColor(color);
}

BOOL CWsListEx::SetItemHeightCenterBitmap(int line, int column, BOOL b) {
  CWsListExView* v = GetListExView();
  if (v != nullptr) v->SetItemHeightCenterBitmap(line, column, b);
  return TRUE;
}

BOOL CWsListEx::SetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle align) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetStyleBoxAlign(box, align);
}

BOOL CWsListEx::GetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle* pAlign) {
  CWsListExView* v = GetListExView();
  return v != nullptr && pAlign != nullptr && v->GetStyleBoxAlign(box, pAlign);
}

BOOL CWsListEx::SetZoomInterval(int ms) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetZoomInterval(ms);
}

BOOL CWsListEx::SetFocusItemColumnFont(HFNT fonts[][MAX_LISTEX_COLUMN]) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemColumnFont(fonts);
}

BOOL CWsListEx::SetFocusRectDrawState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusRectDrawState(b);
}

BOOL CWsListEx::SetFocusItemBgColor(COLOR color) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemBgColor(color);
}

COLOR CWsListEx::GetFocusItemBgColor() {
  CWsListExView* v = GetListExView();
  return v != nullptr ? v->GetFocusItemBgColor() : 0;
}

BOOL CWsListEx::SetFocusItemBgBitmap(WmBitmap* pBitmap) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemBgBitmap(pBitmap);
}

BOOL CWsListEx::SetFocusItemColumnWidth(int widths[][MAX_LISTEX_COLUMN]) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemColumnWidth(widths);
}

BOOL CWsListEx::SetFocusItemBgOpacity(int opacity) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemBgOpacity(opacity);
}

BOOL CWsListEx::SetDisabledTextColor(BOOL bFocusState, COLOR color) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetDisabledTextColor(bFocusState, color);
}

BOOL CWsListEx::SetStyleBoxReplacementColor(WsListExItemState state, COLOR32 color, int opacity) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetStyleBoxReplacementColor(state, color, opacity);
}

BOOL CWsListEx::SetFocusItemMoveState(BOOL b) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemMoveState(b);
}

BOOL CWsListEx::SetTextSwapColumnInfo(int srcLine, int srcColumn, int destLine, int destColumn) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetTextSwapColumnInfo(srcLine, srcColumn, destLine, destColumn);
}

BOOL CWsListEx::SetFocusItemBgAnimation(WsAniSceneEx* pScenes, int count) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetFocusItemBgAnimation(pScenes, count);
}

BOOL CWsListEx::SetBimapHorizontalAlignment(WmAlign align) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBimapHorizontalAlignment(align);
}

BOOL CWsListEx::SetBitmapVerticalAlignment(WmAlign align) {
  CWsListExView* v = GetListExView();
  return v != nullptr && v->SetBitmapVerticalAlignment(align);
}

// ---- Other ---------------------------------------------------------------------------------

BOOL CWsListEx::ReloadStyleSetColor() {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(GetHandle());
  if (pSet == nullptr) return FALSE;
  CWsStyleSetItem* pBg = pSet->GetItem(WS_STYLE_BACKGROUND);
  CWsStyleSetItem* pText = pSet->GetItem(WS_STYLE_LIST_TEXT);
  CWsStyleSetItem* pTextFocus = pSet->GetItem(WS_STYLE_LIST_TEXT_FOCUS);
  if (pBg == nullptr || pText == nullptr || pTextFocus == nullptr) return FALSE;
  SetBgColor(RGB32toRGB555(pBg->GetColorWithBrightness()));
  pWindowManager->SetWindowBgOpacityLevel(GetHandle(), pBg->GetOpacity(), 1);
  const COLOR normal = RGB32toRGB555(pText->GetColorWithBrightness());
  const COLOR selected = RGB32toRGB555(pTextFocus->GetColorWithBrightness());
  m_defaultItemFormatter.SetAllColumnColor(normal, selected);
  COLOR normalGrid[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR selectedGrid[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  FillGrid(normalGrid, normal);
  FillGrid(selectedGrid, selected);
  ForEachItem([&](int, CWsListExItem* p) { p->SetColumnForm(nullptr, normalGrid, selectedGrid); });
  if (GetListExView() != nullptr) GetListExView()->InitStyleSetColor(this);
  if (GetScrollControl() != nullptr) GetScrollControl()->SetDefaultColor();
  return TRUE;
}

int CWsListEx::GetLeftMargin() {
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO))
    return 2 * WsGetShape(this, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN) +
           WsGetShape(this, LISTEX_SHAPE_CHECK_BOX_WIDTH);
  if (HasStyle(LISTEX_STYLE_NUMBER | LISTEX_STYLE_NUMBEREX))
    return 2 * WsGetShape(this, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN) +
           WsGetShape(this, LISTEX_SHAPE_NUMBER_BOX_WIDTH);
  return 2 * WsGetShape(this, WS_SHAPE_LIST_LEFT_MARGIN);
}

BOOL CWsListEx::OnReloadLayout() {
  if (!CWsListCtrl::OnReloadLayout()) return FALSE;
  m_defaultItemFormatter.ReloadItemFormData(this);
  ForEachItem([&](int, CWsListExItem* p) {
    if (p->GetItemFormatter() != nullptr) p->GetItemFormatter()->ReloadItemFormData(this);
  });
  return TRUE;
}

BOOL CWsListEx::MemFreeItem(CWsListItemInterface* pItem, int idx) {
  int focused = -1;
  if (GetFocusedItem(&focused) && focused == idx && GetListExView() != nullptr)
    GetListExView()->StopItemEffectTimer();
  return CWsListCtrl::MemFreeItem(pItem, idx);
}
