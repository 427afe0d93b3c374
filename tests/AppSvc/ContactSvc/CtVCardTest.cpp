// vCard conversion: a record's vCard 2.1 text byte for byte, the tree
// reader's rules (number types, fax and mobile order, names from N, date
// forms, character sets), the phonebook-access subset, the backup and
// restore of the phone and the SIM, the one-card file test, the contact's
// vCard file and the own card's mirror.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "FmTestFiles.h"

using namespace cttest;

namespace {

CtRecord Sample() {
  CtRecord r = Phone("Ann Lee", {"+4912345", "0301234"});
  std::strcpy(r.szFirstName, "Ann");
  std::strcpy(r.szLastName, "Lee");
  r.phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
  r.phoneInfo[1].phoneType = CT_PHONE_FAX;
  std::strcpy(r.szEMail[0], "ann@x.org");
  r.emailType[0] = 0;
  std::strcpy(r.szMemo, "Line1\nLine2; 100%");
  r.birthInfo = TmDate{1980, 5, 7};
  std::strcpy(r.szJobTitle, "Chief");
  std::strcpy(r.szJavaUid, "P0001");
  return r;
}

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
    EXPECT_STREQ("Lee Ann", r.szLFDisplayName);
    EXPECT_STREQ("+4912345", r.phoneInfo[0].szNumber);
    EXPECT_EQ(CT_PHONE_MOBILE_PRIVATE, r.phoneInfo[0].phoneType);
    EXPECT_EQ(CT_PHONE_FAX, r.phoneInfo[1].phoneType);
    EXPECT_STREQ("Line1\nLine2; 100%", r.szMemo);
    EXPECT_EQ(1980, r.birthInfo.year);
    EXPECT_EQ(7, r.birthInfo.day);
    EXPECT_STREQ("P0001", r.szJavaUid);
    EXPECT_EQ(-1, r.postalType[0]);
  });
}

TEST(CtVCard, NumberTypesOrderAndNamesFromN) {
  RunCt([]() {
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
    EXPECT_STREQ("+12345", r.phoneInfo[3].szNumber);
    EXPECT_EQ(CT_PHONE_FAX, r.phoneInfo[3].phoneType);
    EXPECT_STREQ("", r.phoneInfo[4].szNumber);
    EXPECT_EQ(1980, r.birthInfo.year);
    EXPECT_EQ(5, r.birthInfo.month);
  });
}

TEST(CtVCard, CharsetsAndInvalidDates) {
  RunCt([]() {
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(
        "BEGIN:VCARD\r\nN:\xFC;x\r\nBDAY:1899-12-31\r\nREV:19\r\nEND:VCARD\r\n", &r)));
    EXPECT_STREQ("\xC3\xBC", r.szLastName);
    EXPECT_EQ(0, r.birthInfo.year);
    EXPECT_EQ(0u, r.saveTime);
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(
        "BEGIN:VCARD\r\nN;CHARSET=KS_C_5601-1987:\xB0\xA1;x\r\nEND:VCARD\r\n", &r)));
    EXPECT_STREQ("\xEA\xB0\x80", r.szLastName);  // U+AC00
    EXPECT_FALSE(CtConvertVCard2Record("no card here", &r));
  });
}

TEST(CtVCard, BackupRestoreAndTheOneCardFileTest) {
  RunCt([]() {
    char* text = nullptr;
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
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    TASK_ASSERT(ASSERT_TRUE(CtConvertBackupVcardToAllRecord(&text)));
    EXPECT_EQ("Alpha|111\nBeta|222\nNo My NameCard|\n",
              Rows("select display_name, ph_num0 from contact order by display_name"));
    CtFreeVcard(text);
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/one.vcf", kSampleText)));
    EXPECT_TRUE(CtIsVcfToDetailValid("/User/one.vcf"));
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/two.vcf", std::string(kSampleText) + kSampleText)));
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/two.vcf"));
    TASK_ASSERT(ASSERT_TRUE(WriteBytes("/User/big.vcf", std::string(4800, 'x'))));
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/big.vcf"));
  });
}

TEST(CtVCard, ContactFileNameIsCleanedAndReplaced) {
  RunCt([]() {
    CtRecord r = Sample();
    std::strcpy(r.szDisplayName, "a/b:c");
    char path[256];
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    EXPECT_STREQ("/User/Ct/a b c.vcf", path);
    std::strcpy(r.szDisplayName, "Ann Lee");
    std::strcpy(r.szFirstName, "");
    std::strcpy(r.szLastName, "");
    r.szJobTitle[0] = '\0';
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    std::string text = fmfiles::ReadFile("/User/Ct/Ann Lee.vcf");
    EXPECT_EQ(0u, text.find("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;"));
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
    me.birthInfo = TmDate{0, 0, 0};
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpUpdate(&me)));
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("two\nlines", back.szMemo);
    EXPECT_EQ(1899, back.birthInfo.year);
    EXPECT_EQ(0u, fmfiles::ReadFile(CT_MY_VCARD_FILE).find("BEGIN:VCARD"));
    const UINT32 before = (UINT32)TmGetTime();
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpDelete()));
    const UINT32 after = (UINT32)TmGetTime();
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
    EXPECT_TRUE(CtMDbAdpUpdate(&empty)) << "an empty card without a mirror file";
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
    TASK_ASSERT(ASSERT_TRUE(CtMDbAdpRead(&back)));
    EXPECT_STREQ("", back.szImage);
    EXPECT_NE(std::string::npos, fmfiles::ReadFile("/Registry/CtSet.ini").find("\nimage=\n"))
        << "stored again without the picture";
  });
}

TEST(CtVCard, SimBackupBeginsWithTheOwnCard) {
  RunCt([]() {
    Sim().Install(5);
    char* text = nullptr;
    EXPECT_FALSE(CtConvertAllRecordToBackupVcardSIM(&text)) << "no SIM contact";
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
    EXPECT_NE(std::string::npos, three) << backup;
    EXPECT_EQ(std::string::npos, backup.find("Phone")) << backup;
  });
}

}  // namespace
