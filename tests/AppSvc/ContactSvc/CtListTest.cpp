// Sorted, name-card and phonebook-export lists: keys by storage and order,
// keys of the caller's statements (a statement with a conversion refused),
// same-name records, and the export file with the own card first, each
// vCard cut to 2,048 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtTestEnv.h"
#include "FileMgr.h"

using namespace cttest;

namespace {

// Stores a contact through CtDbCtAdd and returns the key found in the record afterwards. A failed
// add is reported with the name but does not stop the caller, so later checks may then work with a
// meaningless key.
int AddNamed(const char* display, const char* first = "", const char* number = "0400") {
  CtRecord r = Phone(display, {number});
  std::strcpy(r.szFirstName, first);
  EXPECT_TRUE(CtDbCtAdd(&r)) << display;
  return r.index;
}

std::string ReadFile(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<none>";
  std::string out;
  char buf[512];
  UINT32 n = 0;
  while (FmReadFile(h, buf, sizeof buf, &n) && n > 0) out.append(buf, n);
  FmCloseFile(h);
  return out;
}

// Parents stand before their children in the list, so no call needs a folder that a later one
// makes. The export tests call this before they ask for a file below these folders.
void MakePbapFolders() {
  for (const char* d : {"/User/Bluetooth", "/User/Bluetooth/_PBS", "/User/Bluetooth/_PBS/telecom",
                        "/User/Bluetooth/_PBS/SIM1", "/User/Bluetooth/_PBS/SIM1/telecom"})
    FmCreateDir(d);
}

TEST(CtList, SortedKeysByStorageAndOrder) {
  RunCt([]() {
    int c = AddNamed("Carl");
    int a = AddNamed("Anna");
    int s = AddNamed("Bert");
    // The contact is added as a phone row and then moved to device type 1 in the table, so the SIM
    // view has a row without any card being installed.
    EXPECT_GE(Db2Query("update contact set devtype=1 where id=%d", s), 0);
    Db2Commit();
    CtSortedInfo list[4];
    // The fill makes an unwritten index read 0x7F7F7F7F, which can't be mistaken for a key of
    // these few contacts.
    std::memset(list, 0x7F, sizeof list);
    EXPECT_EQ(1, CtDbCtGetSortedNameList(VIEW_IN_ALL, CT_LIST_SORT_BY_INDEX, list));
    // The contacts were added as Carl, Anna, Bert but come back as Anna, Bert, Carl: with this
    // sort value too the list follows the names, not the order of adding.
    EXPECT_EQ(a, list[0].index);
    EXPECT_EQ(s, list[1].index);
    EXPECT_EQ(CT_USE_TYPE_SIM, list[1].devType);
    EXPECT_EQ(c, list[2].index);
    EXPECT_EQ(1, CtDbCtGetSortedNameList(VIEW_IN_PHONE, CT_LIST_SORTY_BY_DISPLAYNAME, list));
    EXPECT_EQ(a, list[0].index);
    EXPECT_EQ(c, list[1].index);
    EXPECT_EQ(CT_USE_TYPE_PHONE, list[1].devType);
    EXPECT_EQ(1, CtDbCtGetSortedNameList(VIEW_IN_SIM, CT_LIST_SORT_BY_INDEX, list));
    EXPECT_EQ(s, list[0].index);
    EXPECT_EQ(CT_USE_TYPE_SIM, list[0].devType);
    // A view outside the known ones gives -1. An empty view gives 1 like a filled one, as the SIM
    // view shows below, so the result is no count of entries.
    EXPECT_EQ(-1, CtDbCtGetSortedNameList(VIEW_END, CT_LIST_SORT_BY_INDEX, list));
    EXPECT_GE(Db2Query("delete from contact where devtype=1"), 0);
    Db2Commit();
    std::memset(list, 0x7F, sizeof list);
    EXPECT_EQ(1, CtDbCtGetSortedNameList(VIEW_IN_SIM, CT_LIST_SORT_BY_INDEX, list));
    EXPECT_EQ(0x7F7F7F7F, list[0].index);  // untouched
  });
}

TEST(CtList, CallersStatementsGiveKeysAndAConversionIsRefused) {
  RunCt([]() {
    int a = AddNamed("100% A");
    int b = AddNamed("B");
    int keys[4] = {-1, -1, -1, -1};
    // A doubled percent sign is no conversion, so this text is accepted. The pattern matches names
    // starting with "100" however many of the signs reach the database, because a run of them
    // means the same as one. Only the first contact fits, and keys[1] keeps its -1.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetListDBIndex(
        "select id from contact where display_name like '100%%%%' order by id", keys)));
    EXPECT_EQ(a, keys[0]);
    EXPECT_EQ(-1, keys[1]);
    CtCheckedIndex cards[4];
    std::memset(cards, 0, sizeof cards);
    // The two selected columns fill one card entry: id becomes checkedIndex and devtype becomes
    // recordType, and the entry is marked as used.
    TASK_ASSERT(
        ASSERT_TRUE(CtDbCtGetNameCardList("select id, devtype from contact order by id", cards)));
    EXPECT_EQ(a, cards[0].checkedIndex);
    EXPECT_EQ(b, cards[1].checkedIndex);
    EXPECT_EQ(CT_RECORD_TYPE_PHONE, cards[1].recordType);
    EXPECT_TRUE(cards[1].bUsed);
    // A statement text holding a conversion is never used as a format.
    EXPECT_FALSE(CtDbCtGetListDBIndex("select id from contact where display_name = '%s'", keys));
    // A statement that finds no row still succeeds, unlike the refused one above.
    EXPECT_TRUE(CtDbCtGetListDBIndex("select id from contact where id < 0", keys));
  });
}

TEST(CtList, SameNameRecordsInRowOrder) {
  RunCt([]() {
    AddNamed("Twin", "", "0401");
    AddNamed("Other", "", "0402");
    AddNamed("Twin", "", "0403");
    AddNamed("O'Hara", "", "0404");
    EXPECT_EQ(2, CtGetSameNameCnt("Twin", CT_SEARCH_FULL_NAME));
    Db2ClearRow();
    Db2Commit();
    CtRecord recs[3];
    // Cleared so that an entry the search doesn't fill shows an empty name: two records are called
    // Twin, and recs[2] must stay empty.
    std::memset(recs, 0, sizeof recs);
    TASK_ASSERT(ASSERT_TRUE(CtGetSearchedNameInfoSet("Twin", CT_SEARCH_FULL_NAME, recs)));
    EXPECT_STREQ("0401", recs[0].phoneInfo[0].szNumber);
    EXPECT_STREQ("0403", recs[1].phoneInfo[0].szNumber);
    EXPECT_STREQ("", recs[2].szDisplayName);
    // The apostrophe has to reach the database as part of the name. Taken as a quote, it would end
    // the text after the O and break the statement.
    TASK_ASSERT(ASSERT_TRUE(CtGetSearchedNameInfoSet("O'Hara", CT_SEARCH_FULL_NAME, recs)));
    EXPECT_STREQ("0404", recs[0].phoneInfo[0].szNumber);
    // No match counts as -1, not 0, whereas the call that fetches the records takes no match as a
    // success.
    EXPECT_EQ(-1, CtGetSameNameCnt("Nobody", CT_SEARCH_LAST_NAME));
    EXPECT_TRUE(CtGetSearchedNameInfoSet("Nobody", CT_SEARCH_FULL_NAME, recs));
    // The expected report is announced before the call that raises it. A search by memo is no
    // same-name search and ends in that assertion, with -1 as for no match.
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_EQ(-1, CtGetSameNameCnt("Twin", CT_SEARCH_MEMO));
  });
}

TEST(CtList, ExportWithNoContactsHoldsTheOwnCardNamedNoMyNameCard) {
  RunCt([]() {
    MakePbapFolders();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetFullCtList4PBAP(VIEW_IN_PHONE, CT_LIST_SORTY_BY_DISPLAYNAME)));
    std::string text = ReadFile("/User/Bluetooth/_PBS/telecom/pb.vcf");
    EXPECT_EQ(0u, text.find("BEGIN:VCARD\r\n")) << text;
    // In the quoted-printable text "=20" stands for a space, so the name reads "No My Name Card".
    EXPECT_NE(std::string::npos, text.find(":No=20My=20NameCard\r\n")) << text;
    // The last "BEGIN:VCARD" is also the one at position 0, so no second card follows.
    EXPECT_EQ(0u, text.rfind("BEGIN:VCARD")) << "one card only";
  });
}

TEST(CtList, ExportCutsEachCardAndTakesTheViewsContacts) {
  RunCt([]() {
    MakePbapFolders();
    // The memo, e-mails, home pages and address are filled so that the own card's vCard grows past
    // the 2,048-byte limit; short fields would leave the cut untested.
    CtRecord me;
    CtDbInitCtRecord(&me);
    std::strcpy(me.szDisplayName, "Me");
    std::memset(me.szMemo, 'm', 300);
    me.szMemo[300] = '\0';
    for (auto& e : me.szEMail) {
      std::memset(e, 'e', 290);
      std::strcpy(e + 290, "@mail.test");
    }
    for (auto& h : me.szHomePage) {
      std::memset(h, 'h', 290);
      std::strcpy(h + 290, ".test");
    }
    // Only the 150 characters are written here, with no terminator, so the record must already
    // hold zeros behind them.
    std::memset(me.postalInfo[0].szStreet, 's', 150);
    std::memset(me.postalInfo[0].szCity, 'c', 150);
    TASK_ASSERT(ASSERT_TRUE(CtUpdateMyRecord(&me)));
    AddNamed("Zed", "", "0555");
    int s = AddNamed("Sim", "", "0666");
    EXPECT_GE(Db2Query("update contact set devtype=1 where id=%d", s), 0);
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetFullCtList4PBAP(VIEW_IN_PHONE, CT_LIST_SORT_BY_INDEX)));
    std::string text = ReadFile("/User/Bluetooth/_PBS/telecom/pb.vcf");
    TASK_ASSERT(ASSERT_GT(text.size(), 2048u));
    // The search starts at 1 to pass over the own card's own beginning at 0. The own card takes
    // bytes 0 to 2,047, so Zed's card begins at exactly 2,048.
    EXPECT_EQ(2048u, text.find("BEGIN:VCARD", 1)) << "the own card is cut after 2,048 bytes";
    EXPECT_NE(std::string::npos, text.find("0555"));
    EXPECT_EQ(std::string::npos, text.find("0666"));
    // The SIM view writes a file of its own below SIM1, so the phone file read above does not
    // answer for it.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetFullCtList4PBAP(VIEW_IN_SIM, CT_LIST_SORT_BY_INDEX)));
    std::string sim = ReadFile("/User/Bluetooth/_PBS/SIM1/telecom/pb.vcf");
    EXPECT_NE(std::string::npos, sim.find("0666"));
    EXPECT_EQ(std::string::npos, sim.find("0555"));
  });
}

}  // namespace
