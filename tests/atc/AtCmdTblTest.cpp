// The maker's command table: its shape (one extended row per name, the
// options, the range entries the interpreter built from validParms, the
// closing zero row), the kit's demonstration row reached through the AT
// command task, and the parameter count of a row checked before its
// handler runs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "AtTestSupport.h"
#include "at_CsTeam.h"

namespace {

using attest::Command;
using attest::Lines;

TEST(AtCmdTbl, RowsAreExtendedUniqueAndRangedByValidParms) {
  attest::Run([] {
    std::set<std::string> names;
    const int rows = AT_CmdTblRows();
    EXPECT_EQ(rows, 9 + 93);  // the kit's rows used here, then the maker's
    for (int i = 0; i < rows; ++i) {
      const AT_Cmd_t& r = atCmdTbl[i];
      EXPECT_TRUE(names.insert(r.cmdName).second) << r.cmdName;
      EXPECT_EQ(r.cmdType, AT_CMDTYPE_EXTENDED) << r.cmdName;
      EXPECT_EQ(r.options, std::strcmp(r.cmdName, "+PROF") == 0 ? 5 : 3) << r.cmdName;
      EXPECT_LE(r.minParms, r.maxParms) << r.cmdName;
      EXPECT_EQ(r.rangeIdx == AT_RANGE_NOVALIDPARMS, r.validParms[0] == 0) << r.cmdName;
    }
    EXPECT_EQ(atCmdTbl[rows].cmdName, nullptr);
    EXPECT_EQ(atCmdTbl[rows].cmdHndlr, nullptr);
    // The maker's rows follow the kit's in the given order.
    EXPECT_STREQ(atCmdTbl[9].cmdName, "+SETTESTNV");
    EXPECT_STREQ(atCmdTbl[rows - 1].cmdName, "+KEYSHORT");
  });
}

TEST(AtCmdTbl, DemonstrationRowPrintsItsParameters) {
  attest::Run([] {
    EXPECT_EQ(Command("AT*MDEMO=one,,three"),
              (Lines{"Command is *MDEMO", "P1=one", "P2=NULL", "P3=three", "OK"}));
    EXPECT_EQ(Command("AT*MDEMO"),
              (Lines{"Command is *MDEMO", "P1=NULL", "P2=NULL", "P3=NULL", "OK"}));
    // Four parameters are more than the row's three: refused, nothing printed.
    EXPECT_EQ(Command("AT*MDEMO=1,2,3,4"), Lines{"ERROR"});
  });
}

}  // namespace
