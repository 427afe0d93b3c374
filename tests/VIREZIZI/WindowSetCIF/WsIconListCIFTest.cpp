// Tests of the icon list's flat functions: the table's rows against the
// functions as documented, every row against a dead handle and a window of
// another kind, the wheel-form functions against a plain icon list, the create checks with their
// reports, and the paths where the wrapper itself decides (the wheel's item size, the getters that
// write through the caller's pointer, the rectangles handed over by value, the draw order that is
// accepted and not kept).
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

// The icon list's functions as documented (WsIconListCIF.h), written down
// apart from the rows: name, handle check (QUIET: a handle that is not a
// live icon list gives the value without a report; WHEEL: the same, a
// plain icon list refused as well; FIXED: the value whatever the handle)
// and the failure value or fixed answer.
const char* const kIconCifDocumented = R"(
WsAddIconListItem                   QUIET FALSE
WsAddIconListItemEx                 QUIET FALSE
WsInsertIconListItem                QUIET FALSE
WsSetIconListTextItem               QUIET FALSE
WsSetIconListItem                   QUIET FALSE
WsDeleteIconListItem                QUIET FALSE
WsDeleteAllIconListItems            QUIET FALSE
WsSelectIconListItemIndex           QUIET FALSE
WsGetSelectedIconListItemIndex      QUIET -1
WsGetIconListItemCount              QUIET -1
WsGetIconListStartPos               QUIET -1
WsSetIconListStartPos               QUIET FALSE
WsGetIconListTextItem               QUIET FALSE
WsGetIconListItem                   QUIET FALSE
WsGetIconListDraw2StartPos          QUIET -1
WsSetIconListDraw2StartPos          QUIET FALSE
WsCheckIconListItem                 QUIET FALSE
WsGetIconListItemChecked            QUIET FALSE
WsSetIconListRadio                  QUIET FALSE
WsGetIconListRadio                  QUIET FALSE
WsGetSelectedIconListRadio          QUIET -1
WsSetIconListNumberState            QUIET FALSE
WsGetIconListNumberState            QUIET FALSE
WsSetIconListEnableItem             QUIET FALSE
WsGetIconListItemEnabled            QUIET FALSE
WsSetIconListLeftOption             QUIET FALSE
WsSetIconListEnableLeftOption       QUIET FALSE
WsSetIconListItemTouchSound         QUIET FALSE
WsGetIconListItemRect               QUIET FALSE
WsSetIconListItemSize               QUIET FALSE
WsGetIconListItemSize               QUIET FALSE
WsSetIconListMargin                 QUIET FALSE
WsGetIconListMargin                 QUIET FALSE
WsSetIconListScrollStyle            QUIET FALSE
WsGetIconListScrollStyle            QUIET FALSE
WsSetIconListBitmapPos              QUIET FALSE
WsGetIconListBitmapPos              QUIET FALSE
WsSetIconListRowCount               QUIET FALSE
WsSetIconListColumnCount            QUIET FALSE
WsSetIconListColumnLayout           QUIET FALSE
WsSetIconListDisplayBlankItem       QUIET FALSE
WsSetIconListDynamicItemForm        QUIET FALSE
WsSetIconListItemOrder              FIXED TRUE
WsGetIconListItemOrder              FIXED TRUE
WsSetIconListDetailStyle            QUIET FALSE
WsGetIconListDetailStyle            QUIET FALSE
WsSetIconListBgBitmap               QUIET FALSE
WsGetIconListBgBitmap               QUIET FALSE
WsSetIconListBgType                 QUIET FALSE
WsSetIconListBgDrawState            QUIET FALSE
WsSetIconListBgOpacityLevel         QUIET FALSE
WsSetIconListBitmapAlign            QUIET FALSE
WsSetIconListFocusItemDrawState     QUIET FALSE
WsSetIconListTextAlign              QUIET FALSE
WsGetIconListTextAlign              QUIET FALSE
WsSetIconListItemBgType             QUIET FALSE
WsGetIconListItemBgType             QUIET FALSE
WsSetIconListItemBgBitmap           QUIET FALSE
WsSetIconListItemBgColor            QUIET FALSE
WsGetIconListItemBgColor            QUIET FALSE
WsSetIconListItemOutline            QUIET FALSE
WsSetIconListItemOutlineColor       QUIET FALSE
WsGetIconListItemOutlineColor       QUIET FALSE
WsSetIconListItemTextColor          QUIET FALSE
WsGetIconListItemTextColor          QUIET FALSE
WsSetIconListItemBgColorEx          QUIET FALSE
WsGetIconListItemBgColorEx          QUIET FALSE
WsSetIconListItemOutlineColorEx     QUIET FALSE
WsGetIconListItemOutlineColorEx     QUIET FALSE
WsSetIconListItemTextColorEx        QUIET FALSE
WsGetIconListItemTextColorEx        QUIET FALSE
WsSetIconListItemBgReplacementColor QUIET FALSE
WsGetIconListItemBgReplacementColor QUIET FALSE
WsSetIconListItemReplacementColor   QUIET FALSE
WsGetIconListItemReplacementColor   QUIET FALSE
WsSetIconListItemFontMode           QUIET FALSE
WsSetIconListDefaulttemTextWrap     QUIET FALSE
WsSetIconListDefaultItemTextAction  QUIET FALSE
WsSetIconListDefaultItemTextRect    QUIET FALSE
WsSetIconListItemTextWrap           QUIET FALSE
WsGetIconListItemTextWrap           QUIET FALSE
WsSetIconListItemTextRect           QUIET FALSE
WsGetIconListItemTextRect           QUIET FALSE
WsSetIconListItemTextAction         QUIET FALSE
WsGetIconListItemTextAction         QUIET FALSE
WsSetIconListItemTextBoxPos         WHEEL FALSE
WsSetIconListTextBox                WHEEL FALSE
WsSetIconListArrowStyle             WHEEL FALSE
WsGetIconListArrowStyle             WHEEL FALSE
WsSetIconListArrowBitmap            WHEEL FALSE
)";

std::vector<WsCifTableRow> IconCifRows() {
  return {WS_ICONLIST_CIF_LIST(WS_CIF_TEST_CALL) WS_ICONLIST_CIF_OUT_LIST(WS_CIF_TEST_OUT)
              WS_ICONLIST_CIF_FIXED_LIST(WS_CIF_TEST_FIXED)
                  WS_ICONLIST_CIF_CUSTOM_LIST(WS_CIF_TEST_CUSTOM)};
}

std::u16string IconCifText(const char* s) { return std::u16string(s, s + strlen(s)); }
MCHAR* IconCifM(std::u16string& s) { return reinterpret_cast<MCHAR*>(s.data()); }

}  // namespace

TEST(IconCif, RowsMatchTheDocumentedFunctions) {
  WsCifExpectRowsDocumented(IconCifRows(), kIconCifDocumented);
}

TEST(IconCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN list =
                  WsCreateIconList(main, ICONLIST_STYLE_ICON, 0, 40, 240, 200, nullptr);
              ASSERT_NE(list, -1);
              capture::Reset();
              for (const WsCifTableRow& r : IconCifRows()) {
                // A handle out of range, a dead one, and the main window.
                for (HWIN bad : {(HWIN)-1, (HWIN)998, main})
                  EXPECT_EQ(r.call(bad), r.value) << r.name << " " << bad;
                // The wheel-form functions refuse a plain icon list; the
                // draw order is accepted from any list.
                if (r.check == "WHEEL" || r.check == "FIXED")
                  EXPECT_EQ(r.call(list), r.value) << r.name;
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
