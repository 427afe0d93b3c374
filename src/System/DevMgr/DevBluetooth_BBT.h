// The Bluetooth device (component TDevBluetooth, class CID_BLUETOOTH,
// module MID_BLUETOOTH): the platform's single entry to Bluetooth.
//
// Applications register as one of four clients (by event-handler name or by
// callback), call the flat functions below and receive every Bluetooth
// happening as a BluetoothEvent. The board-side Bluetooth port
// (OEM/Bluetooth/OemBluetooth.h) performs the operations and reports their
// results back through BluetoothNotifyEvent. Events for callback clients,
// and the port's file-transfer, object-push, imaging and printing
// indications that this device processes itself, make a detour through the
// serial-link manager's handler "ConnMgr" (a ConnEvent), so that callbacks
// and profile processing always run in that handler's task.
//
// Files: DevBluetoothECOM_BBT.cpp (component), DevBluetooth_BBT.cpp (clients,
// event delivery, display wake-up, clean-up of the temporary folders, the
// paired list, file-name shortening), DevBluetoothApp_BBT.cpp (on/off with
// the folder layout, discovery, bonding, authorisation, options, audio
// gateway, serial port, SIM and phonebook access, advanced audio),
// DevBluetoothFtp_BBT.cpp (file transfer, both roles) and
// DevBluetoothOpp_BBT.cpp (object push, image push, basic printing).
//
// The client slots and transfer state are plain memory without a lock:
// registration and the flat functions run in the caller's task, the event
// steps in the "ConnMgr" handler's task.
//
// Relies on the device frame, the event manager, the file manager, the boot
// manager (display wake-up), phone status, the NV items and the registry.
#pragma once

#include "DevFrame.h"
#include "EventMgr.h"
#include "FileMgr.h"

// ---- Debug codes, limits, names ---------------------------------------------------------------
constexpr UINT32 BT_CODE = MID_BLUETOOTH;  // normal lines
constexpr UINT32 BT_ERR = MID_EXCEPTION;   // error lines (184)
constexpr UINT32 BT_DIR_ERR = 215;         // folder-removal failures

constexpr int BLUETOOTH_CLIENT_COUNT_MAX = 4;
constexpr int BLUETOOTH_ADDR_LEN_MAX = 6;
constexpr int BLUETOOTH_DEVICE_NAME_LEN_MAX = 32;
constexpr int BLUETOOTH_DEVICE_DISCOVER_MAX = 20;
constexpr int BLUETOOTH_DEVICE_PAIR_MAX = 10;
constexpr int BLUETOOTH_PINCODE_LEN_MAX = 16;
constexpr int BLUETOOTH_DIAL_NUMBER_LEN_MAX = 80;
constexpr int BLUETOOTH_FILE_NAME_LEN = 237;  // given names, folders
constexpr int BLUETOOTH_PATH_LEN = 257;       // physical names
constexpr int BLUETOOTH_MIME_LEN = 64;

#define EHN_CONN "ConnMgr"
#define EHN_BLUETOOTHAPP "BluetoothApp"

// Folder layout of the transfer profiles.
#define BLUETOOTH_DEFAULT_FILE_DIR "/User/Bluetooth"
#define BLUETOOTH_SYSTEM_FILE_DIR "/User/Bluetooth/SYSTEM"
#define BLUETOOTH_OPP_DEFAULT_FILE_DIR "/Media/Other files/_Temporary_Folder_4OPP"
#define BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER "/Media/Other files/_Temporary_Folder_4FTC"
#define BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER "/Media/Other files/_Temporary_Folder_4FTS"
#define BLUETOOTH_MMC_TEMP_FOLDER "/Mount/Mmc/_Temporary_Folder_4MMC"
#define BLUETOOTH_FTP_ROOT_FOLDER "/User/Bluetooth/FTP"
#define BLUETOOTH_FTP_PHONE_FOLDER "/User/Bluetooth/FTP/Phone Memory"
#define BLUETOOTH_FTP_MMC_FOLDER "/User/Bluetooth/FTP/MMC Card"
#define BLUETOOTH_PBS_FOLDER "/User/Bluetooth/_PBS"
#define BLUETOOTH_MEDIA_FOLDER "/Media"
#define BLUETOOTH_MMC_FOLDER "/Mount/Mmc"
#define BLUETOOTH_EXTFS_PREFIX "/extfs"

// NV items the device reads (NvItemIds.h): NV_SI_PHONE_SLEEP,
// NV_SI_PHONE_DIM, NV_SI_BLUETOOTH_DATA_SAVE_LOC (3 = the memory card),
// NV_SI_MX_MMC_SETTING_BLUETOOTH (not 0: the card is shown to remote
// file-transfer clients).

// ---- Errors ------------------------------------------------------------------------------------
constexpr UINT32 BluetoothErr(UINT32 n) { return (n << 16) | MID_BLUETOOTH; }
enum BluetoothErrorCode : UINT32 {
  BLUETOOTHERR_NONE = 0,
  BLUETOOTHERR_WOULDBLOCK = BluetoothErr(1),
  BLUETOOTHERR_TIMEOUT = BluetoothErr(2),
  BLUETOOTHERR_INVALID_HANDLE = BluetoothErr(3),
  BLUETOOTHERR_MAX_CLIENT = BluetoothErr(4),
  BLUETOOTHERR_INVALID_EHN = BluetoothErr(5),
  BLUETOOTHERR_INVALID_CALLBACK = BluetoothErr(6),
  BLUETOOTHERR_NOT_CONNECTED = BluetoothErr(7),
  BLUETOOTHERR_INVALID_PARAM = BluetoothErr(8),
  BLUETOOTHERR_NOT_FOUND = BluetoothErr(9),
  BLUETOOTHERR_PARING_FAILED = BluetoothErr(10),
  BLUETOOTHERR_AG_ALREADY_OPEN = BluetoothErr(11),
  BLUETOOTHERR_SERVICE_NOT_FOUND = BluetoothErr(12),
  BLUETOOTHERR_BAD_FILE_NAME = BluetoothErr(13),
  BLUETOOTHERR_FILE_OPEN_FAILED = BluetoothErr(14),
  BLUETOOTHERR_INTERNAL = BluetoothErr(15),
  BLUETOOTHERR_INVALID_FILE_NAME = BluetoothErr(16),
  BLUETOOTHERR_ACCESS_DENIED = BluetoothErr(17),
  BLUETOOTHERR_NO_RESOURCES = BluetoothErr(18),
  BLUETOOTHERR_NOT_PAIRED = BluetoothErr(19),
  BLUETOOTHERR_DATA_WRITE = BluetoothErr(20),
  BLUETOOTHERR_DATA_READ = BluetoothErr(21),
  BLUETOOTHERR_ALREADY_CONNECT = BluetoothErr(22),
  BLUETOOTHERR_INVALID_FOLDER = BluetoothErr(23),
  BLUETOOTHERR_INVALID_DATA = BluetoothErr(24),
  BLUETOOTHERR_CANCEL = BluetoothErr(25),
  BLUETOOTHERR_UNSHARED_DATA = BluetoothErr(26),
  BLUETOOTHERR_CONNECTION_BUSY = BluetoothErr(27),
  BLUETOOTHERR_OUT_OF_MEMORY = BluetoothErr(28),
  BLUETOOTHERR_NOT_SUPPORT = BluetoothErr(29),
  BLUETOOTHERR_AA_CONNECTED = BluetoothErr(30),
  BLUETOOTHERR_MAX_CONNECTION = BluetoothErr(31),
};

// ---- Events ------------------------------------------------------------------------------------
// Consecutive from 0; the comments give the first number of each family.
// clang-format off
#define BLUETOOTH_EVENT_LIST(X) \
  /* 0: device */ \
  X(NONE) \
  X(ENABLED) \
  X(DISABLED) \
  /* 3: audio gateway */ \
  X(AG_ENABLED) \
  X(AG_DISABLED) \
  X(AG_CONNECTED) \
  X(AG_DISCONNECTED) \
  X(AG_HS_BUTTON_PRESSED) \
  X(AG_SPEAKER_GAIN_REPORT) \
  X(AG_MIC_GAIN_REPORT) \
  X(AG_RING_FAILED) \
  X(AG_DEV_PICKUP) \
  X(AG_DEV_HANGUP) \
  X(AG_DEV_DIAL) \
  X(AG_DEV_MEMORY_DIAL) \
  X(AG_DEV_REDIAL) \
  X(AG_DEV_LAST_DIALED_NUMBER) \
  X(AG_DEV_SEND_DTMF) \
  X(AG_DEV_VOICE_RECOGNITION) \
  X(AG_VR_STATE_CHANGED) \
  X(AG_CALL_HOLD_RELEASE_ALL) \
  X(AG_CALL_HOLD_RELEASE_ACTIVE) \
  X(AG_CALL_HOLD_HOLD_ACTIVE) \
  X(AG_CALL_HOLD_ADD_NEW) \
  X(AG_CALL_HOLD_TRANSFER) \
  X(AG_AUDIO_CONNECTED) \
  X(AG_AUDIO_DISCONNECTED) \
  /* 27: network access */ \
  X(NA_ENABLED) \
  X(NA_DISABLED) \
  X(NA_CONNECTED) \
  X(NA_DISCONNECTED) \
  /* 31: service discovery */ \
  X(SD_DEVICE_DISCOVERY_RESPONSE) \
  X(SD_DEVICE_NAME_RESPONSE) \
  X(SD_DEVICE_CHANGED_NAME_RESPONSE) \
  X(SD_DEVICE_DISCOVERY_COMPLETE) \
  X(SD_SERVICE_SEARCH_RESPONSE) \
  /* 36: bonding and authorisation */ \
  X(BA_PASSKEY_REQUESTED) \
  X(BA_SSP_REQUESTED) \
  X(BA_BOND_RESPONSE) \
  X(BA_UNBOND_RESPONSE) \
  X(AUTH_REQUEST) \
  X(OBEX_AUTH_REQ) \
  /* 42: object push */ \
  X(OPP_CONNECT) \
  X(OPP_ACCEPT) \
  X(OPP_DISCONNECT) \
  X(OPP_SRV_DISCONNECT) \
  X(OPP_RECV_RESPONSE) \
  X(OPP_PUSH_RESPONSE) \
  X(OPP_RECV_DONE) \
  X(OPP_PUSH_DONE) \
  X(OPP_SRV_PULL_DONE) \
  X(OPP_OPENREAD_REQUESTED) \
  X(OPP_READ_REQUESTED) \
  X(OPP_OPENWRITE_REQUESTED) \
  X(OPP_WRITE_REQUESTED) \
  X(OPP_WRITECLOSE_REQUESTED) \
  /* 56: file transfer */ \
  X(FTP_CONNECT) \
  X(FTP_ACCEPT) \
  X(FTP_DISCONNECT) \
  X(FTP_SRV_DISCONNECT) \
  X(FTP_CLI_AUTH_REQ) \
  X(FTP_CLI_GET_FOLDER_LIST) \
  X(FTP_CLI_GET_FOLDER_LIST_DONE) \
  X(FTP_CLI_OPEN_REQ) \
  X(FTP_CLI_READ_REQ) \
  X(FTP_CLI_WRITE_REQ) \
  X(FTP_CLI_PUT_DONE) \
  X(FTP_CLI_SEND_DONE) \
  X(FTP_CLI_RECV_DONE) \
  X(FTP_CLI_DELETE_DONE) \
  X(FTP_CLI_GET_DONE) \
  X(FTP_CLI_CREATE_FOLDER_DONE) \
  X(FTP_SRV_OPEN_READ_REQ) \
  X(FTP_SRV_OPEN_WRITE_REQ) \
  X(FTP_SRV_WRITE_REQ) \
  X(FTP_SRV_BROWSE_REQ) \
  X(FTP_SRV_READ_REQ) \
  X(FTP_SRV_FOLDER_LIST) \
  X(FTP_SRV_OPER_REQ) \
  X(FTP_SRV_RECV_DONE) \
  X(FTP_SRV_SEND_DONE) \
  X(FTP_SRV_DELETE_REQ) \
  X(FTP_SRV_DELETE_DONE) \
  X(FTP_SRV_CREATE_FOLDER_DONE) \
  X(FTP_SRV_CLOSE_REQ) \
  /* 85: synchronisation */ \
  X(SYNC_CONNECT) \
  X(SYNC_ACCEPT) \
  X(SYNC_DISCONNECT) \
  /* 88: basic imaging */ \
  X(BIP_CONNECT) \
  X(BIP_ACCEPT) \
  X(BIP_OPENWRITE_REQUESTED) \
  X(BIP_PUSH_DONE) \
  X(BIP_READ_REQUESTED) \
  X(BIP_PUSH_RESPONSE) \
  X(BIP_THUMB_PUSH_REQUESTED) \
  X(BIP_DISCONNECT) \
  /* 96: basic printing */ \
  X(BPP_CONNECT) \
  X(BPP_READ_REQUESTED) \
  X(BPP_PUSH_RESPONSE) \
  X(BPP_PUSH_DONE) \
  X(BPP_JOB_STATE) \
  X(BPP_GET_OBJ_REQ) \
  X(BPP_GET_CAPS) \
  X(BPP_DISCONNECT) \
  /* 104: advanced audio and remote control */ \
  X(AV_ENABLED) \
  X(AV_DISABLED) \
  X(AV_CONNECTED) \
  X(AV_RC_CONNECTED) \
  X(AV_RC_DISCONNECTED) \
  X(AV_DISCONNECTED) \
  X(AV_STARTED) \
  X(AV_STOPED) \
  X(AV_PAUSED) \
  X(AV_RESUMED) \
  X(AV_FORWARDED) \
  X(AV_BACKWARDED) \
  X(AV_FASTFORWARDED) \
  X(AV_REWINDED) \
  X(AV_RC_COMMAND) \
  X(AV_CHANGE_PATH_TO_PHONE) \
  /* 120: serial port */ \
  X(SPP_ENABLED) \
  X(SPP_DISABLED) \
  X(SPP_CONNECTED) \
  X(SPP_DISCONNECTED) \
  /* 124: SIM access */ \
  X(SAP_ENABLED) \
  X(SAP_CONNECTED) \
  X(SAP_DISCONNECTED) \
  /* 127: phonebook access */ \
  X(PBS_ENABLED) \
  X(PBS_DISABLED) \
  X(PBS_CONNECTED) \
  X(PBS_PULL_PB) \
  X(PBS_PULL_VCARD_ENTRY) \
  X(PBS_DISCONNECTED) \
  X(PBS_AUTH_REQ) \
  /* 134: Java */ \
  X(JSR82_GAP_BT_ENABLE_EVT) \
  X(JSR82_GAP_SET_DISCOVERY_MODE_EVT) \
  X(JSR82_GAP_LOCAL_ADDR_COMPLETE_EVT) \
  X(JSR82_GAP_LOCAL_NAME_COMPLETE_EVT) \
  X(JSR82_GAP_REMOTE_NAME_COMPLETE_EVT) \
  X(JSR82_GAP_SET_SERVICE_CLASS_EVT) \
  X(JSR82_GAP_PASSKEY_REQUEST_EVT) \
  X(JSR82_GAP_AUTHORIZE_EVT) \
  X(JSR82_GAP_INQUIRY_RESULT_EVT) \
  X(JSR82_GAP_INQUIRY_COMPLETE_EVT) \
  X(JSR82_GAP_AUTHENTICATE_CMPL_EVT) \
  X(JSR82_GAP_SET_ENCRYPTION_EVT) \
  X(JSR82_GAP_IS_CONNECTED_EVT) \
  X(JSR82_GAP_IS_AUTHENTICATED_EVT) \
  X(JSR82_GAP_IS_ENCRYPTED_EVT) \
  X(JSR82_SDP_CREATE_RECORD_EVT) \
  X(JSR82_SDP_UPDATE_RECORD_EVT) \
  X(JSR82_SDP_REMOVE_RECORD_EVT) \
  X(JSR82_SDP_SERVICE_SEARCH_RESULT_EVT) \
  X(JSR82_L2CAP_CONNECT_IND_EVT) \
  X(JSR82_L2CAP_CONNECTED_EVT) \
  X(JSR82_L2CAP_CLOSE_EVT) \
  X(JSR82_L2CAP_DISCONNECTED_EVT) \
  X(JSR82_L2CAP_PSM_EVT) \
  X(JSR82_L2CAP_IS_READY_EVT) \
  X(JSR82_L2CAP_LISTEN_EVT) \
  X(JSR82_L2CAP_DATA_IND_EVT) \
  X(JSR82_L2CAP_READ_DONE_EVT) \
  X(JSR82_L2CAP_DATA_CONGEST_IND_EVT) \
  X(JSR82_L2CAP_WRITE_DONE_EVT) \
  X(JSR82_RFCOMM_CONNECT_IND_EVT) \
  X(JSR82_RFCOMM_CONNECTED_EVT) \
  X(JSR82_RFCOMM_CLOSE_EVT) \
  X(JSR82_RFCOMM_DISCONNECTED_EVT) \
  X(JSR82_RFCOMM_SCN_EVT) \
  X(JSR82_RFCOMM_GET_AVAILABLE_EVT) \
  X(JSR82_RFCOMM_LISTEN_EVT) \
  X(JSR82_RFCOMM_DATA_IND_EVT) \
  X(JSR82_RFCOMM_READ_DONE_EVT) \
  X(JSR82_RFCOMM_WRITE_DONE_EVT) \
  X(JSR82_RFCOMM_DATA_CONGEST_IND_EVT) \
  /* 175: connections and test mode */ \
  X(MULTI_CONNECTION) \
  X(ALL_CONNECTION_CLOSED) \
  X(END) \
  X(TEST_MODE)
// clang-format on

#define BLUETOOTH_EVENT_ENUMERATOR_(name) BLUETOOTH_EVENT_##name,
enum BluetoothEventType : UINT8 { BLUETOOTH_EVENT_LIST(BLUETOOTH_EVENT_ENUMERATOR_) };
#undef BLUETOOTH_EVENT_ENUMERATOR_
static_assert(BLUETOOTH_EVENT_AUTH_REQUEST == 40 && BLUETOOTH_EVENT_OPP_CONNECT == 42);
static_assert(BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ == 74 && BLUETOOTH_EVENT_FTP_SRV_CLOSE_REQ == 84);
static_assert(BLUETOOTH_EVENT_BPP_PUSH_RESPONSE == 98 && BLUETOOTH_EVENT_AV_RC_COMMAND == 118);
static_assert(BLUETOOTH_EVENT_SPP_ENABLED == 120 && BLUETOOTH_EVENT_JSR82_GAP_BT_ENABLE_EVT == 134);
static_assert(BLUETOOTH_EVENT_JSR82_RFCOMM_DATA_CONGEST_IND_EVT == 174);
static_assert(BLUETOOTH_EVENT_TEST_MODE == 178);

constexpr bool BluetoothIsJavaEvent(int e) { return e >= 134 && e <= 174; }

// ---- Records -----------------------------------------------------------------------------------
typedef HObj HBluetooth;
typedef UINT8 BluetoothAddr;
typedef UINT16 BluetoothServiceClass;
typedef UINT16 BluetoothServiceClassUUID;

enum BluetoothEntityState : UINT8 {
  BLUETOOTH_ENTITY_STATE_NONE = 0,
  BLUETOOTH_ENTITY_STATE_USED = 1,
  BLUETOOTH_ENTITY_STATE_CLOSING = 2,
};

// Service bits of a device's class of device (serviceClass).
enum BluetoothCodServiceClass : BluetoothServiceClass {
  BLUETOOTH_COD_SC_LIMITED_DISCOVERABLE_MODE = 0x20,
  BLUETOOTH_COD_SC_POSITIONING = 0x100,
  BLUETOOTH_COD_SC_NETWORKING = 0x200,
  BLUETOOTH_COD_SC_RENDERING = 0x400,
  BLUETOOTH_COD_SC_CAPTURING = 0x800,
  BLUETOOTH_COD_SC_OBJECT_TRANSFER = 0x1000,
  BLUETOOTH_COD_SC_AUDIO = 0x2000,
  BLUETOOTH_COD_SC_TELEPHONY = 0x4000,
  BLUETOOTH_COD_SC_INFORMATION = 0x8000,
};

enum BluetoothMajorDeviceClass : UINT8 {
  BLUETOOTH_COD_MAJ_DEV_CLS_MISC = 0,
  BLUETOOTH_COD_MAJ_DEV_CLS_COMPUTER = 1,
  BLUETOOTH_COD_MAJ_DEV_CLS_PHONE = 2,
  BLUETOOTH_COD_MAJ_DEV_CLS_LAN_ACCESS_POINT = 3,
  BLUETOOTH_COD_MAJ_DEV_CLS_AUDIO = 4,
  BLUETOOTH_COD_MAJ_DEV_CLS_PERIPHERAL = 5,
  BLUETOOTH_COD_MAJ_DEV_CLS_IMAGING = 6,
  BLUETOOTH_COD_MAJ_DEV_CLS_UNCLASSIFIED = 31,
};

// A remote device, copied by value between the device, the port and the
// applications.
struct BluetoothDeviceInfo {
  BluetoothAddr deviceAddr[BLUETOOTH_ADDR_LEN_MAX];
  char szDeviceName[BLUETOOTH_DEVICE_NAME_LEN_MAX + 1];
  BluetoothServiceClass serviceClass;
  UINT8 majorDeviceClass;  // BluetoothMajorDeviceClass
  INT32 minorDeviceClass;
  UINT32 serviceMask;  // BluetoothServiceClassList bits
  UINT8 openserviceid;
  BOOL just_works;
  UINT32 num_val;  // the number shown for secure simple pairing
};
static_assert(sizeof(BluetoothDeviceInfo) == 64, "a device record is 64 bytes");

struct BluetoothDeviceList {
  INT32 discoveredNum;
  BluetoothDeviceInfo discoveredInfo[BLUETOOTH_DEVICE_DISCOVER_MAX];
  INT32 pairedNum;
  BluetoothDeviceInfo pairedInfo[BLUETOOTH_DEVICE_PAIR_MAX];
};
static_assert(sizeof(BluetoothDeviceList) == 1928);

struct BluetoothPasskeyInfo {
  INT32 passkeyLen;
  char passkey[BLUETOOTH_PINCODE_LEN_MAX + 1];
};

// One event as the clients receive it (a view of WmEvent).
struct BluetoothEvent {
  WM_EVENT_HEADER;  // type PROTO_CONNECTIVITY_SERVICE
  HBluetooth hBluetooth;
  UINT8 event;  // BluetoothEventType
  UINT32 error;
  ULONG param1;
  ULONG param2;
  void* pParam3;
};
static_assert(sizeof(BluetoothEvent) <= sizeof(WmEvent));
constexpr UINT16 BLUETOOTH_EVENT_TYPE = 0x040D;  // PROTO_CONNECTIVITY_SERVICE

typedef void (*BluetoothEventCallback)(BluetoothEvent* pEvent);

struct BluetoothEntityInfo {
  UINT8 entityState;  // BluetoothEntityState
  HEventHandler hEventHandler;
  BluetoothEventCallback eventCallback;
  BluetoothDeviceInfo deviceInfo;
  DID did;
};

struct BluetoothProfileID {
  INT32 agID, oppID, ftpID, syncID, bipID, bppID;
};

// The serial-link manager's hand-over record (a view of WmEvent).
enum ConnDevice : UINT8 {
  CONN_DEVICE_UART1 = 0,
  CONN_DEVICE_UART2 = 1,
  CONN_DEVICE_USB = 2,
  CONN_DEVICE_BLUETOOTH = 3,
  CONN_DEVICE_IRDA = 4,
  CONN_DEVICE_MAX = 5,
};
enum ConnPacket : UINT8 {
  CONN_PACKET_PROTO = 0,
  CONN_PACKET_PROTOPPP = 1,
  CONN_PACKET_FILE = 2,
  CONN_PACKET_DIAG = 3,
  CONN_PACKET_USER = 4,
  CONN_PACKET_AT = 5,
  CONN_PACKET_COMMCONNECTION = 6,
  CONN_PACKET_PCSYNC = 7,
  CONN_PACKET_WSSSYNC = 8,
  CONN_PACKET_MAX = 9,
};
constexpr UINT16 CONN_EVENT_TYPE_LINK = 0x443;  // CONN_TYPE_LINK
struct ConnEvent {
  WM_EVENT_HEADER;
  UINT8 device;  // ConnDevice
  UINT8 packet;  // ConnPacket
  INT32 event;
  INT32 error;
  ULONG param1;
  ULONG param2;
  void* pParam3;
};
static_assert(sizeof(ConnEvent) <= sizeof(WmEvent));

// ---- File-transfer records ---------------------------------------------------------------------
struct BluetoothFtpDataInfo {
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  char szGivenFileName[BLUETOOTH_FILE_NAME_LEN];
  INT32 nFileTotalSize;
};

// Reply and piece record exchanged with the port.
struct BluetoothFtpInfo {
  HFile hFile;
  BOOL bFinal;
  BOOL bPacketFinal;
  BOOL bRead;
  char szFileName[BLUETOOTH_FILE_NAME_LEN];
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  void* pData;
  UINT32 totalDataLength;
  UINT32 rcvdDataLength;
  UINT32 maxReadLength;
  UINT32 sumSendDataLength;
  UINT32 sendDataLength;
};

enum BluetoothFtpFileMode : UINT8 {
  BLUETOOTH_FTP_MODE_WRITE = 1,
  BLUETOOTH_FTP_MODE_READ = 2,
  BLUETOOTH_FTP_MODE_DEL_FILE = 3,
  BLUETOOTH_FTP_MODE_DEL_DIR = 4,
  BLUETOOTH_FTP_MODE_CHG_DIR = 5,
  BLUETOOTH_FTP_MODE_MK_DIR = 6,
};

struct BluetoothFtpFileOpenType {
  UINT8 ftpFileMode;
  char szFileName[BLUETOOTH_FILE_NAME_LEN];
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  UINT32 putSize;
};

struct BluetoothFtsOperType {
  UINT8 ftpFileMode;
  char szFileName[BLUETOOTH_FILE_NAME_LEN];
  char szPathName[BLUETOOTH_PATH_LEN];
  UINT8 ftpAccessMode;  // 1 = allowed
};
static_assert(sizeof(BluetoothFtsOperType) == 496, "the operation copy is 496 bytes");

enum BluetoothFtpPathType : UINT8 {
  BLUETOOTH_FTP_PATH_TO_CURRENT_FOLDER = 0,
  BLUETOOTH_FTP_PATH_TO_FOLDER = 1,
  BLUETOOTH_FTP_PATH_TO_PARENT = 2,
  BLUETOOTH_FTP_PATH_TO_ROOT = 3,
};

struct BluetoothFtpBrowseFolderInfo {
  UINT8 ftpPathType;
  char szFolderName[BLUETOOTH_FILE_NAME_LEN];
  char szPhysicalFolderName[BLUETOOTH_PATH_LEN];
};

struct BluetoothFtpFolderListXml {
  UINT8 pXmlStream[1024];
  UINT16 sizeXmlData;
  UINT16 countRecevice;  // 1 for the first chunk
};

struct AttributeType {
  INT32 index;
  char* szAttribute;  // a 237-byte name
  INT32 nSize;        // -1 for folders
};

// A parsed folder listing (heap; BluetoothFtpXmlFree releases it).
struct BluetoothFsInfo {
  UINT16 folderCount;
  AttributeType* pFolderList;
  UINT16 fileCount;
  AttributeType* pFileList;
  UINT16 xmlStreamLen;
  char* pXmlStream;
};

struct BluetoothFileInfo {
  UINT32 filesize;
  UINT8 attribute;
  UINT8 bIsFolder;
  char szFileName[BLUETOOTH_FILE_NAME_LEN];
};

// Result record of a finished transfer (heap, 500 bytes; the receiver frees
// it): the physical name, then the given name.
constexpr int BLUETOOTH_FTP_RESULT_SIZE = 500;
constexpr int BLUETOOTH_FTP_RESULT_GIVEN_OFFSET = BLUETOOTH_PATH_LEN;

enum BluetoothFtpStatusType : UINT8 {
  BLUETOOTH_FTP_NONE = 0,
  BLUETOOTH_FTP_CLI_CONNECTED = 1,
  BLUETOOTH_FTP_CLI_GETTING = 2,
  BLUETOOTH_FTP_CLI_PUTTING = 3,
  BLUETOOTH_FTP_CLI_BROWSING = 4,
  BLUETOOTH_FTP_CLI_DISCONNECTED = 5,
  BLUETOOTH_FTP_CLI_CONNECTION_CLOSE = 6,
  BLUETOOTH_FTP_SRV_CONNECTED = 7,
  BLUETOOTH_FTP_SRV_GETTING = 8,
  BLUETOOTH_FTP_SRV_PUTTING = 9,
  BLUETOOTH_FTP_SRV_BROWSING = 10,
  BLUETOOTH_FTP_SRV_DISCONNECTED = 11,
  BLUETOOTH_FTP_MAX = 12,
};

constexpr int BLUETOOTH_FTP_LISTING_MAX = 500;  // entries taken from one listing
constexpr int BLUETOOTH_FTP_NAME_KEEP = 235;    // bytes of a listed name kept

// Long-name table of the listing (unused while names stay below 236 bytes).
struct FileAttributeType {
  INT32 sumCount;
  char* szSourceAttribute;
  char* szCurrentAttribute;
};
struct BluetoothFtpFileDataInfo {
  INT32 fileCount;
  FileAttributeType* pFileList;
};

// ---- Object-push and printing records ----------------------------------------------------------
struct BluetoothOppInfo {
  HFile hFile;
  BOOL bFinal;
  BOOL bPacketFinal;
  BOOL bRead;
  char szFileName[BLUETOOTH_FILE_NAME_LEN];
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  char szMimeType[BLUETOOTH_MIME_LEN];
  void* pData;
  INT32 dataLen;  // object length
  INT32 rcvdLen;  // bytes in this step
};

struct BluetoothOppDataInfo {
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  char szGivenFileName[BLUETOOTH_FILE_NAME_LEN];
  char szMimeType[BLUETOOTH_MIME_LEN];
};
static_assert(sizeof(BluetoothOppDataInfo) == 558);

struct BluetoothOppDataInfoTmp {
  HFile hFile;
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  char szGivenFileName[BLUETOOTH_FILE_NAME_LEN];
  char szMimeType[BLUETOOTH_MIME_LEN];
  INT32 FileTotalSize;
  INT32 FileSumSize;
};

struct BluetoothOppOpenType {
  char szPhysicalFileName[BLUETOOTH_PATH_LEN];
  char szGivenFileName[BLUETOOTH_FILE_NAME_LEN];
  char szMimeType[BLUETOOTH_MIME_LEN];
  BOOL rwMode;
  INT32 fileTotalSize;
};
static_assert(sizeof(BluetoothOppOpenType) == 568);

// The kinds of object the object push knows.
enum BluetoothOppType : UINT8 {
  OPP_TYPE_VCARD = 0,
  OPP_TYPE_VNOTE = 1,
  OPP_TYPE_VCALENDER = 2,
  OPP_TYPE_VMESSAGE = 3,
};

enum BluetoothOppFileStatus : UINT8 {
  OPP_FILE_START = 0,
  OPP_FILE_OPEN = 1,
  OPP_FILE_READ = 2,
  OPP_FILE_READ_SUCCESS = 3,
  OPP_FILE_WRITE = 4,
  OPP_FILE_WRITE_SUCCESS = 5,
  OPP_FILE_CLOSE = 6,
  OPP_END_OF_FILE = 7,
};

struct bpp_str_list {
  bpp_str_list* p_next;
  const char* p_str;
};

// The media sizes, in the order of the media-size table and of
// arr_spted_media_size.
enum BluetoothBppMSizeType : UINT8 {
  BPP_MS_L = 0,
  BPP_MS_L2 = 1,
  BPP_MS_HAGAKI = 2,
  BPP_MS_CARD_SIZE = 3,
  BPP_MS_4_6 = 4,
  BPP_MS_8_10 = 5,
  BPP_MS_A4 = 6,
  BPP_MS_LETTER = 7,
  BPP_MS_11_17 = 8,
};
constexpr int BPP_MEDIA_SIZE_COUNT = BPP_MS_11_17 + 1;

// A printer's state and the reason of it (the state and state_reason of
// its capabilities, and the job status).
enum BluetoothBppPrinterState : UINT8 {
  BPP_PS_STATE_UNDEF = 0,
  BPP_PS_IDLE = 1,
  BPP_PS_PROCESSING = 2,
  BPP_PS_STOPPED = 3,
};
enum BluetoothBppPrinterReason : UINT8 {
  BPP_PR_UNDEF = 0,
  BPP_PR_NONE = 1,
  BPP_PR_ATT_REQ = 2,
  BPP_PR_MED_JAM = 3,
  BPP_PR_PAUSED = 4,
  BPP_PR_DOOR_OPEN = 5,
  BPP_PR_MED_LOW = 6,
  BPP_PR_MED_EMP = 7,
  BPP_PR_OUT_AFUL = 8,
  BPP_PR_OUT_FUL = 9,
  BPP_PR_MARKER_L = 10,
  BPP_PR_MARKER_E = 11,
  BPP_PR_MARKER_F = 12,
};
struct BluetoothBppMedia {
  UINT16 mtype;
  const char* p_msize;
};
// Printer capabilities (heap; the receiver of BPP_GET_CAPS frees it).
struct BluetoothBppCaps {
  UINT16 bpp_prstat;
  UINT32 max_copies, max_number_up, queued_jobs, btp_width, btp_height, num_mloaded;
  UINT32 mtypes_mask[2];
  char char_rep[16];
  const char* p_name;
  const char* p_loc;
  BluetoothBppMedia mloaded[8];
  UINT8 state;
  UINT8 state_reason;
  UINT16 sides_mask, quality_mask, orient_mask;
  BOOL color_supported, enhanced_supported;
  bpp_str_list* p_doc_fmt_list;
  bpp_str_list* p_media_sizes_list;
  bpp_str_list* p_img_fmt_list;
  BOOL arr_spted_media_size[BPP_MEDIA_SIZE_COUNT];
};

enum BluetoothBppJobState : UINT8 {
  BPP_JS_UNDEF = 0,
  BPP_JS_PRINTING = 1,
  BPP_JS_WAITING = 2,
  BPP_JS_STOPPED = 3,
  BPP_JS_COMPLETED = 4,
  BPP_JS_ABORTED = 5,
  BPP_JS_CANCELLED = 6,
  BPP_JS_UN_KNOWN = 7,
};
struct BluetoothBppJobStatus {
  UINT8 jobState, printerState, printerReason;
};

// The frame size of a framed print, and what a job prints.
enum BluetoothBppFrameSize : UINT8 {
  BPP_FRAME_SMALL = 0,
  BPP_FRAME_MEDIUM = 1,
  BPP_FRAME_LARGE = 2
};
enum BluetoothBppPrintType : UINT8 {
  BPP_PR_IMAGE = 0,
  BPP_PR_VCARD = 1,
  BPP_PR_VCAL = 2,
  BPP_PR_EMAIL = 3,
  BPP_PR_SMS = 4,
  BPP_PR_MMS = 5,
  BPP_PR_OTHER = 6,
  BPP_PR_PUSH = 7,
  BPP_PR_PROV = 8,
  BPP_PR_CB = 9,
};

struct BluetoothBppJobInfo {
  UINT32 copies, number_up;
  UINT8 mSizeType;
  char media_size[50];
  UINT8 media_type, orient, sides, quality;
  BOOL use_ref_channel, use_precise_job, bBorder, bTime, bDuplicated, bFrame;
  UINT8 frameSize;
};

struct BppImgImageInfo {
  INT32 width, height;
};
struct BppDividejob {
  char object[16][BLUETOOTH_PATH_LEN];
  UINT8 nTotalFileNum;
  UINT8 nSentCount;
  BluetoothBppJobInfo* pBppJobInfo;
  BluetoothDeviceInfo DeviceInfo;
  UINT8 prType;
  char szCurDate[60], szCurTime[60], szStartDate[60], szStartTime[60], szEndDate[60], szEndTime[60];
  BppImgImageInfo arrImgInfo[16];
};
extern BppDividejob gBppDivideJob;

struct BluetoothObexAuthInfo {
  char user_id[20];
  char password[16];
  UINT8 charset;
  BOOL userid_required;
  INT32 profile;
};

// The image formats a printer takes, as bit numbers of the image mask;
// the mask's bits, and the media-size table.
enum BluetoothBppSupportedFmt : UINT8 {
  BPP_IMAGE_JPEG_FMT = 12,
  BPP_IMAGE_GIF_FMT = 13,
  BPP_IMAGE_BMP_FMT = 14,
  BPP_IMAGE_PNG_FMT = 15,
  BPP_IMAGE_TIFF_FMT = 16,
  BPP_IMAGE_WBMP_FMT = 17,
};
constexpr UINT32 BPP_IMAGE_JPEG = 1u << BPP_IMAGE_JPEG_FMT, BPP_IMAGE_GIF = 1u << BPP_IMAGE_GIF_FMT,
                 BPP_IMAGE_BMP = 1u << BPP_IMAGE_BMP_FMT, BPP_IMAGE_PNG = 1u << BPP_IMAGE_PNG_FMT,
                 BPP_IMAGE_TIFF = 1u << BPP_IMAGE_TIFF_FMT,
                 BPP_IMAGE_WBMP = 1u << BPP_IMAGE_WBMP_FMT;
struct BluetoothBppMSize {
  const char* shortName;
  const char* displayName;
  const char* printerName;
};
extern const BluetoothBppMSize gBluetoothBppMediaSizes[BPP_MEDIA_SIZE_COUNT];

// ---- Application records -----------------------------------------------------------------------
struct BluetoothAuthInfo {
  BluetoothAddr deviceAddr[BLUETOOTH_ADDR_LEN_MAX];
  char szDeviceName[BLUETOOTH_DEVICE_NAME_LEN_MAX + 1];
  BluetoothServiceClassUUID serviceClassUUID;
  BOOL bAuthorized;
};
constexpr UINT16 BLUETOOTH_UUID_OBEX_FILE_TRANSFER = 0x1106;

struct BluetoothSSPInfo {
  BluetoothAddr deviceAddr[BLUETOOTH_ADDR_LEN_MAX];
  BOOL bConfirm;
  BOOL bJustWorks;
};

// Discoverability of the phone, the value of option BLUETOOTH_OPT_SD_MODE.
enum BluetoothSdMode : UINT8 {
  BLUETOOTH_SD_MODE_NONE = 0,
  BLUETOOTH_SD_MODE_ALL_OFF = 1,
  BLUETOOTH_SD_MODE_GENERAL = 2,
  BLUETOOTH_SD_MODE_LIMITED = 3,
};
// The print tests of option BLUETOOTH_OPT_PRINT_TYPE, a bit set.
enum BluetoothPrintTestType : UINT8 {
  PRINT_TYPE_BPP = 1,
  PRINT_TYPE_BIP = 2,
  PRINT_TYPE_OPP = 4,
  PRINT_TYPE_ALL = 7,
};
// The options of the device configuration; the first keeps its spelling.
enum BluetoothOptName : UINT8 {
  BLUETOOHH_OPT_NONE = 0,
  BLUETOOTH_OPT_SD_MODE = 1,
  BLUETOOTH_OPT_TIMEOUT = 2,
  BLUETOOTH_OPT_BD_ADDR = 3,
  BLUETOOTH_OPT_BD_NAME = 4,
  BLUETOOTH_OPT_SPEAKER_GAIN = 5,
  BLUETOOTH_OPT_MIC_GAIN = 6,
  BLUETOOTH_OPT_REMOTE_DEVICE = 7,
  BLUETOOTH_OPT_DIAL_NUMBER = 8,
  BLUETOOTH_OPT_AG_RING = 9,
  BLUETOOTH_OPT_INBAND_RING = 10,
  BLUETOOTH_OPT_CALL_WAITING = 11,
  BLUETOOTH_OPT_ORIGINATE_CALL = 12,
  BLUETOOTH_OPT_CALL_CONNECTED = 13,
  BLUETOOTH_OPT_END_CALL = 14,
  BLUETOOTH_OPT_PHONE_ANSWER_CALL = 15,
  BLUETOOTH_OPT_AV_USE_RDJ = 16,
  BLUETOOTH_OPT_AV_USE_DVBH = 17,
  BLUETOOTH_OPT_PRINT_TYPE = 18,
  BLUETOOTH_OPT_VOICE_RECOGN = 19,
  BLUETOOTH_OPT_BATTERY_LEVEL_CHANGED = 20,
  BLUETOOTH_OPT_DIAL_RESULT = 21,
  BLUETOOTH_OPT_PHONEBOOK_INITIALIZED = 22,
};
// Services whose events a client asks for, a bit set.
enum BluetoothServiceEventMask : UINT32 {
  BLUETOOTH_GENERIC_SERVICE_MASK = 0x1,
  BLUETOOTH_SPP_SERVICE_MASK = 0x2,
  BLUETOOTH_DUN_SERVICE_MASK = 0x4,
  BLUETOOTH_OPP_SERVICE_MASK = 0x8,
  BLUETOOTH_FTP_SERVICE_MASK = 0x10,
  BLUETOOTH_HFP_SERVICE_MASK = 0x20,
  BLUETOOTH_SAP_SERVICE_MASK = 0x40,
  BLUETOOTH_A2DP_SERVICE_MASK = 0x80,
  BLUETOOTH_PBAP_SERVICE_MASK = 0x100,
  BLUETOOTH_JAVA_SERVICE_MASK = 0x200,
  BLUETOOTH_BPP_SERVICE_MASK = 0x400,
  BLUETOOTH_ETC_SERVICE_MASK = 0x800,
  BLUETOOTH_ALL_SERVICE_MASK = 0x1FFFFFF,
};
// Service classes of a device, a bit set.
enum BluetoothServiceClassList : UINT32 {
  BLUETOOTH_SC_RES_SERVICE_MASK = 0x1,
  BLUETOOTH_SC_SPP_SERVICE_MASK = 0x2,
  BLUETOOTH_SC_DUN_SERVICE_MASK = 0x4,
  BLUETOOTH_SC_FAX_SERVICE_MASK = 0x8,
  BLUETOOTH_SC_LAP_SERVICE_MASK = 0x10,
  BLUETOOTH_SC_HSP_SERVICE_MASK = 0x20,
  BLUETOOTH_SC_HFP_SERVICE_MASK = 0x40,
  BLUETOOTH_SC_OPP_SERVICE_MASK = 0x80,
  BLUETOOTH_SC_FTP_SERVICE_MASK = 0x100,
  BLUETOOTH_SC_CTP_SERVICE_MASK = 0x200,
  BLUETOOTH_SC_ICP_SERVICE_MASK = 0x400,
  BLUETOOTH_SC_SYNC_SERVICE_MASK = 0x800,
  BLUETOOTH_SC_BPP_SERVICE_MASK = 0x1000,
  BLUETOOTH_SC_BIP_SERVICE_MASK = 0x2000,
  BLUETOOTH_SC_PANU_SERVICE_MASK = 0x4000,
  BLUETOOTH_SC_NAP_SERVICE_MASK = 0x8000,
  BLUETOOTH_SC_GN_SERVICE_MASK = 0x10000,
  BLUETOOTH_SC_SAP_SERVICE_MASK = 0x20000,
  BLUETOOTH_SC_A2DP_SERVICE_MASK = 0x40000,
  BLUETOOTH_SC_AVRCP_SERVICE_MASK = 0x80000,
  BLUETOOTH_SC_HID_SERVICE_MASK = 0x100000,
  BLUETOOTH_SC_VDP_SERVICE_MASK = 0x200000,
  BLUETOOTH_SC_PBAP_SERVICE_MASK = 0x400000,
  BLUETOOTH_SC_HSP_HS_SERVICE_MASK = 0x800000,
  BLUETOOTH_SC_HFP_HS_SERVICE_MASK = 0x1000000,
  BLUETOOTH_SC_ALL_SERVICE_MASK = 0x1FFFFFF,
};
// Phonebook access: the operation a client asks for, whether it may, and
// the order of the listing.
enum BluetoothPbsOperType : UINT8 {
  BLUETOOTH_PBS_OPER_NONE = 0,
  BLUETOOTH_PBS_OPER_PULL_PB = 1,
  BLUETOOTH_PBS_OPER_SET_PB = 2,
  BLUETOOTH_PBS_OPER_PULL_VCARD_LIST = 3,
  BLUETOOTH_PBS_OPER_PULL_VCARD_ENTRY = 4,
};
enum BluetoothPbsAccessType : UINT8 {
  BLUETOOTH_PBS_ACCESS_ALLOW = 0,
  BLUETOOTH_PBS_ACCESS_FORBID = 1,
};
enum BluetoothPbsOrderType : UINT8 {
  BLUETOOTH_PBS_ORDER_INDEX = 0,
  BLUETOOTH_PBS_ORDER_ALPHA_NUM = 1,
  BLUETOOTH_PBS_ORDER_PHONETIC = 2,
};
enum BlutoothSearchType_t : UINT8 {
  BLUETOOTH_SEARCH_TYPE_BASIC = 0,
  BLUETOOTH_SEARCH_TYPE_EXTEND = 1,
  BLUETOOTH_SEARCH_TYPE_STEREO_AUDIO = 2,
  BLUETOOTH_SEARCH_TYPE_OPP = 3,
  BLUETOOTH_SEARCH_TYPE_BPP = 4,
  BLUETOOTH_SEARCH_TYPE_AUDIO = 5,
};

struct BluetoothAgRingInfo {
  INT32 ringCount, ringPeriod;
  char szDialNUmber[BLUETOOTH_DIAL_NUMBER_LEN_MAX + 1];
  UINT8 bFirstCall;
};
union BluetoothDeviceConfig {
  UINT8 sdMode;
  UINT32 timeout;
  BluetoothAddr deviceAddr[BLUETOOTH_ADDR_LEN_MAX];
  char szDeviceName[BLUETOOTH_DEVICE_NAME_LEN_MAX + 1];
  BluetoothDeviceInfo remoteDevice;
  INT32 speakerGain, micGain;
  char szDialNUmber[BLUETOOTH_DIAL_NUMBER_LEN_MAX + 1];
  BluetoothAgRingInfo agRingInfo;
  BOOL agInbandRing, SetVoiceRecogn, bDVBHPlay, bdialresult;
  UINT8 Printtype;
  INT32 batteryLevel;
};

// ---- The device object -------------------------------------------------------------------------
struct EDevBluetooth {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HBluetooth (*RegisterClientByEventHandler)(const char* szEventHandlerName);
  HBluetooth (*RegisterClientByCallback)(BluetoothEventCallback callback);
  BOOL (*UnregisterClient)(HBluetooth hBluetooth);
};

struct TDevBluetooth {
  const EDevBluetooth* pVtblEDevBluetooth;
  ULONG sb;
  UINT32 refCount;
  HMutex mutex;
  BOOL bActive;
  HBluetooth lastCreatedHandle;
  BluetoothEntityInfo entityInfo[BLUETOOTH_CLIENT_COUNT_MAX];
  BluetoothProfileID profileID;
  BluetoothDeviceList deviceList;
  BluetoothPasskeyInfo passkeyInfo;
  BluetoothDeviceInfo remoteDevice;
  INT32 speakerGain, micGain;
  char szDialNumber[BLUETOOTH_DIAL_NUMBER_LEN_MAX + 1];
  // Object push.
  BluetoothOppDataInfo oppDataInfo;
  BluetoothOppDataInfoTmp oppClientDataInfoTmp;
  BluetoothOppDataInfoTmp oppServerDataInfoTmp;
  INT32 oppFileTotalSize, oppFileSumSize, oppServerPercent, oppClientPercent;
  // File transfer.
  BluetoothFtpDataInfo ftpDataInfo;
  HFile ftp_client_handle;
  INT32 ftpFileTotalSize, ftpFileSumSize;
  char szCurrentFolder[BLUETOOTH_FILE_NAME_LEN];
  UINT8* pRcvdXmlData;
  INT32 rcvdXmlPos, rcvdXmlDataLen;
  BluetoothFsInfo* pFtpFsInfo;
  BluetoothFtpFileDataInfo ftpFileDataInfo;
  BOOL bSrvCancel, bBrowseFile, bRemoteCancel, bFtpCanel;
  BluetoothFtpInfo FtpSrvInfo;
  BluetoothFtpDataInfo ftpSrvDataInfo;
  UINT8 FileMode;
  char szRootFolder[BLUETOOTH_FILE_NAME_LEN];
  // Image push.
  BluetoothOppDataInfoTmp oppBisDataInfoTmp;
  HObj hRegBluetooth;  // -1 until the temporary folders were cleaned
  INT32 ftpClientPercent, ftpServerPercent;
};
DEV_FRAME_CHECK_OBJECT(TDevBluetooth, pVtblEDevBluetooth);

extern TDevBluetooth devBluetooth;

BOOL BluetoothDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __BluetoothAddRef();
UINT32 __BluetoothRelease();
// The create-time state of the object (slots, profile ids, registry mark).
void __BluetoothResetDevice();

// ---- Core (DevBluetooth_BBT.cpp) ---------------------------------------------------------------
HBluetooth BluetoothRegisterClientByEventHandler(const char* szEventHandlerName);
HBluetooth BluetoothRegisterClientByCallback(BluetoothEventCallback callback);
BOOL BluetoothUnregisterClient(HBluetooth hBluetooth);
// The one way every event leaves the device. bInternal: an indication of
// the port that this device processes first (through "ConnMgr").
void BluetoothNotifyEvent(BluetoothEvent* pEvent, BOOL bInternal);
// The "ConnMgr" handler's hand-over; TRUE when taken.
BOOL BluetoothHandleEvent(ConnEvent* pConnEvent);
BOOL __BluetoothFindPairedEntityByAddr(const BluetoothAddr* pAddr, INT32* pIndex);
BOOL __BluetoothInsertPairedEntity(const BluetoothDeviceInfo* pDeviceInfo);
BOOL __BluetoothRemovePairedEntity(INT32 index);
BOOL BluetoothConnectionClose();
BOOL BluetoothGetFileName(const char* szInputName, char* pszOutName, int maxSize);
void __BluetoothCleanupTempFiles();
// Bytes of `in` before a cut at `cut`, moved back so that no UTF-8
// character is split; shared by the name shorteners.
int __BluetoothUtf8CutPoint(const char* in, int cut);
// A transfer's byte count after a piece of `step` bytes the port reported:
// a negative step adds nothing and the count stops at the largest INT32.
INT32 __BluetoothAddTransferred(INT32 sum, INT64 step);
// Ends a name field of a record the port handed over within the field, so
// that a remote name filling it is cut there instead of read past it.
template <size_t N>
inline void __BluetoothEndName(char (&field)[N]) {
  field[N - 1] = '\0';
}
// Builds an event record: type, no destination, the given values.
BluetoothEvent BluetoothMakeEvent(UINT8 event, UINT32 error, ULONG param1 = 0, ULONG param2 = 0,
                                  void* pParam3 = nullptr);
// A memory card is present (phone status).
BOOL __BluetoothIsCardPresent();

// ---- Application operations (DevBluetoothApp_BBT.cpp) ------------------------------------------
// The range check: a handle outside 0..3 logs "<function>: Invalid
// hBluetooth(%d).\n", sets BLUETOOTHERR_INVALID_HANDLE and answers FALSE.
BOOL __BluetoothCheckRange(const char* function, HBluetooth h);
// The invalid-only check: only -1 is refused ("<function>: hBluetooth is
// invalid.\n"), without a last error.
BOOL __BluetoothCheckValid(const char* function, HBluetooth h);
// The record check: NULL logs, sets BLUETOOTHERR_INVALID_PARAM, FALSE.
BOOL __BluetoothCheckRecord(const char* function, const void* p, const char* failText = nullptr);
// Makes sure a folder exists (creates it when it cannot be opened); TRUE
// when it exists afterwards.
BOOL __BluetoothEnsureDir(const char* path);

BOOL BluetoothEnableDevice(HBluetooth h);
BOOL BluetoothDisableDevice(HBluetooth h);
BOOL BluetoothAuthorizeReply(HBluetooth h, BluetoothAuthInfo* pAuthInfo);
BOOL BluetoothAgConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothAgDisconnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothAgDisconnectCancel(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothDiscoverDevices(HBluetooth h, UINT8 searchType);
BOOL BluetoothCancelDiscovery(HBluetooth h);
BOOL BluetoothEnumerateDevices(HBluetooth h, BluetoothDeviceList* pDeviceList);
BOOL BluetoothSendPasskey(HBluetooth h, BluetoothPasskeyInfo* pPasskeyInfo);
BOOL BluetoothBondDevice(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothUnbondDevice(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothBondCancel(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothBondListSync(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothGetDeviceConfig(HBluetooth h, UINT8 optName, BluetoothDeviceConfig* pDeviceConfig);
BOOL BluetoothSetDeviceConfig(HBluetooth h, UINT8 optName, BluetoothDeviceConfig* pDeviceConfig);
BOOL BluetoothGetServiceList(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo, UINT32 serviceMask);
BOOL BluetoothGetBluetoothInfo();
BOOL BluetoothSppCliConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothSppCliDisconnect(HBluetooth h);
BOOL BluetoothAvConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothAvDisconnect(HBluetooth h);
BOOL BluetoothAvResume(HBluetooth h);
BOOL BluetoothAvForward(HBluetooth h);
BOOL BluetoothAvBackward(HBluetooth h);
BOOL BluetoothAvFastFor(HBluetooth h);
BOOL BluetoothAvRewind(HBluetooth h);
BOOL BluetoothAvPlayInf(HBluetooth h);
BOOL BluetoothAvViaBTSoundpath(HBluetooth h, BOOL bBTPath);
BOOL BluetoothAvPlay(HBluetooth h, const char* pFilepath);
BOOL BluetoothAvStop(HBluetooth h);
BOOL BluetoothAvPause(HBluetooth h);
BOOL BluetoothAvSetSrcApp(HBluetooth h, INT32 srcType);
BOOL BluetoothAgAudioOpen(HBluetooth h);
BOOL BluetoothAgAudioClose(HBluetooth h, BOOL bFromCall);
BOOL BluetoothAgAllCallEnd(HBluetooth h);
BOOL BluetoothAgCallEvent(INT32 callEvent, INT32 callId, void* pCallInfo);
BOOL BluetoothAgNetworkEvent(INT32 event, INT32 service, INT32 roam, INT32 rssi);
BOOL BluetoothSapEnable(HBluetooth h);
BOOL BluetoothSapDisable(HBluetooth h);
BOOL BluetoothSapDisconnect(HBluetooth h, BOOL bDisconnectImmediate);
BOOL BluetoothPbsEnable(HBluetooth h);
BOOL BluetoothPbsDisable(HBluetooth h);
BOOL BluetoothPbsDisconnect(HBluetooth h);
BOOL BluetoothPbsPullPbDone(HBluetooth h, INT32 idPos, INT32 idMax, BOOL bResult);
BOOL BluetoothPbsPullVcardListDone(HBluetooth h, INT32 idPos, INT32 idMax, BOOL bResult);
BOOL BluetoothPbsAuthReply(HBluetooth h, void* pAuthInfo);

// ---- File transfer (DevBluetoothFtp_BBT.cpp) ---------------------------------------------------
BOOL BluetoothFtpConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothFtpAccept(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothFtpDisonnect(HBluetooth h);
BOOL BluetoothFtpCancel(UINT8 type);
BOOL BluetoothFtpChangeFolder(HBluetooth h, BluetoothFtpBrowseFolderInfo* pChangeFolder);
BOOL BluetoothFtpGet(HBluetooth h, BluetoothFtpDataInfo* pFtpDataInfo);
BOOL BluetoothFtpCliRemove(HBluetooth h, const char* name);
BOOL BluetoothFtpCliCreateFolder(HBluetooth h, const char* name);
BOOL BluetoothFtpXmlFree(BluetoothFsInfo* pFsInfo);
BOOL BluetoothFtpServerOpenDone(HBluetooth h, BluetoothFtpFileOpenType* pOpenType, BOOL bResult);
BOOL BluetoothFtpServerFileList(HBluetooth h, BluetoothFileInfo* pFileInfo, BOOL bFinal);
BOOL BluetoothFtpSrvOperations(HBluetooth h, BluetoothFtsOperType* pOperType);
BOOL BluetoothFtpXmlParse();
BOOL BluetoothFtpHandleEvent(BluetoothEvent* pEvent);
BOOL __BluetoothFtpCliFileNameCut(const char* in, char* out, int maxSize);
void BluetoothFtsMultiLanguage_RealToVirtual(const char* folderPath, char* name, int nameSize);
void BluetoothFtsMultiLanguage_VirtualToReal(const char** ppPath);

// The localisation services the server's name translation uses: the
// resource strings (593 "phone memory", 592 "memory card") and the media
// configuration service's default-folder look-ups. Installed by whoever
// links them; without them no name is translated.
struct BluetoothFtsNameServices {
  const char* (*loadString)(INT32 stringID);
  INT32 (*stringIdOfDefaultFolder)(const char* fullPath);  // -1: none
  // The real name of `component` under `realFolder`, or NULL.
  const char* (*realPathForMultiLanguage)(const char* realFolder, const char* component);
};
void BluetoothFtsSetNameServices(const BluetoothFtsNameServices* pServices);

// ---- Object push and printing (DevBluetoothOpp_BBT.cpp) ----------------------------------------
BOOL BluetoothOppConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothOppAccept(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothOppDisconnect(HBluetooth h);
BOOL BluetoothOppPush(HBluetooth h, BluetoothOppDataInfo* pOppDataInfo);
BOOL BluetoothOppServerOpenDone(HBluetooth h, BOOL bAccept);
BOOL BluetoothBipThumbPush();
BOOL BluetoothGetPrinterCaps(HBluetooth h, BluetoothDeviceInfo* pDevice);
BOOL BluetoothResetPrinterCaps(const BluetoothAddr* pAddr);
BOOL BluetoothBppConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo);
BOOL BluetoothBppAuthReply(HBluetooth h, BluetoothObexAuthInfo* pAuthInfo);
BOOL BluetoothBppAbort(HBluetooth h);
BOOL BluetoothBppCancelJobStatus(HBluetooth h);
BOOL BluetoothBppJobBasedPrint(HBluetooth h, BppDividejob* pJob);
BOOL __BluetoothBppGetRefObjRsp(HBluetooth h, const char* name);
BOOL BluetoothOppHandleEvent(BluetoothEvent* pEvent);
// Splits a received vCard or vCalendar file into one file per object and
// raises OPP_RECV_DONE for each; FALSE (no event) when nothing came out.
BOOL __BluetoothOppMultiFileDivide(const char* path, const BluetoothOppDataInfoTmp* pReceived);
