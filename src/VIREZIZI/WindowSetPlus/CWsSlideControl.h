// CWsSlideControl: the slider window (WINDOW_SLIDE, class name
// "CWsSlideControl"): an integer position between a minimum and a maximum,
// changed with the left and right keys (with a repeating long press for the
// colour, brightness and opacity setting sliders) and by touching or
// dragging along its track. It draws nothing itself: its view
// (CWsSlideView) draws it, its geometry object (CWsSliderPos) maps touches
// to positions, and a scale-mark slider's tick row (CWsSlideScaleMark) takes
// keys and touches first. It tells its own window SLIDE_NOTIFY_LEVEL_UP and
// SLIDE_NOTIFY_LEVEL_DOWN during drags and SLIDE_NOTIFY_TOUCHED on release.
//
// Relies on the widget conventions (WsWidget.h), the timer adaptor, the
// window manager core and the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsSlide.h"
#include "WsWidget.h"

class CWsSlideScaleMark;
class CWsSlideView;
class CWsSliderPos;

class CWsSlideControl : public VEZU::CWmWindow,
                        public CWsWindowListener,
                        public CWsKeyListener,
                        public CWsFocusListener,
                        public CWsTouchListener,
                        public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  CWsSlideControl(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSlideControl() override;

  // Window listener.
  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  // Focus listener.
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  // Key listener.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  // Touch listener.
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  BOOL TouchDragged(WmState* pState, const WmEvent& event) override;
  BOOL TouchDropped(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  // Key repeat.
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize(INT32 style);
  BOOL Resize();

  // Range and position.
  BOOL SetRange(int posMin, int posMax);
  BOOL GetRange(int* pPosMin, int* pPosMax);
  BOOL SetPos(int pos);
  int GetPos() const { return m_nPosCur; }
  BOOL SetStep(int n) {
    m_nStep = n;
    return TRUE;
  }
  int GetStep() const { return m_nStep; }

  // Application bitmaps (not owned).
  BOOL SetMinBitmap(WmBitmap* p) {
    m_pbmMin = p;
    return TRUE;
  }
  WmBitmap* GetMinBitmap() const { return m_pbmMin; }
  BOOL SetMaxBitmap(WmBitmap* p) {
    m_pbmMax = p;
    return TRUE;
  }
  WmBitmap* GetMaxBitmap() const { return m_pbmMax; }
  BOOL SetSlideBg(WmBitmap* p) {
    m_pbmSlideBg = p;
    return TRUE;
  }
  WmBitmap* GetSlideBg() const { return m_pbmSlideBg; }
  BOOL SetSlider(WmBitmap* p) {
    m_pbmSlider = p;
    return TRUE;
  }
  WmBitmap* GetSlider() const { return m_pbmSlider; }

  // Texts: the title and the two end texts (at most 127 characters).
  BOOL SetText(const MCHAR* text);
  BOOL GetText(MCHAR* buf) const;
  const MCHAR* PeekText() const { return m_mszText; }
  BOOL SetTextIndex(int which, const MCHAR* text);
  BOOL GetTextIndex(int which, MCHAR* buf) const;
  const MCHAR* PeekTextIndex(int which) const {
    return which == SLIDE_LEFT_TEXT_INDEX ? m_mszLeftTextIndex : m_mszRightTextIndex;
  }

  BOOL SetLevelNumber(int n);
  BOOL GetLevelNumber(int* pN) const;
  BOOL SetMute(BOOL b) {
    m_bMute = b;
    return TRUE;
  }
  BOOL GetMute(BOOL* pB) const;
  BOOL GetMute() const { return m_bMute; }
  BOOL SetKeyEnable(BOOL b) {
    m_bKeyEnable = b;
    return TRUE;
  }
  BOOL GetKeyEnable(BOOL* pB) const;
  BOOL GetKeyEnable() const { return m_bKeyEnable; }
  BOOL SetValueVisible(BOOL b) {
    m_bValueVisible = b;
    return TRUE;
  }
  BOOL GetValueVisible() const { return m_bValueVisible; }

  // Setting sliders, through the view and its setting model.
  COLOR32 GetSettingRGB();
  int GetSettingBrightness();
  int GetSettingOpacity();
  COLOR32 GetSettingRGBWithBrightness();
  int GetSettingFont();
  BOOL SetSettingRGB(COLOR32 c);
  BOOL SetSettingExtractedRGB(COLOR32 c);
  BOOL SetTransparentBg(WmBitmap* pbm);

  // State used by the view and the scale mark.
  void SetTouchMove(BOOL b) { m_bTouchMove = b; }
  BOOL GetTouchMove() const { return m_bTouchMove; }
  BOOL GetTouched() const { return m_bTouch; }
  void SetPosPressed(int pos) { m_nPosPressed = pos; }
  int GetPosPressed() const { return m_nPosPressed; }
  const WmRect& GetSlideRect() const { return m_rcSlide; }
  int GetMoveX() const { return m_nSlideMoveX; }
  int GetMoveY() const { return m_nSlideMoveY; }
  int GetChangeState() const { return m_bSlideChangeState; }
  int GetMinPos() const { return m_nPosMin; }
  int GetMaxPos() const { return m_nPosMax; }
  BOOL IsKeyRepeating() const { return m_pTimer != nullptr; }

  // Companion objects, made on first call (owned).
  CWsSliderPos* GetSliderPos();
  CWsSlideView* GetSlideView();
  CWsSlideScaleMark* GetSlideScaleMark();

  // Redraws the window without changing the show order and shows it.
  void RedrawSelf();

 private:
  void ReleaseTimer();
  int ClampToRange(int pos) const;
  BOOL KeyStep(UINT16 keyCode);

  CWsSlideScaleMark* m_pSlideScaleMark;
  CWsSlideView* m_pSlideView;
  CWsSliderPos* m_pSliderPos;
  CWsTimerAdaptor* m_pTimer;
  MCHAR m_mszText[SLIDE_TEXT_MAX];
  WmRect m_rcSlide;
  int m_nPosMin;
  int m_nPosMax;
  int m_nPosCur;
  int m_nStep;
  WmBitmap* m_pbmMin;
  WmBitmap* m_pbmMax;
  WmBitmap* m_pbmSlideBg;
  WmBitmap* m_pbmSlider;
  int m_nLevelNumber;
  BOOL m_bMute;
  MCHAR m_mszLeftTextIndex[SLIDE_TEXT_MAX];
  MCHAR m_mszRightTextIndex[SLIDE_TEXT_MAX];
  int m_nKeyCode;
  BOOL m_bKeyEnable;
  int m_bSlideChangeState;
  int m_bSlideChangeLevel;
  BOOL m_bTouchMove;
  BOOL m_bTouch;
  int m_nSlideMoveX;
  int m_nSlideMoveY;
  int m_nslideReleasedX;
  int m_nPosPressed;
  BOOL m_bSliding;
  BOOL m_bValueVisible;
};

// The slider's theme pictures: index `index` of the bitmap file named by
// string NV item `nvItem` (231 for the slider, 253 for the setting
// sliders); null when the file or the picture is missing.
WmBitmap* WsSlideLoadBitmap(INT32 nvItem, INT32 index);
void WsSlideFreeBitmap(WmBitmap* pbm);
