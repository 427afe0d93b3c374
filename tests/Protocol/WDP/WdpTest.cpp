// WDP over UDP against a scripted peer on the loopback network: the client
// socket slots, the answers routed up by the port a slot last sent from,
// where a received datagram is placed (pool buffer or a heap block of its
// size), the bearer switch of the send entries, the single client socket
// of the older entries that connectionless WSP sends through, the upward
// route of SMS
// datagrams, and the push socket opened and closed by the bearer notices
// "ProtoInd" is sent. The SMS bearer runs over the recording stand-in of
// the telephony service: its sent messages are read from the record, and
// received ones are stored there and announced as the service does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "MemMgr.h"
#include "Socket.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WdpSms.h"
#include "telsvc/TelSvc.h"

namespace {

using wapnet::InSendPool;
using wapnet::Loopback;
using wapnet::RunWapNet;
using wapnet::Settle;
using wapnet::WaitUntil;
using wappeer::Bytes;
using wappeer::UdpPeer;

enum Layer { WSP, WTP, WTLS };

struct Delivery {
  Layer layer;
  Socket source;
  Socket dest;
  Bytes bytes;
  BOOL fBuf;
  int poolIndex;      // the receive buffer holding it, -1 none
  size_t poolOffset;  // its offset in that buffer's data area
  UINT32 heapSize;    // the heap block's size when not in the pool
};

std::vector<Delivery> gDeliveries;

int PoolIndexOf(const UINT8* p, size_t* pOffset) {
  for (int i = 0; i < WAP_BUFFER_COUNT; ++i) {
    const UINT8* start = gWAPRcvBuffersPool.buffer[i].data;
    if (p >= start && p < start + WAP_BUFFER_SIZE) {
      *pOffset = static_cast<size_t>(p - start);
      return i;
    }
  }
  return -1;
}

void Record(Layer layer, Socket source, Socket dest, UINT8* pData, UINT32 length, BOOL fBuf) {
  Delivery d{layer, source, dest, Bytes(reinterpret_cast<char*>(pData), length), fBuf, -1, 0, 0};
  d.poolIndex = PoolIndexOf(pData, &d.poolOffset);
  if (fBuf) {
    WapFreeBuffer(pData, &gWAPRcvBuffersPool);
  } else {
    d.heapSize = _MemGetAllocSize(pData);
    MemFree(pData);
  }
  gDeliveries.push_back(d);
}

const WdpUpperLayer kRecorder = {
    [](Socket s, Socket d, UINT8* p, UINT32 n, BOOL f) { Record(WSP, s, d, p, n, f); },
    [](Socket s, Socket d, UINT8* p, UINT32 n, BOOL f) { Record(WTP, s, d, p, n, f); },
    [](Socket s, Socket d, UINT8* p, UINT32 n, BOOL f) { Record(WTLS, s, d, p, n, f); },
};

// The WAP service's run with the recorder in place of the layers above.
void RunWdp(std::function<void()> body) {
  RunWapNet([&] {
    WdpSetUpperLayer(nullptr);
    WdpSetUpperLayer(&kRecorder);
    gDeliveries.clear();
    body();
  });
}

// Opens slot 0, sends one datagram from port `from` to the peer and waits
// until the peer has it; the phone's socket port is then the peer's last
// sender.
INT32 OpenAndSend(UdpPeer& peer, UINT16 from, const Bytes& bytes) {
  const INT32 slot = WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer);
  EXPECT_EQ(slot, 0);
  const size_t before = peer.Count();
  EXPECT_FALSE(WdpSendToEx(Loopback(from), Loopback(peer.Port()), InSendPool(bytes),
                           static_cast<UINT32>(bytes.size()), TRUE, slot));
  EXPECT_TRUE(WaitUntil([&] { return peer.Count() > before; }));
  return slot;
}

void CloseSlots() {
  for (WdpSocket& s : wdpSocket) {
    if (s.bUsed) {
      SocketClose(s.hClientSock);
      WdpSockUnloadEx(static_cast<INT32>(&s - wdpSocket));
    }
  }
}

TEST(WdpSlots, OpenForIpBearersOnlyAndTwoAtATime) {
  RunWdp([] {
    struct Case {
      UINT8 type;
      bool opens;
    } kTypes[] = {{ANY_ANY_IPV4, true},  {IS95CDMA_CSD_IPV4, true}, {GSM_CSD_IPV4, true},
                  {ANY_ANY_IPV6, false}, {GSM_SMS_MSISDN, false},   {GSM_GPRS_IPV4, false},
                  {ANY_PSD_IPV4, false}};
    for (const Case& c : kTypes) {
      const int slot = WdpInitEx(c.type, wapnet::kBearer);
      if (!c.opens) {
        EXPECT_EQ(slot, -1) << int(c.type);
        continue;
      }
      ASSERT_EQ(slot, 0) << int(c.type);
      const WdpSocket& s = wdpSocket[0];
      EXPECT_TRUE(s.bUsed);
      EXPECT_EQ(s.hProtocol, wapnet::kBearer);
      const SocketInfo& info = pSocketSvc->sockInfo[s.hClientSock];
      EXPECT_EQ(info.hProtocol, wapnet::kBearer);
      EXPECT_EQ(info.protocol, SOCKET_PROTO_UDP);
      EXPECT_EQ(info.message & 0xFFFF, PROTO_WAP_ASYNC);
      EXPECT_EQ(info.hEventHandler, WmGetEventHandlerByName(EHN_PROTOIND));
      EXPECT_NE(std::strstr(info.szCallerName, "WdpUdp.cpp"), nullptr) << info.szCallerName;
      CloseSlots();
    }
    EXPECT_EQ(WdpInitEx(ANY_ANY_IPV4, INVALID_HOBJ), -1);

    EXPECT_EQ(WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer), 0);
    EXPECT_EQ(WdpInitEx(GSM_CSD_IPV4, wapnet::kBearer), 1);
    EXPECT_EQ(WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer), -1);  // both in use
    const HSocket first = wdpSocket[0].hClientSock;
    EXPECT_TRUE(WdpSockUnloadEx(0));
    EXPECT_FALSE(WdpSockUnloadEx(0));
    EXPECT_FALSE(WdpSockUnloadEx(-1));
    EXPECT_FALSE(WdpSockUnloadEx(2));
    // The released slot's socket stays open; the slot is free for the next.
    EXPECT_EQ(pSocketSvc->sockInfo[first].sockState, SOCKET_STATE_USED);
    EXPECT_EQ(wdpSocket[0].hClientSock, SOCKET_NONEXIST);
    EXPECT_EQ(WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer), 0);
    SocketClose(first);
    CloseSlots();
  });
}

TEST(WdpUdp, AnswersGoUpByThePortTheSlotLastSentFrom) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  peer.SetScript([](const wappeer::Datagram& d) { return std::vector<Bytes>{"re:" + d.bytes}; });
  RunWdp([&] {
    const INT32 slot = WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer);
    ASSERT_EQ(slot, 0);
    struct Case {
      UINT16 from;
      Layer layer;
    } kRoutes[] = {{PORT_BROWSER, WTP},
                   {PORT_SECURE_BROWSER, WTLS},
                   {PORT_VCARD_RECEIVER, WTP},
                   {PORT_CL_BROWSER, WSP},
                   {PORT_SECURE_CL_BROWSER, WTLS},
                   {PORT_SECURE_VCALENDAR_RECEIVER, WTLS},
                   {1234, WTP}};
    for (const Case& c : kRoutes) {
      gDeliveries.clear();
      const Bytes ping = "ping " + std::to_string(c.from);
      EXPECT_FALSE(WdpSendToEx(Loopback(c.from), Loopback(peer.Port()), InSendPool(ping),
                               static_cast<UINT32>(ping.size()), TRUE, slot));
      EXPECT_EQ(gWAPSendBuffersPool.buffer[0].state, FREE);  // WDP freed what it sent
      ASSERT_TRUE(WaitUntil([] { return !gDeliveries.empty(); })) << c.from;
      EXPECT_EQ(wdpSocket[slot].OrgPort, c.from);
      const Delivery& d = gDeliveries[0];
      EXPECT_EQ(d.layer, c.layer) << c.from;
      EXPECT_EQ(d.bytes, "re:" + ping);
      EXPECT_EQ(d.source.type, ANY_ANY_IPV4);
      EXPECT_EQ(d.source.address.ipv4, 0x7F000001u);
      EXPECT_EQ(d.source.port, peer.Port());
      EXPECT_EQ(d.dest.type, ANY_ANY_IPV4);
      EXPECT_EQ(d.dest.address.ipv4, WDP_DEFAULT_CLIENT_IPV4);
      EXPECT_EQ(d.dest.port, c.from);
      EXPECT_TRUE(d.fBuf);
      EXPECT_EQ(d.poolOffset + d.bytes.size(), static_cast<size_t>(WAP_BUFFER_SIZE));
    }
    ASSERT_EQ(peer.Count(), std::size(kRoutes));
    EXPECT_EQ(peer.Received()[0].bytes, "ping 9201");
    CloseSlots();
  });
}

TEST(WdpUdp, SmallDatagramsArriveInThePoolAndLargeOnesInAHeapBlockOfTheirSize) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWdp([&] {
    OpenAndSend(peer, PORT_BROWSER, "hello");
    const UINT16 phone = peer.LastSender();
    struct Case {
      size_t size;
      int heldBuffers;  // receive buffers taken before it arrives
      bool inPool;
    } kCases[] = {{1, 0, true},     {1329, 0, true}, {1330, 0, false},
                  {8192, 0, false}, {100, 3, false}, {100, 2, true}};
    for (const Case& c : kCases) {
      std::vector<UINT8*> held;
      for (int i = 0; i < c.heldBuffers; ++i)
        held.push_back(WapAllocateBuffer(&gWAPRcvBuffersPool));
      gDeliveries.clear();
      const Bytes datagram = wappeer::Pattern(c.size, 7);
      peer.SendTo(phone, datagram);
      ASSERT_TRUE(wapnet::WaitHeld([] { return !gDeliveries.empty(); })) << c.size;
      const Delivery& d = gDeliveries[0];
      EXPECT_EQ(d.bytes, datagram) << c.size;
      EXPECT_EQ(d.fBuf, c.inPool ? TRUE : FALSE) << c.size;
      if (c.inPool) {
        EXPECT_EQ(d.poolIndex, c.heldBuffers) << c.size;
        EXPECT_EQ(d.poolOffset, WAP_BUFFER_SIZE - c.size) << c.size;
      } else {
        EXPECT_EQ(d.poolIndex, -1) << c.size;
        EXPECT_EQ(d.heapSize, c.size) << c.size;
      }
      for (UINT8* p : held) WapFreeBuffer(p, &gWAPRcvBuffersPool);
    }
    // A read event for a socket no slot holds reads nothing.
    gDeliveries.clear();
    WdpRecvEx(SOCKET_MAX - 1);
    EXPECT_TRUE(gDeliveries.empty());
    CloseSlots();
  });
}

// A datagram over the receive buffer is never passed on cut: the layer it
// was for is told with its head and its size, and nothing is delivered;
// the next datagram arrives whole. Connectionless WSP and WTP each get
// their own refusal; WTLS has none and the datagram is only dropped.
TEST(WdpUdp, ADatagramOverTheReceiveBufferIsRefusedToItsLayerNotDeliveredCut) {
  struct Refusal {
    Layer layer;
    Bytes head;
    UINT32 size;
    UINT16 localPort;
  };
  static std::vector<Refusal> refusals;
  refusals.clear();
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWdp([&] {
    const WdpUpperRefusals recorder = {
        [](Socket, Socket d, const UINT8* p, UINT32 n, UINT32 size) {
          refusals.push_back({WSP, Bytes(reinterpret_cast<const char*>(p), n), size, d.port});
        },
        [](Socket, Socket d, const UINT8* p, UINT32 n, UINT32 size) {
          refusals.push_back({WTP, Bytes(reinterpret_cast<const char*>(p), n), size, d.port});
        }};
    WdpSetUpperRefusals(nullptr);
    WdpSetUpperRefusals(&recorder);
    const INT32 slot = OpenAndSend(peer, PORT_CL_BROWSER, "get");
    const UINT16 phone = peer.LastSender();
    struct Case {
      UINT16 from;  // the port the slot last sent from
      size_t size;
      bool refused;
      Layer layer;
    } kCases[] = {{PORT_CL_BROWSER, 8193, true, WSP},
                  {PORT_CL_BROWSER, 8192, false, WSP},
                  {PORT_CL_BROWSER, 51245, true, WSP},
                  {PORT_BROWSER, 20000, true, WTP},
                  {PORT_SECURE_BROWSER, 9000, false, WTLS}};
    for (const Case& c : kCases) {
      const Bytes out = "to " + std::to_string(c.size);
      const size_t before = peer.Count();
      EXPECT_FALSE(WdpSendToEx(Loopback(c.from), Loopback(peer.Port()), InSendPool(out),
                               static_cast<UINT32>(out.size()), TRUE, slot));
      ASSERT_TRUE(WaitUntil([&] { return peer.Count() > before; }));
      gDeliveries.clear();
      refusals.clear();
      const Bytes datagram = wappeer::Pattern(c.size, 3);
      peer.SendTo(phone, datagram);
      // A follower shows that the datagram was handled (or dropped).
      peer.SendTo(phone, "next");
      ASSERT_TRUE(wapnet::WaitHeld([&] {
        return !gDeliveries.empty() && gDeliveries.back().bytes == "next";
      })) << c.size;
      if (c.refused) {
        ASSERT_EQ(refusals.size(), 1u) << c.size;
        EXPECT_EQ(refusals[0].layer, c.layer);
        EXPECT_EQ(refusals[0].head, datagram.substr(0, NIMB_WDP_MAX_BUFFER)) << c.size;
        EXPECT_EQ(refusals[0].size, c.size);
        EXPECT_EQ(refusals[0].localPort, c.from);
        ASSERT_EQ(gDeliveries.size(), 1u) << "nothing of it delivered";
      } else if (c.layer == WTLS && c.size > static_cast<size_t>(NIMB_WDP_MAX_BUFFER)) {
        EXPECT_TRUE(refusals.empty());
        ASSERT_EQ(gDeliveries.size(), 1u) << "dropped";
      } else {
        EXPECT_TRUE(refusals.empty()) << c.size;
        ASSERT_EQ(gDeliveries.size(), 2u) << c.size;
        EXPECT_EQ(gDeliveries[0].bytes, datagram) << "whole";
      }
    }
    CloseSlots();
    WdpSetUpperRefusals(nullptr);
  });
}

TEST(WdpSend, TheBearerSwitchHandsOnlyIpDatagramsToASocket) {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::ExpectReports(ASSERTION_REQUIRE, "pUnitData != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "unitdataSize != 0");
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWdp([&] {
    const INT32 slot = OpenAndSend(peer, PORT_BROWSER, "first");
    // Not handed over (TRUE): the data stays with the caller. The bearer
    // types WDP knows and does not carry are refused silently, others with
    // a line saying they are not supported.
    gSysDebugConfig.diagnoseInfo[MID_WDP].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    const struct {
      UINT8 type;
      bool logged;
    } kTypes[] = {{GSM_USSD_MSISDN, false}, {ANY_ANY_IPV6, true},
                  {GSM_GPRS_IPV4, true},    {GSM_USSD_SERVICECODE, false},
                  {ANY_PSD_IPV4, false},    {IS95CDMA_SMS_MSISDN, false},
                  {GSM_USSD_IPV4, false},   {ANY_CSD_IPV4, false}};
    auto notSupported = [](size_t from, const char* line) {
      const std::vector<capture::DebugLine> lines = capture::DebugLinesOf(MID_WDP);
      int n = 0;
      for (size_t i = from; i < lines.size(); ++i) n += lines[i].message == line ? 1 : 0;
      return n;
    };
    for (const auto& c : kTypes) {
      Socket dest = Loopback(peer.Port());
      dest.type = static_cast<ProtoNBA>(c.type);
      auto* p = static_cast<UINT8*>(MemAlloc(4));
      std::memcpy(p, "nope", 4);
      const size_t before = capture::DebugLinesOf(MID_WDP).size();
      EXPECT_TRUE(WdpSendToEx(Loopback(PORT_BROWSER), dest, p, 4, FALSE, slot)) << int(c.type);
      EXPECT_TRUE(WdpSendTo(Loopback(PORT_BROWSER), dest, p, 4, FALSE)) << int(c.type);
      EXPECT_EQ(notSupported(before, "WdpSendToEx: This beader is not supported \n"),
                c.logged ? 1 : 0)
          << int(c.type);
      EXPECT_EQ(notSupported(before, "WdpSendTo: This beader is not supported \n"),
                c.logged ? 1 : 0)
          << int(c.type);
      MemFree(p);
    }
    UINT8 octet = 1;
    EXPECT_TRUE(
        WdpSendToEx(Loopback(PORT_BROWSER), Loopback(peer.Port()), nullptr, 4, FALSE, slot));
    EXPECT_TRUE(WdpSendToEx(Loopback(PORT_BROWSER), Loopback(peer.Port()), &octet, 0, FALSE, slot));
    // Every IP kind WDP carries goes through the slot; a heap datagram is
    // freed once sent.
    for (UINT8 type : {IS95CDMA_CSD_IPV4, GSM_CSD_IPV4}) {
      Socket dest = Loopback(peer.Port());
      dest.type = static_cast<ProtoNBA>(type);
      auto* p = static_cast<UINT8*>(MemAlloc(3));
      std::memcpy(p, "yes", 3);
      EXPECT_FALSE(WdpSendToEx(Loopback(PORT_BROWSER), dest, p, 3, FALSE, slot)) << int(type);
    }
    ASSERT_TRUE(WaitUntil([&] { return peer.Count() == 3; }));
    Settle(100);
    EXPECT_EQ(peer.Count(), 3u);
    EXPECT_EQ(peer.Received()[2].bytes, "yes");
    CloseSlots();
  });
}

// The single client socket: a send before it is opened is refused (the
// data stays with the caller); opened for a protocol client it carries
// connectionless WSP, its answers go up by the port last sent from, a
// second protocol client is refused while it is open, and the last user's
// unload closes it.
TEST(WdpUdp, TheSingleClientSocketCarriesDatagramsOnceOpened) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  peer.SetScript([](const wappeer::Datagram& d) { return std::vector<Bytes>{"re:" + d.bytes}; });
  RunWdp([&] {
    auto heap = [](const char* text) {
      auto* p = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(std::strlen(text))));
      std::memcpy(p, text, std::strlen(text));
      return p;
    };
    UINT8* early = heap("early");
    EXPECT_TRUE(WdpSendTo(Loopback(PORT_CL_BROWSER), Loopback(peer.Port()), early, 5, FALSE));
    MemFree(early);
    EXPECT_FALSE(WdpInit(ANY_ANY_IPV4, INVALID_HOBJ));
    EXPECT_TRUE(WdpInit(GSM_SMS_MSISDN, INVALID_HOBJ)) << "not a UDP bearer: nothing to open";

    ASSERT_TRUE(WdpInit(ANY_ANY_IPV4, wapnet::kBearer));
    EXPECT_TRUE(WdpInit(GSM_CSD_IPV4, wapnet::kBearer)) << "the same client shares it";
    EXPECT_FALSE(WdpInit(ANY_ANY_IPV4, wapnet::kBearer + 1));
    struct Case {
      UINT16 from;
      Layer layer;
    } kRoutes[] = {{PORT_CL_BROWSER, WSP}, {PORT_SECURE_CL_BROWSER, WTLS}};
    for (const Case& c : kRoutes) {
      gDeliveries.clear();
      const std::string ping = "ping " + std::to_string(c.from);
      EXPECT_FALSE(WdpSendTo(Loopback(c.from), Loopback(peer.Port()), heap(ping.c_str()),
                             static_cast<UINT32>(ping.size()), FALSE));
      ASSERT_TRUE(WaitUntil([] { return !gDeliveries.empty(); })) << c.from;
      EXPECT_EQ(gDeliveries[0].layer, c.layer) << c.from;
      EXPECT_EQ(gDeliveries[0].bytes, "re:" + ping);
      EXPECT_EQ(gDeliveries[0].dest.port, c.from);
    }
    EXPECT_EQ(peer.Count(), 2u);

    // Two users: the first unload keeps the socket, the second closes it.
    EXPECT_TRUE(WdpSockUnload(wapnet::kBearer));
    EXPECT_FALSE(
        WdpSendTo(Loopback(PORT_CL_BROWSER), Loopback(peer.Port()), heap("still"), 5, FALSE));
    ASSERT_TRUE(WaitUntil([&] { return peer.Count() == 3; }));
    EXPECT_TRUE(WdpSockUnload(wapnet::kBearer));
    UINT8* late = heap("late");
    EXPECT_TRUE(WdpSendTo(Loopback(PORT_CL_BROWSER), Loopback(peer.Port()), late, 4, FALSE));
    MemFree(late);
    Settle(100);
    EXPECT_EQ(peer.Count(), 3u);
    // Closed, it opens again.
    ASSERT_TRUE(WdpInit(ANY_ANY_IPV4, wapnet::kBearer));
    EXPECT_TRUE(WdpSockUnload(wapnet::kBearer));
  });
}

TEST(WdpSms, DatagramsGoUpToConnectionlessWspOrWtpByTheirPort) {
  RunWdp([] {
    struct Case {
      UINT16 port;
      Layer layer;
    } kPorts[] = {{PORT_CL_PUSH, WSP},
                  {PORT_CL_BROWSER, WSP},
                  {PORT_BROWSER, WTP},
                  {PORT_SECURE_CL_BROWSER, WSP},
                  {PORT_SECURE_BROWSER, WTP},
                  {PORT_VCARD_RECEIVER, WSP},
                  {PORT_SECURE_VCALENDAR_RECEIVER, WSP},
                  {PORT_PROVISION_1, WSP},
                  {PORT_PROVISION_2, WSP},
                  {PORT_SECURE_CL_PUSH, WTP},
                  {9208, WTP},
                  {1, WTP}};
    for (const Case& c : kPorts) {
      gDeliveries.clear();
      Socket source = {};
      source.type = GSM_SMS_MSISDN;
      std::strcpy(reinterpret_cast<char*>(source.address.msisdn), "+4917:+4916");
      source.port = 9200;
      Socket dest = source;
      dest.port = c.port;
      auto* p = static_cast<UINT8*>(MemAlloc(2));
      p[0] = 0xAB;
      p[1] = 0xCD;
      __WdpDataInd(source, dest, p, 2, FALSE);
      ASSERT_EQ(gDeliveries.size(), 1u) << c.port;
      EXPECT_EQ(gDeliveries[0].layer, c.layer) << c.port;
      EXPECT_EQ(gDeliveries[0].bytes, "\xAB\xCD");
      EXPECT_EQ(gDeliveries[0].dest.port, c.port);
      EXPECT_STREQ(reinterpret_cast<char*>(gDeliveries[0].source.address.msisdn), "+4917:+4916");
      EXPECT_EQ(gDeliveries[0].heapSize, 2u);
    }
    // With no layer registered the datagram is dropped and freed.
    WdpSetUpperLayer(nullptr);
    gDeliveries.clear();
    Socket s = Loopback(PORT_BROWSER);
    UINT8* pooled = WapAllocateBuffer(&gWAPRcvBuffersPool);
    __WdpDataInd(s, s, pooled, 10, TRUE);
    __WdpDataInd(s, s, static_cast<UINT8*>(MemAlloc(5)), 5, FALSE);
    EXPECT_TRUE(gDeliveries.empty());
  });
}

void NotifyPush(INT32 event) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_IP_PUSH_ASYNC;
  e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
  e->event = event;
  e->param = static_cast<UINT32>(wapnet::kBearer);
  WmSendEvent(&ev);
  evplatform::DrainEvents();
}

TEST(WdpPush, ThePushSocketLivesFromTheBearerNoticesAndPassesPushesUpOnPort2948) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWdp([&] {
    ASSERT_EQ(gPushSockfd, SOCKET_NONEXIST);
    NotifyPush(PROTO_BEARER_STARTED);
    ASSERT_NE(gPushSockfd, SOCKET_NONEXIST);
    const HSocket first = gPushSockfd;
    EXPECT_EQ(pSocketSvc->sockInfo[first].message & 0xFFFF, PROTO_WAP_PUSH_ASYNC);
    // A second notice replaces the socket; the new one is bound to the push
    // port and watched at once, while the old one may still be closing.
    NotifyPush(PROTO_BEARER_STARTED);
    ASSERT_NE(gPushSockfd, SOCKET_NONEXIST);
    if (gPushSockfd != first) {
      EXPECT_NE(pSocketSvc->sockInfo[first].sockState, SOCKET_STATE_USED);
    }
    EXPECT_EQ(pSocketSvc->sockInfo[gPushSockfd].message & 0xFFFF, PROTO_WAP_PUSH_ASYNC);

    peer.SendTo(PORT_CL_PUSH, "\x01\x06pushed");
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gDeliveries.empty(); }));
    const Delivery& d = gDeliveries[0];
    EXPECT_EQ(d.layer, WSP);
    EXPECT_EQ(d.bytes, "\x01\x06pushed");
    EXPECT_EQ(d.source.port, peer.Port());
    EXPECT_EQ(d.dest.port, PORT_CL_PUSH);
    EXPECT_EQ(d.dest.address.ipv4, WDP_DEFAULT_CLIENT_IPV4);
    EXPECT_TRUE(d.fBuf);

    const HSocket open = gPushSockfd;
    NotifyPush(PROTO_BEARER_STOPPING);
    EXPECT_EQ(gPushSockfd, SOCKET_NONEXIST);
    EXPECT_NE(pSocketSvc->sockInfo[open].sockState, SOCKET_STATE_USED);
  });
}

}  // namespace

namespace {

// The short messages the SMS bearer handed to the telephony service.
std::vector<TapiNetText> SentSms() {
  std::vector<TapiNetText> out;
  for (const TapiTraceEntry& e : TapiTraceEntries()) {
    if (e.line.rfind("TapiSendNetText(", 0) != 0 || e.record.size() != sizeof(TapiNetText))
      continue;
    TapiNetText m;
    std::memcpy(&m, e.record.data(), sizeof m);
    out.push_back(m);
  }
  return out;
}

Bytes UserData(const TapiNetText& m) {
  return Bytes(reinterpret_cast<const char*>(m.szData), m.msgLength);
}

// A WDP short message arriving from +4917 (international, without its
// "+") through the centre 4916: stored and announced; the bearer's answer.
void Arrive(const Bytes& userData) {
  static TapiNetText m;
  std::memset(&m, 0, sizeof m);
  m.msgType = TAPI_NETTEXT_MSG_WDP;
  m.header.origAddress.ton = 1;
  std::strcpy(m.header.origAddress.szAddress, "4917");
  std::strcpy(m.header.scAddress.szAddress, "+4916");
  ASSERT_LE(userData.size(), sizeof m.szData);
  std::memcpy(m.szData, userData.data(), userData.size());
  m.msgLength = static_cast<UINT8>(userData.size());
  const HNetText h = TapiAddNetText(TAPI_NETTEXT_MSG_WDP, &m);
  ASSERT_GT(h, 0);
  EXPECT_EQ(TapiDeliverEvent(TAPI_NETTEXT_WDP, TAPI_EVENT_NETTEXT_INCOM, h, 0), 1);
  Settle(20);
}

void SentStatus(ULONG result) {
  EXPECT_EQ(TapiDeliverEvent(TAPI_NETTEXT_WDP, TAPI_EVENT_NETTEXT_SENTSTATUS, 1, result), 1);
  Settle(20);
}

Bytes Pattern(size_t n, int seed = 0) {
  Bytes b(n, '\0');
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return b;
}

Bytes PortHeader(UINT16 des, UINT16 org) {
  return Bytes{char(6),          char(5),        char(4),         char(des >> 8),
               char(des & 0xFF), char(org >> 8), char(org & 0xFF)};
}

// Port and 8-bit concatenation elements.
Bytes PieceHeader(UINT8 ref, UINT8 total, UINT8 seq, UINT16 des = PORT_BROWSER, UINT16 org = 9200) {
  Bytes h = PortHeader(des, org);
  h[0] = 11;
  h += Bytes{char(0), char(3), char(ref), char(total), char(seq)};
  return h;
}

Socket SmsSocket(const char* number, UINT16 port) {
  Socket s = {};
  s.type = GSM_SMS_MSISDN;
  std::strcpy(reinterpret_cast<char*>(s.address.msisdn), number);
  s.port = port;
  return s;
}

// Sends a heap datagram from the phone (port 9200) to +4930 port 9201; a
// datagram not handed over (TRUE) is the caller's, and freed here as the
// layers above free theirs.
BOOL SendSms(const Bytes& bytes) {
  auto* p = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(bytes.size())));
  std::memcpy(p, bytes.data(), bytes.size());
  const BOOL refused = WdpSendTo(SmsSocket("+4900", 9200), SmsSocket("+4930", PORT_BROWSER), p,
                                 static_cast<UINT32>(bytes.size()), FALSE);
  if (refused) MemFree(p);
  return refused;
}

}  // namespace

TEST(WdpSms, DatagramsAreSentWholeOrInPiecesOfA128Bytes) {
  RunWdp([] {
    // The WAP service's creation made the bearer's handler, a client of the
    // WDP short messages.
    EXPECT_NE(WmGetEventHandlerByName(EHN_WDPGSMSMS), INVALID_HOBJ);
    EXPECT_EQ(TapiSvcClients(TAPI_NETTEXT_WDP), 1);
    TapiSvcNetTextSettings settings = {};
    std::strcpy(settings.serviceCenter.szAddress, "00491710");
    settings.priority = 2;
    TapiSvcSetNetTextSettings(settings);

    // 133 bytes fit one message behind the 7-byte port header.
    const Bytes one = Pattern(133);
    EXPECT_FALSE(SendSms(one));
    std::vector<TapiNetText> sent = SentSms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(UserData(sent[0]), PortHeader(PORT_BROWSER, 9200) + one);
    EXPECT_EQ(sent[0].msgType, TAPI_NETTEXT_MSG_WDP);
    EXPECT_EQ(sent[0].header.msgStatus, TAPI_NETTEXT_STATUS_SENT);
    EXPECT_STREQ(sent[0].header.origAddress.szAddress, "+4900");
    EXPECT_STREQ(sent[0].header.destAddress.szAddress, "+4930");
    EXPECT_STREQ(sent[0].header.scAddress.szAddress, "+491710");
    EXPECT_EQ(sent[0].header.priority, 2);
    EXPECT_EQ(sent[0].header.validity.vpValue, 255u);
    EXPECT_EQ(sent[0].header.dcs.classType, TAPI_NETTEXT_CLASS_NONE);

    // 134 bytes: two messages of 128 and 6, the second once the first has
    // gone; each split datagram takes the next reference.
    for (UINT8 ref : {1, 2}) {
      TapiTraceClear();
      const Bytes two = Pattern(134, ref);
      EXPECT_FALSE(SendSms(two));
      ASSERT_EQ(SentSms().size(), 1u);
      // A datagram while one is still being sent is refused.
      EXPECT_TRUE(SendSms("busy"));
      SentStatus(0);
      sent = SentSms();
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(UserData(sent[0]), PieceHeader(ref, 2, 1) + two.substr(0, 128));
      EXPECT_EQ(UserData(sent[1]), PieceHeader(ref, 2, 2) + two.substr(128));
      SentStatus(0);
      EXPECT_EQ(SentSms().size(), 2u);
    }

    // A failed message ends its datagram; the next one starts afresh.
    TapiTraceClear();
    EXPECT_FALSE(SendSms(Pattern(300)));
    SentStatus(1);
    EXPECT_EQ(SentSms().size(), 1u);
    EXPECT_FALSE(SendSms("next"));
    sent = SentSms();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(UserData(sent[1]), PortHeader(PORT_BROWSER, 9200) + "next");
  });
}

TEST(WdpSms, PiecesAreReassembledInTheirOrder) {
  RunWdp([] {
    const Bytes a = Pattern(128, 1), b = Pattern(128, 2), c = Pattern(20, 3);
    Arrive(PieceHeader(7, 3, 2) + b);
    Arrive(PieceHeader(7, 3, 3) + c);
    EXPECT_TRUE(gDeliveries.empty());
    Arrive(PieceHeader(7, 3, 1) + a);
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].layer, WTP);
    EXPECT_EQ(gDeliveries[0].bytes, a + b + c);
    EXPECT_EQ(gDeliveries[0].source.port, 9200);
    EXPECT_EQ(gDeliveries[0].dest.port, PORT_BROWSER);
    EXPECT_STREQ(reinterpret_cast<char*>(gDeliveries[0].source.address.msisdn), "+4916:+4917");
    for (const WdpSmsData& d : gRcvData) EXPECT_EQ(d.status, WDP_GSM_SMS_IDLE);

    // A piece numbered 0 is kept aside, unanswered; the datagram of pieces
    // 1 and 2 is delivered without it.
    gDeliveries.clear();
    Arrive(PieceHeader(8, 2, 0) + "zero");
    EXPECT_TRUE(gDeliveries.empty());
    Arrive(PieceHeader(8, 2, 2) + "two");
    Arrive(PieceHeader(8, 2, 1) + "one-");
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].bytes, "one-two");
    EXPECT_TRUE(SentSms().empty());

    // A 16-bit reference and the text header's keyword in any case.
    gDeliveries.clear();
    Bytes wide = PortHeader(PORT_BROWSER, 9200);
    wide[0] = 12;
    wide += Bytes{char(8), char(4), char(0x12), char(0x34), char(2), char(2)};
    Arrive(wide + "tail");
    wide[wide.size() - 1] = 1;
    Arrive(wide + "head-");
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].bytes, "head-tail");

    // "//SCK", destination 2948, originator 9200, a space, ten bytes.
    gDeliveries.clear();
    Arrive(Bytes("//sck") + "\x0B\x84\x23\xF0 0123456789");
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].layer, WSP);
    EXPECT_EQ(gDeliveries[0].dest.port, PORT_CL_PUSH);
    EXPECT_EQ(gDeliveries[0].source.port, 9200);
    EXPECT_EQ(gDeliveries[0].bytes, "0123456789");

    // Data that begin like a concatenation element after a header holding
    // only the port element are data.
    gDeliveries.clear();
    Arrive(PortHeader(PORT_BROWSER, 9200) + Bytes("\x00\x03\x01\x02\x01", 5));
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].bytes, Bytes("\x00\x03\x01\x02\x01", 5));
    EXPECT_TRUE(SentSms().empty());
  });
}

TEST(WdpSms, RefusedMessagesAreAnsweredWithWcmp) {
  // The answer goes back to +4917 from the (empty) destination number: the
  // address block is the type and a 0.
  struct Case {
    const char* name;
    Bytes userData;
    Bytes answer;  // user data of the WCMP message; empty: no answer
  } kCases[] = {
      {"text header port 0", Bytes("//SCK\x00\x00\x23\xF0 data", 14),
       Bytes("\x0A\x09\x08\x33\x04\x00\x00\x00\x00\x03\x00", 11)},
      {"150 data bytes", PortHeader(PORT_BROWSER, 9200) + Pattern(150),
       Bytes("\x0C\x09\x0A\x3C\x00\xF1\x23\xF0\x23\x03\x00\x8C\x00", 13)},
      {"unknown element", Bytes("\x02\x07\x00zz", 5),
       Bytes("\x10\x09\x0E\x36\x00\x00\x00\x00\x00\x03\x00\x01\x02\x07\x00zz", 17)},
      {"no data", PortHeader(PORT_BROWSER, 9200),
       Bytes("\x12\x09\x10\x36\x00\xF1\x23\xF0\x23\x03\x00\x01", 12) +
           PortHeader(PORT_BROWSER, 9200)},
      {"piece 82", PieceHeader(1, 90, 82) + "x",
       Bytes("\x0A\x09\x08\x3D\x01\xF1\x23\xF0\x23\x03\x00", 11)},
      {"echo request", Bytes("\x07\x09\x05\xB2\x00\x00\x01\x00\x01", 9),
       Bytes("\x0E\x09\x0C\xB3\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00", 15)},
      {"echo reply", Bytes("\x07\x09\x05\xB3\x00\x00\x01\x00\x01", 9), Bytes()},
      {"WCMP of length 0", Bytes("\x02\x09\x00", 3), Bytes()},
  };
  RunWdp([&] {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      TapiTraceClear();
      Arrive(c.userData);
      EXPECT_TRUE(gDeliveries.empty());
      const std::vector<TapiNetText> sent = SentSms();
      if (c.answer.empty()) {
        EXPECT_TRUE(sent.empty());
        continue;
      }
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(UserData(sent[0]), c.answer);
      EXPECT_STREQ(sent[0].header.destAddress.szAddress, "+4917");
      EXPECT_STREQ(sent[0].header.origAddress.szAddress, "");
      for (const WdpSmsData& d : gRcvData) EXPECT_EQ(d.status, WDP_GSM_SMS_IDLE);
    }
  });
}

TEST(WdpSms, SixDatagramsAreReassembledAtATimeAndAStalledOneTimesOut) {
  RunWdp([] {
    for (UINT8 ref = 1; ref <= 6; ++ref) Arrive(PieceHeader(ref, 2, 1) + "first");
    for (const WdpSmsData& d : gRcvData) EXPECT_EQ(d.status, WDP_GSM_SMS_RECEIVED);
    // A seventh datagram and a whole one find no state: refused unanswered.
    Arrive(PieceHeader(9, 2, 1) + "first");
    Arrive(PortHeader(PORT_BROWSER, 9200) + "whole");
    EXPECT_TRUE(gDeliveries.empty());
    EXPECT_TRUE(SentSms().empty());
    // The states kept their pieces: the second piece of datagram 3 ends it.
    Arrive(PieceHeader(3, 2, 2) + "-second");
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].bytes, "first-second");

    // The other five are given up 120 s after their last piece (on the
    // timers' clock of 1,024 ticks a second: 122.9 s), each with a
    // reassembly failure; a new piece restarts its datagram's clock.
    Settle(60000);
    Arrive(PieceHeader(5, 2, 1) + "again");
    Settle(62000);
    EXPECT_EQ(SentSms().size(), 0u);
    Settle(2000);
    EXPECT_EQ(SentSms().size(), 4u);
    Settle(60000);
    const std::vector<TapiNetText> sent = SentSms();
    ASSERT_EQ(sent.size(), 5u);
    for (const TapiNetText& m : sent)
      EXPECT_EQ(UserData(m), Bytes("\x0A\x09\x08\x3D\x01\xF1\x23\xF0\x23\x03\x00", 11));
    for (const WdpSmsData& d : gRcvData) EXPECT_EQ(d.status, WDP_GSM_SMS_IDLE);
  });
}
