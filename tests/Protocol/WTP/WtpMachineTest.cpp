// The transaction state machines walked row by row: for every row of the
// initiator's and the responder's table (WtpInitiator.def,
// WtpResponder.def) a scenario brings a transaction into the row's state
// with the row's guard holding, gives it the row's event, and checks that
// it ends in the row's next state (or released) with the PDUs and the
// indications the row's action stands for; every row has its scenario.
// And the tables' own rules: each state takes an event through rows that
// end with one that always holds, and the rows of a role name only states
// of that role. Run on the WAP service's buffers and timers in virtual
// time, the PDUs going out through the secure path to a recorder and the
// peer's datagrams and the timer expiries given by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "MemMgr.h"
#include "WdpDef.h"
#include "WtpInternal.h"

// A namespace of its own: the combined build puts this file beside the
// other tests of the folder.
namespace wtpmachine {

WmEventMapEntry gMachineMap[] = {{0, 0, nullptr}};
int gMachineState;

// The platform up to the event manager, the WAP service created, the
// soft-timer carrier started and a current event handler that owns the WAP
// timers, with body run in "Orvel".
void RunMachine(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      HEventHandler h = __WmCreateEventHandler(
          "WtpUser", reinterpret_cast<WmState*>(&gMachineState), gMachineMap, _WmGetSysEHGroup(),
          EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
      body();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

Socket End(IPV4Addr addr, Port port) {
  Socket s = {};
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

const Socket kLocal = End(0x7F000001, PORT_SECURE_BROWSER);
const Socket kPeer = End(0x7F000002, 9201);

// What the layer did: the first octet of each PDU it sent, and each
// indication it gave, in order ("IND", "CNF", "RIND", "RCNF", "ABORT").
std::vector<UINT8> gSent;
std::vector<std::string> gTold;
int gInvoked = -1;  // the handle of the last TR-Invoke.ind

void Sent(Socket, Socket, UINT8* p, UINT32, BOOL fBuf) {
  gSent.push_back(p[0]);
  WtpFree(p, fBuf, WTP_POOL_SEND);
}

void Told(const char* what, UINT8* p, UINT32 n, BOOL f) {
  gTold.emplace_back(what);
  if (p != nullptr && n != 0) WtpFree(p, f, WTP_POOL_RCV);
}

const WtpUpperLayer kRecorder = {
    [](Socket, Socket, BOOL, UINT8* p, UINT32 n, BOOL f, UINT8, TransactionId h) {
      Told("IND", p, n, f);
      gInvoked = h;
    },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId) { Told("CNF", p, n, f); },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId) { Told("RIND", p, n, f); },
    [](UINT8* p, UINT32 n, BOOL f, TransactionId) { Told("RCNF", p, n, f); },
    [](UINT8, TransactionId) { gTold.emplace_back("ABORT"); },
    nullptr,
};

// A datagram from the peer, in a heap block of its size.
void FromPeer(std::initializer_list<UINT8> octets) {
  auto* p = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(octets.size())));
  std::memcpy(p, std::data(octets), octets.size());
  WtpTUnitdataInd(kPeer, kLocal, p, static_cast<UINT32>(octets.size()), FALSE);
}

// The expiry of a running WAP timer, as the event manager brings it.
void ExpireRow(TimerId row) {
  if (row < 0) return;
  TimerTable& t = WapTimerTable[row];
  if (t.status != WAP_TIMER_RUNNING || !WmCancelTimer(t.idEvent)) return;
  WapTimerProc(t.idEvent, 0);
}

// The expiry of the transaction's running timer.
void Expire(int h) { ExpireRow(aWtp[h].timerId); }

// The queued Acks leave now (their queue timers expire).
void FlushQueue() {
  for (Queue& q : queue)
    if (q.fUsed) ExpireRow(q.timerId);
}

// The TID octets of a PDU from the responder (bit 15 set).
UINT8 Tid0(int h) { return static_cast<UINT8>(0x80 | (aWtp[h].trId >> 8)); }
UINT8 Tid1(int h) { return static_cast<UINT8>(aWtp[h].trId); }

// ---- Initiator transactions --------------------------------------------------------

int Invoke(UINT8 cls, BOOL fAck = FALSE) {
  auto* p = static_cast<UINT8*>(MemAlloc(4));
  std::memcpy(p, "GET!", 4);
  TransactionId h = 0xFFFF;
  if (WtpTrInvoke(kLocal, kPeer, fAck, p, 4, FALSE, cls, &h, 0) != WTP_RESULT_OK) {
    MemFree(p);
    return -1;
  }
  return h;
}

// A class 2 transaction whose Result has come (the user has it).
int WithResult(BOOL fAck = FALSE) {
  const int h = Invoke(CLASSTYPE_2, fAck);
  FromPeer({0x12, Tid0(h), Tid1(h), 'o', 'k'});
  return h;
}

// A class 2 transaction acknowledged with exitInfo octets of exit info,
// waiting after its last Ack.
int AfterLastAck(UINT32 exitInfo = 0) {
  const int h = WithResult();
  UINT8* info = nullptr;
  if (exitInfo != 0) {
    info = static_cast<UINT8*>(MemAlloc(exitInfo));
    std::memset(info, 'x', exitInfo);
  }
  if (WtpTrResultRes(info, exitInfo, FALSE, static_cast<UINT16>(h)) != WTP_RESULT_OK && info)
    MemFree(info);
  return h;
}

UINT32 LateSegment(int h, BOOL fRid) {
  FHeader f;
  std::memset(&f, 0, sizeof f);
  f.pduType = PDUTYPE_SEG_RESULT;
  f.h1.comm.fRid = fRid;
  return WtpIRcvLateSegment(static_cast<UINT16>(h), &f);
}

// A group-acknowledgement timer running on the transaction.
void GroupTimer(int h, INT16 packetGroupSize) {
  WtpStopTimer(&aWtp[h]);
  aWtp[h].packetGroupSize = packetGroupSize;
  WtpStartTimer(&aWtp[h], INTV_G_R, WtpITimerToGR);
}

// ---- Responder transactions --------------------------------------------------------

constexpr UINT8 kPeerTid = 0x05;

// A responder transaction made by an Invoke of class cls (TIDnew and U/P as
// given); its handle, found by its TID when the user was not told.
int FromInvoke(UINT8 cls, bool tidNew = false, bool up = false) {
  gInvoked = -1;
  // The first Invoke of an initiator passes the TID test whatever it says:
  // a TID asked to be verified needs the initiator known.
  if (tidNew) WtpTestTid(kPeer, kLocal, 1, FALSE);
  FromPeer({0x0A, 0x00, kPeerTid, static_cast<UINT8>((tidNew ? 0x20 : 0) | (up ? 0x10 : 0) | cls),
            'p', 'u', 's', 'h'});
  if (gInvoked >= 0) return gInvoked;
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i)
    if (aWtp[i].fUsed && aWtp[i].trId == (WTP_TID_RESPONDER | kPeerTid)) return i;
  return -1;
}

// A responder transaction whose user accepted the Invoke (a class 1 Ack
// sent from the queue).
int Accepted(UINT8 cls, bool up = false) {
  const int h = FromInvoke(cls, false, up);
  if (h >= 0 && cls != CLASSTYPE_0) WtpTrInvokeRes(nullptr, 0, FALSE, static_cast<UINT16>(h));
  FlushQueue();
  return h;
}

UINT32 Result(int h) {
  auto* p = static_cast<UINT8*>(MemAlloc(6));
  std::memcpy(p, "answer", 6);
  const UINT32 r = WtpTrResult(p, 6, FALSE, static_cast<UINT16>(h));
  if (r != WTP_RESULT_OK) MemFree(p);
  return r;
}

int ResultSent() {
  const int h = Accepted(CLASSTYPE_2);
  Result(h);
  return h;
}

UINT32 InvokeRes(int h) { return WtpTrInvokeRes(nullptr, 0, FALSE, static_cast<UINT16>(h)); }

// ---- The walk ------------------------------------------------------------------------

constexpr int kCreates = -2;  // the event makes the entity: no state before it

struct Scenario {
  const char* machine;
  UINT8 state;
  UINT8 event;
  const char* guard;
  // Brings the transaction into the row's state with the guard holding;
  // its handle (kCreates: the event makes it).
  std::function<int()> setUp;
  // Gives the event; the handle of the transaction it was given to.
  std::function<int(int)> fire;
  std::vector<UINT8> sent;        // the first octets of the PDUs sent
  std::vector<std::string> told;  // the indications given
};

// Gives the event through fire(h) and returns h.
std::function<int(int)> On(std::function<void(int)> fire) {
  return [fire](int h) {
    fire(h);
    return h;
  };
}

const std::vector<Scenario>& Scenarios() {
  using S = Scenario;
  static const std::vector<S> kScenarios = {
      // ---- initiator ----
      {"initiator",
       WTPSTATE_INIT_NULL,
       WTPEVENT_TR_INVOKE_REQ,
       "IsClass0",
       [] { return kCreates; },
       [](int) { return Invoke(CLASSTYPE_0); },
       {0x0E},
       {}},
      {"initiator",
       WTPSTATE_INIT_NULL,
       WTPEVENT_TR_INVOKE_REQ,
       "Always",
       [] { return kCreates; },
       [](int) { return Invoke(CLASSTYPE_1); },
       {0x0A},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "NotReliable",
       [] {
         const int h = Invoke(CLASSTYPE_1);
         aWtp[h].classType = CLASSTYPE_0;  // no class 0 waits: set by hand
         return h;
       },
       On([](int h) {
         FromPeer({0x18, Tid0(h), Tid1(h)});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "AsksTidVerification",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x1C, Tid0(h), Tid1(h)});
       }),
       {0x1C},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "BareAckClass1",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x18, Tid0(h), Tid1(h)});
       }),
       {},
       {"CNF"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "FirstBareAckClass2",
       [] { return Invoke(CLASSTYPE_2); },
       On([](int h) {
         FromPeer({0x18, Tid0(h), Tid1(h)});
       }),
       {},
       {"CNF"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "BareAck",
       [] {
         const int h = Invoke(CLASSTYPE_2);
         FromPeer({0x18, Tid0(h), Tid1(h)});
         gTold.clear();
         return h;
       },
       On([](int h) {
         FromPeer({0x18, Tid0(h), Tid1(h)});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "HasErrorTpi",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x98, Tid0(h), Tid1(h), 0x01, 0x11});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "InfoTpiClass1",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x98, Tid0(h), Tid1(h), 0x0C, 0x03, 'x', 'y', 'z'});
       }),
       {},
       {"CNF"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVACK,
       "Always",
       [] { return Invoke(CLASSTYPE_2); },
       On([](int h) {
         FromPeer({0x98, Tid0(h), Tid1(h), 0x0C, 0x03, 'x', 'y', 'z'});
       }),
       {},
       {"CNF"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVRESULT,
       "NotClass2",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x12, Tid0(h), Tid1(h), 'o', 'k'});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVRESULT,
       "Always",
       [] { return Invoke(CLASSTYPE_2); },
       On([](int h) {
         FromPeer({0x12, Tid0(h), Tid1(h), 'o', 'k'});
       }),
       {},
       {"CNF", "RIND"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_RCVRESULT,
       "Always",
       [] { return WithResult(); },
       On([](int h) {
         FromPeer({0x13, Tid0(h), Tid1(h), 'o', 'k'});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVRESULT,
       "RidSet",
       [] { return AfterLastAck(); },
       On([](int h) {
         FromPeer({0x13, Tid0(h), Tid1(h), 'o', 'k'});
       }),
       {0x18},
       {}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVRESULT,
       "Always",
       [] { return AfterLastAck(); },
       On([](int h) {
         FromPeer({0x12, Tid0(h), Tid1(h), 'o', 'k'});
       }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_RCVLATESEGMENT,
       "Always",
       [] { return WithResult(); },
       On([](int h) { EXPECT_NE(LateSegment(h, TRUE), 0u); }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVLATESEGMENT,
       "RidSet",
       [] { return AfterLastAck(); },
       On([](int h) { EXPECT_NE(LateSegment(h, TRUE), 0u); }),
       {0x18},
       {}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVLATESEGMENT,
       "Always",
       [] { return AfterLastAck(); },
       On([](int h) { EXPECT_NE(LateSegment(h, FALSE), 0u); }),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVABORT,
       "SarNotImplemented",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x20, Tid0(h), Tid1(h), ABORTCODE_P_NOT_IMPLEMENTED_SAR});
       }),
       {0x0E},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) {
         FromPeer({0x20, Tid0(h), Tid1(h), ABORTCODE_P_NO_RESPONSE});
       }),
       {},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_RCVABORT,
       "SarNotImplemented",
       [] {
         const int h = WithResult();
         // The invoke copy went with the Result: a copy given by hand.
         aWtp[h].pData = WtpCopy(reinterpret_cast<const UINT8*>("GET!"), 4);
         aWtp[h].length = 4;
         return h;
       },
       On([](int h) {
         FromPeer({0x20, Tid0(h), Tid1(h), ABORTCODE_P_NOT_IMPLEMENTED_SAR});
       }),
       {0x0E},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return WithResult(); },
       On([](int h) {
         FromPeer({0x20, Tid0(h), Tid1(h), ABORTCODE_P_NOT_IMPLEMENTED_SAR});
       }),
       {},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return AfterLastAck(5); },  // "no segmentation" too: nothing goes again
       On([](int h) {
         FromPeer({0x20, Tid0(h), Tid1(h), ABORTCODE_P_NOT_IMPLEMENTED_SAR});
       }),
       {},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return AfterLastAck(); },
       On([](int h) {
         FromPeer({0x21, Tid0(h), Tid1(h), ABORTCODE_U_PEER_REQ});
       }),
       {},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_TR_RESULT_RES,
       "Always",
       [] { return WithResult(); },
       On([](int h) {
         EXPECT_EQ(WtpTrResultRes(nullptr, 0, FALSE, static_cast<UINT16>(h)), WTP_RESULT_OK);
       }),
       {0x18},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return Invoke(CLASSTYPE_1); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return WithResult(); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return AfterLastAck(); },
       On([](int h) { WtpTrAbort(ABORTCODE_P_UNKNOWN, static_cast<UINT16>(h)); }),
       {0x20},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_TIMERTO_R,
       "RetriesLeft",
       [] { return Invoke(CLASSTYPE_1); },
       On(Expire),
       {0x0B},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_TIMERTO_R,
       "Always",
       [] {
         const int h = Invoke(CLASSTYPE_1);
         aWtp[h].cRcr = RCR_MAX;
         return h;
       },
       On(Expire),
       {0x20},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_TIMERTO_GR,
       "GroupRetriesUsedUp",
       [] {
         const int h = Invoke(CLASSTYPE_2);
         GroupTimer(h, -1);
         return h;
       },
       On(Expire),
       {0x20},
       {"ABORT"}},
      {"initiator",
       WTPSTATE_INIT_RESULT_WAIT,
       WTPEVENT_TIMERTO_GR,
       "Always",
       [] {
         const int h = Invoke(CLASSTYPE_2);
         GroupTimer(h, 3);
         return h;
       },
       On(Expire),
       {0x98},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "UserAckWaitLeft",
       [] { return WithResult(TRUE); },
       On(Expire),
       {},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "UserAck",
       [] {
         const int h = WithResult(TRUE);
         aWtp[h].cAec = AEC_MAX;
         return h;
       },
       On(Expire),
       {0x20},
       {}},
      {"initiator",
       WTPSTATE_INIT_RESULT_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "Always",
       [] { return WithResult(FALSE); },
       On(Expire),
       {},
       {}},  // the Ack is queued
      {"initiator",
       WTPSTATE_INIT_WAIT_TIMEOUT,
       WTPEVENT_TIMERTO_W,
       "Always",
       [] { return AfterLastAck(); },
       On(Expire),
       {},
       {}},

      // ---- responder ----
      {"responder",
       WTPSTATE_RESP_LISTEN,
       WTPEVENT_RCVINVOKE,
       "IsClass0",
       [] { return kCreates; },
       [](int) { return FromInvoke(CLASSTYPE_0); },
       {},
       {"IND"}},
      {"responder",
       WTPSTATE_RESP_LISTEN,
       WTPEVENT_RCVINVOKE,
       "TidPasses",
       [] { return kCreates; },
       [](int) { return FromInvoke(CLASSTYPE_1); },
       {},
       {"IND"}},
      {"responder",
       WTPSTATE_RESP_LISTEN,
       WTPEVENT_RCVINVOKE,
       "Always",
       [] { return kCreates; },
       [](int) { return FromInvoke(CLASSTYPE_1, true); },
       {0x1C},
       {}},
      {"responder",
       WTPSTATE_RESP_TIDOK_WAIT,
       WTPEVENT_RCVINVOKE,
       "RidSet",
       [] { return FromInvoke(CLASSTYPE_1, true); },
       On([](int) {
         FromPeer({0x0B, 0x00, kPeerTid, 0x21, 'p'});
       }),
       {0x1C},
       {}},
      {"responder",
       WTPSTATE_RESP_TIDOK_WAIT,
       WTPEVENT_RCVINVOKE,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1, true); },
       On([](int) {
         FromPeer({0x0A, 0x00, kPeerTid, 0x21, 'p'});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_RCVINVOKE,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1); },
       On([](int) {
         FromPeer({0x0B, 0x00, kPeerTid, 0x01, 'p'});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_RCVINVOKE,
       "RidSet",
       [] { return Accepted(CLASSTYPE_1); },
       On([](int) {
         FromPeer({0x0B, 0x00, kPeerTid, 0x01, 'p'});
       }),
       {0x19},
       {}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_RCVINVOKE,
       "Always",
       [] { return Accepted(CLASSTYPE_1); },
       On([](int) {
         FromPeer({0x0A, 0x00, kPeerTid, 0x01, 'p'});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_TIDOK_WAIT,
       WTPEVENT_RCVACK,
       "TidConfirmed",
       [] { return FromInvoke(CLASSTYPE_1, true); },
       On([](int) {
         FromPeer({0x1C, 0x00, kPeerTid});
       }),
       {},
       {"IND"}},
      {"responder",
       WTPSTATE_RESP_TIDOK_WAIT,
       WTPEVENT_RCVACK,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1, true); },
       On([](int) {
         FromPeer({0x18, 0x00, kPeerTid});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_RCVACK,
       "BareAck",
       [] { return ResultSent(); },
       On([](int) {
         FromPeer({0x18, 0x00, kPeerTid});
       }),
       {},
       {"RCNF"}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_RCVACK,
       "EndingTpi",
       [] { return ResultSent(); },
       On([](int) {
         FromPeer({0x98, 0x00, kPeerTid, 0x0B, 'a', 'b', 'c'});
       }),
       {},
       {"RCNF"}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_RCVACK,
       "Always",
       [] { return ResultSent(); },
       On([](int) {
         FromPeer({0x98, 0x00, kPeerTid, 0x12, OTPI_TYPE_MRU, 0x40});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_TIDOK_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1, true); },
       On([](int) {
         FromPeer({0x20, 0x00, kPeerTid, ABORTCODE_P_PROTO_ERR});
       }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1); },
       On([](int) {
         FromPeer({0x20, 0x00, kPeerTid, ABORTCODE_P_PROTO_ERR});
       }),
       {},
       {"ABORT"}},
      {"responder",
       WTPSTATE_RESP_RESULT_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return Accepted(CLASSTYPE_2); },
       On([](int) {
         FromPeer({0x20, 0x00, kPeerTid, ABORTCODE_P_PROTO_ERR});
       }),
       {},
       {"ABORT"}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return ResultSent(); },
       On([](int) {
         FromPeer({0x20, 0x00, kPeerTid, ABORTCODE_P_PROTO_ERR});
       }),
       {},
       {"ABORT"}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_RCVABORT,
       "Always",
       [] { return Accepted(CLASSTYPE_1); },
       On([](int) {
         FromPeer({0x20, 0x00, kPeerTid, ABORTCODE_P_PROTO_ERR});
       }),
       {},
       {"ABORT"}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TR_INVOKE_RES,
       "IsClass1",
       [] { return FromInvoke(CLASSTYPE_1); },
       On([](int h) { EXPECT_EQ(InvokeRes(h), 0u); }),
       {},
       {}},  // the Ack is queued
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TR_INVOKE_RES,
       "IsClass2",
       [] { return FromInvoke(CLASSTYPE_2); },
       On([](int h) { EXPECT_EQ(InvokeRes(h), 0u); }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TR_INVOKE_RES,
       "Always",
       [] {
         const int h = FromInvoke(CLASSTYPE_1);
         aWtp[h].classType = CLASSTYPE_0;  // no class 0 waits: set by hand
         return h;
       },
       On([](int h) { EXPECT_EQ(InvokeRes(h), WTP_ERR_BAD_ARG); }),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_WAIT,
       WTPEVENT_TR_RESULT_REQ,
       "Always",
       [] { return Accepted(CLASSTYPE_2); },
       On([](int h) { EXPECT_EQ(Result(h), 0u); }),
       {0x12},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return FromInvoke(CLASSTYPE_1); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_WAIT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return Accepted(CLASSTYPE_2); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return ResultSent(); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_TR_ABORT_REQ,
       "Always",
       [] { return Accepted(CLASSTYPE_1); },
       On([](int h) { WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)); }),
       {0x21},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "UserAckWaitLeft",
       [] { return FromInvoke(CLASSTYPE_1, false, true); },
       On(Expire),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "UserAck",
       [] {
         const int h = FromInvoke(CLASSTYPE_1, false, true);
         aWtp[h].cAec = AEC_MAX;
         return h;
       },
       On(Expire),
       {0x20},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "IsClass1",
       [] { return FromInvoke(CLASSTYPE_1); },
       On(Expire),
       {},
       {}},  // the Ack is queued
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "IsClass2",
       [] { return FromInvoke(CLASSTYPE_2); },
       On(Expire),
       {0x18},
       {}},
      {"responder",
       WTPSTATE_RESP_INVOKE_RESP_WAIT,
       WTPEVENT_TIMERTO_A,
       "Always",
       [] {
         const int h = FromInvoke(CLASSTYPE_1);
         aWtp[h].classType = CLASSTYPE_0;  // no class 0 waits: set by hand
         return h;
       },
       On(Expire),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_WAIT,
       WTPEVENT_TIMERTO_A,
       "Always",
       [] { return Accepted(CLASSTYPE_2); },
       On(Expire),
       {0x19},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_TIMERTO_R,
       "RetriesLeft",
       [] { return ResultSent(); },
       On(Expire),
       {0x13},
       {}},
      {"responder",
       WTPSTATE_RESP_RESULT_RESP_WAIT,
       WTPEVENT_TIMERTO_R,
       "Always",
       [] {
         const int h = ResultSent();
         aWtp[h].cRcr = RCR_MAX;
         return h;
       },
       On(Expire),
       {},
       {"ABORT"}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_TIMERTO_W,
       "IsClass1",
       [] { return Accepted(CLASSTYPE_1); },
       On(Expire),
       {},
       {}},
      {"responder",
       WTPSTATE_RESP_WAIT_TIMEOUT,
       WTPEVENT_TIMERTO_W,
       "Always",
       [] {
         const int h = Accepted(CLASSTYPE_1);
         aWtp[h].classType = CLASSTYPE_2;  // no class 2 waits here: set by hand
         return h;
       },
       On(Expire),
       {},
       {}},
  };
  return kScenarios;
}

const Scenario* ScenarioOf(const WtpMachine& m, const WtpRow& r) {
  for (const Scenario& s : Scenarios())
    if (m.name == std::string(s.machine) && s.state == r.state && s.event == r.event &&
        r.guardName == std::string(s.guard))
      return &s;
  return nullptr;
}

// Everything of the last scenario released, and the records cleared.
void Reset() {
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i)
    if (aWtp[i].fUsed) WtpAbortTransaction(static_cast<UINT16>(i));
  for (Queue& q : queue)
    if (q.fUsed) WtpEmptyQueue(&q);
  for (TimerId row = 0; row < WAP_TIMERPOOL_COUNT; ++row) WapKillTimer(row);
  for (WtpEntity& e : aWtp) WtpFreeOptTpi(&e);
  std::memset(aTc, 0, sizeof aTc);
  WtpInitialize();
  WtpSetUpperLayer(&kRecorder);
  WtpSetSecureSend(Sent);
  gSent.clear();
  gTold.clear();
  gInvoked = -1;
}

std::string RowName(const WtpMachine& m, const WtpRow& r) {
  return std::string(m.name) + " row (state " + std::to_string(r.state) + ", event " +
         std::to_string(r.event) + ", " + r.guardName + ", " + r.actionName + ")";
}

void WalkMachine(const WtpMachine& m) {
  for (int i = 0; i < m.count; ++i) {
    const WtpRow& r = m.rows[i];
    const Scenario* s = ScenarioOf(m, r);
    if (s == nullptr) {
      ADD_FAILURE() << RowName(m, r) << " has no scenario";
      continue;
    }
    Reset();
    const int before = s->setUp();
    if (before != kCreates) {
      ASSERT_GE(before, 0) << RowName(m, r);
      ASSERT_TRUE(aWtp[before].fUsed) << RowName(m, r);
      ASSERT_EQ(aWtp[before].state, r.state) << RowName(m, r) << ": set up in another state";
    }
    gSent.clear();
    gTold.clear();
    const int h = s->fire(before);
    ASSERT_GE(h, 0) << RowName(m, r);
    if (r.next == WTPSTATE_RELEASED) {
      EXPECT_FALSE(aWtp[h].fUsed) << RowName(m, r) << ": not released";
    } else {
      EXPECT_TRUE(aWtp[h].fUsed) << RowName(m, r) << ": released";
      EXPECT_EQ(aWtp[h].state, r.next) << RowName(m, r);
    }
    EXPECT_EQ(gSent, s->sent) << RowName(m, r) << ": PDUs sent";
    EXPECT_EQ(gTold, s->told) << RowName(m, r) << ": indications";
  }
  Reset();
}

// The WTP lines traced since the last capture::Reset().
std::vector<std::string> WtpLines() {
  std::vector<std::string> lines;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WTP)) lines.push_back(l.message);
  return lines;
}

bool Traced(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The layer's lines let through, the tables fresh, and a class 2 Invoke
// sent; its handle.
int TracedInvoke() {
  gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  Reset();
  return Invoke(CLASSTYPE_2);
}

// TR-Abort.req traces the records it lets go and the timer it kills in
// its own words; TR-Result.res in the wrong state names the entity.
TEST(WtpMachine, AbortRequestAndMisplacedResultResponseTraceTheirOwnLines) {
  RunMachine([] {
    const int h = TracedInvoke();
    TASK_ASSERT(ASSERT_GE(h, 0));
    INT16 iReasm = -1;
    TASK_ASSERT(ASSERT_TRUE(WtpFindNotUsedReasm(&iReasm)));
    aReasmPdu[iReasm] = {
        TRUE, static_cast<UINT16>(h), 1, static_cast<UINT8*>(MemAlloc(8)), 8, 4, FALSE, 5};
    aSegPdu[2].fUsed = TRUE;
    aSegPdu[2].iTr = static_cast<UINT16>(h);
    aSegPdu[2].timerId = -1;
    const long timer = aWtp[h].timerId;

    capture::Reset();
    EXPECT_EQ(WTP_ERR_BAD_ARG, WtpTrResultRes(nullptr, 0, FALSE, static_cast<UINT16>(h)));
    EXPECT_TRUE(Traced(WtpLines(), "WtpTrResultRes: Wrong Type(or State) aWtp[" +
                                       std::to_string(h) + "](wtpType=0, state=1)\n"));

    capture::Reset();
    EXPECT_EQ(WTP_RESULT_OK, WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(h)));
    const std::vector<std::string> lines = WtpLines();
    const std::string handle = std::to_string(h), reasm = std::to_string(iReasm);
    char seg[64];
    std::snprintf(seg, sizeof seg, "WtpTrAbort: FIND aSegPdu[2].iTr = 0x%x\n", h);
    for (const std::string& line :
         {"WtpTrAbort: WapKillTimer(aWtp[" + handle + "].timerId=" + std::to_string(timer) + ")\n",
          "WtpTrAbort: FIND aReasmPdu[" + reasm + "].iTr = " + handle + "\n",
          "WtpTrAbort: CHANGE aReasmPdu[" + reasm + "].fUsed to FALSE\n", std::string(seg),
          std::string("WtpTrAbort: CHANGE aSegPdu[2].fUsed to FALSE\n")})
      EXPECT_TRUE(Traced(lines, line)) << line;
    EXPECT_FALSE(aReasmPdu[iReasm].fUsed);
    EXPECT_FALSE(aSegPdu[2].fUsed);
    EXPECT_EQ(gSent.back(), 0x21);  // the user Abort went out

    // Without a transmit buffer the Abort cannot go: said and returned.
    const int again = Invoke(CLASSTYPE_1);
    TASK_ASSERT(ASSERT_GE(again, 0));
    std::vector<UINT8*> taken;
    for (UINT8* b; (b = WapAllocateBuffer(&gWAPSendBuffersPool)) != nullptr;) taken.push_back(b);
    capture::Reset();
    EXPECT_EQ(WTP_ERR_NO_MEMORY, WtpTrAbort(ABORTCODE_U_USER_REQ, static_cast<UINT16>(again)));
    EXPECT_TRUE(Traced(WtpLines(), "WtpTrAbort: WapAllocateBuffer(0)\n"));
    for (UINT8* b : taken) WapFreeBuffer(b, &gWAPSendBuffersPool);
    Reset();
  });
}

// An option TPI of the responder's Ack is traced by the initiator.
TEST(WtpMachine, AnAcksOptionTpiIsTracedByTheInitiator) {
  RunMachine([] {
    const int h = TracedInvoke();
    TASK_ASSERT(ASSERT_GE(h, 0));
    capture::Reset();
    FromPeer({0x98, Tid0(h), Tid1(h), 0x12, OTPI_TYPE_MRU, 0x40});
    EXPECT_TRUE(Traced(WtpLines(), "WtpIRcvAck: TPITYPE_OPTION\n"));
    EXPECT_TRUE(aWtp[h].fUsed);
    Reset();
  });
}

// An Invoke without user data behind its header is a bad argument: it
// makes no transaction and reaches nobody.
TEST(WtpMachine, AnInvokeWithoutDataIsRefused) {
  RunMachine([] {
    Reset();
    capture::ExpectReports(ASSERTION_REQUIRE, "length != 0");
    FromPeer({0x0A, 0x00, kPeerTid, CLASSTYPE_1});
    for (const WtpEntity& e : aWtp) EXPECT_FALSE(e.fUsed);
    EXPECT_TRUE(gSent.empty());
    EXPECT_TRUE(gTold.empty());
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    Reset();
  });
}

// Timer A of a responder without a transmit buffer says so in every
// branch and sends nothing; the transaction keeps its state (the abort
// after the last extension has released it already).
TEST(WtpMachine, ResponderTimerAWithoutATransmitBufferTracesItAndKeepsItsState) {
  struct Case {
    const char* name;
    std::function<int()> setUp;
    UINT8 state;  // after the expiry; 0xFF: released
  };
  const Case cases[] = {
      {"hold-on Ack", [] { return FromInvoke(CLASSTYPE_2); }, WTPSTATE_RESP_INVOKE_RESP_WAIT},
      {"hold-on Ack again", [] { return Accepted(CLASSTYPE_2); }, WTPSTATE_RESP_RESULT_WAIT},
      {"queued Ack", [] { return FromInvoke(CLASSTYPE_1); }, WTPSTATE_RESP_INVOKE_RESP_WAIT},
      {"abort after the last extension",
       [] {
         const int h = FromInvoke(CLASSTYPE_1, false, true);
         if (h >= 0) aWtp[h].cAec = AEC_MAX;
         return h;
       },
       0xFF},
  };
  RunMachine([&] {
    gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Reset();
      const int h = c.setUp();
      TASK_ASSERT(ASSERT_GE(h, 0));
      TASK_ASSERT(ASSERT_NE(aWtp[h].timerId, -1));
      gSent.clear();
      gTold.clear();
      std::vector<UINT8*> taken;
      for (UINT8* b; (b = WapAllocateBuffer(&gWAPSendBuffersPool)) != nullptr;) taken.push_back(b);
      capture::Reset();
      Expire(h);
      EXPECT_TRUE(Traced(WtpLines(), "WtpRTimerToA: WapAllocateBuffer(0)\n"));
      for (UINT8* b : taken) WapFreeBuffer(b, &gWAPSendBuffersPool);
      EXPECT_TRUE(gSent.empty());
      EXPECT_TRUE(gTold.empty());
      if (c.state == 0xFF) {
        EXPECT_FALSE(aWtp[h].fUsed);
      } else {
        EXPECT_TRUE(aWtp[h].fUsed);
        EXPECT_EQ(aWtp[h].state, c.state);
      }
    }
    Reset();
  });
}

TEST(WtpMachine, EveryInitiatorRowTakesItsTransactionToItsNextState) {
  RunMachine([] { WalkMachine(gWtpInitiatorMachine); });
}

TEST(WtpMachine, EveryResponderRowTakesItsTransactionToItsNextState) {
  RunMachine([] { WalkMachine(gWtpResponderMachine); });
}

// Each state that takes an event ends its rows for it with one that always
// holds, and no row stands behind that one; the rows of a role name only
// the states of that role.
TEST(WtpMachine, EveryStateThatTakesAnEventHasAnOutcome) {
  const struct {
    const WtpMachine* m;
    UINT8 first, last;
  } kRoles[] = {{&gWtpInitiatorMachine, WTPSTATE_INIT_NULL, WTPSTATE_INIT_WAIT_TIMEOUT},
                {&gWtpResponderMachine, WTPSTATE_RESP_LISTEN, WTPSTATE_RESP_WAIT_TIMEOUT}};
  for (const auto& role : kRoles) {
    const WtpMachine& m = *role.m;
    for (int i = 0; i < m.count; ++i) {
      const WtpRow& r = m.rows[i];
      EXPECT_TRUE(r.state >= role.first && r.state <= role.last) << RowName(m, r);
      EXPECT_TRUE(r.next == WTPSTATE_RELEASED || (r.next >= role.first && r.next <= role.last))
          << RowName(m, r);
      bool later = false, closed = false;
      for (int j = 0; j < m.count; ++j) {
        const WtpRow& o = m.rows[j];
        if (o.state != r.state || o.event != r.event) continue;
        if (j > i) later = true;
        if (j < i && o.guardName == std::string("Always")) closed = true;
      }
      EXPECT_FALSE(closed) << RowName(m, r) << " stands behind a row that always holds";
      if (!later) {
        EXPECT_EQ(r.guardName, std::string("Always")) << RowName(m, r) << " ends alone";
      }
    }
  }
}

}  // namespace wtpmachine
