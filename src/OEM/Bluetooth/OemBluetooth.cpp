// The resident side of the board Bluetooth port (OemBluetooth.h): the
// installed port table, the flat functions that call through it, and the
// port's state record.
//
// Relies on the system base (debug output).
#include "OemBluetooth.h"

#include <cstring>

bt_state_info state_info = {{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
                            {nullptr, nullptr, nullptr, nullptr},
                            0,
                            0,
                            "0000000000000",
                            INVALID_HOBJ};

namespace {

const OemBluetoothPortOps* gpBtPort = nullptr;

}  // namespace

void OemBluetoothInstallPort(const OemBluetoothPortOps* pOps) { gpBtPort = pOps; }
const OemBluetoothPortOps* OemBluetoothGetPort() { return gpBtPort; }

void OemBluetoothResetStateInfo() {
  std::memset(&state_info, 0, sizeof state_info);
  std::memset(state_info.conn_num, OEM_BLUETOOTH_CONN_MAX, sizeof state_info.conn_num);
  std::memset(state_info.ag_call_ind, '0', sizeof state_info.ag_call_ind - 1);
  state_info.hBtMutex = INVALID_HOBJ;
}

#define OEM_BLUETOOTH_PORT_DEFINE_(ret, name, params, args, none)              \
  ret name params {                                                            \
    if (gpBtPort == nullptr || gpBtPort->name == nullptr) {                    \
      SysDebugPrintf(BT_CODE, #name ": the Bluetooth port is not present.\n"); \
      return none;                                                             \
    }                                                                          \
    return gpBtPort->name args;                                                \
  }
OEM_BLUETOOTH_PORT_LIST(OEM_BLUETOOTH_PORT_DEFINE_)
#undef OEM_BLUETOOTH_PORT_DEFINE_
