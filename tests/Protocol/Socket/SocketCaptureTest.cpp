// The socket service's packet capture, read back from its pcap file: the
// switch of the debug configuration, the file header, TCP records with
// their lengths and sequence numbers, UDP records, zero-length receives,
// the twenty recorded TCP sockets, the restart of the file past 1 MiB, and
// a send through the socket service while the manager runs the capture;
// a packet analyser (tcpdump) judges the file.
#include <cstring>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "Harness.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "SocketCapture.h"
#include "SocketTestEnv.h"

namespace {

using Bytes = std::vector<BYTE>;

void RunWithVolume(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/Mass")));
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
    gSysDebugConfig.diagnoseInfo[MID_SOCKET].debugCases = 0x1;
    body();
  });
}

Bytes ReadCapture() {
  Bytes out;
  HFile f = FmOpenFile(PCAP_FILE_NAME, FM_READ);
  if (f == INVALID_HOBJ) return out;
  BYTE buf[4096];
  UINT32 n = 0;
  while (FmReadFile(f, buf, sizeof buf, &n) && n > 0) out.insert(out.end(), buf, buf + n);
  FmCloseFile(f);
  return out;
}

UINT32 Le32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((UINT32)b[at + 3] << 24);
}
UINT32 Be32(const Bytes& b, size_t at) {
  return ((UINT32)b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
UINT16 Be16(const Bytes& b, size_t at) { return (UINT16)((b[at] << 8) | b[at + 1]); }

// Offsets of the records after the file header.
std::vector<size_t> Records(const Bytes& b) {
  std::vector<size_t> at;
  for (size_t p = 24; p + 16 <= b.size(); p += 16 + Le32(b, p + 8)) at.push_back(p);
  return at;
}

TEST(SocketCapture, OffByConfigurationWritesNothing) {
  RunWithVolume([] {
    gSysDebugConfig.diagnoseInfo[MID_SOCKET].debugCases = 0;
    PcapDesc* d = nullptr;
    SocketCapInitialize(&d);
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(ReadCapture().empty());
    EXPECT_EQ(FmOpenDir(PCAP_FOLDER), INVALID_HOBJ);
  });
}

// Two TCP sends to 10.0.0.9:80 (100 and 60 bytes), a zero-length and a
// 10-byte receive, a send on a socket never opened, and a UDP send of 20
// bytes to 10.0.0.99:9999; the file as the finished capture left it.
Bytes SampleCapture() {
  PcapDesc* d = nullptr;
  SocketCapInitialize(&d);
  EXPECT_NE(d, nullptr);
  if (d == nullptr) return {};
  BYTE payload[100];
  std::memset(payload, 'x', sizeof payload);
  SocketCapTCPOpen(d, 5, 0x0A000009, 80);
  SocketCapTCPSend(d, 5, payload, 100);
  SocketCapTCPSend(d, 5, payload, 60);
  SocketCapTCPRecv(d, 5, payload, 0);  // the peer closed: no record
  SocketCapTCPRecv(d, 5, payload, 10);
  SocketCapTCPSend(d, 6, payload, 10);  // not opened: no record
  SocketCapUDPOpen(d, 7);
  SocketCapUDPSendTo(d, 7, 0x0A000063, 9999, payload, 20);
  SocketCapFinalize(&d);
  EXPECT_EQ(d, nullptr);
  return ReadCapture();
}

TEST(SocketCapture, TcpAndUdpRecordsCarryTheirHeaders) {
  RunWithVolume([] {
    Bytes b = SampleCapture();
    ASSERT_GE(b.size(), 24u);
    const BYTE header[24] = {0xD4, 0xC3, 0xB2, 0xA1, 2,    0,    4, 0, 0, 0, 0, 0,
                             0,    0,    0,    0,    0xFF, 0xFF, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 24), Bytes(header, header + 24));
    std::vector<size_t> r = Records(b);
    ASSERT_EQ(r.size(), 4u);
    // First send: 154 bytes on the wire, IP length 140, from the phone.
    size_t f = r[0] + 16;
    EXPECT_EQ(Le32(b, r[0] + 8), 154u);
    EXPECT_EQ(Le32(b, r[0] + 12), 154u);
    EXPECT_EQ(Bytes(b.begin() + f, b.begin() + f + 6), (Bytes{0x00, 0x00, 0xF0, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Be16(b, f + 12), 0x0800);
    EXPECT_EQ(Be16(b, f + 16), 140);
    EXPECT_EQ(Be16(b, f + 18), 1);  // IP identification
    EXPECT_EQ(b[f + 22], 255);
    EXPECT_EQ(b[f + 23], 6);
    EXPECT_EQ(Be32(b, f + 26), 0xC0A80001u);
    EXPECT_EQ(Be32(b, f + 30), 0x0A000009u);
    UINT16 myPort = Be16(b, f + 34);
    EXPECT_GE(myPort, 1024);
    EXPECT_EQ(Be16(b, f + 36), 80);
    EXPECT_EQ(Be32(b, f + 38), 1u);  // sequence
    EXPECT_EQ(Be32(b, f + 42), 1u);  // acknowledgement
    EXPECT_EQ(Be32(b, f + 46), 0x50188345u);
    EXPECT_EQ(b[f + 54], 'x');
    // The next send is 100 further on.
    EXPECT_EQ(Be32(b, r[1] + 16 + 38), 101u);
    // The receive comes from the peer with the numbers swapped.
    size_t g = r[2] + 16;
    EXPECT_EQ(Be32(b, g + 26), 0x0A000009u);
    EXPECT_EQ(Be16(b, g + 34), 80);
    EXPECT_EQ(Be16(b, g + 36), myPort);
    EXPECT_EQ(Be32(b, g + 38), 1u);
    EXPECT_EQ(Be32(b, g + 42), 161u);
    // UDP: 62 bytes, UDP length 28.
    size_t u = r[3] + 16;
    EXPECT_EQ(Le32(b, r[3] + 8), 62u);
    EXPECT_EQ(b[u + 23], 17);
    EXPECT_EQ(Be16(b, u + 16), 48);
    EXPECT_EQ(Be16(b, u + 36), 9999);
    EXPECT_EQ(Be16(b, u + 38), 28);
  });
}

TEST(SocketCapture, OnlyTwentyTcpSocketsAreRecorded) {
  RunWithVolume([] {
    PcapDesc* d = nullptr;
    SocketCapInitialize(&d);
    ASSERT_NE(d, nullptr);
    for (int k = 0; k < PCAP_MAX_TCP + 1; ++k) SocketCapTCPOpen(d, 100 + k, 0x0A000001, 80);
    BYTE one = 1;
    SocketCapTCPSend(d, 100 + PCAP_MAX_TCP, &one, 1);
    SocketCapTCPSend(d, 100, &one, 1);
    // A closed entry is free for the next socket.
    SocketCapTCPClose(d, 101);
    SocketCapTCPOpen(d, 200, 0x0A000001, 80);
    SocketCapTCPSend(d, 200, &one, 1);
    SocketCapFinalize(&d);
    EXPECT_EQ(Records(ReadCapture()).size(), 2u);
  });
}

// A receive may return more than one frame can hold: the file's snapshot
// length is 65,535 bytes and the IP length has 16 bits. The payload takes
// as many records as it needs, each within both, its sequence running on.
TEST(SocketCapture, ReceiveLongerThanAFrameTakesSeveralRecords) {
  RunWithVolume([] {
    PcapDesc* d = nullptr;
    SocketCapInitialize(&d);
    ASSERT_NE(d, nullptr);
    std::vector<BYTE> big(100000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = (BYTE)(i * 7);
    SocketCapTCPOpen(d, 5, 0x0A000009, 80);
    SocketCapTCPRecv(d, 5, big.data(), (int)big.size());
    SocketCapTCPRecv(d, 5, big.data(), 10);
    SocketCapFinalize(&d);

    Bytes b = ReadCapture();
    std::vector<size_t> r = Records(b);
    ASSERT_EQ(r.size(), 3u);
    ASSERT_EQ(r[2] + 16 + Le32(b, r[2] + 8), b.size());
    const UINT32 first = 65535 - 54;
    const struct {
      UINT32 payload;
      UINT32 seq;
    } kRecords[] = {{first, 1}, {100000 - first, 1 + first}, {10, 100001}};
    Bytes got;
    for (size_t i = 0; i < 3; ++i) {
      size_t f = r[i] + 16;
      EXPECT_EQ(Le32(b, r[i] + 8), kRecords[i].payload + 54) << i;
      EXPECT_EQ(Le32(b, r[i] + 12), kRecords[i].payload + 54) << i;
      EXPECT_EQ(Be16(b, f + 16), kRecords[i].payload + 40) << i;
      EXPECT_EQ(Be32(b, f + 38), kRecords[i].seq) << i;
      if (i < 2)
        got.insert(got.end(), b.begin() + f + 54, b.begin() + f + 54 + kRecords[i].payload);
    }
    EXPECT_EQ(got, big);
  });
}

TEST(SocketCapture, FilePastOneMegabyteStartsAgain) {
  RunWithVolume([] {
    PcapDesc* d = nullptr;
    SocketCapInitialize(&d);
    ASSERT_NE(d, nullptr);
    std::vector<BYTE> big(60000, 0xAB);
    SocketCapTCPOpen(d, 5, 0x0A000001, 80);
    int sends = 0;
    while (d->saved_len + 60000 + 70 <= PCAP_CONFIG_FILE_ROTATE_SIZE) {
      SocketCapTCPSend(d, 5, big.data(), (int)big.size());
      ++sends;
    }
    SocketCapTCPSend(d, 5, big.data(), (int)big.size());  // crosses the limit
    EXPECT_EQ(d->saved_len, 0u);
    EXPECT_EQ(d->ip_id, 0);
    SocketCapTCPSend(d, 5, big.data(), 10);
    SocketCapFinalize(&d);
    Bytes b = ReadCapture();
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(Le32(b, 0), 0xA1B2C3D4u);
    EXPECT_LT(b.size(), 200000u);  // the old file's records are gone
    std::vector<size_t> r = Records(b);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(Be16(b, r.back() + 16 + 18), 1);  // the identification starts again
    EXPECT_GT(sends, 10);
  });
}

// A packet analyser (tcpdump) reads the file as Ethernet frames with their
// IPv4, TCP and UDP headers: addresses, ports, sequence numbers, flags,
// window and lengths as the capture made them up.
TEST(SocketCapture, PacketAnalyserReadsTheFile) {
  const std::string tcpdump = hosttools::FindTool("tcpdump");
  ASSERT_FALSE(tcpdump.empty()) << hosttools::MissingTool("tcpdump");
  Bytes file;
  RunWithVolume([&] { file = SampleCapture(); });
  hosttools::TempDir dir("pcap");
  const std::string path = dir.Path("Packet.cap");
  ASSERT_TRUE(hosttools::WriteHostFile(path, file));
  hosttools::CmdResult r = hosttools::RunArgs({tcpdump, "-nn", "-S", "-r", path});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("link-type EN10MB (Ethernet)"), std::string::npos) << r.out;
  EXPECT_EQ(hosttools::Count(r.out, " IP "), 4u) << r.out;
  for (const char* line : {"> 10.0.0.9.80: Flags [P.], seq 1:101, ack 1, win 33605, length 100",
                           "> 10.0.0.9.80: Flags [P.], seq 101:161, ack 1, win 33605, length 60",
                           ": Flags [P.], seq 1:11, ack 161, win 33605, length 10"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("IP 10.0.0.9.80 > 192.168.0.1."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("> 10.0.0.99.9999: UDP, length 20"), std::string::npos) << r.out;
}

}  // namespace

namespace {

using namespace socktest;

// The service's hooks and the manager's start and end of the capture: a
// UDP send through the socket service lands in the file.
TEST(SocketCapture, SocketServiceSendsAreCapturedWhileTheBearerRuns) {
  RunSocketSvc([] {
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/Mass")));
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
    gSysDebugConfig.diagnoseInfo[MID_SOCKET].debugCases = 0x1;
    __ProtoCapture(TRUE);  // the bearer came up
    ASSERT_NE(*SocketCapGetDesc(), nullptr);
    HSocket u = SocketCreateEx(0, SOCKET_TYPE_DATAGRAM, SOCKET_PROTO_UDP, kBearer);
    ASSERT_NE(u, SOCKET_NONEXIST);
    ASSERT_EQ(SocketSendTo(u, "hello", 5, 0, Loopback(9)), 5);
    EXPECT_TRUE(SocketClose(u));
    __ProtoCapture(FALSE);  // the bearer went down
    EXPECT_EQ(*SocketCapGetDesc(), nullptr);
    Bytes b = ReadCapture();
    std::vector<size_t> r = Records(b);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(Le32(b, r[0] + 8), 47u);
    EXPECT_EQ(b[r[0] + 16 + 23], 17);
    EXPECT_EQ(Be16(b, r[0] + 16 + 36), 9);
    EXPECT_EQ(b[r[0] + 16 + 42], 'h');
  });
}

}  // namespace
