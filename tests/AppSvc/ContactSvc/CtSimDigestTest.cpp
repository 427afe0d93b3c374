// SIM phonebook change detection: the one-byte digests kept in the
// settings file, the USIM keys only on a USIM, and the database copy of a
// USIM phonebook skipped when its digests are unchanged and made again
// when the card changed or the digests were reset.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "FmTestFiles.h"
#include "SecCrypto.h"

using namespace cttest;

namespace {

std::string Settings() { return fmfiles::ReadFile("/Registry/CtSet.ini"); }

TEST(CtSimDigest, OneByteOfTheDigestAndTheUsimKeysOnlyOnAUsim) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    // No cache yet: the ADN digest stays zero, and the missing cache is told.
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    EXPECT_NE(std::string::npos, Settings().find("siminfo adn0=0\n")) << Settings();
    std::vector<capture::DebugLine> lines = capture::DebugLinesOf(MID_CT);
    TASK_ASSERT(ASSERT_FALSE(lines.empty()));
    EXPECT_EQ("pCtSimState->simInfo[CT_SIM_ADN].pSimRecordInfo  is NULL!!!!!!!!\n",
              lines.front().message);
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
    // An ADN file of no records: a cache of nothing, whose digest (that of
    // zero bytes) begins with 0xDA.
    SetRecordFile(kEfAdn, 28, File(0, 28));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    TASK_ASSERT(ASSERT_EQ(0, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].recordCount));
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    EXPECT_NE(std::string::npos, Settings().find("siminfo adn0=218\n")) << Settings();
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

// A settings file that cannot be read, and one that cannot be made: every
// function fails with the line of its own name, and a comparison reports
// the phonebook changed.
TEST(CtSimDigest, SettingsFileThatCannotBeOpenedFailsEachFunctionWithItsLine) {
  const struct {
    const char* name;
    std::function<BOOL()> call;
  } cases[] = {
      {"_CtSvcSetSHA1", [] { return _CtSvcSetSHA1(); }},
      {"_CtSvcIsSameSHA1", [] { return _CtSvcIsSameSHA1(); }},
      {"_CtSvcResetSHA1", [] { return _CtSvcResetSHA1(); }},
      {"_CtSvcWasSHA1Changed", [] { return _CtSvcWasSHA1Changed(); }},
  };
  RunCt([&]() {
    InsertSimCard(GsmCard());
    ShowCtLines();
    const std::string err = std::to_string((int)REGERR_SYNTAX);
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile("/Registry/CtSet.ini", "no registry text\n")));
    for (const auto& c : cases) {
      capture::Reset();
      EXPECT_FALSE(c.call()) << c.name;
      EXPECT_EQ(std::string(c.name) + ": errCode=" + err + "\n", LastCtLine());
      EXPECT_EQ(((REGERR_SYNTAX >> 16) << 16) | MID_CTSVC, SysGetLastError()) << c.name;
    }
    EXPECT_EQ("no registry text\n", Settings());
    FmRemoveFile("/Registry/CtSet.ini");
    TASK_ASSERT(ASSERT_TRUE(FmRemoveDir("/Registry")));
    for (const auto& c : cases) {
      capture::Reset();
      EXPECT_FALSE(c.call()) << c.name;
      EXPECT_EQ(std::string(c.name) + ": RegLoad() Failed hReg=-1\n", LastCtLine());
    }
  });
}

// On a USIM a comparison that fails on the ADN digest logs both sets of
// digest bytes too.
TEST(CtSimDigest, UsimMismatchOfTheAdnDigestLogsEveryDigestByte) {
  RunCt([]() {
    InsertSimCard(Usim());
    SetRecordFile(kEfPbr, 64, File(1, 64, {Pbr({{0xC0, kUsimAdn, 1}}, {}, {})}));
    SetRecordFile(kUsimAdn, 28, File(2, 28, {Xdn("Anna", "01")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    std::snprintf(CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[0].szName, 8, "Bert");
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    EXPECT_FALSE(_CtSvcIsSameSHA1());
    std::vector<std::string> starts;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
      if (l.message.rfind("_CtSvcIsSameSHA1: ", 0) == 0)
        starts.push_back(l.message.substr(0, l.message.find('=')));
    EXPECT_EQ((std::vector<std::string>{"_CtSvcIsSameSHA1: anr 0 email 0 sne 0 records\n",
                                        "_CtSvcIsSameSHA1: aHashAdnInfo[0]",
                                        "_CtSvcIsSameSHA1: ucHashAdnInfo0",
                                        "_CtSvcIsSameSHA1: pCtSimState->simInfo[CT_SIM_ADN]."
                                        "recordCount(2)\n"}),
              starts);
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
