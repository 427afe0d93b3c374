// Tests of the SIM toolkit device: sessions and the active-session stack
// (reuse, the SIM port told once, the full table, closing the active one
// only), commands handed to the active session as copies it owns (through
// its callback or as an event on its handler), the board port's record
// checks and its own answer to a card reset, the response checks, the
// date-and-zone response, the call-control capabilities, the power step of
// the commands, the toolkit's event broker and the toolkit packets.
//
// The kit's answers are read from the simulated baseband (SimNet.h).
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BootMgr.h"
#include "DevSimAtk.h"
#include "DeviceTestSupport.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemDevSimAtk.h"
#include "OemMessageHandler.h"
#include "TimeMgr.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"

// Named apart from the SIM device's tests, which share a unity source.
namespace simatktest {
namespace {

using Bytes = std::vector<UINT8>;

struct Got {
  SimAtkEventType type;
  SimAtkEventStatus status;
  Bytes data;
};
std::vector<Got> gGot;
std::vector<Got> gOther;

void Keep(std::vector<Got>& into, SimAtkEventType t, SimAtkEventStatus s, UINT8* p, UINT32 n) {
  Got g{t, s, {}};
  if (p != nullptr) {
    g.data.assign(p, p + n);
    MemFree(p);  // the record copy belongs to the client
  }
  into.push_back(g);
}
void Callback(SimAtkEventType t, SimAtkEventStatus s, UINT8* p, UINT32 n) {
  Keep(gGot, t, s, p, n);
}
void OtherCallback(SimAtkEventType t, SimAtkEventStatus s, UINT8* p, UINT32 n) {
  Keep(gOther, t, s, p, n);
}

template <typename Rec>
Rec As(const Got& g) {
  Rec r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(&r, g.data.data(), g.data.size() < sizeof r ? g.data.size() : sizeof r);
  return r;
}

// The toolkit event as the handler receives it.
struct AtkEventView {
  WM_EVENT_HEADER;
  SimAtkCallbackEvent ev;
};
std::vector<Got> gEvents;
BOOL OnAtkEvent(WmState*, WmEvent* e) {
  SimAtkCallbackEvent& ev = reinterpret_cast<AtkEventView*>(e)->ev;
  Keep(gEvents, ev.eventType, ev.eventStatus, ev.pData, ev.dataLen);
  return TRUE;
}
WmEventMapEntry kAtkMap[] = {{SIMATK_EVENT_START, SIMATK_EVENT_START, OnAtkEvent}, {0, 0, nullptr}};

HEventHandler gHandler = -1;

// Platform, an event handler for this task, the OEM message task and the
// SIM device; debug lines of the SIM device, the adaptation and the boot
// manager are captured (reports then return to their caller). `nv`: with
// the NV items (the time zone is kept there).
void Boot(bool nv = false) {
  gGot.clear();
  gOther.clear();
  gEvents.clear();
  devtest::BootDevicePlatform();
  if (nv) TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  for (int m : {MID_SIM, MID_TAPI, MID_BOOTMGR})
    gSysDebugConfig.diagnoseInfo[m].debugCases = 0xFFFF;
  static WmEventHandler desc = {"AtkTest", nullptr, nullptr};
  HEHGroup g = WmCreateEHGroup("AtkTestGroup", &desc);
  TASK_ASSERT(ASSERT_NE(g, INVALID_HOBJ));
  gHandler = WmCreateEventHandler("AtkTest", nullptr, kAtkMap, g, EM_EH_CREATE_START);
  TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, gHandler));
  WmSetCurrentEventHandler(gHandler);
  bootMgr.hBootEventHandler = gHandler;  // the awake notifications come here
  TASK_ASSERT(ASSERT_NE(nullptr, VaziZezTask_Run()));
  TASK_ASSERT(ASSERT_TRUE(SimDispatch(DLL_CREATE, 0, 0, nullptr)));
  harness::MarkHeapBaseline();
}

void Settle() {
  KnSleep(100);
  devtest::DrainEvents();
}

int Lines(const std::string& part) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLines())
    n += l.message.find(part) != std::string::npos;
  return n;
}

SimAtkDisplayTextIndData DisplayText(const char* text) {
  SimAtkDisplayTextIndData r{};
  r.commandDetail.commandNumber = 1;
  r.commandDetail.commandType = SIMATK_CMD_TYPE_DISPLAY_TEXT;
  r.text.stringLen = static_cast<UINT16>(std::strlen(text));
  std::memcpy(r.text.string, text, r.text.stringLen);
  return r;
}

// 33 callbacks that differ only in who they are.
template <int N>
void Nth(SimAtkEventType t, SimAtkEventStatus s, UINT8* p, UINT32 n) {
  Keep(gGot, t, s, p, n);
}
template <int... I>
std::vector<SimAtkCallback> Callbacks(std::integer_sequence<int, I...>) {
  return {&Nth<I>...};
}

// ---- Sessions -----------------------------------------------------------------------------------

TEST(DevSimAtk, ReopeningReusesTheSessionAndOnlyTheFirstOpenTellsTheSimPort) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunInKernel([] {
    Boot();
    EXPECT_EQ(SIM_HANDLE_BASE, SimAtkOpen(Callback));
    EXPECT_EQ(SIM_HANDLE_BASE, SimAtkOpen(Callback));  // same handler, module and callback
    EXPECT_EQ(2, devSIM.simAtkDeviceCtx.atkSessionCount);
    // The SIM port takes no toolkit-open request: the refusal is only logged.
    EXPECT_EQ(1, Lines("SimAtkOpen: Failedsending data to sim handle 10"));
    EXPECT_EQ(1, Lines("ModemNimbSimSendRequest:Check this error : 22"));

    // Another callback gets the next slot and becomes the active session.
    const HSimAtk other = SimAtkOpen(OtherCallback);
    EXPECT_EQ(SIM_HANDLE_BASE + 1, other);
    const SimAtkDisplayTextIndData cmd = DisplayText("to the active");
    OemSimAtkInjectDisplayTextInd(&cmd);
    EXPECT_EQ(1u, gOther.size());
    EXPECT_TRUE(gGot.empty());
    // Only the active handle may be closed; closing it makes the one
    // opened before it active again.
    EXPECT_FALSE(SimAtkClose(SIM_HANDLE_BASE));
    EXPECT_TRUE(SimAtkClose(other));
    EXPECT_EQ(-1, devSIM.hSimAtk[devSIM.curIndex + 1]);
    EXPECT_EQ(2, devSIM.simAtkDeviceCtx.atkSessionCount);
    OemSimAtkInjectDisplayTextInd(&cmd);
    EXPECT_EQ(1u, gGot.size());
    EXPECT_EQ(1u, gOther.size());
    // A handler-less task cannot open.
    WmSetCurrentEventHandler(-1);
    EXPECT_EQ(-1, SimAtkOpen(Callback));
    EXPECT_EQ(1, Lines("__SimAtkCreateNewSession: Invalid Event handler"));
    WmSetCurrentEventHandler(gHandler);
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
  });
}

TEST(DevSimAtk, AllThirtyTwoSessionsAreUsableAndTheNextOpenFails) {
  RunInKernel([] {
    Boot();
    const std::vector<SimAtkCallback> cbs = Callbacks(std::make_integer_sequence<int, 33>());
    for (int i = 0; i < SIMATK_SESSION_MAX; ++i)
      EXPECT_EQ(SIM_HANDLE_BASE + i, SimAtkOpen(cbs[i])) << i;
    EXPECT_EQ(-1, SimAtkOpen(cbs[32]));
    EXPECT_EQ(1, Lines("__SimAtkCreateNewSession: no free session is available"));
    // The last issued handle (35) is a handle like any other.
    const HSimAtk last = SIM_HANDLE_BASE + SIMATK_SESSION_MAX - 1;
    EXPECT_EQ(last, devSIM.hSimAtkActive);
    SimAtkDisplayTextRspData rsp{};
    EXPECT_TRUE(SimAtkSendDisplayTextRsp(last, &rsp));
    EXPECT_TRUE(SimAtkClose(last));
    EXPECT_EQ(last - 1, devSIM.hSimAtkActive);
  });
}

// ---- Commands to the client ---------------------------------------------------------------------

TEST(DevSimAtk, CommandReachesTheActiveCallbackAsACopyTheClientOwns) {
  RunInKernel([] {
    Boot();
    // No session yet: the command is dropped.
    SimAtkDisplayTextIndData cmd = DisplayText("Hello");
    EXPECT_TRUE(OemSimAtkInjectDisplayTextInd(&cmd));
    EXPECT_TRUE(gGot.empty());
    EXPECT_EQ(1, Lines("__SimAtkCallback: Fail due to __SimAtkGetSession, Event Type 49"));

    SimAtkOpen(Callback);
    EXPECT_TRUE(OemSimAtkInjectDisplayTextInd(&cmd));
    std::memset(&cmd, 0, sizeof cmd);         // the caller's record is not kept
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));  // at once, on this task
    EXPECT_EQ(SIMATK_EVENT_DISPLAY_TEXT_IND, gGot[0].type);
    EXPECT_EQ(SIMATK_SUCCESS, gGot[0].status);
    EXPECT_EQ(sizeof(SimAtkDisplayTextIndData), gGot[0].data.size());
    const auto got = As<SimAtkDisplayTextIndData>(gGot[0]);
    EXPECT_EQ(std::string("Hello"), std::string(got.text.string, got.text.stringLen));
    // Codes outside the toolkit's events never reach the client.
    SimAtkInternalCallback(SIMATK_EVENT_BEGIN, SIMATK_SUCCESS, &got, sizeof got);
    SimAtkInternalCallback(SIMATK_EVENT_END, SIMATK_SUCCESS, &got, sizeof got);
    // The status is cut to its byte.
    SimAtkInternalCallback(SIMATK_EVENT_DISPLAY_TEXT_IND, 0x103, &got, sizeof got);
    TASK_ASSERT(ASSERT_EQ(2u, gGot.size()));
    EXPECT_EQ(SIMATK_INVALID_COMMAND, gGot[1].status);
  });
}

TEST(DevSimAtk, SessionWithoutCallbackReceivesTheCommandAsAnEventOnItsHandler) {
  RunInKernel([] {
    Boot();
    SimAtkOpen(nullptr);
    SimAtkSetupIdleModeTextIndData idle{};
    idle.commandDetail.commandType = SIMATK_CMD_TYPE_SETUP_IDLE_MODE_TEXT;
    idle.text.stringLen = 4;
    std::memcpy(idle.text.string, "Idle", 4);
    EXPECT_TRUE(OemSimAtkInjectSetupIdleModeTextInd(&idle));
    EXPECT_TRUE(gEvents.empty());  // queued for the handler
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gEvents.size()));
    EXPECT_EQ(SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND, gEvents[0].type);
    const auto got = As<SimAtkSetupIdleModeTextIndData>(gEvents[0]);
    EXPECT_EQ(0, std::memcmp(got.text.string, "Idle", 4));
  });
}

TEST(DevSimAtk, ToolkitBrokerRunsAnEventsCallbackAndFreesWhatItCannotDeliver) {
  RunInKernel([] {
    Boot();
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    AtkEventView* v = reinterpret_cast<AtkEventView*>(&e);
    v->type = SIMATK_EVENT_START;
    v->hDestEventHandler = gHandler;
    v->ev.eventType = SIMATK_EVENT_SETUP_MENU_IND;
    v->ev.callback = Callback;
    v->ev.did = OsGetCurrentDLL();
    v->ev.pData = static_cast<UINT8*>(MemAlloc(8));
    v->ev.dataLen = 8;
    BOOL filtered = FALSE, result = FALSE;
    EXPECT_TRUE(_SimFilterEvent(&e, &filtered, &result));
    EXPECT_TRUE(filtered);
    EXPECT_TRUE(result);
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIMATK_EVENT_SETUP_MENU_IND, gGot[0].type);
    // A module that is not loaded has no static base: nothing is called,
    // and the copy, which no one else can free, is released.
    v->ev.did = 0x7777;
    v->ev.pData = static_cast<UINT8*>(MemAlloc(8));
    EXPECT_TRUE(_SimFilterEvent(&e, &filtered, &result));
    EXPECT_TRUE(filtered);
    EXPECT_EQ(1u, gGot.size());
    // Without a callback the event goes on to the handler's map.
    v->ev.callback = nullptr;
    EXPECT_TRUE(_SimFilterEvent(&e, &filtered, &result));
    EXPECT_FALSE(filtered);
  });
}

// ---- From the card to the client and back ------------------------------------------------------

TEST(DevSimAtk, CardsMenuReachesAnEventClientWhoseAnswerAndSelectionReachTheCard) {
  RunInKernel([] {
    Boot();
    const HSimAtk h = SimAtkOpen(nullptr);  // events on this task's handler
    std::string news = "News", sport = "Sport";
    SetupMenu_t menu{};
    menu.items.listSize = 2;
    menu.items.pItemIdList[0] = 1;
    menu.items.pItemList[0] = {reinterpret_cast<UInt8*>(news.data()), 4, UNICODE_GSM};
    menu.items.pItemIdList[1] = 2;
    menu.items.pItemList[1] = {reinterpret_cast<UInt8*>(sport.data()), 5, UNICODE_GSM};
    SimNetSatkCommand(menu, 10);
    KnSleep(100);
    EXPECT_TRUE(gEvents.empty());  // handed over on the OEM message task, received here
    devtest::DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, gEvents.size()));
    EXPECT_EQ(SIMATK_EVENT_SETUP_MENU_IND, gEvents[0].type);
    const auto got = As<SimAtkSetupMenuIndData>(gEvents[0]);
    EXPECT_EQ(2, got.menuItemCount);
    EXPECT_EQ(0, std::memcmp(got.menuItem[1].text, "Sport", 5));

    SimAtkSetupMenuRspData ok{};
    EXPECT_TRUE(SimAtkSendSetupMenuRsp(h, &ok));
    SimAtkMenuSelectionReqData pick{};
    pick.itemIdentifier = got.menuItem[1].itemId;
    EXPECT_TRUE(SimAtkSendMenuSelectionReq(h, &pick));
    const auto rsp = SimNetSatkResponses();
    TASK_ASSERT(ASSERT_EQ(2u, rsp.size()));
    EXPECT_EQ(SATK_EVENT_SETUP_MENU, rsp[0].event);
    EXPECT_EQ(SATK_Result_CmdSuccess, rsp[0].result1);
    EXPECT_EQ(SATK_EVENT_MENU_SELECTION, rsp[1].event);
    EXPECT_EQ(2, rsp[1].menuID);
    EXPECT_EQ(vaziZez_client_id, rsp[1].clientID);
    EXPECT_EQ(1, Lines("SimAtkSendSetupMenuRsp: Response was sent"));
    EXPECT_EQ(1, Lines("SimAtkSendMenuSelectionReq: just Requested"));
  });
}

// ---- The board port's checks --------------------------------------------------------------------

TEST(DevSimAtk, InjectionsRefuseRecordsTheClientCannotUse) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pDisplayTxtIndData!= NULL");
  RunInKernel([] {
    Boot();
    SimAtkOpen(Callback);
    auto menu = [](UINT8 items) {
      SimAtkSetupMenuIndData r{};
      r.menuItemCount = items;
      return OemSimAtkInjectSetupMenuInd(&r);
    };
    auto select = [](UINT8 items) {
      SimAtkSelectItemIndData r{};
      r.menuItemCount = items;
      return OemSimAtkInjectSelectItemInd(&r);
    };
    auto tone = [](SimAtkToneType t) {
      SimAtkPlayToneIndData r{};
      r.tone.type = t;
      return OemSimAtkInjectPlayToneInd(&r);
    };
    auto ss = [](UINT8 len) {
      SimAtkSendSsIndData r{};
      r.ssString.stringLen = len;
      return OemSimAtkInjectSendSsInd(&r);
    };
    auto ussd = [](UINT8 len) {
      SimAtkSendUssdIndData r{};
      r.ussdString.ussdStringLen = len;
      return OemSimAtkInjectSendUssdInd(&r);
    };
    struct Case {
      const char* what;
      BOOL result;
      const char* line;  // the refusal's message, "" none
    };
    const std::vector<std::pair<Case, BOOL>> cases = {
        {{"menu of 0 items", FALSE, "Menu Item count is more than expecte "}, menu(0)},
        {{"menu of 41 items", FALSE, "Menu Item count is more than expecte "}, menu(41)},
        {{"menu of 40 items", TRUE, ""}, menu(40)},
        {{"selection of 0 items", TRUE, ""}, select(0)},
        {{"selection of 41 items", FALSE, "Menu Item count is more than expected"}, select(41)},
        {{"unknown tone", FALSE, "UnKnown Play tone Type"}, tone(SIMATK_TONE_TYPE_UNKNOWN)},
        {{"general beep", TRUE, ""}, tone(SIMATK_TONE_TYPE_GENERAL_BEEP)},
        {{"empty SS string", FALSE, "Invalid ss string"}, ss(0)},
        {{"SS string", TRUE, ""}, ss(4)},
        {{"empty USSD string", FALSE, "Invalid Dialing ussd string"}, ussd(0)},
        {{"USSD string", TRUE, ""}, ussd(3)},
        {{"no record", FALSE, ""}, OemSimAtkInjectDisplayTextInd(nullptr)},
    };
    int passed = 0;
    for (const auto& [c, r] : cases) {
      EXPECT_EQ(c.result, r) << c.what;
      if (*c.line != 0) {
        EXPECT_GE(Lines(c.line), 1) << c.what;
      }
      passed += r ? 1 : 0;
    }
    EXPECT_EQ(static_cast<size_t>(passed), gGot.size());  // exactly the accepted ones arrived
    EXPECT_EQ(SIMATK_EVENT_SELECT_ITEM_IND, gGot.at(1).type);
    // Commands that pass whatever they carry arrive even without a record.
    EXPECT_TRUE(OemSimAtkInjectSendDtmfDataInd(nullptr));
    EXPECT_TRUE(gGot.back().data.empty());
  });
}

TEST(DevSimAtk, ACardResetIsAnsweredWithSuccessByTheDeviceAfterTheClientIsTold) {
  RunInKernel([] {
    Boot();
    SimAtkOpen(Callback);
    SimAtkRefreshIndData r{};
    r.commandDetail.commandType = SIMATK_CMD_TYPE_REFRESH;
    r.commandDetail.u.cqRefresh = SIMATK_CMD_QUALI_REFRESH_FILE_CHANGE_NOTIFICATION;
    EXPECT_TRUE(OemSimAtkInjectRefreshInd(&r));
    EXPECT_TRUE(SimNetSatkResponses().empty());  // the client answers that one
    r.commandDetail.u.cqRefresh = SIMATK_CMD_QUALI_REFRESH_SIM_RESET;
    EXPECT_TRUE(OemSimAtkInjectRefreshInd(&r));
    EXPECT_EQ(2u, gGot.size());
    const auto rsp = SimNetSatkResponses();
    TASK_ASSERT(ASSERT_EQ(1u, rsp.size()));
    EXPECT_EQ(SATK_EVENT_REFRESH, rsp[0].event);
    EXPECT_EQ(SATK_Result_CmdSuccess, rsp[0].result1);
    EXPECT_EQ(0, rsp[0].result2);
  });
}

// ---- Responses ----------------------------------------------------------------------------------

TEST(DevSimAtk, ResponsesTheCardCannotTakeAreRefusedBeforeTheKit) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__SimAtkVerifyHandle(hSimAtk)");
  capture::ExpectReports(ASSERTION_REQUIRE, "pDisplayTextRspData!=NULL");
  RunInKernel([] {
    Boot();
    const HSimAtk h = SimAtkOpen(Callback);
    auto inkey = [h](UINT8 gen, UINT16 len) {
      SimAtkGetInKeyRspData r{};
      r.result.genResult = static_cast<SimAtkResultType>(gen);
      r.text.stringLen = len;
      return SimAtkSendGetIntKeyRsp(h, &r);
    };
    auto input = [h](UINT8 gen, UINT16 len) {
      SimAtkGetInputRspData r{};
      r.result.genResult = static_cast<SimAtkResultType>(gen);
      r.text.stringLen = len;
      return SimAtkSendGetInputRsp(h, &r);
    };
    auto select = [h](BOOL other, UINT8 item) {
      SimAtkSelectItemRspData r{};
      r.otherInfo = other;
      r.itemIdentifier = item;
      return SimAtkSendSelectItemRsp(h, &r);
    };
    auto call = [h](BOOL other, UINT8 numberLen, UINT8 ussdLen) {
      SimAtkSetupCallRspData r{};
      r.otherInfo = other;
      r.ccRequestedAction.ccAddString.ccStringType = SIMATK_CC_VOICE;
      r.ccRequestedAction.ccAddString.u.voiceString.diallingNumberLen = numberLen;
      // The USSD string's length byte, whatever the action's type says.
      reinterpret_cast<UINT8*>(
          &r.ccRequestedAction.ccAddString.u)[offsetof(SimAtkUssdString, ussdStringLen)] = ussdLen;
      return SimAtkSendSetupCallRsp(h, &r);
    };
    struct Case {
      const char* what;
      std::function<BOOL()> send;
      BOOL want;
      bool reachesKit;
    };
    const Case cases[] = {
        {"GET INKEY with no key and success", [&] { return inkey(0, 0); }, FALSE, false},
        {"GET INKEY with no key, session ended", [&] { return inkey(16, 0); }, TRUE, true},
        {"GET INKEY with no key, data not understood", [&] { return inkey(50, 0); }, TRUE, true},
        {"GET INKEY with a key", [&] { return inkey(0, 1); }, TRUE, true},
        {"GET INPUT with no input and success", [&] { return input(0, 0); }, TRUE, true},
        {"GET INPUT with no input and an error", [&] { return input(32, 0); }, FALSE, false},
        {"SELECT ITEM other info with item 0", [&] { return select(TRUE, 0); }, FALSE, false},
        // The kit has no selection to answer: its refusal comes back.
        {"SELECT ITEM item 0", [&] { return select(FALSE, 0); }, FALSE, true},
        {"SET UP CALL other info with no string", [&] { return call(TRUE, 0, 0); }, FALSE, false},
        {"SET UP CALL other info with a USSD length", [&] { return call(TRUE, 0, 5); }, TRUE, true},
        {"SET UP CALL", [&] { return call(FALSE, 0, 0); }, TRUE, true},
    };
    size_t kit = SimNetSatkResponses().size();
    for (const Case& c : cases) {
      EXPECT_EQ(c.want, c.send()) << c.what;
      if (c.reachesKit) ++kit;
      EXPECT_EQ(kit, SimNetSatkResponses().size()) << c.what;
    }
    EXPECT_EQ(1, Lines("SimAtkSendGetInputRsp: Response was sent"));
    EXPECT_GE(Lines("OemSimAtkSendSetupCallRsp: Otherinfo String Length is ZERO"), 1);
    // Unsupported commands are answered TRUE without the kit; commands that
    // never reach the client are refused.
    SimAtkOpenChannelRspData open{};
    EXPECT_TRUE(SimAtkSendOpenChannelRsp(h, &open));
    EXPECT_EQ(1, Lines("Not supported f:OemSimAtkSendOpenChannelRsp"));
    SimAtkMoreTimeRspData more{};
    EXPECT_FALSE(SimAtkSendMoreTimeRsp(h, &more));
    EXPECT_EQ(kit, SimNetSatkResponses().size());
    // A handle never issued and a missing record are reported.
    SimAtkDisplayTextRspData text{};
    EXPECT_FALSE(SimAtkSendDisplayTextRsp(3, &text));
    EXPECT_FALSE(SimAtkSendDisplayTextRsp(h, nullptr));
    EXPECT_EQ(kit, SimNetSatkResponses().size());
  });
}

TEST(DevSimAtk, DateTimeAndZoneResponseUsesTheLocalTimeAndQuarterHours) {
  RunInKernel([] {
    Boot(true);
    TmSetTimeZoneOffset(540);
    TmSetDayLightSavingOffset(0);
    TmDateTime t = {2009, 3, 1, 10, 20, 30};
    TASK_ASSERT(ASSERT_TRUE(TmSetLocalTime(&t)));
    EXPECT_TRUE(SimAtkSendProvideDateTimeZoneInfoRsp());
    EXPECT_EQ(1, Lines("SimAtkSendProvideDateTimeZoneInfoRsp: 09-03-01 10:20:30 zone 36"));
    EXPECT_EQ(1, Lines("SimAtkSendProvideLocInformationRsp: Response was sent"));
    TmSetTimeZoneOffset(-330);  // truncated towards zero
    EXPECT_TRUE(SimAtkSendProvideDateTimeZoneInfoRsp());
    EXPECT_EQ(1, Lines("zone -22"));
  });
}

TEST(DevSimAtk, CallControlCapabilitiesAreVoiceSsAndUssd) {
  RunInKernel([] {
    Boot();
    const std::pair<UINT32, BOOL> cases[] = {{SIMATK_CC_CAPA_VOICE, TRUE},
                                             {SIMATK_CC_CAPA_SS, TRUE},
                                             {SIMATK_CC_CAPA_USSD, TRUE},
                                             {SIMATK_CC_CAPA_SMS, FALSE},
                                             {SIMATK_CC_CAPA_SMS | SIMATK_CC_CAPA_SS, TRUE},
                                             {0, FALSE}};
    for (const auto& [capa, want] : cases) EXPECT_EQ(want, SimAtkCheckCallControlCapability(capa));
  });
}

// ---- Power step ---------------------------------------------------------------------------------

SimAtkSendSmsIndData Sms(bool alphaPresent, UINT8 alphaLen) {
  SimAtkSendSmsIndData r{};
  r.alphaIdPresent = r.alphaId.bPresent = alphaPresent;
  r.alphaId.stringLen = alphaLen;
  return r;
}

TEST(DevSimAtk, UserIndicationRuleFollowsTheCommandAndItsNullAlphaIdentifier) {
  RunInKernel([] {
    Boot();
    const SimAtkSendSmsIndData silent = Sms(true, 0), told = Sms(true, 3), none = Sms(false, 0);
    // A SEND SMS record says whether its alpha identifier is there with its
    // own flag, in front of the identifier.
    SimAtkSendSmsIndData flagOnly = silent, innerOnly = none;
    flagOnly.alphaId.bPresent = FALSE;
    innerOnly.alphaId.bPresent = TRUE;
    SimAtkCloseChannelIndData close{};
    close.alphaId.bPresent = TRUE;  // behind the channel id, present and empty
    SimAtkDisplayTextIndData text{};
    struct Case {
      UINT32 type;
      const void* record;
      BOOL want;
    };
    const Case cases[] = {
        {SIMATK_EVENT_SEND_SMS_IND, &silent, FALSE},
        {SIMATK_EVENT_SEND_SMS_IND, &told, TRUE},
        {SIMATK_EVENT_SEND_SMS_IND, &none, TRUE},
        {SIMATK_EVENT_SEND_SMS_IND, &flagOnly, FALSE},
        {SIMATK_EVENT_SEND_SMS_IND, &innerOnly, TRUE},
        {SIMATK_EVENT_SEND_SMS_IND, nullptr, TRUE},
        {SIMATK_EVENT_CLOSE_CHANNEL_IND, &close, FALSE},
        {SIMATK_EVENT_REFRESH_IND, nullptr, FALSE},
        {SIMATK_EVENT_SETUP_MENU_IND, nullptr, FALSE},
        {SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND, nullptr, FALSE},
        {SIMATK_EVENT_CALL_CONTROL_CNF, nullptr, FALSE},
        {SIMATK_EVENT_MO_SMS_CONTROL_CNF, nullptr, FALSE},
        {SIMATK_EVENT_DISPLAY_TEXT_IND, &text, TRUE},
    };
    for (const Case& c : cases)
      EXPECT_EQ(c.want, __SimAtkIsUserIndicationRequired(c.type, c.record)) << c.type;
  });
}

TEST(DevSimAtk, ACommandWakesTheSleepingProcessorWithTheDisplayOnlyWhenTheUserIsTold) {
  RunInKernel([] {
    Boot();
    SimAtkOpen(Callback);
    BmPowerSaveInfo& app = bootMgr.powerSaveInfo[BM_CPU_APP];
    const SimAtkSendSmsIndData silent = Sms(true, 0), told = Sms(true, 2);
    KnSleep(10);  // the timer restarts at a tick above 0
    OemBmSleep(BM_CPU_APP);
    app.dimmingTimeout = 0;
    EXPECT_TRUE(OemSimAtkInjectSendSmsInd(&silent));
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(1, Lines("OemBmSetAwakeInd: iCPU 2, LCD is 4"));  // display off
    EXPECT_NE(0u, app.dimmingTimeout);                          // power-save timer restarted
    OemBmSleep(BM_CPU_APP);
    EXPECT_TRUE(OemSimAtkInjectSendSmsInd(&told));
    EXPECT_EQ(1, Lines("OemBmSetAwakeInd: iCPU 2, LCD is 2"));  // display on
    // Awake already: only the timer restarts.
    app.dimmingTimeout = 0;
    EXPECT_TRUE(OemSimAtkInjectSendSmsInd(&told));
    EXPECT_EQ(2, Lines("OemBmSetAwakeInd"));
    EXPECT_NE(0u, app.dimmingTimeout);
    // The end of the session and the control confirmations take no power step.
    OemBmSleep(BM_CPU_APP);
    SimAtkEndProactiveSessionIndData end{SIMATK_CMD_TYPE_END_PROACTIVE_SESSION};
    EXPECT_TRUE(OemSimAtkInjecEndProactiveCommandInd(&end));
    SimAtkCallControlCnfData cc{};
    cc.eventStatus = SIMATK_CARD_BUSY;
    EXPECT_TRUE(OemSimAtkSendCallControlCnf(&cc));
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(SIMATK_CARD_BUSY, gGot.back().status);  // the record's own status
    EXPECT_EQ(5u, gGot.size());
  });
}

// ---- Toolkit packets ----------------------------------------------------------------------------

Bytes Packet(UINT32 api, const void* body, UINT32 len) {
  Bytes p(SIM_PACKET_HEADER_SIZE + len);
  SimPut32(p.data(), SIM_PACKET_CLASS_SIMATK);
  SimPut32(p.data() + 4, api);
  SimPut32(p.data() + 8, len);
  std::memcpy(p.data() + SIM_PACKET_HEADER_SIZE, body, len);
  return p;
}

TEST(DevSimAtk, ToolkitPacketsReachTheBoardPortOnlyWithTheirRecordsSize) {
  RunInKernel([] {
    Boot();
    SimAtkOpen(Callback);
    const SimAtkDisplayTextIndData cmd = DisplayText("Packet");
    const Bytes whole = Packet(OEM_SIMATK_API_ID_DISPLAY_TEXT_IND, &cmd, sizeof cmd);
    EXPECT_TRUE(__SimPacketReceiveCallback(whole.data(), whole.size()));
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(0, std::memcmp(As<SimAtkDisplayTextIndData>(gGot[0]).text.string, "Packet", 6));
    // A body that is not exactly the record, and ids of no function.
    const Bytes cut = Packet(OEM_SIMATK_API_ID_DISPLAY_TEXT_IND, &cmd, sizeof cmd - 1);
    EXPECT_FALSE(__SimPacketReceiveCallback(cut.data(), cut.size()));
    for (UINT32 api : {0u, 4u, 38u, 69u, 80u}) {
      const Bytes none = Packet(api, &cmd, sizeof cmd);
      EXPECT_FALSE(__SimPacketReceiveCallback(none.data(), none.size())) << api;
    }
    EXPECT_EQ(1u, gGot.size());
    // A terminal response reaches the kit.
    SimAtkDisplayTextRspData rsp{};
    rsp.result.genResult = SIMATK_R_BACKWARD_MOVE_REQUESTED_BY_USER;
    const Bytes rp = Packet(OEM_SIMATK_API_ID_DISPLAY_TEXT_RSP, &rsp, sizeof rsp);
    EXPECT_TRUE(__SimPacketReceiveCallback(rp.data(), rp.size()));
    TASK_ASSERT(ASSERT_EQ(1u, SimNetSatkResponses().size()));
    EXPECT_EQ(SATK_Result_BackwardMove, SimNetSatkResponses()[0].result1);
    // Sending a silent command's packet wakes the processor with the display off.
    OemBmSleep(BM_CPU_APP);
    const SimAtkSendSmsIndData silent = Sms(true, 0);
    EXPECT_TRUE(__SimAtkSendPacket(SIM_PACKET_CLASS_SIMATK, OEM_SIMATK_API_ID_SEND_SMS_IND,
                                   sizeof silent, &silent));
    EXPECT_EQ(1, Lines("OemBmSetAwakeInd: iCPU 2, LCD is 4"));
    // A short body is not read as the command's record.
    OemBmSleep(BM_CPU_APP);
    EXPECT_TRUE(
        __SimAtkSendPacket(SIM_PACKET_CLASS_SIMATK, OEM_SIMATK_API_ID_SEND_SMS_IND, 4, &silent));
    EXPECT_EQ(1, Lines("OemBmSetAwakeInd: iCPU 2, LCD is 2"));
  });
}

}  // namespace
}  // namespace simatktest
