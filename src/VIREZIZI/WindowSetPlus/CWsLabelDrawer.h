// The drawers of the label (CWsLabel.h): CWsLabelDrawer lays out and draws
// a plain label (background, frame, bitmap, body text) and owns the timer
// that slides a text that does not fit; CWsTitledLabelDrawer draws the
// titled looks (a title line above a framed inner box holding the body
// text) and lets title and body slide in turn.
//
// The slide timer "LabelSlidingTimer_<window>" runs one interval at a
// time; each expiry draws one step (SlideDraw) and starts it again while
// the label still slides. Completed passes of the body text are counted
// (never reset); a label with a pass count stops after that many passes.
//
// Relies on the label's properties and look, the graphics core's text
// objects and drawing, frames (WsFrame.h), the style sets, the main window
// (soft keys for editing), the overscroll effect and the LCD status.
#pragma once

#include "CWsLabel.h"

// Whether a bitmap has pixels to draw.
inline BOOL WsLabelBitmapHasPixels(const WmBitmap* p) {
  return p != nullptr && p->rectW > 0 && p->rectH > 0 && p->pBits != nullptr;
}

// Gives a text object its rectangle only when it changed: a new rectangle
// starts a slide again, and a slide step lays the text out anew.
inline void WsLabelSetTextRect(HTEXT h, const WmRect& r) {
  WmRect cur = {0, 0, 0, 0};
  if (!WmTextGetRect(h, &cur) || cur.x != r.x || cur.y != r.y || cur.w != r.w || cur.h != r.h)
    WmTextSetRect(h, &r);
}

class CWsLabelDrawer : public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsLabelDrawer(VEZU::CWmWindow* pWindowLabel);
  ~CWsLabelDrawer() override;

  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  // The whole label into a window context; FALSE for a dead label or no
  // context.
  virtual BOOL Draw();
  // From the label's show handler: the main window's editing soft keys,
  // then the slide timer started or stopped by IsSlide().
  virtual BOOL Show();
  // One slide step of the label, shown at once.
  virtual BOOL SlideDraw(BOOL bFocused);

  BOOL StartSlide();
  BOOL StopSlide();
  BOOL DeleteSlideTimer();
  BOOL IsSlide();
  BOOL GetTextPosition(WmRect* pRect) const;
  // The vertical start offset of a scrolling page label; once set it
  // decides the first displayed pixel row at every drawing.
  void SetStartYPos(INT32 y) {
    m_nStartYPos = y;
    m_bStartYPosSet = TRUE;
  }
  INT32 GetStartYPos() const { return m_nStartYPos; }

  CWsTimerAdaptor* GetSlideTimer() const { return m_pSlideTimer; }
  INT32 GetSlideCurCount() const { return m_nSlideCurCount; }
  INT32 GetLastSlide() const { return m_nLastSlide; }

 protected:
  CWsLabel* Label() const;
  // Each step of a plain drawing, on the context.
  BOOL SetupColorFont(HGC hGC, INT32 look);
  BOOL DrawBackground(HGC hGC);
  BOOL DrawFrame(HGC hGC, INT32 look);
  BOOL DrawFocusedFrame(HGC hGC);
  BOOL DrawUnfocusedFrame(HGC hGC);
  BOOL DrawBitmap(HGC hGC);
  BOOL SetupText(HGC hGC, BOOL bFocused, BOOL bUpdate);
  BOOL DisplayText(HGC hGC);
  // The sliding start of a text: kept when the label keeps its slide
  // position, else back to the start.
  void ResetSlideStart(HTEXT hText);
  void SlideTimerCallback();
  // The start of a slide step: a label with the overlay style first has
  // its parent redrawn under it; then a context on the label's window
  // (-1 when none can be had).
  HGC BeginSlideDraw(CWsLabel* pLabel, INT32 overlayStyle);

  BOOL m_bTextAddedFlag;
  VEZU::CWmWindow* m_pWindowLabel;
  CWsTimerAdaptor* m_pSlideTimer;
  INT32 m_nSlideCurCount;
  INT32 m_nLastSlide;
  WmRect m_rcText;
  INT32 m_nStartYPos;
  BOOL m_bStartYPosSet;
};

class CWsTitledLabelDrawer : public CWsLabelDrawer {
 public:
  explicit CWsTitledLabelDrawer(VEZU::CWmWindow* pWindowLabel);

  BOOL Draw() override;
  BOOL SlideDraw(BOOL bFocused) override;

  // The framed inner box of the look.
  WmRect CalcClientRect(BOOL bFocused) const;
  const WmRect& GetTitleRect() const { return m_rcTitle; }
  BOOL GetSlideText() const { return m_bSlideText; }
  BOOL GetSlideTitle() const { return m_bSlideTitle; }

 private:
  BOOL SetupTitledText(BOOL bFocused, BOOL bUpdate);
  BOOL SetupTitledColorFont(HGC hGC, INT32 look);
  BOOL DrawTitledFrame(HGC hGC, BOOL bFocused);
  BOOL DrawInnerBox(HGC hGC, BOOL bFocused);
  BOOL DisplayTitledText(HGC hGC, INT32 look);
  COLOR TitleColor(INT32 look);

  WmRect m_rcTitle;
  BOOL m_bSlideText;
  BOOL m_bSlideTitle;
};
