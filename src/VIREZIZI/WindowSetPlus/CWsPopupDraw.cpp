// The painting of the popup widget (CWsPopup.h): the draw handler (the
// main window's animated background, the dimming in the overlay plane, the
// frame, background and title band, the content bitmap, the status icon,
// the button bar and the touch-blocking areas), the frame drawn with lines
// on a key handset or composed of nine pictures on a touch screen, the
// title text cut with an ellipsis, the partial repaints (title only,
// buttons only), the repaint of the windows below and the sub-display
// background picture.
//
// Relies on the widget conventions, the main window, the popup soft keys,
// the frame painter (WsFrame), the configuration tables, the resource
// manager's bitmaps, the NV store and the graphics core.
#include <algorithm>
#include <cstring>

#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsPopupFunction.h"
#include "CWsPopupSoftkey.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WsFrame.h"

namespace {
// Fetched once, when this file's statics are initialised; the functions below share the pointer.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 POPUP_THEME_WHITE = 3;
constexpr int POPUP_WHITE_LINE_SYS_COLOR = 151;
constexpr int POPUP_LINE_SYS_COLOR = 150;

// Picture indexes in the popup's bitmap file, normal and white theme.
enum PopupTheme { POPUP_THEME_NORMAL_ROW = 0, POPUP_THEME_WHITE_ROW = 1 };
// Nine frame pieces: top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right.
constexpr INT32 POPUP_FRAME_PIECES = 9;
// First of nine consecutive indexes per theme row: 74 to 82 for the normal look, 117 to 125 for
// the white one.
constexpr INT32 POPUP_FRAME_BMP_FIRST[2] = {74, 117};
// Title band: left, middle (one pixel wide, tiled), right, flat-style
// background.
constexpr INT32 POPUP_TITLE_BMP[2][4] = {{71, 72, 73, 4}, {104, 105, 106, 107}};
// The dimming picture over a main window with an indicator bar.
constexpr INT32 POPUP_DIM_INDICATOR_BMP = 83;
// The set-up wizard's background, in the wizard's bitmap file.
constexpr INT32 POPUP_SW_BG_BMP = 91;
// The sub-display background pieces and their file.
constexpr const char* POPUP_SUB_BMP_FILE = "WsRsrcSubPopup.rbm";
constexpr INT32 POPUP_SUB_PIECES = 6;
// Title icons start this far from the side edges, at this height.
constexpr INT32 POPUP_TITLE_ICON_X = 10;
constexpr INT32 POPUP_TITLE_ICON_Y = 14;
// A touch title is cut after at least this many characters.
constexpr INT32 POPUP_TITLE_MIN_CUT = 10;
// Rows of the key handset's title band in the top colour.
constexpr INT32 POPUP_TITLE_TOP_ROWS = 6;
// The checkerboard of the dimming: every other pixel black.
constexpr UINT8 POPUP_DIM_PATTERN[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

BOOL IsTouch() { return pWindowManager->IsTouchScreen(); }
// Read from the NV store at every call, so a changed theme shows at the next paint. The result
// indexes the two-row picture tables: 1 for the white theme, 0 for any other value.
int ThemeRow() { return NvGetInt(NV_SI_MY_THEME_STYLE) == POPUP_THEME_WHITE ? 1 : 0; }

// Loads one picture from the file named by an NV item. Null when the item holds an empty path; a
// failed load must be expected too. The caller owns the bitmap and releases it with FreeBmp.
WmBitmap* LoadFromNvFile(int nvItem, INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

// Takes the pointer by reference to clear it and accepts null, so a partly loaded set of pictures
// can be released without checking its members.
void FreeBmp(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

// The GC's own rectangle with its origin at the window's top-left corner.
WmRect LocalGCRect(HGC hGC) {
  WmRect rc = {0, 0, 0, 0};
  WmGetGCRect(hGC, &rc);
  // Drawing coordinates count from the window's corner, so the position is dropped: a GC at (20,
  // 60, 200, 100) gives (0, 0, 200, 100).
  return WmRect{0, 0, rc.w, rc.h};
}

// How many leading characters of text fit in width pixels in the GC's
// font.
INT32 CharCountInWidth(HGC hGC, const MCHAR* text, INT32 length, INT32 width) {
  // Measures ever longer prefixes until one is too wide; a prefix of exactly the given width still
  // fits. With characters 10 pixels wide and a width of 35 the result is 3 (30 fits, 40 does not).
  // A negative width gives 0.
  INT32 n = 0;
  while (n < length) {
    INT32 w = 0, h = 0;
    WmGetGCTextExtentN(hGC, text, n + 1, &w, &h);
    if (w > width) break;
    ++n;
  }
  return n;
}

INT32 EllipsisWidth(HGC hGC) {
  const MCHAR e[2] = {POPUP_TITLE_ELLIPSIS, 0};
  INT32 w = 0, h = 0;
  WmGetGCTextExtent(hGC, e, &w, &h);
  return w;
}

// Draws the first count - 1 characters of text followed by the ellipsis.
void DrawCutText(HGC hGC, INT32 x, INT32 y, const MCHAR* text, INT32 count) {
  // With a count of 0 the ellipsis would be written in front of the buffer, so nothing is drawn.
  // The text must have at least count characters, since that many are copied.
  if (count <= 0) return;
  MCHAR* buf = (MCHAR*)MemAlloc((count + 1) * sizeof(MCHAR));
  if (buf == nullptr) return;
  std::memcpy(buf, text, count * sizeof(MCHAR));
  // The ellipsis takes the place of the last copied character: a count of 10 shows 9 characters
  // and the ellipsis, 10 in all.
  buf[count - 1] = POPUP_TITLE_ELLIPSIS;
  buf[count] = 0;
  WmDrawTextN(hGC, x, y, buf, count);
  MemFree(buf);
}
}  // namespace

// ---- Draw handler --------------------------------------------------------------------------

BOOL CWsPopup::Draw(WmState*, const WmEvent& event) {
  ASSERT_TEXT(event.draw.type != 0, "&pEvent");
  const HWIN hWin = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  SysDebugPrintf(WS_CODE_INFO, "CWsPopup::draw : Popup window (%d) drawing... \n", hWin);

  // The handler works from back to front: background animation and main window, overlay dimming,
  // then the popup's own background, title, content bitmap, icon and buttons, and last the touch
  // areas, which need the final rectangles.
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  VEZU::CWmWindow* pMainWindow = pWindowManager->GetWindow(hMain);
  if (ASSERT_TEXT(pMainWindow != nullptr, "pMainWindow") &&
      ASSERT_TEXT(pMainWindow->GetWindowType() == WINDOW_MAIN,
                  "pMainWindow->GetWindowType() == WINDOW_MAIN")) {
    if (CWsMain* pMain = dynamic_cast<CWsMain*>(pMainWindow)) pMain->SetTopmostPopup(hWin);
  }

  VEZU::CWmWindow* pBgMain = pMainWindow;
  // A priority popup looks for the animated background in the next root main window by z-order and
  // falls back to its own main window when there is none.
  if (m_bPrior) {
    if (CWsMain* pNext = CWsMain::GetNextRootTopmostMainWindowByZOrder(screen)) pBgMain = pNext;
  }
  if (pBgMain != nullptr && pWindowManager->IsWindowValid(pBgMain->GetHandle()) &&
      (pBgMain->GetWindowStyle() & MAIN_STYLE_DAM_BG) && !pWindowManager->GetBlockAllExpose()) {
    const WmRect& r = GetWindowRect();
    const BOOL bFullScreen = r.x == 0 && r.y == 0 && r.w == CWsLibGetScreenWidth(screen) &&
                             r.h == CWsLibGetScreenHeight(screen);
    // A popup that covers the whole screen leaves nothing of the background to see, so the
    // animation is not started for it.
    if (!bFullScreen) {
      const HWIN hBg = pBgMain->GetHandle();
      // Raised just for the duration of the notification, so code that runs inside it can tell
      // through IsNotiEnter.
      m_bNotiEnter = TRUE;
      pWindowManager->NotifyWindow(hBg, hBg, MAIN_NOTIFY_START_DAM, 0, 0, nullptr);
      SysDebugPrintf(WS_CODE_INFO, "__WsPopupDrawProc : notify1 to start dam. hWinMain[%d]\n", hBg);
      m_bNotiEnter = FALSE;
      // The notified window runs its own code and may have closed this popup. Drawing then ends
      // here, before a GC is requested for a handle that no longer exists.
      if (!pWindowManager->IsWindowValid(hWin)) return TRUE;
    }
  }

  // A priority popup has its main window repainted first, with the z-order unchanged, so that the
  // popup's own painting lands on top of it.
  if (m_bPrior && hMain != -1) pWindowManager->CallDrawWindowNoChangeZOrder(hMain, 0, 1);

  const HGC hOverlay = WmGetOverlayWindowGC(hWin);
  if (hOverlay != -1 && WmVerifyGC(hOverlay)) {
    // The plane is wiped to the transparent colour before dimming. This removes an earlier dimming
    // and leaves the plane clear when DrawDim paints nothing.
    WmSetBgColor(hOverlay, POPUP_OVERLAY_TRANSPARENT_COLOR);
    WmClearGC(hOverlay);
    DrawDim(hOverlay);
  }

  // This GC has to be deleted on both ways out below: the transparent style's early return and the
  // normal end of painting.
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "__WsPopupDrawProc: GC creation failed!\n");
    return FALSE;
  }
  const INT32 style = GetWindowStyle();
  // A transparent popup gets an outline in its foreground colour and nothing else: no title, icon,
  // button bar or touch areas.
  if (style & POPUP_STYLE_TRANSPARENT) {
    const WmRect rc = LocalGCRect(hGC);
    WmSetFgColor(hGC, GetFgColor());
    WmDrawRect(hGC, rc.x, rc.y, rc.w, rc.h);
    WmDeleteGC(hGC);
    return TRUE;
  }
  DrawBackground(hGC, FALSE);
  DrawTitle(hGC, FALSE);
  if (m_pbmClient != nullptr) {
    // The bitmap's position counts from the client area, not from the window: a client area at (3,
    // 30) and a point of (5, 5) put it at (8, 35).
    const WmRect& c = GetClientRect();
    WmDrawBitmap(hGC, c.x + m_ptbmClient.x, c.y + m_ptbmClient.y, m_pbmClient);
  }
  // The order matters: the frames must be loaded before they can be placed, and DrawIcon reads the
  // coordinates that the placing stores in them. LoadIcon does its loading once, so calling it at
  // every paint is cheap.
  LoadIcon();
  SetIconPosition(m_iIconAlign);
  DrawIcon(hGC);
  WmDeleteGC(hGC);
  // The bar is a window of its own and paints itself, so the popup's GC is released first.
  drawButton();

  // Touches are blocked just while this popup's main window is the top visible one. Dock and
  // balloon popups, and popups with background touch enabled, leave the rest of the screen usable.
  if (IsTouch() && !m_bBgTouchEnable && !(style & (POPUP_STYLE_DOCK | POPUP_STYLE_BALLOON)) &&
      hMain != -1 && pWindowManager->GetTopVisibleMainWindow(screen, 1) == hMain) {
    pWindowManager->AddTouchArea(hWin, 1, GetAbsRect());
    pWindowManager->SetCurrentTouchArea(hWin);
    if (m_pSoftkey != nullptr && pWindowManager->IsWindowValid(m_pSoftkey->GetHandle()) &&
        !m_pSoftkey->IsHide()) {
      const WmRect& b = m_pSoftkey->GetAbsRect();
      // The visible bar lies in a second area, since it is a separate window. It is taken one
      // pixel smaller on each side: (0, 300, 240, 40) becomes (1, 301, 238, 38).
      pWindowManager->AddTouchArea(hWin, 2, WmRect{b.x + 1, b.y + 1, b.w - 2, b.h - 2});
    }
  }
  return TRUE;
}

// ---- Dimming -------------------------------------------------------------------------------

BOOL CWsPopup::DrawDim(HGC hGC) {
  // FALSE means that nothing was painted and the overlay stays as the caller cleared it.
  if (m_bRemoveDim || (GetWindowStyle() & POPUP_STYLE_BALLOON)) return FALSE;
  const HWIN hMain =
      m_bPrior ? WsGetTopmostAppMainWindowByZOrder(SCREEN_0) : WsGetMainWindow(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  // Over a main window with an indicator bar a picture is used, drawn from the indicator's height
  // downwards so that the bar itself is not dimmed. If the picture cannot be loaded there is no
  // dimming at all; the pattern is not a fallback.
  if (pMain != nullptr && (pMain->GetWindowStyle() & MAIN_STYLE_INDICATOR)) {
    WmBitmap* pbm = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_DIM_INDICATOR_BMP);
    if (pbm == nullptr) return FALSE;
    WmDrawBitmap(hGC, 0, WsGetShape(this, WS_SHAPE_MAIN_INDICATOR_HEIGHT), pbm);
    FreeBmp(pbm);
    return TRUE;
  }
  // The rows alternate between 10101010 and 01010101, which shifts the black pixels by one from
  // row to row and gives the checkerboard.
  WmDrawPatternFilledRect(hGC, 0, POPUP_DIM_PATTERN, 0, 0, gConfigParams.lcd[0].width,
                          gConfigParams.lcd[0].height);
  return TRUE;
}

// ---- Background and frame ------------------------------------------------------------------

BOOL CWsPopup::DrawBackground(HGC hGC, BOOL bOnlyTitle) {
  if (!ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( p_hGC )")) return FALSE;
  const WmRect rc = LocalGCRect(hGC);
  const INT32 style = GetWindowStyle();
  // The wizard style is tested first and wins over the title styles. Its single picture contains
  // the whole background, so it is painted in full even when just the title was asked for.
  if (style & POPUP_STYLE_SETUP_WIZARD) {
    WmBitmap* pbm = LoadFromNvFile(NV_SI_WINSET_SETUPWIZARD_BITMAP_FILE, POPUP_SW_BG_BMP);
    if (pbm == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "drawBackground: can't find popup background bitmap!\n");
      return FALSE;
    }
    WmDrawBitmap(hGC, 0, 0, pbm);
    FreeBmp(pbm);
    return TRUE;
  }
  if (style & (POPUP_STYLE_NORMAL | POPUP_STYLE_NORMAL_TITLE | POPUP_STYLE_TITLE_ICON))
    return DrawPopupBGRect(hGC, this, bOnlyTitle);
  // Without any of the styles above the popup is a plain filled box with a one-colour outline.
  WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER), rc.x, rc.y, rc.w, rc.h);
  WmSetFgColor(hGC, (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_2));
  WmDrawRect(hGC, rc.x, rc.y, rc.w, rc.h);
  return TRUE;
}

BOOL CWsPopup::DrawPopupBGRect(HGC hGC, CWsPopup* pPopup, BOOL bOnlyTitle) {
  WmRect rc = LocalGCRect(hGC);
  // Starts as the whole window; DrawFrame replaces it with the rectangle inside the frame, which
  // the flat fill and the key handset's title band then use. DrawFrame therefore has to run before
  // them.
  WmRect client = rc;
  const INT32 style = pPopup->GetWindowStyle();
  if (!bOnlyTitle) {
    // The drawn frame of a key handset leaves its inside alone: the popup's
    // background fills it first.
    if (!IsTouch()) WmDrawFilledRect(hGC, pPopup->GetBgColor(), rc.x, rc.y, rc.w, rc.h);
    pPopup->DrawFrame(hGC, &rc, &client, TRUE);
    if (style & POPUP_STYLE_FLAT)
      WmDrawFilledRect(hGC, pPopup->GetBgColor(), client.x, client.y, client.w, client.h);
  }
  // Without a title style there is no band, and the frame and background are all that is painted.
  if (!pPopup->HasTitleStyle()) return TRUE;
  if (IsTouch()) {
    const int row = ThemeRow();
    WmBitmap* left = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_TITLE_BMP[row][0]);
    WmBitmap* mid = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_TITLE_BMP[row][1]);
    WmBitmap* right = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_TITLE_BMP[row][2]);
    WmBitmap* flat = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_TITLE_BMP[row][3]);
    // The flat style needs one picture; the normal band needs its three pieces together and is
    // left out if one of them is missing.
    if (style & POPUP_STYLE_FLAT) {
      if (flat != nullptr) WmDrawBitmap(hGC, 0, 0, flat);
    } else if (left != nullptr && mid != nullptr && right != nullptr) {
      const INT32 lw = WsGetShape(pPopup, WS_SHAPE_POPUP_TITLE_BITMAP_LEFT_WIDTH);
      const INT32 rw = WsGetShape(pPopup, WS_SHAPE_POPUP_TITLE_BITMAP_RIGHT_WIDTH);
      WmDrawBitmap(hGC, 0, 0, left);
      WmDrawBitmap(hGC, rc.w - rw, 0, right);
      // The one-pixel middle piece fills the gap between the ends. With a width of 240 and ends of
      // 10 pixels, x runs from 10 to 229, which makes 220 draws.
      for (INT32 x = lw; x < rc.w - rw; ++x) WmDrawBitmap(hGC, x, 0, mid);
    } else {
      SysDebugPrintf(WS_CODE_INFO, "drawPopupBGRect : Title Bitmap Load Failed. \n");
    }
    // Reached whichever pictures were found, since FreeBmp accepts null.
    FreeBmp(left);
    FreeBmp(mid);
    FreeBmp(right);
    FreeBmp(flat);
    return TRUE;
  }
  const INT32 th = WsGetShape(pPopup, WS_SHAPE_POPUP_TITLE_HEIGHT);
  // The minimum keeps the lower part from getting a negative height. A band of 24 rows splits into
  // 6 and 18; a band of 4 rows gives 4 and 0.
  const INT32 topRows = std::min(th, POPUP_TITLE_TOP_ROWS);
  WmDrawFilledRect(hGC, WsGetColor(pPopup, WS_COLOR_POPUP_TITLE_TOP), client.x, client.y, client.w,
                   topRows);
  WmDrawFilledRect(hGC, WsGetColor(pPopup, WS_COLOR_POPUP_TITLE_BOTTOM), client.x,
                   client.y + topRows, client.w, th - topRows);
  WmSetFgColor(hGC, WsGetColor(pPopup, WS_COLOR_POPUP_TITLE_BOUNDARY));
  // The boundary line replaces the band's last row, so it adds nothing to the title height.
  WmDrawLine(hGC, client.x, client.y + th - 1, client.x + client.w, client.y + th - 1);
  return TRUE;
}

BOOL CWsPopup::DrawFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient, BOOL bShadow) {
  const WmRect f = *pRcFrm;
  const INT32 x = f.x, y = f.y, w = f.w, h = f.h;
  const INT32 style = GetWindowStyle();
  const COLOR outRect = WsGetColor(this, WS_COLOR_POPUP_OUT_RECT);
  const COLOR outBorder = WsGetColor(this, WS_COLOR_POPUP_OUT_BORDER);
  WsFrameColor_t c1, c2, c3;
  // One colour set per ring, from the outermost inwards: c1, c2, c3.
  WsFrameColorInit(&c1, 0, outRect, outRect, outRect, outRect);
  WsFrameColorInit(&c2, 0, outBorder, outBorder, outBorder, outBorder);
  WsFrameColorInit(&c3, 0, outBorder, outBorder, outBorder, outBorder);
  const HGC hGC2 = WmCreateWindowGC(GetHandle());
  BOOL bDraw = FALSE;
  UINT32 flags = FRAME_NO_INNER;
  if (IsTouch()) {
    // On a touch screen line rings are drawn for the flat style alone, in the background colour so
    // that they blend in. The other styles get their border from DrawBitmapFrame at the end.
    if (style & POPUP_STYLE_FLAT) {
      const COLOR bg = GetBgColor();
      WsFrameColorInit(&c1, 0, bg, bg, bg, bg);
      c2 = c1;
      c3 = c1;
      bDraw = TRUE;
    }
  } else {
    flags = FRAME_NO_INNER | FRAME_ROUND;
    bDraw = TRUE;
  }
  if (bDraw) {
    // Three nested rings, each one pixel further in: a 100 x 60 frame gives 100 x 60, 98 x 58 and
    // 96 x 56.
    WsFrameDrawRect(hGC, flags, x, y, w, h, &c1);
    WsFrameDrawRect(hGC, flags, x + 1, y + 1, w - 2, h - 2, &c2);
    WsFrameDrawRect(hGC, flags, x + 2, y + 2, w - 4, h - 4, &c3);
    WmSetFgColor(hGC, CWsLibGetSysColor(ThemeRow() == 1 ? POPUP_WHITE_LINE_SYS_COLOR
                                                        : POPUP_LINE_SYS_COLOR));
    // A theme-coloured line directly under the top rings; it is the reason the client area starts
    // one row lower than the rings alone require.
    WmDrawLine(hGC, x + 2, y + 3, x + w - 2, y + 3);
  }
  // The shadow lies outside the frame rectangle, two lines to the right and two below. They start
  // 2 and 3 pixels past the corner, so the shadow looks offset from the frame.
  if (bShadow) {
    WmSetPixel(hGC, x + w - 1, y + h - 1, WsGetColor(this, WS_COLOR_POPUP_OUT_SHADOW1));
    WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_POPUP_OUT_SHADOW1));
    WmDrawLine(hGC, x + w, y + 2, x + w, y + h + 4);
    WmDrawLine(hGC, x + 2, y + h, x + w + 4, y + h);
    WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_POPUP_OUT_SHADOW2));
    WmDrawLine(hGC, x + w + 1, y + 3, x + w + 1, y + h + 5);
    WmDrawLine(hGC, x + 3, y + h + 1, x + w + 5, y + h + 1);
  }
  if (hGC2 != -1) WmDeleteGC(hGC2);
  // Three pixels go to the rings on every side and one more to the line at the top: (0, 0, 200,
  // 100) leaves (3, 4, 194, 93).
  if (pOutClient != nullptr) *pOutClient = WmRect{x + 3, y + 4, w - 6, h - 7};
  // Comes last because the picture frame covers what was drawn before and, when it succeeds,
  // replaces the client rectangle set above. Its result is not needed: on FALSE the inset
  // rectangle stays.
  DrawBitmapFrame(hGC, pRcFrm, pOutClient);
  return TRUE;
}

BOOL CWsPopup::DrawBitmapFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient) {
  // Key handsets and flat popups keep the drawn frame; FALSE tells that pOutClient was not
  // touched.
  if (!IsTouch() || (GetWindowStyle() & POPUP_STYLE_FLAT)) return FALSE;
  const int row = ThemeRow();
  WmBitmap* piece[POPUP_FRAME_PIECES] = {};
  BOOL bAll = TRUE;
  for (INT32 i = 0; i < POPUP_FRAME_PIECES; ++i) {
    piece[i] = LoadFromNvFile(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, POPUP_FRAME_BMP_FIRST[row] + i);
    if (piece[i] == nullptr) bAll = FALSE;
  }
  // The frame is composed from a full set or not at all, so one missing piece means no picture
  // frame.
  if (!bAll) {
    SysDebugPrintf(WS_CODE_INFO, "drawFrame : Popup BG Bitmap Load Failed\n");
  } else {
    const WmRect f = *pRcFrm;
    const INT32 L = WsGetShape(this, WS_SHAPE_POPUP_MID_BITMAP_LEFT_WIDTH);
    const INT32 R = WsGetShape(this, WS_SHAPE_POPUP_MID_BITMAP_RIGHT_WIDTH);
    const INT32 T = WsGetShape(this, WS_SHAPE_POPUP_TOP_BITMAP_HEIGHT);
    const INT32 B = WsGetShape(this, WS_SHAPE_POPUP_BOTTOM_BITMAP_HEIGHT);
    const INT32 w = f.w, h = f.h;
    WmDrawBitmap(hGC, 0, 0, piece[0]);
    WmDrawBitmap(hGC, w - R, 0, piece[2]);
    WmDrawBitmap(hGC, 0, h - B, piece[6]);
    WmDrawBitmap(hGC, w - R, h - B, piece[8]);
    // The top and bottom edges are repeated for every column between the corners. With a width of
    // 240 and corners of 8 pixels, x runs from 8 to 231.
    for (INT32 x = L; x < w - R; ++x) {
      WmDrawBitmap(hGC, x, 0, piece[1]);
      WmDrawBitmap(hGC, x, h - B, piece[7]);
    }
    for (INT32 y = T; y < h - B; ++y) {
      WmDrawBitmap(hGC, 0, y, piece[3]);
      WmDrawBitmap(hGC, w - R, y, piece[5]);
    }
    // The inside is a plain fill in the popup's background colour. A 240 x 160 frame with 8-pixel
    // edges leaves 224 x 144.
    WmDrawFilledRect(hGC, GetBgColor(), f.x + L, f.y + T, w - L - R, h - T - B);
    // The picture frame reports the full frame as client area, unlike the drawn frame, which
    // reports an inset one.
    if (pOutClient != nullptr) *pOutClient = f;
  }
  for (WmBitmap*& p : piece) FreeBmp(p);
  return bAll;
}

// ---- Title ---------------------------------------------------------------------------------

BOOL CWsPopup::DrawTitle(HGC hGC, BOOL) {
  WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_WINSET_TITLE_TEXT_ENABLED));
  WmSetFont(hGC, GetFont());
  // The touch look shows the first left icon and the text; the other three icon places are painted
  // on key handsets.
  if (IsTouch()) {
    if (m_pbmTitle[POPUP_TITLE_ICON_LEFT1] != nullptr)
      WmDrawBitmap(hGC, POPUP_TITLE_ICON_X, POPUP_TITLE_ICON_Y, m_pbmTitle[POPUP_TITLE_ICON_LEFT1]);
    return DrawTitleTextForTouch(hGC);
  }
  // Left icons are placed side by side, and a missing one leaves no gap. A first icon 16 pixels
  // wide moves iconLeft from 10 to 26.
  INT32 iconLeft = POPUP_TITLE_ICON_X;
  for (int i : {POPUP_TITLE_ICON_LEFT1, POPUP_TITLE_ICON_LEFT2}) {
    if (m_pbmTitle[i] == nullptr) continue;
    WmDrawBitmap(hGC, iconLeft, POPUP_TITLE_ICON_Y, m_pbmTitle[i]);
    iconLeft += m_pbmTitle[i]->rectW;
  }
  INT32 iconRight = GetWindowRect().w - POPUP_TITLE_ICON_X;
  // Right icons are placed from the edge inwards, hence the reversed order: RIGHT2 ends up
  // outermost. In a 240-pixel popup with two 16-pixel icons iconRight goes from 230 to 214 to 198.
  for (int i : {POPUP_TITLE_ICON_RIGHT2, POPUP_TITLE_ICON_RIGHT1}) {
    if (m_pbmTitle[i] == nullptr) continue;
    iconRight -= m_pbmTitle[i]->rectW;
    WmDrawBitmap(hGC, iconRight, POPUP_TITLE_ICON_Y, m_pbmTitle[i]);
  }
  return DrawTitleTextForNormal(hGC, iconLeft, iconRight);
}

BOOL CWsPopup::DrawTitleTextForNormal(HGC hGC, int iconLeft, int iconRight) {
  // Without a title there is no text to draw; the icons are already painted by then.
  if (m_mszTitle == nullptr) return FALSE;
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszTitle, &tw, &th);
  const INT32 w = GetWindowRect().w;
  const INT32 titleH =
      WsGetShape(this, (GetWindowStyle() & POPUP_STYLE_FLAT) ? WS_SHAPE_MAIN_TITLE_HEIGHT
                                                             : WS_SHAPE_POPUP_TITLE_HEIGHT);
  // Centres the text in the title band and lowers it by 2 pixels: a band of 24, a text height of
  // 16 and no margin give 6.
  const INT32 y = WsGetShape(this, WS_SHAPE_POPUP_TOP_MARGIN) + (titleH - th) / 2 + 2;
  // Centred in the popup, but at least 10 pixels to the right of the left icons. A 100-pixel title
  // in a 240-pixel popup starts at 70.
  const INT32 x = std::max(iconLeft + 10, (w - tw) / 2);
  if (iconRight - iconLeft >= tw) {
    WmDrawText(hGC, x, y, m_mszTitle);
    return TRUE;
  }
  // Room for the ellipsis is set aside before counting. DrawCutText then gives up one more
  // character for it, so the cut title ends a little before the limit.
  const INT32 n = CharCountInWidth(hGC, m_mszTitle, WsPopupTextLength(m_mszTitle),
                                   (iconRight - iconLeft) - EllipsisWidth(hGC));
  DrawCutText(hGC, x, y, m_mszTitle, n);
  return TRUE;
}

BOOL CWsPopup::DrawTitleTextForTouch(HGC hGC) {
  if (m_mszTitle == nullptr) return FALSE;
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszTitle, &tw, &th);
  const INT32 w = GetWindowRect().w;
  const INT32 titleH =
      WsGetShape(this, (GetWindowStyle() & POPUP_STYLE_FLAT) ? WS_SHAPE_MAIN_TITLE_HEIGHT
                                                             : WS_SHAPE_POPUP_TITLE_HEIGHT);
  const INT32 y = WsGetShape(this, WS_SHAPE_POPUP_TOP_MARGIN) + (titleH - th) / 2 + 2;
  // Centred, but never further left than the left border.
  INT32 x = std::max((INT32)GetLeftBorder(), (w - tw) / 2);
  INT32 a = w - GetLeftBorder() - GetRightBorder();
  const WmBitmap* icon = m_pbmTitle[POPUP_TITLE_ICON_LEFT1];
  // The icon starts at 10, so it ends at its width plus 10. A centred title that would begin under
  // it moves to 3 pixels after it: with a 20-pixel icon, a start of 15 becomes 33 and the room
  // shrinks by 30.
  if (icon != nullptr && w > 21 && x < icon->rectW + 10) {
    x = icon->rectW + 13;
    a -= icon->rectW + 10;
  }
  if (a - 3 >= tw) {
    WmDrawText(hGC, x, y, m_mszTitle);
    return TRUE;
  }
  const INT32 len = WsPopupTextLength(m_mszTitle);
  const INT32 limit = a - EllipsisWidth(hGC) - 3;
  // k grows to the first prefix that is too wide, and DrawCutText replaces its last character.
  // With 10-pixel characters and a limit of 125, k stops at 13 and 12 characters are shown before
  // the ellipsis. If the first 10 are already too wide, k stays 10 and 9 are shown.
  INT32 k = POPUP_TITLE_MIN_CUT;
  for (;;) {
    // Keeps the measuring inside the text. k may end one past the length here, which the minimum
    // below corrects.
    if (k > len) break;
    INT32 kw = 0, kh = 0;
    WmGetGCTextExtentN(hGC, m_mszTitle, k, &kw, &kh);
    if (kw > limit) break;
    ++k;
  }
  // A title shorter than the minimum cut keeps all its characters but the
  // last, which the ellipsis replaces; nothing past its end is read.
  DrawCutText(hGC, x, y, m_mszTitle, std::min(k, len));
  return TRUE;
}

BOOL CWsPopup::DrawTitle() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "drawTitle: GC creation is failed!\n");
    return FALSE;
  }
  // A key handset's band is first cleared down to the client area.
  if (!IsTouch()) WmClearGCRectArea(hGC, 0, 0, GetWindowRect().w, GetClientRect().y);
  // TRUE leaves the frame and the inside alone. The band must come before the text, which it would
  // otherwise cover.
  DrawBackground(hGC, TRUE);
  const BOOL b = DrawTitle(hGC, TRUE);
  WmDeleteGC(hGC);
  return b;
}

BOOL CWsPopup::ShowTitle() {
  const HWIN hWin = GetHandle();
  // Nothing is painted here: an area that is already drawn is brought to the screen, so a hidden
  // popup has nothing to show.
  if (!pWindowManager->IsVisibleWindow(hWin)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "WsShowPopupTitle: Popup title is not draw since the %d is not visible\n", hWin);
    return FALSE;
  }
  const WmRect& a = GetAbsRect();
  const WmScreen screen = GetDestinationScreen();
  // With the animation icon style outside the title-icon style the whole title band is shown; in
  // the other cases it is the rectangle of the current icon frame.
  if (m_popupIconStyle == POPUP_ICON_ANIMATION && !(GetWindowStyle() & POPUP_STYLE_TITLE_ICON))
    return WmShowScreenRectArea(screen, a.x, a.y, a.w,
                                WsGetShape(this, WS_SHAPE_POPUP_TITLE_HEIGHT));
  if (m_pIconScenes == nullptr || m_iconCount == 0) return FALSE;
  const WsAniSceneEx& s = m_pIconScenes[m_curAnimatedIconIndex];
  if (s.pbmScene == nullptr) return FALSE;
  // The frame's position counts from the popup's corner, so the popup's absolute position is added
  // to get screen coordinates.
  return WmShowScreenRectArea(screen, a.x + s.x, a.y + s.y, s.pbmScene->rectW, s.pbmScene->rectH);
}

// ---- Icon ----------------------------------------------------------------------------------

BOOL CWsPopup::DrawIcon(HGC hGC) {
  if (m_pIconScenes == nullptr || m_iconCount == 0) return FALSE;
  // The index must be below m_iconCount; it is not checked here.
  const WsAniSceneEx& cur = m_pIconScenes[m_curAnimatedIconIndex];
  if (cur.pbmScene == nullptr) return FALSE;
  const INT32 style = GetWindowStyle();
  COLOR bg;
  // Picks the colour behind the icon, which also decides whether there is an icon at all. A popup
  // with just the title-icon style shows one for the animation icon style, on the band's top
  // colour; other combinations draw nothing.
  if (style & (POPUP_STYLE_NORMAL | POPUP_STYLE_NORMAL_TITLE | POPUP_STYLE_SETUP_WIZARD))
    bg = GetBgColor();
  else if ((style & POPUP_STYLE_TITLE_ICON) && m_popupIconStyle == POPUP_ICON_ANIMATION)
    bg = WsGetColor(this, WS_COLOR_POPUP_TITLE_TOP);
  else
    return FALSE;
  if (IsTouch()) {
    // The area of the first frame is cleared before the current one is drawn, or earlier frames
    // would show through its transparent pixels. The first frame's place and size stand for those
    // of the whole set.
    const WsAniSceneEx& f0 = m_pIconScenes[0];
    if (f0.pbmScene != nullptr)
      WmDrawFilledRect(hGC, bg, f0.x, f0.y, f0.pbmScene->rectW, f0.pbmScene->rectH);
    WmDrawBitmap(hGC, cur.x, cur.y, cur.pbmScene);
  } else {
    WmRect clip = {0, 0, 0, 0};
    // The clip rectangle is saved and put back, so later drawing through the same GC is clipped as
    // before.
    WmGetClipRect(hGC, &clip);
    WmDrawBitmap(hGC, cur.x, cur.y, cur.pbmScene);
    WmSetClipRect(hGC, clip.x, clip.y, clip.w, clip.h);
  }
  return TRUE;
}

// ---- Buttons -------------------------------------------------------------------------------

BOOL CWsPopup::ShowButton() {
  ASSERT_TEXT(!(GetWindowStyle() & POPUP_STYLE_BUTTON_NONE),
              "!(GetWindowStyle() & POPUP_STYLE_BUTTON_NONE)");
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  // The bar is shown just when the main window is visible; otherwise the call is logged and
  // returns FALSE.
  if (hMain != -1 && pWindowManager->IsVisibleWindow(hMain) && m_pSoftkey != nullptr) {
    m_pSoftkey->Show();
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "WsShowPopupButton: Since Main Window(%d) of Popup is not on Top(%d), popup in "
                 "not drawn now\n\n",
                 hMain, pWindowManager->GetTopVisibleMainWindow(GetDestinationScreen(), 1));
  return FALSE;
}

BOOL CWsPopup::drawButton() {
  if (m_pSoftkey == nullptr || !pWindowManager->IsWindowValid(m_pSoftkey->GetHandle()))
    return FALSE;
  // Refresh comes before Draw, so the bar is brought up to date before it paints.
  m_pSoftkey->Refresh();
  m_pSoftkey->Draw();
  return TRUE;
}

// ---- Windows below -------------------------------------------------------------------------

BOOL CWsPopup::DrawPrevWindows() {
  // Repainting the windows below can lead back here. The flag is static, so a nested call from any
  // popup returns at once instead of recursing.
  if (m_bDrawingPrevWindows) return TRUE;
  const HWIN hPopup = GetHandle();
  if (!pWindowManager->IsWindowValid(hPopup)) {
    SysDebugPrintf(WS_CODE_INFO, "ERROR drawPrevWindows: cannot drawing hWinCurPopup(%d)\n",
                   hPopup);
    return TRUE;
  }
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hPopup);
  if (hMain == -1 || !pWindowManager->IsWindowValid(hMain)) {
    SysDebugPrintf(WS_CODE_INFO, "ERROR drawPrevWindows: cannot drawing MainWindow(%d)\n", hMain);
    return TRUE;
  }
  m_bDrawingPrevWindows = TRUE;
  // The main window goes first because its children are painted over it.
  pWindowManager->CallDrawWindowNoChangeZOrder(hMain, 0, 1);
  HWIN last = pWindowManager->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hMain);
  for (HWIN n = last; n != -1; n = pWindowManager->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, n))
    last = n;
  // Walks back from the end of the show-order list and stops at the popup. For the list A, popup,
  // B, C it paints C and then B; A is left alone.
  for (HWIN h = last; h != -1 && h != hPopup;
       h = pWindowManager->GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, h)) {
    VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
    // Hidden windows and those the widget library reserves for itself are passed over.
    if (w == nullptr || w->GetReservedByWindowSet() || !pWindowManager->IsVisibleWindow(h))
      continue;
    pWindowManager->CallDrawWindowNoChangeZOrder(h, 1, 1);
  }
  // There is no return between setting and clearing the flag. One added there would block all
  // later calls.
  m_bDrawingPrevWindows = FALSE;
  return TRUE;
}

// ---- Sub-display background ----------------------------------------------------------------

WmBitmap* CWsPopup::CreateBgImage_Sub() {
  const INT32 w = GetWindowRect().w;
  INT32 h = GetWindowRect().h;
  // A visible button bar is counted in, so the picture reaches behind it too.
  if (m_pSoftkey != nullptr && !m_pSoftkey->IsHide()) h += m_pSoftkey->GetWindowRect().h;
  if (w <= 0 || h <= 0) return nullptr;
  WmBitmap* pbm = (WmBitmap*)MemAlloc(sizeof(WmBitmap));
  if (pbm == nullptr) return nullptr;
  std::memset(pbm, 0, sizeof(WmBitmap));
  COLOR* pixels = (COLOR*)MemAlloc(w * h * sizeof(COLOR));
  if (pixels == nullptr) {
    MemFree(pbm);
    return nullptr;
  }
  // The fill equals the chroma key set below, so pixels that no piece covers stay transparent.
  for (INT32 i = 0; i < w * h; ++i) pixels[i] = 0xFFFF;
  pbm->rectW = w;
  pbm->rectH = h;
  pbm->bitsPerPixel = 16;
  pbm->bUseChromakey = TRUE;
  pbm->colorChromakey = 0xFFFF;
  // The bitmap and its pixels are two allocations that both pass to the caller.
  pbm->pBits = pixels;
  const HGC hGC =
      __WmCreateFrmbufSubGC(GetDestinationScreen(), pixels, w, h, 0, 0, w, h, __FILE__, __LINE__);
  // Without a GC or with a piece missing, the caller still gets a bitmap, filled with the key
  // colour and therefore fully transparent.
  if (hGC != -1) {
    WmSetReplacementColor(hGC, GetReplacementColor());
    WmBitmap* piece[POPUP_SUB_PIECES] = {};
    for (INT32 i = 0; i < POPUP_SUB_PIECES; ++i)
      piece[i] = _RsrcLoadWindowBitmap(POPUP_SUB_BMP_FILE, i);
    BOOL bAll = TRUE;
    for (WmBitmap* p : piece) bAll = bAll && p != nullptr;
    if (bAll) {
      // The pieces work in pairs, the odd one first and the even one over it: 0 and 1 at the top,
      // 2 and 3 repeated in the middle, 4 and 5 at the bottom.
      WmDrawBitmap(hGC, 0, 0, piece[1]);
      WmDrawBitmap(hGC, 0, 0, piece[0]);
      // A middle piece of height 0 would keep y from advancing and the loop from ending, so the
      // step is at least 1.
      const INT32 step = piece[2]->rectH > 0 ? piece[2]->rectH : 1;
      for (INT32 y = piece[0]->rectH; y < h - piece[4]->rectH; y += step) {
        WmDrawBitmap(hGC, 0, y, piece[3]);
        WmDrawBitmap(hGC, 0, y, piece[2]);
      }
      // The bottom pair must come after the middle, whose last tile can run over. With a height of
      // 100, top and bottom of 20 and tiles of 25, tiles start at 20, 45 and 70; the last reaches
      // 95 and is covered from 80 on.
      WmDrawBitmap(hGC, 0, h - piece[4]->rectH, piece[5]);
      WmDrawBitmap(hGC, 0, h - piece[4]->rectH, piece[4]);
    }
    for (WmBitmap*& p : piece) FreeBmp(p);
    WmDeleteGC(hGC);
  }
  return pbm;
}

COLOR* CWsPopup::GetMainWindowFrameBuffer() const {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  // Callers must expect null, which is the answer when the popup has no valid main window.
  if (pMain == nullptr || !pWindowManager->IsWindowValid(hMain)) return nullptr;
  return pMain->GetMainGraphicBuffer();
}
