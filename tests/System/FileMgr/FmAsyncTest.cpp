// Tests of the asynchronous file tasks: ids, refusals, the full table,
// progress per copied chunk, a cancelled copy that leaves no partial
// destination, completion through a callback and as an event to the
// caller's handler, the removal of a folder's files, the write request and
// remote-file packets served by the high task, and the external loading
// tasks. Everything runs in virtual time; the stand-in FAT port's write hook
// lets a test stop the copy inside a chunk.
#include <cstring>
#include <string>
#include <vector>

#include "FmAsyncAPI.h"
#include "FmPacket.h"
#include "FmTestEnv.h"
#include "OsAL.h"

using namespace fmtest;

namespace {

const Options kAsync = {false, true, true, true};

struct Done {
  int calls = 0;
  FmAsyncOpResult result{};
};
Done gDone;
void OnDone(FmAsyncOpResult* r) {
  ++gDone.calls;
  gDone.result = *r;
}
// Lets the lower-priority "FmAsyncTask" run until the callback came.
void WaitDone(int calls = 1) {
  for (int i = 0; i < 1000 && gDone.calls < calls; ++i) OsSleep(10);
}

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = (char)('a' + (i * 7 + i / 251) % 26);
  return s;
}

BOOL RecordAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, RecordAll}, {0, 0, nullptr}};

}  // namespace

TEST(FmAsync, CopyReportsProgressPerChunkAndItsIdIsGoneWhenDone) {
  static std::vector<UINT32> percents;
  static INT32 id;
  static std::string copied;
  const std::string data = Pattern(700000);  // chunks of 262144, 262144, 175712
  RunFm(
      [&] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/src.bin", data)));
        Fat().onWrite = [](UINT32 len) {
          FmAsyncOpInfo info;
          if (len > 1024 && FmAsyncGetOpInfo(id, &info))
            percents.push_back(info.uProgressPercentage);
        };
        id = FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, OnDone);
        EXPECT_EQ(id, 2);  // the first operation after power-on
        FmAsyncOpInfo info;
        ASSERT_TRUE(FmAsyncGetOpInfo(id, &info));
        EXPECT_EQ(info.opType, FM_ASYNC_OP_COPY_FILE);
        EXPECT_EQ(info.uProgressPercentage, 0u);
        EXPECT_EQ(info.uEstimatedRemainSeconds, 60u);
        WaitDone();
        Fat().onWrite = nullptr;
        EXPECT_EQ(gDone.calls, 1);
        EXPECT_EQ(gDone.result.opId, (FmAsyncOpID)id);
        EXPECT_TRUE(gDone.result.returnValue);
        EXPECT_EQ(gDone.result.uLastError, 0u);
        EXPECT_FALSE(FmAsyncGetOpInfo(id, &info));
        ReadAll("/dst.bin", &copied);
      },
      kAsync);
  EXPECT_EQ(percents, (std::vector<UINT32>{0, 37, 74}));
  EXPECT_TRUE(copied == data);
}

TEST(FmAsync, StoppedCopyEndsCancelledAndLeavesNoPartialDestination) {
  static INT32 id;
  static BOOL stopped, stopAgain;
  static UINT32 stopAgainError;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/src.bin", Pattern(700000))));
        // Each chunk's write takes a while, so the stop arrives mid-copy.
        Fat().onWrite = [](UINT32 len) {
          if (len > 1024) OsSleep(100);
        };
        id = FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, OnDone);
        OsSleep(50);
        stopped = FmAsyncStopOperation(id);
        WaitDone();
        Fat().onWrite = nullptr;
        stopAgain = FmAsyncStopOperation(id);
        stopAgainError = SysGetLastError();
      },
      kAsync);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(gDone.calls, 1);
  EXPECT_FALSE(gDone.result.returnValue);
  EXPECT_EQ(gDone.result.uLastError, (UINT32)FMERR_ASYNC_OP_USER_CANCELED);
  EXPECT_EQ(Fat().files.count("/a/dst.bin"), 0u);
  ASSERT_EQ(Fat().files.count("/a/debug/copyfaillog"), 1u);
  EXPECT_EQ(Fat().files["/a/debug/copyfaillog"][0], '\0');
  EXPECT_FALSE(stopAgain);  // the record was cleared with the operation
  EXPECT_EQ(stopAgainError, 0x00010003u);
}

TEST(FmAsync, CompletionWithoutCallbackIsAnEventToTheCallersHandler) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmSetFileTime");
  static HEventHandler h;
  static INT32 id;
  static WmAsyncFileOpNotifyEvent seen;
  static std::string moved;
  static bool sourceGone;
  RunFm(
      [] {
        h = WmCreateEventHandler("Caller", nullptr, kMap, INVALID_HOBJ, EM_EH_CREATE_START);
        WmSetCurrentEventHandler(h);
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/a.txt", "hello")));
        // Across volumes: a copy with progress, then the removal.
        id = FmAsyncMoveFile("/a.txt", "/Mount/RamFile/a.txt", nullptr);
        TASK_ASSERT(ASSERT_GT(id, 0));
        WmEvent ev;
        do {
          TASK_ASSERT(ASSERT_TRUE(WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)));
        } while (ev.any.type != EV_NOTIFY);
        memcpy(&seen, &ev, sizeof(seen));
        ReadAll("/Mount/RamFile/a.txt", &moved);
        FmFileAttribute attr;
        sourceGone = !FmGetFileAttributes("/a.txt", &attr);
      },
      kAsync);
  EXPECT_EQ(seen.hDestEventHandler, h);
  EXPECT_EQ(seen.nType, EM_NOTIFY_ASYNC_FILE_OP_RESULT);
  EXPECT_EQ(seen.opId, (FmAsyncOpID)id);
  EXPECT_TRUE(seen.returnValue);
  EXPECT_EQ(seen.uLastError, 0u);
  EXPECT_EQ(moved, "hello");
  EXPECT_TRUE(sourceGone);
  EXPECT_FALSE(HasReport("__FmAsyncUpdateProgress"));  // progress stayed within the size
}

TEST(FmAsync, RefusedStartsReturnMinusOneUseUpAnIdAndSayWhy) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmAsyncInitializeOp");
  struct Case {
    const char* what;
    std::function<INT32()> start;
    UINT32 error;
  };
  static std::vector<std::pair<INT32, UINT32>> got;
  static INT32 nextId;
  static const std::string longName = "/Mount/RamFile/" + std::string(236, 'n');
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount/RamFile/dir")));
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/f.txt", "x")));
        const Case cases[] = {
            {"copy of a folder",
             [] { return FmAsyncCopyFile("/Mount/RamFile/dir", "/x", FALSE, OnDone); },
             0x00010003u},
            {"folder removal of a file",
             [] { return FmAsyncRemoveDirEx("/Mount/RamFile/f.txt", OnDone); }, 0x00010003u},
            {"file removal of a folder",
             [] { return FmAsyncRemoveFile("/Mount/RamFile/dir", OnDone); }, 0x00010003u},
            {"missing source", [] { return FmAsyncCopyFile("/none", "/x", FALSE, OnDone); },
             0x00060003u},
            {"no destination",
             [] { return FmAsyncCopyFile("/Mount/RamFile/f.txt", nullptr, FALSE, OnDone); },
             0x00010003u},
            {"name too long", [] { return FmAsyncRemoveFile(longName.c_str(), OnDone); },
             0x00130003u},
            {"no callback outside a handler",
             [] { return FmAsyncRemoveFile("/Mount/RamFile/f.txt", nullptr); }, 0x00250003u},
        };
        for (const Case& c : cases) {
          INT32 r = c.start();
          got.emplace_back(r, SysGetLastError());
          EXPECT_EQ(r, -1) << c.what;
          EXPECT_EQ(SysGetLastError(), c.error) << c.what;
        }
        nextId = FmAsyncRemoveFile("/Mount/RamFile/f.txt", OnDone);
        WaitDone();
      },
      kAsync);
  EXPECT_EQ(got.size(), 7u);
  EXPECT_EQ(nextId, 2 + 7);  // every refusal used up its id
  EXPECT_TRUE(gDone.result.returnValue);
  EXPECT_TRUE(HasReport("__FmAsyncInitializeOp"));
}

TEST(FmAsync, FiftyFirstOperationIsRefusedWhileTheTableIsFull) {
  capture::ExpectReports(ASSERTION_REQUIRE, "iCount < _FM_ASYNC_OP_MAX");
  static int accepted;
  static INT32 refused;
  static UINT32 error;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/src.bin", "data")));
        // The operation task runs only when this task waits, so all stay queued.
        for (int i = 0; i < _FM_ASYNC_OP_MAX; ++i)
          if (FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, OnDone) > 0) ++accepted;
        refused = FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, OnDone);
        error = SysGetLastError();
        WaitDone(_FM_ASYNC_OP_MAX);
      },
      kAsync);
  EXPECT_EQ(accepted, _FM_ASYNC_OP_MAX);
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(error, 0x00240003u);
  EXPECT_TRUE(HasReport("iCount < _FM_ASYNC_OP_MAX"));
  bool saved = false;
  for (const capture::Report& r : capture::Reports())
    saved |= r.message ==
             "__FmGetNewAsyncHandle : Cannot create more operation. Max count exceeded(50)\n";
  EXPECT_TRUE(saved);
  EXPECT_EQ(gDone.calls, _FM_ASYNC_OP_MAX);  // every queued copy still completed
}

TEST(FmAsync, IdsWrapFromFFFEBackToTwo) {
  static INT32 last, wrapped;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/f", "x")));
        // Refused starts take ids too: run the counter up to 0xFFFE.
        for (UINT32 i = 2; i < 0xFFFE; ++i) FmAsyncRemoveFile("/missing", OnDone);
        last = FmAsyncRemoveFile("/f", OnDone);
        WaitDone();
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/f", "x")));
        wrapped = FmAsyncRemoveFile("/f", OnDone);
        WaitDone(2);
      },
      kAsync);
  EXPECT_EQ(last, 0xFFFE);
  EXPECT_EQ(wrapped, 2);
}

TEST(FmAsync, FolderRemovalCountsItsFilesAndRemovesThem) {
  static FmAsyncOpInfo info;
  static BOOL known;
  static bool gone;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount/RamFile/d")));
        for (const char* f : {"/Mount/RamFile/d/1", "/Mount/RamFile/d/2", "/Mount/RamFile/d/3"})
          TASK_ASSERT(ASSERT_TRUE(WriteAll(f, "abc")));
        INT32 id = FmAsyncRemoveDirEx("/Mount/RamFile/d", OnDone);
        known = FmAsyncGetOpInfo(id, &info);
        for (const FmAsyncOp& op : gFmAsyncOp)
          if (op.bActive && op.opId == (FmAsyncOpID)id) {
            EXPECT_EQ(op.uInitialSize, 3u);
          }
        WaitDone();
        FmFileAttribute attr;
        gone = !FmGetFileAttributes("/Mount/RamFile/d", &attr);
      },
      kAsync);
  EXPECT_TRUE(known);
  EXPECT_EQ(info.opType, FM_ASYNC_OP_REMOVE_DIREX);
  EXPECT_TRUE(gDone.result.returnValue);
  EXPECT_TRUE(gone);
}

TEST(FmAsync, HighTaskServesWriteRequestsAndPackets) {
  capture::ExpectReports(ASSERTION_ASSERT, "__FmVerifyFile");
  static BOOL written;
  static std::string content;
  static FmResPkt response;
  static UINT8 packet[FM_PACKET_REQ_SIZE];
  RunFm(
      [] {
        HFile h = FmOpenFile("/w.bin", FM_CREATE | FM_WRITE);
        TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
        written = __FmAsyncWriteFile(h, "written by FmAsyncHigh", 22);
        FmCloseFile(h);
        ReadAll("/w.bin", &content);
        // A TELLFILE request for a closed handle: served by the packet
        // handler in the high task. The length word's high bits do not count.
        const UINT8 header[] = {0x08, 0x00, 0x00, 0x10, 0x21, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0};
        memcpy(packet, header, sizeof(header));
        memcpy(packet + 16, &h, 4);
        EXPECT_TRUE(__FmAsyncPostFifoPacket(packet, 0x10000 + 20));
        OsSleep(10);
        response = *__FmPacketGetLastResponse();
      },
      kAsync);
  EXPECT_TRUE(written);
  EXPECT_EQ(content, "written by FmAsyncHigh");
  EXPECT_EQ(response.apiId, (UINT32)FM_PACKET_TELLFILE);
  EXPECT_EQ(response.hCallerTask, 0x21u);
  EXPECT_EQ(response.uApiCallCount, 9u);
  EXPECT_EQ(response.result, -1);
  EXPECT_EQ(response.lastError, (UINT32)FMERR_INVALID_HANDLE);
}

TEST(FmAsync, LoadingTaskTableHoldsEightAndRefusesUnknownUnregistration) {
  capture::ExpectReports(ASSERTION_ASSERT, "FmRegisterExtLoadingTaskHandle");
  capture::ExpectReports(ASSERTION_ASSERT, "FmUnRegisterExtLoadingTaskHandle");
  static int registered;
  static BOOL ninth, unknown;
  RunFm(
      [] {
        for (HTask t = 10; t < 18; ++t) registered += FmRegisterExtLoadingTaskHandle(t);
        ninth = FmRegisterExtLoadingTaskHandle(18);
        EXPECT_TRUE(FmUnRegisterExtLoadingTaskHandle(12));
        unknown = FmUnRegisterExtLoadingTaskHandle(12);
        EXPECT_TRUE(FmRegisterExtLoadingTaskHandle(18));  // fills the freed slot
      },
      kAsync);
  EXPECT_EQ(registered, 8);
  EXPECT_FALSE(ninth);
  EXPECT_FALSE(unknown);
  EXPECT_TRUE(HasReport("FmRegisterExtLoadingTaskHandle"));
  EXPECT_TRUE(HasReport("FmUnRegisterExtLoadingTaskHandle"));
}

TEST(FmAsync, DrmOperationRunsTheRegisteredCallbackAndFailsWithoutOne) {
  static std::vector<std::string> calls;
  static FmAsyncOpResult withoutCallback, withCallback;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/song.dm", "drm")));
        DrmAsyncExportFile("/song.dm", "/Mount/Mmc/song.dcf", 7, OnDone);
        WaitDone();
        withoutCallback = gDone.result;
        DrmExportRegisterCallback([](const char* s, const char* d, UINT32 perm) -> BOOL {
          calls.push_back(std::string(s) + ">" + d + ":" + std::to_string(perm));
          return TRUE;
        });
        DrmAsyncExportFile("/song.dm", "/Mount/Mmc/song.dcf", 7, OnDone);
        WaitDone(2);
        withCallback = gDone.result;
      },
      kAsync);
  EXPECT_FALSE(withoutCallback.returnValue);
  EXPECT_EQ(withoutCallback.uLastError, (UINT32)FMERR_NOT_SUPPORTED);
  EXPECT_TRUE(withCallback.returnValue);
  EXPECT_EQ(calls, (std::vector<std::string>{"/song.dm>/Mount/Mmc/song.dcf:7"}));
}

TEST(FmAsync, StartActionLaunchesBothTasksAndTheTaskMakesItsMutex) {
  static int pri, priHigh;
  static HMutex mutexBefore, mutexAfter;
  RunFm([] {
    OsSetTaskPriority(OsGetCurrentTask(), 10050);
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_START, 0, 0, nullptr)));
    pri = OsGetTaskPriority(OsGetTaskByName("FmAsyncTask"));
    priHigh = OsGetTaskPriority(OsGetTaskByName("FmAsyncHigh"));
    mutexBefore = OsGetMutexByName("FmAsync");
    OsSleep(1);  // the new tasks run while this one waits
    mutexAfter = OsGetMutexByName("FmAsync");
  });
  EXPECT_EQ(pri, NIMB_TASK_PRI_FMASYNC);
  EXPECT_EQ(priHigh, NIMB_TASK_PRI_FMASYNC_HIGH);
  EXPECT_LT(mutexBefore, 0);
  EXPECT_GE(mutexAfter, 0);
}

TEST(FmAsync, OperationsAreDroppedOnceTheFileManagerIsTerminated) {
  static INT32 id;
  static BOOL known = TRUE;
  RunFm(
      [] {
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/src.bin", "data")));
        id = FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, OnDone);
        SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_TERMINATED);
        OsSleep(100);
        FmAsyncOpInfo info;
        known = FmAsyncGetOpInfo(id, &info);
      },
      kAsync);
  EXPECT_GT(id, 0);
  EXPECT_EQ(gDone.calls, 0);  // neither run nor completed
  EXPECT_FALSE(known);        // but its record is free again
  EXPECT_EQ(Fat().files.count("/a/dst.bin"), 0u);
}
