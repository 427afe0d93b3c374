// The handset program:
//   handset [--board DIR] [--seconds N] [--debug-level 0|1|2] [--fatal-after N]
//           [--time "YYYY-MM-DD HH:MM:SS"|now] [--factory-download] [--screenshot FILE]
//           [--input FILE] [--window [--scale N]] [--blog-gateway HOST:PORT]
//
// Opens (or creates) the board directory and its NAND image, then starts
// the phone in place of the baseband's start-up: orvelInitHeap before the
// kernel runs any task (as the kernel's initialisation does), then, in the
// one task the kernel starts with (the client start-up task), the board
// glue's SYS_ClientInit and SYS_ClientRun, which start the board's service
// tasks and call the platform's orvelTaskPreInit and orvelMain; that task then
// starts the scripted power-off, which shuts the phone down through the boot
// manager N virtual seconds after the boot manager runs. The boot
// log (the host program's lines and the start-up's and shutdown's creation
// and deletion lines) goes to stdout.
//
// Every option is checked before anything is touched: an unknown option, a
// missing value, or a value that is not a plain decimal number in its range
// prints the reason and a line pointing at `--help` (which prints the
// usage: every option, every kind of script step and every key name) and
// ends with exit code 2. A value may also follow its option after "="
// ("--seconds=5"). `--board` creates only the last folder of DIR (the
// default "var/board" is the program's own, so its parent is made as well).
//
// One run per board: before anything of the board is read, the program
// takes an exclusive advisory lock on "board.lock" in the board directory
// (the kernel drops it when the process ends, however it ends, so a killed
// run leaves no stale lock). A second run on a board in use ends at once
// with exit code 1, naming the board and the process holding it, and
// touches nothing.
//
// The board's real-time clock goes on from where the board's last run left
// it; a board without a saved clock starts at the host's time (UTC; the
// phone shows it in the time zone of its settings). `--time` sets it for
// this run to the given UTC time, `--time now` to the host's time. A
// window run starts at the host's time unless `--time` sets it or the
// board's clock keeps a time of its own (given by `--time` on an earlier
// run, or set on the phone); `--time now` makes it follow the host's
// again. The clock stops at the last second it can show, 2030-12-31
// 23:59:59 UTC, and one line of the log says so (at power-on, or when it
// gets there): it neither wraps nor goes back.
//
// The power record "power.txt" of the board says "running" while a run
// goes on (with "normal boot: yes" once the start-up got through on the
// normal path) and, at the run's end, how it ended ("power-off", "reset"
// or "stopped") with the reason and whether the boot was a normal one
// (board/Board.h); after a power-off the reason names who asked for it
// (a signal, the window's close, the script's end, the power key, or the
// phone itself). The record is replaced whole at each write, so a run
// killed at any instant leaves a whole one; a run that is killed or aborts
// leaves "running", never an orderly end, and the next run says once, on
// stderr, that the last one was cut off and that the flash is as the cut
// left it (so does a run on a board whose NAND image has no power record
// of an orderly end). An abort ends the run with exit code 1.
//
// The run ends as a phone's does. SIGINT (Ctrl-C), SIGTERM and SIGHUP ask
// for the phone's orderly power-off, as holding its power key does (a log
// line names the signal); the run then ends with exit code 0. A second one
// ends the process at once, with exit code 1, as a power cut. Whatever ends
// the process, the flash keeps what the phone wrote: the NAND image follows
// the chip as the phone programs and erases it (write-through, see
// nand/NandChip.h), so a kill, a crash or a second signal at any instant is
// a power cut at that instant, which the next boot recovers as the phone
// recovers any cut. HANDSET_NAND_SAVE_AT_END=1 in the environment writes
// the image only when the run ends instead (the reference the benchmarks
// measure against; a run that does not end in order then loses what it
// wrote).
//
// A fresh board (no NAND image yet) gets the factory download the phone
// leaves the line with: the NAND low-level formatted with the board's
// partition table, the main FAT volume and the factory-format marker, so the
// first boot takes the factory file-system path and resets; the next run is
// the next boot over the same board. An existing NAND image is checked
// before the system boots: it must be readable, be an image of exactly its
// chip's size, be of the board's chip, and the block management layer must
// open it. Anything else is refused with the reason and the file is left
// untouched; only `--factory-download` replaces an existing image with a
// fresh factory download. The board's SIM card, kept in "sim.bin", is
// checked before that and refused the same way (simmodem/SimNetBoard.h).
// The check reads no page's contents: the raw reads the phone makes of
// pages it cannot read (the porting layer's read error observer) and the
// read-only image volumes the start-up could not mount (its boot log says
// so) are counted while the run goes on; at its end, at every debug level,
// stderr says how many reads failed and in which area of the flash the
// first was, and which volumes are missing, and the power record says the
// boot was no normal one.
//
// `--screenshot FILE` is refused at once when FILE is a folder, or its
// folder does not exist or cannot be written; a picture that cannot be written at the end makes
// the exit code 1.
//
// `--debug-level L` stores L as the phone's debug level (the NV item the
// start-up reads once the NV manager runs, as the engineering menu would)
// and runs the early start at L too; the board keeps it for later runs.
// Above 0 the log also lists every file of the read-only image volumes.
//
// The log names the virtual time of the first idle frame on the panel
// ("idle screen on the panel at T s") when the phone shell has shown it.
//
// `--fatal-after N` raises a fatal report N virtual seconds after the boot
// manager runs, in place of the power-off. At a debug level above 0 the
// crash-report screen shows it (keys, when none are given, are never
// pressed: after 15 rounds the phone resets by itself), the diagnostics
// manager writes the crash-report file "/Debug/debug.txt", and the phone
// resets. Whenever a run ends in a reset or a power-off, the panel is
// written to screen.png in the board directory. The next boot after an
// exception reset reads the crash-report file once the file system is up,
// prints its title and copies it to crash-report.txt in the board
// directory. Code addresses in the report are named through the symbol
// table the build writes beside the program (handset.csi).
//
// `--input FILE` drives the phone with an input script (board/BoardInput.h:
// one step a line, "<ms> <kind> <arguments>": keys, the slide switch, the
// headset button, the touch panel, the battery and the charger, and the
// network's side: calls, messages, signal, coverage, the SIM card and how
// callees answer, at virtual times since power-on), as the tests do; the
// script is read and checked before anything is touched. The network is the
// board's simulated network (simmodem/SimNetBoard.h); every request the
// baseband's client interface gets, and what the network sends, is a
// "modem:" line of the log. A "shot NAME" step writes NAME.png in the board directory: the
// panel as a user sees it at that time, its frame scaled by the backlight
// level (0 to 10) with the glow a lit LCD shows even through black, and
// black while the panel is asleep or off; while the screen is turned (the
// slide open) the picture is 320 x 240, as the phone is then held.
//
// `--window` shows the phone in a window on the host's desktop
// (window/Window.h) at `--scale N` (1 to 8, default 2): the main panel as
// seen, redrawn as it changes, the host's keyboard as the keypad and the
// mouse on the panel as the touch panel. The window is opened before
// anything else is touched: without a display the run ends at once with
// exit code 1 and one line saying why, and the board is left alone. In
// window mode the kernel's clock follows the wall clock (KN_CLOCK_REAL)
// and the window holds the run (KnHoldRun), so an idle phone sleeps
// instead of ending the run; there is no scripted power-off unless
// `--seconds` is given. Closing the window asks for the phone's orderly
// power-off, as a signal does, whether the panel is awake or asleep. The
// kernel runs on a thread of
// its own and the window on the main thread, which opened it. While the
// window is open, each line on standard input is a step of an input script
// without its time ("press 5", "call +441234567"), taken when the lines
// before it are done and logged ("console: ..."); the window's keys and
// the console's lines reach the phone through the board's input queue
// (board/BoardInputQueue.h), one key at a time, nothing dropped; a line
// that does not parse is refused with its
// reason, one line on stderr, and changes nothing.
//
// `--blog-gateway HOST:PORT` gives the phone's settings the blog client's
// gateway server (tools/blog-gateway.py is one to run on the host), which
// they keep on the phone's flash for the later runs. The phone reaches the
// host over its loopback network, so HOST is "localhost" or 127.0.0.1. The
// security service trusts as roots the DER certificates in the board
// directory's trust/ folder, read at every boot, so a gateway's
// certificate made by a root put there passes the phone's checks.
//
// Exit codes: 0 power-off (the phone's own, the script's, or asked for by a
// signal or the window), 3 reset (the board's next run is the next boot),
// 1 a board that cannot be opened, is refused or is in use by another run,
// a NAND image that cannot be saved or written, a screenshot that cannot be
// written, or any other end of the run (a second end signal among them),
// 2 usage.
//
// Relies on the host kernel, the host board and NAND model, the board's
// simulated network, the block management layer (factory download and the
// image check), the NV manager (stored debug level), the OEM message task
// (the kit's battery and charger reports) and the platform's start-up.
#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Bml.h"
#include "BootMgr.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "LfsFileSys.h"
#include "MemMgr.h"
#include "MmuPaging.h"
#include "NandFlash.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "OemDevPhoneStatus.h"
#include "OemMemMap.h"
#include "OemMessageHandler.h"
#include "OemSysException.h"
#include "OsAL.h"
#include "RsrcMgr.h"
#include "SecCertMgr.h"
#include "StartUp.h"
#include "SysBase.h"
#include "SystemImages.h"
#include "apps/AppStandIns.h"
#include "board/Board.h"
#include "board/BoardInput.h"
#include "board/BoardInputQueue.h"
#include "board/BoardKeypad.h"
#include "board/BoardRtc.h"
#include "kernel/Kernel.h"
#include "nand/NandChip.h"
#include "nand/NandMmio.h"
#include "orvel_stubs.h"
#include "panel/Panel.h"
#include "settingsvc/SettingSvc.h"
#include "simmodem/GsmText.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNetBoard.h"
#include "tcpip/TcpIpControl.h"
#include "window/Window.h"

namespace {

// Virtual seconds the main loop runs before the scripted power-off, and the
// debug level asked for on the command line (-1: keep the board's).
UINT32 gRunSeconds = 10;
int gDebugLevel = -1;
// Virtual seconds after the boot manager runs before the scripted fatal
// report (-1: none, the power-off instead).
INT64 gFatalAfter = -1;
// The start-up got through its early part on the normal path: the boot was
// a normal one.
bool gNormalBoot = false;

// --blog-gateway: the gateway the settings keep from this run on.
std::string gBlogGateway;

// --window and its scale; --seconds given (in window mode the scripted
// power-off is armed only then).
bool gWindowMode = false;
int gWindowScale = 2;
bool gSecondsGiven = false;
// A request for the phone's orderly power-off from outside: who asks (as
// the power record names it) and the log line that says so.
struct EndRequest {
  const char* who;
  const char* line;
};
constexpr EndRequest kWindowClosed = {"the window's close",
                                      "window closed: the phone powers off in order"};
constexpr EndRequest kSignalRequests[] = {
    {"SIGINT",
     "SIGINT: the phone powers off in order (a second one ends the run at once, as a power cut)"},
    {"SIGTERM",
     "SIGTERM: the phone powers off in order (a second one ends the run at once, as a power cut)"},
    {"SIGHUP",
     "SIGHUP: the phone powers off in order (a second one ends the run at once, as a power cut)"},
};
// Requests for the phone's orderly power-off (a signal, the window closed):
// counted and named by the host thread that took them, and handed to the
// script task through its semaphore (released in interrupt context).
std::atomic<int> gPowerOffAsked{0};
std::atomic<const EndRequest*> gPowerOffWhy{nullptr};
// What the script task's shutdown was asked for by ("" when the script
// task did not shut the phone down: the phone's own power-off).
std::string gShutdownBy;
HSemaphore gPowerOffRequest = INVALID_HOBJ;
// The request's log line was written (at the moment it reached the kernel).
bool gPowerOffLogged = false;
// The kernel run is over: a request then changes nothing (the end under
// way is an orderly one).
std::atomic<bool> gRunOver{false};
// In a window: the phone shell is up, so its keypad and touch panel take
// what the console hands them.
std::atomic<bool> gShellTakesInput{false};

// The longest scripted run: the sleep before the power-off is one kernel
// sleep of N * 1024 ticks, which must fit a signed 32-bit tick count.
constexpr UINT32 kMaxRunSeconds = INT32_MAX / 1024;
constexpr int kMaxDebugLevel = SYS_DEBUG_LEVEL_HIGH;
// Real-time milliseconds without a word from a host peer after which its
// socket stops holding the virtual clock (scripted runs).
constexpr uint32_t kPeerQuietMs = 10000;

constexpr const char* kUsage =
    "usage: handset [--board DIR] [--seconds N] [--debug-level 0|1|2] [--fatal-after N]\n"
    "               [--time \"YYYY-MM-DD HH:MM:SS\"|now] [--factory-download]\n"
    "               [--screenshot FILE] [--input FILE] [--window [--scale N]]\n"
    "               [--blog-gateway HOST:PORT]\n"
    "  --board DIR         board directory (default var/board); only its last folder is created\n"
    "  --seconds N         virtual seconds before the scripted power-off, 0 to 2097151 (default "
    "10)\n"
    "  --debug-level L     store L (0, 1 or 2) as the phone's debug level (default: the board's)\n"
    "  --fatal-after N     a fatal report N virtual seconds after boot, in place of the power-off\n"
    "  --time T            set the phone's clock for this run: the UTC time\n"
    "                      \"YYYY-MM-DD HH:MM:SS\" (1980 to 2030) or \"now\" (the host's time);\n"
    "                      by default it goes on from where the board's last run left it\n"
    "  --factory-download  replace the board's NAND image with a fresh factory download\n"
    "                      (everything stored on the phone is lost)\n"
    "  --screenshot FILE   write the panel as a PNG to FILE when the run ends\n"
    "  --input FILE        input script: \"<ms> <kind> <arguments>\" a line (the kinds below);\n"
    "                      \"<ms> shot NAME\" writes NAME.png of the screen as seen into the\n"
    "                      board directory (320 x 240 while the screen is turned, the\n"
    "                      slide open; the pen's points stay those of the 240 x 320 glass)\n"
    "  --window            show the phone in a window (needs a display): the clock follows\n"
    "                      the wall clock, the run lasts until the window is closed (or\n"
    "                      --seconds), lines on standard input are steps without the time\n"
    "  --scale N           window pixels per panel pixel, 1 to 8 (default 2)\n"
    "  --blog-gateway HOST:PORT\n"
    "                      the blog client's gateway (kept by the phone's settings for\n"
    "                      later runs); the phone trusts the DER certificates in the\n"
    "                      board directory's trust/ folder as roots\n"
    "  --help              this text: the options, the steps of --input and the key names\n"
    "  an option's value may also follow it after \"=\" (--seconds=5)\n";

// Each line of `text` (the last one need not end in a newline) appended to
// `out`, indented and ending in a newline.
void AppendIndentedLines(std::string* out, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out->append("    ").append(text, at, end - at).append("\n");
    at = end + 1;
  }
}

// The usage, then the kinds of step and the key names an input script may
// use, written in one piece (stderr is unbuffered and stdout line-buffered:
// line by line each line would be a write of its own).
void PrintUsage(FILE* out) {
  std::string text = kUsage;
  text += "  steps of --input:\n";
  AppendIndentedLines(&text, BoardInputStepUsage());
  text.append("  keys of --input: ").append(BoardInputKeyNames()).append("\n");
  text +=
      "    (any case; p0-p255: a key by its position in the key matrix; LSK, OK, RSK: taps of\n"
      "    the soft-key bar's left, middle and right buttons)\n";
  text += "  keys of --window (host key, phone key):\n";
  AppendIndentedLines(&text, HostWindowKeyMap());
  std::fwrite(text.data(), 1, text.size(), out);
}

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

void NoteBootLogFault(const char* line);

// A boot-log line, unless the debug print has just put the same line on
// the console (at debug levels above 0 it prints the start-up's lines
// itself, with its own prefix): each line is printed once. The start-up's
// word that it could not mount a read-only image volume is noted as a
// flash fault.
void BootLogLine(const char* line) {
  NoteBootLogFault(line);
  if (!BoardUartMuted()) {
    const std::string last = BoardUartLastLine();
    const size_t n = std::strlen(line);
    if (n > 0 && last.size() >= n && last.compare(last.size() - n, n, line) == 0) return;
  }
  Log("%s", line);
}

// The input script given with --input (empty: none).
std::vector<BoardInputStep> gInputSteps;

// A "shot" step (interrupt context; host work only): the panel as seen,
// written as NAME.png in the board directory; with the screen turned (the
// slide open) as the phone is then held, 320 x 240.
void WriteShot(const std::string& name) {
  const PanelState state = PanelGetState();
  int w = PANEL_WIDTH, h = PANEL_HEIGHT;
  const std::vector<uint8_t> rgb = PanelSeenRgbAsHeld(&w, &h);
  const std::string path = BoardPath(name + ".png");
  const bool ok = PanelWritePngFile(path, rgb.data(), w, h);
  Log("shot %s: %s, backlight %d, panel %s", path.c_str(), ok ? "written" : "NOT written",
      PanelGetBacklight(),
      state == PANEL_ON      ? "on"
      : state == PANEL_SLEEP ? "asleep"
                             : "off");
}

// A line of the simulated modem's request log (the task or interrupt that
// made it).
void ModemLine(const char* line) { Log("modem: %s", line); }

// A request an application stand-in got: the module, the action, whether
// it was taken up (the applications that only stand in answer that it was
// not), and its text when it has one.
void AppRequestLine(const AppsRequest& r) {
  Log("application 0x%06X: request 0x%08X (%lu, %lu)%s%s%s %s", static_cast<unsigned>(r.did),
      static_cast<unsigned>(r.action), r.param1, r.param2, r.text[0] != 0 ? " \"" : "", r.text,
      r.text[0] != 0 ? "\"" : "", r.bHandled ? "taken up" : "not taken up");
}

// The kit's report of a change of the board's battery or charger, to the
// OEM message task as the kit's battery manager and accessory detection
// post it (interrupt context: the post does not wait).
void PostKitReport(MsgType_t type, const void* payload, UInt16 length) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(type, length);
  if (msg == nullptr) return;
  std::memcpy(msg->dataBuf, payload, length);
  PostMsgToOem(msg);
}

// A step of the input script beyond the board's own models (interrupt
// context): the network's side to the board's simulated network, the
// battery and the charger to the kit's reports.
void WorldStep(const BoardInputStep& s) {
  switch (s.kind) {
    case BOARD_INPUT_BATTERY: {
      BattMgrReport_t r;
      std::memset(&r, 0, sizeof r);
      r.indi = BM_BatteryLevel_INDI;
      r.BattPercentLev = s.a;
      PostKitReport(MSG_BATT_MEA_IND, &r, sizeof r);
      break;
    }
    case BOARD_INPUT_CHARGER: {
      const DEV_INFO_t d{DEV_ID_TA, static_cast<UINT8>(s.a != 0 ? DEV_PLUG_IN : DEV_PLUG_OUT), 0};
      PostKitReport(MSG_DEV_EVENT_IND, &d, sizeof d);
      break;
    }
    case BOARD_INPUT_CALL:
      SimNetBoardIncomingCall(s.name);
      break;
    case BOARD_INPUT_HANGUP:
      SimNetBoardHangUp();
      break;
    case BOARD_INPUT_SMS: {
      std::vector<uint8_t> septets;
      BoardRtcTime t;
      BoardRtcGetTime(&t);
      if (GsmTextToSeptets(s.text, &septets, nullptr))
        SimNetBoardSms(s.name, septets,
                       SimNetTime{t.year, t.month, t.day, t.hour, t.minute, t.second});
      break;
    }
    case BOARD_INPUT_SIGNAL:
      SimNetBoardSignal(s.a);
      break;
    case BOARD_INPUT_NETWORK:
      SimNetBoardCoverage(s.a != 0);
      break;
    case BOARD_INPUT_SIM:
      SimNetBoardSimCard(s.a != 0);
      break;
    case BOARD_INPUT_CALLEE: {
      static constexpr SimNetCalleeRule kRules[] = {SIMNET_CALLEE_ANSWER, SIMNET_CALLEE_BUSY,
                                                    SIMNET_CALLEE_NO_ANSWER,
                                                    SIMNET_CALLEE_UNREACHABLE};
      SimNetBoardCallee(s.name, kRules[s.a], static_cast<UInt32>(s.b));
      break;
    }
    default:
      break;
  }
}

// The factory download of a fresh board, as the download tool leaves the
// phone: the block management layer's volume low-level formatted with the
// board's partition table, the read-only images of "/System" and
// "/SystemQVX" written at their flash addresses (built from data/ at build
// time), the main FAT volume written (here made by the file-system port's
// own format, standing in for the file-system image the tool writes), and
// the marker that asks the first boot to set the file systems up. It runs
// as its own process (the tool is not the phone), on its own kernel run,
// and leaves its result in the board's NAND image.
bool gDownloadOk = false;

// Writes an image at flash byte address addr (sector-aligned), padded with
// 0xFF to whole sectors, one erase block at a time.
bool WriteImage(UINT32 addr, const unsigned char* data, UINT32 size) {
  std::vector<UINT8> buf(data, data + size);
  buf.resize((buf.size() + FLASH_SECTOR_SIZE - 1) / FLASH_SECTOR_SIZE * FLASH_SECTOR_SIZE, 0xFF);
  const UINT32 first = addr / FLASH_SECTOR_SIZE;
  const UINT32 count = static_cast<UINT32>(buf.size() / FLASH_SECTOR_SIZE);
  for (UINT32 done = 0; done < count;) {
    const UINT32 sct = first + done;
    const UINT32 n = std::min<UINT32>(FLASH_SCTS_PER_BLK - sct % FLASH_SCTS_PER_BLK, count - done);
    if (BML_MWrite(0, sct, n, buf.data() + size_t(done) * FLASH_SECTOR_SIZE, nullptr,
                   BML_FLAG_ECC_ON) != BML_SUCCESS)
      return false;
    done += n;
  }
  return true;
}

void DownloadTask(unsigned long /*argc*/, void* /*argv*/) {
  gDownloadOk = false;
  INT32 r = BML_Init();
  if ((r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED)) KnStop(KN_STOP_FAULT, "BML_Init");
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  if (BML_Format(0, &table, BML_INIT_FORMAT) != BML_SUCCESS) KnStop(KN_STOP_FAULT, "BML_Format");
  if (Flash_Init(FALSE) != FLASH_OK) KnStop(KN_STOP_FAULT, "Flash_Init");
  // The read-only images: "/System" packed for the data decompressor,
  // "/SystemQVX" for the resource decompressor.
  const bool images = WriteImage(LFS_DATA_COMP_FLASH_ADDR, gImageSystem, gImageSystem_size) &&
                      WriteImage(LFS_RSRC_COMP_FLASH_ADDR, gImageSystemQVX, gImageSystemQVX_size);
  Log("factory download: image volumes %s (System %u bytes, SystemQVX %u bytes)",
      images ? "written" : "NOT written", gImageSystem_size, gImageSystemQVX_size);
  if (!images) KnStop(KN_STOP_FAULT, "image volumes");

  // The least of the platform that the file-system port's format needs.
  MemDispatch(DLL_CREATE, 0, 0, &bmBootParams);
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  OsCreateTask("Download", 10090, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0);
  OemFmKelda4Register();
  // The port's initialisation cannot mount the blank volume; the format
  // below is what makes it.
  FmDispatch(DLL_CREATE, 0, 0, nullptr);
  bool formatted = FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A);
  // The image's settings tree, the customisation package's folders (the
  // registry's factory copies, the NV defaults, the operator's files), laid
  // on the volume below the file manager as the tool writes the image: the
  // file manager makes no new folders at the root.
  bool settings = formatted;
  for (const char* d : {"/a/Settings", "/a/Settings/Default", "/a/Settings/Default/Registry",
                        "/a/Settings/Default/NV", "/a/Settings/QVX"})
    settings = settings && OemFmKelda4CreateDir(d, FM_PARTITION_KELDA4_A);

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
  if (formatted) Log("factory download: settings folders %s", settings ? "written" : "NOT written");
  gDownloadOk = !formatted || (settings && marked);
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
    chip.SetLogging(false);
    NandMmioSetTracing(false);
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

// The crash report of the last boot, once the file system is up: after a
// reset by an exception, the board's retained word names its kind; the
// crash-report file is read back from the phone's main volume, its title
// printed and the whole file copied into the board directory. The word is
// cleared, so the report is read once.
void ReadLastCrashReport() {
  const UINT32 kind = BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND);
  if (kind == BS_TYPE_NONE) return;
  BoardSetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND, BS_TYPE_NONE);
  Log("the last boot ended with an exception (kind %u)", static_cast<unsigned>(kind));
  HFile h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_READ);
  if (h == INVALID_HOBJ) {
    Log("no crash-report file %s", DIAG_DEBUG_INFO_FILE_PATH);
    return;
  }
  std::string text;
  char chunk[4096];
  UINT32 got = 0;
  while (text.size() < DIAG_DEBUG_INFO_FILE_SIZE_MAX && FmReadFile(h, chunk, sizeof chunk, &got) &&
         got > 0)
    text.append(chunk, got);
  FmCloseFile(h);
  // The title is the line after the last report's title banner.
  const std::string banner = "=============================== Error Title";
  const size_t at = text.rfind(banner);
  std::string title;
  if (at != std::string::npos) {
    const size_t start = text.find('\n', at);
    const size_t end = start == std::string::npos ? start : text.find('\n', start + 1);
    if (end != std::string::npos) title = text.substr(start + 1, end - start - 1);
  }
  Log("crash-report file %s: %zu bytes, title \"%s\"", DIAG_DEBUG_INFO_FILE_PATH, text.size(),
      title.c_str());
  const std::string copy = BoardPath("crash-report.txt");
  FILE* f = std::fopen(copy.c_str(), "wb");
  if (f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
      std::fclose(f) == 0)
    Log("crash report copied to %s", copy.c_str());
  else
    Log("cannot write %s", copy.c_str());
}

// ---- Flash faults --------------------------------------------------------------

// The raw reads of the flash that the phone could not read (pages the
// block management layer's ECC cannot correct), counted as the phone meets
// them, with where the first one was, and the read-only image volumes the
// start-up could not mount (their flash holds no image the phone can
// read). At every debug level the run's end says so on stderr, and such a
// boot is no normal one.
std::atomic<uint32_t> gFlashReadErrors{0};
std::atomic<uint32_t> gFirstFlashReadError{0};
std::vector<std::string> gImageVolumesMissing;

void OnFlashReadError(UINT32 addr, UINT32 /*sectors*/) {
  if (gFlashReadErrors.fetch_add(1) == 0) gFirstFlashReadError = addr;
}

// The start-up's boot-log line "OrvelTask: image volume NAME not mounted."
void NoteBootLogFault(const char* line) {
  static constexpr char kVolume[] = "image volume ";
  static constexpr char kNotMounted[] = " not mounted.";
  const char* at = std::strstr(line, kVolume);
  const char* end = at != nullptr ? std::strstr(at, kNotMounted) : nullptr;
  if (end == nullptr) return;
  at += sizeof kVolume - 1;
  gImageVolumesMissing.emplace_back(at, size_t(end - at));
}

// The area of the board's flash a byte address lies in, as the user knows
// it.
const char* FlashAreaOf(uint32_t addr) {
  struct Area {
    uint32_t end;  // exclusive
    const char* name;
  };
  static constexpr Area kAreas[] = {
      {FLASH_RAW_AREA_END_SCT * FLASH_SECTOR_SIZE, "the boot area"},
      {LFS_DATA_COMP_FLASH_ADDR, "the code image"},
      {LFS_RSRC_COMP_FLASH_ADDR, "the /System image"},
      {FLASH_WIN1_END_SCT * FLASH_SECTOR_SIZE,
       "the first write window (the /SystemQVX image, the start-up and NV records)"},
      {FLASH_WIN2_FIRST_SCT * FLASH_SECTOR_SIZE, "the file-system area"},
      {FLASH_WIN2_END_SCT * FLASH_SECTOR_SIZE, "the second write window (the NV backup)"},
  };
  for (const Area& a : kAreas)
    if (addr < a.end) return a.name;
  return "the flash's last blocks (the NAND header information)";
}

// The run's flash faults on stderr; true when there were any.
bool ReportFlashFaults() {
  for (const std::string& v : gImageVolumesMissing)
    std::fprintf(stderr,
                 "handset: the read-only image volume %s could not be mounted: its flash "
                 "holds no image the phone can read\n",
                 v.c_str());
  const uint32_t n = gFlashReadErrors.load();
  if (n > 0) {
    const uint32_t at = gFirstFlashReadError.load();
    std::fprintf(stderr,
                 "handset: the phone met %u flash read error%s (pages it could not read); the "
                 "first at flash address 0x%08X, in %s\n",
                 static_cast<unsigned>(n), n == 1 ? "" : "s", static_cast<unsigned>(at),
                 FlashAreaOf(at));
  }
  if (n == 0 && gImageVolumesMissing.empty()) return false;
  std::fprintf(stderr,
               "handset: the phone ran on damaged flash: the boot is no normal one (a fresh "
               "factory download, --factory-download, rewrites the flash; everything stored "
               "is lost)\n");
  return true;
}

// What the read-only image volumes hold, once the boot manager runs: every
// file of "/System" and "/SystemQVX" with its size, and one string of the
// resource manager read out of them (string 3 of the call records).
void ListImageFolder(const std::string& path) {
  HDir h = FmOpenDir(path.c_str());
  if (h == INVALID_HOBJ) {
    Log("image volume %s: cannot be listed", path.c_str());
    return;
  }
  std::vector<std::string> folders;
  FmDirEntry e;
  while (FmReadDir(h, &e)) {
    const std::string name = e.szName;
    if (name == "." || name == "..") continue;
    const std::string full = path + "/" + name;
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    if (FmGetFileAttributes(full.c_str(), &a) && (a.attribute & FM_ATTRIBUTE_DIR) != 0)
      folders.push_back(full);
    else
      Log("image file %s (%u bytes)", full.c_str(), static_cast<unsigned>(a.fileSize));
  }
  FmCloseDir(h);
  for (const std::string& f : folders) ListImageFolder(f);
}

void ReportImageVolumes() {
  // Walking every file of both volumes is a good part of a boot's CPU
  // time; it is listed when the debug level asks for more than errors.
  if (_SysGetDebugLevel() > SYS_DEBUG_LEVEL_LOW) {
    ListImageFolder("/System");
    ListImageFolder("/SystemQVX");
  }
  constexpr INT32 kCallRecordsString3 = 0x00050003;
  const char* text = RsrcLoadStringEx(kCallRecordsString3);
  Log("resource string 0x%08X: %s%s%s", static_cast<unsigned>(kCallRecordsString3),
      text != nullptr ? "\"" : "", text != nullptr ? text : "none", text != nullptr ? "\"" : "");
}

// The moment the phone first shows its idle screen: the phone shell marks
// its module initialised once the screen is drawn and shown, so the panel's
// last update by then is the first idle frame. Polled from interrupt
// context every few ticks until then (a plain read of the module table, no
// task of the system's own is involved); one line names the frame's time.
constexpr KnTick kIdlePollTicks = 4;

void WatchForIdle(void* /*arg*/) {
  if (SysGetModuleStatus(MID_PSH) != SYS_MODULE_STATUS_INITIALIZED) {
    KnInject(KnGetTicks() + kIdlePollTicks, WatchForIdle, nullptr);
    return;
  }
  const std::vector<PanelUpdate> updates = PanelUpdates();
  if (updates.empty())
    Log("idle screen shown, nothing on the panel");
  else
    Log("idle screen on the panel at %.3f s (panel update %llu)", updates.back().tick / 1024.0,
        static_cast<unsigned long long>(PanelUpdateCount()));
  // Whoever reads the log as it comes sees this line when it happens.
  std::fflush(stdout);
}

// The board's clock at the last second it can show, where it stops (at
// power-on or when it gets there; interrupt context then): one line says so.
void ClockAtItsEnd(uint32_t seconds) {
  BoardRtcTime t;
  BoardRtcSecondsToTime(seconds, &t);
  Log("clock: %04d-%02d-%02d %02d:%02d:%02d UTC is the end of the clock's range: it stops there "
      "(--time sets it again)",
      t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::fflush(stdout);
}

// The scripted power-off: once the boot manager runs (before that a
// shutdown request has no one to hear it), waits the run's seconds (in
// window mode without --seconds, for ever), then shuts the phone down
// through the boot manager as the power key would; a power-off request (a
// signal, the window closed) ends the wait at once, and one that came
// before the boot manager ran is taken when it does.
void ScriptTask(DWORD /*param*/) {
  // A request taken before the semaphore existed is handed over now.
  gPowerOffRequest = OsCreateSemaphore("PowerOff", 0);
  CHECK_TEXT(gPowerOffRequest != INVALID_HOBJ, "OsCreateSemaphore(PowerOff)");
  if (gPowerOffAsked.load() > 0) OsReleaseSemaphore(gPowerOffRequest);
  while (SysGetModuleStatus(MID_BOOTMGR) != SYS_MODULE_STATUS_INITIALIZED) OsSleep(100);
  ReadLastCrashReport();
  ReportImageVolumes();
  if (gFatalAfter >= 0 && !OsWaitSemaphore(gPowerOffRequest, ULONG(gFatalAfter) * 1024)) {
    Log("scripted fatal report after %u s", static_cast<unsigned>(gFatalAfter));
    _SysSaveAssertMsg("The handset program's script asked for a fatal report.");
    ASSERT_TEXT(FALSE, "scripted fatal report");
    Log("the fatal report returned (debug level 0: reports are not fatal)");
  } else if (gFatalAfter >= 0) {
    OsReleaseSemaphore(gPowerOffRequest);  // the request is taken below
  }
  if (gWindowMode) {
    // The keypad and touch devices take input once the phone shell runs.
    while (SysGetModuleStatus(MID_PSH) != SYS_MODULE_STATUS_INITIALIZED &&
           gPowerOffAsked.load() == 0)
      OsSleep(100);
    if (gPowerOffAsked.load() == 0) {
      Log("window: the phone shell is up and takes keys");
      gShellTakesInput = true;
    }
  }
  // In window mode without --seconds the run lasts until it is asked to end.
  const ULONG wait = gWindowMode && !gSecondsGiven ? OS_WAIT_FOREVER : ULONG(gRunSeconds) * 1024;
  if (OsWaitSemaphore(gPowerOffRequest, wait)) {
    if (gPowerOff || _BmIsPowerOffState()) return;  // the phone's own power-off is under way
    if (!gPowerOffLogged) Log("%s", gPowerOffWhy.load()->line);
    gShutdownBy = gPowerOffWhy.load()->who;
  } else {
    Log("scripted power-off after %u s", static_cast<unsigned>(gRunSeconds));
    gShutdownBy = "the script's end after " + std::to_string(gRunSeconds) + " s";
  }
  BmShutdown();
}

// ---- Power-off requests ----------------------------------------------------------

// A request reaches the script task (interrupt context); once the phone's
// power-off is under way (its OS layer may be gone) there is no one to
// tell, nor any need.
void PowerOffRequestIsr(void*) {
  if (gPowerOffRequest == INVALID_HOBJ || gPowerOff || _BmIsPowerOffState()) return;
  if (!gPowerOffLogged) {
    gPowerOffLogged = true;
    Log("%s", gPowerOffWhy.load()->line);
    std::fflush(stdout);
  }
  OsReleaseSemaphore(gPowerOffRequest);
}

// Asks for the phone's orderly power-off, as holding its power key does
// (any host thread); the first request is the one kept.
void RequestPowerOff(const EndRequest* why) {
  const EndRequest* none = nullptr;
  gPowerOffWhy.compare_exchange_strong(none, why);
  gPowerOffAsked.fetch_add(1);
  KnInject(KnGetTicks(), PowerOffRequestIsr, nullptr);
}

// The signals that end a run from outside: SIGINT (Ctrl-C), SIGTERM (a
// kill, a shutting-down host) and SIGHUP (the terminal closed). They are
// blocked in every thread (the threads the program starts inherit the
// mask) and taken here, outside the kernel: the first asks for the orderly
// power-off, a second ends the process at once with exit code 1, as a
// power cut would (the board's flash keeps what the phone wrote up to
// then).
const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

const EndRequest* SignalRequest(int sig) {
  return &kSignalRequests[sig == SIGINT ? 0 : sig == SIGTERM ? 1 : 2];
}

void SignalLoop(sigset_t set) {
  int taken = 0;
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (++taken == 1) {
      if (!gRunOver.load()) RequestPowerOff(SignalRequest(sig));
      continue;
    }
    const char* name = SignalRequest(sig)->who;
    char text[200];
    const int n = std::snprintf(text, sizeof text,
                                "handset: %s after the power-off was asked for: the run ends at "
                                "once, as a power cut; the phone's flash keeps what it wrote "
                                "until now\n",
                                name);
    const ssize_t put = write(2, text, size_t(n));
    (void)put;
    // An end that is neither a power-off nor a reset, as a kill's: the
    // power record keeps saying the run goes on.
    _exit(1);
  }
}

// Blocks the end signals in the calling thread (and so in every thread it
// starts) and starts the thread that takes them. It returns once that
// thread runs: the program forks later (the factory download, the image
// check), and a child forked while a thread is still starting may find a
// lock of the memory allocator held for good by a thread it does not have.
void TakeEndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  static std::mutex lock;
  static std::condition_variable started;
  static bool running = false;
  std::thread([set] {
    {
      std::lock_guard<std::mutex> hold(lock);
      running = true;
    }
    started.notify_one();
    SignalLoop(set);
  }).detach();
  std::unique_lock<std::mutex> hold(lock);
  started.wait(hold, [] { return running; });
}

// ---- Window mode -----------------------------------------------------------------

// A step of the window or the console as it is applied (interrupt
// context): the keys by their matrix position, the pen with its panel
// point.
void TraceStep(const BoardInputStep& s) {
  switch (s.kind) {
    case BOARD_INPUT_KEY_DOWN:
    case BOARD_INPUT_KEY_UP:
      Log("input: key p%d %s", s.a, s.kind == BOARD_INPUT_KEY_DOWN ? "down" : "up");
      break;
    case BOARD_INPUT_TOUCH:
    case BOARD_INPUT_MOVE:
      Log("input: pen %s %d %d", s.kind == BOARD_INPUT_TOUCH ? "down at" : "moves to", s.a, s.b);
      break;
    case BOARD_INPUT_LIFT:
      Log("input: pen up");
      break;
    default:
      break;
  }
}

// The window was closed (window thread): the phone powers off in order,
// awake or asleep, as a signal asks it to.
void OnWindowClosed() { RequestPowerOff(&kWindowClosed); }

// The console: lines on standard input as input-script steps without the
// time, taken at once. Reads until the end of the input or until `stop`
// becomes readable (the run has ended). Lines written before the phone
// shell is up wait in the input until it is (a key pressed during the boot
// would reach no one), and are read then, so that steps piped in at the
// start lose nothing.
constexpr int kConsoleBootPollMs = 20;

void ConsoleLoop(int stop) {
  std::string pending;
  char buf[4096];
  for (;;) {
    const bool up = gShellTakesInput.load();
    pollfd fds[2] = {{up ? 0 : -1, POLLIN, 0}, {stop, POLLIN, 0}};
    if (poll(fds, 2, up ? -1 : kConsoleBootPollMs) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const ssize_t n = read(0, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending.append(buf, size_t(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      std::vector<BoardInputStep> steps;
      std::string why;
      if (!BoardInputParse("0 " + line, &steps, &why)) {
        // The parser names the line of its one-line script; the console's
        // line is the one just typed.
        const std::string prefix = "line 1: ";
        if (why.compare(0, prefix.size(), prefix) == 0) why.erase(0, prefix.size());
        for (char& c : why)
          if (c == '\n') c = ' ';
        std::fprintf(stderr, "handset: console: %s\n", why.c_str());
        continue;
      }
      Log("console: %s", line.c_str() + first);
      BoardInputQueueSteps(steps);
    }
  }
}

// The certificates the phone trusts as roots: every DER file (".der" or
// ".cer") in the board directory's trust/ folder, handed to the security
// service at every boot.
void LoadTrustedRoots() {
  const std::string dir = BoardDirectory() + "/trust";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  for (dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > 4 &&
        (n.compare(n.size() - 4, 4, ".der") == 0 || n.compare(n.size() - 4, 4, ".cer") == 0))
      names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::vector<UINT8> der;
    FILE* f = std::fopen((dir + "/" + n).c_str(), "rb");
    if (f == nullptr) continue;
    UINT8 buf[4096];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
      der.insert(der.end(), buf, buf + got);
    std::fclose(f);
    if (!der.empty() && CmHostAddTrustedRoot(der.data(), static_cast<UINT32>(der.size())) == 0)
      Log("trusted root %s", n.c_str());
    else
      Log("trust/%s is not a DER certificate; not trusted", n.c_str());
  }
}

// The platform's early start as the client start-up calls it, with the
// debug level of the command line stored once the NV items exist.
BOOL PreInit() {
  Log("orvelTaskPreInit");
  const BOOL ok = orvelTaskPreInit();
  // The early start-up returns only on the normal path (the factory path
  // ends in a reset), and TRUE when it got through.
  gNormalBoot = ok != FALSE;
  // The power record says so while the run goes on.
  if (gNormalBoot && !BoardWritePowerRecord("running", "the run has not ended", true))
    Log("cannot write the power record in %s", BoardDirectory().c_str());
  // The start-up sets the debug level from the NV item when it reads the
  // debug configuration; a level given on the command line is stored there
  // first (its trace-level byte kept), so it holds for the whole run and
  // the board keeps it for the next ones.
  if (gDebugLevel >= 0) {
    INT32 stored = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL);
    INT32 wanted = (stored & ~0xFF) | gDebugLevel;
    if (stored != wanted && !NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, wanted))
      Log("debug level %d could not be stored on the board", gDebugLevel);
  }
  return ok;
}

BOOL PlatformMain() {
  Log("orvelMain");
  return orvelMain();
}

// The baseband's client start-up task: the board glue's client start-up
// (its service tasks, then the platform's two start entry points).
void StartupTask(unsigned long /*argc*/, void* /*argv*/) {
  // The debug level is the board's retained one (Low on a fresh board, as
  // shipped) unless the command line sets it.
  if (gDebugLevel >= 0) _SysSetDebugLevel(gDebugLevel);
  // NV items live on the phone's own media: the item files under "/NV" on
  // the main volume, the flash log area and the NAND backup block.
  _NvSetStorageMedia(_NvDeviceMedia());
  // The gateway of the command line reaches the settings before any
  // application asks for it; the roots the phone trusts are the board's.
  if (!gBlogGateway.empty()) SettingSvcBlogSetGatewayAtStart(gBlogGateway.c_str());
  LoadTrustedRoots();
  // A peer on the host that owes the phone an answer holds the virtual
  // clock until the answer, or its close, arrives: a scripted step due
  // later must not overtake it however slowly the host runs. The quiet
  // period after which a silent peer lets time go on is long for that.
  if (!gWindowMode) tcpip::SetQuietPeriod(kPeerQuietMs);
  // The board's network, ready before the baseband's clients register.
  SimModemSetCallSink(ModemLine, false);
  AppsSetRequestTrace(AppRequestLine);
  SimNetStartBoard();
  _SysClientSetPlatformStart(PreInit, PlatformMain);
  Log("SYS_ClientInit");
  SYS_ClientInit();
  Log("SYS_ClientRun");
  SYS_ClientRun();
  Log("debug level %d, board %s, heap free %u bytes", _SysGetDebugLevel(), BoardDirectory().c_str(),
      static_cast<unsigned>(MemGetAvailableSizeEx(HEAP_APP)));
  if (!gInputSteps.empty() || gWindowMode) {
    BoardInputSetShotHandler(WriteShot);
    BoardInputSetStepHandler(WorldStep);
  }
  if (!gInputSteps.empty()) {
    BoardInputStart(gInputSteps);
    Log("input script: %zu steps", gInputSteps.size());
  }
  // The window is an outside source of input for the whole run: an idle
  // phone waits for it.
  if (gWindowMode) KnHoldRun(+1);

  KnInject(KnGetTicks(), WatchForIdle, nullptr);
  BoardRtcWatchEnd(ClockAtItsEnd);

  static BYTE scriptStack[8192];
  HTask hScript = OsCreateTask("Script", 10050, scriptStack, sizeof(scriptStack), ScriptTask,
                               DID_ORVEL_BUILT_IN, 0);
  CHECK_TEXT(hScript != INVALID_HOBJ && OsStartTask(hScript), "OsStartTask(hScript)");
}

// ---- Command line -----------------------------------------------------------

// A plain decimal number (digits only: no sign, space, exponent or base
// prefix) of at most `max`.
bool ParseNumber(const char* text, UINT32 max, UINT32* out) {
  if (text == nullptr || *text == 0) return false;
  uint64_t v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + uint64_t(*p - '0');
    if (v > max) return false;
  }
  *out = UINT32(v);
  return true;
}

// A gateway as the blog client puts it into its requests: a host name or
// address of letters, digits, '.' and '-', then ':' and a port from 1 to
// 65535.
bool ValidGateway(const char* text) {
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr || colon == text || colon - text > 100) return false;
  // Letters, digits and hyphens in labels between dots; no label is empty
  // or starts or ends with a hyphen.
  for (const char* label = text; label < colon;) {
    const char* end = label;
    while (end < colon && *end != '.') ++end;
    if (end == label || *label == '-' || end[-1] == '-') return false;
    for (const char* p = label; p < end; ++p)
      if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '-') return false;
    label = end < colon ? end + 1 : end;
    if (end < colon && label == colon) return false;  // a dot before the port
  }
  UINT32 port = 0;
  return ParseNumber(colon + 1, 65535, &port) && port != 0;
}

int Usage(const char* problem, const char* option = nullptr, const char* value = nullptr) {
  if (option != nullptr && value != nullptr)
    std::fprintf(stderr, "handset: %s \"%s\": %s\n", option, value, problem);
  else if (option != nullptr)
    std::fprintf(stderr, "handset: %s: %s\n", option, problem);
  else
    std::fprintf(stderr, "handset: %s\n", problem);
  std::fputs("handset: --help lists the options, the steps of --input and the key names\n", stderr);
  return 2;
}

struct Options {
  std::string board;
  bool defaultBoard = true;
  bool factoryDownload = false;
  std::string screenshot;   // the panel as a PNG here when the run ends
  bool setTime = false;     // --time given: the clock starts the run at `time`
  uint32_t time = 0;        // UTC seconds from 1900
  bool timeIsHost = false;  // --time now: the host's time
};

// Reads the command line into the options and the globals above; returns
// -1 to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options* o) {
  o->board = BoardDefaultDirectory();
  for (int i = 1; i < argc; ++i) {
    // "--name=value" is "--name value".
    std::string name = argv[i];
    const char* value = nullptr;
    std::string inlineValue;
    const size_t eq = name.find('=');
    const bool hasInline = name.compare(0, 2, "--") == 0 && eq != std::string::npos;
    if (hasInline) {
      inlineValue = name.substr(eq + 1);
      name.erase(eq);
      value = inlineValue.c_str();
    }
    const char* opt = name.c_str();
    const bool help = name == "--help" || name == "-h";
    if (help || name == "--factory-download" || name == "--window") {
      if (hasInline) return Usage("takes no value", opt, value);
      if (help) {
        PrintUsage(stdout);
        return 0;
      }
      if (name == "--window")
        gWindowMode = true;
      else
        o->factoryDownload = true;
      continue;
    }
    bool board = name == "--board";
    bool seconds = name == "--seconds";
    bool level = name == "--debug-level";
    bool fatal = name == "--fatal-after";
    bool shot = name == "--screenshot";
    bool input = name == "--input";
    bool time = name == "--time";
    bool scale = name == "--scale";
    bool gateway = name == "--blog-gateway";
    if (!board && !seconds && !level && !fatal && !shot && !input && !time && !scale && !gateway)
      return Usage("unknown option", argv[i]);
    if (!hasInline) {
      if (i + 1 >= argc) return Usage("a value is missing", opt);
      value = argv[++i];
    }
    if (gateway) {
      if (!ValidGateway(value))
        return Usage("not a host name or address, \":\" and a port from 1 to 65535", opt, value);
      gBlogGateway = value;
    } else if (input) {
      std::string why;
      if (!BoardInputParseFile(value, &gInputSteps, &why)) return Usage(why.c_str(), opt, value);
    } else if (shot) {
      if (*value == 0) return Usage("the screenshot file name is empty", opt, value);
      // The picture is written when the run ends: a name it cannot take (a
      // folder's) or a folder it cannot go into is refused now, not after
      // the whole run.
      struct stat st;
      if (stat(value, &st) == 0 && S_ISDIR(st.st_mode))
        return Usage("a folder, not a file", opt, value);
      std::string folder = value;
      const size_t slash = folder.find_last_of('/');
      folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
      if (stat(folder.c_str(), &st) != 0)
        return Usage(("its folder " + folder + " does not exist").c_str(), opt, value);
      if (!S_ISDIR(st.st_mode))
        return Usage(("its folder " + folder + " is not a folder").c_str(), opt, value);
      if (access(folder.c_str(), W_OK | X_OK) != 0)
        return Usage(("its folder " + folder + " cannot be written").c_str(), opt, value);
      o->screenshot = value;
    } else if (board) {
      if (*value == 0) return Usage("the board directory is empty", opt, value);
      o->board = value;
      o->defaultBoard = false;
    } else if (time) {
      if (std::strcmp(value, "now") == 0) {
        o->time = BoardRtcHostSeconds();
        o->timeIsHost = true;
      } else if (!BoardRtcParseTime(value, &o->time)) {
        return Usage("not a UTC time \"YYYY-MM-DD HH:MM:SS\" from 1980 to 2030, nor \"now\"", opt,
                     value);
      }
      o->setTime = true;
    } else if (scale) {
      UINT32 n = 0;
      if (!ParseNumber(value, HOST_WINDOW_MAX_SCALE, &n) || n == 0)
        return Usage("not a whole number from 1 to 8", opt, value);
      gWindowScale = int(n);
    } else if (seconds) {
      if (!ParseNumber(value, kMaxRunSeconds, &gRunSeconds))
        return Usage("not a whole number of seconds from 0 to 2097151", opt, value);
      gSecondsGiven = true;
    } else if (fatal) {
      UINT32 n = 0;
      if (!ParseNumber(value, kMaxRunSeconds, &n))
        return Usage("not a whole number of seconds from 0 to 2097151", opt, value);
      gFatalAfter = n;
    } else {
      UINT32 l = 0;
      if (!ParseNumber(value, kMaxDebugLevel, &l)) return Usage("not 0, 1 or 2", opt, value);
      gDebugLevel = int(l);
    }
  }
  return -1;
}

// ---- One run per board -----------------------------------------------------------

// Takes the board's lock (board/Board.h). False after printing why, naming
// the holder when another run has the board.
bool LockBoard(const std::string& dir) {
  int holder = 0;
  std::string why;
  if (BoardLockDirectory(dir, &holder, &why)) return true;
  if (holder <= 0) {
    std::fprintf(stderr, "handset: %s\n", why.c_str());
    return false;
  }
  // The holder's program name, when the host tells it.
  std::string comm;
  char buf[64] = {};
  const std::string commPath = "/proc/" + std::to_string(holder) + "/comm";
  FILE* f = std::fopen(commPath.c_str(), "r");
  if (f != nullptr) {
    if (std::fgets(buf, sizeof buf, f) != nullptr) comm = buf;
    std::fclose(f);
  }
  while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r')) comm.pop_back();
  std::fprintf(stderr,
               "handset: the board %s is in use by another run (process %d%s%s); one run at a "
               "time can use a board. Nothing was changed.\n",
               dir.c_str(), holder, comm.empty() ? "" : ", ", comm.c_str());
  return false;
}

// ---- Board directory and NAND image -------------------------------------------

// Creates the board directory when it is missing: only its last folder (a
// missing parent is an error, so a mistyped path makes nothing), except for
// the default board whose parent "var" belongs to this program too. Then
// checks that it is a directory the program can write. On failure prints
// the reason and returns false.
bool MakeBoardDirectory(const std::string& dir, bool isDefault) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      std::fprintf(stderr, "handset: cannot open board directory %s: %s\n", dir.c_str(),
                   std::strerror(errno));
      return false;
    }
    if (isDefault) {
      std::string parent = dir.substr(0, dir.find_last_of('/'));
      if (parent != dir && !parent.empty() && mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "handset: cannot create %s: %s\n", parent.c_str(),
                     std::strerror(errno));
        return false;
      }
    }
    if (mkdir(dir.c_str(), 0755) != 0) {
      std::fprintf(stderr, "handset: cannot create board directory %s: %s\n", dir.c_str(),
                   std::strerror(errno));
      return false;
    }
  } else if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "handset: cannot open board directory %s: %s\n", dir.c_str(),
                 std::strerror(ENOTDIR));
    return false;
  }
  if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
    std::fprintf(stderr, "handset: cannot use board directory %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// The block management layer's open of the loaded chip, run in a child
// process over its copy of the chip: whatever the open would repair or
// record stays in the child, so the image and this process's flash layers
// are left as they were for the system's own start. TRUE when the open
// succeeds; otherwise `why` names the result.
bool BlockLayerOpens(hostnand::NandChip* chip, std::string* why) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    *why = std::string("cannot start the check: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    chip->AttachFile("");  // never saved from here
    hostnand::NandSetBoardChip(chip);
    INT32 r = BML_Init();
    if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) _exit(10);
    r = BML_Open(0);
    _exit(r == BML_SUCCESS ? 0 : r == BML_UNFORMATTED ? 11 : 12);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    *why = "the block management layer's check did not end";
    return false;
  }
  switch (WEXITSTATUS(status)) {
    case 0:
      return true;
    case 10:
      *why = "the block management layer cannot start on it";
      return false;
    case 11:
      *why = "the block management layer finds no valid format or partition table on it";
      return false;
    default:
      *why = "the block management layer cannot open it";
      return false;
  }
}

// Loads the board's NAND image and checks it (see the top of the file).
// nullptr after printing why the image is refused.
std::unique_ptr<hostnand::NandChip> LoadBoardNand(const std::string& nandPath) {
  std::string why;
  std::unique_ptr<hostnand::NandChip> chip = hostnand::NandChip::Load(nandPath, 1, &why);
  if (chip) {
    hostnand::NandGeometry board;
    const hostnand::NandGeometry& g = chip->Geometry();
    if (!hostnand::GeometryForDeviceCode(FLASH_DEVICE_CODE, &board)) {
      why = "this board's NAND chip is unknown";
    } else if (g.makerCode != board.makerCode || g.deviceCode != board.deviceCode ||
               g.blocks != board.blocks || g.pagesPerBlock != board.pagesPerBlock ||
               g.mainBytes != board.mainBytes || g.spareBytes != board.spareBytes ||
               g.busX16 != board.busX16) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "it is the image of another chip (device code 0x%02X, %u blocks); this "
                    "board's chip is 0x%02X with %u blocks",
                    g.deviceCode, g.blocks, board.deviceCode, board.blocks);
      why = text;
    } else if (BlockLayerOpens(chip.get(), &why)) {
      chip->AttachFile(nandPath);
      return chip;
    }
    chip->AttachFile("");
    chip.reset();
  }
  std::fprintf(stderr,
               "handset: the NAND image %s is refused: %s.\n"
               "handset: the file is left as it is. To replace it with a fresh factory download "
               "(everything stored on the phone is lost), run again with --factory-download.\n",
               nandPath.c_str(), why.c_str());
  return nullptr;
}

// The symbol table the build writes beside this program (handset.csi); an
// empty table when there is none (the reports then print bare addresses).
std::vector<UINT8> LoadSymbolTable() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = 0;
  const std::string path = std::string(exe) + ".csi";
  std::vector<UINT8> block;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    Log("no symbol table %s: code addresses are reported without names", path.c_str());
    return block;
  }
  // Read at its size in one go (the table is read whole at every start).
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && st.st_size > 0) block.resize(size_t(st.st_size));
  size_t got = block.empty() ? 0 : std::fread(block.data(), 1, block.size(), f);
  block.resize(got);
  UINT8 more[4096];  // a table that grew since
  while ((got = std::fread(more, 1, sizeof more, f)) > 0)
    block.insert(block.end(), more, more + got);
  std::fclose(f);
  return block;
}

// The program's zero-initialised static data (several MB of the system's
// static tables and buffers) asks for huge host pages once the program
// boots: on a host whose page faults are dear, a first touch of each 4 KB
// page costs far more than one of a 2 MB page, and a boot touches half of
// this data. Only whole 2 MB ranges qualify, so one object of that
// alignment makes the section start on such a boundary (the gap before it
// is address space only). A start that only prints its usage or refuses
// its options touches a few pages of this data, in static constructors:
// on huge pages each of those first touches would clear 2 MB, so the data
// keeps small pages until main decides to boot, and then the ranges the
// constructors touched are collapsed into huge pages at once (a range
// touched in small pages otherwise stays in them). The requests are hints
// the host may ignore.
extern "C" char __bss_start[];
extern "C" char _end[];
alignas(2 << 20) [[gnu::used]] char gStaticDataHugeAlign;

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

// The whole 2 MB ranges of the static data, as a start and a length.
std::pair<void*, size_t> StaticDataHugeRanges() {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const uintptr_t lo = (reinterpret_cast<uintptr_t>(__bss_start) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t hi = reinterpret_cast<uintptr_t>(_end) & ~(kHuge - 1);
  return {reinterpret_cast<void*>(lo), hi > lo ? hi - lo : 0};
}

[[gnu::constructor(101)]] void KeepSmallPagesForStaticDataAtStart() {
  const auto [at, size] = StaticDataHugeRanges();
  if (size > 0) madvise(at, size, MADV_NOHUGEPAGE);
}

void AskHugePagesForStaticData() {
  const auto [at, size] = StaticDataHugeRanges();
  if (size == 0 || madvise(at, size, MADV_HUGEPAGE) != 0) return;
  madvise(at, size, MADV_COLLAPSE);
}

// Who asked for the phone's power-off, as the power record names it.
std::string PowerOffAskedBy() {
  if (!gShutdownBy.empty()) return gShutdownBy;
  for (const std::string& call : BoardKeypadCalls())
    if (call == "kpd " + std::to_string(BoardInputKeyPosition("END")) + " longpress")
      return "the power key (END held)";
  return "the phone itself";
}

// An abort: a model of the board found that the run cannot go on (its NAND
// image changed under it, say) and said why. The run ends with exit code 1,
// as every end that is neither a power-off nor a reset does; the board's
// power record keeps saying "running", since the run did not end in order.
extern "C" void OnAbort(int /*signal*/) {
  static const char kText[] = "handset: the run was aborted; it did not end in order\n";
  const ssize_t written = write(2, kText, sizeof kText - 1);
  (void)written;
  _exit(1);
}

// A reset ends the run with the board's RAM as the phone left it: whatever
// was open then (an application's windows, with their text objects in host
// memory) is never closed, as on the phone, where the memory is simply
// gone. The host memory those objects hold is reachable from the board's
// RAM only, which the leak check does not read; it reads it now, so a
// reset is not taken for leaks of the host program's own.
void KeepBoardRamAtReset() {
#if defined(__SANITIZE_ADDRESS__)
  for (int i = 0; i < MEMMAP_REGION_COUNT; ++i) {
    const auto region = static_cast<OemMemMapRegion>(i);
    const OemMemMapKind kind = OemMemMapKindOf(region);
    void* host = OemMemMapHostBase(region);
    if (host != nullptr && (kind == MEMMAP_KIND_RAM || kind == MEMMAP_KIND_SHARED))
      __lsan_register_root_region(host, OemMemMapSize(region));
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  int rc = ParseOptions(argc, argv, &opt);
  if (rc >= 0) {
    // The usage was printed, or the options were refused, before anything
    // was set up: nothing needs tearing down. The static objects'
    // destructors, which the end of main would run, only free what their
    // constructors made; they would bring in pages of code and data this
    // run never touched, so the run ends here once its output is written.
    std::fflush(nullptr);
    std::_Exit(rc);
  }
  // The log reads live, line by line (the options wrote nothing to stdout
  // when the run goes on; the usage went out in the stream's own buffering).
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  AskHugePagesForStaticData();
  // Before any other thread exists (the window's toolkit starts some).
  TakeEndSignals();
  // The window first: without a display nothing else is touched.
  if (gWindowMode) {
    std::string why;
    if (!HostWindowOpen(gWindowScale, &why)) {
      std::fprintf(stderr, "handset: --window: %s\n", why.c_str());
      return 1;
    }
  }
  const std::string& dir = opt.board;
  if (!MakeBoardDirectory(dir, opt.defaultBoard)) return 1;
  if (!LockBoard(dir)) return 1;
  std::signal(SIGABRT, OnAbort);
  if (!BoardOpen(dir)) {
    std::fprintf(stderr, "handset: cannot open board directory %s\n", dir.c_str());
    return 1;
  }
  // The clock at power-on: where the board's last run left it, the host's
  // time on a board without a saved clock, or the time asked for; a window
  // run takes the host's time unless the board's clock keeps a time of its
  // own (set with --time, or on the phone). It is saved at the run's
  // power-off or reset (a clock set with --time also once the board's
  // checks passed), so a refused image leaves the board as it was. The
  // factory download's process starts from it too.
  const bool clockSaved = BoardRtcLoad();
  if (opt.setTime)
    BoardRtcPowerOnAt(opt.time, opt.timeIsHost);
  else if (!clockSaved || (gWindowMode && BoardRtcFollowsHost()))
    BoardRtcPowerOnAt(BoardRtcHostSeconds(), true);

  // The board's SIM card, kept beside the flash (simmodem/SimNetBoard.h):
  // a damaged card file is refused before anything of the board changes.
  const std::string simPath = BoardPath("sim.bin");
  std::string simWhy;
  if (!SimNetBoardOpenCard(simPath, &simWhy)) {
    std::fprintf(stderr,
                 "handset: the SIM card file %s is refused: %s.\n"
                 "handset: the file is left as it is. To start with a fresh card (everything "
                 "stored on the card is lost), move it away.\n",
                 simPath.c_str(), simWhy.c_str());
    return 1;
  }

  // The board's NAND chip, kept in the board directory: a missing image is
  // a fresh board, an existing one is used only when it passes the checks.
  const std::string nandPath = BoardPath("nand.img");
  struct stat st;
  bool present = lstat(nandPath.c_str(), &st) == 0 || errno != ENOENT;
  // A run that did not end in order left its power record saying it was
  // running (or, cut before its first record was whole, no record of an
  // orderly end at all): the board's flash is as that run left it when it
  // was cut off, and this boot takes it up as after a power cut.
  const std::string last = BoardReadPowerRecordState();
  if (present && !opt.factoryDownload && last != "power-off" && last != "reset" &&
      last != "stopped")
    std::fprintf(stderr,
                 "handset: the last run on this board did not end in order (it was killed, "
                 "aborted or cut off): the phone's flash is as the cut left it, and this boot "
                 "recovers it as after a power cut\n");
  if (present && opt.factoryDownload)
    Log("factory download over the existing NAND image %s", nandPath.c_str());
  std::unique_ptr<hostnand::NandChip> chip;
  if (present && !opt.factoryDownload) {
    chip = LoadBoardNand(nandPath);
    if (!chip) return 1;
  } else {
    if (!FactoryDownload(nandPath)) {
      std::fprintf(stderr, "handset: factory download to %s failed\n", nandPath.c_str());
      return 1;
    }
    std::string why;
    chip = hostnand::NandChip::Load(nandPath, 1, &why);
    if (!chip) {
      std::fprintf(stderr, "handset: the NAND image %s just written cannot be read: %s\n",
                   nandPath.c_str(), why.c_str());
      return 1;
    }
  }
  chip->AttachFile(nandPath);
  // The image follows the chip as the phone writes it, so that the run may
  // end at any instant as a power cut would end it. HANDSET_NAND_SAVE_AT_END=1
  // keeps the image as it was until the run's end instead (the benchmarks'
  // reference: a run that does not end in order then loses its writes).
  const char* saveAtEnd = std::getenv("HANDSET_NAND_SAVE_AT_END");
  if (saveAtEnd == nullptr || std::strcmp(saveAtEnd, "1") != 0) {
    std::string why;
    if (!chip->SetWriteThrough(true, &why)) {
      std::fprintf(stderr, "handset: the NAND image %s cannot be written: %s\n", nandPath.c_str(),
                   why.c_str());
      return 1;
    }
  }
  // Nothing here reads the chip's operation log or the controller's access
  // trace (the tests do), and a boot makes thousands of entries of each.
  chip->SetLogging(false);
  NandMmioSetTracing(false);
  hostnand::NandSetBoardChip(chip.get());
  Flash_SetReadErrorObserver(OnFlashReadError);

  // The board's exception handling is installed before the system base
  // exists, with the symbol table of this program.
  const std::vector<UINT8> csi = LoadSymbolTable();
  OemSysSetHostCSI(csi.empty() ? nullptr : csi.data(), static_cast<UINT32>(csi.size()));
  OemSysInstallExceptionPort();

  // The kernel's initialisation creates the platform heap before any task
  // exists; then the client start-up task runs the rest.
  _BmSetBootLogHook(BootLogLine);
  // The board's boot code: the translation tables with the paged windows
  // (the read-only images are read through them), then the MMU on.
  if (!OemDevCpuBootMmu()) {
    std::fprintf(stderr, "handset: the MMU could not be set up\n");
    return 1;
  }
  // Until the run has ended and its state is saved, the board says that a
  // run is going on: a run killed or aborted before then leaves it so.
  if (!BoardWritePowerRecord("running", "the run has not ended", false))
    std::fprintf(stderr, "handset: cannot write the power record in %s\n", dir.c_str());
  // A clock set for this run is the board's from now on, as a set clock
  // chip keeps its time through a power cut: a run killed later leaves it
  // set, not as the run before left it.
  if (opt.setTime) BoardRtcSave();
  Log("orvelInitHeap");
  orvelInitHeap();
  KnConfig cfg;
  KnStopReason reason = KN_STOP_NONE;
  if (gWindowMode) {
    // The window runs on this thread, which opened it; the kernel on its
    // own, on the wall clock; the console reads standard input meanwhile.
    cfg.clock = KN_CLOCK_REAL;
    int stop[2] = {-1, -1};
    if (pipe(stop) != 0) {
      std::fprintf(stderr, "handset: cannot start the console: %s\n", std::strerror(errno));
      return 1;
    }
    BoardInputQueueSetTrace(TraceStep);
    std::thread kernel([&] {
      reason = KnRun(cfg, StartupTask, 0, nullptr, kStartupKernelPriority);
      HostWindowStop();
    });
    std::thread console(ConsoleLoop, stop[0]);
    HostWindowRun(OnWindowClosed);
    kernel.join();
    const char byte = 0;
    const ssize_t put = write(stop[1], &byte, 1);
    (void)put;
    console.join();
    close(stop[0]);
    close(stop[1]);
    HostWindowDestroy();
  } else {
    reason = KnRun(cfg, StartupTask, 0, nullptr, kStartupKernelPriority);
  }
  gRunOver = true;
  const bool saved = chip->Save();
  if (!saved) std::fprintf(stderr, "handset: cannot save the NAND image %s\n", nandPath.c_str());
  hostnand::NandSetBoardChip(nullptr);
  Flash_SetReadErrorObserver(nullptr);
  bool shotFailed = false;
  if (!opt.screenshot.empty()) {
    if (PanelWritePng(opt.screenshot)) {
      std::printf("[handset] screenshot: %s\n", opt.screenshot.c_str());
    } else {
      std::fprintf(stderr, "handset: cannot write the screenshot %s\n", opt.screenshot.c_str());
      shotFailed = true;
    }
  }
  if (reason == KN_STOP_POWER_OFF || reason == KN_STOP_RESET) {
    const std::string png = BoardPath("screen.png");
    if (PanelWritePng(png))
      std::printf("[handset] screen: %s\n", png.c_str());
    else
      std::fprintf(stderr, "handset: cannot write %s\n", png.c_str());
  }
  // A boot that met flash it could not read ran on damaged flash.
  const bool flashFaults = ReportFlashFaults();
  const bool normalBoot = gNormalBoot && !flashFaults;
  // What is stored on the phone is kept only with the NAND image: a run
  // whose image could not be saved lost it, whatever its end.
  if (!saved) {
    BoardWritePowerRecord("stopped", "the NAND image could not be saved", normalBoot);
    return 1;
  }
  if (reason == KN_STOP_POWER_OFF) {
    BoardWritePowerRecord(
        "power-off", BoardLastPowerReason() + ", asked for by " + PowerOffAskedBy(), normalBoot);
    std::printf("[handset] powered off\n");
    return shotFailed ? 1 : 0;
  }
  if (reason == KN_STOP_RESET) {
    BoardWritePowerRecord("reset", BoardLastPowerReason(), normalBoot);
    std::printf("[handset] reset: %s\n", BoardLastPowerReason().c_str());
    KeepBoardRamAtReset();
    return shotFailed ? 1 : 3;
  }
  BoardWritePowerRecord("stopped", KnLastStopText(), normalBoot);
  std::fprintf(stderr, "handset: run ended (%d): %s\n", static_cast<int>(reason), KnLastStopText());
  return 1;
}
