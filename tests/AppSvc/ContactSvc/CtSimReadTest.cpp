// SIM record reading, searching and deleting: a request the SIM device
// refuses (a read, and a write alike) told through the loading status of a
// phonebook already loaded, and the delete-all mode that empties the used
// records of a file one after the other and calls back once at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

struct Answer {
  int file, status, index;
  BOOL ok;
};
std::vector<Answer> gAnswers;

INT32 RecordAnswer(CtSimFileID file, CtSimAccessStatus status, INT32 index, void*, BOOL ok) {
  gAnswers.push_back({file, status, index, ok});
  return 0;
}

TEST(CtSimRead, RequestTheDeviceRefusesMarksTheLoadedPhonebookFailed) {
  RunCt([]() {
    struct Case {
      const char* what;
      std::function<BOOL()> request;
    } cases[] = {
        {"read", [] { return CtSimReadRecord(CT_SIM_ADN, 1, RecordAnswer); }},
        {"write",
         [] {
           const CtSimRecord r = SimCardRecord(CT_SIM_ADN, "", "0123");
           return CtSimInsertRecord(CT_SIM_ADN, 1, &r, RecordAnswer);
         }},
    };
    for (const Case& c : cases) {
      CtSimReleaseData();
      Sim().Install(4, 2, 0);
      TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetSimLoadingStatus()) << c.what);
      // The session is busy with a read: the device refuses the next request.
      TASK_ASSERT(ASSERT_TRUE(CtSimReadRecord(CT_SIM_ADN, 0, RecordAnswer)) << c.what);
      const size_t mark = SimModemCalls().size();
      EXPECT_FALSE(c.request()) << c.what;
      EXPECT_EQ(mark, SimModemCalls().size()) << c.what << ": nothing reached the card";
      EXPECT_EQ(CT_LOAD_SIM_MEMORY_FAIL, CtSimGetSimLoadingStatus()) << c.what;
      EXPECT_FALSE(gbCtNoErrorSIM) << c.what;
      EXPECT_TRUE(CtSimGetStateInfo()->bSimResponded) << c.what << ": no answer to wait for";
      SimRunQuiet();
    }
  });
}

TEST(CtSimRead, DeleteAllEmptiesTheUsedRecordsInTurnAndCallsBackOnce) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    std::vector<Bytes> used(8);
    used[3] = Xdn("Three", "03");
    used[7] = Xdn("Seven", "07");
    struct Case {
      const char* what;
      std::vector<Bytes> fdn;
      std::vector<std::string> updates;
    } cases[] = {{"records 3 and 7 used", used, {"6F3B rec 4", "6F3B rec 8"}},
                 {"no record used: at once", {}, {}}};
    for (const Case& c : cases) {
      CtSimReleaseData();
      SetRecordFile(kEfFdn, 28, File(10, 28, c.fdn));
      TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()) << c.what);
      gAnswers.clear();
      const size_t mark = SimModemCalls().size();
      gCtSimAccessStatus = CT_CALLBACK_DELETE_ALL_SIM_RECORD;
      EXPECT_TRUE(CtSimDeleteRecord(CT_SIM_FDN, 0, RecordAnswer)) << c.what;
      SimRunQuiet();
      EXPECT_EQ(c.updates, RecordUpdates(mark)) << c.what;
      TASK_ASSERT(ASSERT_EQ(1u, gAnswers.size()) << c.what);
      EXPECT_EQ(CT_SIM_FDN, gAnswers[0].file) << c.what;
      EXPECT_EQ(CT_CALLBACK_DELETE_ALL_SIM_RECORD, gAnswers[0].status) << c.what;
      EXPECT_EQ(-1, gAnswers[0].index) << c.what;
      EXPECT_TRUE(gAnswers[0].ok) << c.what;
      EXPECT_EQ(Bytes(28 * 10, 0xFF), SimNetFile(kEfFdn)) << c.what;
    }
  });
}

// A delete of a file whose records are never emptied (SDN, PBR, an
// extension file, IAP) is refused with its line before it reaches the card
// and leaves the running request's file, index and access status alone.
TEST(CtSimRead, DeleteOfAFileWithoutEmptyRecordsLeavesTheRunningRequestAlone) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    for (const int file : {(int)CT_SIM_SDN, (int)CT_SIM_PBR, (int)CT_SIM_EXT2, (int)CT_SIM_IAP}) {
      gCtSimFileID = CT_SIM_FDN;
      gCtCurrentIndex = 5;
      gCtSimAccessStatus = CT_CALLBACK_INSERT_SIM_RECORD;
      gbCtNoErrorSIM = TRUE;
      const size_t mark = SimModemCalls().size();
      capture::Reset();
      capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
      EXPECT_FALSE(CtSimDeleteRecord(file, 2, RecordAnswer)) << file;
      EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size()) << file;
      EXPECT_EQ(mark, SimModemCalls().size()) << file << ": nothing reached the card";
      EXPECT_EQ(CT_SIM_FDN, gCtSimFileID) << file;
      EXPECT_EQ(5, gCtCurrentIndex) << file;
      EXPECT_EQ(CT_CALLBACK_INSERT_SIM_RECORD, gCtSimAccessStatus) << file;
      EXPECT_TRUE(gbCtNoErrorSIM) << file;
      int refusals = 0;
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
        refusals += l.message.rfind("CtSimDeleteRecord:SimUpdateFile", 0) == 0;
      EXPECT_EQ(0, refusals) << file;
    }
  });
}

}  // namespace
