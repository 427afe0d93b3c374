// SIM phonebook state: the capacities and use counts the applications ask
// for, by the whole status record and one by one, on a card not loaded
// yet, a GSM card and a USIM; free records and number-type labels; the
// small queries over the caches, the mirror's last error and the
// notifications, with what they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtSimInternal.h"

using namespace cttest;

namespace {

TEST(CtSimStatus, NameLengthsFollowTheRecordLengthAndNeverGoNegativeInTheStatus) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    CtSimStatus s;
    // Nothing loaded: no record length yet.
    TASK_ASSERT(ASSERT_TRUE(CtSimGetStatus(&s)));
    EXPECT_EQ(0, s.nameMaxLength);
    EXPECT_EQ(-14, CtSimGetStatusType(CT_SIM_STATUS_NAME_MAX_LEN));
    EXPECT_EQ(CT_SIM_NUMBER_LEN_MAX, CtSimGetStatusType(CT_SIM_STATUS_NUMBER_MAX_LEN));
    // Records of 14 bytes hold numbers only.
    SetRecordFile(kEfAdn, 14, File(3, 14));
    SetRecordFile(kEfFdn, 30, File(2, 30));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    TASK_ASSERT(ASSERT_TRUE(CtSimGetStatus(&s)));
    EXPECT_EQ(0, s.nameMaxLength);
    EXPECT_EQ(0, CtSimGetStatusType(CT_SIM_STATUS_NAME_MAX_LEN));
    EXPECT_EQ(14, CtSimGetStatusType(CT_SIM_STATUS_RECORD_LEN));
    EXPECT_EQ(3, s.maxSimRecordCnt);
    EXPECT_EQ(16, s.fdnNameMaxLength);
    EXPECT_EQ(2, s.maxSimFdnRecordCnt);
    EXPECT_EQ(CT_SIM_NUMBER_LEN_MAX, CtSimGetStatusType(CT_SIM_STATUS_NUMBER_MAX_LEN));
    EXPECT_EQ(0, s.maxGasCnt) << "no group names on a GSM card";
    capture::ExpectReports(ASSERTION_ASSERT,
                           "statusType > CT_SIM_STATUS_NONE && statusType < CT_SIM_STATUS_MAX");
    EXPECT_EQ(-1, CtSimGetStatusType(CT_SIM_STATUS_MAX));
  });
}

TEST(CtSimStatus, UsimCountsOnlyUsedEntriesOfEveryFile) {
  RunCt([]() {
    InsertSimCard(Usim());
    SetRecordFile(kEfPbr, 64,
                  File(1, 64,
                       {Pbr({{0xC0, kUsimAdn, 1},
                             {0xC4, kUsimAnr, 2},
                             {0xCA, kUsimEmail, 3},
                             {0xC6, kUsimGrp, 5}},
                            {}, {{0xC8, kUsimGas, 6}, {0xC7, kUsimAas, 7}})}));
    SetRecordFile(kUsimAdn, 40, File(6, 40, {Xdn("Anna", "01", 40), Xdn("Bert", "02", 40)}));
    SetRecordFile(kUsimAnr, 15, File(6, 15, {Anr(1, "0111")}));
    SetRecordFile(kUsimEmail, 30, File(6, 30, {{}, Text("b@x", 30)}));
    SetRecordFile(kUsimGrp, 4, File(6, 4, {}, 0x00));
    SetRecordFile(kUsimGas, 20, File(5, 20, {Text("Work", 20), {}, Text("Club", 20)}));
    SetRecordFile(kUsimAas, 12, File(3, 12, {Text("Fax", 12)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    CtSimStatus s;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetStatus(&s)));
    EXPECT_EQ(26, s.nameMaxLength);
    EXPECT_EQ(6, s.maxSimRecordCnt);
    EXPECT_EQ(2, s.usedSimRecordCnt);
    EXPECT_EQ(1, s.maxAnrFieldCnt);
    EXPECT_EQ(1, s.usedAnrCnt);
    EXPECT_EQ(6, s.maxEmailCnt);
    EXPECT_EQ(1, s.usedEmailCnt);
    EXPECT_EQ(5, s.maxGasCnt);
    EXPECT_EQ(2, s.usedGasCnt) << "the two named groups, not the records read";
    EXPECT_EQ(4, s.maxGrpCntPerRecord) << "the group record holds four";
    EXPECT_EQ(3, s.maxAssCnt);
    EXPECT_EQ(1, s.usedAssCnt);
    struct Case {
      int type, value;
    } cases[] = {{CT_SIM_STATUS_USED_RECORD_CNT, 2}, {CT_SIM_STATUS_USABLE_ANR, 1},
                 {CT_SIM_STATUS_MAX_ANR_CNT, 6},     {CT_SIM_STATUS_USED_ANR_CNT, 1},
                 {CT_SIM_STATUS_USABLE_ANRA, 0},     {CT_SIM_STATUS_USABLE_EMAIL, 1},
                 {CT_SIM_STATUS_EMAIL_MAX_LEN, 30},  {CT_SIM_STATUS_USED_EMAIL_CNT, 1},
                 {CT_SIM_STATUS_USABLE_SNE, 0},      {CT_SIM_STATUS_NUMBER_MAX_LEN, 20},
                 {CT_SIM_STATUS_MAX_GAS_CNT, 5},     {CT_SIM_STATUS_USED_GAS_CNT, 2},
                 {CT_SIM_STATUS_GRP_MAX_LEN, 4},     {CT_SIM_STATUS_USED_AAS_CNT, 1}};
    for (const Case& c : cases) EXPECT_EQ(c.value, CtSimGetStatusType(c.type)) << c.type;
    // Free records and labels of number types.
    EXPECT_EQ(2, CtSimGetFreeIndex(CT_SIM_ADN));
    EXPECT_EQ(1, CtSimGetFirstGrpIdx());
    EXPECT_EQ(1, CtSimGetFreeAasIdx());
    EXPECT_EQ(0, CtSimGetSimTypeIndex("Fax"));
    EXPECT_EQ(-1, CtSimGetSimTypeIndex("Pager"));
    char label[256];
    EXPECT_TRUE(CtSimGetPhoneTypeInfo(0, label));
    EXPECT_STREQ("Fax", label);
    EXPECT_FALSE(CtSimGetPhoneTypeInfo(1, label)) << "an unused type has the default label";
    EXPECT_STREQ(kSimTypeLabel, label);
  });
}

std::vector<int> gNotified;
void RecordNotified(void*, CtDbOpRet code) { gNotified.push_back(code); }

std::vector<std::string> CtSimLines() {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT)) out.push_back(l.message);
  return out;
}

TEST(CtSimStatus, SmallQueriesReadTheCachesAndRefuseWhatTheyCannotAnswer) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(3, 28, {Xdn("Anna", "01")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimStateInfo& st = *CtSimGetStateInfo();
    EXPECT_TRUE(CtSimExistCtRecord(CT_SIM_ADN, 0));
    EXPECT_FALSE(CtSimExistCtRecord(CT_SIM_ADN, 1));
    capture::ExpectReports(ASSERTION_ASSERT,
                           "index >= 0 && index < pCtSimState->simInfo[fileID].recordCount");
    EXPECT_FALSE(CtSimExistCtRecord(CT_SIM_ADN, 3));
    // Always accessible: the file may be used although invalidated.
    st.simInfo[CT_SIM_FDN].bInvalidbutRWallowed = TRUE;
    st.simInfo[CT_SIM_ADN].bInvalidbutRWallowed = FALSE;
    EXPECT_TRUE(CtSimIsAccessableAlways(CT_SIM_FDN));
    EXPECT_FALSE(CtSimIsAccessableAlways(CT_SIM_ADN));
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_FALSE(CtSimIsAccessableAlways(CT_SIM_SDN));
    // Writing FDN needs PIN2 unless its update condition is "always".
    for (UINT8 ac : {0, 2}) {
      st.simInfo[CT_SIM_FDN].acUpdate = ac;
      EXPECT_EQ(ac != 0, CtSimCheckPin2Number() != FALSE) << (int)ac;
    }
    // The first free extension record of a file, and what the search refuses.
    CtSimExtInfo kept = st.simInfo[CT_SIM_ADN].extInfo;
    INT32 flags[3] = {1, 0, 0};
    st.simInfo[CT_SIM_ADN].extInfo = {TRUE, 3, 1, flags};
    EXPECT_EQ(1, CtSimGetExtFreeIndex(CT_SIM_ADN));
    struct Refusal {
      int file;
      CtSimExtInfo ext;
      const char* text;
    } refusals[] = {
        {CT_SIM_MSISDN, {TRUE, 3, 1, flags}, "simFileId == CT_SIM_ADN"},
        {CT_SIM_ADN, {TRUE, 0, 0, flags}, "extInfo.recordCount>0"},
        {CT_SIM_ADN, {TRUE, 3, 0, nullptr}, "extInfo.pbRecordArray"},
        {CT_SIM_ADN, {TRUE, 3, 3, flags}, "usedCount"},
    };
    for (const Refusal& r : refusals) {
      capture::ExpectReports(ASSERTION_REQUIRE, r.text);
      if (r.file != CT_SIM_MSISDN) st.simInfo[r.file].extInfo = r.ext;
      const size_t before = capture::ReportsOfKind(ASSERTION_REQUIRE).size();
      EXPECT_EQ(-1, CtSimGetExtFreeIndex(r.file)) << r.text;
      EXPECT_EQ(before + 1, capture::ReportsOfKind(ASSERTION_REQUIRE).size()) << r.text;
    }
    st.simInfo[CT_SIM_ADN].extInfo = kept;
    // Which PBR entries are linked through the IAP.
    st.usimCommonInfo.pbrEntryCount = 2;
    st.usimCommonInfo.pbrEntry[0] = {CT_SIM_ENTRY_ANR, SIM_PBOOK_LINK_BY_RECORD};
    st.usimCommonInfo.pbrEntry[1] = {CT_SIM_ENTRY_EMAIL, SIM_PBOOK_LINK_BY_INDEX};
    EXPECT_FALSE(CtSimIsRecordLinkByIndex(0));
    EXPECT_TRUE(CtSimIsRecordLinkByIndex(1));
    EXPECT_FALSE(CtSimIsRecordLinkByIndex(2));
    // The mirror's callback, and the last error told in the log.
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    st.pfnCtDbNotifyCb = nullptr;
    EXPECT_TRUE(CtSimCallbackNotify(CT_DB_OP_SUCCESS));
    CtDbRegisterNotifyCb(RecordNotified, nullptr);
    EXPECT_TRUE(CtSimCallbackNotify(CT_DB_OP_CT_ADD_FAIL));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_CT_ADD_FAIL}, gNotified);
    for (CtDbOpRet e : {CT_DB_OP_NONE, CT_DB_OP_GRP_DELETE_FAIL, (CtDbOpRet)99}) {
      CtSimSetError(e);
      CtSimPrintErrorStat();
    }
    EXPECT_EQ(
        (std::vector<std::string>{
            "CtDbSimCallbackNotify() : pCtSimState->pfnCtDbNotifyCb is NULL\n",
            "CtSimPrintErrorStat: NO ERROR\n", "CtSimPrintErrorStat: CT_DB_OP_GRP_DELETE_FAIL\n",
            "CtSimPrintErrorStat: Unknown Error Occur()\n"}),
        CtSimLines());
    capture::ExpectReports(ASSERTION_ASSERT, "opMode != CT_DB_OP_NONE");
    CtSimCallbackNotify(CT_DB_OP_NONE);
    // Notifications reach only an event handler that exists and runs.
    EXPECT_FALSE(CtSimNotifyEvent("Contact", CT_NOTIFY_INITIALIZED, 0, 0, nullptr));
    CreateContactHandler();
    ContactNotifications().clear();
    EXPECT_TRUE(CtSimNotifyEvent("Contact", CT_NOTIFY_INITIALIZED, 0, 0, nullptr));
    SimRunQuiet();
    EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_INITIALIZED}, ContactNotifications());
  });
}

}  // namespace
