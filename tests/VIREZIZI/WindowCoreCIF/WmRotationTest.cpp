// Turning screen 0 to landscape over the real graphics core, screen
// manager and panel: the main window's listener lays its picture out for
// the size it is given, the rotation resizes it to 320x240, tells it, moves
// its overlay to the new size and redraws it, and the composed screen
// matches the golden at 320x240. Goldens in golden/ (HANDSET_UPDATE_GOLDEN=1
// rewrites).
#include <cstring>
#include <vector>

#include "DiagMgr.h"
#include "Golden.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WmTestEnv.h"
#include "WmWinCore.h"
#include "WmWinOverlayCIF.h"
#include "panel/Panel.h"

namespace {

using namespace wmtest;
typedef std::vector<std::string> Lines;

constexpr COLOR kNavy = 0x0010, kGrey = 0xC618, kYellow = 0xFFE0, kWhite = 0xFFFF, kGreen = 0x2589;

std::vector<MCHAR> Ucs2(const char* s) {
  std::vector<MCHAR> out;
  while (*s) out.push_back((MCHAR)(unsigned char)*s++);
  out.push_back(0);
  return out;
}

bool Golden(const char* name, const uint16_t* px, int w, int h) {
  return golden::MatchRgb565(std::string(GOLDEN_DIR) + "/" + name, px, w, h);
}

// A gallery screen laid out for whatever size it has: title bar across the
// top, a caption, a green tile in the middle and a yellow badge in the
// bottom right corner. A resize makes it fill the screen again.
class GalleryListener : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Draw(WmState*, const WmEvent& e) override {
    const HGC g = (HGC)e.draw.hGC;
    const WmRect r = Win(e.draw.hDestWindow)->GetWindowRect();
    Trace().push_back("draw " + std::to_string(r.w) + "x" + std::to_string(r.h));
    WmSetBgColor(g, kNavy);
    WmClearGC(g);
    WmDrawFilledRect(g, kGrey, 0, 0, r.w, 26);
    WmSetFont(g, WmCreateFont(16, WM_FONT_REGULAR));
    WmSetFgColor(g, kNavy);
    WmDrawText(g, 6, 4, Ucs2(r.w > r.h ? "Gallery - landscape" : "Gallery - portrait").data());
    WmDrawFilledRect(g, kGreen, r.w / 2 - 40, r.h / 2 - 30, 80, 60);
    WmDrawFilledRect(g, kYellow, r.w - 40, r.h - 40, 30, 30);
    WmSetFgColor(g, kWhite);
    WmDrawText(g, 8, r.h - 24, Ucs2("12:34").data());
    return TRUE;
  }
  BOOL Resize(WmState*, const WmEvent& e) override {
    const WmRect full{0, 0, SysGetLcdWidth(0), SysGetLcdHeight(0)};
    Trace().push_back("resize to " + std::to_string(full.w) + "x" + std::to_string(full.h));
    Win(e.resize.hDestWindow)->SetWindowRect(full);
    Win(e.resize.hDestWindow)->AdjustClientRect();
    return TRUE;
  }
  BOOL Rotate(WmState*, const WmEvent&) override {
    Trace().push_back("rotate");
    return TRUE;
  }
};

TEST(WmRotation, TurningScreen0RecomposesTheMainWindowAt320x240) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    PanelReset();
    EXPECT_TRUE(__WmInstallGraphicsHooks());
    Mgr()->SetUseTransparentBgForGC(FALSE);
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN main = NewWindow(root, "Gallery");
    VEZU::CWmWindow* w = Win(main);
    w->SetWindowRect(WmRect{0, 0, 240, 320});
    w->AdjustClientRect();
    w->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
    GalleryListener gallery;
    w->AddWindowListener(&gallery);
    EXPECT_TRUE(__WmGrpAllocFrmbuf(main, 16));
    EXPECT_TRUE(Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__));
    EXPECT_TRUE(Mgr()->ShowWindow(main));
    EXPECT_TRUE(Golden("rotate_portrait.png", PanelFrameData(), 240, 320));

    Trace().clear();
    WmSetHorizontalScreen(main, SCREEN_0, TRUE);
    EXPECT_EQ(Trace(), (Lines{"resize to 320x240", "rotate", "draw 320x240"}));
    EXPECT_EQ(SysGetLcdWidth(0), 320);
    EXPECT_EQ(SysGetLcdHeight(0), 240);
    EXPECT_TRUE(SysIsLcdHorizontal(0));
    ENUM_WindowOrientation o = ORIENTATION_INVALID;
    EXPECT_TRUE(Mgr()->GetWindowOrientation(main, &o));
    EXPECT_EQ(o, ORIENTATION_LANDSCAPE);
    EXPECT_TRUE(Mgr()->GetChangeDrawOrder());
    EXPECT_TRUE(Mgr()->ShowWindow(main));
    // The screen as composed, 320 wide and 240 high.
    std::vector<COLOR> screen(320 * 240, 0);
    EXPECT_TRUE(__WmGetGCSurfaceMergedBuffer(main, SCREEN_0, screen.data()));
    EXPECT_TRUE(Golden("rotate_landscape_320x240.png", screen.data(), 320, 240));

    // And back.
    Trace().clear();
    WmSetVerticalScreen(main, SCREEN_0, TRUE);
    EXPECT_EQ(Trace(), (Lines{"resize to 240x320", "rotate", "draw 240x320"}));
    EXPECT_TRUE(Mgr()->ShowWindow(main));
    EXPECT_TRUE(Golden("rotate_portrait.png", PanelFrameData(), 240, 320));
    w->RemoveListener(&gallery, LISTENER_TYPE_WINDOW);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmRotation, AListenerThatDestroysItsWindowEndsTheTurnCleanly) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    EXPECT_TRUE(__WmInstallGraphicsHooks());
    const HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    const HWIN main = NewWindow(root, "Doomed");
    Win(main)->SetWindowRect(WmRect{0, 0, 240, 320});
    RecWindowListener l("Doomed", [&](WmState*, const WmEvent& e) {
      if (e.any.type == EV_RESIZE) WmManagerDestroyWindow(Mgr(), main, FALSE, FALSE);
      return TRUE;
    });
    Win(main)->AddWindowListener(&l);
    Trace().clear();
    EXPECT_TRUE(Mgr()->SetHorizontalScreen(main, SCREEN_0, TRUE));
    EXPECT_EQ(Trace(), (Lines{"Doomed:resize", "Doomed:destroy"}));
    EXPECT_FALSE(Mgr()->IsWindowValid(main));
    EXPECT_TRUE(Mgr()->GetChangeDrawOrder());
    Mgr()->SetVerticalScreen(-1, SCREEN_0, FALSE);
    EXPECT_EQ(CountLogLines("p_hWin(-1) is invalid window"), 1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

}  // namespace
