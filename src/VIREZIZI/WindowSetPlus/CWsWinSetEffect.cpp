// The screen-transition dispatcher (CWsWinSetEffect.h): the two paths that
// show a window with an effect, the captures of the previous and the next
// picture, the effect sets of NV item 1147, the vector-animation search and
// the key path's dispatcher from kind to screen routine.
//
// The screen context the frames are drawn on is lifted above the windows'
// surfaces while the routine plays (overlay drawing), since the window that
// is being shown has already drawn into its main frame buffer, whose
// surface lies over the screen's base; the frames would not be seen
// otherwise. Routines cut the window's rectangle out of screen-size
// pictures, so a next picture of the window's rectangle alone is laid over
// a copy of the previous picture at its place before it is handed to them.
//
// Relies on the window core (windows, their trees, merged surfaces, show),
// the graphics core (screen contexts, overlay drawing, rectangle copies),
// the window core's merged and last shown screen pictures (wmpaged), the
// media engine's player record (vector-animation frames), the NV manager,
// the memory manager (traced heap), the library's screen and direction
// state (CWsWinSet.h) and the screen routines (WsScreenEffects.h).
#include "CWsWinSetEffect.h"

#include <cstdio>
#include <cstring>

#include "CWsFlash.h"
#include "CWsWinSet.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "WsScreenEffects.h"
#include "paged/WmePlayer.h"
#include "wmpaged/WmPaged.h"

COLOR* gpPrevFrameBuffer = nullptr;
COLOR* gpNextFrameBuffer = nullptr;
COLOR* gpNextFrameBufferEx = nullptr;
UINT32 gEffectBufferSize = 0;

BOOL gbWindowEffectDisable = FALSE;
int gEffectSetType = -1;
BOOL gbChangeEffectType = FALSE;
int giFrameBufferW = 0;
int giFrameBufferH = 0;
HWIN ghFlash = 0;
BOOL bGetFlash = FALSE;
WmScreenMetrics gPrevScreenMatrics = {0, 0};
WmScreenMetrics gScreenMatrics = {0, 0};
WsEffectSetName gEffectSetName = {};

namespace {

VEZU::CWmWindowManager* WindowManager() { return VEZU::CWmWindowManager::GetInstance(); }

// ---- Effect sets as data --------------------------------------------------------------------
typedef char (WsEffectSetName::*EffectSetField)[WS_EFFECT_SET_NAME_SIZE];

// The names in their order, with the scripts of the two scripted sets.
struct EffectSetRow {
  EffectSetField field;
  const char* script1;  // type 2
  const char* script2;  // type 3
};
constexpr EffectSetRow kEffectSetRows[] = {
    {&WsEffectSetName::idleMainMenu, "idle_main_1.tml", "idle_main_2.tml"},
    {&WsEffectSetName::MainMenuidle, "rev_idle_main_1.tml", "rev_idle_main_2.tml"},
    {&WsEffectSetName::fromMainMenu, "main_app_1.tml", "main_app_2.tml"},
    {&WsEffectSetName::toMainMenu, "rev_main_app_1.tml", "rev_main_app_2.tml"},
    {&WsEffectSetName::fromAppMenu, "app_app_1.tml", "app_app_2.tml"},
    {&WsEffectSetName::toAppMenu, "rev_app_app_1.tml", "rev_app_app_2.tml"},
    {&WsEffectSetName::unlock, "unlock_1.tml", "unlock_2.tml"},
    {&WsEffectSetName::menuBox, "menubox_1.tml", "menubox_2.tml"},
    {&WsEffectSetName::popUp, "", ""},
    {&WsEffectSetName::rotate, "", ""},
    {&WsEffectSetName::endKey, "endkey_1.tml", "endkey_2.tml"},
};

// The kinds the touch path plays as scripts, with the name each passes;
// the pop-up kinds play over the window's rectangle.
struct ScriptedKindRow {
  WsEffect kind;
  EffectSetField name;
  bool popup;
};
constexpr ScriptedKindRow kScriptedKinds[] = {
    {WINDOW_EFFECT_TML_01, &WsEffectSetName::fromAppMenu, false},
    {WINDOW_EFFECT_FROM_MAIN_MENU, &WsEffectSetName::fromMainMenu, false},
    {WINDOW_EFFECT_TO_MAIN_MENU, &WsEffectSetName::toMainMenu, false},
    {WINDOW_EFFECT_FROM_APP_MENU, &WsEffectSetName::fromAppMenu, false},
    {WINDOW_EFFECT_TO_APP_MENU, &WsEffectSetName::toAppMenu, false},
    {WINDOW_EFFECT_UNLOCK, &WsEffectSetName::unlock, false},
    {WINDOW_EFFECT_MENUBOX, &WsEffectSetName::menuBox, true},
    {WINDOW_EFFECT_POP_UP, &WsEffectSetName::popUp, true},
    {WINDOW_EFFECT_ROTATE, &WsEffectSetName::rotate, false},
    {WINDOW_EFFECT_END_KEY, &WsEffectSetName::endKey, false},
};

const ScriptedKindRow* ScriptedKind(WsEffect kind) {
  for (const ScriptedKindRow& row : kScriptedKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

bool IsPlainSet(int type) { return type == WS_EFFECT_SET_PLAIN_0 || type == WS_EFFECT_SET_PLAIN_1; }

// ---- Buffers and pictures -----------------------------------------------------------------------
void FreeBuffer(COLOR*& p) {
  if (p != nullptr) MemFree(p);
  p = nullptr;
}

// Bytes of a whole screen of the window's screen.
UINT32 ScreenBytes(const WmScreenMetrics& m) {
  return m.screenW > 0 && m.screenH > 0 ? (UINT32)m.screenW * (UINT32)m.screenH * 2u : 0;
}

// The buffer size is fixed by the first screen that asks; a buffer fixed
// for a smaller screen cannot take this one's picture, which is refused
// rather than written past its end.
bool BufferSizeFits(const WmScreenMetrics& m) {
  const UINT32 need = ScreenBytes(m);
  if (need == 0) return false;
  if (gEffectBufferSize == 0) gEffectBufferSize = need;
  if (gEffectBufferSize >= need) return true;
  SysDebugPrintf(WS_CODE_ERR, "CWsLibShowEffectWindow: a buffer of %u bytes cannot hold %u\n",
                 (unsigned)gEffectBufferSize, (unsigned)need);
  return false;
}

COLOR* NewScreenBuffer() {
  COLOR* p = static_cast<COLOR*>(MemCalloc(1, gEffectBufferSize));
  if (p == nullptr) WsSetNoMemoryError();
  return p;
}

void Describe(WmBitmap* pBitmap, COLOR* pBits, int w, int h) {
  std::memset(pBitmap, 0, sizeof(WmBitmap));
  pBitmap->type = WM_BITMAP_ALLOC_BY_USER;
  pBitmap->compressType = COMPRESS_NONE;
  pBitmap->rectW = w;
  pBitmap->rectH = h;
  pBitmap->bitsPerPixel = 16;
  pBitmap->bUseChromakey = TRUE;
  pBitmap->colorChromakey = WS_EFFECT_CHROMA_KEY;
  pBitmap->pBits = pBits;
}

void Dump(const COLOR* pBuffer, int w, int h, const char* name) {
  if (pBuffer != nullptr && CWsLibIsEffectDumpEnabled())
    CWmLibDispWriteBufferToFile(const_cast<COLOR*>(pBuffer), w, h, name, 0);
}

WmScreenMetrics MetricsOf(const VEZU::CWmWindow* pWindow) {
  WmScreenMetrics m = {0, 0};
  WindowManager()->GetScreenMetrics(m, pWindow->GetDestinationScreen());
  return m;
}

HWIN MainOf(HWIN hWin) {
  const HWIN hMain = WindowManager()->GetMainWindowHandle(hWin);
  return hMain != -1 ? hMain : hWin;
}

// The main frame buffer the window draws into: its own, else its main
// window's; null when it has none.
COLOR* FrameBufferOf(VEZU::CWmWindow* pWindow) {
  if (pWindow->GetMainGraphicBuffer() != nullptr) return pWindow->GetMainGraphicBuffer();
  VEZU::CWmWindow* pMain = WindowManager()->GetWindow(MainOf(pWindow->GetHandle()));
  return pMain != nullptr ? pMain->GetMainGraphicBuffer() : nullptr;
}

// A screen-size target for the routines from a picture of the window's
// rectangle alone: the previous picture with the window at its place, in
// the merged buffer. FALSE when the buffer cannot be had.
bool ScreenTargetOfPartial(const WmScreenMetrics& m, const WmBitmap& prev, const WmRect& rect,
                           const WmBitmap& partial, WmBitmap* pTarget) {
  if (!CWsLibInitNextBufferForEffect()) return false;
  const int w = m.screenW, h = m.screenH;
  std::memcpy(gpNextFrameBufferEx, prev.pBits, ScreenBytes(m));
  const COLOR* src = static_cast<const COLOR*>(partial.pBits);
  for (int r = 0; r < partial.rectH; ++r) {
    const int y = rect.y + r;
    if (y < 0 || y >= h) continue;
    for (int c = 0; c < partial.rectW; ++c) {
      const int x = rect.x + c;
      if (x >= 0 && x < w)
        gpNextFrameBufferEx[(size_t)y * w + x] = src[(size_t)r * partial.rectW + c];
    }
  }
  Describe(pTarget, gpNextFrameBufferEx, w, h);
  return true;
}

// The screen context the frames are drawn on, lifted above the windows.
class EffectContext {
 public:
  explicit EffectContext(WmScreen screen) : hGC_(__WmCreateScreenGC(screen, __FILE__, __LINE__)) {}
  ~EffectContext() {
    if (WmIsGCValid(hGC_)) WmDeleteGC(hGC_);
  }
  bool Valid() const { return WmIsGCValid(hGC_) != FALSE; }
  HGC Handle() const { return hGC_; }

 private:
  HGC hGC_;
};

template <class Play>
BOOL PlayLifted(HGC hGC, Play play) {
  WmSetOverlayGC(hGC, TRUE);
  const BOOL result = play();
  WmSetOverlayGC(hGC, FALSE);
  return result;
}

void FreeCallBuffers() {
  CWsLibClearNextBufferForEffect();
  CWsLibClearNextBufferExForEffect();
  CWsLibClearPrevBufferForEffect();
}

// ---- Touch path ----------------------------------------------------------------------------
BOOL PlayTouchKind(WsEffect effect, WsEffectStatus status, int setType, HGC hGC, WmBitmap* prev,
                   WmBitmap* next, WmRect* rect, void* pFrameBuf) {
  const int bStart = status == EFFECT_STATUS_START ? 1 : 0;
  if (effect == WINDOW_EFFECT_V_SLIDE)
    return CWmLibSpecialEffectsVSlide(hGC, prev, next, rect, status);
  if (effect >= WINDOW_EFFECT_H_SLIDE_DOWN && effect <= WINDOW_EFFECT_H_WHITE_SILIDE_LINKED)
    return CWmLibSpecialEffects(effect, hGC, prev, next, rect, bStart, status, pFrameBuf);
  if (effect == WINDOW_EFFECT_MENUBOX && IsPlainSet(setType))
    return CWmLibSpecialEffectsHSlideUp(hGC, prev, next, rect, status);
  const ScriptedKindRow* row = ScriptedKind(effect);
  if (row == nullptr) return TRUE;  // kinds without a routine here
  const char* name = gEffectSetName.*(row->name);
  SysDebugPrintf(WS_CODE_INFO, "CWsLibShowEffectWindowEx: scripted effect %d \"%s\"\n", (int)effect,
                 name);
  return row->popup ? CWmLibTatPopupEffect(hGC, prev, next, rect, name)
                    : CWmLibTatFsEffect(hGC, prev, next, name);
}

BOOL PlayTouch(HWIN hWin, VEZU::CWmWindow* pWindow, WsEffect effect, WsEffectStatus status,
               int setType, void* pOverlayImg) {
  const WmScreenMetrics metrics = MetricsOf(pWindow);
  WmBitmap prev, next, target;
  if (gpPrevFrameBuffer == nullptr) CWsLibInitPrevBufferForEffect(hWin);
  if (!CWsLibGetPrevMainBufferForEffect(hWin, metrics, pWindow, &prev)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibShowEffectWindowEx: CWsLibGetPrevMainBufferForEffect return FALSE\n");
    return FALSE;
  }
  WmRect rect = pWindow->GetAbsRect();
  const bool partial = effect == WINDOW_EFFECT_MENUBOX || effect == WINDOW_EFFECT_POP_UP;
  if (partial) {
    if (!CWsLibGeNextPartialBufferForEffect(metrics, pWindow, rect, &next)) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsLibShowEffectWindowEx: CWsLibGeNextPartialBufferForEffect return FALSE\n");
      return FALSE;
    }
    if (!ScreenTargetOfPartial(metrics, prev, rect, next, &target)) return FALSE;
  } else {
    if (!CWsLibGetNextMainBufferForEffect(hWin, metrics, pWindow, pOverlayImg, &next)) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsLibShowEffectWindowEx: CWsLibGetNextMainBufferForEffect return FALSE\n");
      return FALSE;
    }
    target = next;
  }
  EffectContext gc(pWindow->GetDestinationScreen());
  if (!gc.Valid()) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibShowEffectWindowEx: can't create GC\n");
    return FALSE;
  }
  WmDrawBitmap(gc.Handle(), 0, 0, partial ? &prev : &target);
  COLOR* pFrameBuf = FrameBufferOf(pWindow);
  return PlayLifted(gc.Handle(), [&] {
    return PlayTouchKind(effect, status, setType, gc.Handle(), &prev, &target, &rect, pFrameBuf);
  });
}

// ---- Key path ------------------------------------------------------------------------------
// The player's last frame under the next picture, from the vector-animation
// window's top row down; FALSE when the merged buffer cannot be had. A
// player without a frame leaves the next picture as it is (*pMerged false).
bool MergeFlashFrame(const WmScreenMetrics& m, const COLOR* pNext, bool* pMerged) {
  *pMerged = false;
  CWsFlash* pFlash = dynamic_cast<CWsFlash*>(WindowManager()->GetWindow(ghFlash));
  WmeFlashInfo* pInfo = pFlash != nullptr ? WmeGetFlashInfo(pFlash->GetPlayerHandle()) : nullptr;
  if (pInfo == nullptr || pInfo->pFrame == nullptr || pInfo->frameW <= 0 || pInfo->frameH <= 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibShowEffectWindow: the player of window %d has no frame\n",
                   (int)ghFlash);
    return true;
  }
  CWsLibClearNextBufferExForEffect();
  gpNextFrameBufferEx = NewScreenBuffer();
  if (gpNextFrameBufferEx == nullptr) return false;
  const WmRect& at = pFlash->GetAbsRect();
  const int w = m.screenW, h = m.screenH;
  for (int r = 0; r < pInfo->frameH && at.y + r < h; ++r) {
    if (at.y + r < 0) continue;
    for (int c = 0; c < pInfo->frameW && at.x + c < w; ++c)
      if (at.x + c >= 0)
        gpNextFrameBufferEx[(size_t)(at.y + r) * w + at.x + c] =
            pInfo->pFrame[(size_t)r * pInfo->frameW + c];
  }
  Dump(gpNextFrameBufferEx, w, h, "ShowEffectWindow_Flash_NextFrameBuffer");
  CWmLibMergeImageAndFrameBuffer(gpNextFrameBufferEx, pNext, w, h);
  *pMerged = true;
  return true;
}

BOOL PlayKey(VEZU::CWmWindow* pWindow, WsEffect effect, WsEffectStatus status,
             const WmScreenMetrics& metrics, WmRect rect, void* pOverlayImg) {
  const int w = metrics.screenW, h = metrics.screenH;
  if (!BufferSizeFits(metrics)) return FALSE;
  CWsLibClearNextBufferForEffect();
  CWsLibClearNextBufferExForEffect();
  // The merged screen, and the previous picture from it unless one is held.
  COLOR* pScreen = NewScreenBuffer();
  if (pScreen == nullptr) return FALSE;
  struct TempFree {
    COLOR*& p;
    ~TempFree() { FreeBuffer(p); }
  } tempFree{pScreen};
  if (!WmGetScreenMergedBuffer(pWindow->GetDestinationScreen(), pScreen, gEffectBufferSize))
    SysDebugPrintf(WS_CODE_ERR, "CWsLibShowEffectWindow: WmGetScreenMergedBuffer FALSE\n");
  Dump(pScreen, w, h, "ShowEffectWindow_GetScreenOverlayFrmbuf");
  if (gpPrevFrameBuffer == nullptr) {
    gpPrevFrameBuffer = NewScreenBuffer();
    if (gpPrevFrameBuffer == nullptr) return FALSE;
    std::memcpy(gpPrevFrameBuffer, pScreen, ScreenBytes(metrics));
    Dump(gpPrevFrameBuffer, w, h, "ShowEffectWindow_pFrnBuf_PrevFrameBuffer");
  }
  Dump(gpPrevFrameBuffer, w, h, "ShowEffectWindow_PrevFrameBuffer");
  WmBitmap prev, next;
  Describe(&prev, gpPrevFrameBuffer, w, h);
  COLOR* pFrameBuf = FrameBufferOf(pWindow);
  if (pFrameBuf == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibShowEffectWindow: pWindow->pMainFrameBuffer NULL\n");
    return FALSE;
  }
  const bool slideUp = effect == WINDOW_EFFECT_H_SLIDE_UP;
  if (slideUp) {
    gpNextFrameBuffer =
        _WmGrpGetBitmapEx(rect.x, rect.y, rect.w, rect.h, pFrameBuf, w, h, __FILE__, __LINE__);
    if (gpNextFrameBuffer == nullptr) {
      WsSetNoMemoryError();
      return FALSE;
    }
    Dump(gpNextFrameBuffer, rect.w, rect.h, "ShowEffectWindow_H_SLIDE_UP_nextBitmap_pBits");
    WmBitmap partial;
    Describe(&partial, gpNextFrameBuffer, rect.w, rect.h);
    if (!ScreenTargetOfPartial(metrics, prev, rect, partial, &next)) return FALSE;
  } else {
    gpNextFrameBuffer = NewScreenBuffer();
    if (gpNextFrameBuffer == nullptr) return FALSE;
    std::memcpy(gpNextFrameBuffer, pFrameBuf, ScreenBytes(metrics));
    Dump(gpNextFrameBuffer, w, h, "ShowEffectWindow_MainFrame_NextFrameBuffer");
    Describe(&next, gpNextFrameBuffer, w, h);
    if (pOverlayImg != nullptr) {
      if (!CWsLibInitNextBufferForEffect()) return FALSE;
      std::memcpy(gpNextFrameBufferEx, pOverlayImg, ScreenBytes(metrics));
      CWmLibMergeImageAndFrameBuffer(gpNextFrameBufferEx, gpNextFrameBuffer, w, h);
      Describe(&next, gpNextFrameBufferEx, w, h);
    } else if (ghFlash != -1) {
      bool merged = false;
      if (!MergeFlashFrame(metrics, gpNextFrameBuffer, &merged)) return FALSE;
      if (merged) Describe(&next, gpNextFrameBufferEx, w, h);
    }
    Dump(static_cast<const COLOR*>(next.pBits), w, h, "ShowEffectWindow_Merge_End_NextFrameBuffer");
  }
  EffectContext gc(pWindow->GetDestinationScreen());
  if (!gc.Valid()) {
    SysDebugPrintf(WS_CODE_ERR, slideUp ? "WsShowEffectWindow: can't create GC\n"
                                        : "CWsLibShowEffectWindow: can't create GC\n");
    return FALSE;
  }
  WmDrawBitmap(gc.Handle(), 0, 0, slideUp ? &prev : &next);
  const int bStart = status == EFFECT_STATUS_START ? 1 : 0;
  PlayLifted(gc.Handle(), [&] {
    return CWmLibSpecialEffects(effect, gc.Handle(), &prev, &next, &rect, bStart, status,
                                pFrameBuf);
  });
  return TRUE;
}

}  // namespace

// ---- Showing a window with an effect ------------------------------------------------------------

BOOL CWsLibShowEffectWindow(HWIN hWin, WsEffect effect, WsEffectStatus status) {
  if (WindowManager()->IsTouchScreen())
    CWsLibShowEffectWindowEx(hWin, effect, status, nullptr);
  else
    CWsLibShowEffectWindowNormalEx(hWin, effect, status, nullptr);
  return TRUE;
}

BOOL CWsLibShowEffectWindowEx(HWIN hWin, WsEffect effect, WsEffectStatus status,
                              void* pOverlayImg) {
  VEZU::CWmWindowManager* pWindowManager = WindowManager();
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                    "pWindowManager->VerifyWindowInstance(hWin)"))
    return FALSE;
  CWsLibSetNvEffectType(NvGetInt(NV_SI_SET_SLIDE_EFFECT_ON));
  const int setType = CWsLibGetNvEffectSet(&gEffectSetName);
  if (IsPlainSet(setType) && effect != WINDOW_EFFECT_MENUBOX) {
    pWindowManager->ShowWindow(hWin);
    return TRUE;
  }
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  BOOL result = TRUE;
  if (!pWindowManager->IsVisibleWindow(hWin)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibShowEffectWindowEx: Invisible Window\n");
  } else if (gbWindowEffectDisable) {
    gbWindowEffectDisable = FALSE;
  } else if (CWsLibGetChangeDirectionFlag() && effect != WINDOW_EFFECT_MENUBOX) {
    CWsLibSetChangeDirectionFlag(FALSE);
  } else if (!CWsLibIsScreenHorizontal(pWindow->GetDestinationScreen())) {
    result = PlayTouch(hWin, pWindow, effect, status, setType, pOverlayImg);
  }
  FreeCallBuffers();
  pWindowManager->ShowWindow(hWin);
  return result;
}

BOOL CWsLibShowEffectWindowNormalEx(HWIN hWin, WsEffect effect, WsEffectStatus status,
                                    void* pOverlayImg) {
  VEZU::CWmWindowManager* pWindowManager = WindowManager();
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                    "pWindowManager->VerifyWindowInstance(hWin)"))
    return FALSE;
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  giFrameBufferW = giFrameBufferH = 0;
  CWsLibGetScreenRectSize(hWin, &giFrameBufferW, &giFrameBufferH);
  if (gbWindowEffectDisable) {
    gbWindowEffectDisable = FALSE;
    pWindowManager->ShowWindow(hWin);
    return FALSE;
  }
  const WmRect rect = pWindow->GetAbsRect();
  const WmScreenMetrics metrics = MetricsOf(pWindow);
  ghFlash = -1;
  bGetFlash = FALSE;
  CWmLibGetFlashHandleRecursive(MainOf(hWin));
  if (metrics.screenW != giFrameBufferW || metrics.screenH != giFrameBufferH) {
    // The window stands turned on its screen: no effect.
    giFrameBufferW = giFrameBufferH = 0;
    CWsLibClearPrevBufferForEffect();
    pWindowManager->ShowWindow(hWin);
    return TRUE;
  }
  if (!pWindowManager->IsVisibleWindow(hWin)) {
    CWsLibClearPrevBufferForEffect();
    return FALSE;
  }
  const BOOL result = PlayKey(pWindow, effect, status, metrics, rect, pOverlayImg);
  FreeCallBuffers();
  pWindowManager->ShowWindow(hWin);
  return result;
}

BOOL CWsLibDisableEffectWindowOnce() {
  gbWindowEffectDisable = TRUE;
  return TRUE;
}

BOOL CWsLibEnableEffectWindow() {
  gbWindowEffectDisable = FALSE;
  return TRUE;
}

BOOL CWsLibSetScreenEffect() { return TRUE; }
BOOL CWsLibSetScreenEffectEx(HWIN) { return TRUE; }
BOOL CWsLibSetScreenEffectEx2(HWIN) { return TRUE; }

// ---- Buffers ------------------------------------------------------------------------------------

void CWsLibClearPrevBufferForEffect() { FreeBuffer(gpPrevFrameBuffer); }
void CWsLibClearNextBufferForEffect() { FreeBuffer(gpNextFrameBuffer); }
void CWsLibClearNextBufferExForEffect() { FreeBuffer(gpNextFrameBufferEx); }

BOOL CWsLibRemoveScreenEffect() {
  CWsLibClearPrevBufferForEffect();
  return TRUE;
}

void CWsLibFreeEffectBuffers() { FreeCallBuffers(); }

BOOL CWsLibInitPrevBufferForEffect(HWIN hWin) {
  VEZU::CWmWindow* pWindow = WindowManager()->GetWindow(hWin);
  if (pWindow == nullptr) return FALSE;
  gScreenMatrics = MetricsOf(pWindow);
  if (!BufferSizeFits(gScreenMatrics)) return FALSE;
  if (gpPrevFrameBuffer == nullptr) gpPrevFrameBuffer = NewScreenBuffer();
  return gpPrevFrameBuffer != nullptr ? TRUE : FALSE;
}

BOOL CWsLibInitNextBufferForEffect() {
  if (gEffectBufferSize == 0) return FALSE;
  if (gpNextFrameBufferEx == nullptr) gpNextFrameBufferEx = NewScreenBuffer();
  return gpNextFrameBufferEx != nullptr ? TRUE : FALSE;
}

COLOR* CWsLibGetPrevBufferForEffect() { return gpPrevFrameBuffer; }

void CWsLibSetPrevBufferScreenMatrics(const WmScreenMetrics& metrics) {
  gPrevScreenMatrics = metrics;
}

// ---- Captures -----------------------------------------------------------------------------------

BOOL CWsLibGetPrevMainBufferForEffect(HWIN hWin, const WmScreenMetrics& metrics,
                                      VEZU::CWmWindow* pWindow, WmBitmap* pBitmap) {
  (void)hWin;
  if (gpPrevFrameBuffer == nullptr || !BufferSizeFits(metrics) ||
      !WmGetScreenLastShownBuffer(pWindow->GetDestinationScreen(), gpPrevFrameBuffer,
                                  gEffectBufferSize)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibGetPrevMainBufferForEffect: WmGetOverlayDamBuf FASLE\n");
    std::memset(pBitmap, 0, sizeof(WmBitmap));
    return FALSE;
  }
  Describe(pBitmap, gpPrevFrameBuffer, metrics.screenW, metrics.screenH);
  Dump(gpPrevFrameBuffer, metrics.screenW, metrics.screenH, "ShowEffectWindow_PrevMainBuffer");
  return TRUE;
}

BOOL CWsLibGeNextPartialBufferForEffect(const WmScreenMetrics& metrics, VEZU::CWmWindow* pWindow,
                                        const WmRect& rect, WmBitmap* pBitmap) {
  CWsLibClearNextBufferForEffect();
  std::memset(pBitmap, 0, sizeof(WmBitmap));
  const COLOR* pFrameBuf = FrameBufferOf(pWindow);
  if (pFrameBuf == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibGeNextPartialBufferForEffect: pWindow->pMainFrameBuffer NULL\n");
    return FALSE;
  }
  gpNextFrameBuffer = _WmGrpGetBitmapEx(rect.x, rect.y, rect.w, rect.h, pFrameBuf, metrics.screenW,
                                        metrics.screenH, __FILE__, __LINE__);
  if (gpNextFrameBuffer == nullptr) {
    WsSetNoMemoryError();
    SysDebugPrintf(
        WS_CODE_ERR,
        "CWsLibGeNextPartialBufferForEffect: cannot allocate memory for gpNextFrameBuffer\n");
    return FALSE;
  }
  Describe(pBitmap, gpNextFrameBuffer, rect.w, rect.h);
  Dump(gpNextFrameBuffer, rect.w, rect.h, "ShowEffectWindow_Next_PartialBuffer");
  return TRUE;
}

BOOL CWsLibGetNextMainBufferForEffect(HWIN hWin, const WmScreenMetrics& metrics,
                                      VEZU::CWmWindow* pWindow, void* pOverlayImg,
                                      WmBitmap* pBitmap) {
  (void)pWindow, (void)pOverlayImg;
  std::memset(pBitmap, 0, sizeof(WmBitmap));
  const BOOL merged = BufferSizeFits(metrics) && CWsLibInitNextBufferForEffect() &&
                      __WmGetGCSurfaceMergedBuffer(MainOf(hWin), SCREEN_0, gpNextFrameBufferEx);
  SysDebugPrintf(WS_CODE_INFO, "CWsLibGetNextMainBufferForEffect: WmGetGCSurfaceMergedBuffer %d \n",
                 (int)merged);
  if (!merged) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibGetNextMainBufferForEffect: WmGetGCSurfaceMergedBuffer FALSE \n");
    return FALSE;
  }
  Describe(pBitmap, gpNextFrameBufferEx, metrics.screenW, metrics.screenH);
  Dump(gpNextFrameBufferEx, metrics.screenW, metrics.screenH,
       "ShowEffectWindow_Merge_End_NextBuffer");
  return TRUE;
}

BOOL CWmLibMergeImageAndFrameBuffer(COLOR* image, const COLOR* frameBuffer, int w, int h) {
  if (image == nullptr || frameBuffer == nullptr || w <= 0 || h <= 0) return TRUE;
  const size_t n = (size_t)w * (size_t)h;
  for (size_t i = 0; i < n; ++i)
    if (frameBuffer[i] != WS_EFFECT_CHROMA_KEY) image[i] = frameBuffer[i];
  return TRUE;
}

BOOL CWmLibGetFlashHandleRecursive(HWIN hWin) {
  VEZU::CWmWindowManager* pWindowManager = WindowManager();
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                    "pWindowManager->VerifyWindowInstance(hWin)"))
    return FALSE;
  if (pWindowManager->GetWindow(hWin)->GetWindowType() == WINDOW_FLASH) {
    ghFlash = hWin;
    return TRUE;
  }
  for (HWIN h = pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); h != -1;
       h = pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    if (pWindowManager->GetWindow(h)->GetWindowType() == WINDOW_FLASH) {
      ghFlash = h;
      bGetFlash = TRUE;
      break;
    }
    CWmLibGetFlashHandleRecursive(h);
  }
  return TRUE;
}

// ---- Effect sets --------------------------------------------------------------------------------

int CWsLibSetNvEffectType(int type) {
  if (type == gEffectSetType) return type;
  gEffectSetType = type;
  gbChangeEffectType = TRUE;
  return TRUE;
}

int CWsLibGetNvEffectSet(WsEffectSetName* pNames) {
  if (!gbChangeEffectType) return gEffectSetType;
  gbChangeEffectType = FALSE;
  SysDebugPrintf(WS_CODE_INFO, "CWsLibGetNvEffectSet: effectSetType : %d \n", gEffectSetType);
  if (pNames == nullptr ||
      (gEffectSetType != WS_EFFECT_SET_SCRIPT_1 && gEffectSetType != WS_EFFECT_SET_SCRIPT_2))
    return gEffectSetType;
  for (const EffectSetRow& row : kEffectSetRows)
    std::snprintf(pNames->*row.field, WS_EFFECT_SET_NAME_SIZE, "%s",
                  gEffectSetType == WS_EFFECT_SET_SCRIPT_1 ? row.script1 : row.script2);
  return gEffectSetType;
}

// ---- Key path dispatcher ------------------------------------------------------------------------

BOOL CWmLibSpecialEffects(INT8 effect, int hGC, WmBitmap* prev, WmBitmap* next, WmRect* prcRect,
                          int bStart, int status, void* pFrameBuf) {
  switch (effect) {
    case WINDOW_EFFECT_V_SLIDE:
      return CWmLibSpecialEffectsVSlide(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_UP:
      return CWmLibSpecialEffectsHSlideUp(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_DOWN:
      return CWmLibSpecialEffectsHSlideDown(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_OPEN:
      return CWmLibSpecialEffectsHSlideOpen(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARWIPE_UP:
      return CWmLibSpecialEffectsHBarwipeUp(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARWIPE_DOWN:
      return CWmLibSpecialEffectsHBarwipeDown(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARNDOOR:
      return CWmLibSpecialEffectsHBarndoor(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_RANDOMBLOCK:
      return CWmLibSpecialEffectsRandomBlock(hGC, prev, next, prcRect);
    case WINDOW_EFFECT_FADE:
      return CWmLibSpecialEffectsFade(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_ZOOMIN:
      return CWmLibSpecialEffectsZoomIn(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_SPREAD:
      return CWmLibSpecialEffectsSpread(hGC, prev, next, prcRect, status);
    case WINDOW_EFFECT_R_SLIDING:
      return CWmLibSpecialEffectsRSliding(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_L_SLIDING:
      return CWmLibSpecialEffectsLSliding(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_H_SLICE:
      return CWmLibSpecialEffectsHSlice(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_H_PAGES:
      return CWmLibSpecialEffectsHPages(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_FADE_IN:
      return CWmLibSpecialEffectsFadeIn(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_V_SLIDE_LINKED:
      return CWmLibSpecialEffectsVSlideLinked(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_V_TRANSFORM:
      return CWmLibSpecialEffectsVTransform(hGC, prev, next, prcRect);
    case WINDOW_EFFECT_H_WHITE_SILIDE_LINKED:
      if (prev != nullptr && next != nullptr) prev->type = next->type;
      return CWmLibSpecialEffectsHWhiteSlideLinked(hGC, prev, next, prcRect, bStart);
    default:
      return 0;
  }
}
