// The slider's geometry object (CWsSliderPos.h).
//
// Relies on the slider control, its theme pictures, the window manager core
// and the configuration tables.
#include "CWsSliderPos.h"

#include "CWsSlideControl.h"

namespace {
// Fetched while the program's statics are initialised, so GetInstance must already work that
// early.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 NV_SLIDE_FILE = NV_SI_WINSET_SLIDE_BITMAP_FILE;

// Loads one picture, reads its size and frees it; FALSE when missing.
BOOL MeasureBitmap(INT32 index, int* pW, int* pH) {
  // The picture is held only long enough to read its size; when loading fails the outputs keep
  // their old values, and a null output is skipped.
  WmBitmap* pbm = WsSlideLoadBitmap(NV_SLIDE_FILE, index);
  if (pbm == nullptr) return FALSE;
  if (pW != nullptr) *pW = pbm->rectW;
  if (pH != nullptr) *pH = pbm->rectH;
  WsSlideFreeBitmap(pbm);
  return TRUE;
}

// Room for a two-digit number, measured as "00" in the slider's number font; the horizontal
// progress look takes it off its track.
int NumberColumnWidth(CWsSlideControl* pWindow) {
  static const MCHAR kDigits[] = {'0', '0', 0};
  INT32 w = 0, h = 0;
  WmGetTextExtent(WsGetFont(pWindow, WS_FONT_SLIDE_NUMBER), kDigits, &w, &h);
  return w;
}
}  // namespace

// All sizes start at 0, so GetBitmapValue has to succeed before GetSliderPos can map a point.
CWsSliderPos::CWsSliderPos(CWsSlideControl* pWindow)
    : m_pWindow(pWindow),
      m_nSlideBgWidth(0),
      m_nSlideBgHeight(0),
      m_nSlideMinusWidth(0),
      m_nSlideMinusHeight(0),
      m_nSliderWidth(0),
      m_nSliderHeight(0) {}

// Fills the sizes for the control's look and stops at the first missing picture, so after FALSE
// some sizes may be new and others old.
BOOL CWsSliderPos::GetBitmapValue() {
  const HWIN hWin = m_pWindow->GetHandle();
  if (!pWindowManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin = %d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(hWin)");
    return FALSE;
  }
  const INT32 style = m_pWindow->GetWindowStyle();
  const char* const kFirst = "getBitmapValue: Bitmap Pointer is Null.\n";
  const char* const kOther = "getBitmapValue: Bitmap Pointer is Null\n";
  // Style bits are tested in turn and the first match wins: brightness beats touch when both are
  // set.
  if ((style & SLIDE_STYLE_LCDBRIGHTNESS) != 0) {
    if (!MeasureBitmap(IDB_SLIDE_BG, &m_nSlideBgWidth, &m_nSlideBgHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kFirst);
      return FALSE;
    }
    if (!MeasureBitmap(IDB_SLIDE_THUMB, &m_nSliderWidth, &m_nSliderHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kOther);
      return FALSE;
    }
  } else if ((style & SLIDE_STYLE_TOUCH) != 0) {
    if (!MeasureBitmap(IDB_SLIDE_TOUCH_LEFT, &m_nSlideMinusWidth, &m_nSlideMinusHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kFirst);
      return FALSE;
    }
    // The touch track has no measured picture: it is what the two end pieces leave, so a window
    // 240 wide with ends of 20 gives 200.
    m_nSlideBgWidth = m_pWindow->GetWindowRect().w - 2 * m_nSlideMinusWidth;
    m_nSlideBgHeight = m_nSlideMinusHeight;
    if (!MeasureBitmap(IDB_SLIDE_TOUCH_THUMB, &m_nSliderWidth, &m_nSliderHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kOther);
      return FALSE;
    }
  } else if ((style & SLIDE_STYLE_PROGRESS_BAR) != 0) {
    if (!MeasureBitmap(IDB_SLIDE_TOUCH_THUMB, &m_nSliderWidth, &m_nSliderHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kFirst);
      return FALSE;
    }
    if (!MeasureBitmap(IDB_SLIDE_TOUCH_LEFT, &m_nSlideMinusWidth, &m_nSlideMinusHeight)) {
      SysDebugPrintf(WS_CODE_ERR, "__WsSlideDrawProc: Bitmap Pointer is Null\n");
      return FALSE;
    }
  } else if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
    // No thumb is measured here, because GetSliderPos treats this look as having a thumb of width
    // 0.
    if (!MeasureBitmap(IDB_SLIDE_TRANSPARENT_TRACK, &m_nSlideBgWidth, &m_nSlideBgHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kFirst);
      return FALSE;
    }
  } else {
    if (!MeasureBitmap(IDB_SLIDE_TONE_TRACK, &m_nSlideBgWidth, &m_nSlideBgHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kFirst);
      return FALSE;
    }
    if (!MeasureBitmap(IDB_SLIDE_TONE_THUMB, &m_nSliderWidth, &m_nSliderHeight)) {
      SysDebugPrintf(WS_CODE_ERR, kOther);
      return FALSE;
    }
    // Only the width is needed: GetSliderPos shifts the start of the track right by it.
    if (!MeasureBitmap(IDB_SLIDE_TONE_ICON, &m_nSlideMinusWidth, nullptr)) {
      SysDebugPrintf(WS_CODE_ERR, kOther);
      return FALSE;
    }
  }
  return TRUE;
}

// Turns a point into a slider value, or -1 when its height misses the slider. The chain below sets
// the track's length, left edge and top for the look.
int CWsSliderPos::GetSliderPos(int x, int y) {
  const INT32 style = m_pWindow->GetWindowStyle();
  const WmRect& r = m_pWindow->GetWindowRect();
  const int w = r.w, h = r.h;
  const int bw = m_nSlideBgWidth, bh = m_nSlideBgHeight, m = m_nSlideMinusWidth;
  const int sh = m_nSliderHeight;
  int sw = m_nSliderWidth;
  const int min = m_pWindow->GetMinPos(), max = m_pWindow->GetMaxPos();
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(m_pWindow->GetHandle());
  int track = bw, ox = 0, oy = 0;
  if ((style & SLIDE_STYLE_LCDBRIGHTNESS) != 0) {
    track = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_WIDTH);
    ox = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_LEFT_MARGIN) + (w - bw) / 2;
    oy = h - bh;
  } else if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
    track = bw - 2;
    m_nSliderWidth = sw = 0;
    ox = (w - bw) / 2;
    oy = (h - bh) / 2;
  } else if ((style & SLIDE_STYLE_TOUCH) != 0) {
    ox = bHorizontal ? w / 2 : (w - bw) / 2;
    // Centres the thumb on a track whose top lies at mid-height.
    oy = h / 2 + bh / 2 - sh / 2;
  } else if ((style & SLIDE_STYLE_PROGRESS_BAR) == 0) {
    ox = m + (w - bw) / 2;
    oy = h - bh - WsGetShape(m_pWindow, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_UP_MARGIN);
  } else if (bHorizontal) {
    // GetBitmapValue leaves the progress track width unset, so it is worked out and stored on each
    // call. With w 400, ends of 10 and a number column of 30, the track is 150 long and starts at
    // 210.
    track = m_nSlideBgWidth = w / 2 - 2 * m - NumberColumnWidth(m_pWindow);
    ox = m + w / 2;
    oy = (h - sh) / 2;
  } else {
    track = m_nSlideBgWidth = w - 2 * m;
    ox = m;
    oy = h / 2;
  }

  if ((style & SLIDE_STYLE_TOUCH) != 0) {
    if (y < oy || y > oy + sh) return -1;
    if (x < ox + sw / 2) return min;
    if (x > ox + track - sw / 2) return max;
    if (w <= 0) return min;
    // Scales x over the whole window width and rounds by adding a half: with w 200, min 0 and max
    // 10, x 115 gives 6.25, cut to 6.
    const float v = (float)x * 100.0f / (float)w * (float)max / 100.0f + 0.5f;
    return (int)(double)v + min;
  }

  const BOOL bProgress = (style & SLIDE_STYLE_PROGRESS_BAR) != 0;
  if (oy < y && y < oy + sh) {
    if (x < ox) return min;
    if (x > ox + track) return max;
  } else if (bProgress) {
    return -1;
  }
  // Looks other than progress also accept points from half a thumb above the track down to the
  // window's bottom edge.
  if (y < oy - sh / 2 || y > h) return -1;
  if (x < ox) return min;
  if (x > ox + track) return max;
  const int span = max - min + 1;
  // Whole pixels per value, rounded down: 200 pixels for 0 to 9 give 20, while 50 pixels for 0 to
  // 100 give 0 and need the proportional branch.
  const int g = span > 0 ? (int)((float)track / (float)span) : 0;
  if (g <= 0) {
    // More values than pixels: proportional along the track.
    if (track <= 0) return min;
    // With 50 pixels for 0 to 100, offset 25 gives 50; offset 50 gives 101, which the next line
    // cuts to 100.
    const int n = (x - ox) * span / track;
    return min + (n < span ? n : span - 1);
  }
  return min + (x - ox) / g;
}
