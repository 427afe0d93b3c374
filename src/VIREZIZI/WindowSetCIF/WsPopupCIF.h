// The popup family's flat functions: creating a popup, a balloon popup or
// a prior popup (one above every application main window of a screen) by
// window handle, and driving it: title, bitmaps, buttons, status icon,
// sound, dimming, touches outside, the prior popup's main-window expose
// and the balloon's tail. A handle that is not a live window of the class
// a function needs gives the function's failure value without a report.
// Also the functions that need no window (the popup sound, a shape value,
// the prior-popup table), the functions that are no longer to be called
// (they print "<name> : Don't Call this function.\n" and answer a fixed
// value), the expose handler of the prior popups' main window, and the
// memory and screen-update hooks of an outside renderer.
//
// The popup's closing expose mode (WsSetPopupExposeEvent) is declared
// with the popup family's widget functions (CWsPopupFunction.h).
//
// Belongs to the widget-set component; relies on the popup, balloon and
// prior-popup widgets, the flat-function frame, the shape table, the
// resource manager's forms, the window manager and the memory manager.
#pragma once

#include "CWsBalloonPopup.h"
#include "CWsPopup.h"
#include "CWsPopupFunction.h"
#include "CWsPriorPopup.h"
#include "WsConfig.h"

// Where a button stands in the bar (the retired WsSetPopupButtonPos).
enum WsPopupButtonPos : INT32 {
  POPUP_BUTTON_POS_LEFT = 0,
  POPUP_BUTTON_POS_MID = 1,
  POPUP_BUTTON_POS_RIGHT = 2,
  POPUP_BUTTON_POS_RIGHT_MOST = 3,
};

// The ends of the title's icon slots and their number.
constexpr WsPopupTitleIcon POPUP_TITLE_ICON_LEFT_END = POPUP_TITLE_ICON_LEFT2;
constexpr WsPopupTitleIcon POPUP_TITLE_ICON_RIGHT_END = POPUP_TITLE_ICON_RIGHT2;
constexpr int NB_POPUP_TITLE_ICON = POPUP_TITLE_ICON_COUNT;

// Directions in which a prior popup is laid out (POPUP_DISPLAY_DIRECTION_NONE
// with the prior popup).
constexpr int POPUP_DISPLAY_DIRECTION_VERTICAL = 1;
constexpr int POPUP_DISPLAY_DIRECTION_HORIZONTAL = 2;
constexpr int POPUP_DISPLAY_DIRECTION_ALL = 3;
constexpr int POPUP_DISPLAY_DIRECTION_AUTO = 4;
constexpr int POPUP_DISPLAY_DIRECTION_ALL_FOUR = 5;
constexpr int POPUP_DISPLAY_DIRECTION_AUTO_FOUR = 6;

// A shape value of the popups: an index of the global shape table.
typedef WsShapeGlobal WsShapePopup;

// ---- Creation: the new window's handle, or -1 ----
// A zero or negative width or height is the REQUIRE report
// "rectH > 0 && rectW > 0" and makes no window. POPUP_STYLE_BALLOON in the
// style makes a balloon popup.
HWIN WsCreatePopup(HWIN hWinParent, int style, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap);
HWIN WsCreatePopupForm(HWIN hWinParent, int style, int did, int form, int item,
                       WmEventMapEntry* pEventMap);
HWIN WsCreatePriorPopupByScreen(WmScreen screen, int style, int rectX, int rectY, int rectW,
                                int rectH, WmEventMapEntry* pEventMap);
// The form item's rectangle on the screen; the form is bound to the popup
// only when one was made.
HWIN WsCreatePriorPopupFormByScreen(WmScreen screen, int style, int did, int form, int item,
                                    WmEventMapEntry* pEventMap);

// ---- Popup operations: FALSE when hWin is no popup ----
BOOL WsSetPopupBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap);
BOOL WsGetPopupBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap);
BOOL WsSetPopupEffect(HWIN hWin, BOOL bEffect);
// The getters below that store a flag answer TRUE; a null out-pointer is
// refused with FALSE.
BOOL WsGetPopupEffect(HWIN hWin, BOOL* pbEffect);
BOOL WsSetPopupTitle(HWIN hWin, MCHAR* mszTitle);
BOOL WsGetPopupTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetPopupTitleBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap);
BOOL WsGetPopupTitleBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap);
BOOL WsSetPopupTitleBitmapEx(HWIN hWin, WsPopupTitleIcon iTitleBitmapPos, WmBitmap* pbmBitmap);
BOOL WsGetPopupTitleBitmapEx(HWIN hWin, WsPopupTitleIcon iTitleBitmapPos, WmBitmap** pbmBitmap);
BOOL WsDrawPopupTitle(HWIN hWin);
BOOL WsShowPopupTitle(HWIN hWin);
BOOL WsSetPopupButtonText(HWIN hWin, WsPopupButton button, MCHAR* mszText);
BOOL WsGetPopupButtonText(HWIN hWin, WsPopupButton button, MCHAR* pmszText);
BOOL WsSetPopupButtonFontColor(HWIN hWin, COLOR fontColor, BOOL bOutline, COLOR outlineColor);
BOOL WsSetPopupButtonShowState(HWIN hWin, WsPopupButton button, WmShowState state);
BOOL WsGetPopupButtonShowState(HWIN hWin, WsPopupButton button, WmShowState* pState);
BOOL WsSetPopupButtonStyle(HWIN hWin, WsPopupButton button, WsButtonStyle buttonStyle);
BOOL WsSetPopupButtonBitmap(HWIN hWin, WsPopupButton button, WmPoint* pptNormal,
                            WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed);
BOOL WsGetPopupButtonBitmap(HWIN hWin, WsPopupButton button, WmPoint* pptNormal,
                            WmBitmap** pbmNormal, WmPoint* pptPressed, WmBitmap** pbmPressed);
// TRUE for any popup.
BOOL WsSetPopupButtonBgStyle(HWIN hWin, int iBgStyle);
BOOL WsSetPopupButtonState(HWIN hWin, WsPopupButton button, BOOL bPressed);
BOOL WsDrawPopupButton(HWIN hWin);
BOOL WsShowPopupButton(HWIN hWin);
BOOL WsEnablePopupButton(HWIN hWin, WsPopupButton button, BOOL bEnable);
BOOL WsIsPopupButtonEnabled(HWIN hWin, WsPopupButton button, BOOL* pbEnable);
// The button's window; 0 when hWin is no popup.
HWIN WsGetPopupButtonWindow(HWIN hWin, WsPopupButton button);
BOOL WsSetPopupBgTouchEnable(HWIN hWin, BOOL bEnable);
BOOL WsGetPopupBgTouchEnable(HWIN hWin, BOOL* pbEnable);
BOOL WsSetPopupIconPosition(HWIN hWin, WmPoint* pptIcon);
BOOL WsGetPopupIconPosition(HWIN hWin, WmPoint* pptIcon);
BOOL WsSetPopupIconStyle(HWIN hWin, WsPopupIconStyle popupIconStyle);
BOOL WsSetPopupIconAnimation(HWIN hWin, WsAniSceneEx* pIconScenes, ULONG iconCount);
// The status icon's alignment (WsPopupIconAlign); 0 when hWin is no popup.
int WsGetPopupIconAlign(HWIN hWin);
BOOL _WsPopupStartIconAnimation(HWIN hWin);
BOOL _WsPopupStopIconAnimation(HWIN hWin);
BOOL WsEnablePopupSound(HWIN hWin, BOOL bEnable);
BOOL WsIsPopupSoundEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsSetPopupSoundStyle(HWIN hWin, WsPopupIconStyle popupIconStyle);
BOOL WsSetPopupStyleSet(HWIN hWin, void* pNewStyleSet);
BOOL WsPopupCalcRotationInfo(HWIN hWin);
BOOL WsDrawPopupFrame(HWIN hWin, HGC hGC, WmRect* pRcFrm, WmRect* pOutClient, BOOL bShadow);
BOOL WsIsTopPopup(HWIN hWin);
void _WsSetPopupSoftkeyStyle(HWIN hWin, int softkeyStyle);
// The bar's style; 0 when hWin is no popup.
int _WsGetPopupSoftkeyStyle(HWIN hWin);
// The popup's window on the DaCP screen; -1 when hWin is no popup.
HWIN WsGetPopupDaCPWindow(HWIN hWin);
// TRUE, also when hWin is no popup (then nothing changes).
BOOL WsSetPopupDimRemove(HWIN hWin, BOOL bRemove);

// ---- Prior popups and balloons ----
BOOL WsSetPriorPopupMainExposeEvent(HWIN hWin, int SendExposeMode);
BOOL WsSetPriorPopupDisplayDirection(HWIN hWin, int iDirection);
// TRUE with the direction stored; FALSE when hWin is no prior popup or
// piDirection is null.
BOOL WsGetPriorPopupDisplayDirection(HWIN hWin, int* piDirection);
// TRUE, also when hWin is no balloon popup (then nothing changes).
BOOL WsSetPopupBalloonPos(HWIN hWin, int iPosition);
BOOL WsSetPopupBalloonTailPos(HWIN hWin, int itPosition);

// ---- Without a window ----
BOOL WsPopupPlaySound(int soundScreenType, int soundType);
// hWin is not used.
int WsGetPopupShapeconfig(HWIN hWin, WsShapePopup shapePopup, WsMainScreenMode screenMode);
// The number of screens of the prior-popup table.
int WsPriorPopupMgrInit();
int WsPriorPopupMgrRelease();

// ---- No longer to be called: a notice, then the fixed answer ----
BOOL WsSetPopupButtonPos(HWIN hWin, WsPopupButton button, WsPopupButtonPos buttonPos);  // TRUE
BOOL __WsGetPopupButtonPos(HWIN hWin, WmPoint* ptButtonPos);                            // TRUE
void __WsSetPriorPopupMain(int iScreen, HWIN hWinMain);
HWIN __WsGetPriorPopupMain(int iScreen);                // -1
int __WsSetPriorPopupCount(int iScreen, BOOL bAddSub);  // -1
int __WsGetPriorPopupCount(int iScreen);                // -1
HWIN WsCreateDockPopupForm(HWIN hWinParent, int iStyle, int iDockingPos, int iControlPos, int did,
                           int form, int item, WmEventMapEntry* pEventMap);  // -1
HWIN WsCreateDockPopup(HWIN hWinParent, int iStyle, int iDockingPos, int iControlPos, int rectX,
                       int rectY, int rectW, int rectH, WmEventMapEntry* pEventMap);  // -1
BOOL WsPopupDockSetExpand(HWIN hWin);                                                 // TRUE
BOOL WsPopupDockSetCollapse(HWIN hWin);                                               // TRUE
BOOL WsPopupDockExpand(HWIN hWin);                                                    // TRUE
BOOL WsPopupDockCollapse(HWIN hWin);                                                  // TRUE
BOOL WsIsPopupDockExpand(HWIN hWin);                                                  // TRUE
BOOL WsPopupDockSetTrasparent(HWIN hWin, int iLevel);                                 // TRUE

// ---- The expose handler of the prior popups' main window ----
// Passes the expose on, then draws and shows the event's window with its
// children; TRUE.
BOOL __WsPriorMainExpose(WmState* pState, WmEvent* pEvent);

// ---- Hooks of an outside renderer ----
// Bytes per row of w 16-bit pixels.
int WRG_CalcPitch(int w);
// A block of the application heap; null for a negative size or when none
// is left.
void* WRG_MemAlloc(int size);
void WRG_MemFree(void* ptr);
// Shows each of the cnt rectangles on the main screen while updates are
// switched on (g_bRunUpdateCallback; nothing in the system switches them
// on).
void Popup_UpdateCallback(const WmRect* prc, int cnt);
extern BOOL g_bRunUpdateCallback;
