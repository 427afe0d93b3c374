// The operator presets: the information-service contact and the two
// service contacts with their phone lines, their sort keys, the phone
// count, the change log, the callbacks and the birthday widget, with the
// sqlite3 program judging the rows in the database file; a failing
// statement ends a preset with FALSE.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "CtInternal.h"
#include "CtTestEnv.h"
#include "HostTools.h"

using namespace cttest;

namespace {

std::string Sqlite3(const std::string& file, const std::string& sql) {
  hosttools::CmdResult r = hosttools::RunCmd("sqlite3 " + file + " \"" + sql + "\"");
  EXPECT_EQ(0, r.status) << r.out;
  return r.out;
}

void Reset() {
  Callbacks().calls.clear();
  CtRegisterCtInfoManipulateCallback(RecordCallback);
}

// The row of a preset contact as the columns below read it.
std::string ContactRow(int id, const CtOperatorServiceEntry& e, const char* tail = "") {
  return std::to_string(id) + "|0|" + e.szNumber + "|1|" + e.szName + "|" + e.szNumber + "|0|" +
         e.szNumber + tail + "\n";
}

TEST(CtOperator, InfoEntryIsOnePhoneContactWithItsSortKey) {
  hosttools::TempDir dir("ctoperator");
  const std::string file = dir.Path("phonedb");
  RunCt([&]() {
    Reset();
    Neighbours().smlReady = TRUE;
    CtRecord ann = Phone("Ann Lee", {"0123456789"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&ann)));
    EXPECT_EQ(1, CtDbCtGetCnt(VIEW_IN_PHONE));
    Callbacks().calls.clear();
    Neighbours().smlCalls.clear();
    Neighbours().widgetEvents.clear();
    EXPECT_TRUE(CtDbCtAddOperatorInfoEntry());
    EXPECT_EQ(2, gCtSvcInfo.recordCount[CT_CNT_PHONE]);
    ASSERT_EQ(1u, Callbacks().calls.size());
    EXPECT_EQ(CT_MANIPULATE_ADD, Callbacks().calls[0].type);
    EXPECT_EQ(gCtOperatorInfoEntry.szName, Callbacks().calls[0].firstName);
    EXPECT_FALSE(Callbacks().calls[0].hasSecond);
    EXPECT_EQ((std::vector<std::string>{"add 1", "save"}), Neighbours().smlCalls);
    EXPECT_EQ(std::vector<std::string>{"onWidgetBirthdayChange"}, Neighbours().widgetEvents);
    // The sort key is the lower-cased name.
    std::string lower = gCtOperatorInfoEntry.szName;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ("1", Value(("select id from contact where sdisplay_name = '" + lower + "'").c_str()));
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  EXPECT_EQ(ContactRow(1, gCtOperatorInfoEntry),
            Sqlite3(file,
                    "select id, devtype, snum0, has_ph_num, display_name, ph_num0, ph_type0, "
                    "ph_default from contact where id = 1;"));
  // No phone line of its own: Ann's is the only one.
  EXPECT_EQ("0\n", Sqlite3(file, "select group_concat(cid) from phoneline;"));
}

TEST(CtOperator, ServiceEntriesAreTwoContactsWithTheirPhoneLines) {
  hosttools::TempDir dir("ctoperator");
  const std::string file = dir.Path("phonedb");
  RunCt([&]() {
    Reset();
    EXPECT_EQ(0, CtDbCtGetCnt(VIEW_IN_PHONE));
    EXPECT_TRUE(CtDbCtAddOperatorServiceEntries());
    EXPECT_EQ(2, gCtSvcInfo.recordCount[CT_CNT_PHONE]);
    ASSERT_EQ(2u, Callbacks().calls.size());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(CT_MANIPULATE_ADD, Callbacks().calls[size_t(i)].type);
      EXPECT_EQ(gCtOperatorServiceEntries[i].szName, Callbacks().calls[size_t(i)].firstName);
    }
    // The change log is not ready: nothing is recorded. One widget refresh for both.
    EXPECT_TRUE(Neighbours().smlCalls.empty());
    EXPECT_EQ(std::vector<std::string>{"onWidgetBirthdayChange"}, Neighbours().widgetEvents);
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  EXPECT_EQ(ContactRow(0, gCtOperatorServiceEntries[0], "|-1|0") +
                ContactRow(1, gCtOperatorServiceEntries[1], "|-1|0"),
            Sqlite3(file,
                    "select id, devtype, snum0, has_ph_num, display_name, ph_num0, ph_type0, "
                    "ph_default, email_defaultindex, postcard_defaultindex from contact order by "
                    "id;"));
  EXPECT_EQ(std::string("0|0|") + gCtOperatorServiceEntries[0].szNumber + "\n1|0|" +
                gCtOperatorServiceEntries[1].szNumber + "\n",
            Sqlite3(file, "select cid, devtype, ph_num from phoneline order by cid;"));
  EXPECT_EQ("ok\n", Sqlite3(file, "PRAGMA integrity_check;"));
}

TEST(CtOperator, AFailingStatementEndsThePresetWithFalse) {
  RunCt([]() {
    Reset();
    EXPECT_GE(Db2Query("drop table phoneline"), 0);
    Db2Commit();
    // The first service contact's phone line cannot be written: the
    // contact is taken back with it.
    EXPECT_FALSE(CtDbCtAddOperatorServiceEntries());
    EXPECT_EQ("0", Value("select count(*) from contact"));
    EXPECT_TRUE(Callbacks().calls.empty());
    EXPECT_TRUE(Neighbours().widgetEvents.empty());
    EXPECT_GE(Db2Query("drop table contact"), 0);
    Db2Commit();
    EXPECT_FALSE(CtDbCtAddOperatorInfoEntry());
    EXPECT_TRUE(Callbacks().calls.empty());
  });
}

}  // namespace
