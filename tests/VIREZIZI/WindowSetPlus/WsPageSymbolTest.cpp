// Tests of the editors' page symbol popup: opened by the symbol mode of an
// edit field on a landscape screen (never in portrait), its pages (symbols,
// emoticons, favourites, wrap-around, the tenth key), symbols entered by
// keys and touches and copied back on OK, CLEAR and Cancel, disabled keys,
// the favourites kept in NV, rotation to portrait, and a golden of the
// open popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsMain.h"
#include "NvMgr.h"
#include "WsSymbolPopupTestSupport.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace wssymtest;
using wswidgettest::WidgetNewMain;

// A landscape main window with an edit field holding `text`; Open() puts
// the field into symbol mode, which opens the popup.
struct PageSymRig : SymFieldRig {
  explicit PageSymRig(const std::u16string& text = u"", BOOL bLandscape = TRUE,
                      WsEditInputOption option = EDIT_INPUTOPTION_NORMAL) {
    NvSetString(NV_EDIT_FAVORITE_SYMBOLS, "");
    main = WidgetNewMain();
    auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
    if (m == nullptr) return;
    if (bLandscape) m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL);
    if (!MakeField()) return;
    f->SetInputOption(option);
    FocusWithText(text);
  }
  CWsEditPageSymbolPopup* Open() {
    f->SetInputModeByCompute(EDIT_INPUTMODE_SYMBOL);
    return f->GetPageSymbolPopup();
  }
  const NotifyRecord* Last(UINT16 code) const {
    const NotifyRecord* last = nullptr;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) last = &r;
    return last;
  }
};

std::string PageSymNv() {
  char text[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_EDIT_FAVORITE_SYMBOLS, text);
  return text;
}

// ---- Opening ----------------------------------------------------------------------------------

TEST(PageSym, SymbolModeOnLandscapeOpensThePopupWithTheEditorsText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_TRUE(Mgr()->IsWindowValid(p->GetPopupWindow()));
              EXPECT_EQ(u"ab", SymEngineText(p->GetSymbolEdit()));
              EXPECT_EQ(p->GetEditWindow(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(2, CWsEditPageSymbolPopup::GetSymbolRowCount());
              EXPECT_EQ(5, CWsEditPageSymbolPopup::GetSymbolColumnCount());
              EXPECT_EQ(9, p->GetTotalPageNumber());  // 89 entries, no favourites
              EXPECT_EQ(p->GetPopupWindow(), r.f->GetSymbolPopupHandle());
              EXPECT_EQ(1u, r.Notified(EDIT_NOTIFY_SYMBOL_CREATED));
              EXPECT_EQ(EDIT_INPUTMODE_SYMBOL, p->GetSymbolEdit()->GetInputModeByCompute());
              // A second symbol mode keeps the one popup.
              EXPECT_EQ(p, r.Open());
              EXPECT_EQ(1u, r.Notified(EDIT_NOTIFY_SYMBOL_CREATED));
              SymStroke(VK_HP_RIGHTEASY);
              EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
            }));
}

TEST(PageSym, PortraitSymbolModeOpensNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"ab", FALSE);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              const int windows = Mgr()->GetTotalHandleCount();
              EXPECT_EQ(nullptr, r.Open());
              EXPECT_EQ(windows, Mgr()->GetTotalHandleCount());
              EXPECT_EQ(0u, r.Notified(EDIT_NOTIFY_SYMBOL_CREATED));
            }));
}

// ---- Pages ------------------------------------------------------------------------------------

TEST(PageSym, PagesShowTheirEntriesAndWrapAround) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"x");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(0, p->GetRealSymbolIndex(0));
              EXPECT_EQ(9, p->GetRealSymbolIndex(9));
              EXPECT_EQ(PAGESYMBOL_KIND_SYMBOL, p->GetCurrentPageKind());
              SymStroke(VK_HP_UP);  // before page 0: the last page
              EXPECT_EQ(8, p->GetCurrentPage());
              EXPECT_EQ(80, p->GetRealSymbolIndex(0));
              EXPECT_EQ(88, p->GetRealSymbolIndex(8));
              EXPECT_EQ(-1, p->GetRealSymbolIndex(9));  // past the table: an empty key
              EXPECT_EQ(PAGESYMBOL_KIND_EMOTICON, p->GetCurrentPageKind());
              SymStroke(VK_HP_DOWN);  // after the last page: page 0
              EXPECT_EQ(0, p->GetCurrentPage());
              SymStroke(VK_HP_SYM);  // to the first emoticon page and back
              EXPECT_EQ(5, p->GetCurrentPage());
              EXPECT_EQ(PAGESYMBOL_KIND_EMOTICON, p->GetCurrentPageKind());
              EXPECT_EQ(SYMBOL_NUMBER_MAX - 3, p->GetRealSymbolIndex(0));
              SymStroke(VK_HP_SYM);
              EXPECT_EQ(0, p->GetCurrentPage());
              SymStroke(VK_HP_WHEEL_CW);
              EXPECT_EQ(1, p->GetCurrentPage());
              SymStroke(VK_HP_WHEEL_CCW);
              EXPECT_EQ(0, p->GetCurrentPage());
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

// ---- Entering symbols ------------------------------------------------------------------------

TEST(PageSym, DigitsAndTheTenthKeyInsertAndOkCopiesBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              Key(EV_KEY_PRESSED, '1');
              EXPECT_EQ(0, p->GetCurrentKey());  // highlighted while held
              Key(EV_KEY_RELEASED, '1');
              EXPECT_EQ(-1, p->GetCurrentKey());
              SymStroke('0');  // the tenth key: entry 9, "^"
              EXPECT_EQ(u"ab.^", SymEngineText(p->GetSymbolEdit()));
              EXPECT_EQ(u"ab", SymEngineText(r.f));  // the editor waits for OK
              const NotifyRecord* k = r.Last(EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED);
              TASK_ASSERT(ASSERT_NE(k, nullptr));
              EXPECT_EQ(58u, k->param1);
              EXPECT_EQ(2u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED));
              const HWIN hPopup = p->GetPopupWindow();
              SymStroke(VK_HP_LEFTEASY);
              EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
              EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
              EXPECT_EQ(u"ab.^", SymEngineText(r.f));
              EXPECT_EQ(4, r.f->GetCursorPos());
              EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_FALSE(r.f->IsSymbolMode());
              EXPECT_EQ(-1, r.f->GetSymbolPopupHandle());
              EXPECT_EQ(1u, r.Notified(EDIT_NOTIFY_SYMBOL_SELECTED));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              // The favourites, most recent first.
              EXPECT_EQ(":9:0", PageSymNv());
            }));
}

TEST(PageSym, CancelAndClearOnEmptyDropTheText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              {
                // With text CLEAR deletes one character and the popup stays.
                PageSymRig r(u"ab");
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                CWsEditPageSymbolPopup* p = r.Open();
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                SymStroke(VK_HP_CLEAR);
                EXPECT_EQ(u"a", SymEngineText(p->GetSymbolEdit()));
                EXPECT_EQ(p, r.f->GetPageSymbolPopup());
                SymStroke('2');
                SymStroke(VK_HP_RIGHTEASY);  // Cancel: the editor keeps its text
                EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
                EXPECT_EQ(u"ab", SymEngineText(r.f));
                EXPECT_EQ(1u, r.Notified(EDIT_NOTIFY_SYMBOL_CANCELED));
                EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
                EXPECT_EQ("", PageSymNv());  // Cancel saves no favourites
              }
              {
                // CLEAR on an empty popup edit cancels.
                PageSymRig r(u"");
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                TASK_ASSERT(ASSERT_NE(r.Open(), nullptr));
                SymStroke(VK_HP_CLEAR);
                EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
                EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
                EXPECT_EQ(r.h, Mgr()->GetFocusWindow(SCREEN_0));
              }
            }));
}

TEST(PageSym, DisabledKeySoundsAndItsTouchReleaseIsIgnored) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // A file name refuses "?" (entry 4, key '5' of page 0).
              PageSymRig r(u"", TRUE, EDIT_INPUTOPTION_FILENAME);
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const size_t errors = SymSounds(EDIT_EFFECT_SOUND_FULL);
              SymStroke('5');
              EXPECT_EQ(u"", SymEngineText(p->GetSymbolEdit()));
              EXPECT_EQ(errors + 1, SymSounds(EDIT_EFFECT_SOUND_FULL));
              EXPECT_EQ(-1, p->GetCurrentKey());
              // A touch on the disabled key: its release enters nothing and
              // makes no touch sound.
              const VEZU::CWmWindow* pPopup = Mgr()->GetWindow(p->GetPopupWindow());
              TASK_ASSERT(ASSERT_NE(pPopup, nullptr));
              const WmRect k = p->GetSymbolButtonRect(4);
              const INT16 x = (INT16)(pPopup->GetAbsRect().x + pPopup->GetClientRect().x +
                                      p->GetKeypadRect().x + k.x + k.w / 2);
              const INT16 y = (INT16)(pPopup->GetAbsRect().y + pPopup->GetClientRect().y +
                                      p->GetKeypadRect().y + k.y + k.h / 2);
              EXPECT_EQ(4, p->FindButtonIndex(x, y));
              const size_t touches = SymSounds(PAGESYMBOL_EFFECT_SOUND_TOUCH);
              WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, x, y).Record();
              e.touch.hDestWindow = p->GetPopupWindow();
              p->TouchPressed(WindowSetState(), e);
              e.touch.type = EV_TOUCH_RELEASED;
              EXPECT_FALSE(p->TouchReleased(WindowSetState(), e));
              EXPECT_EQ(u"", SymEngineText(p->GetSymbolEdit()));
              EXPECT_EQ(touches, SymSounds(PAGESYMBOL_EFFECT_SOUND_TOUCH));
              // An enabled key touched enters its symbol, with the sound.
              const WmRect k1 = p->GetSymbolButtonRect(1);
              e = wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)(x - k.x + k1.x), y).Record();
              e.touch.hDestWindow = p->GetPopupWindow();
              p->TouchPressed(WindowSetState(), e);
              e.touch.type = EV_TOUCH_RELEASED;
              p->TouchReleased(WindowSetState(), e);
              EXPECT_EQ(u",", SymEngineText(p->GetSymbolEdit()));
              EXPECT_EQ(touches + 1, SymSounds(PAGESYMBOL_EFFECT_SOUND_TOUCH));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

// ---- Favourites ---------------------------------------------------------------------------------

TEST(PageSym, StoredFavouritesSkipBadTokensAndMakeTheFirstPage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              NvSetString(NV_EDIT_FAVORITE_SYMBOLS, ":1:999::2");
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ((std::vector<unsigned>{1, 2}),
                        std::vector<unsigned>(p->GetPrevFavoriteSymbols().begin(),
                                              p->GetPrevFavoriteSymbols().end()));
              EXPECT_TRUE(p->IsFavoritePageExisting());
              EXPECT_EQ(10, p->GetTotalPageNumber());
              EXPECT_EQ(PAGESYMBOL_KIND_FAVORITE, p->GetCurrentPageKind());
              EXPECT_EQ(1, p->GetRealSymbolIndex(0));
              EXPECT_EQ(2, p->GetRealSymbolIndex(1));
              EXPECT_EQ(-1, p->GetRealSymbolIndex(2));
              SymStroke(VK_HP_DOWN);  // the numbers shift by one page
              EXPECT_EQ(0, p->GetRealSymbolIndex(0));
              SymStroke(VK_HP_UP);
              SymStroke(VK_HP_UP);
              EXPECT_EQ(9, p->GetCurrentPage());
              EXPECT_EQ(88, p->GetRealSymbolIndex(8));
              SymStroke(VK_HP_SYM);
              EXPECT_EQ(0, p->GetCurrentPage());
              SymStroke(VK_HP_SYM);
              EXPECT_EQ(6, p->GetCurrentPage());
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

TEST(PageSym, ChosenSymbolsAreStoredOnceEachMostRecentFirstAtMostTen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              struct Case {
                std::vector<int> chosen;
                std::string stored;
              } cases[] = {
                  {{40, 3, 12}, ":12:3:40"},
                  {{5, 7, 5}, ":5:7"},
                  {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ":11:10:9:8:7:6:5:4:3:2"},
              };
              for (const Case& c : cases) {
                PageSymRig r(u"");
                TASK_ASSERT(ASSERT_NE(r.f, nullptr));
                CWsEditPageSymbolPopup* p = r.Open();
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                for (int i : c.chosen) p->AddSymbolIndexToFavorites(i);
                SymStroke(VK_HP_OK);
                EXPECT_EQ(c.stored, PageSymNv());
              }
              // The same symbol by key twice: one entry.
              PageSymRig r(u"");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_NE(r.Open(), nullptr));
              SymStroke('3');
              SymStroke('3');
              SymStroke(VK_HP_OK);
              EXPECT_EQ(u"--", SymEngineText(r.f));
              EXPECT_EQ(":2", PageSymNv());
            }));
}

// An application listener that takes the popup's edit over when the
// popup announces itself.
class PageSymTakeOver : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == EDIT_NOTIFY_SYMBOL_CREATED && event.notify.pParam3 != nullptr)
      *static_cast<BOOL*>(event.notify.pParam3) = TRUE;
    return CWmWindowEventAdaptor::Notify(pState, event);
  }
};

TEST(PageSym, AnApplicationThatTakesTheEditOverGetsNoTextInOrOut) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              PageSymTakeOver takeOver;
              r.f->AddWindowListener(&takeOver);
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_TRUE(p->IsUserControlledEdit());
              EXPECT_EQ(u"", SymEngineText(p->GetSymbolEdit()));
              SymStroke('1');
              SymStroke(VK_HP_OK);
              EXPECT_EQ(u"ab", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED));
              r.f->RemoveListener(&takeOver, LISTENER_TYPE_WINDOW);
            }));
}

TEST(PageSym, AnEditAreaGetsTheSymbolAtItsCursorInItsPageFontAndColour) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              NvSetString(NV_EDIT_FAVORITE_SYMBOLS, "");
              const HWIN main = WidgetNewMain();
              auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL);
              NotifySpy spy;
              WsListenerVector app;
              app.push_back(&spy);
              CWsEditArea* a =
                  CWsEditArea::Create(main, EDITAREA_STYLE_NOINDEX, 0, 10, 300, 80, &app);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              SymStroke(VK_HP_UP);
              std::vector<MCHAR> t = SymText(u"abcd");
              a->SetTextByComputeEx(t.data());
              a->SetCursorPosByCompute(2);
              EXPECT_TRUE(a->SetPageFontColor(0xF800, EDITAREA_NO_PAGE));
              EXPECT_TRUE(a->SetPageFont(13, EDITAREA_NO_PAGE));
              a->SetInputModeByCompute(EDIT_INPUTMODE_SYMBOL);
              CWsEditPageSymbolPopup* p = a->GetPageSymbolPopup();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(u"abcd", SymEngineText(p->GetSymbolEdit()));
              SymStroke('4');  // "!"
              // The popup's area takes the editor's page font and colour.
              auto* pa = dynamic_cast<CWsEditArea*>(p->GetSymbolEdit());
              TASK_ASSERT(ASSERT_NE(pa, nullptr));
              WsEditAreaCharStyle st = {};
              EXPECT_TRUE(pa->GetCharStyleAt(0, &st));
              EXPECT_EQ(st.flags & (EDITAREA_STYLE_HAS_FONT | EDITAREA_STYLE_HAS_COLOR),
                        EDITAREA_STYLE_HAS_FONT | EDITAREA_STYLE_HAS_COLOR);
              EXPECT_EQ(st.color, (COLOR)0xF800);
              SymStroke(VK_HP_OK);
              // The text comes back in them, the symbol too.
              for (int i = 0; i < 5; i++) {
                SCOPED_TRACE(i);
                WsEditAreaCharStyle back = {};
                EXPECT_TRUE(a->GetCharStyleAt(i, &back));
                EXPECT_EQ(back.flags & (EDITAREA_STYLE_HAS_FONT | EDITAREA_STYLE_HAS_COLOR),
                          EDITAREA_STYLE_HAS_FONT | EDITAREA_STYLE_HAS_COLOR);
                EXPECT_EQ(back.hFont, (HFNT)13);
                EXPECT_EQ(back.color, (COLOR)0xF800);
              }
              EXPECT_EQ(nullptr, a->GetPageSymbolPopup());
              EXPECT_EQ(u"ab!cd", SymEngineText(a));
              int cursor = -1;
              a->GetCursorPosByPageConcept(&cursor);
              EXPECT_EQ(3, cursor);
              const NotifyRecord* closed = nullptr;
              for (const NotifyRecord& rec : spy.records)
                if (rec.code == EDITAREA_NOTIFY_SYMBOLBOX_CLOSED) closed = &rec;
              TASK_ASSERT(ASSERT_NE(closed, nullptr));
              EXPECT_EQ(0u, closed->param2);  // the cursor moved
              Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
            }));
}

TEST(PageSym, TouchedPageArrowsTurnThePage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const VEZU::CWmWindow* pLabel = Mgr()->GetWindow(p->GetTitleLabel());
              TASK_ASSERT(ASSERT_NE(pLabel, nullptr));
              const size_t touches = SymSounds(PAGESYMBOL_EFFECT_SOUND_TOUCH);
              auto tap = [&](const WmRect& arrow) {
                const INT16 x = (INT16)(pLabel->GetAbsRect().x + arrow.x + arrow.w / 2);
                const INT16 y = (INT16)(pLabel->GetAbsRect().y + arrow.y + arrow.h / 2);
                WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, x, y).Record();
                e.touch.hDestWindow = p->GetTitleLabel();
                EXPECT_TRUE(p->TouchPressedForTitleLabel(WindowSetState(), e));
                e.touch.type = EV_TOUCH_RELEASED;
                p->TouchReleasedForTitleLabel(WindowSetState(), e);
              };
              TASK_ASSERT(ASSERT_GT(p->GetPageDownRect().w, 0));
              tap(p->GetPageDownRect());
              EXPECT_EQ(1, p->GetCurrentPage());
              tap(p->GetPageUpRect());
              tap(p->GetPageUpRect());
              EXPECT_EQ(8, p->GetCurrentPage());
              EXPECT_EQ(touches + 3, SymSounds(PAGESYMBOL_EFFECT_SOUND_TOUCH));
              // A touch beside the arrows is not the label's.
              WmEvent e =
                  wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)(pLabel->GetAbsRect().x + 150),
                                      (INT16)(pLabel->GetAbsRect().y + 5))
                      .Record();
              EXPECT_FALSE(p->TouchPressedForTitleLabel(WindowSetState(), e));
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

TEST(PageSym, MissingKeyPicturesLeaveTheKeysUndrawnButUsable) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        PageSymRig r(u"");
        TASK_ASSERT(ASSERT_NE(r.f, nullptr));
        NvSetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, "NoSuchSymbols.rbm");
        CWsEditPageSymbolPopup* p = r.Open();
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        EXPECT_FALSE(WsLines("DrawSymbolKeypadButton: pbmButton Bitmap Pointer is Null").empty());
        EXPECT_FALSE(WsLines("DrawPageMoveButtons: pbmSym5X2BG Bitmap Pointer is Null").empty());
        SymStroke('1');
        EXPECT_EQ(u".", SymEngineText(p->GetSymbolEdit()));
        // A long CLEAR empties the popup's text; its release finds the text
        // empty and cancels.
        Key(EV_KEY_PRESSED, VK_HP_CLEAR);
        Key(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
        EXPECT_EQ(u"", SymEngineText(p->GetSymbolEdit()));
        Key(EV_KEY_RELEASED, VK_HP_CLEAR);
        EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
      }));
}

// ---- Rotation and picture -------------------------------------------------------------

TEST(PageSym, TurningToPortraitCancels) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              TASK_ASSERT(ASSERT_NE(r.Open(), nullptr));
              SymStroke('1');
              auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(r.main));
              m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL);
              EXPECT_EQ(nullptr, r.f->GetPageSymbolPopup());
              EXPECT_EQ(u"ab", SymEngineText(r.f));
              EXPECT_EQ(1u, r.Notified(EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED));
            }));
}

TEST(PageSym, OpenPopupGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              PageSymRig r(u"Hi");
              TASK_ASSERT(ASSERT_NE(r.f, nullptr));
              CWsEditPageSymbolPopup* p = r.Open();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              Key(EV_KEY_PRESSED, '3');  // the third key held down
              // The popup lies in a plane of its own over the main window: the
              // screen shows both.
              Mgr()->ShowWindow(r.main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/PageSym_open.png"));
              Key(EV_KEY_RELEASED, '3');
              SymStroke(VK_HP_RIGHTEASY);
            }));
}

}  // namespace
