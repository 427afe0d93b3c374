// The transaction layer against a scripted WAP peer on the loopback
// network: initiator transactions of the three classes with their retries,
// hold-on, TID verification and aborts; responder transactions started by
// the peer; the send queue and concatenated datagrams; the routing of bad
// PDUs; segmented sending with group acknowledgements, the peer's delay
// between groups and selective retransmission, and the reassembly of a
// segmented Result with a Nack for the missing packet, a Nack never
// answered and a full reassembly table; a Nack naming more packets than it
// may and a concatenation entry with a two-octet length. The session layer above is
// replaced by a recorder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "Socket.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WtpInternal.h"

namespace {

using wapnet::InSendPool;
using wapnet::Loopback;
using wapnet::RunWapNet;
using wapnet::Settle;
using wapnet::WaitUntil;
using wappeer::Bytes;
using wappeer::Octets;
using wappeer::Pattern;
using wappeer::UdpPeer;

enum Kind { INVOKE_IND, INVOKE_CNF, RESULT_IND, RESULT_CNF, ABORT_IND };

struct Up {
  Kind kind;
  UINT16 handle;
  Bytes data;
  UINT8 code;  // abort code, or the class of an Invoke
  BOOL fAck;
};

std::vector<Up> gUp;

Bytes Take(UINT8* p, UINT32 n, BOOL fBuf) {
  Bytes b = p != nullptr ? Bytes(reinterpret_cast<char*>(p), n) : Bytes();
  if (p != nullptr && n != 0) WtpFree(p, fBuf, WTP_POOL_RCV);
  return b;
}

const WtpUpperLayer kRecorder = {
    [](Socket, Socket, BOOL fAck, UINT8* p, UINT32 n, BOOL f, UINT8 cls, TransactionId h) {
      gUp.push_back({INVOKE_IND, h, Take(p, n, f), cls, fAck});
    },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId h) {
      gUp.push_back({INVOKE_CNF, h, Take(p, n, f), 0, FALSE});
    },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId h) {
      gUp.push_back({RESULT_IND, h, Take(p, n, f), 0, FALSE});
    },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId h) {
      gUp.push_back({RESULT_CNF, h, Take(p, n, f), 0, FALSE});
    },
    [](UINT8 code, TransactionId h) {
      gUp.push_back({ABORT_IND, h, Bytes(), code, FALSE});
    },
    nullptr,
};

// The phone's end of every transaction: the browser port of WTP.
constexpr UINT16 kLocal = PORT_BROWSER;

struct Phone {
  UdpPeer& peer;
  INT32 slot = -1;

  // Datagrams the peer got so far.
  size_t Seen() const { return peer.Count(); }
  Bytes At(size_t i) const { return peer.Received().at(i).bytes; }
  bool WaitFor(size_t n) {
    return WaitUntil([&] { return peer.Count() >= n; });
  }
  // Sends bytes from the peer to the phone's socket.
  void FromPeer(const Bytes& b) { peer.SendTo(peer.LastSender(), b); }
  // The handle of a new initiator transaction.
  UINT16 Invoke(const Bytes& data, UINT8 cls, BOOL fAck = FALSE) {
    auto* p = static_cast<UINT8*>(MemAlloc(data.size()));
    std::memcpy(p, data.data(), data.size());
    TransactionId h = 0xFFFF;
    const UINT32 r = WtpTrInvoke(Loopback(kLocal), Loopback(peer.Port()), fAck, p,
                                 static_cast<UINT32>(data.size()), FALSE, cls, &h, slot);
    EXPECT_EQ(r, WTP_RESULT_OK);
    if (r != WTP_RESULT_OK) MemFree(p);
    return h;
  }
  // An initiator transaction as the peer sees it open: its handle and its
  // Invoke, datagram `at`, once the peer holds `count` datagrams in all;
  // `ok` is false when they never came.
  struct Opened {
    UINT16 h;
    Bytes inv;
    bool ok;
  };
  Opened Open(const Bytes& data, UINT8 cls, size_t count, size_t at = 0, BOOL fAck = FALSE) {
    Opened o{Invoke(data, cls, fAck), Bytes(), WaitFor(count)};
    if (o.ok) o.inv = At(at);
    return o;
  }
};

// The network run with the recorder above WTP and WDP's slot 0 open.
void RunWtp(UdpPeer& peer, const std::function<void(Phone&)>& body) {
  RunWapNet([&] {
    WtpSetUpperLayer(&kRecorder);
    gUp.clear();
    Phone phone{peer};
    phone.slot = WdpInitEx(ANY_ANY_IPV4, wapnet::kBearer);
    ASSERT_EQ(phone.slot, 0);
    body(phone);
    // Whatever is left ends here, so that nothing is held after the run.
    for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
      if (aWtp[i].fUsed) WtpAbortTransaction(static_cast<UINT16>(i));
    }
    for (Queue& q : queue) {
      if (q.fUsed) WtpEmptyQueue(&q);
    }
    Settle(20);
    SocketClose(wdpSocket[0].hClientSock);
    WdpSockUnloadEx(0);
  });
}

UINT8 Tid0(const Bytes& pdu) { return static_cast<UINT8>(pdu[1]); }
UINT8 Tid1(const Bytes& pdu) { return static_cast<UINT8>(pdu[2]); }
int First(const Bytes& pdu) { return static_cast<UINT8>(pdu[0]); }

// The TID octets of an initiator transaction as the responder answers it.
Bytes PeerTid(const Bytes& invoke) { return Octets({Tid0(invoke) | 0x80, Tid1(invoke)}); }

TEST(WtpInitiator, AClassOneInvokeNeverAnsweredIsSentSevenTimesThenAborted) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, first, ok] = phone.Open("hello", CLASSTYPE_1, 1);
    ASSERT_TRUE(ok);
    // Invoke, TTR (SAR allowed, so GTR clear), TID 1, version 0, class 1.
    EXPECT_EQ(first, Octets({0x0A, 0x00, 0x01, 0x01}) + "hello");
    for (size_t i = 1; i <= 6; ++i) {
      Settle(6900);
      EXPECT_EQ(phone.Seen(), i);
      Settle(200);
      ASSERT_TRUE(phone.WaitFor(i + 1)) << i;
      EXPECT_EQ(First(phone.At(i)), 0x0B) << "RID set on the retransmission " << i;
    }
    EXPECT_TRUE(gUp.empty());
    Settle(7100);
    ASSERT_TRUE(phone.WaitFor(8));
    EXPECT_EQ(phone.At(7), Octets({0x20, 0x00, 0x01, ABORTCODE_P_NO_RESPONSE}));
    ASSERT_EQ(gUp.size(), 1u);
    EXPECT_EQ(gUp[0].kind, ABORT_IND);
    EXPECT_EQ(gUp[0].code, ABORTCODE_P_NO_RESPONSE);
    EXPECT_EQ(gUp[0].handle, h);
    EXPECT_FALSE(aWtp[h].fUsed);
  });
}

TEST(WtpInitiator, AClassTwoResultIsAcknowledgedWithExitInfoAndAgainWhenResent) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    // A Result without a prior Ack: the Invoke is confirmed first.
    phone.FromPeer(Octets({0x12}) + PeerTid(inv) + "reply body");
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
    EXPECT_EQ(gUp[1].kind, RESULT_IND);
    EXPECT_EQ(gUp[1].data, "reply body");
    EXPECT_EQ(gUp[1].handle, h);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_RESP_WAIT);

    // Exit info beyond what one transmit buffer may carry is refused.
    static UINT8 big[1346];
    EXPECT_EQ(WtpTrResultRes(big, sizeof big, FALSE, h), WTP_ERR_TOO_LARGE);
    auto* info = static_cast<UINT8*>(MemAlloc(10));
    std::memcpy(info, "0123456789", 10);
    EXPECT_EQ(WtpTrResultRes(info, 10, FALSE, h), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(2));
    const Bytes ack = Octets({0x98, Tid0(inv), Tid1(inv), 0x0C, 0x0A}) + "0123456789";
    EXPECT_EQ(phone.At(1), ack);
    // The last Ack may be lost: the transaction waits, and a Result sent
    // again (RID) is acknowledged again with the same exit info; one
    // without RID is a late copy and is not answered.
    EXPECT_TRUE(aWtp[h].fUsed);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_WAIT_TIMEOUT);
    Settle(5000);
    phone.FromPeer(Octets({0x13}) + PeerTid(inv) + "reply body");
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), ack);
    phone.FromPeer(Octets({0x12}) + PeerTid(inv) + "reply body");
    Settle(100);
    EXPECT_EQ(phone.Seen(), 3u);
    EXPECT_EQ(gUp.size(), 2u) << "nothing more reaches the user";
    // The wait ends 40 s after the Ack, and the transaction with it.
    Settle(33000);
    EXPECT_TRUE(aWtp[h].fUsed);
    Settle(3000);
    EXPECT_FALSE(aWtp[h].fUsed);
    EXPECT_EQ(phone.Seen(), 3u);
  });
}

// A Result resent for a transaction that has ended meets no entity: it is
// acknowledged, plainly, only through a live transaction with the same
// peer, and left unanswered when there is none. This is why the last Ack
// of a Result is repeated from the wait that follows it.
TEST(WtpInitiator, AResultResentAfterItsTransactionEndedIsAckedOnlyThroughALiveOne) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [a, invA, okA] = phone.Open("GET a", CLASSTYPE_2, 1);
    ASSERT_TRUE(okA);
    phone.FromPeer(Octets({0x12}) + PeerTid(invA) + "reply a");
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    auto* info = static_cast<UINT8*>(MemAlloc(4));
    std::memcpy(info, "exit", 4);
    ASSERT_EQ(WtpTrResultRes(info, 4, FALSE, a), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(2));
    Settle(41000);
    ASSERT_FALSE(aWtp[a].fUsed);

    // No transaction with the peer: the resent Result gets no answer.
    const Bytes resent = Octets({0x13}) + PeerTid(invA) + "reply a";
    phone.FromPeer(resent);
    Settle(100);
    EXPECT_EQ(phone.Seen(), 2u);

    // A transaction with the peer, held on: its socket carries a plain Ack
    // of the ended one, without the exit info the first Ack had; a copy
    // without RID is not answered.
    const auto [b, invB, okB] = phone.Open("GET b", CLASSTYPE_2, 3, 2);
    ASSERT_TRUE(okB);
    phone.FromPeer(Octets({0x18}) + PeerTid(invB));
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 3; }));
    phone.FromPeer(resent);
    ASSERT_TRUE(phone.WaitFor(4));
    EXPECT_EQ(phone.At(3), Octets({0x18, Tid0(invA), Tid1(invA)}));
    phone.FromPeer(Octets({0x12}) + PeerTid(invA) + "reply a");
    Settle(100);
    EXPECT_EQ(phone.Seen(), 4u);
    EXPECT_EQ(gUp.size(), 3u) << "nothing of the ended transaction reaches the user";
    EXPECT_TRUE(aWtp[b].fUsed);
    EXPECT_EQ(aWtp[b].state, WTPSTATE_INIT_RESULT_WAIT);
  });
}

// With user acknowledgement a segmented Result is not acknowledged when its
// last packet arrives: the Ack of the last group is the one of TR-Result.res
// (with the PSN of the last packet), sent when the user took the result, and
// sent again for the last packet resent after it.
TEST(WtpReassembly, WithUserAcknowledgementTheLastGroupIsAcknowledgedByTheResultResponse) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1, 0, TRUE);
    ASSERT_TRUE(ok);
    EXPECT_EQ(static_cast<UINT8>(inv[3]), 0x12) << "U/P set, class 2";
    const Bytes t = PeerTid(inv);
    const Bytes part[3] = {Pattern(1000, 1), Pattern(1346, 2), Pattern(300, 3)};
    phone.FromPeer(Octets({0x10}) + t + part[0]);                // Result, PSN 0
    phone.FromPeer(Octets({0x30}) + t + Octets({1}) + part[1]);  // Segmented Result 1
    phone.FromPeer(Octets({0x32}) + t + Octets({2}) + part[2]);  // 2, TTR
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[1].kind, RESULT_IND);
    EXPECT_EQ(gUp[1].data, part[0] + part[1] + part[2]);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_RESP_WAIT);
    Settle(100);
    EXPECT_EQ(phone.Seen(), 1u) << "the last group waits for the user";
    // The responder resends the last packet meanwhile: still the user's.
    phone.FromPeer(Octets({0x33}) + t + Octets({2}) + part[2]);
    Settle(100);
    EXPECT_EQ(phone.Seen(), 1u);
    for (const ReassemblePdu& r : aReasmPdu) EXPECT_FALSE(r.fUsed) << "nothing stored again";

    EXPECT_EQ(WtpTrResultRes(nullptr, 0, FALSE, h), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(2));
    const Bytes ack = Octets({0x98, Tid0(inv), Tid1(inv), 0x19, 0x02});
    EXPECT_EQ(phone.At(1), ack) << "Ack with the PSN TPI of the last packet";
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_WAIT_TIMEOUT);
    phone.FromPeer(Octets({0x33}) + t + Octets({2}) + part[2]);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), ack);
    for (const ReassemblePdu& r : aReasmPdu) EXPECT_FALSE(r.fUsed);
    EXPECT_EQ(gUp.size(), 2u);
    Settle(42000);
    EXPECT_FALSE(aWtp[h].fUsed);
  });
}

TEST(WtpInitiator, HoldOnAckConfirmsAtOnceAndAbortsAfterSixtySeconds) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    phone.FromPeer(Octets({0x18}) + PeerTid(inv));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
    EXPECT_TRUE(aWtp[h].fHoldOn);
    Settle(59800);
    EXPECT_EQ(phone.Seen(), 1u) << "no Invoke is retransmitted after a hold-on";
    Settle(400);
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(First(phone.At(1)), 0x20);
    ASSERT_EQ(gUp.size(), 2u);
    EXPECT_EQ(gUp[1].kind, ABORT_IND);
    EXPECT_EQ(gUp[1].code, ABORTCODE_P_NO_RESPONSE);
  });
}

TEST(WtpInitiator, TidVerificationIsAnsweredWithTokAndRetriedAsAck) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_1, 1);
    ASSERT_TRUE(ok);
    phone.FromPeer(Octets({0x1C}) + PeerTid(inv));  // Ack with Tve
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x1C, Tid0(inv), Tid1(inv)}));
    Settle(7010);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x1D, Tid0(inv), Tid1(inv)})) << "the Ack again, not the Invoke";
    // The plain Ack then ends the class 1 transaction.
    phone.FromPeer(Octets({0x18}) + PeerTid(inv));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
  });
}

TEST(WtpInitiator, AbortsFromThePeerAndAbortRequests) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    // Segmentation not implemented: the Invoke goes again and the
    // transaction goes on.
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    phone.FromPeer(Octets({0x20}) + PeerTid(inv) + Octets({ABORTCODE_P_NOT_IMPLEMENTED_SAR}));
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(First(phone.At(1)), 0x0E) << "GTR and TTR set without segmentation";
    EXPECT_TRUE(aWtp[h].fUsed);
    EXPECT_TRUE(gUp.empty());
    // Any other reason ends it with that reason.
    phone.FromPeer(Octets({0x21}) + PeerTid(inv) + Octets({ABORTCODE_U_PEER_REQ}));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, ABORT_IND);
    EXPECT_EQ(gUp[0].code, ABORTCODE_U_PEER_REQ);
    EXPECT_FALSE(aWtp[h].fUsed);

    const auto [h2, inv2, ok2] = phone.Open("GET", CLASSTYPE_2, 3, 2);
    ASSERT_TRUE(ok2);
    EXPECT_EQ(WtpTrAbort(100, h2), WTP_ERR_BAD_ARG);
    EXPECT_TRUE(aWtp[h2].fUsed);
    EXPECT_EQ(WtpTrAbort(ABORTCODE_U_USER_REQ, h2), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(4));
    EXPECT_EQ(phone.At(3), Octets({0x21, Tid0(inv2), Tid1(inv2), 0xE9}));
    EXPECT_FALSE(aWtp[h2].fUsed);
    EXPECT_EQ(WtpTrAbort(ABORTCODE_U_USER_REQ, h2), WTP_ERR_NOT_FOUND);
    Settle(10000);
    EXPECT_EQ(phone.Seen(), 4u) << "nothing is retransmitted after the abort";
  });
}

TEST(WtpDatagrams, BadPduTypesAbortAndConcatenationsAreSplit) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const UINT16 a = phone.Invoke("one", CLASSTYPE_1);
    const UINT16 b = phone.Invoke("two", CLASSTYPE_1);
    ASSERT_TRUE(phone.WaitFor(2));
    const Bytes ia = phone.At(0);
    const Bytes ib = phone.At(1);
    // Two Acks in one datagram, each handled on its own.
    phone.FromPeer(Octets({0x00, 0x03, 0x18}) + PeerTid(ia) + Octets({0x03, 0x18}) + PeerTid(ib));
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[0].handle, a);
    EXPECT_EQ(gUp[1].handle, b);
    EXPECT_EQ(gUp[1].kind, INVOKE_CNF);

    // A PDU of type 0 for a live transaction: protocol-error abort.
    gUp.clear();
    const auto [c, ic, okc] = phone.Open("three", CLASSTYPE_2, 3, 2);
    ASSERT_TRUE(okc);
    phone.FromPeer(Octets({0x00 | 0x01}) + PeerTid(ic));  // not a concatenation
    phone.FromPeer(Octets({0x00, 0x00}));                 // a zero length: nothing
    phone.FromPeer(Octets({0x00, 0x03, 0x00}) + PeerTid(ic));
    ASSERT_TRUE(phone.WaitFor(4));
    EXPECT_EQ(phone.At(3), Octets({0x20, Tid0(ic), Tid1(ic), ABORTCODE_P_PROTO_ERR}));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, ABORT_IND);
    EXPECT_EQ(gUp[0].code, ABORTCODE_P_PROTO_ERR);
    EXPECT_EQ(gUp[0].handle, c);
    // A truncated entry and a Segmented Invoke with GTR and TTR both set
    // are dropped without an answer.
    phone.FromPeer(Octets({0x00, 0x81, 0x10, 0x08}));
    phone.FromPeer(Octets({0x2E, 0x00, 0x07, 0x01}) + "x");
    Settle(200);
    EXPECT_EQ(phone.Seen(), 4u);
    EXPECT_EQ(gUp.size(), 1u);
  });
}

// A concatenation entry whose length takes two octets (0x81 0x10: 272
// octets) carries a whole Result; the Ack in front of it is handled first.
TEST(WtpDatagrams, AConcatenatedPduOfTwoLengthOctetsIsTakenWhole) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    const Bytes result = Octets({0x12}) + PeerTid(inv) + Pattern(269);
    ASSERT_EQ(result.size(), 272u);
    phone.FromPeer(Octets({0x00, 0x03, 0x18}) + PeerTid(inv) + Octets({0x81, 0x10}) + result);
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
    EXPECT_EQ(gUp[1].kind, RESULT_IND);
    EXPECT_EQ(gUp[1].handle, h);
    EXPECT_EQ(gUp[1].data, Pattern(269));
  });
}

// A Result that is only its fixed header, alone in a datagram, in a
// concatenation or with RID set, is dropped without an answer; the
// transaction waits on and takes the real Result.
TEST(WtpDatagrams, AResultWithoutDataIsDroppedAndTheTransactionWaitsOn) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    const Bytes bare[] = {
        Octets({0x12}) + PeerTid(inv),
        Octets({0x00, 0x03, 0x12}) + PeerTid(inv),
        Octets({0x13}) + PeerTid(inv),
    };
    for (const Bytes& b : bare) phone.FromPeer(b);
    Settle(200);
    EXPECT_TRUE(gUp.empty());
    EXPECT_EQ(phone.Seen(), 1u);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_WAIT);

    phone.FromPeer(Octets({0x12}) + PeerTid(inv) + "ok");
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[1].kind, RESULT_IND);
    EXPECT_EQ(gUp[1].data, "ok");
  });
}

TEST(WtpResponder, AnInvokeFromThePeerIsIndicatedAndItsAckQueuedThenResentOnRid) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    // One send opens the way back to the phone's port.
    phone.Invoke("hi", CLASSTYPE_0);
    ASSERT_TRUE(phone.WaitFor(1));
    const Bytes invoke = Octets({0x0A, 0x00, 0x10, 0x01}) + "push";
    phone.FromPeer(invoke);
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    ASSERT_EQ(gUp[0].kind, INVOKE_IND);
    EXPECT_EQ(gUp[0].data, "push");
    EXPECT_EQ(gUp[0].code, CLASSTYPE_1);
    const UINT16 h = gUp[0].handle;
    EXPECT_EQ(aWtp[h].trId, 0x8010);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_INVOKE_RESP_WAIT);
    // The same Invoke again while the user has not answered: ignored.
    phone.FromPeer(Octets({0x0B, 0x00, 0x10, 0x01}) + "push");
    Settle(100);
    EXPECT_EQ(gUp.size(), 1u);
    EXPECT_EQ(phone.Seen(), 1u);

    // Exit info on the heap is refused for class 1; in a pool buffer it
    // goes with the queued Ack.
    UINT8 heapInfo[4] = {1, 2, 3, 4};
    EXPECT_EQ(WtpTrInvokeRes(heapInfo, 4, FALSE, h), WTP_ERR_TOO_LARGE);
    UINT8* buf = WapAllocateBuffer(&gWAPSendBuffersPool);
    UINT8* info = buf + WAP_BUFFER_SIZE - 20;
    std::memcpy(info, Pattern(20).data(), 20);
    // No transmit buffer for the Ack: refused, and the exit info stays the
    // caller's (its buffer still taken) for the answer given again.
    UINT8* others[2] = {WapAllocateBuffer(&gWAPSendBuffersPool),
                        WapAllocateBuffer(&gWAPSendBuffersPool)};
    EXPECT_EQ(WtpTrInvokeRes(info, 20, TRUE, h), WTP_ERR_NO_MEMORY);
    EXPECT_EQ(gWAPSendBuffersPool.buffer[0].state, USED) << "the caller's exit info";
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_INVOKE_RESP_WAIT);
    for (UINT8* p : others) WapFreeBuffer(p, &gWAPSendBuffersPool);
    EXPECT_EQ(WtpTrInvokeRes(info, 20, TRUE, h), WTP_RESULT_OK);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_WAIT_TIMEOUT);
    Settle(900);
    EXPECT_EQ(phone.Seen(), 1u) << "the Ack waits in the queue";
    Settle(200);
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x98, 0x80, 0x10, 0x0C, 0x14}) + Pattern(20));
    // A retransmitted Invoke is answered with the Ack again, RID set.
    phone.FromPeer(Octets({0x0B, 0x00, 0x10, 0x01}) + "push");
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x99, 0x80, 0x10, 0x0C, 0x14}) + Pattern(20));
    // Timer W ends it.
    Settle(40000);
    EXPECT_FALSE(aWtp[h].fUsed);
  });
}

TEST(WtpResponder, TidVerificationHoldsTheInvokeAndBadInvokesCreateNothing) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    phone.Invoke("hi", CLASSTYPE_0);
    ASSERT_TRUE(phone.WaitFor(1));
    // The first Invoke of an initiator is taken at once.
    phone.FromPeer(Octets({0x0A, 0x00, 0x10, 0x01}) + "first");
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    gUp.clear();
    // TIDnew set: verified first with Ack(Tve), held until Ack(Tok).
    phone.FromPeer(Octets({0x0A, 0x00, 0x30, 0x21}) + "held");
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x1C, 0x80, 0x30}));
    // Version 1: an Abort through the transaction of the same pair, and no
    // entity for it.
    phone.FromPeer(Octets({0x0A, 0x00, 0x20, 0x41}) + "v1");
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x20, 0x80, 0x20, ABORTCODE_P_WTP_VERSIONONE}));
    Settle(50);
    EXPECT_TRUE(gUp.empty());
    phone.FromPeer(Octets({0x1C, 0x00, 0x30}));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, INVOKE_IND);
    EXPECT_EQ(gUp[0].data, "held");
    int used = 0;
    for (const WtpEntity& e : aWtp) used += e.fUsed ? 1 : 0;
    EXPECT_EQ(used, 2) << "the first and the verified one, none for version 1";
  });
}

TEST(WtpQueue, AQueuedAckLeavesWithTheNextPduToThePeer) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const UINT16 h = phone.Invoke("x", CLASSTYPE_1);
    ASSERT_TRUE(phone.WaitFor(1));
    const Socket local = Loopback(kLocal);
    const Socket remote = Loopback(phone.peer.Port());
    auto queueAck = [&] {
      return WtpQueue(local, remote, h, InSendPool(Octets({0x18, 0x80, 0x44})), 3, TRUE);
    };
    EXPECT_EQ(queueAck(), WTP_RESULT_OK);
    EXPECT_EQ(queueAck(), WTP_RESULT_OK);  // kept once
    // A 60-octet Invoke to the same peer takes the Ack along.
    const Bytes invoke = Octets({0x0E, 0x00, 0x55, 0x00}) + Pattern(56);
    EXPECT_EQ(WtpSendAll(local, remote, h, InSendPool(invoke), 60, TRUE), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x00, 0x03, 0x18, 0x80, 0x44, 0x3C}) + invoke);
    for (const Queue& q : queue) EXPECT_FALSE(q.fUsed);
    // Alone, a queued Ack leaves bare when its time is up.
    EXPECT_EQ(queueAck(), WTP_RESULT_OK);
    Settle(1010);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x18, 0x80, 0x44}));

    // Two Acks queued, then a PDU too large to take them along (9 octets
    // queued, 1,345 with their 2-octet prefix: over one buffer): the Acks
    // leave first, framed as the concatenation they are, and the PDU after
    // them on its own.
    const Bytes ack2 = Octets({0x18, 0x80, 0x45});
    EXPECT_EQ(queueAck(), WTP_RESULT_OK);
    EXPECT_EQ(WtpQueue(local, remote, h, InSendPool(ack2), 3, TRUE), WTP_RESULT_OK);
    const Bytes large = Octets({0x0E, 0x00, 0x56, 0x00}) + Pattern(1341);
    EXPECT_EQ(WtpSendAll(local, remote, h, InSendPool(large), 1345, TRUE), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(5));
    EXPECT_EQ(phone.At(3), Octets({0x00, 0x03, 0x18, 0x80, 0x44, 0x03}) + ack2);
    EXPECT_EQ(phone.At(4), large);
    for (const Queue& q : queue) EXPECT_FALSE(q.fUsed);
  });
}

TEST(WtpResponder, AClassTwoInvokeIsHeldOnAnsweredWithAResultAndItsAckConfirmed) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    phone.Invoke("hi", CLASSTYPE_0);
    ASSERT_TRUE(phone.WaitFor(1));
    phone.FromPeer(Octets({0x0A, 0x00, 0x40, 0x02}) + "get");
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    const UINT16 h = gUp[0].handle;
    EXPECT_EQ(gUp[0].code, CLASSTYPE_2);
    // No answer from the user in 2,000 ms: a hold-on Ack.
    Settle(1900);
    EXPECT_EQ(phone.Seen(), 1u);
    Settle(200);
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x18, 0x80, 0x40}));
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_RESULT_WAIT);
    // The Result, resent with RID after 9,000 ms without an Ack.
    auto* result = static_cast<UINT8*>(MemAlloc(6));
    std::memcpy(result, "answer", 6);
    EXPECT_EQ(WtpTrResult(result, 6, FALSE, h), WTP_RESULT_OK);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x12, 0x80, 0x40}) + "answer");
    Settle(9100);
    ASSERT_TRUE(phone.WaitFor(4));
    EXPECT_EQ(phone.At(3), Octets({0x13, 0x80, 0x40}) + "answer");
    // The initiator's Ack confirms it.
    phone.FromPeer(Octets({0x18, 0x00, 0x40}));
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[1].kind, RESULT_CNF);
    EXPECT_EQ(gUp[1].handle, h);
    EXPECT_FALSE(aWtp[h].fUsed);
  });
}

// The data octet at i of a segmented test message.
Bytes Message(size_t n) { return Pattern(n, 7); }

TEST(WtpSegmentation, AnEightThousandOctetInvokeGoesInTwoAcknowledgedGroups) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const Bytes msg = Message(8000);
    const auto [h, inv, ok] = phone.Open(msg, CLASSTYPE_2, 3);
    ASSERT_TRUE(ok);
    Settle(50);
    ASSERT_EQ(phone.Seen(), 3u) << "the Invoke and the first group (PSN 1 and 2)";
    EXPECT_EQ(inv.size(), 1350u);
    EXPECT_EQ(First(inv), 0x08) << "GTR and TTR clear on the first packet";
    EXPECT_EQ(inv.substr(4), msg.substr(0, 1346));
    EXPECT_EQ(phone.At(1), Octets({0x28, Tid0(inv) & 0x7F, Tid1(inv), 1}) + msg.substr(1346, 1346));
    EXPECT_EQ(phone.At(2), Octets({0x2C, Tid0(inv) & 0x7F, Tid1(inv), 2}) + msg.substr(2692, 1346));
    // The group is acknowledged: PSN TPI 2.
    phone.FromPeer(Octets({0x98}) + PeerTid(inv) + Octets({0x19, 0x02}));
    ASSERT_TRUE(phone.WaitFor(6));
    EXPECT_EQ(phone.At(3).substr(4), msg.substr(4038, 1346));
    EXPECT_EQ(First(phone.At(4)), 0x28);
    const Bytes last = phone.At(5);
    EXPECT_EQ(last.size(), 1274u);
    EXPECT_EQ(First(last), 0x2A) << "TTR on the message's last packet";
    EXPECT_EQ(static_cast<UINT8>(last[3]), 5);
    EXPECT_EQ(last.substr(4), msg.substr(6730));
    // A Nack for packet 4 resends it with RID.
    phone.FromPeer(Octets({0x38}) + PeerTid(inv) + Octets({0x01, 0x04}));
    ASSERT_TRUE(phone.WaitFor(7));
    EXPECT_EQ(phone.At(6), Octets({0x29, Tid0(inv) & 0x7F, Tid1(inv), 4}) + msg.substr(5384, 1346));
    // The whole message acknowledged: TR-Invoke.cnf, waiting for the Result.
    phone.FromPeer(Octets({0x98}) + PeerTid(inv) + Octets({0x19, 0x05}));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_WAIT);
    EXPECT_TRUE(aWtp[h].fHoldOn);
  });
}

// A Nack that counts more missing packets than the three it may name has
// the first three resent, each with RID; the others are not read.
TEST(WtpSegmentation, ANackOfFiveMissingPacketsResendsTheFirstThree) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const Bytes msg = Message(8000);
    const auto [h, inv, ok] = phone.Open(msg, CLASSTYPE_2, 3);
    ASSERT_TRUE(ok);
    Settle(50);
    ASSERT_EQ(phone.Seen(), 3u);
    phone.FromPeer(Octets({0x38}) + PeerTid(inv) + Octets({0x05, 0x02, 0x01, 0x02, 0x01, 0x02}));
    ASSERT_TRUE(phone.WaitFor(6));
    Settle(200);
    ASSERT_EQ(phone.Seen(), 6u) << "three packets resent, not five";
    EXPECT_EQ(phone.At(3), Octets({0x2D, Tid0(inv) & 0x7F, Tid1(inv), 2}) + msg.substr(2692, 1346))
        << "the group's last packet keeps GTR";
    EXPECT_EQ(phone.At(4), Octets({0x29, Tid0(inv) & 0x7F, Tid1(inv), 1}) + msg.substr(1346, 1346));
    EXPECT_EQ(phone.At(5), phone.At(3));
  });
}

// A segmented Invoke acknowledged as a whole, by a Result or a hold-on
// Ack, has nothing left to resend: a late Nack or group Ack for its packets
// is dropped, and the transaction goes on.
TEST(WtpSegmentation, NacksAndGroupAcksAfterTheInvokeIsAcknowledgedResendNothing) {
  struct Case {
    const char* name;
    Bytes ack;  // behind the peer's TID
    Kind last;  // the last indication it gives
  };
  const Case cases[] = {
      {"result", Octets({}) + "ok", RESULT_IND},
      {"hold-on ack", Octets({}), INVOKE_CNF},
  };
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [&](Phone& phone) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const size_t first = phone.Seen();
      const auto [h, inv, ok] = phone.Open(Message(4000), CLASSTYPE_2, first + 3, first);
      ASSERT_TRUE(ok);
      const int type = c.last == RESULT_IND ? 0x12 : 0x18;
      gUp.clear();
      phone.FromPeer(Octets({type}) + PeerTid(inv) + c.ack);
      ASSERT_TRUE(WaitUntil([&] { return !gUp.empty() && gUp.back().kind == c.last; }));
      Settle(20);
      const size_t seen = phone.Seen();
      const size_t ups = gUp.size();
      phone.FromPeer(Octets({0x38}) + PeerTid(inv) + Octets({0x02, 0x01, 0x02}));
      phone.FromPeer(Octets({0x38}) + PeerTid(inv) + Octets({0x00}));
      phone.FromPeer(Octets({0x98}) + PeerTid(inv) + Octets({0x19, 0x01}));
      Settle(30);
      EXPECT_EQ(phone.Seen(), seen);
      EXPECT_EQ(gUp.size(), ups);
      EXPECT_TRUE(aWtp[h].fUsed);
      if (c.last == RESULT_IND) {
        EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_RESP_WAIT);
      }
      WtpAbortTransaction(h);
    }
  });
}

TEST(WtpSegmentation, AGroupNeverAcknowledgedIsResentSixTimesThenAborted) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    // 3,000 octets: the Invoke, PSN 1 and PSN 2 (308 octets, TTR).
    const Bytes msg = Message(3000);
    const UINT16 h = phone.Invoke(msg, CLASSTYPE_1);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2).size(), 312u);
    EXPECT_EQ(First(phone.At(2)), 0x2A);
    for (size_t i = 1; i <= 6; ++i) {
      Settle(15010);
      ASSERT_TRUE(phone.WaitFor(3 + i)) << i;
      EXPECT_EQ(First(phone.At(2 + i)), 0x2B) << "the last packet again, RID set";
    }
    EXPECT_TRUE(gUp.empty());
    Settle(15010);
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty(); }));
    EXPECT_EQ(gUp[0].kind, ABORT_IND);
    EXPECT_EQ(gUp[0].code, ABORTCODE_P_NO_RESPONSE);
    EXPECT_FALSE(aWtp[h].fUsed);
  });
}

// Header and data of exactly one buffer (1,350 octets) leave whole, with
// TTR; one octet more is the Invoke and a segmented packet of that octet.
TEST(WtpSegmentation, OneBufferOfHeaderAndDataGoesWholeAndOneOctetMoreInTwoPackets) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [whole, one, okOne] = phone.Open(Message(1346), CLASSTYPE_2, 1);
    ASSERT_TRUE(okOne);
    Settle(50);
    ASSERT_EQ(phone.Seen(), 1u);
    EXPECT_EQ(one.size(), 1350u);
    EXPECT_EQ(First(one), 0x0A) << "Invoke, TTR set, GTR clear";
    WtpAbortTransaction(whole);

    const Bytes msg = Message(1347);
    const auto [h, inv, ok] = phone.Open(msg, CLASSTYPE_2, 3, 1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(inv.size(), 1350u);
    EXPECT_EQ(First(inv), 0x08) << "the first packet: GTR and TTR clear";
    EXPECT_EQ(phone.At(2), Octets({0x2A, Tid0(inv) & 0x7F, Tid1(inv), 1}) + msg.substr(1346));
  });
}

// A peer that asks for a delay before the next group (its Ack carries the
// delay-transmission option, in units of 100 ms) gets that group only when
// the delay has passed.
TEST(WtpSegmentation, TheNextGroupWaitsForTheDelayThePeersAckAsks) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const Bytes msg = Message(8000);
    const auto [h, inv, ok] = phone.Open(msg, CLASSTYPE_2, 3);
    ASSERT_TRUE(ok);
    // Ack of PSN 2 behind an option TPI: delay 5 (500 ms).
    phone.FromPeer(Octets({0x98}) + PeerTid(inv) + Octets({0x92, OTPI_TYPE_DTT, 5, 0x19, 0x02}));
    Settle(300);
    EXPECT_EQ(phone.Seen(), 3u) << "nothing before the delay";
    Settle(300);
    ASSERT_TRUE(phone.WaitFor(6));
    EXPECT_EQ(static_cast<UINT8>(phone.At(3)[3]), 3) << "the second group from PSN 3";
    EXPECT_EQ(First(phone.At(5)), 0x2A);
  });
}

// A Nack that is never answered: its wait is restarted six times, each
// time asking again for what is missing, and the seventh expiry aborts the
// transaction towards the peer and the user with reason 8.
TEST(WtpReassembly, AnUnansweredNackEndsTheTransactionAfterSixWaits) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    const Bytes t = PeerTid(inv);
    phone.FromPeer(Octets({0x10}) + t + Pattern(1000, 1));               // Result, PSN 0
    phone.FromPeer(Octets({0x32}) + t + Octets({2}) + Pattern(200, 2));  // PSN 2, TTR
    ASSERT_TRUE(phone.WaitFor(2));
    const Bytes nack = Octets({0x38, Tid0(inv), Tid1(inv), 0x01, 0x01});
    EXPECT_EQ(phone.At(1), nack);
    for (size_t i = 1; i <= 6; ++i) {
      Settle(15010);
      ASSERT_TRUE(phone.WaitFor(2 + i)) << i;
      EXPECT_EQ(phone.At(1 + i), nack) << i;
    }
    EXPECT_TRUE(aWtp[h].fUsed);
    Settle(15010);
    ASSERT_TRUE(phone.WaitFor(9));
    EXPECT_EQ(phone.At(8), Octets({0x20, Tid0(inv), Tid1(inv), ABORTCODE_P_NO_RESPONSE}));
    ASSERT_TRUE(WaitUntil([] { return !gUp.empty() && gUp.back().kind == ABORT_IND; }));
    EXPECT_EQ(gUp.back().code, ABORTCODE_P_NO_RESPONSE);
    EXPECT_FALSE(aWtp[h].fUsed);
    for (const ReassemblePdu& r : aReasmPdu) EXPECT_FALSE(r.fUsed);
  });
}

// With every reassembly entry taken, a packet of the peer's message cannot
// be kept: the transaction is aborted towards the peer with reason 7.
TEST(WtpReassembly, AFullReassemblyTableAbortsThePeersTransaction) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    for (ReassemblePdu& r : aReasmPdu) {
      r.fUsed = TRUE;
      r.iTr = WTP_MAX_TRANSACTION;  // held for no transaction of this run
    }
    phone.FromPeer(Octets({0x10}) + PeerTid(inv) + Pattern(1000, 1));  // Result, PSN 0
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x20, Tid0(inv), Tid1(inv), ABORTCODE_P_CAPTEMP_EXCEED}));
    ASSERT_TRUE(WaitUntil([h] { return !aWtp[h].fUsed; }));
    for (ReassemblePdu& r : aReasmPdu) r.fUsed = FALSE;
  });
}

TEST(WtpReassembly, AMissingPacketIsAskedForAndTheResultJoined) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1);
    ASSERT_TRUE(ok);
    const Bytes t = PeerTid(inv);
    const Bytes part[4] = {Pattern(1000, 1), Pattern(1346, 2), Pattern(1346, 3), Pattern(200, 4)};
    phone.FromPeer(Octets({0x10}) + t + part[0]);                // Result, PSN 0
    phone.FromPeer(Octets({0x30}) + t + Octets({1}) + part[1]);  // Segmented Result 1
    phone.FromPeer(Octets({0x32}) + t + Octets({3}) + part[3]);  // 3, TTR
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x38, Tid0(inv), Tid1(inv), 0x01, 0x02})) << "Nack of PSN 2";
    EXPECT_TRUE(gUp.empty());
    phone.FromPeer(Octets({0x30}) + t + Octets({1}) + part[1]);  // a duplicate: dropped
    phone.FromPeer(Octets({0x30}) + t + Octets({2}) + part[2]);
    ASSERT_TRUE(phone.WaitFor(3));
    EXPECT_EQ(phone.At(2), Octets({0x98, Tid0(inv), Tid1(inv), 0x19, 0x03})) << "Ack of PSN 3";
    ASSERT_TRUE(WaitUntil([] { return gUp.size() >= 2; }));
    EXPECT_EQ(gUp[0].kind, INVOKE_CNF);
    EXPECT_EQ(gUp[1].kind, RESULT_IND);
    EXPECT_EQ(gUp[1].data, part[0] + part[1] + part[2] + part[3]);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_RESP_WAIT);
    for (const ReassemblePdu& r : aReasmPdu) EXPECT_FALSE(r.fUsed);
    EXPECT_EQ(aWtp[h].pMissingPacket, nullptr) << "the Nack's list, with nothing missing";
  });
}

}  // namespace

namespace {

// A Result datagram larger than WDP's receive buffer is refused, not
// reassembled from a cut: the transaction is aborted towards the peer and
// the user with reason 9 (message too large), and nothing reaches the user
// as a result.
TEST(WtpDatagrams, AResultOverTheReceiveBufferAbortsItsTransactionAsTooLarge) {
  UdpPeer peer;
  ASSERT_TRUE(peer.Bound());
  RunWtp(peer, [](Phone& phone) {
    const auto [h, inv, ok] = phone.Open("GET", CLASSTYPE_2, 1, 0, TRUE);
    ASSERT_TRUE(ok);
    phone.FromPeer(Octets({0x12}) + PeerTid(inv) + Pattern(9000, 1));
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gUp.empty(); }));
    ASSERT_EQ(gUp.size(), 1u);
    EXPECT_EQ(gUp[0].kind, ABORT_IND);
    EXPECT_EQ(gUp[0].code, ABORTCODE_P_MESSAGE_TOO_LARGE);
    EXPECT_EQ(gUp[0].handle, h);
    EXPECT_FALSE(aWtp[h].fUsed);
    ASSERT_TRUE(phone.WaitFor(2));
    EXPECT_EQ(phone.At(1), Octets({0x20, Tid0(inv), Tid1(inv), ABORTCODE_P_MESSAGE_TOO_LARGE}));
  });
}

}  // namespace
