// SIM phonebook change detection: the one-byte digests kept in the
// settings file, the USIM keys only on a USIM, and the database copy of a
// USIM phonebook skipped when its digests are unchanged and made again
// when the card changed or the digests were reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "FmTestFiles.h"
#include "SecCrypto.h"

using namespace cttest;

namespace {

std::string Settings() { return fmfiles::ReadFile("/Registry/CtSet.ini"); }

TEST(CtSimDigest, OneByteOfTheDigestAndTheUsimKeysOnlyOnAUsim) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    // No cache yet: the digest of zero bytes begins with 0xDA.
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    EXPECT_NE(std::string::npos, Settings().find("siminfo adn0=218\n")) << Settings();
    EXPECT_EQ(std::string::npos, Settings().find("usim")) << "no USIM keys on a GSM card";
    EXPECT_TRUE(_CtSvcWasSHA1Changed());
    EXPECT_TRUE(_CtSvcIsSameSHA1());
    EXPECT_FALSE(_CtSvcWasSHA1Changed()) << "compared since written";
    EXPECT_FALSE(CtSvcSetSHA1()) << "unchanged: nothing written";
    // A reset matches no digest, not even one beginning with 0x00.
    TASK_ASSERT(ASSERT_TRUE(_CtSvcResetSHA1()));
    EXPECT_TRUE(_CtSvcWasSHA1Changed());
    EXPECT_FALSE(_CtSvcIsSameSHA1());
    EXPECT_TRUE(CtSvcSetSHA1());
    EXPECT_TRUE(_CtSvcIsSameSHA1());
    // A phonebook whose digest begins with 0x00 is still not taken for the
    // reset one.
    SetRecordFile(kEfAdn, 28, File(3, 28));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimInfo& adn = CtSimGetStateInfo()->simInfo[CT_SIM_ADN];
    UINT8 d[20] = {0xFF};
    for (int i = 0; i < 10000 && d[0] != 0x00; i++) {
      std::snprintf(adn.pSimRecordInfo[0].szName, sizeof adn.pSimRecordInfo[0].szName, "n%d", i);
      UINT32 n = 0;
      SecCrHash(d, &n, reinterpret_cast<const UINT8*>(adn.pSimRecordInfo),
                (UINT32)adn.recordCount * sizeof(_tagXDN), SEC_MAC_SHA1);
    }
    TASK_ASSERT(ASSERT_EQ(0x00, d[0]));
    TASK_ASSERT(ASSERT_TRUE(_CtSvcResetSHA1()));
    EXPECT_FALSE(_CtSvcIsSameSHA1());
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    EXPECT_NE(std::string::npos, Settings().find("siminfo adn0=0\n"));
    EXPECT_TRUE(_CtSvcIsSameSHA1());
  });
}

TEST(CtSimDigest, UnchangedUsimPhonebookIsNotCopiedAgain) {
  RunCt([]() {
    // The card was seen before: its identity is stored.
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(
        "/Registry/CtSet.ini",
        "[sectionZero]\nsimICCID0=152\nsimICCID1=52\nsimICCID2=64\nsimICCID3=1\nsimICCID4=35\n"
        "simICCID5=69\nsimICCID6=103\nsimICCID7=137\nsimICCID8=1\nsimICCID9=1\n")));
    InsertSimCard(Usim());
    SetRecordFile(kEfPbr, 64,
                  File(1, 64, {Pbr({{0xC0, kUsimAdn, 1}, {0xCA, kUsimEmail, 3}}, {}, {})}));
    SetRecordFile(kUsimAdn, 28, File(4, 28, {Xdn("Anna", "01"), Xdn("Bert", "02")}));
    SetRecordFile(kUsimEmail, 20, File(4, 20, {Text("a@x", 20)}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ("Anna|a@x\nBert|\n", Rows("select display_name, email0 from contact order by id"));
    EXPECT_NE(std::string::npos, Settings().find("usim email0=")) << Settings();
    // Loaded again unchanged: the rows stay as they are.
    EXPECT_GE(Db2Query("update contact set display_name='Kept' where id=1"), 0);
    Db2Commit();
    CtSimReleaseData();
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ("Anna|a@x\nKept|\n", Rows("select display_name, email0 from contact order by id"));
    // A changed e-mail changes a USIM digest: copied again.
    SetRecordFile(kUsimEmail, 20, File(4, 20, {Text("a@y", 20)}));
    CtSimReleaseData();
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ("Anna|a@y\nBert|\n", Rows("select display_name, email0 from contact order by id"));
    // After a reset the phonebook is copied whatever its digests.
    EXPECT_GE(Db2Query("update contact set display_name='Stale' where id=1"), 0);
    Db2Commit();
    _CtSvcResetSHA1();
    CtSimReleaseData();
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ("Anna|a@y\nBert|\n", Rows("select display_name, email0 from contact order by id"));
  });
}

}  // namespace
