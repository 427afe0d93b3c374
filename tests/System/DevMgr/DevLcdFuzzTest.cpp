// A seeded fuzz run over the LCD drawing layer: damaged run-length streams
// (random words and bytes, runs of any length, empty runs) and images of
// any size and place, drawn into buffers of exactly their size. Under
// AddressSanitizer any write outside a buffer ends the run; the test also
// checks guard words around each buffer, so a build without sanitizers
// catches the same faults. Reports are returned (debug level 0), as on a
// phone that goes on after a failed check.
#include <random>
#include <vector>

#include "DevLCDDraw.h"
#include "LcdTestSupport.h"

namespace {

constexpr int kRounds = 3000;
constexpr unsigned kSeed = 20240521;

TEST(DevLcdFuzz, DamagedStreamsAndOversizedImagesStayInsideTheBuffer) {
  capture::ExpectReports(ASSERTION_ASSERT);
  int drawn = 0, refused = 0;
  bool intact = true;
  RunInKernel([&] {
    lcdtest::BootLcd();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    std::mt19937 rng(kSeed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<COLOR> palette(256);
    for (COLOR& c : palette) c = COLOR(rng());
    for (int round = 0; round < kRounds; ++round) {
      const int fw = pick(1, 64), fh = pick(1, 64);
      lcdtest::GuardedBuffer buf(fw, fh, 0);
      WmBitmap bm{};
      bm.rectW = pick(-4, 96);
      bm.rectH = pick(-4, 96);
      const int x = pick(-8, 72), y = pick(-8, 72);
      const int kind = round % 6;
      // The stream: random material, then enough long runs that decoding
      // always ends inside it, whatever the damage before.
      const int words = pick(0, 400);
      std::vector<UINT16> w16;
      std::vector<UINT8> w8;
      for (int i = 0; i < words; ++i) {
        w16.push_back(UINT16(rng()));
        w8.push_back(UINT8(rng()));
      }
      const int area = bm.rectW > 0 && bm.rectH > 0 ? bm.rectW * bm.rectH : 0;
      for (int i = 0; i <= area / 63 + 1; ++i) {
        w16.push_back(UINT16(0x0020 | (1023 << 6)));
        w16.push_back(0x1234);
        w8.push_back(192 + 63);
        w8.push_back(7);
      }
      std::vector<COLOR> image(size_t(std::max(area, 1)), 0x4321);
      BOOL ok = FALSE;
      switch (kind) {
        case 0:
          bm.bitsPerPixel = 16;
          bm.pBits = w16.data();
          ok = OemLcdDrawRLEBitmap(SCREEN_0, x, y, &bm, palette.data(), buf.Pixels(), fw, fh);
          break;
        case 1:
          bm.bitsPerPixel = 8;
          bm.pBits = w8.data();
          bm.colorChromakey = 7;
          ok = OemLcdDrawRLEBitmapChromakey(SCREEN_0, x, y, &bm, palette.data(), buf.Pixels(), fw,
                                            fh);
          break;
        case 2:
          bm.bitsPerPixel = 16;
          bm.pBits = image.data();
          ok = OemLcdFastDraw16BitsBitmap(SCREEN_0, x, y, &bm, buf.Pixels(), fw, fh);
          break;
        case 3:
          bm.bitsPerPixel = 1;
          bm.pBits = image.data();
          ok = OemLcdDraw1BitBitmap(SCREEN_0, x, y, &bm, buf.Pixels(), fw, fh);
          break;
        case 4:
          ok = OemLcdFillTransparentRect(SCREEN_0, x, y, bm.rectW, bm.rectH, 0xFFFF, pick(0, 300),
                                         buf.Pixels(), fw, fh);
          break;
        case 5:
          ok = OemLcdDrawClipText(SCREEN_0, x, y, pick(1, 8), pick(1, 16), 8,
                                  emergency_font[pick(0, 95)], pick(-10, 70), pick(-10, 70),
                                  pick(-5, 80), pick(-5, 80), 0xFFFF, buf.Pixels(), fw, fh);
          break;
      }
      (ok ? drawn : refused)++;
      if (!buf.Intact()) {
        intact = false;
        ADD_FAILURE() << "round " << round << " wrote outside its buffer";
        break;
      }
    }
  });
  EXPECT_TRUE(intact);
  // Both roads were taken many times.
  EXPECT_GT(drawn, kRounds / 10);
  EXPECT_GT(refused, kRounds / 10);
}

}  // namespace
