// Tests of the camera device: its component table, the activation,
// deactivation and rotation indications with their notifications to
// "BootMgr" and the wake-up of a sleeping application processor, and the
// worker task "CameraAsynch": picture saves through the
// camera manager with their media-index registration and result
// notifications, the camera start, and the commands it drops. Files are
// written on a RAM volume; the media index runs on the SQL layer over it.
#include <cstring>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "DevCamera.h"
#include "DeviceTestSupport.h"
#include "FileMgr.h"
#include "InputTestSupport.h"
#include "OsAL.h"
#include "avmgr/AvCameraAsync.h"
#include "dbkit/Db2Sql.h"
#include "mxsvc/MxSvc.h"
#include "sc_default_main.h"

namespace {

using devtest::NotifyTrace;

// Messages of the camera module logged so far.
std::vector<std::string> CamLines() {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CAMERA)) out.push_back(l.message);
  return out;
}
bool Logged(const std::string& line) {
  for (const std::string& l : CamLines())
    if (l.find(line) != std::string::npos) return true;
  return false;
}

void ShowCameraLines() {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  gSysDebugConfig.diagnoseInfo[MID_CAMERA].debugCases = 0xFFFF;
}

// The platform, the camera component with its worker, a RAM volume with
// the phone's media folder and the media index over the SQL layer.
void StartCamera() {
  devtest::BootDevicePlatform();
  ShowCameraLines();
  AvCamMgrReset();
  MxSvcResetRegisterTransactions();
  devtest::MountRamVolumeWithDebugFolder();
  for (const char* d : {"/DB2", "/Media", "/Media/Photos", "/User"})
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)));
  TASK_ASSERT(ASSERT_TRUE(_Db2MgrBindPlatform()));
  TASK_ASSERT(ASSERT_EQ(1, Db2Dispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(MxSvcInit()));
  TASK_ASSERT(ASSERT_TRUE(CamDispatch(DLL_CREATE, 0, 0, nullptr)));
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the pictures saved stay on the volume
}

// Lets the worker take what was posted, then delivers the events queued
// for the calling task.
void Settle() {
  OsSleep(50);
  devtest::DrainEvents();
}

std::string ReadFile(const char* path) {
  std::string out;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return out;
  char buf[256];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

bool Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr) != FALSE;
}

// A small JPEG picture (start marker, one comment segment, end marker) and
// an APP1 segment standing for the EXIF block with its thumbnail.
const BYTE kMain[] = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i', 0xFF, 0xD9};
const BYTE kExif[] = {0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00};
const BYTE kThumb[] = {0xFF, 0xD8, 0xFF, 0xD9};

DevCameraAsynchCmdMsg SaveCommand(char* fileName, HEventHandler dest) {
  DevCameraAsynchCmdMsg m;
  std::memset(&m, 0, sizeof m);
  m.magic = DEV_CAMERA_ASYNCH_CMD_MAGIC;
  m.cmdType = DEV_CAMERA_ASYNCH_CMD_SAVE_START;
  m.hDestEH = dest;
  m.saveInfo.fileName = fileName;
  m.saveInfo.mainImg = {const_cast<BYTE*>(kMain), (int)sizeof kMain};
  m.saveInfo.thumbImg = {const_cast<BYTE*>(kThumb), (int)sizeof kThumb};
  m.saveInfo.exifData = {const_cast<BYTE*>(kExif), (int)sizeof kExif};
  return m;
}

TEST(DevCamera, CreateFillsTheTableAndStartsTheWorker) {
  RunInKernel([] {
    StartCamera();
    EXPECT_EQ(&devCamVtbl, devCam.pVtblEDevCam);
    EXPECT_EQ(&__CamAddRef, devCamVtbl.AddRef);
    EXPECT_EQ(&__CamRelease, devCamVtbl.Release);
    EXPECT_EQ(&CamDispatch, devCamVtbl.Dispatch);
    EXPECT_EQ(&CamIsActivated, devCamVtbl.IsActivated);
    EXPECT_NE(INVALID_HOBJ, OsGetTaskByName("CameraAsynch"));
    EXPECT_EQ(1u, devCamVtbl.AddRef());
    EXPECT_EQ(0u, devCamVtbl.Release());
    EXPECT_FALSE(CamDispatch(DLL_CREATE + 100, 0, 0, nullptr));
    EXPECT_TRUE(CamDispatch(DLL_CREATE, 0, 0, nullptr));  // a second create keeps one worker
    EXPECT_TRUE(CamDispatch(DLL_DELETE, 0, 0, nullptr));
    harness::EndRun();  // the worker waits for commands for ever
  });
}

// Activation, rotation and deactivation reach the boot manager in order
// with their codes; the rotation carries its degree and leaves the
// activation alone; a degree set directly is stored without a notification.
TEST(DevCamera, IndicationsNotifyTheBootManager) {
  NotifyTrace boot;
  BOOL afterActivate = FALSE, afterDeactivate = TRUE;
  int rotated = 0, setDirectly = 0;
  RunInKernel([&] {
    StartCamera();
    devtest::ListenByName("BootMgr", &boot);
    OemCamActivateInd();
    afterActivate = CamIsActivated();
    OemCamRotateInd(90);
    rotated = CamGetDegreeRotated();
    EXPECT_TRUE(CamIsActivated());
    OemCamDeactivateInd();
    afterDeactivate = CamIsActivated();
    CamSetDegreeRotated(270);
    setDirectly = CamGetDegreeRotated();
    devtest::DrainEvents();
    EXPECT_TRUE(Logged("CamSetDegreeRotated: degree=270\n"));
    harness::EndRun();
  });
  EXPECT_TRUE(afterActivate);
  EXPECT_FALSE(afterDeactivate);
  EXPECT_EQ(90, rotated);
  EXPECT_EQ(270, setDirectly);
  EXPECT_EQ((std::vector<std::string>{"38:0", "40:90", "39:0"}), boot.Codes());
  for (const WmNotifyEvent& e : boot.events) EXPECT_EQ(EV_NOTIFY, e.type);
}

// Activation and deactivation wake an application processor that sleeps;
// a rotation leaves it asleep. (The boot manager runs as at start-up.)
TEST(DevCamera, ActivationIndicationsWakeTheApplicationProcessor) {
  bool afterRotate = true, afterActivate = false, afterDeactivate = false;
  inputtest::RunOrvel([&] {
    inputtest::StartDevices();
    TASK_ASSERT(ASSERT_TRUE(CamDispatch(DLL_CREATE, 0, 0, nullptr)));
    _BmSleep(BM_CPU_APP);
    TASK_ASSERT(ASSERT_FALSE(BmIsAwake(BM_CPU_APP)));
    OemCamRotateInd(90);
    afterRotate = BmIsAwake(BM_CPU_APP);
    OemCamActivateInd();
    afterActivate = BmIsAwake(BM_CPU_APP);
    _BmSleep(BM_CPU_APP);
    OemCamDeactivateInd();
    afterDeactivate = BmIsAwake(BM_CPU_APP);
    inputtest::PumpFor(10);
    harness::EndRun();  // the worker waits for commands for ever
  });
  EXPECT_FALSE(afterRotate);
  EXPECT_TRUE(afterActivate);
  EXPECT_TRUE(afterDeactivate);
}

// Before the boot manager's handler exists the record follows the
// indications and nothing is sent.
TEST(DevCamera, IndicationsBeforeTheBootManagerOnlyChangeTheRecord) {
  RunInKernel([] {
    StartCamera();
    OemCamActivateInd();
    EXPECT_TRUE(CamIsActivated());
    OemCamRotateInd(180);
    EXPECT_EQ(180, CamGetDegreeRotated());
    OemCamDeactivateInd();
    EXPECT_FALSE(CamIsActivated());
    for (const char* l : {"OemCamActivateInd: Not ready yet, thus skipped\n",
                          "OemCamRotateInd: Not ready yet, thus skipped\n",
                          "OemCamDeactivateInd: Not ready yet, thus skipped\n"})
      EXPECT_TRUE(Logged(l)) << l;
    harness::EndRun();
  });
}

// A save writes the picture with its EXIF block after the start marker,
// registers it with the media index under the path without "/extfs",
// closes the transaction and tells the requester with the path.
TEST(DevCamera, SaveWritesRegistersAndReportsThePath) {
  NotifyTrace app;
  std::string file, path;
  UINT32 index = 0;
  BOOL open = TRUE;
  RunInKernel([&] {
    StartCamera();
    devtest::ListenByName("CamApp", &app);
    char name[] = "/extfs/Media/Photos/Photo001.jpg";
    DevCameraAsynchCmdMsg m = SaveCommand(name, WmGetEventHandlerByName("CamApp"));
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    std::memset(&m, 0, sizeof m);  // the worker has its own copy
    Settle();
    file = ReadFile("/Media/Photos/Photo001.jpg");
    index = MxSvcGetIndexByPath("/Media/Photos/Photo001.jpg");
    open = MxSvcIsRegisterTransactionOpen("/Media/Photos/Photo001.jpg");
    TASK_ASSERT(ASSERT_EQ(1u, app.events.size()));
    if (app.events[0].pParam3 != nullptr) path = static_cast<const char*>(app.events[0].pParam3);
    harness::EndRun();
  });
  const std::string want = std::string("\xFF\xD8", 2) +
                           std::string(reinterpret_cast<const char*>(kExif), sizeof kExif) +
                           std::string(reinterpret_cast<const char*>(kMain) + 2, sizeof kMain - 2);
  EXPECT_EQ(want, file);
  EXPECT_NE(0u, index);
  EXPECT_FALSE(open);
  EXPECT_EQ((std::vector<std::string>{"1536:1"}), app.Codes());
  EXPECT_EQ("/Media/Photos/Photo001.jpg", path);
}

// Saves that fail, or whose file the media index does not take, report
// FALSE with no path; the worker goes on with the next command.
struct FailedSave {
  const char* fileName;
  bool written;          // the picture file exists afterwards
  bool transactionOpen;  // left open on the media-index path
  const char* lastLine;  // the worker's line before the result
};

void ExpectFailedSave(const FailedSave& c) {
  NotifyTrace app;
  bool written = !c.written, transactionOpen = !c.transactionOpen;
  RunInKernel([&] {
    StartCamera();
    devtest::ListenByName("CamApp", &app);
    std::string name = c.fileName;
    DevCameraAsynchCmdMsg m = SaveCommand(name.data(), WmGetEventHandlerByName("CamApp"));
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    Settle();
    written = Exists(c.fileName + DEV_CAMERA_VOLUME_PREFIX_LEN);
    transactionOpen = MxSvcIsRegisterTransactionOpen(c.fileName + DEV_CAMERA_VOLUME_PREFIX_LEN);
    EXPECT_TRUE(Logged(c.lastLine));
    harness::EndRun();
  });
  EXPECT_EQ(c.written, written);
  EXPECT_EQ(c.transactionOpen, transactionOpen);
  ASSERT_EQ(1u, app.events.size());
  EXPECT_EQ(DEV_CAMERA_NOTIFY_SAVE_DONE, app.events[0].nType);
  EXPECT_EQ(0u, app.events[0].param1);
  EXPECT_EQ(nullptr, app.events[0].pParam3);
}

// Outside the media folders: written, not registered; the transaction was
// never opened.
TEST(DevCamera, SaveOutsideTheMediaFoldersIsWrittenButReportsFalse) {
  ExpectFailedSave(
      {"/extfs/User/Photo002.jpg", true, false, "CameraAsynchTask : MxSvcFmRegisterFile FAILED\n"});
}

// No such folder: nothing written, and the transaction opened for the
// path is left open.
TEST(DevCamera, SaveThatCannotBeWrittenReportsFalse) {
  ExpectFailedSave(
      {"/extfs/Media/Gone/Photo003.jpg", false, true, "CameraAsynchTask : saving failed\n"});
}

// With no requester (-1) the picture is still saved and registered; a
// requester that is gone gets nothing either.
TEST(DevCamera, SaveWithoutALiveRequesterSendsNothing) {
  NotifyTrace app;
  UINT32 first = 0, second = 0;
  RunInKernel([&] {
    StartCamera();
    devtest::ListenByName("CamApp", &app);
    char a[] = "/extfs/Media/Photos/A.jpg";
    char b[] = "/extfs/Media/Photos/B.jpg";
    DevCameraAsynchCmdMsg m = SaveCommand(a, INVALID_HOBJ);
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    Settle();
    NotifyTrace goneTrace;
    devtest::ListenByName("Gone", &goneTrace);
    const HEventHandler gone = WmGetEventHandlerByName("Gone");
    TASK_ASSERT(ASSERT_TRUE(WmDeleteEventHandler(gone)));
    m = SaveCommand(b, gone);
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    Settle();
    first = MxSvcGetIndexByPath("/Media/Photos/A.jpg");
    second = MxSvcGetIndexByPath("/Media/Photos/B.jpg");
    EXPECT_TRUE(Logged("__DevAsynchTaskSendResult : hDestEH is NULL[-1]\n"));
    const std::string dead =
        "__DevAsynchTaskSendResult : hDestEH[" + std::to_string(gone) + "][Invalid] isnot valid\n";
    EXPECT_TRUE(Logged(dead)) << dead;
    harness::EndRun();
  });
  EXPECT_NE(0u, first);
  EXPECT_NE(0u, second);
  EXPECT_TRUE(app.events.empty());
}

// Command types the worker does not know are dropped; the camera start
// after them reaches the camera manager with no start record, and its
// outcome is traced; a start sends no result.
TEST(DevCamera, UnknownCommandsAreDroppedAndTheCameraStarts) {
  static bool started = false;
  NotifyTrace app;
  std::vector<AvCamMgrCall> calls;
  RunInKernel([&] {
    StartCamera();
    devtest::ListenByName("CamApp", &app);
    const HEventHandler me = WmGetEventHandlerByName("CamApp");
    char name[] = "/extfs/Media/Photos/C.jpg";
    for (INT8 type :
         {INT8(0), INT8(DEV_CAMERA_ASYNCH_CMD_MAX), INT8(DEV_CAMERA_ASYNCH_CMD_INVALID)}) {
      DevCameraAsynchCmdMsg m = SaveCommand(name, me);
      m.cmdType = DevCameraAsynchCmdType(type);
      TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    }
    DevCameraAsynchCmdMsg start = SaveCommand(nullptr, me);
    start.cmdType = DEV_CAMERA_ASYNCH_CMD_CAMERA_START;
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&start)));  // no camera port: fails
    Settle();
    EXPECT_TRUE(Logged("CameraAsynchTask: Fail to AvStartCamera"));
    AvCamMgrSetStartHandler([](void* p, UINT32, UINT32) -> BOOL {
      started = p == nullptr;
      return TRUE;
    });
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&start)));
    Settle();
    EXPECT_TRUE(Logged("CameraAsynchTask: Succeed to AvStartCaemra"));
    calls = AvCamMgrCalls();
    EXPECT_FALSE(Exists("/Media/Photos/C.jpg"));
    harness::EndRun();
  });
  EXPECT_TRUE(started);
  ASSERT_EQ(2u, calls.size());
  for (const AvCamMgrCall& c : calls) {
    EXPECT_EQ(AvCamMgrCall::kStart, c.kind);
    EXPECT_TRUE(c.startParamNull);
  }
  EXPECT_EQ(FALSE, calls[0].result);
  EXPECT_EQ(TRUE, calls[1].result);
  EXPECT_TRUE(app.events.empty());
}

// A file name no longer than the volume prefix gives an empty media-index
// path; a long one is cut to the path buffer.
TEST(DevCamera, MediaIndexPathDropsTheVolumePrefix) {
  RunInKernel([] {
    StartCamera();
    char shortName[] = "/extfs";
    DevCameraAsynchCmdMsg m = SaveCommand(shortName, INVALID_HOBJ);
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    std::string longName = "/extfs/Media/" + std::string(300, 'x');
    m = SaveCommand(longName.data(), INVALID_HOBJ);
    TASK_ASSERT(ASSERT_TRUE(DevAsynchTaskStart(&m)));
    Settle();
    EXPECT_TRUE(Logged("CameraAsynchTask -MxSvcStartRegisterTransaction is failed[]\n"));
    const std::string cut = "/Media/" + std::string(DEV_CAMERA_ASYNCH_PATH_MAX - 7, 'x');
    EXPECT_TRUE(
        Logged("CameraAsynchTask -MxSvcStartRegisterTransaction is successed[" + cut + "]\n"));
    harness::EndRun();
  });
}

}  // namespace
