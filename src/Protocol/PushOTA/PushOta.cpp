// The push service: its component, the registered applications and the
// content-type rules, the trusted push servers, the connectionless push
// entry, the distribution of a push to its application, the decoding of a
// Session Initiation message and the push session it opens (bearer start,
// WSP connect, a 60-second stay, close).
//
// Everything runs in the main task: the connectionless entry is called by
// WSP's datagram entry, the session upcalls by WSP, the bearer notices by
// "ProtoInd" and the close timer by the task's event loop. The mutex is
// created with the component and taken by no operation.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "ProtoMgr.h"
#include "PushDef.h"
#include "WspPdu.h"
#include "WspSession.h"
#include "brsvc/BrSvc.h"

TPUSH pushEx = {nullptr, 0, 0, INVALID_HOBJ};
PushOtaApplication pushOtaApplication[PUSH_OTA_APP_MAX];
PushDefaultApplication pushDefaultApplication[PUSH_OTA_MAX_DEFAULT_CONTENT];
PushOtaStatus gPushOtaStatus = PUSH_OTA_IDLE;
SessionHandle gWapSessionId = WSP_MAX_SESSION;
HProtocol hProtoPush = INVALID_HOBJ;

namespace {

constexpr UINT32 PUSH_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_PUSH);
constexpr UINT32 PUSH_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_PUSH);
constexpr UINT32 PUSH_APP_ID_MAX = 127;
constexpr UINT32 PUSH_TRUSTED_ADDRESS_MAX = 64;

const char gszPushSessionHeader[] =
    "Accept: application/vnd.wap.slc, application/vnd.wap.sic, application/vnd.wap.sia, "
    "application/x-wap-prov.browser-settings, application/x-wap-prov.browser-bookmarks, "
    "*/*\r\n";

const PushApplicationType pushApplicationType[] = {
    {0x00, "x-wap-application:*"},        {0x01, "x-wap-application:push.sia"},
    {0x02, "x-wap-application:wml.ua"},   {0x03, "x-wap-application:wta.ua"},
    {0x04, "x-wap-application:mms.ua"},   {0x05, "x-wap-application:push.syncml"},
    {0x06, "x-wap-application:loc.ua"},   {0x07, "x-wap-application:syncml.dm"},
    {0x08, "x-wap-application:drm.ua"},   {0x09, "x-wap-application:emn.ua"},
    {0x0A, "x-wap-application:wv.ua"},    {0x10, "x-oma-application:ulp.ua"},
    {0x11, "x-oma-application:dlota.ua"},
};

struct BuiltInRule {
  const char* contentType;
  const char* applicationId;
};

const char kWml[] = "x-wap-application:wml.ua";
const char kProv[] = "x-wap-corvane:provisioning.ua";
const char kDrm[] = "x-wap-application:drm.ua";

const BuiltInRule kBuiltInRules[] = {
    {"text/vnd.wap.si", kWml},
    {"application/vnd.wap.sic", kWml},
    {"text/vnd.wap.sl", kWml},
    {"application/vnd.wap.slc", kWml},
    {"text/vnd.wap.co", kWml},
    {"application/vnd.wap.coc", kWml},
    {"application/vnd.wap.mms-message", "x-wap-application:mms.ua"},
    {"application/vnd.wap.sia", "x-wap-application:push.sia"},
    {"application/vnd.syncml.dm+wbxml", "x-wap-application:syncml.dm"},
    {"application/vnd.syncml.dm+xml", "x-wap-application:syncml.dm"},
    {"application/vnd.syncml.notification", "x-wap-application:push.syncml.dm"},
    {"application/vnd.wap.locc+wbxml", "x-wap-application:loc.ua"},
    {"application/vnd.wap.loc+xml", "x-wap-application:loc.ua"},
    {"application/vnd.oma.dd+xml", kDrm},
    {"application/vnd.oma.drm.message", kDrm},
    {"application/vnd.oma.drm.content", kDrm},
    {"application/vnd.oma.drm.rights+xml", kDrm},
    {"application/vnd.oma.drm.rights+wbxml", kDrm},
    {"application/vnd.oma.drm.roap-trigger+wbxml", kDrm},
    {"text/vnd.wap.connectivity-xml", kProv},
    {"application/vnd.wap.connectivity-wbxml", kProv},
    {"application/x-wap-prov.browser-settings", kProv},
    {"application/x-wap-prov.browser-bookmarks", kProv},
    {"application/x-wap-prov.syncset+xml", kProv},
    {"application/x-wap-prov.syncset+wbxml", kProv},
    {"text/vnd.wap.emn+xml", "x-wap-application:emn.ua"},
    {"application/vnd.wap.emn+wbxml", "x-wap-application:emn.ua"},
    {"application/vnd.wv.csp.cir", "x-wap-application:wv.ua"},
    {"application/vnd.wap.wmlc", kProv},
};
static_assert(sizeof kBuiltInRules / sizeof kBuiltInRules[0] == 29);

EPUSH pushVtbl;
PushDecodeResult* gpDecodedSIA = nullptr;
WAP_CALLBACK gPushwapCb;
HTimer ghDisconnectTimer = INVALID_HOBJ;
char* gTrusted[PUSH_OTA_MAX_TRUSTED_SERVER];
int gTrustedCount = 0;

char* __PushStrdup(const char* s) {
  const size_t n = std::strlen(s) + 1;
  char* p = static_cast<char*>(MemAlloc(n));
  if (p != nullptr) std::memcpy(p, s, n);
  return p;
}

void __PushFree(void* p) {
  if (p != nullptr) MemFree(p);
}

// ---- The component ------------------------------------------------------

UINT32 __PushAddRef() { return ++pushEx.refCount; }
UINT32 __PushRelease() { return --pushEx.refCount; }

BOOL __PushConstruct() {
  std::memset(&pushVtbl, 0, sizeof pushVtbl);
  pushVtbl.AddRef = __PushAddRef;
  pushVtbl.Release = __PushRelease;
  pushVtbl.AddApplication = PushAddApplication;
  pushVtbl.RemoveApplication = PushRemoveApplication;
  pushEx.pVtblEPUSH = &pushVtbl;
  return SysRegisterClass(0, CID_PUSH, &pushEx);
}

void __PushForgetSIA() {
  __PushFree(gpDecodedSIA);
  gpDecodedSIA = nullptr;
}

void __PushKillTimer() {
  if (ghDisconnectTimer == INVALID_HOBJ) return;
  WmCancelTimer(ghDisconnectTimer);
  WmDeleteTimer(ghDisconnectTimer);
  ghDisconnectTimer = INVALID_HOBJ;
}

BOOL __PushCreate() {
  pushEx.hMutex = OsCreateMutexEx("PushOTA", MID_PUSH);
  if (pushEx.hMutex == INVALID_HOBJ) return FALSE;
  PushInitialize();
  WspLSetPushService(__PushUnitPushind);
  ProtoIndServiceRoutes routes = {};
  routes.pushBearerStartNotify = PushBearerStartNotify;
  routes.pushBearerStopNotify = PushBearerStopNotify;
  _ProtoIndAttachService(&routes);
  return __PushConstruct();
}

BOOL __PushDelete() {
  if (pushEx.hMutex != INVALID_HOBJ) {
    if (!OsDeleteMutex(pushEx.hMutex)) return FALSE;
    pushEx.hMutex = INVALID_HOBJ;
  }
  WspLSetPushService(nullptr);
  for (PushDefaultApplication& r : pushDefaultApplication) {
    if (r.szApplicationId == nullptr) continue;
    __PushFree(r.szContentType);
    __PushFree(r.szApplicationId);
    r.szContentType = nullptr;
    r.szApplicationId = nullptr;
  }
  for (HPushApp i = 0; i < PUSH_OTA_APP_MAX; ++i) PushRemoveApplication(i);
  PushSetTrustedServers(nullptr, 0);
  __PushKillTimer();
  __PushForgetSIA();
  return SysUnregisterClass(0, CID_PUSH);
}

// ---- Trusted servers ----------------------------------------------------

// The sender's address without its ":port"; over a short-message bearer
// the text is "centre:number:port", and the sender is the number alone.
bool __PushCheckTrustedServer(const char* serverAddr, UINT8 addressType) {
  const char* colon = std::strrchr(serverAddr, ':');
  const char* from = serverAddr;
  size_t n = colon != nullptr ? static_cast<size_t>(colon - serverAddr) : std::strlen(serverAddr);
  if (WapIsMsisdnBearer(addressType)) {
    for (size_t i = n; i > 0; --i) {
      if (serverAddr[i - 1] == ':') {
        from = serverAddr + i;
        n -= i;
        break;
      }
    }
  }
  for (int i = 0; i < gTrustedCount; ++i) {
    if (std::strlen(gTrusted[i]) == n && std::strncmp(gTrusted[i], from, n) == 0) return true;
  }
  return false;
}

// ---- Header fields ------------------------------------------------------

// The first word after the first ':' from field on: at most max characters
// up to a blank, ';', CR, LF or the end.
void __PushFieldWord(const char* field, char* out, size_t max) {
  out[0] = '\0';
  const char* p = std::strchr(field, ':');
  if (p == nullptr) return;
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  size_t n = 0;
  while (p[n] != '\0' && p[n] != ' ' && p[n] != '\t' && p[n] != ';' && p[n] != '\r' &&
         p[n] != '\n' && n < max)
    ++n;
  std::memcpy(out, p, n);
  out[n] = '\0';
}

// Calls the application registered for the id; false when none is.
bool __PushCallApplication(const char* applicationId, char* headers, UINT8* body, UINT32 bodyLen) {
  for (const PushOtaApplication& a : pushOtaApplication) {
    if (!a.bUse || a.pfnEntry == nullptr || AcStricmp(a.szApplicationId, applicationId) != 0)
      continue;
    _OsPushCallerDID(a.did);
    ULONG sb = 0;
    if (_SysDllLdtGetSB(a.did, &sb) && sb == 0) {
      a.pfnEntry(a.action, reinterpret_cast<ULONG>(headers), bodyLen, body);
    } else {
      SysDebugPrintf(PUSH_DEBUG_ERR, "__PushDistributePush: module %#x not callable\n",
                     static_cast<unsigned>(a.did));
    }
    CHECK_TEXT(_OsPopCallerDID() == a.did, "_OsPopCallerDID() == did");
    return true;
  }
  return false;
}

bool __PushRegistered(const char* applicationId) {
  for (const PushOtaApplication& a : pushOtaApplication) {
    if (a.bUse && AcStricmp(a.szApplicationId, applicationId) == 0) return true;
  }
  return false;
}

// Hands the push to its application; headers and body are freed whatever
// happens. true when an application was called.
bool __PushDistributePush(char* headers, UINT8* body, UINT32 bodyLen) {
  char applicationId[PUSH_APP_ID_MAX + 1] = "";
  bool known = false;
  if (const char* field = AcStristr(headers, "Application-Id: "); field != nullptr) {
    __PushFieldWord(field, applicationId, PUSH_APP_ID_MAX);
    known = __PushRegistered(applicationId);
    if (!known) SysDebugPrintf(PUSH_DEBUG_INFO, "Application %s not registered\n", applicationId);
  } else if (const char* ct = AcStristr(headers, "Content-Type: "); ct != nullptr) {
    char type[PUSH_APP_ID_MAX + 1];
    __PushFieldWord(ct, type, PUSH_APP_ID_MAX);
    for (const PushDefaultApplication& r : pushDefaultApplication) {
      if (r.szContentType == nullptr) break;
      if (AcStricmp(r.szContentType, type) == 0) {
        __PushFieldWord(r.szApplicationId, applicationId, PUSH_APP_ID_MAX);
        known = true;
        break;
      }
    }
    if (!known) {
      SysDebugPrintf(PUSH_DEBUG_INFO, "Cannot find default ApplicationId for content Type %s\n",
                     type);
    }
  } else {
    SysDebugPrintf(PUSH_DEBUG_INFO,
                   "__PushDistributePush: no Application-Id and no Content-Type, dropped\n");
  }
  const bool called = known && __PushCallApplication(applicationId, headers, body, bodyLen);
  if (known && !called) SysDebugPrintf(PUSH_DEBUG_INFO, "Cannot find assigned application\n");
  __PushFree(headers);
  __PushFree(body);
  return called;
}

// ---- Session Initiation -------------------------------------------------

PushDecodeResult* __PushDecodeSIA(const UINT8* body, UINT32 length) {
  auto* result = static_cast<PushDecodeResult*>(MemAlloc(sizeof(PushDecodeResult)));
  if (result == nullptr) return nullptr;
  std::memset(result, 0, sizeof *result);
  UINT32 cur = 1;  // the version octet
  UINT32 listLen = 0;
  bool ok = length > 1 && WspLRetriveUintvarBounded(body, length, &cur, &listLen) &&
            listLen <= 10 && listLen <= length - cur;
  if (ok) {
    const UINT32 end = cur + listLen;
    bool first = true;
    while (cur < end) {
      if ((body[cur] & 0x80) != 0) {
        if (first) {
          for (const PushApplicationType& t : pushApplicationType) {
            if (t.code == (body[cur] & 0x7F)) {
              std::snprintf(result->szApplicationId, sizeof result->szApplicationId, "%s",
                            t.szApplicationId);
            }
          }
        }
        ++cur;
      } else {
        UINT32 n = 0;
        while (cur + n < end && body[cur + n] != 0) ++n;
        const UINT32 copy = n < sizeof result->szApplicationId - 1
                                ? n
                                : static_cast<UINT32>(sizeof result->szApplicationId - 1);
        std::memcpy(result->szApplicationId, body + cur, copy);
        result->szApplicationId[copy] = '\0';
        cur += n + 1;
      }
      first = false;
    }
    cur = end;
    UINT32 contactLen = 0;
    ok = WspLRetriveUintvarBounded(body, length, &cur, &contactLen) && contactLen > 0 &&
         contactLen <= length - cur;
    char* addresses = ok ? WspLDecodeAddr(body + cur, contactLen) : nullptr;
    ok = false;
    if (addresses != nullptr) {
      const size_t n = std::strcspn(addresses, " ;");
      if (n > 0 && n < sizeof result->szContactPoint) {
        std::memcpy(result->szContactPoint, addresses, n);
        result->szContactPoint[n] = '\0';
        ok = true;
      }
      MemFree(addresses);
    }
  }
  if (!ok) {
    MemFree(result);
    return nullptr;
  }
  return result;
}

void __PushDisconnectSession(SessionHandle sessionHandle, Reason reason, HProtocol hProto,
                             BOOL bDisconnect) {
  __PushKillTimer();
  if (bDisconnect && sessionHandle < WSP_MAX_SESSION)
    WspSDisconnect(sessionHandle, reason, 0, nullptr, nullptr, nullptr, 0);
  if (hProto != INVALID_HOBJ) {
    ProtoStopNetwork(hProto);
    ProtoUnregisterClient(hProto);
    hProtoPush = INVALID_HOBJ;
  }
  __PushForgetSIA();
  gPushOtaStatus = PUSH_OTA_IDLE;
}

void __PushDisconnectSessionCallback(HTimer, ULONG) {
  __PushDisconnectSession(gWapSessionId, PUSH_REASON_USERREQ, hProtoPush, TRUE);
}

// Connects the push session to address; FALSE when WSP refuses.
WspResult __PushConnect(const char* address) {
  Capabilities* caps = WspSGetDefCapability();
  const WspResult result = WspSConnect(&gWapSessionId, address, ANY_ANY_IPV4, gszPushSessionHeader,
                                       caps, &gPushwapCb, hProtoPush, FALSE);
  __PushFree(caps);
  if (result == WSP_RESULT_NO_ERROR) gPushOtaStatus = PUSH_OTA_CONNECTING;
  return result;
}

// Starts the browser's bearer for the push session; the client is
// released again when anything fails.
bool __PushStartBearer() {
  hProtoPush =
      ProtoRegisterClientByEventHandler(PROTO_EVENT_CLASS_BEARER, EHN_PROTOIND, EHN_PROTOIND);
  if (hProtoPush == INVALID_HOBJ) return false;
  const HProtoAccount account = BrSvcGetAccountHandle();
  if (account != -1 && ProtoSetNetworkInfo(hProtoPush, account) && ProtoStartNetwork(hProtoPush))
    return true;
  ProtoUnregisterClient(hProtoPush);
  hProtoPush = INVALID_HOBJ;
  return false;
}

}  // namespace

BOOL PushDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __PushCreate();
    case DLL_DELETE:
      return __PushDelete();
    default:
      return FALSE;
  }
}

BOOL PushInitialize() {
  for (PushOtaApplication& a : pushOtaApplication) {
    a.szApplicationId = nullptr;
    a.bUse = FALSE;
    a.pfnEntry = nullptr;
  }
  gPushOtaStatus = PUSH_OTA_IDLE;
  int row = 0;
  for (const BuiltInRule& r : kBuiltInRules) {
    char line[PUSH_APP_ID_MAX + 32];
    std::snprintf(line, sizeof line, "X-Wap-Application-Id: %s\r\n", r.applicationId);
    char* type = __PushStrdup(r.contentType);
    char* id = type != nullptr ? __PushStrdup(line) : nullptr;
    if (id == nullptr) {
      __PushFree(type);
      break;
    }
    pushDefaultApplication[row].szContentType = type;
    pushDefaultApplication[row].szApplicationId = id;
    ++row;
  }
  pushDefaultApplication[row].szContentType = nullptr;
  pushDefaultApplication[row].szApplicationId = nullptr;
  return TRUE;
}

HPushApp PushAddApplication(const char* szApplicationId, UINT32 action,
                            PushAppEntry dispatchEntry) {
  if (szApplicationId == nullptr || szApplicationId[0] == '\0') return -1;
  if (__PushRegistered(szApplicationId)) {
    SysDebugPrintf(PUSH_DEBUG_INFO, "PushAddApplication: %s already registered\n", szApplicationId);
    return -1;
  }
  for (HPushApp i = 0; i < PUSH_OTA_APP_MAX; ++i) {
    PushOtaApplication& a = pushOtaApplication[i];
    if (a.bUse) continue;
    a.szApplicationId = __PushStrdup(szApplicationId);
    if (a.szApplicationId == nullptr) return -1;
    a.pfnEntry = dispatchEntry;
    a.action = action;
    a.bUse = TRUE;
    a.did = OsGetCurrentDLL();
    return i;
  }
  SysDebugPrintf(PUSH_DEBUG_INFO, "PushAddApplication: buffer is full\n");
  return -1;
}

BOOL PushRemoveApplication(HPushApp hPushApp) {
  if (hPushApp < 0 || hPushApp >= PUSH_OTA_APP_MAX || !pushOtaApplication[hPushApp].bUse)
    return FALSE;
  PushOtaApplication& a = pushOtaApplication[hPushApp];
  __PushFree(a.szApplicationId);
  a.szApplicationId = nullptr;
  a.pfnEntry = nullptr;
  a.bUse = FALSE;
  return TRUE;
}

BOOL PushSetTrustedServers(const char* const* szAddresses, int count) {
  if (count < 0 || count > PUSH_OTA_MAX_TRUSTED_SERVER || (count > 0 && szAddresses == nullptr))
    return FALSE;
  char* copies[PUSH_OTA_MAX_TRUSTED_SERVER] = {};
  for (int i = 0; i < count; ++i) {
    const char* a = szAddresses[i];
    copies[i] = (a != nullptr && a[0] != '\0' && std::strlen(a) < PUSH_TRUSTED_ADDRESS_MAX)
                    ? __PushStrdup(a)
                    : nullptr;
    if (copies[i] == nullptr) {
      for (int j = 0; j < i; ++j) MemFree(copies[j]);
      return FALSE;
    }
  }
  for (int i = 0; i < gTrustedCount; ++i) MemFree(gTrusted[i]);
  for (int i = 0; i < count; ++i) gTrusted[i] = copies[i];
  gTrustedCount = count;
  return TRUE;
}

BOOL __PushUnitPushind(char* serverAddr, char* clientAddr, UINT8 addressType, UINT8,
                       char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen) {
  // Declined: everything stays with the caller, who offers it on.
  if (pPushBody == nullptr || pushBodyLen == 0 || pushHeaders == nullptr || serverAddr == nullptr)
    return FALSE;
  if (!__PushCheckTrustedServer(serverAddr, addressType)) {
    SysDebugPrintf(PUSH_DEBUG_INFO, "__PushUnitPushind: %s is no trusted push server\n",
                   serverAddr);
    return FALSE;
  }
  // Taken from here on: what is not delivered is freed.
  char extra[160];
  std::snprintf(extra, sizeof extra,
                "X-corvane-push-flag-sender-type: %d\r\nX-corvane-push-flag-sender: %s\r\n",
                addressType, serverAddr);
  MemFree(serverAddr);
  __PushFree(clientAddr);
  const size_t old = std::strlen(pushHeaders);
  const size_t add = std::strlen(extra);
  char* headers = static_cast<char*>(MemAlloc(old + add + 1));
  if (headers == nullptr) {
    SysDebugPrintf(PUSH_DEBUG_ERR, "__PushUnitPushind: no room for the sender lines, dropped\n");
    MemFree(pushHeaders);
    MemFree(pPushBody);
    return TRUE;
  }
  std::memcpy(headers, pushHeaders, old);
  std::memcpy(headers + old, extra, add + 1);
  MemFree(pushHeaders);

  if (AcStristr(headers, "application/vnd.wap.sia") != nullptr) {
    PushDecodeResult* sia = __PushDecodeSIA(pPushBody, pushBodyLen);
    MemFree(headers);
    MemFree(pPushBody);
    if (sia == nullptr) {
      SysDebugPrintf(PUSH_DEBUG_INFO, "__PushUnitPushind: SIA not decodable\n");
      return TRUE;
    }
    if (gPushOtaStatus != PUSH_OTA_IDLE || !__PushStartBearer()) {
      SysDebugPrintf(PUSH_DEBUG_INFO, "__PushUnitPushind: SIA dropped\n");
      MemFree(sia);
      return TRUE;
    }
    gpDecodedSIA = sia;
    gPushOtaStatus = PUSH_OTA_CALLING;
    return TRUE;
  }
  switch (gPushOtaStatus) {
    case PUSH_OTA_IDLE:
      __PushDistributePush(headers, pPushBody, pushBodyLen);
      break;
    case PUSH_OTA_CONNECTED:
      __PushDistributePush(headers, pPushBody, pushBodyLen);
      __PushDisconnectSession(gWapSessionId, PUSH_REASON_USERREQ, hProtoPush, TRUE);
      break;
    default:
      SysDebugPrintf(PUSH_DEBUG_INFO, "__PushUnitPushind: push session in set-up, dropped\n");
      MemFree(headers);
      MemFree(pPushBody);
      break;
  }
  return TRUE;
}

WspResult PushPushInd(SessionHandle, char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen) {
  if (pushHeaders == nullptr) {
    SysDebugPrintf(PUSH_DEBUG_INFO, "PushPushInd: a push without headers, dropped\n");
    __PushFree(pPushBody);
    return WSP_RESULT_NO_ERROR;
  }
  __PushDistributePush(pushHeaders, pPushBody, pushBodyLen);
  return WSP_RESULT_NO_ERROR;
}

WspResult PushConfirmedPushInd(SessionHandle sessionHandle, TransactionId clientPushId,
                               char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen) {
  WspSConfirmedPushRes(sessionHandle, clientPushId, nullptr);
  return PushPushInd(sessionHandle, pushHeaders, pPushBody, pushBodyLen);
}

WspResult PushConnectCnf(SessionHandle, char* serverHeaders, Capabilities*) {
  gPushOtaStatus = PUSH_OTA_CONNECTED;
  __PushFree(serverHeaders);
  __PushKillTimer();
  ghDisconnectTimer = WmCreateTimer("DisconnectSession");
  if (ghDisconnectTimer == INVALID_HOBJ) return WSP_RESULT_UNKNOWN;
  if (!WmStartTimer(ghDisconnectTimer, PUSH_WAIT_TIME, __PushDisconnectSessionCallback, 0)) {
    WmDeleteTimer(ghDisconnectTimer);
    ghDisconnectTimer = INVALID_HOBJ;
    return WSP_RESULT_UNKNOWN;
  }
  return WSP_RESULT_NO_ERROR;
}

WspResult PushDisconnectInd(SessionHandle sessionHandle, Reason reason, UINT8, char* redirectAddr,
                            char* errorHeaders, UINT8* pErrorBody, UINT32) {
  gPushOtaStatus = PUSH_OTA_IDLE;
  __PushFree(errorHeaders);
  __PushFree(pErrorBody);
  WspResult result = WSP_RESULT_NO_ERROR;
  if (sessionHandle == gWapSessionId && (reason == 0x31 || reason == 0x32) &&
      redirectAddr != nullptr) {
    char address[sizeof(PushDecodeResult::szContactPoint)];
    const size_t n = std::strcspn(redirectAddr, " ;");
    std::snprintf(address, sizeof address, "%.*s", static_cast<int>(n), redirectAddr);
    MemFree(redirectAddr);
    __PushKillTimer();
    result = __PushConnect(address);
    if (result != WSP_RESULT_NO_ERROR)
      __PushDisconnectSession(gWapSessionId, reason, hProtoPush, FALSE);
    return result;
  }
  __PushFree(redirectAddr);
  if (sessionHandle != gWapSessionId) {
    // Another session's end closes the push session too, whatever the
    // reason: the state is idle now, so nothing may be left running.
    const SessionHandle push = gWapSessionId;
    gWapSessionId = WSP_MAX_SESSION;
    __PushDisconnectSession(push, PUSH_REASON_USERREQ, hProtoPush, TRUE);
    return result;
  }
  gWapSessionId = WSP_MAX_SESSION;
  if (reason != PUSH_REASON_USERREQ)
    __PushDisconnectSession(WSP_MAX_SESSION, reason, hProtoPush, FALSE);
  return result;
}

void PushBearerStartNotify(const ProtoEvent* pEvent) {
  if (pEvent != nullptr && hProtoPush != INVALID_HOBJ && pEvent->hProtocol != hProtoPush) return;
  std::memset(&gPushwapCb, 0, sizeof gPushwapCb);
  gPushwapCb.fWaeSConnectCnf = PushConnectCnf;
  gPushwapCb.fWaeSDisconnectInd = PushDisconnectInd;
  gPushwapCb.fWaeSPushInd = PushPushInd;
  gPushwapCb.fWaeSConfirmedPushInd = PushConfirmedPushInd;
  if (gpDecodedSIA == nullptr || gPushOtaStatus != PUSH_OTA_CALLING) return;
  if (__PushConnect(gpDecodedSIA->szContactPoint) != WSP_RESULT_NO_ERROR) {
    SysDebugPrintf(PUSH_DEBUG_ERR, "PushBearerStartNotify: connect to %s refused\n",
                   gpDecodedSIA->szContactPoint);
    __PushDisconnectSession(WSP_MAX_SESSION, PUSH_REASON_USERREQ, hProtoPush, FALSE);
  }
}

void PushBearerStopNotify(const ProtoEvent* pEvent) {
  if (pEvent != nullptr && hProtoPush != INVALID_HOBJ && pEvent->hProtocol != hProtoPush) return;
  gPushOtaStatus = PUSH_OTA_IDLE;
  __PushKillTimer();
  __PushForgetSIA();
  if (hProtoPush != INVALID_HOBJ) {
    ProtoUnregisterClient(hProtoPush);
    hProtoPush = INVALID_HOBJ;
  }
}
