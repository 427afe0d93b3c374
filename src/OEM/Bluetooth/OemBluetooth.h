// The board-side Bluetooth port as the resident code sees it: the requests
// of the Bluetooth device, the transfer answers, the queries, the support
// calls of the advanced-audio port and the host stack's advanced-audio
// calls (BTA_Av), with the port's state record.
//
// The port itself (the task "OemBluetoothTask" over the host stack) is
// demand-paged code. The resident code reaches it through one table of
// functions, OemBluetoothPortOps, that the port installs when it is paged
// in (OemBluetoothInstallPort); the flat functions below call through it.
// Without a port every request is refused (FALSE, 0) and logged, as a
// request to a port that is not there.
//
// What the callers rely on:
// - A request returns TRUE when the port accepted it; its result comes back
//   later as an event through BluetoothNotifyEvent (internal for the
//   object-push, imaging, printing and file-transfer indications and for
//   AUTH_REQUEST). The port never raises 51, 60, 63, 64, 77, 81 or 84.
// - The transfer "done" answers return TRUE; the stack reads and writes the
//   transferred files itself through its own file layer ("/extfs" paths).
//   OemBluetoothFtpServerOpenDone allows the access to szPhysicalFileName
//   when hFile is not -1 (a fetch when bRead, else a store);
//   OemBluetoothOppOpen refuses the incoming object when bFinal is TRUE and
//   bRead FALSE and stores it in the object-push temporary folder otherwise.
// - The port keeps devBluetooth.deviceList up to date through the paired-
//   list operations, uses profileID.agID as the gateway's connection id and
//   closes every connection on OemBluetoothConnectionClose.
// - OemBluetoothAgGetSCOState is non-zero while a voice link to a headset
//   exists; OemBluetoothNaIsConnected is TRUE while the network-access link
//   to a computer is up.
// - OemBluetoothTestmode(mode, channel, access type, parameter) puts the
//   radio into a factory test state for the AT channel: 1 the test mode
//   with the device under test enabled, 3 a search that acknowledges every
//   found device, 5 back to normal operation.
// - Connection records (state_info.conn_ptr) begin with the peer's
//   BluetoothDeviceInfo. conn_num[12] is the advanced-audio slot,
//   conn_num[2] the audio gateway's; 4 or more means no connection.
//
// Relies on the Bluetooth device's records.
#pragma once

#include "DevBluetooth_BBT.h"

// ---- Host-stack records ------------------------------------------------------------------------
// SBC source configuration handed to the stack at enable.
struct tBTA_SBC_USER_CFG_tag {
  UINT16 bit_rate;
  UINT16 bytes_per_fr;
  UINT16 num_channels;
  UINT8 channel_mode;
  UINT16 sampling_freq;
  UINT16 pcm_sample_rate;
};
typedef tBTA_SBC_USER_CFG_tag tBTA_SBC_USER_CFG;
static_assert(sizeof(tBTA_SBC_USER_CFG) == 12);

constexpr UINT8 BTA_AV_CHNL_AUDIO = 0x40;
constexpr UINT8 BTA_AV_CODEC_SBC = 0;
constexpr UINT8 BTA_AV_RSP_ACCEPT = 9;

// The port's event-manager callback of a profile (the advanced-audio one
// is registered under id 11).
typedef void (*OemBluetoothBtemCback)(UINT8 event, void* pData);
constexpr int OEM_BLUETOOTH_BTEM_AV = 11;
constexpr int OEM_BLUETOOTH_APP_AG = 2;   // conn_num index of the gateway
constexpr int OEM_BLUETOOTH_APP_AV = 12;  // conn_num index of advanced audio
constexpr int OEM_BLUETOOTH_CONN_MAX = 4;

// The port's state record; the fields the resident code reads and writes.
struct bt_state_info {
  UINT8 conn_num[15];  // per application: its connection slot, 4+ none
  void* conn_ptr[OEM_BLUETOOTH_CONN_MAX];
  UINT16 av_reg_handle;  // stream handle from registration
  UINT8 SrcType;         // BluetoothAvSrcAppType
  char ag_call_ind[14];  // character 2 is '0' when no call exists
  HMutex hBtMutex;       // the port's Bluetooth mutex, -1 none
};
extern bt_state_info state_info;

// ---- The port's table --------------------------------------------------------------------------
// (result, name, parameters, arguments, result without a port)
#define OEM_BLUETOOTH_PORT_LIST(X)                                                                 \
  X(BOOL, OemBluetoothInit, (), (), TRUE)                                                          \
  X(BOOL, OemBluetoothConnectionClose, (), (), FALSE)                                              \
  X(BOOL, OemBluetoothEnableDevice, (), (), FALSE)                                                 \
  X(BOOL, OemBluetoothDisableDevice, (), (), FALSE)                                                \
  X(BOOL, OemBluetoothAuthorizeReply, (HBluetooth h, BluetoothAuthInfo * p), (h, p), FALSE)        \
  X(BOOL, OemBluetoothAgConnect, (INT32 agID, BluetoothDeviceInfo * p), (agID, p), FALSE)          \
  X(BOOL, OemBluetoothAgDisconnect, (INT32 agID, BluetoothDeviceInfo * p), (agID, p), FALSE)       \
  X(BOOL, OemBluetoothAgDisconnectCancel, (INT32 agID, BluetoothDeviceInfo * p), (agID, p), FALSE) \
  X(BOOL, OemBluetoothDiscoverDevices, (UINT8 searchType), (searchType), FALSE)                    \
  X(BOOL, OemBluetoothCancelDiscovery, (HBluetooth h), (h), FALSE)                                 \
  X(BOOL, OemBluetoothSendPasskey, (BluetoothPasskeyInfo * p), (p), FALSE)                         \
  X(BOOL, OemBluetoothBondDevice, (BluetoothDeviceInfo * p), (p), FALSE)                           \
  X(BOOL, OemBluetoothUnbondDevice, (BluetoothDeviceInfo * p), (p), FALSE)                         \
  X(BOOL, OemBluetoothBondCancel, (BluetoothDeviceInfo * p), (p), FALSE)                           \
  X(BOOL, OemBluetoothBondListSync, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)        \
  X(BOOL, OemBluetoothGetDeviceConfig, (UINT8 opt, BluetoothDeviceConfig * p), (opt, p), FALSE)    \
  X(BOOL, OemBluetoothSetDeviceConfig, (UINT8 opt, BluetoothDeviceConfig * p), (opt, p), FALSE)    \
  X(BOOL, OemBluetoothGetServiceList, (BluetoothDeviceInfo * p, UINT32 mask), (p, mask), FALSE)    \
  X(BOOL, OemBluetoothSppCliConnect, (BluetoothDeviceInfo * p), (p), FALSE)                        \
  X(BOOL, OemBluetoothSppCliDisconnect, (HBluetooth h), (h), FALSE)                                \
  X(BOOL, OemBluetoothAgAudioOpen, (HBluetooth h), (h), FALSE)                                     \
  X(BOOL, OemBluetoothAgAudioClose, (BOOL bFromCall), (bFromCall), FALSE)                          \
  X(BOOL, OemBluetoothAgAllCallEnd, (HBluetooth h), (h), FALSE)                                    \
  X(BOOL, OemBluetoothAgCallEvent, (INT32 callEvent, INT32 callId, void* pCallInfo),               \
    (callEvent, callId, pCallInfo), FALSE)                                                         \
  X(BOOL, OemBluetoothAgNetworkEvent, (INT32 event, INT32 service, INT32 roam, INT32 rssi),        \
    (event, service, roam, rssi), FALSE)                                                           \
  X(BOOL, OemBluetoothSapEnable, (HBluetooth h), (h), FALSE)                                       \
  X(BOOL, OemBluetoothSapDisable, (HBluetooth h), (h), FALSE)                                      \
  X(BOOL, OemBluetoothSapDisconnect, (BOOL bImmediate), (bImmediate), FALSE)                       \
  X(BOOL, OemBluetoothPbsEnable, (), (), FALSE)                                                    \
  X(BOOL, OemBluetoothPbsDisable, (), (), FALSE)                                                   \
  X(BOOL, OemBluetoothPbsDisconnect, (), (), FALSE)                                                \
  X(BOOL, OemBluetoothPbsPullPbDone, (INT32 idPos, INT32 idMax, BOOL bResult),                     \
    (idPos, idMax, bResult), FALSE)                                                                \
  X(BOOL, OemBluetoothPbsPullVcardListDone, (INT32 idPos, INT32 idMax, BOOL bResult),              \
    (idPos, idMax, bResult), FALSE)                                                                \
  X(BOOL, OemBluetoothFtpConnect, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)          \
  X(BOOL, OemBluetoothFtpAccept, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothFtpDisconnect, (HBluetooth h), (h), FALSE)                                   \
  X(BOOL, OemBluetoothFtpCancel, (UINT8 type), (type), FALSE)                                      \
  X(BOOL, OemBluetoothFtpChangeFolder, (HBluetooth h, BluetoothFtpBrowseFolderInfo * p), (h, p),   \
    FALSE)                                                                                         \
  X(BOOL, OemBluetoothFtpGet, (HBluetooth h, BluetoothFtpDataInfo * p), (h, p), FALSE)             \
  X(BOOL, OemBluetoothFtpCliRemove, (HBluetooth h, const char* name), (h, name), FALSE)            \
  X(BOOL, OemBluetoothFtpCliCreateFolder, (HBluetooth h, const char* name), (h, name), FALSE)      \
  X(BOOL, OemBluetoothFtpServerFileList, (HBluetooth h, BluetoothFileInfo * p, BOOL bFinal),       \
    (h, p, bFinal), FALSE)                                                                         \
  X(BOOL, OemBluetoothFtpSrvOperations, (HBluetooth h, BluetoothFtsOperType * p), (h, p), FALSE)   \
  X(BOOL, OemBluetoothFtpClientOpenDone, (INT32 h, BluetoothFtpInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothFtpClientReadDone, (INT32 h, BluetoothFtpInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothFtpServerOpenDone, (INT32 h, BluetoothFtpInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothFtpServerReadDone, (INT32 h, BluetoothFtpInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothFtpServerWriteDone, (INT32 h, BluetoothFtpInfo * p), (h, p), FALSE)          \
  X(BOOL, OemBluetoothOppConnect, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)          \
  X(BOOL, OemBluetoothOppAccept, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)           \
  X(BOOL, OemBluetoothOppDisconnect, (HBluetooth h), (h), FALSE)                                   \
  X(BOOL, OemBluetoothOppPush, (HBluetooth h, BluetoothOppInfo * p), (h, p), FALSE)                \
  X(BOOL, OemBluetoothOppOpen, (INT32 oppID, BluetoothOppInfo * p), (oppID, p), FALSE)             \
  X(BOOL, OemBluetoothGetPrinterCaps, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)      \
  X(BOOL, OemBluetoothBppConnect, (HBluetooth h, BluetoothDeviceInfo * p), (h, p), FALSE)          \
  X(BOOL, OemBluetoothBppAuthReply, (HBluetooth h, BluetoothObexAuthInfo * p), (h, p), FALSE)      \
  X(BOOL, OemBluetoothBppAbort, (HBluetooth h), (h), FALSE)                                        \
  X(BOOL, OemBluetoothBppCancelJobStatus, (HBluetooth h), (h), FALSE)                              \
  X(BOOL, OemBluetoothBppJobBasedPrint,                                                            \
    (HBluetooth h, BluetoothOppInfo * pDoc, BluetoothBppJobInfo * pInfo, BppDividejob * pJob,      \
     UINT8 nTotalFileNum, UINT8 prType),                                                           \
    (h, pDoc, pInfo, pJob, nTotalFileNum, prType), FALSE)                                          \
  X(BOOL, OemBluetoothBppGetRefObjRsp, (HBluetooth h, const char* name), (h, name), FALSE)         \
  X(INT32, OemBluetoothAgGetSCOState, (), (), 0)                                                   \
  X(BOOL, OemBluetoothNaIsConnected, (), (), FALSE)                                                \
  X(BOOL, OemBluetoothCreateInstance, (int appId), (appId), FALSE)                                 \
  X(BOOL, OemBluetoothDisposeInstance, (int appId), (appId), FALSE)                                \
  X(BOOL, OemBluetoothCheckAllConnectionsClose, (int appId), (appId), FALSE)                       \
  X(BOOL, OemBluetoothAgDelayForAudioClose, (), (), FALSE)                                         \
  X(BOOL, OemBluetoothBtemCbFuncRegister, (int id, OemBluetoothBtemCback cb), (id, cb), FALSE)     \
  X(BOOL, OemBluetoothBtemStoreEvent, (int event, const void* pData, UINT32 len),                  \
    (event, pData, len), FALSE)                                                                    \
  X(BOOL, bta_av_co_codec_init, (UINT8 codecType, const tBTA_SBC_USER_CFG* pCfg),                  \
    (codecType, pCfg), FALSE)                                                                      \
  X(BOOL, BTA_AvRegister, (UINT8 chnl, const char* name, UINT8 features), (chnl, name, features),  \
    FALSE)                                                                                         \
  X(BOOL, BTA_AvOpen, (const UINT8* addr, UINT8 handle, BOOL bUseRc, UINT8 secMask),               \
    (addr, handle, bUseRc, secMask), FALSE)                                                        \
  X(BOOL, BTA_AvClose, (UINT8 handle), (handle), FALSE)                                            \
  X(BOOL, BTA_AvStart, (), (), FALSE)                                                              \
  X(BOOL, BTA_AvStop, (BOOL bSuspend), (bSuspend), FALSE)                                          \
  X(BOOL, BTA_AvDisable, (), (), FALSE)                                                            \
  X(BOOL, BTA_AvProtectRsp, (UINT8 handle, UINT8 errCode, const UINT8* data, UINT16 len),          \
    (handle, errCode, data, len), FALSE)                                                           \
  X(BOOL, BTA_AvVendorRsp,                                                                         \
    (UINT8 handle, UINT8 label, UINT8 code, UINT32 companyId, const UINT8* data, UINT16 len),      \
    (handle, label, code, companyId, data, len), FALSE)                                            \
  X(BOOL, OemBluetoothTestmode, (UINT8 mode, UINT8 chan, UINT8 accessType, const char* parm),      \
    (mode, chan, accessType, parm), FALSE)

#define OEM_BLUETOOTH_PORT_DECLARE_(ret, name, params, args, none) ret name params;
OEM_BLUETOOTH_PORT_LIST(OEM_BLUETOOTH_PORT_DECLARE_)
#undef OEM_BLUETOOTH_PORT_DECLARE_

// One slot per function of the list, in its order; a NULL slot answers as
// if no port were installed.
#define OEM_BLUETOOTH_PORT_SLOT_(ret, name, params, args, none) ret(*name) params;
struct OemBluetoothPortOps {
  OEM_BLUETOOTH_PORT_LIST(OEM_BLUETOOTH_PORT_SLOT_)
};
#undef OEM_BLUETOOTH_PORT_SLOT_

// Installs the paged-in port (NULL takes it away). The table must outlive
// its installation.
void OemBluetoothInstallPort(const OemBluetoothPortOps* pOps);
const OemBluetoothPortOps* OemBluetoothGetPort();
// Empties the state record: no connection, handle 0, no call, no mutex.
void OemBluetoothResetStateInfo();
