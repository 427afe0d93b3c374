// Tests of the keypad handset's symbol popups: the page navigation they
// share on the two-column (240-pixel) and three-column (other) screens;
// the box popup (symbols entered into the editor's own text, disabled
// symbols, OK, Cancel, the clear key after a long clear, long "#", the
// keys it leaves to the editor's own key handling, the text band drawn
// and shown alone after a key, a password field's clear character masked
// on OK, an edit area's line feeds standing as the line-break symbol, the
// band over an edit area showing the current run alone, for the emoticon
// popup too) and the old popup (its own field, copied back on OK, its
// limit set by the flat function), with a golden of each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditBoxOldSymbolPopup.h"
#include "CWsEditBoxSymbolPopup.h"
#include "CWsEditEmoticonPopup.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsMain.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditAreaCIF.h"
#include "WsEditFieldCIF.h"
#include "WsSymbolPopupTestSupport.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace wssymtest;
using wswidgettest::WidgetNewMain;

// A portrait main window with a focused, drawn edit field holding `text`.
struct SymPopRig : SymFieldRig {
  explicit SymPopRig(const std::u16string& text = u"",
                     WsEditInputOption option = EDIT_INPUTOPTION_NORMAL) {
    main = WidgetNewMain();
    if (!MakeField()) return;
    f->SetInputOption(option);
    FocusWithText(text);
  }
};

struct SymPopMove {
  int width;
  int code;
  int from;
  int to;
};

TEST(SymPop, PageNavigationFollowsTheGridOfTheScreen) {
  const int n = BOXSYMBOL_PAGE_COUNT;
  EXPECT_EQ(6, n);
  const SymPopMove moves[] = {
      // Two columns, pages 0 to 4.
      {240, VK_HP_RIGHT, 4, 0},
      {240, VK_HP_LEFT, 0, 4},
      {240, VK_HP_DOWN, 0, 2},
      {240, VK_HP_DOWN, 3, 1},
      {240, VK_HP_DOWN, 4, 0},
      {240, VK_HP_WHEEL_CW, 2, 4},
      {240, VK_HP_UP, 0, 4},
      {240, VK_HP_UP, 1, 3},
      {240, VK_HP_WHEEL_CCW, 4, 2},
      {128, VK_HP_RIGHT, 3, 4},
      {240, '5', 3, 3},
      // Three columns, all six pages.
      {320, VK_HP_RIGHT, 5, 0},
      {320, VK_HP_LEFT, 0, 5},
      {320, VK_HP_DOWN, 1, 4},
      {320, VK_HP_DOWN, 2, 0},
      {320, VK_HP_DOWN, 5, 3},
      {320, VK_HP_UP, 0, 2},
      {320, VK_HP_UP, 4, 1},
      {320, VK_HP_WHEEL_CCW, 2, 4},
      {320, VK_HP_CLEAR, 4, 4},
  };
  for (const SymPopMove& m : moves)
    EXPECT_EQ(m.to, CWsEditBoxSymbolPopup::SetCurrentSymbolPage(m.width, m.code, n, m.from))
        << "width " << m.width << " key " << m.code << " from " << m.from;
}

TEST(SymPop, TheNarrowScreenNeverShowsTheSixthPage) {
  for (int code :
       {VK_HP_RIGHT, VK_HP_LEFT, VK_HP_DOWN, VK_HP_UP, VK_HP_WHEEL_CW, VK_HP_WHEEL_CCW}) {
    std::vector<bool> seen(BOXSYMBOL_PAGE_COUNT, false);
    int page = 0;
    for (int i = 0; i < 10; ++i) {
      page = CWsEditBoxSymbolPopup::SetCurrentSymbolPage(240, code, BOXSYMBOL_PAGE_COUNT, page);
      ASSERT_GE(page, 0);
      ASSERT_LT(page, BOXSYMBOL_PAGE_COUNT);
      seen[page] = true;
    }
    EXPECT_FALSE(seen[5]) << "key " << code;
  }
  // Right five times from page 0 comes back to page 0.
  int page = 0;
  for (int i = 0; i < 5; ++i)
    page =
        CWsEditBoxSymbolPopup::SetCurrentSymbolPage(240, VK_HP_RIGHT, BOXSYMBOL_PAGE_COUNT, page);
  EXPECT_EQ(0, page);
}

// ---- Box popup ------------------------------------------------------------------------------

TEST(SymPop, BoxPopupEntersSymbolsOfThePageAndOkKeepsThem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CREATED));
              EXPECT_EQ(p->GetPopupWindow(), r.f->GetSymbolPopupHandle());
              EXPECT_EQ(p->GetPopupWindow(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(EDIT_INPUTMODE_SYMBOL, r.f->GetInputModeByCompute());
              SymStroke('1');          // page 0, key 1: "."
              SymStroke('#');          // a space
              SymStroke(VK_HP_RIGHT);  // page 1
              EXPECT_EQ(1, p->GetCurrentPage());
              SymStroke('1');  // page 1, key 1: "^"
              EXPECT_EQ(u"ab. ^", SymEngineText(r.f));
              EXPECT_EQ(3u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED));
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(-1, r.f->GetSymbolPopupHandle());
              EXPECT_EQ(nullptr, r.f->GetPopupInstance(ID_SYMBOL_POPUP));
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(u"ab. ^", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
            }));
}

TEST(SymPop, CancellingTheBoxPopupRestoresTextAndCursorExactly) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"hello");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->SetCursorPosByCompute(2);
              CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              SymStroke('3');  // "-" at the cursor
              SymStroke(VK_HP_CLEAR);
              SymStroke(VK_HP_CLEAR);
              SymStroke('2');
              EXPECT_EQ(u"h,llo", SymEngineText(r.f));
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u"hello", SymEngineText(r.f));
              EXPECT_EQ(2, WmImeGetCursorPos(r.f->GetImeState()));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
              EXPECT_EQ(0u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
            }));
}

TEST(SymPop, ClearAfterALongClearStaysOpenAndTheNextOneCancels) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"xy");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              Key(EV_KEY_PRESSED, VK_HP_CLEAR);
              Key(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
              EXPECT_EQ(u"", SymEngineText(r.f));
              EXPECT_TRUE(p->IsLongPressForClear());
              Key(EV_KEY_RELEASED, VK_HP_CLEAR);
              EXPECT_EQ(p, CWsEditBoxSymbolPopup::GetInstance());
              SymStroke(VK_HP_CLEAR);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u"xy", SymEngineText(r.f));  // cancelled: the text is back
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
            }));
}

TEST(SymPop, RefusedSymbolsSoundAndEnterNothingAndALongHashCloses) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"f", EDIT_INPUTOPTION_FILENAME);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_TRUE(p->GetDisabledInfo()[4]);  // "?" in a file name
              const size_t before = SymSounds(EDIT_EFFECT_SOUND_FULL);
              SymStroke('5');
              EXPECT_EQ(before + 1, SymSounds(EDIT_EFFECT_SOUND_FULL));
              EXPECT_EQ(u"f", SymEngineText(r.f));
              SymStroke('1');
              EXPECT_EQ(u"f.", SymEngineText(r.f));
              Key(EV_KEY_PRESSED, '#');
              Key(EV_KEY_LONGPRESSED, '#');
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u"f.", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              Key(EV_KEY_RELEASED, '#');
            }));
}

TEST(SymPop, ASecondCreateServesTheNewEditorWithTheOnePopup) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"one");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditField* g =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 60, 200, 44);
              TASK_ASSERT(ASSERT_NE(g, nullptr));
              MCHAR two[] = {'t', 'w', 'o', 0};
              g->SetTextByComputeEx(two);
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.f), nullptr));
              SymStroke('1');
              CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(g);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              // The first editor got its text object and mode back.
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(-1, r.f->GetSymbolPopupHandle());
              EXPECT_EQ(u"one.", SymEngineText(r.f));
              EXPECT_TRUE(g->IsSymbolMode());
              SymStroke('2');
              EXPECT_EQ(u"two,", SymEngineText(g));
              SymStroke(VK_HP_OK);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
            }));
}

// Over an edit area the popup shows the line feeds, and the line-break
// symbol entered from the grid, as U+20AF; OK and Cancel make them line
// feeds again and leave the picture between the two runs where it was.
TEST(SymPop, AnAreasLineFeedsAreSymbolsWhileOpenAndLineFeedsAfterOkAndCancel) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymAreaRig r(WidgetNewMain());
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              TASK_ASSERT(ASSERT_EQ(SymAreaRig::kAreaText, SymEngineText(r.a)));
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.a), nullptr));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh", SymEngineText(r.a));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh", r.TextObject());
              SymStroke('9');  // page 0, key 9: the line-break symbol
              SymStroke('1');  // "."
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh\u20AF.", SymEngineText(r.a));
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh\n.", SymEngineText(r.a));
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh\n.", r.TextObject());
              EXPECT_EQ(WM_OBJECT_IMAGE, r.a->GetObjectTypeAt(SymAreaRig::kPicturePos));
              EXPECT_EQ(std::vector<ULONG>{0}, r.Sent(EDITAREA_NOTIFY_SYMBOLBOX_CLOSED));

              const int cursor = WmImeGetCursorPos(r.a->GetImeState());
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.a), nullptr));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh\u20AF.", SymEngineText(r.a));
              SymStroke(VK_HP_CLEAR);
              SymStroke('9');
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh\n.", SymEngineText(r.a));
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh\n.", r.TextObject());
              EXPECT_EQ(cursor, WmImeGetCursorPos(r.a->GetImeState()));
              EXPECT_EQ(WM_OBJECT_IMAGE, r.a->GetObjectTypeAt(SymAreaRig::kPicturePos));
              EXPECT_EQ(1u, r.Sent(EDITAREA_NOTIFY_SYMBOLBOX_CANCELED).size());
            }));
}

// An edit area built from pieces: text, a picture (u"\uFFFC") or a new
// page (u"\f"), the cursor at `cursor` of the whole text (with the
// text from `blockFrom` to it selected, when not -1), focused and drawn
// on a main window of its own.
struct SymRunArea {
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  SymRunArea(const std::vector<std::u16string>& pieces, int cursor, int blockFrom = -1) {
    main = WidgetNewMain();
    a = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 30, 200, 90);
    if (a == nullptr) return;
    for (const std::u16string& piece : pieces) {
      if (piece == u"\uFFFC") {
        CObjectInfo* picture = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
        a->InsertObject(EDITAREA_NO_PAGE, picture);
        delete picture;
      } else if (piece == u"\f") {
        a->AppendNewPage(TRUE);
      } else {
        std::vector<MCHAR> t = SymText(piece);
        a->AppendText(t.data());
      }
    }
    if (blockFrom >= 0) {
      a->SetCursorPosByCompute(blockFrom);
      a->StartBlock();
    }
    a->SetCursorPosByCompute(cursor);
    Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~SymRunArea() {
    if (main != -1 && Mgr()->IsWindowValid(main))
      Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
  }
  SymRunArea(const SymRunArea&) = delete;
  SymRunArea& operator=(const SymRunArea&) = delete;
  // The pixels of rectangle `r` of the main window's buffer.
  std::vector<COLOR32> Pixels(const WmRect& r) const {
    auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
    std::vector<COLOR32> out;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        COLOR32 c = 0;
        WmGetPixel(m->GetMainFrameGC(), x, y, &c);
        out.push_back(c);
      }
    return out;
  }
};

// The pixels of the text box of the open band popup `p`.
std::vector<COLOR32> SymBandPixels(const CWsEditTextBandPopup* p) {
  std::vector<COLOR32> out;
  const HGC hGC = WmCreateClientGC(p->GetPopupWindow());
  if (hGC == -1) return out;
  const WmRect& r = p->GetTextBoxRect();
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      COLOR32 c = 0;
      WmGetPixel(hGC, x, y, &c);
      out.push_back(c);
    }
  WmDeleteGC(hGC);
  return out;
}

// The box symbol popup (false) or the emoticon popup (true) opened over
// area `a`; the open popup, null when none opened.
const CWsEditTextBandPopup* SymOpenBand(CWsEditArea* a, bool emoticon) {
  if (emoticon)
    return WsCreateEditAreaEmoticon(a->GetHandle()) ? CWsEditEmoticonPopup::GetInstance() : nullptr;
  return CWsEditBoxSymbolPopup::Create(a);
}

// Over an edit area the band shows the current run of text alone (the
// text between the pictures around the cursor, on the current page): it
// looks exactly like the band over an area that holds nothing but that
// run, with the cursor at the same place in it. After OK the area shows
// all its text again, as before the popup opened.
TEST(SymPop, OverAnEditAreaTheBandShowsTheCurrentRunAlone) {
  struct Case {
    const char* name;
    std::vector<std::u16string> pieces;
    int cursor;
    std::u16string run;  // what the band shows
    int runCursor;       // the cursor in it
    int blockFrom;       // where a selection starts, -1 none
    int runBlockFrom;    // where it starts in the run
  };
  const std::u16string pic = u"\uFFFC";
  const std::vector<Case> cases = {
      {"second of two runs", {u"one", pic, u"two"}, 7, u"two", 3, -1, -1},
      {"first of two runs", {u"one", pic, u"two"}, 1, u"one", 1, -1, -1},
      {"run between two pictures", {u"one", pic, u"mid", pic, u"two"}, 5, u"mid", 1, -1, -1},
      {"run on the second page", {u"one", u"\f", u"two"}, 6, u"two", 3, -1, -1},
      {"selection in the run", {u"one", pic, u"two"}, 7, u"two", 3, 5, 1},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (bool emoticon : {false, true}) {
                for (const Case& c : cases) {
                  SCOPED_TRACE(std::string(emoticon ? "emoticon popup, " : "box popup, ") + c.name);
                  // The band over an area holding the run alone.
                  auto bandAlone = [&](int blockFrom) {
                    std::vector<COLOR32> out;
                    SymRunArea ref({c.run}, c.runCursor, blockFrom);
                    TASK_ASSERT(ASSERT_NE(ref.a, nullptr));
                    const CWsEditTextBandPopup* p = SymOpenBand(ref.a, emoticon);
                    TASK_ASSERT(ASSERT_NE(p, nullptr));
                    out = SymBandPixels(p);
                    TASK_ASSERT(ASSERT_FALSE(out.empty()));
                    SymStroke(VK_HP_RIGHTEASY);
                    return out;
                  };
                  const std::vector<COLOR32> alone = bandAlone(c.runBlockFrom);
                  // A selection is marked in the band: one a character
                  // shorter looks different (neither shows a cursor).
                  if (c.runBlockFrom >= 0) EXPECT_TRUE(alone != bandAlone(c.runBlockFrom + 1));
                  SymRunArea r(c.pieces, c.cursor, c.blockFrom);
                  TASK_ASSERT(ASSERT_NE(r.a, nullptr));
                  const std::u16string whole = SymEngineText(r.a);
                  const MCHAR* before = WmTextGetString(r.a->GetHText());
                  const int length = WmTextGetLength(r.a->GetHText());
                  TASK_ASSERT(ASSERT_GT(length, (int)c.run.size()));
                  const std::u16string textObject(before, before + length);
                  const WmRect area = r.a->GetWindowRect();
                  const std::vector<COLOR32> areaBefore = r.Pixels(area);

                  const CWsEditTextBandPopup* p = SymOpenBand(r.a, emoticon);
                  TASK_ASSERT(ASSERT_NE(p, nullptr));
                  EXPECT_TRUE(alone == SymBandPixels(p));
                  // The area's own text object keeps all its text.
                  EXPECT_EQ(length, WmTextGetLength(r.a->GetHText()));
                  SymStroke(VK_HP_LEFTEASY);
                  EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
                  EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
                  EXPECT_EQ(whole, SymEngineText(r.a));
                  const MCHAR* after = WmTextGetString(r.a->GetHText());
                  EXPECT_EQ(textObject,
                            std::u16string(after, after + WmTextGetLength(r.a->GetHText())));
                  EXPECT_TRUE(areaBefore == r.Pixels(area));
                }
              }
            }));
}

// The band over an edit area whose cursor stands in the run between two
// pictures.
TEST(SymPop, AreaRunGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymRunArea r({u"one", u"\uFFFC", u"mid", u"\uFFFC", u"two"}, 5);
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.a), nullptr));
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/SymPop_area_run.png"));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

TEST(SymPop, BoxPopupGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.f), nullptr));
              SymStroke(VK_HP_DOWN);  // page 2
              SymStroke('4');
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/SymPop_box.png"));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

// What reaches the editor window's own key handling (the last key
// listener of its chain; in these cases a recorder put there).
class SymLastKeys : public VEZU::CWmKeyEventAdaptor {
 public:
  BOOL KeyPressed(WmState*, const WmEvent& e) override { return Take(e); }
  BOOL KeyReleased(WmState*, const WmEvent& e) override { return Take(e); }
  BOOL KeyLongPressed(WmState*, const WmEvent& e) override { return Take(e); }
  std::vector<std::pair<UINT16, UINT16>> keys;  // (event type, key)
  BOOL answer = TRUE;

 private:
  BOOL Take(const WmEvent& e) {
    keys.emplace_back(e.key.type, e.key.keyCode);
    return answer;
  }
};

// The keys the box popup has no use for, pressed, released or held, go on
// to the editor window's own key handling; one that declines is named in
// the debug lines.
TEST(SymPop, TheKeysTheBoxPopupDoesNotTakeGoToTheEditor) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        SymPopRig r(u"Hi");
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        SymLastKeys last;
        TASK_ASSERT(
            ASSERT_TRUE(r.f->InsertKeyListener(&last, r.f->GetListenerCount(LISTENER_TYPE_KEY))));
        CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        using K = std::pair<UINT16, UINT16>;
        struct Case {
          UINT16 type, key;
          bool toEditor;
          const char* declined;  // the line when the editor declines
        };
        const Case cases[] = {
            {EV_KEY_PRESSED, '5', true, "keyPressed : call first resize event handler fails."},
            {EV_KEY_RELEASED, '5', false, nullptr},         // the symbol on 5
            {EV_KEY_PRESSED, VK_HP_RIGHT, false, nullptr},  // a page on
            {EV_KEY_RELEASED, VK_HP_RIGHT, false, nullptr},
            {EV_KEY_PRESSED, VK_HP_CLEAR, false, nullptr},
            {EV_KEY_RELEASED, VK_HP_CLEAR, false, nullptr},  // the symbol goes
            {EV_KEY_PRESSED, '*', true, nullptr},
            {EV_KEY_RELEASED, '*', true, "keyReleased : call first resize event handler fails."},
            {EV_KEY_PRESSED, '0', true, nullptr},
            {EV_KEY_LONGPRESSED, '0', true,
             "keyLongPressed : call first resize event handler fails."},
            {EV_KEY_RELEASED, '0', true, nullptr},
        };
        for (BOOL answer : {TRUE, FALSE}) {
          last.answer = answer;
          for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << " key " << c.key << " answer " << answer);
            last.keys.clear();
            const size_t lines = WsLines("CWsEditBoxSymbolPopup::").size();
            Key(c.type, c.key);
            EXPECT_EQ(last.keys, c.toEditor ? std::vector<K>{K(c.type, c.key)} : std::vector<K>{});
            if (!answer && c.declined != nullptr) {
              const std::vector<std::string> now = WsLines("CWsEditBoxSymbolPopup::");
              TASK_ASSERT(ASSERT_EQ(now.size(), lines + 1));
              EXPECT_NE(now.back().find(c.declined), std::string::npos) << now.back();
            }
          }
        }
        EXPECT_EQ(u"Hi", SymEngineText(r.f));
        EXPECT_EQ(2, p->GetCurrentPage());
        SymStroke(VK_HP_RIGHTEASY);
        r.f->RemoveListener(&last, LISTENER_TYPE_KEY);
      }));
}

// After a symbol key only the text band is drawn again (the grid stays as
// it was drawn) and only its text box is shown; a page turn draws the
// whole popup. A field in symbol input mode enters "*" and a held "0"
// itself.
TEST(SymPop, AKeyRedrawsAndShowsOnlyTheBoxPopupsTextBand) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        SymPopRig r(u"Hi");
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
        CWsEditBoxSymbolPopup* p = CWsEditBoxSymbolPopup::Create(r.f);
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        VEZU::CWmWindow* pw = Mgr()->GetWindow(p->GetPopupWindow());
        TASK_ASSERT(ASSERT_NE(pw, nullptr));
        // Without the grid's pictures a drawing of the whole popup says
        // so; one of the band alone does not come to them.
        NvSetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, "NoSuchSymbols.rbm");
        auto grids = [] {
          return WsLines("CWsEditBoxSymbolPopup::KTSymbolBgDraw: Bitmap Pointer is Null").size();
        };
        size_t before = grids();
        ClearPanelLog();
        SymStroke('#');
        EXPECT_EQ(u"Hi ", SymEngineText(r.f));
        EXPECT_FALSE(p->IsTextBandOnlyDue());
        EXPECT_EQ(grids(), before);
        const WmRect client = pw->GetClientRect();
        const WmRect tb = p->GetTextBoxRect();
        const WmRect tbAbs = {pw->GetAbsRect().x + client.x + tb.x,
                              pw->GetAbsRect().y + client.y + tb.y, tb.w, tb.h};
        bool bandShown = false;
        bool popupShown = false;
        for (const PanelUpdate& u : PanelLog()) {
          bandShown =
              bandShown || (u.x == tbAbs.x && u.y == tbAbs.y && u.w == tbAbs.w && u.h == tbAbs.h);
          popupShown = popupShown || (u.h > tb.h && u.w >= pw->GetAbsRect().w);
        }
        EXPECT_TRUE(bandShown);
        EXPECT_FALSE(popupShown);
        // The editor's own keys.
        SymStroke('*');
        Key(EV_KEY_PRESSED, '0');
        Key(EV_KEY_LONGPRESSED, '0');
        Key(EV_KEY_RELEASED, '0');
        EXPECT_EQ(u"Hi *0", SymEngineText(r.f));
        // A page turn draws the grid again.
        before = grids();
        SymStroke(VK_HP_RIGHT);
        EXPECT_EQ(grids(), before + 1);
        SymStroke(VK_HP_LEFTEASY);
        EXPECT_EQ(u"Hi *0", SymEngineText(r.f));
      }));
}

// A key the editor types itself while the box popup is open shows a
// password field's character in clear for a while (its password timer
// runs); OK masks it at once.
TEST(SymPop, OkOverAPasswordFieldMasksTheCharacterShownInClear) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymFieldRig r;
              r.main = WidgetNewMain();
              WsListenerVector app;
              app.push_back(&r.spy);
              r.f = CWsEditField::Create(r.main, EDITFIELD_STYLE_PASSWORD, 0, 10, 200, 44, &app);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.h = r.f->GetHandle();
              r.FocusWithText(u"");
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
              r.f->EnablePasswordTimer(TRUE);
              r.f->SetEchoChar('#');
              auto shown = [&r] {
                const MCHAR* t = r.f->GetDisplayText();
                return t != nullptr ? std::u16string((const char16_t*)t) : std::u16string();
              };
              TASK_ASSERT(ASSERT_NE(CWsEditBoxSymbolPopup::Create(r.f), nullptr));
              SymStroke('1');  // through the popup: no clear character
              SymStroke('*');  // the field's own key
              TASK_ASSERT(ASSERT_EQ(u".*", SymEngineText(r.f)));
              TASK_ASSERT(ASSERT_NE(r.f->GetPasswordTimer(), nullptr));
              EXPECT_EQ(u"#*", shown());
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxSymbolPopup::GetInstance());
              EXPECT_EQ(u".*", SymEngineText(r.f));
              EXPECT_EQ(nullptr, r.f->GetPasswordTimer());
              EXPECT_EQ(u"##", shown());
            }));
}

// ---- Old popup ------------------------------------------------------------------------------

TEST(SymPop, OldPopupEditsItsOwnFieldAndOkCopiesTheTextBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              // No popup yet: the limit has nothing to go to.
              EXPECT_FALSE(WsSetEditFieldOldSymbolLimitLength(r.h, 3));
              CWsEditBoxOldSymbolPopup* p = CWsEditBoxOldSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              TASK_ASSERT(ASSERT_NE(p->GetSymbolEditField(), nullptr));
              EXPECT_EQ(EDIT_SYMBOLMODE_WITH_EDITFIELD, r.f->GetSymbolModeType());
              EXPECT_EQ(u"ab", SymEngineText(p->GetSymbolEditField()));
              SymStroke('1');
              SymStroke('#');
              EXPECT_EQ(u"ab. ", SymEngineText(p->GetSymbolEditField()));
              EXPECT_EQ(u"ab", SymEngineText(r.f));  // the editor waits for OK
              EXPECT_EQ(2u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED));
              // The flat function limits the open popup's field at once.
              EXPECT_TRUE(WsSetEditFieldOldSymbolLimitLength(r.h, 5));
              EXPECT_EQ(5, p->GetOldSymbolLimitLength());
              SymStroke('2');
              SymStroke('3');
              EXPECT_EQ(u"ab. ,", SymEngineText(p->GetSymbolEditField()));
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditBoxOldSymbolPopup::GetInstance());
              EXPECT_EQ(u"ab. ,", SymEngineText(r.f));
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              // Cancel leaves the editor's text alone.
              p = CWsEditBoxOldSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(-1, p->GetOldSymbolLimitLength());
              SymStroke('1');
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(u"ab. ,", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
            }));
}

TEST(SymPop, OldPopupWithEmptyTextInsertsAtTheEditorsCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->EnableOldSymbolTextEmpty(TRUE);
              r.f->SetCursorPosByCompute(1);
              CWsEditBoxOldSymbolPopup* p = CWsEditBoxOldSymbolPopup::Create(r.f);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(u"", SymEngineText(p->GetSymbolEditField()));
              SymStroke('2');
              SymStroke(VK_HP_OK);
              EXPECT_EQ(u"a,b", SymEngineText(r.f));
            }));
}

TEST(SymPop, OldPopupGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymPopRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_NE(CWsEditBoxOldSymbolPopup::Create(r.f), nullptr));
              SymStroke('9');
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/SymPop_old.png"));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

}  // namespace
