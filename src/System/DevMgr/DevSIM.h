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
// Files: DevSimECOM.cpp (component), DevSIM.cpp (sessions, requests,
// getters), DevSimCnf.cpp (confirmations, caches, events, the per-file
// decoder and encoder maps), DevSimPacket.cpp (packet form of requests and
// confirmations). The modem side is src/ModemNimb (ModemNimbSim.h).
//
// The session table and the caches are written on the OEM message task
// (confirmations) and on the clients' tasks (requests) without a lock; the
// busy mark keeps one request per session outstanding.
//
// Relies on the device frame, the event manager, the OS layer, the SIM
// records and codecs, and the modem SIM adaptation's port.
#pragma once

#include "DevFrame.h"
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

// The SIM object: its table pointer and sb, then its context, then the
// reference count (the one device whose count follows its state).
struct TDevSIM {
  const EDevSIM* pVtblEDevSIM;
  ULONG sb;
  SimDeviceContext simDeviceCxt;
  UINT32 refCount;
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
BOOL __SimDecodeFile(SimFileData* pStructuredData, UINT16 fileID, const UINT8* pEncodedData,
                     UINT32 dataLen);
BOOL __SimEncodeFile(UINT8* pEncodedData, UINT32 encodedDataLen, UINT16 fileID,
                     const SimFileData* pStructuredData);

// ---- Packet link (DevSimPacket.cpp) -------------------------------------------------------------
constexpr UINT32 SIM_PACKET_HEADER_SIZE = 12;
constexpr UINT32 SIM_PACKET_CLASS_SIM = 0;
// Demultiplexes one packet (header and body, `packetLen` bytes in all).
BOOL __SimPacketReceiveCallback(const UINT8* packet, UINT32 packetLen);
BOOL __SimSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData);
BOOL __SimJsr177SendPacket(const void* packet);
void __SimRegisterPacketReceiveCallback(void (*callback)(const UINT8* packet));
void __Jsr177Packet_ReceiveCallback(const UINT8* buffer);
void __SimAtkHandlePowerMode(UINT32 eventType, BOOL bUserIndReq);
