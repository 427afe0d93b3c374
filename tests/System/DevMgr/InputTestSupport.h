// Shared set-up of the input devices' tests (keypad, slide, touch): the
// platform with the boot manager running on the main task "Orvel", the
// display, phone status, flip and keypad devices created, the touch task
// "PointUI" with the touch device started, and a trace of the events that
// reach the window core's key broker slot (EBP_WM_KEY) on "Orvel": the
// boundary where the window manager takes key and touch events for the
// focused window.
//
// Input comes from the board's input script (board/BoardInput.h) in virtual
// time, through the kit drivers and the OEM ports, as on the phone.
//
// Relies on the test harness and capture, the host board's input models,
// the boot manager and the devices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "Harness.h"

namespace inputtest {

// Boots the platform below the devices and runs `body` as the platform
// task "Orvel"; the run must end normally (or for `expected`).
KnStopReason RunOrvel(std::function<void()> body);
KnStopReason RunOrvel(KnStopReason expected, std::function<void()> body);

// What a test may change before StartDevices.
struct Setup {
  int sleepSeconds = 30;    // NV_SI_PHONE_SLEEP
  int dimSeconds = 10;      // NV_SI_PHONE_DIM
  bool phoneShell = true;   // the idle application runs (MID_PSH initialised)
  bool touch = true;        // start "PointUI" and the touch device
  bool bootManager = true;  // create and start the boot manager
};

// In the body: the devices, the boot manager and the trace, as the
// handset's start-up leaves them. Marks the heap baseline.
void StartDevices(const Setup& setup = Setup());

// Whether the stand-in of the window core at the key slot takes each
// EV_TOUCH_MOVE as the window manager does (DevPointPadSetMoveCount(-1));
// on by default.
void AcknowledgeMoves(bool on);

// Parses and schedules an input script (a parse error fails the test).
void Script(const std::string& text);

// Receives and processes events on "Orvel" for `ms` of virtual time.
void PumpFor(UINT32 ms);
// Pumps until the virtual clock reads `ms` since power-on.
void PumpUntil(UINT32 ms);

// The traced events, one line each: "<ms> <event> <detail>", e.g.
// "1000 EV_KEY_PRESSED VK_HP_A", "2010 EV_TOUCH_MOVE (120,178) start (120,160)",
// "3000 EV_NOTIFY SLIDE_UP". Touch lines name the flags that are set
// ("moved", "flick", ...).
std::vector<std::string> Trace();
void ClearTrace();
// The traced events of one kind only (the event's name, e.g. "EV_TOUCH_MOVE").
std::vector<std::string> TraceOf(const std::string& event);
// The raw events of the trace.
std::vector<WmEvent> TracedEvents();

// Messages of the keypad's module (and of MID_EXCEPTION) logged so far.
std::vector<std::string> KeypadLines();
bool Logged(const std::string& line);

}  // namespace inputtest
