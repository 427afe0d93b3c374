// The edit field's flat functions (WsEditFieldCIF.h) over CWsEditField and
// its abstract editor CWsEdit: the bodies of the table's rows
// (WsEditFieldCIFTable.h) and the functions written out, which decide only
// the checks and the few conversions: the range checks of input type,
// numeric mode and guide-text display type, a text length of -1 read as 0,
// the default alpha mode read back from the letter mode and the editor
// focused on screen 0 for the multi-tap time-out.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the window manager, the edit field and the abstract editor.
#include "WsEditFieldCIF.h"

#include "CWsEditAddWordPopup.h"
#include "CWsEditBoxOldSymbolPopup.h"
#include "CWsEditEmoticonPopup.h"
#include "CWsEditMatchWordPopup.h"
#include "WsCifListenerHold.h"
#include "WsDefine.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr char kEditFieldType[] = "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD";
// Debug lines of the deprecated functions.
constexpr UINT32 kDeprecatedCode = SYS_DEBUG_CODE(0x200, MID_WINSET);

// The asserting frame's type check alone: the field when the window is an
// edit field; the type report when it is a window of another kind; null
// without a report when there is no window at all.
CWsEditField* TypedField(HWIN hWin, const char* file, int line) {
  return dynamic_cast<CWsEditField*>(
      _WsFrameCheckType(hWin, WINDOW_EDITFIELD, kEditFieldType, file, line));
}

// An out-pointer of the caller, reported by its parameter name when null.
bool OutPointer(const void* p, const char* name, const char* file, int line) {
  if (p != nullptr) return true;
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", name, file, line);
  return false;
}

// The editor of an edit field or edit area, for the functions that skip the
// type check; null for any other window.
CWsEdit* AnyEditor(HWIN hWin) {
  WsEditWindowInfo info = {};
  return CWsEdit::GetEditWindowInfo(hWin, info) ? info.edit : nullptr;
}

// The live edit field of a handle, without a report (the functions that
// check nothing).
CWsEditField* QuietField(HWIN hWin) { return CWsEditField::FromHandle(hWin); }

}  // namespace

// The whole frame: handle, then type; null after the report.
#define EF_FIELD(hWin) WS_FRAME_ASSERT(CWsEditField, (hWin), WINDOW_EDITFIELD, kEditFieldType)
#define EF_HANDLE(hWin) _WsFrameCheckHandle((hWin), __FILE__, __LINE__)
#define EF_TYPED(hWin) TypedField((hWin), __FILE__, __LINE__)
#define EF_OUT(p) OutPointer((p), #p, __FILE__, __LINE__)

// ---- The rows ---------------------------------------------------------------------------------

// The checks of the rows (WsEditFieldCIFTable.h): the asserting frame, and
// the live edit field of a handle without a report; a null out-pointer is
// reported by its parameter's name.
#define FIELD(hWin) EF_FIELD(hWin)
#define QUIET(hWin) QuietField(hWin)
namespace {
bool WsCifOutTaken(const void* p, const char* name) {
  return OutPointer(p, name, __FILE__, __LINE__);
}
}  // namespace

WS_EDITFIELD_CIF_LIST(WS_CIF_DEFINE_CALL)
WS_EDITFIELD_CIF_OUT_LIST(WS_CIF_DEFINE_OUT)
WS_EDITFIELD_CIF_FIXED_LIST(WS_CIF_DEFINE_FIXED)

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateEditField(HWIN hWinParent, int editFieldStyle, int rectX, int rectY, int rectW,
                       int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsEditField* p =
      CWsEditField::Create(hWinParent, editFieldStyle, rectX, rectY, rectW, rectH, listeners.Get());
  if (p == nullptr) return -1;
  return p->GetHandle();
}

HWIN WsCreateEditFieldForm(HWIN hWinParent, int editFieldStyle, int did, int form, int item,
                           WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin =
      WsCreateEditField(hWinParent, editFieldStyle, rect.x, rect.y, rect.w, rect.h, pEventMap);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Input mode, input type, language and character set ------------------------------------

BOOL WsSetEditFieldInputMode(HWIN hWin, WsEditInputMode inputMode) {
  if (!EF_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->ChangeInputModeAndIndicator(inputMode) : FALSE;
}

BOOL WsGetEditFieldInputMode(HWIN hWin, WsEditInputMode* pInputMode) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pInputMode)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pInputMode = p->GetInputModeByCompute();
  return TRUE;
}

BOOL WsSetEditFieldInputType(HWIN hWin, WsEditInputType inputType) {
  if (!EF_HANDLE(hWin)) return FALSE;
  if (!REQUIRE_TEXT(!((int)inputType >= EDIT_INPUTTYPE_MAX || (int)inputType < 0),
                    "!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )"))
    return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->ChangeInputTypeAndIndicator(inputType) : FALSE;
}

BOOL WsGetEditFieldInputType(HWIN hWin, WsEditInputType* pInputType) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pInputType)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  if (p == nullptr) return FALSE;
  *pInputType = p->GetInputTypeByCompute();
  return TRUE;
}

BOOL WsSetEditFieldNumericModeType(HWIN hWin, WsEditNumericModeType numericMode) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return FALSE;
  if (!REQUIRE_TEXT(!((int)numericMode >= EDIT_NUMERICMODE_MAX || (int)numericMode < 0),
                    "!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )"))
    return FALSE;
  return p->SetNumericModeTypeByCompute(numericMode);
}

BOOL WsGetEditFieldNumericModeType(HWIN hWin, WsEditNumericModeType* pNumericMode) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pNumericMode)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pNumericMode = p->GetNumericModeType();
  return TRUE;
}

BOOL WsGetEditFieldCategory(HWIN hWin, WsEditCategory* pCategory) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pCategory)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pCategory = p->GetCategory();
  return TRUE;
}

BOOL WsGetEditFieldInputTypeCategory(HWIN hWin, WsEditInputTypeCategory* pInputTypeCategory) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pInputTypeCategory)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pInputTypeCategory = p->GetInputTypeCategory();
  return TRUE;
}

int WsGetEditFieldLanguage(HWIN hWin) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  int id = 0;
  p->GetLanguageByCompute(&id);
  return id;
}

BOOL WsGetEditFieldCharacterMode(HWIN hWin, WsEditCharacterMode* pCharacterMode) {
  // A null pointer would be written through: refused like the other getters.
  if (!EF_HANDLE(hWin) || !EF_OUT(pCharacterMode)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pCharacterMode = p->GetCharacterModeByCompute();
  return TRUE;
}

namespace {
// The verbose handle check of the GSM-table functions.
bool EditFieldVerified(HWIN hWin, const char* file, int line) {
  if (pWindowManager->VerifyWindowInstance(hWin)) return true;
  _SysSaveAssertMsg("hWin = %d\n", hWin);
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "__WsVerifyWindow(hWin)", file, line);
  return false;
}
}  // namespace

BOOL WsSetEditFieldGSMTableSpec(HWIN hWin, GsmLockingShiftType lockType,
                                GsmSingleShiftType singleType) {
  if (!EditFieldVerified(hWin, __FILE__, __LINE__)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  return p != nullptr ? p->SetGSMTableSpecByCompute(lockType, singleType) : FALSE;
}

BOOL WsGetEditFieldGSMTableSpec(HWIN hWin, GsmLockingShiftType* pLockType,
                                GsmSingleShiftType* pSingleType) {
  if (!EditFieldVerified(hWin, __FILE__, __LINE__)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr || !EF_OUT(pLockType) || !EF_OUT(pSingleType)) return FALSE;
  p->GetGSMTableSpecByCompute(pLockType, pSingleType);
  return TRUE;
}

// ---- Letter modes ------------------------------------------------------------------------------

BOOL WsGetEditFieldLetterMode(HWIN hWin, WsEditFieldLetterMode* pLetterMode) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  int mode = EDITFIELD_LETTERMODE_NORMAL;
  const BOOL ok = p->GetLetterModeForExternalUse(pLetterMode != nullptr ? &mode : nullptr);
  if (ok && pLetterMode != nullptr) *pLetterMode = (WsEditFieldLetterMode)mode;
  return ok;
}

BOOL WsGetEditFieldInputAlphabetMode(HWIN hWin, WsEditLetterMode* pAlphabetMode) {
  if (!EF_HANDLE(hWin)) return FALSE;
  if (!ASSERT_TEXT(pAlphabetMode != nullptr, "pAlphabetMode !=NULL")) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  *pAlphabetMode = p->GetLetterModeByCompute();
  return TRUE;
}

BOOL WsGetEditFieldDefaultAlphaMode(HWIN hWin, WsEditFieldDefaultAlphaMode* pDefaultAlphaMode) {
  if (!EF_HANDLE(hWin) || !EF_OUT(pDefaultAlphaMode)) return FALSE;
  CWsEditField* p = EF_TYPED(hWin);
  if (p == nullptr) return FALSE;
  // The default alpha mode is kept as the field's letter mode
  // (SetDefaultAlphaMode); a getter that answers TRUE gives it back.
  switch (p->GetLetterMode()) {
    case EDIT_LETTERMODE_SMALL:
      *pDefaultAlphaMode = EDITFIELD_DEFAULT_ALPHA_MODE_SMALL;
      break;
    case EDIT_LETTERMODE_SHIFT:
      *pDefaultAlphaMode = EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL;
      break;
    default:
      *pDefaultAlphaMode = EDITFIELD_DEFAULT_ALPHA_MODE_CAPITAL;
      break;
  }
  return TRUE;
}

// ---- Length limits -----------------------------------------------------------------------------

BOOL WsSetEditFieldRemainCallback(HWIN hWin, WsEditRemainLengthCalcFunc GetRemainLength,
                                  ULONG userParam) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  // The editor keeps the calculator and its capacity for the readers of the
  // editor (WsGetEditRemainUserParam); the field counts its line with them.
  p->CWsEdit::SetUserRemainCalcCallback(GetRemainLength);
  p->SetUserCapacity(userParam);
  p->SetUserRemainCalcCallback(GetRemainLength, userParam);
  return TRUE;
}

// ---- Text
// ----------------------------------------------------------------------------------------

BOOL WsGetEditFieldText(HWIN hWin, MCHAR* pmszTextBuf, int length) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return FALSE;
  if (length < 0) {
    _SysSaveAssertMsg("parameter length = %d\n", length);
    REQUIRE_TEXT(FALSE, "length>=0");
    return FALSE;
  }
  return p->GetTextByCompute(pmszTextBuf, length);
}

int WsGetEditFieldTextLength(HWIN hWin) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  const int length = p->GetTextLength();
  return length == -1 ? 0 : length;
}

BOOL WsSetEditFieldEchoChar(HWIN hWin, MCHAR echoChar) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return FALSE;
  if (!REQUIRE_TEXT((p->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0,
                    "(pEditFieldWin->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD)"))
    return FALSE;
  if (!REQUIRE_TEXT(echoChar != 0, "echoChar")) return FALSE;
  p->SetEchoChar(echoChar);
  return TRUE;
}

BOOL WsSetEditFieldInitialText(HWIN hWin, MCHAR* pmszText) {
  CWsEditField* p = EF_TYPED(hWin);
  return p != nullptr ? p->SetInitGuideText(pmszText, FALSE) : FALSE;
}

BOOL WsSetEditFieldInitialTextDisplayType(HWIN hWin, WsEditInitGuideTextDisplayType displayType) {
  if (!REQUIRE_TEXT(
          ((int)displayType >= EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT) &&
              ((int)displayType < EDIT_INITGUIDETEXT_DISPLAY_MAX),
          "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_INITGUIDETEXT_"
          "DISPLAY_MAX)"))
    return FALSE;
  if (!EF_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->SetInitGuideTextDisplayType(displayType) : FALSE;
}

WsEditInitGuideTextDisplayType WsGetEditFieldInitialTextDisplayType(HWIN hWin) {
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(hWin), "WmIsWindowValid(hWin)"))
    return EDIT_INITGUIDETEXT_DISPLAY_MAX;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetInitGuideTextDisplayType() : EDIT_INITGUIDETEXT_DISPLAY_MAX;
}

// ---- Cursor and composition ------------------------------------------------------------------

int WsGetEditFieldCursorPos(HWIN hWin) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  // The field's own line holds the cursor also before its engine runs.
  const int pos = p->GetCursorPos();
  return pos >= 0 ? pos : 0;
}

BOOL WsGetEditFieldCursorPosByTouchEvent(WmEvent* pEvent, int* pCursorPos) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWin = (HWIN)pEvent->touch.hDestWindow;
  if (!EF_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->GetCursorPosByTouchEvent(*pEvent, pCursorPos, nullptr) : FALSE;
}

BOOL _WsEditFieldABCTimeOut(WmState*, HWIN hWin) {
  CWsEdit* p = AnyEditor(pWindowManager->GetFocusWindow(SCREEN_0));
  return p != nullptr ? p->ABCTimeOut(hWin) : FALSE;
}

BOOL __WsEditFieldKeyProc(HWIN hWin, WmState* pState, WmEvent* pEvent) {
  CWsEditField* p = QuietField(hWin);
  if (p == nullptr || pEvent == nullptr) return FALSE;
  p->KeyProc(pState, *pEvent);
  return TRUE;
}

// ---- Blocks and clipboard -----------------------------------------------------------------------

BOOL WsCheckEditFieldBlockPos(HWIN hWin) {
  if (!EF_HANDLE(hWin)) return FALSE;
  CWsEdit* p = AnyEditor(hWin);
  return p != nullptr ? p->HasCursorMovedFromBlockStartPos() : FALSE;
}

// ---- Popups, user dictionary and symbols ------------------------------------------------------

// The add-word and match-word popups (declared with them,
// CWsEditAddWordPopup.h and CWsEditMatchWordPopup.h) open over a field
// that passes the whole frame: a dead handle and a window of another kind
// are reported as for every other function of the field.
BOOL WsCreateEditFieldAddWord(HWIN hWin) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return FALSE;
  p->TurnOnUdb(TRUE);
  return CWsEditAddWordPopup::Create(p) != nullptr;
}

BOOL WsCreateEditFieldMatchWord(HWIN hWin) {
  CWsEditField* pEditFieldWin = EF_FIELD(hWin);
  if (pEditFieldWin == nullptr) return FALSE;
  // The list needs words that match the keys typed.
  if (!pEditFieldWin->IsMatchWordEnabled()) {
    _SysSaveAssertMsg("The current state is not match word enabled state");
    REQUIRE_TEXT(FALSE, "pEditFieldWin->IsMatchWordEnabled()");
    return FALSE;
  }
  return CWsEditMatchWordPopup::Create(pEditFieldWin) != nullptr;
}

BOOL WsSetEditFieldOldSymbolLimitLength(HWIN hWin, int limitLength) {
  CWsEditField* p = EF_FIELD(hWin);
  if (p == nullptr) return -1;
  const HWIN hPopup = p->GetSymbolPopupHandle();
  if (hPopup == -1 || !VEZU::CWmWindowManager::GetInstance()->IsWindowValid(hPopup)) return FALSE;
  // The popup window is the old symbol popup's only while that one is open.
  CWsEditBoxOldSymbolPopup* pPopup = CWsEditBoxOldSymbolPopup::GetInstance();
  if (pPopup == nullptr || pPopup->GetPopupWindow() != hPopup) return FALSE;
  return pPopup->SetOldSymbolLimitLength(limitLength);
}

BOOL WsCreateEditFieldEmoticon(HWIN hWin) {
  CWsEditField* pEditFieldWin = EF_FIELD(hWin);
  if (pEditFieldWin == nullptr) return FALSE;
  if (!pEditFieldWin->IsInitiaized()) {
    _SysSaveAssertMsg("WsCreateEditFieldEmoticon:EditInfo is not initialized");
    REQUIRE_TEXT(FALSE, "pEditFieldWin->IsInitiaized()");
    return FALSE;
  }
  CWsEditEmoticonPopup::Create(pEditFieldWin);
  return TRUE;
}

BOOL WsSetEditFieldSymbolEventMap(HWIN, WmEventMapEntry*) {
  SysDebugPrintf(kDeprecatedCode, "WsSetEditFieldSymbolEventMap(%d): this function is deprecated\n",
                 __LINE__);
  return TRUE;
}

BOOL WsSetEditFieldSymbolBufferChangeFlag(HWIN, BOOL) {
  SysDebugPrintf(kDeprecatedCode,
                 "WsSetEditFieldSymbolBufferChangeFlag(%d): this function is deprecated\n",
                 __LINE__);
  return TRUE;
}
