// The animation window (CWsAnimation.h): creation, the frame timer and its
// ticks, the frame drawing on the window's own notification, redraws,
// synchronous play, pause and stop, and the captured background that
// chroma-keyed scenes are drawn over.
//
// A tick restarts the one-shot timer with the duration of the scene it
// shows, so every scene stays up for its own duration; a duration of 0
// ends the ticking after that scene. The application may destroy the
// window from inside a notification: a tick checks the handle after each
// notification and touches nothing of the object when it is gone.
//
// Relies on the widget conventions, the widget timers, the graphics core,
// text objects, the layout forms and the LCD status.
#include "CWsAnimation.h"

#include <cstdio>
#include <functional>

#include "DevLCD.h"
#include "RsrcForm.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

bool HasPixels(const WmBitmap* p) { return p != nullptr && p->pBits != nullptr; }

}  // namespace

// ---- Creation -----------------------------------------------------------------------------------

CWsAnimation::CWsAnimation(INT32 type, WmScreen screen, HWIN hParent, const WmRect& rect,
                           COLOR bgColor, BOOL bExtend)
    : VEZU::CWmWindow(type, screen, hParent, "UNKNOWN"),
      m_pTimer(nullptr),
      m_bShow(FALSE),
      m_bRunning(FALSE),
      m_bExtend(bExtend),
      m_status(ANIMATION_STOPPED),
      m_nAnimationStep(0),
      m_ptPos{0, 0},
      m_nSceneCount(0),
      m_pScenes(nullptr),
      m_pScenesEx(nullptr),
      m_nRepeatCount(1),
      m_nCurRepeatedCount(0),
      m_pbmTransparentBg(nullptr),
      m_nBitsPerPixel(16),
      m_hMemGC(-1),
      m_bUserGC(FALSE),
      m_hText(-1),
      m_rcText{0, 0, 0, 0},
      m_chromarkeyColor(0) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsAnimation");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(0);
  SetWindowRect(rect);
  if (!Initialize(bgColor, bExtend) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsAnimation::~CWsAnimation() {
  delete m_pTimer;
  m_pTimer = nullptr;
  if (m_pbmTransparentBg != nullptr) _WmFreeBitmap(m_pbmTransparentBg);
  m_pbmTransparentBg = nullptr;
  if (m_hMemGC != -1 && !m_bUserGC) WmDeleteGC(m_hMemGC);
  m_hMemGC = -1;
  if (m_hText != -1) WmTextDestroy(m_hText);
  m_hText = -1;
}

BOOL CWsAnimation::Initialize(COLOR bgColor, BOOL bExtend) {
  if (bExtend) {
    SetBorderType(0);
  } else {
    SetBorderType(1);
    SetFont(WsGetFont(this, WS_FONT_ANIMATION));
  }
  SetBgColor(bgColor);
  SetFgColor(0xFFFF);
  AdjustAbsClientRect();
  m_rcText = GetWindowRect();
  m_bShow = FALSE;
  m_bRunning = FALSE;
  m_status = ANIMATION_STOPPED;
  m_nAnimationStep = 0;
  m_nRepeatCount = 1;
  m_nCurRepeatedCount = 0;
  m_pbmTransparentBg = nullptr;
  m_nBitsPerPixel = 16;
  m_hMemGC = -1;
  m_hText = WmTextCreate(nullptr, 0, 0);
  return MakeTimer("Initialize");
}

BOOL CWsAnimation::MakeTimer(const char* who) {
  char name[64];
  std::snprintf(name, sizeof name, "AnimationTimer_%d", (int)GetHandle());
  m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
  if (m_pTimer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s: WmCreateTimer() is failed!\n", who);
    return FALSE;
  }
  return TRUE;
}

BOOL CWsAnimation::Resize() {
  WsApplyBorder(this);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsAnimation::CheckScenes() {
  for (int i = 0; i < m_nSceneCount; ++i)
    if (!HasPixels(SceneBitmap(i))) return FALSE;
  return TRUE;
}

namespace {

// The common tail of Create and CreateEx: the window, its listeners, the
// scenes checked; null (nothing left) on failure.
CWsAnimation* Build(HWIN hWinParent, const WmRect& rect, COLOR bgColor, BOOL bExtend, int screen,
                    WsListenerVector* pWinListeners,
                    const std::function<BOOL(CWsAnimation*)>& store) {
  CWsAnimation* p =
      new CWsAnimation(WINDOW_ANIMATION, (WmScreen)screen, hWinParent, rect, bgColor, bExtend);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != CWsAnimation::E_SUCCESS ||
      !WsAttachListeners(p, {static_cast<VEZU::CWmWindowListener*>(p)}, pWinListeners) ||
      !store(p)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

bool CheckCreate(HWIN hWinParent, int w, int h, int sceneCount, const void* pScenes,
                 const char* scenesText) {
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWinParent),
                    "pWindowManager->VerifyWindowInstance( hWinParent )"))
    return false;
  if (!REQUIRE_TEXT(!(w < 0 || h < 0), "!( w < 0 || h < 0 )")) return false;
  if (!REQUIRE_TEXT(!(sceneCount < 1), "!( sceneCount < 1 )")) return false;
  if (!REQUIRE_TEXT(pScenes != nullptr, scenesText)) return false;
  return true;
}

}  // namespace

CWsAnimation* CWsAnimation::Create(HWIN hWinParent, int x, int y, int w, int h, int posX, int posY,
                                   COLOR bgColor, COLOR chromakeyColor, int sceneCount,
                                   WsAniScene* pScenes, int screen,
                                   WsListenerVector* pWinListeners) {
  if (!CheckCreate(hWinParent, w, h, sceneCount, pScenes, "pScenes")) return nullptr;
  return Build(hWinParent, WmRect{x, y, w, h}, bgColor, FALSE, screen, pWinListeners,
               [&](CWsAnimation* p) {
                 p->m_chromarkeyColor = chromakeyColor;
                 p->m_ptPos = WmPoint{posX, posY};
                 p->m_nSceneCount = sceneCount;
                 p->m_pScenes = pScenes;
                 return p->CheckScenes();
               });
}

CWsAnimation* CWsAnimation::CreateEx(HWIN hWinParent, int x, int y, int w, int h, COLOR bgColor,
                                     COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx,
                                     int screen, WsListenerVector* pWinListeners) {
  if (!CheckCreate(hWinParent, w, h, sceneCount, pScenesEx, "pScenesEx")) return nullptr;
  return Build(hWinParent, WmRect{x, y, w, h}, bgColor, TRUE, screen, pWinListeners,
               [&](CWsAnimation* p) {
                 p->m_chromarkeyColor = chromakeyColor;
                 p->m_ptPos = WmPoint{0, 0};
                 p->m_nSceneCount = sceneCount;
                 p->m_pScenesEx = pScenesEx;
                 return p->CheckScenes();
               });
}

CWsAnimation* CWsAnimation::CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                         int posX, int posY, COLOR bgColor, COLOR chromakeyColor,
                                         int sceneCount, WsAniScene* pScenes, int screen,
                                         WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsAnimation, WINDOW_ANIMATION>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& r) {
        return Create(hWinParent, r.x, r.y, r.w, r.h, posX, posY, bgColor, chromakeyColor,
                      sceneCount, pScenes, screen, pWinListeners);
      });
}

CWsAnimation* CWsAnimation::CreateExInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                           COLOR bgColor, COLOR chromakeyColor, int sceneCount,
                                           WsAniSceneEx* pScenesEx, int screen,
                                           WsListenerVector* pWinListeners) {
  return WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return CreateEx(hWinParent, r.x, r.y, r.w, r.h, bgColor, chromakeyColor, sceneCount, pScenesEx,
                    screen, pWinListeners);
  });
}

// ---- Scenes -----------------------------------------------------------------------------------

WmBitmap* CWsAnimation::SceneBitmap(int step) const {
  if (step < 0 || step >= m_nSceneCount) return nullptr;
  return m_bExtend ? m_pScenesEx[step].pbmScene : m_pScenes[step].pbmScene;
}

UINT32 CWsAnimation::SceneDuration(int step) const {
  if (step < 0 || step >= m_nSceneCount) return 0;
  return m_bExtend ? m_pScenesEx[step].duration : m_pScenes[step].duration;
}

WmPoint CWsAnimation::ScenePos(int step) const {
  if (!m_bExtend) return m_ptPos;
  return WmPoint{m_ptPos.x + m_pScenesEx[step].x, m_ptPos.y + m_pScenesEx[step].y};
}

void CWsAnimation::CaptureBackground() {
  if (m_pbmTransparentBg != nullptr) return;
  const COLOR* pMain = CWsLibGetWindowMainBuffer(GetHandle());
  if (pMain == nullptr) return;
  WmScreenMetrics metrics = {0, 0};
  pWindowManager->GetScreenMetrics(metrics, CWmLibGetScreen(GetHandle()));
  const WmRect& abs = GetAbsRect();
  m_pbmTransparentBg = WmCaptureBitmapOnFrmbufEx(pMain, metrics.screenW, metrics.screenH, abs.x,
                                                 abs.y, abs.w, abs.h);
}

void CWsAnimation::DrawScene(HGC hGC, int step) {
  const WmBitmap* pScene = SceneBitmap(step);
  if (pScene == nullptr) return;
  // Under a keyed scene the captured background, under any other the
  // window's background colour: nothing of the frame before stays.
  if (pScene->bUseChromakey && m_pbmTransparentBg != nullptr)
    WmDrawBitmap(hGC, 0, 0, m_pbmTransparentBg);
  else
    WmDrawFilledRect(hGC, GetBgColor(), 0, 0, GetWindowRect().w, GetWindowRect().h);
  if (HasPixels(pScene)) {
    const WmPoint pt = ScenePos(step);
    WmDrawBitmap(hGC, pt.x, pt.y, pScene);
  }
}

BOOL CWsAnimation::Verify() const {
  if (pWindowManager->VerifyWindowInstance(GetHandle())) return TRUE;
  _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
  REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(hWin)");
  return FALSE;
}

// ---- Timer and ticks ---------------------------------------------------------------------------

BOOL CWsAnimation::Start(BOOL bShow) {
  if (!Verify()) return FALSE;
  m_bShow = bShow;
  m_bRunning = TRUE;
  if (m_status != ANIMATION_PAUSED) m_nCurRepeatedCount = 0;
  m_status = ANIMATION_PLAYING;
  if (m_pTimer == nullptr && !MakeTimer("start")) return FALSE;
  OnDrawing();
  return TRUE;
}

void CWsAnimation::OnTimer(CWsTimerAdaptor*) { OnDrawing(); }

void CWsAnimation::OnDrawing() {
  if (!m_bRunning) return;
  const HWIN hWin = GetHandle();
  // The scene this tick shows stays up for its own duration.
  const UINT32 d = SceneDuration(m_nAnimationStep);
  if (d >= 1 && m_pTimer != nullptr)
    m_pTimer->StartTimer(d);
  else
    SysDebugPrintf(WS_CODE_INFO, "OnDrawing-A:duration(%d) -- bExtend(%d) \n", (int)d,
                   (int)m_bExtend);
  pWindowManager->NotifyWindow(hWin, hWin, ANIMATION_NOTIFY_PER_TIME, 0, 0, nullptr);
  if (!pWindowManager->IsWindowValid(hWin)) {
    SysDebugPrintf(WS_CODE_INFO, "OnDrawing: This window handle was deleted by application!\n");
    return;
  }
  m_nAnimationStep += 1;
  if (m_nAnimationStep >= m_nSceneCount) {
    m_nAnimationStep = 0;
    m_nCurRepeatedCount += 1;
    if (m_nCurRepeatedCount == m_nRepeatCount) {
      pWindowManager->NotifyWindow(hWin, hWin, ANIMATION_NOTIFY_CLOSE, 0, 0, nullptr);
      if (!pWindowManager->IsWindowValid(hWin))
        SysDebugPrintf(WS_CODE_INFO, "OnDrawing: This window handle was deleted by application!\n");
    }
  }
}

// ---- Drawing -----------------------------------------------------------------------------------

BOOL CWsAnimation::Draw18(bool bShow) {
  if (m_hMemGC == -1) {
    const WmRect& abs = GetAbsRect();
    m_hMemGC = __WmCreateScreenSubGCEx(CWmLibGetScreen(GetHandle()), 18, abs.x, abs.y, abs.w, abs.h,
                                       __FILE__, __LINE__);
    if (m_hMemGC == -1) return FALSE;
    m_bUserGC = FALSE;
  }
  WmPoint pt = m_ptPos;
  if (m_bUserGC) {
    WmRect rc = {0, 0, 0, 0}, abs = {0, 0, 0, 0};
    WmGetGCRect(m_hMemGC, &rc);
    WmGetGCAbsRect(m_hMemGC, &abs);
    pt.x += rc.x - abs.x + GetAbsRect().x;
    pt.y += rc.y - abs.y + GetAbsRect().y;
  }
  const int step = m_nAnimationStep < 0 ? 0 : m_nAnimationStep;
  const WmBitmap* pScene =
      (m_pScenes != nullptr && step < m_nSceneCount) ? m_pScenes[step].pbmScene : nullptr;
  if (HasPixels(pScene)) WmDrawBitmap(m_hMemGC, pt.x, pt.y, pScene);
  if (bShow) WmShowGC(m_hMemGC);
  return TRUE;
}

BOOL CWsAnimation::Notify(WmState*, const WmEvent& event) {
  const WmScreen screen = CWmLibGetScreen(GetHandle());
  const LcdType lcd = screen == SCREEN_1 ? LCD_COVER : LCD_MAIN;
  if (!LcdGetStatus(lcd) || !m_bRunning || event.notify.nType != ANIMATION_NOTIFY_PER_TIME)
    return TRUE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (!pWindowManager->IsWindowValid(hMain)) {
    SysDebugPrintf(WS_CODE_ERR, "Notify: WsGetMainWindow fails for Window %d.\n", (int)GetHandle());
    return FALSE;
  }
  if (!pWindowManager->IsVisibleWindow(hMain)) {
    SysDebugPrintf(WS_CODE_INFO, "Notify: Animation window is not a top window!\n");
    return TRUE;
  }
  if (m_nBitsPerPixel == 18) {
    if (!Draw18(m_bShow != FALSE)) {
      SysDebugPrintf(WS_CODE_ERR, "Notify: Cannot create GC!\n");
      return FALSE;
    }
    return TRUE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "Notify: Window GC creation is failed!\n");
    return FALSE;
  }
  CaptureBackground();
  SetFgColor(GetBgColor());
  WmSetFgColor(hGC, GetFgColor());
  DrawScene(hGC, m_nAnimationStep);
  if (m_hText != -1) {
    WmTextSetFont(m_hText, GetFont());
    WmTextSetFontFgColor(m_hText, GetFgColor());
    WmTextDisplay(hGC, &m_rcText, m_hText);
  }
  if (m_bShow) WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsAnimation::Draw(WmState*, const WmEvent&) {
  if (!ASSERT_TEXT(GetWindowType() == WINDOW_ANIMATION, "GetWindowType() == WINDOW_ANIMATION")) {
    _SysSaveAssertMsg("hWin = %d \t WindowType = %d\n", (int)GetHandle(), (int)GetWindowType());
    return FALSE;
  }
  if (m_nAnimationStep < 0) m_nAnimationStep = 0;
  if (m_nBitsPerPixel == 18) {
    if (!Draw18(false)) {
      SysDebugPrintf(WS_CODE_ERR, "Draw : Cannot create GC!\n");
      return FALSE;
    }
    return TRUE;
  }
  CaptureBackground();
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "Draw : Cannot create GC!\n");
    return FALSE;
  }
  WmClearGC(hGC);
  if (SceneBitmap(m_nAnimationStep) != nullptr) DrawScene(hGC, m_nAnimationStep);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsAnimation::Show(WmState*, const WmEvent& event) {
  if (m_bUserGC && m_hMemGC != -1) return WmShowGC(m_hMemGC);
  pWindowManager->ShowWindowRectArea(
      GetHandle(), WmRect{0, 0, (INT32)event.show.rectW, (INT32)event.show.rectH});
  return TRUE;
}

BOOL CWsAnimation::Play(int repeat) {
  if (!Verify()) return FALSE;
  m_bRunning = TRUE;
  m_status = ANIMATION_PLAYING;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  const bool bShow =
      pWindowManager->GetTopVisibleMainWindow(CWmLibGetScreen(GetHandle()), TRUE) == hMain;
  if (m_nBitsPerPixel == 18) {
    SysDebugPrintf(WS_CODE_ERR, "play : This function is not supported for 18 bits bitmap!\n");
  } else {
    CaptureBackground();
    const HGC hGC = WmCreateWindowGC(GetHandle());
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "play : Window GC creation is failed!\n");
      return FALSE;
    }
    WmClearGC(hGC);
    SetFgColor(GetBgColor());
    WmSetFgColor(hGC, GetFgColor());
    for (int r = 0; r < repeat; ++r) {
      for (int i = 0; i < m_nSceneCount; ++i) {
        const WmBitmap* pScene = SceneBitmap(i);
        if (pScene != nullptr && pScene->bUseChromakey && m_pbmTransparentBg != nullptr)
          WmDrawBitmap(hGC, 0, 0, m_pbmTransparentBg);
        else if (m_bExtend)
          WmDrawFilledRect(hGC, GetBgColor(), 0, 0, GetWindowRect().w, GetWindowRect().h);
        if (HasPixels(pScene)) {
          const WmPoint pt = ScenePos(i);
          WmDrawBitmap(hGC, pt.x, pt.y, pScene);
        }
        if (bShow) WmShowGC(hGC);
      }
    }
    WmDeleteGC(hGC);
  }
  m_nAnimationStep = 0;
  m_bRunning = FALSE;
  m_status = ANIMATION_STOPPED;
  return TRUE;
}

// ---- Controls ----------------------------------------------------------------------------------

BOOL CWsAnimation::Pause() {
  if (!Verify()) return FALSE;
  m_bRunning = FALSE;
  m_status = ANIMATION_PAUSED;
  if (m_pTimer == nullptr) return FALSE;
  m_pTimer->CancelTimer();
  return TRUE;
}

BOOL CWsAnimation::Stop() {
  if (!Verify()) return FALSE;
  m_nCurRepeatedCount = 0;
  m_nAnimationStep = 0;
  m_bRunning = FALSE;
  m_status = ANIMATION_STOPPED;
  if (m_pTimer == nullptr) return FALSE;
  delete m_pTimer;
  m_pTimer = nullptr;
  return TRUE;
}

WsAnimationStatus CWsAnimation::GetStatus() { return m_status; }

BOOL CWsAnimation::SetRepeatCount(int repeat) {
  if (!Verify()) return FALSE;
  if (!REQUIRE_TEXT(!(repeat <= 0), "!( repeat <= 0 )")) return FALSE;
  m_nRepeatCount = repeat;
  return TRUE;
}

int CWsAnimation::GetRepeatCount() { return m_nRepeatCount; }
int CWsAnimation::GetCurrentRepeatCount() { return m_nCurRepeatedCount; }
int CWsAnimation::GetImageCount() { return m_nSceneCount; }

BOOL CWsAnimation::SetPosition(int posX, int posY) {
  if (!Verify()) return FALSE;
  if (!REQUIRE_TEXT(!(posX < 0 || posY < 0), "!( posX < 0 || posY < 0 )")) return FALSE;
  m_ptPos = WmPoint{posX, posY};
  return TRUE;
}

BOOL CWsAnimation::SetBitsPerPixel(int bitsPerPixel) {
  if (!Verify()) return FALSE;
  m_nBitsPerPixel = bitsPerPixel;
  return TRUE;
}

BOOL CWsAnimation::GetBitsPerPixel(int* pBitsPerPixel) {
  if (!Verify()) return FALSE;
  if (!REQUIRE_TEXT(pBitsPerPixel != nullptr, "pBitsPerPixel")) return FALSE;
  *pBitsPerPixel = m_nBitsPerPixel;
  return TRUE;
}

BOOL CWsAnimation::SetUserGC(HGC hGC) {
  if (!Verify()) return FALSE;
  if (m_hMemGC != -1 && !m_bUserGC) WmDeleteGC(m_hMemGC);
  m_hMemGC = hGC;
  m_bUserGC = TRUE;
  return TRUE;
}

BOOL CWsAnimation::SetBackground() {
  if (!Verify()) return FALSE;
  if (m_pbmTransparentBg != nullptr) _WmFreeBitmap(m_pbmTransparentBg);
  m_pbmTransparentBg = nullptr;
  CaptureBackground();
  return m_pbmTransparentBg != nullptr ? TRUE : FALSE;
}

BOOL CWsAnimation::SetText(MCHAR*) { return TRUE; }
BOOL CWsAnimation::SetTextPosition(WmPoint) { return TRUE; }

// ---- Other events ------------------------------------------------------------------------------

BOOL CWsAnimation::Rotate(WmState*, const WmEvent&) {
  if (m_pbmTransparentBg == nullptr) return FALSE;
  _WmFreeBitmap(m_pbmTransparentBg);
  m_pbmTransparentBg = nullptr;
  return TRUE;
}

BOOL CWsAnimation::OnReloadLayout() { return WsReloadLayout(this); }
BOOL CWsAnimation::Resize(WmState*, const WmEvent&) { return Resize(); }
