// Tests of the editors' word popups: the match-word popup (the candidates
// in the engine's order with the current one focused, OK and cancel, what
// reaches the editor, one popup at a time, a golden), the add-word popup
// (prefill, accepting a word cut to the editor's room, the dictionary,
// the clear and cancel keys, the notification) and the non-GSM warning
// (one at a time, closed by a touch, switched off for its editor).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditAddWordPopup.h"
#include "CWsEditField.h"
#include "CWsEditMatchWordPopup.h"
#include "CWsEditNonGSMCharErrPopup.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "WsWordPopupTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;
using namespace wswordtest;

// A main window with a T9 edit field holding `text`, its last `wordLen`
// characters composed with the candidates `words` (current from 1).
struct MwRig : WordFieldRig {
  // Members are destroyed after the destructor's body has run, so the spy is still alive while
  // WordCloseMain takes the field down and can receive whatever the field sends on its way out.
  NotifySpy spy;
  // Builds the main window, then the field with the spy in its listener list, and last gives the
  // field the focus in T9 mode with `limit` handed on. The tests put the text in afterwards with
  // Seed.
  explicit MwRig(int limit = 0) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 240, 44, &app);
    // A constructor cannot return a failure, so f stays null and h is not set here. Each test
    // therefore checks r.f before it uses anything else of the rig.
    if (f == nullptr) return;
    h = f->GetHandle();
    WordFocusT9Field(main, f, limit);
  }
  // The window goes before the spy that listens to the field.
  ~MwRig() { WordCloseMain(main); }
  // Counts the records that match both the rig's field and the code. The add-word popup has an
  // edit field of its own, and the handle check keeps records from any other source out of the
  // number.
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == h && r.code == code) ++n;
    return n;
  }
};

// Reads the popup's rows top to bottom as plain strings. The list is looked up by its handle; if
// the manager does not know it, the result is an empty vector, so the caller's comparison fails
// instead of the code running on a null pointer.
std::vector<std::string> MwRows(CWsEditMatchWordPopup* p) {
  auto* l = static_cast<CWsListEx*>(Mgr()->GetWindow(p->GetMatchWordList()));
  std::vector<std::string> out;
  for (int i = 0; l != nullptr && i < l->GetAllItemCount(); ++i) {
    // A fresh zeroed buffer for each row, so text of the row before cannot show up in this one.
    MCHAR buf[100] = {};
    l->GetItemTextNCopy(buf, 100, 0, 0, i);
    out.push_back(WordAscii(buf));
  }
  return out;
}

// Gives the focused row counted from 0, or -1 when there is no list. The engine's current
// candidate counts from 1, so current 2 of good, home, gone is row 1 here.
int MwFocused(CWsEditMatchWordPopup* p) {
  auto* l = static_cast<CWsListEx*>(Mgr()->GetWindow(p->GetMatchWordList()));
  int i = -1;
  if (l != nullptr) l->GetFocusedItem(&i);
  return i;
}

// ---- Match-word popup -----------------------------------------------------------------------

TEST(WsMatchWord, ListsTheCandidatesInEngineOrderWithTheCurrentFocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // `current` is the engine's number, from 1, and `focused` the list's row, from 0:
              // current 3 must focus row 2. The rows repeat the words in the same order for each
              // current, so a popup that moved the current candidate to the top would fail.
              struct Case {
                std::vector<std::string> words;
                int current;
                std::vector<std::string> rows;
                int focused;
              } cases[] = {
                  {{"good", "home", "gone"}, 2, {"good", "home", "gone"}, 1},
                  {{"good", "home", "gone"}, 1, {"good", "home", "gone"}, 0},
                  {{"good", "home", "gone"}, 3, {"good", "home", "gone"}, 2},
                  {{"good"}, 1, {"good"}, 0},
              };
              for (const Case& c : cases) {
                MwRig r;
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                // Both characters of "go" are the composed word, with the candidates attached to
                // it. Seed has to come before Create, which takes its rows from these candidates.
                r.Seed("go", 2, c.words, c.current);
                CWsEditMatchWordPopup* p = CWsEditMatchWordPopup::Create(r.f);
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                EXPECT_EQ(c.rows, MwRows(p));
                EXPECT_EQ(c.focused, MwFocused(p));
                // The key focus is on the list itself, not on the popup window or the edit field,
                // so the strokes that follow go to the list.
                EXPECT_EQ(p->GetMatchWordList(), Mgr()->GetFocusWindow(SCREEN_0));
                WordStroke(VK_HP_RIGHTEASY);
                EXPECT_EQ(nullptr, CWsEditMatchWordPopup::GetInstance());
                // The main window goes within the pass, so the next case starts with its own
                // window and field.
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsMatchWord, OkReplacesTheEditorsWordAndCancelLeavesIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (UINT16 accept : {VK_HP_OK, VK_HP_LEFTEASY}) {
                MwRig r;
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                // Only the last two characters are composed. "at " lies outside the word and must
                // come through the replacement untouched.
                r.Seed("at go", 2, {"good", "home", "gone"}, 1);
                CWsEditMatchWordPopup* p = CWsEditMatchWordPopup::Create(r.f);
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                // Taken while the popup is open. After the accepting key the test asks the manager
                // about this handle and no longer touches p.
                const HWIN hPopup = p->GetPopupWindow();
                // The field ends its composition when it loses the focus to
                // the popup; the word being typed is "go" again.
                WmImeTestSetComposition(r.Ime(), 2);
                WordStroke(VK_HP_DOWN);  // the list moves its focus
                EXPECT_EQ(1, MwFocused(p));
                // With the focus moved from row 0 to row 1, either accepting key takes "home". It
                // replaces the two composed characters, so "at go" becomes "at home"; inserting
                // without replacing would leave "go" in the text.
                WordStroke(accept);
                EXPECT_EQ("at home", r.EngineText());
                EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
                EXPECT_EQ(nullptr, CWsEditMatchWordPopup::GetInstance());
                EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
              // Both cancelling keys close the popup and give the focus back to the field just as
              // accepting does; only the text differs, as it stays "at go".
              for (UINT16 cancel : {VK_HP_CLEAR, VK_HP_RIGHTEASY}) {
                MwRig r;
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("at go", 2, {"good", "home"}, 1);
                CWsEditMatchWordPopup* p = CWsEditMatchWordPopup::Create(r.f);
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                WordStroke(cancel);
                EXPECT_EQ("at go", r.EngineText());
                EXPECT_EQ(nullptr, CWsEditMatchWordPopup::GetInstance());
                EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsMatchWord, NoCandidatesOpensNothingAndASecondCreateReusesThePopup) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              {
                // The inner block ends this rig's life before the second one is built, so the two
                // main windows and fields never exist together.
                MwRig r;
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                r.Seed("go", 2, {}, 0);
                // Counting the handles before and after shows that the refused Create leaves no
                // window behind, which the null result alone would not tell.
                const int windowsBefore = Mgr()->GetTotalHandleCount();
                EXPECT_EQ(nullptr, CWsEditMatchWordPopup::Create(r.f));
                EXPECT_EQ(windowsBefore, Mgr()->GetTotalHandleCount());
                EXPECT_EQ(nullptr, CWsEditMatchWordPopup::GetInstance());
                Mgr()->_DestroyWindow(r.main, 1, 0, __FILE__, __LINE__);
              }
              MwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("go", 2, {"good", "gone"}, 1);
              CWsEditMatchWordPopup* p = CWsEditMatchWordPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ((std::vector<std::string>{"good", "gone"}), MwRows(p));
              // The area's function refuses a field with the area's type report.
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "pEditAreaWin->GetWindowType() == WINDOW_EDITAREA");
              // The reset comes right before the refused call, so the count of one below belongs
              // to that call alone.
              capture::Reset();
              EXPECT_FALSE(WsCreateEditAreaMatchWord(r.h));
              EXPECT_EQ(capture::Reports().size(), 1u);
              WordStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditMatchWordPopup::GetInstance());
            }));
}

TEST(WsMatchWord, PopupMatchesTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              // Current 2 puts the focus on "home", so the picture shows the focused row between
              // unfocused ones.
              r.Seed("go", 2, {"good", "home", "gone", "hood"}, 2);
              // Opens the popup through the function that takes the field's handle, where the
              // other tests call the class's Create with the object.
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldMatchWord(r.h)));
              // Main is drawn and shown before the panel is captured, since the comparison works
              // on what the panel holds at that moment.
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(r.main);
              SnapPanel("matchword_popup");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/matchword_popup.png"));
              WordStroke(VK_HP_RIGHTEASY);
            }));
}

// ---- Add-word popup -------------------------------------------------------------------------

TEST(WsAddWord, ClearDeletesUntilEmptyThenCloses) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.Seed("go", 2, {"go"}, 1);
              // The popup's field starts with the composed word "go", which the first clear below
              // cuts to "g".
              CWsEditAddWordPopup* p = CWsEditAddWordPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const HWIN hPopup = p->GetPopupWindow();
              auto* field =
                  static_cast<CWsEditField*>(Mgr()->GetWindow(p->GetAddWordPopupEditField()));
              WordStroke(VK_HP_CLEAR);
              EXPECT_EQ("g", WordAscii(field->GetText()));
              // The second clear takes the last character and the popup stays open. Only a clear
              // that finds the field already empty closes it, so a word of two characters needs
              // three strokes.
              WordStroke(VK_HP_CLEAR);
              EXPECT_TRUE(Mgr()->IsWindowValid(hPopup));
              WordStroke(VK_HP_CLEAR);  // on the empty field: closes
              EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
              EXPECT_EQ(nullptr, CWsEditAddWordPopup::GetInstance());
              EXPECT_EQ("go", r.EngineText());
              // Closing by the clear key counts as giving up: the editor keeps "go" and hears
              // nothing. Accepting does notify, even with an empty word, as the next test shows.
              EXPECT_EQ(0u, r.Notified(EDITFIELD_NOTIFY_UDBBOX_CLOSED));
            }));
}

TEST(WsAddWord, AcceptingAnEmptyFieldAddsNothingButNotifies) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MwRig r;
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              // Nothing is composed and the text ends in a space, so the popup has no word to
              // start with and its field is empty.
              r.Seed("go ", 0, {}, 0);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldAddWord(r.h)));
              // Read after the popup opens and before the key, so a change in the count could only
              // come from accepting.
              const INT32 dict = WmImeGetDictionaryCount(r.Ime());
              WordStroke(VK_HP_LEFTEASY);
              EXPECT_EQ("go ", r.EngineText());
              EXPECT_EQ(dict, WmImeGetDictionaryCount(r.Ime()));
              // The notification reports the closing and not an added word, so a listener cannot
              // take it as a sign that the dictionary grew.
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_UDBBOX_CLOSED));
              EXPECT_EQ(nullptr, CWsEditAddWordPopup::GetInstance());
            }));
}

// An accepted word goes into the editor cut to its room: inserted at the
// cursor without a composition, in place of the composed word with one
// (room plus the word's length); it joins the user dictionary in full and
// the editor hears that the popup closed. An edit area cuts the insertion
// itself, with its error sound.
TEST(WsAddWord, AnAcceptedWordGoesInCutToTheEditorsRoom) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        // With the limit of 5, the room is 5 less the text's length. "abcd" leaves 1, the composed
        // "cd" gives back 2, so three characters of "hello" replace it: "ab" plus "hel" is
        // "abhel".
        const struct {
          const char* text;
          int wordLen;
          const char* result;
        } rows[] = {
            {"ab", 0, "abhel"},    // room 3: three characters inserted
            {"abcd", 2, "abhel"},  // word of 2, room 1: three replace it
            {"a", 0, "ahell"},     // room 4: four of the five
            {"", 0, "hello"},      // room 5: all of it
        };
        for (const auto& row : rows) {
          SCOPED_TRACE(row.text);
          MwRig r;
          TASK_ASSERT(ASSERT_NE(r.f, nullptr));
          TASK_ASSERT(ASSERT_TRUE(r.f->SetLimitLengthAndInitText(5)));
          // A composed word needs a candidate list and a current entry, here "cd" as number 1.
          // Rows without a composition pass an empty list and current 0.
          r.Seed(row.text, row.wordLen,
                 row.wordLen > 0 ? std::vector<std::string>{"cd"} : std::vector<std::string>{},
                 row.wordLen > 0 ? 1 : 0);
          TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldAddWord(r.h)));
          CWsEditAddWordPopup* p = CWsEditAddWordPopup::GetInstance();
          TASK_ASSERT(ASSERT_NE(p, nullptr));
          auto* field = static_cast<CWsEditField*>(Mgr()->GetWindow(p->GetAddWordPopupEditField()));
          TASK_ASSERT(ASSERT_NE(field, nullptr));
          // The popup's field has its own limit, apart from the editor's 5. "hello" therefore fits
          // in it whole, and the cutting happens only when the word goes to the editor.
          EXPECT_EQ(field->GetLimitLength(), 64);  // the popup's word
          std::vector<MCHAR> word = WordText("hello");
          // Replaces what the popup was prefilled with. In the "abcd" row the field must hold
          // "hello" alone, or the characters that reach the editor would be others.
          field->SetTextByComputeEx(word.data());
          const INT32 dict = WmImeGetDictionaryCount(r.Ime());
          WordStroke(VK_HP_LEFTEASY);
          EXPECT_EQ(r.EngineText(), row.result);
          // One entry more in each row, also where the editor took only three or four characters
          // of the word.
          EXPECT_EQ(WmImeGetDictionaryCount(r.Ime()), dict + 1);
          EXPECT_EQ(r.Notified(EDITFIELD_NOTIFY_UDBBOX_CLOSED), 1u);
          EXPECT_EQ(CWsEditAddWordPopup::GetInstance(), nullptr);
        }
      }));
}

// ---- Non-GSM warning ------------------------------------------------------------------------

TEST(WsNonGsmWarning, OneAtATimeClosedByATouchAndThenOff) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        MwRig r;
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        r.f->EnableNonGSMErrorPopup(TRUE);
        CWsEditNonGSMCharErrPopup* a = CWsEditNonGSMCharErrPopup::Create(r.f);
        TASK_ASSERT(ASSERT_NE(a, nullptr));
        // The first popup's handle is read before the second Create, which closes that popup; from
        // then on only the handle is used.
        const HWIN first = a->GetPopupWindow();
        CWsEditNonGSMCharErrPopup* b = CWsEditNonGSMCharErrPopup::Create(r.f);
        TASK_ASSERT(ASSERT_NE(b, nullptr));
        EXPECT_FALSE(Mgr()->IsWindowValid(first));
        // Unlike a reused popup, the second Create puts a new one in place, and GetInstance
        // follows to it.
        EXPECT_EQ(b, CWsEditNonGSMCharErrPopup::GetInstance());
        // Switched on again so that the last check means something: the flag is known to be on
        // before the touch and must be off after it.
        r.f->EnableNonGSMErrorPopup(TRUE);
        const HWIN hPopup = b->GetPopupWindow();
        SnapPanel("nongsm_warning");
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/nongsm_warning.png"));
        const WmRect& la = Mgr()->GetWindow(b->GetLabel())->GetAbsRect();
        // The point lies 10 pixels in from the label's top left corner, in absolute coordinates
        // since the rectangle is absolute.
        WmEvent e =
            wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)(la.x + 10), (INT16)(la.y + 10)).Record();
        // The record goes straight to the popup's handler and not through the manager's dispatch,
        // so the target window is filled in by hand.
        e.touch.hDestWindow = b->GetLabel();
        EXPECT_TRUE(b->TouchPressedForLabel(WindowSetState(), e));
        EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
        EXPECT_EQ(nullptr, CWsEditNonGSMCharErrPopup::GetInstance());
        // The touch does more than close the popup: it also clears the field's own switch, which
        // is why the warning stays off for this editor.
        EXPECT_FALSE(r.f->IsNonGSMErrorPopupEnabled());
      }));
}

}  // namespace
