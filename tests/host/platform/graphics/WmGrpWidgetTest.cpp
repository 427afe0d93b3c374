// Tests of the graphics services the widgets draw with: screen and
// frame-buffer contexts, the clip results, RLE and LZ bitmaps (byte-exact
// streams, round trips, damaged streams refused), frame-buffer copies and
// captures, brightness drawn and shown, pattern and checker fills, turned
// text, and the picture objects of the effects (move, fade, redraw).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemMgr.h"
#include "PlatformTask.h"
#include "graphics/WmGrpCore.h"
#include "panel/Panel.h"

namespace {

// The screen size in pixels that a whole-screen GC reports. A column of kW lies just past the
// right edge, which the refused screen capture below relies on.
constexpr int kW = 240, kH = 320;
// 16-bit pixels: red in the top five bits, green in the middle six, blue in the low five.
constexpr COLOR kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F,
                kGrey = 0x8410;

// Runs a test body in the kernel on a fresh panel with the graphics core up. A failed ASSERT in a
// body returns from that lambda alone, so the core is still taken down and its result checked, but
// the deletes at the end of the body are skipped.
void RunCore(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    capture::Install();
    PanelReset();
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    body();
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

// A user bitmap over caller-owned pixels.
template <typename P>
WmBitmap UserBitmap(std::vector<P>& px, INT32 w, INT32 h) {
  // Zeroed first, so fields not set here, such as the chroma key, start as off. The record points
  // into the caller's vector: it must outlive the bitmap and must not grow while the bitmap is in
  // use.
  WmBitmap b{};
  b.type = WM_BITMAP_ALLOC_BY_USER;
  b.compressType = COMPRESS_NONE;
  b.rectW = w;
  b.rectH = h;
  // The depth follows from the element type: COLOR gives 16, UINT32 gives 32.
  b.bitsPerPixel = sizeof(P) * 8;
  b.pBits = px.data();
  return b;
}

// A memory GC filled with bg. The colour stays set as its background, so a later WmClearGC in a
// test brings the GC back to this state.
HGC MemGC(INT32 w, INT32 h, COLOR bg, INT32 bpp = 16) {
  const HGC g = __WmCreateMemGC(SCREEN_0, bpp, 0, 0, w, h, __FILE__, __LINE__);
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a handle. After a failure the test carries on with -1.
  EXPECT_NE(g, -1);
  WmSetBgColor(g, bg);
  WmClearGC(g);
  return g;
}

// Reads a pixel of the GC itself, not of the panel, at coordinates relative to the GC. A failed
// read gives 0, which equals kBlack, so the EXPECT is what tells the two apart.
COLOR Px(HGC g, INT32 x, INT32 y) {
  COLOR32 c = 0;
  EXPECT_TRUE(WmGetPixel(g, x, y, &c));
  return (COLOR)c;
}

// Row by row from the top left, the layout of an uncompressed bitmap, so the result compares
// directly with a picture's vector.
std::vector<COLOR> Pixels(HGC g, INT32 w, INT32 h) {
  std::vector<COLOR> out;
  for (INT32 y = 0; y < h; ++y)
    for (INT32 x = 0; x < w; ++x) out.push_back(Px(g, x, y));
  return out;
}

// For a compressed bitmap pBits starts with a four-byte payload length, low byte first, and the
// payload follows.
const UINT8* Stream(const WmBitmap* b) { return static_cast<const UINT8*>(b->pBits); }

TEST(WmGrpWidget, ScreenAndFrameBufferContexts) {
  RunCore([] {
    const HGC s = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    ASSERT_NE(s, -1);
    WmRect r;
    ASSERT_TRUE(WmGetGCRect(s, &r));
    EXPECT_EQ(r.w, kW);
    EXPECT_EQ(r.h, kH);
    const HGC sub = __WmCreateScreenSubGC(SCREEN_0, 20, 30, 40, 50, __FILE__, __LINE__);
    ASSERT_TRUE(WmGetGCAbsRect(sub, &r));
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.h, 50);
    EXPECT_EQ(__WmCreateScreenGC(SCREEN_9, __FILE__, __LINE__), -1);
    EXPECT_EQ(WmGetGrpType(s), 0);
    EXPECT_TRUE(WmSetGrpType(s, 1));
    EXPECT_EQ(WmGetGrpType(s), 1);
    // A refused type; the two accepted here are 0 and 1.
    EXPECT_FALSE(WmSetGrpType(s, 2));
    EXPECT_TRUE(WmSetGrpType(s, 0));

    // A context over a caller's 16 x 8 picture, at (4, 2, 8, 4) of it.
    std::vector<COLOR> pic(16 * 8, kBlue);
    // The buffer's own size comes first, then the part the context covers: columns 4 to 11 and
    // rows 2 to 5.
    const HGC f =
        __WmCreateFrmbufSubGC(SCREEN_0, pic.data(), 16, 8, 4, 2, 8, 4, __FILE__, __LINE__);
    ASSERT_NE(f, -1);
    EXPECT_EQ(WmGetGCFrmbuf(f), pic.data());
    // The coordinates are the context's, so (0, 0) is pixel (4, 2) of the picture. The loop checks
    // the whole picture, so a write outside the part would show as a red pixel where blue is
    // wanted.
    EXPECT_TRUE(WmDrawFilledRect(f, kRed, -5, -5, 100, 100));  // clipped to the context
    for (INT32 y = 0; y < 8; ++y)
      for (INT32 x = 0; x < 16; ++x)
        EXPECT_EQ(pic[y * 16 + x], (x >= 4 && x < 12 && y >= 2 && y < 6) ? kRed : kBlue)
            << x << "," << y;
    EXPECT_FALSE(__WmShowGC(f));  // nothing of it is on a screen
    EXPECT_TRUE(__WmDeleteGCA(f, __FILE__, __LINE__));
    EXPECT_FALSE(WmIsGCValid(f));
    EXPECT_FALSE(WmVerifyGC(f));
    EXPECT_EQ(pic[0], kBlue);  // the caller's pixels stay
    EXPECT_EQ(__WmCreateFrmbufSubGC(SCREEN_0, nullptr, 16, 8, 0, 0, 4, 4, __FILE__, __LINE__), -1);
    __WmDeleteGCA(s, __FILE__, __LINE__);
    __WmDeleteGCA(sub, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, SixteenBitCopiesDeepContextsAndOwnedFrees) {
  RunCore([] {
    // Alpha, red, green, blue from the top byte down. The alphas differ on purpose of the check:
    // the third pixel has alpha 0 and must still come out as plain blue, as the 16-bit copy drops
    // alpha. 0x808080 becomes 16, 32, 16 in the three fields, which is 0x8410.
    std::vector<UINT32> px = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF808080u};
    WmBitmap b32 = UserBitmap(px, 2, 2);
    WmBitmap* lz = WmGrpCompressBitmap(&b32, COMPRESS_LZ);
    for (const WmBitmap* src :
         {static_cast<const WmBitmap*>(&b32), static_cast<const WmBitmap*>(lz)}) {
      WmBitmap* b16 = WmGet16BitsBitmapEx(src, 0, __FILE__, __LINE__);
      ASSERT_NE(b16, nullptr);
      EXPECT_EQ(b16->bitsPerPixel, 16);
      EXPECT_EQ(b16->compressType, COMPRESS_NONE);
      const COLOR* p = static_cast<const COLOR*>(b16->pBits);
      EXPECT_EQ(std::vector<COLOR>(p, p + 4), (std::vector<COLOR>{kRed, kGreen, kBlue, kGrey}));
      EXPECT_TRUE(WmFreeBitmap(b16, FALSE, __FILE__, __LINE__));
    }
    // Freed after the loop, since its second pass still reads from this bitmap.
    _WmFreeBitmap(lz);
    // A record whose pixels are a heap block of their own.
    WmBitmap* rec =
        static_cast<WmBitmap*>(MemAllocTraceEx(HEAP_APP, sizeof(WmBitmap), __FILE__, __LINE__));
    *rec = b32;
    // 16 bytes are the 2 x 2 pixels at 32 bits that the copied record claims. The pointer has to
    // be replaced before the free below: the copy still points into the vector px, whose memory is
    // not a block of this heap.
    rec->pBits = MemAllocTraceEx(HEAP_APP, 16, __FILE__, __LINE__);
    EXPECT_TRUE(WmFreeBitmap(rec, TRUE, __FILE__, __LINE__));  // both blocks (heap check)
    EXPECT_FALSE(WmFreeBitmap(nullptr, TRUE, __FILE__, __LINE__));

    // A depth of 18 is accepted for a screen context, 24 is refused.
    const HGC g18 = __WmCreateScreenSubGCEx(SCREEN_0, 18, 0, 0, 10, 10, __FILE__, __LINE__);
    EXPECT_NE(g18, -1);
    EXPECT_EQ(__WmCreateScreenSubGCEx(SCREEN_0, 24, 0, 0, 10, 10, __FILE__, __LINE__), -1);
    __WmDeleteGCA(g18, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, ClipRectResultsTable) {
  RunCore([] {
    const HGC g = __WmCreateGC(SCREEN_0, 10, 10, 100, 50, __FILE__, __LINE__);
    struct Case {
      INT32 x, y, w, h, result;
    };
    // Rectangles are in the GC's coordinates, so its own place at (10, 10) plays no part. One that
    // fits is accepted, one that overlaps in part is clipped, and one without a common pixel is
    // rejected: x = 100 is the first column past a width of 100. Empty and negative sizes are
    // rejected too.
    const Case cases[] = {
        {0, 0, 100, 50, CLIP_ACCEPT},       {10, 10, 20, 20, CLIP_ACCEPT},
        {-5, 0, 20, 20, CLIP_CLIPPED},      {90, 40, 20, 20, CLIP_CLIPPED},
        {-10, -10, 200, 200, CLIP_CLIPPED}, {100, 0, 10, 10, CLIP_REJECT},
        {0, 50, 10, 10, CLIP_REJECT},       {-20, -20, 10, 10, CLIP_REJECT},
        {0, 0, 0, 10, CLIP_REJECT},         {5, 5, 10, -1, CLIP_REJECT},
    };
    for (const Case& c : cases)
      EXPECT_EQ(WmSetClipRect(g, c.x, c.y, c.w, c.h), c.result)
          << c.x << "," << c.y << "," << c.w << "," << c.h;
    // Handles that name no GC give -1.
    EXPECT_EQ(WmSetClipRect(-1, 0, 0, 1, 1), -1);
    EXPECT_EQ(WmSetClipRect(150, 0, 0, 1, 1), -1);
    __WmDeleteGCA(g, __FILE__, __LINE__);

    // Drawing after a clipped rectangle stays inside it.
    const HGC m = MemGC(8, 8, kBlack);
    // The clip kept is the overlap, (6, 6, 2, 2), so the fill of the whole GC below colours four
    // pixels.
    EXPECT_EQ(WmSetClipRect(m, 6, 6, 10, 10), CLIP_CLIPPED);
    WmDrawFilledRect(m, kWhite, 0, 0, 8, 8);
    EXPECT_TRUE(WmResetClipRect(m));
    EXPECT_EQ(Px(m, 5, 5), kBlack);
    EXPECT_EQ(Px(m, 6, 6), kWhite);
    EXPECT_EQ(Px(m, 7, 7), kWhite);
    __WmDeleteGCA(m, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, CompressedStreamsAreByteExact) {
  RunCore([] {
    std::vector<COLOR> px = {0x1234, 0x1234, 0x1234, 0xABCD};
    const WmBitmap raw = UserBitmap(px, 4, 1);
    WmBitmap* rle = WmGrpCompressBitmap(&raw, COMPRESS_RLE);
    ASSERT_NE(rle, nullptr);
    // Payload length 6, then 0x82: the top bit marks a run and the low seven bits hold its length
    // less one, so three times 0x1234, low byte first. 0x00 is one literal pixel, 0xABCD.
    const std::vector<UINT8> rleWant = {6, 0, 0, 0, 0x82, 0x34, 0x12, 0x00, 0xCD, 0xAB};
    // The size includes the four bytes of the length: 4 + 6 = 10 here and 4 + 7 = 11 for the LZ
    // stream.
    ASSERT_EQ(WmGrpGetCompressedSize(rle), (INT32)rleWant.size());
    EXPECT_EQ(std::vector<UINT8>(Stream(rle), Stream(rle) + rleWant.size()), rleWant);
    EXPECT_EQ(rle->compressType, COMPRESS_RLE);
    EXPECT_EQ(rle->rectW, 4);

    WmBitmap* lz = WmGrpCompressBitmap(&raw, COMPRESS_LZ);
    ASSERT_NE(lz, nullptr);
    // Two literals, a reference of 4 bytes 2 back (0x1001), two literals.
    const std::vector<UINT8> lzWant = {7, 0, 0, 0, 0x04, 0x34, 0x12, 0x01, 0x10, 0xCD, 0xAB};
    ASSERT_EQ(WmGrpGetCompressedSize(lz), (INT32)lzWant.size());
    EXPECT_EQ(std::vector<UINT8>(Stream(lz), Stream(lz) + lzWant.size()), lzWant);

    // Both draw as the raw picture.
    const HGC g = MemGC(4, 1, kBlack);
    for (WmBitmap* b : {rle, lz}) {
      // Cleared between the two, so that the LZ picture cannot pass on pixels left by the RLE one.
      WmClearGC(g);
      ASSERT_TRUE(WmDrawBitmap(g, 0, 0, b));
      EXPECT_EQ(Pixels(g, 4, 1), px);
    }
    __WmDeleteGCA(g, __FILE__, __LINE__);
    _WmFreeBitmap(rle);
    _WmFreeBitmap(lz);
    // A type the compressor does not produce gives null, not an uncompressed copy.
    EXPECT_EQ(WmGrpCompressBitmap(&raw, COMPRESS_IFEG), nullptr);
  });
}

TEST(WmGrpWidget, CompressedRoundTripsAtBothDepths) {
  RunCore([] {
    // A fixed seed makes the noise the same in each run, so a failure can be repeated. The
    // unsigned multiply wraps by definition, and the bytes are taken from bit 16 up because the
    // low bits of such a generator repeat after short periods.
    UINT32 seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    struct Pic {
      INT32 w, h, bpp;
      int kind;  // 0 flat, 1 gradient, 2 noise, 3 stripes
    };
    // The flat 33 x 17 picture has 561 pixels and the flat 129 x 2 one 258, more than the 128 a
    // single RLE run can hold, so their runs have to be split. The single pixels cover streams
    // with nothing to repeat.
    const Pic pics[] = {{1, 1, 16, 0},   {33, 17, 16, 0}, {64, 40, 16, 1},
                        {50, 30, 16, 2}, {200, 3, 16, 3}, {1, 1, 32, 2},
                        {40, 25, 32, 1}, {31, 31, 32, 2}, {129, 2, 32, 0}};
    for (const Pic& p : pics) {
      std::vector<UINT8> bytes((size_t)p.w * p.h * p.bpp / 8);
      // Gradient bytes change after 7 bytes and stripes after 9, neither a multiple of a pixel's 2
      // or 4 bytes, so the changes also fall inside pixels. The stripes take the values 0, 80 and
      // 160.
      for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = p.kind == 0   ? 0x5A
                   : p.kind == 1 ? (UINT8)(i / 7)
                   : p.kind == 2 ? (UINT8)(next() >> 16)
                                 : (UINT8)((i / 9) % 3 * 80);
      WmBitmap raw{};
      raw.compressType = COMPRESS_NONE;
      raw.rectW = p.w;
      raw.rectH = p.h;
      raw.bitsPerPixel = (UINT8)p.bpp;
      // The key is set so that the checks below can see it carried through both compression and
      // decompression.
      raw.bUseChromakey = TRUE;
      raw.colorChromakey = 0x1234;
      raw.pBits = bytes.data();
      for (WmCompressType t : {COMPRESS_RLE, COMPRESS_LZ}) {
        WmBitmap* c = WmGrpCompressBitmap(&raw, t);
        ASSERT_NE(c, nullptr);
        WmBitmap* d = WmGrpDecompressBitmap(c);
        ASSERT_NE(d, nullptr) << p.w << "x" << p.h << " " << t;
        EXPECT_EQ(d->compressType, COMPRESS_NONE);
        EXPECT_EQ(d->bUseChromakey, TRUE);
        EXPECT_EQ(d->colorChromakey, 0x1234u);
        EXPECT_EQ(std::memcmp(d->pBits, bytes.data(), bytes.size()), 0)
            << p.w << "x" << p.h << "x" << p.bpp << " type " << t;
        // The limit of 64 bytes leaves out the 1 x 1 picture, whose two bytes can only grow once
        // the length is put before them.
        if (p.kind == 0 && bytes.size() > 64) {
          EXPECT_LT(WmGrpGetCompressedSize(c), (INT32)bytes.size() / 4);  // flat pictures shrink
        }
        _WmFreeBitmap(d);
        _WmFreeBitmap(c);
      }
    }
  });
}

TEST(WmGrpWidget, DamagedStreamsAreRefusedAndDrawNothing) {
  RunCore([] {
    std::vector<COLOR> px(16);
    // Sixteen different greys, so there are no runs of equal pixels. The GC's kGrey is 0x0841 *
    // 16, one step past the last of them, so a single pixel drawn from a damaged picture would
    // show against the background.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (COLOR)(0x0841 * i);
    const WmBitmap raw = UserBitmap(px, 4, 4);
    const HGC g = MemGC(4, 4, kGrey);
    for (WmCompressType t : {COMPRESS_RLE, COMPRESS_LZ}) {
      WmBitmap* good = WmGrpCompressBitmap(&raw, t);
      ASSERT_NE(good, nullptr);
      const INT32 size = WmGrpGetCompressedSize(good);
      std::vector<UINT8> stream(Stream(good), Stream(good) + size);
      // Each damage: the stream as bytes, changed.
      std::vector<std::vector<UINT8>> damaged;
      {
        auto s = stream;  // one payload byte short
        // Only the low byte of the length needs changing: 32 bytes of pixels and a few control
        // bytes stay far below 256.
        s[0] = (UINT8)(s[0] - 1);
        damaged.push_back(s);
      }
      {
        auto s = stream;  // one payload byte too many
        s[0] = (UINT8)(s[0] + 1);
        // The extra byte is really there, so a decoder that follows the raised length stays inside
        // the vector, and the refusal has to come from the surplus itself.
        s.push_back(0);
        damaged.push_back(s);
      }
      {
        auto s = stream;  // the picture stops half way
        s[0] = (UINT8)(s[0] / 2);
        damaged.push_back(s);
      }
      if (t == COMPRESS_RLE) {
        damaged.push_back({3, 0, 0, 0, 0xFF, 0x00, 0x00});  // a run of 128 over 16 pixels
      } else {
        damaged.push_back({3, 0, 0, 0, 0x01, 0x05, 0x00});  // a reference before the start
        damaged.push_back({4, 0, 0, 0, 0x01, 0x00, 0xF0, 0x00});
      }
      for (size_t k = 0; k < damaged.size(); ++k) {
        // A copy of the good record with only the pixels swapped. It points into the damaged
        // vector and so must not go to _WmFreeBitmap.
        WmBitmap bad = *good;
        bad.pBits = damaged[k].data();
        EXPECT_EQ(WmGrpDecompressBitmap(&bad), nullptr) << "type " << t << " damage " << k;
        WmClearGC(g);
        EXPECT_FALSE(WmDrawBitmap(g, 0, 0, &bad));
        EXPECT_FALSE(WmDrawScaledBitmap(g, 0, 0, 4, 4, &bad));
        EXPECT_FALSE(WmDrawSubBitmap(g, 0, 0, &bad, 0, 0, 2, 2));
        EXPECT_EQ(WmCaptureBitmapOnBitmapEx(&bad, 0, 0, 2, 2), nullptr);
        // One look after three draws: a refused stream must leave no pixel at all, not even the
        // rows that decode well before the damage, as in the picture that stops half way.
        EXPECT_EQ(Pixels(g, 4, 4), std::vector<COLOR>(16, kGrey));
      }
      // A record of a few bytes that claims a picture no heap holds (from a
      // damaged file) is refused before anything is sized by the claim.
      for (INT32 bpp : {16, 32}) {
        // The claimed size is picked for its overflow: 0x7FFFFFFF squared is 1 in 32-bit
        // arithmetic, so a product taken at that width would ask for a single pixel. At 32 bits
        // per pixel the byte count also passes the signed 64-bit range.
        WmBitmap huge = *good;
        huge.bitsPerPixel = (UINT8)bpp;
        huge.rectW = 0x7FFFFFFF;
        huge.rectH = 0x7FFFFFFF;
        EXPECT_EQ(WmGrpDecompressBitmap(&huge), nullptr) << "type " << t << " bpp " << bpp;
        EXPECT_FALSE(WmDrawBitmap(g, 0, 0, &huge));
      }
      _WmFreeBitmap(good);
    }
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, FrameBufferCopiesAndCaptures) {
  RunCore([] {
    std::vector<COLOR> fb(8 * 4);
    // The pixel at (x, y) holds y * 8 + x + 1, so a value tells where it was read: (6, 2) is 23.
    for (size_t i = 0; i < fb.size(); ++i) fb[i] = (COLOR)(i + 1);
    // (6, 2, 4, 3): two columns and two rows lie in the buffer.
    COLOR* copy = _WmGrpGetBitmapEx(6, 2, 4, 3, fb.data(), 8, 4, __FILE__, __LINE__);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the size asked for, 4 x 3, and the pixels outside the buffer are 0.
    const std::vector<COLOR> want = {23, 24, 0, 0, 31, 32, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<COLOR>(copy, copy + 12), want);
    MemFree(copy);  // a plain heap block (the harness sees any left behind)
    // With no pixel in the buffer the result is null, not a block of zeros; an empty size and a
    // null buffer give the same.
    EXPECT_EQ(_WmGrpGetBitmapEx(8, 0, 2, 2, fb.data(), 8, 4, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(_WmGrpGetBitmapEx(0, 0, 0, 2, fb.data(), 8, 4, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(_WmGrpGetBitmapEx(0, 0, 2, 2, nullptr, 8, 4, __FILE__, __LINE__), nullptr);

    // Unlike the copy above, a capture shrinks to the part that exists: columns -1 to 1 become 0
    // to 1, and rows 1 to 10 become 1 to 3, so the bitmap is 2 x 3.
    WmBitmap* cap = WmCaptureBitmapOnFrmbufEx(fb.data(), 8, 4, -1, 1, 3, 10);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->rectW, 2);
    EXPECT_EQ(cap->rectH, 3);
    EXPECT_EQ(cap->bitsPerPixel, 16);
    const COLOR* cp = static_cast<const COLOR*>(cap->pBits);
    EXPECT_EQ(std::vector<COLOR>(cp, cp + 6), (std::vector<COLOR>{9, 10, 17, 18, 25, 26}));

    // A capture of a part of an LZ bitmap.
    WmBitmap fbBm = UserBitmap(fb, 8, 4);
    WmBitmap* lz = WmGrpCompressBitmap(&fbBm, COMPRESS_LZ);
    // Columns 5 to 7 of row 3 are left, and the first pixel is 3 * 8 + 5 + 1 = 30.
    WmBitmap* part = WmCaptureBitmapOnBitmapEx(lz, 5, 3, 9, 9);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->rectW, 3);
    EXPECT_EQ(part->rectH, 1);
    EXPECT_EQ(static_cast<const COLOR*>(part->pBits)[0], 30);
    EXPECT_EQ(WmCaptureBitmapOnBitmapEx(lz, 8, 0, 1, 1), nullptr);
    _WmFreeBitmap(part);
    _WmFreeBitmap(lz);
    _WmFreeBitmap(cap);

    // The composed screen: base red, an overlay green at (10, 10).
    WmSetBgColor(0, kRed);
    WmClearGC(0);
    const HGC o = __WmCreateMemGC(SCREEN_0, 16, 10, 10, 20, 20, __FILE__, __LINE__);
    WmSetBgColor(o, kGreen);
    WmClearGC(o);
    // The overlay is added but not shown, so the capture has to compose it over the base itself.
    ASSERT_TRUE(_WmAddOverlay(o));
    WmBitmap* scr = WmCaptureScreenEx(SCREEN_0, 5, 5, 30, 30);
    ASSERT_NE(scr, nullptr);
    const COLOR* sp = static_cast<const COLOR*>(scr->pBits);
    EXPECT_EQ(sp[0], kRed);
    // The capture starts at (5, 5), so the overlay's corner (10, 10) is pixel (5, 5) of it. The
    // last pixel is (34, 34) on the screen, past the overlay's end at 29.
    EXPECT_EQ(sp[5 * 30 + 5], kGreen);
    EXPECT_EQ(sp[29 * 30 + 29], kRed);
    _WmFreeBitmap(scr);
    EXPECT_EQ(WmCaptureScreenEx(SCREEN_0, kW, 0, 5, 5), nullptr);
    __WmDeleteGCA(o, __FILE__, __LINE__);

    // A GC capture and a scaled copy of it.
    const HGC g = MemGC(4, 2, kBlack);
    WmDrawFilledRect(g, kWhite, 0, 0, 2, 1);
    WmDrawFilledRect(g, kBlue, 2, 1, 2, 1);
    WmBitmap* gcap = WmCaptureBitmapEx(g, 0, 0, 4, 2);
    ASSERT_NE(gcap, nullptr);
    // Doubled both ways, each source pixel fills a 2 x 2 block: column 3 still comes from source
    // column 1 and column 4 from column 2, while (7, 3) comes from (3, 1), which is blue.
    WmBitmap* big = WmGetScaledBitmapEx(gcap, 8, 4);
    ASSERT_NE(big, nullptr);
    const COLOR* bp = static_cast<const COLOR*>(big->pBits);
    EXPECT_EQ(bp[0], kWhite);
    EXPECT_EQ(bp[3], kWhite);
    EXPECT_EQ(bp[4], kBlack);
    EXPECT_EQ(bp[8 * 3 + 7], kBlue);
    EXPECT_EQ(bp[8 * 2 + 3], kBlack);
    _WmFreeBitmap(big);
    _WmFreeBitmap(gcap);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, BrightnessTableAndShownBrightness) {
  RunCore([] {
    struct Case {
      COLOR in;
      INT32 level;
      COLOR out;
    };
    // Grey 0x84 channels: +100 gives 254 (0xFFFF packed), -50 gives 66.
    const Case cases[] = {{kGrey, 100, 0xFFFF}, {kGrey, -100, 0x0000}, {kGrey, 0, kGrey},
                          {kGrey, -50, 0x4208}, {kBlack, 100, 0xFFFF}, {kRed, -100, 0x0000},
                          {kRed, 50, 0xFBEF}};
    const HGC g = MemGC(4, 4, kBlack);
    for (const Case& c : cases) {
      WmDrawFilledRect(g, c.in, 0, 0, 4, 4);
      ASSERT_TRUE(WmDrawBrightnessRect(g, 1, 1, 2, 2, c.level));
      EXPECT_EQ(Px(g, 1, 1), c.out) << std::hex << c.in << " " << std::dec << c.level;
      EXPECT_EQ(Px(g, 0, 0), c.in);  // outside the rectangle
    }
    EXPECT_FALSE(WmDrawBrightnessRect(g, 0, 0, 4, 4, 101));
    EXPECT_FALSE(WmDrawBrightnessRect(g, 0, 0, 4, 4, -101));
    __WmDeleteGCA(g, __FILE__, __LINE__);

    // Shown brightness: the panel changes, the GC keeps its pixels.
    WmSetBgColor(0, kGrey);
    WmClearGC(0);
    // The scale differs from the one above: 0 shows black, 50 the pixels as they are and 100
    // white. The base is not touched, so each call starts again from its grey and not from what
    // the last one showed.
    ASSERT_TRUE(WmShowBrightness(0, 0, 0, 10, 10, 0));
    EXPECT_EQ(PanelPixel(5, 5), kBlack);
    EXPECT_EQ(Px(0, 5, 5), kGrey);
    ASSERT_TRUE(WmShowBrightness(0, 0, 0, 10, 10, 50));
    EXPECT_EQ(PanelPixel(5, 5), kGrey);
    ASSERT_TRUE(WmShowBrightness(0, 0, 0, 10, 10, 100));
    EXPECT_EQ(PanelPixel(5, 5), 0xFFFF);
    EXPECT_EQ(Px(0, 5, 5), kGrey);
    EXPECT_FALSE(WmShowBrightness(0, 0, 0, 10, 10, 101));
  });
}

TEST(WmGrpWidget, PatternAndCheckerFills) {
  RunCore([] {
    const HGC g = MemGC(12, 6, kBlack);
    // One byte for each row, with the top bit as the leftmost column. 0x55 is 01010101, so its
    // first column is clear and the second set; 0xAA is the reverse.
    const UINT8 pat[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // Anchored at (3, 1): row 0 of the pattern (0x55) sets odd columns from there.
    ASSERT_TRUE(WmDrawPatternFilledRect(g, kWhite, pat, 3, 1, 8, 4));
    for (INT32 y = 0; y < 6; ++y)
      for (INT32 x = 0; x < 12; ++x) {
        const bool in = x >= 3 && x < 11 && y >= 1 && y < 5;
        const bool set = in && (((x - 3) + (y - 1)) & 1) == 1;
        EXPECT_EQ(Px(g, x, y), set ? kWhite : kBlack) << x << "," << y;
      }
    // An 8-bit-wide stripe pattern repeats every 8 columns.
    const UINT8 stripe[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    WmClearGC(g);
    WmDrawPatternFilledRect(g, kRed, stripe, 0, 0, 12, 6);
    EXPECT_EQ(Px(g, 0, 3), kRed);
    EXPECT_EQ(Px(g, 8, 5), kRed);
    EXPECT_EQ(Px(g, 1, 0), kBlack);
    EXPECT_FALSE(WmDrawPatternFilledRect(g, kRed, nullptr, 0, 0, 4, 4));

    WmClearGC(g);
    ASSERT_TRUE(WmDrawCheckerFilledRect(g, kGreen, 0, 0, 12, 6));
    for (INT32 y = 0; y < 6; ++y)
      for (INT32 x = 0; x < 12; ++x)
        EXPECT_EQ(Px(g, x, y), ((x ^ y) & 1) ? kGreen : kBlack) << x << "," << y;
    EXPECT_FALSE(WmDrawCheckerFilledRect(-1, kGreen, 0, 0, 1, 1));
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

// The check pattern lies over what is drawn, on the pixels whose column and
// row parities differ, at full opacity even when the GC draws translucent,
// inside the rectangle and the GC only.
TEST(WmGrpWidget, CheckPatternLiesOverTheRectangle) {
  RunCore([] {
    const HGC g = MemGC(10, 8, kBlack);
    ASSERT_TRUE(WmDrawFilledRect(g, kRed, 2, 1, 6, 5));
    ASSERT_TRUE(WmSetFgOpacityLevel(g, 30));
    ASSERT_TRUE(WmSetGCCheckPatternFillRect(g, 2, 1, 6, 5, kWhite));
    for (INT32 y = 0; y < 8; ++y)
      for (INT32 x = 0; x < 10; ++x) {
        const bool in = x >= 2 && x < 8 && y >= 1 && y < 6;
        // Parities count from the GC's corner, not the rectangle's: the rectangle starts at (2,
        // 1), where 2 is even and 1 odd, so its first pixel is already white.
        const COLOR want = !in ? kBlack : ((x ^ y) & 1) ? kWhite : kRed;
        EXPECT_EQ(Px(g, x, y), want) << x << "," << y;
      }
    // A rectangle reaching past the GC is cut at its edges; one outside
    // changes nothing.
    WmClearGC(g);
    // What is left is columns 0 to 9 of rows 6 and 7. (0, 6) lies inside but stays black, as both
    // its parities are even.
    ASSERT_TRUE(WmSetGCCheckPatternFillRect(g, -3, 6, 20, 10, kGreen));
    EXPECT_EQ(Px(g, 0, 7), kGreen);
    EXPECT_EQ(Px(g, 1, 6), kGreen);
    EXPECT_EQ(Px(g, 0, 6), kBlack);
    EXPECT_EQ(Px(g, 9, 5), kBlack);
    // Nothing to draw still counts as success; a bad handle does not.
    EXPECT_TRUE(WmSetGCCheckPatternFillRect(g, 20, 20, 4, 4, kGreen));
    EXPECT_FALSE(WmSetGCCheckPatternFillRect(-1, 0, 0, 1, 1, kGreen));
    // A window GC over the base surface: parities count from the GC's corner.
    const HGC w = __WmCreateGC(SCREEN_0, 5, 4, 6, 6, __FILE__, __LINE__);
    ASSERT_NE(w, -1);
    WmSetBgColor(w, kBlack);
    WmClearGC(w);
    ASSERT_TRUE(WmSetGCCheckPatternFillRect(w, 0, 0, 6, 6, kBlue));
    // This pixel is (6, 4) on the base, where both parities are even, so it would stay black if
    // they were counted from the screen's corner.
    EXPECT_EQ(Px(w, 1, 0), kBlue);
    EXPECT_EQ(Px(w, 0, 0), kBlack);
    EXPECT_EQ(Px(w, 3, 2), kBlue);
    __WmDeleteGCA(w, __FILE__, __LINE__);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, TurnedTextIsTheTextTurned) {
  RunCore([] {
    const MCHAR text[] = {'A', 'g', '7', 0};
    INT32 tw = 0, th = 0;
    ASSERT_TRUE(WmGetTextExtent(WmGetDefaultFont(), text, &tw, &th));
    // Square, as width and height change places at 90 and 270 degrees, so one size holds the text
    // in each position.
    const INT32 n = std::max(tw, th) + 4;
    const HGC flat = MemGC(n, n, kBlack);
    WmSetFgColor(flat, kWhite);
    ASSERT_TRUE(WmDrawText(flat, 0, 0, text));
    for (INT32 deg : {90, 180, 270}) {
      const HGC turned = MemGC(n, n, kBlack);
      WmSetFgColor(turned, kWhite);
      ASSERT_TRUE(WmSetTextRotate(turned, deg));
      EXPECT_EQ(WmGetTextRotate(turned), deg);
      ASSERT_TRUE(WmDrawText(turned, 0, 0, text));
      INT32 lit = 0;
      for (INT32 v = 0; v < th; ++v)
        for (INT32 u = 0; u < tw; ++u) {
          // The turned box keeps its top left corner at (0, 0). For a text of 20 x 16, the pixel
          // (0, 0) goes to (15, 0) at 90 degrees, to (19, 15) at 180 and to (0, 19) at 270.
          const INT32 x = deg == 90 ? th - 1 - v : deg == 180 ? tw - 1 - u : v;
          const INT32 y = deg == 90 ? u : deg == 180 ? th - 1 - v : tw - 1 - u;
          const COLOR want = Px(flat, u, v);
          lit += want != kBlack ? 1 : 0;
          ASSERT_EQ(Px(turned, x, y), want) << deg << " at " << u << "," << v;
        }
      // Without this count two blank GCs would match each other and pass.
      EXPECT_GT(lit, 20);
      __WmDeleteGCA(turned, __FILE__, __LINE__);
    }
    EXPECT_FALSE(WmSetTextRotate(flat, 45));
    __WmDeleteGCA(flat, __FILE__, __LINE__);
  });
}

TEST(WmGrpWidget, PictureObjectsMoveFadeAndRedrawInCreationOrder) {
  RunCore([] {
    std::vector<COLOR> red(16, kRed), blue(16, kBlue);
    const WmBitmap a = UserBitmap(red, 4, 4), b = UserBitmap(blue, 4, 4);
    const HGRPOBJ oa = WmGrpObjNewBitmapObj(255, 0, 0, &a);
    const HGRPOBJ ob = WmGrpObjNewBitmapObj(128, 2, 2, &b);
    ASSERT_NE(oa, -1);
    ASSERT_NE(ob, -1);
    // Alpha 128 is the same as a 50 % fill over what lies below.
    auto expect = [&](INT32 bx, INT32 by, bool bShown) {
      const HGC want = MemGC(10, 10, kBlack);
      WmDrawFilledRect(want, kRed, 0, 0, 4, 4);
      if (bShown) WmDrawTransparentFilledRect(want, kBlue, 50, bx, by, 4, 4);
      const std::vector<COLOR> w = Pixels(want, 10, 10);
      __WmDeleteGCA(want, __FILE__, __LINE__);
      return w;
    };
    const HGC g = MemGC(10, 10, kBlack);
    ASSERT_TRUE(WmGrpUtilityMgmtRedrawAll(g));
    EXPECT_EQ(Pixels(g, 10, 10), expect(2, 2, true));
    EXPECT_NE(Px(g, 3, 3), kRed);  // the later object lies above

    // A move adds to the position, (2, 2) + (3, 1) = (5, 3), while WmGrpObjSetObjPos below
    // replaces it.
    ASSERT_TRUE(WmGrpObjMoveObj(ob, 3, 1));
    INT32 x = 0, y = 0;
    ASSERT_TRUE(WmGrpObjGetObjPos(ob, &x, &y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    // The redraw paints the objects over what the GC holds, so without the clear the blue square
    // would still be seen at its old place.
    WmClearGC(g);
    WmGrpUtilityMgmtRedrawAll(g);
    EXPECT_EQ(Pixels(g, 10, 10), expect(5, 3, true));
    ASSERT_TRUE(WmGrpObjSetObjPos(ob, 6, 6));

    // Fade out in steps of 50: 78, 28, 0, then no further.
    EXPECT_TRUE(WmGrpObjFadeObj(ob, -50));
    EXPECT_EQ(WmGrpObjGetAlpha(ob), 78);
    EXPECT_TRUE(WmGrpObjFadeObj(ob, -50));
    // 28 - 50 stops at 0 and still returns TRUE, as the alpha changed. The FALSE comes from the
    // next call, at 0, which lets a caller fade until it is refused.
    EXPECT_TRUE(WmGrpObjFadeObj(ob, -50));
    EXPECT_EQ(WmGrpObjGetAlpha(ob), 0);
    EXPECT_FALSE(WmGrpObjFadeObj(ob, -50));
    WmClearGC(g);
    WmGrpUtilityMgmtRedrawAll(g);
    EXPECT_EQ(Pixels(g, 10, 10), expect(0, 0, false));  // invisible at 0
    EXPECT_TRUE(WmGrpUtilityMgmtSetAlpha(ob, 255));
    // Refused without a change: the object is still drawn opaque blue at (7, 7) afterwards, inside
    // its square from (6, 6) to (9, 9).
    EXPECT_FALSE(WmGrpUtilityMgmtSetAlpha(ob, 256));
    WmClearGC(g);
    WmGrpUtilityMgmtRedrawAll(g);
    EXPECT_EQ(Px(g, 7, 7), kBlue);

    EXPECT_TRUE(WmGrpObjDeleteObj(ob));
    EXPECT_FALSE(WmGrpObjDeleteObj(ob));
    EXPECT_FALSE(WmGrpObjMoveObj(ob, 1, 1));
    // A deleted object gives -1, which keeps it apart from 0, the alpha of a live object that is
    // faded out.
    EXPECT_EQ(WmGrpObjGetAlpha(ob), -1);
    EXPECT_EQ(WmGrpObjNewBitmapObj(300, 0, 0, &a), -1);
    EXPECT_EQ(WmGrpObjNewBitmapObj(10, 0, 0, nullptr), -1);
    // A full table refuses the next object.
    std::vector<HGRPOBJ> all;
    // Stops at the first refusal. The object oa is still alive and holds one place, so the loop
    // gets one fewer than the table's size.
    for (HGRPOBJ h; (h = WmGrpObjNewBitmapObj(255, 0, 0, &a)) != -1;) all.push_back(h);
    EXPECT_EQ((INT32)all.size(), WM_GRP_OBJ_COUNT_MAX - 1);
    for (HGRPOBJ h : all) WmGrpObjDeleteObj(h);
    WmGrpObjDeleteObj(oa);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

}  // namespace
