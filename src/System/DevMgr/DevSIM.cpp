// SIM device sessions, requests and getters (DevSIM.h).
//
// A session is a slot of the table identified by (event handler, module,
// callback); its handle is the slot index plus 4. A request checks its
// arguments (ASSERTION_REQUIRE and FALSE), then that the session exists and
// is idle, marks it busy and hands one OemSimRequestData record to the
// modem SIM port; a failed hand-over clears the mark again. The record is
// the caller's only for the call.
//
// PIN, PIN2 and PUK digits never reach a debug line.
//
// Relies on the event manager (current event handler), the OS layer
// (current module), the clock device (open round-trip time), the SIM
// records and codecs, and the modem SIM port.
#include "DevSIM.h"

#include <cstring>

#include "DevClk.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"

namespace {

bool VerifyHandle(HSIM hSim) { return static_cast<UINT32>(hSim) < SIM_SESSION_MAX; }

// Session checks shared by every request: the session exists and is idle.
SimSessionInfo* IdleSession(HSIM hSim, const char* op) {
  SimSessionInfo* s = SimGetSession(hSim);
  if (s == nullptr) {
    SysDebugPrintf(SIM_CODE, "%s: no session of handle %d\n", op, static_cast<int>(hSim));
    return nullptr;
  }
  if (s->bBusy) {
    SysDebugPrintf(SIM_CODE, "%s: session %d is busy\n", op, static_cast<int>(hSim));
    return nullptr;
  }
  return s;
}

// Marks the session busy, sends, and clears the mark when the send fails.
BOOL SendMarked(SimSessionInfo* s, UINT8 api, const void* payload, UINT32 len) {
  s->bBusy = TRUE;
  if (SimSendOemDataToSim(s->hSim, api, payload, len)) return TRUE;
  s->bBusy = FALSE;
  return FALSE;
}

BOOL PinRequest(HSIM hSim, const SimPinData* pin, const char* cond, UINT8 api, const char* op) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && pin != nullptr, cond)) return FALSE;
  SimSessionInfo* s = IdleSession(hSim, op);
  if (s == nullptr) return FALSE;
  SysDebugPrintf(SIM_CODE, "%s: PIN type %u\n", op, pin->pinType);
  return SendMarked(s, api, pin, SIM_PIN_DATA_SIZE);
}

BOOL TwoPinRequest(HSIM hSim, const SimPinData* a, const SimPinData* b, const char* cond, UINT8 api,
                   const char* op) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && a != nullptr && b != nullptr, cond)) return FALSE;
  SimSessionInfo* s = IdleSession(hSim, op);
  if (s == nullptr) return FALSE;
  SysDebugPrintf(SIM_CODE, "%s: PIN types %u %u\n", op, a->pinType, b->pinType);
  UINT8 payload[2 * SIM_PIN_DATA_SIZE];
  std::memcpy(payload, a, SIM_PIN_DATA_SIZE);
  std::memcpy(payload + SIM_PIN_DATA_SIZE, b, SIM_PIN_DATA_SIZE);
  BOOL r = SendMarked(s, api, payload, sizeof payload);
  std::memset(payload, 0, sizeof payload);
  return r;
}

bool RecordFile(UINT8 type) { return type == SIM_FTYPE_LINEAR_FIXED || type == SIM_FTYPE_CYCLIC; }

}  // namespace

SimDeviceContext* SimGetDeviceContext() {
  if (devSIM.pVtblEDevSIM == nullptr) {
    SysDebugPrintf(SIM_CODE, "SimGetDeviceContext: the SIM device is not created\n");
    return nullptr;
  }
  return &devSIM.simDeviceCxt;
}

// ---- Sessions -----------------------------------------------------------------------------------

SimSessionInfo* __SimCreateNewSession(SimCallback callback) {
  SimDeviceContext* ctx = SimGetDeviceContext();
  if (ctx == nullptr) return nullptr;
  const HEventHandler eh = WmGetCurrentEventHandler();
  if (eh == -1) return nullptr;
  const DID did = OsGetCurrentDLL();
  if (did == -1) return nullptr;
  for (SimSessionInfo& s : ctx->session)
    if (s.bValid && s.currentEventHandler == eh && s.did == did &&
        s.callbackFunctionName == callback) {
      s.bBusy = FALSE;
      return &s;
    }
  for (int i = 0; i < SIM_SESSION_MAX; ++i) {
    SimSessionInfo& s = ctx->session[i];
    if (s.bValid) continue;
    std::memset(&s, 0, sizeof s);
    s.hSim = i + SIM_HANDLE_BASE;
    s.currentEventHandler = eh;
    s.did = did;
    s.bValid = TRUE;
    s.callbackFunctionName = callback;
    return &s;
  }
  return nullptr;
}

SimSessionInfo* SimGetSession(HSIM hSim) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim), "__SimVerifyHandle(hSim)")) return nullptr;
  SimDeviceContext* ctx = SimGetDeviceContext();
  if (ctx == nullptr) return nullptr;
  for (SimSessionInfo& s : ctx->session)
    if (s.bValid && s.hSim == hSim) return &s;
  return nullptr;
}

BOOL __SimDeleteSession(HSIM hSim) {
  SimDeviceContext* ctx = SimGetDeviceContext();
  if (ctx != nullptr)
    for (SimSessionInfo& s : ctx->session)
      if (s.bValid && s.hSim == hSim) {
        std::memset(&s, 0, sizeof s);
        return TRUE;
      }
  NEVER_GET_HERE();
  return FALSE;
}

BOOL __SimIsSessionBusy(const SimSessionInfo* s) {
  return s != nullptr && s->bValid && s->bBusy ? TRUE : FALSE;
}

namespace {

HSIM Open(SimCallback callback, bool always) {
  SimSessionInfo* s = __SimCreateNewSession(callback);
  if (s == nullptr) {
    SysDebugPrintf(SIM_CODE, "SimOpen: no session\n");
    return -1;
  }
  SimDeviceContext* ctx = SimGetDeviceContext();
  const UINT8 before = ctx->sessionCount++;
  if (before != 0 && !always) return s->hSim;  // later sessions read the caches
  s->bBusy = TRUE;
  ctx->simPrintInfo.openRequestTime = ClkGetElapsedTime();
  if (!SimSendOemDataToSim(s->hSim, OEM_SIM_API_ID_SIM_OPEN, nullptr, 0)) {
    const HSIM h = s->hSim;
    s->bBusy = FALSE;
    __SimDeleteSession(h);
    --ctx->sessionCount;
    return -1;
  }
  return s->hSim;
}

}  // namespace

HSIM SimOpen(SimCallback callback) { return Open(callback, false); }
HSIM SimOpenToModem(SimCallback callback) { return Open(callback, true); }

BOOL SimClose(HSIM hSim) {
  SimSessionInfo* s = SimGetSession(hSim);
  if (s == nullptr || s->bBusy) return FALSE;
  std::memset(s, 0, sizeof *s);
  --SimGetDeviceContext()->sessionCount;
  return TRUE;
}

// ---- Sending ------------------------------------------------------------------------------------

BOOL SimSendOemDataToSim(HSIM hSim, UINT8 oemSimApiID, const void* pData, UINT32 dataLen) {
  const UINT32 total = dataLen + OEM_SIM_REQ_HEADER_SIZE + 1;
  UINT8* rec = static_cast<UINT8*>(MemAlloc(total));
  if (rec == nullptr) return FALSE;
  std::memset(rec, 0, total);
  OemSimWriteRequestHeader(rec, {hSim, oemSimApiID, dataLen});
  if (pData != nullptr && dataLen > 0) std::memcpy(rec + OEM_SIM_REQ_HEADER_SIZE, pData, dataLen);
  const BOOL r = OemSimSendRequest(rec, total);
  std::memset(rec, 0, total);  // PIN codes do not linger in the heap
  MemFree(rec);
  return r;
}

BOOL __SimSendOemUpdateFileData(HSIM hSim, UINT8 oemSimApiID, const SimUpdateFileReqData* p,
                                UINT32 size) {
  (void)size;
  if (!REQUIRE_TEXT(oemSimApiID > OEM_SIM_API_ID_ME_TO_SIM_BEGIN &&
                        oemSimApiID < OEM_SIM_API_ID_ME_TO_SIM_END && p != nullptr,
                    "(oemSimApiID in request range) && (pUpdateFileReqData!=NULL)"))
    return FALSE;
  const UINT32 n = p->dataLen;
  if (n == 0 || n > SIM_UPDATE_FILE_DATA_MAX) {
    SysDebugPrintf(SIM_CODE, "__SimSendOemUpdateFileData: data length %u refused\n",
                   static_cast<unsigned>(n));
    return FALSE;
  }
  const UINT32 total = n + OEM_SIM_REQ_HEADER_SIZE + SIM_UPDATE_FILE_RAW_FIXED_SIZE +
                       SIM_UPDATE_FILE_RAW_TAIL_SIZE + 1;
  UINT8* rec = static_cast<UINT8*>(MemAlloc(total));
  if (rec == nullptr) return FALSE;
  std::memset(rec, 0, total);
  UINT8* data = rec + OEM_SIM_REQ_HEADER_SIZE + SIM_UPDATE_FILE_RAW_FIXED_SIZE;
  if (!__SimEncodeFile(data, n, p->fileID, &p->fileData)) {
    MemFree(rec);
    return FALSE;
  }
  OemSimWriteRequestHeader(
      rec, {hSim, oemSimApiID, n + SIM_UPDATE_FILE_RAW_FIXED_SIZE + SIM_UPDATE_FILE_RAW_TAIL_SIZE});
  SimEncodeUpdateFileRawHead(rec + OEM_SIM_REQ_HEADER_SIZE,
                             {p->fileID, p->fileType, p->offset, p->recordIndex, p->recordMode, n});
  const BOOL r = OemSimSendRequest(rec, total);
  MemFree(rec);
  return r;
}

// ---- Requests -----------------------------------------------------------------------------------

BOOL SimGetSimOpenData(HSIM hSim) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim), "__SimVerifyHandle(hSim)")) return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimGetSimOpenData");
  return s != nullptr ? SendMarked(s, OEM_SIM_API_ID_GET_SIM_OPEN_DATA, nullptr, 0) : FALSE;
}

BOOL SimGetFileInfo(HSIM hSim, UINT16 fileID) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && fileID < SIM_EFILE_INVALID,
                    "__SimVerifyHandle(hSim) && (fileID<SIM_EFILE_INVALID)"))
    return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimGetFileInfo");
  if (s == nullptr) return FALSE;
  UINT8 payload[2];
  SimPut16(payload, fileID);
  return SendMarked(s, OEM_SIM_API_ID_GET_FILE_INFO, payload, sizeof payload);
}

BOOL SimGetCHVInfo(HSIM hSim) {
  (void)hSim;
  return FALSE;
}

BOOL SimReadFile(HSIM hSim, const SimReadFileReqData* p) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && p != nullptr,
                    "__SimVerifyHandle(hSim) && (pReadFileReqData!=NULL)"))
    return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimReadFile");
  if (s == nullptr) return FALSE;
  UINT8 api;
  if (p->fileType == SIM_FTYPE_TRANSPARENT) {
    api = OEM_SIM_API_ID_READ_BINARY;
  } else if (RecordFile(p->fileType)) {
    if (p->recordIndex == 0) return FALSE;
    api = OEM_SIM_API_ID_READ_RECORD;
  } else {
    return FALSE;
  }
  if (p->fileID == SIM_EFILE_USIM_PHONEBOOK_PBR || p->fileID == SIM_EFILE_TELECOM_PHONEBOOK_PBR)
    SimGetDeviceContext()->phoneBookSet = static_cast<UINT8>(p->recordIndex);
  UINT8 payload[SIM_READ_FILE_REQ_SIZE];
  SimEncodeReadFileReq(payload, *p);
  return SendMarked(s, api, payload, sizeof payload);
}

BOOL SimUpdateFile(HSIM hSim, const SimUpdateFileReqData* p) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && p != nullptr,
                    "__SimVerifyHandle(hSim) && (pUpdateFileReqData!=NULL)"))
    return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimUpdateFile");
  if (s == nullptr) return FALSE;
  UINT8 api;
  if (p->fileType == SIM_FTYPE_TRANSPARENT) {
    api = OEM_SIM_API_ID_UPDATE_BINARY;
  } else if (RecordFile(p->fileType)) {
    if (p->recordIndex == 0) {
      SysDebugPrintf(SIM_CODE, "SimUpdateFile: Failed, The File Type : %d  & recordIndex :%d ",
                     p->fileType, (int)p->recordIndex);
      return FALSE;
    }
    api = OEM_SIM_API_ID_UPDATE_RECORD;
  } else {
    return FALSE;
  }
  s->bBusy = TRUE;
  if (__SimSendOemUpdateFileData(hSim, api, p, sizeof *p)) return TRUE;
  s->bBusy = FALSE;
  return FALSE;
}

BOOL SimSearchRecord(HSIM hSim, const SimSearchRecordReqData* p) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim) && p != nullptr && p->fileID < SIM_EFILE_INVALID &&
                        p->searchStringLen <= SIM_SEARCH_STRING_MAX,
                    "__SimVerifyHandle(hSim) && (pSearchRecordReqData!=NULL) && "
                    "(fileID<SIM_EFILE_INVALID) && (searchStringLen<=50)"))
    return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimSearchRecord");
  if (s == nullptr) return FALSE;
  UINT8 payload[SIM_SEARCH_RECORD_REQ_SIZE];
  SimEncodeSearchRecordReq(payload, *p);
  return SendMarked(s, OEM_SIM_API_ID_SEARCH_RECORD, payload, sizeof payload);
}

BOOL SimVerifyCHV(HSIM hSim, const SimPinData* p) {
  return PinRequest(hSim, p, "__SimVerifyHandle(hSim) && (pPinData!=NULL)",
                    OEM_SIM_API_ID_VERIFY_CHV, "SimVerifyCHV");
}
BOOL SimEnableCHV(HSIM hSim, const SimPinData* p) {
  return PinRequest(hSim, p, "__SimVerifyHandle(hSim) && (pPinData!=NULL)",
                    OEM_SIM_API_ID_ENABLE_CHV, "SimEnableCHV");
}
BOOL SimDisableCHV(HSIM hSim, const SimPinData* p) {
  return PinRequest(hSim, p, "__SimVerifyHandle(hSim) && (pPinData!=NULL)",
                    OEM_SIM_API_ID_DISABLE_CHV, "SimDisableCHV");
}
BOOL SimEnableFdn(HSIM hSim, const SimPinData* p) {
  return PinRequest(hSim, p, "__SimVerifyHandle(hSim) && (pPin2Data!=NULL)",
                    OEM_SIM_API_ID_ENABLE_FDN, "SimEnableFdn");
}
BOOL SimDisableFdn(HSIM hSim, const SimPinData* p) {
  return PinRequest(hSim, p, "__SimVerifyHandle(hSim) && (pPin2Data!=NULL)",
                    OEM_SIM_API_ID_DISABLE_FDN, "SimDisableFdn");
}
BOOL SimChangeCHV(HSIM hSim, const SimPinData* pOld, const SimPinData* pNew) {
  return TwoPinRequest(hSim, pOld, pNew,
                       "__SimVerifyHandle(hSim) && (pOldPinData!=NULL) && (pNewPinData!=NULL)",
                       OEM_SIM_API_ID_CHANGE_CHV, "SimChangeCHV");
}
BOOL SimUnblockCHV(HSIM hSim, const SimPinData* pPuk, const SimPinData* pNew) {
  return TwoPinRequest(hSim, pPuk, pNew,
                       "__SimVerifyHandle(hSim) && (pPukPinData!=NULL) && (pNewPinData!=NULL)",
                       OEM_SIM_API_ID_UNBLOCK_CHV, "SimUnblockCHV");
}

BOOL SimSetMessengerStatus(HSIM hSim, UINT8 status) {
  if (!REQUIRE_TEXT(VerifyHandle(hSim), "__SimVerifyHandle(hSim)")) return FALSE;
  SimSessionInfo* s = IdleSession(hSim, "SimSetMessengerStatus");
  if (s == nullptr) return FALSE;
  if (SimSendOemDataToSim(hSim, OEM_SIM_API_ID_SIM_SET_MSSNGR_STATUS, &status, 1)) return TRUE;
  s->bBusy = FALSE;
  return FALSE;
}

// ---- Getters ------------------------------------------------------------------------------------

#define SIM_CTX_OR(value)                        \
  SimDeviceContext* ctx = SimGetDeviceContext(); \
  if (ctx == nullptr) return value

UINT8 SimGetPin1Status() {
  SIM_CTX_OR(SIM_PIN_STATUS_UNKNOWN);
  return ctx->simOpenData.pin1Status;
}
UINT8 SimGetPin2Status() {
  SIM_CTX_OR(SIM_PIN_STATUS_UNKNOWN);
  return ctx->simOpenData.pin2Status;
}
void SimSetPin1Status(UINT8 status) {
  SIM_CTX_OR();
  ctx->simOpenData.pin1Status = status;
}
void SimSetPin2Status(UINT8 status) {
  SIM_CTX_OR();
  ctx->simOpenData.pin2Status = status;
}
BOOL SimGetFdnEnable() {
  SIM_CTX_OR(FALSE);
  return ctx->simOpenData.bFdnEnable;
}
void SimSetFdnEnable(BOOL bEnable) {
  SIM_CTX_OR();
  ctx->simOpenData.bFdnEnable = bEnable;
}

UINT32 SimGetIccidInfo(UINT8* pIccid) {
  if (!REQUIRE_TEXT(pIccid != nullptr, "pIccid!=NULL")) return 0;
  SIM_CTX_OR(0);
  if (ctx->simOpenData.iccidLen > 10) ctx->simOpenData.iccidLen = 10;
  std::memcpy(pIccid, ctx->simOpenData.iccid, ctx->simOpenData.iccidLen);
  return ctx->simOpenData.iccidLen;
}

UINT8 SimGetCardType() {
  SIM_CTX_OR(SIM_CARD_TYPE_UNKNOWN);
  return ctx->simOpenData.cardType;
}

#define SIM_CACHE_GETTER_(Type, Name, member) \
  const Type* Name() {                        \
    SIM_CTX_OR(nullptr);                      \
    return &ctx->member;                      \
  }
SIM_CACHE_GETTER_(SimSstInfo, SimGetSstInfo, sstInfo)
SIM_CACHE_GETTER_(SimUstInfo, SimGetUstInfo, ustInfo)
SIM_CACHE_GETTER_(SimAclInfo, SimGetAPNControlListInfo, aclInfo)
SIM_CACHE_GETTER_(SimImsiInfo, SimGetImsiInfo, imsiInfo)
SIM_CACHE_GETTER_(SimEccInfo, SimGetEccInfo, eccInfo)
SIM_CACHE_GETTER_(SimUEccInfo, SimGetUEccInfo, ueccInfo[0])
SIM_CACHE_GETTER_(SimDialingNumberInfo, SimGetMsIsdnInfo, msIsdnInfo)
SIM_CACHE_GETTER_(SimLpInfo, SimGetLpInfo, lpInfo)
SIM_CACHE_GETTER_(SimLiInfo, SimGetLiInfo, liInfo)
SIM_CACHE_GETTER_(SimCphsInfo, SimGetCphsInfo, cphsInfo)
SIM_CACHE_GETTER_(SimCphsOperatorNameInfo, SimGetOperatorNameInfo, operatorName)
SIM_CACHE_GETTER_(SimCphsOperatorNameShortFormInfo, SimGetOperatorNameShortFormInfo,
                  operatorNameShortForm)
SIM_CACHE_GETTER_(SimAdInfo, SimGetAdInfo, adInfo)
SIM_CACHE_GETTER_(SimGroupIdentifierInfo, SimGetGid1Info, gid1Info)
SIM_CACHE_GETTER_(SimGroupIdentifierInfo, SimGetGid2Info, gid2Info)
SIM_CACHE_GETTER_(SimRatInfo, SimGetRatInfo, RatInfo)
#undef SIM_CACHE_GETTER_

UINT8 SimGetEccRecordCountInfo() {
  SIM_CTX_OR(0);
  return ctx->eccRecordCount;
}
UINT8 SimGetUEccRecordCountInfo() {
  SIM_CTX_OR(0);
  return ctx->ueccRecordCount;
}
BOOL SimSupportCphs() {
  SIM_CTX_OR(FALSE);
  return ctx->cphsComplaint;
}
BOOL SimSupportPkcs15RootCertificates() {
  SIM_CTX_OR(FALSE);
  return ctx->simOpenData.bPkcs15RootCertificates;
}
BOOL SimSupportCasApplet() { return TRUE; }
BOOL SimRatIsPresent() {
  SIM_CTX_OR(FALSE);
  return ctx->RatModPresent;
}

const SimPhoneBookCapabilityInfo* SimGetPhoneBookCapabilityInfo() {
  static SimPhoneBookCapabilityInfo info;
  std::memset(&info, 0, sizeof info);
  SIM_CTX_OR(&info);
  info.bSimPhoneBook = ctx->simOpenData.simPhoneBook.bPresent;
  info.bUsimLocalPhoneBook = ctx->simOpenData.usimLocalPhoneBook.bPresent;
  info.bUsimGlobalPhoneBook = ctx->simOpenData.usimGlobalPhoneBook.bPresent;
  return &info;
}

BOOL SimSupportRel4Cphs() {
  SIM_CTX_OR(FALSE);
  if (ctx->simOpenData.cardType == SIM_CARD_TYPE_GSM) {
    const SimSstInfo* t = &ctx->sstInfo;
    return SimUtilSstService(t, SIM_SST_CFIS) && SimUtilSstService(t, SIM_SST_MWIS) &&
                   SimUtilSstService(t, SIM_SST_MBDN) &&
                   SimUtilSstService(t, SIM_SST_PLMN_NETWORK_NAME) &&
                   SimUtilSstService(t, SIM_SST_OPERATOR_PLMN_LIST)
               ? TRUE
               : FALSE;
  }
  if (ctx->simOpenData.cardType == SIM_CARD_TYPE_USIM) {
    const SimUstInfo* t = &ctx->ustInfo;
    return SimUtilUstService(t, SIM_UST_CFIS) && SimUtilUstService(t, SIM_UST_MWIS) &&
                   SimUtilUstService(t, SIM_UST_MBDN) &&
                   SimUtilUstService(t, SIM_UST_PLMN_NETWORK_NAME) &&
                   SimUtilUstService(t, SIM_UST_OPERATOR_PLMN_LIST)
               ? TRUE
               : FALSE;
  }
  return FALSE;
}

UINT8 SimIsimIspresent() { return 255; }

// ---- Diagnostics --------------------------------------------------------------------------------

void __SimPrintSimFileId(char* buffer, UINT32 fileID) {
  if (buffer == nullptr) return;
  const char* name = SimFileIdName(fileID);
  std::snprintf(buffer, 100, "%s", name != nullptr ? name : "UNKNOWN_FILE_ID");
}

const char* __SimPrintSimEventType(UINT32 type) {
  static constexpr const char* kNames[] = {
      "SIM_EVENT_BEGIN",           "SIM_EVENT_SIM_OPEN",
      "SIM_EVENT_VERIFY_PIN1_IND", "SIM_EVENT_GET_SIM_OPEN_DATA",
      "SIM_EVENT_SIM_CLOSE",       "SIM_EVENT_FILE_INFO",
      "SIM_EVENT_CHV_INFO",        "SIM_EVENT_READ_FILE",
      "SIM_EVENT_UPDATE_FILE",     "SIM_EVENT_OP_CHV",
      "SIM_EVENT_VERIFY_CHV",      "SIM_EVENT_CHANGE_CHV",
      "SIM_EVENT_DISABLE_CHV",     "SIM_EVENT_ENABLE_CHV",
      "SIM_EVENT_UNBLOCK_CHV",     "SIM_EVENT_DISABLE_FDN",
      "SIM_EVENT_ENABLE_FDN",      "SIM_EVENT_READ_RECORD_FILE_ALL",
      "SIM_EVENT_DISABLE_ACL",     "SIM_EVENT_ENABLE_ACL",
      "SIM_EVENT_SEARCH_RECORD",   "SIM_EVENT_ANY",
      "SIM_EVENT_START_APPLET",    "SIM_EVENT_STOP_APPLET",
      "SIM_EVENT_EXCHANGE_DATA"};
  if (type <= SIM_EVENT_BEGIN || type >= SIM_EVENT_END) return "INVALID_SIM_EVENT";
  return kNames[type];
}

const char* __SimPrintSimEventStatus(UINT32 status) {
  static constexpr const char* kNames[] = {"SIM_OK",
                                           "SIM_ERROR",
                                           "SIM_ACCESS_DENIED",
                                           "SIM_FILE_NOT_FOUND",
                                           "SIM_INCOMPATIBLE_PIN_OPERATION",
                                           "SIM_NOT_SUPPORTED",
                                           "SIM_CARD_NOT_PRESENT",
                                           "SIM_CARD_ERROR",
                                           "SIM_INIT_OK",
                                           "SIM_INIT_ERROR",
                                           "SIM_INCORRECT_PARAMS",
                                           "SIM_INSERT_DELAYED",
                                           "SIM_ISIM_AUTH_ERROR",
                                           "SIM_CARD_PRESENT"};
  if (status < sizeof kNames / sizeof kNames[0]) return kNames[status];
  return status == SIM_UNKNOWN ? "SIM_UNKNOWN" : "INVALID_SIM_STATUS";
}

void _SimPrintCallbackInfo(UINT32 code) {
  SimDeviceContext* ctx = SimGetDeviceContext();
  if (ctx == nullptr) return;
  const SimPrintInfo& pi = ctx->simPrintInfo;
  SysDebugPrintf(code, "SIM open confirmation %s, event %s, %s; round trip %lu ms\n",
                 pi.bOpenSimCallback ? "arrived" : "missing",
                 pi.bOpenEventSent ? "sent" : "not sent", pi.bEventQueued ? "queued" : "not queued",
                 pi.openResponeTime - pi.openRequestTime);
  for (int i = 0; i < SIM_SESSION_MAX; ++i) {
    const SimSessionInfo& s = ctx->session[i];
    if (!s.bValid) continue;
    SysDebugPrintf(code, "session %d: handle %d handler %d module %d busy %d\n", i,
                   static_cast<int>(s.hSim), static_cast<int>(s.currentEventHandler),
                   static_cast<int>(s.did), s.bBusy);
  }
  SysDebugPrintf(code, "PIN1 %u PIN2 %u card %u dialling %s\n", ctx->simOpenData.pin1Status,
                 ctx->simOpenData.pin2Status, ctx->simOpenData.cardType,
                 ctx->simOpenData.bFdnEnable ? "FDN" : "ADN");
  SysDebugPrintf(code,
                 "records adn %u ext %u sms %u msisdn %u iap %u sne %u anr %u email %u grp %u "
                 "aas %u gas %u\n",
                 pi.adnCount, pi.extCount, pi.smsCount, pi.msisdnCount, pi.iapCount, pi.sneCount,
                 pi.anrCount, pi.emailCount, pi.grpCount, pi.aasCount, pi.gasCount);
}
