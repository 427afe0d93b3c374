// Tests of the spin box and its variants: stepping with wrap-around by
// keys, taps and flicks and the notification of every step, the item
// limits (50 items, 150 characters), the selected index kept on an item,
// the marquee of a long text, the calendar and set-up wizard steps that
// only report, the colour strip that follows the selection, and goldens of
// the looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsSpin.h"
#include "CWsSpinCalendar.h"
#include "CWsSpinItemColor.h"
#include "CWsSpinSetupWizard.h"
#include "CWsWheelList.h"
#include "DiagMgr.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// Widens each byte to one MCHAR, so it suits ASCII text and does not decode UTF-8. The extra
// zero-filled element is the terminator. The cast through unsigned char keeps a byte above 0x7F
// from turning negative. Callers pass .data() of the returned temporary, a pointer that is valid
// until the end of that full expression and must not be kept in a variable.
std::vector<MCHAR> SpinText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

std::string Utf8(const MCHAR* t) {
  // Three bytes per character is the most UTF-8 needs for the basic plane, so a full item text
  // fits. The buffer starts zeroed.
  char buf[SPIN_TEXT_SIZE * 3] = {};
  WmConvert2LCode(buf, sizeof(buf), t);
  return buf;
}

// Notifications of one code from one window: their first parameters.
std::vector<ULONG> Params(const NotifySpy& spy, HWIN h, UINT16 code) {
  // Arrival order is kept, so a result can be compared with a whole sequence of steps. Filtering
  // by source window keeps other widgets that report to the same spy out of the result.
  std::vector<ULONG> out;
  for (const NotifyRecord& r : spy.records)
    if (r.hSrc == h && r.code == code) out.push_back(r.param1);
  return out;
}

// Touch areas and swatch rectangles are relative to the spin, while gestures take panel
// coordinates. Tests therefore add this offset to y; x needs none because the spin stands at x =
// 0.
constexpr int kSpinY = 60;

// A main window with a spin of the style at (0, kSpinY) holding the items.
struct Fixture {
  // The spin is given the address of this member, so a Fixture must stay where it was built for as
  // long as its spin can send notifications.
  NotifySpy spy;
  HWIN main = -1;
  CWsSpin* spin = nullptr;
  HWIN h = -1;
  Fixture(INT32 style, std::initializer_list<const char*> items, int y = kSpinY) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    spin = CWsSpin::Create(main, style, 0, y, 240, &app);
    // A constructor cannot use the ASSERT macros, so a failed Create leaves spin null and h at -1.
    // Each test must check spin, or the result of a dynamic_cast from it, before using the
    // fixture.
    if (spin == nullptr) return;
    h = spin->GetHandle();
    for (const char* s : items) spin->AddTextItem(SpinText(s).data());
  }
  void Focus() { Mgr()->_SetFocusWindow(h, __FILE__, __LINE__); }
  void Show() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The parameter of each report is the index after the step, so the list reads as the path the
  // selection took.
  std::vector<ULONG> Steps() const { return Params(spy, h, SPIN_NOTIFY_ITEM_CHANGED); }
};

// Sends both halves of a stroke, so that a test can look at the pressed-arrow flags afterwards and
// expect them cleared.
void Stroke(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

TEST(WsSpin, ThreeItemsWrapBothWaysAndEveryStepIsReported) {
  // The body runs as a lambda inside the rig. A failing ASSERT returns from the lambda alone, and
  // the outer EXPECT still compares how the rig stopped.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_TITLE_NONE, {"one", "two", "three"});
              ASSERT_NE(f.spin, nullptr);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);  // the first item added
              // Keys go to the focused window, so without this the strokes below would not reach
              // the spin.
              f.Focus();
              // Starting on the last of three items makes the first stroke wrap: 2 goes right to
              // 0, left wraps back to 2, and left again gives 1.
              ASSERT_TRUE(f.spin->SetSelectedItemIndex(2));
              Stroke(VK_HP_RIGHT);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              Stroke(VK_HP_LEFT);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 2);
              Stroke(VK_HP_LEFT);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              // The list starts with 0, not 2: setting the index from code sends no step
              // notification, while each of the three strokes sends one.
              EXPECT_EQ(f.Steps(), (std::vector<ULONG>{0, 2, 1}));
              EXPECT_FALSE(f.spin->IsLeftKeyPressed());
              EXPECT_FALSE(f.spin->IsRightKeyPressed());
              // From no selection: right selects the first item, left the last.
              ASSERT_TRUE(f.spin->SetSelectedItemIndex(-1));
              // Calls the step directly instead of sending a key, which isolates the rule for a
              // selection of -1 from key handling.
              f.spin->OperationRight();
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              ASSERT_TRUE(f.spin->SetSelectedItemIndex(-1));
              f.spin->OperationLeft();
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 2);
            }));
}

TEST(WsSpin, AFiftyFirstItemIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_TITLE_NONE, {});
              ASSERT_NE(f.spin, nullptr);
              // Fills the spin exactly to its limit, indexes 0 to 49, so the next item is the
              // first one too many.
              for (int i = 0; i < SPIN_ITEM_NUM_MAX; ++i)
                ASSERT_TRUE(f.spin->AddTextItem(SpinText("item " + std::to_string(i)).data()));
              // All four ways of adding an item are tried, with and without a position, because
              // each must hold the limit by itself. The count afterwards shows that none of them
              // slipped one in.
              EXPECT_FALSE(f.spin->AddTextItem(SpinText("51st").data()));
              EXPECT_FALSE(f.spin->AddItem(SpinText("51st").data(), nullptr, nullptr));
              EXPECT_FALSE(f.spin->InsertTextItem(0, SpinText("51st").data()));
              EXPECT_FALSE(f.spin->InsertItem(3, SpinText("51st").data(), nullptr, nullptr));
              EXPECT_EQ(f.spin->GetItemCount(), SPIN_ITEM_NUM_MAX);
              // The message, and the index 49 below, spell the limit out as a number, so a change
              // of SPIN_ITEM_NUM_MAX must be carried into these lines as well.
              EXPECT_FALSE(WsLines("Exceed the maximum number of items. (Max Item: 50)").empty());
              MCHAR buf[SPIN_TEXT_SIZE] = {};
              // Reads back the last accepted item to show that the refused ones did not overwrite
              // its slot.
              ASSERT_TRUE(f.spin->GetTextItem(49, buf));
              EXPECT_EQ(Utf8(buf), "item 49");
            }));
}

TEST(WsSpin, A151CharacterTextIsStoredAs150WithFalseOrRefused) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        Fixture f(SPIN_STYLE_TITLE_NONE, {"short"});
        ASSERT_NE(f.spin, nullptr);
        // One character over the limit of 150, the smallest length that must be cut or refused.
        const std::string longText(151, 'x');
        // FALSE does not mean that nothing happened here: AddItem stores the cut text and returns
        // FALSE to tell of the cut. The count goes from 1 to 2, and item 1 holds 150 characters.
        EXPECT_FALSE(f.spin->AddItem(SpinText(longText).data(), nullptr, nullptr));
        ASSERT_EQ(f.spin->GetItemCount(), 2);
        MCHAR buf[SPIN_TEXT_SIZE] = {};
        ASSERT_TRUE(f.spin->GetTextItem(1, buf));
        EXPECT_EQ(WmStrlen(buf), 150);
        // AddTextItem and InsertTextItem refuse it and add nothing.
        EXPECT_FALSE(f.spin->AddTextItem(SpinText(longText).data()));
        // Unlike AddItem, the text-only calls leave the list untouched, so the count stays at 2. A
        // caller has to know which of the two meanings FALSE has.
        EXPECT_FALSE(f.spin->InsertTextItem(0, SpinText(longText).data()));
        EXPECT_EQ(f.spin->GetItemCount(), 2);
        // SetTextItem cuts it too.
        EXPECT_FALSE(f.spin->SetTextItem(0, SpinText(longText).data()));
        ASSERT_TRUE(f.spin->GetTextItem(0, buf));
        EXPECT_EQ(WmStrlen(buf), 150);
        // 150 characters are fine.
        EXPECT_TRUE(f.spin->AddTextItem(SpinText(std::string(150, 'y')).data()));
        EXPECT_FALSE(WsLines("CWsSpin::AddItem : Exceed the maximum length of text string. (length "
                             "limit : 150)")
                         .empty());
      }));
}

TEST(WsSpin, AVerticalFlickIsIgnoredAndAHorizontalOneSteps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_TITLE_NONE, {"a", "b", "c"});
              ASSERT_NE(f.spin, nullptr);
              f.Focus();
              // Starts on the middle item, so that a step either way would change the index
              // without wrapping.
              f.spin->SetSelectedItemIndex(1);
              wminput::TouchFlags flick;
              flick.bFlick = 1;
              // The first pair is where the finger lifts and the second where the stroke began.
              // The event goes straight to TouchReleased, past the manager's routing, so the
              // destination window has to be filled in by hand.
              auto release = [&](INT16 x, INT16 y, INT16 sx, INT16 sy) {
                WmEvent e =
                    wminput::TouchEvent(EV_TOUCH_RELEASED, x, y).From(sx, sy).Flags(flick).Record();
                e.touch.hDestWindow = f.h;
                f.spin->TouchReleased(WindowSetState(), e);
              };
              release(110, 35, 100, 5);  // 30 down, 10 across: vertical
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              release(120, 20, 120, 0);  // straight down
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              // Checked before the horizontal flicks, so a step reported by one of the vertical
              // ones cannot be mistaken for theirs.
              EXPECT_TRUE(f.Steps().empty());
              // The stroke runs from x = 160 to x = 60, so 100 across against 2 down makes it
              // horizontal, and its leftward direction moves the index from 1 to 0.
              release(60, 22, 160, 20);  // towards the left: the previous item
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              release(200, 22, 100, 20);  // towards the right
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              EXPECT_EQ(f.Steps(), (std::vector<ULONG>{0, 1}));
            }));
}

TEST(WsSpin, ATapOnAnUnfocusedSpinOnlyTakesTheFocusTheSecondSteps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_TITLE_NONE, {"a", "b", "c"});
              ASSERT_NE(f.spin, nullptr);
              // The spin must be on the panel for the taps to hit it. It is deliberately not
              // focused, since the first tap is there to show that focus comes before stepping.
              f.Show();
              const WmRect right = f.spin->GetRightTouchArea();
              // An empty arrow area would make the computed tap point meaningless, so the test
              // stops here instead of failing later for an unclear reason.
              ASSERT_GT(right.w, 0);
              // The middle of the arrow area, with kSpinY added to turn the window's y into the
              // panel's.
              const INT16 x = (INT16)(right.x + right.w / 2);
              const INT16 y = (INT16)(kSpinY + right.y + right.h / 2);
              wminput::Gesture g;
              g.Tap(x, y);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), f.h);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              EXPECT_TRUE(f.Steps().empty());
              // The same point again: now that the spin has the focus, the tap moves the index
              // from 0 to 1 and reports it.
              g.Tap(x, y);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              EXPECT_EQ(f.Steps(), (std::vector<ULONG>{1}));
              // Each touch-down played the touch sound.
              int sounds = 0;
              for (const AppSndRecord& s : Sounds())
                if (s.call == APP_SND_CALL_PLAY_EFFECT_SOUND && s.arg0 == 46) ++sounds;
              // Two taps, two sounds: the tap that just took the focus sounded as well.
              EXPECT_EQ(sounds, 2);
              // A tap between the arrows selects the shown item.
              const WmRect left = f.spin->GetLeftTouchArea();
              // x = 120 is the middle of the 240-wide spin, between the two arrows. The left
              // arrow's area serves here just to find the height of the row. This tap reports
              // under a different code and leaves the index at 1.
              g.Tap(120, (INT16)(kSpinY + left.y + left.h / 2));
              EXPECT_EQ(Params(f.spy, f.h, SPINLIST_NOTIFY_LIST_ITEM_SELECTED).size(), 1u);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
            }));
}

TEST(WsSpin, TheSelectedIndexStaysOnAnItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Each refused index below raises a REQUIRE report with this condition, so the test
              // announces them beforehand as expected.
              capture::ExpectReports(ASSERTION_REQUIRE, "posItem >= -1 && posItem < m_itemCount");
              Fixture f(SPIN_STYLE_TITLE_NONE, {"a", "b", "c"});
              ASSERT_NE(f.spin, nullptr);
              // With three items the valid range is -1 to 2. The tries are 3, the first index past
              // the end, 60, which lies beyond even the item limit, and -2, just below the value
              // for no selection.
              EXPECT_FALSE(f.spin->SetSelectedItemIndex(3));
              EXPECT_FALSE(f.spin->SetSelectedItemIndex(60));
              EXPECT_FALSE(f.spin->SetSelectedItemIndex(-2));
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              // Deleting an item before the last selected one keeps the
              // index on an item.
              ASSERT_TRUE(f.spin->SetSelectedItemIndex(2));
              // The items a, b, c become b, c. The selection was on c at index 2 and follows it
              // down to index 1; left at 2 it would point past the two remaining items.
              ASSERT_TRUE(f.spin->DeleteItem(0));
              EXPECT_EQ(f.spin->GetItemCount(), 2);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 1);
              // From index 1 of two items a step to the right wraps to 0, which shows that
              // stepping uses the reduced count.
              f.spin->OperationRight();
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              // Deleting the selected item leaves no selection; the next
              // draw shows item 0.
              ASSERT_TRUE(f.spin->DeleteItem(0));
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), -1);
              // Has to come before the draw, because the checkpoint looked for below is recorded
              // while the spin draws.
              DiagEnableCheckpoint();
              f.Focus();
              f.Show();
              EXPECT_FALSE(WsLines("Current selected item text : c").empty());
              EXPECT_FALSE(Checkpoints("Spin:\"c\"").empty());
              ASSERT_TRUE(f.spin->DeleteAllItems());
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), -1);
              // With no items left the step returns FALSE and does not compute an index from a
              // count of zero.
              EXPECT_FALSE(f.spin->OperationRight());  // nothing to step through
            }));
}

TEST(WsSpin, ALongTextScrollsTwoPixelsEveryTwoHundredMillisecondsWhileFocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_TITLE_NONE,
                        {"A very long item text that cannot fit between the two arrows"});
              ASSERT_NE(f.spin, nullptr);
              // Focus comes before the first draw, so the draw finds a focused spin with a text
              // too wide for its space, and the marquee is running when the checks below look at
              // it.
              f.Focus();
              f.Show();
              EXPECT_EQ(f.spin->GetSlideType(), 1);
              EXPECT_TRUE(f.spin->HasSlideTimer());
              EXPECT_EQ(f.spin->GetSlideTextX(), 0);
              AdvanceMs(200);
              // The offset is negative because the text moves to the left, 2 pixels for each 200
              // ms: 0, then -2, then -4.
              EXPECT_EQ(f.spin->GetSlideTextX(), -2);
              AdvanceMs(200);
              EXPECT_EQ(f.spin->GetSlideTextX(), -4);
              EXPECT_TRUE(f.spin->HasSlideTimer());
              // Losing the focus stops it.
              CWsSpin* other = CWsSpin::Create(f.main, SPIN_STYLE_TITLE_NONE, 0, 200, 240);
              ASSERT_NE(other, nullptr);
              other->AddTextItem(SpinText("x").data());
              // Moving the focus to a second spin is what takes it from the first. The timer is
              // not checked until after the next 200 ms, since it is the expiry that ends it.
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(f.spin->IsFocused());
              // The next expiry sees the spin unfocused: the text returns
              // to its start and the timer goes.
              AdvanceMs(200);
              EXPECT_FALSE(f.spin->HasSlideTimer());
              EXPECT_EQ(f.spin->GetSlideTextX(), 0);
              // Two more periods pass without movement, so the marquee has really ended and did
              // not just start over from 0.
              AdvanceMs(400);
              EXPECT_EQ(f.spin->GetSlideTextX(), 0);
            }));
}

// On a touch screen a spin on a wheel list draws its item text over the
// wheel's own picture; without that picture the text is not drawn.
TEST(WsSpin, OnAWheelListTheItemTextStandsOnTheWheelPicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The screen mode is switched before the windows are made, so the wheel list and the
              // spin are both created for a touch screen.
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN main = WidgetNewMain();
              const WmRect c = Mgr()->GetWindow(main)->GetClientRect();
              CWsWheelList* wheel =
                  CWsWheelList::Create(main, WHEELLIST_STYLE_NORMAL, 0, 0, c.w, c.h);
              ASSERT_NE(wheel, nullptr);
              // The parent is the wheel list, not the main window. That parentage is what makes
              // the spin draw its text on the wheel's picture.
              CWsSpin* spin = CWsSpin::Create(wheel->GetHandle(), SPIN_STYLE_TITLE_NONE, 0, 8, 240);
              ASSERT_NE(spin, nullptr);
              spin->AddTextItem(SpinText("A").data());
              // Draw is called directly, without the manager, so the event must name the spin as
              // its destination.
              WmEvent draw = {};
              draw.draw.hDestWindow = spin->GetHandle();
              spin->Draw(WindowSetState(), draw);
              const WmRect r = spin->GetItemTextRect();
              const WmRect w = spin->GetWindowRect();
              ASSERT_GT(r.w, 2);
              ASSERT_GT(r.h, 2);
              // The picture's pixel under the text rectangle's corner.
              char path[NV_STR_LEN_MAX + 1] = {};
              // The path is read to load the picture for comparison, and kept so that the setting
              // can be put back at the end of the test.
              NvGetString(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, path);
              WmBitmap* bg = _RsrcLoadWindowBitmap(path, WHEELLIST_BMP_WHEEL_BG);
              ASSERT_NE(bg, nullptr);
              const HGC mem = __WmCreateMemGC(spin->GetDestinationScreen(), 16, 0, 0, r.w, r.h,
                                              __FILE__, __LINE__);
              ASSERT_NE(mem, -1);
              // Builds the expected background independently of the spin. The text rectangle is
              // relative to the spin, so the spin's own position is added to find the matching
              // part of the wheel's picture.
              WmDrawSubBitmap(mem, 0, 0, bg, w.x + r.x, w.y + r.y, r.w, r.h);
              COLOR32 want = 0, got = 0;
              // Pixel (1, 1) lies just inside the corner, which is why the rectangle was required
              // to be more than 2 wide and high. The same place is read from the spin's window at
              // r.x + 1, r.y + 1.
              WmGetPixel(mem, 1, 1, &want);
              WmDeleteGC(mem);
              RsrcFreeBitmap(bg);
              const HGC hGC = WmCreateWindowGC(spin->GetHandle());
              WmGetPixel(hGC, r.x + 1, r.y + 1, &got);
              WmDeleteGC(hGC);
              // Guards the next check: if the picture had the spin's fill colour at this point,
              // equal pixels would not show that the picture was drawn.
              EXPECT_NE(want, (COLOR32)spin->GetDefaultSpinFillColor());
              EXPECT_EQ(got, want);
              // No picture: the line, and nothing drawn.
              ASSERT_TRUE(NvSetString(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, "/NoSuchDir/NoSuch.rbm"));
              spin->Draw(WindowSetState(), draw);
              EXPECT_FALSE(WsLines("__WsSpinLoadArrowBitmap : Bitmap Load fails.").empty());
              // The setting lives outside the windows, so it is restored here by hand; destroying
              // the main window would not bring it back.
              ASSERT_TRUE(NvSetString(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, path));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsSpin, TitleRules) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture none(SPIN_STYLE_TITLE_NONE, {"a"});
              ASSERT_NE(none.spin, nullptr);
              // A spin without a title style has no place for a title, so setting one is refused.
              EXPECT_FALSE(none.spin->SetTitle(SpinText("t").data()));
              Fixture top(SPIN_STYLE_TITLE_TOP, {"a"}, 120);
              ASSERT_NE(top.spin, nullptr);
              EXPECT_TRUE(top.spin->SetTitle(SpinText("Ring tone").data()));
              // The title limit is 127 characters. As with AddItem, 128 gives FALSE but the cut
              // title is stored, and GetTitle below returns 127 characters.
              EXPECT_FALSE(top.spin->SetTitle(SpinText(std::string(128, 't')).data()));
              // The last error packs the code 3 into the upper 16 bits and the module id into the
              // lower ones.
              EXPECT_EQ(SysGetLastError(), (UINT32)((3 << 16) | MID_WINSET));
              MCHAR buf[SPIN_TITLE_SIZE] = {};
              ASSERT_TRUE(top.spin->GetTitle(buf));
              EXPECT_EQ(WmStrlen(buf), 127);
              // Heights by style.
              EXPECT_EQ(none.spin->GetWindowRect().h,
                        CWsShapeConfig::GetGlobalShape(WS_SHAPE_SPIN_HEIGHT));
              EXPECT_EQ(top.spin->GetWindowRect().h,
                        CWsShapeConfig::GetGlobalShape(WS_SHAPE_SPIN_POPUP_TOP_TITLE_HEIGHT));
              // Create was given just SPIN_STYLE_TITLE_TOP, yet the resulting window style carries
              // the double-slide bit. A comparison of the style with the value passed in must
              // allow for that.
              EXPECT_NE(top.spin->GetWindowStyle() & SPIN_STYLE_DOUBLE_SLIDE, 0);
            }));
}

// A listener that notes, at each step notification, which arrow the
// calendar says caused it.
class ArrowProbe : public VEZU::CWmWindowEventAdaptor {
 public:
  // Filled in after Create, because the listener has to exist before the spin does. No step may be
  // triggered before that, since Notify reads through this pointer.
  CWsSpin* spin = nullptr;
  std::vector<std::pair<ULONG, bool>> seen;  // index, right arrow pressed
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    // The arrow flag is read inside the callback, which captures its state at the moment of the
    // report and not after the stroke is over.
    if (event.notify.nType == SPIN_NOTIFY_ITEM_CHANGED)
      seen.emplace_back(event.notify.param1, spin->IsRightKeyPressed() != FALSE);
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

TEST(WsSpinCalendar, AStepReportsTheUnchangedIndexWithTheArrowMarked) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              ArrowProbe probe;
              WsListenerVector app;
              app.push_back(&probe);
              CWsSpin* s = CWsSpin::Create(main, SPIN_STYLE_TITLE_CALENDAR, 0, 60, 240, &app);
              ASSERT_NE(s, nullptr);
              // Create is a factory: it returns the base type but picks the class by the style,
              // and the cast proves which one was made.
              ASSERT_NE(dynamic_cast<CWsSpinCalendar*>(s), nullptr);
              probe.spin = s;
              s->AddTextItem(SpinText("March 2026").data());
              Mgr()->_SetFocusWindow(s->GetHandle(), __FILE__, __LINE__);
              Stroke(VK_HP_RIGHT);
              Stroke(VK_HP_LEFT);
              EXPECT_EQ(s->GetSelectedItemIndex(), 0);
              // Both reports carry index 0, so the index says nothing about the direction. A
              // calendar's owner has to ask the spin which arrow is pressed to know whether to go
              // forward or back.
              EXPECT_EQ(probe.seen, (std::vector<std::pair<ULONG, bool>>{{0, true}, {0, false}}));
            }));
}

TEST(WsSpinSetupWizard, AKeyReleaseNeverChangesTheSelection) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_SETUP_WIZARD, {"English", "Deutsch", "Francais"});
              ASSERT_NE(f.spin, nullptr);
              ASSERT_NE(dynamic_cast<CWsSpinSetupWizard*>(f.spin), nullptr);
              f.Focus();
              // The right strokes outnumber the left one. If keys did step, the three strokes
              // would end on item 1, so the index 0 below cannot come from steps cancelling out.
              Stroke(VK_HP_RIGHT);
              Stroke(VK_HP_LEFT);
              Stroke(VK_HP_RIGHT);
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              EXPECT_TRUE(f.Steps().empty());
              EXPECT_FALSE(f.spin->IsRightKeyPressed());
              // A step reports and leaves the choice to the owner.
              f.spin->OperationRight();
              // Three items exist, yet the index stays at 0 after a step. The notification carries
              // the unchanged index, and moving on is left to the listener.
              EXPECT_EQ(f.spin->GetSelectedItemIndex(), 0);
              EXPECT_EQ(f.Steps(), (std::vector<ULONG>{0}));
            }));
}

// Returns void because ASSERT_TRUE needs that. A failure ends this helper alone, and the calling
// test goes on. The palette repeats after ten colours; with n = 10 the last item is 0x2104, a
// value the strip test relies on.
void AddColours(CWsSpinItemColor* s, int n) {
  static const COLOR kColours[10] = {0xF800, 0xFBE0, 0xFFE0, 0x07E0, 0x07FF,
                                     0x001F, 0x781F, 0x8410, 0xFFFF, 0x2104};
  for (int i = 0; i < n; ++i) ASSERT_TRUE(s->AddColorItem(kColours[i % 10]));
}

TEST(WsSpinItemColor, TheStripOfSevenFollowsTheSelectionOfTen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, {});
              ASSERT_NE(f.spin, nullptr);
              auto* c = dynamic_cast<CWsSpinItemColor*>(f.spin);
              ASSERT_NE(c, nullptr);
              AddColours(c, 10);
              EXPECT_EQ(c->GetColorItemMaxCount(), 7);
              // Seven swatches have to include item 9, the last of ten, so the strip starts at 9 -
              // 6 = 3 and the selection sits at position 6.
              ASSERT_TRUE(c->SetSelectedItemIndex(9));
              EXPECT_EQ(c->GetItemColorStartPos(), 3);     // items 3..9 shown
              EXPECT_EQ(c->GetItemColorSelectedPos(), 6);  // the selected swatch last
              EXPECT_EQ(c->GetSelectedItemColor(), 0x2104);
              // Wrapping from the last item to the first has to move the strip too; with the start
              // left at 3, item 0 would not be visible.
              c->OperationRight();
              EXPECT_EQ(c->GetSelectedItemIndex(), 0);
              EXPECT_EQ(c->GetItemColorStartPos(), 0);  // items 0..6
              EXPECT_EQ(c->GetItemColorSelectedPos(), 0);
              c->OperationLeft();  // left of the first: the last
              EXPECT_EQ(c->GetSelectedItemIndex(), 9);
              EXPECT_EQ(c->GetItemColorStartPos(), 3);
              // As with the plain spin, setting index 9 from code is not in the list, and the two
              // steps are.
              EXPECT_EQ(f.Steps(), (std::vector<ULONG>{0, 9}));
              ASSERT_TRUE(c->SetSelectedItemIndex(-1));
              // With nothing selected there is no item to take a colour from, so the unset marker
              // is returned. That is also why the marker cannot be stored as an item's colour.
              EXPECT_EQ(c->GetSelectedItemColor(), INIT_SPIN_ITEM_COLOR);
            }));
}

TEST(WsSpinItemColor, TheUnsetColourAndColourZeroAreRefused) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        // No condition text is given here, because the refusals below raise two different ones.
        // They are told apart by the counts further down.
        capture::ExpectReports(ASSERTION_REQUIRE);
        Fixture f(SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, {});
        auto* c = dynamic_cast<CWsSpinItemColor*>(f.spin);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->AddColorItem(INIT_SPIN_ITEM_COLOR));
        EXPECT_FALSE(c->InsertColorItem(0, 0));
        EXPECT_FALSE(c->InsertColorItem(0, INIT_SPIN_ITEM_COLOR));
        EXPECT_EQ(c->GetItemCount(), 0);
        // One report comes from AddColorItem. The two counted next come from InsertColorItem, once
        // for 0 and once for the unset colour.
        EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "(color != INIT_SPIN_ITEM_COLOR)").size(), 1u);
        EXPECT_EQ(
            ReportsWith(ASSERTION_REQUIRE, "(color > 0) && (color != INIT_SPIN_ITEM_COLOR)").size(),
            2u);
        EXPECT_TRUE(c->InsertColorItem(0, 0x07E0));
        // Inserted in front of 0x07E0, which moves to index 1. The selection keeps its index 0 and
        // not its item, so the selected colour becomes 0xF800.
        EXPECT_TRUE(c->InsertColorItem(0, 0xF800));
        EXPECT_EQ(c->GetSelectedItemIndex(), 0);
        EXPECT_EQ(c->GetSelectedItemColor(), 0xF800);
      }));
}

TEST(WsSpinItemColor, TappingASwatchSelectsItAndReportsTheColourChange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, {});
              auto* c = dynamic_cast<CWsSpinItemColor*>(f.spin);
              ASSERT_NE(c, nullptr);
              AddColours(c, 10);
              // Focused beforehand so that a single tap can act; on the plain spin a first tap
              // without focus does nothing but take it.
              f.Focus();
              f.Show();
              // The strip still starts at item 0, so swatch 4 stands for item 4. The rectangle is
              // relative to the spin, hence kSpinY in the tap.
              const WmRect s = c->GetColorItemRect(4);
              ASSERT_GT(s.w, 0);
              wminput::Gesture g;
              g.Tap((INT16)(s.x + s.w / 2), (INT16)(kSpinY + s.y + s.h / 2));
              EXPECT_EQ(c->GetSelectedItemIndex(), 4);
              // A swatch tap reports under its own code, separate from that of an arrow step, with
              // the new index as parameter.
              EXPECT_EQ(Params(f.spy, f.h, SPIN_NOTIFY_COLOR_ITEM_CHANGED),
                        (std::vector<ULONG>{4}));
            }));
}

TEST(WsSpinItemColor, ALayoutReloadRederivesTheStripFromTheSelection) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Fixture f(SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, {});
              auto* c = dynamic_cast<CWsSpinItemColor*>(f.spin);
              ASSERT_NE(c, nullptr);
              AddColours(c, 10);
              ASSERT_TRUE(c->SetSelectedItemIndex(9));
              // A strip window that no longer shows the selection.
              c->SetItemColorStartPos(0);
              c->SetItemColorSelectedPos(0);
              EXPECT_TRUE(c->OnReloadLayout());
              // The reload works from the selected index and ignores the old strip values: 9 - 6 =
              // 3 for the start, 6 for the swatch.
              EXPECT_EQ(c->GetItemColorStartPos(), 3);
              EXPECT_EQ(c->GetItemColorSelectedPos(), 6);
              // Item 2 is within the first seven, so the strip begins at 0 and the swatch position
              // equals the index.
              ASSERT_TRUE(c->SetSelectedItemIndex(2));
              EXPECT_TRUE(c->OnReloadLayout());
              EXPECT_EQ(c->GetItemColorStartPos(), 0);
              EXPECT_EQ(c->GetItemColorSelectedPos(), 2);
            }));
}

TEST(WsSpinItemColor, StripStartAndSelectedSwatchAreCheckedAgainstTheStrip) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              capture::ExpectReports(ASSERTION_REQUIRE);
              Fixture f(SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, {});
              auto* c = dynamic_cast<CWsSpinItemColor*>(f.spin);
              ASSERT_NE(c, nullptr);
              AddColours(c, 10);  // seven swatches shown of ten
              // The rows run in order on one spin, so each starts from the strip the row before it
              // left behind. A refused value must leave both numbers as they were, which is why 3
              // and 0 repeat. Moving or removing a row changes what the later ones expect.
              struct Case {
                BOOL bStart;  // the start index, else the selected swatch
                INT32 value;
                BOOL ok;
                INT32 start, selected;  // the strip afterwards
              };
              const Case kCases[] = {
                  {TRUE, 3, TRUE, 3, 0},                            // seven items remain from 3
                  {TRUE, 4, FALSE, 3, 0},                           // only six remain: refused
                  {TRUE, 10, FALSE, 3, 0},                          // past the items
                  {TRUE, -1, FALSE, 3, 0}, {FALSE, 6, TRUE, 3, 6},  // the last swatch shown
                  {FALSE, 7, FALSE, 3, 6}, {FALSE, -1, FALSE, 3, 6},
              };
              for (const Case& k : kCases) {
                // Names the row in a failure message, since all rows share the same checks.
                SCOPED_TRACE(testing::Message() << (k.bStart ? "start " : "selected ") << k.value);
                EXPECT_EQ(k.bStart ? c->SetColorItemStartIndex(k.value)
                                   : c->SetColorItemSelectedPossition(k.value),
                          k.ok);
                EXPECT_EQ(c->GetItemColorStartPos(), k.start);
                EXPECT_EQ(c->GetItemColorSelectedPos(), k.selected);
              }
              // Three start values are refused but two are reported. 10 and -1 break this
              // condition; 4 satisfies it and is turned down by the separate rule that seven items
              // must remain, without a report.
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE,
                                    "GetItemCount() > itemColorStartPos && itemColorStartPos >= 0")
                            .size(),
                        2u);
              // Here both refused positions, 7 and -1, break the condition: seven swatches have
              // positions 0 to 6.
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE,
                                    "m_maxColorItemCount > itemColorSelectedPos && "
                                    "itemColorSelectedPos >= 0")
                            .size(),
                        2u);
            }));
}

// A listener that destroys the spin when it hears of a step.
class Destroyer : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == SPIN_NOTIFY_ITEM_CHANGED) {
      // Destroys the sender in the middle of its own notification. The function then returns at
      // once and does not forward the event, whose source window is gone.
      WmManagerDestroyWindow(Mgr(), event.notify.hSrcWindow, TRUE, FALSE);
      return TRUE;
    }
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

TEST(WsSpin, AListenerMayDestroyTheSpinWhileItSteps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              Destroyer d;
              WsListenerVector app;
              app.push_back(&d);
              CWsSpin* s = CWsSpin::Create(main, SPIN_STYLE_TITLE_NONE, 0, 60, 240, &app);
              ASSERT_NE(s, nullptr);
              // The handle is copied while the spin is alive. After the stroke s must not be used,
              // and validity can be asked through the handle alone.
              const HWIN h = s->GetHandle();
              s->AddTextItem(SpinText("a").data());
              s->AddTextItem(SpinText("b").data());
              Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
              // The step sends the notification, the listener destroys the spin, and control then
              // returns into the spin's own step and key code. That code must not touch the
              // object's members afterwards.
              Stroke(VK_HP_RIGHT);
              EXPECT_FALSE(Mgr()->IsWindowValid(h));
              // Twice the marquee's 200 ms period, long enough for a timer left behind by the
              // destroyed spin to fire.
              AdvanceMs(400);  // nothing of the spin runs any more
            }));
}

TEST(WsSpinGolden, LooksOfThePlainSpin) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              struct Row {
                INT32 style;
                int y;
                const char* title;
              };
              // The first two rows are alike on purpose: one gets the focus and the other a
              // pressed arrow, so the picture shows both states of the same style.
              const Row rows[] = {{SPIN_STYLE_TITLE_NONE, 10, nullptr},
                                  {SPIN_STYLE_TITLE_NONE, 60, nullptr},
                                  {SPIN_STYLE_TITLE_TOP, 110, "Alarm tone"},
                                  {SPIN_STYLE_TITLE_LEFT, 184, "Volume"}};
              std::vector<CWsSpin*> spins;
              for (const Row& r : rows) {
                CWsSpin* s = CWsSpin::Create(main, r.style, 0, r.y, 240);
                ASSERT_NE(s, nullptr);
                s->AddTextItem(SpinText("Morning bells").data());
                s->AddTextItem(SpinText("Chimes").data());
                if (r.title != nullptr) s->SetTitle(SpinText(r.title).data());
                // Item 0 is the one shown, as the first item added is selected, so its own text
                // colour appears in the picture.
                s->SetTextColorItem(0, 0xFFE0);
                spins.push_back(s);
              }
              // Sets the state directly, since a real press would also bring focus and a step into
              // the picture.
              spins[1]->SetRightKeyPressed(TRUE);  // a pressed right arrow
              Mgr()->_SetFocusWindow(spins[0]->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              // Compares the panel with a stored picture, so an intended change to a position,
              // text or colour above needs a new picture too.
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/spin_looks.png"));
              SnapPanel("spin_looks");
            }));
}

TEST(WsSpinGolden, LooksOfTheVariants) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsSpin* cal = CWsSpin::Create(main, SPIN_STYLE_TITLE_CALENDAR, 0, 10, 240);
              ASSERT_NE(cal, nullptr);
              cal->AddTextItem(SpinText("March 2026").data());
              // Window colour overrides that stand out from the theme's.
              cal->SetColorConfig(WS_COLOR_SPIN_CALENDAR_UNFOCUSED_TEXT, 0xFFE0);
              // The cast gives null both when Create fails and when it makes another class, so the
              // one ASSERT below covers both.
              auto* col = dynamic_cast<CWsSpinItemColor*>(
                  CWsSpin::Create(main, SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE, 0, 70, 240));
              ASSERT_NE(col, nullptr);
              AddColours(col, 10);
              col->SetSelectedItemIndex(8);
              col->SetColorConfig(WS_COLOR_SPIN_COLOR_ITEM_BORDER, 0xFFFF);
              // This spin receives the focus further down, so a focused colour is overridden for
              // it; the calendar and the wizard stay unfocused and get unfocused ones.
              col->SetColorConfig(WS_COLOR_SPIN_FOCUSED_TITLE_TEXT, 0x0000);
              auto* wiz = dynamic_cast<CWsSpinSetupWizard*>(
                  CWsSpin::Create(main, SPIN_STYLE_SETUP_WIZARD, 0, 120, 240));
              ASSERT_NE(wiz, nullptr);
              wiz->SetTitle(SpinText("Language").data());
              wiz->SetTitleFocus(SpinText("Choose a language").data());
              wiz->AddTextItem(SpinText("English").data());
              wiz->SetColorConfig(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP, 0x07FF);
              wiz->SetColorConfig(WS_COLOR_SPIN_UNFOCUSED_ITEM_TEXT, 0xFFE0);
              // The focus is set before the draw, because it decides which set of colours each of
              // the three spins uses.
              Mgr()->_SetFocusWindow(col->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/spin_variants.png"));
              SnapPanel("spin_variants");
            }));
}

}  // namespace
