// Tests of the keypad handset's text emoticon popup: emoticons entered
// into the editor's own text, the pages with their scroll bar, a full
// text that takes only what fits, OK, long "#" and Cancel, the flat
// functions that open it for an edit field and an edit area, the picture
// it keeps of what lay under an edit area's text, and goldens of the open
// popup and of that picture drawn back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditEmoticonPopup.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "MemTestHooks.h"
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

TEST(Emo, OpenPopupGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EmoRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_TRUE(WsCreateEditFieldEmoticon(r.h)));
              SymStroke('1');
              auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(r.main));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/Emo_open.png", m->GetMainFrameGC(), 240, 320));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

}  // namespace
