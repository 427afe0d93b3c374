// Tests of the simple window's flat functions and of the optimised button
// font: the size check of the creation and the window it makes from a C
// event map, by rectangle and in a layout form (and a form that makes no
// window); the picture set by handle as the window then draws it, and the
// quiet refusal of other handles; the button font chosen for a text and a
// width, at the edge of the width budget.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "WmGrpInterfaceCIF.h"
#include "WsButtonCIF.h"
#include "WsCifTestSupport.h"
#include "WsConfig.h"
#include "WsSimpleCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Windows that heard their creation through a C event map.
std::vector<HWIN> gSimpleCifCreated;
BOOL SimpleCifOnCreate(WmState*, WmEvent* pEvent) {
  gSimpleCifCreated.push_back(VEZU::DestWindowOf(*pEvent));
  return TRUE;
}

HWIN SimpleCifNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

TEST(SimpleCif, CreationChecksTheSizeAndMakesTheWindowFromTheMap) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = SimpleCifNewMain();
    ASSERT_NE(hMain, -1);
    const char* kFlat = "rectH >= 0 && rectW >= 0";
    const char* kWidget = "rectH > 0 && rectW > 0";
    capture::ExpectReports(ASSERTION_REQUIRE, kFlat);
    capture::ExpectReports(ASSERTION_REQUIRE, kWidget);
    capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");  // the missing form
    const std::string kFail = "WsCreateSimple: fail to create the Main Window \n";

    // A negative size stops at the flat check: no window is tried.
    for (auto [w, h] : {std::pair{10, -1}, std::pair{-1, 10}}) {
      capture::Reset();
      EXPECT_EQ(WsCreateSimple(hMain, 0, 0, w, h, nullptr), -1);
      ASSERT_EQ(capture::Reports().size(), 1u);
      EXPECT_EQ(capture::Reports()[0].expression, kFlat);
      EXPECT_NE(capture::Reports()[0].file.find("WsSimpleCIF.cpp"), std::string::npos);
    }
    EXPECT_TRUE(WsLines(kFail).empty());
    // No size passes the flat check; the window itself needs one.
    capture::Reset();
    EXPECT_EQ(WsCreateSimple(hMain, 0, 0, 0, 0, nullptr), -1);
    EXPECT_TRUE(ReportsWith(ASSERTION_REQUIRE, kFlat).empty());
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kWidget).size(), 1u);
    EXPECT_EQ(WsLines(kFail).size(), 1u);

    // Made: the map's creation handler hears the new window.
    WmEventMapEntry map[] = {{EV_CREATE, EV_CREATE, SimpleCifOnCreate}, {0xFFFF, 0, nullptr}};
    gSimpleCifCreated.clear();
    const HWIN h = WsCreateSimple(hMain, 5, 6, 40, 30, map);
    ASSERT_NE(h, -1);
    VEZU::CWmWindow* w = Mgr()->GetWindow(h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWindowType(), WINDOW_SIMPLE);
    EXPECT_STREQ(w->GetClassName(), "CWsSimple");
    EXPECT_EQ(w->GetWindowRect().x, 5);
    EXPECT_EQ(w->GetWindowRect().h, 30);
    EXPECT_EQ(gSimpleCifCreated, std::vector<HWIN>({h}));

    // In a form of the main window: bound; a form that makes no window
    // binds nothing.
    const HWIN hForm = WsCreateSimpleForm(hMain, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                          WS_SYSFORM_MAIN_CLIENT, map);
    ASSERT_NE(hForm, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    EXPECT_EQ(gSimpleCifCreated.back(), hForm);
    EXPECT_EQ(WsCreateSimpleForm(hMain, WS_SYSTEM_FORM_MID, 90, 1, nullptr), -1);
    EXPECT_EQ(WsLines(kFail).size(), 2u);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(SimpleCif, ThePictureByHandleAndTheOptimisedButtonFont) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = SimpleCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN h = WsCreateSimple(hMain, 0, 0, 40, 40, nullptr);
    ASSERT_NE(h, -1);
    std::vector<COLOR> px(8 * 8, 0xF800);
    WmBitmap bm;
    std::memset(&bm, 0, sizeof bm);
    bm.rectW = 8;
    bm.rectH = 8;
    bm.bitsPerPixel = 16;
    bm.pBits = px.data();

    // Other handles: FALSE, no report.
    capture::Reset();
    WmPoint at = {10, 12};
    for (HWIN other : {(HWIN)-1, (HWIN)0, (HWIN)998, hMain})
      EXPECT_FALSE(WsSetSimpleBitmap(other, &at, &bm)) << other;
    EXPECT_TRUE(capture::Reports().empty());

    // The picture where it was put; without an offset at the corner; taken
    // back, none (three windows side by side, drawn once).
    const HWIN hCorner = WsCreateSimple(hMain, 50, 0, 40, 40, nullptr);
    const HWIN hNone = WsCreateSimple(hMain, 100, 0, 40, 40, nullptr);
    ASSERT_NE(hCorner, -1);
    ASSERT_NE(hNone, -1);
    EXPECT_TRUE(WsSetSimpleBitmap(h, &at, &bm));
    EXPECT_TRUE(WsSetSimpleBitmap(hCorner, nullptr, &bm));
    EXPECT_TRUE(WsSetSimpleBitmap(hNone, &at, &bm));
    EXPECT_TRUE(WsSetSimpleBitmap(hNone, &at, nullptr));
    Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    auto pixels = [&](HWIN hWin, std::vector<std::pair<int, int>> points) {
      const HGC gc = WmCreateWindowGC(hWin);
      std::vector<COLOR32> out;
      for (auto [x, y] : points) {
        COLOR32 c = 0;
        WmGetPixel(gc, x, y, &c);
        out.push_back(c);
      }
      WmDeleteGC(gc);
      return out;
    };
    const COLOR32 bg = pixels(h, {{30, 30}})[0];
    std::vector<COLOR32> got = pixels(h, {{10, 12}, {17, 19}, {9, 12}, {18, 19}, {0, 0}});
    EXPECT_NE(got[0], bg);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(got[2], bg);
    EXPECT_EQ(got[3], bg);
    EXPECT_EQ(got[4], bg);
    got = pixels(hCorner, {{0, 0}, {7, 7}, {8, 8}});
    EXPECT_NE(got[0], bg);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(got[2], bg);
    EXPECT_EQ(pixels(hNone, {{10, 12}})[0], bg);

    // The button font: an empty text keeps the first font whatever the
    // width; a text that fits the width less the gap keeps it too, one
    // pixel less and the button fonts (all of one size here) give way to
    // the last.
    std::vector<MCHAR> empty = WsCifW("");
    std::vector<MCHAR> text = WsCifW("Options");
    for (int areaW : {-5, 0, 100})
      EXPECT_EQ(WsGetButtonOptimizedFont(empty.data(), areaW, FALSE, -1), WS_FONT_BUTTON);
    EXPECT_EQ(WsGetButtonOptimizedFont(nullptr, 0, TRUE, hMain), WS_FONT_BUTTON);
    HFNT font = (HFNT)CWsFontConfig::GetGlobalFont(WS_FONT_BUTTON);
    if (WmGetFontMaxHeight(font) <= 0) font = WmGetDefaultFont();
    INT32 tw = 0, th = 0;
    ASSERT_TRUE(WmGetTextExtentN(font, text.data(), 7, &tw, &th));
    ASSERT_GT(tw, 0);
    const int gap = CWsShapeConfig::GetGlobalShape(WS_SHAPE_BUTTON_OPTIMIZE_FONT_GAP);
    EXPECT_GT(gap, 0);
    EXPECT_EQ(WsGetButtonOptimizedFont(text.data(), tw + gap, FALSE, -1), WS_FONT_BUTTON);
    EXPECT_EQ(WsGetButtonOptimizedFont(text.data(), tw + gap - 1, FALSE, -1), WS_FONT_BUTTON_3);
    EXPECT_EQ(WsGetButtonOptimizedFont(text.data(), 0, TRUE, hMain), WS_FONT_BUTTON_3);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
