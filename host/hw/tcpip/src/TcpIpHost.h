// The host side of the TCP/IP stack stand-in: thin calls over the host's
// BSD sockets and the poller thread that watches them. Kept apart from the
// kit's names (TcpIpApi.h), which clash with the host's socket headers;
// addresses here are IPv4 in host order and ports in host order, and errors
// are the kit's error numbers (HostErr, the same values as T_E...).
//
// The poller is a host thread, not a kernel task: it never calls system or
// kernel code other than through its hooks, which may only record, inject
// (KnInject) and hold the run (KnHoldRun).
#pragma once

#include <cstdint>

namespace tcpip {

enum HostErr : int {
  kOk = 0,
  kNoBufs = 1,
  kTimedOut = 2,
  kIsConn = 3,
  kOpNotSupp = 4,
  kConnAborted = 5,
  kWouldBlock = 6,
  kConnRefused = 7,
  kConnReset = 8,
  kNotConn = 9,
  kAlready = 10,
  kInval = 11,
  kMsgSize = 12,
  kPipe = 13,
  kDestAddrReq = 14,
  kShutdown = 15,
  kNoProtoOpt = 16,
  kBadF = 17,
  kNoMem = 18,
  kAddrNotAvail = 19,
  kAddrInUse = 20,
  kAfNoSupport = 21,
  kInProgress = 22,
};

// Readiness bits the poller reports.
constexpr unsigned kReadyIn = 1;   // data, a connection to accept, or end of input
constexpr unsigned kReadyOut = 2;  // room to send, or a connect finished
constexpr unsigned kReadyHup = 4;  // the peer closed its side
constexpr unsigned kReadyErr = 8;  // an error is pending (HostPendingError)

// Options the stand-in hands to the host (the kit numbers mapped by the
// kit side).
enum HostOpt : int {
  kOptReuseAddr,
  kOptKeepAlive,
  kOptLinger,  // value: onoff, seconds
  kOptNoDelay,
  kOptSndBuf,
  kOptRcvBuf,
  kOptSndTimeo,  // milliseconds (kept by the kit side; the host socket is non-blocking)
  kOptRcvTimeo,
};

// New non-blocking socket; -1 and *err on failure.
int HostSocket(bool stream, int* err);
void HostClose(int fd);
// Ends both directions without closing the descriptor.
void HostAbort(int fd);
int HostBind(int fd, uint32_t ip, uint16_t port);
// 0 connected, else the error (kInProgress while under way).
int HostConnect(int fd, uint32_t ip, uint16_t port);
int HostListen(int fd, int backlog);
// New descriptor (non-blocking) and the peer, or -1 and *err.
int HostAccept(int fd, uint32_t* ip, uint16_t* port, int* err);
// Bytes, or -1 and *err.
long HostSend(int fd, const void* buf, long len, int* err);
long HostSendTo(int fd, const void* buf, long len, uint32_t ip, uint16_t port, int* err);
long HostRecv(int fd, void* buf, long len, int* err);
long HostRecvFrom(int fd, void* buf, long len, uint32_t* ip, uint16_t* port, int* err);
int HostSockName(int fd, uint32_t* ip, uint16_t* port);
int HostPeerName(int fd, uint32_t* ip, uint16_t* port);
// Bytes waiting to be received (0 when none or on error).
long HostPending(int fd);
// The socket's pending error as a kit error (0 none); reading clears it.
int HostPendingError(int fd);
int HostSetOpt(int fd, HostOpt opt, int a, int b);
int HostGetOpt(int fd, HostOpt opt, int* a, int* b);
// Readiness now, without waiting: kReadyIn / kReadyOut / kReadyHup / kReadyErr.
unsigned HostPollNow(int fd, bool in, bool out);

// ---- Poller ----------------------------------------------------------------------------------
// Called on the poller thread for a watched descriptor that became ready;
// the watch for the reported bits is off until armed again. `epoch` is the
// key's epoch when the report was taken: a report whose epoch is no longer
// HostEpoch(key) belongs to a watch ended since, and is to be dropped.
typedef void (*ReadyHook)(int key, unsigned ready, uint32_t epoch);
void HostSetReadyHook(ReadyHook hook);
// Arms the watch of fd under `key` for input and/or output (added to what
// is armed already); a report disarms the bits it reports.
void HostWatch(int key, int fd, bool in, bool out);
// Watches only for the peer's end of a stream whose waiting input was
// reported already (kReadyHup), so that a close is seen while bytes wait.
void HostWatchHup(int key, int fd);
// Ends the key's watch and quiet period; the key's next watch is of a new
// epoch.
void HostUnwatch(int key);
uint32_t HostEpoch(int key);
// One pass of the poller on the calling thread: reports the poller thread
// has taken are handed in first (waited for), then every armed watch that
// is ready now is reported (and disarmed) as the poller would; whether
// anything was handed in.
bool HostPollOnce();
// The quiet period of `key`: the poller calls the quiet hook with the key
// once the process and its child processes (the system, a peer thread,
// python3, openssl, the gateway) have been idle for `ms` of real time since
// the call (0 cancels). Time in which any of their threads but the poller
// ran or waited for a CPU does not count: a peer that a busy machine keeps
// waiting, or the system still at work on what came in, is not silence.
// A thread that never stops running is taken for silence after
// kQuietCapFactor times the period.
typedef void (*QuietHook)(int key, uint32_t epoch);
void HostSetQuietHook(QuietHook hook);
void HostSetQuiet(int key, uint32_t ms);
constexpr uint32_t kQuietCapFactor = 100;
uint64_t HostNowMs();

}  // namespace tcpip
