// State the session layer's sources share: the two sessions and the
// operations on their table.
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

constexpr int WSP_TRLIST_COUNT = 8;     // slots of a session's transaction list
constexpr UINT8 WSP_TRLIST_CONNECT = 0;  // the connect transaction
constexpr UINT8 WSP_TRLIST_RESUME = 1;   // the resume transaction
constexpr UINT8 WSP_TRLIST_FIRST_METHOD = 2;  // 2 to 7: methods and confirmed pushes
constexpr UINT8 WSP_TRLIST_EMPTY = 255;

typedef struct _SessionState {
  SessionId sessionId;  // the server's id, from the ConnectReply
  Socket serverSocket;
  Socket clientSocket;
  UINT32 status;  // SessionStateType
  UINT32 cPush;   // confirmed pushes in progress
  UINT32 cMethod;  // methods between invoke and release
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

// Sets up the session layer's tables; called once by the WAP service when
// it is created.
void WspLInitialize();
