// The translucent thumb of touch-screen scroll bars and its fade-out
// (CWsScrollEffect.h).
//
// The thumb is one rounded-rectangle path filled through the vector
// interface on the graphics context switched to vector mode most recently:
// the bar's own context (its view, the fade timer) or one this effect makes
// for the bar when the overscroll effect stretches the thumb. Vector y grows
// upwards from the context's bottom row, so a thumb at window y with height
// h lies at surface y = bar y + bar height - y - h.
//
// A fade frame first writes back the bar's background read before the thumb
// was drawn, so the translucent thumbs of successive frames never pile up.
//
// Relies on the scroll bar (CWsScrollControl: thumb, track, colour, style),
// the overscroll state (WsTension.h), the widget timers, the window core
// (contexts, visibility, show state), the configuration's colours and the
// vector interface (openvg/VG.h).
#include "CWsScrollEffect.h"

#include <cstdio>

#include "CWsScrollControl.h"
#include "CWsWinSet.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "openvg/VG.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Serves as a sentinel: a bar holding exactly this value gets a colour chosen at paint time, so it
// cannot be used as a real thumb colour.
constexpr COLOR SCROLL_COLOR_NOT_SET = 0xF81F;
constexpr int WS_SYS_COLOR_THEME_SCROLL = 155;  // system colour of the thumb in theme 3
constexpr INT32 WS_THEME_STYLE_COLOURED = 3;

// A 0xRRGGBBAA paint colour from an RGB565 colour and an alpha: each field
// at the top of its byte.
VGuint VgColorOf(COLOR c, UINT32 alpha) {
  const UINT32 r5 = (c >> 11) & 0x1F;
  const UINT32 g6 = (c >> 5) & 0x3F;
  const UINT32 b5 = c & 0x1F;
  return (r5 << 27) | (g6 << 18) | (b5 << 11) | (alpha & 0xFF);
}

}  // namespace

// The height starts at 0 with no pixel buffer, so the first ReadBackground on a fading bar of
// non-zero height sees a mismatch and allocates through InitFadeOutInfo.
CWsScrollEffect::CWsScrollEffect(VEZU::CWmWindow* pControl, BOOL bActive)
    : m_pControl(pControl), m_bActive(bActive), m_nCheckHeight(0), m_pTimer(nullptr) {
  m_fadeOutInfo = WsScrollFadeOutInfo{};
  m_fadeOutInfo.hScrollTimer = -1;
}

// Frees the buffer whatever m_bActive says, unlike ReleaseFadeOutInfo, which does nothing on an
// inactive effect.
CWsScrollEffect::~CWsScrollEffect() {
  delete m_pTimer;
  m_pTimer = nullptr;
  if (m_fadeOutInfo.pScrollBG != nullptr) MemFree(m_fadeOutInfo.pScrollBG);
  m_fadeOutInfo.pScrollBG = nullptr;
}

// Resets the fade state and allocates one COLOR per window pixel, so a 6 by 200 bar gets 1200.
// With bFadeInInit FALSE the fade-in flag survives, and a later FadeOutEffect is still accepted
// after a resize. The thumb copy becomes empty, so nothing is painted until SetFadeOutThumbInfo
// fills it again.
BOOL CWsScrollEffect::InitFadeOutInfo(BOOL bFadeInInit) {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  m_fadeOutInfo.bFadeOut = FALSE;
  if (bFadeInInit) m_fadeOutInfo.bFadeIn = FALSE;
  m_fadeOutInfo.hScrollTimer = -1;
  m_fadeOutInfo.rcThumb = WmRect{0, 0, 0, 0};
  if (m_fadeOutInfo.pScrollBG != nullptr) MemFree(m_fadeOutInfo.pScrollBG);
  m_fadeOutInfo.pScrollBG = nullptr;
  const WmRect r = m_pControl->GetWindowRect();
  // Recorded before the size test and the allocation, so a matching height does not prove that a
  // buffer exists; the pixel transfers test the pointer as well.
  m_nCheckHeight = r.h;
  if (r.w <= 0 || r.h <= 0) return TRUE;
  m_fadeOutInfo.pScrollBG =
      static_cast<COLOR*>(MemCalloc((size_t)r.w * (size_t)r.h, sizeof(COLOR)));
  if (m_fadeOutInfo.pScrollBG == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  return TRUE;
}

BOOL CWsScrollEffect::ReleaseFadeOutInfo() {
  if (!m_bActive) return FALSE;
  delete m_pTimer;
  m_pTimer = nullptr;
  if (m_fadeOutInfo.pScrollBG != nullptr) MemFree(m_fadeOutInfo.pScrollBG);
  m_fadeOutInfo.pScrollBG = nullptr;
  return TRUE;
}

// Takes a private copy of the bar's thumb. SetThumbPos then stretches that copy and the painter
// draws it, while the bar's own rectangle stays as computed.
BOOL CWsScrollEffect::SetFadeOutThumbInfo() {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  m_fadeOutInfo.rcThumb = static_cast<CWsScrollControl*>(m_pControl)->GetThumbRect();
  return TRUE;
}

// Both arguments are differences added to the copy, so repeated calls accumulate until
// SetFadeOutThumbInfo copies the bar's thumb again.
BOOL CWsScrollEffect::SetThumbPos(int dy, int dh) {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  WmRect& t = m_fadeOutInfo.rcThumb;
  t.y += dy;
  t.h += dh;
  if (t.h < WS_SCROLL_THUMB_MIN_H) {
    t.h = WS_SCROLL_THUMB_MIN_H;
    // A thumb squeezed to the minimum during overscroll is pinned to one end of the track: the top
    // when the moving state is true, otherwise with its lower edge on the track's bottom. Without
    // overscroll the moved y is kept.
    if (CWsLibGetTensionEffect()) {
      const WmRect& bar = static_cast<CWsScrollControl*>(m_pControl)->GetScrollBarRect();
      t.y = CWsLibGetTensionMovingState() ? bar.y : bar.y + bar.h - WS_SCROLL_THUMB_MIN_H;
    }
  }
  return TRUE;
}

BOOL CWsScrollEffect::GetThumbPos(int* pY, int* pH) {
  if (!m_bActive) return FALSE;
  if (!REQUIRE_TEXT(pY != nullptr && pH != nullptr, "pY != NULL && pH != NULL")) return FALSE;
  *pY = m_fadeOutInfo.rcThumb.y;
  *pH = m_fadeOutInfo.rcThumb.h;
  SysDebugPrintf(WS_CODE_INFO, "getThumbPos! (y : %d,  h : %d)\n", *pY, *pH);
  return TRUE;
}

// Arms the effect: FadeInEffect paints only while this flag is set, and FadeOutEffect refuses to
// start without it and clears it.
BOOL CWsScrollEffect::SetFadeInEffect(BOOL bFadeIn) {
  if (!m_bActive) return FALSE;
  m_fadeOutInfo.bFadeIn = bFadeIn;
  return TRUE;
}

BOOL CWsScrollEffect::FadeInEffect() {
  if (!m_bActive) return FALSE;
  // The running fade is stopped first, so that no later tick dims or hides the thumb painted
  // below. No context is made here; the caller must already have one in vector mode.
  FadeOutTimerRelease();
  m_fadeOutInfo.bFadeOut = FALSE;
  if (m_fadeOutInfo.bFadeIn) DrawVerticalOVGThumb(WS_SCROLL_FADE_ALPHA_MAX);
  return TRUE;
}

// Drops only the timer; bFadeOut and the current alpha keep their values.
BOOL CWsScrollEffect::FadeOutTimerRelease() {
  if (!m_bActive) return FALSE;
  delete m_pTimer;
  m_pTimer = nullptr;
  return TRUE;
}

BOOL CWsScrollEffect::IsOnFadeOut() {
  if (!m_bActive || m_pTimer == nullptr) return FALSE;
  return m_pTimer->IsTimerActive();
}

// Must run before the thumb is painted, otherwise the thumb becomes part of the saved background
// and every restore brings it back.
BOOL CWsScrollEffect::ReadBackground() {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  if ((m_pControl->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) == 0) return TRUE;
  const HGC hGC = WmCreateWindowGC(m_pControl->GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "readBackground: GC creation failed!\n");
    return FALSE;
  }
  const WmRect r = m_pControl->GetWindowRect();
  // The buffer has to be replaced before the read, as it holds rows for the old height. This also
  // empties the thumb copy.
  if (r.h != m_nCheckHeight) InitFadeOutInfo(FALSE);
  WmSetGrpType(hGC, 1);
  if (m_fadeOutInfo.pScrollBG != nullptr)
    vgReadPixels(m_fadeOutInfo.pScrollBG, r.w * 2, VG_sRGB_565, 0, 0, r.w, r.h);
  WmSetGrpType(hGC, 0);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsScrollEffect::DrawBackground() {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  if ((m_pControl->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) == 0) return TRUE;
  const HGC hGC = WmCreateWindowGC(m_pControl->GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "WsScrollDrawBackground: GC creation failed!\n");
    return FALSE;
  }
  const WmRect r = m_pControl->GetWindowRect();
  WmSetGrpType(hGC, 1);
  // Saved rows fit only the height they were read at; after a height change the restore is skipped
  // and the call still returns TRUE.
  if (m_fadeOutInfo.pScrollBG != nullptr && r.h == m_nCheckHeight)
    vgWritePixels(m_fadeOutInfo.pScrollBG, r.w * 2, VG_sRGB_565, 0, 0, r.w, r.h);
  WmSetGrpType(hGC, 0);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsScrollEffect::DrawVerticalOVGThumb(UINT32 alphaValue) {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  const HWIN hWin = m_pControl->GetHandle();
  _SysSaveAssertMsg("hWin = %d\n", hWin);
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                    "pWindowManager->VerifyWindowInstance(m_pControl->GetHandle())"))
    return FALSE;
  _SysSaveAssertMsg("hWin = %d type = %d\n", hWin, (int)m_pControl->GetWindowType());
  // The static_cast below is unchecked, so the window type has to be confirmed before it.
  if (!REQUIRE_TEXT(m_pControl->GetWindowType() == WINDOW_SCROLL,
                    "m_pControl->GetWindowType() == WINDOW_SCROLL"))
    return FALSE;
  const CWsScrollControl* pBar = static_cast<CWsScrollControl*>(m_pControl);
  COLOR color = pBar->GetScrollColor();
  if (color == SCROLL_COLOR_NOT_SET)
    color = NvGetInt(NV_SI_MY_THEME_STYLE) == WS_THEME_STYLE_COLOURED
                ? CWsLibGetSysColor(WS_SYS_COLOR_THEME_SCROLL)
                : WsGetColor(m_pControl, WS_COLOR_SCROLL_FG);
  const WmRect& bar = pBar->GetScrollBarRect();
  const WmRect& thumb = m_fadeOutInfo.rcThumb;
  // An empty thumb or track counts as success with nothing painted, so callers do not report it as
  // a drawing error.
  if (thumb.h <= 0 || bar.w <= 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "DrawVerticalOVGThumb : fadeout height not fit  (height : %d , width : %d)  \n",
                   thumb.h, bar.w);
    return TRUE;
  }
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1.0f, 0.0f, 0, 0,
                                   VG_PATH_CAPABILITY_ALL);
  const VGPaint paint = vgCreatePaint();
  if (path != VG_INVALID_HANDLE && paint != VG_INVALID_HANDLE) {
    // With a track at y 0 of height 200 and a thumb at y 30 of height 40, the path starts at 200 -
    // 30 - 40 = 130 and ends at 170, which is 30 rows below the top.
    vguRoundRect(path, 0.0f, (VGfloat)(bar.y + bar.h - thumb.y - thumb.h), (VGfloat)bar.w,
                 (VGfloat)thumb.h, (VGfloat)WS_SCROLL_THUMB_ARC, (VGfloat)WS_SCROLL_THUMB_ARC);
    vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
    vgSetColor(paint, VgColorOf(color, alphaValue));
    vgSetPaint(paint, VG_FILL_PATH);
    vgDrawPath(path, VG_FILL_PATH);
  }
  // Either handle may have failed alone, so each is released separately. Destroying does not
  // change the local values, which the return still compares.
  if (path != VG_INVALID_HANDLE) vgDestroyPath(path);
  if (paint != VG_INVALID_HANDLE) vgDestroyPaint(paint);
  return path != VG_INVALID_HANDLE && paint != VG_INVALID_HANDLE ? TRUE : FALSE;
}

BOOL CWsScrollEffect::FadeOutEffect() {
  if (!m_bActive || m_pControl == nullptr) return FALSE;
  const HWIN hWin = m_pControl->GetHandle();
  // A bar without the fading style has no animation and is simply redrawn.
  if ((m_pControl->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) == 0) {
    pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
    return TRUE;
  }
  FadeOutTimerRelease();
  m_fadeOutInfo.alphaValue = WS_SCROLL_FADE_ALPHA_MAX;
  m_fadeOutInfo.effectGap = WS_SCROLL_FADE_STEP;
  // Each fade needs a fresh SetFadeInEffect(TRUE). A second call without it returns FALSE, having
  // already stopped the running fade above.
  if (!m_fadeOutInfo.bFadeIn) {
    SysDebugPrintf(WS_CODE_ERR, "FadeOutEffect: FadeInEffect was not called before!!\n");
    return FALSE;
  }
  m_fadeOutInfo.bFadeIn = FALSE;
  char name[48];
  // The window handle in the name tells the timers of several bars apart.
  std::snprintf(name, sizeof name, "ScrollBarEffect_Timer_%d", hWin);
  m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
  if (m_pTimer == nullptr) SysDebugPrintf(WS_CODE_ERR, "FadeOutEffect: WmCreateTimer_fail\n");
  if (m_pTimer != nullptr && m_pTimer->StartTimer(WS_SCROLL_FADE_PERIOD_MS)) {
    m_fadeOutInfo.bFadeOut = TRUE;
    return TRUE;
  }
  // Without a timer the thumb could never fade, so the background is put back at once and the
  // thumb disappears in one step.
  FadeOutTimerRelease();
  m_fadeOutInfo.alphaValue = 0;
  m_fadeOutInfo.bFadeOut = FALSE;
  DrawBackground();
  return FALSE;
}

// Runs one fade frame: restore the background, paint the thumb fainter, then start the timer for
// the next frame. bRestarted stays FALSE on every path that ends the fade.
void CWsScrollEffect::OnTimer(CWsTimerAdaptor* pAdaptor) {
  (void)pAdaptor;
  if (!m_fadeOutInfo.bFadeOut || m_pControl == nullptr) return;
  const HWIN hWin = m_pControl->GetHandle();
  BOOL bRestarted = FALSE;
  const HWIN hParent = pWindowManager->GetParentWindowHandle(1, hWin);
  if (m_pTimer != nullptr && pWindowManager->IsVisibleWindow(hParent)) {
    const HGC hGC = WmCreateWindowGC(hWin);
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "OnTimer: GC creation failed!\n");
    } else {
      const WmRect r = m_pControl->GetWindowRect();
      WmSetGrpType(hGC, 1);
      if (m_fadeOutInfo.pScrollBG != nullptr && r.h == m_nCheckHeight)
        vgWritePixels(m_fadeOutInfo.pScrollBG, r.w * 2, VG_sRGB_565, 0, 0, r.w, r.h);
      BOOL bDrawn;
      // Testing before subtracting keeps alpha from going negative, which the unsigned cast would
      // turn into a huge value. With alpha 50 and a gap of 20, for example, frames use 30 and 10,
      // then the last one paints with 0.
      if (m_fadeOutInfo.alphaValue < m_fadeOutInfo.effectGap) {
        SysDebugPrintf(WS_CODE_INFO, "OnTimer : Scroll bar fade out effect end !!!!!!!!!\n");
        FadeOutTimerRelease();
        m_fadeOutInfo.alphaValue = WS_SCROLL_FADE_ALPHA_MAX;
        bDrawn = DrawVerticalOVGThumb(0);
      } else {
        m_fadeOutInfo.alphaValue -= m_fadeOutInfo.effectGap;
        bDrawn = DrawVerticalOVGThumb((UINT32)m_fadeOutInfo.alphaValue);
        bRestarted = m_pTimer->StartTimer(WS_SCROLL_FADE_PERIOD_MS);
        if (!bRestarted) {
          SysDebugPrintf(WS_CODE_ERR, "OnTimer: timer start is failed!\n");
          FadeOutTimerRelease();
        }
      }
      if (!bDrawn) SysDebugPrintf(WS_CODE_ERR, "OnTimer : Draw Scroll bar is fail  !!!!!!!!!\n");
      WmShowGC(hGC);
      WmSetGrpType(hGC, 0);
      WmDeleteGC(hGC);
    }
  } else {
    SysDebugPrintf(WS_CODE_INFO, "OnTimer : hWin is not visible\n");
  }
  // Reached after the last frame, and also when the parent is invisible, the context cannot be
  // made or the timer fails to restart, so a broken-off fade still hides the bar.
  if (!bRestarted) {
    pWindowManager->SetShowState(hWin, WINDOW_STATE_HIDE);
    m_fadeOutInfo.bFadeOut = FALSE;
  }
}
