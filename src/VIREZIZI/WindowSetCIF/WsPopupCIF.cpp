// The popup family's flat functions (WsPopupCIF.h): each finds the popup,
// prior popup or balloon popup of a handle quietly and calls one method of
// it.
//
// Belongs to the widget-set component; relies on the popup, balloon and
// prior-popup widgets, the flat-function frame, the shape table, the
// resource manager's forms, the window manager and the memory manager.
#include "WsPopupCIF.h"

#include "MemMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsCifListenerHold.h"

// The switch read by Popup_UpdateCallback. It has external linkage, so code elsewhere can set it;
// in this file it is just read. Until it becomes non-zero, the callback shows nothing.
BOOL g_bRunUpdateCallback = FALSE;

namespace {
// Used by the expose handler near the end of the file. The popup functions find their windows
// through WsFrameQuietWindow instead.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The notices of this file: case 2 of the widget set's module.
constexpr UINT32 POPUP_CIF_CODE = SYS_DEBUG_CODE(2, MID_WINSET);
// The code of the expose handler's notices, kept apart from the one that DontCall prints with.
constexpr UINT32 POPUP_CIF_CODE_ERR = SYS_DEBUG_CODE(0, MID_EXCEPTION);

// Prints the notice for a retired function. The caller supplies its own name and then returns its
// fixed answer.
void DontCall(const char* name) {
  SysDebugPrintf(POPUP_CIF_CODE, "%s : Don't Call this function.\n", name);
}

// The look-up behind nearly all the popup operations. It gives null for a handle it does not
// accept, without a report, so each caller needs its own null test and failure value.
CWsPopup* PopupOf(HWIN hWin) { return WsFrameQuietWindow<CWsPopup>(hWin); }

// The create functions' size check; no message is saved before the report.
BOOL CheckRect(int rectW, int rectH) {
  // Both sides must be at least 1: 240 by 0 fails, and so does -5 by 100. The position is not
  // checked, so negative coordinates pass.
  if (rectH > 0 && rectW > 0) return TRUE;
  // __LINE__ expands here, inside the helper, so the report carries the same line whichever create
  // function was called.
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "rectH > 0 && rectW > 0", __FILE__,
                   __LINE__);
  return FALSE;
}

// Gives the create functions their answer: the new window's handle, or -1 when the widget's create
// method returned null.
HWIN HandleOf(VEZU::CWmWindow* p) { return p != nullptr ? p->GetHandle() : -1; }
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreatePopup(HWIN hWinParent, int style, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap) {
  // Stands before the listener holder, so a refused size returns without the event map having been
  // read.
  if (!CheckRect(rectW, rectH)) return -1;
  // A local holder, so the listeners from Get() last through whichever of the two Create calls
  // runs.
  WsCIFMapListeners listeners(pEventMap);
  // A bit test, because style is a set of flags: the balloon bit decides the class even with other
  // bits set. The complete style, balloon bit included, is passed on to the chosen class.
  if (style & POPUP_STYLE_BALLOON)
    return HandleOf(
        CWsBalloonPopup::Create(hWinParent, style, rectX, rectY, rectW, rectH, listeners.Get()));
  return HandleOf(CWsPopup::Create(hWinParent, style, rectX, rectY, rectW, rectH, listeners.Get()));
}

// The geometry comes from the form item, so there is no width or height to run through CheckRect
// here. The choice between balloon and plain popup is the same as in WsCreatePopup.
HWIN WsCreatePopupForm(HWIN hWinParent, int style, int did, int form, int item,
                       WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  if (style & POPUP_STYLE_BALLOON)
    return HandleOf(
        CWsBalloonPopup::CreateInForm(hWinParent, style, did, form, item, listeners.Get()));
  return HandleOf(CWsPopup::CreateInForm(hWinParent, style, did, form, item, listeners.Get()));
}

// The balloon bit does not select a class here: every style goes to CWsPriorPopup. The size is
// refused in the same way as in WsCreatePopup, with a report and -1.
HWIN WsCreatePriorPopupByScreen(WmScreen screen, int style, int rectX, int rectY, int rectW,
                                int rectH, WmEventMapEntry* pEventMap) {
  if (!CheckRect(rectW, rectH)) return -1;
  WsCIFMapListeners listeners(pEventMap);
  return HandleOf(CWsPriorPopup::CreatePriorByScreen(screen, style, rectX, rectY, rectW, rectH,
                                                     listeners.Get()));
}

HWIN WsCreatePriorPopupFormByScreen(WmScreen screen, int style, int did, int form, int item,
                                    WmEventMapEntry* pEventMap) {
  // Starts as all zeros so that the size has a defined value even if the measuring below writes
  // nothing. A rectangle still 0 by 0 is then refused by CheckRect, and this function answers -1.
  WmRect rect = {0, 0, 0, 0};
  // There is no parent window at this point, so -1 is passed in its place. The rectangle must be
  // measured before creation, because the create function needs the size.
  RsrcFormMeasureWindowRect(-1, did, form, item, &rect);
  // Creation goes through the flat function, which brings the size check and the listener holder
  // with it. That is why neither appears here.
  const HWIN hWin =
      WsCreatePriorPopupByScreen(screen, style, rect.x, rect.y, rect.w, rect.h, pEventMap);
  // The form can be attached just to a window that exists, so this waits for a handle other than
  // -1. The call's result is not looked at: the handle is returned either way.
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Popup operations ----------------------------------------------------------------------

BOOL WsSetPopupBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap) {
  // The model for the operations that follow: the popup is found again from its handle on every
  // call, then one method gives the answer. FALSE can therefore come from a failed look-up or from
  // the method itself.
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetBitmap(pptBitmap, pbmBitmap) : FALSE;
}

BOOL WsGetPopupBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetBitmap(pptBitmap, pbmBitmap) : FALSE;
}

BOOL WsSetPopupEffect(HWIN hWin, BOOL bEffect) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetEffect(bEffect) : FALSE;
}

BOOL WsGetPopupEffect(HWIN hWin, BOOL* pbEffect) {
  CWsPopup* p = PopupOf(hWin);
  // Guards both the popup and the caller's pointer before the store. On FALSE the variable keeps
  // its old value.
  if (p == nullptr || pbEffect == nullptr) return FALSE;
  *pbEffect = p->GetEffect();
  return TRUE;
}

BOOL WsSetPopupTitle(HWIN hWin, MCHAR* mszTitle) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetTitle(mszTitle) : FALSE;
}

BOOL WsGetPopupTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetTitle(pmszTitle) : FALSE;
}

BOOL WsSetPopupTitleBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetTitleBitmap(pptBitmap, pbmBitmap) : FALSE;
}

BOOL WsGetPopupTitleBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetTitleBitmap(pptBitmap, pbmBitmap) : FALSE;
}

BOOL WsSetPopupTitleBitmapEx(HWIN hWin, WsPopupTitleIcon iTitleBitmapPos, WmBitmap* pbmBitmap) {
  CWsPopup* p = PopupOf(hWin);
  // Shares the method name with WsSetPopupTitleBitmap. The type of the first argument, an icon
  // position here and a point there, selects the overload, so changing that type could silently
  // change which one is called.
  return p != nullptr ? p->SetTitleBitmap(iTitleBitmapPos, pbmBitmap) : FALSE;
}

BOOL WsGetPopupTitleBitmapEx(HWIN hWin, WsPopupTitleIcon iTitleBitmapPos, WmBitmap** pbmBitmap) {
  CWsPopup* p = PopupOf(hWin);
  // Overloaded like the setter: with an icon position as first argument, this is a different
  // method from the one WsGetPopupTitleBitmap reaches.
  return p != nullptr ? p->GetTitleBitmap(iTitleBitmapPos, pbmBitmap) : FALSE;
}

BOOL WsDrawPopupTitle(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->DrawTitle() : FALSE;
}

BOOL WsShowPopupTitle(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->ShowTitle() : FALSE;
}

BOOL WsSetPopupButtonText(HWIN hWin, WsPopupButton button, MCHAR* mszText) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetButtonText(button, mszText) : FALSE;
}

BOOL WsGetPopupButtonText(HWIN hWin, WsPopupButton button, MCHAR* pmszText) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetButtonText(button, pmszText) : FALSE;
}

BOOL WsSetPopupButtonFontColor(HWIN hWin, COLOR fontColor, BOOL bOutline, COLOR outlineColor) {
  CWsPopup* p = PopupOf(hWin);
  // Takes no button argument, unlike the text and bitmap setters around it, so a single call
  // carries the colours for the popup as a whole.
  return p != nullptr ? p->SetButtonFontColor(fontColor, bOutline, outlineColor) : FALSE;
}

BOOL WsSetPopupButtonShowState(HWIN hWin, WsPopupButton button, WmShowState state) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetButtonShowState(button, state) : FALSE;
}

BOOL WsGetPopupButtonShowState(HWIN hWin, WsPopupButton button, WmShowState* pState) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetButtonShowState(button, pState) : FALSE;
}

BOOL WsSetPopupButtonStyle(HWIN hWin, WsPopupButton button, WsButtonStyle buttonStyle) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetButtonStyle(button, buttonStyle) : FALSE;
}

BOOL WsSetPopupButtonBitmap(HWIN hWin, WsPopupButton button, WmPoint* pptNormal,
                            WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetButtonBitmap(button, pptNormal, pbmNormal, pptPressed, pbmPressed)
                      : FALSE;
}

BOOL WsGetPopupButtonBitmap(HWIN hWin, WsPopupButton button, WmPoint* pptNormal,
                            WmBitmap** pbmNormal, WmPoint* pptPressed, WmBitmap** pbmPressed) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetButtonBitmap(button, pptNormal, pbmNormal, pptPressed, pbmPressed)
                      : FALSE;
}

BOOL WsSetPopupButtonBgStyle(HWIN hWin, int iBgStyle) {
  CWsPopup* p = PopupOf(hWin);
  if (p == nullptr) return FALSE;
  p->SetButtonBgStyle(iBgStyle);
  // TRUE means that the popup was found. The method's outcome is not part of the answer, so an odd
  // iBgStyle value cannot be noticed from the result.
  return TRUE;
}

BOOL WsSetPopupButtonState(HWIN hWin, WsPopupButton button, BOOL bPressed) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetButtonState(button, bPressed) : FALSE;
}

BOOL WsDrawPopupButton(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->drawButton() : FALSE;
}

BOOL WsShowPopupButton(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->ShowButton() : FALSE;
}

BOOL WsEnablePopupButton(HWIN hWin, WsPopupButton button, BOOL bEnable) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetEnableButton(button, bEnable) : FALSE;
}

BOOL WsIsPopupButtonEnabled(HWIN hWin, WsPopupButton button, BOOL* pbEnable) {
  CWsPopup* p = PopupOf(hWin);
  // The return value tells whether the question could be answered, and the state goes through the
  // pointer. A disabled button gives TRUE with *pbEnable FALSE.
  if (p == nullptr || pbEnable == nullptr) return FALSE;
  *pbEnable = p->IsButtonEnabled(button);
  return TRUE;
}

HWIN WsGetPopupButtonWindow(HWIN hWin, WsPopupButton button) {
  CWsPopup* p = PopupOf(hWin);
  // Answers 0 when the handle is no popup, unlike WsGetPopupDaCPWindow, which uses -1. Callers
  // cannot share one failure test between the two.
  return p != nullptr ? p->GetButtonHandle(button) : 0;
}

BOOL WsSetPopupBgTouchEnable(HWIN hWin, BOOL bEnable) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetBgTouchEnable(bEnable) : FALSE;
}

BOOL WsGetPopupBgTouchEnable(HWIN hWin, BOOL* pbEnable) {
  CWsPopup* p = PopupOf(hWin);
  if (p == nullptr || pbEnable == nullptr) return FALSE;
  *pbEnable = p->GetBgTouchEnable();
  // TRUE means that the flag was stored, whatever its value. The message box's function of this
  // kind returns the flag itself, so the two results are read differently.
  return TRUE;
}

BOOL WsSetPopupIconPosition(HWIN hWin, WmPoint* pptIcon) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetIconPosition(pptIcon) : FALSE;
}

BOOL WsGetPopupIconPosition(HWIN hWin, WmPoint* pptIcon) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetIconPosition(pptIcon) : FALSE;
}

BOOL WsSetPopupIconStyle(HWIN hWin, WsPopupIconStyle popupIconStyle) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetIconStyle(popupIconStyle) : FALSE;
}

BOOL WsSetPopupIconAnimation(HWIN hWin, WsAniSceneEx* pIconScenes, ULONG iconCount) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetIconAnimation(pIconScenes, iconCount) : FALSE;
}

int WsGetPopupIconAlign(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  // The 0 for a failed look-up is an ordinary int, so the caller cannot tell it from an alignment
  // of 0.
  return p != nullptr ? p->GetIconAlign() : 0;
}

BOOL _WsPopupStartIconAnimation(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->StartIconAnimation() : FALSE;
}

BOOL _WsPopupStopIconAnimation(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->StopIconAnimation() : FALSE;
}

BOOL WsEnablePopupSound(HWIN hWin, BOOL bEnable) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetEnableSound(bEnable) : FALSE;
}

BOOL WsIsPopupSoundEnabled(HWIN hWin, BOOL* pbEnable) {
  CWsPopup* p = PopupOf(hWin);
  if (p == nullptr || pbEnable == nullptr) return FALSE;
  *pbEnable = p->IsSoundEnabled();
  return TRUE;
}

BOOL WsSetPopupSoundStyle(HWIN hWin, WsPopupIconStyle popupIconStyle) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetSoundStyle(popupIconStyle) : FALSE;
}

BOOL WsSetPopupStyleSet(HWIN hWin, void* pNewStyleSet) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->SetStyleSet(pNewStyleSet) : FALSE;
}

BOOL WsPopupCalcRotationInfo(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->CalculateForRotation() : FALSE;
}

BOOL WsDrawPopupFrame(HWIN hWin, HGC hGC, WmRect* pRcFrm, WmRect* pOutClient, BOOL bShadow) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->DrawFrame(hGC, pRcFrm, pOutClient, bShadow) : FALSE;
}

BOOL WsIsTopPopup(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  // The look-up serves purely as a gate: IsTopPopup is a static method and is given the handle,
  // not the object. A handle that is no popup gets FALSE without reaching it.
  return p != nullptr ? CWsPopup::IsTopPopup(hWin) : FALSE;
}

void _WsSetPopupSoftkeyStyle(HWIN hWin, int softkeyStyle) {
  CWsPopup* p = PopupOf(hWin);
  // There is no return value, so a handle that is no popup is passed over without any sign to the
  // caller.
  if (p != nullptr) p->SetSoftkeyStyle(softkeyStyle);
}

int _WsGetPopupSoftkeyStyle(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  // As with the icon alignment, 0 stands for a failed look-up as well as for a softkey style of 0.
  return p != nullptr ? p->GetSoftkeyStyle() : 0;
}

HWIN WsGetPopupDaCPWindow(HWIN hWin) {
  CWsPopup* p = PopupOf(hWin);
  return p != nullptr ? p->GetDaCPHandle() : -1;
}

BOOL WsSetPopupDimRemove(HWIN hWin, BOOL bRemove) {
  // The answer does not depend on the look-up: TRUE comes back even when there was no popup to
  // change.
  if (CWsPopup* p = PopupOf(hWin)) p->SetRemoveDim(bRemove);
  return TRUE;
}

// ---- Prior popups and balloons -------------------------------------------------------------

BOOL WsSetPriorPopupMainExposeEvent(HWIN hWin, int SendExposeMode) {
  // The look-up asks for a prior popup, not for a popup in general, since the method called
  // belongs to that class. A refused handle gives FALSE.
  CWsPriorPopup* p = WsFrameQuietWindow<CWsPriorPopup>(hWin);
  return p != nullptr ? p->SetPriorPopupMainExposeEvent(SendExposeMode) : FALSE;
}

BOOL WsSetPriorPopupDisplayDirection(HWIN hWin, int iDirection) {
  CWsPriorPopup* p = WsFrameQuietWindow<CWsPriorPopup>(hWin);
  return p != nullptr ? p->SetPriorPopupDisplayDirection(iDirection) : FALSE;
}

BOOL WsGetPriorPopupDisplayDirection(HWIN hWin, int* piDirection) {
  CWsPriorPopup* p = WsFrameQuietWindow<CWsPriorPopup>(hWin);
  // Both tests precede the store, so *piDirection changes just when TRUE is returned.
  if (p == nullptr || piDirection == nullptr) return FALSE;
  *piDirection = p->GetPriorPopupDisplayDirection();
  return TRUE;
}

BOOL WsSetPopupBalloonPos(HWIN hWin, int iPosition) {
  // Acts when the handle is a balloon popup and is otherwise passed over. The int is cast to the
  // position type without a range check, so the method gets whatever number the caller passed.
  if (CWsBalloonPopup* p = WsFrameQuietWindow<CWsBalloonPopup>(hWin))
    p->SetBalloonPos((WsPopupBalloonPosition)iPosition);
  return TRUE;
}

BOOL WsSetPopupBalloonTailPos(HWIN hWin, int itPosition) {
  if (CWsBalloonPopup* p = WsFrameQuietWindow<CWsBalloonPopup>(hWin))
    p->SetBalloonTailPos(itPosition);
  // TRUE whether or not a balloon was found, as in WsSetPopupBalloonPos, so the result cannot be
  // used to test a handle.
  return TRUE;
}

// ---- Without a window ----------------------------------------------------------------------

BOOL WsPopupPlaySound(int soundScreenType, int soundType) {
  return CWsPopup::PlaySound(soundScreenType, soundType);
}

// The handle is unnamed and unused: the value depends on the shape and the screen mode alone, so
// the call needs no popup.
int WsGetPopupShapeconfig(HWIN, WsShapePopup shapePopup, WsMainScreenMode screenMode) {
  return CWsShapeConfig::GetGlobalShapeByScreenMode(shapePopup, screenMode);
}

// Start and release of the prior popup manager are passed straight to the static methods, and
// their int results come back unchanged. No state about the manager is kept here.
int WsPriorPopupMgrInit() { return CWsPriorPopup::InitPriorPopupMgr(); }
int WsPriorPopupMgrRelease() { return CWsPriorPopup::ReleasePriorPopupMgr(); }

// ---- No longer to be called ----------------------------------------------------------------

BOOL WsSetPopupButtonPos(HWIN, WsPopupButton, WsPopupButtonPos) {
  DontCall("WsSetPopupButtonPos");
  return TRUE;
}

BOOL __WsGetPopupButtonPos(HWIN, WmPoint*) {
  DontCall("__WsGetPopupButtonPos");
  return TRUE;
}

// With no return value, the notice is the whole effect; the window handle is dropped. The matching
// getter below therefore answers -1 whatever was passed here.
void __WsSetPriorPopupMain(int, HWIN) { DontCall("__WsSetPriorPopupMain"); }

HWIN __WsGetPriorPopupMain(int) {
  DontCall("__WsGetPriorPopupMain");
  return -1;
}

// Nothing is counted: the count functions both answer -1 for every argument.
int __WsSetPriorPopupCount(int, BOOL) {
  DontCall("__WsSetPriorPopupCount");
  return -1;
}

int __WsGetPriorPopupCount(int) {
  DontCall("__WsGetPriorPopupCount");
  return -1;
}

// Answers -1 like a failed creation, so callers that already handle that value need no special
// case. The same goes for WsCreateDockPopup.
HWIN WsCreateDockPopupForm(HWIN, int, int, int, int, int, int, WmEventMapEntry*) {
  DontCall("WsCreateDockPopupForm");
  return -1;
}

HWIN WsCreateDockPopup(HWIN, int, int, int, int, int, int, int, WmEventMapEntry*) {
  DontCall("WsCreateDockPopup");
  return -1;
}

BOOL WsPopupDockSetExpand(HWIN) {
  DontCall("WsPopupDockSetExpand");
  return TRUE;
}

BOOL WsPopupDockSetCollapse(HWIN) {
  DontCall("WsPopupDockSetCollapse");
  return TRUE;
}

BOOL WsPopupDockExpand(HWIN) {
  DontCall("WsPopupDockExpand");
  return TRUE;
}

BOOL WsPopupDockCollapse(HWIN) {
  DontCall("WsPopupDockCollapse");
  return TRUE;
}

// A fixed TRUE and not a state: the answer stays the same after WsPopupDockCollapse, since neither
// function records anything.
BOOL WsIsPopupDockExpand(HWIN) {
  DontCall("WsIsPopupDockExpand");
  return TRUE;
}

BOOL WsPopupDockSetTrasparent(HWIN, int) {
  DontCall("WsPopupDockSetTrasparent");
  return TRUE;
}

// ---- The expose handler of the prior popups' main window -----------------------------------

BOOL __WsPriorMainExpose(WmState* pState, WmEvent* pEvent) {
  // Every path of this handler returns TRUE, including this one and the one for an invalid window,
  // so the caller cannot learn of a failure from the result.
  if (pEvent == nullptr) return TRUE;
  // The window is taken from the event, so one handler can serve whichever window the expose event
  // is meant for.
  const HWIN hWin = pEvent->expose.hDestWindow;
  // The checks and calls the flat window interface makes for WmVerifyWindow,
  // WmCallNextExposeHandler, WmDrawWindow and WmShowWindow.
  if (!pWindowManager->VerifyWindowInstance(hWin)) {
    SysDebugPrintf(POPUP_CIF_CODE_ERR, "__WsPriorMainExpose:Prior popup main is not VALID \n");
    return TRUE;
  }
  // Printed with the same code as the failure notices, but on the normal path: it marks each
  // expose that passed the check.
  SysDebugPrintf(POPUP_CIF_CODE_ERR, "__WsPriorMainExpose:Prior popup main(%d) draw/show \n", hWin);
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  // A missing window and a failed listener share one notice. The null test comes first so that the
  // call is not made through a null pointer. Neither case ends the handler; the window check below
  // decides whether drawing follows.
  if (pWindow == nullptr || !pWindow->CallNextListener(pState, *pEvent))
    SysDebugPrintf(POPUP_CIF_CODE_ERR,
                   "__WsPriorMainExpose:Prior ->  WmCallNextExposeHandler call return fail.\n");
  // Checked again because the listener just called may have closed the window. For the same reason
  // the code goes on with the handle and does not use pWindow after that call.
  if (pWindowManager->IsWindowValid(hWin)) {
    // The content is drawn before the window is shown, so this order matters.
    pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hWin);
  }
  return TRUE;
}

// ---- Hooks of an outside renderer ----------------------------------------------------------

int WRG_CalcPitch(int w) { return 2 * w; }

// The size is an int, so a negative value has to be stopped before the cast: -1 would turn into
// the largest size_t. A size of 0 is passed on to the memory manager.
void* WRG_MemAlloc(int size) {
  if (size < 0) return nullptr;
  // The block comes from HEAP_APP, and WRG_MemFree gives blocks back to that heap, so the two must
  // be changed together. The traced file and line are those of this wrapper, not of the renderer's
  // call.
  return MemAllocTraceEx(HEAP_APP, (size_t)size, __FILE__, __LINE__);
}

void WRG_MemFree(void* ptr) {
  // Null is ignored here, so the result of a refused WRG_MemAlloc can be passed in without a test.
  if (ptr != nullptr) MemFreeTraceEx(HEAP_APP, ptr, __FILE__, __LINE__);
}

void Popup_UpdateCallback(const WmRect* prc, int cnt) {
  // The switch is read at each call, so it can be turned on or off between updates. A null array
  // is ignored whatever the count.
  if (!g_bRunUpdateCallback || prc == nullptr) return;
  // Shows each rectangle separately on SCREEN_0: a count of 3 makes three calls, for prc[0] to
  // prc[2]. A count of 0 or less makes none. The array must hold at least cnt entries.
  for (int i = 0; i < cnt; ++i)
    WmShowScreenRectArea(SCREEN_0, prc[i].x, prc[i].y, prc[i].w, prc[i].h);
}
