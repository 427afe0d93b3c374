// CWsPageLabel: the scrolling label (LABEL_STYLE_SCROLL or
// LABEL_STYLE_SCROLL_PAGE). It shows content taller than itself and moves
// it vertically: the label's own body text (SCROLL), or a chain of page
// items, bitmaps and single text lines at fixed places of a tall page
// (SCROLL_PAGE). Keys move the content by an eased animation of up to 20
// frames, 10 ms apart, that stops exactly at either end; a thin scroll bar
// follows the position. On a touch screen the content follows the finger
// and a flick carries it on; a key or a drag beyond either end pulls the
// content by the library's overscroll (tension) effect, which springs back
// on release; the scroll bar fades in while the content moves and fades
// out afterwards.
//
// The drawing offset is m_nStartYPos (0 at the top, negative further
// down); the scroll commands move m_nCurrentShowLine, which the next
// drawing takes from the offset again.
//
// Class name "CWsPageLabel". "Orvel" task only.
//
// Relies on the label and its drawer, the scroll bar, the eased steps
// (WsAccelInfo.h), the overscroll effect (WsTension.h), the graphics core
// and the application sound service.
#pragma once

#include "CWsLabel.h"

constexpr int LABEL_PAGE_TEXT_MAX = 130;           // page item text units, terminator included
constexpr UINT32 LABEL_FLICK_TIMER_MS = 10;        // one animation frame
constexpr UINT32 LABEL_PAGE_TOUCH_GUARD_MS = 150;  // presses this soon after a release are ignored
constexpr UINT16 LABEL_TOUCH_IGNORE_FLAG = 85;     // touch sub-type that a press ignores
constexpr int LABEL_TOUCH_FRAME_LEVELS = 7;        // NV items 397..403

// The tick of the last touch release on any page label.
extern UINT32 gLabelTouchReleaseTime;

typedef struct tagPAGEITEMINFO {
  struct tagPAGEITEMINFO* pPrev;
  struct tagPAGEITEMINFO* pNext;
  WmBitmap* pBitmap;
  COLOR color;
  HFNT font;
  MCHAR mszText[LABEL_PAGE_TEXT_MAX];
  WmPoint ptText;
  WmRect rcBitmap;
} WsLabelPageInfo;

class CWsPageLabel;

class CWsPageLabelScrollEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsPageLabelScrollEventAdaptor(CWsPageLabel* pLabel) : m_pLabel(pLabel) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;

 private:
  CWsPageLabel* m_pLabel;
};

class CWsPageLabel : public CWsLabel {
 public:
  // Null unless the style has LABEL_STYLE_SCROLL or LABEL_STYLE_SCROLL_PAGE.
  static CWsPageLabel* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                              WsListenerVector* pListeners = nullptr);
  static CWsPageLabel* CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form, INT32 item,
                                    WsListenerVector* pListeners = nullptr);

  CWsPageLabel(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect);
  ~CWsPageLabel() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  // Press, drag and release: the content follows the finger and a flick
  // carries it on with the eased animation.
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL Scroll(int cmd) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL InitializePage(HWIN hWinParent);
  BOOL ResizePage();

  // Appends an item (text copied up to LABEL_PAGE_TEXT_MAX - 1 characters;
  // null: empty). FALSE when it cannot be allocated (the chain unchanged).
  BOOL AddPageItem(WmBitmap* pBitmap, const MCHAR* text, WmRect rcBitmap, WmPoint ptText,
                   COLOR color, HFNT font);
  BOOL DeleteAllPageItem();
  // The content height and the line step; lays the scrolling out. TRUE.
  BOOL SetScrollGap(int totalHeight, int gap);
  BOOL IsDisplayedAtStartPosition() const { return m_nItemYPosHeightAll == 0; }
  BOOL IsDisplayedAtEndPosition(BOOL bRotated) const;
  BOOL NotifyScroll(WmState* pState, const WmEvent& event);

  BOOL SetBgBitmap(WmBitmap* p);
  BOOL SetSecondBgBitmap(WmBitmap* p);
  WmBitmap* GetBgBitmap() const { return m_pbmBackground; }
  WmBitmap* GetSecondBgBitmap() const { return m_pbmSecondBackground; }
  BOOL SetBitmapOpacityLevel(int level);
  INT32 GetBitmapOpacityLevel() const { return m_nUserBitmapOpacityLevel; }

  const WsLabelPageInfo* GetFirstPageItem() const { return m_pPageItemLink; }
  INT32 GetStartYPos() const { return m_nStartYPos; }
  INT32 GetPosition() const { return m_nItemYPosHeightAll; }
  INT32 GetCurrentShowLine() const { return m_nCurrentShowLine; }
  INT32 GetContentHeight() const { return m_nLineNum; }
  INT32 GetVisibleHeight() const { return m_nShowLineNum; }
  INT32 GetEffectFrame() const { return m_nEffectFrame; }
  BOOL IsFlickRunning() const { return m_bIsFlick; }
  BOOL IsTensionEnabled() const { return m_bEnableTensionEffect; }
  INT32 GetTouchScrollFrameLevel(int i) const {
    return i >= 0 && i < LABEL_TOUCH_FRAME_LEVELS ? m_nTouchScrollFrameLevel[i] : 0;
  }
  HWIN GetPageScrollHandle() const { return m_hWinScroll; }

 private:
  BOOL PageRestScroll(int totalHeight);
  void ReadjustStartYPos();
  BOOL DrawPage(HGC hGC);
  void UpdateScrollBar();
  void OperateSideDown(const WmEvent& event);
  void OperateSideUp(const WmEvent& event);
  void AnimateFlickEffect(const WmEvent& event);
  int CalculateFlickEffectFrames(int distance) const;
  void CalculateStartYPosForFlickEffect();
  void CalculateStartYPos(int gap);
  void FlickTimerCallback();
  void DeleteFlickTimer();
  void RedrawAndShow();
  INT32 ScrollMax() const;
  // The scroll bar of a touch screen, or null.
  CWsScrollControl* TouchScrollBar() const;
  BOOL ContentTaller() const { return m_nLineNum > m_nShowLineNum; }
  // Shown with its fade-in (and handed to the overscroll) for taller
  // content, else hidden.
  void ShowScrollBarForMove();
  void StartScrollBarFadeOut();
  // The overscroll: capture the label's picture once, then pull it.
  void StartTension();
  // Hands the pull back to the spring-back of the overscroll.
  void ReleaseTension();
  void ResetTension();

  CWsPageLabelScrollEventAdaptor* m_pLabelScrollAdaptor;
  INT32 m_nScrollGap;
  HWIN m_hWinScroll;
  BOOL m_bLabelLongKeyPressed;
  INT32 m_nKeyCode;
  WsLabelPageInfo* m_pPageItemLink;
  INT32 m_nTotalHeight;
  INT32 m_nLineNum;
  INT32 m_nPrevShowLineNum;
  INT32 m_nShowLineNum;
  INT32 m_nCurrentShowLine;
  BOOL m_bDrawScroll;
  INT32 m_nUserBitmapOpacityLevel;
  WmBitmap* m_pbmBackground;
  WmBitmap* m_pbmSecondBackground;
  CWsScrollControl* m_pScrollBar;
  BOOL m_bIsFlick;
  BOOL m_bEndEffect;
  BOOL m_bEffectRunning;
  BOOL m_bIsFlickDown;
  BOOL m_bIsTouchPress;
  BOOL m_bTouchExcute;
  INT32 m_nStartY;
  INT32 m_nPrevY;
  INT32 m_nCurrentY;
  INT32 m_nBlockH;
  INT32 m_nEffectH;
  INT32 m_nFlickH;
  INT32 m_nItemYPosHeightAll;
  INT32 m_nEffectFrame;
  INT32 m_nStartYPos;
  INT32 m_nEffectGap;
  CWsTimerAdaptor* m_pTouchFlickScrollTimer;
  CWsTimerAdaptor* m_pLongPressTimer;
  BOOL m_bEnableTensionEffect;
  BOOL m_bScrollMove;
  BOOL m_bScrollFadeOutEffect;
  INT32 m_nFlickStartY;
  INT32 m_nTouchScrollFrameLevel[LABEL_TOUCH_FRAME_LEVELS];
};
