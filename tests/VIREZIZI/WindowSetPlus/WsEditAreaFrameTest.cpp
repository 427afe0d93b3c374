// Tests of the edit area's frames and drawing timers: the frame pieces of
// the title, thick-border, composer and plain styles from the colour
// table (also one an application sets), focused and not, in a golden on a
// key handset; the title that slides only while it does not fit and the
// area has the focus; the title narrowed for the input-mode bitmap; the
// block cursor of a composing Korean syllable and its blink; the Thai
// SARA AM setting of the text engine; a finger move beyond the text's
// start that never moves the text past it; the remaining count and a
// changed input mode in the main window's indicator; an open add-word
// popup brought back in front by the area's drawing; and the frame colours
// and geometry taken from the window's own configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditAddWordPopup.h"
#include "CWsEditArea.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "WsEditAreaTestSupport.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using namespace eatest;
using wswidgettest::WidgetNewMain;

struct FrMainGuard {
  HWIN h;
  ~FrMainGuard() {
    if (h != -1 && Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
  }
};

COLOR FrPixel(HWIN main, const CWsEditArea* a, int x, int y) {
  auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
  const WmRect abs = a->GetAbsRect();
  COLOR32 c = 0;
  WmGetPixel(m->GetMainFrameGC(), abs.x + x, abs.y + y, &c);
  return (COLOR)c;
}

// The pieces of each style on a key handset, where the window's drawing
// covers what lies under it: a title band with its title and box, a
// thick border with its index page, a composer box over its strip, and
// the plain box; the upper of each pair has the focus.
TEST(WsEditAreaFrame, TheFramesOfTheStylesMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              const INT32 styles[] = {
                  EDITAREA_STYLE_TITLE_TOP,
                  EDITAREA_STYLE_THICK_BORDER | EDITAREA_STYLE_INDEX,
                  EDITAREA_STYLE_UC | EDITAREA_STYLE_INDEX,
                  0,
              };
              std::vector<CWsEditArea*> areas;
              int y = 0;
              for (INT32 style : styles) {
                for (int k = 0; k < 2; k++) {
                  const int h = style != 0 ? 70 : 38;
                  CWsEditArea* a = CWsEditArea::Create(main, style, k * 120, y, 118, h);
                  TASK_ASSERT(ASSERT_NE(a, nullptr));
                  std::vector<MCHAR> t = EaText(k == 0 ? u"Focused" : u"Not focused");
                  a->AppendText(t.data());
                  if ((style & EDITAREA_STYLE_TITLE_TOP) != 0) {
                    std::vector<MCHAR> title = EaText(u"Title");
                    a->SetTitleTextByCompute(title.data());
                  }
                  areas.push_back(a);
                }
                y += style != 0 ? 72 : 40;
              }
              // An application's colours: the plain pair below in green.
              CWsEditArea* own = CWsEditArea::Create(main, 0, 0, y, 240, 38);
              TASK_ASSERT(ASSERT_NE(own, nullptr));
              WsEditColorInfo colours[EDIT_STATE_MAX] = {};
              own->GetColorInfo(colours);
              colours[EDIT_STATE_NOFOCUSED].inputBoxBg = 0x07E0;
              EXPECT_TRUE(own->SetColorInfo(colours));
              std::vector<MCHAR> t = EaText(u"Own colours");
              own->AppendText(t.data());
              // All drawn without the focus, then the left one of each pair
              // drawn again while it has the focus.
              Mgr()->_SetFocusWindow(own->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              for (size_t i = 0; i < areas.size(); i += 2) {
                Mgr()->_SetFocusWindow(areas[i]->GetHandle(), __FILE__, __LINE__);
                Mgr()->_DrawWindow(areas[i]->GetHandle(), FALSE, __FILE__, __LINE__);
              }
              Mgr()->_DrawWindow(own->GetHandle(), FALSE, __FILE__, __LINE__);
              // The not-focused box's rounded corners are the box's colour.
              const CWsEditArea* titled = areas[1];
              const WmRect box = titled->GetTextBoxRect();
              const WsEditColorInfo& n = colours[EDIT_STATE_NOFOCUSED];
              WsEditColorInfo tc[EDIT_STATE_MAX] = {};
              titled->GetColorInfo(tc);
              EXPECT_EQ(FrPixel(main, titled, box.x, box.y), tc[EDIT_STATE_NOFOCUSED].inputBoxBg);
              EXPECT_EQ(FrPixel(main, titled, box.x + 5, box.y),
                        tc[EDIT_STATE_NOFOCUSED].borderLine);
              EXPECT_EQ(FrPixel(main, own, 20, 30), n.inputBoxBg);
              Mgr()->ShowWindow(main);
              SnapPanel("editarea_frames");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_frames.png"));
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

// A title too long for its line slides one step every 200 ms while the
// area has the focus (the frame is drawn again each time); one that fits
// starts no timer, and the focus going stops it.
TEST(WsEditAreaFrame, ALongTitleSlidesOnlyWhileFocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_TITLE_TOP, 0, 40, 240, 90);
              CWsEditArea* other = CWsEditArea::Create(main, 0, 0, 200, 240, 60);
              TASK_ASSERT(ASSERT_TRUE(a != nullptr && other != nullptr));
              a->SetTitleTextSlidingAction(WM_ACTION_SLIDE_LEFT);
              std::vector<MCHAR> shortTitle = EaText(u"Note");
              a->SetTitleTextByCompute(shortTitle.data());
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetTitleSlideTimerAdaptor(), nullptr);
              std::vector<MCHAR> longTitle =
                  EaText(u"A title far longer than the line it is shown on, which slides");
              a->SetTitleTextByCompute(longTitle.data());
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(a->GetTitleSlideTimerAdaptor(), nullptr));
              EXPECT_TRUE(a->GetTitleSlideTimerAdaptor()->IsTimerActive());
              const INT32 at = WmTextGetSlidingPosition(a->GetHTitleText());
              AdvanceMs(EDITAREA_TITLE_SLIDE_PERIOD + 10);
              const INT32 moved = WmTextGetSlidingPosition(a->GetHTitleText());
              EXPECT_NE(moved, at);
              AdvanceMs(EDITAREA_TITLE_SLIDE_PERIOD);
              EXPECT_NE(WmTextGetSlidingPosition(a->GetHTitleText()), moved);
              // The focus goes: the title is cut short and stays.
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetTitleSlideTimerAdaptor(), nullptr);
              const INT32 stopped = WmTextGetSlidingPosition(a->GetHTitleText());
              AdvanceMs(1000);
              EXPECT_EQ(WmTextGetSlidingPosition(a->GetHTitleText()), stopped);
            }));
}

// A slide expiry for a window that is not an edit area is reported; an
// invalid timer or a gone window just returns.
TEST(WsEditAreaFrame, ASlideExpiryForAnotherWindowIsReported) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              capture::ExpectReports(ASSERTION_REQUIRE, "WINDOW_EDITAREA");
              capture::Reset();
              CWsEditArea::SlideTimeout(-1, main);
              CWsEditArea::SlideTimeout(1, 998);
              EXPECT_TRUE(capture::ReportsOfKind(ASSERTION_REQUIRE).empty());
              CWsEditArea::SlideTimeout(1, main);
              const std::vector<capture::Report> r = capture::ReportsOfKind(ASSERTION_REQUIRE);
              TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
              EXPECT_EQ(r[0].expression, "pEditAreaWin->GetWindowType() == WINDOW_EDITAREA");
              EXPECT_EQ(r[0].message,
                        "CWsEditArea::slideTimeout : handle = " + std::to_string(main) +
                            " \t type = " +
                            std::to_string(Mgr()->GetWindow(main)->GetWindowType()) + "\n");
            }));
}

// With the index and the input-mode bitmap on the title line, the title
// text is 42 + 2 x 2 + 7 pixels narrower; without either it keeps the
// title rectangle.
TEST(WsEditAreaFrame, TheModeBitmapNarrowsTheTitle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              const INT32 T = EDITAREA_STYLE_TITLE_TOP;
              struct Case {
                INT32 style;
                int narrower;
              };
              const Case cases[] = {
                  {T | EDITAREA_STYLE_INDEX | EDITAREA_STYLE_DRAW_MODE, 53},
                  {T | EDITAREA_STYLE_INDEX, 0},
                  {T | EDITAREA_STYLE_DRAW_MODE, 0},
              };
              int y = 0;
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                CWsEditArea* a = CWsEditArea::Create(main, c.style, 0, y, 240, 90);
                TASK_ASSERT(ASSERT_NE(a, nullptr));
                std::vector<MCHAR> title = EaText(u"Title");
                a->SetTitleTextByCompute(title.data());
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                WmRect r = {};
                WmTextGetRect(a->GetHTitleText(), &r);
                EXPECT_EQ(r.w, a->GetTitleRect().w - c.narrower);
                EXPECT_EQ(r.x, a->GetTitleRect().x);
                y += 92;
              }
            }));
}

// The text cursor, drawn with the area, goes on the next tick and comes
// back on the one after, every 600 ms; each blink goes to the panel in the
// cursor's own rectangle.
TEST(WsEditAreaFrame, TheCursorBlinksInItsOwnRectangle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 90);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              std::vector<MCHAR> t = EaText(u"blink");
              a->AppendText(t.data());
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              WmRect c = {};
              TASK_ASSERT(ASSERT_TRUE(a->DrawAreaCursor(-1, &c, FALSE)));
              const WmRect abs = a->GetAbsRect();
              WsEditColorInfo colours[EDIT_STATE_MAX] = {};
              a->GetColorInfo(colours);
              const COLOR ink = colours[EDIT_STATE_FOCUSED].inputText;
              EXPECT_EQ(FrPixel(main, a, c.x, c.y), ink);
              for (int tick = 0; tick < 2; tick++) {
                SCOPED_TRACE(tick);
                ClearPanelLog();
                AdvanceMs(EDITAREA_CURSOR_PERIOD);
                EXPECT_EQ(FrPixel(main, a, c.x, c.y) == ink, tick == 1);
                const std::vector<PanelUpdate> log = PanelLog();
                TASK_ASSERT(ASSERT_EQ(log.size(), 1u));
                EXPECT_EQ(log[0].x, abs.x + c.x);
                EXPECT_EQ(log[0].y, abs.y + c.y);
                EXPECT_EQ(log[0].w, c.w);
                EXPECT_EQ(log[0].h, c.h);
              }
              TASK_ASSERT(ASSERT_NE(a->GetCursorTimerAdaptor(), nullptr));
              EXPECT_TRUE(a->GetCursorTimerAdaptor()->IsTimerActive());
            }));
}

// While a Korean syllable is composed its block cursor blinks under it
// every 600 ms in place of the cursor; once the syllable is committed its
// timer goes at the next tick.
TEST(WsEditAreaFrame, AComposingKoreanSyllableBlinksItsBlockCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 90);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              a->SetLanguageByCompute(LOC_LANG_KOREAN);
              std::vector<MCHAR> t = EaText(u"\uD55C\uAE00");
              a->AppendText(t.data());
              void* ime = a->GetImeState();
              TASK_ASSERT(ASSERT_TRUE(WmImeTestSetComposition(ime, 1)));
              a->ParseStateInfo(0);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetCursorTimerAdaptor(), nullptr);
              TASK_ASSERT(ASSERT_NE(a->GetKoreanCursorTimerAdaptor(), nullptr));
              EXPECT_TRUE(a->GetKoreanCursorTimerAdaptor()->IsTimerActive());
              // The block under the syllable shows on one tick, not the next.
              const WmRect tr = a->GetDisplayTextRect();
              std::vector<COLOR> seen;
              for (int tick = 0; tick < 2; tick++) {
                AdvanceMs(EDITAREA_CURSOR_PERIOD);
                WmRect c = {};
                CWsEdit::DrawKoreanCursor(-1, tr, a->GetHText(), 1, &c, FALSE);
                seen.push_back(FrPixel(main, a, c.x + 1, c.y));
              }
              EXPECT_NE(seen[0], seen[1]);
              EXPECT_TRUE(a->GetKoreanCursorTimerAdaptor() != nullptr);
              // The syllable is committed: nothing to mark.
              WmImeResetCursor(ime);
              a->ParseStateInfo(0);
              AdvanceMs(EDITAREA_CURSOR_PERIOD);
              EXPECT_EQ(a->GetKoreanCursorTimerAdaptor(), nullptr);
              // Another language: the ordinary cursor.
              a->SetLanguageByCompute(LOC_LANG_ENGLISH);
              WmImeTestSetComposition(ime, 1);
              a->ParseStateInfo(0);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetKoreanCursorTimerAdaptor(), nullptr);
            }));
}

// While a letter is composed in the alphabet mode a SARA AM before or at
// the cursor is named to the text engine at the place the rule gives (in
// the text run, after its first character); otherwise the exception is
// ended at the run's start, and when the area goes.
TEST(WsEditAreaFrame, ASaraAmByTheCursorIsNamedToTheTextEngine) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 90);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              // An image, then "a", KO KAI, SARA AM, "b": the run starts at 1.
              CObjectInfo* img = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
              TASK_ASSERT(ASSERT_NE(img, nullptr));
              a->InsertObject(0, img);
              delete img;
              std::vector<MCHAR> t = {'a', 0x0E01, 0x0E33, 'b', 0};
              a->AppendText(t.data());
              void* ime = a->GetImeState();
              struct Case {
                int cursor;
                bool composing;
                INT32 flag, column;
              };
              const Case cases[] = {
                  {4, true, 0, 2},   // just before: the run's start + 1
                  {3, true, 0, 1},   // at the cursor: the run's start
                  {5, true, 1, 1},   // none near
                  {4, false, 1, 1},  // no composition
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.cursor);
                a->SetCursorPosByCompute(c.cursor);
                if (c.composing) {
                  WmImeTestSetComposition(ime, 1);
                  a->ParseStateInfo(0);
                }
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                INT32 column = -1;
                EXPECT_EQ(WmThaiGetExceptionThaiFontSaraAm(&column), c.flag);
                EXPECT_EQ(column, c.column);
                WmImeResetCursor(ime);
                a->ParseStateInfo(0);
              }
              a->SetCursorPosByCompute(4);
              WmImeTestSetComposition(ime, 1);
              a->ParseStateInfo(0);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_EQ(WmThaiGetExceptionThaiFontSaraAm(nullptr), 0));
              Mgr()->_DestroyWindow(a->GetHandle(), 1, 0, __FILE__, __LINE__);
              INT32 column = -1;
              EXPECT_EQ(WmThaiGetExceptionThaiFontSaraAm(&column), 1);
              EXPECT_EQ(column, 0);
            }));
}

// Without the tension effect a finger moving the text towards a start it
// already shows moves it in steps that never pass the start; away from
// it the text follows the finger.
TEST(WsEditAreaFrame, AMoveBeyondTheStartNeverPassesIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 200);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              a->EnableTensionEffect(FALSE);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              std::u16string lines;
              for (int i = 0; i < 20; i++)
                lines += u"row" + std::u16string(1, u'a' + i) + u"\u20AF";
              std::vector<MCHAR> t = EaText(lines);
              a->AppendText(t.data());
              a->SetCursorPosByCompute(0);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_EQ(a->GetScrollY(), 0));
              for (int d : {-10, -30, -150}) {
                SCOPED_TRACE(d);
                EXPECT_TRUE(a->MoveScrollByTouchMove(d));
                EXPECT_EQ(a->GetScrollY(), 0);
              }
              EXPECT_TRUE(a->MoveScrollByTouchMove(30));
              EXPECT_EQ(a->GetScrollY(), 30);
              // The same through the touch handler: a stroke of its own.
              WmEvent ind = wminput::TouchEvent(EV_TOUCH_IND, 100, 100).Record();
              ind.touch.hDestWindow = a->GetHandle();
              a->TouchIndicated(WindowSetState(), ind);
              WmEvent m = wminput::TouchEvent(EV_TOUCH_MOVE, 100, 100).Record();
              m.touch.hDestWindow = a->GetHandle();
              m.touch.startY = 50;
              m.touch.prevY = 50;
              m.touch.rectY = 150;  // 100 down: towards the start, past it
              EXPECT_TRUE(a->TouchMoved(WindowSetState(), m));
              EXPECT_EQ(a->GetScrollY(), 0);
            }));
}

// A main window with the indicator bar, drawn and shown.
CWsMain* FrIndicatorMain() {
  CWsLibSetDefaultlValue();
  CWsMain* m = CWsMain::Create(
      hDefaultMain, SCREEN_0,
      MAIN_STYLE_NORMAL | MAIN_STYLE_INDICATOR | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return nullptr;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m;
}

// A focused area that counts (INDEX) gives the main window's indicator
// its remaining count at every drawing, recomputed from the text; a
// changed input mode is drawn into the bar by the next drawing and put on
// the display by Show, once. Without INDEX the bar's count stays empty.
TEST(WsEditAreaFrame, TheIndicatorTakesTheRemainingCountAndTheChangedInputMode) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = FrIndicatorMain();
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              FrMainGuard guard{m->GetHandle()};
              CWsEditArea* a =
                  CWsEditArea::Create(m->GetHandle(), EDITAREA_STYLE_INDEX, 0, 60, 240, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              a->EnableIndicator(TRUE);
              a->SetLimitLengthAndInitText(20);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(a->GetIndicator(), nullptr));
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), a->GetHandle());
              std::vector<MCHAR> t = EaText(u"Hello");
              a->AppendText(t.data());
              a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EXPECT_TRUE(a->IsIndicatorChanged());
              Mgr()->_DrawWindow(a->GetHandle(), FALSE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetRemainLength(), 15);
              EXPECT_FALSE(a->IsIndicatorChanged());
              EXPECT_TRUE(a->IsNeededToShowIndicator());
              Mgr()->ShowWindow(m->GetHandle());
              EXPECT_FALSE(a->IsNeededToShowIndicator());
              SnapPanel("editarea_indicator");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_indicator.png"));
              // The same area without INDEX: the count goes from the bar.
              a->SetWindowStyle(0);
              Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(m->GetHandle());
              SnapPanel("editarea_indicator_nocount");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_indicator_nocount.png"));
            }));
}

// Leaving for another editor keeps the indicator for it; leaving for any
// other window clears the input mode and marks it to be shown on return.
// The title slides only while focused; a user dictionary ends with the
// focus; showing the area shows its main window's soft keys for editing.
TEST(WsEditAreaFrame, TheFocusLeavingTheAreaSettlesIndicatorTitleAndDictionary) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = FrIndicatorMain();
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              FrMainGuard guard{m->GetHandle()};
              CWsEditArea* a = CWsEditArea::Create(
                  m->GetHandle(), EDITAREA_STYLE_INDEX | EDITAREA_STYLE_TITLE_TOP, 0, 60, 240, 100);
              CWsEditArea* b = CWsEditArea::Create(m->GetHandle(), 0, 0, 170, 240, 60);
              CWsSimple* plain = CWsSimple::Create(m->GetHandle(), 0, 240, 240, 40);
              TASK_ASSERT(ASSERT_TRUE(a != nullptr && b != nullptr && plain != nullptr));
              a->EnableIndicator(TRUE);
              std::vector<MCHAR> title = EaText(u"Note");
              TASK_ASSERT(ASSERT_TRUE(a->SetTitleTextByCompute(title.data())));
              auto focusAndShow = [&](HWIN h) {
                Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
                Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
                Mgr()->ShowWindow(m->GetHandle());
              };
              focusAndShow(a->GetHandle());
              TASK_ASSERT(ASSERT_TRUE(a->IsInitiaized()));
              EXPECT_FALSE(a->IsNeededToShowIndicator());
              EXPECT_EQ(WmTextGetAction(a->GetHTitleText()), (INT32)a->GetTitleTextSlidingAction());
              a->TurnOnUdb(TRUE);
              Mgr()->_SetFocusWindow(b->GetHandle(), __FILE__, __LINE__);
              EXPECT_FALSE(a->IsNeededToShowIndicator());  // the next editor's
              EXPECT_FALSE(a->IsUdbTurnedOn());
              EXPECT_EQ(WmTextGetAction(a->GetHTitleText()), (INT32)WM_ACTION_CUT_SHORT);
              focusAndShow(a->GetHandle());
              EXPECT_EQ(WmTextGetAction(a->GetHTitleText()), (INT32)a->GetTitleTextSlidingAction());
              Mgr()->_SetFocusWindow(plain->GetHandle(), __FILE__, __LINE__);
              EXPECT_TRUE(a->IsNeededToShowIndicator());
              // Shown, an area asks its main window for the editing soft keys.
              CWsMain* keys =
                  CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
              TASK_ASSERT(ASSERT_NE(keys, nullptr));
              FrMainGuard keysGuard{keys->GetHandle()};
              CWsEditArea* c = CWsEditArea::Create(keys->GetHandle(), 0, 0, 40, 240, 100);
              TASK_ASSERT(ASSERT_NE(c, nullptr));
              keys->SetSoftKeyShowState(TRUE);
              TASK_ASSERT(ASSERT_TRUE(keys->GetSoftKeyShowState()));
              WmEvent e = {};
              c->Show(WindowSetState(), e);
              EXPECT_FALSE(keys->GetSoftKeyShowState());
            }));
}

// The word-completion overlay an area opened goes when the focus leaves
// for another window, and with the area.
TEST(WsEditAreaFrame, TheWordCompletionOverlayGoesWithTheFocusAndWithTheArea) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 120);
              CWsSimple* plain = CWsSimple::Create(main, 0, 200, 240, 40);
              TASK_ASSERT(ASSERT_TRUE(a != nullptr && plain != nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              for (bool byFocus : {true, false}) {
                auto* o = CWsEditOverlayWordCompletionWindow::Create(0, a->GetHandle(), '5');
                TASK_ASSERT(ASSERT_NE(o, nullptr));
                const HWIN hOverlay = o->GetHandle();
                a->SetOverlayWordCompletionWindow(hOverlay);
                if (byFocus)
                  Mgr()->_SetFocusWindow(plain->GetHandle(), __FILE__, __LINE__);
                else
                  WmManagerDestroyWindow(Mgr(), a->GetHandle(), TRUE, FALSE);
                EXPECT_FALSE(Mgr()->IsWindowValid(hOverlay)) << byFocus;
              }
            }));
}

// An add-word popup opened from the area keeps the keys: drawing the area
// again, even after the focus came back to it, gives the focus to the
// popup's field and draws the popup over the area.
TEST(WsEditAreaFrame, DrawingTheAreaBringsAnOpenAddWordPopupBackToTheFront) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaAddWord(a->GetHandle())));
              CWsEditAddWordPopup* p = CWsEditAddWordPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const HWIN field = p->GetAddWordPopupEditField();
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(a->GetHandle(), FALSE, __FILE__, __LINE__);
              EXPECT_TRUE(Mgr()->IsWindowValid(p->GetPopupWindow()));
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), field);
              Mgr()->ShowWindow(main);
              SnapPanel("editarea_addword_front");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_addword_front.png"));
            }));
}

// The frame colours and the composer and thick-border geometry are window
// colours and shapes: a window's own value (as a layout form sets it)
// replaces the table's at the next layout. The table itself holds the
// built-in values.
TEST(WsEditAreaFrame, FrameColoursAndShapesComeFromTheWindowsConfiguration) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              const HWIN main = WidgetNewMain();
              FrMainGuard guard{main};
              struct Case {
                INT32 style;
                INT32 shapeId;
                int value;
                int builtIn;  // the box's x with the table's value (portrait)
              };
              const Case cases[] = {
                  {EDITAREA_STYLE_THICK_BORDER, WS_SHAPE_EDITAREA_THICKBORDER_BORDER_MARGIN, 10, 3},
                  {EDITAREA_STYLE_UC, WS_SHAPE_EDITAREA_UC_BORDER_MARGIN, 12, 3},
              };
              for (const Case& c : cases) {
                CWsEditArea* a = CWsEditArea::Create(main, c.style, 0, 40, 240, 120);
                TASK_ASSERT(ASSERT_NE(a, nullptr));
                EXPECT_EQ(a->GetTextBoxRect().x, c.builtIn) << c.shapeId;
                EXPECT_TRUE(a->SetShapeConfig(c.shapeId, c.value));
                EXPECT_TRUE(a->SetColorConfig(WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_BG, 0x07E0));
                EXPECT_TRUE(a->Resize());
                EXPECT_EQ(a->GetTextBoxRect().x, c.value) << c.shapeId;
                WsEditColorInfo colours[EDIT_STATE_MAX] = {};
                a->GetColorInfo(colours);
                EXPECT_EQ(colours[EDIT_STATE_NOFOCUSED].inputBoxBg, 0x07E0) << c.shapeId;
                EXPECT_EQ(colours[EDIT_STATE_FOCUSED].inputBoxBg,
                          CWsColorConfig::GetWindowColor(WS_COLOR_EDITAREA_FOCUS_INPUTBOX_BG));
                WmManagerDestroyWindow(Mgr(), a->GetHandle(), TRUE, FALSE);
              }
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

}  // namespace
