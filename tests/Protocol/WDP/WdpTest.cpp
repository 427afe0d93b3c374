// WDP over UDP against a scripted peer on the loopback network: the client
// socket slots, the answers routed up by the port a slot last sent from,
// where a received datagram is placed (pool buffer or a heap block of its
// size), the bearer switch of the send entries, the upward route of SMS
// datagrams, and the push socket opened and closed by the bearer notices
// "ProtoInd" is sent.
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

namespace {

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

// A datagram of the bytes in a send-pool buffer, at its end.
UINT8* InSendPool(const Bytes& bytes) {
  UINT8* buffer = WapAllocateBuffer(&gWAPSendBuffersPool);
  EXPECT_NE(buffer, nullptr);
  UINT8* p = buffer + WAP_BUFFER_SIZE - bytes.size();
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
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

TEST(WdpSend, TheBearerSwitchHandsOnlyIpDatagramsToASocket) {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::ExpectReports(ASSERTION_REQUIRE, "pUnitData != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "unitdataSize != 0");
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWdp([&] {
    const INT32 slot = OpenAndSend(peer, PORT_BROWSER, "first");
    // Not handed over (TRUE): the data stays with the caller.
    const UINT8 kTypes[] = {GSM_USSD_MSISDN,      GSM_SMS_MSISDN, ANY_ANY_IPV6,       GSM_GPRS_IPV4,
                            GSM_USSD_SERVICECODE, ANY_PSD_IPV4,   IS95CDMA_SMS_MSISDN};
    for (UINT8 type : kTypes) {
      Socket dest = Loopback(peer.Port());
      dest.type = static_cast<ProtoNBA>(type);
      auto* p = static_cast<UINT8*>(MemAlloc(4));
      std::memcpy(p, "nope", 4);
      EXPECT_TRUE(WdpSendToEx(Loopback(PORT_BROWSER), dest, p, 4, FALSE, slot)) << int(type);
      EXPECT_TRUE(WdpSendTo(Loopback(PORT_BROWSER), dest, p, 4, FALSE)) << int(type);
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
    // A second notice replaces the socket.
    NotifyPush(PROTO_BEARER_STARTED);
    ASSERT_NE(gPushSockfd, SOCKET_NONEXIST);
    if (gPushSockfd != first) {
      EXPECT_NE(pSocketSvc->sockInfo[first].sockState, SOCKET_STATE_USED);
    }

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
