// The SIM device (component TDevSIM, class CID_SIM, module MID_SIM): the
// platform's single access point to the SIM or USIM card.
//
// Clients open a session with a result callback, issue asynchronous
// requests on it (file information, binary and record reads, updates,
// record search, CHV and fixed-dialling operations) and receive each
// answer as one SIM event (type SIM_EVENT_START) that runs their callback
// in their own task through the SIM event broker. Synchronous getters read
// the card data cached when the card was opened.
//
// Its second face is the SIM toolkit device (DevSimAtk.h): one toolkit
// client gets the card's proactive commands as records and answers them;
// its sessions and active-session stack are members of the same object.
//
// Files: DevSimECOM.cpp (component), DevSIM.cpp (sessions, requests,
// getters), DevSimCnf.cpp (confirmations, caches, events, the per-file
// decoder and encoder maps, the toolkit's event path), DevSimPacket.cpp
// (packet form of requests, confirmations and toolkit records, the
// toolkit's power handling), DevSimAtk.cpp (toolkit sessions, responses and
// envelopes). The modem side is src/ModemNimb (ModemNimbSim.h,
// ModemNimbSat.h); the toolkit's board port is src/OEM/OemDev
// (OemDevSimAtk.h).
//
// The session table and the caches are written on the OEM message task
// (confirmations) and on the clients' tasks (requests) without a lock; the
// busy mark keeps one request per session outstanding.
//
// Relies on the device frame, the event manager, the OS layer, the SIM
// records and codecs, and the modem SIM adaptation's port.
#pragma once

#include "DevFrame.h"
#include "DevSimAtkRecords.h"
#include "DevSimRecords.h"
#include "DevSimUtil.h"
#include "EventMgr.h"

constexpr UINT32 SIM_CODE = SYS_DEBUG_CODE(DEBUG_INFO, MID_SIM);
constexpr int SIM_SESSION_MAX = 32;      // sessions of the table
constexpr HSIM SIM_HANDLE_BASE = 4;      // handle = slot + 4
constexpr int SIM_UECC_RECORD_MAX = 10;  // USIM emergency codes cached
constexpr int SIM_MEM_LEAK_CHECK_MAX = 50;
constexpr UINT16 SIM_EVENT_START = 0x0500;
constexpr UINT16 SIMATK_EVENT_START = 0x0501;

struct SimSessionInfo {
  BOOL bValid;
  HSIM hSim;
  BOOL bBusy;
  HEventHandler currentEventHandler;
  SimCallback callbackFunctionName;
  DID did;
};

struct SimPrintInfo {
  BOOL bOpenSimCallback, bOpenEventSent, bEventQueued;
  ULONG openRequestTime, openResponeTime;
  UINT16 adnCount, extCount, iapCount, sneCount, anrCount, emailCount, grpCount, aasCount, gasCount,
      smsCount, msisdnCount;
  UINT8 getFileInfoStatus, readFileInfoStatus, updateFileInfoStatus;
};

struct SimDeviceContext {
  SimOpenData simOpenData;
  SimSessionInfo session[SIM_SESSION_MAX];
  UINT8 sessionCount;
  SimLpInfo lpInfo;
  SimLiInfo liInfo;
  SimSstInfo sstInfo;
  SimUstInfo ustInfo;
  SimAclInfo aclInfo;
  SimAdInfo adInfo;
  SimSpnInfo spnInfo;
  SimImsiInfo imsiInfo;
  SimDialingNumberInfo msIsdnInfo;
  UINT8 eccRecordCount;
  SimEccInfo eccInfo;
  UINT8 ueccRecordCount;
  SimUEccInfo ueccInfo[SIM_UECC_RECORD_MAX];
  SimGroupIdentifierInfo gid1Info, gid2Info;
  BOOL cphsComplaint;
  SimCphsInfo cphsInfo;
  SimCphsOperatorNameInfo operatorName;
  SimCphsOperatorNameShortFormInfo operatorNameShortForm;
  UINT8 phoneBookSet;
  SimPrintInfo simPrintInfo;
  BOOL RatModPresent;
  SimRatInfo RatInfo;
};

// ---- SIM toolkit sessions ----------------------------------------------------------------------
constexpr int SIMATK_SESSION_MAX = 32;    // toolkit sessions, and slots of the active stack
constexpr HSIM SIMATK_OPEN_SESSION = 10;  // the session that tells the SIM port of the toolkit

// Call-control capabilities of the card, summed in ccCapaInfo.
enum SimAtkCallControlCapaType : UINT32 {
  SIMATK_CC_CAPA_VOICE = 1,
  SIMATK_CC_CAPA_SS = 2,
  SIMATK_CC_CAPA_USSD = 4,
  SIMATK_CC_CAPA_SMS = 8,
};

struct SimAtkSessionInfo {
  BOOL bValid;
  HSimAtk hSimAtk;
  BOOL bBusy;  // kept 0: the kit holds the pending command
  HEventHandler currentEventHandler;
  SimAtkCallback callbackFunctionName;
  DID did;
};

struct SimAtkDeviceContext {
  SimAtkSessionInfo simAtkSession[SIMATK_SESSION_MAX];
  UINT8 atkSessionCount;  // opens not closed (a reused session counts again)
  UINT32 ccCapaInfo;
};

struct EDevSIM {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HSIM (*Open)(SimCallback callback);
  BOOL (*Close)(HSIM hSim);
  BOOL (*GetOpenData)(HSIM hSim);
  BOOL (*GetFileInfo)(HSIM hSim, UINT16 fileID);
  BOOL (*GetCHVInfo)(HSIM hSim);
  BOOL (*ReadFile)(HSIM hSim, const SimReadFileReqData* p);
  BOOL (*UpdateFile)(HSIM hSim, const SimUpdateFileReqData* p);
  BOOL (*VerifyCHV)(HSIM hSim, const SimPinData* p);
  BOOL (*ChangeCHV)(HSIM hSim, const SimPinData* pOld, const SimPinData* pNew);
  BOOL (*DisableCHV)(HSIM hSim, const SimPinData* p);
  BOOL (*EnableCHV)(HSIM hSim, const SimPinData* p);
  BOOL (*UnblockCHV)(HSIM hSim, const SimPinData* pPuk, const SimPinData* pNew);
  BOOL (*EnableFDN)(HSIM hSim, const SimPinData* p);
  BOOL (*DisableFDN)(HSIM hSim, const SimPinData* p);
  UINT8 (*GetPIN1Status)();
  UINT8 (*GetPIN2Status)();
  BOOL (*GetFDNEnable)();
  void (*SetFDNEnable)(BOOL b);
  UINT32 (*GetIccidInfo)(UINT8* pIccid);
  const SimSstInfo* (*GetSstInfo)();
  const SimUstInfo* (*GetUstInfo)();
  const SimAclInfo* (*GetAPNControlListInfo)();
  const SimImsiInfo* (*GetImsiInfo)();
  const SimEccInfo* (*GetEccInfo)();
  UINT8 (*GetEccRecordCountInfo)();
  const SimUEccInfo* (*GetUEccInfo)();
  UINT8 (*GetUEccRecordCountInfo)();
  const SimDialingNumberInfo* (*GetMsisdnInfo)();
  const SimLpInfo* (*GetLpInfo)();
  const SimLiInfo* (*GetLiInfo)();
  UINT8 (*GetCardType)();
  void (*SetPIN1Status)(UINT8 s);
  void (*SetPIN2Status)(UINT8 s);
  BOOL (*SupportCphs)();
  const SimCphsInfo* (*GetCphsInfo)();
  const SimCphsOperatorNameInfo* (*GetOperatorNameInfo)();
  const SimCphsOperatorNameShortFormInfo* (*GetOperatorNameShortFormInfo)();
  BOOL (*SetMessengerStatus)(HSIM hSim, UINT8 status);
  BOOL (*SupportPkcs15RootCertificates)();
  BOOL (*SupportCasApplet)();
};
static_assert(sizeof(EDevSIM) == 43 * sizeof(void*), "EDevSIM has 43 slots");

// The SIM object: its table pointer and sb, then its two contexts, then the
// reference count (the one device whose count follows its state), then the
// toolkit's active-session stack: hSimAtkActive receives the commands,
// hSimAtk holds the opened handles bottom up (-1 a free slot), curIndex is
// the top slot.
struct TDevSIM {
  const EDevSIM* pVtblEDevSIM;
  ULONG sb;
  SimDeviceContext simDeviceCxt;
  SimAtkDeviceContext simAtkDeviceCtx;
  UINT32 refCount;
  HSimAtk hSimAtkActive;
  HSimAtk hSimAtk[SIMATK_SESSION_MAX];
  UINT8 curIndex;
};

extern TDevSIM devSIM;
extern void* pMem_leak_check[SIM_MEM_LEAK_CHECK_MAX];

BOOL SimDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __SimAddRef();
UINT32 __SimRelease();
// NULL (with a debug line) while the device object is not created.
SimDeviceContext* SimGetDeviceContext();

// The flat operations below are the device's exported entry points, found
// by their plain names from the clients' modules: they have C linkage, so a
// client's own C++ function of the same name (a seam kept until it calls the
// device) cannot take their place.
extern "C" {

// ---- Sessions -----------------------------------------------------------------------------------
HSIM SimOpen(SimCallback callback);
HSIM SimOpenToModem(SimCallback callback);
BOOL SimClose(HSIM hSim);
SimSessionInfo* __SimCreateNewSession(SimCallback callback);
SimSessionInfo* SimGetSession(HSIM hSim);
BOOL __SimDeleteSession(HSIM hSim);
BOOL __SimIsSessionBusy(const SimSessionInfo* session);

// ---- Requests -----------------------------------------------------------------------------------
BOOL SimGetSimOpenData(HSIM hSim);
BOOL SimGetFileInfo(HSIM hSim, UINT16 fileID);
BOOL SimGetCHVInfo(HSIM hSim);
BOOL SimReadFile(HSIM hSim, const SimReadFileReqData* pReadFileReqData);
BOOL SimUpdateFile(HSIM hSim, const SimUpdateFileReqData* pUpdateFileReqData);
BOOL SimSearchRecord(HSIM hSim, const SimSearchRecordReqData* pSearchRecordReqData);
BOOL SimVerifyCHV(HSIM hSim, const SimPinData* pPinData);
BOOL SimChangeCHV(HSIM hSim, const SimPinData* pOldPinData, const SimPinData* pNewPinData);
BOOL SimEnableCHV(HSIM hSim, const SimPinData* pPinData);
BOOL SimDisableCHV(HSIM hSim, const SimPinData* pPinData);
BOOL SimUnblockCHV(HSIM hSim, const SimPinData* pPukPinData, const SimPinData* pNewPinData);
BOOL SimEnableFdn(HSIM hSim, const SimPinData* pPin2Data);
BOOL SimDisableFdn(HSIM hSim, const SimPinData* pPin2Data);
BOOL SimSetMessengerStatus(HSIM hSim, UINT8 status);
BOOL SimSendOemDataToSim(HSIM hSim, UINT8 oemSimApiID, const void* pData, UINT32 dataLen);
BOOL __SimSendOemUpdateFileData(HSIM hSim, UINT8 oemSimApiID,
                                const SimUpdateFileReqData* pUpdateFileReqData, UINT32 size);

// ---- Getters ------------------------------------------------------------------------------------
UINT8 SimGetPin1Status();
UINT8 SimGetPin2Status();
void SimSetPin1Status(UINT8 status);
void SimSetPin2Status(UINT8 status);
BOOL SimGetFdnEnable();
void SimSetFdnEnable(BOOL bEnable);
UINT32 SimGetIccidInfo(UINT8* pIccid);
UINT8 SimGetCardType();
const SimSstInfo* SimGetSstInfo();
const SimUstInfo* SimGetUstInfo();
const SimAclInfo* SimGetAPNControlListInfo();
const SimImsiInfo* SimGetImsiInfo();
const SimEccInfo* SimGetEccInfo();
const SimUEccInfo* SimGetUEccInfo();
const SimDialingNumberInfo* SimGetMsIsdnInfo();
const SimLpInfo* SimGetLpInfo();
const SimLiInfo* SimGetLiInfo();
const SimCphsInfo* SimGetCphsInfo();
const SimCphsOperatorNameInfo* SimGetOperatorNameInfo();
const SimCphsOperatorNameShortFormInfo* SimGetOperatorNameShortFormInfo();
const SimAdInfo* SimGetAdInfo();
const SimGroupIdentifierInfo* SimGetGid1Info();
const SimGroupIdentifierInfo* SimGetGid2Info();
const SimRatInfo* SimGetRatInfo();
UINT8 SimGetEccRecordCountInfo();
UINT8 SimGetUEccRecordCountInfo();
BOOL SimSupportCphs();
BOOL SimSupportPkcs15RootCertificates();
BOOL SimSupportCasApplet();
BOOL SimRatIsPresent();
struct SimPhoneBookCapabilityInfo {
  BOOL bSimPhoneBook, bUsimLocalPhoneBook, bUsimGlobalPhoneBook;
};
const SimPhoneBookCapabilityInfo* SimGetPhoneBookCapabilityInfo();
BOOL SimSupportRel4Cphs();
UINT8 SimIsimIspresent();

}  // extern "C"

// ---- Diagnostics --------------------------------------------------------------------------------
void __SimPrintSimFileId(char* buffer, UINT32 fileID);
const char* __SimPrintSimEventType(UINT32 type);
const char* __SimPrintSimEventStatus(UINT32 status);
void _SimPrintCallbackInfo(UINT32 code);

// ---- Confirmations, caches and events (DevSimCnf.cpp)
// --------------------------------------------
void SimInternalCallback(HSIM hSim, UINT8 eventType, UINT8 eventStatus, void* pData,
                         UINT32 dataLen);
void __SimCallback(HSIM hSim, UINT8 eventType, UINT8 eventStatus, void* pData, UINT32 dataLen);
BOOL __SimSendEvent(HEventHandler hDestEventHandler, const SimCallbackEvent* pSimCbEvent);
BOOL _SimFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
void _SimPrintEventInfo(UINT32 code, const WmEvent* pEvent);
// The toolkit's event path: the board port's callback (event types 49 to
// 88, the status cut to one byte), the hand-over to the active session,
// the event (or the session's callback at once), and the toolkit broker.
void SimAtkInternalCallback(UINT32 eventType, UINT32 eventStatus, const void* pData,
                            UINT32 dataLen);
void __SimAtkCallback(SimAtkEventType eventType, SimAtkEventStatus eventStatus, const void* pData,
                      UINT32 dataLen);
BOOL __SimAtkSendEvent(HEventHandler hDestEventHandler, const SimAtkCallbackEvent* pSimAtkCbEvent);
BOOL _SimAtkFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
BOOL __SimDecodeFile(SimFileData* pStructuredData, UINT16 fileID, const UINT8* pEncodedData,
                     UINT32 dataLen);
BOOL __SimEncodeFile(UINT8* pEncodedData, UINT32 encodedDataLen, UINT16 fileID,
                     const SimFileData* pStructuredData);

// ---- Packet link (DevSimPacket.cpp) -------------------------------------------------------------
constexpr UINT32 SIM_PACKET_HEADER_SIZE = 12;
constexpr UINT32 SIM_PACKET_CLASS_SIM = 0;
constexpr UINT32 SIM_PACKET_CLASS_SIMATK = 1;  // any class but 0

// API ids of the SIM toolkit class: the card's commands and the control
// confirmations (to the client), the terminal responses and the envelopes
// (to the card). Ids without a name have no function behind them.
enum OemSimAtkApiID : UINT32 {
  OEM_SIMATK_API_ID_DISPLAY_TEXT_IND = 1,
  OEM_SIMATK_API_ID_GET_INKEY_IND = 2,
  OEM_SIMATK_API_ID_GET_INPUT_IND = 3,
  OEM_SIMATK_API_ID_PLAY_TONE_IND = 5,
  OEM_SIMATK_API_ID_REFRESH_IND = 7,
  OEM_SIMATK_API_ID_SETUP_MENU_IND = 8,
  OEM_SIMATK_API_ID_SELECT_ITEM_IND = 9,
  OEM_SIMATK_API_ID_SEND_SMS_IND = 10,
  OEM_SIMATK_API_ID_SEND_SS_IND = 11,
  OEM_SIMATK_API_ID_SEND_USSD_IND = 12,
  OEM_SIMATK_API_ID_SETUP_CALL_IND = 13,
  OEM_SIMATK_API_ID_PROVIDE_LOCAL_INFO_IND = 15,
  OEM_SIMATK_API_ID_SETUP_EVENT_LIST_IND = 16,
  OEM_SIMATK_API_ID_PERFORM_CARD_APDU_IND = 17,
  OEM_SIMATK_API_ID_SETUP_IDLE_MODE_TEXT_IND = 22,
  OEM_SIMATK_API_ID_RUN_AT_COMMAND_IND = 23,
  OEM_SIMATK_API_ID_SEND_DTMF_IND = 24,
  OEM_SIMATK_API_ID_LANGUAGE_NOTIFICATION_IND = 25,
  OEM_SIMATK_API_ID_LAUNCH_BROWSER_IND = 26,
  OEM_SIMATK_API_ID_OPEN_CSB_CHANNEL_IND = 27,
  OEM_SIMATK_API_ID_OPEN_GPRS_CHANNEL_IND = 28,
  OEM_SIMATK_API_ID_OPEN_LOCAL_LINK_CHANNEL_IND = 29,
  OEM_SIMATK_API_ID_CLOSE_CHANNEL_IND = 30,
  OEM_SIMATK_API_ID_OPEN_CHANNEL_IND = 31,
  OEM_SIMATK_API_ID_RECEIVE_DATA_IND = 32,
  OEM_SIMATK_API_ID_SEND_DATA_IND = 33,
  OEM_SIMATK_API_ID_GET_CHANNEL_STATUS_IND = 34,
  OEM_SIMATK_API_ID_END_PROACTIVE_COMMAND_IND = 35,
  OEM_SIMATK_API_ID_CALL_CONTROL_CNF = 36,
  OEM_SIMATK_API_ID_MO_SMS_CONTROL_CNF = 37,
  OEM_SIMATK_API_ID_DISPLAY_TEXT_RSP = 41,
  OEM_SIMATK_API_ID_GET_INKEY_RSP = 42,
  OEM_SIMATK_API_ID_GET_INPUT_RSP = 43,
  OEM_SIMATK_API_ID_PLAY_TONE_RSP = 45,
  OEM_SIMATK_API_ID_REFRESH_RSP = 47,
  OEM_SIMATK_API_ID_SETUP_MENU_RSP = 48,
  OEM_SIMATK_API_ID_SELECT_ITEM_RSP = 49,
  OEM_SIMATK_API_ID_SEND_SMS_RSP = 50,
  OEM_SIMATK_API_ID_SEND_SS_RSP = 51,
  OEM_SIMATK_API_ID_SEND_USSD_RSP = 52,
  OEM_SIMATK_API_ID_SETUP_CALL_RSP = 53,
  OEM_SIMATK_API_ID_PROVIDE_LOCAL_INFO_RSP = 55,
  OEM_SIMATK_API_ID_PERF_CARD_APDU_RSP = 57,
  OEM_SIMATK_API_ID_POWER_ON_CARD_RSP = 59,
  OEM_SIMATK_API_ID_GET_RDR_STATUS_RSP = 60,
  OEM_SIMATK_API_ID_TIMER_MGMT_RSP = 61,
  OEM_SIMATK_API_ID_SETUP_IDLE_MODE_TEXT_RSP = 62,
  OEM_SIMATK_API_ID_RUN_AT_CMD_RSP = 63,
  OEM_SIMATK_API_ID_SEND_DTMF_RSP = 64,
  OEM_SIMATK_API_ID_LANG_NOTIFICATION_RSP = 65,
  OEM_SIMATK_API_ID_LAUNCH_BROWSER_RSP = 66,
  OEM_SIMATK_API_ID_OPEN_CHANNEL_RSP = 67,
  OEM_SIMATK_API_ID_CLOSE_CHANNEL_RSP = 68,
  OEM_SIMATK_API_ID_SEND_DATA_RSP = 70,
  OEM_SIMATK_API_ID_GET_CHANNEL_STATUS_RSP = 71,
  OEM_SIMATK_API_ID_SMS_CB_DOWNLOAD_REQ = 72,
  OEM_SIMATK_API_ID_SMS_PP_DOWNLOAD_REQ = 73,
  OEM_SIMATK_API_ID_MENU_SELECTION_REQ = 74,
  OEM_SIMATK_API_ID_CALL_CONTROL_REQ = 75,
  OEM_SIMATK_API_ID_MO_SMS_CONTROL_REQ = 77,
  OEM_SIMATK_API_ID_TIMER_EXPIRATION_EVENT_REQ = 78,
  OEM_SIMATK_API_ID_EVENT_DOWNLOAD_REQ = 79,
};

// Records of the smart-card channel of the Java security and trust
// services; the channel has no implementation here.
enum eJSR177_UiccPacketType : UINT32 {
  JSR177_UICC_REGISTER = 0,
  JSR177_UICC_CANCEL_REG = 1,
  JSR177_UICC_SEND_CH_DATA = 2,
  JSR177_UICC_RCV_CH_DATA = 3,
  JSR177_UICC_EXCH_CH_DATA = 4,
  JSR177_UICC_SMART_CARD_RESET = 5,
  JSR177_UICC_REQUEST_CAS_APPLET = 6,
  JSR177_UICC_GET_ATR = 7,
  JSR177_UICC_MANAGE_CH = 8,
  JSR177_UICC_CB = 9,
};
// Demultiplexes one packet (header and body, `packetLen` bytes in all).
BOOL __SimPacketReceiveCallback(const UINT8* packet, UINT32 packetLen);
BOOL __SimSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData);
// A SIM toolkit packet, after the power handling its record asks for.
BOOL __SimAtkSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData);
BOOL __SimJsr177SendPacket(const void* packet);
void __SimRegisterPacketReceiveCallback(void (*callback)(const UINT8* packet));
void __Jsr177Packet_ReceiveCallback(const UINT8* buffer);
// FALSE when the command asks not to tell the user (REFRESH, SET UP MENU,
// SET UP IDLE MODE TEXT, the control confirmations, and the commands whose
// alpha identifier is present and empty); TRUE otherwise, also when
// pCommand is NULL.
BOOL __SimAtkIsUserIndicationRequired(UINT32 eventType, const void* pCommand);
// The toolkit event type of a packet's API id (0 for ids of no command).
SimAtkEventType __SimAtkEventTypeOfApiId(UINT32 apiId);
void __SimAtkHandlePowerMode(UINT32 eventType, BOOL bUserIndReq);
