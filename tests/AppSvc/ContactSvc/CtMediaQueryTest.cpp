// Media-linked, birthday and widget queries: the first contact or group
// using a file, the counts over contacts and groups, the birthday window of
// four weeks across the turn of the year, the top five of the speed-dial
// slots, the contacted-event check, the reset of gesture-unlock entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtTestEnv.h"
#include "EventMgr.h"
#include "FmTestFiles.h"
#include "TimeMgr.h"

using namespace cttest;

namespace {

// Stores a contact with the given picture, ringtone and vibration files; an empty text means none.
// The number 0200 is the one the contacted-event test reports.
int AddWith(const char* name, const char* image, const char* ring = "", const char* vib = "") {
  CtRecord r = Phone(name, {"0200"});
  std::strcpy(r.szImage, image);
  std::strcpy(r.szRingTone, ring);
  std::strcpy(r.szVibration, vib);
  EXPECT_TRUE(CtDbCtAdd(&r)) << name;
  return r.index;
}

// Stores a contact with a birthday. A date of 0, 0, 0 stands for none.
int AddBorn(const char* name, int y, int m, int d) {
  CtRecord r = Phone(name, {"0300"});
  r.birthInfo = TmDate{y, m, d};
  EXPECT_TRUE(CtDbCtAdd(&r)) << name;
  return r.index;
}

// Moves the platform's clock to ten in the morning of the given day. The birthday window starts at
// the current date, so the tests must set it before they query.
void SetToday(int y, int m, int d) {
  TmDateTime t{y, m, d, 10, 0, 0};
  EXPECT_TRUE(TmSetLocalTime(&t));
}

TEST(CtMediaQuery, FirstContactWithAPictureAndTheCounts) {
  RunCt([]() {
    // The apostrophe and the percent sign are in the path on purpose: a query that pasted the path
    // in unquoted, or used it as a format, would fail on it.
    const char* pic = "/User/It's 100%.jpg";
    // C4 and C9 share the picture, and C9 also uses the path as its vibration.
    for (int i = 0; i < 10; i++)
      AddWith(std::string("C").append(std::to_string(i)).c_str(), (i == 4 || i == 9) ? pic : "", "",
              i == 9 ? pic : "");
    // This statement is written by hand, so the apostrophe is doubled for the database. The
    // percent sign needs no doubling, because the path is an argument and not part of the format.
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name, image, ringtone, vibration) values "
                       "(2, 0, 'g', '%s', "
                       "'%s', '%s')",
                       "/User/It''s 100%.jpg", "/User/It''s 100%.jpg", "/User/It''s 100%.jpg"),
              0);
    Db2Commit();
    CtRecord r;
    std::memset(&r, 0, sizeof r);
    EXPECT_TRUE(CtDbGetCtRecordWithImageFile(4, pic, &r));
    EXPECT_STREQ("C4", r.szDisplayName);
    // C9 has the picture as well, but C4 is the first contact with it. The call succeeds only for
    // the key of that first contact, so key 9 fails here and passes for the vibration, where C9 is
    // the first.
    EXPECT_FALSE(CtDbGetCtRecordWithImageFile(9, pic, &r));
    EXPECT_TRUE(CtDbGetCtRecordWithVibrationFile(9, pic, &r));
    EXPECT_FALSE(CtDbGetCtRecordWithRingtoneFile(4, pic, &r));
    EXPECT_EQ(3, CtDbGetImageCount(pic));      // two contacts and the group
    EXPECT_EQ(1, CtDbGetRingtoneCount(pic));   // the group only
    EXPECT_EQ(1, CtDbGetVibrationCount(pic));  // the group is not counted
    EXPECT_EQ(0, CtDbGetMsgtoneCount(pic));
    CtGroupRecord g;
    std::memset(&g, 0, sizeof g);
    // The group check works alike: group 2 uses the file and is confirmed, while asking for group
    // 3 fails.
    EXPECT_TRUE(CtDbGetGroupRecordWithImageFile(2, pic, &g));
    EXPECT_FALSE(CtDbGetGroupRecordWithRingtoneFile(3, pic, &g));
    // An empty or missing path is a caller's error: it raises an assertion and gives a count of 0
    // or FALSE.
    capture::ExpectReports(ASSERTION_ASSERT, "szFileName != NULL && szFileName[0] != '\\0'");
    EXPECT_EQ(0, CtDbGetImageCount(""));
    capture::ExpectReports(ASSERTION_ASSERT, "pszFilePath != NULL && pszFilePath[0] != '\\0'");
    EXPECT_FALSE(CtDbGetCtRecordWithImageFile(4, nullptr, &r));
  });
}

TEST(CtMediaQuery, BirthdaysAcrossTheTurnOfTheYearComeInBirthdayOrder) {
  RunCt([]() {
    // Twenty-eight days after 20 December is 17 January, so the window covers the end of one year
    // and the start of the next.
    SetToday(2010, 12, 20);
    int jan = AddBorn("Aaron", 1980, 1, 5);
    int dec31 = AddBorn("Bea", 1970, 12, 31);
    int dec20 = AddBorn("Cid", 1990, 12, 20);
    AddBorn("Dan", 1990, 1, 18);   // one day after the window
    AddBorn("Eve", 1990, 12, 19);  // one day before
    AddBorn("None", 0, 0, 0);      // no birthday: stored as 1899-12-31
    // This birthday lies inside the window, so only the change to device type 1 keeps the contact
    // out of the list.
    int sim = AddBorn("Sim", 1990, 12, 25);
    EXPECT_GE(Db2Query("update contact set devtype=1 where id=%d", sim), 0);
    Db2Commit();
    CtSvcNTouchBdayInfo info[CT_NTOUCH_BDAY_CNT_MAX];
    std::memset(info, 0, sizeof info);
    TASK_ASSERT(ASSERT_EQ(3, CtDbGetNTouchBirthdayContacts(info)));
    // The order is by the next birthday from today on: 20 December, 31 December, 5 January.
    // Sorting by month number would put January first.
    EXPECT_EQ(dec20, info[0].iRecordIndex);
    EXPECT_EQ(dec31, info[1].iRecordIndex);
    EXPECT_EQ(jan, info[2].iRecordIndex);
    EXPECT_STREQ("Aaron", info[2].szDisplayName);
    EXPECT_EQ(1980, info[2].date.year);
    EXPECT_EQ(5, info[2].date.day);
    // Every row with a birthday counts, outside the window and SIM rows too.
    EXPECT_EQ(6, CtDbGetBirthInfoCount());
  });
}

TEST(CtMediaQuery, WindowEndsTwentyEightDaysLaterAndHoldsThirtyAtMost) {
  RunCt([]() {
    // From 1 March the last day of the window is 29 March; the 30th is just outside.
    SetToday(2011, 3, 1);
    AddBorn("Last", 2000, 3, 29);
    AddBorn("After", 2000, 3, 30);
    CtSvcNTouchBdayInfo info[CT_NTOUCH_BDAY_CNT_MAX];
    std::memset(info, 0, sizeof info);
    EXPECT_EQ(1, CtDbGetNTouchBirthdayContacts(info));
    EXPECT_STREQ("Last", info[0].szDisplayName);
    // The days run from 2 to 21 March and then repeat, so all 35 are in the window. With "Last"
    // that makes 36 candidates for 30 places.
    for (int i = 0; i < 35; i++)
      AddBorn(std::string("M").append(std::to_string(i)).c_str(), 1999, 3, 2 + i % 20);
    EXPECT_EQ(30, CtDbGetNTouchBirthdayContacts(info));
    // Month times 100 plus day gives a comparable number, such as 302 for 2 March. This works
    // because the window stays within one year here.
    for (int i = 1; i < 30; i++)
      EXPECT_LE(info[i - 1].date.month * 100 + info[i - 1].date.day,
                info[i].date.month * 100 + info[i].date.day);
  });
}

TEST(CtMediaQuery, TopFiveFromTheFirstSpeedDialSlots) {
  RunCt([]() {
    CtDbSdLoadTable();
    int a = AddWith("Alpha", "/User/a.jpg");
    int b = AddWith("Beta", "");
    // Speed-dial slots count from 1 and the result from 0, so slots 1 and 3 fill top[0] and
    // top[2]. The gap between them stays as an empty entry.
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(1, 0, a, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(3, 0, b, 0)));
    CtTopNMemberInfo top[CT_NTOUCH_TOPN_CNT_MAX];
    // The fill is neither zero nor -1, so the checks below show that the call writes the unused
    // entries too.
    std::memset(top, 0x55, sizeof top);
    // The result is the number of filled slots, not the position of the last one, so a caller
    // can't use it as a loop limit.
    EXPECT_EQ(2, CtDbGetNTouchTopNCount(top));
    EXPECT_EQ(a, top[0].iRecordIndex);
    EXPECT_STREQ("Alpha", top[0].szDisplayName);
    EXPECT_STREQ("/User/a.jpg", top[0].szImgPath);
    EXPECT_EQ(b, top[2].iRecordIndex);
    EXPECT_STREQ("", top[2].szImgPath);
    for (int i : {1, 3, 4}) {
      EXPECT_EQ(-1, top[i].iRecordIndex);
      EXPECT_EQ(CT_RECORD_TYPE_NONE, top[i].recordType);
      EXPECT_STREQ("", top[i].szDisplayName);
    }
  });
}

TEST(CtMediaQuery, ContactedEventsAreCheckedAndChangeNothing) {
  RunCt([]() {
    AddWith("X", "");
    HObj eh = WmGetCurrentEventHandler();
    // A valid event is accepted, but no row is added for it, as the count of one contact below
    // shows.
    EXPECT_TRUE(CtDbSetMostContactedCount(eh, CT_CONTACTED_TYPE_SEND_SMS,
                                          CT_CONTACTED_DATA_TYPE_PNUM, "0200"));
    capture::ExpectReports(
        ASSERTION_REQUIRE,
        "( CT_CONTACTED_TYPE_NONE<ctContactedType && ctContactedType<CT_CONTACTED_TYPE_MAX )");
    // CT_CONTACTED_TYPE_MAX is the first value past the range, so it is refused.
    EXPECT_FALSE(
        CtDbSetMostContactedCount(eh, CT_CONTACTED_TYPE_MAX, CT_CONTACTED_DATA_TYPE_PNUM, "0200"));
    EXPECT_EQ("1", Value("select count(*) from contact"));
    EXPECT_EQ(0, CtDbGetPostalAddrCount(0));
  });
}

// The gesture-unlock entries bound to a speed-dial slot (mode 28) are reset
// when the slot goes; entries of another slot or mode stay as they are.
TEST(CtMediaQuery, GestureResetTakesOnlyTheEntriesOfTheSlot) {
  // Of the four entries, 1 and 46 are bound to slot 3 in mode 28. Entry 2 differs in the slot and
  // 45 in the mode. Entry 46 has no SelectedFlag line.
  const std::string before =
      "[Inputchar_1]\nunlockmode=28\nDBIndex=3\nSelectedFlag=1\n"
      "[Inputchar_2]\nunlockmode=28\nDBIndex=4\nSelectedFlag=1\n"
      "[Inputchar_45]\nunlockmode=5\nDBIndex=3\nSelectedFlag=1\n"
      "[Inputchar_46]\nunlockmode=28\nDBIndex=3\n";
  RunCt([&]() {
    const char* kFile = "/Registry/SettingGestureUnlock.ini";
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(kFile, before)));
    EXPECT_TRUE(CtDbSetRegFileInitGestureUnlockInfo(3));
    // A reset writes all three values, so entry 46 gains the SelectedFlag=0 that it did not have
    // before.
    EXPECT_EQ(
        "[Inputchar_1]\nunlockmode=-1\nDBIndex=-1\nSelectedFlag=0\n"
        "[Inputchar_2]\nunlockmode=28\nDBIndex=4\nSelectedFlag=1\n"
        "[Inputchar_45]\nunlockmode=5\nDBIndex=3\nSelectedFlag=1\n"
        "[Inputchar_46]\nunlockmode=-1\nDBIndex=-1\nSelectedFlag=0\n",
        fmfiles::ReadFile(kFile));
    capture::ExpectReports(ASSERTION_REQUIRE, "iSpeedDialIndex>=0");
    // A negative slot is refused by the assertion; -1 is also the DBIndex that a reset entry
    // holds.
    EXPECT_FALSE(CtDbSetRegFileInitGestureUnlockInfo(-1));
    // Without the file there is nothing to reset: it is made, empty.
    TASK_ASSERT(ASSERT_TRUE(FmRemoveFile(kFile)));
    EXPECT_TRUE(CtDbSetRegFileInitGestureUnlockInfo(3));
    EXPECT_EQ("", fmfiles::ReadFile(kFile));
  });
}

}  // namespace
