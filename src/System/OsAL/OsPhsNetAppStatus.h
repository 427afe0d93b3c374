// The least of the phone status that the OS layer's soft timers need before
// the device manager exists: the extended status byte of each network
// application, of which the soft-timer restart reads the widget set's
// (PHS_NET_APP_WINSET) to know whether a modal popup runs its own event loop.
//
// Relies only on the system base. The device manager's phone status takes
// these two functions over when it is built.
#pragma once

#include "SysBase.h"

constexpr int PHS_NET_APP_WINSET = 18;                  // the widget set
constexpr int PHS_NET_APP_MAX = 29;                     // network applications 0..28
constexpr UINT8 PSV_NET_APP_EX_MODAL_POPUP_STATE = 15;  // a modal popup runs its own loop

// Extended status byte of network application appId (0 at start).
UINT8 PhsGetNetAppExStatus(int appId);
// Sets it (the widget set does this around a modal popup).
void PhsSetNetAppExStatus(int appId, UINT8 status);
