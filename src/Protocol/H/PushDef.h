// The push service (push over the air, client side): the component
// registered under CID_PUSH, the applications registered for push
// application ids, the rules that give a content type its application, the
// trusted push servers, and the entries through which WSP and the protocol
// manager's indication handler reach the service.
//
// A push reaches the application registered for its X-Wap-Application-Id,
// or else for its content type by the rules, as a call of the application's
// entry: entry(action, (ULONG)headers, bodyLen, body). The headers and the
// body belong to the service; the application copies what it needs during
// the call. A Session Initiation message (application/vnd.wap.sia) makes the
// service start the browser's bearer, connect a WSP session to the contact
// point it names, deliver the pushes that arrive in it and close it again.
#pragma once

#include "ProtoDef.h"
#include "WapDef.h"

typedef INT32 HPushApp;  // the slot of a registered application, -1 for none

constexpr int PUSH_OTA_APP_MAX = 16;
constexpr int PUSH_OTA_MAX_DEFAULT_CONTENT = 64;
constexpr int PUSH_OTA_MAX_TRUSTED_SERVER = 8;
constexpr UINT32 PUSH_WAIT_TIME = 60000;  // ms a push session stays open
constexpr Reason PUSH_REASON_USERREQ = 234;

// The entry of a registered application (the component entry form).
typedef BOOL (*PushAppEntry)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

typedef struct _PushOtaApplication {
  char* szApplicationId;  // heap copy
  BOOL bUse;
  UINT32 action;
  PushAppEntry pfnEntry;
  DID did;  // the module that registered it: the entry runs as it
} PushOtaApplication;

typedef struct _PushDefaultApplication {
  char* szContentType;
  char* szApplicationId;  // "X-Wap-Application-Id: <id>\r\n"
} PushDefaultApplication;

typedef struct _PushApplicationType {
  UINT8 code;
  const char* szApplicationId;
} PushApplicationType;

typedef struct _PushDecodeResult {
  char szApplicationId[32];
  char szContactPoint[64];
} PushDecodeResult;

enum PushOtaStatus : UINT8 {
  PUSH_OTA_IDLE = 0,
  PUSH_OTA_CALLING = 1,
  PUSH_OTA_CONNECTING = 2,
  PUSH_OTA_CONNECTED = 3,
};

enum PushBindResult : UINT8 {
  PUSH_OTA_BIND_SUCCESS = 0,
  PUSH_OTA_BIND_ALREADY = 1,
  PUSH_OTA_BIND_FULL = 2,
  PUSH_OTA_BIND_WRONG_PARAM = 3,
  PUSH_OTA_BIND_NOT_FOUND = 4,
  PUSH_OTA_BIND_NO_MEMORY = 5,
};

typedef struct _EPUSH {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HPushApp (*AddApplication)(const char* szApplicationId, UINT32 action,
                             PushAppEntry dispatchEntry);
  BOOL (*RemoveApplication)(HPushApp hPushApp);
} EPUSH;

typedef struct _TPUSH {
  EPUSH* pVtblEPUSH;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;  // "PushOTA": created and deleted with the component
} TPUSH;

extern TPUSH pushEx;
extern PushOtaApplication pushOtaApplication[PUSH_OTA_APP_MAX];
extern PushDefaultApplication pushDefaultApplication[PUSH_OTA_MAX_DEFAULT_CONTENT];
extern PushOtaStatus gPushOtaStatus;
extern SessionHandle gWapSessionId;
extern HProtocol hProtoPush;

// DLL_CREATE builds the component, registers it under CID_PUSH and offers
// the connectionless entry to WSP and the bearer notices to "ProtoInd";
// DLL_DELETE takes it down; other actions give FALSE.
BOOL PushDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// Empties the application slots and fills the content-type rules; TRUE.
BOOL PushInitialize();
// The slot of the new registration, or -1 for a NULL or empty id, an id
// registered already (in any case) or no free slot.
HPushApp PushAddApplication(const char* szApplicationId, UINT32 action, PushAppEntry dispatchEntry);
BOOL PushRemoveApplication(HPushApp hPushApp);

// The senders whose connectionless pushes the service takes: address texts
// without port ("a.b.c.d" or the MSISDN number), compared with the
// sender's address before its ":port" (over a short-message bearer, whose
// sender text is "centre:number:port", with the number alone). NULL or 0
// empties the list (the default): every connectionless push then goes to
// the user's handler.
// FALSE (the list unchanged) for more than PUSH_OTA_MAX_TRUSTED_SERVER
// entries, an empty or overlong entry, or no heap room.
BOOL PushSetTrustedServers(const char* const* szAddresses, int count);

// A connectionless push on the push ports (see PWAESUNITPUSHIND): TRUE when
// the service took it; with FALSE everything stays the caller's.
BOOL __PushUnitPushind(char* serverAddr, char* clientAddr, UINT8 addressType, UINT8 pushId,
                       char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen);
// The push session's upcalls.
WspResult PushPushInd(SessionHandle sessionHandle, char* pushHeaders, UINT8* pPushBody,
                      UINT32 pushBodyLen);
WspResult PushConfirmedPushInd(SessionHandle sessionHandle, TransactionId clientPushId,
                               char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen);
WspResult PushConnectCnf(SessionHandle sessionHandle, char* serverHeaders,
                         Capabilities* pNegotiated);
WspResult PushDisconnectInd(SessionHandle sessionHandle, Reason reason, UINT8 fRedirectSecurity,
                            char* redirectAddr, char* errorHeaders, UINT8* pErrorBody,
                            UINT32 errorBodyLen);
// The push client's bearer started or stopped ("ProtoInd").
void PushBearerStartNotify(const ProtoEvent* pEvent);
void PushBearerStopNotify(const ProtoEvent* pEvent);
