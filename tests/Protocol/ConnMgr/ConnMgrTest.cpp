// Tests of the serial-link manager over the UART and USB devices with their
// board ports: the frame check against a bitwise computation of its own,
// the refusals of open, frames and replies byte for byte on the wire (USB
// units as the USB port frames them, UART writes as the board keeps them),
// retransmission, NAK and time-outs in virtual time with exactly one send
// result, received frames acknowledged and delivered in order, damaged,
// oversized and surplus frames refused without harm, the direct mode's
// callbacks in the receive context, generic channels and the SyncML
// pass-through, I/O control and close.
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "ConnMgr.h"
#include "ConnMgrInternal.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OemDevUART.h"
#include "OemDevUSB.h"
#include "board/Board.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "kernel/Kernel.h"
#include "syncadp/SyncObexAdp.h"

namespace {

using Bytes = std::vector<UINT8>;

// ---- The check computed bit by bit, apart from the manager's table ------------------------
UINT16 BitwiseCrc16(const Bytes& data) {
  UINT16 crc = 0xFFFF;
  for (UINT8 byte : data) {
    crc ^= (UINT16)(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? (UINT16)((crc << 1) ^ 0x8005) : (UINT16)(crc << 1);
  }
  return crc;
}

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes WithCrc(Bytes payload) {
  UINT16 crc = BitwiseCrc16(payload);
  payload.push_back((UINT8)(crc >> 8));
  payload.push_back((UINT8)(crc & 0xFF));
  return payload;
}

Bytes Pattern(size_t n, UINT8 seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = (UINT8)(i * 7 + seed);
  return b;
}

// ---- The USB wire: units framed by the USB port as 0x7F, length, type, body, 0x7E -----
struct UsbUnit {
  int type;
  Bytes body;
  bool operator==(const UsbUnit&) const = default;
};

std::vector<UsbUnit> UsbUnitsWritten() {
  Bytes s = DrvKitSerialWritten(SERIAL_HANDLE_USB_AT);
  std::vector<UsbUnit> units;
  size_t i = 0;
  while (i + 5 <= s.size()) {
    EXPECT_EQ(USB_START_FLAG, s[i]);
    size_t len = s[i + 1] | (s[i + 2] << 8);
    UsbUnit u{s[i + 3], Bytes(s.begin() + (long)i + 4, s.begin() + (long)(i + 4 + len))};
    EXPECT_EQ(USB_STOP_FLAG, s[i + 4 + len]);
    units.push_back(u);
    i += len + 5;
  }
  EXPECT_EQ(i, s.size()) << "a partial unit on the wire";
  return units;
}

// The peer's unit arriving on the USB pipe.
void UsbPeerSends(int type, const Bytes& body) {
  Bytes f = {USB_START_FLAG, (UINT8)(body.size() & 0xFF), (UINT8)(body.size() >> 8), (UINT8)type};
  for (UINT8 b : body) f.push_back(b);
  f.push_back(USB_STOP_FLAG);
  _UsbReceiveCallback(f.data(), (int)f.size());
}

void UartPeerSends(int type, const Bytes& unit) {
  OemUartReadInd(type, unit.data(), (int)unit.size());
}

// ---- The channel owner -----------------------------------------------------------------
struct Owner {
  std::vector<Bytes> received;
  std::vector<INT32> results;
  std::vector<uint64_t> resultTicks;  // kernel ticks
} gOwner;

void OnRecv(char* p, INT32 len) { gOwner.received.emplace_back(p, p + len); }
void OnSend(INT32 result) {
  gOwner.results.push_back(result);
  gOwner.resultTicks.push_back(KnGetTicks());
}
void OnLink(INT32, INT32) {}

ConnOpenInfo Info(int device, int packet, int mode) {
  return {device, packet, mode, OnRecv, OnSend, OnLink};
}

HConn Open(int device, int packet, int mode) {
  HConn h = ConnOpen(Info(device, packet, mode));
  EXPECT_EQ(device * 65536 + packet, h) << "last error " << SysGetLastError();
  return h;
}

// Serves the calling task's events for `ms` of virtual time.
void ServeFor(UINT32 ms) {
  const uint64_t end = KnGetTicks() + SysMsToTicks(ms);
  WmEvent ev;
  for (uint64_t now = KnGetTicks(); now < end; now = KnGetTicks()) {
    const ULONG leftMs = (ULONG)SysTicksToMs(end - now) + 1;
    if (WmReceiveEvent(leftMs, &ev, nullptr)) WmProcessEvent(&ev);
  }
}

// The platform up to the event manager with the heap, the manager created
// in the task "Orvel"; the body runs there and the manager is deleted
// after it (every buffer and timer it took must be back by then).
void RunConn(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      harness::MarkHeapBaseline();
      DrvKitReset();
      OemClearObexBuffer();
      BoardUartClearClientWrites();
      SyncAdpClear();
      gOwner = Owner{};
      TASK_ASSERT(ASSERT_TRUE(ConnDispatch(DLL_CREATE, 0, 0, nullptr)));
      body();
      evplatform::DrainEvents();
      TASK_ASSERT(ASSERT_TRUE(ConnDispatch(DLL_DELETE, 0, 0, nullptr)));
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

// ---- The frame check --------------------------------------------------------------------
TEST(ConnCrc, MatchesABitwiseComputationAndChecksToZero) {
  struct Case {
    Bytes data;
    UINT16 crc;
  };
  const Case cases[] = {
      {Text("123456789"), 0xAEE7}, {Text("abc"), 0x44D8}, {Bytes{}, 0xFFFF}, {Bytes{0x00}, 0xFD02}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.crc, BitwiseCrc16(c.data));
    EXPECT_EQ(c.crc, ConnCrc16(c.data.data(), (INT32)c.data.size()));
    Bytes framed = WithCrc(c.data);
    EXPECT_EQ(0, ConnCrc16(framed.data(), (INT32)framed.size()));
  }
  for (size_t n : {1u, 2u, 255u, 4096u}) {
    Bytes b = Pattern(n, (UINT8)n);
    EXPECT_EQ(BitwiseCrc16(b), ConnCrc16(b.data(), (INT32)b.size())) << n << " bytes";
  }
  Bytes bad = WithCrc(Text("abc"));
  bad[1] ^= 0x10;
  EXPECT_NE(0, ConnCrc16(bad.data(), (INT32)bad.size()));
}

// ---- Open ------------------------------------------------------------------------------
TEST(ConnMgr, OpenRefusesWhatTheLinksDoNotOffer) {
  RunConn([] {
    struct Case {
      int device, packet, mode;
      UINT32 error;
    };
    const Case cases[] = {
        {5, 0, 0, CONN_ERR_OUT_OF_RANGE},
        {-1, 0, 0, CONN_ERR_OUT_OF_RANGE},
        {0, 9, 0, CONN_ERR_OUT_OF_RANGE},
        {CONN_DEVICE_UART2, CONN_PACKET_PROTO, 0, CONN_ERR_NOT_SUPPORTED},
        {CONN_DEVICE_BLUETOOTH, CONN_PACKET_USER, 0, CONN_ERR_NOT_SUPPORTED},
        {CONN_DEVICE_IRDA, CONN_PACKET_USER, 0, CONN_ERR_NOT_SUPPORTED},
        {CONN_DEVICE_USB, CONN_PACKET_PCSYNC, 0, CONN_ERR_OUT_OF_RANGE},
        {CONN_DEVICE_USB, CONN_PACKET_PCSYNC, 1, CONN_ERR_OUT_OF_RANGE},
        {CONN_DEVICE_UART1, CONN_PACKET_AT, 0, CONN_ERR_OUT_OF_RANGE},
        {CONN_DEVICE_UART1, CONN_PACKET_WSSSYNC, 2, CONN_ERR_OUT_OF_RANGE},
        {CONN_DEVICE_USB, CONN_PACKET_USER, 3, CONN_ERR_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
      SysSetLastError(0);
      EXPECT_EQ(CONN_INVALID_HANDLE, ConnOpen(Info(c.device, c.packet, c.mode)))
          << c.device << "/" << c.packet << "/" << c.mode;
      EXPECT_EQ(c.error, SysGetLastError()) << c.device << "/" << c.packet << "/" << c.mode;
    }
    // Nothing refused above holds a client or a buffer.
    for (int type = 1; type < USB_PACKET_MAX; ++type) EXPECT_EQ(nullptr, usbClient[type]);

    HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    EXPECT_NE(nullptr, usbClient[USB_PACKET_CRCUSER]);
    EXPECT_EQ(nullptr, usbClient[USB_PACKET_USER]);
    EXPECT_EQ(CONN_INVALID_HANDLE, ConnOpen(Info(CONN_DEVICE_USB, CONN_PACKET_USER, 0)));
    EXPECT_EQ(CONN_ERR_IN_USE, SysGetLastError());
    EXPECT_EQ(CONN_DEVICE_STATE_CONNECTED, connMgr.deviceInfo[CONN_DEVICE_USB].deviceState);
    EXPECT_TRUE(ConnClose(h));

    capture::ExpectReports(ASSERTION_REQUIRE);
    ConnOpenInfo noRecv = Info(CONN_DEVICE_USB, CONN_PACKET_PROTO, 0);
    noRecv.recvCallback = nullptr;
    ConnOpenInfo noSend = Info(CONN_DEVICE_USB, CONN_PACKET_PROTO, 0);
    noSend.sendCallback = nullptr;
    ConnOpenInfo noLink = Info(CONN_DEVICE_USB, CONN_PACKET_PROTO, 0);
    noLink.linkCallback = nullptr;
    for (const ConnOpenInfo& i : {noRecv, noSend, noLink}) EXPECT_EQ(-1, ConnOpen(i));
    auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    ASSERT_EQ(3u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].expression.find("recvCallback"));
    EXPECT_NE(std::string::npos, reports[1].expression.find("sendCallback"));
    EXPECT_NE(std::string::npos, reports[2].expression.find("linkCallback"));

    // The component's table is found by its class.
    const EConnMgr* e = static_cast<const EConnMgr*>(SysGetInterface(CID_CONNMGR));
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(&ConnOpen, e->Open);
    EXPECT_EQ(&ConnClose, e->Close);
  });
}

// ---- Frames on the wire ---------------------------------------------------------------
TEST(ConnMgr, SendsFramePayloadWithCrcHighByteFirst) {
  RunConn([] {
    HConn retr = Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    HConn raw = Open(CONN_DEVICE_USB, CONN_PACKET_PROTO, CONN_TRANSFER_GENERIC);
    HConn direct = Open(CONN_DEVICE_UART1, CONN_PACKET_FILE, CONN_TRANSFER_DTA);
    Bytes abc = Text("abc");
    Bytes big = Pattern(1500, 3);
    EXPECT_EQ(3, ConnSend(retr, abc.data(), 3));
    EXPECT_EQ(1500, ConnSend(retr, big.data(), 1500));  // replaces the frame in flight
    EXPECT_EQ(3, ConnSend(raw, abc.data(), 3));
    UINT16 crc = BitwiseCrc16(big);
    Bytes bigFrame = big;
    bigFrame.push_back((UINT8)(crc >> 8));
    bigFrame.push_back((UINT8)crc);
    EXPECT_EQ((std::vector<UsbUnit>{{USB_PACKET_CRCUSER, Bytes{'a', 'b', 'c', 0x44, 0xD8}},
                                    {USB_PACKET_CRCUSER, bigFrame},
                                    {USB_PACKET_PROTO, abc}}),
              UsbUnitsWritten());
    // The UART port takes writes without sending them: 0 bytes, the frame
    // as the board kept it.
    const uint64_t before = KnGetTicks();
    EXPECT_EQ(0, ConnSend(direct, abc.data(), 3));
    EXPECT_EQ(SysMsToTicks(CONN_SLEEP_TIMEOUT), KnGetTicks() - before);
    EXPECT_EQ(std::vector<Bytes>{WithCrc(abc)}, BoardUartClientWrites(UART_DEVICE_UART1));

    // A frame too long for the buffer goes nowhere.
    DrvKitReset();
    Bytes tooLong(CONN_RECV_BUFFER_SIZE + 1, 0x55);
    EXPECT_EQ(-1, ConnSend(retr, tooLong.data(), (INT32)tooLong.size()));
    EXPECT_TRUE(DrvKitSerialWritten(SERIAL_HANDLE_USB_AT).empty());
    // USB units carry at most 2048 bytes: a longer frame cannot be written.
    Bytes usbTooLong(USB_PACKET_LEN_MAX - 1, 0x55);
    EXPECT_EQ(-1, ConnSend(retr, usbTooLong.data(), (INT32)usbTooLong.size()));
    EXPECT_EQ(CONN_ERR_NOT_SUPPORTED, SysGetLastError());
    EXPECT_TRUE(DrvKitSerialWritten(SERIAL_HANDLE_USB_AT).empty());

    capture::ExpectReports(ASSERTION_REQUIRE);
    EXPECT_EQ(-1, ConnSend(retr, nullptr, 3));
    EXPECT_EQ(-1, ConnSend(retr, abc.data(), 0));
    EXPECT_EQ(-1, ConnSend(0x00090000, abc.data(), 3));
    EXPECT_EQ(-1, ConnSend(0x01000004, abc.data(), 3));
    EXPECT_EQ(4u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
    // A channel that is not open sends nothing.
    EXPECT_EQ(-1, ConnSend(CONN_DEVICE_USB * 65536 + CONN_PACKET_DIAG, abc.data(), 3));
    EXPECT_TRUE(DrvKitSerialWritten(SERIAL_HANDLE_USB_AT).empty());
  });
}

// ---- Retransmission in virtual time -------------------------------------------------------
TEST(ConnMgr, UnansweredFrameIsSentRetrCountTimesThenExpires) {
  struct Case {
    INT32 timeout, count;
  };
  for (const Case c : {Case{CONN_RETR_TIMEOUT, CONN_RETR_COUNT}, Case{250, 5}, Case{100, 1}}) {
    SCOPED_TRACE(std::to_string(c.timeout) + " ms x " + std::to_string(c.count));
    RunConn([c] {
      HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_DIAG, CONN_TRANSFER_RETR);
      ConnIoctlParam p{};
      p.retrTimeout = c.timeout;
      EXPECT_TRUE(ConnIoctl(h, CONN_IOCTL_SET_RETRTIMEOUT, &p));
      p.retrCount = c.count;
      EXPECT_TRUE(ConnIoctl(h, CONN_IOCTL_SET_RETRCOUNT, &p));
      Bytes payload = Text("ping");
      const uint64_t start = KnGetTicks();
      EXPECT_EQ(4, ConnSend(h, payload.data(), 4));
      std::vector<size_t> framesAt;  // frames on the wire after each half period
      for (int i = 0; i < c.count + 2; ++i) {
        ServeFor((UINT32)c.timeout / 2);
        framesAt.push_back(UsbUnitsWritten().size());
        ServeFor((UINT32)c.timeout / 2);
      }
      for (int i = 0; i < c.count + 2; ++i)
        EXPECT_EQ((size_t)std::min(i + 1, c.count), framesAt[i]) << "period " << i;
      for (const UsbUnit& u : UsbUnitsWritten())
        EXPECT_EQ((UsbUnit{USB_PACKET_CRCDIAG, WithCrc(payload)}), u);
      ASSERT_EQ(std::vector<INT32>{CONN_SEND_RETR_EXPIRED}, gOwner.results);
      EXPECT_EQ(SysMsToTicks((UINT64)c.timeout) * (UINT64)c.count, gOwner.resultTicks[0] - start);
      ServeFor((UINT32)c.timeout * 3);
      EXPECT_EQ((size_t)c.count, UsbUnitsWritten().size());
      EXPECT_EQ(1u, gOwner.results.size());
    });
  }
}

TEST(ConnMgr, AckEndsTheSendOnceAndLateRepliesAreDropped) {
  RunConn([] {
    HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_PROTO, CONN_TRANSFER_RETR);
    Bytes payload = Text("hello");
    EXPECT_EQ(5, ConnSend(h, payload.data(), 5));
    ServeFor(300);
    UsbPeerSends(USB_PACKET_CRCPROTO, Bytes{CONN_PACKET_ACK});
    EXPECT_TRUE(gOwner.results.empty());  // delivered by "ConnMgr", not in the receive path
    evplatform::DrainEvents();
    EXPECT_EQ(std::vector<INT32>{CONN_SEND_ACK}, gOwner.results);
    ServeFor(5000);  // the timer was stopped: no retransmission
    EXPECT_EQ(1u, UsbUnitsWritten().size());
    UsbPeerSends(USB_PACKET_CRCPROTO, Bytes{CONN_PACKET_ACK});
    UsbPeerSends(USB_PACKET_CRCPROTO, Bytes{CONN_PACKET_NAK});
    UsbPeerSends(USB_PACKET_CRCPROTO, Bytes{0x07});  // no reply byte at all
    evplatform::DrainEvents();
    EXPECT_EQ(std::vector<INT32>{CONN_SEND_ACK}, gOwner.results);
    EXPECT_EQ(1u, UsbUnitsWritten().size());
  });
}

TEST(ConnMgr, NakResendsUntilTheRetriesAreUsedThenRefuses) {
  RunConn([] {
    HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_FILE, CONN_TRANSFER_RETR);
    Bytes payload = Pattern(40, 9);
    EXPECT_EQ(40, ConnSend(h, payload.data(), 40));
    std::vector<size_t> frames;
    for (int i = 0; i < CONN_RETR_COUNT + 1; ++i) {
      UsbPeerSends(USB_PACKET_CRCFILE, Bytes{CONN_PACKET_NAK});
      evplatform::DrainEvents();
      frames.push_back(UsbUnitsWritten().size());
    }
    // Each NAK brings the frame again while the retries last; the last
    // NAK ends the send with the refusal.
    EXPECT_EQ((std::vector<size_t>{2, 3, 4, 4}), frames);
    EXPECT_EQ(std::vector<INT32>{CONN_SEND_NAK}, gOwner.results);
    for (const UsbUnit& u : UsbUnitsWritten())
      EXPECT_EQ((UsbUnit{USB_PACKET_CRCFILE, WithCrc(payload)}), u);
    ServeFor(4000);
    EXPECT_EQ(1u, gOwner.results.size());
    EXPECT_EQ(4u, UsbUnitsWritten().size());
  });
}

// ---- Receiving --------------------------------------------------------------------------
TEST(ConnMgr, FramesAreAcknowledgedAndDeliveredInArrivalOrder) {
  RunConn([] {
    Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    const Bytes first = Text("first"), second = Pattern(600, 1), empty;
    // Three frames arrive before "ConnMgr" runs: none overwrites another.
    UsbPeerSends(USB_PACKET_CRCUSER, WithCrc(first));
    UsbPeerSends(USB_PACKET_CRCUSER, WithCrc(second));
    UsbPeerSends(USB_PACKET_CRCUSER, WithCrc(empty));
    EXPECT_EQ((std::vector<UsbUnit>{{USB_PACKET_CRCUSER, Bytes{CONN_PACKET_ACK}},
                                    {USB_PACKET_CRCUSER, Bytes{CONN_PACKET_ACK}},
                                    {USB_PACKET_CRCUSER, Bytes{CONN_PACKET_ACK}}}),
              UsbUnitsWritten());
    EXPECT_TRUE(gOwner.received.empty());
    evplatform::DrainEvents();
    EXPECT_EQ((std::vector<Bytes>{first, second, empty}), gOwner.received);
  });
}

TEST(ConnMgr, DamagedOversizedAndSurplusFramesAreRefusedWithoutHarm) {
  RunConn([] {
    HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    Bytes good = WithCrc(Text("ok"));
    Bytes damaged = good;
    damaged[0] ^= 0x01;
    UsbPeerSends(USB_PACKET_CRCUSER, damaged);                  // 4 bytes, wrong check
    UsbPeerSends(USB_PACKET_CRCUSER, Bytes{0x61, 0x62, 0x63});  // 3 bytes, wrong check
    EXPECT_EQ((std::vector<UsbUnit>{{USB_PACKET_CRCUSER, Bytes{CONN_PACKET_NAK}},
                                    {USB_PACKET_CRCUSER, Bytes{CONN_PACKET_NAK}}}),
              UsbUnitsWritten());
    // Longer than the frame buffer: refused before any copy.
    DrvKitReset();
    Bytes huge = WithCrc(Pattern(CONN_RECV_BUFFER_SIZE + 1, 2));
    __ConnCrcReceive(CONN_DEVICE_USB, CONN_PACKET_USER, reinterpret_cast<char*>(huge.data()),
                     (INT32)huge.size());
    EXPECT_EQ((std::vector<UsbUnit>{{USB_PACKET_CRCUSER, Bytes{CONN_PACKET_NAK}}}),
              UsbUnitsWritten());
    // More frames than may wait: the surplus is refused, so the peer sends
    // it again, and what was acknowledged is delivered.
    DrvKitReset();
    for (int i = 0; i < CONN_RECV_PENDING_MAX + 2; ++i)
      UsbPeerSends(USB_PACKET_CRCUSER, WithCrc(Bytes{(UINT8)i}));
    std::vector<UsbUnit> replies = UsbUnitsWritten();
    ASSERT_EQ((size_t)CONN_RECV_PENDING_MAX + 2, replies.size());
    for (int i = 0; i < CONN_RECV_PENDING_MAX + 2; ++i)
      EXPECT_EQ(Bytes{i < CONN_RECV_PENDING_MAX ? CONN_PACKET_ACK : CONN_PACKET_NAK},
                replies[i].body);
    evplatform::DrainEvents();
    ASSERT_EQ((size_t)CONN_RECV_PENDING_MAX, gOwner.received.size());
    for (int i = 0; i < CONN_RECV_PENDING_MAX; ++i) EXPECT_EQ(Bytes{(UINT8)i}, gOwner.received[i]);
    // The channel still works.
    gOwner.received.clear();
    UsbPeerSends(USB_PACKET_CRCUSER, good);
    evplatform::DrainEvents();
    EXPECT_EQ(std::vector<Bytes>{Text("ok")}, gOwner.received);
    // The UART port refuses what its buffer cannot take.
    EXPECT_TRUE(ConnClose(h));
    Open(CONN_DEVICE_UART1, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    Bytes overUart = WithCrc(Pattern(UART_RX_BUFFER_SIZE, 4));
    EXPECT_FALSE(OemUartReadInd(UART_PACKET_CRCUSER, overUart.data(), (int)overUart.size()));
    evplatform::DrainEvents();
    EXPECT_EQ(std::vector<Bytes>{Text("ok")}, gOwner.received);
    EXPECT_TRUE(BoardUartClientWrites(UART_DEVICE_UART1).empty());
  });
}

TEST(ConnMgr, DirectModeCallsBackInTheReceiveContext) {
  RunConn([] {
    HConn h = Open(CONN_DEVICE_UART1, CONN_PACKET_PROTO, CONN_TRANSFER_DTA);
    UartPeerSends(UART_PACKET_CRCPROTO, WithCrc(Text("now")));
    EXPECT_EQ(std::vector<Bytes>{Text("now")}, gOwner.received);  // before any event
    EXPECT_EQ(std::vector<Bytes>{Bytes{CONN_PACKET_ACK}}, BoardUartClientWrites(UART_DEVICE_UART1));
    BoardUartClearClientWrites();
    Bytes payload = Text("out");
    EXPECT_EQ(0, ConnSend(h, payload.data(), 3));
    UartPeerSends(UART_PACKET_CRCPROTO, Bytes{CONN_PACKET_NAK});
    EXPECT_EQ(std::vector<INT32>{CONN_SEND_NAK}, gOwner.results);
    UartPeerSends(UART_PACKET_CRCPROTO, Bytes{CONN_PACKET_ACK});
    EXPECT_EQ((std::vector<INT32>{CONN_SEND_NAK, CONN_SEND_ACK}), gOwner.results);
    // The frame went out once by the send and once again on the NAK.
    EXPECT_EQ((std::vector<Bytes>{WithCrc(payload), WithCrc(payload)}),
              BoardUartClientWrites(UART_DEVICE_UART1));
    EXPECT_EQ(0, evplatform::DrainEvents());
    ServeFor(3000);  // no timer in this mode
    EXPECT_EQ(2u, BoardUartClientWrites(UART_DEVICE_UART1).size());
  });
}

TEST(ConnMgr, GenericChannelsPassPacketsAndSyncDataGoesToTheAdapter) {
  RunConn([] {
    Open(CONN_DEVICE_USB, CONN_PACKET_AT, CONN_TRANSFER_GENERIC);
    Open(CONN_DEVICE_USB, CONN_PACKET_WSSSYNC, CONN_TRANSFER_GENERIC);
    HConn uart = Open(CONN_DEVICE_UART1, CONN_PACKET_DIAG, CONN_TRANSFER_GENERIC);
    Bytes at = Text("AT+CGMI\r");
    UsbPeerSends(USB_PACKET_AT, at);
    UartPeerSends(UART_PACKET_DIAG, Bytes{CONN_PACKET_ACK});  // a plain byte here, no reply
    EXPECT_TRUE(gOwner.received.empty());
    evplatform::DrainEvents();
    EXPECT_EQ((std::vector<Bytes>{at, Bytes{CONN_PACKET_ACK}}), gOwner.received);
    EXPECT_TRUE(gOwner.results.empty());
    EXPECT_TRUE(DrvKitSerialWritten(SERIAL_HANDLE_USB_AT).empty());
    EXPECT_TRUE(BoardUartClientWrites(UART_DEVICE_UART1).empty());
    Bytes diag = Text("diag");
    EXPECT_EQ(0, ConnSend(uart, diag.data(), 4));
    EXPECT_EQ(std::vector<Bytes>{diag}, BoardUartClientWrites(UART_DEVICE_UART1));

    Bytes obex = {0x80, 0x00, 0x07, 0x10, 0x00, 0x20, 0x00};
    UsbPeerSends(USB_PACKET_WSSSYNC, obex);
    EXPECT_EQ(std::vector<Bytes>{obex}, SyncAdpReceived());
    EXPECT_EQ(0, evplatform::DrainEvents());
    EXPECT_EQ(2u, gOwner.received.size());
  });
}

// ---- I/O control and close ------------------------------------------------------------
TEST(ConnMgr, IoctlChangesOnlyRetransmissionAndCloseFreesTheChannel) {
  RunConn([] {
    HConn h = Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    ConnPacketInfo* c = __ConnChannel(CONN_DEVICE_USB, CONN_PACKET_USER);
    ConnIoctlParam p{};
    p.baudRate = CONN_BAUDRATE_115200;
    unsigned char before[sizeof(ConnDeviceInfo)];
    std::memcpy(before, &connMgr.deviceInfo[CONN_DEVICE_USB], sizeof before);
    for (INT32 cmd : std::initializer_list<INT32>{
             CONN_IOCTL_ENABLE_DEVICE, CONN_IOCTL_SET_DEVICETIMEOUT, CONN_IOCTL_GET_REMOTENAME,
             CONN_IOCTL_SET_LOCALNAME, CONN_IOCTL_ENUM_DEVICES, CONN_IOCTL_GET_BAUDRATE,
             CONN_IOCTL_SET_BAUDRATE, 10, 77})
      EXPECT_TRUE(ConnIoctl(h, cmd, &p)) << cmd;
    EXPECT_EQ(0, std::memcmp(before, &connMgr.deviceInfo[CONN_DEVICE_USB], sizeof before));

    // Retransmission switched off under an acknowledged channel: its
    // resources go, the defaults come back, and a send is refused cleanly.
    p.retrCount = 7;
    EXPECT_TRUE(ConnIoctl(h, CONN_IOCTL_SET_RETRCOUNT, &p));
    p.bEnableRetr = FALSE;
    EXPECT_TRUE(ConnIoctl(h, CONN_IOCTL_ENABLE_RETR, &p));
    EXPECT_EQ(INVALID_HOBJ, c->retrInfo.hRetrTimer);
    EXPECT_EQ(nullptr, c->retrInfo.pRetrBuffer);
    EXPECT_EQ(CONN_RETR_COUNT, c->retrInfo.retrCount);
    Bytes payload = Text("x");
    EXPECT_EQ(-1, ConnSend(h, payload.data(), 1));
    EXPECT_EQ(CONN_ERR_NO_MEMORY, SysGetLastError());
    UsbPeerSends(USB_PACKET_CRCUSER, Bytes{CONN_PACKET_NAK});  // nothing to send again
    evplatform::DrainEvents();
    p.bEnableRetr = TRUE;
    EXPECT_TRUE(ConnIoctl(h, CONN_IOCTL_ENABLE_RETR, &p));
    EXPECT_NE(INVALID_HOBJ, c->retrInfo.hRetrTimer);
    EXPECT_EQ(1, ConnSend(h, payload.data(), 1));

    // Close while a frame is in flight and a packet waits: nothing of it
    // reaches the owner afterwards.
    UsbPeerSends(USB_PACKET_CRCUSER, WithCrc(Text("late")));
    EXPECT_TRUE(ConnClose(h));
    EXPECT_EQ(nullptr, usbClient[USB_PACKET_CRCUSER]);
    EXPECT_EQ(CONN_DEVICE_STATE_CONNECTED, connMgr.deviceInfo[CONN_DEVICE_USB].deviceState);
    ServeFor(5000);
    EXPECT_TRUE(gOwner.received.empty());
    EXPECT_TRUE(gOwner.results.empty());
    EXPECT_FALSE(ConnClose(h));
    // Open again, in another mode.
    HConn again = Open(CONN_DEVICE_USB, CONN_PACKET_USER, CONN_TRANSFER_GENERIC);
    EXPECT_NE(nullptr, usbClient[USB_PACKET_USER]);
    EXPECT_EQ(INVALID_HOBJ, c->retrInfo.hRetrTimer);
    EXPECT_TRUE(ConnClose(again));

    capture::ExpectReports(ASSERTION_REQUIRE);
    EXPECT_FALSE(ConnIoctl(0x00050000, CONN_IOCTL_SET_BAUDRATE, &p));
    EXPECT_FALSE(ConnIoctl(h, CONN_IOCTL_ENABLE_RETR, nullptr));
    EXPECT_FALSE(ConnClose(-1));
    EXPECT_EQ(3u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());

    // Channels left open are closed by the component's deletion.
    Open(CONN_DEVICE_UART1, CONN_PACKET_USER, CONN_TRANSFER_RETR);
    Open(CONN_DEVICE_USB, CONN_PACKET_DIAG, CONN_TRANSFER_DTA);
  });
}

}  // namespace
