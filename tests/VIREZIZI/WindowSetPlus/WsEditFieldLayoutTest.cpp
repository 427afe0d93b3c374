// Tests of the edit field's layout beyond its fixed styles: the free-size
// style, whose borders, font and title and text rectangles follow the
// window's height; the rounded input box drawn from the portrait frame
// pieces; the Thai SARA AM setting the field gives the text engine while a
// letter is composed; and a golden of free-size fields of three heights
// with a rounded box.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// The series of fonts a free-size field chooses from, smallest first.
const HFNT kFlSeries[] = {1, 5, 9, 13, 17, 20, 23, 26, 29, 31, 33};

// Fills the graphics engine's font table up to handle 13, the last of the
// series its 16 handles hold, with fonts that grow with their handle (the
// rig's own fonts keep the first handles).
void FlMakeFontSeries() {
  for (INT32 px = 10; px < 96 && WmGetFontMaxHeight(13) <= 0; ++px) WmCreateFont(px, WM_FONT_MONO);
}

// The free-size field's font is the largest of the series below h - 2:
// the next one that exists is not.
void FlExpectFontFor(CWsEditField* f, int h) {
  const HFNT font = f->GetFont();
  const int fh = WmGetFontMaxHeight(font);
  EXPECT_GT(fh, 0);
  if (fh >= h - 2) {
    // None of the series fits: the window keeps the font it had.
    EXPECT_GE(WmGetFontMaxHeight(kFlSeries[0]), h - 2);
    return;
  }
  EXPECT_NE(std::find(std::begin(kFlSeries), std::end(kFlSeries), font), std::end(kFlSeries));
  bool after = false;
  for (HFNT next : kFlSeries) {
    if (next == font) {
      after = true;
      continue;
    }
    const int nh = WmGetFontMaxHeight(next);
    if (!after || nh <= 0) continue;
    EXPECT_GE(nh, h - 2) << "font " << next << " also fits";
    break;
  }
}

struct FlMainGuard {
  HWIN h;
  ~FlMainGuard() {
    if (h != -1 && Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
  }
};

// Borders per style for a window height: the title styles give the upper
// half to the title, the plain ones a twelfth above and below the box, the
// borderless ones nothing.
TEST(WsEditFieldLayout, FreeSizeBordersAndFontFollowTheHeight) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              FlMakeFontSeries();
              const HWIN main = WidgetNewMain();
              FlMainGuard guard{main};
              struct Case {
                INT32 style;
                int h;
                int left, right, top, bottom;  // borders
                int fontFor;                   // the height the font is chosen for
              };
              const INT32 F = EDITFIELD_STYLE_FREE_SIZE;
              const Case cases[] = {
                  // half 30, d 5: font for 25, top 30 + 2, bottom 3; the popup
                  // margins for the plain title style.
                  {F | EDITFIELD_STYLE_TITLE_TOP, 60, 7, 7, 32, 3, 25},
                  // half 25 (rounded up), d 4: top 24 + 2, bottom 2.
                  {F | EDITFIELD_STYLE_POPUP_TITLE_TOP, 49, 7, 9, 26, 2, 21},
                  {F | EDITFIELD_STYLE_THIN_BORDER, 30, 0, 0, 0, 0, 30},
                  {F | EDITFIELD_STYLE_INPUTBOX, 30, 0, 0, 0, 0, 30},
                  // H 36: 3 + (6 mod 2) above and below, font for 30.
                  {F | EDITFIELD_STYLE_NORMAL, 36, 7, 9, 3, 3, 30},
                  // H 42: 3 + (7 mod 2) = 4.
                  {F | EDITFIELD_STYLE_POPUP_NORMAL, 42, 7, 7, 4, 4, 35},
              };
              int y = 0;
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                SCOPED_TRACE(c.h);
                CWsEditField* f = CWsEditField::Create(main, c.style, 0, y, 240, c.h);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                const WmRect cl = f->GetClientRect();
                EXPECT_EQ(cl.x, c.left);
                EXPECT_EQ(240 - cl.x - cl.w, c.right);
                EXPECT_EQ(cl.y, c.top);
                EXPECT_EQ(c.h - cl.y - cl.h, c.bottom);
                FlExpectFontFor(f, c.fontFor);
                y += c.h;
              }
            }));
}

// The text sits 2 pixels into the box and 3 shorter, with the field's
// margins; the title is one line of the window font, centred in the upper
// half or at the box's margin beside it, and is measured in that font.
TEST(WsEditFieldLayout, FreeSizeRectanglesAndTheTitleInTheWindowFont) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              FlMakeFontSeries();
              const HWIN main = WidgetNewMain();
              FlMainGuard guard{main};
              const std::vector<MCHAR> title = {'N', 'a', 'm', 'e', 0};
              CWsEditField* top = CWsEditField::Create(
                  main, EDITFIELD_STYLE_FREE_SIZE | EDITFIELD_STYLE_TITLE_TOP, 0, 0, 240, 60);
              TASK_ASSERT(ASSERT_NE(top, nullptr));
              top->SetTitleTextByCompute(const_cast<MCHAR*>(title.data()));
              const WmRect c = top->GetClientRect();
              const WmRect t = top->GetTextRect();
              EXPECT_EQ(t.x, c.x + 6);
              EXPECT_EQ(t.y, c.y + 2);
              EXPECT_EQ(t.w, c.w - 12);
              EXPECT_EQ(t.h, c.h - 3);
              const int fh = WmGetFontMaxHeight(top->GetFont());
              const WmRect tt = top->GetTitleRect();
              EXPECT_EQ(tt.x, 7);
              EXPECT_EQ(tt.y, (30 - fh + 1) / 2);
              EXPECT_EQ(tt.w, 240 - 7 - 6);
              EXPECT_EQ(tt.h, fh + 1);

              // A title on the left takes its width in the window font.
              CWsEditField* left = CWsEditField::Create(
                  main, EDITFIELD_STYLE_FREE_SIZE | EDITFIELD_STYLE_TITLE_LEFT, 0, 70, 240, 36);
              TASK_ASSERT(ASSERT_NE(left, nullptr));
              left->SetTitleTextByCompute(const_cast<MCHAR*>(title.data()));
              INT32 tw = 0, th = 0;
              WmGetTextExtent(left->GetFont(), title.data(), &tw, &th);
              const WmRect lc = left->GetClientRect();
              EXPECT_EQ(lc.x, tw + 14);
              const WmRect lt = left->GetTitleRect();
              EXPECT_EQ(lt.x, 7);
              EXPECT_EQ(lt.y, 3);
              EXPECT_EQ(lt.w, 240 - lc.w - 7 - 7 - 9);
              EXPECT_EQ(lt.h, WmGetFontMaxHeight(left->GetFont()) + 1);

              // A taller window takes a larger font; a smaller one a smaller.
              CWsEditField* tall =
                  CWsEditField::Create(main, EDITFIELD_STYLE_FREE_SIZE, 0, 110, 240, 80);
              CWsEditField* small =
                  CWsEditField::Create(main, EDITFIELD_STYLE_FREE_SIZE, 0, 200, 240, 20);
              TASK_ASSERT(ASSERT_TRUE(tall != nullptr && small != nullptr));
              EXPECT_GT(WmGetFontMaxHeight(tall->GetFont()), WmGetFontMaxHeight(small->GetFont()));
              FlExpectFontFor(small, 20 - 20 / 6);
            }));
}

// While a letter is composed in the alphabet mode, a SARA AM just before
// or at the cursor is named to the text engine by its column; otherwise,
// and when the field goes, the exception is ended.
TEST(WsEditFieldLayout, ASaraAmNextToAComposedLetterIsNamedToTheTextEngine) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              FlMakeFontSeries();
              const HWIN main = WidgetNewMain();
              FlMainGuard guard{main};
              CWsEditField* f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 60, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              // "a", KO KAI, SARA AM, "b": the cursor after the SARA AM.
              std::vector<MCHAR> text = {'a', 0x0E01, 0x0E33, 'b', 0};
              f->SetTextByComputeEx(text.data());
              void* ime = f->GetImeState();
              auto draw = [&] { Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__); };
              auto state = [](INT32* column) { return WmThaiGetExceptionThaiFontSaraAm(column); };
              struct Case {
                int cursor;
                bool composing;
                INT32 flag, column;
              };
              const Case cases[] = {
                  {3, true, 0, 2},   // just before the cursor
                  {2, true, 0, 2},   // at the cursor
                  {4, true, 1, 0},   // none near
                  {3, false, 1, 0},  // no composition
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.cursor);
                WmImeSetCursorPos(ime, c.cursor);
                if (c.composing) WmImeTestSetComposition(ime, 1);
                draw();
                INT32 column = -1;
                EXPECT_EQ(state(&column), c.flag);
                EXPECT_EQ(column, c.column);
                WmImeResetCursor(ime);
                draw();
              }
              // In another mode nothing is named.
              WmImeSetCursorPos(ime, 3);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9);
              WmImeSetCursorPos(ime, 3);
              WmImeTestSetComposition(ime, 1);
              draw();
              EXPECT_EQ(state(nullptr), 1);
              // Named again, then the field goes: the exception ends with it.
              WmImeResetCursor(ime);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              WmImeSetCursorPos(ime, 3);
              WmImeTestSetComposition(ime, 1);
              draw();
              TASK_ASSERT(ASSERT_EQ(state(nullptr), 0));
              Mgr()->_DestroyWindow(f->GetHandle(), 1, 0, __FILE__, __LINE__);
              INT32 column = -1;
              EXPECT_EQ(state(&column), 1);
              EXPECT_EQ(column, 0);
            }));
}

// Free-size fields of three heights (their fonts grow with them), one
// with its title above, and a rounded box drawn enabled and disabled.
TEST(WsEditFieldLayout, FreeSizeFieldsAndRoundBoxesMatchTheGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        FlMakeFontSeries();
        const HWIN main = WidgetNewMain();
        FlMainGuard guard{main};
        const INT32 F = EDITFIELD_STYLE_FREE_SIZE;
        CWsEditField* a = CWsEditField::Create(main, F | EDITFIELD_STYLE_NORMAL, 0, 0, 240, 28);
        CWsEditField* b = CWsEditField::Create(main, F | EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
        CWsEditField* c = CWsEditField::Create(main, F | EDITFIELD_STYLE_NORMAL, 0, 76, 240, 64);
        CWsEditField* d =
            CWsEditField::Create(main, F | EDITFIELD_STYLE_TITLE_TOP, 0, 142, 240, 70);
        TASK_ASSERT(ASSERT_TRUE(a && b && c && d));
        const std::vector<MCHAR> small = {'S', 'm', 'a', 'l', 'l', 0};
        const std::vector<MCHAR> medium = {'M', 'e', 'd', 'i', 'u', 'm', 0};
        const std::vector<MCHAR> large = {'L', 'a', 'r', 'g', 'e', 0};
        const std::vector<MCHAR> title = {'T', 'i', 't', 'l', 'e', 0};
        a->SetTextByComputeEx(const_cast<MCHAR*>(small.data()));
        b->SetTextByComputeEx(const_cast<MCHAR*>(medium.data()));
        c->SetTextByComputeEx(const_cast<MCHAR*>(large.data()));
        d->SetTitleTextByCompute(const_cast<MCHAR*>(title.data()));
        d->SetTextByComputeEx(const_cast<MCHAR*>(medium.data()));
        Mgr()->_SetFocusWindow(b->GetHandle(), __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        auto* m = static_cast<CWsMain*>(Mgr()->GetWindow(main));
        const HGC gc = m->GetMainFrameGC();
        // Two rounded boxes below the fields, on the main window's
        // buffer: the enabled look of one field, the disabled of another.
        EXPECT_TRUE(a->DrawRoundInputRect(gc, 10, 230, 100, 40));
        c->SetEnable(FALSE);
        EXPECT_TRUE(c->DrawRoundInputRect(gc, 130, 230, 100, 40));
        EXPECT_FALSE(a->DrawRoundInputRect(gc, 0, 0, 1, 40));
        SnapPanel("editfield_freesize");
        EXPECT_TRUE(GcMatches(GOLDEN_DIR "/editfield_freesize.png", gc, 240, 280));
      }));
}

}  // namespace
