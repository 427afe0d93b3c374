// The short-message side of the modem adaptation (ModemNimbNetText.cpp):
// the SMS-SUBMIT encoder and its send, the send results, received
// messages, status reports and push messages with the acknowledgement and
// SIM storage decisions, the cache of the SIM's received messages, the
// memory state, the cell broadcast settings and the broadcast pages.
//
// Relies on the baseband's SMS and SIM families and the telephony
// service's network-text records.
#pragma once

#include "OemMessageHandler.h"
#include "simmodem/SimApi.h"
#include "simmodem/SmsApi.h"
#include "telsvc/TapiService.h"

constexpr int MODEMNIMB_SMS_CACHE_ENTRY_SIZE = 23;  // status, originator (21), PID
constexpr int MODEMNIMB_SMS_PDU_BUFFER_SIZE = 180;
constexpr int MODEMNIMB_CB_CHANNEL_MAX = 15;
constexpr UINT16 MODEMNIMB_CB_MSGID_LIMIT = 1000;  // identifiers from here up are dropped

// Memory states (__ModemNimbNetTextCheckSmsMemoryStatus).
constexpr int SMS_MEM_AVAILABLE = 0;
constexpr int SMS_MEM_SIM_FULL = 1;
constexpr int SMS_MEM_PHONE_FULL = 2;
constexpr int SMS_MEM_BOTH_FULL = 3;

// Module state.
extern UINT8* OemSmsData;  // max_rec_no entries of 23 bytes, NULL until the first settings
extern UINT8 max_rec_no;
extern UINT16 gSmsReadCursor;
extern BOOL bSmsReadComplete;
extern BOOL bInitialSimSMS;
extern BOOL bCB_Enabled;
extern INT32 gv_hNetText;
extern BOOL gSimAndPhoneFull;

// Builds the SMS-SUBMIT transfer unit of `netText` into `unit` (at least
// MODEMNIMB_SMS_PDU_BUFFER_SIZE bytes) and the service-centre address
// record; answers the unit's length and whether an address was built, or
// -1 for a message whose fields do not fit a transfer unit.
INT32 __ModemNimbSmsEncodeSubmit(const TapiNetText* netText, UINT8* unit, Sms_411Addr_t* sca,
                                 BOOL* hasSca);
BOOL ModemNimbNetTextSendNetText(const TapiNetText* netText);
BOOL ModemNimbNetTextSetNetTextCBSetting(const TapiNetTextCBSetting* setting);
void ModemNimbSetNetTextMemoryAvailable(BOOL bAvailable);
void __ModemNimbNetTextRefreshNetTextSimMemory(TapiNetTextRefreshOperationType operation,
                                               INT32 index);
void BdModemNimbNetTextSIMFullInd(INT32 condition);

int __ModemNimbNetTextCheckSmsMemoryStatus();
void __ModemNimbNetTextSMSCombinedMemAvail(BOOL available);
// Seconds since 1970 of a BCD time stamp (the zone is not applied).
TapiTime_t __ModemNimbSmsAbsolutet2time_t(const SmsAbsTime_t* t);

// The reply callback of this component's SIM record reads and writes.
void SimAccessCb(InterTaskMsg_t* msg);

// ---- Handlers ---------------------------------------------------------------------------------
BOOL BdModemNimbSmsSubmitRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsPpStoredInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsPpDeliverInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsSrReportInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsCbDataInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsMemAvailRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSmsPpRegularSecurePushInd(InterTaskMsg_t* msg);
BOOL SMS_SimSmsDataRspHandler(InterTaskMsg_t* msg);
BOOL SMS_SimSmsWriteRspInd(InterTaskMsg_t* msg);
