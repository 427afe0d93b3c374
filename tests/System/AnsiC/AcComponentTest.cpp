// The layer's component: registration under CID_ANSIC, slots in order,
// unhandled actions.
#include <gtest/gtest.h>

#include <cstring>

#include "AnsiC.h"
#include "Capture.h"

namespace {

// Runs one whole life cycle, create, use, delete, so CID_ANSIC answers null again when the test
// ends.
TEST(AcComponent, CreateRegistersTheTableUnderCidAnsic) {
  ASSERT_TRUE(AcDispatch(DLL_CREATE, 0, 0, nullptr));
  auto* table = static_cast<EAnsiC*>(SysGetInterface(CID_ANSIC));
  // ASSERT, because the calls below go through this pointer.
  ASSERT_EQ(table, &gEAnsiC);
  EXPECT_EQ(gAnsiC.refCount, 1u);
  EXPECT_EQ(table->Strlen("abcd"), 4u);
  EXPECT_EQ(table->StrcpyEx, &AcStrcpyEx);
  EXPECT_EQ(table->SprintfSEx, &AcSprintfSEx);
  EXPECT_EQ(table->MultiCos, &AcMultiCos);
  char buf[8];
  EXPECT_EQ(table->Snprintf(buf, sizeof buf, "%d", 42), 2);
  EXPECT_STREQ(buf, "42");
  EXPECT_EQ(SysGetVtbl(AnsiC, CID_ANSIC), &gEAnsiC);
  EXPECT_TRUE(AcDispatch(DLL_DELETE, 0, 0, nullptr));
  EXPECT_EQ(SysGetInterface(CID_ANSIC), nullptr);
}

// DLL_STOP serves as the unhandled action: the dispatcher answers false and files exactly one
// report. An unhandled action must not look like success to its caller.
TEST(AcComponent, OtherActionsAreNeverGetHere) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::Reset();
  EXPECT_FALSE(AcDispatch(DLL_STOP, 0, 0, nullptr));
  ASSERT_EQ(capture::Reports().size(), 1u);
  EXPECT_EQ(capture::Reports()[0].expression, "NEVER_GET_HERE");
}

}  // namespace
