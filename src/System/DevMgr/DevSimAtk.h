// The SIM toolkit device: the SIM device's second face. One toolkit client
// (the SIM toolkit application, and the services that watch call control)
// opens a session and receives the card's proactive commands as the
// records of DevSimAtkRecords.h, through its callback (called at once on
// the OEM message task) or, without one, as an event of type
// SIMATK_EVENT_START on its own task; it owns each record copy it receives.
// It answers each command with the response function of that command's
// kind and sends envelopes with the request functions.
//
// The device keeps no proactive-command state: the baseband's toolkit holds
// the pending command, so a response is matched to its command by its kind
// only. Every function that takes a handle checks it and its record
// (ASSERTION_REQUIRE and FALSE) and passes the record to the board port
// (OemDevSimAtk.h), which checks it once more and calls the modem
// SIM-toolkit adaptation, or answers that the command is not supported.
//
// Sessions: the handle is the slot plus 4 (4 to 35); the last opened
// session is the active one, which receives the commands; closing it
// makes the one opened before it active again.
//
// Relies on the SIM device (its object, the SIM port's request path), the
// event manager and OS layer (opener's handler and module) and the time
// manager (local time and zone).
#pragma once

#include "DevSIM.h"

extern "C" {

// ---- Sessions -----------------------------------------------------------------------------------
HSimAtk SimAtkOpen(SimAtkCallback callback);
// Only the active handle may be closed.
BOOL SimAtkClose(HSimAtk hSimAtk);
// The valid session of the handle, NULL when there is none.
SimAtkSessionInfo* SimAtkGetSession(HSimAtk hSimAtk);
SimAtkSessionInfo* __SimAtkCreateNewSession(SimAtkCallback callback);
// TRUE when any bit of `capability` (SimAtkCallControlCapaType) is set in
// the card's call-control capabilities.
BOOL SimAtkCheckCallControlCapability(UINT32 capability);

// ---- Terminal responses -------------------------------------------------------------------------
BOOL SimAtkSendDisplayTextRsp(HSimAtk hSimAtk, const SimAtkDisplayTextRspData* pDisplayTextRspData);
BOOL SimAtkSendGetIntKeyRsp(HSimAtk hSimAtk, const SimAtkGetInKeyRspData* pGetInKeyRspData);
BOOL SimAtkSendGetInputRsp(HSimAtk hSimAtk, const SimAtkGetInputRspData* pGetInputRspData);
BOOL SimAtkSendPlayToneRsp(HSimAtk hSimAtk, const SimAtkPlayToneRspData* pPlayToneRspData);
BOOL SimAtkSendRefreshRsp(HSimAtk hSimAtk, const SimAtkRefreshRspData* pRefreshRspData);
BOOL SimAtkSendSetupMenuRsp(HSimAtk hSimAtk, const SimAtkSetupMenuRspData* pSetupMenuRspData);
BOOL SimAtkSendSelectItemRsp(HSimAtk hSimAtk, const SimAtkSelectItemRspData* pSelectItemRspData);
BOOL SimAtkSendSendSmsRsp(HSimAtk hSimAtk, const SimAtkSendSmsRspData* pSendSmsRspData);
BOOL SimAtkSendSendSsRsp(HSimAtk hSimAtk, const SimAtkSendSsRspData* pSendSsRspData);
BOOL SimAtkSendSendUssdRsp(HSimAtk hSimAtk, const SimAtkSendUssdRspData* pSendUssdRspData);
BOOL SimAtkSendSetupCallRsp(HSimAtk hSimAtk, const SimAtkSetupCallRspData* pSetupCallRspData);
BOOL SimAtkSendProvideLocalInfoRsp(HSimAtk hSimAtk,
                                   const SimAtkProvideLocalInfoRspData* pProvideLocalInfoRspData);
// Builds a PROVIDE LOCAL INFORMATION response with the local date, time and
// time zone of the time manager.
BOOL SimAtkSendProvideDateTimeZoneInfoRsp();
BOOL SimAtkSendSetupIdleModeTextRsp(
    HSimAtk hSimAtk, const SimAtkSetupIdleModeTextRspData* pSetupIdleModeTextRspData);
BOOL SimAtkSendSendDtmfRsp(HSimAtk hSimAtk, const SimAtkSendDtmfRspData* pSendDtmfRspData);
BOOL SimAtkSendLangNotificationRsp(HSimAtk hSimAtk,
                                   const SimAtkLangNotificationRspData* pLangNotificationRspData);
BOOL SimAtkSendLaunchBrowserRsp(HSimAtk hSimAtk,
                                const SimAtkLaunchBrowserRspData* pLaunchBrowserRspData);
BOOL SimAtkSendSetupEventListRsp(HSimAtk hSimAtk,
                                 const SimAtkSetupEventListRspData* pSetupEventListRspData);
// Commands the device does not support: TRUE without reaching the modem.
BOOL SimAtkSendOpenChannelRsp(HSimAtk hSimAtk, const SimAtkOpenChannelRspData* pOpenChannelRspData);
BOOL SimAtkSendCloseChannelRsp(HSimAtk hSimAtk,
                               const SimAtkCloseChannelRspData* pCloseChannelRspData);
BOOL SimAtkSendRecvDataRsp(HSimAtk hSimAtk, const SimAtkRcvDataRspData* pRcvDataRspData);
BOOL SimAtkSendSendDataRsp(HSimAtk hSimAtk, const SimAtkSendDataRspData* pSendDataRspData);
BOOL SimAtkSendGetChannelStatusRsp(HSimAtk hSimAtk,
                                   const SimAtkGetChannelStatusRspData* pGetChannelStatusRspData);
BOOL SimAtkSendRunAtCmdRsp(HSimAtk hSimAtk, const SimAtkRunAtCmdRspData* pRunAtCmdRspData);
BOOL SimAtkSendTimerMgmtRsp(HSimAtk hSimAtk, const SimAtkTimerMgmtRspData* pTimerMgmtRspData);
BOOL SimAtkSendGetRdrStatusRsp(HSimAtk hSimAtk,
                               const SimAtkGetRdrStatusRspData* pGetRdrStatusRspData);
BOOL SimAtkSendPowerOnCardRsp(HSimAtk hSimAtk, const SimAtkPowerOnCardRspData* pPowerOnCardRspData);
BOOL SimAtkSendPerfCardApduRsp(HSimAtk hSimAtk,
                               const SimAtkPerfCardApduRspData* pPerfCardApduRspData);
// Commands that never reach the client: the checks only, FALSE.
BOOL SimAtkSendMoreTimeRsp(HSimAtk hSimAtk, const SimAtkMoreTimeRspData* pMoreTimeRspData);
BOOL SimAtkSendPollIntervalRsp(HSimAtk hSimAtk,
                               const SimAtkPollIntervalRspData* pPollIntervalRspData);
BOOL SimAtkSendPollingOffRsp(HSimAtk hSimAtk, const SimAtkPollingOffRspData* pPollingOffRspData);
BOOL SimAtkSendPowerOffCardRsp(HSimAtk hSimAtk,
                               const SimAtkPowerOffCardRspData* pPowerOffCardRspData);

// ---- Envelopes ----------------------------------------------------------------------------------
BOOL SimAtkSendMenuSelectionReq(HSimAtk hSimAtk,
                                const SimAtkMenuSelectionReqData* pMenuSelectionReqData);
BOOL SimAtkSendCallControlReq(HSimAtk hSimAtk, const SimAtkCallControlReqData* pCallControlReqData);
BOOL SimAtkSendMoSmsControlReq(HSimAtk hSimAtk,
                               const SimAtkMoSmsControlReqData* pMoSmsControlReqData);
BOOL SimAtkSendEventDownloadReq(HSimAtk hSimAtk,
                                const SimAtkEventDownloadReqData* pEventDownloadReqData);
BOOL SimAtkSendSmsPpDownloadReq(HSimAtk hSimAtk,
                                const SimAtkSmsPpDataDownloadReqData* pSmsPpDataDownloadReqData);
BOOL SimAtkSendSmsCbDownloadReq(HSimAtk hSimAtk,
                                const SimAtkSmsCbDataDownloadReqData* pSmsCbDataDownloadReqData);
BOOL SimAtkSendTimerExpirationEventReq(
    HSimAtk hSimAtk, const SimAtkTimerExpirationEventReqData* pTimerExpirationEventReqData);

}  // extern "C"

// The handle was issued by SimAtkOpen (4 to 35).
bool __SimAtkVerifyHandle(HSimAtk hSimAtk);
