// Tests of the resource dialog: building from a dialog resource file and
// from tables (items, control ids, the focus chain, the tables that make no
// dialog, the 80-row limit), key navigation with scrolling into view and
// wrap-around, disabled items reaching below the view, page keys, linked
// sub-items, data exchange, touch selection and a golden of the look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsDialog.h"
#include "CWsLabel.h"
#include "CWsMain.h"
#include "CWsSpin.h"
#include "RsrcMgr.h"
#include "WmInput.h"
#include "WsDialogTestSupport.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// A dialog table built in memory: each row's create record in a buffer
// big enough for every record kind.
struct DlgTable {
  struct Rec {
    alignas(8) unsigned char bytes[256];
  };
  std::vector<Rec> recs;
  std::vector<WsDialogItem> rows;
  std::vector<std::vector<MCHAR>> texts;
  DlgDialog dlg{};

  explicit DlgTable(size_t capacity = 100) : recs(capacity), rows(capacity + 1) {
    texts.reserve(capacity);
  }
  WsCreateCommonStruct* Add(INT32 type, int h, int id, int style = 0, const char* text = nullptr) {
    const size_t i = count++;
    std::memset(recs[i].bytes, 0, sizeof(recs[i].bytes));
    auto* c = reinterpret_cast<WsCreateCommonStruct*>(recs[i].bytes);
    c->type = type;
    c->rcWin = {0, y, 240, h};
    c->bgColor = 0xFFFF;
    c->fgColor = 0x0000;
    c->hFont = 16;
    c->style = style;
    c->hWinParent = id;
    if (text != nullptr && type == WINDOW_LABEL) {
      std::vector<MCHAR> t;
      for (const char* p = text; *p != 0; ++p) t.push_back((MCHAR)(unsigned char)*p);
      t.push_back(0);
      texts.push_back(t);
      reinterpret_cast<WsCreateLabelStruct*>(c)->mszText = texts.back().data();
    }
    rows[i] = WsDialogItem{};
    rows[i].pCreateStruct = c;
    y += h;
    return c;
  }
  DlgDialog* Get() {
    rows[count].pCreateStruct = nullptr;
    dlg.pItem = rows.data();
    return &dlg;
  }
  size_t count = 0;
  int y = 0;
};

TDialogCallerEventListener DlgNoListeners() { return {nullptr, nullptr, nullptr}; }

void DlgChecks(DlgTable& t, int n, int h = 40) {
  for (int i = 0; i < n; ++i) t.Add(WINDOW_CHECK, h, 10 + i);
}

// A table a fixture keeps itself; a base, so it outlives the dialog.
struct DlgOwnTable {
  DlgTable own;
};

struct DlgFixture : private DlgOwnTable, wsdialogtest::DialogRig {
  CWsDialog* dlg = nullptr;

  // A dialog at (0, 40) of the main window, `h` high, from the table.
  DlgFixture(DlgTable& t, int h = 100, int style = DIALOG_STYLE_NORMAL) { Open(t, h, style); }
  // The same from a table of its own of `checks` check buttons.
  explicit DlgFixture(int checks, int h = 100, int style = DIALOG_STYLE_NORMAL) {
    DlgChecks(own, checks);
    Open(own, h, style);
  }
  int Top(size_t i) const { return Win(items[i])->GetWindowRect().y; }
  // `n` check buttons made side by side inside item `i` (id 10 + i) and
  // linked to it as its sub-items, in the order made; empty on a failure.
  std::vector<CWsCheckButton*> LinkChecks(size_t i, int n) {
    std::vector<CWsCheckButton*> subs;
    for (int k = 0; k < n; ++k) {
      CWsCheckButton* s = CWsCheckButton::Create(items[i], 0, 80 * k, 0, 80, 20);
      if (s == nullptr || !dlg->LinkItem(10 + (int)i, s->GetHandle())) return {};
      subs.push_back(s);
    }
    return subs;
  }

 private:
  void Open(DlgTable& t, int h, int style) {
    dlg = CWsDialog::Create(main, style, t.Get(), 0, 40, 240, h, {nullptr, &set, nullptr});
    if (dlg == nullptr) return;
    for (VEZU::CWmWindow* w = Win(dlg->GetFirstItem()); w != nullptr; w = dlg->GetNextFocusOrder(w))
      items.push_back(w->GetHandle());
  }
};

// A check button (id 1) and an editor item of `type` (id 2) taking at most
// `limit` characters.
void DlgCheckAndEditor(DlgTable& t, INT32 type, int limit) {
  t.Add(WINDOW_CHECK, 40, 1);
  reinterpret_cast<WsCreateEditFieldStruct*>(t.Add(type, 40, 2))->lengthLimit = limit;
}

TEST(WsDialog, BuildsItemsAndTheFocusChainFromAResourceFile) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        HWIN main = WidgetNewMain();
        DlgDialog* res = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 1);
        ASSERT_NE(res, nullptr);
        CWsDialog* d =
            CWsDialog::Create(main, DIALOG_STYLE_NORMAL, res, 0, 40, 240, 100, DlgNoListeners());
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->GetClassName(), "CWsDialog");
        EXPECT_EQ(d->GetWindowType(), WINDOW_DIALOG);
        // Items in resource order, each with its control id.
        const INT32 types[] = {WINDOW_LABEL, WINDOW_CHECK, WINDOW_RADIO, WINDOW_CHECK};
        VEZU::CWmWindow* w = Mgr()->GetWindow(d->GetFirstItem());
        for (int i = 0; i < 4; ++i) {
          ASSERT_NE(w, nullptr) << i;
          EXPECT_EQ(w->GetWindowType(), types[i]) << i;
          EXPECT_EQ(d->GetItemIndex(w), 11 + i);
          EXPECT_EQ(d->GetParentItemWindow(11 + i), w);
          w = d->GetNextFocusOrder(w);
        }
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(d->GetPrevFocusOrder(d->GetFirstItem()), -1);
        EXPECT_EQ(d->GetNextFocusOrder(d->GetLastItem()), -1);
        EXPECT_EQ(d->GetPrevFocusOrder(d->GetLastItem()), d->GetParentItemWindow(13)->GetHandle());
        // The first item is the current item (a label takes no focus itself);
        // the scroll bar is made hidden.
        EXPECT_EQ(d->GetFocusItemWindow()->GetHandle(), d->GetFirstItem());
        ASSERT_NE(d->GetScrollBar(), -1);
        EXPECT_EQ(Mgr()->GetWindow(d->GetScrollBar())->GetWindowVisibility(), WINDOW_STATE_HIDE);
        EXPECT_EQ(d->GetItemIndex(Mgr()->GetWindow(d->GetScrollBar())), -1);
        // Row 0 has no form: the maximum area is the parent's rectangle.
        EXPECT_EQ(d->GetMaxRect().w, Mgr()->GetWindow(main)->GetWindowRect().w);
        EXPECT_TRUE(RsrcFreeDialog(res));
        Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
      }));
}

TEST(WsDialog, TablesThatMakeNoDialog) {
  struct Case {
    const char* what;
    INT32 secondType;  // 0: no row at all
    const char* line;
  };
  const Case cases[] = {
      {"empty table", 0, "fail to execute"},
      {"a button row", WINDOW_BUTTON,
       "CWsDialog::CreateItem : fail to create dialog item(Unknown "
       "Window Type!)"},
      {"a scroll bar row", WINDOW_SCROLL, "(Unknown Window Type!)"},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              HWIN main = WidgetNewMain();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                DlgTable t;
                if (c.secondType != 0) {
                  t.Add(WINDOW_CHECK, 40, 1);
                  t.Add(c.secondType, 40, 2);
                }
                const int before = (int)WsLines().size();
                CWsDialog* d =
                    CWsDialog::Create(main, 0, t.Get(), 0, 40, 240, 100, DlgNoListeners());
                EXPECT_EQ(d, nullptr);
                if (c.secondType != 0) {
                  EXPECT_FALSE(WsLines(c.line).empty());
                }
                EXPECT_FALSE(WsLines("Dialog window creation fails").empty());
                EXPECT_GT((int)WsLines().size(), before);
                // No dialog window is left under the main window but the
                // items it made went with it.
                for (HWIN h = Mgr()->GetFirstChildHandle(0, main); h != -1;
                     h = Mgr()->GetNextWindowHandle(0, h))
                  EXPECT_NE(Mgr()->GetWindow(h)->GetWindowType(), WINDOW_DIALOG);
              }
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

TEST(WsDialog, EightyRowsWithoutAnEndMakeEightyItems) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              HWIN main = WidgetNewMain();
              DlgTable t;
              for (int i = 0; i < 80; ++i) t.Add(WINDOW_CHECK, 4, i);
              // Row 80 is never read: a kind no item can be.
              t.Add(WINDOW_BUTTON, 4, 80);
              DlgDialog* dlg = t.Get();
              t.rows[81].pCreateStruct = nullptr;
              CWsDialog* d = CWsDialog::Create(main, 0, dlg, 0, 40, 240, 100, DlgNoListeners());
              ASSERT_NE(d, nullptr);
              int n = 0;
              for (VEZU::CWmWindow* w = Mgr()->GetWindow(d->GetFirstItem()); w != nullptr;
                   w = d->GetNextFocusOrder(w))
                ++n;
              EXPECT_EQ(n, 80);
              EXPECT_EQ(d->GetParentItemWindow(80), nullptr);
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

TEST(WsDialog, DownAndUpScrollTheFocusedItemIntoViewAndWrap) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(5);
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              ASSERT_EQ(f.items.size(), 5u);
              // Fits: no scroll.
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[1]);
              EXPECT_EQ(f.Top(0), 0);
              // Item 2 (80..120) reaches below the 100-pixel view: its bottom
              // goes onto the dialog's bottom.
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[2]);
              EXPECT_EQ(f.Top(2), 60);
              EXPECT_EQ(f.Top(0), -20);
              f.Stroke(VK_HP_DOWN);
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[4]);
              EXPECT_EQ(f.Top(4), 60);
              // Down on the last wraps to the first, scrolled back to the top.
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[0]);
              EXPECT_EQ(f.Top(0), 0);
              // Up on the first wraps to the last, scrolled to the end.
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[4]);
              EXPECT_EQ(f.Top(4) + 40, 100);
              // Up onto an item above the view scrolls its top onto the top.
              f.Stroke(VK_HP_UP);
              f.Stroke(VK_HP_UP);
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[1]);
              EXPECT_EQ(f.Top(1), 0);
              // The absolute rectangles moved with the window rectangles.
              EXPECT_EQ(f.Win(f.items[1])->GetAbsRect().y, f.dlg->GetAbsRect().y);
            }));
}

TEST(WsDialog, DisabledItemsAreSkippedOrScrolledToWithoutFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgTable t;
              t.Add(WINDOW_CHECK, 40, 1);
              t.Add(WINDOW_CHECK, 40, 2);
              t.Add(WINDOW_LABEL, 40, 3, 0, "note");  // 80..120, below the view
              t.Add(WINDOW_CHECK, 40, 4);
              DlgFixture f(t);
              ASSERT_NE(f.dlg, nullptr);
              Mgr()->EnableWindow(f.items[2], FALSE);
              f.Show();
              f.Stroke(VK_HP_DOWN);
              ASSERT_EQ(f.Focus(), f.items[1]);
              // Down onto the disabled label: the view scrolls by exactly
              // label.bottom - H, the focus stays.
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[1]);
              EXPECT_EQ(f.Top(2), 60);
              EXPECT_EQ(f.dlg->GetVirtualFocus(), f.items[2]);
              // The next Down starts from the label.
              f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[3]);
              EXPECT_EQ(f.Top(3) + 40, 100);
              // Back up: the label is fully visible and passed over.
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[1]);
            }));
}

TEST(WsDialog, OneItemPassesEveryKeyAndPagesMoveByAView) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              {
                DlgFixture f(1);
                ASSERT_NE(f.dlg, nullptr);
                f.Show();
                f.Stroke(VK_HP_DOWN);
                EXPECT_EQ(f.Focus(), f.items[0]);
                EXPECT_EQ(f.Top(0), 0);
                Mgr()->_DestroyWindow(f.main, TRUE, 0, __FILE__, __LINE__);
              }
              DlgFixture f(8);  // 320 pixels in a 100-pixel view
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              f.Stroke(VK_HP_SIDEDOWN);
              const HWIN afterPage = f.Focus();
              EXPECT_NE(afterPage, f.items[0]);
              const VEZU::CWmWindow* w = f.Win(afterPage);
              EXPECT_GE(w->GetWindowRect().y, 0);
              EXPECT_LE(w->GetWindowRect().y + w->GetWindowRect().h, 100);
              // Paging on to the end and once more wraps to the first item.
              for (int i = 0; i < 8 && f.Focus() != f.items[7]; ++i) f.Stroke(VK_HP_SIDEDOWN);
              EXPECT_EQ(f.Focus(), f.items[7]);
              EXPECT_EQ(f.Top(7) + 40, 100);
              f.Stroke(VK_HP_SIDEDOWN);
              EXPECT_EQ(f.Focus(), f.items[0]);
              EXPECT_EQ(f.Top(0), 0);
              // Page up from the top wraps to the end.
              f.Stroke(VK_HP_SIDEUP);
              EXPECT_EQ(f.Top(7) + 40, 100);
            }));
}

// The page keys move the focus to the item after (before) the navigation
// position and scroll the view: onto the item reaching past the bottom
// edge, a page on when the next item starts below it, a page back when
// the previous one lies above the top.
TEST(WsDialog, PageKeysFocusTheNeighbourAndScrollTheView) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(8);  // 40-pixel items in a 100-pixel view
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              ASSERT_EQ(f.Focus(), f.items[0]);
              struct Step {
                const char* what;
                UINT16 key;
                size_t focus;
                size_t item;  // item whose top is checked
                int top;
              };
              const Step steps[] = {
                  {"item 2 brought in at the bottom", VK_HP_SIDEDOWN, 1, 2, 60},
                  {"all in view: no scroll", VK_HP_SIDEDOWN, 2, 2, 60},
                  {"next page, item 5 brought in", VK_HP_SIDEDOWN, 3, 5, 60},
                  {"a page back", VK_HP_SIDEUP, 2, 1, 0},
              };
              for (const Step& s : steps) {
                SCOPED_TRACE(s.what);
                f.Stroke(s.key);
                EXPECT_EQ(f.Focus(), f.items[s.focus]);
                EXPECT_EQ(f.dlg->GetVirtualFocus(), f.items[s.focus]);
                EXPECT_EQ(f.Top(s.item), s.top);
              }
            }));
}

class DlgDx : public CWsDialogDxInterface {
 public:
  BOOL DialogDx(const WmState* pState, WsDlgDataExchange* pDX) override {
    (void)pState;
    ++calls;
    lastSave = pDX->bSaveAndValidate;
    dialog->DdxCheck(pDX, 2, &check);
    dialog->DdxSpin(pDX, 3, &spin);
    return TRUE;
  }
  CWsDialog* dialog = nullptr;
  int calls = 0;
  BOOL lastSave = -1;
  BOOL check = FALSE;
  int spin = 0;
};

TEST(WsDialog, DataExchangeMovesValuesBothWaysAndRefusesWrongKinds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
              capture::ExpectReports(ASSERTION_REQUIRE, "p_pDialogDxIf");
              capture::ExpectReports(ASSERTION_REQUIRE, "pWinItem");
              DlgTable t;
              t.Add(WINDOW_LABEL, 40, 1, 0, "Name");
              t.Add(WINDOW_CHECK, 40, 2);
              t.Add(WINDOW_SPIN, 40, 3, SPIN_STYLE_TITLE_NONE);
              DlgFixture f(t);
              ASSERT_NE(f.dlg, nullptr);
              CWsSpin* spin = static_cast<CWsSpin*>(f.dlg->GetParentItemWindow(3));
              const MCHAR a[] = {'a', 0}, b[] = {'b', 0};
              spin->AddItem(a, nullptr, nullptr);
              spin->AddItem(b, nullptr, nullptr);
              DlgDx dx;
              dx.dialog = f.dlg;
              EXPECT_FALSE(f.dlg->SetDdx(nullptr));
              ASSERT_TRUE(f.dlg->SetDdx(&dx));
              // Load: the application's values go into the items.
              dx.check = TRUE;
              dx.spin = 1;
              EXPECT_TRUE(f.dlg->UpdateDdx(FALSE));
              EXPECT_EQ(dx.calls, 1);
              EXPECT_EQ(static_cast<CWsCheckButton*>(f.dlg->GetParentItemWindow(2))->GetSelect(),
                        TRUE);
              EXPECT_EQ(spin->GetSelectedItemIndex(), 1);
              // Save: the items' values come back.
              static_cast<CWsCheckButton*>(f.dlg->GetParentItemWindow(2))->SetSelect(FALSE);
              spin->SetSelectedItemIndex(0);
              EXPECT_TRUE(f.dlg->UpdateDdx(TRUE));
              EXPECT_EQ(dx.check, FALSE);
              EXPECT_EQ(dx.spin, 0);
              // Text of a label, cut to the buffer given.
              WsDlgDataExchange save = {TRUE, f.dlg->GetHandle()};
              MCHAR buf[3] = {9, 9, 9};
              f.dlg->DdxText(&save, 1, buf, 3);
              EXPECT_EQ(buf[0], 'N');
              EXPECT_EQ(buf[1], 'a');
              EXPECT_EQ(buf[2], 0);
              // Wrong kinds: a line, the value left alone; text of a spin
              // sets the last error.
              BOOL keep = 7;
              f.dlg->DdxCheck(&save, 3, &keep);
              EXPECT_EQ(keep, 7);
              EXPECT_FALSE(WsLines("CWsDialog::DdxCheck : this window is not check").empty());
              int keepSpin = 5;
              f.dlg->DdxSpin(&save, 2, &keepSpin);
              EXPECT_EQ(keepSpin, 5);
              f.dlg->DdxText(&save, 3, buf, 3);
              EXPECT_EQ(SysGetLastError(), 0x30029u);
              // An index no item has changes nothing.
              f.dlg->DdxCheck(&save, 42, &keep);
              EXPECT_EQ(keep, 7);
            }));
}

TEST(WsDialog, LinkedSubItemsShareTheIndexAndTheParentKeepsOneAdaptor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgTable t;
              t.Add(WINDOW_LABEL, 40, 1, 0, "Group");
              t.Add(WINDOW_CHECK, 40, 2);
              DlgFixture f(t);
              ASSERT_NE(f.dlg, nullptr);
              VEZU::CWmWindow* parent = f.Win(f.items[0]);
              CWsCheckButton* c1 = CWsCheckButton::Create(f.items[0], 0, 0, 0, 100, 20);
              CWsCheckButton* c2 = CWsCheckButton::Create(f.items[0], 0, 100, 0, 100, 20);
              ASSERT_NE(c1, nullptr);
              ASSERT_NE(c2, nullptr);
              const int focusBefore = parent->GetListenerCount(LISTENER_TYPE_FOCUS);
              ASSERT_TRUE(f.dlg->LinkItem(1, c1->GetHandle()));
              ASSERT_TRUE(f.dlg->LinkItem(1, c2->GetHandle()));
              EXPECT_EQ(parent->GetListenerCount(LISTENER_TYPE_FOCUS), focusBefore + 1);
              EXPECT_EQ(f.dlg->GetItemIndex(c1), 1);
              EXPECT_EQ(f.dlg->GetItemIndex(c2), 1);
              // The children chain in creation order.
              EXPECT_EQ(f.dlg->GetNextFocusOrder(c1), c2);
              EXPECT_EQ(f.dlg->GetPrevFocusOrder(c2), c1);
              // The first window with the index stays the item itself when
              // its object sorts first; either way it carries index 1.
              EXPECT_EQ(f.dlg->GetItemIndex(f.dlg->GetParentItemWindow(1)), 1);
              EXPECT_FALSE(f.dlg->LinkItem(9, c1->GetHandle()));
              EXPECT_FALSE(WsLines("CWsDialog::LinkItem: fail to get window handle").empty());
            }));
}

// The focus entering an item with linked sub-items goes on to one of them:
// the first-made when it comes from an earlier item, the newest when it
// comes from a later one, skipping disabled ones.
TEST(WsDialog, TheFocusEntersLinkedSubItemsFromEitherSide) {
  struct Case {
    const char* what;
    size_t from;
    int disabled;  // sub-item made disabled, -1 none
    int want;      // sub-item that takes the focus
  };
  const Case cases[] = {{"from above", 0, -1, 0},
                        {"from above past a disabled one", 0, 0, 1},
                        {"from below", 2, -1, 2},
                        {"from below past a disabled one", 2, 2, 1}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                DlgFixture f(3, 200);
                ASSERT_NE(f.dlg, nullptr);
                const std::vector<CWsCheckButton*> subs = f.LinkChecks(1, 3);
                ASSERT_EQ(subs.size(), 3u);
                if (c.disabled >= 0) subs[(size_t)c.disabled]->SetEnable(FALSE);
                Mgr()->_SetFocusWindow(f.items[c.from], __FILE__, __LINE__);
                Mgr()->_SetFocusWindow(f.items[1], __FILE__, __LINE__);
                EXPECT_EQ(f.Focus(), subs[(size_t)c.want]->GetHandle());
                Mgr()->_DestroyWindow(f.main, TRUE, 0, __FILE__, __LINE__);
              }
            }));
}

// Down from the item above and Up from the item below end on a linked
// sub-item of the item they move to (the first-made one going down, the
// newest going up), not on the item itself, which hands its focus on.
TEST(WsDialog, KeyMovesIntoAnItemEndOnItsLinkedSubItem) {
  struct Case {
    const char* what;
    size_t from;
    UINT16 key;
    size_t want;  // sub-item that takes the focus
  };
  const Case cases[] = {{"down from above", 0, VK_HP_DOWN, 0}, {"up from below", 2, VK_HP_UP, 1}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                DlgFixture f(3, 200);
                ASSERT_NE(f.dlg, nullptr);
                std::vector<HWIN> subs;
                for (CWsCheckButton* b : f.LinkChecks(1, 2)) subs.push_back(b->GetHandle());
                ASSERT_EQ(subs.size(), 2u);
                f.Show();
                Mgr()->_SetFocusWindow(f.items[c.from], __FILE__, __LINE__);
                f.Stroke(c.key);
                EXPECT_EQ(f.Focus(), subs[c.want]);
                EXPECT_EQ(f.dlg->GetFocusItemWindow()->GetHandle(), subs[c.want]);
                Mgr()->_DestroyWindow(f.main, TRUE, 0, __FILE__, __LINE__);
              }
            }));
}

// Focusing an item below the view scrolls the item itself into view, also
// when its focus goes on into one of its linked sub-items.
TEST(WsDialog, FocusingAnItemWithSubItemsScrollsTheItemIntoView) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(5);  // item 4 at 160..200, below the 100-pixel view
              ASSERT_NE(f.dlg, nullptr);
              CWsCheckButton* sub = CWsCheckButton::Create(f.items[4], 0, 0, 0, 80, 20);
              ASSERT_NE(sub, nullptr);
              ASSERT_TRUE(f.dlg->LinkItem(14, sub->GetHandle()));
              f.Show();
              EXPECT_TRUE(f.dlg->SetFocusItemWindow(f.Win(f.items[4])));
              EXPECT_EQ(f.Focus(), sub->GetHandle());
              EXPECT_EQ(f.Top(4) + 40, 100);
            }));
}

// Up and Down on a linked sub-item move among the sub-items; past the
// last (first) one the dialog's own navigation goes on from the parent
// item, to the item after (before) it, not back into the group.
TEST(WsDialog, SubItemKeysLeaveTheGroupToTheNeighbouringItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(3, 200);
              ASSERT_NE(f.dlg, nullptr);
              std::vector<HWIN> subs;
              for (CWsCheckButton* b : f.LinkChecks(1, 2)) subs.push_back(b->GetHandle());
              ASSERT_EQ(subs.size(), 2u);
              f.Show();
              Mgr()->_SetFocusWindow(f.items[0], __FILE__, __LINE__);
              f.Stroke(VK_HP_DOWN);
              ASSERT_EQ(f.Focus(), subs[0]);
              // The sub-items' own listeners keep the keys, so the keys go
              // to the dialog's sub-item handler straight.
              auto subKey = [&](UINT16 key) {
                WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, key);
                e.key.hDestWindow = f.Focus();
                EXPECT_TRUE(f.dlg->ChildKeyPressedProc(WindowSetState(), e));
                e = wminput::KeyRecord(EV_KEY_RELEASED, key);
                e.key.hDestWindow = f.Focus();
                EXPECT_TRUE(f.dlg->ChildKeyReleasedProc(WindowSetState(), e));
              };
              subKey(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), subs[1]);
              subKey(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.items[2]);
              f.Stroke(VK_HP_UP);
              EXPECT_EQ(f.Focus(), subs[1]);
              subKey(VK_HP_UP);
              EXPECT_EQ(f.Focus(), subs[0]);
              subKey(VK_HP_UP);
              EXPECT_EQ(f.Focus(), f.items[0]);
            }));
}

// Destroys the window whose press it sees.
class DlgDestroyOnPress : public VEZU::CWmTouchEventAdaptor {
 public:
  BOOL TouchPressed(WmState*, const WmEvent& event) override {
    Mgr()->_DestroyWindow(event.touch.hDestWindow, TRUE, 0, __FILE__, __LINE__);
    return TRUE;
  }
};

// A press whose item goes away while it handles the press sends no
// focus notice (the failure is printed), and the window manager's
// focus-change flag ends cleared.
TEST(WsDialog, APressOnAnItemThatGoesAwaySendsNoFocusNotice) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgDestroyOnPress destroyer;
              DlgFixture f(3);
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              ASSERT_EQ(f.Focus(), f.items[0]);
              ASSERT_TRUE(f.Win(f.items[1])->InsertTouchListener(&destroyer, 1));
              const WmRect a = f.Win(f.items[1])->GetAbsRect();
              wminput::Gesture g;
              g.Down((INT16)(a.x + 200), (INT16)(a.y + a.h / 2));
              Mgr()->SetFocusChangeFlag(TRUE);
              g.Press((INT16)(a.x + 200), (INT16)(a.y + a.h / 2));
              EXPECT_FALSE(Mgr()->IsWindowValid(f.items[1]));
              EXPECT_TRUE(f.Notes(DIALOG_NOTIFY_ITEM_FOCUSED).empty());
              EXPECT_FALSE(WsLines("Cannot send DIALOG_NOTIFY_ITEM_SELECTED notify").empty());
              EXPECT_FALSE(Mgr()->GetTreeInfo(SCREEN_0)->bFocusFlag);
            }));
}

TEST(WsDialog, ATapFocusesAndSelectsTheItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(3);
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              const WmRect a = f.Win(f.items[1])->GetAbsRect();
              wminput::Gesture g;
              g.Tap((INT16)(a.x + 200), (INT16)(a.y + a.h / 2));
              // The press reports the pressed item with the current item's
              // index; the release selects the pressed item's index.
              const std::vector<NotifyRecord> foc = f.Notes(DIALOG_NOTIFY_ITEM_FOCUSED);
              ASSERT_EQ(foc.size(), 1u);
              EXPECT_EQ(foc[0].hSrc, f.items[1]);
              EXPECT_EQ(foc[0].param1, 10u);
              const std::vector<NotifyRecord> sel = f.Notes(DIALOG_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(sel.size(), 1u);
              EXPECT_EQ(sel[0].hDest, f.dlg->GetHandle());
              EXPECT_EQ(sel[0].param1, 11u);
              // A release on the scroll bar selects with index -1.
              wminput::Gesture g2;
              WmEvent e = g2.Next(EV_TOUCH_RELEASED, 236, (INT16)(a.y + 5));
              e.touch.hDestWindow = f.dlg->GetScrollBar();
              EXPECT_TRUE(f.dlg->ItemTouchReleasedProc(WindowSetState(), e));
              const std::vector<NotifyRecord> sel2 = f.Notes(DIALOG_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(sel2.size(), 2u);
              EXPECT_EQ(sel2[1].param1, (ULONG)-1);
            }));
}

TEST(WsDialog, AnEditFieldItemTakesItsLimitAndExchangesText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgTable t;
              DlgCheckAndEditor(t, WINDOW_EDITFIELD, 5);
              DlgFixture f(t);
              ASSERT_NE(f.dlg, nullptr);
              VEZU::CWmWindow* w = f.dlg->GetParentItemWindow(2);
              ASSERT_NE(w, nullptr);
              EXPECT_EQ(w->GetWindowType(), WINDOW_EDITFIELD);
              WsDlgDataExchange load = {FALSE, f.dlg->GetHandle()};
              MCHAR in[] = {'h', 'e', 'l', 'l', 'o', 0};
              f.dlg->DdxText(&load, 2, in, 6);
              WsDlgDataExchange save = {TRUE, f.dlg->GetHandle()};
              MCHAR out[8] = {0};
              f.dlg->DdxText(&save, 2, out, 8);
              EXPECT_EQ(out[0], 'h');
              EXPECT_EQ(out[4], 'o');
              EXPECT_EQ(out[5], 0);
            }));
}

TEST(WsDialog, EditorItemsExchangeTextWithinTheApplicationsBuffer) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (const INT32 type : {WINDOW_EDITFIELD, WINDOW_EDITAREA}) {
                SCOPED_TRACE(type);
                DlgTable t;
                DlgCheckAndEditor(t, type, 20);
                DlgFixture f(t);
                ASSERT_NE(f.dlg, nullptr);
                ASSERT_EQ(f.dlg->GetParentItemWindow(2)->GetWindowType(), type);
                WsDlgDataExchange load = {FALSE, f.dlg->GetHandle()};
                MCHAR in[] = {'h', 'e', 'l', 'l', 'o', 0};
                f.dlg->DdxText(&load, 2, in, 6);
                EXPECT_TRUE(WsLines("DdxText : invalid parameter").empty());
                WsDlgDataExchange save = {TRUE, f.dlg->GetHandle()};
                MCHAR out[8] = {0};
                f.dlg->DdxText(&save, 2, out, 8);
                EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"hello");
                // A buffer of four units gets three characters and the end;
                // the unit behind it stays as it was.
                MCHAR small[5] = {9, 9, 9, 9, 9};
                f.dlg->DdxText(&save, 2, small, 4);
                EXPECT_EQ(small[0], 'h');
                EXPECT_EQ(small[2], 'l');
                EXPECT_EQ(small[3], 0);
                EXPECT_EQ(small[4], 9);
              }
            }));
}

TEST(WsDialog, LayoutReloadShowsTheScrollBarOnlyInScrollMode) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(3, 100, DIALOG_STYLE_NORMAL);
              ASSERT_NE(f.dlg, nullptr);
              const HWIN bar = f.dlg->GetScrollBar();
              // Lower than the maximum area (the parent's rectangle): scroll
              // mode, the bar shows and the borders leave room for it.
              ASSERT_LT(f.dlg->GetWindowRect().h, f.dlg->GetMaxRect().h);
              EXPECT_TRUE(f.dlg->OnReloadLayout());
              EXPECT_EQ(f.Win(bar)->GetWindowVisibility(), WINDOW_STATE_SHOW);
              // As high as the maximum area and no scroll style: hidden, no
              // borders for content as wide as the window.
              WmRect r = f.dlg->GetWindowRect();
              r.h = f.dlg->GetMaxRect().h;
              f.dlg->SetWindowRect(r);
              EXPECT_TRUE(f.dlg->OnReloadLayout());
              EXPECT_EQ(f.Win(bar)->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EXPECT_EQ(f.dlg->GetLeftBorder(), f.dlg->GetRightBorder());
              EXPECT_EQ(f.dlg->GetLeftBorder(), 0);
            }));
}

// A flick and hold upwards slides the page above in 20-pixel frames, each
// shown, and ends on the picture a plain redraw gives.
// Content narrower than the window is centred: with equal borders, or in
// scroll mode leaving the scroll bar's column at the right.
TEST(WsDialog, LayoutReloadCentresNarrowerContent) {
  struct Case {
    const char* what;
    int style;
    bool scroll;
  };
  const Case cases[] = {{"no scroll mode", DIALOG_STYLE_NORMAL, false},
                        {"scroll style", DIALOG_STYLE_SCROLL, true}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                wsdialogtest::DialogRig rig;
                DlgTable t;
                DlgChecks(t, 2);
                const WmRect parent = Mgr()->GetWindow(rig.main)->GetWindowRect();
                const int w = parent.w + 60;
                CWsDialog* d = CWsDialog::Create(rig.main, c.style, t.Get(), 0, 0, w, parent.h,
                                                 DlgNoListeners());
                ASSERT_NE(d, nullptr);
                ASSERT_EQ(d->GetMaxRect().w, parent.w);
                ASSERT_TRUE(d->OnReloadLayout());
                const int thin = WsGetShape(d, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
                const int e = c.scroll ? (w - thin - parent.w) / 2 : (w - parent.w) / 2;
                EXPECT_EQ(d->GetLeftBorder(), c.scroll ? e - thin / 2 : e);
                EXPECT_EQ(d->GetRightBorder(), c.scroll ? e + thin / 2 : e);
                EXPECT_EQ(Mgr()->GetWindow(d->GetScrollBar())->GetWindowVisibility(),
                          c.scroll ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
              }
            }));
}

TEST(WsDialog, AFlickAndHoldSlidesThePageInFrames) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(6);
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              // Up on the first wraps to the last: items at -140 .. 60.
              f.Stroke(VK_HP_UP);
              ASSERT_EQ(f.Top(0), -140);
              WmEvent e = wminput::TouchEvent(EV_TOUCH_FLICK_HOLD, 120, 20).Record();
              e.touch.hDestWindow = f.items[5];
              e.touch.startX = 120;
              e.touch.startY = 60;
              const uint64_t before = PanelUpdateCount();
              EXPECT_TRUE(f.dlg->ItemTouchFlickHeldProc(WindowSetState(), e));
              AdvanceMs(60);
              // The earliest item less than a view above (item 2 at -60)
              // comes to the top: frames at 0, 20, 40 and 60 pixels.
              EXPECT_EQ(f.Top(2), 0);
              EXPECT_GE(PanelUpdateCount() - before, 4u);
              const uint64_t slid = PanelHash();
              Mgr()->_DrawWindow(f.main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(f.main);
              EXPECT_EQ(PanelHash(), slid);
            }));
}

// A flick and hold slides only when it is more vertical than horizontal;
// a hold that hardly moves vertically (|dy| <= 10) slides on in the
// direction of the one before.
TEST(WsDialog, AFlickAndHoldSlidesOnlyVerticallyAndKeepsItsDirection) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgFixture f(6);
              ASSERT_NE(f.dlg, nullptr);
              f.Show();
              auto hold = [&](INT16 dx, INT16 dy) {
                WmEvent e = wminput::TouchEvent(EV_TOUCH_FLICK_HOLD, 100 + dx, 50 + dy).Record();
                e.touch.hDestWindow = f.items[0];
                e.touch.startX = 100;
                e.touch.startY = 50;
                EXPECT_TRUE(f.dlg->ItemTouchFlickHeldProc(WindowSetState(), e));
                AdvanceMs(60);
              };
              hold(40, 20);  // sideways: handed to the item
              EXPECT_EQ(f.Top(0), 0);
              hold(0, 30);  // down: items 2 and 3 (80 pixels) come into view
              EXPECT_EQ(f.Top(0), -80);
              hold(0, 5);  // still down, to the end of the content
              EXPECT_EQ(f.Top(5) + 40, 100);
            }));
}

TEST(WsDialog, Looks) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              DlgTable t;
              t.Add(WINDOW_LABEL, 30, 1, 0, "Ringing")->fgColor = 0xFFFF;
              t.Add(WINDOW_CHECK, 40, 2);
              t.Add(WINDOW_LABEL, 30, 3, 0, "Volume")->fgColor = 0xFFFF;
              t.Add(WINDOW_CHECK, 40, 4);
              t.Add(WINDOW_LABEL, 30, 5, 0, "Vibrate")->fgColor = 0xFFFF;
              t.Add(WINDOW_CHECK, 40, 6);
              DlgFixture f(t, 160, DIALOG_STYLE_SCROLL);
              ASSERT_NE(f.dlg, nullptr);
              const MCHAR on[] = {'O', 'n', 0};
              for (int id : {2, 4, 6})
                static_cast<CWsCheckButton*>(f.dlg->GetParentItemWindow(id))->SetText(on);
              f.dlg->OnReloadLayout();
              f.Show();
              // Down to the last check box: the view scrolls to the end.
              Mgr()->_SetFocusWindow(f.items[1], __FILE__, __LINE__);
              for (int k = 0; k < 5 && f.Focus() != f.dlg->GetLastItem(); ++k) f.Stroke(VK_HP_DOWN);
              EXPECT_EQ(f.Focus(), f.dlg->GetLastItem());
              f.Show();
              SnapPanel("dialog_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/dialog_looks.png"));
            }));
}

}  // namespace
