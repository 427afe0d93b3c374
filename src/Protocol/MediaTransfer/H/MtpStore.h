// The responder's object store and the device model's entry functions over
// it. The store has the two storages (the phone's "/Media", id 0x00010001,
// and the card's "/Mount/Mmc", id 0x00020001) with their StorageInfo
// datasets, gives every object the media service's index of its file as
// its handle (card indexes 5,000,000 to 8,999,999, phone indexes outside
// 5,000,000 to 9,999,999; four handles from 9,999,996 up name the hidden
// special files under "/User/MTP"), caches object records (at most 1,100,
// then cut back to the 100 used last) and lists a folder's objects without
// the files hidden from the computer. The entry functions (w...) are what
// the operation handlers call; their 16-bit results are mapped to response
// codes by the handlers.
//
// MTP task only.
//
// Relies on the device model's datasets, the file-operations layer, the
// object tables and the main control.
#pragma once

#include "Mtp.h"

constexpr UINT32 MTP_HANDLE_WMPINFO_PHONE = 9999999;
constexpr UINT32 MTP_HANDLE_WMPINFO_CARD = 9999998;
constexpr UINT32 MTP_HANDLE_DEVLOGO_PHONE = 9999997;
constexpr UINT32 MTP_HANDLE_DEVLOGO_CARD = 9999996;
constexpr UINT32 MTP_OBJECT_RECORD_COST = 952;  // a record and its ObjectInfo
constexpr int MTP_STORE_CACHE_MAX = 1100;
constexpr int MTP_STORE_CACHE_KEEP = 100;
constexpr UINT16 MTP_PROTECTIONSTATUS_NONE = 0;
constexpr UINT16 MTP_PROTECTIONSTATUS_READONLY = 1;
constexpr UINT16 MTP_PROTECTIONSTATUS_READONLY_PERMANENT = 0x8002;
constexpr UINT16 MTP_PROTECTIONSTATUS_NONTRANSFERABLE = 0x8003;

// ---- Store and StorageInfo ----------------------------------------------------------------
void initMtpStore(MtpStore* pStore, UINT32 storeID, const char* rootPath);
void destroyMtpStore();
void initStorageInfo(StorageInfo* pInfo);
void initStorageInfoRunTime(StorageInfo* pInfo, const char* rootPath);
void initStorageInfoParam(StorageInfo* pInfo, UINT64 capacity, UINT16 type, UINT16 fsType,
                          UINT16 access, const char* desc, const char* label);
void destroyStorageInfo(StorageInfo* pInfo);
UINT32 sizeInBytesStorageInfo(const StorageInfo* pInfo);
UINT32 packStorageInfo(const StorageInfo* pInfo, UINT8* buf, UINT32 size);
// The root path of a store as UTF-8.
const char* MtpStoreRoot(const MtpStore* pStore);
int MtpStoreIndex(const MtpStore* pStore);  // 0 phone, 1 card

// ---- Handles ------------------------------------------------------------------------------
UINT32 generateNextObjectHandle();
UINT32 getNextObjectHandle();
void setNextObjectHandle(UINT32 val);

// ---- Objects ------------------------------------------------------------------------------
MtpObject* getObjectMtpStore(MtpStore* pStore, UINT32 handle);
MtpObject* getObjectCharMtpStore(MtpStore* pStore, const char* path);
MtpObject* MtpStoreAllocObject(MtpStore* pStore, UINT32 handle, const char* path);
BOOL MtpStoreGetPathWithHandle(MtpStore* pStore, UINT32 handle, UINT32* pParent, char* path);
int MtpStoreGetObjects(BOOL bIncSub, const char* basePath, UINT16 formatCode, SPtpArray* array);
int MtpStoreGetChildrenObjects(MtpStore* pStore, UINT32 parent, UINT16 formatCode,
                               SPtpArray* array);
int getChildHandlesMtpStore(MtpStore* pStore, UINT32 parent, SPtpArray* array);
int getChildHandlesFormatCodeMtpStore(MtpStore* pStore, UINT32 parent, UINT16 formatCode,
                                      SPtpArray* array);
int getNumberOfChildrenMtpStore(MtpStore* pStore, UINT32 parent, UINT16 formatCode);
int getObjectHandlesMtpStore(MtpStore* pStore, SPtpArray* array);
int getNumberOfFormatCodeObjectsMtpStore(MtpStore* pStore, UINT16 formatCode);
int getObjectFormatCodeHandlesMtpStore(MtpStore* pStore, UINT16 formatCode, SPtpArray* array);
MtpObject* addObjectMtpStore(MtpStore* pStore, MtpObject* pObject);
MtpObject* addFileMtpStore(MtpStore* pStore, UINT32 parent, const char* fullPath,
                           const char* fileName, UINT32 size, const FmDirEntry* fileInfo,
                           UINT32 handle);
MtpObject* addFolderMtpStore(MtpStore* pStore, UINT32 parent, const char* fullPath,
                             const char* fileName, const FmDirEntry* fileInfo, UINT32 handle);
void MtpStoreFreeObject(MtpStore* pStore, MtpObject* pObject);
void MtpStoreFreeAllObject();
int __MtpStoreFlushList(MtpStore* pStore, int n);
int MtpStoreCachedCount(const MtpStore* pStore);
// The cached record of a handle in one list, or none; a miss logs every
// record of the list, for finding a handle that went astray.
MtpObject* __MtpStoreCheckHandle(SLinkList* list, UINT32 handle);
// Whether a handle may belong to a store by its range.
BOOL MtpStoreHandleInRange(const MtpStore* pStore, UINT32 handle);
// Whether a file of a folder is hidden from the computer.
BOOL MtpStoreIsHidden(const char* path, const char* attribute, BOOL bInRoot);
// The size of a file of a media-service list: the list's, or for the
// extensions "odf", "o4a" and "o4v" (whose size the media service does not
// know) the file system's.
UINT32 MtpStoreEntrySize(const char* path, UINT32 listedSize);

// ---- Enumeration and missing children --------------------------------------------------------
// Objects of a handle: every object of the storage for 0 or 0xFFFFFFFF
// (handles appended), else the one object (its handle appended); the
// depth form adds the children down to `depth` levels.
int getObjectsMtpStore(MtpStore* pStore, UINT32 handle, UINT16 formatCode, SPtpArray* array);
int getObjectsDepthMtpStore(MtpStore* pStore, UINT32 handle, UINT16 formatCode, UINT32 depth,
                            SPtpArray* array);
// Enumerates a whole storage (0 phone, 1 card) in timed batches of 1,000
// entries every 50 ms; MTP_EVENT_ENUMERATION_FINISH tells the end.
BOOL enumerateObjectsMtpStore(int selStore, MtpStore* pStore, UINT32 hParent);
void enumerateObjectsMtpStoreCallback(HTimer hTimer, ULONG selStore);
void MtpStoreAddMissingChild(MtpStore* pStore, UINT32 parent, UINT32 child);
int MtpStoreFindMissingChild(int storage);
void MtpStoreInitMissingChild();
void MtpInitFolderEnumList(int selStore);
// Kept for the device model's table interface: no table is kept here.
MtpObject* MtpStoreCheckOjbectIsValid(MtpStore* pStore, UINT32 handle);
BOOL MtpStoreRemoveOjbectFromTable(MtpStore* pStore, UINT32 handle);
BOOL MtpStoreAddOjbectToTable(MtpStore* pStore, MtpObject* pObject);
BOOL MtpStoreInitOjbectTable(MtpStore* pStore);
BOOL bGetObjectGUID(UINT32 handle, UINT8* guid);

// ---- Removal, copy and format ---------------------------------------------------------------
BOOL removeObjectMtpStore(MtpStore* pStore, MtpObject* pObject, UINT32 formatCode,
                          UINT16* pResponse);
// Removes the records of a folder's children (deleting their files) and the
// object's place in its parent, keeping the folder itself.
BOOL MtpRemoveObjectMtpStore(MtpStore* pStore, MtpObject* pObject, UINT32 formatCode,
                             UINT16* pResponse);
UINT16 MtpStoreRemoveObjects(MtpStore* pStore, const char* basePath, UINT32 formatCode);
UINT16 deleteObjectMtpStore(MtpStore* pStore, UINT32 handle, UINT32 formatCode);
UINT16 formatMtpStore(MtpStore* pStore, UINT32 fileSystemFormat);
UINT32 copyObjectMtpStore(MtpStore* pDstStore, MtpStore* pSrcStore, MtpObject* pObject,
                          MtpObject* pParentObject, BOOL bKeepObjectHandle);
UINT64 getObjectTreeSizeMtpStore(MtpStore* pStore, MtpObject* pObject);
BOOL isADescendantOfBMtpStore(MtpStore* pStore, UINT32 handleA, UINT32 handleB);
BOOL MtpObjectIsProtected(const MtpObject* pObject);
// A playlist: format 0xBA05 or a file with the extension "pla".
BOOL MtpObjectIsPlaylist(const MtpObject* pObject);
// A playlist or an audio album: its members are rows of the reference
// table, which follow it when it is renamed, moved or deleted.
BOOL MtpObjectHasReferenceRows(const MtpObject* pObject);

// ---- Device model -------------------------------------------------------------------------
BOOL InitMtpDevice(SMtpDevice* dev);
BOOL OneTimeInitDeviceMtpDevice(SMtpDevice* dev);
void InitializeDefaultMtpDevice(SMtpDevice* dev);
void MtpExtInitHandler();
BOOL MtpDeviceAddStore(int sel);
BOOL MtpDeviceRemoveStore(int sel);
MtpStore* GetStoreMtpDevice(SMtpDevice* dev, UINT32 storageID);
// The store of a handle (by its range), or none.
MtpStore* MtpDeviceStoreOfHandle(SMtpDevice* dev, UINT32 handle);
MtpObject* GetObjectMtpDevice(SMtpDevice* dev, UINT32 handle);
MtpObject* GetObjectCharMtpDevice(SMtpDevice* dev, const char* path);
MtpDevicePropDesc* GetDevicePropertyMtpDevice(SMtpDevice* dev, UINT16 code);

// Entry functions; 0 is success, the other values are those the handlers map.
UINT16 wGetStorageID(SPtpArray* array);
UINT16 wGetStorageEntry(UINT32 storageID, MtpStore** ppStore);
UINT32 lConvertMtpStorageInfo(MtpStore* pStore, StorageInfo* pInfo);
UINT16 wGetNumberOfObjectEntry(UINT32 storageID, UINT32 format, UINT32 parent, UINT32* pCount);
UINT16 wGetObjectEntryHandles(UINT32 storageID, UINT32 format, UINT32 parent, SPtpArray* array);
UINT16 wGetObjectEntry(UINT32 handle, MtpObject** ppObject);
UINT16 wGetObjectEntrySize(UINT32 handle, UINT64* pSize);
UINT16 wReadObjectEntryData(UINT32 handle, UINT64 offset, UINT8* buf, UINT32* pLength);
UINT16 wGetObjectEntryThumbSize(UINT32 handle, UINT32* pSize);
UINT16 wGetObjectEntryThumb(UINT32 handle, UINT8* buf, UINT32 size);
UINT16 wRemoveObjectEntry(UINT32 handle, UINT32 format);
UINT16 wConstructObjectEntry(UINT32 storageID, UINT32 parent, DATA4SENDOBJECT* pPrevious,
                             MtpObject** ppNew, const UINT8* dataset, UINT32 length);
// Folders, playlists (empty ".pla" files) and audio albums (empty ".alb"
// files) are made and listed by wConstructObjectEntry at once: the new
// object is the store's, never one that waits for its data.
inline BOOL MtpObjectMadeAtOnce(UINT16 format) {
  return format == PTP_FORMATCODE_ASSOCIATION || format == MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST ||
         format == MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM;
}
UINT16 wWriteObjectEntryData(UINT32 storageID, MtpObject* pObject, const char* tempFile);
UINT16 wDuplicateObjectEntry(UINT32 handle, UINT32 storageID, UINT32 parent, UINT32* pNewHandle);
UINT16 wMoveObjectEntry(UINT32 handle, UINT32 storageID, UINT32 parent);
UINT16 wSetObjectEntryProtection(UINT32 handle, UINT16 status);
MtpDevicePropDesc* wGetDeviceProperty(UINT16 code);
UINT16 wSetDeviceProperty(UINT16 code, const UINT8* data, UINT32 length);
UINT16 wResetDeviceEntry(UINT16 code);
UINT16 wGetObjectSuppoprtedObjectProperty(UINT16 format, SPtpArray* array);
BOOL wGetPropertyDesc(UINT16 format, UINT16 code, MtpDevicePropDesc* desc);
UINT16 wGetObjectPropertyValue(UINT32 handle, UINT16 code, MtpPropValue* value);
UINT16 wUpdateObjectProperty(UINT32 handle, UINT16 code, UINT16 dataType, const UINT8* data,
                             UINT32 length, UINT32* pUsed);
// A property given with a new object (one the store made or one waiting for
// its data) kept in the object table by the object's path; the properties
// the computer may not set and the file name (the object's already) are
// passed over. The results of wUpdateObjectProperty.
// The album art (representative sample data, a count and that many bytes
// at `data`) of an audio album, written as "<album name>.jpg" in the
// album's storage root, shortened to fit and replacing an older file of
// that name: 0 with the bytes taken in *pUsed, 0xFFFB when the object is no
// album, 0xFFFF when the value or the file cannot be had.
UINT16 wSetAlbumArt(const MtpObject* pAlbum, const UINT8* data, UINT32 length, UINT32* pUsed);
UINT16 wSetNewObjectProperty(const MtpObject* pObject, UINT16 code, UINT16 dataType,
                             const UINT8* data, UINT32 length, UINT32* pUsed);
// The media player skipped the object while playing it: its skip count in
// the object table goes up by one. 0, or 0xFFFF for an object there is not.
UINT16 wPlaybackSkip(UINT32 handle);
UINT16 wGetObjectReference(UINT32 handle, UINT32 index, UINT32* pChild);
UINT16 wRemoveObjectReference(UINT32 handle, UINT32 child);
UINT16 wAddObjectReferenceEnhanced(UINT32 handle, const UINT32* handles, UINT32 count);
BOOL LoadObjectReferencesMtpDeviceRuntime(UINT32 handle);
BOOL SaveObjectReferencesMtpDeviceRuntime(UINT32 handle);
