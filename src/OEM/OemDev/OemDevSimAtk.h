// The board side of the SIM toolkit device: the injection functions and
// control confirmations that the modem SIM-toolkit adaptation calls on the
// OEM message task with a finished record (the caller keeps it; the device
// copies it for the client), and the board's response and envelope
// functions, which check a record once more and call the adaptation, or
// answer that the command is not supported.
//
// An injection checks its record (a missing one is an ASSERTION_REQUIRE
// report; a record the client could not use is refused with a debug line),
// wakes the application processor as the command asks (lighting the
// display only when the user is to be told) and hands the record to the
// active session through gpOemSimAtkCallbackFunc. A REFRESH that resets
// the card is answered here with success right after the client was told.
//
// Relies on the SIM device (its toolkit event path and context), the SIM
// packet link's power handling and the modem SIM-toolkit adaptation.
#pragma once

#include "DevSimAtkRecords.h"

// The function through which every injected record reaches the client
// (SimAtkInternalCallback of the SIM device, installed by OemSimAtkInit).
typedef void (*OemSimAtkCallbackFunc)(UINT32 eventType, UINT32 eventStatus, const void* pData,
                                      UINT32 dataLen);
extern OemSimAtkCallbackFunc gpOemSimAtkCallbackFunc;

// Called by the SIM device's create: call-control capabilities voice, SS
// and USSD (not SMS), and the callback. TRUE.
BOOL OemSimAtkInit();

// ---- Commands of the card ---------------------------------------------------------------------
BOOL OemSimAtkInjectDisplayTextInd(const SimAtkDisplayTextIndData* pDisplayTxtIndData);
BOOL OemSimAtkInjectGetInkeyInd(const SimAtkGetInKeyIndData* pGetInkeyIndData);
BOOL OemSimAtkInjectGetInputInd(const SimAtkGetInputIndData* pGetInputIndData);
BOOL OemSimAtkInjectPlayToneInd(const SimAtkPlayToneIndData* pPlayToneIndData);
BOOL OemSimAtkInjectRefreshInd(const SimAtkRefreshIndData* pRefreshIndData);
BOOL OemSimAtkInjectSetupMenuInd(const SimAtkSetupMenuIndData* pSetupMenuIndData);
BOOL OemSimAtkInjectSelectItemInd(const SimAtkSelectItemIndData* pSelectItemIndData);
BOOL OemSimAtkInjectSendSmsInd(const SimAtkSendSmsIndData* pSendSmsIndData);
BOOL OemSimAtkInjectSendSsInd(const SimAtkSendSsIndData* pSendSsIndData);
BOOL OemSimAtkInjectSendUssdInd(const SimAtkSendUssdIndData* pSendUssdIndData);
BOOL OemSimAtkInjectSetupCallInd(const SimAtkSetupCallIndData* pSetupCallIndData);
BOOL OemSimAtkInjectProvideLocalInfoInd(
    const SimAtkProvideLocalInfoIndData* pProvideLocalInfoIndData);
BOOL OemSimAtkInjectSetupEventListInd(const SimAtkSetupEventListIndData* pSetupEventListIndData);
BOOL OemSimAtkInjectPerformCardApduInd(const SimAtkPerformCardApduIndData* pPerformCardApduIndData);
BOOL OemSimAtkInjectSetupIdleModeTextInd(
    const SimAtkSetupIdleModeTextIndData* pSetupIdleModeTextIndData);
BOOL OemSimAtkInjectRunATCommandInd(const SimAtkRunAtCommandIndData* pRunAtCommandIndData);
BOOL OemSimAtkInjectSendDtmfDataInd(const SimAtkSendDtmfCommandIndData* pSendDtmfIndData);
BOOL OemSimAtkInjectLangaugeNotificationInd(
    const SimAtkLanguageNotificationIndData* pLanguageNotificationIndData);
BOOL OemSimAtkInjectLaunchBrowserInd(const SimAtkLaunchBrowserIndData* pLaunchBrowserIndData);
BOOL OemSimAtkInjectOpenLocalLinkChannelInd(
    const SimAtkOpenChannelLocalLinkIndData* pOpenChannelLocalLinkIndData);
BOOL OemSimAtkInjectOpenChannelInd(const SimAtkOpenChannelIndData* pOpenChannelIndData);
BOOL OemSimAtkInjectOpenCsbChannelInd(const SimAtkOpenChannelCsbIndData* pOpenChannelCsbIndData);
BOOL OemSimAtkInjectOpenGprsChannelInd(const SimAtkOpenChannelGprsIndData* pOpenChannelGprsIndData);
BOOL OemSimAtkInjectCloseChannelInd(const SimAtkCloseChannelIndData* pCloseChannelIndData);
BOOL OemSimAtkInjectRecieveDataInd(const SimAtkReceiveDataIndData* pReceiveDataIndData);
BOOL OemSimAtkInjectSendDataInd(const SimAtkSendDataIndData* pSendDataIndData);
BOOL OemSimAtkInjectGetChannelStatusInd(
    const SimAtkGetChannelStatusIndData* pGetChannelStatusIndData);
// The end of the proactive session; no power step.
BOOL OemSimAtkInjecEndProactiveCommandInd(
    const SimAtkEndProactiveSessionIndData* pEndProactiveSessionIndData);

// ---- Confirmations of the client's envelopes (status: the record's own) ------------------------
BOOL OemSimAtkSendCallControlCnf(const SimAtkCallControlCnfData* pCallControlCnfData);
BOOL OemSimAtkSendMoSmsControlCnf(const SimAtkMoSmsControlCnfData* pMoSmsControlCnfData);
BOOL OemSimAtkMenuSelectionCnf(const SimAtkMenuSelectionCnfData* pMenuSelectionCnfData);

// ---- Terminal responses -----------------------------------------------------------------------
BOOL OemSimAtkSendDisplayTextRsp(const SimAtkDisplayTextRspData* pDisplayTextRspData);
BOOL OemSimAtkSendGetInKeyRsp(const SimAtkGetInKeyRspData* pGetInKeyRspData);
BOOL OemSimAtkSendGetInputRsp(const SimAtkGetInputRspData* pGetInputRspData);
BOOL OemSimAtkSendPlayToneRsp(const SimAtkPlayToneRspData* pPlayToneRspData);
BOOL OemSimAtkSendRefreshRsp(const SimAtkRefreshRspData* pRefreshRspData);
BOOL OemSimAtkSendSetupMenuRsp(const SimAtkSetupMenuRspData* pSetupMenuRspData);
BOOL OemSimAtkSendSelectItemRsp(const SimAtkSelectItemRspData* pSelectItemRspData);
BOOL OemSimAtkSendSmsRsp(const SimAtkSendSmsRspData* pSendSmsRspData);
BOOL OemSimAtkSendSsRsp(const SimAtkSendSsRspData* pSendSsRspData);
BOOL OemSimAtkSendUssdRsp(const SimAtkSendUssdRspData* pSendUssdRspData);
BOOL OemSimAtkSendSetupCallRsp(const SimAtkSetupCallRspData* pSetupCallRspData);
BOOL OemSimAtkSendProvideLocalInfoRsp(
    const SimAtkProvideLocalInfoRspData* pProvideLocalInfoRspData);
BOOL OemSimAtkSendSetupIdleModeTextRsp(
    const SimAtkSetupIdleModeTextRspData* pSetupIdleModeTextRspData);
BOOL OemSimAtkSendSendDtmfRsp(const SimAtkSendDtmfRspData* pSendDtmfRspData);
BOOL OemSimAtkSendLangNotificationRsp(
    const SimAtkLangNotificationRspData* pLangNotificationRspData);
BOOL OemSimAtkSendLaunchBrowserRsp(const SimAtkLaunchBrowserRspData* pLaunchBrowserRspData);
BOOL OemSimAtkSendSetupEventListRsp(const SimAtkSetupEventListRspData* pSetupEventListRspData);
BOOL OemSimAtkSendOpenChannelRsp(const SimAtkOpenChannelRspData* pOpenChannelRspData);
BOOL OemSimAtkSendCloseChannelRsp(const SimAtkCloseChannelRspData* pCloseChannelRspData);
BOOL OemSimAtkSendRecvDataRsp(const SimAtkRcvDataRspData* pRcvDataRspData);
BOOL OemSimAtkSendSendDataRsp(const SimAtkSendDataRspData* pSendDataRspData);
BOOL OemSimAtkSendGetChannelStatusRsp(
    const SimAtkGetChannelStatusRspData* pGetChannelStatusRspData);
BOOL OemSimAtkSendRunAtCmdRsp(const SimAtkRunAtCmdRspData* pRunAtCmdRspData);
BOOL OemSimAtkSendTimerMgmtRsp(const SimAtkTimerMgmtRspData* pTimerMgmtRspData);
BOOL OemSimAtkSendGetRdrStatusRsp(const SimAtkGetRdrStatusRspData* pGetRdrStatusRspData);
BOOL OemSimAtkSendPowerOnCardRsp(const SimAtkPowerOnCardRspData* pPowerOnCardRspData);
BOOL OemSimAtkSendPerfCardApduRsp(const SimAtkPerfCardApduRspData* pPerfCardApduRspData);

// ---- Envelopes --------------------------------------------------------------------------------
BOOL OemSimAtkSendMenuSelectionReq(const SimAtkMenuSelectionReqData* pMenuSelectionReqData);
BOOL OemSimAtkSendCallControlReq(const SimAtkCallControlReqData* pCallControlReqData);
BOOL OemSimAtkSendMoSmsControlReq(const SimAtkMoSmsControlReqData* pMoSmsControlReqData);
BOOL OemSimAtkSendEventDownloadReq(const SimAtkEventDownloadReqData* pEventDownloadReqData);
BOOL OemSimAtkSendSmsPpDownloadReq(const SimAtkSmsPpDataDownloadReqData* pSmsPpDataDownloadReqData);
BOOL OemSimAtkSendSmsCbDownloadReq(const SimAtkSmsCbDataDownloadReqData* pSmsCbDataDownloadReqData);
BOOL OemSimAtkSendTimerExpirationEventReq(
    const SimAtkTimerExpirationEventReqData* pTimerExpirationEventReqData);
