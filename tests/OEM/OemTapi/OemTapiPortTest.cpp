// Tests of the OEM telephony ports on their own, against the telephony
// service's stand-in: which slots of the service's port table the ports
// fill and which they leave as the service set them, the call indications
// that find (or do not find) the service's call context by call number, the
// three members that create or pair contexts, the records refused at the
// port with the last error, and the debug lines that name a request but
// never a password.
#include <gtest/gtest.h>

#include <cstring>

#include "OemTapiSS.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;

constexpr UINT32 kNullRecordError = 0x000B002C;

// ---- The port table -----------------------------------------------------------------------------

// The slots the ports leave alone, as offsets in the table.
#define UNFILLED_SLOTS(X)        \
  X(pNetTextInitializeProc)      \
  X(pInitATProc)                 \
  X(pATCallSetupRspProc)         \
  X(pATPbSendInitInfoProc)       \
  X(pATGreetingTextReadRspProc)  \
  X(pATRingTonePlaybackRspProc)  \
  X(pATSPKVolControlRspProc)     \
  X(pATSPKMuteRspProc)           \
  X(pATSetPhoneFuntionalityProc) \
  X(pATSyncmlRspProc)            \
  X(pSetDualModeProc)            \
  X(pStartHandInOutProc)
#define SLOT_OFFSET_(name) offsetof(TapiFuncTable, name),
constexpr size_t kUnfilled[] = {UNFILLED_SLOTS(SLOT_OFFSET_)};
#undef SLOT_OFFSET_

BOOL ServiceOwnSlot() { return TRUE; }

TEST(OemTapiTable, PortsFillTheirSlotsAndLeaveTheServicesAlone) {
  int filled = 0, kept = 0, cleared = 0;
  BOOL result = FALSE;
  RunInKernel([&] {
    TapiFuncTable* t = TapiGetFuncTable();
    std::memset(t, 0, sizeof *t);
    // The service's own functions in the slots the ports do not fill.
    for (size_t off : kUnfilled)
      *reinterpret_cast<TapiUnfilledProc*>(reinterpret_cast<char*>(t) + off) = ServiceOwnSlot;
    result = OemTapiInitialize();
    const void* const* slots = reinterpret_cast<const void* const*>(t);
    for (size_t i = 0; i < sizeof *t / sizeof(void*); ++i) {
      bool unfilled = false;
      for (size_t off : kUnfilled) unfilled = unfilled || off == i * sizeof(void*);
      if (unfilled)
        slots[i] == reinterpret_cast<const void*>(ServiceOwnSlot) ? ++kept : ++cleared;
      else if (slots[i] != nullptr)
        ++filled;
    }
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(77 - 12, filled);
  EXPECT_EQ(12, kept);
  EXPECT_EQ(0, cleared);
}

TEST(OemTapiTable, CallSlotsReachTheirPortFunctions) {
  RunInKernel([&] {
    BootTelephony();
    TapiFuncTable* t = Table();
    EXPECT_EQ(&OemTapiSetupCall, t->pSetupCallProc);
    EXPECT_EQ(&OemTapiSwapCall, t->pSwapCallProc);
    EXPECT_EQ(&OemTapiStartupNetwork, t->pStartupNetworkProc);
    EXPECT_EQ(&OemTapiSetOfflineMode, t->pSetOfflineModeProc);
    EXPECT_EQ(&OemTapiSendNetText, t->pSendNetTextProc);
    EXPECT_EQ(&OemTapiDeleteNetTextCB, t->pDeleteNetTextCBProc);
    EXPECT_EQ(&OemTapiInitSS, t->pTapiInitSSProc);
    EXPECT_EQ(&OemTapiSSGetPWRsp, t->pSSGetPasswordRspProc);
    EXPECT_EQ(&OemTapiConfigSetCiphering, t->pConfigSetCipheringProc);
    EXPECT_EQ(&OemTapiATPbReqRecordRsp, t->pATPbReqRecordRspProc);
    EXPECT_EQ(&OemTapiATGenerateSmsRsp, t->pATGenerateSmsRspProc);
  });
}

TEST(OemTapiTable, ConfigurationRequestsAreAcceptedAndConfigureNothing) {
  std::vector<BOOL> results;
  RunInKernel([&] {
    BootTelephony();
    results = {Table()->pInitConfigProc(), Table()->pConfigSetCurrentAOModeProc(1),
               Table()->pConfigSetSecondaryPDPCProc(1), Table()->pConfigSetCipheringProc(1)};
    TapiConfigState* c = TapiGetCurrentConfigState();
    EXPECT_EQ(0, c->AOMode);
    EXPECT_EQ(0, c->ciphering);
  });
  EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}), results);
}

// ---- Call indications ---------------------------------------------------------------------------

// A context of the service for call number `callNo`.
_TapiCallContext* CallContext(INT32 callNo) {
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
  if (ctx != nullptr) ctx->callNo = callNo;
  return ctx;
}

TEST(OemTapiCall, IndicationsWithoutAContextAreDroppedWithFalse) {
  std::vector<BOOL> results;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiAocInfo aoc{};
    TapiCallingNameInfo name{};
    TapiConnectedNumberInfo number{};
    results = {OemTapiSetupCallInd(3),
               OemTapiConnectingInd(3, TRUE),
               OemTapiAlertInd(3, TRUE),
               OemTapiConnectedInd(3, 0),
               OemTapiCallEndInd(3, 0),
               OemTapiHoldCnf(3, 0),
               OemTapiActivateCnf(3, 0),
               OemTapiStartDTMFCnf(3, 0),
               OemTapiCallForwardInd(3, 1),
               OemTapiCallWaitingInd(3, 0),
               OemTapiCallCugInfoInd(3, 7),
               OemTapiSsNotifyInd(3, 0x21),
               OemTapiAocInfoInd(3, &aoc),
               OemTapiCallingNameInfoInd(3, &name),
               OemTapiConnectedNumberInd(3, &number),
               OemTapiCliSuppressionRejInd(3),
               OemTapiCcbsPossibleInd(3),
               OemTapiCallErrorInd(3, 1)};
    events = CallEvents();
  });
  for (size_t i = 0; i < results.size(); ++i) EXPECT_FALSE(results[i]) << i;
  EXPECT_TRUE(events.empty());
}

TEST(OemTapiCall, IndicationsReachTheContextOfTheirCallNumber) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallContext(5);
    CallContext(6);
    OemTapiAlertInd(6, TRUE);
    OemTapiHoldCnf(5, 16);
    OemTapiCallForwardInd(5, TAPI_OUTGOING_FWDED);
    OemTapiSsNotifyInd(6, static_cast<INT8>(TAPI_SSCODE_BAOC));
    OemTapiCallCugInfoInd(5, 300);
    events = CallEvents();
  });
  EXPECT_EQ(
      (Lines{"TapiMakeCallAlert(6,1)", "TapiMakeHoldCall(5,16)", "TapiMakeCallForwardInd(5,3)",
             "TapiMakeCallSsNotifyInd(6,0x92)", "TapiMakeCallCugInfoInd(5,300)"}),
      events);
}

TEST(OemTapiCall, ConnectedIndicationOfAnUnknownCallStillUpdatesTheCurrentCall) {
  INT32 current = -1;
  BOOL result = TRUE;
  RunInKernel([&] {
    BootTelephony();
    result = OemTapiConnectedInd(4, 0);
    current = OemTapiGetCurrentCallNo();
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(4, current);
}

// The cause is in the context before the service ends the call; the
// service here refuses the end, so the context stays to be looked at.
TEST(OemTapiCall, CallEndStoresTheCauseInTheContextFirst) {
  INT8 cause = 0;
  RunInKernel([&] {
    BootTelephony();
    _TapiCallContext* ctx = CallContext(2);
    TapiSvcSetResult("TapiMakeCallEnd", FALSE);
    EXPECT_FALSE(OemTapiCallEndInd(2, TAPI_CAUSE_BUSY));
    cause = ctx->callInfo.cause;
  });
  EXPECT_EQ(TAPI_CAUSE_BUSY, cause);
}

TEST(OemTapiCall, SetupAndConnectingWriteTheCallNumberIntoTheContext) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    CallContext(1);
    EXPECT_TRUE(OemTapiSetupCallInd(1));
    EXPECT_TRUE(OemTapiConnectingInd(1, FALSE));
    events = CallEvents();
  });
  EXPECT_EQ((Lines{"TapiMakeCallOrig(1)", "TapiMakeCallConnecting(1,0)"}), events);
}

TEST(OemTapiCall, SwapConfirmationNeedsBothContexts) {
  Lines events;
  BOOL onlyHeld = TRUE, both = FALSE;
  RunInKernel([&] {
    BootTelephony();
    CallContext(2);
    onlyHeld = OemTapiSwapCnf(1, 2, 0);
    CallContext(1);
    both = OemTapiSwapCnf(1, 2, 0);
    events = CallEvents();
  });
  EXPECT_FALSE(onlyHeld);
  EXPECT_TRUE(both);
  EXPECT_EQ(Lines{"TapiMakeSwapCall(1,2,0)"}, events);
}

struct IncomCase {
  TapiCallType type;
  bool context;
  int contextType;
};
void PrintTo(const IncomCase& c, std::ostream* os) { *os << "type " << static_cast<int>(c.type); }

class OemTapiIncom : public ::testing::TestWithParam<IncomCase> {};

// The call type decides the context; a type without one leaves the call
// table's placeholder unnumbered.
TEST_P(OemTapiIncom, CreatesTheContextOfTheCallType) {
  const IncomCase c = GetParam();
  BOOL result = FALSE;
  INT32 rowCallNo = 0;
  int contexts = -1, type = -1;
  RunInKernel([&] {
    BootTelephony();
    callstateinfo[3].CallNo = CALLNO_UNNUMBERED;
    callstateinfo[3].CallIndex = 2;
    TapiIncomingCallInfo info;
    std::memset(&info, 0, sizeof info);
    info.callType = c.type;
    result = OemTapiIncomInd(CALLNO_UNNUMBERED, &info);
    rowCallNo = callstateinfo[3].CallNo;
    contexts = TapiSvcLiveCallContexts();
    if (_TapiCallContext* ctx = TapiCheckAndGetCallContext(rowCallNo)) type = ctx->type;
  });
  EXPECT_EQ(c.context, result != FALSE);
  EXPECT_EQ(c.context ? 1 : 0, contexts);
  EXPECT_EQ(c.context ? 0 : CALLNO_UNNUMBERED, rowCallNo);
  if (c.context) {
    EXPECT_EQ(c.contextType, type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OemTapiIncom,
    ::testing::Values(IncomCase{TAPI_CALL_TYPE_VOICE, true, TAPI_CONTEXT_TYPE_VOICE_CALL},
                      IncomCase{TAPI_CALL_TYPE_DATA, true, TAPI_CONTEXT_TYPE_DATA_CALL},
                      IncomCase{TAPI_CALL_TYPE_H324M, true, TAPI_CONTEXT_TYPE_VIDEO_CALL},
                      IncomCase{TAPI_CALL_TYPE_FAX, false, 0},
                      IncomCase{TAPI_CALL_TYPE_UNKNOWN, false, 0}));

TEST(OemTapiCall, IncomingCallWithoutAFreeContextIsRefused) {
  BOOL result = TRUE;
  RunInKernel([&] {
    BootTelephony();
    TapiSvcSetResult("TapiCreateContext", FALSE);
    TapiIncomingCallInfo info;
    std::memset(&info, 0, sizeof info);
    result = OemTapiIncomInd(CALLNO_UNNUMBERED, &info);
  });
  EXPECT_FALSE(result);
}

TEST(OemTapiCall, RecallCreatesAVoiceContextWithTheCallNumber) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiCcbsInfo ccbs{};
    EXPECT_TRUE(OemTapiRecallInd(9, &ccbs));
    events = CallEvents();
  });
  EXPECT_EQ(Lines{"TapiMakeCallRecallInd(9)"}, events);
}

TEST(OemTapiCall, IndicationsWriteOneDebugLineEach) {
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    capture::Reset();
    OemTapiHoldCnf(3, 16);
    OemTapiCallEndInd(4, 7);
    OemTapiSwapCnf(1, 2, 0);
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_TAPI)) lines.push_back(l.message);
  });
  EXPECT_EQ(0x0040002Cu, OEMTAPI_DEBUG) << "case mask 0x40, the telephony module";
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ("OemTapiHoldCnf:(callNo:3,cause:16)\n", lines[0]);
  EXPECT_EQ("OemTapiCallEndInd:(callNo:4,cause:7)\n", lines[1]);
  EXPECT_EQ("OemTapiSwapCnf:(active:1,held:2,cause:0)\n", lines[2]);
}

// ---- Records refused at the port ----------------------------------------------------------------

struct NullCase {
  const char* name;
  BOOL (*call)();
  const char* line;  // "" when the port writes none
};
void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }

class OemTapiNullRecord : public ::testing::TestWithParam<NullCase> {};

TEST_P(OemTapiNullRecord, IsRefusedWithTheLastError) {
  const NullCase c = GetParam();
  BOOL result = TRUE;
  UINT32 error = 0;
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    SysSetLastError(0);
    capture::Reset();
    result = c.call();
    error = SysGetLastError();
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION))
      lines.push_back(l.message);
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(kNullRecordError, error);
  if (*c.line) {
    EXPECT_EQ(std::vector<std::string>{c.line}, lines);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OemTapiNullRecord,
    ::testing::Values(
        NullCase{"SelectNetworkCnf", [] { return OemTapiSelectNetworkCnf(nullptr); },
                 "OemTapiSelectNetworkCnf : pNetworkInfo is NULL!!!.\n"},
        NullCase{"SearchNetworkCnf", [] { return OemTapiSearchNetworkCnf(nullptr); },
                 "OemTapiSearchNetworkCnf : pNetworkList is NULL!!!.\n"},
        NullCase{"SearchNetworkInd", [] { return OemTapiSearchNetworkInd(nullptr); },
                 "OemTapiSearchNetworkInd : pNetworkInfo is NULL!!!.\n"},
        NullCase{"RadioInfoInd", [] { return OemTapiNetworkRadioInfoInd(nullptr); },
                 "OemTapiNetworkRadioInfoInd : pRadioInfo is NULL!!!.\n"},
        NullCase{"CellInfoInd", [] { return OemTapiNetworkCellInfoInd(nullptr); },
                 "OemTapiNetworkCellInfoInd : pCellInfo is NULL!!!.\n"},
        NullCase{"HomeZoneInd", [] { return OemTapiNetworkHomeZoneInd(nullptr); },
                 "OemTapiNetworkHomeZoneInd : pHomeZoneInfo is NULL!!!.\n"},
        NullCase{"NitzInfoInd", [] { return OemTapiNetworkNITZInfoInd(nullptr); },
                 "OemTapiNetworkNITZInfoInd : pTapiNetworkNITZInfo is NULL!!!.\n"},
        NullCase{"StartDTMF", [] { return OemTapiStartDTMF(0, nullptr); }, ""},
        NullCase{"StopDTMF", [] { return OemTapiStopDTMF(0, nullptr); }, ""},
        NullCase{"SetupCall", [] { return OemTapiSetupCall(nullptr, nullptr); }, ""},
        NullCase{"AocInfoInd", [] { return OemTapiAocInfoInd(0, nullptr); }, ""},
        NullCase{"CallingNameInfoInd", [] { return OemTapiCallingNameInfoInd(0, nullptr); }, ""},
        NullCase{"ConnectedNumberInd", [] { return OemTapiConnectedNumberInd(0, nullptr); }, ""},
        NullCase{"IncomInd", [] { return OemTapiIncomInd(-1, nullptr); }, ""},
        NullCase{"USSDCnf", [] { return OemTapiUSSDCnf(nullptr); }, ""},
        NullCase{"USSDInd", [] { return OemTapiUSSDInd(nullptr); }, ""},
        NullCase{"IdentificationStatusInd",
                 [] { return OemTapiIdentificationStatusInd(0, nullptr); }, ""},
        NullCase{"MCInterrogateInd", [] { return OemTapiMCInterrogateInd(0, nullptr); }, ""},
        NullCase{"MCRegInd", [] { return OemTapiMCRegInd(0, nullptr); }, ""},
        NullCase{"EmlppRegCnf", [] { return OemTapiEmlppRegCnf(0, nullptr); }, ""},
        NullCase{"EmlppInterrogateCnf", [] { return OemTapiEmlppInterrogateCnf(0, nullptr); }, ""},
        NullCase{"SendNetText", [] { return OemTapiSendNetText(nullptr); }, ""},
        NullCase{"SetNetTextCBSetting", [] { return OemTapiSetNetTextCBSetting(nullptr); }, ""}));

// ---- Network port up-calls ----------------------------------------------------------------------

TEST(OemTapiNetwork, SelectIndicationIsRaisedOnTheCurrentNetworkContext) {
  Lines events;
  TapiNetworkInfo kept;
  RunInKernel([&] {
    BootTelephony();
    TapiNetworkInfo info;
    std::memset(&info, 0, sizeof info);
    info.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
    info.systemId.systemId = (262u << 16) | 2u;
    EXPECT_TRUE(OemTapiSelectNetworkInd(&info));
    kept = __TapiGetCurrentNetworkContext()->networkInfo;
    events = teltest::Lines({"TapiMakeAndSendNetworkEvent"});
  });
  EXPECT_EQ(Lines{"TapiMakeAndSendNetworkEvent(145)"}, events);
  EXPECT_EQ(TAPI_SERVICE_LEVEL_FULL, kept.serviceLevel);
  EXPECT_EQ((262u << 16) | 2u, kept.systemId.systemId);
}

TEST(OemTapiNetwork, HomeZoneAndCommonErrorReachTheService) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiNetworkHomeZoneInfo zone;
    std::memset(&zone, 0, sizeof zone);
    zone.zoneCommand = TAPI_NETWORK_ZONEINFO_CLEAR;
    EXPECT_TRUE(OemTapiNetworkHomeZoneInd(&zone));
    EXPECT_TRUE(OemTapiNetworkCommonErrorInd(TAPI_NETWORK_ERROR_OTHERS));
    events = teltest::Lines({"TapiNetwork"});
  });
  EXPECT_EQ((Lines{"TapiNetworkHomeZoneInd(2,0,)", "TapiNetworkCommonErrorInd(3)"}), events);
}

// ---- Passwords ----------------------------------------------------------------------------------

TEST(OemTapiSS, PasswordsNeverReachADebugLine) {
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    capture::Reset();
    Table()->pBarringActivationReqProc(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, "4711",
                                       TAPI_SS_TS_ALL_SPEECH);
    Table()->pBarringDeactivationReqProc(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, "4711",
                                         TAPI_SS_TS_ALL_SPEECH);
    Table()->pBarringChangePasswordReqProc("4711", "8642");
    Table()->pSSGetPasswordRspProc("4711");
    WaitMs(2000);
    for (const capture::DebugLine& l : capture::DebugLines()) lines.push_back(l.line);
  });
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) {
    EXPECT_EQ(std::string::npos, l.find("4711")) << l;
    EXPECT_EQ(std::string::npos, l.find("8642")) << l;
  }
  for (const std::string& l : SimModemCalls()) EXPECT_EQ(std::string::npos, l.find("4711")) << l;
}

}  // namespace
