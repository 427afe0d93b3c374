// CWsAnimation: the animation window (WINDOW_ANIMATION), which shows a
// sequence of bitmaps (its scenes) one after another on a timer, each for
// its duration, a given number of rounds. Each tick notifies the window
// itself (ANIMATION_NOTIFY_PER_TIME) and the frame is drawn when that
// notification reaches the window's own listener, after the application's
// listeners have seen it; ANIMATION_NOTIFY_CLOSE tells that the requested
// rounds are done (the timer keeps running: stopping is the receiver's
// decision). Play shows every scene synchronously without timer.
//
// The scene arrays and their bitmaps stay the caller's and must outlive
// the window. Plain scenes are drawn at one position, extended scenes each
// at its own.
//
// Relies on the widget conventions (WsWidget.h), the widget timers, the
// graphics core and the LCD status of the device manager.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

struct WsAniScene {
  WmBitmap* pbmScene;  // the caller's
  UINT32 duration;     // milliseconds
};

struct WsAniSceneEx {
  WmBitmap* pbmScene;
  UINT32 duration;
  int x;  // where the scene is drawn in the window
  int y;
};

enum WsAnimationStatus : UINT8 {
  ANIMATION_STOPPED = 0,
  ANIMATION_PAUSED = 1,
  ANIMATION_PLAYING = 2,
};

// Notifications to the window itself (base 0x00: the codes are plain).
constexpr UINT16 ANIMATION_NOTIFY_CLOSE = WsNotifyCode(ANIMATION_NOTIFY_BASE, 1);
constexpr UINT16 ANIMATION_NOTIFY_PER_TIME = WsNotifyCode(ANIMATION_NOTIFY_BASE, 2);
static_assert(ANIMATION_NOTIFY_CLOSE == 1 && ANIMATION_NOTIFY_PER_TIME == 2);

class CWsAnimation : public VEZU::CWmWindow, public CWsWindowListener, public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsAnimation* Create(HWIN hWinParent, int x, int y, int w, int h, int posX, int posY,
                              COLOR bgColor, COLOR chromakeyColor, int sceneCount,
                              WsAniScene* pScenes, int screen,
                              WsListenerVector* pWinListeners = nullptr);
  static CWsAnimation* CreateEx(HWIN hWinParent, int x, int y, int w, int h, COLOR bgColor,
                                COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx,
                                int screen, WsListenerVector* pWinListeners = nullptr);
  static CWsAnimation* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item, int posX,
                                    int posY, COLOR bgColor, COLOR chromakeyColor, int sceneCount,
                                    WsAniScene* pScenes, int screen,
                                    WsListenerVector* pWinListeners = nullptr);
  static CWsAnimation* CreateExInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                      COLOR bgColor, COLOR chromakeyColor, int sceneCount,
                                      WsAniSceneEx* pScenesEx, int screen,
                                      WsListenerVector* pWinListeners = nullptr);

  CWsAnimation(INT32 type, WmScreen screen, HWIN hParent, const WmRect& rect, COLOR bgColor,
               BOOL bExtend);
  ~CWsAnimation() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize(COLOR bgColor, BOOL bExtend);
  BOOL Resize();

  BOOL Start(BOOL bShow);
  BOOL Pause();
  BOOL Stop();
  // Shows every scene `repeat` times at once, without pauses.
  BOOL Play(int repeat);
  WsAnimationStatus GetStatus();
  BOOL SetRepeatCount(int repeat);
  int GetRepeatCount();
  int GetCurrentRepeatCount();
  int GetImageCount();
  BOOL SetPosition(int posX, int posY);
  BOOL SetBitsPerPixel(int bitsPerPixel);
  BOOL GetBitsPerPixel(int* pBitsPerPixel);
  // The caller's context for the 18-bit path; not deleted with the window.
  BOOL SetUserGC(HGC hGC);
  // Captures the screen area behind the window again.
  BOOL SetBackground();
  BOOL SetText(MCHAR* text);
  BOOL SetTextPosition(WmPoint pt);

  int GetAnimationStep() const { return m_nAnimationStep; }

 private:
  BOOL CheckScenes();
  // One tick: the timer restarted, the frame notification, the step on.
  void OnDrawing();
  WmBitmap* SceneBitmap(int step) const;
  UINT32 SceneDuration(int step) const;
  // The scene's place in the window.
  WmPoint ScenePos(int step) const;
  // Captures the background from the main window's buffer when none is held.
  void CaptureBackground();
  // Background (chroma-keyed scene) or fill, then the scene.
  void DrawScene(HGC hGC, int step);
  BOOL Draw18(bool bShow);
  BOOL MakeTimer(const char* who);
  BOOL Verify() const;

  CWsTimerAdaptor* m_pTimer;
  BOOL m_bShow;
  BOOL m_bRunning;
  BOOL m_bExtend;
  WsAnimationStatus m_status;
  int m_nAnimationStep;
  WmPoint m_ptPos;
  int m_nSceneCount;
  WsAniScene* m_pScenes;
  WsAniSceneEx* m_pScenesEx;
  int m_nRepeatCount;
  int m_nCurRepeatedCount;
  WmBitmap* m_pbmTransparentBg;
  int m_nBitsPerPixel;
  HGC m_hMemGC;
  BOOL m_bUserGC;
  HTEXT m_hText;
  WmRect m_rcText;
  COLOR m_chromarkeyColor;
};
