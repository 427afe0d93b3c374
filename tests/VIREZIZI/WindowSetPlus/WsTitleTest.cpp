// The main window's title bars: the kind each main style makes and its
// place, the title and reserved texts, the spin title's touch areas and
// keys and the icon touch as notifications to the main window, the set-up
// wizard's step marks, the spin title's focus in portrait, and the four
// kinds as goldens (golden/title_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsLabel.h"
#include "CWsLabelDrawer.h"
#include "CWsMain.h"
#include "CWsMainTitle.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "WmGrpInterfaceCIF.h"
#include "WsLabelTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslabeltest;

// Every caller gets the same 240 by 320 main window on SCREEN_0. MAIN_STYLE_DISPLAY_DIRECTION is
// added to whatever style is passed, so the style tables in the tests leave it out.
CWsMain* TitleNewMain(INT32 style) {
  CWsMain* m =
      CWsMain::Create(hDefaultMain, SCREEN_0, style | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  // The handle is recorded in gMains only after a successful creation. On failure the caller gets
  // null and has to check it before going on.
  if (m != nullptr) gMains.push_back(m->GetHandle());
  return m;
}

// Reads the text label, which is what the user sees, and not the stored title that GetText
// returns. The two differ while a reserved text is set or after an empty title. The buffer is one
// longer than the copy limit and starts zeroed, so the result is terminated even when all
// MAIN_TITLE_MAX characters are copied.
std::string Shown(CWsMainTitle* t) {
  MCHAR buf[MAIN_TITLE_MAX + 1] = {};
  t->GetTextLabel()->GetStrncpy(buf, MAIN_TITLE_MAX);
  return Narrow(buf);
}

// ---- Kinds ---------------------------------------------------------------------------------

TEST(WsTitleKinds, EachMainStyleMakesItsTitleAboveTheClientArea) {
  // The checks run inside the rig, and the test also needs the rig to stop with KN_STOP_IDLE. A
  // body that passes its checks but ends the run for another reason still fails here.
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              struct Case {
                // MAIN_STYLE_TITLE wins when it is combined with MAIN_STYLE_SPIN_TITLE: the second
                // row expects the plain class, the third the spin class. The menu, simple and
                // soft-key styles expect null from the factory.
                INT32 style;
                const char* cls;  // nullptr: no title
                int h;
              } cases[] = {
                  {MAIN_STYLE_TITLE, "CWsMainTitle", 50},
                  {MAIN_STYLE_TITLE | MAIN_STYLE_SPIN_TITLE, "CWsMainTitle", 50},
                  {MAIN_STYLE_SPIN_TITLE, "CWsSpinMainTitle", 50},
                  {MAIN_STYLE_SMALL_TITLE, "CWsSmallMainTitle", 50},
                  {MAIN_STYLE_SETUP_WIZARD, "CWsWizardMainTitle", 52},
                  {MAIN_STYLE_MENU_TITLE, nullptr, 0},
                  {MAIN_STYLE_SIMPLE_TITLE, nullptr, 0},
                  {MAIN_STYLE_SOFTKEY, nullptr, 0},
              };
              // The main window has no title style of its own, so the style handed to the factory
              // is what decides the kind of title in each case.
              CWsMain* m = TitleNewMain(MAIN_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                CWsMainTitle* t =
                    CWsMainTitleFactory::Create(m->GetHandle(), c.style, W("Hi").data(), nullptr);
                if (c.cls == nullptr) {
                  EXPECT_EQ(t, nullptr);
                  // Nothing was created in this case, so there is nothing to measure or destroy.
                  continue;
                }
                TASK_ASSERT(ASSERT_NE(t, nullptr));
                EXPECT_STREQ(t->GetClassName(), c.cls);
                EXPECT_EQ(t->GetWindowType(), WINDOW_LABEL);
                EXPECT_EQ(t->GetWindowStyle(), LABEL_STYLE_WITH_AREA);
                const WmRect r = t->GetWindowRect();
                EXPECT_EQ(r.h, c.h);
                // The title lies directly above the client area's origin: 50 high at y -50, or 52
                // high at y -52 for the wizard, so its lower edge meets y 0 in both cases.
                EXPECT_EQ(r.y, -c.h);
                EXPECT_EQ(r.w, 240);
                ASSERT_NE(t->GetTextLabel(), nullptr);
                EXPECT_EQ(Shown(t), "Hi");
                // The title remembers the main window's own style.
                EXPECT_EQ(t->IsStyle(MAIN_STYLE_MASK_TITLE), 0);
                // The cases share one main window, so each title is destroyed before the next one
                // is made on the same parent.
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), t->GetHandle(), TRUE, FALSE));
              }
              // Not a main window of the library: no title.
              CWsLabel* l = CWsLabel::Create(m->GetHandle(), 0, 0, 0, 10, 10);
              // The label is a real window with a valid handle. The null below therefore comes
              // from the parent being of the wrong kind, not from a bad handle.
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              EXPECT_EQ(
                  CWsMainTitleFactory::Create(l->GetHandle(), MAIN_STYLE_TITLE, nullptr, nullptr),
                  nullptr);
              // The expected report has to be announced before the call that raises it. The
              // rectangle below is 0 wide and 50 high, so the width half of the condition fails
              // while the height half holds.
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              EXPECT_EQ(CWsMainTitle::Create(m->GetHandle(), LABEL_STYLE_WITH_AREA, 0, -50, 0, 50),
                        nullptr);
            }));
}

TEST(WsTitleKinds, TheMainWindowMakesAndReplacesItsTitle) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              // Here the title is made by the main window from its own style, not by a direct call
              // to the factory as in the test above.
              CWsMain* m = TitleNewMain(MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              CWsMainTitle* t = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              EXPECT_TRUE(m->HasMainTitleBar());
              // The client area starts where the 50 pixel title ends.
              EXPECT_EQ(m->GetClientRect().y, 50);
              EXPECT_TRUE(m->SetMainTitleText(W("Messages").data()));
              EXPECT_EQ(Shown(t), "Messages");
              // A change to the spin title makes a new title with the old text.
              m->SetWindowStyle(MAIN_STYLE_SPIN_TITLE | MAIN_STYLE_SOFTKEY |
                                MAIN_STYLE_DISPLAY_DIRECTION);
              m->Resize();
              // The title is looked up again because the resize has put a new object in place of
              // the old one. The pointer t belongs to the earlier title and is not used from here
              // on.
              CWsMainTitle* spin = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(spin, nullptr));
              EXPECT_STREQ(spin->GetClassName(), "CWsSpinMainTitle");
              // GetText reads the stored title, so this shows that the text itself was carried
              // over to the new object and not just the picture of it.
              MCHAR buf[MAIN_TITLE_MAX] = {};
              EXPECT_TRUE(spin->GetText(buf));
              EXPECT_EQ(Narrow(buf), "Messages");
            }));
}

// ---- Texts ---------------------------------------------------------------------------------

TEST(WsTitleText, ReservedTextIsShownInPlaceOfTheTitle) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsMain* m = TitleNewMain(MAIN_STYLE_TITLE);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              CWsMainTitle* t = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              MCHAR buf[MAIN_TITLE_MAX] = {};
              EXPECT_TRUE(t->SetText(W("Inbox").data()));
              EXPECT_EQ(Shown(t), "Inbox");
              // An empty title keeps what is shown.
              EXPECT_TRUE(t->SetText(W("").data()));
              EXPECT_EQ(Shown(t), "Inbox");
              // The stored title did become empty although the label still shows the old text.
              // Code that needs the title must ask GetText, and code that needs what is visible
              // must ask the label.
              t->GetText(buf);
              EXPECT_EQ(Narrow(buf), "");
              // A real title is put back, so the reserved text below has something to cover.
              EXPECT_TRUE(t->SetText(W("Inbox").data()));
              EXPECT_TRUE(t->SetReservedText(W("Busy").data()));
              EXPECT_EQ(Shown(t), "Busy");
              EXPECT_TRUE(t->SetText(W("Outbox").data()));  // stored, not shown
              EXPECT_EQ(Shown(t), "Busy");
              t->GetText(buf);
              EXPECT_EQ(Narrow(buf), "Outbox");
              // The two texts are held apart: setting the title to "Outbox" left the reserved
              // "Busy" as it was, and each getter returns its own.
              t->GetReservedText(buf);
              EXPECT_EQ(Narrow(buf), "Busy");
              EXPECT_TRUE(t->SetReservedText(W("").data()));  // the title again
              EXPECT_EQ(Shown(t), "Outbox");
              // Null ends the reserved text just as an empty string does. With none set, the title
              // simply stays shown.
              EXPECT_TRUE(t->SetReservedText(nullptr));
              EXPECT_EQ(Shown(t), "Outbox");
              // A long title is stored cut to 274 characters, shown whole.
              const std::string longText(300, 'x');
              EXPECT_TRUE(t->SetText(W(longText).data()));
              t->GetText(buf);
              EXPECT_EQ(Narrow(buf).size(), 274u);
              EXPECT_EQ(t->GetTextLabel()->GetTextLength(), 300);
              // The two null cases differ. A null title is reported as an ASSERT and SetText still
              // answers TRUE, while a null output buffer is reported as a REQUIRE and GetText
              // answers FALSE.
              capture::ExpectReports(ASSERTION_ASSERT, "mszTitle");
              EXPECT_TRUE(t->SetText(nullptr));
              capture::ExpectReports(ASSERTION_REQUIRE, "pmszTitle");
              EXPECT_FALSE(t->GetText(nullptr));
              // Alignment: anything but left/right is centre, anything but
              // top/bottom is middle.
              int h = 0, v = 0;
              // Values outside the known alignments are accepted with TRUE and then replaced, so 7
              // and 99 read back as centre and middle. A caller cannot tell from the return value
              // that its values were changed.
              EXPECT_TRUE(t->SetTextAlign(7, 99));
              t->GetTextAlign(&h, &v);
              EXPECT_EQ(h, MAIN_TITLE_ALIGN_CENTER);
              EXPECT_EQ(v, MAIN_TITLE_ALIGN_MIDDLE);
              EXPECT_TRUE(t->SetTextAlign(MAIN_TITLE_ALIGN_RIGHT, MAIN_TITLE_ALIGN_BOTTOM));
              t->GetTextAlign(&h, &v);
              EXPECT_EQ(h, MAIN_TITLE_ALIGN_RIGHT);
              EXPECT_EQ(v, MAIN_TITLE_ALIGN_BOTTOM);
            }));
}

TEST(WsTitleText, ALongTitleSlidesWithoutTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsMain* m = TitleNewMain(MAIN_STYLE_TITLE);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              CWsMainTitle* t = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              // The text must be wider than the 240 pixel bar, since the slide is what this test
              // looks at. No step here gives the title or its label the focus.
              t->SetText(W("A title far too long for the bar of the main window").data());
              DrawShow(m->GetHandle());
              CWsLabel* text = t->GetTextLabel();
              EXPECT_EQ(WmTextGetAction(text->GetTextHandle()), WM_ACTION_SLIDE_LEFT);
              EXPECT_TRUE(WmTextIsActionOn(text->GetTextHandle()));
              EXPECT_TRUE(text->GetDrawer()->IsSlide());
              EXPECT_TRUE(Mgr()->IsVisibleWindow(text->GetHandle()));
              ASSERT_NE(text->GetDrawer()->GetSlideTimer(), nullptr);
              EXPECT_TRUE(text->GetDrawer()->GetSlideTimer()->IsTimerActive());
              // Drops the updates caused by the first drawing, so the count below covers the slide
              // steps alone.
              ClearPanelLog();
              // 4 steps of 150 ms make 600 ms of virtual time, hence the four updates expected
              // below.
              AdvanceMs(150 * 4);  // 150 ms a step
              int steps = 0;
              // An update counts as a step only when its rectangle equals the label's absolute
              // rectangle exactly. Updates of other parts of the screen are left out, and a step
              // that refreshed a larger area would not be counted either.
              const WmRect& a = text->GetAbsRect();
              for (const PanelUpdate& u : PanelLog())
                if (u.x == a.x && u.y == a.y && u.w == a.w && u.h == a.h) ++steps;
              EXPECT_EQ(steps, 4);
            }));
}

// ---- Wizard --------------------------------------------------------------------------------

TEST(WsTitleWizard, StepMarksFollowTheMainWindowsStep) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsMain* m = TitleNewMain(MAIN_STYLE_SETUP_WIZARD);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              // The cast gives null if the main window made any other kind of title, so the next
              // check also proves the class.
              auto* t = dynamic_cast<CWsWizardMainTitle*>(m->GetMainTitleWindow());
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              const HGC gc = WmCreateWindowGC(t->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              struct Case {
                // The value DrawSetupWizardStep should return. It equals the step for the tried
                // values 0 to 11 and is -1 for 12, which lies past the last step.
                int step, done;
              } cases[] = {{0, 0}, {1, 1}, {5, 5}, {11, 11}, {12, -1}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.step);
                // The step is set on the main window and the title is not told of it. The draw
                // call right after has to pick up the new value by itself.
                m->SetSetupWizardStep(c.step);
                EXPECT_EQ(t->DrawSetupWizardStep(gc), c.done);
              }
              // One graphics context serves all the cases and is given back once the loop is done.
              WmDeleteGC(gc);
            }));
}

// ---- Spin title ----------------------------------------------------------------------------

struct SpinFixture {
  // Both pointers stay null when creation fails at some point, because the constructor then
  // returns early. Tests check t before they use the fixture.
  CWsMain* m = nullptr;
  CWsSpinMainTitle* t = nullptr;
  NotifySpy spy;
  // The title's absolute origin. Touch positions in the tests are relative to the title and get
  // this added before they are sent.
  int ax = 0, ay = 0;
  SpinFixture() {
    m = TitleNewMain(MAIN_STYLE_SPIN_TITLE);
    if (m == nullptr) return;
    m->AddWindowListener(&spy);
    t = dynamic_cast<CWsSpinMainTitle*>(m->GetMainTitleWindow());
    if (t == nullptr) return;
    t->SetText(W("Spin").data());
    DrawShow(m->GetHandle());
    ax = t->GetAbsRect().x;
    ay = t->GetAbsRect().y;
  }
  // The spy is a member and dies with the fixture, so it is taken off the main window first. The
  // validity check covers a window that has been destroyed in the meantime.
  ~SpinFixture() {
    if (m != nullptr && Mgr()->IsWindowValid(m->GetHandle()))
      m->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
  }
  // Keeps the arrow and middle notifications in order of arrival and drops the rest. The filter is
  // a range check, so it relies on these codes lying between the left code and the down code.
  std::vector<UINT16> Codes() const {
    std::vector<UINT16> out;
    for (const NotifyRecord& r : spy.records)
      if (r.code >= TITLE_NOTIFY_LEFT_SELECTED && r.code <= TITLE_NOTIFY_DOWN_SELECTED)
        out.push_back(r.code);
    return out;
  }
};

TEST(WsTitleSpin, TouchesReportTheArrowsAndTheMiddle) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              SpinFixture f;
              TASK_ASSERT(ASSERT_NE(f.t, nullptr));
              // 240 wide: left area 0..48, right area 192..240.
              EXPECT_EQ(f.t->GetLeftTouchRect().w, 48);
              // The right area is as wide as the left one: 240 - 48 = 192.
              EXPECT_EQ(f.t->GetRightTouchRect().x, 192);
              // Rows 13 to 36 between x 10 and 229 belong to the text label,
              // which keeps a margin of 4 around the arrow areas.
              struct Case {
                // Relative to the title. On the bare bar the areas decide directly: x 47 is left,
                // 48 and 192 are still middle, 193 is right. On the label the margin opens a gap
                // on each side, from 48 to 48 + 4 = 52 and from 192 - 4 = 188 to 192, so x 50 and
                // x 190 report nothing.
                int x, y;
                UINT16 code;  // 0: none
                bool jog;     // the jog sound at the first touch
              } cases[] = {
                  {5, 10, TITLE_NOTIFY_LEFT_SELECTED, true},
                  {47, 49, TITLE_NOTIFY_LEFT_SELECTED, true},
                  {48, 2, TITLE_NOTIFY_SELECTED, true},  // on the area's edge
                  {120, 1, TITLE_NOTIFY_SELECTED, false},
                  {120, 49, TITLE_NOTIFY_SELECTED, false},
                  {192, 45, TITLE_NOTIFY_SELECTED, true},
                  {193, 45, TITLE_NOTIFY_RIGHT_SELECTED, true},
                  {239, 40, TITLE_NOTIFY_RIGHT_SELECTED, true},
                  // On the text label.
                  {20, 25, TITLE_NOTIFY_LEFT_SELECTED, true},
                  {50, 25, 0, false},
                  {120, 25, TITLE_NOTIFY_SELECTED, false},
                  {190, 25, 0, false},
                  {200, 25, TITLE_NOTIFY_RIGHT_SELECTED, true},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.x * 1000 + c.y);
                // Each gesture is judged alone, so records of the previous case must not be
                // counted.
                f.spy.records.clear();
                // The sound log is not cleared. Its length before the gesture serves as the
                // starting index for the new entries.
                const int sounds = (int)Sounds().size();
                wminput::Gesture g;
                g.Down(f.ax + c.x, f.ay + c.y);
                g.Press(f.ax + c.x, f.ay + c.y);
                g.Up(f.ax + c.x, f.ay + c.y);
                if (c.code == 0) {
                  EXPECT_TRUE(f.Codes().empty());
                } else {
                  // The whole gesture of down, press and up must give exactly one code. This check
                  // also guards the index on the next line.
                  ASSERT_EQ(f.Codes().size(), 1u);
                  EXPECT_EQ(f.Codes()[0], c.code);
                }
                int jog = 0;
                for (size_t i = sounds; i < Sounds().size(); ++i)
                  if (Sounds()[i].arg0 == APP_SND_EFFECT_TOUCH_JOG_DIAL) ++jog;
                // Sound and code are independent: at x 48 the jog sound plays although the touch
                // reports the middle, while at x 120 the middle is reported without it.
                EXPECT_EQ(jog, c.jog ? 1 : 0);
              }
              // The source of a title touch is the title (or its text label).
              for (const NotifyRecord& r : f.spy.records)
                if (r.code == TITLE_NOTIFY_SELECTED) {
                  EXPECT_EQ(r.hDest, f.m->GetHandle());
                }
            }));
}

TEST(WsTitleSpin, ArrowKeysReportOnlyWhileFocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              SpinFixture f;
              TASK_ASSERT(ASSERT_NE(f.t, nullptr));
              // Portrait: disabled after every resize.
              EXPECT_FALSE(f.t->GetEnable());
              EXPECT_FALSE(f.t->GetSpinTitleFocusState());
              // The handler is called directly because the title has no focus yet. It answers TRUE
              // for the key but sends no notification.
              WmEvent e = {};
              e.key.keyCode = VK_HP_LEFT;
              EXPECT_TRUE(f.t->KeyReleased(nullptr, e));
              EXPECT_TRUE(f.Codes().empty());
              // Setting the focus state also enables the title again, which the next line checks.
              // The window focus is a separate step and is still needed for keys to arrive through
              // the event loop.
              EXPECT_TRUE(f.t->SetSpinTitleFocusState(TRUE));
              EXPECT_TRUE(f.t->GetEnable());
              ASSERT_TRUE(Mgr()->_SetFocusWindow(f.t->GetHandle(), __FILE__, __LINE__));
              const UINT16 keys[] = {VK_HP_LEFT, VK_HP_RIGHT, VK_HP_DOWN, VK_HP_UP};
              for (UINT16 k : keys) {
                Key(EV_KEY_PRESSED, k);
                Key(EV_KEY_RELEASED, k);
              }
              // Four keys were pressed and released but three codes are expected, in key order:
              // the up key reports nothing. A press and its release together give one code.
              EXPECT_EQ(f.Codes(), (std::vector<UINT16>{TITLE_NOTIFY_LEFT_SELECTED,
                                                        TITLE_NOTIFY_RIGHT_SELECTED,
                                                        TITLE_NOTIFY_DOWN_SELECTED}));
              // A resize drops both the enabled state and the focus state, so whoever wants the
              // spin title focused has to set the state again afterwards.
              f.t->ResizeTitleRect();
              EXPECT_FALSE(f.t->GetEnable());
              EXPECT_FALSE(f.t->GetSpinTitleFocusState());
            }));
}

// ---- Icon ----------------------------------------------------------------------------------

TEST(WsTitleIcon, TappingThePressedIconReportsTheBitmap) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsMain* m = TitleNewMain(MAIN_STYLE_TITLE);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              NotifySpy spy;
              m->AddWindowListener(&spy);
              CWsMainTitle* t = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              std::vector<COLOR> px(20 * 20, 0x07E0), pressed(20 * 20, 0xF800);
              WmBitmap icon = {}, icon2 = {};
              icon.rectW = icon.rectH = icon2.rectW = icon2.rectH = 20;
              icon.bitsPerPixel = icon2.bitsPerPixel = 16;
              // The bitmaps point into px and pressed, which hold 20 * 20 = 400 pixels each and
              // stay alive until the end of this body.
              icon.pBits = px.data();
              icon2.pBits = pressed.data();
              t->SetIconBitmap(&icon);
              t->SetPressedIconBitmap(&icon2);
              t->SetText(W("Icon").data());
              EXPECT_FALSE(t->IsIconTouchEnabled());  // until drawn
              DrawShow(m->GetHandle());
              EXPECT_TRUE(t->IsIconTouchEnabled());
              const WmRect ir = t->GetIconTouchRect();
              EXPECT_EQ(ir.x, 10);
              // This fits an icon of 20 pixels centred in a bar of 50: (50 - 20) / 2 = 15.
              EXPECT_EQ(ir.y, 15);
              // The touch rectangle is relative to the title, so the title's absolute origin is
              // added. The extra 5 pixels move the point from the corner to the inside of the
              // icon.
              const int x = t->GetAbsRect().x + ir.x + 5, y = t->GetAbsRect().y + ir.y + 5;
              // Counts afresh over all records at each call, so the second use below shows whether
              // the far touch added anything.
              auto count = [&] {
                int n = 0;
                for (const NotifyRecord& r : spy.records)
                  if (r.code == TITLE_NOTIFY_BITMAP_SELECTED) ++n;
                return n;
              };
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              g.Up(x, y);
              EXPECT_EQ(count(), 1);
              wminput::Gesture far;
              // Same row as the icon but at x 200, well to the right of it. The count must stay at
              // 1.
              far.Down(t->GetAbsRect().x + 200, y);
              far.Press(t->GetAbsRect().x + 200, y);
              far.Up(t->GetAbsRect().x + 200, y);
              EXPECT_EQ(count(), 1);
              // The spy is a local of this body, so it is removed before it goes out of scope.
              m->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
            }));
}

// ---- Looks ---------------------------------------------------------------------------------

TEST(WsTitleLook, EveryKindMatchesItsGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              struct Case {
                const char* golden;
                INT32 style;
              } cases[] = {
                  {"title_normal", MAIN_STYLE_TITLE},
                  {"title_small", MAIN_STYLE_SMALL_TITLE},
                  {"title_wizard", MAIN_STYLE_SETUP_WIZARD},
                  {"title_spin", MAIN_STYLE_SPIN_TITLE},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.golden);
                CWsMain* m = TitleNewMain(c.style);
                TASK_ASSERT(ASSERT_NE(m, nullptr));
                CWsMainTitle* t = m->GetMainTitleWindow();
                TASK_ASSERT(ASSERT_NE(t, nullptr));
                t->SetText(W("Settings").data());
                // The step is set for every kind so that the cases run alike. The wizard is the
                // kind whose marks follow it.
                m->SetSetupWizardStep(4);
                DrawShow(m->GetHandle());
                const HGC gc = WmCreateWindowGC(t->GetHandle());
                TASK_ASSERT(ASSERT_NE(gc, -1));
                EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc,
                                      t->GetWindowRect().w, t->GetWindowRect().h));
                WmDeleteGC(gc);
                // The timer is reached through the title's label, so this has to come before the
                // destruction of the main window that holds them.
                t->GetTextLabel()->GetDrawer()->DeleteSlideTimer();
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE));
              }
            }));
}

TEST(WsTitleLook, ADamBackgroundTitleDrawsOnlyItsText) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsMain* m = TitleNewMain(MAIN_STYLE_TITLE | MAIN_STYLE_DAM_BG);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              CWsMainTitle* t = m->GetMainTitleWindow();
              TASK_ASSERT(ASSERT_NE(t, nullptr));
              DrawShow(m->GetHandle());
              // The picture is not compared here. The log line shows that the drawing took the
              // branch for this style, and the next check that no background bitmap load was
              // logged.
              EXPECT_EQ(WsLines("drawNormalTitle: main style is MAIN_STYLE_DAM_BG").size() > 0,
                        true);
              EXPECT_TRUE(WsLines("loadBgBitmap").empty());
            }));
}

}  // namespace
