// The style-set file, version 4 (CWsStyleSet::Save and CWsStyleSet::Load).
//
// Every field is encoded here explicitly, little-endian, at the offset the
// format gives it; nothing is copied from memory as a record. Layout:
//     0     4  version (4)
//     4  2856  the set's record: predefined flag, name (255), base image
//              path (256), five additional paths (5 x 256), 1 padding
//              byte, background kind, font type, 40 items of 24 bytes
//              (colour, brightness, opacity, text style, outline colour,
//              integer), 20 custom integers, then three 32-bit picture
//              slots: the background header's offset (2860), the preview
//              header's offset (0 without a preview), 0 (the base image is
//              never stored)
//  2860    40  background picture header (type, compression, width,
//              height, depth byte and 3 padding bytes, chroma-key flag and
//              colour, replacement flag and colour, and the offset of its
//              pixels, 2900, in place of the pixel pointer)
//  2900     .  background pixels (16-bit)
//     .    40  preview header (pixel offset in place of the pointer), then
//              its pixels (16- or 32-bit), only when the set has a preview
//
// Save writes the whole file under a temporary name beside the target
// ("<name>.tmp") and only a complete file replaces the old one, so a failed
// write (a full volume, say) leaves the previous set on flash as it was.
//
// A file is untrusted: Load reads the version, the record and the picture
// headers first and checks them against each other and against the file's
// length (sizes, depths, offsets, the background's fit in the set's
// screen-size buffer, value ranges of the kind and the items) before it
// allocates anything from a stored size; strings are terminated within
// their fields. Only a fully checked and fully read file changes the set.
//
// Relies on the file manager, the memory manager and the set's pictures
// (CWsStyleSetImage.cpp).
#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "StyleSet/CWsStyleSet.h"

namespace {

// ---- Offsets ------------------------------------------------------------------------------
constexpr UINT32 kOffVersion = 0;
constexpr UINT32 kOffPredefined = 4;
constexpr UINT32 kOffName = 8;
constexpr UINT32 kOffBaseImagePath = kOffName + WS_STYLE_SET_NAME_LEN;                 // 263
constexpr UINT32 kOffAdditionalImagePath = kOffBaseImagePath + WS_STYLE_SET_PATH_LEN;  // 519
constexpr UINT32 kOffPadding =
    kOffAdditionalImagePath + WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT * WS_STYLE_SET_PATH_LEN;
constexpr UINT32 kOffBackgroundKind = kOffPadding + 1;  // 1800
constexpr UINT32 kOffFontType = 1804;
constexpr UINT32 kOffItems = 1808;
constexpr UINT32 kItemSize = 24;
constexpr UINT32 kOffCustomData = kOffItems + WS_STYLE_SET_MAX_ITEM_COUNT * kItemSize;  // 2768
constexpr UINT32 kOffSlotBackground = kOffCustomData + WS_STYLE_CUSTOM_DATA_MAX_COUNT * 4;
constexpr UINT32 kOffSlotPreview = kOffSlotBackground + 4;
constexpr UINT32 kOffSlotBase = kOffSlotPreview + 4;
static_assert(kOffBaseImagePath == 263 && kOffAdditionalImagePath == 519 && kOffPadding == 1799);
static_assert(kOffCustomData == 2768 && kOffSlotBackground == 2848 && kOffSlotBase == 2856);
static_assert(kOffSlotBase + 4 == WS_STYLE_SET_FILE_HEADER_SIZE);
static_assert(WS_STYLE_SET_FILE_HEADER_SIZE - 4 == WS_STYLE_SET_RECORD_SIZE);

// Picture header fields.
constexpr UINT32 kBmType = 0;
constexpr UINT32 kBmCompress = 4;
constexpr UINT32 kBmWidth = 8;
constexpr UINT32 kBmHeight = 12;
constexpr UINT32 kBmDepth = 16;  // one byte, three padding bytes
constexpr UINT32 kBmUseChromakey = 20;
constexpr UINT32 kBmChromakey = 24;
constexpr UINT32 kBmUseReplacement = 28;
constexpr UINT32 kBmReplacement = 32;
constexpr UINT32 kBmPixelOffset = 36;
static_assert(kBmPixelOffset + 4 == WS_STYLE_SET_BITMAP_HEADER_SIZE);

constexpr UINT32 kBackgroundPixelOffset =
    WS_STYLE_SET_FILE_HEADER_SIZE + WS_STYLE_SET_BITMAP_HEADER_SIZE;  // 2900

constexpr UINT32 kChunk = 4096;  // bytes encoded or decoded at a time

// ---- Little-endian fields -----------------------------------------------------------------
void Put32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}
UINT32 Get32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}
INT32 GetI32(const UINT8* p) { return (INT32)Get32(p); }

// A string field: the text up to its terminator, zeros after it.
void PutString(UINT8* p, const char* s, size_t fieldSize) {
  const size_t n = strnlen(s, fieldSize);
  std::memcpy(p, s, n);
  std::memset(p + n, 0, fieldSize - n);
}
// The field's text, terminated within the field, zeros after it.
void GetString(char* dst, const UINT8* p, size_t fieldSize) {
  std::memcpy(dst, p, fieldSize);
  dst[fieldSize - 1] = '\0';
  const size_t n = strnlen(dst, fieldSize);
  std::memset(dst + n, 0, fieldSize - n);
}

size_t PixelBytes(const WmBitmap* p) {
  return (size_t)p->rectW * (size_t)p->rectH * (size_t)(p->bitsPerPixel / 8);
}

// A picture this file can hold: uncompressed 16- or 32-bit pixels of a
// size whose bytes fit the 32-bit offsets.
BOOL Storable(const WmBitmap* p) {
  return p != nullptr && p->pBits != nullptr && p->compressType == COMPRESS_NONE &&
         (p->bitsPerPixel == 16 || p->bitsPerPixel == 32) && p->rectW > 0 && p->rectH > 0 &&
         p->rectW <= WS_STYLE_SET_FILE_MAX_SIDE && p->rectH <= WS_STYLE_SET_FILE_MAX_SIDE;
}

void EncodeBitmapHeader(UINT8* p, const WmBitmap* bm, UINT32 pixelOffset) {
  std::memset(p, 0, WS_STYLE_SET_BITMAP_HEADER_SIZE);
  Put32(p + kBmType, (UINT32)bm->type);
  Put32(p + kBmCompress, (UINT32)bm->compressType);
  Put32(p + kBmWidth, (UINT32)bm->rectW);
  Put32(p + kBmHeight, (UINT32)bm->rectH);
  p[kBmDepth] = bm->bitsPerPixel;
  Put32(p + kBmUseChromakey, (UINT32)bm->bUseChromakey);
  Put32(p + kBmChromakey, bm->colorChromakey);
  Put32(p + kBmUseReplacement, (UINT32)bm->bUseReplacement);
  Put32(p + kBmReplacement, bm->colorReplacement);
  Put32(p + kBmPixelOffset, pixelOffset);
}

// A decoded picture header (pBits unset) and the pixel offset it names.
struct StoredBitmap {
  WmBitmap bm;
  UINT32 pixelOffset;
};
StoredBitmap DecodeBitmapHeader(const UINT8* p) {
  StoredBitmap s = {};
  // The pixel block is the set's own whatever the stored allocation kind.
  s.bm.type = WM_BITMAP_ALLOC_BY_USER;
  s.bm.compressType = (WmCompressType)GetI32(p + kBmCompress);
  s.bm.rectW = GetI32(p + kBmWidth);
  s.bm.rectH = GetI32(p + kBmHeight);
  s.bm.bitsPerPixel = p[kBmDepth];
  s.bm.bUseChromakey = (BOOL)GetI32(p + kBmUseChromakey);
  s.bm.colorChromakey = Get32(p + kBmChromakey);
  s.bm.bUseReplacement = (BOOL)GetI32(p + kBmUseReplacement);
  s.bm.colorReplacement = Get32(p + kBmReplacement);
  s.pixelOffset = Get32(p + kBmPixelOffset);
  return s;
}
// A stored picture's size and depth checked before any of it is believed
// (the pixel pointer is not looked at).
BOOL HeaderSane(const WmBitmap& bm) {
  return bm.compressType == COMPRESS_NONE && (bm.bitsPerPixel == 16 || bm.bitsPerPixel == 32) &&
         bm.rectW > 0 && bm.rectH > 0 && bm.rectW <= WS_STYLE_SET_FILE_MAX_SIDE &&
         bm.rectH <= WS_STYLE_SET_FILE_MAX_SIDE;
}

// ---- File access ---------------------------------------------------------------------------
BOOL WriteAll(HFile h, const void* p, UINT32 n) { return n == 0 || FmWriteFile(h, p, n); }
BOOL ReadAll(HFile h, void* p, UINT32 n) {
  UINT32 got = 0;
  return n == 0 || (FmReadFile(h, p, n, &got) && got == n);
}

// Pixels little-endian, one 16- or 32-bit value after another.
BOOL WritePixels(HFile h, const WmBitmap* bm) {
  const UINT32 bpp = bm->bitsPerPixel / 8;
  const size_t count = (size_t)bm->rectW * (size_t)bm->rectH;
  UINT8 buf[kChunk];
  size_t i = 0;
  while (i < count) {
    const size_t n = count - i < kChunk / bpp ? count - i : kChunk / bpp;
    for (size_t k = 0; k < n; ++k) {
      UINT8* out = buf + k * bpp;
      if (bpp == 2) {
        const UINT16 v = static_cast<const UINT16*>(bm->pBits)[i + k];
        out[0] = (UINT8)v;
        out[1] = (UINT8)(v >> 8);
      } else {
        Put32(out, static_cast<const UINT32*>(bm->pBits)[i + k]);
      }
    }
    if (!WriteAll(h, buf, (UINT32)(n * bpp))) return FALSE;
    i += n;
  }
  return TRUE;
}
BOOL ReadPixels(HFile h, void* pBits, size_t count, UINT32 bpp) {
  UINT8 buf[kChunk];
  size_t i = 0;
  while (i < count) {
    const size_t n = count - i < kChunk / bpp ? count - i : kChunk / bpp;
    if (!ReadAll(h, buf, (UINT32)(n * bpp))) return FALSE;
    for (size_t k = 0; k < n; ++k) {
      const UINT8* in = buf + k * bpp;
      if (bpp == 2)
        static_cast<UINT16*>(pBits)[i + k] = (UINT16)(in[0] | in[1] << 8);
      else
        static_cast<UINT32*>(pBits)[i + k] = Get32(in);
    }
    i += n;
  }
  return TRUE;
}

void LogBadHeader() { SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::load : file header not valid!\n"); }

}  // namespace

// Encoding and decoding with access to the set's fields.
struct WsStyleSetFileCodec {
  // The set's fields as read from a file, before they are taken over.
  struct Record {
    BOOL bPredefined;
    char name[WS_STYLE_SET_NAME_LEN];
    char baseImagePath[WS_STYLE_SET_PATH_LEN];
    char additionalImagePath[WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT][WS_STYLE_SET_PATH_LEN];
    INT32 backgroundKind;
    INT32 fontType;
    CWsStyleSetItem items[WS_STYLE_SET_MAX_ITEM_COUNT];
    INT32 customData[WS_STYLE_CUSTOM_DATA_MAX_COUNT];
    UINT32 slotBackground;
    UINT32 slotPreview;
  };

  static void EncodeHeader(const CWsStyleSet& set, UINT8* p, UINT32 previewOffset) {
    std::memset(p, 0, WS_STYLE_SET_FILE_HEADER_SIZE);
    Put32(p + kOffVersion, (UINT32)WS_STYLE_SET_FILE_VERSION);
    Put32(p + kOffPredefined, (UINT32)set.m_bPredefined);
    PutString(p + kOffName, set.m_strName, WS_STYLE_SET_NAME_LEN);
    PutString(p + kOffBaseImagePath, set.m_strBaseImagePath, WS_STYLE_SET_PATH_LEN);
    for (int i = 0; i < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT; ++i)
      PutString(p + kOffAdditionalImagePath + i * WS_STYLE_SET_PATH_LEN,
                set.m_strAdditionalImagePath[i], WS_STYLE_SET_PATH_LEN);
    Put32(p + kOffBackgroundKind, (UINT32)set.m_iBackgroundKind);
    Put32(p + kOffFontType, (UINT32)set.m_iFontType);
    for (int i = 0; i < WS_STYLE_SET_MAX_ITEM_COUNT; ++i) {
      const CWsStyleSetItem& item = set.m_itemTable[i];
      UINT8* q = p + kOffItems + i * kItemSize;
      Put32(q + 0, item.m_uColor);
      Put32(q + 4, (UINT32)item.m_iBrightness);
      Put32(q + 8, (UINT32)item.m_iOpacity);
      Put32(q + 12, (UINT32)item.m_iTextStyle);
      Put32(q + 16, item.m_uOutlineRGB);
      Put32(q + 20, (UINT32)item.m_iIntData);
    }
    for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
      Put32(p + kOffCustomData + i * 4, (UINT32)set.m_iCustomData[i]);
    Put32(p + kOffSlotBackground, WS_STYLE_SET_FILE_HEADER_SIZE);
    Put32(p + kOffSlotPreview, previewOffset);
    Put32(p + kOffSlotBase, 0);
  }

  // FALSE for values the set never holds (an unknown background kind, an
  // item's brightness or opacity out of range).
  static BOOL DecodeRecord(const UINT8* p, Record* r) {
    r->bPredefined = (BOOL)GetI32(p + kOffPredefined);
    GetString(r->name, p + kOffName, WS_STYLE_SET_NAME_LEN);
    GetString(r->baseImagePath, p + kOffBaseImagePath, WS_STYLE_SET_PATH_LEN);
    for (int i = 0; i < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT; ++i)
      GetString(r->additionalImagePath[i], p + kOffAdditionalImagePath + i * WS_STYLE_SET_PATH_LEN,
                WS_STYLE_SET_PATH_LEN);
    r->backgroundKind = GetI32(p + kOffBackgroundKind);
    r->fontType = GetI32(p + kOffFontType);
    if (r->backgroundKind < WS_STYLE_BACKGROUND_NONE ||
        r->backgroundKind >= WS_STYLE_BACKGROUND_MAX_COUNT)
      return FALSE;
    for (int i = 0; i < WS_STYLE_SET_MAX_ITEM_COUNT; ++i) {
      const UINT8* q = p + kOffItems + i * kItemSize;
      CWsStyleSetItem& item = r->items[i];
      item.m_uColor = Get32(q + 0);
      item.m_iBrightness = GetI32(q + 4);
      item.m_iOpacity = GetI32(q + 8);
      item.m_iTextStyle = GetI32(q + 12);
      item.m_uOutlineRGB = Get32(q + 16);
      item.m_iIntData = GetI32(q + 20);
      if (!CWsStyleSetItem::IsBrightnessValid(item.m_iBrightness) ||
          !CWsStyleSetItem::IsOpacityValid(item.m_iOpacity))
        return FALSE;
    }
    for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
      r->customData[i] = GetI32(p + kOffCustomData + i * 4);
    r->slotBackground = Get32(p + kOffSlotBackground);
    r->slotPreview = Get32(p + kOffSlotPreview);
    return TRUE;
  }

  static BOOL Save(const CWsStyleSet& set, const char* pszfilePath) {
    if (!ASSERT(pszfilePath)) return FALSE;
    const WmBitmap* pBackground = set.m_pGeneratedBackgroundImage;
    if (!Storable(pBackground) || pBackground->bitsPerPixel != 16) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::save : m_pGeneratedBackgroundImage not valid!\n");
      return FALSE;
    }
    const WmBitmap* pPreview = Storable(set.m_pPreviewImage) ? set.m_pPreviewImage : nullptr;
    const UINT32 previewOffset =
        pPreview != nullptr ? kBackgroundPixelOffset + (UINT32)PixelBytes(pBackground) : 0;

    UINT8 header[WS_STYLE_SET_FILE_HEADER_SIZE];
    EncodeHeader(set, header, previewOffset);
    char tempPath[FM_FILEPATH_LEN_MAX];
    const int n = std::snprintf(tempPath, sizeof(tempPath), "%s.tmp", pszfilePath);
    if (n < 0 || n >= (int)sizeof(tempPath)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::save : FmCreateFile failed!\n");
      return FALSE;
    }
    const HFile h = FmCreateFile(tempPath, FM_WRITE | FM_TRUNCATE);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::save : FmCreateFile failed!\n");
      return FALSE;
    }
    UINT8 bitmapHeader[WS_STYLE_SET_BITMAP_HEADER_SIZE];
    EncodeBitmapHeader(bitmapHeader, pBackground, kBackgroundPixelOffset);
    BOOL ok = WriteAll(h, header, sizeof(header)) &&
              WriteAll(h, bitmapHeader, sizeof(bitmapHeader)) && WritePixels(h, pBackground);
    if (ok && pPreview != nullptr) {
      EncodeBitmapHeader(bitmapHeader, pPreview, previewOffset + WS_STYLE_SET_BITMAP_HEADER_SIZE);
      ok = WriteAll(h, bitmapHeader, sizeof(bitmapHeader)) && WritePixels(h, pPreview);
    }
    ok = FmCloseFile(h) && ok;
    if (!ok) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::save : FmWriteFile failed!\n");
      FmRemoveFile(tempPath);
      return FALSE;
    }
    // The complete file takes the target's name; the old file goes first
    // because a move does not replace an existing file.
    FmFileAttribute attr;
    if ((FmGetFileAttributes(pszfilePath, &attr) && !FmRemoveFile(pszfilePath)) ||
        !FmMoveFile(tempPath, pszfilePath)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::save : FmMoveFile failed!\n");
      FmRemoveFile(tempPath);
      return FALSE;
    }
    return TRUE;
  }

  static BOOL Load(CWsStyleSet& set, const char* pszfilePath, const char* file, int line) {
    if (!ASSERT(pszfilePath)) return FALSE;
    if (set.m_pGeneratedBackgroundImage == nullptr) set.GeneratedBackgroundImage(file, line);
    if (set.m_pGeneratedBackgroundImage == nullptr ||
        set.m_pGeneratedBackgroundImage->pBits == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::load : m_pGeneratedBackgroundImage not valid!\n");
      return FALSE;
    }
    const HFile h = FmOpenFile(pszfilePath, FM_READ);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::load : FmCreateFile failed!\n");
      return FALSE;
    }
    const BOOL ok = LoadOpened(set, h, file, line);
    FmCloseFile(h);
    return ok;
  }

  static BOOL LoadOpened(CWsStyleSet& set, HFile h, const char* file, int line) {
    // The file's length bounds every size it states.
    if (!FmSeekFile(h, SEEK_END, 0)) return FALSE;
    const INT32 tell = FmTellFile(h);
    if (tell < 0 || !FmSeekFile(h, SEEK_SET, 0)) return FALSE;
    const UINT64 length = (UINT64)tell;

    UINT8 header[WS_STYLE_SET_FILE_HEADER_SIZE];
    if (!ReadAll(h, header, 4)) {
      LogBadHeader();
      return FALSE;
    }
    if (GetI32(header + kOffVersion) != WS_STYLE_SET_FILE_VERSION) {
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::load : file version mismatch!\n");
      return FALSE;
    }
    UINT8 bitmapHeader[WS_STYLE_SET_BITMAP_HEADER_SIZE];
    Record r = {};
    const BOOL headerOk = ReadAll(h, header + 4, WS_STYLE_SET_RECORD_SIZE) &&
                          DecodeRecord(header, &r) &&
                          r.slotBackground == WS_STYLE_SET_FILE_HEADER_SIZE &&
                          ReadAll(h, bitmapHeader, sizeof(bitmapHeader));
    const BOOL ok = headerOk && LoadPictures(set, h, length, r, bitmapHeader, file, line);
    if (!headerOk) LogBadHeader();
    return ok;
  }

  static BOOL LoadPictures(CWsStyleSet& set, HFile h, UINT64 length, const Record& r,
                           const UINT8* bitmapHeader, const char* file, int line) {
    // The background: 16-bit like the set's own picture, and no more pixels
    // than the set's screen-size buffer holds.
    const StoredBitmap background = DecodeBitmapHeader(bitmapHeader);
    WmBitmap* pGen = set.m_pGeneratedBackgroundImage;
    if (!HeaderSane(background.bm) || background.bm.bitsPerPixel != 16 ||
        background.pixelOffset != kBackgroundPixelOffset ||
        PixelBytes(&background.bm) > _MemGetAllocSize(pGen->pBits) ||
        length < kBackgroundPixelOffset + PixelBytes(&background.bm)) {
      LogBadHeader();
      return FALSE;
    }
    const UINT64 previewAt = kBackgroundPixelOffset + PixelBytes(&background.bm);
    const UINT64 rest = length - previewAt;

    UINT8* pBackgroundPixels =
        static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, PixelBytes(&background.bm), file, line));
    if (pBackgroundPixels == nullptr) {
      SysSetLastError(WS_ERR_NO_MEMORY);
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsStyleSet::load : m_pGeneratedBackgroundImage->pBits - MemAllocTraceEx "
                     "failed!\n");
      return FALSE;
    }
    if (!ReadPixels(h, pBackgroundPixels, (size_t)background.bm.rectW * (size_t)background.bm.rectH,
                    2)) {
      LogBadHeader();
      MemFree(pBackgroundPixels);
      return FALSE;
    }

    // The preview, when the file goes on: its header, then exactly the
    // pixels the header states, up to the end of the file.
    WmBitmap* pPreview = nullptr;
    if (rest != 0) {
      UINT8 previewHeader[WS_STYLE_SET_BITMAP_HEADER_SIZE];
      const StoredBitmap preview = rest >= WS_STYLE_SET_BITMAP_HEADER_SIZE &&
                                           ReadAll(h, previewHeader, sizeof(previewHeader))
                                       ? DecodeBitmapHeader(previewHeader)
                                       : StoredBitmap{};
      if (!HeaderSane(preview.bm) || r.slotPreview != previewAt ||
          preview.pixelOffset != previewAt + WS_STYLE_SET_BITMAP_HEADER_SIZE ||
          rest - WS_STYLE_SET_BITMAP_HEADER_SIZE != PixelBytes(&preview.bm)) {
        LogBadHeader();
        MemFree(pBackgroundPixels);
        return FALSE;
      }
      pPreview =
          static_cast<WmBitmap*>(MemCallocTraceEx(HEAP_APP, 1, sizeof(WmBitmap), file, line));
      if (pPreview == nullptr) {
        // The set loads without its preview.
        SysSetLastError(WS_ERR_NO_MEMORY);
        SysDebugPrintf(WS_CODE_ERR,
                       "CWsStyleSet::load : m_pPreviewImage - MemAllocTraceEx failed!\n");
      } else {
        *pPreview = preview.bm;
        pPreview->pBits = MemAllocTraceEx(HEAP_APP, PixelBytes(&preview.bm), file, line);
        if (pPreview->pBits == nullptr) {
          SysSetLastError(WS_ERR_NO_MEMORY);
          SysDebugPrintf(WS_CODE_ERR,
                         "CWsStyleSet::load : m_pPreviewImage->pBits - MemAllocTraceEx failed!\n");
          MemFree(pPreview);
          MemFree(pBackgroundPixels);
          return FALSE;
        }
        if (!ReadPixels(h, pPreview->pBits, (size_t)preview.bm.rectW * (size_t)preview.bm.rectH,
                        preview.bm.bitsPerPixel / 8)) {
          LogBadHeader();
          CWsStyleSet::FreeBitmap(pPreview);
          MemFree(pBackgroundPixels);
          return FALSE;
        }
      }
    }

    // Everything is read: the set takes it over.
    CWsStyleSet::FreeBitmap(set.m_pBaseImage);
    set.m_pBaseImage = nullptr;
    CWsStyleSet::FreeBitmap(set.m_pPreviewImage);
    set.m_pPreviewImage = pPreview;
    set.m_bPredefined = r.bPredefined;
    std::memcpy(set.m_strName, r.name, sizeof(set.m_strName));
    std::memcpy(set.m_strBaseImagePath, r.baseImagePath, sizeof(set.m_strBaseImagePath));
    std::memcpy(set.m_strAdditionalImagePath, r.additionalImagePath,
                sizeof(set.m_strAdditionalImagePath));
    set.m_iBackgroundKind = r.backgroundKind;
    set.m_iFontType = r.fontType;
    for (int i = 0; i < WS_STYLE_SET_MAX_ITEM_COUNT; ++i) set.m_itemTable[i] = r.items[i];
    for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i) set.m_iCustomData[i] = r.customData[i];
    void* const pBits = pGen->pBits;
    *pGen = background.bm;
    pGen->pBits = pBits;
    std::memcpy(pBits, pBackgroundPixels, PixelBytes(&background.bm));
    MemFree(pBackgroundPixels);
    return TRUE;
  }
};

BOOL CWsStyleSet::Save(const char* pszfilePath) const {
  return WsStyleSetFileCodec::Save(*this, pszfilePath);
}

BOOL CWsStyleSet::Load(const char* pszfilePath, const char* file, int line) {
  return WsStyleSetFileCodec::Load(*this, pszfilePath, file, line);
}
