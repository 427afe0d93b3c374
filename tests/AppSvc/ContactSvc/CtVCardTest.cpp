// vCard conversion: a record's vCard 2.1 text byte for byte, the tree
// reader's rules (number types, fax and mobile order, names from N, date
// forms, character sets), the phonebook-access subset, the backup and
// restore of the phone and the SIM, the one-card file test, the contact's
// vCard file and the own card's mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "FmTestFiles.h"
#include "MemTestHooks.h"
#include "vcard/VTypes.h"

using namespace cttest;

namespace {

// The record and kSampleText below are a matched pair: one test converts the record to the text,
// another reads the text and expects these values. A field changed here needs its line changed
// there, and the phonebook-access text in the first test too if it is a name or a number.
CtRecord Sample() {
  CtRecord r = Phone("Ann Lee", {"+4912345", "0301234"});
  std::strcpy(r.szFirstName, "Ann");
  std::strcpy(r.szLastName, "Lee");
  r.phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
  r.phoneInfo[1].phoneType = CT_PHONE_FAX;
  std::strcpy(r.szEMail[0], "ann@x.org");
  // Type 0 is written as HOME; an address marked WORK reads back as 1, as the test of the cut card
  // shows.
  r.emailType[0] = 0;
  // The memo carries the characters that need care in a card: the line feed becomes =0A, the space
  // =20 and the semicolon gets a backslash, while the percent sign stays as it is. "Line1\nLine2;
  // 100%" is thus written as Line1=0ALine2\;=20100%.
  std::strcpy(r.szMemo, "Line1\nLine2; 100%");
  r.birthInfo = TmDate{1980, 5, 7};
  std::strcpy(r.szJobTitle, "Chief");
  std::strcpy(r.szJavaUid, "P0001");
  return r;
}

// The order of the lines, the parameters of each property and the CR LF line ends are all part of
// the expectation, as the comparison is for equality of the whole text. The doubled backslash in
// the NOTE line is a single one in the card.
const char kSampleText[] =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lee;Ann\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ann=20Lee\r\n"
    "TEL;CELL;HOME;VOICE:+4912345\r\n"
    "TEL;FAX:0301234\r\n"
    "EMAIL;HOME;INTERNET;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:ann@x.org\r\n"
    "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Line1=0ALine2\\;=20100%\r\n"
    "BDAY:1980-05-07T00:00:00Z\r\n"
    "TITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Chief\r\n"
    "UID;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:P0001\r\n"
    "END:VCARD\r\n";

// Both conversions hand out a text that the caller releases with CtFreeVcard, so the first one is
// freed before the pointer is used again. The second conversion gets the same record and keeps
// just the names and the numbers: the e-mail, note, birthday, title and UID lines drop out.
TEST(CtVCard, RecordToTextByteForByte) {
  RunCt([]() {
    CtRecord r = Sample();
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&r, &text, 1)));
    EXPECT_EQ(std::string(kSampleText), std::string(text));
    CtFreeVcard(text);
    TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard4PBAP(&r, &text, 1)));
    EXPECT_EQ(std::string("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                          "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lee;Ann\r\n"
                          "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ann=20Lee\r\n"
                          "TEL;CELL;HOME;VOICE:+4912345\r\nTEL;FAX:0301234\r\nEND:VCARD\r\n"),
              std::string(text));
    CtFreeVcard(text);
  });
}

TEST(CtVCard, TextBackToTheRecord) {
  RunCt([]() {
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(kSampleText, &r)));
    EXPECT_STREQ("Ann", r.szFirstName);
    EXPECT_STREQ("Lee", r.szLastName);
    EXPECT_STREQ("Ann Lee", r.szDisplayName);
    // The card has no such line: this form, last name first, is put together from the parts of N.
    EXPECT_STREQ("Lee Ann", r.szLFDisplayName);
    EXPECT_STREQ("+4912345", r.phoneInfo[0].szNumber);
    EXPECT_EQ(CT_PHONE_MOBILE_PRIVATE, r.phoneInfo[0].phoneType);
    EXPECT_EQ(CT_PHONE_FAX, r.phoneInfo[1].phoneType);
    EXPECT_STREQ("Line1\nLine2; 100%", r.szMemo);
    EXPECT_EQ(1980, r.birthInfo.year);
    EXPECT_EQ(7, r.birthInfo.day);
    EXPECT_STREQ("P0001", r.szJavaUid);
    // The card has no ADR line, and -1 marks an address place that holds nothing; a home address
    // would read 0.
    EXPECT_EQ(-1, r.postalType[0]);
  });
}

TEST(CtVCard, NumberTypesOrderAndNamesFromN) {
  RunCt([]() {
    // The card has no FN, so both display names must come from N. Its five numbers stand in an
    // order the record does not keep: the mobile number moves from last to first, the fax from
    // first to last, the plain and the preferred one stay in sequence between them, and the MSG
    // number 999 is left out.
    const char* text =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\n"
        "TEL;FAX:+12 (3) 4-5 x\r\nTEL;MSG:999\r\nTEL:555\r\nTEL;PREF:666\r\nTEL;CELL:777\r\n"
        "BDAY:19800507T000000\r\nEND:VCARD\r\n";
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(text, &r)));
    EXPECT_STREQ("B A", r.szDisplayName);
    EXPECT_STREQ("A B", r.szLFDisplayName);
    EXPECT_STREQ("777", r.phoneInfo[0].szNumber);  // the mobile number takes the first place
    EXPECT_EQ(CT_PHONE_MOBILE_PRIVATE, r.phoneInfo[0].phoneType);
    EXPECT_STREQ("555", r.phoneInfo[1].szNumber);
    EXPECT_EQ(CT_PHONE_ETC, r.phoneInfo[1].phoneType);
    EXPECT_STREQ("666", r.phoneInfo[2].szNumber);
    // Spaces, brackets, the hyphen and the letter are dropped and the leading plus is kept, so
    // "+12 (3) 4-5 x" becomes +12345.
    EXPECT_STREQ("+12345", r.phoneInfo[3].szNumber);
    EXPECT_EQ(CT_PHONE_FAX, r.phoneInfo[3].phoneType);
    // Four of the five TEL lines gave a number, so the fifth place is empty.
    EXPECT_STREQ("", r.phoneInfo[4].szNumber);
    EXPECT_EQ(1980, r.birthInfo.year);
    EXPECT_EQ(5, r.birthInfo.month);
  });
}

// A card without a VERSION line is accepted here. The same record takes both cards in turn, so the
// second conversion has to replace the last name left by the first.
TEST(CtVCard, CharsetsAndInvalidDates) {
  RunCt([]() {
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(
        "BEGIN:VCARD\r\nN:\xFC;x\r\nBDAY:1899-12-31\r\nREV:19\r\nEND:VCARD\r\n", &r)));
    // The byte FC is not valid UTF-8 by itself and the line names no character set. It is read as
    // Latin-1, giving U+00FC, which is C3 BC in UTF-8.
    EXPECT_STREQ("\xC3\xBC", r.szLastName);
    // A birthday of 1899-12-31 reads as no date, with year 0. The own card uses that same day for
    // a birthday that is not set, so it must not turn into a real one.
    EXPECT_EQ(0, r.birthInfo.year);
    // "19" is too short to be a date, and an unreadable REV leaves the time at 0 without failing
    // the whole card.
    EXPECT_EQ(0u, r.saveTime);
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(
        "BEGIN:VCARD\r\nN;CHARSET=KS_C_5601-1987:\xB0\xA1;x\r\nEND:VCARD\r\n", &r)));
    EXPECT_STREQ("\xEA\xB0\x80", r.szLastName);  // U+AC00
    EXPECT_FALSE(CtConvertVCard2Record("no card here", &r));
  });
}

// What a received card holds beyond the record's room is cut to it: the
// first five numbers that give a number, four e-mail addresses, two
// homepages, two addresses (every later ADR over the second, part by
// part), names of 50 characters without their line feeds; a date-only
// BDAY in the basic form is a date; a REV in the form the phone writes is
// read back as the midnight of its day.
TEST(CtVCard, ReceivedCardCutToTheRecordsRoom) {
  RunCt([]() {
    const std::string first60(60, 'f');
    // The line feed in the last name is hidden as =0A, so it has to be removed after the decoding,
    // not before. "--" holds no digit and must not use up a place: 1 to 5 fill the five places and
    // 6 is dropped.
    const std::string text =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:Le=0Ae;" + first60 +
        "\r\n"
        "TEL:--\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\n"
        "EMAIL:e1\r\nEMAIL;WORK:e2\r\nEMAIL:e3\r\nEMAIL:e4\r\nEMAIL:e5\r\n"
        "URL:u1\r\nURL;WORK:u2\r\nURL:u3\r\n"
        "ADR:;a1;s1;c1;;p1;n1\r\nADR;WORK:;a2;s2;c2;;p2;n2\r\nADR:;;s3;;st3;;\r\n"
        "BDAY:19800507\r\nREV:2024-01-02T12:30:00Z\r\nEND:VCARD\r\n";
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(text.c_str(), &r)));
    EXPECT_STREQ("Lee", r.szLastName);
    EXPECT_EQ(std::string(50, 'f'), r.szFirstName);
    const char* numbers[5] = {"1", "2", "3", "4", "5"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(numbers[i], r.phoneInfo[i].szNumber) << i;
    EXPECT_STREQ("e4", r.szEMail[3]);
    EXPECT_EQ(1, r.emailType[1]);
    EXPECT_EQ(0, r.emailType[2]);
    EXPECT_STREQ("u2", r.szHomePage[1]);
    EXPECT_EQ(1, r.homepageType[1]);
    EXPECT_STREQ("s1", r.postalInfo[0].szStreet);
    EXPECT_EQ(0, r.postalType[0]);
    // The third address has just a street and a state. It replaces s2 with s3 and fills in st3,
    // while its empty parts leave a2 and n2 of the second address standing. The type is not merged
    // this way: it follows the last ADR line.
    EXPECT_STREQ("a2", r.postalInfo[1].szAdditionalInfo);
    EXPECT_STREQ("s3", r.postalInfo[1].szStreet);
    EXPECT_STREQ("st3", r.postalInfo[1].szStateProvince);
    EXPECT_STREQ("n2", r.postalInfo[1].szCountry);
    EXPECT_EQ(0, r.postalType[1]) << "the last ADR without WORK";
    EXPECT_EQ(1980, r.birthInfo.year);
    EXPECT_EQ(7, r.birthInfo.day);
    TmDateTime midnight{2024, 1, 2, 0, 0, 0};
    EXPECT_EQ((UINT32)TmDateTimeToSeconds(&midnight), r.saveTime);
  });
}

// Each number type is written and read back as itself; a type the card
// has no word for is written as a private mobile number by the text
// conversion and with no type at all by the backup, which reads back as
// "other". A record with a display name only gives FN and no N.
TEST(CtVCard, NumberTypesWrittenAndReadBack) {
  RunCt([]() {
    // Each row gives the type stored, the type after the text conversion and the type after the
    // backup path. Type 2 comes back as 2 on both; type 7 comes back as 0 from the text and as 5
    // from the backup; -1 gives 0 on both.
    const struct {
      int type, text, backup;
    } kTypes[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},
                  {5, 5, 5},  {6, 6, 6}, {7, 0, 5}, {8, 0, 5}, {9, 0, 5}};
    for (const auto& c : kTypes) {
      SCOPED_TRACE(c.type);
      CtRecord r = Phone("Only Display", {"123"});
      r.phoneInfo[0].phoneType = (CtPhoneType)c.type;
      char* text = nullptr;
      TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&r, &text, 1)));
      const std::string card(text);
      // The search includes the line break before it, so the N inside "FN" does not match. It
      // would also find a NOTE line, which this record does not have.
      EXPECT_EQ(std::string::npos, card.find("\r\nN")) << card;
      CtRecord back;
      EXPECT_TRUE(CtConvertVCard2Record(text, &back));
      CtFreeVcard(text);
      EXPECT_EQ(c.text, back.phoneInfo[0].phoneType);
      VTree* tree = nullptr;
      // The second half walks the backup path by hand: record to tree, tree to text, text to tree,
      // tree to record. The encoded text stays valid after its tree is released. The tree built
      // here goes to __CtFreeVcard, the decoded result to __CtFreeVcards.
      TASK_ASSERT(ASSERT_TRUE(__CtOneRecord2OneVTree(&r, &tree)));
      text = VCardEncode(tree);
      __CtFreeVcard(&tree);
      TASK_ASSERT(ASSERT_NE(nullptr, text));
      VTree* decoded = VCardDecode(text);
      CtFreeVcard(text);
      TASK_ASSERT(ASSERT_NE(nullptr, decoded));
      EXPECT_TRUE(__CtOneVTree2OneRecord(decoded, &back));
      __CtFreeVcards(&decoded);
      EXPECT_EQ(c.backup, back.phoneInfo[0].phoneType);
      EXPECT_STREQ("Only Display", back.szDisplayName);
    }
  });
}

TEST(CtVCard, BackupRestoreAndTheOneCardFileTest) {
  RunCt([]() {
    char* text = nullptr;
    // With no contact stored the backup fails, even though the own card alone could fill a text.
    EXPECT_FALSE(CtConvertAllRecordToBackupVcardPhone(&text));
    CtRecord a = Phone("Alpha", {"111"});
    CtRecord b = Phone("Beta", {"222"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&b)));
    TASK_ASSERT(ASSERT_TRUE(CtConvertAllRecordToBackupVcardPhone(&text)));
    std::string backup(text);
    EXPECT_EQ(0u, backup.find("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-"
                              "PRINTABLE:No=20My=20NameCard\r\n"))
        << backup;
    EXPECT_NE(std::string::npos, backup.find("Alpha"));
    EXPECT_EQ(std::string::npos, backup.find("UID"));
    // The phone is emptied first, so the rows found after the restore can come from the backup
    // text alone.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    TASK_ASSERT(ASSERT_TRUE(CtConvertBackupVcardToAllRecord(&text)));
    EXPECT_EQ("Alpha|111\nBeta|222\nNo My NameCard|\n",
              Rows("select display_name, ph_num0 from contact order by display_name"));
    // The restore takes the address of the text but leaves it to the caller, who still has to free
    // it.
    CtFreeVcard(text);
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/one.vcf", kSampleText)));
    EXPECT_TRUE(CtIsVcfToDetailValid("/User/one.vcf"));
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/two.vcf", std::string(kSampleText) + kSampleText)));
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/two.vcf"));
    // This file is refused for its size and its content alike; the next test separates the two.
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/big.vcf", std::string(4800, 'x'))));
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/big.vcf"));
  });
}

TEST(CtVCard, OneCardFileTestBySizeAndContent) {
  // A card of the given size in bytes, its note padded to fit.
  auto card = [](size_t size) {
    const std::string head = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nNOTE:",
                      tail = "\r\nEND:VCARD\r\n";
    // The padding fills whatever the fixed head and tail leave over, so the file has exactly the
    // size asked for. A size below head plus tail would wrap around in the unsigned subtraction.
    return head + std::string(size - head.size() - tail.size(), 'n') + tail;
  };
  const struct {
    const char* what;
    std::string bytes;
    BOOL valid;
  } kCases[] = {
      {"empty", "", FALSE},
      {"no vCard", "hello\r\n", FALSE},
      {"one card of 4799 bytes", card(4799), TRUE},
      {"one card of 4800 bytes", card(4800), FALSE},
  };
  RunCt([&]() {
    for (const auto& c : kCases) {
      TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/case.vcf", c.bytes)) << c.what);
      EXPECT_EQ(c.valid, CtIsVcfToDetailValid("/User/case.vcf")) << c.what;
    }
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/none.vcf")) << "no such file";
  });
}

TEST(CtVCard, ContactFileNameIsCleanedAndReplaced) {
  RunCt([]() {
    CtRecord r = Sample();
    // The display name becomes the file name, so characters that cannot stand in one turn into
    // spaces: "a/b:c" gives "a b c.vcf".
    std::strcpy(r.szDisplayName, "a/b:c");
    char path[256];
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    EXPECT_STREQ("/User/Ct/a b c.vcf", path);
    std::strcpy(r.szDisplayName, "Ann Lee");
    // With both name parts empty no N line is written, so FN follows VERSION directly in the file
    // read below.
    std::strcpy(r.szFirstName, "");
    std::strcpy(r.szLastName, "");
    r.szJobTitle[0] = '\0';
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    std::string text = fmfiles::ReadFile("/User/Ct/Ann Lee.vcf");
    EXPECT_EQ(0u, text.find("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;"));
    // An empty display name still needs a file name, and "No name" takes its place.
    std::strcpy(r.szDisplayName, "");
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    EXPECT_STREQ("/User/Ct/No name.vcf", path);
  });
}

TEST(CtVCard, OwnCardKeepsItsMemoLinesAndMirrorFile) {
  RunCt([]() {
    CtRecord me;
    CtDbInitCtRecord(&me);
    std::strcpy(me.szDisplayName, "Me");
    std::strcpy(me.szMemo, "two\nlines");
    // A date of zeros does not come back as zeros: the own card reads it as 1899-12-31, the value
    // for no birthday.
    me.birthInfo = TmDate{0, 0, 0};
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpUpdate(&me)));
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("two\nlines", back.szMemo);
    EXPECT_EQ(1899, back.birthInfo.year);
    EXPECT_EQ(0u, fmfiles::ReadFile(CT_MY_VCARD_FILE).find("BEGIN:VCARD"));
    // The delete stamps the card with the current time. Taking the clock before and after it gives
    // a range, so the check holds even if a second passes in between.
    const UINT32 before = (UINT32)TmGetTime();
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpDelete()));
    const UINT32 after = (UINT32)TmGetTime();
    // The delete clears the stored card but leaves the mirror file in place. It is the update with
    // an empty record, further down, that removes the file.
    EXPECT_EQ(0u, fmfiles::ReadFile(CT_MY_VCARD_FILE).find("BEGIN:VCARD")) << "mirror kept";
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("", back.szDisplayName);
    EXPECT_STREQ("", back.szMemo);
    EXPECT_EQ(1899, back.birthInfo.year);
    EXPECT_EQ(12, back.birthInfo.month);
    EXPECT_EQ(31, back.birthInfo.day);
    EXPECT_GE(back.saveTime, before) << "the time of the delete";
    EXPECT_LE(back.saveTime, after);
    CtRecord empty;
    CtDbInitCtRecord(&empty);
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpUpdate(&empty)));
    EXPECT_EQ("<absent>", fmfiles::ReadFile(CT_MY_VCARD_FILE));
    // The second update finds no mirror to remove and must still report success.
    EXPECT_TRUE(CtMDbAdpUpdate(&empty)) << "an empty card without a mirror file";
  });
}

// A missing record is refused by every store and read of the own card and
// leaves the stored card and its mirror as they were.
TEST(CtVCard, OwnCardRefusesAMissingRecord) {
  RunCt([]() {
    CtRecord me;
    CtDbInitCtRecord(&me);
    std::strcpy(me.szDisplayName, "Me");
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpUpdate(&me)));
    // The mirror is kept as text before the refused calls, so that any rewrite of it shows up in
    // the comparison at the end.
    const std::string mirror = fmfiles::ReadFile(CT_MY_VCARD_FILE);
    EXPECT_FALSE(CtUpdateMyRecord(nullptr));
    EXPECT_FALSE(CtReadMyRecord(nullptr));
    EXPECT_FALSE(CtMDbAdpRead(nullptr));
    EXPECT_FALSE(CtMDbAdpWrite(nullptr));
    capture::ExpectReports(ASSERTION_REQUIRE, "pData");
    EXPECT_FALSE(CtMDbAdpUpdate(nullptr));
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("Me", back.szDisplayName);
    EXPECT_EQ(mirror, fmfiles::ReadFile(CT_MY_VCARD_FILE));
  });
}

// The write of the own card keeps its picture in the stored card only:
// the caller's copy loses it before the conversion, the mirror never has
// it. A picture whose file has gone is dropped at the next read.
TEST(CtVCard, OwnCardWriteKeepsThePictureOutOfTheMirror) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/me.jpg", "picture")));
    CtRecord me;
    CtDbInitCtRecord(&me);
    std::strcpy(me.szDisplayName, "Me");
    std::strcpy(me.szImage, "/User/me.jpg");
    // The record is changed by the call: its picture path is cleared on return. A caller that
    // needs the path afterwards has to keep a copy.
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpWrite(&me)));
    EXPECT_STREQ("", me.szImage);
    EXPECT_EQ(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Me\r\n"
        "END:VCARD\r\n",
        fmfiles::ReadFile(CT_MY_VCARD_FILE));
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("/User/me.jpg", back.szImage);
    TASK_ASSERT(ASSERT_TRUE(FmRemoveFile("/User/me.jpg")));
    // This read also writes: it finds the picture file gone, empties the path in the result and
    // stores the card again.
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("", back.szImage);
    // The line feeds on both sides make the match cover the whole line, so an entry that still
    // held a path after the equals sign would not be found.
    EXPECT_NE(std::string::npos, fmfiles::ReadFile("/Registry/CtSet.ini").find("\nimage=\n"))
        << "stored again without the picture";
  });
}

// The card of a contact in a backup text: its FN line.
std::string FnLine(const char* name) {
  // The name has to be passed already encoded, with =20 for each space. The line end belongs to
  // the result, so a search for one name does not match a longer one that begins with it.
  return std::string("FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:") + name + "\r\n";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST(CtVCard, BackupHoldsAtMostThreeHundredCardsAndCountsEveryTree) {
  RunCt([]() {
    // The backup picks contacts by index, not by name or order of adding. The index is put first
    // in the pair so that the sort gives that order.
    std::vector<std::pair<int, std::string>> byIndex;
    for (int i = 0; i < 500; i++) {
      char name[8];
      std::snprintf(name, sizeof name, "C%03d", i);
      CtRecord r = Phone(name, {"0100"});
      TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)) << name);
      byIndex.emplace_back(r.index, name);
    }
    std::sort(byIndex.begin(), byIndex.end());
    ShowCtLines();
    // Lines captured while the 500 contacts were added are thrown away, so just those of the
    // backup are counted.
    capture::Reset();
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(CtConvertAllRecordToBackupVcardPhone(&text)));
    const std::string backup(text);
    CtFreeVcard(text);
    EXPECT_EQ(300u, Count(backup, "BEGIN:VCARD"));
    EXPECT_EQ(0u, backup.find("BEGIN:VCARD\r\nVERSION:2.1\r\n" + FnLine("No=20My=20NameCard")));
    // The own card and the contacts of the 299 lowest indexes.
    for (size_t k = 0; k < byIndex.size(); k++)
      EXPECT_EQ(k < 299, backup.find(FnLine(byIndex[k].second.c_str())) != std::string::npos)
          << byIndex[k].second << " at index " << byIndex[k].first;
    // One count after every tree, the own card's first.
    std::vector<std::string> totals;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CTSVC))
      if (l.message.rfind("CtConvertAllRecordToBackupVcardPhone: Total ", 0) == 0)
        totals.push_back(l.message);
    TASK_ASSERT(ASSERT_EQ(300u, totals.size()));
    EXPECT_EQ("CtConvertAllRecordToBackupVcardPhone: Total 1 convert into VTree  \n", totals[0]);
    EXPECT_EQ("CtConvertAllRecordToBackupVcardPhone: Total 300 convert into VTree  \n",
              totals[299]);
  });
}

TEST(CtVCard, BackupWithACardThatCannotBeBuiltGivesNoText) {
  RunCt([]() {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      CtRecord r = Phone(name, {"0100"});
      TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)) << name);
    }
    // Every allocation of the run failing in turn: the backup either holds
    // every card or fails without a text.
    for (int n = 1;; n++) {
      char* text = nullptr;
      MemTestFailAllocation(n);
      const BOOL ok = CtConvertAllRecordToBackupVcardPhone(&text);
      // A pending count of 0 means that the failure was used up during the call. It has to be read
      // before the next line, which switches the hook off and would make the count say nothing.
      const bool failed = MemTestPendingFailure() == 0;
      MemTestFailAllocation(0);
      if (ok) {
        TASK_ASSERT(ASSERT_NE(nullptr, text));
        // Three contacts and the own card make four. A success is checked even when an allocation
        // failed on the way, so a text with a card missing does not pass.
        EXPECT_EQ(4u, Count(text, "BEGIN:VCARD")) << "allocation " << n;
        CtFreeVcard(text);
      } else {
        EXPECT_EQ(nullptr, text) << "allocation " << n;
      }
      if (!failed) break;
      // The bound keeps a run whose failures never stop from looping for ever.
      TASK_ASSERT(ASSERT_LT(n, 10000));
    }
  });
}

TEST(CtVCard, SimBackupBeginsWithTheOwnCard) {
  RunCt([]() {
    Sim().Install(5);
    char* text = nullptr;
    EXPECT_FALSE(CtConvertAllRecordToBackupVcardSIM(&text)) << "no SIM contact";
    // The contact at place 3 is added before the one at place 1, so the order checked below shows
    // that the backup goes by place and not by time of adding.
    Sim().AddContact(3, "Sim Three", "0303");
    Sim().AddContact(1, "Sim One", "0101");
    CtRecord p = Phone("Phone", {"0909"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&p)));
    TASK_ASSERT(ASSERT_TRUE(CtConvertAllRecordToBackupVcardSIM(&text)));
    const std::string backup(text);
    CtFreeVcard(text);
    const size_t own = backup.find("No=20My=20NameCard"), one = backup.find("Sim=20One"),
                 three = backup.find("Sim=20Three");
    EXPECT_EQ(0u, backup.find("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;")) << backup;
    EXPECT_LT(own, one) << backup;
    EXPECT_LT(one, three) << backup;
    // find gives npos, the largest value, for a name that is not there, so the comparison above
    // would hold even without the third name. This check rules that out.
    EXPECT_NE(std::string::npos, three) << backup;
    EXPECT_EQ(std::string::npos, backup.find("Phone")) << backup;
  });
}

}  // namespace
