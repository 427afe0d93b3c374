// Tests of the OEM message task "VAZIZEZ": the message table's rows, the
// first-row rule (0x0610 stands in two rows and runs its handler once), the
// default handler's log line for an id without a row, the single release of
// every message, the one-time start (also when a post comes first), a full
// queue that holds the 101st poster until the task takes a message, the
// switch from "Orvel" to "VAZIZEZ" at once, and a baseband broadcast that
// lives until both registered clients ("VAZIZEZ" and "DEVMSG") released it.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Capture.h"
#include "KnTestUtil.h"
#include "OemMessageHandler.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "board/BoardKitDrivers.h"
#include "orvel_stubs.h"
#include "simmodem/SimModem.h"

namespace {

// ---- The table as data ----------------------------------------------------------------------

struct CatalogueRow {
  UINT32 id;
  const char* handler;
  bool built;
};

#define CAT_BUILT_(id, handler, component) CatalogueRow{(UINT32)(UINT16)(id), #handler, true},
#define CAT_LATER_(id, handler, component) CatalogueRow{(UINT32)(UINT16)(id), #handler, false},
const CatalogueRow kCatalogue[] = {VAZIZEZ_MESSAGE_ROWS(CAT_BUILT_, CAT_LATER_)};
#undef CAT_BUILT_
#undef CAT_LATER_
constexpr size_t kRows = sizeof(kCatalogue) / sizeof(kCatalogue[0]);

TEST(OemMessageTable, Has117RowsOf116IdsWith0x0610Twice) {
  EXPECT_EQ(117u, kRows);
  std::map<UINT32, std::set<std::string>> handlers;
  std::map<UINT32, int> rows;
  for (const CatalogueRow& r : kCatalogue) {
    EXPECT_LE(r.id, 0xFFFFu);
    handlers[r.id].insert(r.handler);
    ++rows[r.id];
  }
  EXPECT_EQ(116u, rows.size());
  for (const auto& [id, n] : rows) EXPECT_EQ(id == 0x0610 ? 2 : 1, n) << std::hex << id;
  EXPECT_EQ((std::set<std::string>{"OemDCReportCallStatus"}), handlers[0x0610]);
  // The platform's own 0xE011 and 0xE012 have no row.
  EXPECT_EQ(0u, rows.count(0xE011));
  EXPECT_EQ(0u, rows.count(0xE012));
  // The socket port's nine ids and the keypad port's slide indication.
  for (UINT32 id = 0xC000; id <= 0xC008; ++id) EXPECT_EQ(1u, rows.count(id));
  EXPECT_EQ((std::set<std::string>{"PlatMsgFlipSlideIndHandler"}), handlers[0xE175]);
}

// The image's table is the catalogue's built rows, in order, with the
// 16-bit id in a 32-bit slot whose upper half is 0.
TEST(OemMessageTable, ImageTableHoldsTheBuiltRowsInOrder) {
  std::vector<UINT32> built;
  for (const CatalogueRow& r : kCatalogue)
    if (r.built) built.push_back(r.id);
  ASSERT_EQ(built.size(), vaziZezMessageTableRows);
  for (UINT32 i = 0; i < vaziZezMessageTableRows; ++i) {
    EXPECT_EQ(built[i], vaziZezMessageTable[i].messageID);
    EXPECT_NE(nullptr, vaziZezMessageTable[i].pOemCb);
  }
}

// ---- A table with the catalogue's rows and counting handlers ---------------------------------

// One counting handler per distinct handler name of the catalogue.
std::array<int, kRows> gHits;
std::vector<std::pair<UINT16, int>>* gSeen;  // (msgType, usage count) as handled

template <size_t N>
BOOL CountingHandler(InterTaskMsg_t* msg) {
  ++gHits[N];
  if (gSeen != nullptr) gSeen->push_back({msg->msgType, msg->usageCount});
  return N % 2 == 0;  // some handlers answer FALSE: it must change nothing
}

template <size_t... I>
std::array<OemCallBackHandler, sizeof...(I)> MakeHandlers(std::index_sequence<I...>) {
  return {&CountingHandler<I>...};
}

std::array<OemCallBackHandler, kRows> gHandlers = MakeHandlers(std::make_index_sequence<kRows>());
OemEventMapTable gTestTable[kRows];
std::map<std::string, size_t> gHandlerIndex;  // handler name -> its counter

// Installs the catalogue's rows, each with the counting handler of its name.
void InstallCountingTable() {
  gHits.fill(0);
  for (size_t i = 0; i < kRows; ++i) {
    auto it = gHandlerIndex.emplace(kCatalogue[i].handler, gHandlerIndex.size()).first;
    gTestTable[i] = OemEventMapTable{kCatalogue[i].id, gHandlers[it->second]};
  }
  _VaziZezSetMessageTable(gTestTable, kRows);
}

int HitsOf(const char* handler) { return gHits[gHandlerIndex.at(handler)]; }
int AllHits() {
  int n = 0;
  for (int h : gHits) n += h;
  return n;
}

InterTaskMsg_t* NewMsg(UInt16 type, UInt8 clientID = 0) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(static_cast<MsgType_t>(type), 8);
  msg->clientID = clientID;
  return msg;
}

TEST(OemMessageTask, Message0x0610RunsItsHandlerOnce) {
  int hits = -1, all = -1;
  size_t live = 9;
  RunInKernel([&] {
    InstallCountingTable();
    PostMsgToOem(NewMsg(MSG_DC_REPORT_CALL_STATUS));
    KnSleep(1);
    hits = HitsOf("OemDCReportCallStatus");
    all = AllHits();
    live = KitHeapLiveBlocks();
  });
  EXPECT_EQ(1, hits);
  EXPECT_EQ(1, all);
  EXPECT_EQ(0u, live);
}

// Every row's id reaches the handler of its first row and nothing else.
TEST(OemMessageTask, EveryIdReachesTheHandlerOfItsRow) {
  std::map<std::string, int> want;
  for (const CatalogueRow& r : kCatalogue) want[r.handler] = 0;
  std::set<UINT32> ids;
  for (const CatalogueRow& r : kCatalogue) ids.insert(r.id);
  for (const CatalogueRow& r : kCatalogue)
    if (ids.erase(r.id) == 1) ++want[r.handler];
  std::map<std::string, int> got;
  RunInKernel([&] {
    InstallCountingTable();
    std::set<UINT32> posted;
    for (const CatalogueRow& r : kCatalogue)
      if (posted.insert(r.id).second) PostMsgToOem(NewMsg(static_cast<UInt16>(r.id)));
    KnSleep(1);
    for (const auto& [name, index] : gHandlerIndex) got[name] = gHits[index];
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_EQ(want, got);
}

// An id without a row is logged by the default handler with its id and
// client id, then released; no handler runs and nothing is left.
struct DefaultCase {
  const char* name;
  bool countingTable;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class OemMessageDefault : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(OemMessageDefault, IdWithoutARowIsLoggedAndReleased) {
  std::vector<KitLogLine> lines;
  size_t liveMsgs = 9, liveBlocks = 9;
  int hits = -1;
  RunInKernel([&] {
    if (GetParam().countingTable) InstallCountingTable();
    KitLogClear();
    PostMsgToOem(NewMsg(MSG_BM_SLEEP_IND, 0x21));
    KnSleep(1);
    lines = KitLogLines();
    liveMsgs = KitLiveInterTaskMsgs();
    liveBlocks = KitHeapLiveBlocks();
    hits = AllHits();
  });
  ASSERT_FALSE(lines.empty());
  const KitLogLine& last = lines.back();
  EXPECT_EQ("VAZIZEZ", last.name);
  EXPECT_EQ(vaziZez_logId, last.logId);
  EXPECT_EQ("OemDefaultProcessMmiMessages: msgType: 0xe011 clientID: 0x21 ", last.text);
  EXPECT_EQ(0u, liveMsgs);
  EXPECT_EQ(0u, liveBlocks);
  if (GetParam().countingTable) {
    EXPECT_EQ(0, hits);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, OemMessageDefault,
                         ::testing::Values(DefaultCase{"ImageTable", false},
                                           DefaultCase{"FullTable", true}),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Start ---------------------------------------------------------------------------------

TEST(OemMessageTask, FirstPostBeforeStartUpMakesQueueRegistrationAndTaskOnce) {
  Task_t posted = nullptr, started = nullptr, again = nullptr;
  int startingLines = 0;
  RunInKernel([&] {
    EXPECT_EQ(nullptr, vaziZez_task);
    PostMsgToOem(NewMsg(MSG_BM_SLEEP_IND));
    posted = vaziZez_task;
    started = VaziZezTask_Run();  // the start-up's own call comes later
    again = VaziZezTask_Run();
    EXPECT_EQ(1u, SimModemClientCount());
    EXPECT_EQ(1u, KitLiveQueues());
    EXPECT_EQ(1u, KitLiveTasks());
    EXPECT_EQ(vaziZez_client_id, 1);
    EXPECT_STREQ("VAZIZEZ", OSQUEUE_GetName(vaziZez_queue));
    EXPECT_STREQ("VAZIZEZ", OSTASK_GetName(vaziZez_task));
    EXPECT_EQ(36, KnTaskPriority(OSTASK_GetKernelTask(vaziZez_task)));
    EXPECT_EQ(20480u, OSTASK_GetStackSize(vaziZez_task));
    for (const KitLogLine& l : KitLogLines())
      startingLines += l.text == "NIMB OEM: task starting....";
    KnSleep(1);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_NE(nullptr, posted);
  EXPECT_EQ(posted, started);
  EXPECT_EQ(posted, again);
  EXPECT_EQ(1, startingLines);
}

// ---- A full queue --------------------------------------------------------------------------

Semaphore_t gHold = nullptr;
Marks* gMarks = nullptr;

// The first message holds the task in its handler until the test lets go.
BOOL HoldingHandler(InterTaskMsg_t* msg) {
  if (msg->dataLength == 1) {
    gMarks->Add("holding");
    OSSEMAPHORE_ObtainDebug(gHold, TICKS_FOREVER, __FILE__, __LINE__);
    gMarks->Add("let go");
  }
  return TRUE;
}

const OemEventMapTable kHoldTable[] = {{MSG_RSSI_IND, HoldingHandler}};

// The poster runs below "VAZIZEZ": 100 messages fill the queue while the
// task is held, the 101st waits, and goes in only once the task takes one.
TEST(OemMessageTask, The101stPostWaitsUntilTheTaskTakesAMessage) {
  TaskSet tasks;
  Marks marks;
  gMarks = &marks;
  UInt32 waitingAt49 = 9, queuedAt49 = 0;
  RunInKernel([&] {
    gHold = OSSEMAPHORE_CreateDebug(0, OSSUSPEND_FIFO, __FILE__, __LINE__);
    _VaziZezSetMessageTable(kHoldTable, 1);
    VaziZezTask_Run();
    tasks.Start("Poster", 50, [&] {
      PostMsgToOem(AllocInterTaskMsgFromHeap(MSG_RSSI_IND, 1));  // the held one
      for (int i = 1; i <= 101; ++i) PostMsgToOem(AllocInterTaskMsgFromHeap(MSG_RSSI_IND, 2));
      marks.Add("posted 101");
    });
    KnSleep(49);
    waitingAt49 = OSQUEUE_GetWaitingPosters(vaziZez_queue);
    queuedAt49 = OSQUEUE_GetMessageCount(vaziZez_queue);
    KnSleep(1);
    OSSEMAPHORE_ReleaseDebug(gHold, __FILE__, __LINE__);
    KnSleep(1);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_EQ(1u, waitingAt49);
  EXPECT_EQ(100u, queuedAt49);
  // "VAZIZEZ" (36) runs ahead of the poster (50): it drains the queue before
  // the poster, released at tick 50, gets the CPU again.
  EXPECT_EQ((Strings{"holding@0", "let go@50", "posted 101@50"}), marks.Get());
}

// ---- Priorities ------------------------------------------------------------------------------

BOOL MarkingHandler(InterTaskMsg_t*) {
  gMarks->Add(std::string("handled on ") + KnTaskName(KnCurrentTask()));
  return TRUE;
}
const OemEventMapTable kMarkTable[] = {{MSG_RSSI_IND, MarkingHandler}};

int gOrvelPriority = 0;
void OrvelEntry(DWORD) {
  gOrvelPriority = KnTaskPriority(KnCurrentTask());
  PostMsgToOem(AllocInterTaskMsgFromHeap(MSG_RSSI_IND, 0));
  gMarks->Add("post returned");
}

// A post from the platform's main task readies "VAZIZEZ", which runs ahead
// of it (36 against 10100 - 10061 = 39) before the post returns.
TEST(OemMessageTask, APostFromOrvelSwitchesToVaziZezAtOnce) {
  Marks marks;
  gMarks = &marks;
  RunInKernel([&] {
    StartTestMainTask();
    harness::MarkHeapBaseline();
    _VaziZezSetMessageTable(kMarkTable, 1);
    VaziZezTask_Run();
    HTask h = OsCreateTask("Orvel", 10061, nullptr, 0x20000, OrvelEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    EXPECT_TRUE(OsStartTask(h));
    KnSleep(1);
  });
  EXPECT_EQ(39, gOrvelPriority);
  EXPECT_EQ((Strings{"handled on VAZIZEZ@0", "post returned@0"}), marks.Get());
}

TEST(OemMessageTask, ANullMessageIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "msg != NULL");
  size_t reports = 0;
  RunInKernel([&] {
    PostMsgToOem(nullptr);
    reports = capture::Reports().size();
    EXPECT_EQ(nullptr, vaziZez_task);  // nothing was started for it
  });
  EXPECT_EQ(1u, reports);
}

// ---- Broadcasts ------------------------------------------------------------------------------

std::vector<std::pair<UINT16, int>> gSeenByVaziZez;

// "DEVMSG" (20) runs ahead of "VAZIZEZ" (36): it has released its reference
// when "VAZIZEZ" handles the message, which lives until "VAZIZEZ" releases
// it too. With "DEVMSG" held back, "VAZIZEZ" releases first and the message
// lives on until "DEVMSG" has released it as well.
struct BroadcastCase {
  const char* name;
  bool holdDevMsg;
  int countSeenByVaziZez;
};

void PrintTo(const BroadcastCase& c, std::ostream* os) { *os << c.name; }

class OemMessageBroadcast : public ::testing::TestWithParam<BroadcastCase> {};

TEST_P(OemMessageBroadcast, IsFreedOnlyAfterBothReceiversReleasedIt) {
  const BroadcastCase& c = GetParam();
  TaskSet tasks;
  gSeen = &gSeenByVaziZez;
  size_t liveBeforeDevMsg = 9, liveAtEnd = 9;
  std::vector<std::string> drivers;
  RunInKernel([&] {
    InstallCountingTable();
    // The counting table has no row for the battery measurement: give it one.
    static OemEventMapTable table[1] = {{MSG_BATT_VF_DETECT_IND, gHandlers[0]}};
    _VaziZezSetMessageTable(table, 1);
    StartDevMsgTask();
    VaziZezTask_Run();
    EXPECT_EQ(2u, SimModemClientCount());
    KnTask* devMsg = OSTASK_GetKernelTask(devMsg_task);
    if (c.holdDevMsg) KnSuspendTask(devMsg);
    tasks.Start("MSC", 10,
                [] { SimModemBroadcast(SimModemNewMessage(MSG_BATT_VF_DETECT_IND, nullptr, 0)); });
    KnSleep(1);
    liveBeforeDevMsg = KitLiveInterTaskMsgs();
    if (c.holdDevMsg) KnResumeTask(devMsg);
    KnSleep(1);
    liveAtEnd = KitLiveInterTaskMsgs();
    drivers = BoardKitDriverCalls();
  });
  ASSERT_EQ(1u, gSeenByVaziZez.size());
  EXPECT_EQ(MSG_BATT_VF_DETECT_IND, gSeenByVaziZez[0].first);
  EXPECT_EQ(c.countSeenByVaziZez, gSeenByVaziZez[0].second);
  EXPECT_EQ(c.holdDevMsg ? 1u : 0u, liveBeforeDevMsg);
  EXPECT_EQ(0u, liveAtEnd);
  EXPECT_EQ((std::vector<std::string>{"batt-vf-measure"}), drivers);
}

INSTANTIATE_TEST_SUITE_P(Orders, OemMessageBroadcast,
                         ::testing::Values(BroadcastCase{"DevMsgFirst", false, 1},
                                           BroadcastCase{"VaziZezFirst", true, 2}),
                         [](const ::testing::TestParamInfo<BroadcastCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
