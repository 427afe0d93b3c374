// The pinyin and stroke modules of the 12-key keypad
// (CWsVirtualEditNormalModule.h). The keys send their key codes to the
// editor, whose Chinese input front end builds the spelling or the
// strokes and offers the candidates; '*' gives the tone (pinyin) and '#'
// the space or enter of the selection. Before drawing, the mode button
// (10) shows whether the candidate box selects characters or spellings,
// and button 11 reads "Div" while a spelling is being typed.
//
// Relies on the shared keypad-module base, the keypad window and its
// layout manager, the abstract editor and the engine's Chinese input.
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"
#include "TimeMgr.h"
#include "wmtext/WmImeChn.h"

namespace {
constexpr int kChnModeButton = 10;
constexpr int kChnSpellButton = 11;
}  // namespace

BOOL CWsVirtualEditNormalChnModule::Init() {
  const int n = LayOutButtons();
  for (int i = 0; i < n; i++) Caption(m_pButtonInfo[i], i);
  if (m_pLayoutManager != nullptr) m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

void CWsVirtualEditNormalChnModule::Caption(WsVEButtonInfo& b, int i) {
  m_pLayoutManager->InitNormalKeypadButtonInfo(i);
  CaptionLetterPad(b, m_bStroke ? kStroke : kPinyin);
}

BOOL CWsVirtualEditNormalChnModule::Draw(HGC hGC) {
  WsEditWindowInfo info = {};
  if (m_pKeypadInfo != nullptr && m_pKeypadInfo->nTotalButton > kChnSpellButton &&
      CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) {
    CWsEdit* pEdit = info.pEdit;
    WsVEButtonInfo& mode = m_pButtonInfo[kChnModeButton];
    const BOOL bBox = *pEdit->GetSEAMode(SEAM_bDrawSelectionBox) != 0;
    if (bBox && *pEdit->GetSEAMode(SEAM_bCHNCharSelectMode) != 0 &&
        *pEdit->GetSEAMode(SEAM_bDrawSpellIndex) != 0) {
      mode.mszInputChar[0] = 0;
      mode.veSysbmpID = VE_SYSBMP_ID_NORMAL_BG_PINYIN;
    } else if (bBox) {
      mode.mszInputChar[0] = 0;
      mode.veSysbmpID = VE_SYSBMP_ID_NORMAL_BG_INDEX;
    } else {
      mode.veSysbmpID = VE_SYSBMP_ID_NONE;
    }
    if (m_pVirtualEditPad->GetInputMode() == OwnMode()) {
      WsVEButtonInfo& spell = m_pButtonInfo[kChnSpellButton];
      if (_WmImeCHNGetSpellLen(pEdit->GetImeState()) >= 1) {
        const MCHAR div[4] = {'D', 'i', 'v', 0};
        for (int c = 0; c < 4; c++) spell.mszInputChar[c] = div[c];
        spell.veSysbmpID = VE_SYSBMP_ID_NONE;
      } else {
        spell.mszInputChar[0] = 0;
        spell.veSysbmpID = VE_SYSBMP_ID_NORMAL_SPACE_ENTER;
      }
    }
  }
  return CWsVirtualEditNormalModule::Draw(hGC);
}

BOOL CWsVirtualEditNormalChnModule::TouchPressed(WmState*, const WmEvent& event) {
  const ULONG start = TmGetElapsedTime();
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (!b.bDisabled) b.bSelected = TRUE;
  const BOOL bOk = CallNextTouchPressedProc(!b.bDisabled && DrawsKeyOnPress(b, TRUE));
  PrintPressTime(m_bStroke ? "VENormalStroke" : "VENormalPinyin", start);
  return bOk;
}

BOOL CWsVirtualEditNormalChnModule::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  const HWIN hWinMain = MainWindowOfEdit();
  if (hWinMain == -1) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  BOOL bLong = FALSE, bSkip = FALSE;
  if (ReleaseBlocked(b, Name(), &bLong, &bSkip)) {
    if (bLong || bSkip) m_pModuleEventInfo->bResetSelectFlag = TRUE;
  } else if (!ReleaseLetterPad(pState, b, m_bStroke ? kStroke : kPinyin, Name())) {
    return FALSE;
  }
  return CallNextTouchReleasedProc(hWinMain);
}

BOOL CWsVirtualEditNormalChnModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (m_pModuleEventInfo->buttonActionType != VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS &&
      !LongPressLetterPad(pState, b, m_bStroke ? kStroke : kPinyin, Name()))
    return FALSE;
  return CallNextTouchLongPressedProc();
}
