// State the session layer's sources share: the two sessions, their
// capability records and the default one, the transaction tables through
// which every WTP transaction of a session is found by its handle, the
// connectionless requests in progress, the calls down to the layers below,
// the upcalls to a session's user, and the operations on these tables.
//
// All of it runs in the task that drives the WAP stack; nothing here takes
// a lock. A tid in the session layer is the WTP transaction handle.
#pragma once

#include "WapDef.h"
#include "WspPdu.h"

// ---- Sessions -------------------------------------------------------------

enum SessionStateType : UINT8 {
  SESSION_NULL = 16,
  SESSION_CONNECTING = 17,
  SESSION_CONNECTED = 18,
  SESSION_CONNECTING_2 = 19,
  SESSION_RESUMING = 20,
  SESSION_RESUMING_2 = 21,
  SESSION_SUSPENDED = 22,
  SESSION_TERMINATING = 23,
};

constexpr int WSP_TRLIST_COUNT = 8;           // slots of a session's transaction list
constexpr UINT8 WSP_TRLIST_CONNECT = 0;       // the connect transaction
constexpr UINT8 WSP_TRLIST_RESUME = 1;        // the resume transaction
constexpr UINT8 WSP_TRLIST_FIRST_METHOD = 2;  // 2 to 7: methods and confirmed pushes
constexpr UINT8 WSP_TRLIST_EMPTY = 255;

typedef struct _SessionState {
  SessionId sessionId;  // the server's id, from the ConnectReply
  Socket serverSocket;
  Socket clientSocket;
  UINT32 status;         // SessionStateType
  UINT32 cPush;          // confirmed pushes in progress
  UINT32 cMethod;        // methods between invoke and release
  UINT32 iCapabilities;  // the session's capability record: its handle
  // Indices into transactionState, WSP_TRLIST_EMPTY when empty.
  UINT8 transactionList[WSP_TRLIST_COUNT];
  BOOL notify;      // the user's table has fWaeSNotifyInd
  WAP_CALLBACK cb;  // the user's upcalls, copied at connect
  HProtocol hProtocol;
  DID did;  // the module that connected: every upcall runs as it
  HSocket hWdpSocket;
  BOOL bSecure;
} SessionState;

extern SessionState sessionState[WSP_MAX_SESSION];

// The debug name of a session state: row state - SESSION_NULL.
extern const char* const WspSessionDebugMessage[8];
// The debug name of a session's state (the row of its status, "?" outside
// the table).
const char* WspLSessionStateName(UINT32 status);

// The state of the session layer as a whole, set up by WspLInitialize: the
// WSP version a Connect announces, the next tid of a connectionless
// request (33 after start, 1 to 254) and the form in which the header
// decoder writes dates (WspSSetOutputDateType).
typedef struct _WspMachineStatus {
  UINT8 version;
  UINT8 cTransactionId;
  UINT8 dateType;
} WspMachineStatus;

extern WspMachineStatus wspMachineStatus;

// TRUE for a session handle (below WSP_MAX_SESSION).
BOOL WspLCheckParam(SessionHandle sessionHandle);
// The session, not SESSION_NULL, with the server's id sessionId.
BOOL WspLGetSessionHandle(SessionId sessionId, SessionHandle* pSession);
// The first session in SESSION_NULL.
BOOL WspLFindEmptySessionTable(SessionHandle* pIndex);

// Sets up the session layer's tables and the default capabilities; called
// once by the WAP service when it is created.
void WspLInitialize();

// ---- Capabilities ---------------------------------------------------------

enum WspCapabilityId : UINT8 {
  WSP_CAPABILITY_CLIENT_SDU_SIZE_ID = 0,
  WSP_CAPABILITY_SERVER_SDU_SIZE_ID = 1,
  WSP_CAPABILITY_PROTOCOL_OPTIONS_ID = 2,
  WSP_CAPABILITY_MOMR_ID = 3,
  WSP_CAPABILITY_MOPR_ID = 4,
  WSP_CAPABILITY_EXTENDED_METHODS_ID = 5,
  WSP_CAPABILITY_HEADER_CODE_PAGES_ID = 6,
  WSP_CAPABILITY_ALIASES_ID = 7,
};

// The defaults a session offers at most.
constexpr UINT8 WSP_DEF_MOPR = 1;
constexpr UINT8 WSP_DEF_MOMR = 6;
constexpr UINT8 WSP_DEF_PROTOCOL_OPTIONS = 0xF0;
constexpr UINT32 WSP_DEF_SERVER_SDU_SIZE = 0x57000;
constexpr UINT32 WSP_DEF_CLIENT_SDU_SIZE = 344250;

extern Capabilities capabilities[WSP_MAX_SESSION];
extern Capabilities defCapability;

// Sets defCapability to the stack's defaults (no texts).
void WspLSetDefaultCapability();
// Frees the texts of the session's record whose lengths are not 0 and sets
// those lengths to 0; the other fields keep their values.
void ClearCapability(UINT32 iCapability);
// The offer of a Connect PDU in a new heap block (data NULL when the heap
// has no room). The client form (isServer FALSE) also lowers the requested
// record's values to the defaults; the server form encodes only the values
// that differ from the session's record.
EncodedPData WspLEncodeCapability(SessionHandle sessionHandle, BOOL isServer,
                                  Capabilities* pRequestedCapabilities);
// Applies the capabilities of a ConnectReply to the session's record (the
// texts it replaces are freed) and returns the record. Every read stays
// within encodedCapabilityLen bytes: a capability that runs past them ends
// the decoding, a malformed one is left as it was. isServer is not used.
// Text lengths of the record count the characters without the NUL.
Capabilities WspLDecodeCapability(SessionHandle sessionHandle, BOOL isServer,
                                  const UINT8* encodedCapability, UINT32 encodedCapabilityLen);

// ---- Transactions -----------------------------------------------------------

enum WspTransactionType : UINT32 {
  WSP_TR_CONNECT = 1,
  WSP_TR_METHOD = 2,
  WSP_TR_RESUME = 3,
  WSP_TR_PUSH = 4,
  WSP_TR_NULL = 5,  // free entry
};

enum MethodStateType : UINT32 {
  METHOD_NULL = 64,
  METHOD_HOLDING = 65,
  METHOD_REQUESTING = 66,
  METHOD_PROCESSING = 67,
  METHOD_REPLYING = 68,
  METHOD_WAITING = 69,
  METHOD_COMPLETING = 70,
  TRANSACTION_NULL = 71,
  PUSH_RECEIVING = 130,
  NO_TRANSACTION = 255,
};

constexpr int WSP_MAX_TRANSACTION = 6;  // session transactions over both sessions
constexpr int WSP_MAX_CLESS_TRANSACTION = 6;

typedef struct _TransactionState {
  UINT32 transactionType;       // WspTransactionType
  TransactionId transactionId;  // the WTP transaction handle
  UINT32 transactionStatus;     // MethodStateType
  UINT32 sessionHandle;
  INT32 messageSize;  // body size of a segmented result; 0 unknown, -1 none
  INT32 headerSize;   // offset of the body in the first segment
} TransactionState;

extern TransactionState transactionState[WSP_MAX_TRANSACTION];

typedef struct _CLessTransactionState {
  TimerId timerId;
  UINT8 transactionId;  // the tid octet of the connectionless PDU
  UINT8 state;          // 1 waiting for the reply, 0 free
  UINT8 type;
  PWAESUNITMETHODRESULTIND pResultInd;
  PWAESUNITMETHODABORTIND pAbortInd;
} CLessTransactionState;

extern CLessTransactionState cLessTransactionState[WSP_MAX_CLESS_TRANSACTION];

// Frees every transaction entry and every connectionless entry.
void WspLInitTransactionTables();
// Linear searches in index order; the first match wins.
BOOL WspLTIDMap(TransactionId transactionId, UINT32* pITransaction);
BOOL WspLFindEmptyTransactionTable(UINT32* pIndex);
// The first empty method-or-push slot (2 to 7) of the session's list.
BOOL WspLFindEmptyTransactionList(SessionHandle sessionHandle, UINT32* pITrList);
// The slot (2 to 7) of the entry's session that holds the entry.
BOOL WspLFindTransactionListByI(UINT32 iTransaction, UINT32* pITrList);
// Frees the entry and empties its slot; WSP_RESULT_UNABLE when no slot of
// its session holds it.
WspResult WspLClearTransactionTable(SessionHandle sessionHandle, UINT32 iTransaction);

// A WTP result for a method transaction.
WspResult WspLMethodResultInd(TransactionId transactionId, const UINT8* pPDUTypeData,
                              UINT32 PDUTypeDataLen);
// Aborts a method: the WTP transaction with the reason, then the user.
WspResult WspLMethodAbort(Reason reason, TransactionId transactionId);
// Aborts every method and push of the session (slots 2 to 7).
WspResult WspLTerminateTransaction(SessionHandle sessionHandle, Reason reason);
// What a WTP send result means to the session: 1 sent; a message too large
// for WTP makes the session act by the origin from (0 disconnect, 1 method
// invoke, 2 result response, 3 local disconnect, 4 resume) and gives -1 for
// origin 0, else 0; any other failure gives 0.
INT32 WspLCheckFatalError(SessionHandle sessionHandle, UINT32 wtpResult, INT32 from);

// Aborts a confirmed push of the session when the session ends.
WspResult WspLPushAbort(SessionHandle sessionHandle, Reason reason, TransactionId pushId);
// A Push (class 0) and a ConfirmedPush (class 1) PDU of the session; the
// data stays the caller's.
void WspLPushInd(SessionHandle sessionHandle, TransactionId transactionId,
                 const UINT8* pPDUTypeData, UINT32 PDUTypeDataLen);
void WspLConfirmedPushInd(SessionHandle sessionHandle, TransactionId transactionId,
                          const UINT8* pPDUTypeData, UINT32 PDUTypeDataLen);
// A Push or ConfirmedPush PDU ([tId] type, headers length, headers, data)
// for the server role; the headers and data (heap blocks) are freed. data
// NULL when there is no place.
EncodedPData WspLEncodePushPDU(UINT8* headers, UINT32 headersLen, UINT8* pUserData, UINT32 length,
                               UINT8 tId, BOOL fTId, BOOL fConfirmed);

// ---- Connectionless ---------------------------------------------------------

// The user's handler of connectionless pushes, NULL until set.
extern PWAESUNITPUSHIND fWaeSUnitPushInd;
// The push service's entry for the push ports, NULL when none.
extern PWAESUNITPUSHIND gWspPushService;
constexpr UINT32 WSP_CLESS_TIMEOUT = 40000;  // ms a connectionless request waits
// Hands an encoded PDU to WDP; refused: the PDU is freed and the result is
// WSP_RESULT_NOT_RESPONDING.
WspResult WspLSendPDUByWdp(Socket sourceSocket, Socket destSocket, EncodedPData encodedPDU);
// The secure form: the PDU goes to the secure transport, which takes it
// whatever its answer; WSP_RESULT_NOT_RESPONDING when it refused it (or no
// secure transport is registered: then the PDU is freed here).
WspResult WspLSendPDUByWtls(Socket sourceSocket, Socket destSocket, EncodedPData encodedPDU);

// ---- Secure sessions --------------------------------------------------------

// The indications of the secure transport for one connection (client
// socket, server socket).
typedef void (*WspSecureInd)(Socket sourceSocket, Socket destSocket);
struct WspSecureCallbacks {
  WspSecureInd terminateInd;
  WspSecureInd commitCnf;
  WspSecureInd commitInd;
};
// The secure transport as the WAP service registers it: Create starts a
// secure connection over WDP slot hWdp (0 when started), Unitdata protects
// and sends one PDU (0 when sent; always takes the data), Terminate ends a
// connection with an alert. An empty slot refuses.
struct WspSecureTransport {
  INT32(*Create)
  (Socket sourceSocket, Socket destSocket, const WspSecureCallbacks* pCallbacks, INT32 hWdp);
  INT32 (*Unitdata)(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT16 length, BOOL fBuf);
  void (*Terminate)(Socket sourceSocket, Socket destSocket, UINT8 alertLvl, UINT8 alertDesc);
};
// NULL forgets the transport.
void WspSetSecureTransport(const WspSecureTransport* ops);
// The Connect or Resume PDU of the one secure connect or resume waiting
// for its commit.
struct ConnectQueue {
  UINT8* pUserData;
  UINT32 length;
  BOOL fBuf;
  UINT32 iSession;
  UINT32 type;  // WSP_TR_CONNECT or WSP_TR_RESUME
};
extern ConnectQueue SecConBuf;
// The tid of a transaction entry kept for a PDU that waits for the secure
// transport's commit: no WTP transaction has it.
constexpr TransactionId WSP_TID_PENDING = 0xFFFF;
// Holds the session's Connect or Resume PDU (type WSP_TR_CONNECT or
// WSP_TR_RESUME; a PDU held before is freed), keeps the transaction entry
// iTransaction for it in the connect or resume slot, moves the session to
// SESSION_CONNECTING or SESSION_RESUMING and starts the secure connection.
// Refused: entry, slot and state as before, PDU freed,
// WSP_RESULT_NOT_RESPONDING.
WspResult WspLSecureCreate(SessionHandle h, EncodedPData pdu, UINT32 type, UINT32 iTransaction);
// Fills a transaction entry of the session for the WTP handle tid, with
// status TRANSACTION_NULL.
void WspLRecordTransaction(UINT32 iTransaction, UINT32 type, SessionHandle h, TransactionId tid);
// Frees the PDU held for the session's secure commit, if any.
void WspLForgetHeld(SessionHandle h);
// TRUE when both sockets have the same IPv4 address and port.
BOOL WspLSameEnd(const Socket& a, const Socket& b);
// Ends the secure connection of a secure session (nothing otherwise).
void WspLEndSecure(SessionHandle h);
// The commit confirmation and indication send the held PDU; the terminate
// indication tears the session down locally.
void WapSecCommitCnf(Socket sourceSocket, Socket destSocket);
void WapSecCommitInd(Socket sourceSocket, Socket destSocket);
void WapSecTerminateInd(Socket sourceSocket, Socket destSocket);
void WspLCLessTimeoutProc(TimerId timerId, UINT32 time);

// ---- Session teardown ---------------------------------------------------

// Ends the transaction of the connect or the resume slot: its WTP
// transaction aborted with abortReason, the session's methods and pushes
// with othersReason, its entry released and the slot emptied.
void WspLDropSlotTransaction(SessionHandle sessionHandle, UINT8 slot, Reason abortReason,
                             Reason othersReason);
// The session back to SESSION_NULL: its capability texts freed, its WDP
// socket released, its protocol client forgotten, and the user told with
// S-Disconnect.ind and the reason indicated.
void WspLTearDownSession(SessionHandle sessionHandle, Reason indicated);
// ---- Session primitives ------------------------------------------------------

// S-Connect.req: a session to serverAddr ("a.b.c.d:port" or "number:port")
// over the bearer addressType for the protocol client hProtocol, from the
// local port 9201; the outcome comes as S-Connect.cnf or S-Disconnect.ind.
// The secure form (bSecure, or the server port 9203) needs the secure
// transport's commit and is refused with WSP_RESULT_NOT_RESPONDING while
// none is part of the stack.
WspResult WspSConnect(SessionHandle* pSessionHandle, const char* serverAddr, UINT8 addressType,
                      const char* clientHeaders, Capabilities* pRequestedCapabilities,
                      const WAP_CALLBACK* cb, HProtocol hProtocol, BOOL bSecure);
// S-Disconnect.req; the user's texts and body go back to it in the
// S-Disconnect.ind.
WspResult WspSDisconnect(SessionHandle sessionHandle, Reason reason, UINT8 fRedirectSecurity,
                         char* redirectAddr, char* errorHeaders, UINT8* pErrorBody,
                         UINT32 errorBodyLen);
WspResult WspSSuspend(SessionHandle sessionHandle);
WspResult WspSResume(SessionHandle sessionHandle, const char* serverAddr, UINT8 addressType,
                     const char* clientHeaders);
// S-Resume.ind of the server role: nothing to do on a client;
// WSP_RESULT_NO_ERROR.
WspResult WspLResumeInd(TransactionId transactionId, const UINT8* pPDUTypeData,
                        UINT32 PDUTypeDataLen);
// The WTP result of a resume transaction.
void WspLResumeResultInd(TransactionId transactionId, const UINT8* pPDUTypeData,
                         UINT32 PDUTypeDataLen);
// Methods or confirmed pushes in progress; 255 for no session.
UINT32 WspSGetNMethod(SessionHandle sessionHandle);
UINT32 WspSGetNPush(SessionHandle sessionHandle);
// Tears every session down locally; how many there were.
UINT32 WspSTerminateAllSession(Reason reason);
WspResult __WspCallResumeCnf(SessionHandle sessionHandle, char* serverHeaders);

// What a progress report of a segmented result tells the notify upcall.
enum WspNotify : UINT8 {
  WSP_NOTIFY_DOWNLOAD = 0,
  WSP_NOTIFY_UPLOAD = 1,
  WSP_NOTIFY_HEADERLOADED = 2,
};
// The entries of the session layer for the transaction layer below, each
// ending with the WTP transaction handle (see WtpUpperLayer): TR-Invoke.ind
// and .cnf, TR-Result.ind and .cnf, TR-Abort.ind and the progress of a
// segmented result. Each frees the data it is given.
void WspTrInvokeInd(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                    UINT32 length, BOOL fBuf, UINT8 classType, TransactionId transactionId);
void WspTrInvokeCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId transactionId);
void WspTrResultInd(UINT8* pUnitData, UINT32 unitdataSize, BOOL fBuf, TransactionId transactionId);
void WspTrResultCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId transactionId);
void WspTrAbortInd(UINT8 abortCode, TransactionId transactionId);
// A connectionless datagram from WDP (or WTLS, decrypted): a Reply for a
// waiting connectionless request goes to its result callback with both
// address texts; a push goes to the push service when it came to a push
// port, else (or when the service declines it) to the user's connectionless
// push handler.
void WspTUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitData, UINT32 unitdataSize,
                     BOOL fBuf);
void WspSecUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitData,
                       UINT32 unitdataSize, BOOL fBuf);
// A connectionless datagram WDP refused as larger than its receive buffer
// (pHead holds its first headLen octets): a Reply for a waiting request
// ends that request with the abort reason REASON_MRUEXCEEDED, so that its
// user learns the reply was too large instead of getting a cut body.
void WspTUnitdataRefusedInd(Socket sourceSocket, Socket destSocket, const UINT8* pHead,
                            UINT32 headLen, UINT32 datagramLen);
INT32 WspProgressInd(TransactionId transactionId, INT32 totalSize, INT32 currentSize,
                     UINT8* pCurrentData, UINT8 notify);
// A Disconnect PDU from the server (in a class 0 transaction tid).
void WspLDisconnectInd(TransactionId transactionId, const UINT8* pPDUTypeData,
                       UINT32 PDUTypeDataLen);
// The WTP result of a connect transaction: ConnectReply, Redirect or Reply.
void WspLConnectCnf(TransactionId transactionId, const UINT8* pPDUTypeData, UINT32 PDUTypeDataLen);
// The layer bit that follows protocolId towards the user (up) or WDP
// (down) on the port's route; 0x80 when the port has no route.
UINT32 WspLFindUpwardRoute(UINT16 port, UINT32 protocolId);
UINT32 WspLFindDownwardRoute(UINT16 port, UINT32 protocolId);
// As __WspCallDisconnectInd with texts and body of the stack's own, which
// are freed when no upcall is made.
WspResult __WspCallDisconnectIndOwned(SessionHandle sessionHandle, Reason reason,
                                      UINT8 fRedirectSecurity, char* redirectAddr,
                                      char* errorHeaders, UINT8* pErrorBody, UINT32 errorBodyLen);
WspResult __WspCallMethodInvokeCnf(SessionHandle sessionHandle, TransactionId transactionId);
WspResult __WspCallConnectCnf(SessionHandle sessionHandle, char* serverHeaders,
                              Capabilities* pNegotiated);
WspResult __WspCallNotifyInd(SessionHandle sessionHandle, UINT32 iTransaction, UINT8 notify,
                             INT32 totalSize, INT32 currentSize, char* headers);

// Tears a session down locally by its state, telling the user with
// S-Disconnect.ind; no Disconnect PDU is sent. reason is only logged.
void WspLDisconnectSession(SessionHandle sessionHandle, Reason reason);
// Suspends a session locally where resume was negotiated, else tears it
// down; reason is not used.
void WspLSuspendSession(Reason reason, SessionHandle sessionHandle);

// ---- Calls down and up ----------------------------------------------------

// The lower layers' services through the registered table (see
// WspLowerLayer in WapDef.h).
UINT32 WspLWtpTrInvoke(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                       UINT32 length, BOOL fBuf, UINT8 classType, TransactionId* pTransactionId,
                       INT32 index);
UINT32 WspLWtpTrResultRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr);
UINT32 WspLWtpTrAbort(UINT8 abortCode, TransactionId iTr);
BOOL WspLWdpSockUnloadEx(INT32 index);
INT32 WspLWdpInitEx(UINT8 type, HProtocol hProtocol);
UINT32 WspLWtpTrInvokeRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr);
BOOL WspLWdpSendTo(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf);

// Upcalls to a session's user: each runs with the session's module pushed
// as the caller module, only when that module's static base is 0, and gives
// the upcall's result (0 when none was made).
WspResult __WspCallDisconnectInd(SessionHandle sessionHandle, Reason reason,
                                 UINT8 fRedirectSecurity, char* redirectAddr, char* errorHeaders,
                                 UINT8* pErrorBody, UINT32 errorBodyLen);
WspResult __WspCallSuspendInd(SessionHandle sessionHandle, Reason reason);
// Headers and body go to the user; when no upcall is made they are freed.
WspResult __WspCallMethodResultInd(SessionHandle sessionHandle, TransactionId transactionId,
                                   UINT8 status, char* headers, UINT8* pBody, UINT32 bodyLen);
WspResult __WspCallMethodAbortInd(SessionHandle sessionHandle, TransactionId transactionId,
                                  Reason reason);
// Headers and body go to the user; when no upcall is made they are freed.
WspResult __WspCallPushInd(SessionHandle sessionHandle, char* headers, UINT8* pBody,
                           UINT32 bodyLen);
WspResult __WspCallConfirmedPushInd(SessionHandle sessionHandle, TransactionId pushId,
                                    char* headers, UINT8* pBody, UINT32 bodyLen);
WspResult __WspCallPushAbortInd(SessionHandle sessionHandle, TransactionId pushId, Reason reason);

// The acknowledgement headers of a result or a confirmed push, encoded
// when the session negotiated them and headers is a non-empty text: up to
// WAP_BUFFER_SIZE bytes at the end of a send-pool buffer (*pFBuf TRUE),
// above on the heap; none (NULL, 0) otherwise. WSP_RESULT_NO_MEMORY when
// no pool buffer is free.
WspResult WspLEncodeAckHeaders(SessionHandle sessionHandle, const char* headers, UINT8** pExit,
                               UINT32* pExitLen, BOOL* pFBuf);
// Frees a PDU or exit data built for sending: a send-pool buffer back to
// the pool (fBuf TRUE), else the heap block.
void WspLFreeSendMemory(UINT8* pData, BOOL fBuf);
// TRUE when the header text has a "User-Agent:" line (in any case): the
// stack sends its own.
BOOL WspLHasUserAgent(const char* headers);
