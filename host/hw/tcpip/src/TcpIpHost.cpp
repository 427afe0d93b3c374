// The host side of the TCP/IP stack stand-in (TcpIpHost.h): the host's BSD
// sockets, non-blocking, and the poller thread.
//
// The poller waits in poll() on every watched descriptor and an event
// descriptor that wakes it when the watches or the quiet periods change.
// A descriptor that becomes ready loses the watch of the bits reported (so a
// level-triggered condition is reported once until the kit side arms it
// again) and the ready hook is called with no lock held.
//
// Quiet periods count the time in which the process and its child
// processes were idle. While one is under way the poller samples, a few
// times a period, how long each of their threads but its own has run or
// waited for a CPU (the thread's schedstat): between two samples a period
// gains the time that passed less that busy time (never less than nothing),
// and nothing when one of those threads was running or waiting for a CPU
// at either sample (a wait for a CPU shows in schedstat only once it ends).
// On a quiet machine an idle peer adds no busy time and the period passes in
// its real length; a peer that a busy machine keeps waiting for a CPU holds
// it back, however long it waits. Relies on Linux's /proc (a thread's
// schedstat, stat and children).
#include "TcpIpHost.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tcpip {

namespace {

int KitErr(int e) {
  switch (e) {
    case 0:
      return kOk;
    case EAGAIN:
      return kWouldBlock;
    case EINPROGRESS:
      return kInProgress;
    case EALREADY:
      return kAlready;
    case EISCONN:
      return kIsConn;
    case ENOTCONN:
      return kNotConn;
    case ECONNREFUSED:
      return kConnRefused;
    case ECONNRESET:
      return kConnReset;
    case ECONNABORTED:
      return kConnAborted;
    case ETIMEDOUT:
      return kTimedOut;
    case EPIPE:
      return kPipe;
    case EMSGSIZE:
      return kMsgSize;
    case EDESTADDRREQ:
      return kDestAddrReq;
    case ENOPROTOOPT:
      return kNoProtoOpt;
    case EBADF:
      return kBadF;
    case ENOMEM:
      return kNoMem;
    case ENOBUFS:
      return kNoBufs;
    case EADDRNOTAVAIL:
    case ENETUNREACH:
    case EHOSTUNREACH:
      return kAddrNotAvail;
    case EADDRINUSE:
      return kAddrInUse;
    case EAFNOSUPPORT:
      return kAfNoSupport;
    case EOPNOTSUPP:
      return kOpNotSupp;
    default:
      return kInval;
  }
}

sockaddr_in MakeAddr(uint32_t ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(ip);
  return a;
}

struct Watch {
  int fd;
  bool in;
  bool out;
  bool hup = false;  // the peer's end only (input already reported)
};

// The poller thread is detached and outlives the process's static
// destructors: what it touches is never destroyed.
std::mutex& gLock = *new std::mutex;
std::map<int, Watch>& gWatches = *new std::map<int, Watch>;
// The epoch of each key: a key's watch ended (HostUnwatch) begins a new one.
// A report or a quiet period's end carries the epoch it was taken in, so
// that what a poll saw of a closed descriptor never reaches the socket that
// took its key (and often its descriptor number) meanwhile.
std::map<int, uint32_t>& gEpoch = *new std::map<int, uint32_t>;
// A quiet period under way: its length, when it started, and the idle time
// it has gained at the samples so far.
struct Quiet {
  uint32_t ms;
  uint64_t startMs;
  uint64_t idleMs = 0;
};
// A key's report (ready bits, or 0 for the end of its quiet period) and the
// epoch it was taken in.
struct Report {
  int key;
  unsigned bits;
  uint32_t epoch;
};
std::map<int, Quiet>& gQuiet = *new std::map<int, Quiet>;
// Busy nanoseconds (on a CPU or waiting for one) per thread, at a moment,
// and whether one of the threads was running or waiting for a CPU then.
struct Sample {
  uint64_t atMs = 0;
  std::map<long, uint64_t> busyNs;
  bool running = false;
};
Sample& gLastSample = *new Sample;
bool gHaveSample = false;
long gPollerTid = 0;
ReadyHook gReadyHook = nullptr;
QuietHook gQuietHook = nullptr;
int gWakeFd = -1;
bool gStarted = false;
// Batches of reports the poller has taken and not yet handed to the ready
// hook, and their end.
int gInFlight = 0;
std::condition_variable& gDelivered = *new std::condition_variable;

void Wake() {
  uint64_t one = 1;
  if (gWakeFd >= 0) (void)!write(gWakeFd, &one, sizeof one);
}

// Whether the thread is on a CPU, waiting for one, or in uninterruptible
// work (state R or D). A thread waiting for a CPU has its waiting time
// added to its schedstat only once it runs, so a sample cannot see that
// wait any other way.
bool ThreadRunning(long pid, long tid) {
  char file[96];
  std::snprintf(file, sizeof file, "/proc/%ld/task/%ld/stat", pid, tid);
  FILE* f = std::fopen(file, "r");
  if (f == nullptr) return false;
  char buf[512];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // The state follows the command name, which is in parentheses and may
  // hold any character.
  const char* close = std::strrchr(buf, ')');
  if (close == nullptr || close[1] != ' ') return false;
  return close[2] == 'R' || close[2] == 'D';
}

// Adds the busy time of every thread of process `pid` but the poller, and
// of its child processes, theirs included, to `out`.
void AddBusy(long pid, Sample* out, int depth) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/task", pid);
  DIR* d = opendir(path);
  if (d == nullptr) return;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    long tid = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0') continue;
    char file[96];
    if (tid != gPollerTid) {
      std::snprintf(file, sizeof file, "/proc/%ld/task/%ld/schedstat", pid, tid);
      if (FILE* f = std::fopen(file, "r")) {
        unsigned long long run = 0, wait = 0;
        if (std::fscanf(f, "%llu %llu", &run, &wait) == 2) out->busyNs[tid] = run + wait;
        std::fclose(f);
      }
      if (!out->running && ThreadRunning(pid, tid)) out->running = true;
    }
    if (depth >= 8) continue;
    std::snprintf(file, sizeof file, "/proc/%ld/task/%ld/children", pid, tid);
    if (FILE* f = std::fopen(file, "r")) {
      long child = 0;
      while (std::fscanf(f, "%ld", &child) == 1) AddBusy(child, out, depth + 1);
      std::fclose(f);
    }
  }
  closedir(d);
}

Sample TakeSample() {
  Sample s;
  AddBusy(static_cast<long>(getpid()), &s, 0);
  s.atMs = HostNowMs();
  return s;
}

// Milliseconds the threads of `now` were busy since `before` (a thread new
// since then with all of its time).
uint64_t BusyMsBetween(const Sample& before, const Sample& now) {
  uint64_t ns = 0;
  for (const auto& [tid, busy] : now.busyNs) {
    auto it = before.busyNs.find(tid);
    uint64_t was = it == before.busyNs.end() || it->second > busy ? 0 : it->second;
    ns += busy - was;
  }
  return ns / 1000000;
}

// How often the periods under way are sampled: a few times in the shortest.
uint64_t SampleEveryMs() {
  uint64_t every = 0;
  for (const auto& [key, q] : gQuiet) {
    uint64_t e = q.ms / 4 < 10 ? 10 : q.ms / 4;
    if (every == 0 || e < every) every = e;
  }
  return every;
}

// Credits the periods under way with the idle time up to `s` and collects
// those that are over (gLock held).
void ApplySample(Sample&& s, std::vector<Report>* over) {
  // A sample long before the new one tells nothing of a period that began
  // meanwhile: the new one is only the base of the next.
  const uint64_t every = SampleEveryMs();
  const bool base = gHaveSample && s.atMs - gLastSample.atMs <= 2 * every;
  const uint64_t busy = base ? BusyMsBetween(gLastSample, s) : 0;
  for (auto it = gQuiet.begin(); it != gQuiet.end();) {
    Quiet& q = it->second;
    // A thread still running or waiting for a CPU at either end of the
    // span may have been busy through all of it.
    if (base && !s.running && !gLastSample.running && q.startMs < s.atMs) {
      const uint64_t from = q.startMs > gLastSample.atMs ? q.startMs : gLastSample.atMs;
      const uint64_t passed = s.atMs - from;
      if (passed > busy) q.idleMs += passed - busy;
    }
    const bool capped =
        s.atMs >= q.startMs && s.atMs - q.startMs >= static_cast<uint64_t>(q.ms) * kQuietCapFactor;
    if (q.idleMs >= q.ms || capped) {
      over->push_back(Report{it->first, 0, gEpoch[it->first]});
      it = gQuiet.erase(it);
    } else {
      ++it;
    }
  }
  gLastSample = std::move(s);
  gHaveSample = true;
}

// The armed watches as poll entries, after the wake descriptor's, with
// their keys and epochs (gLock held).
void ListWatches(std::vector<pollfd>* fds, std::vector<Report>* keys) {
  fds->push_back({gWakeFd, POLLIN, 0});
  keys->push_back(Report{-1, 0, 0});
  for (const auto& [key, w] : gWatches) {
    short ev = 0;
    if (w.in) ev |= POLLIN | POLLRDHUP;
    if (w.hup) ev |= POLLRDHUP;
    if (w.out) ev |= POLLOUT;
    if (ev == 0) continue;
    fds->push_back({w.fd, ev, 0});
    keys->push_back(Report{key, 0, gEpoch[key]});
  }
}

// The reports of a poll of those entries; the bits reported are disarmed
// (gLock held).
void TakeReports(const std::vector<pollfd>& fds, const std::vector<Report>& keys,
                 std::vector<Report>* ready) {
  for (size_t i = 1; i < fds.size(); ++i) {
    short re = fds[i].revents;
    if (re == 0) continue;
    const int key = keys[i].key;
    auto it = gWatches.find(key);
    // A watch ended while the poll ran polled a descriptor now closed.
    if (it == gWatches.end() || it->second.fd != fds[i].fd || gEpoch[key] != keys[i].epoch)
      continue;
    const Watch& w = it->second;
    unsigned bits = 0;
    if ((re & POLLIN) && w.in) bits |= kReadyIn;
    if ((re & POLLOUT) && w.out) bits |= kReadyOut;
    if (((re & POLLRDHUP) && (w.in || w.hup)) || (re & POLLHUP)) bits |= kReadyHup;
    if (re & (POLLERR | POLLNVAL)) bits |= kReadyErr;
    if (bits == 0) continue;  // reported meanwhile by the other pass
    // Reported conditions stay quiet until the kit side arms them again.
    if (bits & (kReadyIn | kReadyHup | kReadyErr)) it->second.in = false;
    if (bits & (kReadyHup | kReadyErr)) it->second.hup = false;
    if (bits & (kReadyOut | kReadyErr)) it->second.out = false;
    ready->push_back(Report{key, bits, keys[i].epoch});
  }
}

void PollerLoop() {
  gPollerTid = static_cast<long>(syscall(SYS_gettid));
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Report> keys;
    int timeout = -1;
    {
      std::lock_guard<std::mutex> lk(gLock);
      ListWatches(&fds, &keys);
      if (!gQuiet.empty()) {
        uint64_t now = HostNowMs();
        uint64_t at = gHaveSample ? gLastSample.atMs + SampleEveryMs() : now;
        timeout = at <= now ? 0 : static_cast<int>(at - now);
      }
    }
    int n = poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) return;
    std::vector<Report> ready;
    std::vector<Report> quiet;
    bool sample = false;
    {
      std::lock_guard<std::mutex> lk(gLock);
      if (fds[0].revents & POLLIN) {
        uint64_t v;
        (void)!read(gWakeFd, &v, sizeof v);
      }
      TakeReports(fds, keys, &ready);
      if (!ready.empty()) ++gInFlight;
      if (!gQuiet.empty())
        sample = !gHaveSample || HostNowMs() >= gLastSample.atMs + SampleEveryMs();
    }
    if (!ready.empty()) {
      for (const Report& r : ready)
        if (gReadyHook != nullptr) gReadyHook(r.key, r.bits, r.epoch);
      std::lock_guard<std::mutex> lk(gLock);
      --gInFlight;
      gDelivered.notify_all();
    }
    if (sample) {
      // Read with no lock held: the kit side's calls do not wait for it.
      Sample s = TakeSample();
      std::lock_guard<std::mutex> lk(gLock);
      ApplySample(std::move(s), &quiet);
    }
    for (const Report& r : quiet)
      if (gQuietHook != nullptr) gQuietHook(r.key, r.epoch);
  }
}

void StartPollerLocked() {
  if (gStarted) return;
  gStarted = true;
  gWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::thread(PollerLoop).detach();
}

}  // namespace

uint64_t HostNowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

int HostSocket(bool stream, int* err) {
  int fd = socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) *err = KitErr(errno);
  return fd;
}

void HostClose(int fd) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    for (auto it = gWatches.begin(); it != gWatches.end();)
      it = it->second.fd == fd ? gWatches.erase(it) : std::next(it);
  }
  Wake();
  close(fd);
}

void HostAbort(int fd) { shutdown(fd, SHUT_RDWR); }

int HostBind(int fd, uint32_t ip, uint16_t port) {
  sockaddr_in a = MakeAddr(ip, port);
  return bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? kOk : KitErr(errno);
}

int HostConnect(int fd, uint32_t ip, uint16_t port) {
  sockaddr_in a = MakeAddr(ip, port);
  return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? kOk : KitErr(errno);
}

int HostListen(int fd, int backlog) { return listen(fd, backlog) == 0 ? kOk : KitErr(errno); }

int HostAccept(int fd, uint32_t* ip, uint16_t* port, int* err) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int n = accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (n < 0) {
    *err = KitErr(errno);
    return -1;
  }
  *ip = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return n;
}

long HostSend(int fd, const void* buf, long len, int* err) {
  ssize_t n = send(fd, buf, static_cast<size_t>(len), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0) *err = KitErr(errno);
  return n;
}

long HostSendTo(int fd, const void* buf, long len, uint32_t ip, uint16_t port, int* err) {
  sockaddr_in a = MakeAddr(ip, port);
  ssize_t n = sendto(fd, buf, static_cast<size_t>(len), MSG_NOSIGNAL | MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (n < 0) *err = KitErr(errno);
  return n;
}

long HostRecv(int fd, void* buf, long len, int* err) {
  ssize_t n = recv(fd, buf, static_cast<size_t>(len), MSG_DONTWAIT);
  if (n < 0) *err = KitErr(errno);
  return n;
}

long HostRecvFrom(int fd, void* buf, long len, uint32_t* ip, uint16_t* port, int* err) {
  sockaddr_in a{};
  socklen_t alen = sizeof a;
  ssize_t n = recvfrom(fd, buf, static_cast<size_t>(len), MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&a), &alen);
  if (n < 0) {
    *err = KitErr(errno);
    return n;
  }
  *ip = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return n;
}

int HostSockName(int fd, uint32_t* ip, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return KitErr(errno);
  *ip = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return kOk;
}

int HostPeerName(int fd, uint32_t* ip, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return KitErr(errno);
  *ip = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return kOk;
}

long HostPending(int fd) {
  int n = 0;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

int HostPendingError(int fd) {
  int e = 0;
  socklen_t len = sizeof e;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len) != 0) return KitErr(errno);
  return KitErr(e);
}

int HostSetOpt(int fd, HostOpt opt, int a, int b) {
  int r = 0;
  switch (opt) {
    case kOptReuseAddr:
      r = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &a, sizeof a);
      break;
    case kOptKeepAlive:
      r = setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &a, sizeof a);
      break;
    case kOptLinger: {
      struct linger l = {a, b};
      r = setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      break;
    }
    case kOptNoDelay:
      r = setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &a, sizeof a);
      break;
    case kOptSndBuf:
      r = setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &a, sizeof a);
      break;
    case kOptRcvBuf:
      r = setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &a, sizeof a);
      break;
    default:
      return kNoProtoOpt;
  }
  return r == 0 ? kOk : KitErr(errno);
}

int HostGetOpt(int fd, HostOpt opt, int* a, int* b) {
  socklen_t len = sizeof(int);
  int r = 0;
  switch (opt) {
    case kOptReuseAddr:
      r = getsockopt(fd, SOL_SOCKET, SO_REUSEADDR, a, &len);
      break;
    case kOptKeepAlive:
      r = getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, a, &len);
      break;
    case kOptLinger: {
      struct linger l {};
      len = sizeof l;
      r = getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len);
      *a = l.l_onoff;
      if (b != nullptr) *b = l.l_linger;
      break;
    }
    case kOptNoDelay:
      r = getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, a, &len);
      break;
    case kOptSndBuf:
      r = getsockopt(fd, SOL_SOCKET, SO_SNDBUF, a, &len);
      break;
    case kOptRcvBuf:
      r = getsockopt(fd, SOL_SOCKET, SO_RCVBUF, a, &len);
      break;
    default:
      return kNoProtoOpt;
  }
  return r == 0 ? kOk : KitErr(errno);
}

unsigned HostPollNow(int fd, bool in, bool out) {
  pollfd p{fd, static_cast<short>((in ? POLLIN | POLLRDHUP : 0) | (out ? POLLOUT : 0)), 0};
  if (poll(&p, 1, 0) <= 0) return 0;
  unsigned bits = 0;
  if (p.revents & POLLIN) bits |= kReadyIn;
  if (p.revents & POLLOUT) bits |= kReadyOut;
  if (p.revents & (POLLRDHUP | POLLHUP)) bits |= kReadyHup;
  if (p.revents & (POLLERR | POLLNVAL)) bits |= kReadyErr;
  return bits;
}

void HostSetReadyHook(ReadyHook hook) {
  std::lock_guard<std::mutex> lk(gLock);
  gReadyHook = hook;
}

bool HostPollOnce() {
  // The dispatcher asks at every idle moment: no allocation each time.
  thread_local std::vector<pollfd> fds;
  thread_local std::vector<Report> keys;
  thread_local std::vector<Report> ready;
  fds.clear();
  keys.clear();
  ready.clear();
  ReadyHook hook = nullptr;
  bool delivered = false;
  {
    std::unique_lock<std::mutex> lk(gLock);
    // Reports the poller has taken are handed in before this pass ends,
    // since their watches are off now: it is between the two steps.
    if (gInFlight > 0) {
      gDelivered.wait_for(lk, std::chrono::seconds(10), [] { return gInFlight == 0; });
      delivered = true;
    }
    if (gWatches.empty()) return delivered;
    ListWatches(&fds, &keys);
    if (fds.size() == 1 || poll(fds.data() + 1, fds.size() - 1, 0) <= 0) return delivered;
    TakeReports(fds, keys, &ready);
    hook = gReadyHook;
  }
  for (const Report& r : ready)
    if (hook != nullptr) hook(r.key, r.bits, r.epoch);
  return delivered || !ready.empty();
}

void HostSetQuietHook(QuietHook hook) {
  std::lock_guard<std::mutex> lk(gLock);
  gQuietHook = hook;
}

void HostWatch(int key, int fd, bool in, bool out) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    StartPollerLocked();
    auto it = gWatches.find(key);
    if (it == gWatches.end() || it->second.fd != fd) {
      gWatches[key] = Watch{fd, in, out};
    } else {
      it->second.in = it->second.in || in;
      it->second.out = it->second.out || out;
    }
  }
  Wake();
}

void HostWatchHup(int key, int fd) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    StartPollerLocked();
    auto it = gWatches.find(key);
    if (it == gWatches.end() || it->second.fd != fd)
      gWatches[key] = Watch{fd, false, false, true};
    else
      it->second.hup = true;
  }
  Wake();
}

void HostUnwatch(int key) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    gWatches.erase(key);
    gQuiet.erase(key);
    ++gEpoch[key];
  }
  Wake();
}

uint32_t HostEpoch(int key) {
  std::lock_guard<std::mutex> lk(gLock);
  return gEpoch[key];
}

void HostSetQuiet(int key, uint32_t ms) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    StartPollerLocked();
    if (ms == 0)
      gQuiet.erase(key);
    else
      gQuiet[key] = Quiet{ms, HostNowMs()};
  }
  Wake();
}

}  // namespace tcpip
