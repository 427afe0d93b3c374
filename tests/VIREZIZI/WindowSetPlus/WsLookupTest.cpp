// Tests of the window look-ups and input services of the widget library:
// type and container searches up the creation tree, the message-box test,
// key events for the focused window (posted and processed), text injected
// only into an editor of the caller's own application, the keypad-lock
// answer by the library switch and the two device locks, drag and drop
// forwarded to the window core, and the small stored settings.
#include <gtest/gtest.h>

#include <string>

#include "CWsEditField.h"
#include "CWsWinSet.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevLCD.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Makes a bare core window on SCREEN_0 and hands back its handle alone, so callers name the window
// by handle from then on. The type is just a number given to the core: a WINDOW_POPUP made here is
// not a CWsPopup object, which the popup expose test relies on.
HWIN NewWin(HWIN parent, INT32 type, const char* name = "W") {
  VEZU::CWmWindow* w = new VEZU::CWmWindow(type, SCREEN_0, parent, name);
  return w != nullptr ? w->GetHandle() : -1;
}

// An edit field with the listener handlers an editor answers by default.
class TestEditField : public CWsEditField {
 public:
  // Started as a first drawing starts a field: text is appended only to a
  // started one.
  TestEditField(HWIN parent)
      : CWsEditField(WINDOW_EDITFIELD, SCREEN_0, parent, 0, WmRect{0, 0, 100, 20}) {
    InitBeforeFirstDrawing();
  }
  // Each of these handlers answers TRUE and does nothing else, so the overrides draw nothing, and
  // the tests read the field's text and cursor instead.
  BOOL Draw(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Notify(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Resize(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Expose(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Hide(WmState*, const WmEvent&) override { return TRUE; }
};

// Narrows a zero-terminated MCHAR text to a std::string so it can be compared with a literal. Each
// character is cut to a char, so this fits plain ASCII; p must not be null.
std::string A(const MCHAR* p) {
  std::string s;
  while (*p) s.push_back((char)*p++);
  return s;
}

TEST(WsFindWindow, AscentFindsTheMainWindowThreeLevelsUp) {
  // The three searches in other orders below each raise an assertion with the expression "0". They
  // are named before the rig runs, and the count of 3 inside it shows that the ascents, even the
  // one that finds nothing, raised none.
  capture::ExpectReports(ASSERTION_ASSERT, "0");
  // The body runs as a lambda inside the rig, and the rig's result is compared with KN_STOP_IDLE,
  // so a run that ends in another way fails too. An ASSERT_ in the body leaves the lambda, not the
  // whole test.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // The tests here that make windows call this first; those that make none do not.
              harness::ExpectHeapBlocksLeft();
              // Builds one chain, main > a > b > c, so the main window lies three steps above the
              // label c.
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              const HWIN a = NewWin(main, WINDOW_SIMPLE);
              const HWIN b = NewWin(a, WINDOW_SIMPLE);
              const HWIN c = NewWin(b, WINDOW_LABEL);
              EXPECT_EQ(CWsLibFindWindowByType(c, WINDOW_MAIN, WS_FIND_ASCENT), main);
              // The ascent looks at the starting window first: c is itself a label and is its own
              // answer.
              EXPECT_EQ(CWsLibFindWindowByType(c, WINDOW_LABEL, WS_FIND_ASCENT), c);
              EXPECT_EQ(CWsLibFindWindowByType(c, WINDOW_POPUP, WS_FIND_ASCENT), -1);
              // Although the main window is an ancestor of c, the other orders do not find it:
              // each answers -1 and reports an assertion.
              for (WsFindWindowOrder o : {WS_FIND_DESCENT, WS_FIND_SIB_NEXT, WS_FIND_TAB_PREV})
                EXPECT_EQ(CWsLibFindWindowByType(c, WINDOW_MAIN, o), -1);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "0").size(), 3u);
              EXPECT_EQ(CWsLibGetContainerWindow(c), main);
              const HWIN popup = NewWin(main, WINDOW_POPUP);
              // The container is the nearest main window or popup on the way up. From inPopup the
              // ascent ends at the popup and does not go on to main, and a popup asked about
              // itself is its own container.
              const HWIN inPopup = NewWin(popup, WINDOW_SIMPLE);
              EXPECT_EQ(CWsLibGetContainerWindow(inPopup), popup);
              EXPECT_EQ(CWsLibGetContainerWindow(popup), popup);
              // The answer is the direct child b; c, one level further down, is not considered.
              EXPECT_EQ(CWsLibGetChildWindow(a), b);
            }));
}

TEST(WsFindWindow, InvalidHandlesAreRequireFailures) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // No window has the handle 997. The failure value differs by call: 0 for the
              // container, -1 for the focus window, a null pointer for the buffer and the window,
              // FALSE for the yes-or-no calls. Callers cannot test all of them in the same way.
              EXPECT_EQ(CWsLibGetContainerWindow(997), 0);
              EXPECT_FALSE(CWsLibExistMessageBox(997));
              EXPECT_EQ(CWsLibGetFocusWindowByMain(997), -1);
              EXPECT_EQ(CWsLibGetWindowMainBuffer(997), nullptr);
              EXPECT_EQ(CWmLibGetWindow(997), nullptr);
              EXPECT_FALSE(CWsLibSendPopupExposeEvent(997, 1));
              // Of the six calls above, exactly one is to fail with this very expression.
              EXPECT_EQ(
                  ReportsWith(ASSERTION_REQUIRE, "pWindowManager->VerifyWindowInstance(p_hWinMain)")
                      .size(),
                  1u);
              // The wanted message may belong to any of the reports, so all are looked through and
              // a hit is kept by the or. The comparison is of the whole message, closing newline
              // included.
              bool sawMessage = false;
              for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
                sawMessage |= r.message == "hWinMain = 997\n";
              EXPECT_TRUE(sawMessage);
            }));
}

TEST(WsFindWindow, MessageBoxAmongTheDirectChildren) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              const HWIN label = NewWin(main, WINDOW_LABEL);
              NewWin(label, WINDOW_MESSAGEBOX);  // a grandchild does not count
              EXPECT_FALSE(CWsLibExistMessageBox(main));
              NewWin(main, WINDOW_MESSAGEBOX);
              // The answer for the same main window changes once a message box hangs directly
              // below it.
              EXPECT_TRUE(CWsLibExistMessageBox(main));
            }));
}

TEST(WsKeyEvent, GoesToTheFocusedWindowOfTheScreen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // No window has the focus yet, so the key has no destination and the call answers
              // FALSE.
              EXPECT_FALSE(CWsLibSendKeyEvent(EV_KEY_PRESSED, VK_HP_OK, SCREEN_0));
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              const HWIN field = NewWin(main, WINDOW_SIMPLE);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(field, __FILE__, __LINE__));
              // The look-up is asked with the field itself, not its main window, and still answers
              // the focused field.
              EXPECT_EQ(CWsLibGetFocusWindowByMain(field), field);
              // The third argument is a screen in the first call and a plain parameter in the
              // second: SCREEN_0 arrives as param -1, while 77 arrives as param 77.
              EXPECT_TRUE(CWsLibSendKeyEvent(EV_KEY_PRESSED, VK_HP_OK, SCREEN_0));
              EXPECT_TRUE(CWsLibSendKeyEvent(EV_KEY_RELEASED, VK_HP_LEFT, 77));
              WmEvent e;
              // The keys were posted, not handled at once, so they can be taken from the queue
              // here, in the order they were sent: the OK press first, then the LEFT release.
              ASSERT_TRUE(WmReceiveEvent(0, &e, nullptr));
              EXPECT_EQ(e.key.type, EV_KEY_PRESSED);
              EXPECT_EQ(e.key.hDestWindow, field);
              EXPECT_EQ(e.key.hDestEventHandler, WindowSetHandler());
              EXPECT_EQ(e.key.keyCode, VK_HP_OK);
              EXPECT_EQ(e.key.param, -1);
              ASSERT_TRUE(WmReceiveEvent(0, &e, nullptr));
              EXPECT_EQ(e.key.keyCode, VK_HP_LEFT);
              EXPECT_EQ(e.key.param, 77);
              // Screen 1 has no focus.
              EXPECT_FALSE(CWsLibSendKeyEvent(EV_KEY_PRESSED, VK_HP_OK, SCREEN_1));
            }));
}

TEST(WsTextInfo, GoesOnlyIntoAnEditorOfTheCallersApplication) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EXPECT_FALSE(CWsLibSetTextInfo(0, "12"));  // nothing has the focus
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              // An editor of another application (its handler current when made).
              static BOOL (*accept)(WmState*, WmEvent*) = [](WmState*, WmEvent*) -> BOOL {
                return TRUE;
              };
              // The first row spans 0x0000 to 0xFFFF, so accept answers for each event type in
              // that range; the zero row with no handler ends the table. Map and function pointer
              // are static and stay in place after this body returns, whatever the event handler
              // still points at.
              static WmEventMapEntry map[] = {{0x0000, 0xFFFF, accept}, {0, 0, nullptr}};
              const HEventHandler other =
                  WmCreateEventHandler("PinApp", nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START);
              ASSERT_NE(other, INVALID_HOBJ);
              // A window belongs to the event handler that is current while it is constructed, so
              // the switch has to enclose the constructor. The window set's handler comes back at
              // once, because the refusal below needs the caller to be a different application.
              WmSetCurrentEventHandler(other);
              TestEditField* pin = new TestEditField(main);
              WmSetCurrentEventHandler(WindowSetHandler());
              ASSERT_NE(pin, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(pin->GetHandle(), __FILE__, __LINE__));
              // The focused editor belongs to PinApp while the window set is calling: the text is
              // refused, the field stays empty and one line is logged.
              EXPECT_FALSE(CWsLibSetTextInfo(0, "1234"));
              EXPECT_EQ(A(pin->GetText()), "");
              EXPECT_EQ(WsLines("belongs to another application").size(), 1u);
              // The other application itself may.
              WmSetCurrentEventHandler(other);
              // The same call with the same focus succeeds once the editor's own handler is
              // current, so the current handler decides, not the window.
              EXPECT_TRUE(CWsLibSetTextInfo(0, "1234"));
              WmSetCurrentEventHandler(WindowSetHandler());
              EXPECT_EQ(A(pin->GetText()), "1234");
              // An editor of the caller's own application.
              TestEditField* own = new TestEditField(main);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(own->GetHandle(), __FILE__, __LINE__));
              // A second text is appended to the first and does not replace it: "ab" then "cd"
              // gives "abcd", with the cursor behind the fourth character.
              EXPECT_TRUE(CWsLibSetTextInfo(0, "ab"));
              EXPECT_TRUE(CWsLibSetTextInfo(0, "cd"));
              EXPECT_EQ(A(own->GetText()), "abcd");
              EXPECT_EQ(own->GetCursorPos(), 4);
              // Both editors hang below main, so this one call is the only window clean-up the
              // test does.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsKeypadLock, LibrarySwitchThenKeyLockThenTouchCoverLock) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // With the switch at 0 the answer is 0 even with both locks set. With it at 1 the
              // key lock is asked before the cover lock, so both set together give WS_KEYLOCK_KEY,
              // and the cover shows through only when the keys are unlocked.
              const struct {
                int sw;
                KeyLockStatus key, cover;
                int result;
              } cases[] = {
                  {0, KEY_LOCK, KEY_LOCK, 0},
                  {1, KEY_UNLOCK, KEY_UNLOCK, 0},
                  {1, KEY_LOCK, KEY_UNLOCK, WS_KEYLOCK_KEY},
                  {1, KEY_LOCK, KEY_LOCK, WS_KEYLOCK_KEY},
                  {1, KEY_UNLOCK, KEY_LOCK, WS_KEYLOCK_TOUCHKEY},
              };
              for (const auto& c : cases) {
                // Each row sets the switch and both locks, so no row depends on what the one
                // before it left.
                CWsLibSetKeypadLock(c.sw);
                KeySetLockStatus(c.key);
                KeySetTouchCoverLockStatus(c.cover);
                EXPECT_EQ(CWsLibGetKeypadLock(), c.result) << c.sw << c.key << c.cover;
              }
              // The status line is logged for each of the five rows, also with the switch off.
              // Rows three and four log the key answer, the last row the touch key answer.
              EXPECT_EQ(WsLines("CWsLibGetKeypadLock: WsKeyLockStatus(").size(), 5u);
              EXPECT_EQ(WsLines("CWsLibGetKeypadLock: - WS_KEYLOCK_KEY\n").size(), 2u);
              EXPECT_EQ(WsLines("CWsLibGetKeypadLock: - WS_KEYLOCK_TOUCHKEY\n").size(), 1u);
              // The last row leaves the cover lock set, so both device locks are opened again
              // before the rig ends.
              KeySetLockStatus(KEY_UNLOCK);
              KeySetTouchCoverLockStatus(KEY_UNLOCK);
            }));
}

TEST(WsSettings, StoredFlagsAndDeviceAnswers) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // This reads the value the library starts with, so it has to come before the setter;
              // the direction flag below is checked in the same order.
              EXPECT_EQ(CWsLibGetCKeyAction(), WS_C_KEY_ACTION_CLEAR);
              CWsLibSetCKeyAction(WS_C_KEY_ACTION_BACK);
              EXPECT_EQ(CWsLibGetCKeyAction(), WS_C_KEY_ACTION_BACK);
              EXPECT_FALSE(CWsLibGetChangeDirectionFlag());
              CWsLibSetChangeDirectionFlag(TRUE);
              EXPECT_TRUE(CWsLibGetChangeDirectionFlag());
              // This handset has no flip: it counts as open.
              EXPECT_EQ(CWsLibGetIndiUpdateScreen(), FlipIsOpened() ? 0 : 1);
            }));
}

TEST(WsDragDrop, ForwardsToTheWindowCoresDragLayer) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              EXPECT_FALSE(CWsLibIsDragDropDragging());
              // Two areas of 20 x 10 with a gap of 10 columns between them: the first covers x 0
              // to 19, the second x 30 to 49.
              WmRect rects[2] = {{0, 0, 20, 10}, {30, 0, 20, 10}};
              EXPECT_TRUE(CWsLibStartDragDropRectArea(main, rects, 2, 50, 60));
              EXPECT_TRUE(CWsLibIsDragDropDragging());
              // The refused second start leaves the running drag alone, so the stop below still
              // has one to end and answers TRUE.
              EXPECT_FALSE(CWsLibStartDragDropRectArea(main, rects, 2, 50, 60));  // one at a time
              EXPECT_TRUE(CWsLibStopDragDrop());
              EXPECT_FALSE(CWsLibIsDragDropDragging());
            }));
}

}  // namespace

#include "CWsPopup.h"
#include "CWsTab.h"

namespace {

// Gives a widget class the same do-nothing handlers as TestEditField. Each line but the last needs
// its backslash, and a handler added to one place has to be added to the other by hand.
#define WS_TEST_WINDOW_HANDLERS                                   \
  BOOL Draw(WmState*, const WmEvent&) override { return TRUE; }   \
  BOOL Notify(WmState*, const WmEvent&) override { return TRUE; } \
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }   \
  BOOL Resize(WmState*, const WmEvent&) override { return TRUE; } \
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; } \
  BOOL Expose(WmState*, const WmEvent&) override { return TRUE; } \
  BOOL Hide(WmState*, const WmEvent&) override { return TRUE; }

class TestPopup : public CWsPopup {
 public:
  // The type is passed through, so one class serves as popup and as message box.
  TestPopup(HWIN parent, INT32 type, WmRect r) : CWsPopup(type, SCREEN_0, parent, 0, r) {}
  WS_TEST_WINDOW_HANDLERS
};

class TestTab : public CWsTab {
 public:
  TestTab(HWIN parent, HWIN popup) : CWsTab(WINDOW_TAB, SCREEN_0, parent, 0, WmRect{0, 0, 10, 10}) {
    // Puts the popup's handle straight into the tab's field, so the tab has a popup without one
    // being opened through the widget.
    m_hWinPopup = popup;
  }
  WS_TEST_WINDOW_HANDLERS
};

TEST(WsPopupExpose, PopupsMessageBoxesAndTheTabsPopupTakeTheMode) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = NewWin(hDefaultMain, WINDOW_MAIN);
              TestPopup* popup = new TestPopup(main, WINDOW_POPUP, WmRect{0, 0, 100, 50});
              TestPopup* box = new TestPopup(main, WINDOW_MESSAGEBOX, WmRect{0, 0, 100, 50});
              TestPopup* tabPopup = new TestPopup(main, WINDOW_POPUP, WmRect{0, 0, 100, 50});
              TestTab* tab = new TestTab(main, tabPopup->GetHandle());
              EXPECT_TRUE(CWsLibSendPopupExposeEvent(popup->GetHandle(), 0));
              EXPECT_EQ(popup->GetSendExpose(), 0);
              EXPECT_TRUE(CWsLibSendPopupExposeEvent(box->GetHandle(), 0));
              EXPECT_EQ(box->GetSendExpose(), 0);
              // The call names the tab, but the mode lands in tabPopup. That window is a sibling
              // of the tab, not its child, so the stored handle is the one link between them.
              EXPECT_TRUE(CWsLibSendPopupExposeEvent(tab->GetHandle(), 0));
              EXPECT_EQ(tabPopup->GetSendExpose(), 0);
              // Other kinds are left alone; a plain window of the popup kind
              // that is no popup widget is not touched.
              const HWIN label = NewWin(main, WINDOW_LABEL);
              // TRUE here does not mean that a mode was stored: a label has none. An invalid
              // handle such as 997 is what gives FALSE.
              EXPECT_TRUE(CWsLibSendPopupExposeEvent(label, 0));
              const HWIN fake = NewWin(main, WINDOW_POPUP);
              EXPECT_TRUE(CWsLibSendPopupExposeEvent(fake, 0));
            }));
}

TEST(WsVisibility, ReservedWindowsAreVisibleAndACoveringWindowHides) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        VEZU::CWmWindow* main = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "M");
        // A bare core window gets its geometry by hand. The rectangle comes first because the
        // absolute client rectangle is worked out from it.
        main->SetWindowRect(WmRect{0, 0, 240, 320});
        main->AdjustAbsClientRect();
        main->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
        Mgr()->SetShowState(main->GetHandle(), WINDOW_STATE_SHOW);
        VEZU::CWmWindow* a = new VEZU::CWmWindow(WINDOW_LABEL, SCREEN_0, main->GetHandle(), "A");
        VEZU::CWmWindow* b = new VEZU::CWmWindow(WINDOW_LABEL, SCREEN_0, main->GetHandle(), "B");
        VEZU::CWmWindow* c = new VEZU::CWmWindow(WINDOW_LABEL, SCREEN_0, main->GetHandle(), "C");
        // A covers 0 to 99 both ways and B 50 to 149, so they share 50 to 99. C begins at row 200,
        // below the last row of both.
        a->SetWindowRect(WmRect{0, 0, 100, 100});
        b->SetWindowRect(WmRect{50, 50, 100, 100});  // overlaps A
        c->SetWindowRect(WmRect{0, 200, 100, 100});  // overlaps nothing
        for (VEZU::CWmWindow* w : {a, b, c}) {
          w->AdjustAbsClientRect();
          Mgr()->SetShowState(w->GetHandle(), WINDOW_STATE_SHOW);
        }
        // The test does not fix which of the two lies on top, just that their answers differ; the
        // rest follows from whichever is covered.
        const BOOL va = CWsLibIsVisibleWindow(a->GetHandle());
        const BOOL vb = CWsLibIsVisibleWindow(b->GetHandle());
        EXPECT_NE(va, vb) << "of two overlapping shown siblings one lies over the other";
        EXPECT_TRUE(CWsLibIsVisibleWindow(c->GetHandle()));
        // A rectangle of the covered window outside the other one is
        // visible, one inside it is not.
        VEZU::CWmWindow* covered = va ? b : a;
        // Offsets count from the covered window's own corner. If A is covered, 0 gives screen 0 to
        // 19, left of B, and 60 gives 60 to 79, inside B. If B is covered, 0 gives 50 to 69,
        // inside A, and 60 gives 110 to 129, past A's last column 99.
        const int freeXY = covered == a ? 0 : 60, hiddenXY = covered == a ? 60 : 0;
        EXPECT_TRUE(CWsLibIsVisibleRect(covered->GetHandle(), freeXY, freeXY, 20, 20));
        EXPECT_FALSE(CWsLibIsVisibleRect(covered->GetHandle(), hiddenXY, hiddenXY, 20, 20));
        // The reserved mark outweighs the covering: nothing has moved, yet the covered window now
        // counts as visible.
        covered->SetReservedByWindowSet(TRUE);
        EXPECT_TRUE(CWsLibIsVisibleWindow(covered->GetHandle()));
      }));
}

}  // namespace
