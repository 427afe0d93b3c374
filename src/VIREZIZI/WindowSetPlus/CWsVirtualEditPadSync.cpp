// The on-screen keyboard's synchronisation with its editor
// (CWsVirtualEditPad.h): the first initialisation from the linked editor,
// the re-synchronisation when the pad is linked to another editor, and the
// parse of the state bits the editor writes into the pad after each key it
// processed (which multi-tap character is pending, which key is selected,
// which case the labels show).
//
// Relies on the abstract editor, the layout manager's keypad record,
// caption builders and key drawing, the main window's soft keys, the
// graphics core and the input-method engine.
#include <cstring>

#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL SyncIsAlphaMode(int mode) {
  return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
}
BOOL SyncIsT9Mode(int mode) { return mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA; }
BOOL SyncIsButton(int index) { return index >= 0 && index < VIRTUALEDIT_BUTTON_MAX; }
constexpr UINT32 SyncBit(VIRTUALEDITSTATEINFO_BIT bit) { return 1u << bit; }

// Draws an editor that has not been drawn yet, without changing the z-order.
void SyncDrawEditor(HWIN hWinEdit, BOOL bShow) {
  pWindowManager->CallDrawWindowNoChangeZOrder(hWinEdit, TRUE, FALSE);
  if (bShow) pWindowManager->ShowWindow(hWinEdit);
}

}  // namespace

BOOL CWsVirtualEditPad::EditInit() {
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, m_editInfo)) {
    m_editInfo = {};
    return FALSE;
  }
  CWsEdit* pEdit = m_editInfo.pEdit;
  pEdit->SetVirtualKeypadWindow(GetHandle(), TRUE);
  if (!pEdit->IsInitialized()) SyncDrawEditor(m_hWinEdit, TRUE);

  if (m_editInfo.windowType == WINDOW_EDITFIELD)
    EditFieldInit();
  else if (pWindowManager->IsWindowValid(m_hWinUDBEdit))
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditPad::EditInit : UDB edit field is open.\n");
  else
    EditAreaInit();

  m_inputTypeCategory = pEdit->GetInputTypeCategory();
  char lang[8] = {};
  CWsEdit::ConvertLanguageID2LanguageString(lang, m_languageID);
  m_bTextEmoticIcon = pEdit->IsEnabledTextEmoticon();

  WsEditInputType imeType = m_inputType;
  if (CWsLibIsScreenHorizontal(GetHandle())) {
    // Landscape always brings up the QWERTY layout.
    if (m_inputType != EDIT_INPUTTYPE_QWERTY) {
      pEdit->SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
      m_inputType = EDIT_INPUTTYPE_QWERTY;
    }
    imeType = m_inputType;
  } else if (GetWindowType() == WINDOW_VIRTUALEDIT) {
    imeType = EDIT_INPUTTYPE_NORMAL;
  }
  // The pad's own engine state only classifies keys; it edits a buffer of
  // one character of its own.
  WmImeInit(m_pVirtualEditIMEState, 0x302, CWsEdit::ConvertImeInputType(imeType), lang, 1,
            m_imeBuffer);
  if (GetWindowType() == WINDOW_VIRTUALEDIT) CheckInputType(m_inputType);

  WmImeSetInputCode(m_pVirtualEditIMEState, WmImeGetInputCode(pEdit->GetImeState()));
  if (pEdit->GetLetterModeLock()) pEdit->SetLetterModeLockByCompute(TRUE);
  if (GetWindowType() == WINDOW_VIRTUALEDIT) {
    // The soft keys are those of the main window the virtual edit lies in.
    CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
    if (pMain != nullptr && pMain->GetMainSoftkeyWindow() != nullptr) {
      RefreshMainSoftKey();
      pMain->_DrawMainSoftKey(__FILE__, __LINE__);
    }
  }

  m_bInit = TRUE;
  WsEditInputMode mode = pEdit->GetInputMode();
  if ((m_languageID == LOC_LANG_THAI || m_languageID == LOC_LANG_CHINESE_S) &&
      (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9) &&
      *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0) {
    mode = (WsEditInputMode)(mode + 10);
    pEdit->SetInputMode(mode);
  }
  SetInputModeAndAlphabetMode(m_inputType, mode, pEdit->GetLetterMode());
  // The module of the layout starts.
  m_pModuleManager->DoInit();
  return TRUE;
}

BOOL CWsVirtualEditPad::EditFieldInit() {
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return FALSE;
  CWsEdit* pEdit = info.pEdit;
  int lang = m_languageID;
  if (pEdit->GetLanguageByCompute(&lang)) m_languageID = lang;
  WsEditInputMode mode = pEdit->GetInputModeByCompute();
  if (mode > EDIT_INPUTMODE_SYMBOL)
    mode = pEdit->GetBackupModeForSymbol() == EDIT_INPUTMODE_T9 ? EDIT_INPUTMODE_T9
                                                                : EDIT_INPUTMODE_ALPHA;
  m_inputMode = mode;
  m_category = pEdit->GetCategory();
  m_characterMode = pEdit->GetCharacterModeByCompute();
  if (m_languageID == LOC_LANG_GREEK && m_characterMode == EDIT_CHARACTER_GSM)
    pEdit->SetLetterModeForExternalUse(EDIT_LETTERMODE_CAPITAL);
  m_letterMode = pEdit->GetLetterModeByCompute();
  m_inputOption = pEdit->GetInputOption();
  m_numericModeType = pEdit->GetNumericModeType();
  m_inputType = pEdit->GetInputTypeByCompute();
  return TRUE;
}

BOOL CWsVirtualEditPad::EditAreaInit() {
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return FALSE;
  CWsEdit* pEdit = info.pEdit;
  int lang = m_languageID;
  if (pEdit->GetLanguageByCompute(&lang)) m_languageID = lang;
  WsEditInputMode mode = pEdit->GetInputModeByCompute();
  if (mode > EDIT_INPUTMODE_SYMBOL && mode != EDIT_INPUTMODE_ALPHA_SEA &&
      mode != EDIT_INPUTMODE_T9_SEA)
    mode = pEdit->GetBackupModeForSymbol() == EDIT_INPUTMODE_T9 ? EDIT_INPUTMODE_T9
                                                                : EDIT_INPUTMODE_ALPHA;
  m_inputMode = mode;
  m_category = pEdit->GetCategory();
  // The area tests the character mode the pad held before it reads the
  // editor's.
  if (m_languageID == LOC_LANG_GREEK && m_characterMode == EDIT_CHARACTER_GSM)
    pEdit->SetLetterModeForExternalUse(EDIT_LETTERMODE_CAPITAL);
  m_characterMode = pEdit->GetCharacterModeByCompute();
  m_letterMode = pEdit->GetLetterModeByCompute();
  m_inputOption = pEdit->GetInputOption();
  m_numericModeType = pEdit->GetNumericModeType();
  m_inputType = pEdit->GetInputTypeByCompute();
  if (mode == EDIT_INPUTMODE_ALPHA_SEA || mode == EDIT_INPUTMODE_T9_SEA) {
    UINT8 sea = 0;
    if (m_languageID == LOC_LANG_CHINESE_S) sea = 1;
    if (m_languageID == LOC_LANG_THAI) sea = 3;
    if (sea != 0) pEdit->SetSEAMode(SEAM_nSEAEngMode, &sea);
  }
  return TRUE;
}

BOOL CWsVirtualEditPad::CheckInputType(WsEditInputType inputType) {
  if (inputType == EDIT_INPUTTYPE_HARD_QWERTY || inputType >= EDIT_INPUTTYPE_HWR_INDEPENDENT) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::checkInputType : Appl. Setting Error! invalid input "
                   "Type!!\n");
    return FALSE;
  }
  if (inputType >= EDIT_INPUTTYPE_HWR) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::checkInputType : Appl. Setting Error! Qwerty Type must be "
                   "used!!\n");
    return FALSE;
  }
  const BOOL bNormal = inputType == EDIT_INPUTTYPE_NORMAL ? (m_inputTypeCategory & 0x01) != 0
                                                          : (m_inputTypeCategory & 0x02) != 0;
  if (!bNormal) {
    _SysSaveAssertMsg(
        "CWsVirtualEditPad::checkInputType : Appl. Setting Error! Input Type Category and "
        "inputType are Mismatched!\n");
    REQUIRE_TEXT(FALSE, "bNormal");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsVirtualEditPad::EditRefresh() {
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, m_editInfo)) {
    m_editInfo = {};
    return FALSE;
  }
  CWsEdit* pEdit = m_editInfo.pEdit;
  if (!pEdit->IsInitialized())
    SyncDrawEditor(m_hWinEdit, m_virtualEditState != VE_STATE_ADDWORD ? TRUE : FALSE);
  if (m_editInfo.windowType == WINDOW_EDITFIELD)
    EditFieldInit();
  else if (!pWindowManager->IsWindowValid(m_hWinUDBEdit) && m_virtualEditState != VE_STATE_ADDWORD)
    EditAreaInit();
  if (pEdit->GetLetterModeLock()) pEdit->SetLetterModeLockByCompute(TRUE);
  WmImeSetInputKeyType(m_pVirtualEditIMEState, CWsEdit::ConvertImeInputType(m_inputType));
  WmImeSetInputCode(m_pVirtualEditIMEState, WmImeGetInputCode(pEdit->GetImeState()));
  if (pEdit->GetOnOverlayAddWord() && *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0)
    return SetLanguage(LOC_LANG_ENGLISH);
  return SetInputModeAndAlphabetMode(m_inputType, m_inputMode, m_letterMode);
}

// ---- State bits ---------------------------------------------------------------------------

void CWsVirtualEditPad::RefreshButtonLabel(int index) {
  if (SyncIsButton(index))
    m_pLayoutManager->UpdateAlphabetButtonInputStringByCurrentInputType(index);
}

void CWsVirtualEditPad::RebuildLabels(int buttonIndex, BOOL bArea, BOOL bVe) {
  WsVEKeypadInfo* k = m_pLayoutManager->GetKeypadInfo();
  const BOOL bKeep = SyncIsButton(buttonIndex);
  const BOOL bSelected = bKeep ? k->buttonInfo[buttonIndex].bSelected : FALSE;
  const int curChar = bKeep ? k->buttonInfo[buttonIndex].iCurChar : -1;
  switch (m_inputType) {
    case EDIT_INPUTTYPE_NORMAL:
      m_pLayoutManager->UpdateNormalKeypadInputStringInfo();
      break;
    case EDIT_INPUTTYPE_QWERTY:
      m_pLayoutManager->UpdateQwertyKeypadInputStringInfo();
      break;
    case EDIT_INPUTTYPE_HARD_QWERTY:
      break;
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
      if (bArea) m_pLayoutManager->UpdateHwrKeypadInputStringInfo();
      break;
    default:
      // The full-screen edit's area variant takes every other handwriting
      // layout for one.
      if (m_inputType == EDIT_INPUTTYPE_HWR || (bVe && bArea))
        m_pLayoutManager->UpdateHwrKeypadInputStringInfo();
      break;
  }
  if (bVe) RefreshMainSoftKey();
  if (bKeep) {
    k->buttonInfo[buttonIndex].bSelected = bSelected;
    k->buttonInfo[buttonIndex].iCurChar = curChar;
  }
}

BOOL CWsVirtualEditPad::EditFieldParseStateBits() { return ParseStateBits(FALSE, FALSE); }
BOOL CWsVirtualEditPad::EditAreaParseStateBits() { return ParseStateBits(TRUE, FALSE); }

BOOL CWsVirtualEditPad::ParseStateBits(BOOL bArea, BOOL bVe) {
  const UINT32 bits = m_virtualEditStateBits;
  if (bits == 0) return FALSE;
  CWsEdit* pEdit = GetEdit();
  WsVEKeypadInfo* k = m_pLayoutManager->GetKeypadInfo();
  if (bVe && !ASSERT_TEXT(k != nullptr, "pKeypadInfo")) return FALSE;
  if (pEdit == nullptr || k == nullptr) return FALSE;
  void* pEditIme = pEdit->GetImeState();
  const BOOL bSea = *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0;
  const BOOL bViet = m_languageID == LOC_LANG_VIETNAMESE;
  BOOL bRefresh = FALSE;

  // 1. Mode or case.
  if ((bits & (SyncBit(VE_STATEBIT_MODE_CHANGED) | SyncBit(VE_STATEBIT_CAPSMODE_CHANGED))) != 0) {
    m_inputMode = pEdit->GetInputMode();
    m_letterMode = pEdit->GetLetterMode();
    bRefresh = TRUE;
    if ((bits & SyncBit(VE_STATEBIT_CAPSMODE_CHANGED)) != 0) {
      m_bFirstDrawVKeypadBG = TRUE;
      if ((bArea || bVe) && m_languageID == LOC_LANG_THAI && bSea &&
          (m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_T9)) {
        m_inputMode = (WsEditInputMode)(m_inputMode + 10);
        pEdit->SetInputMode(m_inputMode);
      }
    }
  }
  // 2. Language.
  if ((bits & SyncBit(VE_STATEBIT_LANG_CHANGED)) != 0) {
    int lang = m_languageID;
    if (pEdit->GetLanguageByCompute(&lang)) m_languageID = lang;
    m_inputMode = pEdit->GetInputMode();
    m_letterMode = pEdit->GetLetterMode();
    bRefresh = TRUE;
  }

  const BOOL bHwr =
      m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS;
  const BOOL bAlpha = SyncIsAlphaMode(m_inputMode);
  const BOOL bT9 = bArea ? SyncIsT9Mode(m_inputMode) : m_inputMode == EDIT_INPUTMODE_T9;
  const BOOL bCompositionEnd = (bits & SyncBit(VE_STATEBIT_COMPOSITION_END)) != 0;
  const BOOL bBufferChanged = (bits & SyncBit(VE_STATEBIT_BUFFER_CHANGED)) != 0;
  const int sel = k->iSelectButtonInAlpha;
  // The key whose pending character the buffer change concerns.
  const int keyInQuestion = bCompositionEnd && bAlpha ? sel : k->iCurrentButton;
  // The full-screen edit's predictive keys show the word after a commit and
  // a buffer change: the next-word key of the 12-key pad, the current key
  // of the QWERTY pad.
  auto refreshPredictiveKey = [&] {
    if (m_inputType == EDIT_INPUTTYPE_NORMAL)
      m_pLayoutManager->UpdateNormalButtonInputStringInfo(
          m_pLayoutManager->GetNormalNextButtonID());
    else if (m_inputType == EDIT_INPUTTYPE_QWERTY && SyncIsButton(k->iCurrentButton))
      m_pLayoutManager->UpdateQwertyButtonInputStringInfo(k->iCurrentButton);
  };

  // 3. A multi-tap character was committed.
  if (bCompositionEnd) {
    if (bHwr) {
      static const char* const kHwr[2][2] = {
          {"CWsVirtualEditPad::EditFieldParseStateBits : HWR is not possible on "
           "VE_STATEBIT_COMPOSITION_END.\n",
           "CWsVirtualEditPad::EditAreaParseStateBits : HWR is not possible on "
           "VE_STATEBIT_COMPOSITION_END.\n"},
          {"CWsVirtualEdit::EditFieldParseStateBits : HWR is not possible on "
           "VE_STATEBIT_COMPOSITION_END.\n",
           "CWsVirtualEdit::EditAreaParseStateBits : HWR is not possible on "
           "VE_STATEBIT_COMPOSITION_END.\n"}};
      SysDebugPrintf(WS_CODE_INFO, "%s", kHwr[bVe ? 1 : 0][bArea ? 1 : 0]);
    } else if (bAlpha) {
      if (!SyncIsButton(sel)) {
        static const char* const kSel[2][2] = {
            {"CWsVirtualEditPad::editFieldParseStateBits : invalid SelectButtonInAlpha Index %d\n",
             "CWsVirtualEditPad::editAreaParseStateBits : invalid SelectButtonInAlpha Index %d\n"},
            {"CWsVirtualEdit::editFieldParseStateBits : invalid SelectButtonInAlpha Index %d\n",
             "CWsVirtualEdit::editAreaParseStateBits(): invalid SelectButtonInAlpha Index %d\n"}};
        _SysSaveAssertMsg(kSel[bVe ? 1 : 0][bArea ? 1 : 0], sel);
        REQUIRE_TEXT(FALSE, "(0)");
        return FALSE;
      }
      const int cur = k->iCurrentButton;
      if (WmImeGetWordLen(pEditIme) != 0) {
        if (cur != sel && SyncIsButton(cur) && k->buttonInfo[cur].bSelected) {
          k->buttonInfo[cur].bSelected = FALSE;
          k->buttonInfo[cur].iCurChar = -1;
          RefreshButtonLabel(cur);
        }
      } else {
        if (k->buttonInfo[sel].iCurChar != -1) {
          k->buttonInfo[sel].iCurChar = -1;
          k->buttonInfo[sel].bSelected = FALSE;
        }
        RefreshButtonLabel(sel);
        // The full-screen edit's Vietnamese tone key is drawn again at once.
        if (bVe && bArea && bViet && sel == 10) ShowButtonNow(10);
      }
      const int prev = k->iPreviousButton;
      if (SyncIsButton(prev) && prev != sel && k->buttonInfo[prev].bSelected) {
        k->buttonInfo[prev].bSelected = FALSE;
        k->buttonInfo[prev].iCurChar = -1;
        RefreshButtonLabel(prev);
      }
    } else if (bVe && bT9) {
      refreshPredictiveKey();
    }
  }

  // 4. A word began: the next-word key of the 12-key predictive pad.
  if ((bits & SyncBit(VE_STATEBIT_COMPOSITION_BEGIN)) != 0 && bT9 &&
      m_inputType == EDIT_INPUTTYPE_NORMAL)
    m_pLayoutManager->UpdateNormalButtonInputStringInfo(m_pLayoutManager->GetNormalNextButtonID());

  // 5. The buffer changed.
  if (bBufferChanged) {
    if (bAlpha) {
      if (WmImeGetWordLen(pEditIme) == 1 && SyncIsButton(keyInQuestion)) {
        MCHAR ch[2] = {0, 0};
        int index = -1;
        if (!pEdit->GetCompositionCharInAlphaMode(ch) || ch[0] == 0 ||
            !m_pLayoutManager->GetMTapButtonInputCharID(ch, keyInQuestion, &index))
          return FALSE;
        WsVEButtonInfo& b = k->buttonInfo[keyInQuestion];
        if (index > b.nTotalChar) {
          _SysSaveAssertMsg("nCurObj = %d \t nTotChar = %d\n", index, b.nTotalChar);
          REQUIRE_TEXT(FALSE, bArea ? "nCurObj <= pButtonInfo[curButtonIndex].nTotalChar"
                                    : "nCurObj<=pButtonInfo[curButtonIndex].nTotalChar");
          return FALSE;
        }
        b.iCurChar = index;
        RefreshButtonLabel(keyInQuestion);
        if (bViet && keyInQuestion != 10 && !(bVe && bArea)) RefreshButtonLabel(10);
      }
      // The full-screen edit's area keeps the Vietnamese tone key in step
      // whatever the word's length.
      if (bVe && bArea && bViet && keyInQuestion != 10) RefreshButtonLabel(10);
    } else if (bT9) {
      if (bVe)
        refreshPredictiveKey();
      else if (m_inputType == EDIT_INPUTTYPE_NORMAL)
        m_pLayoutManager->UpdateNormalButtonInputStringInfo(
            m_pLayoutManager->GetNormalNextButtonID());
      else if (!bArea && m_inputType == EDIT_INPUTTYPE_QWERTY && SyncIsButton(k->iCurrentButton))
        m_pLayoutManager->UpdateQwertyButtonInputStringInfo(k->iCurrentButton);
    } else if (bArea && (m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
                         m_inputMode == EDIT_INPUTMODE_CHINESE_S_Stroke)) {
      m_bFirstDrawVKeypadBG = TRUE;
    }
  }

  // 6. The cursor moved (edit field; both editors of the full-screen edit).
  if ((!bArea || bVe) && (bits & SyncBit(VE_STATEBIT_CURSOR_MOVED)) != 0) {
    if (bViet && bAlpha && m_inputType == EDIT_INPUTTYPE_NORMAL) RefreshButtonLabel(10);
    m_bFirstDrawVKeypadBG = TRUE;
  }

  // 7. The whole keypad's labels follow a mode, case or language change.
  if (bRefresh) {
    const BOOL bRebuild = bArea ? (SyncIsAlphaMode(m_inputMode) || SyncIsT9Mode(m_inputMode))
                                : (k->type == 0 || k->type == 1 || k->type == 4 || k->type == 5);
    if (bRebuild) RebuildLabels(keyInQuestion, bArea, bVe);
  }
  return TRUE;
}

void CWsVirtualEditPad::ShowButtonNow(int index) {
  const HGC hGC = WmCreateClientGC(m_hWinMainSimple);
  if (hGC == -1) return;
  m_pLayoutManager->DrawNormalQwertyButton(hGC, index);
  const WmRect& rc = m_pLayoutManager->GetKeypadInfo()->buttonInfo[index].rcSelected;
  WmShowGCRectArea(hGC, rc.x, rc.y + m_keypadRect.y, rc.w, rc.h);
  WmDeleteGC(hGC);
}
