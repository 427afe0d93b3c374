// Tests of the widget set's library-level flat functions: each answers what
// the widget library answers for the same arguments (colour scheme, C key,
// keypad lock, screen modes, phone-number hyphens, look-ups), the whole-
// screen turns do nothing, and drag and drop starts, runs one at a time and
// stops through the flat functions, for rectangles and for a bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RsrcMgr.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "WsWinSetFunction.h"

namespace {

using namespace wstest;

// One flat function beside its library counterpart. Both are wrapped to give a long, so that
// functions with different return types fit one table; the name labels a failed row.
struct WinSetCifPair {
  const char* name;
  std::function<long()> flat;
  std::function<long()> library;
};

TEST(WinSetCif, LibraryFunctionsAnswerWhatTheLibraryAnswers) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The body ends with the main window still open, so heap blocks can remain when the
              // rig stops; this is announced before the window is made.
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              // Setters through the flat functions, read back from the library.
              EXPECT_TRUE(WsSetSystemColor(WINDOW_SYSTEM_COLOR_WHITE));
              EXPECT_EQ(CWsLibGetSystemColor(), WINDOW_SYSTEM_COLOR_WHITE);
              // Both C key actions are set in turn, so at least one of the two calls has to change
              // the setting, whatever it was at the start.
              EXPECT_TRUE(WsSetCKeyAction(WS_C_KEY_ACTION_BACK));
              EXPECT_EQ(CWsLibGetCKeyAction(), WS_C_KEY_ACTION_BACK);
              EXPECT_TRUE(WsSetCKeyAction(WS_C_KEY_ACTION_CLEAR));
              EXPECT_EQ(CWsLibGetCKeyAction(), WS_C_KEY_ACTION_CLEAR);

              // Ten digits and a closing 0, which ends the text.
              MCHAR number[] = {'0', '2', '1', '2', '3', '4', '5', '6', '7', '8', 0};
              // Each side writes to a buffer of its own, so the second call cannot cover up what
              // the first one wrote. The zero fill keeps both readable as terminated strings even
              // if nothing is written.
              MCHAR flatOut[32] = {};
              MCHAR libOut[32] = {};
              // The setters above run first, so the colour scheme and C key rows compare values
              // this test has chosen. Several lambdas hold references to number, the buffers and
              // main, so the table must not outlive this body.
              const std::vector<WinSetCifPair> pairs = {
                  {"WsGetSystemColor", [] { return (long)WsGetSystemColor(); },
                   [] { return (long)CWsLibGetSystemColor(); }},
                  {"WsGetCKeyAction", [] { return (long)WsGetCKeyAction(); },
                   [] { return (long)CWsLibGetCKeyAction(); }},
                  {"WsGetKeypadLock", [] { return (long)WsGetKeypadLock(); },
                   [] { return (long)CWsLibGetKeypadLock(); }},
                  {"WsGetMainScreenMode", [] { return (long)WsGetMainScreenMode(); },
                   [] { return (long)CWsLibGetMainScreenMode(); }},
                  {"WsGetSysColor", [] { return (long)WsGetSysColor(3); },
                   [] { return (long)CWsLibGetSysColor(3); }},
                  {"WsIsPhoneNumber", [&] { return (long)WsIsPhoneNumber(number); },
                   [&] { return (long)CWsLibIsPhoneNumber(number); }},
                  {"WsSetHyphen", [&] { return (long)WsSetHyphen(flatOut, 32, number); },
                   [&] { return (long)CWsLibSetHyphen(libOut, 32, number); }},
                  {"WsGetChildWindow", [&] { return (long)WsGetChildWindow(main); },
                   [&] { return (long)CWsLibGetChildWindow(main); }},
                  {"WsGetContainerWindow", [&] { return (long)WsGetContainerWindow(main); },
                   [&] { return (long)CWsLibGetContainerWindow(main); }},
              };
              // Besides comparing the answers, this loop fills flatOut and libOut through the
              // WsSetHyphen row, so the comparison of the two texts has to follow it.
              for (const WinSetCifPair& p : pairs) EXPECT_EQ(p.flat(), p.library()) << p.name;
              EXPECT_EQ(std::u16string((const char16_t*)flatOut),
                        std::u16string((const char16_t*)libOut));

              // The whole-screen turns change nothing and answer TRUE.
              const WsMainScreenMode mode = CWsLibGetMainScreenMode();
              EXPECT_TRUE(WsSetHorizontalScreen(main, SCREEN_0, TRUE));
              EXPECT_TRUE(WsSetVerticalScreen(main, SCREEN_0, TRUE));
              EXPECT_TRUE(WsSetHorizontalReverseScreen(main, SCREEN_0, TRUE));
              EXPECT_TRUE(WsSetVerticalUpsideDownScreen(main, SCREEN_0, TRUE));
              // Compared once, after all four turns, with the mode read before the first of them.
              EXPECT_EQ(CWsLibGetMainScreenMode(), mode);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Goes from idle to dragging and back twice, first with rectangles and then with a bitmap.
// WsIsDragDropDragging answers for both kinds, so the first half has to stop its drag for the
// second to begin from idle.
TEST(WinSetCif, DragAndDropStartsOneAtATimeAndStops) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              EXPECT_FALSE(WsIsDragDropDragging());
              // Two 20 x 10 rectangles with a gap of 10 between them: the first ends at x = 20,
              // the second begins at 30. Their number is passed separately and must match the
              // array.
              const WmRect rects[2] = {{0, 0, 20, 10}, {30, 0, 20, 10}};
              EXPECT_TRUE(WsStartDragDropRectArea(main, rects, 2, 50, 60));
              EXPECT_TRUE(WsIsDragDropDragging());
              // The cursor position is the window core's to follow.
              WsSetDragDropCursorPos(10, 10);
              // Moving the cursor position must not end the drag.
              EXPECT_TRUE(WsIsDragDropDragging());
              EXPECT_FALSE(WsStartDragDropRectArea(main, rects, 2, 50, 60));  // one at a time
              // One stop is enough after two starts, because the refused start leaves no second
              // drag behind.
              WsStopDragDrop();
              EXPECT_FALSE(WsIsDragDropDragging());

              // The test owns this bitmap and uses it for both start calls below.
              WmBitmap* pbm = _RsrcLoadWindowBitmap("WsRsrcButton.rbm", 0);
              TASK_ASSERT(ASSERT_NE(pbm, nullptr));
              EXPECT_TRUE(WsStartDragDropBitmap(main, pbm, 40, 40));
              EXPECT_TRUE(WsIsDragDropDragging());
              EXPECT_FALSE(WsStartDragDropBitmap(main, pbm, 40, 40));
              WsStopDragDrop();
              EXPECT_FALSE(WsIsDragDropDragging());
              // No bitmap, no drag.
              EXPECT_FALSE(WsStartDragDropBitmap(main, nullptr, 40, 40));
              // Freed only after WsStopDragDrop, so that no drag is running on the bitmap when it
              // goes.
              RsrcFreeBitmapEx(pbm, __FILE__, __LINE__);
              done = true;
            }));
  EXPECT_TRUE(done);
}

}  // namespace
