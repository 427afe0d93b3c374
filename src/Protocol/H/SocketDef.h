// Shared declarations of the socket service: the socket table the service
// keeps and the socket port of the telephony adaptation reads, the event
// and error numbers, the option, ioctl and descriptor-set records, and the
// records of name resolution.
//
// The socket service (src/Protocol/Socket) owns the table; the socket port
// (src/OEM/OemSocket) reads an entry's descriptor, owner and message and
// keeps its readiness flags in the second table, SockSetOptExInfo.
#pragma once

#include "ProtoDef.h"

constexpr int SOCKET_MAX = PROTO_SOCKET_COUNT_MAX;  // 24 entries, HSocket 0 to 23
constexpr HSocket SOCKET_NONEXIST = -1;
constexpr HProtocol SOCKET_LOOPBACK_INTERFACE_HANDLE = 17;  // no network check

// Error numbers of the socket service: the last error is (n << 16) | 48.
#define SOCKET_ERROR_ROWS(X)          \
  X(SOCKERR_UNDEFINED, 0)             \
  X(SOCKERR_WOULDBLOCK, 1)            \
  X(SOCKERR_OUT_OF_MEMORY, 2)         \
  X(SOCKERR_NO_RESPONSE, 3)           \
  X(SOCKERR_INTERNAL, 4)              \
  X(SOCKERR_IN_PROGRESS, 5)           \
  X(SOCKERR_TIMEOUT, 6)               \
  X(SOCKERR_NOT_SUPPORTED, 7)         \
  X(SOCKERR_NOT_SOCKET, 8)            \
  X(SOCKERR_NOT_INITIALIZED, 9)       \
  X(SOCKERR_NOT_CONNECTED, 10)        \
  X(SOCKERR_INVALID_PARAM, 11)        \
  X(SOCKERR_HOST_UNREACH, 12)         \
  X(SOCKERR_HOST_NOT_FOUND, 13)       \
  X(SOCKERR_NETWORK_DOWN, 14)         \
  X(SOCKERR_SOCKET_FULL, 15)          \
  X(SOCKERR_INVALID_STATE, 16)        \
  X(SOCKERR_PROTO_NOT_SUPPORTED, 17)  \
  X(SOCKERR_TYPE_NOT_SUPPORTED, 18)   \
  X(SOCKERR_FAMILY_NOT_SUPPORTED, 19) \
  X(SOCKERR_ALREADY_USED, 20)         \
  X(SOCKERR_DESTADDR_REQU, 21)        \
  X(SOCKERR_IS_CONNECTED, 22)         \
  X(SOCKERR_MSG_SIZE, 23)             \
  X(SOCKERR_CONN_RESET, 24)           \
  X(SOCKERR_CONN_REFUSED, 25)         \
  X(SOCKERR_CONN_ABORTED, 26)         \
  X(SOCKERR_UPLINK_BLOCK, 27)         \
  X(SOCKERR_NOT_PERMITTED, 28)        \
  X(SOCKERR_SSL_IN_HANDSHAKE, 29)

#define SOCKET_ERROR_ENUM_(name, n) name = (n),
enum SocketErrorNumber : UINT32 { SOCKET_ERROR_ROWS(SOCKET_ERROR_ENUM_) };
#undef SOCKET_ERROR_ENUM_

// The last-error code of a socket error number.
constexpr UINT32 SocketErrorCode(UINT32 n) { return (n << 16) | (UINT32)MID_SOCKET; }
static_assert(SocketErrorCode(SOCKERR_NOT_SOCKET) == 0x80030);

// ---- Entries ---------------------------------------------------------------------------------
enum SocketState : UINT8 {
  SOCKET_STATE_NONE = 0,  // free
  SOCKET_STATE_USED = 1,
  SOCKET_STATE_CLOSING = 2,  // declared, never set
};

enum SocketStackType : UINT8 {
  SOCKET_STACK_MIN = 0,
  SOCKET_STACK_WINSOCK = 1,
  SOCKET_STACK_SDP = 2,
  SOCKET_STACK_SISO = 3,
  SOCKET_STACK_MAX = 4,
};

constexpr int SOCKET_TYPE_STREAM = 0;
constexpr int SOCKET_TYPE_DATAGRAM = 1;
constexpr int SOCKET_PROTO_TCP = 6;
constexpr int SOCKET_PROTO_UDP = 17;
constexpr int SOCKET_PROTO_SSL = 18;

// An owner's callback, run under the owner's module: (hSocket, message,
// event bits, error code).
typedef void (*SocketEventCallback)(HSocket hSocket, int message, int event, int errorCode);
// The timer-polling callback of bulk downloads, the same form.
typedef void (*SocketPollingCallback)(HSocket hSocket, int message, int event, int errorCode);

constexpr int SOCKET_CALLER_NAME_SIZE = 128;

struct SocketInfo {
  SocketState sockState;
  int sockDesc;     // the socket port's descriptor, -1 none
  int refSockDesc;  // the partner entry of a secure pair, -1 none
  HEventHandler hEventHandler;
  SocketEventCallback eventInd;
  int message;   // its low 16 bits are the type of the socket's events
  int protocol;  // SOCKET_PROTO_*, -1 when free
  HProtocol hProtocol;
  DID did;
  HTimer hPollingTimer;
  BOOL bUsingPolling;
  char* pAppBuf;
  int appEventSet;
  int bufSize;
  SocketPollingCallback pollingCB;
  char szCallerName[SOCKET_CALLER_NAME_SIZE];
  int nCallerLine;
};

// Readiness state the socket port keeps per entry.
struct SockSetOptExInfo {
  INT32 sendBufSize;
  INT32 recvBufSize;
  INT32 readEventSentCnt;  // TCP read events sent and not handed back (0 or 1)
  INT32 eventMask;         // SOCKET_EVENT_* the owner selected
  INT32 bufReady;          // the stack can take more data
  INT32 isConnected;
  INT32 closePending;  // stack error of a close held until the data is read, 0 none
};

// ---- Name resolution ----------------------------------------------------------------------------
typedef HObj HDnsTr;  // request id, -1 failure

constexpr int SOCKET_HOSTINFO_LEN_MAX = 3;
constexpr int SOCKET_HOSTINFO_ALIAS_SIZE_MAX = 64;
constexpr int SOCKET_HOSTNAME_MAX = 128;  // names of 128 characters or more are refused

struct SocketHostInfo {
  int addrCount;
  IPV4Addr addr[SOCKET_HOSTINFO_LEN_MAX];  // first dotted number in the highest byte
  int aliasCount;
  char szAlias[SOCKET_HOSTINFO_LEN_MAX][SOCKET_HOSTINFO_ALIAS_SIZE_MAX + 1];
};

enum SocketDnsError : INT8 {
  SOCKET_DNS_SUCCESS = 0,
  SOCKET_DNS_ERROR_INPROGRESS = 1,
  SOCKET_DNS_ERROR_INVALIDSERVER = 2,
  SOCKET_DNS_ERROR_INVALIDDOMAIN = 3,
  SOCKET_DNS_ERROR_NETWORKDOWN = 4,
  SOCKET_DNS_ERROR_OUTOFMEMORY = 5,
  SOCKET_DNS_ERROR_INVALIDPARAM = 6,
  SOCKET_DNS_ERROR_TIMEOUT = 7,
  SOCKET_DNS_ERROR_NORESPONSE = 8,
  SOCKET_DNS_ERROR_NOTFOUND = 9,
};

// The caller's answer: (request id, result, addresses).
typedef void (*SocketDnsCallback)(HDnsTr dnsReqID, INT8 result, SocketHostInfo* pHostInfo);

// Result kinds in the param of an answer event.
constexpr UINT32 DNS_RESULT_WIN_SOCK = 1;
constexpr UINT32 DNS_RESULT_FROM_CACHE = 2;
constexpr UINT32 DNS_RESULT_IP_DIRECT = 3;
constexpr INT32 SOCKET_DNS_EVENT_REQUEST = 17;
constexpr INT32 SOCKET_DNS_EVENT_RESPONSE = 18;

// ---- The service object
// --------------------------------------------------------------------------
struct ESocket;

struct TSocket {
  ESocket* pVtblESocket;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;
  SocketInfo sockInfo[SOCKET_MAX];
  int lastCreatedSocket;
  char szDescription[32];
  BOOL bActive;
  BOOL bCanRoute;
  int ifType;
  SocketStackType stackType;
  // The one name look-up being set up.
  int dnsReqNum;
  HDnsTr dnsReqID;
  HSocket hDnsSock;
  BOOL bIPN;
  SocketHostInfo resultHostInfo;
  SocketDnsCallback dnsResInd;
  DID did;
};

// ---- Records of the interface
// ---------------------------------------------------------------------
constexpr int SOCKET_FD_SETSIZE = 64;
struct SocketFdSet {
  UINT32 socketCount;
  HSocket hSocket[SOCKET_FD_SETSIZE];
};

// Handles in and out of a set: ZERO clears the whole record, SET appends a
// handle while the set holds fewer than 64 (else the handle is dropped),
// CLR takes out the first occurrence and moves the later handles down,
// ISSET is TRUE when the handle is among the first socketCount entries.
inline void _SocketFdZero(SocketFdSet* pSet) { *pSet = SocketFdSet{}; }
inline void _SocketFdSet(HSocket hSocket, SocketFdSet* pSet) {
  if (pSet->socketCount < (UINT32)SOCKET_FD_SETSIZE) pSet->hSocket[pSet->socketCount++] = hSocket;
}
inline void _SocketFdClr(HSocket hSocket, SocketFdSet* pSet) {
  UINT32 n = pSet->socketCount < (UINT32)SOCKET_FD_SETSIZE ? pSet->socketCount : SOCKET_FD_SETSIZE;
  for (UINT32 i = 0; i < n; ++i) {
    if (pSet->hSocket[i] != hSocket) continue;
    for (UINT32 k = i + 1; k < n; ++k) pSet->hSocket[k - 1] = pSet->hSocket[k];
    pSet->socketCount = n - 1;
    return;
  }
}
BOOL _SocketFdIsset(HSocket hSocket, const SocketFdSet* pSet);
#define SOCKET_FD_ZERO(pSet) _SocketFdZero(pSet)
#define SOCKET_FD_SET(hSocket, pSet) _SocketFdSet((hSocket), (pSet))
#define SOCKET_FD_CLR(hSocket, pSet) _SocketFdClr((hSocket), (pSet))
#define SOCKET_FD_ISSET(hSocket, pSet) _SocketFdIsset((hSocket), (pSet))

struct SocketTimeval {
  int tv_sec;
  int tv_usec;
};

struct SocketLinger {
  int onoff;
  int linger;
};

struct SocketMReq {
  Socket multicastAddr;
  Socket interfaceAddr;
};

struct SocketPollingCBInfo {
  BOOL bEnable;
  char* pBuf;
  int bufSize;
  int eventSet;
  SocketPollingCallback pollingCB;
};

// Option levels.
constexpr int SOCKET_OPTLEVEL_NONE = -1;
constexpr int SOCKET_IPPROTO_TCP = 0;
constexpr int SOCKET_IPPROTO_IP = 1;
constexpr int SOCKET_SOL_SOCKET = 2;
constexpr int SOCKET_SOL_PROTO = 3;

enum SocketOptName : int {
  SOCKET_TCP_NODELAY = 0,
  SOCKET_IP_TTL = 1,
  SOCKET_IP_TOS = 2,
  SOCKET_IP_DSCP_TRAFFIC_TYPE = 3,
  SOCKET_SO_LINGER = 4,
  SOCKET_SO_DONTLINGER = 5,
  SOCKET_RCVTIMEO = 6,
  SOCKET_SNDTIMEO = 7,
  SOCKET_SO_ACCEPTCONN = 8,
  SOCKET_SO_ERROR = 9,
  SOCKET_SO_RCVBUF = 10,
  SOCKET_SO_SNDBUF = 11,
  SOCKET_SO_MAX_MSG_SIZE = 12,
  SOCKET_SO_TYPE = 13,
  SOCKET_SO_PROTOBEARER = 14,
  SOCKET_SO_KEEPALIVE = 15,
  SOCKET_SO_REUSEADDR = 16,
  SOCKET_SO_WS_TRICK = 17,
  SOCKET_SO_TIMER_POLLING = 18,
  SOCKET_SO_IP_ADD_MEMBERSHIP = 19,
  SOCKET_SO_IP_DROP_MEMBERSHIP = 20,
  SOCKET_SO_TCP_MAXSEG = 21,
  SOCKET_SO_SSLVERSION = 22,
  SOCKET_SO_SSLSESSIONLIFETIME = 23,
  SOCKET_SO_SSLCONNECTIONWAITTIME = 24,
  SOCKET_SO_SSLCONNECTIONSTATE = 25,
  SOCKET_SO_SSLCIPHERSUITENAME = 26,
  SOCKET_SO_SSLCIPHERSUITEID = 27,
  SOCKET_SO_SSLCERTVERIFY = 28,
  SOCKET_SO_SSLCERTID = 29,
};

enum SocketIoctlCmd : int {
  SOCKET_FIONBIO = 0,
  SOCKET_FIONREAD = 1,
  SOCKET_FIONWRITE = 2,
  SOCKET_SIOCATMARK = 3,
};

// Byte-order swaps (host order is little-endian, network order big-endian).
inline UINT16 SocketHtons(UINT16 v) { return static_cast<UINT16>((v << 8) | (v >> 8)); }
inline UINT16 SocketNtohs(UINT16 v) { return SocketHtons(v); }
inline UINT32 SocketHtonl(UINT32 v) {
  return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}
inline UINT32 SocketNtohl(UINT32 v) { return SocketHtonl(v); }
