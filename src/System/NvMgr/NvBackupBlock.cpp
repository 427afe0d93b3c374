// The NAND backup block with its write journal (see NvBackup.h): the item
// table, reading the block once a journal left behind is applied, and the
// read-modify-write of one item through the journal. A fresh header (no magic yet) is zero-filled
// apart from its magic and item bits, so no stray heap bytes reach the NAND. The block's working
// buffers are static and guarded by the mutex "NvBackupMutex", created on first use once the OS
// layer is up (before that there is one flow of control and nothing to exclude): callers from other
// tasks (factory tests, calibration) never share a half-built image. Relies on the raw NAND access
// (NandFlash.h), the OS layer, the system base and the factory calibration checksum (rfcal.h).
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

// A block's trailer (magic, generation, sum, inverted generation) at 0x1A00.
struct Trailer {
  UINT32 magic, generation, sum, check;
};

BOOL ReadTrailer(UINT32 addr, Trailer* t) {
  UINT8 tr[16];
  if (Flash_Read_Data(tr, addr + NV_BACKUP_SIZE, sizeof(tr)) != 0) return FALSE;
  t->magic = GetLE32(tr), t->generation = GetLE32(tr + 4);
  t->sum = GetLE32(tr + 8), t->check = GetLE32(tr + 12);
  return TRUE;
}

// TRUE when the trailer of that magic closes img: the image was written
// whole before its trailer was.
BOOL Closes(const Trailer& t, UINT32 magic, const UINT8* img) {
  return t.magic == magic && t.check == ~t.generation && t.sum == Sum(img) &&
         GetLE32(img) == NV_BACKUP_MAGIC;
}

BOOL EraseBlockOf(UINT32 addr) {
  if (Flash_Erase(addr / kBlockSize, 1) == 0) return TRUE;
  NVB_DEBUG("Flash_Write_NV_Data: erase of block %u failed\n", addr / kBlockSize);
  return FALSE;
}

// Erases block 1986 and programs img at 0xF840000; 1 when it reads back.
int ProgramBlock(const UINT8* img) {
  static UINT8 back[NV_BACKUP_SIZE];
  if (!EraseBlockOf(NV_BACKUP_ADDR)) return -1;
  if (Flash_Write_Data(img, NV_BACKUP_ADDR, NV_BACKUP_SIZE) != 0) return -1;
  if (Flash_Read_Data(back, NV_BACKUP_ADDR, NV_BACKUP_SIZE) != 0) return -1;
  return std::memcmp(back, img, NV_BACKUP_SIZE) == 0 ? 1 : -1;
}

// Finishes what block 1987 holds: a whole journal is programmed into block
// 1986; a copy of the former layout newer than the block (or the block
// without a trailer of its own) is taken over; then block 1987 is erased.
// An erased block 1987 costs one sector read. FALSE when block 1986 could
// not be brought up to date (the journal stays for the next access).
BOOL Recover() {
  static UINT8 img[NV_BACKUP_SIZE];
  Trailer t = {0, 0, 0, 0};
  // An unreadable trailer is a journal cut while it was being programmed.
  if (ReadTrailer(NV_BACKUP_JOURNAL_ADDR, &t) && t.magic == 0xFFFFFFFFu) {
    UINT8 first[4];
    if (Flash_Read_Data(first, NV_BACKUP_JOURNAL_ADDR, 4) == 0 && GetLE32(first) == 0xFFFFFFFFu)
      return TRUE;
  }
  BOOL whole = Flash_Read_Data(img, NV_BACKUP_JOURNAL_ADDR, NV_BACKUP_SIZE) == 0;
  BOOL apply = FALSE;
  if (whole && Closes(t, NV_BACKUP_JOURNAL_MAGIC, img)) {
    NVB_DEBUG("Flash_Read_NV_Data: the journal of an unfinished write is applied\n");
    apply = TRUE;
  } else if (whole && Closes(t, NV_BACKUP_FORMER_MAGIC, img)) {
    // The former layout's copy B; copy A (here) wins only with a trailer of
    // its own and a later generation.
    static UINT8 a[NV_BACKUP_SIZE];
    Trailer ta;
    BOOL aNewer = Flash_Read_Data(a, NV_BACKUP_ADDR, NV_BACKUP_SIZE) == 0 &&
                  ReadTrailer(NV_BACKUP_ADDR, &ta) && Closes(ta, NV_BACKUP_FORMER_MAGIC, a) &&
                  (INT32)(ta.generation - t.generation) > 0;
    NVB_DEBUG("Flash_Read_NV_Data: the former second copy is %s\n",
              aNewer ? "older than the block: dropped" : "taken over");
    apply = !aNewer;
  }
  if (apply && ProgramBlock(img) != 1) return FALSE;
  EraseBlockOf(NV_BACKUP_JOURNAL_ADDR);
  return TRUE;
}

// Loads the block into img after finishing a journal; FALSE on a failure.
BOOL Load(UINT8* img) {
  return Recover() && Flash_Read_Data(img, NV_BACKUP_ADDR, NV_BACKUP_SIZE) == 0;
}

BOOL HasMagic(const UINT8* img) { return GetLE32(img) == NV_BACKUP_MAGIC; }

// Writes img as the block: journal, block, then the journal erased. When
// the journal cannot be written the block is still written (as the baseband
// would write it), without the protection.
int Commit(const UINT8* img) {
  static UINT8 tr[kTrailerSize];
  std::memset(tr, 0xFF, sizeof(tr));
  PutLE32(tr, NV_BACKUP_JOURNAL_MAGIC);
  PutLE32(tr + 4, 0);
  PutLE32(tr + 8, Sum(img));
  PutLE32(tr + 12, ~0u);
  BOOL journal = EraseBlockOf(NV_BACKUP_JOURNAL_ADDR) &&
                 Flash_Write_Data(img, NV_BACKUP_JOURNAL_ADDR, NV_BACKUP_SIZE) == 0 &&
                 Flash_Write_Data(tr, NV_BACKUP_JOURNAL_ADDR + NV_BACKUP_SIZE, sizeof(tr)) == 0;
  if (!journal) NVB_DEBUG("Flash_Write_NV_Data: no journal; the block is written without it\n");
  int r = ProgramBlock(img);
  // A journal left after a failed program is applied at the next access.
  if (r == 1 && journal) EraseBlockOf(NV_BACKUP_JOURNAL_ADDR);
  return r;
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
  if (!Load(gImg) || !HasMagic(gImg) || ItemBitSet(gImg, item)) return -1;
  std::memcpy(pBuf, gImg + NvBackupItemOffset(item), nv_backup_item_info_table[item].item_size);
  return 1;
}

int Flash_Write_NV_Data(const void* pBuf, int item) {
  if (!REQUIRE(ValidItem(item) && pBuf != NULL)) return -1;
  BackupLock lock;
  if (!Load(gImg)) return -1;
  if (!HasMagic(gImg)) {
    // Fresh header: every item absent, everything else zero.
    std::memset(gImg, 0, NV_BACKUP_SIZE);
    PutLE32(gImg, NV_BACKUP_MAGIC);
    for (int w = 0; w < 10; ++w) PutLE32(gImg + 4 + 4 * w, 0xFFFFFFFFu);
  }
  SetItemBit(gImg, item, FALSE);
  std::memcpy(gImg + NvBackupItemOffset(item), pBuf, nv_backup_item_info_table[item].item_size);
  return Commit(gImg);
}

int Flash_Remove_NV_Data(int item) {
  if (!REQUIRE(ValidItem(item))) return -1;
  BackupLock lock;
  if (!Load(gImg)) return -1;
  if (!HasMagic(gImg)) return 1;
  SetItemBit(gImg, item, TRUE);
  return Commit(gImg);
}

int Get_All_NV_Data(void* pBuf) {
  if (!REQUIRE(pBuf != NULL)) return -1;
  BackupLock lock;
  if (!Load(gImg)) return -1;
  std::memcpy(pBuf, gImg, NV_BACKUP_SIZE);
  return 1;
}

int GetMagicCodeWriten() {
  BackupLock lock;
  return Load(gImg) && HasMagic(gImg) ? 1 : -1;
}

int GetBackupFlagActive(int item) {
  if (!REQUIRE(ValidItem(item))) return -1;
  BackupLock lock;
  if (!Load(gImg) || !HasMagic(gImg)) return -1;
  return ItemBitSet(gImg, item) ? -1 : 1;
}

int Remove_All_NV_Data() {
  BackupLock lock;
  // The journal first: one left behind would bring the block back.
  BOOL ok = EraseBlockOf(NV_BACKUP_JOURNAL_ADDR);
  if (!EraseBlockOf(NV_BACKUP_ADDR)) ok = FALSE;
  return ok ? 1 : -1;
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

BOOL _NvBackupJournalPresent() {
  BackupLock lock;
  static UINT8 img[NV_BACKUP_SIZE];
  if (Flash_Read_Data(img, NV_BACKUP_JOURNAL_ADDR, NV_BACKUP_SIZE) != 0) return TRUE;
  for (UINT8 b : img)
    if (b != 0xFF) return TRUE;
  Trailer t;
  return !ReadTrailer(NV_BACKUP_JOURNAL_ADDR, &t) || t.magic != 0xFFFFFFFFu;
}
