// Bearer start and stop in the protocol manager: binding clients to
// accounts and the context that serves them (shared by access point), the
// start handed to the port and the simulated modem, sharing a running
// bearer, the refusals as a table, the stop of a shared and of the last
// client, a stop the modem refuses, the hold states, the quality-of-service
// enumerations of the start record and the push socket of a bearer.
#include <cstring>
#include <vector>

#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OemMessageHandler.h"
#include "ProtoTestEnv.h"
#include "simmodem/DataConnApi.h"
#include "simmodem/SimNet.h"
#include "wlandev/DevWlan.h"

using namespace prototest;

namespace {

constexpr HObj kWlanProfile = 7;  // the WLAN device's stored profile

HProtocol Client(UINT8 eventClass = PROTO_EVENT_CLASS_BEARER) {
  return ProtoRegisterClient(eventClass, RecordingCallback, "App");
}

int CountEvents(HProtocol h, UINT16 type) {
  int n = 0;
  for (const ProtoEvent& e : gCallbackEvents)
    if (e.hProtocol == h && e.type == type) ++n;
  return n;
}

// A bearer client on a new account "Web" whose packet bearer (context 0)
// came up through the modem.
void BringUpWeb(HProtocol* pClient, HProtoAccount* pAccount) {
  *pAccount = MakeAccount("Web", "internet");
  *pClient = Client();
  ASSERT_TRUE(ProtoSetNetworkInfo(*pClient, *pAccount));
  ASSERT_TRUE(ProtoStartNetwork(*pClient));
  PassHandling(1000);
  ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
}

// The quality-of-service enumerations of the start record run from the
// subscribed value to the reserved one; sizes, rates and delays are their
// own numbers.
TEST(ProtoBearer, QosEnumerationsRunFromSubscribedToReserved) {
  struct Row {
    const char* name;
    UINT32 subscribed;
    UINT32 reserved;
  };
  const Row kRows[] = {
      {"precedence", PROTO_QOS_PRECED_CLASS_SUBSCRIBED, PROTO_QOS_PRECED_CLASS_RESERVED},
      {"delay", PROTO_QOS_DELAY_CLASS_SUBSCRIBED, PROTO_QOS_DELAY_CLASS_RESERVED},
      {"reliability", PROTO_QOS_REL_CLASS_SUBSCRIBED, PROTO_QOS_REL_CLASS_RESERVED},
      {"peak", PROTO_QOS_PEAK_THROUGHPUT_SUBSCRIBED, PROTO_QOS_PEAK_THROUGHPUT_RESERVED},
      {"mean", PROTO_QOS_MEAN_THROUGHPUT_SUBSCRIBED, PROTO_QOS_MEAN_THROUGHPUT_RESERVED},
      {"traffic class", PROTO_QOS_TRAFFIC_CLASS_SUBSCRIBED, PROTO_QOS_TRAFFIC_CLASS_RESERVED},
      {"bit rate", PROTO_QOS_MAX_BITRATE_SUBSCRIBED, PROTO_QOS_MAX_BITRATE_RESERVED},
      {"SDU size", PROTO_QOS_MAX_SDU_SIZE_SUBSCRIBED, PROTO_QOS_MAX_SDU_SIZE_RESERVED},
      {"delivery order", PROTO_QOS_DLV_ORDER_SUBSCRIBED, PROTO_QOS_DLV_ORDER_RESERVED},
      {"SDU error ratio", PROTO_QOS_SDU_ERROR_SUBSCRIBED, PROTO_QOS_SDU_ERROR_RESERVED},
      {"residual BER", PROTO_QOS_RES_BER_SUBSCRIBED, PROTO_QOS_RES_BER_RESERVED},
      {"transfer delay", PROTO_QOS_TRANS_DELAY_SUBSCRIBED, PROTO_QOS_TRANS_DELAY_RESERVED},
      {"priority", PROTO_QOS_TRAFFIC_PRIORITY_SUBSCRIBED, PROTO_QOS_TRAFFIC_PRIORITY_RESERVED},
  };
  for (const Row& r : kRows) {
    EXPECT_EQ(r.subscribed, 0u) << r.name;
    EXPECT_EQ(r.reserved, 0x0FFFFFFFu) << r.name;
  }
  // The delivery option of erroneous SDUs is the one 16-bit field.
  static_assert(sizeof(ProtoQosSDUDlvOption) == sizeof(ProtoPsQosInfo{}.sduDlvOpt));
  EXPECT_EQ(PROTO_QOS_SDU_DLV_OPTION_SUBSCRIBED, 0);
  EXPECT_EQ(PROTO_QOS_SDU_DLV_OPTION_RESERVED, 0xFFFF);
  // Sizes, rates and delays are their own numbers, classes the element's codes.
  EXPECT_EQ(PROTO_QOS_MAX_SDU_SIZE_1500, 1500u);
  EXPECT_EQ(PROTO_QOS_MAX_BITRATE_384, 384u);
  EXPECT_EQ(PROTO_QOS_TRANS_DELAY_4000, 4000u);
  EXPECT_EQ(PROTO_QOS_MEAN_THROUGHPUT_BEST_EFFORT, 31u);
  EXPECT_EQ(PROTO_QOS_RES_BER_6E8, 9u);
  // The classes fill the fields of the start record's QoS union.
  ProtoNetQosInfo q;
  std::memset(&q, 0, sizeof q);
  q.qosInfoUnion.psQosInfo.precedClass = PROTO_QOS_PRECED_CLASS_HIGH;
  q.qosInfoUnion.psQosInfo.maxSDUSize = PROTO_QOS_MAX_SDU_SIZE_1500;
  q.qosInfoUnion.psQosInfo.sduDlvOpt = PROTO_QOS_SDU_DLV_OPTION_NO;
  EXPECT_EQ(q.qosInfoUnion.gprsQosInfo.precedClass, (UINT32)PROTO_QOS_PRECED_CLASS_HIGH);
}

// The guard timers are the task's soft timers. With none left, a packet
// start still goes to the modem (its bearer has no start time-out), while
// a WLAN start is not made at all (its use count given back); both calls
// are taken.
TEST(ProtoBearer, StartWithoutAGuardTimer) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount home = MakeWlanAccount("Home", kWlanProfile);
    wlandev::Reset();
    wlandev::SetProfile(kWlanProfile);
    HProtocol a = Client();
    HProtocol w = Client(PROTO_EVENT_CLASS_WLAN);
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(w, home));
    std::vector<HTimer> held;
    for (HTimer t; (t = WmCreateTimer("Held")) != INVALID_HOBJ;) held.push_back(t);
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(ProtoStartNetwork(a));
    const ProtoContextInfo& packet = pProtoMgr->contextInfo[0];
    EXPECT_EQ(packet.protoState, PROTO_STATE_STARTREQ);
    EXPECT_EQ(packet.hContextTimer, INVALID_HOBJ);
    EXPECT_EQ(SimDataGetConnState(1), 1);
    EXPECT_TRUE(ProtoStartNetwork(w));
    const ProtoContextInfo& wlan = pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX];
    EXPECT_EQ(wlan.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(wlan.hContextTimer, INVALID_HOBJ);
    EXPECT_EQ(wlandev::Connects(), 0);
    EXPECT_EQ(pProtoMgr->nUseWlan, 0u);
    // With a timer free again the next WLAN start is made, not answered
    // as if the link were up.
    for (HTimer t : held) WmDeleteTimer(t);
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStartNetwork(w));
    EXPECT_EQ(CountEvents(w, PROTO_BEARER_STARTED), 0);
    EXPECT_EQ(wlan.protoState, PROTO_STATE_STARTREQ);
    EXPECT_EQ(wlandev::Connects(), 1);
  });
}

TEST(ProtoBearer, AccountsShareContextByAccessPoint) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount mms = MakeAccount("Mms", "internet");
    HProtoAccount other = MakeAccount("Other", "wap.example");
    HProtocol a = Client(), b = Client(), c = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    // The context takes the account with the subscribed packet QoS.
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    EXPECT_STREQ(ctx.netInfo.szAccountName, "Web");
    EXPECT_EQ(ctx.hProtoAccount, web);
    EXPECT_EQ(ctx.netInfo.qosInfo.qosInfoUnion.gprsQosInfo.precedClass, 0u);
    EXPECT_EQ(ctx.netInfo.qosInfo.qosInfoUnion.gprsQosInfo.meanThroughput, 0u);
    ASSERT_TRUE(ProtoSetNetworkInfo(b, mms));
    ASSERT_TRUE(ProtoSetNetworkInfo(c, other));
    EXPECT_EQ(__ProtoGetContextIndexByHandle(a), 0);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(b), 0);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(c), 1);
    // A stopped context takes the latest account bound to it.
    EXPECT_STREQ(ctx.netInfo.szAccountName, "Mms");
    EXPECT_EQ(ctx.hProtoAccount, mms);
    // Unbinding leaves the client without account and context.
    EXPECT_TRUE(ProtoSetNetworkInfo(c, PROTO_ACCOUNT_HANDLE_INVALID));
    EXPECT_EQ(__ProtoGetContextIndexByHandle(c), -1);
  });
}

TEST(ProtoBearer, SetNetworkInfoRefusals) {
  RunBearer([] {
    HProtoAccount acc[4] = {MakeAccount("A", "a"), MakeAccount("B", "b"), MakeAccount("C", "c"),
                            MakeAccount("D", "d")};
    HProtocol h = Client();
    HProtocol modemOnly = Client(PROTO_EVENT_CLASS_MODEM);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ProtoSetNetworkInfo(Client(), acc[i]));
    const struct {
      const char* name;
      HProtocol h;
      HProtoAccount account;
      ProtoError error;
    } kCases[] = {
        {"handle", PROTO_CLIENT_COUNT_MAX, acc[0], PROTO_ERROR_INVALID_PARAM},
        {"class", modemOnly, acc[0], PROTO_ERROR_ACCESS_DENIED},
        {"no such account", h, 999, PROTO_ERROR_INVALID_PARAM},
        {"modem contexts full", h, acc[3], PROTO_ERROR_INVALID_CONTEXT},
    };
    for (const auto& c : kCases) {
      SysSetLastError(0);
      EXPECT_FALSE(ProtoSetNetworkInfo(c.h, c.account)) << c.name;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.name;
    }
  });
}

TEST(ProtoBearer, StartHandsRequestToModemAndSharesRunningBearer) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount mms = MakeAccount("Mms", "internet");
    HProtocol a = Client(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    HProtocol b = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(b, mms));
    EXPECT_TRUE(ProtoStartNetwork(a));
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTREQ);
    EXPECT_TRUE(ctx.bServiced);
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
    EXPECT_EQ(pProtoMgr->clientInfo[a].clientState, PROTO_CLIENT_STATE_OPENING);
    GPRSContext_t acct;
    ASSERT_TRUE(SimDataGetAccount(1, &acct));
    EXPECT_STREQ(acct.apn, "internet");
    EXPECT_EQ(SimDataGetConnState(1), 1);
    EXPECT_EQ(CountEvents(a, PROTO_DATACALL_SERVICE), 1);  // the first modem bearer
    EXPECT_EQ(CountEvents(b, PROTO_DATACALL_SERVICE), 0);
    // While the request runs a second start waits with it.
    EXPECT_TRUE(ProtoStartNetwork(b));
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
    EXPECT_FALSE(SimDataGetAccount(2, nullptr));
    // Once up (the bearer layer's answer, set by hand), a start is answered at once.
    PlaceOnContext(a, 0, web, PROTO_STATE_STARTED, 1);
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStartNetwork(b));
    EXPECT_EQ(pProtoMgr->clientInfo[b].clientState, PROTO_CLIENT_STATE_USED);
    ASSERT_EQ(CountEvents(b, PROTO_BEARER_STARTED), 1);
    EXPECT_EQ(gCallbackEvents[0].param, (UINT32)mms);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STARTED), 0);
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
  });
}

// The first modem bearer's start tells every modem-class client, with or
// without an account, that a data call of its operating mode is connecting.
TEST(ProtoBearer, TheFirstModemStartTellsTheModemClientsItsOperatingMode) {
  RunBearer([] {
    MakeAccount("Spare", "spare");  // the started account is not handle OP_MODE_PS
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol watcher = Client(PROTO_EVENT_CLASS_MODEM);
    HProtocol a = Client(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_NE(web, (HProtoAccount)OP_MODE_PS);
    EXPECT_TRUE(ProtoStartNetwork(a));
    for (HProtocol h : {watcher, a}) {
      EXPECT_EQ(CountEvents(h, PROTO_DATACALL_SERVICE), 1) << h;
      for (const ProtoEvent& e : gCallbackEvents) {
        if (e.hProtocol != h || e.type != PROTO_DATACALL_SERVICE) continue;
        EXPECT_EQ(e.event, 1) << h;  // connecting
        EXPECT_EQ(e.param, (UINT32)OP_MODE_PS) << h;
        EXPECT_EQ(e.errorCode, PROTO_ERROR_NONE) << h;
      }
    }
  });
}

TEST(ProtoBearer, StartRefusals) {
  RunBearer([] {
    HProtoAccount csd = MakeAccount("Csd", "", OP_MODE_CS, PROTO_TYPE_PPP);
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol circuit = Client(), bare = Client(), full = Client();
    HProtocol modemOnly = Client(PROTO_EVENT_CLASS_MODEM);
    ASSERT_TRUE(ProtoSetNetworkInfo(circuit, csd));
    ASSERT_TRUE(ProtoSetNetworkInfo(full, web));
    const struct {
      const char* name;
      HProtocol h;
      UINT32 nUsePsd;
      ProtoError error;
      ProtoClientState after;
    } kCases[] = {
        {"handle", PROTO_CLIENT_COUNT_MAX, 0, PROTO_ERROR_INVALID_HANDLE, PROTO_CLIENT_STATE_NULL},
        {"class", modemOnly, 0, PROTO_ERROR_ACCESS_DENIED, PROTO_CLIENT_STATE_CLOSED},
        {"no context", bare, 0, PROTO_ERROR_INVALID_CONTEXT, PROTO_CLIENT_STATE_CLOSED},
        {"circuit", circuit, 0, PROTO_ERROR_NOT_SUPPORT_3GCSD, PROTO_CLIENT_STATE_CLOSED},
        {"three bearers", full, 3, PROTO_ERROR_MAX_CONNECTIONS, PROTO_CLIENT_STATE_CLOSED},
    };
    for (const auto& c : kCases) {
      pProtoMgr->nUsePsd = c.nUsePsd;
      SysSetLastError(0);
      EXPECT_FALSE(ProtoStartNetwork(c.h)) << c.name;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.name;
      if (c.h < PROTO_CLIENT_COUNT_MAX) {
        EXPECT_EQ(pProtoMgr->clientInfo[c.h].clientState, c.after) << c.name;
      }
      EXPECT_EQ(pProtoMgr->nUsePsd, c.nUsePsd) << c.name;
    }
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));  // nothing reached the modem
  });
}

// A start the phone cannot make now is answered at once: the context's
// clients are told why the bearer stays down, the start itself is taken
// (TRUE), its use count is given back and nothing reaches the modem. The
// roaming row comes last: the data-roaming switch stays off once set.
TEST(ProtoBearer, StartWithoutUsableServiceIsAnsweredWithTheReason) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client(), b = Client();
    const struct {
      const char* name;
      int svc;
      INT32 offline;
      INT32 simMode;
      bool dataRoamingOff;
      ProtoError error;
    } kCases[] = {
        {"no network", PSV_NETWORK_NONE, 0, PSV_SIM_MODE_NORMAL, false, PROTO_ERROR_NO_SERVICE},
        {"emergency only", PSV_NETWORK_EMERGENCY, 0, PSV_SIM_MODE_NORMAL, false,
         PROTO_ERROR_NO_SERVICE},
        {"flight mode", PSV_NETWORK_SEARCH, 1, PSV_SIM_MODE_NORMAL, false, PROTO_ERROR_SI_OFFLINE},
        {"no SIM", PSV_NETWORK_NOSVC, 1, PSV_SIM_MODE_NOSIM, false, PROTO_ERROR_NOSIM},
        {"roaming with data roaming off", PSV_NETWORK_2_5G, 0, PSV_SIM_MODE_NORMAL, true,
         PROTO_ERROR_DATA_ROAMING_OFF},
    };
    for (const auto& c : kCases) {
      PhsSetStatus(PS_SVCTYPE, c.svc);
      ASSERT_TRUE(NvSetInt(NV_SI_OFFLINE, c.offline)) << c.name;
      PhsSetStatus(PS_SIMMODE, c.simMode);
      PhsSetStatus(PS_ROAMING, c.dataRoamingOff ? 1 : 0);
      if (c.dataRoamingOff) ASSERT_TRUE(ProtoSetDataRoamingStatus(TRUE));
      ASSERT_TRUE(ProtoSetNetworkInfo(a, web)) << c.name;
      ASSERT_TRUE(ProtoSetNetworkInfo(b, web)) << c.name;
      gCallbackEvents.clear();
      EXPECT_TRUE(ProtoStartNetwork(a)) << c.name;
      for (HProtocol h : {a, b}) {
        ASSERT_EQ(CountEvents(h, PROTO_BEARER_STOPPED), 1) << c.name << " client " << h;
        for (const ProtoEvent& e : gCallbackEvents) {
          if (e.hProtocol != h) continue;
          EXPECT_EQ(e.event, 1) << c.name;
          EXPECT_EQ(e.errorCode, c.error) << c.name;
          EXPECT_EQ(e.param, (UINT32)web) << c.name;
        }
        EXPECT_EQ(pProtoMgr->clientInfo[h].clientState, PROTO_CLIENT_STATE_CLOSED) << c.name;
      }
      EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED) << c.name;
      EXPECT_EQ(pProtoMgr->nUsePsd, 0u) << c.name;
      EXPECT_FALSE(SimDataGetAccount(1, nullptr)) << c.name;
    }
  });
}

// In 3G service one modem bearer fills the modem: a special client is
// refused with "active connections", a normal one waits behind the
// special clients, which are told the bearer is unavailable.
TEST(ProtoBearer, InThreeGServiceOneBearerFillsTheModem) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount mms = MakeAccount("Mms", "mms.example");
    HProtocol normal = Client();
    HProtocol sync = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Sync");
    HProtocol mail = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Mail");
    ASSERT_NE(sync, INVALID_HOBJ);
    ASSERT_NE(mail, INVALID_HOBJ);
    ASSERT_TRUE(ProtoSetNetworkInfo(normal, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(sync, mms));
    ASSERT_TRUE(ProtoSetNetworkInfo(mail, mms));
    PhsSetStatus(PS_SVCTYPE, PSV_NETWORK_HSDPA);
    pProtoMgr->nUsePsd = 1;  // the bearer already up elsewhere
    // The special requester is refused; the special clients not starting
    // (the requester included) are told.
    pProtoMgr->clientInfo[mail].clientState = PROTO_CLIENT_STATE_OPENING;
    EXPECT_FALSE(ProtoStartNetwork(sync));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_ACTIVE_CONNECTIONS);
    EXPECT_EQ(pProtoMgr->clientInfo[sync].clientState, PROTO_CLIENT_STATE_CLOSED);
    ASSERT_EQ(CountEvents(sync, PROTO_BEARER_UNAVAILABLE), 1);
    EXPECT_EQ(CountEvents(mail, PROTO_BEARER_UNAVAILABLE), 0);
    EXPECT_EQ(gCallbackEvents[0].errorCode, PROTO_ERROR_ACTIVE_CONNECTIONS);
    EXPECT_EQ(gCallbackEvents[0].param, (UINT32)mms);
    // The normal client waits behind every special client.
    pProtoMgr->clientInfo[mail].clientState = PROTO_CLIENT_STATE_CLOSED;
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStartNetwork(normal));
    EXPECT_EQ(pProtoMgr->hPendingProtocol, normal);
    EXPECT_EQ(CountEvents(sync, PROTO_BEARER_UNAVAILABLE), 1);
    EXPECT_EQ(CountEvents(mail, PROTO_BEARER_UNAVAILABLE), 1);
    for (const ProtoEvent& e : gCallbackEvents)
      EXPECT_EQ(e.errorCode, PROTO_ERROR_ACTIVE_CONNECTIONS);
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));
    // With another normal client starting, the next normal one is refused.
    HProtocol other = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(other, web));
    EXPECT_FALSE(ProtoStartNetwork(other));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_ACTIVE_CONNECTIONS);
    EXPECT_EQ(pProtoMgr->clientInfo[other].clientState, PROTO_CLIENT_STATE_CLOSED);
  });
}

TEST(ProtoBearer, FullBearerMakesNormalClientPendingBehindSpecialOne) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol normal = Client();
    HProtocol special = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Sync");
    ASSERT_NE(special, INVALID_HOBJ);
    ASSERT_TRUE(ProtoSetNetworkInfo(normal, web));
    pProtoMgr->nUsePsd = 3;
    EXPECT_TRUE(ProtoStartNetwork(normal));
    EXPECT_EQ(pProtoMgr->hPendingProtocol, normal);
    ASSERT_EQ(CountEvents(special, PROTO_BEARER_UNAVAILABLE), 1);
    EXPECT_EQ(gCallbackEvents[0].errorCode, PROTO_ERROR_MAX_CONNECTIONS);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));
  });
}

TEST(ProtoBearer, StopOfSharedClientKeepsBearerAndLastStopTakesItDown) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client(), b = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(b, web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    PlaceOnContext(a, 0, web, PROTO_STATE_STARTED, 1);  // the bearer came up
    ASSERT_TRUE(ProtoStartNetwork(b));
    pProtoMgr->clientInfo[a].clientState = PROTO_CLIENT_STATE_USED;
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStopNetwork(a));
    ASSERT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 1);
    EXPECT_EQ(CountEvents(b, PROTO_BEARER_STOPPED), 0);
    EXPECT_EQ(__ProtoGetContextIndexByHandle(a), -1);
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(SimDataGetConnState(1), 1);
    // The last client takes the bearer down.
    EXPECT_TRUE(ProtoStopNetwork(b));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPING);
    EXPECT_EQ(SimDataGetConnState(1), 2);
    // A start while stopping is held and made after the stop.
    EXPECT_TRUE(ProtoStartNetwork(b));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTHOLD);
    // A stop then drops the pending restart.
    EXPECT_TRUE(ProtoStopNetwork(b));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPING);
  });
}

TEST(ProtoBearer, StopRefusedByModemReturnsContextToStopped) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    PlaceOnContext(a, 0, web, PROTO_STATE_STARTED, 1);
    SimDataSetShutdownResult(RESULT_ERROR);
    EXPECT_FALSE(ProtoStopNetwork(a));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
    // A stop on a stopped context answers the client alone.
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStopNetwork(a));
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 1);
  });
}

TEST(ProtoBearer, StopDuringStartRequestIsHeld) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    EXPECT_TRUE(ProtoStopNetwork(a));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPHOLD);
    EXPECT_EQ(SimDataGetConnState(1), 1);  // stopped once the start is answered
    // A start on the held context is refused with "modem in use".
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStartNetwork(a));
    ASSERT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 1);
    EXPECT_EQ(gCallbackEvents[0].errorCode, PROTO_ERROR_MODEM_IN_USE);
  });
}

TEST(ProtoBearer, UnansweredStartIsStoppedByItsGuardTimer) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    SimDataSetup silent;
    silent.connectMs = 0;  // the network accepts the request and never answers
    SimDataScriptNextSetup(silent);
    ASSERT_TRUE(ProtoStartNetwork(a));
    ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    HTimer startTimer = ctx.hContextTimer;
    ASSERT_NE(startTimer, INVALID_HOBJ);
    PassHandling(60000, 1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTING);
    EXPECT_EQ(SimDataGetConnState(1), 1);
    PassHandling(10000, 1000);  // 65 s are up: the context is stopped, and the modem confirms it
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(SimDataGetConnState(1), 0);
    ASSERT_FALSE(gCallbackEvents.empty());
    const ProtoEvent& last = gCallbackEvents.back();
    EXPECT_EQ(last.type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(last.errorCode, PROTO_ERROR_TIMEOUT);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
  });
}

// An account is in service from its bearer's start request until the
// context is back to STOPPED, whichever way it gets there, and for the WLAN
// bearer too.
TEST(ProtoBearer, AccountIsInServiceFromTheStartRequestUntilTheContextStops) {
  RunBearer([] {
    auto inService = [](HProtoAccount h) {
      BOOL bInService = FALSE, bDefault = TRUE;
      EXPECT_TRUE(ProtoGetAccountStatus(h, &bInService, &bDefault)) << h;
      return bInService == TRUE;
    };
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount mms = MakeAccount("Mms", "mms.example");
    HProtoAccount home = MakeWlanAccount("Home", kWlanProfile);
    HProtocol a = Client(), b = Client();
    HProtocol w = Client(PROTO_EVENT_CLASS_WLAN);
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(b, mms));
    ASSERT_TRUE(ProtoSetNetworkInfo(w, home));
    const ProtoContextInfo& first = pProtoMgr->contextInfo[0];
    const ProtoContextInfo& second = pProtoMgr->contextInfo[1];
    EXPECT_FALSE(inService(web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    EXPECT_TRUE(inService(web));
    // The modem refuses the stop: the context is stopped at once.
    PassHandling(1000);
    ASSERT_EQ(first.protoState, PROTO_STATE_STARTED);
    SimDataSetShutdownResult(RESULT_ERROR);
    EXPECT_FALSE(ProtoStopNetwork(a));
    ASSERT_EQ(first.protoState, PROTO_STATE_STOPPED);
    EXPECT_FALSE(inService(web));
    // The WLAN bearer's start request.
    wlandev::Reset();
    wlandev::SetProfile(kWlanProfile);
    ASSERT_TRUE(ProtoStartNetwork(w));
    ASSERT_EQ(pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX].protoState, PROTO_STATE_STARTREQ);
    EXPECT_TRUE(inService(home));
    // A restart held behind a stop that only its guard ends finds no
    // service then: the context stays stopped.
    SimDataSetShutdownResult(RESULT_OK);
    ASSERT_TRUE(ProtoStartNetwork(b));
    PassHandling(1000);
    ASSERT_EQ(second.protoState, PROTO_STATE_STARTED);
    ASSERT_TRUE(ProtoStopNetwork(b));
    SimDataReset();  // the modem never confirms the stop
    ASSERT_TRUE(ProtoStartNetwork(b));
    ASSERT_EQ(second.protoState, PROTO_STATE_STARTHOLD);
    PhsSetStatus(PS_SVCTYPE, PSV_NETWORK_SEARCH);
    PassHandling(125000, 1000);
    ASSERT_EQ(second.protoState, PROTO_STATE_STOPPED);
    EXPECT_FALSE(inService(mms));
  });
}

// A stop the modem never confirms is ended by its 120 s guard as if the
// modem had confirmed it with a time-out.
TEST(ProtoBearer, UnconfirmedStopIsEndedByItsGuardTimer) {
  RunBearer([] {
    HProtoAccount web = PROTO_ACCOUNT_HANDLE_INVALID;
    HProtocol a = INVALID_HOBJ;
    ASSERT_NO_FATAL_FAILURE(BringUpWeb(&a, &web));
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    ASSERT_TRUE(ProtoStopNetwork(a));
    ASSERT_EQ(ctx.protoState, PROTO_STATE_STOPPING);
    ASSERT_NE(ctx.hContextTimer, INVALID_HOBJ);
    SimDataReset();  // the modem forgets the shut-down: no report comes
    gCallbackEvents.clear();
    PassHandling(110000, 1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPING);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 0);
    PassHandling(15000, 1000);  // 120 s are up
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(ctx.hContextTimer, INVALID_HOBJ);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
    ASSERT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 1);
    const ProtoEvent& last = gCallbackEvents.back();
    EXPECT_EQ(last.type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(last.event, PROTO_INITIATED_BY_MOBILE);
    EXPECT_EQ(last.errorCode, PROTO_ERROR_TIMEOUT);
  });
}

// A bearer held suspended past its guard is given up: the clients are told
// it is stopping with a time-out and the stop goes to the modem, which ends
// the bearer.
TEST(ProtoBearer, OverlongSuspensionIsStoppedByItsGuardTimer) {
  RunBearer([] {
    HProtoAccount web = PROTO_ACCOUNT_HANDLE_INVALID;
    HProtocol a = INVALID_HOBJ;
    ASSERT_NO_FATAL_FAILURE(BringUpWeb(&a, &web));
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    SimNetBroadcastRaw(MSG_DATA_SUSPEND_IND, "", 0, 10);  // the packet bearers are held
    PassHandling(1000);
    ASSERT_EQ(ctx.protoState, PROTO_STATE_SUSPENDED);
    gCallbackEvents.clear();
    PassHandling(115000, 1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_SUSPENDED);
    EXPECT_TRUE(gCallbackEvents.empty());
    PassHandling(15000, 1000);  // the 125 s of a held bearer are up
    ASSERT_EQ(CountEvents(a, PROTO_BEARER_STOPPING), 1);
    const ProtoEvent& stopping = gCallbackEvents.front();
    EXPECT_EQ(stopping.type, PROTO_BEARER_STOPPING);
    EXPECT_EQ(stopping.errorCode, PROTO_ERROR_TIMEOUT);
    EXPECT_EQ(stopping.param, (UINT32)web);
    // The modem took the stop and confirmed it: the bearer ended.
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(ctx.suspendReason, PROTO_SUSPEND_NONE);
    EXPECT_EQ(SimDataGetConnState(1), 0);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
    ASSERT_EQ(CountEvents(a, PROTO_BEARER_STOPPED), 1);
    EXPECT_EQ(gCallbackEvents.back().type, PROTO_BEARER_STOPPED);
  });
}

TEST(ProtoBearer, StartAndStopByAccountTellEveryClientOfTheContext) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtoAccount csd = MakeAccount("Csd", "", OP_MODE_CS, PROTO_TYPE_PPP);
    HProtocol a = Client(), b = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoSetNetworkInfo(b, web));
    const struct {
      HProtoAccount h;
      ProtoError error;
    } kRefusals[] = {{0, PROTO_ERROR_INVALID_HANDLE},
                     {999, PROTO_ERROR_INVALID_CONTEXT},
                     {csd, PROTO_ERROR_NOT_SUPPORT_3GCSD}};
    for (const auto& c : kRefusals) {
      EXPECT_FALSE(ProtoStartNetworkByAccount(c.h)) << c.h;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.h;
    }
    EXPECT_TRUE(ProtoStartNetworkByAccount(web));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTREQ);
    EXPECT_EQ(pProtoMgr->nUsePsd, 1u);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STARTING), 1);
    EXPECT_EQ(CountEvents(b, PROTO_BEARER_STARTING), 1);
    PlaceOnContext(a, 0, web, PROTO_STATE_STARTED, 1);
    EXPECT_TRUE(ProtoStopNetworkByAccount(web));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPING);
    EXPECT_EQ(SimDataGetConnState(1), 2);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STOPPING), 1);
    EXPECT_EQ(CountEvents(b, PROTO_BEARER_STOPPING), 1);
    EXPECT_FALSE(ProtoStopNetworkByAccount(0));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_HANDLE);
  });
}

TEST(ProtoBearer, IsNetworkStoppedByState) {
  const struct {
    ProtoState state;
    BOOL stopped;
    ProtoState after;
  } kCases[] = {
      {PROTO_STATE_STOPPED, TRUE, PROTO_STATE_STOPPED},
      {PROTO_STATE_STOPPING, TRUE, PROTO_STATE_STOPPING},
      {PROTO_STATE_STOPHOLD, TRUE, PROTO_STATE_STOPHOLD},
      {PROTO_STATE_STARTREQ, TRUE, PROTO_STATE_STOPHOLD},
      {PROTO_STATE_STARTHOLD, TRUE, PROTO_STATE_STOPPING},
      {PROTO_STATE_STARTING, FALSE, PROTO_STATE_STARTING},
      {PROTO_STATE_STARTED, FALSE, PROTO_STATE_STARTED},
      {PROTO_STATE_SUSPENDED, FALSE, PROTO_STATE_SUSPENDED},
  };
  RunProto([&] {
    HProtocol h = Client();
    for (const auto& c : kCases) {
      PlaceOnContext(h, 1, 40, c.state, 5);
      EXPECT_EQ(ProtoIsNetworkStopped(5), c.stopped) << (int)c.state;
      EXPECT_EQ(pProtoMgr->contextInfo[1].protoState, c.after) << (int)c.state;
    }
    EXPECT_TRUE(ProtoIsNetworkStopped(9));  // unknown context id
  });
}

}  // namespace

// The whole road of a bearer through the modem's data-connection reports:
// the start request accepted, the connection confirmed with its address and
// name server, a suspension of the packet bearers and its resumption, and
// the network dropping the context.
TEST(ProtoBearer, ModemReportsDriveTheBearerThroughItsStates) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    SimDataSetup up;
    up.srcIP = 0x0A000002;  // 10.0.0.2 given to the phone
    up.priDns = 0x0A000001;
    SimDataScriptNextSetup(up);
    ASSERT_TRUE(ProtoStartNetwork(a));
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    PassHandling(1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(ctx.contextID, 1);
    EXPECT_EQ(ctx.netInfo.localAddr.ipv4, 0x0A000002u);
    EXPECT_EQ(ctx.netInfo.dnsAddr[0].ipv4, 0x0A000001u);
    EXPECT_EQ(ctx.netStatusInfo.serviceType, PROTO_NETWORK_2_5G);
    EXPECT_EQ(pProtoMgr->clientInfo[a].clientState, PROTO_CLIENT_STATE_USED);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_STARTED), 1);
    EXPECT_TRUE(__ProtoIsNetworkConnected(a));
    EXPECT_EQ(__ProtoGetContextIDByHandle(a), 1);
    ProtoNetInfo* info = ProtoGetNetworkInfo(a);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->bState);
    EXPECT_STREQ(info->szAccountName, "Web");

    SimNetBroadcastRaw(MSG_DATA_SUSPEND_IND, "", 0, 10);
    PassHandling(1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_SUSPENDED);
    EXPECT_EQ(ctx.suspendReason, PROTO_SUSPEND_GPRS_HOLD);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_SUSPEND), 1);
    SimNetBroadcastRaw(MSG_DATA_RESUME_IND, "", 0, 10);
    PassHandling(1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(CountEvents(a, PROTO_BEARER_RESUME), 1);

    SimDataDrop(1, 86, 10);  // network failure
    PassHandling(1000);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(pProtoMgr->nUsePsd, 0u);
    ASSERT_FALSE(gCallbackEvents.empty());
    const ProtoEvent& last = gCallbackEvents.back();
    EXPECT_EQ(last.type, PROTO_BEARER_STOPPED);
    EXPECT_EQ(last.event, PROTO_INITIATED_NETWORK);
    EXPECT_EQ(last.errorCode, PROTO_ERROR_NETWORK_FAILURE);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));  // the port deleted the baseband account
    EXPECT_EQ(pProtoMgr->clientInfo[a].contextInfoIndex, -1);
  });
}

namespace {
int gPushOpened = 0;
int gPushClosed = 0;
HProtocol gPushClient = INVALID_HOBJ;
}  // namespace

// The WAP push socket ("ProtoInd" opens it for the first client of a
// bearer that came up) closes when the phone asks for the stop and when
// the network ends the bearer.

TEST(ProtoBearer, PushSocketOpensWithTheBearerAndClosesWithEachStop) {
  RunBearer([] {
    ProtoIndServiceRoutes routes;
    std::memset(&routes, 0, sizeof routes);
    routes.wdpPushSockInit = [](HProtocol h) {
      ++gPushOpened;
      gPushClient = h;
    };
    routes.wdpPushSockUnload = [] { ++gPushClosed; };
    _ProtoIndAttachService(&routes);
    gPushOpened = gPushClosed = 0;
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = Client();
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    PassHandling(1000);
    ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(gPushOpened, 1);
    EXPECT_EQ(gPushClient, a);
    EXPECT_EQ(gPushClosed, 0);
    // The phone ends the bearer: the push socket closes with the request.
    ASSERT_TRUE(ProtoStopNetwork(a));
    PassHandling(1000);
    ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(gPushClosed, 1);
    // The network ends it: the push socket closes with the indication.
    ASSERT_TRUE(ProtoSetNetworkInfo(a, web));
    ASSERT_TRUE(ProtoStartNetwork(a));
    PassHandling(1000);
    ASSERT_EQ(gPushOpened, 2);
    SimDataDrop(1, 86, 10);
    PassHandling(1000);
    ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(gPushClosed, 2);
  });
}
