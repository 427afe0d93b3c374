// The device model (MtpStore.h): the device record with its DeviceInfo and
// device properties, the storages it serves, and the entry functions the
// operation handlers call for storages, objects, object data, object
// properties and references. Results are 0 for success and the 16-bit
// values the handlers map to response codes.
//
// A name sent by the computer never leaves its parent folder: characters a
// file name may not hold (slashes among them) become spaces, and "." and
// ".." are refused. A name too long for the file system is stored under its
// short form, the long one kept in the compressed-name table. Playlists
// (".pla") and audio albums (".alb") are empty files made at once.
//
// Relies on the object store, the file-operations layer, the object,
// reference and compressed-name tables, the main control and the file
// manager.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "OemDevUSB.h"
#include "SysConfig.h"
#include "mxsvc/MxSvc.h"

namespace {

// Results of the entry functions.
constexpr UINT16 kOk = 0;

// The one transfer buffer of the device. InitMtpDevice hangs it on the device record, and
// OneTimeInitDeviceMtpDevice refuses a record that has none, so the two calls have to come in that
// order.
UINT8 gXferBuf[MTP_CMD_BUFFER_SIZE];
USB_STATE gUsbState;

SMtpDevice& Dev() { return pMtpMgr->sDevice; }

// The media service's index of a path, 0 when it has none.
UINT32 mxIndexOf(const char* path) { return MxSvcGetIndexByPath(path); }

// The operations, events and formats the DeviceInfo advertises.
constexpr UINT16 kOperations[] = {
    0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100B, 0x100C, 0x100D,
    0x100F, 0x1014, 0x1015, 0x1016, 0x101B, 0x9810, 0x9811, 0x9802, 0x9801, 0x9803, 0x9804, 0x9805,
    0x9806, 0x9201, 0x1011, 0x1012, 0x1017, 0x1019, 0x101A, 0x9808, 0x9001, 0x9202};
constexpr UINT16 kEvents[] = {PTP_EVENTCODE_CANCELTRANSACTION, PTP_EVENTCODE_STOREADDED,
                              PTP_EVENTCODE_STOREREMOVED, PTP_EVENTCODE_DEVICEPROPCHANGED};
constexpr UINT16 kFormats[] = {MTP_FORMATCODE_3GP,
                               PTP_FORMATCODE_MP3,
                               MTP_FORMATCODE_WMA,
                               MTP_FORMATCODE_WMV,
                               PTP_FORMATCODE_IMAGE_EXIF,
                               PTP_FORMATCODE_ASSOCIATION,
                               MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST,
                               PTP_FORMATCODE_UNDEFINED,
                               PTP_FORMATCODE_IMAGE_GIF,
                               PTP_FORMATCODE_IMAGE_BMP,
                               PTP_FORMATCODE_IMAGE_PNG,
                               PTP_FORMATCODE_ASF,
                               MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM};
// Each code listed here needs a description in DeviceProps, which OneTimeInitDeviceMtpDevice
// fills. A code without one would be advertised to the host and then not be found by
// GetDevicePropertyMtpDevice.
constexpr UINT16 kDeviceProps[] = {PTP_PROPERTYCODE_BATTERYLEVEL,
                                   MTP_PROPERTYCODE_DEVICEFRIENDLYNAME,
                                   MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER};

// The element count comes from the type of the table, so a code added to a table is advertised
// with no length to adjust.
template <size_t N>
void Fill(SPtpArray* a, const UINT16 (&codes)[N]) {
  initPtpArray(a, PTP_ARRAY_UINT16);
  for (UINT16 c : codes) appendElementPtpArray(a, c);
}

// ---- Object properties ----------------------------------------------------------------------
struct ObjectProp {
  UINT16 code;
  UINT16 type;
  // 0 marks a property the host may only read, 1 one it may write. wUpdateObjectProperty refuses a
  // write to a 0 with 0xFFFC, while wSetNewObjectProperty takes the value and drops it.
  UINT8 getSet;
};
// The properties every object has, then those of audio objects.
constexpr ObjectProp kCommonProps[] = {
    {MTP_OBJ_PROPERTYCODE_STORAGEID, PTP_DATATYPE_UINT32, 0},
    {MTP_OBJ_PROPERTYCODE_OBJECTFORMAT, PTP_DATATYPE_UINT16, 0},
    {MTP_OBJ_PROPERTYCODE_PROTECTIONSTATUS, PTP_DATATYPE_UINT16, 0},
    {MTP_OBJ_PROPERTYCODE_OBJECTSIZE, PTP_DATATYPE_UINT64, 0},
    {MTP_OBJ_PROPERTYCODE_OBJECTFILENAME, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_DATEMODIFIED, PTP_DATATYPE_STRING, 0},
    {MTP_OBJ_PROPERTYCODE_PARENT, PTP_DATATYPE_UINT32, 0},
    {MTP_OBJ_PROPERTYCODE_PERSISTENTGUID, PTP_DATATYPE_UINT128, 0},
    {MTP_OBJ_PROPERTYCODE_NAME, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_NONCONSUMABLE, PTP_DATATYPE_UINT8, 0},
};
constexpr ObjectProp kAudioProps[] = {
    {MTP_OBJ_PROPERTYCODE_ARTIST, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_ALBUMNAME, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_TRACK, PTP_DATATYPE_UINT16, 1},
    {MTP_OBJ_PROPERTYCODE_GENRE, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_DURATION, PTP_DATATYPE_UINT32, 1},
    {MTP_OBJ_PROPERTYCODE_USERRATING, PTP_DATATYPE_UINT16, 1},
    {MTP_OBJ_PROPERTYCODE_USECOUNT, PTP_DATATYPE_UINT32, 1},
    {MTP_OBJ_PROPERTYCODE_COMPOSER, PTP_DATATYPE_STRING, 1},
    {MTP_OBJ_PROPERTYCODE_ALBUMARTIST, PTP_DATATYPE_STRING, 1},
};

// Decides whether an object also offers kAudioProps. The 3GP and ASF containers count as audio
// whatever they hold, so a video in one of them offers artist and album too.
BOOL IsAudio(UINT16 format) {
  return format == PTP_FORMATCODE_MP3 || format == MTP_FORMATCODE_WMA ||
         format == MTP_FORMATCODE_3GP || format == PTP_FORMATCODE_ASF ||
         format == PTP_FORMATCODE_WAVE;
}

// The gate for object properties: a code counts as known just for the formats this lookup finds it
// for. The result points into a constant table, so callers may keep it and must not free it.
const ObjectProp* FindProp(UINT16 format, UINT16 code) {
  for (const ObjectProp& p : kCommonProps)
    if (p.code == code) return &p;
  if (IsAudio(format))
    for (const ObjectProp& p : kAudioProps)
      if (p.code == code) return &p;
  return nullptr;
}

// The file name part of a record's path.
const char* NameOf(const MtpObject* o) {
  // "/a/b.mp3" gives "b.mp3", and a path without a slash is returned whole. The result points into
  // the record's own path and dies with the record.
  const char* slash = std::strrchr(o->ObjectFullPath, '/');
  return slash != nullptr ? slash + 1 : o->ObjectFullPath;
}

// Makes sure the object has a row in the object table; TRUE when it has.
BOOL EnsureRow(const MtpObject* o) {
  // Property 0 with no text buffer makes this a plain test for the row's existence; the handle
  // read is not used.
  INT32 handle = 0;
  if (MtpDBSelectRecordByFullpath(o->ObjectFullPath, 0, nullptr, &handle)) return TRUE;
  if (!MtpDBInsertRecord(o->ObjectHandle, NameOf(o))) return FALSE;
  INT32 ext = MtpFsIsExternalPath(o->ObjectFullPath) ? 1 : 0;
  // The insert stores just handle and name. The path has to follow at once, because StoreValue and
  // the other users of the table find the row by its full path.
  return MtpDBUpdateRecord(o->ObjectHandle, NameOf(o), MTP_OBJ_FULLPATH_FOR_DB,
                           o->ObjectFullPath) &&
         MtpDBUpdateRecord(o->ObjectHandle, NameOf(o), MTP_OBJ_BOOL_EXTERNAL_FOR_DB, &ext);
}

// Turns a name sent by the computer into one that stays inside its folder.
BOOL SafeName(const SPtpString& s, char* out, int size) {
  // The checks run on the converted text, so they judge the name that would really reach the file
  // system. An empty name is refused as well, since joined to its folder it would name the folder
  // itself.
  ptpString2Char(&s, out, size);
  MtpCheckAndConvertInvalidCharacter(out, 0);
  return out[0] != 0 && std::strcmp(out, ".") != 0 && std::strcmp(out, "..") != 0;
}

// Names of the computer as large as a PTP string holds, in UTF-8.
constexpr int kNameSize = 3 * PTP_STRING_MAX_CHARS + 1;

// The path of a named object in a folder; FALSE when it does not fit or is
// one the file system refuses (a reserved device name, a line break, a
// name that is no UTF-8, too deep), which it would report as an assertion.
// `pTooLong` tells that only the length of the name or the path stood in
// the way.
BOOL ChildPath(const char* folder, const char* name, BOOL bDir, char* path, size_t size,
               BOOL* pTooLong = nullptr) {
  if (pTooLong != nullptr) *pTooLong = FALSE;
  // Holds the longest folder, a slash and the longest name of the computer uncut: 257 + 766 + 1 =
  // 1024 bytes. The length check below therefore sees the true length and not that of a truncated
  // join.
  char full[MTP_MAX_PATH + kNameSize + 1];
  std::snprintf(full, sizeof full, "%s/%s", folder, name);
  FmNameValidity v = FmVerifyName(full, bDir ? FM_DIR_TYPE : FM_FILE_TYPE);
  // The terminator needs a byte too, so with a 257-byte buffer a path of 256 bytes fits and one of
  // 257 is marked as too long.
  if (std::strlen(full) >= size) v |= FM_NAME_INVALID_FILEPATH_LENGTH;
  // With the two length flags masked out, any bit left is a flaw that a shorter name would not
  // cure. PlaceName reads this answer after a FALSE result.
  if (pTooLong != nullptr)
    *pTooLong = (v & ~(FM_NAME_INVALID_FILENAME_LENGTH | FM_NAME_INVALID_FILEPATH_LENGTH)) == 0;
  if (v != FM_NAME_VALID) return FALSE;
  std::snprintf(path, size, "%s", full);
  return TRUE;
}

// Places a named object in a folder: under its own name when that fits,
// else under the short form of it (MtpGetShortPathname) with "~0" made
// "~1" to "~9" when a file of that name is there already; the name stored
// goes to `stored`. FALSE when neither fits.
BOOL PlaceName(const char* folder, const char* name, BOOL bDir, char* path, size_t size,
               char* stored, size_t storedSize, BOOL* pShortened) {
  *pShortened = FALSE;
  BOOL tooLong = FALSE;
  // A name that fits is taken without looking whether a file has it already. That is left to the
  // callers: wWriteObjectEntryData replaces such a file, wUpdateObjectProperty refuses the rename.
  if (ChildPath(folder, name, bDir, path, size, &tooLong)) {
    MtpCopyText(stored, storedSize, name);
    return TRUE;
  }
  char shortName[3 * MTP_MAX_PATH];
  // Shortening is tried when length was the only obstacle; a name refused for another reason is
  // given up at once.
  if (!tooLong || !MtpGetShortPathname(name, shortName, bDir, 0)) return FALSE;
  // The mark the short form puts in front of the extension, or at its end.
  char* mark = nullptr;
  // Keeps the last "~0." found, so the same characters earlier in the name stay as they are and
  // the digit in front of the extension is the one that changes.
  for (char* at = std::strstr(shortName, "~0."); at != nullptr; at = std::strstr(at + 1, "~0."))
    mark = at;
  const size_t n = std::strlen(shortName);
  // A short form without an extension carries its mark at the very end, for example "Holiday~0".
  if (mark == nullptr && n >= 2 && std::strcmp(shortName + n - 2, "~0") == 0)
    mark = shortName + n - 2;
  // Tries up to ten names, the first being the unchanged short form. If "Song~0.mp3" exists,
  // "Song~1.mp3" is next, and when "~9" is taken too the placing fails.
  for (char digit = '0'; digit <= '9'; ++digit) {
    if (mark != nullptr) mark[1] = digit;
    FmFileAttribute attr;
    // A candidate is usable when its path is valid and no attributes can be read for it, which is
    // how a free name is recognised here.
    if (!ChildPath(folder, shortName, bDir, path, size) || FmGetFileAttributes(path, &attr)) {
      // Without a mark there is no digit to vary, and each further round would test the same name
      // again.
      if (mark == nullptr) return FALSE;
      continue;
    }
    // The caller gets the name really used, and the flag tells it to record the long one with
    // RememberLongName.
    MtpCopyText(stored, storedSize, shortName);
    *pShortened = TRUE;
    return TRUE;
  }
  return FALSE;
}

// Keeps the name the computer gave an object stored under a short one.
void RememberLongName(const char* stored, const char* path, const char* name) {
  // Any entry for this short name and path is dealt with before the new one goes in. A failing
  // insert is just logged: the object itself still works under its short name.
  MtpCompressDBCheckAndDelete(stored, path);
  if (!MtpCompressDBInsertRecord(stored, path, MtpFsIsExternalPath(path), name))
    SysDebugPrintf(MTP_CODE, "PlaceName : the long name is not kept [%s]\n", path);
}

// Keeps a property value in the object table by the object's path.
UINT16 StoreValue(const MtpObject* o, UINT16 code, const MtpPropValue& v) {
  // The updates below address the row by path, so it must exist first. For an object still waiting
  // for its data this creates the row ahead of the file.
  if (!EnsureRow(o)) return 0xFFFF;
  if (v.DataType == PTP_DATATYPE_STRING) {
    // Text is cut to MTPDB_STRING_SIZE bytes of UTF-8 to fit the table.
    char text[MTPDB_STRING_SIZE + 1];
    ptpString2Char(&v.String, text, sizeof text);
    return MtpDBUpdateRecordByFullpath(o->ObjectFullPath, code, text) ? kOk : 0xFFFF;
  }
  // Integers are kept as 32 signed bits. wGetObjectPropertyValue widens them through UINT32, so
  // 0xFFFFFFFF is stored as -1 and read back as 4294967295, not as a negative 64-bit value.
  INT32 integer = (INT32)v.Integer;
  return MtpDBUpdateRecordByFullpath(o->ObjectFullPath, code, &integer) ? kOk : 0xFFFF;
}

// Turns the PTP response codes of deleteObjectMtpStore into the small result values of the entry
// functions. A response without a case of its own becomes the general failure 0xFFFF.
UINT16 StoreResult(UINT16 response) {
  switch (response) {
    case PTP_RESPONSECODE_OK:
      return kOk;
    case PTP_RESPONSECODE_OBJECTWRITEPROTECTED:
      return 0xFFFC;
    case PTP_RESPONSECODE_PARTIALDELETION:
      return 0xFFFD;
    case PTP_RESPONSECODE_STOREWRITEPROTECTED:
      return 0xFFFE;
    default:
      return 0xFFFF;
  }
}

}  // namespace

// ---- Device record ----------------------------------------------------------------------------
BOOL InitMtpDevice(SMtpDevice* dev) {
  if (dev == nullptr) return FALSE;
  dev->pState = &gUsbState;
  dev->pXferBuf = gXferBuf;
  // The record stays not ready until InitializeDefaultMtpDevice sets the idle phase.
  dev->Phase = DEVICE_PHASE_NOTREADY;
  dev->Status = DEVICE_STATUSOK;
  return TRUE;
}

// Builds the DeviceInfo and the device properties from the tables above. A later call starts over
// and puts the properties back to their first values, dropping what the host has set.
BOOL OneTimeInitDeviceMtpDevice(SMtpDevice* dev) {
  if (dev == nullptr || dev->pXferBuf == nullptr) return FALSE;
  MtpDeviceInfo& i = dev->DeviceInfo;
  // The arrays own heap memory, so those of an earlier call are released before Fill starts new
  // ones.
  for (SPtpArray* a : {&i.OperationsSupported, &i.EventsSupported, &i.DevicePropertiesSupported,
                       &i.CaptureFormats, &i.ImageFormats})
    deinitPtpArray(a);
  i.StandardVersion = 100;
  i.VendorExtensionID = 6;
  i.VendorExtensionVersion = 100;
  initChar2PtpString(&i.VendorExtensionDesc, "microsoft.com: 1.0; microsoft.com/WMPPD: 11.0; ");
  i.FunctionalMode = 0;
  Fill(&i.OperationsSupported, kOperations);
  Fill(&i.EventsSupported, kEvents);
  Fill(&i.DevicePropertiesSupported, kDeviceProps);
  initPtpArray(&i.CaptureFormats, PTP_ARRAY_UINT16);
  Fill(&i.ImageFormats, kFormats);
  initChar2PtpString(&i.Manufacturer, OEM_USB_MANUFACTURER);
  initChar2PtpString(&i.Model, SysGetModelName());
  initChar2PtpString(&i.DeviceVersion, "1.0");
  // Room for 40 characters and a terminator. The zero fill guarantees initWide2PtpString an end of
  // text even when fewer characters, or none, are written.
  UINT16 serial[41] = {0};
  MtpGetDeviceSerial(serial);
  initWide2PtpString(&i.SerialNumber, serial);
  // Zeroing gives the two string properties empty default and current values and no form, so the
  // loop below sets just code, type and access.
  std::memset(dev->DeviceProps, 0, sizeof dev->DeviceProps);
  MtpDevicePropDesc& batt = dev->DeviceProps[0];
  batt.PropertyCode = PTP_PROPERTYCODE_BATTERYLEVEL;
  batt.DataType = PTP_DATATYPE_UINT8;
  batt.GetSet = 0;
  batt.DefaultInteger = batt.CurrentInteger = 100;
  batt.FormFlag = PTP_FORM_RANGE;
  batt.RangeMin = 0;
  batt.RangeMax = 100;
  batt.RangeStep = 1;
  // Slot 1 is the friendly name and slot 2 the synchronization partner. Both are strings the host
  // may write.
  for (int k = 1; k <= 2; ++k) {
    MtpDevicePropDesc& d = dev->DeviceProps[k];
    d.PropertyCode =
        k == 1 ? MTP_PROPERTYCODE_DEVICEFRIENDLYNAME : MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER;
    d.DataType = PTP_DATATYPE_STRING;
    d.GetSet = 1;
  }
  dev->bInitialized = TRUE;
  return TRUE;
}

void InitializeDefaultMtpDevice(SMtpDevice* dev) {
  dev->DefaultStorageID = MTP_STORAGE_ID_PHONE;
  dev->DefaultParent = 0;
  dev->Phase = DEVICE_PHASE_IDLE;
}

void MtpExtInitHandler() {}

// Sets up one of the two stores and marks it installed. The mark comes after initMtpStore because
// the lookups by storage ID and by handle consider installed stores only, and must not meet a
// half-filled one.
BOOL MtpDeviceAddStore(int sel) {
  if (sel != MTP_STORE_INT && sel != MTP_STORE_EXT) return FALSE;
  MtpStore* s = &Dev().Stores[sel];
  initMtpStore(s, sel == MTP_STORE_INT ? MTP_STORAGE_ID_PHONE : MTP_STORAGE_ID_CARD,
               sel == MTP_STORE_INT ? MTP_ROOT_PHONE : MTP_ROOT_CARD);
  s->bInstalled = TRUE;
  if (sel == MTP_STORE_INT)
    pMtpMgr->sInfo.mtpPrevIntStorageExisted = TRUE;
  else
    pMtpMgr->sInfo.mtpPrevExtStorageExisted = TRUE;
  // A host is told of the new storage just when a session is open; SessionId 0 means there is
  // none. Without one the host learns of the storage from wGetStorageID later.
  if (pMtpMgr->sHandler.SessionId != 0) MtpMainSendMtpEvent(PTP_EVENTCODE_STOREADDED, s->StorageID);
  return TRUE;
}

// Removing a store that is not installed returns FALSE and sends no event.
BOOL MtpDeviceRemoveStore(int sel) {
  if (sel != MTP_STORE_INT && sel != MTP_STORE_EXT) return FALSE;
  MtpStore* s = &Dev().Stores[sel];
  if (!s->bInstalled) return FALSE;
  // The store's cached records are released from the head until the list is empty. The loop ends
  // because freeing a record also takes it off this list, which any change to MtpStoreFreeObject
  // has to preserve.
  SLinkList* list = sel == MTP_STORE_INT ? &pMtpMgr->sIntFileList : &pMtpMgr->sExtFileList;
  while (list->pHead != nullptr) MtpStoreFreeObject(s, static_cast<MtpObject*>(list->pHead->pData));
  s->bInstalled = FALSE;
  if (sel == MTP_STORE_INT)
    pMtpMgr->sInfo.mtpPrevIntStorageExisted = FALSE;
  else
    pMtpMgr->sInfo.mtpPrevExtStorageExisted = FALSE;
  // The ID is still in the record, since removal clears the installed flag and not the storage ID.
  if (pMtpMgr->sHandler.SessionId != 0)
    MtpMainSendMtpEvent(PTP_EVENTCODE_STOREREMOVED, s->StorageID);
  return TRUE;
}

MtpStore* GetStoreMtpDevice(SMtpDevice* dev, UINT32 storageID) {
  for (MtpStore& s : dev->Stores)
    if (s.bInstalled && s.StorageID == storageID) return &s;
  return nullptr;
}

// Picks the store by the range the handle lies in. A store found this way does not prove that the
// object exists, so callers still look the handle up in it.
MtpStore* MtpDeviceStoreOfHandle(SMtpDevice* dev, UINT32 handle) {
  for (MtpStore& s : dev->Stores)
    if (s.bInstalled && MtpStoreHandleInRange(&s, handle)) return &s;
  return nullptr;
}

// The record returned is a cache entry. Another object lookup may push it out, so code that looks
// up further objects copies what it needs or fetches the record again.
MtpObject* GetObjectMtpDevice(SMtpDevice* dev, UINT32 handle) {
  MtpStore* s = MtpDeviceStoreOfHandle(dev, handle);
  return s != nullptr ? getObjectMtpStore(s, handle) : nullptr;
}

MtpObject* GetObjectCharMtpDevice(SMtpDevice* dev, const char* path) {
  if (path == nullptr) return nullptr;
  // Paths under the hidden card folder belong to the card although they do not begin with the
  // card's root. The 20 characters compared are exactly the length of that literal, so whatever
  // follows the prefix does not matter.
  MtpStore* s = GetStoreMtpDevice(
      dev, MtpFsIsExternalPath(path) || AcStrnicmp(path, "/User/MTP/HiddenCard", 20) == 0
               ? MTP_STORAGE_ID_CARD
               : MTP_STORAGE_ID_PHONE);
  return s != nullptr ? getObjectCharMtpStore(s, path) : nullptr;
}

MtpDevicePropDesc* GetDevicePropertyMtpDevice(SMtpDevice* dev, UINT16 code) {
  for (MtpDevicePropDesc& d : dev->DeviceProps)
    if (d.PropertyCode == code) return &d;
  return nullptr;
}

// ---- Storages ---------------------------------------------------------------------------------
UINT16 wGetStorageID(SPtpArray* array) {
  // The array is initialised here, so the caller passes a fresh one and has to release it with
  // deinitPtpArray, after a failure as well.
  initPtpArray(array, PTP_ARRAY_UINT32);
  for (MtpStore& s : Dev().Stores)
    if (s.bInstalled && !appendElementPtpArray(array, s.StorageID)) return 0xFFFF;
  return kOk;
}

UINT16 wGetStorageEntry(UINT32 storageID, MtpStore** ppStore) {
  *ppStore = GetStoreMtpDevice(&Dev(), storageID);
  return *ppStore != nullptr ? kOk : 0xFFFF;
}

UINT32 lConvertMtpStorageInfo(MtpStore* pStore, StorageInfo* pInfo) {
  // Refreshes the store's own figures before copying them out. The space checks for new, copied
  // and moved objects use the store's figures, so this call also brings those up to date.
  initStorageInfoRunTime(&pStore->StorageInfo, MtpStoreRoot(pStore));
  *pInfo = pStore->StorageInfo;
  return sizeInBytesStorageInfo(pInfo);
}

// ---- Objects ----------------------------------------------------------------------------------
// Handles of the objects a storage, format and parent select. 0xFFFFFFFF as
// storage is every storage; parent 0xFFFFFFFF every object of a storage,
// parent 0 the root's children.
UINT16 wGetObjectEntryHandles(UINT32 storageID, UINT32 format, UINT32 parent, SPtpArray* array) {
  // Initialised before any check, so the caller can release the array whatever the result is.
  // wGetNumberOfObjectEntry relies on this.
  initPtpArray(array, PTP_ARRAY_UINT32);
  // Tells "no store matched" from "a store matched but holds no such object"; the latter is
  // success with an empty array.
  BOOL any = FALSE;
  for (MtpStore& s : Dev().Stores) {
    if (!s.bInstalled || (storageID != 0xFFFFFFFFu && s.StorageID != storageID)) continue;
    any = TRUE;
    if (parent == PTP_OBJECTHANDLE_ALL) {
      getObjectFormatCodeHandlesMtpStore(&s, (UINT16)format, array);
      continue;
    }
    // Parent 0 is the root, which has no object record, so the existence and folder checks apply
    // to other parents only.
    if (parent != 0) {
      MtpObject* p = getObjectMtpStore(&s, parent);
      if (p == nullptr) return storageID == 0xFFFFFFFFu ? 0xFFFD : 0xFFFD;
      if (p->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION) return 0xFFFC;
    }
    MtpStoreGetChildrenObjects(&s, parent, (UINT16)format, array);
  }
  // 0xFFFB means that no storage is installed at all, 0xFFFE that the one asked for is not there.
  if (!any) return storageID == 0xFFFFFFFFu ? 0xFFFB : 0xFFFE;
  return kOk;
}

// Counts by building the full handle list and discarding it, so it costs as much as listing and
// agrees with the list by construction.
UINT16 wGetNumberOfObjectEntry(UINT32 storageID, UINT32 format, UINT32 parent, UINT32* pCount) {
  SPtpArray a;
  UINT16 r = wGetObjectEntryHandles(storageID, format, parent, &a);
  *pCount = a.NumElements;
  deinitPtpArray(&a);
  return r;
}

UINT16 wGetObjectEntry(UINT32 handle, MtpObject** ppObject) {
  *ppObject = GetObjectMtpDevice(&Dev(), handle);
  return *ppObject != nullptr ? kOk : 0xFFFE;
}

UINT16 wGetObjectEntrySize(UINT32 handle, UINT64* pSize) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  if (o->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION) return 0xFFFD;
  // The size comes from the file itself, not from the record's ObjectCompressedSize, which is what
  // the object size property reports.
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(o->ObjectFullPath, &attr)) return 0xFFFE;
  *pSize = attr.fileSize;
  return kOk;
}

// pLength is the number of bytes wanted on entry and the number read on return. It keeps its old
// value when the call fails.
UINT16 wReadObjectEntryData(UINT32 handle, UINT64 offset, UINT8* buf, UINT32* pLength) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  if (o->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION) return 0xFFFD;
  // Nothing lies at or beyond the end: no seek there (the file system
  // would grow the file to reach it, or refuse it with an assertion).
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(o->ObjectFullPath, &attr)) return 0xFFFD;
  if (offset >= attr.fileSize) {
    *pLength = 0;
    return kOk;
  }
  HFile h = FmOpenFile(o->ObjectFullPath, FM_READ);
  if (h == INVALID_HOBJ) return 0xFFFD;
  UINT32 got = 0;
  // The seek takes a signed 32-bit offset, so a start beyond 0x7FFFFFFF is refused rather than
  // wrapped to a negative one. The result is checked after the close, so the file handle is
  // released on failure too.
  BOOL ok = offset <= 0x7FFFFFFF && FmSeekFile(h, SEEK_SET, (INT32)offset);
  if (ok && *pLength > 0) ok = FmReadFile(h, buf, *pLength, &got);
  FmCloseFile(h);
  if (!ok) return 0xFFFF;
  *pLength = got;
  return kOk;
}

// This device keeps no thumbnails.
UINT16 wGetObjectEntryThumbSize(UINT32 handle, UINT32* pSize) {
  *pSize = 0;
  return GetObjectMtpDevice(&Dev(), handle) == nullptr ? 0xFFFD : 0xFFFE;
}
// The thumbnail into `buf` of `size` bytes: an unknown object 0xFFFD, no
// buffer or one smaller than the thumbnail 0xFFFF, no thumbnail 0xFFFE.
UINT16 wGetObjectEntryThumb(UINT32 handle, UINT8* buf, UINT32 size) {
  if (GetObjectMtpDevice(&Dev(), handle) == nullptr) return 0xFFFD;
  if (buf == nullptr) return 0xFFFF;
  UINT32 thumbSize = 0;
  UINT16 r = wGetObjectEntryThumbSize(handle, &thumbSize);
  if (r != kOk) return r;
  return size < thumbSize ? 0xFFFF : kOk;
}

UINT16 wRemoveObjectEntry(UINT32 handle, UINT32 format) {
  // A failing store does not stop the others from being emptied. When more than one fails, the
  // last failure is the one reported.
  if (handle == PTP_OBJECTHANDLE_ALL) {
    UINT16 worst = PTP_RESPONSECODE_OK;
    for (MtpStore& s : Dev().Stores) {
      if (!s.bInstalled) continue;
      UINT16 r = deleteObjectMtpStore(&s, handle, format);
      if (r != PTP_RESPONSECODE_OK) worst = r;
    }
    return StoreResult(worst);
  }
  MtpStore* s = MtpDeviceStoreOfHandle(&Dev(), handle);
  // The range test alone is not enough: a handle inside the store's range may name an object that
  // no longer exists.
  if (s == nullptr || getObjectMtpStore(s, handle) == nullptr) return 0xFFFB;
  return StoreResult(deleteObjectMtpStore(s, handle, format));
}

// Handles the host's announcement of a new object. Folders, playlists and albums are created on
// the spot and enter the store; for an ordinary file just a record is prepared, which the caller
// owns through ppNew until wWriteObjectEntryData takes it over.
UINT16 wConstructObjectEntry(UINT32 storageID, UINT32 parent, DATA4SENDOBJECT* pPrevious,
                             MtpObject** ppNew, const UINT8* dataset, UINT32 length) {
  *ppNew = nullptr;
  if (pPrevious != nullptr) {
    // The announcement replaces an object still waiting for its data.
    destroyMtpObject(pPrevious->pObject);
    // Cleared at once, because the checks below can still fail and the caller would otherwise keep
    // a pointer to a destroyed object.
    pPrevious->pObject = nullptr;
  }
  MtpObjectInfo info;
  if (dataset == nullptr || !unpackObjectInfo(&info, dataset, length)) return 0xFFF8;
  MtpStore* s = GetStoreMtpDevice(&Dev(), storageID);
  if (s == nullptr) return 0xFFFC;
  // Access capability 1 is PTP's value for a read-only storage.
  if (s->StorageInfo.AccessCapability == 1) return 0xFFFB;
  if (parent == PTP_OBJECTHANDLE_ALL) parent = 0;
  char folder[MTP_MAX_PATH];
  if (parent == 0) {
    std::snprintf(folder, sizeof folder, "%s", MtpStoreRoot(s));
  } else {
    MtpObject* p = getObjectMtpStore(s, parent);
    if (p == nullptr) return 0xFFF6;
    if (p->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION) return 0xFFF5;
    std::snprintf(folder, sizeof folder, "%s", p->ObjectFullPath);
  }
  char name[kNameSize];
  if (!SafeName(info.Filename, name, sizeof name)) return 0xFFF8;
  const BOOL playlist = info.ObjectFormat == MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST;
  const BOOL album = info.ObjectFormat == MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM;
  // For albums the last extension decides: "Best.alb" stays as it is, while "Best.of" becomes
  // "Best.of.alb". The suffix is added before PlaceName, so the length check covers it.
  const char* dot = std::strrchr(name, '.');
  if (playlist && !MtpReferenceDBCheckSyncList(name))
    std::strncat(name, ".pla", sizeof name - std::strlen(name) - 1);
  else if (album && (dot == nullptr || AcStricmp(dot, ".alb") != 0))
    std::strncat(name, ".alb", sizeof name - std::strlen(name) - 1);
  const BOOL folderObject = info.ObjectFormat == PTP_FORMATCODE_ASSOCIATION;
  char path[MTP_MAX_PATH], stored[FM_FILENAME_LEN_MAX];
  BOOL shortened = FALSE;
  if (!PlaceName(folder, name, folderObject, path, sizeof path, stored, sizeof stored, &shortened))
    return 0xFFF8;
  // Added in 64 bits, since an announced size near 0xFFFFFFFF plus the record cost would wrap in
  // 32 bits and pass. The check comes before anything is stored, so a refused announcement leaves
  // no file and no long-name entry.
  if ((UINT64)info.ObjectCompressedSize + MTP_OBJECT_RECORD_COST >= s->StorageInfo.FreeSpaceInBytes)
    return 0xFFFA;
  if (shortened) RememberLongName(stored, path, name);
  FmDirEntry e{};
  e.fileSize = info.ObjectCompressedSize;
  TmDateTime now{};
  TmSecondsToDateTime(0, &now);
  e.dt = now;
  if (MtpObjectMadeAtOnce(info.ObjectFormat)) {
    // Made at once: nothing is sent for them.
    if (folderObject) {
      if (!FmCreateDir(path)) return 0xFFF9;
      MtpFsMxSvcSyncCreateDir(path);
    } else {
      HFile h = FmCreateFile(path, FM_WRITE);
      if (h == INVALID_HOBJ) return 0xFFF9;
      FmCloseFile(h);
      MtpFsMxSvcSyncCreateFile(path);
    }
    e.type = folderObject ? FM_DIR_TYPE : FM_FILE_TYPE;
    e.attribute = folderObject ? FM_ATTRIBUTE_DIR : 0;
    // The media service was told of the new file or folder just above. The order matters: the
    // index it gives for the path becomes the object's handle, and it cannot have one for a path
    // it does not know.
    UINT32 handle = mxIndexOf(path);
    MtpObject* o = folderObject ? addFolderMtpStore(s, parent, path, stored, &e, handle)
                                : addFileMtpStore(s, parent, path, stored, 0, &e, handle);
    if (o == nullptr) return 0xFFF9;
    if (playlist) o->pObjectInfo->ObjectFormat = MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST;
    *ppNew = o;
    return kOk;
  }
  e.type = FM_FILE_TYPE;
  // Nothing is created on disk yet and the record is in no store. If the host never sends the
  // data, the next announcement destroys the record.
  MtpObject* o = allocMtpObject();
  if (o == nullptr) return 0xFFF9;
  // A provisional handle. wWriteObjectEntryData replaces it when the media service gives the
  // finished file a different index.
  UINT32 handle = MtpMainGetNextFileIndex(MtpStoreIndex(s));
  if (!initMtpObjectParams(o, s->StorageID, parent, path, stored, &e, handle)) {
    destroyMtpObject(o);
    return 0xFFF8;
  }
  // The host's format wins over the one initMtpObjectParams chose; 0 leaves that choice alone.
  if (info.ObjectFormat != 0) o->pObjectInfo->ObjectFormat = info.ObjectFormat;
  *ppNew = o;
  return kOk;
}

UINT16 wWriteObjectEntryData(UINT32 storageID, MtpObject* pObject, const char* tempFile) {
  // The object is the store's from here on, written or not.
  if (pObject == nullptr) return 0xFFFE;
  // From here on each failure destroys the object, so the caller must drop its pointer whatever
  // the result is.
  MtpStore* s = GetStoreMtpDevice(&Dev(), storageID);
  FmFileAttribute attr{};
  if (s == nullptr || tempFile == nullptr || !FmGetFileAttributes(tempFile, &attr)) {
    destroyMtpObject(pObject);
    return 0xFFFF;
  }
  // Checked again with the real size of the received file, which may differ from the size
  // announced. The temporary file is removed here so that it does not keep occupying the scarce
  // space.
  if ((UINT64)attr.fileSize + MTP_OBJECT_RECORD_COST >= s->StorageInfo.FreeSpaceInBytes) {
    FmRemoveFile(tempFile);
    destroyMtpObject(pObject);
    return 0xFFFC;
  }
  FmFileAttribute old{};
  // An object sent under an existing name replaces the old file. The old one is removed, and the
  // media service told, before the move, so the path is free when the new file takes it.
  if (FmGetFileAttributes(pObject->ObjectFullPath, &old)) {
    FmRemoveFile(pObject->ObjectFullPath);
    MtpFsMxSvcSyncDeleteFile(pObject->ObjectFullPath);
  }
  if (!FmMoveFile(tempFile, pObject->ObjectFullPath)) {
    destroyMtpObject(pObject);
    return 0xFFFF;
  }
  MtpFsMxSvcSyncCreateFile(pObject->ObjectFullPath);
  UINT32 index = mxIndexOf(pObject->ObjectFullPath);
  // Index 0 means the media service has no entry, and the provisional handle stays. Otherwise the
  // handle changes before the object joins the store, so that it is filed under its final one.
  if (index != 0 && index != pObject->ObjectHandle) {
    // A row made with the announcement takes the handle the file got.
    INT32 h = (INT32)index, found = 0;
    if (MtpDBSelectRecordByFullpath(pObject->ObjectFullPath, 0, nullptr, &found))
      MtpDBUpdateRecordByFullpath(pObject->ObjectFullPath, 0, &h);
    pObject->ObjectHandle = index;
  }
  pObject->pObjectInfo->ObjectCompressedSize = attr.fileSize;
  if (addObjectMtpStore(s, pObject) == nullptr) {
    destroyMtpObject(pObject);
    return 0xFFFF;
  }
  // Keeps the free space current between refreshes by lConvertMtpStorageInfo, so that a run of
  // sent files is measured against what is really left.
  s->StorageInfo.FreeSpaceInBytes -= attr.fileSize + MTP_OBJECT_RECORD_COST;
  MtpMainGatherStatisticsAdd(pObject->pObjectInfo->ObjectFormat);
  return kOk;
}

UINT16 wDuplicateObjectEntry(UINT32 handle, UINT32 storageID, UINT32 parent, UINT32* pNewHandle) {
  MtpStore* src = MtpDeviceStoreOfHandle(&Dev(), handle);
  MtpObject* o = src != nullptr ? getObjectMtpStore(src, handle) : nullptr;
  if (o == nullptr) return 0xFFFE;
  MtpStore* dst = GetStoreMtpDevice(&Dev(), storageID);
  if (dst == nullptr) return 0xFFFC;
  if (dst->StorageInfo.AccessCapability == 1) return 0xFFFB;
  // Stays null when the target is the root, asked for as parent 0 or 0xFFFFFFFF.
  MtpObject* p = nullptr;
  if (parent != 0 && parent != PTP_OBJECTHANDLE_ALL) {
    p = getObjectMtpStore(dst, parent);
    if (p == nullptr || p->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION) return 0xFFFA;
    // A folder copied into itself or into one of its own subfolders would be copying a tree that
    // grows while it is read.
    if (parent == handle || isADescendantOfBMtpStore(dst, parent, handle)) return 0xFFF9;
  }
  // The whole tree is measured first, so a copy known not to fit is refused before any part of it
  // is written.
  if (getObjectTreeSizeMtpStore(src, o) >= dst->StorageInfo.FreeSpaceInBytes) return 0xFFF7;
  UINT32 h = copyObjectMtpStore(dst, src, o, p, FALSE);
  if (h == 0) return 0xFFFF;
  *pNewHandle = h;
  return kOk;
}

// Moves the file on disk, lets the media service and reference rows follow, and drops the cached
// record. No record is made at the new place here, so the caller must not use the old one after
// success.
UINT16 wMoveObjectEntry(UINT32 handle, UINT32 storageID, UINT32 parent) {
  MtpStore* src = MtpDeviceStoreOfHandle(&Dev(), handle);
  MtpObject* o = src != nullptr ? getObjectMtpStore(src, handle) : nullptr;
  if (o == nullptr) return 0xFFFE;
  if (MtpObjectIsProtected(o)) return 0xFFFD;
  MtpStore* dst = GetStoreMtpDevice(&Dev(), storageID);
  if (dst == nullptr) return 0xFFFC;
  char folder[MTP_MAX_PATH];
  if (parent == 0 || parent == PTP_OBJECTHANDLE_ALL) {
    std::snprintf(folder, sizeof folder, "%s", MtpStoreRoot(dst));
    parent = 0;
  } else {
    MtpObject* p = getObjectMtpStore(dst, parent);
    if (p == nullptr || p->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION) return 0xFFFA;
    if (parent == handle || isADescendantOfBMtpStore(dst, parent, handle)) return 0xFFF9;
    std::snprintf(folder, sizeof folder, "%s", p->ObjectFullPath);
  }
  char path[MTP_MAX_PATH];
  // snprintf returns the length the full text would have had, so a result of 257 or more means the
  // path was cut and would point to a wrong place.
  if (std::snprintf(path, sizeof path, "%s/%s", folder, NameOf(o)) >= (int)sizeof path)
    return 0xFFF9;
  // The object is already where it should go. Leaving here keeps the file system from being asked
  // to move a file onto itself.
  if (AcStricmp(path, o->ObjectFullPath) == 0) return kOk;
  // A move inside one storage needs no extra room, so the space is checked just when the object
  // changes storage.
  if (src != dst && getObjectTreeSizeMtpStore(src, o) >= dst->StorageInfo.FreeSpaceInBytes)
    return 0xFFF8;
  if (!FmMoveFile(o->ObjectFullPath, path)) return 0xFFFF;
  // The old path is read from the record by this call and the next, so the record can be freed
  // only after both.
  MtpFsMxSvcSyncMoveFile(o->ObjectFullPath, path);
  if (MtpObjectHasReferenceRows(o)) MtpReferenceDBRename(o->ObjectFullPath, path);
  MtpStoreFreeObject(src, o);
  return kOk;
}

UINT16 wSetObjectEntryProtection(UINT32 handle, UINT16 status) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(o->ObjectFullPath, &attr)) return 0xFFFE;
  // Works on the attributes the file has now, so that the other bits survive. Any status other
  // than "none" makes the file read-only.
  UINT32 bits = status == MTP_PROTECTIONSTATUS_NONE ? attr.attribute & ~FM_ATTRIBUTE_READONLY
                                                    : attr.attribute | FM_ATTRIBUTE_READONLY;
  if (!FmSetFileAttributes(o->ObjectFullPath, bits)) return 0xFFFD;
  // The record follows after the file system has accepted the change, so a refused one leaves both
  // as they were.
  o->pObjectInfo->ProtectionStatus = status;
  return kOk;
}

// ---- Device properties --------------------------------------------------------------------------
MtpDevicePropDesc* wGetDeviceProperty(UINT16 code) {
  return GetDevicePropertyMtpDevice(&Dev(), code);
}

// Stores a value sent by the host in the property's description in memory. An unknown code gives
// 1, a read-only property 0xFFFE and data that cannot be read as the property's type 0xFFFD.
UINT16 wSetDeviceProperty(UINT16 code, const UINT8* data, UINT32 length) {
  MtpDevicePropDesc* d = wGetDeviceProperty(code);
  if (d == nullptr) return 1;
  if (d->GetSet == 0) return 0xFFFE;
  MtpPropValue v{};
  if (length == 0 || unpackMtpPropValue(&v, d->DataType, data, length) == 0) return 0xFFFD;
  if (d->DataType == PTP_DATATYPE_STRING)
    setCurrentString(d, &v.String);
  else
    setCurrentInteger(d, v.Integer);
  clearMtpPropValue(&v);
  return kOk;
}

UINT16 wResetDeviceEntry(UINT16 code) {
  MtpDevicePropDesc* d = wGetDeviceProperty(code);
  if (d == nullptr) return 1;
  // Both kinds of value are reset; the data type decides which of them is in use, so the other
  // copy has no effect.
  d->CurrentInteger = d->DefaultInteger;
  d->CurrentString = d->DefaultString;
  return kOk;
}

// ---- Object properties --------------------------------------------------------------------------
UINT16 wGetObjectSuppoprtedObjectProperty(UINT16 format, SPtpArray* array) {
  // The same two tables and the same audio test as in FindProp. They must stay in step, or the
  // host would be offered a property that later calls reject.
  initPtpArray(array, PTP_ARRAY_UINT16);
  for (const ObjectProp& p : kCommonProps) appendElementPtpArray(array, p.code);
  if (IsAudio(format))
    for (const ObjectProp& p : kAudioProps) appendElementPtpArray(array, p.code);
  return kOk;
}

BOOL wGetPropertyDesc(UINT16 format, UINT16 code, MtpDevicePropDesc* desc) {
  const ObjectProp* p = FindProp(format, code);
  if (p == nullptr) return FALSE;
  // Zeroing leaves an empty default and no form. The user rating is the one property that gets a
  // range, 0 to 100 in steps of 1.
  std::memset(desc, 0, sizeof *desc);
  desc->PropertyCode = p->code;
  desc->DataType = p->type;
  desc->GetSet = p->getSet;
  desc->GroupCode = 0;
  if (code == MTP_OBJ_PROPERTYCODE_USERRATING) {
    desc->FormFlag = PTP_FORM_RANGE;
    desc->RangeMin = 0;
    desc->RangeMax = 100;
    desc->RangeStep = 1;
  }
  return TRUE;
}

UINT16 wGetObjectPropertyValue(UINT32 handle, UINT16 code, MtpPropValue* value) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  const MtpObjectInfo& i = *o->pObjectInfo;
  const ObjectProp* p = FindProp(i.ObjectFormat, code);
  if (p == nullptr) return 0xFFFD;
  std::memset(value, 0, sizeof *value);
  value->DataType = p->type;
  // The properties in this switch are answered from the cached record. The others fall through to
  // the object table, where the host's own values are kept.
  switch (code) {
    case MTP_OBJ_PROPERTYCODE_STORAGEID:
      value->Integer = i.StorageID;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_OBJECTFORMAT:
      value->Integer = i.ObjectFormat;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_PROTECTIONSTATUS:
      value->Integer = i.ProtectionStatus;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_OBJECTSIZE:
      value->Integer = i.ObjectCompressedSize;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_OBJECTFILENAME:
      value->String = i.Filename;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_DATEMODIFIED:
      value->String = i.ModificationDate;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_PARENT:
      value->Integer = i.ParentObject;
      return kOk;
    case MTP_OBJ_PROPERTYCODE_PERSISTENTGUID:
      // The object's handle serves as its identifier here, so the identifier changes whenever the
      // handle does.
      value->Integer = o->ObjectHandle;
      return kOk;
    default:
      break;
  }
  char text[MTPDB_STRING_SIZE + 1] = "";
  INT32 integer = 0;
  BOOL found = FALSE;
  hDb2Stmt stmt = -1;
  Db2Bind* res = nullptr;
  // The result binding is used between this call and the Tail call, which ends the statement and
  // has to follow each successful Head.
  if (MtpDBSelectRecordByFullpathHead(o->ObjectFullPath, &stmt, &res)) {
    int index = __MtpDBConvertProperty2Index(code);
    // A column that is null was never set and counts as not found, which keeps it apart from a
    // stored 0 or empty text. A code without a column of its own is not found either.
    found = index > 0 && index < MTPDB_PROPERTY_COLUMNS &&
            (res[index].pIsNull == nullptr || *res[index].pIsNull == 0);
    MtpDBSelectRecordByFullpathBody(code, text, &integer, res);
    MtpDBSelectRecordByFullpathTail(stmt);
  }
  if (code == MTP_OBJ_PROPERTYCODE_NAME && !found) {
    // An object's name is its file name until the computer gives it another.
    value->String = i.Filename;
    return kOk;
  }
  // A supported property without a stored value is reported as a failure, not as 0 or an empty
  // string. The name is the exception handled above.
  if (!found) return 0xFFFF;
  if (p->type == PTP_DATATYPE_STRING)
    initChar2PtpString(&value->String, text);
  else
    value->Integer = (UINT32)integer;
  return kOk;
}

// Changes a property of an object already in the store. A new file name renames the file and
// discards the record; any other writable property goes to the object table.
UINT16 wUpdateObjectProperty(UINT32 handle, UINT16 code, UINT16 dataType, const UINT8* data,
                             UINT32 length, UINT32* pUsed) {
  if (pUsed != nullptr) *pUsed = 0;
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  const ObjectProp* p = FindProp(o->pObjectInfo->ObjectFormat, code);
  if (p == nullptr) return 0xFFFD;
  // A data type of 0 means the caller was given none; one that is given has to match the table.
  if (dataType != 0 && dataType != p->type) return 0xFFFB;
  if (p->getSet == 0) return 0xFFFC;
  if (MtpObjectIsProtected(o)) return 0xFFFC;
  MtpPropValue v{};
  UINT32 used = unpackMtpPropValue(&v, p->type, data, length);
  if (used == 0) return 0xFFFF;
  // Set before the value is applied, so a caller can step past it even when applying it fails.
  if (pUsed != nullptr) *pUsed = used;
  UINT16 result = kOk;
  if (code == MTP_OBJ_PROPERTYCODE_OBJECTFILENAME) {
    char name[kNameSize], folder[MTP_MAX_PATH], path[MTP_MAX_PATH], stored[FM_FILENAME_LEN_MAX];
    if (!SafeName(v.String, name, sizeof name)) {
      clearMtpPropValue(&v);
      return 0xFFFF;
    }
    iFGetParentPath(o->ObjectFullPath, folder);
    BOOL shortened = FALSE;
    if (!PlaceName(folder, name, o->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION, path,
                   sizeof path, stored, sizeof stored, &shortened))
      result = 0xFFFF;
    FmFileAttribute attr;
    // A new path that equals the old one apart from case leaves the file alone and counts as
    // success.
    if (result == kOk && AcStricmp(path, o->ObjectFullPath) != 0) {
      // An existing file of the target name makes the rename fail, so renaming never overwrites
      // another object.
      if (FmGetFileAttributes(path, &attr) || !FmMoveFile(o->ObjectFullPath, path)) {
        result = 0xFFFC;
      } else {
        BOOL dir = o->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION;
        if (dir)
          MtpFsMxSvcSyncRenameDir(o->ObjectFullPath, path);
        else
          MtpFsMxSvcSyncRenameFile(o->ObjectFullPath, path);
        // A playlist's rows follow it.
        if (MtpObjectHasReferenceRows(o)) MtpReferenceDBRename(o->ObjectFullPath, path);
        // The row is found by the old path, which the record still holds, and takes the new one.
        // This keeps ratings, counts and other stored values with the renamed object.
        MtpDBUpdateValueByProperty(MTP_OBJ_FULLPATH_FOR_DB, path, MTP_OBJ_FULLPATH_FOR_DB,
                                   o->ObjectFullPath);
        // The entry of the old path goes before a new one may be added, since the new name may fit
        // and need no entry at all.
        MtpCompressDBDeleteRecord(o->ObjectFullPath);
        if (shortened) RememberLongName(stored, path, name);
        MtpStore* s = MtpDeviceStoreOfHandle(&Dev(), handle);
        MtpStoreFreeObject(s, o);  // listed again from the media service
      }
    }
  } else {
    result = StoreValue(o, code, v);
  }
  clearMtpPropValue(&v);
  return result;
}

// Takes a property sent along with an object whose data has not arrived, so the object is passed
// as a pointer and not looked up by handle.
UINT16 wSetNewObjectProperty(const MtpObject* pObject, UINT16 code, UINT16 dataType,
                             const UINT8* data, UINT32 length, UINT32* pUsed) {
  if (pUsed != nullptr) *pUsed = 0;
  if (pObject == nullptr) return 0xFFFE;
  const ObjectProp* p = FindProp(pObject->pObjectInfo->ObjectFormat, code);
  if (p == nullptr) return 0xFFFD;
  if (dataType != 0 && dataType != p->type) return 0xFFFB;
  MtpPropValue v{};
  UINT32 used = unpackMtpPropValue(&v, p->type, data, length);
  if (used == 0) return 0xFFFF;
  if (pUsed != nullptr) *pUsed = used;
  // Read-only properties and the file name were settled by the announcement, so their values are
  // consumed and reported as success. Others are stored under the object's path, in a row with the
  // provisional handle that wWriteObjectEntryData later corrects.
  UINT16 result = p->getSet == 0 || code == MTP_OBJ_PROPERTYCODE_OBJECTFILENAME
                      ? kOk
                      : StoreValue(pObject, code, v);
  clearMtpPropValue(&v);
  return result;
}

UINT16 wSetAlbumArt(const MtpObject* pAlbum, const UINT8* data, UINT32 length, UINT32* pUsed) {
  if (pUsed != nullptr) *pUsed = 0;
  if (pAlbum == nullptr || pAlbum->pObjectInfo->ObjectFormat != MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM)
    return 0xFFFB;
  // The data is a 32-bit byte count followed by the picture's bytes.
  PtpReader r{data, length, 0, FALSE};
  const UINT32 n = r.U32();
  // The underflow test comes first: it ensures at least 4 bytes, so length - 4 cannot wrap. With a
  // length of 10 a count of up to 6 is accepted.
  if (r.underflow || n > length - 4) return 0xFFFF;
  // The file is named after the album; the name is the computer's, so it is
  // shortened and cleared of the characters a file name may not hold.
  char album[MTPDB_STRING_SIZE + 1] = "", file[MTPDB_STRING_SIZE + 8];
  // Without a stored album name one fixed file name is used. The 8 spare bytes of the file buffer
  // leave room for ".jpg" and the terminator behind the longest album name.
  if (MtpDBSelectRecordByFullpath(pAlbum->ObjectFullPath, MTP_OBJ_PROPERTYCODE_NAME, album,
                                  nullptr) &&
      album[0] != 0)
    std::snprintf(file, sizeof file, "%s.jpg",
                  AcStricmp(album, MTPDB_UNKNOWN_TAG) == 0 ? "unknown_album" : album);
  else
    std::snprintf(file, sizeof file, "%s", "mtptmpsetobjectproplist.jpg");
  char shortName[3 * MTP_MAX_PATH], path[MTP_MAX_PATH];
  if (!MtpGetShortPathname(file, shortName, FALSE, 0) ||
      !ChildPath(MtpFsIsExternalPath(pAlbum->ObjectFullPath) ? MTP_ROOT_CARD : MTP_ROOT_PHONE,
                 shortName, FALSE, path, sizeof path))
    return 0xFFFF;
  FmFileAttribute attr;
  // An earlier picture of the same name is replaced, and the media service hears of the removal
  // before the new file is announced.
  if (FmGetFileAttributes(path, &attr)) {
    if (!FmRemoveFile(path)) return 0xFFFF;
    MtpFsMxSvcSyncDeleteFile(path);
  }
  HFile h = FmCreateFile(path, FM_WRITE);
  if (h == INVALID_HOBJ) return 0xFFFF;
  BOOL ok = n == 0 || FmWriteFile(h, data + 4, n);
  FmCloseFile(h);
  // A partly written picture is removed before it is announced to the media service.
  if (!ok) {
    FmRemoveFile(path);
    return 0xFFFF;
  }
  MtpFsMxSvcSyncCreateFile(path);
  // Comes last, once the picture is complete and known to the media service, so that the album's
  // update can find it.
  MtpMediaUpdateMetadata(pAlbum->ObjectFullPath);
  // The count field belongs to the value: a picture of 1000 bytes uses 1004.
  if (pUsed != nullptr) *pUsed = 4 + n;
  return kOk;
}

// Adds one to the object's skip count in the table. The row is made sure of first, because the
// update at the end addresses it by path.
UINT16 wPlaybackSkip(UINT32 handle) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr || !EnsureRow(o)) return 0xFFFF;
  // Starts at 0, so an object without a stored count ends up with 1.
  INT32 skips = 0;
  MtpDBSelectRecordByFullpath(o->ObjectFullPath, MTP_OBJ_PROPERTYCODE_SKIPCOUNT, nullptr, &skips);
  ++skips;
  return MtpDBUpdateRecordByFullpath(o->ObjectFullPath, MTP_OBJ_PROPERTYCODE_SKIPCOUNT, &skips)
             ? kOk
             : 0xFFFF;
}

// ---- References ---------------------------------------------------------------------------------
UINT16 wGetObjectReference(UINT32 handle, UINT32 index, UINT32* pChild) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFF;
  // Without an output pointer the return value is the number of references and not a result code,
  // cut to 16 bits. An object with 3 references returns 3, so callers must not test this form
  // against 0 for success.
  if (pChild == nullptr) return (UINT16)o->ReferenceArray.NumElements;
  return getElementPtpArray(&o->ReferenceArray, index, pChild) ? kOk : 0xFFFF;
}

UINT16 wRemoveObjectReference(UINT32 handle, UINT32 child) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  // The result is ignored on purpose of the interface: removing a reference the object does not
  // have still succeeds. A child of 0xFFFFFFFF clears the whole list.
  removeReferenceMtpObject(o, child);
  return kOk;
}

UINT16 wAddObjectReferenceEnhanced(UINT32 handle, const UINT32* handles, UINT32 count) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return 0xFFFE;
  // Stops at the first handle that cannot be added; the ones before it stay in the list.
  for (UINT32 i = 0; i < count; ++i)
    if (!addReferenceMtpObject(o, handles[i])) return 0xFFFF;
  return kOk;
}

// Rebuilds a playlist's references in memory from the reference table, in the order
// SaveObjectReferencesMtpDeviceRuntime wrote them. Members that can no longer be found as objects
// are left out.
BOOL LoadObjectReferencesMtpDeviceRuntime(UINT32 handle) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return FALSE;
  // Emptied first, so that loading twice does not list the members twice.
  removeReferenceMtpObject(o, 0xFFFFFFFFu);
  char conv[MTPDB_CONVERT_SIZE];
  MtpDBConvertString(o->ObjectFullPath, conv, 0);
  // The query text is a format string, so the doubled percent sign becomes the single wildcard of
  // LIKE. Sorting by key gives playlist order because the numbers are padded: Member0002 comes
  // before Member0010, while unpadded 10 would come before 2.
  int n = Db2QueryEx(
      "select ret_val from %s where ref_val='%s' and key_val LIKE 'Member%%' order by key_val",
      MTPDB_REFERENCE_TABLE, conv);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  // One fixed slot of 257 bytes per row, so 3 rows take 771 bytes. With no rows, or when the
  // allocation fails, the pointer is null and the loop below copies nothing.
  char(*paths)[MTP_MAX_PATH] =
      n > 0 ? static_cast<char(*)[MTP_MAX_PATH]>(MemAlloc((size_t)n * MTP_MAX_PATH)) : nullptr;
  int got = 0;
  for (; paths != nullptr && got < n && Db2GetNextRow() >= 0; ++got) {
    const char* t = Db2GetColumn(0);
    std::snprintf(paths[got], MTP_MAX_PATH, "%s", t != nullptr ? t : "");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  // The member records may push the playlist's own record out of the cache:
  // gather the handles first, then look the playlist up again.
  SPtpArray members;
  initPtpArray(&members, PTP_ARRAY_UINT32);
  for (int i = 0; i < got; ++i) {
    MtpObject* m = GetObjectCharMtpDevice(&Dev(), paths[i]);
    if (m != nullptr) appendElementPtpArray(&members, m->ObjectHandle);
  }
  if (paths != nullptr) MemFree(paths);
  // The record fetched at the start may be gone by now, so it is looked up anew. If it cannot be
  // found, nothing is added and the result is FALSE.
  o = GetObjectMtpDevice(&Dev(), handle);
  for (UINT32 i = 0; o != nullptr && i < members.NumElements; ++i)
    addReferenceMtpObject(o, members.pElements[i]);
  deinitPtpArray(&members);
  return o != nullptr;
}

// Writes a playlist's references to the reference table, replacing all rows it had. Each member is
// stored by path, not by handle, and LoadObjectReferencesMtpDeviceRuntime turns the paths back
// into handles.
BOOL SaveObjectReferencesMtpDeviceRuntime(UINT32 handle) {
  MtpObject* o = GetObjectMtpDevice(&Dev(), handle);
  if (o == nullptr) return FALSE;
  char path[MTP_MAX_PATH];
  // Path and handles are copied out because the member lookups below may push the playlist's
  // record out of the cache, after which it must not be touched.
  std::snprintf(path, sizeof path, "%s", o->ObjectFullPath);
  SPtpArray refs;
  initPtpArray(&refs, PTP_ARRAY_UINT32);
  for (UINT32 i = 0; i < o->ReferenceArray.NumElements; ++i)
    appendElementPtpArray(&refs, o->ReferenceArray.pElements[i]);
  // The old rows go first, so members dropped from the playlist do not survive. The playlist's own
  // row is then written before those of its members.
  MtpReferenceDBDeleteRefVal(path);
  BOOL ok = MtpReferenceDBInsertRecord(MTPREFDB_REFERENCER, "0", path);
  for (UINT32 i = 0; ok && i < refs.NumElements; ++i) {
    MtpObject* m = GetObjectMtpDevice(&Dev(), refs.pElements[i]);
    // A member that no longer exists is skipped and its number left unused. Keys such as
    // Member0000, Member0001, Member0003 still sort in playlist order.
    if (m == nullptr) continue;
    // 17 bytes hold "Member", the 10 digits of the largest 32-bit index and the terminator; four
    // digits is the minimum width, not a limit.
    char key[17], member[MTP_MAX_PATH];
    std::snprintf(key, sizeof key, "Member%04u", (unsigned)i);
    std::snprintf(member, sizeof member, "%s", m->ObjectFullPath);
    ok = MtpReferenceDBInsertRecord(path, key, member);
  }
  deinitPtpArray(&refs);
  return ok;
}
