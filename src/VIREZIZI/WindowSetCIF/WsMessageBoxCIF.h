// The message box's flat functions: creating a message box (with a
// button style or with up to three button texts, under a parent or as a
// prior popup of a screen), running one modally, and driving one by window
// handle. Every operation checks its handle: one that is not a live
// message box is saved as "hWin = %d\n" and reported as the REQUIRE
// "pgManager->IsWindowValid(pMsgBox)" (a window of another class too: the
// checked cast finds no message box), a message box of another window type
// as "handle = %d \t type = %d\n" with the REQUIRE
// "pMsgBox->GetWindowType() == WINDOW_MESSAGEBOX"; the function then
// answers its failure value and changes nothing. Also the functions that
// are no longer to be called: they print "<name> : Don't Call this
// function.\n" and answer a fixed value.
//
// Belongs to the widget-set component; relies on the message box, the
// flat-function frame, the widget library's look-ups and the window
// manager.
#pragma once

#include "CWsMessageBox.h"

// ---- Creation: the new window's handle, or -1 ----
HWIN WsCreateMessageBox(HWIN hWinParent, WsMessageBoxStyle messageBoxStyle,
                        WsMessageBoxIconStyle iconStyle, ULONG timeout, MCHAR* mszTitle,
                        MCHAR* mszText, WmEventMapEntry* pEventMap);
HWIN _WsCreateMessageBoxEx(HWIN hWinParent, WsMessageBoxIconStyle iconStyle, ULONG timeout,
                           MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1, MCHAR* mszButton2,
                           MCHAR* mszButton3, WmEventMapEntry* pEventMap);
HWIN WsCreatePriorMessageBoxByScreen(WmScreen screen, WsMessageBoxIconStyle iconStyle,
                                     MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1,
                                     MCHAR* mszButton2, MCHAR* mszButton3,
                                     WmEventMapEntry* pEventMap);
HWIN WsCreatePriorMessageBoxExByScreen(WmScreen screen, WsMessageBoxIconStyle iconStyle,
                                       ULONG timeout, MCHAR* mszTitle, MCHAR* mszText,
                                       MCHAR* mszButton1, MCHAR* mszButton2, MCHAR* mszButton3,
                                       WmEventMapEntry* pEventMap);

// ---- Modal use ----
// Runs a box without application listeners until it ends; the notify code
// that ended it (MESSAGEBOX_NOTIFY_*), or -1 when it could not be created.
int WsCreateModalMessageBox(HWIN hWinParent, WsMessageBoxStyle messageBoxStyle,
                            WsMessageBoxIconStyle iconStyle, ULONG timeout, MCHAR* mszTitle,
                            MCHAR* mszText);
int WsCreateModalMessageBoxEx(HWIN hWinParent, WsMessageBoxIconStyle iconStyle, ULONG timeout,
                              MCHAR* mszTitle, MCHAR* mszText, MCHAR* mszButton1, MCHAR* mszButton2,
                              MCHAR* mszButton3);
// TRUE while a modal message box runs (on any screen).
BOOL WsGetModalMessageBox(WmScreen screen);
// TRUE when one of the main window's children is a message box.
BOOL WsExistMessageBox(HWIN hWinMain);

// ---- Operations: FALSE after a failed check ----
BOOL WsSetMessageBoxIconAnimation(HWIN hWinMsgBox, UINT32 IconDuration, UINT32 VacentDuration);
BOOL __WsSetMessageBoxOwner(HWIN hWinMsgBox, HWIN hWinOwner);
BOOL WsSetMessageBoxText(HWIN hWinMsgBox, MCHAR* pmszText);
BOOL WsEnableMessageBoxSound(HWIN hWinMsgBox, BOOL bEnable);
// The flag, also stored into *pbEnable (a null pointer is refused with
// FALSE).
BOOL WsIsMessageBoxSoundEnabled(HWIN hWinMsgBox, BOOL* pbEnable);
// TRUE.
BOOL WsSetMessageBoxExposeEvent(HWIN hWinMsgBox, BOOL bSendExposeEvent);
BOOL WsSetMessageBoxBgTouchEnable(HWIN hWinMsgBox, BOOL bEnable);
// The flag, also stored into *pbEnable: a disabled background touch
// answers FALSE.
BOOL WsGetMessageBoxBgTouchEnable(HWIN hWinMsgBox, BOOL* pbEnable);
BOOL WsSetMessageBoxEffect(HWIN hWinMsgBox, BOOL bEffect);
// TRUE with the flag stored.
BOOL WsGetMessageBoxEffect(HWIN hWinMsgBox, BOOL* pbEffect);
// Only the low 8 bits of the button number count (a WsPopupButton).
BOOL WsSetMessageBoxButtonText(HWIN hWinMsgBox, int button, MCHAR* mszButton);
BOOL WsSetMessageBoxButtonBitmap(HWIN hWinMsgBox, int button, WmPoint* pptNormal,
                                 WmBitmap* pbmNormal, WmPoint* pptPressed, WmBitmap* pbmPressed);
BOOL WsGetMessageBoxButtonBitmap(HWIN hWinMsgBox, int button, WmPoint* pptNormal,
                                 WmBitmap** pbmNormal, WmPoint* pptPressed, WmBitmap** pbmPressed);
// 0 after a failed check.
HWIN WsGetMessageBoxDaCPWindow(HWIN hWinMsgBox);
// The sound of the popup icon style the message-box icon style stands
// for; FALSE, nothing changed, for a style without one (the three- and
// four-alarm styles and values from MESSAGEBOX_ICON_MAX).
BOOL WsSetMessageBoxSoundStyle(HWIN hWinMsgBox, WsMessageBoxIconStyle MessageBoxIconStyle);
// MESSAGEBOX_STYLE_MAX after a failed check.
WsMessageBoxStyle WsGetMessageBoxStyle(HWIN hWinMsgBox);
// FALSE at once.
BOOL WsSetPriorMessageBoxMainExposeEvent(HWIN hWinMsgBox, BOOL bSendMainExposeEvent);

// ---- No longer to be called: a notice, then the fixed answer ----
int __WsDoModal(HWIN hWinMessageBox, char* szFile, int iLine);  // 0
HWIN _WsCreateMessageBoxExForPriorPopup(HWIN hWinParent, WsMessageBoxIconStyle iconStyle,
                                        ULONG timeout, MCHAR* mszTitle, MCHAR* mszText,
                                        MCHAR* mszButton1, MCHAR* mszButton2, MCHAR* mszButton3,
                                        WmEventMapEntry* pEventMap);  // 1
void __WsMessageBoxTimerCallback(HTimer hTimer, ULONG param);
WmBitmap* __alloc_merged_bitmap(int fg_id, int bg_id, COLOR32 colorReplacement);  // null
BOOL __free_merged_bitmap(WmBitmap* p_merged_bitmap);                             // TRUE
int _WsGetMessageBoxHeight(HFNT hFont, MCHAR* mszTitle, MCHAR* mszText,
                           WsMessageBoxIconStyle iconStyle);  // 1
BOOL __WsResizeMessageBox(HWIN hWin);                         // TRUE
