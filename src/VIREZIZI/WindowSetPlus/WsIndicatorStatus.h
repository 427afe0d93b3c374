// The indicator's view of the phone status: the values of the phone-status
// items and network applications it compares against, the summary states
// it derives from them (battery, packet service, call, line, sync,
// connectivity) and the message-indication record the messaging
// application reports (CWsIndicatorStatus). Every derivation reads the
// phone-status store afresh and writes one trace line naming inputs and
// result; none fails.
//
// Relies on the phone-status device (DevPhoneStatus.h, the keypad's
// copies of a few values in DevKeypad.h), the flip device and the boot
// manager (low-power and boot mode).
#pragma once

#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "WsDefine.h"

// ---- Values of the phone-status items the indicator reads ----------------------------------
// PS_MODETYPE
constexpr INT32 PSV_NORMAL = 0, PSV_MEETING = 1, PSV_MANNER = 2, PSV_DRIVE = 3, PSV_OUTDOOR = 4,
                PSV_FLIGHT = 5;
// PS_SECURITY and other on/off items
constexpr INT32 PSV_OFF = 0, PSV_ON = 1;
// Network-application states (PhsNetAppType) beyond the device's own.
constexpr UINT8 PSV_NET_APP_TX_DATA = 1, PSV_NET_APP_RX_DATA = 2, PSV_NET_APP_TX_RX_DATA = 3,
                PSV_NET_APP_CONNECTING = 4, PSV_NET_APP_DISCONNECTING = 6,
                PSV_NET_APP_OFFLINE_PROCESSING = 8, PSV_NET_APP_OFFLINE_IDLE = 9;
// Extended states (PhsNetAppExType) the indicator reads.
constexpr UINT8 PSV_NET_APP_EX_ALS_LINE_1 = 5, PSV_NET_APP_EX_ALS_LINE_2 = 6,
                PSV_NET_APP_EX_SECURE_MODE = 7;
// PS_BLUETOOTH, PS_IRDA, PS_HEADSET
constexpr INT32 PSV_BLUETOOTH_OFF = 0, PSV_BLUETOOTH_ACTIVATED = 1, PSV_BLUETOOTH_TRANSMITTING = 2;
constexpr INT32 PSV_IRDA_OFF = 0, PSV_IRDA_ACTIVATED = 1, PSV_IRDA_CONNECTED = 2,
                PSV_IRDA_DISCONNECTED = 3;
constexpr INT32 PSV_HEADSET_CONNECTED = 2;
// PS_PCSYNC (PhsPcSyncType) and PS_MTPBG (PhsMtpType)
constexpr INT32 PSV_PCSYNC_NONE = 0, PSV_PCSYNC_CONNECTED = 1, PSV_PCSYNC_OBEX = 2,
                PSV_PCSYNC_SYNC = 3, PSV_PCSYNC_SYNC_DM = 4, PSV_PCSYNC_SYNC_DM_POSTPONE = 5,
                PSV_PCSYNC_UPLOAD = 6, PSV_PCSYNC_DOWNLOAD = 7, PSV_PCSYNC_BACKUP = 8,
                PSV_PCSYNC_RESTORE = 9;
constexpr INT32 PSV_MTP_ONSERVICE = 0, PSV_MTP_CONNECTED = 1, PSV_MTP_UPLOAD = 2,
                PSV_MTP_DOWNLOAD = 3, PSV_MTP_DISCONNECT = 4;
// PS_ASEMAIL_SYNC
constexpr INT32 PSV_ASEMAIL_SYNC_NONE = 0, PSV_ASEMAIL_SYNC_ONSERVICE = 1,
                PSV_ASEMAIL_SYNC_BUSY = 2, PSV_ASEMAIL_SYNC_FAIL = 3;
// PS_HOMEZONE
constexpr INT32 PSV_HOMEZONE_HOME = 1;
// PS_IM
constexpr INT32 PSV_IM_NONE = 0, PSV_IM_ONLINE = 1, PSV_IM_ONLINE_BUSY = 2, PSV_IM_NEW_CHAT = 3,
                PSV_IM_ONGOING_CHAT = 4, PSV_IM_ONLINE_NEW_MSG = 5, PSV_IM_NEW_GROUP_CHAT = 6,
                PSV_IM_LOGIN_ALERT = 7, PSV_IM_ONLINE_AWAY = 8, PSV_IM_ONLINE_INVISIBLE = 9;
// PS_DIVERT
constexpr INT32 PSV_DIVERT_NONE = 0, PSV_DIVERT_LINE = 1, PSV_DIVERT_LINE_1 = 2,
                PSV_DIVERT_LINE_2 = 3, PSV_DIVERT_LINE_ALL = 4, PSV_DIVERT_VIDEO_LINE = 5,
                PSV_DIVERT_VIDEO_VOICE_LINE = 6, PSV_DIVERT_VIDEO_VOICE_LINE_1 = 7,
                PSV_DIVERT_VIDEO_VOICE_LINE_2 = 8, PSV_DIVERT_VIDEO_VOICE_LINE_ALL = 9;
// PS_MSG_FULL
constexpr INT32 PSV_MSG_NO_FULL = 0, PSV_MSG_SMS_FULL = 1, PSV_MSG_VOICE_FULL = 2,
                PSV_MSG_MMS_FULL = 3, PSV_MSG_EMAIL_FULL = 4, PSV_MSG_PUSH_FULL = 5,
                PSV_MSG_PROV_FULL = 6, PSV_MSG_ASEMAIL_FULL = 7;
// PS_FMRADIO, PS_RDJ
constexpr INT32 PSV_FMRADIO_ON = 1, PSV_FMRADIO_OFF = 2;
constexpr INT32 PSV_RDJ_PLAY = 1, PSV_RDJ_PAUSE = 2, PSV_RDJ_STOP = 3;
// PS_EXTSTORAGETYPE
constexpr INT32 PSV_MMC_INSERTED_FAT12 = 1, PSV_MMC_INSERTED_FAT16 = 2, PSV_MMC_INSERTED_FAT32 = 3,
                PSV_MMC_INSERTED_NOTFORMATTED = 4, PSV_MMC_INSERTING_FAT12 = 5,
                PSV_MMC_INSERTING_FAT16 = 6, PSV_MMC_INSERTING_FAT32 = 7;

// ---- Message kinds (PhsMsgIconType, bit values) ---------------------------------------------
enum PhsMsgIconType : UINT16 {
  PSV_MSG_NONE = 0,
  PSV_MSG_SMS = 1,
  PSV_MSG_EMS = 2,
  PSV_MSG_VOICE = 4,
  PSV_MSG_VOICE_CPHS_1 = 8,
  PSV_MSG_VOICE_CPHS_2 = 16,
  PSV_MSG_VOICE_CPHS_ALL = 32,
  PSV_MSG_MMS = 64,
  PSV_MSG_EMAIL = 128,
  PSV_MSG_PUSH = 256,
  PSV_MSG_PROV = 512,
  PSV_MSG_MOBILETV = 1024,
  PSV_MSG_VIDEO = 2048,
  PSV_MSG_REPORT = 4096,
  PSV_MSG_ASEMAIL = 8192,
};

typedef struct tagIndiMSGATTRIBUTE {
  UINT32 time;      // arrival of the latest message of the kind, 0 = none
  INT32 msgStatus;  // voice mail: its voice kind; else 0
} WsIndiMsgAttrib;

typedef struct tagIndiMSGINFO {
  WsIndiMsgAttrib sms, voice, mms, email, push, prov, video, report, asemail;
  PhsMsgIconType blinkMsgType;  // the kind that has just arrived and blinks
} WsIndiMsgInfo;

// ---- Summary states ----------------------------------------------------------------------------
enum BatteryStatus : UINT8 {
  BATTERY_NORMAL_LOW = 0,
  BATTERY_NORMAL_0 = 1,
  BATTERY_NORMAL_1 = 2,
  BATTERY_NORMAL_2 = 3,
  BATTERY_NORMAL_3 = 4,
  BATTERY_NORMAL_4 = 5,
  BATTERY_NORMAL_5 = 6,
  BATTERY_CHARGING_ANI_012345 = 7,
  BATTERY_CHARGING_ANI_12345 = 8,
  BATTERY_CHARGING_ANI_2345 = 9,
  BATTERY_CHARGING_ANI_345 = 10,
  BATTERY_CHARGING_ANI_45 = 11,
  BATTERY_CHARGING_FULL = 12,
  BATTERY_CHARGING_DISABLED_0 = 13,
  BATTERY_CHARGING_DISABLED_1 = 14,
  BATTERY_CHARGING_DISABLED_2 = 15,
  BATTERY_CHARGING_DISABLED_3 = 16,
  BATTERY_CHARGING_DISABLED_4 = 17,
  BATTERY_CHARGING_DISABLED_5 = 18,
};
enum BatteryDeviceStatus : UINT8 { BATTERY_REMOVED = 0, BATTERY_ENABLED = 1, BATTERY_DISABLED = 2 };
enum BatteryAniDrawStatus : UINT8 {
  BATTERY_CHARGING_ANI_0 = 0,
  BATTERY_CHARGING_ANI_1 = 1,
  BATTERY_CHARGING_ANI_2 = 2,
  BATTERY_CHARGING_ANI_3 = 3,
  BATTERY_CHARGING_ANI_4 = 4,
  BATTERY_CHARGING_ANI_5 = 5,
  BATTERY_CHARGING_ANI_MAX = 6,
};
enum SyncStatus : UINT8 {
  WS_SYNC_DISCONNECTED = 0,
  WS_SYNC_PCSYNC_CONNECTED = 1,
  WS_SYNC_PCSYNC_ACTIVATED = 2,
  WS_SYNC_DMSYNC_CONNECTED = 3,
  WS_SYNC_DMSYNC_POSTPONED = 4,
  WS_SYNC_PCBROWSING_ACTIVATED = 5,
  WS_SYNC_USB_INSERTED = 6,
  WS_SYNC_REMOTE_SYNC = 7,
  WS_SYNC_ACTIVE_EMAIL_ONSERVICE = 8,
  WS_SYNC_ACTIVE_EMAIL_BUSY = 9,
  WS_SYNC_ACTIVE_EMAIL_FAIL = 10,
  WS_SYNC_MAX = 11,
};
enum ConnectivityStatus : UINT8 {
  WS_CONN_NONE = 0,
  WS_CONN_BT_ACTIVATED = 1,
  WS_CONN_BT_TRANSMITTING = 2,
  WS_CONN_IRDA_DISCONNECTED = 3,
  WS_CONN_IRDA_CONNECTED = 4,
  WS_CONN_IRDA_ACTIVATED = 5,
};
enum PsStatus : UINT8 {
  WS_PS_NONE = 0,
  WS_PS_SVC_AVAILABLE = 1,
  WS_PS_PDP_ACTIVATED = 2,
  WS_PS_DATA_TRANSFER = 3,
  WS_PS_BROWSER_TRANSFER = 4,
};
enum CsStatus : UINT8 {
  WS_CS_NONE = 0,
  WS_CS_VOICE = 1,
  WS_CS_VIDEO = 2,
  WS_CS_VOICE_IMPOSSIBLE = 3,
  WS_CS_VIDEO_IMPOSSIBLE = 4,
  WS_CS_LINE1 = 5,
  WS_CS_LINE2 = 6,
};
enum WsSubIndiDisplayStatus : UINT8 {
  WS_SUBINDI_DISAPLAY_ALL = 0,
  WS_SUBINDI_DISAPLAY_NONE = 1,
  WS_SUBINDI_DISAPLAY_TA_ONLY = 2,
};
enum WsMsgDisplayStatus : UINT8 { WS_MSG_NORMAL = 0, WS_MSG_CURRENT = 1, WS_MSG_FULL = 2 };
enum indicatorType : UINT8 { MAIN_INDICATOR = 0, TITLE_SEC_INDICATOR = 1, SUB_INDICATOR = 2 };
enum MTPStatus : UINT8 {
  WS_MTP_ONSERVICE = 0,
  WS_MTP_CONNECTED = 1,
  WS_MTP_UPLOAD = 2,
  WS_MTP_DOWNLOAD = 3,
  WS_MTP_DISCONNECT = 4,
};

// Trace lines of the indicator: case 0x20 of MID_WINSET.
constexpr UINT32 WINSET_INDICATOR_CASE = WS_CODE_CASE20;

class CWsIndicatorStatus {
 public:
  // SCREEN_1 while the flip is closed, SCREEN_0 while it is open.
  static WmScreen GetIndiUpdateScreen();
  static BatteryDeviceStatus GetIndiBatteryDeviceStatus();
  static BatteryStatus GetIndiBatteryStatus();
  static WsSubIndiDisplayStatus GetSubIndiDisplayStatus();
  // The first active network application's state (PSV_NET_APP_NO_TRANSMIT
  // when none is active); updates the browser flag.
  static INT32 GetIndiNetAppType();
  static SyncStatus GetIndiSyncStauts();
  static ConnectivityStatus GetIndiConnectivityStatus();
  static BOOL GetIndiPsSecureStatus();
  static PsStatus GetIndiPsStatus();
  // 5 or 6 for the line the voice call agent reports, else 0.
  static INT32 GetIndiALSStatus();
  static CsStatus GetIndiCsStatus();

  static BOOL InitIndiMsgStatus();
  static void PrintIndiMsgStatus();
  static BOOL SetIndiMsgStatus(WsIndiMsgInfo info);
  static WsIndiMsgInfo GetIndiMsgStatus();
  static PhsMsgIconType GetIndiCurrentIncomingMsg();
  static PhsMsgIconType GetIndiHighestPriorityMsg();
  static PhsMsgIconType GetIndiLastRecievedMsg(int mask);

  static BOOL m_bBrowser;
  static WsIndiMsgInfo m_msgInfo;
};

// Enumerator names of the traces (also for tests).
const char* WsBatteryStatusName(BatteryStatus s);
const char* WsBatteryAniDrawStatusName(BatteryAniDrawStatus s);
const char* WsSyncStatusName(SyncStatus s);
const char* WsConnectivityStatusName(ConnectivityStatus s);
const char* WsPsStatusName(PsStatus s);
const char* WsCsStatusName(CsStatus s);

// The flat functions through which applications reach the message record.
BOOL WsSetIndiMsgStatus(WsIndiMsgInfo info);
WsIndiMsgInfo WsGetIndiMsgStatus();
PhsMsgIconType WsGetIndiCurrentIncomingMsg();
PhsMsgIconType WsGetIndiHighestPriorityMsg();
PhsMsgIconType WsGetIndiLastRecievedMsg(int mask);
