// Phone contacts: adding (display names, keys, normalisation, phone lines,
// Java id, birthday marker, group counters, callbacks and change logs),
// text from records that must not change the statement (apostrophes,
// percent signs, statement-like text) and records too large for the
// statement buffer, updating and deleting, and the AT-command add.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

// Reads one phone contact's row. The devtype condition matters because a SIM contact can have the
// same id. The result ends with a line break, and it is empty when there is no such row.
std::string Col(int id, const char* columns) {
  return Rows(("select " + std::string(columns) + " from contact where id=" + std::to_string(id) +
               " and devtype=0")
                  .c_str());
}

// Needed at the start of a test that reads Callbacks(): it drops earlier calls and registers the
// recorder.
void Reset() {
  Callbacks().calls.clear();
  CtRegisterCtInfoManipulateCallback(RecordCallback);
}

// Follows one add through the tables and listeners it touches: the contact row, the phone lines,
// the sort keys, the manipulate callback, the exchange side and the birthday widget.
TEST(CtContact, AddMakesDisplayNamesKeysAndPhoneLines) {
  RunCt([]() {
    Reset();
    // The display name is left empty so that the add has to build both forms from the first and
    // last name. The gap in slot 1 shows that slots are kept as given and not moved together.
    CtRecord r = Phone("", {"0123456789", "", "123"});
    std::strcpy(r.szFirstName, "Ann");
    std::strcpy(r.szLastName, "Lee");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ(0, r.index);
    EXPECT_STREQ("Ann Lee", r.szDisplayName);
    EXPECT_STREQ("Lee Ann", r.szLFDisplayName);
    EXPECT_STREQ("P0000", r.szJavaUid);
    EXPECT_EQ(0xFFFFFFFFu, r.uid);
    // snum0 holds the last eight digits, 23456789 of 0123456789, while the shorter 123 is kept
    // whole. A contact without a birthday is stored with the date 1899-12-31 and type -1, and the
    // uid 0xFFFFFFFF reads back as -1.
    EXPECT_EQ(
        "Ann Lee|Lee Ann|23456789|123|1|0|1|0|0|0|0123456789|-1|-1|1899-12-31|-1|-1\n",
        Col(0,
            "display_name, LFdisplay_name, snum0, snum2, has_ph_num, has_email, has_ph_num_email, "
            "has_homepage, has_postal_address, ph_defaultindex, ph_default, email0_type, "
            "group_defaultindex, birthInfo, birthday_type, uid"));
    // The empty slot gets no phone line. The lookup key is the last four characters, 6789; for the
    // three-character number 123 it is empty.
    EXPECT_EQ("0|0|6789|0123456789\n0|0||123\n",
              Rows("select cid, devtype, ph_num_last, ph_num from phoneline order by ph_num"));
    EXPECT_EQ("ann lee|lee ann\n", Rows("select pinyinSpell, last_pinyinSpell from contact"));
    // slast_name holds the whole last-first name in lower case, 'lee ann', not the last name by
    // itself.
    EXPECT_EQ("1", Value("select count(*) from contact where sdisplay_name = 'ann lee' and "
                         "slast_name = 'lee ann'"));
    ASSERT_EQ(1u, Callbacks().calls.size());
    EXPECT_EQ(CT_MANIPULATE_ADD, Callbacks().calls[0].type);
    // An add hands the callback one record only; the second is filled for an update.
    EXPECT_EQ("Ann Lee", Callbacks().calls[0].firstName);
    EXPECT_FALSE(Callbacks().calls[0].hasSecond);
    EXPECT_EQ(std::vector<std::string>{"add 0"}, Neighbours().asCalls);
    // The widget is told about the add even though this contact has no birthday.
    EXPECT_EQ(std::vector<std::string>{"onWidgetBirthdayChange"}, Neighbours().widgetEvents);
  });
}

// A record that comes with a display name only has it copied into the first name, and the last
// name stays empty.
TEST(CtContact, OnlyDisplayNameFillsFirstNameAndBothDisplayNames) {
  RunCt([]() {
    CtRecord r = Phone("Solo", {"555"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ("Solo||Solo|Solo\n",
              Col(r.index, "first_name, last_name, display_name, LFdisplay_name"));
  });
}

// The limit is counted in characters, not bytes: 60 one-byte letters are cut to 50, and 50
// three-byte characters pass whole.
TEST(CtContact, FirstNameOfSixtyCharactersGivesDisplayNameOfFifty) {
  RunCt([]() {
    CtRecord r = Phone("");
    std::memset(r.szFirstName, 'a', 60);
    // memset writes no terminator, so it is set by hand.
    r.szFirstName[60] = '\0';
    std::strcpy(r.phoneInfo[0].szNumber, "1");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ(50u, std::strlen(r.szDisplayName));
    // Fifty three-byte characters fill the 150 bytes of the field; with a
    // last name after them the joined name is cut within 150 bytes, never
    // inside a character, and the terminator stays.
    const std::string ch = "\xED\x95\x9C";  // U+D55C
    std::string fifty;
    for (int i = 0; i < 50; i++) fifty += ch;
    CtRecord k = Phone("", {"1"});
    std::strcpy(k.szFirstName, fifty.c_str());
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&k)));
    EXPECT_EQ(fifty, k.szDisplayName);
    EXPECT_EQ(fifty, k.szLFDisplayName);
    std::strcpy(k.szLastName, ch.c_str());
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(k.index, CT_RECORD_TYPE_PHONE, &k)));
    // The first name alone takes up the 150 bytes, so nothing of the last name is added behind it.
    EXPECT_EQ(fifty, k.szDisplayName);
    // The last name and the blank take 3 + 1 = 4 bytes, which leaves 146. That is room for 48
    // whole characters, 144 bytes, so the name ends at 148 bytes instead of splitting the next
    // character.
    EXPECT_EQ(ch + " " + fifty.substr(0, 144), k.szLFDisplayName);
  });
}

// The two adds differ in what they accept: CtDbCtAdd does not count a nickname as content and
// refuses the record without leaving a row, while the phone-side add takes it.
TEST(CtContact, NickNameAloneIsAnEmptyRecordForTheAddButNotForThePhoneSideAdd) {
  RunCt([]() {
    CtRecord r = Phone("");
    std::strcpy(r.szNickName, "nick");
    EXPECT_FALSE(CtDbCtAdd(&r));
    EXPECT_EQ("0", Value("select count(*) from contact"));
    CtRecord s = Phone("");
    std::strcpy(s.szNickName, "nick");
    EXPECT_TRUE(CtDbCtAddOnlyPhoneSide(&s));
    EXPECT_EQ("1", Value("select count(*) from contact"));
  });
}

// The phone-side add keeps what the caller set (uid, the types, the
// caller's default number in the record) and stores a default number
// outside the five slots as slot 0.
TEST(CtContact, PhoneSideAddKeepsTheCallersFieldsAndStoresASettledDefaultNumber) {
  // The row and the caller's record part here: defaultPhoneIndex stays 7 in the record, but the
  // row gets 0 and the number of slot 0. The preset index 9 is replaced by 0 from the serial. The
  // e-mail default is stored as -1, as the record has no address, and the e-mail type 5 is stored
  // as given.
  RunCt([]() {
    CtRecord r = Phone("Side", {"0401", "0402"});
    r.index = 9;
    r.uid = 77;
    r.defaultPhoneIndex = 7;
    r.defaultEmailIndex = CT_EMAIL_1;
    r.emailType[0] = 5;
    r.postalType[1] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddOnlyPhoneSide(&r)));
    EXPECT_EQ(0, r.index) << "the phone-side add always draws from the serial";
    EXPECT_EQ(7, r.defaultPhoneIndex);
    EXPECT_EQ("0|0401|77|-1|5|1|-1\n",
              Col(r.index,
                  "ph_defaultindex, ph_default, uid, email_defaultindex, email0_type, "
                  "postal_1_type, mms_defaultindex"));
  });
}

TEST(CtContact, ApostrophesAndPercentSignsAreStoredUnchanged) {
  RunCt([]() {
    // Both characters have a meaning on the way to the table: an apostrophe ends a text literal in
    // SQL, and a percent sign starts a conversion if the text passes through a format string, such
    // as the one Db2Query takes.
    CtRecord r = Phone("O'Brien 100%", {"12'34%5", "9'876"});
    std::strcpy(r.szMemo, "50% o'clock %s %n %d");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ("O'Brien 100%|50% o'clock %s %n %d|12'34%5\n",
              Col(r.index, "display_name, memo, ph_num0"));
    // The lookup key is the last four characters of the number itself: an
    // apostrophe among them is kept whole, never half of a doubled one.
    EXPECT_EQ("'876|9'876\n34%5|12'34%5\n",
              Rows("select ph_num_last, ph_num from phoneline order by ph_num desc"));
  });
}

// Each text would close its literal and bring a statement of its own if it were pasted in bare.
// The first two go through the add and the third through the update, since each builds its own
// statement.
TEST(CtContact, StatementLikeTextInAFieldStaysText) {
  RunCt([]() {
    CtRecord a = Phone("x', 1); drop table groups; --", {"1"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    CtRecord b = Phone("Bob", {"2"});
    std::strcpy(b.szCompany, "') or 1=1; delete from contact; --");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&b)));
    std::strcpy(b.szMemo, "' where 1=1 --");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(b.index, CT_RECORD_TYPE_PHONE, &b)));
    EXPECT_EQ("2", Value("select count(*) from contact"));
    // sqlite_master lists the tables, so a count of 1 shows that the groups table is still there.
    EXPECT_EQ("1", Value("select count(*) from sqlite_master where name='groups'"));
    EXPECT_EQ("x', 1); drop table groups; --||\n", Col(a.index, "display_name, company, memo"));
    EXPECT_EQ("Bob|') or 1=1; delete from contact; --|' where 1=1 --\n",
              Col(b.index, "display_name, company, memo"));
  });
}

// Every text field full of apostrophes doubles past the statement buffer.
CtRecord Oversized(const char* name) {
  // Name and number stay ordinary, so the record is valid in itself and only its size can get it
  // refused.
  CtRecord r = Phone(name, {"1"});
  auto fill = [](char* f, size_t cap) {
    std::memset(f, '\'', cap - 1);
    f[cap - 1] = '\0';
  };
  // The loops bind by reference to keep the array type, so that sizeof gives the field's capacity.
  // A plain `auto` would turn each element into a pointer, and sizeof would give the pointer's
  // size.
  for (auto& e : r.szEMail) fill(e, sizeof e);
  for (auto& h : r.szHomePage) fill(h, sizeof h);
  for (auto& u : r.szUserID) fill(u, sizeof u);
  fill(r.szMemo, sizeof r.szMemo);
  fill(r.szRingTone, sizeof r.szRingTone);
  fill(r.szMsgTone, sizeof r.szMsgTone);
  fill(r.szVibration, sizeof r.szVibration);
  fill(r.szImage, sizeof r.szImage);
  return r;
}

TEST(CtContact, RecordTooLargeForTheStatementIsRefusedAndAnUpdateTouchesNoOtherRow) {
  RunCt([]() {
    CtRecord keep = Phone("Keep", {"1"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&keep)));
    CtRecord other = Phone("Other", {"2"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&other)));
    CtRecord big = Oversized("Big");
    EXPECT_FALSE(CtDbCtAdd(&big));
    // A refused add or update leaves the open transaction to its caller; the rollback ends it
    // before the rows are checked.
    Db2Rollback();
    EXPECT_EQ("2", Value("select count(*) from contact"));
    // A cut UPDATE would lose its WHERE clause and rewrite every row.
    CtRecord change = Oversized("Other");
    // The change is aimed at the second contact, and both rows are compared afterwards, since a
    // cut statement would reach the first one too.
    EXPECT_FALSE(CtDbCtUpdate(other.index, CT_RECORD_TYPE_PHONE, &change));
    Db2Rollback();
    EXPECT_EQ("Keep||1\n", Col(keep.index, "display_name, memo, ph_num0"));
    EXPECT_EQ("Other||2\n", Col(other.index, "display_name, memo, ph_num0"));
  });
}

// Four preset keys: 7 is free and is taken, 7 again is refused instead of being replaced, 42 is
// free and gives the Java id "P0042", the key in four digits, and 2000 is not used, so the record
// gets 0 from the serial.
TEST(CtContact, KeyOfTheRecordIsTakenOutOfTheSerialOrRefused) {
  RunCt([]() {
    CtRecord a = Phone("A", {"1"});
    a.index = 7;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    EXPECT_EQ(7, a.index);
    CtRecord b = Phone("B", {"2"});
    b.index = 7;
    EXPECT_FALSE(CtDbCtAdd(&b));
    // Ends the transaction of the refused add before the next record is added.
    Db2Rollback();
    CtRecord c = Phone("C", {"3"});
    c.index = 42;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    EXPECT_STREQ("P0042", c.szJavaUid);
    CtRecord d = Phone("D", {"4"});
    d.index = 2000;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&d)));
    EXPECT_EQ(0, d.index);
  });
}

// CtDbCtAdd settles values that the phone-side add would keep. Phone default 9 is outside the five
// slots and becomes 0, with number "1"; video call default 2 points at an empty slot and is stored
// as -1; e-mail type 5 is stored as 0. Of the joined groups 3 and 7 the first one becomes the
// group default, and e-mail default 11 stays because slot 1 has an address.
TEST(CtContact, NormalisationOfTheAddPath) {
  RunCt([]() {
    CtRecord r = Phone("N", {"1", "2"});
    r.defaultPhoneIndex = 9;
    r.defaultVCallIndex = 2;
    r.defaultEmailIndex = 11;
    std::strcpy(r.szEMail[1], "a@b.c");
    r.emailType[1] = 5;
    r.bJoinGroup[3] = 1;
    r.bJoinGroup[7] = 1;
    r.birthInfo = TmDate{1985, 4, 12};
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ(
        "0|1|-1|0|-1|0|3|-1|11|1985-04-12|1\n",
        Col(r.index,
            "ph_defaultindex, ph_default, vcall_defaultindex, ph_type1, email0_type, email1_type, "
            "group_defaultindex, mms_defaultindex, email_defaultindex, birthInfo, birthday_type"));
  });
}

// The counters live in the group rows and are changed by each add, update and delete, so they have
// to agree with the contacts' join flags at every step.
TEST(CtContact, GroupCountersFollowAddUpdateAndDelete) {
  RunCt([]() {
    // The group rows must exist first, as the counters are columns of them.
    for (int g = 0; g < 6; g++)
      EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (%d, 0, 'g%d')", g, g), 0);
    Db2Commit();
    CtRecord r = Phone("M", {"1"});
    r.bJoinGroup[1] = 1;
    std::strcpy(r.szEMail[0], "m@x.y");
    // One contact with both a number and an e-mail address adds 1, not 2, to
    // members_has_phone_email.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ("1|1|1|1|0|0\n",
              Rows("select members, members_has_phone, members_has_email, members_has_phone_email, "
                   "members_has_homepage, members_has_postal_address from groups where id=1"));
    // Group 1 stays joined through the update, so its counters must remain at 1 while those of
    // group 4 go from 0 to 1.
    r.bJoinGroup[4] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(r.index, CT_RECORD_TYPE_PHONE, &r)));
    EXPECT_EQ("1|1\n1|1\n",
              Rows("select members, members_has_email from groups where id in (1, 4) order by id"));
    // The delete has to lower the counters of both groups, including the one joined by the update.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDelete(r.index, CT_RECORD_TYPE_PHONE)));
    EXPECT_EQ("0|0|0\n0|0|0\n", Rows("select members, members_has_phone, members_has_email from "
                                     "groups where id in (1, 4) order by id"));
  });
}

// Removes the default number of a contact, then its last number, and checks the statement text,
// the row, the phone lines and the callbacks after it.
TEST(CtContact, UpdateSettlesDefaultsAndKeepsTheKey) {
  RunCt([]() {
    Reset();
    CtRecord r = Phone("U", {"111", "", "333"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    CtRecord u = r;
    // Slot 0 is emptied while the default still points at it, so the default has to move to the
    // next filled slot, which is 2.
    std::strcpy(u.phoneInfo[0].szNumber, "");
    u.defaultPhoneIndex = 0;
    u.defaultEmailIndex = 11;
    gSysDebugConfig.diagnoseInfo[MID_CTSVC].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    // Drops the lines logged by the add, so that the two found below belong to this update.
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(r.index, CT_RECORD_TYPE_PHONE, &u)));
    // The statement is logged from its start and from its middle.
    std::vector<std::string> logged;
    // The prefix is 30 characters long, and substr(30) leaves the bare statement.
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
      if (l.message.rfind("__CtDbCtUpdatePhone() : Query ", 0) == 0)
        logged.push_back(l.message.substr(30));
    TASK_ASSERT(ASSERT_EQ(2u, logged.size()));
    // Every assignment comes with a blank before it and a comma and one
    // blank (two after some) behind it.
    EXPECT_EQ(0u, logged[0].rfind("update contact set   snum0='', ", 0)) << logged[0];
    // The first 40 characters of the second line must occur in the first, so the two pieces
    // overlap and no part of the statement between them goes unlogged.
    EXPECT_NE(std::string::npos, logged[0].find(logged[1].substr(0, 40)))
        << "the second line goes on inside the first";
    // The defaults that have nothing to point at are written as -1. That includes e-mail default
    // 11, as this record has no address.
    EXPECT_NE(std::string::npos,
              logged[1].find("group9=0,  group_defaultindex=-1,  vcall_defaultindex=-1,  "
                             "mms_defaultindex=-1,  email_defaultindex=-1,  "
                             "postcard_defaultindex=0,   msgtone_type=0,   birthday_type=-1,  "
                             "dtmf=NULL,  userid0='',  "))
        << logged[1];
    EXPECT_NE(std::string::npos,
              logged[1].find("communityindex3=-1,  communityindex4=-1,   uid=-1,  "
                             "javaUid='P0000'  where  id="))
        << logged[1];
    // savetime is matched without its value, and the other parts with theirs.
    for (const char* part :
         {"snum4='',  has_ph_num=1,  has_email=0,  has_ph_num_email=1,  has_homepage=0,  "
          "has_postal_address=0,  first_name='U',  last_name='',  display_name='U',  ",
          "ph_num2='333',   ph_type2=0,  ph_num3='',  ph_type3=0,  ph_num4='',  "
          "ph_type4=0,   ph_defaultindex=2,   ph_default='333',  email0='',  email0_type=",
          "savetime=", ",  birthInfo= '1899-12-31',  postal_0_ainfo='',   postal_0_street='',  "})
      EXPECT_NE(std::string::npos, logged[0].find(part)) << part << "\n" << logged[0];
    // The settled default is written back into the caller's record as well as into the row.
    EXPECT_EQ(2, u.defaultPhoneIndex);
    EXPECT_EQ("2|333|-1\n", Col(r.index, "ph_defaultindex, ph_default, email_defaultindex"));
    // The phone lines follow the update: the line of the removed 111 is gone, and 333 has an empty
    // lookup key because it is shorter than four characters.
    EXPECT_EQ("0|0||333\n", Rows("select cid, devtype, ph_num_last, ph_num from phoneline"));
    CtRecord none = u;
    std::strcpy(none.phoneInfo[2].szNumber, "");
    // With no number left, the memo gives the record some content. The default then becomes -1
    // with an empty default number.
    std::strcpy(none.szMemo, "still a record");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(r.index, CT_RECORD_TYPE_PHONE, &none)));
    EXPECT_EQ("-1|\n", Col(r.index, "ph_defaultindex, ph_default"));
    // One add and two updates. An update hands over two records, an add only the first.
    ASSERT_EQ(3u, Callbacks().calls.size());
    EXPECT_EQ(CT_MANIPULATE_UPDATE, Callbacks().calls[1].type);
    EXPECT_TRUE(Callbacks().calls[1].hasFirst && Callbacks().calls[1].hasSecond);
  });
}

// One call to the organizer, kept by value so that the test can compare the calls in order.
struct AnnivCall {
  CtAnnivManipulateContactType type;
  int contact, anniv;
};
std::vector<AnnivCall> gAnniv;
BOOL RecordAnniv(CtAnnivManipulateContactType type, CtAnnivInfo* info) {
  // A call without an anniversary record is logged with -1 for both indexes, so it still counts in
  // the order of calls.
  gAnniv.push_back(
      {type, info != nullptr ? info->contactIndex : -1, info != nullptr ? info->annivIndex : -1});
  return TRUE;
}

// A phone contact linked with an anniversary of the organizer: the add and
// the update tell the organizer (the update that clears the birthday asks
// it to drop the anniversary), the SyncML change log and the exchange
// synchronisation record each change under the contact's key, and the
// phone-side delete leaves the organizer and the exchange side out.
TEST(CtContact, ChangesReachTheOrganizerAndBothChangeLogs) {
  RunCt([]() {
    // Both neighbours have to be switched on: the first makes the contacts count as linked with an
    // anniversary, the second lets the SyncML log take entries.
    Neighbours().annivLinked = TRUE;
    Neighbours().smlReady = TRUE;
    gAnniv.clear();
    CtRegisterAnnivCallback(RecordAnniv);
    CtRecord r = Phone("Linked", {"0123"});
    r.birthInfo = TmDate{1985, 4, 12};
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    // Static, so that the callback, a plain function pointer, can use it without a capture.
    static std::vector<CtDbOpRet> results;
    CtDbNotifyCallback note = [](void* user, CtDbOpRet ret) {
      EXPECT_EQ(&results, user);
      results.push_back(ret);
    };
    // An all-zero date clears the birthday; the row goes back to 1899-12-31 and type -1.
    r.birthInfo = TmDate{0, 0, 0};
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateEx(r.index, CT_RECORD_TYPE_PHONE, &r, note, &results)));
    EXPECT_EQ("1899-12-31|-1\n", Col(r.index, "birthInfo, birthday_type"));
    CtRecord other = Phone("Other", {"0456"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&other)));
    // No contact has key 99. The callback must hear of the failure too, and no entry for 99 may
    // show up in the logs below.
    EXPECT_FALSE(CtDbCtUpdateEx(99, CT_RECORD_TYPE_PHONE, &other, note, &results));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDelete(r.index, CT_RECORD_TYPE_PHONE)));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteOnlyPhoneSide(other.index)));
    const int a = r.index, b = other.index;
    // An add reports itself to the organizer as CT_ANNIV_UPDATE_RECORD. The phone-side delete of
    // the second contact has no line here, which makes four calls for five changes.
    struct Expected {
      CtAnnivManipulateContactType type;
      int contact;
    } expected[] = {{CT_ANNIV_UPDATE_RECORD, a},
                    {CT_ANNIV_DELETE_RECORD, a},  // the birthday was cleared
                    {CT_ANNIV_UPDATE_RECORD, b},
                    {CT_ANNIV_DELETE_RECORD, a}};
    TASK_ASSERT(ASSERT_EQ(4u, gAnniv.size()));
    for (size_t k = 0; k < gAnniv.size(); k++) {
      EXPECT_EQ(expected[k].type, gAnniv[k].type) << k;
      EXPECT_EQ(expected[k].contact, gAnniv[k].contact) << k;
      EXPECT_EQ(Neighbours().annivIndex, gAnniv[k].anniv) << k;
    }
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS, CT_DB_OP_CT_UPDATE_FAIL}), results);
    const std::string ka = std::to_string(a), kb = std::to_string(b);
    // Each change is followed by its own "save". The phone-side delete of the second contact does
    // stand in this log, but not in asCalls below.
    EXPECT_EQ((std::vector<std::string>{"add " + ka, "save", "replace " + ka, "save", "add " + kb,
                                        "save", "delete " + ka, "save", "delete " + kb, "save"}),
              Neighbours().smlCalls);
    EXPECT_EQ((std::vector<std::string>{"add " + ka, "update " + ka, "add " + kb, "delete " + ka}),
              Neighbours().asCalls);
  });
}

// A default number past the first number stays where it points, also on
// an empty slot; the phone-side update of a card contact rewrites its row
// and sends nothing to the card.
TEST(CtContact, UpdateKeepsALaterDefaultAndThePhoneSideUpdateLeavesTheCard) {
  RunCt([]() {
    CtRecord r = Phone("K", {"111", "", "333"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    // Slot 3 is empty, yet the default stays there and the default number is stored empty. Only a
    // default on slot 0 moves on when its slot has no number.
    r.defaultPhoneIndex = 3;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(r.index, CT_RECORD_TYPE_PHONE, &r)));
    EXPECT_EQ(3, r.defaultPhoneIndex);
    EXPECT_EQ("3|\n", Col(r.index, "ph_defaultindex, ph_default"));
    Sim().Install(10);
    // The card contact's row is written straight into the table, so no request to the card belongs
    // to it.
    EXPECT_GE(Db2Query("insert into contact (id, devtype, display_name) values (4, 1, 'Card')"), 0);
    Db2Commit();
    // Traffic from installing the card has to be over before the calls are counted, or it would be
    // taken for the update's.
    SimRunQuiet();
    const size_t before = SimModemCalls().size();
    CtRecord u = Phone("Side", {"0555"});
    u.recordType = CT_RECORD_TYPE_ADN;
    u.index = 4;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateOnlyPhoneSide(4, CT_RECORD_TYPE_ADN, &u)));
    SimRunQuiet();
    EXPECT_EQ(before, SimModemCalls().size());
    EXPECT_EQ("Side|0555\n", Rows("select display_name, ph_num0 from contact where id=4 and "
                                  "devtype=1"));
    // The phone lines are rewritten under the card's devtype 1, so number lookups find the new
    // number.
    EXPECT_EQ("4|1|0555\n", Rows("select cid, devtype, ph_num from phoneline where devtype=1"));
  });
}

// An update never turns into an insert: with no row at key 5 it fails, and the table stays empty.
TEST(CtContact, UpdateOfAKeyWithoutRowFailsAndChangesNothing) {
  RunCt([]() {
    CtRecord r = Phone("Ghost", {"1"});
    EXPECT_FALSE(CtDbCtUpdate(5, CT_RECORD_TYPE_PHONE, &r));
    EXPECT_EQ("0", Value("select count(*) from contact"));
  });
}

// A delete has to clear what other tables hold under the contact's key, as the key is given out
// again: the next add gets 0, and a line or slot left behind would then point at the wrong
// contact.
TEST(CtContact, DeleteRemovesLinesSlotsAndGivesTheIdBack) {
  RunCt([]() {
    Reset();
    CtRecord r = Phone("D", {"0123456789"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    CtDbSdLoadTable();
    // Two speed-dial slots point at the same contact, so a delete that cleared just one would
    // leave a row.
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_PHONE, r.index, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(9, CT_RECORD_TYPE_PHONE, r.index, 0)));
    CtDbCtGetCnt(VIEW_IN_PHONE);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDelete(r.index, CT_RECORD_TYPE_PHONE)));
    EXPECT_EQ("0|0|0\n", Rows("select (select count(*) from contact), (select count(*) from "
                              "phoneline), (select count(*) "
                              "from speeddial)"));
    // idx_contact holds the free ids, so the row for 0 shows that the id can be drawn again.
    EXPECT_EQ("1", Value("select count(*) from idx_contact where id=0"));
    EXPECT_TRUE(CtDbSdIsEmpty(2));
    EXPECT_EQ(CT_MANIPULATE_DELETE, Callbacks().calls.back().type);
    // The callback still gets the contact's name, although its row is being deleted.
    EXPECT_EQ("D", Callbacks().calls.back().firstName);
    CtRecord again = Phone("E", {"1"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&again)));
    EXPECT_EQ(0, again.index);
  });
}

// A delete whose id cannot go back to the serial, or whose group counters
// cannot be lowered, takes nothing: the row, its phone lines, the group
// counters, the speed-dial slot and the phone-contact count stay.
TEST(CtContact, FailedDeleteLeavesTheContactWhole) {
  RunCt([]() {
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (1, 0, 'g1')"), 0);
    Db2Commit();
    CtRecord r = Phone("Whole", {"0301", "0302"});
    r.bJoinGroup[1] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    CtDbSdLoadTable();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_PHONE, r.index, 0)));
    // Read before the tables are dropped, and compared below with the cached count in gCtSvcInfo:
    // a delete that lowered the cache before it was sure to succeed would show there.
    const int count = CtDbCtGetCnt(VIEW_IN_PHONE);
    for (const char* table : {"idx_contact", "groups"}) {
      // A missing table makes the delete's step on that table fail, and the steps already done
      // have to be undone.
      EXPECT_GE(Db2Query("drop table %s", table), 0) << table;
      Db2Commit();
      EXPECT_FALSE(CtDbCtDelete(r.index, CT_RECORD_TYPE_PHONE)) << table;
      EXPECT_EQ("Whole\n", Col(r.index, "display_name")) << table;
      EXPECT_EQ("2", Value("select count(*) from phoneline where devtype=0")) << table;
      EXPECT_FALSE(CtDbSdIsEmpty(2)) << table;
      EXPECT_EQ(count, gCtSvcInfo.recordCount[CT_CNT_PHONE]) << table;
      // The counters can be read in the first round only, since the second one drops the groups
      // table itself.
      if (std::strcmp(table, "idx_contact") == 0)
        EXPECT_EQ("1|1\n", Rows("select members, members_has_phone from groups where id=1"));
    }
  });
}

TEST(CtContact, DeleteExOfMissingContactCallsBackWithFailure) {
  RunCt([]() {
    // The failing deletes raise assertion reports, which have to be announced as expected.
    capture::ExpectReports(ASSERTION_ASSERT);
    // Static, because the two callbacks are captureless lambdas.
    static CtDbOpRet got = CT_DB_OP_NONE;
    EXPECT_FALSE(CtDbCtDeleteEx(
        3, CT_RECORD_TYPE_PHONE, [](void*, CtDbOpRet r) { got = r; }, nullptr));
    EXPECT_EQ(CT_DB_OP_CT_DELETE_FAIL, got);
    // A negative key is the delete's own failed check, and a failure too.
    got = CT_DB_OP_NONE;
    // Empties the capture, so that checks[0] below comes from the delete with key -1 and not from
    // the one before.
    capture::Reset();
    EXPECT_FALSE(CtDbCtDeleteEx(
        -1, CT_RECORD_TYPE_PHONE, [](void*, CtDbOpRet r) { got = r; }, nullptr));
    EXPECT_EQ(CT_DB_OP_CT_DELETE_FAIL, got);
    std::vector<capture::Report> checks = capture::ReportsOfKind(ASSERTION_ASSERT);
    TASK_ASSERT(ASSERT_FALSE(checks.empty()));
    EXPECT_EQ("key >= 0", checks[0].expression);
  });
}

// For a SIM contact, TRUE from the add or the delete means only that the request was passed on.
// The database row is written or removed after the card has answered, so the checks on it need
// SimRunQuiet first.
TEST(CtContact, SimTypesAreHandedToTheSimPhonebook) {
  RunCt([]() {
    Sim().Install(10);
    CtRecord r = Phone("Sim", {"12345"});
    r.recordType = CT_RECORD_TYPE_ADN;
    r.index = 4;
    EXPECT_TRUE(CtDbCtAdd(&r));
    // The row follows once the card has taken the record.
    EXPECT_EQ("0", Value("select count(*) from contact"));
    SimRunQuiet();
    // Index 4 lies in record 5, as card records count from 1.
    EXPECT_EQ(Xdn("Sim", "12345"), Record(kEfAdn, 28, 5));
    EXPECT_EQ("4|1|Sim|12345\n", Rows("select id, devtype, display_name, ph_num0 from contact"));
    EXPECT_TRUE(CtDbCtDeleteEx(4, CT_RECORD_TYPE_ADN, nullptr, nullptr));
    SimRunQuiet();
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 5));
    EXPECT_EQ("0", Value("select count(*) from contact"));
    // Service-dialling numbers are never deleted: the call reports that it
    // should not get there and answers TRUE.
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    // An unchanged number of modem calls shows that nothing was sent to the card, even though the
    // call answered TRUE.
    const size_t before = SimModemCalls().size();
    EXPECT_TRUE(CtDbCtDeleteEx(2, CT_RECORD_TYPE_SDN, nullptr, nullptr));
    SimRunQuiet();
    EXPECT_EQ(before, SimModemCalls().size());
  });
}

// This add takes a preset index if it is free and otherwise picks another one without failing,
// unlike CtDbCtAdd, which refuses a taken key.
TEST(CtContact, AtCommandAddKeepsAFreeIndexAndWritesNoPhoneLine) {
  RunCt([]() {
    CtRecord r = Phone("AT", {""});
    std::strcpy(r.szLFDisplayName, "AT");
    r.index = 12;
    r.defaultPhoneIndex = -1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddByATCOMMAND(&r)));
    EXPECT_EQ(12, r.index);
    CtRecord s = Phone("AT2", {"987"});
    s.index = 12;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddByATCOMMAND(&s)));
    EXPECT_NE(12, s.index);
    // This add writes has_ph_num as 1 even when the number is empty, as it is here.
    EXPECT_EQ("1|\n", Col(12, "has_ph_num, ph_default"));
    EXPECT_EQ("0", Value("select count(*) from phoneline"));
    // The default number comes from defaultPhoneIndex, slot 0 when it is
    // out of range; the steps log the index check and the whole statement.
    gSysDebugConfig.diagnoseInfo[MID_CTSVC].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    // One default before the slots, one on a filled slot and one just past the five slots.
    for (int def : {-1, 2, 5}) {
      CtRecord t = Phone("Def", {"111", "", "333"});
      std::strcpy(t.szLFDisplayName, "Def");
      // Gives the keys 19, 22 and 25, which are free, so each contact keeps its own.
      t.index = 20 + def;
      t.defaultPhoneIndex = def;
      t.phoneInfo[0].phoneType = CT_PHONE_FAX;
      capture::Reset();
      TASK_ASSERT(ASSERT_TRUE(CtDbCtAddByATCOMMAND(&t)));
      // -1 and 5 are out of range and fall back to slot 0, "111"; 2 takes "333".
      const std::string want = def == 2 ? "333" : "111";
      EXPECT_EQ("1|" + want + "\n", Col(t.index, "has_ph_num, ph_default")) << def;
      std::vector<std::string> lines;
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
        lines.push_back(l.message);
      // The statement has columns for the first number only, so 333 from slot 2 can reach the row
      // just as ph_default. The text is compared whole, including its double blanks and the blanks
      // before the line break.
      const std::string stmt =
          "__CtDbCtAddPhoneByATCOMMAND() : [ADD QUERY] insert into contact (id, devtype, snum0, "
          "has_ph_num, display_name, LFdisplay_name, ph_num0, ph_type0, ph_default) values( " +
          std::to_string(t.index) + ",  0,  '111',  1,  'Def',  'Def',  '111',  " +
          std::to_string((int)CT_PHONE_FAX) + ",  '" + want + "')  \n";
      // The lines only have to be present; their order and any lines between them are not checked.
      for (const std::string& l :
           {"check the input index " + std::to_string(t.index) + "\n",
            "check the input index... " + std::to_string(t.index) + " is Empty.\n",
            "ADDED RECORD's index : " + std::to_string(t.index) + "\n", stmt})
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), l)) << def << ": " << l;
    }
    // Index 12 has been in use since the first record of this test, so this add takes the branch
    // that logs the clash and still succeeds.
    CtRecord taken = Phone("Taken", {"1"});
    taken.index = 12;
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddByATCOMMAND(&taken)));
    bool inUse = false;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
      inUse = inUse || l.message == "check the input index... Already in Use.\n";
    EXPECT_TRUE(inUse);
  });
}

// A user id counts as found only when the community index matches as well, so "o'neil" is found
// with 2 but not with 1.
TEST(CtContact, UseridsUpdateAndCountMatchApostrophesLiterally) {
  RunCt([]() {
    CtRecord r = Phone("Id", {"1"});
    std::strcpy(r.szUserID[2], "o'neil");
    r.communityIndex[2] = 2;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_TRUE(CtDbCtGetUseridCnt("o'neil", 2));
    EXPECT_FALSE(CtDbCtGetUseridCnt("o'neil", 1));
    // The same id in slot 2 with another community index is not counted.
    CtRecord other = Phone("Other", {"2"});
    std::strcpy(other.szUserID[2], "x");
    other.communityIndex[2] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&other)));
    EXPECT_FALSE(CtDbCtGetUseridCnt("x", 2));
    // The update replaces the id and also resets the slot's community index to -1.
    EXPECT_TRUE(CtDbCtUpdateUserid("o'neil", "new'id", 2));
    Db2Commit();
    EXPECT_EQ("new'id|-1\n", Col(r.index, "userid2, communityindex2"));
  });
}

// The five member flags of a contact, and the slots an edit changes against
// the stored row.
TEST(CtContact, MemberFlagsAndChangedGroupSlots) {
  // The flags stand in the order phone, e-mail, phone or e-mail, homepage, postal. A DTMF string
  // alone counts as a phone number. The postal flag depends on the type and not on the text: a
  // city with type -1 gives 0, while type 0 without any text gives 1.
  RunCt([]() {
    const struct {
      const char* what;
      void (*fill)(CtRecord&);
      CtGrpMemberInfo flags;
    } cases[] = {
        {"nothing", [](CtRecord&) {}, {0, 0, 0, 0, 0}},
        {"DTMF only", [](CtRecord& r) { std::strcpy(r.szDTMF, "p1"); }, {1, 0, 1, 0, 0}},
        {"number in slot 4",
         [](CtRecord& r) { std::strcpy(r.phoneInfo[4].szNumber, "4"); },
         {1, 0, 1, 0, 0}},
        {"e-mail in slot 3",
         [](CtRecord& r) { std::strcpy(r.szEMail[3], "e@x"); },
         {0, 1, 1, 0, 0}},
        {"second homepage",
         [](CtRecord& r) { std::strcpy(r.szHomePage[1], "h"); },
         {0, 0, 0, 1, 0}},
        {"postal text with type -1",
         [](CtRecord& r) {
           std::strcpy(r.postalInfo[0].szCity, "Town");
           r.postalType[0] = -1;
         },
         {0, 0, 0, 0, 0}},
        {"second postal type set", [](CtRecord& r) { r.postalType[1] = 0; }, {0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
      CtRecord r = Phone("Flags");
      // The types have to start at -1, since 0 already counts as a postal address.
      r.postalType[0] = r.postalType[1] = -1;
      c.fill(r);
      CtGrpMemberInfo f;
      ASSERT_TRUE(CtGrpGrpSetMemberInfo(&r, &f)) << c.what;
      EXPECT_EQ(
          std::vector<int>({c.flags.hasPhone, c.flags.hasEmail, c.flags.hasPhoneOrEmail,
                            c.flags.hasHomepage, c.flags.hasPostal}),
          std::vector<int>({f.hasPhone, f.hasEmail, f.hasPhoneOrEmail, f.hasHomepage, f.hasPostal}))
          << c.what;
    }
    // The same call also changes the record: a slot without a user id gets community index -1.
    // Only slot 1 has an id here, so five times 2 becomes -1, 2, -1, -1, -1.
    CtRecord u = Phone("Ids");
    std::strcpy(u.szUserID[1], "id1");
    for (int& k : u.communityIndex) k = 2;
    CtGrpMemberInfo f;
    ASSERT_TRUE(CtGrpGrpSetMemberInfo(&u, &f));
    EXPECT_EQ(std::vector<int>({-1, 2, -1, -1, -1}),
              std::vector<int>(std::begin(u.communityIndex), std::end(u.communityIndex)));

    CtRecord stored = Phone("Stored", {"0101"});
    stored.bJoinGroup[1] = stored.bJoinGroup[2] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&stored)));
    CtRecord edit = stored;
    // The function only sets flags and does not clear them, so the array has to be emptied before
    // the comparison with the stored row.
    std::memset(edit.bChangeGroup, 0, sizeof edit.bChangeGroup);
    edit.bJoinGroup[1] = 0;
    edit.bJoinGroup[3] = 1;
    edit.bChangeGroup[9] = 1;  // set by an earlier step; stays
    // The stored row has groups 1 and 2, the edit 2 and 3. Slots 1 and 3 differ and get marked,
    // and slot 2 is unchanged.
    ASSERT_TRUE(__CtDbCtSetChangedGrpInfo(stored.index, &edit));
    for (int g = 0; g < 10; g++)
      EXPECT_EQ(g == 1 || g == 3 || g == 9 ? 1 : 0, edit.bChangeGroup[g]) << "slot " << g;
  });
}

// A row image's sort keys come from its display name: the lower-case key in
// both display sort columns, the spelling in both pinyin columns, the first
// and last name keys untouched; a nameless row sorts as U+FFFF.
TEST(CtContact, RowImageSortKeysFromTheDisplayName) {
  RunCt([]() {
    for (const char* name : {"Anna Berg", ""}) {
      // The zeroed image makes each area that is not written read as an empty text.
      std::vector<unsigned char> img(10240, 0);
      // The third name field, at NAMES + 2 * NAME_STRIDE, is the display name, the only input of
      // the sort keys.
      std::strcpy(reinterpret_cast<char*>(&img[ctimg::NAMES + 2 * ctimg::NAME_STRIDE]), name);
      // Marker letters in the first and last name keys; they must still be there after the call.
      img[ctimg::SFIRST] = 'f';
      img[ctimg::SLAST] = 'l';
      EXPECT_TRUE(CtDbAddPinyinInitStringByDBApi(img.data()));
      // Reads 16-bit units with the low byte first, up to a zero unit or 301 units. The bytes 0x61
      // 0x00 give 0x0061, the letter 'a'.
      auto unitsAt = [&](int off) {
        std::vector<int> u;
        for (int i = 0; i < 301 && (img[off + 2 * i] | img[off + 2 * i + 1] << 8) != 0; i++)
          u.push_back(img[off + 2 * i] | img[off + 2 * i + 1] << 8);
        return u;
      };
      std::vector<int> want;
      // 0xFFFF is the largest 16-bit value, so a contact without a name sorts behind the named
      // ones.
      if (*name == '\0')
        want = {0xFFFF};
      else
        for (const char* c = "anna berg"; *c; c++) want.push_back(*c);
      EXPECT_EQ(want, unitsAt(ctimg::SDISPLAY)) << name;
      EXPECT_EQ(want, unitsAt(ctimg::SLFDISPLAY)) << name;
      // The second pinyin column starts 301 bytes after the first, and both must hold the same
      // spelling.
      const char* pinyin = reinterpret_cast<const char*>(&img[ctimg::PINYIN]);
      EXPECT_STREQ(pinyin, reinterpret_cast<const char*>(&img[ctimg::PINYIN + 301])) << name;
      EXPECT_EQ('f', img[ctimg::SFIRST]);
      EXPECT_EQ('l', img[ctimg::SLAST]);
    }
  });
}

}  // namespace
