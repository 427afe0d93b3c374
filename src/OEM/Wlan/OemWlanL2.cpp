// Frame routing of the WLAN port (OemWlan.h): the three single-slot
// receive callbacks (data, the 802.1X supplicant, the WPS enrollee), the
// EAPOL test of received frames and the transmit path.
//
// Relies on the chip layer and the host driver.
#include "OemWlanZv.h"
#include "wlandrv/WlanDriver.h"

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;

OemWlanFrameCallback gData = nullptr;
OemWlanFrameCallback gSup = nullptr;
OemWlanFrameCallback gWps = nullptr;
bool gWpsRunning = false;

BOOL Register(const char* who, OemWlanFrameCallback* slot, OemWlanFrameCallback cb) {
  return ZvWlanRegisterOnce(who, slot, cb);
}

BOOL Unregister(const char* who, OemWlanFrameCallback* slot, OemWlanFrameCallback cb) {
  if (*slot == nullptr) {
    SysDebugPrintf(WLAN_CODE, "%s: Callback has not been registered yet!!!\n", who);
    return FALSE;
  }
  if (*slot != cb) {
    SysDebugPrintf(
        WLAN_CODE, "%s: callback(0x%08lx) is different from Registered Callback(0x%08lx) !!!\n",
        who, reinterpret_cast<unsigned long>(cb), reinterpret_cast<unsigned long>(*slot));
    return FALSE;
  }
  *slot = nullptr;
  return TRUE;
}

void Deliver(OemWlanFrameCallback cb, const char* what, const UINT8* frame, int length) {
  if (cb == nullptr) {
    SysDebugPrintf(WLAN_CODE, "OemWlanRxFrameHandler: no %s callback, frame dropped\n", what);
    return;
  }
  cb(frame, length);
}

}  // namespace

BOOL OemWlanRegisterRxFrameHandler(OemWlanFrameCallback cb) {
  return Register(__func__, &gData, cb);
}
BOOL OemWlanUnregisterRxFrameHandler(OemWlanFrameCallback cb) {
  return Unregister(__func__, &gData, cb);
}
BOOL OemWlanRegisterRxSupFrameHandler(OemWlanFrameCallback cb) {
  return Register(__func__, &gSup, cb);
}
BOOL OemWlanUnregisterRxSupFrameHandler(OemWlanFrameCallback cb) {
  return Unregister(__func__, &gSup, cb);
}

BOOL OemWlanRegisterRxWPSFrameHandler(OemWlanFrameCallback cb) {
  if (!Register(__func__, &gWps, cb)) return FALSE;
  gWpsRunning = true;
  return TRUE;
}

BOOL OemWlanUnregisterRxWPSFrameHandler(OemWlanFrameCallback cb) {
  if (!Unregister(__func__, &gWps, cb)) return FALSE;
  gWpsRunning = false;
  return TRUE;
}

BOOL OemWlanTxFrame(const UINT8* frame, int length) {
  if (g_ZvWlanInfo.PowerState != ZVWLAN_POWER_ON || !g_ZvWlanInfo.bConnected) {
    SysDebugPrintf(WLAN_CODE, "OemWlanTxFrame: Failed: Not Connected Yet!!!\n");
    return FALSE;
  }
  return wl_drv_tx_pkt(frame, length) == 0;
}

void OemWlanRxFrameHandler(const UINT8* frame, int length) {
  if (frame == nullptr || length <= 0) return;
  bool eapol = length > 13 && frame[12] == 0x88 && frame[13] == 0x8E;
  if (!eapol)
    Deliver(gData, "data", frame, length);
  else if (gWpsRunning)
    Deliver(gWps, "WPS", frame, length);
  else
    Deliver(gSup, "supplicant", frame, length);
}
