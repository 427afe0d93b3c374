// Services of neighbouring subsystems that the file manager calls and that
// are built elsewhere: phone status (read and written), the LCD of the stop
// and format screens, the diagnostics' resource printers, the start-up's
// format check, boot mode and card I/O switch, USB mass storage, the default
// folder tree of the volume manager, the memory-map print
// of the FAT check, the quota manager's diagnostics, and the FAT port's
// direct close and lock.
//
// Each is one slot of FmNeighbourSeam, installed by whoever owns the service
// (start-up code, or a test with a small settable fake). An empty slot gives
// the answer of a board without that service: phone status 0 (no card, no
// mass storage) and nothing stored, no drawing, no printers, the format
// check answers TRUE, card I/O enabled, a normal (not alarm) boot.
#pragma once

#include "FileMgr.h"

// Phone-status items the file manager reads and writes, with their values.
constexpr int PS_EXTSTORAGETYPE = 21;  // card state
constexpr int PS_MASSSTORAGE_CRASHED = 23;
constexpr int PS_MASSSTORAGE_NOT_CONNECTED = 24;
constexpr int PS_INTERNALUMSTYPE = 26;  // internal partitions lent to mass storage
constexpr int PS_UMS = 48;              // 1 while USB mass storage is connected
constexpr int PSV_MMC_NONE = 0;
constexpr int PSV_MMC_FAT12 = 1;
constexpr int PSV_MMC_FAT16 = 2;
constexpr int PSV_MMC_FAT32 = 3;
constexpr int PSV_MMC_INSERTED_NOTFORMATTED = 4;
constexpr int PSV_MMC_INSERTING_FAT12 = 5;
constexpr int PSV_MMC_INSERTING_FAT16 = 6;
constexpr int PSV_MMC_INSERTING_FAT32 = 7;
constexpr int PSV_IUMS_NONE = 0;
constexpr int PSV_IUMS_INSERTING = 1;
constexpr int PSV_IUMS_INSERTED = 2;
constexpr int PSV_IUMS_NOT_FORMATTED = 3;

// Resource kinds of the diagnostics printers (the diagnostic manager's
// file and folder kinds).
constexpr int FM_DIAG_RSRC_FILE = 1;
constexpr int FM_DIAG_RSRC_DIR = 2;

typedef void (*FmRsrcPrinter)(UINT32 debugCode, HObj h);

struct FmNeighbourSeam {
  int (*phsGetStatus)(int item);
  void (*phsSetStatus)(int item, int value);
  // LCD of the stop and format screens: initialise, fill the main screen
  // with an RGB565 colour, draw a line of text (BOOL), show the frame buffer.
  void (*lcdInit)();
  void (*lcdFillMainScreen)(UINT16 rgb565);
  BOOL (*lcdDrawText)(int x, int y, const char* text);
  void (*lcdUpdateMain)();
  void (*diagSetRsrcPrinter)(int kind, FmRsrcPrinter printer);
  BOOL (*bmIsFileSystemFormatNecessary)();
  void (*devUmsInit)();
  // Start-up flags: memory-card I/O enabled, alarm power-on mode.
  BOOL (*mmcIoEnabled)();
  BOOL (*bmGetBootMode)();
  // Memory map of the image layout, printed when the FAT check fails.
  void (*prtMemoryMap)(UINT32 fatSectorCount, UINT32 stlSectorCount);
  // Quota manager's diagnostics of one quota entry (index of the
  // configured entries).
  void (*quotaPrintInfo)(UINT32 debugCode, int quotaEntry);
  void (*quotaMakeEntryFull)(UINT32 debugCode, int quotaEntry, UINT32 remainSize);
  void (*quotaCleanEntry)(UINT32 debugCode, int quotaEntry);
  BOOL (*makeDefaultFolders)();
  BOOL (*kelda4CloseFile)(INT32 fd, FmPartitionType partition);
  void (*kelda4AcquireMutexNeverUseThis)();
  UINT32 (*kelda4GetExtMemoryClusterSize)();
};

// Installs (or with NULL removes) the neighbours' services.
void _FmSetNeighbourSeam(const FmNeighbourSeam* seam);
const FmNeighbourSeam* _FmGetNeighbourSeam();
