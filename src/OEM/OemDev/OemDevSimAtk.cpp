// The SIM toolkit device's board port (OemDevSimAtk.h): injections and
// confirmations towards the client, responses and envelopes towards the
// modem SIM-toolkit adaptation.
//
// Injections run on the OEM message task; the client's callback may run
// inside them, so nothing here holds state across the hand-over. The
// records are the caller's; the SIM device copies what it hands on.
//
// Relies on the SIM device (context, toolkit event path), the SIM packet
// link's power rule and the modem SIM-toolkit adaptation.
#include "OemDevSimAtk.h"

#include <cstring>

#include "DevSIM.h"
#include "ModemNimbSat.h"

OemSimAtkCallbackFunc gpOemSimAtkCallbackFunc = nullptr;

namespace {

constexpr UINT32 kInitialCapabilities =
    SIMATK_CC_CAPA_VOICE | SIMATK_CC_CAPA_SS | SIMATK_CC_CAPA_USSD;

// Hands a record to the client; `power`: wake the application processor as
// the command asks first.
BOOL ToClient(SimAtkEventType type, SimAtkEventStatus status, const void* record, UINT32 size,
              bool power = true) {
  if (power) __SimAtkHandlePowerMode(type, __SimAtkIsUserIndicationRequired(type, record));
  if (gpOemSimAtkCallbackFunc != nullptr)
    gpOemSimAtkCallbackFunc(type, status, record, record != nullptr ? size : 0);
  return TRUE;
}

template <typename Rec>
BOOL Inject(SimAtkEventType type, const Rec* record) {
  return ToClient(type, SIMATK_SUCCESS, record, sizeof(Rec));
}

BOOL NotSupported(const char* function, int line) {
  SysDebugPrintf(SIM_CODE, "Not supported f:%s l:%d", function, line);
  return TRUE;
}

bool Given(bool given, const char* text) { return REQUIRE_TEXT(given, text) != 0; }

// A GET INKEY or GET INPUT response may carry no text only for the results
// that end, go back, time out or ask for help (and GET INPUT also for a
// plain success: an empty input).
bool EmptyTextAllowed(UINT8 genResult, bool emptyInputAllowed) {
  if (genResult >= SIMATK_R_PROACTIVE_SESSION_TERMINATED_BY_USER &&
      genResult <= SIMATK_R_HELP_INFO_REQUIRED_BY_USER)
    return true;
  if (genResult == SIMATK_R_COMMAND_DATA_NOT_UNDERSTOOD) return true;
  return emptyInputAllowed && genResult == SIMATK_R_SUCCESS;
}

}  // namespace

BOOL OemSimAtkInit() {
  devSIM.simAtkDeviceCtx.ccCapaInfo = kInitialCapabilities;
  gpOemSimAtkCallbackFunc = SimAtkInternalCallback;
  return TRUE;
}

// ---- Commands of the card -----------------------------------------------------------------------

BOOL OemSimAtkInjectDisplayTextInd(const SimAtkDisplayTextIndData* pDisplayTxtIndData) {
  if (!Given(pDisplayTxtIndData != nullptr, "pDisplayTxtIndData!= NULL")) return FALSE;
  return Inject(SIMATK_EVENT_DISPLAY_TEXT_IND, pDisplayTxtIndData);
}

BOOL OemSimAtkInjectGetInkeyInd(const SimAtkGetInKeyIndData* pGetInkeyIndData) {
  if (!Given(pGetInkeyIndData != nullptr, "pGetInkeyIndData!= NULL")) return FALSE;
  if (pGetInkeyIndData->text.stringLen == 0)
    SysDebugPrintf(SIM_CODE, " OemSimAtkInjectGetInkeyInd: No Get inKey string/num \n");
  return Inject(SIMATK_EVENT_GET_IN_KEY_IND, pGetInkeyIndData);
}

BOOL OemSimAtkInjectGetInputInd(const SimAtkGetInputIndData* pGetInputIndData) {
  if (!Given(pGetInputIndData != nullptr, "pGetInputIndData!= NULL")) return FALSE;
  if (pGetInputIndData->text.stringLen == 0)
    SysDebugPrintf(SIM_CODE, " OemSimAtkInjectGetInputInd: No Get input string/num \n");
  return Inject(SIMATK_EVENT_GET_INPUT_IND, pGetInputIndData);
}

BOOL OemSimAtkInjectPlayToneInd(const SimAtkPlayToneIndData* pPlayToneIndData) {
  if (!Given(pPlayToneIndData != nullptr, "pPlayToneIndData!= NULL")) return FALSE;
  if (pPlayToneIndData->tone.type == SIMATK_TONE_TYPE_UNKNOWN) {
    SysDebugPrintf(SIM_CODE, " OemSimAtkInjectPlayToneInd: UnKnown Play tone Type \n");
    return FALSE;
  }
  return Inject(SIMATK_EVENT_PLAY_TONE_IND, pPlayToneIndData);
}

BOOL OemSimAtkInjectRefreshInd(const SimAtkRefreshIndData* pRefreshIndData) {
  if (!Given(pRefreshIndData != nullptr, "pRefreshIndData!= NULL")) return FALSE;
  const BOOL r = Inject(SIMATK_EVENT_REFRESH_IND, pRefreshIndData);
  // A card reset is answered here: the client does not answer it.
  if (pRefreshIndData->commandDetail.u.cqRefresh == SIMATK_CMD_QUALI_REFRESH_SIM_RESET) {
    SimAtkRefreshRspData rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.result.genResult = SIMATK_R_SUCCESS;
    rsp.result.meProblem = SIMATK_ME_PROBLEM_NO_SPECIFIC_CAUSE;
    OemSimAtkSendRefreshRsp(&rsp);
  }
  return r;
}

BOOL OemSimAtkInjectSetupMenuInd(const SimAtkSetupMenuIndData* pSetupMenuIndData) {
  if (!Given(pSetupMenuIndData != nullptr, "pSetupMenuIndData!= NULL")) return FALSE;
  if (pSetupMenuIndData->menuItemCount < 1 ||
      pSetupMenuIndData->menuItemCount > SIMATK_MENU_ITEM_MAX) {
    SysDebugPrintf(SIM_CODE,
                   " OemSimAtkInjectSetupMenuInd: Menu Item count is more than expecte \n");
    return FALSE;
  }
  return Inject(SIMATK_EVENT_SETUP_MENU_IND, pSetupMenuIndData);
}

BOOL OemSimAtkInjectSelectItemInd(const SimAtkSelectItemIndData* pSelectItemIndData) {
  if (!Given(pSelectItemIndData != nullptr, "pSelectItemIndData!= NULL")) return FALSE;
  if (pSelectItemIndData->menuItemCount > SIMATK_MENU_ITEM_MAX) {
    SysDebugPrintf(SIM_CODE,
                   " OemSimAtkInjectSelectItemInd: Menu Item count is more than expected \n");
    return FALSE;
  }
  return Inject(SIMATK_EVENT_SELECT_ITEM_IND, pSelectItemIndData);
}

BOOL OemSimAtkInjectSendSmsInd(const SimAtkSendSmsIndData* pSendSmsIndData) {
  if (!Given(pSendSmsIndData != nullptr, "pSendSmsIndData!= NULL")) return FALSE;
  return Inject(SIMATK_EVENT_SEND_SMS_IND, pSendSmsIndData);
}

BOOL OemSimAtkInjectSendSsInd(const SimAtkSendSsIndData* pSendSsIndData) {
  if (!Given(pSendSsIndData != nullptr, "pSendSsIndData!= NULL")) return FALSE;
  if (pSendSsIndData->ssString.stringLen == 0) {
    SysDebugPrintf(SIM_CODE, " OemSimAtkInjectSendSsInd: Invalid ss string \n");
    return FALSE;
  }
  return Inject(SIMATK_EVENT_SEND_SS_IND, pSendSsIndData);
}

BOOL OemSimAtkInjectSendUssdInd(const SimAtkSendUssdIndData* pSendUssdIndData) {
  if (!Given(pSendUssdIndData != nullptr, "pSendUssdIndData!= NULL")) return FALSE;
  if (pSendUssdIndData->ussdString.ussdStringLen == 0) {
    SysDebugPrintf(SIM_CODE, " OemSimAtkInjectSendUssdInd: Invalid Dialing ussd string \n");
    return FALSE;
  }
  return Inject(SIMATK_EVENT_SEND_USSD_IND, pSendUssdIndData);
}

BOOL OemSimAtkInjectSetupCallInd(const SimAtkSetupCallIndData* pSetupCallIndData) {
  if (!Given(pSetupCallIndData != nullptr, "pSetupCallIndData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, " OemSimAtkInjectSetupCallInd: dialling number length %u \n",
                 pSetupCallIndData->address.diallingNumberLen);
  return Inject(SIMATK_EVENT_SETUP_CALL_IND, pSetupCallIndData);
}

BOOL OemSimAtkInjectProvideLocalInfoInd(
    const SimAtkProvideLocalInfoIndData* pProvideLocalInfoIndData) {
  return Inject(SIMATK_EVENT_PROVIDE_LOCAL_INFO_IND, pProvideLocalInfoIndData);
}

BOOL OemSimAtkInjectSetupEventListInd(const SimAtkSetupEventListIndData* pSetupEventListIndData) {
  if (!Given(pSetupEventListIndData != nullptr, "pSetupEventListIndData!= NULL")) return FALSE;
  return Inject(SIMATK_EVENT_SETUP_EVENT_LIST_IND, pSetupEventListIndData);
}

BOOL OemSimAtkInjectPerformCardApduInd(
    const SimAtkPerformCardApduIndData* pPerformCardApduIndData) {
  return Inject(SIMATK_EVENT_PERFORM_CARD_APDU_IND, pPerformCardApduIndData);
}

BOOL OemSimAtkInjectSetupIdleModeTextInd(
    const SimAtkSetupIdleModeTextIndData* pSetupIdleModeTextIndData) {
  if (!Given(pSetupIdleModeTextIndData != nullptr, "pSetupIdleModeTextIndData!= NULL"))
    return FALSE;
  return Inject(SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND, pSetupIdleModeTextIndData);
}

BOOL OemSimAtkInjectRunATCommandInd(const SimAtkRunAtCommandIndData* pRunAtCommandIndData) {
  if (!Given(pRunAtCommandIndData != nullptr, "pRunAtCommandIndData!= NULL")) return FALSE;
  return Inject(SIMATK_EVENT_RUN_AT_COMMAND_IND, pRunAtCommandIndData);
}

BOOL OemSimAtkInjectSendDtmfDataInd(const SimAtkSendDtmfCommandIndData* pSendDtmfIndData) {
  return Inject(SIMATK_EVENT_SEND_DTMF_IND, pSendDtmfIndData);
}

BOOL OemSimAtkInjectLangaugeNotificationInd(
    const SimAtkLanguageNotificationIndData* pLanguageNotificationIndData) {
  return Inject(SIMATK_EVENT_LANGUAGE_NOTIFICATION_IND, pLanguageNotificationIndData);
}

BOOL OemSimAtkInjectLaunchBrowserInd(const SimAtkLaunchBrowserIndData* pLaunchBrowserIndData) {
  if (!Given(pLaunchBrowserIndData != nullptr, "pLaunchBrowserIndData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, "OemSimAtkInjectLaunchBrowserInd: Launch Browser, URL = %.*s \n",
                 SIMATK_URL_MAX, pLaunchBrowserIndData->URL.string);
  return Inject(SIMATK_EVENT_LAUNCH_BROWSER_IND, pLaunchBrowserIndData);
}

BOOL OemSimAtkInjectOpenLocalLinkChannelInd(
    const SimAtkOpenChannelLocalLinkIndData* pOpenChannelLocalLinkIndData) {
  return Inject(SIMATK_EVENT_OPEN_CHANNEL_LOCAL_LINK_IND, pOpenChannelLocalLinkIndData);
}

BOOL OemSimAtkInjectOpenChannelInd(const SimAtkOpenChannelIndData* pOpenChannelIndData) {
  return Inject(SIMATK_EVENT_OPEN_CHANNEL_IND, pOpenChannelIndData);
}

BOOL OemSimAtkInjectOpenCsbChannelInd(const SimAtkOpenChannelCsbIndData* pOpenChannelCsbIndData) {
  return Inject(SIMATK_EVENT_OPEN_CHANNEL_CSB_IND, pOpenChannelCsbIndData);
}

BOOL OemSimAtkInjectOpenGprsChannelInd(
    const SimAtkOpenChannelGprsIndData* pOpenChannelGprsIndData) {
  return Inject(SIMATK_EVENT_OPEN_CHANNEL_GPRS_IND, pOpenChannelGprsIndData);
}

BOOL OemSimAtkInjectCloseChannelInd(const SimAtkCloseChannelIndData* pCloseChannelIndData) {
  return Inject(SIMATK_EVENT_CLOSE_CHANNEL_IND, pCloseChannelIndData);
}

BOOL OemSimAtkInjectRecieveDataInd(const SimAtkReceiveDataIndData* pReceiveDataIndData) {
  return Inject(SIMATK_EVENT_RECEIVE_DATA_IND, pReceiveDataIndData);
}

BOOL OemSimAtkInjectSendDataInd(const SimAtkSendDataIndData* pSendDataIndData) {
  return Inject(SIMATK_EVENT_SEND_DATA_IND, pSendDataIndData);
}

BOOL OemSimAtkInjectGetChannelStatusInd(
    const SimAtkGetChannelStatusIndData* pGetChannelStatusIndData) {
  return Inject(SIMATK_EVENT_GET_CHANNEL_STATUS_IND, pGetChannelStatusIndData);
}

BOOL OemSimAtkInjecEndProactiveCommandInd(
    const SimAtkEndProactiveSessionIndData* pEndProactiveSessionIndData) {
  return ToClient(SIMATK_EVENT_END_PRAOCTIVE_SESSION_IND, SIMATK_SUCCESS,
                  pEndProactiveSessionIndData, sizeof *pEndProactiveSessionIndData, false);
}

// ---- Confirmations ------------------------------------------------------------------------------

BOOL OemSimAtkSendCallControlCnf(const SimAtkCallControlCnfData* pCallControlCnfData) {
  if (!Given(pCallControlCnfData != nullptr, "pCallControlCnfData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, " OemSimAtkSendMoSmsControlCnf: Call, SS, USSD confirmation \n");
  return ToClient(SIMATK_EVENT_CALL_CONTROL_CNF, pCallControlCnfData->eventStatus,
                  pCallControlCnfData, sizeof *pCallControlCnfData, false);
}

BOOL OemSimAtkSendMoSmsControlCnf(const SimAtkMoSmsControlCnfData* pMoSmsControlCnfData) {
  if (!Given(pMoSmsControlCnfData != nullptr, "pMoSmsControlCnfData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, " OemSimAtkSendMoSmsControlCnf: Call, SS, USSD confirmation \n");
  return ToClient(SIMATK_EVENT_MO_SMS_CONTROL_CNF, pMoSmsControlCnfData->eventStatus,
                  pMoSmsControlCnfData, sizeof *pMoSmsControlCnfData, false);
}

BOOL OemSimAtkMenuSelectionCnf(const SimAtkMenuSelectionCnfData* pMenuSelectionCnfData) {
  if (!Given(pMenuSelectionCnfData != nullptr, "pMenuSelectionCnfData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, " OemSimAtkMenuSelectionCnf: Menu Selection confirmation \n");
  return ToClient(SIMATK_EVENT_MENU_SELECTION_CNF, pMenuSelectionCnfData->eventStatus,
                  pMenuSelectionCnfData, sizeof *pMenuSelectionCnfData, false);
}

// ---- Terminal responses -------------------------------------------------------------------------

#define OEMSIMATK_RESULT_ONLY_(name, Rec, param, modem)           \
  BOOL name(const Rec* param) {                                   \
    if (!Given(param != nullptr, #param "!= NULL")) return FALSE; \
    modem(SimAtkResultWord(param->result));                       \
    return TRUE;                                                  \
  }
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendDisplayTextRsp, SimAtkDisplayTextRspData, pDisplayTextRspData,
                       ModemNimbSimAtkSendDisplayTextRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendPlayToneRsp, SimAtkPlayToneRspData, pPlayToneRspData,
                       ModemNimbSimAtkSendPlayToneRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendRefreshRsp, SimAtkRefreshRspData, pRefreshRspData,
                       ModemNimbSimAtkSendRefreshRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendSetupMenuRsp, SimAtkSetupMenuRspData, pSetupMenuRspData,
                       ModemNimbSimAtkSendSetupMenuRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendSmsRsp, SimAtkSendSmsRspData, pSendSmsRspData,
                       ModemNimbSimAtkSendSmsRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendSsRsp, SimAtkSendSsRspData, pSendSsRspData,
                       ModemNimbSimAtkSendSsRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendUssdRsp, SimAtkSendUssdRspData, pSendUssdRspData,
                       ModemNimbSimAtkSendUssdRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendSetupIdleModeTextRsp, SimAtkSetupIdleModeTextRspData,
                       pSetupIdleModeTextRspData, ModemNimbSimAtkSendSetupIdleModeTextRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendSendDtmfRsp, SimAtkSendDtmfRspData, pSendDtmfRspData,
                       ModemNimbSimAtkSendSendDtmfRsp)
OEMSIMATK_RESULT_ONLY_(OemSimAtkSendLaunchBrowserRsp, SimAtkLaunchBrowserRspData,
                       pLaunchBrowserRspData, ModemNimbSimAtkSendLaunchBrowserRsp)
#undef OEMSIMATK_RESULT_ONLY_

BOOL OemSimAtkSendGetInKeyRsp(const SimAtkGetInKeyRspData* pGetInKeyRspData) {
  if (!Given(pGetInKeyRspData != nullptr, "pGetInKeyRspData!= NULL")) return FALSE;
  if (pGetInKeyRspData->text.stringLen == 0) {
    if (!EmptyTextAllowed(pGetInKeyRspData->result.genResult, false)) {
      SysDebugPrintf(SIM_CODE, "OemSimAtkSendGetInKeyRsp: String length cannot be zero \n");
      return FALSE;
    }
    SysDebugPrintf(SIM_CODE, "OemSimAtkSendGetInKeyRsp: Response can be sent but it \n");
  }
  return ModemNimbSimAtkSendGetInKeyRsp(pGetInKeyRspData);
}

BOOL OemSimAtkSendGetInputRsp(const SimAtkGetInputRspData* pGetInputRspData) {
  if (!Given(pGetInputRspData != nullptr, "pGetInputRspData!= NULL")) return FALSE;
  if (pGetInputRspData->text.stringLen == 0) {
    if (!EmptyTextAllowed(pGetInputRspData->result.genResult, true)) {
      SysDebugPrintf(SIM_CODE, "OemSimAtkSendGetInKeyRsp: String length cannot be zero \n");
      return FALSE;
    }
    SysDebugPrintf(SIM_CODE, "OemSimAtkSendGetInputRsp: Response can be sent  \n");
  }
  return ModemNimbSimAtkSendGetInputRsp(pGetInputRspData);
}

BOOL OemSimAtkSendSelectItemRsp(const SimAtkSelectItemRspData* pSelectItemRspData) {
  if (!Given(pSelectItemRspData != nullptr, "pSelectItemRspData!= NULL")) return FALSE;
  if (pSelectItemRspData->otherInfo == 1 && pSelectItemRspData->itemIdentifier == 0) return FALSE;
  return ModemNimbSimAtkSendSelectItemRsp(pSelectItemRspData);
}

BOOL OemSimAtkSendSetupCallRsp(const SimAtkSetupCallRspData* pSetupCallRspData) {
  if (!Given(pSetupCallRspData != nullptr, "pSetupCallRspData!= NULL")) return FALSE;
  if (pSetupCallRspData->otherInfo == 1) {
    // The address's or SS string's length and the USSD string's length,
    // read whatever the requested action's type says.
    const auto& u = pSetupCallRspData->ccRequestedAction.ccAddString.u;
    const UINT8* raw = reinterpret_cast<const UINT8*>(&u);
    static_assert(offsetof(SimAtkAddress, diallingNumberLen) == offsetof(SimAtkSsString, stringLen),
                  "the address and SS string lengths share their byte");
    const UINT8 numberLen = raw[offsetof(SimAtkAddress, diallingNumberLen)];
    const UINT8 ussdLen = raw[offsetof(SimAtkUssdString, ussdStringLen)];
    if (numberLen == 0 && ussdLen == 0) {
      SysDebugPrintf(SIM_CODE, "OemSimAtkSendSetupCallRsp: Otherinfo String Length is ZERO\n");
      return FALSE;
    }
  }
  ModemNimbSimAtkSendSetupCallRsp(SimAtkResultWord(pSetupCallRspData->result));
  return TRUE;
}

BOOL OemSimAtkSendProvideLocalInfoRsp(
    const SimAtkProvideLocalInfoRspData* pProvideLocalInfoRspData) {
  if (!Given(pProvideLocalInfoRspData != nullptr, "pProvideLocalInfoRspData!= NULL")) return FALSE;
  ModemNimbSimAtkSendProvideLocalInfoRsp(pProvideLocalInfoRspData);
  return TRUE;
}

BOOL OemSimAtkSendLangNotificationRsp(
    const SimAtkLangNotificationRspData* pLangNotificationRspData) {
  (void)pLangNotificationRspData;
  return ModemNimbSimAtkSendLangNotificationRsp();
}

BOOL OemSimAtkSendSetupEventListRsp(const SimAtkSetupEventListRspData* pSetupEventListRspData) {
  (void)pSetupEventListRspData;  // the kit answers SET UP EVENT LIST itself
  return TRUE;
}

#define OEMSIMATK_NOT_SUPPORTED_(name, Rec) \
  BOOL name(const Rec* pRspData) {          \
    (void)pRspData;                         \
    return NotSupported(#name, __LINE__);   \
  }
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendOpenChannelRsp, SimAtkOpenChannelRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendCloseChannelRsp, SimAtkCloseChannelRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendRecvDataRsp, SimAtkRcvDataRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendSendDataRsp, SimAtkSendDataRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendGetChannelStatusRsp, SimAtkGetChannelStatusRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendRunAtCmdRsp, SimAtkRunAtCmdRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendTimerMgmtRsp, SimAtkTimerMgmtRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendGetRdrStatusRsp, SimAtkGetRdrStatusRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendPowerOnCardRsp, SimAtkPowerOnCardRspData)
OEMSIMATK_NOT_SUPPORTED_(OemSimAtkSendPerfCardApduRsp, SimAtkPerfCardApduRspData)
#undef OEMSIMATK_NOT_SUPPORTED_

// ---- Envelopes ----------------------------------------------------------------------------------

BOOL OemSimAtkSendMenuSelectionReq(const SimAtkMenuSelectionReqData* pMenuSelectionReqData) {
  if (!Given(pMenuSelectionReqData != nullptr, "pMenuSelectionReqData!= NULL")) return FALSE;
  ModemNimbSimAtkSendMenuSelectionReq(pMenuSelectionReqData);
  return TRUE;
}

BOOL OemSimAtkSendCallControlReq(const SimAtkCallControlReqData* pCallControlReqData) {
  if (!Given(pCallControlReqData != nullptr, "pCallControlReqData!= NULL")) return FALSE;
  SysDebugPrintf(SIM_CODE, " OemSimAtkSendCallControlReq: Call, SS, USSD Envelop to SIM \n");
  ModemNimbSimAtkSendCallControlReq(pCallControlReqData);
  return TRUE;
}

BOOL OemSimAtkSendMoSmsControlReq(const SimAtkMoSmsControlReqData* pMoSmsControlReqData) {
  if (!Given(pMoSmsControlReqData != nullptr, "pMoSmsControlReqData!= NULL")) return FALSE;
  ModemNimbSimAtkSendMoSmsControlReq(pMoSmsControlReqData);
  return TRUE;
}

BOOL OemSimAtkSendEventDownloadReq(const SimAtkEventDownloadReqData* pEventDownloadReqData) {
  if (!Given(pEventDownloadReqData != nullptr, "pEventDownloadReqData!= NULL")) return FALSE;
  ModemNimbSimAtkSendEventDownloadReq(pEventDownloadReqData);
  return TRUE;
}

BOOL OemSimAtkSendSmsPpDownloadReq(
    const SimAtkSmsPpDataDownloadReqData* pSmsPpDataDownloadReqData) {
  (void)pSmsPpDataDownloadReqData;
  SysDebugPrintf(SIM_CODE, "SEND_SMS_PP_DOWNLOAD Not implemented!\n");
  return TRUE;
}

BOOL OemSimAtkSendSmsCbDownloadReq(
    const SimAtkSmsCbDataDownloadReqData* pSmsCbDataDownloadReqData) {
  (void)pSmsCbDataDownloadReqData;
  SysDebugPrintf(SIM_CODE, "SEND_SMS_CB_DOWNLOAD Not implemented!\n");
  return TRUE;
}

BOOL OemSimAtkSendTimerExpirationEventReq(
    const SimAtkTimerExpirationEventReqData* pTimerExpirationEventReqData) {
  (void)pTimerExpirationEventReqData;
  SysDebugPrintf(SIM_CODE, "SEND_TIMER_EXP_REQ Not implemented!\n");
  return TRUE;
}
