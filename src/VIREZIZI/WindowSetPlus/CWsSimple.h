// CWsSimple: a plain window for applications and editors, created through
// the flat widget functions and by the virtual keypads; paints a
// background colour and an optional bitmap and tells its listeners of its
// creation (EV_CREATE). Window type WINDOW_SIMPLE, class name "CWsSimple".
//
// Relies on the widget conventions (WsWidget.h).
#pragma once

#include "WsListeners.h"
#include "WsPlainWindow.h"

constexpr INT32 SIMPLE_STYLE_NORMAL = 0x00;
constexpr INT32 SIMPLE_STYLE_IME_SPACE = 0x10;

class CWsSimple : public VEZU::CWmWindow, public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsSimple* Create(HWIN hWinParent, int x, int y, int w, int h,
                           WsListenerVector* pWinListeners = nullptr);
  static CWsSimple* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                 WsListenerVector* pWinListeners = nullptr);

  CWsSimple(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSimple() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;

  BOOL Initialize();
  BOOL Resize();

  BOOL SetSimpleBitmap(WmPoint offset, WmBitmap* pBitmap);

 private:
  WmPoint m_ptBitmapOffset;
  WmBitmap* m_pbmBackground;  // not owned
};
