// Tests of the overscroll effect on a 240 x 320 main window painted with
// one colour per row (so the panel shows where each row went): the check's
// start, continuation and end; the eased pull of 1, 2 and 3 frames by the
// size of the move; the displacement held to a quarter of the moving area;
// the spring-back from 37 and -37 (18, 9, 4, 2, 1, 0) read from the panel
// and its frame log in virtual time; a moving area larger than the client
// area; a release for another window; a window destroyed while it springs
// back; an edit area's cursor, and the one of a dialog's focused edit
// field, blinking again once the content is back; the disabled effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "CWsDialog.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

COLOR Stripe(int row) { return (COLOR)(0x0840 + row); }

// A 240 x 320 main window with one colour per row, shown.
HWIN StripedMain() {
  CWsMain* m =
      CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  const HWIN h = m->GetHandle();
  // A list paints its own background: its contexts are not transparent.
  m->SetUseTransparentBgForGC(FALSE);
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  const HGC hGC = WmCreateWindowGC(h);
  for (int r = 0; r < 320; ++r) WmDrawFilledRect(hGC, Stripe(r), 0, r, 240, 1);
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  return h;
}

COLOR TensionColour(HWIN h) {
  return WsGetColor(Mgr()->GetWindow(h), WS_COLOR_LIST_TENSION_AREA_BG);
}

// The panel shows the rows moved by pos (positive: up), the rest in the
// tension colour; checked down column 100.
::testing::AssertionResult ShowsDisplacement(HWIN h, int pos) {
  const COLOR gap = TensionColour(h);
  for (int y = 0; y < 320; ++y) {
    const int src = y + pos;
    const COLOR want = (src >= 0 && src < 320) ? Stripe(src) : gap;
    if (PanelPixel(100, y) != want)
      return ::testing::AssertionFailure() << "row " << y << " shows " << PanelPixel(100, y)
                                           << ", not " << want << " (displacement " << pos << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(WsTensionPull, FramesByMoveSizeAndQuarterLimit) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN h = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, h));
              TASK_ASSERT(ASSERT_NE(TensionColour(h), Stripe(0)));
              EXPECT_TRUE(CWsLibTensionInit());
              EXPECT_TRUE(CWsLibGetTensionReady());
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(h, 0, 0, 240, 320)));
              EXPECT_TRUE(CWsLibGetTensionScreenCaptured());
              // Not at the first line: no overscroll.
              EXPECT_TRUE(CWsLibTensionCheckEffect(5, -10, 0, 100));
              EXPECT_FALSE(CWsLibGetTensionEffect());
              gTensionEffect.tensionStartYPos = 0;

              struct Step {
                int move;
                int frames;
                int pos;
              };
              // 10 < 320 / 16: one frame; 30 < 20 + 40: two; 70: three, cut at
              // a quarter of 320 after the second.
              const Step steps[] = {{-10, 1, -10}, {-30, 2, -40}, {-70, 2, -80}};
              for (const Step& s : steps) {
                EXPECT_TRUE(CWsLibTensionCheckEffect(0, s.move, 0, 100));
                EXPECT_TRUE(CWsLibGetTensionEffect());
                EXPECT_TRUE(CWsLibGetTensionMovingState());
                ClearPanelLog();
                EXPECT_TRUE(CWsLibTensionStartEffect(h));
                EXPECT_EQ((size_t)s.frames, PanelLog().size()) << s.move;
                EXPECT_EQ(s.pos, gTensionEffect.tensionStartYPos);
                EXPECT_TRUE(ShowsDisplacement(h, s.pos));
              }
              // Moving back past the start ends the overscroll.
              EXPECT_TRUE(CWsLibTensionCheckEffect(0, 90, 0, 100));
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_EQ(0, gTensionEffect.tensionStartYPos);
              EXPECT_TRUE(CWsLibTensionDeleteTimer());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
              EXPECT_EQ(nullptr, gTensionEffectBG);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
            }));
}

struct SpringCase {
  int firstDspY;
  int move;
  std::vector<int> positions;
};

class WsTensionSpring : public ::testing::TestWithParam<SpringCase> {};

TEST_P(WsTensionSpring, HalvesEvery30Ms) {
  const SpringCase c = GetParam();
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([c] {
              harness::ExpectHeapBlocksLeft();
              const HWIN h = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, h));
              CWsLibTensionInit();
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(h, 0, 0, 240, 320)));
              EXPECT_TRUE(CWsLibTensionCheckEffect(c.firstDspY, c.move, 0, 100));
              TASK_ASSERT(ASSERT_TRUE(CWsLibGetTensionEffect()));
              EXPECT_EQ(c.move < 0, CWsLibGetTensionMovingState() != 0);
              EXPECT_TRUE(CWsLibTensionStartEffect(h));
              EXPECT_EQ(c.move, gTensionEffect.tensionStartYPos);
              EXPECT_TRUE(ShowsDisplacement(h, c.move));
              ClearPanelLog();
              const UINT32 t0 = NowMs();
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReleaseEffect(h)));
              EXPECT_NE(-1, gTensionEffect.hTensionReleaseTimer);
              // While it springs back the background is not read again.
              EXPECT_FALSE(CWsLibTensionReadBackground(h, 0, 0, 240, 320));
              EXPECT_FALSE(CWsLibTensionAllocatedMemoryFree());
              std::vector<int> seen;
              for (size_t i = 0; i < c.positions.size(); ++i) {
                AdvanceMs(30);
                seen.push_back(gTensionEffect.tensionStartYPos);
                EXPECT_TRUE(ShowsDisplacement(h, c.positions[i])) << "frame " << i;
              }
              EXPECT_EQ(c.positions, seen);
              // One panel frame each 30 ms.
              const std::vector<PanelUpdate> log = PanelLog();
              TASK_ASSERT(ASSERT_EQ(c.positions.size(), log.size()));
              for (size_t i = 1; i < log.size(); ++i)
                EXPECT_EQ(log[1].tick - log[0].tick, log[i].tick - log[i - 1].tick) << i;
              // 30 ms in kernel ticks (1/1024 s, rounded down).
              EXPECT_EQ(30u * 1024 / 1000, log[1].tick - log[0].tick);
              EXPECT_EQ(t0 + 30 * (UINT32)c.positions.size(), NowMs());
              // Done: nothing moves any more, the state is clear.
              AdvanceMs(300);
              EXPECT_EQ(c.positions.size(), PanelLog().size());
              EXPECT_EQ(-1, gTensionEffect.hTensionReleaseTimer);
              EXPECT_EQ(-1, gTensionEffect.hWinTension);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_FALSE(CWsLibGetTensionScreenCaptured());
              EXPECT_TRUE(CWsLibGetTensionReady());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
            }));
}

INSTANTIATE_TEST_SUITE_P(FromBothEnds, WsTensionSpring,
                         ::testing::Values(SpringCase{0, -37, {-18, -9, -4, -2, -1, 0}},
                                           SpringCase{100, 37, {18, 9, 4, 2, 1, 0}}),
                         [](const ::testing::TestParamInfo<SpringCase>& info) {
                           return info.param.move < 0 ? "PulledDown" : "PulledUp";
                         });

// Pulls the window 8 pixels beyond its first line over its top areaH
// rows, runs stopEditor while it is pulled (an editor whose cursor stands
// still meanwhile) and lets it spring back into place.
::testing::AssertionResult PullAndSpringBack(HWIN h, int areaH,
                                             const std::function<void()>& stopEditor) {
  CWsLibTensionInit();
  if (!CWsLibTensionReadBackground(h, 0, 0, 240, areaH) ||
      !CWsLibTensionCheckEffect(0, -8, 0, 100) || !CWsLibTensionStartEffect(h))
    return ::testing::AssertionFailure() << "no pull";
  stopEditor();
  if (!CWsLibTensionReleaseEffect(h)) return ::testing::AssertionFailure() << "no release";
  AdvanceMs(30 * 6);
  if (gTensionEffect.hTensionReleaseTimer != -1 || gTensionEffect.tensionStartYPos != 0)
    return ::testing::AssertionFailure() << "not back in place";
  return ::testing::AssertionSuccess();
}

// An edit area pulled beyond its first line gets its cursor timer back
// when the content is in place again.
TEST(WsTensionEditor, AnEditAreaBackInPlaceRestartsItsCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              CWsEditArea* area =
                  CWsEditArea::Create(main, EDITAREA_STYLE_NOINDEX, 0, 40, 240, 160);
              TASK_ASSERT(ASSERT_NE(nullptr, area));
              const HWIN h = area->GetHandle();
              // Focused and drawn, the area blinks its cursor.
              Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
              Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
              CWsTimerAdaptor* cursor = area->GetCursorTimerAdaptor();
              TASK_ASSERT(ASSERT_NE(nullptr, cursor));
              TASK_ASSERT(ASSERT_TRUE(PullAndSpringBack(h, 160, [&] { cursor->CancelTimer(); })));
              EXPECT_TRUE(cursor->IsTimerActive());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE));
            }));
}

// A dialog whose focused item is an edit field: the field's timers run
// again once the dialog's content is back in place (its cursor blinks).
TEST(WsTensionEditor, ADialogBackInPlaceRestartsItsFocusedEditField) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              WsCreateEditFieldStruct field = {};
              field.type = WINDOW_EDITFIELD;
              field.rcWin = WmRect{0, 0, 240, 40};
              field.bgColor = 0xFFFF;
              field.hFont = 16;
              field.style = EDITFIELD_STYLE_NORMAL;
              field.hWinParent = 1;  // the item's control id
              field.lengthLimit = 10;
              WsDialogItem rows[2] = {};
              rows[0].pCreateStruct = &field;
              DlgDialog table = {rows};
              CWsDialog* dlg = CWsDialog::Create(main, DIALOG_STYLE_NORMAL, &table, 0, 40, 240, 100,
                                                 {nullptr, nullptr, nullptr});
              TASK_ASSERT(ASSERT_NE(nullptr, dlg));
              VEZU::CWmWindow* item = dlg->GetFocusItemWindow();
              TASK_ASSERT(ASSERT_NE(nullptr, item));
              CWsEditField* ef = CWsEditField::FromHandle(item->GetHandle());
              TASK_ASSERT(ASSERT_NE(nullptr, ef));
              Mgr()->_SetFocusWindow(item->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              // The field blinks.
              ClearPanelLog();
              AdvanceMs(1300);
              TASK_ASSERT(ASSERT_FALSE(PanelLog().empty()));
              TASK_ASSERT(ASSERT_TRUE(
                  PullAndSpringBack(dlg->GetHandle(), 100, [&] { ef->StopItemsTimer(); })));
              ClearPanelLog();
              AdvanceMs(1300);
              EXPECT_FALSE(PanelLog().empty());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE));
            }));
}

TEST(WsTensionArea, LargerThanTheClientIsClipped) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN h = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, h));
              CWsLibTensionInit();
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(h, -20, -10, 300, 400)));
              const WmRect r = gTensionEffect.drawRect;
              EXPECT_EQ(0, r.x);
              EXPECT_EQ(0, r.y);
              EXPECT_EQ(240, r.w);
              EXPECT_EQ(320, r.h);
              // Entirely outside: nothing read.
              EXPECT_FALSE(CWsLibTensionReadBackground(h, 240, 0, 20, 20));
              EXPECT_TRUE(CWsLibTensionCheckEffect(100, 12, 0, 100));
              EXPECT_TRUE(CWsLibTensionStartEffect(h));
              EXPECT_TRUE(ShowsDisplacement(h, 12));
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
            }));
}

TEST(WsTensionRelease, OtherWindowResetsAndGoneWindowStops) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN h = StripedMain();
              TASK_ASSERT(ASSERT_NE(-1, h));
              CWsLibTensionInit();
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(h, 0, 0, 240, 320)));
              CWsLibTensionCheckEffect(0, -20, 0, 100);
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionStartEffect(h)));
              EXPECT_FALSE(CWsLibTensionReleaseEffect(h + 1));
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_EQ(0, gTensionEffect.tensionStartYPos);
              // Pulled again, released, and the window goes before the first step.
              CWsLibTensionCheckEffect(0, -20, 0, 100);
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionStartEffect(h)));
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReleaseEffect(h)));
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
              AdvanceMs(100);
              // The line as the system words it: the handle in hex, then "08x".
              char gone[96];
              snprintf(gone, sizeof gone,
                       "CWsLibTensionReleaseTimerCallback : hWin is not valid(%x08x)!\n",
                       (unsigned)h);
              EXPECT_EQ(1u, WsLines(gone).size()) << gone;
              EXPECT_EQ(-1, gTensionEffect.hTensionReleaseTimer);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
            }));
}

TEST(WsTensionSwitch, DisabledDoesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibTensionInit();
              EXPECT_TRUE(CWsLibSetTensionEffectEnable(FALSE));
              EXPECT_FALSE(CWsLibGetTensionReady());
              EXPECT_FALSE(CWsLibTensionCheckEffect(0, -20, 0, 100));
              EXPECT_EQ(0, gTensionEffect.tensionStartYPos);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_FALSE(CWsLibTensionStartEffect(1));
              EXPECT_FALSE(CWsLibTensionReadBackground(1, 0, 0, 10, 10));
              EXPECT_FALSE(CWsLibSetTensionScrollBar(1));
              EXPECT_TRUE(CWsLibSetTensionReady(FALSE));
              EXPECT_TRUE(CWsLibSetTensionEffectEnable(TRUE));
              EXPECT_FALSE(CWsLibGetTensionReady());
              // An unknown window is refused with a REQUIRE report.
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "pWindowManager->VerifyWindowInstance(hWin)");
              EXPECT_FALSE(CWsLibTensionReadBackground(555, 0, 0, 10, 10));
            }));
}

}  // namespace
