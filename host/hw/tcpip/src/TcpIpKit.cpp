// The kit side of the TCP/IP stack stand-in (TcpIpApi.h, TcpIpControl.h):
// the descriptor table, the `t_` calls, the stack task "TCPIP" that turns
// the poller's reports into socket signals, the hosts-table resolver and
// the holds on the kernel's run while a socket waits on a host peer.
//
// Threads: the `t_` calls run in kernel tasks; the poller is a host thread
// whose hook only records which descriptor became ready and injects an
// interrupt; the interrupt posts a wake token to the stack task, which does
// the host calls and runs the signal callbacks. The table is guarded by a
// host mutex that is never held across a callback or a kernel call.
//
// Descriptors are numbered from 100 so that they never look like the
// platform's socket handles (0 to 23).
#include <strings.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TcpIpHost.h"
#include "kernel/Kernel.h"
#include "simmodem/DataConnApi.h"
#include "tcpip/TcpIpApi.h"
#include "tcpip/TcpIpControl.h"

static_assert(tcpip::kWouldBlock == T_EWOULDBLOCK && tcpip::kInProgress == T_EINPROGRESS &&
              tcpip::kShutdown == T_ESHUTDOWN && tcpip::kConnRefused == T_ECONNREFUSED &&
              tcpip::kAddrNotAvail == T_EADDRNOTAVAIL && tcpip::kNoProtoOpt == T_ENOPROTOOPT);

namespace {

using namespace tcpip;

constexpr int kFirstDesc = 100;
constexpr int kMaxSockets = 64;
constexpr TPriority_t kTaskPriority = 32;  // a baseband protocol task, ahead of "VAZIZEZ"
constexpr UInt32 kWakeEntries = 16;
constexpr uint32_t kLoopbackNet = 0x7F000000;
constexpr uint32_t kLoopbackAddr = 0x7F000001;

// Work the stack task owes a socket besides the poller's reports.
constexpr unsigned kSoftWritable = 0x100;
constexpr unsigned kSoftError = 0x200;

struct Sock {
  bool used = false;
  int fd = -1;
  int type = SOCK_STREAM;
  int context = -1;
  SockSignalCallback signal = nullptr;
  int lastErr = 0;
  bool listening = false;
  bool connecting = false;
  bool connected = false;
  bool eof = false;
  bool aborted = false;
  bool holding = false;
  unsigned pending = 0;
  int softErr = 0;
  int sndTimeo = 0;
  int rcvTimeo = 0;
};

struct Lookup {
  UInt32 due;
  void* slot;
  std::string name;
  ResolverCallback callback;
};

// The host poller thread reaches the table through the ready hook until the
// process ends: its lock is never destroyed.
std::mutex& gMu = *new std::mutex;
Sock gSocks[kMaxSockets];
int gLastCreateErr = 0;
std::map<std::string, uint32_t> gHosts = {{"localhost", kLoopbackAddr}};
std::vector<Lookup> gLookups;
uint32_t gResolverDelayMs = 1;
uint32_t gQuietMs = 100;
uint32_t gLastSelectMs = 0;
int gLookupsStarted = 0;
int gLastLookupContext = -1;
std::map<int, uint64_t> gSent, gReceived;
std::atomic<KnTick> gLastTick{0};
Task_t gTask = nullptr;
Queue_t gWake = nullptr;
bool gHooksSet = false;

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

UInt32 Ticks(uint32_t ms) {
  uint64_t t = static_cast<uint64_t>(ms) * 1024 / 1000;
  return t < 1 ? 1 : static_cast<UInt32>(t);
}

uint32_t HostOrder(UInt32 net) {
  return ((net & 0xFF) << 24) | ((net & 0xFF00) << 8) | ((net >> 8) & 0xFF00) | (net >> 24);
}
UInt16 Swap16(UInt16 v) { return static_cast<UInt16>((v << 8) | (v >> 8)); }

Sock* Find(int s) {
  int i = s - kFirstDesc;
  if (i < 0 || i >= kMaxSockets || !gSocks[i].used) return nullptr;
  return &gSocks[i];
}

// Changes the socket's hold on the run; returns the delta for KnHoldRun,
// which the caller applies once the table lock is released.
int SetHold(Sock& k, bool hold, int key) {
  if (hold) HostSetQuiet(key, 0);
  if (k.holding == hold) return 0;
  k.holding = hold;
  if (!hold) HostSetQuiet(key, 0);
  return hold ? +1 : -1;
}

// Holds the run until the quiet period has passed without input.
int HoldUntilQuiet(Sock& k, int key) {
  int d = SetHold(k, true, key);
  HostSetQuiet(key, gQuietMs);
  return d;
}

// Input the system read is the peer talking, even where the poller did not
// report it (its watch was off until this read): the quiet period starts
// again.
void Heard(const Sock& k, int key, long bytes) {
  if (bytes > 0 && k.holding && !k.connecting) HostSetQuiet(key, gQuietMs);
}

void ApplyHold(int delta) {
  if (delta != 0) KnHoldRun(delta);
}

void Wake() {
  if (gWake == nullptr) return;
  UInt32 token = 1;
  // A full queue already holds a wake-up.
  OSQUEUE_PostDebug(gWake, &token, TICKS_NO_WAIT, __FILE__, __LINE__);
}

void WakeIsr(void*) { Wake(); }

// Poller thread: note the report and interrupt the kernel.
void OnReady(int key, unsigned ready, uint32_t epoch) {
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock& k = gSocks[key];
    // A report of the socket closed before this one took the slot.
    if (!k.used || HostEpoch(key) != epoch) return;
    k.pending |= ready;
    if (k.holding && (ready & (kReadyIn | kReadyHup))) {
      if (!k.connecting) HostSetQuiet(key, gQuietMs);
    }
  }
  KnInject(gLastTick.load(), WakeIsr, nullptr);
}

// Poller thread: the socket stopped waiting on its peer.
void OnQuiet(int key, uint32_t epoch) {
  int d = 0;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock& k = gSocks[key];
    if (k.used && k.holding && !k.connecting && HostEpoch(key) == epoch) {
      k.holding = false;
      d = -1;
    }
  }
  ApplyHold(d);
}

struct Signal {
  SockSignalCallback cb;
  long desc;
  int sig;
  int err;
};

// Turns the pending work of socket i into signals (table lock held).
void Collect(int i, std::vector<Signal>* out, int* holdDelta) {
  Sock& k = gSocks[i];
  unsigned p = k.pending;
  k.pending = 0;
  if (!k.used || p == 0) return;
  long desc = kFirstDesc + i;
  auto emit = [&](int sig, int err) {
    if (k.signal != nullptr) out->push_back({k.signal, desc, sig, err});
  };
  if (p & kSoftError) {
    int e = k.softErr;
    k.softErr = 0;
    k.connecting = false;
    k.eof = true;
    *holdDelta += SetHold(k, false, i);
    emit(SOCK_SIG_ERROR, e);
    return;
  }
  if (k.aborted) return;
  if (k.connecting && (p & (kReadyOut | kReadyErr | kReadyHup))) {
    int e = HostPendingError(k.fd);
    k.connecting = false;
    if (e == kOk && (p & kReadyOut)) {
      k.connected = true;
      *holdDelta += HoldUntilQuiet(k, i);
      HostWatch(i, k.fd, true, false);
      emit(SOCK_SIG_CONNECTED, 0);
      emit(SOCK_SIG_WRITABLE, 0);
    } else {
      // The signals of a failed connect are the ones the owner is told of.
      if (e != kTimedOut && e != kConnReset && e != kConnAborted) e = kConnRefused;
      k.eof = true;
      *holdDelta += SetHold(k, false, i);
      emit(SOCK_SIG_ERROR, e);
    }
    return;
  }
  if (k.listening) {
    if (p & kReadyIn) emit(SOCK_SIG_ACCEPTED, 0);
    return;
  }
  // An unconnected stream socket polls as hung up: nothing to report.
  if (k.type == SOCK_STREAM && !k.connected) return;
  if (p & (kReadyIn | kReadyHup | kReadyErr)) {
    long waiting = HostPending(k.fd);
    // Bytes that came with the peer's end may not have been seen as input:
    // any readiness with bytes waiting reports them.
    if (waiting > 0) emit(SOCK_SIG_READABLE, 0);
    // While bytes wait the peer's end is still watched for.
    if (waiting > 0 && k.type == SOCK_STREAM && !k.eof && !(p & (kReadyHup | kReadyErr)))
      HostWatchHup(i, k.fd);
    if (k.type == SOCK_STREAM && !k.eof) {
      int e = (p & kReadyErr) ? HostPendingError(k.fd) : kOk;
      if (e != kOk) {
        k.eof = true;
        *holdDelta += SetHold(k, false, i);
        emit(SOCK_SIG_ERROR, e == kPipe ? kConnReset : e);
      } else if (p & kReadyHup) {
        k.eof = true;
        *holdDelta += SetHold(k, false, i);
        emit(SOCK_SIG_ERROR, T_ESHUTDOWN);
      } else if ((p & kReadyIn) && waiting == 0) {
        // Readiness without bytes is the peer's end only if it still holds:
        // a receive may have taken the bytes since the poller saw them.
        unsigned now = HostPollNow(k.fd, true, false);
        if ((now & (kReadyIn | kReadyHup)) && HostPending(k.fd) == 0) {
          k.eof = true;
          *holdDelta += SetHold(k, false, i);
          emit(SOCK_SIG_ERROR, T_ESHUTDOWN);
        } else {
          HostWatch(i, k.fd, true, false);
        }
      }
    } else if (k.type == SOCK_DGRAM && waiting == 0) {
      HostWatch(i, k.fd, true, false);
    }
  }
  if (p & (kReadyOut | kSoftWritable)) emit(SOCK_SIG_WRITABLE, 0);
}

void TaskEntry() {
  for (;;) {
    gLastTick = KnGetTicks();
    std::vector<Signal> signals;
    std::vector<Lookup> due;
    int holdDelta = 0;
    Ticks_t timeout = TICKS_FOREVER;
    {
      std::lock_guard<std::mutex> lk(gMu);
      for (int i = 0; i < kMaxSockets; ++i) Collect(i, &signals, &holdDelta);
      KnTick now = KnGetTicks();
      for (auto it = gLookups.begin(); it != gLookups.end();) {
        if (static_cast<Int32>(it->due - now) <= 0) {
          due.push_back(*it);
          it = gLookups.erase(it);
        } else {
          ++it;
        }
      }
      for (const Lookup& l : gLookups) {
        Int32 left = static_cast<Int32>(l.due - now);
        Ticks_t t = left < 1 ? 1 : static_cast<Ticks_t>(left);
        if (timeout == TICKS_FOREVER || t < timeout) timeout = t;
      }
    }
    ApplyHold(holdDelta);
    for (const Signal& s : signals) s.cb(s.desc, s.sig, s.err);
    for (const Lookup& l : due) {
      UInt32 addr = 0;
      int status = 1;
      {
        std::lock_guard<std::mutex> lk(gMu);
        auto it = gHosts.find(Lower(l.name));
        if (it != gHosts.end()) {
          addr = HostOrder(it->second);  // the swap is its own inverse
          status = 0;
        }
      }
      l.callback(l.slot, l.name.c_str(), &addr, status);
    }
    if (!signals.empty() || !due.empty()) continue;
    UInt32 token = 0;
    OSQUEUE_PendDebug(gWake, &token, timeout, __FILE__, __LINE__);
  }
}

// Makes the stack task on the first call of a run's kernel task.
void EnsureTask() {
  gLastTick = KnGetTicks();
  if (!gHooksSet) {
    gHooksSet = true;
    HostSetReadyHook(OnReady);
    HostSetQuietHook(OnQuiet);
    KnAddIdleProbe(HostPollOnce);
  }
  if (gTask != nullptr) return;
  gWake = OSQUEUE_CreateDebug(kWakeEntries, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSQUEUE_ChangeName(gWake, "TcpIp");
  gTask = OSTASK_CreateDebug(TaskEntry, "TCPIP", kTaskPriority, 8192, __FILE__, __LINE__);
}

// A failure of socket k: records the error, answers -1.
int Fail(Sock* k, int err) {
  if (k != nullptr) k->lastErr = err;
  return -1;
}

// A receive buffer: a negative length (which the host's call would take
// for an immense one) or a missing buffer of some length is refused.
bool RecvBufferValid(const char* buf, int len) { return len >= 0 && (buf != nullptr || len == 0); }

bool ReadAddr(const struct sockaddr* addr, int len, uint32_t* ip, uint16_t* port) {
  if (addr == nullptr || len < static_cast<int>(sizeof(sockaddr_in))) return false;
  const sockaddr_in* a = reinterpret_cast<const sockaddr_in*>(addr);
  if (a->sin_family != AF_INET) return false;
  *ip = HostOrder(a->sin_addr.s_addr);
  *port = Swap16(a->sin_port);
  return true;
}

void WriteAddr(uint32_t ip, uint16_t port, struct sockaddr* addr, int* len) {
  if (addr == nullptr) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = Swap16(port);
  a.sin_addr.s_addr = HostOrder(ip);
  std::memcpy(addr, &a, sizeof a);
  if (len != nullptr) *len = sizeof a;
}

bool Loopback(uint32_t ip) { return (ip & 0xFF000000) == kLoopbackNet; }

// After a receive: data left behind is reported at once (the stack task
// signals it without waiting for the poller), else the poller watches for
// more. Table lock held; TRUE when the stack task must be woken (after the
// lock is released: the task may run at once and takes the lock).
bool RearmInput(Sock& k, int key) {
  if (HostPending(k.fd) > 0) {
    k.pending |= kReadyIn;
    return true;
  }
  HostWatch(key, k.fd, true, false);
  return false;
}

void Count(const Sock& k, long sent, long received) {
  if (k.context < 0) return;
  if (sent > 0) gSent[k.context] += static_cast<uint64_t>(sent);
  if (received > 0) gReceived[k.context] += static_cast<uint64_t>(received);
  SimDataAddTraffic(static_cast<UInt8>(k.context), static_cast<UInt32>(sent > 0 ? sent : 0),
                    static_cast<UInt32>(received > 0 ? received : 0));
}

}  // namespace

int t_socket(int family, int type, int protocol) {
  EnsureTask();
  std::lock_guard<std::mutex> lk(gMu);
  if (family != AF_INET) {
    gLastCreateErr = T_EAFNOSUPPORT;
    return -1;
  }
  if ((type != SOCK_STREAM && type != SOCK_DGRAM) || protocol != 0) {
    gLastCreateErr = T_EINVAL;
    return -1;
  }
  for (int i = 0; i < kMaxSockets; ++i) {
    if (gSocks[i].used) continue;
    int err = 0;
    int fd = HostSocket(type == SOCK_STREAM, &err);
    if (fd < 0) {
      gLastCreateErr = err;
      return -1;
    }
    gSocks[i] = Sock{};
    gSocks[i].used = true;
    gSocks[i].fd = fd;
    gSocks[i].type = type;
    gLastCreateErr = 0;
    return kFirstDesc + i;
  }
  gLastCreateErr = T_ENOBUFS;
  return -1;
}

int t_bind(int s, const struct sockaddr* addr, int addrLen) {
  std::lock_guard<std::mutex> lk(gMu);
  Sock* k = Find(s);
  if (k == nullptr) return -1;
  uint32_t ip = 0;
  uint16_t port = 0;
  if (!ReadAddr(addr, addrLen, &ip, &port)) return Fail(k, T_EINVAL);
  if (ip == 0) ip = kLoopbackAddr;  // the stand-in serves the loopback network only
  if (!Loopback(ip)) return Fail(k, T_EADDRNOTAVAIL);
  int e = HostBind(k->fd, ip, port);
  return e == kOk ? 0 : Fail(k, e);
}

int t_connect(int s, const struct sockaddr* addr, int addrLen) {
  int hold = 0;
  int result = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    int i = s - kFirstDesc;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!ReadAddr(addr, addrLen, &ip, &port)) return Fail(k, T_EINVAL);
    if (!Loopback(ip)) return Fail(k, T_EADDRNOTAVAIL);
    if (k->type == SOCK_DGRAM) {
      int e = HostConnect(k->fd, ip, port);
      return e == kOk ? 0 : Fail(k, e);
    }
    if (k->connected) return Fail(k, T_EISCONN);
    if (k->connecting) return Fail(k, T_EALREADY);
    int e = HostConnect(k->fd, ip, port);
    k->connecting = true;
    hold = SetHold(*k, true, i);
    if (e == kOk || e == kInProgress) {
      HostWatch(i, k->fd, false, true);
    } else {
      // A connect never fails inside the call: the outcome is a signal.
      k->softErr = e;
      k->pending |= kSoftError;
    }
    k->lastErr = T_EINPROGRESS;
  }
  ApplyHold(hold);
  Wake();
  return result;
}

int t_listen(int s, int backlog) {
  int hold = 0;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (k->type != SOCK_STREAM) return Fail(k, T_EOPNOTSUPP);
    int e = HostListen(k->fd, backlog);
    if (e != kOk) return Fail(k, e);
    k->listening = true;
    HostWatch(s - kFirstDesc, k->fd, true, false);
    hold = HoldUntilQuiet(*k, s - kFirstDesc);
  }
  ApplyHold(hold);
  return 0;
}

int t_accept(int s, struct sockaddr* addr, int* addrLen) {
  int hold = 0;
  int result = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (!k->listening) return Fail(k, T_EINVAL);
    HostWatch(s - kFirstDesc, k->fd, true, false);
    int slot = -1;
    for (int i = 0; i < kMaxSockets && slot < 0; ++i)
      if (!gSocks[i].used) slot = i;
    if (slot < 0) return Fail(k, T_ENOBUFS);
    uint32_t ip = 0;
    uint16_t port = 0;
    int err = 0;
    int fd = HostAccept(k->fd, &ip, &port, &err);
    if (fd < 0) return Fail(k, err);
    hold = HoldUntilQuiet(*k, s - kFirstDesc);
    // An accepted socket inherits the listener's signal callback and data
    // account, so that its readiness is reported like the listener's.
    Sock& n = gSocks[slot];
    n = Sock{};
    n.used = true;
    n.fd = fd;
    n.type = SOCK_STREAM;
    n.context = k->context;
    n.signal = k->signal;
    n.connected = true;
    HostWatch(slot, fd, true, false);
    hold += HoldUntilQuiet(n, slot);
    WriteAddr(ip, port, addr, addrLen);
    result = kFirstDesc + slot;
  }
  ApplyHold(hold);
  return result;
}

int t_recv(int s, char* buf, int len, int flags) {
  (void)flags;
  bool wake = false;
  int result = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (!RecvBufferValid(buf, len)) return Fail(k, T_EINVAL);
    if (k->aborted) return Fail(k, T_ECONNABORTED);
    if (k->type == SOCK_STREAM && !k->connected) return Fail(k, T_ENOTCONN);
    int err = 0;
    long n = HostRecv(k->fd, buf, len, &err);
    wake = RearmInput(*k, s - kFirstDesc);
    if (n < 0) {
      Fail(k, err);
    } else {
      Count(*k, 0, n);
      Heard(*k, s - kFirstDesc, n);
      result = static_cast<int>(n);
    }
  }
  if (wake) Wake();
  return result;
}

int t_recvfrom(int s, char* buf, int len, int flags, struct sockaddr* from, int* fromLen) {
  (void)flags;
  bool wake = false;
  int result = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (!RecvBufferValid(buf, len)) return Fail(k, T_EINVAL);
    if (k->aborted) return Fail(k, T_ECONNABORTED);
    uint32_t ip = 0;
    uint16_t port = 0;
    int err = 0;
    long n = HostRecvFrom(k->fd, buf, len, &ip, &port, &err);
    wake = RearmInput(*k, s - kFirstDesc);
    if (n < 0) {
      Fail(k, err);
    } else {
      WriteAddr(ip, port, from, fromLen);
      Count(*k, 0, n);
      Heard(*k, s - kFirstDesc, n);
      result = static_cast<int>(n);
    }
  }
  if (wake) Wake();
  return result;
}

int capi_send(int s, const char* buf, int len, int flags) {
  (void)flags;
  int hold = 0;
  long n = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (k->aborted) return Fail(k, T_ECONNABORTED);
    if (k->type == SOCK_STREAM && !k->connected) return Fail(k, T_ENOTCONN);
    if (len <= 0) {
      k->lastErr = 0;
      return 0;
    }
    int err = 0;
    n = HostSend(k->fd, buf, len, &err);
    if (n < 0) {
      if (err == kWouldBlock) HostWatch(s - kFirstDesc, k->fd, false, true);
      return Fail(k, err == kPipe ? kConnReset : err);
    }
    Count(*k, n, 0);
    hold = HoldUntilQuiet(*k, s - kFirstDesc);
  }
  ApplyHold(hold);
  return static_cast<int>(n);
}

int capi_sendto(int s, const char* buf, int len, int flags, const struct sockaddr* to, int toLen) {
  (void)flags;
  int hold = 0;
  long n = -1;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    if (k->aborted) return Fail(k, T_ECONNABORTED);
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!ReadAddr(to, toLen, &ip, &port)) return Fail(k, T_EDESTADDRREQ);
    if (!Loopback(ip)) return Fail(k, T_EADDRNOTAVAIL);
    int err = 0;
    n = HostSendTo(k->fd, buf, len, ip, port, &err);
    if (n < 0) {
      if (err == kWouldBlock) HostWatch(s - kFirstDesc, k->fd, false, true);
      return Fail(k, err);
    }
    k->lastErr = 0;
    Count(*k, n, 0);
    HostWatch(s - kFirstDesc, k->fd, true, false);
    hold = HoldUntilQuiet(*k, s - kFirstDesc);
  }
  ApplyHold(hold);
  return static_cast<int>(n);
}

int t_select(int width, t_fd_set* readSet, t_fd_set* writeSet, t_fd_set* exceptSet,
             long timeoutMs) {
  (void)width;
  t_fd_set* sets[3] = {readSet, writeSet, exceptSet};
  {
    std::lock_guard<std::mutex> lk(gMu);
    gLastSelectMs = static_cast<uint32_t>(timeoutMs < 0 ? 0 : timeoutMs);
    for (t_fd_set* set : sets)
      if (set != nullptr && set->fd_count > T_FD_SETSIZE) set->fd_count = T_FD_SETSIZE;
  }
  KnTick start = KnGetTicks();
  UInt32 limit = timeoutMs <= 0 ? 0 : Ticks(static_cast<uint32_t>(timeoutMs));
  bool held = false;
  for (;;) {
    t_fd_set ready[3] = {};
    int count = 0;
    {
      std::lock_guard<std::mutex> lk(gMu);
      for (int n = 0; n < 3; ++n) {
        if (sets[n] == nullptr) continue;
        for (UInt32 j = 0; j < sets[n]->fd_count; ++j) {
          long d = sets[n]->fd_array[j];
          Sock* k = Find(static_cast<int>(d));
          if (k == nullptr) continue;
          // A stream socket counts only once it is connected (or listens).
          bool live = k->type == SOCK_DGRAM || k->connected || k->listening;
          unsigned bits = live ? HostPollNow(k->fd, n == 0, n == 1) : 0;
          bool hit = n == 0   ? (bits & (kReadyIn | kReadyHup)) != 0
                     : n == 1 ? (bits & kReadyOut) != 0
                              : (bits & kReadyErr) != 0;
          if (hit) ready[n].fd_array[ready[n].fd_count++] = d;
        }
        count += static_cast<int>(ready[n].fd_count);
      }
    }
    if (count > 0 || static_cast<UInt32>(KnGetTicks() - start) >= limit) {
      for (int n = 0; n < 3; ++n)
        if (sets[n] != nullptr) *sets[n] = ready[n];
      if (held) KnHoldRun(-1);
      return count;
    }
    // A peer on the host may answer: time passes in real time meanwhile.
    if (!held) {
      KnHoldRun(+1);
      held = true;
    }
    KnSleep(1);
  }
}

int t_socketclose(int s) {
  int hold = 0;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) {
      gLastCreateErr = T_EBADF;
      return -1;
    }
    int i = s - kFirstDesc;
    hold = SetHold(*k, false, i);
    HostUnwatch(i);
    HostClose(k->fd);
    *k = Sock{};
  }
  ApplyHold(hold);
  return 0;
}

int t_setsockopt(int s, int level, int optName, void* optVal, int optLen) {
  (void)level;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lk(gMu);
    Sock* k = Find(s);
    if (k == nullptr) return -1;
    int i = s - kFirstDesc;
    auto intValue = [&](int* out) {
      if (optVal == nullptr || optLen < static_cast<int>(sizeof(int))) return false;
      std::memcpy(out, optVal, sizeof(int));
      return true;
    };
    int v = 0;
    int e = kOk;
    switch (optName) {
      case SO_NBIO:
        break;  // every socket of the stand-in is non-blocking
      case SO_SIGNAL: {
        SockSignalCallback cb = nullptr;
        if (optVal != nullptr && optLen >= static_cast<int>(sizeof cb))
          std::memcpy(&cb, optVal, sizeof cb);
        k->signal = cb;
        if (cb != nullptr) {
          if (k->type == SOCK_DGRAM || k->connected || k->listening)
            HostWatch(i, k->fd, true, false);
          if (k->type == SOCK_DGRAM) {
            k->pending |= kSoftWritable;
            wake = true;
          }
        }
        break;
      }
      case SO_CONTEXT:
        if (!intValue(&v)) return Fail(k, T_EINVAL);
        k->context = v;
        break;
      case SO_LINGER: {
        if (optVal == nullptr || optLen < static_cast<int>(sizeof(struct linger)))
          return Fail(k, T_EINVAL);
        struct linger l;
        std::memcpy(&l, optVal, sizeof l);
        e = HostSetOpt(k->fd, kOptLinger, l.l_onoff, l.l_linger);
        break;
      }
      case TCP_NODELAY:
      case SO_KEEPALIVE:
      case SO_REUSEADDR:
      case SO_SNDBUF:
      case SO_RCVBUF: {
        if (!intValue(&v)) return Fail(k, T_EINVAL);
        HostOpt opt = optName == TCP_NODELAY    ? kOptNoDelay
                      : optName == SO_KEEPALIVE ? kOptKeepAlive
                      : optName == SO_REUSEADDR ? kOptReuseAddr
                      : optName == SO_SNDBUF    ? kOptSndBuf
                                                : kOptRcvBuf;
        if (opt == kOptNoDelay && k->type != SOCK_STREAM) return Fail(k, T_ENOPROTOOPT);
        e = HostSetOpt(k->fd, opt, v, 0);
        break;
      }
      case SO_SNDTIMEO:
      case SO_RCVTIMEO:
        if (!intValue(&v)) return Fail(k, T_EINVAL);
        (optName == SO_SNDTIMEO ? k->sndTimeo : k->rcvTimeo) = v;
        break;
      default:
        return Fail(k, T_ENOPROTOOPT);
    }
    if (e != kOk) return Fail(k, e);
  }
  if (wake) Wake();
  return 0;
}

int t_getsockopt(int s, int level, int optName, void* optVal, int* optLen) {
  (void)level;
  std::lock_guard<std::mutex> lk(gMu);
  Sock* k = Find(s);
  if (k == nullptr) return -1;
  if (optVal == nullptr || optLen == nullptr) return Fail(k, T_EINVAL);
  int v = 0;
  int e = kOk;
  switch (optName) {
    case SO_ACCEPTCONN:
      v = k->listening ? 1 : 0;
      break;
    case SO_ERROR:
      v = k->lastErr;
      k->lastErr = 0;
      break;
    case SO_TYPE:
      v = k->type;
      break;
    case SO_MAXMSG:
      v = k->type == SOCK_DGRAM ? 65507 : 0;
      break;
    case SO_RXDATA:
      v = static_cast<int>(HostPending(k->fd));
      break;
    case SO_CONTEXT:
      v = k->context;
      break;
    case SO_MYADDR:
      v = static_cast<int>(HostOrder(kLoopbackAddr));
      break;
    case SO_SNDTIMEO:
      v = k->sndTimeo;
      break;
    case SO_RCVTIMEO:
      v = k->rcvTimeo;
      break;
    case SO_LINGER: {
      if (*optLen < static_cast<int>(sizeof(struct linger))) return Fail(k, T_EINVAL);
      int on = 0, secs = 0;
      e = HostGetOpt(k->fd, kOptLinger, &on, &secs);
      if (e != kOk) return Fail(k, e);
      struct linger l = {static_cast<UInt16>(on), static_cast<UInt16>(secs)};
      std::memcpy(optVal, &l, sizeof l);
      *optLen = sizeof l;
      return 0;
    }
    case TCP_NODELAY:
      e = HostGetOpt(k->fd, kOptNoDelay, &v, nullptr);
      break;
    case SO_KEEPALIVE:
      e = HostGetOpt(k->fd, kOptKeepAlive, &v, nullptr);
      break;
    case SO_REUSEADDR:
      e = HostGetOpt(k->fd, kOptReuseAddr, &v, nullptr);
      break;
    case SO_SNDBUF:
      e = HostGetOpt(k->fd, kOptSndBuf, &v, nullptr);
      break;
    case SO_RCVBUF:
      e = HostGetOpt(k->fd, kOptRcvBuf, &v, nullptr);
      break;
    default:
      return Fail(k, T_ENOPROTOOPT);
  }
  if (e != kOk) return Fail(k, e);
  if (*optLen < static_cast<int>(sizeof v)) return Fail(k, T_EINVAL);
  std::memcpy(optVal, &v, sizeof v);
  *optLen = sizeof v;
  return 0;
}

int t_getsockname(int s, struct sockaddr* name, int* nameLen) {
  std::lock_guard<std::mutex> lk(gMu);
  Sock* k = Find(s);
  if (k == nullptr) return -1;
  uint32_t ip = 0;
  uint16_t port = 0;
  int e = HostSockName(k->fd, &ip, &port);
  if (e != kOk) return Fail(k, e);
  WriteAddr(ip, port, name, nameLen);
  return 0;
}

int t_getpeername(int s, struct sockaddr* name, int* nameLen) {
  std::lock_guard<std::mutex> lk(gMu);
  Sock* k = Find(s);
  if (k == nullptr) return -1;
  uint32_t ip = 0;
  uint16_t port = 0;
  int e = HostPeerName(k->fd, &ip, &port);
  if (e != kOk) return Fail(k, e);
  WriteAddr(ip, port, name, nameLen);
  return 0;
}

int t_errno(int s) {
  std::lock_guard<std::mutex> lk(gMu);
  Sock* k = Find(s);
  return k != nullptr ? k->lastErr : gLastCreateErr;
}

int in_reshostAsync(UInt8 context, void* slot, const char* szHostName, ResolverCallback callback) {
  if (szHostName == nullptr || callback == nullptr || std::strlen(szHostName) >= 256) return -1;
  EnsureTask();
  {
    std::lock_guard<std::mutex> lk(gMu);
    gLookups.push_back({KnGetTicks() + Ticks(gResolverDelayMs), slot, szHostName, callback});
    ++gLookupsStarted;
    gLastLookupContext = context;
  }
  Wake();
  return 0;
}

int soclosebyacctId(UInt8 acctId) {
  int n = 0;
  int hold = 0;
  {
    std::lock_guard<std::mutex> lk(gMu);
    for (int i = 0; i < kMaxSockets; ++i) {
      Sock& k = gSocks[i];
      if (!k.used || k.aborted || k.context != acctId) continue;
      HostAbort(k.fd);
      HostUnwatch(i);
      k.aborted = true;
      k.connecting = false;
      k.softErr = T_ECONNABORTED;
      k.pending |= kSoftError;
      hold += SetHold(k, false, i);
      ++n;
    }
  }
  ApplyHold(hold);
  if (n > 0) Wake();
  return n;
}

namespace tcpip {

void AddHost(const std::string& name, uint32_t ipv4) {
  std::lock_guard<std::mutex> lk(gMu);
  gHosts[Lower(name)] = ipv4;
}

void RemoveHost(const std::string& name) {
  std::lock_guard<std::mutex> lk(gMu);
  gHosts.erase(Lower(name));
}

void SetResolverDelay(uint32_t ms) {
  std::lock_guard<std::mutex> lk(gMu);
  gResolverDelayMs = ms;
}

void SetQuietPeriod(uint32_t ms) {
  std::lock_guard<std::mutex> lk(gMu);
  gQuietMs = ms;
}

uint32_t LastSelectTimeoutMs() {
  std::lock_guard<std::mutex> lk(gMu);
  return gLastSelectMs;
}

int OpenSockets() {
  std::lock_guard<std::mutex> lk(gMu);
  int n = 0;
  for (const Sock& k : gSocks) n += k.used ? 1 : 0;
  return n;
}

int LookupsStarted() {
  std::lock_guard<std::mutex> lk(gMu);
  return gLookupsStarted;
}

int LastLookupContext() {
  std::lock_guard<std::mutex> lk(gMu);
  return gLastLookupContext;
}

uint64_t SentBytes(int context) {
  std::lock_guard<std::mutex> lk(gMu);
  return gSent[context];
}

uint64_t ReceivedBytes(int context) {
  std::lock_guard<std::mutex> lk(gMu);
  return gReceived[context];
}

}  // namespace tcpip
