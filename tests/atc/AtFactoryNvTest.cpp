// The factory test records over AT: the initial records, one step result
// with its history entry (also on a block never written), the resets of
// ids 98 and 99, the string forms of the process and fail records, the
// rolling history, long answers, the refusals (wrong form, id or item out of range)
// that write nothing, and the three broker commands with their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "AtTestSupport.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "rbm/Rbm.h"

namespace {

using attest::Command;
using attest::Lines;

std::string AllSteps(char result) {
  std::string s;
  char g[8];
  for (int k = 1; k <= 40; ++k) {
    std::snprintf(g, sizeof g, "%02d%c", k, result);
    s += g;
  }
  return s;
}

TEST(AtFactoryNv, InitialRecords) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+INITNV"), (Lines{"+INITNV:", "OK"}));
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + AllSteps('N'), "OK"}));
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{"+GETFULLHISTNV:", "OK"}));
    EXPECT_EQ(Command("AT+GETFULLFDATA"), (Lines{"+GETFULLFDATA:NNNN", "OK"}));
    nvi_factory_test_check_type process;
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM), 1));
    for (const nv_factory_item_type& spare : process.dummy_item) {
      EXPECT_EQ(spare.test_id, 0);
      EXPECT_EQ(spare.result, 0);
    }
  });
}

TEST(AtFactoryNv, StepResultGoesToItsEntryAndTheHistory) {
  attest::Run([] {
    // Never written: the records start from their initial state.
    EXPECT_EQ(Command("AT+SETTESTNV=5,P"), (Lines{"+SETTESTNV:05,P", "OK"}));
    std::string want = AllSteps('N');
    want[3 * 4 + 2] = 'P';
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + want, "OK"}));
    EXPECT_EQ(Command("AT+GETTESTNV=5"), (Lines{"+GETTESTNV:05,P", "OK"}));
    EXPECT_EQ(Command("AT+GETTESTNV=41"), (Lines{"+GETTESTNV:41,", "OK"}));
    // 98 resets steps 4 to 40 and is itself recorded in the history.
    Command("AT+SETTESTNV=3,F");
    EXPECT_EQ(Command("AT+SETTESTNV=98,P"), (Lines{"+SETTESTNV:98,P", "OK"}));
    want = AllSteps('N');
    want[2 * 3 + 2] = 'F';
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + want, "OK"}));
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{"+GETFULLHISTNV:05P03F98P", "OK"}));
    Command("AT+SETTESTNV=8,P");
    Command("AT+SETTESTNV=99,X");
    EXPECT_EQ(Factory_Process_Check_Read(3), 'F');
    EXPECT_EQ(Factory_Process_Check_Read(8), 'N');
  });
}

TEST(AtFactoryNv, RefusalsWriteNothing) {
  struct Case {
    const char* line;
    const char* final;
  } cases[] = {
      {"AT+SETTESTNV=41,P", "+CME ERROR: 3"}, {"AT+SETTESTNV=0,P", "+CME ERROR: 3"},
      {"AT+SETTESTNV=2,", "+CME ERROR: 3"},   {"AT+SETFDATA=5,A", "+CME ERROR: 3"},
      {"AT+GETFDATA=0", "+CME ERROR: 3"},     {"AT+GETTESTNV?", "+CME ERROR: 4"},
      {"AT+GETTESTNV=?", "+CME ERROR: 4"},    {"AT+INITNV=?", "+CME ERROR: 4"},
  };
  attest::Run([&] {
    Command("AT+INITNV");
    for (const Case& c : cases) EXPECT_EQ(Command(c.line), Lines{c.final}) << c.line;
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + AllSteps('N'), "OK"}));
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{"+GETFULLHISTNV:", "OK"}));
    EXPECT_EQ(Command("AT+GETFULLFDATA"), (Lines{"+GETFULLFDATA:NNNN", "OK"}));
  });
}

TEST(AtFactoryNv, StringForms) {
  attest::Run([] {
    Command("AT+INITNV");
    // Groups close at a non-digit; 0 and 41 are skipped, trailing digits form no group.
    EXPECT_EQ(Command("AT+SETFULLTESTNV=1P2P13F0Q41Z7"),
              (Lines{"+SETFULLTESTNV:1P2P13F0Q41Z7", "OK"}));
    std::string want = AllSteps('N');
    want[2] = 'P';
    want[5] = 'P';
    want[12 * 3 + 2] = 'F';
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + want, "OK"}));
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{"+GETFULLHISTNV:", "OK"}));

    EXPECT_EQ(Command("AT+SETFULLFDATA=01A02B"), (Lines{"+SETFULLFDATA:01A02B03N04N", "OK"}));
    EXPECT_EQ(Command("AT+SETFULLFDATA=01C05D03E04"), (Lines{"+SETFULLFDATA:01C02B03E04N", "OK"}));
    EXPECT_EQ(Command("AT+SETFDATA=4,Zulu"), (Lines{"+SETFDATA:04,Z", "OK"}));
    EXPECT_EQ(Command("AT+GETFDATA=2"), (Lines{"+GETFDATA:B", "OK"}));
    EXPECT_EQ(Command("AT+GETFULLFDATA"), (Lines{"+GETFULLFDATA:CBEZ", "OK"}));
  });
}

TEST(FactoryRecords, HistoryRollsAfterSixtyEntries) {
  attest::Run([] {
    InitFactoryTestNV();
    for (int i = 1; i <= 61; ++i) Factory_Process_Check(static_cast<UINT8>(i), 'P');
    nvi_factory_history_type h;
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(&h, NV_FACTORY_TEST_HISTORY), 1));
    EXPECT_EQ(h.factory_item[0].test_id, 2);  // the oldest (1) dropped
    EXPECT_EQ(h.factory_item[59].test_id, 61);
    // Ids above 40 go to the history only.
    EXPECT_EQ(Factory_Process_Check_Read(40), 'P');
    EXPECT_EQ(Factory_Process_Check_Read(41), 0);
    FullEreaseHistoryNV();
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{"+GETFULLHISTNV:", "OK"}));
    EXPECT_EQ(Factory_Process_Check_Read(40), 'P');
  });
}

// Ids above 99 take three digits in the history's answer; a long
// string form comes back whole.
TEST(AtFactoryNv, LongAnswersComeWhole) {
  attest::Run([] {
    InitFactoryTestNV();
    std::string want = "+GETFULLHISTNV:";
    for (int i = 0; i < 60; ++i) {
      Factory_Process_Check(static_cast<UINT8>(200 + i % 50), 'F');
      want += std::to_string(200 + i % 50) + "F";
    }
    EXPECT_EQ(Command("AT+GETFULLHISTNV"), (Lines{want, "OK"}));
    const std::string groups = AllSteps('P');  // 01P02P...40P
    EXPECT_EQ(Command("AT+SETFULLTESTNV=" + groups), (Lines{"+SETFULLTESTNV:" + groups, "OK"}));
    EXPECT_EQ(Command("AT+GETFULLTESTNV"), (Lines{"+GETFULLTESTNV:" + AllSteps('P'), "OK"}));
  });
}

TEST(AtFactoryNv, BrokerCommands) {
  attest::Run([] {
    RbmReset();
    RbmSetPfsSize(true, 0);
    EXPECT_EQ(Command("AT+PFS"), (Lines{"+PFS:0", "OK"}));
    RbmSetPfsSize(true, 18446744073709551615ull);
    EXPECT_EQ(Command("AT+PFS?"), (Lines{"+PFS:18446744073709551615", "OK"}));
    RbmSetPfsSize(false, 0);
    EXPECT_EQ(Command("AT+PFS=?"), Lines{"+CME ERROR: 0"});

    RbmSetProfiles({"home", "work"}, 1);
    EXPECT_EQ(Command("AT+PROF=?"), (Lines{"+PROF:home", "+PROF:work", "OK"}));
    EXPECT_EQ(Command("AT+PROF=\"name\"x\"\""), Lines{"OK"});
    RbmSetProfileDataResult(0);
    EXPECT_EQ(Command("AT+PROF=abc"), Lines{"+CME ERROR: 0"});
    EXPECT_EQ(Command("AT+PROF?"), Lines{"+CME ERROR: 0"});  // no parameter: nothing sent
    const Lines calls = RbmCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SendProfileData namex"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SendProfileData abc"), 1);
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string& c) { return c.rfind("SendProfileData", 0) == 0; }),
        2);

    RbmSetDevConInfo(true, "USB:PC");
    EXPECT_EQ(Command("AT+DEVCONINFO"), (Lines{"+DEVCONINFO:USB:PC", "OK"}));
    RbmSetDevConInfo(false, "");
    EXPECT_EQ(Command("AT+DEVCONINFO"), Lines{"+CME ERROR: 0"});
  });
}

}  // namespace
