// Tests of the scrolling dialog: the scroll-bar styles, growing and
// shrinking the item stack at run time (add, insert, delete), building from
// a dialog resource file, key navigation with the release swallowed,
// scrolling to the focused item and its suppression for a moved dialog or
// an overlay keypad, touch selection, dragging with its limits, the
// overscroll at either end and ignored strokes, and a golden.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsIconList.h"
#include "CWsMain.h"
#include "RsrcMgr.h"
#include "WmInput.h"
#include "WsDialogTestSupport.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// Counts key releases that reach an item's own listeners.
class DlgExReleaseSpy : public VEZU::CWmKeyEventAdaptor {
 public:
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override {
    ++releases;
    return VEZU::CWmKeyEventAdaptor::KeyReleased(pState, event);
  }
  int releases = 0;
};

struct DlgExFixture : wsdialogtest::DialogRig {
  CWsDialogEx* dlg = nullptr;

  // An empty dialog at (0, 40) of the main window, `h` high.
  explicit DlgExFixture(int style = DIALOGEX_STYLE_SCROLL, int h = 100) {
    dlg = CWsDialogEx::Create(main, style, 0, 40, 240, h, {nullptr, &set, nullptr});
  }
  // A check button child of the dialog, `h` high, added as the next item.
  HWIN Add(int h = 40) {
    CWsCheckButton* c = CWsCheckButton::Create(dlg->GetHandle(), 0, 0, 0, 240, h);
    if (c == nullptr) return -1;
    dlg->AddItem(c->GetHandle());
    items.push_back(c->GetHandle());
    return c->GetHandle();
  }
  HWIN NewChild(int h = 40) {
    CWsCheckButton* c = CWsCheckButton::Create(dlg->GetHandle(), 0, 0, 0, 240, h);
    return c == nullptr ? -1 : c->GetHandle();
  }
  static int Top(HWIN h) { return Win(h)->GetWindowRect().y; }
  // Absolute point inside item i, x at 120.
  WmPoint At(size_t i, int dy = 20) const {
    const WmRect a = Win(items[i])->GetAbsRect();
    return {(INT16)(a.x + 120), (INT16)(a.y + dy)};
  }
};

// Runs `body` on a shown dialog of `n` items, each 40 pixels high.
KnStopReason RunWithItems(int n, const std::function<void(DlgExFixture&)>& body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    DlgExFixture f;
    ASSERT_NE(f.dlg, nullptr);
    for (int i = 0; i < n; ++i) f.Add();
    f.Show();
    body(f);
  });
}

TEST(WsDialogEx, ScrollBarStyles) {
  struct Case {
    int style;
    bool bar;
  };
  const Case cases[] = {{DIALOGEX_STYLE_NORMAL, false},
                        {DIALOGEX_STYLE_SCROLL, true},
                        {DIALOGEX_STYLE_AUTOSCROLL, true}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                DlgExFixture f(c.style);
                ASSERT_NE(f.dlg, nullptr);
                EXPECT_STREQ(f.dlg->GetClassName(), "CWsDialogEx");
                EXPECT_EQ(f.dlg->GetHWinScroll() != -1, c.bar);
                if (c.bar) {
                  const WmRect r = f.Win(f.dlg->GetHWinScroll())->GetWindowRect();
                  EXPECT_EQ(r.w, 5);
                  EXPECT_EQ(r.x, 235);
                }
                // The stacked items fit: an auto-scroll bar stays hidden.
                f.Add();
                f.Add();
                if (c.style == DIALOGEX_STYLE_AUTOSCROLL) {
                  f.dlg->Resize();
                  EXPECT_EQ(f.Win(f.dlg->GetHWinScroll())->GetWindowVisibility(),
                            WINDOW_STATE_HIDE);
                }
                Mgr()->_DestroyWindow(f.main, TRUE, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsDialogEx, ItemsStackAndRestackAsTheyAreAddedInsertedAndDeleted) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              const HWIN a = f.Add(), b = f.Add(), c = f.Add();
              EXPECT_EQ(f.dlg->GetItemCount(), 3);
              EXPECT_EQ(f.Top(a), 0);
              EXPECT_EQ(f.Top(b), 40);
              EXPECT_EQ(f.Top(c), 80);
              EXPECT_EQ(f.dlg->GetItemIndex(f.Win(c)), 2);
              // The same window twice is refused.
              EXPECT_EQ(f.dlg->AddItem(a), -1);
              EXPECT_FALSE(WsLines("already Add Item").empty());
              // Inserting at 0 makes the new window the first item and moves
              // every old one on by one index.
              const HWIN n = f.NewChild(30);
              EXPECT_EQ(f.dlg->InsertItem(0, n), 0);
              EXPECT_EQ(f.dlg->GetFirstItem(), n);
              EXPECT_EQ(f.dlg->GetItemIndex(f.Win(a)), 1);
              EXPECT_EQ(f.dlg->GetItemIndex(f.Win(c)), 3);
              EXPECT_EQ(f.dlg->GetNextFocusOrder(f.Win(n)), f.Win(a));
              EXPECT_EQ(f.Top(a) - f.Top(n), 30);
              // Inserting at an index no item has appends.
              const HWIN z = f.NewChild();
              EXPECT_EQ(f.dlg->InsertItem(42, z), 5);
              EXPECT_EQ(f.dlg->GetLastItem(), z);
              // Deleting the first moves the second up to its place.
              ASSERT_TRUE(f.dlg->DeleteItem(0));
              EXPECT_EQ(f.dlg->GetFirstItem(), a);
              EXPECT_EQ(f.dlg->GetItemIndex(f.Win(a)), 0);
              EXPECT_EQ(f.Win(n)->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EXPECT_EQ(f.dlg->GetItemIndex(f.Win(n)), -1);
              EXPECT_EQ(f.Top(b) - f.Top(a), 40);
              // The focused item's focus goes to the next one, the last
              // one's to the previous.
              ASSERT_TRUE(f.dlg->SetFocusItemWindow(f.Win(b)));
              ASSERT_EQ(f.dlg->GetFocusItemWindow(), f.Win(b));
              ASSERT_TRUE(f.dlg->DeleteItem(1));
              EXPECT_EQ(f.dlg->GetFocusItemWindow(), f.Win(c));
              ASSERT_TRUE(f.dlg->SetFocusItemWindow(f.Win(z)));
              ASSERT_TRUE(f.dlg->DeleteItem(f.dlg->GetItemIndex(f.Win(z))));
              EXPECT_EQ(f.dlg->GetFocusItemWindow(), f.Win(c));
              EXPECT_FALSE(f.dlg->DeleteItem(-1));
              EXPECT_FALSE(f.dlg->DeleteItem(17));
              ASSERT_TRUE(f.dlg->DeleteAllItems());
              EXPECT_EQ(f.dlg->GetFirstItem(), -1);
              EXPECT_EQ(f.dlg->GetItemCount(), 0);
            }));
}

TEST(WsDialogEx, BuildsFromAResourceWithScrollStyles) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              HWIN main = WidgetNewMain();
              DlgDialog* res = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 1);
              ASSERT_NE(res, nullptr);
              CWsDialogEx* d = CWsDialogEx::CreateWithRsrc(main, DIALOGEX_STYLE_NORMAL, res, 0, 40,
                                                           240, 100, {nullptr, nullptr, nullptr});
              ASSERT_NE(d, nullptr);
              EXPECT_EQ(d->GetWindowStyle() & 0x7, 0x7);
              EXPECT_NE(d->GetHWinScroll(), -1);
              int n = 0;
              for (VEZU::CWmWindow* w = Mgr()->GetWindow(d->GetFirstItem()); w != nullptr;
                   w = d->GetNextFocusOrder(w), ++n)
                EXPECT_EQ(d->GetItemIndex(w), 11 + n);
              EXPECT_EQ(n, 4);
              EXPECT_EQ(d->GetFocusItemWindow()->GetHandle(), d->GetFirstItem());
              EXPECT_TRUE(RsrcFreeDialog(res));
              // A resource with an item no dialog can hold makes no dialog.
              capture::ExpectReports(ASSERTION_REQUIRE, "pDialogWin->CreateItem(pDlgDialog)");
              DlgDialog* bad = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 2);
              ASSERT_NE(bad, nullptr);
              EXPECT_EQ(CWsDialogEx::CreateWithRsrc(main, 0, bad, 0, 40, 240, 100,
                                                    {nullptr, nullptr, nullptr}),
                        nullptr);
              EXPECT_FALSE(
                  WsLines("CWsDialogEx::CreateItem : fail to create dialog item(Unknown").empty());
              EXPECT_TRUE(RsrcFreeDialog(bad));
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

TEST(WsDialogEx, KeysMoveTheFocusAndSwallowTheRelease) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              for (int i = 0; i < 5; ++i) f.Add();
              DlgExReleaseSpy spies[5];
              for (int i = 0; i < 5; ++i) f.Win(f.items[i])->InsertKeyListener(&spies[i], 1);
              f.Show();
              Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[1]);
              EXPECT_EQ(spies[1].releases, 0);
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[2]);
              EXPECT_EQ(f.Top(f.items[2]) + 40, 100);
              // A key that does not move passes its release on.
              f.Stroke(VK_HP_OK);
              EXPECT_EQ(spies[2].releases, 1);
              f.Stroke(VK_HP_UP);
              f.Stroke(VK_HP_UP);
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[4]);
              EXPECT_EQ(f.Top(f.items[4]) + 40, 100);
              for (int i = 0; i < 5; ++i)
                f.Win(f.items[i])->RemoveListener(&spies[i], LISTENER_TYPE_KEY);
              // An empty dialog consumes the keys aimed at it.
              ASSERT_TRUE(f.dlg->DeleteAllItems());
              WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
              e.key.hDestWindow = f.dlg->GetHandle();
              EXPECT_TRUE(f.dlg->KeyPressedProc(WindowSetState(), e));
            }));
}

// Refuses every key press that reaches an item's own listeners.
class DlgExKeyRefuser : public VEZU::CWmKeyEventAdaptor {
 public:
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    (void)pState;
    (void)event;
    return FALSE;
  }
};

TEST(WsDialogEx, AnIconListKeepsTheUpAndDownKeysUntilItShowsItsEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              CWsIconList* list =
                  CWsIconList::Create(f.dlg->GetHandle(), ICONLIST_STYLE_NORMAL, 0, 0, 240, 90);
              ASSERT_NE(list, nullptr);
              for (int i = 0; i < 12; ++i) {
                const std::u16string t = u"I" + std::u16string(1, (char16_t)(u'a' + i));
                list->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr, nullptr, nullptr,
                              nullptr);
              }
              f.dlg->AddItem(list->GetHandle());
              f.items.push_back(list->GetHandle());
              f.Add();
              f.Add();
              f.Show();
              Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
              ASSERT_TRUE(list->IsDisplayedAtStartPosition());
              ASSERT_FALSE(list->IsDisplayedAtEndPosition());
              // Rows below: Down moves inside the list, the focus stays.
              const int before = list->GetSelectedItemIndex();
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), list->GetHandle());
              EXPECT_NE(list->GetSelectedItemIndex(), before);
              // Still showing its start: Up leaves the list (wrapping to the
              // last item).
              ASSERT_TRUE(list->IsDisplayedAtStartPosition());
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[2]);
            }));
}

TEST(WsDialogEx, AKeyRefusedByTheOnlyItemIsReportedAsTheResourceDialogsLine) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        DlgExFixture f;
        ASSERT_NE(f.dlg, nullptr);
        f.Add();
        DlgExKeyRefuser refuser;
        f.Win(f.items[0])->InsertKeyListener(&refuser, 1);
        f.Show();
        Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
        Key(EV_KEY_PRESSED, VK_HP_OK);
        EXPECT_EQ(WsLines("CWsDialog::KeyPressedProc : something wrong in key pressed").size(), 1u);
        // With a second item the line names the extended dialog.
        f.Add();
        Key(EV_KEY_PRESSED, VK_HP_OK);
        EXPECT_EQ(WsLines("CWsDialogEx::KeyPressedProc : something wrong in key pressed").size(),
                  1u);
        f.Win(f.items[0])->RemoveListener(&refuser, LISTENER_TYPE_KEY);
      }));
}

// Moving down into an item with linked sub-items lands on its first-made
// sub-item (the next enabled one when that one is disabled).
TEST(WsDialogEx, MovingDownIntoAnItemEntersItsFirstSubItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (const bool firstDisabled : {false, true}) {
                SCOPED_TRACE(firstDisabled);
                DlgExFixture f;
                ASSERT_NE(f.dlg, nullptr);
                f.Add();
                const HWIN group = f.Add();
                f.Add();
                CWsCheckButton* c1 = CWsCheckButton::Create(group, 0, 0, 0, 100, 20);
                CWsCheckButton* c2 = CWsCheckButton::Create(group, 0, 100, 0, 100, 20);
                CWsCheckButton* c3 = CWsCheckButton::Create(group, 0, 200, 0, 40, 20);
                ASSERT_NE(c1, nullptr);
                ASSERT_NE(c2, nullptr);
                ASSERT_NE(c3, nullptr);
                const int index = f.dlg->GetItemIndex(f.Win(group));
                for (CWsCheckButton* c : {c1, c2, c3})
                  ASSERT_TRUE(f.dlg->LinkItem(index, c->GetHandle()));
                if (firstDisabled) c1->SetEnable(FALSE);
                f.Show();
                Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
                f.Stroke(VK_HP_DOWN);
                EXPECT_EQ(f.Focus(), (firstDisabled ? c2 : c1)->GetHandle());
                Mgr()->_DestroyWindow(f.main, TRUE, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsDialogEx, AMovedDialogOrAnOverlayKeypadStopsScrollingToTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              gInt = 0;
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              for (int i = 0; i < 5; ++i) f.Add();
              f.dlg->Resize();
              EXPECT_TRUE(f.dlg->SetFocusItemWindow(f.Win(f.items[3])));
              EXPECT_EQ(f.Top(f.items[3]) + 40, 100);
              EXPECT_FALSE(f.dlg->IsFocusItemWindowClipped());
              // Marked for an overlay keypad: the focus moves, nothing scrolls.
              f.dlg->SetNotArrangeForOverlayKeypad(TRUE);
              EXPECT_FALSE(f.dlg->SetFocusItemWindow(f.Win(f.items[0])));
              EXPECT_EQ(f.Focus(), f.items[0]);
              EXPECT_EQ(f.Top(f.items[3]) + 40, 100);
              EXPECT_TRUE(f.dlg->IsFocusItemWindowClipped() || f.Top(f.items[0]) < 0);
              f.dlg->SetNotArrangeForOverlayKeypad(FALSE);
              // Moved away from its first recorded position: likewise.
              f.dlg->SetWindowPos(0, 60);
              EXPECT_FALSE(f.dlg->SetFocusItemWindow(f.Win(f.items[4])));
              f.dlg->SetWindowPos(0, 40);
              EXPECT_TRUE(f.dlg->SetFocusItemWindow(f.Win(f.items[0])));
              EXPECT_EQ(f.Top(f.items[0]), 0);
            }));
}

TEST(WsDialogEx, ATapFocusesThenSelects) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(3, [](DlgExFixture& f) {
              const WmPoint p = f.At(1);
              wminput::Gesture g;
              g.Tap(p.x, p.y);
              EXPECT_EQ(f.Focus(), f.items[1]);
              const auto focused = f.Notes(DIALOGEX_NOTIFY_ITEM_FOCUSED);
              ASSERT_EQ(focused.size(), 1u);
              EXPECT_EQ(focused[0].hSrc, f.items[1]);
              EXPECT_EQ(focused[0].param1, 0u);
              const auto selected = f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(selected.size(), 1u);
              EXPECT_EQ(selected[0].param1, 1u);
            }));
}

TEST(WsDialogEx, ADragMovesTheStackWithinItsEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(6, [](DlgExFixture& f) {  // 240 pixels in a 100-pixel view
              const WmPoint p = f.At(1);
              wminput::Gesture g;
              g.Down(p.x, p.y);
              g.Press(p.x, p.y);
              g.MoveTo(p.x, (INT16)(p.y - 30));
              EXPECT_EQ(f.Top(f.items[0]), -30);
              g.MoveTo(p.x, (INT16)(p.y - 50));
              EXPECT_EQ(f.Top(f.items[0]), -50);
              // Far up: the last item's bottom stops on the dialog's bottom.
              g.MoveTo(p.x, (INT16)(p.y - 250));
              EXPECT_EQ(
                  f.Top(f.items[5]) + 40,
                  f.dlg->GetWindowRect().h + f.dlg->GetWindowRect().y - f.dlg->GetWindowRect().y);
              g.Up(p.x, (INT16)(p.y - 250));
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED).empty());
              // Down again: the first item stops at 0.
              wminput::Gesture g2;
              const WmPoint q = f.At(5);
              g2.Down(q.x, q.y);
              g2.MoveTo(q.x, (INT16)(q.y + 60));
              g2.MoveTo(q.x, (INT16)(q.y + 400));
              EXPECT_EQ(f.Top(f.items[0]), 0);
              g2.Up(q.x, (INT16)(q.y + 400));
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED).empty());
            }));
}

// An edit area item keeps a downward drag while its own text is not at its
// start: the dialog's stack stays where it is.
TEST(WsDialogEx, AnEditAreaKeepsTheDragUntilItsTextEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              f.Add();
              f.Add();
              CWsEditArea* ea = CWsEditArea::Create(f.dlg->GetHandle(), 0, 0, 0, 240, 60);
              TASK_ASSERT(ASSERT_NE(ea, nullptr));
              f.dlg->AddItem(ea->GetHandle());
              f.items.push_back(ea->GetHandle());
              f.Add();
              f.Add();  // 220 pixels in a 100-pixel view
              std::u16string t;
              for (int i = 0; i < 12; i++) t += u"line" + std::u16string(1, u'a' + i) + u"\u20AF";
              std::vector<MCHAR> v(t.begin(), t.end());
              v.push_back(0);
              ea->AppendText(v.data());
              f.Show();
              ASSERT_TRUE(f.dlg->SetFocusItemWindow(f.Win(f.items[4])));
              f.Show();
              ASSERT_EQ(f.Top(f.items[0]), -120);
              TASK_ASSERT(ASSERT_FALSE(ea->IsDisplayedAtStartPosition()));
              // On the edit area's visible part (-40 .. 20 in the view).
              const WmRect a = ea->GetAbsRect();
              const INT16 x = (INT16)(a.x + 120), y = (INT16)(f.dlg->GetAbsRect().y + 10);
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);  // focuses the area, scrolling it fully into view
              const int top = f.Top(f.items[0]);
              TASK_ASSERT(ASSERT_FALSE(ea->IsDisplayedAtStartPosition()));
              g.MoveTo(x, (INT16)(y + 30));
              EXPECT_EQ(f.Top(f.items[0]), top);
              g.Up(x, (INT16)(y + 30));
            }));
}

TEST(WsDialogEx, PullingPastTheFirstItemStartsTheOverscrollAndTheReleaseEndsIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(6, [](DlgExFixture& f) {
              const WmPoint p = f.At(0);
              wminput::Gesture g;
              g.Down(p.x, p.y);
              g.MoveTo(p.x, (INT16)(p.y + 10));
              g.MoveTo(p.x, (INT16)(p.y + 30));
              g.MoveTo(p.x, (INT16)(p.y + 50));
              EXPECT_TRUE(f.dlg->GetTensionRunning());
              EXPECT_EQ(f.Top(f.items[0]), 0);
              const WmEvent up = g.Next(EV_TOUCH_RELEASED, p.x, (INT16)(p.y + 50));
              WmEvent e = up;
              e.touch.hDestWindow = f.items[0];
              e.touch.rectX = 120;
              e.touch.rectY = 20;
              EXPECT_FALSE(f.dlg->ItemTouchReleasedProc(WindowSetState(), e));
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED).empty());
              AdvanceMs(1000);
              // The next stroke clears the running flag.
              wminput::Gesture g2;
              g2.Down(p.x, p.y);
              EXPECT_FALSE(f.dlg->GetTensionRunning());
              g2.Up(p.x, p.y);
            }));
}

// A pull down on the dialog's own area (beside items narrower than the
// dialog) while the first item is at the top starts the overscroll, as it
// does on an item; the stack stays where it is.
TEST(WsDialogEx, PullingDownOnTheDialogsOwnAreaAtTheTopStartsTheOverscroll) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgExFixture f;
              ASSERT_NE(f.dlg, nullptr);
              for (int i = 0; i < 6; ++i) {  // 240 pixels in a 100-pixel view
                CWsCheckButton* c = CWsCheckButton::Create(f.dlg->GetHandle(), 0, 0, 0, 200, 40);
                TASK_ASSERT(ASSERT_NE(c, nullptr));
                f.dlg->AddItem(c->GetHandle());
                f.items.push_back(c->GetHandle());
              }
              f.Show();
              const WmRect a = f.dlg->GetAbsRect();
              const INT16 x = (INT16)(a.x + 220), y = (INT16)(a.y + 20);
              wminput::Gesture g;
              g.Down(x, y);
              g.MoveTo(x, (INT16)(y + 10));
              g.MoveTo(x, (INT16)(y + 30));
              g.MoveTo(x, (INT16)(y + 50));
              EXPECT_TRUE(f.dlg->GetTensionRunning());
              EXPECT_EQ(f.Top(f.items[0]), 0);
              g.Up(x, (INT16)(y + 50));
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED).empty());
              AdvanceMs(1000);
            }));
}

// A stroke that moved ends in a flick: a mostly horizontal flick selects
// the item, a vertical one scrolled and selects nothing.
TEST(WsDialogEx, AHorizontalFlickSelectsAndAVerticalOneDoesNot) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(6, [](DlgExFixture& f) {
              const struct {
                int dx, dy;
                size_t selected;
              } cases[] = {{40, 4, 1}, {4, -40, 0}};
              size_t before = 0;
              for (const auto& c : cases) {
                const WmPoint p = f.At(1);
                wminput::Gesture g;
                g.Down(p.x, p.y);
                g.Press(p.x, p.y);
                g.MoveTo((INT16)(p.x + c.dx / 8), (INT16)(p.y + c.dy / 8));
                // The release of a stroke that ended in a flick carries the flag.
                WmEvent up = g.Next(EV_TOUCH_RELEASED, (INT16)(p.x + c.dx), (INT16)(p.y + c.dy));
                up.touch.bFlick = 1;
                wminput::Inject(up);
                const auto selected = f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED);
                EXPECT_EQ(selected.size() - before, c.selected) << c.dx;
                before = selected.size();
              }
              const auto selected = f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED);
              ASSERT_FALSE(selected.empty());
              EXPECT_EQ(selected[0].param1, 1u);
            }));
}

TEST(WsDialogEx, StrokesMarkedToBeIgnoredChangeNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(3, [](DlgExFixture& f) {
              const WmPoint p = f.At(2);
              const HWIN before = f.Focus();
              wminput::Gesture g;
              g.Down(p.x, p.y);
              WmEvent e = g.Next(EV_TOUCH_PRESSED, p.x, p.y);
              e.touch.hDestWindow = f.items[2];
              e.touch.tSubType = TOUCH_IGNORE_FLAG;
              EXPECT_TRUE(f.dlg->ItemTouchPressedProc(WindowSetState(), e));
              e.any.type = EV_TOUCH_RELEASED;
              EXPECT_TRUE(f.dlg->ItemTouchReleasedProc(WindowSetState(), e));
              EXPECT_EQ(f.Focus(), before);
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_FOCUSED).empty());
              EXPECT_TRUE(f.Notes(DIALOGEX_NOTIFY_ITEM_SELECTED).empty());
            }));
}

TEST(WsDialogEx, AFlickAndHoldPagesThroughTheItems) {
  EXPECT_EQ(KN_STOP_IDLE, RunWithItems(6, [](DlgExFixture& f) {  // 240 pixels in a 100-pixel view
              Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
              const WmPoint p = f.At(0);
              wminput::Gesture g;
              g.Down(p.x, p.y);
              WmEvent e = g.Next(EV_TOUCH_FLICK_HOLD, p.x, (INT16)(p.y + 30));
              e.touch.hDestWindow = f.items[0];
              e.touch.rectX = 120;
              e.touch.rectY = 50;
              e.touch.startX = 120;
              e.touch.startY = 20;
              // Mostly horizontal: passed to the item, no slide.
              WmEvent h = e;
              h.touch.rectX = 200;
              EXPECT_TRUE(f.dlg->ItemTouchFlickHeldProc(WindowSetState(), h));
              AdvanceMs(100);
              EXPECT_EQ(f.Top(f.items[0]), 0);
              // Downward: one page per tick while the finger stays, sliding
              // in 20-pixel frames that are each shown.
              const uint64_t before = PanelUpdateCount();
              EXPECT_TRUE(f.dlg->ItemTouchFlickHeldProc(WindowSetState(), e));
              AdvanceMs(60);
              EXPECT_GE(PanelUpdateCount() - before, 4u);
              EXPECT_LT(f.Top(f.items[0]), 0);
              const HWIN focus = f.Focus();
              EXPECT_NE(focus, f.items[0]);
              EXPECT_GE(f.Top(focus), 0);
              EXPECT_LE(f.Top(focus) + 40, 100);
              g.Up(p.x, p.y);
            }));
}

TEST(WsDialogEx, Looks) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              DlgExFixture f(DIALOGEX_STYLE_SCROLL, 150);
              ASSERT_NE(f.dlg, nullptr);
              for (int i = 0; i < 6; ++i) {
                f.Add();
                const MCHAR text[] = {'I', 't', 'e', 'm', ' ', (MCHAR)('1' + i), 0};
                static_cast<CWsCheckButton*>(f.Win(f.items[i]))->SetText(text);
              }
              CWsCheckButton* c = static_cast<CWsCheckButton*>(f.Win(f.items[2]));
              c->SetSelect(TRUE);
              f.Show();
              Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
              f.Stroke(VK_HP_DOWN);
              f.Stroke(VK_HP_DOWN);
              f.Stroke(VK_HP_DOWN);
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[4]);
              f.Show();
              SnapPanel("dialog_ex_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/dialog_ex_looks.png"));
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

}  // namespace
