// The dial actions (CDialAppAction.h).
//
// Relies on the module manager, the dial checks, the call service, the
// idle shell's parser, the boot manager, the phone status, the widgets'
// topmost main window, the text converter and the NV items.
#include "CDialAppAction.h"

#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "CDialUtil.h"
#include "CDialUtilUiMenu.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "WsMainCIF.h"
#include "callsvc/CallSvc.h"
#include "idleshell/PshParse.h"
#include "wmtext/WmText.h"

namespace {

BOOL Present(const char* pszDialInput, const char* fn) {
  if (!REQUIRE_TEXT(pszDialInput != nullptr, "pszDialInput != NULL")) return FALSE;
  if (pszDialInput[0] == '\0') {
    SysDebugPrintf(DIAL_DBG, "CDialAppAction::%s: empty input\n", fn);
    return FALSE;
  }
  return TRUE;
}

// Whether the module runs, started first when it does not.
BOOL Reach(DID did) {
  if (DllIsAccessible(did) || DllExecute(did, DID_DIAL)) return TRUE;
  SysDebugPrintf(DIAL_DBG, "CDialAppAction::SendDispatch: module 0x%X cannot start\n",
                 (unsigned)did);
  return FALSE;
}

}  // namespace

int CDialAppAction::SendDispatch(DID did, unsigned long action, unsigned long param1,
                                 unsigned long param2, void* pParam3) {
  if (!Reach(did)) return 0;
  return DllCallDispatch(did, (UINT32)action, param1, param2, pParam3);
}

void CDialAppAction::DestroyDialApp() { DllExit(DID_DIAL); }

int CDialAppAction::SendAppAction(DialAppActionType, int, int, void*) { return 1; }

int CDialAppAction::SendCallRequest(DID did, unsigned long action, int kind, const char* pszNumber,
                                    unsigned long param1) {
  SendDispatch(did, action, param1, (unsigned long)kind,
               const_cast<void*>(static_cast<const void*>(pszNumber)));
  return 1;
}

int CDialAppAction::CheckSpeedDialNumber(const char* pszDigits) {
  if (pszDigits == nullptr) return 0;
  if (std::strpbrk(pszDigits, "*+P") != nullptr) return 0;
  if (std::strchr(pszDigits, '#') != nullptr && std::strlen(pszDigits) > 2) return 0;
  return 1;
}

int CDialAppAction::SendVoiceCall(int byLongPress, const char* pszDialInput) {
  if (!Present(pszDialInput, "SendVoiceCall")) return 0;
  const BOOL bNoSim = DialIsNoSim();
  const size_t len = std::strlen(pszDialInput);
  // 1. One character.
  if (len == 1) {
    const char c = pszDialInput[0];
    if (bNoSim) {
      CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
      DestroyDialApp();
    } else if (c < '0' || c > '9') {
      CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
      DestroyDialApp();
    } else if (c == '1') {
      SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_VOICE_REQUEST_SPEED,
                      pszDialInput, 2);
    } else if (c != '0') {
      SendSpeedDial(pszDialInput);
    }
    return 1;
  }
  // 2. Two characters: a speed dial unless it is an emergency number.
  int value = 0;
  if (len == 2) {
    const BOOL ecc = bNoSim ? CallIsEccNumberNoSim(pszDialInput) : CallIsEccNumber(pszDialInput);
    if (!ecc && CDialUtil::ReadsAsValue(pszDialInput, &value) && value >= 1 &&
        value <= (byLongPress ? 18 : 9) && CheckSpeedDialNumber(pszDialInput)) {
      SendSpeedDial(pszDialInput);
      return 1;
    }
  }
  // 3. "#n" and "#nn": the speed-dial position without its '#'.
  if ((len == 2 || len == 3) && pszDialInput[0] == '#' && pszDialInput[1] != '#') {
    if (CDialUtil::ReadsAsValue(pszDialInput + 1, &value) && value >= 1 && value <= 18 &&
        CheckSpeedDialNumber(pszDialInput + 1)) {
      SendSpeedDial(pszDialInput + 1);
      return 1;
    }
  }
  // 4. Characters a call cannot carry.
  if (!CDialUtil::IsAvailableCallNumber(pszDialInput)) {
    CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
    DestroyDialApp();
    return 1;
  }
  // 5. The hidden language codes.
  if (!bNoSim && CallCphs42Supported() == 1 &&
      CDialUtil::IsAvailableChangeLangByString(pszDialInput)) {
    CDialUtil::SetChangeLangByString(pszDialInput);
    DestroyDialApp();
    return 1;
  }
  // 6. The string's class.
  const unsigned long param1 = (unsigned long)len + 1;
  switch (PshParseGetStringState(pszDialInput)) {
    case PSH_PARSE_STRING_NUMBER:
      SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL,
                      bNoSim ? CALL_VOICE_REQUEST_NO_SIM : CALL_REQUEST_NORMAL, pszDialInput,
                      param1);
      break;
    case PSH_PARSE_STRING_SS:
      if (!bNoSim) {
        SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_REQUEST_NORMAL,
                        pszDialInput, param1);
      } else if (std::strncmp(pszDialInput, "08", 2) == 0) {
        SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_VOICE_REQUEST_NO_SIM,
                        pszDialInput, param1);
      } else {
        CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
        DestroyDialApp();
      }
      break;
    case PSH_PARSE_STRING_CLIR:
      if (!bNoSim) {
        SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_REQUEST_NORMAL,
                        pszDialInput, param1);
      } else {
        CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
        DestroyDialApp();
      }
      break;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialAppAction::SendVoiceCall: parse error\n");
      break;
  }
  return 1;
}

int CDialAppAction::SendSpeedDial(const char* pszDialInput) {
  if (!Present(pszDialInput, "SendSpeedDial")) return 0;
  if (DialIsNoSim()) {
    CDialUtil::CreateMessageBox(STR_DIAL_NO_SIM);
    DestroyDialApp();
    return 1;
  }
  if (CDialUtil::IsFactoryTestSIM()) {
    SysDebugPrintf(DIAL_DBG, "CDialAppAction::SendSpeedDial: factory test SIM\n");
    return 1;
  }
  char position[DIAL_INPUT_BUF_SIZE];
  const char* from =
      std::strlen(pszDialInput) == 2 && pszDialInput[0] == '#' ? pszDialInput + 1 : pszDialInput;
  std::snprintf(position, sizeof position, "%s", from);
  SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_VOICE_REQUEST_SPEED, position,
                  (unsigned long)std::strlen(position) + 1);
  return 1;
}

int CDialAppAction::SendVideoCall(int, const char* pszDialInput) {
  if (!Present(pszDialInput, "SendVideoCall")) return 0;
  const size_t len = std::strlen(pszDialInput);
  const unsigned long param1 = (unsigned long)len + 1;
  if (DialIsNoSim()) {
    SendCallRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, CALL_VOICE_REQUEST_NO_SIM,
                    pszDialInput, param1);
    return 1;
  }
  if (len == 1) {
    if (pszDialInput[0] >= '2' && pszDialInput[0] <= '9') {
      SendCallRequest(DID_VIDEO_CALL_APP, VIDEO_CALL_DISPATCH_CALL, CALL_VIDEO_REQUEST_SPEED,
                      pszDialInput, 2);
    } else {
      CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
      DestroyDialApp();
    }
    return 1;
  }
  if (CDialUtil::IsAvailableCallNumber(pszDialInput)) {
    SendCallRequest(DID_VIDEO_CALL_APP, VIDEO_CALL_DISPATCH_CALL, CALL_REQUEST_NORMAL, pszDialInput,
                    param1);
  } else {
    CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
    DestroyDialApp();
  }
  return 1;
}

int CDialAppAction::SendMessage(const char* pszDigits) {
  if (pszDigits == nullptr) return 0;
  // Handed over without a length, the request becomes the messenger's, which
  // takes it up later and frees it; a messenger that cannot start never gets
  // it. The text lies in the same block behind the request, so it lives as
  // long as the request and goes with it.
  if (!Reach(DID_MESSENGER)) return 1;
  UINT8* request = static_cast<UINT8*>(MemAlloc(DIAL_MSG_REQUEST_SIZE + DIAL_MSG_TEXT_SIZE));
  if (request == nullptr) return 0;
  std::memset(request, 0, DIAL_MSG_REQUEST_SIZE + DIAL_MSG_TEXT_SIZE);
  char* text = reinterpret_cast<char*>(request + DIAL_MSG_REQUEST_SIZE);
  std::snprintf(text, DIAL_MSG_TEXT_SIZE, "%s", pszDigits);
  // The request's first word points to the text; the rest is zero.
  std::memcpy(request, &text, sizeof text);
  DllCallDispatch(DID_MESSENGER, MESSENGER_DISPATCH_COMPOSE, 1, 0, request);
  return 1;
}

int CDialAppAction::SendEasySearch(const char* pszDigits) {
  if (pszDigits == nullptr || pszDigits[0] == '\0')
    SysDebugPrintf(DIAL_DBG, "CDialAppAction::SendEasySearch: no digits\n");
  return 1;
}

int CDialAppAction::SendToContact4Saving(const char* pszDigits, int param1, int param2) {
  if (pszDigits == nullptr) return 0;
  char copy[DIAL_INPUT_BUF_SIZE];
  std::snprintf(copy, sizeof copy, "%s", pszDigits);
  for (char* p = copy; *p != '\0'; ++p)
    if (*p == ' ') *p = '?';
  SendDispatch(DID_CT, CT_DISPATCH_SAVE_2, (unsigned long)(long)(INT8)param1,
               (unsigned long)(long)(INT8)param2, copy);
  return 1;
}

UINT16 CDialAppAction::GetContactStatus() {
  UINT16 status = 0;
  SendDispatch(DID_CT, CT_DISPATCH_STATUS, 1, 0, &status);
  return status;
}

int CDialAppAction::SaveToContact(const char* pszDigits, int storage) {
  if (pszDigits == nullptr) return 0;
  if (!CDialUtil::IsSavableLength(pszDigits)) {
    CDialUtil::CreateMessageBox(STR_DIAL_TOO_LONG_TO_SAVE);
    return 1;
  }
  const UINT16 status = GetContactStatus();
  if (storage == DIAL_STORAGE_PHONE) {
    if ((status & CT_STATUS_PHONE_FULL_KIND0) && (status & CT_STATUS_PHONE_FULL_KIND1)) {
      CDialUtilUiOptionCTMemoryFull::CreateMsgBox(pszDigits, 0);
      return 1;
    }
    return SendToContact4Saving(pszDigits, 0, 2);
  }
  if ((status & CT_STATUS_SIM_FULL_KIND0) && (status & CT_STATUS_SIM_FULL_KIND1)) {
    CDialUtil::CreateMessageBox(STR_SIM_PHONEBOOK_FULL);
    return 1;
  }
  return SendToContact4Saving(pszDigits, 0, 4);
}

int CDialAppAction::SetActionSharpKey(const char* pszDigits) {
  if (pszDigits == nullptr || std::strlen(pszDigits) <= 1) {
    SysDebugPrintf(DIAL_DBG, "CDialAppAction::SetActionSharpKey: one character or less\n");
    return 0;
  }
  const size_t len = std::strlen(pszDigits);
  // 1. Dial by phonebook position: digits, then '#'.
  if (CDialUtil::IsOnlyDigitsInput(pszDigits)) {
    if (!DialIsNoSim())
      SendDispatch(DID_CT, CT_DISPATCH_DIAL_BY_INDEX, (unsigned long)len, 0,
                   const_cast<char*>(pszDigits));
    return 1;
  }
  // 2. Service codes of the administration application.
  MCHAR wide[DIAL_SERVICE_CODE_UCS2_BYTES / sizeof(MCHAR)];
  std::memset(wide, 0, sizeof wide);
  WmConvert2PCode(wide, (INT32)sizeof wide, pszDigits);
  const int result = SendDispatch(DID_ADMIN, ADMIN_DISPATCH_SERVICE_CODE, 0, 0, wide);
  if (result == DIAL_ADMIN_NO_SIM_MODE_ON || result == DIAL_ADMIN_NO_SIM_MODE_OFF) {
    NvWriteInt(NV_SI_NO_SIM_MODE, result == DIAL_ADMIN_NO_SIM_MODE_ON ? 1 : 0);
    CDialUtil::CreateMessageBox(STR_RESTART);
    BmReset();
    return 1;
  }
  if (result > 0) return 1;
  // 3. Lock-code procedures.
  if (PshParseGetStringState(pszDigits) != PSH_PARSE_STRING_LOCK_CODE) return 1;
  if (DialIsNoSim()) {
    SysDebugPrintf(DIAL_DBG, "CDialAppAction::SetActionSharpKey: lock code without a SIM\n");
    return 1;
  }
  if (std::strchr(pszDigits, ' ') != nullptr) {
    CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
    return 1;
  }
  if (PshParseValidateLockString(pszDigits) == 1)
    SendDispatch(
        DID_PHONE_LOCK, PHONE_LOCK_DISPATCH_CODE,
        (unsigned long)_WsGetTopmostMainWindowByZOrder(SCREEN_0, TRUE, (char*)__FILE__, __LINE__),
        0, const_cast<char*>(pszDigits));
  return 1;
}

int CDialAppAction::SetProfileChange() {
  SendDispatch(DID_SETTING, SETTING_DISPATCH_PROFILE, 0, 0, nullptr);
  return 1;
}
