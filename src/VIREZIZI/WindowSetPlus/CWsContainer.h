// CWsContainer: a plain child window that groups other widgets and paints
// a background colour and an optional bitmap (the indicator bar, the
// soft-key bar and the popup soft keys are built on it). Window type
// WINDOW_SIMPLE, class name "CWsContainer".
//
// Relies on the widget conventions (WsWidget.h).
#pragma once

#include "WsListeners.h"
#include "WsPlainWindow.h"

class CWsContainer : public VEZU::CWmWindow, public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsContainer* Create(HWIN hWinParent, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners = nullptr);
  static CWsContainer* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                    WsListenerVector* pWinListeners = nullptr);

  CWsContainer(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsContainer() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;

  BOOL Initialize();
  BOOL Resize();

  BOOL SetBgBitmap(WmPoint offset, WmBitmap* pBitmap);
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL GetBgBitmap(WmBitmap** ppBitmap);

 private:
  WmPoint m_ptBitmapOffset;
  WmBitmap* m_pbmBackground;  // not owned
};
