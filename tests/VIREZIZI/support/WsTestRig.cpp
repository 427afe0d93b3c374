// The widget test rig (see WsTestRig.h).
#include "WsTestRig.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "BoardFlash.h"
#include "CWsWinSet.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "Golden.h"
#include "LfsFileSys.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "MmuPaging.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "OemFmLFS.h"
#include "OemFmRFS.h"
#include "OsAL.h"
#include "RsrcMgr.h"
#include "ShardSetUp.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WsComponent.h"
#include "wmpaged/WmPaged.h"

namespace wstest {

// WsTestRigProcs.cpp (the flat window interface's header and the resource
// manager's name the screens differently, so they stay in separate files).
BOOL InstallWindowProcs();

namespace {

using Bytes = std::vector<UINT8>;

int g_state = 0;  // the WindowSet handler's state record (its address is what counts)
HEventHandler g_handler = INVALID_HOBJ;
BOOL g_startResult = FALSE;
std::function<void()> g_body;
HSemaphore g_bodyDone = INVALID_HOBJ;  // signalled when the body on "Orvel" returns
RigOptions g_options;

BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kAcceptAllMap[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

// A file the build wrote beside the image volumes, read whole; false when
// it cannot be read.
bool ReadBuildFile(const std::string& name, Bytes* out, std::string* why) {
  const std::string path = std::string(HANDSET_IMAGE_DIR) + "/" + name;
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) {
    *why = "missing " + path;
    return false;
  }
  out->assign((size_t)f.tellg(), 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(out->data()), (std::streamsize)out->size());
  if (!f) *why = "cannot read " + path;
  return bool(f);
}

Bytes BuildFile(const std::string& name) {
  Bytes b;
  std::string why;
  EXPECT_TRUE(ReadBuildFile(name, &b, &why)) << why;
  return b;
}

std::unique_ptr<hostnand::NandChip> g_chip;

// The board as every case starts it: the chip formatted with every
// partition writable and the volumes as the build packed them (the same
// packer and parameters as the handset's factory download), not packed
// again for every case. The board is plain host state (the chip model and
// the flash library's tables; no kernel task, no memory-map region), so a
// shard makes it once before forking its cases (PrepareBoard); a plain run
// makes it in each case.
void LayBoard() {
  g_chip = boardflash::MakeFormatted(/*bAllWritable=*/true);
  boardflash::Write(LFS_DATA_COMP_FLASH_ADDR, BuildFile("System.pack"));
  boardflash::Write(LFS_RSRC_COMP_FLASH_ADDR, BuildFile("SystemQVX.pack"));
}

enum class Prepared { kNo, kReady, kUsed, kFailed };
Prepared g_prepared = Prepared::kNo;
std::string g_prepareFailure;

// The shard set-up step: LayBoard's work, checked without GoogleTest. It
// runs before any test, so what it would have recorded in the test capture
// (reports, debug or UART lines) counts as a failure too: a case must see
// all of its own.
void PrepareBoard() {
  std::string why;
  g_chip = boardflash::TryMakeFormatted(/*bAllWritable=*/true, &why);
  const std::pair<const char*, UINT32> volumes[] = {{"System.pack", LFS_DATA_COMP_FLASH_ADDR},
                                                    {"SystemQVX.pack", LFS_RSRC_COMP_FLASH_ADDR}};
  for (const auto& [name, addr] : volumes) {
    Bytes b;
    if (why.empty() && ReadBuildFile(name, &b, &why)) why = boardflash::TryWrite(addr, b);
  }
  if (why.empty() && !(capture::Reports().empty() && capture::DebugLines().empty() &&
                       capture::UartLines().empty()))
    why = "the set-up printed or reported: " + std::to_string(capture::Reports().size()) +
          " report(s), " + std::to_string(capture::DebugLines().size()) + " debug line(s), " +
          std::to_string(capture::UartLines().size()) + " UART line(s)";
  g_prepared = why.empty() ? Prepared::kReady : Prepared::kFailed;
  g_prepareFailure = why;
}

[[maybe_unused]] const bool kPrepareRegistered = harness::AddShardStep(PrepareBoard);

void LayImages() {
  if (g_prepared == Prepared::kReady) {
    // This process's own copy of the shard's board, used by its first boot.
    g_prepared = Prepared::kUsed;
  } else if (g_prepared == Prepared::kFailed) {
    ADD_FAILURE() << "the shard's board set-up failed: " << g_prepareFailure;
    return;
  } else {
    LayBoard();
  }
  // The memory map (memfd-backed regions) is the case's own: booted here,
  // after the board (the flash library does not use it).
  ASSERT_TRUE(OemDevCpuBootMmu());
}

void MountVolumes() {
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume keeps its files
  TASK_ASSERT(ASSERT_TRUE(OemFmLfsRegister()));
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(OemFmRfsCreateDir("/Theme", FM_PARTITION_RFS_A)));
  for (const char* d : {"/System", "/SystemQVX", "/Media"})
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d);
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/System", nullptr, FM_FS_LFS, FM_PARTITION_LFS_C, &vol)));
  TASK_ASSERT(
      ASSERT_TRUE(FmMountVolume("/SystemQVX", nullptr, FM_FS_LFS, FM_PARTITION_LFS_B, &vol)));
}

void OrvelEntry(DWORD) {
  g_handler = WmCreateEventHandler("WindowSet", reinterpret_cast<WmState*>(&g_state), kAcceptAllMap,
                                   INVALID_HOBJ, EM_EH_CREATE_START);
  WmSetCurrentEventHandler(g_handler);
  if (g_options.startLibrary) {
    // As the widget set's component does before the library start: the NV
    // start-up rule, which on this fresh NV writes the layout profile (the
    // bitmap file names the popups and message boxes draw their frames
    // and buttons from), the skin colour and the profile version.
    __WsSetResotreResetNV();
    if (g_options.failWindowMutex) WmPagedTestSeamFailMutexCreate(TRUE);
    g_startResult = CWsLibStartWinSet();
    WmPagedTestSeamFailMutexCreate(FALSE);
  }
  // The graphics core starts on first use; started here, its base surfaces
  // belong to the platform like everything above.
  _WmGrpInitGraphics();
  // What the platform and the library hold from here on is theirs.
  harness::MarkHeapBaseline();
  g_body();
  OsSignalSemaphore(g_bodyDone);
}

}  // namespace

KnStopReason RunWidgetRig(std::function<void()> body, RigOptions options) {
  g_options = options;
  g_body = std::move(body);
  g_handler = INVALID_HOBJ;
  g_startResult = FALSE;
  g_bodyDone = INVALID_HOBJ;
  capture::Install();
  capture::InstallCheckpoints();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  LayImages();
  PanelReset();
  AppSndRecordClear();
  return RunInKernel([] {
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    _SysResetConfigParams();  // the compiled-in configuration (displays 240 x 320, 128 x 128)
    TASK_ASSERT(ASSERT_TRUE(
        OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback))));
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_NE(
        OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr),
        INVALID_HOBJ));
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    _SysSetDllSbResolver(AnyModuleHasNoOwnData);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_WINSET].debugCases = 0xFFFF;
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    MountVolumes();
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(RsrcDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    // The soft timers (window-system timers ride on them) and their driver.
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    TASK_ASSERT(ASSERT_TRUE(Mgr()->InitWindowManager()));
    TASK_ASSERT(ASSERT_TRUE(__WmInstallGraphicsHooks()));
    // The event loop's window procedures: injected keys and touches reach
    // the windows' listeners as on the handset.
    TASK_ASSERT(ASSERT_TRUE(InstallWindowProcs()));
    g_bodyDone = OsCreateSemaphore("RigBodyDone", 0);
    TASK_ASSERT(ASSERT_NE(g_bodyDone, INVALID_HOBJ));
    HTask t = OsCreateTask("Orvel", kOrvelPriority, nullptr, 64 * 1024, OrvelEntry,
                           DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
    OsStartTask(t);
    // The run's body ends with the body on "Orvel", so the end-of-body
    // checks see what that body left (a body that never returns leaves
    // every task waiting: the run stops as a deadlock).
    OsWaitSemaphore(g_bodyDone, OS_WAIT_FOREVER);
  });
}

BOOL StartResult() { return g_startResult; }
HEventHandler WindowSetHandler() { return g_handler; }
WmState* WindowSetState() { return reinterpret_cast<WmState*>(&g_state); }
VEZU::CWmWindowManager* Mgr() { return VEZU::CWmWindowManager::GetInstance(); }

BOOL Key(UINT16 type, UINT16 keyCode) { return wminput::InjectKey(type, keyCode); }
BOOL Touch(const wminput::TouchEvent& t) { return wminput::InjectTouch(t); }

UINT32 NowMs() { return SysGetTick(); }

void AdvanceMs(UINT32 ms) {
  const UINT32 start = SysGetTick();
  for (;;) {
    const UINT32 passed = SysGetTick() - start;
    if (passed >= ms) break;
    WmEvent event;
    if (WmReceiveEvent(ms - passed, &event, nullptr)) WmProcessEvent(&event);
  }
}

BOOL NotifySpy::Notify(WmState* pState, const WmEvent& event) {
  records.push_back(NotifyRecord{event.notify.hDestWindow, event.notify.hSrcWindow,
                                 event.notify.nType, event.notify.nSubType, event.notify.param1,
                                 event.notify.param2});
  return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
}

std::vector<AppSndRecord> Sounds() {
  std::vector<AppSndRecord> out;
  for (size_t i = 0; i < AppSndRecordCount(); ++i) out.push_back(*AppSndRecordAt(i));
  return out;
}

std::vector<std::string> WsLines(const std::string& text) {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLines())
    if ((l.module == MID_WINSET || l.module == MID_EXCEPTION) &&
        l.message.find(text) != std::string::npos)
      out.push_back(l.message);
  return out;
}

std::vector<std::string> Checkpoints(const std::string& text) {
  std::vector<std::string> out;
  for (const capture::CheckpointLine& l : capture::Checkpoints())
    if (l.line.find(text) != std::string::npos) out.push_back(l.line);
  return out;
}

std::vector<capture::Report> ReportsWith(int kind, const std::string& expression) {
  std::vector<capture::Report> out;
  for (const capture::Report& r : capture::ReportsOfKind(kind))
    if (r.expression == expression) out.push_back(r);
  return out;
}

int LiveHeapBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

void InstallFileSystemTheme(const char* file, INT32 dropId, UINT32* pEntries) {
  const std::string name = file;
  const HFile in = FmOpenFile(("/System/Rsrc/Bmp/Black/WinSet/" + name).c_str(), FM_READ);
  ASSERT_NE(in, INVALID_HOBJ) << file;
  std::vector<UINT8> bytes;
  UINT8 chunk[512];
  UINT32 got = 0;
  while (FmReadFile(in, chunk, sizeof(chunk), &got) && got > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  FmCloseFile(in);
  ASSERT_GT(bytes.size(), 16u);
  // Entry table: a count at 8, 16-byte entries from 16, each starting with
  // the id (little-endian).
  const UINT32 count = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | (UINT32)bytes[11] << 24;
  ASSERT_GE(bytes.size(), 16 + 16 * (size_t)count);
  if (pEntries != nullptr) *pEntries = count;
  if (dropId >= 0) {
    bool found = false;
    for (UINT32 i = 0; i < count; ++i) {
      UINT8* e = &bytes[16 + 16 * i];
      if ((INT32)(e[0] | e[1] << 8 | e[2] << 16 | (UINT32)e[3] << 24) == dropId) {
        e[0] = 99;
        e[1] = e[2] = e[3] = 0;
        found = true;
      }
    }
    ASSERT_TRUE(found) << file << " has no piece " << dropId;
  }
  FmCreateDir("/Theme/Blue");
  FmCreateDir("/Theme/Blue/WinSet");
  const HFile out = FmCreateFile(("/Theme/Blue/WinSet/" + name).c_str(), FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(out, INVALID_HOBJ);
  ASSERT_TRUE(FmWriteFile(out, bytes.data(), (UINT32)bytes.size()));
  FmCloseFile(out);
  ASSERT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_FS));
}

std::vector<PanelUpdate> PanelLog() { return PanelUpdates(); }
void ClearPanelLog() { PanelClearUpdates(); }

std::string SnapPanel(const std::string& name) {
  const char* env = std::getenv("HANDSET_RIG_PNG");
  if (env == nullptr || std::strcmp(env, "1") != 0) return "";
  const std::string path = golden::OutputDir() + "/" + name + ".png";
  return PanelWritePng(path) ? path : "";
}

::testing::AssertionResult PanelMatches(const std::string& goldenPath) {
  return golden::MatchRgb565(goldenPath, PanelFrameData(), PANEL_WIDTH, PANEL_HEIGHT);
}

::testing::AssertionResult GcMatches(const std::string& goldenPath, HGC hGC, int w, int h) {
  std::vector<uint16_t> pixels((size_t)w * (size_t)h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLOR32 c = 0;
      WmGetPixel(hGC, x, y, &c);
      pixels[(size_t)y * (size_t)w + (size_t)x] = (uint16_t)c;
    }
  return golden::MatchRgb565(goldenPath, pixels.data(), w, h);
}

}  // namespace wstest
