// Tests of the LCD device's screens, overlay objects, composition and
// blocking: the start-up's buffers and its second call, the
// re-initialisation after a size change, the overlay slot order and its
// wrap with a full table (an invalid handle, never a hang), deletion and
// bring-to-top, the plain, keyed and opacity copies into the screen buffer
// pixel for pixel, the window system's buffer list (child chains, invisible
// windows, fades) and the background-update refusals, the asynchronous
// show command, the nested
// screen-update blocks (10 pass, the 11th is reported) and the write of a
// rectangle to the panel.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DevLCD.h"
#include "DevLCDDraw.h"
#include "LcdTestSupport.h"
#include "MemTestHooks.h"
#include "SysConfig.h"
#include "panel/Panel.h"

namespace {

using lcdtest::BootLcd;
using lcdtest::kH;
using lcdtest::kW;
using lcdtest::Screen0;

TEST(DevLcdScreen, InitMakesTheBuffersOfBothScreensAndASecondCallChangesNothing) {
  RunInKernel([] {
    BootLcd();
    const tagSCREENINFO& s0 = gSI[SCREEN_0];
    const tagSCREENINFO& s1 = gSI[SCREEN_1];
    EXPECT_EQ(240, s0.xSizeScreen);
    EXPECT_EQ(320, s0.ySizeScreen);
    EXPECT_EQ(128, s1.xSizeScreen);
    EXPECT_EQ(128, s1.ySizeScreen);
    EXPECT_EQ(240 * 2 * 320, s0.bytesBuffSize);
    EXPECT_EQ(480, s0.bytesScreenW);
    EXPECT_EQ(8, s0.bitsBand);
    EXPECT_EQ(s0.pOverFrmbuf, s0.frmBufInfo.pFrmbuf);
    EXPECT_EQ(s0.pOverFrmbuf, OemLcdGetFrmbuf(SCREEN_0));
    EXPECT_EQ(s1.pOverFrmbuf, OemLcdGetFrmbuf(SCREEN_1));
    EXPECT_TRUE(s0.frmBufInfo.bOverlay);
    EXPECT_FALSE(s0.frmBufInfo.bOpacity);
    EXPECT_EQ(nullptr, s0.frmBufInfo.pNext);
    for (int i = 0; i < kW * kH; ++i) {
      ASSERT_EQ(0, s0.pMemFrmbuf[i]) << i;
      ASSERT_EQ(0, s0.pOverFrmbuf[i]) << i;
      ASSERT_EQ(255, s0.pAlphaFrmbuf[i]) << i;
    }
    for (int i = 0; i < 10 * kH; ++i) ASSERT_EQ(i * kW, s0.pSkipLine[i]) << i;
    EXPECT_EQ(SCREEN_0, OemLcdGetCurrentDevice());
    // The roots are the only used slots.
    EXPECT_EQ(0, LcdInfo.hMainLCD);
    EXPECT_EQ(1, LcdInfo.hMainSysLCD);
    EXPECT_EQ(0, LcdInfo.lcdSlotCnt);
    for (int i = 0; i < LCD_OVERLAY_SLOT_MAX; ++i)
      EXPECT_EQ(i < 2, LcdInfo.overlayObjListInfo[i].bUsed != FALSE) << i;

    COLOR* before = s0.pOverFrmbuf;
    before[5] = 0x1234;
    EXPECT_TRUE(OemLcdInit());
    EXPECT_EQ(before, OemLcdGetFrmbuf(SCREEN_0));
    EXPECT_EQ(0x1234, before[5]);
  });
}

TEST(DevLcdScreen, AJunkScreenNumberAnswersTheMainScreen) {
  RunInKernel([] {
    BootLcd();
    capture::Reset();
    EXPECT_EQ(Screen0(), OemLcdGetFrmbuf(7));
    bool logged = false;
    for (const capture::DebugLine& l : capture::DebugLines())
      logged |= l.message.find("LCD value is JUNK 7") != std::string::npos;
    EXPECT_TRUE(logged);
  });
}

TEST(DevLcdScreen, DestroyFreesTheBuffersButKeepsTheAlphaPlanes) {
  RunInKernel([] {
    BootLcd();
    EXPECT_TRUE(OemLcdDestroy());
    EXPECT_EQ(nullptr, gSI[SCREEN_0].pMemFrmbuf);
    EXPECT_EQ(nullptr, OemLcdGetFrmbuf(SCREEN_0));
    EXPECT_NE(nullptr, gSI[SCREEN_0].pAlphaFrmbuf);
    // Text that needs the screen buffer finds none and draws nothing.
    EXPECT_FALSE(LcdDrawText(0, 0, "A", 0));
  });
}

// A start-up after OemLcdDestroy takes the kept alpha plane again; a failed
// allocation at each step releases what that call obtained, keeps the alpha
// plane it did not make, logs the step and sets the LCD's no-memory error.
TEST(DevLcdScreen, AFailedAllocationReleasesTheCallsBuffersAndARetryReusesTheAlphaPlane) {
  RunInKernel([] {
    BootLcd();
    // The heap reports each refused allocation; the start-up goes on.
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
    ASSERT_TRUE(OemLcdDestroy());
    UINT8* const alpha = gSI[SCREEN_1].pAlphaFrmbuf;
    ASSERT_NE(nullptr, alpha);
    std::memset(alpha, 7, 128 * 128);
    struct Row {
      int failAt;  // allocation of this call that fails
      const char* message;
    };
    const Row rows[] = {
        {1, "OemLcdInitDevice: gSI[lcd].pMemFrmbuf memory allocation is failed!\n"},
        {2, "OemLcdInitDevice: gSI[lcd].pMemFrmbuf memory allocation is failed!\n"},
        {3, "OemLcdInitDevice: gSI[lcd].pSkipLine memory allocation is failed!\n"},
    };
    for (const Row& r : rows) {
      capture::Reset();
      SysSetLastError(0);
      MemTestFailAllocation(r.failAt);
      EXPECT_FALSE(OemLcdInitDevice(SCREEN_1)) << r.failAt;
      MemTestFailAllocation(0);
      const tagSCREENINFO& s = gSI[SCREEN_1];
      EXPECT_EQ(nullptr, s.pMemFrmbuf) << r.failAt;
      EXPECT_EQ(nullptr, s.pOverFrmbuf) << r.failAt;
      EXPECT_EQ(nullptr, s.pSkipLine) << r.failAt;
      EXPECT_EQ(alpha, s.pAlphaFrmbuf) << r.failAt;
      EXPECT_EQ(0x00020026u, (UINT32)SysGetLastError()) << r.failAt;
      bool logged = false;
      for (const capture::DebugLine& l : capture::DebugLines()) logged |= l.message == r.message;
      EXPECT_TRUE(logged) << r.message;
    }
    ASSERT_TRUE(OemLcdInitDevice(SCREEN_1));
    EXPECT_EQ(alpha, gSI[SCREEN_1].pAlphaFrmbuf);
    for (int i = 0; i < 128 * 128; ++i) ASSERT_EQ(255, alpha[i]) << i;
    EXPECT_EQ(gSI[SCREEN_1].pOverFrmbuf, OemLcdGetFrmbuf(SCREEN_1));
    EXPECT_TRUE(OemLcdDestroy());
  });
}

// After the screen turns sideways the re-initialisation takes the new sizes,
// clears the memory buffer and builds the row table for the new width; a
// failed table keeps the old one, logs both lines and sets no-memory.
TEST(DevLcdScreen, ReinitialisationAfterASizeChangeRebuildsTheRowTable) {
  RunInKernel([] {
    BootLcd();
    tagSCREENINFO& s = gSI[SCREEN_0];
    COLOR* const memBuffer = s.pMemFrmbuf;
    memBuffer[7] = 0x1234;
    SysSetLcdHorizontal(0, TRUE);
    EXPECT_TRUE(OemMainLcdInit(SCREEN_0));
    EXPECT_EQ(kH, s.xSizeScreen);
    EXPECT_EQ(kW, s.ySizeScreen);
    EXPECT_EQ(kH * 2, s.bytesScreenW);
    EXPECT_EQ(memBuffer, s.pMemFrmbuf);
    EXPECT_EQ(0, memBuffer[7]);
    for (int i = 0; i < 10 * kW; ++i) ASSERT_EQ(i * kH, s.pSkipLine[i]) << i;

    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");  // the heap's refusal
    INT32* const table = s.pSkipLine;
    SysSetLcdHorizontal(0, FALSE);
    capture::Reset();
    SysSetLastError(0);
    MemTestFailAllocation(1);
    EXPECT_FALSE(OemMainLcdInit(SCREEN_0));
    MemTestFailAllocation(0);
    EXPECT_EQ(table, s.pSkipLine);
    EXPECT_EQ(0x00020026u, (UINT32)SysGetLastError());
    std::vector<std::string> lines;
    for (const capture::DebugLine& l : capture::DebugLines()) lines.push_back(l.message);
    const std::vector<std::string> want = {
        "__OemColorFrmbufInitDevice: gSI[lcd].pSkipLine memory allocation is failed!\n",
        "OemMainLcdInit: OemLcdInitDevice(SCREEN_MAIN) is failed!\n"};
    for (const std::string& w : want)
      EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), w)) << w;
    EXPECT_TRUE(OemMainLcdInit(SCREEN_0));
    EXPECT_EQ(kW, s.xSizeScreen);
  });
}

// ---- Overlay objects ------------------------------------------------------------------------

TEST(DevLcdOverlay, HandlesAreGivenInSlotOrderAndAFullTableAnswersAnInvalidHandle) {
  std::vector<HLCD> handles;
  HLCD extra = 0;
  UINT32 lastError = 0;
  RunInKernel([&] {
    BootLcd();
    for (int i = 0; i < 28; ++i) handles.push_back(LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD));
    EXPECT_EQ(28, LcdInfo.lcdSlotCnt);
    // Every slot is in use: the 29th add ends at once with no handle.
    extra = LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);
    lastError = SysGetLastError();
    EXPECT_EQ(28, LcdInfo.lcdSlotCnt);
  });
  std::vector<HLCD> want;
  for (HLCD h = 2; h < 30; ++h) want.push_back(h);
  EXPECT_EQ(want, handles);
  EXPECT_EQ(INVALID_HLCD, extra);
  EXPECT_EQ(LCD_ERR_NO_MEMORY, lastError);
}

TEST(DevLcdOverlay, AfterADeletionTheNextAddContinuesAfterTheLastSlotAndWraps) {
  std::vector<HLCD> got;
  RunInKernel([&] {
    BootLcd();
    for (int i = 0; i < 10; ++i) LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);  // 2..11
    EXPECT_TRUE(LcdDeleteFrmBuf(4));
    got.push_back(LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD));                // after 11: 12, not 4
    for (int i = 0; i < 17; ++i) LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);  // 13..29
    // Past slot 29 the search wraps, skips the used roots and finds 4.
    got.push_back(LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD));
    got.push_back(LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD));
  });
  EXPECT_EQ((std::vector<HLCD>{12, 4, INVALID_HLCD}), got);
}

TEST(DevLcdOverlay, NewObjectsBecomeTheFirstChildAndDeleteAndBringToTopRelink) {
  std::vector<HLCD> order;
  auto children = [] {
    std::vector<HLCD> v;
    for (HLCD h = LcdInfo.overlayObjListInfo[0].hChild; h >= 0;
         h = LcdInfo.overlayObjListInfo[h].hNextSib)
      v.push_back(h);
    return v;
  };
  RunInKernel([&] {
    BootLcd();
    for (int i = 0; i < 4; ++i) LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);  // 2, 3, 4, 5
    EXPECT_EQ((std::vector<HLCD>{5, 4, 3, 2}), children());
    EXPECT_TRUE(LcdBringFrmBufToTop(3));
    EXPECT_EQ((std::vector<HLCD>{3, 5, 4, 2}), children());
    EXPECT_TRUE(LcdBringFrmBufToTop(3));  // already first
    EXPECT_EQ((std::vector<HLCD>{3, 5, 4, 2}), children());
    EXPECT_TRUE(LcdDeleteFrmBuf(3));  // the first child
    EXPECT_TRUE(LcdDeleteFrmBuf(4));  // one in the middle
    EXPECT_EQ((std::vector<HLCD>{5, 2}), children());
    const tagFrmBufList& s = LcdInfo.overlayObjListInfo[4];
    EXPECT_FALSE(s.bUsed);
    EXPECT_EQ(INVALID_HLCD, s.hParent);
    EXPECT_EQ(INVALID_HLCD, s.hNextSib);
    EXPECT_EQ(INVALID_HLCD, s.hPrevSib);
    EXPECT_EQ(LcdInfo.overlayObjListInfo[5].hPrevSib, INVALID_HLCD);
    EXPECT_EQ(LcdInfo.overlayObjListInfo[2].hPrevSib, 5);
  });
}

TEST(DevLcdOverlay, DeletingAnObjectClearsOnlyItsOwnDescription) {
  RunInKernel([] {
    BootLcd();
    HLCD a = LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);
    HLCD b = LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);
    LcdShowInfo ia{}, ib{};
    ia.x = 11;
    ia.pFrmbuf = Screen0();
    ib.x = 22;
    ib.pFrmbuf = Screen0() + 1;
    EXPECT_TRUE(LcdSetFrmBuf(a, &ia));
    EXPECT_TRUE(LcdSetFrmBuf(b, &ib));
    EXPECT_TRUE(LcdDeleteFrmBuf(a));
    EXPECT_EQ(nullptr, LcdGetFrmBuf(a)->pFrmbuf);
    EXPECT_EQ(0, LcdGetFrmBuf(a)->x);
    EXPECT_EQ(22, LcdGetFrmBuf(b)->x);
    EXPECT_EQ(Screen0() + 1, LcdGetFrmBuf(b)->pFrmbuf);
  });
}

TEST(DevLcdOverlay, InvalidHandlesAndRootsAreReportedAndRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__LcdVerifyHandle(hLCD)");
  capture::ExpectReports(ASSERTION_REQUIRE, "hParent != INVALID_HLCD");
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::Reset();
    EXPECT_FALSE(LcdDeleteFrmBuf(30));
    EXPECT_EQ(nullptr, LcdGetFrmBuf(-1));
    EXPECT_EQ(INVALID_HLCD, LcdAddFrmBuf(SCREEN_0, 31));
    EXPECT_FALSE(LcdBringFrmBufToTop(LcdInfo.hMainLCD));
    reports = capture::Reports();
  });
  ASSERT_EQ(4u, reports.size());
  EXPECT_EQ("hLCD=30\n", reports[0].message);
  EXPECT_EQ("hLCD=-1\n", reports[1].message);
  EXPECT_EQ("hLCD=31\n", reports[2].message);
  EXPECT_EQ("hParent != INVALID_HLCD", reports[3].expression);
}

// ---- Composition --------------------------------------------------------------------------------

LcdShowInfo Show(COLOR* src, int srcW, int srcH, int fx, int fy, int x, int y, int w, int h) {
  LcdShowInfo i{};
  i.type = SCREEN_0;
  i.bitsPerPixel = 16;
  i.x = x;
  i.y = y;
  i.width = w;
  i.height = h;
  i.pFrmbuf = src;
  i.frmbufX = fx;
  i.frmbufY = fy;
  i.frmbufW = srcW;
  i.frmbufH = srcH;
  i.chromakey = -1;
  return i;
}

TEST(DevLcdCompose, PlainAndKeyedCopiesPlaceTheRectangleAndClipToTheScreen) {
  RunInKernel([] {
    BootLcd();
    std::vector<COLOR> src(16 * 8);
    for (int i = 0; i < 16 * 8; ++i) src[i] = COLOR(i + 1);
    src[1 * 16 + 3] = 0xF81F;  // the key colour inside the copied rectangle
    LcdShowInfo info = Show(src.data(), 16, 8, 2, 1, 10, 20, 4, 3);
    EXPECT_EQ(Screen0(), OemLcdCopyShowBuf(&info));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(src[(1 + r) * 16 + 2 + c], Screen0()[(20 + r) * kW + 10 + c]) << r << "," << c;
    EXPECT_EQ(0, Screen0()[20 * kW + 14]);
    EXPECT_EQ(0, Screen0()[23 * kW + 10]);

    // With the key, the key-coloured source pixel leaves the screen pixel.
    Screen0()[20 * kW + 11] = 0x1111;
    info.bUsedChromakey = TRUE;
    info.chromakey = 0xF81F;
    OemLcdCopyShowBuf(&info);
    EXPECT_EQ(0x1111, Screen0()[20 * kW + 11]);
    EXPECT_EQ(src[1 * 16 + 2], Screen0()[20 * kW + 10]);

    // A rectangle reaching past the screen's corner is cut there.
    LcdShowInfo edge = Show(src.data(), 16, 8, 0, 0, kW - 2, kH - 1, 16, 8);
    OemLcdCopyShowBuf(&edge);
    EXPECT_EQ(src[0], Screen0()[(kH - 1) * kW + kW - 2]);
    EXPECT_EQ(src[1], Screen0()[(kH - 1) * kW + kW - 1]);
  });
}

TEST(DevLcdCompose, AWholeScreenIsCopiedAsOneBlock) {
  RunInKernel([] {
    BootLcd();
    std::vector<COLOR> full(kW * kH);
    for (int i = 0; i < kW * kH; ++i) full[i] = COLOR(i * 7);
    LcdShowInfo info = Show(full.data(), kW, kH, 0, 0, 0, 0, kW, kH);
    OemLcdCopyShowBuf(&info);
    EXPECT_EQ(0, std::memcmp(full.data(), Screen0(), sizeof(COLOR) * kW * kH));
  });
}

// (o x source + (255 - o) x screen) / 256 per 5-bit channel, green from bits
// 6-10, bit 5 of the result 0.
struct OpacityCase {
  COLOR source, screen;
  int level;
  COLOR want;
};
const OpacityCase kOpacityTable[] = {
    {0xFFFF, 0x0000, 128, 0x7BCF},  // 31*128/256 = 15 per channel
    {0xFFFF, 0x0000, 255, 0xF79E},  // 31*255/256 = 30
    {0xFFFF, 0x0000, 1, 0x0000},    // 31/256 = 0
    {0x0000, 0xFFFF, 1, 0xF79E},    // 254*31/256 = 30
    {0xF800, 0x001F, 64, 0x3817},   // red 31*64/256 = 7, blue 31*191/256 = 23
    {0x07E0, 0x0000, 200, 0x0600},  // green bits 6-10 = 31 -> 31*200/256 = 24
    {0x0020, 0x0020, 200, 0x0000},  // bit 5 alone is not part of any channel
    {0x8410, 0x4208, 100, 0x5ACB},  // each channel 16 over 8: (1600 + 1240) / 256 = 11
};

TEST(DevLcdCompose, OpacityCopyBlendsEveryPixelOfTheOpacityRectangleExactly) {
  std::vector<COLOR> got;
  RunInKernel([&] {
    BootLcd();
    std::vector<COLOR> window(kW * kH, 0);
    tagFRAMEBUFFERINFO f{};
    f.pFrmbuf = window.data();
    f.bOverlay = TRUE;
    f.bOpacity = TRUE;
    int i = 0;
    for (const OpacityCase& c : kOpacityTable) {
      window[i] = c.source;
      Screen0()[i] = c.screen;
      f.opacityLevel = c.level;
      f.rcOpacity = {i, 0, 1, 1};
      OemLcdCopyShowBufWithOpacity(SCREEN_0, &f);
      got.push_back(Screen0()[i]);
      ++i;
    }
    // Outside the opacity rectangle nothing changes.
    EXPECT_EQ(0, Screen0()[kW]);
  });
  ASSERT_EQ(std::size(kOpacityTable), got.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(lcdtest::Hex(kOpacityTable[i].want), lcdtest::Hex(got[i])) << "case " << i;
}

// The window system's buffers: a top window over a background window.
struct WindowStack {
  std::vector<COLOR> bg = std::vector<COLOR>(kW * kH, 0x001F);
  std::vector<COLOR> top = std::vector<COLOR>(kW * kH, 0xF800);
  tagFRAMEBUFFERINFO fBg{}, fTop{};
  void Link() {
    fBg.pFrmbuf = bg.data();
    fBg.bOverlay = TRUE;
    fTop.pFrmbuf = top.data();
    fTop.bOverlay = TRUE;
    tagFRAMEBUFFERINFO& head = gSI[SCREEN_0].frmBufInfo;
    head.pNext = &fTop;
    fTop.pPrev = &head;
    fTop.pNext = &fBg;
    fBg.pPrev = &fTop;
  }
  ~WindowStack() { gSI[SCREEN_0].frmBufInfo.pNext = nullptr; }
};

TEST(DevLcdCompose, OverlayShowOfTheTopWindowComposesItAndTheOverlayObjectsOverIt) {
  RunInKernel([] {
    BootLcd();
    WindowStack w;
    w.Link();
    // An overlay object with a keyed source over the result.
    std::vector<COLOR> obj(kW * kH, 0xF81F);
    obj[5 * kW + 5] = 0x07E0;
    HLCD h = LcdAddFrmBuf(SCREEN_0, LcdInfo.hMainLCD);
    LcdShowInfo oi = Show(obj.data(), kW, kH, 0, 0, 0, 0, kW, kH);
    oi.bUsedChromakey = TRUE;
    oi.chromakey = 0xF81F;
    LcdSetFrmBuf(h, &oi);

    LcdShowInfo info = Show(w.top.data(), kW, kH, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(Screen0(), OemLcdOverlayShowBuf(&info));
    EXPECT_EQ(0xF800, Screen0()[0]);
    EXPECT_EQ(0x07E0, Screen0()[5 * kW + 5]);
    EXPECT_EQ(0, Screen0()[10]);  // outside the shown rectangle
  });
}

TEST(DevLcdCompose, AnUpdateOfABackgroundWindowIsRefused) {
  RunInKernel([] {
    BootLcd();
    WindowStack w;
    w.Link();
    LcdShowInfo info = Show(w.bg.data(), kW, kH, 0, 0, 0, 0, 10, 10);
    capture::Reset();
    EXPECT_EQ(nullptr, OemLcdOverlayShowBuf(&info));
    EXPECT_EQ(0, Screen0()[0]);
    bool logged = false;
    for (const capture::DebugLine& l : capture::DebugLines())
      logged |= l.message == "OemLcdOverlayShowBuf(2): Background display update called!!!!\n";
    EXPECT_TRUE(logged);

    // Under a half-transparent top window the window below may update:
    // it is copied, then the top blended over it.
    w.fTop.bOpacity = TRUE;
    w.fTop.opacityLevel = 128;
    w.fTop.rcOpacity = {0, 0, kW, kH};
    EXPECT_EQ(Screen0(), OemLcdOverlayShowBuf(&info));
    EXPECT_EQ(_OemLcdOpacityBlend(0xF800, 0x001F, 128), Screen0()[0]);
  });
}

// The arguments of every fade call.
struct FadeCall {
  WmScreen screen;
  COLOR* buffer;
  INT32 x, y, w, h, screenW, screenH, iParam;
  void* pParam;
};
std::vector<FadeCall> gFades;
void RecordFade(WmScreen screen, COLOR* buffer, INT32 x, INT32 y, INT32 w, INT32 h, INT32 screenW,
                INT32 screenH, INT32 iParam, void* pParam) {
  gFades.push_back({screen, buffer, x, y, w, h, screenW, screenH, iParam, pParam});
}

// An invisible top window (opacity level 0, with a fade) over a window with
// a child, over a background: the buffer lookups, the skip of the invisible
// window, the walk to the top through each entry's child chain, the fade
// call, and the refusal of the background under an opacity window.
TEST(DevLcdCompose, OverlayShowSkipsAnInvisibleTopComposesChildrenAndFades) {
  RunInKernel([] {
    BootLcd();
    gFades.clear();
    std::vector<COLOR> top(kW * kH, 0x1111), mid(kW * kH, 0x07E0), child(kW * kH, 0xF81F),
        bg(kW * kH, 0x001F);
    child[1] = 0xF800;  // the child's only pixel that is not its key colour
    int fadeParam = 0;
    tagFRAMEBUFFERINFO fTop{}, fMid{}, fChild{}, fBg{};
    fTop.pFrmbuf = top.data();
    fTop.bOverlay = TRUE;
    fTop.bOpacity = TRUE;
    fTop.opacityLevel = 0;
    fTop.stFadeInfo = {TRUE, RecordFade, 9, &fadeParam};
    fMid.pFrmbuf = mid.data();
    fMid.bOverlay = TRUE;
    fMid.pChild = &fChild;
    fChild.pFrmbuf = child.data();
    fChild.bOverlay = TRUE;
    fChild.bUsedChromakey = TRUE;
    fChild.chromakey = 0xF81F;
    fChild.pParent = &fMid;
    fBg.pFrmbuf = bg.data();
    fBg.bOverlay = TRUE;
    tagFRAMEBUFFERINFO& head = gSI[SCREEN_0].frmBufInfo;
    struct Unlink {
      tagFRAMEBUFFERINFO& head;
      ~Unlink() { head.pNext = nullptr; }
    } unlink{head};
    head.pNext = &fTop;
    fTop.pPrev = &head;
    fTop.pNext = &fMid;
    fMid.pPrev = &fTop;
    fMid.pNext = &fBg;
    fBg.pPrev = &fMid;

    // The exact entry of a buffer, and the top-level entry that holds it.
    EXPECT_EQ(&fChild, __OemGetFrmbufInfo(SCREEN_0, child.data()));
    EXPECT_EQ(&fMid, __OemGetMainFrmbufInfo(SCREEN_0, child.data()));
    EXPECT_EQ(&fBg, __OemGetMainFrmbufInfo(SCREEN_0, bg.data()));
    capture::Reset();
    std::vector<COLOR> stranger(4);
    EXPECT_EQ(nullptr, __OemGetFrmbufInfo(SCREEN_0, stranger.data()));
    EXPECT_EQ(nullptr, __OemGetMainFrmbufInfo(SCREEN_0, stranger.data()));
    int unknown = 0;
    for (const capture::DebugLine& l : capture::DebugLines())
      unknown += l.message == "__WmGrpGetScreenBufferInfo: Invalid screen frame buffer!!!\n";
    EXPECT_EQ(2, unknown);

    // An update of the invisible top window composes the window below it
    // with its child; the top itself is only faded.
    LcdShowInfo info = Show(top.data(), kW, kH, 0, 0, 0, 0, 4, 2);
    EXPECT_EQ(Screen0(), OemLcdOverlayShowBuf(&info));
    EXPECT_EQ(0x07E0, Screen0()[0]);
    EXPECT_EQ(0xF800, Screen0()[1]);
    EXPECT_EQ(0x07E0, Screen0()[kW + 3]);
    EXPECT_EQ(0, Screen0()[4]);  // outside the shown rectangle
    TASK_ASSERT(ASSERT_EQ(1u, gFades.size()));
    const FadeCall& f = gFades[0];
    EXPECT_EQ(SCREEN_0, f.screen);
    EXPECT_EQ(Screen0(), f.buffer);
    EXPECT_EQ(0, f.x);
    EXPECT_EQ(0, f.y);
    EXPECT_EQ(4, f.w);
    EXPECT_EQ(2, f.h);
    EXPECT_EQ(kW, f.screenW);
    EXPECT_EQ(kH, f.screenH);
    EXPECT_EQ(9, f.iParam);
    EXPECT_EQ(&fadeParam, f.pParam);

    // Under an opacity top window only the top and the window right below
    // it may update; the background further down is refused.
    LcdShowInfo under = Show(bg.data(), kW, kH, 0, 0, 0, 0, 4, 2);
    capture::Reset();
    EXPECT_EQ(nullptr, OemLcdOverlayShowBuf(&under));
    bool refused = false;
    for (const capture::DebugLine& l : capture::DebugLines())
      refused |= l.message == "OemLcdOverlayShowBuf(1): Background display update called!!!!\n";
    EXPECT_TRUE(refused);
    EXPECT_EQ(0x07E0, Screen0()[0]);
    EXPECT_EQ(1u, gFades.size());
  });
}

// ---- Show command
// ---------------------------------------------------------------------------------

TEST(DevLcdShow, ShowHandsACopyOfTheDescriptionToTheAsynchronousHandler) {
  std::vector<lcdtest::ShownCommand> shows;
  RunInKernel([&] {
    BootLcd();
    lcdtest::RecordShows(&shows);
    std::vector<COLOR> src(8 * 4, 0x1234);
    LcdShowInfo info = Show(src.data(), 8, 4, 1, 1, 30, 40, 3, 2);
    EXPECT_TRUE(OemLcdShow(&info));
    EXPECT_TRUE(LcdShowScreen(SCREEN_0, 16, 5, 6, 7, 8, Screen0()));
    lcdtest::RecordShows(nullptr);
    EXPECT_EQ(OsGetCurrentTask(), shows.at(0).caller);
  });
  ASSERT_EQ(2u, shows.size());
  EXPECT_EQ(LCD_ASYNC_CMD_MAGIC, shows[0].magic);
  EXPECT_EQ(LCD_ASYNC_OP_SHOW, shows[0].opType);
  EXPECT_EQ(30, shows[0].info.x);
  EXPECT_EQ(std::vector<COLOR>(6, 0x1234), shows[0].pixels);
  // The screen form shows from a full-screen source at the same place.
  EXPECT_EQ(5, shows[1].info.frmbufX);
  EXPECT_EQ(6, shows[1].info.frmbufY);
  EXPECT_EQ(240, shows[1].info.frmbufW);
  EXPECT_EQ(320, shows[1].info.frmbufH);
  EXPECT_EQ(-1, shows[1].info.chromakey);
}

struct BadShow {
  const char* name;
  void (*spoil)(LcdShowInfo*);
  const char* expression;
};
const BadShow kBadShows[] = {
    {"NegativeX", [](LcdShowInfo* i) { i->x = -1; }, "!( lcdShowInfo.x < 0 )"},
    {"NegativeY", [](LcdShowInfo* i) { i->y = -1; }, "!( lcdShowInfo.y < 0 )"},
    {"NoWidth", [](LcdShowInfo* i) { i->width = 0; },
     "!( lcdShowInfo.width < 1 || lcdShowInfo.height < 1 )"},
    {"NoBuffer", [](LcdShowInfo* i) { i->pFrmbuf = nullptr; }, "lcdShowInfo.pFrmbuf"},
    {"SourceXOutside", [](LcdShowInfo* i) { i->frmbufX = i->frmbufW; },
     "!( lcdShowInfo.frmbufX < 0 || lcdShowInfo.frmbufX >= lcdShowInfo.frmbufW )"},
    {"SourceYOutside", [](LcdShowInfo* i) { i->frmbufY = -1; },
     "!( lcdShowInfo.frmbufY < 0 || lcdShowInfo.frmbufY >= lcdShowInfo.frmbufH )"},
};

class DevLcdBadShow : public ::testing::TestWithParam<BadShow> {};

// At debug level 0 the report returns, and the show is then refused.
TEST_P(DevLcdBadShow, IsReportedAndRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, GetParam().expression);
  std::vector<lcdtest::ShownCommand> shows;
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootLcd();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    lcdtest::RecordShows(&shows);
    std::vector<COLOR> src(8 * 4);
    LcdShowInfo info = Show(src.data(), 8, 4, 0, 0, 0, 0, 2, 2);
    GetParam().spoil(&info);
    capture::Reset();
    EXPECT_FALSE(OemLcdShow(&info));
    reports = capture::Reports();
    lcdtest::RecordShows(nullptr);
  });
  EXPECT_TRUE(shows.empty());
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(GetParam().expression, reports[0].expression);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevLcdBadShow, ::testing::ValuesIn(kBadShows),
                         [](const ::testing::TestParamInfo<BadShow>& i) { return i.param.name; });

// ---- To the panel -------------------------------------------------------------------------------

TEST(DevLcdShow, UpdateMainWritesTheRectangleRowsFirstToThePanel) {
  RunInKernel([] {
    BootLcd();
    for (int i = 0; i < kW * kH; ++i) Screen0()[i] = COLOR(i);
    PanelClearUpdates();
    // Source rectangle at (3, 4), 5 wide, 2 high, to row 100, column 50.
    EXPECT_TRUE(LcdUpdateMain(Screen0(), kW, 3, 4, 5, 2, 100, 50));
  });
  std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(50, log[0].x);
  EXPECT_EQ(100, log[0].y);
  EXPECT_EQ(5, log[0].w);
  EXPECT_EQ(2, log[0].h);
  EXPECT_EQ(COLOR(4 * kW + 3), PanelPixel(50, 100));
  EXPECT_EQ(COLOR(5 * kW + 7), PanelPixel(54, 101));
}

// ---- Blocking ---------------------------------------------------------------------------------

TEST(DevLcdBlock, TenNestedBlocksPassAndTheEleventhIsReportedWithItsCallers) {
  capture::ExpectReports(ASSERTION_REQUIRE, "gnMainLcdBlockDepth<_LCD_BLOCK_DEPTH_MAX");
  std::vector<capture::Report> reports;
  int callerLines = 0;
  RunInKernel([&] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(DevLcdBlockScreenUpdate(LCD_MAIN, TRUE)) << i;
    EXPECT_EQ(10, _DevLcdGetBlockDepth());
    capture::Reset();
    EXPECT_FALSE(DevLcdBlockScreenUpdate(LCD_MAIN, TRUE));
    EXPECT_EQ(10, _DevLcdGetBlockDepth());
    reports = capture::Reports();
    for (const capture::DebugLine& l : capture::DebugLines())
      callerLines += l.message.find("OemLcdBlockScreenUpdate: call depth(") == 0;
    // The display lock was released: the unblocks go through.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(DevLcdBlockScreenUpdate(LCD_MAIN, FALSE));
    EXPECT_EQ(0, _DevLcdGetBlockDepth());
    // The cover is not blocked at all.
    EXPECT_FALSE(DevLcdBlockScreenUpdate(LCD_COVER, TRUE));
    EXPECT_EQ(0, _DevLcdGetBlockDepth());
  });
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ("OemLcdBlockScreenUpdate : too much block call\n", reports[0].message);
  EXPECT_EQ(10, callerLines);
}

TEST(DevLcdBlock, AnUnblockWithoutABlockIsReportedAndLeavesTheDepthAtZero) {
  capture::ExpectReports(ASSERTION_ASSERT, "gnMainLcdBlockDepth >= 0");
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    EXPECT_FALSE(DevLcdBlockScreenUpdateEx(LCD_MAIN, FALSE, "Caller.cpp", 77));
    EXPECT_EQ(0, _DevLcdGetBlockDepth());
    reports = capture::Reports();
  });
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ("OemLcdBlockScreenUpdate: invalid call pair from \"Caller.cpp\":77\n",
            reports[0].message);
}

}  // namespace
