// CWsToolTip: the tooltip (WINDOW_TOOLTIP, class and window name
// "CWsToolTip"), a small window that paints one bitmap, optionally half
// transparent, into the window system's foreground overlay plane above
// everything else, and optionally blocks touches outside itself while it
// is drawn. It has no text, keys or timer of its own: the caller positions
// it, gives it the bitmap (which stays the caller's) and shows or destroys
// it. The overlay word-completion window of the editors derives from it
// and reuses its constructor and its drawing steps, each of which can run
// on its own.
//
// Relies on the widget conventions (WsWidget.h), the window core (overlay
// plane, touch areas), the graphics core and the resource manager's forms.
#pragma once

#include "WsListeners.h"
#include "WsWidget.h"

// The overlay plane's transparent key (RGB565 magenta) and the merge type
// a changed opacity is applied with.
constexpr COLOR TOOLTIP_OVERLAY_CLEAR_COLOR = 0xF83F;
constexpr INT32 TOOLTIP_MERGE_TYPE_BLEND = 3;
constexpr INT32 TOOLTIP_TOUCH_AREA_ID = 1;

class CWsToolTip : public VEZU::CWmWindow, public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // Null for a width or height below 1 (REQUIRE "rectH > 0 && rectW > 0").
  static CWsToolTip* Create(int hWinParent, int rectX, int rectY, int rectW, int rectH,
                            WsListenerVector* pWinListeners = nullptr);
  static CWsToolTip* CreateInForm(int hWinParent, int did, int form, int item,
                                  WsListenerVector* pWinListeners = nullptr);

  CWsToolTip(int windowType, WmScreen screen, int hParentWin, int style, const WmRect& rcWin);
  ~CWsToolTip() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;

  BOOL Initialize(int style, const WmRect& rcWin);
  BOOL Resize();

  BOOL SetToolTipBgBitmap(WmPoint* ptOffset, WmBitmap* pbm);
  BOOL SetToolTipAbsRect(BOOL bAbsRect);
  BOOL GetToolTipAbsRect() const { return m_bAbsRect; }
  BOOL SetToolTipTouchBlock(BOOL bTouchBlock);
  BOOL GetToolTipTouchBlock() const { return m_bTouchBlock; }
  BOOL SetToolTipBlend(int nBlend);

  // The drawing steps, in the order Draw runs them; each TRUE. Those that
  // paint fetch the window's overlay GC themselves and do nothing without
  // one.
  BOOL HandleToolTipCoordinate();
  BOOL HandleToolTipTouchBlock();
  BOOL CreateToolTipOverlayGC();
  BOOL ClearToolTipOverlayGC();
  BOOL DrawToolTipBgBitmap();
  BOOL ApplyToolTipAlphaBlend();
  BOOL DeleteToolTipOverlayGC();
  BOOL DrawToolTipWin();

  // Read access for subclasses and tests.
  int GetToolTipBlend() const { return m_nBlend; }
  BOOL IsToolTipBlendChanged() const { return m_bChangeBlend; }
  BOOL IsToolTipOverlayCreated() const { return m_bCreateOverlayGC; }

 protected:
  WmPoint m_ptBitmapOffset;
  WmBitmap* m_pbmBackground;  // the caller's
  BOOL m_bAbsRect;
  BOOL m_bTouchBlock;
  int m_nBlend;  // opacity in percent; 100 opaque
  BOOL m_bCreateOverlayGC;
  BOOL m_bChangeBlend;
};
