// Assertion reports: the macros' texts, the non-fatal path at debug level 0,
// the fatal path at level 1 (freeze, reset, report as the stop text), the
// saved message, the break table and the modem CPU's notice.
#include <gtest/gtest.h>

#include <string>

#include "Capture.h"
#include "Harness.h"
#include "SysBase.h"
#include "SysTestHooks.h"
#include "board/Board.h"

namespace {

int Checked(int x) {
  if (!REQUIRE(x == 1)) return -1;
  return 0;
}

TEST(SysAssert, MacrosYieldTheConditionAndReportTheirText) {
  capture::ExpectReports(ASSERTION_ASSERT, "v == 3");
  capture::ExpectReports(ASSERTION_CHECK, "v < 0");
  capture::ExpectReports(ASSERTION_ENSURE, "v > 5");
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::Reset();
  int v = 2;
  EXPECT_NE(REQUIRE(v == 2), 0);
  EXPECT_EQ(ASSERT(v == 3), 0);
  EXPECT_EQ(ENSURE(v > 5), 0);
  EXPECT_EQ(CHECK(v < 0), 0);
  NEVER_GET_HERE();
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].kind, ASSERTION_ASSERT);
  EXPECT_EQ(r[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(r[0].expression, "v == 3");
  EXPECT_EQ(r[1].kindName, "ASSERTION_ENSURE");
  EXPECT_EQ(r[2].kindName, "ASSERTION_CHECK");
  EXPECT_EQ(r[2].expression, "v < 0");
  EXPECT_EQ(r[3].kind, ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(r[3].expression, "NEVER_GET_HERE");
  EXPECT_EQ(r[3].file, __FILE__);
  EXPECT_FALSE(r[3].fatal);
}

TEST(SysAssert, LevelZeroReportReturnsAndPrintsNothing) {
  capture::ExpectReports(ASSERTION_REQUIRE, "x == 1");
  KnStopReason stop = RunInKernel([] {
    capture::Reset();
    _SysSaveAssertMsg("value %d\n", 7);
    EXPECT_EQ(Checked(5), -1);  // returned with the failure value
    EXPECT_TRUE(capture::UartLines().empty());
    EXPECT_TRUE(capture::DebugLines().empty());
    ASSERT_EQ(capture::Reports().size(), 1u);
    // The next report still carries the last saved message.
    EXPECT_EQ(Checked(6), -1);
    EXPECT_EQ(capture::Reports()[1].message, "value 7\n");
  });
  EXPECT_EQ(stop, KN_STOP_IDLE);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_POWER_NONE);
}

bool gReturned = false;
int gLine = 0;

TEST(SysAssert, LevelOneReportNeverReturnsAndResetsWithTheReportText) {
  capture::ExpectReports(ASSERTION_REQUIRE, "1 + 1 == 3");
  BoardUartSetMuted(true);
  KnStopReason stop = RunInKernel(KN_STOP_RESET, [] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSaveAssertMsg("Mutex name = %s\n", "FlashMutex");
    gLine = __LINE__ + 1;
    REQUIRE(1 + 1 == 3);
    gReturned = true;
  });
  EXPECT_EQ(stop, KN_STOP_RESET);
  EXPECT_FALSE(gReturned);
  std::string expected = std::string("ASSERTION_REQUIRE:1 + 1 == 3 failed. (file ") + __FILE__ +
                         ", line " + std::to_string(gLine) + ")\nMutex name = FlashMutex\n\n";
  EXPECT_EQ(std::string(KnLastStopText()), expected);
  EXPECT_EQ(std::string(_SysGetFatalReport()), expected);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_RESET);
  EXPECT_TRUE(_SysIsExceptionState());
  EXPECT_EQ(_SysGetExceptionCount(), 1u);
  // The report reached the debug UART through the exception-time print.
  bool seen = false;
  for (auto& l : BoardUartLines())
    seen |= l.find("EXCEPTION > ASSERTION_REQUIRE:1 + 1 == 3") != std::string::npos;
  EXPECT_TRUE(seen);
}

bool gMutexesDisabled = false;

TEST(SysAssert, FatalReportDisablesMutexesThroughTheOsSeam) {
  capture::ExpectReports(ASSERTION_CHECK, "false");
  BoardUartSetMuted(true);
  static const SysOsSeam seam{nullptr, nullptr, nullptr, nullptr, [] { gMutexesDisabled = true; }};
  KnStopReason stop = RunInKernel(KN_STOP_RESET, [] {
    _SysSetOsSeam(&seam);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    CHECK(false);
  });
  EXPECT_EQ(stop, KN_STOP_RESET);
  EXPECT_TRUE(gMutexesDisabled);
}

TEST(SysAssert, ReturnPolicyLetsAFatalReportReturn) {
  capture::ExpectReports(ASSERTION_REQUIRE, "x == 1");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  KnStopReason stop = RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    EXPECT_EQ(Checked(0), -1);
    gReturned = true;
  });
  EXPECT_EQ(stop, KN_STOP_IDLE);
  EXPECT_TRUE(gReturned);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].fatal);
}

TEST(SysAssert, SavedMessageIsCutAt1023Characters) {
  std::string big(3000, 'm');
  _SysSaveAssertMsg("%s", big.c_str());
  EXPECT_EQ(std::string(_SysGetSavedAssertMsg()), big.substr(0, 1023));
}

TEST(SysAssert, BreakpointStopsTheTargetOnlyForAssert) {
  KnStopReason stop = RunInKernel(KN_STOP_FAULT, [] {
    _SysAssertBreakpoint(ASSERTION_REQUIRE);  // returns
    gReturned = true;
    _SysAssertBreakpoint(ASSERTION_ASSERT);
    gReturned = false;
  });
  EXPECT_EQ(stop, KN_STOP_FAULT);
  EXPECT_TRUE(gReturned);
}

TEST(SysAssert, SubCpuExceptionReportsAssertZeroWithItsMessage) {
  capture::ExpectReports(ASSERTION_ASSERT, "0");
  capture::Reset();
  _SysInformSubCpuExceptionState();
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(r[0].expression, "0");
  EXPECT_EQ(r[0].message, "Sub CPU exception occurred!");
}

}  // namespace

namespace {

TEST(SysAssert, FatalReportDuringAFatalReportResetsAtOnceKeepingTheFirst) {
  capture::ExpectReports(ASSERTION_ASSERT, "!\"second\"");
  capture::ExpectReports(ASSERTION_ENSURE, "false");
  BoardUartSetMuted(true);
  // The crash information output itself fails a check.
  _SysSetFatalDebugCallback([](const char*) { ASSERT(!"second"); });
  KnStopReason stop = RunInKernel(KN_STOP_RESET, [] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSaveAssertMsg("first\n");
    ENSURE(false);
  });
  EXPECT_EQ(stop, KN_STOP_RESET);
  EXPECT_EQ(_SysGetExceptionCount(), 2u);
  std::string text = KnLastStopText();
  EXPECT_EQ(text.rfind("ASSERTION_ENSURE:false failed.", 0), 0u) << text;
  EXPECT_EQ(std::string(_SysGetFatalReport()), text);
}

}  // namespace
