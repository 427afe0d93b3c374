// The serial-link manager's component and its handler "ConnMgr"
// (ConnMgr.h).
//
// Relies on the event manager, the class registry and the Bluetooth device.
#include "ConnMgr.h"

#include <cstring>

namespace {

constexpr UINT32 CONN_CODE = MID_CONNMGR;
constexpr UINT16 CONN_TYPE_RECV_ = 0x441;
constexpr UINT16 CONN_TYPE_SEND_ = 0x442;

TConnMgr connMgr;
EConnMgr gEConnMgr;

UINT32 ConnAddRef() { return ++connMgr.refCount; }
UINT32 ConnRelease() { return --connMgr.refCount; }

WmEventMapEntry gConnEventMap[] = {{0x200, 0xFFF0, ConnHandleEvent}, {0, 0, nullptr}};

BOOL HandleLink(const ConnEvent* c) {
  if (!REQUIRE(c->device < CONN_DEVICE_MAX) || !REQUIRE(c->packet < CONN_PACKET_MAX)) return FALSE;
  if (c->device == CONN_DEVICE_BLUETOOTH) {
    SysDebugPrintf(CONN_CODE,
                   "ConnHandleEvent: Notifying Bluetooth event(%d) of hBluetooth(%d) with "
                   "error(%d).\n",
                   c->event, static_cast<int>(c->param1), c->error);
    ConnEvent copy = *c;
    return BluetoothHandleEvent(&copy);
  }
  if (c->device == CONN_DEVICE_IRDA) {
    ConnIrdaLinkCallback cb = reinterpret_cast<ConnIrdaLinkCallback>(c->pParam3);
    if (cb == nullptr) {
      SysDebugPrintf(CONN_CODE, "ConnHandleEvent: No IrDA link callback.\n");
      return TRUE;
    }
    cb(c->param1, c->event, c->error);
    return TRUE;
  }
  SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Link event of device(%d) ignored.\n", c->device);
  return FALSE;
}

}  // namespace

BOOL ConnHandleEvent(WmState*, WmEvent* pEvent) {
  switch (pEvent->any.type) {
    case EV_CREATE:
    case EV_DESTROY:
    case EV_START:
    case EV_STOP:
      return TRUE;
    case CONN_EVENT_TYPE_LINK:
      return HandleLink(reinterpret_cast<const ConnEvent*>(pEvent));
    case CONN_TYPE_RECV_:
    case CONN_TYPE_SEND_:
      SysDebugPrintf(CONN_CODE, "ConnHandleEvent: No channel for event(0x%x).\n", pEvent->any.type);
      return TRUE;
    default:
      SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Unknown event(0x%x).\n", pEvent->any.type);
      return TRUE;
  }
}

BOOL ConnDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      connMgr.hConnEH = __WmCreateEventHandler(EHN_CONN, reinterpret_cast<WmState*>(&connMgr),
                                               gConnEventMap, _WmGetSysEHGroup(),
                                               EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      if (connMgr.hConnEH == INVALID_HOBJ) {
        SysDebugPrintf(CONN_CODE, "ConnDispatch: Failed to create EHN(%s).\n", EHN_CONN);
        return FALSE;
      }
      gEConnMgr.AddRef = ConnAddRef;
      gEConnMgr.Release = ConnRelease;
      gEConnMgr.Dispatch = ConnDispatch;
      connMgr.pVtblEConnMgr = &gEConnMgr;
      return SysRegisterClass(0, CID_CONNMGR, &connMgr);
    case DLL_DELETE:
      if (WmIsEventHandlerValid(connMgr.hConnEH)) {
        WmStopEventHandler(connMgr.hConnEH);
        if (!WmDeleteEventHandler(connMgr.hConnEH)) return FALSE;
      }
      connMgr.hConnEH = INVALID_HOBJ;
      return SysUnregisterClass(0, CID_CONNMGR);
    default:
      return FALSE;
  }
}
