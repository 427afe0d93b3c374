// CWsScrollControl: the scroll bar (WINDOW_SCROLL, class name
// "CWsScrollControl"), a small window that shows where a longer content
// stands. Its owner sets a range with the visible and total amounts and the
// position; the bar computes its thumb and draws itself through a view
// (CWsScrollNormalView on key phones, CWsScrollTouchView with the
// translucent fading thumb of CWsScrollEffect on touch screens). The arrow
// and sub-display bars answer presses, drags and long presses (repeating
// every 60 ms while the press is held) with scroll notifications to their
// own window, which the owner's listeners receive; the up and down keys
// move the position by one, wrapping at the ends.
//
// The fade calls (FadeInEffect ... SetFadeOutThumbInfo) are forwarded to the
// bar's CWsScrollEffect, which reads the thumb, the track and the colour
// back through GetThumbRect, GetScrollBarRect and GetScrollColor.
//
// "Orvel" task only. Relies on the widget conventions (WsWidget.h), the timer
// adaptor, the window manager core and the key driver's held-key query.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"

class CWsScrollEffect;
class CWsScrollView;

// Style bits (the window style word). COMBOBOX counts as vertical for all
// geometry.
constexpr INT32 SCROLL_STYLE_HORIZONTAL = 0x01;
constexpr INT32 SCROLL_STYLE_VERTICAL = 0x02;
constexpr INT32 SCROLL_STYLE_INNER_SCROLL = 0x04;
constexpr INT32 SCROLL_STYLE_SIMPLE = 0x08;
constexpr INT32 SCROLL_STYLE_COMBOBOX = 0x10;
constexpr INT32 SCROLL_STYLE_ARROW = 0x20;            // 15-pixel arrow zones at both ends
constexpr INT32 SCROLL_STYLE_SUB_LCD = 0x40;          // segmented bar of the sub display
constexpr INT32 SCROLL_STYLE_OVERLAP = 0x80;          // background painted with its opacity
constexpr INT32 SCROLL_STYLE_FADEOUT_SCROLL = 0x100;  // fading thumb, no background

// Notifications, sent by the bar to its own window (param2 0, no pointer).
constexpr UINT16 SCROLL_NOTIFY_NULL = WsNotifyCode(SCROLL_NOTIFY_BASE, 1);  // 0x1D01, never sent
// 0x1D02: press or repeat in the top arrow zone.
constexpr UINT16 SCROLL_NOTIFY_UP = WsNotifyCode(SCROLL_NOTIFY_BASE, 2);
// 0x1D03: press or repeat below the bottom limit.
constexpr UINT16 SCROLL_NOTIFY_DOWN = WsNotifyCode(SCROLL_NOTIFY_BASE, 3);
// 0x1D04: between the top limit and the thumb.
constexpr UINT16 SCROLL_NOTIFY_PAGEUP = WsNotifyCode(SCROLL_NOTIFY_BASE, 4);
// 0x1D05: between the thumb and the bottom limit.
constexpr UINT16 SCROLL_NOTIFY_PAGEDOWN = WsNotifyCode(SCROLL_NOTIFY_BASE, 5);
// 0x1D06: an accepted drag step; param1 the new position.
constexpr UINT16 SCROLL_NOTIFY_TOUCHMOVE = WsNotifyCode(SCROLL_NOTIFY_BASE, 6);
// 0x1D07: release or flick.
constexpr UINT16 SCROLL_NOTIFY_TOUCHRELEASE = WsNotifyCode(SCROLL_NOTIFY_BASE, 7);
// 0x1D08: every touch indication.
constexpr UINT16 SCROLL_NOTIFY_TOUCHFOCUS = WsNotifyCode(SCROLL_NOTIFY_BASE, 8);

constexpr int SCROLL_ARROW_ZONE = 15;           // height of each arrow zone
constexpr int SCROLL_THUMB_MIN_LENGTH = 4;      // a computed thumb is never shorter
constexpr int SCROLL_THUMB_END_LENGTH = 5;      // shorter thumbs end this far up
constexpr UINT32 SCROLL_REPEAT_PERIOD_MS = 60;  // long-press repeat

// The painters' colours are integer NV items of the widget set's colour
// copy (NV_SI_WINSET_COLOR_ENTRY_..., NvItemIds.h), used as RGB565 values.

// Pictures of the scroll bar file (string NV item 216) and of the
// sub-display file (item 234).
enum WsScrollBitmap : INT32 {
  SCROLL_BMP_INNER_BG = 1,
  SCROLL_BMP_THUMB_TOP = 2,
  SCROLL_BMP_THUMB_BODY = 3,
  SCROLL_BMP_THUMB_BOTTOM = 4,
};
enum WsSubScrollBitmap : INT32 {
  SUBSCROLL_BMP_BG = 0,
  SUBSCROLL_BMP_SEGMENT_30 = 1,
  SUBSCROLL_BMP_SEGMENT_50 = 2,
  SUBSCROLL_BMP_SEGMENT_FULL = 3,
};
constexpr int SUBSCROLL_SEGMENTS = 25;
constexpr int SUBSCROLL_SEGMENT_STEP = 11;

class CWsScrollControl : public VEZU::CWmWindow,
                         public CWsKeyListener,
                         public CWsWindowListener,
                         public CWsTouchListener,
                         public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  CWsScrollControl(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsScrollControl() override;

  BOOL OnReloadLayout() override;
  // Key listener.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  // Window listener.
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  // Touch listener.
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  // Long-press repeat.
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize();
  BOOL Resize();

  // Range and position. SetRange computes the thumb; with everything
  // visible (amountView >= amountData, or no data) only the range changes.
  BOOL SetRange(int posMin, int posMax, int amountView, int amountData);
  BOOL GetRange(int* pPosMin, int* pPosMax);
  // Clamped to the range and stored; shows at the owner's next redraw.
  BOOL SetPos(int posScroll);
  int GetPos() const { return m_nPosScroll; }

  BOOL SetScrollColor(COLOR color);
  COLOR GetScrollColor() const { return m_scrollColor; }
  // Colours from the window's local style set; FALSE (nothing changed)
  // without one.
  BOOL SetDefaultColor();

  // Forwarded to the fade effect (0 without one; SetFadeOutThumbInfo TRUE).
  BOOL FadeInEffect();
  BOOL FadeOutEffect();
  BOOL FadeOutTimerRelease();
  BOOL ReadBackground();
  BOOL IsOnFadeOut();
  BOOL DrawBackground();
  BOOL SetThumbPos(int dy, int dh);
  BOOL GetThumbPos(int* pY, int* pH);
  BOOL SetFadeInEffect(BOOL bFadeIn);
  BOOL SetFadeOutThumbInfo();

  // Geometry, run by the views before every paint: the track (and with
  // bFlagThumbResize FALSE a square thumb), then the thumb at the position.
  BOOL ScrollResize(WmState* pState, const WmEvent& event, BOOL bFlagThumbResize);
  BOOL SetThumbRect();

  // State for the views, the fade effect and the tests.
  const WmRect& GetThumbRect() const { return m_rcThumb; }
  const WmRect& GetScrollBarRect() const { return m_rcScrollBar; }
  BOOL GetScrollFocus() const { return m_bScrollFocus; }
  float GetIncScroll() const { return m_nIncScroll; }
  int GetPosThumbMin() const { return m_nPosThumbMin; }
  int GetPosThumbMax() const { return m_nPosThumbMax; }
  int GetPosTouchScroll() const { return m_nPosTouchScroll; }
  BOOL IsRepeatTimerAlive() const { return m_pTimer != nullptr; }
  CWsScrollEffect* GetScrollEffect() const { return m_pScrollEffect; }
  CWsScrollView* GetScrollView() const { return m_pScrollView; }

  // Style tests.
  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }
  // VERTICAL or COMBOBOX.
  BOOL IsVerticalGeometry() const {
    return HasStyle(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_COMBOBOX);
  }

 private:
  void ReleaseTimer();
  // Draws the bar (and its children) without changing the show order.
  void Redraw();
  void RedrawAndShow();
  BOOL NotifySelf(UINT16 code, ULONG param1);
  // The zone of a y in window coordinates for presses and repeats.
  enum Zone { ZONE_NONE, ZONE_UP, ZONE_PAGEUP, ZONE_THUMB, ZONE_PAGEDOWN, ZONE_DOWN };
  Zone ZoneAt(int y) const;
  int TopLimit() const;
  int BottomLimit() const;

  CWsScrollEffect* m_pScrollEffect;
  CWsScrollView* m_pScrollView;
  CWsTimerAdaptor* m_pTimer;
  WmRect m_rcThumb;
  WmRect m_rcScrollBar;
  int m_nPosMin;
  int m_nPosMax;
  float m_nIncScroll;
  int m_nPosScroll;
  int m_nPosTouchScroll;
  int m_nPosThumbMin;
  int m_nPosThumbMax;
  int m_nTouchPosY;
  BOOL m_bScrollFocus;
  COLOR m_scrollColor;
};
