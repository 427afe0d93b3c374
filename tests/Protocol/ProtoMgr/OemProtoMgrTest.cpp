// The protocol-manager port's fixed answers: start-up and clean-up, the
// operations the baseband does not carry out, and the WLAN cause mapping.
#include "OemProtoMgr.h"
#include "ProtoTestEnv.h"

using namespace prototest;

namespace {

// The four named causes each have an error of their own. The other values tried, 0, 1, 6 and -1,
// come out as PROTO_ERROR_NONE, so a cause without a mapping reads as "no error" and not as some
// general WLAN failure.
TEST(OemProtoMgrPort, WlanCausesMapToProtocolErrors) {
  const struct {
    int cause;
    ProtoError error;
  } kCases[] = {
      {OEM_WLAN_ERROR_CAUSE_AUTH_ERROR, PROTO_ERROR_WLAN_AUTH_FAILURE},
      {OEM_WLAN_ERROR_CAUSE_NO_RESPONSE, PROTO_ERROR_WLAN_NO_RESPONSE},
      {OEM_WLAN_ERROR_CAUSE_LINK_DOWN, PROTO_ERROR_WLAN_LINK_FAILURE},
      {OEM_WLAN_ERROR_CAUSE_DHCP, PROTO_ERROR_WLAN_DHCP_FAILURE},
      {0, PROTO_ERROR_NONE},
      {1, PROTO_ERROR_NONE},
      {6, PROTO_ERROR_NONE},
      {-1, PROTO_ERROR_NONE},
  };
  RunProto(
      [&] {
        for (const auto& c : kCases)
          EXPECT_EQ(__OemProtoConvertWlanError(c.cause), c.error) << "cause " << c.cause;
      },
      false);
}

TEST(OemProtoMgrPort, UnsupportedOperationsAnswerAsTheBasebandCan) {
  RunProto(
      [] {
        // Preset to -1 so that the check after start-up can tell an untouched handle from one that
        // was filled in.
        HObj hReg = -1;
        ProtoIpcfgInfo ip = {};
        EXPECT_TRUE(__OemProtoMgrStartup(&hReg, &ip));
        EXPECT_EQ(hReg, -1);  // the port keeps no statistics file of its own
        EXPECT_TRUE(__OemProtoMgrCleanup());
        EXPECT_TRUE(OemProtoStopWLAN());
        const MacAddr mac[6] = {1, 2, 3, 4, 5, 6};
        EXPECT_TRUE(OemProtoSendARP(0xC0A80001, 0xC0A80003, mac, 6));
        EXPECT_FALSE(OemProtoSendPing(0xC0A80001, 0xC0A80003));
        EXPECT_FALSE(OemProtoSetContextShared(3));
        // The invalid id gets the same refusal as context 3, so the answer does not depend on the
        // context.
        EXPECT_FALSE(OemProtoSetContextShared(PROTO_INVALID_CONTEXT_ID));
        EXPECT_FALSE(OemProtoStopRrcConnection());
        // Both statistics calls report success, unlike the refusals above.
        EXPECT_TRUE(OemProtoUpdateStatInfo(3, PROTO_STAT_SENT_SIZE, 100));
        EXPECT_TRUE(OemProtoResetStatInfo(3, PROTO_STAT_ALL));
      },
      false);
}

}  // namespace
