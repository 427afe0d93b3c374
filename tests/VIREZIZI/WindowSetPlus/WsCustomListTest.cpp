// Tests of the custom list: creation (refused styles, the view and the
// default format it owns), the custom element format and its per-state
// properties, the custom item's fonts (the fallback chain) and bitmaps
// (scaled into small elements, offset in large ones), the element focus
// walked with left and right over the action elements (the ends, elements
// the item lacks, items without action elements) with the element id in
// the focus notification, taps that report the element under the finger
// (-1 for a plain element), the disabled colours of the view, the reset of
// the start item when every item goes, and a golden of the list with a
// focused element.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsCustomList.h"
#include "CWsCustomListItem.h"
#include "CWsCustomListView.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Drives the custom list through its public calls and checks return values, recorded notifications
// and pixels. Most tests run a lambda under RunWidgetRig, build a CustomFixture there and fill it
// with Add, which makes each row from the one shared format. Input then reaches the view either
// directly (Press, OperateLeft, OperateRight) or as touch events (Tap), and the fixture's spy
// holds the notifications that Sent filters by code. Tap needs an earlier Draw, because it reads
// the rectangles of the drawn items. The format test and the font fallback test use no fixture.
std::vector<MCHAR> CustomListText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

// Elements of the test layout: a title (plain), three buttons (action
// elements "call", "message", "mail") and a hidden action element.
constexpr int kCustomListTitle = 0, kCall = 1, kMessage = 2, kHidden = 3, kMail = 4;
// At 40 a row, at most five rows fit in the fixture's list of height 200, so a test that scrolls
// needs more rows than that.
constexpr int kCustomListItemH = 40, kListY = 40;

// Returns -1 when the window cannot be created, the same value the fixture uses for "no main
// window". Otherwise the window has been drawn and shown before its handle is handed out.
HWIN CustomListNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

// A custom list in a new main window, holding the focus, with the test
// layout in its default format; the spy sees its notifications first.
struct CustomFixture {
  // A member, not a local of the constructor, because the list is given its address. Members die
  // after the destructor body, so the spy is still there while the main window is being destroyed.
  NotifySpy spy;
  // Stays -1 until a main window exists; the destructor tests for this value.
  HWIN main = -1;
  // Null when creation failed. The constructor then returns early and leaves view and fmt null
  // too, so tests check list before they use the other two.
  CWsCustomList* list = nullptr;
  CWsCustomListView* view = nullptr;
  // Obtained from the list and not deleted here. Items made by Add share it, so a change to it
  // concerns all of them and not a single row.
  CWsCustomListItemFormat* fmt = nullptr;
  // style goes to the list unchanged. keyOnly selects the normal screen type in place of the touch
  // one, before any window of the fixture is made.
  explicit CustomFixture(int style = 0, bool keyOnly = false) {
    harness::ExpectHeapBlocksLeft();  // the main window's blocks of the window
                                      // core
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    main = CustomListNewMain();
    if (main != -1) Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr);
    // The spy is passed at creation and not registered later, so it is already listening when the
    // list starts to work.
    WsListenerVector app;
    app.push_back(&spy);
    list = CWsCustomList::Create(main, style, 0, kListY, 240, 200, &app);
    if (list == nullptr) return;
    // Items and the view clear to the list's background (not see-through).
    list->SetUseTransparentBgForGC(FALSE);
    view = list->GetCustomView();
    fmt = list->GetItemFormat();
    // Rectangles are relative to the item. Across a row the title covers x 4 to 104, call 110 to
    // 150, message 152 to 192 and mail 196 to 236. The hidden element (194 to 204) overlaps the
    // left end of mail, so a tap meant for mail should land right of 204.
    fmt->AddElement(kCustomListTitle, WmRect{4, 2, 100, 36});
    fmt->AddElement(kCall, WmRect{110, 4, 40, 32});
    fmt->AddElement(kMessage, WmRect{152, 4, 40, 32});
    fmt->AddElement(kHidden, WmRect{194, 4, 10, 32});
    fmt->AddElement(kMail, WmRect{196, 4, 40, 32});
    // The title is left out on purpose: it stays a plain element, which the focus walk passes over
    // and a tap reports as -1.
    for (int id : {kCall, kMessage, kHidden, kMail}) fmt->SetActionElement(id, TRUE);
    // Still an action element, only not shown. This is what lets the walking tests prove that
    // being an action element is not enough to get the focus.
    fmt->SetShowState(kHidden, FALSE);
    // A different colour for each state, so that a drawing shows which state an element was drawn
    // in.
    fmt->SetFontColor(kCustomListTitle, LIST_ITEM_STATE_NORMAL, 0xFFFF);
    fmt->SetFontColor(kCustomListTitle, LIST_ITEM_STATE_SELECTED, 0x07E0);
    fmt->SetFontColor(kCustomListTitle, LIST_ITEM_STATE_FOCUSED, 0xFFE0);
    for (int id : {kCall, kMessage, kMail}) {
      fmt->SetTextAlignment(id, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
      fmt->SetFontColor(id, LIST_ITEM_STATE_NORMAL, 0xC618);
      fmt->SetFontColor(id, LIST_ITEM_STATE_SELECTED, 0xF800);
      fmt->SetFontColor(id, LIST_ITEM_STATE_FOCUSED, 0xF81F);
    }
    Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
  }
  // Does nothing when the main window was not created or is no longer valid, so a test may destroy
  // it itself without a second destruction here.
  ~CustomFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // An item with the title and the given action elements.
  BOOL Add(const char* title, std::initializer_list<int> actions) {
    // A local that is gone when Add returns; from then on tests reach the row through the list and
    // its index.
    CWsCustomListItem item(kCustomListItemH);
    item.SetItemFormat(fmt);
    // The temporary text buffer lives until the end of this statement, so the pointer is good for
    // the length of the call only.
    item.AddElement(kCustomListTitle, CustomListText(title).data());
    for (int id : actions) {
      // An id without a label of its own gets "?". In this layout that is kHidden, so if the
      // hidden element were ever drawn, a question mark would give it away.
      const char* label = id == kCall      ? "Call"
                          : id == kMessage ? "Msg"
                          : id == kMail    ? "Mail"
                                           : "?";
      item.AddElement(id, CustomListText(label).data());
    }
    return list->AddItem(&item);
  }
  void Draw() {
    Mgr()->_DrawWindow(list->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(list->GetHandle());
  }
  void FocusUIOn() {
    // The focus display is switched on as if by a key press, so a matching key record addressed to
    // the list goes along with the request.
    WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
    e.key.hDestWindow = list->GetHandle();
    Mgr()->ChangeFocusUI(list->GetHandle(), FOCUSUI_CHANGE_BY_KEYPRESS, &e);
  }
  BOOL Press(UINT16 keyCode) {
    // Calls the view's key handler directly, past the window manager's dispatch, so the result is
    // the handler's own answer. Clearing the event first keeps stray values out of the fields that
    // are not set here.
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    e.key.type = EV_KEY_PRESSED;
    e.key.keyCode = keyCode;
    e.key.hDestWindow = list->GetHandle();
    return view->KeyPressed(WindowSetState(), e);
  }
  int FocusedItem() {
    // -2 is no possible answer: it tells a call that wrote nothing apart from one that reported
    // -1, no focused item.
    int idx = -2;
    list->GetFocusedItem(&idx);
    return idx;
  }
  // Returns copies in the order they were recorded, so a result stays usable after spy.records is
  // cleared.
  std::vector<NotifyRecord> Sent(UINT16 code) const {
    std::vector<NotifyRecord> out;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) out.push_back(r);
    return out;
  }
  // A tap at (x, y) of item k's rectangle, through the rig's touch input.
  void Tap(int k, int x, int y) {
    // The rectangle comes from the last drawing, so the list must have been drawn before a tap.
    // Offsets larger than the item are allowed and land below it.
    const WmRect r = view->GetDrawnInfo(k).m_rcItemRegion;
    // Converts to screen coordinates by adding the list's absolute origin, the offset of its
    // client area, the item's origin in that area and the offset inside the item. Without the
    // client offset, a list with a border would be hit a little off target.
    const INT16 sx = (INT16)(list->GetAbsRect().x + list->GetClientRect().x + r.x + x);
    const INT16 sy = (INT16)(list->GetAbsRect().y + list->GetClientRect().y + r.y + y);
    wminput::Gesture g;
    // Down, activation and up share one point, so the sequence is a tap and not a drag. The
    // activation has to come between the other two, while the finger is down.
    g.Down(sx, sy);
    wminput::TouchEvent ui(EV_TOUCH_UI_ACTIVATED, sx, sy);
    Touch(ui);
    g.Up(sx, sy);
  }
};

// ---- Creation
// ----------------------------------------------------------------------------------

TEST(WsCustomList, UnsupportedStylesAreRefusedACheckListIsMade) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              EXPECT_STREQ("CWsCustomList", f.list->GetClassName());
              EXPECT_NE(nullptr, f.view);
              EXPECT_NE(nullptr, f.fmt);
              // Both getters must name the same object. The cast gives the pointer the interface's
              // type, adjusting the address if the base needs it.
              EXPECT_EQ(static_cast<CWsListViewInterface*>(f.view), f.list->GetView());
              for (int style : {0x40, 0x8000, 0x100, 0x01000000, 0x08, 0x800000}) {
                // Lines logged earlier count as well, so only the growth is tested: two refused
                // creations in a pass must add exactly two lines.
                const size_t lines = WsLines("style is not supported").size();
                EXPECT_EQ(nullptr, CWsCustomList::Create(f.main, style, 0, 0, 100, 100)) << style;
                // Adding the check style, which is accepted on its own above, must not rescue the
                // refused one. The control class has to refuse by itself as well, without the list
                // class in front of it.
                EXPECT_EQ(nullptr, CWsCustomListCtrl::Create(f.main, style | LISTEX_STYLE_CHECK, 0,
                                                             0, 100, 100))
                    << style;
                EXPECT_EQ(lines + 2, WsLines("CWsListEx::Create: style is not supported.").size());
              }
              // The model alone has no view.
              CWsCustomListCtrl* bare = CWsCustomListCtrl::Create(f.main, 0, 0, 0, 100, 100);
              TASK_ASSERT(ASSERT_NE(nullptr, bare));
              EXPECT_STREQ("CWsCustomListCtrl", bare->GetClassName());
              EXPECT_EQ(nullptr, bare->GetView());
              EXPECT_EQ(-1, bare->GetFocusedElement());
              // Forwarders of a list without its view answer FALSE, 0 or -1.
              CWsListViewInterface* own = f.list->GetView();
              // Takes the view away for a moment to reach the answers given without one. The
              // pointer is kept in own, because the same view has to go back.
              f.list->RegisterView(nullptr);
              EXPECT_FALSE(f.list->ShowItemDivisionLine(TRUE));
              EXPECT_FALSE(f.list->SetDisabledItemTextColor(0x1234));
              EXPECT_EQ(0, f.list->GetDisabledItemTextColor());
              EXPECT_EQ(-1, f.list->GetFirstDrawnItem());
              EXPECT_EQ(-1, f.list->GetTouchPressedItemIndex(5, 5));
              // The view is put back before the fixture is torn down, so the list is destroyed in
              // the state in which it was created.
              f.list->RegisterView(own);
            }));
}

TEST(WsCustomList, CheckListDrawsCheckBoxesGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              // An id the shared layout does not use, since a duplicate would be refused. The box
              // lies where mail would be, but these items are given no mail element.
              constexpr int kBox = 5;
              f.fmt->AddElement(kBox, WmRect{196, 0, 40, kCustomListItemH});
              for (int i = 0; i < 3; i++) {
                CWsCustomListItem item(kCustomListItemH);
                item.SetItemFormat(f.fmt);
                const std::string t = "Option " + std::to_string(i + 1);
                item.AddElement(kCustomListTitle, CustomListText(t.c_str()).data());
                item.AddCheckBox(kBox, LIST_CHECK);
                // Only the middle row is checked, so the picture holds both box states and a state
                // applied to the wrong row would show.
                item.SetCheckState(i == 1 ? LISTEX_CHECK_ON : LISTEX_CHECK_OFF);
                TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(&item)));
              }
              f.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/customlist_check.png"));
            }));
}

// ---- Format and properties
// ---------------------------------------------------------------------

TEST(WsCustomList, FormatGivesEveryElementACustomProperty) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        CWsLibSetDefaultlValue();
        // Taken after the library defaults are set, so blocks those may allocate are not mistaken
        // for a leak of the format. The inner scope below must close before the second count.
        const int before = LiveHeapBlocks();
        {
          CWsCustomListItemFormat fmt;
          EXPECT_TRUE(fmt.AddElement(1, WmRect{1, 2, 3, 4}));
          // A duplicate id is refused and must leave the first property alone: the width read
          // below is still 3, not 1.
          EXPECT_FALSE(fmt.AddElement(1, WmRect{0, 0, 1, 1}));
          EXPECT_FALSE(fmt.AddElement(-2, WmRect{0, 0, 1, 1}));
          CWsCustomListElementProperty* p = fmt.GetCustomProperty(1);
          TASK_ASSERT(ASSERT_NE(nullptr, p));
          EXPECT_EQ(3, p->m_rectElement.w);
          EXPECT_TRUE(p->m_bShow);
          EXPECT_FALSE(p->m_bAction);
          // Index 0 is the normal state, 1 selected and 2 focused. A new property has a font for
          // the normal state only; -1 means no font of its own, which the fallback chain relies
          // on.
          EXPECT_EQ((HFNT)CWsFontConfig::GetGlobalFont(WS_FONT_LIST), p->m_hFont[0]);
          EXPECT_EQ(-1, p->m_hFont[1]);
          EXPECT_EQ(-1, p->m_hFont[2]);
          EXPECT_EQ(CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TEXT), p->m_colorFont[0]);
          EXPECT_EQ(CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_TEXT), p->m_colorFont[2]);
          EXPECT_EQ(257, p->m_textAlignment);
          EXPECT_EQ(0, p->m_ptBitmap[1].x);
          // The one-state font setter touches the normal state only.
          EXPECT_TRUE(fmt.SetFont(1, (HFNT)7));
          HFNT h = 0;
          EXPECT_TRUE(fmt.GetFont(1, h));
          EXPECT_EQ(7, h);
          EXPECT_TRUE(fmt.GetFont(1, LIST_ITEM_STATE_FOCUSED, h));
          EXPECT_EQ(-1, h);
          // Colours and offsets: the one-value setters set every state.
          EXPECT_TRUE(fmt.SetFontColor(1, 0x1234));
          COLOR c = 0;
          EXPECT_TRUE(fmt.GetFontColor(1, LIST_ITEM_STATE_SELECTED, c));
          EXPECT_EQ(0x1234, c);
          EXPECT_TRUE(fmt.SetFontColor(1, LIST_ITEM_STATE_FOCUSED, 0x4321));
          EXPECT_TRUE(fmt.GetFontColor(1, c));
          EXPECT_EQ(0x1234, c);
          EXPECT_TRUE(fmt.SetBitmapPosition(1, WmPoint{3, 4}));
          // Order matters here: the call before wrote (3, 4) to every state, and this one then
          // replaces the normal state only. The getter without a state reads the normal one and
          // gives x 5, while focused still has y 4.
          EXPECT_TRUE(fmt.SetBitmapPosition(1, LIST_ITEM_STATE_NORMAL, WmPoint{5, 6}));
          WmPoint pt{0, 0};
          EXPECT_TRUE(fmt.GetBitmapPosition(1, pt));
          EXPECT_EQ(5, pt.x);
          EXPECT_TRUE(fmt.GetBitmapPosition(1, LIST_ITEM_STATE_FOCUSED, pt));
          EXPECT_EQ(4, pt.y);
          EXPECT_TRUE(fmt.SetTextAlignment(1, WM_ALIGN_RIGHT));
          INT32 a = 0;
          EXPECT_TRUE(fmt.GetTextAlignment(1, a));
          EXPECT_EQ(WM_ALIGN_RIGHT, a);
          // Absent elements and plain properties: FALSE, nothing changed.
          EXPECT_TRUE(fmt.AddElement(2, new CWsListElementProperty(WmRect{0, 0, 5, 5})));
          // Id 2 exists but holds a plain property, id 9 was never added. The custom setters and
          // getters must refuse both alike and not treat the plain one as a custom property.
          for (int id : {2, 9}) {
            EXPECT_FALSE(fmt.SetFont(id, (HFNT)3)) << id;
            EXPECT_FALSE(fmt.GetFontColor(id, c)) << id;
            EXPECT_FALSE(fmt.SetBitmapPosition(id, pt)) << id;
            EXPECT_FALSE(fmt.SetTextAlignment(id, 1)) << id;
            EXPECT_FALSE(fmt.GetTextAlignment(id, a)) << id;
          }
          // Still the value read from element 1: the failed getters did not write to their output.
          EXPECT_EQ(WM_ALIGN_RIGHT, a);
          // Assignment copies everything.
          CWsCustomListElementProperty copy;
          copy = *p;
          EXPECT_EQ(7, copy.m_hFont[0]);
          EXPECT_EQ(0x4321, copy.m_colorFont[2]);
          EXPECT_EQ(6, copy.m_ptBitmap[0].y);
          EXPECT_EQ(4, copy.m_rectElement.h);
        }
        // Also covers the plain property made with new above: nothing here deletes it, so the
        // counts match only if the format released it.
        EXPECT_EQ(before, LiveHeapBlocks());
      }));
}

TEST(WsCustomList, FontsFallBackFromFocusedToSelectedToNormalToTheList) {
  RunInKernel([] {
    CWsCustomListElementProperty p(WmRect{0, 0, 1, 1});
    // The fonts are now {5, -1, -1} and the list's font is passed as 9. For the focused state the
    // search tries index 2, then 1, and ends at index 0 with 5.
    p.m_hFont[0] = 5;
    p.m_hFont[1] = -1;
    p.m_hFont[2] = -1;
    EXPECT_EQ(5, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_FOCUSED, 9));
    p.m_hFont[1] = 6;
    EXPECT_EQ(6, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_FOCUSED, 9));
    EXPECT_EQ(6, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_SELECTED, 9));
    p.m_hFont[2] = 7;
    EXPECT_EQ(7, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_FOCUSED, 9));
    // The fallback runs one way only: the normal state takes 5 although selected has 6 and focused
    // has 7.
    EXPECT_EQ(5, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_NORMAL, 9));
    p.m_hFont[0] = -1;
    p.m_hFont[1] = -1;
    // With {-1, -1, 7} the selected state finds nothing at 1 or 0 and takes the list's 9. It must
    // not pick up the focused state's 7.
    EXPECT_EQ(9, CWsCustomListItem::FontForState(&p, LIST_ITEM_STATE_SELECTED, 9));
  });
}

TEST(WsCustomList, BitmapsScaleIntoSmallElementsAndSitAtTheOffsetInLargeOnes) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              std::vector<COLOR> px(16 * 16, 0xF800);
              WmBitmap bmp{};
              bmp.type = WM_BITMAP_ALLOC_BY_USER;
              bmp.compressType = COMPRESS_NONE;
              bmp.rectW = 16;
              bmp.rectH = 16;
              bmp.bitsPerPixel = 16;
              // The bitmap only points at the pixels, so px has to stay alive and unmoved for as
              // long as bmp is drawn.
              bmp.pBits = px.data();
              constexpr int kSmall = 10, kLarge = 11;
              f.fmt->AddElement(kSmall, WmRect{0, 0, 8, 8});
              f.fmt->AddElement(kLarge, WmRect{50, 0, 40, 40});
              f.fmt->SetBitmapPosition(kLarge, WmPoint{3, 5});
              // Has to follow the setter without a state, which writes every state and would
              // otherwise overwrite this offset.
              f.fmt->SetBitmapPosition(kLarge, LIST_ITEM_STATE_FOCUSED, WmPoint{10, 12});
              CWsCustomListItem item(kCustomListItemH);
              item.SetItemFormat(f.fmt);
              EXPECT_TRUE(item.AddElement(kSmall, &bmp));
              EXPECT_TRUE(item.AddElement(kLarge, &bmp));
              const HGC gc = WmCreateWindowGC(f.list->GetHandle());
              TASK_ASSERT(ASSERT_NE(-1, gc));
              // Reads back through the same graphics context the item is drawn into, so no update
              // of the screen is needed before the check.
              auto px0 = [&](int x, int y) {
                COLOR32 c = 0;
                WmGetPixel(gc, x, y, &c);
                return (COLOR)c;
              };
              WmDrawFilledRect(gc, 0x0000, 0, 0, 240, 100);
              // The height is passed as 0, yet pixels down to y 20 are expected: the item's
              // drawing must not be cut off at this rectangle's height.
              WmRect rc{0, 0, 240, 0};
              EXPECT_TRUE(item.DrawItem(f.list, gc, rc, LIST_ITEM_STATE_NORMAL, 0));
              // Scaled down into 8 x 8.
              EXPECT_EQ(0xF800, px0(7, 7));
              // An unscaled bitmap of 16 x 16 would cover this pixel too, so this is the check
              // that proves the scaling.
              EXPECT_NE(0xF800, px0(8, 8));
              // At the element origin plus the normal offset (3, 5).
              EXPECT_EQ(0xF800, px0(53, 5));
              EXPECT_NE(0xF800, px0(52, 5));
              EXPECT_NE(0xF800, px0(53, 4));
              // The bitmap starts at x 50 + 3 = 53 and y 0 + 5 = 5. Its 16 pixels end at x 68 and
              // y 20, so 69 is the first column outside.
              EXPECT_EQ(0xF800, px0(68, 20));
              EXPECT_NE(0xF800, px0(69, 20));
              // The focused state takes its own offset (the item is
              // plain, so its elements take the item's state).
              WmDrawFilledRect(gc, 0x0000, 0, 0, 240, 100);
              EXPECT_TRUE(item.DrawItem(f.list, gc, rc, LIST_ITEM_STATE_FOCUSED, 0));
              EXPECT_EQ(0xF800, px0(60, 12));
              // The focused bitmap starts at x 50 + 10 = 60. Pixel (59, 12) lies inside the normal
              // placement (53 to 68, 5 to 20), so it would be set if the normal offset were still
              // in use.
              EXPECT_NE(0xF800, px0(59, 12));
              // A plain property draws nothing for a custom item.
              WmRect rcElement{0, 0, 40, 40};
              CWsListElementProperty plain(rcElement);
              // A valid bitmap sits in the normal slot, so the refusal comes from the plain
              // property and not from a missing picture.
              WmBitmap* bitmaps[3] = {&bmp, nullptr, nullptr};
              EXPECT_FALSE(item.DrawBitmap(f.list, gc, rc, LIST_ITEM_STATE_NORMAL, bitmaps,
                                           rcElement, &plain));
              WmDeleteGC(gc);
            }));
}

// ---- Element focus
// --------------------------------------------------------------------------

TEST(WsCustomList, LeftAndRightWalkTheActionElementsOfTheFocusedItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Anna", {kCall, kMail})));  // lacks "message"
              TASK_ASSERT(ASSERT_TRUE(f.Add("Ben", {})));               // no action element
              TASK_ASSERT(ASSERT_TRUE(f.Add("Cleo", {kCall, kMessage, kHidden, kMail})));
              f.Draw();
              WmEvent none;
              std::memset(&none, 0, sizeof none);
              // Calls the walking step itself, without the key handler, so the return value tells
              // whether there was a focused item to walk in.
              auto right = [&] { return f.view->OperateRight(WindowSetState(), none); };
              auto left = [&] { return f.view->OperateLeft(WindowSetState(), none); };
              // Without a focused item there is nothing to walk.
              EXPECT_TRUE(f.list->SetFocusedItem(-1));
              EXPECT_FALSE(right());
              // Focusing an item resets the element focus to the whole item.
              EXPECT_TRUE(f.list->SetFocusedItemElement(2, kMessage));
              // Proves that an element really had the focus; without it the -1 expected after the
              // next call could be left over from the start.
              EXPECT_EQ(kMessage, f.list->GetFocusedElement());
              EXPECT_TRUE(f.list->SetFocusedItem(0));
              EXPECT_EQ(-1, f.list->GetFocusedElement());
              struct Step {
                bool bRight;
                int expect;
              };
              // Item 0: call, (message missing), (hidden), mail, then the whole item.
              for (const Step& s :
                   {Step{true, kCall}, Step{true, kMail}, Step{true, -1}, Step{true, kCall},
                    Step{false, -1}, Step{false, kMail}, Step{false, kCall}, Step{false, -1}}) {
                // The walk is a ring that includes the whole item: right from mail gives -1 and
                // then call again, and left from -1 enters at the far end, at mail. The step never
                // moves on to another item.
                EXPECT_TRUE(s.bRight ? right() : left());
                EXPECT_EQ(s.expect, f.list->GetFocusedElement()) << (s.bRight ? "right" : "left");
                EXPECT_EQ(0, f.FocusedItem());
              }
              // Item 2 has every element: the hidden one is still skipped.
              EXPECT_TRUE(f.list->SetFocusedItem(2));
              for (int expect : {kCall, kMessage, kMail, -1}) {
                EXPECT_TRUE(right());
                EXPECT_EQ(expect, f.list->GetFocusedElement());
              }
              // An item without action elements keeps the whole-item focus.
              EXPECT_TRUE(f.list->SetFocusedItem(1));
              // TRUE although nothing moved: the answer is FALSE without a focused item, not when
              // the item has no element to go to.
              EXPECT_TRUE(right());
              EXPECT_EQ(-1, f.list->GetFocusedElement());
              EXPECT_TRUE(left());
              EXPECT_EQ(-1, f.list->GetFocusedElement());
              // Focusing an element of an item outside the list is refused.
              EXPECT_FALSE(f.list->SetFocusedItemElement(3, kCall));
              // An unknown element id does not make the call fail; the item gets the focus as a
              // whole.
              EXPECT_TRUE(f.list->SetFocusedItemElement(0, -7));
              EXPECT_EQ(-1, f.list->GetFocusedElement());
            }));
}

TEST(WsCustomList, KeysMoveTheElementFocusAndNotifyTheElement) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Anna", {kCall, kMail})));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Ben", {kMessage})));
              f.Draw();
              f.FocusUIOn();
              EXPECT_TRUE(f.list->SetFocusedItem(0));
              // Drops the notifications recorded so far, so that those counted below come from the
              // key presses alone.
              f.spy.records.clear();
              EXPECT_TRUE(f.Press(VK_HP_RIGHT));
              EXPECT_TRUE(f.Press(VK_HP_RIGHT));
              EXPECT_TRUE(f.Press(VK_HP_DOWN));  // the next item, whole
              EXPECT_TRUE(f.Press(VK_HP_LEFT));
              const auto focused = f.Sent(LISTEX_NOTIFY_FOCUSED_ITEM);
              TASK_ASSERT(ASSERT_EQ(4u, focused.size()));
              // Each pair is the item index and the element id, with (ULONG)-1 for the whole item.
              // Down drops the mail focus and takes item 1 as a whole; left then enters that item
              // at its last action element, which is message.
              const ULONG want[4][2] = {{0, kCall}, {0, kMail}, {1, (ULONG)-1}, {1, kMessage}};
              for (size_t i = 0; i < 4; i++) {
                EXPECT_EQ(want[i][0], focused[i].param1) << i;
                EXPECT_EQ(want[i][1], focused[i].param2) << i;
              }
              // Enter selects the item with its focused element.
              EXPECT_TRUE(f.Press(VK_HP_ENTER));
              const auto selected = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
              TASK_ASSERT(ASSERT_EQ(1u, selected.size()));
              EXPECT_EQ(1u, selected[0].param1);
              EXPECT_EQ((ULONG)kMessage, selected[0].param2);
              // A key that changes nothing sends nothing.
              f.spy.records.clear();
              EXPECT_TRUE(f.Press(VK_HP_RIGHT));  // message -> whole item
              EXPECT_TRUE(f.Press(VK_HP_LEFT));   // whole item -> message
              // Item 1 has a single action element, so each press toggles between it and the whole
              // item. Both are real changes, hence two notifications.
              EXPECT_EQ(2u, f.Sent(LISTEX_NOTIFY_FOCUSED_ITEM).size());
              EXPECT_TRUE(f.list->SetFocusedItem(-1));
              f.spy.records.clear();
              EXPECT_FALSE(f.Press(VK_HP_RIGHT));  // no focused item
              EXPECT_TRUE(f.Sent(LISTEX_NOTIFY_FOCUSED_ITEM).empty());
            }));
}

TEST(WsCustomList, FocusedElementGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Anna", {kCall, kMessage, kMail})));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Ben", {kCall, kMessage, kMail})));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Cleo", {kCall})));
              f.FocusUIOn();
              // The middle button of the middle row, so the picture also shows unfocused elements
              // and rows on either side. The focus is set before drawing, otherwise it would not
              // be in the picture.
              EXPECT_TRUE(f.list->SetFocusedItemElement(1, kMessage));
              f.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/customlist_focused_element.png"));
            }));
}

// ---- Touch
// -------------------------------------------------------------------------------------

TEST(WsCustomList, TapsReportTheActionElementUnderTheFinger) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Anna", {kCall, kMessage, kMail})));
              TASK_ASSERT(ASSERT_TRUE(f.Add("Ben", {kCall})));
              f.Draw();
              struct TapCase {
                int item, x, y;
                ULONG element;
              };
              // The title is a plain element: -1; the buttons give their ids.
              const TapCase cases[] = {{0, 20, 20, (ULONG)-1},        {0, 130, 20, (ULONG)kCall},
                                       {0, 170, 20, (ULONG)kMessage}, {0, 220, 20, (ULONG)kMail},
                                       {1, 30, 10, (ULONG)-1},        {1, 120, 10, (ULONG)kCall}};
              for (const TapCase& c : cases) {
                // Cleared for each case, so the single selection expected below can only come from
                // this tap.
                f.spy.records.clear();
                f.Tap(c.item, c.x, c.y);
                const auto sel = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
                TASK_ASSERT(ASSERT_EQ(1u, sel.size()) << c.x);
                EXPECT_EQ((ULONG)c.item, sel[0].param1) << c.x;
                EXPECT_EQ(c.element, sel[0].param2) << c.x;
                // Stays set after a tap that hit an item; the tap below the items at the end must
                // leave it FALSE.
                EXPECT_TRUE(f.view->GetTouchExecuteState());
              }
              // The element test itself: edges inclusive, relative to the item.
              const WmRect r = f.view->GetDrawnInfo(0).m_rcItemRegion;
              // -5 is neither a valid index nor the "none" value, so an output that was not
              // written would show.
              int idx = -5, id = -5;
              // Call starts at (110, 4) and measures 40 x 32, so (150, 36) is its far corner. A
              // test that left out the right and bottom edges would miss the element here.
              EXPECT_TRUE(f.view->GetTouchPressedItemElement(r.x + 150, r.y + 36, idx, id));
              EXPECT_EQ(0, idx);
              EXPECT_EQ(kCall, id);
              EXPECT_EQ(1, f.list->GetTouchPressedItemIndex(r.x + 5, r.y + kCustomListItemH + 5));
              // Below the items: nothing, and nothing is sent.
              f.spy.records.clear();
              EXPECT_FALSE(f.view->GetTouchPressedItemElement(r.x + 5, r.y + 150, idx, id));
              EXPECT_EQ(-1, idx);
              // Measured from item 0, but two rows of 40 end at 80, so y 150 is below both and
              // still within the list's height.
              f.Tap(0, 20, 150);
              EXPECT_TRUE(f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).empty());
              EXPECT_FALSE(f.view->GetTouchExecuteState());
            }));
}

// ---- Colours and reset
// -------------------------------------------------------------------------

TEST(WsCustomList, DisabledItemsTakeTheViewsColours) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              EXPECT_EQ(WsGetColor(f.list, WS_COLOR_LIST_DISABLE),
                        f.list->GetDisabledItemTextColor());
              EXPECT_EQ(WsGetColor(f.list, WS_COLOR_LIST_FOCUS_DISABLE),
                        f.list->GetDisabledItemSelectedTextColor());
              EXPECT_TRUE(f.list->SetDisabledItemTextColor(0x07E0));
              EXPECT_TRUE(f.list->SetDisabledItemSelectedTextColor(0xF81F));
              // The setters are called on the list but must end up in the view's properties, which
              // is where drawing takes these colours from.
              EXPECT_EQ(0x07E0, f.view->GetCustomListViewProperties().m_colorDisabledItemTextColor);
              // A big block of text shows its colour; the colour of a
              // disabled item comes from the view, of an enabled one from
              // its property.
              f.fmt->AddElement(9, WmRect{0, 0, 240, kCustomListItemH});
              f.fmt->SetFontColor(9, 0x001F);
              // A large bold font leaves wide strokes of solid colour, so the count below does not
              // depend on thin or blended edges.
              f.fmt->SetFont(9, WmCreateFont(40, WM_FONT_BOLD));
              const HGC gc = WmCreateWindowGC(f.list->GetHandle());
              TASK_ASSERT(ASSERT_NE(-1, gc));
              // Counts exact matches in a 60 x 40 corner, 2400 pixels. The tests ask for more than
              // 40 of them, which proves the colour without fixing the shape of the letters.
              auto count = [&](COLOR want) {
                int n = 0;
                for (int y = 0; y < kCustomListItemH; y++)
                  for (int x = 0; x < 60; x++) {
                    COLOR32 c = 0;
                    WmGetPixel(gc, x, y, &c);
                    n += (COLOR)c == want;
                  }
                return n;
              };
              struct ColourCase {
                BOOL enabled;
                WsListItemState state;
                COLOR want;
              };
              // All three cases share one property whose colour is 0x001F. Only the enabled item
              // may show it; a disabled one takes 0x07E0 in the normal state and 0xF81F, the
              // colour set for selected disabled text, when focused.
              for (const ColourCase& c : {ColourCase{TRUE, LIST_ITEM_STATE_NORMAL, 0x001F},
                                          ColourCase{FALSE, LIST_ITEM_STATE_NORMAL, 0x07E0},
                                          ColourCase{FALSE, LIST_ITEM_STATE_FOCUSED, 0xF81F}}) {
                CWsCustomListItem item(kCustomListItemH);
                item.SetItemFormat(f.fmt);
                item.AddElement(9, CustomListText("MW").data());
                item.EnableItem(c.enabled);
                // Wipes the text of the case before, whose pixels could otherwise be counted
                // again.
                WmDrawFilledRect(gc, 0x0000, 0, 0, 240, kCustomListItemH);
                WmRect rc{0, 0, 240, 0};
                EXPECT_TRUE(item.DrawItem(f.list, gc, rc, c.state, 0));
                EXPECT_GT(count(c.want), 40) << c.want;
              }
              WmDeleteGC(gc);
            }));
}

TEST(WsCustomList, DeletingEveryItemStartsTheViewAtTheTop) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CustomFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              for (int i = 0; i < 12; i++)
                TASK_ASSERT(ASSERT_TRUE(f.Add(("Row " + std::to_string(i)).c_str(), {kCall})));
              // Twelve rows of 40 are more than the list can show, so it can scroll. Rows 7 to 11
              // make up 200, the list's full height.
              EXPECT_TRUE(f.list->SetStartItem2Draw(7));
              f.Draw();
              EXPECT_NE(0, f.list->GetFirstDrawnItem());
              // The element focus goes with its item, and stays with an item
              // that only moves up.
              EXPECT_TRUE(f.list->SetFocusedItemElement(8, kCall));
              // Removing a row above the focused one shifts item 8 to index 7. The focus must
              // follow the item and not stay at the old index.
              EXPECT_TRUE(f.list->DeleteItem(2));
              EXPECT_EQ(7, f.FocusedItem());
              EXPECT_EQ(kCall, f.list->GetFocusedElement());
              EXPECT_TRUE(f.list->DeleteItem(7));
              EXPECT_EQ(-1, f.list->GetFocusedElement());
              // Ten rows are left after two deletions, so index 8 is valid again. The focus is set
              // anew to show that deleting everything clears it as well.
              EXPECT_TRUE(f.list->SetFocusedItemElement(8, kCall));
              EXPECT_TRUE(f.list->DeleteAllItem());
              EXPECT_EQ(-1, f.list->GetFocusedElement());
              EXPECT_EQ(-1, f.FocusedItem());
              EXPECT_EQ(0, f.view->GetStartItem2Draw());
              EXPECT_EQ(0, f.list->GetAllItemCount());
              // With no items left, 0 is still accepted as the start while 1 is refused, so a
              // caller can reset the list without checking whether it is empty.
              EXPECT_FALSE(f.list->SetStartItem2Draw(1));
              EXPECT_TRUE(f.list->SetStartItem2Draw(0));
              // Drawing the empty list must also get through, with no item left to start from.
              f.Draw();
            }));
}

}  // namespace
