// Tests of the graphics-context interface and the overlay windows over the
// real graphics core, screen manager and panel: a scene of two main
// windows, a foreground overlay, a chroma-keyed popup and an alpha popup
// compared with golden PNGs step by step; clipped and sub GCs; the overlay
// GC's delete rule; the tall sub memory GC; asynchronous show events; the
// overlay order rules; the flat overlay-state setter; merged images of a main window; and a
// destroyed window leaving no graphics context behind.
//
// Goldens live in golden/ beside this file; HANDSET_UPDATE_GOLDEN=1
// rewrites them (look at every one before keeping it).
#include <cstring>
#include <vector>

#include "DispAL.h"
#include "Golden.h"
#include "WmGrpInterfaceCIF.h"
#include "WmTestEnv.h"
#include "WmWinOverlayCIF.h"
#include "WmWindowCoreCIF.h"
#include "panel/Panel.h"

namespace {

using namespace wmtest;

constexpr int kW = 240, kH = 320;
constexpr COLOR kNavy = 0x0010, kGrey = 0xC618, kWhite = 0xFFFF, kBlack = 0x0000, kGreen = 0x2589,
                kMagenta = 0xF81F, kYellow = 0xFFE0, kRed = 0xF800, kOrange = 0xFC00;

std::vector<MCHAR> Ucs2(const char* s) {
  std::vector<MCHAR> out;
  while (*s) out.push_back((MCHAR)(unsigned char)*s++);
  out.push_back(0);
  return out;
}

HWIN MakeWin(HWIN parent, const char* name, WmRect r, WmInternalStyle style, COLOR bg,
             COLOR fg = kBlack) {
  const HWIN h = NewWindow(parent, name);
  VEZU::CWmWindow* w = Win(h);
  w->SetWindowRect(r);
  w->AdjustClientRect();
  w->SetAuxiliaryWindowType(style);
  w->SetBgColor(bg);
  w->SetFgColor(fg);
  return h;
}

// Paints a window through a window GC: background, then a line of text.
void Paint(HWIN h, const char* text, INT32 px = 16) {
  const HGC g = WmCreateWindowGC(h);
  TASK_ASSERT(ASSERT_NE(g, -1));
  WmClearGC(g);
  WmSetFont(g, WmCreateFont(px, WM_FONT_REGULAR));
  WmDrawText(g, 6, 4, Ucs2(text).data());
  EXPECT_TRUE(WmDeleteGC(g));
}

// A first-level window with its frame buffer, on the screen's overlay
// list, showing only its own rectangle.
HWIN MainWindow(HWIN root, const char* name, WmRect r, WmInternalStyle style, COLOR bg) {
  const HWIN h = MakeWin(root, name, r, style, bg, kWhite);
  EXPECT_TRUE(__WmGrpAllocFrmbuf(h, 16));
  EXPECT_TRUE(__WmStartOverlayWindow(h));
  EXPECT_TRUE(__WmRefreshOverlayMainWindow(h));
  return h;
}

// The screen's root on a keypad handset: window GCs clear to their
// background colour (a touch handset's windows keep a transparent one).
HWIN KeypadRoot() {
  Mgr()->SetUseTransparentBgForGC(FALSE);
  return Mgr()->CreateRootWindow(SCREEN_0);
}

int LiveGCs() {
  int n = 0;
  for (HGC h = 2; h < WM_GC_COUNT_MAX; ++h) n += WmIsGCValid(h) ? 1 : 0;
  return n;
}

bool Golden(const char* name) {
  return golden::MatchRgb565(std::string(GOLDEN_DIR) + "/" + name, PanelFrameData(), kW, kH);
}

TEST(WmGrpScene, TwoMainWindowsForegroundOverlayAndTwoPopupsMatchTheGoldens) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              PanelReset();
              const HWIN root = KeypadRoot();
              // Main window A, the whole screen, with a title bar and two lines.
              const HWIN a = MainWindow(root, "MainA", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kNavy);
              Paint(a, "");
              const HWIN title =
                  MakeWin(a, "Title", WmRect{0, 0, kW, 28}, WINDOW_INTERNAL_STYLE_NORMAL, kGrey);
              Paint(title, "Messages");
              const HWIN line = MakeWin(a, "Line", WmRect{8, 40, 200, 24},
                                        WINDOW_INTERNAL_STYLE_NORMAL, kNavy, kWhite);
              Paint(line, "Inbox (3)");
              EXPECT_TRUE(__WmShowOverlayMainWindow(a));
              // Main window B, the lower part of the screen.
              const HWIN b = MainWindow(root, "MainB", WmRect{20, 150, 200, 150},
                                        WINDOW_INTERNAL_STYLE_MAIN, kGreen);
              Paint(b, "Main window B");
              EXPECT_TRUE(__WmShowOverlayMainWindow(b));
              EXPECT_TRUE(Golden("scene_two_main_windows.png"));

              // A foreground overlay of A, over both main windows.
              const HWIN clock = MakeWin(a, "Clock", WmRect{140, 120, 90, 50},
                                         WINDOW_INTERNAL_STYLE_NORMAL, kBlack, kYellow);
              Win(clock)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE);
              EXPECT_TRUE(__WmEnableOverlayWindow(clock));
              const HGC og = Win(clock)->GetOverlayGC();
              TASK_ASSERT(ASSERT_TRUE(WmIsGCValid(og)));
              WmSetBgColor(og, kBlack);
              WmClearGC(og);
              WmSetFgColor(og, kYellow);
              WmSetFont(og, WmCreateFont(20, WM_FONT_BOLD));
              WmDrawText(og, 8, 12, Ucs2("12:34").data());
              EXPECT_TRUE(__WmStartOverlayWindow(clock));
              EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), og);
              EXPECT_TRUE(WmShowGC(og));
              EXPECT_TRUE(_WmIsOverlayAdded(og));  // a window's overlay stays on the list
              EXPECT_TRUE(Golden("scene_fg_overlay.png"));

              // A popup whose magenta pixels let the windows below show.
              const HWIN p1 = MainWindow(root, "Chroma", WmRect{30, 60, 150, 100},
                                         WINDOW_INTERNAL_STYLE_POPUP, kMagenta);
              const UINT16 key = kMagenta;
              EXPECT_TRUE(WmSetGCSurfaceMergeType(Win(p1)->GetMainFrameGC(),
                                                  SCN_MGR_MERGE_CHROMAKEY, &key));
              const HGC pg = WmCreateWindowGC(p1);
              WmClearGC(pg);
              WmDrawFilledRect(pg, kWhite, 8, 0, 134, 100);  // corners stay magenta
              WmDrawFilledRect(pg, kWhite, 0, 8, 150, 84);
              WmSetFgColor(pg, kRed);
              WmDrawRect(pg, 10, 10, 130, 80);
              WmSetFgColor(pg, kBlack);
              WmSetFont(pg, WmCreateFont(16, WM_FONT_BOLD));
              WmDrawText(pg, 20, 20, Ucs2("Chroma key").data());
              for (int x = 20; x < 130; x += 10) WmDrawFilledRect(pg, kMagenta, x, 50, 5, 30);
              WmDeleteGC(pg);
              EXPECT_TRUE(__WmShowOverlayMainWindow(p1));
              EXPECT_TRUE(Golden("scene_chroma_popup.png"));

              // A popup blended at 60 % over everything below it.
              const HWIN p2 = MainWindow(root, "Alpha", WmRect{40, 190, 180, 90},
                                         WINDOW_INTERNAL_STYLE_POPUP, kOrange);
              const UINT8 level = 60;
              EXPECT_TRUE(WmSetGCSurfaceMergeType(Win(p2)->GetMainFrameGC(),
                                                  SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &level));
              Paint(p2, "Alpha 60 %", 18);
              EXPECT_TRUE(__WmShowOverlayMainWindow(p2));
              EXPECT_TRUE(Golden("scene_alpha_popup.png"));
              const COLOR below = PanelPixel(200, 275);  // B's green before, under the popup
              EXPECT_NE(below, kOrange);
              EXPECT_NE(below, kGreen);

              // Destroying the chroma popup takes its surface and GCs away.
              const int before = LiveGCs();
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), p1, FALSE, FALSE));
              EXPECT_EQ(LiveGCs(), before - 1);
              EXPECT_TRUE(WmShowScreenRectArea(SCREEN_0, 30, 60, 150, 100));
              EXPECT_EQ(PanelPixel(35, 100), kNavy);
              EXPECT_EQ(CountLogLines("GC leak"), 1);  // its frame buffer was never freed
              (void)b;
            }));
}

TEST(WmGrpGC, AFullyClippedWindowHasNoGCAndAPartlyClippedOneIsCut) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HWIN out =
                  MakeWin(m, "Out", WmRect{300, 10, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kRed);
              EXPECT_EQ(WmCreateWindowGC(out), -1);
              EXPECT_EQ(WmCreateClientGC(out), -1);
              EXPECT_EQ(WmCreateWindowMemGC(out), -1);
              const HWIN half =
                  MakeWin(m, "Half", WmRect{230, 10, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kRed);
              const HGC g = WmCreateWindowGC(half);
              TASK_ASSERT(ASSERT_NE(g, -1));
              EXPECT_EQ(gpTblGC[g]->clipSubRect.w, 10);
              EXPECT_EQ(gpTblGC[g]->rect.x, 230);
              EXPECT_EQ(Win(half)->GetGcReferenceCnt(), 1);
              WmDrawFilledRect(g, kRed, 0, 0, 20, 20);
              COLOR32 p;
              WmGetPixel(Win(m)->GetMainFrameGC(), 239, 15, &p);
              EXPECT_EQ(p, kRed);
              EXPECT_TRUE(WmDeleteGC(g));
              EXPECT_EQ(Win(half)->GetGcReferenceCnt(), 0);
              // An invalid window: a requirement report and -1.
              capture::ExpectReports(ASSERTION_REQUIRE, "pgManager->VerifyWindowInstance(hWin)");
              EXPECT_EQ(WmCreateWindowGC(777), -1);
            }));
}

TEST(WmGrpGC, SubGCsClientCutAndTallSubMemoryGCs) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HWIN c =
                  MakeWin(m, "Child", WmRect{10, 20, 100, 50}, WINDOW_INTERNAL_STYLE_NORMAL, kRed);
              Win(c)->SetLeftBorder(2);
              Win(c)->SetTopBorder(3);
              Win(c)->AdjustClientRect();
              const HGC cs = WmCreateClientSubGC(c, 1, 1, 500, 500);
              TASK_ASSERT(ASSERT_NE(cs, -1));
              WmRect r;
              WmGetGCRect(cs, &r);
              EXPECT_EQ(r.x, 13);
              EXPECT_EQ(r.y, 24);
              EXPECT_EQ(r.w, 98);  // cut to the client width
              EXPECT_EQ(r.h, 47);
              const HGC ws = WmCreateWindowSubGC(c, 5, 5, 40, 10);
              TASK_ASSERT(ASSERT_NE(ws, -1));
              WmGetGCRect(ws, &r);
              EXPECT_EQ(r.x, 15);
              EXPECT_EQ(r.w, 40);
              // A sub memory GC of ten screens is made that tall; one taller
              // than ten screens is cut to a strip of 10 pixels.
              const HGC tenScreens = WmCreateWindowSubMemGC(c, 0, 0, 16, 10 * kH);
              TASK_ASSERT(ASSERT_NE(tenScreens, -1));
              EXPECT_EQ(gpTblGC[tenScreens]->bufH, 10 * kH);
              const HGC tall = WmCreateWindowSubMemGC(c, 0, 0, 16, 10 * kH + 50);
              TASK_ASSERT(ASSERT_NE(tall, -1));
              EXPECT_EQ(gpTblGC[tall]->bufH, 10);
              EXPECT_EQ(_WmGetOverlayPriority(tall), WM_OVERLAY_FG_USER);
              for (HGC h : {cs, ws, tenScreens, tall}) EXPECT_TRUE(WmDeleteGC(h));
            }));
}

TEST(WmGrpGC, AWindowsOverlayGCGoesOnlyWithTheOverlayFlag) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HWIN c = MakeWin(m, "Video", WmRect{0, 40, 240, 180},
                                     WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              Win(c)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE);
              EXPECT_TRUE(__WmEnableOverlayWindow(c));
              const HGC o = Win(c)->GetOverlayGC();
              EXPECT_EQ(gpTblGC[o]->createType, GRP_OVERLAY_GC);
              // The window's own overlay GC, under the name callers use.
              EXPECT_EQ(WmGetOverlayWindowGC(c), o);
              EXPECT_FALSE(WmDeleteGC(o));
              EXPECT_TRUE(WmIsGCValid(o));
              EXPECT_TRUE(__WmIsOverlayWindowEnabled(c));
              EXPECT_TRUE(__WmDisableOverlayWindow(c));
              EXPECT_FALSE(WmIsGCValid(o));
              EXPECT_EQ(Win(c)->GetOverlayState(), WINDOW_STATE_OVERLAY_DISABLE);
              EXPECT_FALSE(__WmIsOverlayWindowEnabled(c));
              EXPECT_EQ(WmGetOverlayWindowGC(c), -1);
              capture::ExpectReports(ASSERTION_REQUIRE, "pgManager->VerifyWindowInstance(hWin)");
              EXPECT_EQ(WmGetOverlayWindowGC(WM_WINDOW_COUNT_MAX - 1), -1);  // no such window
              const HWIN fresh =
                  MakeWin(m, "Fresh", WmRect{0, 0, 10, 10}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              EXPECT_TRUE(__WmIsOverlayWindowEnabled(fresh));  // state 0
              EXPECT_FALSE(__WmDisableOverlayWindowEx(WINDOW_INTERNAL_STYLE_NORMAL,
                                                      WINDOW_STATE_OVERLAY_FG_ENABLE, -1, o));
              EXPECT_FALSE(__WmDeleteGC(0, TRUE, __FILE__, __LINE__));  // a base GC
            }));
}

TEST(WmGrpOverlay, StartingPlacesSurfacesByTheirRules) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HGC mg = Win(m)->GetMainFrameGC();
              EXPECT_TRUE(_WmIsStandardExisting(SCREEN_0));
              EXPECT_EQ(__WmGetStandardOverlay(SCREEN_0), mg);
              // Starting a window already on the screen changes nothing.
              EXPECT_TRUE(__WmStartOverlayWindow(m));
              EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), mg);
              EXPECT_EQ(_WmGetPreviousOverlay(SCREEN_0, mg), -1);
              // System overlays of priorities 0 to 2 above it...
              HGC sys[3];
              for (int p = 0; p < 3; ++p) {
                sys[p] = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 10, 10, __FILE__, __LINE__);
                _WmSetOverlayPriority(sys[p], p);
                _WmAddOverlay(sys[p]);
              }
              _WmRemoveOverlay(mg);
              // ...and a user foreground overlay goes to the bottom of that list.
              const HWIN fg =
                  MakeWin(m, "Fg", WmRect{0, 0, 50, 50}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              EXPECT_TRUE(Win(fg)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE));
              EXPECT_TRUE(_WmSetOverlayPriority(Win(fg)->GetOverlayGC(), WM_OVERLAY_FG_USER));
              EXPECT_TRUE(__WmStartOverlayWindow(fg));
              std::vector<HGC> walk;
              for (HGC h = __WmGetTopMostOverlay(SCREEN_0); h != -1;
                   h = _WmGetPreviousOverlay(SCREEN_0, h))
                walk.push_back(h);
              EXPECT_EQ(walk, (std::vector<HGC>{sys[0], sys[1], sys[2], Win(fg)->GetOverlayGC()}));
              // An overlay inside its container goes just below the container.
              EXPECT_TRUE(__WmStartOverlayWindow(m));
              const HWIN in =
                  MakeWin(m, "In", WmRect{0, 0, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              EXPECT_TRUE(Win(in)->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));
              EXPECT_EQ(__WmGetOverlayContainerWindow(in), m);
              EXPECT_TRUE(__WmStartOverlayWindow(in));
              EXPECT_EQ(_WmGetPreviousOverlay(SCREEN_0, mg), Win(in)->GetOverlayGC());
              EXPECT_TRUE(__WmStopOverlayWindow(in));
              EXPECT_FALSE(_WmIsOverlayAdded(Win(in)->GetOverlayGC()));
            }));
}

// Moving overlays to another screen: with bSetChild only the children in
// the given overlay state move (destination and overlay GC screen); one
// whose overlay was in the list leaves the old screen's list, one that
// was not stays out; the window itself moves alone without bSetChild, and a window
// without an overlay GC answers FALSE.
TEST(WmGrpOverlay, MovingToAnotherScreenTakesOnlyTheGivenState) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunOnOrvel([] {
        const HWIN root = KeypadRoot();
        const HWIN m =
            MainWindow(root, "Main", WmRect{0, 0, kW, kH}, WINDOW_INTERNAL_STYLE_MAIN, kWhite);
        const HWIN a = MakeWin(m, "A", WmRect{0, 0, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
        const HWIN b = MakeWin(m, "B", WmRect{0, 20, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
        const HWIN c = MakeWin(m, "C", WmRect{0, 40, 20, 20}, WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
        EXPECT_TRUE(Win(a)->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));
        EXPECT_TRUE(Win(b)->SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE));
        EXPECT_TRUE(__WmStartOverlayWindow(a));
        const HGC ao = Win(a)->GetOverlayGC(), bo = Win(b)->GetOverlayGC();
        TASK_ASSERT(ASSERT_TRUE(WmIsGCValid(ao) && WmIsGCValid(bo)));
        EXPECT_TRUE(__WmSetWindowOverlayScreen(m, WINDOW_STATE_OVERLAY_ENABLE, SCREEN_1, TRUE));
        for (HWIN h : {a, b}) {
          EXPECT_EQ(Win(h)->GetDestinationScreen(), SCREEN_1) << h;
          EXPECT_EQ(gpTblGC[Win(h)->GetOverlayGC()]->screen, SCREEN_1) << h;
        }
        // A's overlay left the old screen's list (its container stays there,
        // so it is not placed again); B's never entered one.
        for (HGC h = __WmGetTopMostOverlay(SCREEN_0); h != -1;
             h = _WmGetPreviousOverlay(SCREEN_0, h))
          EXPECT_NE(h, ao);
        EXPECT_FALSE(_WmIsOverlayAdded(bo));
        EXPECT_EQ(Win(c)->GetDestinationScreen(), SCREEN_0);  // state 0
        EXPECT_EQ(Win(m)->GetDestinationScreen(), SCREEN_0);  // not a child
        EXPECT_TRUE(__WmSetWindowOverlayScreen(b, WINDOW_STATE_OVERLAY_ENABLE, SCREEN_0, FALSE));
        EXPECT_EQ(Win(b)->GetDestinationScreen(), SCREEN_0);
        EXPECT_EQ(gpTblGC[bo]->screen, SCREEN_0);
        EXPECT_EQ(Win(a)->GetDestinationScreen(), SCREEN_1);
        EXPECT_FALSE(__WmSetWindowOverlayScreen(c, WINDOW_STATE_OVERLAY_INVALID, SCREEN_1, FALSE));
      }));
}

// The flat setter of the overlay state does what the window's state does
// and answers its result: an overlay GC of priority 5 for ENABLE, released
// again by DISABLE; a root window's overlay GC, which the GC interface does
// not delete, makes DISABLE answer FALSE and keeps the handle.
TEST(WmGrpOverlay, TheFlatOverlayStateSetterAnswersTheWindowsResult) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HWIN v = MakeWin(m, "Video", WmRect{0, 40, 240, 180},
                                     WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              EXPECT_TRUE(WmSetWindowOverlayState(v, WINDOW_STATE_OVERLAY_ENABLE));
              const HGC og = Win(v)->GetOverlayGC();
              TASK_ASSERT(ASSERT_TRUE(WmIsGCValid(og)));
              EXPECT_EQ(gpTblGC[og]->createType, GRP_OVERLAY_GC);
              EXPECT_EQ(_WmGetOverlayPriority(og), WM_OVERLAY_BG_USER);
              EXPECT_TRUE(WmSetWindowOverlayState(v, WINDOW_STATE_OVERLAY_DISABLE));
              EXPECT_FALSE(WmIsGCValid(og));
              EXPECT_EQ(Win(v)->GetOverlayGC(), -1);
              Win(root)->SetWindowRect(WmRect{0, 0, kW, kH});
              EXPECT_TRUE(WmSetWindowOverlayState(root, WINDOW_STATE_OVERLAY_ENABLE));
              const HGC rg = Win(root)->GetOverlayGC();
              TASK_ASSERT(ASSERT_TRUE(WmIsGCValid(rg)));
              EXPECT_FALSE(WmSetWindowOverlayState(root, WINDOW_STATE_OVERLAY_DISABLE));
              EXPECT_TRUE(WmIsGCValid(rg));
              EXPECT_EQ(Win(root)->GetOverlayGC(), rg);
              EXPECT_EQ(WmGetWindowOverlayState(root), WINDOW_STATE_OVERLAY_DISABLE);
              EXPECT_TRUE(__WmDeleteGCA(rg, __FILE__, __LINE__));
            }));
}

TEST(WmGrpShow, AsynchronousModePostsOneShowEventPerShow) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              static WmEventMapEntry none[] = {{0, 0, nullptr}};
              const HEventHandler ws = WmCreateEventHandler("WindowSet", TestState(), none,
                                                            INVALID_HOBJ, EM_EH_CREATE_START);
              TASK_ASSERT(ASSERT_NE(ws, INVALID_HOBJ));
              WmSetCurrentEventHandler(TestHandler());
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HGC g = WmCreateWindowGC(m);
              PanelClearUpdates();
              EXPECT_TRUE(WmSetAsyncShowMode(SCREEN_0, TRUE));
              EXPECT_TRUE(WmShowGC(g));
              EXPECT_TRUE(WmShowGC(g));
              EXPECT_EQ(PanelUpdateCount(), 0u);  // nothing shown yet
              EXPECT_EQ(WmGetLastAsyncShowEvent(SCREEN_0), 2u);
              EXPECT_TRUE(__WmHasAsyncShowEvent(SCREEN_0));
              EXPECT_TRUE(WmSetAsyncShowMode(SCREEN_0, FALSE));  // pending: one more
              EXPECT_EQ(WmGetLastAsyncShowEvent(SCREEN_0), 3u);
              EXPECT_TRUE(WmIsAsyncShowMode(SCREEN_0));  // the count is still there
              EXPECT_TRUE(WmClearAsyncShowCount(SCREEN_0));
              EXPECT_FALSE(WmIsAsyncShowMode(SCREEN_0));
              // The events as the widget library's handler receives them.
              int shows = 0;
              UINT32 lastId = 0;
              WmEvent e;
              WmSetCurrentEventHandler(ws);
              while (WmReceiveEvent(0, &e, nullptr))
                if (e.notify.type == EV_NOTIFY && e.notify.nType == EV_SHOW) {
                  ++shows;
                  EXPECT_EQ(e.notify.param1, (ULONG)SCREEN_0);
                  lastId = (UINT32)e.notify.param2;
                }
              WmSetCurrentEventHandler(TestHandler());
              EXPECT_EQ(shows, 3);
              EXPECT_EQ(lastId, 3u);
              EXPECT_TRUE(WmShowGC(g));
              EXPECT_GT(PanelUpdateCount(), 0u);
              WmDeleteGC(g);
            }));
}

TEST(WmGrpShow, MemoryGCsAreShownThroughATemporaryOverlay) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              PanelReset();
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              Paint(m, "");
              __WmShowOverlayMainWindow(m);
              const HWIN c =
                  MakeWin(m, "Box", WmRect{50, 50, 40, 40}, WINDOW_INTERNAL_STYLE_NORMAL, kRed);
              const HGC mem = WmCreateWindowMemGC(c);
              TASK_ASSERT(ASSERT_NE(mem, -1));
              COLOR32 p;
              WmGetPixel(mem, 0, 0, &p);
              EXPECT_EQ(p, kRed);  // cleared at creation
              EXPECT_FALSE(_WmIsOverlayAdded(mem));
              EXPECT_TRUE(WmShowGC(mem));
              EXPECT_EQ(PanelPixel(60, 60), kRed);
              EXPECT_FALSE(_WmIsOverlayAdded(mem));  // taken off again after the show
              EXPECT_TRUE(WmShowGCRectArea(mem, 0, 0, 10, 10));
              // Re-showing the main window's area brings its own pixels back.
              EXPECT_TRUE(WmShowScreenRectArea(SCREEN_0, 50, 50, 40, 40));
              EXPECT_EQ(PanelPixel(60, 60), kWhite);
              EXPECT_FALSE(WmShowGC(-1));
              EXPECT_EQ(WmGetMainFrameBufferWidth(c), kW);
              EXPECT_EQ(WmGetMainFrameBufferHeight(c), kH);
              COLOR* fb = nullptr;
              EXPECT_TRUE(_WmGrpGetFrmbuf(c, &fb));
              EXPECT_EQ(fb, WmGetGCFrmbuf(Win(m)->GetMainFrameGC()));
              EXPECT_TRUE(_WmIsGCMainFrmbufGCEx(Win(m)->GetMainFrameGC(), m));
              EXPECT_FALSE(_WmIsGCMainFrmbufGCEx(Win(m)->GetMainFrameGC(), c));
              WmDeleteGC(mem);
            }));
}

TEST(WmGrpOverlay, MergedImageOfAMainWindowAndOneBlockForFullRows) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kGreen);
              Paint(m, "merged");
              INT32 n = 0;
              HSurface* list = __WmGetMainWindowSurfaceList(m, &n, 0);
              EXPECT_GE(n, 1);
              EXPECT_EQ(list[0], __WmGetSurfaceHandle(Win(m)->GetMainFrameGC()));
              std::vector<COLOR> whole(kW * kH), part(kW * 10), box(20 * 5);
              EXPECT_TRUE(__WmGetGCSurfaceMergedBuffer(m, SCREEN_0, whole.data()));
              EXPECT_EQ(whole[kW * kH - 1], kGreen);
              EXPECT_TRUE(__WmGetGCSurfaceMergedBufferEx(m, SCREEN_0, 0, 3, kW, 10, part.data()));
              EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 3 * kW));
              EXPECT_TRUE(__WmGetGCSurfaceMergedBufferEx(m, SCREEN_0, 7, 4, 20, 5, box.data()));
              for (int r = 0; r < 5; ++r)
                for (int x = 0; x < 20; ++x)
                  EXPECT_EQ(box[r * 20 + x], whole[(4 + r) * kW + 7 + x]);
              capture::ExpectReports(ASSERTION_ASSERT, "rectW < 1");
              EXPECT_FALSE(__WmGetGCSurfaceMergedBufferEx(m, SCREEN_0, 0, 0, 0, 5, box.data()));
              EXPECT_FALSE(__WmGetGCSurfaceMergedBufferEx(m, SCREEN_0, 0, 0, 5, 5, nullptr));
            }));
}

TEST(WmGrpDestroy, ADestroyedMainWindowLeavesNoGraphicsContext) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              const HWIN root = KeypadRoot();
              const HWIN m = MainWindow(root, "Main", WmRect{0, 0, kW, kH},
                                        WINDOW_INTERNAL_STYLE_MAIN, kWhite);
              const HWIN c =
                  MakeWin(m, "Child", WmRect{10, 10, 50, 50}, WINDOW_INTERNAL_STYLE_NORMAL, kRed);
              const HWIN ov = MakeWin(m, "Overlay", WmRect{0, 100, 100, 50},
                                      WINDOW_INTERNAL_STYLE_NORMAL, kBlack);
              Win(ov)->SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE);
              __WmEnableOverlayWindow(ov);
              __WmStartOverlayWindow(ov);
              WmCreateWindowGC(c);     // never deleted
              WmCreateWindowMemGC(c);  // never deleted
              EXPECT_EQ(LiveGCs(), 4);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m, FALSE, FALSE));
              EXPECT_EQ(LiveGCs(), 0);
              EXPECT_EQ(__WmGetTopMostOverlay(SCREEN_0), -1);
              EXPECT_EQ(CountLogLines("GC leak"), 3);  // two of the child's, the main's buffer
            }));
}

}  // namespace
