// The protocol-manager port's bearer start and stop over the simulated
// modem's data connections: the packet-data account it creates, the
// start-request results (success and every refusal, as a table), the
// cause mapping and the stop with its refusal.
#include <cstring>
#include <vector>

#include "OemProtoMgr.h"
#include "ProtoTestEnv.h"
#include "simmodem/DataConnApi.h"

using namespace prototest;

namespace {

struct StartReq {
  ProtoOpMode opMode;
  ProtoType protoType;
  HProtoAccount hAccount;
  INT32 contextID;
  ProtoError error;
};
struct StopCnf {
  INT32 contextID;
  ProtoError error;
};
std::vector<StartReq> gStartReqs;
std::vector<StopCnf> gStopCnfs;

BOOL OnStartReq(ProtoOpMode m, ProtoType t, HProtoAccount h, INT32 id, ProtoError e) {
  gStartReqs.push_back({m, t, h, id, e});
  return TRUE;
}
BOOL OnStopCnf(ProtoOpMode, ProtoType, INT32 id, ProtoError e) {
  gStopCnfs.push_back({id, e});
  return TRUE;
}
OemProtoMgrReports MakeReports() {
  OemProtoMgrReports r{};
  r.startReqNetworkInd = OnStartReq;
  r.stopNetworkCnf = OnStopCnf;
  return r;
}
const OemProtoMgrReports kReports = MakeReports();
WmEventMapEntry gNoMap[] = {{0, 0, nullptr}};
int gNoState;

// Runs body with a fresh modem and the reports registered.
void RunPort(std::function<void()> body) {
  RunProto(
      [&] {
        SimDataReset();
        gStartReqs.clear();
        gStopCnfs.clear();
        OemProtoSetMgrReports(&kReports);
        // The port reports only while the manager's handler exists.
        __WmCreateEventHandler(EHN_PROTO, reinterpret_cast<WmState*>(&gNoState), gNoMap,
                               _WmGetSysEHGroup(), EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE,
                               NULL);
        body();
        OemProtoSetMgrReports(NULL);
      },
      false);
}

ProtoStartNetworkInfo PacketStart(UINT32 trafficClass = PROTO_QOS_TRAFFIC_CLASS_SUBSCRIBED) {
  ProtoStartNetworkInfo s;
  std::memset(&s, 0, sizeof s);
  std::strcpy(reinterpret_cast<char*>(s.napAddr.apn), "web.example");
  s.hProtoAccount = 31;
  s.qosInfo.qosInfoUnion.psQosInfo.trafficClass = trafficClass;
  s.authInfo.type = PROTO_NAPAUTH_CHAP;
  std::strcpy(s.authInfo.szId, "user");
  std::strcpy(s.authInfo.szPasswd, "pw");
  return s;
}

TEST(OemProtoBearer, PacketStartCreatesAccountAndConnection) {
  RunPort([] {
    ProtoStartNetworkInfo s = PacketStart(PROTO_QOS_TRAFFIC_CLASS_INTERACTIVE);
    s.bStaticDnsAddr = TRUE;
    s.bValidDnsAddr1 = TRUE;
    s.dnsAddr1 = 0x08080404;
    s.dnsAddr2 = 0x01020304;  // not flagged valid
    EXPECT_TRUE(OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s));
    ASSERT_EQ(gStartReqs.size(), 1u);
    EXPECT_EQ(gStartReqs[0].hAccount, 31);
    EXPECT_EQ(gStartReqs[0].contextID, 1);
    EXPECT_EQ(gStartReqs[0].error, PROTO_ERROR_NONE);
    GPRSContext_t a;
    ASSERT_TRUE(SimDataGetAccount(1, &a));
    EXPECT_STREQ(a.apn, "web.example");
    EXPECT_STREQ(a.pdpType, "IP");
    EXPECT_STREQ(a.username, "user");
    EXPECT_STREQ(a.password, "pw");
    EXPECT_EQ(a.authenType, DATA_PPP_CHAP);
    EXPECT_EQ(a.primaryAcctId, 1);
    // No static address: the placeholder goes to the modem and back into
    // the caller's record.
    EXPECT_EQ(s.localAddr, 0x11111111u);
    EXPECT_EQ(a.staticIPAddr, 0x11111111u);
    EXPECT_EQ(a.priDnsAddr, 0x04040808u);  // network byte order
    EXPECT_EQ(a.sndDnsAddr, 0u);
    EXPECT_EQ(s.dnsAddr2, 0u);
    EXPECT_EQ(a.qos.traffic_class, 3);
    EXPECT_EQ(SimDataGetConnState(1), 1);
    // A second start takes the next account id.
    ProtoStartNetworkInfo s2 = PacketStart();
    s2.bStaticIpAddr = s2.bValidLocalAddr = TRUE;
    s2.localAddr = 0x0A000005;
    OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s2);
    ASSERT_EQ(gStartReqs.size(), 2u);
    EXPECT_EQ(gStartReqs[1].contextID, 2);
    ASSERT_TRUE(SimDataGetAccount(2, &a));
    EXPECT_EQ(a.staticIPAddr, 0x0A000005u);
    EXPECT_EQ(a.priDnsAddr, 0u);
  });
}

TEST(OemProtoBearer, QosProfileFollowsTrafficClass) {
  const struct {
    UINT32 tc;
    UInt8 prec, delay, rel, mean, cls, order, sduErr, prio, ber;
  } kCases[] = {
      {PROTO_QOS_TRAFFIC_CLASS_CONVERSATION, 1, 1, 4, 31, 1, 1, 3, 1, 6},
      {PROTO_QOS_TRAFFIC_CLASS_STREAMING, 1, 1, 4, 31, 2, 1, 3, 1, 6},
      {PROTO_QOS_TRAFFIC_CLASS_INTERACTIVE, 2, 3, 3, 31, 3, 1, 5, 2, 6},
      {PROTO_QOS_TRAFFIC_CLASS_BACKGROUND, 2, 4, 3, 31, 4, 1, 5, 2, 6},
      {PROTO_QOS_TRAFFIC_CLASS_SUBSCRIBED, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {PROTO_QOS_TRAFFIC_CLASS_RESERVED, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  RunPort([&] {
    for (const auto& c : kCases) {
      SimDataReset();
      ProtoStartNetworkInfo s = PacketStart(c.tc);
      OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s);
      GPRSContext_t a;
      ASSERT_TRUE(SimDataGetAccount(1, &a)) << c.tc;
      const PCHQosProfile_t& q = a.qos;
      EXPECT_EQ(q.precedence, c.prec) << c.tc;
      EXPECT_EQ(q.delay, c.delay) << c.tc;
      EXPECT_EQ(q.reliability, c.rel) << c.tc;
      EXPECT_EQ(q.mean, c.mean) << c.tc;
      EXPECT_EQ(q.traffic_class, c.cls) << c.tc;
      EXPECT_EQ(q.delivery_order, c.order) << c.tc;
      EXPECT_EQ(q.error_sdu_delivery, c.cls != 0 ? 3 : 0) << c.tc;
      EXPECT_EQ(q.sdu_error_ratio, c.sduErr) << c.tc;
      EXPECT_EQ(q.traffic_priority, c.prio) << c.tc;
      EXPECT_EQ(q.residual_ber, c.ber) << c.tc;
      EXPECT_EQ(q.max_sdu_size, 150) << c.tc;
      EXPECT_EQ(q.peak, 0) << c.tc;
    }
  });
}

TEST(OemProtoBearer, FailedStartsAreReportedWithoutContext) {
  enum Setup { NONE, SLOTS_FULL, SETUP_REFUSED, CREATE_REFUSED };
  const struct {
    const char* name;
    ProtoOpMode mode;
    ProtoType type;
    Setup setup;
    Result_t cause;
    ProtoError error;
  } kCases[] = {
      {"no mode", OP_MODE_NONE, PROTO_TYPE_IP, NONE, RESULT_OK, PROTO_ERROR_INVALID_OP_MODE},
      {"no type", OP_MODE_PS, PROTO_TYPE_NONE, NONE, RESULT_OK, PROTO_ERROR_INVALID_PROTO_TYPE},
      {"packet ppp", OP_MODE_PS, PROTO_TYPE_PPP, NONE, RESULT_OK, PROTO_ERROR_INVALID_PROTO_TYPE},
      {"circuit ip", OP_MODE_CS, PROTO_TYPE_IP, NONE, RESULT_OK, PROTO_ERROR_INVALID_PROTO_TYPE},
      {"slots full", OP_MODE_PS, PROTO_TYPE_IP, SLOTS_FULL, RESULT_OK,
       PROTO_ERROR_INVALID_CONTEXT_ID},
      {"account refused", OP_MODE_CS, PROTO_TYPE_PPP, CREATE_REFUSED, RESULT_ERROR,
       PROTO_ERROR_INVALID_CONTEXT_ID},
      {"wrong apn", OP_MODE_PS, PROTO_TYPE_IP, SETUP_REFUSED, (Result_t)75,
       PROTO_ERROR_INVALID_APN},
      {"network", OP_MODE_PS, PROTO_TYPE_IP, SETUP_REFUSED, (Result_t)86,
       PROTO_ERROR_NETWORK_FAILURE},
      {"plain error", OP_MODE_PS, PROTO_TYPE_IP, SETUP_REFUSED, RESULT_ERROR, PROTO_ERROR_UNKNOWN},
      // A refusal whose cause reads as a regular end is still a failure.
      {"regular end", OP_MODE_PS, PROTO_TYPE_IP, SETUP_REFUSED, (Result_t)84, PROTO_ERROR_UNKNOWN},
  };
  RunPort([&] {
    for (const auto& c : kCases) {
      SimDataReset();
      gStartReqs.clear();
      GPRSContext_t filler;
      std::memset(&filler, 0, sizeof filler);
      if (c.setup == SLOTS_FULL)
        for (UInt8 id = 1; id <= DATA_MAX_ACCT; ++id) DATA_CreateGPRSDataAcct(id, &filler);
      if (c.setup == SETUP_REFUSED) SimDataSetSetupResult(c.cause);
      if (c.setup == CREATE_REFUSED) SimDataSetCreateResult(c.cause);
      ProtoStartNetworkInfo s = PacketStart();
      EXPECT_TRUE(OemProtoStartNetwork(c.mode, c.type, &s)) << c.name;
      ASSERT_EQ(gStartReqs.size(), 1u) << c.name;
      EXPECT_EQ(gStartReqs[0].contextID, PROTO_INVALID_CONTEXT_ID) << c.name;
      EXPECT_EQ(gStartReqs[0].error, c.error) << c.name;
      EXPECT_EQ(gStartReqs[0].hAccount, 31) << c.name;
      // No account is left behind by a failed start.
      if (c.setup != SLOTS_FULL) {
        EXPECT_FALSE(SimDataGetAccount(1, nullptr)) << c.name;
      }
    }
  });
}

TEST(OemProtoBearer, BasebandCausesMapToProtocolErrors) {
  const struct {
    UINT16 cause;
    ProtoError error;
  } kCases[] = {
      {0, PROTO_ERROR_NONE},
      {84, PROTO_ERROR_NONE},
      {74, PROTO_ERROR_NO_RESOURCE},
      {75, PROTO_ERROR_INVALID_APN},
      {76, PROTO_ERROR_INVALID_PDP_DATA},
      {77, PROTO_ERROR_AUTHENTICATION_FAILED},
      {78, PROTO_ERROR_SESSION_DEACTIVATED},
      {79, PROTO_ERROR_SESSION_DEACTIVATED},
      {87, PROTO_ERROR_SESSION_DEACTIVATED},
      {80, PROTO_ERROR_SERVICE_NOT_IMPLEMENTED},
      {82, PROTO_ERROR_SERVICE_NOT_IMPLEMENTED},
      {81, PROTO_ERROR_SERVICE_NOT_SUBSCRIBED},
      {85, PROTO_ERROR_INVALID_QOS},
      {86, PROTO_ERROR_NETWORK_FAILURE},
      {73, PROTO_ERROR_UNKNOWN},
      {83, PROTO_ERROR_UNKNOWN},
      {103, PROTO_ERROR_UNKNOWN},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(__ConvertProtoErrorZAzu2NIMB(c.cause), c.error) << "cause " << c.cause;
}

TEST(OemProtoBearer, StopShutsConnectionDownOrConfirmsARefusalAtOnce) {
  RunPort([] {
    ProtoStartNetworkInfo s = PacketStart();
    OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s);
    EXPECT_TRUE(OemProtoStopNetwork(OP_MODE_PS, PROTO_TYPE_IP, 1));
    EXPECT_EQ(SimDataGetConnState(1), 2);
    EXPECT_TRUE(gStopCnfs.empty());  // confirmed when the modem reports the end
    // The modem refuses (no such connection): confirmed at once with no error.
    EXPECT_FALSE(OemProtoStopNetwork(OP_MODE_PS, PROTO_TYPE_IP, 7));
    ASSERT_EQ(gStopCnfs.size(), 1u);
    EXPECT_EQ(gStopCnfs[0].contextID, 7);
    EXPECT_EQ(gStopCnfs[0].error, PROTO_ERROR_NONE);
  });
}

TEST(OemProtoBearer, ResultsWithoutRegisteredReportsAreDropped) {
  RunProto(
      [] {
        SimDataReset();
        gStartReqs.clear();
        OemProtoSetMgrReports(NULL);
        ProtoStartNetworkInfo s = PacketStart();
        EXPECT_TRUE(OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s));
        EXPECT_TRUE(gStartReqs.empty());
        EXPECT_TRUE(SimDataGetAccount(1, nullptr));
      },
      false);
}

}  // namespace
