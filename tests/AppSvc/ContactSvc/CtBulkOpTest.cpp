// Bulk operations: three open at most, steps every 50 ms on the caller's
// timer, phone batches of five, SIM chains driven by the SIM phonebook's
// answers (the simulated card's, through the database's notify callback),
// copies to a SIM that fills up, stop and resume, selections, and the
// requests on SIM and fixed-dialling selections and the FDN list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "EventMgr.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

// The callback's log: OnProgress appends one status per call, and the tests read the last state
// and the counters from it. An empty log reads as CT_DB_OP_OPENED, so a wait for FINISHED or FAIL
// goes on until a first report has come.
struct Progress {
  std::vector<CtDbOpStatus> calls;
  CtDbOpState Last() const { return calls.empty() ? CT_DB_OP_OPENED : calls.back().state; }
};
// A global, because the captureless lambdas handed to SimRunUntil can reach nothing else. A test
// sets it to {} before it opens an operation; a FINISHED left from the operation before would end
// the next wait at once.
Progress gProgress;

// The status is stored by value, so each entry keeps the counters of its own step. The pointer
// check shows that the third argument of CtDbBulkOpOpen comes back as `user`.
void OnProgress(HDB, void* user, CtDbOpStatus* st) {
  EXPECT_EQ(&gProgress, user);
  gProgress.calls.push_back(*st);
}

// Runs the task's events: `ticks` rounds of at most 20 ms each.
void RunEvents(int ticks) {
  // Each event received starts a new wait, so a round ends only with an empty one. RunEvents(4)
  // thus spends four empty waits, 4 x 20 = 80 ms, which is longer than one 50 ms step.
  WmEvent ev;
  for (int k = 0; k < ticks; k++)
    while (WmReceiveEvent(20, &ev, nullptr)) WmProcessEvent(&ev);
}

// Runs events until the operation's callback has reported `state` (or
// `maxTicks` rounds passed).
void RunUntil(CtDbOpState state, int maxTicks = 50) {
  // Running out of rounds is not reported, so the caller has to check gProgress.Last() afterwards.
  for (int k = 0; k < maxTicks && gProgress.Last() != state; k++) RunEvents(1);
}

// Contact i is named "P<i>" with the number 0300100 + i, for example P2 with 0300102. On an empty
// phonebook the keys come out as 0 to n-1, and the selections in the tests count on that.
int AddPhones(int n) {
  for (int i = 0; i < n; i++) {
    CtRecord r = Phone(std::string("P").append(std::to_string(i)).c_str(),
                       {std::string("0300").append(std::to_string(100 + i)).c_str()});
    EXPECT_TRUE(CtDbCtAdd(&r));
  }
  return n;
}

// Makes the card's ADN file refuse (or take again) every update.
void AdnUpdates(bool allowed) {
  // The file's present content is passed back in, so the records already on the card survive the
  // switch.
  SetRecordFile(kEfAdn, 28, SimNetFile(kEfAdn), 1, allowed ? 1 : 15);
}

// Runs until the card has been asked to write a record.
bool UntilCardWrite() {
  // The whole call list is searched for an entry that starts with the request's name, so a write
  // asked for earlier in the test would end the wait at once. Both callers wait for the first
  // write of their test.
  return SimRunUntil([] {
    for (const std::string& l : SimModemCalls())
      if (l.rfind("SIM_SendLinearEFileUpdateReq", 0) == 0) return true;
    return false;
  });
}

// The condition is pasted into the statement as it stands; "1=1" counts all rows, devtype=0 the
// phone's and devtype=1 the SIM's. std::stoi throws when the text it gets does not start with a
// number.
int Count(const char* where) {
  return std::stoi(Value((std::string("select count(*) from contact where ") + where).c_str()));
}

// Handles are the slot numbers 0 to 2. Slot 1 is closed and the refused group delete must not take
// it, which the next successful open shows by getting 1 again.
TEST(CtBulkOp, ThreeOpenAtMostAndGroupDeleteIsRefused) {
  RunCt([]() {
    CtDbBulkOpInit();
    HDB a = CtDbBulkOpOpen(DB_BO_CT_DELETE_PHONE, nullptr, nullptr);
    HDB b = CtDbBulkOpOpen(DB_BO_CT_DELETE_THUMB_PHONE, nullptr, nullptr);
    HDB c = CtDbBulkOpOpen(DB_BO_COPY_SOME_TO_SIM, nullptr, nullptr);
    EXPECT_EQ(0, a);
    EXPECT_EQ(1, b);
    EXPECT_EQ(2, c);
    EXPECT_EQ(INVALID_HOBJ, CtDbBulkOpOpen(DB_BO_CT_DELETE_SIM, nullptr, nullptr));
    EXPECT_TRUE(CtDbBulkOpClose(b));
    EXPECT_EQ(nullptr, CtDbBulkOpGetInfo(b));
    EXPECT_FALSE(CtDbBulkOpClose(b));
    EXPECT_EQ(INVALID_HOBJ, CtDbBulkOpOpen(DB_BO_GRP_DELETE_ALL, nullptr, nullptr));
    EXPECT_EQ(nullptr, CtDbBulkOpGetInfo(1));
    EXPECT_EQ(1, CtDbBulkOpOpen(DB_BO_CT_DELETE_SIM, nullptr, nullptr));
    // Clears slots that are still open: at this point all three are.
    EXPECT_TRUE(CtDbBulkOpHandleClear());
    for (int h = 0; h < 3; h++) EXPECT_EQ(nullptr, CtDbBulkOpGetInfo(h));
  });
}

// Exec only switches the state to PROCESSING; the work and the callback come with the timer's
// events, so the log is still empty right after it.
TEST(CtBulkOp, EmptyPhonebookFinishesAtTheFirstStep) {
  RunCt([]() {
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_ALL, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    EXPECT_EQ(CT_DB_OP_OPENED, CtDbBulkOpGetInfo(h)->state);
    EXPECT_EQ(CT_DB_OP_PROCESSING, CtDbBulkOpExec(h));
    EXPECT_TRUE(gProgress.calls.empty());
    RunEvents(4);
    TASK_ASSERT(ASSERT_EQ(1u, gProgress.calls.size()));
    EXPECT_EQ(CT_DB_OP_FINISHED, gProgress.calls[0].state);
    EXPECT_EQ(0u, gProgress.calls[0].curTrs + gProgress.calls[0].totalTrs +
                      gProgress.calls[0].phoneTrs + gProgress.calls[0].simTrs);
    // A second wait longer than a step shows that no further step is run once FINISHED has been
    // reported.
    RunEvents(4);
    EXPECT_EQ(1u, gProgress.calls.size());
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// The totals are known at opening: 12 phone and 3 SIM contacts make 15. curTrs then runs 5, 10, 12
// through the phone batches and reaches 15 through the SIM deletes.
TEST(CtBulkOp, DeleteAllTakesPhonesInFivesThenTheSimByItsAnswers) {
  RunCt([]() {
    Sim().Install(12);
    AddPhones(12);
    Sim().AddContact(2, "S2", "0221");
    Sim().AddContact(5, "S5", "0551");
    Sim().AddContact(9, "S9", "0991");
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_ALL, OnProgress, &gProgress);
    const CtDbOpStatus* st = CtDbBulkOpGetInfo(h);
    EXPECT_EQ(12u, st->phoneTrs);
    EXPECT_EQ(3u, st->simTrs);
    EXPECT_EQ(15u, st->totalTrs);
    CtDbBulkOpExec(h);
    // RunUntil would not do here, as the SIM half moves on with the card's answers.
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    // Three phone steps of 5, 5 and 2; the third starts the SIM chain.
    TASK_ASSERT(ASSERT_GE(gProgress.calls.size(), 3u));
    EXPECT_EQ(5u, gProgress.calls[0].curTrs);
    EXPECT_EQ(10u, gProgress.calls[1].curTrs);
    EXPECT_EQ(12u, gProgress.calls[2].curTrs);
    EXPECT_EQ(15u, gProgress.calls.back().curTrs);
    // SIM contact indexes count from 0 and card records from 1, so contacts 2, 5 and 9 lie in
    // records 3, 6 and 10. A deleted record is 28 bytes of 0xFF.
    for (int n : {3, 6, 10}) EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, n)) << n;
    EXPECT_EQ(0, Count("1=1"));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// The card refuses the delete of S1, and the chain must stop there: S3, index 3 in record 4, keeps
// its bytes, and both database rows stay, as a row goes only when the card has taken the change.
TEST(CtBulkOp, FailedSimAnswerEndsTheOperation) {
  RunCt([]() {
    Sim().Install(5);
    Sim().AddContact(1, "S1", "011");
    Sim().AddContact(3, "S3", "033");
    AdnUpdates(false);
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_SIM, OnProgress, &gProgress);
    EXPECT_EQ(2u, CtDbBulkOpGetInfo(h)->totalTrs);
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FAIL; })));
    // Lets the remaining traffic run out, so that a wrongly started second delete would have shown
    // by now.
    SimRunQuiet();
    EXPECT_EQ(CT_DB_OP_FAIL, gProgress.Last());
    EXPECT_EQ(Xdn("S3", "033"), Record(kEfAdn, 28, 4)) << "no second delete";
    EXPECT_EQ(2, Count("devtype=1"));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// Both whole-list copies count 0 contacts here although three phone contacts exist, and so finish
// at the first step. The ADN file must stay the same byte for byte.
TEST(CtBulkOp, CopyAllToSimFindsNoKeysInFixedDiallingMode) {
  RunCt([]() {
    Sim().fdn = true;
    Sim().Install(5);
    AddPhones(3);
    const Bytes before = SimNetFile(kEfAdn);
    CtDbBulkOpInit();
    for (CtDbBlkOpReq req : {DB_BO_COPY_ALL_TO_SIM, DB_BO_COPY_ALL_TO_PHONE}) {
      // Reset for each request; otherwise the FINISHED of the first copy would satisfy the check
      // on the second.
      gProgress = {};
      HDB h = CtDbBulkOpOpen(req, OnProgress, &gProgress);
      EXPECT_EQ(0u, CtDbBulkOpGetInfo(h)->totalTrs);
      CtDbBulkOpExec(h);
      RunEvents(4);
      EXPECT_EQ(CT_DB_OP_FINISHED, gProgress.Last());
      EXPECT_TRUE(CtDbBulkOpClose(h));
    }
    EXPECT_EQ(before, SimNetFile(kEfAdn));
  });
}

// Two of the four records are taken, so P0 and P1 go into records 3 and 4 and the third copy finds
// no room. A full card ends the operation as FINISHED, not FAIL, so the caller learns from simTrs
// that only 2 of 5 went over. The SIM then has 2 + 2 = 4 rows, and the phone keeps its 5.
TEST(CtBulkOp, CopyToASimWithRoomForTwoOfFiveFinishesWithTwo) {
  RunCt([]() {
    Sim().Install(4);
    Sim().AddContact(0, "Old0", "000");
    Sim().AddContact(1, "Old1", "111");
    AddPhones(5);
    int keys[5];
    for (int i = 0; i < 5; i++) keys[i] = i;
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_COPY_SOME_TO_SIM, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 5)));
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    EXPECT_EQ(2u, gProgress.calls.back().simTrs);
    EXPECT_EQ(2u, gProgress.calls.back().curTrs);
    EXPECT_EQ(Xdn("P0", "0300100"), Record(kEfAdn, 28, 3));
    EXPECT_EQ(Xdn("P1", "0300101"), Record(kEfAdn, 28, 4));
    EXPECT_EQ(5, Count("devtype=0"));
    EXPECT_EQ(4, Count("devtype=1"));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

TEST(CtBulkOp, StopHoldsTheCopyChainAndResumeGoesOn) {
  RunCt([]() {
    Sim().Install(5);
    AddPhones(3);
    int keys[3] = {0, 1, 2};
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_COPY_SOME_TO_SIM, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 3)));
    EXPECT_FALSE(CtDbBulkOpStop(h));  // not processing yet
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(UntilCardWrite()));
    // The stop comes while the first write is under way. That write cannot be taken back, so P0
    // still lands in record 1, while record 2 stays blank.
    EXPECT_TRUE(CtDbBulkOpStop(h));
    EXPECT_EQ(CT_DB_OP_STOPPED, CtDbBulkOpGetInfo(h)->state);
    SimRunQuiet();
    // The card's answer is counted, but no next copy and no callback.
    EXPECT_EQ(1u, CtDbBulkOpGetInfo(h)->simTrs);
    EXPECT_EQ(Xdn("P0", "0300100"), Record(kEfAdn, 28, 1));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 2));
    EXPECT_TRUE(gProgress.calls.empty());
    // No operation is open at h + 1, so there is nothing to resume.
    EXPECT_FALSE(CtDbBulkOpResume(h + 1));
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpResume(h)));
    // Only a stopped operation can be resumed, and after the first call it is processing again.
    EXPECT_FALSE(CtDbBulkOpResume(h));
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    // The count goes on from 1 to 3 instead of starting over: P0 is not copied a second time, and
    // P1 and P2 follow in records 2 and 3.
    EXPECT_EQ(3u, gProgress.calls.back().simTrs);
    EXPECT_EQ(Xdn("P1", "0300101"), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Xdn("P2", "0300102"), Record(kEfAdn, 28, 3));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// The two refusals differ in who still owns the handle. A selection of 0 keys releases it, so no
// close follows; a selection on a request that takes none leaves the operation open, and it must
// be closed.
TEST(CtBulkOp, EmptySelectionGivesTheEntryUp) {
  RunCt([]() {
    CtDbBulkOpInit();
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_THUMB_PHONE, nullptr, nullptr);
    int key = 0;
    EXPECT_FALSE(CtDbBulkOpSetThumb(h, &key, 0));
    EXPECT_EQ(nullptr, CtDbBulkOpGetInfo(h));
    HDB d = CtDbBulkOpOpen(DB_BO_CT_DELETE_PHONE, nullptr, nullptr);
    EXPECT_FALSE(CtDbBulkOpSetThumb(d, &key, 1));  // no selection request
    EXPECT_NE(nullptr, CtDbBulkOpGetInfo(d));
    EXPECT_TRUE(CtDbBulkOpClose(d));
  });
}

// Keys 1 and 3 of 0 to 3 are selected, so rows 0 and 2 remain. No card is involved, and RunUntil
// is enough.
TEST(CtBulkOp, SelectedPhoneContactsGoOneAStep) {
  RunCt([]() {
    AddPhones(4);
    int keys[2] = {1, 3};
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_THUMB_PHONE, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 2)));
    CtDbBulkOpExec(h);
    RunUntil(CT_DB_OP_FINISHED);
    EXPECT_EQ(CT_DB_OP_FINISHED, gProgress.Last());
    EXPECT_EQ(2u, gProgress.calls.back().curTrs);
    EXPECT_EQ("0\n2\n", Rows("select id from contact order by id"));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// This request takes two selections, each through its own setter, and the total is their sum, 2 +
// 2 = 4. The SIM keys are given out of order; contacts 4 and 6 must be gone from records 5 and 7,
// and phone contact 1 stays.
TEST(CtBulkOp, MixedDeleteTakesPhonesThenTheSimSelection) {
  RunCt([]() {
    Sim().Install(8);
    AddPhones(3);
    Sim().AddContact(4, "S4", "044");
    Sim().AddContact(6, "S6", "066");
    int phones[2] = {0, 2};
    int sims[2] = {6, 4};
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_SOME_All, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumbPhone(h, phones, 2)));
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumbSIM(h, sims, 2)));
    EXPECT_EQ(4u, CtDbBulkOpGetInfo(h)->totalTrs);
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    EXPECT_EQ("1\n", Rows("select id from contact where devtype=0"));
    EXPECT_EQ(0, Count("devtype=1"));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 5));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 7));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

TEST(CtBulkOp, MoveToTheSimDeletesThePhoneContactAfterTheAnswer) {
  RunCt([]() {
    Sim().Install(3);
    AddPhones(2);
    int keys[2] = {0, 1};
    CtDbBulkOpInit();
    gProgress = {};
    AdnUpdates(false);
    HDB h = CtDbBulkOpOpen(DB_BO_MOVE_SOME_TO_SIM, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 2)));
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(UntilCardWrite()));
    EXPECT_EQ(2, Count("devtype=0"));  // the source stays until the SIM answers
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FAIL; })));
    EXPECT_EQ(2, Count("devtype=0"));
    // A failed operation still holds its handle and is closed like a finished one.
    EXPECT_TRUE(CtDbBulkOpClose(h));

    AdnUpdates(true);
    gProgress = {};
    h = CtDbBulkOpOpen(DB_BO_MOVE_SOME_TO_SIM, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 2)));
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    // In a move to the SIM, phoneTrs counts the phone contacts moved away.
    EXPECT_EQ(2u, gProgress.calls.back().phoneTrs);
    EXPECT_EQ(0, Count("devtype=0"));
    EXPECT_EQ("0|P0\n1|P1\n", Rows("select id, display_name from contact order by id"));
    EXPECT_EQ(Xdn("P1", "0300101"), Record(kEfAdn, 28, 2));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// The failing key comes first, so the test also shows that one failed copy does not end the
// operation: key 2 is still copied to the phone and then deleted from record 3. S1 was not
// selected and stays in record 2.
TEST(CtBulkOp, MoveFromSimWhoseCopyFailsLeavesTheSimContact) {
  RunCt([]() {
    Sim().Install(8);
    Sim().AddContact(1, "S1", "011");
    Sim().AddContact(2, "S2", "022");
    int keys[2] = {7, 2};  // no SIM contact at 7: its copy fails
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(DB_BO_MOVE_SOME_TO_PHONE, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, keys, 2)));
    CtDbBulkOpExec(h);
    // Key 7 counted as done without a delete; key 2 copied and deleted.
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return gProgress.Last() == CT_DB_OP_FINISHED; })));
    EXPECT_EQ("S2\n", Rows("select display_name from contact where devtype=0"));
    EXPECT_EQ("S1\n", Rows("select display_name from contact where devtype=1"));
    EXPECT_EQ(Xdn("S1", "011"), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 3));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// The requests on selections of SIM contacts and fixed-dialling entries and
// on the whole FDN list, over a card with SIM contacts at 1 and 2, FDN
// entries at 1 and 2 and one phone contact: what stays in each store, and
// the last progress the callback reports.
struct StoreCase {
  const char* what;
  CtDbBlkOpReq request;
  std::vector<int> keys;  // the selection (none for the whole list)
  // The rows expected to be left in each store.
  int phones, sims, fdns;
  // The counters of the last report. In the table below a delete raises only cur, a copy also
  // raises the counter of the store it writes to, and a move raises that of the other side: simTrs
  // for a move to the phone, phoneTrs for a move to the SIM.
  UINT32 cur, phoneTrs, simTrs;
};

// GoogleTest finds this overload and prints the case by its name instead of its raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.what; }

// An empty fixture: each row of the table runs the one test body below on stores filled anew.
class CtBulkOpStores : public ::testing::TestWithParam<StoreCase> {};

TEST_P(CtBulkOpStores, SelectionsAndTheFdnListGoThroughTheCard) {
  const StoreCase c = GetParam();
  RunCt([&]() {
    Sim().Install(5, 5, 0);
    Sim().AddContact(1, "S1", "011");
    Sim().AddContact(2, "S2", "022");
    Sim().AddContact(1, "F1", "0111", CT_RECORD_TYPE_FDN);
    Sim().AddContact(2, "F2", "0222", CT_RECORD_TYPE_FDN);
    AddPhones(1);
    CtDbBulkOpInit();
    gProgress = {};
    HDB h = CtDbBulkOpOpen(c.request, OnProgress, &gProgress);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    // The whole-list request must skip this call, as an empty selection would give its handle up.
    if (!c.keys.empty())
      TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpSetThumb(h, c.keys.data(), (int)c.keys.size())));
    EXPECT_EQ(CT_DB_OP_PROCESSING, CtDbBulkOpExec(h));
    // FAIL ends the wait too, so a failed operation shows in the check on the state and not as a
    // wait that ran out.
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] {
      return gProgress.Last() == CT_DB_OP_FINISHED || gProgress.Last() == CT_DB_OP_FAIL;
    })));
    SimRunQuiet();
    EXPECT_EQ(CT_DB_OP_FINISHED, gProgress.Last());
    // A reference into the log, good only as long as no further report is appended; the quiet run
    // above comes first for that reason.
    const CtDbOpStatus& last = gProgress.calls.back();
    EXPECT_EQ(c.cur, last.curTrs);
    EXPECT_EQ(c.phoneTrs, last.phoneTrs);
    EXPECT_EQ(c.simTrs, last.simTrs);
    EXPECT_EQ(c.phones, Count("devtype=0"));
    EXPECT_EQ(c.sims, Count("devtype=1"));
    EXPECT_EQ(std::to_string(c.fdns), Value("select count(*) from fdn_contact"));
    EXPECT_TRUE(CtDbBulkOpClose(h));
  });
}

// Each row starts from 1 phone, 2 SIM and 2 FDN contacts. CopyFdnToSim with keys 1 and 2 gives 2 +
// 2 = 4 SIM rows and leaves 2 FDN rows; MoveFdnToSim with key 1 gives 3 and 1. The lambda turns
// `what` into the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, CtBulkOpStores,
    ::testing::Values(
        StoreCase{"DeleteSelectedSim", DB_BO_CT_DELETE_THUMB_SIM, {1}, 1, 1, 2, 1, 0, 0},
        StoreCase{"DeleteFdnList", DB_BO_CT_DELETE_FDN, {}, 1, 2, 0, 2, 0, 0},
        StoreCase{"DeleteSelectedFdn", DB_BO_CT_DELETE_THUMB_FDN, {2}, 1, 2, 1, 1, 0, 0},
        StoreCase{"CopySimToPhone", DB_BO_COPY_SOME_TO_PHONE, {1, 2}, 3, 2, 2, 2, 2, 0},
        StoreCase{"CopyFdnToPhone", DB_BO_COPY_FDN_SOME_TO_PHONE, {1}, 2, 2, 2, 1, 1, 0},
        StoreCase{"CopyFdnToSim", DB_BO_COPY_FDN_SOME_TO_SIM, {1, 2}, 1, 4, 2, 2, 0, 2},
        StoreCase{"MoveFdnToPhone", DB_BO_MOVE_FDN_SOME_TO_PHONE, {2}, 2, 2, 1, 1, 0, 1},
        StoreCase{"MoveFdnToSim", DB_BO_MOVE_FDN_SOME_TO_SIM, {1}, 1, 3, 1, 1, 1, 0}),
    [](const ::testing::TestParamInfo<StoreCase>& i) { return std::string(i.param.what); });

}  // namespace
