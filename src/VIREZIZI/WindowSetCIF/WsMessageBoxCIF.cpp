// The message box's flat functions (WsMessageBoxCIF.h): the create
// functions hand the application's listeners to the message box; every
// operation checks its handle with a report and calls one method of the
// box.
//
// Belongs to the widget-set component; relies on the message box, the
// flat-function frame, the widget library's look-ups and the window
// manager.
#include "WsMessageBoxCIF.h"

#include "WsCifListenerHold.h"

namespace {
// Fetched once, while this file's statics are set up. It is a const pointer, so every handle check
// below goes through the same manager.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The notices of this file.
constexpr UINT32 MSGBOX_CIF_CODE = SYS_DEBUG_CODE(0, MID_WINSET);

// Shared by the retired functions at the end of the file. It prints the name it is given and has
// no other effect, so each caller still has to return its own fixed answer.
void DontCall(const char* name) {
  SysDebugPrintf(MSGBOX_CIF_CODE, "%s : Don't Call this function.\n", name);
}

// Turns the pointer from a create method into the handle the flat interface returns. A null
// pointer becomes -1, so callers test a creation against -1 and not against 0.
HWIN HandleOf(VEZU::CWmWindow* p) { return p != nullptr ? p->GetHandle() : -1; }

// The message box of hWinMsgBox, or null after the report of the failed
// check (the report names the calling function's line).
CWsMessageBox* CheckedBox(HWIN hWinMsgBox, int line) {
  // The cast also copes with a null window, because dynamic_cast of a null pointer gives null. An
  // unknown handle therefore ends in the same branch as a window of another class.
  CWsMessageBox* pMsgBox = dynamic_cast<CWsMessageBox*>(pWindowManager->GetWindow(hWinMsgBox));
  // The null test has to stand first: it stops the manager from being asked about a null pointer.
  if (pMsgBox == nullptr || !pWindowManager->IsWindowValid(pMsgBox)) {
    // The message with the handle is saved ahead of the report that follows, so the two calls
    // belong together in this order.
    _SysSaveAssertMsg("hWin = %d\n", hWinMsgBox);
    // The condition is passed as a fixed string, so the report keeps this wording even if the test
    // above is changed. The file is this one, and the line is the caller's.
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "pgManager->IsWindowValid(pMsgBox)",
                     __FILE__, line);
    return nullptr;
  }
  // Reached with a non-null, valid box, which is what makes the virtual type query and the message
  // below possible. Both read the type from the object itself.
  if (pMsgBox->GetWindowType() != WINDOW_MESSAGEBOX) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", hWinMsgBox, (int)pMsgBox->GetWindowType());
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE",
                     "pMsgBox->GetWindowType() == WINDOW_MESSAGEBOX", __FILE__, line);
    return nullptr;
  }
  return pMsgBox;
}
// A macro, because __LINE__ must expand where the operation stands. Written inside CheckedBox, it
// would give the same line for every operation, and the report could not tell them apart.
#define MSGBOX_CHECKED(hWin) CheckedBox((hWin), __LINE__)
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreateMessageBox(HWIN hWinParent, WsMessageBoxStyle messageBoxStyle,
                        WsMessageBoxIconStyle iconStyle, ULONG timeout, MCHAR* mszTitle,
                        MCHAR* mszText, WmEventMapEntry* pEventMap) {
  // The holder turns the event map into the listeners that Create takes. As a local it lives until
  // the function returns, so what Get() gives stays available for the whole Create call. A
  // temporary destroyed before the call would not do.
  WsCIFMapListeners listeners(pEventMap);
  return HandleOf(CWsMessageBox::Create(hWinParent, messageBoxStyle, iconStyle, timeout, mszTitle,
                                        mszText, listeners.Get()));
}

// Takes up to three button texts in place of a button style; the path is otherwise that of
// WsCreateMessageBox, with the holder kept alive across the call and a null box answered with -1.
HWIN _WsCreateMessageBoxEx(HWIN hWinParent, WsMessageBoxIconStyle iconStyle, ULONG timeout,
                           MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1, MCHAR* mszButton2,
                           MCHAR* mszButton3, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return HandleOf(CWsMessageBox::CreateEx(hWinParent, iconStyle, timeout, mszTitle, mszText,
                                          mszButton1, mszButton2, mszButton3, listeners.Get()));
}

// Takes a screen where the functions above take a parent handle, and has no timeout parameter.
// Callers who need a timeout use the Ex form below.
HWIN WsCreatePriorMessageBoxByScreen(WmScreen screen, WsMessageBoxIconStyle iconStyle,
                                     MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1,
                                     MCHAR* mszButton2, MCHAR* mszButton3,
                                     WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return HandleOf(CWsMessageBox::CreatePriorByScreen(
      screen, iconStyle, mszTitle, mszText, mszButton1, mszButton2, mszButton3, listeners.Get()));
}

// Same as the function above, with the timeout passed on in front of the title.
HWIN WsCreatePriorMessageBoxExByScreen(WmScreen screen, WsMessageBoxIconStyle iconStyle,
                                       ULONG timeout, MCHAR* mszTitle, MCHAR* mszText,
                                       MCHAR* mszButton1, MCHAR* mszButton2, MCHAR* mszButton3,
                                       WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return HandleOf(CWsMessageBox::CreatePriorExByScreen(screen, iconStyle, timeout, mszTitle,
                                                       mszText, mszButton1, mszButton2, mszButton3,
                                                       listeners.Get()));
}

// ---- Modal use -----------------------------------------------------------------------------

int WsCreateModalMessageBox(HWIN hWinParent, WsMessageBoxStyle messageBoxStyle,
                            WsMessageBoxIconStyle iconStyle, ULONG timeout, MCHAR* mszTitle,
                            MCHAR* mszText) {
  // No event map is taken, so no listener holder is needed. The int comes back unchanged and is a
  // result, not a handle, which is why HandleOf is not used here.
  return CWsMessageBox::CreateModal(hWinParent, messageBoxStyle, iconStyle, timeout, mszTitle,
                                    mszText);
}

int WsCreateModalMessageBoxEx(HWIN hWinParent, WsMessageBoxIconStyle iconStyle, ULONG timeout,
                              MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1, MCHAR* mszButton2,
                              MCHAR* mszButton3) {
  return CWsMessageBox::CreateModalEx(hWinParent, iconStyle, timeout, mszTitle, mszText, mszButton1,
                                      mszButton2, mszButton3);
}

// The screen parameter is unnamed and ignored: the same question is asked whichever screen the
// caller names.
BOOL WsGetModalMessageBox(WmScreen) { return CWsMessageBox::GetModalMessageBox(); }

// The handle belongs to a main window and not to a message box, so MSGBOX_CHECKED would be the
// wrong check. It goes straight to the library look-up.
BOOL WsExistMessageBox(HWIN hWinMain) { return CWsLibExistMessageBox(hWinMain); }

// ---- Operations ----------------------------------------------------------------------------

BOOL WsSetMessageBoxIconAnimation(HWIN hWinMsgBox, UINT32 IconDuration, UINT32 VacentDuration) {
  // The pattern of the operations: look the box up afresh from its handle, then make one call on
  // it. No box pointer is kept between calls, so a box destroyed in the meantime is caught by the
  // check.
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetIconAnimation(IconDuration, VacentDuration) : FALSE;
}

BOOL __WsSetMessageBoxOwner(HWIN hWinMsgBox, HWIN hWinOwner) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetOwner(hWinOwner) : FALSE;
}

BOOL WsSetMessageBoxText(HWIN hWinMsgBox, MCHAR* pmszText) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetTextAndResize(pmszText) : FALSE;
}

BOOL WsEnableMessageBoxSound(HWIN hWinMsgBox, BOOL bEnable) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetEnableSound(bEnable) : FALSE;
}

BOOL WsIsMessageBoxSoundEnabled(HWIN hWinMsgBox, BOOL* pbEnable) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  // The handle is checked first, so a bad handle is reported even if the pointer is null too. A
  // null pointer with a good handle gives FALSE without a report. In both cases nothing is stored.
  if (p == nullptr || pbEnable == nullptr) return FALSE;
  *pbEnable = p->IsSoundEnabled();
  // The answer is the flag itself, so FALSE can mean a sound that is off as well as a refused
  // call. The stored value is written just in the first case.
  return *pbEnable;
}

BOOL WsSetMessageBoxExposeEvent(HWIN hWinMsgBox, BOOL bSendExposeEvent) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  if (p == nullptr) return FALSE;
  p->SetSendExpose(bSendExposeEvent);
  // TRUE says that the box was found and the call was made; SetSendExpose contributes nothing to
  // the answer.
  return TRUE;
}

BOOL WsSetMessageBoxBgTouchEnable(HWIN hWinMsgBox, BOOL bEnable) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetBgTouchEnable(bEnable) : FALSE;
}

BOOL WsGetMessageBoxBgTouchEnable(HWIN hWinMsgBox, BOOL* pbEnable) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  if (p == nullptr || pbEnable == nullptr) return FALSE;
  *pbEnable = p->GetBgTouchEnable();
  // As with the sound flag, the return value repeats what was stored and does not report success.
  // WsGetMessageBoxEffect below differs in this.
  return *pbEnable;
}

BOOL WsSetMessageBoxEffect(HWIN hWinMsgBox, BOOL bEffect) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetEffect(bEffect) : FALSE;
}

BOOL WsGetMessageBoxEffect(HWIN hWinMsgBox, BOOL* pbEffect) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  if (p == nullptr || pbEffect == nullptr) return FALSE;
  *pbEffect = p->GetEffect();
  // Success is reported apart from the flag here: TRUE with *pbEffect FALSE means that the effect
  // is off.
  return TRUE;
}

BOOL WsSetMessageBoxButtonText(HWIN hWinMsgBox, int button, MCHAR* mszButton) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  // The number is cut to 8 bits before it becomes a button, so 257 (0x101) selects the same button
  // as 1, and -1 arrives as 255. Any range check is left to the method.
  return p != nullptr ? p->SetButtonText((WsPopupButton)(UINT8)button, mszButton) : FALSE;
}

BOOL WsSetMessageBoxButtonBitmap(HWIN hWinMsgBox, int button, WmPoint* pptNormal,
                                 WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->SetButtonBitmap((WsPopupButton)(UINT8)button, pptNormal, pbmNormal,
                                           pptPressed, pbmPressed)
                      : FALSE;
}

BOOL WsGetMessageBoxButtonBitmap(HWIN hWinMsgBox, int button, WmPoint* pptNormal,
                                 WmBitmap** pbmNormal, WmPoint* pptPressed, WmBitmap** pbmPressed) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  return p != nullptr ? p->GetButtonBitmap((WsPopupButton)(UINT8)button, pptNormal, pbmNormal,
                                           pptPressed, pbmPressed)
                      : FALSE;
}

HWIN WsGetMessageBoxDaCPWindow(HWIN hWinMsgBox) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  // The failure value is 0 here, while the create functions use -1. The popup function of the same
  // kind, WsGetPopupDaCPWindow, answers -1.
  return p != nullptr ? p->GetDaCPHandle() : 0;
}

BOOL WsSetMessageBoxSoundStyle(HWIN hWinMsgBox, WsMessageBoxIconStyle MessageBoxIconStyle) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  if (p == nullptr) return FALSE;
  // Kept as an int, so that the -1 for a style with no counterpart can be told apart before the
  // value is treated as a popup icon style.
  const int popupStyle = p->GetPopupIconStyleFromMsgBoxIconStyle(MessageBoxIconStyle);
  // Must come before the cast below; otherwise -1 would be passed to SetSoundStyle as if it were a
  // style.
  if (popupStyle == -1) return FALSE;
  return p->SetSoundStyle((WsPopupIconStyle)popupStyle);
}

WsMessageBoxStyle WsGetMessageBoxStyle(HWIN hWinMsgBox) {
  CWsMessageBox* p = MSGBOX_CHECKED(hWinMsgBox);
  // The return type is a style and has no FALSE, so the MAX value serves as the failure mark.
  // Callers should compare with it before using the result as a style.
  return p != nullptr ? (WsMessageBoxStyle)p->GetMessageBoxStyle() : MESSAGEBOX_STYLE_MAX;
}

// The handle is not looked at, so even an invalid one causes no report.
BOOL WsSetPriorMessageBoxMainExposeEvent(HWIN, BOOL) { return FALSE; }

// ---- No longer to be called ----------------------------------------------------------------

int __WsDoModal(HWIN, char*, int) {
  DontCall("__WsDoModal");
  return 0;
}

// The answer is 1 and not the -1 of a failed creation, although no window is made and the event
// map is not read.
HWIN _WsCreateMessageBoxExForPriorPopup(HWIN, WsMessageBoxIconStyle, ULONG, MCHAR*, MCHAR*, MCHAR*,
                                        MCHAR*, MCHAR*, WmEventMapEntry*) {
  DontCall("_WsCreateMessageBoxExForPriorPopup");
  return 1;
}

void __WsMessageBoxTimerCallback(HTimer, ULONG) { DontCall("__WsMessageBoxTimerCallback"); }

// Together with __free_merged_bitmap this forms a pair without effect: null is handed out here,
// and the other function answers TRUE without touching the pointer it gets.
WmBitmap* __alloc_merged_bitmap(int, int, COLOR32) {
  DontCall("__alloc_merged_bitmap");
  return nullptr;
}

BOOL __free_merged_bitmap(WmBitmap*) {
  DontCall("__free_merged_bitmap");
  return TRUE;
}

// Nothing is measured: font, texts and icon style are ignored, and the result is 1 for every
// input.
int _WsGetMessageBoxHeight(HFNT, MCHAR*, MCHAR*, WsMessageBoxIconStyle) {
  DontCall("_WsGetMessageBoxHeight");
  return 1;
}

BOOL __WsResizeMessageBox(HWIN) {
  DontCall("__WsResizeMessageBox");
  return TRUE;
}
