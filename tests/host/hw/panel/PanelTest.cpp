// The board's LCD panel: clipped writes and fills, the update log with
// virtual time and frame hashes, PNG output read back pixel for pixel, and
// the golden-image comparison's verdicts (the actual and diff pictures it
// leaves on a mismatch).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Golden.h"
#include "Harness.h"
#include "HostTools.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"

namespace {

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// Colour bars over a grey ramp: every channel at several levels.
std::vector<uint16_t> TestPattern() {
  std::vector<uint16_t> px(PANEL_PIXELS);
  const uint16_t bars[8] = {kWhite, 0xFFE0, 0x07FF, kGreen, 0xF81F, kRed, kBlue, 0x0000};
  for (int y = 0; y < PANEL_HEIGHT; ++y)
    for (int x = 0; x < PANEL_WIDTH; ++x) {
      uint16_t v;
      if (y < 160) {
        v = bars[x / 30];
      } else {
        unsigned level = unsigned(x) * 32 / PANEL_WIDTH;  // 0..31
        v = uint16_t(level << 11 | (level * 2) << 5 | level);
      }
      px[size_t(y) * PANEL_WIDTH + size_t(x)] = v;
    }
  return px;
}

}  // namespace

TEST(Panel, WritesAreClippedToThePanelAndLogged) {
  PanelReset();
  std::vector<uint16_t> src(20 * 10, kRed);
  src[0] = kBlue;            // source top-left: dropped by the clip below
  src[20 * 2 + 5] = kGreen;  // source (5, 2): lands on panel (0, 0)
  EXPECT_TRUE(PanelWriteRect(src.data(), 20, -5, -2, 20, 10));
  EXPECT_EQ(PanelPixel(0, 0), kGreen);
  EXPECT_EQ(PanelPixel(14, 7), kRed);
  EXPECT_EQ(PanelPixel(15, 0), 0);
  EXPECT_EQ(PanelPixel(0, 8), 0);
  std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].x, 0);
  EXPECT_EQ(log[0].y, 0);
  EXPECT_EQ(log[0].w, 15);
  EXPECT_EQ(log[0].h, 8);
  EXPECT_EQ(log[0].hash, PanelHash());

  // Entirely outside, or unusable arguments: nothing written, nothing logged.
  EXPECT_FALSE(PanelWriteRect(src.data(), 20, PANEL_WIDTH, 0, 20, 10));
  EXPECT_FALSE(PanelWriteRect(src.data(), 10, 0, 0, 20, 10));
  EXPECT_FALSE(PanelWriteRect(nullptr, 20, 0, 0, 20, 10));
  EXPECT_FALSE(PanelFillRect(0, PANEL_HEIGHT, 5, 5, kWhite));
  EXPECT_EQ(PanelUpdates().size(), 1u);

  EXPECT_TRUE(PanelFillRect(PANEL_WIDTH - 3, PANEL_HEIGHT - 2, 10, 10, kWhite));
  EXPECT_EQ(PanelPixel(PANEL_WIDTH - 1, PANEL_HEIGHT - 1), kWhite);
  EXPECT_EQ(PanelPixel(PANEL_WIDTH - 4, PANEL_HEIGHT - 1), 0);
  log = PanelUpdates();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].w, 3);
  EXPECT_EQ(log[1].h, 2);
  EXPECT_EQ(PanelUpdateCount(), 2u);
}

// The scan rotation: a 320 x 240 picture's corners land on the glass's
// corners turned clockwise, writes are clipped to the turned picture and
// logged as the glass rectangle they changed, and the picture as the phone
// is then held comes back unturned.
TEST(Panel, TurnedPicturesLandTurnedOnTheGlass) {
  struct Case {
    int degrees;
    int w, h;                  // the picture's size
    int glassX[4], glassY[4];  // where its corners land: TL, TR, BL, BR
  };
  const Case cases[] = {
      {0, 240, 320, {0, 239, 0, 239}, {0, 0, 319, 319}},
      {90, 320, 240, {239, 239, 0, 0}, {0, 319, 0, 319}},
      {180, 240, 320, {239, 0, 239, 0}, {319, 319, 0, 0}},
      {270, 320, 240, {0, 0, 239, 239}, {319, 0, 319, 0}},
  };
  const uint16_t corner[4] = {kRed, kGreen, kBlue, kWhite};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    PanelReset();
    ASSERT_TRUE(PanelSetRotation(c.degrees));
    EXPECT_EQ(PanelGetRotation(), c.degrees);
    std::vector<uint16_t> pic(size_t(c.w) * c.h, 0x1234);
    pic[0] = corner[0];
    pic[size_t(c.w) - 1] = corner[1];
    pic[size_t(c.h - 1) * c.w] = corner[2];
    pic[size_t(c.h) * c.w - 1] = corner[3];
    ASSERT_TRUE(PanelWriteRect(pic.data(), c.w, 0, 0, c.w, c.h));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PanelPixel(c.glassX[i], c.glassY[i]), corner[i]) << i;
    // A strip along the picture's top and what the log says of it.
    PanelClearUpdates();
    ASSERT_TRUE(PanelFillRect(10, 0, 30, 2, kRed));
    std::vector<PanelUpdate> log = PanelUpdates();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].w * log[0].h, 60);
    for (int y = log[0].y; y < log[0].y + log[0].h; ++y)
      for (int x = log[0].x; x < log[0].x + log[0].w; ++x) ASSERT_EQ(PanelPixel(x, y), kRed);
    // Nothing of the picture's outside reaches the glass.
    EXPECT_FALSE(PanelFillRect(c.w, 0, 5, 5, kRed));
    EXPECT_FALSE(PanelFillRect(0, c.h, 5, 5, kRed));
    // As held: the picture unturned.
    PanelSetBacklight(PANEL_MAX_BACKLIGHT);
    int w = 0, h = 0;
    const std::vector<uint8_t> held = PanelSeenRgbAsHeld(&w, &h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    const std::vector<uint8_t> want =
        PanelSeenRgb888(pic.data(), 1, 1, 1, PANEL_MAX_BACKLIGHT, true);  // corner 0 seen
    EXPECT_EQ(held[0], want[0]);
    const size_t br = (size_t(c.h) * c.w - 1) * 3;
    const std::vector<uint8_t> white =
        PanelSeenRgb888(&corner[3], 1, 1, 1, PANEL_MAX_BACKLIGHT, true);
    EXPECT_EQ(held[br], white[0]);
  }
  EXPECT_FALSE(PanelSetRotation(45));
  PanelReset();
  EXPECT_EQ(PanelGetRotation(), 0);
}

TEST(Panel, UpdateLogCarriesVirtualTimeAndFrameHash) {
  PanelReset();
  const uint64_t black = PanelHash();
  std::vector<uint64_t> hashes;
  KnStopReason r = RunInKernel([&] {
    PanelFillRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT, kBlue);
    KnSleep(1024);  // one second of virtual time
    PanelFillRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT, 0);
    hashes.push_back(PanelHash());
  });
  EXPECT_EQ(r, KN_STOP_IDLE);
  std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].tick - log[0].tick, 1024u);
  EXPECT_NE(log[0].hash, black);
  EXPECT_EQ(log[1].hash, black);  // back to the same picture, the same hash
  EXPECT_EQ(hashes[0], black);
  // The hash is FNV-1a over the little-endian pixel bytes.
  const uint16_t one[1] = {0x1234};
  uint64_t h = 0xCBF29CE484222325ull;
  h = (h ^ 0x34) * 0x100000001B3ull;
  h = (h ^ 0x12) * 0x100000001B3ull;
  EXPECT_EQ(PanelHashPixels(one, 1, 1, 1), h);
}

TEST(Panel, TheFrameHashSeesEveryPixelWhateverItsStride) {
  // A picture of 37 x 11 (blocks of 32 pixels across rows, and a tail).
  constexpr int kW = 37, kH = 11, kStride = 40;
  std::vector<uint16_t> packed(size_t(kW) * kH), strided(size_t(kStride) * kH, 0xBEEF);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      packed[size_t(y) * kW + size_t(x)] = strided[size_t(y) * kStride + size_t(x)] =
          uint16_t(x * 977 + y * 131);
  const uint64_t h = PanelHashPixels(packed.data(), kW, kH, kW);
  EXPECT_EQ(h, PanelHashPixels(strided.data(), kW, kH, kStride));
  // One bit of any pixel, in a block or in the tail, changes the hash.
  for (size_t i = 0; i < packed.size(); ++i)
    for (uint16_t bit : {uint16_t(1), uint16_t(0x8000)}) {
      packed[i] ^= bit;
      ASSERT_NE(h, PanelHashPixels(packed.data(), kW, kH, kW)) << "pixel " << i << " bit " << bit;
      packed[i] ^= bit;
    }
  // The same pixels in another order are another picture.
  std::swap(packed[0], packed[4]);
  EXPECT_NE(h, PanelHashPixels(packed.data(), kW, kH, kW));
}

TEST(Panel, PngHoldsTheFrameWidenedToEightBits) {
  PanelReset();
  std::vector<uint16_t> pattern = TestPattern();
  ASSERT_TRUE(PanelWriteRect(pattern.data(), PANEL_WIDTH, 0, 0, PANEL_WIDTH, PANEL_HEIGHT));
  hosttools::TempDir dir("paneltest");
  ASSERT_TRUE(PanelWritePng(dir.Path("frame.png")));
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(dir.Path("frame.png"), &rgb, &w, &h));
  ASSERT_EQ(w, PANEL_WIDTH);
  ASSERT_EQ(h, PANEL_HEIGHT);
  for (size_t i = 0; i < size_t(PANEL_PIXELS); ++i) {
    unsigned r = pattern[i] >> 11, g = (pattern[i] >> 5) & 0x3F, b = pattern[i] & 0x1F;
    ASSERT_EQ(rgb[3 * i], (r << 3) | (r >> 2)) << i;
    ASSERT_EQ(rgb[3 * i + 1], (g << 2) | (g >> 4)) << i;
    ASSERT_EQ(rgb[3 * i + 2], (b << 3) | (b >> 2)) << i;
  }
  // An outside reader agrees on what the file is.
  hosttools::CmdResult info = hosttools::RunCmd("pngfix --verbose " + dir.Path("frame.png"));
  EXPECT_NE(info.out.find("OK"), std::string::npos) << info.out;
  EXPECT_TRUE(golden::MatchPng(GOLDEN_DIR "/test-pattern.png", dir.Path("frame.png")));
}

// A file cut inside the CRC of its IEND chunk holds every row and its end:
// it reads as the whole file, as the handset's other PNG decoders read it;
// cut into the chunk's type, or with a wrong CRC, it does not.
TEST(Panel, APngCutInsideItsIendCrcReadsAsTheWholeFile) {
  PanelReset();
  std::vector<uint16_t> pattern = TestPattern();
  ASSERT_TRUE(PanelWriteRect(pattern.data(), PANEL_WIDTH, 0, 0, PANEL_WIDTH, PANEL_HEIGHT));
  hosttools::TempDir dir("paneltest");
  ASSERT_TRUE(PanelWritePng(dir.Path("frame.png")));
  const std::vector<unsigned char> whole = hosttools::ReadHostFile(dir.Path("frame.png"));
  std::vector<uint8_t> want;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(dir.Path("frame.png"), &want, &w, &h));
  for (size_t cut = 1; cut <= 5; ++cut) {
    SCOPED_TRACE(cut);
    const std::string path = dir.Path("cut.png");
    ASSERT_TRUE(hosttools::WriteHostFile(
        path, std::vector<unsigned char>(whole.begin(), whole.end() - (long)cut)));
    std::vector<uint8_t> rgb;
    EXPECT_EQ(PanelReadPngFile(path, &rgb, &w, &h), cut <= 4);
    if (cut <= 4) EXPECT_TRUE(rgb == want);
  }
  std::vector<unsigned char> bad = whole;
  bad.back() ^= 0x01;
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("bad.png"), bad));
  std::vector<uint8_t> rgb;
  EXPECT_FALSE(PanelReadPngFile(dir.Path("bad.png"), &rgb, &w, &h));
}

TEST(Panel, ReadingSomethingElseThanAPngFails) {
  hosttools::TempDir dir("paneltest");
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  EXPECT_FALSE(PanelReadPngFile(dir.Path("absent.png"), &rgb, &w, &h));
  FILE* f = std::fopen(dir.Path("text.png").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);
  EXPECT_FALSE(PanelReadPngFile(dir.Path("text.png"), &rgb, &w, &h));
}

TEST(Golden, MismatchWritesTheActualAndDiffPictures) {
  unsetenv("HANDSET_UPDATE_GOLDEN");
  hosttools::TempDir dir("goldentest");
  setenv("HANDSET_GOLDEN_OUT", dir.Path("out").c_str(), 1);
  std::vector<uint16_t> pic(8 * 4, kBlue);
  std::vector<uint8_t> rgb = PanelRgb565ToRgb888(pic.data(), 8, 4, 8);
  ASSERT_TRUE(PanelWritePngFile(dir.Path("g.png"), rgb.data(), 8, 4));
  EXPECT_TRUE(golden::MatchRgb565(dir.Path("g.png"), pic.data(), 8, 4));

  pic[8 * 2 + 3] = kWhite;
  ::testing::AssertionResult r = golden::MatchRgb565(dir.Path("g.png"), pic.data(), 8, 4);
  EXPECT_FALSE(r);
  std::string msg = r.message();
  EXPECT_NE(msg.find("1 pixels differ"), std::string::npos) << msg;
  EXPECT_NE(msg.find("(3, 2)"), std::string::npos) << msg;
  EXPECT_NE(msg.find(dir.Path("out") + "/g.actual.png"), std::string::npos) << msg;
  EXPECT_NE(msg.find(dir.Path("out") + "/g.diff.png"), std::string::npos) << msg;
  EXPECT_TRUE(golden::MatchRgb565(dir.Path("out/g.actual.png"), pic.data(), 8, 4));
  std::vector<uint8_t> diff;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(dir.Path("out/g.diff.png"), &diff, &w, &h));
  const size_t bad = 3 * (8 * 2 + 3);
  EXPECT_EQ(diff[bad], 255);
  EXPECT_EQ(diff[bad + 1], 0);
  EXPECT_EQ(diff[bad + 2], 0);
  EXPECT_EQ(diff[2], 255 / 4);  // an equal pixel: the golden dimmed

  // A size mismatch and a missing golden fail too.
  EXPECT_FALSE(golden::MatchRgb565(dir.Path("g.png"), pic.data(), 4, 8));
  EXPECT_FALSE(golden::MatchRgb565(dir.Path("none.png"), pic.data(), 8, 4));
}

TEST(Golden, RegenerationRewritesTheGolden) {
  hosttools::TempDir dir("goldentest");
  setenv("HANDSET_GOLDEN_OUT", dir.Path("out").c_str(), 1);
  setenv("HANDSET_UPDATE_GOLDEN", "1", 1);
  std::vector<uint16_t> pic(6 * 6, kGreen);
  EXPECT_TRUE(golden::MatchRgb565(dir.Path("new.png"), pic.data(), 6, 6));
  unsetenv("HANDSET_UPDATE_GOLDEN");
  EXPECT_TRUE(golden::MatchRgb565(dir.Path("new.png"), pic.data(), 6, 6));
  pic[0] = kRed;
  EXPECT_FALSE(golden::MatchRgb565(dir.Path("new.png"), pic.data(), 6, 6));
}
