// State the session layer's sources share: the two sessions, their
// capability records and the default one, and the operations on them.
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
