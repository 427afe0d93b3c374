// The widget test rig: a run of the whole platform below the widget
// library, and the probes widget tests read it through.
//
// RunWidgetRig boots the board's NAND with the build's image volumes
// ("/System", "/SystemQVX", so the resource manager finds its colour
// tables, forms and bitmaps), then in the host kernel the system base, the
// OS layer, the memory manager, the file manager with a RAM volume on "/",
// the NV manager (memory-only media), the resource manager, the event
// manager, the window core with its graphics hooks and the event loop's
// window procedures over the 240 x 320 panel, and the "Orvel" task with the "WindowSet" event
// handler current, on which it runs, as the widget set's component does,
// the NV start-up rule (__WsSetResotreResetNV: on the fresh NV the layout
// profile with the widgets' bitmap file names, the skin colour and the
// profile version) and the library start (CWsLibStartWinSet), and then the body. Blocks
// the platform holds after the start stay out of the end-of-body heap check, so the body frees what
// it allocates (or declares it). Run as shards (CaseRunner.cpp), the board's
// formatted NAND with the volumes is made once per shard before the cases
// are forked (ShardSetUp.h); each case's first boot starts from its own
// copy of it, exactly as if it had made it.
//
// Probes and drivers: key and touch injection (handed to WmProcessEvent on
// the calling task), time advanced in virtual milliseconds while the
// event loop delivers timers, a notify spy, the application sound
// service's record, the library's debug lines, the checkpoint lines, the
// assertion reports, the panel's frame log with optional PNGs
// (HANDSET_RIG_PNG=1 writes one per SnapPanel into the golden output
// folder) and golden comparison of the panel, pixel for pixel (a failing
// golden writes the actual picture and a diff beside it, Golden.h).
//
// Relies on the harness, the capture, the board's NAND set-up, the image
// packer, the platform below the window system, the window core, the
// panel, the application sound record and the widget library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "WmInput.h"
#include "WmManager.h"
#include "appsnd/AppSnd.h"
#include "panel/Panel.h"

namespace wstest {

constexpr int kOrvelPriority = 10061;  // platform priority of the "Orvel" task

struct RigOptions {
  // Run the NV start-up rule and CWsLibStartWinSet before the body (the
  // start's answer: StartResult()).
  bool startLibrary = true;
  // Make the window system's mutex fail to be created during the start.
  bool failWindowMutex = false;
};

// Boots as described above and runs body on "Orvel"; the run's stop reason
// (KN_STOP_IDLE when everything ran to its end).
KnStopReason RunWidgetRig(std::function<void()> body, RigOptions options = {});

// What CWsLibStartWinSet answered in this run.
BOOL StartResult();
// The "WindowSet" handler on "Orvel" and its state record.
HEventHandler WindowSetHandler();
WmState* WindowSetState();
VEZU::CWmWindowManager* Mgr();

// ---- Input ----------------------------------------------------------------------------
BOOL Key(UINT16 type, UINT16 keyCode);
BOOL Touch(const wminput::TouchEvent& t);

// ---- Time ------------------------------------------------------------------------------
// Lets `ms` virtual milliseconds pass on the calling task while it receives
// and processes its events (timers among them).
void AdvanceMs(UINT32 ms);
UINT32 NowMs();

// ---- Notifications ------------------------------------------------------------------------
struct NotifyRecord {
  HWIN hDest;
  HWIN hSrc;
  UINT16 code;
  UINT16 subType;
  ULONG param1;
  ULONG param2;
};
// A window listener that records every EV_NOTIFY it sees and passes every
// event on. Put it in front of a widget's listeners (AddWindowListener, or
// in the application listener vector of Create).
class NotifySpy : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  std::vector<NotifyRecord> records;
};

// ---- Sounds, lines, reports -----------------------------------------------------------------
std::vector<AppSndRecord> Sounds();
// Debug lines of the widget library (MID_WINSET and MID_EXCEPTION) that
// contain `text` ("" for all), in order.
std::vector<std::string> WsLines(const std::string& text = "");
std::vector<capture::Report> ReportsWith(int kind, const std::string& expression);
// Checkpoint lines of the diagnostic manager ("<module>> <text>", as sent to
// the test tool; checkpointing must be switched on, DiagEnableCheckpoint)
// that contain `text` ("" for all), in order.
std::vector<std::string> Checkpoints(const std::string& text = "");

// ---- Theme files ------------------------------------------------------------------------------
// Copies the widget bitmap file `file` of the image (its WinSet folder) into
// the file-system theme folder, with the entry of piece `dropId` renamed to
// an id nobody asks for (-1: kept whole), and has bitmaps loaded from the
// file system from then on; *pEntries (when given) receives the file's
// number of pieces.
void InstallFileSystemTheme(const char* file, INT32 dropId, UINT32* pEntries = nullptr);

// ---- Heap -------------------------------------------------------------------------------------
// Live blocks of the platform heap now.
int LiveHeapBlocks();

// ---- Panel ------------------------------------------------------------------------------------
// Updates of the panel since the last ClearPanelLog, oldest first.
std::vector<PanelUpdate> PanelLog();
void ClearPanelLog();
// With HANDSET_RIG_PNG=1 writes the panel to <golden out>/<name>.png; the
// path written, "" when not asked for.
std::string SnapPanel(const std::string& name);
// The panel against a golden PNG, pixel for pixel.
::testing::AssertionResult PanelMatches(const std::string& goldenPath);
// A rectangle of a GC's pixels (RGB565 GC) against a golden PNG.
::testing::AssertionResult GcMatches(const std::string& goldenPath, HGC hGC, int w, int h);

}  // namespace wstest
