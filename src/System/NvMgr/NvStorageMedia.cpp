// Device media of the NV item manager (see NvStorage.h): the two-copy item
// files on the main volume, the ring of flash-item records in raw NAND and
// the modem items in the NAND backup block, plus the ini-style text files.
//
// Item files. At start-up the better copy of each pair is chosen by its age
// and checksum and the other one repaired from it. A flush writes the whole
// image to both copies the first time after power-on, later only the
// 2048-byte pieces that changed and the 8-byte trailer. Copy 0 is finished,
// trailer included, before copy 1 is touched, so a power cut leaves at least
// one copy whole: the old one while copy 0 is being written, the new one
// while copy 1 is.
//
// Flash ring. Records of W bytes (index, items, index again) fill the slots
// of the area's one 128 KiB erase block; the block is erased and the ring
// starts over at its first slot when the slot after the write address
// would not fit. That erase takes the last good record with it, which the
// media announce beforehand (flashWriteErasesLastRecord), so the manager
// can put the flash items in safety first.
//
// Relies on the file manager (through NvFileOps), the raw NAND access, the
// backup block (NvBackup.h) and the system base.
#include <cstring>

#include "FileMgr.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "NvInternal.h"
#include "NvStorage.h"

#define NVS_DEBUG(...) SysDebugPrintf(SYS_DEBUG_CODE(DBG_NVMGR_MEDIA, MID_NVMGR), __VA_ARGS__)

namespace {

constexpr UINT32 kPiece = 2048;
constexpr UINT32 kFileMax = 107792;  // the system file, the largest
constexpr UINT32 kEmpty = 0xFFFFFFFFu;

// ---- File operations ------------------------------------------------------------------
BOOL FmExists(const char* p) {
  FmFileAttribute a;
  return FmGetFileAttributes(p, &a);
}
const NvFileOps kFmOps = {FmOpenFile,  FmCreateFile, FmCloseFile,  FmReadFile,
                          FmWriteFile, FmSeekFile,   FmRemoveFile, FmExists};
const NvFileOps* gOps = &kFmOps;

// ---- Item files ---------------------------------------------------------------------
UINT8 gImage[NV_FILE_MAX][kFileMax];  // the file as last written or read
BOOL gImageValid[NV_FILE_MAX];

UINT32 GetLE32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

BOOL ReadAt(HObj h, UINT32 pos, void* buf, UINT32 len) {
  UINT32 got = 0;
  if (!gOps->seek(h, SEEK_SET, (INT32)pos)) return FALSE;
  return gOps->read(h, buf, len, &got) && got == len;
}

BOOL WriteAt(HObj h, UINT32 pos, const void* buf, UINT32 len) {
  return gOps->seek(h, SEEK_SET, (INT32)pos) && gOps->write(h, buf, len);
}

// A copy is good when its stored checksum matches its first L - 8 bytes.
BOOL ReadCopy(HObj h, UINT8* img, UINT32 len) {
  return ReadAt(h, 0, img, len) && _NvChecksum(img, len - 8) == GetLE32(img + len - 8);
}

// TRUE when age a is newer than age b (the counter wraps from 1000 to 0).
BOOL Newer(UINT32 a, UINT32 b) {
  if (a == 0 && b == 1000) return TRUE;
  if (a == 1000 && b == 0) return FALSE;
  return a > b;
}

BOOL WriteWhole(const char* path, const UINT8* img, UINT32 len) {
  HObj h = gOps->open(path, FM_WRITE);
  if (h == INVALID_HOBJ) h = gOps->create(path, FM_WRITE);
  if (h == INVALID_HOBJ) {
    NVS_DEBUG("OemNvWriteFileFS: on %s failed.\n", path);
    return FALSE;
  }
  BOOL ok = WriteAt(h, 0, img, len);
  if (!gOps->close(h)) ok = FALSE;
  if (!ok) NVS_DEBUG("OemNvWriteFileFS: write on %s failed.\n", path);
  return ok;
}

// Chooses the good copy of a pair, repairs the other, and loads the good
// bytes into out. FALSE when the pair cannot be used.
BOOL SelectFile(int f, UINT8* out, UINT32 len) {
  const char* names[2] = {NvItemFileNames[f][0], NvItemFileNames[f][1]};
  if (!gOps->exists(names[0]) && !gOps->exists(names[1])) {
    NVS_DEBUG("OemNvInitFS : Failed to open %s", names[0]);
    for (int c = 0; c < 2; ++c) {
      HObj h = gOps->create(names[c], FM_WRITE);
      if (!CHECK(h != INVALID_HOBJ)) continue;
      gOps->close(h);
      NVS_DEBUG("OemNvInitFS : Suceeded to create %s", names[c]);
    }
    return FALSE;
  }
  HObj h[2];
  for (int c = 0; c < 2; ++c) {
    h[c] = gOps->open(names[c], FM_READ | FM_WRITE);
    if (h[c] == INVALID_HOBJ) {
      NVS_DEBUG("OemNvSelectFile: on %s failed.(FmOpenFile: age)\n", names[c]);
      if (c == 1) gOps->close(h[0]);
      // The one copy that is there is used as it is.
      HObj one = gOps->open(names[1 - c], FM_READ);
      if (one == INVALID_HOBJ) return FALSE;
      BOOL ok = ReadCopy(one, out, len);
      gOps->close(one);
      if (ok) WriteWhole(names[c], out, len);
      return ok;
    }
  }
  UINT8 age[2][4] = {{0}, {0}};
  UINT32 a0 = ReadAt(h[0], len - 4, age[0], 4) ? GetLE32(age[0]) : kEmpty;
  UINT32 a1 = ReadAt(h[1], len - 4, age[1], 4) ? GetLE32(age[1]) : kEmpty;
  int pref = (a0 == a1) ? 0 : (a0 == kEmpty ? 1 : a1 == kEmpty ? 0 : Newer(a1, a0) ? 1 : 0);
  int other = 1 - pref;
  static UINT8 second[kFileMax];
  BOOL ok = TRUE;
  if (ReadCopy(h[pref], out, len)) {
    BOOL repair = TRUE;
    if (a0 == a1) repair = !ReadCopy(h[other], second, len);
    if (repair && !WriteAt(h[other], 0, out, len)) {
      NVS_DEBUG("OemNvSelectFile: FmWriteFile fail.\n");
      SysSetLastError(NV_ERR_STORAGE);
      ok = FALSE;
    }
  } else if (ReadCopy(h[other], out, len)) {
    if (!WriteAt(h[pref], 0, out, len)) {
      NVS_DEBUG("OemNvSelectFile: FmWriteFile fail.\n");
      SysSetLastError(NV_ERR_STORAGE);
      ok = FALSE;
    }
  } else {
    NVS_DEBUG("OemNvSelectFile: on %s failed. File is crashed.\n", names[pref]);
    ok = FALSE;
  }
  gOps->close(h[0]);
  gOps->close(h[1]);
  return ok;
}

BOOL ReadFile(int f, UINT8* pImage, UINT32 len) {
  if (f < 0 || f >= NV_FILE_MAX || len != _NvFileLength(f)) return FALSE;
  gImageValid[f] = FALSE;
  if (!SelectFile(f, pImage, len)) return FALSE;
  std::memcpy(gImage[f], pImage, len);
  gImageValid[f] = TRUE;
  return TRUE;
}

// Writes the changed pieces and then the trailer into one copy.
BOOL WritePieces(const char* path, const UINT8* img, UINT32 len, const BOOL* changed,
                 const UINT32* offs, const UINT32* sizes, int n) {
  HObj h = gOps->open(path, FM_WRITE);
  if (h == INVALID_HOBJ) return FALSE;
  BOOL ok = TRUE;
  for (int i = 0; i < n && ok; ++i)
    if (changed[i]) ok = WriteAt(h, offs[i], img + offs[i], sizes[i]);
  if (ok) ok = WriteAt(h, len - 8, img + len - 8, 8);
  if (!gOps->close(h)) ok = FALSE;
  return ok;
}

BOOL WriteFile(int f, const UINT8* pImage, UINT32 len) {
  if (f < 0 || f >= NV_FILE_MAX || len != _NvFileLength(f)) return FALSE;
  const char* names[2] = {NvItemFileNames[f][0], NvItemFileNames[f][1]};
  if (!gImageValid[f]) {
    // First write since power-on: the whole image, copy 0 then copy 1.
    BOOL ok = WriteWhole(names[0], pImage, len) && WriteWhole(names[1], pImage, len);
    if (!ok) return FALSE;
    std::memcpy(gImage[f], pImage, len);
    gImageValid[f] = TRUE;
    return TRUE;
  }
  // Pieces of 2048 bytes per region (the last piece of a region shorter).
  static UINT32 offs[kFileMax / kPiece + 8], sizes[kFileMax / kPiece + 8];
  static BOOL changed[kFileMax / kPiece + 8];
  UINT32 region[3];
  _NvFileRegions(f, &region[0], &region[1], &region[2]);
  int n = 0;
  UINT32 base = 0;
  BOOL any = FALSE;
  for (UINT32 r : region) {
    for (UINT32 o = 0; o < r; o += kPiece) {
      offs[n] = base + o;
      sizes[n] = r - o < kPiece ? r - o : kPiece;
      changed[n] = std::memcmp(pImage + offs[n], gImage[f] + offs[n], sizes[n]) != 0;
      any = any || changed[n];
      ++n;
    }
    base += r;
  }
  if (!any && std::memcmp(pImage + len - 8, gImage[f] + len - 8, 8) == 0) return TRUE;
  for (int c = 0; c < 2; ++c) {
    if (!WritePieces(names[c], pImage, len, changed, offs, sizes, n)) {
      SysSetLastError(NV_ERR_STORAGE);
      NVS_DEBUG("OemNvWriteFilePartialFS: write on %s failed.\n", names[c]);
      // The stored copies no longer match the image: the next flush
      // writes them whole.
      gImageValid[f] = FALSE;
      return FALSE;
    }
  }
  std::memcpy(gImage[f], pImage, len);
  return TRUE;
}

// Write-through of one item: its bytes, then the trailer, into copy 0 and
// then copy 1 (each copy whole before the other is touched).
BOOL WriteFileItem(int f, const UINT8* pImage, UINT32 len, UINT32 off, UINT32 size) {
  if (f < 0 || f >= NV_FILE_MAX || len != _NvFileLength(f) || off + size > len - 8) return FALSE;
  if (!gImageValid[f]) return WriteFile(f, pImage, len);
  for (int c = 0; c < 2; ++c) {
    const char* name = NvItemFileNames[f][c];
    HObj h = gOps->open(name, FM_WRITE);
    if (h == INVALID_HOBJ) {
      NVS_DEBUG("OemNvWriteInt: on %s failed.\n", name);
      SysSetLastError(NV_ERR_STORAGE);
      gImageValid[f] = FALSE;
      return FALSE;
    }
    BOOL ok = WriteAt(h, off, pImage + off, size) && WriteAt(h, len - 8, pImage + len - 8, 8);
    if (!gOps->close(h)) ok = FALSE;
    if (!ok) {
      NVS_DEBUG("OemNvWriteInt: on item at %u of %s failed.\n", off, name);
      SysSetLastError(NV_ERR_STORAGE);
      // The copies no longer match the image: the next write is whole.
      gImageValid[f] = FALSE;
      return FALSE;
    }
  }
  std::memcpy(gImage[f] + off, pImage + off, size);
  std::memcpy(gImage[f] + len - 8, pImage + len - 8, 8);
  return TRUE;
}

// ---- Flash ring -----------------------------------------------------------------------
struct FlashRing {
  BOOL scanned;
  UINT32 w;      // record size
  UINT32 slots;  // per block
  UINT32 writeAddr;
  INT64 readAddr;  // -1 none
};
FlashRing gRing;
UINT8 gRecord[FLASH_NV_BLOCK_SIZE];

constexpr UINT32 A = FLASH_NV_START;
constexpr UINT32 S = FLASH_NV_AREA_SIZE;
constexpr UINT32 B = FLASH_NV_BLOCK_SIZE;

// A slot word; an unreadable one (a page cut while being programmed) is
// reported through *pReadable so it counts as written but never complete.
UINT32 Word(UINT32 addr, BOOL* pReadable = nullptr) {
  UINT8 b[4];
  BOOL ok = Flash_Read_Data(b, addr, 4) == 0;
  if (pReadable) *pReadable = ok;
  return ok ? GetLE32(b) : 0;
}

BOOL Written(UINT32 addr) {
  BOOL ok = FALSE;
  UINT32 w = Word(addr, &ok);
  return !ok || w != kEmpty;
}

UINT32 NextSlot(UINT32 p) {
  UINT32 w = gRing.w;
  if ((p % B) + 2 * w <= B) return p + w;
  if (A + S < p + 2 * w) return A;
  return (p / B + 1) * B;
}

UINT32 PrevSlot(UINT32 p) {
  UINT32 w = gRing.w;
  if (p % B != 0) return p - w;
  if (p == A) return A + S - B + w * (gRing.slots - 1);
  return p - B + w * (gRing.slots - 1);
}

BOOL Complete(UINT32 p) {
  BOOL ok1 = FALSE, ok2 = FALSE;
  UINT32 first = Word(p, &ok1), last = Word(p + gRing.w - 4, &ok2);
  return ok1 && ok2 && first != kEmpty && last != kEmpty;
}

BOOL EraseBlock(UINT32 addr) {
  if (Flash_Erase(addr / B, 1) != 0) {
    NVS_DEBUG("__OemNvFlushFlash: Erasing Block(0x%x) was failed.\n", addr);
    return FALSE;
  }
  return TRUE;
}

// A record of the former second block: complete, an index other than 0 (the
// first record's index is 1), and zero between its items and its closing
// index, as the manager lays records out. The header the start-up keeps in
// that block has none of this.
BOOL FormerRecord(UINT32 p, UINT32 w) {
  static UINT8 rec[FLASH_NV_BLOCK_SIZE];
  if (Flash_Read_Data(rec, p, w) != 0) return FALSE;
  UINT32 index = GetLE32(rec);
  if (index == 0 || index == kEmpty || GetLE32(rec + w - 4) != index) return FALSE;
  for (UINT32 i = _NvFlashRecordItemEnd(); i < w - 4; ++i)
    if (rec[i] != 0) return FALSE;
  return TRUE;
}

// Takes over the records that the former two-block ring left in the block
// after the area: its newest record, when newer than every record of the
// area, is programmed into the area's first slot (the area erased first);
// then the former block is erased. A power cut before the copy is whole
// leaves the former block as it was, so the next start does it again.
void TakeOverFormerBlock(UINT32 w) {
  const UINT32 L = FLASH_NV_FORMER_BLOCK;
  if (!FormerRecord(L, w)) return;
  UINT32 former = 0, formerAddr = L;
  for (UINT32 p = L; p + w <= L + B && Written(p); p += w)
    if (FormerRecord(p, w)) former = Word(p), formerAddr = p;
  BOOL any = FALSE;
  UINT32 newest = 0;
  for (UINT32 p = A; p + w <= A + S; p += w)
    if (Complete(p) && (!any || Word(p) > newest)) newest = Word(p), any = TRUE;
  if (!any || former > newest) {
    NVS_DEBUG("__OemNvInitFlash: record %u of the former second block taken over\n", former);
    for (UINT32 k = 0; k < S / B; ++k)
      if (!EraseBlock(A + k * B)) return;
    if (Flash_Read_Data(gRecord, formerAddr, w) != 0 || Flash_Write_Data(gRecord, A, w) != 0 ||
        Word(A + w - 4) != former)
      return;
  }
  NVS_DEBUG("__OemNvInitFlash: former second block erased(0x%x)\n", L);
  EraseBlock(L);
}

// Finds the write and read addresses (start-up scan).
void ScanRing(UINT32 w) {
  ASSERT((A % FLASH_NV_BLOCK_SIZE) == 0);
  ASSERT((S % FLASH_NV_BLOCK_SIZE) == 0);
  if (w % 2048 != 0) w = (w / 2048 + 1) * 2048;
  ASSERT(w <= FLASH_NV_BLOCK_SIZE);
  gRing.w = w;
  gRing.slots = B / w;
  gRing.readAddr = -1;
  gRing.scanned = TRUE;
  TakeOverFormerBlock(w);
  const UINT32 blocks = S / B;
  BOOL room = FALSE, anyRecord = FALSE;
  UINT32 newest = A, oldest = A, newestIdx = 0, oldestIdx = kEmpty;
  for (UINT32 k = 0; k < blocks; ++k) {
    UINT32 blk = A + k * B;
    BOOL firstWritten = Written(blk), lastWritten = Written(blk + w * (gRing.slots - 1));
    UINT32 first = Word(blk);
    if (!firstWritten && lastWritten) {
      NVS_DEBUG("__OemNvInitFlash: invaild Block, erase(0x%x) length(0x%x)\n", blk, B);
      EraseBlock(blk);
      room = TRUE;
      continue;
    }
    if (!lastWritten) room = TRUE;
    if (firstWritten) {
      if (!anyRecord || first > newestIdx) newestIdx = first, newest = blk;
      if (first < oldestIdx) oldestIdx = first, oldest = blk;
      anyRecord = TRUE;
    }
  }
  // A full area loses its oldest block, unless that block also holds the
  // newest record (an area of one block): then the next write erases it,
  // once the manager has put the flash items in safety.
  if (!room && anyRecord && oldest != newest) EraseBlock(oldest);
  if (!anyRecord) {
    NVS_DEBUG("__OemNvInitFlash: No Data in NV flash, Erase Flash And Set to default value\n");
    for (UINT32 k = 0; k < blocks; ++k) {
      NVS_DEBUG("__OemNvInitFlash: erase flash, erase(0x%x) length(0x%x)\n", A + k * B, B);
      EraseBlock(A + k * B);
    }
    gRing.writeAddr = A;
    return;
  }
  UINT32 p = newest;
  UINT32 total = gRing.slots * blocks;
  for (UINT32 n = 0; n < total && Written(p); ++n) {
    if (Complete(p)) gRing.readAddr = p;
    p = NextSlot(p);
  }
  gRing.writeAddr = p;
  if (gRing.readAddr < 0) {
    // Back from the newest block to the last complete record.
    UINT32 q = newest;
    for (UINT32 n = 0; n < total; ++n) {
      q = PrevSlot(q);
      if (Complete(q)) {
        gRing.readAddr = q;
        break;
      }
    }
  }
  NVS_DEBUG("__OemNvInitFlash: nvReadBlockAddr(0x%x), nvWriteBlockAddr(0x%x)\n",
            (UINT32)gRing.readAddr, gRing.writeAddr);
}

BOOL ReadFlashRecord(UINT8* pRecord, UINT32 len) {
  ScanRing(len);
  if (gRing.readAddr < 0) return FALSE;
  return Flash_Read_Data(pRecord, (UINT32)gRing.readAddr, len) == 0;
}

// Where the next record goes and which block must be erased for it first
// (kEmpty: none): ahead when the slot after the write address would not
// fit its block, or the write address's own block when that slot is still
// written (the block was found full).
UINT32 PlanWrite(UINT32* pWriteAddr) {
  UINT32 wa = gRing.writeAddr, erase = kEmpty;
  if ((wa % B) + 2 * gRing.w > B) {
    if (A + S < wa + 2 * gRing.w)
      wa = A, erase = A;
    else
      erase = (wa / B + 1) * B;
  } else if (Written(wa)) {
    wa = wa / B * B, erase = wa;
  }
  *pWriteAddr = wa;
  return erase;
}

BOOL FlashWriteErasesLastRecord(UINT32 len) {
  if (!gRing.scanned) ScanRing(len);
  UINT32 wa;
  UINT32 erase = PlanWrite(&wa);
  return erase != kEmpty && gRing.readAddr >= 0 && (UINT32)gRing.readAddr / B * B == erase;
}

BOOL WriteFlashRecord(const UINT8* pRecord, UINT32 len) {
  if (!gRing.scanned) ScanRing(len);
  if (len > gRing.w) return FALSE;
  UINT32 wa;
  UINT32 erase = PlanWrite(&wa);
  if (erase != kEmpty && !EraseBlock(erase)) return FALSE;
  std::memset(gRecord, 0xFF, gRing.w);
  std::memcpy(gRecord, pRecord, len - 4);
  std::memcpy(gRecord + gRing.w - 4, pRecord + len - 4, 4);
  NVS_DEBUG("__OemNvFlushFlash: Before Write NV to flash(0x%x) length(%u)\n", wa, gRing.w);
  BOOL ok = Flash_Write_Data(gRecord, wa, gRing.w) == 0;
  if (!ok) {
    SysSetLastError(NV_ERR_STORAGE);
    NVS_DEBUG("__OemNvFlushFlash: Failed.\n");
  } else if (Word(wa + gRing.w - 4) == GetLE32(pRecord)) {
    gRing.readAddr = wa;
    NVS_DEBUG("__OemNvFlushFlash: NV write flash address(0x%x)\n", wa);
  } else {
    NVS_DEBUG("__OemNvFlushFlash: Write verify failure(0x%x).\n", wa);
    ok = FALSE;
  }
  // An erased block no longer holds the last record.
  if (!ok && erase != kEmpty && gRing.readAddr >= 0 && (UINT32)gRing.readAddr / B * B == erase)
    gRing.readAddr = -1;
  gRing.writeAddr = NextSlot(wa);
  return ok;
}

// ---- Modem items ------------------------------------------------------------------------
BOOL ReadBackupItem(int item, UINT8* pBuf, UINT32 len) {
  if (item < 0 || item >= NV_MAX_ITEM) return FALSE;
  static UINT8 tmp[NV_BACKUP_SIZE];
  if (Flash_Read_NV_Data(tmp, item) != 1) return FALSE;
  UINT32 n = len < nv_backup_item_info_table[item].item_size
                 ? len
                 : nv_backup_item_info_table[item].item_size;
  std::memcpy(pBuf, tmp, n);
  return TRUE;
}

BOOL WriteBackupItem(int item, const UINT8* pBuf, UINT32 len) {
  if (item < 0 || item >= NV_MAX_ITEM) return FALSE;
  static UINT8 tmp[NV_BACKUP_SIZE];
  UINT32 size = nv_backup_item_info_table[item].item_size;
  std::memset(tmp, 0, size);
  std::memcpy(tmp, pBuf, len < size ? len : size);
  return Flash_Write_NV_Data(tmp, item) == 1;
}

// ---- Text files -------------------------------------------------------------------------
BOOL WriteTextFile(const char* path, const char* text, UINT32 len) {
  if (path == nullptr) return FALSE;
  HObj h = gOps->create(path, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  BOOL ok = len == 0 || gOps->write(h, text, len);
  return gOps->close(h) && ok;
}

BOOL ReadTextFile(const char* path, char* buf, UINT32 cap, UINT32* pLen) {
  if (path == nullptr || buf == nullptr || cap == 0) return FALSE;
  HObj h = gOps->open(path, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  UINT32 total = 0, got = 0;
  while (total + 1 < cap && gOps->read(h, buf + total, cap - 1 - total, &got) && got > 0)
    total += got;
  gOps->close(h);
  buf[total] = '\0';
  if (pLen) *pLen = total;
  return TRUE;
}

BOOL RemoveFile(const char* path) { return path != nullptr && gOps->remove(path); }
BOOL FileExists(const char* path) { return path != nullptr && gOps->exists(path); }
// The item folder is a folder of the main volume, made by the file manager.
BOOL CreateFolder(const char* path) {
  return path != nullptr && (FmExists(path) || FmCreateDir(path));
}

const NvStorageMedia kDeviceMedia = {
    ReadFile,        WriteFile,        WriteFileItem,
    ReadFlashRecord, WriteFlashRecord, FlashWriteErasesLastRecord,
    ReadBackupItem,  WriteBackupItem,  WriteTextFile,
    ReadTextFile,    RemoveFile,       FileExists,
    CreateFolder,
};

}  // namespace

const NvStorageMedia* _NvDeviceMedia() { return &kDeviceMedia; }

void _NvDeviceMediaReset() {
  std::memset(gImageValid, 0, sizeof(gImageValid));
  std::memset(&gRing, 0, sizeof(gRing));
}

const NvFileOps* _NvFileManagerOps() { return &kFmOps; }
void _NvSetFileOps(const NvFileOps* pOps) { gOps = pOps ? pOps : &kFmOps; }
