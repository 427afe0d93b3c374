// CWsListExItem and CWsListExItemFormatter: the item of the extended list
// and of the tree list, and the layout record every such item owns.
//
// An item is a grid of MAX_LISTEX_LINE lines by MAX_LISTEX_COLUMN columns
// of cells; each cell may hold a text (a text object the item owns), a
// normal and a selected bitmap and a sub-window (both the application's).
// The formatter says how many lines the item shows, how tall each line
// and how wide each column is, which font, colours and alignment each
// cell uses, where bitmaps and sub-windows sit, which cell slides and
// which background bitmap each state shows. A list keeps one default
// formatter; every new item takes its own copy, so per-item changes touch
// that item only. A formatter attached to a resource form (SetItemFormData)
// takes column widths, fonts and positions from the form's items and
// refuses application widths and positions while attached.
//
// The formatter's bodies are in CWsListExItemFormatter.cpp, the item's in
// CWsListExItem.cpp. Items draw themselves when a view asks (DrawItem and
// the drawing operations below, in CWsListExItemDraw.cpp) with the view's
// style set (WsListCtrlViewStyleSet, CWsListExView.h).
//
// "Orvel" task only. Relies on the list model, the item picture cache, the
// text objects of the window core, the resource manager's forms, the
// shape/colour/font configuration, the style sets and the NV manager.
#pragma once

#include "CWsListItemInterface.h"
#include "WsListEx.h"
#include "graphics/WmTextObj.h"

class CWsListCtrl;
struct WsListCtrlViewStyleSet;

namespace VEZU {
class CWmKeyListener;
}

// Form items of an item layout: the cells read items 46, 47, ... of the
// form in line-major order.
constexpr int LISTEX_FORM_FIRST_CELL_ITEM = 46;
// Theme style (NV item 1145) whose default text colour is system colour 150.
constexpr int LISTEX_THEME_STYLE_SYS_TEXT = 3;
constexpr int LISTEX_THEME_SYS_TEXT_COLOR = 150;

class CWsListExItemFormatter {
 public:
  MEM_DECLARE_OPERATORS()
  // Initialize(0, 0, 0, null).
  CWsListExItemFormatter();
  CWsListExItemFormatter(int lineCount, int lineHeight, int zoomLineCount,
                         int columnW[][MAX_LISTEX_COLUMN]);
  // Copies every field.
  CWsListExItemFormatter(const CWsListExItemFormatter& other);
  CWsListExItemFormatter& operator=(const CWsListExItemFormatter& other);
  virtual ~CWsListExItemFormatter();

  // Every field to its initial value; TRUE.
  BOOL Initialize(int lineCount, int lineHeight, int zoomLineCount,
                  int columnW[][MAX_LISTEX_COLUMN]);
  // Line count, all four line heights and the zoom line count; the widths
  // only when given and no resource form is attached. TRUE.
  BOOL SetItemFormat(int lineCount, int lineHeight, int zoomLineCount,
                     int columnW[][MAX_LISTEX_COLUMN]);
  // Records the form and the columns per line and loads them; FALSE for a
  // null list or array and for form -1.
  BOOL SetItemFormData(CWsListCtrl* pListCtrl, const int colCnt[MAX_LISTEX_LINE], int itemFormData);
  // Loads the recorded form again (layout change); FALSE when none.
  BOOL ReloadItemFormData(CWsListCtrl* pListCtrl);
  // Fonts and colours of all cells from the theme; FALSE (nothing changed)
  // on a touch screen.
  BOOL InitColumnForm(CWsListCtrl* pListCtrl);
  // Copies each given grid and marks the look as the application's. TRUE.
  BOOL SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN]) const;
  // Ignored (TRUE) while a form is attached.
  BOOL SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN], WmPoint selected[][MAX_LISTEX_COLUMN]);
  // Copies every given grid, form or not (the per-item form).
  BOOL ForceBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN], WmPoint selected[][MAX_LISTEX_COLUMN]);
  // Five widths into one line; FALSE for a bad line, a null array and while
  // a form is attached.
  BOOL SetColumnWidth(int line, const int* widths);
  // Five widths into one line, form or not; FALSE for a bad line or null.
  BOOL ForceColumnWidth(int line, const int* widths);
  BOOL SetLineHeight(int line, int height);  // line 0..3
  BOOL SetLineHeight(int height);            // all four lines
  // FALSE while a form is attached.
  BOOL SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]);
  BOOL SetSlideLineColumn(int line, int column);  // 0..3, 0..4
  BOOL SetMaxItemLineCnt(int n);                  // at most MAX_LISTEX_LINE
  BOOL SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]);
  BOOL SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap);
  // Both colours of all 20 cells (the theme's text colours).
  void SetAllColumnColor(COLOR normal, COLOR selected);

  // ---- Single values ----
  void SetLineCount(int n) { m_lineCount = n; }
  void SetZoomLineCount(int n) { m_zoomLineCount = n; }
  void SetDisplayLine(int line) { m_displayLine = line; }
  void SetDisplayAllCell(int line, int column) {
    m_displayAllLine = line;
    m_displayAllColumn = column;
  }
  void SetSwapColumnText(BOOL b) { m_bSwapColumnText = b; }
  void SetStyleBoxDisplay(BOOL b) { m_bStyleBoxDisplay = b; }
  void SetLeftMarginState(BOOL b) { m_bLeftMargin = b; }
  // Cell setters used while wrapping a long text (no bounds beyond the grid).
  BOOL SetColumnFont(int line, int column, HFNT hFont);
  BOOL SetCellWidth(int line, int column, int width);

  int GetLineCount() const { return m_lineCount; }
  int GetZoomLineCount() const { return m_zoomLineCount; }
  int GetDisplayLine() const { return m_displayLine; }
  int GetMaxLineCount() const { return m_maxLineCount; }
  int GetLineHeight(int line) const;  // 0 outside 0..3
  int GetSlideLine() const { return m_slideLine; }
  int GetSlideColumn() const { return m_slideColumn; }
  int GetDisplayAllLine() const { return m_displayAllLine; }
  int GetDisplayAllColumn() const { return m_displayAllColumn; }
  BOOL IsSwapColumnText() const { return m_bSwapColumnText; }
  BOOL IsStyleBoxDisplay() const { return m_bStyleBoxDisplay; }
  BOOL IsLeftMargin() const { return m_bLeftMargin; }
  BOOL IsUserSet() const { return m_bUserSet; }
  int GetItemFormData() const { return m_itemFormData; }
  int GetColCnt(int line) const;  // 0 outside 0..3
  // Cell values; a cell outside the grid gives 0 (-1 for fonts and
  // windows, the default alignment, a zero point).
  int GetColumnWidth(int line, int column) const;
  HFNT GetColumnFont(int line, int column) const;
  COLOR GetColumnColor(int line, int column, BOOL bSelected) const;
  WsListExAlignStyle GetTextAlignStyle(int line, int column) const;
  WmPoint GetBitmapPos(int line, int column, BOOL bSelected) const;
  WmPoint GetSubWindowPos(int line, int column) const;
  HWIN GetItemWindow(int line, int column) const;
  WmBitmap* GetItemBgBitmap(WsListExItemState state) const;

  static BOOL IsValidCell(int line, int column) {
    return line >= 0 && line < MAX_LISTEX_LINE && column >= 0 && column < MAX_LISTEX_COLUMN;
  }
  static BOOL IsValidLine(int line) { return line >= 0 && line < MAX_LISTEX_LINE; }

 private:
  // Widths, fonts and positions from the recorded form (cells 46, 47, ...).
  BOOL GetItemFormData(CWsListCtrl* pListCtrl);
  COLOR DefaultNormalColor() const;

  int m_columnW[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  int m_lineCount;
  int m_lineHeight[MAX_LISTEX_LINE];
  int m_slideLine;
  int m_slideColumn;
  int m_displayLine;
  int m_zoomLineCount;
  int m_displayAllLine;
  int m_displayAllColumn;
  int m_maxLineCount;
  BOOL m_bSwapColumnText;
  WmBitmap* m_pbmItemBg[LISTEX_ITEMSTATE_MAX];
  HFNT m_columnFont[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR m_columnColorNormal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR m_columnColorSelected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WsListExAlignStyle m_textAlignStyle[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WmPoint m_ptNormal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WmPoint m_ptSelected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  HWIN m_hItemWin[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WmPoint m_ptItemWin[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  BOOL m_bStyleBoxDisplay;
  BOOL m_bLeftMargin;
  int m_itemFormData;
  int m_colCnt[MAX_LISTEX_LINE];
  BOOL m_bUserSet;
};

class CWsListExItem : public CWsListItemInterface {
 public:
  // Any grid may be null. The item copies the formatter.
  CWsListExItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN],
                const CWsListExItemFormatter& formatter);
  // The copy Clone makes: new text objects and a new formatter, no
  // application data, a fresh drawing state.
  CWsListExItem(const CWsListExItem& other);
  CWsListExItem& operator=(const CWsListExItem&) = delete;
  ~CWsListExItem() override;

  // ---- The item interface ----
  CWsListItemInterface* Clone() override;
  // Drawing (CWsListExItemDraw.cpp).
  BOOL DrawItem(CWsListCtrl* pListCtrl, HGC hGC, WmRect& itemRect, WsListItemState state,
                int nNumber) override;
  // Sum of the first m_lineCount line heights.
  int GetItemHeight() override;
  BOOL SetCheckState(WsListExCheckStyle state) override;
  BOOL EnableItem(BOOL bEnable) override;
  BOOL SetDisplayState(BOOL bDisplay) override;
  BOOL SetFocusableState(BOOL bFocusable) override;
  WsListExCheckStyle GetCheckState() override { return m_bCheck; }
  BOOL IsEnabled() override { return m_bEnable; }
  BOOL IsDisplayable() override { return m_bDisplayable; }
  BOOL IsFocusable() override { return m_bFocusable; }
  BOOL SetAppInfo(void* pAppInfo) override;
  void* GetAppInfo() override { return m_pAppInfo; }
  BOOL DeleteBitmapCache() override;

  // ---- Content ----
  BOOL SetItemInfo(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                   WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]);
  // Null destroys the cell's text.
  BOOL SetText(const MCHAR* pText, int line, int column);
  MCHAR* GetItemText(int line, int column);
  HTEXT GetTextHandle(int line, int column) const;
  BOOL GetItemTextNCopy(MCHAR* buf, int textSize, int line, int column);
  // The wrapped text of a display-all item, from (line, column) on.
  BOOL GetItemAllTextNCopy(MCHAR* buf, int textSize, int line, int column);
  BOOL SetBitmapItem(WmBitmap* pBitmap, BOOL bFocusState, int line, int column);
  WmBitmap* GetBitmapItem(BOOL bFocusState, int line, int column) const;
  BOOL SetWindow2Item(HWIN hSubWin, VEZU::CWmKeyListener* pListener, int line, int column);
  HWIN GetSubWindow(int line, int column) const;
  HWIN GetNextActionSubWindow(HWIN hCurrent) const;
  HWIN GetPrevActionSubWindow(HWIN hCurrent) const;
  BOOL SetFontMode(int line, int column, WsListExFontMode mode);
  // Wraps the display-all text over the following lines.
  BOOL SetTextToDisplayTextAll(CWsListCtrl* pListCtrl);

  // ---- Layout (to the formatter) ----
  BOOL SetLineCount(int n);
  BOOL SetZoomLineCount(int n);
  int GetLineCount() const;
  int GetZoomLineCount() const;
  int GetLineHeight(int line) const;  // 0 outside 0..3
  BOOL SetLineHeight(int line, int height);
  BOOL SetLineHeight(int height);
  BOOL SetSlideLineColumn(int line, int column);
  BOOL GetSlideLineColumn(int* pLine, int* pColumn) const;
  BOOL SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]);
  BOOL SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN], WmPoint selected[][MAX_LISTEX_COLUMN]);
  BOOL SetColumnWidth(int line, const int* widths);
  BOOL GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetZoomDisplayLine(int line);  // 0..4
  BOOL SetLeftMarginState(BOOL b);
  BOOL SetStyleBoxDisplay(BOOL b);
  BOOL SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]);
  BOOL SetTextSwap(BOOL b);
  BOOL SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap);
  // Takes ownership of pFormatter (deleting the one it had); null refused.
  BOOL SetItemFormatter(CWsListExItemFormatter* pFormatter);
  CWsListExItemFormatter* GetItemFormatter() const { return m_pItemFormatter; }
  // Sum of the first m_zoomLineCount line heights.
  int GetZoomedItemHeight();

  // ---- Tree ----
  BOOL SetTreeItemInformation(BOOL bExpand, BOOL bHasChild, int nDepth);
  BOOL IsExpand() const { return m_bExpand; }
  BOOL HasChild() const { return m_bHasChild; }
  int GetDepth() const { return m_nDepth; }

  // ---- Drawing state ----
  const WmRect& GetStyleBoxRect() const { return m_recStyleBox; }
  void SetStyleBoxRect(const WmRect& rect) { m_recStyleBox = rect; }
  BOOL IsChanged() const { return m_bIsChanged; }
  void SetRedrawItem(BOOL bRedraw) { m_bIsChanged = bRedraw; }
  WsListItemState GetDrawnState() const { return m_focus_state; }
  int GetNumber() const { return m_nNumber; }
  void SetNumber(int n) { m_nNumber = n; }
  WmPoint GetDiffWithColumn(int line, int column) const;
  void SetDiffWithColumn(int line, int column, WmPoint pt);

  // ---- Drawing (CWsListExItemDraw.cpp) ----
  BOOL DrawItemBackground(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style,
                          WsListItemState state, WmRect rect);
  BOOL DrawText(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style, WmRect cell,
                int line, int column, BOOL bFocused);
  BOOL DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style, BOOL bFocused,
                  WmRect cell, int line, int column);
  COLOR GetBitmapBorderColor(CWsListCtrl* pListCtrl, WsListCtrlViewStyleSet& style, BOOL bFocused,
                             int& opacity);
  // The width the box took (0 without a box).
  int DrawStyleBox(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style, BOOL bFocused,
                   WmRect rect, int nNumber);
  BOOL DrawSlidingTextBackground(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style,
                                 WsListItemState state, WmRect itemRect, WmRect textRect);
  // Swaps the texts of the style set's two swap cells; FALSE when either is
  // empty or outside the grid.
  BOOL SwapColumnText(WsListCtrlViewStyleSet& style);

 private:
  // The drawing code's helpers (the box bitmaps, the background look, the
  // cell bitmap and the check, radio and number boxes) are file-local
  // functions of CWsListExItemDraw.cpp that use the item's public
  // operations; no other class reaches its private members.

  static BOOL IsValidCell(int line, int column) {
    return CWsListExItemFormatter::IsValidCell(line, column);
  }
  // A text object for a string with the cell's alignment (and font when
  // bApplyFont and the cell has one); -1 on failure.
  HTEXT NewCellText(const MCHAR* pText, int length, int line, int column, BOOL bApplyFont) const;
  void DestroyAllTexts();

  WsListExCheckStyle m_bCheck;
  BOOL m_bEnable;
  BOOL m_bDisplayable;
  BOOL m_bFocusable;
  void* m_pAppInfo;
  HTEXT m_hText[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WmBitmap* m_pbmNormal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  WmBitmap* m_pbmSelected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  HWIN m_hItemWin[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  BOOL m_bExpand;
  BOOL m_bHasChild;
  int m_nDepth;
  CWsListExItemFormatter* m_pItemFormatter;
  WmRect m_recStyleBox;
  BOOL m_bIsChanged;
  WsListItemState m_focus_state;
  int m_nNumber;
  WmPoint m_ptDiffWithColumn[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
};
