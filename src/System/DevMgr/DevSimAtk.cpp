// SIM toolkit device, client side (DevSimAtk.h): sessions and the active-
// session stack, the call-control capability, and the terminal responses
// and envelopes, each checked and passed to the board port.
//
// The session table and the stack are written only by open and close on
// the client's task and read by the injection path on the OEM message
// task; there is no lock (one processor, and neither side blocks between
// reading and writing them).
//
// Relies on the SIM device's object and request path, the event manager
// (current event handler), the OS layer (current module), the time manager
// and the toolkit's board port.
#include "DevSimAtk.h"

#include <cstring>

#include "OemDevSimAtk.h"
#include "TimeMgr.h"

namespace {

SimAtkDeviceContext* AtkContext() {
  return SimGetDeviceContext() != nullptr ? &devSIM.simAtkDeviceCtx : nullptr;
}

// The checks every handle-taking function starts with.
bool Checked(HSimAtk hSimAtk, bool recordGiven, const char* recordText) {
  if (!REQUIRE_TEXT(__SimAtkVerifyHandle(hSimAtk), "__SimAtkVerifyHandle(hSimAtk)")) return false;
  return REQUIRE_TEXT(recordGiven, recordText) != 0;
}

// Puts the handle on the active-session stack and makes it active.
void PushActive(HSimAtk h) {
  devSIM.hSimAtkActive = h;
  for (int i = 0; i < SIMATK_SESSION_MAX; ++i)
    if (devSIM.hSimAtk[i] == -1) {
      devSIM.hSimAtk[i] = h;
      devSIM.curIndex = static_cast<UINT8>(i);
      return;
    }
  SysDebugPrintf(SIM_CODE, "SimAtkOpen: the active session stack is full, handle %d\n",
                 static_cast<int>(h));
}

}  // namespace

bool __SimAtkVerifyHandle(HSimAtk hSimAtk) {
  return hSimAtk >= SIM_HANDLE_BASE && hSimAtk < SIM_HANDLE_BASE + SIMATK_SESSION_MAX;
}

// ---- Sessions -----------------------------------------------------------------------------------

SimAtkSessionInfo* __SimAtkCreateNewSession(SimAtkCallback callback) {
  SimAtkDeviceContext* ctx = AtkContext();
  if (ctx == nullptr) return nullptr;
  const HEventHandler eh = WmGetCurrentEventHandler();
  if (eh == -1) {
    SysDebugPrintf(SIM_CODE, "__SimAtkCreateNewSession: Invalid Event handler \n");
    return nullptr;
  }
  const DID did = OsGetCurrentDLL();
  for (SimAtkSessionInfo& s : ctx->simAtkSession)
    if (s.bValid && s.currentEventHandler == eh && s.did == did &&
        s.callbackFunctionName == callback) {
      SysDebugPrintf(SIM_CODE, "__SimAtkCreateNewSession: the available session was assigned \n");
      return &s;
    }
  for (int j = 0; j < SIMATK_SESSION_MAX; ++j) {
    SimAtkSessionInfo& s = ctx->simAtkSession[j];
    if (s.bValid) continue;
    std::memset(&s, 0, sizeof s);
    s.hSimAtk = j + SIM_HANDLE_BASE;
    s.currentEventHandler = eh;
    s.did = did;
    s.callbackFunctionName = callback;
    s.bValid = TRUE;
    SysDebugPrintf(SIM_CODE, "__SimAtkCreateNewSession: created a new session \n");
    return &s;
  }
  SysDebugPrintf(SIM_CODE, "__SimAtkCreateNewSession: no free session is available \n");
  return nullptr;
}

HSimAtk SimAtkOpen(SimAtkCallback callback) {
  SimAtkDeviceContext* ctx = AtkContext();
  if (ctx == nullptr) {
    SysDebugPrintf(SIM_CODE, "SimAtkOpen: no session is available, the device is not created\n");
    return -1;
  }
  SimAtkSessionInfo* s = __SimAtkCreateNewSession(callback);
  if (s == nullptr) return -1;
  ++ctx->atkSessionCount;
  SysDebugPrintf(SIM_CODE,
                 "SimAtkOpen: The Session is Opened with Handle = %d, EH = %d, Did = %d \n",
                 static_cast<int>(s->hSimAtk), static_cast<int>(s->currentEventHandler),
                 static_cast<int>(s->did));
  PushActive(s->hSimAtk);
  if (ctx->atkSessionCount == 1 &&
      !SimSendOemDataToSim(SIMATK_OPEN_SESSION, OEM_SIM_API_ID_SIMATK_OPEN, nullptr, 0))
    SysDebugPrintf(SIM_CODE, "SimAtkOpen: Failedsending data to sim handle %d,  \n",
                   static_cast<int>(SIMATK_OPEN_SESSION));
  return s->hSimAtk;
}

BOOL SimAtkClose(HSimAtk hSimAtk) {
  if (!REQUIRE_TEXT(__SimAtkVerifyHandle(hSimAtk), "__SimAtkVerifyHandle(hSimAtk)")) return FALSE;
  if (hSimAtk != devSIM.hSimAtkActive) {
    NEVER_GET_HERE();
    return FALSE;
  }
  SimAtkSessionInfo* s = SimAtkGetSession(hSimAtk);
  if (s == nullptr) {
    SysDebugPrintf(SIM_CODE, "SimAtkClose: Close is Falied, due to Delete Session \n");
    return FALSE;
  }
  std::memset(s, 0, sizeof *s);
  SimAtkDeviceContext* ctx = AtkContext();
  if (ctx->atkSessionCount > 0) --ctx->atkSessionCount;
  devSIM.hSimAtk[devSIM.curIndex] = -1;
  if (devSIM.curIndex > 0) {
    --devSIM.curIndex;
    devSIM.hSimAtkActive = devSIM.hSimAtk[devSIM.curIndex];
  }
  SysDebugPrintf(SIM_CODE, "SimAtkClose: The Session is Just closed \n");
  return TRUE;
}

SimAtkSessionInfo* SimAtkGetSession(HSimAtk hSimAtk) {
  SimAtkDeviceContext* ctx = AtkContext();
  if (ctx == nullptr) return nullptr;
  for (SimAtkSessionInfo& s : ctx->simAtkSession)
    if (s.bValid && s.hSimAtk == hSimAtk) return &s;
  return nullptr;
}

BOOL SimAtkCheckCallControlCapability(UINT32 capability) {
  SimAtkDeviceContext* ctx = AtkContext();
  return ctx != nullptr && (ctx->ccCapaInfo & capability) != 0 ? TRUE : FALSE;
}

// ---- Terminal responses and envelopes -----------------------------------------------------------

// (client function, record, parameter, board function): checked, passed to
// the board, and logged with "<function>: <done>" when the board took it.
#define SIMATK_CLIENT_RESPONSES(X)                                                                \
  X(SimAtkSendDisplayTextRsp, SimAtkDisplayTextRspData, pDisplayTextRspData,                      \
    OemSimAtkSendDisplayTextRsp)                                                                  \
  X(SimAtkSendGetIntKeyRsp, SimAtkGetInKeyRspData, pGetInKeyRspData, OemSimAtkSendGetInKeyRsp)    \
  X(SimAtkSendGetInputRsp, SimAtkGetInputRspData, pGetInputRspData, OemSimAtkSendGetInputRsp)     \
  X(SimAtkSendPlayToneRsp, SimAtkPlayToneRspData, pPlayToneRspData, OemSimAtkSendPlayToneRsp)     \
  X(SimAtkSendRefreshRsp, SimAtkRefreshRspData, pRefreshRspData, OemSimAtkSendRefreshRsp)         \
  X(SimAtkSendSetupMenuRsp, SimAtkSetupMenuRspData, pSetupMenuRspData, OemSimAtkSendSetupMenuRsp) \
  X(SimAtkSendSelectItemRsp, SimAtkSelectItemRspData, pSelectItemRspData,                         \
    OemSimAtkSendSelectItemRsp)                                                                   \
  X(SimAtkSendSendSmsRsp, SimAtkSendSmsRspData, pSendSmsRspData, OemSimAtkSendSmsRsp)             \
  X(SimAtkSendSendSsRsp, SimAtkSendSsRspData, pSendSsRspData, OemSimAtkSendSsRsp)                 \
  X(SimAtkSendSendUssdRsp, SimAtkSendUssdRspData, pSendUssdRspData, OemSimAtkSendUssdRsp)         \
  X(SimAtkSendSetupCallRsp, SimAtkSetupCallRspData, pSetupCallRspData, OemSimAtkSendSetupCallRsp) \
  X(SimAtkSendProvideLocalInfoRsp, SimAtkProvideLocalInfoRspData, pProvideLocalInfoRspData,       \
    OemSimAtkSendProvideLocalInfoRsp)                                                             \
  X(SimAtkSendSetupIdleModeTextRsp, SimAtkSetupIdleModeTextRspData, pSetupIdleModeTextRspData,    \
    OemSimAtkSendSetupIdleModeTextRsp)                                                            \
  X(SimAtkSendSendDtmfRsp, SimAtkSendDtmfRspData, pSendDtmfRspData, OemSimAtkSendSendDtmfRsp)     \
  X(SimAtkSendLangNotificationRsp, SimAtkLangNotificationRspData, pLangNotificationRspData,       \
    OemSimAtkSendLangNotificationRsp)                                                             \
  X(SimAtkSendLaunchBrowserRsp, SimAtkLaunchBrowserRspData, pLaunchBrowserRspData,                \
    OemSimAtkSendLaunchBrowserRsp)                                                                \
  X(SimAtkSendSetupEventListRsp, SimAtkSetupEventListRspData, pSetupEventListRspData,             \
    OemSimAtkSendSetupEventListRsp)                                                               \
  X(SimAtkSendOpenChannelRsp, SimAtkOpenChannelRspData, pOpenChannelRspData,                      \
    OemSimAtkSendOpenChannelRsp)                                                                  \
  X(SimAtkSendCloseChannelRsp, SimAtkCloseChannelRspData, pCloseChannelRspData,                   \
    OemSimAtkSendCloseChannelRsp)                                                                 \
  X(SimAtkSendRecvDataRsp, SimAtkRcvDataRspData, pRcvDataRspData, OemSimAtkSendRecvDataRsp)       \
  X(SimAtkSendSendDataRsp, SimAtkSendDataRspData, pSendDataRspData, OemSimAtkSendSendDataRsp)     \
  X(SimAtkSendGetChannelStatusRsp, SimAtkGetChannelStatusRspData, pGetChannelStatusRspData,       \
    OemSimAtkSendGetChannelStatusRsp)                                                             \
  X(SimAtkSendRunAtCmdRsp, SimAtkRunAtCmdRspData, pRunAtCmdRspData, OemSimAtkSendRunAtCmdRsp)     \
  X(SimAtkSendGetRdrStatusRsp, SimAtkGetRdrStatusRspData, pGetRdrStatusRspData,                   \
    OemSimAtkSendGetRdrStatusRsp)                                                                 \
  X(SimAtkSendPowerOnCardRsp, SimAtkPowerOnCardRspData, pPowerOnCardRspData,                      \
    OemSimAtkSendPowerOnCardRsp)                                                                  \
  X(SimAtkSendPerfCardApduRsp, SimAtkPerfCardApduRspData, pPerfCardApduRspData,                   \
    OemSimAtkSendPerfCardApduRsp)

#define SIMATK_CLIENT_ENVELOPES(X)                                                         \
  X(SimAtkSendMenuSelectionReq, SimAtkMenuSelectionReqData, pMenuSelectionReqData,         \
    OemSimAtkSendMenuSelectionReq)                                                         \
  X(SimAtkSendCallControlReq, SimAtkCallControlReqData, pCallControlReqData,               \
    OemSimAtkSendCallControlReq)                                                           \
  X(SimAtkSendMoSmsControlReq, SimAtkMoSmsControlReqData, pMoSmsControlReqData,            \
    OemSimAtkSendMoSmsControlReq)                                                          \
  X(SimAtkSendEventDownloadReq, SimAtkEventDownloadReqData, pEventDownloadReqData,         \
    OemSimAtkSendEventDownloadReq)                                                         \
  X(SimAtkSendSmsPpDownloadReq, SimAtkSmsPpDataDownloadReqData, pSmsPpDataDownloadReqData, \
    OemSimAtkSendSmsPpDownloadReq)                                                         \
  X(SimAtkSendSmsCbDownloadReq, SimAtkSmsCbDataDownloadReqData, pSmsCbDataDownloadReqData, \
    OemSimAtkSendSmsCbDownloadReq)                                                         \
  X(SimAtkSendTimerExpirationEventReq, SimAtkTimerExpirationEventReqData,                  \
    pTimerExpirationEventReqData, OemSimAtkSendTimerExpirationEventReq)

#define SIMATK_DEFINE_PASSED_(name, Rec, param, board, done)                \
  BOOL name(HSimAtk hSimAtk, const Rec* param) {                            \
    if (!Checked(hSimAtk, param != nullptr, #param "!=NULL")) return FALSE; \
    if (!board(param)) return FALSE;                                        \
    SysDebugPrintf(SIM_CODE, #name done);                                   \
    return TRUE;                                                            \
  }
#define SIMATK_DEFINE_RESPONSE_(name, Rec, param, board) \
  SIMATK_DEFINE_PASSED_(name, Rec, param, board, ": Response was sent \n")
#define SIMATK_DEFINE_ENVELOPE_(name, Rec, param, board) \
  SIMATK_DEFINE_PASSED_(name, Rec, param, board, ": just Requested \n")

SIMATK_CLIENT_RESPONSES(SIMATK_DEFINE_RESPONSE_)
SIMATK_CLIENT_ENVELOPES(SIMATK_DEFINE_ENVELOPE_)

#undef SIMATK_DEFINE_ENVELOPE_
#undef SIMATK_DEFINE_RESPONSE_
#undef SIMATK_DEFINE_PASSED_

// The board's answer whatever it is, and the line in every case.
BOOL SimAtkSendTimerMgmtRsp(HSimAtk hSimAtk, const SimAtkTimerMgmtRspData* pTimerMgmtRspData) {
  if (!Checked(hSimAtk, pTimerMgmtRspData != nullptr, "pTimerMgmtRspData!=NULL")) return FALSE;
  const BOOL r = OemSimAtkSendTimerMgmtRsp(pTimerMgmtRspData);
  SysDebugPrintf(SIM_CODE, "SimAtkSendTimerMgmtRsp: Response was sent \n");
  return r;
}

// Commands of these kinds never reach the client: nothing is answered.
#define SIMATK_DEFINE_REFUSED_(name, Rec, param)         \
  BOOL name(HSimAtk hSimAtk, const Rec* param) {         \
    Checked(hSimAtk, param != nullptr, #param "!=NULL"); \
    return FALSE;                                        \
  }
SIMATK_DEFINE_REFUSED_(SimAtkSendMoreTimeRsp, SimAtkMoreTimeRspData, pMoreTimeRspData)
SIMATK_DEFINE_REFUSED_(SimAtkSendPollIntervalRsp, SimAtkPollIntervalRspData, pPollIntervalRspData)
SIMATK_DEFINE_REFUSED_(SimAtkSendPollingOffRsp, SimAtkPollingOffRspData, pPollingOffRspData)
SIMATK_DEFINE_REFUSED_(SimAtkSendPowerOffCardRsp, SimAtkPowerOffCardRspData, pPowerOffCardRspData)
#undef SIMATK_DEFINE_REFUSED_

BOOL SimAtkSendProvideDateTimeZoneInfoRsp() {
  TmDateTime dt;
  if (!TmSecondsToDateTime(TmGetLocalTime(), &dt)) return FALSE;
  SimAtkProvideLocalInfoRspData rsp;
  std::memset(&rsp, 0, sizeof rsp);
  rsp.result.genResult = SIMATK_R_SUCCESS;
  rsp.cmdQualProvideLocalInfo = SIMATK_CMD_QUALI_PROVIDE_DATE_TIME_AND_TIME_ZONE;
  // The year within the century: the low byte of year - 208 is year - 2000
  // for the years 2000 to 2255.
  rsp.dateTimeZone.year = static_cast<UINT8>(dt.year - 208);
  rsp.dateTimeZone.month = static_cast<UINT8>(dt.month);
  rsp.dateTimeZone.day = static_cast<UINT8>(dt.day);
  rsp.dateTimeZone.hour = static_cast<UINT8>(dt.hour);
  rsp.dateTimeZone.minute = static_cast<UINT8>(dt.minute);
  rsp.dateTimeZone.second = static_cast<UINT8>(dt.second);
  const int quarters = TmGetTimeZoneOffset() / 15;
  rsp.dateTimeZone.timeZone = static_cast<UINT8>(quarters);
  SysDebugPrintf(SIM_CODE,
                 "SimAtkSendProvideDateTimeZoneInfoRsp: %02u-%02u-%02u %02u:%02u:%02u zone %d\n",
                 rsp.dateTimeZone.year, rsp.dateTimeZone.month, rsp.dateTimeZone.day,
                 rsp.dateTimeZone.hour, rsp.dateTimeZone.minute, rsp.dateTimeZone.second, quarters);
  if (!OemSimAtkSendProvideLocalInfoRsp(&rsp)) return FALSE;
  SysDebugPrintf(SIM_CODE, "SimAtkSendProvideLocInformationRsp: Response was sent \n");
  return TRUE;
}
