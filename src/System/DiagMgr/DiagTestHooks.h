// Observation point of the diagnostic manager's checkpoint lines, for
// tests and tools.
//
// A checkpoint line goes to the automatic test tool over USB, where a host
// test cannot read it. An installed observer sees every line that passed
// the switches (global and per module), formatted as it is sent, before it
// is handed to the USB port; the line is still sent as usual. Nothing in
// the platform installs one: with no observer the lines go to USB only, as
// on the target. Relies on SysBase.h.
#pragma once

#include "SysBase.h"

// mid: the module that printed the line; pLine: "<module>> <text>".
typedef void (*DiagCheckpointObserver)(UINT32 mid, const char* pLine);
// Installs the observer (NULL: none).
void _DiagSetCheckpointObserver(DiagCheckpointObserver observer);
