// Tests of the radio button: a tap selects it, clears the rest of its group
// (other groups untouched), takes the focus and notifies RADIO_NOTIFY_SELECTED
// with its id; SetSelect and SetGroup keep groups exclusive; GetSelectID
// answers the later selected child; OK and ENTER select the focused button,
// a double tap plays its sound, both redraw whatever the listeners answer;
// a golden of a group; and a label that does not fit sliding 2 pixels every
// 200 ms while touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsRadioButton.h"
#include "DiagMgr.h"
#include "WsSelectableTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsselectabletest;

// Checks radio button behaviour by running each test body as a lambda in RunWidgetRig, which is
// expected to end with KN_STOP_IDLE. Most tests build a Radios fixture that creates the main
// window, its buttons and their group, then feed it gestures, keys or direct calls. Results are
// read back from the buttons' own state, the records of the shared spy, the screen pixels or the
// panel and diagnostic logs. The listener test builds its windows by hand because its listener
// must take the notifications.
constexpr int kRadioButtonX = 10, kRadioButtonW = 200, kRadioButtonH = 36;
// Button 2 starts at y = 40 + 2 * 45 = 130. A height of 36 leaves a 9 pixel gap before the next
// one, so a tap at the button's y + 10 falls inside exactly one button.
constexpr int kY0 = 40, kStep = 45;  // y of radio button i: kY0 + i * kStep

// Widens byte by byte through unsigned char, so a byte above 0x7F does not turn negative, and
// appends the terminating zero. The vector owns the buffer: data() of a temporary is valid only
// until the end of the calling expression.
std::vector<MCHAR> RadioButtonText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

// A main window with radio buttons of the ids given, one under the other,
// all of them in group 7 (ids 0..9) with `selected` chosen; the spy sees
// their notifications first.
struct Radios {
  NotifySpy spy;
  // -1 means that no main window was created; the destructor then has nothing to destroy.
  HWIN main = -1;
  // Holds only the buttons that were created, in the order of the ids. The fixture never deletes
  // them itself; it destroys only the main window.
  std::vector<CWsRadioButton*> r;

  // A failed creation returns early and leaves r shorter than ids, so tests assert r.size() before
  // they index it. ids must not be empty, since r[0] is used below. Pass bDraw as false to change
  // the buttons before their first draw.
  Radios(const std::vector<int>& ids, int selected, bool bDraw = true) {
    CWsMain* m = NewScreenMain();
    if (m == nullptr) return;
    main = m->GetHandle();
    for (size_t i = 0; i < ids.size(); ++i) {
      WsListenerVector app;
      app.push_back(&spy);
      CWsRadioButton* b =
          CWsRadioButton::Create(main, RADIO_STYLE_NORMAL, ids[i], kRadioButtonX,
                                 kY0 + (int)i * kStep, kRadioButtonW, kRadioButtonH, &app);
      if (b == nullptr) return;
      const std::string label = "Option " + std::to_string(ids[i]);
      b->SetText(RadioButtonText(label.c_str()).data());
      r.push_back(b);
    }
    // One call on the first button groups all the children of main. `selected` is an id, not an
    // index: with ids {4, 5} and selected 4 it is r[0] that is chosen.
    r[0]->SetGroup(main, 7, 0, 9, selected);
    if (bDraw) Draw();
  }
  // The body runs before the members are destroyed, so the spy still exists while the windows that
  // hold its address go away. The validity check skips a main window that is already gone.
  ~Radios() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Draw() { DrawAndShowWindow(main); }
  // Entries follow creation order, not ids: with ids {4, 5}, entry 1 belongs to id 5.
  std::vector<bool> Selected() const {
    std::vector<bool> s;
    for (const CWsRadioButton* b : r) s.push_back(b->GetSelect() != FALSE);
    return s;
  }
  // (source window index, radio id) of every selection notification.
  std::vector<std::pair<int, ULONG>> Notified() const {
    // Built from all the records since the fixture was made, so the counts grow through a test.
    // Records from windows that are not in r are dropped.
    std::vector<std::pair<int, ULONG>> out;
    for (const NotifyRecord& n : spy.records) {
      if (n.code != RADIO_NOTIFY_SELECTED) continue;
      for (size_t i = 0; i < r.size(); ++i)
        if (r[i]->GetHandle() == n.hSrc) {
          EXPECT_EQ(n.hDest, n.hSrc);
          out.emplace_back((int)i, n.param1);
        }
    }
    return out;
  }
};

// Coordinates are those of the screen, not of the button; all three steps use the same point, so
// the gesture contains no move.
void RadioButtonTap(INT16 x, INT16 y) {
  wminput::Gesture g;
  g.Down(x, y);
  g.Press(x, y);
  g.Up(x, y);
}

using Sel = std::vector<bool>;
using Notes = std::vector<std::pair<int, ULONG>>;

TEST(WsRadioButton, TapSelectsItsButtonOnlyAndNotifiesItsId) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Lives inside the lambda, so the main window is destroyed before the rig finishes,
              // also when an ASSERT leaves the lambda early.
              Radios g({0, 1, 2}, 0);
              ASSERT_EQ(g.r.size(), 3u);
              EXPECT_EQ(g.Selected(), (Sel{true, false, false}));
              // The point is (110, 140), inside button 2, which covers y 130 to 165.
              RadioButtonTap(kRadioButtonX + 100, kY0 + 2 * kStep + 10);
              EXPECT_EQ(g.Selected(), (Sel{false, false, true}));
              EXPECT_EQ(g.Notified(), (Notes{{2, 2}}));
              // Pins the numeric value of the code, so renumbering the constant fails here.
              EXPECT_EQ(RADIO_NOTIFY_SELECTED, 0x1B01);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), g.r[2]->GetHandle());
              // Tapping the selected one again keeps it and notifies again.
              RadioButtonTap(kRadioButtonX + 100, kY0 + 2 * kStep + 10);
              EXPECT_EQ(g.Selected(), (Sel{false, false, true}));
              EXPECT_EQ(g.Notified().size(), 2u);
              RadioButtonTap(kRadioButtonX + 100, kY0 + 1 * kStep + 10);
              EXPECT_EQ(g.Selected(), (Sel{false, true, false}));
            }));
}

TEST(WsRadioButton, GroupsStayExclusiveAndApart) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Radios g({0, 1, 2, 3}, 1);
              ASSERT_EQ(g.r.size(), 4u);
              EXPECT_EQ(g.Selected(), (Sel{false, true, false, false}));
              // The fourth button forms a group of its own (id range 0..10000).
              g.r[3]->SetGroupID(8);
              EXPECT_EQ(g.r[3]->GetGroupID(), 8);
              EXPECT_EQ(g.Selected(), (Sel{false, true, false, false}));  // id 3 is not 0
              g.r[3]->SetSelect(TRUE);
              EXPECT_EQ(g.Selected(), (Sel{false, true, false, true}));
              // Button 2 is still in group 7, so it clears button 1 there but must leave button 3
              // of group 8 selected.
              g.r[2]->SetSelect(TRUE);
              EXPECT_EQ(g.Selected(), (Sel{false, false, true, true}));
              // Two selected children of different groups: the later one in
              // the parent's child order (tree 1).
              std::vector<HWIN> order;
              for (HWIN h = Mgr()->GetFirstChildHandle(1, g.main); h != -1;
                   h = Mgr()->GetNextWindowHandle(1, h))
                order.push_back(h);
              ASSERT_EQ(order.size(), 4u);
              // Gives the position of button i in the child order. The expectation below is
              // computed from it, so the test does not depend on whether children are listed in
              // creation order.
              const auto at = [&](int i) {
                return std::find(order.begin(), order.end(), g.r[i]->GetHandle()) - order.begin();
              };
              // An id that no button has, so an answer that was not written can be told from a
              // real one.
              int id = -5;
              EXPECT_TRUE(g.r[0]->GetSelectID(g.main, &id));
              EXPECT_EQ(id, at(3) > at(2) ? 3 : 2);
              g.r[3]->SetSelect(FALSE);
              EXPECT_TRUE(g.r[0]->GetSelectID(g.main, &id));
              EXPECT_EQ(id, 2);
              // Nothing selected: the id stays.
              g.r[2]->SetSelect(FALSE);
              id = -5;
              g.r[0]->GetSelectID(g.main, &id);
              EXPECT_EQ(id, -5);
              // SetGroup makes every radio child one group again.
              g.r[0]->SetGroup(g.main, 7, 0, 9, 3);
              EXPECT_EQ(g.Selected(), (Sel{false, false, false, true}));
              EXPECT_EQ(g.r[3]->GetGroupID(), 7);
              RadioButtonTap(kRadioButtonX + 100, kY0 + 10);
              EXPECT_EQ(g.Selected(), (Sel{true, false, false, false}));
            }));
}

TEST(WsRadioButton, OkAndEnterSelectTheFocusedButtonDoubleTapSounds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The ids differ from the indexes on purpose: a notification that carried the index
              // instead of the id would show as {1, 1}, not {1, 5}.
              Radios g({4, 5}, 4);
              ASSERT_EQ(g.r.size(), 2u);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(g.r[1]->GetHandle(), __FILE__, __LINE__));
              Key(EV_KEY_PRESSED, VK_HP_OK);
              EXPECT_EQ(g.Selected(), (Sel{false, true}));
              EXPECT_EQ(g.Notified(), (Notes{{1, 5}}));
              ASSERT_TRUE(Mgr()->_SetFocusWindow(g.r[0]->GetHandle(), __FILE__, __LINE__));
              Key(EV_KEY_PRESSED, VK_HP_ENTER);
              EXPECT_EQ(g.Selected(), (Sel{true, false}));
              Key(EV_KEY_PRESSED, VK_HP_SIDEUP);  // other keys leave it
              EXPECT_EQ(g.Notified().size(), 2u);
              // Drops the sounds recorded during the key presses, so that exactly one is expected
              // from the double tap.
              AppSndRecordClear();
              WmEvent e = wminput::TouchEvent(EV_TOUCH_DB_PRESSED, 10, 10).Record();
              // The handler is called directly instead of through the window manager, so the
              // destination window has to be filled in by hand.
              e.touch.hDestWindow = g.r[1]->GetHandle();
              EXPECT_TRUE(g.r[1]->TouchDoublePressed(WindowSetState(), e));
              EXPECT_EQ(g.Selected(), (Sel{false, true}));
              const std::vector<AppSndRecord> s = Sounds();
              ASSERT_EQ(s.size(), 1u);
              EXPECT_EQ(s[0].arg0, APP_SND_EFFECT_TOUCH_DOUBLE_CLICK);
              EXPECT_TRUE(s[0].bVibration);
              EXPECT_EQ(g.Notified().back(), std::make_pair(1, (ULONG)5));
            }));
}

TEST(WsRadioButton, OkAndDoubleTapRedrawAlsoWhenAListenerTakesTheNotification) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        CWsMain* m = NewScreenMain();
        ASSERT_NE(m, nullptr);
        const HWIN main = m->GetHandle();
        // Declared ahead of the buttons that refer to it, and still alive when the main window is
        // destroyed at the end of the test.
        TakingListener taker;
        std::vector<CWsRadioButton*> r;
        for (int i = 0; i < 2; ++i) {
          WsListenerVector app;
          app.push_back(&taker);
          r.push_back(CWsRadioButton::Create(main, RADIO_STYLE_NORMAL, i, kRadioButtonX,
                                             kY0 + i * kStep, kRadioButtonW, kRadioButtonH, &app));
          ASSERT_NE(r.back(), nullptr);
        }
        r[0]->SetGroup(main, 7, 0, 9, 0);
        DrawAndShowWindow(main);
        ASSERT_TRUE(Mgr()->_SetFocusWindow(r[1]->GetHandle(), __FILE__, __LINE__));
        // Taken after the focus has moved, so that a difference can only come from the key and not
        // from the focus change.
        std::vector<COLOR> before = ScreenPixels();
        Key(EV_KEY_PRESSED, VK_HP_OK);
        EXPECT_TRUE(r[1]->GetSelect());
        EXPECT_EQ(taker.taken, 1);
        EXPECT_NE(ScreenPixels(), before);  // the marks have changed places
        before = ScreenPixels();
        WmEvent e = wminput::TouchEvent(EV_TOUCH_DB_PRESSED, 10, 10).Record();
        e.touch.hDestWindow = r[0]->GetHandle();
        EXPECT_TRUE(r[0]->TouchDoublePressed(WindowSetState(), e));
        EXPECT_TRUE(r[0]->GetSelect());
        EXPECT_EQ(taker.taken, 2);
        EXPECT_NE(ScreenPixels(), before);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

TEST(WsRadioButton, GroupLooksGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Radios g({0, 1, 2}, 1, false);
              ASSERT_EQ(g.r.size(), 3u);
              // Done before the first draw, so the one image covers an unselected, a selected and
              // a disabled button.
              Mgr()->EnableWindow(g.r[2]->GetHandle(), FALSE);
              g.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/radio_group.png"));
              SnapPanel("radio_group");
            }));
}

TEST(WsRadioButton, LabelThatDoesNotFitSlidesTwoPixelsEvery200MsWhileTouched) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Radios g({0}, 0, false);
              ASSERT_EQ(g.r.size(), 1u);
              CWsRadioButton* r = g.r[0];
              ASSERT_TRUE(r->SetText(RadioButtonText("Ring louder in a pocket").data()));
              // Narrows the button from 200 to 150 pixels before the first draw, so that the label
              // no longer fits.
              r->SetWindowRect({kRadioButtonX, kY0, 150, kRadioButtonH});
              g.Draw();
              // A label that is too long does not start the timer by itself; the touch below does.
              EXPECT_FALSE(r->IsSlideTimerRunning());
              wminput::Gesture t;
              t.Down(kRadioButtonX + 60, kY0 + 10);
              t.Press(kRadioButtonX + 60, kY0 + 10);
              ASSERT_TRUE(r->IsSlideTimerRunning());
              // Removes the updates caused by the touch, leaving one entry for each slide step.
              ClearPanelLog();
              // The offset is counted from the start, giving -2, -4, -6 and -8 after the four
              // steps.
              for (int k = 1; k <= 4; ++k) {
                AdvanceMs(200);
                EXPECT_EQ(r->GetSlideTextX(), -2 * k);
              }
              const std::vector<PanelUpdate> log = PanelLog();
              ASSERT_EQ(log.size(), 4u);
              for (size_t i = 1; i < log.size(); ++i)
                EXPECT_EQ(log[i].tick - log[i - 1].tick, 204u);
              t.Up(kRadioButtonX + 60, kY0 + 10);
              EXPECT_FALSE(r->IsSlideTimerRunning());
              // Cleared again so that a redraw on release does not count; the 600 ms that follow
              // would hold three more steps if the slide were still running.
              ClearPanelLog();
              AdvanceMs(600);
              EXPECT_TRUE(PanelLog().empty());
            }));
}

TEST(WsRadioButton, FocusedButtonReportsANewLabelOnceToTheDiagnosticTool) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Switched on before the buttons are first drawn, so the empty list below shows that
              // drawing without focus reports nothing.
              DiagEnableCheckpoint();
              Radios g({3, 4}, 3);
              ASSERT_EQ(g.r.size(), 2u);
              EXPECT_TRUE(Checkpoints("ListEx").empty());  // nothing has the focus
              ASSERT_TRUE(Mgr()->_SetFocusWindow(g.r[1]->GetHandle(), __FILE__, __LINE__));
              g.Draw();
              g.Draw();  // the same label again: no second line
              std::vector<std::string> lines = Checkpoints("ListEx");
              ASSERT_EQ(lines.size(), 1u);
              EXPECT_EQ(lines[0],
                        "WINSET    > ListEx:00003,\"Option 4\",\"\",\"\",\"\",\"\",\"\"\n");
              // The list keeps earlier lines, so the new label appears as a second entry, at
              // lines[1].
              g.r[1]->SetText(RadioButtonText("Other").data());
              g.Draw();
              lines = Checkpoints("ListEx");
              ASSERT_EQ(lines.size(), 2u);
              EXPECT_NE(lines[1].find("\"Other\""), std::string::npos);
              DiagDisableCheckpoint();
            }));
}

}  // namespace
