// The edit area's fonts, font modes and text colours of ranges
// (CWsEditArea.h): every character of a page carries its own style beside
// its code (the page's pStyles); an application sets one for the
// selection, for a whole page, or for what is typed next at the cursor,
// and new characters take the style typed at their place. The styles are
// handed to the text object each time it is laid out again from the
// pages, so they live as long as their characters whatever the engine and
// the edit operations do to the text.
//
// Part of the widget library's edit area; relies on the abstract editor's
// selection, the graphics core's text objects (ranges of fonts, modes and
// colours) and the window core.
#include <cstring>

#include "CWsEditArea.h"

namespace {

// The text object's font mode for an application's WmFontMode.
INT32 EaStyleHostMode(int mode) {
  switch (mode) {
    case WM_FONTMODE_UNDERLINE:
      return WM_FONT_MODE_UNDERLINE;
    case WM_FONTMODE_STRIKETHROUGH:
      return WM_FONT_MODE_STRIKETHROUGH;
    case WM_FONTMODE_REVERSE:
      return WM_FONT_MODE_REVERSE;
    case WM_FONTMODE_OUTLINE:
      return WM_FONT_MODE_OUTLINE;
    default:
      return WM_FONT_MODE_NORMAL;
  }
}

void EaStyleSet(WsEditAreaCharStyle* p, UINT8 flag, const WsEditAreaCharStyle& v) {
  if ((flag & EDITAREA_STYLE_HAS_FONT) != 0) p->hFont = v.hFont;
  if ((flag & EDITAREA_STYLE_HAS_MODE) != 0) p->fontMode = v.fontMode;
  if ((flag & EDITAREA_STYLE_HAS_COLOR) != 0) p->color = v.color;
  p->flags |= flag;
}

}  // namespace

int CWsEditArea::GetPageIndex(const WsEditAreaPage* pPage) const {
  for (int i = 0; i < m_pageCount; i++)
    if (m_pPages[i] == pPage) return i;
  return -1;
}

WsEditAreaCharStyle CWsEditArea::StyleForInsert(const WsEditAreaPage* p, int at) const {
  if (p == nullptr) return WsEditAreaCharStyle{};
  if (m_bPendingStyle && m_pendingPos == GetPageOffset(GetPageIndex(p)) + at) return m_pendingStyle;
  if (at > 0 && at <= p->length) return p->pStyles[at - 1];
  if (at == 0 && p->length > 0) return p->pStyles[0];
  return WsEditAreaCharStyle{};
}

void CWsEditArea::ChangeStyles(int start, int end, UINT8 flag, const WsEditAreaCharStyle& value) {
  int offset = 0;
  for (int i = 0; i < m_pageCount; i++) {
    WsEditAreaPage* p = m_pPages[i];
    for (int k = 0; k < p->length; k++)
      if (offset + k >= start && offset + k < end) EaStyleSet(&p->pStyles[k], flag, value);
    offset += p->length;
  }
}

void CWsEditArea::ApplyTextStyles(BOOL bColours, BOOL bFonts) {
  if (m_hText == -1 || m_hText == 0 || !WmTextIsValid(m_hText)) return;
  const int total = GetTotalLength();
  if (WmTextGetLength(m_hText) != total) return;
  INT32 rangeStart = 0, rangeLength = 0;
  WmTextGetRange(m_hText, &rangeStart, &rangeLength);
  if (bFonts) {
    WmTextSetRangeFont(m_hText, 0, total, 0);
    WmTextSetRangeFontMode(m_hText, 0, total, -1);
  }
  // Runs of characters with the same value are handed over at once.
  int pos = 0;
  for (int i = 0; i < m_pageCount; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    for (int k = 0; k < p->length;) {
      const WsEditAreaCharStyle& st = p->pStyles[k];
      int e = k + 1;
      while (e < p->length && p->pStyles[e] == st) e++;
      const int n = e - k;
      if (bFonts && (st.flags & EDITAREA_STYLE_HAS_FONT) != 0)
        WmTextSetRangeFont(m_hText, pos, n, st.hFont);
      if (bFonts && (st.flags & EDITAREA_STYLE_HAS_MODE) != 0)
        WmTextSetRangeFontMode(m_hText, pos, n, EaStyleHostMode(st.fontMode));
      if (bColours && (st.flags & EDITAREA_STYLE_HAS_COLOR) != 0) {
        WmTextSetRange(m_hText, pos, n);
        WmTextSetFontFgColor(m_hText, st.color);
      }
      pos += n;
      k = e;
    }
  }
  WmTextSetRange(m_hText, rangeStart, rangeLength);
}

BOOL CWsEditArea::ChangePendingStyle(UINT8 flag, const WsEditAreaCharStyle& value) {
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  if (!m_bPendingStyle || m_pendingPos != pos) {
    m_pendingStyle = StyleForInsert(m_pCurPage, pos - m_curPageOffset);
    m_pendingPos = pos;
  }
  EaStyleSet(&m_pendingStyle, flag, value);
  m_bPendingStyle = TRUE;
  return TRUE;
}

BOOL CWsEditArea::ChangeBlockStyle(UINT8 flag, const WsEditAreaCharStyle& value, BOOL bColours) {
  PullEngine();
  if (m_pCurPage == nullptr) return FALSE;
  int start = 0, length = 0;
  if (!GetBlockRange(&start, &length)) return ChangePendingStyle(flag, value);
  ChangeStyles(start, start + length, flag, value);
  ApplyTextStyles(bColours);
  // The lines may have changed their height.
  if (flag == EDITAREA_STYLE_HAS_FONT) m_bCursorChange = TRUE;
  return TRUE;
}

BOOL CWsEditArea::ChangePageStyle(int pageNum, UINT8 flag, const WsEditAreaCharStyle& value,
                                  BOOL bColours) {
  PullEngine();
  if (pageNum == EDITAREA_NO_PAGE) pageNum = m_curPageNum;
  const WsEditAreaPage* p = GetPage(pageNum);
  if (p == nullptr) return FALSE;
  const int offset = GetPageOffset(pageNum);
  ChangeStyles(offset, offset + p->length, flag, value);
  ApplyTextStyles(bColours);
  return TRUE;
}

BOOL CWsEditArea::SetTextFont(HFNT hFont) {
  WsEditAreaCharStyle v = {};
  v.hFont = hFont;
  return ChangeBlockStyle(EDITAREA_STYLE_HAS_FONT, v, FALSE);
}

BOOL CWsEditArea::SetTextFontMode(int fontMode) {
  if (fontMode < WM_FONTMODE_NORMAL || fontMode >= WM_FONTMODE_MAX) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::setTextFontMode: font mode %d is invalid\n",
                   fontMode);
    return FALSE;
  }
  WsEditAreaCharStyle v = {};
  v.fontMode = (UINT8)fontMode;
  return ChangeBlockStyle(EDITAREA_STYLE_HAS_MODE, v, FALSE);
}

BOOL CWsEditArea::SetTextFontColor(COLOR color) {
  WsEditAreaCharStyle v = {};
  v.color = color;
  return ChangeBlockStyle(EDITAREA_STYLE_HAS_COLOR, v, TRUE);
}

BOOL CWsEditArea::SetPageFont(HFNT hFont, int pageNum) {
  WsEditAreaCharStyle v = {};
  v.hFont = hFont;
  if (!ChangePageStyle(pageNum, EDITAREA_STYLE_HAS_FONT, v, FALSE)) return FALSE;
  if (m_bInit && m_hText != -1 && m_hText != 0) {
    // Laid out again: from the top, then back to the cursor.
    WmTextMakeInfo(m_hText);
    WmTextLineSetFirstDisplayY(m_hText, 0);
    ScrollToCursor();
    WmTextSetCurIndex(m_hText, m_curPos);
  }
  return TRUE;
}

BOOL CWsEditArea::SetPageFontColor(COLOR color, int pageNum) {
  WsEditAreaCharStyle v = {};
  v.color = color;
  return ChangePageStyle(pageNum, EDITAREA_STYLE_HAS_COLOR, v, TRUE);
}

BOOL CWsEditArea::GetCharStyleAt(int pos, WsEditAreaCharStyle* pStyle) const {
  if (pStyle == nullptr || pos < 0) return FALSE;
  const_cast<CWsEditArea*>(this)->PullEngine();
  int at = 0;
  const WsEditAreaPage* p = PageAtPos(pos, &at);
  if (p == nullptr) return FALSE;
  *pStyle = p->pStyles[at];
  return TRUE;
}
