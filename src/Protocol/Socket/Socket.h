// Public interface of the socket service: the component's function table
// ESocket (class CID_SOCKET) and the flat functions over the 24 numbered
// sockets of the platform (HSocket 0 to 23, -1 none), with name resolution.
//
// Every socket belongs to a bearer, the protocol-manager client handle
// HProtocol; connect, listen, send and name look-ups fail while that
// bearer's network is not up (SOCKERR_NOT_CONNECTED, SOCKERR_UPLINK_BLOCK
// while it is suspended, SOCKERR_WOULDBLOCK while it is stopping). Results
// of connects, arriving data, writability, accepted connections and closes
// reach the owner asynchronously: a ProtoSocketEvent posted to the event
// handler the owner named (type = the owner's message), or a call of its
// callback under the owner's module.
//
// Results are TRUE/FALSE, a handle or a byte count with -1 for failure;
// the reason is the last error (n << 16) | 48 (SocketDef.h). The name
// look-ups also store the plain SocketDnsError values 5 (all look-up slots
// busy) and 6 (bad argument).
//
// The service runs in the calling task; events are delivered in the task
// of the protocol manager's handlers ("Orvel"). The mutex "Socket" guards
// the claiming of entries and the close-time notice of a secure partner.
#pragma once

#include "SocketDef.h"

// ---- The component ------------------------------------------------------------------------
struct ESocket {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HSocket (*Create)(int af, int type, int protocol, const char* szFile, int nLine);
  HSocket (*CreateEx)(int af, int type, int protocol, HProtocol hProtocol, const char* szFile,
                      int nLine);
  BOOL (*Bind)(HSocket hSocket, Socket bindAddr);
  BOOL (*Connect)(HSocket hSocket, Socket peerAddr);
  BOOL (*AsyncSelect)(HSocket hSocket, SocketEventCallback eventInd, int message, int event);
  BOOL(*AsyncSelectByEventHandler)
  (HSocket hSocket, const char* szEventHandlerName, int message, int event);
  BOOL (*Close)(HSocket hSocket);
  int (*SendTo)(HSocket hSocket, const char* pBuf, int bufLen, int option, Socket destAddr);
  int (*RecvFrom)(HSocket hSocket, char* pBuf, int bufLen, int option, Socket* pSourceAddr);
  int (*Send)(HSocket hSocket, const char* pBuf, int bufLen, int option);
  int (*Recv)(HSocket hSocket, char* pBuf, int bufLen, int option);
  BOOL (*Ioctl)(HSocket hSocket, SocketIoctlCmd cmd, UINT32* pArg);
  int (*Select)(int width, SocketFdSet* pReadSet, SocketFdSet* pWriteSet, SocketFdSet* pExceptSet,
                SocketTimeval* pTimeout);
  BOOL (*SetSockOpt)(HSocket hSocket, int level, int optName, void* pOptVal, int optLen);
  BOOL (*GetSockOpt)(HSocket hSocket, int level, int optName, void* pOptVal, int* pOptLen);
  BOOL (*GetSockName)(HSocket hSocket, Socket* pName, int* pNameLen);
  BOOL (*GetPeerName)(HSocket hSocket, Socket* pName, int* pNameLen);
  BOOL (*SetDNSServer)(const char* szDnsServer);
  HDnsTr (*GetHostByName)(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd);
  HDnsTr (*GetHostByAddr)(HProtocol hProtocol, Socket* pAddr, SocketDnsCallback dnsInd);
  UINT32 (*InetAddr)(char* szDotted);
  void (*InetNtoa)(UINT32 addr, char* szBuf);
  UINT16 (*Htons)(UINT16 v);
  UINT32 (*Htonl)(UINT32 v);
  UINT16 (*Ntohs)(UINT16 v);
  UINT32 (*Ntohl)(UINT32 v);
  BOOL (*Listen)(HSocket hSocket, int backLog);
  HSocket (*Accept)(HSocket hSocket, Socket* pPeerAddr);
  BOOL (*SwitchToTunnel)(HSocket hSocket, Socket peerAddr, int certID);
};

// DLL_CREATE builds the service (the mutex "Socket", the free table, the
// socket port) and registers ESocket; DLL_DELETE takes it down.
BOOL SocketDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// The service object (tests and the neighbouring parts read its table).
extern TSocket* pSocketSvc;
// The port's per-socket readiness records, indexed like HSocket.
extern SockSetOptExInfo sockSetInfoEx[SOCKET_MAX];

// ---- Sockets ------------------------------------------------------------------------------
// A socket needs a bearer: SocketCreate is always refused by the port (-1).
HSocket __SocketCreate(int af, int type, int protocol, const char* szFile, int nLine);
// A socket of SOCKET_TYPE_STREAM or SOCKET_TYPE_DATAGRAM on the bearer of
// hProtocol: its handle, or -1 (SOCKERR_SOCKET_FULL when 24 are in use).
HSocket __SocketCreateEx(int af, int type, int protocol, HProtocol hProtocol, const char* szFile,
                         int nLine);
#define SocketCreate(af, type, protocol) \
  __SocketCreate((af), (type), (protocol), __FILE__, __LINE__)
#define SocketCreateEx(af, type, protocol, hProtocol) \
  __SocketCreateEx((af), (type), (protocol), (hProtocol), __FILE__, __LINE__)

BOOL SocketBind(HSocket hSocket, Socket bindAddr);
// FALSE with SOCKERR_WOULDBLOCK or SOCKERR_IN_PROGRESS while the connect
// goes on: it ends with SOCKET_EVENT_CONNECT (or SOCKET_EVENT_CLOSE).
BOOL SocketConnect(HSocket hSocket, Socket peerAddr);
BOOL SocketListen(HSocket hSocket, int backLog);
// The new socket (on the listener's bearer, without event receiver), or -1.
HSocket SocketAccept(HSocket hSocket, Socket* pPeerAddr);
// Events of the mask go to the callback (given) or to the calling task's
// current event handler (callback NULL).
BOOL SocketAsyncSelect(HSocket hSocket, SocketEventCallback eventInd, int message, int event);
BOOL SocketAsyncSelectByEventHandler(HSocket hSocket, const char* szEventHandlerName, int message,
                                     int event);
// Length 0 sends nothing and returns 0.
int SocketSend(HSocket hSocket, const char* pBuf, int bufLen, int option);
// 0 when the peer closed; -1 with SOCKERR_WOULDBLOCK when nothing waits.
int SocketRecv(HSocket hSocket, char* pBuf, int bufLen, int option);
int SocketSendTo(HSocket hSocket, const char* pBuf, int bufLen, int option, Socket destAddr);
int SocketRecvFrom(HSocket hSocket, char* pBuf, int bufLen, int option, Socket* pSourceAddr);
BOOL SocketIoctl(HSocket hSocket, SocketIoctlCmd cmd, UINT32* pArg);
// Sets of handles in and out; the time-out is required.
int SocketSelect(int width, SocketFdSet* pReadSet, SocketFdSet* pWriteSet, SocketFdSet* pExceptSet,
                 SocketTimeval* pTimeout);
BOOL SocketSetSockOpt(HSocket hSocket, int level, int optName, void* pOptVal, int optLen);
BOOL SocketGetSockOpt(HSocket hSocket, int level, int optName, void* pOptVal, int* pOptLen);
BOOL SocketGetSockName(HSocket hSocket, Socket* pName, int* pNameLen);
BOOL SocketGetPeerName(HSocket hSocket, Socket* pName, int* pNameLen);
// Frees the entry (also when the port's close fails); a socket with an
// event handler is sent a SOCKET_EVENT_CLOSE for its own handle.
BOOL SocketClose(HSocket hSocket);
// Sharing a socket with another task is not supported (FALSE); the calling
// task itself gives TRUE with SOCKERR_INVALID_PARAM.
BOOL SocketShare(HSocket hSocket, HTask hTask);
// Closes every socket on the modem data context; TRUE when each was closed.
BOOL SocketCloseAllbyContextID(INT32 contextID);
// An open TCP connection turned into a secure one (the secure sockets).
BOOL SocketSwitchToTunnel(HSocket hSocket, Socket peerAddr, int certID);

// ---- Addresses ------------------------------------------------------------------------------
// A dotted IPv4 text ("192.168.0.1", "10.1", "7") as a number with the
// first dotted number in the highest byte; the text is cut in place at the
// first blank, tab, newline or NUL. 0xFFFFFFFF on failure.
UINT32 SocketInetAddr(char* szDotted);
// The address as dotted text; szBuf holds at least 16 bytes.
void SocketInetNtoa(UINT32 addr, char* szBuf);

// ---- Name resolution ------------------------------------------------------------------------
// Starts a look-up of a host name on the bearer: the request id, the answer
// later through dnsInd (request id, SocketDnsError, addresses); -1 on
// failure. Literal dotted addresses and "localhost" are answered without a
// query.
HDnsTr SocketGetHostByName(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd);
// As above; a literal address (or an answer at hand) is written into
// pHostInfo (which comes with addrCount 0) and -1 is returned, and the
// callback is not called.
HDnsTr SocketGetHostByNameEx(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd,
                             SocketHostInfo* pHostInfo);
// Reverse look-ups are not supported by the socket port: -1.
HDnsTr SocketGetHostByAddr(HProtocol hProtocol, Socket* pAddr, SocketDnsCallback dnsInd);
// Stores the dotted text as the first name server (NV item 326).
BOOL SocketSetDNSServer(const char* szDnsServer);

// ---- For the neighbouring parts -------------------------------------------------------------
// TRUE and the first entry (any state) whose port descriptor is sockDesc.
BOOL __SocketFindEntityBySocket(int sockDesc, int* pIndex);
// Runs the entry's callback under its module.
void __SocketCallEventIndCallback(HSocket hSocket, int message, int event, int errorCode);
// Frees an entry; resets the look-up state.
void __SocketInitialSocketInfo(HSocket hSocket);
void __SocketInitialDnrInfo();
// "ProtoInd" hands the answer of a literal look-up here (PROTO_DNS_ASYNC).
void _SocketDnsResponse(HSocket hSocket, INT32 event, INT32 errorCode, UINT32 param);
void _SocketDnsRequest(void* pDnsEntity);
// The text of an error code's number ("SOCKERR_..."), "SOCKERR_UNDEFINED"
// for numbers outside the table.
const char* __SocketGetErrorString(UINT32 errorCode);
// Debug console dumps.
void _SocketPrintAllSocketInfo(UINT32 code);
void _SocketPrintSocketInfo(UINT32 code, HSocket hSocket);
void _SocketPrintAllDnsInfo(UINT32 code);
