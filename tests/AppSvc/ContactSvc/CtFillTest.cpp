// Test-data fill: the sample table's pages and its rules, the sample record
// builders, the sample add that tells nobody, the row image of a sample
// record byte for byte, the full fill by direct inserts (batches, groups,
// phone lines, the limit of 2,000) and the fill from the text file.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "CtTestEnv.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

// Stores `n` bare phone contacts with ids 0 to n - 1 in one statement, the
// ids taken out of the serial.
void Prefill(int n) {
  EXPECT_GE(Db2Query("insert into contact (id, devtype, display_name) with recursive c(x) as "
                     "(select 0 union all "
                     "select x + 1 from c where x < %d) select x, 0, 'pre' from c",
                     n - 1),
            0);
  EXPECT_GE(Db2Query("delete from idx_contact where id < %d", n), 0);
  Db2Commit();
  EXPECT_EQ(n, CtDbCtGetCnt(VIEW_IN_PHONE));
}

TEST(CtFill, SampleTablePagesAndTheirRules) {
  CtDummyData table[10];
  std::memset(table, 0, sizeof table);
  CtDummyData first[10];
  std::memset(first, 0, sizeof first);
  EXPECT_TRUE(CtDbGetDummyData(first, 0));
  for (int index : {9, -1, -9}) {
    std::memset(table, 0, sizeof table);
    EXPECT_TRUE(CtDbGetDummyData(table, index));
    EXPECT_EQ(0, std::memcmp(first, table, sizeof table)) << index;
  }
  for (int index : {2000, -10, 123456}) {
    std::memset(table, 0x5A, sizeof table);
    EXPECT_TRUE(CtDbGetDummyData(table, index));
    EXPECT_EQ(0x5A, (unsigned char)table[0].szFirstName[0]) << index << ": nothing written";
  }
  EXPECT_TRUE(CtDbGetDummyData(nullptr, 0));
  std::set<std::string> firsts, lasts, numbers;
  std::set<std::pair<std::string, std::string>> pairs;
  for (int page = 0; page < 200; page++) {
    EXPECT_TRUE(CtDbGetDummyData(table, page * 10 + 5));
    for (const CtDummyData& e : table) {
      const std::string f = e.szFirstName, l = e.szLastName, n = e.szPhNumber;
      ASSERT_TRUE(f.size() >= 3 && f.size() <= 9) << f;
      ASSERT_TRUE(l.size() >= 2 && l.size() <= 12) << l;
      ASSERT_EQ(10u, n.size()) << n;
      ASSERT_TRUE(n[0] >= '2' && n[0] <= '9') << n;
      ASSERT_EQ(std::string::npos, n.find_first_not_of("0123456789")) << n;
      firsts.insert(f);
      lasts.insert(l);
      numbers.insert(n);
      pairs.insert({f, l});
    }
  }
  EXPECT_EQ(412u, firsts.size());
  EXPECT_EQ(592u, lasts.size());
  EXPECT_EQ(1802u, pairs.size());
  EXPECT_EQ(2000u, numbers.size());
}

TEST(CtFill, SampleRecordsFollowTheirPatterns) {
  RunCt([]() {
    CtRecord r;
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_TRUE(CtDummyRecordStruct(27, &r));
    EXPECT_STREQ("Bfirstname9027", r.szFirstName);
    EXPECT_STREQ("Ylastname9027", r.szLastName);
    EXPECT_STREQ("Bfirstname9027 Ylastname9027", r.szDisplayName);
    EXPECT_STREQ("Ylastname9027 Bfirstname9027", r.szLFDisplayName);
    const char* numbers[5] = {"0103339027", "123456789012345678901234569027", "+4901012349027",
                              "0313019027", "1111111111222222222233333333334444449027"};
    const CtPhoneType types[5] = {CT_PHONE_MOBILE_PRIVATE, CT_PHONE_MOBILE_BUSINESS,
                                  CT_PHONE_FIXEDLINE_PRIVATE, CT_PHONE_FIXEDLINE_BUSINESS,
                                  CT_PHONE_VIDEO_CALL};
    for (int i = 0; i < 5; i++) {
      EXPECT_STREQ(numbers[i], r.phoneInfo[i].szNumber) << i;
      EXPECT_EQ(types[i], r.phoneInfo[i].phoneType) << i;
    }
    EXPECT_STREQ("first Additional information9027", r.postalInfo[0].szAdditionalInfo);
    EXPECT_STREQ("11111111119027", r.postalInfo[1].szPostalCode);
    EXPECT_STREQ("second Country9027", r.postalInfo[1].szCountry);
    EXPECT_EQ(0, r.postalType[0]);
    EXPECT_EQ(0, r.postalType[1]);
    EXPECT_EQ(CT_EMAIL_PRIVATE, r.emailType[0]);
    EXPECT_EQ(CT_EMAIL_BUSINESS, r.emailType[1]);
    EXPECT_NE(std::string::npos, std::string(r.szEMail[0]).find("9027@"));
    EXPECT_NE(std::string::npos, std::string(r.szHomePage[0]).find("\xC3\x84"));
    EXPECT_EQ(0, r.defaultPhoneIndex);
    EXPECT_EQ(4, r.defaultVCallIndex);
    EXPECT_EQ(1, r.defaultMmsIndex);
    EXPECT_EQ(0, r.defaultEmailIndex);
    EXPECT_EQ(3, r.defaultPostcardIndex);
    EXPECT_EQ(0, r.defaultGroupIndex);
    EXPECT_EQ(1993, r.birthInfo.year);
    EXPECT_EQ(12, r.birthInfo.month);
    EXPECT_EQ(25, r.birthInfo.day);
    EXPECT_STREQ("P0000", r.szJavaUid);
    EXPECT_EQ(CT_RECORD_TYPE_PHONE, r.recordType);
    EXPECT_EQ(CT_USE_TYPE_PHONE, r.memoryType);
    EXPECT_STREQ("", r.szDTMF);
    EXPECT_TRUE(CtDummyRecordStruct(53, &r));
    EXPECT_STREQ("Bfirstname9053", r.szFirstName) << "the letter wraps after Z";

    EXPECT_TRUE(__CtDummyRecordStruct(4, &r));
    EXPECT_STREQ("firstname9004", r.szFirstName);
    EXPECT_STREQ("lastname9004", r.szLastName);
    EXPECT_STREQ("", r.szDisplayName);
    EXPECT_STREQ("", r.szLFDisplayName);
    EXPECT_EQ(1, r.postalType[1]);
    EXPECT_EQ(std::string::npos, std::string(r.szHomePage[0]).find("\xC3"));
    EXPECT_STREQ("0103339004", r.phoneInfo[0].szNumber);
  });
}

TEST(CtFill, SampleAddStoresNamesUnchangedAndTellsNobody) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtRegisterCtInfoManipulateCallback(RecordCallback)));
    CtRecord sim;
    CtDummyRecordStruct(1, &sim);
    sim.recordType = CT_RECORD_TYPE_ADN;
    EXPECT_TRUE(CtDbCtAddDummy(&sim));
    EXPECT_EQ("0", Value("select count(*) from contact"));
    EXPECT_EQ(CT_LOAD_MEMORY_INITIALIZE, CtSimGetStateInfo()->memLoadingStatus)
        << "a SIM sample is not handed on: the SIM phonebook was never started";
    EXPECT_TRUE(SimModemCalls().empty());

    CtRecord r;
    __CtDummyRecordStruct(2, &r);
    r.emailType[0] = -1;
    r.homepageType[1] = 7;
    r.defaultPhoneIndex = 3;
    r.birthInfo = TmDate{0, 0, 0};
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddDummy(&r)));
    EXPECT_EQ("firstname9002|lastname9002|||-1|-1|0|3|0313019002|0|7|1899-12-31|-1\n",
              Rows("select first_name, last_name, display_name, LFdisplay_name, "
                   "vcall_defaultindex, mms_defaultindex, "
                   "email_defaultindex, ph_defaultindex, ph_default, email0_type, homepage1_type, "
                   "birthInfo, uid "
                   "from contact"));
    EXPECT_EQ("5", Value("select count(*) from phoneline"));
    EXPECT_TRUE(Callbacks().calls.empty());
    EXPECT_TRUE(Neighbours().widgetEvents.empty());
    EXPECT_TRUE(Neighbours().smlCalls.empty());
    EXPECT_EQ(1, CtDbCtGetCnt(VIEW_IN_PHONE));
    capture::ExpectReports(ASSERTION_ASSERT, "pRecord != NULL");
    EXPECT_FALSE(CtDbCtAddDummy(nullptr));
  });
}

TEST(CtFill, RowImageOfASampleRecordByteForByte) {
  RunCt([]() {
    static CtRecord recs[1];
    static _dbapi_contact rows[1];
    std::memset(recs, 0, sizeof recs);
    std::memset(rows, 0, sizeof rows);
    TASK_ASSERT(ASSERT_TRUE(CtDummyRecordStruct4FullDummy(0, recs, 1)));
    recs[0].uid = 0x12345678;
    std::strcpy(recs[0].szDTMF, "p123");
    EXPECT_TRUE(__CtDummyRecordStruct4DBAPI(recs, rows, 1));
    const UINT8* img = rows[0].image;
    EXPECT_EQ(recs[0].index, img[0] | img[1] << 8);
    EXPECT_EQ(0, img[2]);
    const UINT8 birth[8] = {0x20, 0x09, 0x06, 0x17, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(img + 6152, birth, 8));
    EXPECT_EQ(0, img[6160 + 726]) << "postal_0_type";
    EXPECT_EQ(1, img[6887 + 726]) << "postal_1_type";
    for (int i = 0; i < 5; i++) EXPECT_EQ(0xFF, img[9550 + i]) << "communityindex" << i;
    EXPECT_EQ(0, img[2823 + 302 * 2]) << "e-mail 2 is not written";
    EXPECT_EQ(0, img[2823 + 302 * 2 + 301]);
    EXPECT_EQ(1, img[2823 + 302 + 301]) << "email1_type";
    const UINT8 uid[8] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(img + 9560, uid, 8));
    EXPECT_STREQ("p123", reinterpret_cast<const char*>(img + 2524));
    EXPECT_STREQ(recs[0].szJavaUid, reinterpret_cast<const char*>(img + 9568));
    EXPECT_STREQ("0103337000", reinterpret_cast<const char*>(img + 2565));
    EXPECT_EQ(CT_PHONE_VIDEO_CALL, img[2565 + 43 * 4 + 42]);
    EXPECT_STREQ("0103337000", reinterpret_cast<const char*>(img + 2781)) << "ph_default";
    EXPECT_EQ(recs[0].szFirstName[0], img[4]) << "sfirst_name holds the name in UCS-2";
    EXPECT_EQ(0, img[5]);
    EXPECT_EQ(0, img[6144]) << "savetime is not written";
    // The image goes in as a row and reads back as the record.
    TASK_ASSERT(ASSERT_TRUE(Db2InsertRecords("contact", 1, rows, (int)sizeof rows[0])));
    Db2Commit();
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtGetRecord(recs[0].index, CT_RECORD_TYPE_PHONE, &back)));
    EXPECT_STREQ(recs[0].szDisplayName, back.szDisplayName);
    EXPECT_STREQ(recs[0].szEMail[1], back.szEMail[1]);
    EXPECT_STREQ(recs[0].szHomePage[0], back.szHomePage[0]);
    EXPECT_STREQ(recs[0].postalInfo[1].szStateProvince, back.postalInfo[1].szStateProvince);
    EXPECT_EQ(2009, back.birthInfo.year);
    EXPECT_EQ(6, back.birthInfo.month);
    EXPECT_EQ(17, back.birthInfo.day);
  });
}

TEST(CtFill, FullFillStopsAtTheLimitAndCountsTheGroups) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    Prefill(1970);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddFullDummy()));
    EXPECT_EQ(2000, CtDbCtGetCnt(VIEW_IN_PHONE));
    std::string first;
    for (int n = 8970; n < 8980; n++) first += "010333" + std::to_string(n) + "\n";
    EXPECT_EQ(first,
              Rows("select ph_num0 from contact where id >= 1970 and id < 1980 order by id"));
    EXPECT_EQ(
        "30",
        Value("select count(*) from contact where id >= 1970 and group0 + group1 + group2 = 1"))
        << "every sample belongs to exactly one of the groups 0 to 2";
    for (int g = 0; g < 3; g++) {
      char sql[160];
      std::snprintf(sql, sizeof sql, "select count(*) from contact where group%d=1", g);
      std::string members = Value(sql);
      std::snprintf(sql, sizeof sql, "select members from groups where id=%d and devtype=0", g);
      EXPECT_EQ(members, Value(sql)) << g;
    }
    EXPECT_EQ("150", Value("select count(*) from phoneline"));
    EXPECT_EQ(
        "-1|1|2009-06-17\n",
        Rows("select group_defaultindex, postal_1_type, birthInfo from contact where id = 1975"));
    // The sort keys are those of the pinyin update.
    std::string name = Value("select display_name from contact where id = 1999");
    std::string key = Value("select sdisplay_name from contact where id = 1999");
    for (char& c : name) c = (char)std::tolower((unsigned char)c);
    EXPECT_EQ(name, key);
    EXPECT_EQ("<null>", Value("select min(id) from idx_contact")) << "the serial is used up";
    // A full phone memory takes nothing more.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddFullDummy()));
    EXPECT_EQ(2000, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

TEST(CtFill, FullFillWithOneThousandNineHundredNinetyFiveAddsNothing) {
  RunCt([]() {
    Prefill(1995);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddFullDummy()));
    EXPECT_EQ(1995, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

TEST(CtFill, FileFillTakesNamesAndNumbersLineByLine) {
  RunCt([]() {
    EXPECT_FALSE(CtDbCtAddAutoFullContact(5)) << "no file";
    TASK_ASSERT(ASSERT_TRUE(WriteBytes(
        CT_AUTO_FULL_FILE, "Anna Lee\t0401\r\nO'Hara 100%\t0402\r\nNoTab\r\nDan\t0404")));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddAutoFullContact(10)));
    EXPECT_EQ(
        "Anna Lee|0401|123456789012345678901234569000\n"
        "O'Hara 100%|0402|123456789012345678901234569001\n"
        "NoTab||123456789012345678901234569002\n"
        "Dan|0404|123456789012345678901234569003\n",
        Rows("select display_name, ph_num0, ph_num1 from contact order by id"))
        << "a file with fewer lines than asked for stops at its end";
  });
}

TEST(CtFill, FileFillStopsAtTheLimit) {
  RunCt([]() {
    std::string text;
    for (int i = 0; i < 10; i++)
      text += "Name" + std::to_string(i) + "\t04" + std::to_string(i) + "\r\n";
    TASK_ASSERT(ASSERT_TRUE(WriteBytes(CT_AUTO_FULL_FILE, text)));
    Prefill(1995);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddAutoFullContact(10)));
    EXPECT_EQ(2000, CtDbCtGetCnt(VIEW_IN_PHONE));
    EXPECT_EQ("Name4", Value("select display_name from contact where id = 1999"));
  });
}

}  // namespace
