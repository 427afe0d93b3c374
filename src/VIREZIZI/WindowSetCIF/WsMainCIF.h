// The flat functions of the main window: creating main windows (ordinary,
// under a given root, of the priority-popup layer, and in layout forms),
// finding main windows in z-order, and setting and reading the main
// window's flags, its display direction, its title bar, its soft-key bar
// and its indicator bar by window handle.
//
// Every function on a window is quiet: a handle that is not a live main
// window (or a main window without the bar the function works on) gives
// the function's failure value without a report. The create functions
// report a width or height below 1 as the REQUIRE "rectH > 0 && rectW > 0".
//
// The main window that owns a window, whether a main window shows a
// soft-key bar, the topmost application main window and the fade switch
// are flat functions of the popup family (CWsPopupFunction.h).
//
// Belongs to the widget-set component; relies on the main window and its
// title, soft-key and indicator bars, the rotation logic and the shape
// tables of the widget library.
#pragma once

#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsMainTitle.h"
#include "CWsPopupFunction.h"
#include "DevPhoneStatus.h"
#include "WsButton.h"
#include "WsConfig.h"

// The main-window row and the shape id of WsGetMainShapeconfig.
typedef WsShapeGlobal WsShapeMain;

// ---- Creation ----
// A main window of the screen's current application root; -1 when the
// size is below 1 (reported) or the window could not be made.
HWIN WsCreateMain(int rectX, int rectY, int rectW, int rectH, int style, int screen,
                  WmEventMapEntry* pMainEventMap);
HWIN WsCreateMainForm(int did, int form, int item, int style, int screen,
                      WmEventMapEntry* pMainEventMap);
// The same under the given root window.
HWIN WsCreateMainEx(HWIN hRoot, int rectX, int rectY, int rectW, int rectH, int style, int screen,
                    WmEventMapEntry* pMainEventMap);
HWIN WsCreateMainExForm(HWIN hRoot, int did, int form, int item, int style, int screen,
                        WmEventMapEntry* pMainEventMap);
// A main window of the priority-popup layer.
HWIN WsCreatePriorMain(int rectX, int rectY, int rectW, int rectH, int style, int screen,
                       WmEventMapEntry* pMainEventMap);
HWIN WsCreatePriorMainForm(int did, int form, int item, int style, int screen,
                           WmEventMapEntry* pMainEventMap);

// ---- Look-ups (-1 when there is no such main window) ----
HWIN WsGetPrevSiblingByMainWindow(HWIN hWinMain);
HWIN WsGetNextSiblingByMainWindow(HWIN hWinMain);
HWIN WsGetNextRootTopmostMainWindowByZOrder(WmScreen screen);
// The topmost visible main window of the screen, priority-popup main
// windows counted when bPriorPopup; the caller's file and line are logged.
HWIN _WsGetTopmostMainWindowByZOrder(WmScreen screen, BOOL bPriorPopup, char* szFileName,
                                     int nLine);
#define WsGetTopmostMainWindowByZOrder(screen) \
  _WsGetTopmostMainWindowByZOrder((screen), TRUE, (char*)__FILE__, __LINE__)
#define WsGetTopmostVisibleMainWindowByZOrder(screen) \
  _WsGetTopmostMainWindowByZOrder((screen), FALSE, (char*)__FILE__, __LINE__)

// ---- The main window itself (FALSE when hWin is no main window) ----
BOOL WsInitializeMainDrawStatus(HWIN hWin);
BOOL WsInitializeMainShowStatus(HWIN hWin);
BOOL WsGetMainWindowShowStatus(HWIN hWin);
// FALSE for a direction outside MAIN_DISPLAY_DIRECTION_NONE ..
// MAIN_DISPLAY_DIRECTION_HOLD, the window untouched.
BOOL WsSetMainDisplayDirection(HWIN hWin, int iDirection);
BOOL WsGetMainDisplayDirection(HWIN hWin, int* piDirection);
BOOL WsGetMainLastShownDisplayDirection(HWIN hWin, WsMainDisplayDirection* pDirection);
BOOL WsSetMainInitialDisplayDirection(HWIN hWin, WsMainDisplayDirection direction);
BOOL WsHideMainSoftKey(HWIN hWin, BOOL bHideSoftKey);
BOOL WsHideMainSoftkeyNontouchArea(HWIN hWin, BOOL bHide);
BOOL WsHasMainTitleBar(HWIN hWin);
BOOL _WsDrawMainTitle(HWIN hWin, char* szFileName, int nLine);
BOOL _WsShowMainTitle(HWIN hWin, char* szFileName, int nLine);
BOOL _WsDrawMainSoftKey(HWIN hWin, char* szFileName, int nLine);
BOOL _WsShowMainSoftKey(HWIN hWin, char* szFileName, int nLine);
BOOL _WsDrawMainIndicator(HWIN hWin, char* szFileName, int nLine);
BOOL _WsShowMainIndicator(HWIN hWin, char* szFileName, int nLine);
#define WsDrawMainTitle(hWin) _WsDrawMainTitle((hWin), (char*)__FILE__, __LINE__)
#define WsShowMainTitle(hWin) _WsShowMainTitle((hWin), (char*)__FILE__, __LINE__)
#define WsDrawMainSoftKey(hWin) _WsDrawMainSoftKey((hWin), (char*)__FILE__, __LINE__)
#define WsShowMainSoftKey(hWin) _WsShowMainSoftKey((hWin), (char*)__FILE__, __LINE__)
#define WsDrawMainIndicator(hWin) _WsDrawMainIndicator((hWin), (char*)__FILE__, __LINE__)
#define WsShowMainIndicator(hWin) _WsShowMainIndicator((hWin), (char*)__FILE__, __LINE__)
BOOL WsSetMainExposeEvent(HWIN hWin, BOOL bSendExposeEvent);
BOOL WsGetMainExposeEvent(HWIN hWin, BOOL* pbSendExposeEvent);
// The main window always blends as the window core decides: the setter
// changes nothing (TRUE for a main window); the getter answers the
// window's blending flag as its result and leaves the pointer alone.
BOOL WsSetMainAlphablendingMode(HWIN hWin, BOOL bAlphablending);
BOOL WsGetMainAlphablendingMode(HWIN hWin, BOOL* pbAlphablending);
BOOL WsSetMainTitleStyle(HWIN hWin, int style);
int WsGetMainTitleStyle(HWIN hWin);
BOOL WsSetMainFadeEffectCallback(HWIN hWin, void* func, void* pParam);
BOOL WsRegisterPopupWindow(HWIN hWin, HWIN hWinPopup);
BOOL WsUnregisterPopupWindow(HWIN hWin, HWIN hWinPopup);
BOOL WsSetSetupWizardStep(HWIN hWin, int step);
int WsGetSetupWizardStep(HWIN hWin);
BOOL WsSetMainWindowClear(HWIN hWin, BOOL bClear);
// TRUE also when hWin is no main window.
BOOL WsSetMainTheme(HWIN hWin, BOOL bSet);
BOOL WsBlockMainGSensor(HWIN hWin, BOOL bBlockGSensor);
BOOL WsSetMainRotateAutoDrawShow(HWIN hWin, BOOL bDrawShow);
BOOL WsGetMainRotateAutoDrawShow(HWIN hWin);

// ---- Title bar (FALSE when hWin is no main window or has no title) ----
// TRUE without setting when hWin is no main window, has no title, or is a
// MAIN_STYLE_DAM_BG main window (logged).
BOOL WsSetMainTitleText(HWIN hWin, MCHAR* mszTitle);
// TRUE, the buffer untouched, when there is no main window or title.
BOOL WsGetMainTitleText(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetMainTitleTextOutline(HWIN hWin, BOOL bOutline);
BOOL WsGetMainTitleTextOutline(HWIN hWin, BOOL* pbOutline);
BOOL WsSetMainTitleTextAlign(HWIN hWin, WsTitleAlignStyle alignH, WsTitleAlignStyle alignV);
BOOL WsGetMainTitleTextAlign(HWIN hWin, WsTitleAlignStyle* pAlignH, WsTitleAlignStyle* pAlignV);
// The title text's slide speed: 50, 100 and 150 as they are, 300 as 200;
// any other value gives FALSE.
BOOL WsSetMainSlideSpeed(HWIN hWin, int slideSpeed);
BOOL WsIsMainTitleTouchEnabled(HWIN hWin);
BOOL WsSetMainTitleTouchEnable(HWIN hWin, BOOL bEnable);
BOOL WsSetMainTitleBitmap(HWIN hWin, WmBitmap* pbmTitle);
BOOL WsSetMainTitlePressedBitmap(HWIN hWin, WmBitmap* pbmPressed);
BOOL WsSetMainTitleBgBitmap(HWIN hWin, WmBitmap* pbmBg);
BOOL WsGetMainTitleBgBitmap(HWIN hWin, WmBitmap** ppbmBg);
BOOL WsSetMainTitleBgColor(HWIN hWin, COLOR color);
BOOL WsGetMainTitleBgColor(HWIN hWin, COLOR* pColor);
BOOL WsSetMainTitleTextColor(HWIN hWin, COLOR color);
BOOL WsGetMainTitleTextColor(HWIN hWin, COLOR* pColor);
// FALSE also when the title is not a spin title.
BOOL WsSetSpinTitleFocusState(HWIN hWin, BOOL bFocused);
// -1 when hWin is no main window or has no title.
HWIN WsGetMainTitleHandle(HWIN hWin);

// ---- Soft-key bar (FALSE when hWin is no main window or has no bar) ----
BOOL WsSetNonBackSoftkey(HWIN hWin);
// WINDOW_STATE_SHOW when there is no bar.
WmShowState WsGetMainSoftKeyShowState(HWIN hWin);
BOOL WsSetMainSoftKeyText(HWIN hWin, WsSoftKey softkey, MCHAR* mszText);
// Copies at most BUTTON_TEXT_LENGTH characters, terminator included (no
// soft-key text is longer).
BOOL WsGetMainSoftKeyText(HWIN hWin, WsSoftKey softkey, MCHAR* pmszText);
BOOL WsSetMainSoftKeyTextOutline(HWIN hWin, WsSoftKey softkey, BOOL bOutlineText,
                                 COLOR outlineTextColor);
BOOL WsSetMainSoftKeyBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPosNormal, WmBitmap* pBmpNormal,
                            WmPoint* pPosPressed, WmBitmap* pBmpPressed);
BOOL WsGetMainSoftkeyBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPosNormal,
                            WmBitmap** ppBmpNormal, WmPoint* pPosPressed, WmBitmap** ppBmpPressed);
BOOL WsSetMainSoftKeyDisabledBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPos, WmBitmap* pBmp);
BOOL WsGetMainSoftKeyDisabledBitmap(HWIN hWin, WsSoftKey softkey, WmPoint* pPos, WmBitmap** ppBmp);
BOOL WsSetMainSoftKeyBgBitmap(HWIN hWin, WmBitmap* pbmSoftkey);
// Null when there is no bar.
WmBitmap* WsGetMainSoftKeyBgBitmap(HWIN hWin);
BOOL WsSetDrawSoftkeyBorderLine(HWIN hWin, BOOL bValue);
BOOL WsGetDrawSoftkeyBorderLine(HWIN hWin);
BOOL WsIsMainSoftKeyEnabled(HWIN hWin, WsSoftKey softkey);
BOOL WsEnableMainSoftKey(HWIN hWin, WsSoftKey softkey, BOOL bEnable);
BOOL WsSetMainSoftKeyStyle(HWIN hWin, WsSoftKey softkey, WsSoftKeyStyle style);
// MAIN_SOFTKEY_STYLE_INVALID when there is no bar.
WsSoftKeyStyle WsGetMainSoftKeyStyle(HWIN hWin, WsSoftKey softkey);
BOOL WsSetMainSoftKeyBgStyle(HWIN hWin, WsSoftKeyBgStyle bgStyle);
// MAIN_SOFTKEY_BGSTYLE_DEFAULT (0) when there is no bar.
WsSoftKeyBgStyle WsGetMainSoftKeyBgStyle(HWIN hWin);
BOOL WsSetMainSoftKeyFontColor(HWIN hWin, COLOR fontColor);
BOOL _WsSetMainSoftKeyIconColor(HWIN hWin, COLOR iconColor);
BOOL WsSetMainSoftKeyAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle alignH,
                           WsSoftKeyAlignStyle alignV);
BOOL WsGetMainSoftKeyAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle* pAlignH,
                           WsSoftKeyAlignStyle* pAlignV);
BOOL WsSetMainSoftKeyBitmapAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle alignH,
                                 WsSoftKeyAlignStyle alignV);
BOOL WsGetMainSoftKeyBitmapAlign(HWIN hWin, WsSoftKey softkey, WsSoftKeyAlignStyle* pAlignH,
                                 WsSoftKeyAlignStyle* pAlignV);
BOOL WsSetMainSoftKeyBgColor(HWIN hWin, COLOR color);
BOOL WsGetMainSoftKeyBgColor(HWIN hWin, COLOR* pColor);
// 0 when there is no bar.
int WsGetMainSoftKeyUserState(HWIN hWin, WsSoftKey softkey);
BOOL WsSetMainSoftKeyUserState(HWIN hWin, WsSoftKey softkey, int Param);
BOOL WsInitializeMainSoftkey(HWIN hWin);
BOOL WsReshapeMainSoftkey(HWIN hWin, WsNSoftKeyEnable nsoftKeyEnable);

// ---- Indicator bar (FALSE when hWin is no main window or has no bar) ----
BOOL WsSetMainIndicatorStyle(HWIN hWin, WsIndicatorStyle style);
// MAIN_INDICATOR_STATUS_INVALID when there is no bar.
WsIndicatorStyle WsGetMainIndicatorStyle(HWIN hWin);
HWIN WsGetMainIndicatorWindow(HWIN hWin);
BOOL WsSetMainIndicatorBgColor(HWIN hWin, COLOR color, int transparencyLevel);
BOOL WsGetMainIndicatorBgColor(HWIN hWin, COLOR* pColor);
BOOL WsSetMainIndicatorBgTransparent(HWIN hWin, BOOL bTransparent);
BOOL WsSetMainIndicatorBitmap(HWIN hWin, WmBitmap* pbmBackground);
BOOL WsGetMainIndicatorBitmap(HWIN hWin, WmBitmap** ppbmBackground);

// ---- Other functions ----
// Hands a phone-status change to the indicator bar of the topmost visible
// main window of the screen; the caller's file and line are logged.
BOOL _WsIndicateMainPhoneStatus(WmScreen screen, PhoneStatusType phoneStatusType, char* szFileName,
                                int nLine);
#define WsIndicateMainPhoneStatus(screen, phoneStatusType) \
  _WsIndicateMainPhoneStatus((screen), (phoneStatusType), (char*)__FILE__, __LINE__)
// Whether the handset lies face up or down; the handle is not used.
BOOL WsIsMainFaceUpDown(HWIN hWinMain);
// The shape value of the screen mode's row; the handle is not used.
int WsGetMainShapeconfig(HWIN hWin, WsShapeMain shapeMain, WsMainScreenMode screenMode);
// The handset has no secondary indicator and turns main windows itself:
// these do nothing; -1 for the window, TRUE for the others.
HWIN WsGetMainSecIndicatorWindow(HWIN hWin);
BOOL WsSetMainSecIndicatorBmpColor(HWIN hWin, COLOR color);
BOOL WsSetMainSecIndicatorBitmap(HWIN hWin, WmBitmap* pbmBitmap);
BOOL WsGetMainSecIndicatorBitmap(HWIN hWin, WmBitmap** ppbmBitmap);
BOOL WsSetMainUpdateAfterRotation(HWIN hWinMain, BOOL bShow);
BOOL WsGetMainUpdateAfterRotation(HWIN hWinMain);
