// Window geometry and orientation: client and absolute rectangles from
// borders, parents and coordinate kinds, moves that carry a subtree along,
// roots in portrait and landscape, and the orientation kept on the main
// window; plus the window object's inheritance and accessors with behaviour.
#include <cstring>

#include "SysConfig.h"
#include "WmTestEnv.h"

using namespace wmtest;
using namespace VEZU;

namespace {

bool Eq(const WmRect& a, const WmRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The expected rectangle arrives as variadic arguments because a braced list such as {2, 4, 95,
// 41} holds commas that the preprocessor would split on. Both sides are copied into locals, so
// each expression runs once and the message prints the very values that were compared.
#define EXPECT_RECT(actual, ...)                                                               \
  do {                                                                                         \
    WmRect e_ = __VA_ARGS__;                                                                   \
    WmRect a_ = (actual);                                                                      \
    EXPECT_TRUE(Eq(a_, e_)) << "got {" << a_.x << "," << a_.y << "," << a_.w << "," << a_.h    \
                            << "} want {" << e_.x << "," << e_.y << "," << e_.w << "," << e_.h \
                            << "}";                                                            \
  } while (0)

// One row of the table. The rows are filled by position, so a field added or moved here has to
// change in the same place in each row.
struct GeoCase {
  const char* name;
  bool landscape;    // the screen's configured direction
  WmRect mainRect;   // main window (child of the root: screen coordinates)
  // The order matches the four border setters called in the test. The child and grandchild get no
  // borders.
  INT32 borders[4];  // main window: left, right, top, bottom
  WmRect childRect;  // logical child of the main window
  WmCoordinate childKind;
  WmRect grandRect;    // logical child of the child
  INT32 moveX, moveY;  // the main window moves here
  // mainClient is relative to the main window's own corner; the Abs rectangles are in screen
  // coordinates. The After pair holds what is expected once the main window has moved to moveX,
  // moveY.
  WmRect root, mainClient, childAbs, grandAbs, childAbsAfter, grandAbsAfter;
};

// First row worked through: the client area starts at the left and top borders, 2,4, and measures
// 100-2-3 = 95 by 50-4-5 = 41. The child lands at 10+2+5 = 17 and 20+4+5 = 29, the grandchild at
// 17+1 = 18 and 29+2 = 31. After the move to 40,60 the child is at 47,69 and the grandchild at
// 48,71. In the last row the client width is 4-3-3 = -2: the size is expected to go negative, not
// to be clamped to zero.
const GeoCase kGeoCases[] = {
    {"portrait, logical children",
     false,
     {10, 20, 100, 50},
     {2, 3, 4, 5},
     {5, 5, 10, 10},
     WM_COORDINATE_LOGICAL,
     {1, 2, 3, 4},
     40,
     60,
     {0, 0, 240, 320},
     {2, 4, 95, 41},
     {17, 29, 10, 10},
     {18, 31, 3, 4},
     {47, 69, 10, 10},
     {48, 71, 3, 4}},
    {"landscape, logical children",
     true,
     {30, 40, 200, 100},
     {0, 0, 0, 0},
     {5, 5, 10, 10},
     WM_COORDINATE_LOGICAL,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 320, 240},
     {0, 0, 200, 100},
     {35, 45, 10, 10},
     {35, 45, 1, 1},
     {5, 5, 10, 10},
     {5, 5, 1, 1}},
    {"portrait, device child",
     false,
     {30, 40, 100, 100},
     {2, 0, 4, 0},
     {5, 5, 10, 10},
     WM_COORDINATE_DEVICE,
     {1, 1, 2, 2},
     -10,
     300,
     {0, 0, 240, 320},
     {2, 4, 98, 96},
     {5, 5, 10, 10},
     {6, 6, 2, 2},
     {5, 5, 10, 10},
     {6, 6, 2, 2}},
    {"landscape, borders wider than the window",
     true,
     {0, 0, 4, 4},
     {3, 3, 3, 3},
     {0, 0, 2, 2},
     WM_COORDINATE_LOGICAL,
     {1, 1, 1, 1},
     310,
     230,
     {0, 0, 320, 240},
     {3, 3, -2, -2},
     {3, 3, 2, 2},
     {4, 4, 1, 1},
     {313, 233, 2, 2},
     {314, 234, 1, 1}},
};

}  // namespace

TEST(WmGeometry, RectanglesAfterMovesInPortraitAndLandscape) {
  // Set by the last statement of the task body, so a body that ends early fails the check after
  // the run instead of passing unnoticed.
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    for (const GeoCase& c : kGeoCases) {
      SCOPED_TRACE(c.name);
      // The direction is global configuration. Without this reset the portrait row that follows a
      // landscape one would still run in landscape.
      _SysResetConfigParams();
      if (c.landscape) SysSetLcdHorizontal(0, TRUE);
      // Created after the direction is set, since the root's size is expected to follow it:
      // 240x320 in portrait, 320x240 in landscape.
      HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
      EXPECT_RECT(Win(root)->GetWindowRect(), c.root);
      EXPECT_RECT(Win(root)->GetAbsRect(), c.root);
      EXPECT_RECT(Win(root)->GetClientRect(), c.root);

      CWmWindow* main = Win(NewWindow(root, "Main"));
      main->SetWindowRect(c.mainRect);
      main->SetLeftBorder(c.borders[0]);
      main->SetRightBorder(c.borders[1]);
      main->SetTopBorder(c.borders[2]);
      main->SetBottomBorder(c.borders[3]);
      // The border change shows only after the client rectangle is recomputed.
      EXPECT_RECT(main->GetClientRect(), {0, 0, 0, 0});
      // Needed after the setters: until this call the client rectangle is still all zero, although
      // the window rectangle and the borders are already stored.
      main->AdjustAbsClientRect();
      EXPECT_RECT(main->GetClientRect(), c.mainClient);
      // Borders shrink the client area only; the window's own absolute rectangle stays as it was
      // set.
      EXPECT_RECT(main->GetAbsRect(), c.mainRect);

      CWmWindow* child = Win(NewWindow(main->GetHandle(), "Child"));
      // A device child takes its rectangle as screen coordinates: in the third row it stays at 5,5
      // wherever the main window goes, and its logical child at 5+1 = 6 stays with it.
      child->SetCoordinateKind(c.childKind);
      child->SetWindowRect(c.childRect);
      CWmWindow* grand = Win(NewWindow(child->GetHandle(), "Grand"));
      grand->SetWindowRect(c.grandRect);
      EXPECT_RECT(child->GetAbsRect(), c.childAbs);
      EXPECT_RECT(grand->GetAbsRect(), c.grandAbs);

      // No adjust call follows the move, so the new position has to reach both descendants through
      // SetWindowPos alone.
      EXPECT_TRUE(main->SetWindowPos(c.moveX, c.moveY));
      EXPECT_RECT(main->GetAbsRect(), {c.moveX, c.moveY, c.mainRect.w, c.mainRect.h});
      EXPECT_RECT(child->GetAbsRect(), c.childAbsAfter);
      EXPECT_RECT(grand->GetAbsRect(), c.grandAbsAfter);

      // Orientation lives on the main window; every window below reports it.
      main->SetOrientation(c.landscape ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT);
      // Writes the grandchild's own field, which GetOrientation must ignore. The landscape rows
      // prove it: the field says portrait, yet the answer has to be the main window's landscape.
      grand->SetOrientationInner(ORIENTATION_PORTRAIT);
      ENUM_WindowOrientation want = c.landscape ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT;
      EXPECT_EQ(grand->GetOrientation(), want);
      EXPECT_EQ(child->GetOrientation(), want);
      // Set through a descendant, the value is stored on the main window. The portrait rows show
      // the change, as the main window held portrait until here.
      grand->SetOrientation(ORIENTATION_LANDSCAPE);
      EXPECT_EQ(main->GetOrientationInner(), ORIENTATION_LANDSCAPE);
      // The root lies above the main windows, so it has no orientation to report.
      EXPECT_EQ(Win(root)->GetOrientation(), ORIENTATION_INVALID);
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmGeometry, BadBorderPositionAndCoordinateKindAreRefused) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    CWmWindow* w = Win(NewWindow(root));
    w->SetTopBorder(7);
    EXPECT_EQ(w->GetBorderThickness(BORDER_POSITION_TOP), 7);
    // A position outside the four borders gives -1 and sets the last error, so a caller can tell
    // it from a real thickness.
    EXPECT_EQ(w->GetBorderThickness((WmBorderPos)4), -1);
    EXPECT_EQ(SysGetLastError(), 0x00030026u);
    // Cleared before the listener is added, so the trace checked below holds only what the two
    // SetCoordinateKind calls cause.
    Trace().clear();
    RecWindowListener l("win");
    w->AddWindowListener(&l);
    EXPECT_FALSE(w->SetCoordinateKind((WmCoordinate)2));
    EXPECT_EQ(w->GetCoordinateKind(), WM_COORDINATE_LOGICAL);
    EXPECT_TRUE(Trace().empty());  // no resize
    // An accepted change reports one resize, and does so before the call returns: nothing pumps
    // events in between.
    EXPECT_TRUE(w->SetCoordinateKind(WM_COORDINATE_DEVICE));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"win:resize"}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmWindowObject, NamesInheritanceOpacityAndConfigMaps) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    // Both defaults are set before any window exists; the main window must report them later
    // without having been given either.
    Mgr()->SetDefaultFgOpacityLevel(SCREEN_0, 200);
    static int styleSet;
    Mgr()->SetDefaultLocalStyleSet(SCREEN_0, &styleSet);
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    CWmWindow* r0 = Win(root);
    EXPECT_STREQ(r0->GetWindowTypeName(), "RootWindow");
    EXPECT_STREQ(r0->GetClassName(), "CWmWindow");
    const std::string forty = "A-class-name-of-forty-characters-length!";
    // The length matters: it has to exceed the 31 characters that are kept, or the cut checked
    // below would not be exercised.
    TASK_ASSERT(ASSERT_EQ(forty.size(), 40u));
    HWIN hMain = NewWindow(root, forty.c_str());
    CWmWindow* main = Win(hMain);
    EXPECT_EQ(main->GetClassName(), forty.substr(0, 31));
    EXPECT_EQ(strlen(main->GetClassName()), 31u);
    EXPECT_STREQ(main->GetWindowName(), main->GetClassName());
    EXPECT_TRUE(main->GetIsVisible());
    EXPECT_EQ(main->GetFgOpacityLevel(FALSE), 200);
    EXPECT_EQ(main->GetLocalStyleSet(), &styleSet);
    EXPECT_EQ(main->GetWmState(), TestState());
    EXPECT_EQ(main->GetEventHandler(), TestHandler());
    // Only the pointer is compared, so four entries are enough.
    static COLOR frame[4];
    main->SetMainGraphicBuffer(frame);
    main->SetMainFrameGC(7);
    // TRUE selects percent and FALSE the 0 to 255 scale: 50 percent is 127.5 of 255 and reads back
    // as 128. The other way round, 255 reads back as 100.
    main->SetBgOpacityLevel(50, TRUE);
    EXPECT_EQ(main->GetBgOpacityLevel(FALSE), 128);
    EXPECT_EQ(main->GetBgOpacityLevel(TRUE), 50);
    CWmWindow* child = Win(NewWindow(hMain, "Child"));
    // Unlike the main window, which is visible as soon as it is made, a child starts hidden.
    EXPECT_FALSE(child->GetIsVisible());
    EXPECT_EQ(child->GetMainGraphicBuffer(), frame);
    EXPECT_EQ(child->GetMainFrameGC(), 7);
    EXPECT_EQ(child->GetBgOpacityLevel(FALSE), 128);
    child->SetFgOpacityLevel(255, FALSE);
    EXPECT_EQ(child->GetFgOpacityLevel(TRUE), 100);
    // The second argument is the answer for an index with no entry: 99 comes back until a colour
    // is stored for 7, then 1.
    EXPECT_EQ(child->GetColorConfig(7, 99), 99);
    EXPECT_TRUE(child->SetColorConfig(7, 1));
    EXPECT_EQ(child->GetColorConfig(7, 99), 1);
    EXPECT_TRUE(main->DecreaseMainWindowGCRef());
    EXPECT_EQ(main->GetGcReferenceCnt(), 0);
    // The count belongs to the main window, so an increase through the child takes the main
    // window's count from 0 to 1.
    EXPECT_TRUE(child->IncreaseMainWindowGCRef());
    EXPECT_EQ(main->GetGcReferenceCnt(), 1);
    // A font of 0 is reported.
    EXPECT_EQ(child->GetFont(), 0);
    EXPECT_EQ(SysGetLastError(), 0x00030026u);
    // The background bitmap goes to the graphics core and to the subtree,
    // up to a popup.
    WmBitmap bmp = {};
    bmp.rectW = 16;
    bmp.rectH = 8;
    // Cleared here so that the first recorded bitmap call is the one for the main window. Its
    // numbers combine the window's position 3,4 with the bitmap's size 16,8.
    GrpCalls().clear();
    CWmWindow* popup = Win(NewWindow(hMain, "Popup"));
    // The style has to be set before the bitmap is spread, because it is what keeps this child
    // out.
    popup->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_POPUP);
    main->SetWindowRect({3, 4, 50, 50});
    EXPECT_TRUE(main->SetAllWindowsBgBitmap(&bmp));
    EXPECT_EQ(main->GetBmWindowBg(), &bmp);
    EXPECT_EQ(popup->GetBmWindowBg(), nullptr);
    EXPECT_EQ(GrpCallsOf("__WmSetWindowBgBitmapToGC").front(),
              "__WmSetWindowBgBitmapToGC " + std::to_string(hMain) + ",bitmap,3,4,16,8");
    // A child made now inherits the bitmap and its owner.
    CWmWindow* late = Win(NewWindow(hMain, "Late"));
    EXPECT_EQ(late->GetBmWindowBg(), &bmp);
    EXPECT_EQ(late->GetWinOfBmWindowBg(), hMain);
    EXPECT_STREQ(Mgr()->GetCreateHistory(late->GetHandle())->szEHName, "WmTest");
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

// A root window's parent is the trees' top node, which has no object; a
// window's main frame buffer becomes its screen's current one; the TV-out
// expansion is stored only when it changes (a trace line either way).
TEST(WmWindowObject, RootParentFrameBufferToScreenAndTvOutFields) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    EXPECT_EQ(Win(root)->GetParentWindow(), nullptr);
    CWmWindow* main = Win(NewWindow(root, "Main"));
    EXPECT_EQ(main->GetParentWindow(), Win(root));
    static COLOR frame[4];
    // The screen table is global. The old pointer is put back below, so the screen does not go on
    // pointing at this test's array.
    COLOR* const before = gSI[SCREEN_0].frmBufInfo.pFrmbuf;
    main->SetMainGraphicBuffer(frame);
    EXPECT_TRUE(main->SetFrameBufferToMain());
    EXPECT_EQ(gSI[SCREEN_0].frmBufInfo.pFrmbuf, frame);
    gSI[SCREEN_0].frmBufInfo.pFrmbuf = before;

    EXPECT_EQ(main->GetTvOutDisplayStyle(), WINDOW_DISPLAY_TVOUT_DEFAULT);
    EXPECT_TRUE(main->SetTvOutDisplayStyle(WINDOW_DISPLAY_TVOUT_BG));
    EXPECT_EQ(main->GetTvOutDisplayStyle(), WINDOW_DISPLAY_TVOUT_BG);
    EXPECT_EQ(main->GetTvOutDisplayExpansion(), WM_TVOUT_EXPANSION_DEFAULT);
    // Taken as a baseline, so lines logged earlier do not count. Two calls with the same value
    // must add two lines, although only the first changes the field.
    const int traces = CountLogLines("SetTvOutDisplayExpansion");
    EXPECT_TRUE(main->SetTvOutDisplayExpansion(WM_TVOUT_EXPANSION_1_5X));
    EXPECT_TRUE(main->SetTvOutDisplayExpansion(WM_TVOUT_EXPANSION_1_5X));
    EXPECT_EQ(main->GetTvOutDisplayExpansion(), WM_TVOUT_EXPANSION_1_5X);
    EXPECT_EQ(CountLogLines("SetTvOutDisplayExpansion"), traces + 2);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}
