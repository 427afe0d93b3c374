// The preamble the indicator bar and indicator status tests share: writing
// one phone-status item as its owner does, clearing the network
// applications' states and the accessories, and the rig run that starts
// the widget library's settings and the message-indication record.
//
// Relies on the widget test rig (WsTestRig.h), the phone-status store and
// the indicator's status record.
#pragma once

#include <functional>

#include "CWsIndicator.h"
#include "CWsWinSet.h"
#include "WsIndicatorStatus.h"
#include "WsTestRig.h"

namespace wsinditest {

// Writes one phone-status item as the device's owners do: the IM state
// and the packet-service state are written by their own services (the
// store refuses them from here, and refuses a PDP going back to
// available), the battery level is the board's until the device starts.
inline void IndiSetPs(int item, int value) {
  switch (item) {
    case PS_IM:
      devPhs.ps.im = value;
      return;
    case PS_PSTYPE:
      devPhs.ps.psType = value;
      return;
    case PS_BATTLEVEL:
      SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
      devPhs.ps.battLevel = value;
      return;
    default:
      PhsSetStatus(item, value);
  }
}

// Every network application idle, no travel adapter and no USB cable.
inline void IndiClearAppsAndDevices() {
  for (int app = 0; app < PHS_NET_APP_MAX; ++app) {
    PhsSetNetAppStatus(app, 0);
    PhsSetNetAppExStatus(app, 0);
  }
  devPhs.psDev.bIsTaInserted = FALSE;
  devPhs.psDev.bIsUsbInserted = FALSE;
}

// Runs body on the widget rig after the library's default settings and a
// fresh message-indication record.
inline KnStopReason IndiRun(std::function<void()> body) {
  return wstest::RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    CWsIndicatorStatus::InitIndiMsgStatus();
    body();
  });
}

}  // namespace wsinditest
