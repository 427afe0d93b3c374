// The handset program: `handset [--board DIR] [--seconds N] [--debug-level L]`.
//
// Opens (or creates) the board directory and its NAND image, then calls the
// platform's three entry points in order, in place of the baseband's
// start-up: orvelInitHeap before the kernel runs any task (as the kernel's
// initialisation does), then, in the one task the kernel starts with (the
// client start-up task), orvelTaskPreInit and orvelMain; that task then
// starts the scripted power-off, which shuts the phone down through the boot
// manager N virtual seconds after the boot manager runs. The boot
// log (the host program's lines and the start-up's and shutdown's creation
// and deletion lines) goes to stdout.
//
// A fresh board (no NAND image yet) gets the factory download the phone
// leaves the line with: the NAND low-level formatted with the board's
// partition table, the main FAT volume and the factory-format marker, so the
// first boot takes the factory file-system path and resets; the next run is
// the next boot over the same board. The NAND image is saved whenever the
// run ends.
//
// Exit codes: 0 power-off, 3 reset (the board's next run is the next boot),
// 1 any other end of the run, 2 usage.
//
// Relies on the host kernel, the host board and NAND model, the block
// management layer (factory download) and the platform's start-up.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Bml.h"
#include "BootMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "NandFlash.h"
#include "NvStorage.h"
#include "OsAL.h"
#include "StartUp.h"
#include "SysBase.h"
#include "board/Board.h"
#include "kernel/Kernel.h"
#include "nand/NandChip.h"

namespace {

// Virtual seconds the main loop runs before the scripted power-off, and the
// debug level asked for on the command line (-1: keep the board's).
UINT32 gRunSeconds = 10;
int gDebugLevel = -1;

// Kernel priority of the start-up task: the platform priority the start-up
// records for it (10090) as the OS layer maps priorities.
constexpr int kStartupKernelPriority = 10;

// The host program's own progress lines, beside the system's debug print.
void Log(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
void Log(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::printf("[handset %7.3f] ", KnGetTicks() / 1024.0);
  std::vprintf(format, args);
  std::printf("\n");
  va_end(args);
}

void BootLogLine(const char* line) { Log("%s", line); }

// The factory download of a fresh board, as the download tool leaves the
// phone: the block management layer's volume low-level formatted with the
// board's partition table, the main FAT volume written (here made by the
// file-system port's own format, standing in for the file-system image the
// tool writes), and the marker that asks the first boot to set the file
// systems up. It runs as its own process (the tool is not the phone), on
// its own kernel run, and leaves its result in the board's NAND image.
bool gDownloadOk = false;

void DownloadTask(unsigned long /*argc*/, void* /*argv*/) {
  gDownloadOk = false;
  INT32 r = BML_Init();
  if ((r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED)) KnStop(KN_STOP_FAULT, "BML_Init");
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  if (BML_Format(0, &table, BML_INIT_FORMAT) != BML_SUCCESS) KnStop(KN_STOP_FAULT, "BML_Format");
  if (Flash_Init(FALSE) != FLASH_OK) KnStop(KN_STOP_FAULT, "Flash_Init");

  // The least of the platform that the file-system port's format needs.
  MemDispatch(DLL_CREATE, 0, 0, &bmBootParams);
  SysDispatch(DLL_CREATE, 0, 0, NULL);
  OsDispatch(DLL_CREATE, 0, 0, NULL);
  __OsSetOsInitilized();
  OsCreateTask("Download", 10090, NULL, 0, NULL, DID_ORVEL_BUILT_IN, 0);
  OemFmKelda4Register();
  // The port's initialisation cannot mount the blank volume; the format
  // below is what makes it.
  FmDispatch(DLL_CREATE, 0, 0, NULL);
  bool formatted = FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A);

  // The marker goes only over a written main volume: without one there is
  // nothing for the first boot to set up.
  bool marked = false;
  if (formatted) {
    UINT8 sector[FLASH_SECTOR_SIZE];
    std::memset(sector, 0xFF, sizeof(sector));
    std::memcpy(sector, ST_FORMAT_MARKER_TEXT, std::strlen(ST_FORMAT_MARKER_TEXT));
    marked = Flash_Write_Data(sector, ST_FORMAT_MARKER_ADDR, sizeof(sector)) == FLASH_OK;
  }
  Log("factory download: main volume %s, format marker %s", formatted ? "written" : "failed",
      marked ? "written" : "not written");
  gDownloadOk = !formatted || marked;
  KnStop(KN_STOP_UNTIL, "factory download done");
}

// Runs the factory download in a child process over a fresh chip saved to
// the board's NAND image. TRUE when the image was written.
bool FactoryDownload(const std::string& nandPath) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    hostnand::NandGeometry g;
    if (!hostnand::GeometryForDeviceCode(FLASH_DEVICE_CODE, &g)) _exit(1);
    hostnand::NandChip chip(g);
    chip.AttachFile(nandPath);
    hostnand::NandSetBoardChip(&chip);
    KnConfig cfg;
    KnRun(cfg, DownloadTask, 0, nullptr, kStartupKernelPriority);
    hostnand::NandSetBoardChip(nullptr);
    bool saved = chip.Save();
    std::fflush(stdout);
    _exit(gDownloadOk && saved ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The scripted power-off: once the boot manager runs (before that a
// shutdown request has no one to hear it), sleeps, then shuts the phone down
// through the boot manager as the power key would.
void ScriptTask(DWORD /*param*/) {
  while (SysGetModuleStatus(MID_BOOTMGR) != SYS_MODULE_STATUS_INITIALIZED) OsSleep(100);
  OsSleep(static_cast<int>(gRunSeconds * 1024));
  Log("scripted power-off after %u s", static_cast<unsigned>(gRunSeconds));
  BmShutdown();
}

// The baseband's client start-up task.
void StartupTask(unsigned long /*argc*/, void* /*argv*/) {
  // The debug level is the board's retained one (Low on a fresh board, as
  // shipped) unless the command line sets it.
  if (gDebugLevel >= 0) _SysSetDebugLevel(gDebugLevel);
  // NV items live on the phone's own media: the item files under "/NV" on
  // the main volume, the flash log area and the NAND backup block.
  _NvSetStorageMedia(_NvDeviceMedia());
  Log("orvelTaskPreInit");
  orvelTaskPreInit();
  Log("orvelMain");
  orvelMain();
  Log("debug level %d, board %s, heap free %u bytes", _SysGetDebugLevel(), BoardDirectory().c_str(),
      static_cast<unsigned>(MemGetAvailableSizeEx(HEAP_APP)));

  static BYTE scriptStack[8192];
  HTask hScript = OsCreateTask("Script", 10050, scriptStack, sizeof(scriptStack), ScriptTask,
                               DID_ORVEL_BUILT_IN, 0);
  CHECK_TEXT(hScript != INVALID_HOBJ && OsStartTask(hScript), "OsStartTask(hScript)");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the log reads live, line by line
  std::string dir = BoardDefaultDirectory();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--board") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--debug-level") == 0 && i + 1 < argc) {
      gDebugLevel = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      gRunSeconds = static_cast<UINT32>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: handset [--board DIR] [--seconds N] [--debug-level 0|1|2]\n");
      return 2;
    }
  }
  if (!BoardOpen(dir)) {
    std::fprintf(stderr, "handset: cannot open board directory %s\n", dir.c_str());
    return 1;
  }

  // The board's NAND chip, kept in the board directory.
  const std::string nandPath = BoardPath("nand.img");
  std::unique_ptr<hostnand::NandChip> chip = hostnand::NandChip::Load(nandPath);
  if (!chip) {
    if (!FactoryDownload(nandPath)) {
      std::fprintf(stderr, "handset: factory download to %s failed\n", nandPath.c_str());
      return 1;
    }
    chip = hostnand::NandChip::Load(nandPath);
    if (!chip) return 1;
  }
  chip->AttachFile(nandPath);
  hostnand::NandSetBoardChip(chip.get());

  // The kernel's initialisation creates the platform heap before any task
  // exists; then the client start-up task runs the rest.
  _BmSetBootLogHook(BootLogLine);
  Log("orvelInitHeap");
  orvelInitHeap();
  KnConfig cfg;
  KnStopReason reason = KnRun(cfg, StartupTask, 0, nullptr, kStartupKernelPriority);
  if (!chip->Save())
    std::fprintf(stderr, "handset: cannot save the NAND image %s\n", nandPath.c_str());
  hostnand::NandSetBoardChip(nullptr);
  if (reason == KN_STOP_POWER_OFF) {
    std::printf("[handset] powered off\n");
    return 0;
  }
  if (reason == KN_STOP_RESET) {
    std::printf("[handset] reset: %s\n", BoardLastPowerReason().c_str());
    return 3;
  }
  std::fprintf(stderr, "handset: run ended (%d): %s\n", static_cast<int>(reason), KnLastStopText());
  return 1;
}
