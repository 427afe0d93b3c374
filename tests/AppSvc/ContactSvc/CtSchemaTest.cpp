// The contacts schema: the five tables with their columns in order, the 53
// index names, the two id serials, creation over an existing table,
// dropping an incomplete set, and the row image layout of the contact
// table that the record interface uses; the sqlite3 program reads the
// database file as a sound database holding the tables.
#include <gtest/gtest.h>

#include "CtTestEnv.h"
#include "HostTools.h"

using namespace cttest;

namespace {

TEST(CtSchema, CreatesFiveTablesFiftyThreeIndexesAndTwoSerials) {
  RunCt([]() {
    EXPECT_EQ("contact\nfdn_contact\ngroups\nphoneline\nspeeddial\n",
              Rows("select name from sqlite_master where type='table' and name in "
                   "('contact','fdn_contact','groups',"
                   "'speeddial','phoneline') order by name"));
    EXPECT_EQ("53", Value("select count(*) from sqlite_master where type='index' and (name like "
                          "'%contact%' or name "
                          "like 'groups_idx%' or name like 'phoneline_idx%')"));
    // The spelling "indx" is part of some names, and a statement that names an index must match it
    // exactly.
    for (const char* idx : {"contact_indx21", "contact_indx22", "readonly_contact_idx7",
                            "fdn_contact_idx32", "groups_idx0", "phoneline_idx2"})
      EXPECT_EQ("1", Value(("select count(*) from sqlite_master where type='index' and name='" +
                            std::string(idx) + "'")
                               .c_str()))
          << idx;
    EXPECT_EQ("0", Value("select count(*) from sqlite_master where name='contact_idx3'"));
    // "2000|0|1999" has 11 characters, so the cut removes the newline that Rows adds.
    EXPECT_EQ("2000|0|1999",
              Rows("select count(*), min(id), max(id) from idx_contact").substr(0, 11));
    EXPECT_EQ("10|0|9\n", Rows("select count(*), min(id), max(id) from idx_groups"));
  });
}

TEST(CtSchema, ContactColumnsInOrderAndFdnOrderDiffersAfterPosition79) {
  RunCt([]() {
    EXPECT_EQ("101", Value("select count(*) from pragma_table_info('contact')"));
    EXPECT_EQ("101", Value("select count(*) from pragma_table_info('fdn_contact')"));
    struct Col {
      int pos;
      const char* contact;
      const char* fdn;
    } cols[] = {{0, "id", "id"},
                {4, "sdisplay_name", "sdisplay_name"},
                {54, "birthInfo", "birthInfo"},
                {79, "group_defaultindex", "group_defaultindex"},
                {80, "userid0", "vcall_defaultindex"},
                {90, "vcall_defaultindex", "communityindex4"},
                {95, "uid", "javaUid"},
                {96, "javaUid", "uid"},
                {100, "last_pinyinSpell", "last_pinyinSpell"}};
    for (const Col& c : cols) {
      EXPECT_EQ(c.contact, Value(("select name from pragma_table_info('contact') where cid=" +
                                  std::to_string(c.pos))
                                     .c_str()));
      EXPECT_EQ(c.fdn, Value(("select name from pragma_table_info('fdn_contact') where cid=" +
                              std::to_string(c.pos))
                                 .c_str()));
    }
    // notnull is an SQLite keyword and has to be quoted to be read as a column.
    EXPECT_EQ("nvarchar(300)|0\n", Rows("select type, \"notnull\" from "
                                        "pragma_table_info('contact') where name='sdisplay_name'"));
    EXPECT_EQ(
        "11",
        Value(
            "select dflt_value from pragma_table_info('contact') where name='email_defaultindex'"));
  });
}

TEST(CtSchema, RowImageOfContactEndsAtByte10187AndPhoneLineAt50) {
  RunCt([]() {
    // The size depends on column order as well as on widths, so reordering columns can change it
    // even when none is added.
    EXPECT_EQ(10187, DB_RecordImageSize(Db2GetHandle(), "contact"));
    // fdn_contact's own order puts the 8-byte uid after the 15-byte javaUid,
    // aligned one byte further; its rows are written from contact-form
    // images column by name, and both fit the 10,240 bytes.
    EXPECT_EQ(10188, DB_RecordImageSize(Db2GetHandle(), "fdn_contact"));
    EXPECT_EQ(50, DB_RecordImageSize(Db2GetHandle(), "phoneline"));
    Db2Commit();
  });
}

TEST(CtSchema, CreateOverExistingContactFailsAtFirstStatementAndCreatesNothingElse) {
  RunCt([]() {
    EXPECT_TRUE(CtDbTableDestroy());
    Db2Commit();
    // A one-column table of the same name is enough to block the creation.
    EXPECT_GE(Db2Query("create table contact (id smallint)"), 0);
    Db2Commit();
    EXPECT_FALSE(CtDbTableCreate());
    // Committing after the failure keeps anything that was created before it, so the query would
    // show it.
    Db2Commit();
    EXPECT_EQ("contact\n", Rows("select name from sqlite_master where type='table' and name in "
                                "('contact','fdn_contact',"
                                "'groups','speeddial','phoneline')"));
  });
}

TEST(CtSchema, DestroyOfIncompleteSetDropsContactTablesThenFailsAtGroups) {
  RunCt([]() {
    EXPECT_GE(Db2Query("drop table groups"), 0);
    Db2Commit();
    // Tables are dropped one after another, and those dropped before the failure stay dropped.
    // FALSE can therefore leave a partly removed schema, here with speeddial and phoneline still
    // in place.
    EXPECT_FALSE(CtDbTableDestroy());
    Db2Commit();
    EXPECT_EQ("0", Value("select count(*) from sqlite_master where name in "
                         "('contact','fdn_contact','idx_contact')"));
    EXPECT_EQ("2",
              Value("select count(*) from sqlite_master where name in ('speeddial','phoneline')"));
  });
}

TEST(CtSchema, UnitIdsOutsideTheRangeFail) {
  RunCt(
      []() {
        EXPECT_FALSE(__CtDbCreateTable(CT_DB_TID_NONE));
        EXPECT_FALSE(__CtDbCreateTable(CT_DB_TID_MAX));
        EXPECT_FALSE(__CtDbDropTable((CtDbTableID)7));
      },
      Options{false});
}

TEST(CtSchema, Sqlite3ProgramFindsTheDatabaseSoundWithTheContactRows) {
  // Declared outside the lambda, the directory is still there when the commands run after RunCt.
  hosttools::TempDir dir("ctschema");
  std::string file = dir.Path("phonedb");
  RunCt([&]() {
    CtRecord r = Phone("Ann Lee", {"0123456789"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    TASK_ASSERT(ASSERT_TRUE(ExportDatabase(file)));
  });
  hosttools::CmdResult check = hosttools::RunCmd("sqlite3 " + file + " 'PRAGMA integrity_check;'");
  EXPECT_EQ(0, check.status) << check.out;
  EXPECT_EQ("ok\n", check.out);
  hosttools::CmdResult row =
      hosttools::RunCmd("sqlite3 " + file +
                        " \"select id, display_name, ph_num0, snum0 from contact; select cid, "
                        "ph_num_last, ph_num from phoneline;\"");
  EXPECT_EQ(0, row.status) << row.out;
  // snum0 holds the last eight digits of 0123456789 and ph_num_last the last four. The phoneline
  // row points back through cid to contact id 0.
  EXPECT_EQ("0|Ann Lee|0123456789|23456789\n0|6789|0123456789\n", row.out);
}

}  // namespace
