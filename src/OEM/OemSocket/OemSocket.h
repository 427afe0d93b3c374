// The socket port of the telephony adaptation: the board side of the
// platform's socket service over the baseband kit's TCP/IP stack
// (tcpip/TcpIpApi.h).
//
// The socket service calls the port for every operation on the network, in
// the caller's task. Every socket the port creates is non-blocking, bound
// to the data context of a protocol client and reports readiness through
// the stack's signal callback, which runs in the stack's task. Readiness
// reaches the socket's owner in two hops: the port sends PROTO_SOCKET_ASYNC
// to the protocol manager's handler "ProtoMgr", which hands the event back
// (OemSocketHandleEvent); the port then posts the owner's event or calls
// its callback. Mask changes, connects and closes go through the OEM
// message task (messages 0xC000 to 0xC008).
//
// The port also runs the socket service's host-name look-ups on five
// request slots of its own.
//
// Failures set the last error to a code of module MID_SOCKET ((n << 16) |
// 0x30, SocketDef.h); the stack's error numbers are mapped by
// __ConvertSocketErrorZAzu2NIMB.
#pragma once

#include "SocketDef.h"
#include "SysBase.h"
#include "chipkit/KitMsg.h"

// ---- What the port uses of the socket service ------------------------------------------------
// The socket service registers its table and two of its functions before it
// calls OemSocketInit; until then (or after NULL) the port finds no socket.
struct OemSocketService {
  TSocket* pSocket;
  SockSetOptExInfo* pSetOptEx;  // SOCKET_MAX records, indexed like HSocket
  // TRUE and the entry whose descriptor it is (first of the 24).
  BOOL (*findEntityBySocket)(int sockDesc, int* pIndex);
  // Runs the entry's callback under its module.
  void (*callEventIndCallback)(HSocket hSocket, int message, int event, int errorCode);
};
void OemSocketSetService(const OemSocketService* pService);
const OemSocketService* _OemSocketRegisteredService();

// ---- Messages to the OEM message task --------------------------------------------------------
constexpr UINT16 MSG_OEM_SOCKET_ASYNCSELECT = 0xC000;
constexpr UINT16 MSG_OEM_SOCKET_CONNECT_REQ = 0xC003;
constexpr UINT16 MSG_OEM_SOCKET_CONNECT_IND = 0xC004;
constexpr UINT16 MSG_OEM_SOCKET_CLOSE_IND = 0xC006;
constexpr UINT16 OEM_SOCKET_MSG_LEN = 84;

// ---- Start and end
// -------------------------------------------------------------------------------
BOOL OemSocketInit();
BOOL OemSocketCleanup();

// ---- Sockets
// --------------------------------------------------------------------------------------- Refused:
// a socket needs a protocol handle (-1, last error unchanged).
int OemSocketCreate(int af, int type, int protocol);
// A stack socket on the client's data context: the descriptor or -1.
int OemSocketCreateEx(int af, int type, int protocol, HProtocol hProtocol);
BOOL OemSocketClose(int sockDesc);
BOOL OemSocketBind(int sockDesc, Socket local);
// TRUE when connected at once; FALSE with SOCKERR_WOULDBLOCK while the
// connect goes on (the outcome follows as a connect or close event).
BOOL OemSocketConnect(int sockDesc, Socket peer);
BOOL OemSocketListen(int sockDesc, int backLog);
int OemSocketAccept(int sockDesc, Socket* pPeer);
int OemSocketSend(int sockDesc, const char* pBuf, int len, int option);
int OemSocketSendTo(int sockDesc, const char* pBuf, int len, int option, Socket dest);
int OemSocketRecv(int sockDesc, char* pBuf, int len);
int OemSocketRecvFrom(int sockDesc, char* pBuf, int len, int option, Socket* pSrc);
// Posts the new event mask to the OEM message task, which stores it; TRUE.
BOOL OemSocketAsyncSelect(int sockDesc, int message, const char* szHandlerName, int event);
BOOL OemSocketIoctl(int sockDesc, int cmd, UINT32* pArg);
BOOL OemSocketSetSockOpt(int sockDesc, int level, int optName, void* pOptVal, int optLen);
BOOL OemSocketGetSockOpt(int sockDesc, int level, int optName, void* pOptVal, int* pOptLen);
// Sets of stack descriptors in, sets of socket handles out; the time-out is
// required (NULL: SOCKERR_INVALID_PARAM and -1).
int OemSocketSelect(int width, SocketFdSet* pReadSet, SocketFdSet* pWriteSet,
                    SocketFdSet* pExceptSet, const SocketTimeval* pTimeout);
BOOL OemSocketGetSockName(int sockDesc, Socket* pName);
BOOL OemSocketGetPeerName(int sockDesc, Socket* pName);
// Sharing a socket between tasks is not supported: FALSE.
BOOL OemSocketShare(int sockDesc, HTask hTask);
void _OemSocketPrintSocketInfo();

// The port's table of created sockets (descriptor and data context per
// row, index 0 to 23), which the socket service walks to close the sockets
// of a context.
BOOL OemSocketCheckUsed(int index);
INT32 OemSocketGetContext(int index);
HSocket OemSocketGetNIMBSocket(int index);

// ---- Events
// ---------------------------------------------------------------------------------------- Sends a
// port event for a stack descriptor to "ProtoMgr": 1 when queued.
int OemSocketEventCallBack(int sockDesc, int event, int stackError);
// The protocol manager hands back each PROTO_SOCKET_ASYNC event: delivered
// to the socket's owner; 1 when delivered.
int OemSocketHandleEvent(WmEvent* pEvent);
// The OEM message task's handler of messages 0xC000 to 0xC008.
BOOL OemZOZESocketEventInd(InterTaskMsg_t* msg);
// The stack's signal callback.
void _OemZOZESocketCallback(long socket, int signal, int error);

// A stack error number as a socket error code.
UINT32 __ConvertSocketErrorZAzu2NIMB(int stackError, int sockDesc);

// ---- Host-name look-up
// -------------------------------------------------------------------------------
constexpr int DNS_MAX_REQ = 5;

struct SocketDNSEntity {
  BOOL usedFlag;
  int connID;
  HDnsTr dnsReqID;
  DID did;
  SocketHostInfo resultHostInfo;
  SocketDnsCallback dnsResInd;
  ProtoEvent protoEvent;
  int queryID;
  char szHostName[SOCKET_HOSTNAME_MAX];
  int PDPProfileNum;
  HProtocol hProtocol;
};

// Starts a look-up on a free slot: 1, or 0 (no context, no free slot).
int OemSocketGetHostByName(const char* szHostName, HProtocol hProtocol);
int OemSocketGetHostByNameEx(const char* szHostName, SocketHostInfo* pResultHostInfo,
                             HProtocol hProtocol);
// Not supported: SOCKERR_INTERNAL and 0.
int OemSocketGetHostByAddr();
int OemSocketDnsRequest();
void OemSocketDnsResponse();
// TRUE when all five slots are taken.
BOOL __OemSocketDnsCheckEmptyEntity();
// For an answer event: the slot's number, request id, module, result and
// callback.
int __OemSocketDnsGetEntityInfo(const ProtoEvent* pEvent, HDnsTr* pDnsReqID, DID* pDid,
                                SocketHostInfo** ppResultHostInfo, SocketDnsCallback* pDnsCallback);
void __OemSocketDnsResetEntity(int connID);
// The slots (tests).
const SocketDNSEntity* _OemSocketDnsEntity(int connID);
