// Tests of the image's built-in dispatch table: its 51 rows in their order,
// the default pseudo DLLs started from it without an information file, a
// row whose module this program does not link (its entry is null, and the
// look-up reports it), and a test's own modules, which take the place of
// the table's module of their DID only while the test has them installed.
//
// This program links the code of one module of the table, the sub-shell's
// (its entry is defined here); every other row's entry is null in it.
#include <gtest/gtest.h>

#include <iterator>

#include "Capture.h"
#include "DllTestSupport.h"
#include "PseudoDlls.h"

using namespace dlltest;

namespace {

int gSubShellStarts = 0;

}  // namespace

// The sub-shell as this program's image links it.
BOOL SubShellDispatch(UINT32 action, ULONG, ULONG, void*) {
  if (action == DLL_START) ++gSubShellStarts;
  return action == DLL_CREATE || action == DLL_START || action == DLL_DELETE;
}

namespace {

// The table's DIDs in their order.
constexpr DID kTableDids[DLL_BUILT_IN_ROWS] = {
    0x111300, 0x111000, 0x111009, 0x111820, 0x111004, 0x111005, 0x111007, 0x111006, 0x111008,
    0x111010, 0x111020, 0x111060, 0x111175, 0x111095, 0x111050, 0x111040, 0x111100, 0x111110,
    0x111112, 0x111144, 0x111210, 0x111200, 0x111030, 0x111240, 0x111270, 0x111130, 0x111260,
    0x111090, 0x111094, 0x111430, 0x111420, 0x111144, 0x700,    0x111162, 0x111220, 0x111250,
    0x111299, 0x111275, 0x111800, 0x111103, 0x111896, 0x111898, 0x111350, 0x111355, 0x111360,
    0x111365, 0x111375, 0x111370, 0x111940, 0x111950, 0x111960};
constexpr int kSubShellRow = 5;

TEST(DllBuiltIn, TheTableHasItsRowsInTheirOrderAndOnlyTheLinkedEntries) {
  for (int i = 0; i < DLL_BUILT_IN_ROWS; ++i) {
    DID did = 0;
    EcomDispatch entry = nullptr;
    ASSERT_TRUE(_DllGetBuiltInRow(i, &did, &entry)) << i;
    EXPECT_EQ(did, kTableDids[i]) << "row " << i;
    // Only the sub-shell's code is in this program.
    EXPECT_EQ(entry != nullptr, i == kSubShellRow) << "row " << i;
  }
  EcomDispatch entry = nullptr;
  _DllGetBuiltInRow(kSubShellRow, nullptr, &entry);
  EXPECT_EQ(entry, SubShellDispatch);
  EXPECT_FALSE(_DllGetBuiltInRow(DLL_BUILT_IN_ROWS, nullptr, nullptr));
  EXPECT_FALSE(_DllGetBuiltInRow(-1, nullptr, nullptr));
}

TEST(DllBuiltIn, DefaultPseudoDllWithoutInformationFileStartsFromTheTable) {
  capture::ExpectReports(capture::kFatalPrint, "Finding DIF");
  RunDll([] {
    gSubShellStarts = 0;
    EXPECT_TRUE(__DllExecute(0x111005, DID_ORVEL_BUILT_IN));
    const LdtEntry* p = __DllViewLdtEntry(0x111005);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_TRUE(p->bStandAlone);
    EXPECT_EQ(p->type, DLL_TYPE_BUILT_IN_BIT);
    EXPECT_EQ(p->loadedInfo.pDispatch, SubShellDispatch);
    EXPECT_TRUE(DllIsAccessible(0x111005));
    EXPECT_EQ(DllCallDispatch(0x111005, DLL_START, 0, 0, nullptr), TRUE);
    EXPECT_EQ(gSubShellStarts, 1);
    _OsPushCallerDID(0x111005);
    EXPECT_TRUE(__DllExit(0x111005));
    _OsPopCallerDID();
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_FALSE(__DllExistsLdtEntry(0x111005));
    // A module that is neither a default pseudo DLL nor has a file.
    SysSetLastError(0);
    EXPECT_FALSE(__DllExecute(0x111104, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_FILE_OPEN);
  });
}

// A default pseudo DLL whose code the program does not link: its row is
// there with no entry; starting it is reported (the row, then the image
// that lacks the module) and fails, and nothing of it stays in the
// loaded-module table.
TEST(DllBuiltIn, ARowWithoutItsModuleIsReportedAndNothingStarts) {
  capture::ExpectReports(capture::kFatalPrint, "Finding DIF");
  capture::ExpectReports(ASSERTION_REQUIRE, "mDidDispatchTable[i].pDispatch != NULL");
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "did=0x00111300");
  RunDll([] {
    EXPECT_FALSE(__DllExecute(0x111300, DID_ORVEL_BUILT_IN));
    EXPECT_FALSE(__DllExistsLdtEntry(0x111300));
    EXPECT_FALSE(DllIsAccessible(0x111300));
    int reports = 0;
    for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
      reports += r.expression == "mDidDispatchTable[i].pDispatch != NULL" ? 1 : 0;
    EXPECT_EQ(reports, 1);
  });
}

// A test's module takes the place of the table's module of its DID (a
// test's peer in place of an application) while it is installed: the
// test's entry is the one started and called; once removed, the table's
// module starts again.
TEST(DllBuiltIn, ATestsModuleTakesThePlaceOfTheTablesOnlyWhileInstalled) {
  capture::ExpectReports(capture::kFatalPrint, "Finding DIF");
  RunDll([] {
    gSubShellStarts = 0;
    TestModule& peer = AddPseudo(0, 0x111005);
    EXPECT_TRUE(__DllExecute(0x111005, DID_ORVEL_BUILT_IN));
    const LdtEntry* p = __DllViewLdtEntry(0x111005);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_EQ(p->loadedInfo.pDispatch, DispatchOf(0));
    EXPECT_EQ(peer.creates, 1);
    DllCallDispatch(0x111005, DLL_START, 0, 0, nullptr);
    EXPECT_EQ(gSubShellStarts, 0);
    _OsPushCallerDID(0x111005);
    EXPECT_TRUE(__DllExit(0x111005));
    _OsPopCallerDID();
    EXPECT_EQ(peer.deletes, 1);
    EXPECT_EQ(DrainEvents(), 1);

    testsupport::RemovePseudoDlls();
    EXPECT_TRUE(__DllExecute(0x111005, DID_ORVEL_BUILT_IN));
    p = __DllViewLdtEntry(0x111005);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_EQ(p->loadedInfo.pDispatch, SubShellDispatch);
    EXPECT_EQ(DllCallDispatch(0x111005, DLL_START, 0, 0, nullptr), TRUE);
    EXPECT_EQ(gSubShellStarts, 1);
    _OsPushCallerDID(0x111005);
    EXPECT_TRUE(__DllExit(0x111005));
    _OsPopCallerDID();
    EXPECT_EQ(DrainEvents(), 1);
  });
}

}  // namespace
