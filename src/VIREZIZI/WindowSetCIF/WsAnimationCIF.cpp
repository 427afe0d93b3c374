// The flat functions of the animation window (WsAnimationCIF.h).
//
// Belongs to the widget-set component; relies on the animation window,
// the window manager core, the flat-function frame and the controls'
// shared create pieces.
#include "WsAnimationCIF.h"

#include "WsControlCIFCommon.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The checks every create function makes, in this order, each a REQUIRE.
BOOL CheckCreate(HWIN hWinParent, int w, int h, int sceneCount, const void* pScenes,
                 const char* scenesText) {
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWinParent),
                    "pWindowManager->VerifyWindowInstance( hWinParent )"))
    return FALSE;
  if (!REQUIRE_TEXT(!(w < 0 || h < 0), "!( w < 0 || h < 0 )")) return FALSE;
  if (!REQUIRE_TEXT(!(sceneCount < 1), "!( sceneCount < 1 )")) return FALSE;
  return REQUIRE_TEXT(pScenes != nullptr, scenesText);
}

HWIN HandleOf(const CWsAnimation* p) { return p != nullptr ? p->GetHandle() : -1; }

CWsAnimation* AnimationOf(HWIN hWin) { return WsFrameQuietWindow<CWsAnimation>(hWin); }
}  // namespace

HWIN WsCreateAnimation(HWIN hWinParent, int x, int y, int w, int h, int posX, int posY,
                       COLOR bgColor, COLOR chromakeyColor, int sceneCount, WsAniScene* pScenes,
                       WmEventMapEntry* pEventMap) {
  if (!CheckCreate(hWinParent, w, h, sceneCount, pScenes, "pScenes")) return -1;
  WsCIFMapListeners listeners(pEventMap);
  // The screen of the parent's main window.
  const WmScreen screen = CWmLibGetScreen(pWindowManager->GetMainWindowHandle(hWinParent));
  const HWIN hWin =
      HandleOf(CWsAnimation::Create(hWinParent, x, y, w, h, posX, posY, bgColor, chromakeyColor,
                                    sceneCount, pScenes, screen, listeners.Get()));
  if (hWin == -1)
    SysDebugPrintf(MID_EXCEPTION, "WsCreateAnimation: WsCreateAnimationEx() is failed!\n");
  return hWin;
}

HWIN WsCreateAnimationEx(HWIN hWinParent, int x, int y, int w, int h, COLOR bgColor,
                         COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx, int screen,
                         WmEventMapEntry* pEventMap) {
  if (!CheckCreate(hWinParent, w, h, sceneCount, pScenesEx, "pScenesEx")) return -1;
  WsCIFMapListeners listeners(pEventMap);
  const HWIN hWin =
      HandleOf(CWsAnimation::CreateEx(hWinParent, x, y, w, h, bgColor, chromakeyColor, sceneCount,
                                      pScenesEx, screen, listeners.Get()));
  if (hWin == -1)
    SysDebugPrintf(MID_EXCEPTION, "WsCreateAnimationEx: WmCreateWindow() is failed!\n");
  return hWin;
}

HWIN WsCreateAnimationForm(HWIN hWinParent, int did, int form, int item, int posX, int posY,
                           COLOR bgColor, COLOR chromakeyColor, int sceneCount, WsAniScene* pScenes,
                           WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateAnimation(hWinParent, r.x, r.y, r.w, r.h, posX, posY, bgColor, chromakeyColor,
                             sceneCount, pScenes, pEventMap);
  });
}

HWIN WsCreateAnimationExForm(HWIN hWinParent, int did, int form, int item, COLOR bgColor,
                             COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx,
                             int screen, WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateAnimationEx(hWinParent, r.x, r.y, r.w, r.h, bgColor, chromakeyColor, sceneCount,
                               pScenesEx, screen, pEventMap);
  });
}

BOOL WsStartAnimation(HWIN hWin, BOOL bShow) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->Start(bShow) : FALSE;
}
BOOL WsStopAnimation(HWIN hWin) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->Stop() : FALSE;
}
BOOL WsPauseAnimation(HWIN hWin) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->Pause() : FALSE;
}
BOOL WsPlayAnimation(HWIN hWin, int repeat) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->Play(repeat) : FALSE;
}
BOOL WsSetAnimationRepeatCount(HWIN hWin, int repeat) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->SetRepeatCount(repeat) : FALSE;
}
BOOL WsSetAnimationBitsPerPixel(HWIN hWin, int bitsPerPixel) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->SetBitsPerPixel(bitsPerPixel) : FALSE;
}
BOOL WsGetAnimationBitsPerPixel(HWIN hWin, int* pBitsPerPixel) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->GetBitsPerPixel(pBitsPerPixel) : FALSE;
}
BOOL WsSetAnimationUserGC(HWIN hWin, HGC hUserGC) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->SetUserGC(hUserGC) : FALSE;
}
BOOL WsSetAnimationBackground(HWIN hWin, BOOL) {
  CWsAnimation* p = AnimationOf(hWin);
  return p != nullptr ? p->SetBackground() : FALSE;
}
