// The OEM telephony network-text port (OemTapiNetText.h): the service's
// short-message and broadcast requests forwarded to the short-message
// adaptation, and received messages, broadcast pages, send results and
// memory states handed to the service in a network-text context.
//
// A context the port creates goes to the service with its event, or back
// with TapiDestroyContext when no event follows.
//
// Relies on the telephony service, the short-message adaptation
// (ModemNimbNetText.h), the boot manager's power-off state, the memory
// manager and the system base.
#include "OemTapiNetText.h"

#include <cstring>

#include "AcNumber.h"
#include "BootMgr.h"
#include "MemMgr.h"
#include "ModemNimbNetText.h"
#include "OemTapiCall.h"

namespace {

constexpr UINT16 kLcFirst = 0xA000;  // broadcast identifiers of the extended service
constexpr UINT16 kLcLast = 0xAFFF;

bool Lc(UINT16 id) { return id >= kLcFirst && id <= kLcLast; }

}  // namespace

// ---- Requests -----------------------------------------------------------------------------------

BOOL OemTapiSendNetText(TapiNetText* pNetText) {
  if (pNetText == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSendNetText:(handle:%d,len:%u)\n",
                 static_cast<int>(pNetText->hNetText), static_cast<unsigned>(pNetText->msgLength));
  return ModemNimbNetTextSendNetText(pNetText);
}

BOOL OemTapiNetTextConnectDTC() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextConnectDTC:()\n");
  OemTapiNetTextConnectDTCCnf(TAPI_NETTEXT_DTC_CONNECTED);
  return TRUE;
}

BOOL OemTapiNetTextDisconnectDTC() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextDisconnectDTC:()\n");
  OemTapiNetTextConnectDTCCnf(TAPI_NETTEXT_DTC_DISCONNECTED);
  return TRUE;
}

BOOL OemTapiNetTextAutoDisconnectDTC() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextAutoDisconnectDTC( ) does not do anything\n");
  return TRUE;
}

BOOL OemTapiSetNetTextMemoryAvailable(BOOL bAvailable) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetNetTextMemoryAvailable:(available:%d)\n", bAvailable);
  ModemNimbSetNetTextMemoryAvailable(bAvailable);
  return TRUE;
}

BOOL OemTapiRefreshNetTextSimMemory(TapiNetTextRefreshOperationType operation, INT32 index) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiRefreshNetTextSimMemory:(operation:%u,index:%d)\n",
                 static_cast<unsigned>(operation), static_cast<int>(index));
  __ModemNimbNetTextRefreshNetTextSimMemory(operation, index);
  return TRUE;
}

BOOL OemTapiSetNetTextCBSetting(TapiNetTextCBSetting* pSetting) {
  if (pSetting == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetNetTextCBSetting:(receive:%d,all:%d,count:%d)\n",
                 pSetting->bCbRcvEnable, pSetting->bCbAllChannelEnable,
                 static_cast<int>(pSetting->nCbmiCount));
  return ModemNimbNetTextSetNetTextCBSetting(pSetting);
}

BOOL OemTapiDeleteNetTextCB(TapiNetTextDeleteCBParam* /*pParam*/) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiDeleteNetTextCB:()\n");
  return TRUE;
}

BOOL OemTapiNetTextSIMFullInd(INT32 condition) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextSIMFullInd:(condition:%d)\n",
                 static_cast<int>(condition));
  BdModemNimbNetTextSIMFullInd(condition);
  return TRUE;
}

// ---- To the service -----------------------------------------------------------------------------

BOOL OemTapiNetTextIncom(TapiNetText* pNetText) {
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextIncom : Reject SMS during power off \n");
    return FALSE;
  }
  if (pNetText == nullptr) return FALSE;
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
  if (ctx == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextIncom: TapiCreateContext failed.\n");
    return FALSE;
  }
  switch (pNetText->msgType) {
    case TAPI_NETTEXT_MSG_VOICE: {
      TapiVoiceMsgInfo& v = ctx->netText.voiceMsgInfo;
      char count[8] = {};
      size_t n = pNetText->msgLength < sizeof count - 1 ? pNetText->msgLength : sizeof count - 1;
      std::memcpy(count, pNetText->szData, n);
      v.msgNum = AcAtoi(count);
      v.tmTime = pNetText->header.tmTime;
      std::memcpy(v.szCallback, pNetText->header.origAddress.szAddress, sizeof v.szCallback);
      v.szCallback[sizeof v.szCallback - 1] = 0;
      if (!TapiSetVoiceMsgInfo(ctx)) {
        TapiDestroyContext(ctx);
        return FALSE;
      }
      TapiWriteNetText(pNetText->msgType);
      return TapiNetTextIncom(ctx);
    }
    case TAPI_NETTEXT_MSG_RCV_MSG:
    case TAPI_NETTEXT_MSG_STATUS_REPORT:
    case TAPI_NETTEXT_MSG_RCV_MSG_SIM:
    case TAPI_NETTEXT_MSG_STATUS_REPORT_SIM:
    case TAPI_NETTEXT_MSG_WDP:
    case TAPI_NETTEXT_MSG_LBS: {
      HNetText h = TapiAddNetText(pNetText->msgType, pNetText);
      if (h == -1) {
        bool data =
            pNetText->msgType == TAPI_NETTEXT_MSG_WDP || pNetText->msgType == TAPI_NETTEXT_MSG_LBS;
        SysDebugPrintf(OEMTAPI_DEBUG, data ? "OemTapiNetTextIncom: TapiAddNetText returns FALSE.\n"
                                           : "OemTapiNetTextIncom: TapiAddNetText is failed.\n");
        TapiDestroyContext(ctx);
        return FALSE;
      }
      pNetText->hNetText = h;
      ctx->netText.hNetText = h;
      ctx->netText.msg = *pNetText;
      return TapiNetTextIncom(ctx);
    }
    default:
      SysDebugPrintf(
          OEMTAPI_DEBUG,
          "OemTapiNetTextIncom: msgType is invalid. Send to SMS application. not save\n");
      pNetText->msgType = TAPI_NETTEXT_MSG_RCV_MSG;
      ctx->netText.msg = *pNetText;
      return TapiNetTextIncom(ctx);
  }
}

BOOL OemTapiNetTextCBIncom(TapiNetTextCBPage* pPage) {
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextCBIncom : Reject SMS CB during power off \n");
    return FALSE;
  }
  if (pPage == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextCBIncom:Failed!!!\n");
    return FALSE;
  }
  BOOL duplicate = FALSE;
  if (!TapiCheckNetTextCBMessage(pPage, &duplicate)) return TRUE;
  auto* msg = static_cast<TapiNetTextCBMsg*>(
      MemAllocTraceEx(HEAP_APP, sizeof(TapiNetTextCBMsg), __FILE__, __LINE__));
  if (msg == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextCBIncom: MemAlloc failed!\n");
    return FALSE;
  }
  std::memset(msg, 0, sizeof *msg);
  if (!TapiMakeNetTextCBMessage(msg, duplicate)) {
    MemFreeTraceMultiHeap(msg, __FILE__, __LINE__);
    return TRUE;
  }
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
  if (ctx == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextCBIncom: TapiCreateContext failed.\n");
    MemFreeTraceMultiHeap(msg, __FILE__, __LINE__);
    return FALSE;
  }
  HNetText h = TapiAddNetTextCB(msg);
  if (h == -1) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextCBIncom: TapiAddNetTextCB is failed.\n");
    MemFreeTraceMultiHeap(msg, __FILE__, __LINE__);
    TapiDestroyContext(ctx);
    return FALSE;
  }
  msg->hNetText = h;
  ctx->netText.cbMsg = *msg;
  ctx->netText.hNetText = h;
  UINT16 id = msg->msgHeader.msgID;
  MemFreeTraceMultiHeap(msg, __FILE__, __LINE__);
  if (duplicate) {
    if (Lc(id)) {
      SysDebugPrintf(OEMTAPI_DEBUG,
                     "OemTapiNetTextCBIncom: This duplicated CB msg is for LC. so do not send "
                     "event.\n");
      TapiDestroyContext(ctx);
      return TRUE;
    }
    return TapiNetTextDuplicateCBIncom(ctx);
  }
  return Lc(id) ? TapiNetTextCBExtendedIncom(ctx) : TapiNetTextCBIncom(ctx);
}

BOOL OemTapiNetTextSendCallback(HNetText hNetText, INT32 dwError) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextSendCallback:(handle:%d,error:%d)\n",
                 static_cast<int>(hNetText), static_cast<int>(dwError));
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
  if (ctx == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextSendCallback: TapiCreateContext failed.\n");
    return FALSE;
  }
  ctx->netText.dwError = dwError;
  ctx->netText.hNetText = hNetText;
  return TapiNetTextSendCallback(ctx);
}

BOOL OemTapiNetTextMemoryStatusInd(HNetText hNetText, TapiNetTextMemoryStatusType memStatus) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextMemoryStatusInd:(handle:%d,status:%u)\n",
                 static_cast<int>(hNetText), static_cast<unsigned>(memStatus));
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_NETTEXT);
  if (ctx == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextMemoryStatusInd: TapiCreateContext failed.\n");
    return FALSE;
  }
  ctx->netText.memStatus = memStatus;
  ctx->netText.hNetText = hNetText;
  return TapiNetTextMemoryStatusInd(ctx);
}

BOOL OemTapiNetTextConnectDTCCnf(TapiNetTextDtcResult result) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetTextConnectDTCCnf:(result:%u)\n",
                 static_cast<unsigned>(result));
  return TapiNetTextConnectDTCCnf(result);
}
