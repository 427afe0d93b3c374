// CWsSliderPos: the slider's geometry object. It reads the sizes of the
// track, the thumb and the end button from the theme pictures the slider's
// style uses, and maps a touch point (window coordinates) to a position.
//
// Relies on the slider control and its theme pictures.
#pragma once

#include "MemMgr.h"
#include "WsSlide.h"
#include "graphics/WmGrpCore.h"

class CWsSlideControl;

class CWsSliderPos {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsSliderPos(CWsSlideControl* pWindow);

  // Reads the picture sizes for the control's style; FALSE when the control
  // is not a live window or a picture is missing (the sizes read so far
  // stay).
  BOOL GetBitmapValue();
  // The position under (x, y), -1 when the point is not on the slider.
  int GetSliderPos(int x, int y);

  int GetSlideBgWidth() const { return m_nSlideBgWidth; }
  int GetSlideBgHeight() const { return m_nSlideBgHeight; }
  int GetSlideMinusWidth() const { return m_nSlideMinusWidth; }
  int GetSlideMinusHeight() const { return m_nSlideMinusHeight; }
  int GetSliderWidth() const { return m_nSliderWidth; }
  int GetSliderHeight() const { return m_nSliderHeight; }

 private:
  CWsSlideControl* m_pWindow;
  int m_nSlideBgWidth;
  int m_nSlideBgHeight;
  int m_nSlideMinusWidth;
  int m_nSlideMinusHeight;
  int m_nSliderWidth;
  int m_nSliderHeight;
};
