// The symbol module of the 12-key keypad (CWsVirtualEditNormalModule.h):
// nine symbol keys per page, a page indicator and keys for the previous
// and next page. Past the last page of the symbols the pad turns to the
// text emoticons (and back), so the two sets read as one run of ten
// pages. A symbol key types its symbol (an emoticon whole); the stored
// line feed of the editor types a line feed only where one is allowed.
//
// Relies on the shared keypad-module base, the keypad window, its layout
// and module managers, and the abstract editor.
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"

namespace {
constexpr const char* kSymName = "CWsVirtualEditNormalSymModule";
constexpr MCHAR kStoredLineFeed = 0x20AF;

bool SymPageKey(int key) {
  return key == WS_VE_SYMBOL || key == WS_VE_CMD_SYMPAGE || key == WS_VE_CMD_UPSYM ||
         key == WS_VE_CMD_DOWNSYM;
}
}  // namespace

BOOL CWsVirtualEditNormalSymModule::Init() {
  if (m_pKeypadInfo == nullptr) return FALSE;
  m_pKeypadInfo->iCurrrentSYMPage = 0;
  const int n = LayOutButtons();
  for (int i = 0; i < n; i++) Caption(m_pButtonInfo[i], i);
  m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

void CWsVirtualEditNormalSymModule::Caption(WsVEButtonInfo& b, int i) {
  const int key = b.buttonEventType;
  if (key == WS_VE_CMD_SYMPAGE &&
      m_pVirtualEditPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON &&
      m_pKeypadInfo->iCurrrentSYMPage >= m_pKeypadInfo->nSYMPage)
    m_pKeypadInfo->iCurrrentSYMPage = 0;
  if (key != WS_VE_SYMBOL) {
    b.mszTitleChar[0] = 0;
    b.mszInputChar[0] = 0;
  }
  if (SymPageKey(key)) {
    b.mszInputChar[0] = 0;
    m_pLayoutManager->InitNormalKeypadButtonInfo(i);
  }
  b.bDisabled = key == WS_VE_SYMBOL ? b.bDisabled : FALSE;
  switch (key) {
    case VK_HP_CLEAR:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CLEAR;
      break;
    case WS_VE_CMD_MODECHG:
      ModeCaption(b.mszInputChar, FALSE, FALSE, FALSE);
      b.veSysbmpID = VE_SYSBMP_ID_NONE;
      break;
    case WS_VE_CMD_T9:
      b.mszInputChar[0] = 'T';
      b.mszInputChar[1] = '9';
      b.mszInputChar[2] = 0;
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_OFF_BUTTON;
      b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_CURSORMOVE:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CURSORMOVE;
      break;
    case WS_VE_CMD_LAYOUTCHG:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_LAYOUTCHG;
      break;
    case WS_VE_CMD_SYMPAGE:
      b.veSysbmpID = VE_SYSBMP_ID_NONE;
      break;
    case WS_VE_CMD_UPSYM:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_PREVIOUS;
      break;
    case WS_VE_CMD_DOWNSYM:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_NEXT;
      break;
    default:
      break;
  }
}

void CWsVirtualEditNormalSymModule::FlipSymbolSet() {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->SetHwrBackupMode(EDIT_INPUTMODE_SYMBOL);
  pad->SetSymbolType(pad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON
                         ? EDIT_SYMBOLMODE_NORMAL
                         : EDIT_SYMBOLMODE_TEXTEMOTICON);
  // The symbol mode again: the module restarts with the other set on its
  // first page.
  pad->SetInputModeAndAlphabetMode(pad->GetInputType(), EDIT_INPUTMODE_SYMBOL,
                                   pad->GetLetterMode());
  m_pModuleManager->DoInit();
}

void CWsVirtualEditNormalSymModule::PageDown() {
  WsVEKeypadInfo* k = m_pKeypadInfo;
  k->iCurrrentSYMPage++;
  if (k->iCurrrentSYMPage < k->nSYMPage)
    m_pLayoutManager->UpdateSYMNormalKeypadInputStringInfo();
  else
    FlipSymbolSet();
}

void CWsVirtualEditNormalSymModule::PageUp() {
  WsVEKeypadInfo* k = m_pKeypadInfo;
  k->iCurrrentSYMPage--;
  if (k->iCurrrentSYMPage < 0) {
    FlipSymbolSet();
    k->iCurrrentSYMPage = k->nSYMPage - 1;
  }
  m_pLayoutManager->UpdateSYMNormalKeypadInputStringInfo();
}

BOOL CWsVirtualEditNormalSymModule::TouchPressed(WmState*, const WmEvent& event) {
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (b.buttonEventType == WS_VE_CMD_SYMPAGE) return FALSE;
  if (!b.bDisabled) b.bSelected = TRUE;
  return CallNextTouchPressedProc(!b.bDisabled);
}

BOOL CWsVirtualEditNormalSymModule::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  const HWIN hWinMain = MainWindowOfEdit();
  if (hWinMain == -1) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  if (info->buttonActionType == VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditNormalSymModule::touchReleased : "
                   "VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS\n");
    info->bDrawKeypad = TRUE;
    return CallNextTouchReleasedProc(hWinMain);
  }
  const int key = b.buttonEventType;
  if (key == VK_HP_CLEAR) {
    b.bSelected = FALSE;
    if (!SendKey(pState, EV_KEY_RELEASED, key, kSymName)) return FALSE;
  } else if (key == WS_VE_SYMBOL) {
    if (!b.bDisabled) {
      if (b.mszTitleChar[0] == kStoredLineFeed) {
        if (!IsDestEditField() && m_pVirtualEditPad->IsEnabledCR()) {
          const MCHAR lf[2] = {10, 0};
          InsertString(lf);
        }
      } else if (m_pVirtualEditPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON) {
        InsertString(b.mszTitleChar);
      } else {
        const MCHAR one[2] = {b.mszTitleChar[0], 0};
        InsertString(one);
      }
    }
    b.bSelected = FALSE;
  } else if (key == WS_VE_CMD_DOWNSYM) {
    PageDown();
    info->bDrawKeypad = TRUE;
  } else if (key == WS_VE_CMD_UPSYM) {
    PageUp();
    info->bDrawKeypad = TRUE;
  } else if (key != WS_VE_CMD_T9 && !b.bDisabled) {
    DoCommandKey(b);
  }
  return CallNextTouchReleasedProc(hWinMain);
}

BOOL CWsVirtualEditNormalSymModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  if (b.buttonEventType == WS_VE_CMD_SYMPAGE) return TRUE;
  if (info->buttonActionType != VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS &&
      b.buttonEventType == VK_HP_CLEAR &&
      !SendKey(pState, EV_KEY_LONGPRESSED, VK_HP_CLEAR, kSymName))
    return FALSE;
  return CallNextTouchLongPressedProc();
}
