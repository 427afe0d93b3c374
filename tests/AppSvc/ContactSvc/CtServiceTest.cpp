// The contacts service around its records: stopping the service (the SIM
// phonebook's session closes, its caches stay), the notify callback that
// a null registration removes, and the start-up's pre-load file without
// entries, its card change that drops the mirrored SIM rows and the name
// order the operator country chooses.
#include <gtest/gtest.h>

#include <string>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "CtTestEnv.h"
#include "FmTestFiles.h"
#include "NvItemIds.h"
#include "NvMgr.h"

using namespace cttest;

namespace {

TEST(CtService, StopClosesTheSimSessionAndKeepsItsCaches) {
  RunCt([]() {
    Sim().Install(5);
    Sim().SetAdn(1, "Kept", "0123");
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, ghCtSIM));
    EXPECT_TRUE(CtSvcStop());
    EXPECT_EQ(INVALID_HOBJ, ghCtSIM) << "the session is closed";
    CtSimStateInfo* st = CtSimGetStateInfo();
    TASK_ASSERT(ASSERT_NE(nullptr, st->simInfo[CT_SIM_ADN].pSimRecordInfo));
    EXPECT_EQ(5, st->simInfo[CT_SIM_ADN].recordCount);
    CtSimRecord s;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 1, &s)));
    EXPECT_STREQ("Kept", s.xdnRecord.szName);
  });
}

TEST(CtService, NullNotifyRegistrationReportsToNobody) {
  RunCt([]() {
    Sim().Install(5);
    static int heard = 0;
    EXPECT_TRUE(CtDbRegisterNotifyCb([](void*, CtDbOpRet) { heard++; }, nullptr));
    CtDbReportSimResult(CT_DB_OP_SUCCESS);
    EXPECT_EQ(1, heard);
    EXPECT_TRUE(CtDbRegisterNotifyCb(nullptr, nullptr));
    CtRecord r = Phone("Sim", {"555"});
    r.recordType = CT_RECORD_TYPE_ADN;
    r.index = 2;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    SimRunQuiet();
    EXPECT_EQ("1", Value("select count(*) from contact where devtype=1"));
    EXPECT_EQ(1, heard);
  });
}

std::string Ucs2(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// A pre-load file with no entries counts as done: the flag is set and the
// file is not asked for again.
TEST(CtStartup, PreloadFileWithoutEntriesIsDoneOnce) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    TASK_ASSERT(ASSERT_TRUE(WriteBytes(CT_PRELOAD_FILE, Ucs2(u"Name\tNumber\tRO\tSD\n0\t\n"))));
    EXPECT_TRUE(_CtDbAddPreLoadedContactEntries());
    EXPECT_TRUE(CtDbInit());
    EXPECT_EQ(1, _CtGetDefaultContactFlag());
    EXPECT_EQ("0", Value("select count(*) from contact"));
    SimRunQuiet();
    // A missing file leaves the flag to the next start.
    TASK_ASSERT(ASSERT_TRUE(FmRemoveFile(CT_PRELOAD_FILE)));
    EXPECT_FALSE(_CtDbAddPreLoadedContactEntries());
  });
}

// A card other than the one seen before: the rows mirrored from the old
// card go (phone rows stay), its FDN list and SIM groups are read anew and
// the gesture-unlock entries of the speed-dial slots are reset. The
// operator country chooses the name order while the default groups are
// made: last name first for 10 and 32.
struct CountryOrder {
  int country;
  int order;
};
class CtStartupCountry : public ::testing::TestWithParam<CountryOrder> {};

TEST_P(CtStartupCountry, ChangedCardDropsTheMirroredRowsAndTheCountryChoosesTheNameOrder) {
  const CountryOrder c = GetParam();
  RunCt([&]() {
    InsertSimCard(GsmCard(0x2A));
    _NvTestOverrideInt(NV_SI_OPERATOR_COUNTRY, c.country);
    CtRecord phone = Phone("Phone", {"0401"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&phone)));
    for (const char* sql :
         {"insert into contact (id, devtype, display_name) values (3, 1, 'Old card')",
          "insert into fdn_contact (id, devtype, display_name) values (1, 3, 'Old FDN')",
          "insert into groups (id, devtype, name) values (0, 1, 'Old group')"})
      EXPECT_GE(Db2Query("%s", sql), 0) << sql;
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(
        fmfiles::WriteFile("/Registry/SettingGestureUnlock.ini",
                           "[Inputchar_4]\nunlockmode=28\nSelectedFlag=1\nDBIndex=3\n")));
    EXPECT_TRUE(CtDbInit());
    EXPECT_EQ("0|Phone\n", Rows("select devtype, display_name from contact"));
    EXPECT_EQ("0|0\n", Rows("select (select count(*) from fdn_contact), (select count(*) from "
                            "groups where devtype=1)"));
    EXPECT_EQ("[Inputchar_4]\nunlockmode=-1\nSelectedFlag=0\nDBIndex=-1\n",
              fmfiles::ReadFile("/Registry/SettingGestureUnlock.ini"));
    EXPECT_EQ(c.order, NvGetInt(NV_SI_CT_VIEW_ORDER));
    SimRunQuiet();
  });
}

INSTANTIATE_TEST_SUITE_P(Countries, CtStartupCountry,
                         ::testing::Values(CountryOrder{10, 1}, CountryOrder{32, 1},
                                           CountryOrder{5, 0}));

}  // namespace
