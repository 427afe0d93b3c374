// The advanced-audio port (OemDevBluetoothAv_BBT.h): connection, stream
// start with its play delay, the pause step with the headset rules, the PCM
// ring reader, event raising and the stack's callback with the remote-
// command corrections.
//
// Relies on the board Bluetooth port, the kit's timers and sleep, phone
// status and the platform heap.
#include "OemDevBluetoothAv_BBT.h"

#include <strings.h>

#include <cstring>

#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "audio_api.h"
#include "chipkit/ChipKit.h"
#include "kernel/Kernel.h"

namespace {

constexpr Ticks_t kPlayDelayTicks = 1000;
constexpr Ticks_t kRcCmdTicks = 200;
// The makers' address prefixes (OUI) of the headsets handled apart.
constexpr UINT8 altec_lansing[3] = {0x00, 0x07, 0x62};
constexpr UINT8 Jabra_bt620s[3] = {0x00, 0x13, 0x17};
constexpr UINT8 Moto_S805[3] = {0x00, 0x0C, 0x55};

Timer_t gPlayTimer = nullptr;
Timer_t gRcCmdTimer = nullptr;
KnTick gLastInterval = 0;
bool gIntervalStarted = false;

void SleepMs(int ms) { OSTASK_Sleep(static_cast<Ticks_t>(ms) * 1024 / 1000); }

bool HasPrefix(const bt_av_info_type* av, const UINT8 (&oui)[3]) {
  return std::memcmp(av->bd_addr, oui, 3) == 0;
}

void SizeRing(bt_av_info_type* av, UINT8 srcType) {
  if (srcType == BLUETOOTH_AV_DVBH) {
    av->BufferSize = 3000;
    av->BufferCount = 12;
  } else {
    av->BufferSize = 16000;
    av->BufferCount = 13;
  }
}

void HeadsetStatus(int state) { OemPhsDevChangeInd(PS_DEV_AVHEADSET, state); }

// A connection record of the gateway whose peer's name begins "Corvane".
bool CorvaneHeadsetConnected() {
  UINT8 slot = state_info.conn_num[OEM_BLUETOOTH_APP_AG];
  if (slot >= OEM_BLUETOOTH_CONN_MAX || state_info.conn_ptr[slot] == nullptr) return false;
  const BluetoothDeviceInfo* d = static_cast<const BluetoothDeviceInfo*>(state_info.conn_ptr[slot]);
  return strncasecmp(d->szDeviceName, "Corvane", 7) == 0;
}

void ClearRing(bt_av_info_type* av) {
  SysDebugPrintf(BT_CODE, "__OemBluetoothAvPcmIfBufferClear: All buffer memory released.");
  state_info.SrcType = BLUETOOTH_AV_DEFAULT;
  UINT32 count = av->BufferCount;
  SizeRing(av, BLUETOOTH_AV_DEFAULT);
  av->BufferWritePos = av->BufferWriteIndex = av->BufferReadIndex = 0;
  av->bPlayStarted = av->bNeedBuffering = av->bVocoderUsed = FALSE;
  for (UINT32 i = 0; i < count && i < BLUETOOTH_AV_BUFFER_LIST_MAX; ++i) {
    if (av->pBufferList[i] != nullptr) MemFree(av->pBufferList[i]);
    av->pBufferList[i] = nullptr;
  }
}

void PlayTimerCback(UInt32) {
  SysDebugPrintf(BT_CODE, "__OemBluetoothAVPlayTimerCback: %d ms delayed.",
                 static_cast<int>(kPlayDelayTicks * 1000 / 1024));
  BTA_AvStart();
  if (gPlayTimer != nullptr) {
    OSTIMER_Stop(gPlayTimer);
    OSTIMER_DestroyDebug(gPlayTimer, __FILE__, __LINE__);
    gPlayTimer = nullptr;
  }
}

void RcCmdTimerCback(UInt32 id) {
  SysDebugPrintf(BT_CODE, "OemBluetoothAgAtCmdTimerCback id=%d", static_cast<int>(id));
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av != nullptr) av->bFF_REW_cmd = FALSE;
  if (gRcCmdTimer != nullptr) OSTIMER_Stop(gRcCmdTimer);
}

void StartRcCmdTimer() {
  if (gRcCmdTimer == nullptr) {
    gRcCmdTimer =
        OSTIMER_CreateDebug("AVRCcmdTimer", RcCmdTimerCback, 0, kRcCmdTicks, 0, __FILE__, __LINE__);
    if (gRcCmdTimer != nullptr) OSTIMER_Start(gRcCmdTimer);
    return;
  }
  OSTIMER_Reset(gRcCmdTimer, kRcCmdTicks, 0);
  OSTIMER_Start(gRcCmdTimer);
}

void RaiseRc(int id, UINT32 error = BLUETOOTHERR_NONE) {
  INT32 op = id;
  OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_RC_COMMAND, error, sizeof op, &op);
}

void RemoteCommand(bt_av_info_type* av, const tBTA_AV_EVT_DATA* d) {
  int id = d->rc_id;
  if (PhsGetStatus(PS_AVHEADSET) != 2) {
    if (id == AVRC_ID_STOP || av->bAvOpeningByRc) return;
    SysDebugPrintf(BT_CODE, "BTA_AV_REMOTE_CMD_EVT :avrc only connected so open av.");
    av->bAvOpeningByRc = TRUE;
    BTA_AvOpen(av->bd_addr, static_cast<UINT8>(state_info.av_reg_handle), TRUE, 0);
    return;
  }
  if (!av->bPlayonbtheadset || state_info.ag_call_ind[2] != '0') return;
  SysDebugPrintf(BT_CODE, "BTA_AV_REMOTE_CMD_EVT  rc_id:%x key_state:%d", id, d->key_state);
  SysDebugPrintf(BT_CODE, "BTA_AV_REMOTE_CMD_EVT : remote command %x", id);
  if (d->key_state == AVRC_STATE_PRESS) {
    if (!av->bVocoderUsed && strncasecmp(av->device_info.szDeviceName, "PCM", 3) != 0) {
      BOOL playing = __OemBluetoothAvInPlaying();
      if (id == AVRC_ID_PAUSE && !playing) {
        SysDebugPrintf(BT_CODE,
                       "BTA_AV_REMOTE_CMD_EVT : Pause RC Command duplicated - Change it into Start "
                       "evt");
        id = AVRC_ID_PLAY;
      } else if (id == AVRC_ID_PLAY && playing) {
        SysDebugPrintf(BT_CODE,
                       "BTA_AV_REMOTE_CMD_EVT : Play RC Command duplicated - Change it into Pause "
                       "evt");
        id = AVRC_ID_PAUSE;
      } else if ((id == AVRC_ID_REWIND || id == AVRC_ID_FAST_FOR) && playing) {
        SysDebugPrintf(BT_CODE, "BTA_AV_REMOTE_CMD_EVT : FF/REW block suspend");
        StartRcCmdTimer();
        av->bFF_REW_cmd = TRUE;
      }
    }
    RaiseRc(id);
    return;
  }
  if (id == AVRC_ID_REWIND || id == AVRC_ID_FAST_FOR) RaiseRc(AVRC_ID_PLAY);
}

}  // namespace

bt_av_info_type* __OemBluetoothAvInstance() {
  UINT8 slot = state_info.conn_num[OEM_BLUETOOTH_APP_AV];
  if (slot >= OEM_BLUETOOTH_CONN_MAX) return nullptr;
  return static_cast<bt_av_info_type*>(state_info.conn_ptr[slot]);
}

UINT32 __OemBluetoothAvErrConv(UINT32 code) {
  return code == 0 ? BLUETOOTHERR_NONE : BLUETOOTHERR_INTERNAL;
}

BOOL __OemBluetoothAvInPlaying() {
  bt_av_info_type* av = __OemBluetoothAvInstance();
  return av != nullptr && (av->bPlayStarted || av->BufferWritePos != 0 ||
                           av->BufferReadIndex != 0 || av->BufferWriteIndex != 0);
}

void __OemBluetoothAvRcFeatureLog(UINT32 features) {
  static const struct {
    UINT32 bit;
    const char* text;
  } kFeatures[] = {{0x01, "target"},           {0x02, "controller"}, {0x04, "content protection"},
                   {0x08, "vendor-dependent"}, {0x20, "reporting"},  {0x40, "metadata"}};
  for (const auto& f : kFeatures)
    if (features & f.bit) SysDebugPrintf(BT_CODE, "  peer feature: %s", f.text);
}

void OemBluetoothAvLogMsg(const char* text, int first, int second) {
  SysDebugPrintf(BT_CODE, "%s, %d, %d", text != nullptr ? text : "", first, second);
}

UINT32 __OemBluetoothAvPrintTimeInterval() {
  KnTick now = KnGetTicks();
  UINT32 interval = gIntervalStarted ? static_cast<UINT32>(now - gLastInterval) : 0;
  gLastInterval = now;
  gIntervalStarted = true;
  return interval;
}

UINT32 __OemBluetoothAvGetSamplerate() { return 0; }
void* OemBluetoothAvPcmIfPpCb(void* p) { return p; }

BOOL OemBluetoothAvEnable() {
  tBTA_SBC_USER_CFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.bit_rate = 200;
  cfg.num_channels = 2;
  cfg.sampling_freq = 44100;
  bta_av_co_codec_init(BTA_AV_CODEC_SBC, &cfg);
  OemBluetoothBtemCbFuncRegister(OEM_BLUETOOTH_BTEM_AV, OemBluetoothAvEventCb);
  SysDebugPrintf(BT_CODE, "OemBluetoothAvEnable: Advanced Audio Enable..");
  return TRUE;
}

BOOL OemBluetoothAvDisable() {
  if (__OemBluetoothAvInPlaying()) {
    __OemBluetoothAvPause(FALSE);
    SleepMs(100);
  }
  BTA_AvDisable();
  return TRUE;
}

BOOL OemBluetoothAvInit() {
  Audio_SetBtAvPause(OemBluetoothAvPause);
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvInit: BT AV Connection Fail..\n");
    return FALSE;
  }
  SysDebugPrintf(BT_CODE, "OemBluetoothAvInit: All variables are initialized.");
  SizeRing(av, state_info.SrcType);
  state_info.SrcType = BLUETOOTH_AV_DEFAULT;
  SizeRing(av, BLUETOOTH_AV_DEFAULT);
  av->CurrentSamplerate = 44100;
  av->BufferWritePos = av->BufferWriteIndex = av->BufferReadIndex = 0;
  av->bPlayStarted = av->bNeedBuffering = FALSE;
  av->bPlayonbtheadset = TRUE;
  av->pPlayFilepath[0] = '\0';
  av->bDVBHReconfig = av->bVocoderUsed = av->bAvOpeningByRc = FALSE;
  av->PCMHandle = -1;
  av->av_pending_count = 0;
  for (UINT32 i = 0; i < av->BufferCount; ++i) av->pBufferList[i] = nullptr;
  return TRUE;
}

BOOL OemBluetoothAvConnect(BluetoothDeviceInfo* pDeviceInfo) {
  SysDebugPrintf(BT_CODE, "OemBluetoothAvConnect : BTA_AvOpen called");
  if (pDeviceInfo == nullptr) return FALSE;
  if (!OemBluetoothCreateInstance(OEM_BLUETOOTH_APP_AV)) {
    bt_av_info_type* old = __OemBluetoothAvInstance();
    if (old != nullptr && std::memcmp(old->bd_addr, pDeviceInfo->deviceAddr, 6) == 0) {
      SysDebugPrintf(BT_CODE,
                     "OemBluetoothAvConnect : Instance error but same BD adress requested..");
    } else {
      SysDebugPrintf(BT_ERR, "OemBluetoothAvConnect : AV Context create Fail!!");
      BluetoothDeviceInfo zero;
      std::memset(&zero, 0, sizeof zero);
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_CONNECTED, BLUETOOTHERR_INTERNAL, sizeof zero,
                                 &zero);
      HeadsetStatus(3);
      return FALSE;
    }
  }
  OemBluetoothAvInit();
  SysDebugPrintf(BT_CODE, "OemBluetoothAvConnect : AV Context created successfully..");
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) return FALSE;
  std::memcpy(av->bd_addr, pDeviceInfo->deviceAddr, 6);
  std::memcpy(av->device_info.deviceAddr, pDeviceInfo->deviceAddr, 6);
  const UINT8* a = av->bd_addr;
  SysDebugPrintf(BT_CODE, "PRINT BD ADDR: %.2X:%.2X:%.2X:%.2X:%.2X:%.2X", a[0], a[1], a[2], a[3],
                 a[4], a[5]);
  std::memcpy(av->device_info.szDeviceName, pDeviceInfo->szDeviceName, 32);
  av->device_info.szDeviceName[32] = '\0';
  SysDebugPrintf(BT_CODE, "device name : %s", av->device_info.szDeviceName);
  BTA_AvOpen(av->bd_addr, static_cast<UINT8>(state_info.av_reg_handle), TRUE, 0);
  return TRUE;
}

BOOL OemBluetoothAvDisconnect() {
  if (__OemBluetoothAvInstance() == nullptr) {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvDisconnect: BT AV instance Fail..\n");
    return FALSE;
  }
  if (__OemBluetoothAvInPlaying()) {
    __OemBluetoothAvPause(FALSE);
    SleepMs(100);
  }
  BTA_AvClose(static_cast<UINT8>(state_info.av_reg_handle));
  return TRUE;
}

BOOL OemBluetoothAvPlay(const char*) {
  SysDebugPrintf(BT_CODE, "OemBluetoothAvPlay : BTA_AvStart() called");
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvStart: BT AV Connection Fail..\n");
    return FALSE;
  }
  if (gPlayTimer == nullptr)
    gPlayTimer = OSTIMER_CreateDebug("AVPlayTimer", PlayTimerCback, 0, kPlayDelayTicks, 0, __FILE__,
                                     __LINE__);
  OemBluetoothAgDelayForAudioClose();
  av->bPlayonbtheadset = TRUE;
  if (state_info.SrcType == BLUETOOTH_AV_DEFAULT) {
    if (av->bPlayStarted) {
      SysDebugPrintf(BT_CODE, "OemBluetoothAvStart: already started.");
      return TRUE;
    }
    av->bPlayStarted = TRUE;
    if (gPlayTimer != nullptr) OSTIMER_Start(gPlayTimer);
    SleepMs(300);
  }
  SysDebugPrintf(BT_CODE, "OemBluetoothAvStart: All variables are initialized.");
  return TRUE;
}

BOOL OemBluetoothAVPreConfig(BOOL bStart) {
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvStart: BT AV Connection Fail..\n");
    return FALSE;
  }
  if (bStart) {
    av->bPlayStarted = TRUE;
    SleepMs(300);
  }
  return TRUE;
}

BOOL OemBluetoothAvStop() {
  __OemBluetoothAvPause(TRUE);
  return TRUE;
}

BOOL OemBluetoothAvPause() {
  bt_av_info_type* av = __OemBluetoothAvInstance();
  BOOL bSuspend = TRUE;
  if (av != nullptr && av->bFF_REW_cmd) {
    av->bFF_REW_cmd = FALSE;
    bSuspend = FALSE;
    SysDebugPrintf(BT_CODE, "__OemBluetoothAvPause ff/rew.. suspend FALSE");
  }
  SysDebugPrintf(BT_CODE, "OemBluetoothAvPause: Advanced Audio Pause.\n");
  return __OemBluetoothAvPause(bSuspend);
}

BOOL __OemBluetoothAvPause(BOOL bSuspend) {
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "__OemBluetoothAvPause: BT AV Connection Fail..\n");
    return FALSE;
  }
  if (HasPrefix(av, altec_lansing)) bSuspend = FALSE;
  SysDebugPrintf(BT_CODE, "__OemBluetoothAvPause : BTA_AvPause() called, Suspend = %d", bSuspend);
  if (HasPrefix(av, Jabra_bt620s) && bSuspend && __OemBluetoothAvInPlaying()) {
    BTA_AvStop(FALSE);
    SleepMs(250);
  }
  if (CorvaneHeadsetConnected()) {
    SysDebugPrintf(BT_CODE, "__OemBluetoothAvPause : Corvane headset do not suspend!!!");
    bSuspend = FALSE;
  } else {
    SysDebugPrintf(BT_CODE, "__OemBluetoothAvPause : Headset suspend!!!");
  }
  av->bPlayStarted = FALSE;
  BTA_AvStop(bSuspend);
  if (bSuspend) SleepMs(300);
  ClearRing(av);
  return TRUE;
}

#define BT_AV_LOG_ONLY(name)                      \
  BOOL name() {                                   \
    SysDebugPrintf(BT_CODE, #name ": called.\n"); \
    return TRUE;                                  \
  }
BT_AV_LOG_ONLY(OemBluetoothAvResume)
BT_AV_LOG_ONLY(OemBluetoothAvPlayInf)
BT_AV_LOG_ONLY(OemBluetoothAvSetVocoderMode)
#undef BT_AV_LOG_ONLY

BOOL OemBluetoothAvFastFor() {
  SysDebugPrintf(BT_CODE, "OemBluetoothAvFastFor: called.\n");
  __OemBluetoothAvPause(FALSE);
  return TRUE;
}

BOOL OemBluetoothAvRewind() {
  SysDebugPrintf(BT_CODE, "OemBluetoothAvRewind: called.\n");
  __OemBluetoothAvPause(FALSE);
  return TRUE;
}

BOOL OemBluetoothAvForward() { return TRUE; }
BOOL OemBluetoothAvBackward() { return TRUE; }

BOOL OemBluetoothAvViaBTSoundpath(BOOL bBTPath) {
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvViaBTSoundpath: BT AV Connection Fail..\n");
    return FALSE;
  }
  av->bPlayonbtheadset = bBTPath;
  SysDebugPrintf(BT_CODE, "OemBluetoothAvViaBTSoundpath : Use BT Sound Path : %d", bBTPath);
  return TRUE;
}

BOOL OemBluetoothAvSetSrcApp(INT32 srcType) {
  if (srcType >= BLUETOOTH_AV_DEFAULT && srcType <= BLUETOOTH_AV_VOC) {
    state_info.SrcType = static_cast<UINT8>(srcType);
  } else {
    SysDebugPrintf(BT_ERR, "OemBluetoothAvSetSrcApp: Unknown source type used..\n");
    state_info.SrcType = BLUETOOTH_AV_DEFAULT;
  }
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av != nullptr) SizeRing(av, state_info.SrcType);
  return TRUE;
}

BOOL OemBluetoothAvSBCdata(const BluetoothAVPacketType* pPacket) {
  if (pPacket == nullptr) return FALSE;
  SysDebugPrintf(BT_CODE, "OemBluetoothAvSBCdata: Data size %d\n",
                 static_cast<int>(pPacket->Length));
  OemBluetoothBtemStoreEvent(15, pPacket, sizeof *pPacket);
  return TRUE;
}

UINT32 Mp3Bt_pcm_buffer_read(INT16** ppBuffer) {
  if (ppBuffer == nullptr) return 0;
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr) {
    SysDebugPrintf(BT_ERR, "Mp3Bt_pcm_buffer_read: BT AV Connection Fail..\n");
    *ppBuffer = nullptr;
    return 0;
  }
  UINT32 count = av->BufferCount > 0 ? av->BufferCount : 1;
  UINT32 d = av->BufferWriteIndex - av->BufferReadIndex;
  if (av->BufferReadIndex > av->BufferWriteIndex) d += av->BufferCount;
  if (av->bNeedBuffering && d > 2) av->bNeedBuffering = FALSE;
  if (d < 2 || av->bNeedBuffering) {
    SysDebugPrintf(BT_CODE, "Mp3Bt_pcm_buffer_read: All buffered data used need to rebuffering..");
    *ppBuffer = static_cast<INT16*>(MemAlloc(av->BufferSize));
    if (*ppBuffer != nullptr) std::memset(*ppBuffer, 0, av->BufferSize);
    av->bNeedBuffering = TRUE;
    return av->BufferSize;
  }
  *ppBuffer = av->pBufferList[av->BufferReadIndex];
  av->pBufferList[av->BufferReadIndex] = nullptr;
  av->BufferReadIndex = (av->BufferReadIndex + 1) % count;
  return av->BufferSize;
}

void Mp3Bt_pcm_buffer_free(INT16** ppBuffer) {
  if (ppBuffer == nullptr || *ppBuffer == nullptr) return;
  if (state_info.hBtMutex != INVALID_HOBJ) OsAcquireMutex(state_info.hBtMutex);
  MemFree(*ppBuffer);
  *ppBuffer = nullptr;
  if (state_info.hBtMutex != INVALID_HOBJ) OsReleaseMutex(state_info.hBtMutex);
}

BOOL OemBluetoothAvRecvEventInd(UINT8 event, UINT32 error, UINT32 dataLen, const void* pData) {
  BluetoothEvent ev = BluetoothMakeEvent(event, error);
  switch (event) {
    case BLUETOOTH_EVENT_AV_CONNECTED:
    case BLUETOOTH_EVENT_AV_DISCONNECTED:
      if (pData != nullptr) {
        void* copy = MemAlloc(sizeof(BluetoothDeviceInfo));
        if (copy != nullptr) std::memcpy(copy, pData, sizeof(BluetoothDeviceInfo));
        ev.pParam3 = copy;
      }
      break;
    case BLUETOOTH_EVENT_AV_RC_COMMAND:
      ev.param1 = static_cast<ULONG>(
          static_cast<long>(pData != nullptr ? *static_cast<const INT32*>(pData) : 0));
      ev.param2 = error;
      break;
    default:
      break;
  }
  // The words each advanced-audio event is logged with, from event 104 on.
  static constexpr const char* kAvEventNames[] = {
      "AV enabled",         "AV disabled",     "AV connected",  "AV rc connected",
      "AV rc disconnected", "AV disconnected", "AV started",    "AV stopped",
      "AV paused",          "AV resumed",      "AV forwarded",  "AV backwarded",
      "AV fast forwarded",  "AV rewinded",     "AV rc command", "AV change path to phone"};
  static_assert(sizeof kAvEventNames / sizeof *kAvEventNames ==
                BLUETOOTH_EVENT_AV_CHANGE_PATH_TO_PHONE - BLUETOOTH_EVENT_AV_ENABLED + 1);
  if (event < BLUETOOTH_EVENT_AV_ENABLED || event > BLUETOOTH_EVENT_AV_CHANGE_PATH_TO_PHONE)
    SysDebugPrintf(BT_ERR,
                   "OemBluetoothAvRecvEventInd: Rcvd unknown event(%d) but notify it(error:%d).\n",
                   event, static_cast<int>(error));
  else
    SysDebugPrintf(BT_CODE, "OemBluetoothAvRecvEventInd: %s(error:%d Len:%d).\n",
                   kAvEventNames[event - BLUETOOTH_EVENT_AV_ENABLED], static_cast<int>(error),
                   static_cast<int>(dataLen));
  BluetoothNotifyEvent(&ev, FALSE);
  return TRUE;
}

void OemBluetoothAvEventCb(UINT8 event, void* pData) {
  SysDebugPrintf(BT_CODE, "OemBluetoothAvEventCb: rcvd event(0x%X)", event);
  const tBTA_AV_EVT_DATA* d = static_cast<const tBTA_AV_EVT_DATA*>(pData);
  tBTA_AV_EVT_DATA none;
  std::memset(&none, 0, sizeof none);
  if (d == nullptr) d = &none;
  bt_av_info_type* av = __OemBluetoothAvInstance();
  if (av == nullptr && event != BTA_AV_ENABLE_EVT && event != BTA_AV_REGISTER_EVT &&
      event != BTA_AV_RC_CLOSE_EVT) {
    SysDebugPrintf(BT_CODE, "OemBluetoothAvEventCb: Instance is not  created, Ignore Event (0x%X)",
                   event);
    if (event == BTA_AV_RC_OPEN_EVT) BTA_AvClose(static_cast<UINT8>(state_info.av_reg_handle));
    return;
  }
  switch (event) {
    case BTA_AV_ENABLE_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_ENABLE_EVT");
      state_info.SrcType = BLUETOOTH_AV_DEFAULT;
      BTA_AvRegister(BTA_AV_CHNL_AUDIO, "Advanced audio source", 0);
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_ENABLED, BLUETOOTHERR_NONE, 0, nullptr);
      HeadsetStatus(1);
      break;
    case BTA_AV_REGISTER_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_REGISTER_EVT");
      state_info.av_reg_handle = d->handle;
      break;
    case BTA_AV_OPEN_EVT: {
      SysDebugPrintf(BT_CODE, "BTA_AV_OPEN_EVT : status %d", d->status);
      std::memcpy(av->device_info.deviceAddr, d->bd_addr, 6);
      std::memcpy(av->bd_addr, d->bd_addr, 6);
      BluetoothDeviceInfo device = av->device_info;
      if (d->status == 0) {
        SysDebugPrintf(BT_CODE, "bt_aa_event_cb : BTA_AV_SUCCESS");
        OemBluetoothAvInit();
        HeadsetStatus(2);
        av->bAvOpeningByRc = FALSE;
      } else {
        SysDebugPrintf(BT_ERR, "BTA_AV_OPEN_EVT Fail Cause = %d  ", d->status);
        if (av->bAvOpeningByRc) OemBluetoothAvDisconnect();
        HeadsetStatus(3);
        OemBluetoothDisposeInstance(OEM_BLUETOOTH_APP_AV);
      }
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_CONNECTED, __OemBluetoothAvErrConv(d->status),
                                 sizeof device, &device);
      break;
    }
    case BTA_AV_CLOSE_EVT: {
      SysDebugPrintf(BT_CODE, "BTA_AV_CLOSE_EVT");
      __OemBluetoothAvPause(FALSE);
      HeadsetStatus(3);
      if (OemBluetoothCheckAllConnectionsClose(OEM_BLUETOOTH_APP_AV)) break;
      BluetoothDeviceInfo device = av->device_info;
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_DISCONNECTED, BLUETOOTHERR_NONE, sizeof device,
                                 &device);
      OemBluetoothDisposeInstance(OEM_BLUETOOTH_APP_AV);
      break;
    }
    case BTA_AV_START_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_START_EVT  status:%d", d->status);
      if (__OemBluetoothAvInPlaying()) {
        OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_STARTED, __OemBluetoothAvErrConv(d->status),
                                   0, nullptr);
      } else {
        SysDebugPrintf(BT_CODE,
                       "BTA_AV_START_EVT: Headset start... but we are not playing.. stop it\n");
        __OemBluetoothAvPause(HasPrefix(av, Moto_S805) && OemBluetoothAgGetSCOState() != 0);
      }
      break;
    case BTA_AV_STOP_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_STOP_EVT");
      if (__OemBluetoothAvInPlaying()) ClearRing(av);
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_STOPED, BLUETOOTHERR_NONE, 0, nullptr);
      break;
    case BTA_AV_PROTECT_REQ_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_PROTECT_REQ_EVT  data len:%d", d->len);
      BTA_AvProtectRsp(static_cast<UINT8>(state_info.av_reg_handle), 0, d->data, d->len);
      break;
    case BTA_AV_PROTECT_RSP_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_PROTECT_RSP_EVT");
      break;
    case BTA_AV_RC_OPEN_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_RC_OPEN_EVT  peer_features:%x",
                     static_cast<unsigned>(d->peer_features));
      __OemBluetoothAvRcFeatureLog(d->peer_features);
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_RC_CONNECTED, BLUETOOTHERR_NONE, 0, nullptr);
      break;
    case BTA_AV_RC_CLOSE_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_RC_CLOSE_EVT ");
      OemBluetoothAvRecvEventInd(BLUETOOTH_EVENT_AV_RC_DISCONNECTED, BLUETOOTHERR_NONE, 0, nullptr);
      break;
    case BTA_AV_REMOTE_CMD_EVT:
      RemoteCommand(av, d);
      break;
    case BTA_AV_REMOTE_RSP_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_REMOTE_RSP_EVT  rc_id:%d key_state:%d", d->rc_id,
                     d->key_state);
      SysDebugPrintf(BT_CODE, "  rsp_code:%d label:%d", d->rsp_code, d->label);
      break;
    case BTA_AV_VENDOR_CMD_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_VENDOR_CMD_EVT  label:%d len:%d", d->label, d->len);
      BTA_AvVendorRsp(static_cast<UINT8>(state_info.av_reg_handle), d->label, BTA_AV_RSP_ACCEPT,
                      d->company_id, d->data, d->len);
      break;
    case BTA_AV_VENDOR_RSP_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_VENDOR_RSP_EVT");
      break;
    case BTA_AV_RECONFIG_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_RECONFIG_EVT : cur status[%d], reconfig status[%d]",
                     av->bPlayStarted, d->status);
      if (!av->bPlayStarted && d->status == 0) {
        RaiseRc(AVRC_ID_PLAY_AGAIN);
        SysDebugPrintf(BT_CODE,
                       "OemBluetoothAvEventCb: Send Play again for samplerate changed case ..");
      } else if (av->bPlayStarted) {
        BTA_AvStart();
      }
      av->bDVBHReconfig = FALSE;
      break;
    case BTA_AV_SUSPEND_EVT:
      SysDebugPrintf(BT_CODE, "BTA_AV_SUSPEND_EVT:Result:%d", d->status);
      if (d->status == 0 && __OemBluetoothAvInPlaying()) {
        SysDebugPrintf(BT_CODE, "BTA_AV_SUSPEND_EVT: initiator %d", d->initiator);
        if (d->initiator) {
          av->bPlayStarted = FALSE;
        } else {
          SysDebugPrintf(BT_CODE,
                         "BTA_AV_SUSPEND_EVT :headset Suspend case so send pause event to APP");
          RaiseRc(AVRC_ID_PAUSE);
        }
      }
      break;
    case BTA_AV_PENDING_EVT:
      ++av->av_pending_count;
      SysDebugPrintf(BT_CODE, "BTA_AV_PENDING_EVT: count:%d\n", av->av_pending_count);
      if (HasPrefix(av, Jabra_bt620s) || av->av_pending_count == 3)
        BTA_AvOpen(av->bd_addr, static_cast<UINT8>(state_info.av_reg_handle), TRUE, 0);
      break;
    default:
      SysDebugPrintf(BT_CODE, "bt_aa_event_cb : default");
      break;
  }
}
