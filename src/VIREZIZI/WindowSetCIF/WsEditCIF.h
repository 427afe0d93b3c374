// The flat functions both edit widgets share: functions that take the
// handle of an edit field or of an edit area (the editor is found with
// CWsEdit::GetEditWindowInfo), the four standard remaining-length
// calculators, the editor functions of the older interface that take an
// editor description (WsEditInfo), and the saved input mode: one language,
// one input mode, one letter mode and one T9 flag shared by all editors, so
// that what the user picks in one editor is picked up by the next editor
// that gets the focus.
//
// Checks: "handle" functions report a dead handle as the REQUIRE
// "WmIsWindowValid(hWin)" (saved message "hWin = %d\n" unless noted) and
// answer FALSE (or the value noted); "verify" functions report it as
// "__WsVerifyWindow(hWinEdit)"; the others must be given a live edit
// window and answer FALSE, 0 or NULL without a report for anything else.
//
// Belongs to the widget-set component; relies on the abstract editor, the
// edit field and edit area, the on-screen keypad, the window core's flat
// interface, the text objects and the NV items.
#pragma once

#include "CWsEdit.h"
#include "WsFunctionFrame.h"

// The editor description of the older interface (WsEditInfo, CWsEdit.h):
// only its window is read.

// Languages the saved mode knows by number.
constexpr int NV_SI_LANGUAGE_CHINESE_T = 32;
constexpr int NV_SI_LANGUAGE_MAX = 51;

// ---- Editor functions over either edit widget ----
// smartLetterMode at or above EDIT_SMART_LETTERMODE_END is a REQUIRE; FALSE.
BOOL WsSetEditSmartLetterMode(HWIN hWin, WsEditSmartLetterMode smartLetterMode);
WsEditSmartLetterMode WsGetEditSmartLetterMode(HWIN hWin);
// inputOption at or above EDIT_INPUTOPTION_MAX is a REQUIRE; FALSE.
BOOL WsSetEditInputOption(HWIN hWin, WsEditInputOption inputOption);
BOOL WsGetEditInputOption(HWIN hWin, WsEditInputOption* inputOption);  // handle
// The capacity given with the remaining-length callback; 0 on failure (handle).
ULONG WsGetEditRemainUserParam(HWIN hWin);
// Plays the editor's text-full warning once (handle).
BOOL WsRegisterEditSoundCallBack(HWIN hWin);
BOOL WsSetEditSymbolModeFlag(HWIN hWin, BOOL bEnable);  // handle
BOOL WsIsEditSymbolInvalid(HWIN hWin, const MCHAR* mszInText, MCHAR* pmszOutText);
BOOL WsResetEditUdbState(HWIN hWin);                                  // handle, no saved message
BOOL WsGetEditSymbolTextEmotIcons(HWIN hWin, BOOL* pTextEmoticIcon);  // handle
BOOL WsSetEditSymbolTextEmotIcons(HWIN hWin, BOOL bTextEmoticIcon);   // handle
// nEmoticon extra text emoticons of up to six characters each (handle).
BOOL WsSetEditExtensionEmoticon(HWIN hWin, MCHAR textEmoticonEx[][EDIT_EMOTICON_CHAR_MAX],
                                int nEmoticon);
BOOL _WsSetEditVirtualKeypadKeyEventFlag(HWIN hWin, BOOL bVkeyEvent);  // handle, no message
WsEditSymbolModeType WsGetEditSymbolModeType(HWIN hWin);
MCHAR* WsGetEditTextData(HWIN hWin);
BOOL WsEnableEditKeyAccelerator(HWIN hWin, BOOL bEnable);
BOOL WsIsEditKeyAcceleratorEnabled(HWIN hWin);
BOOL WsInitEditColorInfo(HWIN hWin);
BOOL WsGetEditColorInfo(HWIN hWin, WsEditColorInfo* m_appColorInfo);
BOOL WsSetEditColorInfo(HWIN hWin, WsEditColorInfo* m_appColorInfo);
HWIN WsGetEditAddWordWindow(HWIN hWin);  // handle; 0 on failure
// The multi-tap time-out of the editor of hWin; a handle of -1 or of no
// window prints why and answers FALSE.
BOOL _WsEditABCTimeOut(HObj hWin);
// TRUE for an edit field with EDITFIELD_STYLE_PASSWORD.
BOOL _WsIsPasswordField(HWIN hWin);
// The editor's own switches of the saved mode (verify).
BOOL WsSetSkipSaveMode(HWIN hWinEdit, BOOL bEnable);
BOOL WsGetSkipSaveMode(HWIN hWinEdit);
BOOL WsSetVKNoLangChange(HWIN hWinEdit, BOOL bEnable);
BOOL WsGetVKNoLangChange(HWIN hWinEdit);
// TRUE while the editor types English reached from a third language.
BOOL WsGetEngModeFrom3rdLang(HWIN hWinEdit);

// ---- Without an editor look-up ----
// The standard remaining-length calculators: the number of characters that
// must go (0 when the text fits), the remaining capacity in *remainLength.
int WsGetEditRemainGSMByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                 int* remainLength);
int WsGetEditRemainUnicodeByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                     int* remainLength);
int WsGetEditRemainSimByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                 int* remainLength);
int WsGetEditRemainLCodeByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                   int* remainLength);
BOOL _WsEditTickTimerIsTimeOn(ULONG baseTimer, ULONG elepsedTime);
ULONG _WsEditTickTimerGetTime(ULONG baseTimer);
// hText of -1 or 0 is the ASSERT "WmTextIsValid(hText)".
BOOL WsSetEditCursorIndex(HTEXT hText, int cursorIndex);
BOOL WsEditDrawCursor(HGC hGC, WmRect dspTextRect, HTEXT hText, WmRect* pCursorRect, BOOL bDraw);
BOOL _WsConvertLanguageID2LanguageString(char* language, int langID);
BOOL WsConvertLanguageID2LanguageString(int langID, char* language, BOOL bCapital);
int _WsConvertImeInputType(WsEditInputType inputType);
WsEditInputType _WsConvertEditInputType(int type);
// Removes the nChar characters before iCursor; the new cursor, or -1 (the
// string unchanged) when fewer than nChar characters precede it.
int WsDeleteCharacterWithCursorForSEA(MCHAR* pMsz, int iCursor, int nChar);

// ---- Over an editor description ----
WsEditLetterMode _WsGetEditLetterMode(WsEditInfo* pEditInfo);
WsEditInputMode _WsGetEditInputMode(WsEditInfo* pEditInfo);
BOOL _WsGetEditCurrentLanguage(WsEditInfo* pEditInfo, int* languageID);
BOOL _WsGetEditLetterModeLock(WsEditInfo* pEditInfo);
BOOL _WsSetEditInputType(WsEditInfo* pEditInfo, WsEditInputType inputType);
BOOL _WsSetEditUdbState(WsEditInfo* pEditInfo, BOOL bSet);

// ---- Saved input mode ----
// Saves the editor's language and mode for the next editor; TRUE when
// something was saved.
BOOL WsSaveInputModeForSEA(HWIN hWinEdit);
// Applies the saved language and mode to the editor; TRUE when applied.
BOOL WsLoadInputModeForSEA(HWIN hWinEdit);
BOOL WsResetInputModeForSEA();
// 0 to NV_SI_LANGUAGE_MAX stored (TRUE); anything else FALSE.
BOOL WsSetSavedLanguageForSEA(int nNewLang);
int WsGetSavedLanguageForSEA();
// 0 to EDIT_INPUTMODE_MAX stored (TRUE); anything else FALSE.
BOOL WsSetSavedInputModeForSEA(WsEditInputMode nInputMode);
// The saved mode as a signed byte: -1 when nothing is saved.
int WsGetSavedInputModeForSEA();
// 0 to 2 stored (TRUE); anything else FALSE.
BOOL WsSetSavedLetterModeForSEA(WsEditLetterMode nLMode);
int WsGetSavedLetterModeForSEA();
BOOL WsSetSavedT9ModeForSEA(BOOL bT9Mode);
BOOL WsGetSavedT9ModeForSEA();
// Set by an editor around its input-state initialisation: no saving then.
BOOL WsSetDuringInitForSEA(BOOL bSet);
BOOL WsGetDuringInitForSEA();
