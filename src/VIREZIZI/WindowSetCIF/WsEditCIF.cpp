// The flat functions both edit widgets share (WsEditCIF.h): the editor
// functions over either edit widget, the standard remaining-length
// calculators, the functions over an editor description, and the saved
// input mode with its save and load.
//
// The saved mode is file state: the language, the input mode and the
// letter mode (-1 while nothing is saved), the T9 flag, and two guards.
// The save also hands the language to the phone's input language and the
// mode to the input-mode file under the edit area's key, which serves both
// edit widgets; while nothing is saved the load takes them from there. The
// load sets language and mode through the editor's flat functions, which
// make the editor save: bDuringLoadSaved keeps the load from saving what it
// applies, and bDuringInitForSEA does the same around an editor's
// initialisation. An editor on an on-screen keypad takes the loaded mode
// with its keypad, whose layout follows and whose main window is redrawn.
//
// Belongs to the widget-set component; relies on the abstract editor, the
// edit field and edit area and their flat functions, the on-screen keypad,
// the window manager, the text objects and the locale manager's input
// language.
#include "WsEditCIF.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsPopupFunction.h"
#include "CWsVirtualEditPad.h"
#include "WsDefine.h"
#include "WsEditAreaCIF.h"
#include "WsEditFieldCIF.h"
#include "locale/LocMgr.h"

namespace {

// Fetched once while the statics of this code are initialised, so GetInstance has to work that
// early. The pointer is const and is used unchecked by the handle checks below.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The saved input mode, shared by all editors.
int nSavedLangForSEA = -1;
// May hold the ALPHA_SEA and T9_SEA variants as well as plain modes, so code that tests it against
// an editor's category must map those two back first, as the load does.
int nSavedInputModeForSEA = -1;
// Only its setter, getter and the reset touch this value; the save and the load below neither fill
// nor apply it.
int nSavedLetterModeForSEA = -1;
// Follows the last alphabetic or T9 mode that was saved. WsResetInputModeForSEA leaves it as it
// is.
BOOL bSavedT9ModeForSEA = FALSE;
// Set from outside through WsSetDuringInitForSEA. Whoever sets it TRUE must set it FALSE again,
// since all saves of all editors are refused in between.
BOOL bDuringInitForSEA = FALSE;
BOOL bDuringLoadSaved = FALSE;

constexpr UINT32 kAbcTimeOutCode = SYS_DEBUG_CODE(0x1000, MID_WINSET);

// Reports only and returns nothing, so the caller still has to leave with its own failure value.
// File and line are passed in so that the report names the place of the check and not this helper.
void ReportRequire(const char* expression, const char* file, int line) {
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", expression, file, line);
}

// The editor of an edit field or edit area; null for any other window.
CWsEdit* AnyEditor(HWIN hWin) {
  // Starts zeroed, and its edit pointer is used only when the look-up answers TRUE. The callers
  // rely on the null result for windows of other kinds.
  WsEditWindowInfo info = {};
  return CWsEdit::GetEditWindowInfo(hWin, info) ? info.edit : nullptr;
}

// Goes through the window handle of the description, so the editor is looked up anew at each call.
// A null description gives null, which spares the functions below a check of their own.
CWsEdit* EditorOf(const WsEditInfo* pEditInfo) {
  return pEditInfo != nullptr ? AnyEditor(pEditInfo->hWin) : nullptr;
}

// The verbose handle check of the saved mode's switches and its load.
bool EditVerified(HWIN hWinEdit, const char* file, int line) {
  if (pWindowManager->VerifyWindowInstance(hWinEdit)) return true;
  _SysSaveAssertMsg("hWin = %d\n", hWinEdit);
  ReportRequire("__WsVerifyWindow(hWinEdit)", file, line);
  return false;
}

// A BOOL switch of the editor's SEA record.
BOOL SeaFlag(CWsEdit* p, WsEditSEAMode mode) {
  // The record hands out a byte pointer, so the BOOL is copied out with memcpy instead of being
  // read through a cast, which could break alignment. Use this only for modes stored as a BOOL:
  // SEAM_nSEAEngMode is read elsewhere as a single byte.
  const UINT8* pValue = p->GetSEAMode(mode);
  if (pValue == nullptr) return FALSE;
  BOOL b = FALSE;
  memcpy(&b, pValue, sizeof(b));
  return b;
}

}  // namespace

// The handle check: a dead handle is saved with the message and reported;
// the "no message" form reports without saving one.
#define ED_HANDLE_MSG(hWin, fmt)          \
  (pWindowManager->IsWindowValid(hWin)    \
       ? true                             \
       : (_SysSaveAssertMsg(fmt, (hWin)), \
          ReportRequire("WmIsWindowValid(hWin)", __FILE__, __LINE__), false))
// These checks are macros so that __FILE__ and __LINE__ give the calling function's place. The
// argument is evaluated again on the failing path, so pass a plain variable and no expression with
// side effects.
#define ED_HANDLE(hWin) ED_HANDLE_MSG(hWin, "hWin = %d\n")
#define ED_HANDLE_NO_MSG(hWin)         \
  (pWindowManager->IsWindowValid(hWin) \
       ? true                          \
       : (ReportRequire("WmIsWindowValid(hWin)", __FILE__, __LINE__), false))
#define ED_VERIFY(hWin) EditVerified((hWin), __FILE__, __LINE__)

// ---- Editor functions over either edit widget --------------------------------------------------

BOOL WsSetEditSmartLetterMode(HWIN hWin, WsEditSmartLetterMode smartLetterMode) {
  // The editor is looked up before the mode is checked, so a wrong mode is reported only for a
  // handle that has an editor.
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  // EDIT_SMART_LETTERMODE_NONE is accepted and EDIT_SMART_LETTERMODE_END is the first value
  // refused. The value is saved as a message before the report, because the report itself carries
  // only the text of the condition.
  if (!((int)smartLetterMode >= EDIT_SMART_LETTERMODE_NONE &&
        (int)smartLetterMode < EDIT_SMART_LETTERMODE_END)) {
    _SysSaveAssertMsg("WsSetEditSmartLetterMode: 2nd parameter is wrong!!%d\n",
                      (int)smartLetterMode);
    ReportRequire(
        "( smartLetterMode>=EDIT_SMART_LETTERMODE_NONE && "
        "smartLetterMode<EDIT_SMART_LETTERMODE_END)",
        __FILE__, __LINE__);
    return FALSE;
  }
  return p->SetSmartLetterModeByCompute(smartLetterMode);
}

WsEditSmartLetterMode WsGetEditSmartLetterMode(HWIN hWin) {
  CWsEdit* p = AnyEditor(hWin);
  // EDIT_SMART_LETTERMODE_NONE also stands for a window without an editor, so the caller cannot
  // tell the two cases apart.
  return p != nullptr ? p->GetSmartLetterMode() : EDIT_SMART_LETTERMODE_NONE;
}

BOOL WsSetEditInputOption(HWIN hWin, WsEditInputOption inputOption) {
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  if (!((int)inputOption >= EDIT_INPUTOPTION_NORMAL && (int)inputOption < EDIT_INPUTOPTION_MAX)) {
    _SysSaveAssertMsg("WsSetEditInputOption: 2nd parameter is wrong!!%d\n", (int)inputOption);
    ReportRequire("( inputOption>=EDIT_INPUTOPTION_NORMAL && inputOption<EDIT_INPUTOPTION_MAX)",
                  __FILE__, __LINE__);
    return FALSE;
  }
  // The option is in range here, and the result is TRUE whatever the editor does with it.
  p->SetInputOption(inputOption);
  return TRUE;
}

BOOL WsGetEditInputOption(HWIN hWin, WsEditInputOption* inputOption) {
  if (!ED_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  // A null pointer would be written through.
  if (p == nullptr || !REQUIRE_TEXT(inputOption != nullptr, "inputOption")) return FALSE;
  *inputOption = p->GetInputOption();
  return TRUE;
}

ULONG WsGetEditRemainUserParam(HWIN hWin) {
  if (!ED_HANDLE(hWin)) return 0;
  CWsEdit* p = AnyEditor(hWin);
  // A result of 0 can mean a failed look-up as well as a capacity of 0.
  return p != nullptr ? p->GetUserCapacity() : 0;
}

BOOL WsRegisterEditSoundCallBack(HWIN hWin) {
  if (!ED_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  // A static function that is given neither the window nor the editor; the look-up above only
  // decides whether it is called at all.
  CWsEdit::PlayEffectSound();
  return TRUE;
}

BOOL WsSetEditSymbolModeFlag(HWIN hWin, BOOL bEnable) {
  if (!ED_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  p->EnableSymbolMode(bEnable);
  return TRUE;
}

BOOL WsIsEditSymbolInvalid(HWIN hWin, const MCHAR* mszInText, MCHAR* pmszOutText) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->IsSymbolInvalid(mszInText, pmszOutText) : FALSE;
}

BOOL WsResetEditUdbState(HWIN hWin) {
  if (!ED_HANDLE_NO_MSG(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  // Switches off only. _WsSetEditUdbState reaches the same editor operation with a choice of on or
  // off, but from an editor description.
  return p != nullptr ? p->TurnOnUdb(FALSE) : FALSE;
}

BOOL WsGetEditSymbolTextEmotIcons(HWIN hWin, BOOL* pTextEmoticIcon) {
  if (!ED_HANDLE_MSG(hWin, "WsGetEditSymbolTextEmotIcons: Appl Error!: Invalid pram1. hWin = %d\n"))
    return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr || !REQUIRE_TEXT(pTextEmoticIcon != nullptr, "pTextEmoticIcon")) return FALSE;
  *pTextEmoticIcon = p->IsEnabledTextEmoticon();
  return TRUE;
}

BOOL WsSetEditSymbolTextEmotIcons(HWIN hWin, BOOL bTextEmoticIcon) {
  if (!ED_HANDLE_MSG(hWin, "WsSetEditSymbolTextEmotIcons: Appl Error!: Invalid pram1. hWin = %d\n"))
    return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  p->EnableTextEmoticon(bTextEmoticIcon);
  return TRUE;
}

BOOL WsSetEditExtensionEmoticon(HWIN hWin, MCHAR textEmoticonEx[][EDIT_EMOTICON_CHAR_MAX],
                                int nEmoticon) {
  if (!ED_HANDLE_MSG(hWin, "WsSetEditExtensionEmoticon: Appl Error!: Invalid pram1. hWin = %d\n"))
    return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  p->SetExtensionEmoticon(textEmoticonEx, nEmoticon);
  return TRUE;
}

BOOL _WsSetEditVirtualKeypadKeyEventFlag(HWIN hWin, BOOL bVkeyEvent) {
  if (!ED_HANDLE_NO_MSG(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  p->SetVirtualKeypadKeyEventFlag(bVkeyEvent);
  return TRUE;
}

WsEditSymbolModeType WsGetEditSymbolModeType(HWIN hWin) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetSymbolModeType() : EDIT_SYMBOLMODE_NORMAL;
}

MCHAR* WsGetEditTextData(HWIN hWin) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetTextBuffer() : nullptr;
}

BOOL WsEnableEditKeyAccelerator(HWIN hWin, BOOL bEnable) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->EnableKeyAccelerator(bEnable) : FALSE;
}

BOOL WsIsEditKeyAcceleratorEnabled(HWIN hWin) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->IsKeyAcceleratorEnabled() : FALSE;
}

BOOL WsInitEditColorInfo(HWIN hWin) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->InitColorInfo() : FALSE;
}

BOOL WsGetEditColorInfo(HWIN hWin, WsEditColorInfo* m_appColorInfo) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetColorInfo(m_appColorInfo) : FALSE;
}

BOOL WsSetEditColorInfo(HWIN hWin, WsEditColorInfo* m_appColorInfo) {
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->SetColorInfo(m_appColorInfo) : FALSE;
}

HWIN WsGetEditAddWordWindow(HWIN hWin) {
  if (!ED_HANDLE(hWin)) return 0;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetAddWordWindow() : 0;
}

BOOL _WsEditABCTimeOut(HObj hWin) {
  // Bad handles are traced with a debug print here and raise no assertion report. The value -1 is
  // tested before the window manager is asked so that it gets a message of its own.
  if (hWin == -1) {
    SysDebugPrintf(kAbcTimeOutCode, "_WsEditABCTimeOut:  hWinEdit handle is Invialid\n");
    return FALSE;
  }
  if (!pWindowManager->IsWindowValid(hWin)) {
    SysDebugPrintf(kAbcTimeOutCode, "_WsEditABCTimeOut:  hWinEdit isn't valid window handle\n");
    return FALSE;
  }
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->ABCTimeOut(hWin) : FALSE;
}

BOOL _WsIsPasswordField(HWIN hWin) {
  // The window type is tested before the style, because the password bit has its meaning only in
  // an edit field's style; an edit area with the same bit set gives FALSE. A handle without a
  // window gives FALSE without a report.
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  return pWindow != nullptr && pWindow->GetWindowType() == WINDOW_EDITFIELD &&
                 (pWindow->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0
             ? TRUE
             : FALSE;
}

BOOL WsSetSkipSaveMode(HWIN hWinEdit, BOOL bEnable) {
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  if (p == nullptr) return FALSE;
  // Despite the name, this flag stops both directions: WsSaveInputModeForSEA and
  // WsLoadInputModeForSEA return FALSE while it is set.
  p->SetSEAMode(SEAM_bSkipSaveMode, &bEnable);
  return TRUE;
}

BOOL WsGetSkipSaveMode(HWIN hWinEdit) {
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  // FALSE means that the flag is off or that no editor was found, so the save and the load still
  // look up the editor themselves after asking here.
  return p != nullptr ? SeaFlag(p, SEAM_bSkipSaveMode) : FALSE;
}

BOOL WsSetVKNoLangChange(HWIN hWinEdit, BOOL bEnable) {
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  if (p == nullptr) return FALSE;
  // Besides its use by the editor, this flag takes the editor out of the shared mode: the save and
  // the load test it together with the skip flag.
  p->SetSEAMode(SEAM_bNoLangChange, &bEnable);
  return TRUE;
}

BOOL WsGetVKNoLangChange(HWIN hWinEdit) {
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  return p != nullptr ? SeaFlag(p, SEAM_bNoLangChange) : FALSE;
}

BOOL WsGetEngModeFrom3rdLang(HWIN hWinEdit) {
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  if (p == nullptr) return FALSE;
  // This mode is one byte and not a BOOL, so it is read directly and not through SeaFlag. Any
  // value other than SEA_ENG_NULL counts as English entered from a third language.
  const UINT8* pMode = p->GetSEAMode(SEAM_nSEAEngMode);
  return pMode != nullptr && *pMode != SEA_ENG_NULL ? TRUE : FALSE;
}

// ---- Without an editor look-up
// --------------------------------------------------------------------

int WsGetEditRemainGSMByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                 int* remainLength) {
  // The four calculators have the same parameters and pass them on unchanged; the handle is not
  // checked at this level.
  return CWsEdit::GetRemainLengthByGSMByte(hWin, pmszData, strLen, userParam, remainLength);
}

int WsGetEditRemainUnicodeByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                     int* remainLength) {
  return CWsEdit::GetRemainLengthByUnicode(hWin, pmszData, strLen, userParam, remainLength);
}

int WsGetEditRemainSimByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                 int* remainLength) {
  return CWsEdit::GetRemainLengthBySimByte(hWin, pmszData, strLen, userParam, remainLength);
}

int WsGetEditRemainLCodeByteLength(HWIN hWin, const MCHAR* pmszData, int strLen, ULONG userParam,
                                   int* remainLength) {
  return CWsEdit::GetRemainLengthByLCodeByte(hWin, pmszData, strLen, userParam, remainLength);
}

BOOL _WsEditTickTimerIsTimeOn(ULONG baseTimer, ULONG elepsedTime) {
  return CWsEdit::IsTickTimerIsOn(baseTimer, elepsedTime);
}

ULONG _WsEditTickTimerGetTime(ULONG baseTimer) { return CWsEdit::GetTickTime(baseTimer); }

BOOL WsSetEditCursorIndex(HTEXT hText, int cursorIndex) {
  // Both -1 and 0 are refused as text handles. The cursor index is passed on without a range check
  // here, and the result is TRUE once the handle has passed.
  if (!ASSERT_TEXT(hText != -1 && hText != 0, "WmTextIsValid(hText)")) return FALSE;
  WmTextSetCurIndex(hText, cursorIndex);
  return TRUE;
}

BOOL WsEditDrawCursor(HGC hGC, WmRect dspTextRect, HTEXT hText, WmRect* pCursorRect, BOOL bDraw) {
  return CWsEdit::DrawCursor(hGC, dspTextRect, hText, pCursorRect, bDraw);
}

BOOL _WsConvertLanguageID2LanguageString(char* language, int langID) {
  // The two conversion functions take their arguments in opposite order, this one with the buffer
  // first. No buffer size is passed, so the caller must provide room for the whole language
  // string.
  return CWsEdit::ConvertLanguageID2LanguageString(language, langID);
}

BOOL WsConvertLanguageID2LanguageString(int langID, char* language, BOOL bCapital) {
  return CWsEdit::ConvertLanguageID2LanguageString(language, langID, bCapital);
}

int _WsConvertImeInputType(WsEditInputType inputType) {
  return CWsEdit::ConvertImeInputType(inputType);
}

WsEditInputType _WsConvertEditInputType(int type) { return CWsEdit::ConvertEditInputType(type); }

int WsDeleteCharacterWithCursorForSEA(MCHAR* pMsz, int iCursor, int nChar) {
  // The editor's own removal: it also refuses a negative count and a
  // cursor beyond the string, which would move characters outside it.
  return CWsEdit::DeleteCharacterWithCursorForSEA(pMsz, iCursor, nChar);
}

// ---- Over an editor description ---------------------------------------------------------------

WsEditLetterMode _WsGetEditLetterMode(WsEditInfo* pEditInfo) {
  CWsEdit* p = EditorOf(pEditInfo);
  return p != nullptr ? p->GetLetterModeByCompute() : EDIT_LETTERMODE_SMALL;
}

WsEditInputMode _WsGetEditInputMode(WsEditInfo* pEditInfo) {
  CWsEdit* p = EditorOf(pEditInfo);
  // EDIT_INPUTMODE_MAX is the failure value, so test for it before using the result as a mode.
  return p != nullptr ? p->GetInputModeByCompute() : EDIT_INPUTMODE_MAX;
}

BOOL _WsGetEditCurrentLanguage(WsEditInfo* pEditInfo, int* languageID) {
  CWsEdit* p = EditorOf(pEditInfo);
  // On failure the caller's variable is left untouched and nothing is reported from here.
  if (p == nullptr || languageID == nullptr) return FALSE;
  p->GetLanguageByCompute(languageID);
  return TRUE;
}

BOOL _WsGetEditLetterModeLock(WsEditInfo* pEditInfo) {
  CWsEdit* p = EditorOf(pEditInfo);
  return p != nullptr ? p->GetLetterModeLock() : FALSE;
}

BOOL _WsSetEditInputType(WsEditInfo* pEditInfo, WsEditInputType inputType) {
  CWsEdit* p = EditorOf(pEditInfo);
  return p != nullptr ? p->SetInputTypeByCompute(inputType) : FALSE;
}

BOOL _WsSetEditUdbState(WsEditInfo* pEditInfo, BOOL bSet) {
  CWsEdit* p = EditorOf(pEditInfo);
  return p != nullptr ? p->TurnOnUdb(bSet) : FALSE;
}

// ---- Saved input mode
// ------------------------------------------------------------------------------

BOOL WsSaveInputModeForSEA(HWIN hWinEdit) {
  // Tested before anything else, so that the saves set off by the load's own setters end here
  // without touching the state that is being applied.
  if (bDuringInitForSEA || bDuringLoadSaved) return FALSE;
  // A dead handle is not stopped here: the password test gives FALSE, and the two flag getters
  // report it and give FALSE too. The editor look-up below then ends the save.
  if (_WsIsPasswordField(hWinEdit) || WsGetVKNoLangChange(hWinEdit) || WsGetSkipSaveMode(hWinEdit))
    return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  if (p == nullptr || !p->IsInitiaized() || p->GetOnOverlayAddWord()) return FALSE;
  int lang = 0;
  p->GetLanguageByCompute(&lang);
  int mode = p->GetInputMode();
  const UINT8* pEng = p->GetSEAMode(SEAM_nSEAEngMode);
  const bool bEngFrom3rd = pEng != nullptr && *pEng != SEA_ENG_NULL;
  // English typed from a third language is saved as its own mode.
  if (bEngFrom3rd && mode == EDIT_INPUTMODE_ALPHA) mode = EDIT_INPUTMODE_ALPHA_SEA;
  if (bEngFrom3rd && mode == EDIT_INPUTMODE_T9) mode = EDIT_INPUTMODE_T9_SEA;
  // Compares the editor's mode before it is adapted to the language. Plain ALPHA in Simplified
  // Chinese is stored as Pinyin, so the next save with ALPHA differs again and runs through, while
  // the checks before the language and file writes keep it from rewriting equal values.
  if (lang == nSavedLangForSEA && mode == nSavedInputModeForSEA) return FALSE;
  // Must stay ahead of the first assignment to the saved state, so that an editor in this mode
  // leaves the previous language, mode and T9 flag whole.
  if (mode == EDIT_INPUTMODE_FN) return FALSE;
  // Done before the mode is adapted to the language, so the flag records what the editor really
  // used: plain T9 in Simplified Chinese sets it although Pinyin is stored as the mode. Modes
  // outside these four leave the flag alone.
  if (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA)
    WsSetSavedT9ModeForSEA(FALSE);
  else if (mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA)
    WsSetSavedT9ModeForSEA(TRUE);
  nSavedLangForSEA = lang;
  if (LocGetInputLanguage(0) != lang) LocSetInputLanguage((INT8)lang);
  // The mode as the next editor can take it in this language.
  const bool bChineseMode = lang == LOC_LANG_CHINESE_S ? mode == EDIT_INPUTMODE_CHINESE_Pinyin ||
                                                             mode == EDIT_INPUTMODE_CHINESE_S_Stroke
                                                       : mode == EDIT_INPUTMODE_CHINESE_S_Stroke;
  // In Simplified Chinese, Pinyin and stroke input are kept as they are, and other modes go
  // through the choice below.
  if (lang == LOC_LANG_CHINESE_S || lang == LOC_LANG_CHINESE_T) {
    if (!bChineseMode) {
      // English entered from a third language keeps the mode marked above and is not replaced. For
      // example, T9 in Simplified Chinese is stored as T9_SEA with the mark, but as Pinyin without
      // it.
      if (bEngFrom3rd) {
        if (mode == EDIT_INPUTMODE_ALPHA) mode = EDIT_INPUTMODE_ALPHA_SEA;
        if (mode == EDIT_INPUTMODE_T9) mode = EDIT_INPUTMODE_T9_SEA;
      } else {
        mode = lang == LOC_LANG_CHINESE_S ? EDIT_INPUTMODE_CHINESE_Pinyin
                                          : EDIT_INPUTMODE_CHINESE_T_Stroke;
      }
    }
  } else if (mode != EDIT_INPUTMODE_ALPHA && mode != EDIT_INPUTMODE_T9 &&
             mode != EDIT_INPUTMODE_ALPHA_SEA && mode != EDIT_INPUTMODE_T9_SEA) {
    // Outside Chinese only the alphabetic and T9 modes and their variants are kept, so numeric or
    // symbol entry in English is remembered as ALPHA.
    mode = EDIT_INPUTMODE_ALPHA;
  }
  // Numeric and symbol get this far only in a Chinese language with the mark for English set,
  // because the branches above replace them otherwise. The previously remembered mode then stays,
  // next to the new language.
  if (mode != EDIT_INPUTMODE_NUMERIC && mode != EDIT_INPUTMODE_SYMBOL) nSavedInputModeForSEA = mode;
  // Reading first avoids writing the file again when it already holds this mode.
  if (CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA) != mode)
    CWsEdit::WriteInputModeConfig((WsEditInputMode)mode, WINDOW_EDITAREA);
  return TRUE;
}

BOOL WsLoadInputModeForSEA(HWIN hWinEdit) {
  // Checked first here, so a dead handle is reported once and does not reach the flag getters,
  // which would report it again.
  if (!ED_VERIFY(hWinEdit)) return FALSE;
  if (_WsIsPasswordField(hWinEdit) || WsGetVKNoLangChange(hWinEdit) || WsGetSkipSaveMode(hWinEdit))
    return FALSE;
  CWsEdit* p = AnyEditor(hWinEdit);
  // Unlike the save, the load accepts an editor that is not yet initialised; only the redraw at
  // the end depends on that.
  if (p == nullptr || p->GetOnOverlayAddWord()) return FALSE;
  // One missing value is enough to fetch both again. A language set alone through
  // WsSetSavedLanguageForSEA is therefore overwritten if the mode is still -1.
  if (nSavedLangForSEA == -1 || nSavedInputModeForSEA == -1) {
    nSavedLangForSEA = LocGetInputLanguage(0);
    nSavedInputModeForSEA = CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA);
  }
  // Used only for the permission test, where mode n needs bit n of the category and the range 0 to
  // 31 keeps the shift defined. A saved ALPHA_SEA is tested as ALPHA, but ALPHA_SEA itself is what
  // is applied below.
  int m = nSavedInputModeForSEA;
  if (m == EDIT_INPUTMODE_ALPHA_SEA) m = EDIT_INPUTMODE_ALPHA;
  if (m == EDIT_INPUTMODE_T9_SEA) m = EDIT_INPUTMODE_T9;
  // The editor must allow the mode.
  if (m < 0 || m >= 32 || (p->GetCategory() & (1u << m)) == 0) return FALSE;
  const WsEditInputMode cur = p->GetInputModeByCompute();
  // An editor that is now in numeric or symbol entry keeps it; the saved mode must not replace it.
  if (cur == EDIT_INPUTMODE_NUMERIC || cur == EDIT_INPUTMODE_SYMBOL) return FALSE;
  int lang = 0;
  p->GetLanguageByCompute(&lang);
  // The mode is compared as saved, so a saved ALPHA_SEA differs from an editor in plain ALPHA and
  // is still applied.
  if (lang == nSavedLangForSEA && cur == nSavedInputModeForSEA) return FALSE;
  // An editor on an on-screen keypad takes the mode with its keypad.
  CWsVirtualEditPad* pPad =
      p->IsLinkedToVirtualKeyPad()
          ? dynamic_cast<CWsVirtualEditPad*>(pWindowManager->GetWindow(p->GetVirtualKeypadWindow()))
          : nullptr;
  // Raised only after the last early refusal. Each way out from here on has to lower it, or no
  // editor could save its mode any more.
  bDuringLoadSaved = TRUE;
  // A Chinese mode brings its language.
  if (nSavedInputModeForSEA == EDIT_INPUTMODE_CHINESE_Pinyin ||
      nSavedInputModeForSEA == EDIT_INPUTMODE_CHINESE_S_Stroke)
    nSavedLangForSEA = LOC_LANG_CHINESE_S;
  else if (nSavedInputModeForSEA == EDIT_INPUTMODE_CHINESE_T_Stroke)
    nSavedLangForSEA = LOC_LANG_CHINESE_T;
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWinEdit);
  const INT32 type = pWindow != nullptr ? pWindow->GetWindowType() : 0;
  if (type == WINDOW_EDITAREA) {
    // The saved language may just have been corrected by a Chinese mode, so it is compared only
    // now. Language goes before mode because setting a Chinese language picks an input mode of its
    // own, which would replace the saved one if the order were turned round.
    if (lang != nSavedLangForSEA) {
      WsSetEditAreaLanguage(hWinEdit, nSavedLangForSEA);
      if (pPad != nullptr) pPad->RefreshMainSoftKey();
    }
    WsSetEditAreaInputMode(hWinEdit, (WsEditInputMode)nSavedInputModeForSEA);
  } else if (type == WINDOW_EDITFIELD) {
    // Same order as for the edit area, language first and mode second, through the edit field's
    // own functions.
    if (lang != nSavedLangForSEA) {
      WsSetEditFieldLanguage(hWinEdit, nSavedLangForSEA);
      if (pPad != nullptr) pPad->RefreshMainSoftKey();
    }
    WsSetEditFieldInputMode(hWinEdit, (WsEditInputMode)nSavedInputModeForSEA);
  } else {
    // This return bypasses the common end, so the guard is lowered here too. The answer is TRUE
    // although no mode was applied.
    bDuringLoadSaved = FALSE;
    return TRUE;
  }
  if (pPad != nullptr) {
    // The keypad's layout follows the mode; its letter mode stays.
    pPad->SetInputModeAndAlphabetMode(pPad->GetInputType(), nSavedInputModeForSEA, 0xFFFF);
    // Skipped while the editor is still being initialised. The whole main window is drawn and
    // shown, not just the editor, since the keypad's layout may have changed with the mode.
    if (p->IsInitiaized()) {
      const HWIN hMain = WsGetMainWindow(hWinEdit);
      pWindowManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
      pWindowManager->ShowWindow(hMain);
    }
  }
  // Lowered only after the keypad has been changed as well, so that saves set off by that step are
  // also held back.
  bDuringLoadSaved = FALSE;
  return TRUE;
}

BOOL WsResetInputModeForSEA() {
  // With language and mode at -1, the next load takes both from the phone's input language and the
  // input-mode file. Those two stores, the T9 flag and the guards are not changed here.
  nSavedLangForSEA = -1;
  nSavedInputModeForSEA = -1;
  nSavedLetterModeForSEA = -1;
  return TRUE;
}

BOOL WsSetSavedLanguageForSEA(int nNewLang) {
  // The unsigned comparison refuses negative values too: -1 becomes 0xFFFFFFFF, which is above the
  // limit. The saved language can therefore be cleared only through WsResetInputModeForSEA. The
  // limit itself is accepted.
  if ((UINT32)nNewLang > (UINT32)NV_SI_LANGUAGE_MAX) return FALSE;
  nSavedLangForSEA = nNewLang;
  return TRUE;
}

int WsGetSavedLanguageForSEA() { return nSavedLangForSEA; }

BOOL WsSetSavedInputModeForSEA(WsEditInputMode nInputMode) {
  // Negative modes are refused by the same unsigned comparison, and EDIT_INPUTMODE_MAX itself
  // passes. Nothing is written to the input-mode file from here.
  if ((UINT32)nInputMode > (UINT32)EDIT_INPUTMODE_MAX) return FALSE;
  nSavedInputModeForSEA = nInputMode;
  return TRUE;
}

// Narrowed to a signed byte, which keeps the unset value: -1 is masked to 0xFF and comes back as
// -1. Modes up to 127 pass unchanged.
int WsGetSavedInputModeForSEA() { return (INT8)(nSavedInputModeForSEA & 0xFF); }

BOOL WsSetSavedLetterModeForSEA(WsEditLetterMode nLMode) {
  // EDIT_LETTERMODE_CAPITAL is the highest mode accepted, and negative values fail as large
  // unsigned numbers.
  if ((UINT32)nLMode > (UINT32)EDIT_LETTERMODE_CAPITAL) return FALSE;
  nSavedLetterModeForSEA = nLMode;
  return TRUE;
}

int WsGetSavedLetterModeForSEA() { return (INT8)(nSavedLetterModeForSEA & 0xFF); }

BOOL WsSetSavedT9ModeForSEA(BOOL bT9Mode) {
  // Stored as given and without a check. The save calls this as well, so a value set by an
  // application lasts only until the next alphabetic or T9 mode is saved.
  bSavedT9ModeForSEA = bT9Mode;
  return TRUE;
}

BOOL WsGetSavedT9ModeForSEA() { return bSavedT9ModeForSEA; }

BOOL WsSetDuringInitForSEA(BOOL bSet) {
  // A plain flag and not a counter: with nested initialisations, the first one to end would allow
  // saving again for the others.
  bDuringInitForSEA = bSet;
  return TRUE;
}

BOOL WsGetDuringInitForSEA() { return bDuringInitForSEA; }
