// CWsScrollEffect: the translucent thumb of a touch-screen scroll bar and
// its fade-out. The thumb is a rounded rectangle drawn through the vector
// interface on a graphics context switched to vector mode; it is shown
// while the owner scrolls (FadeInEffect) and fades out afterwards in
// eleven 30 ms steps of alpha 115, 103, ..., 7, 0 (FadeOutEffect and the
// timer). The scroll bar CWsScrollControl owns one and forwards its calls
// of the same names to it; the overscroll effect moves and stretches the
// thumb through SetThumbPos / GetThumbPos while content is pulled beyond
// its ends.
//
// The effect reads the bar it belongs to through CWsScrollControl's
// accessors GetThumbRect() (the thumb in window coordinates),
// GetScrollBarRect() (the track) and GetScrollColor() (0xF81F when not
// set), and its window style (SCROLL_STYLE_FADEOUT_SCROLL).
//
// "Orvel" task only. Relies on the widget timers (CWsTimerAdaptor.h), the
// window core's graphics contexts and the vector interface (openvg).
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsWidget.h"

// The fade state of one bar.
struct tagSCROLLFADEOUTINFO {
  BOOL bFadeOut;     // a fade-out runs
  BOOL bFadeIn;      // the thumb has been shown and may fade out
  int effectGap;     // alpha step of one fade frame
  int alphaValue;    // current alpha, 0..127
  COLOR* pScrollBG;  // owned: the bar's background, window width x height pixels
  HTimer hScrollTimer;
  WmRect rcThumb;  // the thumb within the bar
};
typedef tagSCROLLFADEOUTINFO WsScrollFadeOutInfo;

// Tunables of the fade.
constexpr int WS_SCROLL_FADE_ALPHA_MAX = 127;  // alpha of a shown thumb
constexpr int WS_SCROLL_FADE_STEP = 12;        // alpha lost per fade frame
constexpr UINT32 WS_SCROLL_FADE_PERIOD_MS = 30;
constexpr int WS_SCROLL_THUMB_MIN_H = 5;  // a thumb is never shorter while pulled
constexpr int WS_SCROLL_THUMB_ARC = 5;    // corner arcs of the rounded thumb

class CWsScrollEffect : public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // pControl: the bar's window (WINDOW_SCROLL), not owned. An inactive
  // effect (key phones) answers FALSE to everything and does nothing.
  CWsScrollEffect(VEZU::CWmWindow* pControl, BOOL bActive);
  ~CWsScrollEffect() override;

  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // Resets the fade (and with bFadeInInit the fade-in flag), the thumb to
  // 0, and (re)allocates the background buffer for the window's size.
  BOOL InitFadeOutInfo(BOOL bFadeInInit);
  // Deletes the timer and frees the background buffer.
  BOOL ReleaseFadeOutInfo();
  // Copies the bar's thumb rectangle.
  BOOL SetFadeOutThumbInfo();
  // Moves the thumb's top by dy and changes its height by dh (at least 5;
  // during an overscroll pinned to the track's top or bottom end).
  BOOL SetThumbPos(int dy, int dh);
  BOOL GetThumbPos(int* pY, int* pH);
  BOOL SetFadeInEffect(BOOL bFadeIn);
  // Stops a fade and draws the thumb opaque (alpha 127) once shown.
  BOOL FadeInEffect();
  // Starts the 30 ms fade-out timer (fade-out bars); other bars redraw.
  BOOL FadeOutEffect();
  // Deletes the fade-out timer.
  BOOL FadeOutTimerRelease();
  // TRUE while the fade-out timer exists and runs.
  BOOL IsOnFadeOut();
  // Reads / writes back the bar's background (fade-out bars only).
  BOOL ReadBackground();
  BOOL DrawBackground();
  // The rounded thumb at alpha 0..127 through the vector interface.
  BOOL DrawVerticalOVGThumb(UINT32 alphaValue);

  // State for the owner and for tests.
  const WsScrollFadeOutInfo& GetFadeOutInfo() const { return m_fadeOutInfo; }
  BOOL IsActive() const { return m_bActive; }

 private:
  VEZU::CWmWindow* m_pControl;
  BOOL m_bActive;
  int m_nCheckHeight;
  CWsTimerAdaptor* m_pTimer;
  WsScrollFadeOutInfo m_fadeOutInfo;
};
