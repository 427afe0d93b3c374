// The responder's SQL tables, its helpers and its settings, called directly
// on a running responder: schemas and indexes judged by the sqlite3
// program, the column map, row operations with text that needs quoting,
// counters at their limits, the compressed-name, sync-status and reference
// tables with the playlist sync, the timed clean-ups, the attribute
// strings, names, dates and the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "DevPhoneStatus.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpTestEnv.h"
#include "Registry.h"
#include "SysConfig.h"

using namespace mtptest;

namespace {

// SQLite's "like" ignores the case of ASCII letters, so the one pattern finds the "mtp..." indexes
// as well as the "Mtp..." tables. The sort is binary, which puts every capital "M" name before the
// small "m" ones; the expected list below relies on that order.
std::string Tables() {
  return Sqlite("select name from sqlite_master where name like 'Mtp%' order by name;");
}

}  // namespace

TEST(MtpTables, AFreshVolumeGetsTheFourTablesWithTheirIndexes) {
  RunMtp([]() {
    // Four tables and six indexes in one list. An index that SQLite makes by itself is named
    // "sqlite_...", so the pattern leaves it out.
    EXPECT_EQ(
        "MtpCompressDB\nMtpPropertyDB\nMtpReferenceDB\nMtpSyncDB\nMtpSyncDbIndex\nmtpCompVirtualInd"
        "ex\n"
        "mtpFullPathIndex\nmtpHandleFileIndex\nmtpHandleIndex\nmtpRefMultiIndex\n",
        Tables());
    // The 49 columns are numbers 0 to 48 of the column map checked below. A column added to the
    // table needs its entry in gMtpDBProperty at the same position.
    EXPECT_EQ("49\n", Sqlite("select count(*) from pragma_table_info('MtpPropertyDB');"));
    // The four row counters are joined into one text so that a failure shows all of them at once.
    EXPECT_EQ("0|0|0|0\n", std::to_string(gMtpDbStatInfo.nPropertyDb) + "|" +
                               std::to_string(gMtpDbStatInfo.nCompressDb) + "|" +
                               std::to_string(gMtpDbStatInfo.nReferenceDb) + "|" +
                               std::to_string(gMtpDbStatInfo.nSyncDb) + "\n");
    struct Case {
      int index;
      const char* name;
      int type;
    };
    // The position in gMtpDBProperty is the column's number in the table, so the samples take the
    // first column, the last three and two from between. A shifted entry would read or write the
    // neighbouring column.
    for (const Case& c :
         {Case{0, "handle", MTPDB_TYPE_INT}, Case{5, "object_filename", MTPDB_TYPE_STR},
          Case{23, "keywords", MTPDB_TYPE_STR}, Case{46, "full_path", MTPDB_TYPE_STR},
          Case{47, "bool_external", MTPDB_TYPE_INT}, Case{48, "bool_existed", MTPDB_TYPE_INT}}) {
      EXPECT_STREQ(c.name, gMtpDBProperty[c.index].fieldName) << c.index;
      EXPECT_EQ(c.type, gMtpDBProperty[c.index].type) << c.index;
    }
    // Entry 49 stands one past the last column and has an empty name, which marks the end of the
    // map.
    EXPECT_STREQ("", gMtpDBProperty[49].fieldName);
  });
}

// Runs the start-up step again by hand on tables that hold rows of handle 0, and checks that it
// removes those rows, leaves the others and sets the counter to what is left.
TEST(MtpTables, RowsOfHandleZeroGoAtStartUp) {
  RunMtp([]() {
    ShowMtpLines();
    ASSERT_TRUE(MtpDBInsertRecord(0, "half.mp3"));
    ASSERT_TRUE(MtpDBInsertRecord(0, "other.mp3"));
    ASSERT_TRUE(MtpDBInsertRecord(7, "kept.mp3"));
    ASSERT_TRUE(MtpDBInitAllFirstTime());
    // Two rows of handle 0 give one line, so the line is written once for the whole removal and
    // not once for each row.
    EXPECT_EQ(1, Lines("MtpDBInitTable : handle 0 record is found. delete that and please check "
                       "MTP DB"));
    EXPECT_EQ("7|kept.mp3\n", Sqlite("select handle, object_filename from MtpPropertyDB;"));
    // Three rows went in and two were removed, so the counter has to stand at 1 and not at 3.
    EXPECT_EQ(1, gMtpDbStatInfo.nPropertyDb);
    // A second start finds nothing more to remove.
    ASSERT_TRUE(MtpDBInitAllFirstTime());
    // Lines counts from the start of the capture, so a count that stays at 1 means the second
    // start added no line. The shorter text shows that part of a line is enough for a match.
    EXPECT_EQ(1, Lines("MtpDBInitTable : handle 0 record is found"));
  });
}

// The three conversions between property codes, column numbers and column names, mainly at their
// edges, because each reports a miss in its own way.
TEST(MtpTables, PropertyCodesAndColumns) {
  RunMtp([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "");
    struct Case {
      UINT32 code;
      int index;
    };
    // A code without a column gives -1, as 0xFE02 does, while 0xFFFFFFFF gives 0xFFFF and code 0
    // gives 0. 0xFE01 leads to 46, the full_path column.
    for (const Case& c : {Case{0xDC44, 9}, Case{0xFE01, 46}, Case{0xFE02, -1},
                          Case{0xFFFFFFFF, 0xFFFF}, Case{0, 0}, Case{0xDC99, 44}})
      EXPECT_EQ(c.index, __MtpDBConvertProperty2Index(c.code)) << std::hex << c.code;
    // The way back has no code for column 0, the handle, nor for 49, which is past the last
    // column; both give -1. The last column with a code tried here is 45.
    EXPECT_EQ(-1, __MtpDBConvertIndex2Property(0));
    EXPECT_EQ(-1, __MtpDBConvertIndex2Property(49));
    EXPECT_EQ(0xDC48, __MtpDBConvertIndex2Property(45));
    EXPECT_EQ(31, __MtpDBConvertField2Index("album_name"));
    // An unknown name gives 0, which is also the number of the handle column. A caller can't tell
    // the two apart by the result, unlike the -1 of the conversion by code.
    EXPECT_EQ(0, __MtpDBConvertField2Index("no_such_column"));
  });
}

// Follows one row through insert, update, select, bulk rewrite, copy and delete. The name and the
// path hold a quote, so each statement on the way has to carry it unchanged.
TEST(MtpTables, RowsByHandleAndPathWithQuotedText) {
  RunMtp([]() {
    ASSERT_TRUE(MtpDBInsertRecord(300, "it's.mp3"));
    // The insert fills only the handle and the file name. The path has to be set before any of the
    // calls by full path below can find the row.
    ASSERT_TRUE(MtpDBUpdateRecord(300, "it's.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Media/it's.mp3"));
    // A quote would end a text literal, and a percent sign would start a conversion, if the value
    // were pasted into a formatted statement. Both have to arrive in the column as they are.
    ASSERT_TRUE(MtpDBUpdateRecord(300, "it's.mp3", MTP_OBJ_PROPERTYCODE_NAME, "Rock 'n' 100%"));
    // Text values are passed directly and numbers through a pointer to an INT32; the type of the
    // property's column decides how the argument is read.
    INT32 rating = 60;
    ASSERT_TRUE(
        MtpDBUpdateRecordByFullpath("/Media/it's.mp3", MTP_OBJ_PROPERTYCODE_USERRATING, &rating));
    EXPECT_EQ(
        "300|it's.mp3|Rock 'n' 100%|60|/Media/it's.mp3\n",
        Sqlite("select handle, object_filename, name, user_rating, full_path from MtpPropertyDB;"));
    char text[MTPDB_STRING_SIZE] = "";
    EXPECT_TRUE(MtpDBSelectRecord(300, "it's.mp3", MTP_OBJ_PROPERTYCODE_NAME, text));
    EXPECT_STREQ("Rock 'n' 100%", text);
    // The select by path has one output for text and one for a number. The one that doesn't fit
    // the property may be null, as the text is here.
    INT32 got = 0;
    EXPECT_TRUE(MtpDBSelectRecordByFullpath("/Media/it's.mp3", MTP_OBJ_PROPERTYCODE_USERRATING,
                                            nullptr, &got));
    EXPECT_EQ(60, got);
    // A missing row changes nothing and says so; an unknown code fails first.
    ShowMtpLines();
    EXPECT_FALSE(MtpDBUpdateRecord(301, "none.mp3", MTP_OBJ_PROPERTYCODE_USERRATING, &rating));
    EXPECT_EQ(1, Lines("MtpDBUpdateRecord : Update INT fail, ret[0]"));
    EXPECT_FALSE(MtpDBUpdateRecord(300, "it's.mp3", 0xFE02, &rating));
    EXPECT_EQ(1, Lines("MtpDBUpdateRecord : converting property to index failed"));
    // Paths rewritten in bulk.
    ASSERT_TRUE(MtpDBUpdateValueByProperty(MTP_OBJ_FULLPATH_FOR_DB, "/Media/new.mp3",
                                           MTP_OBJ_FULLPATH_FOR_DB, "/Media/it's.mp3"));
    // The first code and text of the call are the new value, the second pair is the condition: the
    // row whose path was "/Media/it's.mp3" now has "/Media/new.mp3".
    EXPECT_EQ("/Media/new.mp3\n", Sqlite("select full_path from MtpPropertyDB;"));
    // Two rows of one path: every select by that path refuses them.
    ASSERT_TRUE(MtpDBCopyRecordByFullpath("/Media/new.mp3", "/Media/copy.mp3"));
    // Renaming the copy back to the path of its source gives two rows with one path. The update
    // succeeds, so the index on the full path isn't a unique one.
    ASSERT_TRUE(MtpDBUpdateValueByProperty(MTP_OBJ_FULLPATH_FOR_DB, "/Media/new.mp3",
                                           MTP_OBJ_FULLPATH_FOR_DB, "/Media/copy.mp3"));
    EXPECT_FALSE(MtpDBSelectRecordByFullpath("/Media/new.mp3", MTP_OBJ_PROPERTYCODE_USERRATING,
                                             nullptr, &got));
    EXPECT_EQ(1, Lines("MtpDBSelectRecordByFullpath : duplicate record"));
    // The delete by path isn't stopped by the duplicate: it takes both rows, and the counter goes
    // from 2 to 0.
    EXPECT_TRUE(MtpDBCheckAndDeleteByFullpath("/Media/new.mp3"));
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpPropertyDB;"));
    EXPECT_EQ(0, gMtpDbStatInfo.nPropertyDb);
    // A key too long for a statement is refused.
    EXPECT_FALSE(MtpDBInsertRecord(302, std::string(300, 'x').c_str()));
  });
}

// The deletions and sweeps, one after the other over six rows: each takes
// the rows its condition names, and the row counter follows the table.
TEST(MtpTables, DeletionsAndSweepsTakeTheirRowsAndTheCounterFollows) {
  RunMtp([]() {
    struct Row {
      int handle;
      const char* name;
      const char* path;
      // The two flags go straight into bool_external and bool_existed: 1 in the first puts the row
      // on the card, 0 in the second means the row isn't marked as existing.
      int external, existed;
    } rows[] = {{1, "a", "/Media/a", 0, 1}, {2, "b", "/Mount/Mmc/b", 1, 1},
                {3, "c", "/Media/c", 0, 0}, {4, "d", "/Mount/Mmc/d", 1, 0},
                {5, "e", "", 0, 1},         {6, "f", "/Media/f", 0, 1}};
    for (const Row& r : rows) {
      ASSERT_TRUE(MtpDBInsertRecord(r.handle, r.name));
      // Plain statements set the three columns at once. They change no row count, so the counter
      // kept by the inserts stays right.
      ASSERT_GE(Db2QueryEx("update MtpPropertyDB set full_path='%s', bool_external=%d, "
                           "bool_existed=%d where handle=%d",
                           r.path, r.external, r.existed, r.handle),
                0);
    }
    // The sqlite3 program reads the database over its own connection and sees only what is
    // committed, so the updates have to be committed before the table is looked at.
    Db2Commit();
    // The inner select fixes the order in which group_concat joins the handles. On an empty table
    // group_concat gives null, which prints as a bare line end, the "\n" expected of the last
    // step.
    auto handles = []() {
      return Sqlite(
          "select group_concat(handle) from (select handle from MtpPropertyDB order by "
          "handle);");
    };
    // Each step works on what the one before left. From 1 to 6, the first takes 3 but leaves 4,
    // which is unmarked too but on the card. The second takes 4 for its mark and 5 for its empty
    // path. The third takes 2 as the only card row, the fourth takes 1 and the last takes 6.
    // Changing the order changes every expected list after it.
    struct Step {
      const char* what;
      std::function<BOOL()> run;
      const char* left;
    } steps[] = {
        {"not existing, phone", []() { return MtpDBDeleteRecordByNonExistedInternal(0); },
         "1,2,4,5,6\n"},
        {"not existing, and no path", []() { return MtpDBDeleteRecordByNonExisted(0); }, "1,2,6\n"},
        {"marks cleared, card rows",
         []() { return MtpDBInitExistedField() && MtpDBDeleteRecordByStorage(1); }, "1,6\n"},
        {"bulk by path",
         []() {
           // The bulk delete comes in two calls, one for each path and an End call after them. The
           // table and the counter are compared only after the End call.
           return MtpDBDeleteRecordByFullpathBulk("/Media/a") &&
                  MtpDBDeleteRecordByFullpathBulkEnd();
         },
         "6\n"},
        {"by handle and name", []() { return MtpDBDeleteRecord(6, "f"); }, "\n"},
    };
    for (const Step& st : steps) {
      EXPECT_TRUE(st.run()) << st.what;
      EXPECT_EQ(st.left, handles()) << st.what;
      // Each kind of delete has to lower the counter by exactly the rows it took. The inserts
      // refuse by this counter, so a drift would refuse too early or too late.
      EXPECT_EQ(std::to_string(gMtpDbStatInfo.nPropertyDb) + "\n",
                Sqlite("select count(*) from MtpPropertyDB;"))
          << st.what;
    }
    EXPECT_EQ("0\n", Sqlite("select count(bool_existed) from MtpPropertyDB where bool_existed=1;"));
    // Duplicates of one (handle, name) and rows under construction go; a
    // clean table is no failure.
    ShowMtpLines();
    // Both inserts succeed, so the table itself allows two rows with the same handle and name;
    // finding them is left to the check below.
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(MtpDBInsertRecord(7, "g"));
    ASSERT_TRUE(MtpDBInsertRecord(0, "half"));
    EXPECT_TRUE(MtpDBCheckAndDeleteByHandleName(7, "g"));
    EXPECT_EQ(1,
              Lines("MtpDBCheckAndDeleteByHandleName : duplicated record is found. delete that."));
    EXPECT_TRUE(MtpDBCheckAndDelete());
    EXPECT_EQ(1, Lines("MtpDBCheckAndDelete : handle 0 record is found."));
    EXPECT_TRUE(MtpDBCheckAndDelete());
    // The 0 shows that both copies of (7, "g") went and that none was kept as the good one, and
    // that the row of handle 0 was counted off too.
    EXPECT_EQ(0, gMtpDbStatInfo.nPropertyDb);
    ASSERT_TRUE(MtpDBInsertRecord(8, "h"));
    // Emptying the whole table has to reset the counter as well, as the next two checks show.
    EXPECT_TRUE(MtpDBDeleteTable());
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpPropertyDB;"));
    EXPECT_EQ(0, gMtpDbStatInfo.nPropertyDb);
    EXPECT_FALSE(MtpDBUpdateRecordByFullpath(nullptr, MTP_OBJ_PROPERTYCODE_NAME, "x"));
    EXPECT_EQ(1, Lines("MtpDBUpdateRecordByFullpath: Null fileName!!"));
  });
}

// One row of a path opened once and read property after property: null
// columns read as 0 and as empty text, and the other output is cleared.
TEST(MtpTables, SeveralPropertiesOfOnePathFromOneSelect) {
  RunMtp([]() {
    ASSERT_TRUE(MtpDBInsertRecord(9, "s.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(9, "s.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Media/s.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(9, "s.mp3", MTP_OBJ_PROPERTYCODE_NAME, "Song"));
    INT32 rating = 80;
    ASSERT_TRUE(MtpDBUpdateRecord(9, "s.mp3", MTP_OBJ_PROPERTYCODE_USERRATING, &rating));
    // The Head call runs the select and hands out the statement and its result columns. The Body
    // calls read from those columns, and the Tail call ends the statement, so the results are read
    // only between Head and Tail.
    hDb2Stmt stmt = -1;
    Db2Bind* results = nullptr;
    ASSERT_TRUE(MtpDBSelectRecordByFullpathHead("/Media/s.mp3", &stmt, &results));
    char text[MTPDB_STRING_SIZE];
    // The start value -5 can't come from the row, so the 0 found after reading the name proves
    // that the call wrote the output it didn't need.
    INT32 value = -5;
    EXPECT_TRUE(MtpDBSelectRecordByFullpathBody(MTP_OBJ_PROPERTYCODE_NAME, text, &value, results));
    EXPECT_STREQ("Song", text);
    EXPECT_EQ(0, value);
    // The same check for the other output: the old text has to be gone after a number was read, or
    // a caller would take it for the value of this property.
    std::strcpy(text, "old");
    EXPECT_TRUE(
        MtpDBSelectRecordByFullpathBody(MTP_OBJ_PROPERTYCODE_USERRATING, text, &value, results));
    EXPECT_EQ(80, value);
    EXPECT_STREQ("", text);
    EXPECT_TRUE(
        MtpDBSelectRecordByFullpathBody(MTP_OBJ_PROPERTYCODE_ARTIST, text, &value, results));
    EXPECT_STREQ("", text) << "a null text column";
    EXPECT_TRUE(MtpDBSelectRecordByFullpathTail(stmt));
    ShowMtpLines();
    // A path without a row makes the Head call itself fail, and the test calls no Tail after it.
    // The line gives the number of rows found, here 0.
    EXPECT_FALSE(MtpDBSelectRecordByFullpathHead("/Media/none.mp3", &stmt, &results));
    EXPECT_EQ(1, Lines("MtpDBSelectRecordByFullpathHead : no available Row. "
                       "FullPathname[/Media/none.mp3] nRecord[0]"));
    char value2[MTPDB_STRING_SIZE] = "";
    // The short way for one text property: a single call with no statement to end.
    EXPECT_TRUE(MtpDBSelectValueByProperty(value2, MTP_OBJ_PROPERTYCODE_NAME, "/Media/s.mp3"));
    EXPECT_STREQ("Song", value2);
  });
}

// A row made from the tags of a file, then changed and read back through the metadata set. It
// shows which fields are filled in when the tags lack them and which are left alone by an update.
TEST(MtpTables, MetadataFromTagsAndTheMetadataSet) {
  RunMtp([]() {
    // The braces set every field to null or 0, so the fields not named below count as not given.
    MtpDbEmbeddedProperty tags{};
    tags.fullpath = "/Mount/Mmc/song.mp3";
    tags.pTitle = "Title";
    tags.pArtist = "Who";
    tags.lDuration = 1234;
    ASSERT_TRUE(MtpDBInsertMetadataFromEmbedded(&tags));
    // The row gets the handle 99999, the file name is cut from the path, and the "/Mount/Mmc" path
    // sets bool_external to 1. The album and the description weren't given and are stored as
    // "Unknown".
    EXPECT_EQ("99999|song.mp3|Title|Who|Unknown|Unknown|1234|1\n",
              Sqlite("select handle, object_filename, name, artist, album_name, description, "
                     "duration, bool_external "
                     "from MtpPropertyDB;"));
    MtpDbMetaDataInfo info{};
    info.iRating = 40;
    // In the metadata set -1 means that a number isn't to be changed; 0 would be a value. The
    // texts are empty through the braces and are left out too.
    info.iDuration = info.iTrackNum = info.nPlayedCount = -1;
    ShowMtpLines();
    ASSERT_TRUE(MtpDBUpdateMetadata("/Mount/Mmc/song.mp3", &info));
    // The statement is put together from the fields that are set. With only the rating set it
    // names one column, so the title and the duration read back below keep their values.
    EXPECT_EQ(1, Lines("query [update MtpPropertyDB set user_rating=? where full_path=?]"));
    MtpDbMetaDataInfo back{};
    ASSERT_TRUE(MtpDBSelectMetadata("/Mount/Mmc/song.mp3", &back));
    EXPECT_STREQ("Title", back.szTitle);
    EXPECT_EQ(40, back.iRating);
    EXPECT_EQ(1234, back.iDuration);
    // With every number at -1 and every text empty there is no column to set, and the update
    // reports failure.
    MtpDbMetaDataInfo none{};
    none.iRating = none.iDuration = none.iTrackNum = none.nPlayedCount = -1;
    EXPECT_FALSE(MtpDBUpdateMetadata("/Mount/Mmc/song.mp3", &none));
  });
}

// The limits are reached by setting the counters by hand, without making thousands of rows. This
// works because the inserts go by the counters in gMtpDbStatInfo.
TEST(MtpTables, CountersAtTheirLimitsRefuseInserts) {
  RunMtp([]() {
    ShowMtpLines();
    gMtpDbStatInfo.nPropertyDb = MTPDB_PROPERTY_MAX + 1;
    EXPECT_FALSE(MtpDBInsertRecord(1, "a"));
    EXPECT_EQ(1, Lines("MtpDBInsertRecord: property db count overflow!!"));
    // A batch is judged with its size: 19960 rows and 50 more would make 20010, and the whole
    // batch is refused. The same 50 rows are accepted once the counter is back at 0, the true
    // number.
    gMtpDbStatInfo.nSyncDb = 19960;
    std::vector<MtpSyncDbData> rows(50);
    // The ids run from 1 to 50 without a repeat, because the sync table has a unique index that
    // refuses a second row of one id.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = {(UINT32)i + 1, 0, 0};
    EXPECT_FALSE(MtpSyncDbSaveItems(rows.data(), 50));
    gMtpDbStatInfo.nSyncDb = 0;
    EXPECT_TRUE(MtpSyncDbSaveItems(rows.data(), 50));
    EXPECT_EQ(50, gMtpDbStatInfo.nSyncDb);
    // The refused insert of the property row left nothing behind in its table.
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpPropertyDB;"));
  });
}

// Sync rows saved in a batch, read in pages, changed, counted and flushed, each by storage and by
// status.
TEST(MtpTables, SyncStatusRows) {
  RunMtp([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "");
    std::vector<MtpSyncDbData> rows;
    // The ids are 1000, 1002, 1004 and so on, with the storages taking turns: even i goes to the
    // phone and odd i to the card, 100 rows each. The phone's ids are therefore 1000, 1004, 1008,
    // four apart.
    for (UINT32 i = 0; i < 200; ++i) rows.push_back({1000 + 2 * i, (UINT8)(i % 2), 0});
    ASSERT_TRUE(MtpSyncDbSaveItems(rows.data(), (int)rows.size()));
    EXPECT_EQ(100, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL));
    // The 11th to 15th rows of the phone, ascending.
    MtpSyncDbData out[5];
    // The fourth argument is the number of rows to skip and the fifth the most to return; the
    // result is the number of rows written to the array.
    ASSERT_EQ(5, MtpSyncDbLoadItems(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL, 10, 5, out));
    // Skipping 10 rows starts at 1000 + 4 * 10 = 1040, and the five rows end at 1056. An offset
    // counted over both storages would start at another id.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(1000u + 4 * (10 + (UINT32)i), out[i].nUid);
    EXPECT_FALSE(
        MtpSyncDbUpdateItem(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ADD, 1000));  // unique index
    // A change of an id that isn't in the table counts as success, so TRUE doesn't prove that a
    // row was changed. The count below shows that only 1004 was.
    EXPECT_TRUE(MtpSyncDbUpdateItem(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_MOD, 5));  // no such row
    EXPECT_TRUE(MtpSyncDbUpdateItem(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_MOD, 1004));
    EXPECT_EQ(1, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_MOD));
    // The refused storage gives a count of 0 and not a negative number, so it looks like an empty
    // storage to the caller.
    EXPECT_EQ(0, MtpSyncDbGetItemCount(7, MTPSYNCDB_UPDATE_ALL));  // refused argument
    // The flush with UPDATE_ALL takes the phone's rows whatever their status, the changed 1004
    // among them, and leaves the card's 100 rows.
    EXPECT_TRUE(MtpSyncDbFlushItems(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL));
    EXPECT_EQ(0, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL));
    EXPECT_EQ(100, MtpSyncDbGetItemCount(MTP_STORAGE_EXTERNAL, MTPSYNCDB_UPDATE_ALL));
    EXPECT_TRUE(MtpSyncDbFlushItems(MTP_STORAGE_ALL, MTPSYNCDB_UPDATE_ALL));
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpSyncDB;"));
    EXPECT_EQ(0, gMtpDbStatInfo.nSyncDb);
  });
}

// The table that leads from a shortened name with "~" to the long name it stands for, with its
// copy, its delete through the file side and its numbering.
TEST(MtpTables, CompressedNames) {
  RunMtp([]() {
    ASSERT_TRUE(MtpCompressDBInsertRecord("A~0.mp3", "/Media/A~0.mp3", FALSE,
                                          "A very long name's song.mp3"));
    char origin[MTPCOMPDB_ORIGIN_SIZE];
    EXPECT_TRUE(MtpCompressDBSelectRecord("A~0.mp3", "/Media/A~0.mp3", origin));
    EXPECT_STREQ("A very long name's song.mp3", origin);
    // Without a row for the pair the select fails.
    EXPECT_FALSE(MtpCompressDBSelectRecord("B~0.mp3", "/Media/B~0.mp3", origin));
    // A long name of 800 characters is refused as a whole and not cut, so no row with half a name
    // is stored.
    EXPECT_FALSE(MtpCompressDBInsertRecord("C~0.mp3", "/Media/C~0.mp3", FALSE,
                                           std::string(800, 'c').c_str()));
    // A copy needs the row of its source path; without one it fails and adds nothing.
    EXPECT_FALSE(MtpCompressDBCopyRecord("/Media/none.mp3", "/Media/Sub/none.mp3"));
    ASSERT_TRUE(MtpCompressDBCopyRecord("/Media/A~0.mp3", "/Media/Sub/A~0.mp3"));
    // "order by 4" sorts by the fourth column, the path. The copy keeps the num_index of its
    // source, so both rows show 1 and the number alone doesn't name a row.
    EXPECT_EQ("1|0|A~0.mp3|/Media/A~0.mp3\n1|0|A~0.mp3|/Media/Sub/A~0.mp3\n",
              Sqlite("select num_index, is_external, virtual_filename, virtual_fullpath from "
                     "MtpCompressDB order by 4;"));
    // Deleting a file without "~" in its path leaves the table alone.
    EXPECT_TRUE(MtpFsMxSvcSyncDeleteFile("/Media/plain.mp3"));
    EXPECT_EQ(2, gMtpDbStatInfo.nCompressDb);
    // No such file was made; the call works on the table by path. Only the row of this path goes,
    // and the copy under "/Media/Sub" stays, though its short name is the same.
    EXPECT_TRUE(MtpFsMxSvcSyncDeleteFile("/Media/A~0.mp3"));
    EXPECT_EQ(1, gMtpDbStatInfo.nCompressDb);
    ASSERT_TRUE(MtpCompressDBDeleteTable());
    // After the table was emptied the numbering begins at 1 again. The TRUE is stored as
    // is_external.
    ASSERT_TRUE(MtpCompressDBInsertRecord("D~0.mp3", "/Media/D~0.mp3", TRUE, "D"));
    EXPECT_EQ("1|1\n", Sqlite("select num_index, is_external from MtpCompressDB;"));
  });
}

// A row is deleted by the stored path it was inserted with, up to the
// longest path the insert takes; a longer path is refused.
TEST(MtpTables, CompressedNameRowsGoByTheirWholeStoredPath) {
  RunMtp([]() {
    struct Case {
      size_t length;  // of the stored path
      bool inserted, deleted;
    };
    // 255 and 256 stand on both sides of a usual buffer size: a path cut by one character on
    // insert or delete would no longer match. 300 is refused by both calls.
    for (const Case& c : {Case{40, true, true}, Case{255, true, true}, Case{256, true, true},
                          Case{300, false, false}}) {
      // Each length starts with an empty table, so the counts below speak of this one row only.
      ASSERT_TRUE(MtpCompressDBDeleteTable());
      // "/Media/" has 7 characters and "~0.mp3" has 6, so 13 are taken off the wanted length: for
      // 40 there are 27 times "x". The next line checks the sum.
      const std::string path = "/Media/" + std::string(c.length - 13, 'x') + "~0.mp3";
      ASSERT_EQ(c.length, path.size());
      EXPECT_EQ(c.inserted, MtpCompressDBInsertRecord("x~0.mp3", path.c_str(), FALSE, "long") != 0)
          << c.length;
      EXPECT_EQ(c.deleted, MtpCompressDBDeleteRecord(path.c_str()) != 0) << c.length;
      // Empty in every case, because the row was either deleted or never inserted. The counter has
      // to agree in both.
      EXPECT_EQ("0\n", Sqlite("select count(*) from MtpCompressDB;")) << c.length;
      EXPECT_EQ(0, gMtpDbStatInfo.nCompressDb) << c.length;
    }
  });
}

// Member rows of a playlist read through the cache, then a rename and a delete that have to reach
// the playlist's registration as well as its members.
TEST(MtpTables, ReferenceRowsTheirCacheAndRenames) {
  RunMtp([]() {
    // The keys are written in mixed case and asked for in the other case below; the lookup has to
    // find them all the same.
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/a.pla", "k2", "/Media/two.mp3"));
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/a.pla", "K1", "/Mount/Mmc/one.mp3"));
    char out[MTPDB_VALUE_MAX + 1];
    // The result is the number of the playlist's rows, 2, and not the position of the key. The
    // call loads all rows of the playlist into the cache.
    EXPECT_EQ(2, MtpReferenceDBSelectRecordCache("/Media/a.pla", "k1", out));
    EXPECT_STREQ("/Mount/Mmc/one.mp3", out);
    EXPECT_EQ(2, MtpReferenceDBCacheCount());
    // A second key of the cached playlist reads from the cache.
    EXPECT_EQ(2, MtpReferenceDBSelectRecordCache("/Media/a.pla", "K2", out));
    EXPECT_STREQ("/Media/two.mp3", out);
    // A new row of the playlist empties the cache.
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/a.pla", "k3", "/Media/three.mp3"));
    // Without this the next lookup would answer from a list that lacks "k3".
    EXPECT_EQ(0, MtpReferenceDBCacheCount());
    // A key that the playlist doesn't have gives -1, which can't be mistaken for a row count.
    EXPECT_EQ(-1, MtpReferenceDBSelectRecordCache("/Media/a.pla", "nokey", out));
    // A duplicate needs the same playlist, key and value; the next line differs only in the value
    // and isn't one.
    EXPECT_TRUE(MtpReferenceDBIsDuplicate("/Media/a.pla", "k2", "/Media/two.mp3"));
    EXPECT_FALSE(MtpReferenceDBIsDuplicate("/Media/a.pla", "k2", "/Media/other.mp3"));
    // A registration is a row whose ref_val is the fixed referencer name and whose ret_val is the
    // playlist's path, the other way round from a member row.
    ASSERT_TRUE(MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", "/Media/a.pla"));
    ASSERT_TRUE(MtpReferenceDBRename("/Media/a.pla", "/Media/b.pla"));
    // The three member rows get the new path and the file name cut from it. bool_ext follows each
    // member's own path, so only the second row, on the card, has 1. The registration has the text
    // "NULL" for name and extension.
    EXPECT_EQ(
        "/Media/b.pla|b|pla|0\n/Media/b.pla|b|pla|1\n/Media/"
        "b.pla|b|pla|0\nReferencer|NULL|NULL|0\n",
        Sqlite("select ref_val, filename, extension, bool_ext from MtpReferenceDB order by "
               "num_index;"));
    // The rename has changed the registration's ret_val too; otherwise the playlist would still be
    // registered under its old path.
    EXPECT_EQ("/Media/b.pla\n",
              Sqlite("select ret_val from MtpReferenceDB where ref_val='Referencer';"));
    // The delete by the playlist's path takes its registration along with the three members, as
    // the empty table shows.
    ASSERT_TRUE(MtpReferenceDBDeleteRefVal("/Media/b.pla"));
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpReferenceDB;"));
    EXPECT_EQ(0, gMtpDbStatInfo.nReferenceDb);
  });
}

// Section, key and value of the profile calls become ref_val, key_val and ret_val of a reference
// row. The texts change from UCS-2 to UTF-8 on the way in and back on the way out.
TEST(MtpTables, TheProfileCallsOfTheMainModuleUseTheReferenceTable) {
  RunMtp([]() {
    // UCS-2 texts: the playlist "/Media/Liste \u00e4.pla".
    const UINT16 section[] = {'/', 'M', 'e', 'd',  'i', 'a', '/', 'L', 'i', 's',
                              't', 'e', ' ', 0xE4, '.', 'p', 'l', 'a', 0};
    const UINT16 key[] = {'K', '7', 0};
    const UINT16 value[] = {'/', 'M', 'e', 'd', 'i', 'a', '/', 0x263A, '.', 'm', 'p', '3', 0};
    ASSERT_TRUE(MtpMainWritePrivateProfileStringW(section, key, value));
    // 0xE4 becomes the two bytes C3 A4 and 0x263A the three bytes E2 98 BA. The file name and the
    // extension are cut from the section's path.
    EXPECT_EQ("/Media/Liste \xC3\xA4.pla|K7|/Media/\xE2\x98\xBA.mp3|Liste \xC3\xA4|pla\n",
              Sqlite("select ref_val, key_val, ret_val, filename, extension from MtpReferenceDB;"));
    UINT16 out[64];
    EXPECT_EQ(1, MtpMainGetPrivateProfileStringW(section, key, out, 64));
    // sizeof counts bytes and includes the closing zero, so the end of the text is compared too.
    EXPECT_EQ(0, std::memcmp(value, out, sizeof value));
    const UINT16 other[] = {'K', '8', 0};
    EXPECT_EQ(-1, MtpMainGetPrivateProfileStringW(section, other, out, 64));
    // An unknown key clears the output, so a caller that ignores the -1 doesn't get the value read
    // before.
    EXPECT_EQ(0, out[0]);
  });
}

TEST(MtpTables, PlaylistSyncFollowsThePlaFilesOfThePhone) {
  RunMtp([]() {
    // The extension is in capitals on purpose: the sync has to take ".PLA" for a playlist and keep
    // the path as it is written.
    MakeFile("/Media/a.PLA", "");
    MakeFile("/Media/song.mp3", "x");
    ASSERT_TRUE(MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", "/Media/gone.pla"));
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/gone.pla", "Member0000", "/Media/song.mp3"));
    int done = -1, where = -1;
    // The callback is a plain function pointer, so its lambda can't capture locals. It reaches
    // them through static pointers, which are set again on each run.
    static int* pDone;
    static int* pWhere;
    pDone = &done;
    pWhere = &where;
    // The second argument chooses whether the responder's task drives the steps, the third whether
    // a step checks for a cancel. Here the test drives the steps itself.
    ASSERT_TRUE(MtpReferenceDBSyncRegisterCallback(
        [](int error, int storage) {
          *pDone = error;
          *pWhere = storage;
        },
        FALSE, TRUE));
    // Only one sync can be registered at a time; a second registration is refused until the first
    // has ended.
    EXPECT_FALSE(MtpReferenceDBSyncRegisterCallback(nullptr, FALSE, FALSE));
    // Each call does one step. The limit of 10 makes a sync that never completes fail the test
    // instead of hanging it.
    for (int i = 0; i < 10 && done == -1; ++i) MtpReferenceDBSync();
    EXPECT_EQ(MTPREFDB_SYNC_SUCCESS, done);
    // Without a card the sync ends with the phone, and the completion names that storage.
    EXPECT_EQ(MTP_STORAGE_INTERNAL, where);
    // Both rows of the playlist without a file are gone. The found one has a registration and one
    // Reference0000 row that holds its folder.
    EXPECT_EQ("Referencer|0|/Media/a.PLA\n/Media/a.PLA|Reference0000|/Media\n",
              Sqlite("select ref_val, key_val, ret_val from MtpReferenceDB order by num_index;"));
    // Unregistered by the completion: a new sync may be registered.
    EXPECT_TRUE(MtpReferenceDBSyncRegisterCallback(nullptr, FALSE, FALSE));
    // Even a null callback takes the only place, so it has to be given back.
    MtpReferenceDBSyncUnRegisterCallback();
  });
}

namespace {

// The last completion of a playlist sync, and a semaphore it releases.
struct SyncEnd {
  int error = -1, storage = -1, calls = 0;
  HSemaphore done = INVALID_HOBJ;
};
// Kept outside the tests because the callback gets only the error and the storage. Each test that
// uses it assigns a fresh SyncEnd first.
SyncEnd gSyncEnd;
void OnSyncEnd(int error, int storage) {
  gSyncEnd.error = error;
  gSyncEnd.storage = storage;
  ++gSyncEnd.calls;
  // The release comes last, so the waiting test finds the other fields already written. Tests that
  // step the sync on their own leave the semaphore invalid and don't wait.
  if (gSyncEnd.done != INVALID_HOBJ) OsReleaseSemaphore(gSyncEnd.done);
}

}  // namespace

// Driven by the task: every step is a message to the responder's task. With
// a card the phone goes first and the card ends the sync: the card's
// registered playlist whose file is gone loses its rows, the phone's new
// file gets its two rows, and the completion names the card.
TEST(MtpTables, PlaylistSyncDrivenByTheTaskDoesThePhoneThenTheCard) {
  RunMtp([]() {
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    MakeFile("/Media/new.pla", "");
    // The card's playlist as an earlier run left it. Written with plain
    // statements: the table's prepared statements belong to the connection
    // of the task that made them, and the sync makes them on its own task.
    ASSERT_EQ(2, Db2QueryEx("insert into MtpReferenceDB (num_index, key_val, ref_val, bool_ext, "
                            "filename, extension, ret_val) values (1, '0', 'Referencer', 1, "
                            "'NULL', 'NULL', '/Mount/Mmc/old.pla'), (2, 'Member0000', "
                            "'/Mount/Mmc/old.pla', 1, 'old', 'pla', '/Mount/Mmc/a.mp3')"));
    Db2Commit();
    // Plain statements bypass the counter, so it is set by hand to the two rows just added.
    gMtpDbStatInfo.nReferenceDb = 2;
    gSyncEnd = SyncEnd{};
    // Created with a count of 0, so the acquire below waits until the completion has run on the
    // other task.
    gSyncEnd.done = OsCreateSemaphore("MtpSyncEnd", 0);
    ShowMtpLines();
    ASSERT_TRUE(MtpReferenceDBSyncRegisterCallback(OnSyncEnd, TRUE, FALSE));
    MtpReferenceDbSyncTaskCallback();  // the first step, as the registering side starts it
    ASSERT_TRUE(OsAcquireSemaphore(gSyncEnd.done, OS_WAIT_FOREVER));
    OsDeleteSemaphore(gSyncEnd.done);
    // The status is put back to no card once the sync has ended; changing it earlier would alter
    // which storages it visits.
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
    // One completion for the whole sync, not one for each storage.
    EXPECT_EQ(1, gSyncEnd.calls);
    EXPECT_EQ(MTPREFDB_SYNC_SUCCESS, gSyncEnd.error);
    EXPECT_EQ(MTP_STORAGE_EXTERNAL, gSyncEnd.storage);
    EXPECT_EQ("Referencer|0|/Media/new.pla\n/Media/new.pla|Reference0000|/Media\n",
              Sqlite("select ref_val, key_val, ret_val from MtpReferenceDB order by num_index;"));
    // Two rows of the card went and two of the phone's new file came, so the counter is 2 again.
    EXPECT_EQ(2, gMtpDbStatInfo.nReferenceDb);
    // The first step, then each step but the last: START, two PROGRESS
    // (additions, then nothing left), FINISH on each storage.
    EXPECT_EQ(8, Lines("MtpReferenceDbSyncTaskCallback is called"));
    EXPECT_TRUE(MtpReferenceDBSyncRegisterCallback(nullptr, FALSE, FALSE)) << "unregistered";
    MtpReferenceDBSyncUnRegisterCallback();
  });
}

// A step without a registered sync, and a cancel seen by a sync that checks
// for it, end the sync with the error completion and unregister it.
TEST(MtpTables, PlaylistSyncAbortsWithoutRegistrationAndOnACancel) {
  RunMtp([]() {
    ShowMtpLines();
    gSyncEnd = SyncEnd{};
    // With nothing registered the step returns FALSE at once. No callback exists to be told, which
    // is why the count of calls further down is 1 and not 2.
    EXPECT_FALSE(MtpReferenceDBSync());
    EXPECT_EQ(1, Lines(" MtpReferenceDBSync : No callback!! Just return!!"));
    ASSERT_TRUE(MtpReferenceDBSyncRegisterCallback(OnSyncEnd, FALSE, TRUE));
    // The cancel is set before the step and taken back right after it, so it touches only this
    // sync.
    MtpMainCancelInitialization(MTP_SET_CANCELACTION, TRUE);
    EXPECT_FALSE(MtpReferenceDBSync());
    MtpMainCancelInitialization(MTP_SET_CANCELACTION, FALSE);
    EXPECT_EQ(1, Lines(" MtpReferenceDBSync : Disconneced or Cancellation!! Just return!!"));
    EXPECT_EQ(1, gSyncEnd.calls);
    EXPECT_EQ(MTPREFDB_SYNC_ERROR, gSyncEnd.error);
    // The error completion gives 0 for the storage.
    EXPECT_EQ(0, gSyncEnd.storage);
    EXPECT_TRUE(MtpReferenceDBSyncRegisterCallback(nullptr, FALSE, FALSE)) << "unregistered";
    MtpReferenceDBSyncUnRegisterCallback();
  });
}

// Emptying by storage goes by each row's own bool_ext (a member's path, a
// registration's playlist path); the whole table resets the running number.
TEST(MtpTables, ReferenceRowsEmptiedByStorageAndTheWholeTable) {
  RunMtp([]() {
    ASSERT_TRUE(MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", "/Media/p.pla"));
    // The member lies on the card though its playlist is on the phone. This row shows that the
    // flag goes by the member's path.
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/p.pla", "k1", "/Mount/Mmc/x.mp3"));
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/p.pla", "k2", "/Media/y.mp3"));
    ShowMtpLines();
    // Returns the number of member rows; the TRUE also lists them, numbered from 0, so "[  1]" is
    // the second member.
    EXPECT_EQ(2, MtpReferenceDBSelectTotalRecord("/Media/p.pla", TRUE));
    EXPECT_EQ(1, Lines(" + [  1] : /Media/y.mp3"));
    char out[MTPDB_VALUE_MAX + 1];
    // The select without the cache gives 1 for a found key, whereas the cached one gives the
    // number of the playlist's rows.
    EXPECT_EQ(1, MtpReferenceDBSelectRecord("/Media/p.pla", "k1", out));
    EXPECT_STREQ("/Mount/Mmc/x.mp3", out);
    EXPECT_EQ(-1, MtpReferenceDBSelectRecord("/Media/p.pla", "k9", out));
    // Only the row of "k1" has bool_ext 1, so one of the three rows goes while its playlist stays
    // registered.
    EXPECT_TRUE(MtpReferenceDBDeleteByStorage(MTP_STORAGE_EXTERNAL));
    EXPECT_EQ(1, Lines("MtpReferenceDBDeleteByStorage : deleted [External] Item CNT 1"));
    EXPECT_EQ("Referencer|/Media/p.pla\n/Media/p.pla|/Media/y.mp3\n",
              Sqlite("select ref_val, ret_val from MtpReferenceDB order by num_index;"));
    EXPECT_EQ(2, gMtpDbStatInfo.nReferenceDb);
    EXPECT_TRUE(MtpReferenceDBDeleteTable());
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpReferenceDB;"));
    EXPECT_EQ(0, gMtpDbStatInfo.nReferenceDb);
    ASSERT_TRUE(MtpReferenceDBInsertRecord("/Media/q.pla", "k1", "/Media/y.mp3"));
    EXPECT_EQ("1\n", Sqlite("select num_index from MtpReferenceDB;")) << "numbered from 1 again";
  });
}

// The sync's own pieces: a list grows 25 entries at a time and takes only
// ".pla" paths; 300 new playlists take two core steps of 250, a step that
// only added reports not finished, and a registered playlist without its
// file goes in the step after the additions.
TEST(MtpTables, SyncCoreAddsAtMost250AStepAndFinishesOnAnEmptyStep) {
  RunMtp([]() {
    // The two sides that the core step compares: the playlists found as files and the playlists
    // registered in the table. The braces are the empty state from which the first insert
    // allocates.
    MtpReferenceDbSync files{}, registered{};
    EXPECT_FALSE(MtpReferenceDBInsertSyncList("/Media/song.mp3", &files));
    char path[64];
    for (int i = 0; i < 300; ++i) {
      // No such files are made: the core step goes by the list and adds these playlists all the
      // same.
      std::snprintf(path, sizeof path, "/Media/p%03d.pla", i);
      ASSERT_TRUE(MtpReferenceDBInsertSyncList(path, &files));
      // i counts from 0, so 24 entries are in use after i == 23 and the list still has room for
      // 25. The next insert meets 24 == 25 - 1 and grows it to 50 before it stores the entry.
      if (i == 23) EXPECT_EQ(25, files.nAllocCount);
      if (i == 24) EXPECT_EQ(50, files.nAllocCount);  // grown at used == allocated - 1
    }
    EXPECT_EQ(300, files.nUsedCount);
    ASSERT_TRUE(MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", "/Media/gone.pla"));
    // Collects the registered playlists of one storage from the table, here the single row
    // inserted above.
    ASSERT_TRUE(MtpReferenceDBGatherSyncList(MTP_STORAGE_INTERNAL, &registered));
    ASSERT_EQ(1, registered.nUsedCount);
    EXPECT_STREQ("/Media/gone.pla", registered.pSyncData[0].sPathName);
    // Each new playlist adds two rows. The first step gives 1 + 250 * 2 - 1 = 500, the last 1
    // being the registration without a file; the second adds the other 50 playlists for 600; the
    // third adds nothing and so reports finished.
    const struct {
      BOOL finished;
      int filePos, registeredPos;
      const char* rows;
    } steps[] = {
        {FALSE, 250, 1, "500\n"},  // 250 additions; the deletion runs in the same step
        {FALSE, 300, 1, "600\n"},
        {TRUE, 300, 1, "600\n"},
    };
    // Both lists keep their position between the calls, and the next step goes on from there. A
    // fresh pair of lists for each step would begin again.
    for (const auto& step : steps) {
      EXPECT_EQ(step.finished, MtpReferenceDBSyncCore(&files, &registered));
      EXPECT_EQ(step.filePos, files.nCurrPos);
      EXPECT_EQ(step.registeredPos, registered.nCurrPos);
      EXPECT_EQ(step.rows, Sqlite("select count(*) from MtpReferenceDB;"));
    }
    EXPECT_EQ("0\n",
              Sqlite("select count(*) from MtpReferenceDB where ret_val='/Media/gone.pla';"));
    // Releases the entries and puts the list back to its empty state.
    MtpReferenceDBInitSyncList(&files);
    MtpReferenceDBInitSyncList(&registered);
    EXPECT_EQ(nullptr, files.pSyncData);
    EXPECT_EQ(0, files.nAllocCount);
    ShowMtpLines();
    MtpReferenceDBInitSyncList(nullptr);
    EXPECT_EQ(1, Lines(" MtpReferenceDBInitSyncList : Null buffer!!"));
  });
}

// The clean-up of the object table runs in slices of 25 rows from an offset. Rows deleted in a
// slice move the later ones up, so the offset may advance only by the rows that stayed.
TEST(MtpTables, ObjectTableCleanUpInSlicesSkipsNoRow) {
  RunMtp([]() {
    // 30 rows under /Media: the 10 that have no file sort first.
    for (int i = 0; i < 30; ++i) {
      // The names are a00 to a09 without a file and b10 to b29 with one, so in sorted order all
      // deletions fall into the first slice.
      char name[32], path[64];
      std::snprintf(name, sizeof name, "%c%02d.mp3", i < 10 ? 'a' : 'b', i);
      std::snprintf(path, sizeof path, "/Media/%s", name);
      if (i >= 10) MakeFile(path, "x");
      ASSERT_TRUE(MtpDBInsertRecord(100 + (UINT32)i, name));
      ASSERT_TRUE(MtpDBUpdateRecord(100 + (UINT32)i, name, MTP_OBJ_FULLPATH_FOR_DB, path));
    }
    ASSERT_TRUE(MtpDBInsertRecord(200, "card.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(200, "card.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Mount/Mmc/card.mp3"));
    // The start with TRUE only resets the state, with -1 for an offset not yet begun; the start
    // with FALSE makes the timer.
    MtpDBGarbageCollectStart(TRUE);
    EXPECT_EQ(-1, gMtpDbGarbage.nCurrentNum);
    MtpDBGarbageCollectStart(FALSE);
    EXPECT_NE(INVALID_HOBJ, OsGetTimerByName("MtpGarbageAllDbTimer"));
    // The slices run on the timer's task; here they are run one by one.
    MtpDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)-1);
    // 10 of the first 25 rows went: the next slice starts at 15.
    EXPECT_EQ(15, gMtpDbGarbage.nCurrentNum);
    EXPECT_NE(INVALID_HOBJ, OsGetTimerByName("MtpGarbageAllDbTimer"));
    EXPECT_EQ("20\n", Sqlite("select count(*) from MtpPropertyDB where full_path like '/Media%';"));
    // The remaining slices are given the offset the last one stored. The limit of 5 ends the loop
    // even if the clean-up never closes.
    for (int i = 0; i < 5 && !gMtpDbGarbage.bClosed; ++i)
      MtpDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)gMtpDbGarbage.nCurrentNum);
    EXPECT_EQ(1, gMtpDbGarbage.bClosed);
    EXPECT_EQ(INVALID_HOBJ, OsGetTimerByName("MtpGarbageAllDbTimer"));
    // Without a card only the phone's rows are looked at.
    EXPECT_EQ("21\n", Sqlite("select count(*) from MtpPropertyDB;"));
    ShowMtpLines();
    // Once it has closed, a plain start is refused with a line. It needs the reset with TRUE
    // first, as the two calls below do.
    MtpDBGarbageCollectStart(FALSE);
    EXPECT_EQ(1, Lines("MtpDBGarbageCollectStart : timer could not start because of this. "
                       "finish[1], close[1]"));
    MtpDBGarbageCollectStart(TRUE);
    MtpDBGarbageCollectStart(FALSE);
    // bFinish stands at 1 while the clean-up is started, and the pause below sets it to 0.
    EXPECT_EQ(1, gMtpDbGarbage.bFinish);
    // A pause keeps the offset; the stop deletes the timer.
    MtpDBGarbageCollectStop(TRUE);
    EXPECT_EQ(0, gMtpDbGarbage.bFinish);
    EXPECT_EQ(INVALID_HOBJ, OsGetTimerByName("MtpGarbageAllDbTimer"));
  });
}

// Rows whose path column is null: both clean-ups have to pass over them without deleting them, and
// still count them in the offset.
TEST(MtpTables, CleanUpsPassOverRowsWithoutAPath) {
  RunMtp([]() {
    ShowMtpLines();
    // With a card every row is looked at, the one without a path first.
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    // An insert alone leaves the path null, since only the update sets it. This row therefore
    // stays without a path.
    ASSERT_TRUE(MtpDBInsertRecord(5, "nopath.mp3"));
    ASSERT_TRUE(MtpDBInsertRecord(6, "gone.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(6, "gone.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Media/gone.mp3"));
    MtpDBGarbageCollectStart(TRUE);
    MtpDBGarbageCollectStart(FALSE);
    MtpDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)-1);
    EXPECT_EQ(1, Lines("MtpDBGarbageCollectCallback : null fullpath. just skip."));
    // A line with empty brackets would mean that a delete was tried with an empty path.
    EXPECT_EQ(0, Lines("MtpDBGarbageCollectCallback : [TRACE] deleted[]"));
    EXPECT_EQ(1, Lines("MtpDBGarbageCollectCallback : [TRACE] deleted num [1]"));
    // One of the two rows went: the next slice starts 24 rows on.
    EXPECT_EQ(24, gMtpDbGarbage.nCurrentNum);
    EXPECT_EQ("5|\n", Sqlite("select handle, full_path from MtpPropertyDB;"));
    MtpDBGarbageCollectStop(FALSE);
    // A registered playlist without a path is passed over the same way.
    ASSERT_LE(0, Db2QueryEx("insert into %s (num_index, ref_val, bool_ext) values(%d, '%s', %d)",
                            MTPDB_REFERENCE_TABLE, 90, MTPREFDB_REFERENCER, 0));
    // The row was written without ret_val, so the registration's path is null. It is committed
    // before the clean-up reads the table.
    Db2Commit();
    MtpReferenceDBGarbageCollectStart(TRUE);
    MtpReferenceDBGarbageCollectStart(FALSE);
    MtpReferenceDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)-1);
    EXPECT_EQ(1, Lines("MtpReferenceDBGarbageCollectCallback : null pathname. just skip."));
    // Nothing was removed, so the offset moves on by the whole slice of 25, even though the table
    // holds fewer rows.
    EXPECT_EQ(25, gMtpRefDbGarbage.nCurrentNum);
    MtpReferenceDBGarbageCollectStop(FALSE);
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
  });
}

// The same clean-up for playlists: it goes through the registrations and removes a playlist with
// its members when the file is missing.
TEST(MtpTables, PlaylistCleanUpRemovesPlaylistsWhoseFileIsGone) {
  RunMtp([]() {
    MakeFile("/Media/keep.pla", "");
    MakeFile("/Media/song.mp3", "x");
    // One playlist with a file, one without and one on a card that isn't there. Each has a
    // registration and one member.
    for (const char* pla : {"/Media/keep.pla", "/Media/gone.pla", "/Mount/Mmc/card.pla"}) {
      ASSERT_TRUE(MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", pla));
      ASSERT_TRUE(MtpReferenceDBInsertRecord(pla, "Member0000", "/Media/song.mp3"));
    }
    MtpReferenceDBGarbageCollectStart(TRUE);
    MtpReferenceDBGarbageCollectStart(FALSE);
    EXPECT_NE(INVALID_HOBJ, OsGetTimerByName("MtpGarbageRefDbTimer"));
    MtpReferenceDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)-1);
    // Without a card only the phone's playlists are looked at.
    EXPECT_EQ("/Media/keep.pla|Member0000\n/Mount/Mmc/card.pla|Member0000\n",
              Sqlite("select ref_val, key_val from MtpReferenceDB where ref_val<>'Referencer' "
                     "order by ref_val;"));
    // 25 less the one registration removed. The member row that went with it isn't counted,
    // because the offset runs over registrations only.
    EXPECT_EQ(24, gMtpRefDbGarbage.nCurrentNum);
    // A pause keeps the offset, and the next start goes on from it.
    MtpReferenceDBGarbageCollectStop(TRUE);
    EXPECT_EQ(INVALID_HOBJ, OsGetTimerByName("MtpGarbageRefDbTimer"));
    MtpReferenceDBGarbageCollectStart(FALSE);
    EXPECT_NE(INVALID_HOBJ, OsGetTimerByName("MtpGarbageRefDbTimer"));
    // The second slice finds no more registrations, closes the clean-up and deletes its timer.
    MtpReferenceDBGarbageCollectCallback(INVALID_HOBJ, (ULONG)gMtpRefDbGarbage.nCurrentNum);
    EXPECT_EQ(1, gMtpRefDbGarbage.bClosed);
    EXPECT_EQ(INVALID_HOBJ, OsGetTimerByName("MtpGarbageRefDbTimer"));
  });
}

TEST(MtpTables, CompressedNameCleanUpNeedsMoreThanTenRows) {
  RunMtp([]() {
    ShowMtpLines();
    // The two sides of the limit: 10 rows start no clean-up, 11 do. None of the paths has a file,
    // so a clean-up that runs removes them all.
    for (int rows : {10, 11}) {
      ASSERT_TRUE(MtpCompressDBDeleteTable());
      for (int i = 0; i < rows; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "/Media/N~%d.mp3", i);
        // The short name is the same in each row; the path alone tells them apart.
        ASSERT_TRUE(MtpCompressDBInsertRecord("N~.mp3", path, FALSE, "name"));
      }
      // Too few rows is not a failure: the call returns TRUE without making a timer, so the timer
      // has to be looked up to know whether it runs.
      ASSERT_TRUE(MtpCompressGarbageCollector(MTP_STORAGE_INTERNAL));
      HTimer t = OsGetTimerByName("MtpGarbageCompDbTimer");
      EXPECT_EQ(rows > 10, t != INVALID_HOBJ) << rows;
      // 12 entries a slice: one slice does all 11.
      if (t != INVALID_HOBJ) MtpCompressGarbageCollectorCallback(t, (ULONG)rows);
      // The 10 rows are untouched, the 11 are gone after one slice. In both cases no timer is left
      // over.
      EXPECT_EQ(rows == 10 ? rows : 0, gMtpDbStatInfo.nCompressDb) << rows;
      EXPECT_EQ(INVALID_HOBJ, OsGetTimerByName("MtpGarbageCompDbTimer"));
    }
  });
}

// The first call writes the attribute text from the content, and the two getters read only that
// text, so each case goes there and back.
TEST(MtpTables, AttributeStringsAndTheirBits) {
  RunMtp([]() {
    struct Case {
      MtpFsContent content;
      const char* text;
      UINT32 bits;
      BOOL hidden;
    };
    // A first member of 0 gives the directory bit. The second member gives the read-only bit. The
    // third gives the system bit and is the only one that the hidden getter reports.
    for (const Case& c : {Case{{1, FALSE, FALSE}, "111110000", 0, FALSE},
                          Case{{0, FALSE, FALSE}, "111111000", FM_ATTRIBUTE_DIR, FALSE},
                          Case{{1, TRUE, FALSE}, "111000001", FM_ATTRIBUTE_READONLY, FALSE},
                          Case{{1, FALSE, TRUE}, "001000010", FM_ATTRIBUTE_SYSTEM, TRUE}}) {
      char a[MTPFS_ATTRIBUTE_SIZE];
      MtpFsMxSvcSyncSetAttribute(&c.content, a);
      EXPECT_STREQ(c.text, a);
      EXPECT_EQ(c.bits, MtpFsMxSvcSyncGetAttribute(a));
      EXPECT_EQ(c.hidden, MtpFsMxSvcSyncGetHiddenAttribute(a));
    }
  });
}

TEST(MtpTables, NamesDatesErrorsAndTheSettingsFile) {
  RunMtp([]() {
    char name[] = "a:b?. ";
    // The second argument tells 8-bit text (0) from 16-bit text (1). Forbidden characters become
    // blanks, then blanks and dots at the end are cut: "a:b?. " turns into "a b . " and then "a
    // b".
    MtpCheckAndConvertInvalidCharacter(name, 0);
    EXPECT_STREQ("a b", name);
    UINT16 wide[] = {'x', '|', 'y', '.', 0};
    MtpCheckAndConvertInvalidCharacter(wide, 1);
    EXPECT_EQ(UINT16(' '), wide[1]);
    // The dot at the end of the wide text is replaced by the closing zero, so "x|y." is left as "x
    // y".
    EXPECT_EQ(0, wide[3]);
    TmDateTime t{};
    // A text with too few fields returns FALSE but still fills in a default date, so the output is
    // usable after a failure.
    EXPECT_FALSE(MtpMainDateParsing(&t, "2010:05"));
    EXPECT_EQ(2001, t.year);
    EXPECT_EQ(22, t.day);
    // Blanks and colons separate the six fields in any mix.
    for (const char* text : {"2010:05:06 07:08:09", "2010 05 06 07 08 09", "2010:05:06:07:08:09"}) {
      // Cleared for each text, so that fields of the text before can't pass for parsed ones.
      t = {};
      EXPECT_TRUE(MtpMainDateParsing(&t, text)) << text;
      EXPECT_EQ(2010, t.year) << text;
      EXPECT_EQ(6, t.day) << text;
      EXPECT_EQ(9, t.second) << text;
    }
    // Some error numbers are translated: 100 reads back as 65725, while 200 comes back as it was
    // set.
    MtpSetLastError(100);
    EXPECT_EQ(65725u, MtpGetLastError());
    MtpSetLastError(200);
    EXPECT_EQ(200u, MtpGetLastError());
    // The settings file exists with the model name and the version the
    // registry keeps with it; another version is made anew.
    EXPECT_EQ(1, RegGetVersion(MTP_SETTING_FILE));
    HReg h = RegLoad(MTP_SETTING_FILE, REG_LOAD_WRITE);
    ASSERT_NE(INVALID_HOBJ, h);
    char device[65] = "";
    EXPECT_TRUE(RegGetString(h, "Section1", "DEVICE NAME", device, sizeof device));
    EXPECT_STREQ(SysGetModelName(), device);
    // Written through the handle and flushed before the unload, so that the read below finds
    // version 2 and the name "Old" in the file.
    RegSetInt(h, "Version", "Version", 2);
    RegSetString(h, "Section1", "DEVICE NAME", "Old");
    RegFlush(h);
    RegUnload(h);
    ASSERT_TRUE(MtpGetInfoFromReg());
    // The name is the model's again and not "Old": a file of another version isn't taken over but
    // replaced.
    EXPECT_STREQ(SysGetModelName(), pMtpMgr->sInfo.mtpRegInfo.deviceName);
    // Raises the number kept in the settings, which is 1 after the first call on a newly made
    // file.
    ASSERT_TRUE(MtpSetNextExistedNum());
    EXPECT_EQ(1, pMtpMgr->sInfo.mtpRegInfo.existedFieldNum);
  });
}

TEST(MtpTables, TheSettingsFileOfAnotherVersionGoesWithTheSiblingACutLeft) {
  RunMtp([]() {
    // Version 2, and beside it the sibling of a flush cut before its rename.
    MakeFile(MTP_SETTING_FILE, "[Version]\nVersion=2\n[Section1]\nDEVICE NAME=Old\n");
    // The sibling has version 1, the accepted one, so its settings would pass the version check if
    // they were ever taken up.
    MakeFile(std::string(MTP_SETTING_FILE) + "~",
             "[Version]\nVersion=1\n[Section1]\nSYNC PARTNER=Stale\n");
    ASSERT_TRUE(MtpGetInfoFromReg());
    EXPECT_STREQ(SysGetModelName(), pMtpMgr->sInfo.mtpRegInfo.deviceName);
    // An empty partner shows that the new file took nothing from the sibling. The sibling has to
    // go too, or a later load could still find it.
    EXPECT_STREQ("", pMtpMgr->sInfo.mtpRegInfo.syncPartner);
    EXPECT_FALSE(Exists(std::string(MTP_SETTING_FILE) + "~"));
    EXPECT_EQ(1, RegGetVersion(MTP_SETTING_FILE));
  });
}

// An accepted version under the old key "VERSION" has to count as version 1. If it were missed,
// the file would be made anew and the user's name and partner would be lost.
TEST(MtpTables, ASettingsFileOfAnEarlierBuildKeepsItsSettings) {
  RunMtp([]() {
    // The version under the key earlier builds wrote.
    MakeFile(MTP_SETTING_FILE,
             "[Version]\nVERSION=1\n[Section1]\nONOFF=1\nDEVICE NAME=Kept\nSYNC PARTNER=Desk\n"
             "ExistedDBField=1\nEnumStartFinish=1\n");
    ASSERT_TRUE(MtpGetInfoFromReg());
    EXPECT_STREQ("Kept", pMtpMgr->sInfo.mtpRegInfo.deviceName);
    EXPECT_STREQ("Desk", pMtpMgr->sInfo.mtpRegInfo.syncPartner);
    EXPECT_EQ(1, RegGetVersion(MTP_SETTING_FILE));
    // The search is case-sensitive, so it finds the old key only. Reading the settings has
    // rewritten the file with the version under the present key.
    EXPECT_EQ(std::string::npos, ReadFile(MTP_SETTING_FILE).find("VERSION"));
  });
}
