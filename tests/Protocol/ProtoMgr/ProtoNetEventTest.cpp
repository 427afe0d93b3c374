// The network event engine's notices beyond a context's own clients: the
// special clients told that a bearer may be started again, the always-on
// clients told when no bearer of theirs runs (and not when another
// application took their bearer over), the general clients' copies, a
// pending client given its turn instead, the suspend guard an always-on
// client goes without, the packet-service controls, and the telephony
// service's network reports (a network back in service, roaming with data
// roaming off).
#include <cstring>

#include "ProtoTestEnv.h"
#include "simmodem/DataConnApi.h"
#include "telsvc/TelSvc.h"

using namespace prototest;

namespace {

HProtocol EvClient(const char* name, bool special = false) {
  return special ? ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, name)
                 : ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, name);
}

HProtocol EvAlwaysOn(const char* name) {
  HProtocol h = EvClient(name);
  EXPECT_TRUE(ProtoSetClientRegType(h, PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO, TRUE));
  return h;
}

// The events client h was given, in order.
std::vector<ProtoEvent> EventsOf(HProtocol h) {
  std::vector<ProtoEvent> out;
  for (const ProtoEvent& e : gCallbackEvents)
    if (e.hProtocol == h) out.push_back(e);
  return out;
}

// The copies a general client was given (a recorder of its own, so that
// they are not taken for the notified client's own events).
std::vector<ProtoEvent> gGeneralCopies;
void RecordGeneralCopy(ProtoEvent* pEvent) { gGeneralCopies.push_back(*pEvent); }

// A running packet context with the given account and modem id, counted
// as one packet bearer in use.
void EvRunning(HProtocol h, int contextIndex, HProtoAccount account, INT32 contextID) {
  PlaceOnContext(h, contextIndex, account, PROTO_STATE_STARTED, contextID);
  pProtoMgr->contextInfo[contextIndex].netInfo.opMode = OP_MODE_PS;
  pProtoMgr->clientInfo[h].clientState = PROTO_CLIENT_STATE_USED;
  ++pProtoMgr->nUsePsd;
}

TEST(ProtoNetEvent, EndedBearerTellsSpecialAndIdleAlwaysOnClients) {
  RunProto([] {
    HProtocol user = EvClient("User");
    HProtocol special = EvClient("Special", true);
    HProtocol idleAo = EvAlwaysOn("IdleAO");
    HProtocol busyAo = EvAlwaysOn("BusyAO");
    HProtocol general = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordGeneralCopy, "General");
    ASSERT_TRUE(ProtoSetClientRegType(general, PROTO_REGISTER_CLASS_GENERAL, TRUE));
    gGeneralCopies.clear();
    EvRunning(user, 0, 31, 1);
    EvRunning(busyAo, 1, 32, 2);  // its account stays active
    pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
    gCallbackEvents.clear();

    ASSERT_TRUE(__ProtoStopNetworkCnf(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_ERROR_NONE));
    evplatform::DrainEvents();

    std::vector<ProtoEvent> u = EventsOf(user);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(u[0].event, PROTO_INITIATED_BY_MOBILE);
    EXPECT_EQ(u[0].param, 31u);
    EXPECT_EQ(pProtoMgr->clientInfo[user].clientState, PROTO_CLIENT_STATE_CLOSED);
    // The general client's copy of the user's notice: given to its own
    // callback, it still names the user and the user's account.
    ASSERT_EQ(gGeneralCopies.size(), 1u);
    EXPECT_EQ(gGeneralCopies[0].type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(gGeneralCopies[0].hProtocol, user);
    EXPECT_EQ(gGeneralCopies[0].param, 31u);
    EXPECT_TRUE(EventsOf(general).empty());
    std::vector<ProtoEvent> s = EventsOf(special);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, PROTO_BEARER_AVAILABLE);
    EXPECT_EQ(s[0].event, PROTO_BEARER_AVAILABLE);
    EXPECT_EQ(s[0].errorCode, PROTO_ERROR_NONE);
    std::vector<ProtoEvent> ao = EventsOf(idleAo);
    ASSERT_EQ(ao.size(), 1u);
    EXPECT_EQ(ao[0].type, PROTO_BEARER_AVAILABLE);
    EXPECT_EQ(ao[0].param, 33u);
    EXPECT_TRUE(EventsOf(busyAo).empty());
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
  });
}

TEST(ProtoNetEvent, BearerTakenOverByABoundClientIsNotOfferedAgain) {
  RunProto([] {
    HProtocol ao = EvAlwaysOn("AO");
    HProtocol idleAo = EvAlwaysOn("IdleAO");
    HProtocol app = EvClient("App");
    EvRunning(ao, 0, 31, 1);
    pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
    ASSERT_TRUE(ProtoBindAccount(app, 31));
    gCallbackEvents.clear();

    ASSERT_TRUE(__ProtoStopNetworkInd(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_ERROR_NETWORK_FAILURE));
    evplatform::DrainEvents();

    // The always-on client learns that its bearer went to another
    // application; the bound client hears of the end with its bound account.
    std::vector<ProtoEvent> a = EventsOf(ao);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(a[0].event, PROTO_BEARER_UNAVAILABLE);
    EXPECT_EQ(a[0].errorCode, PROTO_ERROR_NETWORK_FAILURE);
    std::vector<ProtoEvent> b = EventsOf(app);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(b[0].event, PROTO_INITIATED_NETWORK);
    EXPECT_EQ(b[0].param, 31u);
    EXPECT_TRUE(EventsOf(idleAo).empty());
  });
}

TEST(ProtoNetEvent, PendingClientGetsTheFreedBearerInsteadOfAnOffer) {
  RunBearer([] {
    HProtocol user = EvClient("User");
    HProtocol special = EvClient("Special", true);
    HProtocol idleAo = EvAlwaysOn("IdleAO");
    HProtocol waiting = EvClient("Waiting");
    EvRunning(user, 0, 31, 1);
    PlaceOnContext(waiting, 1, 34, PROTO_STATE_STOPPED, -1);
    pProtoMgr->contextInfo[1].netInfo.opMode = OP_MODE_PS;
    pProtoMgr->contextInfo[1].netInfo.protoType = PROTO_TYPE_IP;
    pProtoMgr->clientInfo[waiting].clientState = PROTO_CLIENT_STATE_OPENING;
    pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
    pProtoMgr->hPendingProtocol = waiting;
    gCallbackEvents.clear();

    ASSERT_TRUE(__ProtoStopNetworkCnf(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_ERROR_NONE));
    evplatform::DrainEvents();

    EXPECT_EQ(pProtoMgr->hPendingProtocol, INVALID_HOBJ);
    EXPECT_NE(pProtoMgr->contextInfo[1].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(SimDataGetConnState(1), 1);  // its start went to the modem
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);     // given back by the user, taken by the waiting one
    EXPECT_TRUE(EventsOf(special).empty());
    EXPECT_TRUE(EventsOf(idleAo).empty());
    ASSERT_EQ(EventsOf(user).size(), 1u);
  });
}

TEST(ProtoNetEvent, AlwaysOnBearerIsSuspendedWithoutGuard) {
  RunBearer([] {
    HProtocol ao = EvAlwaysOn("AO");
    HProtocol user = EvClient("User");
    EvRunning(ao, 0, 31, 1);
    EvRunning(user, 1, 32, 2);
    gCallbackEvents.clear();
    ASSERT_TRUE(__ProtoSuspendNetworkInd(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_SUSPEND_FLOW_CONTROL));
    ASSERT_TRUE(__ProtoSuspendNetworkInd(OP_MODE_PS, PROTO_TYPE_IP, 2, PROTO_SUSPEND_FLOW_CONTROL));
    evplatform::DrainEvents();
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_SUSPENDED);
    EXPECT_EQ(pProtoMgr->contextInfo[0].hContextTimer, INVALID_HOBJ);
    EXPECT_NE(pProtoMgr->contextInfo[1].hContextTimer, INVALID_HOBJ);
    ASSERT_EQ(EventsOf(ao).size(), 1u);
    EXPECT_EQ(EventsOf(ao)[0].type, PROTO_BEARER_SUSPEND);
    ASSERT_EQ(EventsOf(user).size(), 1u);
    // The guard stops the other bearer after 65 s; the always-on one waits.
    PassHandling(70000, 1000);
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_SUSPENDED);
    EXPECT_NE(pProtoMgr->contextInfo[1].protoState, PROTO_STATE_SUSPENDED);
  });
}

TEST(ProtoNetEvent, PacketServiceControlsOfferTheBearerToIdleAlwaysOnClients) {
  const struct {
    ProtoPsCtrlOpt opt;
    BOOL bSet;
    BOOL result;
    int offers;
    ProtoError error;
  } kCases[] = {
      {PROTO_PS_CONTROL_OPT_OFFLINEMODE, FALSE, TRUE, 1, PROTO_ERROR_FLIGHTMODE_OFF},
      {PROTO_PS_CONTROL_OPT_FDN, FALSE, TRUE, 1, PROTO_ERROR_FDN_OFF},
      {PROTO_PS_CONTROL_OPT_FDN, TRUE, TRUE, 0, PROTO_ERROR_NONE},
      {PROTO_PS_CONTROL_OPT_NONE, FALSE, FALSE, 0, PROTO_ERROR_NONE},
      {PROTO_PS_CONTROL_OPT_MAX, FALSE, FALSE, 0, PROTO_ERROR_NONE},
  };
  RunProto([&] {
    HProtocol idleAo = EvAlwaysOn("IdleAO");
    HProtocol busyAo = EvAlwaysOn("BusyAO");
    HProtocol user = EvClient("User");
    pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
    EvRunning(busyAo, 0, 31, 1);
    for (const auto& c : kCases) {
      gCallbackEvents.clear();
      EXPECT_EQ(ProtoSetPsSvcCtrlOpt(c.opt, c.bSet), c.result) << c.opt;
      std::vector<ProtoEvent> e = EventsOf(idleAo);
      ASSERT_EQ((int)e.size(), c.offers) << c.opt;
      if (c.offers > 0) {
        EXPECT_EQ(e[0].type, PROTO_BEARER_AVAILABLE);
        EXPECT_EQ(e[0].errorCode, c.error);
        EXPECT_EQ(e[0].param, 33u);
      }
      EXPECT_TRUE(EventsOf(busyAo).empty());
      EXPECT_TRUE(EventsOf(user).empty());
    }
  });
}

}  // namespace

namespace {

// A registration report of the telephony service, as the telephony port
// hands it in.
void ReportNetwork(TapiServiceLevel level, TapiServiceType type, BOOL bRoaming) {
  TapiNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  info.serviceLevel = level;
  info.serviceType = type;
  info.bRoaming = bRoaming;
  TapiSelectNetworkInd(&info);
}

// A packet bearer of its own account brought up through the simulated modem.
HProtocol StartedBearer(const char* name, HProtoAccount* pAccount) {
  *pAccount = MakeAccount(name, "internet");
  HProtocol h = EvClient(name);
  EXPECT_TRUE(ProtoSetNetworkInfo(h, *pAccount));
  EXPECT_TRUE(ProtoStartNetwork(h));
  PassHandling(1000);
  EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
  return h;
}

TEST(ProtoNetEvent, NetworkRecoveryOffersTheBearerToIdleAlwaysOnClients) {
  const struct {
    TapiServiceLevel level;
    TapiServiceType type;
    int offers;
  } kCases[] = {
      {TAPI_SERVICE_LEVEL_FULL, TAPI_SERVICE_TYPE_PS, 1},
      {TAPI_SERVICE_LEVEL_FULL, TAPI_SERVICE_TYPE_COMBINED, 1},
      {TAPI_SERVICE_LEVEL_FULL, TAPI_SERVICE_TYPE_CS, 0},
      {TAPI_SERVICE_LEVEL_EMERGENCY, TAPI_SERVICE_TYPE_PS, 0},
      {TAPI_SERVICE_LEVEL_SEARCH, TAPI_SERVICE_TYPE_COMBINED, 0},
  };
  RunBearer(
      [&] {
        // The manager registered for the network class while it was created.
        EXPECT_EQ(TapiSvcClients(TAPI_NETWORK), 1);
        HProtocol idleAo = EvAlwaysOn("IdleAO");
        pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
        HProtocol user = EvClient("User");
        for (const auto& c : kCases) {
          gCallbackEvents.clear();
          ReportNetwork(c.level, c.type, FALSE);
          evplatform::DrainEvents();
          std::vector<ProtoEvent> e = EventsOf(idleAo);
          ASSERT_EQ((int)e.size(), c.offers) << c.level << "/" << c.type;
          if (c.offers > 0) {
            EXPECT_EQ(e[0].type, PROTO_BEARER_AVAILABLE);
            EXPECT_EQ(e[0].errorCode, PROTO_ERROR_NETWORK_RECOVERY);
            EXPECT_EQ(e[0].param, 33u);
          }
          EXPECT_TRUE(EventsOf(user).empty());
        }
      },
      NoSetup, [] { EXPECT_EQ(TapiSvcClients(TAPI_NETWORK), 0); });
}

TEST(ProtoNetEvent, RoamingWithDataRoamingOffStopsThePacketBearers) {
  RunBearer([] {
    HProtoAccount account = PROTO_ACCOUNT_HANDLE_INVALID;
    HProtocol h = StartedBearer("Web", &account);
    HProtocol idleAo = EvAlwaysOn("IdleAO");
    pProtoMgr->clientInfo[idleAo].hProtoAccount = 33;
    // Roaming alone changes nothing for a running bearer.
    gCallbackEvents.clear();
    ReportNetwork(TAPI_SERVICE_LEVEL_FULL, TAPI_SERVICE_TYPE_PS, TRUE);
    evplatform::DrainEvents();
    EXPECT_EQ(__ProtoGetRoamingStatus(), 0x01u);
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
    EXPECT_TRUE(EventsOf(h).empty());
    ASSERT_EQ(EventsOf(idleAo).size(), 1u);

    // Data roaming switched off: the next report takes the bearer down, and
    // its end carries the reason whatever the modem said.
    ASSERT_TRUE(ProtoSetDataRoamingStatus(TRUE));
    gCallbackEvents.clear();
    ReportNetwork(TAPI_SERVICE_LEVEL_FULL, TAPI_SERVICE_TYPE_PS, TRUE);
    evplatform::DrainEvents();
    std::vector<ProtoEvent> e = EventsOf(h);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, PROTO_BEARER_STOPPING);
    EXPECT_EQ(e[0].errorCode, PROTO_ERROR_DATA_ROAMING_OFF);
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPING);
    EXPECT_TRUE(EventsOf(idleAo).empty());  // no offer while roaming with data off
    PassHandling(1000);
    e = EventsOf(h);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(e[1].errorCode, PROTO_ERROR_DATA_ROAMING_OFF);
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
  });
}

// Each report of the bearer layer says whether it reached "ProtoMgr": with
// the handler there it is posted (TRUE), without it the report is lost and
// the bearer layer is told so (FALSE).
TEST(ProtoNetEvent, IndicationsSayWhetherTheReportWasPosted) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "__WmVerifyEventHandlerRange(pEvent->any.hDestEventHandler)");
  const struct {
    const char* what;
    std::function<BOOL()> report;
  } kCases[] = {
      {"start request",
       [] {
         return __ProtoStartReqNetworkInd(OP_MODE_PS, PROTO_TYPE_IP, 3, 1,
                                          PROTO_ERROR_NETWORK_FAILURE);
       }},
      {"start refused",
       [] {
         return __ProtoStartNetworkCnf(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_ERROR_NETWORK_FAILURE,
                                       nullptr);
       }},
      {"stop indication",
       [] { return __ProtoStopNetworkInd(OP_MODE_PS, PROTO_TYPE_IP, 1, PROTO_ERROR_NONE); }},
  };
  for (bool created : {true, false}) {
    RunProto(
        [&] {
          for (const auto& c : kCases)
            EXPECT_EQ(c.report(), created ? TRUE : FALSE) << c.what << " created " << created;
        },
        created);
  }
}

}  // namespace
