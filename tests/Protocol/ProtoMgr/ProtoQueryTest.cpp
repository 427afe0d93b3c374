// Queries over the client table and the contexts: the active accounts, the
// clients of an account, the WLAN accounts by operating mode, a context's
// service state, the first and the other active client of a context; and
// the bearer queries and controls: whether a data call is possible in each
// service, the modem bearers' state, the QoS of a stopped bearer, the
// shared-context mark, fast dormancy, the data-roaming switch and the stop
// by access-control list.
#include <cstring>

#include "DevPhoneStatus.h"
#include "ProtoTestEnv.h"

using namespace prototest;

namespace {

std::vector<HObj> Take(const HObj* buf, int n) { return std::vector<HObj>(buf, buf + n); }

HProtocol NewClient(UINT8 eventClass) {
  return ProtoRegisterClient(eventClass, RecordingCallback, "Q");
}

TEST(ProtoQuery, ActiveAccountsAreDistinctAndIncludeStoppingModemContexts) {
  RunProto([] {
    HProtocol c0 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c1 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c2 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c3 = NewClient(PROTO_EVENT_CLASS_MODEM);
    PlaceOnContext(c0, 0, 5, PROTO_STATE_STARTED, 3);
    PlaceOnContext(c1, 0, 5, PROTO_STATE_STARTED, 3);  // same account: listed once
    PlaceOnContext(c2, 1, 7, PROTO_STATE_STARTREQ, PROTO_INVALID_CONTEXT_ID);  // no id yet
    PlaceOnContext(c3, 2, 9, PROTO_STATE_STOPPING, 4);  // modem class, but the context stops

    HProtoAccount buf[8];
    int n = -1;
    EXPECT_TRUE(ProtoEnumerateActiveAccountHandles(buf, 8, &n));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{5, 9}));
    EXPECT_TRUE(ProtoEnumerateActiveAccountHandles(buf, 1, &n));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{5}));

    SysSetLastError(0);
    EXPECT_FALSE(ProtoEnumerateActiveAccountHandles(nullptr, 8, &n));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
    EXPECT_FALSE(ProtoEnumerateActiveAccountHandles(buf, 0, &n));
  });
}

TEST(ProtoQuery, HandlesByAccountSkipStoppedContextsAndOtherClasses) {
  RunProto([] {
    HProtocol c0 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c1 = NewClient(PROTO_EVENT_CLASS_MODEM);
    HProtocol c2 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c3 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c4 = NewClient(PROTO_EVENT_CLASS_BEARER);
    PlaceOnContext(c0, 0, 5, PROTO_STATE_STARTING, 3);
    PlaceOnContext(c1, 0, 5, PROTO_STATE_STARTING, 3);
    PlaceOnContext(c2, 0, 5, PROTO_STATE_STARTING, 3);
    PlaceOnContext(c3, 1, 5, PROTO_STATE_STOPPED, -1);
    PlaceOnContext(c4, 2, 6, PROTO_STATE_STARTED, 4);

    HProtocol buf[8];
    int n = -1;
    EXPECT_TRUE(ProtoEnumerateHandlesByAccount(5, buf, 8, &n));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{c0, c2}));
    EXPECT_TRUE(ProtoEnumerateHandlesByAccount(6, buf, 8, &n));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{c4}));
    EXPECT_TRUE(ProtoEnumerateHandlesByAccount(12, buf, 8, &n));
    EXPECT_EQ(n, 0);

    SysSetLastError(0);
    EXPECT_FALSE(ProtoEnumerateHandlesByAccount(-1, buf, 8, &n));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
    EXPECT_FALSE(ProtoEnumerateHandlesByAccount(5, buf, -3, &n));
  });
}

TEST(ProtoQuery, OnlyTheWlanModeIsAnsweredByOpMode) {
  RunProto([] {
    HProtoAccount buf[8];
    int n = -1;
    SysSetLastError(0x1234);
    EXPECT_FALSE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_PS));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(SysGetLastError(), 0x1234u);  // no error for a mode that is not answered
    EXPECT_FALSE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_NONE));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);

    HProtocol w0 = NewClient(PROTO_EVENT_CLASS_WLAN);
    HProtocol w1 = NewClient(PROTO_EVENT_CLASS_WLAN);
    PlaceOnContext(w0, PROTO_WLAN_CONTEXT_INDEX, 11, PROTO_STATE_STARTED, PROTO_WLAN_CONTEXT_ID);
    PlaceOnContext(w1, PROTO_WLAN_CONTEXT_INDEX, 11, PROTO_STATE_STARTED, PROTO_WLAN_CONTEXT_ID);
    ProtoContextInfo& wlan = pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX];
    // No bearer account yet: nothing is listed.
    EXPECT_TRUE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_WLAN));
    EXPECT_EQ(n, 0);

    wlan.netInfo.hBearerAccount = 2;
    wlan.netInfo.opMode = OP_MODE_WLAN;
    EXPECT_TRUE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_WLAN));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{11}));

    // A stopping WLAN context adds its own account once.
    wlan.protoState = PROTO_STATE_STOPPING;
    wlan.hProtoAccount = 12;
    EXPECT_TRUE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_WLAN));
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{11, 12}));
    wlan.netInfo.hBearerAccount = 0;
    EXPECT_FALSE(ProtoEnumerateActiveAccountHandlesByOpMode(buf, 8, &n, OP_MODE_WLAN));
  });
}

TEST(ProtoQuery, ContextLookupsByClientAndAccount) {
  capture::ExpectReports(ASSERTION_REQUIRE, "hProtocol != INVALID_HOBJ");
  RunProto([] {
    HProtocol c0 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c1 = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol c2 = NewClient(PROTO_EVENT_CLASS_MODEM);
    HProtocol c3 = NewClient(PROTO_EVENT_CLASS_BEARER);
    PlaceOnContext(c1, 2, 5, PROTO_STATE_STARTED, 40);
    PlaceOnContext(c2, 2, 5, PROTO_STATE_STARTED, 40);
    pProtoMgr->clientInfo[c1].clientState = PROTO_CLIENT_STATE_USED;
    pProtoMgr->clientInfo[c2].clientState = PROTO_CLIENT_STATE_OPENING;

    EXPECT_EQ(__ProtoGetContextIndexByHandle(c1), 2);
    EXPECT_EQ(__ProtoGetContextIDByHandle(c1), 40);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(c0), -1);
    EXPECT_EQ(__ProtoGetContextIDByHandle(c0), -1);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(9), -1);  // free slot
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(INVALID_HOBJ), -1);

    EXPECT_EQ(__ProtoGetFirstHandleByContextIndex(2), c1);
    EXPECT_EQ(__ProtoGetFirstHandleByContextIndex(0), INVALID_HOBJ);
    // Only bearer and WLAN clients name the context of an account.
    EXPECT_EQ(__ProtoGetContextIndexByAccount(5), 2);
    pProtoMgr->clientInfo[c1].eventClass = PROTO_EVENT_CLASS_MODEM;
    EXPECT_EQ(__ProtoGetContextIndexByAccount(5), -1);
    pProtoMgr->clientInfo[c1].eventClass = PROTO_EVENT_CLASS_BEARER;
    EXPECT_EQ(__ProtoGetStartingContextIndexByAccount(5), 2);
    pProtoMgr->contextInfo[2].contextState = PROTO_CONTEXT_STATE_NULL;
    EXPECT_EQ(__ProtoGetStartingContextIndexByAccount(5), -1);

    EXPECT_TRUE(__ProtoGetContextServiceState(5));
    EXPECT_FALSE(__ProtoGetContextServiceState(6));
    EXPECT_FALSE(__ProtoGetContextServiceState(-1));

    EXPECT_EQ(__ProtoGetOtherActiveHandle(c1), c2);
    EXPECT_EQ(__ProtoGetOtherActiveHandle(c2), c1);
    pProtoMgr->clientInfo[c2].clientState = PROTO_CLIENT_STATE_CLOSED;
    EXPECT_EQ(__ProtoGetOtherActiveHandle(c1), INVALID_HOBJ);
    SysSetLastError(0);
    EXPECT_EQ(__ProtoGetOtherActiveHandle(c3), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_CONTEXT);
  });
}

TEST(ProtoQuery, SpecialClientsAreListedInHandleOrder) {
  RunProto([] {
    EXPECT_FALSE(__ProtoIsSpecialClientExist());
    NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol s1 = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "S1");
    HProtocol s2 = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "S2");
    EXPECT_TRUE(__ProtoIsSpecialClientExist());
    HProtocol buf[PROTO_CLIENT_COUNT_MAX];
    int n = __ProtoGetSpecialClients(buf, PROTO_CLIENT_COUNT_MAX);
    EXPECT_EQ(Take(buf, n), (std::vector<HObj>{s1, s2}));
    EXPECT_EQ(__ProtoGetSpecialClients(buf, 1), 1);
  });
}

TEST(ProtoQuery, DataCallIsPossibleByServiceType) {
  // Phone-status service type: circuit possible, packet possible.
  const struct {
    int svc;
    bool cs, ps;
  } kCases[] = {
      {0, false, false}, {1, false, false}, {2, false, false}, {3, false, false}, {4, true, false},
      {5, false, true},  {6, false, true},  {7, false, true},  {8, false, true},  {9, false, true},
  };
  RunProto([&] {
    for (const auto& c : kCases) {
      PhsSetStatus(PS_SVCTYPE, c.svc);
      EXPECT_EQ(ProtoIsDataCallPossible(OP_MODE_CS), c.cs) << c.svc;
      EXPECT_EQ(ProtoIsDataCallPossible(OP_MODE_PS), c.ps) << c.svc;
      EXPECT_FALSE(ProtoIsDataCallPossible(OP_MODE_WLAN)) << c.svc;
    }
  });
}

TEST(ProtoQuery, ModemBearerStateIsStartedWhenAnyIsElseTheLastBusyOne) {
  const struct {
    ProtoState ctx[3];
    ProtoState answer;
  } kCases[] = {
      {{PROTO_STATE_STOPPED, PROTO_STATE_STOPPED, PROTO_STATE_STOPPED}, PROTO_STATE_STOPPED},
      {{PROTO_STATE_STARTING, PROTO_STATE_STOPPED, PROTO_STATE_SUSPENDED}, PROTO_STATE_SUSPENDED},
      {{PROTO_STATE_STARTING, PROTO_STATE_STARTED, PROTO_STATE_SUSPENDED}, PROTO_STATE_STARTED},
      {{PROTO_STATE_STOPPING, PROTO_STATE_STOPHOLD, PROTO_STATE_STOPPED}, PROTO_STATE_STOPPING},
      {{PROTO_STATE_STOPHOLD, PROTO_STATE_STOPPED, PROTO_STATE_STOPPED}, PROTO_STATE_STOPPED},
      {{PROTO_STATE_STARTREQ, PROTO_STATE_STARTHOLD, PROTO_STATE_STOPPED}, PROTO_STATE_STARTHOLD},
  };
  RunProto([&] {
    // The WLAN context does not count.
    pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX].protoState = PROTO_STATE_STARTED;
    for (const auto& c : kCases) {
      for (int i = 0; i < 3; ++i) pProtoMgr->contextInfo[i].protoState = c.ctx[i];
      for (ProtoOpMode m : {OP_MODE_PS, OP_MODE_CS}) {
        ProtoState got = (ProtoState)99;
        EXPECT_TRUE(ProtoGetNetworkStateByOpMode(m, &got));
        EXPECT_EQ(got, c.answer) << (int)c.ctx[0] << " " << (int)c.ctx[1] << " " << (int)c.ctx[2];
      }
    }
    ProtoState got;
    SysSetLastError(0);
    EXPECT_FALSE(ProtoGetNetworkStateByOpMode(OP_MODE_WLAN, &got));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_OP_MODE);
    EXPECT_FALSE(ProtoGetNetworkStateByOpMode(OP_MODE_PS, nullptr));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
  });
}

TEST(ProtoQuery, QosChangesOnlyOnAStoppedBearer) {
  RunProto([] {
    HProtocol h = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol both = NewClient(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    HProtocol bare = NewClient(PROTO_EVENT_CLASS_BEARER);
    PlaceOnContext(h, 1, 5, PROTO_STATE_STOPPED, -1);
    PlaceOnContext(both, 1, 5, PROTO_STATE_STOPPED, -1);
    ProtoGprsQosInfo q{1, 2, 3, 4, 5};
    const struct {
      HProtocol h;
      ProtoError error;
    } kRefusals[] = {{PROTO_CLIENT_COUNT_MAX, PROTO_ERROR_INVALID_HANDLE},
                     {both, PROTO_ERROR_ACCESS_DENIED},  // exactly one class
                     {bare, PROTO_ERROR_INVALID_CONTEXT}};
    for (const auto& c : kRefusals) {
      SysSetLastError(0);
      EXPECT_FALSE(ProtoSetNetworkQosInfo(c.h, &q)) << c.h;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.h;
    }
    EXPECT_TRUE(ProtoSetNetworkQosInfo(h, &q));
    const ProtoGprsQosInfo& got =
        pProtoMgr->contextInfo[1].netInfo.qosInfo.qosInfoUnion.gprsQosInfo;
    EXPECT_EQ(got.precedClass, 1u);
    EXPECT_EQ(got.meanThroughput, 5u);
    // A running bearer keeps its QoS, and the last error stays.
    pProtoMgr->contextInfo[1].protoState = PROTO_STATE_STARTED;
    ProtoGprsQosInfo other{9, 9, 9, 9, 9};
    SysSetLastError(0x77);
    EXPECT_FALSE(ProtoSetNetworkQosInfo(h, &other));
    EXPECT_EQ(SysGetLastError(), 0x77u);
    EXPECT_EQ(got.precedClass, 1u);
  });
}

TEST(ProtoQuery, SharedContextNeedsAContextId) {
  RunProto([] {
    HProtocol h = NewClient(PROTO_EVENT_CLASS_BEARER);
    EXPECT_FALSE(ProtoSetContextShared(h));   // no context
    EXPECT_FALSE(ProtoSetContextShared(-1));  // no client
    PlaceOnContext(h, 0, 5, PROTO_STATE_STARTREQ, PROTO_INVALID_CONTEXT_ID);
    EXPECT_FALSE(ProtoSetContextShared(h));
    // With an id the port answers: the baseband cannot share contexts.
    PlaceOnContext(h, 0, 5, PROTO_STATE_STARTED, 3);
    EXPECT_FALSE(ProtoSetContextShared(h));
  });
}

TEST(ProtoQuery, FastDormancyOnlyForTheOnlyPacketBearerClient) {
  RunProto([] {
    HProtocol a = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol b = NewClient(PROTO_EVENT_CLASS_BEARER);
    HProtocol modem = NewClient(PROTO_EVENT_CLASS_MODEM);
    PlaceOnContext(a, 0, 5, PROTO_STATE_STARTED, 1);
    PlaceOnContext(modem, 0, 5, PROTO_STATE_STARTED, 1);  // not a bearer client: ignored
    PlaceOnContext(b, 1, 6, PROTO_STATE_STOPPED, -1);     // no running context: ignored
    // Lets the port's debug lines through to the capture: the only trace of
    // the request to the bearer layer.
    gSysDebugConfig.diagnoseInfo[MID_PROTOMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    auto askedBearerLayer = [] {
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_PROTOMGR))
        if (l.message.find("OemProtoStopRrcConnection") != std::string::npos) return true;
      return false;
    };
    const struct {
      const char* what;
      UINT32 nUsePsd;
      int pcBrowsing;
      ProtoState bState;
      HProtocol asker;
      bool asks;
    } kCases[] = {
        {"two packet bearers", 2, 0, PROTO_STATE_STOPPED, a, false},
        {"PC browsing connected", 1, 5, PROTO_STATE_STOPPED, a, false},
        {"PC browsing connecting", 1, 3, PROTO_STATE_STOPPED, a, false},
        {"another client runs too", 1, 0, PROTO_STATE_STARTING, a, false},
        {"asked by another client", 1, 0, PROTO_STATE_STOPPED, b, false},
        {"the only one", 1, 2, PROTO_STATE_STOPPED, a, true},
    };
    for (const auto& c : kCases) {
      capture::Reset();
      pProtoMgr->nUsePsd = c.nUsePsd;
      PhsSetStatus(PS_PCBROWSING, c.pcBrowsing);
      pProtoMgr->contextInfo[1].protoState = c.bState;
      // The bearer layer of this model has no fast dormancy: FALSE either way.
      EXPECT_FALSE(ProtoStopRrcConnection(c.asker)) << c.what;
      EXPECT_EQ(askedBearerLayer(), c.asks) << c.what;
    }
  });
}

TEST(ProtoQuery, DataRoamingSwitchOnlyEverSetsItsFlag) {
  RunProto([] {
    EXPECT_EQ(__ProtoGetRoamingStatus(), 0u);
    EXPECT_TRUE(ProtoSetDataRoamingStatus(FALSE));
    EXPECT_EQ(__ProtoGetRoamingStatus(), 0u);
    EXPECT_TRUE(ProtoSetDataRoamingStatus(TRUE));
    EXPECT_EQ(__ProtoGetRoamingStatus(), 0x10u);
    EXPECT_TRUE(ProtoSetDataRoamingStatus(FALSE));
    EXPECT_EQ(__ProtoGetRoamingStatus(), 0x10u);
  });
}

TEST(ProtoQuery, StopByAccessControlListChangesNothing) {
  RunProto([] {
    EXPECT_EQ(PROTO_ACL_COUNT_MAX, 200);
    EXPECT_EQ(PROTO_ACL_MIN, 0);
    EXPECT_EQ(PROTO_ACL_ENABLE, 1);
    EXPECT_EQ(PROTO_ACL_DELETE, 2);
    EXPECT_EQ(PROTO_ACL_CHANGE, 3);
    EXPECT_EQ(PROTO_ACL_MAX, 4);
    static ProtoACLInfo acl;
    std::memset(&acl, 0, sizeof acl);
    acl.count = 1;
    acl.address[0].ipv4 = 0x0A000001;
    PlaceOnContext(ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Acl"), 0, 31,
                   PROTO_STATE_STARTED, 1);
    EXPECT_TRUE(ProtoStopNetworkByACL(PROTO_ACL_ENABLE, &acl));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
  });
}

TEST(ProtoQuery, DefaultWlanRecordIsKeptAsSetAndRefusesNull) {
  RunProto([] {
    ProtoDefaultWlanInfo got{5, TRUE};
    EXPECT_TRUE(ProtoGetDefaultWlanInfo(&got));
    EXPECT_FALSE(got.bActive);
    const ProtoDefaultWlanInfo set{3, TRUE};
    EXPECT_TRUE(ProtoSetDefaultWlanInfo(&set));
    EXPECT_TRUE(ProtoGetDefaultWlanInfo(&got));
    EXPECT_EQ(got.hProtoAccount, 3);
    EXPECT_TRUE(got.bActive);
    EXPECT_FALSE(ProtoSetDefaultWlanInfo(nullptr));
    EXPECT_FALSE(ProtoGetDefaultWlanInfo(nullptr));
  });
}

}  // namespace
