// The PC suite's synchronisation session over AT (at_syncml.h).
#include "at_syncml.h"

#include <cstdio>

#include "OemBluetooth.h"
#include "OemDevPhoneStatus.h"
#include "drvkit/DrvKit.h"
#include "syncadp/SyncObexAdp.h"

UInt8 BramlinkViaBluetooth = 0;
UInt8 BramlinkStatus = 0;
UInt32 g_handle = 0;

namespace {
constexpr Ticks_t kSettleTicks = 20;
}  // namespace

Int32 ATCmd_SYNCML_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_REGULAR && p1 != nullptr) {
    OSTASK_Sleep(kSettleTicks);
    if (OemBluetoothNaIsConnected() == TRUE) {
      BramlinkViaBluetooth = 1;
      ATC_ConfigSerialDevForATC(AT_SYNCML_BT_SERIAL_DEV);
      g_handle = serialHandleforAT;
      Serial_RegisterEventCallBack(g_handle, WssyncmlCallback);
    } else {
      BramlinkStatus = 1;
    }
    OnRecvAtSyncML(p1);
    AT_ResetState(chan);
    AT_ManageBufferedRsp(chan);
    return AT_STATUS_DONE;
  }
  if (accessType == AT_ACCESS_REGULAR || accessType == AT_ACCESS_READ) {
    char line[32];
    std::snprintf(line, sizeof line, "%s: %d", AT_GetCmdName(cmdId), 0);
    AT_OutputStr(chan, line);
  }
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}
