// Tests of the software display layer over surface records the test keeps
// itself: composition of overlapping surfaces bottom first onto the panel,
// the inclusive overlap test, the merge type a NONE surface takes over,
// surfaces half off the screen on each side, a broken surface chain, the
// surface-list merges, rotation and YUV input of odd size, and the final
// image of a whole-screen surface shown alone as every later reader finds it.
//
// Runs in the host kernel with the platform heap (the layer's buffers come
// from it); the panel is the board's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Capture.h"
#include "DispAL.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "panel/Panel.h"

namespace {

constexpr int kW = 240, kH = 320;

// The test's screen manager: records, a list per screen (index 0 bottom).
struct FakeSurface {
  ScnMgrSurfaceTableInfo info;
  ScnMgrSurfaceProperties props;
  std::vector<UINT16> pixels;
};
FakeSurface gS[8];
std::vector<HSurface> gList;  // screen 0, bottom first
bool gBreakChain = false;

ScnMgrSurfaceTableInfo* Get(HSurface h) {
  if (h < 0 || h >= 8 || gS[h].info.pSurfaceProperties == nullptr) return nullptr;
  return &gS[h].info;
}
HSurface Top(INT32) { return gList.empty() ? -1 : gList.back(); }
INT32 Count(INT32) { return (INT32)gList.size() + (gBreakChain ? 1 : 0); }
const DispALSurfaceAccess kAccess = {Get, Top, Count};

// Relinks the list after a change and tells the layer about the order.
void Relink() {
  for (size_t i = 0; i < gList.size(); ++i) {
    ScnMgrSurfaceTableInfo& r = gS[gList[i]].info;
    r.hSurfacePrev = i == 0 ? -1 : gList[i - 1];
    r.hSurfaceNext = i + 1 == gList.size() ? -1 : gList[i + 1];
  }
  gSurfaceSwMergeList[0].countSurface = (INT32)gList.size();
  for (size_t i = 0; i < gList.size(); ++i) gSurfaceSwMergeList[0].hSurfaces[i] = gList[i];
}

// A surface of one colour lying at (x, y), added on top.
HSurface Add(HSurface h, int x, int y, int w, int hgt, UINT16 colour,
             INT32 merge = SCN_MGR_MERGE_OVERWRITE, const void* value = nullptr) {
  FakeSurface& s = gS[h];
  s.pixels.assign((size_t)w * hgt, colour);
  std::memset(&s.props, 0, sizeof(s.props));
  s.props.colorFormat = SCN_MGR_COLOR_FORMAT_RGB565;
  s.props.mergeType = (ScnMgrMergeType)merge;
  s.props.pMergingValue = value;
  s.props.renderRect = ScnMgrRect{x, y, w, hgt};
  s.props.inputBuffRect = ScnMgrRect{0, 0, w, hgt};
  std::memset(&s.info, 0, sizeof(s.info));
  s.info.screenId = 0;
  s.info.pSurfaceProperties = &s.props;
  s.info.pSurfaceInputBuffer = s.pixels.data();
  s.info.hSurface = h;
  gList.push_back(h);
  Relink();
  EXPECT_EQ(_DispALSwAddSurface(h), SCN_MGR_SUCCESS);
  return h;
}

// Shows surface h's own rectangle (clipped by the layer).
void ShowWhole(HSurface h) {
  const ScnMgrRect& r = gS[h].props.renderRect;
  const ScnMgrRect src{0, 0, r.width, r.height};
  EXPECT_EQ(_DispALSwDisplaySurface(h, &src, &r), SCN_MGR_SUCCESS);
}

void Boot() {
  StartTestMainTask();
  capture::Install();
  PanelReset();
  for (FakeSurface& s : gS) s = FakeSurface{};
  gList.clear();
  gBreakChain = false;
  _DispALSetSurfaceAccess(&kAccess);
  TASK_ASSERT(ASSERT_EQ(_DispALSwInitScreen(0), SCN_MGR_SUCCESS));
}

void Shutdown() {
  for (HSurface h : gList) _DispALSwRemoveSurface(h);
  gList.clear();
  _DispALSwReset();
}

UINT16 Blend(UINT16 d, UINT16 s, INT32 level) { return DispALUtilsAlphaPixel(d, s, level); }

TEST(DispALSw, ScreenTakesItsConfiguredSizeAndDepth) {
  RunInKernel([] {
    Boot();
    DispALSwScreenInfo info;
    ASSERT_TRUE(_DispALSwGetScreenInfo(0, &info));
    EXPECT_EQ(info.width, kW);
    EXPECT_EQ(info.height, kH);
    EXPECT_EQ(info.bytesPerPixel, 2);
    EXPECT_TRUE(info.bMergeHwList);
    EXPECT_NE(info.pMergedBuffer, nullptr);
    Shutdown();
  });
}

TEST(DispALSw, ComposesOverlappingSurfacesBottomFirstOntoThePanel) {
  RunInKernel([] {
    Boot();
    const UINT8 half = 50;
    Add(0, 0, 0, kW, kH, 0x001F);                                              // blue screen
    Add(1, 20, 20, 100, 100, 0xF800);                                          // red square
    Add(2, 60, 60, 100, 100, 0xFFFF, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &half);  // white, 50 %
    ShowWhole(0);  // snapshots of the lower ones
    ShowWhole(1);
    PanelClearUpdates();
    ShowWhole(2);
    EXPECT_EQ(PanelPixel(10, 10), 0x001F);
    EXPECT_EQ(PanelPixel(30, 30), 0xF800);
    EXPECT_EQ(PanelPixel(80, 80), Blend(0xF800, 0xFFFF, 50));    // over red
    EXPECT_EQ(PanelPixel(140, 140), Blend(0x001F, 0xFFFF, 50));  // over blue
    EXPECT_EQ(PanelPixel(200, 200), 0x001F);
    // Exactly the shown area went to the glass.
    const std::vector<PanelUpdate> u = PanelUpdates();
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].x, 60);
    EXPECT_EQ(u[0].y, 60);
    EXPECT_EQ(u[0].w, 100);
    EXPECT_EQ(u[0].h, 100);
    Shutdown();
  });
}

TEST(DispALSw, SurfaceTouchingTheAreaAtOneEdgePixelIsMerged) {
  RunInKernel([] {
    Boot();
    Add(0, 0, 0, kW, kH, 0x0000);
    Add(1, 0, 0, 10, 10, 0x07E0);
    ShowWhole(1);
    static const UINT16 kBlackKey = 0x0000;
    Add(2, 9, 9, 5, 5, 0xF800, SCN_MGR_MERGE_CHROMAKEY, &kBlackKey);
    gS[2].pixels[0] = 0x0000;  // its corner pixel is the key: the green below shows
    ShowWhole(2);
    EXPECT_EQ(PanelPixel(9, 9), 0x07E0);
    EXPECT_EQ(PanelPixel(10, 10), 0xF800);
    Shutdown();
  });
}

TEST(DispALSw, NoneMergeTypeTakesTheTypeOfTheSurfaceMergedBeforeIt) {
  RunInKernel([] {
    Boot();
    const UINT8 quarter = 25;
    Add(0, 0, 0, kW, kH, 0x0000);
    Add(1, 0, 0, 50, 50, 0xFFFF, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &quarter);
    Add(2, 0, 0, 20, 20, 0xF800, SCN_MGR_MERGE_NONE);
    ShowWhole(1);
    ShowWhole(2);
    const UINT16 under = Blend(0x0000, 0xFFFF, 25);
    EXPECT_EQ(PanelPixel(30, 30), under);
    EXPECT_EQ(PanelPixel(5, 5), Blend(under, 0xF800, 25));
    Shutdown();
  });
}

TEST(DispALSw, SurfacesHalfOffTheScreenOnEachSideWriteOnlyTheirVisibleHalf) {
  RunInKernel([] {
    Boot();
    Add(0, 0, 0, kW, kH, 0x0000);
    struct Case {
      int x, y;
      int px, py;  // a pixel inside the visible half
    } cases[] = {{-30, 100, 5, 110},
                 {100, -30, 110, 5},
                 {kW - 30, 100, kW - 5, 110},
                 {100, kH - 30, 110, kH - 5}};
    HSurface h = 1;
    for (const Case& c : cases) {
      Add(h, c.x, c.y, 60, 60, (UINT16)(0x1000 * h));
      const ScnMgrRect area{c.x, c.y, 60, 60};  // the layer clips to the screen
      const ScnMgrRect src{0, 0, 60, 60};
      EXPECT_EQ(_DispALSwDisplaySurface(h, &src, &area), SCN_MGR_SUCCESS);
      EXPECT_EQ(PanelPixel(c.px, c.py), (UINT16)(0x1000 * h));
      ++h;
    }
    // The merged image holds exactly the visible halves.
    std::vector<UINT16> merged(kW * kH);
    ASSERT_EQ(_DispALSwGetMergedCurrentBuffer(0, merged.data()), SCN_MGR_SUCCESS);
    EXPECT_EQ(merged[110 * kW + 29], 0x1000);
    EXPECT_EQ(merged[110 * kW + 30], 0x0000);
    EXPECT_EQ(merged[29 * kW + 110], 0x2000);
    EXPECT_EQ(merged[30 * kW + 110], 0x0000);
    Shutdown();
  });
}

TEST(DispALSw, ABrokenSurfaceChainIsANeverGetHereReportAndEndsTheWalk) {
  RunInKernel([] {
    Boot();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "surface chain");
    Add(0, 0, 0, kW, kH, 0x001F);
    gBreakChain = true;  // one more surface counted than the chain holds
    ShowWhole(0);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
    EXPECT_EQ(PanelPixel(0, 0), 0x001F);
    gBreakChain = false;
    Shutdown();
  });
}

TEST(DispALSw, ListMergeCopiesInOrderAndRespectsTheFirstChromaKey) {
  RunInKernel([] {
    Boot();
    const UINT16 key = 0xF81F;
    Add(0, 0, 0, kW, kH, key, SCN_MGR_MERGE_CHROMAKEY, &key);
    gS[0].pixels[0] = 0x1234;  // one pixel that is not the key
    Add(1, 2, 0, 4, 4, 0x07E0);
    Add(2, -2, -2, 5, 4, 0x001F);  // half off the top-left corner, over the green's edge
    std::vector<UINT16> out(kW * kH, 0xAAAA);
    const HSurface list[] = {0, 1, 2};
    ASSERT_EQ(_DispALSwGetMergedCurrentBufferFromSurfaceList(0, 3, list, out.data()),
              SCN_MGR_SUCCESS);
    EXPECT_EQ(out[0], 0x1234);  // kept: not the key any more
    EXPECT_EQ(out[1], 0x001F);  // later surfaces write over key pixels only
    EXPECT_EQ(out[2], 0x07E0);  // the green was there first
    EXPECT_EQ(out[3], 0x07E0);
    EXPECT_EQ(out[5 * kW + 5], key);
    Shutdown();
  });
}

TEST(DispALSw, SurfaceListMergeStopsAtACoveringOpaqueSurface) {
  RunInKernel([] {
    Boot();
    Add(0, 0, 0, kW, kH, 0x0001);
    Add(1, 0, 0, kW, kH, 0x0002);
    Add(2, 10, 10, 20, 20, 0x0003);
    const ScnMgrRect area{0, 0, kW, kH}, src{0, 0, kW, kH};
    EXPECT_EQ(_DispALSwMergeSwSurfaceList(1, &src, &area), SCN_MGR_SUCCESS);
    DispALSwScreenInfo info;
    _DispALSwGetScreenInfo(0, &info);
    EXPECT_FALSE(info.bMergeHwList);
    const UINT16* m = reinterpret_cast<const UINT16*>(info.pMergedBuffer);
    EXPECT_EQ(m[0], 0x0002);
    EXPECT_EQ(m[15 * kW + 15], 0x0003);
    Shutdown();
  });
}

TEST(DispALSw, OddSizedPlanarYuvSurfaceIsConvertedBeforeItIsMerged) {
  RunInKernel([] {
    Boot();
    Add(0, 0, 0, kW, kH, 0x0000);
    // A 3 x 3 planar frame: Y 9 bytes, Cb 4, Cr 4 (in a 16-bit vector).
    std::vector<UINT8> yuv{255, 255, 255, 255, 255, 255, 255, 255, 255,
                           128, 128, 128, 128, 128, 128, 128, 128};
    FakeSurface& s = gS[1];
    s.pixels.assign(9, 0);
    std::memcpy(s.pixels.data(), yuv.data(), yuv.size());
    Add(1, 5, 5, 3, 3, 0);
    std::memcpy(s.pixels.data(), yuv.data(), yuv.size());
    s.props.colorFormat = SCN_MGR_COLOR_FORMAT_YCBCR_420_PLANAR;
    ShowWhole(1);
    for (int y = 5; y < 8; ++y)
      for (int x = 5; x < 8; ++x) EXPECT_EQ(PanelPixel(x, y), 0xFFDF) << x << "," << y;
    Shutdown();
  });
}

TEST(DispALSw, MirroredSurfaceIsFlippedAndAnUnsupportedRotationLeavesItsImage) {
  RunInKernel([] {
    Boot();
    Add(0, 0, 0, kW, kH, 0x0000);
    Add(1, 0, 0, 2, 1, 0);
    gS[1].pixels = {0x1111, 0x2222};
    gS[1].info.pSurfaceInputBuffer = gS[1].pixels.data();
    gS[1].props.rotateValue = SCN_MGR_ROTATION_NONE_LR;
    ShowWhole(1);
    EXPECT_EQ(PanelPixel(0, 0), 0x2222);
    EXPECT_EQ(PanelPixel(1, 0), 0x1111);
    gS[1].props.rotateValue = SCN_MGR_ROTATION_90;  // not done by the software layer
    gS[1].pixels = {0x3333, 0x4444};
    ShowWhole(1);
    EXPECT_EQ(PanelPixel(0, 0), 0x2222);
    Shutdown();
  });
}

// ---- A whole-screen surface shown alone -------------------------------------------------
// Its final image stays in the merged buffer until something can tell; to
// every reader it is the picture as shown, never pixels drawn afterwards.

constexpr UINT16 kShown = 0x001F, kDrawnLater = 0x07E0;

// Surface 0 over the whole screen, shown alone, then drawn on without a
// show; surface 1, keyed, lies off the screen for now.
void ShowAloneThenDrawOn() {
  static const UINT16 kKey = 0xF81F;
  Add(0, 0, 0, kW, kH, kShown);
  Add(1, kW + 10, 0, 8, 8, 0xF800, SCN_MGR_MERGE_CHROMAKEY, &kKey);
  gS[1].pixels[0] = kKey;
  ShowWhole(0);
  gS[0].pixels.assign(gS[0].pixels.size(), kDrawnLater);
}

bool FinalHolds(HSurface h, UINT16 colour) {
  const UINT16* f = gS[h].info.pSurfaceFinalBuffer;
  if (f == nullptr) return false;
  for (size_t i = 0; i < gS[h].pixels.size(); ++i)
    if (f[i] != colour) return false;
  return true;
}

TEST(DispALSw, AWholeScreenSurfaceShownAloneIsMergedUnderLaterShowsAsItWasShown) {
  RunInKernel([] {
    Boot();
    ShowAloneThenDrawOn();
    EXPECT_EQ(PanelPixel(100, 100), kShown);
    // Surface 1 moves onto the screen (the screen manager's own record) and
    // is shown: surface 0 shows through its key pixel as it was shown.
    gS[1].props.renderRect = ScnMgrRect{10, 10, 8, 8};
    ShowWhole(1);
    EXPECT_EQ(PanelPixel(10, 10), kShown);
    EXPECT_EQ(PanelPixel(11, 10), 0xF800);
    EXPECT_TRUE(FinalHolds(0, kShown));
    Shutdown();
  });
}

TEST(DispALSw, EveryChangeOfTheLayerFindsTheFinalImageOfAWholeScreenShow) {
  struct Case {
    const char* what;
    void (*change)();
  } const cases[] = {
      {"another surface added", [] { Add(2, 0, 0, 4, 4, 0x1111); }},
      {"another surface removed", [] { _DispALSwRemoveSurface(1); }},
      {"another surface resized", [] { _DispALSwModifySurfaceSize(1); }},
      {"the surface-list merge",
       [] {
         const ScnMgrRect area{0, 0, kW, kH}, src{0, 0, kW, kH};
         _DispALSwMergeSwSurfaceList(0, &src, &area);
       }},
      {"the device handle asked for",
       [] {
         void* device = nullptr;
         _DispALSwGetSufaceInfoOnDevice(1, nullptr, &device);
       }},
      {"debug dumps switched", [] { _DispALSwSetDebugWrite(FALSE); }},
      {"the screen rotated", [] { _DispALSwRotateScreen(0); }},
      {"a reader of the records", [] { _DispALSwSettleFinalBuffers(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunInKernel([&] {
      Boot();
      ShowAloneThenDrawOn();
      c.change();
      EXPECT_TRUE(FinalHolds(0, kShown));
      Shutdown();
    });
  }
}

TEST(DispALSw, APartShowOfTheSameSurfaceTakesItsInputAndKeepsTheRestOfThePicture) {
  RunInKernel([] {
    Boot();
    ShowAloneThenDrawOn();
    const ScnMgrRect area{20, 30, 10, 10};
    EXPECT_EQ(_DispALSwDisplaySurface(0, &area, &area), SCN_MGR_SUCCESS);
    EXPECT_TRUE(FinalHolds(0, kDrawnLater));  // the whole input, as any show takes it
    std::vector<UINT16> merged(kW * kH);
    ASSERT_EQ(_DispALSwGetMergedCurrentBuffer(0, merged.data()), SCN_MGR_SUCCESS);
    EXPECT_EQ(merged[35 * kW + 25], kDrawnLater);
    EXPECT_EQ(merged[0], kShown);
    EXPECT_EQ(PanelPixel(25, 35), kDrawnLater);
    EXPECT_EQ(PanelPixel(0, 0), kShown);
    Shutdown();
  });
}

}  // namespace
