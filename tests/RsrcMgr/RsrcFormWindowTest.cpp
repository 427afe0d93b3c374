// A window's own form: bound to a child window of a main window, its
// rectangle measured against the parent's client area, in portrait and,
// after the main window turns to landscape, from the landscape layout it
// copied; windows on the window core's spine.
#include <gtest/gtest.h>

#include <vector>

#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WmTestEnv.h"
#include "WmWindow.h"

namespace {

constexpr INT32 kMid = 42;

FORM_DEFINE(kWinForm, P)
FORM_ITEM(0, FORM_LEFT_X(4), FORM_TOP_Y(30), FORM_CLIENT_W(-8), 40)
FORM_ITEM(1, FORM_CENTER_X(-50), FORM_BOTTOM_Y(-60), 100, FORM_SCREEN_H(-100))
FORM_DEFINE_END
FORM_DEFINE(kWinForm, L)
FORM_ITEM(0, FORM_LEFT_X(10), FORM_TOP_Y(20), FORM_CLIENT_W(-20), 30)
FORM_DEFINE_END
const RsrcForm_t kPortrait[] = {FORM_FIRST, {1, "WIN", kWinForm_P}, FORM_LAST};
const RsrcForm_t kLandscape[] = {FORM_FIRST, {1, "WIN", kWinForm_L}, FORM_LAST};

std::vector<INT32> V(const WmRect& r) { return {r.x, r.y, r.w, r.h}; }

TEST(RsrcFormWindow, WindowMeasuresItsFormAgainstItsParentInBothOrientations) {
  EXPECT_EQ(KN_STOP_IDLE, wmtest::RunOnOrvel([] {
              _RsrcFormMgrCreate();
              SysSetLcdHorizontal(0, FALSE);
              gConfigParams.lcd[0].width = 240;
              gConfigParams.lcd[0].height = 320;
              RsrcFormInit(kMid, "Win", kPortrait, kLandscape, SCREEN_MAIN);
              const HWIN root = wmtest::Mgr()->CreateRootWindow(SCREEN_0);
              ASSERT_NE(root, -1);
              const HWIN main = wmtest::NewWindow(root, "Main");
              ASSERT_NE(main, -1);
              wmtest::Win(main)->SetWindowRect(WmRect{0, 0, 200, 300});
              wmtest::Win(main)->AdjustClientRect();
              const INT32 clientW = wmtest::Win(main)->GetClientRect().w;
              const HWIN child = wmtest::NewWindow(main, "Child");
              ASSERT_NE(child, -1);

              EXPECT_FALSE(RsrcFormWindowHasForm(child));
              ASSERT_TRUE(RsrcFormWindowSetForm(child, kMid, 1, FORM_ITEM_0));
              EXPECT_TRUE(RsrcFormWindowHasForm(child));
              WmRect r;
              ASSERT_TRUE(RsrcFormWindowGetRect(child, &r));
              EXPECT_EQ(V(r), (std::vector<INT32>{4, 30, clientW - 8, 40}));

              // The centre refers to the parent's client width; the bottom
              // to the screen's height, as the item's own height is
              // screen-relative.
              const HWIN other = wmtest::NewWindow(main, "Other");
              ASSERT_TRUE(RsrcFormWindowSetForm(other, kMid, 1, FORM_ITEM_0 + 1));
              ASSERT_TRUE(RsrcFormWindowGetRect(other, &r));
              EXPECT_EQ(V(r), (std::vector<INT32>{clientW / 2 - 50, 320 - 60, 100, 220}));
              ASSERT_TRUE(RsrcFormMeasureWindowRect(main, kMid, 1, FORM_ITEM_0 + 1, &r));
              EXPECT_EQ(r.x, clientW / 2 - 50);

              // Landscape: the copied landscape layout, the same parent.
              wmtest::Win(main)->SetOrientation(ORIENTATION_LANDSCAPE);
              EXPECT_EQ(RsrcFormGetLayoutDirection(child, SCREEN_MAIN), 1);
              ASSERT_TRUE(RsrcFormWindowGetRect(child, &r));
              EXPECT_EQ(V(r), (std::vector<INT32>{10, 20, clientW - 20, 30}));
              // A form the landscape table lacks: both layouts are the portrait one.
              ASSERT_TRUE(RsrcFormWindowGetRect(other, &r));
              EXPECT_EQ(r.w, 100);
            }));
}

}  // namespace
