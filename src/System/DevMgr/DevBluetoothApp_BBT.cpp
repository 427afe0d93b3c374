// The Bluetooth device's application operations (DevBluetooth_BBT.h):
// on and off with the folder layout of the transfer profiles, discovery,
// bonding and passkeys, authorisation (which builds the virtual root a
// remote file-transfer client sees), device options, the audio gateway,
// serial port, SIM and phonebook access and the advanced-audio controls.
// Apart from the folder work and the device lists, each operation checks
// its arguments and hands the request to the board port; the outcome comes
// later as an event.
//
// Relies on the board Bluetooth port, the file manager, phone status and
// the NV items.
#include <cstdio>
#include <cstring>

#include "DevBluetooth_BBT.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "OemDevBluetoothAv_BBT.h"
#include "OsAL.h"

namespace {

TDevBluetooth* const pBt = &devBluetooth;

// The port's answer: FALSE logs "<function>: Failed in OEM.\n" (or the
// given text with the handle).
BOOL PortResult(const char* function, BOOL bResult, HBluetooth h, const char* failText = nullptr) {
  if (!bResult) {
    if (failText != nullptr)
      SysDebugPrintf(BT_ERR, failText, h);
    else
      SysDebugPrintf(BT_ERR, "%s: Failed in OEM.\n", function);
    return FALSE;
  }
  SysDebugPrintf(BT_CODE, "%s: OK(hBluetooth:%d).\n", function, h);
  return TRUE;
}

void ClearLists() {
  BluetoothDeviceList& list = pBt->deviceList;
  list.discoveredNum = 0;
  list.pairedNum = 0;
  for (BluetoothDeviceInfo& d : list.discoveredInfo) d.szDeviceName[0] = '\0';
  for (BluetoothDeviceInfo& d : list.pairedInfo) d.szDeviceName[0] = '\0';
  pBt->passkeyInfo.passkeyLen = 0;
  pBt->bActive = FALSE;
}

// Removes a symbolic link of that name when there is one.
void RemoveLink(const char* name) { FmRemoveSymLink(name); }

void RemoveFtpLinks() {
  RemoveLink(BLUETOOTH_FTP_MMC_FOLDER);
  RemoveLink(BLUETOOTH_FTP_PHONE_FOLDER);
  RemoveLink(BLUETOOTH_FTP_ROOT_FOLDER);
}

constexpr const char* kPbsSubFolders[] = {"pb", "ich", "och", "mch", "cch"};

void CreatePbsTree() {
  char path[BLUETOOTH_PATH_LEN];
  FmCreateDir(BLUETOOTH_PBS_FOLDER);
  for (const char* telecom : {BLUETOOTH_PBS_FOLDER "/telecom", BLUETOOTH_PBS_FOLDER "/SIM1"}) {
    FmCreateDir(telecom);
    if (std::strcmp(telecom, BLUETOOTH_PBS_FOLDER "/SIM1") == 0) {
      telecom = BLUETOOTH_PBS_FOLDER "/SIM1/telecom";
      FmCreateDir(telecom);
    }
    for (const char* sub : kPbsSubFolders) {
      std::snprintf(path, sizeof path, "%s/%s", telecom, sub);
      FmCreateDir(path);
    }
  }
}

void RemoveDirLogged(const char* path, const char* format) {
  if (!FmRemoveDir(path)) SysDebugPrintf(BT_DIR_ERR, format, path);
}

// Runs a phonebook-access port call with the device lock held.
BOOL WithDeviceLock(BOOL (*call)()) {
  OsAcquireMutex(pBt->mutex);
  BOOL b = call();
  OsReleaseMutex(pBt->mutex);
  return b;
}

}  // namespace

BOOL __BluetoothCheckRange(const char* function, HBluetooth h) {
  if (h < 0 || h >= BLUETOOTH_CLIENT_COUNT_MAX) {
    SysDebugPrintf(BT_ERR, "%s: Invalid hBluetooth(%d).\n", function, h);
    SysSetLastError(BLUETOOTHERR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL __BluetoothCheckValid(const char* function, HBluetooth h) {
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(BT_ERR, "%s: hBluetooth is invalid.\n", function);
    return FALSE;
  }
  return TRUE;
}

BOOL __BluetoothCheckRecord(const char* function, const void* p, const char* failText) {
  if (p == nullptr) {
    if (failText != nullptr)
      SysDebugPrintf(BT_ERR, "%s", failText);
    else
      SysDebugPrintf(BT_ERR, "%s: Invalid parameter.\n", function);
    SysSetLastError(BLUETOOTHERR_INVALID_PARAM);
    return FALSE;
  }
  return TRUE;
}

BOOL __BluetoothEnsureDir(const char* path) {
  HDir h = FmOpenDir(path);
  if (h != INVALID_HOBJ) {
    FmCloseDir(h);
    return TRUE;
  }
  return FmCreateDir(path);
}

BOOL BluetoothEnableDevice(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  ClearLists();
  if (!__BluetoothEnsureDir(BLUETOOTH_DEFAULT_FILE_DIR))
    SysDebugPrintf(BT_ERR, "BluetoothEnableDevice: FmCreateDir(/User/Bluetooth) failed\n");
  __BluetoothEnsureDir(BLUETOOTH_SYSTEM_FILE_DIR);
  if (!__BluetoothEnsureDir(BLUETOOTH_OPP_DEFAULT_FILE_DIR))
    SysDebugPrintf(BT_ERR, "BluetoothEnableDevice: FmCreateDir(/User/Bluetooth/OPP) failed\n");
  for (const char* dir :
       {BLUETOOTH_FTP_ROOT_FOLDER, BLUETOOTH_FTP_PHONE_FOLDER, BLUETOOTH_FTP_MMC_FOLDER}) {
    RemoveLink(dir);
    if (__BluetoothEnsureDir(dir))
      SysDebugPrintf(BT_CODE, "BluetoothEnableDevice: FmCreateDir(%s) OK!\n", dir);
    else
      SysDebugPrintf(BT_ERR, "BluetoothEnableDevice: FmCreateDir(%s) failed\n", dir);
  }
  const struct {
    const char* dir;
    const char* log;
  } temps[] = {
      {BLUETOOTH_OPP_DEFAULT_FILE_DIR,
       "$BluetoothEnableDevice: Create BLUETOOTH_OPP_DEFAULT_FILE_DIR for Temp.\n"},
      {BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER,
       "$BluetoothEnableDevice: Create BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER for Temp.\n"},
      {BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER,
       "$BluetoothEnableDevice: Create BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER for Temp.\n"},
  };
  for (const auto& t : temps) {
    if (__BluetoothEnsureDir(t.dir))
      SysDebugPrintf(BT_CODE, "%s", t.log);
    else
      SysDebugPrintf(BT_ERR, "$BluetoothEnableDevice: FmCreateDir(%s) failed\n", t.dir);
  }
  HDir hPbs = FmOpenDir(BLUETOOTH_PBS_FOLDER);
  if (hPbs != INVALID_HOBJ)
    FmCloseDir(hPbs);
  else
    CreatePbsTree();
  if (!OemBluetoothEnableDevice()) {
    SysDebugPrintf(BT_ERR, "BluetoothEnableDevice: Failed in OEM.\n");
    return FALSE;
  }
  SysDebugPrintf(BT_CODE, "BluetoothEnableDevice: Set Bluetooth enable(hBluetooth:%d).\n", h);
  return TRUE;
}

BOOL BluetoothDisableDevice(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  RemoveFtpLinks();
  RemoveDirLogged(BLUETOOTH_MMC_TEMP_FOLDER, "FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER, "$FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER, "$FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_OPP_DEFAULT_FILE_DIR, "$FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_FTP_MMC_FOLDER, "FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_FTP_PHONE_FOLDER, "FmRemoveDir(%s) fail!!\n");
  RemoveDirLogged(BLUETOOTH_FTP_ROOT_FOLDER, "FmRemoveDir(%s) fail!!\n");
  if (!OemBluetoothDisableDevice()) {
    SysDebugPrintf(BT_ERR, "BluetoothDisableDevice: Failed in OEM.\n");
    return FALSE;
  }
  ClearLists();
  SysDebugPrintf(BT_CODE, "BluetoothDisableDevice: Set Bluetooth disable(hBluetooth:%d).\n", h);
  return TRUE;
}

BOOL BluetoothAuthorizeReply(HBluetooth h, BluetoothAuthInfo* pAuthInfo) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  char fail[96];
  std::snprintf(fail, sizeof fail,
                "BluetoothAuthorizeReply: Failed to open device(hBluetooth%d).\n", h);
  if (!__BluetoothCheckRecord(__func__, pAuthInfo, fail)) return FALSE;
  if (pAuthInfo->bAuthorized && pAuthInfo->serviceClassUUID == BLUETOOTH_UUID_OBEX_FILE_TRANSFER) {
    RemoveFtpLinks();
    BOOL bCard = __BluetoothIsCardPresent();
    if (bCard && NvGetInt(NV_SI_MX_MMC_SETTING_BLUETOOTH) != 0) {
      SysDebugPrintf(BT_CODE,
                     "BluetoothAuthorizeReply: MMC Card Inserted, SymLink MMC Folder to FTS..");
      FmCreateSymLink(BLUETOOTH_MEDIA_FOLDER, BLUETOOTH_FTP_PHONE_FOLDER);
      FmCreateSymLink(BLUETOOTH_MMC_FOLDER, BLUETOOTH_FTP_MMC_FOLDER);
      if (__BluetoothEnsureDir(BLUETOOTH_MMC_TEMP_FOLDER))
        SysDebugPrintf(BT_CODE, "BluetoothAuthorizeReply: FmCreateDir(%s) OK!\n",
                       BLUETOOTH_MMC_TEMP_FOLDER);
      else
        SysDebugPrintf(BT_ERR,
                       "BluetoothAuthorizeReply: FmCreateDir(/User/Bluetooth/FTS/MMC Card/Temp) "
                       "Fail!!\n");
    } else {
      FmRemoveDir(BLUETOOTH_MMC_TEMP_FOLDER);
      SysDebugPrintf(BT_CODE,
                     "BluetoothAuthorizeReply: FmRemoveDir(/User/Bluetooth/FTS/MMC Card/Temp)\n");
      FmCreateSymLink(BLUETOOTH_MEDIA_FOLDER, BLUETOOTH_FTP_ROOT_FOLDER);
    }
    if (bCard && NvGetInt(NV_SI_BLUETOOTH_DATA_SAVE_LOC) == 3)
      __BluetoothEnsureDir(BLUETOOTH_MMC_TEMP_FOLDER);
  }
  return PortResult(__func__, OemBluetoothAuthorizeReply(h, pAuthInfo), h,
                    "BluetoothAuthorizeReply: No device found(hBluetooth:%d).\n");
}

// The range-and-record operations that pass the device record to the port.
#define BT_DEVICE_OP(name, call, failText)                         \
  BOOL name(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {      \
    if (!__BluetoothCheckRange(#name, h)) return FALSE;            \
    if (!__BluetoothCheckRecord(#name, pDeviceInfo)) return FALSE; \
    return PortResult(#name, call, h, failText);                   \
  }
BT_DEVICE_OP(BluetoothAgConnect, OemBluetoothAgConnect(pBt->profileID.agID, pDeviceInfo),
             "BluetoothAgConnect: No device found(hBluetooth:%d).\n")
BT_DEVICE_OP(BluetoothAgDisconnect, OemBluetoothAgDisconnect(pBt->profileID.agID, pDeviceInfo),
             "BluetoothAgDisconnect: Close failed(hBluetooth:%d).\n")
BT_DEVICE_OP(BluetoothAgDisconnectCancel,
             OemBluetoothAgDisconnectCancel(pBt->profileID.agID, pDeviceInfo), nullptr)
BT_DEVICE_OP(BluetoothBondDevice, OemBluetoothBondDevice(pDeviceInfo), nullptr)
BT_DEVICE_OP(BluetoothBondCancel, OemBluetoothBondCancel(pDeviceInfo), nullptr)
BT_DEVICE_OP(BluetoothBondListSync, OemBluetoothBondListSync(h, pDeviceInfo), nullptr)
BT_DEVICE_OP(BluetoothAvConnect, OemBluetoothAvConnect(pDeviceInfo),
             "BluetoothAvConnect: Failed to open A2DP (hBluetooth:%d).\n")
#undef BT_DEVICE_OP

BOOL BluetoothUnbondDevice(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  if (!__BluetoothCheckRecord(__func__, pDeviceInfo)) return FALSE;
  BluetoothResetPrinterCaps(pDeviceInfo->deviceAddr);
  return PortResult(__func__, OemBluetoothUnbondDevice(pDeviceInfo), h);
}

BOOL BluetoothDiscoverDevices(HBluetooth h, UINT8 searchType) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  pBt->deviceList.discoveredNum = 0;
  for (BluetoothDeviceInfo& d : pBt->deviceList.discoveredInfo) d.szDeviceName[0] = '\0';
  return PortResult(__func__, OemBluetoothDiscoverDevices(searchType), h);
}

BOOL BluetoothCancelDiscovery(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothCancelDiscovery(h), h);
}

BOOL BluetoothEnumerateDevices(HBluetooth h, BluetoothDeviceList* pDeviceList) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  if (!__BluetoothCheckRecord(__func__, pDeviceList)) return FALSE;
  std::memcpy(pDeviceList, &pBt->deviceList, sizeof *pDeviceList);
  SysDebugPrintf(BT_CODE,
                 "BluetoothGetDiscoveredDevices: Discovered (%d) discovered devices(hBluetooth:%d)."
                 "\n",
                 pDeviceList->discoveredNum, h);
  return TRUE;
}

BOOL BluetoothSendPasskey(HBluetooth h, BluetoothPasskeyInfo* pPasskeyInfo) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  if (!__BluetoothCheckRecord(__func__, pPasskeyInfo)) return FALSE;
  if (!OemBluetoothSendPasskey(pPasskeyInfo)) {
    SysDebugPrintf(BT_ERR, "BluetoothSendPasskey: Failed in OEM.\n");
    return FALSE;
  }
  // The passkey itself never reaches the log.
  SysDebugPrintf(BT_CODE, "BluetoothSendPasskey: Sent a passkey(len:%d).\n",
                 pPasskeyInfo->passkeyLen);
  return TRUE;
}

BOOL BluetoothGetDeviceConfig(HBluetooth h, UINT8 optName, BluetoothDeviceConfig* pDeviceConfig) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothGetDeviceConfig(optName, pDeviceConfig), h);
}

BOOL BluetoothSetDeviceConfig(HBluetooth h, UINT8 optName, BluetoothDeviceConfig* pDeviceConfig) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothSetDeviceConfig(optName, pDeviceConfig), h);
}

BOOL BluetoothGetServiceList(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo, UINT32 serviceMask) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothGetServiceList(pDeviceInfo, serviceMask), h);
}

BOOL BluetoothGetBluetoothInfo() { return TRUE; }

BOOL BluetoothSppCliConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothSppCliConnect(pDeviceInfo), h);
}

BOOL BluetoothSppCliDisconnect(HBluetooth h) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return PortResult(__func__, OemBluetoothSppCliDisconnect(h), h);
}

// The invalid-only operations that only hand a request on; their lines
// carry `logName`.
#define BT_VALID_OP_LOGGED(name, logName, params, call)   \
  BOOL name params {                                      \
    if (!__BluetoothCheckValid(logName, h)) return FALSE; \
    return PortResult(logName, call, h);                  \
  }
#define BT_VALID_OP(name, params, call) BT_VALID_OP_LOGGED(name, #name, params, call)
BT_VALID_OP(BluetoothAvDisconnect, (HBluetooth h), OemBluetoothAvDisconnect())
BT_VALID_OP(BluetoothAvResume, (HBluetooth h), OemBluetoothAvResume())
BT_VALID_OP(BluetoothAvForward, (HBluetooth h), OemBluetoothAvForward())
BT_VALID_OP(BluetoothAvBackward, (HBluetooth h), OemBluetoothAvBackward())
BT_VALID_OP(BluetoothAvFastFor, (HBluetooth h), OemBluetoothAvFastFor())
BT_VALID_OP(BluetoothAvRewind, (HBluetooth h), OemBluetoothAvRewind())
BT_VALID_OP(BluetoothAvPlayInf, (HBluetooth h), OemBluetoothAvPlayInf())
BT_VALID_OP(BluetoothAvViaBTSoundpath, (HBluetooth h, BOOL bBTPath),
            OemBluetoothAvViaBTSoundpath(bBTPath))
BT_VALID_OP(BluetoothAgAudioOpen, (HBluetooth h), OemBluetoothAgAudioOpen(h))
BT_VALID_OP(BluetoothAgAudioClose, (HBluetooth h, BOOL bFromCall),
            OemBluetoothAgAudioClose(bFromCall))
BT_VALID_OP(BluetoothSapEnable, (HBluetooth h), OemBluetoothSapEnable(h))
BT_VALID_OP(BluetoothSapDisable, (HBluetooth h), OemBluetoothSapDisable(h))
// The phonebook-access switches log under the profile's own name.
BT_VALID_OP_LOGGED(BluetoothPbsEnable, "BluetoothPbapEnable", (HBluetooth h),
                   WithDeviceLock(OemBluetoothPbsEnable))
BT_VALID_OP_LOGGED(BluetoothPbsDisable, "BluetoothPbapDisable", (HBluetooth h),
                   WithDeviceLock(OemBluetoothPbsDisable))
BT_VALID_OP_LOGGED(BluetoothPbsDisconnect, "BluetoothPbapDisconnect", (HBluetooth h),
                   WithDeviceLock(OemBluetoothPbsDisconnect))
#undef BT_VALID_OP
#undef BT_VALID_OP_LOGGED

BOOL BluetoothAvPlay(HBluetooth, const char* pFilepath) {
  SysDebugPrintf(BT_CODE, "BluetoothAvPlay: Advanced Audio Start. FilePath %s",
                 pFilepath != nullptr ? pFilepath : "");
  return TRUE;
}
BOOL BluetoothAvStop(HBluetooth) {
  SysDebugPrintf(BT_CODE, "BluetoothAvStop: Advanced Audio Stop.");
  return TRUE;
}
BOOL BluetoothAvPause(HBluetooth) {
  SysDebugPrintf(BT_CODE, "BluetoothAvPause: Advanced Audio Pause.");
  return TRUE;
}

BOOL BluetoothAvSetSrcApp(HBluetooth h, INT32 srcType) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  SysDebugPrintf(BT_CODE, "BluetoothAvSetSrcApp: SrcType %d.\n", srcType);
  return TRUE;
}

BOOL BluetoothAgAllCallEnd(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  if (!OemBluetoothAgAllCallEnd(h)) {
    SysDebugPrintf(BT_ERR, "BluetoothAgAllCallEnd: Failed in OEM.\n");
    return FALSE;
  }
  SysDebugPrintf(BT_CODE, "BluetoothAgAllCallEnd: call is ended.\n");
  return TRUE;
}

BOOL BluetoothAgCallEvent(INT32 callEvent, INT32 callId, void* pCallInfo) {
  OemBluetoothAgCallEvent(callEvent, callId, pCallInfo);
  return TRUE;
}

BOOL BluetoothAgNetworkEvent(INT32 event, INT32 service, INT32 roam, INT32 rssi) {
  OemBluetoothAgNetworkEvent(event, service, roam, rssi);
  return TRUE;
}

BOOL BluetoothSapDisconnect(HBluetooth h, BOOL bDisconnectImmediate) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  SysDebugPrintf(BT_CODE, "BluetoothSapDisconnect: Sap disconnect type = %d.\n",
                 bDisconnectImmediate);
  return PortResult(__func__, OemBluetoothSapDisconnect(bDisconnectImmediate), h);
}

BOOL BluetoothPbsPullPbDone(HBluetooth h, INT32 idPos, INT32 idMax, BOOL bResult) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  OsAcquireMutex(pBt->mutex);
  BOOL b = OemBluetoothPbsPullPbDone(idPos, idMax, bResult);
  OsReleaseMutex(pBt->mutex);
  return PortResult(__func__, b, h);
}

BOOL BluetoothPbsPullVcardListDone(HBluetooth h, INT32 idPos, INT32 idMax, BOOL bResult) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  OsAcquireMutex(pBt->mutex);
  BOOL b = OemBluetoothPbsPullVcardListDone(idPos, idMax, bResult);
  OsReleaseMutex(pBt->mutex);
  return PortResult(__func__, b, h);
}

BOOL BluetoothPbsAuthReply(HBluetooth h, void*) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  SysDebugPrintf(BT_ERR, "BluetoothPbsAuthReply: Failed in OEM.\n");
  return FALSE;
}
