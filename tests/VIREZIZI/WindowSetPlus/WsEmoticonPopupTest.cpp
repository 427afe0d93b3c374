// Tests of the keypad handset's text emoticon popup: emoticons entered
// into the editor's own text, the pages with their scroll bar, a full
// text that takes only what fits, OK, long "#" and Cancel, the flat
// functions that open it for an edit field and an edit area, the picture
// it keeps of what lay under an edit area's text, an edit area's line
// feeds standing as the line-break symbol, and goldens of the open
// popup and of that picture drawn back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditEmoticonPopup.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsEditPopupCommon.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "MemTestHooks.h"
#include "NvItemIds.h"
#include "NvMgr.h"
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

// Live heap blocks of the widgets: the window manager's per-handle
// history records (kept after a window has gone) are not counted.
int EmoWidgetBlocks() {
  int n = 0;
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void* ctx) -> BOOL {
        if (b->szFileName == nullptr || std::string(b->szFileName) != "MemStlAllocator")
          ++*static_cast<int*>(ctx);
        return TRUE;
      },
      &n);
  return n;
}

// A main window with a focused, drawn edit field holding `text` within
// `limit` characters.
struct EmoRig : SymFieldRig {
  explicit EmoRig(const std::u16string& text = u"", int limit = 0) {
    main = WidgetNewMain();
    if (!MakeField()) return;
    if (limit > 0) f->SetLimitLengthAndInitText(limit);
    FocusWithText(text);
  }
};

TEST(Emo, KeysEnterTheEmoticonsOfThePageAndOkKeepsThem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p, r.f->GetPopupInstance(ID_EMOTICON_POPUP));
              EXPECT_EQ(EDIT_SYMBOLMODE_TEXTEMOTICON, r.f->GetSymbolModeType());
              EXPECT_EQ(EDIT_INPUTMODE_SYMBOL, r.f->GetInputModeByCompute());
              EXPECT_EQ(p->GetPopupWindow(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(0u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CREATED));  // none for it
              SymStroke('#');
              SymStroke('1');  // ":-)"
              // Up from the first page goes round to the last; the bar follows.
              SymStroke(VK_HP_UP);
              EXPECT_EQ(3, p->GetCurrentPage());
              TASK_ASSERT(ASSERT_NE(p->GetScroll(), nullptr));
              EXPECT_EQ(3, p->GetScroll()->GetPos());
              SymStroke('9');  // entry 35: ":-Q"
              SymStroke(VK_HP_DOWN);
              EXPECT_EQ(0, p->GetCurrentPage());
              EXPECT_EQ(0, p->GetScroll()->GetPos());
              EXPECT_EQ(u"Hi :-):-Q", SymEngineText(r.f));
              EXPECT_EQ(3u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED));
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(nullptr, r.f->GetPopupInstance(ID_EMOTICON_POPUP));
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(EDIT_SYMBOLMODE_NORMAL, r.f->GetSymbolModeType());
              EXPECT_EQ(u"Hi :-):-Q", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
            }));
}

TEST(Emo, AFullTextTakesWhatFitsOfTheEmoticonWithTheSound) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"abcde", 8);  // three characters of room
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              const size_t before = SymSounds(EDIT_EFFECT_SOUND_FULL);
              SymStroke('2');  // ":-))" needs four
              EXPECT_EQ(u"abcde:-)", SymEngineText(r.f));
              EXPECT_EQ(before + 1, SymSounds(EDIT_EFFECT_SOUND_FULL));
              SymStroke('1');  // no room at all
              EXPECT_EQ(u"abcde:-)", SymEngineText(r.f));
              EXPECT_EQ(before + 2, SymSounds(EDIT_EFFECT_SOUND_FULL));
              // A long "#" confirms like OK.
              Key(EV_KEY_PRESSED, '#');
              Key(EV_KEY_LONGPRESSED, '#');
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              Key(EV_KEY_RELEASED, '#');
              EXPECT_EQ(u"abcde:-)", SymEngineText(r.f));
            }));
}

TEST(Emo, CancelRestoresTheTextAndTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"hello");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->SetCursorPosByCompute(3);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              SymStroke('5');
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              Key(EV_KEY_LONGPRESSED, VK_HP_LEFT);  // to the start
              Key(EV_KEY_RELEASED, VK_HP_LEFT);
              SymStroke('1');
              EXPECT_EQ(u":-)hel:-Dlo", SymEngineText(r.f));
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(u"hello", SymEngineText(r.f));
              EXPECT_EQ(3, WmImeGetCursorPos(r.f->GetImeState()));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
            }));
}

TEST(Emo, FlatFunctionsOpenItForAnInitialisedFieldAndForAnArea) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              HWIN main = WidgetNewMain();
              // A dead handle and a window of another type are refused.
              capture::ExpectReports(ASSERTION_REQUIRE);
              for (HWIN bad : {(HWIN)-1, main}) {
                EXPECT_FALSE(WsCreateEditFieldEmoticon(bad));
                EXPECT_FALSE(WsCreateEditAreaEmoticon(bad));
                EXPECT_EQ(-1, WsSetEditFieldOldSymbolLimitLength(bad, 3));
              }
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              CWsEditField* f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 200, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              // Not drawn yet, so not initialised: refused with the report.
              EXPECT_FALSE(WsCreateEditFieldEmoticon(f->GetHandle()));
              EXPECT_EQ(1u, ReportsWith(ASSERTION_REQUIRE, "pEditFieldWin->IsInitiaized()").size());
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);

              CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 10, 200, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_TRUE(WsCreateEditAreaEmoticon(a->GetHandle()));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p, a->GetPopupInstance(ID_EMOTICON_POPUP));
              SymStroke('3');
              EXPECT_EQ(u":->", SymEngineText(a));
              SymStroke(VK_HP_OK);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(u":->", SymEngineText(a));
              EXPECT_FALSE(a->IsSymbolMode());
              Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
            }));
}

// Over an edit area the popup keeps the picture that lay under the area's
// text rectangle when it opened, and draws it back where it is asked to;
// over an edit field it keeps none. The picture goes with the popup.
TEST(Emo, OverAnEditAreaThePictureUnderItsTextIsKept) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig field(u"Hi");
              TASK_ASSERT(ASSERT_NE(field.f, nullptr));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(field.h)));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(nullptr, p->GetEditBgBitmap());
              auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(field.main));
              EXPECT_FALSE(p->DrawTextBgBitmap(m->GetMainFrameGC(), WmRect{0, 0, 10, 10}));
              SymStroke(VK_HP_RIGHTEASY);
              Mgr()->_DestroyWindow(field.main, 1, 0, __FILE__, __LINE__);

              const HWIN main = WidgetNewMain();
              CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 30, 200, 90);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              std::vector<MCHAR> t = SymText(u"Under the popup");
              a->AppendText(t.data());
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              // A first opening and closing sets up what stays.
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(a->GetHandle())));
              SymStroke(VK_HP_RIGHTEASY);
              const int before = EmoWidgetBlocks();
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(a->GetHandle())));
              p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const WmBitmap* pbm = p->GetEditBgBitmap();
              TASK_ASSERT(ASSERT_NE(pbm, nullptr));
              const WmRect tr = a->GetDspTextRect();
              EXPECT_EQ(tr.w, pbm->rectW);
              EXPECT_EQ(tr.h, pbm->rectH);
              EXPECT_EQ(16, pbm->bitsPerPixel);
              // Drawn back at the corner of the main window's buffer: the
              // area's text as it was before the popup covered it.
              m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
              EXPECT_TRUE(p->DrawTextBgBitmap(m->GetMainFrameGC(), WmRect{0, 0, tr.w, tr.h}));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/Emo_area_background.png", m->GetMainFrameGC(),
                                    tr.w, tr.h));
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(before, EmoWidgetBlocks());
              Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
            }));
}

// Over an edit area the popup shows the line feeds as U+20AF; OK and
// Cancel make them line feeds again and leave the picture between the
// two runs where it was.
TEST(Emo, AnAreasLineFeedsAreSymbolsWhileOpenAndLineFeedsAfterOkAndCancel) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              SymAreaRig r(WidgetNewMain());
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              TASK_ASSERT(ASSERT_EQ(SymAreaRig::kAreaText, SymEngineText(r.a)));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(r.h)));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh", SymEngineText(r.a));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh", r.TextObject());
              SymStroke('1');  // ":-)"
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh:-)", SymEngineText(r.a));
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh:-)", r.TextObject());
              EXPECT_EQ(WM_OBJECT_IMAGE, r.a->GetObjectTypeAt(SymAreaRig::kPicturePos));
              EXPECT_EQ(std::vector<ULONG>{0}, r.Sent(EDITAREA_NOTIFY_SYMBOLBOX_CLOSED));

              const int cursor = WmImeGetCursorPos(r.a->GetImeState());
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(r.h)));
              EXPECT_EQ(u"ab\u20AFcd\uFFFCef\u20AFgh:-)", SymEngineText(r.a));
              SymStroke('2');  // ":-))"
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh:-)", SymEngineText(r.a));
              EXPECT_EQ(u"ab\ncd\uFFFCef\ngh:-)", r.TextObject());
              EXPECT_EQ(cursor, WmImeGetCursorPos(r.a->GetImeState()));
              EXPECT_EQ(WM_OBJECT_IMAGE, r.a->GetObjectTypeAt(SymAreaRig::kPicturePos));
              EXPECT_EQ(1u, r.Sent(EDITAREA_NOTIFY_SYMBOLBOX_CANCELED).size());
            }));
}

// The band's cursor blinks over the text of the current run, but not
// while a picture in an edit area's text holds the focus: the object
// stands where the cursor would.
TEST(Emo, NoCursorBlinksWhileAnObjectOfTheAreaHoldsTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 30, 200, 90);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              std::vector<MCHAR> t = SymText(u"Hi");
              a->AppendText(t.data());
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(WsEditAreaInsertObject(
                  a->GetHandle(), EDITAREA_NO_PAGE, CObjectInfo::CreateObject(WM_OBJECT_IMAGE))));
              const int at = WsGetEditAreaCursorPos(a->GetHandle()) - 1;

              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(a->GetHandle())));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_TRUE(p->IsCursorBlinking());
              SymStroke(VK_HP_RIGHTEASY);
              TASK_ASSERT(ASSERT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance()));

              TASK_ASSERT(ASSERT_TRUE(a->SetFocusObject(at, TRUE)));
              TASK_ASSERT(ASSERT_TRUE(a->IsObjectFocused(at)));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditAreaEmoticon(a->GetHandle())));
              p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_FALSE(p->IsCursorBlinking());
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
            }));
}

// What reaches the editor window's own key handling (the last key
// listener of its chain; in these cases a recorder put there): every
// pressed key, the released keys the popup has no use for, the long
// presses other than clear, "#" and the arrows. A handler that declines
// is named in the debug lines.
class EmoLastKeys : public VEZU::CWmKeyEventAdaptor {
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

TEST(Emo, EveryPressAndTheKeysThePopupDoesNotTakeGoToTheEditor) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        EmoRig r(u"Hi");
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        EmoLastKeys last;
        TASK_ASSERT(
            ASSERT_TRUE(r.f->InsertKeyListener(&last, r.f->GetListenerCount(LISTENER_TYPE_KEY))));
        TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
        CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        using K = std::pair<UINT16, UINT16>;
        struct Case {
          UINT16 type, key;
          bool toEditor;
          const char* declined;  // the line when the editor declines
        };
        const Case cases[] = {
            {EV_KEY_PRESSED, '5', true, "keyPressed : call first resize event handler fails."},
            {EV_KEY_RELEASED, '5', false, nullptr},  // the emoticon on 5
            {EV_KEY_PRESSED, VK_HP_UP, true, nullptr},
            {EV_KEY_RELEASED, VK_HP_UP, false, nullptr},  // a page back
            {EV_KEY_PRESSED, '*', true, nullptr},
            {EV_KEY_RELEASED, '*', true, "keyReleased : call first resize event handler fails."},
            {EV_KEY_PRESSED, '0', true, nullptr},
            {EV_KEY_LONGPRESSED, '0', true,
             "keyLongPressed : call first resize event handler fails."},
            {EV_KEY_RELEASED, '0', true, nullptr},
            {EV_KEY_LONGPRESSED, VK_HP_LEFT, false, nullptr},  // to the start
            {EV_KEY_RELEASED, VK_HP_LEFT, false, nullptr},
        };
        for (BOOL answer : {TRUE, FALSE}) {
          last.answer = answer;
          for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << " key " << c.key << " answer " << answer);
            last.keys.clear();
            const size_t lines = WsLines("CWsEditEmoticonPopup::").size();
            Key(c.type, c.key);
            EXPECT_EQ(last.keys, c.toEditor ? std::vector<K>{K(c.type, c.key)} : std::vector<K>{});
            if (!answer && c.declined != nullptr) {
              const std::vector<std::string> now = WsLines("CWsEditEmoticonPopup::");
              TASK_ASSERT(ASSERT_EQ(now.size(), lines + 1));
              EXPECT_NE(now.back().find(c.declined), std::string::npos) << now.back();
            }
          }
        }
        // 5 on page 0 at the end, then 5 on page 3 at the start.
        EXPECT_EQ(u"O></Hi:-D", SymEngineText(r.f));
        EXPECT_EQ(2, p->GetCurrentPage());
        SymStroke(VK_HP_RIGHTEASY);
        r.f->RemoveListener(&last, LISTENER_TYPE_KEY);
      }));
}

// After a key only the text band and the title are drawn again (what was
// drawn over the emoticons stays) and shown; a page turn draws the whole
// popup. Keys the editor itself enters: a field in symbol input mode takes
// "*" and a held "0" as they are.
TEST(Emo, AKeyTheEditorEntersRedrawsOnlyTheTextBand) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const HWIN hPopup = p->GetPopupWindow();
              VEZU::CWmWindow* pw = Mgr()->GetWindow(hPopup);
              TASK_ASSERT(ASSERT_NE(pw, nullptr));
              const WmRect client = pw->GetClientRect();
              // Without its key-number pictures a drawing of the whole popup
              // says so; one of the band alone does not come to them.
              NvSetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, "NoSuchSymbols.rbm");
              auto loads = [] {
                return WsLines("CWsEditEmoticonPopup::draw: Bitmap Pointer is Null").size();
              };
              size_t before = loads();
              ClearPanelLog();
              SymStroke('#');
              EXPECT_EQ(u"Hi ", SymEngineText(r.f));
              EXPECT_FALSE(p->IsTextBandOnlyDue());
              EXPECT_EQ(loads(), before);
              // The band's text box was shown on its own.
              const WmRect tb = p->GetTextBoxRect();
              const WmRect tbAbs = {pw->GetAbsRect().x + client.x + tb.x,
                                    pw->GetAbsRect().y + client.y + tb.y, tb.w, tb.h};
              bool bandShown = false;
              for (const PanelUpdate& u : PanelLog())
                bandShown = bandShown ||
                            (u.x == tbAbs.x && u.y == tbAbs.y && u.w == tbAbs.w && u.h == tbAbs.h);
              EXPECT_TRUE(bandShown);
              // The editor's own keys.
              SymStroke('*');
              EXPECT_EQ(u"Hi *", SymEngineText(r.f));
              Key(EV_KEY_PRESSED, '0');
              Key(EV_KEY_LONGPRESSED, '0');
              Key(EV_KEY_RELEASED, '0');
              EXPECT_EQ(u"Hi *0", SymEngineText(r.f));
              // A page turn draws the emoticons again.
              before = loads();
              SymStroke(VK_HP_DOWN);
              EXPECT_EQ(loads(), before + 1);
              SymStroke('1');
              EXPECT_EQ(u"Hi *0:-C", SymEngineText(r.f));  // page 1, key 1
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_EQ(u"Hi *0:-C", SymEngineText(r.f));
            }));
}

// The popup with the text an emoticon and a key of the editor's own
// entered.
TEST(Emo, ForwardedKeyGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              r.f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              SymStroke('1');
              SymStroke('*');
              TASK_ASSERT(ASSERT_EQ(u"Hi:-)*", SymEngineText(r.f)));
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/Emo_forwarded_key.png"));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

// A second opening for another editor initialises the live popup again:
// the first editor gets its text object and input mode back, keeping what
// was entered; the new one is served by the same popup, in one window.
TEST(Emo, OpeningForAnotherEditorServesItWithTheLivePopup) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"one");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditField* g =
                  CWsEditField::Create(r.main, EDITFIELD_STYLE_NORMAL, 0, 60, 200, 44);
              TASK_ASSERT(ASSERT_NE(g, nullptr));
              std::vector<MCHAR> two = SymText(u"two");
              g->SetTextByComputeEx(two.data());
              Mgr()->_DrawWindow(r.main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const HWIN first = p->GetPopupWindow();
              SymStroke('1');
              SymStroke(VK_HP_UP);  // page 3
              const int blocks = EmoWidgetBlocks();
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(g->GetHandle())));
              EXPECT_EQ(p, CWsEditEmoticonPopup::GetInstance());
              EXPECT_FALSE(Mgr()->IsWindowValid(first));
              EXPECT_TRUE(Mgr()->IsWindowValid(p->GetPopupWindow()));
              EXPECT_EQ(p->GetPopupWindow(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(0, p->GetCurrentPage());
              EXPECT_EQ(blocks, EmoWidgetBlocks());
              // The first editor is itself again, with what it was given.
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(nullptr, r.f->GetPopupInstance(ID_EMOTICON_POPUP));
              EXPECT_EQ(EDIT_SYMBOLMODE_NORMAL, r.f->GetSymbolModeType());
              EXPECT_EQ(u"one:-)", SymEngineText(r.f));
              // The second is served.
              EXPECT_TRUE(g->IsSymbolMode());
              EXPECT_EQ(p, g->GetPopupInstance(ID_EMOTICON_POPUP));
              EXPECT_EQ(EDIT_SYMBOLMODE_TEXTEMOTICON, g->GetSymbolModeType());
              SymStroke('2');
              EXPECT_EQ(u"two:-))", SymEngineText(g));
              EXPECT_EQ(u"one:-)", SymEngineText(r.f));
              SymStroke(VK_HP_RIGHTEASY);  // Cancel restores the second's text
              EXPECT_EQ(nullptr, CWsEditEmoticonPopup::GetInstance());
              EXPECT_EQ(u"two", SymEngineText(g));
              EXPECT_EQ(u"one:-)", SymEngineText(r.f));
            }));
}

// The popup is as high as the symbol height shape with the text band in
// place of the field's base rectangle, both read through the main window.
TEST(Emo, ItsHeightComesFromTheSymbolHeightShape) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              VEZU::CWmWindow* pMain = Mgr()->GetWindow(r.main);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              auto height = [&] {
                if (!WsCreateEditFieldEmoticon(r.h)) return -1;
                CWsEditEmoticonPopup* p = CWsEditEmoticonPopup::GetInstance();
                const int h = Mgr()->GetWindow(p->GetPopupWindow())->GetWindowRect().h;
                SymStroke(VK_HP_RIGHTEASY);
                return h;
              };
              const int band = WmGetFontMaxHeight(WsEditPopupFont(BOXSYMBOL_DISGUISE_FONT)) +
                               WsGetShape(pMain, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_TOP_MARGIN) +
                               WsGetShape(pMain, WS_SHAPE_EDITFIELD_ON_POPUP_TOP_MARGIN) +
                               WsGetShape(pMain, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_BOTTOM_MARGIN) +
                               WsGetShape(pMain, WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN);
              const int base = WsGetShape(pMain, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT);
              EXPECT_EQ(height(), CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITAREA_SYMBOL_HEIGHT) +
                                      band - base);
              EXPECT_TRUE(pMain->SetShapeConfig(WS_SHAPE_EDITAREA_SYMBOL_HEIGHT, 150));
              EXPECT_EQ(height(), 150 + band - base);
            }));
}

TEST(Emo, OpenPopupGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              SymStroke('1');
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/Emo_open.png"));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

}  // namespace
