// Tests of the combo box's flat functions: the table's rows against the
// functions as documented, every row against a dead handle and a window of
// another kind, the functions this combo box does not offer (a fixed answer
// whatever the handle), creation with its failure line and the listeners
// of its map, and items, edit text, title and progress driven by handle and
// read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WsCifTestSupport.h"
#include "WsComboBoxCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// The combo box's functions as documented (WsComboBoxCIF.h), written down
// apart from the rows: name, handle check (QUIET: a handle that is not a
// live combo box gives the value without a report; FIXED: the value
// whatever the handle) and the failure value or fixed answer.
const char* const kComboCifDocumented = R"(
WsSetComboBoxBgBitmap            QUIET FALSE
WsGetComboBoxBgBitmap            QUIET FALSE
WsReSizeComboBox                 QUIET FALSE
WsSetComboBoxTensionEffectEnable QUIET FALSE
WsSetComboBoxTouchSound          QUIET FALSE
WsGetComboBoxTouchSound          QUIET FALSE
WsSetComboBoxTitleText           QUIET FALSE
WsGetComboBoxTitleText           QUIET FALSE
WsGetComboBoxTitleTextHandle     QUIET -1
WsSetComboBoxTitleFont           QUIET FALSE
WsGetComboBoxTitleFont           QUIET -1
WsSetComboBoxTitleTextColor      QUIET FALSE
WsGetComboBoxTitleTextColor      QUIET FALSE
WsSetComboBoxTitleSlidingAction  QUIET FALSE
WsGetComboBoxTitleSlidingAction  QUIET FALSE
WsAddComboBoxTitleBitmap         QUIET FALSE
WsInsertComboBoxTitleBitmap      QUIET FALSE
WsSetComboBoxTitleBitmap         QUIET FALSE
WsDeleteComboBoxTitleBitmap      QUIET -1
WsDeleteAllComboBoxTitleBitmap   QUIET FALSE
WsGetComboBoxTitleBitmap         QUIET FALSE
WsGetComboBoxTitleBitmapCount    QUIET -1
WsGetComboBoxEditHandle          QUIET -1
WsSetComboBoxEditTextFont        QUIET FALSE
WsGetComboBoxEditTextFont        QUIET -1
WsSetComboBoxEditTextColor       QUIET FALSE
WsGetComboBoxEditTextColor       QUIET FALSE
WsSetComboBoxEditBgColor         QUIET FALSE
WsGetComboBoxEditBgColor         QUIET FALSE
WsSetComboBoxEditText            QUIET FALSE
WsGetComboBoxEditText            QUIET FALSE
WsChangeComboBoxEditText         QUIET FALSE
WsGetComboBoxEditTextLength      QUIET -1
WsEnableComboBoxEditText         QUIET FALSE
WsIsComboBoxEditTextEnabled      QUIET FALSE
WsSetComboBoxEditWidth           QUIET FALSE
WsGetComboBoxEditWidth           QUIET -1
WsSetComboBoxEditTextSliding     QUIET FALSE
WsGetComboBoxEditTextSliding     QUIET FALSE
WsSetComboBoxTextMaxLength       QUIET FALSE
WsGetComboBoxTextMaxLength       QUIET -1
WsGetComboBoxDropListHandle      QUIET -1
WsSetComboBoxTextItemFont        QUIET FALSE
WsGetComboBoxTextItemFont        QUIET -1
WsSetComboBoxItemTextColor       QUIET FALSE
WsGetComboBoxItemTextColor       QUIET FALSE
WsSetComboBoxItemBgColor         QUIET FALSE
WsGetComboBoxItemBgColor         QUIET FALSE
WsSetComboBoxItemHeight          QUIET FALSE
WsGetComboBoxItemHeight          QUIET -1
WsSetComboBoxMaxItemLineCount    QUIET FALSE
WsGetComboBoxMaxItemLineCount    QUIET -1
WsShowComboBoxDrop               QUIET FALSE
WsGetComboBoxDropState           QUIET FALSE
WsSetComboBoxDropEffect          QUIET FALSE
WsGetComboBoxDropEffect          QUIET FALSE
WsSetComboBoxDropListWidth       QUIET FALSE
WsGetComboBoxDropListWidth       QUIET -1
WsSetComboBoxItemResetProc       QUIET FALSE
WsSetComboBoxCurSelItem          QUIET FALSE
WsGetComboBoxCurSelItemIndex     QUIET -1
WsGetComboBoxTextItem            QUIET FALSE
WsAddComboBoxTextItem            QUIET FALSE
WsInsertComboBoxTextItem         QUIET FALSE
WsSetComboBoxTextItem            QUIET FALSE
WsDeleteComboBoxItem             QUIET FALSE
WsDeleteAllComboBoxItems         QUIET FALSE
WsGetComboBoxItemCount           QUIET -1
WsSetComboBoxTopItemIndex        QUIET FALSE
WsGetComboBoxTopItemIndex        QUIET -1
WsSetComboBoxBottomItemIndex     QUIET FALSE
WsGetComboBoxBottomItemIndex     QUIET -1
WsFindComboBoxTextItem           QUIET -1
WsEnableComboBoxItem             QUIET FALSE
WsGetComboBoxItemEnabled         QUIET FALSE
WsEnabledComboBoxProgress        QUIET FALSE
WsIsComboBoxEnabledProgress      QUIET FALSE
WsSetComboBoxProgressRange       QUIET FALSE
WsGetComboBoxProgressRange       QUIET FALSE
WsSetComboBoxProgressPos         QUIET FALSE
WsGetComboBoxProgressPos         QUIET -1
WsSetComboBoxProgressStep        QUIET FALSE
WsGetComboBoxProgressStep        QUIET -1
WsStepComboBoxProgress           QUIET -1
WsSetComboBoxMainItem            FIXED FALSE
WsSelectComboBoxItem             FIXED FALSE
WsGetSelectedComboBoxItemIndex   FIXED -1
WsEnableComboBoxEditKey          FIXED FALSE
)";

// Builds the rows afresh on each call from three macro lists. The lists stand side by side with no
// comma between them, so each expansion has to end in its own comma or the initializer no longer
// compiles.
std::vector<WsCifTableRow> ComboCifRows() {
  return {WS_COMBOBOX_CIF_LIST(WS_CIF_TEST_CALL) WS_COMBOBOX_CIF_FIXED_LIST(WS_CIF_TEST_FIXED)
              WS_COMBOBOX_CIF_CUSTOM_LIST(WS_CIF_TEST_CUSTOM)};
}

// Base style shared by the tests below; the items test adds the progress and left-title bits to
// it.
constexpr int kComboCifStyle = COMBOBOX_STYLE_DROP_DOWN_LIST | COMBOBOX_STYLE_LIST_FRAME;

// Widens byte by byte, one UTF-16 unit per char, so "Three" becomes five units. That holds for
// ASCII only: the bytes of a longer UTF-8 sequence would each turn into a unit of their own.
std::u16string ComboCifText(const std::string& s) { return std::u16string(s.begin(), s.end()); }
// Hands out the string's own buffer, not a copy, so the string must outlive the call that uses it.
// The non-const reference refuses temporaries, which is why the callers keep each text in a named
// local. The cast relies on MCHAR having the width of char16_t.
MCHAR* ComboCifM(std::u16string& s) { return reinterpret_cast<MCHAR*>(s.data()); }

}  // namespace

// The rows come from the macro lists and the text is kept by hand, so a changed failure value or
// handle check has to be entered in both places.
TEST(ComboCif, RowsMatchTheDocumentedFunctions) {
  WsCifExpectRowsDocumented(ComboCifRows(), kComboCifDocumented);
}

TEST(ComboCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  // Set as the last step of the rig's body. A failed ASSERT inside the lambda leaves only the
  // lambda, and the run can still stop idle, so this flag is what shows that the body reached its
  // end. The other tests here use it the same way.
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN box = WsCreateComboBox(main, kComboCifStyle, 4, 0, 80, 200, 42, nullptr);
              ASSERT_NE(box, -1);
              // Drops whatever was reported while the windows were made, so that the check after
              // the loop sees only reports from the functions called in it.
              capture::Reset();
              for (const WsCifTableRow& r : ComboCifRows()) {
                // Three ways to be wrong: -1, which a failed creation returns, 998, which belongs
                // to no window, and main, which is alive but no combo box. The casts give the list
                // one element type, without which the loop would not compile.
                for (HWIN bad : {(HWIN)-1, (HWIN)998, main})
                  EXPECT_EQ(r.call(bad), r.value) << r.name << " " << bad;
                // What this combo box does not offer answers the same for a live box.
                if (r.check == "FIXED") EXPECT_EQ(r.call(box), r.value) << r.name;
              }
              // Checked once for all rows together. A report made by one of them fails here
              // without its name, unlike a wrong answer, which names the row and the handle.
              EXPECT_TRUE(capture::Reports().empty());
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Creation is tried three times: on a dead parent without a map, on a dead parent with a map, and
// on a live parent with the same map. Only the last may leave listeners behind.
TEST(ComboCif, AFailedCreationSaysSoAndFreesTheListenersOfItsMap) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              // The widget reports the dead parent itself.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(WsCreateComboBox(998, kComboCifStyle, 4, 0, 80, 200, 42, nullptr), -1);
              // Exactly one line: the failure is traced once, in addition to the report about the
              // parent window.
              EXPECT_EQ(WsLines("WsCreateComboBox: Create is failed!\n").size(), 1u);
              // The listeners made from an event map that no box took are freed
              // with the failed creation.
              const WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_RELEASED, nullptr},
                                             {EV_FOCUS, EV_FOCUS, nullptr},
                                             {0xFFFF, 0, nullptr}};
              // Taken right before the call, with the map on the stack, so an equal count
              // afterwards means that everything the failed creation allocated was given back.
              const int blocks = LiveHeapBlocks();
              EXPECT_EQ(WsCreateComboBox(998, kComboCifStyle, 4, 0, 80, 200, 42,
                                         const_cast<WmEventMapEntry*>(map)),
                        -1);
              EXPECT_EQ(LiveHeapBlocks(), blocks);
              // A box that is made keeps them.
              const HWIN box = WsCreateComboBox(main, kComboCifStyle, 4, 0, 80, 200, 42,
                                                const_cast<WmEventMapEntry*>(map));
              // Must stop here on failure, since the next line looks the window up and uses it
              // without a null check.
              ASSERT_NE(box, -1);
              // The map's single key range makes one key listener at most, because the conversion
              // gives one per kind. A count above 1 therefore needs the box's own key listener to
              // be there too, so the map adds to it and does not replace it.
              EXPECT_GT(Mgr()->GetWindow(box)->GetListenerCount(LISTENER_TYPE_KEY), 1);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ComboCif, ItemsTextAndProgressGoThroughByHandle) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              // The progress and title bits are added because this test drives both parts.
              const HWIN box = WsCreateComboBox(
                  main, kComboCifStyle | COMBOBOX_STYLE_PROGRESS | COMBOBOX_STYLE_TITLE_LEFT, 4, 0,
                  80, 200, 42, nullptr);
              ASSERT_NE(box, -1);
              for (const char* s : {"One", "Two", "Three"}) {
                std::u16string t = ComboCifText(s);
                ASSERT_TRUE(WsAddComboBoxTextItem(box, ComboCifM(t)));
              }
              // Inserting at index 0 shifts the rest up, giving Zero, One, Two, Three. The indexes
              // below depend on it: "Two" is found at 2 and "Three" is read at 3.
              std::u16string zero = ComboCifText("Zero");
              EXPECT_TRUE(WsInsertComboBoxTextItem(box, 0, ComboCifM(zero)));
              EXPECT_EQ(WsGetComboBoxItemCount(box), 4);
              std::u16string two = ComboCifText("Two");
              EXPECT_EQ(WsFindComboBoxTextItem(box, -1, ComboCifM(two)), 2);
              EXPECT_TRUE(WsSetComboBoxCurSelItem(box, 2));
              EXPECT_EQ(WsGetComboBoxCurSelItemIndex(box), 2);
              MCHAR buf[16] = {};
              // The last argument is the room in units, not bytes. "Three" needs six with its end
              // mark.
              EXPECT_TRUE(WsGetComboBoxTextItem(box, 3, buf, 16));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"Three");
              // Removes "Zero" again, so One, Two and Three remain.
              EXPECT_TRUE(WsDeleteComboBoxItem(box, 0));
              EXPECT_EQ(WsGetComboBoxItemCount(box), 3);
              EXPECT_NE(WsGetComboBoxDropListHandle(box), -1);
              // The title's sliding action comes back in the flat interface's type.
              EXPECT_TRUE(WsSetComboBoxTitleSlidingAction(box, WM_ACTION_SLIDING_LEFTRIGHT));
              WmAction action = 0;
              EXPECT_TRUE(WsGetComboBoxTitleSlidingAction(box, &action));
              EXPECT_EQ(action, WM_ACTION_SLIDING_LEFTRIGHT);
              // A null result pointer is refused with FALSE even though the box is live, the same
              // answer a bad handle gets.
              EXPECT_FALSE(WsGetComboBoxTitleSlidingAction(box, nullptr));
              std::u16string title = ComboCifText("Title");
              EXPECT_TRUE(WsSetComboBoxTitleText(box, ComboCifM(title)));
              MCHAR tbuf[16] = {};
              // This getter is given no buffer size, so the caller's buffer must be large enough
              // beforehand: "Title" takes six of the sixteen units.
              EXPECT_TRUE(WsGetComboBoxTitleText(box, tbuf));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(tbuf)), u"Title");
              // The progress bar.
              EXPECT_TRUE(WsEnabledComboBoxProgress(box, TRUE));
              EXPECT_TRUE(WsIsComboBoxEnabledProgress(box));
              EXPECT_TRUE(WsSetComboBoxProgressRange(box, 0, 10));
              EXPECT_TRUE(WsSetComboBoxProgressStep(box, 3));
              // With range 0 to 10, step 3 and position 2, one step answers 2 and leaves 2 + 3 =
              // 5, still inside the range.
              EXPECT_TRUE(WsSetComboBoxProgressPos(box, 2));
              // A step answers the position it started from.
              EXPECT_EQ(WsStepComboBoxProgress(box), 2);
              EXPECT_EQ(WsGetComboBoxProgressPos(box), 5);
              // Start values that differ from both limits, so 0 and 10 can only come from the
              // call.
              int lo = -1, hi = -1;
              EXPECT_TRUE(WsGetComboBoxProgressRange(box, &lo, &hi));
              EXPECT_EQ(lo, 0);
              EXPECT_EQ(hi, 10);
              EXPECT_TRUE(WsDeleteAllComboBoxItems(box));
              // An emptied box answers 0, which keeps it apart from the -1 given for a bad handle.
              EXPECT_EQ(WsGetComboBoxItemCount(box), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}
