// The serial-link manager's component and its handler "ConnMgr"
// (ConnMgr.h): the rows set up at creation, received packets and send
// results handed to the channel owners under their module, and the link
// events of the wireless devices.
//
// Relies on the event manager, the class registry, the OS layer's
// caller-module stack, the module manager's static bases and the
// Bluetooth device.
#include "ConnMgr.h"

#include <cstring>

#include "ConnMgrInternal.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "OsAL.h"

TConnMgr connMgr;

namespace {

EConnMgr gEConnMgr;

UINT32 ConnAddRef() { return ++connMgr.refCount; }
UINT32 ConnRelease() { return --connMgr.refCount; }

WmEventMapEntry gConnEventMap[] = {{0x200, 0xFFF0, ConnHandleEvent}, {0, 0, nullptr}};

void InitRows() {
  for (int d = 0; d < CONN_DEVICE_MAX; ++d) {
    ConnDeviceInfo& dev = connMgr.deviceInfo[d];
    dev.bSupported = d == CONN_DEVICE_UART1 || d == CONN_DEVICE_USB;
    dev.deviceState = CONN_DEVICE_STATE_DISABLED;
    dev.deviceTimeout = CONN_ENABLE_TIMEOUT;
    for (ConnPacketInfo& c : dev.packetInfo) {
      c = ConnPacketInfo{};
      c.hDevice = -1;
      c.did = INVALID_DID;
      c.retrInfo = {FALSE, CONN_RETR_TIMEOUT, CONN_RETR_COUNT, INVALID_HOBJ, 0, 0, NULL};
    }
  }
}

// Closes what is open and frees every buffer and timer of the rows.
void ReleaseRows() {
  for (int d = 0; d < CONN_DEVICE_MAX; ++d) {
    for (int p = 0; p < CONN_PACKET_MAX; ++p) {
      ConnPacketInfo* c = __ConnChannel(d, p);
      if (c->packetState == CONN_PACKET_STATE_USED) ConnClose((HConn)(d * 65536 + p));
      if (c->pRecvBuffer != NULL) MemFree(c->pRecvBuffer);
      c->pRecvBuffer = NULL;
      __ConnFreeReceived(c);
      __ConnDisableRetr(c);
    }
  }
}

// Calls into the owner's module: its id pushed as the caller, the call
// made only when the module has no static base of its own to switch to.
template <class Call>
void CallOwner(const ConnPacketInfo* c, Call call) {
  const DID did = c->did;
  _OsPushCallerDID(did);
  ULONG sb = 1;
  if (_DllLdtGetSB(did, &sb) && sb == 0)
    call();
  else
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Module(%#x) cannot be called.\n", (unsigned)did);
  CHECK(_OsPopCallerDID() == did);
}

BOOL HandleRecv(int device, int packet) {
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (!__ConnTakeReceived(c)) {
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Nothing received on device(%d) packet(%d).\n",
                   device, packet);
    return TRUE;
  }
  if (c->recvCallback == NULL) {
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: No receive callback on device(%d) packet(%d).\n",
                   device, packet);
    return TRUE;
  }
  CallOwner(c, [c] { c->recvCallback(c->pRecvBuffer, c->recvBufferLen); });
  return TRUE;
}

void Complete(ConnPacketInfo* c, INT32 result) {
  __ConnStopRetrTimer(c);
  c->retrInfo.retryCount = 0;
  if (c->sendCallback == NULL) {
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: No send callback for result(%d).\n", result);
    return;
  }
  CallOwner(c, [c, result] { c->sendCallback(result); });
}

BOOL HandleSend(int device, int packet, INT32 error) {
  ConnPacketInfo* c = __ConnChannel(device, packet);
  ConnRetrInfo& r = c->retrInfo;
  if (error != CONN_SEND_ACK && error != CONN_SEND_RETR_EXPIRED && error != CONN_SEND_NAK) {
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Unknown send result(%d).\n", error);
    return TRUE;
  }
  // One result per frame: an answer that comes after the frame was done
  // with (a late ACK, a time-out racing a reply) is dropped.
  if (r.retryCount == 0) {
    SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Send result(%d) with no frame in flight.\n", error);
    return TRUE;
  }
  if (error != CONN_SEND_NAK) {
    Complete(c, error);
    return TRUE;
  }
  if (r.retryCount <= r.retrCount && r.pRetrBuffer != NULL) {
    __ConnDeviceWrite(device, c, r.pRetrBuffer, r.retrBufferLen);
    r.retryCount++;
    return TRUE;
  }
  Complete(c, CONN_SEND_NAK);
  return TRUE;
}

BOOL HandleLink(const ConnEvent* c) {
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
  const UINT16 type = pEvent->any.type;
  switch (type) {
    case EV_CREATE:
    case EV_DESTROY:
    case EV_START:
    case EV_STOP:
      return TRUE;
    case CONN_TYPE_RECV:
    case CONN_TYPE_SEND:
    case CONN_TYPE_LINK:
      break;
    default:
      SysDebugPrintf(CONN_CODE, "ConnHandleEvent: Unknown event(0x%x).\n", type);
      return TRUE;
  }
  const ConnEvent* c = reinterpret_cast<const ConnEvent*>(pEvent);
  if (!REQUIRE_TEXT(__ConnInRange(c->device, c->packet),
                    "device < CONN_DEVICE_MAX && packet < CONN_PACKET_MAX"))
    return FALSE;
  if (type == CONN_TYPE_RECV) return HandleRecv(c->device, c->packet);
  if (type == CONN_TYPE_SEND) return HandleSend(c->device, c->packet, c->error);
  return HandleLink(c);
}

BOOL ConnDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      InitRows();
      connMgr.hMutex = INVALID_HOBJ;
      connMgr.hConnEH = __WmCreateEventHandler(EHN_CONN, reinterpret_cast<WmState*>(&connMgr),
                                               gConnEventMap, _WmGetSysEHGroup(),
                                               EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      if (connMgr.hConnEH == INVALID_HOBJ) {
        SysDebugPrintf(CONN_CODE, "ConnDispatch: Failed to create EHN(%s).\n", EHN_CONN);
        return FALSE;
      }
      gEConnMgr = {ConnAddRef, ConnRelease, ConnDispatch, ConnOpen, ConnSend, ConnIoctl, ConnClose};
      connMgr.pVtblEConnMgr = &gEConnMgr;
      return SysRegisterClass(0, CID_CONNMGR, &connMgr);
    case DLL_DELETE:
      ReleaseRows();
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
