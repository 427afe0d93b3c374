// WDP over SMS: the SMS bearer of the datagram layer, with the control
// messages (WCMP) it answers refused short messages with.
//
// Outgoing datagrams always carry the binary user data header of the WAP
// adaptation for GSM short messages (3GPP TS 23.040): the 16-bit port
// element, and the 8-bit concatenation element when a datagram needs more
// than one message. Received messages may carry the binary header (8- or
// 16-bit references) or the text header "//SCK" / "//SCKL". Up to six
// concatenated datagrams are reassembled at a time; a datagram whose pieces
// stop arriving is dropped 120 s after its last piece.
//
// Everything runs in the task of the event handler "WdpOverSms" (the main
// task); the states have no lock.
#pragma once

#include "EventMgr.h"
#include "ProtoDef.h"
#include "WapDef.h"
#include "telsvc/TapiService.h"

#define EHN_WDPGSMSMS "WdpOverSms"

enum WdpSmsVer : UINT8 { SMS_PHASE_1 = 0, SMS_PHASE_2 = 1 };
enum WdpSmsHeaderType : UINT8 { TEXT_HEADER = 0, TEXT_HEADER_LONG = 1, BINARY_HEADER = 2 };
enum InfoElementId : UINT8 {
  IEI_SAR = 0,
  IEI_PORT = 5,
  IEI_SAR_LONG = 8,
  IEI_WCMP = 9,
  IEI_UDCP = 224,
};

constexpr int WDP_MAX_SAR = 82;  // segment numbers 1 to 81 are stored
constexpr int WDP_SMS_MAX_SIZE = 140;
constexpr int WDP_SMS_RCV_STATES = 6;
constexpr UINT32 WDP_SMS_REASSEMBLY_MS = 120000;

struct WdpSarData {
  UINT16 refNo;
  UINT8 totalNo;
  UINT8 segCnt;
};
struct WdpSarStore {
  BOOL bUsed;
  UINT8* pData;  // heap copy of one segment
  INT32 length;
};
struct WdpSarInfo {
  InfoElementId IeId;
  WdpSarData sarData;
  WdpSarStore sarStore[WDP_MAX_SAR];
  INT32 sarLen;
};
struct WdpPort {
  UINT16 orgPort;
  UINT16 desPort;
};
// Addresses hold the MSISDN as a NUL-terminated string in `msisdn`.
struct WdpAddrInfo {
  UINT8 addressType;  // the bearer type
  Address desAddr;
  Address orgAddr;
  Address scAddr;
  WdpPort port;
};
enum WdpGsmSmsStatus : UINT8 { WDP_GSM_SMS_IDLE = 0, WDP_GSM_SMS_RECEIVED = 1 };

struct WdpSmsData {
  WdpSmsVer phase;
  WdpSmsHeaderType headerType;
  int fSar;
  WdpSarInfo sarInfo;
  WdpAddrInfo wdpAddr;
  TimerId hGsmSmsTimer;  // WAP_TIMER_ERROR: none
  int totalLen;
  int rcvDataLen;
  int sentDataLen;
  UINT8* pSentData;
  UINT8* pRcvData;
  UINT8* pData;
  WdpGsmSmsStatus status;
};

extern WdpSmsData gSendData;
extern WdpSmsData gRcvData[WDP_SMS_RCV_STATES];

// The handler record of "WdpOverSms": no state, its event map (create;
// the telephony event range).
WmEventHandler* WdpGsmSmsGetInstance();
// EV_CREATE: resets every state and registers with the telephony service
// for the WDP short messages; whether that registration succeeded.
BOOL WdpGsmSmsCreateEventHandler(WmState* pState, WmEvent* pEvent);
// A telephony event: a received message, the end of a send; TRUE.
BOOL WdpGsmSmsTapiEventHandler(WmState* pState, WmEvent* pEvent);

// Sends a datagram, or the next message of one being sent. FALSE when the
// header cannot be built, the datagram cannot be kept for its later
// messages, or another split datagram is still being sent.
BOOL __WdpGsmSmsSendData(const WdpAddrInfo* wpdAddress, const UINT8* pData, INT32 dataLen);
// The receive path of one message (param1 of the event is its handle):
// TRUE when it was taken (a stored piece counts), FALSE when refused.
BOOL __WdpGsmSmsPushDataInd(WmState* pState, const TapiEvent* pEvent);
// The end of a send (param2 0 for success): the next message of a split
// datagram, or the send state cleared; TRUE.
BOOL __WdpGsmSmsSentDataInd(WmState* pState, const TapiEvent* pEvent);
// The reassembly timer of a receive state expired.
void __WdpGsmSmsExpire(TimerId timerId, UINT32 time);
// The telephony record of an outgoing message with the user's settings.
void __WdpGsmSmsSetDefaultTapiValue(TapiNetText* pNetText);
// Resets receive state `index` (its stored segments freed); -1 resets the
// send state.
void __WdpGsmSmsInitEntityByIndex(int index);

// ---- WCMP ---------------------------------------------------------------------------------------
enum TypeWcmp : UINT8 {
  TYPE_DES_UNREACH = 51,
  TYPE_PARA_PROB = 54,
  TYPE_MSG_TOO_BIG = 60,
  TYPE_REASSEM_FAIL = 61,
  TYPE_ECHO_REQ = 178,
  TYPE_ECHO_REP = 179,
};
enum CodeWcmp : UINT8 {
  CODE_NO_DES = 0,
  CODE_PROHIBITED = 1,
  CODE_ADDR_UNREACH = 3,
  CODE_PORT_UNREACH = 4,
  CODE_ERR_HEADER = 0,
  CODE_MSG_BIG = 0,
  CODE_REASSEM_TIME_EXCEED = 1,
  CODE_BUF_OVERFLOW = 2,
  CODE_ECHO_REQ = 0,
  CODE_ECHO_REP = 0,
};
struct WdpWcmpInfo {
  int index;
  UINT8 addrType;
  UINT8 typeCode;
  UINT8 code;
  UINT8* pWcmpData;
  int wcmpDataLen;
};
struct WcmpAddrInfo {
  UINT8 addrType;
  UINT8 addrLen;
  UINT8* pAddrData;
};
constexpr int WDP_WCMP_INFO_COUNT = 10;
extern WdpWcmpInfo gWcmpInfo[WDP_WCMP_INFO_COUNT];

// Each sends one WCMP message back to the originator of the offending
// message whose address record is wdpAddr; TRUE when it was handed to the
// telephony service.
BOOL __WdpWcmpSendDesUnreachMsg(UINT8 code, const WdpAddrInfo* wdpAddr, int RefNumIndex);
BOOL __WdpWcmpSendParaProbMsg(const WdpAddrInfo* wdpAddr, UINT8 indexPoint, const UINT8* pErrData,
                              int dataLen, int RefNumIndex);
BOOL __WdpWcmpSendMsgTooBigMsg(UINT16 maxSize, const WdpAddrInfo* wdpAddr, int RefNumIndex);
BOOL __WdpWcmpSendReassemFailMsg(UINT8 code, const WdpAddrInfo* wdpAddr, int RefNumIndex);
BOOL __WdpWcmpSendEchoReqMsg(const WdpAddrInfo* wdpAddr, UINT16 idNum, UINT16 seqNum,
                             const UINT8* pWcmpData, int WcmpDataLen, int RefNumIndex);
BOOL __WdpWcmpSendEchoRepMsg(const WdpAddrInfo* wdpAddr, UINT16 idNum, UINT16 seqNum,
                             const UINT8* pWcmpData, int WcmpDataLen, int RefNumIndex);
// A received WCMP short message: an echo request is answered; FALSE for a
// WCMP element of length 0.
BOOL __WdpWcmpRcvMessage(const WdpAddrInfo* wdpAddr, const UINT8* pData, int dataLen,
                         int RefNumIndex);
void __WdpWcmpInitMsg();
