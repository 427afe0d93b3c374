// The OEM message task "VAZIZEZ" and its message table: the single entry
// through which every reply and indication of the baseband, and every
// message platform components post to this task, reach their handlers.
//
// PostMsgToOem, the callback registered with the baseband and the posting
// call of platform code, queues the message pointer (waiting for room when
// the 100 entries are full); the task takes the messages one at a time in
// arrival order, calls the handler of the first table row whose 16-bit id
// equals the message's msgType (or the default handler, which only logs),
// and then releases the message exactly once. Handlers borrow the message:
// they neither release it nor keep pointers into it.
//
// The task, its queue and its registration with the baseband are made once,
// by the start-up or by the first post, whichever comes first; a start that
// finds them made, or a start under way, makes nothing more.
//
// Relies on the system base (assertion report), the chip kit (task, queue,
// messages, logging) and the simulated modem (client registration).
#pragma once

#include "SysBase.h"
#include "chipkit/KitMsg.h"

// A handler of the table; its result is ignored.
typedef BOOL (*OemCallBackHandler)(InterTaskMsg_t* inMsg);

// One row: the 16-bit message id in a 32-bit slot (upper half 0) and its
// handler.
struct OemEventMapTable {
  UINT32 messageID;
  OemCallBackHandler pOemCb;
};

// Task parameters on the baseband's scale (a lower number runs first).
constexpr UInt32 QUEUESIZE_VAZIZEZ = 100;
constexpr TPriority_t TASKPRI_MMI = 38;
constexpr TPriority_t TASKPRI_VAZIZEZ = TASKPRI_MMI - 2;  // 36: ahead of "MMI"
constexpr UInt32 STACKSIZE_VAZIZEZ = 1024 * 20;
constexpr const char* VAZIZEZ_TASK_NAME = "VAZIZEZ";

// The table as the handset defines it: 117 rows, 116 ids (0x0610 stands in
// two rows with the same handler). ROW(id, handler, component) is a row whose
// handler is part of this image; LATER(...) a row whose component is not
// built yet, which therefore has no row in vaziZezMessageTable. Building a
// component turns its rows from LATER to ROW.
#define VAZIZEZ_MESSAGE_ROWS(ROW, LATER)                                                           \
  ROW(MSG_SIM_DETECTION_IND, BdModemNimbSimPinCheckHandler, "modem SIM adaptation")                \
  ROW(MSG_SIM_CACHED_DATA_READY_IND, BdModemNimbSimCacheDataInd, "modem SIM adaptation")           \
  ROW(MSG_SIM_DFILE_INFO_RSP, BdModemNimbSimFileInfoRsp, "modem SIM adaptation")                   \
  ROW(MSG_SIM_EFILE_INFO_RSP, BdModemNimbSimFileInfoRsp, "modem SIM adaptation")                   \
  ROW(MSG_SIM_EFILE_DATA_RSP, BdModemNimbSimReadFileRsp, "modem SIM adaptation")                   \
  ROW(MSG_SIM_EFILE_UPDATE_RSP, BdModemNimbSimUpdateFileRsp, "modem SIM adaptation")               \
  ROW(MSG_SIM_VERIFY_CHV_RSP, BdModemNimbSimVerifyPinRsp, "modem SIM adaptation")                  \
  ROW(MSG_SIM_CHANGE_CHV_RSP, BdModemNimbSimChangePinRsp, "modem SIM adaptation")                  \
  ROW(MSG_SIM_ENABLE_CHV_RSP, BdModemNimbSimEnablePinRsp, "modem SIM adaptation")                  \
  ROW(MSG_SIM_UNBLOCK_CHV_RSP, BdModemNimbSimUnblockPinRsp, "modem SIM adaptation")                \
  ROW(MSG_SIM_SET_FDN_RSP, BdModemNimbSimSetFdnRsp, "modem SIM adaptation")                        \
  ROW(MSG_SIM_PIN_ATTEMPT_RSP, BdModemNimbSimPinAttemptRsp, "modem SIM adaptation")                \
  ROW(MSG_SIM_SEEK_REC_RSP, BdModemNimbSimSearchFileRsp, "modem SIM adaptation")                   \
  ROW(MSG_SIM_GEN_REC_DATA_RSP, BdModemNimbSimGenRecReadFileRsp, "modem SIM adaptation")           \
  ROW(MSG_SATK_EVENT_DISPLAY_TEXT, BdModemNimbSatEventDisplayText, "modem SIM toolkit adaptation") \
  ROW(MSG_SATK_EVENT_GET_INKEY, BdModemNimbSatEventGetInkey, "modem SIM toolkit adaptation")       \
  ROW(MSG_SATK_EVENT_GET_INPUT, BdModemNimbSatEventGetInput, "modem SIM toolkit adaptation")       \
  ROW(MSG_SATK_EVENT_PLAY_TONE, BdModemNimbSatEventPlayTone, "modem SIM toolkit adaptation")       \
  ROW(MSG_SATK_EVENT_SETUP_MENU, BdModemNimbSatEventSetupMenu, "modem SIM toolkit adaptation")     \
  ROW(MSG_SATK_EVENT_SELECT_ITEM, BdModemNimbSatEventSelectItem, "modem SIM toolkit adaptation")   \
  ROW(MSG_SATK_EVENT_SEND_SS, BdModemNimbSatEventSendSS, "modem SIM toolkit adaptation")           \
  ROW(MSG_SATK_EVENT_SEND_USSD, BdModemNimbSatEventSendUSSD, "modem SIM toolkit adaptation")       \
  ROW(MSG_SATK_EVENT_SETUP_CALL, BdModemNimbSatEventSetupCall, "modem SIM toolkit adaptation")     \
  ROW(MSG_SATK_EVENT_MENU_SELECTION, BdModemNimbSatEventMenuSelection,                             \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SATK_EVENT_SEND_DTMF, BdModemNimbSatEventSendDTMF, "modem SIM toolkit adaptation")       \
  ROW(MSG_SATK_EVENT_REFRESH, BdModemNimbSatEventRefresh, "modem SIM toolkit adaptation")          \
  ROW(MSG_SATK_EVENT_SEND_SHORT_MSG, BdModemNimbSatEventSendShortMsg,                              \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SATK_EVENT_STK_SESSION_END, BdModemNimbSatEventSTKSessionEnd,                            \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SATK_EVENT_LAUNCH_BROWSER, BdModemNimbSatEventLaunchBrowser,                             \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SATK_EVENT_IDLEMODE_TEXT, BdModemNimbSatEventIdlemodeText,                               \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SATK_EVENT_PROV_LOCAL_LANG, BdModemNimbSatEventProvLocalLang,                            \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_STK_CALL_CONTROL_SETUP_RSP, BdModemNimbSatEventCallControlSetupRsp,                      \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_STK_CALL_CONTROL_SS_RSP, BdModemNimbSatEventCallControlSsRsp,                            \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_STK_CALL_CONTROL_USSD_RSP, BdModemNimbSatEventCallControlUssdRsp,                        \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_STK_CALL_CONTROL_SMS_RSP, BdModemNimbSatEventCallControlSmsRsp,                          \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_SIM_MMI_SETUP_EVENT_IND, BdModemNimbSatEventSetupEventList,                              \
      "modem SIM toolkit adaptation")                                                              \
  ROW(MSG_REG_GSM_IND, BdModemNimbNwRegGSMInd, "network adaptation")                               \
  ROW(MSG_REG_GPRS_IND, BdModemNimbNwRegGSMInd, "network adaptation")                              \
  ROW(MSG_DATE_TIMEZONE_IND, BdModemNimbNwUpdateNITZInfoInd, "network adaptation")                 \
  ROW(MSG_TIMEZONE_IND, BdModemNimbNwUpdateNITZInfoInd, "network adaptation")                      \
  ROW(MSG_NETWORK_NAME_IND, BdModemNimbNwUpdateNITZInfoInd, "network adaptation")                  \
  ROW(MSG_PLMNLIST_IND, BdModemNimbNwSearchNetworkInd, "network adaptation")                       \
  ROW(MSG_PLMN_SELECT_CNF, BdModemNimbNwSelectNetworkCnf, "network adaptation")                    \
  ROW(MSG_RSSI_IND, BdModemNimbNwRssiInfoInd, "network adaptation")                                \
  ROW(MSG_SIM_SVC_PROV_NAME_RSP, BdModemNimbNwSvcProvNameInd, "network adaptation")                \
  ROW(MSG_HOMEZONE_STATUS_IND, BdModemNimbNwHomeZoneInd, "network adaptation")                     \
  ROW(MSG_CALL_STATUS_IND, BdModemNimbCallStatusInd, "call-control adaptation")                    \
  ROW(MSG_VOICECALL_PRECONNECT_IND, BdModemNimbCallVoicecallPreconnectInd,                         \
      "call-control adaptation")                                                                   \
  ROW(MSG_VOICECALL_CONNECTED_IND, BdModemNimbCallVoicecallConnectedInd,                           \
      "call-control adaptation")                                                                   \
  ROW(MSG_VOICECALL_RELEASE_CNF, BdModemNimbCallVoicecallReleaseCnf, "call-control adaptation")    \
  ROW(MSG_VOICECALL_RELEASE_IND, BdModemNimbCallVoicecallReleaseInd, "call-control adaptation")    \
  ROW(MSG_VOICECALL_ACTION_RSP, BdModemNimbCallVoicecallActionRsp, "call-control adaptation")      \
  ROW(MSG_INCOMING_CALL_IND, BdModemNimbCallIncomingCallInd, "call-control adaptation")            \
  ROW(MSG_VOICECALL_WAITING_IND, BdModemNimbCallVoicecallWaitingInd, "call-control adaptation")    \
  ROW(MSG_SS_CALL_NOTIFICATION, BdModemNimbSsCallNotifcation, "call-control adaptation")           \
  ROW(MSG_SS_NOTIFY_CLOSED_USER_GROUP, BdModemNimbSsNotifyClosedUserGroup,                         \
      "call-control adaptation")                                                                   \
  ROW(MSG_SS_NOTIFY_EXTENDED_CALL_TRANSFER, BdModemNimbSsNotifyExtendedCallTransfer,               \
      "call-control adaptation")                                                                   \
  ROW(MSG_SS_NOTIFY_CALLING_NAME_PRESENT, BdModemNimbSsNotifyCallingNamePresent,                   \
      "call-control adaptation")                                                                   \
  ROW(MSG_CALL_AOCSTATUS_IND, BdModemNimbCallAocStatusInd, "call-control adaptation")              \
  ROW(MSG_CALL_CCM_IND, BdModemNimbCallCcmInd, "call-control adaptation")                          \
  ROW(MSG_SIM_ACM_VALUE_RSP, BdModemNimbSimAcmValueRsp, "call-control adaptation")                 \
  ROW(MSG_SIM_MAX_ACM_RSP, BdModemNimbSimMaxAcmRsp, "call-control adaptation")                     \
  ROW(MSG_CALL_CONNECTEDLINEID_IND, BdModemNimbCallConnectedLineIdInd, "call-control adaptation")  \
  ROW(MSG_DTMF_STATUS_IND, BdModemNimbDtmfStatusInd, "call-control adaptation")                    \
  ROW(MSG_SMS_SUBMIT_RSP, BdModemNimbSmsSubmitRsp, "short-message adaptation")                     \
  ROW(MSG_SMSPP_STORED_IND, BdModemNimbSmsPpStoredInd, "short-message adaptation")                 \
  ROW(MSG_SMSPP_DELIVER_IND, BdModemNimbSmsPpDeliverInd, "short-message adaptation")               \
  ROW(MSG_SMSSR_REPORT_IND, BdModemNimbSmsSrReportInd, "short-message adaptation")                 \
  ROW(MSG_SMSCB_DATA_IND, BdModemNimbSmsCbDataInd, "short-message adaptation")                     \
  ROW(MSG_SMS_MEM_AVAIL_RSP, BdModemNimbSmsMemAvailRsp, "short-message adaptation")                \
  ROW(MSG_SMSPP_OTA_IND, BdModemNimbSmsPpRegularSecurePushInd, "short-message adaptation")         \
  ROW(MSG_SMSPP_REGULAR_PUSH_IND, BdModemNimbSmsPpRegularSecurePushInd,                            \
      "short-message adaptation")                                                                  \
  ROW(MSG_SMSPP_SECURE_PUSH_IND, BdModemNimbSmsPpRegularSecurePushInd, "short-message adaptation") \
  ROW(MSG_SIM_SMS_DATA_RSP, SMS_SimSmsDataRspHandler, "short-message adaptation")                  \
  ROW(MSG_SMS_WRITE_RSP_IND, SMS_SimSmsWriteRspInd, "short-message adaptation")                    \
  ROW(MSG_SS_CALL_BARRING_RSP, BdModemNimbSsCallBarringRsp, "supplementary-service adaptation")    \
  ROW(MSG_SS_CALL_BARRING_PWD_CHANGE_RSP, BdModemNimbSsCallBarringPwdChangeRsp,                    \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALL_BARRING_STATUS_RSP, BdModemNimbSsCallBarringStatusRsp,                           \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALL_FORWARD_RSP, BdModemNimbSsCallForwardRsp, "supplementary-service adaptation")    \
  ROW(MSG_SS_CALL_FORWARD_STATUS_RSP, BdModemNimbSsCallForwardStatusRsp,                           \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALL_WAITING_RSP, BdModemNimbSsCallWaitingRsp, "supplementary-service adaptation")    \
  ROW(MSG_SS_CALL_WAITING_STATUS_RSP, BdModemNimbSsCallWaitingStatusRsp,                           \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALLING_NAME_PRESENT_STATUS_RSP, BdModemNimbSsCallingNamePresentStatusRsp,            \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALLING_LINE_ID_STATUS_RSP, BdModemNimbSsCLIResp, "supplementary-service adaptation") \
  ROW(MSG_SS_CONNECTED_LINE_STATUS_RSP, BdModemNimbSsCLIResp, "supplementary-service adaptation")  \
  ROW(MSG_SS_CALLING_LINE_RESTRICTION_STATUS_RSP, BdModemNimbSsCLIResp,                            \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CONNECTED_LINE_RESTRICTION_STATUS_RSP, BdModemNimbSsCLIResp,                          \
      "supplementary-service adaptation")                                                          \
  ROW(MSG_SS_CALL_REQ_FAIL, BdModemNimbSsCallReqFail, "supplementary-service adaptation")          \
  ROW(MSG_USSD_DATA_RSP, BdModemNimbSsUssdDataRspInd, "supplementary-service adaptation")          \
  ROW(MSG_USSD_DATA_IND, BdModemNimbSsUssdDataRspInd, "supplementary-service adaptation")          \
  ROW(MSG_USSD_SESSION_END_IND, BdModemNimbSsUssdEndInd, "supplementary-service adaptation")       \
  ROW(MSG_GLUE_SS_USSD_STOP_TIMER, BdModemNimbSSUssdTimerStop, "supplementary-service adaptation") \
  ROW(MSG_KEY_PRESS_IND, PlatMsgKeyPressIndHandler, "keypad device port")                          \
  ROW(MSG_KEY_RELEASE_IND, PlatMsgKeyReleaseIndHandler, "keypad device port")                      \
  ROW(MSG_KEY_LONGPRESS_IND, PlatMsgKeyLongPressIndHandler, "keypad device port")                  \
  ROW(0xE175, PlatMsgFlipSlideIndHandler, "keypad device port")                                    \
  ROW(0xC000, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC001, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC002, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC003, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC004, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC005, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC006, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC007, OemZOZESocketEventInd, "socket port")                                                \
  ROW(0xC008, OemZOZESocketEventInd, "socket port")                                                \
  ROW(MSG_DEV_EVENT_IND, OemDevDetectInd, "phone-status device port")                              \
  ROW(MSG_BATT_MEA_IND, OemDevBattInd, "phone-status device port")                                 \
  ROW(MSG_DEV_PTP_IND, OemPtpEventInd, "PictBridge device port")                                   \
  ROW(MSG_AUDIO_EXTDEV_IND, OemDevAudioExtInd, "sound device port")                                \
  ROW(MSG_DC_REPORT_CALL_STATUS, OemDCReportCallStatus, "protocol-manager port")                   \
  ROW(MSG_DC_REPORT_CALL_STATUS, OemDCReportCallStatus, "protocol-manager port")                   \
  ROW(MSG_DATA_RESUME_IND, OemZOZEProtoDataResumeInd, "protocol-manager port")                     \
  ROW(MSG_DATA_SUSPEND_IND, OemZOZEProtoDataSuspendInd, "protocol-manager port")                   \
  ROW(MSG_DATACALL_STATUS_IND, OemZVDCStatusInd, "protocol-manager port")                          \
  ROW(MSG_DATACALL_CONNECTED_IND, OemZVDCConnectedInd, "protocol-manager port")                    \
  ROW(MSG_DATACALL_RELEASE_IND, OemZVDCReleaseInd, "protocol-manager port")                        \
  ROW(MSG_DATACALL_ECDC_IND, OemZVDCECDCInd, "protocol-manager port")

constexpr int VAZIZEZ_MESSAGE_TABLE_ROWS = 117;  // rows of the whole table

// The rows of this image, and their count (the scan bound).
extern const OemEventMapTable vaziZezMessageTable[];
extern const UINT32 vaziZezMessageTableRows;

// Task state, written only by VaziZezTask_Run.
extern Queue_t vaziZez_queue;
extern Task_t vaziZez_task;  // NULL until the task exists
extern UInt8 vaziZez_client_id;
extern UInt16 vaziZez_logId;

// Takes a logging id, creates the queue "VAZIZEZ" (100 message pointers,
// waiters by priority), registers PostMsgToOem with the baseband (every
// message) and creates the task; returns the task. Makes nothing when the
// task exists or its start is under way.
Task_t VaziZezTask_Run();
// Hands `msg` over to the task; see the top of this file.
void PostMsgToOem(InterTaskMsg_t* msg);
// The task body; never returns.
void VaziZez_TaskEntry();
// Logs the id and client id of a message without a row.
BOOL VaziZezDefaultMessageHandler(InterTaskMsg_t* msg);
// Releases a message (one reference) through the baseband.
void InterTaskMsg(void* msg);

// Thin wrappers over the baseband's queue calls; a time-out of -1
// (TICKS_FOREVER) waits for ever.
Queue_t MESSAGE_TASK_Create(UInt32 entries, UInt32 entrySize, OSSuspend_t suspendMode);
OSStatus_t MESSAGE_TASK_Pend(Queue_t queue, void* out, Ticks_t timeout);
OSStatus_t MESSAGE_TASK_Post(Queue_t queue, const void* in, Ticks_t timeout);

// For tests: scan `rows` rows of `table` instead of the image's table
// (NULL restores it).
void _VaziZezSetMessageTable(const OemEventMapTable* table, UINT32 rows);
// The handler the task calls for `msgType` (the default handler when no
// row matches).
OemCallBackHandler _VaziZezFindHandler(UINT16 msgType);
