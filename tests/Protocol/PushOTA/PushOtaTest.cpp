// The push service over the whole WAP stack: registrations and the
// content-type rules, connectionless pushes from trusted and other senders
// distributed by application id or content type, the sender lines every
// delivered push carries, a scripted server sending to port 2948 over the
// loopback network, and Session Initiation messages that cannot open a
// session. No heap block may be left once the service is deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "MemMgr.h"
#include "ProtoInternal.h"
#include "ProtoMgr.h"
#include "PushDef.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WspSession.h"
#include "WtpDef.h"
#include "brsvc/BrSvc.h"

namespace {

struct PoDelivery {
  std::string app;  // which entry
  UINT32 action;
  std::string headers;
  std::string body;
};

std::vector<PoDelivery> gPoDeliveries;
std::vector<std::string> gPoUserPushes;

template <int N>
BOOL PoEntry(UINT32 action, ULONG headers, ULONG bodyLen, void* body) {
  gPoDeliveries.push_back({N == 0 ? "wml" : "mms", action, reinterpret_cast<const char*>(headers),
                           std::string(static_cast<const char*>(body), bodyLen)});
  return TRUE;
}

BOOL PoUserPush(char* source, char* dest, UINT8, UINT8, char* headers, UINT8* body, UINT32) {
  gPoUserPushes.push_back(headers != nullptr ? headers : "(null)");
  for (void* p : {static_cast<void*>(source), static_cast<void*>(dest), static_cast<void*>(headers),
                  static_cast<void*>(body)})
    if (p != nullptr) MemFree(p);
  return TRUE;
}

// Runs body with the WAP stack on the loopback network and the push
// service created; the service is deleted afterwards. With makeAccounts the
// protocol manager keeps its account files, and makeAccounts makes the
// accounts the body uses before it runs.
void RunPushOta(std::function<void()> body, std::function<void()> makeAccounts = {}) {
  wapnet::RunWapNet(
      [&] {
        gPoDeliveries.clear();
        gPoUserPushes.clear();
        TASK_ASSERT(ASSERT_TRUE(PushDispatch(DLL_CREATE, 0, 0, nullptr)));
        body();
        BrSvcSetAccountHandle(-1);
        fWaeSUnitPushInd = nullptr;
        EXPECT_TRUE(PushDispatch(DLL_DELETE, 0, 0, nullptr));
        EXPECT_EQ(pushEx.hMutex, INVALID_HOBJ);
      },
      makeAccounts, static_cast<bool>(makeAccounts));
}

char* PoText(const std::string& s) {
  char* p = static_cast<char*>(MemAlloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

UINT8* PoBytes(const std::string& s) {
  auto* p = static_cast<UINT8*>(MemAlloc(s.size()));
  std::memcpy(p, s.data(), s.size());
  return p;
}

// Offers a connectionless push from sender (type 0) as WSP does; what the
// service declines is freed here. The service's answer.
BOOL PoOffer(const std::string& sender, const std::string& headers, const std::string& body,
             UINT8 addressType = ANY_ANY_IPV4) {
  char* s = PoText(sender);
  char* c = PoText("127.0.0.1:2948");
  char* h = PoText(headers);
  UINT8* b = body.empty() ? nullptr : PoBytes(body);
  const BOOL taken =
      __PushUnitPushind(s, c, addressType, 1, h, b, static_cast<UINT32>(body.size()));
  if (!taken) {
    for (void* p : {static_cast<void*>(s), static_cast<void*>(c), static_cast<void*>(h),
                    static_cast<void*>(b)})
      if (p != nullptr) MemFree(p);
  }
  return taken;
}

const char* const kTrusted[] = {"10.0.0.1"};
const std::string kSender =
    "X-corvane-push-flag-sender-type: 0\r\n"
    "X-corvane-push-flag-sender: 10.0.0.1:9200\r\n";

TEST(PushOta, RegistrationsAndTheBuiltInRules) {
  RunPushOta([] {
    auto* vt = static_cast<EPUSH*>(SysGetInterface(CID_PUSH));
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->AddApplication, PushAddApplication);
    EXPECT_EQ(vt->RemoveApplication, PushRemoveApplication);
    EXPECT_EQ(vt->Dispatch, nullptr);
    vt->Release();
    int rules = 0;
    while (pushDefaultApplication[rules].szContentType != nullptr) ++rules;
    EXPECT_EQ(rules, 29);
    EXPECT_STREQ(pushDefaultApplication[6].szApplicationId,
                 "X-Wap-Application-Id: x-wap-application:mms.ua\r\n");

    EXPECT_EQ(PushAddApplication("x-wap-application:mms.ua", 7, PoEntry<1>), 0);
    EXPECT_EQ(PushAddApplication("X-WAP-APPLICATION:MMS.UA", 7, PoEntry<1>), -1);
    EXPECT_EQ(PushAddApplication(nullptr, 7, PoEntry<1>), -1);
    EXPECT_EQ(PushAddApplication("", 7, PoEntry<1>), -1);
    for (int i = 1; i < PUSH_OTA_APP_MAX; ++i)
      EXPECT_EQ(PushAddApplication(("x-app:" + std::to_string(i)).c_str(), 0, PoEntry<0>), i);
    EXPECT_EQ(PushAddApplication("x-app:17", 0, PoEntry<0>), -1) << "the seventeenth";
    EXPECT_TRUE(PushRemoveApplication(3));
    EXPECT_FALSE(PushRemoveApplication(3));
    EXPECT_FALSE(PushRemoveApplication(-1));
    EXPECT_FALSE(PushRemoveApplication(PUSH_OTA_APP_MAX));
    EXPECT_EQ(PushAddApplication("x-app:17", 0, PoEntry<0>), 3);
  });
}

TEST(PushOta, ConnectionlessPushesGoToTheirApplicationByIdOrContentType) {
  RunPushOta([] {
    ASSERT_TRUE(PushSetTrustedServers(kTrusted, 1));
    ASSERT_EQ(PushAddApplication("x-wap-application:wml.ua", 5, PoEntry<0>), 0);
    // Every drop leaves its line in the log.
    gSysDebugConfig.diagnoseInfo[MID_PUSH].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    struct Case {
      const char* what;
      std::string headers;
      std::vector<std::string> apps;
      const char* dropLine;  // nullptr: delivered
    } kCases[] = {
        {"by content type with a parameter",
         "Content-Type: application/vnd.wap.sic; charset=utf-8\r\n",
         {"wml"},
         nullptr},
        {"by id, though its content type has a rule",
         "Content-Type: application/vnd.wap.sic\r\nX-Wap-Application-Id: "
         "x-wap-application:mms.ua\r\n",
         {},
         "Application x-wap-application:mms.ua not registered"},
        {"by id, in any case",
         "Content-Type: text/plain\r\nx-wap-application-id: X-WAP-APPLICATION:WML.UA\r\n",
         {"wml"},
         nullptr},
        {"a content type without a rule",
         "Content-Type: text/plain\r\n",
         {},
         "Cannot find default ApplicationId for content Type text/plain"},
        {"neither",
         "X-Other: 1\r\n",
         {},
         "__PushDistributePush: no Application-Id and no Content-Type, dropped"},
    };
    for (const Case& c : kCases) {
      gPoDeliveries.clear();
      const size_t before = capture::DebugLinesOf(MID_PUSH).size();
      EXPECT_TRUE(PoOffer("10.0.0.1:9200", c.headers, "body")) << c.what;
      const std::vector<capture::DebugLine> lines = capture::DebugLinesOf(MID_PUSH);
      bool logged = false;
      for (size_t i = before; i < lines.size() && c.dropLine != nullptr; ++i)
        logged = logged || lines[i].message.find(c.dropLine) != std::string::npos;
      EXPECT_EQ(logged, c.dropLine != nullptr) << c.what;
      std::vector<std::string> apps;
      for (const PoDelivery& d : gPoDeliveries) {
        apps.push_back(d.app);
        EXPECT_EQ(d.action, 5u);
        EXPECT_EQ(d.headers, c.headers + kSender) << c.what;
        EXPECT_EQ(d.body, "body");
      }
      EXPECT_EQ(apps, c.apps) << c.what;
    }
    gPoDeliveries.clear();
    // Declined, and left with the caller: no body, or a sender not trusted.
    EXPECT_FALSE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sic\r\n", ""));
    EXPECT_FALSE(PoOffer("10.0.0.2:9200", "Content-Type: application/vnd.wap.sic\r\n", "b"));
    EXPECT_FALSE(PoOffer("10.0.0.10:9200", "Content-Type: application/vnd.wap.sic\r\n", "b"));
    EXPECT_TRUE(gPoDeliveries.empty());

    // Over short messages the sender is the originating number, behind the
    // service centre's.
    const char* const numbers[] = {"10.0.0.1", "+4917"};
    ASSERT_TRUE(PushSetTrustedServers(numbers, 2));
    EXPECT_TRUE(PoOffer("+4916:+4917:9200", "Content-Type: application/vnd.wap.sic\r\n", "b",
                        GSM_SMS_MSISDN));
    ASSERT_EQ(gPoDeliveries.size(), 1u);
    EXPECT_NE(gPoDeliveries[0].headers.find("X-corvane-push-flag-sender-type: 3\r\n"
                                            "X-corvane-push-flag-sender: +4916:+4917:9200\r\n"),
              std::string::npos);
    EXPECT_FALSE(PoOffer("+4917:+4916:9200", "Content-Type: application/vnd.wap.sic\r\n", "b",
                         GSM_SMS_MSISDN));
    EXPECT_FALSE(PoOffer("+4916:+4917:9200", "Content-Type: application/vnd.wap.sic\r\n", "b"));
    gPoDeliveries.clear();

    EXPECT_FALSE(PushSetTrustedServers(kTrusted, PUSH_OTA_MAX_TRUSTED_SERVER + 1));
    const char* const empty[] = {""};
    EXPECT_FALSE(PushSetTrustedServers(empty, 1));
    EXPECT_TRUE(PushSetTrustedServers(nullptr, 0));
    EXPECT_FALSE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sic\r\n", "b"));
  });
}

TEST(PushOta, SessionInitiationThatCannotOpenASessionIsDropped) {
  RunPushOta([] {
    ASSERT_TRUE(PushSetTrustedServers(kTrusted, 1));
    ASSERT_EQ(PushAddApplication("x-wap-application:push.sia", 0, PoEntry<0>), 0);
    const std::string sia = std::string("\x00\x01\x81\x08\xC4\x00\x23\xF1\x0A\x00\x00\x01", 12);
    // No browser account: the bearer is not started, the client released.
    EXPECT_TRUE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sia\r\n", sia));
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(hProtoPush, INVALID_HOBJ);
    // Not decodable: an application-id list longer than 10 octets, no
    // contact point.
    BrSvcSetAccountHandle(1);
    EXPECT_TRUE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sia\r\n",
                        std::string("\x00\x0B", 2) + std::string(11, '\x81') + "\x00"));
    EXPECT_TRUE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sia\r\n",
                        std::string("\x00\x01\x81\x00", 4)));
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(hProtoPush, INVALID_HOBJ);
    EXPECT_TRUE(gPoDeliveries.empty()) << "an SIA is never distributed";
  });
}

void PoPass(int ms) {
  for (int t = 0; t < ms; t += 10) {
    OsSleep(10);
    evplatform::DrainEvents();
  }
}

int gPoUserState;
WmEventMapEntry gPoUserMap[] = {{0, 0, nullptr}};

// As RunPushOta without the network, so that virtual time runs freely: the
// WAP service and the push service in "Orvel", the soft-timer carrier and
// a current event handler that owns the timers.
void RunPushOtaLocal(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      HEventHandler h = __WmCreateEventHandler("WapUser", reinterpret_cast<WmState*>(&gPoUserState),
                                               gPoUserMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                               DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
      TASK_ASSERT(ASSERT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr)));
      const int live = wapnet::LiveBlocks();
      gPoDeliveries.clear();
      TASK_ASSERT(ASSERT_TRUE(PushDispatch(DLL_CREATE, 0, 0, nullptr)));
      body();
      EXPECT_TRUE(PushDispatch(DLL_DELETE, 0, 0, nullptr));
      EXPECT_EQ(wapnet::LiveBlocks(), live) << "heap blocks left";
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

TEST(PushOta, ThePushSessionDeliversItsPushesAndClosesAfterSixtySeconds) {
  RunPushOtaLocal([] {
    ASSERT_TRUE(PushSetTrustedServers(kTrusted, 1));
    ASSERT_EQ(PushAddApplication("x-wap-application:wml.ua", 2, PoEntry<0>), 0);
    const std::string sic = "Content-Type: application/vnd.wap.sic\r\n";
    const std::string sia = std::string("\x00\x01\x81\x08\xC4\x00\x23\xF1\x0A\x00\x00\x01", 12);

    // While the session is set up, connectionless pushes and a second SIA
    // are dropped.
    for (PushOtaStatus state : {PUSH_OTA_CALLING, PUSH_OTA_CONNECTING}) {
      gPushOtaStatus = state;
      EXPECT_TRUE(PoOffer("10.0.0.1:9200", sic, "b"));
      EXPECT_TRUE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sia\r\n", sia));
      EXPECT_EQ(gPushOtaStatus, state);
    }
    EXPECT_TRUE(gPoDeliveries.empty());

    // Connected: pushes of the session go to their application, a
    // confirmed one is acknowledged first (no such push here: refused
    // quietly by WSP).
    EXPECT_EQ(PushConnectCnf(0, PoText("Server: x"), nullptr), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_CONNECTED);
    EXPECT_EQ(PushPushInd(0, PoText(sic), PoBytes("one"), 3), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(PushConfirmedPushInd(0, 5, PoText(sic), PoBytes("two"), 3), WSP_RESULT_NO_ERROR);
    ASSERT_EQ(gPoDeliveries.size(), 2u);
    EXPECT_EQ(gPoDeliveries[0].body, "one");
    EXPECT_EQ(gPoDeliveries[1].body, "two");
    EXPECT_EQ(gPoDeliveries[1].headers, sic) << "no sender lines inside a session";

    // The close timer runs for 60 s.
    PoPass(59000);
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_CONNECTED);
    // Virtual time runs in kernel ticks: the expiry comes within the next
    // few seconds.
    for (int i = 0; i < 100 && gPushOtaStatus != PUSH_OTA_IDLE; ++i) PoPass(100);
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(WmGetTimerByName("DisconnectSession"), INVALID_HOBJ);

    // A connectionless push while connected is delivered, then the session
    // is closed.
    EXPECT_EQ(PushConnectCnf(0, nullptr, nullptr), WSP_RESULT_NO_ERROR);
    EXPECT_TRUE(PoOffer("10.0.0.1:9200", sic, "three"));
    EXPECT_EQ(gPoDeliveries.back().body, "three");
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(WmGetTimerByName("DisconnectSession"), INVALID_HOBJ);

    // A disconnect of the session ends it at once.
    EXPECT_EQ(PushConnectCnf(0, nullptr, nullptr), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(PushDisconnectInd(0, REASON_DISCONNECT, 0, nullptr, PoText("X: 1"), PoBytes("e"), 1),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(WmGetTimerByName("DisconnectSession"), INVALID_HOBJ);

    // The end of another session closes the push session too, also when
    // the user asked for that end (reason 234).
    EXPECT_EQ(PushConnectCnf(0, nullptr, nullptr), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(PushDisconnectInd(1, PUSH_REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
    EXPECT_EQ(WmGetTimerByName("DisconnectSession"), INVALID_HOBJ) << "no close left to run";
    PushBearerStopNotify(nullptr);
    EXPECT_EQ(hProtoPush, INVALID_HOBJ);
  });
}

void PoBearerNotice(INT32 event) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_IP_PUSH_ASYNC;
  e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
  e->event = event;
  e->param = static_cast<UINT32>(wapnet::kBearer);
  WmSendEvent(&ev);
  evplatform::DrainEvents();
}

TEST(PushOtaNet, PushesToPort2948FromTheServerAndFromOthers) {
  wappeer::UdpPeer server;
  ASSERT_TRUE(server.Bound());
  RunPushOta([&] {
    const char* const trusted[] = {"127.0.0.1"};
    ASSERT_EQ(PushAddApplication("x-wap-application:mms.ua", 9, PoEntry<1>), 0);
    ASSERT_EQ(WspSUnitPushInit(PoUserPush), WSP_RESULT_NO_ERROR);
    PoBearerNotice(PROTO_BEARER_STARTED);
    // tid 1, Push, headers: application/vnd.wap.mms-message (0xBE), body.
    const std::string push = wappeer::Octets({1, 0x06, 0x01, 0xBE}) + "m-notification";
    server.SendTo(PORT_CL_PUSH, push);
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gPoUserPushes.empty(); }));
    EXPECT_EQ(gPoUserPushes[0], "Content-Type: application/vnd.wap.mms-message\r\n")
        << "not trusted: to the user's handler, without the sender lines";
    EXPECT_TRUE(gPoDeliveries.empty());

    ASSERT_TRUE(PushSetTrustedServers(trusted, 1));
    server.SendTo(PORT_CL_PUSH, push);
    ASSERT_TRUE(wapnet::WaitHeld([] { return !gPoDeliveries.empty(); }));
    EXPECT_EQ(gPoDeliveries[0].app, "mms");
    EXPECT_EQ(gPoDeliveries[0].headers,
              "Content-Type: application/vnd.wap.mms-message\r\n"
              "X-corvane-push-flag-sender-type: 0\r\nX-corvane-push-flag-sender: 127.0.0.1:" +
                  std::to_string(server.Port()) + "\r\n");
    EXPECT_EQ(gPoDeliveries[0].body, "m-notification");
    EXPECT_EQ(gPoUserPushes.size(), 1u);
    PoBearerNotice(PROTO_BEARER_STOPPING);
  });
}

// A Session Initiation message names the contact point of a push
// session: the browser's bearer is started for the push client, and once
// "ProtoInd" reports it started, a WSP session is connected to that point
// with the push session's Accept header. The pushes the server then sends
// in the session reach their application, and the session's end stops the
// bearer and releases the push client.
TEST(PushOtaNet, ASessionInitiationOpensAPushSessionAtItsContactPoint) {
  wappeer::UdpPeer contact;
  ASSERT_TRUE(contact.Bound());
  HProtoAccount hAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  RunPushOta(
      [&] {
        BrSvcSetAccountHandle(hAccount);
        ASSERT_TRUE(PushSetTrustedServers(kTrusted, 1));
        ASSERT_EQ(PushAddApplication("x-wap-application:wml.ua", 4, PoEntry<0>), 0);

        // Version, one application id (push.sia), one contact point:
        // bearer and port present, IPv4 127.0.0.1 at the peer's port.
        const UINT16 port = contact.Port();
        const std::string sia = wappeer::Octets(
            {0x00, 0x01, 0x81, 0x08, 0xC4, 0x00, port >> 8, port & 0xFF, 0x7F, 0x00, 0x00, 0x01});
        EXPECT_TRUE(PoOffer("10.0.0.1:9200", "Content-Type: application/vnd.wap.sia\r\n", sia));
        TASK_ASSERT(ASSERT_NE(hProtoPush, INVALID_HOBJ));
        EXPECT_EQ(pProtoMgr->clientInfo[hProtoPush].hProtoAccount, hAccount);
        EXPECT_EQ(gPushOtaStatus, PUSH_OTA_CALLING);

        // The bearer runs already: its start notice connects the session.
        TASK_ASSERT(ASSERT_TRUE(wapnet::WaitUntil([&] { return contact.Count() >= 1; })));
        EXPECT_EQ(gPushOtaStatus, PUSH_OTA_CONNECTING);
        const wappeer::Bytes invoke = contact.Received()[0].bytes;
        TASK_ASSERT(ASSERT_GE(invoke.size(), 6u));
        EXPECT_EQ(invoke[3] & 0x03, CLASSTYPE_2);
        EXPECT_EQ(static_cast<UINT8>(invoke[4]), WSP_PDUCONNECT_TYPE);
        EXPECT_EQ(static_cast<UINT8>(invoke[5]), 0x10) << "WSP version";
        EXPECT_NE(invoke.find("application/x-wap-prov.browser-settings"), std::string::npos)
            << "the push session's Accept header";

        // The server's ConnectReply (session 5, no capabilities, no
        // headers) as the Result of the connect's transaction.
        const wappeer::Bytes tid =
            wappeer::Octets({static_cast<UINT8>(invoke[1]) | 0x80, static_cast<UINT8>(invoke[2])});
        contact.SendTo(contact.LastSender(),
                       wappeer::Octets({0x12}) + tid + wappeer::Octets({0x02, 0x05, 0x00, 0x00}));
        TASK_ASSERT(
            ASSERT_TRUE(wapnet::WaitHeld([] { return gPushOtaStatus == PUSH_OTA_CONNECTED; })));

        // A push in the session: the server's class 0 Invoke carrying a Push
        // PDU (content type application/vnd.wap.sic) for its application.
        contact.SendTo(contact.LastSender(),
                       wappeer::Octets({0x0A, 0x00, 0x07, 0x00, 0x06, 0x01, 0xAE}) + "si");
        TASK_ASSERT(ASSERT_TRUE(wapnet::WaitHeld([] { return !gPoDeliveries.empty(); })));
        EXPECT_EQ(gPoDeliveries[0].app, "wml");
        EXPECT_EQ(gPoDeliveries[0].action, 4u);
        EXPECT_EQ(gPoDeliveries[0].headers, "Content-Type: application/vnd.wap.sic\r\n");
        EXPECT_EQ(gPoDeliveries[0].body, "si");

        // The session ends: the push client's bearer is stopped and the
        // client released.
        const HProtocol client = hProtoPush;
        EXPECT_EQ(WspSTerminateAllSession(REASON_DISCONNECT), 1u);
        EXPECT_EQ(gPushOtaStatus, PUSH_OTA_IDLE);
        EXPECT_EQ(hProtoPush, INVALID_HOBJ);
        EXPECT_NE(pProtoMgr->clientInfo[client].clientState, PROTO_CLIENT_STATE_USED);
      },
      [&] {
        // The browser's account, whose packet context is the one the
        // network run keeps running (its settings made the account's).
        ProtoNetInfo account = {};
        account.opMode = OP_MODE_PS;
        account.protoType = PROTO_TYPE_IP;
        std::strcpy(account.szAccountName, "Browser");
        hAccount = ProtoCreateAccount(&account);
        TASK_ASSERT(ASSERT_NE(hAccount, PROTO_ACCOUNT_HANDLE_INVALID));
        pProtoMgr->contextInfo[0].netInfo.protoType = PROTO_TYPE_IP;
      });
}

}  // namespace
