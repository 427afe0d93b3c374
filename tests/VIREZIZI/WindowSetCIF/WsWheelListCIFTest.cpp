// Tests of the wheel list's flat functions: every function against a dead
// handle and a window of another kind, the tab functions against a wheel
// list of another style, creation, pages added and turned by handle, the
// getters that convert into the flat interface's types, the application's
// event map handed to every page, and the two event callbacks that do
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CWsSimple.h"
#include "WsCifTestSupport.h"
#include "WsTestRig.h"
#include "WsWheelListCIF.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Every function of the table but the create functions and the callbacks,
// called with the handle given and empty arguments, and its answer for a
// refused handle.
std::vector<WsCifCall> WheelCifCalls() {
  // Each {} becomes a null pointer, a zero index or a zero-valued enum, so a call gives the
  // function nothing to work with beyond the handle. The casts to long let BOOL, int and HWIN
  // answers share one failure column: FALSE where the function answers success, -1 where it
  // answers an index, a handle, a count or a height. A row added here also changes the size the
  // first test checks.
  return {
      {"WsAddWheelListItem", [](HWIN h) { return (long)WsAddWheelListItem(h, {}, {}); }, FALSE},
      {"WsInsertWheelListItem", [](HWIN h) { return (long)WsInsertWheelListItem(h, {}, {}, {}); },
       FALSE},
      {"WsDeleteAllWheelListItems", [](HWIN h) { return (long)WsDeleteAllWheelListItems(h); },
       FALSE},
      {"WsDeleteWheelListItem", [](HWIN h) { return (long)WsDeleteWheelListItem(h, {}); }, FALSE},
      {"WsSelectWheelListItem", [](HWIN h) { return (long)WsSelectWheelListItem(h, {}); }, FALSE},
      {"WsGetSelectedWheelListItemIndex",
       [](HWIN h) { return (long)WsGetSelectedWheelListItemIndex(h); }, -1},
      {"WsGetSelectedWheelListItemHandle",
       [](HWIN h) { return (long)WsGetSelectedWheelListItemHandle(h); }, -1},
      {"WsGetWheelListItemHandle", [](HWIN h) { return (long)WsGetWheelListItemHandle(h, {}); },
       -1},
      {"WsGetWheelListItemCount", [](HWIN h) { return (long)WsGetWheelListItemCount(h); }, -1},
      {"WsSetWheelListItemIcon", [](HWIN h) { return (long)WsSetWheelListItemIcon(h, {}, {}); },
       FALSE},
      {"WsGetWheelListItemIcon", [](HWIN h) { return (long)WsGetWheelListItemIcon(h, {}, {}); },
       FALSE},
      {"WsGetWheelListItemTitle", [](HWIN h) { return (long)WsGetWheelListItemTitle(h, {}, {}); },
       FALSE},
      {"WsSetWheelListItemTitle", [](HWIN h) { return (long)WsSetWheelListItemTitle(h, {}, {}); },
       FALSE},
      {"WsGetWheelListFolderBitmap", [](HWIN h) { return (long)WsGetWheelListFolderBitmap(h, {}); },
       FALSE},
      {"WsSetWheelListFolderBitmap", [](HWIN h) { return (long)WsSetWheelListFolderBitmap(h, {}); },
       FALSE},
      {"WsGetWheelListFolderBitmapByIndex",
       [](HWIN h) { return (long)WsGetWheelListFolderBitmapByIndex(h, {}, {}, {}); }, FALSE},
      {"WsSetWheelListFolderBitmapByIndex",
       [](HWIN h) { return (long)WsSetWheelListFolderBitmapByIndex(h, {}, {}, {}); }, FALSE},
      {"WsGetWheelListArrowStyle", [](HWIN h) { return (long)WsGetWheelListArrowStyle(h, {}, {}); },
       FALSE},
      {"WsSetWheelListArrowStyle", [](HWIN h) { return (long)WsSetWheelListArrowStyle(h, {}, {}); },
       FALSE},
      {"WsSetWheelListArrow", [](HWIN h) { return (long)WsSetWheelListArrow(h, {}); }, FALSE},
      {"WsGetWheelListArrow", [](HWIN h) { return (long)WsGetWheelListArrow(h, {}); }, FALSE},
      {"WsSetWheelListDisplayTitle", [](HWIN h) { return (long)WsSetWheelListDisplayTitle(h, {}); },
       FALSE},
      {"WsGetWheelListTitlePosition",
       [](HWIN h) { return (long)WsGetWheelListTitlePosition(h, {}); }, FALSE},
      {"WsSetWheelListTitlePosition",
       [](HWIN h) { return (long)WsSetWheelListTitlePosition(h, {}); }, FALSE},
      {"WsSetWheelListWheelAreaHeight",
       [](HWIN h) { return (long)WsSetWheelListWheelAreaHeight(h, {}); }, FALSE},
      {"WsGetWheelListWheelAreaHeight",
       [](HWIN h) { return (long)WsGetWheelListWheelAreaHeight(h); }, -1},
      {"WsSetWheelListWheelBgBitmap",
       [](HWIN h) { return (long)WsSetWheelListWheelBgBitmap(h, {}); }, FALSE},
      {"WsSetWheelListWheelArrowBitmap",
       [](HWIN h) { return (long)WsSetWheelListWheelArrowBitmap(h, {}, {}, {}); }, FALSE},
      {"WsSetWheelListWheelArrowPos",
       [](HWIN h) { return (long)WsSetWheelListWheelArrowPos(h, {}, {}, {}); }, FALSE},
      {"WsSetWheelListTitleTextFont",
       [](HWIN h) { return (long)WsSetWheelListTitleTextFont(h, {}, {}); }, FALSE},
      {"WsSetWheelListTitleTextColor",
       [](HWIN h) { return (long)WsSetWheelListTitleTextColor(h, {}, {}); }, FALSE},
      {"WsSetWheelListTitleOutLineFont",
       [](HWIN h) { return (long)WsSetWheelListTitleOutLineFont(h, {}, {}, {}); }, FALSE},
      {"WsSetWheelListUserEventMap", [](HWIN h) { return (long)WsSetWheelListUserEventMap(h, {}); },
       FALSE},
      {"WsSetWheelListDisplayTabCount",
       [](HWIN h) { return (long)WsSetWheelListDisplayTabCount(h, {}); }, FALSE},
      {"WsSetWheelListTabAlign", [](HWIN h) { return (long)WsSetWheelListTabAlign(h, {}); }, FALSE},
      {"WsGetWheelListTabAlign", [](HWIN h) { return (long)WsGetWheelListTabAlign(h, {}); }, FALSE},
      {"WsSetWheelListTabItemReplacementColor",
       [](HWIN h) { return (long)WsSetWheelListTabItemReplacementColor(h, {}, {}, {}); }, FALSE},
      {"WsSetWheelListTitleTextRect",
       [](HWIN h) { return (long)WsSetWheelListTitleTextRect(h, {}, {}); }, FALSE},
      {"WsGetWheelListTitleTextRect",
       [](HWIN h) { return (long)WsGetWheelListTitleTextRect(h, {}, {}); }, FALSE},
  };
}

// The first test looks rows up here by their text, so a name must match the table's string
// exactly; a misspelt one would drop its check without any failure.
const std::vector<std::string> kWheelCifTabOnly = {
    "WsSetWheelListDisplayTabCount", "WsSetWheelListTabAlign",
    "WsGetWheelListTabAlign",        "WsSetWheelListTabItemReplacementColor",
    "WsSetWheelListTitleTextRect",   "WsGetWheelListTitleTextRect"};

int WheelCifCalled = 0;
// Gives the map's key entry a real function to point at. The tests compare listener counts and
// send no keys.
BOOL WheelCifOnKey(WmState*, WmEvent*) {
  ++WheelCifCalled;
  return TRUE;
}

// A page for the wheel list: a simple window child of it.
HWIN WheelCifPage(HWIN wheel) {
  // The page takes the width and height of the wheel list's client area at 0, 0, so it covers that
  // area. The wheel handle must be live, as the window looked up is used without a check; a page
  // that cannot be made comes back as -1.
  const WmRect c = Mgr()->GetWindow(wheel)->GetClientRect();
  CWsSimple* s = CWsSimple::Create(wheel, 0, 0, c.w, c.h);
  return s != nullptr ? s->GetHandle() : -1;
}

// Widens each char to one 16-bit unit, which is right for ASCII text only: "Page1" becomes five
// units.
std::u16string WheelCifText(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

TEST(WheelCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  // Set as the last statement of the body. An ASSERT inside the lambda returns from the lambda
  // alone, and a body that never ran would report nothing, so the check after the rig needs this
  // flag.
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
        // The normal style matters: this is the valid handle on which the tab functions must still
        // answer FALSE.
        const HWIN wheel = WsCreateWheelList(main, WHEELLIST_STYLE_NORMAL, 0, 0, 240, 280, nullptr);
        ASSERT_NE(wheel, -1);
        // Starts the record afresh, so that the check for no reports further down speaks only of
        // the refused calls and the two callbacks.
        capture::Reset();
        const std::vector<WsCifCall> calls = WheelCifCalls();
        // Notices a row lost from the table or added to it; the number changes together with
        // WheelCifCalls.
        EXPECT_EQ(calls.size(), 39u);
        for (const WsCifCall& c : calls) {
          // Three ways to be wrong: -1 is what a failed creation gives, 998 is a number no window
          // here has, and main is a live window that is not a wheel list. The last shows that
          // checking for an existing window is not enough. With 39 rows this makes 117 calls.
          for (HWIN bad : {(HWIN)-1, (HWIN)998, main})
            EXPECT_EQ(c.call(bad), c.failure) << c.name << " " << bad;
          // The other 33 rows are not called on the live wheel list, because their failure value
          // holds for a refused handle only; WsGetWheelListItemCount, for one, would answer a
          // count instead of -1.
          if (std::find(kWheelCifTabOnly.begin(), kWheelCifTabOnly.end(), c.name) !=
              kWheelCifTabOnly.end()) {
            EXPECT_EQ(c.call(wheel), FALSE) << c.name;
          }
        }
        // The two callbacks do nothing whatever they are given.
        EXPECT_TRUE(__WsWheelListConstructor(nullptr, nullptr));
        EXPECT_TRUE(__WsWheelListDestructor(nullptr, nullptr));
        // This is the "quietly" of the test's name: a refusal must leave no assertion report. It
        // has to stand before the two failing creations below, which do report.
        EXPECT_TRUE(capture::Reports().empty());
        // A wheel list the widget refuses to make gives -1 (the widget
        // reports why).
        capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
        // Both expectations are set up before the calls that raise them. The size text belongs to
        // the 0 x 0 rectangle under a live parent, this one to parent 998 with a good size, so
        // each call has just one thing wrong.
        capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
        EXPECT_EQ(WsCreateWheelList(main, WHEELLIST_STYLE_NORMAL, 0, 0, 0, 0, nullptr), -1);
        EXPECT_EQ(WsCreateWheelList(998, WHEELLIST_STYLE_NORMAL, 0, 0, 240, 280, nullptr), -1);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(WheelCif, PagesSettingsAndTheApplicationsMapGoThroughByHandle) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
        // The map is passed as a bare pointer without a length, so the 0xFFFF entry with no
        // handler has to close it. The const_casts are there because the functions take a pointer
        // to non-const entries.
        const WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, WheelCifOnKey},
                                       {0xFFFF, 0, nullptr}};
        // The map's listeners join the wheel list itself at creation.
        const HWIN withMap = WsCreateWheelList(main, WHEELLIST_STYLE_NORMAL, 0, 0, 240, 280,
                                               const_cast<WmEventMapEntry*>(map));
        // The same parent, style and rectangle as withMap but no map, which makes it the baseline
        // for the listener count; the rest of the test then works on it.
        const HWIN wheel = WsCreateWheelList(main, WHEELLIST_STYLE_NORMAL, 0, 0, 240, 280, nullptr);
        ASSERT_NE(withMap, -1);
        // One key entry in the map gives one more key listener. Comparing the two wheel lists,
        // instead of expecting a fixed number, keeps the check independent of how many listeners
        // the widget installs for itself.
        EXPECT_EQ(Mgr()->GetWindow(withMap)->GetListenerCount(LISTENER_TYPE_KEY),
                  Mgr()->GetWindow(wheel)->GetListenerCount(LISTENER_TYPE_KEY) + 1);
        ASSERT_NE(wheel, -1);
        std::vector<HWIN> pages;
        for (int i = 0; i < 3; ++i) {
          // Pages are stored in the order they are added, so pages[i] is the handle expected at
          // index i in the checks below.
          pages.push_back(WheelCifPage(wheel));
          // A named string, because the call needs a writable buffer that lives until it returns.
          // It ends with each pass, yet title 1 is read back after the loop, so the list must hold
          // its own copy of the text.
          std::u16string t = WheelCifText("Page" + std::to_string(i));
          ASSERT_TRUE(WsAddWheelListItem(wheel, reinterpret_cast<MCHAR*>(t.data()), pages.back()));
        }
        EXPECT_EQ(WsGetWheelListItemCount(wheel), 3);
        // Indices start at 0, so 2 is the third and last page; the index and the handle of the
        // selection must then agree.
        EXPECT_TRUE(WsSelectWheelListItem(wheel, 2));
        EXPECT_EQ(WsGetSelectedWheelListItemIndex(wheel), 2);
        EXPECT_EQ(WsGetSelectedWheelListItemHandle(wheel), pages[2]);
        // Page 1 is not the selected one, so an answer taken from the selection would show up
        // here.
        EXPECT_EQ(WsGetWheelListItemHandle(wheel, 1), pages[1]);
        // WsGetWheelListItemTitle is given no buffer length, so the caller has to provide the full
        // MAX_WHEELLIST_TEXT_LENGTH.
        MCHAR title[MAX_WHEELLIST_TEXT_LENGTH] = {};
        EXPECT_TRUE(WsGetWheelListItemTitle(wheel, 1, title));
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(title)), u"Page1");
        // The application's map joins every page's listeners.
        const int before = Mgr()->GetWindow(pages[0])->GetListenerCount(LISTENER_TYPE_KEY);
        EXPECT_TRUE(WsSetWheelListUserEventMap(wheel, const_cast<WmEventMapEntry*>(map)));
        // Page 2 is the selected one at this point, yet pages 0 and 1 must gain the listener as
        // well.
        for (HWIN p : pages)
          EXPECT_EQ(Mgr()->GetWindow(p)->GetListenerCount(LISTENER_TYPE_KEY), before + 1);
        // A map without events gives no listener and is refused.
        const WmEventMapEntry none[] = {{0xFFFF, 0, nullptr}};
        EXPECT_FALSE(WsSetWheelListUserEventMap(wheel, const_cast<WmEventMapEntry*>(none)));
        EXPECT_TRUE(WsDeleteWheelListItem(wheel, 0));
        EXPECT_EQ(WsGetWheelListItemCount(wheel), 2);
        EXPECT_TRUE(WsDeleteAllWheelListItems(wheel));
        // An empty wheel list counts 0; -1 is kept for a refused handle.
        EXPECT_EQ(WsGetWheelListItemCount(wheel), 0);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(WheelCif, TheTabStylesTakeTheirOwnSettings) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              // A tab style is needed here: on the normal style these same functions answer FALSE,
              // as the first test shows.
              const HWIN wheel =
                  WsCreateWheelList(main, WHEELLIST_STYLE_TAB_TEXT, 0, 0, 240, 280, nullptr);
              ASSERT_NE(wheel, -1);
              EXPECT_TRUE(WsSetWheelListTabAlign(wheel, WHEELLIST_TAB_ALIGN_RIGHT));
              // Starts at the opposite of the value set, so a getter that answered TRUE without
              // writing would be caught.
              WsWheelListTabAlign align = WHEELLIST_TAB_ALIGN_LEFT;
              EXPECT_TRUE(WsGetWheelListTabAlign(wheel, &align));
              EXPECT_EQ(align, WHEELLIST_TAB_ALIGN_RIGHT);
              EXPECT_FALSE(WsGetWheelListTabAlign(wheel, nullptr));
              // Four different numbers, so that a swapped or dropped field shows in the checks
              // below. The wheel list holds no page yet, and the rectangle is accepted all the
              // same.
              EXPECT_TRUE(WsSetWheelListTitleTextRect(wheel, 0, WmRect{1, 2, 30, 40}));
              WmRect rc = {};
              EXPECT_TRUE(WsGetWheelListTitleTextRect(wheel, 0, &rc));
              EXPECT_EQ(rc.x, 1);
              EXPECT_EQ(rc.y, 2);
              EXPECT_EQ(rc.w, 30);
              EXPECT_EQ(rc.h, 40);
              // The title position belongs to the plain tab style.
              const HWIN titled =
                  WsCreateWheelList(main, WHEELLIST_STYLE_TAB, 0, 0, 240, 280, nullptr);
              ASSERT_NE(titled, -1);
              // The title position comes back in the flat interface's type;
              // a null pointer is refused.
              EXPECT_TRUE(WsSetWheelListTitlePosition(titled, WHEELLIST_TITLE_BOTTOM));
              // Again starts at a value other than the one set, so the comparison proves that the
              // getter wrote it.
              WsWheelListTitlePosition pos = WHEELLIST_TITLE_LEFT;
              EXPECT_TRUE(WsGetWheelListTitlePosition(titled, &pos));
              EXPECT_EQ(pos, WHEELLIST_TITLE_BOTTOM);
              EXPECT_FALSE(WsGetWheelListTitlePosition(titled, nullptr));
              done = true;
            }));
  EXPECT_TRUE(done);
}
