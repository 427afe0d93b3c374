// The storage steps of the early start-up, kept in one place: binding the
// file systems and the file manager's neighbour services before the file
// manager is created, the file-system set-up of the factory path, the
// mounts of the main FAT volume and the read-only image volumes, the card
// and RAM volumes of the normal path, and the file seam through which the
// boot manager writes the power-off record.
//
// What this image binds: the FAT port (main NAND volume and memory card),
// the RAM file system (part of the file manager), the volume manager's
// default folder tree and its NAND services, the device manager's phone
// status and the quota manager's diagnostics, the factory-format check
// the file manager asks of the start-up, and the read-only image file
// system ("/System", "/SystemQVX"), whose images the factory download writes
// into the NAND; on a board without them the mounts fail and are reported,
// as on a phone whose image volumes are not there. Nothing here answers for
// a file system that is not present.
//
// Relies on the file manager (mounts, folders, files, neighbour seam), the
// block management layer (bad-block information) and the boot manager
// (file seam, boot log).
#include <cstring>

#include "Bml.h"
#include "DevFlashMem.h"
#include "DevLCD.h"
#include "DevLCDDraw.h"
#include "DevUms.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "FmKelda4Extra.h"
#include "FmNeighbours.h"
#include "FmStorage.h"
#include "FmVolumeMgr.h"
#include "OemFileMgr.h"
#include "OemFmLFS.h"
#include "StInternal.h"
#include "SysConfig.h"

namespace {

BadBlockInfo gstBadBlockInfo;
FmNeighbourSeam gFmNeighbours;
BOOL (*gpfRegisterFatPort)() = OemFmKelda4Register;

// The volume manager's services from below the file manager: the main NAND
// partition's size and sectors, and the device manager's phone status.
FmVolServices gVolServices = {_Kelda4GetTotalLogScts, FlashBlockDeviceRead, FlashBlockDeviceWrite,
                              nullptr, nullptr};

// The file manager's printers of open files and folders, for the
// diagnostic manager's resource dumps.
void SetDiagRsrcPrinter(int kind, FmRsrcPrinter printer) {
  static_assert(FM_DIAG_RSRC_FILE == DIAG_RSRC_FILE && FM_DIAG_RSRC_DIR == DIAG_RSRC_DIR);
  DiagSetRsrcPrinter((DiagRsrcType)kind, printer);
}

BOOL MakeDefaultFolders() {
  _FmMakeOrvelDir();
  return TRUE;
}

// The file manager's stop and format screens on the main LCD: the whole
// screen filled, lines of the emergency font, then the buffer shown.
void FmLcdInit() { OemLcdInit(); }
void FmLcdFillMainScreen(UINT16 rgb565) {
  COLOR* frame = OemLcdGetFrmbuf(SCREEN_0);
  if (frame == nullptr) return;
  INT32 w = SysGetLcdWidth(SCREEN_0), h = SysGetLcdHeight(SCREEN_0);
  OemLcdFillRect(SCREEN_0, 0, 0, w, h, rgb565, frame, w, h);
}
BOOL FmLcdDrawText(int x, int y, const char* text) { return LcdDrawText(x, y, text, 0); }
void FmLcdUpdateMain() {
  COLOR* frame = OemLcdGetFrmbuf(SCREEN_0);
  if (frame == nullptr) return;
  INT32 w = SysGetLcdWidth(SCREEN_0), h = SysGetLcdHeight(SCREEN_0);
  LcdUpdateMain(frame, w, 0, 0, w, h, 0, 0);
}

int PhoneStatus(int item) {
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  return n != nullptr && n->phsGetStatus != nullptr ? n->phsGetStatus(item) : PSV_MMC_NONE;
}

// Mounts "/System" and "/SystemQVX" (the read-only image volumes).
void MountImageVolumes(BOOL bFactory) {
  int iVol = -1;
  BOOL ok = FmMountVolume("/System", nullptr, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol);
  _BmBootLog(ST_CODE, "OrvelTask: image volume /System %s.\n", ok ? "mounted" : "not mounted");
  CHECK_TEXT(ok, "FmMountVolume(\"/System\", NULL, FM_FS_LFS, FM_PARTITION_LFS_C, &iVol)");
  ok = FmMountVolume("/SystemQVX", nullptr, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol);
  _BmBootLog(ST_CODE, "OrvelTask: image volume /SystemQVX %s.\n", ok ? "mounted" : "not mounted");
  if (!ok) {
    if (bFactory)
      _SysSaveAssertMsg(
          "QVX binary download needed!!!! If you download RC1 or FFS, then please download qvx "
          "and NimbApp.app binary.\n");
    else
      _SysSaveAssertMsg("QVX binary mount failed.\n");
    ASSERT_TEXT(FALSE, "FmMountVolume(\"/SystemQVX\", NULL, FM_FS_LFS, FM_PARTITION_LFS_B, &iVol)");
  }
}

// ---- The boot manager's file seam over the file manager ----------------------------------------
BOOL PoGetSize(const char* path, UINT32* pSize) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  if (!FmGetFileAttributes(path, &attr)) return FALSE;
  *pSize = attr.fileSize;
  return TRUE;
}
int PoOpen(const char* path, UINT32 mode) {
  if (mode == BM_FILE_APPEND) return FmOpenFile(path, FM_APPEND);
  if (mode == BM_FILE_TRUNCATE) return FmOpenFile(path, FM_WRITE | FM_TRUNCATE);
  return FmCreateFile(path, FM_WRITE);
}
int PoWrite(int h, const void* data, UINT32 size) {
  return FmWriteFile(h, data, size) ? (int)size : -1;
}
BOOL PoClose(int h) { return FmCloseFile(h); }
const BmFileSeam kPowerOffFiles = {PoGetSize, PoOpen, PoWrite, PoClose};

}  // namespace

BOOL _StPathExists(const char* path) {
  FmFileAttribute a;
  return FmGetFileAttributes(path, &a);
}

void __OemBmAttachFileSystems(int (*pfPhsGetStatus)(int item),
                              void (*pfPhsSetStatus)(int item, int value)) {
  // The FAT port serves the main NAND volume and the memory card.
  if (gpfRegisterFatPort != nullptr) gpfRegisterFatPort();
  // The image file system serves the read-only image volumes.
  OemFmLfsRegister();
  // The file manager asks the start-up whether a factory format may run
  // when its restore tag says the file system needs one.
  std::memset(&gFmNeighbours, 0, sizeof(gFmNeighbours));
  const FmNeighbourSeam* installed = _FmGetNeighbourSeam();
  if (installed != nullptr) gFmNeighbours = *installed;
  gFmNeighbours.bmIsFileSystemFormatNecessary = OemBmIsFileSystemFormatNecessaryForTmc;
  // The card and mass-storage states of the phone status, read by the
  // storage control, the quota query and the loading notices, and written
  // when a card or partition mounts or fails to.
  gFmNeighbours.phsGetStatus = pfPhsGetStatus;
  gFmNeighbours.phsSetStatus = pfPhsSetStatus;
  // The FAT port's services the file manager calls directly: closing a
  // card file at unmount, the port's lock around a crash report, and the
  // card's cluster size.
  gFmNeighbours.kelda4CloseFile = OemFmKelda4CloseFile;
  gFmNeighbours.kelda4AcquireMutexNeverUseThis = OemFmKelda4AcquireMutexNeverUseThis;
  gFmNeighbours.kelda4GetExtMemoryClusterSize = OemFmKelda4GetExtMemoryClusterSize;
  // The quota manager's diagnostics of one quota entry.
  gFmNeighbours.quotaPrintInfo = __FmKelda4QuotaPrintInfo;
  gFmNeighbours.quotaMakeEntryFull = __FmKelda4QuotaMakeEntryFull;
  gFmNeighbours.quotaCleanEntry = __FmKelda4QuotaCleanEntry;
  // The format action makes the default folder tree through the volume
  // manager.
  gFmNeighbours.makeDefaultFolders = MakeDefaultFolders;
  // Storage control asks whether card I/O control is enabled yet and whether
  // the phone booted for an alarm.
  gFmNeighbours.mmcIoEnabled = MmcIoEnabled;
  // The mass-storage block device's table is cleared when the file manager
  // is created.
  gFmNeighbours.devUmsInit = DevUMSInit;
  gFmNeighbours.bmGetBootMode = BmGetBootMode;
  gFmNeighbours.diagSetRsrcPrinter = SetDiagRsrcPrinter;
  gFmNeighbours.lcdInit = FmLcdInit;
  gFmNeighbours.lcdFillMainScreen = FmLcdFillMainScreen;
  gFmNeighbours.lcdDrawText = FmLcdDrawText;
  gFmNeighbours.lcdUpdateMain = FmLcdUpdateMain;
  _FmSetNeighbourSeam(&gFmNeighbours);
  gVolServices.pfPhsGetStatus = pfPhsGetStatus;
  gVolServices.pfPhsSetStatus = pfPhsSetStatus;
  FmVolSetServices(&gVolServices);
}

void __OemBmMakeFactoryFileLists() {
  const char* const folders[] = {"/Media", "/Exe", "/SystemFS/Exe", "/SystemFS/Media"};
  for (const char* folder : folders) __FmMakeCurrentFileList(folder, "/FactoryFSList.dat", nullptr);
}

BOOL __OemBmFactoryFileSystemSetup() {
  BOOL bResult = FmDispatch(FM_DISPATCH_FORMAT, 0, 0, nullptr);
  // The set-up reports success even when the main volume could not be
  // mounted; the factory path then would erase its marker over a phone
  // without a file system. Only a main volume that lists counts.
  HDir hRoot = bResult && __FmIsMounted() ? FmOpenDir("/") : INVALID_HOBJ;
  if (hRoot != INVALID_HOBJ) FmCloseDir(hRoot);
  if (bResult && hRoot == INVALID_HOBJ) {
    SysDebugPrintf(ST_CODE, "OemBmPreInitOrvelTask: main volume not mounted after format\n");
    bResult = FALSE;
  }
  _BmBootLog(ST_CODE, "OemBmPreInitOrvelTask: file-system set-up %s.\n",
             bResult ? "done" : "failed");
  return bResult;
}

void __OemBmMountMainVolumes(BOOL bFactory) {
  if (!bFactory) {
    std::memset(&gstBadBlockInfo, 0, sizeof(gstBadBlockInfo));
    BML_GetBadInfo(&gstBadBlockInfo, TRUE);
    if (_StCreate("OrvelTask", "FileMgr", FmDispatch, "FmDispatch(DLL_CREATE, 0, 0, NULL)"))
      SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    __OemBmShowProgressBar(94);
    int iVol = -1;
    BOOL ok = FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &iVol);
    CHECK_TEXT(ok,
               "FmMountVolume(\"/\", FM_MAIN_VOLUME_ROOT_PATH , FM_MAIN_SYSTEM, FM_MAIN_VOLUME, "
               "&iVol)");
    _BmBootLog(ST_CODE, "OrvelTask: main volume %s.\n", ok ? "mounted" : "not mounted");
    FmCreateDir("/System");
  }
  MountImageVolumes(bFactory);
  if (!bFactory) __OemBmShowProgressBar(96);
}

void __OemBmMountCardAndRamVolumes() {
  int state = PhoneStatus(PS_EXTSTORAGETYPE);
  constexpr int PSV_MMC_INSERTING_FAT12 = 5;
  constexpr int PSV_MMC_INSERTING_FAT32 = 7;
  if (state >= PSV_MMC_INSERTING_FAT12 && state <= PSV_MMC_INSERTING_FAT32) {
    FmCreateDir("/Mount");
    FmCreateDir("/Mount/Mmc");
    CHECK_TEXT(FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE,
                             &giExternalMemoryVolumeNum),
               "FmMountVolume(\"/Mount/Mmc\", \"/e\", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, "
               "&giExternalMemoryVolumeNum)");
    SysDebugPrintf(ST_CODE, "Orvel Task : MMC status is active(%d).\n", state);
  } else {
    // Without a card the folder goes; a boot that finds it gone already
    // (every boot of a phone without a card) has nothing to remove.
    if (_StPathExists("/Mount/Mmc")) FmRemoveDir("/Mount/Mmc");
    SysDebugPrintf(ST_CODE, "Orvel Task : MMC status is active(%d)\n", state);
  }
  FmCreateDir("/Mount");
  FmCreateDir("/Mount/RamFile");
  int iVol = -1;
  BOOL ok = FmMountVolume("/Mount/RamFile", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &iVol);
  CHECK_TEXT(ok, "FmMountVolume(\"/Mount/RamFile\", NULL, FM_FS_RFS, FM_PARTITION_RFS_A, &iVol)");
  _BmBootLog(ST_CODE, "OrvelTask: RAM volume %s.\n", ok ? "mounted" : "not mounted");
  gMmcOnceInit = TRUE;
}

void _StSetFatPortRegistration(BOOL (*fn)()) { gpfRegisterFatPort = fn; }

void __OemBmInstallPowerOffFiles() { _BmSetFileSeam(&kPowerOffFiles); }
