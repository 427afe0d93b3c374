// CWsSlideScaleMark: the tick row of a scale-mark slider
// (SLIDE_STYLE_SCALE_MARK): 11 ticks on a beam between a minus and a plus
// button, horizontal (CWsSlideScaleMarkHorizontal) or, with
// SLIDE_STYLE_VERTICAL, a column with index 0 at the bottom
// (CWsSlideScaleMarkVertical). It keeps the tick index, turns touches on
// the buttons and the beam and the left and right keys into positions, and
// draws the control from theme pictures over a saved copy of what lies
// behind it on the screen. The slider calls its handlers before its own.
//
// Relies on the slider control, the window manager core and the graphics
// engine (frame-buffer capture).
#pragma once

#include "MemMgr.h"
#include "WsSlide.h"
#include "WsWidget.h"

class CWsSlideControl;

class CWsSlideScaleMark {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsSlideScaleMark(CWsSlideControl* pWindow);
  virtual ~CWsSlideScaleMark();

  virtual BOOL Draw(WmState* pState, const WmEvent& event) = 0;
  // What lies under the point; moves the tick index and answers its
  // position in *piPos (-1 when nothing).
  virtual WsSlideActionState GetActionPos(const WmPoint* pptTouch, int* piPos) = 0;

  BOOL KeyPressed(WmState* pState, const WmEvent& event);
  BOOL TouchPressed(WmState* pState, const WmEvent& event);
  BOOL TouchMoved(WmState* pState, const WmEvent& event);
  BOOL TouchReleased(WmState* pState, const WmEvent& event);
  // The index the slider's SetPos sets back from a position.
  void SetInnerPos(int n) { m_nInnerPos = n; }
  int GetInnerPos() const { return m_nInnerPos; }
  int GetTickCount() const { return m_nTickCount; }
  BOOL GetSelfDraw() const { return m_bSelfDraw; }

  // The slider position of tick index n: the maximum at the last tick.
  int PositionOfIndex(int n) const;

 protected:
  // Redraws the window with m_bSelfDraw set and shows it.
  void SelfRedraw();
  // Captures the screen under the control into m_pbmBackground unless this
  // is a redraw of its own with a saved copy.
  void CaptureBackground();
  // Index of the tick at distance `along` from the beam start (clamped).
  int IndexAt(int along, int gap, int startPos, int pitch) const;
  int IndexOfPosition(int pos) const;
  // Sets the slider to the position of tick n and keeps n as the index.
  void SetSliderToIndex(int n);
  BOOL ButtonHeld(WsSlideActionState s) const {
    return m_actionTouchState == s && m_actionTouchMoveState == s;
  }

  CWsSlideControl* m_pWindow;
  CWsSlideScaleMark* m_pSlideScaleMark;
  WsSlideActionState m_actionTouchState;
  WsSlideActionState m_actionTouchMoveState;
  BOOL m_bSelfDraw;
  int m_nTickCount;
  int m_nInnerPos;
  WmBitmap* m_pbmBackground;
};

class CWsSlideScaleMarkHorizontal : public CWsSlideScaleMark {
 public:
  explicit CWsSlideScaleMarkHorizontal(CWsSlideControl* pWindow) : CWsSlideScaleMark(pWindow) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  WsSlideActionState GetActionPos(const WmPoint* pptTouch, int* piPos) override;
};

class CWsSlideScaleMarkVertical : public CWsSlideScaleMark {
 public:
  explicit CWsSlideScaleMarkVertical(CWsSlideControl* pWindow) : CWsSlideScaleMark(pWindow) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  WsSlideActionState GetActionPos(const WmPoint* pptTouch, int* piPos) override;
};
