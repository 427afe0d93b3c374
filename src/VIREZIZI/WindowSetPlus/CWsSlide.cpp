// The slider factory (CWsSlide.h).
//
// Relies on the slider control, the widget conventions, the configuration
// tables and the resource manager's forms.
#include "CWsSlide.h"

#include "RsrcForm.h"
#include "WsWidgetFactory.h"

// Creates slider windows, either from a given rectangle or from a layout form item. CreateInForm
// hands the item's rectangle to Create, so size rules, listeners and cleanup are the same for
// both. Create settles the size before it constructs the control, and discards the control if
// construction or listener attachment fails.
CWsSlideControl* CWsSlide::Create(HWIN hWinParent, INT32 slideStyle, int x, int y, int w, int h,
                                  WsListenerVector* pWinListeners) {
  // Only the size is replaced; x and y stay the caller's. This also overrides the width and height
  // that CreateInForm read from the form.
  if ((slideStyle & SLIDE_STYLE_SCALE_MARK) != 0) {
    if ((slideStyle & SLIDE_STYLE_VERTICAL) != 0) {
      w = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_SCALE_MARK_VERT_WIDTH);
      h = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_SCALE_MARK_VERT_HEIGHT);
    } else {
      w = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_SCALE_MARK_WIDTH);
      h = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_SCALE_MARK_HEIGHT);
    }
  }
  const WmRect rect = {x, y, w, h};
  CWsSlideControl* p =
      new CWsSlideControl(CWmLibGetScreen(hWinParent), hWinParent, slideStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // Listeners are attached only if the construction check passes, since || skips the second test
  // otherwise; either failure leads to the same discard.
  if (!WsConstructedAsWindow(p) ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmKeyListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsSlideControl* CWsSlide::CreateInForm(HWIN hWinParent, INT32 slideStyle, INT32 did, INT32 form,
                                        INT32 item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsSlideControl, WINDOW_SLIDE>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& rect) {
        return Create(hWinParent, slideStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}
