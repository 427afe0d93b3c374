// The media-transfer responder (component TMtpMgr, class CID_MTP, module
// MID_MTP): a computer sees the handset as an MTP device on USB and lists,
// reads, writes and deletes the media files of the phone and card storages.
// This header holds what the responder's parts share: the PTP and MTP codes,
// the USB containers, the device phase, the command handler record, the
// service object with its function table, the task "MtpTask" and its
// messages, the run-time flags of the main control and the USB transport
// adaptor.
//
// Everything of the protocol runs in "MtpTask"; the USB glue's callbacks
// only copy data and post messages to it.
//
// Relies on the OS layer, the system base and the device model (MtpDevice.h).
#pragma once

#include "MtpDevice.h"
#include "OsAL.h"
#include "Registry.h"
#include "SysBase.h"

constexpr UINT32 MTP_CODE = MID_MTP;

// ---- Codes ------------------------------------------------------------------------------
enum : UINT16 {
  PTP_OPCODE_GETDEVICEINFO = 0x1001,
  PTP_OPCODE_OPENSESSION = 0x1002,
  PTP_OPCODE_CLOSESESSION = 0x1003,
  PTP_OPCODE_GETSTORAGEIDS = 0x1004,
  PTP_OPCODE_GETSTORAGEINFO = 0x1005,
  PTP_OPCODE_GETNUMOBJECTS = 0x1006,
  PTP_OPCODE_GETOBJECTHANDLES = 0x1007,
  PTP_OPCODE_GETOBJECTINFO = 0x1008,
  PTP_OPCODE_GETOBJECT = 0x1009,
  PTP_OPCODE_GETTHUMB = 0x100A,
  PTP_OPCODE_DELETEOBJECT = 0x100B,
  PTP_OPCODE_SENDOBJECTINFO = 0x100C,
  PTP_OPCODE_SENDOBJECT = 0x100D,
  PTP_OPCODE_INITIATECAPTURE = 0x100E,
  PTP_OPCODE_FORMATSTORE = 0x100F,
  PTP_OPCODE_RESETDEVICE = 0x1010,
  PTP_OPCODE_SELFTEST = 0x1011,
  PTP_OPCODE_SETOBJECTPROTECTION = 0x1012,
  PTP_OPCODE_POWERDOWN = 0x1013,
  PTP_OPCODE_GETDEVICEPROPDESC = 0x1014,
  PTP_OPCODE_GETDEVICEPROPVALUE = 0x1015,
  PTP_OPCODE_SETDEVICEPROPVALUE = 0x1016,
  PTP_OPCODE_RESETDEVICEPROPVALUE = 0x1017,
  PTP_OPCODE_TERMINATECAPTURE = 0x1018,
  PTP_OPCODE_MOVEOBJECT = 0x1019,
  PTP_OPCODE_COPYOBJECT = 0x101A,
  PTP_OPCODE_GETPARTIALOBJECT = 0x101B,
  MTP_OPCODE_VENDOR_1 = 0x9001,
  MTP_OPCODE_WMP_METADATAROUNDTRIP = 0x9201,
  MTP_OPCODE_WMP_REPORTACQUIREDCONTENT = 0x9202,
  MTP_OPCODE_GETOBJECTPROPSUPPORTED = 0x9801,
  MTP_OPCODE_GETOBJECTPROPDESC = 0x9802,
  MTP_OPCODE_GETOBJECTPROPVALUE = 0x9803,
  MTP_OPCODE_SETOBJECTPROPVALUE = 0x9804,
  MTP_OPCODE_GETOBJECTPROPLIST = 0x9805,
  MTP_OPCODE_SETOBJECTPROPLIST = 0x9806,
  MTP_OPCODE_GETINTERDEPPROPDESC = 0x9807,
  MTP_OPCODE_SENDOBJECTPROPLIST = 0x9808,
  MTP_OPCODE_GETOBJECTREFERENCES = 0x9810,
  MTP_OPCODE_SETOBJECTREFERENCES = 0x9811,
  MTP_OPCODE_PLAYBACK_SKIP = 0x9820,
};

enum : UINT16 {
  PTP_RESPONSECODE_OK = 0x2001,
  PTP_RESPONSECODE_GENERALERROR = 0x2002,
  PTP_RESPONSECODE_SESSIONNOTOPEN = 0x2003,
  PTP_RESPONSECODE_OPERATIONNOTSUPPORTED = 0x2005,
  PTP_RESPONSECODE_PARAMETERNOTSUPPORTED = 0x2006,
  PTP_RESPONSECODE_INVALIDSTORAGEID = 0x2008,
  PTP_RESPONSECODE_INVALIDOBJECTHANDLE = 0x2009,
  PTP_RESPONSECODE_PROPERTYNOTSUPPORTED = 0x200A,
  PTP_RESPONSECODE_INVALIDOBJECTFORMATCODE = 0x200B,
  PTP_RESPONSECODE_STOREFULL = 0x200C,
  PTP_RESPONSECODE_OBJECTWRITEPROTECTED = 0x200D,
  PTP_RESPONSECODE_STOREWRITEPROTECTED = 0x200E,
  PTP_RESPONSECODE_ACCESSDENIED = 0x200F,
  PTP_RESPONSECODE_NOTHUMBNAILPRESENT = 0x2010,
  PTP_RESPONSECODE_PARTIALDELETION = 0x2012,
  PTP_RESPONSECODE_STORENOTAVAILABLE = 0x2013,
  PTP_RESPONSECODE_NOSPECIFICATIONBYFORMAT = 0x2014,
  PTP_RESPONSECODE_NOVALIDOBJECTINFO = 0x2015,
  PTP_RESPONSECODE_INVALIDCODEFORMAT = 0x2016,
  PTP_RESPONSECODE_DEVICEBUSY = 0x2019,
  PTP_RESPONSECODE_INVALIDPARENT = 0x201A,
  PTP_INVALID_DEVICEPROP_VALUE = 0x201C,
  PTP_RESPONSECODE_INVALIDPARAMETER = 0x201D,
  PTP_RESPONSECODE_SESSIONALREADYOPENED = 0x201E,
  MTP_RESPONSECODE_INVALIDOBJECTPROPCODE = 0xA801,
  MTP_RESPONSECODE_INVALIDOBJECTPROPFORMAT = 0xA802,
  MTP_RESPONSECODE_INVALIDOBJECTPROPVALUE = 0xA803,
  MTP_RESPONSECODE_INVALIDDATASET = 0xA806,
};

enum : UINT16 {
  PTP_EVENTCODE_CANCELTRANSACTION = 0x4001,
  PTP_EVENTCODE_STOREADDED = 0x4004,
  PTP_EVENTCODE_STOREREMOVED = 0x4005,
  PTP_EVENTCODE_DEVICEPROPCHANGED = 0x4006,
  PTP_EVENTCODE_DEVICERESET = 0x400B,
};

enum : UINT16 {
  PTP_FORMATCODE_UNDEFINED = 0x3000,
  PTP_FORMATCODE_ASSOCIATION = 0x3001,
  PTP_FORMATCODE_WAVE = 0x3008,
  PTP_FORMATCODE_MP3 = 0x3009,
  PTP_FORMATCODE_MPEG = 0x300B,
  PTP_FORMATCODE_ASF = 0x300C,
  PTP_FORMATCODE_IMAGE_EXIF = 0x3801,
  PTP_FORMATCODE_IMAGE_BMP = 0x3804,
  PTP_FORMATCODE_IMAGE_GIF = 0x3807,
  PTP_FORMATCODE_IMAGE_PNG = 0x380B,
  MTP_FORMATCODE_WMA = 0xB901,
  MTP_FORMATCODE_WMV = 0xB981,
  MTP_FORMATCODE_3GP = 0xB984,
  MTP_FORMATCODE_ABSTRACT_FIRST = 0xBA01,
  MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM = 0xBA03,
  MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST = 0xBA05,
  MTP_FORMATCODE_ABSTRACT_LAST = 0xBA7F,
};

enum : UINT16 {
  PTP_PROPERTYCODE_BATTERYLEVEL = 0x5001,
  MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER = 0xD401,
  MTP_PROPERTYCODE_DEVICEFRIENDLYNAME = 0xD402,
};

constexpr UINT32 PTP_OBJECTHANDLE_ROOT = 0;
constexpr UINT32 PTP_OBJECTHANDLE_ALL = 0xFFFFFFFFu;

// ---- Containers -------------------------------------------------------------------------
constexpr int MAX_MTP_PARAMS = 5;
constexpr UINT32 MTP_CONTAINER_HEADER_SIZE = 12;
constexpr UINT32 MTP_CONTAINER_MAX_SIZE = 32;  // header and five parameters
constexpr UINT32 MTP_CMD_CONTAINER_MAX_SIZE = 36;

enum eContainerType : UINT16 {
  Undefined = 0,
  CommandBlock = 1,
  DataBlock = 2,
  ResponseBlock = 3,
  EventBlock = 4,
};

struct sUsbGenericContainer {
  UINT32 Length;
  UINT16 Type;
  UINT16 Code;
  UINT32 TransactionID;
  UINT32 Params[MAX_MTP_PARAMS];
  UINT32 NumParams;
};
struct sUsbDataContainer {
  UINT32 Length;
  UINT16 Type;
  UINT16 Code;
  UINT32 TransactionID;
  UINT8* pData;  // the whole wire image: 12-byte header and payload
};
struct sUsbGenericContainerHeader {
  UINT32 Length;
  UINT16 Type;
  UINT16 Code;
  UINT32 TransactionID;
};

enum DevicePhase : UINT8 {
  DEVICE_PHASE_NOTREADY = 0,
  DEVICE_PHASE_IDLE = 1,
  DEVICE_PHASE_COMMAND = 2,
  DEVICE_PHASE_DATAIN = 3,
  DEVICE_PHASE_DATAOUT = 4,
  DEVICE_PHASE_RESPONSE = 5,
};
enum DeviceStatus : UINT8 {
  DEVICE_STATUSOK = 0,
  DEVICE_LOWBATTERY = 1,
  DEVICE_OUTOFMEMORY = 2,
  DEVICE_STOREREMOVED = 3,
  DEVICE_DEVICEERROR = 4,
};

// ---- Storages ---------------------------------------------------------------------------
enum MtpStorage : int { MTP_STORAGE_INTERNAL = 0, MTP_STORAGE_EXTERNAL = 1, MTP_STORAGE_ALL = 2 };
enum MtpStoreType : int { MTP_STORE_INT = 0, MTP_STORE_EXT = 1, MTP_STORE_MAX = 2 };
constexpr UINT32 MTP_STORAGE_ID_PHONE = 0x00010001;
constexpr UINT32 MTP_STORAGE_ID_CARD = 0x00020001;
constexpr const char* MTP_ROOT_PHONE = "/Media";
constexpr const char* MTP_ROOT_CARD = "/Mount/Mmc";

// The PTP StorageInfo dataset.
struct StorageInfo {
  UINT16 StorageType;
  UINT16 FileSystemType;
  UINT16 AccessCapability;
  UINT64 MaxCapacity;
  UINT64 FreeSpaceInBytes;
  UINT32 FreeSpaceInObjects;
  SPtpString StorageDescription;
  SPtpString VolumeLabel;
};
struct MtpStore {
  UINT16 szRootPath[MTP_MAX_PATH];  // UCS-2
  UINT32 StorageID;
  struct StorageInfo StorageInfo;  // the dataset, named as the type
  BOOL bInstalled;
};

// ---- Device record ----------------------------------------------------------------------
constexpr int MTP_DEVICE_PROP_COUNT = 3;
struct SMtpDevice {
  UINT8 Phase;   // DevicePhase
  UINT8 Status;  // DeviceStatus
  void* pState;  // transport state, passed through
  UINT8* pXferBuf;
  BOOL bInitialized;
  MtpDeviceInfo DeviceInfo;
  MtpStore Stores[MTP_STORE_MAX];
  UINT32 DefaultStorageID;
  UINT32 DefaultParent;
  MtpDevicePropDesc DeviceProps[MTP_DEVICE_PROP_COUNT];
};

// ---- Command handler --------------------------------------------------------------------
struct DATA4SENDOBJECT {
  UINT32 StoreID;
  UINT32 hParentHandle;
  UINT32 hObjectHandle;
  BOOL bValid;
  BOOL bDataSent;
  UINT64 ObjectSize;
  MtpObject* pObject;
};
struct SMtpHandler {
  SMtpDevice* pDevice;
  sUsbGenericContainer UsbCommand;
  DATA4SENDOBJECT Data4SendObject;
  UINT32 SessionId;
  UINT32 LastOpCode;
  UINT16 LastFormatCode;
};
typedef SMtpHandler MtpHandler;

// ---- Large-transfer state ---------------------------------------------------------------
constexpr UINT32 MTP_CMD_BUFFER_SIZE = 32768;
constexpr UINT32 MTP_FILE_BUFFER_SIZE = 524672;  // usable bytes of the receive buffer
constexpr UINT32 MTP_FILE_BUFFER_ALLOC = 524673;
constexpr const char* MTP_TEMP_FILE = "/Debug/~mtptemp.tmp";
struct SMtpBuffer {
  UINT8 mtpCmdBuffer[MTP_CMD_BUFFER_SIZE];
  UINT8 mtpDataHeaderBuffer[MTP_CONTAINER_HEADER_SIZE];
  UINT32 cmdSize;
  UINT32 dataSize;
  UINT32 dataCnt;
  HFile mtpHFile;
  char mtpTempFile[256];
  UINT32 mtpTempFileSize;
  UINT32 mtpWillReceiveSize;
  BOOL bUseFile;
  UINT8* pFileBuffer;
  UINT8* pSendBuffer;
  UINT32 nSendBufferSize;
};

// ---- Main control -----------------------------------------------------------------------
enum EMtpEnumState : UINT8 {
  MTP_STATE_STOPPED = 0,
  MTP_STATE_INITIALIZING = 1,
  MTP_STATE_ONSERVICE = 2,
  MTP_STATE_DATA_TRANSFER_DL = 3,
  MTP_STATE_DATA_TRANSFER_UL = 4,
  MTP_STATE_CARD_REMOVED = 5,
  MTP_STATE_MAX = 6,
};
struct SMtpRegInfo {
  INT32 onOff;
  INT32 existedFieldNum;
  INT32 enumStartFinsish;
  // At most 64 bytes of text each, and the terminator.
  char deviceName[65];
  char syncPartner[65];
};
struct SMtpStaticsInfo {
  UINT32 exif, gif, bmp, png, asf, wave, mp3, samgp, mpeg, wma, wmv, audioAlbum, avPlaylist,
      undefined, total;
};
struct SMtpStatusInfo {
  BOOL mtpAlreadyInitialized;
  BOOL mtpPrevIntStorageExisted;
  BOOL mtpPrevExtStorageExisted;
  BOOL mtpCancelInitialization;
  INT32 mtpControlStatus;
  INT32 mtpCREventCode;
  BOOL mmcdbIsGen;
  BOOL mmcdbIsGenerating;
  BOOL phoneMemIsAvailable;
  UINT32 recentOpCode;
  BOOL canSkipTask;
  BOOL refDBIsLoaded;
  BOOL enumInternal;
  BOOL enumExternal;
  BOOL usbIsDisconnected;
  UINT8 mtpOpState;  // EMtpEnumState
  BOOL mtpTaskProtected;
  BOOL bSyncIng;
  HReg hReg;
  SMtpRegInfo mtpRegInfo;
  SMtpStaticsInfo mtpStatInfo;
};

// ---- Media-player sync lists ------------------------------------------------------------
struct SMtpFileListForWMP {
  UINT32* pPreviousMtpFileList;
  UINT32* pCurrentMtpFileList;
  UINT32* pAddedMtpFileList;
  UINT32* pDeletedMtpFileList;
  UINT32* pModifiedMtpFileList;
  UINT32 previousMtpFileNum;
  UINT32 currentMtpFileNum;
  UINT32 addedMtpFileNum;
  UINT32 deletedMtpFileNum;
  UINT32 modifiedMtpFileNum;
};
struct SWmpMetadataNode {
  UINT32 handle;
  int kind;  // 1 modified, 2 deleted
  SWmpMetadataNode* pNext;
};
struct SWmpMetadataInfo {
  UINT32 lMostRecentTransactionID;
  UINT32 lCurrnetAccessIndex;
  BOOL bListStatus;
  SWmpMetadataNode* tMetadataList;
};

// ---- Object cache lists -----------------------------------------------------------------
struct linkNode {
  linkNode* pNext;
  void* pData;
};
struct SLinkList {
  linkNode* pHead;
  linkNode* pTail;
  UINT16 nodeCount;
};

// ---- Service object ---------------------------------------------------------------------
struct SMtpFileDbQuery {
  char intStoreTable[64];
  char extStoreTable[64];
  char indexField[64];
  char pathField[64];
  char nameField[64];
};

// 26 slots; the first eight are the service's own, the other eighteen (the
// playlist, album-art and metadata services offered to the media
// applications) belong to the media-library side and answer FALSE here.
typedef BOOL (*MtpMediaLibraryFn)();
struct EMtpMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*InitUsbDevice)();
  BOOL (*SendStartEvent)();
  BOOL (*SendStartFullPlaylistSync)();
  BOOL (*SendStartFullPlaylistGarbage)();
  BOOL (*CheckMtpMxDBloading)();
  MtpMediaLibraryFn GetTotalPlaylistCnt;
  MtpMediaLibraryFn GetTotalPlaylistPath;
  MtpMediaLibraryFn GetPlaylistMemberCnt;
  MtpMediaLibraryFn GetPlaylistMemberPath;
  MtpMediaLibraryFn GetPlaylistMemberInfo;
  MtpMediaLibraryFn GetPlaylistAllMemberCnt;
  MtpMediaLibraryFn UpdateMtpPlaylist;
  MtpMediaLibraryFn DeleteMtpPlaylistFromMobile;
  MtpMediaLibraryFn UpdatePlaylistFromMobile;
  MtpMediaLibraryFn GetPlaylistFromMobile;
  MtpMediaLibraryFn GetAlbumArtByPath;
  MtpMediaLibraryFn GetAlbumArtByName;
  MtpMediaLibraryFn UpdateMetadata;
  MtpMediaLibraryFn GetMtpMetadataFromMobile;
  MtpMediaLibraryFn SetMtpMetadataFromMobile;
  MtpMediaLibraryFn UpdateMetadataFromMobile;
  MtpMediaLibraryFn ResetAllFromMobile;
  MtpMediaLibraryFn GetMtpInformation;
};
static_assert(sizeof(EMtpMgr) == 26 * sizeof(void*), "EMtpMgr has 26 slots");

struct TMtpMgr {
  const EMtpMgr* pVtblEMtpMgr;
  ULONG sb;
  UINT32 refCount;
  SMtpDevice sDevice;
  SMtpStatusInfo sInfo;
  SMtpBuffer sBuffer;
  SMtpHandler sHandler;
  SWmpMetadataInfo sWMPMetaInfo;
  BOOL bHsUsb;
  int hConnMtp;
  SMtpFileDbQuery sFileDbQuery;
  SMtpFileListForWMP sIntWMP;
  SMtpFileListForWMP sExtWMP;
  SLinkList sIntFileList;
  SLinkList sExtFileList;
};
// The one service object, reached by every part of the responder.
extern TMtpMgr* pMtpMgr;

BOOL MtpDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Task -------------------------------------------------------------------------------
constexpr const char* MTP_TASK_NAME = "MtpTask";
constexpr int NIMB_TASK_PRI_MTP = 10043;
constexpr ULONG MTP_TASK_STACK_SIZE = 102400;
constexpr UINT32 MTP_TASK_MAX_SLEEP_TIME = 5000;
enum mtpTaskEnum : UINT8 {
  MTP_TASK_MSG_USB_DATA = 0,
  MTP_TASK_MSG_DEVICE_CANCEL_REQUEST = 1,
  MTP_TASK_MSG_DEVICE_RESET_REQUEST = 2,
  MTP_TASK_MSG_INITIALIZE = 3,
  MTP_TASK_MSG_DEINITIALIZE = 4,
  MTP_TASK_MSG_GARBAGE_COLLECT_INT = 5,
  MTP_TASK_MSG_GARBAGE_COLLECT_EXT = 6,
  MTP_TASK_MSG_SET_BATTLEVEL = 7,
  MTP_TASK_MSG_FULL_PLAYLIST_UPDATE = 8,
  MTP_TASK_MSG_FULL_PLAYLIST_POST_UPDATE = 9,
  MTP_TASK_MSG_FULL_PLAYLIST_GARBAGE_COLLECT = 10,
  MTP_TASK_MSG_FILELIST_UPDATE = 11,
  MTP_TASK_MSG_PLAYLIST_UPDATE = 12,
  MTP_TASK_MSG_PLAYLIST_UPDATE_BULK = 13,
  MTP_TASK_MSG_PLAYLIST_UPDATE_CLOSE = 14,
  MTP_TASK_MSG_DBREBUILD_SUCCESS = 15,
  MTP_TASK_MSG_DERBUILD_FAIL = 16,
  MTP_TASK_MSG_SYNC_REFERENCE = 17,
  MTP_TASK_MSG_MAX = 18,
};
BOOL MtpTaskCreateStartTask();
void MtpTask(DWORD param);
void MtpTaskHandler(int opType, INT32 param);
BOOL MtpTaskCheckSleeptime();
void MtpTaskResetPacket();
// MtpSendMessageToMtpTask and MtpSendFastMessageToMtpTask are the USB glue's
// (zoze_mtp_if.h).

// The media-library side behind task messages 10 to 13.
BOOL MtpMediaGarbageMtpPlaylist();
BOOL MtpMediaManageFilelist(int mode, int param);
BOOL MtpMediaManagePlaylist(int mode, int param);
void MtpMediaUpdateMetadata(const char* fullPath);

// ---- USB transport adaptor --------------------------------------------------------------
struct USB_STATE {
  BOOL bInitialized;
  void* pVendorState;
};
enum usb_transfer : UINT32 { XFER_START = 1, XFER_MIDDLE = 2, XFER_END = 4 };
extern int ghMtpUsbClient;
BOOL usb_initialize();
BOOL usb_revert_default();
int usb_senddata(void* pState, const UINT8* buffer, UINT32 size, UINT32* pCount, UINT32 flags);
int usb_senddata_ex(void* pState, const UINT8* buffer, UINT32 size, UINT32* pCount);
int usb_sendevent(void* pState, const UINT8* buffer, UINT32 size, UINT32* pCount);
int usb_receivedata(void* pState, UINT8* buffer, UINT32 size, UINT32* pCount);
int usb_receivefile(void* pState, UINT8* buffer, char* filePath, UINT32* pCount);
BOOL usb_checkcommand();
void usb_stall(void* pState);
void usb_unstall(void* pState);
void usb_disconnect(void* pState);
void usb_connect(void* pState);
BOOL usb_isconnected(void* pState);
void usb_registerservice(void* pState);
void usb_reset(void* pState);
BOOL MtpUsbActive();
void MtpUsbBufferInit();
void MtpPutCommandBuffer(const UINT8* buffer, UINT32 size);
// The packet size of the link: 512 on high speed, else 64.
UINT32 MtpUsbPacketSize();

// ---- Containers and transactions ----------------------------------------------------------
// The wire order is the host's own (little-endian): both return their argument.
sUsbGenericContainer* convertContainerDataStructByteOrder(sUsbGenericContainer* c);
sUsbDataContainer* convertDataContainerDataStructByteOrder(sUsbDataContainer* d);
void initUSBContainer(sUsbGenericContainer* c);
void initCmdUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId);
void initResponseUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId);
void initEventUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId);
void initParamEventUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId, UINT32 param);
void initDataUSBContainer(sUsbDataContainer* d, UINT16 code, UINT32 transId);
void freeDataUSBContainer(sUsbDataContainer* d);
UINT32 getParamUSBContainer(const sUsbGenericContainer* c, UINT32 index);
BOOL addParamUSBContainer(sUsbGenericContainer* c, UINT32 value);
BOOL addParamsUSBContainer(sUsbGenericContainer* c, UINT32 count, const UINT32* values);
void copyUSBContainer(const sUsbGenericContainer* src, sUsbGenericContainer* dst);
void initCopyCmdUSBContainer(const UINT8* src, sUsbGenericContainer* dst);
BOOL isValidCmdUSBContainer(const UINT8* block, UINT32 size);
UINT8* allocBufDataUSBContainer(sUsbDataContainer* d, UINT32 bufSize, UINT32 totalPacketSize);
UINT32 getPayloadSizeDataUsbContainer(const sUsbDataContainer* d);
UINT8* getPayloadDataUsbContainer(const sUsbDataContainer* d);
BOOL sendDataUsbContainer(const sUsbDataContainer* d, void* pState);
BOOL sendDataUsbContainerEx(const UINT8* buffer, void* pState, UINT32 length);
BOOL sendResponseUSBContainer(const sUsbGenericContainer* c, void* pState);
BOOL sendEventUSBContainer(const sUsbGenericContainer* c, void* pState);
BOOL receiveDataUsbContainer(sUsbDataContainer* d, void* pState, UINT32 maxSize);
BOOL receiveDataUsbContainerFile(sUsbDataContainer* d, void* pState, char* filePath);
BOOL sendResponseMtpHandle(SMtpHandler* h, UINT16 code, UINT32 count, const UINT32* params);
BOOL sendResponseCodeMtpHandle(SMtpHandler* h, UINT16 code);
void __MtpRecvUsbCallback(UINT8* data, UINT32 length);
BOOL MtpMainSetControlRequest(UINT32 code);
// Sends a dataset of `size` bytes made by `pack` as the data phase of the
// current command, then the response OK: the common pattern of the
// device-to-host handlers. FALSE when nothing was sent (0x2002 went out, or
// the send failed and the phase is DEVICE_PHASE_NOTREADY).
typedef UINT32 (*MtpPackFn)(const void* dataset, UINT8* buf, UINT32 size);
BOOL MtpSendDatasetMtpHandle(SMtpHandler* h, UINT32 size, MtpPackFn pack, const void* dataset);
// Fetches the data phase of the current command (at most maxSize payload
// bytes) into d and checks that parameters firstParam to lastParam were not
// given. A failed receive answers failResponse (the phase back to idle), or
// nothing when it is 0 (the phase left not ready); given parameters answer
// PARAMETERNOTSUPPORTED. FALSE then, with d freed.
BOOL MtpReceiveDataMtpHandle(SMtpHandler* h, sUsbDataContainer* d, UINT32 maxSize,
                             UINT16 failResponse, int firstParam, int lastParam);

// ---- Dispatcher -------------------------------------------------------------------------
void initMtpHandle(SMtpHandler* h, SMtpDevice* device);
void resetMtpHandle(SMtpHandler* h);
void processCommandMtpHandle(SMtpHandler* h, const sUsbGenericContainer* command);
void openSessionMtpHandle(SMtpHandler* h);
void closeSessionMtpHandle(SMtpHandler* h);
void getDeviceInfoMtpHandle(SMtpHandler* h);
// Parameter `n` (from 1) of the current command; 0 when it was not given.
UINT32 MtpCmdParam(const SMtpHandler* h, int n);
