// The Bluetooth device's component (DevFrame.h): the object devBluetooth,
// its table EDevBluetooth filled at create time, AddRef, Release and
// BluetoothDispatch. Creation empties the four client slots and the profile
// ids and calls the board port's initialisation; deletion empties the slots
// again.
//
// Relies on the device frame and the board Bluetooth port.
#include <cstring>

#include "DevBluetooth_BBT.h"
#include "OemBluetooth.h"
#include "OsAL.h"

TDevBluetooth devBluetooth;

namespace {

EDevBluetooth gEDevBluetooth;

void ClearSlots() {
  for (BluetoothEntityInfo& slot : devBluetooth.entityInfo) {
    slot.entityState = BLUETOOTH_ENTITY_STATE_NONE;
    slot.hEventHandler = INVALID_HOBJ;
    slot.eventCallback = nullptr;
    slot.did = -1;
  }
}

// The device lock of the phonebook-access calls, made once: creating the
// device again keeps it.
bool gMutexMade = false;

BOOL BluetoothInit(ULONG, ULONG, void*) {
  __BluetoothResetDevice();
  if (!gMutexMade) {
    devBluetooth.mutex = OsCreateMutexEx("Bluetooth", MID_BLUETOOTH);
    gMutexMade = devBluetooth.mutex != INVALID_HOBJ;
  }
  OemBluetoothInit();
  return TRUE;
}

BOOL BluetoothConstruct() {
  gEDevBluetooth.AddRef = __BluetoothAddRef;
  gEDevBluetooth.Release = __BluetoothRelease;
  gEDevBluetooth.Dispatch = BluetoothDispatch;
  gEDevBluetooth.RegisterClientByEventHandler = BluetoothRegisterClientByEventHandler;
  gEDevBluetooth.RegisterClientByCallback = BluetoothRegisterClientByCallback;
  gEDevBluetooth.UnregisterClient = BluetoothUnregisterClient;
  devBluetooth.pVtblEDevBluetooth = &gEDevBluetooth;
  return _DevRegister(DEV_FRAME_BLUETOOTH, &devBluetooth);
}

const DevFrameOps kBluetoothOps = {BluetoothInit, BluetoothConstruct, ClearSlots};

}  // namespace

void __BluetoothResetDevice() {
  ClearSlots();
  devBluetooth.bActive = FALSE;
  devBluetooth.lastCreatedHandle = 0;
  devBluetooth.profileID = {-1, -1, -1, -1, -1, -1};
  devBluetooth.hRegBluetooth = INVALID_HOBJ;
  devBluetooth.ftp_client_handle = INVALID_HOBJ;
  devBluetooth.oppClientDataInfoTmp.hFile = INVALID_HOBJ;
  devBluetooth.oppServerDataInfoTmp.hFile = INVALID_HOBJ;
  devBluetooth.oppBisDataInfoTmp.hFile = INVALID_HOBJ;
}

UINT32 __BluetoothAddRef() { return ++devBluetooth.refCount; }
UINT32 __BluetoothRelease() { return --devBluetooth.refCount; }

BOOL BluetoothDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_BLUETOOTH, &kBluetoothOps, action, param1, param2, pParam3,
                      __FILE__, __LINE__);
}
