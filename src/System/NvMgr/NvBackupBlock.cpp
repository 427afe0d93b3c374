// The NAND backup block with its two copies (see NvBackup.h): the item
// table, reading the current copy, and the read-modify-write of one item
// into the other copy. A fresh header (no magic yet) is zero-filled apart
// from its magic and item bits, so no stray heap bytes reach the NAND.
// The block's working buffers are static and guarded by the mutex
// "NvBackupMutex", created on first use once the OS layer is up (before
// that there is one flow of control and nothing to exclude): callers from
// other tasks (factory tests, calibration) never share a half-built image.
// Relies on the raw NAND access (NandFlash.h), the OS layer, the system
// base and the factory calibration checksum (rfcal.h).
#include <cstring>

#include "NandFlash.h"
#include "NvBackup.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "rfcal.h"

#define NVB_DEBUG(...) SysDebugPrintf(SYS_DEBUG_CODE(DBG_NVMGR_MEDIA, MID_NVMGR), __VA_ARGS__)

// Item k's stored bit is bit k % 32 of item word k / 32 of the header.
#define NV_BACKUP_ITEM_INFO_(item, size, name) {(item), (size), (item) / 32, (item) % 32},
const nv_backup_item_info_type nv_backup_item_info_table[NV_MAX_ITEM] = {
    NV_BACKUP_ITEM_ROWS(NV_BACKUP_ITEM_INFO_)};
#undef NV_BACKUP_ITEM_INFO_

namespace {

// The rows stand in item order without a gap, and the items fit the block
// behind its header.
#define NV_BACKUP_ITEM_NUMBER_(item, size, name) (item),
constexpr int kItemNumbers[] = {NV_BACKUP_ITEM_ROWS(NV_BACKUP_ITEM_NUMBER_)};
#undef NV_BACKUP_ITEM_NUMBER_
#define NV_BACKUP_ITEM_SIZE_(item, size, name) +(size)
constexpr UINT32 kItemBytes = 0 NV_BACKUP_ITEM_ROWS(NV_BACKUP_ITEM_SIZE_);
#undef NV_BACKUP_ITEM_SIZE_
constexpr bool ItemsInOrder() {
  for (int k = 0; k < NV_MAX_ITEM; ++k)
    if (kItemNumbers[k] != k) return false;
  return true;
}
static_assert(ItemsInOrder(), "the backup items' rows are numbered 0, 1, 2, ... in order");
static_assert(NV_BACKUP_HEADER_SIZE + kItemBytes <= NV_BACKUP_SIZE, "the items fit the block");
static_assert(NV_MAX_ITEM <= 32 * 10, "each item has a bit in the header's ten item words");

constexpr UINT32 kBlockSize = 0x20000;

HMutex hBackupMutex = HOBJ_NOT_CREATED;

struct BackupLock {
  BackupLock() {
    if (hBackupMutex == HOBJ_NOT_CREATED &&
        SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_INITIALIZED)
      hBackupMutex = OsCreateMutex("NvBackupMutex");
    if (hBackupMutex != HOBJ_NOT_CREATED && hBackupMutex != INVALID_HOBJ)
      OsAcquireMutex(hBackupMutex);
  }
  ~BackupLock() {
    if (hBackupMutex != HOBJ_NOT_CREATED && hBackupMutex != INVALID_HOBJ)
      OsReleaseMutex(hBackupMutex);
  }
  BackupLock(const BackupLock&) = delete;
  BackupLock& operator=(const BackupLock&) = delete;
};
UINT8 gImg[NV_BACKUP_SIZE];
constexpr UINT32 kTrailerSize = 512;  // one sector; the first 16 bytes carry meaning

struct Copy {
  UINT32 addr;
  BOOL complete;  // image and trailer written and matching
  BOOL legacy;    // copy A with the magic but without a trailer
  UINT32 generation;
};

UINT32 GetLE32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}
void PutLE32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v, p[1] = (UINT8)(v >> 8), p[2] = (UINT8)(v >> 16), p[3] = (UINT8)(v >> 24);
}

UINT32 Sum(const UINT8* img) {
  UINT32 s = 0;
  for (UINT32 i = 0; i < NV_BACKUP_SIZE; i += 4) s += GetLE32(img + i);
  return s;
}

BOOL ValidItem(int item) { return item >= 0 && item < NV_MAX_ITEM; }

// Reads one copy's image into img and classifies it.
BOOL Probe(UINT32 addr, UINT8* img, Copy* c) {
  c->addr = addr;
  c->complete = FALSE;
  c->legacy = FALSE;
  c->generation = 0;
  UINT8 tr[16];
  if (Flash_Read_Data(img, addr, NV_BACKUP_SIZE) != 0) return FALSE;
  if (Flash_Read_Data(tr, addr + NV_BACKUP_SIZE, sizeof(tr)) != 0) return FALSE;
  UINT32 magic = GetLE32(tr), gen = GetLE32(tr + 4), sum = GetLE32(tr + 8), inv = GetLE32(tr + 12);
  if (magic == NV_BACKUP_TRAILER_MAGIC && inv == ~gen && sum == Sum(img) &&
      GetLE32(img) == NV_BACKUP_MAGIC) {
    c->complete = TRUE;
    c->generation = gen;
  } else if (addr == NV_BACKUP_ADDR_A && GetLE32(img) == NV_BACKUP_MAGIC && magic == 0xFFFFFFFFu &&
             gen == 0xFFFFFFFFu) {
    c->legacy = TRUE;
  }
  return TRUE;
}

// Loads the current copy into img (NV_BACKUP_SIZE bytes). Returns FALSE on a
// read failure; *pCur is NULL-like (addr 0) when no copy is in force.
BOOL Current(UINT8* img, Copy* pCur) {
  static UINT8 other[NV_BACKUP_SIZE];
  // A copy that cannot be read (a page cut while being programmed fails its
  // ECC) is simply not in force; only when neither reads is it a failure.
  Copy a, b;
  BOOL readA = Probe(NV_BACKUP_ADDR_A, img, &a);
  BOOL readB = Probe(NV_BACKUP_ADDR_B, other, &b);
  if (!readA && !readB) return FALSE;
  BOOL useB;
  if (a.complete && b.complete)
    useB = (INT32)(b.generation - a.generation) > 0;
  else if (b.complete)
    useB = TRUE;
  else if (a.complete || a.legacy)
    useB = FALSE;
  else {
    pCur->addr = 0;
    pCur->complete = FALSE;
    pCur->legacy = FALSE;
    pCur->generation = 0;
    return TRUE;
  }
  if (useB) {
    std::memcpy(img, other, NV_BACKUP_SIZE);
    *pCur = b;
  } else {
    *pCur = a;
  }
  return TRUE;
}

// Writes img as the new copy: the copy that is not current is erased,
// programmed, and made current by its trailer.
int Commit(const UINT8* img, const Copy& cur) {
  // Copy B first when nothing is in force: a cut inside copy A's image
  // could otherwise leave a header that passes for a factory-written A.
  UINT32 target = cur.addr == NV_BACKUP_ADDR_B ? NV_BACKUP_ADDR_A : NV_BACKUP_ADDR_B;
  UINT32 gen = cur.addr == 0 ? 1 : cur.generation + 1;
  if (Flash_Erase(target / kBlockSize, 1) != 0) {
    NVB_DEBUG("Flash_Write_NV_Data: erase of block %u failed\n", target / kBlockSize);
    return -1;
  }
  if (Flash_Write_Data(img, target, NV_BACKUP_SIZE) != 0) return -1;
  static UINT8 tr[kTrailerSize];
  std::memset(tr, 0xFF, sizeof(tr));
  PutLE32(tr, NV_BACKUP_TRAILER_MAGIC);
  PutLE32(tr + 4, gen);
  PutLE32(tr + 8, Sum(img));
  PutLE32(tr + 12, ~gen);
  if (Flash_Write_Data(tr, target + NV_BACKUP_SIZE, sizeof(tr)) != 0) return -1;
  Copy check;
  static UINT8 back[NV_BACKUP_SIZE];
  if (!Probe(target, back, &check) || !check.complete || check.generation != gen) return -1;
  return 1;
}

BOOL ItemBitSet(const UINT8* img, int item) {
  const nv_backup_item_info_type& r = nv_backup_item_info_table[item];
  return (GetLE32(img + 4 + 4 * r.table_index) >> r.active_bit) & 1;
}

void SetItemBit(UINT8* img, int item, BOOL bSet) {
  const nv_backup_item_info_type& r = nv_backup_item_info_table[item];
  UINT32 w = GetLE32(img + 4 + 4 * r.table_index);
  w = bSet ? (w | (1u << r.active_bit)) : (w & ~(1u << r.active_bit));
  PutLE32(img + 4 + 4 * r.table_index, w);
}

}  // namespace

UINT32 NvBackupItemOffset(int item) {
  UINT32 off = NV_BACKUP_HEADER_SIZE;
  for (int k = 0; k < item && k < NV_MAX_ITEM; ++k) off += nv_backup_item_info_table[k].item_size;
  return off;
}

int Flash_Read_NV_Data(void* pBuf, int item) {
  if (!REQUIRE(ValidItem(item) && pBuf != NULL)) return -1;
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur) || cur.addr == 0) return -1;
  if (ItemBitSet(img, item)) return -1;
  std::memcpy(pBuf, img + NvBackupItemOffset(item), nv_backup_item_info_table[item].item_size);
  return 1;
}

int Flash_Write_NV_Data(const void* pBuf, int item) {
  if (!REQUIRE(ValidItem(item) && pBuf != NULL)) return -1;
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur)) return -1;
  if (cur.addr == 0) {
    // Fresh header: every item absent, everything else zero.
    std::memset(img, 0, NV_BACKUP_SIZE);
    PutLE32(img, NV_BACKUP_MAGIC);
    for (int w = 0; w < 10; ++w) PutLE32(img + 4 + 4 * w, 0xFFFFFFFFu);
  }
  SetItemBit(img, item, FALSE);
  std::memcpy(img + NvBackupItemOffset(item), pBuf, nv_backup_item_info_table[item].item_size);
  return Commit(img, cur);
}

int Flash_Remove_NV_Data(int item) {
  if (!REQUIRE(ValidItem(item))) return -1;
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur)) return -1;
  if (cur.addr == 0) return 1;
  SetItemBit(img, item, TRUE);
  return Commit(img, cur);
}

int Get_All_NV_Data(void* pBuf) {
  if (!REQUIRE(pBuf != NULL)) return -1;
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur)) return -1;
  if (cur.addr == 0) {
    // Nothing in force: the raw bytes of copy A, as the tools would see them.
    if (Flash_Read_Data(img, NV_BACKUP_ADDR_A, NV_BACKUP_SIZE) != 0) return -1;
  }
  std::memcpy(pBuf, img, NV_BACKUP_SIZE);
  return 1;
}

int GetMagicCodeWriten() {
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur) || cur.addr == 0) return -1;
  return GetLE32(img) == NV_BACKUP_MAGIC ? 1 : -1;
}

int GetBackupFlagActive(int item) {
  if (!REQUIRE(ValidItem(item))) return -1;
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur) || cur.addr == 0) return -1;
  return ItemBitSet(img, item) ? -1 : 1;
}

int Remove_All_NV_Data() {
  BackupLock lock;
  int r = 1;
  if (Flash_Erase(NV_BACKUP_ADDR_A / kBlockSize, 1) != 0) r = -1;
  if (Flash_Erase(NV_BACKUP_ADDR_B / kBlockSize, 1) != 0) r = -1;
  return r;
}

// Calibration counts as written when the checksum stored at the factory
// (item 14) equals the one of the kit's live calibration record; a zero
// checksum on either side never matches.
int Get_Sysparm_writen() {
  UINT16 stored = 0;
  if (Flash_Read_NV_Data(&stored, NV_SYSPARM_CHECKSUM) != 1) return -1;
  UINT16 current = 0;
  if (Get_GSMChecksumSysparm(&current) != 1) return -1;
  return stored == current ? 1 : -1;
}

char _NvBackupCurrentCopy(UINT32* pGeneration) {
  BackupLock lock;
  UINT8* img = gImg;
  Copy cur;
  if (!Current(img, &cur) || cur.addr == 0) return 0;
  if (pGeneration) *pGeneration = cur.generation;
  return cur.addr == NV_BACKUP_ADDR_A ? 'A' : 'B';
}
