// The scroll bar's views: CWsScrollView with the painters of every bar
// style, CWsScrollNormalView (key phones: background cleared or painted
// with its opacity, then track and thumb) and CWsScrollTouchView (touch
// screens: the fade effect keeps the background under the bar, and a
// fade-out bar leaves its thumb to the effect's translucent drawing).
//
// The painters draw into the bar's window graphics context at GC
// coordinates; their colours are integer NV items of the widget set's
// colour copy, their pictures come from the scroll bar file (string NV item
// 216) or the sub-display file (item 234) and are released after use. A
// missing picture logs the operation and the picture and the painter
// answers FALSE.
//
// Relies on the scroll bar (CWsScrollControl.h), the graphics core and the
// resource manager's window bitmaps.
#pragma once

#include "WsWidget.h"

class CWsScrollControl;

class CWsScrollView {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsScrollView(VEZU::CWmWindow* pControl) : m_pControl(pControl) {}
  virtual ~CWsScrollView() {}
  virtual BOOL Draw(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Show(WmState* pState, const WmEvent& event) = 0;

  // The track and the thumb by style.
  BOOL DrawBackground(HGC hGC, INT32 style);
  BOOL DrawThumb(HGC hGC, INT32 style);

  // Painters, each over the GC's whole area.
  BOOL DrawArrowBackground(HGC hGC);
  BOOL DrawArrowThumb(HGC hGC);
  BOOL DrawInnerBackground(HGC hGC);
  BOOL DrawInnerThumb(HGC hGC);
  BOOL DrawVerticalThumb(HGC hGC);  // the bitmap thumb of a plain vertical bar
  BOOL DrawSubBackground(HGC hGC);
  BOOL DrawSubThumb(HGC hGC);
  BOOL DrawHorizontalBackground(HGC hGC);
  BOOL DrawHorizontalThumb(HGC hGC);
  BOOL DrawComboBoxBackground(HGC hGC);

 protected:
  CWsScrollControl* Bar() const;
  VEZU::CWmWindow* m_pControl;  // the bar, not owned
};

class CWsScrollNormalView : public CWsScrollView {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsScrollNormalView(VEZU::CWmWindow* pControl) : CWsScrollView(pControl) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
};

class CWsScrollTouchView : public CWsScrollView {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsScrollTouchView(VEZU::CWmWindow* pControl) : CWsScrollView(pControl) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
};
