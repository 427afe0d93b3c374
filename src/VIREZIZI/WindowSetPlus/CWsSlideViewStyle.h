// The slider's looks: CWsSlideViewStyle, their base (focus flag, the
// scrolling-label timer, the title and the tone-volume band and level bars
// shared by several looks), and one class per look: normal, touch,
// progress, transparent, brightness, volume, tone volume and bordered.
// Every theme picture is loaded for one drawing and freed before it
// returns.
//
// Relies on the slider control, the window manager core, the graphics
// engine and the LCD status of the device manager.
#pragma once

#include "MemMgr.h"
#include "WsSlide.h"
#include "WsWidget.h"

class CWsSlideControl;

class CWsSlideViewStyle {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsSlideViewStyle(CWsSlideControl* pWindow);
  virtual ~CWsSlideViewStyle();

  virtual BOOL DrawProc(HGC hGC) = 0;
  BOOL Focus(WmState* pState, const WmEvent& event);

  BOOL DrawText(HGC hGC);
  BOOL DrawToneBg(HGC hGC);
  BOOL DrawToneVolumeLevel(HGC hGC);

  HTimer GetTimer() const { return m_hTimer; }
  int GetSlideTextX() const { return m_nSlideTextX; }
  BOOL GetSliding() const { return m_bSliding; }

 protected:
  // The scrolling label of the bordered and progress looks.
  BOOL DrawSlidingText(HGC hGC);
  static void SlidingTimerCallback(HTimer hTimer, ULONG param);
  void DeleteTimer();

  CWsSlideControl* m_pWindow;
  HWIN m_hWin;
  HTimer m_hTimer;
  int m_nSlideTextX;
  BOOL m_bSlidingText;
  BOOL m_bSliding;
};

class CWsSlideViewNormal : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSlideViewTouch : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSlideViewProgress : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
  static void SlidingTimerCallback(HTimer hTimer, ULONG param) {
    CWsSlideViewStyle::SlidingTimerCallback(hTimer, param);
  }
  BOOL DrawSlidingText(HGC hGC) { return CWsSlideViewStyle::DrawSlidingText(hGC); }
};

class CWsSlideViewTransparent : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSlideViewBrightness : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
  // The full redraw (bMoving FALSE) or the drag form (thumb 17 / 18 at the
  // control's thumb x, drawn only while a drag is under way).
  BOOL DrawBrightness(HGC hGC, BOOL bMoving);
};

class CWsSlideViewVolume : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSlideViewToneVolume : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSlideViewBgBorder : public CWsSlideViewStyle {
 public:
  using CWsSlideViewStyle::CWsSlideViewStyle;
  BOOL DrawProc(HGC hGC) override;
  BOOL DrawToneVolume(HGC hGC);
  BOOL DrawBackground(HGC hGC);
  BOOL DrawLCDBrightnessBg(HGC hGC, const WmRect& rect);
  void SetStyleSetFgColor(HGC hGC);
  void SetStyleSetBgColor(HGC hGC, HGC hSubGC);
  static void SlidingTimerCallback(HTimer hTimer, ULONG param) {
    CWsSlideViewStyle::SlidingTimerCallback(hTimer, param);
  }
  BOOL DrawSlidingText(HGC hGC) { return CWsSlideViewStyle::DrawSlidingText(hGC); }
};
