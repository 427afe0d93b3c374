// The serial-link manager (component TConnMgr, class CID_CONNMGR, module
// MID_CONNMGR) as far as the link events of the wireless devices need it:
// the component with its event handler "ConnMgr", in whose task the
// Bluetooth device's callbacks and profile processing run (a ConnEvent of
// type CONN_TYPE_LINK handed to BluetoothHandleEvent), and the IrDA link
// callback. The packet channels over the UARTs and USB (ConnOpen, ConnSend,
// ConnIoctl, ConnClose with their CRC framing) are not part of this image
// yet; their received and sent events are logged and taken.
//
// Relies on the event manager, the class registry and the Bluetooth device.
#pragma once

#include "DevBluetooth_BBT.h"
#include "EventMgr.h"

struct EConnMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
};

struct TConnMgr {
  const EConnMgr* pVtblEConnMgr;
  ULONG sb;
  UINT32 refCount;
  HEventHandler hConnEH;
};

// DLL_CREATE creates the handler "ConnMgr" in the system group (started at
// once, one map row for the event types 0x200 to 0xFFF0) and registers the
// class; FALSE when the handler cannot be created. DLL_DELETE deletes the
// handler and unregisters the class.
BOOL ConnDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// The handler of "ConnMgr".
BOOL ConnHandleEvent(WmState* pState, WmEvent* pEvent);

// The IrDA link callback a CONN_TYPE_LINK event carries in pParam3.
typedef void (*ConnIrdaLinkCallback)(ULONG param1, INT32 event, INT32 error);
