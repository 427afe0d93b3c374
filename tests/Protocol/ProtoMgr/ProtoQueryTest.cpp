// Queries over the client table and the contexts: the active accounts, the
// clients of an account, the WLAN accounts by operating mode, a context's
// service state, the first and the other active client of a context.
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

}  // namespace
