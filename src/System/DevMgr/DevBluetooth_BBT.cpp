// The Bluetooth device's core (DevBluetooth_BBT.h): client registration,
// event delivery with its detour through "ConnMgr", the hand-over back from
// "ConnMgr", the display wake-up on Bluetooth activity, the clean-up of the
// temporary folders after boot, the paired list and file-name shortening.
//
// Relies on the event manager, the boot manager, phone status, the NV items
// and the file manager.
#include "DevBluetooth_BBT.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "OsAL.h"

namespace {

TDevBluetooth* const pBt = &devBluetooth;

BOOL FindFreeEntity(INT32* pIndex) {
  if (pBt->lastCreatedHandle >= BLUETOOTH_CLIENT_COUNT_MAX - 1) pBt->lastCreatedHandle = -1;
  for (int n = 0; n < BLUETOOTH_CLIENT_COUNT_MAX; ++n) {
    int i = (pBt->lastCreatedHandle + 1 + n) % BLUETOOTH_CLIENT_COUNT_MAX;
    if (pBt->entityInfo[i].entityState == BLUETOOTH_ENTITY_STATE_NONE) {
      *pIndex = i;
      return TRUE;
    }
  }
  SysDebugPrintf(BT_ERR, "__BluetoothFindFreeEntity: Failed to find a free Handle.\n");
  return FALSE;
}

HBluetooth RegisterClientInternal(const char* name, BluetoothEventCallback callback) {
  INT32 index = -1;
  if (!FindFreeEntity(&index)) {
    SysDebugPrintf(BT_ERR, "__BluetoothRegisterClientInternal: Failed to find a free handle.\n");
    SysSetLastError(BLUETOOTHERR_MAX_CLIENT);
    return INVALID_HOBJ;
  }
  BluetoothEntityInfo& slot = pBt->entityInfo[index];
  if (callback != nullptr) {
    slot.hEventHandler = INVALID_HOBJ;
    slot.eventCallback = callback;
  } else {
    HEventHandler h = WmGetEventHandlerByName(name);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(BT_ERR,
                     "__BluetoothRegisterClientInternal: Callback is NULL and event handler is "
                     "INVALID(EHN:%s).\n",
                     name);
      SysSetLastError(BLUETOOTHERR_INVALID_EHN);
      return INVALID_HOBJ;
    }
    slot.hEventHandler = h;
    slot.eventCallback = nullptr;
  }
  slot.entityState = BLUETOOTH_ENTITY_STATE_USED;
  pBt->lastCreatedHandle = index;
  pBt->profileID.oppID = pBt->profileID.ftpID = pBt->profileID.syncID = -1;
  pBt->profileID.bipID = pBt->profileID.bppID = -1;
  slot.did = OsGetCurrentDLL();
  if (name != nullptr && std::strncmp(name, "BTSVC", 13) == 0 &&
      pBt->hRegBluetooth == INVALID_HOBJ) {
    SysDebugPrintf(BT_CODE,
                   "__BluetoothRegisterClientInternal: Clean Up temp files only once after booting "
                   "(Handle:%d,  name:%s).\n",
                   index, name);
    __BluetoothCleanupTempFiles();
  }
  return index;
}

// Sends one ConnEvent for `ev` to "ConnMgr".
void SendToConnMgr(const BluetoothEvent* ev, UINT8 packet) {
  WmEvent raw;
  std::memset(&raw, 0, sizeof raw);
  ConnEvent* c = reinterpret_cast<ConnEvent*>(&raw);
  c->type = CONN_EVENT_TYPE_LINK;
  c->hDestEventHandler = WmGetEventHandlerByName(EHN_CONN);
  c->device = CONN_DEVICE_BLUETOOTH;
  c->packet = packet;
  c->event = ev->event;
  c->error = static_cast<INT32>(ev->error);
  c->param1 = ev->param1;
  c->param2 = ev->param2;
  c->pParam3 = ev->pParam3;
  if (c->hDestEventHandler == INVALID_HOBJ || !WmSendEvent(&raw))
    SysDebugPrintf(BT_ERR, "BluetoothNotifyEvent: Failed to send event(%d) to EHN_CONN.\n",
                   ev->event);
}

bool IsIncomingObjectEvent(int e) {
  return e == BLUETOOTH_EVENT_OPP_ACCEPT || e == BLUETOOTH_EVENT_OPP_RECV_DONE ||
         e == BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED || e == BLUETOOTH_EVENT_OPP_WRITE_REQUESTED ||
         e == BLUETOOTH_EVENT_OPP_WRITECLOSE_REQUESTED || e == BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ;
}

bool IsJavaClientEvent(int e) {
  return e == BLUETOOTH_EVENT_ENABLED || e == BLUETOOTH_EVENT_DISABLED ||
         e == BLUETOOTH_EVENT_AG_CONNECTED || e == BLUETOOTH_EVENT_AG_DISCONNECTED ||
         BluetoothIsJavaEvent(e);
}

void SendToHandler(BluetoothEvent* ev, int index, bool bJava) {
  ev->type = BLUETOOTH_EVENT_TYPE;
  ev->hDestEventHandler = pBt->entityInfo[index].hEventHandler;
  ev->hBluetooth = index;
  WmEvent raw;
  std::memset(&raw, 0, sizeof raw);
  std::memcpy(&raw, ev, sizeof *ev);
  WmSendEvent(&raw);
  SysDebugPrintf(BT_CODE,
                 bJava ? "(Java)BluetoothNotifyEvent: Notified an event(%d) thru EH(Handler:%d "
                         "error:%d).\n"
                       : "(1)BluetoothNotifyEvent: Notified an event(%d) thru EH(Handler:%d "
                         "error:%d).\n",
                 ev->event, ev->hDestEventHandler, static_cast<int>(ev->error));
}

void EventLcdControl(int event) {
  switch (event) {
    case BLUETOOTH_EVENT_OPP_PUSH_RESPONSE:
    case BLUETOOTH_EVENT_OPP_READ_REQUESTED:
    case BLUETOOTH_EVENT_OPP_WRITE_REQUESTED:
    case BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ:
    case BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ:
    case BLUETOOTH_EVENT_FTP_SRV_READ_REQ:
    case BLUETOOTH_EVENT_BPP_PUSH_RESPONSE:
      if (BmGetPowerSaveState(BM_CPU_APP) != 0) return;
      if (NvGetInt(NV_SI_PHONE_DIM) == 1) {
        SysDebugPrintf(BT_CODE, "__BluetoothNotifyLCDControl- Dim is 0 Do nothing.");
        return;
      }
      BmRestartPowerSaveTimer(BM_CPU_APP);
      return;
    default:
      break;
  }
  if (event >= BLUETOOTH_EVENT_AV_STARTED && event <= BLUETOOTH_EVENT_AV_RC_COMMAND) return;
  SysDebugPrintf(BT_CODE, "__BluetoothNotifyLCDControl:LCD on and if Phone Sleeps, awake it");
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (!BmIsAwake(BM_CPU_APP)) {
    SysDebugPrintf(BT_CODE, "__BluetoothNotifyLCDControl:BmSetAwake.");
    BmSetAwake(BM_CPU_APP, TRUE);
  }
}

// Removes `path` with its contents when it can be opened, and creates it
// again empty when `bRecreate`; logs the step with `what`.
void CleanFolder(const char* path, const char* what, bool bRecreate) {
  HDir hDir = FmOpenDir(path);
  BOOL bResult = FALSE;
  if (hDir != INVALID_HOBJ) {
    bResult = FmRemoveDirEx(path);
    if (bRecreate && !FmCreateDir(path))
      SysDebugPrintf(BT_ERR, "$__BluetoothCleanupTempFiles: FmCreateDir(%s) failed\n", path);
    FmCloseDir(hDir);
  }
  SysDebugPrintf(BT_CODE,
                 "$__BluetoothCleanupTempFiles: Removed %s temporary files(bResult:%d hDir:%d).\n",
                 what, bResult, hDir);
}

constexpr const char* kPbsSubFolders[] = {"pb", "ich", "och", "mch", "cch"};
constexpr const char* kPbsTelecom[] = {BLUETOOTH_PBS_FOLDER "/telecom",
                                       BLUETOOTH_PBS_FOLDER "/SIM1/telecom"};

}  // namespace

BluetoothEvent BluetoothMakeEvent(UINT8 event, UINT32 error, ULONG param1, ULONG param2,
                                  void* pParam3) {
  BluetoothEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.type = BLUETOOTH_EVENT_TYPE;
  ev.hDestEventHandler = INVALID_HOBJ;
  ev.event = event;
  ev.error = error;
  ev.param1 = param1;
  ev.param2 = param2;
  ev.pParam3 = pParam3;
  return ev;
}

BOOL __BluetoothIsCardPresent() { return PhsGetStatus(PS_EXTSTORAGETYPE) != 0; }

HBluetooth BluetoothRegisterClientByEventHandler(const char* szEventHandlerName) {
  if (szEventHandlerName == nullptr) {
    SysDebugPrintf(BT_ERR, "BluetoothRegisterClientByEventHandler: Event handler is NULL.\n");
    SysSetLastError(BLUETOOTHERR_INVALID_EHN);
    return INVALID_HOBJ;
  }
  return RegisterClientInternal(szEventHandlerName, nullptr);
}

HBluetooth BluetoothRegisterClientByCallback(BluetoothEventCallback callback) {
  if (callback == nullptr) {
    SysDebugPrintf(BT_ERR, "BluetoothRegisterClientByCallback: Callback is NULL.\n");
    SysSetLastError(BLUETOOTHERR_INVALID_CALLBACK);
    return INVALID_HOBJ;
  }
  return RegisterClientInternal(nullptr, callback);
}

BOOL BluetoothUnregisterClient(HBluetooth hBluetooth) {
  // Below -1 is refused too: the slot index must exist.
  if (hBluetooth < 0 || hBluetooth >= BLUETOOTH_CLIENT_COUNT_MAX) {
    SysDebugPrintf(BT_ERR, "BluetoothUnregisterClient: Failed to unregister(hBluetooth:%d).\n",
                   hBluetooth);
    SysSetLastError(BLUETOOTHERR_INVALID_HANDLE);
    return FALSE;
  }
  BluetoothEntityInfo& slot = pBt->entityInfo[hBluetooth];
  slot.entityState = BLUETOOTH_ENTITY_STATE_NONE;
  slot.hEventHandler = INVALID_HOBJ;
  slot.eventCallback = nullptr;
  slot.did = -1;
  return TRUE;
}

void BluetoothNotifyEvent(BluetoothEvent* ev, BOOL bInternal) {
  if (!REQUIRE(ev != NULL)) return;
  EventLcdControl(ev->event);
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(
        BT_CODE,
        "BluetoothNotifyEvent: It's Power Off state.. No need to send event to anywhere..!!");
    return;
  }
  if (bInternal) {
    SendToConnMgr(ev, CONN_PACKET_USER);
    SysDebugPrintf(BT_CODE,
                   "BluetoothNotifyEvent: Notified an internal event(%d) to EHN_CONN(error:%d).\n",
                   ev->event, static_cast<int>(ev->error));
    return;
  }
  bool bCallbackSent = false;
  for (int i = 0; i < BLUETOOTH_CLIENT_COUNT_MAX; ++i) {
    BluetoothEntityInfo& slot = pBt->entityInfo[i];
    if (slot.entityState != BLUETOOTH_ENTITY_STATE_USED) continue;
    if (slot.hEventHandler != INVALID_HOBJ) {
      const char* name = WmGetEventHandlerName(slot.hEventHandler);
      if (std::strncmp(name, "KJava", 13) == 0) {
        if (!IsJavaClientEvent(ev->event)) {
          SysDebugPrintf(BT_CODE,
                         "(Java)BluetoothNotifyEvent: Skip this event(%d) thru EH(KJava), "
                         "index(%d), Handle(%d).\n",
                         ev->event, i, slot.hEventHandler);
          continue;
        }
        SendToHandler(ev, i, true);
        continue;
      }
      if (BluetoothIsJavaEvent(ev->event)) {
        SysDebugPrintf(BT_CODE,
                       "BluetoothNotifyEvent: Java Event Skip!! (index: %d, Handle:%d,  "
                       "name:%s).\n",
                       i, slot.hEventHandler, name);
        continue;
      }
      if (IsIncomingObjectEvent(ev->event) && std::strcmp(name, EHN_BLUETOOTHAPP) != 0) {
        SysDebugPrintf(BT_CODE,
                       "BluetoothNotifyEvent: FTP/OPP Event Skip!! (index: %d, Handle:%d,  "
                       "name:%s).\n",
                       i, slot.hEventHandler, name);
        continue;
      }
      SendToHandler(ev, i, false);
    } else if (slot.eventCallback != nullptr) {
      // One hand-over for the event as a whole: "ConnMgr" calls every
      // callback client in its own task.
      if (!bCallbackSent) SendToConnMgr(ev, CONN_PACKET_PROTO);
      bCallbackSent = true;
      SysDebugPrintf(BT_CODE,
                     "(2)BluetoothNotifyEvent: Notified an event(%d) thru callback(hBluetooth:%d "
                     "error:%d).\n",
                     ev->event, i, static_cast<int>(ev->error));
    } else {
      SysDebugPrintf(BT_ERR,
                     "BluetoothNotifyEvent: No info to send event(Event:%d Error:%d index:%d).\n",
                     ev->event, static_cast<int>(ev->error), i);
    }
  }
}

BOOL BluetoothHandleEvent(ConnEvent* pConnEvent) {
  if (!REQUIRE(pConnEvent != NULL)) return FALSE;
  BluetoothEvent ev = BluetoothMakeEvent(static_cast<UINT8>(pConnEvent->event & 0xFF),
                                         static_cast<UINT32>(pConnEvent->error), pConnEvent->param1,
                                         pConnEvent->param2, pConnEvent->pParam3);
  if (pConnEvent->packet == CONN_PACKET_PROTO) {
    for (int i = 0; i < BLUETOOTH_CLIENT_COUNT_MAX; ++i) {
      BluetoothEntityInfo& slot = pBt->entityInfo[i];
      if (slot.entityState != BLUETOOTH_ENTITY_STATE_USED || slot.eventCallback == nullptr)
        continue;
      ev.hBluetooth = i;
      slot.eventCallback(&ev);
      SysDebugPrintf(BT_CODE,
                     "__BluetoothHandleEvent: Notified an event(%d) thru callback(hBluetooth:%d "
                     "error:%d).\n",
                     ev.event, i, static_cast<int>(ev.error));
    }
    return TRUE;
  }
  if (pConnEvent->packet != CONN_PACKET_USER) return FALSE;
  int e = ev.event;
  if (e == BLUETOOTH_EVENT_AUTH_REQUEST) {
    BluetoothNotifyEvent(&ev, FALSE);
    return TRUE;
  }
  if ((e >= BLUETOOTH_EVENT_OPP_CONNECT && e <= BLUETOOTH_EVENT_OPP_WRITECLOSE_REQUESTED) ||
      (e >= BLUETOOTH_EVENT_BIP_CONNECT && e <= BLUETOOTH_EVENT_BPP_DISCONNECT)) {
    BluetoothOppHandleEvent(&ev);
    return TRUE;
  }
  if (e >= BLUETOOTH_EVENT_FTP_CONNECT && e <= BLUETOOTH_EVENT_FTP_SRV_CLOSE_REQ) {
    BluetoothFtpHandleEvent(&ev);
    return TRUE;
  }
  return FALSE;
}

BOOL __BluetoothFindPairedEntityByAddr(const BluetoothAddr* pAddr, INT32* pIndex) {
  if (pAddr == nullptr) {
    SysDebugPrintf(BT_ERR, "__BluetoothFindPairedEntityByAddr: INVALID address.\n");
    return FALSE;
  }
  BluetoothDeviceList& list = pBt->deviceList;
  if (list.pairedNum > BLUETOOTH_DEVICE_PAIR_MAX) {
    SysDebugPrintf(BT_ERR, "__BluetoothFindPairedEntityByAddr: Exceeded the MAX paired num(%d).\n",
                   list.pairedNum);
    return FALSE;
  }
  for (int i = 0; i < list.pairedNum; ++i) {
    if (std::memcmp(list.pairedInfo[i].deviceAddr, pAddr, BLUETOOTH_ADDR_LEN_MAX) == 0) {
      if (pIndex != nullptr) *pIndex = i;
      return TRUE;
    }
  }
  SysDebugPrintf(BT_ERR,
                 "__BluetoothFindPairedEntityByAddr: Failed to find the matched paired entity "
                 "with addr[%.2X:%.2X:%.2X:%.2X:%.2X:%.2X].\n",
                 pAddr[0], pAddr[1], pAddr[2], pAddr[3], pAddr[4], pAddr[5]);
  return FALSE;
}

BOOL __BluetoothInsertPairedEntity(const BluetoothDeviceInfo* pDeviceInfo) {
  if (pDeviceInfo == nullptr) {
    SysDebugPrintf(BT_ERR, "__BluetoothInsertPairedEntity: INVALID address.\n");
    return FALSE;
  }
  BluetoothDeviceList& list = pBt->deviceList;
  if (list.pairedNum >= BLUETOOTH_DEVICE_PAIR_MAX || list.pairedNum < 0) {
    SysDebugPrintf(BT_ERR, "__BluetoothInsertPairedEntity: Reached to max entry(PairedNum:%d).\n",
                   list.pairedNum);
    return FALSE;
  }
  list.pairedInfo[list.pairedNum++] = *pDeviceInfo;
  return TRUE;
}

BOOL __BluetoothRemovePairedEntity(INT32 index) {
  BluetoothDeviceList& list = pBt->deviceList;
  if (index < 0 || index >= list.pairedNum || list.pairedNum > BLUETOOTH_DEVICE_PAIR_MAX) {
    SysDebugPrintf(BT_ERR, "__BluetoothRemovePairedEntity: Index(%d) is over paired num(%d).\n",
                   index, list.pairedNum);
    return FALSE;
  }
  for (int i = index; i + 1 < list.pairedNum; ++i) list.pairedInfo[i] = list.pairedInfo[i + 1];
  BluetoothDeviceInfo& freed = list.pairedInfo[list.pairedNum - 1];
  freed.szDeviceName[0] = '\0';
  std::memset(freed.deviceAddr, 0xFF, sizeof freed.deviceAddr);
  --list.pairedNum;
  SysDebugPrintf(BT_CODE, "__BluetoothRemovePairedEntity: Removed entity index(%d).\n", index);
  return TRUE;
}

BOOL BluetoothConnectionClose() {
  SysDebugPrintf(BT_CODE, "BluetoothConnectionClose");
  OemBluetoothConnectionClose();
  return TRUE;
}

int __BluetoothUtf8CutPoint(const char* in, int cut) {
  const UINT8* s = reinterpret_cast<const UINT8*>(in);
  // Moves back while the byte there continues a character (10xxxxxx) or
  // leads a sequence longer than three bytes.
  while (cut > 0 && (s[cut] & 0x80) != 0 && (s[cut] & 0xE0) != 0xC0 && (s[cut] & 0xF0) != 0xE0)
    --cut;
  return cut;
}

INT32 __BluetoothAddTransferred(INT32 sum, INT64 step) {
  if (step <= 0) return sum;
  INT64 total = static_cast<INT64>(sum) + step;
  return total > INT32_MAX ? INT32_MAX : static_cast<INT32>(total);
}

namespace {

// The extension of `in` (after its last "."; at most 15 bytes kept).
int Extension(const char* in, char ext[16]) {
  const char* dot = std::strrchr(in, '.');
  ext[0] = '\0';
  if (dot != nullptr) std::snprintf(ext, 16, "%s", dot + 1);
  return static_cast<int>(std::strlen(ext));
}

// `out` = the bytes of `in` before `cut` (moved back to a character start),
// "~.", the extension and a terminator, in at most outSize bytes.
void WriteCutName(const char* in, int cut, const char* ext, char* out, int outSize) {
  cut = __BluetoothUtf8CutPoint(in, cut < 0 ? 0 : cut);
  std::memcpy(out, in, cut);
  std::snprintf(out + cut, outSize - cut, "~.%s", ext);
}

}  // namespace

BOOL BluetoothGetFileName(const char* szInputName, char* pszOutName, int maxSize) {
  if (szInputName == nullptr || szInputName[0] == '\0' || pszOutName == nullptr) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE",
                     "(szInputName != NULL && AcStrcmp(szInputName, NULLSTR) != 0 && pszOutName "
                     "!= NULL)",
                     __FILE__, __LINE__);
    return FALSE;
  }
  char ext[16];
  int e = Extension(szInputName, ext);
  if (maxSize >= static_cast<int>(std::strlen(szInputName)) - e - 1) return FALSE;
  WriteCutName(szInputName, maxSize - e - 3, ext, pszOutName, maxSize);
  SysDebugPrintf(BT_CODE, "BluetoothGetFileName : Get file name : %s\n", pszOutName);
  return TRUE;
}

BOOL __BluetoothFtpCliFileNameCut(const char* in, char* out, int maxSize) {
  if (in == nullptr || out == nullptr) return FALSE;
  if (static_cast<int>(std::strlen(in)) <= maxSize) return FALSE;
  char ext[16];
  int e = Extension(in, ext);
  WriteCutName(in, maxSize - e - 2, ext, out, maxSize + 1);
  return TRUE;
}

void __BluetoothCleanupTempFiles() {
  SysDebugPrintf(BT_CODE, "__BluetoothCleanupTempFiles : After FmRemoveDirEx, FmCreateDir. \n");
  CleanFolder(BLUETOOTH_DEFAULT_FILE_DIR, "BPP/MMS", true);
  CleanFolder(BLUETOOTH_OPP_DEFAULT_FILE_DIR, "OPP", true);
  CleanFolder(BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER, "FTC", true);
  CleanFolder(BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER, "FTS", true);
  if (__BluetoothIsCardPresent()) CleanFolder(BLUETOOTH_MMC_TEMP_FOLDER, "MMC", false);
  char path[BLUETOOTH_PATH_LEN];
  for (const char* telecom : kPbsTelecom) {
    for (const char* sub : kPbsSubFolders) {
      std::snprintf(path, sizeof path, "%s/%s", telecom, sub);
      FmRemoveDirEx(path);
    }
    FmRemoveDirEx(telecom);
  }
  // The parents of the tree ("/User/Bluetooth/_PBS", "SIM1") are made on
  // the way, since the first step emptied "/User/Bluetooth".
  FmCreateDir(BLUETOOTH_PBS_FOLDER);
  FmCreateDir(BLUETOOTH_PBS_FOLDER "/SIM1");
  for (const char* telecom : kPbsTelecom) {
    FmCreateDir(telecom);
    for (const char* sub : kPbsSubFolders) {
      std::snprintf(path, sizeof path, "%s/%s", telecom, sub);
      FmCreateDir(path);
    }
  }
  pBt->hRegBluetooth = 0;  // cleaned since start-up
}
