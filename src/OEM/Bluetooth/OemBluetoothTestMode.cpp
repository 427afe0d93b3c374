// The Bluetooth chip's RF test mode (OemBluetoothTestMode.h).
#include "OemBluetoothTestMode.h"

#include "DevBluetooth_BBT.h"
#include "btchip/BtChip.h"

BOOL OemBluetoothEnableForTestMode(const UINT8 bdAddr[6]) {
  if (!BTC_EnableRfTestMode(bdAddr)) {
    SysDebugPrintf(BT_CODE, "OemBluetoothEnableForTestMode: the chip refused the test mode\n");
    return FALSE;
  }
  return TRUE;
}

BOOL OemBluetoothDisableTestMode() { return BTC_DisableRfTestMode() ? TRUE : FALSE; }

BOOL OemBluetoothIsTestMode() { return BTC_IsRfTestMode() ? TRUE : FALSE; }
