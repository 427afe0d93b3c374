// SIM contacts in the database: the rows of GSM and USIM records written
// from row images, the phone-line rows, SDN and MSISDN ignored, loading in
// progress, updates and deletes; the phone-line rebuild in timed batches;
// the start-up with its table repair, pre-loaded entries and the SIM-side
// resets; record conversion between SIM and phone records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "FmTestFiles.h"
#include "NvMgr.h"
#include "OsAL.h"

using namespace cttest;

namespace {

CtRecord SimRecord(int index, const char* name, std::initializer_list<const char*> numbers,
                   CtRecordType type) {
  CtRecord r = Phone(name, numbers);
  std::strcpy(r.szFirstName, name);
  std::strcpy(r.szLFDisplayName, name);
  r.recordType = type;
  r.index = index;
  r.defaultPhoneIndex = -1;
  return r;
}

TEST(CtSimRows, GsmAdnRowHasSlotZeroOnlyAndOnePhoneLine) {
  RunCt([]() {
    Sim().Install();
    CtRecord r = SimRecord(3, "Gsm", {"0123456789"}, CT_RECORD_TYPE_ADN);
    std::strcpy(r.szEMail[0], "dropped@gsm");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_EQ("3|1|23456789|1|1|-1|-1|-1|-1|-1|-1|-1|0123456789|S0003|gsm\n",
              Rows("select id, devtype, snum0, has_ph_num, has_ph_num_email, ph_type1, ph_type4, "
                   "email0_type, "
                   "email3_type, postal_0_type, postal_1_type, ph_defaultindex, ph_default, "
                   "javaUid, pinyinSpell from contact"));
    EXPECT_EQ("<null>\n", Rows("select birthInfo from contact"));
    EXPECT_EQ("3|1|6789|0123456789\n",
              Rows("select cid, devtype, ph_num_last, ph_num from phoneline"));
    // A nameless entry sorts last: its keys are the single character U+FFFF.
    CtRecord nameless = SimRecord(4, "", {"0777"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&nameless)));
    EXPECT_EQ("EFBFBF|EFBFBF\n",
              Rows("select hex(sfirst_name) || '|' || hex(sdisplay_name) from contact "
                   "where id=4"));
    CtRecord sdn = SimRecord(1, "Sdn", {"1"}, CT_RECORD_TYPE_SDN);
    EXPECT_TRUE(CtDbCtAddSim(&sdn));
    EXPECT_EQ("2", Value("select count(*) from contact"));
  });
}

TEST(CtSimRows, FdnRowGoesIntoItsTableColumnByName) {
  RunCt([]() {
    Sim().Install();
    CtRecord r = SimRecord(7, "Fixed", {"112"}, CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    // fdn_contact orders uid and javaUid the other way round from contact;
    // the contact-form image still lands in the right columns.
    EXPECT_EQ("7|3|Fixed|112|0|S0007|-1|0|0|fixed\n",
              Rows("select id, devtype, display_name, ph_num0, uid, javaUid, postal_1_type, "
                   "communityindex4, "
                   "email_defaultindex, pinyinSpell from fdn_contact"));
    EXPECT_EQ("0|0\n",
              Rows("select (select count(*) from contact), (select count(*) from phoneline)"));
  });
}

TEST(CtSimRows, UsimRowTakesEveryNumberAndEmailTypesFromTheAddresses) {
  RunCt([]() {
    Sim().InstallUsim(20);
    CtRecord r = SimRecord(0, "Usim", {"111", "222"}, CT_RECORD_TYPE_ADN);
    std::strcpy(r.szEMail[2], "u@sim");
    r.emailType[2] = 1;
    r.bJoinGroup[2] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_EQ("-1|-1|0|-1|222|1\n", Rows("select email0_type, email1_type, email2_type, "
                                         "email3_type, ph_num1, group2 from contact"));
    EXPECT_EQ("2", Value("select count(*) from phoneline"));
  });
}

TEST(CtSimRows, LoadingInProgressNotesGroupsAndTellsNobody) {
  RunCt([]() {
    Sim().InstallUsim(20);
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
    Callbacks().calls.clear();
    CtRegisterCtInfoManipulateCallback(RecordCallback);
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (4, 1, 'sim')"), 0);
    Db2Commit();
    CtRecord r = SimRecord(9, "Loading", {"9999"}, CT_RECORD_TYPE_ADN);
    r.bJoinGroup[4] = 1;
    _CtDbCtIntialGrpMembersInfo();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_TRUE(Callbacks().calls.empty());
    EXPECT_EQ("0", Value("select members from groups where id=4"));
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtAddGrpMembersInfo()));
    EXPECT_EQ("1|1|0|1\n", Rows("select members, members_has_phone, members_has_email, "
                                "members_has_phone_email from groups where id=4"));
  });
}

// The load's members table: only ADN entries from 0 to 1,999 are taken, a
// later call for a position replaces its entry, and a SIM group without a
// member keeps the counts it had.
TEST(CtSimRows, GroupMembersTableTakesAdnPositionsAndLeavesGroupsWithoutMembers) {
  RunCt([]() {
    Sim().InstallUsim(20);
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name, members, members_has_phone) "
                       "values (3, 1, 'three', 7, 5)"),
              0);
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (4, 1, 'four')"), 0);
    Db2Commit();
    _CtDbCtIntialGrpMembersInfo();
    CtRecord tones = SimRecord(1, "Tones", {}, CT_RECORD_TYPE_ADN);
    std::strcpy(tones.szDTMF, "p123");  // a DTMF string counts as a number
    CtRecord mail = SimRecord(2, "Mail", {}, CT_RECORD_TYPE_ADN);
    std::strcpy(mail.szEMail[0], "m@sim");
    CtRecord moved = SimRecord(5, "Moved", {"555"}, CT_RECORD_TYPE_ADN);
    tones.bJoinGroup[4] = mail.bJoinGroup[4] = moved.bJoinGroup[4] = 1;
    for (CtRecord* r : {&tones, &mail, &moved}) _CtDbCtSetGrpMembers(r);
    moved.bJoinGroup[4] = 0;
    _CtDbCtSetGrpMembers(&moved);  // the position's entry is replaced
    capture::ExpectReports(ASSERTION_REQUIRE);
    capture::Reset();
    for (CtRecordType type : {CT_RECORD_TYPE_FDN, CT_RECORD_TYPE_SDN, CT_RECORD_TYPE_ADN}) {
      CtRecord other =
          SimRecord(type == CT_RECORD_TYPE_ADN ? CT_RECORD_CNT_MAX : 7, "Other", {"777"}, type);
      other.bJoinGroup[3] = other.bJoinGroup[4] = 1;
      _CtDbCtSetGrpMembers(&other);
    }
    std::vector<capture::Report> checks = capture::ReportsOfKind(ASSERTION_REQUIRE);
    TASK_ASSERT(ASSERT_EQ(2u, checks.size()));
    EXPECT_EQ("pRecord->recordType == CT_RECORD_TYPE_ADN", checks[1].expression);
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtAddGrpMembersInfo()));
    EXPECT_EQ("7|5|0|0\n2|1|1|2\n", Rows("select members, members_has_phone, members_has_email, "
                                         "members_has_phone_email from groups where devtype=1 "
                                         "order by id"));
    // A new load starts from an empty table: nothing is counted again.
    _CtDbCtIntialGrpMembersInfo();
    EXPECT_GE(Db2Query("update groups set members=9 where id=4"), 0);
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtAddGrpMembersInfo()));
    EXPECT_EQ("9", Value("select members from groups where id=4"));
  });
}

TEST(CtSimRows, LoadingInProgressWritesPhoneLinesButDeletesNoOldOnes) {
  RunCt([]() {
    Sim().Install();
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
    EXPECT_GE(Db2Query("insert into phoneline (cid, devtype, ph_num_last, ph_num) values "
                       "(6, 1, '', 'old')"),
              0);
    Db2Commit();
    CtRecord r = SimRecord(6, "Early", {"01234", "56"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_EQ("1234|01234\n|56\n|old\n",
              Rows("select ph_num_last, ph_num from phoneline where cid=6 and devtype=1 "
                   "order by ph_num"));
    // Once loading has finished, the stale lines of the key go first.
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_SUCCESS;
    EXPECT_GE(Db2Query("delete from contact where id=6 and devtype=1"), 0);
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_EQ("01234\n56\n",
              Rows("select ph_num from phoneline where cid=6 and devtype=1 order by ph_num"));
  });
}

// An FDN entry's callbacks stand back when its number is a stored
// contact's (the contact's own callbacks tell the call log), and the entry
// has neither phone lines nor group counters.
TEST(CtSimRows, FdnUpdateTellsOnlyForANumberOfNoContactAndKeepsLinesAndGroups) {
  RunCt([]() {
    Sim().Install();
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (4, 1, 'sim')"), 0);
    Db2Commit();
    CtRecord home = Phone("Home", {"0123456789"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&home)));
    CtRecord f = SimRecord(7, "Fixed", {"0123456789"}, CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    Callbacks().calls.clear();
    CtRegisterCtInfoManipulateCallback(RecordCallback);
    CtRecord u = SimRecord(7, "Renamed", {"0123456789"}, CT_RECORD_TYPE_FDN);
    u.bJoinGroup[4] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateSim(7, CT_RECORD_TYPE_FDN, &u)));
    EXPECT_EQ("Renamed|0123456789\n", Rows("select display_name, ph_num0 from fdn_contact"));
    EXPECT_TRUE(Callbacks().calls.empty());
    CtRecord v = SimRecord(7, "Emergency", {"112"}, CT_RECORD_TYPE_FDN);
    v.bJoinGroup[4] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateSim(7, CT_RECORD_TYPE_FDN, &v)));
    ASSERT_EQ(1u, Callbacks().calls.size());
    EXPECT_EQ(CT_MANIPULATE_UPDATE, Callbacks().calls[0].type);
    EXPECT_TRUE(Callbacks().calls[0].hasFirst && Callbacks().calls[0].hasSecond);
    EXPECT_EQ("0|0\n", Rows("select (select count(*) from phoneline where devtype<>0), "
                            "(select members from groups where id=4 and devtype=1)"));
  });
}

TEST(CtSimRows, UpdateAndDeleteOfSimRows) {
  RunCt([]() {
    Sim().Install();
    CtDbSdLoadTable();
    CtRecord r = SimRecord(5, "Before", {"1234"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    CtRecord u = SimRecord(5, "After", {"5678", "90"}, CT_RECORD_TYPE_ADN);
    u.defaultPhoneIndex = -1;
    std::strcpy(u.szEMail[1], "x@y");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateSim(5, CT_RECORD_TYPE_ADN, &u)));
    EXPECT_EQ(1899, u.birthInfo.year);
    EXPECT_EQ(
        "After|5678|-1|0|1899-12-31\n",
        Rows("select display_name, ph_default, email0_type, email1_type, birthInfo from contact"));
    EXPECT_EQ("90\n5678\n", Rows("select ph_num from phoneline order by ph_num desc"));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_ADN, 5, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteSim(5, CT_RECORD_TYPE_ADN)));
    EXPECT_EQ("0|0|0\n", Rows("select (select count(*) from contact), (select count(*) from "
                              "phoneline), (select count(*) from speeddial)"));
    EXPECT_FALSE(CtDbCtDeleteSim(5, CT_RECORD_TYPE_ADN));
  });
}

TEST(CtSimRows, BatchOfUsimRecordsIsOneInsert) {
  RunCt([]() {
    Sim().InstallUsim(60);
    int idx[50];
    for (int i = 0; i < 50; i++) {
      Sim().SetAdn(i, std::string("N").append(std::to_string(i)).c_str(),
                   std::string("0100").append(std::to_string(i)).c_str());
      idx[i] = i;
    }
    gCtSvcInfo.recordCount[CT_CNT_SIM] = 0;
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtAddAdnInUsimRecords(idx, 50)));
    EXPECT_EQ("50", Value("select count(*) from contact where devtype=1"));
    EXPECT_EQ("0", Value("select count(*) from phoneline"));
    EXPECT_EQ(50, gCtSvcInfo.recordCount[CT_CNT_SIM]);
    // The same keys again: the insert fails on the stored rows, the call
    // still answers TRUE and the count stays.
    EXPECT_TRUE(_CtDbCtAddAdnInUsimRecords(idx, 50));
    EXPECT_EQ("50", Value("select count(*) from contact where devtype=1"));
    EXPECT_EQ(50, gCtSvcInfo.recordCount[CT_CNT_SIM]);
  });
}

// Runs the calling task's events until none is left for `ms` of virtual time.
void RunEvents(int rounds) {
  WmEvent ev;
  for (int k = 0; k < rounds; k++)
    while (WmReceiveEvent(20, &ev, nullptr)) WmProcessEvent(&ev);
}

TEST(CtSimRows, PhoneLinesOfSimContactsAreRebuiltFiftyInUseATick) {
  RunCt([]() {
    Sim().Install(250);
    for (int i = 0; i < 250; i += 2)
      if (i / 2 < 120)
        Sim().SetAdn(i, "S", std::string("7").append(std::to_string(1000 + i)).c_str());
    TASK_ASSERT(ASSERT_TRUE(_CtDbAddAdnRecords2PhoneLineTable()));
    EXPECT_EQ("50", Value("select count(*) from phoneline where devtype=1"));
    RunEvents(3);
    EXPECT_EQ("120", Value("select count(*) from phoneline where devtype=1"));
  });
}

// A card whose fiftieth record in use is its last is one batch without a
// timer, and a number shorter than four characters has no lookup key.
TEST(CtSimRows, LastRecordEndsTheFirstBatchAndShortNumbersHaveNoKey) {
  RunCt([]() {
    Sim().Install(60);
    for (int i = 10; i < 60; i++)
      Sim().SetAdn(i, "S", i == 20 ? "123" : std::string("555").append(std::to_string(i)).c_str());
    TASK_ASSERT(ASSERT_TRUE(_CtDbAddAdnRecords2PhoneLineTable()));
    EXPECT_EQ("50", Value("select count(*) from phoneline where devtype=1"));
    EXPECT_EQ("", Value("select ph_num_last from phoneline where ph_num='123'"));
    EXPECT_EQ("5559", Value("select ph_num_last from phoneline where ph_num='55559'"));
    WmEvent ev;
    EXPECT_FALSE(WmReceiveEvent(20, &ev, nullptr)) << "no timer was started";
  });
}

TEST(CtSimRows, CardWithoutRecordsInUseGetsNoPhoneLineAndNoTimer) {
  RunCt([]() {
    Sim().Install(30);
    EXPECT_TRUE(_CtDbAddAdnRecords2PhoneLineTable());
    WmEvent ev;
    EXPECT_EQ("0", Value("select count(*) from phoneline"));
    EXPECT_FALSE(WmReceiveEvent(20, &ev, nullptr));
  });
}

// The ids of phone contacts are marked, others left as they were; the row
// check looks in the FDN table for FDN entries and in contact otherwise.
TEST(CtSimRows, UsedPhoneIdsAndTheRowCheckByTable) {
  RunCt([]() {
    for (const char* q : {"insert into contact (id, devtype) values (3, 0)",
                          "insert into contact (id, devtype) values (7, 0)",
                          "insert into contact (id, devtype) values (5, 1)",
                          "insert into fdn_contact (id, devtype) values (9, 3)"})
      EXPECT_GE(Db2Query("%s", q), 0) << q;
    Db2Commit();
    std::vector<char> used(CT_RECORD_CNT_MAX, 0);
    used[100] = 2;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtFillPhoneUsedIdxOnlyPhone(used.data())));
    EXPECT_EQ(1, used[3]);
    EXPECT_EQ(1, used[7]);
    EXPECT_EQ(0, used[5]);
    EXPECT_EQ(2, used[100]);
    struct Case {
      int key;
      int type;
      BOOL empty;
    };
    for (const Case& c : {Case{9, CT_RECORD_TYPE_FDN, FALSE}, Case{5, CT_RECORD_TYPE_FDN, TRUE},
                          Case{5, CT_RECORD_TYPE_ADN, FALSE}, Case{9, CT_RECORD_TYPE_ADN, TRUE},
                          Case{3, CT_RECORD_TYPE_PHONE, FALSE}, Case{3, CT_RECORD_TYPE_ADN, TRUE}})
      EXPECT_EQ(c.empty, CtDbCtIsRecordEmptyAndQsRemoveDataEx(c.key, c.type))
          << c.key << "/" << c.type;
    EXPECT_EQ("3", Value("select count(*) from contact")) << "nothing is removed";
    capture::ExpectReports(ASSERTION_ASSERT, "key >= 0");
    EXPECT_FALSE(CtDbCtIsRecordEmptyAndQsRemoveDataEx(-1, CT_RECORD_TYPE_PHONE));
    capture::ExpectReports(ASSERTION_ASSERT, "pCheck != NULL");
    EXPECT_FALSE(CtDbCtFillPhoneUsedIdxOnlyPhone(nullptr));
  });
}

// The other applications hear of every SIM contact again, fifty in use a
// tick; a reload that begins while ticks are pending stops the chain. The
// public starters do nothing while the card's phonebook is the one seen
// before.
TEST(CtSimRows, OtherApplicationsHearEverySimContactAgainUntilAReloadBegins) {
  RunCt([]() {
    Sim().Install(250);
    for (int i = 0; i < 240; i += 2)
      Sim().SetAdn(i, "S", std::string("7").append(std::to_string(1000 + i)).c_str());
    Callbacks().calls.clear();
    CtRegisterCtInfoManipulateCallback(RecordCallback);
    Neighbours().clogStorages.clear();
    TASK_ASSERT(ASSERT_TRUE(CtDbAddAdnRecords2OtherApp()));
    EXPECT_EQ(std::vector<int>{CLOG_STORAGE_ADN}, Neighbours().clogStorages);
    EXPECT_EQ(50u, Callbacks().calls.size());
    for (const CallbackLog::Call& c : Callbacks().calls) {
      EXPECT_EQ(CT_MANIPULATE_UPDATE, c.type);
      EXPECT_TRUE(c.hasFirst && c.hasSecond);
    }
    WmEvent ev;  // one timer tick
    TASK_ASSERT(ASSERT_TRUE(WmReceiveEvent(20, &ev, nullptr)));
    WmProcessEvent(&ev);
    EXPECT_EQ(100u, Callbacks().calls.size());
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
    RunEvents(3);
    EXPECT_EQ(100u, Callbacks().calls.size()) << "the chain stopped at the reload";
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_SUCCESS;
    EXPECT_TRUE(fmfiles::WriteFile("/Registry/CtSet.ini", "[sectionThree]\ndirty bit=0\n"));
    EXPECT_GE(Db2Query("insert into phoneline (cid, devtype, ph_num) values (3, 1, '9')"), 0);
    Db2Commit();
    EXPECT_FALSE(CtDbAddAdnRecords2OtherApp());
    EXPECT_FALSE(CtDbAddAdnRecords2PhoneLineTable());
    EXPECT_EQ("1", Value("select count(*) from phoneline where devtype=1"));
    RunEvents(3);
    EXPECT_EQ(100u, Callbacks().calls.size());
  });
}

TEST(CtSimRows, ReloadRoutineEmptiesSimSideAndAnswersByCardKind) {
  RunCt([]() {
    Sim().Install(10);
    CtRecord r = SimRecord(1, "S", {"1"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    EXPECT_EQ(1, CtSvcReloadSimRoutine());
    EXPECT_EQ("0|0\n",
              Rows("select (select count(*) from contact), (select count(*) from phoneline)"));
  });
}

TEST(CtSimRows, ReloadRoutineOfACardWithoutAdnOrFdnAnswersMinusOne) {
  RunCt([]() {
    SimNetCard card = GsmCard();
    card.sst = {0x03, 0x00, 0xFF};  // no ADN, no FDN service
    InsertSimCard(card);
    EXPECT_EQ(-1, CtSvcReloadSimRoutine());
  });
}

TEST(CtStartup, InitRepairsTablesAddsPreloadedEntriesAndDefaultGroups) {
  RunCt(
      []() {
        InsertSimCard(GsmCard());
        // Heading line, then "2<TAB>name<TAB>number<TAB>readonly<TAB>speed" and a second entry.
        std::u16string text = u"Name\tNumber\tRO\tSD\n2\tHelp\t112\t1\t3\n\tInfo\t0800\t0\t1\n";
        std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        TASK_ASSERT(ASSERT_TRUE(WriteBytes(CT_PRELOAD_FILE, bytes)));
        EXPECT_GE(Db2Query("create table contact (id smallint)"), 0);
        EXPECT_GE(Db2Query("create table fdn_contact (id smallint)"), 0);
        Db2Commit();
        EXPECT_TRUE(CtDbInit());
        EXPECT_EQ("Help|112|1\nInfo|0800|0\n",
                  Rows("select display_name, ph_num0, readonly from contact order by id"));
        EXPECT_EQ("2|0|0\n", Rows("select id, devtype, cid from speeddial"));
        EXPECT_EQ("0|Family\n1|Friends\n2|Colleagues\n",
                  Rows("select id, name from groups order by id"));
        EXPECT_EQ(1, _CtGetDefaultContactFlag());
        EXPECT_EQ(1, CtGetDefaultGroupFlag());
        // The SIM phonebook was started and loads the card.
        EXPECT_TRUE(
            SimRunUntil([] { return CtSimGetSimLoadingStatus() == CT_LOAD_MEMORY_SUCCESS; }));
        SimRunQuiet();
        EXPECT_EQ(0, NvGetInt(NV_SI_CT_VIEW_ORDER));
        // A second start adds nothing again.
        EXPECT_TRUE(CtDbInit());
        SimRunQuiet();
        EXPECT_EQ("2", Value("select count(*) from contact"));
      },
      Options{false});
}

TEST(CtStartup, NoSimModeDropsSimSlotsAndTellsBluetooth) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    PhsSetStatus(PS_SIMMODE, 1);
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_ADN, 2, 0)));
    EXPECT_TRUE(CtDbInit());
    SimRunQuiet();
    // The phonebook was not started: no file of the card was asked.
    EXPECT_EQ(nullptr, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo);
    EXPECT_EQ(1, Neighbours().bluetoothCalls);
    EXPECT_EQ("0", Value("select count(*) from speeddial"));
  });
}

TEST(CtConvert, SimToPhoneForGsmAndUsimCards) {
  RunCt([]() {
    Sim().Install(4);
    CtSimRecord s;
    CtSimClearRecord(&s);
    s.index = 7;
    s.xdnRecord.bUsed = 1;
    s.xdnRecord.bInternational = 1;
    s.xdnRecord.simFileID = CT_SIM_ADN;
    std::strcpy(s.xdnRecord.szName, "Sim");
    CtRecord r;
    CtConvertSim2Phone(&r, &s);
    EXPECT_STREQ("+", r.phoneInfo[0].szNumber);
    EXPECT_EQ(CT_RECORD_TYPE_ADN, r.recordType);
    EXPECT_EQ(-1, r.emailType[0]);
  });
}

TEST(CtConvert, UsimNumbersTakeTheirTypeLabelsAndTheEmail) {
  RunCt([]() {
    Sim().InstallUsim(4);
    // The card's number types as loaded from its AAS file.
    CtSimXasInfo& aas = CtSimGetStateInfo()->usimCommonInfo.aasInfo;
    aas.entry[0] = CtSimXasRecord{1, 0, "Home"};
    CtSimRecord s;
    CtSimClearRecord(&s);
    s.index = 2;
    s.xdnRecord.bUsed = 1;
    s.xdnRecord.simFileID = CT_SIM_ADN;
    std::strcpy(s.xdnRecord.szName, "Sim");
    std::strcpy(s.xdnRecord.szPhoneNumber, "123");
    s.anrRecord[1].bUsed = 1;
    s.anrRecord[1].aasIndex = 0;
    std::strcpy(s.anrRecord[1].szNumber, "456");
    s.anrRecord[3].bUsed = 1;
    s.anrRecord[3].aasIndex = 3;
    s.anrRecord[3].bInternational = 1;
    std::strcpy(s.anrRecord[3].szNumber, "789");
    s.emailRecord.bUsed = 1;
    std::strcpy(s.emailRecord.szText, "e@x");
    s.grpRecord.bMember[4] = 1;
    s.bChangeGroup[4] = s.bChangeGroup[9] = 1;
    CtRecord r;
    CtConvertSim2Phone(&r, &s);
    EXPECT_STREQ("456", r.phoneInfo[1].szNumber);
    EXPECT_EQ(CT_PHONE_FIXEDLINE_PRIVATE, r.phoneInfo[1].phoneType);  // label "Home"
    EXPECT_STREQ("+789", r.phoneInfo[2].szNumber);
    EXPECT_EQ(CT_PHONE_ETC, r.phoneInfo[2].phoneType);  // the default label "Other"
    EXPECT_STREQ("e@x", r.szEMail[0]);
    EXPECT_EQ(1, r.bJoinGroup[4]);
    for (int g = 0; g < 10; g++)
      EXPECT_EQ(g == 4 || g == 9 ? 1 : 0, r.bChangeGroup[g]) << "group change flag " << g;
    EXPECT_EQ(CT_PHONE_INVALID, CtConvertSimType2PhoneType("Mobile"));
    EXPECT_EQ(CT_PHONE_MOBILE_PRIVATE, CtConvertSimType2PhoneType(""));
  });
}

}  // namespace
