// Tests of the menu box: creation over a main window (registered as its
// popup, items read from a MenuItem array up to its end record, a parent
// that is no window refused); the size and place of the box (a table of
// alignments, the title taking one item off the screen, a secondary box
// beside its item); the focus moves over a table of keys (wrapping, page
// moves, digits); the notification each key sends, seen by an application
// listener; disabled items and the select / radio marks; showing and
// hiding (a box with no shown item, hiding twice); a tap choosing an item;
// goldens of the painted box (golden/menubox_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "appsnd/AppSnd.h"
#include "graphics/WmGrpCore.h"
#include "mediaport/MediaPort.h"
#include "panel/Panel.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;

KnStopReason MenuBoxRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    // The main window's tree lists outlive the body (window objects go at
    // the end of the outermost dispatch).
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

bool MenuBoxSame(const MCHAR* a, const MCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

std::vector<MCHAR> MenuBoxW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// The box's pixel at (x, y) of its window.
COLOR32 MenuBoxPixel(CWsMenuBox* box, int x, int y) {
  const HGC hGC = WmCreateWindowGC(box->GetHandle());
  COLOR32 c = 0;
  WmGetPixel(hGC, x, y, &c);
  WmDeleteGC(hGC);
  return c;
}

// A main window with soft keys and one box over it, the spy in front of the
// box's listeners.
struct MenuBoxRig {
  NotifySpy spy;
  HWIN main = -1;
  CWsMenuBox* box = nullptr;
  MenuItem header[2] = {{0, -1, nullptr, nullptr, 0}, {MENUBOX_MNF_EOM, -1, nullptr, nullptr, 0}};

  explicit MenuBoxRig(INT32 style = MENUBOX_STYLE_NORMAL, WsMenuBoxAlign align = MENUBOX_ALIGN_LEFT,
                      INT32 mainStyle = MAIN_STYLE_SOFTKEY) {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, mainStyle, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    box = NewBox(style, align);
  }
  ~MenuBoxRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  CWsMenuBox* NewBox(INT32 style, WsMenuBoxAlign align = MENUBOX_ALIGN_LEFT) {
    WsListenerVector app;
    app.push_back(&spy);
    return CWsMenuBox::Create(main, style, header, align, &app);
  }
  // Three items in the box, the second cascaded and linked to a new
  // secondary box of two items; the secondary box, or null.
  CWsMenuBox* AddLinkedSecondary() {
    AddItems(3);
    box->CascadeItem(1, TRUE);
    CWsMenuBox* s = NewBox(MENUBOX_STYLE_SECONDARY);
    if (s == nullptr) return nullptr;
    AddItems(2, s);
    return CWsMenuBox::LinkSecondaryMenuBox(box->GetHandle(), 1, s->GetHandle()) ? s : nullptr;
  }
  void AddItems(int n, CWsMenuBox* b = nullptr) {
    if (b == nullptr) b = box;
    for (int i = 0; i < n; ++i)
      b->AddTextItem(MenuBoxW("Item " + std::to_string(i + 1)).data(), 100 + i);
  }
  // Shows the box and switches the window system into focus-UI state.
  void Show(CWsMenuBox* b = nullptr) {
    if (b == nullptr) b = box;
    ASSERT_TRUE(CWsMenuBox::ShowMenuBox(b->GetHandle()));
    // The first key only switches the window system into focus-UI state.
    if (!Mgr()->IsFocusUIState()) Key(EV_KEY_PRESSED, VK_HP_UP);
    ASSERT_TRUE(Mgr()->IsFocusUIState());
  }
  std::vector<NotifyRecord> Notes(HWIN h) const {
    std::vector<NotifyRecord> out;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h && r.hSrc == h) out.push_back(r);
    return out;
  }
  WmRect MainClient() const { return Mgr()->GetWindow(main)->GetClientRect(); }
  // The box's own pixels against a golden.
  ::testing::AssertionResult BoxMatches(const std::string& path) {
    const HGC hGC = WmCreateWindowGC(box->GetHandle());
    const WmRect r = box->GetWindowRect();
    ::testing::AssertionResult res = GcMatches(path, hGC, r.w, r.h);
    WmDeleteGC(hGC);
    return res;
  }
  // Draws and shows the main window (with its children) on the panel.
  void DrawMain() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // Focuses item `pos` and lays the box out, as a drawing would.
  void Focus(int pos) {
    ASSERT_TRUE(box->SelectItem(pos));
    box->ResizeRect(box->GetHandle());
  }
  // A touch handed straight to the box's handlers at a point of the box's
  // own, as the window core hands touches over.
  BOOL Touch(UINT16 type, INT16 x, INT16 y) {
    WmEvent e = wminput::TouchEvent(type, x, y).Record();
    e.touch.hDestWindow = box->GetHandle();
    return type == EV_TOUCH_PRESSED ? box->TouchPressed(WindowSetState(), e)
                                    : box->TouchReleased(WindowSetState(), e);
  }
};

// Runs `body` on a box of three items whose second is linked to a secondary
// box of two (`s`).
KnStopReason MenuBoxRunWithSecondary(const std::function<void(MenuBoxRig&, CWsMenuBox* s)>& body) {
  return MenuBoxRunRig([&] {
    MenuBoxRig t;
    TASK_ASSERT(ASSERT_NE(t.box, nullptr));
    CWsMenuBox* s = t.AddLinkedSecondary();
    TASK_ASSERT(ASSERT_NE(s, nullptr));
    body(t, s);
  });
}

TEST(WsMenuBoxCreate, ABoxRegistersOverItsMainWindow) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              CWsMain* m = CWsMain::GetMainWindow(t.main);
              EXPECT_EQ(WINDOW_MENUBOX, t.box->GetWindowType());
              EXPECT_EQ(1, m->GetPopupReferenceCount());
              EXPECT_EQ(t.box->GetHandle(), m->GetRegisteredPopup(0));
              EXPECT_EQ(MENUBOX_STYLE_NORMAL, t.box->GetStyle());
              EXPECT_EQ(0, t.box->GetItemCount());
              for (int i = 0; i < MENUBOX_BITMAP_COUNT; ++i)
                EXPECT_NE(nullptr, t.box->GetThemeBitmap(i)) << i;
              const HWIN h = t.box->GetHandle();
              WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
              EXPECT_EQ(0, m->GetPopupReferenceCount());
              EXPECT_EQ(0, m->GetRegisteredPopupCount());
            }));
}

TEST(WsMenuBoxCreate, ItemsComeFromTheArrayUpToItsEndRecord) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              MenuItem items[] = {{0, -1, nullptr, nullptr, 0},
                                  {0, -1, nullptr, nullptr, 7},
                                  {0, -1, nullptr, nullptr, 8},
                                  {MENUBOX_MNF_EOM, -1, nullptr, nullptr, 9},
                                  {0, -1, nullptr, nullptr, 10}};
              CWsMenuBox* b =
                  CWsMenuBox::Create(t.main, MENUBOX_STYLE_NORMAL, items, MENUBOX_ALIGN_LEFT);
              TASK_ASSERT(ASSERT_NE(b, nullptr));
              EXPECT_EQ(2, b->GetItemCount());
              EXPECT_EQ(0, b->GetPositionByCommand(7));
              EXPECT_EQ(1, b->GetPositionByCommand(8));
              EXPECT_EQ(-1, b->GetPositionByCommand(9));
            }));
}

TEST(WsMenuBoxCreate, AParentThatIsNoWindowIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              MenuItem items[] = {{0, -1, nullptr, nullptr, 0},
                                  {MENUBOX_MNF_EOM, -1, nullptr, nullptr, 0}};
              EXPECT_EQ(nullptr,
                        CWsMenuBox::Create(777, MENUBOX_STYLE_NORMAL, items, MENUBOX_ALIGN_LEFT));
            }));
}

// ---- Layout -------------------------------------------------------------------------------------

// Width from the body picture (226), height from the borders (11 + 11) and
// the items on screen (50 each); the box stands on the bottom of the main
// window's client area.
TEST(WsMenuBoxLayout, PlacementFollowsTheAlignment) {
  struct Case {
    const char* name;
    WsMenuBoxAlign align;
    std::function<void(CWsMenuBox*)> set;
    int expectX;  // -1: R.w - 226
  };
  const Case cases[] = {
      {"left", MENUBOX_ALIGN_LEFT, nullptr, 0},
      {"center", MENUBOX_ALIGN_CENTER, nullptr, 7},
      {"right", MENUBOX_ALIGN_RIGHT, nullptr, -1},
      {"free", MENUBOX_ALIGN_LEFT, [](CWsMenuBox* b) { b->SetPos(9); }, 9},
      {"bound narrower than the box", MENUBOX_ALIGN_LEFT,
       [](CWsMenuBox* b) {
         const MenuBoxBoundBaseInfo i = {5,  100, MENUBOX_ALIGN_LEFT,
                                         50, -1,  MENUBOX_BOUND_BASE_MODE_NORMAL};
         b->SetBoundBasedInfo(&i);
       },
       5},
      {"bound, right-aligned to the base line", MENUBOX_ALIGN_LEFT,
       [](CWsMenuBox* b) {
         const MenuBoxBoundBaseInfo i = {0,   240, MENUBOX_ALIGN_RIGHT,
                                         236, -1,  MENUBOX_BOUND_BASE_MODE_NORMAL};
         b->SetBoundBasedInfo(&i);
       },
       10},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                MenuBoxRig t(MENUBOX_STYLE_NORMAL, c.align);
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(3);
                if (c.set) c.set(t.box);
                EXPECT_TRUE(t.box->Resize());
                const WmRect r = t.box->GetWindowRect();
                const WmRect R = t.MainClient();
                EXPECT_EQ(226, r.w);
                EXPECT_EQ(11 + 3 * 50 + 11, r.h);
                EXPECT_EQ(R.h - r.h, r.y);
                EXPECT_EQ(c.expectX == -1 ? R.w - 226 : c.expectX, r.x);
                EXPECT_FALSE(t.box->GetItemStore()->GetResizeRect());
              }
            }));
}

TEST(WsMenuBoxLayout, ATitleTakesOneItemOffTheScreen) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(6);
              t.box->Resize();
              EXPECT_EQ(0, t.box->GetShowBaseIndex());
              EXPECT_EQ(3, t.box->GetShowEndIndex());
              EXPECT_EQ(11 + 4 * 50 + 11, t.box->GetWindowRect().h);
              t.box->SetTitle(MenuBoxW("Options").data());
              t.box->Resize();
              EXPECT_EQ(2, t.box->GetShowEndIndex());
              EXPECT_EQ(11 + 3 * 50 + 40 + 11, t.box->GetWindowRect().h);
              const WmRect title = t.box->GetTitleRect();
              EXPECT_EQ(11, title.y);
              EXPECT_EQ(40, title.h);
            }));
}

// A secondary box opens beside its item, overlapping the primary by 24
// pixels and kept WS_SHAPE_LIST_SCROLL_WIDTH from the right edge.
TEST(WsMenuBoxLayout, ASecondaryBoxSitsBesideItsItem) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunWithSecondary([](MenuBoxRig& t, CWsMenuBox* s) {
              EXPECT_EQ(t.box->GetHandle(), s->GetLinkedMenuBox());
              s->Resize();
              const WmRect p = t.box->GetWindowRect();
              const WmRect r = s->GetWindowRect();
              const WmRect R = t.MainClient();
              const int scrollW = WsGetShape(s, WS_SHAPE_LIST_SCROLL_WIDTH);
              EXPECT_EQ(R.w - 226 - scrollW, r.x);  // pulled left off the edge
              // Item 1's top inside the primary, less the secondary top border;
              // a box that would pass the bottom is moved up.
              int y = p.y + 11 + 50 - 11;
              if (y + r.h > R.h) y = R.h - r.h;
              EXPECT_EQ(y, r.y);
            }));
}

// Showing a secondary box redraws the box below it, which no longer holds
// the focus and is drawn dimmed.
TEST(WsMenuBoxLayout, ShowingASecondaryBoxDimsTheBoxBelow) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunWithSecondary([](MenuBoxRig& t, CWsMenuBox* s) {
              TASK_ASSERT(t.Show());
              // A pixel inside the unfocused second item.
              const COLOR32 before = MenuBoxPixel(t.box, 30, 11 + 50 + 5);
              TASK_ASSERT(ASSERT_TRUE(CWsMenuBox::ShowMenuBox(s->GetHandle())));
              EXPECT_EQ(s->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              const COLOR32 after = MenuBoxPixel(t.box, 30, 11 + 50 + 5);
              EXPECT_NE(before, after);
              // Darker in every channel.
              EXPECT_LE((after >> 11) & 0x1F, (before >> 11) & 0x1F);
              EXPECT_LE((after >> 5) & 0x3F, (before >> 5) & 0x3F);
              EXPECT_LE(after & 0x1F, before & 0x1F);
            }));
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST(WsMenuBoxKeys, FocusMovesOverATableOfKeys) {
  struct Case {
    const char* name;
    int items;
    int start;
    UINT16 key;
    int expect;
  };
  const Case cases[] = {
      {"down", 3, 0, VK_HP_DOWN, 1},
      {"down wraps", 3, 2, VK_HP_DOWN, 0},
      {"up wraps", 3, 0, VK_HP_UP, 2},
      {"wheel cw", 3, 1, VK_HP_WHEEL_CW, 2},
      {"side down to the page end", 6, 0, VK_HP_SIDEDOWN, 3},
      {"side down from the page end", 6, 3, VK_HP_SIDEDOWN, 5},
      {"side down wraps on the last", 6, 5, VK_HP_SIDEDOWN, 0},
      {"side up wraps on the first", 6, 0, VK_HP_SIDEUP, 5},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(c.items);
                TASK_ASSERT(t.Show());
                ASSERT_TRUE(t.box->SelectItem(c.start));
                t.box->DrawMenuBoxReDraw();
                t.box->ResizeRect(t.box->GetHandle());
                Key(EV_KEY_PRESSED, c.key);
                EXPECT_EQ(c.expect, t.box->GetShowSelectedItem());
                EXPECT_LE(t.box->GetShowBaseIndex(), c.expect);
                EXPECT_GE(t.box->GetShowEndIndex(), c.expect);
              }
            }));
}

TEST(WsMenuBoxKeys, FlickMovesNeverWrap) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(5);
              t.box->Resize();
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_DOWN_FOR_FLICK);
              EXPECT_EQ(3, t.box->GetShowSelectedItem());
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_DOWN_FOR_FLICK);
              EXPECT_EQ(4, t.box->GetShowSelectedItem());
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_UP_FOR_FLICK);
              EXPECT_EQ(1, t.box->GetShowSelectedItem());
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_UP_FOR_FLICK);
              EXPECT_EQ(0, t.box->GetShowSelectedItem());
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_DOWN_IN_BOUNDARY);
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_UP_IN_BOUNDARY);
              t.box->ChangeMoveSelectItem(MENUBOX_MOVE_UP_IN_BOUNDARY);
              EXPECT_EQ(0, t.box->GetShowSelectedItem());
            }));
}

// Each key's notification to the box's own window, param2 the style word.
TEST(WsMenuBoxKeys, EachKeySendsItsNotification) {
  struct Case {
    const char* name;
    INT32 style;
    int config;
    UINT16 key;
    UINT16 expectCode;
    ULONG expectParam1;
  };
  const Case cases[] = {
      {"clear", MENUBOX_STYLE_NORMAL, 0, VK_HP_CLEAR, MENUBOX_NOTIFY_CLOSE, 0xFFFFFFFFul},
      {"right soft key", MENUBOX_STYLE_NORMAL, 0, VK_HP_RIGHTEASY, MENUBOX_NOTIFY_CLOSE,
       0xFFFFFFFFul},
      {"menu", MENUBOX_STYLE_NORMAL, 0, VK_HP_MENU, MENUBOX_NOTIFY_CLOSE, 0xFFFFFFFFul},
      {"clear on a secondary box", MENUBOX_STYLE_SECONDARY, 0, VK_HP_CLEAR,
       MENUBOX_NOTIFY_SECONDARY_CLOSE, 0xFFFFFFFFul},
      {"end", MENUBOX_STYLE_NORMAL, 0, VK_HP_END, MENUBOX_NOTIFY_END, 0xFFFFFFFFul},
      {"ok", MENUBOX_STYLE_NORMAL, 0, VK_HP_OK, MENUBOX_NOTIFY_ITEM_SELECTED, 100},
      {"left soft key", MENUBOX_STYLE_NORMAL, 0, VK_HP_LEFTEASY, MENUBOX_NOTIFY_ITEM_SELECTED, 100},
      {"digit 3", MENUBOX_STYLE_NORMAL, 0, VK_HP_3, MENUBOX_NOTIFY_ITEM_SELECTED, 102},
      {"left", MENUBOX_STYLE_NORMAL, 0, VK_HP_LEFT, MENUBOX_NOTIFY_LEFT_KEY_PRESSED, 100},
      {"left on a secondary box", MENUBOX_STYLE_SECONDARY, 0, VK_HP_LEFT,
       MENUBOX_NOTIFY_SECONDARY_CLOSE, 100},
      {"left on a secondary box, always notify", MENUBOX_STYLE_SECONDARY,
       MENUBOX_CONFIG_ALWAYS_NOTIFY_LEFTRIGHT_KEY, VK_HP_LEFT, MENUBOX_NOTIFY_LEFT_KEY_PRESSED,
       100},
      {"right on a plain item", MENUBOX_STYLE_NORMAL, 0, VK_HP_RIGHT,
       MENUBOX_NOTIFY_RIGHT_KEY_PRESSED, 100},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                MenuBoxRig t(c.style);
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(4);
                t.box->SetConfiguration(c.config, TRUE);
                TASK_ASSERT(t.Show());
                const HWIN h = t.box->GetHandle();
                t.spy.records.clear();
                Key(EV_KEY_PRESSED, c.key);
                const std::vector<NotifyRecord> notes = t.Notes(h);
                TASK_ASSERT(ASSERT_EQ(1u, notes.size()));
                EXPECT_EQ(c.expectCode, notes[0].code);
                EXPECT_EQ(c.expectParam1, notes[0].param1);
                EXPECT_EQ((ULONG)c.style, notes[0].param2);
              }
            }));
}

// The right key opens a cascaded item only when it is enabled.
TEST(WsMenuBoxKeys, RightKeyOnACascadedItem) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([&] {
              for (BOOL enabled : {TRUE, FALSE}) {
                SCOPED_TRACE(enabled ? "enabled" : "disabled");
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(3);
                t.box->CascadeItem(0, TRUE);
                CWsMenuBox::SetDisabledItemState(t.box->GetHandle(), TRUE);
                t.box->EnableItem(0, enabled);
                TASK_ASSERT(t.Show());
                t.spy.records.clear();
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                const std::vector<NotifyRecord> notes = t.Notes(t.box->GetHandle());
                TASK_ASSERT(ASSERT_EQ(1u, notes.size()));
                EXPECT_EQ(enabled ? MENUBOX_NOTIFY_ITEM_SELECTED : MENUBOX_NOTIFY_RIGHT_KEY_PRESSED,
                          notes[0].code);
                EXPECT_EQ(100u, notes[0].param1);
              }
            }));
}

TEST(WsMenuBoxKeys, DigitsBeyondTheShownItemsOnlyWriteTheRangeLine) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(4);
              TASK_ASSERT(t.Show());
              t.spy.records.clear();
              Key(EV_KEY_PRESSED, VK_HP_SHARP);
              EXPECT_TRUE(t.Notes(t.box->GetHandle()).empty());
              EXPECT_EQ(
                  1u, WsLines("out of show item range: select index= 11 / valid count= 4").size());
            }));
}

TEST(WsMenuBoxKeys, SharpSelectsTheTwelfthShownItem) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(12);
              TASK_ASSERT(t.Show());
              t.spy.records.clear();
              Key(EV_KEY_PRESSED, VK_HP_SHARP);
              const std::vector<NotifyRecord> notes = t.Notes(t.box->GetHandle());
              TASK_ASSERT(ASSERT_EQ(1u, notes.size()));
              EXPECT_EQ(MENUBOX_NOTIFY_ITEM_SELECTED, notes[0].code);
              EXPECT_EQ(111u, notes[0].param1);
              EXPECT_EQ(11, t.box->GetShowSelectedItem());
            }));
}

// Disabled items are left out of the shown list; selecting one fails and
// keeps the focus; the select key moves the radio mark.
TEST(WsMenuBoxKeys, DisabledItemsAndMarks) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(4);
              t.box->EnableItem(1, FALSE);
              EXPECT_TRUE(t.box->SelectItem(2));
              EXPECT_EQ(3, t.box->GetShowItemCount());
              EXPECT_EQ(1, t.box->GetShowSelectedItem());
              EXPECT_EQ(2, t.box->GetSelectedItemIndex());
              EXPECT_FALSE(t.box->SelectItem(1));
              EXPECT_EQ(2, t.box->GetSelectedItemIndex());
              EXPECT_FALSE(t.box->SetItemRadio(1));
              TASK_ASSERT(t.Show());
              TASK_ASSERT(t.Focus(2));
              Key(EV_KEY_PRESSED, VK_HP_OK);
              EXPECT_EQ(2, t.box->GetItemRadio());
              // With disabled items shown, the disabled one is skipped by select.
              CWsMenuBox::SetDisabledItemState(t.box->GetHandle(), TRUE);
              EXPECT_EQ(4, t.box->GetItemCount());
            }));
}

TEST(WsMenuBoxKeys, KeysWaitForAPendingLayoutExceptClearAndEnd) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(3);
              TASK_ASSERT(t.Show());
              t.box->GetItemStore()->RequestResizeRect();
              t.spy.records.clear();
              Key(EV_KEY_PRESSED, VK_HP_DOWN);
              Key(EV_KEY_PRESSED, VK_HP_OK);
              EXPECT_EQ(0, t.box->GetShowSelectedItem());
              EXPECT_TRUE(t.Notes(t.box->GetHandle()).empty());
              Key(EV_KEY_PRESSED, VK_HP_END);
              const std::vector<NotifyRecord> notes = t.Notes(t.box->GetHandle());
              TASK_ASSERT(ASSERT_EQ(1u, notes.size()));
              EXPECT_EQ(MENUBOX_NOTIFY_END, notes[0].code);
            }));
}

// ---- Showing and hiding
// ---------------------------------------------------------------------------

TEST(WsMenuBoxShow, ABoxWithoutShownItemsShowsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(2);
              t.box->EnableItem(0, FALSE);
              t.box->EnableItem(1, FALSE);
              const HWIN h = t.box->GetHandle();
              EXPECT_TRUE(CWsMenuBox::ShowMenuBox(h));
              EXPECT_FALSE(t.box->GetShowMenuStatus());
              EXPECT_FALSE(CWsMenuBox::HideMenuBox(h));  // destroyed, was never visible
              EXPECT_FALSE(Mgr()->IsWindowValid(h));
            }));
}

// A box the application has hidden is not shown.
TEST(WsMenuBoxShow, AHiddenBoxIsNotShown) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(2);
              const HWIN h = t.box->GetHandle();
              Mgr()->SetShowState(h, WINDOW_STATE_HIDE);
              EXPECT_FALSE(CWsMenuBox::ShowMenuBox(h));
              EXPECT_FALSE(t.box->GetShowMenuStatus());
            }));
}

// The open sound plays at the first show and the close sound at the hide,
// unless effect sounds are off, the keypad is silent, or alerts are off
// during a call while the sound service reports a sound state.
TEST(WsMenuBoxShow, OpenAndCloseSoundsFollowTheSoundSettings) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              struct Case {
                int effectsOn, keypadVolume, alertsOnCall;
                UINT32 callState;
                bool sounds;
              } cases[] = {
                  {1, 3, 1, SSM_SNDSTATE_NONE, true},    {1, 3, 0, SSM_SNDSTATE_NONE, true},
                  {1, 3, 1, SSM_SNDSTATE_PLAYING, true}, {1, 3, 0, SSM_SNDSTATE_PLAYING, false},
                  {1, 3, 0, SSM_SNDSTATE_PAUSED, false}, {1, -1, 1, SSM_SNDSTATE_NONE, false},
                  {0, 3, 1, SSM_SNDSTATE_NONE, false},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.effectsOn << " " << c.keypadVolume << " "
                                                << c.alertsOnCall << " " << c.callState);
                _NvTestOverrideInt(NV_SI_MODE_EFFECT_SOUNDS_ON, c.effectsOn);
                _NvTestOverrideInt(NV_SI_MODE_KEYPAD_VOLUME, c.keypadVolume);
                _NvTestOverrideInt(NV_SI_MODE_ALERTS_ON_CALL_ON, c.alertsOnCall);
                MediaPortSetSoundState(SSM_SNDPRIO_CALL, c.callState);
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(2);
                AppSndRecordClear();
                TASK_ASSERT(t.Show());
                EXPECT_TRUE(CWsMenuBox::HideMenuBox(t.box->GetHandle()));
                std::vector<INT32> effects;
                for (const AppSndRecord& r : Sounds())
                  if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND) effects.push_back(r.arg0);
                const std::vector<INT32> expected =
                    c.sounds ? std::vector<INT32>{42, 43} : std::vector<INT32>{};
                EXPECT_EQ(effects, expected);
              }
              _NvTestClearOverrides();
              MediaPortReset();
            }));
}

// A box shown and hidden gives the focus back to the window that held it
// when the box was made, whether effect sounds are on or off.
TEST(WsMenuBoxShow, HidingGivesTheFocusBackToTheWindowThatHeldIt) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              for (int effectsOn : {1, 0}) {
                SCOPED_TRACE(effectsOn);
                _NvTestOverrideInt(NV_SI_MODE_EFFECT_SOUNDS_ON, effectsOn);
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                // The rig's own box came before the check button; a second
                // box is made once the button holds the focus.
                WmManagerDestroyWindow(Mgr(), t.box->GetHandle(), TRUE, FALSE);
                CWsCheckButton* c =
                    CWsCheckButton::Create(t.main, CHECK_STYLE_NORMAL, 10, 40, 100, 30, nullptr);
                TASK_ASSERT(ASSERT_NE(c, nullptr));
                t.DrawMain();
                Mgr()->_SetFocusWindow(c->GetHandle(), __FILE__, __LINE__);
                TASK_ASSERT(ASSERT_EQ(c->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0)));
                t.box = t.NewBox(MENUBOX_STYLE_NORMAL);
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(2);
                TASK_ASSERT(t.Show());
                EXPECT_EQ(t.box->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
                EXPECT_TRUE(CWsMenuBox::HideMenuBox(t.box->GetHandle()));
                EXPECT_EQ(c->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              }
              _NvTestClearOverrides();
            }));
}

TEST(WsMenuBoxShow, HidingTwiceFindsNoWindowTheSecondTime) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(2);
              const HWIN h = t.box->GetHandle();
              TASK_ASSERT(t.Show());
              EXPECT_TRUE(t.box->GetShowMenuStatus());
              EXPECT_EQ(h, Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_TRUE(CWsMenuBox::HideMenuBox(h));
              EXPECT_FALSE(Mgr()->IsWindowValid(h));
              EXPECT_FALSE(CWsMenuBox::HideMenuBox(h));
              EXPECT_EQ(0, CWsMain::GetMainWindow(t.main)->GetPopupReferenceCount());
            }));
}

// The screen's frame buffers (main windows' and planes of their own).
int MenuBoxFrameBuffers() {
  int n = 0;
  for (HGC h = 0; h < WM_GC_COUNT_MAX; ++h)
    if (gpTblGC[h] != nullptr && gpTblGC[h]->bMainFrmbuf) ++n;
  return n;
}

// An open box owns one frame buffer, its full-screen plane, which goes with
// the box. (The box used to make a second one after its overlay state had
// made the first, leaving that one orphaned until the box went.)
TEST(WsMenuBoxShow, AnOpenBoxOwnsOneFrameBuffer) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              const HWIN h = t.box->GetHandle();
              WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
              const int before = MenuBoxFrameBuffers();
              t.box = t.NewBox(MENUBOX_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(3);
              TASK_ASSERT(t.Show());
              EXPECT_EQ(before + 1, MenuBoxFrameBuffers());
              EXPECT_EQ(WINDOW_STATE_OVERLAY_FG_ENABLE, t.box->GetOverlayState());
              EXPECT_EQ(t.box->GetMainFrameGC(), t.box->GetOverlayGC());
              EXPECT_TRUE(gpTblGC[t.box->GetOverlayGC()]->bMainFrmbuf);
              EXPECT_TRUE(CWsMenuBox::HideMenuBox(t.box->GetHandle()));
              EXPECT_EQ(before, MenuBoxFrameBuffers());
            }));
}

// While a primary box is open the main window behind it is dimmed in the
// box's plane, from the box's drawing on: below the indicator bar of a
// main window that has one, over the whole screen of one that has not.
TEST(WsMenuBoxShow, TheMainWindowBehindAnOpenBoxIsDimmed) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              MenuBoxRig t(MENUBOX_STYLE_NORMAL, MENUBOX_ALIGN_LEFT,
                           MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR);
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(3);
              t.DrawMain();
              // The main window's client area in one colour.
              const HGC hGC = WmCreateClientGC(t.main);
              const WmRect c = t.MainClient();
              WmDrawFilledRect(hGC, 0x3A9F, 0, 0, c.w, c.h);
              WmDeleteGC(hGC);
              Mgr()->ShowWindow(t.main);
              TASK_ASSERT(ASSERT_TRUE(CWsMenuBox::ShowMenuBox(t.box->GetHandle())));
              BOOL bGray = FALSE;
              t.box->GetGrayEffect(&bGray);
              EXPECT_TRUE(bGray);
              // A row of the client area above the box: every other pixel
              // black, the rest the main window's colour.
              const uint16_t* px = PanelFrameData();
              const int y = c.y + 10;
              int black = 0, colour = 0;
              for (int x = 0; x < 240; ++x) {
                black += px[y * 240 + x] == 0;
                colour += px[y * 240 + x] == 0x3A9F;
              }
              EXPECT_EQ(120, black);
              EXPECT_EQ(120, colour);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/menubox_dimmed.png"));
            }));
}

// ---- Touch
// ----------------------------------------------------------------------------------------

TEST(WsMenuBoxTouch, ATapChoosesAnItem) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(3);
              TASK_ASSERT(t.Show());
              const INT16 x = 60;
              const INT16 y = 11 + 50 + 25;  // the second item
              t.spy.records.clear();
              t.Touch(EV_TOUCH_PRESSED, x, y);
              EXPECT_EQ(1, t.box->GetShowSelectedItem());
              EXPECT_TRUE(t.Notes(t.box->GetHandle()).empty());
              t.Touch(EV_TOUCH_RELEASED, x, y);
              const std::vector<NotifyRecord> notes = t.Notes(t.box->GetHandle());
              TASK_ASSERT(ASSERT_EQ(1u, notes.size()));
              EXPECT_EQ(MENUBOX_NOTIFY_ITEM_SELECTED, notes[0].code);
              EXPECT_EQ(101u, notes[0].param1);
            }));
}

// A primary box registers its inset rectangle as touch area 1; in landscape
// over a main window with the tool box also area 2, the tool box's strip.
TEST(WsMenuBoxTouch, InLandscapeTheToolBoxStripStaysTouchable) {
  const struct {
    int lcdType;
    INT32 mainStyle;
    BOOL toolBoxArea;
  } cases[] = {
      {1, MAIN_STYLE_SOFTKEY | MAIN_STYLE_TOOLBOX, TRUE},
      {0, MAIN_STYLE_SOFTKEY | MAIN_STYLE_TOOLBOX, FALSE},
      {1, MAIN_STYLE_SOFTKEY, FALSE},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([&] {
              for (const auto& c : cases) {
                MenuBoxRig t(MENUBOX_STYLE_NORMAL, MENUBOX_ALIGN_LEFT, c.mainStyle);
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.AddItems(3);
                TASK_ASSERT(t.Show());
                // Showing a main window puts the LCD's orientation to its own;
                // the box is drawn again once the LCD has turned.
                PhsSetStatus(PS_LCDTYPE, c.lcdType);
                Mgr()->_DrawWindow(t.box->GetHandle(), TRUE, __FILE__, __LINE__);
                EXPECT_TRUE(Mgr()->RemoveTouchArea(t.box->GetHandle(), 1)) << c.lcdType;
                EXPECT_EQ(c.toolBoxArea, Mgr()->RemoveTouchArea(t.box->GetHandle(), 2))
                    << c.lcdType << " " << c.mainStyle;
              }
              PhsSetStatus(PS_LCDTYPE, 0);
            }));
}

TEST(WsMenuBoxTouch, APressInTheBorderStripIsIgnored) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(3);
              TASK_ASSERT(t.Show());
              t.Touch(EV_TOUCH_PRESSED, 2, 11 + 50 + 25);
              EXPECT_EQ(0, t.box->GetShowSelectedItem());
            }));
}

// ---- Painting
// ---------------------------------------------------------------------------------------

TEST(WsMenuBoxDraw, TextsTooLongAreCutWithAnEllipsis) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              const HFNT f = t.box->GetMenuBoxFont(WS_FONT_MENUBOX);
              const std::vector<MCHAR> text = MenuBoxW("A rather long item text");
              INT32 full = 0, h = 0;
              WmGetTextExtent(f, text.data(), &full, &h);
              MCHAR out[MENUBOX_MAX_TEXT_LEN] = {};
              CWsMenuBox::CutText(f, text.data(), full, out);
              EXPECT_TRUE(MenuBoxSame(out, text.data()));  // fits as it is
              CWsMenuBox::CutText(f, text.data(), full / 2, out);
              const int n = WmStrlen(out);
              TASK_ASSERT(ASSERT_GE(n, 1));
              EXPECT_EQ(MENUBOX_ELLIPSIS, out[n - 1]);
              INT32 w = 0;
              WmGetTextExtent(f, out, &w, &h);
              EXPECT_LT(w, full / 2);
              // One more character would not fit.
              std::vector<MCHAR> longer(text.begin(), text.begin() + n);
              longer.back() = text[n - 1];
              longer.push_back(MENUBOX_ELLIPSIS);
              longer.push_back(0);
              WmGetTextExtent(f, longer.data(), &w, &h);
              EXPECT_GE(w, full / 2);
              CWsMenuBox::CutText(f, text.data(), 1, out);
              EXPECT_EQ(MENUBOX_ELLIPSIS, out[0]);
              EXPECT_EQ(0, out[1]);
            }));
}

TEST(WsMenuBoxDraw, NumbersCountTheShownItemsFromOne) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MCHAR out[16] = {};
              EXPECT_TRUE(CWsMenuBox::GetNumberedText(10, out));
              EXPECT_TRUE(MenuBoxSame(out, MenuBoxW("10 ").data()));
            }));
}

// Pixels of a colour in rows y0..y1 of the box.
int MenuBoxPixelsOf(CWsMenuBox* box, COLOR colour, int y0, int y1) {
  const WmRect r = box->GetWindowRect();
  int n = 0;
  for (int y = y0; y < y1 && y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) n += MenuBoxPixel(box, x, y) == colour;
  return n;
}

// In the white theme an unfocused enabled item's text takes system colour
// 150 instead of the menu box's normal text colour, and the items of a box
// being dragged are filled with system colour 151 instead of the normal
// item background.
TEST(WsMenuBoxDraw, TheWhiteThemeDrawsItemsInItsSystemColours) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              const COLOR white = CWsLibGetSysColor(150);
              const COLOR whiteBg = CWsLibGetSysColor(151);
              for (const int theme : {0, 3}) {
                SCOPED_TRACE(theme);
                _NvTestOverrideInt(NV_SI_MY_THEME_STYLE, theme);
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                const COLOR normal = WsGetColor(t.box, WS_COLOR_MENUBOX_NORMAL_ITEM_TEXT);
                TASK_ASSERT(ASSERT_NE(white, normal));
                t.AddItems(2);
                TASK_ASSERT(t.Show());
                EXPECT_TRUE(t.box->DrawMenuBoxReDraw());
                // The second item (unfocused) fills the box's second row.
                EXPECT_EQ(MenuBoxPixelsOf(t.box, white, 11 + 50, 11 + 100) > 0, theme == 3);
                EXPECT_EQ(MenuBoxPixelsOf(t.box, normal, 11 + 50, 11 + 100) > 0, theme != 3);
                // A drag of more than half an item scrolls the box.
                const COLOR bg = WsGetColor(t.box, WS_COLOR_MENUBOX_NORMAL_ITEM_BG);
                TASK_ASSERT(ASSERT_NE(whiteBg, bg));
                auto touch = [&](UINT16 type, INT16 y) {
                  WmEvent e = wminput::TouchEvent(type, 60, y).Record();
                  e.touch.hDestWindow = t.box->GetHandle();
                  return e;
                };
                t.box->TouchIndicated(WindowSetState(), touch(EV_TOUCH_IND, 11 + 25));
                t.box->TouchMoved(WindowSetState(), touch(EV_TOUCH_MOVE, 11 + 25 + 40));
                TASK_ASSERT(ASSERT_TRUE(t.box->IsMovingEnabled()));
                EXPECT_EQ(MenuBoxPixelsOf(t.box, whiteBg, 11, 11 + 100) > 1000, theme == 3);
                EXPECT_EQ(MenuBoxPixelsOf(t.box, bg, 11, 11 + 100) > 1000, theme != 3);
                CWsMenuBox::HideMenuBox(t.box->GetHandle());
              }
              _NvTestClearOverrides();
            }));
}

// A top title stands on the title-top picture of the box's own bitmap file,
// a bottom title on rows of the body picture; with custom colours, or in
// a box without pictures of its own, the title strip is filled.
TEST(WsMenuBoxDraw, TheTitleStandsOnItsPictures) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              struct Case {
                const char* name;
                WsMenuBoxTitlePosition position;
                bool custom;
              } cases[] = {
                  {"top", MENUBOX_TITLE_POSTION_TOP, false},
                  {"bottom", MENUBOX_TITLE_POSTION_BOTTOM, false},
                  {"custom", MENUBOX_TITLE_POSTION_TOP, true},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                MenuBoxRig t;
                TASK_ASSERT(ASSERT_NE(t.box, nullptr));
                t.box->SetTitle(MenuBoxW("Options").data());
                t.box->SetTitlePosition(c.position);
                if (c.custom) t.box->SetTitleBackgroundColor(0x07E0);
                t.AddItems(2);
                TASK_ASSERT(t.Show());
                EXPECT_TRUE(t.box->DrawMenuBoxReDraw());
                // The picture under the title's left end, where no text is.
                const WmRect& r = t.box->GetTitleRect();
                WmBitmap* expected = nullptr;
                int ey = 0;
                if (c.position == MENUBOX_TITLE_POSTION_TOP) {
                  char path[NV_STR_LEN_MAX + 1] = {};
                  NvGetString(NV_SI_WINSET_MENUBOX_BITMAP_FILE, path);
                  expected = _RsrcLoadWindowBitmap(path, MENUBOX_TITLE_TOP_BITMAP_ID);
                  ey = r.y + 5;
                } else {
                  expected = t.box->GetThemeBitmap(MENUBOX_BITMAP_PRIMARY_BODY);
                }
                TASK_ASSERT(ASSERT_NE(expected, nullptr));
                const COLOR32 got = MenuBoxPixel(t.box, r.x + 3, r.y + 5);
                TASK_ASSERT(ASSERT_EQ(16, expected->bitsPerPixel));
                const COLOR32 want =
                    static_cast<const UINT16*>(expected->pBits)[ey * expected->rectW + r.x + 3];
                if (c.position == MENUBOX_TITLE_POSTION_TOP) RsrcFreeBitmap(expected);
                EXPECT_EQ(got, c.custom ? 0x07E0u : want);
                EXPECT_NE(got, WsGetColor(t.box, WS_COLOR_MENUBOX_TITLE_BG));
                CWsMenuBox::HideMenuBox(t.box->GetHandle());
              }
            }));
}

// The frame pictures of an unfocused box are darkened where a 32-bit
// picture has alpha; transparent pixels and 16-bit pictures stay as drawn.
TEST(WsMenuBoxDraw, DarkeningTouchesThePixelsOfA32BitPictureThatHaveAlpha) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              UINT32 pixels[4] = {0x00000000, 0xFFFFFFFF, 0x00FFFFFF, 0x80FFFFFF};
              WmBitmap bmp = {};
              bmp.rectW = 4;
              bmp.rectH = 1;
              bmp.bitsPerPixel = 32;
              bmp.pBits = pixels;
              UINT16 pixels16[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
              WmBitmap bmp16 = bmp;
              bmp16.bitsPerPixel = 16;
              bmp16.pBits = pixels16;
              const HGC hGC = WmCreateWindowGC(t.box->GetHandle());
              WmDrawFilledRect(hGC, 0xFFFF, 0, 0, 8, 2);
              CWsMenuBox::DarkenBitmapBase(hGC, &bmp, 0, 0);
              CWsMenuBox::DarkenBitmapBase(hGC, &bmp16, 0, 1);
              WmDeleteGC(hGC);
              std::vector<bool> darker;
              for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) darker.push_back(MenuBoxPixel(t.box, x, y) != 0xFFFF);
              EXPECT_EQ(darker,
                        (std::vector<bool>{false, true, false, true, false, false, false, false}));
            }));
}

TEST(WsMenuBoxDraw, GoldenBoxWithTitleAndFocus) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t;
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.box->SetTitle(MenuBoxW("Options").data());
              t.AddItems(4);
              t.box->CascadeItem(2, TRUE);
              t.box->SeparateItem(0, TRUE);
              t.box->EnableItem(3, FALSE);
              CWsMenuBox::SetDisabledItemState(t.box->GetHandle(), TRUE);
              t.DrawMain();
              TASK_ASSERT(t.Show());
              Key(EV_KEY_PRESSED, VK_HP_DOWN);
              EXPECT_EQ(t.box->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(1, t.box->GetShowSelectedItem());
              EXPECT_TRUE(t.box->DrawMenuBoxReDraw());
              EXPECT_TRUE(t.BoxMatches(GOLDEN_DIR "/menubox_title_focus.png"));
            }));
}

TEST(WsMenuBoxDraw, GoldenScrollingBoxWithNumbersAndRadio) {
  EXPECT_EQ(KN_STOP_IDLE, MenuBoxRunRig([] {
              MenuBoxRig t(MENUBOX_STYLE_NORMAL, MENUBOX_ALIGN_CENTER);
              TASK_ASSERT(ASSERT_NE(t.box, nullptr));
              t.AddItems(7);
              CWsMenuBox::SetNumStatus(t.box->GetHandle(), TRUE);
              CWsMenuBox::SetRadio(t.box->GetHandle(), TRUE);
              t.box->SetItemRadio(5);
              t.DrawMain();
              TASK_ASSERT(t.Show());
              Key(EV_KEY_PRESSED, VK_HP_UP);  // wraps to the last item
              EXPECT_EQ(6, t.box->GetShowSelectedItem());
              EXPECT_TRUE(t.box->DrawMenuBoxReDraw());
              EXPECT_TRUE(t.BoxMatches(GOLDEN_DIR "/menubox_scroll_numbers.png"));
            }));
}

}  // namespace
