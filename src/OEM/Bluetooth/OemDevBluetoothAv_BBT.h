// The board port for stereo audio to a Bluetooth headset: the phone is the
// A2DP source (SBC) and the AVRCP target. It opens and closes the audio
// connection over the host stack's BTA_Av calls, starts, suspends and stops
// the stream as the media side plays, turns the headset's remote-control
// commands into AV_RC_COMMAND events for the player (with the corrections
// a few headsets need), answers vendor and content-protection requests and
// hands out the PCM ring to the codec side. Results leave through
// BluetoothNotifyEvent with the events 104 to 119.
//
// The flat functions run in the caller's task, OemBluetoothAvEventCb in the
// stack's, the timer routines in interrupt context. The instance fields are
// plain memory without a lock; only Mp3Bt_pcm_buffer_free takes the port's
// Bluetooth mutex. The sleeps give the stack time before the next step.
//
// Relies on the board Bluetooth port (OemBluetooth.h), the kit's timers and
// sleep, phone status and the platform heap.
#pragma once

#include "OemBluetooth.h"

enum BluetoothAvSrcAppType : UINT8 {
  BLUETOOTH_AV_DEFAULT = 0,
  BLUETOOTH_AV_DVBH = 1,
  BLUETOOTH_AV_VOC = 2,
};

constexpr int BLUETOOTH_AV_BUFFER_LIST_MAX = 13;
constexpr int BLUETOOTH_AV_PCM_SAMPLES = 16000;
constexpr int BLUETOOTH_SBC_LEN_MAX = 1024;

// AVRCP operation ids (AV/C) and the play-again id shared with the player.
constexpr int AVRC_ID_PLAY = 0x44, AVRC_ID_STOP = 0x45, AVRC_ID_PAUSE = 0x46, AVRC_ID_REWIND = 0x48,
              AVRC_ID_FAST_FOR = 0x49, AVRC_ID_PLAY_AGAIN = 0x7F;
constexpr int AVRC_STATE_PRESS = 0, AVRC_STATE_RELEASE = 1;

// The advanced-audio connection record ("the instance").
struct bt_av_info_type {
  BluetoothDeviceInfo device_info;
  UINT8 bd_addr[BLUETOOTH_ADDR_LEN_MAX];
  UINT32 CurrentSamplerate;
  UINT32 BufferWritePos;
  INT16* pBufferList[BLUETOOTH_AV_BUFFER_LIST_MAX];
  INT16 PCMbuffer[BLUETOOTH_AV_PCM_SAMPLES];
  char pPlayFilepath[129];
  UINT32 BufferSize;   // bytes of one PCM buffer
  UINT32 BufferCount;  // buffers in the ring
  UINT32 BufferWriteIndex;
  UINT32 BufferReadIndex;
  BOOL bPlayStarted, bNeedBuffering, bPlayonbtheadset, bDVBHReconfig, bVocoderUsed, bAvOpeningByRc;
  UINT8 av_pending_count;
  BOOL bFF_REW_cmd;
  INT32 PCMHandle;
};

struct BluetoothAVPacketType {
  UINT32 Length;
  UINT8 Data[BLUETOOTH_SBC_LEN_MAX * 5];
};
static_assert(sizeof(BluetoothAVPacketType) == 5124);

// Stack events of the advanced-audio callback.
enum BtaAvEvent : UINT8 {
  BTA_AV_ENABLE_EVT = 0,
  BTA_AV_REGISTER_EVT = 1,
  BTA_AV_OPEN_EVT = 2,
  BTA_AV_CLOSE_EVT = 3,
  BTA_AV_START_EVT = 4,
  BTA_AV_STOP_EVT = 5,
  BTA_AV_PROTECT_REQ_EVT = 6,
  BTA_AV_PROTECT_RSP_EVT = 7,
  BTA_AV_RC_OPEN_EVT = 8,
  BTA_AV_RC_CLOSE_EVT = 9,
  BTA_AV_REMOTE_CMD_EVT = 10,
  BTA_AV_REMOTE_RSP_EVT = 11,
  BTA_AV_VENDOR_CMD_EVT = 12,
  BTA_AV_VENDOR_RSP_EVT = 13,
  BTA_AV_RECONFIG_EVT = 14,
  BTA_AV_SUSPEND_EVT = 15,
  BTA_AV_PENDING_EVT = 16,
};

// The data record of a stack event; each event reads the fields it needs.
struct tBTA_AV_EVT_DATA {
  UINT8 status;      // 0 success
  UINT16 handle;     // register: the stream handle
  UINT8 bd_addr[6];  // open
  UINT8 rc_id;       // remote command / response
  UINT8 key_state;   // 0 pressed, 1 released
  UINT8 label;       // remote and vendor commands
  UINT8 rsp_code;
  UINT32 company_id;  // vendor command
  UINT32 peer_features;
  BOOL initiator;  // suspend: TRUE when this side suspended
  UINT8 data[64];  // protect and vendor data
  UINT16 len;
};

BOOL OemBluetoothAvEnable();
BOOL OemBluetoothAvDisable();
BOOL OemBluetoothAvConnect(BluetoothDeviceInfo* pDeviceInfo);
BOOL OemBluetoothAvDisconnect();
BOOL OemBluetoothAvInit();
BOOL OemBluetoothAvPlay(const char* pFilepath);
BOOL OemBluetoothAVPreConfig(BOOL bStart);
BOOL OemBluetoothAvStop();
BOOL OemBluetoothAvPause();
BOOL OemBluetoothAvFastFor();
BOOL OemBluetoothAvRewind();
BOOL OemBluetoothAvResume();
BOOL OemBluetoothAvPlayInf();
BOOL OemBluetoothAvSetVocoderMode();
BOOL OemBluetoothAvForward();
BOOL OemBluetoothAvBackward();
BOOL OemBluetoothAvViaBTSoundpath(BOOL bBTPath);
BOOL OemBluetoothAvSetSrcApp(INT32 srcType);
BOOL OemBluetoothAvSBCdata(const BluetoothAVPacketType* pPacket);
UINT32 Mp3Bt_pcm_buffer_read(INT16** ppBuffer);
void Mp3Bt_pcm_buffer_free(INT16** ppBuffer);
BOOL OemBluetoothAvRecvEventInd(UINT8 event, UINT32 error, UINT32 dataLen, const void* pData);
void OemBluetoothAvEventCb(UINT8 event, void* pData);
UINT32 __OemBluetoothAvErrConv(UINT32 code);
BOOL __OemBluetoothAvInPlaying();
BOOL __OemBluetoothAvPause(BOOL bSuspend);
void __OemBluetoothAvRcFeatureLog(UINT32 features);
void OemBluetoothAvLogMsg(const char* text, int first, int second);
UINT32 __OemBluetoothAvPrintTimeInterval();
UINT32 __OemBluetoothAvGetSamplerate();
void* OemBluetoothAvPcmIfPpCb(void* p);
// The instance, or NULL while conn_num[12] names no connection.
bt_av_info_type* __OemBluetoothAvInstance();
