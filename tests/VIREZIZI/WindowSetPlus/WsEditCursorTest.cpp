// Tests of the abstract editor's cursor, blocks, clipboard, key
// accelerator, colours, popup bookkeeping, word-completion data and keypad
// link: the block range and its on/off notifications, copy, cut and paste
// through the editor's clip text, the cursor rectangle at the text's
// right edge, the accelerator's pace and the application's four answers,
// the list items built from the engine's candidates and predictions, and
// the engine's change bits handed to a linked keypad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsListEx.h"
#include "CWsSpin.h"
#include "NvMgr.h"
#include "WmDevicePort.h"
#include "WsEditTestSupport.h"
#include "WsVirtualEditTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "mediaport/MediaPort.h"

namespace {

using namespace wstest;
using namespace edtest;

// Keeps the codes in arrival order, so a test can compare the whole sequence at once and a
// missing, extra or swapped notification fails it.
std::vector<UINT16> EdCuCodes(const NotifySpy& spy) {
  std::vector<UINT16> out;
  for (const NotifyRecord& r : spy.records) out.push_back(r.code);
  return out;
}

// Counts over everything recorded so far and resets nothing, so the result is a running total.
// Tests either follow it upwards (0, 1, 2, 3) or subtract a count taken beforehand.
int EdCuFullSounds() {
  int n = 0;
  for (const AppSndRecord& r : Sounds())
    if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == EDIT_EFFECT_SOUND_FULL) n++;
  return n;
}

std::u16string EdCuClip(EdEditor* e) {
  HTEXT h = -1;
  if (!e->GetClippedText(&h)) return u"<none>";
  return EdU(WmTextGetString(h));
}

// Runs the same cursor walk for both widget types. The anchor is wherever the cursor stood at
// StartBlock, here 3, and each later range is measured between that anchor and the cursor.
TEST(EdBlock, RangeAndOnOffNotificationsFollowTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              for (INT32 type : {WINDOW_EDITFIELD, WINDOW_EDITAREA}) {
                // The two widgets report the same events under different codes, so the expected
                // pair is chosen by type.
                const UINT16 on = type == WINDOW_EDITFIELD ? 0x090C : 0x080D;
                const UINT16 off = type == WINDOW_EDITFIELD ? 0x090D : 0x080E;
                EdEditor* e = rig.New(type);
                NotifySpy spy;
                e->AddWindowListener(&spy);
                ASSERT_TRUE(e->Start(30, u"hello world"));
                e->SetImeCursorPos(3);
                int start = -1;
                int length = -1;
                EXPECT_FALSE(e->GetBlockRange(&start, &length));  // no block yet
                EXPECT_TRUE(e->StartBlock());
                EXPECT_TRUE(e->IsBlocked());
                EXPECT_EQ(e->BlockStart(), 3);
                // An editor can be blocked and still have no range: on the anchor the call returns
                // FALSE but writes length 0. Code that needs selected text must test this result,
                // not IsBlocked.
                EXPECT_FALSE(e->GetBlockRange(&start, &length));  // on the anchor
                EXPECT_EQ(length, 0);
                EXPECT_FALSE(e->HasCursorMovedFromBlockStartPos());
                // To the right of the anchor the range runs from 3 to 7, giving start 3 and length
                // 4.
                e->SetImeCursorPos(7);
                EXPECT_TRUE(e->GetBlockRange(&start, &length));
                EXPECT_EQ(start, 3);
                EXPECT_EQ(length, 4);
                EXPECT_TRUE(e->FixBlockingOnAndOffWhenCursorMoved());
                // StartedBlock is true only while the cursor is on the anchor: it drops once the
                // move away has been handled and returns when the cursor comes back to 3.
                EXPECT_FALSE(e->StartedBlock());
                // Crossing to the left of the anchor swaps the ends rather than giving a negative
                // length: cursor 1 and anchor 3 make start 1, length 2.
                e->SetImeCursorPos(1);
                EXPECT_TRUE(e->GetBlockRange(&start, &length));
                EXPECT_EQ(start, 1);
                EXPECT_EQ(length, 2);
                e->FixBlockingOnAndOffWhenCursorMoved();  // still away: nothing new
                e->SetImeCursorPos(3);
                e->FixBlockingOnAndOffWhenCursorMoved();  // back on the anchor
                EXPECT_TRUE(e->StartedBlock());
                EXPECT_TRUE(e->Unblock());
                EXPECT_FALSE(e->IsBlocked());
                EXPECT_FALSE(e->Unblock());
                // The sequence is compared as a whole, so a repeated on or off from the extra
                // calls would show up here.
                EXPECT_EQ(EdCuCodes(spy), (std::vector<UINT16>{on, off, off})) << type;
                // The spy lives in the loop body while the rig outlives it, so it must be unhooked
                // before this iteration ends.
                e->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              }
            }));
}

// One editor carries its text through all the steps, so each expectation depends on the ones
// before: "hello world", "hello worldhello", "hellohello", " worldhello", " world". Changing one
// step shifts the cursor positions of those that follow.
TEST(EdClip, CopyCutAndPasteThroughTheClipText) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(20, u"hello world"));
              e->SetCurTextObject();
              EXPECT_FALSE(e->IsCliped());
              EXPECT_FALSE(e->Paste());  // nothing clipped
              // Without a block the edit widget copies its object.
              EXPECT_TRUE(e->Copy());
              // The one recorded call shows that Copy without a block was passed on to the
              // widget's own object copy.
              EXPECT_EQ(e->copyObjectCalls, std::vector<BOOL>{FALSE});
              e->SetImeCursorPos(0);
              e->StartBlock();
              e->SetImeCursorPos(5);
              EXPECT_TRUE(e->Copy());
              EXPECT_EQ(EdCuClip(e), u"hello");
              // A successful copy also ends the block, both in the editor and in the block flag of
              // the text object.
              EXPECT_FALSE(e->IsBlocked());
              EXPECT_FALSE(WmTextIsBlock(e->GetHText()));
              // Paste at the end.
              e->SetImeCursorPos(11);
              e->SetCurTextObject();
              EXPECT_TRUE(e->Paste());
              EXPECT_EQ(e->Text(), u"hello worldhello");
              // Cut " world": the range goes through the widget's DeleteText.
              e->SetImeCursorPos(5);
              e->StartBlock();
              e->SetImeCursorPos(11);
              e->SetCurTextObject();
              // The display rectangle has to be set before the cut, because the cursor check after
              // it relies on the remaining text fitting inside.
              e->PutDspTextRect(WmRect{0, 0, 200, 60});
              EXPECT_TRUE(e->Cut());
              // The recorded pair is start and end, not start and length: {5, 11} covers the six
              // characters of " world" and shortens the text from 16 to 10.
              EXPECT_EQ(e->deleted, (std::vector<std::pair<int, int>>{{5, 11}}));
              EXPECT_EQ(e->Text(), u"hellohello");
              EXPECT_EQ(EdCuClip(e), u" world");
              EXPECT_TRUE(e->IsCursorChanged());  // the whole text fits: back to line 0
              // Paste over a block replaces it.
              e->SetImeCursorPos(0);
              // The block covers the first "hello" of "hellohello". Replacing those five
              // characters with the six of " world" gives " worldhello".
              e->StartBlock();
              e->SetImeCursorPos(5);
              e->SetCurTextObject();
              EXPECT_TRUE(e->Paste());
              EXPECT_EQ(e->Text(), u" worldhello");
              // The limit is 20 and the longest text so far had 16 characters, so no paste has met
              // it. The first Paste, with no clip at all, failed without a sound too.
              EXPECT_EQ(EdCuFullSounds(), 0);
              // Remove needs a block.
              EXPECT_FALSE(e->Remove());
              // In " worldhello" positions 6 to 11 are the trailing "hello". A clip still exists
              // after the removal, which the first DeleteClipedText below confirms by returning
              // TRUE.
              e->SetImeCursorPos(6);
              e->StartBlock();
              e->SetImeCursorPos(11);
              EXPECT_TRUE(e->Remove());
              EXPECT_EQ(e->Text(), u" world");
              EXPECT_TRUE(e->DeleteClipedText());
              EXPECT_FALSE(e->IsCliped());
              EXPECT_FALSE(e->DeleteClipedText());
              // An empty clip text pastes nothing: the warning and FALSE.
              const MCHAR none[1] = {0};
              // A zero-length text is still a valid clip: SetClippedText accepts it, and the
              // refusal comes from Paste. Unlike a paste with no clip, this one plays the warning,
              // so the count goes from 0 to 1.
              const HTEXT empty = _WmTextCreate(none, 0, WM_SRC_UNKNOW, __FILE__, __LINE__);
              ASSERT_TRUE(e->SetClippedText(empty));
              e->SetCurTextObject();
              EXPECT_FALSE(e->Paste());
              EXPECT_EQ(e->Text(), u" world");
              EXPECT_EQ(EdCuFullSounds(), 1);
            }));
}

// Six of the eight allowed characters are taken, which leaves room for two. The clip needs four:
// two in its plain run and two in its object.
TEST(EdClip, PasteIntoAFullEditorCutsAndWarns) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              EdRig rig;
              EdEditor* e = rig.New();
              ASSERT_TRUE(e->Start(8, u"abcdef"));
              e->SetCurTextObject();
              // A clip with a plain run and an embedded text object.
              const std::u16string run = u"xy";
              const std::u16string inner = u"zz";
              const HTEXT clip = _WmTextCreate(reinterpret_cast<const MCHAR*>(run.c_str()), 2,
                                               WM_SRC_UNKNOW, __FILE__, __LINE__);
              HCOBJ obj = WmCTextObjectCreate(reinterpret_cast<const MCHAR*>(inner.c_str()), 2);
              // The object goes in at index 2, just behind the run, so a paste meets "xy" first
              // and "zz" second.
              ASSERT_TRUE(WmTextInsertObject(clip, 2, obj));
              // Neither -1 nor 0 is accepted as a clip handle.
              EXPECT_FALSE(e->SetClippedText(-1));
              EXPECT_FALSE(e->SetClippedText(0));
              ASSERT_TRUE(e->SetClippedText(clip));
              // A failed paste is not rolled back: what fitted stays in the text, so FALSE does
              // not mean the text is unchanged.
              EXPECT_FALSE(e->Paste());  // "xy" fits, then no room for "zz"
              EXPECT_EQ(e->Text(), u"abcdefxy");
              EXPECT_EQ(EdCuFullSounds(), 1);
              EXPECT_FALSE(e->Paste());  // nothing fits any more
              EXPECT_EQ(EdCuFullSounds(), 2);
              // Room for one character: cut and inserted.
              e->SetImeCursorPos(8);
              // Deletes the character before the cursor: "abcdefxy" becomes "abcdefx", seven of
              // eight.
              WmImeDeleteText(e->GetImeState(), 1);
              e->SetCurTextObject();
              // Only the "x" of the clip goes in. This cut paste reports TRUE yet still warns, so
              // the return value alone does not tell whether the whole clip arrived.
              EXPECT_TRUE(e->Paste());
              EXPECT_EQ(e->Text(), u"abcdefxx");
              EXPECT_EQ(EdCuFullSounds(), 3);
            }));
}

TEST(EdCursor, CursorRectangleStaysInsideTheTextRectangle) {
  // The call with text handle -1 near the end of this test trips this assertion, so the report is
  // announced beforehand.
  capture::ExpectReports(ASSERTION_ASSERT, "WmTextIsValid(hText)");
  EXPECT_EQ(
      KN_STOP_IDLE, EdRunRig([] {
        const std::u16string text = u"abc";
        const HTEXT h = _WmTextCreate(reinterpret_cast<const MCHAR*>(text.c_str()), 3,
                                      WM_SRC_UNKNOW, __FILE__, __LINE__);
        const WmRect area = {10, 20, 200, 60};
        // The text gets its rectangle and cursor index and is laid out before it is measured. The
        // expected positions below are derived from the measured cursor, not from fixed pixel
        // values, so they do not depend on the font.
        WmTextSetRect(h, &area);
        WmTextSetCurIndex(h, 3);
        WmTextMakeInfo(h);
        WmRect cur = {};
        ASSERT_TRUE(WmTextGetCurRect(h, &cur));
        // The cursor's height is also the rectangle height in most cases, so a height of zero
        // would leave them with nothing to test.
        ASSERT_GT(cur.h, 0);
        // The text object's cursor is relative to where the text is shown;
        // the cursor stands one pixel left of it.
        const int x = area.x + cur.x - 1;
        const int y = area.y + cur.y;
        // The last two fields are compared only when result is TRUE; a refused case just carries
        // zeros there.
        struct Case {
          const char* name;
          WmRect textRect;
          BOOL result;
          int cursorX;
          int cursorH;
        };
        // The widths place the right edge around the cursor. If cur.x were 30, x would be 10 + 30
        // - 1 = 39. Widths of 30, 29 and 28 then put the edge at 40, 39 and 38: the cursor stays
        // at 39, moves to 38, and is refused. In the last case the rectangle is only 3 high, so
        // the cursor is shortened to 3.
        const std::vector<Case> cases = {
            {"inside", {area.x, area.y, 400, cur.h}, TRUE, x, cur.h},
            {"one left of the edge", {area.x, area.y, x + 1 - area.x, cur.h}, TRUE, x, cur.h},
            {"on the edge moves left", {area.x, area.y, x - area.x, cur.h}, TRUE, x - 1, cur.h},
            {"one beyond the edge", {area.x, area.y, x - 1 - area.x, cur.h}, FALSE, 0, 0},
            {"cut at the bottom", {area.x, area.y, 400, 3}, TRUE, x, 3},
        };
        for (const Case& c : cases) {
          WmRect out = {};
          EXPECT_EQ(CWsEdit::DrawCursor(-1, c.textRect, h, &out, FALSE), c.result) << c.name;
          if (!c.result) continue;
          EXPECT_EQ(out.x, c.cursorX) << c.name;
          EXPECT_EQ(out.y, y) << c.name;
          EXPECT_EQ(out.w, 2) << c.name;
          EXPECT_EQ(out.h, c.cursorH) << c.name;
        }
        // At the text's start the left edge holds it.
        WmTextSetCurIndex(h, 0);
        WmRect out = {};
        // One pixel left of the first character would be x = 9, outside the rectangle that starts
        // at 10, so the cursor is held at 10.
        EXPECT_TRUE(CWsEdit::DrawCursor(-1, area, h, &out, FALSE));
        EXPECT_EQ(out.x, area.x);
        // The measured rectangle belongs to index 3, so the index goes back there before it is
        // used again for the next expectations.
        WmTextSetCurIndex(h, 3);
        // With a block the cursor stands at the block's end.
        WmTextSetRange(h, 0, 3);
        WmTextSetBlock(h, TRUE);
        EXPECT_TRUE(CWsEdit::DrawCursor(-1, area, h, &out, FALSE));
        // The block ends at index 3, where cur was measured. Here the cursor stands at the right
        // side of that rectangle, without the one pixel shift of the plain cursor.
        EXPECT_EQ(out.x, area.x + cur.x + cur.w);
        // The composition underline spans the composed characters.
        WmTextSetBlock(h, FALSE);
        INT32 w = 0;
        INT32 hh = 0;
        // The width of the composed range tells how far before the cursor the underline must
        // begin.
        WmTextGetRangeRect(h, 1, 2, &w, &hh);
        EXPECT_TRUE(CWsEdit::DrawKoreanCursor(-1, area, h, 2, &out, FALSE));
        EXPECT_EQ(out.x, area.x + cur.x - w);
        // An odd width loses one pixel: 15 is drawn as 14, while 14 stays 14. The start still uses
        // the full width.
        EXPECT_EQ(out.w, w % 2 != 0 ? w - 1 : w);
        EXPECT_EQ(out.h, 2);
        EXPECT_FALSE(CWsEdit::DrawCursor(-1, area, -1, &out, FALSE));
        WmTextDestroy(h);
      }));
}

// The text shown away from the window's origin: the cursor is drawn where
// the text object shows its cursor, in the graphics context's coordinates.
TEST(EdCursor, TheCursorIsDrawnWhereTheTextShowsIt) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              const std::u16string text = u"abcdef";
              const HTEXT h = _WmTextCreate(reinterpret_cast<const MCHAR*>(text.c_str()), 6,
                                            WM_SRC_UNKNOW, __FILE__, __LINE__);
              // At the origin a forgotten or doubled offset would go unnoticed; the second
              // rectangle, at 37 and 52, exposes both.
              for (const WmRect& at : {WmRect{0, 0, 200, 30}, WmRect{37, 52, 160, 30}}) {
                WmTextSetRect(h, &at);
                WmTextSetCurIndex(h, 4);
                WmTextMakeInfo(h);
                WmRect cur = {};
                ASSERT_TRUE(WmTextGetCurRect(h, &cur));
                INT32 w = 0;
                INT32 hh = 0;
                // The expected position comes from the width of the text before the cursor, not
                // from cur, so it checks the drawing independently of the text object's own cursor
                // rectangle.
                ASSERT_TRUE(WmTextGetRangeRect(h, 0, 4, &w, &hh));
                WmRect out = {};
                EXPECT_TRUE(CWsEdit::DrawCursor(-1, at, h, &out, FALSE)) << at.x;
                // One pixel left of the fifth character, on the text's line.
                EXPECT_EQ(out.x, at.x + w - 1) << at.x;
                EXPECT_EQ(out.y, at.y) << at.x;
                EXPECT_EQ(out.h, cur.h) << at.x;
              }
              WmTextDestroy(h);
            }));
}

// Answers the accelerator's pre-process notification and records when the
// notifications came.
class EdCuAnswer : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState*, const WmEvent& event) override {
    if (event.notify.nType == EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR) {
      // The time is noted for each request, whatever the answer, so pre also shows the pace when
      // nothing is cleared. The third parameter points to a one-byte answer that the listener
      // fills in.
      pre.push_back(NowMs());
      *static_cast<UINT8*>(event.notify.pParam3) = answer;
    }
    if (event.notify.nType == EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR) cleared++;
    return TRUE;
  }
  // Stays at this value in the empty-text part of the test, where no other answer is set.
  UINT8 answer = EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_RESTART;
  std::vector<UINT32> pre;
  int cleared = 0;
};

// Stands in for the device's key query and reports every key as down, so a repeat is not ended by
// a release and the tests control the pace through the clock alone.
BOOL EdCuKeyHeld() { return TRUE; }

// Starts the accelerator once for each possible answer, lets the clock run, and compares the times
// of the requests, the number of clears and whether it is still running. A last part covers an
// empty editor and a switched-off accelerator.
TEST(EdAccel, RepeatPaceAndTheApplicationsAnswers) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              WmDevicePort port = {};
              port.KeyIsOn = &EdCuKeyHeld;
              _WmSetDevicePort(&port);
              EdRig rig;
              struct Case {
                const char* name;
                UINT8 answer;
                // Cumulative times: the waits are 400, 60, 40, 40, 20, 20 and 20, which add up to
                // 600. Advancing by 610 therefore reaches the seventh repeat but not an eighth.
                std::vector<UINT32> pre;  // ms after the start
                int cleared;
                BOOL running;
              };
              // The two restart answers keep the repeats coming and the two operate answers send
              // the clear notification, independently of each other. Seven clears for a text of
              // six characters shows that notifications are counted here, not removed characters.
              const std::vector<Case> cases = {
                  {"operate and restart", 0, {400, 460, 500, 540, 560, 580, 600}, 7, TRUE},
                  {"operate and stop", 1, {400}, 1, FALSE},
                  {"not operate, restart", 2, {400, 460, 500, 540, 560, 580, 600}, 0, TRUE},
                  {"not operate, stop", 3, {400}, 0, FALSE},
              };
              for (const Case& c : cases) {
                EdEditor* e = rig.New();
                EdCuAnswer listener;
                listener.answer = c.answer;
                e->AddWindowListener(&listener);
                ASSERT_TRUE(e->Start(20, u"abcdef"));
                e->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
                // The focus must be set before the accelerator starts, since it gives up when the
                // focus is lost and names the focused window in its log line.
                Mgr()->_SetFocusWindow(e->GetEditHandle(), __FILE__, __LINE__);
                VEZU::CWmWindow* w = Mgr()->GetWindow(e->GetEditHandle());
                // Gives the window a known type name, which the expected log line below contains.
                w->SetWindowTypeName("EditFieldType");
                const UINT32 t0 = NowMs();
                ASSERT_TRUE(e->SetKeyAcceleratorInfo(8));
                EXPECT_TRUE(e->IsKeyAcceleratorStarted());
                AdvanceMs(610);
                // Each wait as asked of the timer (the clock's tick
                // rounding moves a repeat by at most a millisecond).
                ASSERT_EQ(listener.pre.size(), c.pre.size()) << c.name;
                // Gaps are compared instead of absolute times, so a rounding error of one
                // millisecond in one repeat does not add up over the seven.
                UINT32 last = t0;
                UINT32 lastAsked = 0;
                for (size_t i = 0; i < c.pre.size(); i++) {
                  const int gap = (int)(listener.pre[i] - last);
                  const int asked = (int)(c.pre[i] - lastAsked);
                  EXPECT_LE(std::abs(gap - asked), 1) << c.name << " repeat " << i;
                  last = listener.pre[i];
                  lastAsked = c.pre[i];
                }
                EXPECT_EQ(listener.cleared, c.cleared) << c.name;
                // Each repeat names the focused window: its event handler,
                // window type and handle.
                const std::string named = std::string(" KeyAcceleratorTimeOut): [") +
                                          w->GetEventHanderName() + " " + w->GetWindowTypeName() +
                                          " hWin: " + std::to_string(e->GetEditHandle()) + "]\n";
                size_t namedLines = 0;
                for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINSET))
                  if (l.message == named) namedLines++;
                // A lower bound: there must be at least one such line for each repeat, and further
                // identical lines do no harm.
                EXPECT_GE(namedLines, c.pre.size()) << c.name << ": " << named;
                EXPECT_EQ(e->IsKeyAcceleratorStarted(), c.running) << c.name;
                // A key code of -1 marks an idle accelerator.
                EXPECT_EQ(e->GetKeyAcceleratorInfo().keyCode, c.running ? 8 : -1) << c.name;
                // After the restart answers the repeats are still running. They must stop before
                // the listener leaves scope and the next case starts.
                e->ResetKeyAcceleratorInfo();
                e->RemoveListener(&listener, LISTENER_TYPE_WINDOW);
              }
              // Released key, lost focus or empty text: reset at the first repeat.
              EdEditor* e = rig.New();
              EdCuAnswer listener;
              e->AddWindowListener(&listener);
              ASSERT_TRUE(e->Start(20));
              e->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
              Mgr()->_SetFocusWindow(e->GetEditHandle(), __FILE__, __LINE__);
              e->SetKeyAcceleratorInfo(8);
              // 450 ms lies between the first repeat at 400 and the second at 460, so a single
              // request is expected even if the accelerator had kept going.
              AdvanceMs(450);
              EXPECT_EQ(listener.pre.size(), 1u);  // asked, then found nothing to clear
              EXPECT_EQ(listener.cleared, 0);
              EXPECT_FALSE(e->IsKeyAcceleratorStarted());
              _WmSetDevicePort(nullptr);
              // Switching the accelerator off succeeds, and from then on a new key is refused
              // instead of being started silently.
              EXPECT_TRUE(e->EnableKeyAccelerator(FALSE));
              EXPECT_FALSE(e->SetKeyAcceleratorInfo(8));
              e->RemoveListener(&listener, LISTENER_TYPE_WINDOW);
            }));
}

// The repeat of a held clear key deletes in an edit area as in an edit
// field: each repeat hands the area a long press of the key.
TEST(EdAccel, TheRepeatDeletesInAnEditArea) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              WmDevicePort port = {};
              port.KeyIsOn = &EdCuKeyHeld;
              _WmSetDevicePort(&port);
              const HWIN main = wswidgettest::WidgetNewMain();
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              a->EnableKeyAccelerator(TRUE);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              std::u16string t = u"abcdef";
              std::vector<MCHAR> text(t.begin(), t.end());
              // AppendText is given no length, so the buffer needs its own terminating zero.
              text.push_back(0);
              a->AppendText(text.data());
              a->SetInputTypeByCompute(EDIT_INPUTTYPE_HARD_QWERTY);
              // Reads the text afresh on each call, so the same helper serves after every repeat.
              // The extra element leaves room for the terminating zero.
              auto shown = [a] {
                std::vector<MCHAR> buf((size_t)a->GetTextLength() + 1, 0);
                a->GetTextAndConvertSymbol(buf.data(), (int)buf.size());
                return EdU(buf.data());
              };
              TASK_ASSERT(ASSERT_TRUE(a->SetKeyAcceleratorInfo(VK_HP_CLEAR)));
              // 410 ms is past the repeat at 400, and 60 more make 470, past the one at 460 but
              // before the third at 500. Each check thus sees exactly one more character gone.
              AdvanceMs(410);  // the first repeat
              EXPECT_EQ(shown(), u"abcde");
              AdvanceMs(60);  // the second
              EXPECT_EQ(shown(), u"abcd");
              // The repeat is stopped and the key query taken out before the window goes, so no
              // repeat is left to act on a destroyed area.
              a->ResetKeyAcceleratorInfo();
              _WmSetDevicePort(nullptr);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

// Feeds the engine fixed words and checks the items built from them, first in a list and then in a
// spin.
TEST(EdWordComp, CandidatesAndPredictionsFillTheList) {
  EXPECT_EQ(
      KN_STOP_IDLE, EdRunRig([] {
        EdRig rig;
        EdEditor* e = rig.New();
        ASSERT_TRUE(e->Start(30, u"say hel"));
        CWsListEx* list = CWsListEx::Create(rig.main, LISTEX_STYLE_NONE, 4, 0, 100, 200, 120);
        ASSERT_NE(list, nullptr);
        WmBitmap normal = {};
        WmBitmap focused = {};
        // Without candidates the load is refused.
        EXPECT_FALSE(e->LoadWordCompData(list->GetHandle(), &normal, &focused));  // none
        const std::u16string w[3] = {u"hello", u"help", u"helm"};
        const WCHAR* words[] = {reinterpret_cast<const WCHAR*>(w[0].c_str()),
                                reinterpret_cast<const WCHAR*>(w[1].c_str()),
                                reinterpret_cast<const WCHAR*>(w[2].c_str())};
        // Three composed characters match the "hel" that ends the text, the part the candidates
        // would complete.
        WmImeTestSetComposition(e->GetImeState(), 3);
        WmImeTestSetCandidates(e->GetImeState(), words, 3, 1);
        e->SetInputMode(EDIT_INPUTMODE_T9);
        EXPECT_TRUE(e->IsMatchWordEnabled());
        ASSERT_TRUE(e->LoadWordCompData(list->GetHandle(), &normal, &focused));
        // Three candidates plus the add-word item at the end make four.
        ASSERT_EQ(list->GetAllItemCount(), 4);
        const char16_t* pos[3] = {u"(1/3)", u"(2/3)", u"(3/3)"};
        for (int i = 0; i < 3; i++) {
          EXPECT_EQ(EdU(list->GetItemText(0, 0, i)), w[i]) << i;
          // Each word row has a second text with its position, counted from one, and the total:
          // row 0 of three shows "(1/3)".
          EXPECT_EQ(EdU(list->GetItemText(0, 1, i)), pos[i]) << i;
        }
        const MCHAR* addWord = RsrcLoadString(EDIT_STRING_ADDWORD_ITEM);
        EXPECT_EQ(EdU(list->GetItemText(0, 0, 3)), EdU(addWord));
        // Loading again starts from an empty list.
        const std::u16string p[2] = {u"there", u"you"};
        const WCHAR* preds[] = {reinterpret_cast<const WCHAR*>(p[0].c_str()),
                                reinterpret_cast<const WCHAR*>(p[1].c_str())};
        WmImeTestSetPredictions(e->GetImeState(), preds, 2);
        ASSERT_TRUE(e->LoadWordCompNextPredictionData(list->GetHandle(), &normal, &focused));
        // Two predictions plus the add-word item. Had the four earlier items stayed, there would
        // be seven.
        ASSERT_EQ(list->GetAllItemCount(), 3);
        EXPECT_EQ(EdU(list->GetItemText(0, 0, 0)), p[0]);
        EXPECT_EQ(EdU(list->GetItemText(0, 1, 1)), u"(2/2)");
        EXPECT_EQ(EdU(list->GetItemText(0, 0, 2)), EdU(addWord));
        // The add-word item of a list needs both backgrounds.
        EXPECT_FALSE(e->AppendAddWordButtonToWordCompList(list->GetHandle(), &normal, nullptr));
        EXPECT_EQ(list->GetAllItemCount(), 3);
        // A spin takes the words and the add-word text as items.
        CWsSpin* spin = CWsSpin::Create(rig.main, SPIN_STYLE_TITLE_NONE, 0, 240, 200);
        ASSERT_NE(spin, nullptr);
        // A spin needs no backgrounds, so null is accepted for both, and its items hold the plain
        // word without the position text.
        ASSERT_TRUE(e->LoadWordCompData(spin->GetHandle(), nullptr, nullptr));
        ASSERT_EQ(spin->GetItemCount(), 4);
        MCHAR item[SPIN_TEXT_SIZE] = {};
        spin->GetTextItem(1, item);
        EXPECT_EQ(EdU(item), w[1]);
        spin->GetTextItem(3, item);
        EXPECT_EQ(EdU(item), EdU(addWord));
        // Anything else is no word-completion control.
        EXPECT_FALSE(e->LoadWordCompData(rig.main, &normal, &focused));
      }));
}

TEST(EdPopup, BookkeepingEmoticonsSymbolsAndUserDictionary) {
  // Creating the emoticon popup before Start trips this requirement.
  capture::ExpectReports(ASSERTION_REQUIRE, "m_bInit");
  EXPECT_EQ(
      KN_STOP_IDLE, EdRunRig([] {
        EdRig rig;
        EdEditor* e = rig.New();
        // Only the addresses matter: they are markers for the six slots and not real popups, so
        // every slot is emptied again before the editor does anything else.
        int dummy[6] = {};
        for (int id = 0; id < 6; id++) {
          EXPECT_TRUE(e->SetPopupInstance((WsEditPopupID)id, &dummy[id]));
          EXPECT_EQ(e->GetPopupInstance((WsEditPopupID)id), &dummy[id]);
        }
        // Identifiers run from 0 to 5, so 6 is the first one out of range.
        EXPECT_FALSE(e->SetPopupInstance((WsEditPopupID)6, &dummy[0]));
        EXPECT_TRUE(e->DeletePopupInstance(ID_ADDWORD_POPUP));
        EXPECT_EQ(e->GetPopupInstance(ID_ADDWORD_POPUP), nullptr);
        // The results are not checked, because the add-word slot is already empty at this point.
        for (int id = 0; id < 6; id++) e->DeletePopupInstance((WsEditPopupID)id);
        EXPECT_EQ(e->CreateEmoticonPopup(), nullptr);  // before the start

        e->SetSymbolPopupHandle(rig.main);
        EXPECT_EQ(e->GetRefinedSymbolPopupHandle(), rig.main);
        // 777 is no window, so the refined getter answers -1 instead of handing out the stored
        // value.
        e->SetSymbolPopupHandle(777);
        EXPECT_EQ(e->GetRefinedSymbolPopupHandle(), -1);
        e->SetSymbolPopupHandle(-1);

        ASSERT_TRUE(e->Start(20, u"a;b,c"));
        // Filled with a non-zero value, so the terminating zero read back below must have been
        // written by the call.
        MCHAR found[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        const std::u16string symbols = u";!,";
        // Picks from the given symbols those that occur in the text: "a;b,c" contains ";" and ","
        // but no "!". TRUE means at least one was found; otherwise the output is an empty string.
        EXPECT_TRUE(e->IsSymbolInvalid(reinterpret_cast<const MCHAR*>(symbols.c_str()), found));
        EXPECT_EQ(EdU(found), u";,");
        EXPECT_FALSE(e->IsSymbolInvalid(reinterpret_cast<const MCHAR*>(u"!?"), found));
        EXPECT_EQ(found[0], 0);

        MCHAR emo[3][EDIT_EMOTICON_CHAR_MAX] = {{':', ')'}, {';', '-', ')'}, {'^', '^'}};
        // The array has only three rows, so a count of 51 must be refused before any row is read.
        EXPECT_FALSE(e->SetExtensionEmoticon(emo, 51));
        EXPECT_TRUE(e->SetExtensionEmoticon(emo, 3));
        EXPECT_TRUE(e->IsExtensionEmoticonEnabled());
        MCHAR out[EDIT_EXTENSION_EMOTICON_MAX][EDIT_EMOTICON_CHAR_MAX];
        // The fill pattern makes untouched memory visible: the rows behind the three emoticons
        // must come back as zeros, up to the last row checked, 49.
        memset(out, 0x55, sizeof(out));
        EXPECT_EQ(e->GetExtensionTextEmoticonInfo(out), 3);
        EXPECT_EQ(EdU(out[1]), u";-)");
        EXPECT_EQ(out[3][0], 0);
        EXPECT_EQ(out[49][5], 0);

        // User dictionary: only on a keypad phone and only when enabled.
        EXPECT_FALSE(e->TurnOnUdb(TRUE));
        EXPECT_TRUE(e->ProcessUDBEnabled(TRUE));
        // The enabled state is mirrored in the engine's mode flag.
        EXPECT_TRUE(WmImeGetModeFlag(e->GetImeState(), T9MODES_ENABLE_UDB));
        // Enabling alone is not enough: with the touch screen mode the switch is refused again.
        // The normal mode is restored before the successful attempt.
        Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
        EXPECT_FALSE(e->TurnOnUdb(TRUE));
        Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
        EXPECT_TRUE(e->TurnOnUdb(TRUE));
        EXPECT_TRUE(e->IsUdbUpdateEnabled());
        EXPECT_FALSE(e->TurnOnUdb(TRUE));  // already on
        EXPECT_TRUE(e->TurnOnUdb(FALSE));
        EXPECT_FALSE(e->IsUdbUpdateEnabled());

        // Colours: the three input-box line colours travel neither way.
        WsEditColorInfo in[EDIT_STATE_MAX] = {};
        // Values differ from state to state, so an entry copied to the wrong state would be
        // noticed.
        for (int i = 0; i < EDIT_STATE_MAX; i++) {
          in[i].borderBg = (COLOR)(0x100 + i);
          in[i].inputText = (COLOR)(0x200 + i);
          in[i].inputBoxLine_Top = 0x1111;
          in[i].inputTextOpacity = 50 + i;
        }
        EXPECT_TRUE(e->InitColorInfo());
        EXPECT_TRUE(e->SetColorInfo(in));
        EXPECT_TRUE(e->IsColorSetByUser());
        WsEditColorInfo got[EDIT_STATE_MAX];
        for (WsEditColorInfo& g : got) {
          memset(&g, 0, sizeof(g));
          // Neither value equals the 0x1111 set above, so finding them unchanged afterwards proves
          // that GetColorInfo leaves these fields alone.
          g.inputBoxLine_Top = 0x7777;
          g.inputBoxLine_Bottom = 0x6666;
        }
        EXPECT_TRUE(e->GetColorInfo(got));
        for (int i = 0; i < EDIT_STATE_MAX; i++) {
          EXPECT_EQ(got[i].borderBg, 0x100 + i);
          EXPECT_EQ(got[i].inputText, 0x200 + i);
          EXPECT_EQ(got[i].inputTextOpacity, 50 + i);
          EXPECT_EQ(got[i].inputBoxLine_Top, 0x7777);
          EXPECT_EQ(got[i].inputBoxLine_Bottom, 0x6666);
        }
        // Initialising again drops the colours set by the user: the border goes back to 0 and the
        // title opacity to 100.
        EXPECT_TRUE(e->InitColorInfo());
        EXPECT_TRUE(e->GetColorInfo(got));
        EXPECT_EQ(got[2].borderBg, 0);
        EXPECT_EQ(got[2].titleTextOpacity, 100);
      }));
}

TEST(EdKeypad, EngineChangesReachTheLinkedKeypad) {
  // The first requirement is tripped by asking for the state before a keypad is linked, the second
  // by the window handle 777.
  capture::ExpectReports(ASSERTION_REQUIRE, "m_bOnVirtualKeypad");
  capture::ExpectReports(ASSERTION_REQUIRE, "getManager->IsWindowValid(hWinVirtualKeypad)");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              vktest::VkRig vk;
              EdEditor* e = new EdEditor(vk.main);
              NotifySpy spy;
              e->AddWindowListener(&spy);
              EXPECT_FALSE(e->SetVirtualKeyStateInfo());  // no keypad yet
              EXPECT_FALSE(e->SetVirtualKeypadWindow(777, TRUE));
              EXPECT_FALSE(e->IsLinkedToVirtualKeyPad());
              ASSERT_TRUE(e->Start(20));
              // The link is made from the keypad's side: giving it the edit window is enough for
              // the editor to know its keypad.
              vk.pad->SetEditWindow(e->GetEditHandle());
              EXPECT_TRUE(e->IsLinkedToVirtualKeyPad());
              EXPECT_EQ(e->GetVirtualKeypadWindow(), vk.pad->GetHandle());
              // Clears the change bits left from the start, so the next call has nothing to report
              // and later bits come only from the steps below.
              WmImeResetStateInfo(e->GetImeState());
              EXPECT_FALSE(e->SetVirtualKeyStateInfo());  // nothing changed
              std::u16string t = u"ab";
              e->InsertText(EdM(t), 2);  // buffer changed, cursor moved
              EXPECT_TRUE(e->SetVirtualKeyStateInfo());
              // Bits 1 and 6 make 0x42.
              EXPECT_EQ(*vk.pad->GetEditStateBits(), (1u << 1) | (1u << 6));
              WmImeResetStateInfo(e->GetImeState());
              WmImeChangeMode(e->GetImeState(), 0x0100);
              WmImeChangeLanguage(e->GetImeState(), "th");
              EXPECT_TRUE(e->SetVirtualKeyStateInfo());
              // Bits 4 and 5 make 0x30. The earlier 0x42 is gone, so the keypad sees only the
              // changes since the last reset, not a running sum.
              EXPECT_EQ(*vk.pad->GetEditStateBits(), (1u << 4) | (1u << 5));
              // Of the four SetVirtualKeyStateInfo calls only the two that returned TRUE sent a
              // notification.
              EXPECT_EQ(EdCuCodes(spy), (std::vector<UINT16>{EDITFIELD_NOTIFY_INPUTSTATE_CHANGED,
                                                             EDITFIELD_NOTIFY_INPUTSTATE_CHANGED}));
              // The composed letter in alpha mode.
              MCHAR c = 1;
              EXPECT_FALSE(e->GetCompositionCharInAlphaMode(&c));
              EXPECT_EQ(c, 0);
              // With one composed character at the end of "ab", the composed letter is the "b"
              // before the cursor.
              WmImeTestSetComposition(e->GetImeState(), 1);
              EXPECT_TRUE(e->GetCompositionCharInAlphaMode(&c));
              EXPECT_EQ(c, u'b');
              // The engine's multi-tap time-out reaches the widget's ABCTimeOut.
              EXPECT_TRUE(WmImeMultiTapTimeOut(e->GetImeState()));
              // The time-out arrives through a static callback that knows only a window handle, so
              // it has to find the editor from it. The two handles below match no editor; each
              // returns FALSE and leaves one log line.
              EXPECT_EQ(e->abcTimeOuts, std::vector<HWIN>{e->GetEditHandle()});
              EXPECT_FALSE(CWsEdit::CallbackABCTimeOut(-1));
              EXPECT_FALSE(CWsEdit::CallbackABCTimeOut(777));
              EXPECT_EQ(WsLines("callbackABCTimeOut").size(), 2u);
              e->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
            }));
}

TEST(EdMisc, TicksSlidingActionsGuideTextAndSoftKeys) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "(action>=WM_ACTION_SLIDING_LEFT && action<=WM_ACTION_SLIDING_UP)");
  capture::ExpectReports(ASSERTION_ASSERT,
                         "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_"
                         "INITGUIDETEXT_DISPLAY_MAX)");
  // The container look-up reports a handle that is no window.
  capture::ExpectReports(ASSERTION_REQUIRE, "pWindowManager->VerifyWindowInstance(p_hWin)");
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              const ULONG now = SysGetTick();
              AdvanceMs(30);
              EXPECT_GE(CWsEdit::GetTickTime(now), 30u);
              // The timer counts as on while less than the given time has passed since the start
              // tick: nothing of 10 has passed here, whereas below at least 30 have passed against
              // a limit of 5.
              EXPECT_TRUE(CWsEdit::IsTickTimerIsOn(SysGetTick(), 10));
              EXPECT_FALSE(CWsEdit::IsTickTimerIsOn(now, 5));
              const ULONG t = SysGetTick();
              // A start tick ahead of the clock is read as a wrapped counter: from t + 10 up to
              // 0xFFFFFFFF, plus the t ticks since, makes 0xFFFFFFFF - 10. The clock must not move
              // between these two lines.
              EXPECT_EQ(CWsEdit::GetTickTime(t + 10), 0xFFFFFFFFul - 10);  // past a wrap

              EdRig rig;
              EdEditor* e = rig.New();
              // Both values lie outside the sliding range and are refused, each tripping the
              // action requirement announced above.
              for (WmAction a : {(WmAction)1, (WmAction)5})
                EXPECT_FALSE(e->SetTitleTextSlidingAction(a));
              for (WmAction a :
                   {WM_ACTION_SLIDING_LEFT, WM_ACTION_SLIDING_LEFTRIGHT, WM_ACTION_SLIDING_UP}) {
                EXPECT_TRUE(e->SetTitleTextSlidingAction(a));
                EXPECT_EQ(e->GetTitleTextSlidingAction(), a);
              }
              EXPECT_TRUE(e->SetInitGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT));
              // The upper bound itself is out of range and trips the display type assertion, but
              // the call still returns TRUE, unlike the refused sliding actions.
              EXPECT_TRUE(e->SetInitGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_MAX));

              // Back or clear on the right soft key.
              EXPECT_TRUE(e->IsSoftKeyBack());
              ASSERT_TRUE(e->Start(10, u"x"));
              e->SetCurTextObject();
              EXPECT_FALSE(e->IsSoftKeyBack());
              e->ClearText();
              e->SetCurTextObject();
              EXPECT_TRUE(e->IsSoftKeyBack());
              // A plain main window has no soft-key object.
              EXPECT_EQ(CWsEdit::GetSoftkeyWindow(e->GetEditHandle()), 0);
              EXPECT_EQ(CWsEdit::GetSoftkeyWindow(-1), -1);
            }));
}

// The text-full warning keeps quiet with a silent keypad, and with alerts
// switched off during a call while the sound state is that of a call.
TEST(EdMisc, TheFullWarningFollowsTheKeypadVolumeAndTheCallAlerts) {
  EXPECT_EQ(KN_STOP_IDLE, EdRunRig([] {
              // Rows two and three differ only in the sound state: with alerts off, the warning is
              // silent in the call state and heard in the other. The last row shows that a silent
              // keypad wins even with alerts on.
              struct Case {
                int keypadVolume, alertsOnCall;
                UINT32 soundState;
                int sounds;
              } cases[] = {
                  {3, 1, EDIT_SOUND_STATE_SILENT_ON_CALL, 1},
                  {3, 0, EDIT_SOUND_STATE_SILENT_ON_CALL, 0},
                  {3, 0, 2, 1},
                  {-1, 1, 0, 0},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << c.keypadVolume << " " << c.alertsOnCall << " " << c.soundState);
                _NvTestOverrideInt(NV_SI_MODE_KEYPAD_VOLUME, c.keypadVolume);
                _NvTestOverrideInt(NV_SI_MODE_ALERTS_ON_CALL_ON, c.alertsOnCall);
                MediaPortSetSoundState(0, c.soundState);
                // The sound record keeps growing over the cases, so only the difference counts.
                const int before = EdCuFullSounds();
                // Returns TRUE in the silent cases as well, so the result does not tell whether a
                // sound was played.
                EXPECT_TRUE(CWsEdit::PlayEffectSound());
                EXPECT_EQ(EdCuFullSounds() - before, c.sounds);
              }
              // The overridden settings and the sound state are not local to this test, so both
              // are put back for whatever runs next.
              _NvTestClearOverrides();
              MediaPortReset();
            }));
}

}  // namespace
