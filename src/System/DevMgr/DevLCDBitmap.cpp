// The LCD drawing layer's bitmaps (DevLCDDraw.h): rectangles copied out of
// frame buffers into new heap blocks (plain, by band, from a screen, greyed),
// 16- and 32-bit bitmaps drawn into buffers and screens, run-length-encoded
// bitmaps with and without a chroma key, and 1-bit bitmaps into 16-bit and
// 1-bit page buffers.
//
// Run-length streams carry no length of their own: a run is cut at the end
// of the bitmap and decoding stops once rectW x rectH pixels are placed, so
// a damaged stream never paints outside the bitmap's rectangle, which the
// checks keep inside the buffer.
//
// Relies on the LCD device (screens, display lock), the memory manager and
// the LCD port's copy loop.
#include <algorithm>
#include <cstring>

#include "DevLCDDraw.h"
#include "DevLcdCheck.h"
#include "MemMgr.h"
#include "OemDevLcdAsm.h"

namespace {

// Holds the display lock for the lifetime of a scope, so an early return or a failed allocation
// inside it still releases the lock. Declare it after the argument checks and before the first
// access to the pixels.
struct DisplayLock {
  DisplayLock() { OemLockDisplay(); }
  ~DisplayLock() { OemUnlockDisplay(); }
  // A copy would run the destructor a second time and unlock once more than was locked, so copying
  // is ruled out.
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;
};

// Validates a copy-out request and hands the buffer pointer back as the sign of success; callers
// only compare it with null. A rectangle may touch the right and bottom edges: with frmbufW 128
// and rectX 100, a width of 28 gives 128 and passes, while 29 gives 129 and is refused.
void* CheckOutRect(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
                   INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK_NULL(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK_NULL(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK_NULL(!(rectX < 0 || rectX >= frmbufW), "!( rectX < 0 || rectX >= frmbufW )");
  LCD_CHECK_NULL(!(rectY < 0 || rectY >= frmbufH), "!( rectY < 0 || rectY >= frmbufH )");
  LCD_CHECK_NULL(!(rectW < 1 || rectH < 1), "!( rectW < 1 || rectH < 1 )");
  LCD_CHECK_NULL(!(rectX + rectW > frmbufW), "!( rectX+rectW > frmbufW )");
  LCD_CHECK_NULL(!(rectY + rectH > frmbufH), "!( rectY+rectH > frmbufH )");
  return const_cast<void*>(pFrmbuf);
}

// Copies the rectangle (pixels of `bytes` bytes) into a new heap block,
// recorded under the caller's file and line; NULL when the block cannot be
// had (the caller logs and sets the error).
void* CopyOut(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
              INT32 frmbufW, int bytes, const char* szFile, int nLine) {
  // The copy is packed: its rows follow each other at rectW pixels, not at the frame buffer's
  // width, so later readers must step by rectW.
  const size_t rowBytes = (size_t)rectW * (size_t)bytes;
  // The block is not freed in this layer once it has been handed out, so it belongs to whoever
  // receives it. Without a file name the allocation is recorded under this source file, and the
  // caller's nLine is then ignored too.
  BYTE* out = static_cast<BYTE*>(MemAllocTraceEx(HEAP_APP, rowBytes * (size_t)rectH,
                                                 szFile != nullptr ? szFile : __FILE__,
                                                 szFile != nullptr ? nLine : __LINE__));
  if (out == nullptr) return nullptr;
  // Offset of the first pixel, counted in pixels and then scaled to bytes. For a 128-pixel-wide
  // buffer, rectX 10, rectY 2 and 2 bytes a pixel it is (2 * 128 + 10) * 2 = 532.
  const BYTE* src = static_cast<const BYTE*>(pFrmbuf) +
                    ((size_t)rectY * (size_t)frmbufW + (size_t)rectX) * (size_t)bytes;
  // Full-width rows lie back to back in the buffer, so one copy covers them all. A narrower
  // rectangle has to skip the rest of each buffer row and goes row by row.
  if (rectX == 0 && rectW == frmbufW) {
    std::memcpy(out, src, rowBytes * (size_t)rectH);
  } else {
    for (INT32 row = 0; row < rectH; ++row)
      std::memcpy(out + rowBytes * (size_t)row, src + (size_t)row * (size_t)frmbufW * bytes,
                  rowBytes);
  }
  return out;
}

// Returns null in every case, as a void pointer, so that callers can use it as the other arm of a
// conditional next to the CopyOut result.
void* NoMemory(const char* text) {
  SysDebugPrintf(LCD_CODE, "%s", text);
  SysSetLastError(LCD_ERR_NO_MEMORY);
  return nullptr;
}

// Shared gate for the drawing functions: they compute addresses from the rectangle without testing
// it again. The pointers are tested before the fields behind them are read. Pixel depth and
// palette are not looked at here and remain the caller's business.
BOOL CheckBitmapFits(INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap, const void* pFrmbuf,
                     INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pbmBitmap != nullptr, "pbmBitmap");
  LCD_CHECK(pbmBitmap->pBits != nullptr, "pbmBitmap->pBits");
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  LCD_CHECK(!(pbmBitmap->rectW < 1 || pbmBitmap->rectH < 1),
            "!( pbmBitmap->rectW < 1 || pbmBitmap->rectH < 1 )");
  LCD_CHECK(!(rectX < 0 || rectX >= frmbufW), "!( rectX < 0 || rectX >= frmbufW )");
  LCD_CHECK(!(rectY < 0 || rectY >= frmbufH), "!( rectY < 0 || rectY >= frmbufH )");
  LCD_CHECK(!(rectX + pbmBitmap->rectW - 1 >= frmbufW),
            "!( rectX + pbmBitmap->rectW - 1 >= frmbufW )");
  LCD_CHECK(!(rectY + pbmBitmap->rectH - 1 >= frmbufH),
            "!( rectY + pbmBitmap->rectH - 1 >= frmbufH )");
  return TRUE;
}

// Places decoded pixels row by row into the bitmap's rectangle of a buffer.
class RunWriter {
 public:
  // The caller must already have checked that the w x h rectangle lies in the buffer, and w must
  // be at least 1 because Run divides by it.
  RunWriter(COLOR* pFrmbuf, INT32 frmbufW, INT32 rectX, INT32 rectY, INT32 w, INT32 h)
      : base_(pFrmbuf + (ptrdiff_t)rectY * frmbufW + rectX),
        stride_(frmbufW),
        w_(w),
        total_((INT64)w * h) {}
  // Tells the decoders when to stop reading; it turns true once skipped and painted pixels
  // together fill the rectangle.
  bool Done() const { return pos_ >= total_; }
  // n pixels of one colour from the current position (cut at the end of the
  // bitmap); paint FALSE only advances.
  void Run(INT64 n, COLOR color, bool paint) {
    // Cutting the run here is what keeps the row computed below under h, whatever count the stream
    // gives.
    if (n > total_ - pos_) n = total_ - pos_;
    while (n > 0) {
      // A run may wrap over several rows, so it is split at each row end. With w_ 10, pos_ 7 and n
      // 5, the first pass covers 3 pixels at columns 7 to 9 of row 0, the second 2 pixels at
      // columns 0 and 1 of row 1.
      const INT32 col = (INT32)(pos_ % w_);
      const INT64 row = pos_ / w_;
      const INT32 k = (INT32)std::min<INT64>(n, w_ - col);
      // A transparent run leaves the buffer as it was but still moves the position; otherwise all
      // later pixels would shift to the left.
      if (paint) {
        COLOR* d = base_ + row * stride_ + col;
        std::fill(d, d + k, color);
      }
      pos_ += k;
      n -= k;
    }
  }

 private:
  // Address of the rectangle's top left pixel in the buffer; rows and columns are counted from
  // there.
  COLOR* base_;
  // stride_ is the buffer's row length and w_ the bitmap's, both in pixels. The first moves
  // between rows, the second decides where a run wraps.
  INT32 stride_, w_;
  INT64 total_;
  // Pixels handled so far in row order, including skipped ones. It never passes total_, since Run
  // trims its count first.
  INT64 pos_ = 0;
};

// Decoder behind both run-length functions. It turns the stream into runs and leaves wrapping,
// cutting and addressing to RunWriter; keyed selects whether pixels equal to the bitmap's chroma
// key are skipped.
BOOL DrawRle(INT32 rectX, INT32 rectY, const WmBitmap* pbm, const COLOR* palette, COLOR* pFrmbuf,
             INT32 frmbufW, INT32 frmbufH, bool keyed) {
  if (!CheckBitmapFits(rectX, rectY, pbm, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  RunWriter out(pFrmbuf, frmbufW, rectX, rectY, pbm->rectW, pbm->rectH);
  switch (pbm->bitsPerPixel) {
    case 8: {
      // Only the 8-bit stream holds palette indexes, so the 16-bit formats may be drawn with a
      // null palette.
      LCD_CHECK(palette != nullptr, "palette");
      const UINT8* s = static_cast<const UINT8*>(pbm->pBits);
      // The key is compared with the palette index here, not with the colour it maps to, so two
      // indexes with the same colour can differ in transparency.
      const UINT32 key = pbm->colorChromakey;
      while (!out.Done()) {
        const UINT8 b = *s++;
        // Bytes below 192 are single pixels. From 192 up, the low six bits are a count of up to 63
        // and the next byte is the index: 0xC5 0x07 gives five pixels of palette[7]. An index of
        // 192 or more therefore needs the two-byte form even for one pixel, such as 0xC1 0xC8 for
        // index 200.
        if (b < 192) {
          // The palette entry is read even for a transparent pixel, so the palette must cover
          // every index used in the stream, the key included.
          out.Run(1, palette[b], !keyed || b != key);
        } else {
          const UINT8 index = *s++;
          out.Run(b & 0x3F, palette[index], !keyed || index != key);
        }
      }
      return TRUE;
    }
    case 16:
    case 17: {
      const UINT16* s = static_cast<const UINT16*>(pbm->pBits);
      // In this format the key is a 16-bit colour as stored in the stream, not an index.
      const UINT32 key = pbm->colorChromakey;
      while (!out.Done()) {
        const UINT16 w = *s++;
        // Bit 5 marks a run header: the bits above it are the count, up to 1023, and the next word
        // is the colour. 0x0120 has the bit set and 0x0120 >> 6 is 4, so four pixels follow. A
        // colour with bit 5 set cannot stand alone as a literal and has to come as a run, if need
        // be of length 1.
        if ((w & 0x0020) == 0) {
          out.Run(1, w, !keyed || w != key);
        } else {
          const UINT16 color = *s++;
          out.Run(w >> 6, color, !keyed || color != key);
        }
      }
      return TRUE;
    }
    case 32:
    case 1:
    case 2:
    case 4:
      return TRUE;
    default:
      SysDebugPrintf(LCD_CODE, "OemLcdDrawRLEBitmap: bitsPerPixel is invalid parameter!\n");
      SysSetLastError(LCD_ERR_BAD_PARAMETER);
      NEVER_GET_HERE();
      return FALSE;
  }
}

// Reads one pixel from a bitmap stored in pages of eight rows: a byte holds eight pixels of one
// column, the lowest bit on top. For rectW 20, pixel x 3, y 10 is in byte 3 + 20 * 1 = 23, bit 2.
// The coordinates are not checked.
inline bool OneBit(const WmBitmap* pbm, INT32 x, INT32 y) {
  const UINT8* bits = static_cast<const UINT8*>(pbm->pBits);
  return (bits[(ptrdiff_t)x + (ptrdiff_t)pbm->rectW * (y / 8)] >> (y % 8)) & 1;
}

}  // namespace

// ---- Copies out
// ----------------------------------------------------------------------------------
void* OemLcdGetBitmap(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
                      INT32 bitsPerPixel, INT32 frmbufW, INT32 frmbufH, const char* szFile,
                      int nLine) {
  if (CheckOutRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH) == nullptr)
    return nullptr;
  if (bitsPerPixel != 16 && bitsPerPixel != 32) {
    SysDebugPrintf(LCD_CODE, "OemLcdGetBitmap: Invalid buffer depth! [%d]\n", bitsPerPixel);
    return nullptr;
  }
  // The depth test above leaves only 16 and 32, so the division gives exactly 2 or 4 bytes a
  // pixel.
  void* out =
      CopyOut(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, bitsPerPixel / 8, szFile, nLine);
  return out != nullptr ? out : NoMemory("OemLcdGetBitmap: Memory allocation is failed!\n");
}

void* OemLcdGetBitmapEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH, const void* pFrmbuf,
                        INT32 bitsPerPixel, INT32 frmbufW, INT32 frmbufH) {
  if (CheckOutRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH) == nullptr)
    return nullptr;
  if (bitsPerPixel != 16 && bitsPerPixel != 32) {
    SysDebugPrintf(LCD_CODE, "OemLcdGetBitmapEx: Invalid buffer depth! [%d]\n", bitsPerPixel);
    return nullptr;
  }
  // The null file name makes CopyOut record the block under this source file instead of a
  // caller's.
  void* out = CopyOut(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, bitsPerPixel / 8, nullptr, 0);
  return out != nullptr ? out : NoMemory("OemLcdGetBitmap: Memory allocation is failed!\n");
}

void* OemLcdGetBitmapOnBitmapFrmbufEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                                      const void* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                                      INT32 bitsPerPixel, const char* szFile, int nLine) {
  if (CheckOutRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH) == nullptr)
    return nullptr;
  // Zero stands for an unknown depth. The size cannot be had by dividing by 8, since 17 and 18 are
  // format codes: 18 / 8 would give 2, but that format takes 4 bytes.
  int bytes = 0;
  if (bitsPerPixel == 16 || bitsPerPixel == 17) bytes = 2;
  if (bitsPerPixel == 18 || bitsPerPixel == 32) bytes = 4;
  if (bytes == 0) {
    SysDebugPrintf(LCD_CODE, "OemLcdGetBitmapOnBitmapFrmbuf: bitsPerPixel is invalid parameter!\n");
    SysSetLastError(LCD_ERR_BAD_PARAMETER);
    return nullptr;
  }
  void* out = CopyOut(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, bytes, szFile, nLine);
  return out != nullptr ? out
                        : NoMemory("OemLcdGetBitmapOnBitmapFrmbuf: Memory allocation is failed!\n");
}

COLOR* OemLcdGetBitmapByBandEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               const COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                               const char* szFile, int nLine) {
  if (CheckOutRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH) == nullptr)
    return nullptr;
  COLOR* out = static_cast<COLOR*>(
      MemAllocTraceEx(HEAP_APP, (size_t)rectW * (size_t)rectH * sizeof(COLOR),
                      szFile != nullptr ? szFile : __FILE__, szFile != nullptr ? nLine : __LINE__));
  if (out == nullptr)
    return static_cast<COLOR*>(NoMemory("OemLcdGetBitmapByBand: Memory allocation is failed!\n"));
  // The source advances by frmbufW and the destination by rectW, which packs the copy. Both steps
  // are in COLOR units, while the copied length is in bytes.
  for (INT32 row = 0; row < rectH; ++row)
    std::memcpy(out + (ptrdiff_t)row * rectW, pFrmbuf + (ptrdiff_t)(rectY + row) * frmbufW + rectX,
                (size_t)rectW * sizeof(COLOR));
  return out;
}

COLOR* OemLcdGetBitmapOnDeviceEx(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW,
                                 INT32 rectH, const char* szFile, int nLine) {
  LCD_CHECK_NULL(screen == SCREEN_0 || screen == SCREEN_1,
                 "screen == SCREEN_0 || screen == SCREEN_1");
  // The screen number has to pass the check above before it is used as an index into gSI.
  const tagSCREENINFO& s = gSI[screen];
  if (CheckOutRect(rectX, rectY, rectW, rectH, s.pOverFrmbuf, s.xSizeScreen, s.ySizeScreen) ==
      nullptr)
    return nullptr;
  // Held over the whole copy, so code that takes the same lock cannot change the screen between
  // two rows. It is released on return, also when the allocation fails.
  DisplayLock lock;
  void* out = CopyOut(rectX, rectY, rectW, rectH, s.pOverFrmbuf, s.xSizeScreen, 2, szFile, nLine);
  return static_cast<COLOR*>(
      out != nullptr ? out : NoMemory("OemLcdGetBitmap: Memory allocation is failed!\n"));
}

COLOR* OemLcdGetGrayedBitmapEx(INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                               const COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH,
                               const char* szFile, int nLine) {
  if (CheckOutRect(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH) == nullptr)
    return nullptr;
  // The checkerboard is painted into the fresh copy, so the source buffer stays unchanged. In a 4
  // x 2 copy, row 0 turns white at columns 0 and 2 and row 1 at columns 1 and 3; the other pixels
  // keep their colours.
  COLOR* out =
      static_cast<COLOR*>(CopyOut(rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, 2, szFile, nLine));
  if (out == nullptr)
    return static_cast<COLOR*>(NoMemory("OemLcdGetGrayedBitmap: Memory allocation is failed!\n"));
  // The checkerboard starts white at the rectangle's first pixel: column
  // and row counted within the copy having the same parity.
  for (INT32 row = 0; row < rectH; ++row)
    for (INT32 col = row & 1; col < rectW; col += 2) out[(ptrdiff_t)row * rectW + col] = 0xFFFF;
  return out;
}

// ---- Bitmaps in
// ----------------------------------------------------------------------------------
BOOL OemLcdFastDraw16BitsBitmap(WmScreen screen, INT32 rectX, INT32 rectY,
                                const WmBitmap* pbmBitmap, COLOR* pFrmbuf, INT32 frmbufW,
                                INT32 frmbufH) {
  if (!CheckBitmapFits(rectX, rectY, pbmBitmap, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  DisplayLock lock;
  // The bits are read as 16-bit pixels without a look at bitsPerPixel, so the caller must pass a
  // bitmap of that depth.
  const COLOR* src = static_cast<const COLOR*>(pbmBitmap->pBits);
  const INT32 w = pbmBitmap->rectW, h = pbmBitmap->rectH;
  // The range test comes first because it guards the index into gSI. The screen number serves only
  // to choose the copy method; the pixels go to pFrmbuf either way.
  const bool screenWide =
      screen >= SCREEN_0 && screen < LCD_SCREEN_TABLE_SIZE && gSI[screen].xSizeScreen == frmbufW;
  if (rectX == 0 && w == frmbufW && screenWide)
    std::memcpy(pFrmbuf + (ptrdiff_t)rectY * frmbufW, src, (size_t)w * (size_t)h * sizeof(COLOR));
  else
    __OemLcdBitBltAsm(rectX, rectY, w, h, src, w, pFrmbuf, frmbufW);
  return TRUE;
}

BOOL OemLcdDrawBitmapScreen(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap) {
  LCD_CHECK(screen == SCREEN_0 || screen == SCREEN_1, "screen == SCREEN_0 || screen == SCREEN_1");
  tagSCREENINFO& s = gSI[screen];
  // The screen's own over buffer and size take the place of the buffer arguments, so the fit is
  // tested against the real screen.
  if (!CheckBitmapFits(rectX, rectY, pbmBitmap, s.pOverFrmbuf, s.xSizeScreen, s.ySizeScreen))
    return FALSE;
  const INT32 w = pbmBitmap->rectW, h = pbmBitmap->rectH;
  switch (pbmBitmap->bitsPerPixel) {
    case 16:
    case 17: {
      DisplayLock lock;
      const COLOR* src = static_cast<const COLOR*>(pbmBitmap->pBits);
      // A bitmap as wide as the screen has the same row length as the buffer and can be copied in
      // one block; w then also serves as the stride.
      if (rectX == 0 && w == s.xSizeScreen)
        std::memcpy(s.pOverFrmbuf + (ptrdiff_t)rectY * w, src,
                    (size_t)w * (size_t)h * sizeof(COLOR));
      else
        __OemLcdBitBltAsm(rectX, rectY, w, h, src, w, s.pOverFrmbuf, s.xSizeScreen);
      return TRUE;
    }
    case 32: {
      DisplayLock lock;
      const UINT32* src = static_cast<const UINT32*>(pbmBitmap->pBits);
      for (INT32 row = 0; row < h; ++row) {
        COLOR* d = s.pOverFrmbuf + (ptrdiff_t)(rectY + row) * s.xSizeScreen + rectX;
        for (INT32 col = 0; col < w; ++col) {
          const UINT32 p = src[(ptrdiff_t)row * w + col];
          // Packs 8-bit channels into 5, 6 and 5 bits by dropping their low bits; the top byte is
          // ignored. 0x00FF8040 gives 31, 32 and 8, which combine to 0xF800 | 0x0400 | 0x0008 =
          // 0xFC08.
          d[col] =
              (COLOR)((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
        }
      }
      return TRUE;
    }
    default:
      SysDebugPrintf(LCD_CODE,
                     "OemLcdDrawBitmapScreen: pbmBitmap->bitsPerPixel is invalid value!\n");
      SysSetLastError(LCD_ERR_BAD_PARAMETER);
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL OemLcdDrawRLEBitmap(WmScreen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                         const COLOR* palette, COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  return DrawRle(rectX, rectY, pbmBitmap, palette, pFrmbuf, frmbufW, frmbufH, false);
}

BOOL OemLcdDrawRLEBitmapChromakey(WmScreen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                                  const COLOR* palette, COLOR* pFrmbuf, INT32 frmbufW,
                                  INT32 frmbufH) {
  return DrawRle(rectX, rectY, pbmBitmap, palette, pFrmbuf, frmbufW, frmbufH, true);
}

BOOL OemLcdDraw1BitBitmap(WmScreen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                          COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  if (!CheckBitmapFits(rectX, rectY, pbmBitmap, pFrmbuf, frmbufW, frmbufH)) return FALSE;
  // Both bit values are painted, 1 as black and 0 as white, so the bitmap covers what was below
  // it.
  for (INT32 y = 0; y < pbmBitmap->rectH; ++y) {
    COLOR* d = pFrmbuf + (ptrdiff_t)(rectY + y) * frmbufW + rectX;
    for (INT32 x = 0; x < pbmBitmap->rectW; ++x) d[x] = OneBit(pbmBitmap, x, y) ? 0x0000 : 0xFFFF;
  }
  return TRUE;
}

BOOL OemLcdFastDraw1BitBitmap(WmScreen screen, INT32 rectX, INT32 rectY, const WmBitmap* pbmBitmap,
                              UINT8* pFrmbuf, INT32 frmbufW, INT32 frmbufH) {
  LCD_CHECK(pbmBitmap != nullptr, "pbmBitmap");
  LCD_CHECK(pbmBitmap->pBits != nullptr, "pbmBitmap->pBits");
  LCD_CHECK(pFrmbuf != nullptr, "pFrmbuf");
  LCD_CHECK(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )");
  // Read only after the null checks above. The fit test that follows compares w and h with the
  // page buffer's size in pixels, not in bytes.
  const INT32 w = pbmBitmap->rectW, h = pbmBitmap->rectH;
  // A bitmap that does not fit goes to the pixel painter, whose checks
  // report the edge it passes and refuse it before any write.
  if (w < 1 || h < 1 || rectX < 0 || rectY < 0 || rectX + w > frmbufW || rectY + h > frmbufH)
    return OemLcdDraw1BitBitmap(screen, rectX, rectY, pbmBitmap, reinterpret_cast<COLOR*>(pFrmbuf),
                                frmbufW, frmbufH);
  // Taken only on the path that writes here; the fallback above returns before it.
  DisplayLock lock;
  for (INT32 y = 0; y < h; ++y) {
    const INT32 dy = rectY + y;
    // The destination bit depends on the buffer row, the source bit on the bitmap row, so rectY
    // need not be a multiple of 8. With rectY 5, bitmap row 4 lands on buffer row 9: page 1, mask
    // entry 1.
    const UINT8 set = maskBlackDot[dy % 8], clear = maskWhiteDot[dy % 8];
    UINT8* page = pFrmbuf + (ptrdiff_t)frmbufW * (dy / 8);
    for (INT32 x = 0; x < w; ++x) {
      UINT8& b = page[rectX + x];
      // Changes one bit and keeps the other seven, which belong to other rows of the same column
      // and may lie outside the bitmap.
      b = OneBit(pbmBitmap, x, y) ? (UINT8)(b | set) : (UINT8)(b & clear);
    }
  }
  return TRUE;
}
