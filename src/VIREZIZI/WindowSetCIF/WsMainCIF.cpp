// The flat functions of the main window (WsMainCIF.h): each finds the main
// window of the handle (and, for a bar, the bar while it is a live
// window), calls one method and answers its result.
//
// Belongs to the widget-set component; relies on the main window and its
// bars, the flat-function frame, the rotation logic and the shape tables.
#include "WsMainCIF.h"

#include "CWsRotate.h"
#include "WsCifListenerHold.h"
#include "WsFunctionFrame.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

CWsMain* MainOf(HWIN hWin) { return WsFrameQuietWindow<CWsMain>(hWin); }

// The bar of the main window while the window manager still knows it.
template <class Bar>
Bar* LiveBar(Bar* pBar) {
  return pBar != nullptr && pWindowManager->IsWindowValid(pBar) ? pBar : nullptr;
}
CWsMainTitle* TitleOf(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? LiveBar(pMain->GetMainTitleWindow()) : nullptr;
}
CWsMainSoftkey* SoftkeyOf(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? LiveBar(pMain->GetMainSoftkeyWindow()) : nullptr;
}
CWsIndicator* IndicatorOf(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? LiveBar(pMain->GetIndicatorWindow()) : nullptr;
}

// The create frame: the size check, the application's listeners from the
// map, then `make` with them; the new handle or -1.
template <class Make>
HWIN CreateMainWith(int rectW, int rectH, WmEventMapEntry* pMainEventMap, Make make) {
  if (!REQUIRE_TEXT(rectH > 0 && rectW > 0, "rectH > 0 && rectW > 0")) return -1;
  WsCIFMapListeners listeners(pMainEventMap);
  CWsMain* pMain = make(listeners.Get());
  return pMain != nullptr ? pMain->GetHandle() : -1;
}

// The form frame: the rectangle of the form item on the screen, `create`
// there, then the form bound to the new window.
template <class Create>
HWIN CreateMainInForm(int did, int form, int item, Create create) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(-1, did, form, item, &rect);
  const HWIN hWin = create(rect);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

WmScreen ScreenOf(int screen) { return (WmScreen)(INT8)(screen & 0xFF); }

HWIN HandleOf(const VEZU::CWmWindow* pWin) {
  return pWin != nullptr && pWindowManager->IsWindowValid(pWin) ? pWin->GetHandle() : -1;
}
}  // namespace

// ---- Creation ----

HWIN WsCreateMain(int rectX, int rectY, int rectW, int rectH, int style, int screen,
                  WmEventMapEntry* pMainEventMap) {
  return CreateMainWith(rectW, rectH, pMainEventMap, [&](VEZU::TListenerVector* pListeners) {
    return CWsMain::Create(ScreenOf(screen), style, rectX, rectY, rectW, rectH, pListeners, -1);
  });
}

HWIN WsCreateMainForm(int did, int form, int item, int style, int screen,
                      WmEventMapEntry* pMainEventMap) {
  return CreateMainInForm(did, form, item, [&](const WmRect& r) {
    return WsCreateMain(r.x, r.y, r.w, r.h, style, screen, pMainEventMap);
  });
}

HWIN WsCreateMainEx(HWIN hRoot, int rectX, int rectY, int rectW, int rectH, int style, int screen,
                    WmEventMapEntry* pMainEventMap) {
  return CreateMainWith(rectW, rectH, pMainEventMap, [&](VEZU::TListenerVector* pListeners) {
    return CWsMain::Create(hRoot, ScreenOf(screen), style, rectX, rectY, rectW, rectH, pListeners,
                           -1);
  });
}

HWIN WsCreateMainExForm(HWIN hRoot, int did, int form, int item, int style, int screen,
                        WmEventMapEntry* pMainEventMap) {
  return CreateMainInForm(did, form, item, [&](const WmRect& r) {
    return WsCreateMainEx(hRoot, r.x, r.y, r.w, r.h, style, screen, pMainEventMap);
  });
}

HWIN WsCreatePriorMain(int rectX, int rectY, int rectW, int rectH, int style, int screen,
                       WmEventMapEntry* pMainEventMap) {
  return CreateMainWith(rectW, rectH, pMainEventMap, [&](VEZU::TListenerVector* pListeners) {
    return CWsMain::CreatePrior(ScreenOf(screen), style, rectX, rectY, rectW, rectH, pListeners,
                                -1);
  });
}

HWIN WsCreatePriorMainForm(int did, int form, int item, int style, int screen,
                           WmEventMapEntry* pMainEventMap) {
  return CreateMainInForm(did, form, item, [&](const WmRect& r) {
    return WsCreatePriorMain(r.x, r.y, r.w, r.h, style, screen, pMainEventMap);
  });
}

// ---- Look-ups ----

HWIN WsGetPrevSiblingByMainWindow(HWIN hWinMain) {
  return HandleOf(CWsMain::GetPrevSiblingByMainWindow(hWinMain));
}
HWIN WsGetNextSiblingByMainWindow(HWIN hWinMain) {
  return HandleOf(CWsMain::GetNextSiblingByMainWindow(hWinMain));
}
HWIN WsGetNextRootTopmostMainWindowByZOrder(WmScreen screen) {
  return HandleOf(CWsMain::GetNextRootTopmostMainWindowByZOrder(screen));
}
HWIN _WsGetTopmostMainWindowByZOrder(WmScreen screen, BOOL bPriorPopup, char* szFileName,
                                     int nLine) {
  SysDebugPrintf(WS_CODE_CASE20,
                 "_WsGetTopmostMainWindowByZOrder is called by (file %s, line %d)\n", szFileName,
                 nLine);
  return HandleOf(CWsMain::GetTopmostMainWindowByZOrder(screen, bPriorPopup));
}

// ---- The main window itself ----

BOOL WsInitializeMainDrawStatus(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetFirstDrawn(FALSE);
  return TRUE;
}
BOOL WsInitializeMainShowStatus(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetShowComplete(FALSE);
  return TRUE;
}
BOOL WsGetMainWindowShowStatus(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetShowComplete() : FALSE;
}

BOOL WsSetMainDisplayDirection(HWIN hWin, int iDirection) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  if (iDirection < MAIN_DISPLAY_DIRECTION_NONE || iDirection > MAIN_DISPLAY_DIRECTION_HOLD)
    return FALSE;
  return pMain->SetDisplayDirection((WsMainDisplayDirection)iDirection);
}
BOOL WsGetMainDisplayDirection(HWIN hWin, int* piDirection) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr || piDirection == nullptr) return FALSE;
  *piDirection = pMain->GetDisplayDirection();
  return TRUE;
}
BOOL WsGetMainLastShownDisplayDirection(HWIN hWin, WsMainDisplayDirection* pDirection) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr || pDirection == nullptr) return FALSE;
  *pDirection = pMain->GetLastShownDisplayDirection();
  return TRUE;
}
BOOL WsSetMainInitialDisplayDirection(HWIN hWin, WsMainDisplayDirection direction) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->SetInitialDisplayDirection(direction) : FALSE;
}

BOOL WsHideMainSoftKey(HWIN hWin, BOOL bHideSoftKey) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->HideMainSoftKey(bHideSoftKey) : FALSE;
}
BOOL WsHideMainSoftkeyNontouchArea(HWIN hWin, BOOL bHide) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->HideMainSoftkeyNonTouchArea(bHide) : FALSE;
}
BOOL WsHasMainTitleBar(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->HasMainTitleBar() : FALSE;
}

BOOL _WsDrawMainTitle(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_DrawMainTitle(szFileName, nLine) : FALSE;
}
BOOL _WsShowMainTitle(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_ShowMainTitle(szFileName, nLine) : FALSE;
}
BOOL _WsDrawMainSoftKey(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_DrawMainSoftKey(szFileName, nLine) : FALSE;
}
BOOL _WsShowMainSoftKey(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_ShowMainSoftKey(szFileName, nLine) : FALSE;
}
BOOL _WsDrawMainIndicator(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_DrawMainIndicator(szFileName, nLine) : FALSE;
}
BOOL _WsShowMainIndicator(HWIN hWin, char* szFileName, int nLine) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->_ShowMainIndicator(szFileName, nLine) : FALSE;
}

BOOL WsSetMainExposeEvent(HWIN hWin, BOOL bSendExposeEvent) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetMainExposeEvent(bSendExposeEvent);
  return TRUE;
}
BOOL WsGetMainExposeEvent(HWIN hWin, BOOL* pbSendExposeEvent) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetMainExposeEvent(pbSendExposeEvent) : FALSE;
}

BOOL WsSetMainAlphablendingMode(HWIN hWin, BOOL) { return MainOf(hWin) != nullptr; }
BOOL WsGetMainAlphablendingMode(HWIN hWin, BOOL*) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetUseAlphablending() : FALSE;
}

BOOL WsSetMainTitleStyle(HWIN hWin, int style) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->SetMainTitleStyle(style) : FALSE;
}
int WsGetMainTitleStyle(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetMainTitleStyle() : FALSE;
}
BOOL WsSetMainFadeEffectCallback(HWIN hWin, void* func, void*) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->SetMainFadeEffectCallback(func) : FALSE;
}

BOOL WsRegisterPopupWindow(HWIN hWin, HWIN hWinPopup) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->RegisterPopupWindow(hWinPopup) : FALSE;
}
BOOL WsUnregisterPopupWindow(HWIN hWin, HWIN hWinPopup) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->UnregisterPopupWindow(hWinPopup) : FALSE;
}

BOOL WsSetSetupWizardStep(HWIN hWin, int step) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->SetSetupWizardStep(step) : FALSE;
}
int WsGetSetupWizardStep(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetSetupWizardStep() : FALSE;
}

BOOL WsSetMainWindowClear(HWIN hWin, BOOL bClear) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetWinodwClearGCEnable(bClear);
  return TRUE;
}
BOOL WsSetMainTheme(HWIN hWin, BOOL bSet) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain != nullptr) pMain->SetMainThemeBgEnable(bSet);
  return TRUE;
}
BOOL WsBlockMainGSensor(HWIN hWin, BOOL bBlockGSensor) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetBlockGSensor(bBlockGSensor);
  return TRUE;
}
BOOL WsSetMainRotateAutoDrawShow(HWIN hWin, BOOL bDrawShow) {
  CWsMain* pMain = MainOf(hWin);
  if (pMain == nullptr) return FALSE;
  pMain->SetAutoDrawShow(bDrawShow);
  return TRUE;
}
BOOL WsGetMainRotateAutoDrawShow(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetAutoDrawShow() : FALSE;
}

// ---- Title bar ----

BOOL WsSetMainTitleText(HWIN hWin, MCHAR* mszTitle) {
  CWsMain* pMain = MainOf(hWin);
  CWsMainTitle* pTitle = pMain != nullptr ? LiveBar(pMain->GetMainTitleWindow()) : nullptr;
  if (pTitle == nullptr) return TRUE;
  if ((pMain->GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "WsSetMainTitleText: (hWin : %d) : return w/o setting title when main style is "
                   "MAIN_STYLE_DAM_BG.\n",
                   hWin);
    return TRUE;
  }
  return pTitle->SetText(mszTitle);
}
BOOL WsGetMainTitleText(HWIN hWin, MCHAR* pmszTitle) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetText(pmszTitle) : TRUE;
}
BOOL WsSetMainTitleTextOutline(HWIN hWin, BOOL bOutline) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetTextOutline(bOutline) : FALSE;
}
BOOL WsGetMainTitleTextOutline(HWIN hWin, BOOL* pbOutline) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetTextOutline(pbOutline) : FALSE;
}
BOOL WsSetMainTitleTextAlign(HWIN hWin, WsTitleAlignStyle alignH, WsTitleAlignStyle alignV) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetTextAlign(alignH, alignV) : FALSE;
}
BOOL WsGetMainTitleTextAlign(HWIN hWin, WsTitleAlignStyle* pAlignH, WsTitleAlignStyle* pAlignV) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  if (pTitle == nullptr) return FALSE;
  // The title writes only the alignments it knows; the others keep the
  // caller's value.
  int h = pAlignH != nullptr ? (int)*pAlignH : 0;
  int v = pAlignV != nullptr ? (int)*pAlignV : 0;
  const BOOL bResult = pTitle->GetTextAlign(&h, &v);
  if (pAlignH != nullptr) *pAlignH = (WsTitleAlignStyle)h;
  if (pAlignV != nullptr) *pAlignV = (WsTitleAlignStyle)v;
  return bResult;
}
BOOL WsSetMainSlideSpeed(HWIN hWin, int slideSpeed) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  if (pTitle == nullptr) return FALSE;
  switch (slideSpeed) {
    case 50:
    case 100:
    case 150:
      break;
    case 300:
      slideSpeed = 200;
      break;
    default:
      return FALSE;
  }
  return pTitle->SetTextSlideSpeed(slideSpeed);
}
BOOL WsIsMainTitleTouchEnabled(HWIN hWin) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetTouchEnable() : FALSE;
}
BOOL WsSetMainTitleTouchEnable(HWIN hWin, BOOL bEnable) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  if (pTitle == nullptr) return FALSE;
  pTitle->SetTouchEnable(bEnable);
  return TRUE;
}
BOOL WsSetMainTitleBitmap(HWIN hWin, WmBitmap* pbmTitle) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetIconBitmap(pbmTitle) : FALSE;
}
BOOL WsSetMainTitlePressedBitmap(HWIN hWin, WmBitmap* pbmPressed) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetPressedIconBitmap(pbmPressed) : FALSE;
}
BOOL WsSetMainTitleBgBitmap(HWIN hWin, WmBitmap* pbmBg) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetUserBgBitmap(pbmBg) : FALSE;
}
BOOL WsGetMainTitleBgBitmap(HWIN hWin, WmBitmap** ppbmBg) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  if (pTitle == nullptr || ppbmBg == nullptr) return FALSE;
  *ppbmBg = pTitle->GetUserBgBitmap();
  return TRUE;
}
BOOL WsSetMainTitleBgColor(HWIN hWin, COLOR color) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetBgColor(color) : FALSE;
}
BOOL WsGetMainTitleBgColor(HWIN hWin, COLOR* pColor) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetBgColor(pColor) : FALSE;
}
BOOL WsSetMainTitleTextColor(HWIN hWin, COLOR color) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->SetTextColor(color) : FALSE;
}
BOOL WsGetMainTitleTextColor(HWIN hWin, COLOR* pColor) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetTextColor(pColor) : FALSE;
}
BOOL WsSetSpinTitleFocusState(HWIN hWin, BOOL bFocused) {
  CWsSpinMainTitle* pSpin = dynamic_cast<CWsSpinMainTitle*>(TitleOf(hWin));
  return pSpin != nullptr ? pSpin->SetSpinTitleFocusState(bFocused) : FALSE;
}
HWIN WsGetMainTitleHandle(HWIN hWin) {
  CWsMainTitle* pTitle = TitleOf(hWin);
  return pTitle != nullptr ? pTitle->GetHandle() : -1;
}

// ---- Soft-key bar ----

BOOL WsSetNonBackSoftkey(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetBackSoftkeyVisible(FALSE) : FALSE;
}
WmShowState WsGetMainSoftKeyShowState(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyShowState() : WINDOW_STATE_SHOW;
}
BOOL WsSetMainSoftKeyText(HWIN hWin, WsSoftKey softkey, MCHAR* mszText) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyText(softkey, mszText) : FALSE;
}
BOOL WsGetMainSoftKeyText(HWIN hWin, WsSoftKey softkey, MCHAR* pmszText) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyText(softkey, pmszText, BUTTON_TEXT_LENGTH) : FALSE;
}
BOOL WsSetMainSoftKeyTextOutline(HWIN hWin, WsSoftKey softkey, BOOL bOutlineText,
                                 COLOR outlineTextColor) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyTextOutline(softkey, bOutlineText, outlineTextColor)
                         : FALSE;
}
BOOL WsSetMainSoftKeyBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPosNormal, WmBitmap* pBmpNormal,
                            WmPoint* pPosPressed, WmBitmap* pBmpPressed) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr
             ? pBar->SetMainSoftKeyBitmap(softkey, pPosNormal, pBmpNormal, pPosPressed, pBmpPressed)
             : FALSE;
}
BOOL WsGetMainSoftkeyBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPosNormal,
                            WmBitmap** ppBmpNormal, WmPoint* pPosPressed, WmBitmap** ppBmpPressed) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftkeyBitmap(softkey, pPosNormal, ppBmpNormal, pPosPressed,
                                                      ppBmpPressed)
                         : FALSE;
}
BOOL WsSetMainSoftKeyDisabledBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPos, WmBitmap* pBmp) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyDisabledBitmap(softkey, pPos, pBmp) : FALSE;
}
BOOL WsGetMainSoftKeyDisabledBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPos, WmBitmap** ppBmp) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyDisabledBitmap(softkey, pPos, ppBmp) : FALSE;
}
BOOL WsSetMainSoftKeyBgBitmap(HWIN hWin, WmBitmap* pbmSoftkey) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyBgBitmap(pbmSoftkey) : FALSE;
}
WmBitmap* WsGetMainSoftKeyBgBitmap(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyBgBitmap() : nullptr;
}
BOOL WsSetDrawSoftkeyBorderLine(HWIN hWin, BOOL bValue) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetDrawSoftkeyBorderLine(bValue) : FALSE;
}
BOOL WsGetDrawSoftkeyBorderLine(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetDrawSoftkeyBorderLine() : FALSE;
}
BOOL WsIsMainSoftKeyEnabled(HWIN hWin, WsSoftKey softkey) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->IsMainSoftKeyEnabled(softkey) : FALSE;
}
BOOL WsEnableMainSoftKey(HWIN hWin, WsSoftKey softkey, BOOL bEnable) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->EnableMainSoftKey(softkey, bEnable) : FALSE;
}
BOOL WsSetMainSoftKeyStyle(HWIN hWin, WsSoftKey softkey, WsSoftKeyStyle style) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyStyle(softkey, style) : FALSE;
}
WsSoftKeyStyle WsGetMainSoftKeyStyle(HWIN hWin, WsSoftKey softkey) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyStyle(softkey) : MAIN_SOFTKEY_STYLE_INVALID;
}
BOOL WsSetMainSoftKeyBgStyle(HWIN hWin, WsSoftKeyBgStyle bgStyle) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyBgStyle(bgStyle) : FALSE;
}
WsSoftKeyBgStyle WsGetMainSoftKeyBgStyle(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyBgStyle() : MAIN_SOFTKEY_BGSTYLE_DEFAULT;
}
BOOL WsSetMainSoftKeyFontColor(HWIN hWin, COLOR fontColor) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyFontColor(fontColor) : FALSE;
}
BOOL _WsSetMainSoftKeyIconColor(HWIN hWin, COLOR iconColor) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyIconColor(iconColor) : FALSE;
}
BOOL WsSetMainSoftKeyAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle alignH,
                           WsSoftKeyAlignStyle alignV) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyAlign(softkey, alignH, alignV) : FALSE;
}
BOOL WsGetMainSoftKeyAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle* pAlignH,
                           WsSoftKeyAlignStyle* pAlignV) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyAlign(softkey, pAlignH, pAlignV) : FALSE;
}
BOOL WsSetMainSoftKeyBitmapAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle alignH,
                                 WsSoftKeyAlignStyle alignV) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyFgBitmapAlign(softkey, alignH, alignV) : FALSE;
}
BOOL WsGetMainSoftKeyBitmapAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle* pAlignH,
                                 WsSoftKeyAlignStyle* pAlignV) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyFgBitmapAlign(softkey, pAlignH, pAlignV) : FALSE;
}
BOOL WsSetMainSoftKeyBgColor(HWIN hWin, COLOR color) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftKeyBgColor(color) : FALSE;
}
BOOL WsGetMainSoftKeyBgColor(HWIN hWin, COLOR* pColor) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftKeyBgColor(pColor) : FALSE;
}
int WsGetMainSoftKeyUserState(HWIN hWin, WsSoftKey softkey) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->GetMainSoftkeyUserState(softkey) : FALSE;
}
BOOL WsSetMainSoftKeyUserState(HWIN hWin, WsSoftKey softkey, int Param) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->SetMainSoftkeyUserState(softkey, Param) : FALSE;
}
BOOL WsInitializeMainSoftkey(HWIN hWin) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  // The default layout: every key back in its place and enabled.
  return pBar != nullptr ? pBar->InitializeSoftkeyForReshaping(TRUE) : FALSE;
}
BOOL WsReshapeMainSoftkey(HWIN hWin, WsNSoftKeyEnable nsoftKeyEnable) {
  CWsMainSoftkey* pBar = SoftkeyOf(hWin);
  return pBar != nullptr ? pBar->ReshapeSoftkey(nsoftKeyEnable) : FALSE;
}

// ---- Indicator bar ----

BOOL WsSetMainIndicatorStyle(HWIN hWin, WsIndicatorStyle style) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  if (pBar == nullptr) return FALSE;
  pBar->SetWindowStyle(style);
  return TRUE;
}
WsIndicatorStyle WsGetMainIndicatorStyle(HWIN hWin) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  return pBar != nullptr ? (WsIndicatorStyle)(INT8)(pBar->GetWindowStyle() & 0xFF)
                         : MAIN_INDICATOR_STATUS_INVALID;
}
HWIN WsGetMainIndicatorWindow(HWIN hWin) {
  CWsMain* pMain = MainOf(hWin);
  return pMain != nullptr ? pMain->GetMainIndicatorWindow() : -1;
}
BOOL WsSetMainIndicatorBgColor(HWIN hWin, COLOR color, int transparencyLevel) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  return pBar != nullptr ? pBar->SetBgColorWithOpacity(color, transparencyLevel) : FALSE;
}
BOOL WsGetMainIndicatorBgColor(HWIN hWin, COLOR* pColor) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  if (pBar == nullptr || pColor == nullptr) return FALSE;
  *pColor = pBar->GetBgColor();
  return TRUE;
}
BOOL WsSetMainIndicatorBgTransparent(HWIN hWin, BOOL bTransparent) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  return pBar != nullptr ? pBar->SetBgTransparent(bTransparent) : FALSE;
}
BOOL WsSetMainIndicatorBitmap(HWIN hWin, WmBitmap* pbmBackground) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  return pBar != nullptr ? pBar->SetUserBgBitmap(pbmBackground) : FALSE;
}
BOOL WsGetMainIndicatorBitmap(HWIN hWin, WmBitmap** ppbmBackground) {
  CWsIndicator* pBar = IndicatorOf(hWin);
  return pBar != nullptr ? pBar->GetBgBitmap(ppbmBackground) : FALSE;
}

// ---- Other functions ----

BOOL _WsIndicateMainPhoneStatus(WmScreen screen, PhoneStatusType phoneStatusType, char* szFileName,
                                int nLine) {
  SysDebugPrintf(WS_CODE_CASE20, "_WsIndicateMainPhoneStatus is called by (file %s, line %d)\n",
                 szFileName, nLine);
  return CWsMain::IndicateMainPhoneStatus(screen, phoneStatusType);
}
BOOL WsIsMainFaceUpDown(HWIN) { return CWsRotate::IsGSensorFaceUpDown(); }
int WsGetMainShapeconfig(HWIN, WsShapeMain shapeMain, WsMainScreenMode screenMode) {
  return CWsShapeConfig::GetGlobalShapeByScreenMode(shapeMain, screenMode);
}

HWIN WsGetMainSecIndicatorWindow(HWIN) { return -1; }
BOOL WsSetMainSecIndicatorBmpColor(HWIN, COLOR) { return TRUE; }
BOOL WsSetMainSecIndicatorBitmap(HWIN, WmBitmap*) { return TRUE; }
BOOL WsGetMainSecIndicatorBitmap(HWIN, WmBitmap**) { return TRUE; }
BOOL WsSetMainUpdateAfterRotation(HWIN, BOOL) { return TRUE; }
BOOL WsGetMainUpdateAfterRotation(HWIN) { return TRUE; }
