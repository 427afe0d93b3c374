// The WLAN bearer of the protocol manager over the WLAN device model and
// the simulated modem's WLAN data account: the whole start and stop, a
// connect the device refuses, a connection failure before and after the
// start request, the lost link, a connection that comes while stopping,
// the address reports of the WLAN port, ARP and ping refusals as a table,
// and the UMTS, IMS and PDG functions.
#include <cstring>

#include "DevPhoneStatus.h"
#include "ProtoTestEnv.h"
#include "simmodem/DataConnApi.h"
#include "wlandev/DevWlan.h"

using namespace prototest;

namespace {

constexpr int kProfile = 7;

// A WLAN client on a stored profile, its start asked for.
HProtocol StartWlanClient(const char* szAccount = "Home") {
  wlandev::Reset();
  wlandev::SetProfile(kProfile);
  HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_WLAN, RecordingCallback, "Wlan");
  EXPECT_TRUE(ProtoSetNetworkInfo(h, MakeWlanAccount(szAccount, kProfile)));
  EXPECT_TRUE(ProtoStartNetwork(h));
  return h;
}

const ProtoContextInfo& Wlan() { return pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX]; }

std::vector<ProtoEvent> EventsOf(HProtocol h, UINT16 type) {
  std::vector<ProtoEvent> out;
  for (const ProtoEvent& e : gCallbackEvents)
    if (e.hProtocol == h && e.type == type) out.push_back(e);
  return out;
}

// The client was told of exactly one event of `type`, with `error`.
void ExpectOneEvent(HProtocol h, UINT16 type, INT32 error) {
  std::vector<ProtoEvent> events = EventsOf(h, type);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].errorCode, error);
}

// The device associates and the port's DHCP brings the address up.
void BringUp() {
  PassHandling(100);
  wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTED, 0, 0);
  PassHandling(1000);
}

TEST(ProtoWlan, BearerComesUpThroughDeviceAndPortAndEndsWithTheAddressRelease) {
  RunBearer([] {
    HProtocol h = StartWlanClient();
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STARTREQ);
    EXPECT_EQ(Wlan().contextID, PROTO_WLAN_CONTEXT_ID);
    EXPECT_EQ(pProtoMgr->nUseWlan, 1u);
    EXPECT_EQ(wlandev::Connects(), 1);
    EXPECT_EQ(wlandev::LastConnectedProfile(), kProfile);
    EXPECT_EQ(pProtoMgr->wlanIpInfo.bDhcpEnabled, TRUE);
    PassHandling(100);
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STARTING);  // the start request came back
    EXPECT_FALSE(SimDataGetWlanAccount(DATA_MAX_ACCT, nullptr));
    wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTED, 0, 0);
    PassHandling(100);
    // Associated in infrastructure mode: the port opens a DHCP account.
    WLANData_t acct;
    ASSERT_TRUE(SimDataGetWlanAccount(DATA_MAX_ACCT, &acct));
    EXPECT_EQ(acct.addrMode, ADDR_MODE_DHCP);
    PassHandling(1000);
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(Wlan().protoDhcpState, PROTO_DHCP_STATE_UP);
    EXPECT_EQ(Wlan().netInfo.localAddr.ipv4, 0x7F000001u);
    ASSERT_EQ(EventsOf(h, PROTO_BEARER_STARTED).size(), 1u);
    EXPECT_TRUE(ProtoIsWlanDomain(h));

    // The stop takes the data connection down, then the address; the
    // device's disconnection ends the bearer.
    gCallbackEvents.clear();
    EXPECT_TRUE(ProtoStopNetwork(h));
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPING);
    PassHandling(1000);
    EXPECT_EQ(Wlan().protoDhcpState, PROTO_DHCP_STATE_DOWNREQ);
    EXPECT_EQ(wlandev::Disconnects(), 1);
    EXPECT_TRUE(EventsOf(h, PROTO_BEARER_STOPPED).empty());
    wlandev::ReportStatus(DEVWLAN_STATUS_DISCONNECTED, 0, 0);
    PassHandling(100);
    ASSERT_NO_FATAL_FAILURE(ExpectOneEvent(h, PROTO_BEARER_STOPPED, PROTO_ERROR_WLAN_DHCP_FAILURE));
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(Wlan().protoDhcpState, PROTO_DHCP_STATE_DOWN);
    EXPECT_EQ(pProtoMgr->nUseWlan, 0u);
  });
}

TEST(ProtoWlan, AnApplicationsStartTakesTheAddressRecordAndConnectsItsContext) {
  RunBearer([] {
    ProtoIpcfgInfo fixed;
    std::memset(&fixed, 0, sizeof fixed);
    fixed.localAddr = 0x0A000005;
    fixed.dnsAddr1 = 0x0A000001;
    EXPECT_FALSE(ProtoStartWLAN(-1, &fixed));
    EXPECT_FALSE(ProtoStartWLAN(PROTO_CLIENT_COUNT_MAX, &fixed));
    // A client without context: the record is stored, the device not asked.
    wlandev::Reset();
    wlandev::SetProfile(kProfile);
    HProtocol idle = ProtoRegisterClient(PROTO_EVENT_CLASS_WLAN, RecordingCallback, "Idle");
    EXPECT_FALSE(ProtoStartWLAN(idle, nullptr));
    SysSetLastError(0);
    EXPECT_FALSE(ProtoStartWLAN(idle, &fixed));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_CONTEXT);
    EXPECT_EQ(pProtoMgr->wlanIpInfo.localAddr, 0x0A000005u);
    EXPECT_EQ(pProtoMgr->wlanIpInfo.dnsAddr1, 0x0A000001u);
    EXPECT_EQ(wlandev::Connects(), 0);
    // The WLAN client's own start: with DHCP on only the flag is taken.
    HProtocol h = StartWlanClient();
    ASSERT_EQ(wlandev::Connects(), 1);
    ProtoIpcfgInfo dhcp = fixed;
    dhcp.bDhcpEnabled = TRUE;
    dhcp.localAddr = 0x0A000009;
    EXPECT_TRUE(ProtoStartWLAN(h, &dhcp));
    EXPECT_EQ(wlandev::Connects(), 2);
    EXPECT_EQ(wlandev::LastConnectedProfile(), kProfile);
    EXPECT_EQ(pProtoMgr->wlanIpInfo.bDhcpEnabled, TRUE);
    EXPECT_NE(pProtoMgr->wlanIpInfo.localAddr, 0x0A000009u);
  });
}

TEST(ProtoWlan, ConnectTheDeviceRefusesLeavesNothingStarted) {
  RunBearer([] {
    wlandev::Reset();  // no profile stored
    HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_WLAN, RecordingCallback, "Wlan");
    ASSERT_TRUE(ProtoSetNetworkInfo(h, MakeWlanAccount("Home", kProfile)));
    EXPECT_FALSE(ProtoStartNetwork(h));
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(Wlan().hContextTimer, INVALID_HOBJ);
    EXPECT_EQ(pProtoMgr->nUseWlan, 0u);
    PassHandling(200);  // no start request is left to arrive for it
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPED);
  });
}

TEST(ProtoWlan, ConnectionFailureBeforeAndAfterTheStartRequest) {
  RunBearer([] {
    // Still waiting for its start request: a connection failure.
    HProtocol h = StartWlanClient();
    wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTION_FAILED, 0, 3);
    PassHandling(200);
    ASSERT_NO_FATAL_FAILURE(ExpectOneEvent(h, PROTO_BEARER_STOPPED, PROTO_ERROR_WLAN_NO_RESPONSE));
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(pProtoMgr->nUseWlan, 0u);

    // Running: reported as a disconnection, the bearer is taken down
    // through the bearer layer.
    gCallbackEvents.clear();
    h = StartWlanClient("Office");
    BringUp();
    ASSERT_EQ(Wlan().protoState, PROTO_STATE_STARTED);
    wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTION_FAILED, 0, 3);
    PassHandling(100);
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPING);
    EXPECT_TRUE(EventsOf(h, PROTO_BEARER_STOPPED).empty());
  });
}

TEST(ProtoWlan, LostLinkStopsTheBearerUnderTheShortGuard) {
  RunBearer([] {
    HProtocol h = StartWlanClient();
    BringUp();
    ASSERT_EQ(Wlan().protoState, PROTO_STATE_STARTED);
    gCallbackEvents.clear();
    wlandev::ReportStatus(DEVWLAN_STATUS_DISCONNECTED, 0, 4);  // link down
    PassHandling(50);
    ASSERT_NO_FATAL_FAILURE(
        ExpectOneEvent(h, PROTO_BEARER_STOPPING, PROTO_ERROR_WLAN_LINK_FAILURE));
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPING);
    // Nothing answers the stop any more: the 5 s guard ends the bearer.
    PassHandling(6000, 500);
    ASSERT_EQ(EventsOf(h, PROTO_BEARER_STOPPED).size(), 1u);
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STOPPED);
  });
}

TEST(ProtoWlan, ConnectionWhileStoppingDisconnectsTheDevice) {
  RunBearer([] {
    StartWlanClient();
    PassHandling(100);
    // Its stop was asked for while the device was still associating.
    pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX].protoState = PROTO_STATE_STOPPING;
    int before = wlandev::Disconnects();
    wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTED, 1, 0);
    PassHandling(100);
    EXPECT_GT(wlandev::Disconnects(), before);
    EXPECT_FALSE(SimDataGetWlanAccount(DATA_MAX_ACCT, nullptr));  // no address asked for
  });
}

TEST(ProtoWlan, ADisconnectionAfterTheAddressChangedEndsTheBearerWithThatError) {
  RunBearer([] {
    HProtocol h = StartWlanClient();
    BringUp();
    ASSERT_EQ(Wlan().protoState, PROTO_STATE_STARTED);
    // The port saw the address change; the device then drops the link.
    __ProtoChangeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_CHANGED);
    gCallbackEvents.clear();
    wlandev::ReportStatus(DEVWLAN_STATUS_DISCONNECTED, 0, 0);
    PassHandling(100);
    ASSERT_NO_FATAL_FAILURE(ExpectOneEvent(h, PROTO_BEARER_STOPPED, PROTO_ERROR_WLAN_ADDR_CHANGED));
    EXPECT_EQ(Wlan().protoDhcpState, PROTO_DHCP_STATE_DOWN);
  });
}

TEST(ProtoWlan, AnAssociationInAModeOtherThanAdHocOrInfrastructureIsDropped) {
  RunBearer([] {
    StartWlanClient();
    PassHandling(100);
    wlandev::ReportStatus(DEVWLAN_STATUS_CONNECTED, 2, 0);
    PassHandling(100);
    EXPECT_FALSE(SimDataGetWlanAccount(DATA_MAX_ACCT, nullptr));  // no address asked for
    EXPECT_NE(Wlan().protoDhcpState, PROTO_DHCP_STATE_UPREQ);
    EXPECT_EQ(Wlan().protoState, PROTO_STATE_STARTING);
  });
}

TEST(ProtoWlan, AddressReportsOfThePortStoreTheAddresses) {
  RunBearer([] {
    StartWlanClient();
    ProtoIpcfgInfo up;
    std::memset(&up, 0, sizeof up);
    up.bDhcpEnabled = TRUE;
    up.localAddr = 0x0A000002;
    up.dnsAddr1 = 0x0A000001;
    up.dnsAddr2 = 0x0A000003;
    up.subnetMask = 0xFFFFFF00;
    up.defaultGateway = 0x0A000001;
    std::memset(up.mac, 0x22, sizeof up.mac);
    EXPECT_TRUE(__ProtoRecvWlanDhcpUp(PROTO_ERROR_NONE, &up));
    ProtoIpcfgInfo got;
    ASSERT_TRUE(ProtoGetWlanInfo(&got));
    EXPECT_EQ(got.localAddr, 0x0A000002u);
    EXPECT_EQ(got.subnetMask, 0xFFFFFF00u);
    EXPECT_EQ(got.mac[5], 0x22);
    EXPECT_EQ(Wlan().netInfo.localAddr.ipv4, 0x0A000002u);
    EXPECT_EQ(Wlan().netInfo.dnsAddr[1].ipv4, 0x0A000003u);
    // A report with an error stores nothing.
    up.localAddr = 0x0A000009;
    EXPECT_TRUE(__ProtoRecvWlanDhcpRenew(PROTO_ERROR_WLAN_DHCP_FAILURE, &up));
    EXPECT_EQ(__ProtoGetIpcfgInfo()->localAddr, 0x0A000002u);
    int before = wlandev::Disconnects();
    EXPECT_TRUE(__ProtoRecvWlanDhcpDown(PROTO_ERROR_NONE));
    EXPECT_EQ(wlandev::Disconnects(), before + 1);
    PassHandling(100);  // the reports themselves change no state
    EXPECT_EQ(Wlan().netInfo.localAddr.ipv4, 0x0A000002u);

    // The default account carries the record's addresses.
    ProtoNetInfo acct;
    __ProtoGetWlanAccount(&acct);
    EXPECT_STREQ(acct.szAccountName, "IMS_DMS");
    EXPECT_EQ(acct.opMode, OP_MODE_WLAN);
    EXPECT_EQ(acct.nbaType, ANY_PSD_IPV4);
    EXPECT_EQ(acct.localAddr.ipv4, 0x0A000002u);
    EXPECT_EQ(acct.inactiveDataTime, 86400u);
    // The PDG record is given only while the WLAN is in service.
    ProtoIpcfgInfo pdg;
    PhsSetStatus(PS_WLAN, 1);
    EXPECT_FALSE(ProtoGetPdgInfo(&pdg));
    PhsSetStatus(PS_WLAN, 3);
    EXPECT_TRUE(ProtoGetPdgInfo(&pdg));
    EXPECT_TRUE(ProtoIsWlanConnected());
    EXPECT_FALSE(ProtoStartPDG(0, nullptr));
  });
}

TEST(ProtoWlan, ThePortReadsTheContextRecordAndItsAddressState) {
  RunProto([] {
    for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i)
      EXPECT_EQ(__ProtoGetContextInfo(i), &pProtoMgr->contextInfo[i]) << i;
    for (int i : {-1, PROTO_CONTEXT_COUNT_MAX}) {
      EXPECT_EQ(__ProtoGetContextInfo(i), nullptr) << i;
      EXPECT_EQ(__ProtoGetDhcpState(i), -1) << i;
      __ProtoChangeDhcpState(i, PROTO_DHCP_STATE_UP);  // changes nothing
    }
    EXPECT_EQ(__ProtoGetDhcpState(PROTO_WLAN_CONTEXT_INDEX), PROTO_DHCP_STATE_DOWN);
    __ProtoChangeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_UP);
    EXPECT_EQ(__ProtoGetDhcpState(PROTO_WLAN_CONTEXT_INDEX), PROTO_DHCP_STATE_UP);
    EXPECT_EQ(__ProtoGetContextInfo(PROTO_WLAN_CONTEXT_INDEX)->protoDhcpState, PROTO_DHCP_STATE_UP);
    EXPECT_EQ(__ProtoGetDhcpState(0), PROTO_DHCP_STATE_DOWN);
  });
}

int gArpCalls = 0;
ProtoWlanEvent gArpEvent;
ProtoArpCbkInfo gArpInfo;
void ArpCallback(ProtoWlanEvent event, ProtoArpCbkInfo* pInfo) {
  ++gArpCalls;
  gArpEvent = event;
  if (pInfo != nullptr) gArpInfo = *pInfo;
}
int gPingCalls = 0;
ProtoPingCbkInfo gPingInfo;
void PingCallback(ProtoWlanEvent, ProtoPingCbkInfo* pInfo) {
  ++gPingCalls;
  if (pInfo != nullptr) gPingInfo = *pInfo;
}

TEST(ProtoWlan, ArpAndPingChecks) {
  RunBearer([] {
    HProtocol h = StartWlanClient();
    BringUp();
    IPV4Addr own = Wlan().netInfo.localAddr.ipv4;
    HProtocol modem = ProtoRegisterClient(PROTO_EVENT_CLASS_MODEM, RecordingCallback, "M");
    HProtocol idle = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "I");
    HProtocol packet = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "P");
    ASSERT_TRUE(ProtoSetNetworkInfo(packet, MakeAccount("Web", "internet")));
    const struct {
      const char* name;
      HProtocol h;
      IPV4Addr dst;
      ProtoWlanArpCallback cb;
      BOOL ok;
      ProtoError error;  // PROTO_ERROR_NONE: left alone
    } kArp[] = {
        {"own address without callback", h, own, nullptr, TRUE, PROTO_ERROR_NONE},
        {"other address without callback", h, 0x0A0000FE, nullptr, FALSE,
         PROTO_ERROR_INVALID_PARAM},
        {"other address with callback", h, 0x0A0000FE, ArpCallback, TRUE, PROTO_ERROR_NONE},
        {"zero address", h, 0, ArpCallback, FALSE, PROTO_ERROR_INVALID_PARAM},
        {"handle", PROTO_CLIENT_COUNT_MAX, own, ArpCallback, FALSE, PROTO_ERROR_INVALID_HANDLE},
        {"modem class", modem, own, ArpCallback, FALSE, PROTO_ERROR_ACCESS_DENIED},
        {"no context", idle, own, ArpCallback, FALSE, PROTO_ERROR_INVALID_CONTEXT},
        {"packet context", packet, 0x0A0000FE, ArpCallback, FALSE, PROTO_ERROR_NONE},
    };
    for (const auto& c : kArp) {
      SysSetLastError(0);
      EXPECT_EQ(ProtoSendARP(c.h, c.dst, nullptr, 0, c.cb), c.ok) << c.name;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.name;
    }
    EXPECT_EQ(pProtoMgr->clientInfo[idle].clientState, PROTO_CLIENT_STATE_CLOSED);
    Address dst;
    std::memset(&dst, 0, sizeof dst);
    SysSetLastError(0);
    EXPECT_FALSE(ProtoSendPing(h, dst, PingCallback));
    dst.ipv4 = 0x0A0000FE;
    EXPECT_FALSE(ProtoSendPing(h, dst, nullptr));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_CALLBACK);
    EXPECT_FALSE(ProtoSendPing(h, dst, PingCallback));  // the port sends no ping
    // A result reaches the callback kept by the last request, with the
    // record the port reported.
    gArpCalls = 0;
    std::memset(&gArpInfo, 0, sizeof gArpInfo);
    ASSERT_TRUE(ProtoSendARP(h, 0x0A0000FE, nullptr, 0, ArpCallback));
    ProtoArpCbkInfo arp{0x0A0000FE, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, 6};
    EXPECT_FALSE(__ProtoRecvWlanArpResult(PROTO_WLAN_EVENT_PING_SUCCESS, &arp));
    EXPECT_FALSE(__ProtoRecvWlanArpResult(PROTO_WLAN_EVENT_ARP_SUCCESS, nullptr));
    ASSERT_TRUE(__ProtoRecvWlanArpResult(PROTO_WLAN_EVENT_ARP_SUCCESS, &arp));
    arp.ip = 0;  // the event carries its own copy
    PassHandling(50);
    ASSERT_EQ(gArpCalls, 1);
    EXPECT_EQ(gArpEvent, PROTO_WLAN_EVENT_ARP_SUCCESS);
    EXPECT_EQ(gArpInfo.ip, 0x0A0000FEu);
    EXPECT_EQ(gArpInfo.szMacAddr[5], 0x55);
    EXPECT_EQ(gArpInfo.nMacAddrlen, 6u);
    // The ping request keeps its callback although the port sends no ping.
    gPingCalls = 0;
    EXPECT_FALSE(ProtoSendPing(h, dst, PingCallback));
    ProtoPingCbkInfo ping{0x0A0000FE, 0, 113};
    ASSERT_TRUE(__ProtoRecvWlanPingResult(PROTO_WLAN_EVENT_PING_FAIL, &ping));
    PassHandling(50);
    ASSERT_EQ(gPingCalls, 1);
    EXPECT_EQ(gPingInfo.ip, 0x0A0000FEu);
    EXPECT_EQ(gPingInfo.nErrCode, 113u);
  });
}

TEST(ProtoWlan, UmtsStopOnlyForTheImsHandle) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol a = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "A");
    HProtocol ims = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Ims");
    PlaceOnContext(a, 0, web, PROTO_STATE_STARTED, 1);
    PlaceOnContext(ims, 1, web, PROTO_STATE_SUSPENDED, 2);
    pProtoMgr->contextInfo[0].netInfo.opMode = OP_MODE_PS;
    pProtoMgr->contextInfo[1].netInfo.opMode = OP_MODE_PS;
    EXPECT_FALSE(ProtoSetImsHandle(INVALID_HOBJ));
    EXPECT_FALSE(ProtoSetImsHandle(PROTO_CLIENT_COUNT_MAX));
    ASSERT_TRUE(ProtoSetImsHandle(ims));
    EXPECT_FALSE(ProtoStopUMTS(a));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
    // Both are stopped (the modem holds no connection for them, so the
    // port confirms at once).
    EXPECT_FALSE(ProtoStopUMTS(ims));
    EXPECT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(pProtoMgr->contextInfo[1].protoState, PROTO_STATE_STOPPED);
    EXPECT_FALSE(ProtoIsImsRegistered());
    EXPECT_FALSE(ProtoIsWlanLinkIdle());
  });
}

}  // namespace
