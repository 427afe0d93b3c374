// Shared declarations of the WAP stack: the WAP service component (its
// object, function table and dispatch entry), the two pools of fixed-size
// datagram buffers every layer of the stack passes data in, and the pool of
// eight one-shot timers the layers share.
//
// Buffer ownership: a layer that hands data on passes a flag fBuf with the
// pointer. TRUE: the data lies in a pool buffer, freed with WapFreeBuffer
// and the pool it came from; FALSE: a heap block, freed with the heap's
// free. The receiver of the data frees it.
#pragma once

#include "EventMgr.h"
#include "ProtoDef.h"
#include "SysBase.h"

// ---- Addresses ----------------------------------------------------------

// TRUE for the bearers whose address is a telephone number (MSISDN) rather
// than an IP address.
inline bool WapIsMsisdnBearer(UINT8 type) {
  switch (type) {
    case GSM_USSD_MSISDN:
    case GSM_SMS_MSISDN:
    case IS136_GUTSRDATA_MSISDN:
    case IS95CDMA_SMS_MSISDN:
    case IDEN_SMS_MSISDN:
    case PAGER_FLEX_MSISDN:
    case PHS_SMS_MSISDN:
    case TETRA_SDS_MSISDN:
      return true;
    default:
      return false;
  }
}

// ---- Buffers ------------------------------------------------------------

constexpr int WAP_BUFFER_SIZE = 1350;  // bytes of one pool buffer
constexpr int WAP_BUFFER_COUNT = 3;    // buffers in each pool

enum WapBufferState : UINT8 {
  FREE = 0,
  USED = 1,
};

typedef struct _Buffer {
  UINT8 state;  // WapBufferState
  UINT8 data[WAP_BUFFER_SIZE];
} Buffer;

typedef struct _BuffersPool {
  UINT16 count;    // number of buffers
  UINT32 sem;      // not used by the pool operations
  Buffer* buffer;  // array of count buffers
} BuffersPool;

// PDUs a layer builds and sends.
extern BuffersPool gWAPSendBuffersPool;
// Received datagrams.
extern BuffersPool gWAPRcvBuffersPool;

// The data area of the first free buffer (lowest index), now in use; NULL
// when every buffer of the pool is in use (the caller then uses the heap).
UINT8* WapAllocateBuffer(BuffersPool* aPool);
// Frees the buffer whose data area contains data (any byte of it); a
// pointer that lies in no buffer of the pool changes nothing.
void WapFreeBuffer(const void* data, BuffersPool* aPool);

// Reports an unrecoverable protocol error on the debug output; the caller
// ends its own operation.
void WapFatalError(INT32 errCode, const void* errData, INT32 errDataLen);

// ---- Timers -------------------------------------------------------------

constexpr int WAP_TIMERPOOL_COUNT = 8;
// Failure of WapSetTimer and WapKillTimer: (8 << 16) | MID_WDP.
constexpr INT32 WAP_TIMER_ERROR = (8 << 16) | MID_WDP;
constexpr UINT8 WAP_TIMER_FREE = 0;
constexpr UINT8 WAP_TIMER_RUNNING = 255;

// A WAP timer: the row index 0 to 7 of the timer pool.
typedef INT32 TimerId;
typedef void (*TimerProc)(TimerId id, UINT32 time);

typedef struct _TimerTable {
  HTimer idEvent;     // the event manager's timer
  TimerProc handler;  // called with (row index, 0) at expiry
  UINT8 status;       // WAP_TIMER_FREE or WAP_TIMER_RUNNING
} TimerTable;

extern TimerTable WapTimerTable[WAP_TIMERPOOL_COUNT];
// Counter that names the event manager's timers ("WapTimer %X").
extern UINT16 gWapTimerAc;

// Starts a one-shot timer of milisecond ms that calls handler(id, 0) in the
// task that set it; returns the row index, or WAP_TIMER_ERROR when no row
// is free or the event manager's timer cannot be made or started.
TimerId WapSetTimer(UINT32 milisecond, TimerProc handler);
// Stops a running timer; 0 when stopped or not running, WAP_TIMER_ERROR
// when the event manager could not cancel or delete it (it stays running)
// or timerID is no row index.
INT32 WapKillTimer(TimerId timerID);
// Expiry callback of every WAP timer.
void WapTimerProc(HTimer hTimer, ULONG param);

// ---- Session service results --------------------------------------------

typedef INT16 WspResult;
enum : INT16 {
  WSP_RESULT_NO_ERROR = 0,
  WSP_RESULT_NO_SESSION = -3001,
  WSP_RESULT_NOT_SUITABLE = -3002,
  WSP_RESULT_NOT_RESPONDING = -3003,
  WSP_RESULT_MOP_EXCEED = -3004,
  WSP_RESULT_MOM_EXCEED = -3005,
  WSP_RESULT_UNABLE = -3006,
  WSP_RESULT_UNKNOWN = -3007,
  WSP_RESULT_WRONG_PARAM = -3008,
  WSP_RESULT_NO_MEMORY = -3009,
  WSP_RESULT_NO_HANDLE = -3010,
  WSP_RESULT_CAPABILITY_UNABLE = -3011,
  WSP_RESULT_UAGENT_NOT_ALLOWED = -3012,
};

// ---- Session service types ----------------------------------------------

// A session: the index 0 or 1 of the session table.
typedef UINT32 SessionHandle;
typedef UINT32 SessionId;  // the server's id of a session
constexpr UINT32 WSP_MAX_SESSION = 2;

// Abort and disconnect reasons: the WTP abort codes 0 to 9 passed up from
// the transaction layer, and the session layer's own reasons. The same
// numbers go down to the transaction layer as its abort codes.
typedef UINT8 Reason;
enum ReasonResult : UINT8 {
  REASON_WTP_UNKNOWN = 0,
  REASON_WTP_PROTO_ERR = 1,
  REASON_WTP_INVALID_TID = 2,
  REASON_WTP_NOT_IMPLEMENTED_CL2 = 3,
  REASON_WTP_NOT_IMPLEMENTED_SAR = 4,
  REASON_WTP_NOT_IMPLEMENTEDU_ACK = 5,
  REASON_WTP_VERSIONONE = 6,
  REASON_WTP_CAPTEMP_EXCEED = 7,
  REASON_WTP_NO_RESPONSE = 8,
  REASON_WTP_MESSAGE_TOO_LARGE = 9,
  REASON_PROTOERR = 0xE0,
  REASON_DISCONNECT = 0xE1,
  REASON_SUSPEND = 0xE2,
  REASON_RESUME = 0xE3,
  REASON_CONGESTION = 0xE4,
  REASON_CONNECTERR = 0xE5,
  REASON_MRUEXCEEDED = 0xE6,
  REASON_MOREXCEEDED = 0xE7,
  REASON_PEERREQ = 0xE8,
  REASON_NETERR = 0xE9,
  REASON_USERREQ = 0xEA,
  REASON_USERRFS = 0xEB,
  REASON_PND = 0xEC,
  REASON_USERDCR = 0xED,
  REASON_USERDCU = 0xEE,
};

// The methods a session or a connectionless request can invoke: their
// PDU types.
enum WspMethod : UINT8 {
  METHOD_GET = 0x40,
  METHOD_OPTIONS = 0x41,
  METHOD_HEAD = 0x42,
  METHOD_DELETE = 0x43,
  METHOD_TRACE = 0x44,
  METHOD_POST = 0x60,
  METHOD_PUT = 0x61,
};

// Protocol options of a session's capabilities.
enum WspCapabilityOptions : UINT8 {
  WSP_CAPABILITY_OPTION_CONFIRMED_PUSH_FLAG = 0x80,
  WSP_CAPABILITY_OPTION_PUSH_FLAG = 0x40,
  WSP_CAPABILITY_OPTION_RESUME_FLAG = 0x20,
  WSP_CAPABILITY_OPTION_ACKHEADER_FLAG = 0x10,
};

// The capabilities of a session: what the user asks for at connect, then
// what the server accepted. The three texts belong to the record when their
// lengths are not 0 (heap blocks, MemFree).
typedef struct _Capabilities {
  // Alternate addresses: "a.b.c.d:port" entries separated by blanks.
  char* pAddressAliases;
  UINT32 addressAliasesLen;
  // Header code pages and extended methods: entries of a name, a blank,
  // the code as one character and a blank.
  char* pHeaderCodePage;
  UINT32 headerCodePageLen;
  char* pExtendedMethod;
  UINT32 extendedMethodLen;
  UINT8 MOPR;             // maximum outstanding push requests
  UINT8 MOMR;             // maximum outstanding method requests
  UINT8 protocolOptions;  // WspCapabilityOptions
  UINT32 serverSDUSize;   // largest SDU the server may receive from us
  UINT32 clientSDUSize;   // largest SDU we accept from the server
} Capabilities;

// The user's upcalls, called with the user's module as the caller module.
// Headers, bodies and address texts handed up belong to the user (MemFree).
// Slots the stack never calls keep the plain form.
typedef WspResult (*PWAESUPCALL)(SessionHandle sessionHandle);
typedef WspResult (*PWAESCONNECTCNF)(SessionHandle sessionHandle, char* serverHeaders,
                                     Capabilities* pNegotiated);
typedef WspResult (*PWAESDISCONNECTIND)(SessionHandle sessionHandle, Reason reason,
                                        UINT8 fRedirectSecurity, char* redirectAddr,
                                        char* errorHeaders, UINT8* pErrorBody, UINT32 errorBodyLen);
typedef WspResult (*PWAESSUSPENDIND)(SessionHandle sessionHandle, Reason reason);
typedef WspResult (*PWAESRESUMECNF)(SessionHandle sessionHandle, char* serverHeaders);
typedef WspResult (*PWAESMETHODINVOKECNF)(SessionHandle sessionHandle, TransactionId transactionId);
typedef WspResult (*PWAESMETHODRESULTIND)(SessionHandle sessionHandle, TransactionId transactionId,
                                          UINT8 status, char* headers, UINT8* pBody,
                                          UINT32 bodyLen);
typedef WspResult (*PWAESMETHODABORTIND)(SessionHandle sessionHandle, TransactionId transactionId,
                                         Reason reason);
typedef WspResult (*PWAESPUSHABORTIND)(SessionHandle sessionHandle, TransactionId pushId,
                                       Reason reason);
typedef WspResult (*PWAESNOTIFYIND)(SessionHandle sessionHandle, UINT32 iTransaction, UINT8 notify,
                                    INT32 totalSize, INT32 currentSize, char* headers);
// A push of the session; headers and body (NULL when bodyLen is 0) pass to
// the user.
typedef WspResult (*PWAESPUSHIND)(SessionHandle sessionHandle, char* pushHeaders, UINT8* pPushBody,
                                  UINT32 pushBodyLen);
// A confirmed push: the user answers it by its push id with
// WspSConfirmedPushRes or WspSPushAbort.
typedef WspResult (*PWAESCONFIRMEDPUSHIND)(SessionHandle sessionHandle, TransactionId clientPushId,
                                           char* pushHeaders, UINT8* pPushBody, UINT32 pushBodyLen);

typedef struct _WAP_CALLBACK {
  PWAESUPCALL fWaeSConnectInd;  // not called
  PWAESCONNECTCNF fWaeSConnectCnf;
  PWAESDISCONNECTIND fWaeSDisconnectInd;
  PWAESSUSPENDIND fWaeSSuspendInd;
  PWAESUPCALL fWaeSResumeInd;  // not called
  PWAESRESUMECNF fWaeSResumeCnf;
  PWAESUPCALL fWaeSMethodInvokeInd;  // not called
  PWAESMETHODINVOKECNF fWaeSMethodInvokeCnf;
  PWAESMETHODRESULTIND fWaeSMethodResultInd;
  PWAESUPCALL fWaeSMethodResultCnf;  // not called
  PWAESMETHODABORTIND fWaeSMethodAbortInd;
  PWAESUPCALL fWaeSUnitMethodAbortInd;  // connectionless requests have their own
  PWAESPUSHIND fWaeSPushInd;
  PWAESCONFIRMEDPUSHIND fWaeSConfirmedPushInd;
  PWAESUPCALL fWaeSConfirmedPushCnf;  // not called
  PWAESPUSHABORTIND fWaeSPushAbortInd;
  PWAESUPCALL fWaeSExceptionInd;  // not called
  PWAESNOTIFYIND fWaeSNotifyInd;
} WAP_CALLBACK;

// The result and abort callbacks of one connectionless request: the
// source and destination address texts, the bearer type, the request's tid,
// then the reply's status, headers and body, or the abort reason.
typedef WspResult (*PWAESUNITMETHODRESULTIND)(char* sourceAddr, char* destAddr, UINT8 addressType,
                                              UINT8 transactionId, UINT8 status, char* headers,
                                              UINT8* pBody, UINT32 bodyLen);
typedef WspResult (*PWAESUNITMETHODABORTIND)(UINT8 transactionId, Reason reason);
// A connectionless push: the sender's and the local address texts, the
// bearer type, the push id, then headers and body. A handler that returns
// TRUE has taken the texts, headers and body; with FALSE they stay the
// caller's.
typedef BOOL (*PWAESUNITPUSHIND)(char* serverAddr, char* clientAddr, UINT8 addressType,
                                 UINT8 pushId, char* pushHeaders, UINT8* pPushBody,
                                 UINT32 pushBodyLen);

// ---- Connectionless requests and pushes ----------------------------------

// S-Unit-MethodInvoke.req: one request as a datagram from clientAddr to
// serverAddr; its tid goes to *pTransactionId, the request body (a heap
// block) is the service's from the call on. The reply comes to pResultInd,
// a time-out (40 s, reason 8) or an abort (234) to pAbortInd.
WspResult WspSUnitMethodInvoke(const char* serverAddr, const char* clientAddr, UINT8 addressType,
                               UINT8* pTransactionId, UINT8 method, const char* requestURI,
                               const char* requestHeaders, UINT8* pRequestBody,
                               UINT32 requestBodyLen, PWAESUNITMETHODRESULTIND pResultInd,
                               PWAESUNITMETHODABORTIND pAbortInd);
// Aborts the waiting request with that tid (none: nothing); 0.
WspResult WspSUnitMethodAbort(UINT8 transactionId);
// Aborts every waiting request; 0.
WspResult WspSUnitDisconnect();
// The handler of connectionless pushes the push service does not take;
// WSP_RESULT_WRONG_PARAM for NULL.
WspResult WspSUnitPushInit(PWAESUNITPUSHIND fPushInd);
// The server-side primitives: nothing, 0.
WspResult WspSUnitMethodResult();
WspResult WspSUnitPush();
WspResult WspSConfirmedPush();

// ---- Pushes in a session ---------------------------------------------------

// Acknowledges a confirmed push, with acknowledgement headers when the
// session negotiated them (NULL or empty: none).
WspResult WspSConfirmedPushRes(SessionHandle sessionHandle, TransactionId clientPushId,
                               const char* resAckHeaders);
// Refuses a confirmed push: the server's transaction is aborted with reason.
WspResult WspSPushAbort(SessionHandle sessionHandle, TransactionId pushId, Reason reason);

// The push service's entry for connectionless pushes on the push ports
// (2948, 2949): the arguments of PWAESUNITPUSHIND. The push service sets it
// when it is created (NULL: none).
void WspLSetPushService(PWAESUNITPUSHIND fPushService);

// One part of a multipart body, linked in body order.
typedef struct tagMultipartEntry {
  char* headers;  // header text, "Name: value" lines
  UINT8* pData;   // body bytes (heap), NULL when dataLen is 0
  UINT32 dataLen;
  struct tagMultipartEntry* pNext;
} MultipartEntry;

// A multipart body of at most this many parts is encoded.
constexpr UINT32 WSP_MULTIPART_MAX_ENTRY = 8;

// Invokes a method on a connected (or connecting, or resuming) session.
// On success the WTP transaction handle, which names the method in every
// later upcall, goes to *pClientTransactionId and the request body (a heap
// block) passes to the session layer; on failure it stays the caller's.
WspResult WspSMethodInvoke(SessionHandle sessionHandle, TransactionId* pClientTransactionId,
                           UINT8 method, const char* requestURI, const char* requestHeaders,
                           UINT8* pRequestBody, UINT32 requestBodyLen);
// Acknowledges a method result the user has taken, with acknowledgement
// headers when the session negotiated them.
WspResult WspSMethodResultRes(SessionHandle sessionHandle, TransactionId clientTransactionId,
                              const char* pResAckHeaders);
WspResult WspSMethodAbort(SessionHandle sessionHandle, TransactionId transactionId);

// The security parameters the user sets and reads back; the session layer
// keeps them and does not interpret them.
typedef struct _WspSecurityParam {
  UINT8 keyExchangeSuit;
  UINT8 bulkCipherAlgorithm;
  UINT8 macAlgorithm;
  UINT8 compressAlgorithm;
} WspSecurityParam;
WspSecurityParam WspSGetSecurityParam();
WspResult WspSSetSecurityParam(WspSecurityParam givenParam);

// S-Connect.req of the table's older slot: clientAddr is ignored and no
// protocol client is given, so the connect fails when it opens its WDP
// socket (WSP_RESULT_UNKNOWN) unless an earlier check refuses it.
WspResult WspSConnectEx(SessionHandle* pSessionHandle, const char* serverAddr,
                        const char* clientAddr, UINT8 addressType, const char* clientHeaders,
                        Capabilities* pRequestedCapabilities, const WAP_CALLBACK* cb);
// S-Resume.res of the server role: nothing to do on a client.
WspResult WspSResumeRes(SessionHandle sessionHandle, const char* serverHeaders);

// A new heap copy of the default capabilities (its texts copied too); the
// caller owns it. NULL when the heap has no room.
Capabilities* WspSGetDefCapability();
// The default takes over the record's values and texts.
void WspSSetDefCapability(const Capabilities* pCapa);

// Encodes a list of parts into a new heap block (MemFree) and sets
// *pEncodedLen; NULL for more than WSP_MULTIPART_MAX_ENTRY parts or when
// the heap has no room.
UINT8* WspSEncodeMultipart(const MultipartEntry* first, UINT32* pEncodedLen);
// Decodes dataLen bytes of a multipart body into a new list that the caller
// owns with its texts and blocks; NULL for no parts, and for a body whose
// lengths run past its end or whose headers do not decode.
MultipartEntry* WspSDecodeMultipart(const UINT8* multipartData, UINT32 dataLen);

// ---- Services below the session layer ---------------------------------

// The transaction layer's primitives and the datagram layer's socket
// slots as the session layer calls them. The layers below register them
// when they start (WspLSetLowerLayer, NULL slots for what they do not
// offer); until a slot is registered the session layer gets the answer of a
// missing service: nothing is sent, TrInvoke gives WTP_ERR_WDP, TrResultRes,
// TrInvokeRes and TrAbort WTP_ERR_NOT_FOUND, SockUnloadEx FALSE, SockInitEx
// -1, SendTo TRUE (refused).
//
// TrInvoke takes the data on success (0) and leaves it with the caller on
// failure; so does TrResultRes. TransactionId values here are transaction
// handles (0 to 11).
typedef struct _WspLowerLayer {
  UINT32(*TrInvoke)
  (Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData, UINT32 length, BOOL fBuf,
   UINT8 classType, TransactionId* pTransactionId, INT32 index);
  UINT32 (*TrResultRes)(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr);
  UINT32 (*TrAbort)(UINT8 abortCode, TransactionId iTr);
  BOOL (*SockUnloadEx)(INT32 index);
  INT32 (*SockInitEx)(UINT8 type, HProtocol hProtocol);
  // TR-Invoke.res of a transaction the server started; as TrResultRes.
  UINT32 (*TrInvokeRes)(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr);
  // A datagram through WDP: FALSE sent (WDP took the data), TRUE refused
  // (the data stays the caller's).
  BOOL (*SendTo)(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf);
} WspLowerLayer;

// Takes the non-NULL slots of the table (each layer registers its own);
// NULL forgets every slot.
void WspLSetLowerLayer(const WspLowerLayer* ops);

// ---- The component ------------------------------------------------------

typedef struct _EWAP {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  WspResult (*SConnectEx)(SessionHandle* pSessionHandle, const char* serverAddr,
                          const char* clientAddr, UINT8 addressType, const char* clientHeaders,
                          Capabilities* pRequestedCapabilities, const WAP_CALLBACK* cb);
  WspResult (*SConnect)(SessionHandle* pSessionHandle, const char* serverAddr, UINT8 addressType,
                        const char* clientHeaders, Capabilities* pRequestedCapabilities,
                        const WAP_CALLBACK* cb, HProtocol hProtocol, BOOL bSecure);
  WspResult (*SDisconnect)(SessionHandle sessionHandle, Reason reason, UINT8 fRedirectSecurity,
                           char* redirectAddr, char* errorHeaders, UINT8* pErrorBody,
                           UINT32 errorBodyLen);
  WspResult (*SSuspend)(SessionHandle sessionHandle);
  WspResult (*SResume)(SessionHandle sessionHandle, const char* serverAddr, UINT8 addressType,
                       const char* clientHeaders);
  WspResult (*SResumeRes)(SessionHandle sessionHandle, const char* serverHeaders);
  WspResult (*SMethodInvoke)(SessionHandle sessionHandle, TransactionId* pClientTransactionId,
                             UINT8 method, const char* requestURI, const char* requestHeaders,
                             UINT8* pRequestBody, UINT32 requestBodyLen);
  WspResult (*SMethodResultRes)(SessionHandle sessionHandle, TransactionId clientTransactionId,
                                const char* pResAckHeaders);
  WspResult (*SMethodAbort)(SessionHandle sessionHandle, TransactionId transactionId);
  WspResult (*SConfirmedPush)();
  WspResult (*SConfirmedPushRes)(SessionHandle sessionHandle, TransactionId clientPushId,
                                 const char* resAckHeaders);
  WspResult (*SPushAbort)(SessionHandle sessionHandle, TransactionId pushId, Reason reason);
  Capabilities* (*SGetDefCapability)();
  WspResult (*SUnitMethodInvoke)(const char* serverAddr, const char* clientAddr, UINT8 addressType,
                                 UINT8* pTransactionId, UINT8 method, const char* requestURI,
                                 const char* requestHeaders, UINT8* pRequestBody,
                                 UINT32 requestBodyLen, PWAESUNITMETHODRESULTIND pResultInd,
                                 PWAESUNITMETHODABORTIND pAbortInd);
  WspResult (*SUnitPush)();
  WspResult (*SUnitMethodAbort)(UINT8 transactionId);
  WspResult (*SUnitDisconnect)();
  WspResult (*SUnitPushInit)(PWAESUNITPUSHIND fPushInd);
  WspSecurityParam (*SGetSecurityParam)();
  WspResult (*SSetSecurityParam)(WspSecurityParam givenParam);
  Socket (*LGetAddrPort)(const char* address);
  UINT8* (*SEncodeMultipart)(const MultipartEntry* first, UINT32* pEncodedLen);
  MultipartEntry* (*SDecodeMultipart)(const UINT8* multipartData, UINT32 dataLen);
} EWAP;

typedef struct _TWAP {
  EWAP* pVtblEWAP;
  ULONG sb;  // the module's static base
  UINT32 refCount;
  HEventHandler ghWdp;  // not used
  HMutex hMutex;        // "WSP": created and deleted with the component
} TWAP;

extern TWAP wapEx;

// DLL_CREATE builds the component and registers it under CID_WAP;
// DLL_DELETE takes it down; any other action returns FALSE.
BOOL WapDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
