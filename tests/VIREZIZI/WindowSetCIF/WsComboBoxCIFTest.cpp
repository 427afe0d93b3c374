// Tests of the combo box's flat functions: every function against a dead
// handle and a window of another kind, the functions this combo box does
// not offer (a fixed answer whatever the handle), creation with its
// failure line and the listeners of its map, and items, edit text, title and
// progress driven by handle and read back.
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

// Every function of the table but the create functions, called with the
// handle given and empty arguments, and its answer for a refused handle.
std::vector<WsCifCall> ComboCifCalls() {
  return {
      {"WsSetComboBoxBgBitmap", [](HWIN h) { return (long)WsSetComboBoxBgBitmap(h, {}, {}); },
       FALSE},
      {"WsGetComboBoxBgBitmap", [](HWIN h) { return (long)WsGetComboBoxBgBitmap(h, {}, {}); },
       FALSE},
      {"WsReSizeComboBox", [](HWIN h) { return (long)WsReSizeComboBox(h); }, FALSE},
      {"WsSetComboBoxTensionEffectEnable",
       [](HWIN h) { return (long)WsSetComboBoxTensionEffectEnable(h, {}); }, FALSE},
      {"WsSetComboBoxTouchSound", [](HWIN h) { return (long)WsSetComboBoxTouchSound(h, {}); },
       FALSE},
      {"WsGetComboBoxTouchSound", [](HWIN h) { return (long)WsGetComboBoxTouchSound(h); }, FALSE},
      {"WsSetComboBoxTitleText", [](HWIN h) { return (long)WsSetComboBoxTitleText(h, {}); }, FALSE},
      {"WsGetComboBoxTitleText", [](HWIN h) { return (long)WsGetComboBoxTitleText(h, {}); }, FALSE},
      {"WsGetComboBoxTitleTextHandle", [](HWIN h) { return (long)WsGetComboBoxTitleTextHandle(h); },
       -1},
      {"WsSetComboBoxTitleFont", [](HWIN h) { return (long)WsSetComboBoxTitleFont(h, {}); }, FALSE},
      {"WsGetComboBoxTitleFont", [](HWIN h) { return (long)WsGetComboBoxTitleFont(h); }, -1},
      {"WsSetComboBoxTitleTextColor",
       [](HWIN h) { return (long)WsSetComboBoxTitleTextColor(h, {}, {}); }, FALSE},
      {"WsGetComboBoxTitleTextColor",
       [](HWIN h) { return (long)WsGetComboBoxTitleTextColor(h, {}, {}); }, FALSE},
      {"WsSetComboBoxTitleSlidingAction",
       [](HWIN h) { return (long)WsSetComboBoxTitleSlidingAction(h, {}); }, FALSE},
      {"WsGetComboBoxTitleSlidingAction",
       [](HWIN h) { return (long)WsGetComboBoxTitleSlidingAction(h, {}); }, FALSE},
      {"WsAddComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsAddComboBoxTitleBitmap(h, {}, {}, {}, {}); }, FALSE},
      {"WsInsertComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsInsertComboBoxTitleBitmap(h, {}, {}, {}, {}, {}); }, FALSE},
      {"WsSetComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsSetComboBoxTitleBitmap(h, {}, {}, {}, {}, {}); }, FALSE},
      {"WsDeleteComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsDeleteComboBoxTitleBitmap(h, {}); }, -1},
      {"WsDeleteAllComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsDeleteAllComboBoxTitleBitmap(h); }, FALSE},
      {"WsGetComboBoxTitleBitmap",
       [](HWIN h) { return (long)WsGetComboBoxTitleBitmap(h, {}, {}, {}, {}, {}); }, FALSE},
      {"WsGetComboBoxTitleBitmapCount",
       [](HWIN h) { return (long)WsGetComboBoxTitleBitmapCount(h); }, -1},
      {"WsGetComboBoxEditHandle", [](HWIN h) { return (long)WsGetComboBoxEditHandle(h); }, -1},
      {"WsSetComboBoxEditTextFont", [](HWIN h) { return (long)WsSetComboBoxEditTextFont(h, {}); },
       FALSE},
      {"WsGetComboBoxEditTextFont", [](HWIN h) { return (long)WsGetComboBoxEditTextFont(h); }, -1},
      {"WsSetComboBoxEditTextColor",
       [](HWIN h) { return (long)WsSetComboBoxEditTextColor(h, {}, {}); }, FALSE},
      {"WsGetComboBoxEditTextColor",
       [](HWIN h) { return (long)WsGetComboBoxEditTextColor(h, {}, {}); }, FALSE},
      {"WsSetComboBoxEditBgColor", [](HWIN h) { return (long)WsSetComboBoxEditBgColor(h, {}, {}); },
       FALSE},
      {"WsGetComboBoxEditBgColor", [](HWIN h) { return (long)WsGetComboBoxEditBgColor(h, {}, {}); },
       FALSE},
      {"WsSetComboBoxEditText", [](HWIN h) { return (long)WsSetComboBoxEditText(h, {}); }, FALSE},
      {"WsGetComboBoxEditText", [](HWIN h) { return (long)WsGetComboBoxEditText(h, {}, {}); },
       FALSE},
      {"WsChangeComboBoxEditText", [](HWIN h) { return (long)WsChangeComboBoxEditText(h, {}, {}); },
       FALSE},
      {"WsGetComboBoxEditTextLength", [](HWIN h) { return (long)WsGetComboBoxEditTextLength(h); },
       -1},
      {"WsEnableComboBoxEditText", [](HWIN h) { return (long)WsEnableComboBoxEditText(h, {}); },
       FALSE},
      {"WsIsComboBoxEditTextEnabled", [](HWIN h) { return (long)WsIsComboBoxEditTextEnabled(h); },
       FALSE},
      {"WsSetComboBoxEditWidth", [](HWIN h) { return (long)WsSetComboBoxEditWidth(h, {}); }, FALSE},
      {"WsGetComboBoxEditWidth", [](HWIN h) { return (long)WsGetComboBoxEditWidth(h); }, -1},
      {"WsSetComboBoxEditTextSliding",
       [](HWIN h) { return (long)WsSetComboBoxEditTextSliding(h, {}); }, FALSE},
      {"WsGetComboBoxEditTextSliding", [](HWIN h) { return (long)WsGetComboBoxEditTextSliding(h); },
       FALSE},
      {"WsSetComboBoxTextMaxLength", [](HWIN h) { return (long)WsSetComboBoxTextMaxLength(h, {}); },
       FALSE},
      {"WsGetComboBoxTextMaxLength", [](HWIN h) { return (long)WsGetComboBoxTextMaxLength(h); },
       -1},
      {"WsGetComboBoxDropListHandle", [](HWIN h) { return (long)WsGetComboBoxDropListHandle(h); },
       -1},
      {"WsSetComboBoxTextItemFont", [](HWIN h) { return (long)WsSetComboBoxTextItemFont(h, {}); },
       FALSE},
      {"WsGetComboBoxTextItemFont", [](HWIN h) { return (long)WsGetComboBoxTextItemFont(h); }, -1},
      {"WsSetComboBoxItemTextColor",
       [](HWIN h) { return (long)WsSetComboBoxItemTextColor(h, {}, {}); }, FALSE},
      {"WsGetComboBoxItemTextColor",
       [](HWIN h) { return (long)WsGetComboBoxItemTextColor(h, {}, {}); }, FALSE},
      {"WsSetComboBoxItemBgColor", [](HWIN h) { return (long)WsSetComboBoxItemBgColor(h, {}, {}); },
       FALSE},
      {"WsGetComboBoxItemBgColor", [](HWIN h) { return (long)WsGetComboBoxItemBgColor(h, {}, {}); },
       FALSE},
      {"WsSetComboBoxItemHeight", [](HWIN h) { return (long)WsSetComboBoxItemHeight(h, {}); },
       FALSE},
      {"WsGetComboBoxItemHeight", [](HWIN h) { return (long)WsGetComboBoxItemHeight(h); }, -1},
      {"WsSetComboBoxMaxItemLineCount",
       [](HWIN h) { return (long)WsSetComboBoxMaxItemLineCount(h, {}); }, FALSE},
      {"WsGetComboBoxMaxItemLineCount",
       [](HWIN h) { return (long)WsGetComboBoxMaxItemLineCount(h); }, -1},
      {"WsShowComboBoxDrop", [](HWIN h) { return (long)WsShowComboBoxDrop(h, {}); }, FALSE},
      {"WsGetComboBoxDropState", [](HWIN h) { return (long)WsGetComboBoxDropState(h); }, FALSE},
      {"WsSetComboBoxDropEffect", [](HWIN h) { return (long)WsSetComboBoxDropEffect(h, {}); },
       FALSE},
      {"WsGetComboBoxDropEffect", [](HWIN h) { return (long)WsGetComboBoxDropEffect(h); }, FALSE},
      {"WsSetComboBoxDropListWidth", [](HWIN h) { return (long)WsSetComboBoxDropListWidth(h, {}); },
       FALSE},
      {"WsGetComboBoxDropListWidth", [](HWIN h) { return (long)WsGetComboBoxDropListWidth(h); },
       -1},
      {"WsSetComboBoxItemResetProc", [](HWIN h) { return (long)WsSetComboBoxItemResetProc(h, {}); },
       FALSE},
      {"WsSetComboBoxCurSelItem", [](HWIN h) { return (long)WsSetComboBoxCurSelItem(h, {}); },
       FALSE},
      {"WsGetComboBoxCurSelItemIndex", [](HWIN h) { return (long)WsGetComboBoxCurSelItemIndex(h); },
       -1},
      {"WsGetComboBoxTextItem", [](HWIN h) { return (long)WsGetComboBoxTextItem(h, {}, {}, {}); },
       FALSE},
      {"WsAddComboBoxTextItem", [](HWIN h) { return (long)WsAddComboBoxTextItem(h, {}); }, FALSE},
      {"WsInsertComboBoxTextItem", [](HWIN h) { return (long)WsInsertComboBoxTextItem(h, {}, {}); },
       FALSE},
      {"WsSetComboBoxTextItem", [](HWIN h) { return (long)WsSetComboBoxTextItem(h, {}, {}); },
       FALSE},
      {"WsDeleteComboBoxItem", [](HWIN h) { return (long)WsDeleteComboBoxItem(h, {}); }, FALSE},
      {"WsDeleteAllComboBoxItems", [](HWIN h) { return (long)WsDeleteAllComboBoxItems(h); }, FALSE},
      {"WsGetComboBoxItemCount", [](HWIN h) { return (long)WsGetComboBoxItemCount(h); }, -1},
      {"WsSetComboBoxTopItemIndex", [](HWIN h) { return (long)WsSetComboBoxTopItemIndex(h, {}); },
       FALSE},
      {"WsGetComboBoxTopItemIndex", [](HWIN h) { return (long)WsGetComboBoxTopItemIndex(h); }, -1},
      {"WsSetComboBoxBottomItemIndex",
       [](HWIN h) { return (long)WsSetComboBoxBottomItemIndex(h, {}); }, FALSE},
      {"WsGetComboBoxBottomItemIndex", [](HWIN h) { return (long)WsGetComboBoxBottomItemIndex(h); },
       -1},
      {"WsFindComboBoxTextItem", [](HWIN h) { return (long)WsFindComboBoxTextItem(h, {}, {}); },
       -1},
      {"WsEnableComboBoxItem", [](HWIN h) { return (long)WsEnableComboBoxItem(h, {}, {}); }, FALSE},
      {"WsGetComboBoxItemEnabled", [](HWIN h) { return (long)WsGetComboBoxItemEnabled(h, {}); },
       FALSE},
      {"WsEnabledComboBoxProgress", [](HWIN h) { return (long)WsEnabledComboBoxProgress(h, {}); },
       FALSE},
      {"WsIsComboBoxEnabledProgress", [](HWIN h) { return (long)WsIsComboBoxEnabledProgress(h); },
       FALSE},
      {"WsSetComboBoxProgressRange",
       [](HWIN h) { return (long)WsSetComboBoxProgressRange(h, {}, {}); }, FALSE},
      {"WsGetComboBoxProgressRange",
       [](HWIN h) { return (long)WsGetComboBoxProgressRange(h, {}, {}); }, FALSE},
      {"WsSetComboBoxProgressPos", [](HWIN h) { return (long)WsSetComboBoxProgressPos(h, {}); },
       FALSE},
      {"WsGetComboBoxProgressPos", [](HWIN h) { return (long)WsGetComboBoxProgressPos(h); }, -1},
      {"WsSetComboBoxProgressStep", [](HWIN h) { return (long)WsSetComboBoxProgressStep(h, {}); },
       FALSE},
      {"WsGetComboBoxProgressStep", [](HWIN h) { return (long)WsGetComboBoxProgressStep(h); }, -1},
      {"WsStepComboBoxProgress", [](HWIN h) { return (long)WsStepComboBoxProgress(h); }, -1},
      {"WsSetComboBoxMainItem", [](HWIN h) { return (long)WsSetComboBoxMainItem(h, {}, {}); },
       FALSE},
      {"WsSelectComboBoxItem", [](HWIN h) { return (long)WsSelectComboBoxItem(h, {}); }, FALSE},
      {"WsGetSelectedComboBoxItemIndex",
       [](HWIN h) { return (long)WsGetSelectedComboBoxItemIndex(h); }, -1},
      {"WsEnableComboBoxEditKey", [](HWIN h) { return (long)WsEnableComboBoxEditKey(h, {}); },
       FALSE},
  };
}

constexpr int kComboCifStyle = COMBOBOX_STYLE_DROP_DOWN_LIST | COMBOBOX_STYLE_LIST_FRAME;

std::u16string ComboCifText(const std::string& s) { return std::u16string(s.begin(), s.end()); }
MCHAR* ComboCifM(std::u16string& s) { return reinterpret_cast<MCHAR*>(s.data()); }

}  // namespace

TEST(ComboCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN box = WsCreateComboBox(main, kComboCifStyle, 4, 0, 80, 200, 42, nullptr);
              ASSERT_NE(box, -1);
              capture::Reset();
              const std::vector<WsCifCall> calls = ComboCifCalls();
              EXPECT_EQ(calls.size(), 88u);
              for (const WsCifCall& c : calls)
                for (HWIN bad : {(HWIN)-1, (HWIN)998, main})
                  EXPECT_EQ(c.call(bad), c.failure) << c.name << " " << bad;
              EXPECT_TRUE(capture::Reports().empty());
              // What this combo box does not offer answers the same for a live box.
              EXPECT_FALSE(WsSetComboBoxMainItem(box, 0, TRUE));
              EXPECT_FALSE(WsSelectComboBoxItem(box, 0));
              EXPECT_EQ(WsGetSelectedComboBoxItemIndex(box), -1);
              EXPECT_FALSE(WsEnableComboBoxEditKey(box, TRUE));
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ComboCif, AFailedCreationSaysSoAndFreesTheListenersOfItsMap) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              // The widget reports the dead parent itself.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(WsCreateComboBox(998, kComboCifStyle, 4, 0, 80, 200, 42, nullptr), -1);
              EXPECT_EQ(WsLines("WsCreateComboBox: Create is failed!\n").size(), 1u);
              // The listeners made from an event map that no box took are freed
              // with the failed creation.
              const WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_RELEASED, nullptr},
                                             {EV_FOCUS, EV_FOCUS, nullptr},
                                             {0xFFFF, 0, nullptr}};
              const int blocks = LiveHeapBlocks();
              EXPECT_EQ(WsCreateComboBox(998, kComboCifStyle, 4, 0, 80, 200, 42,
                                         const_cast<WmEventMapEntry*>(map)),
                        -1);
              EXPECT_EQ(LiveHeapBlocks(), blocks);
              // A box that is made keeps them.
              const HWIN box = WsCreateComboBox(main, kComboCifStyle, 4, 0, 80, 200, 42,
                                                const_cast<WmEventMapEntry*>(map));
              ASSERT_NE(box, -1);
              EXPECT_GT(Mgr()->GetWindow(box)->GetListenerCount(LISTENER_TYPE_KEY), 1);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(ComboCif, ItemsTextAndProgressGoThroughByHandle) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              const HWIN box = WsCreateComboBox(
                  main, kComboCifStyle | COMBOBOX_STYLE_PROGRESS | COMBOBOX_STYLE_TITLE_LEFT, 4, 0,
                  80, 200, 42, nullptr);
              ASSERT_NE(box, -1);
              for (const char* s : {"One", "Two", "Three"}) {
                std::u16string t = ComboCifText(s);
                ASSERT_TRUE(WsAddComboBoxTextItem(box, ComboCifM(t)));
              }
              std::u16string zero = ComboCifText("Zero");
              EXPECT_TRUE(WsInsertComboBoxTextItem(box, 0, ComboCifM(zero)));
              EXPECT_EQ(WsGetComboBoxItemCount(box), 4);
              std::u16string two = ComboCifText("Two");
              EXPECT_EQ(WsFindComboBoxTextItem(box, -1, ComboCifM(two)), 2);
              EXPECT_TRUE(WsSetComboBoxCurSelItem(box, 2));
              EXPECT_EQ(WsGetComboBoxCurSelItemIndex(box), 2);
              MCHAR buf[16] = {};
              EXPECT_TRUE(WsGetComboBoxTextItem(box, 3, buf, 16));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"Three");
              EXPECT_TRUE(WsDeleteComboBoxItem(box, 0));
              EXPECT_EQ(WsGetComboBoxItemCount(box), 3);
              EXPECT_NE(WsGetComboBoxDropListHandle(box), -1);
              // The title's sliding action comes back in the flat interface's type.
              EXPECT_TRUE(WsSetComboBoxTitleSlidingAction(box, WM_ACTION_SLIDING_LEFTRIGHT));
              WmAction action = 0;
              EXPECT_TRUE(WsGetComboBoxTitleSlidingAction(box, &action));
              EXPECT_EQ(action, WM_ACTION_SLIDING_LEFTRIGHT);
              EXPECT_FALSE(WsGetComboBoxTitleSlidingAction(box, nullptr));
              std::u16string title = ComboCifText("Title");
              EXPECT_TRUE(WsSetComboBoxTitleText(box, ComboCifM(title)));
              MCHAR tbuf[16] = {};
              EXPECT_TRUE(WsGetComboBoxTitleText(box, tbuf));
              EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(tbuf)), u"Title");
              // The progress bar.
              EXPECT_TRUE(WsEnabledComboBoxProgress(box, TRUE));
              EXPECT_TRUE(WsIsComboBoxEnabledProgress(box));
              EXPECT_TRUE(WsSetComboBoxProgressRange(box, 0, 10));
              EXPECT_TRUE(WsSetComboBoxProgressStep(box, 3));
              EXPECT_TRUE(WsSetComboBoxProgressPos(box, 2));
              // A step answers the position it started from.
              EXPECT_EQ(WsStepComboBoxProgress(box), 2);
              EXPECT_EQ(WsGetComboBoxProgressPos(box), 5);
              int lo = -1, hi = -1;
              EXPECT_TRUE(WsGetComboBoxProgressRange(box, &lo, &hi));
              EXPECT_EQ(lo, 0);
              EXPECT_EQ(hi, 10);
              EXPECT_TRUE(WsDeleteAllComboBoxItems(box));
              EXPECT_EQ(WsGetComboBoxItemCount(box), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}
