// Public interface of the platform's start-up: the three entry points that
// the baseband's start-up code calls in order (orvelInitHeap from the
// kernel's initialisation, orvelTaskPreInit and orvelMain from the client
// start-up task), the early start-up with its factory file-system path and
// its normal path, the boot of the platform tasks "Orvel", "PointUI" and
// "OemBluetoothTask", and the main platform task "Orvel" with the fixed
// component start order that ends in the event loop.
//
// Also here: the flags and words the start-up keeps (boot mode, backlight
// mode, NV and card state, the start time of the power-off record), the
// raw-flash markers of the factory file-system path, the progress bar, the
// build-information area with its memory-dump descriptor, the content-size
// and folder walks of the factory path, and the start-up's display seam.
//
// Relies on every component the start-up creates (system base, standard
// library layer, memory, OS layer, events, diagnostics with the watchdog,
// file manager, NV items, time manager, registry, utility, boot manager),
// the raw NAND access and the board port's retained words.
#pragma once

#include "BootMgr.h"
#include "MemMgr.h"
#include "SysBase.h"

// ---- Boot parameters ------------------------------------------------------------------
// One heap: the platform heap region less 4 KB at each end.
struct BmBootParams {
  MemCreateParams memMgr;
};
extern BmBootParams bmBootParams;
constexpr UINT32 BM_BOOT_HEAP_OFFSET = 0x1000;
constexpr UINT32 BM_BOOT_HEAP_SIZE = 0x43FE000;

// ---- Entry points ---------------------------------------------------------------------
void orvelInitHeap();
BOOL orvelTaskPreInit();
BOOL orvelMain();

// ---- Early start-up ---------------------------------------------------------------------
// Returns only on the normal path; the factory path and an unfinished master
// reset end in a cold reset.
BOOL OemBmPreInitOrvelTask(BmBootParams* pParams);
BOOL OemBmBoot(const char* szConfigFile, BmBootParams* pParams);
void __BmDispatchTasks();

// Platform tasks and their table values.
constexpr int NIMB_TASK_PRI_ORVEL = 10061;
constexpr int NIMB_TASK_PRI_POINTUI = 10066;
constexpr int NIMB_TASK_PRI_BLUETOOTH = 10074;
constexpr int NIMB_TASK_PRI_STARTUPANI = 10068;
constexpr ULONG SOUND_TASK_STACK_SIZE = 0x8000;  // "StartupAni"
constexpr ULONG ORVEL_TASK_STACK_SIZE = 0x20000;
constexpr ULONG POINTUI_TASK_STACK_SIZE = 0x8000;
constexpr ULONG BLUETOOTH_TASK_STACK_SIZE = 0x8000;
constexpr ULONG WDOG_TASK_STACK_SIZE = 8192;
extern HTask ghOrvelTask;
void OrvelTask(DWORD param);
void PointUiTask(DWORD param);
// "OemBluetoothTask" runs the paged Bluetooth port's entry, OemBluetoothTask
// (paged/StartOrderServices.h).

// ---- Flags and words kept by the start-up ---------------------------------------------------
BOOL OemBmGetBootMode();
void OemBmSetBootMode(BOOL bAlarmStart);
// TRUE exactly when the power-alarm word holds 0xA5A55A5A; clears the word.
BOOL OemBmReadPowerAlarmFlag();
void OemBmSetLcdMode(int mode);
int OemBmGetLcdMode();
BOOL MmcIoEnabled();
extern BOOL bBmNvInitailized;
extern BOOL gbMmcIoCtlEnabled;
extern BOOL gMmcOnceInit;
extern UINT32 ulBootStartTime;
extern BOOL gbCheck2ndStorageFS;

// Words of the RAM that a reset does not clear, kept in the board's
// retained words (slots not used by the board itself).
constexpr int ST_RETAINED_FACTORY_PRODUCTION = 11;  // non-zero: factory production mode asked
constexpr int ST_RETAINED_BOOT_MODE = 12;           // 2: started for charging only
constexpr int ST_RETAINED_DOWNLOAD_MODE = 13;       // 0xFDABFDAB before the factory-path reset
constexpr int ST_RETAINED_POWER_ALARM = 14;         // 0xA5A55A5A: an alarm switched the phone on
// gUploadModeWithNoBS: 0xEBC2DEE4 asks the next start's crash-dump upload
// to run without the boot loader (mobile_reset_dump is the board's crash
// dump request word, OEM_BOARD_RETAINED_CRASH_DUMP_REQUEST).
constexpr int ST_RETAINED_UPLOAD_MODE_NO_BS = 15;
constexpr UINT32 ST_UPLOAD_MODE_NO_BS_MAGIC = 0xEBC2DEE4;
constexpr UINT32 ST_DOWNLOAD_MODE_MAGIC = 0xFDABFDAB;
constexpr UINT32 ST_POWER_ALARM_MAGIC = 0xA5A55A5A;
constexpr UINT32 ST_BOOT_MODE_CHARGING = 2;

// ---- Factory file-system markers in raw flash --------------------------------------------------
constexpr UINT32 ST_FORMAT_MARKER_ADDR = 0x64E0000;    // block 807
constexpr UINT32 ST_DOWNLOAD_MARKER_ADDR = 0x64E0200;  // same block
constexpr UINT32 ST_FORMAT_MARKER_BLOCK = 807;
constexpr UINT32 ST_MARKER_READ_LEN = 100;
constexpr const char* ST_FORMAT_MARKER_TEXT = "Factory Format Needed";            // 21
constexpr const char* ST_DOWNLOAD_MARKER_TEXT = "FactoryFs Downloading Started";  // 29
BOOL OemBmIsFileSystemFormatNecessary();
BOOL OemBmIsFileSystemFormatNecessaryForTmc();
void OemBmEraseFileSystemFormatCheckArea();

// ---- Progress bar -------------------------------------------------------------------------------
constexpr UINT32 ST_PROGRESS_HEADER_ADDR = 0x6420000;
constexpr UINT32 ST_PROGRESS_HEADER_SIZE = 2224;
constexpr UINT32 ST_PROGRESS_IMAGE_BASE = 0x6400000;
constexpr UINT32 ST_PROGRESS_IMAGE_MAX = 0x20000;  // largest bar image read
BOOL __OemBmShowProgressBar(UINT32 percent);

// ---- Build information -------------------------------------------------------------------------
constexpr int BUILD_INFORMATION_SIZE = 1024;
constexpr int BUILD_INFO_DESCRIPTOR_OFFSET = 800;
extern char szBuildInformation[BUILD_INFORMATION_SIZE];
extern char* BuildInfoAddr;
extern UINT32 nChipFlag;  // set by the board code before the start-up
// Copies the image's build-information field and writes the memory-dump
// descriptor for the current chip flag.
void __OemBmSetBuildInformation();
// 32-bit little-endian word of the area at a byte offset.
UINT32 __OemBmBuildInfoWord(int offset);

// ---- Content sizes and folder walks -----------------------------------------------------------
constexpr const char* ST_DEFAULT_SIZE_INI = "/DefaultContentsSize.ini";
constexpr UINT32 ST_ERR_UNEXPECTED_ENTRY = 0x190003;
// Error of a walk whose joined path would not fit its 256-byte buffer.
constexpr UINT32 ST_ERR_PATH_TOO_LONG = SET_ERROR(28) | MID_FILEMGR;  // FMERR_TOO_LONG_PATH
BOOL __OemBmMakeDefaultSizeINI();
BOOL __OemBmGetSizeOfContents(const char* szFolder, UINT64* pTotal);
BOOL __OemBmRemoveDirInternal(const char* szFolder);
BOOL __OemBmXCopy(const char* szSource, const char* szTarget);
// Joins folder and name into a buffer of bufSize bytes, with one "/" between
// them unless the folder already ends in one; FALSE (nothing written
// beyond the buffer, last error ST_ERR_PATH_TOO_LONG) when it does not fit.
BOOL __OemBmJoinPath(char* pBuf, UINT32 bufSize, const char* szFolder, const char* szName);

// The marker of a master reset in progress: present at the start, the reset
// was interrupted and the settings service finishes it before a cold reset.
constexpr const char* ST_FULL_RESET_LOG = "/FullResetLogFile";

// ---- Database steps of the main task ------------------------------------------------------
constexpr const char* ST_DB_FOLDER = "/DB2";
constexpr const char* ST_DB_UPDATE_LOG = "/Debug/DbUpdateLog.sys";  // databases are current
constexpr const char* ST_DB_CREATE_LOG = "/Debug/DbCreateLog.sys";  // a build is in progress
constexpr const char* ST_DB_PFS_FLAG = "/Debug/PfsFlag.txt";        // post-upgrade update asked
constexpr const char* ST_DB_WIDGET_PFS_FLAG = "/User/Widget/PFS_flag.txt";
constexpr const char* ST_DB_FTS_CONFIG = "/System/DB2/Db2FTSConfig.ini";
// The factory copy of a newly built database folder, packed for the
// factory file system.
constexpr const char* ST_DB_FACTORYFS_FOLDER = "/Debug/FfsDB2";
constexpr const char* ST_DB_FACTORYFS_FILE = "/Debug/FfsDB2/DB2.sys";
// While the power-on animation runs, the build's last screen waits in
// steps of this many ms.
constexpr UINT32 ST_DB_ANIMATION_POLL_MS = 1000;
// The expected schema version: the sum of the services' versions (169).
extern int gDb2SchemaVersion;
int _StComputeSchemaVersion();
BOOL __OemBmPreInitDbSchema();
BOOL __OemBmCheckDbVersion();
// The marker files are made with FM_CREATE: without it a missing marker
// could never be created.
BOOL __OemBmPreUpdateDB();
BOOL __OemBmPFSUpdateDB();
// Binds the database services (storage port, SQL layer's full-text
// service), then __OemBmPreInitDbSchema.
BOOL _StBindDatabaseAndPreInit();

// ---- Display seam ---------------------------------------------------------------------------
// The start-up's emergency drawing, filled by the device manager's display
// when it exists. Absent: nothing is drawn and drawing reports failure.
struct StDisplaySeam {
  // Brings the display up for the emergency screens (idempotent).
  void (*lcdInit)();
  BOOL (*lcdDrawText)(int x, int y, const char* text, UINT16 colour);
  // Copies a rectangle (w columns, h rows; source rows of srcWidth pixels,
  // RGB565) to the main display at (row, column).
  void (*mainUpdate)(const UINT16* src, int srcWidth, int w, int h, int row, int column);
};
void _StSetDisplaySeam(const StDisplaySeam* seam);
// The background of the start-up's emergency screens (RGB565).
constexpr UINT16 ST_EMERGENCY_SCREEN_COLOUR = 3935;

// The registration of the FAT port that the start-up makes before the file
// manager is created (OemFmKelda4Register); a test binds its own main volume
// by replacing it (NULL: nothing registered).
void _StSetFatPortRegistration(BOOL (*fn)());

// ---- Component start order --------------------------------------------------------------------
// One row of the main task's start order as built into this image.
struct StCreateStep {
  const char* printedName;  // the boot log line is "OrvelTask: <printedName>."
  const char* reportText;   // expression of the failure report
  int module;               // module set INITIALIZED afterwards, -1 none
  int sleepAfterMs;
};
const StCreateStep* _StGetStartOrder(int* pCount);
