// CWsSlideView: the slider's drawing. It paints the background, picks one
// look (a CWsSlideViewStyle, by the first matching style bit) and lets it
// draw; scale-mark sliders hand the drawing to their tick row and the
// setting sliders to their setting model (CWsSlideSetting). Two partial
// redraws serve drags of the brightness and tone-volume looks.
//
// Relies on the slider control, its looks and setting models, the window
// manager core and the graphics engine.
#pragma once

#include "MemMgr.h"
#include "WsSlide.h"
#include "WsWidget.h"

class CWsSlideControl;
class CWsSlideViewStyle;
class CWsSlideSetting;

class CWsSlideView {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsSlideView(CWsSlideControl* pWindow);
  virtual ~CWsSlideView();

  // The full redraw; the control ignores the answer.
  BOOL Draw(WmState* pState, const WmEvent& event);
  BOOL Focus(WmState* pState, const WmEvent& event);
  CWsSlideViewStyle* GetSlideView();
  CWsSlideSetting* GetSlideSetting();
  CWsSlideSetting* PeekSlideSetting() const { return m_pSetting; }

  // Partial redraws during a drag.
  BOOL DrawMoveBrightness(HGC hGC);
  BOOL DrawMoveToneVolume(int levelChange, int trackW, int trackH);
  BOOL DrawToneVolumeText(int x, int yInside, int y);

  COLOR32 GetSettingRGB();
  int GetSettingBrightness();
  int GetSettingOpacity();
  COLOR32 GetSettingRGBWithBrightness();
  int GetSettingFont();
  BOOL SetSettingRGB(COLOR32 c);
  BOOL SetSettingExtractedRGB(COLOR32 c);
  BOOL SetTransparentBg(WmBitmap* pbm) {
    m_pbmTransparentBg = pbm;
    return TRUE;
  }
  WmBitmap* GetTransparentBg() const { return m_pbmTransparentBg; }

 private:
  BOOL DrawBgColorOpacity(HGC hGC);
  // TRUE when the look or the setting model drew here.
  BOOL DrawViewStyle(HGC hGC, BOOL* pDrawn);
  BOOL DrawNormalBackground(HGC hGC);

  CWsSlideControl* m_pWindow;
  CWsSlideViewStyle* m_pSlideView;
  CWsSlideSetting* m_pSetting;
  WmBitmap* m_pbmTransparentBg;
};

// Functions shared by the slider's drawing code.
// The text drawn shortened to `allow` pixels: with n the smallest count of
// characters wider than the allowance, the first n - 2 characters and the
// mark U+20AD; *pCount receives the characters to draw (n - 1, or the whole
// length when it fits) and `out` holds them.
int WsSlideShortenText(HGC hGC, const MCHAR* text, int allow, MCHAR* out, int outSize);
int WsSlideTextWidth(HGC hGC, const MCHAR* text);
int WsSlideTextLen(const MCHAR* text);
// Draws an integer as "%d".
void WsSlideDrawNumber(HGC hGC, int x, int y, int value);
int WsSlideNumberWidth(HGC hGC, int value);
// The slider is the focus window of its screen.
BOOL WsSlideIsScreenFocus(const CWsSlideControl* pWindow);
// The slider is the focus of its main window.
BOOL WsSlideIsMainFocus(const CWsSlideControl* pWindow);
// Clears the slider's context with a colour: the context takes it as its
// background and the whole window is painted with it (the window system's
// contexts of child windows keep a transparent background of their own, so
// a plain clear would leave what was drawn before).
void WsSlideClear(HGC hGC, const CWsSlideControl* pWindow, COLOR colour);
// An integer NV item as a colour.
COLOR WsSlideNvColor(int item);
