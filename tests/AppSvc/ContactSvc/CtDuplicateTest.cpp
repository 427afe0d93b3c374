// Duplicate detection and copy checks: the name rule by store, the number
// rule (update mode never reports, full-text equality in the second pass),
// the same-contact rule across stores and card kinds, the copy check by
// name and by number, and the FDN wildcard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtTestEnv.h"

using namespace cttest;

namespace {

CtRecord Named(const char* first, const char* last, const char* display,
               std::initializer_list<const char*> numbers) {
  CtRecord r = Phone(display, numbers);
  std::strcpy(r.szFirstName, first);
  std::strcpy(r.szLastName, last);
  return r;
}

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

// The SIM copy of a phone contact: the display name as its only name, the
// first number only.
CtRecord SimCopy(const CtRecord& a) {
  CtRecord sim = a;
  sim.recordType = CT_RECORD_TYPE_ADN;
  std::strcpy(sim.szFirstName, "Ann Lee");
  sim.szLastName[0] = '\0';
  sim.phoneInfo[1].szNumber[0] = '\0';
  return sim;
}

TEST(CtDuplicate, SameContactRuleAcrossStoresAndCardKinds) {
  RunCt([]() {
    Sim().Install();
    CtRecord a = Named("Ann", "Lee", "Ann Lee", {"0401", "0402"});
    CtRecord b = a;
    std::strcpy(b.szFirstName, "Anne");
    EXPECT_FALSE(__CtDbCtIsSameRecord(&a, &b)) << "two phone contacts with different first names";
    b = a;
    EXPECT_TRUE(__CtDbCtIsSameRecord(&a, &b));
    CtRecord fdn = a;
    fdn.recordType = CT_RECORD_TYPE_FDN;
    std::strcpy(fdn.szFirstName, "Other");
    fdn.phoneInfo[1].szNumber[0] = '\0';
    EXPECT_TRUE(__CtDbCtIsSameRecord(&a, &fdn)) << "the FDN copy with a different first name";
    std::strcpy(fdn.szDisplayName, "Ann");
    EXPECT_FALSE(__CtDbCtIsSameRecord(&a, &fdn)) << "the display name must be equal";

    CtRecord sim = SimCopy(a);
    EXPECT_TRUE(__CtDbCtIsSameRecord(&a, &sim)) << "a GSM card keeps slot 0 only";
  });
}

TEST(CtDuplicate, SameContactRuleOfAUsimCopyTakesEveryNumberAndTheNickname) {
  RunCt([]() {
    Sim().InstallUsim(10);
    CtRecord a = Named("Ann", "Lee", "Ann Lee", {"0401", "0402"});
    CtRecord sim = SimCopy(a);
    EXPECT_FALSE(__CtDbCtIsSameRecord(&a, &sim)) << "a USIM copy must carry slot 1 too";
    std::strcpy(sim.phoneInfo[1].szNumber, "0402");
    EXPECT_TRUE(__CtDbCtIsSameRecord(&a, &sim));
    std::strcpy(sim.szNickName, "Annie");
    EXPECT_FALSE(__CtDbCtIsSameRecord(&a, &sim));
  });
}

TEST(CtDuplicate, NameRuleByStoreWithQuotesInNames) {
  RunCt([]() {
    Sim().Install();
    CtRecord o = Named("Sean", "O'Hara", "", {"0401"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&o)));
    CtRecord probe = Named("Sean", "O'Hara", "Sean O'Hara", {});
    EXPECT_TRUE(CtDbCtCheckDuplicate(&probe));
    std::strcpy(probe.szFirstName, "Shaun");
    EXPECT_FALSE(CtDbCtCheckDuplicate(&probe));
    CtRecord s = SimRecord(2, "Sim'one", {"01"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    CtRecord ps = SimRecord(9, "Sim'one", {}, CT_RECORD_TYPE_ADN);
    EXPECT_TRUE(CtDbCtCheckDuplicate(&ps));
    ps.recordType = CT_RECORD_TYPE_FDN;
    EXPECT_FALSE(CtDbCtCheckDuplicate(&ps)) << "the FDN list is its own table";
    CtRecord f = SimRecord(1, "Sim'one", {"112"}, CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    EXPECT_TRUE(CtDbCtCheckDuplicate(&ps));
    EXPECT_EQ("2", Value("select count(*) from contact")) << "the checks only read";
    capture::ExpectReports(ASSERTION_ASSERT, "pCtRecord != NULL");
    EXPECT_FALSE(CtDbCtCheckDuplicate(nullptr));
    EXPECT_FALSE(CtDbCtCheckDuplicateNumber(nullptr, &ps, 0));
  });
}

TEST(CtDuplicate, NumberRuleMatchesFullTextsAndUpdateModeNeverReports) {
  RunCt([]() {
    Sim().Install();
    CtRecord a = Phone("Anna", {"0401", "+4930123456789"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    CtRecord out;
    CtRecord n = Phone("New", {"0777", "+4930123456789"});
    n.index = 1999;  // not stored
    EXPECT_TRUE(CtDbCtCheckDuplicateNumber(&n, &out, 0))
        << "the same full text in another contact's slot 1";
    EXPECT_EQ(a.index, out.index);
    CtRecord k = Phone("Key", {"0049-30123456789"});
    k.index = 1999;
    EXPECT_FALSE(CtDbCtCheckDuplicateNumber(&k, &out, 0)) << "only the trailing digits agree";
    CtRecord self = a;
    EXPECT_TRUE(CtDbCtCheckDuplicateNumber(&self, &out, 0))
        << "the first pass over the stored record";
    EXPECT_FALSE(CtDbCtCheckDuplicateNumber(&n, &out, 1));
    EXPECT_FALSE(CtDbCtCheckDuplicateNumber(&self, &out, 1));
    EXPECT_STREQ("Anna", out.szDisplayName) << "update mode reads the stored record";
    CtRecord none = Phone("None", {});
    EXPECT_FALSE(CtDbCtCheckDuplicateNumber(&none, &out, 0));
  });
}

// The lines that name a same contact the copy check found.
int SameContactLines() {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
    n += l.message.rfind("CtDbCtCheckDuplicateAndGetRecord(): Try to copy Same Contact!! ", 0) == 0;
  return n;
}

TEST(CtDuplicate, CopyCheckByNameAndByNumber) {
  RunCt([]() {
    Sim().Install(10);
    ShowCtLines();
    CtRecord p = Named("Ann", "Lee", "", {"0401"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&p)));
    // Not on the SIM yet: the record comes back for the copy.
    CtRecord* got =
        CtDbCtCheckDuplicateAndGetRecord(p.index, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_NE(nullptr, got));
    EXPECT_STREQ("Ann Lee", got->szDisplayName);
    CtRecord s = SimRecord(4, "Ann Lee", {"0401"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    capture::Reset();
    EXPECT_EQ(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(p.index, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN))
        << "the SIM already holds the same contact";
    EXPECT_EQ(1, SameContactLines());
    EXPECT_EQ(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(4, CT_RECORD_TYPE_ADN, CT_RECORD_TYPE_PHONE))
        << "and the phone holds the SIM contact";

    // Nameless contacts are found through the first number's key.
    CtRecord n1 = Phone("", {"0123456789"});
    std::strcpy(n1.szMemo, "m");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&n1)));
    EXPECT_NE(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(n1.index, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN));
    CtRecord s2 = SimRecord(5, "", {"0123456789"}, CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s2)));
    capture::Reset();
    EXPECT_EQ(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(n1.index, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN));
    EXPECT_EQ(1, SameContactLines()) << "the search by number names its match too";

    CtRecord empty = Phone("", {});
    std::strcpy(empty.szMemo, "only a memo");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&empty)));
    EXPECT_EQ(nullptr, CtDbCtCheckDuplicateAndGetRecord(empty.index, CT_RECORD_TYPE_PHONE,
                                                        CT_RECORD_TYPE_ADN))
        << "no name and no number";
    EXPECT_EQ(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(1999, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN));
  });
}

TEST(CtDuplicate, FdnPatternsAreNeverCopied) {
  RunCt([]() {
    Sim().Install();
    CtRecord f = SimRecord(1, "Office", {"0301234???"}, CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    CtRecord g = SimRecord(2, "Home", {"0309876"}, CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&g)));
    EXPECT_EQ(nullptr,
              CtDbCtCheckDuplicateAndGetRecord(1, CT_RECORD_TYPE_FDN, CT_RECORD_TYPE_PHONE));
    EXPECT_FALSE(CtDbCtCheckCorrectNumber(1, CT_RECORD_TYPE_FDN));
    EXPECT_TRUE(CtDbCtCheckCorrectNumber(2, CT_RECORD_TYPE_FDN));
    CtRecord* got = CtDbCtCheckDuplicateAndGetRecord(2, CT_RECORD_TYPE_FDN, CT_RECORD_TYPE_PHONE);
    TASK_ASSERT(ASSERT_NE(nullptr, got));
    EXPECT_STREQ("0309876", got->phoneInfo[0].szNumber);
    EXPECT_FALSE(CtDbCtCheckCorrectNumber(7, CT_RECORD_TYPE_FDN)) << "no such entry";
    capture::ExpectReports(ASSERTION_ASSERT, "key >= 0");
    EXPECT_FALSE(CtDbCtCheckCorrectNumber(-1, CT_RECORD_TYPE_FDN));
  });
}

}  // namespace
