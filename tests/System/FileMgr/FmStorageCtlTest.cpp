// Tests of the storage control: card insert and removal through the
// storage indications (mount, phone status, the notify event to the boot
// manager, the loading notice), a repeated insert, an insert and removal
// that cancel out in the queue, a card that does not mount, mass storage
// taking the card, the backup-folder switch and refused commands; the check
// of the main FAT volume's boot sector on clean and damaged sectors; and
// the factory file list.
#include <cstring>
#include <map>
#include <string>

#include "FmAsyncAPI.h"
#include "FmStorage.h"
#include "FmTestEnv.h"
#include "FmVolumeMgr.h"
#include "OsAL.h"
#include "SysConfig.h"

using namespace fmtest;

namespace {

// The tests that send storage indications or lend internal partitions pass these options to RunFm;
// the others run with its defaults.
const Options kAsync = {false, true, true, true};

// Stands in for the phone status store, from item to value. An item that was never set reads as 0.
// InstallPhoneStatus does not clear the map, so a test has to set or cause the values it relies
// on.
std::map<int, int> gPhs;
// Has static storage because its address is handed over in InstallPhoneStatus and has to stay
// valid after that function returns.
FmNeighbourSeam gSeam;

// Call this before a test sets its own Fat().onMount, since it replaces that hook.
void InstallPhoneStatus() {
  memset(&gSeam, 0, sizeof(gSeam));
  gSeam.phsGetStatus = [](int item) { return gPhs.count(item) ? gPhs[item] : 0; };
  gSeam.phsSetStatus = [](int item, int value) { gPhs[item] = value; };
  _FmSetNeighbourSeam(&gSeam);
  // Like the FAT library, a card mount reports the card as inserting FAT16.
  Fat().onMount = [](const char* root) -> BOOL {
    // "/e" is the card's root. Other roots mount without touching the status, so a change of the
    // card's item points to the card.
    if (strcmp(root, "/e") == 0) gPhs[PS_EXTSTORAGETYPE] = PSV_MMC_INSERTING_FAT16;
    return TRUE;
  };
}

BOOL Ignore(WmState*, WmEvent*) { return TRUE; }
// The first entry covers all event types from 0x0000 to 0xFFFF and the second, with a null
// handler, closes the map. The tests read events straight from the message queue, so Ignore has
// nothing to do but exist.
WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, Ignore}, {0, 0, nullptr}};

// The boot manager's handler on the test task, which is also registered as
// an external loading task: both the notify event and the loading notice
// arrive in its message queue, in that order.
HEventHandler BootMgrHere() {
  // This has to run on the task that later calls Next, because the handler and the registration
  // both belong to the calling task. The notify event is expected to carry this handler as its
  // destination.
  HEventHandler h =
      WmCreateEventHandler("BootMgr", nullptr, kMap, INVALID_HOBJ, EM_EH_CREATE_START);
  FmRegisterExtLoadingTaskHandle(OsGetCurrentTask());
  return h;
}

// Returns false once the wait limit of 5000 passes without a message, which is how Indicate ends
// when no loading notice is sent.
bool Next(OsMessage* msg) {
  UINT remaining = 0;
  return OsReceiveMessage(5000, msg, &remaining);
}

// The two flags say whether notify and loading were filled; without its flag, a member holds
// zeros. Tests check the flags to prove that something was not sent.
struct Seen {
  bool event = false;
  WmNotifyEvent notify{};
  bool notice = false;
  FmAsyncDBLoadingCmdMsg loading{};
};

// Collects what one storage indication produced in this task's queue.
Seen Indicate(FmIoctlCommand cmd) {
  Seen s;
  // A non-zero operation ID means the indication was accepted. The work itself runs on another
  // task, and its results show up through the queue read below.
  EXPECT_NE(FmAsyncIoctlInd(FM_ASYNC_DEV_MMC, cmd, nullptr), 0u);
  OsMessage msg;
  while (Next(&msg)) {
    // Both message kinds share the queue, and the first four bytes tell them apart: the loading
    // notice starts with its magic number, and anything else is read as a window event. memcpy is
    // used because the raw data has no promised alignment.
    UINT32 magic;
    memcpy(&magic, msg.data, 4);
    if (magic == FM_ASYNC_DB_LOADING_MSG_MAGIC) {
      s.notice = true;
      memcpy(&s.loading, msg.data, sizeof(s.loading));
      break;  // the notice comes last
    }
    WmEvent ev;
    memcpy(&ev, msg.data, sizeof(ev));
    // Events of other types are dropped. If several notify events arrive, the last one is kept.
    if (ev.any.type == EV_NOTIFY) {
      s.event = true;
      s.notify = ev.notify;
    }
  }
  return s;
}

void EnableFileManagerLines() {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;  // error lines
  // Cleared last, so Printed sees nothing from before this call. Call it right before the step
  // whose lines matter.
  capture::Reset();
}

// Compares whole messages, so the expected text must include the trailing newline and exact
// spacing.
bool Printed(const std::string& line) {
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.message == line) return true;
  return false;
}

bool CardMounted() {
  // The number is -1 while no card is mounted, so it must be checked before it indexes the volume
  // tables.
  int v = giExternalMemoryVolumeNum;
  return v >= 0 && fileMgr.bMountVol[v] && fileMgr.partitionType[v] == FM_PARTITION_REMOVABLE;
}

}  // namespace

TEST(FmStorageCtl, CardInsertMountsAndRemovalUnmountsWithEventsAndNotices) {
  // The lambda given to RunFm has no captures, so results leave it through statics and are checked
  // once RunFm has returned.
  static Seen in, again, out;
  static HEventHandler boot;
  static bool mountedAfterIn, mountedAfterOut;
  static int phsAfterOut = -1;
  static int mountsAfterRepeat;
  static BOOL closedAfterRemoval;
  static bool repeatLine;
  RunFm(
      [] {
        InstallPhoneStatus();
        boot = BootMgrHere();
        in = Indicate(FM_IOCTL_CMD_STORAGE_IN);
        mountedAfterIn = CardMounted();
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/Mmc/f.txt", "on the card")));
        // This handle is left open across the removal on purpose; it is closed after the volume is
        // gone.
        HFile hf = FmOpenFile("/Mount/Mmc/f.txt", FM_READ);
        // Mount calls are counted as a difference, since mounts at start-up and the first insert
        // have already raised the counter.
        int mounts = Fat().mountCalls;
        EnableFileManagerLines();
        again = Indicate(FM_IOCTL_CMD_STORAGE_IN);
        mountsAfterRepeat = Fat().mountCalls - mounts;
        repeatLine = Printed(
            "__FmIoCtlExternalMemory : This function is called repeatedly. Cmd(Storage In)\n \n");
        out = Indicate(FM_IOCTL_CMD_STORAGE_OUT);
        mountedAfterOut = CardMounted();
        // Read right after the removal: the mount hook had set the inserting value, so
        // PSV_MMC_NONE must come from the removal.
        phsAfterOut = gPhs[PS_EXTSTORAGETYPE];
        closedAfterRemoval = FmCloseFile(hf);
      },
      kAsync);
  // The first insert must produce both messages: the event addressed to the boot manager's handler
  // and the loading notice naming the device.
  EXPECT_TRUE(in.event);
  EXPECT_EQ(in.notify.hDestEventHandler, boot);
  EXPECT_EQ(in.notify.nType, EXT_STORAGE_INSERTED);
  EXPECT_TRUE(in.notice);
  EXPECT_EQ(in.loading.opType, FM_ASYNC_DB_LOADING_MSG_OP_INSERTED);
  EXPECT_EQ(in.loading.device, (UINT32)FM_ASYNC_DEV_NUM_MMC);
  EXPECT_TRUE(mountedAfterIn);
  // A repeated insert for the mounted card mounts nothing and sends no event.
  EXPECT_FALSE(again.event);
  EXPECT_EQ(mountsAfterRepeat, 0);
  EXPECT_TRUE(repeatLine);
  EXPECT_TRUE(out.event);
  EXPECT_EQ(out.notify.nType, EXT_STORAGE_REMOVED);
  EXPECT_EQ(out.notify.param1, (ULONG)EXT_STORAGE_REMOVED);
  EXPECT_EQ(out.loading.opType, FM_ASYNC_DB_LOADING_MSG_OP_REMOVED);
  EXPECT_TRUE(Fat().HasCall("UnmountVolume:/e"));
  EXPECT_FALSE(mountedAfterOut);
  EXPECT_EQ(giExternalMemoryVolumeNum, -1);
  EXPECT_EQ(phsAfterOut, PSV_MMC_NONE);
  EXPECT_TRUE(closedAfterRemoval);  // a file left open on the card can still be closed
}

TEST(FmStorageCtl, CardThatDoesNotMountIsMarkedUnformattedAndStillAnnounced) {
  static Seen in;
  static bool mounted, failLine;
  RunFm(
      [] {
        InstallPhoneStatus();
        // Replaces the hook from InstallPhoneStatus, so it must come after that call. The mount of
        // "/e" fails and the hook leaves the phone status alone, so the unformatted value checked
        // below comes from the storage control.
        Fat().onMount = [](const char* root) -> BOOL { return strcmp(root, "/e") != 0; };
        BootMgrHere();
        EnableFileManagerLines();
        in = Indicate(FM_IOCTL_CMD_STORAGE_IN);
        mounted = CardMounted();
        failLine =
            Printed("__FmIoCtlExternalMemory : MMC was mounting failed, lastError(0xf0003)\n");
      },
      kAsync);
  // A failed mount is still announced as an insertion, because the card is physically there even
  // though no volume is.
  EXPECT_TRUE(in.event);
  EXPECT_EQ(in.notify.nType, EXT_STORAGE_INSERTED);
  EXPECT_FALSE(mounted);
  EXPECT_TRUE(failLine);
  EXPECT_EQ(gPhs[PS_EXTSTORAGETYPE], PSV_MMC_INSERTED_NOTFORMATTED);
}

TEST(FmStorageCtl, InsertAndRemovalQueuedTogetherCancelOut) {
  static FmAsyncOpID inId, outId;
  // Both start as TRUE so that the checks below cannot pass unless the queries really ran and
  // answered no.
  static BOOL inKnown = TRUE, outKnown = TRUE;
  static bool anyMessage;
  RunFm(
      [] {
        InstallPhoneStatus();
        BootMgrHere();
        // The source is written before the slow write hook is set, so only the copy is held up.
        TASK_ASSERT(ASSERT_TRUE(WriteAll("/src.bin", std::string(300000, 'x'))));
        static int copies;
        // A long copy keeps the operation task busy while both indications queue.
        Fat().onWrite = [](UINT32 len) {
          if (len > 1024) OsSleep(1000);
        };
        // The copy must be queued first. While it occupies the operation task, the two indications
        // wait behind it together, which gives them the chance to cancel out.
        FmAsyncCopyFile("/src.bin", "/dst.bin", FALSE, [](FmAsyncOpResult*) { ++copies; });
        inId = FmAsyncIoctlInd(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_STORAGE_IN, nullptr);
        outId = FmAsyncIoctlInd(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_STORAGE_OUT, nullptr);
        // Waits in steps of 100, at most 100 times, for the copy's callback. The extra sleep after
        // it gives the operation task time to deal with what was queued behind the copy.
        for (int i = 0; i < 100 && copies == 0; ++i) OsSleep(100);
        OsSleep(100);
        FmAsyncOpInfo info;
        inKnown = FmAsyncGetOpInfo(inId, &info);
        outKnown = FmAsyncGetOpInfo(outId, &info);
        // Peeking does not wait, so an empty queue is seen at once. This is sound because the
        // sleeps above came first.
        OsMessage msg;
        UINT n = 0;
        anyMessage = OsPeekMessage(&msg, &n);
      },
      kAsync);
  EXPECT_NE(inId, 0u);
  EXPECT_NE(outId, 0u);
  // Neither call was made, so the pair was dropped before reaching the FAT library and not mounted
  // and unmounted in turn.
  EXPECT_FALSE(Fat().HasCall("MountVolume:/e"));
  EXPECT_FALSE(Fat().HasCall("UnmountVolume:/e"));
  EXPECT_FALSE(inKnown);  // both records are free again
  EXPECT_FALSE(outKnown);
  EXPECT_FALSE(anyMessage);  // no event, no loading notice
}

TEST(FmStorageCtl, MassStorageTakesTheCardAndNoCardMeansNoNotice) {
  static Seen connected, connectedNoCard;
  static BOOL unmountByUms = FALSE;
  RunFm(
      [] {
        InstallPhoneStatus();
        BootMgrHere();
        // The result is ignored, but the call also empties this task's queue of the insert's
        // messages, so the next Indicate sees just its own.
        Indicate(FM_IOCTL_CMD_STORAGE_IN);
        // The flag is sampled from inside the unmount, because it is set for that time alone; the
        // check after the indication finds it cleared again.
        Fat().onUnmount = [](const char*) { unmountByUms = FmIoCtlGetSDUnmountByUms(); };
        connected = Indicate(FM_IOCTL_CMD_UMS_CONNECTED);
        EXPECT_FALSE(FmIoCtlGetSDUnmountByUms());
        // With the status set to no card, the same command has nothing to take away. No notice
        // arrives, so the following Indicate returns when its wait runs out.
        gPhs[PS_EXTSTORAGETYPE] = PSV_MMC_NONE;
        connectedNoCard = Indicate(FM_IOCTL_CMD_UMS_CONNECTED);
      },
      kAsync);
  EXPECT_TRUE(unmountByUms);
  EXPECT_TRUE(connected.event);
  EXPECT_EQ(connected.notify.nType, EXT_STORAGE_REMOVED);
  EXPECT_EQ(connected.loading.opType, FM_ASYNC_DB_LOADING_MSG_OP_REMOVED);
  EXPECT_FALSE(connectedNoCard.notice);
}

TEST(FmStorageCtl, DirectCommands) {
  capture::ExpectReports(ASSERTION_REQUIRE, "mainFsType<FM_FS_MAX");
  // One row per command sent straight to _FmIoCtl, which answers with a result instead of going
  // through the queue. The order counts: the "/SystemFS" removal comes before its insertion.
  struct Case {
    const char* device;
    FmIoctlCommand cmd;
    INT32 result;
    UINT32 error;  // 0: not checked
  };
  const Case cases[] = {
      {"/SystemFS", FM_IOCTL_CMD_STORAGE_OUT, 0, 0},
      {"/SystemFS", FM_IOCTL_CMD_STORAGE_IN, 1, 0},
      {"/dev/nand", FM_IOCTL_CMD_FDISK, 0, FMERR_NOT_SUPPORTED},
      {"/dev/none", FM_IOCTL_CMD_FDISK, 0, 0},
      {FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_GET_STAT, 0, FMERR_NOT_SUPPORTED},
  };
  static std::vector<std::pair<INT32, UINT32>> got;
  static BOOL protectionAfterOff = TRUE;
  RunFm([&] {
    for (const Case& c : cases) {
      // Cleared for each row so that an error left by the row before is not taken for this one's.
      SysSetLastError(0);
      INT32 r = _FmIoCtl(c.device, c.cmd, nullptr);
      got.emplace_back(r, SysGetLastError());
      // Sampled right after the removal command, since the next row acts on the same device and
      // may change the setting.
      if (c.cmd == FM_IOCTL_CMD_STORAGE_OUT) protectionAfterOff = bSystemFsWriteProtection;
    }
  });
  // The loop below indexes cases by the size of got, so the two must match before it starts.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, cases[i].result) << i;
    if (cases[i].error) {
      EXPECT_EQ(got[i].second, cases[i].error) << i;
    }
  }
  EXPECT_FALSE(protectionAfterOff);
  EXPECT_TRUE(HasReport("mainFsType<FM_FS_MAX"));  // no storage of that name
}

// ---- Main FAT check
// ---------------------------------------------------------------------------------
namespace {
// These three make up the pretend flash device: the content of its first sector, the sector count
// it reports and whether reading fails. Each row of the check sets all of them.
UINT8 gBoot[512];
UINT32 gStlSectors;
bool gReadFails;

// Builds the fields of a FAT boot sector that vary here, low byte first. For 4000 (0x0FA0), bytes
// 19 and 20 become A0 0F; for 250000 (0x0003D090), bytes 32 to 35 become 90 D0 03 00. The name is
// copied as exactly 8 bytes without a terminator, so oem must supply that many.
void MakeBootSector(const char* oem, UINT16 total16, UINT32 total32) {
  memset(gBoot, 0, sizeof(gBoot));
  gBoot[0] = 0xEB;
  memcpy(gBoot + 3, oem, 8);
  gBoot[19] = (UINT8)total16;
  gBoot[20] = (UINT8)(total16 >> 8);
  for (int i = 0; i < 4; ++i) gBoot[32 + i] = (UINT8)(total32 >> (8 * i));
  gBoot[510] = 0x55;
  gBoot[511] = 0xAA;
}

const FmVolServices kServices = {[]() { return gStlSectors; },
                                 [](UINT32 vol, UINT32 first, UINT32 count, UINT8* buf) -> INT32 {
                                   // Answers a read of exactly one sector, the first of volume 0,
                                   // with 1 and refuses other requests with 0. A check that read
                                   // somewhere else would therefore look like an unreadable
                                   // sector.
                                   if (gReadFails || vol != 0 || first != 0 || count != 1) return 0;
                                   memcpy(buf, gBoot, sizeof(gBoot));
                                   return 1;
                                 },
                                 nullptr, nullptr, nullptr};
}  // namespace

TEST(FmStorageCtl, FatCheckAtStart) {
  capture::ExpectReports(ASSERTION_ASSERT,
                         "AcStrncmp(pSectorbuf+FAT_OEMNAME_OFFSET, \"MSWIN4.1\", 8) ==0");
  capture::ExpectReports(ASSERTION_REQUIRE, "FlashBlockDeviceRead(0, 0, 1, pSectorbuf) == 0");
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "guMainFatSectorCount == _Kelda4GetTotalLogScts() - iFlashAdditionalStlVolumeScts");
  // result is what the check returns and kept is the sector count it leaves in
  // guMainFatSectorCount. They are independent: the size mismatch row fails, yet keeps the 249000
  // it read.
  struct Case {
    const char* what;
    const char* oem;
    UINT16 total16;
    UINT32 total32;
    UINT32 stl;
    bool readFails;
    BOOL result;
    UINT32 kept;
    const char* report;  // expected report, or "" for none
  };
  // The 16-bit count is taken when it is set (4000), otherwise the 32-bit one. A wrong name is
  // reported but tolerated, while a count that differs from the device's fails the check. The
  // zeroed sector is reported for its name and then fails because 0 is not 250000.
  const Case cases[] = {
      {"clean volume", "MSWIN4.1", 0, 250000, 250000, false, TRUE, 250000, ""},
      {"clean small volume", "MSWIN4.1", 4000, 0, 4000, false, TRUE, 4000, ""},
      {"damaged name", "GARBAGE!", 0, 250000, 250000, false, TRUE, 250000, "MSWIN4.1"},
      {"size mismatch", "MSWIN4.1", 0, 249000, 250000, false, FALSE, 249000,
       "guMainFatSectorCount"},
      {"zeroed sector", "\0\0\0\0\0\0\0\0", 0, 0, 250000, false, FALSE, 0, "MSWIN4.1"},
      {"unreadable sector", "MSWIN4.1", 0, 250000, 250000, true, FALSE, 0, "FlashBlockDeviceRead"},
  };
  struct Outcome {
    BOOL result;
    UINT32 kept;
    bool reported;
    bool anyReport;
  };
  static std::vector<Outcome> got;
  RunFm([&] {
    FmVolSetServices(&kServices);
    for (const Case& c : cases) {
      MakeBootSector(c.oem, c.total16, c.total32);
      gStlSectors = c.stl;
      gReadFails = c.readFails;
      // Set to 0 before each run, so a kept value cannot come from the previous row. The
      // unreadable row relies on this to show that nothing was stored.
      guMainFatSectorCount = 0;
      capture::Reset();
      // With this policy the check carries on after a report, which the damaged name row needs in
      // order to return TRUE.
      capture::SetReportPolicy(capture::ReportPolicy::Return);
      Outcome o;
      // The first row goes through the FAT port's name for the check.
      o.result = &c == &cases[0] ? FmCheckFAT() : _FmCheckFAT();
      o.kept = guMainFatSectorCount;
      o.anyReport = !capture::Reports().empty();
      // An empty expected text means that no report is wanted, so it is not searched for;
      // anyReport covers those rows.
      o.reported = c.report[0] != 0 && HasReport(c.report);
      got.push_back(o);
    }
    // Takes the pretend device out again once the last row has run.
    FmVolSetServices(nullptr);
  });
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(got[i].result, c.result) << c.what;
    EXPECT_EQ(got[i].kept, c.kept) << c.what;
    if (c.report[0] == 0) {
      EXPECT_FALSE(got[i].anyReport) << c.what;
    } else {
      EXPECT_TRUE(got[i].reported) << c.what;
    }
  }
}

// ---- Factory file list
// ------------------------------------------------------------------------------
namespace {
// Lays out the list file as fixed records of 256 bytes, each a path padded with zeros. Two paths
// give 512 bytes. A path must be shorter than 256 to fit and keep its terminator.
std::string Records(std::initializer_list<const char*> paths) {
  std::string out;
  for (const char* p : paths) {
    std::string rec(256, '\0');
    memcpy(&rec[0], p, strlen(p));
    out += rec;
  }
  return out;
}
}  // namespace

TEST(FmStorageCtl, FactoryListAnswersForItsRecordsAndItself) {
  harness::ExpectHeapBlocksLeft("FmStorageCtl.cpp");  // the list stays loaded for later look-ups
  static std::vector<BOOL> answers;
  RunFm([] {
    // "/Exe" also answers for "/Exe/", so a trailing slash does not matter, but "/Ex" is not
    // matched as a mere beginning of it. The list file counts as a factory file although no record
    // names it.
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/FactoryFSList.dat", Records({"/Media/a.mp3", "/Exe"}))));
    for (const char* p : {"/Media/a.mp3", "/Exe/", "/FactoryFSList.dat", "/Media/b.mp3", "/Ex"})
      answers.push_back(_FmIsFactoryFSFile(p));
  });
  EXPECT_EQ(answers, (std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE, FALSE}));
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(FmStorageCtl, FactoryListOfWrongSizeProtectsEverything) {
  capture::ExpectReports(ASSERTION_REQUIRE, "_FmIsFactoryFSFile");
  static std::vector<BOOL> answers;
  RunFm([] {
    // 256 + 4 = 260 bytes is not a whole number of records, so the list is rejected. Without a
    // usable list each path asked about counts as a factory file, the cautious answer, and the
    // second question shows that this holds past the first call.
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/FactoryFSList.dat", Records({"/Exe"}) + "tail")));
    for (const char* p : {"/anything", "/else"}) answers.push_back(_FmIsFactoryFSFile(p));
  });
  EXPECT_EQ(answers, (std::vector<BOOL>{TRUE, TRUE}));
  EXPECT_TRUE(HasReport("Wrong File Size(260)"));
  EXPECT_TRUE(HasReport("NumOfFile of FactoryFSList.dat is 0"));
}

// ---- Internal partitions lent to mass storage ---------------------------------------------------
TEST(FmStorageCtl, InternalPartitionsAreUnmountedForMassStorageAndMountedAfter) {
  static INT32 in, out;
  static int phsAfterIn = -1, phsAfterOut = -1;
  static bool mountedAfterIn, mountedAfterOut;
  RunFm(
      [] {
        InstallPhoneStatus();
        BootMgrHere();
        // A second partition of the main device, shared with mass storage.
        FmVolPI& st = gstStorageInfo.stPartitionInfo[0];
        // The new partition sits at index 1, so the total has to be 2 for it to be taken into
        // account.
        st.uTotalPartNum = 2;
        FmVolPartParam& p = st.stMBRParam[1];
        memset(&p, 0, sizeof(p));
        strcpy(p.szMountPath, "/Mount/Ums");
        strcpy(p.szOemVolPath, "/b");
        p.fsType = FM_FS_KELDA4;
        p.partitionType = FM_PARTITION_KELDA4_B;
        // This flag marks the partition as one that is lent to mass storage; the mount path and
        // "/b" root tie it to the calls checked below.
        p.bUMSPartition = TRUE;
        // The slot that the volume gets is not known in advance, so the table is searched by
        // partition type.
        auto mounted = [] {
          for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
            if (fileMgr.bMountVol[v] && fileMgr.partitionType[v] == FM_PARTITION_KELDA4_B)
              return true;
          return false;
        };
        in = _FmIoCtl(FM_ASYNC_DEV_INTERNAL_UMS, FM_IOCTL_CMD_UMS_DISCONNECTED, nullptr);
        // Disconnecting mass storage is what mounts the partition for the phone, so this half
        // comes first and gives the connect command below something to unmount.
        mountedAfterIn = mounted();
        // The mount hook sets the card's item alone, so a change of this item comes from the
        // storage control.
        phsAfterIn = gPhs[PS_INTERNALUMSTYPE];
        Fat().files["/b/"] = "";  // the partition's root answers an attribute query
        out = _FmIoCtl(FM_ASYNC_DEV_INTERNAL_UMS, FM_IOCTL_CMD_UMS_CONNECTED, nullptr);
        mountedAfterOut = mounted();
        phsAfterOut = gPhs[PS_INTERNALUMSTYPE];
        // Drops the partition entered by hand above. This has to wait until both commands have
        // used it.
        _FmVolResetStorageInfo();
      },
      kAsync);
  EXPECT_EQ(in, TRUE);
  EXPECT_TRUE(Fat().HasCall("MountVolume:/b"));
  EXPECT_TRUE(mountedAfterIn);
  EXPECT_EQ(phsAfterIn, PSV_IUMS_INSERTING);
  EXPECT_EQ(out, TRUE);
  EXPECT_TRUE(Fat().HasCall("UnmountVolume:/b"));
  EXPECT_FALSE(mountedAfterOut);
  EXPECT_EQ(phsAfterOut, PSV_IUMS_NONE);
}

// ---- Diagnostics
// ---------------------------------------------------------------------------------
TEST(FmStorageCtl, DiagnosticsListFilesAndSayWhenQuotaIsOff) {
  static std::vector<std::string> lines;
  RunFm([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount/RamFile/sub")));
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/a.txt", "12345")));
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/sub/b.txt", "123")));
    // Quota is switched off so that the quota printout takes its "inactivated" branch.
    gConfigParams.quota.bUsed = FALSE;
    // Cleared after the files are set up, so the lines collected below come from the two printing
    // calls.
    capture::Reset();
    _FmPrintCurrentFileList("/Mount/RamFile");
    _FmPrintAllQuotaInfo(MID_FILEMGR);
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_FILEMGR))
      lines.push_back(l.message);
  });
  // Searches for a part of a line, because the allocated size printed in the middle is not fixed
  // by this test.
  auto has = [](const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("File Entry  EntryName(/Mount/RamFile/a.txt) AllocSize("));
  EXPECT_TRUE(has("EntryName(/Mount/RamFile/sub/b.txt)"));
  // "123" is the three-byte file in sub, while a.txt has five bytes. The printout therefore goes
  // down into subfolders and shows each file's own length.
  EXPECT_TRUE(has("FileSize(3)"));
  EXPECT_TRUE(has("_FmPrintAllQuotaInfo : Quota Manager is inactivated in this code binary"));
}
