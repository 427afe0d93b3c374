// Record conversion towards the card: the phone types of the card's number
// labels row by row, and the SIM record of a contact (file kind, the name
// cut by bytes, the main and additional numbers without their "+", the
// first of the two e-mails the card takes, the groups, and the extension
// record of a cached card entry kept).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "CtTestEnv.h"

using namespace cttest;

namespace {

TEST(CtConvert, CardLabelsGiveTheirPhoneTypes) {
  struct Case {
    const char* label;
    int type;
  } cases[] = {
      {"Mobile", CT_PHONE_INVALID},
      {"PRO", CT_PHONE_FIXEDLINE_BUSINESS},
      {"Domicile", CT_PHONE_FIXEDLINE_PRIVATE},
      {"fax", CT_PHONE_FAX},
      {"Other Number", CT_PHONE_ETC},
      {"Other", CT_PHONE_ETC},
      {"Home", CT_PHONE_FIXEDLINE_PRIVATE},
      {"Work", CT_PHONE_FIXEDLINE_BUSINESS},
      {"Cell Phone", CT_PHONE_MOBILE_PRIVATE},
      {"Mobile - Private", CT_PHONE_MOBILE_PRIVATE},
      {"Mobile - Business", CT_PHONE_MOBILE_BUSINESS},
      {"Landline - Private", CT_PHONE_FIXEDLINE_PRIVATE},
      {"Landline - Business", CT_PHONE_FIXEDLINE_BUSINESS},
      {"Etc.", CT_PHONE_ETC},
      {"", CT_PHONE_MOBILE_PRIVATE},
      {"Pager", CT_PHONE_MOBILE_PRIVATE},
      {"Home ", CT_PHONE_MOBILE_PRIVATE},
  };
  RunCt([&]() {
    for (const Case& c : cases)
      EXPECT_EQ(c.type, CtConvertSimType2PhoneType(c.label)) << "\"" << c.label << "\"";
  });
}

TEST(CtConvert, PhoneToSimKeepsSlotPlacesAndCutsTheNameByBytes) {
  RunCt([]() {
    Sim().InstallUsim(5);
    CtRecord r = Phone("", {"+4930123", "", "", "0404"});
    // 61 two-byte letters: 122 bytes, cut after the 120th.
    std::string name;
    for (int i = 0; i < 61; i++) name += "\xC3\xA4";
    std::strcpy(r.szDisplayName, name.c_str());
    r.phoneInfo[3].usimPhoneType = 2;
    std::strcpy(r.szEMail[2], "third@x");
    std::strcpy(r.szEMail[3], "fourth@x");
    std::strcpy(r.szNickName, "Nick");
    r.bJoinGroup[1] = r.bJoinGroup[7] = TRUE;
    r.bChangeGroup[7] = r.bChangeGroup[8] = TRUE;  // joined 7, left 8
    r.recordType = CT_RECORD_TYPE_MSISDN;
    r.index = 3;
    CtSimRecord s;
    CtConvertPhone2Sim(&s, &r);
    EXPECT_EQ(CT_SIM_ADN, s.xdnRecord.simFileID) << "only an FDN entry leaves the ADN file";
    EXPECT_EQ(name.substr(0, 120), s.xdnRecord.szName);
    EXPECT_STREQ("4930123", s.xdnRecord.szPhoneNumber);
    EXPECT_EQ(1, s.xdnRecord.bInternational);
    EXPECT_EQ(1, s.xdnRecord.bUsed);
    for (int k : {0, 1, 3}) EXPECT_EQ(0, s.anrRecord[k].bUsed) << k;
    EXPECT_EQ(1, s.anrRecord[2].bUsed);
    EXPECT_STREQ("0404", s.anrRecord[2].szNumber);
    EXPECT_EQ(0, s.anrRecord[2].bInternational);
    EXPECT_EQ(2, s.anrRecord[2].aasIndex) << "the number keeps its card label";
    EXPECT_EQ(0, s.emailRecord.bUsed) << "e-mails 2 and 3 do not go to the card";
    EXPECT_EQ(1, s.sneRecord.bUsed);
    EXPECT_STREQ("Nick", s.sneRecord.szText);
    EXPECT_EQ(1, s.grpRecord.bMember[1]);
    EXPECT_EQ(1, s.grpRecord.bMember[7]);
    EXPECT_EQ(0, s.grpRecord.bMember[0]);
    for (int g = 0; g < 10; g++)
      EXPECT_EQ(g == 7 || g == 8 ? 1 : 0, s.bChangeGroup[g]) << "group change flag " << g;
    EXPECT_EQ(3, s.index);
    EXPECT_EQ(-1, s.xdnRecord.extIndex) << "no card entry there";

    // An FDN entry goes to the FDN file; a cached card entry at its index
    // keeps its extension record; the second e-mail is taken when the first
    // is empty.
    Sim().SetAdn(2, "Cached", "0202");
    CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[2].extIndex = 4;
    CtRecord a = Phone("Ann", {"0505"});
    std::strcpy(a.szEMail[1], "second@x");
    a.recordType = CT_RECORD_TYPE_ADN;
    a.index = 2;
    CtConvertPhone2Sim(&s, &a);
    EXPECT_EQ(4, s.xdnRecord.extIndex);
    EXPECT_EQ(0, s.xdnRecord.bInternational);
    EXPECT_EQ(1, s.emailRecord.bUsed);
    EXPECT_STREQ("second@x", s.emailRecord.szText);
    a.recordType = CT_RECORD_TYPE_FDN;
    CtConvertPhone2Sim(&s, &a);
    EXPECT_EQ(CT_SIM_FDN, s.xdnRecord.simFileID);
    EXPECT_EQ(-1, s.xdnRecord.extIndex) << "the FDN file has no entry there";
  });
}

}  // namespace
