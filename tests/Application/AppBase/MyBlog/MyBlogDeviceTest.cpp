// Tests of the blog client's device services over the protocol manager, the
// settings service, the SIM device and the phone status: the network
// indicator of each bearer state and mode, the client's data account (the
// choice, no choice, an account deleted since), the WLAN check, offline
// mode with and without an active default WLAN, the ICCID text, the power
// saving request made once per change, an event sent to a named
// handler, the requests to another module (taken and refused)
// and the account choice handed to the settings application.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "BootMgr.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "DllMgr.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "HTTPSvc.h"
#include "Harness.h"
#include "MyBlogDefs.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUtil.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "ProtoInternal.h"
#include "ProtoMgr.h"
#include "PseudoDlls.h"
#include "Registry.h"
#include "settingsvc/SettingSvc.h"

namespace {

using myblogtest::RunBlog;

// RunBlog with the registry and the protocol manager (its account files on
// the RAM volume); the client's access-point choice is forgotten after.
void RunWithProto(std::function<void()> body) {
  RunBlog([&] {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Registry")));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr)));
    capture::Reset();
    body();
    SettingSvcAccessPointSetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, -1);
    SettingSvcReset();
    EXPECT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_TRUE(RegDispatch(DLL_DELETE, 0, 0, nullptr));
    capture::Reset();
  });
}

HProtoAccount MakeAccount(const char* name, ProtoOpMode mode, INT32 hBearer) {
  ProtoNetInfo n;
  std::memset(&n, 0, sizeof n);
  n.opMode = mode;
  n.protoType = PROTO_TYPE_IP;
  n.hBearerAccount = hBearer;
  std::strcpy(reinterpret_cast<char*>(n.napAddr.apn), "blog");
  std::strcpy(n.szAccountName, name);
  const HProtoAccount h = ProtoCreateAccount(&n);
  EXPECT_NE(h, PROTO_ACCOUNT_HANDLE_INVALID) << name;
  return h;
}

TEST(MyBlogDevice, IndicatorOfEachBearerStateAndMode) {
  struct Row {
    ProtoState state;
    int mode;
    UINT8 status;
  };
  const Row rows[] = {
      {PROTO_STATE_STOPPED, MY_BLOG_INDICATOR_TRANSFER, MY_BLOG_PSV_OFFLINE_PROCESSING},
      {PROTO_STATE_STOPPED, MY_BLOG_INDICATOR_IDLE, MY_BLOG_PSV_OFFLINE_IDLE},
      {PROTO_STATE_STARTED, MY_BLOG_INDICATOR_TRANSFER, MY_BLOG_PSV_TX_RX_DATA},
      {PROTO_STATE_STARTED, MY_BLOG_INDICATOR_IDLE, MY_BLOG_PSV_NO_TRANSMIT},
      {PROTO_STATE_STARTING, MY_BLOG_INDICATOR_TRANSFER, MY_BLOG_PSV_NO_TRANSMIT},
      {PROTO_STATE_STOPPING, MY_BLOG_INDICATOR_IDLE, MY_BLOG_PSV_NO_TRANSMIT},
  };
  RunWithProto([&] {
    for (const Row& r : rows) {
      pProtoMgr->contextInfo[1].protoState = r.state;
      PhsSetNetAppStatus(PHS_NET_APP_MY_BLOG, 0xEE);
      PhsSetNetAppExStatus(PHS_NET_APP_MY_BLOG, 0xEE);
      MyBlogUpdateIndicator(r.mode);
      EXPECT_EQ(MyBlogGetNetAppStatus(), r.status) << (int)r.state << " " << r.mode;
      EXPECT_EQ(PhsGetNetAppExStatus(PHS_NET_APP_MY_BLOG), PSV_NET_APP_EX_NORMAL_MODE);
    }
    pProtoMgr->contextInfo[1].protoState = PROTO_STATE_STOPPED;
  });
}

// The account the settings hold for the client, and what it says of WLAN.
TEST(MyBlogDevice, AccountHandleAndWlanOfTheChosenAccount) {
  RunWithProto([] {
    const HProtoAccount packet = MakeAccount("Packet", OP_MODE_PS, 0);
    const HProtoAccount wlan = MakeAccount("Wlan", OP_MODE_WLAN, 2);
    const HProtoAccount unbound = MakeAccount("Unbound", OP_MODE_WLAN, 0);
    const HProtoAccount gone = MakeAccount("Gone", OP_MODE_WLAN, 3);
    ASSERT_TRUE(ProtoDeleteAccount(gone));

    EXPECT_EQ(BlogSvcGetAccountHandle(), -1);  // never chosen
    EXPECT_FALSE(BlogIsWiFi());
    struct Row {
      const char* what;
      HProtoAccount chosen, handle;
      BOOL wifi;
    };
    const Row rows[] = {
        {"packet account", packet, packet, FALSE},
        {"WLAN account with its bearer", wlan, wlan, TRUE},
        {"WLAN account without a bearer", unbound, unbound, FALSE},
        {"account deleted since", gone, -1, FALSE},
    };
    for (const Row& r : rows) {
      ASSERT_TRUE(SettingSvcAccessPointSetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, r.chosen));
      EXPECT_EQ(BlogSvcGetAccountHandle(), r.handle) << r.what;
      EXPECT_EQ(BlogIsWiFi(), r.wifi) << r.what;
    }
  });
}

TEST(MyBlogDevice, OfflineModeGivesWayToAnActiveDefaultWlan) {
  struct Row {
    INT32 offline;
    BOOL active;
    INT32 hAccount;
    BOOL result;
  };
  const Row rows[] = {
      {0, FALSE, -1, FALSE}, {0, TRUE, 2, FALSE}, {1, FALSE, -1, TRUE}, {1, FALSE, 2, TRUE},
      {1, TRUE, -1, TRUE},   {1, TRUE, 0, FALSE}, {1, TRUE, 2, FALSE},
  };
  RunWithProto([&] {
    for (const Row& r : rows) {
      EXPECT_TRUE(NvSetInt(NV_SI_OFFLINE, r.offline));
      ProtoDefaultWlanInfo w;
      std::memset(&w, 0, sizeof w);
      w.bActive = r.active;
      w.hProtoAccount = r.hAccount;
      ASSERT_TRUE(ProtoSetDefaultWlanInfo(&w));
      EXPECT_EQ(BlogIsOfflineMode(), r.result) << r.offline << " " << r.active << " " << r.hAccount;
    }
    EXPECT_TRUE(NvSetInt(NV_SI_OFFLINE, 0));
  });
}

TEST(MyBlogDevice, IccidAsLowercaseHexInStoredOrder) {
  RunBlog([] {
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_FALSE(MyBlogGetIccidInfo(text));  // no SIM device
    EXPECT_STREQ(text, "");
    TASK_ASSERT(ASSERT_TRUE(SimDispatch(DLL_CREATE, 0, 0, nullptr)));
    SimOpenData& od = SimGetDeviceContext()->simOpenData;
    od.iccidLen = 0;
    std::memset(text, 'x', sizeof text);
    EXPECT_FALSE(MyBlogGetIccidInfo(text));  // a card without one
    EXPECT_STREQ(text, "");
    const UINT8 iccid[10] = {0x98, 0x44, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::memcpy(od.iccid, iccid, sizeof iccid);
    od.iccidLen = 10;
    EXPECT_TRUE(MyBlogGetIccidInfo(text));
    EXPECT_STREQ(text, "98440123456789abcdef");
    od.iccidLen = 0;
    EXPECT_TRUE(SimDispatch(DLL_DELETE, 0, 0, nullptr));
    capture::Reset();
  });
}

// The boot manager hears of a change only: the client's hold is changed by
// hand after each call, so a repeated call that reached the boot manager
// would show.
TEST(MyBlogDevice, PowerSavingIsAskedOncePerChange) {
  RunBlog([] {
    UINT8& hold = bootMgr.powerSaveInfo[BM_CPU_APP].signalBit[BM_PSM_MYBLOG];
    BlogSetPowerSaveMode(TRUE);  // whatever an earlier call left
    BlogSetPowerSaveMode(FALSE);
    EXPECT_EQ(hold, 1);  // power saving held off while transfers run
    hold = 0;
    BlogSetPowerSaveMode(FALSE);
    EXPECT_EQ(hold, 0);  // not asked again
    BlogSetPowerSaveMode(TRUE);
    EXPECT_EQ(hold, 0);
    hold = 1;
    BlogSetPowerSaveMode(TRUE);
    EXPECT_EQ(hold, 1);  // not asked again
    BlogSetLCDOff();
    EXPECT_EQ(hold, 0);  // asked whatever was remembered
    hold = 1;
    BlogSetPowerSaveMode(TRUE);
    EXPECT_EQ(hold, 1);
    hold = 0;
    capture::Reset();
  });
}

TEST(MyBlogDevice, EventsGoToANamedHandlerOnly) {
  RunBlog([] {
    static WmEventMapEntry kNoMap[] = {{0, 0, nullptr}};
    static WmEventHandler desc = {"BlogEventTest", nullptr, nullptr};
    const HEHGroup g = WmCreateEHGroup("BlogEventTestGroup", &desc);
    TASK_ASSERT(ASSERT_NE(g, INVALID_HOBJ));
    const HEventHandler dest =
        WmCreateEventHandler("BlogEventDest", nullptr, kNoMap, g, EM_EH_CREATE_START);
    const HEventHandler src =
        WmCreateEventHandler("BlogEventSrc", nullptr, kNoMap, g, EM_EH_CREATE_START);
    TASK_ASSERT(ASSERT_NE(dest, INVALID_HOBJ));
    TASK_ASSERT(ASSERT_NE(src, INVALID_HOBJ));
    WmSetCurrentEventHandler(src);
    WmEvent ev;
    while (WmPeekEvent(&ev, EV_ANYTYPE, TRUE)) {
    }
    int payload = 0;
    EXPECT_FALSE(BlogSendEvent(EV_REQUEST, "BlogEventNone", 5, 6, 7, &payload));
    EXPECT_FALSE(WmPeekEvent(&ev, EV_ANYTYPE, FALSE));
    EXPECT_TRUE(BlogSendEvent(MY_BLOG_HTTP_EVENT, "BlogEventDest", 5, 6, 7, &payload));
    TASK_ASSERT(ASSERT_TRUE(WmPeekEvent(&ev, EV_ANYTYPE, TRUE)));
    EXPECT_EQ(ev.control.type, MY_BLOG_HTTP_EVENT);
    EXPECT_EQ(ev.control.hDestEventHandler, dest);
    EXPECT_EQ(ev.control.hSrcEventHandler, src);
    EXPECT_EQ(ev.control.action, 5u);
    EXPECT_EQ(ev.control.param1, 6u);
    EXPECT_EQ(ev.control.param2, 7u);
    EXPECT_EQ(ev.control.pParam3, &payload);
    EXPECT_TRUE(WmDeleteEventHandler(dest));
    EXPECT_TRUE(WmDeleteEventHandler(src));
    capture::Reset();
  });
}

// What the settings application is handed by the blog client: the account
// choice's record, and whether it takes the request.
SettingAccessPointDispatchInfo gDevChoice;
UINT32 gDevAction = 0;
BOOL DevSettingsPeer(UINT32 action, ULONG, ULONG, void* pParam3) {
  if (action <= DLL_DISPATCH_USER) return TRUE;
  gDevAction = action;
  if (action == SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI && pParam3 != nullptr)
    gDevChoice = *static_cast<SettingAccessPointDispatchInfo*>(pParam3);
  return action != 0x7777;  // the one request it refuses
}

TEST(MyBlogDevice, RequestsToModulesAndTheAccountChoice) {
  RunWithProto([] {
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_SETTING, DevSettingsPeer)));
    TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_SETTING, DID_ORVEL_BUILT_IN)));
    harness::ExpectHeapBlocksLeft("DllLdt.cpp");  // the module table keeps its entries
    const HProtoAccount wlan = MakeAccount("Wlan", OP_MODE_WLAN, 2);
    ASSERT_TRUE(SettingSvcAccessPointSetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, wlan));

    EXPECT_EQ(MyBlogRequestAppSvc(DID_SETTING, 0x7001, 0, 0, nullptr), 1);
    EXPECT_EQ(gDevAction, 0x7001u);
    EXPECT_EQ(MyBlogRequestAppSvc(DID_SETTING, 0x7777, 0, 0, nullptr), -1);

    BlogSetProfileIsExecuting(FALSE);
    std::memset(&gDevChoice, 0, sizeof gDevChoice);
    EXPECT_TRUE(BlogShowSelectAccount());
    EXPECT_TRUE(BlogGetProfileIsExecuting());
    EXPECT_EQ(gDevChoice.app, 22);
    EXPECT_EQ(gDevChoice.hAccount, wlan);
    EXPECT_EQ(gDevChoice.protoAppType, 7);
    EXPECT_STREQ(gDevChoice.szProtoAppName, "BlogProto");
    BlogSetProfileIsExecuting(FALSE);
    EXPECT_FALSE(BlogGetProfileIsExecuting());
    capture::Reset();
  });
}

}  // namespace
