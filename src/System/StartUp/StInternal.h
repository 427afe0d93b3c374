// Private helpers shared by the start-up's files: the debug code of its
// lines, the saved configuration path, the display seam's answers, the
// storage steps of the two early start-up paths, and the creation helper
// that reports a failed DLL_CREATE with the call's text. Relies on
// StartUp.h.
#pragma once

#include "StartUp.h"

constexpr UINT32 ST_CODE = MID_BOOTMGR;  // lines of the start-up
// Lines of normal states that mean nothing to the reader of a healthy run:
// printed only when the boot manager's info case is on, which the default
// configuration leaves off.
constexpr UINT32 ST_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_BOOTMGR);

const char* _StGetSavedConfigFile();

// Display seam answers (absent seam: FALSE / nothing).
BOOL _StLcdDrawText(int x, int y, const char* text, UINT16 colour);
BOOL _StHasMainDisplay();
void _StMainUpdate(const UINT16* src, int srcWidth, int w, int h, int row, int column);
// The display brought up, and the whole main screen filled with one RGB565
// colour and shown.
void _StLcdInit();
void _StFillMainScreen(UINT16 colour);
// The database-update screen is shown: the power-on animation draws nothing
// while it is.
void _StSetDbUpdateScreen(BOOL bShown);
// TRUE when a file or folder of that path is on its volume.
BOOL _StPathExists(const char* path);

// Calls a dispatch entry with DLL_CREATE, 0, 0, NULL (or the given action and
// parameter); a FALSE result is an "ASSERTION_CHECK" report with the call's
// text. Logs "<prefix>: <name> created." on success. Returns the result.
BOOL _StCreate(const char* prefix, const char* name, SysDispatchFn dispatch, const char* callText,
               UINT32 action = DLL_CREATE, void* pParam3 = nullptr);

// Storage of the early start-up (StStorage.cpp): what binds the file
// systems to the file manager before it is created (with the device
// manager's phone status, which the file manager reads and writes), the
// file-system set-up of the factory path, and the mounts of the normal path.
void __OemBmAttachFileSystems(int (*pfPhsGetStatus)(int item),
                              void (*pfPhsSetStatus)(int item, int value));
BOOL __OemBmFactoryFileSystemSetup();
void __OemBmMountMainVolumes(BOOL bFactory);
void __OemBmMountCardAndRamVolumes();
// The factory file lists of "/Media", "/Exe", "/SystemFS/Exe" and
// "/SystemFS/Media" in "/FactoryFSList.dat".
void __OemBmMakeFactoryFileLists();
// The boot manager's file seam over the file manager (power-off record).
void __OemBmInstallPowerOffFiles();
// The component deletion order of the power-off path (StDeleteOrder.cpp).
void __OemBmInstallDeleteOrder();
