// The native pad (CDialSvcNativePadView.h).
//
// Relies on the dialled-number model, the graphics core, the window core,
// the event timers, the boot manager and the NV items.
#include "CDialSvcNativePadView.h"

#include "BootMgr.h"
#include "DialWm.h"
#include "NvMgr.h"

CDialSvcNativePadView::CDialSvcNativePadView()
    : m_pCDialSvcDialGC(nullptr),
      m_bOverlay(FALSE),
      m_nPreviousFirstShowIndex(0),
      m_nPreviousLastShowIndex(0),
      m_hTimerCursor(INVALID_HOBJ),
      m_bCursorShown(TRUE) {}

CDialSvcNativePadView::~CDialSvcNativePadView() {
  if (m_hTimerCursor != INVALID_HOBJ) WmDeleteTimer(m_hTimerCursor);
  m_hTimerCursor = INVALID_HOBJ;
  delete m_pCDialSvcDialGC;
  m_pCDialSvcDialGC = nullptr;
}

BOOL CDialSvcNativePadView::CreatePad(int hWinParent, int app, int form, int item,
                                      WmEventMapEntry* pEventMap) {
  if (!CDialSvcDialView::CreatePad(hWinParent, app, form, item, pEventMap)) return FALSE;
  if (m_bOverlay) dialwm::SetWindowBgColor(GetWndDialPad(), 0xF83F);
  return TRUE;
}

void CDialSvcNativePadView::SetFontInfo(const DialSvcDialFontInfo* pTable) {
  if (!REQUIRE_TEXT(pTable != nullptr, "pFontInfoLists != NULL")) return;
  SetFontDial(pTable);
}

COLOR CDialSvcNativePadView::BackgroundColor() const {
  return (COLOR)NvGetInt(NV_DIAL_PAD_BG_COLOR);
}

COLOR CDialSvcNativePadView::DigitColor(int n) const {
  switch (NvGetInt(NV_SI_DIALING_FONT_COLOR_TYPE)) {
    case 2: {
      const COLOR start = (COLOR)NvGetInt(NvGetInt(NV_SI_DIALING_FONT_COLOR_GRADATION_START));
      const COLOR end = (COLOR)NvGetInt(NvGetInt(NV_SI_DIALING_FONT_COLOR_GRADATION_END));
      return WmGetGradientColor(start, end, DIAL_RAINBOW_COUNT, n % DIAL_RAINBOW_COUNT);
    }
    case 3:
      return (COLOR)NvGetInt(NV_DIAL_RAINBOW_FIRST + n % DIAL_RAINBOW_COUNT);
    default:
      return 0x0000;
  }
}

int CDialSvcNativePadView::TextLeft(HGC hGC) const {
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  WmRect r = {0, 0, 0, 0};
  WmGetGCRect(hGC, &r);
  return (r.w - f->oneCharWidth * f->nCharPerLine) / 2;
}

void CDialSvcNativePadView::DrawDialPad() {
  if (m_pCDialSvcDialGC == nullptr)
    m_pCDialSvcDialGC = new CDialSvcDialGC(GetWndDialPad(), m_bOverlay);
  const HGC hGCDialPad = m_pCDialSvcDialGC != nullptr ? m_pCDialSvcDialGC->GetDialGC() : -1;
  if (!REQUIRE_TEXT(hGCDialPad != -1, "hGCDialPad != INVALID_HOBJ")) return;
  const DialSvcDialFontInfo* pDialFontInfo = GetCurrentFontInfo();
  if (!REQUIRE_TEXT(pDialFontInfo != nullptr, "pDialFontInfo != NULL")) return;
  WmClearGC(hGCDialPad);
  WmSetFont(hGCDialPad, (HFNT)pDialFontInfo->font);
  WmRect r = {0, 0, 0, 0};
  WmGetGCRect(hGCDialPad, &r);
  WmDrawFilledRect(hGCDialPad, BackgroundColor(), 0, 0, r.w, r.h);
  _DrawInputText(hGCDialPad);
  _DrawCursorLine(hGCDialPad, m_bCursorShown);
  if (m_bOverlay) dialwm::ShowOverlayThroughParent(GetWndDialPad());
}

void CDialSvcNativePadView::ShowDialPad() {
  if (m_pCDialSvcDialGC != nullptr) m_pCDialSvcDialGC->ShowDialGC();
}

void CDialSvcNativePadView::DisplayView() {
  DrawDialPad();
  ShowDialPad();
}

void CDialSvcNativePadView::UpdateDialKey(UINT16 type, UINT16 key) {
  SysDebugPrintf(DIAL_DBG, "CDialSvcNativePadView::UpdateDialKey: type 0x%04X key %d\n", type, key);
}

void CDialSvcNativePadView::MoveDialCursorAcess() { _SetIndexForShowPage(); }

void CDialSvcNativePadView::StopDialPad() {
  // An overlay context is the window's: give it back (a rotation remakes
  // the window's buffers); the next draw makes it again.
  if (!m_bOverlay) return;
  delete m_pCDialSvcDialGC;
  m_pCDialSvcDialGC = nullptr;
}

void CDialSvcNativePadView::ResumeDialPad() {
  if (m_hTimerCursor == INVALID_HOBJ) {
    m_hTimerCursor = WmCreateTimer("DialTimerCursorAni");
    if (m_hTimerCursor == INVALID_HOBJ) {
      SysDebugPrintf(DIAL_DBG, "CDialSvcNativePadView::ResumeDialPad: no cursor timer\n");
      return;
    }
  }
  WmStartTimer(m_hTimerCursor, DIAL_CURSOR_BLINK_MS, CursorTimerCallback, (ULONG)this);
}

void CDialSvcNativePadView::CursorTimerCallback(HTimer, ULONG param) {
  reinterpret_cast<CDialSvcNativePadView*>(param)->OnCursorTimer();
}

void CDialSvcNativePadView::OnCursorTimer() {
  m_bCursorShown = !m_bCursorShown;
  if (m_pCDialSvcDialGC != nullptr && GetCurrentFontInfo() != nullptr) {
    const HGC hGC = m_pCDialSvcDialGC->GetDialGC();
    if (hGC != -1) {
      _DrawCursorLine(hGC, m_bCursorShown);
      m_pCDialSvcDialGC->ShowDialGC();
    }
  }
  const BOOL bFocused = dialwm::GetFocusWindow(SCREEN_0) == GetWndParent();
  if (bFocused && BmIsAwake(BM_CPU_APP)) {
    WmStartTimer(m_hTimerCursor, DIAL_CURSOR_BLINK_MS, CursorTimerCallback, (ULONG)this);
    return;
  }
  // The dialler lost the focus (or the phone sleeps): the blink lapses
  // until the pad is resumed.
  WmDeleteTimer(m_hTimerCursor);
  m_hTimerCursor = INVALID_HOBJ;
}

void CDialSvcNativePadView::_SetIndexForShowPage() {
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  if (f == nullptr) return;
  const int cpl = f->nCharPerLine > 0 ? f->nCharPerLine : 1;
  const int p = f->lines * cpl;
  const int n = GetInputLength();
  const int cursor = GetCursorPos();
  int& first = m_nPreviousFirstShowIndex;
  int& last = m_nPreviousLastShowIndex;
  auto endAt = [&](int start) { return start + p - 1 < n - 1 ? start + p - 1 : n - 1; };
  if (n <= p) {
    first = 0;
    last = n - 1;
  } else if (cursor == n || (last == n - 1 && first + p == last)) {
    last = n - 1;
    first = n % cpl == 0 ? n - p : n - (n % cpl + cpl * (f->lines - 1));
  } else if (cursor <= first && cursor > 0) {
    first -= cpl;
    if (first < 0 || first >= cursor) first = 0;
    last = endAt(first);
  } else if (cursor == 0) {
    first = 0;
    last = p - 1;
  } else if (cursor >= first + p) {
    first += cpl;
    last = endAt(first);
  } else if (last > n - 1) {
    last = n - 1;
  }
}

void CDialSvcNativePadView::_DrawInputText(HGC hGC) {
  if (!REQUIRE_TEXT(m_nPreviousFirstShowIndex >= 0, "m_nPreviousFirstShowIndex >= 0")) return;
  if (!REQUIRE_TEXT(m_nPreviousLastShowIndex <= DIAL_INPUT_LEN_MAX,
                    "m_nPreviousLastShowIndex <= DIAL_INPUT_LEN_MAX"))
    return;
  _SetIndexForShowPage();
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  const MCHAR* shown = GetShowStringRef();
  MCHAR page[DIAL_INPUT_BUF_SIZE];
  int count = 0;
  for (int i = m_nPreviousFirstShowIndex; i <= m_nPreviousLastShowIndex && shown[i] != 0; ++i)
    page[count++] = shown[i];
  if (count == 0) return;
  if (m_nPreviousFirstShowIndex > 0) page[0] = DIAL_ELLIPSIS;
  // The pseudo font's glyph sets lie above the ASCII codes.
  const int low = f->font & 0xFF;
  for (int i = 0; i < count; ++i) {
    if (low == 59 || low == 63)
      page[i] = (MCHAR)(page[i] + 256);
    else if ((low == 60 || low == 64) && page[i] != DIAL_ELLIPSIS)
      page[i] = (MCHAR)(page[i] + 512);
  }
  const int cpl = f->nCharPerLine > 0 ? f->nCharPerLine : 1;
  const int x0 = TextLeft(hGC);
  int y = f->top - 3;
  for (int start = 0, n = 0; start < count; start += cpl) {
    for (int col = 0; col < cpl && start + col < count; ++col, ++n) {
      WmSetFgColor(hGC, DigitColor(n));
      WmDrawTextN(hGC, x0 + col * f->oneCharWidth, y, &page[start + col], 1);
    }
    y += f->charHeight + f->lineGap;
  }
}

void CDialSvcNativePadView::_DrawCursorLine(HGC hGC, BOOL bVisible) {
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  if (f == nullptr) return;
  const int cpl = f->nCharPerLine > 0 ? f->nCharPerLine : 1;
  const int cursor = GetCursorPos();
  int c = 0, r = 0;
  if (cursor > 0) {
    c = cursor % cpl == 0 ? cpl : cursor % cpl;
    r = (cursor - m_nPreviousFirstShowIndex - 1) / cpl;
  }
  const int x = TextLeft(hGC) + c * f->oneCharWidth;
  const int y = f->top + r * (f->charHeight + f->lineGap);
  WmSetFgColor(hGC, bVisible ? (COLOR)NvGetInt(NV_DIAL_CURSOR_COLOR) : BackgroundColor());
  WmDrawLine(hGC, x, y, x, y + f->charHeight - 7);
}

void CDialSvcNativePadView::MoveDialCursorTouch(WmEvent* pEvent) {
  if (pEvent == nullptr || pEvent->any.type != EV_TOUCH_PRESSED) return;
  __OnTouchPressed((INT16)pEvent->touch.rectX, (INT16)pEvent->touch.rectY);
}

void CDialSvcNativePadView::__OnTouchPressed(int x, int y) {
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  const int n = GetInputLength();
  if (n == 0 || f == nullptr || m_pCDialSvcDialGC == nullptr) return;
  const HGC hGC = m_pCDialSvcDialGC->GetDialGC();
  if (hGC == -1) return;
  const int cpl = f->nCharPerLine > 0 ? f->nCharPerLine : 1;
  const int lineH = f->charHeight + f->lineGap;
  const int x0 = TextLeft(hGC);
  const int first = m_nPreviousFirstShowIndex;
  // When the page shows the end of the string only its lines count, and
  // on the last one only the characters it holds.
  const bool showsEnd = m_nPreviousLastShowIndex == n - 1;
  const int shown = n - first;
  const int lines = showsEnd ? (shown + cpl - 1) / cpl : f->lines;
  int line = -1;
  for (int i = 0; i < lines; ++i)
    if (f->top + (i + 1) * lineH > y) {
      line = i;
      break;
    }
  if (line < 0) return;
  int chars = cpl;
  if (showsEnd && line == lines - 1) chars = shown % cpl == 0 ? cpl : shown % cpl;
  int col = chars;
  for (int i = 0; i < chars; ++i)
    if (x0 + (i + 1) * f->oneCharWidth > x) {
      col = i;
      break;
    }
  MoveDialCursorPos(line * cpl + first + col);
}
