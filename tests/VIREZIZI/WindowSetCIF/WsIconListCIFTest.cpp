// Tests of the icon list's flat functions: every function against a dead
// handle and a window of another kind, the wheel-form functions against a
// plain icon list, the create checks with their reports, and the paths
// where the wrapper itself decides (the wheel's item size, the getters
// that write through the caller's pointer, the rectangles handed over by
// value, the draw order that is accepted and not kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "WsCifTestSupport.h"
#include "WsIconListCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Every function of the table but the create functions, called with the
// handle given and empty arguments, and its answer for a refused handle.
std::vector<WsCifCall> IconCifCalls() {
  return {
      {"WsAddIconListItem",
       [](HWIN h) { return (long)WsAddIconListItem(h, {}, {}, {}, {}, {}, {}, {}, {}, {}); },
       FALSE},
      {"WsAddIconListItemEx",
       [](HWIN h) {
         return (long)WsAddIconListItemEx(h, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
       },
       FALSE},
      {"WsInsertIconListItem",
       [](HWIN h) { return (long)WsInsertIconListItem(h, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); },
       FALSE},
      {"WsSetIconListTextItem", [](HWIN h) { return (long)WsSetIconListTextItem(h, {}, {}); },
       FALSE},
      {"WsSetIconListItem",
       [](HWIN h) { return (long)WsSetIconListItem(h, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); },
       FALSE},
      {"WsDeleteIconListItem", [](HWIN h) { return (long)WsDeleteIconListItem(h, {}); }, FALSE},
      {"WsDeleteAllIconListItems", [](HWIN h) { return (long)WsDeleteAllIconListItems(h); }, FALSE},
      {"WsSelectIconListItemIndex", [](HWIN h) { return (long)WsSelectIconListItemIndex(h, {}); },
       FALSE},
      {"WsGetSelectedIconListItemIndex",
       [](HWIN h) { return (long)WsGetSelectedIconListItemIndex(h); }, -1},
      {"WsGetIconListItemCount", [](HWIN h) { return (long)WsGetIconListItemCount(h); }, -1},
      {"WsGetIconListStartPos", [](HWIN h) { return (long)WsGetIconListStartPos(h); }, -1},
      {"WsSetIconListStartPos", [](HWIN h) { return (long)WsSetIconListStartPos(h, {}); }, FALSE},
      {"WsGetIconListTextItem", [](HWIN h) { return (long)WsGetIconListTextItem(h, {}, {}, {}); },
       FALSE},
      {"WsGetIconListItem",
       [](HWIN h) { return (long)WsGetIconListItem(h, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); },
       FALSE},
      {"WsGetIconListDraw2StartPos", [](HWIN h) { return (long)WsGetIconListDraw2StartPos(h); },
       -1},
      {"WsSetIconListDraw2StartPos", [](HWIN h) { return (long)WsSetIconListDraw2StartPos(h, {}); },
       FALSE},
      {"WsCheckIconListItem", [](HWIN h) { return (long)WsCheckIconListItem(h, {}, {}); }, FALSE},
      {"WsGetIconListItemChecked", [](HWIN h) { return (long)WsGetIconListItemChecked(h, {}, {}); },
       FALSE},
      {"WsSetIconListRadio", [](HWIN h) { return (long)WsSetIconListRadio(h, {}, {}); }, FALSE},
      {"WsGetIconListRadio", [](HWIN h) { return (long)WsGetIconListRadio(h, {}, {}); }, FALSE},
      {"WsGetSelectedIconListRadio", [](HWIN h) { return (long)WsGetSelectedIconListRadio(h); },
       -1},
      {"WsSetIconListNumberState", [](HWIN h) { return (long)WsSetIconListNumberState(h, {}, {}); },
       FALSE},
      {"WsGetIconListNumberState", [](HWIN h) { return (long)WsGetIconListNumberState(h, {}, {}); },
       FALSE},
      {"WsSetIconListEnableItem", [](HWIN h) { return (long)WsSetIconListEnableItem(h, {}, {}); },
       FALSE},
      {"WsGetIconListItemEnabled", [](HWIN h) { return (long)WsGetIconListItemEnabled(h, {}); },
       FALSE},
      {"WsSetIconListLeftOption", [](HWIN h) { return (long)WsSetIconListLeftOption(h, {}); },
       FALSE},
      {"WsSetIconListEnableLeftOption",
       [](HWIN h) { return (long)WsSetIconListEnableLeftOption(h, {}, {}); }, FALSE},
      {"WsSetIconListItemTouchSound",
       [](HWIN h) { return (long)WsSetIconListItemTouchSound(h, {}, {}); }, FALSE},
      {"WsGetIconListItemRect", [](HWIN h) { return (long)WsGetIconListItemRect(h, {}, {}); },
       FALSE},
      {"WsSetIconListItemSize", [](HWIN h) { return (long)WsSetIconListItemSize(h, {}, {}); },
       FALSE},
      {"WsGetIconListItemSize", [](HWIN h) { return (long)WsGetIconListItemSize(h, {}, {}); },
       FALSE},
      {"WsSetIconListMargin", [](HWIN h) { return (long)WsSetIconListMargin(h, {}, {}, {}); },
       FALSE},
      {"WsGetIconListMargin", [](HWIN h) { return (long)WsGetIconListMargin(h, {}, {}, {}); },
       FALSE},
      {"WsSetIconListScrollStyle", [](HWIN h) { return (long)WsSetIconListScrollStyle(h, {}); },
       FALSE},
      {"WsGetIconListScrollStyle", [](HWIN h) { return (long)WsGetIconListScrollStyle(h, {}); },
       FALSE},
      {"WsSetIconListBitmapPos", [](HWIN h) { return (long)WsSetIconListBitmapPos(h, {}, {}); },
       FALSE},
      {"WsGetIconListBitmapPos", [](HWIN h) { return (long)WsGetIconListBitmapPos(h, {}, {}); },
       FALSE},
      {"WsSetIconListRowCount", [](HWIN h) { return (long)WsSetIconListRowCount(h, {}); }, FALSE},
      {"WsSetIconListColumnCount", [](HWIN h) { return (long)WsSetIconListColumnCount(h, {}); },
       FALSE},
      {"WsSetIconListColumnLayout",
       [](HWIN h) { return (long)WsSetIconListColumnLayout(h, {}, {}); }, FALSE},
      {"WsSetIconListDisplayBlankItem",
       [](HWIN h) { return (long)WsSetIconListDisplayBlankItem(h, {}); }, FALSE},
      {"WsSetIconListDynamicItemForm",
       [](HWIN h) { return (long)WsSetIconListDynamicItemForm(h, {}); }, FALSE},
      {"WsSetIconListItemOrder", [](HWIN h) { return (long)WsSetIconListItemOrder(h, {}); }, TRUE},
      {"WsGetIconListItemOrder", [](HWIN h) { return (long)WsGetIconListItemOrder(h, {}); }, TRUE},
      {"WsSetIconListDetailStyle", [](HWIN h) { return (long)WsSetIconListDetailStyle(h, {}); },
       FALSE},
      {"WsGetIconListDetailStyle", [](HWIN h) { return (long)WsGetIconListDetailStyle(h, {}); },
       FALSE},
      {"WsSetIconListBgBitmap", [](HWIN h) { return (long)WsSetIconListBgBitmap(h, {}); }, FALSE},
      {"WsGetIconListBgBitmap", [](HWIN h) { return (long)WsGetIconListBgBitmap(h, {}); }, FALSE},
      {"WsSetIconListBgType", [](HWIN h) { return (long)WsSetIconListBgType(h, {}); }, FALSE},
      {"WsSetIconListBgDrawState", [](HWIN h) { return (long)WsSetIconListBgDrawState(h, {}); },
       FALSE},
      {"WsSetIconListBgOpacityLevel",
       [](HWIN h) { return (long)WsSetIconListBgOpacityLevel(h, {}); }, FALSE},
      {"WsSetIconListBitmapAlign", [](HWIN h) { return (long)WsSetIconListBitmapAlign(h, {}); },
       FALSE},
      {"WsSetIconListFocusItemDrawState",
       [](HWIN h) { return (long)WsSetIconListFocusItemDrawState(h, {}); }, FALSE},
      {"WsSetIconListTextAlign", [](HWIN h) { return (long)WsSetIconListTextAlign(h, {}, {}); },
       FALSE},
      {"WsGetIconListTextAlign", [](HWIN h) { return (long)WsGetIconListTextAlign(h, {}, {}); },
       FALSE},
      {"WsSetIconListItemBgType", [](HWIN h) { return (long)WsSetIconListItemBgType(h, {}); },
       FALSE},
      {"WsGetIconListItemBgType", [](HWIN h) { return (long)WsGetIconListItemBgType(h, {}); },
       FALSE},
      {"WsSetIconListItemBgBitmap",
       [](HWIN h) { return (long)WsSetIconListItemBgBitmap(h, {}, {}); }, FALSE},
      {"WsSetIconListItemBgColor", [](HWIN h) { return (long)WsSetIconListItemBgColor(h, {}, {}); },
       FALSE},
      {"WsGetIconListItemBgColor", [](HWIN h) { return (long)WsGetIconListItemBgColor(h, {}, {}); },
       FALSE},
      {"WsSetIconListItemOutline", [](HWIN h) { return (long)WsSetIconListItemOutline(h, {}, {}); },
       FALSE},
      {"WsSetIconListItemOutlineColor",
       [](HWIN h) { return (long)WsSetIconListItemOutlineColor(h, {}, {}); }, FALSE},
      {"WsGetIconListItemOutlineColor",
       [](HWIN h) { return (long)WsGetIconListItemOutlineColor(h, {}, {}); }, FALSE},
      {"WsSetIconListItemTextColor",
       [](HWIN h) { return (long)WsSetIconListItemTextColor(h, {}, {}); }, FALSE},
      {"WsGetIconListItemTextColor",
       [](HWIN h) { return (long)WsGetIconListItemTextColor(h, {}, {}); }, FALSE},
      {"WsSetIconListItemBgColorEx",
       [](HWIN h) { return (long)WsSetIconListItemBgColorEx(h, {}, {}, {}); }, FALSE},
      {"WsGetIconListItemBgColorEx",
       [](HWIN h) { return (long)WsGetIconListItemBgColorEx(h, {}, {}, {}); }, FALSE},
      {"WsSetIconListItemOutlineColorEx",
       [](HWIN h) { return (long)WsSetIconListItemOutlineColorEx(h, {}, {}, {}); }, FALSE},
      {"WsGetIconListItemOutlineColorEx",
       [](HWIN h) { return (long)WsGetIconListItemOutlineColorEx(h, {}, {}, {}); }, FALSE},
      {"WsSetIconListItemTextColorEx",
       [](HWIN h) { return (long)WsSetIconListItemTextColorEx(h, {}, {}); }, FALSE},
      {"WsGetIconListItemTextColorEx",
       [](HWIN h) { return (long)WsGetIconListItemTextColorEx(h, {}, {}); }, FALSE},
      {"WsSetIconListItemBgReplacementColor",
       [](HWIN h) { return (long)WsSetIconListItemBgReplacementColor(h, {}, {}, {}); }, FALSE},
      {"WsGetIconListItemBgReplacementColor",
       [](HWIN h) { return (long)WsGetIconListItemBgReplacementColor(h, {}, {}, {}); }, FALSE},
      {"WsSetIconListItemReplacementColor",
       [](HWIN h) { return (long)WsSetIconListItemReplacementColor(h, {}, {}, {}); }, FALSE},
      {"WsGetIconListItemReplacementColor",
       [](HWIN h) { return (long)WsGetIconListItemReplacementColor(h, {}, {}, {}); }, FALSE},
      {"WsSetIconListItemFontMode",
       [](HWIN h) { return (long)WsSetIconListItemFontMode(h, {}, {}, {}); }, FALSE},
      {"WsSetIconListDefaulttemTextWrap",
       [](HWIN h) { return (long)WsSetIconListDefaulttemTextWrap(h, {}); }, FALSE},
      {"WsSetIconListDefaultItemTextAction",
       [](HWIN h) { return (long)WsSetIconListDefaultItemTextAction(h, {}); }, FALSE},
      {"WsSetIconListDefaultItemTextRect",
       [](HWIN h) { return (long)WsSetIconListDefaultItemTextRect(h, {}); }, FALSE},
      {"WsSetIconListItemTextWrap",
       [](HWIN h) { return (long)WsSetIconListItemTextWrap(h, {}, {}); }, FALSE},
      {"WsGetIconListItemTextWrap",
       [](HWIN h) { return (long)WsGetIconListItemTextWrap(h, {}, {}); }, FALSE},
      {"WsSetIconListItemTextRect",
       [](HWIN h) { return (long)WsSetIconListItemTextRect(h, {}, {}); }, FALSE},
      {"WsGetIconListItemTextRect",
       [](HWIN h) { return (long)WsGetIconListItemTextRect(h, {}, {}); }, FALSE},
      {"WsSetIconListItemTextAction",
       [](HWIN h) { return (long)WsSetIconListItemTextAction(h, {}, {}); }, FALSE},
      {"WsGetIconListItemTextAction",
       [](HWIN h) { return (long)WsGetIconListItemTextAction(h, {}, {}); }, FALSE},
      {"WsSetIconListItemTextBoxPos",
       [](HWIN h) { return (long)WsSetIconListItemTextBoxPos(h, {}); }, FALSE},
      {"WsSetIconListTextBox", [](HWIN h) { return (long)WsSetIconListTextBox(h, {}, {}, {}); },
       FALSE},
      {"WsSetIconListArrowStyle", [](HWIN h) { return (long)WsSetIconListArrowStyle(h, {}); },
       FALSE},
      {"WsGetIconListArrowStyle", [](HWIN h) { return (long)WsGetIconListArrowStyle(h, {}); },
       FALSE},
      {"WsSetIconListArrowBitmap",
       [](HWIN h) { return (long)WsSetIconListArrowBitmap(h, {}, {}, {}, {}); }, FALSE},
  };
}

const std::vector<std::string> kIconCifWheelOnly = {
    "WsSetIconListItemTextBoxPos", "WsSetIconListTextBox", "WsSetIconListArrowStyle",
    "WsGetIconListArrowStyle", "WsSetIconListArrowBitmap"};

std::u16string IconCifText(const char* s) { return std::u16string(s, s + strlen(s)); }
MCHAR* IconCifM(std::u16string& s) { return reinterpret_cast<MCHAR*>(s.data()); }

}  // namespace

TEST(IconCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN list =
                  WsCreateIconList(main, ICONLIST_STYLE_ICON, 0, 40, 240, 200, nullptr);
              ASSERT_NE(list, -1);
              capture::Reset();
              const std::vector<WsCifCall> calls = IconCifCalls();
              EXPECT_EQ(calls.size(), 90u);
              for (const WsCifCall& c : calls) {
                // A handle out of range, a dead one, and the main window.
                for (HWIN bad : {(HWIN)-1, (HWIN)998, main})
                  EXPECT_EQ(c.call(bad), c.failure) << c.name << " " << bad;
                const bool wheelOnly = std::find(kIconCifWheelOnly.begin(), kIconCifWheelOnly.end(),
                                                 c.name) != kIconCifWheelOnly.end();
                if (wheelOnly) {
                  EXPECT_EQ(c.call(list), FALSE) << c.name;
                }
              }
              EXPECT_TRUE(capture::Reports().empty());
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(IconCif, CreationChecksParentStyleAndSizeInThisOrder) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              capture::ExpectReports(ASSERTION_REQUIRE);
              struct Refused {
                HWIN parent;
                INT32 style;
                int w, h;
                const char* expression;
              };
              const Refused refused[] = {
                  {998, ICONLIST_STYLE_ICON, 240, 100, "__WsVerifyWindow(hWinParent)"},
                  {main, ICONLIST_STYLE_ICON | ICONLIST_STYLE_CHECK, 240, 100,
                   "( iconListStyle == ICONLIST_STYLE_NORMAL )"},
                  {main, 0, 240, 100, "( iconListStyle == ICONLIST_STYLE_NORMAL )"},
                  {main, ICONLIST_STYLE_EFFECT_ILV, 240, 100, "ICONLIST_STYLE_SUBICONLIST"},
                  // The width is looked at before the height.
                  {main, ICONLIST_STYLE_ICON, 0, 0, "( rectW > WINDOWSET_WIDTH_MIN )"},
                  {main, ICONLIST_STYLE_ICON, 240, 0, "( rectH > WINDOWSET_HEIGHT_MIN )"},
              };
              for (const Refused& r : refused) {
                capture::Reset();
                EXPECT_EQ(WsCreateIconList(r.parent, r.style, 0, 40, r.w, r.h, nullptr), -1);
                const std::vector<capture::Report> reports = capture::Reports();
                ASSERT_EQ(reports.size(), 1u) << r.expression;
                EXPECT_NE(reports[0].expression.find(r.expression), std::string::npos)
                    << reports[0].expression;
                EXPECT_NE(reports[0].file.find("WsIconListCIF"), std::string::npos);
              }
              capture::Reset();
              EXPECT_EQ(WsCreateIconList(998, ICONLIST_STYLE_ICON, 0, 40, 240, 100, nullptr), -1);
              EXPECT_EQ(capture::Reports()[0].message, "hWinParent=998\n");
              // Each single style is accepted; the wheel style makes the wheel form.
              for (INT32 style : {ICONLIST_STYLE_NORMAL, ICONLIST_STYLE_TOOLBOX,
                                  ICONLIST_STYLE_ICON, ICONLIST_STYLE_CHECK, ICONLIST_STYLE_RADIO,
                                  ICONLIST_STYLE_NUMBER, ICONLIST_STYLE_ITEM_TEXT,
                                  ICONLIST_STYLE_SUBICONLIST, ICONLIST_STYLE_PICTBRIDGE}) {
                const HWIN h = WsCreateIconList(main, style, 0, 40, 240, 100, nullptr);
                ASSERT_NE(h, -1) << style;
                EXPECT_EQ(dynamic_cast<CWsIconListWheel*>(Mgr()->GetWindow(h)), nullptr);
                Mgr()->_DestroyWindow(h, TRUE, 0, __FILE__, __LINE__);
              }
              const HWIN wheel =
                  WsCreateIconList(main, ICONLIST_STYLE_WHEELLIST, 0, 40, 240, 100, nullptr);
              ASSERT_NE(wheel, -1);
              EXPECT_NE(dynamic_cast<CWsIconListWheel*>(Mgr()->GetWindow(wheel)), nullptr);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(IconCif, ItemsAndSettingsGoThroughToTheListAndBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN h = WsCreateIconList(main, ICONLIST_STYLE_CHECK, 0, 40, 240, 200, nullptr);
              ASSERT_NE(h, -1);
              CWsIconList* list = dynamic_cast<CWsIconList*>(Mgr()->GetWindow(h));
              ASSERT_NE(list, nullptr);
              std::u16string a = IconCifText("Alpha"), b = IconCifText("Beta");
              WmPoint pt = {3, 4};
              WmBitmap bm = {};
              EXPECT_TRUE(WsAddIconListItem(h, IconCifM(a), &pt, &bm, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr));
              EXPECT_TRUE(WsAddIconListItemEx(h, IconCifM(b), nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, &bm, &bm));
              EXPECT_TRUE(WsInsertIconListItem(h, 0, IconCifM(b), nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr));
              EXPECT_EQ(WsGetIconListItemCount(h), 3);
              MCHAR text[ICONLIST_TEXT_LENGTH] = {};
              EXPECT_TRUE(WsGetIconListTextItem(h, 1, text, 16));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), a);
              // The item's icon point and bitmap come back through GetIconListItem.
              WmPoint p1 = {}, p2 = {}, p3 = {}, p4 = {};
              WmBitmap *b1 = nullptr, *b2 = nullptr, *b3 = nullptr, *b4 = nullptr;
              EXPECT_TRUE(WsGetIconListItem(h, 1, text, &p1, &b1, &p2, &b2, &p3, &b3, &p4, &b4));
              EXPECT_EQ(p1.x, 3);
              EXPECT_EQ(p1.y, 4);
              EXPECT_EQ(b1, &bm);
              EXPECT_TRUE(WsCheckIconListItem(h, 2, TRUE));
              BOOL checked = FALSE;
              EXPECT_TRUE(WsGetIconListItemChecked(h, 2, &checked));
              EXPECT_TRUE(checked);
              EXPECT_TRUE(WsSelectIconListItemIndex(h, 2));
              EXPECT_EQ(WsGetSelectedIconListItemIndex(h), 2);

              // Getters the list answers by value are written through the
              // caller's pointer; a null pointer is refused.
              EXPECT_TRUE(WsSetIconListScrollStyle(h, ICONLIST_SCROLL_HORIZONTAL));
              int scroll = -5;
              EXPECT_TRUE(WsGetIconListScrollStyle(h, &scroll));
              EXPECT_EQ(scroll, ICONLIST_SCROLL_HORIZONTAL);
              EXPECT_FALSE(WsGetIconListScrollStyle(h, nullptr));
              EXPECT_TRUE(WsSetIconListBgBitmap(h, &bm));
              WmBitmap* bg = nullptr;
              EXPECT_TRUE(WsGetIconListBgBitmap(h, &bg));
              EXPECT_EQ(bg, &bm);
              EXPECT_FALSE(WsGetIconListBgBitmap(h, nullptr));
              EXPECT_TRUE(WsSetIconListItemBgType(h, ICONLIST_BG_STYLE_BITMAP));
              WsIconListBgType itemBg = ICONLIST_BG_STYLE_NOMAL;
              EXPECT_TRUE(WsGetIconListItemBgType(h, &itemBg));
              EXPECT_EQ(itemBg, ICONLIST_BG_STYLE_BITMAP);
              int detail = 0;
              EXPECT_TRUE(WsGetIconListDetailStyle(h, &detail));
              EXPECT_EQ(detail, ICONLIST_STYLE_CHECK);
              EXPECT_FALSE(WsGetIconListDetailStyle(h, nullptr));
              // Text wrap and action travel in the flat interface's own types.
              EXPECT_TRUE(WsSetIconListItemTextWrap(h, 0, (WmTextWrap)2));
              WmTextWrap wrap = (WmTextWrap)0;
              EXPECT_TRUE(WsGetIconListItemTextWrap(h, 0, &wrap));
              EXPECT_EQ((int)wrap, 2);
              EXPECT_FALSE(WsGetIconListItemTextWrap(h, 0, nullptr));
              EXPECT_TRUE(WsSetIconListItemTextAction(h, 0, WM_ACTION_SLIDING_LEFT));
              WmAction action = 0;
              EXPECT_TRUE(WsGetIconListItemTextAction(h, 0, &action));
              EXPECT_EQ(action, WM_ACTION_SLIDING_LEFT);
              // A rectangle given by value reaches the item as it was.
              EXPECT_TRUE(WsSetIconListItemTextRect(h, 1, WmRect{5, 6, 70, 20}));
              WmRect rc = {};
              EXPECT_TRUE(WsGetIconListItemTextRect(h, 1, &rc));
              EXPECT_EQ(rc.x, 5);
              EXPECT_EQ(rc.y, 6);
              EXPECT_EQ(rc.w, 70);
              EXPECT_EQ(rc.h, 20);
              // The draw order is accepted and not kept; the getter leaves its
              // argument alone.
              EXPECT_TRUE(WsSetIconListItemOrder(h, 3));
              WsIconListItemDrawOrder order = 77;
              EXPECT_TRUE(WsGetIconListItemOrder(h, &order));
              EXPECT_EQ(order, 77);
              EXPECT_TRUE(WsDeleteIconListItem(h, 0));
              EXPECT_TRUE(WsDeleteAllIconListItems(h));
              EXPECT_EQ(WsGetIconListItemCount(h), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(IconCif, TheWheelFormTakesItsOwnItemSizeAndArrowStyle) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN wheel =
                  WsCreateIconList(main, ICONLIST_STYLE_WHEELLIST, 0, 40, 240, 100, nullptr);
              const HWIN grid =
                  WsCreateIconList(main, ICONLIST_STYLE_ICON, 0, 140, 240, 100, nullptr);
              ASSERT_NE(wheel, -1);
              ASSERT_NE(grid, -1);
              CWsIconList* g = dynamic_cast<CWsIconList*>(Mgr()->GetWindow(grid));
              EXPECT_TRUE(WsSetIconListItemSize(grid, 50, 60));
              int w = 0, hgt = 0;
              EXPECT_TRUE(WsGetIconListItemSize(grid, &w, &hgt));
              EXPECT_EQ(w, 50);
              EXPECT_EQ(hgt, 60);
              EXPECT_EQ(g->GetColumnCount(), 240 / (g->GetProperty().m_leftMargin + 50));
              // The wheel keeps room for its arrows beside the row.
              CWsIconList* wl = dynamic_cast<CWsIconList*>(Mgr()->GetWindow(wheel));
              EXPECT_TRUE(WsSetIconListItemSize(wheel, 40, 44));
              EXPECT_TRUE(WsGetIconListItemSize(wheel, &w, &hgt));
              EXPECT_EQ(w, 40);
              EXPECT_EQ(hgt, 44);
              EXPECT_LT(wl->GetColumnCount(),
                        wl->GetClientRect().w / (wl->GetProperty().m_leftMargin + 40));
              EXPECT_TRUE(WsSetIconListArrowStyle(wheel, ICONLIST_ARROW_UPDOWN));
              WsIconListArrowStyle style = ICONLIST_ARROW_LEFTRIGHT;
              EXPECT_TRUE(WsGetIconListArrowStyle(wheel, &style));
              EXPECT_EQ(style, ICONLIST_ARROW_UPDOWN);
              EXPECT_FALSE(WsGetIconListArrowStyle(wheel, nullptr));
              done = true;
            }));
  EXPECT_TRUE(done);
}
