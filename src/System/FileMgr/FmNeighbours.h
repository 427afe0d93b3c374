// Services of neighbouring subsystems that the file manager calls and that
// are built elsewhere: phone status, the LCD of the stop and format screens,
// the diagnostics' resource printers, the start-up's format check, USB mass
// storage, the asynchronous file tasks, the default folder tree and storage
// table of the volume manager, and the FAT port's direct close and lock.
//
// Each is one slot of FmNeighbourSeam, installed by whoever owns the service
// (start-up code, or a test with a small settable fake). An empty slot gives
// the answer of a board without that service: phone status 0 (no card), no
// drawing, no printers, the format check answers TRUE, nothing to launch.
#pragma once

#include "FileMgr.h"

// Phone-status items the file manager reads.
constexpr int PS_EXTSTORAGETYPE = 21;
constexpr int PSV_MMC_NONE = 0;

// Resource kinds of the diagnostics printers.
constexpr int DIAG_RSRC_FILE = 1;
constexpr int DIAG_RSRC_DIR = 2;

typedef void (*FmRsrcPrinter)(UINT32 debugCode, HObj h);

struct FmNeighbourSeam {
  int (*phsGetStatus)(int item);
  // LCD of the stop and format screens: initialise, fill the main screen
  // with an RGB565 colour, draw a line of text (BOOL), show the frame buffer.
  void (*lcdInit)();
  void (*lcdFillMainScreen)(UINT16 rgb565);
  BOOL (*lcdDrawText)(int x, int y, const char* text);
  void (*lcdUpdateMain)();
  void (*diagSetRsrcPrinter)(int kind, FmRsrcPrinter printer);
  BOOL (*bmIsFileSystemFormatNecessary)();
  void (*devUmsInit)();
  BOOL (*launchAsyncTask)();
  BOOL (*makeDefaultFolders)();
  // TRUE when the path is the mount path of a storage partition that a
  // folder removal must leave alone (storage table of the volume manager).
  BOOL (*isStorageMountPath)(const char* szPathName);
  BOOL (*kelda4CloseFile)(INT32 fd, FmPartitionType partition);
  void (*kelda4AcquireMutexNeverUseThis)();
  UINT32 (*kelda4GetExtMemoryClusterSize)();
  const char* (*getSoftwareVersion)();
};

// Installs (or with NULL removes) the neighbours' services.
void _FmSetNeighbourSeam(const FmNeighbourSeam* seam);
const FmNeighbourSeam* _FmGetNeighbourSeam();
