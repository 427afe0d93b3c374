// The protocol-manager port's bearer start and stop over the simulated
// modem's data connections: the packet-data, circuit-data and WLAN accounts
// it creates, the start-request results (success and every refusal, as a
// table), the cause mapping, the stop with its refusal, the WLAN
// connection reports with the address state, and the PC-modem path (the
// loop-back starts of the user protocol type and of the NV test mode, and
// the reports about context 128).
#include <cstring>
#include <vector>

#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OemProtoMgr.h"
#include "ProtoTestEnv.h"
#include "simmodem/DataConnApi.h"
#include "wlandev/DevWlan.h"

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
struct StartCnf {
  ProtoOpMode opMode;
  INT32 contextID;
  IPV4Addr localAddr;
  IPV4Addr dns1;
};
std::vector<StartReq> gStartReqs;
std::vector<StopCnf> gStopCnfs;
std::vector<StopCnf> gStopInds;
std::vector<StartCnf> gStartCnfs;
std::vector<StopCnf> gWlanStopCnfs;  // contextID holds the context index here
std::vector<ProtoDhcpState> gDhcpStates;
std::vector<ProtoModemServiceInfo> gModemServices;
bool gNetworkStopped = false;  // the manager's answer to "was this stop asked for?"

BOOL OnStartReq(ProtoOpMode m, ProtoType t, HProtoAccount h, INT32 id, ProtoError e) {
  gStartReqs.push_back({m, t, h, id, e});
  return TRUE;
}
BOOL OnStopCnf(ProtoOpMode, ProtoType, INT32 id, ProtoError e) {
  gStopCnfs.push_back({id, e});
  return TRUE;
}
BOOL OnStopInd(ProtoOpMode, ProtoType, INT32 id, ProtoError e) {
  gStopInds.push_back({id, e});
  return TRUE;
}
BOOL OnStartCnf(ProtoOpMode m, ProtoType, INT32 id, ProtoError, ProtoStartNetworkInfo* p) {
  gStartCnfs.push_back(
      {m, id, p->bValidLocalAddr ? p->localAddr : 0u, p->bValidDnsAddr1 ? p->dnsAddr1 : 0u});
  return TRUE;
}
BOOL OnWlanStopCnf(int index, ProtoError e) {
  gWlanStopCnfs.push_back({index, e});
  return TRUE;
}
void OnDhcpState(int index, ProtoDhcpState s) {
  EXPECT_EQ(index, PROTO_WLAN_CONTEXT_INDEX);
  gDhcpStates.push_back(s);
}
BOOL OnNetworkStopped(INT32) { return gNetworkStopped ? TRUE : FALSE; }
BOOL OnModemService(ProtoModemServiceInfo* p) {
  gModemServices.push_back(*p);
  return TRUE;
}
OemProtoMgrReports MakeReports() {
  OemProtoMgrReports r{};
  r.startReqNetworkInd = OnStartReq;
  r.stopNetworkCnf = OnStopCnf;
  r.stopNetworkInd = OnStopInd;
  r.startNetworkCnf = OnStartCnf;
  r.stopWlanCnf = OnWlanStopCnf;
  r.changeDhcpState = OnDhcpState;
  r.isNetworkStopped = OnNetworkStopped;
  r.receiveModemServiceInd = OnModemService;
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
        wlandev::Reset();
        gStartReqs.clear();
        gStopCnfs.clear();
        gStopInds.clear();
        gStartCnfs.clear();
        gWlanStopCnfs.clear();
        gDhcpStates.clear();
        gModemServices.clear();
        gNetworkStopped = false;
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

// A data-connection report of the modem as the OEM message task hands it
// to the port.
BOOL Report(UInt8 acctId, UInt8 status, UInt16 rejectCode = 0, UInt32 srcIP = 0) {
  DC_ReportCallStatus_t r{acctId, status, rejectCode, srcIP};
  InterTaskMsg_t msg{};
  msg.msgType = MSG_DC_REPORT_CALL_STATUS;
  msg.dataLength = sizeof r;
  msg.dataBuf = &r;
  return OemDCReportCallStatus(&msg);
}

TEST(OemProtoBearer, CircuitStartCreatesCsdAccountWithTheStoredAddresses) {
  RunPort([] {
    ProtoStartNetworkInfo s = PacketStart();
    std::strcpy(s.napDialNumber.szDialNumber, "+4930123");
    s.authInfo.type = PROTO_NAPAUTH_PAP;
    s.qosInfo.qosInfoUnion.csQosInfo.callType = PROTO_CALLTYPE_ISDN;
    s.bStaticIpAddr = s.bValidLocalAddr = TRUE;
    s.localAddr = 0x0A000007;
    s.bStaticDnsAddr = TRUE;
    s.bValidDnsAddr2 = TRUE;
    s.dnsAddr1 = 0x01010101;  // not flagged valid
    s.dnsAddr2 = 0x08080808;
    EXPECT_TRUE(OemProtoStartNetwork(OP_MODE_CS, PROTO_TYPE_PPP, &s));
    ASSERT_EQ(gStartReqs.size(), 1u);
    EXPECT_EQ(gStartReqs[0].opMode, OP_MODE_CS);
    EXPECT_EQ(gStartReqs[0].contextID, 1);
    EXPECT_EQ(gStartReqs[0].error, PROTO_ERROR_NONE);
    CSDContext_t a;
    ASSERT_TRUE(SimDataGetCsdAccount(1, &a));
    EXPECT_STREQ(a.dialNumber, "+4930123");
    EXPECT_STREQ(a.username, "user");
    EXPECT_EQ(a.authenType, DATA_PPP_PAP);
    EXPECT_EQ(a.dialType, DATA_CSD_ISDN);
    EXPECT_EQ(a.baudRate, DATA_CSD_BAUD_9600);
    EXPECT_EQ(a.connElement, DATA_CSD_CE_NON_TRANSPARENT);
    EXPECT_EQ(a.synctype, DATA_CSD_ASYNC);
    // Circuit accounts take the addresses as stored, not in network order.
    EXPECT_EQ(a.staticIPAddr, 0x0A000007u);
    EXPECT_EQ(a.priDnsAddr, 0u);
    EXPECT_EQ(a.sndDnsAddr, 0x08080808u);
    EXPECT_EQ(s.dnsAddr1, 0u);  // the invalid entry is cleared in the caller's record
    EXPECT_EQ(SimDataGetConnState(1), 1);

    // An analog call without a static address: the missing address is 0.
    ProtoStartNetworkInfo analog = PacketStart();
    analog.bStaticIpAddr = TRUE;  // asked for, but no valid address given
    analog.localAddr = 0x0A000009;
    OemProtoStartNetwork(OP_MODE_CS, PROTO_TYPE_PPP, &analog);
    ASSERT_TRUE(SimDataGetCsdAccount(2, &a));
    EXPECT_EQ(a.dialType, DATA_CSD_ANALOG);
    EXPECT_EQ(a.authenType, DATA_PPP_CHAP);
    EXPECT_EQ(a.staticIPAddr, 0u);
    EXPECT_EQ(analog.localAddr, 0u);
  });
}

TEST(OemProtoBearer, WlanStartTakesTheLastAccountIdByAddressMode) {
  enum Expect { DHCP, AUTOIP, STATIC, REFUSED };
  const struct {
    const char* name;
    ProtoWlanMode mode;
    BOOL dhcp, autoIp;
    IPV4Addr local;
    Result_t setup;
    Expect expect;
  } kCases[] = {
      {"infrastructure with DHCP", PROTO_WLAN_MODE_INFRA, 1, 0, 0, RESULT_OK, DHCP},
      {"ad-hoc with auto-IP", PROTO_WLAN_MODE_ADHOC, 0, 1, 0, RESULT_OK, AUTOIP},
      {"ad-hoc ignores the DHCP flag", PROTO_WLAN_MODE_ADHOC, 1, 0, 0xC0A80102, RESULT_OK, STATIC},
      {"static address", PROTO_WLAN_MODE_INFRA, 0, 1, 0xC0A80102, RESULT_OK, STATIC},
      {"static without address", PROTO_WLAN_MODE_INFRA, 0, 0, 0, RESULT_OK, REFUSED},
      {"flag neither on nor off", PROTO_WLAN_MODE_INFRA, 2, 0, 0xC0A80102, RESULT_OK, REFUSED},
      {"no mode", PROTO_WLAN_MODE_NONE, 1, 1, 0, RESULT_OK, REFUSED},
      {"set-up refused", PROTO_WLAN_MODE_INFRA, 1, 0, 0, RESULT_ERROR, REFUSED},
  };
  RunPort([&] {
    for (const auto& c : kCases) {
      SimDataReset();
      SimDataSetSetupResult(c.setup);
      ProtoIpcfgInfo cfg{};
      cfg.bDhcpEnabled = c.dhcp;
      cfg.bAutoIPEnable = c.autoIp;
      cfg.localAddr = c.local;
      cfg.subnetMask = 0xFFFFFF00;
      cfg.defaultGateway = 0xC0A80101;
      cfg.dnsAddr1 = 0xC0A80101;
      std::memset(cfg.mac, 0x11, sizeof cfg.mac);
      BOOL ok = OemProtoStartWLAN(&cfg, c.mode);
      WLANData_t a;
      bool made = SimDataGetWlanAccount(DATA_MAX_ACCT, &a);
      if (c.expect == REFUSED) {
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(made) << c.name;  // no account left behind
        continue;
      }
      EXPECT_TRUE(ok) << c.name;
      ASSERT_TRUE(made) << c.name;
      EXPECT_EQ(SimDataGetConnState(DATA_MAX_ACCT), 1) << c.name;
      EXPECT_EQ(a.macAddr[5], 0x11) << c.name;
      if (c.expect == STATIC) {
        EXPECT_EQ(a.addrMode, ADDR_MODE_STATIC_IP) << c.name;
        EXPECT_EQ(a.staticIPAddr, 0x0201A8C0u) << c.name;  // network order
        EXPECT_EQ(a.snMask, 0x00FFFFFFu) << c.name;
        EXPECT_EQ(a.defGw, 0x0101A8C0u) << c.name;
        EXPECT_EQ(a.priDns, 0x0101A8C0u) << c.name;
      } else {
        EXPECT_EQ(a.addrMode, c.expect == DHCP ? ADDR_MODE_DHCP : ADDR_MODE_AUTOIP) << c.name;
        EXPECT_EQ(a.staticIPAddr, 0u) << c.name;
      }
    }
  });
}

TEST(OemProtoBearer, WlanReportsKeepTheAddressStateInStep) {
  RunPort([] {
    ProtoIpcfgInfo cfg{};
    cfg.bDhcpEnabled = TRUE;
    ASSERT_TRUE(OemProtoStartWLAN(&cfg, PROTO_WLAN_MODE_INFRA));
    const UInt8 id = DATA_MAX_ACCT;
    // Connected: the address is up and the start is confirmed with it.
    EXPECT_TRUE(Report(id, DC_STATUS_CONNECTED, 0, 0x0100007F));
    EXPECT_EQ(gDhcpStates, (std::vector<ProtoDhcpState>{PROTO_DHCP_STATE_UP}));
    EXPECT_EQ(DevWlanGetDhcpState(), 2);
    ASSERT_EQ(gStartCnfs.size(), 1u);
    EXPECT_EQ(gStartCnfs[0].opMode, OP_MODE_WLAN);
    EXPECT_EQ(gStartCnfs[0].contextID, id);
    EXPECT_EQ(gStartCnfs[0].localAddr, 0x7F000001u);

    // The link went away by itself: the address is down, the manager is
    // told of the lost link with the stop confirmation of the WLAN context
    // and the stop indication, and the device is asked to disconnect.
    wlandev::SetConnectionStatus(DEVWLAN_STATE_CON_DISCONNECTED);
    gDhcpStates.clear();
    EXPECT_TRUE(Report(id, DC_STATUS_DISCONNECTED, 86));
    EXPECT_EQ(gDhcpStates, (std::vector<ProtoDhcpState>{PROTO_DHCP_STATE_DOWN}));
    EXPECT_EQ(DevWlanGetDhcpState(), 1);
    ASSERT_EQ(gWlanStopCnfs.size(), 1u);
    EXPECT_EQ(gWlanStopCnfs[0].contextID, PROTO_WLAN_CONTEXT_INDEX);
    EXPECT_EQ(gWlanStopCnfs[0].error, PROTO_ERROR_WLAN_LINK_FAILURE);
    ASSERT_EQ(gStopInds.size(), 1u);
    EXPECT_EQ(gStopInds[0].error, PROTO_ERROR_NETWORK_FAILURE);
    EXPECT_TRUE(gStopCnfs.empty());
    EXPECT_EQ(wlandev::Disconnects(), 1);
    EXPECT_FALSE(SimDataGetWlanAccount(id, nullptr));

    // A WLAN switched off ends without error; a stop the manager asked for
    // is confirmed, not indicated.
    ASSERT_TRUE(OemProtoStartWLAN(&cfg, PROTO_WLAN_MODE_INFRA));
    wlandev::SetPowerStatus(DEVWLAN_STATE_POWER_OFF);
    gNetworkStopped = true;
    gWlanStopCnfs.clear();
    gStopInds.clear();
    EXPECT_TRUE(Report(id, DC_STATUS_DISCONNECTED, 84));
    ASSERT_EQ(gWlanStopCnfs.size(), 1u);
    EXPECT_EQ(gWlanStopCnfs[0].error, PROTO_ERROR_NONE);
    ASSERT_EQ(gStopCnfs.size(), 1u);
    EXPECT_TRUE(gStopInds.empty());

    // While the device is still connected no WLAN stop is confirmed yet.
    ASSERT_TRUE(OemProtoStartWLAN(&cfg, PROTO_WLAN_MODE_INFRA));
    wlandev::Reset();
    gWlanStopCnfs.clear();
    EXPECT_TRUE(Report(id, DC_STATUS_DISCONNECTED, 84));
    EXPECT_TRUE(gWlanStopCnfs.empty());
  });
}

TEST(OemProtoBearer, WlanFailuresAndAnAddresslessConnectionEndTheLink) {
  RunPort([] {
    ProtoIpcfgInfo cfg{};
    cfg.bDhcpEnabled = TRUE;
    const UInt8 id = DATA_MAX_ACCT;
    // The network gave no address: confirmed, then taken down at once.
    ASSERT_TRUE(OemProtoStartWLAN(&cfg, PROTO_WLAN_MODE_INFRA));
    EXPECT_TRUE(Report(id, DC_STATUS_CONNECTED, 0, 0));
    ASSERT_EQ(gStartCnfs.size(), 1u);
    EXPECT_EQ(SimDataGetConnState(id), 2);  // shut-down requested
    DATA_DeleteDataAcct(id);

    // A failure status on the WLAN account: the address goes down, the
    // manager hears of the lost link unless it asked for the stop, and the
    // connection, the account and the device link are released.
    const struct {
      bool stopAsked;
      size_t indications;
    } kCases[] = {{false, 1}, {true, 0}};
    for (const auto& c : kCases) {
      ASSERT_TRUE(OemProtoStartWLAN(&cfg, PROTO_WLAN_MODE_INFRA));
      gNetworkStopped = c.stopAsked;
      gStopInds.clear();
      gDhcpStates.clear();
      int disconnects = wlandev::Disconnects();
      EXPECT_TRUE(Report(id, DC_STATUS_ERR_NO_CONNECTION, 86));
      EXPECT_EQ(gDhcpStates, (std::vector<ProtoDhcpState>{PROTO_DHCP_STATE_DOWN}));
      EXPECT_EQ(gStopInds.size(), c.indications);
      EXPECT_FALSE(SimDataGetWlanAccount(id, nullptr));
      EXPECT_EQ(wlandev::Disconnects(), disconnects + 1);
    }
    // The same status on a packet account changes nothing.
    ProtoStartNetworkInfo s = PacketStart();
    OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s);
    gDhcpStates.clear();
    gStopInds.clear();
    EXPECT_TRUE(Report(1, DC_STATUS_ERR_NETWORK_FAILURE, 86));
    EXPECT_TRUE(gDhcpStates.empty());
    EXPECT_TRUE(gStopInds.empty());
    EXPECT_TRUE(SimDataGetAccount(1, nullptr));
  });
}

TEST(OemProtoBearer, PacketStopReportReadsTheCountersBeforeTheAccountGoes) {
  RunPort([] {
    ProtoStartNetworkInfo s = PacketStart();
    OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s);
    SimDataAddTraffic(1, 300, 700);
    // The stop report is what the statistics read the counters at.
    static UINT32 sentAtStop, rcvdAtStop;
    sentAtStop = rcvdAtStop = 0;
    OemProtoMgrReports r = MakeReports();
    r.stopNetworkInd = [](ProtoOpMode, ProtoType, INT32 id, ProtoError) -> BOOL {
      sentAtStop = OemProtoGetStatInfo(id, PROTO_STAT_SENT_SIZE);
      rcvdAtStop = OemProtoGetStatInfo(id, PROTO_STAT_RCVD_SIZE);
      return TRUE;
    };
    OemProtoSetMgrReports(&r);
    EXPECT_TRUE(Report(1, DC_STATUS_DISCONNECTED, 86));
    EXPECT_EQ(sentAtStop, 300u);
    EXPECT_EQ(rcvdAtStop, 700u);
    EXPECT_EQ(OemProtoGetStatInfo(1, PROTO_STAT_CALL_DURATION), 0u);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));  // gone after the report
    OemProtoSetMgrReports(&kReports);
  });
}

TEST(OemProtoBearer, TestModeStartsAndStopsTheLoopbackContext) {
  RunPort([] {
    _NvTestOverrideInt(NV_SI_TEST_MODE, 1);
    ProtoStartNetworkInfo s = PacketStart();
    EXPECT_TRUE(OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s));
    ASSERT_EQ(gStartReqs.size(), 1u);
    EXPECT_EQ(gStartReqs[0].contextID, 128);
    EXPECT_EQ(gStartReqs[0].error, PROTO_ERROR_NONE);
    ASSERT_EQ(gStartCnfs.size(), 1u);
    EXPECT_EQ(gStartCnfs[0].contextID, 128);
    EXPECT_EQ(gStartCnfs[0].localAddr, 0xC0A80003u);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));  // nothing reached the modem
    EXPECT_TRUE(OemProtoStopNetwork(OP_MODE_PS, PROTO_TYPE_IP, 128));
    ASSERT_EQ(gStopCnfs.size(), 1u);
    EXPECT_EQ(gStopCnfs[0].contextID, 128);
    EXPECT_EQ(gStopCnfs[0].error, PROTO_ERROR_NONE);
    // Out of the test mode a packet start of an IP bearer reaches the modem.
    _NvTestOverrideInt(NV_SI_TEST_MODE, 0);
    OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_IP, &s);
    EXPECT_TRUE(SimDataGetAccount(1, nullptr));
  });
}

TEST(OemProtoBearer, UserPacketStartIsTheLoopbackWithoutTheModem) {
  RunPort([] {
    ProtoStartNetworkInfo s = PacketStart();
    EXPECT_TRUE(OemProtoStartNetwork(OP_MODE_PS, PROTO_TYPE_USER, &s));
    ASSERT_EQ(gStartReqs.size(), 1u);
    EXPECT_EQ(gStartReqs[0].contextID, 128);
    EXPECT_EQ(gStartReqs[0].hAccount, 31);
    EXPECT_EQ(gStartReqs[0].error, PROTO_ERROR_NONE);
    ASSERT_EQ(gStartCnfs.size(), 1u);
    EXPECT_EQ(gStartCnfs[0].contextID, 128);
    EXPECT_EQ(gStartCnfs[0].localAddr, 0xC0A80003u);
    EXPECT_FALSE(SimDataGetAccount(1, nullptr));  // no account, no connection
    // The circuit bearer has no loop-back: a user protocol goes to the modem.
    gStartReqs.clear();
    s = PacketStart();
    std::strcpy(s.napDialNumber.szDialNumber, "0123");
    OemProtoStartNetwork(OP_MODE_CS, PROTO_TYPE_USER, &s);
    ASSERT_EQ(gStartReqs.size(), 1u);
    EXPECT_NE(gStartReqs[0].contextID, 128);
    EXPECT_TRUE(SimDataGetCsdAccount(static_cast<UInt8>(gStartReqs[0].contextID), nullptr));
  });
}

TEST(OemProtoBearer, PcModemReportsOfContext128SetThePcBrowsingState) {
  RunPort([] {
    OemPhsDevInsertInd(PS_DEV_USB);
    const struct {
      UInt8 status;
      INT32 serviceState;
    } kCases[] = {
        {DC_STATUS_CONNECTING, PSV_PCB_CONNECTING},
        {DC_STATUS_CONNECTED, PSV_PCB_CONNECTED},
        {DC_STATUS_DISCONNECTING, PSV_PCB_DISCONNECTING},
        {DC_STATUS_DISCONNECTED, PSV_PCB_DISCONNECTED},
    };
    for (const auto& c : kCases) {
      gModemServices.clear();
      EXPECT_TRUE(Report(128, c.status));
      EXPECT_EQ(PhsGetStatus(PS_PCBROWSING), c.serviceState) << (int)c.status;
      ASSERT_EQ(gModemServices.size(), 1u) << (int)c.status;
      EXPECT_EQ(gModemServices[0].devType, PS_DEV_USB);
      EXPECT_EQ(gModemServices[0].opMode, OP_MODE_PS);
      EXPECT_EQ(gModemServices[0].serviceState, c.serviceState);
    }
    // Statuses in between change nothing, and context 128 never reaches
    // the bearer reports.
    gModemServices.clear();
    EXPECT_TRUE(Report(128, DC_STATUS_AUTHENTICATING));
    EXPECT_TRUE(gModemServices.empty());
    EXPECT_TRUE(gStartCnfs.empty());
    EXPECT_TRUE(gStopInds.empty());

    // Without the cable the PC cannot be connected: the report is dropped,
    // and the log names the state that came.
    OemPhsDevRemoveInd(PS_DEV_USB);
    gSysDebugConfig.diagnoseInfo[MID_PROTOMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    const struct {
      UInt8 status;
      const char* line;
    } kDropped[] = {
        {DC_STATUS_CONNECTING, "Rcvd CONNECTING, but USB is not inserted."},
        {DC_STATUS_CONNECTED, "Rcvd CONNECTED, but USB is not inserted."},
        {DC_STATUS_DISCONNECTING, "Rcvd DISCONNECTING, but USB is not inserted."},
        {DC_STATUS_DISCONNECTED, "Rcvd DISCONNECTED, but USB is not inserted."},
    };
    for (const auto& c : kDropped) {
      PhsSetStatus(PS_PCBROWSING, PSV_PCB_PLUGGEDIN);
      capture::Reset();
      EXPECT_TRUE(Report(128, c.status));
      EXPECT_TRUE(gModemServices.empty()) << c.line;
      EXPECT_EQ(PhsGetStatus(PS_PCBROWSING), PSV_PCB_PLUGGEDIN) << c.line;
      bool logged = false;
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_PROTOMGR))
        logged = logged || l.message.find(c.line) != std::string::npos;
      EXPECT_TRUE(logged) << c.line;
    }
    // Bluetooth and the other states of a direct report.
    ProtoModemServiceInfo bt{PS_DEV_BLUETOOTH, OP_MODE_PS, PSV_PCB_CONNECTED};
    EXPECT_TRUE(OemProtoReceiveModemServiceInd(&bt));
    EXPECT_EQ(PhsGetStatus(PS_PCBROWSING), PSV_PCB_CONNECTED);
    ProtoModemServiceInfo bad{PS_DEV_USB, OP_MODE_PS, 9};
    EXPECT_FALSE(OemProtoReceiveModemServiceInd(&bad));
    EXPECT_FALSE(OemProtoReceiveModemServiceInd(nullptr));
    EXPECT_EQ(gModemServices.size(), 1u);
  });
}

}  // namespace
