// The layout record of extended-list items (CWsListExItemFormatter,
// CWsListExItem.h): initial values, application settings, the cell grid
// read from a resource form and the theme's fonts and colours.
//
// Relies on the list model (window, font, form, style set), the colour and
// font configuration, the style sets, the resource manager's forms and the
// NV manager (theme style, cover display text colour).
#include <cstring>

#include "CWsListCtrl.h"
#include "CWsListExItem.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "StyleSet/CWsStyleSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Words of a cell's form item after its two header words.
enum ListExFormWord : int {
  FORM_WORD_WIDTH = 2,
  FORM_WORD_FONT = 3,
  FORM_WORD_NORMAL_X = 4,
  FORM_WORD_NORMAL_Y = 5,
  FORM_WORD_SELECTED_X = 6,
  FORM_WORD_SELECTED_Y = 7,
  FORM_WORD_WINDOW_X = 8,
  FORM_WORD_WINDOW_Y = 9,
};
constexpr COLOR LISTEX_COVER_SELECTED_TEXT = 0xFFFF;

template <typename T>
void FillGrid(T (&grid)[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN], T value) {
  for (auto& row : grid)
    for (T& cell : row) cell = value;
}

template <typename T>
void CopyGrid(T (&dst)[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN], const T src[][MAX_LISTEX_COLUMN]) {
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) dst[l][c] = src[l][c];
}

// One raw word of a form item, 0 when the item is shorter.
INT32 FormWord(const RsrcFormSeq_t* pItem, int word) { return word < pItem[1] ? pItem[word] : 0; }
}  // namespace

CWsListExItemFormatter::CWsListExItemFormatter() { Initialize(0, 0, 0, nullptr); }

CWsListExItemFormatter::CWsListExItemFormatter(int lineCount, int lineHeight, int zoomLineCount,
                                               int columnW[][MAX_LISTEX_COLUMN]) {
  Initialize(lineCount, lineHeight, zoomLineCount, columnW);
}

CWsListExItemFormatter::CWsListExItemFormatter(const CWsListExItemFormatter& other) {
  *this = other;
}

CWsListExItemFormatter& CWsListExItemFormatter::operator=(const CWsListExItemFormatter& other) {
  if (this == &other) return *this;
  std::memcpy(m_columnW, other.m_columnW, sizeof(m_columnW));
  m_lineCount = other.m_lineCount;
  std::memcpy(m_lineHeight, other.m_lineHeight, sizeof(m_lineHeight));
  m_slideLine = other.m_slideLine;
  m_slideColumn = other.m_slideColumn;
  m_displayLine = other.m_displayLine;
  m_zoomLineCount = other.m_zoomLineCount;
  m_displayAllLine = other.m_displayAllLine;
  m_displayAllColumn = other.m_displayAllColumn;
  m_maxLineCount = other.m_maxLineCount;
  m_bSwapColumnText = other.m_bSwapColumnText;
  std::memcpy(m_pbmItemBg, other.m_pbmItemBg, sizeof(m_pbmItemBg));
  std::memcpy(m_columnFont, other.m_columnFont, sizeof(m_columnFont));
  std::memcpy(m_columnColorNormal, other.m_columnColorNormal, sizeof(m_columnColorNormal));
  std::memcpy(m_columnColorSelected, other.m_columnColorSelected, sizeof(m_columnColorSelected));
  std::memcpy(m_textAlignStyle, other.m_textAlignStyle, sizeof(m_textAlignStyle));
  std::memcpy(m_ptNormal, other.m_ptNormal, sizeof(m_ptNormal));
  std::memcpy(m_ptSelected, other.m_ptSelected, sizeof(m_ptSelected));
  std::memcpy(m_hItemWin, other.m_hItemWin, sizeof(m_hItemWin));
  std::memcpy(m_ptItemWin, other.m_ptItemWin, sizeof(m_ptItemWin));
  m_bStyleBoxDisplay = other.m_bStyleBoxDisplay;
  m_bLeftMargin = other.m_bLeftMargin;
  m_itemFormData = other.m_itemFormData;
  std::memcpy(m_colCnt, other.m_colCnt, sizeof(m_colCnt));
  m_bUserSet = other.m_bUserSet;
  return *this;
}

CWsListExItemFormatter::~CWsListExItemFormatter() {}

COLOR CWsListExItemFormatter::DefaultNormalColor() const {
  return NvGetInt(NV_SI_MY_THEME_STYLE) == LISTEX_THEME_STYLE_SYS_TEXT
             ? CWsLibGetSysColor(LISTEX_THEME_SYS_TEXT_COLOR)
             : CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TEXT);
}

BOOL CWsListExItemFormatter::Initialize(int lineCount, int lineHeight, int zoomLineCount,
                                        int columnW[][MAX_LISTEX_COLUMN]) {
  if (columnW != nullptr)
    CopyGrid(m_columnW, columnW);
  else
    FillGrid(m_columnW, 0);
  m_lineCount = lineCount;
  for (int& h : m_lineHeight) h = lineHeight;
  m_slideLine = 0;
  m_slideColumn = 0;
  m_displayLine = 0;
  m_zoomLineCount = zoomLineCount;
  m_displayAllLine = 0;
  m_displayAllColumn = 0;
  m_maxLineCount = MAX_LISTEX_LINE;
  m_bSwapColumnText = FALSE;
  for (WmBitmap*& p : m_pbmItemBg) p = nullptr;
  FillGrid(m_columnFont, (HFNT)-1);
  FillGrid(m_columnColorNormal, DefaultNormalColor());
  FillGrid(m_columnColorSelected, CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_TEXT));
  FillGrid(m_textAlignStyle, LISTEX_ALIGN_DEFAULT);
  FillGrid(m_ptNormal, WmPoint{0, 0});
  FillGrid(m_ptSelected, WmPoint{0, 0});
  FillGrid(m_hItemWin, (HWIN)-1);
  FillGrid(m_ptItemWin, WmPoint{0, 0});
  m_bStyleBoxDisplay = TRUE;
  m_bLeftMargin = TRUE;
  m_itemFormData = -1;
  for (int& n : m_colCnt) n = 0;
  m_bUserSet = FALSE;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetItemFormat(int lineCount, int lineHeight, int zoomLineCount,
                                           int columnW[][MAX_LISTEX_COLUMN]) {
  m_lineCount = lineCount;
  for (int& h : m_lineHeight) h = lineHeight;
  m_zoomLineCount = zoomLineCount;
  if (columnW != nullptr && m_itemFormData == -1) CopyGrid(m_columnW, columnW);
  return TRUE;
}

BOOL CWsListExItemFormatter::SetItemFormData(CWsListCtrl* pListCtrl,
                                             const int colCnt[MAX_LISTEX_LINE], int itemFormData) {
  if (pListCtrl == nullptr || colCnt == nullptr || itemFormData == -1) return FALSE;
  m_itemFormData = itemFormData;
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    m_colCnt[l] =
        colCnt[l] < 0 ? 0 : (colCnt[l] > MAX_LISTEX_COLUMN ? MAX_LISTEX_COLUMN : colCnt[l]);
  return GetItemFormData(pListCtrl);
}

BOOL CWsListExItemFormatter::ReloadItemFormData(CWsListCtrl* pListCtrl) {
  if (pListCtrl == nullptr || m_itemFormData == -1) return FALSE;
  return GetItemFormData(pListCtrl);
}

BOOL CWsListExItemFormatter::GetItemFormData(CWsListCtrl* pListCtrl) {
  const WmForm_t& form = pListCtrl->GetWindowForm();
  if (form.used != 1) return FALSE;
  const INT32 moduleId = form.iApp;
  int j = 0;  // cells fetched so far over all lines
  for (int l = 0; l < MAX_LISTEX_LINE; ++l) {
    for (int c = 0; c < m_colCnt[l]; ++c) {
      const RsrcFormSeq_t* p =
          RsrcFormGetItem(moduleId, m_itemFormData, LISTEX_FORM_FIRST_CELL_ITEM + j);
      if (p == nullptr) break;  // the next line tries the same item again
      ++j;
      m_columnW[l][c] = FormWord(p, FORM_WORD_WIDTH);
      const INT32 font = FormWord(p, FORM_WORD_FONT);
      if (font == -1) {
        if (l == 0 && pListCtrl->HasStyle(LISTEX_STYLE_WHEELLIST))
          pListCtrl->SetFont(WsGetFont(pListCtrl, WS_FONT_LIST_FOR_WHEELLIST));
        m_columnFont[l][c] = pListCtrl->GetFont();
      } else {
        m_columnFont[l][c] = (HFNT)font;
      }
      m_ptNormal[l][c] = {FormWord(p, FORM_WORD_NORMAL_X), FormWord(p, FORM_WORD_NORMAL_Y)};
      m_ptSelected[l][c] = {FormWord(p, FORM_WORD_SELECTED_X), FormWord(p, FORM_WORD_SELECTED_Y)};
      m_ptItemWin[l][c] = {FormWord(p, FORM_WORD_WINDOW_X), FormWord(p, FORM_WORD_WINDOW_Y)};
    }
  }
  return TRUE;
}

BOOL CWsListExItemFormatter::InitColumnForm(CWsListCtrl* pListCtrl) {
  if (pListCtrl == nullptr || pWindowManager->IsTouchScreen()) return FALSE;
  if (pListCtrl->GetDestinationScreen() == SCREEN_1) {
    SetAllColumnColor(RGB32toRGB555((UINT32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR)),
                      LISTEX_COVER_SELECTED_TEXT);
  } else if (CWsStyleSet* pSet = CWsStyleSet::GetLocal(pListCtrl->GetHandle()); pSet != nullptr) {
    CWsStyleSetItem* pNormal = pSet->GetItem(WS_STYLE_LIST_TEXT);
    CWsStyleSetItem* pSelected = pSet->GetItem(WS_STYLE_LIST_TEXT_FOCUS);
    if (pNormal != nullptr)
      FillGrid(m_columnColorNormal, RGB32toRGB555(pNormal->GetColorWithBrightness()));
    if (pSelected != nullptr)
      FillGrid(m_columnColorSelected, RGB32toRGB555(pSelected->GetColorWithBrightness()));
  }
  FillGrid(m_columnFont, pListCtrl->GetFont());
  return TRUE;
}

void CWsListExItemFormatter::SetAllColumnColor(COLOR normal, COLOR selected) {
  FillGrid(m_columnColorNormal, normal);
  FillGrid(m_columnColorSelected, selected);
}

BOOL CWsListExItemFormatter::SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                           COLOR normal[][MAX_LISTEX_COLUMN],
                                           COLOR selected[][MAX_LISTEX_COLUMN]) {
  if (fonts != nullptr) CopyGrid(m_columnFont, fonts);
  if (normal != nullptr) CopyGrid(m_columnColorNormal, normal);
  if (selected != nullptr) CopyGrid(m_columnColorSelected, selected);
  m_bUserSet = TRUE;
  return TRUE;
}

BOOL CWsListExItemFormatter::GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                           COLOR normal[][MAX_LISTEX_COLUMN],
                                           COLOR selected[][MAX_LISTEX_COLUMN]) const {
  for (int l = 0; l < MAX_LISTEX_LINE; ++l) {
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
      if (fonts != nullptr) fonts[l][c] = m_columnFont[l][c];
      if (normal != nullptr) normal[l][c] = m_columnColorNormal[l][c];
      if (selected != nullptr) selected[l][c] = m_columnColorSelected[l][c];
    }
  }
  return TRUE;
}

BOOL CWsListExItemFormatter::SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                                          WmPoint selected[][MAX_LISTEX_COLUMN]) {
  if (m_itemFormData != -1) return TRUE;
  return ForceBitmapPos(normal, selected);
}

BOOL CWsListExItemFormatter::ForceBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                                            WmPoint selected[][MAX_LISTEX_COLUMN]) {
  if (normal != nullptr) CopyGrid(m_ptNormal, normal);
  if (selected != nullptr) CopyGrid(m_ptSelected, selected);
  return TRUE;
}

BOOL CWsListExItemFormatter::SetColumnWidth(int line, const int* widths) {
  if (m_itemFormData != -1) return FALSE;
  return ForceColumnWidth(line, widths);
}

BOOL CWsListExItemFormatter::ForceColumnWidth(int line, const int* widths) {
  if (!IsValidLine(line) || widths == nullptr) return FALSE;
  for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) m_columnW[line][c] = widths[c];
  return TRUE;
}

BOOL CWsListExItemFormatter::SetLineHeight(int line, int height) {
  if (!IsValidLine(line)) return FALSE;
  m_lineHeight[line] = height;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetLineHeight(int height) {
  for (int& h : m_lineHeight) h = height;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]) {
  if (m_itemFormData != -1) return FALSE;
  if (pos != nullptr) CopyGrid(m_ptItemWin, pos);
  return TRUE;
}

BOOL CWsListExItemFormatter::SetSlideLineColumn(int line, int column) {
  if (!IsValidCell(line, column)) return FALSE;
  m_slideLine = line;
  m_slideColumn = column;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetMaxItemLineCnt(int n) {
  if (n > MAX_LISTEX_LINE) return FALSE;
  m_maxLineCount = n;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) {
  if (align == nullptr) return FALSE;
  CopyGrid(m_textAlignStyle, align);
  return TRUE;
}

BOOL CWsListExItemFormatter::SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap) {
  if (state < LISTEX_ITEMSTATE_NORMAL || state >= LISTEX_ITEMSTATE_MAX) return FALSE;
  m_pbmItemBg[state] = pBitmap;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetColumnFont(int line, int column, HFNT hFont) {
  if (!IsValidCell(line, column)) return FALSE;
  m_columnFont[line][column] = hFont;
  return TRUE;
}

BOOL CWsListExItemFormatter::SetCellWidth(int line, int column, int width) {
  if (!IsValidCell(line, column)) return FALSE;
  m_columnW[line][column] = width;
  return TRUE;
}

int CWsListExItemFormatter::GetLineHeight(int line) const {
  return IsValidLine(line) ? m_lineHeight[line] : 0;
}

int CWsListExItemFormatter::GetColCnt(int line) const {
  return IsValidLine(line) ? m_colCnt[line] : 0;
}

int CWsListExItemFormatter::GetColumnWidth(int line, int column) const {
  return IsValidCell(line, column) ? m_columnW[line][column] : 0;
}

HFNT CWsListExItemFormatter::GetColumnFont(int line, int column) const {
  return IsValidCell(line, column) ? m_columnFont[line][column] : (HFNT)-1;
}

COLOR CWsListExItemFormatter::GetColumnColor(int line, int column, BOOL bSelected) const {
  if (!IsValidCell(line, column)) return 0;
  return bSelected ? m_columnColorSelected[line][column] : m_columnColorNormal[line][column];
}

WsListExAlignStyle CWsListExItemFormatter::GetTextAlignStyle(int line, int column) const {
  return IsValidCell(line, column) ? m_textAlignStyle[line][column] : LISTEX_ALIGN_DEFAULT;
}

WmPoint CWsListExItemFormatter::GetBitmapPos(int line, int column, BOOL bSelected) const {
  if (!IsValidCell(line, column)) return WmPoint{0, 0};
  return bSelected ? m_ptSelected[line][column] : m_ptNormal[line][column];
}

WmPoint CWsListExItemFormatter::GetSubWindowPos(int line, int column) const {
  return IsValidCell(line, column) ? m_ptItemWin[line][column] : WmPoint{0, 0};
}

HWIN CWsListExItemFormatter::GetItemWindow(int line, int column) const {
  return IsValidCell(line, column) ? m_hItemWin[line][column] : (HWIN)-1;
}

WmBitmap* CWsListExItemFormatter::GetItemBgBitmap(WsListExItemState state) const {
  return state >= LISTEX_ITEMSTATE_NORMAL && state < LISTEX_ITEMSTATE_MAX ? m_pbmItemBg[state]
                                                                          : nullptr;
}
