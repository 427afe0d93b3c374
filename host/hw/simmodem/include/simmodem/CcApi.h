// Call control of the baseband's client interface (CC_ and CcApi_): voice
// call set-up, answer, release, hold, retrieve, swap, conference, split,
// transfer and DTMF, the queries on a call, and the payload records of the
// call messages the baseband sends.
//
// A call is known by its call index (0 to 15). Requests answer at once with
// a Result_t; the call's progress comes later as MSG_CALL_STATUS_IND and
// the other call messages, and the outcome of hold, retrieve, swap, join,
// split, transfer and end as MSG_VOICECALL_ACTION_RSP or a release message.
//
// Relies on the baseband's shared types.
#pragma once

#include <cstddef>

#include "simmodem/BasebandTypes.h"

typedef UInt8 CallIndex_t;
constexpr CallIndex_t CALL_INDEX_MAX = 16;
constexpr int CC_NUMBER_SIZE = 81;

enum CCallType_t : UInt8 {
  MOVOICE_CALL = 0,
  MTVOICE_CALL = 1,
  MODATA_CALL = 2,
  MTDATA_CALL = 3,
  MOFAX_CALL = 4,
  MTFAX_CALL = 5,
  MOVIDEO_CALL = 6,
  MTVIDEO_CALL = 7,
  UNKNOWN_TY = 255,
};

enum CCallState_t : UInt8 {
  CC_CALL_BEGINNING = 0,
  CC_CALL_CALLING = 1,
  CC_CALL_CONNECTED = 2,
  CC_CALL_ACTIVE = 3,
  CC_CALL_HOLD = 4,
  CC_CALL_WAITING = 5,
  CC_CALL_ALERTING = 6,
  CC_CALL_BUSY = 7,
  CC_CALL_DISCONNECT = 8,
  UNKNOWN_ST = 16,
};

// Progress indicator of the network (3GPP TS 24.008 progress description).
enum ProgressInd_t : UInt8 {
  MNCC_NO_PROGRESS = 0,
  MNCC_NO_END_TO_END_PLMN = 1,
  MNCC_DEST_NON_PLMN = 2,
  MNCC_ORIG_NON_PLMN = 4,
  MNCC_INBAND_AVAIL = 8,
  MNCC_END_TO_END_PLMN = 32,
};

enum CLIRMode_t : UInt8 {
  CLIRMODE_DEFAULT = 0,
  CLIRMODE_INVOKED = 1,     // hide the own number
  CLIRMODE_SUPPRESSED = 2,  // show the own number
};

enum DtmfState_t : UInt8 {
  DTMF_STATE_IDLE = 0,
  DTMF_STATE_START = 1,
  DTMF_STATE_SEND = 2,
  DTMF_STATE_STOPPING = 3,
  DTMF_STATE_STOP = 4,
};

// Supplementary-service notifications of a call.
enum CallNotifySS_t : UInt8 {
  CALLNOTIFYSS_NONE = 0,
  CALLNOTIFYSS_CF_ACTIVE = 1,
  CALLNOTIFYSS_CFU_ACTIVE = 2,
  CALLNOTIFYSS_CFC_ACTIVE = 3,
  CALLNOTIFYSS_CFB_ACTIVE = 4,
  CALLNOTIFYSS_CFNRY_ACTIVE = 5,
  CALLNOTIFYSS_CFNRC_ACTIVE = 6,
  CALLNOTIFYSS_OUTCALL_FORWARDED = 7,
  CALLNOTIFYSS_INCALL_FORWARDED = 8,
  CALLNOTIFYSS_FORWARDED_CALL = 9,
  CALLNOTIFYSS_CALL_WAITING = 10,
  CALLNOTIFYSS_CALLRETRIEVED = 11,
  CALLNOTIFYSS_CALLONHOLD = 12,
  CALLNOTIFYSS_MPTYIND = 13,
  CALLNOTIFYSS_CUGINDEX = 14,
  CALLNOTIFYSS_CLIRSUPREJ = 15,
  CALLNOTIFYSS_BAC = 16,
  CALLNOTIFYSS_OUTCALL_BARRED = 17,
  CALLNOTIFYSS_BAOC = 18,
  CALLNOTIFYSS_BOIC = 19,
  CALLNOTIFYSS_BOIC_EX_HC = 20,
  CALLNOTIFYSS_INCALL_BARRED = 21,
  CALLNOTIFYSS_BAIC = 22,
  CALLNOTIFYSS_BAIC_ROAM = 23,
};

// ---- Requests --------------------------------------------------------------------------------

struct CUGInfo_t {
  UInt16 cug_index;  // 0xFFFF: none
  UInt8 suppress_pref_cug;
  UInt8 suppress_oa;
};

struct VoiceCallParam_t {
  CLIRMode_t clir;
  CUGInfo_t cug_info;
  Boolean auxiliarySpeech;  // line 2
  Boolean isEmergency;
  Boolean isFdnChkSkipped;
  UInt8 subAddr[24];
  UInt8 bearerCap[16];
};

struct ApiDtmf_t {
  CallIndex_t callIndex;
  UInt8 dtmfIndex;  // position of the digit in its string
  char dtmfTone;
  UInt8 toneValume;
  Boolean isSilent;
  UInt16 duration;  // milliseconds
};

// Starts a voice call to the dial string `callNum` (zero-terminated, at
// most 81 characters are used). CC_MAKE_CALL_SUCCESS when the set-up began.
Result_t CC_MakeVoiceCall(UInt8 clientID, const UInt8* callNum, VoiceCallParam_t param);
// Answers an incoming or waiting call.
Result_t CC_AcceptVoiceCall(UInt8 clientID, CallIndex_t callIndex);
Result_t CC_EndCall(CallIndex_t callIndex);
Result_t CC_HoldCall(CallIndex_t callIndex);
Result_t CC_RetrieveCall(CallIndex_t callIndex);
// Swaps the active call and the held call `callIndex`.
Result_t CC_SwapCall(CallIndex_t callIndex);
Result_t CC_JoinCall(CallIndex_t callIndex);
Result_t CC_SplitCall(CallIndex_t callIndex);
Result_t CC_TransferCall(CallIndex_t callIndex);
Result_t CcApi_SendDtmf(UInt8 clientID, const ApiDtmf_t* dtmf);
Result_t CcApi_StopDtmf(UInt8 clientID, const ApiDtmf_t* dtmf);

// ---- Queries -----------------------------------------------------------------------------------
CCallType_t CC_GetCallType(CallIndex_t callIndex);
Boolean CC_IsConnectedLineIDPresentAllowed(CallIndex_t callIndex);
// Copies the connected line's number (zero-terminated, at most `size`
// bytes with the zero) into `number`; FALSE when the call has none.
Boolean CC_GetConnectedLineID(CallIndex_t callIndex, UInt8* number, UInt32 size);

// ---- Message payloads ---------------------------------------------------------------------------

struct CallStatusMsg_t {  // MSG_CALL_STATUS_IND
  CallIndex_t callIndex;
  CCallType_t callType;
  CCallState_t callstatus;
  ProgressInd_t progress_desc;
};

struct CallingInfo_t {
  UInt8 ton;      // type of number (1 international)
  UInt8 npi;      // numbering plan
  UInt8 present;  // 0 allowed, 1 restricted, 2 not available, 3 allowed but restricted
  UInt8 screen;
  UInt8 c_num;  // digits in num
  char num[CC_NUMBER_SIZE];
};

struct CallReceiveMsg_t {  // MSG_INCOMING_CALL_IND and MSG_VOICECALL_WAITING_IND
  CallIndex_t callIndex;
  UInt16 cug_index;
  CallingInfo_t callingInfo;
  Boolean auxiliarySpeech;
  UInt8 setup_ind_signal;
};
typedef CallReceiveMsg_t VoiceCallWaitingMsg_t;

struct VoiceCallReleaseMsg_t {  // MSG_VOICECALL_RELEASE_IND and _CNF
  CallIndex_t callIndex;
  Cause_t exitCause;
  UInt32 callCCMUnit;
  UInt32 callDuration;  // seconds
};

struct VoiceCallConnectMsg_t {  // MSG_VOICECALL_CONNECTED_IND and _PRECONNECT_IND
  CallIndex_t callIndex;
  ProgressInd_t progress_desc;
};
typedef VoiceCallConnectMsg_t VoiceCallPreConnectMsg_t;

struct VoiceCallActionMsg_t {  // MSG_VOICECALL_ACTION_RSP
  CallIndex_t callIndex;
  Result_t callResult;
  NetworkCause_t errorCause;
};

struct SS_CallNotification_t {  // MSG_SS_CALL_NOTIFICATION
  CallIndex_t index;
  CallNotifySS_t NotifySS_Oper;
  UInt16 cug_index;
};

struct SS_NotifyCug_t {  // MSG_SS_NOTIFY_CLOSED_USER_GROUP
  CallIndex_t index;
  UInt16 cug_index;
};

struct SS_NotifyEct_t {  // MSG_SS_NOTIFY_EXTENDED_CALL_TRANSFER
  CallIndex_t index;
  UInt8 ectState;
};

constexpr int CC_CALLING_NAME_SIZE = 81;
struct SS_NotifyCallingName_t {  // MSG_SS_NOTIFY_CALLING_NAME_PRESENT
  CallIndex_t index;
  UInt8 present;
  char name[CC_CALLING_NAME_SIZE];  // from byte 2; empty when the network gave none
};
static_assert(offsetof(SS_NotifyCallingName_t, name) == 2);

struct ApiDtmfStatus_t {  // MSG_DTMF_STATUS_IND
  ApiDtmf_t dtmfObj;
  DtmfState_t dtmfState;
  UInt8 cause;  // 0 success
};

struct CallCCMMsg_t {  // MSG_CALL_CCM_IND
  CallIndex_t callIndex;
  Boolean callRelease;
  UInt32 callDuration;
  UInt32 callCCM;
};
