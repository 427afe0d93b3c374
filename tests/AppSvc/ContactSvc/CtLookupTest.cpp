// Reading and looking up contacts: by key (and SDN entries of the SIM
// cache), by number through the match keys (caller-identity prefix, digit
// counts, phone rows before SIM rows, lower slots first), by e-mail and by
// name; the FDN check with wildcards and prefixes; counts; the partial
// number search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtTestEnv.h"
#include "MemMgr.h"
#include "NvMgr.h"

using namespace cttest;

namespace {

// Stores a contact and returns the record with its key. A type other than the phone's doesn't go
// through the SIM phonebook: the phone row is stored first and its device type is changed
// afterwards, which needs no free entry on a card.
CtRecord Add(const char* name, std::initializer_list<const char*> numbers,
             CtRecordType type = CT_RECORD_TYPE_PHONE) {
  CtRecord r = Phone(name, numbers);
  EXPECT_TRUE(CtDbCtAddOnlyPhoneSide(&r)) << name;
  if (type != CT_RECORD_TYPE_PHONE) {
    // A SIM row: the phone row moved to the SIM's device type.
    EXPECT_GE(
        Db2Query("update contact set devtype=%d where id=%d and devtype=0", (int)type, r.index), 0);
    // The phone lines carry a device type of their own, so they are moved together with the
    // contact row; otherwise the number would still belong to a phone contact.
    EXPECT_GE(
        Db2Query("update phoneline set devtype=%d where cid=%d and devtype=0", (int)type, r.index),
        0);
    Db2Commit();
    // The caller's copy was filled before the move, so its type is brought in line with the table.
    r.recordType = type;
  }
  return r;
}

// The number travels as a pointer inside the ULONG key argument. The record is cleared first
// because its recordType is also an input: with the FDN type left in it, the lookup would search
// the FDN list instead of the contacts.
BOOL ByPhone(const char* number, CtRecord* out) {
  std::memset(out, 0, sizeof *out);
  return CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG)number, CT_RECORD_TYPE_NONE, 0,
                           out);
}

TEST(CtLookup, ByKeyReadsTheStoredRecordWithFixUps) {
  RunCt([]() {
    CtRecord r = Add("Key", {"555"});
    // A phone type of -1 is put straight into the table to show that the read replaces it, here
    // with CT_PHONE_MOBILE_PRIVATE.
    EXPECT_GE(Db2Query("update contact set ph_type0=-1 where id=%d", r.index), 0);
    Db2Commit();
    CtRecord out;
    TASK_ASSERT(ASSERT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)r.index,
                                              CT_RECORD_TYPE_PHONE, 0, &out)));
    EXPECT_STREQ("Key", out.szDisplayName);
    EXPECT_EQ(CT_PHONE_MOBILE_PRIVATE, out.phoneInfo[0].phoneType);
    EXPECT_EQ(-1, out.communityIndex[0]);
    // The contact was stored without a birthday, which reads back as the year 1899 and not as 0.
    EXPECT_EQ(1899, out.birthInfo.year);
    // No contact has the key 999, and a miss is a plain FALSE.
    EXPECT_FALSE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, 999, CT_RECORD_TYPE_PHONE, 0, &out));
    EXPECT_FALSE(
        CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_RSWIDX, 0, CT_RECORD_TYPE_PHONE, 0, &out));
  });
}

TEST(CtLookup, RowsReadIntoOneRecordTakeNullColumnsAsZeroOrEmpty) {
  RunCt([]() {
    CtRecord a = Add("Dated", {"111"});
    CtRecord b = Add("Undated", {"222"});
    EXPECT_GE(Db2Query("update contact set birthInfo='1975-04-09 00:00:00', memo='note', "
                       "savetime=77 where id=%d",
                       a.index),
              0);
    EXPECT_GE(Db2Query("update contact set birthInfo=NULL, memo=NULL, savetime=NULL where id=%d",
                       b.index),
              0);
    Db2Commit();
    // The query returns its number of rows and leaves the result open; each CtDbCtGetNextRecord
    // below then takes one row of it. The order by id puts the dated contact first.
    TASK_ASSERT(ASSERT_EQ(
        2, Db2Query("select * from contact where id in (%d, %d) order by id", a.index, b.index)));
    CtRecord r;
    std::memset(&r, 0, sizeof r);
    // The value is wrong on purpose for a phone row, so the check for CT_USE_TYPE_PHONE shows that
    // the read sets the field itself.
    r.memoryType = CT_USE_TYPE_SIM;  // left by an earlier use of the record
    TASK_ASSERT(ASSERT_GT(CtDbCtGetNextRecord(&r), 0));
    EXPECT_STREQ("Dated", r.szDisplayName);
    EXPECT_EQ(CT_USE_TYPE_PHONE, r.memoryType);
    EXPECT_EQ(1975, r.birthInfo.year);
    EXPECT_EQ(4, r.birthInfo.month);
    EXPECT_EQ(9, r.birthInfo.day);
    EXPECT_STREQ("note", r.szMemo);
    EXPECT_EQ(77u, r.saveTime);
    // The record still holds the first contact's date, note and time and is not cleared in
    // between. A read that skipped NULL columns would hand them on to the second contact.
    TASK_ASSERT(ASSERT_GT(CtDbCtGetNextRecord(&r), 0));
    EXPECT_STREQ("Undated", r.szDisplayName);
    // A NULL date gives year 0, unlike a contact stored without a birthday, whose year reads 1899.
    EXPECT_EQ(0, r.birthInfo.year);
    EXPECT_EQ(0, r.birthInfo.month);
    EXPECT_EQ(0, r.birthInfo.day);
    EXPECT_STREQ("", r.szMemo);
    EXPECT_EQ(0u, r.saveTime);
    EXPECT_EQ(-1, CtDbCtGetNextRecord(&r)) << "the end of the result";
    Db2Commit();
  });
}

TEST(CtLookup, SdnEntriesComeFromTheSimCache) {
  RunCt([]() {
    Sim().Install(10, 10, 5);
    // The entry is set on the simulated card only; no row is added to the contact table, so the
    // key 2 below must be answered from the SIM side.
    Sim().SetSdn(2, "Service", "112");
    CtRecord out;
    TASK_ASSERT(
        ASSERT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, 2, CT_RECORD_TYPE_SDN, 0, &out)));
    EXPECT_STREQ("Service", out.szFirstName);
    EXPECT_STREQ("112", out.phoneInfo[0].szNumber);
    EXPECT_EQ(CT_USE_TYPE_SIM, out.memoryType);
    // Entry 3 was never filled, and 5 equals the last argument of Install. Both end in FALSE.
    EXPECT_FALSE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, 3, CT_RECORD_TYPE_SDN, 0, &out));
    EXPECT_FALSE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, 5, CT_RECORD_TYPE_SDN, 0, &out));
  });
}

// Both numbers are cut to a match key whose length depends on the country. With 10 digits
// "+490123456789" becomes "0123456789". With 8 digits "1199555123" becomes "99555123". With 11
// digits the key of "#31#1234567890" is "#1234567890", so the plain "1234567890" is not found by
// it.
TEST(CtLookup, NumberLookupKeysByDigitCountAndPrefix) {
  struct Case {
    int country;  // pre-configuration country (digit count)
    const char* stored;
    const char* dialled;
    bool found;
  } cases[] = {
      {11, "+490123456789", "0123456789", true},   // 10 digits: the last ten
      {11, "0123456789", "*31#0123456789", true},  // prefix, length 14: the last ten
      {11, "12345", "*31#12345", true},            // prefix, length 9: after the prefix
      {11, "12345", "#31#12345", true},
      {11, "0123456789", "9123456789", false},
      {0, "555123", "555123", true},               // shorter than the count: whole
      {0, "99555123", "1199555123", true},         // 8 digits
      {4, "+8613912345678", "13912345678", true},  // 11 digits, compared over ten
      // Prefix, length 14, 11 digits: the last eleven, the hash sign included.
      {4, "#31#1234567890", "#31#1234567890", true},
      {4, "1234567890", "#31#1234567890", false},
  };
  // One platform start per process: the cases run one after the other over
  // an emptied table.
  RunCt([&]() {
    for (const Case& c : cases) {
      // Each case stores a contact called Target, so both tables are emptied; a number left from
      // an earlier case could answer for this one.
      EXPECT_GE(Db2Query("delete from contact"), 0);
      EXPECT_GE(Db2Query("delete from phoneline"), 0);
      Db2Commit();
      // The country is set before the contact is stored and looked up, so both numbers are handled
      // under the same digit count.
      _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, c.country);
      Add("Target", {c.stored});
      CtRecord out;
      // The failure text names the stored and the dialled number, since this one line serves all
      // the cases.
      EXPECT_EQ(c.found ? TRUE : FALSE, ByPhone(c.dialled, &out)) << c.stored << " / " << c.dialled;
      if (c.found) {
        EXPECT_STREQ("Target", out.szDisplayName);
      }
    }
  });
}

TEST(CtLookup, PhoneRowsWinOverSimRowsAndLowerSlotsFirst) {
  RunCt([]() {
    // The card must be readable, or the SIM row would drop out by itself and prove nothing about
    // the order of preference.
    Sim().Install();
    // The contacts are added in the reverse of the wanted order: SIM row first, then the number in
    // slot 1, then in slot 0. A lookup that took the first row stored would return SimFirst.
    Add("SimFirst", {"0123456789"}, CT_RECORD_TYPE_ADN);
    Add("InSlot1", {"111", "0123456789"});
    Add("InSlot0", {"0123456789"});
    CtRecord out;
    TASK_ASSERT(ASSERT_TRUE(ByPhone("0123456789", &out)));
    EXPECT_STREQ("InSlot0", out.szDisplayName);
    EXPECT_EQ(CT_RECORD_TYPE_PHONE, out.recordType);
    // The contact InSlot1 holds "111" in slot 0, so the default index follows the slot of the
    // number asked for, not the contact.
    TASK_ASSERT(ASSERT_TRUE(ByPhone("111", &out)));
    EXPECT_EQ(0, out.defaultPhoneIndex);
  });
}

TEST(CtLookup, FoundSlotBecomesTheDefaultNumberAndSimRowsNeedAReadableCard) {
  RunCt([]() {
    Sim().Install();
    // The number sought is the fourth one, so its slot is 3. Both the voice and the video call
    // default are expected to point there after the lookup.
    Add("Slot3", {"1", "2", "3", "0987654321"});
    Add("OnSim", {"44556677"}, CT_RECORD_TYPE_ADN);
    CtRecord out;
    TASK_ASSERT(ASSERT_TRUE(ByPhone("0987654321", &out)));
    EXPECT_EQ(3, out.defaultPhoneIndex);
    EXPECT_EQ(3, out.defaultVCallIndex);
    TASK_ASSERT(ASSERT_TRUE(ByPhone("44556677", &out)));
    EXPECT_EQ(CT_RECORD_TYPE_ADN, out.recordType);
    // Despite its name, the flag has to be TRUE for the SIM row to be found. Once it is FALSE the
    // lookup fails, although the row is still in the table.
    CtSimGetStateInfo()->simInfo[CT_SIM_ADN].bInvalidbutRWallowed = FALSE;  // unreadable now
    EXPECT_FALSE(ByPhone("44556677", &out));
  });
}

TEST(CtLookup, ByEmailAndByNameAreExact) {
  RunCt([]() {
    CtRecord r = Phone("O'Hara", {"1"});
    // The address is put in the third slot, so the search has to look beyond the first e-mail
    // column.
    std::strcpy(r.szEMail[2], "Mixed@Case.org");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    CtRecord out;
    EXPECT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_EMAIL, (ULONG) "Mixed@Case.org",
                                  CT_RECORD_TYPE_NONE, 0, &out));
    EXPECT_STREQ("O'Hara", out.szDisplayName);
    // The same address in small letters is not found: e-mail lookup minds the case.
    EXPECT_FALSE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_EMAIL, (ULONG) "mixed@case.org",
                                   CT_RECORD_TYPE_NONE, 0, &out));
    EXPECT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_NAME, (ULONG) "O'Hara",
                                  CT_RECORD_TYPE_NONE, 0, &out));
    // One letter short of the name is a miss, so a name is compared whole and not as a prefix.
    EXPECT_FALSE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_NAME, (ULONG) "O'Har",
                                   CT_RECORD_TYPE_NONE, 0, &out));
  });
}

TEST(CtLookup, FdnWildcardPrefixAndIdentityRules) {
  RunCt([]() {
    for (const char* n : {"0123??", "112"}) {
      CtRecord r = Phone(n, {n});
      r.recordType = CT_RECORD_TYPE_FDN;
      r.index = n[0] == '0' ? 0 : 1;
      TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
    }
    struct Case {
      const char* dialled;
      bool allowed;
    } cases[] = {{"012345", true},  {"0123999", true},   {"01", false}, {"1125", true},
                 {"*31#112", true}, {"*31#1125", false}, {"999", false}};
    for (const Case& c : cases) {
      CtRecord out;
      std::memset(&out, 0, sizeof out);
      EXPECT_EQ(c.allowed ? TRUE : FALSE, CtDbGetFDNRecordByPNum(c.dialled, &out, 1)) << c.dialled;
    }
    CtRecord out;
    std::memset(&out, 0, sizeof out);
    TASK_ASSERT(ASSERT_TRUE(CtDbGetFDNRecordByPNum("012345", &out, 1)));
    EXPECT_STREQ("012345", out.phoneInfo[0].szNumber);
    // The rest of the record is set to its empty state, where an unused community index is -1 and
    // not the 0 left by the memset.
    EXPECT_TRUE(out.szUserID[0][0] == '\0' && out.communityIndex[4] == -1);
  });
}

// Mode 0 finds the FDN entry by the match key of the number's lookup key,
// in the FDN list only; a contact with the number is not an FDN entry.
TEST(CtLookup, FdnEntryByTheLookupKeyOfTheNumber) {
  RunCt([]() {
    CtRecord e = Phone("Office", {"0123456789"});
    e.recordType = CT_RECORD_TYPE_FDN;
    e.index = 2;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&e)));
    Add("Contact", {"0987654321"});
    CtRecord out;
    std::memset(&out, 0, sizeof out);
    // After the prefix and the country code the last ten digits are "0123456789", the number of
    // the entry.
    TASK_ASSERT(ASSERT_TRUE(CtDbGetFDNRecordByPNum("*31#+490123456789", &out, 0)));
    EXPECT_STREQ("Office", out.szDisplayName);
    EXPECT_EQ(CT_RECORD_TYPE_FDN, out.recordType);
    EXPECT_EQ(2, out.index);
    EXPECT_EQ(0, out.defaultPhoneIndex);
    EXPECT_FALSE(CtDbGetFDNRecordByPNum("0987654321", &out, 0)) << "a contact, no FDN entry";
    std::memset(&out, 0, sizeof out);
    // Only the type in the record passed in differs from an ordinary lookup by number, and it
    // alone turns the search to the FDN list.
    out.recordType = CT_RECORD_TYPE_FDN;
    EXPECT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG) "0123456789",
                                  CT_RECORD_TYPE_NONE, 0, &out))
        << "a record of the FDN type searches the FDN list";
    // A null number is refused by an assertion, which is announced here so that its report counts
    // as expected.
    capture::ExpectReports(ASSERTION_REQUIRE, "pszPhoneNumber != NULL");
    EXPECT_FALSE(CtDbGetFDNRecordByPNum(nullptr, &out, 0));
  });
}

TEST(CtLookup, CountsAndThePhonebookCountText) {
  RunCt([]() {
    Sim().Install(40);
    // Each contact has one number, so the count of contacts and the count of phone numbers are
    // both 12.
    for (int k = 0; k < 12; k++) Add(std::string("C").append(std::to_string(k)).c_str(), {"1"});
    Sim().SetAdn(0, "S", "2");
    EXPECT_EQ(12, CtDbCtGetCnt(VIEW_IN_PHONE));
    EXPECT_EQ(1, CtDbCtGetCnt(VIEW_IN_SIM));
    EXPECT_EQ(-1, CtDbCtGetCnt(VIEW_END));
    EXPECT_EQ(12, CtDbCtGetPhoneNumberCnt(VIEW_IN_PHONE));
    char text[32];
    // The text has the form used/capacity. The phone's capacity is 2000 and the card was installed
    // with 40 entries, which gives 2040 for both together.
    TASK_ASSERT(ASSERT_TRUE(CtDbGetPhonebookCnt(CT_USE_TYPE_PHONE, text)));
    EXPECT_STREQ("12/2000", text);
    TASK_ASSERT(ASSERT_TRUE(CtDbGetPhonebookCnt(CT_USE_TYPE_SIM, text)));
    EXPECT_STREQ("1/40", text);
    TASK_ASSERT(ASSERT_TRUE(CtDbGetPhonebookCnt(CT_USE_TYPE_SIM_AND_PHONE, text)));
    // The used part is 12 and not 13: the entry put on the card by SetAdn is no row of the table,
    // though the SIM count above includes it.
    EXPECT_STREQ("12/2040", text) << "the rows of the table over both capacities";
    TASK_ASSERT(ASSERT_TRUE(CtDbGetPhonebookCnt(CT_USE_TYPE_NONE, text)));
    // A device type that names no storage still succeeds and gives zero for both parts.
    EXPECT_STREQ("0/0", text);
  });
}

TEST(CtLookup, PartialNumberSearchEndDigitsThenLeadingDigitsOnce) {
  RunCt([]() {
    // The view order is fixed because it decides how first and last names are joined in the hits.
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    Add("Ends", {"99991234", "55551234"});
    Add("Both", {"1234561234"});
    Add("Starts", {"12340000"});
    Add("Other", {"777"});
    int count = -5;
    // Numbers ending in 1234 come first, in the order stored: 99991234 before 55551234, two hits
    // for one contact. Numbers beginning with 1234 follow. 1234561234 does both and is listed
    // once, among the first.
    CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet("1234", &count);
    TASK_ASSERT(ASSERT_NE(nullptr, hits));
    ASSERT_EQ(4, count);
    std::string all;
    for (int i = 0; i < count; i++)
      all += std::string(hits[i].szName) + ":" + hits[i].szPhoneNumber + ";";
    EXPECT_EQ("Ends:99991234;Ends:55551234;Both:1234561234;Starts:12340000;", all);
    // The array of hits belongs to the caller and is released with MemFree.
    MemFree(hits);
    // The -5 is a mark: when the search returns no array it leaves the count alone, so a caller
    // must test the pointer before it uses the count.
    count = -5;
    EXPECT_EQ(nullptr, CtGetSearchedNumberInfoSet("*#70", &count));
    EXPECT_EQ(-5, count);
    hits = CtGetSearchedNumberInfoSet("777", &count);
    TASK_ASSERT(ASSERT_NE(nullptr, hits));
    EXPECT_EQ(1, count);
    MemFree(hits);
  });
}

// Names follow the name order; a phone line whose contact is gone keeps
// its number with an empty name; an empty text is a prefix of every number
// and gives the first ten lines.
TEST(CtLookup, PartialNumberSearchNamesAndAnEmptyText) {
  RunCt([]() {
    // The display name is empty, so the name in a hit has to be built from the first and last
    // name, and the view order shows: 0 gives "Ann Lee", 1 gives "Lee Ann".
    CtRecord kept = Phone("", {"4401"});
    std::strcpy(kept.szFirstName, "Ann");
    std::strcpy(kept.szLastName, "Lee");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddOnlyPhoneSide(&kept)));
    CtRecord gone = Add("Gone", {"4402"});
    // Only the contact row goes. Its line in the phone table stays behind, which a delete through
    // the contact service is not used for here.
    EXPECT_GE(Db2Query("delete from contact where id=%d and devtype=0", gone.index), 0);
    Db2Commit();
    for (auto [order, name] : {std::pair{0, "Ann Lee"}, std::pair{1, "Lee Ann"}}) {
      _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, order);
      int count = 0;
      CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet("44", &count);
      TASK_ASSERT(ASSERT_NE(nullptr, hits));
      TASK_ASSERT(ASSERT_EQ(2, count));
      std::string all;
      for (int i = 0; i < count; i++)
        all += std::string(hits[i].szName) + ":" + hits[i].szPhoneNumber + ";";
      EXPECT_EQ(std::string(name) + ":4401;:4402;", all) << order;
      MemFree(hits);
    }
    // With 4401 and 4402 these make twelve phone lines, two more than the search returns.
    for (int i = 0; i < 10; i++) Add("Many", {"5"});
    int count = 0;
    CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet("", &count);
    TASK_ASSERT(ASSERT_NE(nullptr, hits));
    EXPECT_EQ(10, count);
    MemFree(hits);
  });
}

// The leading digits are matched as written: "%", "_", the pattern's
// escape character and an apostrophe typed are characters, not wildcards
// or quotes.
TEST(CtLookup, PartialNumberSearchMatchesItsTextAsWritten) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    // Each list holds a number with a special character beside one that the same character would
    // catch as a wildcard: "1_" read as a pattern would also find 123, and the backslash entries
    // test the escape itself.
    Add("A", {"123", "1_3", "12%4"});
    Add("B", {"9\\8", "9\\%8", "5'5"});
    // Where several numbers fit, they come in character order: in "12%4;123;1_3;" the percent sign
    // sorts before the digit 3, and the underscore after the digits. An empty text means that no
    // hit is expected, as for "1%4", which a wildcard would match to 12%4.
    struct Case {
      const char* text;
      const char* found;  // numbers in the order of the hits (by number)
    } cases[] = {
        {"1_", "1_3;"},
        {"_", ""},
        {"12%", "12%4;"},
        {"%", ""},
        {"9\\", "9\\%8;9\\8;"},
        {"9\\%", "9\\%8;"},
        {"5'", "5'5;"},
        {"1", "12%4;123;1_3;"},
        {"1%4", ""},
    };
    for (const Case& c : cases) {
      int count = 0;
      CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet(c.text, &count);
      std::string all;
      // A search without hits may return no array, so the pointer is tested in the loop and again
      // before the release.
      for (int i = 0; hits != nullptr && i < count; i++)
        all += std::string(hits[i].szPhoneNumber) + ";";
      EXPECT_EQ(c.found, all) << c.text;
      if (hits != nullptr) MemFree(hits);
    }
  });
}

}  // namespace
