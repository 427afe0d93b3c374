// SIM record conversion: the SIM record built from a contact for a new or
// a replaced card record, its name and number cut to what the card can
// hold (an extension record free or already owned), the international
// flag in place of the '+', the record rebuilt from the cache, and the free
// linked record a contact of a second phonebook set takes in its set's file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

const std::string k30 = "123456789012345678901234567890";

TEST(CtSimConvert, NamesAndNumbersAreCutToWhatTheCardHolds) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    // ADN record 0 owns the only extension record; FDN records hold 46 name bytes.
    SetRecordFile(kEfAdn, 28, File(4, 28, {Xdn("Owner", "11111111111111111111", 28, false, 1)}));
    SetRecordFile(kEfExt1, 13, File(1, 13, {Ext("22")}));
    SetRecordFile(kEfFdn, 60, File(2, 60));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    const std::string longName(130, 'n');
    CtSimRecord s;
    // A new record: the first number of the five that is not empty, no
    // extension record left.
    CtRecord c = Phone(longName.c_str(), {"", "", ("+" + k30).c_str()});
    c.recordType = CT_RECORD_TYPE_ADN;
    CtSimFillSimRecord(&s, &c, 2);
    EXPECT_EQ(std::string(42, 'n'), s.xdnRecord.szName) << "14 alpha bytes, three a character";
    EXPECT_EQ(k30.substr(0, 20), s.xdnRecord.szPhoneNumber);
    EXPECT_EQ(1, s.xdnRecord.bInternational);
    EXPECT_EQ(1, s.xdnRecord.bUsed);
    EXPECT_EQ(CT_SIM_ADN, s.xdnRecord.simFileID);
    EXPECT_EQ(-1, s.xdnRecord.extIndex);
    // The owner of the extension record keeps it: up to 40 digits.
    CtRecord o = Phone("Owner", {k30.c_str(), "0999"});
    o.recordType = CT_RECORD_TYPE_ADN;
    CtSimReplaceRecord(&s, &o, 0);
    EXPECT_EQ(k30, s.xdnRecord.szPhoneNumber);
    EXPECT_EQ(0, s.xdnRecord.extIndex);
    // A replacement takes the first number slot only.
    CtRecord second = Phone("Second", {"", "0999"});
    second.recordType = CT_RECORD_TYPE_ADN;
    CtSimReplaceRecord(&s, &second, 0);
    EXPECT_STREQ("", s.xdnRecord.szPhoneNumber);
    EXPECT_STREQ("Second", s.xdnRecord.szName);
    CtSimFillSimRecord(&s, &second, 0);
    EXPECT_STREQ("0999", s.xdnRecord.szPhoneNumber);
    // Longer records: the whole record text of 120 bytes.
    CtRecord f = Phone(longName.c_str(), {"112"});
    f.recordType = CT_RECORD_TYPE_FDN;
    CtSimFillSimRecord(&s, &f, 1);
    EXPECT_EQ(std::string(120, 'n'), s.xdnRecord.szName);
    EXPECT_EQ(CT_SIM_FDN, s.xdnRecord.simFileID);
    // UTF-8 is cut before a character that does not fit whole.
    CtRecord u = Phone(std::string(21, 'a').append("\xC3\xAB\xC3\xAB").c_str(), {"1"});
    u.recordType = CT_RECORD_TYPE_ADN;
    CtSimFillSimRecord(&s, &u, 3);
    EXPECT_EQ(std::string(21, 'a') + "\xC3\xAB\xC3\xAB", s.xdnRecord.szName);
    CtRecord w = Phone(std::string(41, 'a').append("\xC3\xAB").c_str(), {"1"});
    w.recordType = CT_RECORD_TYPE_ADN;
    CtSimFillSimRecord(&s, &w, 3);
    EXPECT_EQ(std::string(41, 'a'), s.xdnRecord.szName);
  });
}

TEST(CtSimConvert, UsimRecordFromTheCacheCarriesItsLinkedParts) {
  RunCt([]() {
    Sim().InstallUsim(6);
    CtRecord c = Phone("Anna", {"+4930123", "0170"});
    c.recordType = CT_RECORD_TYPE_ADN;
    c.index = 2;
    std::strcpy(c.szNickName, "Ann");
    std::strcpy(c.szEMail[1], "a@x");
    c.bJoinGroup[0] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    SimRunQuiet();
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 2, &r)));
    EXPECT_STREQ("Anna", r.xdnRecord.szName);
    EXPECT_STREQ("4930123", r.xdnRecord.szPhoneNumber);
    EXPECT_EQ(1, r.xdnRecord.bInternational);
    EXPECT_STREQ("0170", r.anrRecord[0].szNumber);
    EXPECT_EQ(1, r.anrRecord[0].bLinkByRecord);
    EXPECT_EQ(2, r.anrRecord[0].recordIndex);
    EXPECT_STREQ("Ann", r.sneRecord.szText);
    EXPECT_STREQ("a@x", r.emailRecord.szText) << "the first e-mail that is not empty";
    EXPECT_EQ(1, r.grpRecord.count);
    EXPECT_EQ(1, r.grpRecord.bMember[0]);
    EXPECT_FALSE(CtSimGetRecord(CT_SIM_ADN, 6, &r)) << "beyond the file";
    EXPECT_EQ(0, r.xdnRecord.bUsed);
  });
}

// Null pointers are refused with their reports and nothing is written; a
// USIM record whose A8 record is missing gets a cleared one, logged.
TEST(CtSimConvert, NullPointersAreRefusedAndAMissingA8RecordIsMade) {
  RunCt([]() {
    Sim().InstallUsim(6);
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    CtRecord c = Phone("Anna", {"01"});
    c.recordType = CT_RECORD_TYPE_ADN;
    CtSimRecord s;
    std::memset(&s, 0x5A, sizeof s);
    const CtSimRecord before = s;
    capture::ExpectReports(ASSERTION_REQUIRE, "pSimRecord");
    EXPECT_FALSE(CtSimGetRecord(CT_SIM_ADN, 0, nullptr));
    capture::ExpectReports(ASSERTION_REQUIRE, "pSimRecord != NULL");
    CtSimFillSimRecord(nullptr, &c, 0);
    capture::ExpectReports(ASSERTION_REQUIRE, "pSimRecord != NULL");
    CtSimReplaceRecord(nullptr, &c, 0);
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecord != NULL");
    CtSimReplaceRecord(&s, nullptr, 0);
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecord != NULL");
    CtSimFillSimRecord(&s, nullptr, 0);
    EXPECT_EQ(0, std::memcmp(&before, &s, sizeof s)) << "nothing written";
    // The A8 record of record 3 is gone: it is made again, cleared.
    CtSimA8Record*& a8 = pCtSimState->usimSetInfo.a8Record[3];
    if (a8 != nullptr) CT_FREE(a8);
    a8 = nullptr;
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 3, &s)));
    TASK_ASSERT(ASSERT_NE(nullptr, a8));
    for (INT32 i : a8->iapIndex) EXPECT_EQ(-1, i);
    EXPECT_EQ(0, s.grpRecord.count);
    int logged = 0;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
      logged += l.message ==
                "CtSimGetRecord: CT_SIM_ENTRY_SNE pCtSimState->usimSetInfo.a8Record[index] == "
                "NULL please check the reason index(3)!!!!\n";
    EXPECT_EQ(1, logged);
  });
}

// Two phonebook sets, each with its own IAP-linked EMAIL file of two
// records: a contact of the second set takes a record of that set's file.
TEST(CtSimConvert, SecondSetContactTakesAFreeRecordOfItsSetsOwnLinkedFile) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn1 = 0x4F3A, iap1 = 0x4F25, email1 = 0x4F50;
    constexpr UInt16 adn2 = 0x4F3B, iap2 = 0x4F27, email2 = 0x4F52;
    SetRecordFile(kEfPbr, 64,
                  File(2, 64,
                       {Pbr({{0xC0, adn1, 1}, {0xC1, iap1, 2}}, {{0xCA, email1, 3}}, {}),
                        Pbr({{0xC0, adn2, 9}, {0xC1, iap2, 10}}, {{0xCA, email2, 11}}, {})}));
    SetRecordFile(adn1, 28, File(3, 28, {Xdn("Anna", "01")}));
    SetRecordFile(iap1, 1, File(3, 1, {{0x01}}));
    SetRecordFile(email1, 22, File(2, 22, {Text("a@x", 22, true, 1, 1)}));
    SetRecordFile(adn2, 28, File(3, 28));
    SetRecordFile(iap2, 1, File(3, 1));
    SetRecordFile(email2, 22, File(2, 22));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    TASK_ASSERT(ASSERT_EQ(6, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].recordCount));
    const Bytes first = SimNetFile(email1);
    const size_t mark = SimModemCalls().size();
    CtRecord c = Phone("Bert", {"02"});
    c.recordType = CT_RECORD_TYPE_ADN;
    c.index = 4;  // record 2 of the second set
    std::strcpy(c.szEMail[0], "b@x");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3B rec 2", "4F27 rec 2", "4F52 rec 1"}),
              RecordUpdates(mark));
    EXPECT_EQ(Bytes{0x01}, Record(iap2, 1, 2));
    EXPECT_EQ(Text("b@x", 22, true, 9, 2), Record(email2, 22, 1));
    EXPECT_EQ(first, SimNetFile(email1)) << "the first set's e-mails stay";
    // Read again from the card, the contact has its e-mail.
    CtSimReleaseData();
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 4, &r)));
    EXPECT_STREQ("b@x", r.emailRecord.szText);
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 0, &r)));
    EXPECT_STREQ("a@x", r.emailRecord.szText);
  });
}

}  // namespace
