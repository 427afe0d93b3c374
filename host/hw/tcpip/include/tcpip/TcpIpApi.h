// The baseband kit's TCP/IP stack as the socket port sees it: BSD-style
// socket calls with the `t_` prefix, the stack's option, signal and error
// numbers, and the asynchronous host-name resolver per data account.
//
// On the host the stack is a stand-in over the host's own sockets on the
// loopback network (TcpIpControl.h says how tests script it). Sockets are
// non-blocking once SO_NBIO is set; readiness is reported through the
// signal callback a socket registers with SO_SIGNAL, which the stack calls
// from its own kit task "TCPIP":
//  - SOCK_SIG_READABLE when received data waits (again after each receive
//    that leaves data behind);
//  - SOCK_SIG_WRITABLE once a datagram socket can send, after a stream
//    connection came up, and after a send that would have blocked when
//    room is back;
//  - SOCK_SIG_CONNECTED when a connect completes;
//  - SOCK_SIG_ACCEPTED when a listening socket has a connection to accept;
//  - SOCK_SIG_ERROR with the stack's error when a connection fails or ends
//    (T_ECONNREFUSED, T_ECONNRESET, T_ETIMEDOUT, T_ECONNABORTED, and
//    T_ESHUTDOWN when the peer closed its side).
// A stream connect never completes inside t_connect: it answers -1 with
// T_EINPROGRESS and the outcome follows as a signal, as over a radio link.
//
// Only loopback addresses (127.0.0.0/8) are reachable: a connect or send to
// any other address fails with T_EADDRNOTAVAIL, and a bind to the any
// address binds the loopback address.
//
// The names follow the kit, so this header must not meet the host's socket
// headers in one source file (the host side of the stand-in keeps apart).
//
// Relies on the chip kit (the stack task) and the host kernel.
#pragma once

#if defined(_SYS_SOCKET_H) || defined(_NETINET_IN_H)
#error "tcpip/TcpIpApi.h uses the kit's socket names; do not include host socket headers with it"
#endif

#include "chipkit/ChipKit.h"

// ---- Families, types, levels ------------------------------------------------------------------
constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int IPPROTO_TCP = 6;

// ---- Options (t_setsockopt / t_getsockopt)
// -------------------------------------------------------
constexpr int SO_ACCEPTCONN = 0x0002;  // get: 1 on a listening socket
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_KEEPALIVE = 0x0008;
constexpr int SO_LINGER = 0x0080;  // struct linger
constexpr int TCP_NODELAY = 0x0400;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_SNDTIMEO = 0x1005;
constexpr int SO_RCVTIMEO = 0x1006;
constexpr int SO_ERROR = 0x1007;    // get: the pending error, cleared by the read
constexpr int SO_TYPE = 0x1008;     // get: SOCK_STREAM or SOCK_DGRAM
constexpr int SO_MAXMSG = 0x1010;   // get: the largest datagram
constexpr int SO_RXDATA = 0x1011;   // get: bytes waiting to be received
constexpr int SO_MYADDR = 0x1012;   // get: the stack's own IPv4 address (network order)
constexpr int SO_NBIO = 0x1013;     // set: non-blocking (no value needed)
constexpr int SO_SIGNAL = 0x1017;   // set: a SockSignalCallback (NULL removes it)
constexpr int SO_CONTEXT = 0x1018;  // set, get: the data account (bearer context) the socket uses

// ---- Signals --------------------------------------------------------------------------------
constexpr int SOCK_SIG_READABLE = 1;
constexpr int SOCK_SIG_WRITABLE = 2;
constexpr int SOCK_SIG_ERROR = 3;
constexpr int SOCK_SIG_CONNECTED = 4;
constexpr int SOCK_SIG_ACCEPTED = 5;

// The socket's signal callback: descriptor (the stack's long form), signal,
// stack error (SOCK_SIG_ERROR only, else 0). Runs in the task "TCPIP".
typedef void (*SockSignalCallback)(long socket, int signal, int error);

// ---- Error numbers (t_errno) -----------------------------------------------------------------
constexpr int T_ENOBUFS = 1;
constexpr int T_ETIMEDOUT = 2;
constexpr int T_EISCONN = 3;
constexpr int T_EOPNOTSUPP = 4;
constexpr int T_ECONNABORTED = 5;
constexpr int T_EWOULDBLOCK = 6;
constexpr int T_ECONNREFUSED = 7;
constexpr int T_ECONNRESET = 8;
constexpr int T_ENOTCONN = 9;
constexpr int T_EALREADY = 10;
constexpr int T_EINVAL = 11;
constexpr int T_EMSGSIZE = 12;
constexpr int T_EPIPE = 13;
constexpr int T_EDESTADDRREQ = 14;
constexpr int T_ESHUTDOWN = 15;
constexpr int T_ENOPROTOOPT = 16;
constexpr int T_EBADF = 17;
constexpr int T_ENOMEM = 18;
constexpr int T_EADDRNOTAVAIL = 19;
constexpr int T_EADDRINUSE = 20;
constexpr int T_EAFNOSUPPORT = 21;
constexpr int T_EINPROGRESS = 22;

// ---- Addresses (network byte order inside)
// -------------------------------------------------------
struct in_addr {
  UInt32 s_addr;
};
struct sockaddr {
  UInt16 sa_family;
  char sa_data[14];
};
struct sockaddr_in {
  UInt16 sin_family;
  UInt16 sin_port;
  struct in_addr sin_addr;
  char sin_zero[8];
};
struct linger {
  UInt16 l_onoff;
  UInt16 l_linger;
};

// The stack's descriptor set: at most T_FD_SETSIZE descriptors.
constexpr int T_FD_SETSIZE = 12;
struct t_fd_set {
  UInt32 fd_count;
  long fd_array[T_FD_SETSIZE];
};

// ---- Calls -------------------------------------------------------------------------------------
// Each returns -1 on failure with the reason in t_errno(s) (t_socket: in
// t_errno(-1)).
int t_socket(int family, int type, int protocol);
int t_bind(int s, const struct sockaddr* addr, int addrLen);
int t_connect(int s, const struct sockaddr* addr, int addrLen);
int t_listen(int s, int backlog);
int t_accept(int s, struct sockaddr* addr, int* addrLen);
// Bytes received; 0 when the peer closed and nothing is left.
int t_recv(int s, char* buf, int len, int flags);
int t_recvfrom(int s, char* buf, int len, int flags, struct sockaddr* from, int* fromLen);
int capi_send(int s, const char* buf, int len, int flags);
int capi_sendto(int s, const char* buf, int len, int flags, const struct sockaddr* to, int toLen);
// Waits up to timeoutMs (0: poll) until a descriptor of the sets is ready;
// each given set is reduced to its ready descriptors. Returns their number.
int t_select(int width, t_fd_set* readSet, t_fd_set* writeSet, t_fd_set* exceptSet, long timeoutMs);
int t_socketclose(int s);
int t_setsockopt(int s, int level, int optName, void* optVal, int optLen);
int t_getsockopt(int s, int level, int optName, void* optVal, int* optLen);
int t_getsockname(int s, struct sockaddr* name, int* nameLen);
int t_getpeername(int s, struct sockaddr* name, int* nameLen);
// The last error of a socket (of the last t_socket for -1).
int t_errno(int s);

// Host-name look-up on a data account: answers later, from the task
// "TCPIP", through the callback with the caller's slot, the name, the
// address in network byte order and a status (0 found, else not found).
typedef void (*ResolverCallback)(void* slot, const char* szHostName, const UInt32* pAddress,
                                 int status);
// 0 when the look-up was started, -1 when the name is NULL or too long.
int in_reshostAsync(UInt8 context, void* slot, const char* szHostName, ResolverCallback callback);

// Aborts every socket bound to data account acctId (SO_CONTEXT): each gets
// SOCK_SIG_ERROR with T_ECONNABORTED and stays allocated until closed.
// Returns the number of sockets aborted.
int soclosebyacctId(UInt8 acctId);
