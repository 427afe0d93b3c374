// CWsTouchButton: the button drawn from bitmaps. It keeps every behaviour
// of the prime button (text, colours, press state, BUTTON_NOTIFY_SELECTED)
// and adds a background bitmap per state (normal, pressed; background
// style BUTTON_BGSTYLE_USER_BITMAP), foreground bitmaps for the normal,
// pressed, key-focused and disabled looks with a reserved pair that takes
// precedence, and, when the default look is enabled, a button scaled from
// nine theme pieces (corners unscaled, edges and centre stretched) of the
// bitmap file named by NV string item 224. When a piece is missing it
// falls back to the prime button's background.
//
// Bitmaps are set by the application, the soft-key bars, the virtual
// keypads and the flat function interface and stay theirs; a bitmap
// counts only when it and its pixels exist.
//
// Window type WINDOW_BUTTON, class name "CWsTouchButton". "Orvel" task only.
//
// Relies on the prime button, the resource manager's window bitmaps and
// the NV manager.
#pragma once

#include "CWsPrimeButton.h"

// Indexes of the nine theme pieces in the button bitmap file; a look's
// set starts at its base (disabled 0, pressed 9, normal 18).
enum WsButtonPiece : INT32 {
  BUTTON_PIECE_BOTTOM = 0,
  BUTTON_PIECE_BOTTOM_LEFT = 1,
  BUTTON_PIECE_BOTTOM_RIGHT = 2,
  BUTTON_PIECE_CENTER = 3,
  BUTTON_PIECE_LEFT = 4,
  BUTTON_PIECE_RIGHT = 5,
  BUTTON_PIECE_TOP = 6,
  BUTTON_PIECE_TOP_LEFT = 7,
  BUTTON_PIECE_TOP_RIGHT = 8,
  BUTTON_PIECE_COUNT = 9,
};
constexpr INT32 BUTTON_PIECE_BASE_DISABLED = 0;
constexpr INT32 BUTTON_PIECE_BASE_PRESSED = 9;
constexpr INT32 BUTTON_PIECE_BASE_NORMAL = 18;

class CWsTouchButton : public CWsPrimeButton {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsTouchButton* Create(HWIN hWinParent, int x, int y, int w, int h,
                                WsListenerVector* pWinListeners = nullptr);
  // The same with a WsButtonStyle as the window style.
  static CWsTouchButton* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                WsListenerVector* pWinListeners = nullptr);
  static CWsTouchButton* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                      WsListenerVector* pWinListeners = nullptr);

  CWsTouchButton(INT32 windowType, WmScreen screen, HWIN hWinParent, const WmRect& rect);
  ~CWsTouchButton() override;

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  // A cancelled touch gesture releases the pressed look without notifying.
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL DrawBackground(HGC hGC) override;
  BOOL DrawForeground(HGC hGC) override;

  // A null position stores (0, 0); (-1, -1) places the bitmap by the
  // foreground alignment. All TRUE.
  virtual BOOL SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptPressed,
                         WmBitmap* pbmPressed);
  virtual BOOL SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptPressed,
                         WmBitmap* pbmPressed, const WmPoint* ptKeyFocused,
                         WmBitmap* pbmKeyFocused);
  virtual BOOL SetReservedBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal,
                                 const WmPoint* ptPressed, WmBitmap* pbmPressed);
  virtual BOOL GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                         WmBitmap** ppbmPressed);
  virtual BOOL GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                         WmBitmap** ppbmPressed, WmPoint* ptKeyFocused, WmBitmap** ppbmKeyFocused);
  virtual BOOL GetReservedBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                                 WmBitmap** ppbmPressed);
  virtual BOOL DrawFgBitmap(HGC hGC);

  BOOL SetDisableBitmap(const WmPoint* pt, WmBitmap* pbm);
  BOOL GetDisableBitmap(WmPoint* pt, WmBitmap** ppbm);
  BOOL SetBgBitmap(WmBitmap* pbmNormal, WmBitmap* pbmPressed);
  BOOL GetBgBitmap(WmBitmap** ppbmNormal, WmBitmap** ppbmPressed);
  BOOL SetFgBitmpAlign(int h, int v);
  BOOL GetFgBitmpAlign(int* pH, int* pV);
  BOOL SetDefaultEnabled(BOOL b);
  // The nine-piece theme button over the whole window; FALSE (nothing
  // drawn) when a piece is missing.
  BOOL DrawScaledButton(HGC hGC);

 protected:
  // A bitmap with pixels.
  static BOOL IsBitmapPresent(const WmBitmap* pbm);
  // The theme button, else the prime button's background.
  void DrawDefaultOrPrimeBackground(HGC hGC);

  WmPoint m_ptNormal;
  WmPoint m_ptPressed;
  WmPoint m_ptKeyFocused;
  WmBitmap* m_pbmNormal;
  WmBitmap* m_pbmPressed;
  WmBitmap* m_pbmKeyFocused;
  WmPoint m_ptReservedNormal;
  WmPoint m_ptReservedPressed;
  WmBitmap* m_pbmReservedNormal;
  WmBitmap* m_pbmReservedPressed;
  INT32 m_nAlignFgBitmpV;
  INT32 m_nAlignFgBitmpH;
  WmPoint m_ptDisable;
  WmBitmap* m_pbmDisable;
  WmBitmap* m_pbmBgNormal;
  WmBitmap* m_pbmBgPressed;
  BOOL m_bDefaultBitmap;
  WmRect m_rcDefaultBitmapRect;
};
