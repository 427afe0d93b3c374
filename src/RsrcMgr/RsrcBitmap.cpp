// Bitmaps of the resource manager: bitmap files (".rbm") of the colour
// theme's bitmap folder, resolved once per full path to their bytes in the
// mapped read-only image, looked up by id; the bitmap of a slot of the
// 2,500-slot table points at the pixels in the image (no copy). Beside that
// road: the fixed theme folder read through the file manager (pixels copied
// to the heap), a registered theme provider, nine-patch, scaled and vector
// bitmaps, the landscape variants ("W_" names), the re-pointing after a
// rotation, freeing, and the slot statistics of the diagnostics.
//
// Records are checked before a slot points at them: the entry table, the
// record header and the record's pixel data (sized by depth for
// uncompressed records, by the stream's own length word for run-length and
// LZ records, which the graphics core decodes as far as that word says)
// must lie inside the file, so a damaged file yields no bitmap instead of a
// read outside it.
//
// The bitmap folders are the NV strings of the colour theme's bitmap folder
// (current: NV_SI_SKIN_COLOR_USED_BITMAP_PATH, default:
// NV_SI_SKIN_COLOR_BASE_BITMAP_PATH), each ending in "/".
//
// Relies on the file manager, the NV manager, the phone status, the event
// manager (current handler), the graphics core (derived bitmaps) and the
// memory manager.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcInternal.h"

namespace {

constexpr UINT32 kCountAt = 8;
constexpr UINT32 kEntriesAt = 16;
constexpr UINT32 kEntrySize = 16;
constexpr UINT32 kRecordHeaderAt = 12;  // compression type; the fields follow
constexpr UINT32 kRecordHeaderSize = 28;
constexpr UINT32 kPixelsAt = 40;
constexpr INT32 kSlotFullCount = RSRC_BITMAP_COUNT_MAX - 1;

RsrcThmCheckFn __ThmCheckIsBitmapInTheme = nullptr;
RsrcThmGetFn __ThmGetBitmapInTheme = nullptr;
BOOL bEnableThemeBitmap = FALSE;

// The fields of a bitmap record header.
struct RecordHeader {
  INT32 compressType;
  INT32 w;
  INT32 h;
  UINT8 bpp;
  UINT32 keyFlag;
  UINT32 keyColor;
};

void DecodeHeader(const UINT8* b, RecordHeader* r) {
  r->compressType = (INT32)__RsrcGetLe32(b);
  r->w = (INT32)__RsrcGetLe32(b + 4);
  r->h = (INT32)__RsrcGetLe32(b + 8);
  r->bpp = b[12];
  r->keyFlag = __RsrcGetLe32(b + 16);
  r->keyColor = __RsrcGetLe32(b + 20);
}

void ReadFolder(BOOL bCurBitmapPath, char* out) {
  out[0] = '\0';
  NvGetString(
      bCurBitmapPath ? NV_SI_SKIN_COLOR_USED_BITMAP_PATH : NV_SI_SKIN_COLOR_BASE_BITMAP_PATH, out);
}

// The landscape name of a file in landscape, else the name itself. A
// landscape name longer than `out` holds names no file: the name itself is
// given then, never a cut name that could name another file.
void OrientedName(const char* szFileName, char* out, size_t size) {
  if (__RsrcIsLandscape() && std::snprintf(out, size, "W_%s", szFileName) < (int)size) return;
  std::snprintf(out, size, "%s", szFileName);
}

INT32 SlotIndexOf(const WmBitmap* pbm) {
  const RsrcBitmap* a = pRsrcMgr->bitmapArray;
  if (a == nullptr || pbm == nullptr) return -1;
  const UINT8* p = reinterpret_cast<const UINT8*>(pbm);
  const UINT8* base = reinterpret_cast<const UINT8*>(a);
  if (p < base || p >= base + sizeof(RsrcBitmap) * RSRC_BITMAP_COUNT_MAX) return -1;
  const size_t off = (size_t)(p - base);
  return off % sizeof(RsrcBitmap) == 0 ? (INT32)(off / sizeof(RsrcBitmap)) : -1;
}

// Run-length and LZ data start with their payload length N: the record's
// data is those 4 bytes and N more.
BOOL NamesItsLength(INT32 compressType) {
  return compressType == COMPRESS_RLE || compressType == COMPRESS_LZ ? TRUE : FALSE;
}
INT64 StreamBytes(const UINT8* lengthWord) { return 4 + (INT64)__RsrcGetLe32(lengthWord); }

// Checks a record at offset r of a view: header inside the file, a size
// above 0, and the pixel data inside the file. The header, or NULL.
const UINT8* CheckedRecord(const RsrcView& v, UINT32 r, RecordHeader* hdr) {
  if (!__RsrcInView(v, (UINT64)r + kRecordHeaderAt, kRecordHeaderSize)) return nullptr;
  const UINT8* h = v.p + r + kRecordHeaderAt;
  DecodeHeader(h, hdr);
  if (hdr->w <= 0 || hdr->h <= 0) return nullptr;
  INT64 need = __RsrcBitmapDataSize(hdr->compressType, hdr->w, hdr->h, hdr->bpp);
  if (need == 0 && NamesItsLength(hdr->compressType))
    need = __RsrcInView(v, (UINT64)r + kPixelsAt, 4) ? StreamBytes(v.p + r + kPixelsAt) : -1;
  // Compressed data of the other kinds must at least begin inside the file.
  if (need < 0 || !__RsrcInView(v, (UINT64)r + kPixelsAt, need == 0 ? 1 : (UINT64)need)) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "__RsrcGetBitmapOffsetInLFS: record at 0x%X (%dx%d, %u bits) does not fit "
                   "the file of %u bytes.\n",
                   r, hdr->w, hdr->h, hdr->bpp, v.size);
    return nullptr;
  }
  // The pixels stay in the image and the graphics core reads 16- and 32-bit
  // pixels in place: they must be aligned to the pixel, as the resource
  // compiler lays every record on a 4-byte boundary.
  const uintptr_t align = hdr->bpp == 32 ? 4 : hdr->bpp == 16 ? 2 : 1;
  if ((hdr->compressType == COMPRESS_NONE || hdr->compressType == COMPRESS_NINEPATCH) &&
      ((uintptr_t)(v.p + r + kPixelsAt) & (align - 1)) != 0) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "__RsrcGetBitmapOffsetInLFS: record at 0x%X (%u bits) is not aligned.\n", r,
                   hdr->bpp);
    return nullptr;
  }
  return h;
}

}  // namespace

// ---- Files in the image -----------------------------------------------------------------

// Resolves a file of the current or default folder to its cached entry;
// NULL when it cannot be found. A path longer than the path buffer is not
// looked up: cut short, it could name another file or cache entry.
static const RsrcPath* __RsrcGetAddressByPath(const char* szFileName, RsrcBmpType rsrcBmpType,
                                              BOOL bCurBitmapPath) {
  char folder[NV_STR_LEN_MAX];
  ReadFolder(bCurBitmapPath, folder);
  char path[RSRC_PATH_MAX];
  RsrcPath* cache;
  int len;
  if (rsrcBmpType == RSRC_BMP_APP || rsrcBmpType == RSRC_BMP_SYS) {
    len = std::snprintf(path, sizeof(path), "%s%s", folder, szFileName);
    cache = pRsrcMgr->bitmapPath;
  } else if (rsrcBmpType == RSRC_BMP_WIN) {
    len = std::snprintf(path, sizeof(path), "%s%s%s", folder, "WinSet/", szFileName);
    cache = pRsrcMgr->winBitmapPath;
  } else {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcGetAddressByPath: bitmap type error!!n");
    return nullptr;
  }
  if (len < 0 || (size_t)len >= sizeof(path)) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcGetAddressByPath: path of [%s] is too long.\n",
                   szFileName);
    return nullptr;
  }
  for (int i = 0; i < RSRC_BITMAP_PATH_CACHE; ++i) {
    RsrcPath& e = cache[i];
    if (e.bUsed) {
      if (std::strcmp(e.szFileName, path) == 0) return &e;
      continue;
    }
    RsrcView v;
    if (!__RsrcMapFile(path, &v)) return nullptr;
    e.bUsed = TRUE;
    std::snprintf(e.szFileName, sizeof(e.szFileName), "%s", path);
    e.addr = v.p;
    e.size = v.size;
    return &e;
  }
  SysDebugPrintf(RSRC_CODE_LOG, "__RsrcGetAddressByPath: fail to find [%s][%d].\n", path,
                 (int)rsrcBmpType);
  return nullptr;
}

// The record offset of bitmapID in a mapped file whose record is usable;
// -1 when absent or damaged.
static INT64 __RsrcGetBitmapOffsetInLFS(INT32 bitmapID, const RsrcPath& file, RecordHeader* hdr) {
  const RsrcView v = {file.addr, file.size};
  UINT32 n = 0;
  if (!__RsrcLe32(v, kCountAt, &n)) return -1;
  for (UINT32 i = 0; i < n; ++i) {
    const UINT64 e = kEntriesAt + (UINT64)kEntrySize * i;
    UINT32 id = 0, r = 0;
    if (!__RsrcLe32(v, e, &id) || !__RsrcLe32(v, e + 4, &r)) return -1;
    if ((INT32)id != bitmapID) continue;
    return CheckedRecord(v, r, hdr) != nullptr ? (INT64)r : -1;
  }
  return -1;
}

// ---- Slots --------------------------------------------------------------------------------

static void __RsrcCheckBitmapLeakInBitmapArray(const void* pBits) {
  if (_SysGetDebugLevel() != SYS_DEBUG_LEVEL_HIGH) return;
  for (int i = 0; i < RSRC_BITMAP_COUNT_MAX; ++i) {
    const RsrcBitmap& s = pRsrcMgr->bitmapArray[i];
    if (s.bitmap.pBits != nullptr && s.bitmap.pBits == pBits)
      SysDebugPrintf(RSRC_CODE_LOG,
                     "__RsrcCheckBitmapLeakInBitmapArray: This bitmap is used. HEventHandler : "
                     "[%d], Filename : [%s] iBitmap [%d]\n",
                     (int)s.hEH, s.szFileName, s.iBitmap);
  }
}

// A free slot by the bounded probe from the cursor, counted as used; -1
// (with the road's reports) when the table is full. `road` names the
// loader in the reports.
static INT32 TakeSlot(const char* road, const char* szFileName, const void* pBits) {
  if (pRsrcMgr->bitmapArray == nullptr) return -1;
  if (pRsrcMgr->bitmapTotalCnt >= kSlotFullCount) {
    SysDebugPrintf(RSRC_CODE_LOG, "%s: Bitmap slot is Full!!!.\n", road);
    __RsrcPrintSortingAllBitmaps();
    ASSERT_TEXT(FALSE, "bitmapTotalCnt < RSRC_BITMAP_COUNT_MAX - 1");
    return -1;
  }
  if (pBits != nullptr) __RsrcCheckBitmapLeakInBitmapArray(pBits);
  for (int i = 0; i < RSRC_BITMAP_COUNT_MAX; ++i) {
    if (pRsrcMgr->bitmapArray[pRsrcMgr->bitmapCnt].bitmap.pBits == nullptr) {
      pRsrcMgr->bitmapTotalCnt++;
      return pRsrcMgr->bitmapCnt;
    }
    pRsrcMgr->bitmapCnt = (pRsrcMgr->bitmapCnt + 1) % RSRC_BITMAP_COUNT_MAX;
  }
  SysDebugPrintf(RSRC_CODE_LOG, "%s : Serious case [i>=RSRC_BITMAP_COUNT_MAX]\n", road);
  SysDebugPrintf(RSRC_CODE_LOG, " File:%s\n", szFileName);
  __RsrcPrintSortingAllBitmaps();
  ASSERT_TEXT(FALSE, "i < RSRC_BITMAP_COUNT_MAX");
  return -1;
}

static void GiveBackSlot(INT32 slot) {
  RsrcBitmap& s = pRsrcMgr->bitmapArray[slot];
  std::memset(&s.bitmap, 0, sizeof(s.bitmap));
  pRsrcMgr->bitmapTotalCnt--;
}

static void FillSlot(INT32 slot, const RecordHeader& hdr, INT32 bitmapID, RsrcBmpLoc loc,
                     RsrcBmpType kind, const char* szFileName, void* pBits, UINT32 dataBytes) {
  RsrcBitmap& s = pRsrcMgr->bitmapArray[slot];
  WmBitmap& b = s.bitmap;
  b.compressType = (WmCompressType)hdr.compressType;
  b.rectW = hdr.w;
  b.rectH = hdr.h;
  b.bitsPerPixel = hdr.bpp;
  b.bUseChromakey = FALSE;
  b.colorChromakey = 0;
  b.bUseReplacement = FALSE;
  b.colorReplacement = 0;
  if (hdr.bpp == 32) {
    b.bUseReplacement = hdr.keyFlag != 0;
    b.colorReplacement = hdr.keyColor;
  } else {
    b.bUseChromakey = hdr.keyFlag != 0;
    b.colorChromakey = hdr.keyColor;
  }
  b.pBits = pBits;
  s.nDataBytes = dataBytes;
  s.hEH = WmGetCurrentEventHandler();
  s.iBitmap = bitmapID;
  s.bmpLoc = loc;
  s.bmpType = kind;
  std::snprintf(s.szFileName, sizeof(s.szFileName), "%s", szFileName);
  s.szFreeFile = nullptr;
  s.nFreeLine = 0;
  b.type = WM_BITMAP_ALLOC_BY_RSRCMGR;
}

// ---- Roads -----------------------------------------------------------------------------

static WmBitmap* __RsrcLoadBitmapInLFS(const char* name, INT32 bitmapID, INT32 iBitmap,
                                       const RsrcPath& file, RsrcBmpType kind) {
  if (!REQUIRE_TEXT(name != nullptr && bitmapID >= 0 && iBitmap >= 0,
                    "szFileName != NULL && bitmapID >= 0 && iBitmap >= 0"))
    return nullptr;
  RecordHeader hdr;
  const INT64 r = __RsrcGetBitmapOffsetInLFS(bitmapID, file, &hdr);
  if (r < 0) return nullptr;
  void* pBits = const_cast<UINT8*>(file.addr + r + kPixelsAt);
  const INT32 slot = TakeSlot("__RsrcLoadBitmapInLFS", name, pBits);
  if (slot < 0) return nullptr;
  FillSlot(slot, hdr, bitmapID, RSRC_BMP_LFS, kind, name, pBits,
           (UINT32)(file.size - (UINT64)(r + kPixelsAt)));
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadBitmapInLFS: load bitmap.\n");
  return &pRsrcMgr->bitmapArray[slot].bitmap;
}

static WmBitmap* __RsrcLoadBitmapInFS(const char* path, const char* name, INT32 bitmapID,
                                      RsrcBmpType kind) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadBitmapInFS: cannot open file!.\n");
    return nullptr;
  }
  const INT64 fileSize = __RsrcFileSize(h, 0);
  UINT8 word[4];
  UINT32 n = 0;
  INT64 r = -1;
  if (fileSize >= 16 && FmSeekFile(h, SEEK_SET, kCountAt) && __RsrcReadExact(h, word, 4)) {
    n = __RsrcGetLe32(word);
    // The entry table must fit the file.
    if ((UINT64)n * kEntrySize <= (UINT64)fileSize - kEntriesAt &&
        FmSeekFile(h, SEEK_SET, kEntriesAt)) {
      UINT8 entry[kEntrySize];
      for (UINT32 i = 0; i < n && __RsrcReadExact(h, entry, kEntrySize); ++i)
        if ((INT32)__RsrcGetLe32(entry) == bitmapID) {
          r = __RsrcGetLe32(entry + 4);
          break;
        }
    }
  }
  RecordHeader hdr;
  UINT8 raw[kRecordHeaderSize];
  INT64 dataSize = -1;
  if (r >= 0 && (UINT64)r + kPixelsAt <= (UINT64)fileSize &&
      FmSeekFile(h, SEEK_SET, (INT32)(r + kRecordHeaderAt)) &&
      __RsrcReadExact(h, raw, kRecordHeaderSize)) {
    DecodeHeader(raw, &hdr);
    dataSize = __RsrcBitmapDataSize(hdr.compressType, hdr.w, hdr.h, hdr.bpp);
    // Uncompressed data is sized by depth, run-length and LZ data by their
    // length word; other compressed data runs to the end of the file. Any
    // must lie inside the file.
    if (dataSize == 0 && NamesItsLength(hdr.compressType)) {
      UINT8 length[4];
      dataSize = FmSeekFile(h, SEEK_SET, (INT32)(r + kPixelsAt)) && __RsrcReadExact(h, length, 4)
                     ? StreamBytes(length)
                     : -1;
    } else if (dataSize == 0) {
      dataSize = fileSize - (r + kPixelsAt);
    }
    if (dataSize <= 0 || (UINT64)r + kPixelsAt + (UINT64)dataSize > (UINT64)fileSize) dataSize = -1;
  }
  if (dataSize < 0) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadBitmapInFS: Cannot find bitmap %d at 0x%x.\n",
                   bitmapID, (unsigned)(r < 0 ? 0 : r));
    FmCloseFile(h);
    return nullptr;
  }
  const INT32 slot = TakeSlot("__RsrcLoadBitmapInFS", name, nullptr);
  if (slot < 0) {
    FmCloseFile(h);
    return nullptr;
  }
  void* pBits = MemAlloc((UINT32)dataSize);
  if (pBits == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadBitmapInFS: fail to allocate raw bitmap memory.\n");
    GiveBackSlot(slot);
    FmCloseFile(h);
    return nullptr;
  }
  if (!FmSeekFile(h, SEEK_SET, (INT32)(r + kPixelsAt)) ||
      !__RsrcReadExact(h, pBits, (UINT32)dataSize)) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadBitmapInFS: cannot read the pixels of %d.\n",
                   bitmapID);
    MemFree(pBits);
    GiveBackSlot(slot);
    FmCloseFile(h);
    return nullptr;
  }
  FillSlot(slot, hdr, bitmapID, RSRC_BMP_FS, kind, name, pBits, (UINT32)dataSize);
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadBitmapInFS: load bitmap.\n");
  FmCloseFile(h);
  return &pRsrcMgr->bitmapArray[slot].bitmap;
}

static WmBitmap* __RsrcLoadBitmapInTheme(const char* name, INT32 bitmapID, RsrcBmpType kind) {
  if (!bEnableThemeBitmap) {
    SysDebugPrintf(RSRC_CODE_TRACE,
                   "__RsrcLoadBitmapInTheme: !bEnabledThemeBitmap then give load from THEME\n");
    return nullptr;
  }
  INT32 access = -1;
  if (__ThmCheckIsBitmapInTheme == nullptr || !__ThmCheckIsBitmapInTheme(name, bitmapID, &access))
    return nullptr;
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadBitmapInTheme: We should load bitmap from THEME\n");
  const INT32 slot = TakeSlot("__RsrcLoadBitmapInTheme", name, nullptr);
  if (slot < 0) return nullptr;
  RsrcBitmap& s = pRsrcMgr->bitmapArray[slot];
  WmBitmap* got =
      __ThmGetBitmapInTheme != nullptr ? __ThmGetBitmapInTheme(access, &s.bitmap) : nullptr;
  if (got == nullptr || got->pBits == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadBitmapInTheme: Bitmap loading failed!\n");
    GiveBackSlot(slot);
    return nullptr;
  }
  if (got != &s.bitmap) s.bitmap = *got;
  s.hEH = WmGetCurrentEventHandler();
  s.iBitmap = bitmapID;
  s.bmpLoc = RSRC_BMP_FS;
  s.lcdType = (UINT8)PhsGetStatus(PS_LCDTYPE);
  s.bmpType = kind;
  std::snprintf(s.szFileName, sizeof(s.szFileName), "%s", name);
  s.szFreeFile = nullptr;
  s.nFreeLine = 0;
  s.nDataBytes = 0;
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadBitmapInTheme: Loaded bitmap from theme.\n");
  s.bitmap.type = WM_BITMAP_ALLOC_BY_RSRCMGR;
  return &s.bitmap;
}

BOOL __RsrcReloadBitmapInTheme(RsrcBitmap* pSlot, const char* szFileName) {
  if (!REQUIRE_TEXT(pSlot != nullptr && szFileName != nullptr,
                    "pSlot != NULL && szFileName != NULL"))
    return FALSE;
  INT32 access = -1;
  // The provider fills a bitmap of its own: the slot's old pixels stay
  // readable until the new ones are there.
  WmBitmap fresh = pSlot->bitmap;
  WmBitmap* got = nullptr;
  if (__ThmCheckIsBitmapInTheme != nullptr && __ThmGetBitmapInTheme != nullptr &&
      __ThmCheckIsBitmapInTheme(szFileName, pSlot->iBitmap, &access))
    got = __ThmGetBitmapInTheme(access, &fresh);
  if (got == nullptr || got->pBits == nullptr) {
    SysDebugPrintf(RSRC_CODE_TRACE,
                   "__RsrcReLoadBitmapInTheme: No theme bitmap for relaod, preserve old one.\n");
    return FALSE;
  }
  if (pSlot->bmpLoc == RSRC_BMP_FS && pSlot->bitmap.pBits != nullptr &&
      pSlot->bitmap.pBits != got->pBits)
    MemFree(pSlot->bitmap.pBits);
  pSlot->bitmap = *got;
  pSlot->bitmap.type = WM_BITMAP_ALLOC_BY_RSRCMGR;
  pSlot->bmpLoc = RSRC_BMP_FS;
  pSlot->nDataBytes = 0;
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcReLoadBitmapInTheme: Loaded bitmap from theme.\n");
  return TRUE;
}

// image(x, folder): resolves `resolve` (else `fallback`, when given) in the
// folder and loads bitmapID from it, recording `recorded` in the slot.
static WmBitmap* FromImage(const char* resolve, const char* fallback, const char* recorded,
                           INT32 bitmapID, RsrcBmpType kind, BOOL bCurrent) {
  const RsrcPath* file = __RsrcGetAddressByPath(resolve, kind, bCurrent);
  if (file == nullptr && fallback != nullptr)
    file = __RsrcGetAddressByPath(fallback, kind, bCurrent);
  if (file == nullptr) return nullptr;
  return __RsrcLoadBitmapInLFS(recorded, bitmapID, 0, *file, kind);
}

// ---- Entries ------------------------------------------------------------------------------

WmBitmap* RsrcLoadBitmapEx(const char* szFileName, INT32 bitmapID, const char* szFile,
                           INT32 nLine) {
  (void)szFile, (void)nLine;
  if (!REQUIRE_TEXT(szFileName != nullptr && bitmapID >= 0, "szFileName != NULL && bitmapID >= 0"))
    return nullptr;
  return RsrcLoadBitmapByIndex(szFileName, bitmapID, 0);
}

WmBitmap* RsrcLoadBitmapByIndex(const char* szFileName, INT32 bitmapID, INT32 iBitmap) {
  if (!REQUIRE_TEXT(szFileName != nullptr && bitmapID >= 0 && iBitmap >= 0,
                    "szFileName != NULL && bitmapID >= 0 && iBitmap >= 0"))
    return nullptr;
  WmBitmap* pbm = nullptr;
  if (pRsrcMgr->curBmpLoc == RSRC_BMP_FS) {
    char path[RSRC_PATH_MAX];
    // A path cut short could open another file: a name too long is not found.
    if (std::snprintf(path, sizeof(path), "%s%s", RSRC_THEME_FOLDER, szFileName) <
        (int)sizeof(path))
      pbm = __RsrcLoadBitmapInFS(path, szFileName, bitmapID, RSRC_BMP_APP);
  } else {
    char n[RSRC_PATH_MAX];
    OrientedName(szFileName, n, sizeof(n));
    const RsrcBmpType k = RSRC_BMP_APP;
    if (pbm == nullptr) pbm = __RsrcLoadBitmapInTheme(n, bitmapID, k);
    if (pbm == nullptr) pbm = FromImage(n, szFileName, szFileName, bitmapID, k, TRUE);
    if (pbm == nullptr) pbm = FromImage(n, szFileName, szFileName, bitmapID, k, FALSE);
    if (pbm == nullptr) pbm = __RsrcLoadBitmapInTheme(szFileName, bitmapID, k);
    if (pbm == nullptr) pbm = FromImage(szFileName, nullptr, szFileName, bitmapID, k, TRUE);
    if (pbm == nullptr) pbm = FromImage(szFileName, nullptr, szFileName, bitmapID, k, FALSE);
  }
  if (pbm == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcLoadBitmapByIndex: The resource in not found. bitmap ID[%d]...\n",
                   bitmapID);
    return nullptr;
  }
  SysDebugPrintf(RSRC_CODE_TRACE,
                 "RsrcLoadBitmapByIndex: The resource(0x%x) was loaded by filename(%s) and "
                 "id(%d).\n",
                 (unsigned)(ULONG)pbm->pBits, szFileName, bitmapID);
  return pbm;
}

WmBitmap* _RsrcLoadWindowBitmap(const char* szFileName, INT32 bitmapID) {
  if (!REQUIRE_TEXT(szFileName != nullptr && bitmapID >= 0, "szFileName != NULL && bitmapID >= 0"))
    return nullptr;
  WmBitmap* pbm = nullptr;
  const RsrcBmpType k = RSRC_BMP_WIN;
  if (pRsrcMgr->curBmpLoc == RSRC_BMP_FS) {
    char path[RSRC_PATH_MAX];
    if (std::snprintf(path, sizeof(path), "%sWinSet/%s", RSRC_THEME_FOLDER, szFileName) <
        (int)sizeof(path))
      pbm = __RsrcLoadBitmapInFS(path, szFileName, bitmapID, k);
  } else {
    if (__RsrcIsLandscape()) {
      char n[RSRC_PATH_MAX];
      OrientedName(szFileName, n, sizeof(n));
      pbm = __RsrcLoadBitmapInTheme(n, bitmapID, k);
      if (pbm == nullptr) pbm = FromImage(n, szFileName, szFileName, bitmapID, k, TRUE);
      if (pbm == nullptr) pbm = FromImage(n, szFileName, szFileName, bitmapID, k, FALSE);
    }
    if (pbm == nullptr) pbm = __RsrcLoadBitmapInTheme(szFileName, bitmapID, k);
    if (pbm == nullptr) pbm = FromImage(szFileName, nullptr, szFileName, bitmapID, k, TRUE);
    if (pbm == nullptr) pbm = FromImage(szFileName, nullptr, szFileName, bitmapID, k, FALSE);
  }
  if (pbm == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "_RsrcLoadWindowBitmap: The resource in not found. filename[%s], "
                   "bitmapID[%d].\n",
                   szFileName, bitmapID);
    return nullptr;
  }
  SysDebugPrintf(RSRC_CODE_TRACE, "_RsrcLoadWindowBitmap: load window bitmap.\n");
  return pbm;
}

WmBitmap* RsrcLoadSysBitmap(INT32 bitmapID) {
  if (!REQUIRE_TEXT(bitmapID >= 0, "bitmapID >= 0")) return nullptr;
  const char* name = RSRC_BITMAP_SYSTEM_NAME;
  const RsrcBmpType k = RSRC_BMP_SYS;
  WmBitmap* pbm = nullptr;
  if (pRsrcMgr->curBmpLoc == RSRC_BMP_FS) {
    char path[RSRC_PATH_MAX];
    std::snprintf(path, sizeof(path), "/Theme/Blue/%s", name);
    pbm = __RsrcLoadBitmapInFS(path, name, bitmapID, k);
  } else {
    char n[RSRC_PATH_MAX];
    OrientedName(name, n, sizeof(n));
    pbm = __RsrcLoadBitmapInTheme(name, bitmapID, k);
    if (pbm == nullptr) pbm = FromImage(n, name, name, bitmapID, k, TRUE);
    if (pbm == nullptr) pbm = FromImage(n, name, name, bitmapID, k, FALSE);
    if (pbm == nullptr) {
      SysDebugPrintf(RSRC_CODE_TRACE, "RsrcLoadSysBitmap: load to system current color bitmap\n");
      pbm = FromImage(name, nullptr, name, bitmapID, k, TRUE);
    }
    if (pbm == nullptr) {
      SysDebugPrintf(RSRC_CODE_TRACE, "RsrcLoadSysBitmap: load to system default color bitmap.\n");
      pbm = FromImage(name, nullptr, name, bitmapID, k, FALSE);
    }
  }
  if (pbm == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcLoadSysBitmap: The resource in not found. bitmap ID[%d]...\n", bitmapID);
    return nullptr;
  }
  SysDebugPrintf(RSRC_CODE_TRACE, "RsrcLoadSysBitmap: load to system bitmap.\n");
  return pbm;
}

BOOL RsrcFreeBitmapEx(WmBitmap* pbmBitmap, const char* szFile, INT32 nLine) {
  const HEventHandler hEH = WmGetCurrentEventHandler();
  const char* ehName = WmIsEventHandlerValid(hEH) ? WmGetEventHandlerName(hEH) : "None";
  if (WmIsEventHandlerValid(hEH))
    SysDebugPrintf(RSRC_CODE_TRACE,
                   "RsrcFreeBitmapEx: bitmap free. pbmBitmap (0x%x) Currrent EH[%s %d] File "
                   "Line[%s %d].\n",
                   (unsigned)(ULONG)pbmBitmap, ehName, (int)hEH, szFile ? szFile : "", nLine);
  if (pbmBitmap == nullptr || (SlotIndexOf(pbmBitmap) >= 0 && pbmBitmap->pBits == nullptr)) {
    // Nothing is freed, so nothing is counted down.
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcFreeBitmap: pbmBitmap is NULL. Currrent EH[%s %d] File Line[%s %d].\n",
                   ehName, (int)hEH, szFile ? szFile : "", nLine);
    return FALSE;
  }
  const INT32 slot = SlotIndexOf(pbmBitmap);
  if (slot < 0) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcFreeBitmap: pbmBitmap is invalid. Currrent EH[%s %d] File Line[%s %d].\n",
                   ehName, (int)hEH, szFile ? szFile : "", nLine);
    ASSERT_TEXT(FALSE, "pbmBitmap is in the bitmap slot table");
    return FALSE;
  }
  RsrcBitmap& s = pRsrcMgr->bitmapArray[slot];
  pRsrcMgr->bitmapTotalCnt--;
  if (s.bitmap.type != WM_BITMAP_ALLOC_BY_RSRCMGR) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcFreeBitmapEx: pbmBitmap is not loaded by RsrcMgr.Currrent EH[%s %d] File "
                   "Line[%s %d] \n",
                   ehName, (int)hEH, szFile ? szFile : "", nLine);
    ASSERT_TEXT(FALSE, "pbmBitmap->type == WM_BITMAP_ALLOC_BY_RSRCMGR");
  }
  if (s.bmpLoc == RSRC_BMP_FS) MemFree(s.bitmap.pBits);
  std::memset(&s.bitmap, 0, sizeof(s.bitmap));
  s.bitmap.compressType = COMPRESS_INVALID;
  // The last freer stays visible in the free slot: its line in the width,
  // its file in the slot's own field.
  s.bitmap.rectW = nLine;
  s.szFreeFile = szFile;
  s.nFreeLine = nLine;
  s.hEH = -1;
  s.iBitmap = -1;
  s.szFileName[0] = '\0';
  return TRUE;
}

// ---- Derived bitmaps --------------------------------------------------------------------

static WmBitmap* LoadSource(const char* szFileName, INT32 bitmapID) {
  WmBitmap* src = RsrcLoadBitmapByIndex(szFileName, bitmapID, 0);
  if (src == nullptr) src = _RsrcLoadWindowBitmap(szFileName, bitmapID);
  return src;
}

static WmBitmap* NinePatchFrom(WmBitmap* src, INT32 width, INT32 height) {
  WmBitmap* out = __WmGetNinePatchBitmap(src, width, height);
  RsrcFreeBitmap(src);
  if (out == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcLoadNinePatchBitmap : NinePatch Bitmap loading is failed.\n");
    return nullptr;
  }
  out->compressType = COMPRESS_NONE;
  out->type = WM_BITMAP_ALLOC_BY_USER;
  return out;
}

WmBitmap* RsrcLoadNinePatchBitmap(const char* szFileName, INT32 bitmapID, INT32 width,
                                  INT32 height) {
  if (!REQUIRE_TEXT(szFileName != nullptr && bitmapID >= 0, "szFileName != NULL && bitmapID >= 0"))
    return nullptr;
  WmBitmap* src = LoadSource(szFileName, bitmapID);
  if (src == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "RsrcLoadNinePatchBitmap: Bitmap loading is failed.\n");
    return nullptr;
  }
  return NinePatchFrom(src, width, height);
}

WmBitmap* RsrcLoadScaledBitmap(const char* szFileName, INT32 bitmapID, INT32 width, INT32 height,
                               RsrcSvgScaleType aspectRatio, INT32 angle) {
  if (!REQUIRE_TEXT(szFileName != nullptr && bitmapID >= 0, "szFileName != NULL && bitmapID >= 0"))
    return nullptr;
  WmBitmap* src = LoadSource(szFileName, bitmapID);
  if (src == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcLoadScaledBitmap: Bitmap loading is failed.\n");
    return nullptr;
  }
  if (src->compressType == COMPRESS_SVG) {
    // The callback is told the requested size at the source's depth, cut
    // to the data the record holds: a size past it would have the
    // callback read beyond the record.
    const INT32 bytes = src->bitsPerPixel == 32 ? 4 : 2;
    INT64 size = (INT64)width * height * bytes;
    const UINT32 held = reinterpret_cast<const RsrcBitmap*>(src)->nDataBytes;
    if (size < 0) size = 0;
    if (held != 0 && size > (INT64)held) size = held;
    if (size > INT32_MAX) size = INT32_MAX;
    WmBitmap* out = pRsrcMgr->pfnLoadSvgFrameEx != nullptr
                        ? pRsrcMgr->pfnLoadSvgFrameEx(src->pBits, (INT32)size, FALSE, width, height,
                                                      angle, aspectRatio, src->bitsPerPixel)
                        : nullptr;
    RsrcFreeBitmap(src);
    if (out == nullptr) {
      SysDebugPrintf(RSRC_CODE_LOG,
                     "_RsrcLoadScaledBitmap (LoadSvgFrameEx ): Bitmap loading is failed.\n");
      return nullptr;
    }
    out->compressType = COMPRESS_NONE;
    out->type = WM_BITMAP_ALLOC_BY_RSRCMGR;
    return out;
  }
  if (src->compressType == COMPRESS_NINEPATCH) return NinePatchFrom(src, width, height);
  WmBitmap* out = WmGetScaledBitmapEx(src, width, height);
  RsrcFreeBitmap(src);
  return out;
}

WmBitmap* RsrcLoadSVGBitmapFromFS(const char* szFilePath, INT32 width, INT32 height,
                                  RsrcSvgScaleType aspectRatio, INT32 angle, INT32 colorDepth) {
  if (!REQUIRE_TEXT(szFilePath != nullptr, "szFilePath != NULL")) return nullptr;
  WmBitmap* out =
      pRsrcMgr->pfnLoadSvgFrame != nullptr
          ? pRsrcMgr->pfnLoadSvgFrame(szFilePath, width, height, angle, aspectRatio, colorDepth)
          : nullptr;
  if (out == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcLoadSVGBitmapFromFS (LoadSvgFrame ): Bitmap loading is failed.\n");
    return nullptr;
  }
  out->type = WM_BITMAP_ALLOC_BY_RSRCMGR;
  return out;
}

BOOL RsrcFreeScaledBitmap(WmBitmap* pbm) {
  if (!REQUIRE(pbm != NULL)) return FALSE;
  if (pbm->type != WM_BITMAP_ALLOC_BY_USER) {
    if (pRsrcMgr->pfnFreeSvgFrame != nullptr) pRsrcMgr->pfnFreeSvgFrame(pbm);
  } else {
    _WmFreeBitmap(pbm);
  }
  return TRUE;
}

BOOL RsrcFreeSVGBitmap(WmBitmap* pbm) {
  if (!REQUIRE(pbm != NULL)) return FALSE;
  if (pbm->type != WM_BITMAP_ALLOC_BY_RSRCMGR) {
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcFreeSVGBitmap: TYPE is not WM_BITMAP_ALLOC_BY_RSRCMGR \n");
    return FALSE;
  }
  if (pRsrcMgr->pfnFreeSvgFrame != nullptr) pRsrcMgr->pfnFreeSvgFrame(pbm);
  return TRUE;
}

// ---- Queries, rotation, modes ------------------------------------------------------------

INT32 RsrcGetBitmapRsrcCount(const char* szFileName) {
  if (!REQUIRE_TEXT(szFileName != nullptr, "szFileName != NULL")) return 0;
  const RsrcPath* file = nullptr;
  if (pRsrcMgr->curBmpLoc == RSRC_BMP_FS) {
    file = __RsrcGetAddressByPath(szFileName, RSRC_BMP_WIN, FALSE);
  } else {
    for (BOOL cur : {TRUE, FALSE})
      for (RsrcBmpType k : {RSRC_BMP_WIN, RSRC_BMP_APP, RSRC_BMP_SYS})
        if (file == nullptr) file = __RsrcGetAddressByPath(szFileName, k, cur);
  }
  UINT32 n = 0;
  if (file == nullptr || !__RsrcLe32(RsrcView{file->addr, file->size}, kCountAt, &n)) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcGetBitmapRsrcCount: The resource in not found. filename[%s] \n",
                   szFileName);
    return 0;
  }
  return (INT32)n;
}

BOOL RsrcLoadAllBitmaps(INT32 lcdType) {
  if (!REQUIRE_TEXT(lcdType == PHS_LCD_VERTICAL || lcdType == PHS_LCD_HORIZONTAL,
                    "PHS_LCD_VERTICAL == lcdType || PHS_LCD_HORIZONTAL == lcdType"))
    return FALSE;
  if (pRsrcMgr->bitmapArray == nullptr) return TRUE;
  for (int i = 0; i < RSRC_BITMAP_COUNT_MAX; ++i) {
    RsrcBitmap& s = pRsrcMgr->bitmapArray[i];
    // Slots whose pixels are their own heap copy keep them: re-pointing
    // them into the image would lose the copy.
    if (s.bitmap.pBits == nullptr || s.bmpLoc != RSRC_BMP_LFS) continue;
    char n[RSRC_PATH_MAX];
    OrientedName(s.szFileName, n, sizeof(n));
    const RsrcPath* file = __RsrcGetAddressByPath(n, (RsrcBmpType)s.bmpType, TRUE);
    if (file == nullptr) continue;
    RecordHeader hdr;
    const INT64 r = __RsrcGetBitmapOffsetInLFS(s.iBitmap, *file, &hdr);
    if (r < 0) continue;
    const HEventHandler hEH = s.hEH;
    const WmBitmapAllocType type = s.bitmap.type;
    char name[RSRC_PATH_MAX];
    std::snprintf(name, sizeof(name), "%s", s.szFileName);
    FillSlot(i, hdr, s.iBitmap, RSRC_BMP_LFS, s.bmpType, name,
             const_cast<UINT8*>(file->addr + r + kPixelsAt),
             (UINT32)(file->size - (UINT64)(r + kPixelsAt)));
    s.hEH = hEH;
    s.bitmap.type = type;
  }
  return TRUE;
}

RsrcBmpLoc RsrcGetBitmapLoc() { return pRsrcMgr->curBmpLoc; }

BOOL RsrcSetBitmapLoc(RsrcBmpLoc curBmpLoc) {
  if (!REQUIRE_TEXT(curBmpLoc == RSRC_BMP_LFS || curBmpLoc == RSRC_BMP_FS,
                    "RSRC_BMP_LFS == curBmpLoc || RSRC_BMP_FS == curBmpLoc"))
    return FALSE;
  pRsrcMgr->curBmpLoc = curBmpLoc;
  return TRUE;
}

BOOL RsrcSetBitmaps(const RsrcBitmapTblEx* pRsrcTbl, INT32 rsrcCnt) {
  if (!REQUIRE_TEXT(pRsrcTbl != nullptr && rsrcCnt > 0, "pRsrcTbl != NULL && rsrcCnt > 0"))
    return FALSE;
  SysDebugPrintf(RSRC_CODE_TRACE, "RsrcSetBitmaps: Set bitmaps.\n");
  return TRUE;
}

BOOL _RsrcSetWindowBitmaps(const RsrcBitmapTblEx* pRsrcTbl, INT32 rsrcCnt) {
  if (!REQUIRE_TEXT(pRsrcTbl != nullptr && rsrcCnt > 0, "pRsrcTbl != NULL && rsrcCnt > 0"))
    return FALSE;
  SysDebugPrintf(RSRC_CODE_TRACE, "_RsrcSetWindowBitmaps: Set window bitmaps.\n");
  return TRUE;
}

void RsrcRegisterFucntion(INT32 index, void* pFunction) {
  if (index == 0) __ThmCheckIsBitmapInTheme = reinterpret_cast<RsrcThmCheckFn>(pFunction);
  if (index == 1) __ThmGetBitmapInTheme = reinterpret_cast<RsrcThmGetFn>(pFunction);
}

void RsrcEnableThemeBitmap(BOOL bEnable) {
  bEnableThemeBitmap = bEnable;
  SysDebugPrintf(RSRC_CODE_TRACE, "RsrcEnableThemeBitmap: Change to %d.\n", (int)bEnable);
}

BOOL RsrcSetLoadSvgFrameCallback(RsrcLoadSvgFrameFn pfn) {
  if (pfn != nullptr) pRsrcMgr->pfnLoadSvgFrame = pfn;
  return TRUE;
}
BOOL RsrcSetLoadSvgFrameExCallback(RsrcLoadSvgFrameExFn pfn) {
  if (pfn != nullptr) pRsrcMgr->pfnLoadSvgFrameEx = pfn;
  return TRUE;
}
BOOL RsrcSetFreeSvgFrameCallback(RsrcFreeSvgFrameFn pfn) {
  if (pfn != nullptr) pRsrcMgr->pfnFreeSvgFrame = pfn;
  return TRUE;
}

void _RsrcInitBitmap() {
  for (RsrcPath& p : pRsrcMgr->bitmapPath) p.bUsed = FALSE;
  for (RsrcPath& p : pRsrcMgr->winBitmapPath) p.bUsed = FALSE;
}

void __RsrcInitBitmap() {
  _RsrcInitBitmap();
  if (pRsrcMgr->bitmapArray == nullptr)
    pRsrcMgr->bitmapArray =
        static_cast<RsrcBitmap*>(MemCalloc(RSRC_BITMAP_COUNT_MAX, sizeof(RsrcBitmap)));
  if (pRsrcMgr->bitmapArray == nullptr)
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcInitBitmap: fali to allocate heap.\n");
  else
    std::memset(pRsrcMgr->bitmapArray, 0, sizeof(RsrcBitmap) * RSRC_BITMAP_COUNT_MAX);
  for (RsrcBitmapCnt& c : pRsrcMgr->bitmapCntArray) {
    c.refIndex = -1;
    c.count = 0;
  }
  pRsrcMgr->bitmapCnt = 0;
  pRsrcMgr->bitmapTotalCnt = 0;
  pRsrcMgr->curBmpLoc = RSRC_BMP_LFS;
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcInitBitmap: Initialize resource bitmap.\n");
}

// ---- Diagnostics --------------------------------------------------------------------------

static void __RsrcSortingAllReloadedBitmaps() {
  for (RsrcBitmapCnt& c : pRsrcMgr->bitmapCntArray) {
    c.refIndex = -1;
    c.count = 0;
  }
  for (int i = 0; i < RSRC_BITMAP_COUNT_MAX; ++i) {
    const RsrcBitmap& s = pRsrcMgr->bitmapArray[i];
    if (s.bitmap.pBits == nullptr) continue;
    for (RsrcBitmapCnt& c : pRsrcMgr->bitmapCntArray) {
      if (c.refIndex >= 0) {
        const RsrcBitmap& g = pRsrcMgr->bitmapArray[c.refIndex];
        if (g.iBitmap != s.iBitmap || std::strcmp(g.szFileName, s.szFileName) != 0) continue;
      }
      c.refIndex = i;
      c.count++;
      break;
    }
  }
}

static void __RsrcSortingBitMapCntArray() {
  RsrcBitmapCnt* rows = pRsrcMgr->bitmapCntArray;
  int used = 0;
  while (used < RSRC_BITMAP_COUNT_MAX && rows[used].refIndex >= 0) ++used;
  for (int i = 0; i < used; ++i) {
    int best = i;
    for (int j = i + 1; j < used; ++j)
      if (rows[j].count > rows[best].count) best = j;
    if (best != i) {
      const RsrcBitmapCnt t = rows[i];
      rows[i] = rows[best];
      rows[best] = t;
    }
  }
}

void __RsrcPrintSortingAllBitmaps() {
  if (pRsrcMgr->bitmapArray == nullptr) return;
  __RsrcSortingAllReloadedBitmaps();
  __RsrcSortingBitMapCntArray();
  for (int i = 0; i < 20 && pRsrcMgr->bitmapCntArray[i].refIndex >= 0; ++i) {
    const RsrcBitmapCnt& c = pRsrcMgr->bitmapCntArray[i];
    const RsrcBitmap& s = pRsrcMgr->bitmapArray[c.refIndex];
    SysDebugPrintf(RSRC_CODE_LOG,
                   "__RsrcPrintSortingAllBitmaps: HEventHandler : [%d], Filename : [%s] iBitmap "
                   "[%d] count[%d]\n",
                   (int)s.hEH, s.szFileName, s.iBitmap, c.count);
  }
}

void _RsrcPrintBitmapAllInfo(UINT32 code) {
  if (pRsrcMgr->bitmapArray == nullptr) return;
  for (int i = 0; i < RSRC_BITMAP_COUNT_MAX; ++i) {
    const RsrcBitmap& s = pRsrcMgr->bitmapArray[i];
    SysDebugPrintf(code,
                   "__RsrcPrintBitmapAllInfo: HEventHandler : [%d], Filename : [%s] iBitmap "
                   "[%d]\n",
                   (int)s.hEH, s.szFileName, s.iBitmap);
  }
}

void _RsrcPrintBitmapInfo(UINT32 code, int addr) {
  // The diagnostics hand a slot index (their key) or a bitmap address that
  // fits their key; either names a slot.
  INT32 slot = -1;
  if (addr >= 0 && addr < RSRC_BITMAP_COUNT_MAX) slot = addr;
  if (slot < 0 || pRsrcMgr->bitmapArray == nullptr) {
    SysDebugPrintf(code, "_RsrcPrintBitmapInfo: Invalid resource bitmap address 0x%X.\n",
                   (unsigned)addr);
    return;
  }
  const RsrcBitmap& s = pRsrcMgr->bitmapArray[slot];
  SysDebugPrintf(code, "_RsrcPrintBitmapInfo: HEventHandler : [%d], Filename : [%s] iBitmap [%d]\n",
                 (int)s.hEH, s.szFileName, s.iBitmap);
}
