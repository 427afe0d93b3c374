// Tests of the call-control adaptation against the simulated network:
// scripted call scenarios (set-up, alerting, answer, hold, swap, release)
// with the events the telephony service receives, the release-cause and
// action-cause conversions as tables, incoming and waiting calls, the
// call-related notifications, advice of charge, DTMF, silent redial, and
// the faults the adaptation mends (a release before the baseband named the
// call, a refused video call, an unnumbered row left by a call the service
// did not take).
#include <gtest/gtest.h>

#include <cstring>

#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;

bool Logged(const std::string& prefix) {
  for (const std::string& l : SimModemCalls())
    if (l.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

int CountLogged(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : SimModemCalls()) n += l.compare(0, prefix.size(), prefix) == 0;
  return n;
}

// ---- A call's life ------------------------------------------------------------------------------

TEST(CallControl, OutgoingCallIsSetUpAnsweredAndReleased) {
  Lines events;
  int liveCalls = -1, contexts = -1;
  size_t liveMsgs = 99;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.alertMs = 1000;
    callee.answerMs = 2000;
    SimNetSetCallee("0123456789", callee);
    INT32 call = Dial("0123456789");
    TASK_ASSERT(ASSERT_EQ(0, call));
    WaitMs(3000);
    EXPECT_EQ(CALLSTATE_CONNECTED, callstateinfo[0].CallState);
    EXPECT_EQ(0, OemTapiGetCurrentCallNo());
    Table()->pReleaseCallProc(TapiFindCallContextByCallNo(0), 0, 0);
    WaitMs(1000);
    events = CallEvents();
    liveCalls = SimNetLiveCalls();
    contexts = TapiSvcLiveCallContexts();
    liveMsgs = KitLiveInterTaskMsgs();
  });
  EXPECT_EQ((Lines{"TapiMakeCallOrig(0)", "TapiMakeCallConnecting(0,0)", "TapiMakeCallAlert(0,0)",
                   "TapiMakeCallConnected(0,0)", "TapiMakeCallEnd(0,0)"}),
            events);
  EXPECT_EQ(0, liveCalls);
  EXPECT_EQ(0, contexts);
  EXPECT_EQ(0u, liveMsgs);  // every message released exactly once
  EXPECT_TRUE(Logged("CC_MakeVoiceCall 1 0123456789 clir=0 cug=0xFFFF aux=0 emerg=0 fdnskip=1"));
  EXPECT_TRUE(Logged("CC_EndCall 1"));
}

TEST(CallControl, SetUpParametersFollowIdentityLineAndEmergency) {
  RunInKernel([&] {
    BootTelephony();
    Dial("112", TAPI_CALL_TYPE_E911, TAPI_IDENTITY_HIDE, 1);
    Dial("0201", TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_SHOW, 0);
    WaitMs(200);
  });
  EXPECT_TRUE(Logged("CC_MakeVoiceCall 1 112 clir=1 cug=0xFFFF aux=1 emerg=1 fdnskip=1"));
  EXPECT_TRUE(Logged("CC_MakeVoiceCall 1 0201 clir=2 cug=0xFFFF aux=0 emerg=0 fdnskip=1"));
}

TEST(CallControl, DataCallSetUpDoesNothing) {
  BOOL result = FALSE;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    Dial("0123", TAPI_CALL_TYPE_DATA, TAPI_IDENTITY_DEFAULT, 0, &result);
    WaitMs(500);
    events = CallEvents();
  });
  EXPECT_TRUE(result);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Logged("CC_MakeVoiceCall"));
}

// A type the adaptation does not set up is reported under the call's own
// number, so the service hears of the refusal and ends the call.
TEST(CallControl, UnsupportedCallTypeIsReportedUnderItsCallNumber) {
  Lines events;
  int contexts = -1;
  RunInKernel([&] {
    BootTelephony();
    Dial("0123", TAPI_CALL_TYPE_FAX);
    events = CallEvents();
    contexts = TapiSvcLiveCallContexts();
  });
  EXPECT_EQ((Lines{"TapiMakeCallErrorInd(0,1)"}), events);
  EXPECT_EQ(0, contexts);
}

TEST(CallControl, ServiceStringIsRefusedAfterASetUpIndication) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    Dial("*#21#");
    WaitMs(500);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeCallOrig(0)", "TapiMakeCallErrorInd(0,1)"}), events);
  EXPECT_FALSE(Logged("CC_MakeVoiceCall"));
}

TEST(CallControl, HundredDigitNumberIsCutTo81Digits) {
  std::string number(100, '5');
  RunInKernel([&] {
    BootTelephony();
    Dial(number.c_str());
    WaitMs(100);
  });
  EXPECT_TRUE(Logged("CC_MakeVoiceCall 1 " + std::string(81, '5') + " clir"));
}

TEST(CallControl, RefusedSetUpReportsErrorAndFreesTheRow) {
  Lines events;
  INT32 rowCallNo = 0;
  RunInKernel([&] {
    BootTelephony();
    SimNetFailNextCallRequest(CC_MAKE_CALL_FAIL);
    Dial("0123");
    events = CallEvents();
    rowCallNo = callstateinfo[0].CallNo;
  });
  EXPECT_EQ((Lines{"TapiMakeCallErrorInd(0,1)"}), events);
  EXPECT_EQ(CALLNO_FREE, rowCallNo);
}

// ---- Release causes -----------------------------------------------------------------------------

struct CauseCase {
  Cause_t network;
  int tapi;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << "cause " << c.network; }

class ReleaseCause : public ::testing::TestWithParam<CauseCase> {};

TEST_P(ReleaseCause, CallEndCarriesTheConvertedCause) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.alertMs = 0;
    callee.rejectCause = GetParam().network;
    callee.rejectMs = 600;
    SimNetSetCallee("", callee);
    Dial("0301234");
    WaitMs(1000);
    events = CallEvents();
  });
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("TapiMakeCallEnd(0," + std::to_string(GetParam().tapi) + ")", events.back());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseCause,
    ::testing::Values(CauseCase{1, 46}, CauseCase{8, 2}, CauseCase{16, 0}, CauseCase{256, 0},
                      CauseCase{259, 0}, CauseCase{17, 7}, CauseCase{18, 21}, CauseCase{19, 21},
                      CauseCase{21, 32}, CauseCase{22, 25}, CauseCase{27, 29}, CauseCase{28, 19},
                      CauseCase{31, 24}, CauseCase{34, 12}, CauseCase{38, 27}, CauseCase{41, 43},
                      CauseCase{42, 11}, CauseCase{43, 1}, CauseCase{44, 10}, CauseCase{47, 36},
                      CauseCase{49, 31}, CauseCase{50, 17}, CauseCase{55, 18}, CauseCase{57, 5},
                      CauseCase{58, 6}, CauseCase{63, 94}, CauseCase{65, 3}, CauseCase{68, 47},
                      CauseCase{69, 16}, CauseCase{79, 38}, CauseCase{81, 51}, CauseCase{87, 22},
                      CauseCase{88, 13}, CauseCase{111, 30}, CauseCase{258, 88}, CauseCase{300, 61},
                      CauseCase{2, 61}, CauseCase{127, 61}),
    [](const ::testing::TestParamInfo<CauseCase>& info) {
      return "Cause" + std::to_string(info.param.network);
    });

TEST(CallControl, ActionCauseConversionTable) {
  // NetworkCause_t 0..40 -> the operation cause of an action response.
  const int want[] = {0,  255, 255, 255, 255, 255, 255, 255, 1,   8,   9,   10,  11, 12,
                      13, 16,  17,  18,  19,  20,  21,  27,  34,  35,  36,  37,  38, 43,
                      71, 72,  126, 127, 122, 255, 255, 255, 255, 255, 255, 255, 255};
  for (int c = 0; c < static_cast<int>(std::size(want)); ++c)
    EXPECT_EQ(want[c], __ModemNimbCcConvertNetworkCause(static_cast<NetworkCause_t>(c))) << c;
}

// ---- Hold, swap, conference ---------------------------------------------------------------------

TEST(CallControl, HoldThenWaitingCallThenSwap) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 1000;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1500);
    Table()->pHoldCallProc(0);
    WaitMs(500);
    SimNetIncomingCall("0222", 0, 0, MTVOICE_CALL, false, 10);
    WaitMs(100);
    Table()->pAnswerCallProc(TapiFindCallContextByCallNo(1), 1);
    WaitMs(500);
    TapiTraceClear();
    TASK_ASSERT(ASSERT_TRUE(Table()->pSwapCallProc(1, 0)));
    WaitMs(500);
    events = CallEvents();
  });
  // The call that was held (0) is the active one now.
  EXPECT_EQ((Lines{"TapiMakeSwapCall(0,1,0)"}), events);
}

TEST(CallControl, FailedHoldIsConfirmedWithTheConvertedCause) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    TapiTraceClear();
    SimNetFailNextCallAction(GSMCAUSE_ERROR_SS_NOT_AVAILABLE);
    Table()->pHoldCallProc(0);
    WaitMs(500);
    Table()->pActivateCallProc(0);  // refused at once: the call is not held
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeHoldCall(0,18)", "TapiMakeActivateCall(0,16)"}), events);
}

TEST(CallControl, ConferenceSplitAndTransferAreConfirmed) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    Table()->pHoldCallProc(0);
    WaitMs(500);
    Dial("0222");
    WaitMs(1000);
    TapiTraceClear();
    TASK_ASSERT(ASSERT_TRUE(Table()->pSetupConferenceCallProc(1)));
    WaitMs(500);
    TASK_ASSERT(ASSERT_TRUE(Table()->pSplitConferenceCallProc(0)));
    WaitMs(500);
    Table()->pTransferCallProc(0);
    WaitMs(2000);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeSetupConferenceCall(1,0)", "TapiMakeSplitConferenceCall(0,0)",
                   "TapiMakeTransferCall(0,0)", "TapiMakeCallEnd(0,0)", "TapiMakeCallEnd(1,0)"}),
            events);
}

TEST(CallControl, RequestsForUnknownCallsSendNothing) {
  BOOL swap = TRUE, conference = TRUE, split = TRUE, hold = FALSE;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    swap = Table()->pSwapCallProc(3, 4);
    conference = Table()->pSetupConferenceCallProc(3);
    split = Table()->pSplitConferenceCallProc(3);
    hold = Table()->pHoldCallProc(3);
    events = CallEvents();
  });
  EXPECT_FALSE(swap);
  EXPECT_FALSE(conference);
  EXPECT_FALSE(split);
  EXPECT_TRUE(hold);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Logged("CC_"));
}

// A swap the baseband refuses at once leaves no marks for the next swap.
TEST(CallControl, RefusedSwapClearsItsMarks) {
  UINT8 marks = 9;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    Dial("0222");
    WaitMs(1000);
    SimNetFailNextCallRequest(CC_SWAP_CALL_FAIL);
    EXPECT_FALSE(Table()->pSwapCallProc(1, 0));
    marks = 0;
    for (const CallStateInfo& r : callstateinfo) marks |= r.RequestedSS;
  });
  EXPECT_EQ(0, marks);
}

// ---- Release before the baseband names the call -------------------------------------------------

TEST(CallControl, ReleaseBeforeTheCallIsIndexedEndsItOnceIndexed) {
  Lines events;
  int liveCalls = -1;
  RunInKernel([&] {
    BootTelephony();
    Dial("0123");
    Table()->pReleaseCallProc(TapiFindCallContextByCallNo(0), 0, 0);
    WaitMs(1500);
    events = CallEvents();
    liveCalls = SimNetLiveCalls();
  });
  EXPECT_EQ((Lines{"TapiMakeCallEnd(0,0)"}), events);
  EXPECT_EQ(0, liveCalls);
  EXPECT_EQ(1, CountLogged("CC_EndCall 1"));
}

// ---- Incoming calls -----------------------------------------------------------------------------

struct IncomingCase {
  const char* name;
  UInt8 ton;
  UInt8 present;
  bool line2;
  const char* want;
};

void PrintTo(const IncomingCase& c, std::ostream* os) { *os << c.name; }

class IncomingCall : public ::testing::TestWithParam<IncomingCase> {};

TEST_P(IncomingCall, IsReportedWithNumberAndNameMode) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetIncomingCall("4930123456", GetParam().ton, GetParam().present, MTVOICE_CALL,
                       GetParam().line2, 100);
    WaitMs(200);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{GetParam().want}), events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingCall,
    ::testing::Values(
        IncomingCase{"International", 1, 0, false,
                     "TapiMakeCallIncom(0,type=0,num=+4930123456,mode=0,line=0,fwd=0)"},
        IncomingCase{"National", 0, 0, false,
                     "TapiMakeCallIncom(0,type=0,num=4930123456,mode=0,line=0,fwd=0)"},
        IncomingCase{"Restricted", 1, 1, false,
                     "TapiMakeCallIncom(0,type=0,num=,mode=1,line=0,fwd=0)"},
        IncomingCase{"NotAvailable", 1, 2, true,
                     "TapiMakeCallIncom(0,type=0,num=,mode=2,line=1,fwd=0)"},
        IncomingCase{"AllowedButRestricted", 1, 3, false,
                     "TapiMakeCallIncom(0,type=0,num=,mode=3,line=0,fwd=0)"}),
    [](const ::testing::TestParamInfo<IncomingCase>& info) {
      return std::string(info.param.name);
    });

TEST(CallControl, IncomingCallIsAnsweredAndEndedByTheFarEnd) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallIndex_t index = SimNetIncomingCall("0555", 0, 0, MTVOICE_CALL, false, 100);
    WaitMs(200);
    Table()->pAnswerCallProc(TapiFindCallContextByCallNo(0), 0);
    WaitMs(500);
    SimNetRemoteRelease(index, MNCAUSE_NORMAL_CALL_CLEARING, 10);
    WaitMs(100);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeCallIncom(0,type=0,num=0555,mode=0,line=0,fwd=0)",
                   "TapiMakeCallConnected(0,0)", "TapiMakeCallEnd(0,0)"}),
            events);
}

TEST(CallControl, VideoCallIsRefusedAndLeavesNoRow) {
  Lines events;
  INT32 rowCallNo = 0;
  RunInKernel([&] {
    BootTelephony();
    SimNetIncomingCall("0555", 0, 0, MTVIDEO_CALL, false, 100);
    WaitMs(1000);
    events = CallEvents();
    rowCallNo = callstateinfo[0].CallNo;
  });
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CALLNO_FREE, rowCallNo);
  EXPECT_TRUE(Logged("CC_EndCall 1"));
}

// A call of a type without context stays unnumbered; the next incoming
// call must be numbered in its own row, not in that one.
TEST(CallControl, UnknownTypeCallLeavesNoPlaceholderForTheNextCall) {
  Lines events;
  INT32 unnumbered = 0;
  RunInKernel([&] {
    BootTelephony();
    SimNetIncomingCall("0555", 0, 0, UNKNOWN_TY, false, 100);
    WaitMs(200);
    unnumbered = callstateinfo[0].CallNo;
    CallIndex_t second = SimNetIncomingCall("0666", 0, 0, MTVOICE_CALL, false, 100);
    WaitMs(200);
    Table()->pAnswerCallProc(TapiFindCallContextByCallNo(0), 0);
    WaitMs(500);
    SimNetRemoteRelease(second, MNCAUSE_USER_BUSY, 10);
    WaitMs(100);
    events = CallEvents();
  });
  EXPECT_EQ(CALLNO_UNNUMBERED, unnumbered);
  EXPECT_EQ((Lines{"TapiMakeCallIncom(0,type=0,num=0666,mode=0,line=0,fwd=0)",
                   "TapiMakeCallConnected(0,0)", "TapiMakeCallEnd(0,7)"}),
            events);
}

TEST(CallControl, FullCallTableRefusesTheIncomingCall) {
  _TapiCallContext contexts[MODEMNIMB_CALL_ROWS];
  TapiSetupCallInfo info;
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.szNumber, "0777");
  int freeRows = -1;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    for (int i = 0; i < MODEMNIMB_CALL_ROWS; ++i) {
      std::memset(&contexts[i], 0, sizeof contexts[i]);
      contexts[i].hCall = 100 + i;  // calls the service does not know
      ModemNimbCcSetupCall(&contexts[i], &info);
    }
    freeRows = 0;
    for (const CallStateInfo& r : callstateinfo) freeRows += r.CallNo == CALLNO_FREE;
    SimNetIncomingCall("0555", 0, 0, MTVOICE_CALL, false, 500);
    WaitMs(1000);
    events = CallEvents();
  });
  EXPECT_EQ(0, freeRows);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(Logged("CC_EndCall 15"));
}

// ---- Notifications ------------------------------------------------------------------------------

// The call events of `notify`, sent on an answered outgoing call (call
// number 0, baseband index 1), over `waitMs` after it.
template <class Notify>
Lines EventsOnAnAnsweredCall(Notify notify, UInt32 waitMs) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    TapiTraceClear();
    notify();
    WaitMs(waitMs);
    events = CallEvents();
  });
  return events;
}

TEST(CallControl, CallWaitingNotificationsWithin2000TicksGiveOneIndication) {
  Lines events = EventsOnAnAnsweredCall(
      [] {
        SimNetCallNotify(1, CALLNOTIFYSS_CALL_WAITING, 10);
        SimNetCallNotify(1, CALLNOTIFYSS_CALL_WAITING, 1500);
        SimNetCallNotify(1, CALLNOTIFYSS_CALL_WAITING, 2100);
      },
      2500);
  EXPECT_EQ((Lines{"TapiMakeCallWaitingInd(0,0)", "TapiMakeCallWaitingInd(0,0)"}), events);
}

// Notifications for an index the table does not know report nothing and
// hold back nothing that belongs to the real call.
TEST(CallControl, NotificationsForAnUnknownCallSuppressNothing) {
  Lines events = EventsOnAnAnsweredCall(
      [] {
        SimNetCallNotify(9, CALLNOTIFYSS_CALL_WAITING, 10);
        SimNetCallNotify(9, CALLNOTIFYSS_CFU_ACTIVE, 20);
        SimNetCallNotify(1, CALLNOTIFYSS_CALL_WAITING, 100);
        SimNetCallNotify(1, CALLNOTIFYSS_CFU_ACTIVE, 110);
      },
      300);
  EXPECT_EQ((Lines{"TapiMakeCallWaitingInd(0,0)", "TapiMakeCallSsNotifyInd(0,0x21)"}), events);
}

struct NotifyCase {
  CallNotifySS_t notify;
  const char* want;
};

void PrintTo(const NotifyCase& c, std::ostream* os) {
  *os << "notification " << static_cast<int>(c.notify);
}

class CallNotification : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(CallNotification, GivesItsIndication) {
  const CallNotifySS_t notify = GetParam().notify;
  Lines events = EventsOnAnAnsweredCall([notify] { SimNetCallNotify(1, notify, 10); }, 100);
  if (GetParam().want[0] == 0)
    EXPECT_TRUE(events.empty());
  else
    EXPECT_EQ((Lines{GetParam().want}), events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallNotification,
    ::testing::Values(NotifyCase{CALLNOTIFYSS_CF_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x20)"},
                      NotifyCase{CALLNOTIFYSS_CFU_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x21)"},
                      NotifyCase{CALLNOTIFYSS_CFC_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x28)"},
                      NotifyCase{CALLNOTIFYSS_CFB_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x29)"},
                      NotifyCase{CALLNOTIFYSS_CFNRY_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x2A)"},
                      NotifyCase{CALLNOTIFYSS_CFNRC_ACTIVE, "TapiMakeCallSsNotifyInd(0,0x2B)"},
                      NotifyCase{CALLNOTIFYSS_OUTCALL_FORWARDED, "TapiMakeCallForwardInd(0,3)"},
                      NotifyCase{CALLNOTIFYSS_INCALL_FORWARDED, "TapiMakeCallForwardInd(0,2)"},
                      NotifyCase{CALLNOTIFYSS_FORWARDED_CALL, "TapiMakeCallForwardInd(0,1)"},
                      NotifyCase{CALLNOTIFYSS_CALLRETRIEVED, "TapiMakeCallActivateInd(0,0)"},
                      NotifyCase{CALLNOTIFYSS_CALLONHOLD, "TapiMakeCallHoldInd(0,0)"},
                      NotifyCase{CALLNOTIFYSS_MPTYIND, "TapiMakeCallSetupConferenceInd(0,0)"},
                      NotifyCase{CALLNOTIFYSS_CUGINDEX, ""},
                      NotifyCase{CALLNOTIFYSS_CLIRSUPREJ, "TapiMakeCallSsNotifyInd(0,0x12)"},
                      NotifyCase{CALLNOTIFYSS_BAC, "TapiMakeCallSsNotifyInd(0,0x90)"},
                      NotifyCase{CALLNOTIFYSS_OUTCALL_BARRED, "TapiMakeCallSsNotifyInd(0,0x91)"},
                      NotifyCase{CALLNOTIFYSS_BAOC, "TapiMakeCallSsNotifyInd(0,0x92)"},
                      NotifyCase{CALLNOTIFYSS_BOIC, "TapiMakeCallSsNotifyInd(0,0x93)"},
                      NotifyCase{CALLNOTIFYSS_BOIC_EX_HC, "TapiMakeCallSsNotifyInd(0,0x94)"},
                      NotifyCase{CALLNOTIFYSS_INCALL_BARRED, "TapiMakeCallSsNotifyInd(0,0x99)"},
                      NotifyCase{CALLNOTIFYSS_BAIC, "TapiMakeCallSsNotifyInd(0,0x9A)"},
                      NotifyCase{CALLNOTIFYSS_BAIC_ROAM, "TapiMakeCallSsNotifyInd(0,0x9B)"}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) {
      return "Notify" + std::to_string(info.param.notify);
    });

TEST(CallControl, SecondUnconditionalForwardingNotificationIsNotPassedOn) {
  Lines events = EventsOnAnAnsweredCall(
      [] {
        SimNetCallNotify(1, CALLNOTIFYSS_CFU_ACTIVE, 10);
        SimNetCallNotify(1, CALLNOTIFYSS_CFU_ACTIVE, 20);
      },
      100);
  EXPECT_EQ((Lines{"TapiMakeCallSsNotifyInd(0,0x21)"}), events);
}

TEST(CallControl, ForwardedCallNotificationBeforeTheCallMarksTheIncomingCall) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallIndex_t index = SimNetIncomingCall("0555", 0, 0, MTVOICE_CALL, false, 200);
    SimNetCallNotify(index, CALLNOTIFYSS_FORWARDED_CALL, 100);
    WaitMs(300);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeCallIncom(0,type=0,num=0555,mode=0,line=0,fwd=1)",
                   "TapiMakeCallForwardInd(0,1)"}),
            events);
}

TEST(CallControl, CallingNameBeforeTheCallIsCarriedByTheIncomingCall) {
  TapiIncomingCallInfo info;
  std::memset(&info, 0, sizeof info);
  BOOL have = FALSE;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallIndex_t index = SimNetIncomingCall("0555", 0, 0, MTVOICE_CALL, false, 200);
    SimNetCallingName(index, "Alice Example", 100);
    WaitMs(300);
    have = TapiTraceLastRecord("TapiMakeCallIncom", &info);
    TapiTraceClear();
    SimNetCallingName(index, "Bob", 10);
    WaitMs(100);
    events = CallEvents();
  });
  ASSERT_TRUE(have);
  EXPECT_EQ(TAPI_CALL_NAME_AVAIL, info.callingName.nameMode);
  EXPECT_EQ(13, info.callingName.nameLength);
  EXPECT_STREQ("Alice Example", info.callingName.szNameData);
  EXPECT_EQ((Lines{"TapiMakeCallingNameInfoInd(0,mode=0,len=3,Bob)"}), events);
}

// The name of a notification is bounded by its message, however long the
// network's text runs.
TEST(CallControl, CallingNameIsBoundedByItsMessage) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallIndex_t index = SimNetIncomingCall("0555", 0, 0, MTVOICE_CALL, false, 10);
    WaitMs(100);
    UInt8 payload[6] = {index, 1, 'A', 'B', 'C', 'D'};  // no terminating zero
    SimNetBroadcastRaw(MSG_SS_NOTIFY_CALLING_NAME_PRESENT, payload, sizeof payload, 10);
    WaitMs(100);
    events = Lines();
    for (const std::string& l : CallEvents())
      if (l.find("CallingName") != std::string::npos) events.push_back(l);
  });
  EXPECT_EQ((Lines{"TapiMakeCallingNameInfoInd(0,mode=0,len=4,ABCD)"}), events);
}

TEST(CallControl, ConnectedLineAndClosedUserGroupAndTransfer) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    TapiTraceClear();
    SimNetConnectedLine(1, "+4930555", true);
    WaitMs(50);
    SimNetConnectedLine(1, "0306", false);
    WaitMs(50);
    SimNetCugNotify(1, 7, 10);
    SimNetEctNotify(1, 20);
    WaitMs(100);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeConnectedNumberInd(0,mode=0,+4930555)",
                   "TapiMakeConnectedNumberInd(0,mode=3,0306)", "TapiMakeCallCugInfoInd(0,7)",
                   "TapiMakeCallTransferInd(0,0)"}),
            events);
}

TEST(CallControl, CallMeterCarriesTheSimMetersReadBefore) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetAcm(100, 500);
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    TapiTraceClear();
    SimNetCallMeter(1, 42, 10);
    SimNetCallMeter(1, 43, 500);
    WaitMs(600);
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeCallAocInfoInd(0,acm=0,max=0,ccm=42)",
                   "TapiMakeCallAocInfoInd(0,acm=100,max=500,ccm=43)"}),
            events);
}

// ---- DTMF ---------------------------------------------------------------------------------------

TEST(CallControl, DtmfDigitsAreSentOneByOneAndConfirmed) {
  Lines events;
  BOOL bad = TRUE;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.answerMs = 500;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(1000);
    TapiTraceClear();
    TapiDTMF dtmf;
    std::memset(&dtmf, 0, sizeof dtmf);
    std::strcpy(dtmf.szDigits, "12E");
    bad = Table()->pStartDTMFProc(0, &dtmf);
    std::strcpy(dtmf.szDigits, "1#D");
    dtmf.duration = 120;
    TASK_ASSERT(ASSERT_TRUE(Table()->pStartDTMFProc(0, &dtmf)));
    Table()->pStopDTMFProc(0, &dtmf);
    WaitMs(500);
    events = CallEvents();
  });
  EXPECT_FALSE(bad);
  EXPECT_EQ(3, CountLogged("CcApi_SendDtmf"));
  EXPECT_TRUE(Logged("CcApi_SendDtmf 1 1 2 D 120"));
  EXPECT_EQ((Lines{"TapiMakeCallStartDTMF(0,0)", "TapiMakeCallStartDTMF(0,0)",
                   "TapiMakeCallStartDTMF(0,0)", "TapiMakeCallStopDTMF(0,0)"}),
            events);
}

// ---- Silent redial ------------------------------------------------------------------------------

struct RedialCase {
  const char* name;
  UInt32 alertMs;
  UInt32 answerMs;
  UInt32 dropMs;
  Cause_t dropCause;
  UInt8 dropDials;
  UInt32 waitMs;
  int dials;
  const char* last;
};

void PrintTo(const RedialCase& c, std::ostream* os) { *os << c.name; }

class SilentRedial : public ::testing::TestWithParam<RedialCase> {};

TEST_P(SilentRedial, RedialsOnlyRadioLinkFailuresWithinBudget) {
  const RedialCase& c = GetParam();
  Lines events;
  auto nand = BoardNand();
  RunInKernel([&] {
    BootTelephony();
    _NvTestOverrideInt(NV_SI_SILENT_REDIAL_MODE, 1);
    TapiStartupNetworkInfo start;
    std::memset(&start, 0, sizeof start);
    start.bAutoSelection = TRUE;
    start.networkMode = TAPI_NETWORK_MODE_AUTOMATIC;
    Table()->pStartupNetworkProc(&start);  // loads the silent-redial switch
    OemTapiIntiCallState();
    SimNetCallee callee;
    callee.alertMs = c.alertMs;
    callee.answerMs = c.answerMs;
    callee.dropMs = c.dropMs;
    callee.dropCause = c.dropCause;
    callee.dropDials = c.dropDials;
    SimNetSetCallee("", callee);
    // The kit's timer reads 0 only at power-on; a set-up recorded at 0 would
    // read as none.
    WaitMs(100);
    Dial("0111");
    WaitMs(c.waitMs);
    events = CallEvents();
  });
  EXPECT_EQ(c.dials, CountLogged("CC_MakeVoiceCall"));

  ASSERT_FALSE(events.empty());
  EXPECT_EQ("TapiMakeCallOrig(0)", events.front());
  EXPECT_EQ(c.last, events.back());
  // The service hears of the call's set-up once, however often it is dialled.
  int origs = 0;
  for (const std::string& e : events) origs += e == "TapiMakeCallOrig(0)";
  EXPECT_EQ(1, origs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentRedial,
    ::testing::Values(
        RedialCase{"OnceThenConnected", 0, 3000, 2000, 258, 1, 8000, 2,
                   "TapiMakeCallConnected(0,0)"},
        RedialCase{"FiveRedialsThenEnd", 0, 0, 2000, 258, 0, 20000, 6, "TapiMakeCallEnd(0,88)"},
        RedialCase{"BudgetOf30Seconds", 0, 0, 9000, 258, 0, 60000, 4, "TapiMakeCallEnd(0,88)"},
        RedialCase{"NotAfterAlerting", 1000, 0, 3000, 258, 0, 10000, 1, "TapiMakeCallEnd(0,88)"},
        RedialCase{"NotForOtherCauses", 0, 0, 2000, 41, 0, 10000, 1, "TapiMakeCallEnd(0,43)"}),
    [](const ::testing::TestParamInfo<RedialCase>& info) { return std::string(info.param.name); });

// A second dial while a redial runs is itself ended, the service now hears
// that the first call ended (with the cause stored for the redial, 0 once
// the redial's set-up was accepted), and neither call is left up at the
// baseband.
TEST(CallControl, SecondDialDuringASilentRedialEndsBothCalls) {
  Lines events;
  BOOL second = TRUE;
  int liveCalls = -1;
  auto nand = BoardNand();
  RunInKernel([&] {
    BootTelephony();
    _NvTestOverrideInt(NV_SI_SILENT_REDIAL_MODE, 1);
    TapiStartupNetworkInfo start = StartupInfo();
    Table()->pStartupNetworkProc(&start);
    OemTapiIntiCallState();
    SimNetCallee callee;
    callee.alertMs = 0;
    callee.dropMs = 2000;
    callee.dropCause = MNCAUSE_RADIO_LINK_FAILURE_APPEARED;
    callee.dropDials = 1;
    SimNetSetCallee("0111", callee);
    SimNetCallee other;
    other.alertMs = 0;
    SimNetSetCallee("", other);
    WaitMs(100);
    Dial("0111");
    WaitMs(2500);  // dropped once and redialled
    TASK_ASSERT(ASSERT_EQ(1, gModemNimbSRComp.bSRTriggered));
    TapiTraceClear();
    Dial("0222", TAPI_CALL_TYPE_VOICE, TAPI_IDENTITY_DEFAULT, 0, &second);
    WaitMs(500);
    events = CallEvents();
    liveCalls = SimNetLiveCalls();
  });
  EXPECT_EQ(3, CountLogged("CC_MakeVoiceCall"));
  EXPECT_FALSE(second);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("TapiMakeCallEnd(0,0)", events.front());
  EXPECT_EQ(MODEMNIMB_SILENTREDIAL_STOPPED, gModemNimbSRComp.srState);
  EXPECT_EQ(0, liveCalls);
}

TEST(CallControl, SilentRedialOffReportsTheFirstDrop) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetCallee callee;
    callee.alertMs = 0;
    callee.dropMs = 2000;
    callee.dropCause = MNCAUSE_RADIO_LINK_FAILURE_APPEARED;
    SimNetSetCallee("", callee);
    Dial("0111");
    WaitMs(5000);
    events = CallEvents();
  });
  EXPECT_EQ(1, CountLogged("CC_MakeVoiceCall"));
  EXPECT_EQ((Lines{"TapiMakeCallOrig(0)", "TapiMakeCallConnecting(0,0)", "TapiMakeCallEnd(0,88)"}),
            events);
}

// ---- Malformed messages -------------------------------------------------------------------------

TEST(CallControl, ShortPayloadsAreIgnored) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    UInt8 one = 1;
    for (MsgType_t id : {MSG_CALL_STATUS_IND, MSG_INCOMING_CALL_IND, MSG_VOICECALL_RELEASE_IND,
                         MSG_VOICECALL_ACTION_RSP, MSG_SS_CALL_NOTIFICATION, MSG_DTMF_STATUS_IND,
                         MSG_CALL_CCM_IND})
      SimNetBroadcastRaw(id, &one, 1, 10);
    WaitMs(100);
    events = CallEvents();
  });
  EXPECT_TRUE(events.empty());
}

}  // namespace
