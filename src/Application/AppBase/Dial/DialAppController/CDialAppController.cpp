// The dialler's application controller (CDialAppController.h).
//
// Relies on the main screen, the key commands, the quick search, the dial
// actions and checks, the application manager, the resource tables and
// strings, the phone status and the flip device.
#include "CDialAppController.h"

#include <cstring>

#include "CDialAppAction.h"
#include "CDialMainView.h"
#include "CDialPadView.h"
#include "CDialQuickSearchFrame.h"
#include "CDialUtil.h"
#include "CDialUtilUiMenu.h"
#include "DevFlip.h"
#include "DialRsrc.h"
#include "appmgr/AppMgr.h"

CDialAppController::CDialAppController(CMEventHandler* pOwner)
    : CMAppController(pOwner),
      m_pDialMainModel(nullptr),
      m_pDialMainView(nullptr),
      m_pDialMainController(nullptr) {
  RsrcFormInit(DIAL_RSRC_APP, "FORM_ID_DIAL", DialRsrcForm240x320, DialRsrcForm320x240,
               SCREEN_MAIN);
  RsrcInt32Init(DIAL_RSRC_APP, "FORM_ID_DIAL", DialRIntForm240x320, DialRIntForm320x240,
                SCREEN_MAIN);
}

CDialAppController::~CDialAppController() {
  // The storage choice and the balloon are single instances that outlive
  // no dialler run; they go first, while the main window they lie over
  // still exists (the menus and boxes go with the key commands).
  CDialUtilUiSelectTypeBox::Destroy();
  CDialUtil::Destroy();
  delete m_pDialMainView;
  m_pDialMainView = nullptr;
  delete m_pDialMainController;
  m_pDialMainController = nullptr;
  delete m_pDialMainModel;
  m_pDialMainModel = nullptr;
}

BOOL CDialAppController::InitInstance(int, DialDispatchType) {
  ASSERT_TEXT(
      m_pDialMainModel == nullptr && m_pDialMainView == nullptr && m_pDialMainController == nullptr,
      "m_pDialMainModel == NULL && m_pDialMainView == NULL && m_pDialMainController == NULL");
  m_pDialMainModel = new CDialMainModel();
  m_pDialMainView = new CDialMainView();
  m_pDialMainController = new CDialMainController();
  if (m_pDialMainModel == nullptr || m_pDialMainView == nullptr || m_pDialMainController == nullptr)
    return FALSE;
  m_pDialMainView->SetModel(m_pDialMainModel);
  m_pDialMainView->SetMainView(m_pDialMainModel, m_pDialMainController);
  m_pDialMainController->Create(m_pDialMainView);
  m_pDialMainController->SetModel(m_pDialMainModel);
  return TRUE;
}

void CDialAppController::OnHide(WmEvent*) {
  SysDebugPrintf(DIAL_DBG, "CDialAppController::OnHide\n");
}

void CDialAppController::DrawAndShow() {
  m_pDialMainView->Draw();
  m_pDialMainView->Show();
}

BOOL CDialAppController::BringToFront() {
  const AmEventHandler hEHApp = AmGetMainAppEHFromAID(AID_DIAL);
  if (hEHApp == AM_EH_NONE) {
    SysDebugPrintf(DIAL_DBG, "CDialAppController::OnCommand: hEHApp == INVALID_HOBJ\n");
    return FALSE;
  }
  const AmEventHandler hSub = AmGetSubAppEH(hEHApp);
  if (hSub != AM_EH_NONE) AmCloseAppFromEH(hSub, 0);
  AmSetCurrentMainAppFromEH(hEHApp, 1, 1);
  return TRUE;
}

BOOL CDialAppController::OpenDialler(const char* pszNumber) {
  const BOOL bWindow = m_pDialMainView->GetWndHandle() != -1;
  const BOOL bValid = AmIsMainAppValidFromAID(AID_DIAL) == 1;
  if (bWindow && bValid) {
    if (pszNumber == nullptr) {
      const AmEventHandler hEHApp = AmGetMainAppEHFromAID(AID_DIAL);
      if (hEHApp == AM_EH_NONE) {
        SysDebugPrintf(DIAL_DBG, "CDialAppController::OnCommand: hEHApp == INVALID_HOBJ\n");
        return FALSE;
      }
      AmSetMainAppShowState(hEHApp, 1);
      return TRUE;
    }
    if (!BringToFront()) return FALSE;
    m_pDialMainController->OnSetDialString(pszNumber);
    DrawAndShow();
    m_pDialMainView->ShowMainFirst();
    return TRUE;
  }
  m_pDialMainView->CreateMainWindow();
  m_pDialMainView->CreateDialView();
  m_pDialMainController->OnSetDialString(pszNumber != nullptr ? pszNumber : "");
  DrawAndShow();
  m_pDialMainView->ShowMainFirst();
  return TRUE;
}

BOOL CDialAppController::InputKey(UINT16 key, UINT16 type) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.key.type = type;
  ev.key.keyCode = key;
  ev.key.hDestWindow = -1;
  ev.key.hDestEventHandler = GetOwner() != nullptr ? GetOwner()->GetHandle() : INVALID_HOBJ;
  if (m_pDialMainView->GetWndHandle() == -1) {
    m_pDialMainView->CreateMainWindow();
    m_pDialMainView->CreateDialView();
  } else if (AmIsMainAppValidFromAID(AID_DIAL) == 1) {
    if (!BringToFront()) return FALSE;
  } else {
    return TRUE;
  }
  m_pDialMainController->InvokeKeyEvent(&ev);
  DrawAndShow();
  m_pDialMainView->ShowMainFirst();
  return TRUE;
}

BOOL CDialAppController::OnCommand(unsigned long action, int param1, int param2, void* pParam3) {
  if (m_pDialMainView == nullptr || m_pDialMainController == nullptr) return FALSE;
  switch (action) {
    case DIAL_DISPATCH_OPEN:
    case DIAL_DISPATCH_NORMAL_DIAL: {
      // The number, bounded by the block's length when the caller gave one.
      char number[DIAL_INPUT_BUF_SIZE];
      const char* pszNumber = nullptr;
      if (pParam3 != nullptr) {
        const size_t limit =
            param2 > 0 && param2 < DIAL_INPUT_LEN_MAX ? (size_t)param2 : (size_t)DIAL_INPUT_LEN_MAX;
        const size_t n = strnlen(static_cast<const char*>(pParam3), limit);
        std::memcpy(number, pParam3, n);
        number[n] = '\0';
        pszNumber = number;
      }
      return OpenDialler(pszNumber);
    }
    case DIAL_DISPATCH_INPUT_KEY:
      return InputKey((UINT16)param1, (UINT16)param2);
    case DIAL_DISPATCH_DESTROY:
      CDialAppAction::DestroyDialApp();
      return TRUE;
    case DIAL_DISPATCH_REFRESH:
      if (param1 == 1) DrawAndShow();
      return TRUE;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialAppController::OnCommand: action 0x%lX ignored\n", action);
      return TRUE;
  }
}

// ---- Answers --------------------------------------------------------------------------------

BOOL CDialAppController::OnResponse(WmEvent* pEvent) {
  const WmControlEvent& c = pEvent->control;
  switch (c.action) {
    case PHONE_SHELL_DISPATCH_IDLE:
    case SETTING_DISPATCH_PROFILE:
      CDialAppAction::DestroyDialApp();
      break;
    case PHONE_LOCK_DISPATCH_UNLOCK:
      if (c.retCode == PHONELOCK_RESULT_UNLOCKED) {
        CDialAppAction::SendDispatch(DID_SETTING, SETTING_DISPATCH_AFTER_UNLOCK, 0, 0, nullptr);
        CDialQuickSearchFrame::Instance()->ReCreateQuickSearch();
      }
      break;
    case CT_DISPATCH_SAVE_1:
    case CT_DISPATCH_SAVE_2:
    case CT_DISPATCH_PICK:
    case CT_DISPATCH_DIAL_BY_INDEX:
    case CT_DISPATCH_DB_SEARCH_ENTRY_INFO:
      CDialQuickSearchFrame::Instance()->DestroyQuickSearch();
      OnContactResponse(c);
      break;
    case VOICE_CALL_DISPATCH_CALL:
      OnVoiceCallResponse(c);
      break;
    case VIDEO_CALL_DISPATCH_CALL:
      OnVideoCallResponse(c);
      break;
    case CALL_DISPATCH_SS_SEND_STRING:
      if (c.retCode == CALL_SS_RESULT_SENT) CDialAppAction::DestroyDialApp();
      break;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: action 0x%X\n", (unsigned)c.action);
      break;
  }
  return TRUE;
}

void CDialAppController::OnContactResponse(const WmControlEvent& c) {
  switch (c.action) {
    case CT_DISPATCH_SAVE_1:
    case CT_DISPATCH_SAVE_2:
      if (c.retCode == CT_RESP_SAVED) {
        CDialUtil::CreateMessageBox(STR_DIAL_SAVED_EXIT);
        CDialAppAction::DestroyDialApp();
      }
      return;
    case CT_DISPATCH_PICK:
      if (c.retCode == CT_RESP_SUCCESS && c.pParam3 != nullptr) {
        char number[DIAL_INPUT_BUF_SIZE];
        const size_t n = strnlen(static_cast<const char*>(c.pParam3), DIAL_INPUT_LEN_MAX);
        std::memcpy(number, c.pParam3, n);
        number[n] = '\0';
        m_pDialMainController->OnSetDialString(number);
        DrawAndShow();
      }
      return;
    case CT_DISPATCH_DIAL_BY_INDEX:
      switch (c.retCode) {
        case CT_RESP_SUCCESS:
          CDialAppAction::DestroyDialApp();
          return;
        case CT_RESP_INDEX_EMPTY:
          CDialUtil::CreateMessageBox(STR_DIAL_INDEX_EMPTY);
          return;
        case CT_RESP_NO_SIM_ENTRY:
          CDialUtil::CreateMessageBox(STR_DIAL_INDEX_NO_SIM_ENTRY);
          return;
        case CT_RESP_INDEX_INVALID:
          CDialUtil::CreateMessageBox(STR_DIAL_INDEX_INVALID);
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: contacts 0x%X result %d\n",
                 (unsigned)c.action, c.retCode);
}

void CDialAppController::CallTextOrOpenFlip() {
  if (FlipIsOpened()) {
    CDialUtil::CreateMessageBox(STR_OPEN_FLIP);
    return;
  }
  MCHAR* text = RsrcLoadString(STR_SUBSHELL_CALL_TEXT);
  int units = 0;
  while (text != nullptr && text[units] != 0) ++units;
  CDialAppAction::SendDispatch(DID_SUB_SHELL, SUB_SHELL_DISPATCH_TEXT, 0,
                               (unsigned long)(units + 1) * sizeof(MCHAR), text);
}

void CDialAppController::OnVoiceCallResponse(const WmControlEvent& c) {
  const int kind = (int)c.param2;
  const int r = c.retCode;
  auto exitAfter = [](int stringId) {
    CDialUtil::CreateMessageBox(stringId);
    CDialAppAction::DestroyDialApp();
  };
  if (kind == CALL_VOICE_REQUEST_NO_SIM) {
    if (r == VOICE_CALL_RESULT_PLACED) {
      CDialAppAction::DestroyDialApp();
    } else if (r == VOICE_CALL_RESULT_NO_SIM) {
      CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
    } else {
      SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: no-SIM call result %d\n", r);
      CDialAppAction::DestroyDialApp();
    }
    return;
  }
  const BOOL normal = kind == CALL_REQUEST_NORMAL || kind == CALL_REQUEST_NORMAL_2;
  const BOOL speed = kind == CALL_VOICE_REQUEST_SPEED;
  const BOOL pinLock = kind == CALL_VOICE_REQUEST_PIN_LOCK;
  if (!normal && !speed && !pinLock) return;
  switch (r) {
    case VOICE_CALL_RESULT_NOT_PLACED:
      if (speed && !DialIsNoSim())
        CDialUtil::CreateMessageBox(STR_DIAL_NO_SPEED_DIAL);
      else if (pinLock)
        CDialUtil::CreateMessageBox(STR_PIN_BLOCKED);
      else
        SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: call result 0\n");
      return;
    case VOICE_CALL_RESULT_PLACED:
      CDialAppAction::DestroyDialApp();
      return;
    case VOICE_CALL_RESULT_FAILED:
      if (normal)
        exitAfter(STR_CALL_FAILED);
      else
        CDialUtil::CreateMessageBox(STR_CALL_FAILED);
      return;
    case VOICE_CALL_RESULT_VOICEMAIL:
      if (speed)
        CDialAppAction::SendDispatch(DID_MESSENGER, MESSENGER_DISPATCH_VOICEMAIL, 0, 0, nullptr);
      else
        SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: call result 3\n");
      return;
    case VOICE_CALL_RESULT_NOT_CALLABLE:
      if (normal)
        exitAfter(STR_DIAL_NOT_CALLABLE);
      else
        CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
      return;
    case VOICE_CALL_RESULT_NO_SIM:
      if (normal)
        exitAfter(STR_DIAL_NOT_CALLABLE);
      else
        CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
      return;
    case VOICE_CALL_RESULT_FLIP:
      if (speed) {
        SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: speed dial result 8\n");
        return;
      }
      CallTextOrOpenFlip();
      if (normal) CDialAppAction::DestroyDialApp();
      return;
    case VOICE_CALL_RESULT_BARRED:
      if (normal)
        exitAfter(STR_CALL_BARRED);
      else
        CDialUtil::CreateMessageBox(STR_CALL_BARRED);
      return;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: call result %d\n", r);
      return;
  }
}

void CDialAppController::OnVideoCallResponse(const WmControlEvent& c) {
  const int kind = (int)c.param2;
  const int r = c.retCode;
  if (kind == CALL_VIDEO_REQUEST_SPEED) {
    switch (r) {
      case VIDEO_CALL_RESULT_NOT_PLACED:
        if (DialIsNoSim())
          SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: video speed dial, no SIM\n");
        else
          CDialUtil::CreateMessageBox(STR_DIAL_NO_SPEED_DIAL);
        return;
      case VIDEO_CALL_RESULT_FAILED:
        CDialUtil::CreateMessageBox(STR_CALL_FAILED);
        CDialAppAction::DestroyDialApp();
        return;
      case VIDEO_CALL_RESULT_PLACED:
      case VIDEO_CALL_RESULT_SPEED_DONE:
        CDialAppAction::DestroyDialApp();
        return;
      default:
        break;
    }
  } else if (kind >= CALL_REQUEST_NORMAL && kind <= CALL_VOICE_REQUEST_NO_SIM) {
    switch (r) {
      case VIDEO_CALL_RESULT_NOT_PLACED:
        return;
      case VIDEO_CALL_RESULT_PLACED:
        CDialAppAction::DestroyDialApp();
        return;
      case VIDEO_CALL_RESULT_FAILED:
        CDialUtil::CreateMessageBox(STR_CALL_FAILED);
        CDialAppAction::DestroyDialApp();
        return;
      case VIDEO_CALL_RESULT_FLIP:
        CallTextOrOpenFlip();
        CDialAppAction::DestroyDialApp();
        return;
      default:
        break;
    }
  }
  SysDebugPrintf(DIAL_DBG, "CDialAppController::OnResponse: video call kind %d result %d\n", kind,
                 r);
}
