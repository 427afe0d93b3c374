// Tests of the screen-transition dispatcher: a main window showing one
// picture is followed by a second main window (or a box inside the first)
// drawn with another picture, and the second is shown with an effect. The
// panel's frame log tells which routine played: its frame count, its first
// and last frames against models, and the window's own show at the end.
// Every kind of both paths under a plain and a scripted effect set, the
// script names passed for the scripted kinds, reloading of the names when
// NV item 1147 changes, the skips (disabled once, direction change,
// landscape, invisible window), the key path's overlay picture and
// vector-animation frame under the window, the merge rule, the raw dumps
// of the buffers, and a golden of a mid-effect frame of a menu box sliding
// up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsFlash.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "CWsWinSet.h"
#include "CWsWinSetEffect.h"
#include "FileMgr.h"
#include "Golden.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysConfig.h"
#include "WsScreenEffects.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

constexpr int kScrTrW = 240, kScrTrH = 320;

COLOR ScrTrPack(int r, int g, int b) { return (COLOR)((r & 31) << 11 | (g & 63) << 5 | (b & 31)); }
// Never the capture key colour.
COLOR ScrTrNoKey(COLOR c) { return c == WS_EFFECT_CHROMA_KEY ? (COLOR)(c ^ 1) : c; }
// The screen before: red rising to the right, green down the screen, a
// white grid every 40 pixels.
COLOR ScrTrS(int x, int y) {
  if (x % 40 == 0 || y % 40 == 0) return 0xFFFF;
  return ScrTrNoKey(ScrTrPack(x / 8, y / 5, 6));
}
// The screen after: blue rising to the right, red down, dark diagonals.
COLOR ScrTrT(int x, int y) {
  if ((x + y) % 32 < 3) return 0x0000;
  return ScrTrNoKey(ScrTrPack(y / 11, 12, x / 8));
}

typedef COLOR (*ScrTrPicture)(int, int);

// Every test with windows: main windows leave blocks of the window core
// behind (as in the other widget tests); the dispatcher's own buffers are
// checked after each call instead.
void ScrTrPrepare() {
  harness::ExpectHeapBlocksLeft();
  CWsLibSetDefaultlValue();
}

std::vector<COLOR> ScrTrModel(ScrTrPicture f) {
  std::vector<COLOR> px((size_t)kScrTrW * kScrTrH);
  for (int y = 0; y < kScrTrH; ++y)
    for (int x = 0; x < kScrTrW; ++x) px[(size_t)y * kScrTrW + x] = f(x, y);
  return px;
}

uint64_t ScrTrHash(const std::vector<COLOR>& px) {
  return PanelHashPixels(px.data(), kScrTrW, kScrTrH, kScrTrW);
}

// The picture a window draws: written into its main frame buffer over
// (x, y, w, h), from the picture at the same screen place.
void ScrTrPaint(HWIN hWin, ScrTrPicture f, const WmRect& r) {
  VEZU::CWmWindow* w = Mgr()->GetWindow(Mgr()->GetMainWindowHandle(hWin));
  TASK_ASSERT(ASSERT_NE(nullptr, w));
  COLOR* fb = w->GetMainGraphicBuffer();
  TASK_ASSERT(ASSERT_NE(nullptr, fb));
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) fb[(size_t)y * kScrTrW + x] = f(x, y);
}

// A plain main window drawn with the picture; shown when asked.
HWIN ScrTrMain(ScrTrPicture f, bool show) {
  CWsMain* m =
      CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0,
                      0, kScrTrW, kScrTrH);
  if (m == nullptr) return -1;
  const HWIN h = m->GetHandle();
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  ScrTrPaint(h, f, WmRect{0, 0, kScrTrW, kScrTrH});
  if (show) Mgr()->ShowWindow(h);
  return h;
}

void ScrTrDestroy(HWIN h) {
  if (h != -1 && Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
}

// One change of screen: the first window shows S, the second is drawn with
// T and shown with the effect. The log of the call and its answer.
struct ScrTrRun {
  BOOL result = FALSE;
  std::vector<PanelUpdate> log;
};

struct ScrTrScreens {
  HWIN before = -1, after = -1;
  ScrTrScreens() {
    before = ScrTrMain(ScrTrS, true);
    after = ScrTrMain(ScrTrT, false);
    ClearPanelLog();
  }
  ~ScrTrScreens() {
    ScrTrDestroy(after);
    ScrTrDestroy(before);
  }
};

template <class Call>
ScrTrRun ScrTrChange(Call call) {
  ScrTrScreens s;
  ScrTrRun out;
  const int blocks = LiveHeapBlocks();
  out.result = call(s.after);
  out.log = PanelLog();
  // (Dumps leave their files on the RAM volume.)
  if (!CWsLibIsEffectDumpEnabled()) {
    EXPECT_EQ(blocks, LiveHeapBlocks()) << "blocks left by the call";
  }
  EXPECT_EQ(nullptr, gpPrevFrameBuffer);
  EXPECT_EQ(nullptr, gpNextFrameBuffer);
  EXPECT_EQ(nullptr, gpNextFrameBufferEx);
  return out;
}

// Updates the window's own show adds after the effect (the effect-less
// change of screen).
size_t ScrTrShowUpdates() {
  NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, 0);
  const ScrTrRun run = ScrTrChange(
      [](HWIN h) { return CWsLibShowEffectWindow(h, WINDOW_EFFECT_FADE, EFFECT_STATUS_START); });
  EXPECT_FALSE(run.log.empty());
  return run.log.size();
}

// ---- Touch path: which effect each kind plays ----------------------------------------------

struct ScrTrKindCase {
  int kind;
  size_t frames;  // panel updates of the effect before the window's own show
};

// Scripted set (type 2), opening, the whole screen as the rectangle: the
// routine of the kind, none for the slide-up and the kinds without a
// routine; the scripted kinds play nothing either (their entries draw
// nothing).
const ScrTrKindCase kScrTrTouchKinds[] = {
    {WINDOW_EFFECT_V_SLIDE, 7},
    {WINDOW_EFFECT_H_SLIDE_UP, 0},
    {WINDOW_EFFECT_H_SLIDE_DOWN, 7},
    {WINDOW_EFFECT_H_SLIDE_OPEN, 7},
    {WINDOW_EFFECT_H_BARWIPE_UP, 7},
    {WINDOW_EFFECT_H_BARWIPE_DOWN, 7},
    {WINDOW_EFFECT_H_BARNDOOR, 7},
    {WINDOW_EFFECT_RANDOMBLOCK, 301},
    {WINDOW_EFFECT_FADE, 8},
    {WINDOW_EFFECT_ZOOMIN, 7},
    {WINDOW_EFFECT_SPREAD, 7},
    {WINDOW_EFFECT_R_SLIDING, 25},
    {WINDOW_EFFECT_L_SLIDING, 25},
    {WINDOW_EFFECT_H_SLICE, 52},
    {WINDOW_EFFECT_H_PAGES, 17},
    {WINDOW_EFFECT_FADE_IN, 5},
    // Status 1 closes the linked slides: six frames and the last picture.
    {WINDOW_EFFECT_V_SLIDE_LINKED, 7},
    {WINDOW_EFFECT_V_TRANSFORM, 0},
    // Closing: 60, 20, 10, 1, then the last picture.
    {WINDOW_EFFECT_H_WHITE_SILIDE_LINKED, 5},
};

// First frames of a few kinds against their models.
COLOR ScrTrVSlideFirst(int x, int y) { return x == 0 ? ScrTrT(239, y) : ScrTrS(x, y); }
COLOR ScrTrBarnDoorFirst(int x, int y) { return y >= 134 && y < 187 ? ScrTrT(x, y) : ScrTrS(x, y); }

TEST(WsScreenTransitionTouch, EveryKindOfAScriptedSetPlaysItsRoutine) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsTouchScreen()));
              const size_t shown = ScrTrShowUpdates();
              NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
              for (int kind = WINDOW_EFFECT_V_SLIDE; kind < WINDOW_EFFECT_MAX; ++kind) {
                size_t frames = 0;
                for (const ScrTrKindCase& c : kScrTrTouchKinds)
                  if (c.kind == kind) frames = c.frames;
                const ScrTrRun run = ScrTrChange([&](HWIN h) {
                  return CWsLibShowEffectWindowEx(h, (WsEffect)kind, EFFECT_STATUS_START, nullptr);
                });
                EXPECT_TRUE(run.result) << kind;
                TASK_ASSERT(ASSERT_EQ(frames + shown, run.log.size()) << "kind " << kind);
                EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrT)), run.log.back().hash) << kind;
                if (frames > 0) {
                  EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrT)), run.log[frames - 1].hash)
                      << "kind " << kind << " ends on the window's picture";
                }
                if (kind == WINDOW_EFFECT_V_SLIDE) {
                  EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrVSlideFirst)), run.log[0].hash);
                }
                if (kind == WINDOW_EFFECT_H_BARNDOOR) {
                  EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrBarnDoorFirst)), run.log[0].hash);
                }
              }
            }));
}

TEST(WsScreenTransitionTouch, PlainSetShowsWithoutEffectButTheMenuBox) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        ScrTrPrepare();
        const size_t shown = ScrTrShowUpdates();
        for (int set : {WS_EFFECT_SET_PLAIN_0, WS_EFFECT_SET_PLAIN_1}) {
          NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, set);
          for (int kind : {(int)WINDOW_EFFECT_V_SLIDE, (int)WINDOW_EFFECT_FADE,
                           (int)WINDOW_EFFECT_FROM_MAIN_MENU, (int)WINDOW_EFFECT_POP_UP}) {
            const ScrTrRun run = ScrTrChange([&](HWIN h) {
              return CWsLibShowEffectWindowEx(h, (WsEffect)kind, EFFECT_STATUS_START, nullptr);
            });
            EXPECT_TRUE(run.result);
            EXPECT_EQ(shown, run.log.size()) << "set " << set << " kind " << kind;
          }
          // The menu box slides up over the whole screen: two bands of
          // 160 rows on a touch screen, then the rectangle.
          const ScrTrRun run = ScrTrChange([](HWIN h) {
            return CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_MENUBOX, EFFECT_STATUS_START, nullptr);
          });
          EXPECT_TRUE(run.result);
          TASK_ASSERT(ASSERT_EQ(3 + shown, run.log.size()) << "set " << set);
          EXPECT_EQ(ScrTrHash(ScrTrModel(
                        [](int x, int y) { return y >= 160 ? ScrTrT(x, y - 160) : ScrTrS(x, y); })),
                    run.log[0].hash);
          EXPECT_TRUE(WsLines("scripted effect").empty());
        }
      }));
}

// ---- Effect sets and script names ---------------------------------------------------------

struct ScrTrScriptCase {
  int kind;
  const char* set2;
  const char* set3;
};

const ScrTrScriptCase kScrTrScripts[] = {
    {WINDOW_EFFECT_TML_01, "app_app_1.tml", "app_app_2.tml"},
    {WINDOW_EFFECT_FROM_MAIN_MENU, "main_app_1.tml", "main_app_2.tml"},
    {WINDOW_EFFECT_TO_MAIN_MENU, "rev_main_app_1.tml", "rev_main_app_2.tml"},
    {WINDOW_EFFECT_FROM_APP_MENU, "app_app_1.tml", "app_app_2.tml"},
    {WINDOW_EFFECT_TO_APP_MENU, "rev_app_app_1.tml", "rev_app_app_2.tml"},
    {WINDOW_EFFECT_UNLOCK, "unlock_1.tml", "unlock_2.tml"},
    {WINDOW_EFFECT_MENUBOX, "menubox_1.tml", "menubox_2.tml"},
    {WINDOW_EFFECT_POP_UP, "", ""},
    {WINDOW_EFFECT_ROTATE, "", ""},
    {WINDOW_EFFECT_END_KEY, "endkey_1.tml", "endkey_2.tml"},
};

std::string ScrTrScriptLine(int kind, const char* name) {
  return "CWsLibShowEffectWindowEx: scripted effect " + std::to_string(kind) + " \"" + name + "\"";
}

TEST(WsScreenTransitionSets, ScriptedKindsPassTheNameOfTheirSet) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              for (int set : {WS_EFFECT_SET_SCRIPT_1, WS_EFFECT_SET_SCRIPT_2}) {
                NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, set);
                for (const ScrTrScriptCase& c : kScrTrScripts) {
                  const size_t before = WsLines("scripted effect").size();
                  const ScrTrRun run = ScrTrChange([&](HWIN h) {
                    return CWsLibShowEffectWindow(h, (WsEffect)c.kind, EFFECT_STATUS_START);
                  });
                  EXPECT_TRUE(run.result);
                  const std::vector<std::string> lines = WsLines("scripted effect");
                  TASK_ASSERT(ASSERT_EQ(before + 1, lines.size()) << c.kind);
                  EXPECT_NE(std::string::npos,
                            lines.back().find(ScrTrScriptLine(
                                c.kind, set == WS_EFFECT_SET_SCRIPT_1 ? c.set2 : c.set3)))
                      << lines.back();
                  // The entries draw nothing: the window's own show only.
                  EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrT)), run.log.front().hash) << c.kind;
                }
              }
            }));
}

TEST(WsScreenTransitionSets, NamesReloadOnceOnAChangeAndStayForAPlainSet) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              const auto reloads = [] {
                return WsLines("CWsLibGetNvEffectSet: effectSetType").size();
              };
              const auto change = [](int kind) {
                ScrTrChange([&](HWIN h) {
                  return CWsLibShowEffectWindowEx(h, (WsEffect)kind, EFFECT_STATUS_START, nullptr);
                });
              };
              NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
              change(WINDOW_EFFECT_FROM_MAIN_MENU);
              EXPECT_EQ(1u, reloads());
              EXPECT_STREQ("main_app_1.tml", gEffectSetName.fromMainMenu);
              change(WINDOW_EFFECT_FROM_MAIN_MENU);
              EXPECT_EQ(1u, reloads());
              NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_2);
              change(WINDOW_EFFECT_FROM_MAIN_MENU);
              change(WINDOW_EFFECT_END_KEY);
              EXPECT_EQ(2u, reloads());
              EXPECT_STREQ("main_app_2.tml", gEffectSetName.fromMainMenu);
              EXPECT_STREQ("endkey_2.tml", gEffectSetName.endKey);
              EXPECT_STREQ("", gEffectSetName.popUp);
              // A plain set keeps the names of the last scripted one.
              NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_PLAIN_0);
              change(WINDOW_EFFECT_MENUBOX);
              EXPECT_EQ(3u, reloads());
              EXPECT_EQ(WS_EFFECT_SET_PLAIN_0, gEffectSetType);
              EXPECT_STREQ("main_app_2.tml", gEffectSetName.fromMainMenu);
              EXPECT_STREQ("menubox_2.tml", gEffectSetName.menuBox);
              // The type held is answered as it is; a new one is marked.
              EXPECT_EQ(WS_EFFECT_SET_PLAIN_0, CWsLibSetNvEffectType(WS_EFFECT_SET_PLAIN_0));
              EXPECT_EQ(TRUE, CWsLibSetNvEffectType(7));
              EXPECT_EQ(7, CWsLibGetNvEffectSet(&gEffectSetName));
              EXPECT_STREQ("main_app_2.tml", gEffectSetName.fromMainMenu);
            }));
}

// ---- Skips -----------------------------------------------------------------------------------

TEST(WsScreenTransitionSkips, DisabledOnceDirectionChangeAndLandscapeShowWithoutEffect) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        ScrTrPrepare();
        const size_t shown = ScrTrShowUpdates();
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
        const auto fade = [](HWIN h) {
          return CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr);
        };
        // Exactly the next call is skipped.
        EXPECT_TRUE(CWsLibDisableEffectWindowOnce());
        ScrTrRun run = ScrTrChange(fade);
        EXPECT_TRUE(run.result);
        EXPECT_EQ(shown, run.log.size());
        EXPECT_FALSE(gbWindowEffectDisable);
        EXPECT_EQ(8 + shown, ScrTrChange(fade).log.size());
        // Enabling again undoes a disable.
        CWsLibDisableEffectWindowOnce();
        EXPECT_TRUE(CWsLibEnableEffectWindow());
        EXPECT_EQ(8 + shown, ScrTrChange(fade).log.size());
        // A direction just changed: skipped once and the flag cleared,
        // but not for the menu box. (Showing a window sets the flag
        // anew, so it is raised right before each call.)
        run = ScrTrChange([](HWIN h) {
          CWsLibSetChangeDirectionFlag(TRUE);
          return CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr);
        });
        EXPECT_TRUE(run.result);
        EXPECT_EQ(shown, run.log.size());
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_PLAIN_0);
        run = ScrTrChange([](HWIN h) {
          CWsLibSetChangeDirectionFlag(TRUE);
          const BOOL b =
              CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_MENUBOX, EFFECT_STATUS_START, nullptr);
          EXPECT_TRUE(CWsLibGetChangeDirectionFlag() == FALSE);
          return b;
        });
        EXPECT_EQ(3 + shown, run.log.size());
        // A landscape screen: every kind without effect.
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
        for (int kind : {(int)WINDOW_EFFECT_FADE, (int)WINDOW_EFFECT_MENUBOX}) {
          run = ScrTrChange([&](HWIN h) {
            SysSetLcdHorizontal(SCREEN_0, TRUE);
            CWsLibSetChangeDirectionFlag(FALSE);
            const BOOL b =
                CWsLibShowEffectWindowEx(h, (WsEffect)kind, EFFECT_STATUS_START, nullptr);
            SysSetLcdHorizontal(SCREEN_0, FALSE);
            return b;
          });
          EXPECT_TRUE(run.result);
          EXPECT_EQ(shown, run.log.size()) << kind;
        }
      }));
}

TEST(WsScreenTransitionSkips, InvisibleWindowAndBadHandle) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        ScrTrPrepare();
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
        {
          // A box of the shown window, hidden.
          HWIN main = ScrTrMain(ScrTrS, true);
          CWsSimple* box = CWsSimple::Create(main, 0, 100, 240, 100);
          TASK_ASSERT(ASSERT_NE(nullptr, box));
          Mgr()->_DrawWindow(box->GetHandle(), TRUE, __FILE__, __LINE__);
          EXPECT_TRUE(Mgr()->SetShowState(box->GetHandle(), WINDOW_STATE_HIDE));
          ClearPanelLog();
          EXPECT_TRUE(CWsLibShowEffectWindowEx(box->GetHandle(), WINDOW_EFFECT_FADE,
                                               EFFECT_STATUS_START, nullptr));
          EXPECT_EQ(1u, WsLines("CWsLibShowEffectWindowEx: Invisible Window").size());
          EXPECT_TRUE(PanelLog().empty());
          // The key path leaves it unshown and answers FALSE.
          Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
          EXPECT_FALSE(CWsLibShowEffectWindowNormalEx(box->GetHandle(), WINDOW_EFFECT_V_SLIDE,
                                                      EFFECT_STATUS_START, nullptr));
          EXPECT_TRUE(PanelLog().empty());
          EXPECT_EQ(nullptr, gpPrevFrameBuffer);
          Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
          ScrTrDestroy(main);
        }
        capture::ExpectReports(ASSERTION_REQUIRE, "pWindowManager->VerifyWindowInstance(hWin)");
        EXPECT_FALSE(
            CWsLibShowEffectWindowEx(987, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr));
        EXPECT_FALSE(
            CWsLibShowEffectWindowNormalEx(987, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr));
        EXPECT_FALSE(CWmLibGetFlashHandleRecursive(987));
      }));
}

// ---- Key path --------------------------------------------------------------------------------

const ScrTrKindCase kScrTrKeyKinds[] = {
    {WINDOW_EFFECT_V_SLIDE, 7},
    // Six frames of the target scaled into a growing band, then the rectangle.
    {WINDOW_EFFECT_H_SLIDE_UP, 7},
    {WINDOW_EFFECT_H_BARNDOOR, 7},
    {WINDOW_EFFECT_FADE, 8},
    {WINDOW_EFFECT_H_PAGES, 17},
    // Opening the linked slide on a key screen: status 1 is its closing
    // direction, the target sliding in from the right edge frame by frame.
    {WINDOW_EFFECT_V_SLIDE_LINKED, 7},
    {WINDOW_EFFECT_R_SLIDE_3D, 0},
    {WINDOW_EFFECT_MENUBOX, 0},
    {WINDOW_EFFECT_END_KEY, 0},
};

TEST(WsScreenTransitionKey, KindsPlayThroughTheDispatcher) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              const size_t shown = ScrTrShowUpdates();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              for (const ScrTrKindCase& c : kScrTrKeyKinds) {
                const ScrTrRun run = ScrTrChange([&](HWIN h) {
                  return CWsLibShowEffectWindowNormalEx(h, (WsEffect)c.kind, EFFECT_STATUS_START,
                                                        nullptr);
                });
                EXPECT_TRUE(run.result) << c.kind;
                TASK_ASSERT(ASSERT_EQ(c.frames + shown, run.log.size()) << "kind " << c.kind);
                EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrT)), run.log.back().hash);
                if (c.kind == WINDOW_EFFECT_V_SLIDE) {
                  EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrVSlideFirst)), run.log[0].hash);
                }
              }
              // Through the flat entry on a key screen too.
              const ScrTrRun run = ScrTrChange([](HWIN h) {
                return CWsLibShowEffectWindow(h, WINDOW_EFFECT_H_BARNDOOR, EFFECT_STATUS_START);
              });
              EXPECT_EQ(7 + shown, run.log.size());
              EXPECT_EQ(ScrTrHash(ScrTrModel(ScrTrBarnDoorFirst)), run.log[0].hash);
              // Disabled once: shown at once, FALSE.
              CWsLibDisableEffectWindowOnce();
              const ScrTrRun skipped = ScrTrChange([](HWIN h) {
                return CWsLibShowEffectWindowNormalEx(h, WINDOW_EFFECT_V_SLIDE, EFFECT_STATUS_START,
                                                      nullptr);
              });
              EXPECT_FALSE(skipped.result);
              EXPECT_EQ(shown, skipped.log.size());
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

// A window whose picture holds the key colour where an overlay picture, or
// the frame of a vector animation, is to show through.
COLOR ScrTrHoled(int x, int y) { return y >= 100 && y < 200 ? WS_EFFECT_CHROMA_KEY : ScrTrT(x, y); }
COLOR ScrTrUnder(int x, int y) { return ScrTrNoKey(ScrTrPack(31 - x / 8, 63 - y / 5, 20)); }

TEST(WsScreenTransitionKey, OverlayPictureShowsThroughTheWindowsKeyColour) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              std::vector<COLOR> under = ScrTrModel(ScrTrUnder);
              HWIN before = ScrTrMain(ScrTrS, true);
              HWIN after = ScrTrMain(ScrTrHoled, false);
              ClearPanelLog();
              EXPECT_TRUE(CWsLibShowEffectWindowNormalEx(after, WINDOW_EFFECT_V_SLIDE,
                                                         EFFECT_STATUS_START, under.data()));
              const std::vector<PanelUpdate> log = PanelLog();
              TASK_ASSERT(ASSERT_GE(log.size(), 7u));
              // The effect's last picture: the window with the overlay in its hole.
              EXPECT_EQ(ScrTrHash(ScrTrModel([](int x, int y) {
                          return y >= 100 && y < 200 ? ScrTrUnder(x, y) : ScrTrT(x, y);
                        })),
                        log[6].hash);
              ScrTrDestroy(after);
              ScrTrDestroy(before);
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

TEST(WsScreenTransitionKey, VectorAnimationFrameShowsThroughFromItsTopRow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              HWIN before = ScrTrMain(ScrTrS, true);
              HWIN after = ScrTrMain(ScrTrHoled, false);
              CWsFlash* flash =
                  CWsFlash::Create(after, FLASH_STYLE_NORMAL, 0, 80, 240, 160, "/Media/a.swf");
              TASK_ASSERT(ASSERT_NE(nullptr, flash));
              ScrTrPaint(after, ScrTrHoled, WmRect{0, 0, kScrTrW, kScrTrH});
              // The player's frame: 240 x 160 of the under picture's rows 0..159.
              std::vector<COLOR> frame((size_t)240 * 160);
              for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 240; ++x) frame[(size_t)y * 240 + x] = ScrTrUnder(x, y);
              StandInWmeSetFrame(flash->GetPlayerHandle(), frame, 240, 160);
              ClearPanelLog();
              EXPECT_TRUE(CWsLibShowEffectWindowNormalEx(after, WINDOW_EFFECT_V_SLIDE,
                                                         EFFECT_STATUS_START, nullptr));
              EXPECT_EQ(flash->GetHandle(), ghFlash);
              EXPECT_TRUE(bGetFlash);
              const std::vector<PanelUpdate> log = PanelLog();
              TASK_ASSERT(ASSERT_GE(log.size(), 7u));
              // The frame lies from the animation's top row (80) down.
              EXPECT_EQ(ScrTrHash(ScrTrModel([](int x, int y) {
                          return y >= 100 && y < 200 ? ScrTrUnder(x, y - 80) : ScrTrT(x, y);
                        })),
                        log[6].hash);
              // A player without a frame leaves the window's picture as it is.
              StandInWmeSetFrame(flash->GetPlayerHandle(), {}, 0, 0);
              Mgr()->_DrawWindow(before, TRUE, __FILE__, __LINE__);
              ScrTrPaint(before, ScrTrS, WmRect{0, 0, kScrTrW, kScrTrH});
              Mgr()->ShowWindow(before);
              Mgr()->_DrawWindow(after, TRUE, __FILE__, __LINE__);
              ScrTrPaint(after, ScrTrHoled, WmRect{0, 0, kScrTrW, kScrTrH});
              EXPECT_TRUE(CWsLibShowEffectWindowNormalEx(after, WINDOW_EFFECT_V_SLIDE,
                                                         EFFECT_STATUS_START, nullptr));
              EXPECT_EQ(1u, WsLines("has no frame").size());
              ScrTrDestroy(after);
              ScrTrDestroy(before);
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

// ---- Merge and search -------------------------------------------------------------------------

TEST(WsScreenTransitionMerge, KeyColourPixelsLeaveTheImageAlone) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              std::vector<COLOR> image = {1, 2, 3, 4, 5, 6};
              const std::vector<COLOR> frame = {
                  WS_EFFECT_CHROMA_KEY, 20, WS_EFFECT_CHROMA_KEY, 40, 0, WS_EFFECT_CHROMA_KEY};
              EXPECT_TRUE(CWmLibMergeImageAndFrameBuffer(image.data(), frame.data(), 3, 2));
              EXPECT_EQ((std::vector<COLOR>{1, 20, 3, 40, 0, 6}), image);
            }));
}

TEST(WsScreenTransitionMerge, FlashSearchFindsANestedAnimation) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ScrTrPrepare();
              HWIN main = ScrTrMain(ScrTrS, true);
              CWsSimple* outer = CWsSimple::Create(main, 0, 0, 240, 200);
              TASK_ASSERT(ASSERT_NE(nullptr, outer));
              ghFlash = -1;
              bGetFlash = FALSE;
              EXPECT_TRUE(CWmLibGetFlashHandleRecursive(main));
              EXPECT_EQ(-1, ghFlash);
              CWsFlash* flash = CWsFlash::Create(outer->GetHandle(), FLASH_STYLE_NORMAL, 0, 0, 240,
                                                 100, "/Media/a.swf");
              TASK_ASSERT(ASSERT_NE(nullptr, flash));
              EXPECT_TRUE(CWmLibGetFlashHandleRecursive(main));
              EXPECT_EQ(flash->GetHandle(), ghFlash);
              EXPECT_TRUE(bGetFlash);
              // The animation window itself.
              ghFlash = -1;
              bGetFlash = FALSE;
              EXPECT_TRUE(CWmLibGetFlashHandleRecursive(flash->GetHandle()));
              EXPECT_EQ(flash->GetHandle(), ghFlash);
              EXPECT_FALSE(bGetFlash);
              ScrTrDestroy(main);
            }));
}

// ---- Dumps of the buffers ------------------------------------------------------------------

// The file's bytes through the file manager; "<absent>" when it cannot be opened.
std::string ScrTrReadFile(const std::string& path) {
  const HFile h = FmOpenFile(path.c_str(), FM_READ);
  if (h == INVALID_HOBJ) return "<absent>";
  std::string out;
  char buf[1024];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

// A picture's pixels as they lie in memory: little-endian, row after row.
std::string ScrTrBytes(ScrTrPicture f) {
  std::string out;
  for (COLOR c : ScrTrModel(f)) {
    out.push_back((char)(c & 0xFF));
    out.push_back((char)(c >> 8));
  }
  return out;
}

// The dump file holds exactly the picture's bytes.
::testing::AssertionResult ScrTrDumpIs(const std::string& path, ScrTrPicture f) {
  const std::string got = ScrTrReadFile(path), want = ScrTrBytes(f);
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << path << ": " << got.size() << " bytes, " << want.size()
                                       << " expected, first difference at byte " << at;
}

TEST(WsScreenTransitionDump, DebugValueWritesTheBuffersOfBothPaths) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        ScrTrPrepare();
        harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_SCRIPT_1);
        const std::string dir = "/Debug/0ShowEffectWindow_";
        // Without the debug value nothing is written.
        ScrTrChange([](HWIN h) {
          return CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr);
        });
        EXPECT_EQ(0, CWsLibGetEffectDumpCount());
        TASK_ASSERT(ASSERT_TRUE(NvSetInt(NV_SI_SYSTEM_DEBUG_STATE, WS_EFFECT_DUMP_NV_VALUE)));
        ScrTrChange([](HWIN h) {
          return CWsLibShowEffectWindowEx(h, WINDOW_EFFECT_FADE, EFFECT_STATUS_START, nullptr);
        });
        EXPECT_EQ(2, CWsLibGetEffectDumpCount());
        EXPECT_TRUE(ScrTrDumpIs(dir + "PrevMainBuffer.raw", ScrTrS));
        EXPECT_TRUE(ScrTrDumpIs(dir + "Merge_End_NextBuffer.raw", ScrTrT));
        // Room on the RAM volume for the next five.
        EXPECT_TRUE(FmRemoveFile((dir + "PrevMainBuffer.raw").c_str()));
        EXPECT_TRUE(FmRemoveFile((dir + "Merge_End_NextBuffer.raw").c_str()));
        Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
        ScrTrChange([](HWIN h) {
          return CWsLibShowEffectWindowNormalEx(h, WINDOW_EFFECT_V_SLIDE, EFFECT_STATUS_START,
                                                nullptr);
        });
        EXPECT_EQ(7, CWsLibGetEffectDumpCount());
        for (const char* name :
             {"GetScreenOverlayFrmbuf", "pFrnBuf_PrevFrameBuffer", "PrevFrameBuffer"})
          EXPECT_TRUE(ScrTrDumpIs(dir + name + ".raw", ScrTrS));
        for (const char* name : {"MainFrame_NextFrameBuffer", "Merge_End_NextFrameBuffer"})
          EXPECT_TRUE(ScrTrDumpIs(dir + name + ".raw", ScrTrT));
        Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
      }));
}

// ---- A box inside the screen -----------------------------------------------------------------

constexpr WmRect kScrTrBox = {20, 120, 200, 160};

// The menu box slides up over its own rectangle: its top 80 rows risen to
// the bottom of the rectangle in the first frame.
COLOR ScrTrBoxFirst(int x, int y) {
  const WmRect& b = kScrTrBox;
  if (x >= b.x && x < b.x + b.w && y >= b.y + b.h - 80 && y < b.y + b.h)
    return ScrTrT(x, y - (b.h - 80));
  return ScrTrS(x, y);
}

TEST(WsScreenTransitionGolden, MenuBoxSlidesUpOverItsRectangle) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        ScrTrPrepare();
        NvSetInt(NV_SI_SET_SLIDE_EFFECT_ON, WS_EFFECT_SET_PLAIN_0);
        HWIN main = ScrTrMain(ScrTrS, true);
        CWsSimple* box =
            CWsSimple::Create(main, kScrTrBox.x, kScrTrBox.y, kScrTrBox.w, kScrTrBox.h);
        TASK_ASSERT(ASSERT_NE(nullptr, box));
        Mgr()->_DrawWindow(box->GetHandle(), TRUE, __FILE__, __LINE__);
        ScrTrPaint(main, ScrTrT, kScrTrBox);
        ClearPanelLog();
        EXPECT_TRUE(
            CWsLibShowEffectWindow(box->GetHandle(), WINDOW_EFFECT_MENUBOX, EFFECT_STATUS_START));
        const std::vector<PanelUpdate> log = PanelLog();
        TASK_ASSERT(ASSERT_GE(log.size(), 3u));
        const std::vector<COLOR> first = ScrTrModel(ScrTrBoxFirst);
        EXPECT_TRUE(golden::MatchRgb565(std::string(GOLDEN_DIR) + "/screentransition_menubox_1.png",
                                        first.data(), kScrTrW, kScrTrH));
        EXPECT_EQ(ScrTrHash(first), log[0].hash);
        const std::vector<COLOR> last = ScrTrModel([](int x, int y) {
          const WmRect& b = kScrTrBox;
          return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h ? ScrTrT(x, y)
                                                                        : ScrTrS(x, y);
        });
        EXPECT_EQ(ScrTrHash(last), log[2].hash);
        EXPECT_EQ(ScrTrHash(last), PanelHash());
        // Its rectangle alone is shown at the end.
        EXPECT_EQ(kScrTrBox.y, log[2].y);
        EXPECT_EQ(kScrTrBox.h, log[2].h);
        ScrTrDestroy(main);
      }));
}

}  // namespace
