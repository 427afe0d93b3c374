// Tests of the application stand-ins of the built-in dispatch table on the
// widget test rig with the module manager: every row of the table but the
// dialler's and the blog client's reaching a stand-in, the quiet modules'
// answers and request record, the phone shell's idle screen (its start,
// what it lets through, the keys that leave it, the operator name, the end
// key in front of another application), the main menu's list and the
// application it starts, the administration application's service codes,
// and the voice-call application's call screen: a call dialled, connected
// and ended, a busy number, the calls without a SIM, an incoming call
// answered or rejected; and the SIM inbox's reading of a stored record.
//
// The blog client is a recording peer here (a module added beside the
// table, which takes the place of the table's row), and so is the dialler
// but in the cases that run the dialler itself: what the stand-ins ask of
// them is what the test reads; with the dialler itself, what the dialler
// hands to the stand-ins is.
//
// Relies on the widget test rig, the module manager, the application
// manager stand-in, the phone status device, the telephony service (its
// network events; its port is the test's own in the call cases), the AV
// call manager's records and the stand-ins themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppsSimInbox.h"
#include "CWsListCtrl.h"
#include "Capture.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DevSound.h"
#include "DialApp.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "PseudoDlls.h"
#include "WsMainCIF.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "avmgr/AvCaller.h"
#include "telsvc/TapiService.h"

namespace {

struct PeerCall {
  DID did;
  UINT32 action;
  ULONG param1;
  ULONG param2;
};
std::vector<PeerCall> gPeerCalls;

template <DID kDid>
BOOL Peer(UINT32 action, ULONG param1, ULONG param2, void*) {
  gPeerCalls.push_back({kDid, action, param1, param2});
  return TRUE;
}

std::vector<PeerCall> PeerCallsOf(DID did) {
  std::vector<PeerCall> out;
  for (const PeerCall& c : gPeerCalls)
    if (c.did == did && c.action > DLL_DISPATCH_USER) out.push_back(c);
  return out;
}

// The rig with the module manager and the peers; with `shell` the phone
// shell is executed and started as the boot manager does, with
// `diallerPeer` the dialler is a peer (else the dialler itself).
KnStopReason AppsRig(std::function<void()> body, bool shell = true, bool diallerPeer = true) {
  gPeerCalls.clear();
  AmReset();
  AppsClearRequests();
  return wstest::RunWidgetRig([body, shell, diallerPeer] {
    harness::ExpectHeapBlocksLeft();
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr)));
    if (diallerPeer) TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_DIAL, Peer<DID_DIAL>)));
    TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_MY_BLOG, Peer<DID_MY_BLOG>)));
    if (shell) {
      TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_PHONE_SHELL, DID_ORVEL_BUILT_IN)));
      TASK_ASSERT(ASSERT_TRUE(DllCallDispatch(DID_PHONE_SHELL, DLL_START, 0, 0, nullptr)));
    }
    wstest::AdvanceMs(20);
    body();
    // The modules still running end, as they do at the power-off: their
    // windows go with them.
    for (DID did : {DID_DIAL, DID_MAIN_MENU, DID_ADMIN, DID_VOICE_CALL_APP, DID_PHONE_SHELL}) {
      if (!DllIsAccessible(did)) continue;
      _OsPushCallerDID(did);
      DllExit(did);
      _OsPopCallerDID();
    }
    wstest::AdvanceMs(20);
  });
}

void Tap(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::AdvanceMs(20);
  wstest::Key(EV_KEY_RELEASED, key);
  wstest::AdvanceMs(20);
}

// The application manager's handler of the window in front (its last
// main window's).
HWIN FrontMain() {
  return _WsGetTopmostMainWindowByZOrder(SCREEN_0, TRUE, (char*)__FILE__, __LINE__);
}

// ---- The table --------------------------------------------------------------------------------

// Every row reaches a stand-in's entry but the two of the system's own
// applications: the dialler's row its dispatch entry (this program links
// the dialler), the blog client's none (its code is not linked here).
TEST(AppsTable, EveryRowButTheDiallersAndTheBlogClientsIsAStandIn) {
  for (int i = 0; i < DLL_BUILT_IN_ROWS; ++i) {
    DID did = 0;
    EcomDispatch entry = nullptr;
    ASSERT_TRUE(_DllGetBuiltInRow(i, &did, &entry));
    if (did == DID_DIAL)
      EXPECT_EQ(entry, DialDispatch);
    else if (did == DID_MY_BLOG)
      EXPECT_EQ(entry, nullptr);
    else
      EXPECT_NE(entry, nullptr) << std::hex << did;
  }
}

// A module that does nothing: its life succeeds, its own requests answer
// 0, are noted, and send nothing back (no event is left for anyone).
struct QuietCase {
  DID did;
  EcomDispatch entry;
  UINT32 action;
  const char* text;  // the block, a terminated string, or none
  const char* noted;
};

const QuietCase kQuietCases[] = {
    {0x111007, PhoneLockDispatch, 0x11100764, "**04*1234*5678*5678#", "**04*1234*5678*5678#"},
    {0x111010, ContactDispatch, 0x1110100D, nullptr, ""},
    {0x111100, MessengerDispatch, 0x11110002, nullptr, ""},
    {0x111300, KJavaDispatch, 0x11130001, nullptr, ""},
};

class AppsQuiet : public ::testing::TestWithParam<QuietCase> {};

TEST_P(AppsQuiet, LifeSucceedsAndRequestsAreNotedAndAnswered0) {
  const QuietCase& c = GetParam();
  EXPECT_EQ(KN_STOP_IDLE,
            AppsRig(
                [&c] {
                  EXPECT_TRUE(c.entry(DLL_CREATE, 0, 0, nullptr));
                  EXPECT_TRUE(c.entry(DLL_START, 0, 0, nullptr));
                  char block[64] = {};
                  if (c.text != nullptr) std::strcpy(block, c.text);
                  const ULONG len = c.text != nullptr ? std::strlen(c.text) + 1 : 0;
                  EXPECT_FALSE(c.entry(c.action, len, 1, c.text != nullptr ? block : nullptr));
                  ASSERT_EQ(AppsRequestCount(), 1u);
                  const AppsRequest* r = AppsRequestAt(0);
                  EXPECT_EQ(r->did, c.did);
                  EXPECT_EQ(r->action, c.action);
                  EXPECT_EQ(r->param1, len);
                  EXPECT_FALSE(r->bHandled);
                  EXPECT_STREQ(r->text, c.noted);
                  WmEvent ev;
                  EXPECT_FALSE(WmReceiveEvent(0, &ev, nullptr));
                  EXPECT_TRUE(c.entry(DLL_DELETE, 0, 0, nullptr));
                },
                false));
}

INSTANTIATE_TEST_SUITE_P(Table, AppsQuiet, ::testing::ValuesIn(kQuietCases));

// The dialler hands its compose request over without a length: the block is
// the messenger's, which does not take composing up and frees it at once.
TEST(Messenger, TheDiallersComposeRequestIsFreedNotKept) {
  EXPECT_EQ(KN_STOP_IDLE,
            AppsRig(
                [] {
                  EXPECT_TRUE(MessengerDispatch(DLL_CREATE, 0, 0, nullptr));
                  constexpr UINT32 kSize = 6104 + 256;
                  void* block = MemAlloc(kSize);
                  TASK_ASSERT(ASSERT_NE(block, nullptr));
                  const UINT32 before = MemGetAvailableSizeEx(HEAP_APP);
                  EXPECT_FALSE(MessengerDispatch(MESSENGER_DISPATCH_COMPOSE, 1, 0, block));
                  EXPECT_GE(MemGetAvailableSizeEx(HEAP_APP), before + kSize);
                  EXPECT_EQ(AppsRequestCount(), 1u);
                  EXPECT_TRUE(MessengerDispatch(DLL_DELETE, 0, 0, nullptr));
                },
                false));
}

// ---- The phone shell --------------------------------------------------------------------------

TEST(PhoneShell, StartShowsTheIdleScreenAndLetsKeysThrough) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([] {
              EXPECT_EQ(SysGetModuleStatus(MID_PSH), SYS_MODULE_STATUS_INITIALIZED);
              EXPECT_TRUE(PhsIsIdleState());
              const HWIN hMain = FrontMain();
              ASSERT_NE(hMain, -1);
              const HEventHandler hShell = WmGetEventHandlerByName("PhoneShell");
              EXPECT_EQ(AmGetAppEH(hMain), hShell);
              EXPECT_EQ(AmGetMainAppEHFromRoot(wstest::Mgr()->GetIdleRoot()), hShell);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/idle.png"));
              _OsPushCallerDID(DID_PHONE_SHELL);
              EXPECT_TRUE(DllExit(DID_PHONE_SHELL));
              _OsPopCallerDID();
              EXPECT_EQ(SysGetModuleStatus(MID_PSH), SYS_MODULE_STATUS_TERMINATED);
              EXPECT_EQ(WmGetEventHandlerByName("PhoneShell"), INVALID_HOBJ);
            }));
}

// A digit, '*', '#', '+' or SEND opens the dialler with the key; the right
// soft key (or its key) opens it empty; other keys leave the idle screen
// as it is.
struct ShellKey {
  const char* name;
  UINT16 key;
  UINT32 action;  // 0: the dialler is not asked
  ULONG param1;
};

const ShellKey kShellKeys[] = {
    {"Zero", VK_HP_0, 0x11100603, VK_HP_0},
    {"Seven", VK_HP_7, 0x11100603, VK_HP_7},
    {"Star", VK_HP_ASTERISK, 0x11100603, VK_HP_ASTERISK},
    {"Sharp", VK_HP_SHARP, 0x11100603, VK_HP_SHARP},
    {"Plus", VK_HP_PLUS, 0x11100603, VK_HP_PLUS},
    {"Send", VK_HP_SEND, 0x11100603, VK_HP_SEND},
    {"RightSoftKey", VK_HP_BUTTON2, 0x11100604, 0},
    {"RightEasy", VK_HP_RIGHTEASY, 0x11100604, 0},
    {"Up", VK_HP_UP, 0, 0},
    {"Clear", VK_HP_CLEAR, 0, 0},
};

class PhoneShellKeys : public ::testing::TestWithParam<ShellKey> {};

TEST_P(PhoneShellKeys, OpenTheDiallerAsThePartsDriveIt) {
  const ShellKey& k = GetParam();
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([&k] {
              Tap(k.key);
              const std::vector<PeerCall> calls = PeerCallsOf(DID_DIAL);
              if (k.action == 0) {
                EXPECT_TRUE(calls.empty());
                EXPECT_TRUE(PhsIsIdleState());
                return;
              }
              ASSERT_EQ(calls.size(), 1u);
              EXPECT_EQ(calls[0].action, k.action);
              EXPECT_EQ(calls[0].param1, k.param1);
              EXPECT_EQ(calls[0].param2, k.action == 0x11100603 ? (ULONG)EV_KEY_PRESSED : 0u);
              EXPECT_TRUE(DllIsAccessible(DID_DIAL));
              EXPECT_FALSE(PhsIsIdleState());
            }));
}

INSTANTIATE_TEST_SUITE_P(Keys, PhoneShellKeys, ::testing::ValuesIn(kShellKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The operator name of a network registration with service shows in the
// middle of the idle screen; a registration without service takes it away
// for "No service".
TEST(PhoneShell, OperatorNameFollowsTheNetworkRegistration) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([] {
              TapiNetworkInfo info;
              std::memset(&info, 0, sizeof info);
              info.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
              std::strcpy(info.systemId.szSystemName, "Operator");
              TapiSelectNetworkInd(&info);
              wstest::AdvanceMs(20);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/idle_operator.png"));
              info.serviceLevel = TAPI_SERVICE_LEVEL_NO;
              TapiSelectNetworkInd(&info);
              wstest::AdvanceMs(20);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/idle.png"));
            }));
}

// The end key with another application in front is that application's
// end: the application manager tells it, it ends, and the idle screen
// comes back in front; on the idle screen the key changes nothing.
TEST(PhoneShell, EndKeyEndsTheApplicationInFront) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([] {
              const HWIN hIdle = FrontMain();
              Tap(VK_HP_END);
              EXPECT_EQ(FrontMain(), hIdle);
              Tap(VK_HP_LEFTEASY);  // the main menu
              const HWIN hMenu = FrontMain();
              EXPECT_NE(hMenu, hIdle);
              EXPECT_TRUE(DllIsAccessible(DID_MAIN_MENU));
              AmClearCalls();
              Tap(VK_HP_END);
              wstest::AdvanceMs(50);
              EXPECT_FALSE(DllIsAccessible(DID_MAIN_MENU));
              EXPECT_EQ(FrontMain(), hIdle);
              EXPECT_TRUE(PhsIsIdleState());
              bool told = false;
              for (size_t i = 0; i < AmCallCount(); ++i)
                told |= AmCallAt(i)->call == AM_CALL_SEND_END_NOTIFY &&
                        AmCallAt(i)->hWin == AM_NOTIFY_END_KEY_PRESSED;
              EXPECT_TRUE(told);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/idle.png"));
            }));
}

// With the dialler itself: what is typed from the idle screen reaches the
// stand-ins the dialler hands it to: a service code the administration
// application does not know (and then the dialler's own checks), a
// lock-code procedure for the phone-lock application, the profile change
// of a long '#' for the settings application and a call for the
// voice-call application; only the voice-call application takes its
// request up and answers, and the dialler then ends.
TEST(PhoneShell, CodesTypedInTheDiallerReachTheStandIns) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig(
                              [] {
                                auto typeKeys = [](const char* keys) {
                                  for (const char* k = keys; *k != 0; ++k) Tap((UINT16)*k);
                                };
                                typeKeys("*#1234#");
                                EXPECT_TRUE(DllIsAccessible(DID_DIAL));
                                Tap(VK_HP_CLEAR);  // back to an empty number, key by key
                                for (int i = 0; i < 7; ++i) Tap(VK_HP_CLEAR);
                                typeKeys("**04*1111*2222*2222#");
                                for (int i = 0; i < 20; ++i) Tap(VK_HP_CLEAR);
                                wstest::Key(EV_KEY_PRESSED, VK_HP_SHARP);
                                wstest::AdvanceMs(20);
                                wstest::Key(EV_KEY_LONGPRESSED, VK_HP_SHARP);
                                wstest::AdvanceMs(20);
                                wstest::Key(EV_KEY_RELEASED, VK_HP_SHARP);
                                wstest::AdvanceMs(20);
                                Tap(VK_HP_CLEAR);
                                typeKeys("0123");
                                Tap(VK_HP_SEND);
                                wstest::AdvanceMs(50);
                                std::vector<std::string> seen;
                                for (size_t i = 0; i < AppsRequestCount(); ++i) {
                                  const AppsRequest* r = AppsRequestAt(i);
                                  char line[96];
                                  std::snprintf(line, sizeof line, "%06x %08x %s %d", r->did,
                                                r->action, r->text, r->bHandled);
                                  seen.push_back(line);
                                }
                                EXPECT_EQ(seen, (std::vector<std::string>{
                                                    "111008 11100802 *# 0",
                                                    "111008 11100802 *#1234# 0",
                                                    "111008 11100802 **04*1111*2222*2222# 0",
                                                    "111007 11100764 **04*1111*2222*2222# 0",
                                                    "111009 11100951  0",
                                                    "111350 11135001 0123 1",
                                                }));
                                EXPECT_FALSE(DllIsAccessible(DID_DIAL));
                              },
                              true, false));
}

// ---- The main menu ----------------------------------------------------------------------------

// The menu lists the three applications; the list's selection of a row
// starts that application with its open request and ends the menu; the
// left soft key starts the focused one (the first while none is); "Back"
// ends the menu and nothing starts.
TEST(MainMenu, ListsTheApplicationsAndStartsTheChosenOne) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([] {
              const HWIN hIdle = FrontMain();
              Tap(VK_HP_BUTTON1);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/menu.png"));
              Tap(VK_HP_BUTTON2);  // "Back"
              wstest::AdvanceMs(20);
              EXPECT_FALSE(DllIsAccessible(DID_MAIN_MENU));
              EXPECT_EQ(FrontMain(), hIdle);
              EXPECT_TRUE(gPeerCalls.empty());

              Tap(VK_HP_BUTTON1);
              Tap(VK_HP_BUTTON1);  // "Select" on the first row
              wstest::AdvanceMs(20);
              std::vector<PeerCall> calls = PeerCallsOf(DID_DIAL);
              ASSERT_EQ(calls.size(), 1u);
              EXPECT_EQ(calls[0].action, 0x11100604u);
              EXPECT_FALSE(DllIsAccessible(DID_MAIN_MENU));

              Tap(VK_HP_BUTTON1);
              const HWIN hMenu = FrontMain();
              const HWIN hList = wstest::Mgr()->GetFocusWindow(SCREEN_0);
              ASSERT_NE(hList, hMenu);
              wstest::Mgr()->NotifyWindow(hMenu, hList, LISTEX_NOTIFY_SELECTED_ITEM, 1, 0, nullptr);
              wstest::AdvanceMs(20);
              calls = PeerCallsOf(DID_MY_BLOG);
              ASSERT_EQ(calls.size(), 1u);
              EXPECT_EQ(calls[0].action, 0x11129900u);
              EXPECT_FALSE(DllIsAccessible(DID_MAIN_MENU));
            }));
}

// ---- The administration application ---------------------------------------------------------

// Only the test mode's key strings are known: "*#0#" and "*#" with a
// direct code and "#"; any other text answers 0, and the dialler goes on
// with its own checks.
struct ServiceCodeCase {
  const char* text;
  int answer;
};

const ServiceCodeCase kServiceCodes[] = {
    {"*#0#", 1},     {"*#7002#", 1}, {"*#7026#", 1},       {"*#701818#", 1}, {"*#7027#", 0},
    {"*#07002#", 0}, {"*#00#", 0},   {"*#7002", 0},        {"#7002#", 0},    {"*#06#", 0},
    {"*#", 0},       {"*#7a02#", 0}, {"*#1234567890#", 0}, {"", 0},
};

class AdminServiceCodes : public ::testing::TestWithParam<ServiceCodeCase> {};

TEST_P(AdminServiceCodes, OnlyTheTestModesKeyStringsAreKnown) {
  const ServiceCodeCase& c = GetParam();
  EXPECT_EQ(KN_STOP_IDLE, AppsRig(
                              [&c] {
                                ASSERT_TRUE(AdminDispatch(DLL_CREATE, 0, 0, nullptr));
                                // The dialler's block: UCS-2, zero-filled, 258 bytes.
                                WCHAR wide[129] = {};
                                for (size_t i = 0; c.text[i] != 0; ++i)
                                  wide[i] = (WCHAR)(unsigned char)c.text[i];
                                EXPECT_EQ(AdminDispatch(ADMIN_DISPATCH_SERVICE_CODE, 0, 0, wide),
                                          c.answer);
                                ASSERT_EQ(AppsRequestCount(), 1u);
                                EXPECT_STREQ(AppsRequestAt(0)->text, c.text);
                                EXPECT_EQ(AppsRequestAt(0)->bHandled, c.answer == 1);
                                // A known code's window is the application's own request.
                                WmEvent ev;
                                const BOOL queued = WmReceiveEvent(0, &ev, nullptr);
                                EXPECT_EQ(queued != FALSE, c.answer == 1);
                                EXPECT_TRUE(AdminDispatch(DLL_DELETE, 0, 0, nullptr));
                              },
                              false));
}

INSTANTIATE_TEST_SUITE_P(Table, AdminServiceCodes, ::testing::ValuesIn(kServiceCodes));

// ---- The voice-call application --------------------------------------------------------------

// The port under the telephony service is the test's own here: it notes
// what the application asks of it, and the test plays the call-control
// adaptation's events through the service.
std::vector<std::string> gPortLines;
TapiSetupCallInfo gPortSetup;

BOOL PortSetup(_TapiCallContext* ctx, TapiSetupCallInfo* info) {
  gPortSetup = *info;
  ctx->callNo = ctx->hCall;
  gPortLines.push_back(std::string("setup ") + info->szNumber);
  return TRUE;
}
BOOL PortAnswer(_TapiCallContext*, INT32 callNo) {
  gPortLines.push_back("answer " + std::to_string(callNo));
  return TRUE;
}
BOOL PortRelease(_TapiCallContext*, INT32 callNo, INT8) {
  gPortLines.push_back("release " + std::to_string(callNo));
  return TRUE;
}

// The port, and the sound device started as the device manager starts it
// at boot (the call's voice channel is one of its channels).
void UseTestPort() {
  SndInitDevice();
  gPortLines.clear();
  gPortSetup = TapiSetupCallInfo{};
  TapiFuncTable* t = TapiGetFuncTable();
  t->pSetupCallProc = PortSetup;
  t->pAnswerCallProc = PortAnswer;
  t->pReleaseCallProc = PortRelease;
}

void TypeKeys(const char* keys) {
  for (const char* k = keys; *k != 0; ++k) Tap((UINT16)*k);
}

// The call's context, as the adaptation finds it.
_TapiCallContext* CallContext() { return TapiFindCallContextByCallNo(VoiceCallAppCall()); }

// A voice channel of the AV call manager in use.
bool VoiceChannelInUse() {
  for (HAvCaller h = 0; h < AV_CALLER_MAX; ++h)
    if (AvMgrCaller(h) != nullptr && AvMgrCaller(h)->bUsed) return true;
  return false;
}

// A number dialled on the idle screen: the dialler hands it to the
// application, which asks the service for a voice call with it and shows
// "Calling"; the connection opens the voice channel and runs the talk
// time; END asks for the release once (a second END while the release is
// on its way asks nothing); the end closes the channel, shows the cause,
// and two seconds later the application ends and the idle screen is back.
TEST(VoiceCall, ADialledCallIsMadeConnectedAndEndedWithTheEndKey) {
  EXPECT_EQ(KN_STOP_IDLE,
            AppsRig(
                [] {
                  UseTestPort();
                  const HWIN hIdle = FrontMain();
                  TypeKeys("5551234");
                  Tap(VK_HP_SEND);
                  wstest::AdvanceMs(50);
                  EXPECT_EQ(VOICE_CALL_CALLING, VoiceCallAppStage());
                  EXPECT_EQ(gPortLines, (std::vector<std::string>{"setup 5551234"}));
                  EXPECT_EQ(TAPI_CALL_TYPE_VOICE, gPortSetup.callType);
                  EXPECT_FALSE(DllIsAccessible(DID_DIAL));
                  EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/call_calling.png"));
                  _TapiCallContext* ctx = CallContext();
                  ASSERT_NE(nullptr, ctx);
                  TapiMakeCallAlert(ctx, TRUE);
                  TapiMakeCallConnected(ctx, 0);
                  wstest::AdvanceMs(3020);
                  EXPECT_EQ(VOICE_CALL_CONNECTED, VoiceCallAppStage());
                  EXPECT_TRUE(VoiceChannelInUse());
                  EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/call_connected.png"));
                  const INT32 callNo = ctx->callNo;
                  Tap(VK_HP_END);
                  Tap(VK_HP_END);
                  EXPECT_EQ(gPortLines, (std::vector<std::string>{
                                            "setup 5551234", "release " + std::to_string(callNo)}));
                  TapiMakeCallEnd(ctx, TAPI_CAUSE_NORMAL);
                  wstest::AdvanceMs(50);
                  EXPECT_EQ(VOICE_CALL_ENDED, VoiceCallAppStage());
                  EXPECT_FALSE(VoiceChannelInUse());
                  EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/call_ended.png"));
                  wstest::AdvanceMs(2000);
                  EXPECT_FALSE(DllIsAccessible(DID_VOICE_CALL_APP));
                  EXPECT_EQ(FrontMain(), hIdle);
                },
                true, false));
}

// The call that ends before it connects: the cause the network gives is
// shown, no voice channel was opened.
TEST(VoiceCall, ABusyNumberShowsItsCause) {
  EXPECT_EQ(KN_STOP_IDLE, AppsRig(
                              [] {
                                UseTestPort();
                                TypeKeys("5550000");
                                Tap(VK_HP_SEND);
                                wstest::AdvanceMs(50);
                                _TapiCallContext* ctx = CallContext();
                                ASSERT_NE(nullptr, ctx);
                                TapiMakeCallEnd(ctx, TAPI_CAUSE_BUSY);
                                wstest::AdvanceMs(50);
                                EXPECT_EQ(VOICE_CALL_ENDED, VoiceCallAppStage());
                                EXPECT_FALSE(VoiceChannelInUse());
                                EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/call_busy.png"));
                              },
                              true, false));
}

// The dialler's requests of the kind "without a SIM": an emergency number
// is called as an emergency call, any other number is refused (no call is
// asked for) and the application ends.
TEST(VoiceCall, WithoutASimOnlyEmergencyNumbersAreCalled) {
  EXPECT_EQ(KN_STOP_IDLE,
            AppsRig(
                [] {
                  UseTestPort();
                  ASSERT_TRUE(DllExecute(DID_VOICE_CALL_APP, DID_ORVEL_BUILT_IN));
                  char number[] = "5551234";
                  EXPECT_TRUE(DllCallDispatch(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL,
                                              sizeof number, 5, number));
                  wstest::AdvanceMs(50);
                  EXPECT_TRUE(gPortLines.empty());
                  EXPECT_FALSE(DllIsAccessible(DID_VOICE_CALL_APP));
                  ASSERT_TRUE(DllExecute(DID_VOICE_CALL_APP, DID_ORVEL_BUILT_IN));
                  char ecc[] = "112";
                  EXPECT_TRUE(DllCallDispatch(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL,
                                              sizeof ecc, 5, ecc));
                  wstest::AdvanceMs(50);
                  EXPECT_EQ(gPortLines, (std::vector<std::string>{"setup 112"}));
                  EXPECT_EQ(TAPI_CALL_TYPE_E911, gPortSetup.callType);
                  EXPECT_EQ(VOICE_CALL_CALLING, VoiceCallAppStage());
                },
                true, false));
}

// An incoming call the service offers reaches the phone shell, which hands
// it to the application: the caller's number and "Incoming call"; SEND
// answers it through the port under its call number, END rejects it.
struct IncomingCase {
  UINT16 key;
  const char* portLine;
};

class VoiceCallIncoming : public ::testing::TestWithParam<IncomingCase> {};

TEST_P(VoiceCallIncoming, IsShownAndAnsweredOrRejected) {
  const IncomingCase& c = GetParam();
  EXPECT_EQ(KN_STOP_IDLE, AppsRig([&c] {
              UseTestPort();
              _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
              ASSERT_NE(nullptr, ctx);
              ctx->callNo = 7;
              TapiIncomingCallInfo in{};
              in.callType = TAPI_CALL_TYPE_VOICE;
              std::strcpy(in.szCallingPtyNum, "+447700900123");
              ASSERT_TRUE(TapiMakeCallIncom(ctx, &in));
              wstest::AdvanceMs(50);
              EXPECT_TRUE(DllIsAccessible(DID_VOICE_CALL_APP));
              EXPECT_EQ(VOICE_CALL_INCOMING, VoiceCallAppStage());
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/call_incoming.png"));
              Tap(c.key);
              EXPECT_EQ(gPortLines, (std::vector<std::string>{c.portLine}));
            }));
}

const IncomingCase kIncomingCases[] = {
    {VK_HP_SEND, "answer 7"},
    {VK_HP_END, "release 7"},
};
INSTANTIATE_TEST_SUITE_P(Keys, VoiceCallIncoming, ::testing::ValuesIn(kIncomingCases),
                         [](const ::testing::TestParamInfo<IncomingCase>& i) {
                           return std::string(i.param.key == VK_HP_SEND ? "Send" : "End");
                         });

// ---- The SIM inbox ------------------------------------------------------------------------------

// A stored record (status, service centre, SMS-DELIVER): a part of a
// concatenated message, read, with its header, sender, time and text.
std::vector<UINT8> StoredPart() {
  std::vector<UINT8> r = {0x01,                                       // read
                          0x04, 0x91, 0x99, 0x09, 0xF0,               // +99900
                          0x44,                                       // deliver, header
                          0x05, 0x91, 0x44, 0x77, 0xF0,               // +44770
                          0x00, 0x00,                                 // PID, 7-bit
                          0x12, 0x60, 0x51, 0x90, 0x14, 0x50, 0x00,   // 2021-06-15 09:41:05
                          0x0A};                                      // 7 header septets + "Hi!"
  const std::vector<UINT8> ud = {0x05, 0x00, 0x03, 0x2A, 0x02, 0x01,  // part 1 of 2, ref 0x2A
                                 0x90, 0xE9, 0x10};                   // fill bit, "Hi!" packed
  r.insert(r.end(), ud.begin(), ud.end());
  r.resize(1 + 175, 0xFF);
  return r;
}

TEST(SimInbox, AStoredRecordBecomesTheStoresMessage) {
  const std::vector<UINT8> rec = StoredPart();
  TapiNetText m;
  ASSERT_TRUE(appsinbox::DecodeRecord(rec.data(), rec.size(), &m));
  EXPECT_EQ(TAPI_NETTEXT_MSG_RCV_MSG_SIM, m.msgType);
  EXPECT_EQ(TAPI_NETTEXT_STATUS_READ, m.header.msgStatus);
  EXPECT_STREQ("44770", m.header.origAddress.szAddress);
  EXPECT_EQ(1, m.header.origAddress.ton);
  EXPECT_STREQ("99900", m.header.scAddress.szAddress);
  EXPECT_EQ(1623750065u, static_cast<UINT32>(m.header.tmTime));
  EXPECT_TRUE(m.header.bUDHI);
  ASSERT_EQ(1, m.nUDH);
  EXPECT_EQ(TAPI_NETTEXT_UDH_CONCAT_8, m.pUDHInfo[0].type);
  EXPECT_EQ(0x2A, m.header.msgRef);
  EXPECT_EQ("Hi!", std::string(reinterpret_cast<const char*>(m.szData), m.msgLength));
}

// What is not a received message, or does not fit its record, is left out.
TEST(SimInbox, RecordsThatHoldNoReceivedMessageAreLeftOut) {
  struct Case {
    const char* name;
    size_t at;  // byte changed
    UINT8 value;
    size_t length;
  };
  const Case cases[] = {
      {"free record", 0, 0x00, 176},
      {"sent message", 0, 0x05, 176},
      {"a submit", 6, 0x45, 176},
      {"cut short", 0, 0x01, 20},
      {"user data past the record", 21, 0xFF, 30},
      {"header past the user data", 22, 0x20, 176},
  };
  for (const Case& c : cases) {
    std::vector<UINT8> rec = StoredPart();
    rec[c.at] = c.value;
    rec.resize(c.length);
    TapiNetText m;
    EXPECT_FALSE(appsinbox::DecodeRecord(rec.data(), rec.size(), &m)) << c.name;
  }
}

}  // namespace
