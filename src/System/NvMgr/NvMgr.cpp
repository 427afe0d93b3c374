// NV item manager core: the RAM images of the three item kinds, the medium
// of every item, get/set/write/flush with their change marks, the item-file
// images and the flash record, the modem items, and the per-test overrides.
//
// Every item lives in RAM (nvIntBuf, szNvStringBuf, szNvLongStringBuf).
// File-system items are grouped into three item files whose images (items in
// id order, then checksum and age) go to the storage seam (NvStorage.h) on a
// flush or a write-through; the flash items are one record; the modem items
// are read from and written to backup-block items through the same seam.
// The large images are table memory of the kernel port (_NvMapTable).
// Relies on the system base (reports, debug print, last error), the OS layer
// (the recursive mutex "NvMutex"), the storage seam and the kernel port.
#include "NvMgr.h"

#include <cstring>

#include "AnsiC.h"
#include "NvBackup.h"
#include "NvInternal.h"
#include "NvStorage.h"
#include "OemKernel.h"
#include "OsAL.h"

// ---- RAM images -----------------------------------------------------------------
void* _NvMapTable(size_t size, size_t align) {
  return OemKernelMapZeroedTable(size, align, "NvMgr table");
}

static INT32 nvIntBuf[NV_INT_ITEM_COUNT];
// The string items' RAM image, mapped at its first use (as the other large
// tables are: a start that never reaches the NV manager maps none).
static auto& szNvStringBuf() {
  static auto& table = NvTable<char[NV_STR_ITEM_COUNT][NV_STR_LEN_MAX]>();
  return table;
}
static char szNvLongStringBuf[NV_LONGSTR_ITEM_COUNT][NV_LONGSTR_LEN_MAX];

HMutex hNvMutex = HOBJ_NOT_CREATED;

const char* const NvItemFileNames[NV_FILE_MAX][2] = {
    {"/NV/nv_system_0.cfg", "/NV/nv_system_1.cfg"},
    {"/NV/nv_windows_0.cfg", "/NV/nv_windows_1.cfg"},
    {"/NV/nv_psh_0.cfg", "/NV/nv_psh_1.cfg"},
};

// Item ranges of the three files.
struct NvFileRange {
  UINT32 intFirst, intLast, strFirst, strLast, longFirst, longLast;
};
static const NvFileRange kFileRange[NV_FILE_MAX] = {
    {0, 449, 0, 204, 0, 0},
    {450, 1115, 205, 264, 1, 10},
    {1116, 1494, 265, 359, 11, 19},
};

static UINT32 FileIntCount(int f) { return kFileRange[f].intLast - kFileRange[f].intFirst + 1; }
static UINT32 FileStrCount(int f) { return kFileRange[f].strLast - kFileRange[f].strFirst + 1; }
static UINT32 FileLongCount(int f) { return kFileRange[f].longLast - kFileRange[f].longFirst + 1; }
UINT32 _NvFileLength(int f) {
  return FileIntCount(f) * 4 + FileStrCount(f) * NV_STR_LEN_MAX +
         FileLongCount(f) * NV_LONGSTR_LEN_MAX + 8;
}

void _NvFileRegions(int f, UINT32* pIntBytes, UINT32* pStrBytes, UINT32* pLongBytes) {
  *pIntBytes = FileIntCount(f) * 4;
  *pStrBytes = FileStrCount(f) * NV_STR_LEN_MAX;
  *pLongBytes = FileLongCount(f) * NV_LONGSTR_LEN_MAX;
}

// Per-file state: the image as last written, its age counter, change mark.
constexpr UINT32 NV_FILE_LEN_MAX = 107792;  // the system file, the largest
static auto& gFileImage() {
  static auto& table = NvTable<UINT8[NV_FILE_MAX][NV_FILE_LEN_MAX]>();
  return table;
}
static UINT32 gFileAge[NV_FILE_MAX];
static BOOL gFileChanged[NV_FILE_MAX];
static BOOL gFileImageValid[NV_FILE_MAX];

// ---- Media bit maps -----------------------------------------------------------
static UINT8 nvIntFlashMap[187], nvStrFlashMap[46], nvLongStrFlashMap[3];
static UINT8 nvIntModemMap[187], nvStrModemMap[46], nvLongStrModemMap[3];

// Item lists, each ended by the kind's maximum id.
static const UINT32 kFlashIntItems[] = {NV_SI_SLIENT_BOOT, NV_SI_SYSTEM_DEBUG_LEVEL,
                                        NV_SI_UPLOAD_DISABLED, NVID_INT_ITEM_MAX};
static const UINT32 kFlashStrItems[] = {NV_SI_RC2_SALES_CODE, NVID_STR_ITEM_MAX};
static const UINT32 kFlashLongStrItems[] = {NVID_LONGSTR_ITEM_MAX};
static const UINT32 kModemIntItems[] = {NV_SI_PRODUCT_INFO_I, NVID_INT_ITEM_MAX};
static const UINT32 kModemStrItems[] = {NV_SI_PRODUCT_CODE_I, NVID_STR_ITEM_MAX};
static const UINT32 kModemLongStrItems[] = {NVID_LONGSTR_ITEM_MAX};

static void SetBits(UINT8* map, const UINT32* list, UINT32 endId) {
  for (const UINT32* p = list; *p != endId; ++p) map[*p / 8] |= (UINT8)(1u << (7 - *p % 8));
}
static BOOL TestBit(const UINT8* map, UINT32 id) { return (map[id / 8] >> (7 - id % 8)) & 1; }

// Modem table: platform item -> backup-block item, ended by platform item 0.
struct NvModemMap {
  NvIdType type;
  UINT32 nvId;
  int backupItem;
  UINT32 size;
};
static const NvModemMap kModemTable[] = {
    {NV_STR_TYPE, NV_SI_PRODUCT_CODE_I, NV_PRODUCT_CODE_I, 20},
    {NV_INT_TYPE, NV_SI_PRODUCT_INFO_I, NV_PRODUCT_INFO_I, 2},
    {NV_INT_TYPE, 0, -1, 0},
};

// ---- Flash record -----------------------------------------------------------------
constexpr UINT32 NV_FLASH_RECORD_SIZE = 2048;  // 3 integers + 1 string + 8, rounded up
static UINT8 gFlashRecord[NV_FLASH_RECORD_SIZE];
static UINT32 gFlashIndex;
static BOOL gFlashRecordValid;

// ---- Test overrides -------------------------------------------------------------
struct NvOverride {
  BOOL used;
  NvIdType type;
  UINT32 id;
  INT32 intValue;
  char str[NV_STR_LEN_MAX];
};
static NvOverride gOverride[NV_TEST_OVERRIDE_MAX];

static const NvOverride* FindOverride(NvIdType type, UINT32 id) {
  for (const NvOverride& o : gOverride)
    if (o.used && o.type == type && o.id == id) return &o;
  return nullptr;
}

static NvOverride* TakeOverride(NvIdType type, UINT32 id) {
  NvOverride* freeSlot = nullptr;
  for (NvOverride& o : gOverride) {
    if (o.used && o.type == type && o.id == id) return &o;
    if (!o.used && freeSlot == nullptr) freeSlot = &o;
  }
  return freeSlot;
}

BOOL _NvTestOverrideInt(int nvItemId, INT32 value) {
  if ((UINT32)nvItemId > NVID_INT_ITEM_MAX) return FALSE;
  NvOverride* o = TakeOverride(NV_INT_TYPE, (UINT32)nvItemId);
  if (o == nullptr) return FALSE;
  o->used = TRUE, o->type = NV_INT_TYPE, o->id = (UINT32)nvItemId, o->intValue = value;
  return TRUE;
}

BOOL _NvTestOverrideString(int nvItemId, const char* pszValue) {
  if ((UINT32)nvItemId > NVID_STR_ITEM_MAX || pszValue == nullptr) return FALSE;
  NvOverride* o = TakeOverride(NV_STR_TYPE, (UINT32)nvItemId);
  if (o == nullptr) return FALSE;
  o->used = TRUE, o->type = NV_STR_TYPE, o->id = (UINT32)nvItemId;
  std::memset(o->str, 0, sizeof(o->str));
  std::strncpy(o->str, pszValue, sizeof(o->str) - 1);
  return TRUE;
}

void _NvTestClearOverrides() { std::memset(gOverride, 0, sizeof(gOverride)); }

// ---- Lock --------------------------------------------------------------------------
#define NV_DEBUG(...) SysDebugPrintf(SYS_DEBUG_CODE(DBG_NVMGR_ACCESS, MID_NVMGR), __VA_ARGS__)
#define NV_MEDIA_DEBUG(...) SysDebugPrintf(SYS_DEBUG_CODE(DBG_NVMGR_MEDIA, MID_NVMGR), __VA_ARGS__)

// ---- Argument checks (ids are checked as unsigned) ---------------------------------
#define NV_CHECK_INT_ID(id)               \
  REQUIRE_TEXT((id) <= NVID_INT_ITEM_MAX, \
               "(nvItemId >= NVID_ITEM_START) && (nvItemId <= NVID_INT_ITEM_MAX)")
#define NV_CHECK_STR_ID(id)               \
  REQUIRE_TEXT((id) <= NVID_STR_ITEM_MAX, \
               "(nvItemId >= NVID_STR_ITEM_START) && (nvItemId <= NVID_STR_ITEM_MAX)")
#define NV_CHECK_LONGSTR_ID(id)               \
  REQUIRE_TEXT((id) <= NVID_LONGSTR_ITEM_MAX, \
               "(nvItemId >= NVID_LONGSTR_ITEM_START) && (nvItemId <= NVID_LONGSTR_ITEM_MAX)")

BOOL _NvCheckStringArg(const char* pszBuf, UINT32 maxLen, const char* lenText, const char* file,
                       int line) {
  if (pszBuf == nullptr) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "pszBuf != NULL", file, line);
    return FALSE;
  }
  if (std::strlen(pszBuf) > maxLen) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", lenText, file, line);
    return FALSE;
  }
  return TRUE;
}

// ---- Media and files ------------------------------------------------------------------
NvMediaType _NvGetMedia(NvIdType type, UINT32 id) {
  switch (type) {
    case NV_INT_TYPE:
      if (TestBit(nvIntFlashMap, id)) return NV_MEDIA_FLASH;
      if (TestBit(nvIntModemMap, id)) return NV_MEDIA_MODEM;
      return NV_MEDIA_FILESYSTEM;
    case NV_STR_TYPE:
      if (TestBit(nvStrFlashMap, id)) return NV_MEDIA_FLASH;
      if (TestBit(nvStrModemMap, id)) return NV_MEDIA_MODEM;
      return NV_MEDIA_FILESYSTEM;
    case NV_LONGSTR_TYPE:
      if (TestBit(nvLongStrFlashMap, id)) return NV_MEDIA_FLASH;
      if (TestBit(nvLongStrModemMap, id)) return NV_MEDIA_MODEM;
      return NV_MEDIA_FILESYSTEM;
  }
  return NV_MEDIA_FILESYSTEM;
}

NvFileIndex _NvGetFileIndex(NvIdType type, UINT32 id) {
  switch (type) {
    case NV_INT_TYPE:
      if (id == NVID_INT_ITEM_MAX) return NV_FILE_NONE;
      return id < 450 ? NV_SYSTEM_FILE : id > 1115 ? NV_APP_FILE : NV_WINSET_FILE;
    case NV_STR_TYPE:
      if (id == NVID_STR_ITEM_MAX) return NV_FILE_NONE;
      return id < 205 ? NV_SYSTEM_FILE : id > 264 ? NV_APP_FILE : NV_WINSET_FILE;
    case NV_LONGSTR_TYPE:
      if (id == NVID_LONGSTR_ITEM_MAX) return NV_FILE_NONE;
      return id == 0 ? NV_SYSTEM_FILE : id > 10 ? NV_APP_FILE : NV_WINSET_FILE;
  }
  return NV_FILE_NONE;
}

BOOL _NvIsFileChanged(NvFileIndex file) {
  return (file >= 0 && file < NV_FILE_MAX) ? gFileChanged[file] : FALSE;
}

static void MarkChanged(NvIdType type, UINT32 id) {
  NvFileIndex f = _NvGetFileIndex(type, id);
  if (f != NV_FILE_NONE) gFileChanged[f] = TRUE;
}

static void PutLE32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v, p[1] = (UINT8)(v >> 8), p[2] = (UINT8)(v >> 16), p[3] = (UINT8)(v >> 24);
}
static UINT32 GetLE32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

// Lays the file's items from RAM out in file order (everything but the trailer).
void _NvBuildFileItems(int f, UINT8* pImage) {
  const NvFileRange& r = kFileRange[f];
  UINT8* p = pImage;
  for (UINT32 id = r.intFirst; id <= r.intLast; ++id, p += 4) PutLE32(p, (UINT32)nvIntBuf[id]);
  for (UINT32 id = r.strFirst; id <= r.strLast; ++id, p += NV_STR_LEN_MAX)
    std::memcpy(p, szNvStringBuf()[id], NV_STR_LEN_MAX);
  for (UINT32 id = r.longFirst; id <= r.longLast; ++id, p += NV_LONGSTR_LEN_MAX)
    std::memcpy(p, szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX);
}

UINT32 _NvChecksum(const UINT8* pImage, UINT32 len) {
  UINT32 sum = 0;
  for (UINT32 i = 0; i + 4 <= len; i += 4) sum += GetLE32(pImage + i);
  return sum;
}

static void AdvanceAge(int f) { gFileAge[f] = gFileAge[f] >= 1000 ? 0 : gFileAge[f] + 1; }

// Prints how long one item-file operation of the media took, as the
// "Performance Test" line of the manager.
static void PrintFileDuration(const char* op, int f, UINT32 startTick) {
  NV_MEDIA_DEBUG("Performance Test : %s %s %u ms\n", op, NvItemFileNames[f][0],
                 SysGetTick() - startTick);
}

// Stores the file image with a fresh trailer: the whole image, or (size
// not 0) only the item at off and the trailer.
static BOOL WriteFileImage(int f, UINT32 off = 0, UINT32 size = 0) {
  UINT32 len = _NvFileLength(f);
  AdvanceAge(f);
  PutLE32(gFileImage()[f] + len - 8, _NvChecksum(gFileImage()[f], len - 8));
  PutLE32(gFileImage()[f] + len - 4, gFileAge[f]);
  gFileImageValid[f] = TRUE;
  const NvStorageMedia* m = _NvGetStorageMedia();
  const UINT32 start = SysGetTick();
  BOOL ok = size == 0 ? m->writeFile(f, gFileImage()[f], len)
                      : m->writeFileItem(f, gFileImage()[f], len, off, size);
  PrintFileDuration(size == 0 ? "write" : "write item", f, start);
  if (!ok) {
    SysSetLastError(NV_ERR_STORAGE);
    NV_MEDIA_DEBUG("OemNvWriteFileFS: write on %s failed.\n", NvItemFileNames[f][0]);
    return FALSE;
  }
  return TRUE;
}

// Offset of an item inside its file image.
static UINT32 ItemOffset(int f, NvIdType type, UINT32 id) {
  const NvFileRange& r = kFileRange[f];
  switch (type) {
    case NV_INT_TYPE:
      return 4 * (id - r.intFirst);
    case NV_STR_TYPE:
      return FileIntCount(f) * 4 + NV_STR_LEN_MAX * (id - r.strFirst);
    case NV_LONGSTR_TYPE:
      return FileIntCount(f) * 4 + FileStrCount(f) * NV_STR_LEN_MAX +
             NV_LONGSTR_LEN_MAX * (id - r.longFirst);
  }
  return 0;
}

static BOOL FlushFileSystem() {
  BOOL ok = TRUE;
  static UINT8(&scratch)[NV_FILE_LEN_MAX] = NvTable<UINT8[NV_FILE_LEN_MAX]>();
  for (int f = 0; f < NV_FILE_MAX; ++f) {
    if (!gFileChanged[f]) continue;
    UINT32 len = _NvFileLength(f);
    _NvBuildFileItems(f, scratch);
    if (gFileImageValid[f] && gFileAge[f] != 0 &&
        std::memcmp(scratch, gFileImage()[f], len - 8) == 0) {
      NV_MEDIA_DEBUG("OemNvFlushFS :  NOT to WRITE file on %d th file\n", f);
      continue;
    }
    std::memcpy(gFileImage()[f], scratch, len - 8);
    if (!WriteFileImage(f)) {
      ok = FALSE;
      break;
    }
  }
  return ok;
}

// The item's RAM bytes, their size and their offset in the file image.
static UINT32 ItemBytes(int f, NvIdType type, UINT32 id, UINT8* bytes, UINT32* pOff) {
  *pOff = ItemOffset(f, type, id);
  if (type == NV_INT_TYPE) {
    PutLE32(bytes, (UINT32)nvIntBuf[id]);
    return 4;
  }
  if (type == NV_STR_TYPE) {
    std::memcpy(bytes, szNvStringBuf()[id], NV_STR_LEN_MAX);
    return NV_STR_LEN_MAX;
  }
  std::memcpy(bytes, szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX);
  return NV_LONGSTR_LEN_MAX;
}

// Copies the item's RAM bytes into its file's image; TRUE when they
// differed there (or the image had to be built first).
static BOOL PutItemInImage(int f, NvIdType type, UINT32 id) {
  UINT8 bytes[NV_LONGSTR_LEN_MAX];
  UINT32 off;
  UINT32 size = ItemBytes(f, type, id, bytes, &off);
  if (gFileImageValid[f] && std::memcmp(gFileImage()[f] + off, bytes, size) == 0) return FALSE;
  if (!gFileImageValid[f]) _NvBuildFileItems(f, gFileImage()[f]);
  std::memcpy(gFileImage()[f] + off, bytes, size);
  return TRUE;
}

// Write-through: the item and the trailer (the whole pair the first time).
static BOOL WriteThroughFileSystem(NvIdType type, UINT32 id) {
  int f = _NvGetFileIndex(type, id);
  if (f == NV_FILE_NONE) return TRUE;  // RAM only
  if (!PutItemInImage(f, type, id)) return TRUE;
  UINT8 bytes[NV_LONGSTR_LEN_MAX];
  UINT32 off;
  UINT32 size = ItemBytes(f, type, id, bytes, &off);
  if (!WriteFileImage(f, off, size)) {
    NV_MEDIA_DEBUG("OemNvWriteInt: on item %u failed.\n", id);
    return FALSE;
  }
  return TRUE;
}

// ---- Flash items --------------------------------------------------------------------
static void BuildFlashRecord(UINT8* rec, UINT32 index) {
  std::memset(rec, 0, NV_FLASH_RECORD_SIZE);
  PutLE32(rec, index);
  UINT8* p = rec + 4;
  for (const UINT32* it = kFlashIntItems; *it != NVID_INT_ITEM_MAX; ++it, p += 4)
    PutLE32(p, (UINT32)nvIntBuf[*it]);
  for (const UINT32* it = kFlashStrItems; *it != NVID_STR_ITEM_MAX; ++it, p += NV_STR_LEN_MAX)
    std::memcpy(p, szNvStringBuf()[*it], NV_STR_LEN_MAX);
  PutLE32(rec + NV_FLASH_RECORD_SIZE - 4, index);
}

static void LoadFlashRecord(const UINT8* rec) {
  gFlashIndex = GetLE32(rec);
  const UINT8* p = rec + 4;
  for (const UINT32* it = kFlashIntItems; *it != NVID_INT_ITEM_MAX; ++it, p += 4)
    nvIntBuf[*it] = (INT32)GetLE32(p);
  for (const UINT32* it = kFlashStrItems; *it != NVID_STR_ITEM_MAX; ++it, p += NV_STR_LEN_MAX) {
    std::memcpy(szNvStringBuf()[*it], p, NV_STR_LEN_MAX);
    szNvStringBuf()[*it][NV_STR_LEN_MAX - 1] = '\0';
  }
}

UINT32 _NvFlashRecordItemEnd() {
  UINT32 end = 4;
  for (const UINT32* it = kFlashIntItems; *it != NVID_INT_ITEM_MAX; ++it) end += 4;
  for (const UINT32* it = kFlashStrItems; *it != NVID_STR_ITEM_MAX; ++it) end += NV_STR_LEN_MAX;
  for (const UINT32* it = kFlashLongStrItems; *it != NVID_LONGSTR_ITEM_MAX; ++it)
    end += NV_LONGSTR_LEN_MAX;
  return end;
}

// The flash items have slots in the system item file, which a flush fills
// from RAM like every other slot of it. Before the ring's block is erased
// under its last record they are written there, so that a power cut before
// the next record is whole leaves them in the file (the start-up takes them
// from it when the ring is empty).
static BOOL SaveFlashItemsInSystemFile() {
  BOOL changed = FALSE;
  for (const UINT32* it = kFlashIntItems; *it != NVID_INT_ITEM_MAX; ++it)
    changed = PutItemInImage(NV_SYSTEM_FILE, NV_INT_TYPE, *it) || changed;
  for (const UINT32* it = kFlashStrItems; *it != NVID_STR_ITEM_MAX; ++it)
    changed = PutItemInImage(NV_SYSTEM_FILE, NV_STR_TYPE, *it) || changed;
  for (const UINT32* it = kFlashLongStrItems; *it != NVID_LONGSTR_ITEM_MAX; ++it)
    changed = PutItemInImage(NV_SYSTEM_FILE, NV_LONGSTR_TYPE, *it) || changed;
  return !changed || WriteFileImage(NV_SYSTEM_FILE);
}

static BOOL FlushFlash() {
  static UINT8 rec[NV_FLASH_RECORD_SIZE];
  // Unchanged items write nothing: compare with the last record.
  if (gFlashRecordValid) {
    BuildFlashRecord(rec, gFlashIndex);
    if (std::memcmp(rec, gFlashRecord, NV_FLASH_RECORD_SIZE) == 0) return TRUE;
  }
  BuildFlashRecord(rec, gFlashIndex + 1);
  if (_NvGetStorageMedia()->flashWriteErasesLastRecord(NV_FLASH_RECORD_SIZE) &&
      !SaveFlashItemsInSystemFile())
    NV_MEDIA_DEBUG("__OemNvFlushFlash: flash items not saved in %s before the erase\n",
                   NvItemFileNames[NV_SYSTEM_FILE][0]);
  NV_MEDIA_DEBUG("__OemNvFlushFlash: Before Write NV to flash(0x%x) length(%u)\n", 0x6400000u,
                 NV_FLASH_RECORD_SIZE);
  if (!_NvGetStorageMedia()->writeFlashRecord(rec, NV_FLASH_RECORD_SIZE)) {
    SysSetLastError(NV_ERR_STORAGE);
    NV_MEDIA_DEBUG("__OemNvFlushFlash: Failed.\n");
    return FALSE;
  }
  gFlashIndex++;
  std::memcpy(gFlashRecord, rec, NV_FLASH_RECORD_SIZE);
  gFlashRecordValid = TRUE;
  return TRUE;
}

// ---- Modem items ----------------------------------------------------------------------
static const NvModemMap* FindModem(NvIdType type, UINT32 id) {
  for (const NvModemMap* m = kModemTable; m->backupItem != -1; ++m)
    if (m->type == type && m->nvId == id) return m;
  return nullptr;
}

static INT32 GetIntModem(UINT32 id) {
  const NvModemMap* m = FindModem(NV_INT_TYPE, id);
  if (m == nullptr) {
    _SysSaveAssertMsg("__OemNvGetIntModem: __OemNvSearchModemID(modem:%u) failed\n", id);
    ASSERT_TEXT(FALSE, "modemId != -1");
    return 0;
  }
  if (m->backupItem != NV_PRODUCT_INFO_I) return 0;
  UINT8 b[2];
  if (!_NvGetStorageMedia()->readBackupItem(NV_PRODUCT_INFO_I, b, 2)) {
    NV_MEDIA_DEBUG("__OemNvGetIntModem: Flash_Read_NV_Data() fail!! modemId(%d)\n",
                   NV_PRODUCT_INFO_I);
    return -1;
  }
  return (INT32)(UINT16)(b[0] | b[1] << 8);
}

static void GetStringModem(UINT32 id, char* pszBuf) {
  const NvModemMap* m = FindModem(NV_STR_TYPE, id);
  if (m == nullptr) {
    _SysSaveAssertMsg("__OemNvGetStringModem: __OemNvSearchModemID(modem:%u) failed\n", id);
    ASSERT_TEXT(FALSE, "modemId != -1");
    return;
  }
  char buf[NV_STR_LEN_MAX] = {};
  if (!_NvGetStorageMedia()->readBackupItem(m->backupItem, (UINT8*)buf, m->size)) {
    NV_MEDIA_DEBUG("__OemNvGetStringModem: Flash_Read_NV_Data() fail!! modemId(%d)\n",
                   m->backupItem);
    return;
  }
  buf[NV_STR_LEN_MAX - 1] = '\0';
  std::memcpy(pszBuf, buf, std::strlen(buf) + 1);
}

static BOOL WriteIntModem(UINT32 id, INT32 value) {
  const NvModemMap* m = FindModem(NV_INT_TYPE, id);
  if (!REQUIRE_TEXT(m != nullptr, "modemId != -1")) return FALSE;
  if (m->backupItem != NV_PRODUCT_INFO_I) return TRUE;
  UINT8 b[2] = {(UINT8)value, (UINT8)(value >> 8)};
  if (!_NvGetStorageMedia()->writeBackupItem(NV_PRODUCT_INFO_I, b, 2)) {
    NV_MEDIA_DEBUG("__OemNvWriteIntModem: Flash_Write_NV_Data() fail!! modemId(%d), value(%d)\n",
                   NV_PRODUCT_INFO_I, (int)value);
    return FALSE;
  }
  return TRUE;
}

static BOOL WriteStringModem(UINT32 id, const char* pszBuf) {
  const NvModemMap* m = FindModem(NV_STR_TYPE, id);
  if (!REQUIRE_TEXT(m != nullptr, "modemId != -1")) return FALSE;
  char buf[NV_STR_LEN_MAX] = {};
  std::strncpy(buf, pszBuf, NV_STR_LEN_MAX - 1);
  if (!_NvGetStorageMedia()->writeBackupItem(m->backupItem, (const UINT8*)buf, m->size)) {
    NV_MEDIA_DEBUG("__OemNvWriteStringModem: Flash_Write_NV_Data() fail!! modemId(%d), value(%s)\n",
                   m->backupItem, buf);
    return FALSE;
  }
  return TRUE;
}

// ---- Secrets --------------------------------------------------------------------------
BOOL _NvIsSecretItem(NvIdType type, UINT32 id) {
  return type == NV_STR_TYPE && (id == NV_SI_PHONELOCK_PASSWD || id == NV_SI_PROTO_USER_PASSWD);
}

// ---- Gets ---------------------------------------------------------------------------------
INT32 NvGetInt(int nvItemId) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_INT_ID(id)) return -1;
  if (const NvOverride* o = FindOverride(NV_INT_TYPE, id)) return o->intValue;
  NvLock lock;
  NV_DEBUG("NvGetInt: id(%u)\n", id);
  switch (_NvGetMedia(NV_INT_TYPE, id)) {
    case NV_MEDIA_FILESYSTEM:
    case NV_MEDIA_FLASH:
      return nvIntBuf[id];
    case NV_MEDIA_MODEM:
      return GetIntModem(id);
    default:
      NEVER_GET_HERE();
      return 0;
  }
}

void NvGetString(int nvItemId, char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_STR_ID(id)) return;
  if (!REQUIRE(pszBuf != NULL)) return;
  if (const NvOverride* o = FindOverride(NV_STR_TYPE, id)) {
    std::memcpy(pszBuf, o->str, std::strlen(o->str) + 1);
    return;
  }
  NvLock lock;
  NV_DEBUG("NvGetString: id(%u)\n", id);
  if (_NvGetMedia(NV_STR_TYPE, id) == NV_MEDIA_MODEM) {
    GetStringModem(id, pszBuf);
    return;
  }
  std::memcpy(pszBuf, szNvStringBuf()[id], std::strlen(szNvStringBuf()[id]) + 1);
}

void NvGetLongString(int nvItemId, char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_LONGSTR_ID(id)) return;
  if (!REQUIRE(pszBuf != NULL)) return;
  NvLock lock;
  NV_DEBUG("NvGetLongString: id(%u)\n", id);
  // No long string lives on the modem medium; a get there leaves the buffer.
  if (_NvGetMedia(NV_LONGSTR_TYPE, id) == NV_MEDIA_MODEM) return;
  std::memcpy(pszBuf, szNvLongStringBuf[id], std::strlen(szNvLongStringBuf[id]) + 1);
}

// ---- Sets (RAM and change mark) ---------------------------------------------------------
// Stores an integer; TRUE when the value changed.
static BOOL StoreInt(UINT32 id, INT32 value) {
  if (nvIntBuf[id] == value) return FALSE;
  nvIntBuf[id] = value;
  return TRUE;
}

// Stores a string into a slot of `slotSize` bytes, cut to slotSize - 1
// characters and NUL-padded; TRUE when the slot changed.
static BOOL StoreString(char* slot, UINT32 slotSize, const char* pszValue) {
  char buf[NV_LONGSTR_LEN_MAX];
  std::memset(buf, 0, slotSize);
  UINT32 n = (UINT32)std::strlen(pszValue);
  if (n > slotSize - 1) n = slotSize - 1;
  std::memcpy(buf, pszValue, n);
  if (std::memcmp(slot, buf, slotSize) == 0) return FALSE;
  std::memcpy(slot, buf, slotSize);
  return TRUE;
}

// The value a string item really stores: the phone-lock code becomes its
// salted derivation (NvLockCode.cpp). NULL when it cannot be derived: the
// set then fails instead of storing the code itself.
static const char* StoredForm(UINT32 id, const char* pszBuf, char* scratch, UINT32 cap) {
  if (id == NV_SI_PHONELOCK_PASSWD) return _NvLockCodeStoredForm(pszBuf, scratch, cap);
  return pszBuf;
}

BOOL _NvSetIntNoLock(UINT32 id, INT32 value) {
  switch (_NvGetMedia(NV_INT_TYPE, id)) {
    case NV_MEDIA_MODEM:
      return FALSE;
    case NV_MEDIA_FLASH:
      StoreInt(id, value);
      return TRUE;
    default:
      if (StoreInt(id, value)) MarkChanged(NV_INT_TYPE, id);
      return TRUE;
  }
}

BOOL _NvSetStringNoLock(UINT32 id, const char* pszBuf) {
  char scratch[NV_STR_LEN_MAX];
  const char* value = StoredForm(id, pszBuf, scratch, sizeof(scratch));
  if (value == nullptr) return FALSE;
  switch (_NvGetMedia(NV_STR_TYPE, id)) {
    case NV_MEDIA_MODEM:
      return FALSE;
    case NV_MEDIA_FLASH:
      StoreString(szNvStringBuf()[id], NV_STR_LEN_MAX, value);
      return TRUE;
    default:
      if (StoreString(szNvStringBuf()[id], NV_STR_LEN_MAX, value)) MarkChanged(NV_STR_TYPE, id);
      return TRUE;
  }
}

static BOOL SetLongStringNoLock(UINT32 id, const char* pszBuf) {
  switch (_NvGetMedia(NV_LONGSTR_TYPE, id)) {
    case NV_MEDIA_MODEM:
      return FALSE;
    case NV_MEDIA_FLASH:
      StoreString(szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX, pszBuf);
      return TRUE;
    default:
      if (StoreString(szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX, pszBuf))
        MarkChanged(NV_LONGSTR_TYPE, id);
      return TRUE;
  }
}

BOOL NvSetInt(int nvItemId, INT32 value) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_INT_ID(id)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvSetInt: id(%u) value(%d)\n", id, (int)value);
  return _NvSetIntNoLock(id, value);
}

BOOL NvSetString(int nvItemId, const char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_STR_ID(id)) return FALSE;
  if (!NV_CHECK_STR_ARG(pszBuf)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvSetString: id(%u)\n", id);
  return _NvSetStringNoLock(id, pszBuf);
}

BOOL NvSetLongString(int nvItemId, const char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_LONGSTR_ID(id)) return FALSE;
  if (!NV_CHECK_LONGSTR_ARG(pszBuf)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvSetLongString: id(%u)\n", id);
  return SetLongStringNoLock(id, pszBuf);
}

// ---- Flush and write-through -------------------------------------------------------------
BOOL _NvFlushNoLock() {
  // The storage result is reported through the last error, not returned.
  FlushFileSystem();
  FlushFlash();
  return TRUE;
}

BOOL NvFlush() {
  NvLock lock;
  NV_DEBUG("NvFlush\n");
  return _NvFlushNoLock();
}

BOOL NvWriteInt(int nvItemId, INT32 value) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_INT_ID(id)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvWriteInt: id(%u) value(%d)\n", id, (int)value);
  switch (_NvGetMedia(NV_INT_TYPE, id)) {
    case NV_MEDIA_MODEM:
      return WriteIntModem(id, value);
    case NV_MEDIA_FLASH:
      StoreInt(id, value);
      return FlushFlash();
    default:
      StoreInt(id, value);
      return WriteThroughFileSystem(NV_INT_TYPE, id);
  }
}

BOOL NvWriteString(int nvItemId, const char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_STR_ID(id)) return FALSE;
  if (!NV_CHECK_STR_ARG(pszBuf)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvWriteString: id(%u)\n", id);
  char scratch[NV_STR_LEN_MAX];
  const char* value = StoredForm(id, pszBuf, scratch, sizeof(scratch));
  if (value == nullptr) return FALSE;
  switch (_NvGetMedia(NV_STR_TYPE, id)) {
    case NV_MEDIA_MODEM:
      return WriteStringModem(id, value);
    case NV_MEDIA_FLASH:
      StoreString(szNvStringBuf()[id], NV_STR_LEN_MAX, value);
      return FlushFlash();
    default:
      StoreString(szNvStringBuf()[id], NV_STR_LEN_MAX, value);
      return WriteThroughFileSystem(NV_STR_TYPE, id);
  }
}

BOOL NvWriteLongString(int nvItemId, const char* pszBuf) {
  UINT32 id = (UINT32)nvItemId;
  if (!NV_CHECK_LONGSTR_ID(id)) return FALSE;
  if (!NV_CHECK_LONGSTR_ARG(pszBuf)) return FALSE;
  NvLock lock;
  NV_DEBUG("NvWriteLongString: id(%u)\n", id);
  switch (_NvGetMedia(NV_LONGSTR_TYPE, id)) {
    case NV_MEDIA_FLASH:
      StoreString(szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX, pszBuf);
      return FlushFlash();
    case NV_MEDIA_FILESYSTEM:
      StoreString(szNvLongStringBuf[id], NV_LONGSTR_LEN_MAX, pszBuf);
      return WriteThroughFileSystem(NV_LONGSTR_TYPE, id);
    default:
      return FALSE;
  }
}

BOOL NvReset(int level) {
  NvLock lock;
  NV_DEBUG("NvReset: level(%d)\n", level);
  return OemNvReset();
}

// ---- Media initialisation -------------------------------------------------------------
static void LoadFile(int f) {
  UINT32 len = _NvFileLength(f);
  static UINT8(&image)[NV_FILE_LEN_MAX] = NvTable<UINT8[NV_FILE_LEN_MAX]>();
  gFileAge[f] = 0;
  gFileImageValid[f] = FALSE;
  std::memset(gFileImage()[f], 0, sizeof(gFileImage()[f]));
  const UINT32 start = SysGetTick();
  const BOOL read = _NvGetStorageMedia()->readFile(f, image, len);
  PrintFileDuration("read", f, start);
  if (!read) {
    NV_MEDIA_DEBUG("OemNvInitFS : Failed to open %s", NvItemFileNames[f][0]);
    return;  // the items stay zero until the first flush writes the pair
  }
  if (_NvChecksum(image, len - 8) != GetLE32(image + len - 8)) {
    NV_MEDIA_DEBUG("OemNvSelectFile: on %s failed. File is crashed.\n", NvItemFileNames[f][0]);
    return;
  }
  const NvFileRange& r = kFileRange[f];
  const UINT8* p = image;
  for (UINT32 id = r.intFirst; id <= r.intLast; ++id, p += 4) nvIntBuf[id] = (INT32)GetLE32(p);
  for (UINT32 id = r.strFirst; id <= r.strLast; ++id, p += NV_STR_LEN_MAX) {
    std::memcpy(szNvStringBuf()[id], p, NV_STR_LEN_MAX);
    szNvStringBuf()[id][NV_STR_LEN_MAX - 1] = '\0';
  }
  for (UINT32 id = r.longFirst; id <= r.longLast; ++id, p += NV_LONGSTR_LEN_MAX) {
    std::memcpy(szNvLongStringBuf[id], p, NV_LONGSTR_LEN_MAX);
    szNvLongStringBuf[id][NV_LONGSTR_LEN_MAX - 1] = '\0';
  }
  std::memcpy(gFileImage()[f], image, len);
  gFileImageValid[f] = TRUE;
}

static int CountRows(const NvStrIdType* table) {
  int n = 0;
  while (table[n].pszName != nullptr) ++n;
  return n;
}

void _NvInitMedia() {
  std::memset(nvIntFlashMap, 0, sizeof(nvIntFlashMap));
  std::memset(nvStrFlashMap, 0, sizeof(nvStrFlashMap));
  std::memset(nvLongStrFlashMap, 0, sizeof(nvLongStrFlashMap));
  std::memset(nvIntModemMap, 0, sizeof(nvIntModemMap));
  std::memset(nvStrModemMap, 0, sizeof(nvStrModemMap));
  std::memset(nvLongStrModemMap, 0, sizeof(nvLongStrModemMap));
  SetBits(nvIntFlashMap, kFlashIntItems, NVID_INT_ITEM_MAX);
  SetBits(nvStrFlashMap, kFlashStrItems, NVID_STR_ITEM_MAX);
  SetBits(nvLongStrFlashMap, kFlashLongStrItems, NVID_LONGSTR_ITEM_MAX);
  SetBits(nvIntModemMap, kModemIntItems, NVID_INT_ITEM_MAX);
  SetBits(nvStrModemMap, kModemStrItems, NVID_STR_ITEM_MAX);
  SetBits(nvLongStrModemMap, kModemLongStrItems, NVID_LONGSTR_ITEM_MAX);

  int nCount = CountRows(NvStrIdSysTable);
  if (nCount != NV_SYS_TABLE_COUNT) {
    NV_MEDIA_DEBUG("Nvitem Index & NvStrIdSysTable mismatch !\n");
    _SysSaveAssertMsg("Nvitem Index & NvStrIdSysTable mismatch ! \n");
    ASSERT((nCount == (NVID_INT_SYSTEM_END + NVID_STR_SYSTEM_END)));
  }
  nCount = CountRows(NvStrIdAppTable);
  if (nCount != NV_APP_TABLE_COUNT) {
    NV_MEDIA_DEBUG("Nvitem Index & NvStrIdAppTable mismatch !\n");
    _SysSaveAssertMsg("Nvitem Index & NvStrIdAppTable mismatch ! \n");
    ASSERT((nCount == ((NVID_INT_APP_END - NVID_INT_APP_START - 1) +
                       (NVID_STR_APP_END - NVID_STR_APP_START - 1))));
  }

  std::memset(nvIntBuf, 0, sizeof(nvIntBuf));
  std::memset(szNvStringBuf(), 0, sizeof(szNvStringBuf()));
  std::memset(szNvLongStringBuf, 0, sizeof(szNvLongStringBuf));
  for (int f = 0; f < NV_FILE_MAX; ++f) LoadFile(f);

  // Flash items: the last complete record. Without one, the values the
  // system item file holds for them when it was read whole (a power cut
  // came while the ring's block was erased under its last record), else a
  // factory reset.
  gFlashRecordValid = FALSE;
  gFlashIndex = 0;
  static UINT8 rec[NV_FLASH_RECORD_SIZE];
  if (_NvGetStorageMedia()->readFlashRecord(rec, NV_FLASH_RECORD_SIZE) &&
      GetLE32(rec) != 0xFFFFFFFFu && GetLE32(rec) == GetLE32(rec + NV_FLASH_RECORD_SIZE - 4)) {
    LoadFlashRecord(rec);
    std::memcpy(gFlashRecord, rec, NV_FLASH_RECORD_SIZE);
    gFlashRecordValid = TRUE;
  } else if (gFileImageValid[NV_SYSTEM_FILE]) {
    NV_MEDIA_DEBUG("__OemNvInitFlash: No Data in NV flash, flash items taken from %s\n",
                   NvItemFileNames[NV_SYSTEM_FILE][0]);
    FlushFlash();
  } else {
    NV_MEDIA_DEBUG("__OemNvInitFlash: No Data in NV flash, Erase Flash And Set to default value\n");
    OemNvReset();
  }

  // Modem items are read from the backup block on every get.
  for (const NvModemMap* m = kModemTable; m->backupItem != -1; ++m) {
    if (m->type == NV_INT_TYPE)
      nvIntBuf[m->nvId] = 0;
    else
      std::memset(szNvStringBuf()[m->nvId], 0, NV_STR_LEN_MAX);
  }
}

void _NvShutdownMedia() {
  for (int f = 0; f < NV_FILE_MAX; ++f) gFileImageValid[f] = FALSE;
  gFlashRecordValid = FALSE;
}

void _NvClearChangeMarks() {
  for (int f = 0; f < NV_FILE_MAX; ++f) gFileChanged[f] = FALSE;
}

void NvReinitialize() {
  NvLock lock;
  _NvInitMedia();
}

// ---- Porting-layer entry points -------------------------------------------------------
void OemNvWriteNetworkMode(int mode) {
  if (mode < 0) {
    NV_DEBUG("Error in writing the networkMode(%d)\n", mode);
    return;
  }
  NvWriteInt(NV_SI_NETWORK_MODE, mode);
  NV_DEBUG("networkMode : %d\n", mode);
}

void OemNvWritePoweronAttachMode(int value) {
  if (value != 0 && value != 1) {
    NV_DEBUG("Error in writing PoweronAttachMode(%d)\n", value);
    return;
  }
  NvWriteInt(NV_SI_POWERON_ATTACH, value);
  NV_DEBUG("PoweronAttachMode(%d)  1:Enable  0:Disable\n", value);
}

NvPacketReceiveCallback __NvRegisterPacketReceiveCallback(NvPacketReceiveCallback callback) {
  return callback;
}
