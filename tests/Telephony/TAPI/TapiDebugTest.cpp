// Tests of the telephony service's resident debug functions: the name
// tables walked against the event catalogue, the printed lines of events,
// call contexts and configuration, the configuration switches, and the
// NITZ history file (record texts for every combination of what the
// network gave, the start line, the restart size, nothing at debug level 0),
// fed through the network port as the adaptation feeds it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "FileMgr.h"
#include "FmTestFiles.h"
#include "OemTapiNetwork.h"
#include "TapiDebug.h"
#include "TelTestSupport.h"
#include "TimeMgr.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;

// Keeps only the messages logged under MID_TAPI, in the order captured. Tests call
// capture::Reset() after booting, so that start-up lines do not mix with the ones under test.
Lines TapiLines() {
  Lines out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_TAPI)) out.push_back(l.message);
  return out;
}

// ---- Names --------------------------------------------------------------------------------------

TEST(TapiDebugNames, TablesHoldEveryNamedEnumeratorOnce) {
  // The sizes are pinned as literals, so adding or dropping a row fails here until the number is
  // changed on purpose.
  EXPECT_EQ(17, tapiEventClassNameCount);
  EXPECT_EQ(139, tapiEventTypeNameCount);
  EXPECT_EQ(11, tapiCallStateNameCount);
  const struct {
    const TapiNameRow* rows;
    int count;
  } tables[] = {{tapiEventClassNames, tapiEventClassNameCount},
                {tapiEventTypeNames, tapiEventTypeNameCount},
                {tapiCallStateNames, tapiCallStateNameCount}};
  // A set drops duplicates, so a set as large as its table proves that no value and no name occurs
  // twice. If two of the 11 call state rows shared a value, the set would hold 10.
  for (const auto& t : tables) {
    std::set<UINT32> values;
    std::set<std::string> names;
    for (int i = 0; i < t.count; ++i) {
      values.insert(t.rows[i].value);
      names.insert(t.rows[i].name);
    }
    EXPECT_EQ(static_cast<size_t>(t.count), values.size());
    EXPECT_EQ(static_cast<size_t>(t.count), names.size());
  }
}

// The lookup function is part of the case, so one parameterized test serves the class, type and
// state tables.
struct NameCase {
  const char* (*lookup)(UINT32);
  UINT32 value;
  const char* name;
};
// GoogleTest finds this by argument type and prints the value and name of a failing case instead
// of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.value << " " << c.name; }

class TapiDebugName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TapiDebugName, IsTheEnumeratorsOwn) {
  const NameCase c = GetParam();
  EXPECT_STREQ(c.name, c.lookup(c.value));
}

// Besides ordinary rows, the cases pin the fallback texts. Event types have their own wording,
// while classes and call states share another. Several enumerators that exist, such as TAPI_CALL
// and TAPI_EVENT_DMH_CALL_ORIG, are expected to get the fallback. The value 385 lies one past
// TAPI_EVENT_ERR, which is 384.
INSTANTIATE_TEST_SUITE_P(
    Table, TapiDebugName,
    ::testing::Values(
        NameCase{__TapiGetEventClass, TAPI_CALL_VOICE, "TAPI_CALL_VOICE"},
        NameCase{__TapiGetEventClass, TAPI_ERR, "TAPI_ERR"},
        NameCase{__TapiGetEventClass, TAPI_NETWORK, "TAPI_NETWORK"},
        NameCase{__TapiGetEventClass, TAPI_CALL, "Unknown Plz check this"},
        NameCase{__TapiGetEventClass, TAPI_NETTEXT_JAVA, "Unknown Plz check this"},
        NameCase{__TapiGetEventClass, TAPI_EVENT_ALL, "Unknown Plz check this"},
        NameCase{__TapiGetEventType, TAPI_EVENT_REQ_REPLY, "TAPI_EVENT_REQ_REPLY"},
        NameCase{__TapiGetEventType, TAPI_EVENT_NETWORK_SELECTIND, "TAPI_EVENT_NETWORK_SELECTIND"},
        NameCase{__TapiGetEventType, TAPI_EVENT_NETTEXT_SENTSTATUS,
                 "TAPI_EVENT_NETTEXT_SENTSTATUS"},
        NameCase{__TapiGetEventType, TAPI_EVENT_SS_USSD_NOTIFY_IND,
                 "TAPI_EVENT_SS_USSD_NOTIFY_IND"},
        NameCase{__TapiGetEventType, TAPI_EVENT_ERR, "TAPI_EVENT_ERR"},
        NameCase{__TapiGetEventType, 0, "Unknown Event Type, Plz check this"},
        NameCase{__TapiGetEventType, TAPI_EVENT_CALL_NDSS_START,
                 "Unknown Event Type, Plz check this"},
        NameCase{__TapiGetEventType, TAPI_EVENT_AT_CALL_DIRECTSETUP_IND,
                 "Unknown Event Type, Plz check this"},
        NameCase{__TapiGetEventType, TAPI_EVENT_DMH_CALL_ORIG,
                 "Unknown Event Type, Plz check this"},
        NameCase{__TapiGetEventType, 385, "Unknown Event Type, Plz check this"},
        NameCase{__TapiGetCallState, TAPI_CALL_STATE_IDLE, "TAPI_CALL_STATE_IDLE"},
        NameCase{__TapiGetCallState, TAPI_CALL_STATE_INVALID, "TAPI_CALL_STATE_INVALID"},
        NameCase{__TapiGetCallState, 11, "Unknown Plz check this"}));

// The event numbers other subsystems rely on.
TEST(TapiDebugNames, FixedEventNumbersHold) {
  // The numbers are written out so that inserting or moving an enumerator shows up: one more entry
  // ahead of TAPI_EVENT_NETTEXT_SENTSTATUS, for instance, would shift it from 64 to 65.
  EXPECT_EQ(64u, TAPI_EVENT_NETTEXT_SENTSTATUS);
  EXPECT_EQ(65u, TAPI_EVENT_NETTEXT_INCOM);
  EXPECT_EQ(66u, TAPI_EVENT_NETTEXT_CB_INCOM);
  EXPECT_EQ(69u, TAPI_EVENT_NETTEXT_CONNECT);
  EXPECT_EQ(71u, TAPI_EVENT_NETTEXT_ORIG);
  EXPECT_EQ(144u, TAPI_EVENT_NETWORK_SELECTCNF);
  EXPECT_EQ(145u, TAPI_EVENT_NETWORK_SELECTIND);
  EXPECT_EQ(147u, TAPI_EVENT_NETWORK_SEARCHIND);
  EXPECT_EQ(256u, TAPI_EVENT_SS_BARRING_ACT_CNF);
  EXPECT_EQ(299u, TAPI_EVENT_SS_WAITING_QUERYSTATUS_IND);
  EXPECT_EQ(384u, TAPI_EVENT_ERR);
}

// ---- Prints -------------------------------------------------------------------------------------

TEST(TapiDebugPrint, EventInfoIsThreeLines) {
  // Declared outside the lambda and filled inside it, so the comparison can run after the kernel
  // run has ended.
  Lines lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    capture::Reset();
    // The values show each format: the id 42 is padded to 00042, param1 is printed in decimal, and
    // param2 in lower-case hexadecimal as 0xbeef.
    TapiEvent e{42, TAPI_NETWORK, TAPI_EVENT_NETWORK_SELECTIND, 7, 0xBEEF};
    _TapiPrintEventInfo(SYS_DEBUG_CODE(TAPI_DEBUG_NETWORK, MID_TAPI), &e);
    lines = TapiLines();
  });
  EXPECT_EQ(
      (Lines{"_TapiPrintEventInfo : id=00042, eventClass=TAPI_NETWORK(784), "
             "eventType=TAPI_EVENT_NETWORK_SELECTIND(145) \n",
             "_TapiPrintEventInfo : param1 (7)\n", "_TapiPrintEventInfo : param2 (0xbeef)\n"}),
      lines);
}

TEST(TapiDebugPrint, CallInfoNamesTheContextOrItsAbsence) {
  Lines lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
    ctx->callNo = 0;
    // The client lives on this lambda's stack and the context only points to it, so the pointer is
    // cleared before the lambda returns.
    TapiClient client{TAPI_CALL_VOICE, 12, 0x2C};
    ctx->pClient = &client;
    ctx->callInfo.callState = TAPI_CALL_STATE_CONV;
    ctx->callInfo.callType = TAPI_CALL_TYPE_VOICE;
    ctx->callInfo.cause = 0;
    ctx->callInfo.bOriginated = TRUE;
    std::strcpy(ctx->callInfo.szNumber, "0301234");
    capture::Reset();
    _TapiPrintCallInfo(SYS_DEBUG_CODE(TAPI_DEBUG_CALL, MID_TAPI), 0);
    // Only one context was created, so handle 5 has none and must give the single "Invalid
    // Context" line instead of a dump.
    _TapiPrintCallInfo(SYS_DEBUG_CODE(TAPI_DEBUG_CALL, MID_TAPI), 5);
    lines = TapiLines();
    // Cleared only after both prints, as the expected client lines are read through this pointer.
    ctx->pClient = nullptr;
  });
  EXPECT_EQ(
      (Lines{"_TapiPrintCallInfo : hCall=0, callNo=0, type=1\n",
             "_TapiPrintCallInfo : client eventClass=TAPI_CALL_VOICE(769)\n",
             "_TapiPrintCallInfo : client hEventHandler=12\n",
             "_TapiPrintCallInfo : client moduleId=0x2c\n",
             "_TapiPrintCallInfo : callState=TAPI_CALL_STATE_CONV(5)\n",
             "_TapiPrintCallInfo : callType=0\n", "_TapiPrintCallInfo : cause=0\n",
             "_TapiPrintCallInfo : bOriginated=1\n", "_TapiPrintCallInfo : szNumber=0301234\n",
             "_TapiPrintCallHandleInfo: hCall=5, Invalid Context \n"}),
      lines);
}

TEST(TapiDebugPrint, ContextTableWalksEverySlot) {
  Lines lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    // One used slot among empty ones exercises both branches of the table print in a single pass.
    TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL)->callNo = 0;
    capture::Reset();
    _TapiPrintCallContextTable();
    lines = TapiLines();
  });
  // Each slot prints a heading and an info line, and the used one adds a detail line, which gives
  // the extra 1. This must be a fatal assertion, because the checks below index into the vector.
  ASSERT_EQ(2u * TAPI_CALL_CONTEXT_MAX + 1, lines.size());
  EXPECT_EQ("_TapiPrintCallContextTable: (0) th context\n", lines[0]);
  EXPECT_EQ("_TapiPrintCallContextInfo: bUsed=1, hCall=0, callNo=0\n", lines[1]);
  // Only the start of the detail line is compared; its other fields are left open.
  EXPECT_EQ(0u, lines[2].find("_TapiPrintDetailCallInfo: callState=TAPI_CALL_STATE_IDLE(0)"));
  EXPECT_EQ("_TapiPrintCallContextTable: (1) th context\n", lines[3]);
  EXPECT_EQ("_TapiPrintCallContextInfo: pCallContext is NULLL\n", lines[4]);
  // Slot 0 takes three lines and the later ones two each, so slot n starts at index 2n + 1, and
  // slot 6 at 13.
  EXPECT_EQ("_TapiPrintCallContextTable: (6) th context\n", lines[13]);
}

TEST(TapiDebugPrint, AllCallInfoCoversEveryHandle) {
  Lines lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    capture::Reset();
    _TapiPrintAllCallInfo(SYS_DEBUG_CODE(TAPI_DEBUG_CALL, MID_TAPI));
    lines = TapiLines();
  });
  // With no context created, each handle prints exactly one line, so the line count equals the
  // number of slots and the last line names handle 6.
  ASSERT_EQ(static_cast<size_t>(TAPI_CALL_CONTEXT_MAX), lines.size());
  EXPECT_EQ("_TapiPrintCallHandleInfo: hCall=6, Invalid Context \n", lines.back());
}

TEST(TapiDebugPrint, LinesFollowTheirCaseMask) {
  Lines lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    // The mask is narrowed to the network case alone, after EnableDebugLines() so that the call
    // does not overwrite it.
    gSysDebugConfig.diagnoseInfo[MID_TAPI].debugCases = TAPI_DEBUG_NETWORK;
    capture::Reset();
    // This print uses the masked-out config case and must leave no line; the network print after
    // it must still come through.
    _TapiPrintConfigInfo(SYS_DEBUG_CODE(TAPI_DEBUG_CONFIG, MID_TAPI));
    TapiNetworkInfo info;
    // Every field is zeroed, so the print does not read indeterminate values.
    std::memset(&info, 0, sizeof info);
    _TapiPrintNetworkInfo(SYS_DEBUG_CODE(TAPI_DEBUG_NETWORK, MID_TAPI), &info);
    lines = TapiLines();
  });
  // Without this check the loop below would pass on an empty list, even if the mask had silenced
  // everything.
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_EQ(0u, l.find("_TapiPrintNetworkInfo")) << l;
}

TEST(TapiDebugConfig, SwitchesSetTheirItemsAndPrint) {
  Lines lines, queries;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    // Three different values are used, so a switch that wrote to another one's item would show up
    // in both the queries and the printed lines.
    EXPECT_TRUE(_TapiSetConfigAO(1));
    EXPECT_TRUE(_TapiSetConfigSecondaryPDPC(2));
    EXPECT_TRUE(_TapiSetConfigCiphering(3));
    capture::Reset();
    _TapiPrintConfigInfo(SYS_DEBUG_CODE(TAPI_DEBUG_CONFIG, MID_TAPI));
    lines = TapiLines();
    // The qualification is needed: the unqualified name would find the type alias declared above
    // rather than the harness function.
    queries = teltest::Lines({"TapiConfigSetQuery"});
  });
  // In the expected queries the first number is the item and the last the value set, so the three
  // switches map to items 64, 66 and 67.
  EXPECT_EQ((Lines{"TapiConfigSetQuery(64,0,1)", "TapiConfigSetQuery(66,0,2)",
                   "TapiConfigSetQuery(67,0,3)"}),
            queries);
  EXPECT_EQ((Lines{"AOMode = 1\n", "secondaryPDPC = 2\n", "ciphering = 3\n"}), lines);
}

// ---- NITZ history -------------------------------------------------------------------------------

// The platform with a RAM volume holding "/Debug", the clock at
// 2009-03-04 05:06:07 local time, debug level 1.
void BootWithHistory() {
  // The order matters: the file manager must exist before a volume is mounted, and the volume
  // before its directory is created. The debug level is raised only once the file system and the
  // clock are ready.
  BootTelephony();
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
  TmDateTime now{2009, 3, 4, 5, 6, 7};
  // A fixed clock makes the time stamp in front of every record a constant, which kPrefix relies
  // on.
  TASK_ASSERT(ASSERT_TRUE(TmSetLocalTime(&now)));
  _SysSetDebugLevel(1);
  // Set after the preparation above, so the baseline includes what the set-up itself allocated.
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files
}

// The registered network 214-04 on GSM, as the service's network context
// holds it.
void Registered(TapiNetworkContext* ctx) {
  ctx->networkInfo.systemId.systemType = TAPI_SYSTEM_GSM;
  // The country code sits in the upper 16 bits and the network code in the lower ones: (214 << 16)
  // | 4 is 14024708, which the history prints as [214][004].
  ctx->networkInfo.systemId.systemId = (214u << 16) | 4u;
}

// Expected once, ahead of the first record. The text ends in a space and kPrefix begins with a
// newline, so the record starts on a line of its own.
const std::string kStart = "\n\n--------   Start to record NITZ history after rebooting ";
// Holds only together with the clock set in BootWithHistory() and the network set in Registered();
// changing either means changing this text.
const std::string kPrefix = "\n[2009/03/04 - 05:06:07][Curr N/W - SysType:  5, SysId:[214][004]] ";

// The four flags say which parts the network supplied, and text is the expected end of the record
// after the start line and prefix. The name serves only to label the case.
struct NitzCase {
  const char* name;
  BOOL time, zone, dls, identity;
  const char* text;
};
void PrintTo(const NitzCase& c, std::ostream* os) { *os << c.name; }

class TapiNitzRecord : public ::testing::TestWithParam<NitzCase> {};

TEST_P(TapiNitzRecord, TextFollowsWhatTheNetworkGave) {
  const NitzCase c = GetParam();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  std::string content;
  RunInKernel([&] {
    BootWithHistory();
    TapiNetworkNITZInfo n;
    // With everything zeroed first, the cases differ in nothing but their four flags.
    std::memset(&n, 0, sizeof n);
    n.bNetworkTimeAvail = c.time;
    n.bNetworkTimeZoneAvail = c.zone;
    n.bNetworkDLSAvail = c.dls;
    n.bNetworkIdentityAvail = c.identity;
    // The full data is filled in for every case, so a part whose flag is off must be left out
    // because of the flag, not because it is blank. Hour 3 differs from the clock's 5, which tells
    // the network time from the local time stamp. Year 9 is expected as 2009.
    n.networkTimeZone =
        TapiNetworkTimeAndZone{9, 3, 4, 3, 6, 7, 8, TAPI_NETWORK_DLS_ADJ_PLUS_ONE_HOUR};
    std::strcpy(n.szShortName, "HN");
    std::strcpy(n.szLongName, "Home Net");
    // The data goes in through the indication, so the test also covers its way into the network
    // context that is read next.
    TASK_ASSERT(ASSERT_TRUE(OemTapiNetworkNITZInfoInd(&n)));  // the service keeps it
    TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
    Registered(ctx);
    // The record is made from the context and not from n, so it must come after both the
    // indication and Registered().
    _TapiMakeNITZRecord(ctx);
    content = fmfiles::ReadFile(TAPI_NITZ_HISTORY_FILE);
    // Recording is switched off once the file has been read, so nothing more is added while the
    // run ends.
    _SysSetDebugLevel(0);
  });
  EXPECT_EQ(kStart + kPrefix + c.text, content);
}

// The flags do not act independently. Time brings the zone with it: "TimeOnly" has zone FALSE yet
// expects TZ 8. Daylight saving counts only beside a time or a zone: "NameOnly" sets dls but
// expects N/A, and "Nothing" sets it and still expects "[No NITZ Info.]". The spacing also
// differs, "DLS: N/A" when only that part is absent and "DLS : N/A" without time and zone, and the
// comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Table, TapiNitzRecord,
    ::testing::Values(
        NitzCase{
            "TimeDlsName", TRUE, FALSE, TRUE, TRUE,
            "[NITZ Info][2009/03/04 - 03:06:07][TZ :   8][DLS : 1][NetworkName : (S)HN, (L)Home "
            "Net]"},
        NitzCase{"TimeDls", TRUE, TRUE, TRUE, FALSE,
                 "[NITZ Info][2009/03/04 - 03:06:07][TZ :   8][DLS : 1][NetworkName : N/A]"},
        NitzCase{
            "TimeName", TRUE, TRUE, FALSE, TRUE,
            "[NITZ Info][2009/03/04 - 03:06:07][TZ :   8][DLS: N/A][NetworkName : (S)HN, (L)Home "
            "Net]"},
        NitzCase{"TimeOnly", TRUE, FALSE, FALSE, FALSE,
                 "[NITZ Info][2009/03/04 - 03:06:07][TZ :   8][DLS: N/A][NetworkName : N/A]"},
        NitzCase{"ZoneDlsName", FALSE, TRUE, TRUE, TRUE,
                 "[NITZ Info][No Time info.][TZ :   8][DLS : 1][NetworkName : (S)HN, (L)Home Net]"},
        NitzCase{"ZoneDls", FALSE, TRUE, TRUE, FALSE,
                 "[NITZ Info][No Time info.][TZ :   8][DLS : 1][NetworkName : N/A]"},
        NitzCase{
            "ZoneName", FALSE, TRUE, FALSE, TRUE,
            "[NITZ Info][No Time info.][TZ :   8][DLS: N/A][NetworkName : (S)HN, (L)Home Net]"},
        NitzCase{"ZoneOnly", FALSE, TRUE, FALSE, FALSE,
                 "[NITZ Info][No Time info.][TZ :   8][DLS: N/A][NetworkName : N/A]"},
        NitzCase{
            "NameOnly", FALSE, FALSE, TRUE, TRUE,
            "[NITZ Info][No Time info.][TZ : N/A][DLS : N/A][NetworkName : (S)HN, (L)Home Net]"},
        NitzCase{"Nothing", FALSE, FALSE, TRUE, FALSE, "[No NITZ Info.]"}));

TEST(TapiNitzHistory, StartLineComesOnlyBeforeTheFirstRecord) {
  std::string content;
  RunInKernel([&] {
    BootWithHistory();
    TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
    Registered(ctx);
    __TapiMakePhoneRecord(ctx, "one");
    __TapiMakePhoneRecord(ctx, "two");
    // An empty or null text must add nothing, not even a prefix, so the expected content ends
    // after "two".
    __TapiMakePhoneRecord(ctx, "");
    __TapiMakePhoneRecord(ctx, nullptr);
    content = fmfiles::ReadFile(TAPI_NITZ_HISTORY_FILE);
    _SysSetDebugLevel(0);
  });
  EXPECT_EQ(kStart + kPrefix + "one" + kPrefix + "two", content);
}

// The field existing is the size of the file in bytes before the new record, and kept says whether
// that content must survive.
struct SizeCase {
  const char* name;
  size_t existing;
  bool kept;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TapiNitzRestart : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TapiNitzRestart, FileStartsAgainPastItsSize) {
  const SizeCase c = GetParam();
  std::string content;
  RunInKernel([&] {
    BootWithHistory();
    // The old content is plain filler, so any of it left in the file is easy to tell from the new
    // record.
    TASK_ASSERT(
        ASSERT_TRUE(fmfiles::WriteFile(TAPI_NITZ_HISTORY_FILE, std::string(c.existing, 'x'))));
    TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
    Registered(ctx);
    // With this flag TRUE no start line is written, which leaves just the old content, if kept,
    // and the new record to compare.
    ctx->bFirstNITZ = TRUE;
    __TapiMakePhoneRecord(ctx, "next");
    content = fmfiles::ReadFile(TAPI_NITZ_HISTORY_FILE);
    _SysSetDebugLevel(0);
  });
  // For 20480 bytes the filler stays and the record follows it; for 20481 the record is all that
  // remains.
  EXPECT_EQ((c.kept ? std::string(c.existing, 'x') : std::string()) + kPrefix + "next", content);
}

// The two sizes are neighbours on either side of the limit: a file of exactly 20480 bytes is still
// appended to, and one byte more empties it.
INSTANTIATE_TEST_SUITE_P(Cases, TapiNitzRestart,
                         ::testing::Values(SizeCase{"AppendedAt20480Bytes", 20480, true},
                                           SizeCase{"EmptiedAt20481Bytes", 20481, false}));

TEST(TapiNitzHistory, NothingIsWrittenAtDebugLevel0) {
  std::string content;
  RunInKernel([&] {
    BootWithHistory();
    // Lowered after the boot helper, which sets level 1, and before either record call.
    _SysSetDebugLevel(0);
    TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
    Registered(ctx);
    // Marks the network name as given, so that there is something to record and only the debug
    // level can hold it back.
    ctx->nitzInfo.bNetworkIdentityAvail = TRUE;
    _TapiMakeNITZRecord(ctx);
    // The inner function is called directly as well, so a level check made only in
    // _TapiMakeNITZRecord() would not be enough.
    __TapiMakePhoneRecord(ctx, "direct");
    content = fmfiles::ReadFile(TAPI_NITZ_HISTORY_FILE);
  });
  // The expected marker stands for a file that was never created, which is stricter than finding
  // it empty.
  EXPECT_EQ("<absent>", content);
}

// A text that would make a line of 300 characters or more is a fault of the
// caller: reported, and the line cut to 299.
TEST(TapiNitzHistory, OverlongLineIsReportedAndCut) {
  // The report has to return to the code that raised it, so that the cut line is still written and
  // can be measured.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // Announced before the run, so that this one report is not taken for a failure of the test.
  capture::ExpectReports(ASSERTION_ASSERT, "nitz history line < 300");
  std::string content;
  RunInKernel([&] {
    BootWithHistory();
    TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
    Registered(ctx);
    // Leaves out the start line, so the file size checked below is that of the one record line.
    ctx->bFirstNITZ = TRUE;
    // The 400 characters alone exceed the limit, even before the prefix is added.
    __TapiMakePhoneRecord(ctx, std::string(400, 'z').c_str());
    content = fmfiles::ReadFile(TAPI_NITZ_HISTORY_FILE);
    _SysSetDebugLevel(0);
  });
  // The prefix counts towards the 299 characters, so the text itself is cut to less than that.
  EXPECT_EQ(299u, content.size());
  // One overlong line must raise a single report, not one for each step that handles it.
  EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_ASSERT).size());
}

}  // namespace
