// Tests of the supplementary-service adaptation and the OEM SS port
// against the simulated network: forwarding, barring with its password,
// waiting and the identification services as requests of the service and
// as service strings, the records and causes of their confirmations, the
// requests refused at once or failed on their way, and the USSD dialogues
// with the delay that holds a network request before it goes up.
#include <gtest/gtest.h>

#include <cstring>

#include "ModemNimbSS.h"
#include "OemTapiSS.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;

// Collects the supplementary-service events in traced order. Each name is only a beginning, so
// "TapiSS" picks up both TapiSSCommonErrorInd and TapiSSRejectInd. The teltest:: is needed because
// the plain name Lines means the vector alias here, not the helper function.
Lines SsEvents() {
  return teltest::Lines({"TapiCallBarring", "TapiCallForward", "TapiCallWaiting", "TapiUSSD",
                         "TapiSS", "TapiIdentification", "TapiCNAP"});
}

// Fetches the record of the latest event with this bare name, without the argument list that
// SsEvents shows. If there was none, the expectation fails but does not stop the test, and the
// zeroed record goes back, so the caller's later checks compare against zeros instead of stray
// memory.
TapiSSInfo LastInfo(const std::string& name) {
  TapiSSInfo info;
  std::memset(&info, 0, sizeof info);
  EXPECT_TRUE(TapiTraceLastRecord(name, &info)) << name;
  return info;
}

// Sends a string the way the service does, as user input by default or as a toolkit request with
// bySat. The text must fit szString: the copy is cut to leave a terminator, but the length is
// taken from the whole text. The result only tells whether the port took the string; parse errors
// arrive later as events.
BOOL SendString(const char* text, BOOL bySat = FALSE, UINT8 dcs = 0) {
  TapiUSSDReqRecord r;
  std::memset(&r, 0, sizeof r);
  r.bRequestedbySAT = bySat;
  r.dcs = dcs;
  r.length = static_cast<UINT8>(std::strlen(text));
  std::strncpy(r.szString, text, sizeof r.szString - 1);
  return Table()->pSendSSUSSDStringReqProc(&r);
}

// ---- Forwarding ---------------------------------------------------------------------------------

TEST(SsForwarding, RegistrationIsConfirmedWithItsRecord) {
  // Declared outside the lambda because the kernel run fills them by reference and the checks
  // follow once it has returned.
  Lines events, modem;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    Table()->pForwardRegistrationReqProc(TAPI_CALL_FORWARD_NO_REPLY, TAPI_SS_TS_ALL_SPEECH,
                                         "+4930123", 20);
    // The network answers some time after the request, so the confirmation is there only after a
    // wait. Requests refused at once need none.
    WaitMs(600);
    events = SsEvents();
    modem = ModemLines("SS_");
    info = LastInfo("TapiCallForwardRegistrationCnf");
  });
  // In these lines mode 4 is a registration, 3 a query, 2 an activation and 1 a deactivation. Here
  // the no-reply flavour has become reason 3, all speech class 1, and the 20 seconds go along as
  // the time.
  EXPECT_EQ(Lines{"SS_SendCallForwardReq 1 mode=4 reason=3 cls=1 time=20 +4930123"}, modem);
  // The event shows its number, whether it is an indication, the kind of service (0 barring, 1
  // forwarding, 2 waiting, 3 identification, 7 USSD), the cause, and n, the count of records.
  // Cause 0 is success.
  EXPECT_EQ(Lines{"TapiCallForwardRegistrationCnf(262,ind=0,type=1,cause=0,n=1)"}, events);
  const TapiCallForwardRecord& r = info.forwardRecord[0];
  EXPECT_EQ(TAPI_SS_STATUS_ACTIVE, r.status);
  EXPECT_EQ(TAPI_CALL_FORWARD_NO_REPLY, r.flavor);
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, r.telecommService);
  EXPECT_TRUE(r.bCallForwardingNumberpresent);
  EXPECT_STREQ("+4930123", r.szCallForwardingNumber);
  // The time must survive the way back as well; 20 was sent and 20 is reported.
  EXPECT_EQ(20, r.callForwardNoReplyConditionTimer);
}

TEST(SsForwarding, StatusQueryListsTheEntriesWithInternationalNumbers) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    Table()->pForwardRegistrationReqProc(TAPI_CALL_FORWARD_DONT_ANSWER, TAPI_SS_TS_ALL_SPEECH,
                                         "+4930123", 0);
    WaitMs(600);
    // Drops the confirmation of the registration, so that the events checked below are those of
    // the query alone.
    TapiTraceClear();
    Table()->pForwardQueryStatusReqProc(TAPI_CALL_FORWARD_UNIVERSAL, 1, TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
    info = LastInfo("TapiCallForwardQueryStatusCnf");
  });
  // One query of the universal flavour yields four records, one for each reason, whether or not a
  // forwarding is set.
  EXPECT_EQ(Lines{"TapiCallForwardQueryStatusCnf(264,ind=0,type=1,cause=0,n=4)"}, events);
  // Reasons 1 to 4 of the universal flavour; the busy one is active.
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.forwardRecord[0].status);
  // A record sits at its reason minus one, so index 0 is reason 1, the unconditional one, and
  // index 1 is the busy reason registered above.
  EXPECT_EQ(TAPI_CALL_FORWARD_UNIVERSAL, info.forwardRecord[0].flavor);
  EXPECT_EQ(TAPI_SS_STATUS_ACTIVE, info.forwardRecord[1].status);
  // The leading plus sign has to come back with the digits, or the number would no longer read as
  // an international one.
  EXPECT_STREQ("+4930123", info.forwardRecord[1].szCallForwardingNumber);
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, info.forwardRecord[1].telecommService);
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.forwardRecord[3].status);
}

TEST(SsForwarding, ActivationOfAnUnregisteredForwardingCarriesTheConvertedCause) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    // Nothing was registered after the boot, so the request goes out and it is the network's
    // answer that fails.
    Table()->pForwardActivationReqProc(TAPI_CALL_FORWARD_UNCONDTIONAL, TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
    info = LastInfo("TapiCallForwardActivationCnf");
  });
  // Cause 17 is already the service's own value; the conversion table at the end gives it for the
  // network causes 16 and 24. A failed answer still carries one record, so n stays 1.
  EXPECT_EQ(Lines{"TapiCallForwardActivationCnf(260,ind=0,type=1,cause=17,n=1)"}, events);
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.forwardRecord[0].status);
  EXPECT_FALSE(info.forwardRecord[0].bCallForwardingNumberpresent);
}

TEST(SsForwarding, DeactivationAndErasureAreConfirmed) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    Table()->pForwardRegistrationReqProc(TAPI_CALL_FORWARD_UNREACHABLE, TAPI_SS_TS_ALL_SPEECH,
                                         "0301", 0);
    WaitMs(600);
    TapiTraceClear();
    // The order matters: deactivation leaves the forwarding registered, and the erasure after it
    // must still be confirmed with cause 0.
    Table()->pForwardDeactivationReqProc(TAPI_CALL_FORWARD_UNREACHABLE, TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    Table()->pForwardDeregistrationReqProc(TAPI_CALL_FORWARD_UNREACHABLE, TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
  });
  EXPECT_EQ((Lines{"TapiCallForwardDeactivationCnf(261,ind=0,type=1,cause=0,n=1)",
                   "TapiCallForwardDeregistrationCnf(263,ind=0,type=1,cause=0,n=1)"}),
            events);
}

// A request the baseband refuses at once is confirmed at once, with
// "not available" and an empty record carrying the flavour.
TEST(SsForwarding, RefusedRequestIsConfirmedAtOnceAsNotAvailable) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    // Refuses just the next request, so it is set after the boot and directly before the call it
    // is meant for.
    SimNetSsRefuseNext(RESULT_ERROR);
    Table()->pForwardActivationReqProc(TAPI_CALL_FORWARD_NO_REPLY, TAPI_SS_TS_ALL_SPEECH);
    // There is no wait before this on purpose: the confirmation must already be in the trace when
    // the request call returns. With a wait, the test could not tell an immediate refusal from a
    // late answer.
    events = SsEvents();
    info = LastInfo("TapiCallForwardActivationCnf");
  });
  EXPECT_EQ(Lines{"TapiCallForwardActivationCnf(260,ind=0,type=1,cause=18,n=1)"}, events);
  EXPECT_EQ(TAPI_CALL_FORWARD_NO_REPLY, info.forwardRecord[0].flavor);
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.forwardRecord[0].status);
}

// ---- Barring ------------------------------------------------------------------------------------

TEST(SsBarring, ActivationChecksThePasswordAtTheNetwork) {
  Lines events, modem;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    // "0000" is the password the simulated network starts with; the deactivation below uses a
    // wrong one, "1234".
    Table()->pBarringActivationReqProc(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, "0000",
                                       TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    info = LastInfo("TapiCallBarringActivationCnf");
    Table()->pBarringDeactivationReqProc(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, "1234",
                                         TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
    modem = ModemLines("SS_SendCallBarringReq");
  });
  // Both requests reach the modem, the one with the wrong password too. The password is therefore
  // not judged on the way out, and the failure can only come with the network's answer.
  EXPECT_EQ((Lines{"SS_SendCallBarringReq 1 mode=2 type=1 cls=1",
                   "SS_SendCallBarringReq 1 mode=1 type=1 cls=1"}),
            modem);
  // A wrong password (negative check, 26) is the password-registration
  // failure of the service.
  EXPECT_EQ((Lines{"TapiCallBarringActivationCnf(256,ind=0,type=0,cause=0,n=1)",
                   "TapiCallBarringDeactivationCnf(258,ind=0,type=0,cause=37,n=1)"}),
            events);
  EXPECT_EQ(TAPI_SS_STATUS_ACTIVE, info.barringRecord[0].status);
  EXPECT_EQ(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, info.barringRecord[0].flavor);
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, info.barringRecord[0].telecommService);
}

TEST(SsBarring, DeactivationLeavesTheServiceProvisioned) {
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    Table()->pBarringDeactivationReqProc(TAPI_CALL_BARRING_ALL_INCOMING_CALLS, "0000",
                                         TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    info = LastInfo("TapiCallBarringDeactivationCnf");
  });
  // After a confirmed deactivation the record says provisioned, not nothing. The status "nothing"
  // is what a query reports when no barring is active, as the next test shows.
  EXPECT_EQ(TAPI_SS_STATUS_PROVISIONED, info.barringRecord[0].status);
}

TEST(SsBarring, StatusQueryWithNoActiveBarringGivesOneEmptyRecord) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    Table()->pBarringQueryStatusReqProc(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS,
                                        TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
    info = LastInfo("TapiCallBarringQueryStatusCnf");
  });
  // An empty result still counts as one record, n=1, which names the flavour that was asked for,
  // so the receiver can always tell which query was answered.
  EXPECT_EQ(Lines{"TapiCallBarringQueryStatusCnf(259,ind=0,type=0,cause=0,n=1)"}, events);
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.barringRecord[0].status);
  EXPECT_EQ(TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, info.barringRecord[0].flavor);
}

TEST(SsBarring, StatusQueryListsTheActiveServices) {
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    Table()->pBarringActivationReqProc(TAPI_CALL_BARRING_ALL_INCOMING_CALLS, "0000",
                                       TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    Table()->pBarringQueryStatusReqProc(TAPI_CALL_BARRING_INCOMING, TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    info = LastInfo("TapiCallBarringQueryStatusCnf");
  });
  // Only one service class is barred, so the list has a single record.
  EXPECT_EQ(1, info.numberOfParameter);
  EXPECT_EQ(TAPI_SS_STATUS_ACTIVE, info.barringRecord[0].status);
  // The record carries the flavour of the query, not that of the activation: the barring was set
  // as all incoming calls and is reported as incoming.
  EXPECT_EQ(TAPI_CALL_BARRING_INCOMING, info.barringRecord[0].flavor);
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, info.barringRecord[0].telecommService);
}

TEST(SsBarring, PasswordChangeIsConfirmed) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    Table()->pBarringChangePasswordReqProc("0000", "4321");
    WaitMs(600);
    Table()->pBarringChangePasswordReqProc("0000", "1111");  // the old one is gone
    WaitMs(600);
    // Succeeds only if the first change took effect and the failed second one left "4321" in
    // place.
    Table()->pBarringActivationReqProc(TAPI_CALL_BARRING_ALL, "4321", TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
  });
  EXPECT_EQ((Lines{"TapiCallBarringChangePasswordCnf(257,ind=0,type=0,cause=0,n=1)",
                   "TapiCallBarringChangePasswordCnf(257,ind=0,type=0,cause=37,n=1)",
                   "TapiCallBarringActivationCnf(256,ind=0,type=0,cause=0,n=1)"}),
            events);
}

TEST(SsBarring, RefusedPasswordChangeIsConfirmedAtOnce) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetSsRefuseNext(RESULT_ERROR);
    Table()->pBarringChangePasswordReqProc("0000", "4321");
    events = SsEvents();
  });
  // Cause 18 is "not available", the same as for a refused forwarding request; only the type
  // differs, 0 for barring.
  EXPECT_EQ(Lines{"TapiCallBarringChangePasswordCnf(257,ind=0,type=0,cause=18,n=1)"}, events);
}

// ---- Waiting ------------------------------------------------------------------------------------

TEST(SsWaiting, ActivationAndStatusQuery) {
  Lines events, modem;
  TapiSSInfo act, query;
  RunInKernel([&] {
    BootTelephony();
    Table()->pWaitingActivationReqProc(TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    act = LastInfo("TapiCallWaitingActivationCnf");
    Table()->pWaitingQueryStatusReqProc(TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    query = LastInfo("TapiCallWaitingQueryStatusCnf");
    Table()->pWaitingDeactivationReqProc(TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
    modem = ModemLines("SS_");
  });
  // The query goes out for class 0, without naming a service, although all speech was asked for;
  // activation and deactivation send class 1.
  EXPECT_EQ((Lines{"SS_SendCallWaitingReq 1 mode=2 cls=1", "SS_QueryCallWaitingStatus 1 cls=0",
                   "SS_SendCallWaitingReq 1 mode=1 cls=1"}),
            modem);
  EXPECT_EQ((Lines{"TapiCallWaitingActivationCnf(265,ind=0,type=2,cause=0,n=1)",
                   "TapiCallWaitingQueryStatusCnf(267,ind=0,type=2,cause=0,n=1)",
                   "TapiCallWaitingDeactivationCnf(266,ind=0,type=2,cause=0,n=1)"}),
            events);
  // A waiting record is the bare service value, with no status or flavour beside it, so the cause
  // of the event is the only sign of success.
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, act.waitingRecord[0]);
  EXPECT_EQ(TAPI_SS_TS_ALL_SPEECH, query.waitingRecord[0]);
}

TEST(SsWaiting, FailedAnswerCarriesItsCause) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    // Unlike a refusal, this lets the request go out and makes the network's answer fail, so the
    // confirmation comes only after the wait.
    SimNetSsFailNext(GSMCAUSE_ERROR_SS_NOT_AVAILABLE);
    Table()->pWaitingActivationReqProc(TAPI_SS_TS_ALL_SPEECH);
    WaitMs(600);
    events = SsEvents();
  });
  EXPECT_EQ(Lines{"TapiCallWaitingActivationCnf(265,ind=0,type=2,cause=18,n=1)"}, events);
}

// ---- Service strings ----------------------------------------------------------------------------

struct StringCase {
  // Sent exactly as written, as if the user had keyed it in.
  const char* text;
  const char* modem;  // the request that goes out, "" none
  const char* event;  // the service's event, "" none
};
// googletest finds this by argument type, so it has to stay in the namespace of StringCase.
// Failures then show the dialled string instead of the bytes of the struct.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.text; }

class SsString : public ::testing::TestWithParam<StringCase> {};

TEST_P(SsString, GoesOutAsItsRequest) {
  const StringCase c = GetParam();
  Lines modem, events;
  RunInKernel([&] {
    BootTelephony();
    // The port accepts every string of the table, even those that are never sent. The error for
    // such a string is reported as an event, not through this result.
    EXPECT_TRUE(SendString(c.text));
    // Long enough for late events too; the checks that nothing was sent or reported would prove
    // little right after the call.
    WaitMs(2000);
    modem = ModemLines("SS_");
    events = SsEvents();
  });
  if (*c.modem) {
    // A fatal check, because the next line reads the first element and must not do so on an empty
    // list.
    ASSERT_FALSE(modem.empty());
    // Only the first line is compared. The dispatcher's line is followed by that of the actual
    // request, such as SS_SendCallBarringReq, which is left out here.
    EXPECT_EQ(c.modem, modem[0]);
  } else {
    EXPECT_TRUE(modem.empty());
  }
  if (*c.event) {
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(c.event, events[0]);
  } else {
    EXPECT_TRUE(events.empty());
  }
}

// In the dispatcher lines code 1 is forwarding, 2 barring, 3 waiting and 9 the password change, so
// "*43#" gives code=3 mode=2. The limits of the no-reply time are tried on both sides: 5 and 30 go
// out, 4 and 35 do not, and the time may be missing altogether.
INSTANTIATE_TEST_SUITE_P(
    Cases, SsString,
    ::testing::Values(
        StringCase{"**61*+4930123*11*20#", "SS_SsApiReqDispatcher 1 code=1 mode=4",
                   "TapiCallForwardRegistrationCnf(262,ind=0,type=1,cause=0,n=1)"},
        StringCase{"**61*+4930123*11#", "SS_SsApiReqDispatcher 1 code=1 mode=4",
                   "TapiCallForwardRegistrationCnf(262,ind=0,type=1,cause=0,n=1)"},
        StringCase{"**61*+4930123*11*5#", "SS_SsApiReqDispatcher 1 code=1 mode=4",
                   "TapiCallForwardRegistrationCnf(262,ind=0,type=1,cause=0,n=1)"},
        StringCase{"**61*+4930123*11*30#", "SS_SsApiReqDispatcher 1 code=1 mode=4",
                   "TapiCallForwardRegistrationCnf(262,ind=0,type=1,cause=0,n=1)"},
        // A no-reply time outside 5 to 30 s is not sent, and no
        // confirmation comes; the service hears of it as an error.
        StringCase{"**61*+4930123*11*35#", "",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"},
        StringCase{"**61*+4930123*11*4#", "",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"},
        // Only the no-reply reason takes a time.
        StringCase{"**21*+4930123*11*20#", "",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"},
        // An unknown basic service group is not sent.
        StringCase{"**21*+4930123*99#", "", "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"},
        StringCase{"*#21#", "SS_SsApiReqDispatcher 1 code=1 mode=3",
                   "TapiCallForwardQueryStatusCnf(264,ind=0,type=1,cause=0,n=1)"},
        StringCase{"*33*0000#", "SS_SsApiReqDispatcher 1 code=2 mode=2",
                   "TapiCallBarringActivationCnf(256,ind=0,type=0,cause=0,n=1)"},
        StringCase{"*43#", "SS_SsApiReqDispatcher 1 code=3 mode=2",
                   "TapiCallWaitingActivationCnf(265,ind=0,type=2,cause=0,n=1)"},
        StringCase{"**03*330*0000*1234*1234#", "SS_SsApiReqDispatcher 1 code=9 mode=4",
                   "TapiCallBarringChangePasswordCnf(257,ind=0,type=0,cause=0,n=1)"},
        // Parse errors: the converted result, and the SS client is reset.
        StringCase{"**03*330*00*1234*1234#", "SS_ResetClientID 1",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=37,n=0)"},
        StringCase{"*31#", "SS_ResetClientID 1",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=20,n=0)"},
        // USSD; the network knows no such string.
        StringCase{"*100#", "SS_SendUSSDConnectReq 1 dcs=0x0F *100#",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"},
        // A number is no service string.
        StringCase{"0301234", "", "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"}));

// The code, activation and provision are what the network is set to before the string is sent; the
// type, status and CLIR status are what the service must then report.
struct IdentCase {
  const char* text;
  SsCode_t code;
  UINT8 activated;
  ServiceStatus_t provision;
  TapiIdentificationType type;
  TapiSSStatus status;
  TapiCLIRStatus clir;
};
// The plus sign turns the UINT8 into an int; without it the stream would print a control character
// instead of 0 or 1.
void PrintTo(const IdentCase& c, std::ostream* os) { *os << c.text << " " << +c.activated; }

class SsIdentification : public ::testing::TestWithParam<IdentCase> {};

TEST_P(SsIdentification, StatusIsReported) {
  const IdentCase c = GetParam();
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    // Must precede the string, since the network answers with whatever is set when the query
    // arrives.
    SimNetSsSetIdentification(c.code, c.activated, c.provision);
    SendString(c.text);
    WaitMs(600);
    events = SsEvents();
    info = LastInfo("TapiIdentificationStatusInd");
  });
  // The answer comes as an indication, ind=1, although a request led to it, and it has the same
  // form for all four services; only the record tells them apart.
  EXPECT_EQ(Lines{"TapiIdentificationStatusInd(270,ind=1,type=3,cause=0,n=1)"}, events);
  EXPECT_EQ(c.type, info.CLIdentificationRecord.identificationType);
  EXPECT_EQ(c.status, info.CLIdentificationRecord.status);
  EXPECT_EQ(c.clir, info.CLIdentificationRecord.clirStatus);
}

// Activated gives the status active. Not activated gives provisioned for a permanent provision,
// but nothing for a temporary restricted or a missing one. The CLIR status means something only
// for "*#31#"; the other services report it as rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SsIdentification,
    ::testing::Values(IdentCase{"*#30#", SS_CODE_CLIP, 1, SERVICESTATUS_PROVISIONED,
                                TAPI_CALLING_LINE_IDENTITY_PRESENTATION, TAPI_SS_STATUS_ACTIVE,
                                TAPI_CLIR_STATUS_REJECTED},
                      IdentCase{"*#31#", SS_CODE_CLIR, 1, SERVICESTATUS_TEMP_DEFAULT_ALLOWED,
                                TAPI_CALLING_LINE_IDENTITY_RESTRICTION, TAPI_SS_STATUS_ACTIVE,
                                TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_ALLOWED},
                      IdentCase{"*#31#", SS_CODE_CLIR, 0, SERVICESTATUS_PERMANENT,
                                TAPI_CALLING_LINE_IDENTITY_RESTRICTION, TAPI_SS_STATUS_PROVISIONED,
                                TAPI_CLIR_STATUS_PERMANENT},
                      IdentCase{"*#31#", SS_CODE_CLIR, 0, SERVICESTATUS_TEMP_DEFAULT_RESTRICTED,
                                TAPI_CALLING_LINE_IDENTITY_RESTRICTION, TAPI_SS_STATUS_NOTHING,
                                TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_RESTRICTED},
                      IdentCase{"*#76#", SS_CODE_COLP, 1, SERVICESTATUS_PROVISIONED,
                                TAPI_CONNECTED_LINE_IDENTITY_PRESENTATION, TAPI_SS_STATUS_ACTIVE,
                                TAPI_CLIR_STATUS_REJECTED},
                      IdentCase{"*#77#", SS_CODE_COLR, 0, SERVICESTATUS_NOT_PROVISIONED,
                                TAPI_CONNECTED_LINE_IDENTITY_RESTRICTION, TAPI_SS_STATUS_NOTHING,
                                TAPI_CLIR_STATUS_REJECTED}));

// A plain test with the fixture's name forms its own suite, because the parameterised cases are
// registered under Cases/SsIdentification.
TEST(SsIdentification, FailedAnswerIsRejected) {
  TapiSSInfo info;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetSsFailNext(GSMCAUSE_ERROR_SS_NOT_AVAILABLE);
    SendString("*#30#");
    WaitMs(600);
    events = SsEvents();
    info = LastInfo("TapiIdentificationStatusInd");
  });
  EXPECT_EQ(Lines{"TapiIdentificationStatusInd(270,ind=1,type=3,cause=18,n=1)"}, events);
  EXPECT_EQ(TAPI_SS_STATUS_NOTHING, info.CLIdentificationRecord.status);
  // Rejected is also what a successful query of another service reports here, so a failure is
  // recognised by the cause, 18, and not by this field.
  EXPECT_EQ(TAPI_CLIR_STATUS_REJECTED, info.CLIdentificationRecord.clirStatus);
}

TEST(SsIdentification, CallingNamePresentationFollowsTheProvision) {
  TapiSSInfo provisioned, withdrawn;
  RunInKernel([&] {
    BootTelephony();
    SimNetSsSetCnap(true);
    SendString("*#300#");
    WaitMs(600);
    // Read before the second query, which raises the same event; afterwards only the later record
    // would be found.
    provisioned = LastInfo("TapiCNAPInd");
    SimNetSsSetCnap(false);
    SendString("*#300#");
    WaitMs(600);
    withdrawn = LastInfo("TapiCNAPInd");
  });
  EXPECT_EQ(TAPI_SS_CNAP_AVAIL, provisioned.CNAPRecord.CNAPStatus);
  EXPECT_EQ(TAPI_SS_CNAP_UNAVAIL, withdrawn.CNAPRecord.CNAPStatus);
}

TEST(SsString, RequestFailureOnTheWayIsACommonError) {
  Lines events, reset;
  RunInKernel([&] {
    BootTelephony();
    // A third kind of failure: the request is neither refused in the call nor answered by the
    // network, but fails in between. The service gets the common error instead of a query
    // confirmation.
    SimNetSsReqFailNext(RESULT_ERROR);
    SendString("*#21#");
    WaitMs(600);
    // Result 51 brings up the same cause 36 as the general error, but the SS client is not reset.
    // Two errors and a single reset line below prove the difference.
    SimNetSsReqFailNext(static_cast<Result_t>(51));
    SendString("*#21#");
    WaitMs(600);
    events = SsEvents();
    reset = ModemLines("SS_ResetClientID");
  });
  EXPECT_EQ((Lines{"TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)",
                   "TapiSSCommonErrorInd(285,ind=1,type=0,cause=36,n=0)"}),
            events);
  EXPECT_EQ(Lines{"SS_ResetClientID 1"}, reset);  // not for result 51
}

TEST(SsString, OperatorUssdCodeGoesOutAsUssdOnItsNetworks) {
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    // The same string takes two routes depending on the serving network: as USSD on this one, and
    // as a barring activation on the second, with type 7 and class 0 as no service was named.
    SimNetSetServingPlmn(AddNetwork("51008"));
    SendString("*333#");
    SimNetSetServingPlmn(AddNetwork("21404"));
    SendString("*333#");
    // "SS_S" keeps the send and dispatcher lines and leaves out others such as SS_ResetClientID.
    // No wait is needed, as the lines are written while the string is being sent.
    modem = ModemLines("SS_S");
  });
  EXPECT_EQ(
      (Lines{"SS_SendUSSDConnectReq 1 dcs=0x0F *333#", "SS_SsApiReqDispatcher 1 code=2 mode=2",
             "SS_SendCallBarringReq 1 mode=2 type=7 cls=0"}),
      modem);
}

TEST(SsString, ToolkitRequestIsSentAsUssdAsItStands) {
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    // From a user "*21#" would be a forwarding request. The toolkit flag skips that reading and
    // keeps the caller's coding scheme 0x44, where a user's USSD string goes out with 0x0F.
    SendString("*21#", TRUE, 0x44);
    modem = ModemLines("SS_S");
  });
  EXPECT_EQ(Lines{"SS_SendUSSDConnectReq 1 dcs=0x44 *21#"}, modem);
}

// ---- USSD ---------------------------------------------------------------------------------------

TEST(SsUssd, FinalAnswerIsHeldThenDeliveredAsAnIndication) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdStep s;
    s.expect = "*100#";
    s.type = USSD_RELEASE_COMPLETE_RETURN_RESULT;
    s.text = "Balance 5";
    // The script has to be in place before the string is sent, because the simulated network takes
    // its answer from it.
    SimNetScriptUssd({s});
    SendString("*100#");
    WaitMs(600);
    EXPECT_TRUE(SsEvents().empty());  // held for 1,000 ticks
    // Makes 1,600 ms in all, enough for the answer to arrive and for the hold to run out after it.
    WaitMs(1000);
    events = SsEvents();
    info = LastInfo("TapiUSSDInd");
  });
  EXPECT_EQ(Lines{"TapiUSSDInd(281,ind=1,type=7,cause=0,n=1)"}, events);
  EXPECT_EQ(USSD_IND, info.USSDRecord.IndType);
  // "Balance 5" has seven letters, a space and a digit; the length does not count a terminator.
  EXPECT_EQ(9, info.USSDRecord.USSDStringLength);
  EXPECT_STREQ("Balance 5", info.USSDRecord.USSDString);
  EXPECT_EQ(USSD_GSM_CODE, info.USSDRecord.EncodeType);
  EXPECT_EQ(0x0F, info.USSDRecord.dcs);
}

TEST(SsUssd, RequestEndedWithinTheDelayIsDeliveredOnceAsANotification) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdStep s;
    s.type = USSD_REQUEST;
    s.text = "Menu";
    // The network closes the dialogue right after its request, while the text is still held. No
    // answer is possible any more, so the text goes up as a notification.
    s.endSession = true;
    SimNetScriptUssd({s});
    SendString("*100#");
    // Well beyond the hold, so that a timer still running after the early delivery would show up
    // as a second event.
    WaitMs(3000);
    events = SsEvents();
    info = LastInfo("TapiUSSDCnf");
  });
  EXPECT_EQ(Lines{"TapiUSSDCnf(279,ind=1,type=7,cause=0,n=1)"}, events);
  EXPECT_EQ(USSD_NOTIFY, info.USSDRecord.IndType);
  EXPECT_STREQ("Menu", info.USSDRecord.USSDString);
}

TEST(SsUssd, UnansweredNetworkRequestIsDeliveredAndALaterEndIsAReject) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdFromNetwork(USSD_REQUEST, "Reply 1 or 2", 0x0F, 10);
    // Just past the hold of 1,000 ticks, so the request has been delivered when the session ends.
    // With a shorter wait the end would fall within the delay, and the text would go up as a
    // notification with no reject.
    WaitMs(1100);
    SimNetUssdSessionEnd(10);
    WaitMs(100);
    events = SsEvents();
  });
  EXPECT_EQ((Lines{"TapiUSSDInd(281,ind=1,type=7,cause=0,n=1)",
                   "TapiSSRejectInd(286,ind=1,type=7,cause=0,n=1)"}),
            events);
}

TEST(SsUssd, NotificationGoesUpAtOnce) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdFromNetwork(USSD_NOTIFICATION, "Credit low", 0x0F, 10);
    // Far shorter than the hold: a notification expects no answer, so there is nothing to wait
    // for.
    WaitMs(50);
    events = SsEvents();
    info = LastInfo("TapiUSSDInd");
  });
  // The name is the same as for a network request, but the number is 282 instead of 281, so the
  // two can be told apart without the record.
  EXPECT_EQ(Lines{"TapiUSSDInd(282,ind=1,type=7,cause=0,n=1)"}, events);
  EXPECT_EQ(USSD_NOTIFY, info.USSDRecord.IndType);
}

TEST(SsUssd, AnswerOfTheUserReachesTheNetworkInItsDialogue) {
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdStep s;
    s.type = USSD_REQUEST;
    s.text = "Menu";
    s.dcs = 0x0F;
    SimNetScriptUssd({s});
    SendString("*100#");
    // The menu must have been delivered before the user can answer it, so this outlasts the hold.
    WaitMs(2000);
    TapiUssdResponseRecord r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.szString, "1");
    r.length = 1;
    // With USSD_RES_OK the text is sent on as data in the open dialogue. The two calls below send
    // no text: the first has no effect at the modem, the second ends the dialogue.
    Table()->pUSSDRspProc(USSD_RES_OK, USSD_IND, &r);
    Table()->pUSSDRspProc(USSD_RES_NONE, USSD_NOTIFY, &r);  // a notification needs no answer
    Table()->pUSSDRspProc(USSD_RES_NONE, USSD_IND, &r);
    modem = ModemLines("SS_");
  });
  // The held record is reset once delivered, so the answer carries coding
  // scheme 0 (the default alphabet as well).
  EXPECT_EQ((Lines{"SS_SendUSSDConnectReq 1 dcs=0x0F *100#", "SS_SendUSSDData 1 15 dcs=0x00 1",
                   "SS_EndUSSDConnectReq 1 15"}),
            modem);
}

TEST(SsUssd, ReturnErrorIsACommonErrorAndResetsTheClient) {
  Lines events, reset;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdStep s;
    s.type = USSD_FACILITY_RETURN_ERROR;
    s.err = SUPPSVCSTATUS_USSD_BUSY;
    SimNetScriptUssd({s});
    // An error is not held back, so it is already there after 600 ms.
    SendString("*100#");
    WaitMs(600);
    events = SsEvents();
    reset = ModemLines("SS_ResetClientID");
  });
  // The error carries no USSD record, hence type=0 and n=0, unlike the failed result without text
  // in the next test.
  EXPECT_EQ(Lines{"TapiSSCommonErrorInd(285,ind=1,type=0,cause=72,n=0)"}, events);
  EXPECT_EQ(Lines{"SS_ResetClientID 1"}, reset);
}

TEST(SsUssd, FailedResultWithTextIsANotificationAndWithoutTextAnError) {
  Lines events;
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    SimNetUssdStep withText;
    withText.type = USSD_RELEASE_COMPLETE_RETURN_RESULT;
    withText.err = SUPPSVCSTATUS_SHORT_TERM_DENIAL;
    withText.text = "Try later";
    // Copies type and error, so the text is the only difference between the two answers. They are
    // used in order, the first for "*100#" and the second for "*101#".
    SimNetUssdStep bare = withText;
    bare.text = "";
    SimNetScriptUssd({withText, bare});
    SendString("*100#");
    WaitMs(600);
    info = LastInfo("TapiUSSDCnf");
    SendString("*101#");
    WaitMs(600);
    events = SsEvents();
  });
  // The text wins over the error: with it the cause is 0 and the user sees the words of the
  // network; without it the error goes up with cause 29. Both arrive without the hold.
  EXPECT_EQ((Lines{"TapiUSSDCnf(279,ind=1,type=7,cause=0,n=1)",
                   "TapiSSCommonErrorInd(285,ind=1,type=7,cause=29,n=1)"}),
            events);
  EXPECT_STREQ("Try later", info.USSDRecord.USSDString);
}

TEST(SsUssd, GsmTextLosesItsEscapeBytesAndOneNetworkRewritesItsCoding) {
  TapiSSInfo info;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetServingPlmn(AddNetwork("50216"));
    // The literal is split because "\x80B" would be read as one hexadecimal escape. The coding
    // scheme 0x48 sent here is reported as 0x0F on this network.
    SimNetUssdFromNetwork(USSD_NOTIFICATION,
                          "A\x80"
                          "B",
                          0x48, 10);
    WaitMs(50);
    info = LastInfo("TapiUSSDInd");
  });
  EXPECT_EQ(0x0F, info.USSDRecord.dcs);
  // The byte 0x80 is replaced by zero and not removed, so the length stays 3.
  EXPECT_EQ(3, info.USSDRecord.USSDStringLength);
  // Compared as memory, since a string comparison would stop at the zero byte and never reach the
  // B.
  EXPECT_EQ(0, std::memcmp("A\0B", info.USSDRecord.USSDString, 3));
}

TEST(SsUssd, EmptyConfirmationIsRefusedAtThePort) {
  BOOL result = TRUE;
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    TapiUSSDRecord r;
    std::memset(&r, 0, sizeof r);
    // Calls the port directly, with no network involved. The result starts as TRUE, so the FALSE
    // checked below must come from this call; a record of length zero raises no event either.
    result = OemTapiUSSDCnf(&r);
    events = SsEvents();
  });
  EXPECT_FALSE(result);
  EXPECT_TRUE(events.empty());
}

// A timer message whose id is not the dialogue's delivers nothing.
TEST(SsUssd, StaleTimerMessageDeliversNothing) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    // No dialogue was started after the boot, so this id belongs to none and there is no held text
    // to deliver.
    UINT32 id = 7;
    SimNetBroadcastRaw(MSG_GLUE_SS_USSD_STOP_TIMER, &id, sizeof id, 10);
    WaitMs(50);
    events = SsEvents();
  });
  EXPECT_TRUE(events.empty());
}

// ---- Conversions --------------------------------------------------------------------------------

TEST(SsConversion, ServiceToClassAndBack) {
  struct Row {
    UINT8 service, cls, back;
  };
  // The way back is not an exact inverse, since several services share a class: 2 and 51 both give
  // class 1, which returns as 2, and 7 and 8 both give class 2, which returns as 8. Classes 5 and
  // 6 are crossed against services 5 and 6. An unknown service such as 99 becomes class 0.
  const Row rows[] = {{2, 1, 2},    {51, 1, 2},   {3, 3, 3},    {48, 3, 3},  {53, 3, 3},
                      {4, 4, 4},    {5, 6, 5},    {6, 5, 6},    {7, 2, 8},   {8, 2, 8},
                      {23, 13, 23}, {26, 12, 26}, {27, 10, 27}, {28, 7, 25}, {29, 8, 24},
                      {31, 11, 31}, {0, 0, 0},    {99, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.cls, __ModemNimbSsConvertService(r.service)) << +r.service;
    EXPECT_EQ(r.back, __ModemNimbSsConvertClass(r.cls)) << +r.service;
  }
  // Class 9 comes from none of the services above, but still has a service of its own. A class
  // without one gives 255, whereas an unknown service gives 0.
  EXPECT_EQ(30, __ModemNimbSsConvertClass(9));
  EXPECT_EQ(255, __ModemNimbSsConvertClass(14));
}

TEST(SsConversion, FlavoursToBasebandAndBack) {
  const UINT8 barring[][2] = {{144, 6}, {145, 7}, {146, 1}, {147, 2}, {148, 3},
                              {153, 8}, {154, 4}, {155, 5}, {10, 0}};
  for (const auto& b : barring) {
    EXPECT_EQ(b[1], __ModemNimbSsConvertBarringFlavor(b[0])) << +b[0];
    // An unknown flavour becomes type 0, and 0 turns back into 0, not into the flavour it came
    // from: 10 gives 0 and stays 0.
    EXPECT_EQ(b[1] == 0 ? 0 : b[0], __ModemNimbSsConvertBarringType(b[1])) << +b[0];
  }
  // Each row holds the flavour, the reason and the flavour it returns as. 32 and 48 share reason
  // 5, which returns as 32, so 48 does not survive the round trip.
  const UINT8 forward[][3] = {{32, 5, 32}, {48, 5, 32}, {33, 1, 33}, {40, 6, 40},
                              {41, 2, 41}, {42, 3, 42}, {43, 4, 43}, {7, 0, 0}};
  for (const auto& f : forward) {
    EXPECT_EQ(f[1], __ModemNimbSsConvertForwardFlavor(f[0])) << +f[0];
    EXPECT_EQ(f[2], __ModemNimbSsConvertForwardReason(f[1])) << +f[0];
  }
}

TEST(SsConversion, AnswerCausesAndUssdStatuses) {
  // Pairs of network cause and service cause. 36 is also the fallback for causes without an entry,
  // as 200 shows, so a failed answer never turns into the success value 0.
  const UINT8 answer[][2] = {{0, 0},   {1, 36},  {8, 36},  {9, 8},    {14, 13}, {15, 122},
                             {16, 17}, {21, 27}, {22, 34}, {24, 17},  {25, 37}, {26, 37},
                             {27, 43}, {29, 72}, {30, 36}, {31, 127}, {32, 36}, {200, 36}};
  for (const auto& a : answer) EXPECT_EQ(a[1], __ModemNimbSsConvertNetworkCause(a[0])) << +a[0];
  // A separate table with its own numbering: 8 gives 16 here but 36 above, so the two conversions
  // cannot stand in for each other. Status 1 counts as success like 0, and an unknown one gives
  // 255 instead of 36.
  const UINT8 status[][2] = {{0, 0},   {1, 0},    {2, 8},    {8, 16},   {15, 29},
                             {23, 54}, {25, 121}, {27, 122}, {31, 127}, {32, 255}};
  for (const auto& s : status) EXPECT_EQ(s[1], __ModemNimbSsConvertSuppSvcStatus(s[0])) << +s[0];
  EXPECT_EQ(0, __ModemNimbSsConvertResult(RESULT_DONE));
  EXPECT_EQ(18, __ModemNimbSsConvertResult(SS_NETWORK_NOT_AVAILABLE));
  EXPECT_EQ(127, __ModemNimbSsConvertResult(SS_OPERATION_IN_PROGRESS));
  // This cause and the 20 below are the ones the service strings bring up for a two-digit password
  // and for "*31#".
  EXPECT_EQ(37, __ModemNimbSsConvertResult(SS_INVALID_PASSWORD_LENGTH));
  EXPECT_EQ(20, __ModemNimbSsConvertResult(RESULT_DIALSTR_INVALID));
  EXPECT_EQ(13, __ModemNimbSsConvertMode(SS_MODE_DISABLE));
  EXPECT_EQ(10, __ModemNimbSsConvertMode(SS_MODE_REGISTER));
  // A mode without a counterpart gives 255, since 0 could be mistaken for a valid value.
  EXPECT_EQ(255, __ModemNimbSsConvertMode(SS_MODE_NONE));
}

}  // namespace
