// The message composer's counters of the edit area (CWsEditArea.h): the
// application's own remaining text and the attachment and message
// bitmaps, the remaining count the main window's indicator shows, and the
// dashboard a composer (EDITAREA_STYLE_UC with INDEX or PAGENUMBER) draws
// on a handset without touch screen: a strip below the box with the page
// counter and the attachment icon, or, rotating with the screen
// (EDITAREA_STYLE_UC_AUTOROTATE), a column on the left that also shows the
// remaining count.
//
// Part of the widget library's edit area; relies on the abstract editor's
// indicator link, the font configuration, the widget library's screen
// queries, the graphics core's drawing and the text helpers.
#include <cstdio>

#include "CWsEditArea.h"
#include "CWsIndicator.h"
#include "Config/WsConfig.h"
#include "WsSysBitmap.h"
#include "wmtext/WmText.h"

namespace {

constexpr INT32 kEaDashFont = 19;  // the dashboard's font in the font configuration

// Dashboard colours, focused and not: the strip, the remaining count, the
// page counter.
constexpr INT32 kEaDashRect[2] = {WS_COLOR_EDITAREA_FOCUS_INDEX_RECT,
                                  WS_COLOR_EDITAREA_NOFOCUS_INDEX_RECT};
constexpr INT32 kEaDashIndexText[2] = {WS_COLOR_EDITAREA_FOCUS_INDEX_TEXT,
                                       WS_COLOR_EDITAREA_NOFOCUS_INDEX_TEXT};
constexpr INT32 kEaDashPageText[2] = {WS_COLOR_EDITAREA_FOCUS_PAGENUM_TEXT,
                                      WS_COLOR_EDITAREA_NOFOCUS_PAGENUM_TEXT};

BOOL EaDashHorizontal() { return CWsLibGetScreenWidth(SCREEN_0) > CWsLibGetScreenHeight(SCREEN_0); }

int EaDashTextWidth(HGC hGC, const MCHAR* text) {
  INT32 w = 0, h = 0;
  if (!WmGetGCTextExtent(hGC, text, &w, &h)) return 0;
  return w;
}

int EaDashTextHeight(HGC hGC) {
  static const MCHAR kProbe[2] = {'0', 0};
  INT32 w = 0, h = 0;
  if (!WmGetGCTextExtent(hGC, kProbe, &w, &h)) return 0;
  return h;
}

void EaDashToMchar(MCHAR* out, int size, const char* in) {
  int i = 0;
  for (; i < size - 1 && in[i] != 0; i++) out[i] = (MCHAR)(unsigned char)in[i];
  out[i] = 0;
}

// One of the dashboard's icons: its bitmap, and its place when one is given
// (else the place it had).
BOOL EaDashSetIcon(WmBitmap** ppbmIcon, WmPoint* pptIcon, WmBitmap* pbm, const WmPoint* ppt) {
  *ppbmIcon = pbm;
  if (ppt != nullptr) *pptIcon = *ppt;
  return TRUE;
}

}  // namespace

BOOL CWsEditArea::SetUCRemainByteText(const MCHAR* pText) {
  if (!ASSERT_TEXT(pText != nullptr, "pText")) return FALSE;
  int n = 0;
  while (n < EDITAREA_UC_BYTE_TEXT_LENGTH && pText[n] != 0) {
    m_mszUCByteText[n] = pText[n];
    n++;
  }
  m_mszUCByteText[n] = 0;
  return TRUE;
}

BOOL CWsEditArea::GetUCRemainByteText(MCHAR* pText, int length) const {
  if (pText == nullptr || length < 0) return FALSE;
  const int max = length < EDITAREA_UC_BYTE_TEXT_LENGTH ? length : EDITAREA_UC_BYTE_TEXT_LENGTH;
  int n = 0;
  while (n < max && m_mszUCByteText[n] != 0) {
    pText[n] = m_mszUCByteText[n];
    n++;
  }
  pText[n] = 0;
  return TRUE;
}

BOOL CWsEditArea::SetUCAttatchBitmap(WmBitmap* pbm, const WmPoint* ppt) {
  return EaDashSetIcon(&m_pbmAttatchBitmap, &m_ptAttatch, pbm, ppt);
}

BOOL CWsEditArea::SetUCMessageBitmap(WmBitmap* pbm, const WmPoint* ppt) {
  return EaDashSetIcon(&m_pbmMessageBitmap, &m_ptMessage, pbm, ppt);
}

BOOL CWsEditArea::SetIndicatorRemainByte(int remain) {
  CWsIndicator* pIndicator = GetIndicator();
  if (pIndicator == nullptr) return FALSE;
  if (m_bDrawUCByteText && remain != -1) {
    // Only a short text fits the indicator's count.
    static const MCHAR kEmpty[1] = {0};
    const int n = WmStrlen(m_mszUCByteText);
    return pIndicator->SetSRemainByte(GetHandle(), n >= 1 && n <= 9 ? m_mszUCByteText : kEmpty);
  }
  return CWsEdit::SetIndicatorRemainByte(remain);
}

void CWsEditArea::MakePageCounterText(char* out, size_t size, BOOL bSpaced) {
  if (m_iSMSPageNumber > EDITAREA_UC_PAGE_NUMBER_MAX)
    m_iSMSPageNumber = EDITAREA_UC_PAGE_NUMBER_MAX;
  if (m_bSMSPageNumber) {
    snprintf(out, size, "%d", m_iSMSPageNumber);
    return;
  }
  MakePageLineNumberInfo();
  snprintf(out, size, bSpaced ? "%d / %d" : "%d/%d", m_curPageNum + 1, m_totalPageNum);
}

BOOL CWsEditArea::DrawUCDashboard(HGC hGC) {
  const INT32 s = GetWindowStyle();
  const int f = IsFocused() ? 0 : 1;
  WmSetFont(hGC, (s & EDITAREA_STYLE_DEFINE_FONT) != 0 ? GetFont()
                                                       : CWsFontConfig::GetGlobalFont(kEaDashFont));
  const WmRect wr = GetWindowRect();
  const int sh = WsGetShape(this, WS_SHAPE_EDITAREA_UC_INDEX_RECT_HEIGHT);
  const int sy = wr.h - sh;
  WmDrawFilledRect(hGC, WsGetColor(this, kEaDashRect[f]), 0, sy, wr.w, sh);
  if ((s & EDITAREA_STYLE_DRAW_BORDER) != 0)
    WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_LINE), 0, wr.h - 1,
                     wr.w, 1);
  if ((s & EDITAREA_STYLE_PAGENUMBER) != 0) {
    char text[24] = {};
    MCHAR msz[24] = {};
    MakePageCounterText(text, sizeof(text), TRUE);
    EaDashToMchar(msz, 24, text);
    // The page icon, when the handset has one, stands before the counter,
    // centred in the strip (an odd pixel goes below).
    int iconW = 0;
    if (gpbmPageNumber != nullptr) {
      iconW = gpbmPageNumber->rectW;
      WmDrawBitmap(hGC, WsGetShape(this, WS_SHAPE_EDITAREA_PAGE_BITMAP_MARGINE),
                   sy + (sh - gpbmPageNumber->rectH) / 2, gpbmPageNumber);
    }
    WmSetFgColor(hGC, WsGetColor(this, kEaDashPageText[f]));
    WmDrawText(hGC,
               WsGetShape(this, WS_SHAPE_EDITAREA_PAGE_LEFT_MARGINE) +
                   WsGetShape(this, WS_SHAPE_EDITAREA_PAGE_BITMAP_MARGINE) + iconW,
               sy + WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_BOX_TOP_MARGIN), msz);
  }
  if (m_pbmAttatchBitmap != nullptr) {
    const WmBitmap* pbm = m_pbmAttatchBitmap;
    const int x = m_ptAttatch.x != -1 ? m_ptAttatch.x : wr.w * 3 / 4 - pbm->rectW;
    const int y = m_ptAttatch.x != -1 ? m_ptAttatch.y : sy + (sh - pbm->rectH + 1) / 2;
    WmDrawBitmap(hGC, x, y, pbm);
  }
  return TRUE;
}

BOOL CWsEditArea::DrawUCDashboardWhenRotated(HGC hGC) {
  const INT32 s = GetWindowStyle();
  const int f = IsFocused() ? 0 : 1;
  WmSetFont(hGC, (s & EDITAREA_STYLE_DEFINE_FONT) != 0 ? GetFont()
                                                       : CWsFontConfig::GetGlobalFont(kEaDashFont));
  // The remaining count: the application's text, else the number.
  MCHAR remain[EDITAREA_UC_BYTE_TEXT_LENGTH + 1] = {};
  if (m_bDrawUCByteText) {
    GetUCRemainByteText(remain, EDITAREA_UC_BYTE_TEXT_LENGTH);
  } else {
    char text[16] = {};
    snprintf(text, sizeof(text), "%d", m_remainLength < 0 ? 0 : m_remainLength);
    EaDashToMchar(remain, EDITAREA_UC_BYTE_TEXT_LENGTH + 1, text);
  }
  char pageText[24] = {};
  MCHAR page[24] = {};
  const WmRect wr = GetWindowRect();
  const WmRect& box = m_dspTextBoxRect;
  if (EaDashHorizontal()) {
    const int cw = WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_RECT_WIDTH);
    const int cx = box.x - cw;
    const int margin = WsGetShape(this, WS_SHAPE_EDITAREA_UC_BORDER_MARGIN);
    WmDrawFilledRect(hGC, WsGetColor(this, kEaDashRect[f]), cx, box.y, cw, box.h);
    WmSetFgColor(hGC, WsGetColor(this, kEaDashIndexText[f]));
    WmDrawText(hGC, cx + (cw - EaDashTextWidth(hGC, remain) - margin) / 2,
               box.y + box.h - WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_BOTTOM_MARGIN) -
                   EaDashTextHeight(hGC),
               remain);
    if ((s & EDITAREA_STYLE_PAGENUMBER) != 0) {
      MakePageCounterText(pageText, sizeof(pageText), FALSE);
      EaDashToMchar(page, 24, pageText);
      WmSetFgColor(hGC, WsGetColor(this, kEaDashPageText[f]));
      WmDrawText(hGC, cx + (cw - EaDashTextWidth(hGC, page) - margin) / 2,
                 box.y + WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_BOTTOM_MARGIN), page);
    }
    if (m_pbmAttatchBitmap != nullptr) {
      const WmBitmap* pbm = m_pbmAttatchBitmap;
      const int x = m_ptAttatch.x != -1 ? m_ptAttatch.x : cx + (cw - pbm->rectW - margin) / 2;
      const int y =
          m_ptAttatch.x != -1
              ? m_ptAttatch.y
              : box.y + (box.h - WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_ITEM_HEIGHT)) / 2;
      WmDrawBitmap(hGC, x, y, pbm);
    }
    return TRUE;
  }
  const int sh = WsGetShape(this, WS_SHAPE_EDITAREA_UC_INDEX_RECT_HEIGHT);
  const int sy = wr.h - sh;
  const int ty = sy + WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_BOX_TOP_MARGIN);
  WmDrawFilledRect(hGC, WsGetColor(this, kEaDashRect[f]), 0, sy, wr.w, sh);
  if ((s & EDITAREA_STYLE_DRAW_BORDER) != 0)
    WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_LINE), 0, wr.h - 1,
                     wr.w, 1);
  if ((s & EDITAREA_STYLE_INDEX) != 0) {
    WmSetFgColor(hGC, WsGetColor(this, kEaDashIndexText[f]));
    WmDrawText(hGC,
               wr.w - WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_RIGHT_MARGIN) -
                   EaDashTextWidth(hGC, remain),
               ty, remain);
  }
  if ((s & EDITAREA_STYLE_PAGENUMBER) != 0) {
    MakePageCounterText(pageText, sizeof(pageText), TRUE);
    EaDashToMchar(page, 24, pageText);
    WmSetFgColor(hGC, WsGetColor(this, kEaDashPageText[f]));
    WmDrawText(hGC,
               WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_LEFT_MARGIN) +
                   WsGetShape(this, WS_SHAPE_EDITAREA_PAGE_LEFT_MARGINE),
               ty, page);
  }
  if (m_pbmAttatchBitmap != nullptr) {
    const WmBitmap* pbm = m_pbmAttatchBitmap;
    const int x = m_ptAttatch.x != -1 ? m_ptAttatch.x : wr.w / 2 - pbm->rectW / 2;
    const int y = m_ptAttatch.x != -1 ? m_ptAttatch.y : sy + (sh - pbm->rectH + 1) / 2;
    WmDrawBitmap(hGC, x, y, pbm);
  }
  return TRUE;
}
