// Tests of the streaming data service: TCP connections to a peer of the
// test's own on the loopback network (connect, send, receive, the peer's
// close, the connect time-out), UDP datagrams, the socket set that stop
// empties, readiness reports, and the block write's retries.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "RtspPeer.h"
#include "chipkit/ChipKit.h"
#include "dataservice.h"
#include "tcpip/TcpIpControl.h"
#include "vmcs.h"

namespace {

const uint8_t kLoopback[4] = {127, 0, 0, 1};

// A TCP peer in a host thread: accepts one connection, answers what it
// reads with "echo:" and the bytes, and closes when told.
class EchoPeer {
 public:
  EchoPeer() {
    fd_ = rtsppeer::BoundLoopbackSocket(SOCK_STREAM, &port_);
    listen(fd_, 1);
    thread_ = std::thread([this] { Run(); });
  }
  ~EchoPeer() {
    closeNow_ = true;
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  uint16_t Port() const { return port_; }
  void CloseConnection() { closeNow_ = true; }

 private:
  void Run() {
    int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buf[256];
    while (!closeNow_) {
      timeval tv{0, 10000};
      setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n == 0) break;
      if (n < 0) continue;
      std::string out = "echo:" + std::string(buf, (size_t)n);
      send(c, out.data(), out.size(), 0);
    }
    close(c);
  }
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> closeNow_{false};
  std::thread thread_;
};

// Reads until `want` bytes came, the socket reports an error or time ran out.
std::string ReadSome(int s, size_t want) {
  std::string got;
  char buf[128];
  for (int i = 0; i < 500 && got.size() < want; ++i) {
    int n = sock_read(s, buf, sizeof buf);
    if (n > 0) got.append(buf, (size_t)n);
    if (n == DS_ERR_CLOSED) break;
    if (n <= 0) OSTASK_Sleep(10);
  }
  return got;
}

std::vector<int> gReady;
void RecordReady(int socket) { gReady.push_back(socket); }

void StartService() {
  dataservice_init();
  dataservice_start();
  dataservice_installCallBack(RecordReady);
}

TEST(DataService, InitialisesOnceWithItsTaskAndEmptySets) {
  RunInKernel([] {
    EXPECT_EQ(0, dataservice_init());
    OSTASK_Sleep(2);  // "DSMsg" takes its M_INIT
    DS_STATE_T st = dataservice_state();
    EXPECT_EQ(1, st.initialised);
    EXPECT_GE(st.dsTask, 0);
    EXPECT_EQ(0, dataservice_init());  // idempotent: the same task
    EXPECT_EQ(st.dsTask, dataservice_state().dsTask);
    EXPECT_EQ(0, dataservice_start());
    EXPECT_EQ(1, dataservice_state().started);
    EXPECT_EQ(0, dataservice_cleanup());
    EXPECT_EQ(0, dataservice_state().started);
    EXPECT_EQ(0, ds_net_ooo_buffers());
    EXPECT_EQ(0, ds_fifo_bytes());
    EXPECT_EQ(0, vmcs_end_task(st.dsTask, VMCS_NO_TASK));  // M_QUIT ends it
    harness::EndRun();
  });
}

TEST(DataService, ConnectsSendsReceivesAndSeesThePeerClose) {
  EchoPeer peer;
  RunInKernel([&] {
    StartService();
    int s = sock_connect(kLoopback, peer.Port());
    TASK_ASSERT(ASSERT_GE(s, 0));
    EXPECT_EQ(1, dataservice_state().connectCount);
    EXPECT_EQ(1, dataservice_state().numSockets);
    EXPECT_EQ(1, sock_writable(s));
    EXPECT_EQ(0, sock_readable(s));
    EXPECT_EQ(5, sock_blockwrite(s, "hello", 5, 3));
    EXPECT_EQ(1, dataservice_state().dataSent);
    // The readiness callback reports the answer's arrival on this socket.
    for (int i = 0; i < 500 && gReady.empty(); ++i) OSTASK_Sleep(10);
    EXPECT_FALSE(gReady.empty());
    EXPECT_EQ("echo:hello", ReadSome(s, 10));
    for (int r : gReady) EXPECT_EQ(s, r);
    peer.CloseConnection();
    char buf[16];
    int n = 0;
    for (int i = 0; i < 500; ++i) {
      n = sock_read(s, buf, sizeof buf);
      if (n != -1) break;
      OSTASK_Sleep(10);
    }
    EXPECT_EQ(DS_ERR_CLOSED, n);
    EXPECT_EQ(0, sock_close(s));
    EXPECT_EQ(DS_ERR_NOT_OURS, sock_close(s));
    EXPECT_EQ(0, dataservice_state().numSockets);
    harness::EndRun();
  });
}

TEST(DataService, ConnectThatNeverCompletesTimesOutAndLeavesNoSocket) {
  // A port nobody listens on: the stack reports a failure, which does not
  // wake the connect, so it waits its whole time.
  uint16_t port = rtsppeer::FreeLoopbackPort(SOCK_STREAM);
  RunInKernel([&] {
    StartService();
    int before = tcpip::OpenSockets();
    KnTick t0 = KnGetTicks();
    EXPECT_EQ(DS_ERR_CONNECT, sock_connect(kLoopback, port));
    EXPECT_GE(KnGetTicks() - t0, 5242u);  // 5120 ms
    EXPECT_EQ(before, tcpip::OpenSockets());
    EXPECT_EQ(0, dataservice_state().numSockets);
    EXPECT_EQ(0, dataservice_state().connectCount);
    harness::EndRun();
  });
}

TEST(DataService, UdpSocketsExchangeDatagramsWithTheSendersPort) {
  RunInKernel([] {
    StartService();
    int a = sock_udp_socket(0);
    int b = sock_multicast(kLoopback, 0);  // the same as a plain UDP socket
    TASK_ASSERT(ASSERT_GE(a, 0));
    TASK_ASSERT(ASSERT_GE(b, 0));
    // Bound to ports the test knows.
    uint16_t pc = rtsppeer::FreeLoopbackPort(SOCK_DGRAM),
             pd = rtsppeer::FreeLoopbackPort(SOCK_DGRAM);
    int c = sock_udp_socket(pc);
    int d = sock_udp_socket(pd);
    TASK_ASSERT(ASSERT_GE(c, 0));
    TASK_ASSERT(ASSERT_GE(d, 0));
    EXPECT_EQ(3, sock_sendto(c, "rtp", 3, kLoopback, pd));
    char buf[16] = {};
    uint8_t from[4] = {};
    uint16_t port = 0;
    int n = -1;
    for (int i = 0; i < 100 && n < 0; ++i) {
      n = sock_recvfrom(d, buf, sizeof buf, from, &port);
      if (n < 0) OSTASK_Sleep(5);
    }
    EXPECT_EQ(3, n);
    EXPECT_EQ("rtp", std::string(buf, 3));
    EXPECT_EQ(0, std::memcmp(from, kLoopback, 4));
    EXPECT_EQ(pc, port);
    harness::EndRun();
  });
}

TEST(DataService, UdpPortTakenWithoutReuseFailsToBindAndLeavesNoSocket) {
  // A host socket holds the port without the reuse option.
  uint16_t port = 0;
  int holder = rtsppeer::BoundLoopbackSocket(SOCK_DGRAM, &port);
  RunInKernel([&] {
    StartService();
    int before = tcpip::OpenSockets();
    EXPECT_EQ(DS_ERR_BIND, sock_udp_socket(port));
    EXPECT_EQ(before, tcpip::OpenSockets());
    EXPECT_EQ(0, dataservice_state().numSockets);
    harness::EndRun();
  });
  close(holder);
}

TEST(DataService, StopClosesEverySocketAndEmptiesTheRange) {
  RunInKernel([] {
    StartService();
    int before = tcpip::OpenSockets();
    int s1 = sock_udp_socket(0);
    int s2 = sock_udp_socket(0);
    int s3 = sock_listen(rtsppeer::FreeLoopbackPort(SOCK_STREAM), 2);
    TASK_ASSERT(ASSERT_GE(s1, 0));
    TASK_ASSERT(ASSERT_GE(s3, 0));
    DS_STATE_T st = dataservice_state();
    EXPECT_EQ(3, st.numSockets);
    EXPECT_EQ(s1, st.minSocket);
    EXPECT_EQ(s3 + 1, st.maxSocket);
    EXPECT_EQ(0, sock_close(s2));  // a gap in the range
    dataservice_stop();
    st = dataservice_state();
    EXPECT_EQ(0, st.numSockets);
    EXPECT_EQ(st.minSocket, st.maxSocket);
    EXPECT_EQ(before, tcpip::OpenSockets());
    EXPECT_EQ(DS_ERR_NOT_OURS, sock_close(s1));
    harness::EndRun();
  });
}

TEST(DataService, BlockWriteRetriesOnlyUntilSomethingWasEverSent) {
  EchoPeer peer;
  RunInKernel([&] {
    StartService();
    // An unconnected stream socket refuses every send with -1.
    int idle = socket_open(2, 1, 0);
    TASK_ASSERT(ASSERT_GE(idle, 0));
    KnTick t0 = KnGetTicks();
    EXPECT_EQ(-1, sock_blockwrite(idle, "abc", 3, 3));
    EXPECT_EQ(3u, KnGetTicks() - t0);  // one tick per retry
    // Once anything was sent, the first refusal ends the write at once.
    int s = sock_connect(kLoopback, peer.Port());
    TASK_ASSERT(ASSERT_GE(s, 0));
    EXPECT_EQ(2, sock_blockwrite(s, "hi", 2, 0));
    t0 = KnGetTicks();
    EXPECT_EQ(-1, sock_blockwrite(idle, "abc", 3, -1));
    EXPECT_EQ(0u, KnGetTicks() - t0);
    harness::EndRun();
  });
}

TEST(DataService, ReadinessGoesToTheRegisteredTaskInsteadOfTheCallback) {
  RunInKernel([] {
    StartService();
    static std::vector<int> seen;
    static int task = vmcs_create_task(
        0, "DSPoll", 4096, 0,
        [](int, int sender, int type, VMCS_PARAM_T, VMCS_PARAM_T) {
          if (type == M_SOCK_READY) seen.push_back(sender);
          return type == M_QUIT ? 1 : 0;
        },
        0, 0);
    TASK_ASSERT(ASSERT_GE(task, 0));
    sock_poll(0, 0, 0, 0, task);
    uint16_t pa = rtsppeer::FreeLoopbackPort(SOCK_DGRAM);
    int a = sock_udp_socket(pa);
    TASK_ASSERT(ASSERT_GE(a, 0));
    EXPECT_EQ(2, sock_sendto(a, "xy", 2, kLoopback, pa));
    for (int i = 0; i < 100 && seen.empty(); ++i) OSTASK_Sleep(5);
    // The unread datagram may be reported again before the check: every
    // report is a message from no task, none goes to the callback.
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int t) { return t == VMCS_NO_TASK; }));
    EXPECT_TRUE(gReady.empty());
    // A signal for a socket the stack does not know has no context.
    EXPECT_EQ(DS_ERR_NO_CONTEXT, socketCallback(9999, DS_EVENT_READABLE));
    harness::EndRun();
  });
}

}  // namespace
