// The start-up: a normal boot through the three entry points to the main
// loop, checked against the component start order table and, after a
// scripted power-off, the deletion order table; the factory file-system
// path with and without a main volume; the factory markers; the memory-dump
// descriptor; the bounded path join of the folder walks; the components of
// the start order found in the class registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "FmAsyncAPI.h"
#include "FmStorage.h"
#include "Kelda4MmcCommand.h"
#include "NandFlash.h"
#include "OsAL.h"
#include "Registry.h"
#include "StTestSupport.h"
#include "Utility.h"
#include "Zoze_driver_usb.h"
#include "appmgr/AppMgr.h"
#include "board/Board.h"
#include "board/BoardKitDrivers.h"
#include "board/BoardPower.h"
#include "drvkit/DrvKit.h"
#include "orvel_hooks.h"
#include "paged/StartOrderServices.h"
#include "sdcard/SdCard.h"

using namespace sttest;

namespace {

// Lines of the boot log from `from` (exclusive) up to `to` (exclusive).
std::vector<std::string> Between(const std::string& from, const std::string& to) {
  std::vector<std::string> out;
  bool in = from.empty();
  for (const std::string& l : BootLog()) {
    if (in && l == to) break;
    if (in) out.push_back(l);
    if (l == from) in = true;
  }
  return out;
}

// The marker's text: its bytes up to the first erased (0xFF) or NUL byte.
std::string ReadMarker(UINT32 addr) {
  char buf[32] = {};
  Flash_Read_Data(buf, addr, sizeof(buf));
  std::string out;
  for (char c : buf) {
    if (c == 0 || (UINT8)c == 0xFF) break;
    out += c;
  }
  return out;
}

void BootToMainLoop() {
  orvelInitHeap();
  orvelTaskPreInit();
  orvelMain();
  OsSleep(3000);                // "Orvel" runs its start order and enters the main loop
  harness::MarkHeapBaseline();  // what the started system holds lives for the run
}

// Boots the board (a main volume, no image volumes, whose mounts are
// reported) to the main loop, runs `afterBoot`, shuts down and expects the
// power to go off.
void BootToMainLoopAndPowerOff(const std::function<void()>& afterBoot) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  KnStopReason r = RunBoot(KN_STOP_POWER_OFF, [&] {
    BootToMainLoop();
    afterBoot();
    BmShutdown();
    OsSleep(60000);
    ADD_FAILURE() << "the shutdown did not power off";
    KnStop(KN_STOP_FAULT, "no power-off");
  });
  EXPECT_EQ(r, KN_STOP_POWER_OFF);
}

}  // namespace

TEST(StartUp, NormalBootFollowsTheStartOrderAndShutsDownInOrder) {
  BootToMainLoopAndPowerOff([] {
    EXPECT_EQ(OsGetTaskByName("GhostTMC"), 0);  // the start-up task is row 0
    EXPECT_EQ(OsGetTaskByName("Orvel"), ghOrvelTask);
    EXPECT_EQ(OsGetTaskPriority(ghOrvelTask), NIMB_TASK_PRI_ORVEL);
    EXPECT_EQ(OsGetTaskPriority(OsGetTaskByName("PointUI")), NIMB_TASK_PRI_POINTUI);
    EXPECT_EQ(OsGetTaskPriority(OsGetTaskByName("OemBluetoothTask")), NIMB_TASK_PRI_BLUETOOTH);
    EXPECT_NE(OsGetTaskByName("WDOG"), INVALID_HOBJ);
    EXPECT_EQ(SysGetModuleStatus(MID_FILEMGR), SYS_MODULE_STATUS_INITIALIZED);
    EXPECT_EQ(SysGetModuleStatus(MID_REGMGR), SYS_MODULE_STATUS_INITIALIZED);
    EXPECT_EQ(SysGetModuleStatus(MID_BOOTMGR), SYS_MODULE_STATUS_INITIALIZED);
    EXPECT_TRUE(bBmNvInitailized);
    EXPECT_TRUE(gMmcOnceInit);
    EXPECT_TRUE(gbMmcIoCtlEnabled);
    EXPECT_TRUE(gbSaveDebugInfoavailable);
    EXPECT_STREQ(_BmGetConfigFile(), "/Debug/NimbConfig.txt");
    // Every component of the start order is in the class registry, where
    // the later ones and the applications find it.
    for (ECOMCLSID id :
         {CID_UART, CID_USB, CID_BLUETOOTH, CID_RSRCMGR, CID_LCD, CID_KEYPAD, CID_SOUND, CID_SIM,
          CID_CONNMGR, CID_PROTOMGR, CID_SOCKET, CID_HTTP, CID_WAP, CID_MTP, CID_UMS, CID_CTSVC,
          CID_ORGSVC, CID_CALLLOGSVC, CID_BOOTMGR})
      EXPECT_NE(EcomFactory[id - CID_BASE].pClass, nullptr) << std::hex << id;
    // The boot manager sees the application manager's incoming-call screen.
    EXPECT_FALSE(BmIsIncomingCallPopupState());
    EXPECT_TRUE(AmSetNotifyStateByScreen(0, 3, 1));
    EXPECT_TRUE(BmIsIncomingCallPopupState());
    EXPECT_TRUE(AmSetNotifyStateByScreen(0, 3, 0));
    // The registry works over the mounted main volume.
    HReg h = RegLoad("/boot.ini", REG_LOAD_WRITE);
    EXPECT_NE(h, INVALID_HOBJ);
    EXPECT_TRUE(RegSetInt(h, "boot", "count", 1) && RegFlush(h) && RegUnload(h));
    EXPECT_EQ(ReadFile("/boot.ini"), "[boot]\ncount=1\n");
  });

  // The entry points and the early start-up on the normal path.
  std::vector<std::string> early = {
      "orvelInitHeap: MemMgr created.", "orvelTaskPreInit: early start-up.",
      "OrvelTask: AnsiC created.", "OrvelTask: SysBase created.", "OrvelTask: OSAL created.",
      "OrvelTask: Uart created.", "OrvelTask: USB created.", "OrvelTask: Bluetooth created.",
      "OrvelTask: DiagMgr created.", "OrvelTask: EventMgr created.", "OrvelTask: AV created.",
      "OrvelTask: StartupAni created.", "OrvelTask: Clock created.", "OrvelTask: Led created.",
      "OrvelTask: Flip created.", "OemBmPreInitOrvelTask: normal path.",
      "OrvelTask: FileMgr created.", "OrvelTask: main volume mounted.",
      "OrvelTask: image volume /System not mounted.",
      "OrvelTask: image volume /SystemQVX not mounted.", "OrvelTask: PhoneStatus created.",
      "OrvelTask: Vibrator created.", "OrvelTask: NvMgr created.", "OrvelTask: ImgCodec created.",
      "OrvelTask: TimeMgr created.", "OrvelTask: FileMgr started.",
      "OrvelTask: RAM volume mounted.", "OrvelTask: RegMgr created.", "orvelMain: boot.",
      "BmBoot: Initializing Orvel...", "__BmDispatchTasks: Orvel created.",
      // "Orvel" sleeps 50 ms before its first row
      "__BmDispatchTasks: PointUI created.", "__BmDispatchTasks: OemBluetoothTask created."};
  EXPECT_EQ(Between("", "OrvelTask: SoftwareTimer created."), early);
  EXPECT_EQ(LinesStartingWith("__BmDispatchTasks: "),
            (std::vector<std::string>{"__BmDispatchTasks: Orvel created.",
                                      "__BmDispatchTasks: PointUI created.",
                                      "__BmDispatchTasks: OemBluetoothTask created."}));

  // The main task's lines are exactly the start order table, then the loop.
  int count = 0;
  const StCreateStep* order = _StGetStartOrder(&count);
  std::vector<std::string> expected;
  for (int i = 0; i < count; ++i)
    expected.push_back(std::string("OrvelTask: ") + order[i].printedName + ".");
  expected.push_back("OrvelTask: WmMainLoop.");
  std::vector<std::string> orvel;
  for (const std::string& l :
       Between("__BmDispatchTasks: Orvel created.", "BmShutdown: Starting shutdown..."))
    if (l.rfind("OrvelTask: ", 0) == 0) orvel.push_back(l);
  EXPECT_EQ(orvel, expected);
  // The order itself: later components find earlier ones while they are
  // created, and the boot manager starts only once every service exists.
  EXPECT_EQ(expected, (std::vector<std::string>{
                          "OrvelTask: SoftwareTimer created.",
                          "OrvelTask: debug configuration checked.",
                          "OrvelTask: Cmp created.",
                          "OrvelTask: Utility created.",
                          "OrvelTask: AV started.",
                          "OrvelTask: H32x created.",
                          "OrvelTask: debug configuration read.",
                          "OrvelTask: DB2 schema checked.",
                          "OrvelTask: Db2Mgr created.",
                          "OrvelTask: Security created.",
                          "OrvelTask: Spki created.",
                          "OrvelTask: DllMgr created.",
                          "OrvelTask: RsrcMgr created.",
                          "OrvelTask: LCD created.",
                          "OrvelTask: Keypad created.",
                          "OrvelTask: Wm created.",
                          "OrvelTask: Wme created.",
                          "OrvelTask: LCD type set.",
                          "OrvelTask: AppMgr created.",
                          "OrvelTask: Loc created.",
                          "OrvelTask: AppUiSvc created.",
                          "OrvelTask: AppSnd created.",
                          "OrvelTask: Sound created.",
                          "OrvelTask: MxSvc2 created.",
                          "OrvelTask: ImgSvc created.",
                          "OrvelTask: MMSvc created.",
                          "OrvelTask: MpSvc created.",
                          "OrvelTask: WDOG created.",
                          "OrvelTask: SIM created.",
                          "OrvelTask: SList created.",
                          "OrvelTask: Tapi created.",
                          "OrvelTask: ConnMgr created.",
                          "OrvelTask: ProtoMgr created.",
                          "OrvelTask: Socket created.",
                          "OrvelTask: HTTP created.",
                          "OrvelTask: WAP created.",
                          "OrvelTask: Push created.",
                          "OrvelTask: SSL created.",
                          "OrvelTask: MTP created.",
                          "OrvelTask: UMS created.",
                          "OrvelTask: DevWlan created.",
                          "OrvelTask: ContSvc created.",
                          "OrvelTask: CtSvc created.",
                          "OrvelTask: SettingSvc created.",
                          "OrvelTask: MxSvc created.",
                          "OrvelTask: KJxSvc created.",
                          "OrvelTask: DB updated.",
                          "OrvelTask: OrgSvc created.",
                          "OrvelTask: VData created.",
                          "OrvelTask: Xml created.",
                          "OrvelTask: BrSvc created.",
                          "OrvelTask: Prov created.",
                          "OrvelTask: ClogSvc created.",
                          "OrvelTask: UlogSvc created.",
                          "OrvelTask: ThemeParser created.",
                          "OrvelTask: PshSvc created.",
                          "OrvelTask: SsSvc created.",
                          "OrvelTask: CallCommonSvc created.",
                          "OrvelTask: VoiceCallSvc created.",
                          "OrvelTask: VideoCallSvc created.",
                          "OrvelTask: Cphs created.",
                          "OrvelTask: BtSvc created.",
                          "OrvelTask: IdleSvc created.",
                          "OrvelTask: PhlSvc created.",
                          "OrvelTask: RSEngSvc created.",
                          "OrvelTask: SnsSvc created.",
                          "OrvelTask: BootMgr created.",
                          "OrvelTask: DllMgr event handler created.",
                          "OrvelTask: BootMgr started.",
                          "OrvelTask: browser tables set up.",
                          "OrvelTask: Plugin created.",
                          "OrvelTask: debug relay started.",
                          "OrvelTask: WmMainLoop.",
                      }));
  // The paged services were reached in that order, through their entries.
  std::vector<std::string> paged = StartOrderPagedCalls();
  const std::vector<std::string> wantPaged = {"AvDispatch 0",
                                              "CmpDispatch 0",
                                              "AvDispatch 2",
                                              "H32xDispatch 0",
                                              "SecurityDispatch 0",
                                              "SpkiDispatch 0",
                                              "WmeDispatch 0",
                                              "AmDispatch 0",
                                              "LocDispatch 0",
                                              "AppUiSvcDispatch 0",
                                              "AppSndDispatch 0",
                                              "MxSvcDispatch2 0",
                                              "ImgSvcDispatch 0",
                                              "MMSvcDispatch 0",
                                              "MpSvcDispatch 0",
                                              "TapiDispatch 0",
                                              "DevWlanDispatch 0",
                                              "ContSvcDispatch 0",
                                              "SettingSvcDispatch 0",
                                              "MxSvcDispatch 0",
                                              "KJxSvcDispatch 0",
                                              "VDataDispatch 0",
                                              "XmlDispatch 0",
                                              "BrSvcDispatch 0",
                                              "ProvDispatch 0",
                                              "ClogSvcDispatch 0",
                                              "ThemeParserDispatch 0",
                                              "PshSvcDispatch 0",
                                              "SsSvcDispatch 0",
                                              "CallCommonSvcDispatch 0",
                                              "VoiceCallSvcDispatch 0",
                                              "VideoCallSvcDispatch 0",
                                              "CphsDispatch 0",
                                              "BtSvcDispatch 0",
                                              "IdleSvcDispatch 0",
                                              "PhlSvcDispatch 0",
                                              "RSEngSvcDispatch 0",
                                              "SnsSvcDispatch 0",
                                              "BrCoreSetupTables",
                                              "PluginDispatch 0",
                                              "RbBindToUSB",
                                              "RbBindToUART",
                                              "RbInit"};
  // (The database steps' calls lie between them; only the entries count here.)
  std::vector<std::string> entries;
  for (const std::string& c : paged)
    if (c.find("Dispatch") != std::string::npos || c.rfind("Rb", 0) == 0 ||
        c == "BrCoreSetupTables")
      entries.push_back(c);
  entries.resize(std::min(entries.size(), wantPaged.size()));
  EXPECT_EQ(entries, wantPaged);
  // The end of the start: no card in the slot, the touch controller set up.
  EXPECT_EQ(LinesStartingWith("MMC is not detected in booting sequence").size(), 1u);
  std::vector<std::string> kit = BoardKitDriverCalls();
  EXPECT_NE(std::find(kit.begin(), kit.end(), "tsp-init"), kit.end());

  // Shutdown deletes the components in the deletion order table.
  int deleteCount = 0;
  const BmDeleteStep* del = _BmGetDeleteOrder(&deleteCount);
  std::vector<std::string> deletions;
  for (int i = 0; i < deleteCount; ++i)
    if (del[i].printedName != nullptr)
      deletions.push_back(std::string("OemBmShutdown: ") + del[i].printedName + " deleted.");
  // Every component the start created, in the power-off order.
  const char* const names[] = {
      "Plugin",    "CmpMgr",   "Utility",  "ContSvc",      "CtSvc",        "SettingSvc",
      "MxSvc",     "KJxSvc",   "OrgSvc",   "ClogSvc",      "UlogSvc",      "ThemeSvc",
      "BrSvc",     "PshSvc",   "SsSvc",    "VoiceCallSvc", "VideoCallSvc", "CallCommonSvc",
      "CPHS",      "BtSvc",    "IdleSvc",  "PhoneLockSvc", "MMSvc",        "MxSvc in NimbMmSvc",
      "ImgSvc",    "MpSvc",    "RsEngSvc", "MsgSvc",       "AvMedia",      "ConnMgr",
      "Socket",    "ProtoMgr", "TAPI",     "MTP",          "UMS",          "VEZU",
      "GWESME",    "BootMgr",  "DllMgr",   "Db2Mgr",       "NvMgr",        "FileMgr",
      "UART, USB", "OSAL"};
  std::vector<std::string> wantDeletions;
  for (const char* n : names)
    wantDeletions.push_back(std::string("OemBmShutdown: ") + n + " deleted.");
  EXPECT_EQ(deletions, wantDeletions);
  EXPECT_EQ(ghMutexSList, INVALID_HOBJ);  // deleted after the telephony service
  // The media service's player and recorder were cleaned up first.
  std::vector<std::string> all = StartOrderPagedCalls();
  auto at = [&](const char* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
  EXPECT_LT(at("AvCleanupPlayer"), at("PluginDispatch 1"));
  EXPECT_LT(at("AvCleanupRecorder"), at("PluginDispatch 1"));
  // The keypad is deleted after the table, once the display is off.
  deletions.push_back("OemBmShutdown: DevKeypad deleted.");
  EXPECT_EQ(LinesStartingWith("OemBmShutdown: "), deletions);
  EXPECT_EQ(SysGetModuleStatus(MID_FILEMGR), SYS_MODULE_STATUS_TERMINATED);
  EXPECT_EQ(SysGetModuleStatus(MID_OSAL), SYS_MODULE_STATUS_TERMINATED);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_POWER_OFF);
}

// A master reset that a power cut interrupted left its marker: the normal
// path has the settings service finish it and resets before any card or
// RAM volume is mounted.
TEST(StartUp, InterruptedMasterResetIsFinishedAndResets) {
  capture::ExpectReports(ASSERTION_ASSERT);
  capture::ExpectReports(ASSERTION_CHECK);
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  PutStandInFile("/FullResetLogFile", "");
  KnStopReason r = RunBoot(KN_STOP_RESET, [] {
    orvelInitHeap();
    orvelTaskPreInit();
    ADD_FAILURE() << "the early start-up returned";
  });
  EXPECT_EQ(r, KN_STOP_RESET);
  std::vector<std::string> calls = StartOrderPagedCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SettingSvcRestoreFullReset"), calls.end());
  EXPECT_EQ(StandInFile("/FullResetLogFile"), "<absent>");
  EXPECT_TRUE(LinesStartingWith("OrvelTask: RAM volume").empty());
  EXPECT_TRUE(LinesStartingWith("OrvelTask: RegMgr").empty());
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND), BM_COLD_RESET_NORMAL_MC + 1u);
}

// A paged service whose creation fails is an "ASSERTION_CHECK" report with
// the call as written, and the start goes on to the main loop.
TEST(StartUp, FailedPagedCreationIsReportedAndTheStartGoesOn) {
  capture::ExpectReports(ASSERTION_ASSERT);
  capture::ExpectReports(ASSERTION_CHECK);
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  StartOrderPagedFail("RSEngSvcDispatch");
  StartOrderPagedFail("TapiDispatch");
  KnStopReason r = RunBoot([] {
    BootToMainLoop();
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  std::vector<std::string> checks;
  for (const capture::Report& rep : capture::ReportsOfKind(ASSERTION_CHECK))
    if (rep.expression.find("Disp") != std::string::npos) checks.push_back(rep.expression);
  EXPECT_EQ(checks, (std::vector<std::string>{"TapiDispatch(DLL_CREATE, 0, 0, NULL)",
                                              "RSEngSvcDispatch(DLL_CREATE,0,0,NULL)"}));
  EXPECT_TRUE(LinesStartingWith("OrvelTask: Tapi created.").empty());
  EXPECT_EQ(LinesStartingWith("OrvelTask: WmMainLoop.").size(), 1u);
}

// The boot loader asks for factory production: the early start-up opens
// the factory PC connection and sets the mode (the animation is not
// started then).
TEST(StartUp, FactoryProductionStatusOpensTheFactoryConnection) {
  capture::ExpectReports();
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  BoardSetRetainedWord(ST_RETAINED_FACTORY_PRODUCTION, 1);
  KnStopReason r = RunBoot([] {
    orvelInitHeap();
    EXPECT_TRUE(orvelTaskPreInit());
    EXPECT_TRUE(is_fpm);
    EXPECT_TRUE(BmGetFactoryProductionMode());
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// A card in the slot at the start: the driver's detection, registered in
// the early start-up, sees it and the main task announces it to the file
// manager with card I/O control enabled.
TEST(StartUp, CardInTheSlotIsDetectedAtTheEndOfTheStart) {
  capture::ExpectReports();
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  const std::string image = ::testing::TempDir() + "stcard-" + std::to_string(getpid()) + ".img";
  std::unique_ptr<hostsd::SdCard> card = hostsd::SdOpenOrCreateImage(image, 8u << 20);
  ASSERT_NE(card, nullptr);
  hostsd::SdSetBoardCard(card.get());
  KnStopReason r = RunBoot([] {
    BootToMainLoop();
    EXPECT_TRUE(gbMmcIoCtlEnabled);
    EXPECT_EQ(mmc_detection(), 1u);
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  hostsd::SdSetBoardCard(nullptr);
  card.reset();
  std::remove(image.c_str());
  EXPECT_EQ(LinesStartingWith("MMC is detected in booting sequence").size(), 1u);
  EXPECT_TRUE(LinesStartingWith("MMC is not detected").empty());
}

// The start-up forbids deep sleep for the boot and the display through the
// baseband's deep-sleep vote, and hands that vote to the boot manager: once
// the main loop has released the boot's hold, the display's sleep allows
// the chip's deep sleep and its wake-up forbids it again.
TEST(StartUp, SleepRequestsReachTheBasebandDeepSleepVote) {
  capture::ExpectReports();
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  KnStopReason r = RunBoot([] {
    BootToMainLoop();
    EXPECT_EQ(gBmAllowModemSleep, BM_AMS_LCD);
    EXPECT_EQ(BootStatus, 0);  // the boot's hold was released by the main loop
    EXPECT_FALSE(DrvKitDeepSleepAllowed());
    OemBmSleep(BM_CPU_APP);
    EXPECT_EQ(gBmAllowModemSleep, 0u);
    EXPECT_TRUE(DrvKitDeepSleepAllowed());
    OemBmWakeUp(BM_CPU_APP);
    EXPECT_FALSE(DrvKitDeepSleepAllowed());
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// Above debug level 0 the power-off writes its record through the file
// manager onto the main volume.
TEST(StartUp, PowerOffWritesTheRecordOnTheMainVolume) {
  BootToMainLoopAndPowerOff([] {
    // The file manager's open-entry printers reach the resource dumps.
    EXPECT_EQ(_DiagGetRsrcPrinter(DIAG_RSRC_FILE), _FmPrintFileInfo);
    EXPECT_EQ(_DiagGetRsrcPrinter(DIAG_RSRC_DIR), _FmPrintDirInfo);
    // Set after the start, which takes the level from the NV items.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    FmFileAttribute debugDir;
    EXPECT_TRUE(FmGetFileAttributes("/Debug", &debugDir));  // a folder of the default tree
  });
  std::string record = StandInFile("/Debug/PowerOffInfo.txt");
  EXPECT_EQ(record.rfind("Caller LR:0X", 0), 0u) << record;
  EXPECT_NE(record.find("CurTask:Orvel"), std::string::npos) << record;
  EXPECT_EQ(StandInFile("/Debug/PMUBuffer.bin").size(), 240u);
}

// The file manager reads and writes the device manager's phone status: a
// quota query on the card folder answers while the status says a card is
// there and fails as a removed volume once it says none, and a card
// removal run by the storage control records that no card is present; the
// storage diagnostics print through the quota manager.
TEST(StartUp, FileManagerUsesTheDeviceManagersPhoneStatus) {
  BootToMainLoopAndPowerOff([] {
    // Card states of PS_EXTSTORAGETYPE: none, inserting FAT16, inserting FAT32.
    constexpr int PSV_MMC_NONE = 0, PSV_MMC_INSERTING_FAT16 = 6, PSV_MMC_INSERTING_FAT32 = 7;
    FmQuotaStat quota;
    PhsSetStatus(PS_EXTSTORAGETYPE, PSV_MMC_INSERTING_FAT16);
    EXPECT_TRUE(FmGetQuotaStat("/Mount/Mmc", FM_DIR_TYPE, &quota));
    PhsSetStatus(PS_EXTSTORAGETYPE, PSV_MMC_NONE);
    EXPECT_FALSE(FmGetQuotaStat("/Mount/Mmc", FM_DIR_TYPE, &quota));
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
    PhsSetStatus(PS_EXTSTORAGETYPE, PSV_MMC_INSERTING_FAT32);
    EXPECT_NE(_FmIoCtl(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_STORAGE_OUT, nullptr), 0);
    EXPECT_EQ(PhsGetStatus(PS_EXTSTORAGETYPE), PSV_MMC_NONE);
    // The storage diagnostics reach the quota manager's entries.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    capture::Reset();
    _FmPrintQuotaInfo(SYS_DEBUG_ALL_MODULES, 0);
    bool quotaLine = false;
    for (const capture::DebugLine& l : capture::DebugLines())
      quotaLine |= l.message.rfind("__FmKelda4QuotaPrintInfo: ", 0) == 0;
    EXPECT_TRUE(quotaLine);
  });
}

// Without a main volume the file-system set-up cannot succeed: the marker
// stays, "Failed ! Retrying.." is shown and the phone resets, so the next
// start tries again.
TEST(StartUp, FactoryPathWithoutMainVolumeKeepsMarkerAndResets) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  capture::ExpectReports(ASSERTION_ASSERT, "pMutex->depth > 0");
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  capture::ExpectReports(ASSERTION_CHECK, "__OemBmMakeDefaultSizeINI()");
  capture::ExpectReports(ASSERTION_REQUIRE, "FlashBlockDeviceRead(0, 0, 1, pSectorbuf) == 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "currentTaskId != NU_NULL");
  MakeBoardNand({"Factory Format Needed"});
  _StSetFatPortRegistration(nullptr);  // no file system serves the main volume
  KnStopReason r = RunBoot(KN_STOP_RESET, [] {
    orvelInitHeap();
    orvelTaskPreInit();
    ADD_FAILURE() << "the factory path returned";
  });
  EXPECT_EQ(r, KN_STOP_RESET);
  EXPECT_NE(
      std::find(BootLog().begin(), BootLog().end(), "OemBmPreInitOrvelTask: Failed ! Retrying.."),
      BootLog().end());
  EXPECT_EQ(BoardGetRetainedWord(ST_RETAINED_DOWNLOAD_MODE), ST_DOWNLOAD_MODE_MAGIC);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND), BM_COLD_RESET_NORMAL_MC + 1u);
  EXPECT_EQ(ReadMarker(ST_FORMAT_MARKER_ADDR), "Factory Format Needed");
}

// With a main volume the factory path sets it up, writes the default
// contents sizes (64-bit sums, "0" for missing folders), erases the marker
// and resets.
TEST(StartUp, FactoryPathWritesContentSizesErasesMarkerAndResets) {
  // The board has no image volumes.
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  capture::ExpectReports(ASSERTION_ASSERT, "pMutex->depth > 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "FlashBlockDeviceRead(0, 0, 1, pSectorbuf) == 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "currentTaskId != NU_NULL");
  MakeBoardNand({"Factory Format Needed"});
  InstallMainVolumeStandIn();
  SetListing("/Exe", {{"a.bin", FM_FILE_TYPE, 1000}, {"sub", FM_DIR_TYPE, 0}});
  SetListing("/Exe/sub", {{"b.bin", FM_FILE_TYPE, 24}});
  SetListing("/Media", {{"big1", FM_FILE_TYPE, 3000000000u}, {"big2", FM_FILE_TYPE, 3000000000u}});
  KnStopReason r = RunBoot(KN_STOP_RESET, [] {
    orvelInitHeap();
    orvelTaskPreInit();
    ADD_FAILURE() << "the factory path returned";
  });
  EXPECT_EQ(r, KN_STOP_RESET);
  EXPECT_EQ(StandInFile("/DefaultContentsSize.ini"),
            "[/Exe]\n/Exe=1024\n[/Media]\n/Media=6000000000\n[/SystemFS/Media]\n"
            "/SystemFS/Media=0\n[/SystemFS/Exe]\n/SystemFS/Exe=0\n[/User/Mass/Java]\n"
            "/User/Mass/Java=0\n");
  EXPECT_NE(
      std::find(BootLog().begin(), BootLog().end(), "OemBmPreInitOrvelTask: Please Restart Now"),
      BootLog().end());
  EXPECT_EQ(ReadMarker(ST_FORMAT_MARKER_ADDR), "");  // erased: 0xFF bytes are not text
  EXPECT_EQ(BoardGetRetainedWord(ST_RETAINED_DOWNLOAD_MODE), ST_DOWNLOAD_MODE_MAGIC);
}

TEST(StartUp, FactoryMarkerTable) {
  struct Case {
    const char* format;
    const char* download;
    bool necessary;
    bool forTmc;
  } cases[] = {
      {"Factory Format Needed", nullptr, true, true},
      {"Factory Format Needed and more", nullptr, true, true},  // later bytes not compared
      {"Factory Format Neede!", nullptr, false, false},         // 21st character differs
      {"factory Format Needed", nullptr, false, false},
      {nullptr, nullptr, false, false},
      {"Factory Format Needed", "FactoryFs Downloading Started", true, true},
      {nullptr, "FactoryFs Downloading Starte", false, false},  // 28 of 29 characters
  };
  MakeBoardNand({});
  capture::Install();
  for (const Case& c : cases) {
    ASSERT_EQ(Flash_Erase(ST_FORMAT_MARKER_BLOCK, 1), 0);
    if (c.format != nullptr) {
      ASSERT_TRUE(WriteMarkerSector(ST_FORMAT_MARKER_ADDR, c.format));
    }
    if (c.download != nullptr) {
      ASSERT_TRUE(WriteMarkerSector(ST_DOWNLOAD_MARKER_ADDR, c.download));
    }
    EXPECT_EQ(OemBmIsFileSystemFormatNecessary() == TRUE, c.necessary) << c.format;
    EXPECT_EQ(OemBmIsFileSystemFormatNecessaryForTmc() == TRUE, c.forTmc) << c.format;
  }
}

// An interrupted factory download stops the phone: the check never returns.
TEST(StartUp, InterruptedDownloadStopsThePhone) {
  MakeBoardNand({nullptr, "FactoryFs Downloading Started"});
  static bool returned = false;
  KnStopReason r = RunBoot([] {
    orvelInitHeap();
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    OsDispatch(DLL_CREATE, 0, 0, nullptr);
    __OsSetOsInitilized();
    OsCreateTask("Main", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0);
    static BYTE stack[8192];
    HTask h = OsCreateTask(
        "Check", 10060, stack, sizeof(stack),
        [](DWORD) {
          OemBmIsFileSystemFormatNecessary();
          returned = true;
        },
        DID_ORVEL_BUILT_IN, 0);
    OsStartTask(h);
    OsSleep(600 * 1000);
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_FALSE(returned);
  EXPECT_EQ(
      LinesStartingWith("OemBmIsFileSystemFormatNecessary: DownLoad FactoryFs.bin again").size(),
      1u);
}

TEST(StartUp, MemoryDumpDescriptorTable) {
  struct Case {
    UINT32 flag;
    UINT32 dsp1Start, dsp4End, int1Start, int3End, mailboxStart, mailboxEnd;
  } cases[] = {
      {64, 0x58000000, 0x58807FFC, 0x50000000, 0x5040F810, 0, 0},
      {96, 0x70000000, 0x70807FFC, 0x90500000, 0x9054F7FF, 0, 0},
      {192, 0x70000000, 0x70807FFC, 0x91000000, 0x9140BFFC, 0x91C00000, 0x91C00028},
      {208, 0x70000000, 0x70807FFC, 0x91000000, 0x9140BFFC, 0x91C00000, 0x91C00028},
      {212, 0x70000000, 0x70807FFC, 0x91000000, 0x9140BFFC, 0x91C00000, 0x91C00028},
      {448, 0, 0, 0x91000000, 0x9140BFFC, 0x91C00000, 0x91C00028},
      {7, 0, 0, 4, 0x8703FFF, 0, 0},
  };
  for (const Case& c : cases) {
    nChipFlag = c.flag;
    __OemBmSetBuildInformation();
    EXPECT_EQ(BuildInfoAddr, szBuildInformation);
    EXPECT_EQ(__OemBmBuildInfoWord(800), c.flag);
    EXPECT_EQ(__OemBmBuildInfoWord(804), 0x80100000u);
    EXPECT_EQ(__OemBmBuildInfoWord(816), 0x87FFFFFFu);
    EXPECT_EQ(__OemBmBuildInfoWord(820), c.int1Start) << c.flag;
    EXPECT_EQ(__OemBmBuildInfoWord(840), c.int3End) << c.flag;
    EXPECT_EQ(__OemBmBuildInfoWord(860), c.dsp1Start) << c.flag;
    EXPECT_EQ(__OemBmBuildInfoWord(888), c.dsp4End) << c.flag;
    EXPECT_EQ(__OemBmBuildInfoWord(916), 0xABEFu);
    EXPECT_EQ(__OemBmBuildInfoWord(920), 0x80000000u);
    EXPECT_EQ(__OemBmBuildInfoWord(936), c.mailboxStart) << c.flag;
    EXPECT_EQ(__OemBmBuildInfoWord(940), c.mailboxEnd) << c.flag;
  }
  // Byte order of the area: little-endian words.
  EXPECT_EQ((UINT8)szBuildInformation[916], 0xEF);
  EXPECT_EQ((UINT8)szBuildInformation[917], 0xAB);
}

TEST(StartUp, PathJoinTable) {
  struct Case {
    const char* folder;
    const char* name;
    UINT32 size;
    const char* result;  // nullptr: refused
  } cases[] = {
      {"/Exe", "a.bin", 256, "/Exe/a.bin"},
      {"/Exe/", "a.bin", 256, "/Exe/a.bin"},  // no second slash
      {"/", "Exe", 256, "/Exe"},
      {"/ab", "cd", 7, "/ab/cd"},  // exactly fits with its NUL
      {"/ab", "cd", 6, nullptr},   // one byte short
      {"/ab/", "cd", 7, "/ab/cd"},
  };
  capture::Install();
  for (const Case& c : cases) {
    char buf[256];
    std::memset(buf, 'Z', sizeof(buf));
    BOOL ok = __OemBmJoinPath(buf, c.size, c.folder, c.name);
    if (c.result == nullptr) {
      EXPECT_FALSE(ok) << c.folder << "+" << c.name;
      EXPECT_EQ(SysGetLastError(), ST_ERR_PATH_TOO_LONG);
      EXPECT_EQ(buf[0], 0);
      EXPECT_EQ(buf[c.size], 'Z');  // nothing written past the given size
    } else {
      EXPECT_TRUE(ok) << c.folder << "+" << c.name;
      EXPECT_STREQ(buf, c.result);
    }
  }
}

// The file manager lists only entries whose full path fits 255 characters
// of its resolved folder path; a folder named with more characters than it
// resolves to ("/extfs" is dropped, for one) makes a longer path in the
// walks' 256-byte buffers. The walks refuse it instead of overrunning.
TEST(StartUp, WalksFailOnPathsTooLongForTheirBuffers) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  const std::string deep = "/Exe/" + std::string(100, 'd');  // 105 characters
  SetListing("/Exe", {{std::string(100, 'd'), FM_DIR_TYPE, 0}});
  SetListing(deep, {{std::string(149, 'n'), FM_FILE_TYPE, 7}});  // 255 with the folder
  KnStopReason r = RunBoot([&] {
    BootToMainLoop();
    UINT64 total = 99;
    EXPECT_TRUE(__OemBmGetSizeOfContents("/Exe", &total));
    EXPECT_EQ(total, 7u);
    const std::string longer = "/extfs" + deep;
    EXPECT_FALSE(__OemBmGetSizeOfContents(longer.c_str(), &total));
    EXPECT_EQ(SysGetLastError(), ST_ERR_PATH_TOO_LONG);
    EXPECT_FALSE(__OemBmRemoveDirInternal(longer.c_str()));
    EXPECT_EQ(SysGetLastError(), ST_ERR_PATH_TOO_LONG);
    EXPECT_FALSE(__OemBmXCopy(longer.c_str(), "/Debug"));
    EXPECT_EQ(SysGetLastError(), ST_ERR_PATH_TOO_LONG);
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

TEST(StartUp, RemoveDirInternalEmptiesAFolderTree) {
  capture::ExpectReports(
      ASSERTION_ASSERT,
      "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  MakeBoardNand({});
  InstallMainVolumeStandIn();
  KnStopReason r = RunBoot([] {
    BootToMainLoop();
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Media/Scratch")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Media/Scratch/a")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Media/Scratch/a/b")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/Media/Scratch/x.db", "x")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/Media/Scratch/a/b/y.db", "yy")));
    EXPECT_TRUE(__OemBmXCopy("/Media/Scratch", "/Media/Copy"));
    EXPECT_EQ(ReadFile("/Media/Copy/a/b/y.db"), "yy");
    EXPECT_TRUE(__OemBmRemoveDirInternal("/Media/Scratch"));
    UINT64 total = 1;
    EXPECT_TRUE(__OemBmGetSizeOfContents("/Media/Scratch", &total));
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(ReadFile("/Media/Scratch/x.db"), "<absent>");
    EXPECT_TRUE(__OemBmGetSizeOfContents("/Media/Copy", &total));
    EXPECT_EQ(total, 3u);
    EXPECT_FALSE(__OemBmRemoveDirInternal("/NoSuchFolder"));
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

namespace {
struct DrawCall {
  int w, h, row, column;
  UINT16 firstPixel;
};
std::vector<DrawCall> gDraws;
int gInits = 0;
std::vector<std::string> gTexts;
const StDisplaySeam kRecordingDisplay = {
    [] { ++gInits; },
    [](int x, int y, const char* text, UINT16 colour) -> BOOL {
      gTexts.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text + ":" +
                       std::to_string(colour));
      return TRUE;
    },
    [](const UINT16* src, int, int w, int h, int row, int column) {
      gDraws.push_back({w, h, row, column, src[0]});
    }};

void PutWordLE(std::vector<UINT8>& b, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (UINT8)(v >> (8 * i));
}
}  // namespace

// An interrupted factory download: the screen is brought up, filled with
// the emergency colour, the instruction drawn, and the phone stays there.
TEST(StartUp, InterruptedDownloadScreenIsFilledAndNamesTheDownload) {
  MakeBoardNand({nullptr, "FactoryFs Downloading Started"});
  KnStopReason r = RunBoot([] {
    orvelInitHeap();
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    OsDispatch(DLL_CREATE, 0, 0, nullptr);
    __OsSetOsInitilized();
    OsCreateTask("Main", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0);
    _StSetDisplaySeam(&kRecordingDisplay);
    static BYTE stack[8192];
    OsStartTask(OsCreateTask(
        "Check", 10060, stack, sizeof(stack), [](DWORD) { OemBmIsFileSystemFormatNecessary(); },
        DID_ORVEL_BUILT_IN, 0));
    OsSleep(10 * 1000);
    harness::EndRun();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(gInits, 1);
  ASSERT_EQ(gDraws.size(), 320u);
  for (int y = 0; y < 320; ++y) {
    EXPECT_EQ(gDraws[y].row, y);
    EXPECT_EQ(gDraws[y].w, 240);
    EXPECT_EQ(gDraws[y].firstPixel, ST_EMERGENCY_SCREEN_COLOUR);
  }
  EXPECT_EQ(gTexts, (std::vector<std::string>{"5,5:DownLoad FactoryFs.bin again:0"}));
}

// The bar is drawn from its left end in tiles of the header's width, the
// last tile clipped to the drawn width; nothing is drawn unless the header
// enables it, for 0 %, or on an alarm start.
TEST(StartUp, ProgressBarTable) {
  MakeBoardNand({});
  capture::Install();
  orvelInitHeap();
  std::vector<UINT8> header(2560, 0xFF);
  PutWordLE(header, 2096, 10);     // tile width
  PutWordLE(header, 2104, 2);      // tile height
  PutWordLE(header, 2112, 300);    // row
  PutWordLE(header, 2120, 20);     // left end
  PutWordLE(header, 2136, 35);     // full width
  PutWordLE(header, 2144, 0x200);  // image offset
  PutWordLE(header, 2152, 512);    // image length
  struct Case {
    UINT32 enable;
    UINT32 percent;
    BOOL alarmStart;
    std::vector<std::pair<int, int>> tiles;  // width, column
  } cases[] = {
      {1, 50, FALSE, {{10, 20}, {7, 30}}},  // 17 pixels
      {1, 100, FALSE, {{10, 20}, {10, 30}, {10, 40}, {5, 50}}},
      {1, 0, FALSE, {}},
      {2, 100, FALSE, {}},  // not enabled
      {1, 100, TRUE, {}},   // alarm start
  };
  std::vector<UINT8> image(512, 0);
  image[0] = 0x34;
  image[1] = 0x12;
  ASSERT_EQ(Flash_Write_Data(image.data(), ST_PROGRESS_IMAGE_BASE + 0x200, 512), 0);
  _StSetDisplaySeam(&kRecordingDisplay);
  for (const Case& c : cases) {
    ASSERT_EQ(Flash_Erase(ST_PROGRESS_HEADER_ADDR / 0x20000, 1), 0);
    PutWordLE(header, 2160, c.enable);
    ASSERT_EQ(Flash_Write_Data(header.data(), ST_PROGRESS_HEADER_ADDR, header.size()), 0);
    OemBmSetBootMode(c.alarmStart);
    gDraws.clear();
    EXPECT_TRUE(__OemBmShowProgressBar(c.percent));
    std::vector<std::pair<int, int>> got;
    for (const DrawCall& d : gDraws) {
      got.emplace_back(d.w, d.column);
      EXPECT_EQ(d.h, 2);
      EXPECT_EQ(d.row, 300);
      EXPECT_EQ(d.firstPixel, 0x1234);
    }
    EXPECT_EQ(got, c.tiles) << c.percent << "% enable " << c.enable;
  }
  _StSetDisplaySeam(nullptr);
}

// A bar no wider than the main display (240 pixels) is drawn; a header that
// names a wider one, up to the 32-bit limit, draws nothing.
TEST(StartUp, ProgressBarWiderThanTheDisplayIsNotDrawn) {
  MakeBoardNand({});
  capture::Install();
  orvelInitHeap();
  struct Case {
    UINT32 fullWidth, tileWidth, tileHeight, imageLength, percent;
    size_t tiles;
  } cases[] = {
      {240, 10, 2, 512, 100, 24},
      {241, 10, 2, 512, 100, 0},
      {0xFFFFFFFFu, 0x8000, 1, 0x10000, 1, 0},
  };
  _StSetDisplaySeam(&kRecordingDisplay);
  OemBmSetBootMode(FALSE);
  for (const Case& c : cases) {
    std::vector<UINT8> header(2560, 0xFF);
    PutWordLE(header, 2096, c.tileWidth);
    PutWordLE(header, 2104, c.tileHeight);
    PutWordLE(header, 2112, 300);
    PutWordLE(header, 2120, 0);
    PutWordLE(header, 2136, c.fullWidth);
    PutWordLE(header, 2144, 0);
    PutWordLE(header, 2152, c.imageLength);
    PutWordLE(header, 2160, 1);
    ASSERT_EQ(Flash_Erase(ST_PROGRESS_HEADER_ADDR / 0x20000, 1), 0);
    ASSERT_EQ(Flash_Write_Data(header.data(), ST_PROGRESS_HEADER_ADDR, header.size()), 0);
    gDraws.clear();
    EXPECT_TRUE(__OemBmShowProgressBar(c.percent));
    EXPECT_EQ(gDraws.size(), c.tiles) << c.fullWidth;
  }
  _StSetDisplaySeam(nullptr);
}
