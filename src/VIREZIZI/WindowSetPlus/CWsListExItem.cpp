// The extended-list item (CWsListExItem.h) apart from its drawing: the
// cell grid of texts, bitmaps and sub-windows, the flags, the copy a list
// stores, the layout calls handed to the item's own formatter and the
// wrapping of a long text over the following lines.
//
// Relies on the list model (window, font, style, shapes), the item picture
// cache, the text objects and text measuring of the window core and the
// window manager (sub-window listeners and show state).
#include "CWsListExItem.h"

#include <cstring>

#include "CWsListCtrl.h"
#include "CWsListItemMemGCManager.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Shapes of the left margin in front of a wrapped text.
constexpr INT32 LISTEX_SHAPE_CHECK_BOX_WIDTH = WS_SHAPE_RESERVED_0425;
constexpr INT32 LISTEX_SHAPE_NUMBER_BOX_WIDTH = WS_SHAPE_RESERVED_0426;

// Cells are numbered line by line: cell i lies in line i / MAX_LISTEX_COLUMN and column i %
// MAX_LISTEX_COLUMN. The sub-window search relies on this order.
constexpr int CellCount = MAX_LISTEX_LINE * MAX_LISTEX_COLUMN;

// Length of a string, at most MAX_LISTEX_TEXT characters.
int PieceLength(const MCHAR* p) {
  // The limit is tested before the character is read, so no more than MAX_LISTEX_TEXT characters
  // are touched. Longer strings count as cut off there.
  int n = 0;
  while (n < MAX_LISTEX_TEXT && p[n] != 0) ++n;
  return n;
}

// Width of n characters; a font the engine does not know measures with
// the default font, as the text is drawn with it.
int TextWidth(HFNT hFont, const MCHAR* p, int n) {
  // Answers 0 for an empty piece and also when both measurements fail. To the wrapping code a
  // width of 0 looks like a text that fits.
  INT32 w = 0;
  INT32 h = 0;
  if (n <= 0) return 0;
  if (!WmGetTextExtentN(hFont, p, n, &w, &h) && !WmGetTextExtentN(WmGetDefaultFont(), p, n, &w, &h))
    return 0;
  return w;
}
}  // namespace

// ---- Construction --------------------------------------------------------------------------

CWsListExItem::CWsListExItem(MCHAR* text[][MAX_LISTEX_COLUMN],
                             WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                             WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN],
                             const CWsListExItemFormatter& formatter)
    : m_bCheck(LISTEX_CHECK_OFF),
      m_bEnable(TRUE),
      m_bDisplayable(TRUE),
      m_bFocusable(TRUE),
      m_pAppInfo(nullptr),
      m_bExpand(FALSE),
      m_bHasChild(FALSE),
      m_nDepth(1),
      m_pItemFormatter(nullptr),
      m_recStyleBox{0, 0, 0, 0},
      m_bIsChanged(TRUE),
      m_focus_state(LIST_ITEM_STATE_NORMAL),
      m_nNumber(0) {
  // The handles must be -1 before SetItemInfo runs, because it destroys any text whose handle is
  // not -1.
  for (int l = 0; l < MAX_LISTEX_LINE; ++l) {
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
      m_hText[l][c] = -1;
      m_pbmNormal[l][c] = nullptr;
      m_pbmSelected[l][c] = nullptr;
      m_hItemWin[l][c] = -1;
      m_ptDiffWithColumn[l][c] = {0, 0};
    }
  }
  // Each item owns a private copy of the formatter, so later layout calls on one item do not
  // change the default or other items. If the copy fails, the item stays without cells, and
  // methods that need the layout answer FALSE or 0.
  m_pItemFormatter = new CWsListExItemFormatter(formatter);
  if (m_pItemFormatter == nullptr) {
    WsSetNoMemoryError();
    return;
  }
  SetItemInfo(text, pbmNormal, pbmSelected);
}

// Formatter and texts are duplicated, because each item destroys its own. Bitmaps and sub-windows
// are shared by pointer and handle. The application pointer is not carried over, so it has to be
// set on the stored copy.
CWsListExItem::CWsListExItem(const CWsListExItem& other)
    : CWsListItemInterface(),
      m_bCheck(other.m_bCheck),
      m_bEnable(other.m_bEnable),
      m_bDisplayable(other.m_bDisplayable),
      m_bFocusable(other.m_bFocusable),
      m_pAppInfo(nullptr),
      m_bExpand(other.m_bExpand),
      m_bHasChild(other.m_bHasChild),
      m_nDepth(other.m_nDepth),
      m_pItemFormatter(nullptr),
      m_recStyleBox{0, 0, 0, 0},
      m_bIsChanged(TRUE),
      m_focus_state(LIST_ITEM_STATE_NORMAL),
      m_nNumber(other.m_nNumber) {
  if (other.m_pItemFormatter != nullptr) {
    m_pItemFormatter = new CWsListExItemFormatter(*other.m_pItemFormatter);
    if (m_pItemFormatter == nullptr) WsSetNoMemoryError();
  }
  for (int l = 0; l < MAX_LISTEX_LINE; ++l) {
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
      m_hText[l][c] = -1;
      // An empty cell stays -1 in the copy. The string is fetched from the source's text object
      // and put into a new one, so the two items can be destroyed in either order.
      const MCHAR* s = other.m_hText[l][c] != -1 ? WmTextGetString(other.m_hText[l][c]) : nullptr;
      if (s != nullptr) {
        m_hText[l][c] = _WmTextCreate(s, WmStrlen(s), WM_SRC_UNKNOW, __FILE__, __LINE__);
        // The source's formatter serves for the alignment, as it is equal to the copied one and
        // remains available if that copy failed. Alignment 0 leaves the new text's own alignment
        // in place.
        const WsListExAlignStyle align = other.m_pItemFormatter != nullptr
                                             ? other.m_pItemFormatter->GetTextAlignStyle(l, c)
                                             : LISTEX_ALIGN_DEFAULT;
        if (m_hText[l][c] != -1 && align != 0) WmTextSetAlign(m_hText[l][c], align);
      }
      m_pbmNormal[l][c] = other.m_pbmNormal[l][c];
      m_pbmSelected[l][c] = other.m_pbmSelected[l][c];
      m_hItemWin[l][c] = other.m_hItemWin[l][c];
      m_ptDiffWithColumn[l][c] = other.m_ptDiffWithColumn[l][c];
    }
  }
}

CWsListExItem::~CWsListExItem() {
  // The cached picture is registered under this item's address. It has to go with the item, or a
  // new item at the same address could meet the old picture.
  CWsListItemMemGCManager::GetInstance()->DeleteMemGC(this);
  DestroyAllTexts();
  delete m_pItemFormatter;
  m_pItemFormatter = nullptr;
}

// Sets each handle back to -1, so a repeated call destroys nothing twice.
void CWsListExItem::DestroyAllTexts() {
  for (auto& row : m_hText) {
    for (HTEXT& h : row) {
      if (h != -1) WmTextDestroy(h);
      h = -1;
    }
  }
}

CWsListItemInterface* CWsListExItem::Clone() {
  CWsListExItem* p = new CWsListExItem(*this);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // A copy without a formatter has no layout and is thrown away, so a caller that gets a non-null
  // answer can count on the formatter. Cloning an item that itself has none also gives null.
  if (p->m_pItemFormatter == nullptr) {
    delete p;
    return nullptr;
  }
  return p;
}

HTEXT CWsListExItem::NewCellText(const MCHAR* pText, int length, int line, int column,
                                 BOOL bApplyFont) const {
  // Creates the text and gives it the cell's alignment, and the cell's font if asked. SetItemInfo
  // leaves the font out, while SetText asks for it. Without a formatter the bare text is returned,
  // and -1 when creation fails.
  const HTEXT h = _WmTextCreate(pText, length, WM_SRC_UNKNOW, __FILE__, __LINE__);
  if (h == -1 || m_pItemFormatter == nullptr) return h;
  const WsListExAlignStyle align = m_pItemFormatter->GetTextAlignStyle(line, column);
  if (align != 0) WmTextSetAlign(h, align);
  const HFNT font = m_pItemFormatter->GetColumnFont(line, column);
  if (bApplyFont && font != -1) WmTextSetFont(h, font);
  return h;
}

// A null grid leaves that kind of content as it is. A grid that is given replaces the whole set,
// so a null entry empties its cell: passing just a text grid renews all texts and keeps the
// bitmaps.
BOOL CWsListExItem::SetItemInfo(MCHAR* text[][MAX_LISTEX_COLUMN],
                                WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                                WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]) {
  for (int l = 0; l < MAX_LISTEX_LINE; ++l) {
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
      if (pbmNormal != nullptr) m_pbmNormal[l][c] = pbmNormal[l][c];
      if (pbmSelected != nullptr) m_pbmSelected[l][c] = pbmSelected[l][c];
      if (text == nullptr) continue;
      if (m_hText[l][c] != -1) WmTextDestroy(m_hText[l][c]);
      m_hText[l][c] = -1;
      if (text[l][c] == nullptr) continue;
      m_hText[l][c] = NewCellText(text[l][c], WmStrlen(text[l][c]), l, c, FALSE);
      // Called for each filled cell, line by line. With texts at (0,0) and (0,2), the formatter is
      // told of (0,0) first and of (0,2) last.
      if (m_pItemFormatter != nullptr) m_pItemFormatter->SetDisplayAllCell(l, c);
    }
  }
  m_bIsChanged = TRUE;
  return TRUE;
}

// ---- Flags ---------------------------------------------------------------------------------

BOOL CWsListExItem::SetCheckState(WsListExCheckStyle state) {
  // The change mark is raised only when the state really differs, which spares a needless redraw.
  // EnableItem and SetFocusableState do the same.
  if (m_bCheck != state) m_bIsChanged = TRUE;
  m_bCheck = state;
  return TRUE;
}

BOOL CWsListExItem::EnableItem(BOOL bEnable) {
  if (m_bEnable != bEnable) m_bIsChanged = TRUE;
  m_bEnable = bEnable;
  return TRUE;
}

BOOL CWsListExItem::SetDisplayState(BOOL bDisplay) {
  m_bDisplayable = bDisplay;
  return TRUE;
}

BOOL CWsListExItem::SetFocusableState(BOOL bFocusable) {
  if (m_bFocusable != bFocusable) m_bIsChanged = TRUE;
  m_bFocusable = bFocusable;
  return TRUE;
}

BOOL CWsListExItem::SetAppInfo(void* pAppInfo) {
  m_pAppInfo = pAppInfo;
  return TRUE;
}

BOOL CWsListExItem::SetTreeItemInformation(BOOL bExpand, BOOL bHasChild, int nDepth) {
  m_bExpand = bExpand;
  m_bHasChild = bHasChild;
  m_nDepth = nDepth;
  return TRUE;
}

BOOL CWsListExItem::DeleteBitmapCache() {
  // Drops the cached picture and raises the change mark as well, so that the item counts as
  // changed at the next drawing.
  CWsListItemMemGCManager::GetInstance()->DeleteMemGC(this);
  m_bIsChanged = TRUE;
  return TRUE;
}

// Adds up the heights of the lines in use: heights 30 and 20 with a line count of 2 give 50. The
// second limit keeps the sum inside the grid even if the count is larger.
int CWsListExItem::GetItemHeight() {
  if (m_pItemFormatter == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::GetItemHeight - item formatter is NULL\n");
    return 0;
  }
  int h = 0;
  for (int l = 0; l < m_pItemFormatter->GetLineCount() && l < MAX_LISTEX_LINE; ++l)
    h += m_pItemFormatter->GetLineHeight(l);
  return h;
}

// The same sum over the zoom line count, which may take in lines that are hidden in the normal
// state: heights 30, 20 and 20 with a zoom count of 3 give 70.
int CWsListExItem::GetZoomedItemHeight() {
  if (m_pItemFormatter == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::GetItemHeight - item formatter is NULL\n");
    return 0;
  }
  int h = 0;
  for (int l = 0; l < m_pItemFormatter->GetZoomLineCount() && l < MAX_LISTEX_LINE; ++l)
    h += m_pItemFormatter->GetLineHeight(l);
  return h;
}

// ---- Texts ---------------------------------------------------------------------------------

BOOL CWsListExItem::SetText(const MCHAR* pText, int line, int column) {
  if (!IsValidCell(line, column)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::SetText - line(%d) column(%d) is invalid value\n",
                   line, column);
    return FALSE;
  }
  if (m_pItemFormatter == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::SetText - item formatter is NULL");
    return FALSE;
  }
  // Three cases follow. Null removes the text object, an empty cell gets a new one with alignment
  // and font from the formatter, and an existing object is reloaded in place without either being
  // applied again. A failed creation or reload returns before the change mark is raised.
  HTEXT& h = m_hText[line][column];
  if (pText == nullptr) {
    if (h != -1) WmTextDestroy(h);
    h = -1;
  } else if (h == -1) {
    h = NewCellText(pText, WmStrlen(pText), line, column, TRUE);
    if (h == -1) return FALSE;
  } else if (!WmTextInit(h, pText, WmStrlen(pText), WM_SRC_UNKNOW)) {
    return FALSE;
  }
  m_bIsChanged = TRUE;
  return TRUE;
}

// The string belongs to the text object, so copy it if it is needed after the cell changes or the
// item is deleted. Null stands for an empty or invalid cell.
MCHAR* CWsListExItem::GetItemText(int line, int column) {
  if (!IsValidCell(line, column) || m_hText[line][column] == -1) return nullptr;
  return const_cast<MCHAR*>(WmTextGetString(m_hText[line][column]));
}

HTEXT CWsListExItem::GetTextHandle(int line, int column) const {
  return IsValidCell(line, column) ? m_hText[line][column] : (HTEXT)-1;
}

BOOL CWsListExItem::GetItemTextNCopy(MCHAR* buf, int textSize, int line, int column) {
  if (!IsValidCell(line, column)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExItem::GetItemTextNCopy - line(%d) column(%d) is invalid value\n", line,
                   column);
    return FALSE;
  }
  if (buf == nullptr || textSize <= 0) return FALSE;
  // An empty cell is no failure: the caller gets an empty string and TRUE. FALSE is kept for an
  // invalid cell or an unusable buffer.
  if (m_hText[line][column] == -1) {
    buf[0] = 0;
    return TRUE;
  }
  // At most textSize - 1 characters, so that the terminator stays inside
  // the caller's buffer.
  WmTextStrncpy(m_hText[line][column], buf, textSize - 1);
  // Terminates the buffer whatever the copy did. With a textSize of 8, at most 7 characters are
  // asked for and buf[7] is 0.
  buf[textSize - 1] = 0;
  return TRUE;
}

// Puts together a text that SetTextToDisplayTextAll spread over several lines: "Hello " at (0,1)
// and "world" at (1,0) give "Hello world". It takes column 0 of all later lines, so separate texts
// standing there are joined on as well.
BOOL CWsListExItem::GetItemAllTextNCopy(MCHAR* buf, int textSize, int line, int column) {
  if (buf == nullptr || textSize <= 0 || !IsValidCell(line, column)) return FALSE;
  std::memset(buf, 0, sizeof(MCHAR) * (size_t)textSize);
  int len = 0;
  BOOL bFound = FALSE;
  for (int l = line; l < MAX_LISTEX_LINE; ++l) {
    // Until a text is found, the given column is searched line by line. After that the search
    // moves to column 0, where wrapping puts its continuation pieces.
    const int c = bFound ? 0 : column;
    if (m_hText[l][c] == -1) continue;
    const MCHAR* s = WmTextGetString(m_hText[l][c]);
    if (s == nullptr) continue;
    bFound = TRUE;
    const int n = PieceLength(s);
    // Equality is refused too, since the terminator needs a place: 6 characters copied plus 4 more
    // do not fit a textSize of 10. The pieces copied before stay in the buffer, terminated, though
    // the answer is FALSE.
    if (len + n >= textSize) {
      SysDebugPrintf(WS_CODE_INFO, "Text buffer size is too small ( textSize = %d )", textSize);
      REQUIRE_TEXT(len + n < textSize, "WmStrlen( mszText ) < textSize");
      return FALSE;
    }
    std::memcpy(buf + len, s, sizeof(MCHAR) * (size_t)n);
    len += n;
    buf[len] = 0;
  }
  return TRUE;
}

BOOL CWsListExItem::SetFontMode(int line, int column, WsListExFontMode mode) {
  if (!IsValidCell(line, column)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExItem::SetFontMode - line(%d) column(%d) is invalid value\n", line,
                   column);
    return FALSE;
  }
  // The mode is kept in the text object and not in the formatter, so the cell must hold a text
  // before it can be set.
  if (m_hText[line][column] == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::SetFontMode - m_hText is INVALID_HOBJ\n");
    return FALSE;
  }
  if (!WmTextSetFontMode(m_hText[line][column], mode)) return FALSE;
  m_bIsChanged = TRUE;
  return TRUE;
}

// ---- Bitmaps and sub-windows ---------------------------------------------------------------

BOOL CWsListExItem::SetBitmapItem(WmBitmap* pBitmap, BOOL bFocusState, int line, int column) {
  if (!IsValidCell(line, column)) return FALSE;
  (bFocusState ? m_pbmSelected : m_pbmNormal)[line][column] = pBitmap;
  m_bIsChanged = TRUE;
  return TRUE;
}

WmBitmap* CWsListExItem::GetBitmapItem(BOOL bFocusState, int line, int column) const {
  if (!IsValidCell(line, column)) return nullptr;
  return (bFocusState ? m_pbmSelected : m_pbmNormal)[line][column];
}

BOOL CWsListExItem::SetWindow2Item(HWIN hSubWin, VEZU::CWmKeyListener* pListener, int line,
                                   int column) {
  if (!IsValidCell(line, column)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExItem::SetWindow2Item - line(%d) column(%d) is invalid value\n", line,
                   column);
    return FALSE;
  }
  // Passing -1 empties the cell. For a window the window manager knows, the listener must be
  // attached, otherwise the cell is emptied again and the call fails. A handle it does not know is
  // stored without a listener.
  m_hItemWin[line][column] = hSubWin;
  VEZU::CWmWindow* pWin = hSubWin != -1 ? pWindowManager->GetWindow(hSubWin) : nullptr;
  if (pWin != nullptr) {
    if (pListener == nullptr || !pWin->AddKeyListener(pListener)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListExItem::SetWindow2Item - Failed to AddKeyListener to subWin.\n");
      m_hItemWin[line][column] = -1;
      return FALSE;
    }
    // Hidden until the item is drawn.
    pWindowManager->SetShowState(hSubWin, WINDOW_STATE_HIDE);
  }
  m_bIsChanged = TRUE;
  return TRUE;
}

HWIN CWsListExItem::GetSubWindow(int line, int column) const {
  if (!IsValidCell(line, column)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExItem::GetSubWindow - line(%d) column(%d) is invalid value\n", line,
                   column);
    return -1;
  }
  return m_hItemWin[line][column];
}

HWIN CWsListExItem::GetNextActionSubWindow(HWIN hCurrent) const {
  // Walks the cells line by line. A negative handle starts at the first cell, and an unknown one
  // gives -1. With windows A at (0,1) and B at (1,0), the answers for -1, A and B are A, B and -1.
  int k = 0;
  if (hCurrent >= 0) {
    int found = -1;
    for (int i = 0; i < CellCount && found < 0; ++i)
      if (m_hItemWin[i / MAX_LISTEX_COLUMN][i % MAX_LISTEX_COLUMN] == hCurrent) found = i;
    if (found < 0) return -1;
    k = found + 1;
  }
  for (; k < CellCount; ++k) {
    const HWIN h = m_hItemWin[k / MAX_LISTEX_COLUMN][k % MAX_LISTEX_COLUMN];
    if (h != -1) return h;
  }
  return -1;
}

HWIN CWsListExItem::GetPrevActionSubWindow(HWIN hCurrent) const {
  // There is no counterpart to starting from outside: a negative handle gives -1, not the last
  // window.
  if (hCurrent < 0) return -1;
  int found = -1;
  for (int i = 0; i < CellCount && found < 0; ++i)
    if (m_hItemWin[i / MAX_LISTEX_COLUMN][i % MAX_LISTEX_COLUMN] == hCurrent) found = i;
  // If hCurrent was not found, found is -1 and the loop starts at -2, so it does not run and the
  // answer is -1. The same happens for the first cell.
  for (int k = found - 1; k >= 0; --k) {
    const HWIN h = m_hItemWin[k / MAX_LISTEX_COLUMN][k % MAX_LISTEX_COLUMN];
    if (h != -1) return h;
  }
  return -1;
}

// ---- Layout (to the formatter) -------------------------------------------------------------

BOOL CWsListExItem::SetLineCount(int n) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetLineCount(n);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetZoomLineCount(int n) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetZoomLineCount(n);
  return TRUE;
}

int CWsListExItem::GetLineCount() const {
  return m_pItemFormatter != nullptr ? m_pItemFormatter->GetLineCount() : 0;
}

int CWsListExItem::GetZoomLineCount() const {
  return m_pItemFormatter != nullptr ? m_pItemFormatter->GetZoomLineCount() : 0;
}

int CWsListExItem::GetLineHeight(int line) const {
  return m_pItemFormatter != nullptr ? m_pItemFormatter->GetLineHeight(line) : 0;
}

BOOL CWsListExItem::SetLineHeight(int line, int height) {
  // The formatter judges the line number, and a refusal leaves the change mark alone. The overload
  // without a line hands one height to the formatter for the item as a whole.
  if (m_pItemFormatter == nullptr || !m_pItemFormatter->SetLineHeight(line, height)) return FALSE;
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetLineHeight(int height) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetLineHeight(height);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetSlideLineColumn(int line, int column) {
  return m_pItemFormatter != nullptr && m_pItemFormatter->SetSlideLineColumn(line, column);
}

BOOL CWsListExItem::GetSlideLineColumn(int* pLine, int* pColumn) const {
  if (m_pItemFormatter == nullptr || pLine == nullptr || pColumn == nullptr) return FALSE;
  const int l = m_pItemFormatter->GetSlideLine();
  const int c = m_pItemFormatter->GetSlideColumn();
  // The formatter may hold a position outside the grid, which means that no cell slides. The
  // outputs are then left untouched, so callers must look at the answer first.
  if (!IsValidCell(l, c)) return FALSE;
  *pLine = l;
  *pColumn = c;
  return TRUE;
}

BOOL CWsListExItem::SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) {
  // The formatter is asked first, so a refused grid does not reach the texts. It serves texts
  // created later; the loop below brings the existing ones into line, except where the entry is 0.
  if (m_pItemFormatter == nullptr || !m_pItemFormatter->SetTextAlignStyle(align)) return FALSE;
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c)
      if (m_hText[l][c] != -1 && align[l][c] != 0) WmTextSetAlign(m_hText[l][c], align[l][c]);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                                 WmPoint selected[][MAX_LISTEX_COLUMN]) {
  if (m_pItemFormatter == nullptr) return FALSE;
  // The mark is raised before the formatter answers, so even a refused call marks the item as
  // changed.
  m_bIsChanged = TRUE;
  return m_pItemFormatter->ForceBitmapPos(normal, selected);
}

BOOL CWsListExItem::SetColumnWidth(int line, const int* widths) {
  if (m_pItemFormatter == nullptr || !m_pItemFormatter->ForceColumnWidth(line, widths))
    return FALSE;
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                  COLOR normal[][MAX_LISTEX_COLUMN],
                                  COLOR selected[][MAX_LISTEX_COLUMN]) {
  return m_pItemFormatter != nullptr && m_pItemFormatter->GetColumnForm(fonts, normal, selected);
}

BOOL CWsListExItem::SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                  COLOR normal[][MAX_LISTEX_COLUMN],
                                  COLOR selected[][MAX_LISTEX_COLUMN]) {
  // Changes the formatter alone. Unlike SetTextAlignStyle, it does not go through the existing
  // text objects.
  if (m_pItemFormatter == nullptr) return FALSE;
  m_bIsChanged = TRUE;
  return m_pItemFormatter->SetColumnForm(fonts, normal, selected);
}

BOOL CWsListExItem::SetZoomDisplayLine(int line) {
  if (m_pItemFormatter == nullptr || line < 0 || line > MAX_LISTEX_LINE) return FALSE;
  m_pItemFormatter->SetDisplayLine(line);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetLeftMarginState(BOOL b) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetLeftMarginState(b);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetStyleBoxDisplay(BOOL b) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetStyleBoxDisplay(b);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]) {
  return m_pItemFormatter != nullptr && m_pItemFormatter->SetSubWindowPos(pos);
}

BOOL CWsListExItem::SetTextSwap(BOOL b) {
  if (m_pItemFormatter == nullptr) return FALSE;
  m_pItemFormatter->SetSwapColumnText(b);
  return TRUE;
}

BOOL CWsListExItem::SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap) {
  if (m_pItemFormatter == nullptr || !m_pItemFormatter->SetItemBgBitmap(state, pBitmap))
    return FALSE;
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListExItem::SetItemFormatter(CWsListExItemFormatter* pFormatter) {
  if (pFormatter == nullptr) return FALSE;
  // The item takes over the formatter and deletes it later, so it must come from new and belong to
  // no other item. Passing the current one again is allowed: the comparison keeps it from being
  // deleted while in use.
  if (pFormatter != m_pItemFormatter) delete m_pItemFormatter;
  m_pItemFormatter = pFormatter;
  m_bIsChanged = TRUE;
  return TRUE;
}

WmPoint CWsListExItem::GetDiffWithColumn(int line, int column) const {
  // An invalid cell reads as no offset, and SetDiffWithColumn silently ignores one, so callers
  // need no range check of their own.
  return IsValidCell(line, column) ? m_ptDiffWithColumn[line][column] : WmPoint{0, 0};
}

void CWsListExItem::SetDiffWithColumn(int line, int column, WmPoint pt) {
  if (IsValidCell(line, column)) m_ptDiffWithColumn[line][column] = pt;
}

// ---- Display-all wrapping ------------------------------------------------------------------

BOOL CWsListExItem::SetTextToDisplayTextAll(CWsListCtrl* pListCtrl) {
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr) return FALSE;
  // Wraps the text of the formatter's display-all cell: the first piece stays in its cell and the
  // rest goes to column 0 of the following lines, replacing what stood there. No such cell, an
  // empty one or a text that already fits counts as success and changes no text.
  CWsListExItemFormatter& f = *m_pItemFormatter;
  int line = f.GetDisplayAllLine();
  const int column = f.GetDisplayAllColumn();
  if (!IsValidCell(line, column) || m_hText[line][column] == -1) return TRUE;
  const MCHAR* s = WmTextGetString(m_hText[line][column]);
  if (s == nullptr) return TRUE;
  MCHAR text[MAX_LISTEX_TEXT + 1];
  const int total = PieceLength(s);
  // A private copy is needed because SetText below overwrites the very cell this string comes
  // from, while the later pieces are still to be read.
  std::memcpy(text, s, sizeof(MCHAR) * (size_t)total);
  text[total] = 0;

  // A cell without a font gets the list's font for good, so that measuring, the continuation lines
  // and the WmTextSetFont call all work with the same real font.
  if (f.GetColumnFont(line, column) == -1) f.SetColumnFont(line, column, pListCtrl->GetFont());
  const HFNT font = f.GetColumnFont(line, column);
  const int scrollW = WsGetShape(pListCtrl, pListCtrl->HasStyle(LISTEX_STYLE_CENTER_FOCUS)
                                                ? WS_SHAPE_SCROLL_SUB_LCD_WIDTH
                                                : WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  // The margin depends on what stands in front of the text. With a check, radio or number box it
  // is the box width plus its margin on both sides: a margin of 5 and a box of 20 make 30.
  int leftMargin = WsGetShape(pListCtrl, WS_SHAPE_LIST_LEFT_MARGIN);
  if (pListCtrl->HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO))
    leftMargin = 2 * WsGetShape(pListCtrl, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN) +
                 WsGetShape(pListCtrl, LISTEX_SHAPE_CHECK_BOX_WIDTH);
  else if (pListCtrl->HasStyle(LISTEX_STYLE_NUMBER | LISTEX_STYLE_NUMBEREX))
    leftMargin = 2 * WsGetShape(pListCtrl, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN) +
                 WsGetShape(pListCtrl, LISTEX_SHAPE_NUMBER_BOX_WIDTH);
  const int clientW = pListCtrl->GetClientRect().w;
  // A text in a later column has its column width less the scroll bar. One in column 0 has the
  // client width less scroll bar and left margin: 240 - 4 - 6 = 230.
  int room =
      column != 0 ? f.GetColumnWidth(line, column) - scrollW : clientW - scrollW - leftMargin;
  if (TextWidth(font, text, total) <= room) return TRUE;

  int start = 0;
  int col = column;
  for (;;) {
    const int rest = total - start;
    int n = rest;
    // Splitting needs a further line, within both the formatter's maximum and the grid. The last
    // allowed line takes the whole rest even if too wide. If 10 characters fit per line, 25 are
    // split into 10, 10 and 5, but with two lines allowed into 10 and 15.
    if (line < f.GetMaxLineCount() - 1 && line < MAX_LISTEX_LINE - 1 &&
        TextWidth(font, text + start, rest) > room) {
      // The longest prefix that fits (at least one character, so that the
      // wrapping always moves on).
      n = 1;
      while (n < rest && TextWidth(font, text + start, n + 1) <= room) ++n;
    }
    // SetText reads up to the terminator, so the piece is ended in place for the call and the
    // character put back afterwards. When the piece reaches the end of the text, the character
    // saved is the terminator itself, for which the buffer has its extra place.
    MCHAR saved = text[start + n];
    text[start + n] = 0;
    const BOOL ok = SetText(text + start, line, col);
    text[start + n] = saved;
    // The pieces placed so far remain in their cells, so after FALSE the item is partly wrapped.
    if (!ok) return FALSE;
    // Alignment and font are set again here because SetText applies neither when it reloads an
    // existing text.
    const WsListExAlignStyle align = f.GetTextAlignStyle(line, col);
    if (align != 0) WmTextSetAlign(m_hText[line][col], align);
    WmTextSetFont(m_hText[line][col], f.GetColumnFont(line, col));
    start += n;
    if (start >= total) break;
    ++line;
    col = 0;
    // The new line's first cell gets the full width less the scroll bar, while the room for
    // measuring also leaves out the left margin. From the second piece on, the width of the
    // original column no longer matters.
    f.SetCellWidth(line, 0, clientW - scrollW);
    f.SetColumnFont(line, 0, font);
    room = clientW - scrollW - leftMargin;
    // The line count grows by one per continuation line, which makes GetItemHeight include it: an
    // item of one line wrapped into three pieces ends with a count of 3.
    f.SetLineCount(f.GetLineCount() + 1);
  }
  // Moves the slide cell to the line of the last piece, the one piece that may still be wider than
  // its room.
  f.SetSlideLineColumn(line, 0);
  m_bIsChanged = TRUE;
  return TRUE;
}
