// Query utilities: the free phone id (id 0 never handed out), check tables
// that keep the caller's high marks, checked-index lists of the phone and
// of the SIM cache, the n-th phone line, the uid to key mapping, counts by
// similar name and read-only flag, and number matching on the trailing
// digits with quotes that stay inside the literal; integer columns read as
// the library's parser reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "AnsiC.h"
#include "CtInternal.h"
#include "CtTestEnv.h"
#include "NvMgr.h"

using namespace cttest;

namespace {

// Contacts are stored through CtDbCtAdd inside RunCt, one utility is called, and its answer is
// compared with the ids the adds gave back. State that an add does not set, such as a uid, the
// read-only flag or an emptied id pool, is written with Db2Query and committed before the utility
// runs. Check tables are byte arrays indexed by id or SIM slot: the low four bits hold the
// selection and the high four belong to the caller. They are static and outlive a run, so the
// tests clear them first. Expected assertion reports are announced before the call that raises
// them.
int AddNamed(const char* display, const char* number = "0400") {
  CtRecord r = Phone(display, {number});
  EXPECT_TRUE(CtDbCtAdd(&r)) << display;
  return r.index;
}

TEST(CtQueryUtil, FreePhoneIdSkipsIdZeroAndAnEmptyPoolGivesMinusOne) {
  RunCt([]() {
    EXPECT_EQ("0", Value("select min(id) from idx_contact")) << "the pool starts with id 0";
    // The call looks without reserving: after Anna has drawn id 0 it answers 1 again, and Bert's
    // add then draws that 1.
    EXPECT_EQ(1, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_PHONE));
    int first = AddNamed("Anna");
    EXPECT_EQ(0, first) << "the add draws the serial's lowest id";
    EXPECT_EQ(1, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_PHONE));
    EXPECT_EQ(1, AddNamed("Bert"));
    EXPECT_EQ(2, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_PHONE));
    EXPECT_GE(Db2Query("delete from idx_contact where id > 0"), 0);
    Db2Commit();
    EXPECT_EQ(-1, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_PHONE)) << "id 0 alone is never handed out";
    EXPECT_GE(Db2Query("delete from idx_contact"), 0);
    Db2Commit();
    EXPECT_EQ(-1, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_PHONE));
    capture::ExpectReports(ASSERTION_ASSERT, "type == CT_USE_TYPE_PHONE");
    // A wrong type both raises the assertion and returns -1, the same value as an exhausted pool.
    EXPECT_EQ(-1, CtDbCtGetFreePhoneIndex(CT_USE_TYPE_SIM));
  });
}

// Integer columns read as the library's parser reads their text: plain
// digits, a minus sign, and the texts beyond them (white space, a plus sign,
// trailing characters, runs long enough to wrap, no digits at all).
TEST(CtQueryUtil, IntegerColumnsReadAsTheLibraryParserReadsThem) {
  RunCt([]() {
    struct Case {
      const char* text;
      int value;
    };
    // Each row pins one parser rule. 4294967297 is 2^32 + 1 and wraps to 1, "007" is decimal and
    // not octal, "0x10" stops at the x and gives 0, and in "--1" the second minus is no digit, so
    // nothing is read.
    const Case cases[] = {{"0", 0},
                          {"7", 7},
                          {"1999", 1999},
                          {"007", 7},
                          {"-1", -1},
                          {"-0", 0},
                          {"123456789", 123456789},
                          {"-123456789", -123456789},
                          {"1234567890", 1234567890},
                          {"-2147483648", INT32_MIN},
                          {"4294967297", 1},
                          {" 12", 12},
                          {"+5", 5},
                          {"12a", 12},
                          {"1 ", 1},
                          {"-", 0},
                          {"--1", 0},
                          {"", 0},
                          {"0x10", 0}};
    // All texts become columns of a single row, so the position of a column equals the index of
    // its case. The closing NULL takes the position after the last case.
    std::string sql = "select";
    for (const Case& c : cases) sql += std::string(" '") + c.text + "',";
    sql += " NULL";
    // Db2Query formats its first argument, so the built statement goes in through "%s" and is not
    // read as a format itself.
    ASSERT_EQ(1, Db2Query("%s", sql.c_str()));
    // The row has to be fetched before CtColInt can read its columns.
    ASSERT_EQ(0, Db2GetNextRow());
    int position = 0;
    for (const Case& c : cases) {
      EXPECT_EQ(c.value, CtColInt(position)) << "'" << c.text << "'";
      // The column is compared with the literal and with AcAtoi, so the test notices when either
      // of the two readings changes.
      EXPECT_EQ(AcAtoi(c.text), CtColInt(position)) << "'" << c.text << "'";
      position++;
    }
    EXPECT_EQ(0, CtColInt(position)) << "NULL";
    Db2ClearRow();
    Db2Commit();
  });
}

TEST(CtQueryUtil, PhoneCheckTableKeepsTheCallersHighMarks) {
  RunCt([]() {
    int a = AddNamed("Anna");
    int b = AddNamed("Bert");
    static char check[CT_RECORD_CNT_MAX];
    // Starting from zero, each nonzero byte below comes from the marks set here or from the call.
    std::memset(check, 0, sizeof check);
    check[a] = 0x10;  // a group mark of the caller on a used id
    check[7] = 0x10;  // and on a free one
    check[8] = 0x01;
    ShowCtLines();
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtFillPhoneUsedIdx(check)));
    // The number of free ids: the 2,000 of the serial less the two in use.
    EXPECT_EQ("CtDbCtFillPhoneUsedIdx() : row_cnt = 1998\n", LastCtLine());
    // For a used id the selection is added to the caller's mark: 0x10 becomes 0x11, and Bert's
    // empty byte becomes 0x01.
    EXPECT_EQ(0x11, check[a]);
    EXPECT_EQ(0x01, check[b]);
    // The mark on a free id is lost, because the call writes zero over the whole byte. High marks
    // last only on ids in use.
    EXPECT_EQ(0x00, check[7]);
    EXPECT_EQ(0x00, check[8]);
    int selected = 0;
    // The mask drops the caller's bits, so that only the selection is counted.
    for (char c : check) selected += (c & 0x0F) != 0;
    EXPECT_EQ(2, selected) << "only the two used ids stay selected";
    check[a] = 0x11;
    check[9] = 0x13;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUnfillPhoneUsedIdx(check)));
    // Unfilling clears the selection and keeps the mark of a used id, 0x11 to 0x10, while free id
    // 9 goes from 0x13 straight to zero.
    EXPECT_EQ(0x10, check[a]);
    EXPECT_EQ(0x00, check[b]);
    EXPECT_EQ(0x00, check[9]) << "a free id's byte is written whole";
    EXPECT_FALSE(CtDbCtFillPhoneUsedIdx(nullptr));
  });
}

TEST(CtQueryUtil, SimCheckTableAndCheckedIndexListsStopAtTheCount) {
  RunCt([]() {
    Sim().Install(6, 4, 0);
    Sim().SetAdn(1, "One", "01");
    Sim().SetAdn(3, "Three", "03");
    Sim().SetAdn(4, "Four", "04");
    // Slot and card index now differ for this record, which shows below which of the two each
    // function uses.
    CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[3].index = 33;  // its index on the card
    static char check[CT_RECORD_CNT_MAX];
    std::memset(check, 0, sizeof check);
    check[3] = 0x20;
    EXPECT_TRUE(CtDbCtFillSimUsedIdx(check));
    EXPECT_EQ(0, check[0]);
    EXPECT_EQ(1, check[1]);
    // The check table goes by the slot, so the mark lands at 3 and not at 33.
    EXPECT_EQ(0x21, check[3]);
    EXPECT_EQ(1, check[4]);
    EXPECT_TRUE(CtDbCtUnfillSimUsedIdx(check));
    EXPECT_EQ(0, check[1]);
    EXPECT_EQ(0x20, check[3]);
    // Slot 0 is a valid answer for the SIM, unlike id 0 of the phone pool.
    EXPECT_EQ(0, CtDbCtGetFreeIndex(CT_USE_TYPE_SIM));

    CtCheckedIndex list[3];
    // The filler tells an entry that was written from one that was left alone.
    std::memset(list, 0x5A, sizeof list);
    EXPECT_TRUE(CtDbCtCheckAllSimRecord(list, 2, TRUE, CT_RECORD_TYPE_ADN));
    EXPECT_EQ(1, list[0].checkedIndex);
    EXPECT_EQ(CT_RECORD_TYPE_ADN, list[0].recordType);
    EXPECT_TRUE(list[0].bUsed);
    // The list gives the card index, 33, and not slot 3. Three records are in use, but the count
    // of 2 ends the list before Four.
    EXPECT_EQ(33, list[1].checkedIndex);
    EXPECT_EQ(0x5A5A, (UINT16)list[2].checkedIndex) << "exactly count entries are written";
    ShowCtLines();
    EXPECT_TRUE(CtDbCtCheckAllSimRecord(list, 2, TRUE, CT_RECORD_TYPE_FDN));
    bool logged = false;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
      logged |=
          l.message.rfind(
              "CtDbCtCheckAllSimRecord: Current SIM record count =6, DB sim record cnt=2 ", 0) == 0;
    EXPECT_TRUE(logged) << "the ADN file's record count, also for the FDN list";

    int a = AddNamed("Anna");
    int b = AddNamed("Bert");
    std::memset(list, 0x5A, sizeof list);
    EXPECT_EQ(1, CtDbCtCheckAllPhoneRecord(list, 3, FALSE));
    EXPECT_EQ(a, list[0].checkedIndex);
    EXPECT_EQ(b, list[1].checkedIndex);
    EXPECT_EQ(CT_RECORD_TYPE_PHONE, list[1].recordType);
    EXPECT_FALSE(list[1].bUsed);
    // Unlike the SIM list, the phone list is cleared up to the count before it is filled. Anna's
    // id is 0 as well, so an index of 0 alone does not tell an unfilled entry from a real one.
    EXPECT_EQ(0, list[2].checkedIndex) << "entries past the used ids stay cleared";
    EXPECT_EQ(0, list[2].recordType);
  });
}

TEST(CtQueryUtil, SimilarNamesAndGroupMembersGoIntoTheCheckTable) {
  RunCt([]() {
    int ann = AddNamed("Joanna");
    int bo = AddNamed("Bob");
    CtRecord g = Phone("Hannah", {"0401"});
    g.bJoinGroup[4] = TRUE;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&g)));
    static char check[CT_RECORD_CNT_MAX];
    std::memset(check, 0, sizeof check);
    // The text may stand anywhere in the name: "ann" is found in Joanna and Hannah but not in Bob.
    EXPECT_TRUE(CtDbCtFillSimilarNameIdx(check, "ann", CT_USE_TYPE_PHONE));
    EXPECT_EQ(1, check[ann]);
    EXPECT_EQ(1, check[g.index]);
    EXPECT_EQ(0, check[bo]);
    EXPECT_EQ(2, CtDbCtGetCntOfSimilarName(VIEW_IN_PHONE, "ann"));
    EXPECT_EQ(0, CtDbCtGetCntOfSimilarName(VIEW_IN_SIM, "ann"));
    // An empty text is contained in each name, so all three contacts count.
    EXPECT_EQ(3, CtDbCtGetCntOfSimilarName(VIEW_IN_ALL, ""));
    // A view the function does not handle gives -1, which keeps it apart from a count of zero.
    EXPECT_EQ(-1, CtDbCtGetCntOfSimilarName(VIEW_END, "ann"));
    EXPECT_EQ(0, CtDbCtGetCntOfSimilarName(VIEW_IN_ALL, "o'"))
        << "a quote stays inside the pattern";
    // Without this the marks of the first fill could be taken for results of the second.
    std::memset(check, 0, sizeof check);
    EXPECT_TRUE(CtDbCtFillSimilarNameIdx(check, "ann", CT_USE_TYPE_SIM_AND_PHONE));
    for (char c : check) ASSERT_EQ(0, c) << "no row has devtype 2";
    EXPECT_TRUE(CtDbCtSetUsedIndexPerGroup(0, 4, check));
    // The group call sets the selection and the 0x10 mark together.
    EXPECT_EQ(0x11, check[g.index]);
    EXPECT_EQ(0, check[ann]);
    // A slot above 9 is refused quietly, a negative one with an assertion.
    EXPECT_FALSE(CtDbCtSetUsedIndexPerGroup(0, 10, check));
    capture::ExpectReports(ASSERTION_ASSERT, "groupIndex>=0");
    EXPECT_FALSE(CtDbCtSetUsedIndexPerGroup(0, -1, check));
    EXPECT_EQ(0, CtDbCtGetReadOnlyCount(VIEW_IN_PHONE));
    EXPECT_GE(Db2Query("update contact set readonly=1 where id=%d", bo), 0);
    Db2Commit();
    EXPECT_EQ(1, CtDbCtGetReadOnlyCount(VIEW_IN_PHONE));
    // The read-only count does not accept the combined view, although the similar-name count does.
    EXPECT_EQ(-1, CtDbCtGetReadOnlyCount(VIEW_IN_ALL));
    EXPECT_EQ(3, CtDbCtGetCnt(VIEW_IN_PHONE)) << "the counts leave the cached count alone";
  });
}

// A similar name is one that contains the text as written: its "%", "_"
// and the pattern's escape character are characters, not wildcards.
TEST(CtQueryUtil, SimilarNamesMatchTheTextAsWritten) {
  RunCt([]() {
    // The map keeps each name's id, so the check table can be read by name below.
    std::map<std::string, int> ids;
    for (const char* n : {"Anna", "A_na", "50% off", "50 off", "C\\D", "C\\%D"})
      ids[n] = AddNamed(n);
    struct Case {
      const char* text;
      std::vector<std::string> names;
    } cases[] = {
        {"A_n", {"A_na"}},
        {"_", {"A_na"}},
        {"%", {"50% off", "C\\%D"}},
        {"0% ", {"50% off"}},
        {"\\", {"C\\D", "C\\%D"}},
        {"\\%", {"C\\%D"}},
        {"nn", {"Anna"}},
        {"a%a", {}},
    };
    static char check[CT_RECORD_CNT_MAX];
    for (const Case& c : cases) {
      EXPECT_EQ((int)c.names.size(), CtDbCtGetCntOfSimilarName(VIEW_IN_ALL, c.text)) << c.text;
      EXPECT_EQ((int)c.names.size(), CtDbCtGetCntOfSimilarName(VIEW_IN_PHONE, c.text)) << c.text;
      std::memset(check, 0, sizeof check);
      EXPECT_TRUE(CtDbCtFillSimilarNameIdx(check, c.text, CT_USE_TYPE_PHONE));
      // Each stored name is looked up for each text, so a wrong match fails the test as surely as
      // a missing one.
      for (const auto& [name, id] : ids)
        EXPECT_EQ(std::count(c.names.begin(), c.names.end(), name) ? 1 : 0, check[id])
            << c.text << " / " << name;
    }
  });
}

TEST(CtQueryUtil, NthPhoneLineGivesTheContactAndItsNumber) {
  RunCt([]() {
    AddNamed("Anna", "0123456789");
    CtRecord two = Phone("Bert", {"0201", "0202"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&two)));
    CtRecord r;
    char number[42];
    EXPECT_EQ(1, CtDbCtGetRecordInPhoneLine(VIEW_IN_PHONE, 1, &r, number));
    EXPECT_STREQ("0123456789", number);
    EXPECT_STREQ("Anna", r.szDisplayName);
    EXPECT_EQ(1, CtDbCtGetRecordInPhoneLine(VIEW_IN_ALL, 3, &r, number));
    EXPECT_STREQ("0202", number);
    EXPECT_STREQ("Bert", r.szDisplayName);
    EXPECT_EQ(0, CtDbCtGetRecordInPhoneLine(VIEW_IN_PHONE, 4, &r, number)) << "beyond the last row";
    EXPECT_EQ(0, CtDbCtGetRecordInPhoneLine(VIEW_IN_SIM, 1, &r, number));
    EXPECT_EQ(-1, CtDbCtGetRecordInPhoneLine(VIEW_END, 1, &r, number));
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecord");
    // Counting the reports before and after shows that the null record raised one report and no
    // further one followed.
    const size_t before = capture::Reports().size();
    EXPECT_EQ(0, CtDbCtGetRecordInPhoneLine(VIEW_IN_PHONE, 1, nullptr, number));
    const std::vector<capture::Report> reports = capture::Reports();
    TASK_ASSERT(ASSERT_EQ(before + 1, reports.size())
                << "the requirement alone, before any statement");
    EXPECT_EQ("pRecord", reports.back().expression);
  });
}

TEST(CtQueryUtil, UniqueIdAndKeyMapBothWays) {
  RunCt([]() {
    int a = AddNamed("Anna");
    int b = AddNamed("Bert");
    // The uid is set by statement because a contact that has just been added holds -1.
    EXPECT_GE(Db2Query("update contact set uid=%d where id=%d", 41, b), 0);
    Db2Commit();
    EXPECT_EQ(b, CtDbGetKeyValueByUniqueID(41));
    // 0 is the answer for an unknown uid. Anna's id is 0 too, so the lookup that has to succeed
    // uses Bert.
    EXPECT_EQ(0, CtDbGetKeyValueByUniqueID(43));
    EXPECT_EQ(41u, CtDbGetUniqueIDByKeyValue(b));
    // The stored -1 is read back as an unsigned 32-bit value, while an id without a contact gives
    // 0.
    EXPECT_EQ(0xFFFFFFFFu, CtDbGetUniqueIDByKeyValue(a)) << "the add stores uid -1";
    EXPECT_EQ(0u, CtDbGetUniqueIDByKeyValue(1999));
  });
}

TEST(CtQueryUtil, NumbersMatchOnTheirTrailingDigitsAndQuotesStayText) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, 69);  // a comparison length of 9
    // The expected counts below hold for a length of nine only, so the test stops here if the
    // setting did not take effect.
    TASK_ASSERT(ASSERT_EQ(9, CtSvcGetDigitsCount2Compare()));
    CtRecord a = Phone("Anna", {"+441234567890"});
    std::strcpy(a.szEMail[1], "anna@mail.test");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    CtRecord b = Phone("Bert", {"0034567890", "4567"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&b)));
    int count = -1;
    // The last nine characters are 234567890, which are also the last nine of Anna's
    // +441234567890.
    EXPECT_TRUE(CtDbGetRecordCountByPhoneNumber("0999-234567890", &count));
    EXPECT_EQ(1, count) << "only the last nine characters count";
    EXPECT_TRUE(CtDbGetRecordCountByPhoneNumber("+44 (0) 1234 / 000000000000000000000000 234567890",
                                                &count));
    EXPECT_EQ(1, count) << "the last nine characters of a number of any length";
    // These eight characters are fewer than nine, so a whole number has to equal them. Bert's
    // 0034567890 merely ends in them and does not count.
    EXPECT_TRUE(CtDbGetRecordCountByPhoneNumber("34567890", &count));
    EXPECT_EQ(0, count) << "a shorter number is matched whole";
    EXPECT_TRUE(CtDbGetRecordCountByPhoneNumber("4567", &count));
    EXPECT_EQ(1, count);
    EXPECT_TRUE(CtDbGetRecordCountByPhoneNumber("12' or '1'='1", &count));
    EXPECT_EQ(0, count) << "the quote is doubled, the statement keeps its meaning";
    EXPECT_GE(Db2Query("select id from contact"), 0);  // the table is still there
    Db2Commit();

    int emails = -1, records = -1;
    char email[301] = "x";
    EXPECT_TRUE(CtDbIsEmailExistPerPNumber("00441234567890", &emails, &records, email));
    EXPECT_EQ(1, emails);
    EXPECT_EQ(1, records);
    EXPECT_STREQ("anna@mail.test", email);
    // TRUE says that the number was found, not that there is an e-mail, so callers must look at
    // the counts.
    EXPECT_TRUE(CtDbIsEmailExistPerPNumber("4567", &emails, &records, email));
    EXPECT_EQ(0, emails) << "a row without e-mail still makes the answer TRUE";
    EXPECT_EQ(0, records);
    EXPECT_FALSE(CtDbIsEmailExistPerPNumber("777", &emails, &records, email));
    capture::ExpectReports(ASSERTION_REQUIRE, "pszPhoneNumber && AcStrlen(pszPhoneNumber)>0");
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecordCount");
    // The 5 shows that a refused call still resets the count to 0.
    count = 5;
    EXPECT_FALSE(CtDbGetRecordCountByPhoneNumber("", &count));
    EXPECT_EQ(0, count);
    EXPECT_FALSE(CtDbIsEmailExistPerPNumber("4567", &emails, nullptr, email));
  });
}

}  // namespace
