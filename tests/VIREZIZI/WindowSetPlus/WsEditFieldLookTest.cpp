// Tests of the edit field's look: sizes, fonts and colours read from the
// window's configuration (a per-window override reaches every rule), the
// colour table per state for the portrait, landscape and popup looks and
// for theme 3 with its NV colours, the application's own colours, the
// frame pieces per look, the auto-rotated title, the sliding title and the
// blinking cursors (the text cursor and the block cursor under a Korean
// syllable being composed), each shown in its own rectangle; and goldens
// of theme 3 and of the Korean block cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsRotate.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

std::vector<MCHAR> LkText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

void LkStroke(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

struct LkMain {
  HWIN h = WidgetNewMain();
  ~LkMain() {
    if (h != -1 && Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
  }
  void Draw() const {
    Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(h);
  }
};

// A field rectangle on the panel.
WmRect LkAbs(CWsEditField* f, const WmRect& r) {
  const WmRect a = f->GetAbsRect();
  return WmRect{a.x + r.x, a.y + r.y, r.w, r.h};
}

bool LkInside(const PanelUpdate& u, const WmRect& r) {
  return u.x >= r.x && u.y >= r.y && u.x + u.w <= r.x + r.w && u.y + u.h <= r.y + r.h;
}

bool LkTouches(const PanelUpdate& u, const WmRect& r) {
  return u.x < r.x + r.w && r.x < u.x + u.w && u.y < r.y + r.h && r.y < u.y + u.h;
}

// Every pixel of a panel rectangle has the colour.
bool LkAll(const WmRect& r, uint16_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (PanelPixel(x, y) != colour) return false;
  return true;
}

bool LkNone(const WmRect& r, uint16_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (PanelPixel(x, y) == colour) return false;
  return true;
}

// Every size rule reads its shape through the window: an override of one
// shape moves what that rule places, and nothing comes from a table of the
// field's own.
TEST(WsEditFieldLook, SizesComeFromTheWindowsShapeConfiguration) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the main window stays
        LkMain main;
        enum Measure { LEFT, TOP, BOTTOM, TEXT_X, TEXT_Y, TITLE_X, TITLE_Y };
        struct Case {
          INT32 style;
          INT32 shape;
          Measure measure;
          int plus;  // what the rule adds to the shape
        };
        const Case cases[] = {
            {EDITFIELD_STYLE_NORMAL, WS_SHAPE_EDITFIELD_LEFT_MARGIN, LEFT, 0},
            {EDITFIELD_STYLE_NORMAL, WS_SHAPE_EDITFIELD_TOP_MARGIN, TOP, 0},
            {EDITFIELD_STYLE_NORMAL, WS_SHAPE_EDITFIELD_BOTTOM_MARGIN, BOTTOM, 0},
            {EDITFIELD_STYLE_NORMAL, WS_SHAPE_EDITFIELD_TEXT_LEFT_MARGIN, TEXT_X, 0},
            {EDITFIELD_STYLE_NORMAL, WS_SHAPE_EDITFIELD_TEXT_TOP_MARGIN, TEXT_Y, 0},
            // The box below the title: base rectangle + top margin.
            {EDITFIELD_STYLE_TITLE_TOP, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT, TOP, 5},
            {EDITFIELD_STYLE_TITLE_TOP, WS_SHAPE_EDITFIELD_TITLE_TEXT_LEFT_MARGIN, TITLE_X, 0},
            {EDITFIELD_STYLE_TITLE_TOP, WS_SHAPE_EDITFIELD_TITLE_TEXT_TOP_MARGIN, TITLE_Y, 0},
            {EDITFIELD_STYLE_POPUP_NORMAL, WS_SHAPE_EDITFIELD_ON_POPUP_LEFT_MARGIN, LEFT, 0},
            {EDITFIELD_STYLE_POPUP_NORMAL, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_LEFT_MARGIN, TEXT_X, 0},
            // Base rectangle + the popup top margin.
            {EDITFIELD_STYLE_POPUP_TITLE_TOP, WS_SHAPE_EDITFIELD_ON_POPUP_BASE_RECT_HEIGHT, TOP, 3},
            {EDITFIELD_STYLE_POPUP_TITLE_TOP, WS_SHAPE_EDITFIELD_ON_POPUP_TITLE_TEXT_UP_MARGIN,
             TITLE_Y, 0},
        };
        std::vector<MCHAR> title = LkText("Name");
        for (const Case& c : cases) {
          SCOPED_TRACE(c.shape);
          CWsEditField* f = CWsEditField::Create(main.h, c.style, 0, 40, 240, 80);
          TASK_ASSERT(ASSERT_NE(f, nullptr));
          if ((c.style & EDITFIELD_STYLE_TITLES) != 0) f->SetTitleTextByCompute(title.data());
          auto measure = [&] {
            const WmRect cl = f->GetClientRect(), t = f->GetTextRect();
            switch (c.measure) {
              case LEFT:
                return cl.x;
              case TOP:
                return cl.y;
              case BOTTOM:
                return 80 - cl.y - cl.h;
              case TEXT_X:
                return t.x - cl.x;
              case TEXT_Y:
                return t.y - cl.y;
              case TITLE_X:
                return f->GetTitleRect().x;
              case TITLE_Y:
                return f->GetTitleRect().y;
            }
            return -1;
          };
          EXPECT_EQ(measure(), CWsShapeConfig::GetGlobalShape(c.shape) + c.plus);
          EXPECT_TRUE(f->SetShapeConfig(c.shape, 13));
          EXPECT_TRUE(f->Resize());
          EXPECT_EQ(measure(), 13 + c.plus);
          WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
        }
        // The title's drawing rectangle of a DRAW_MODE field leaves room
        // for the input-mode bitmap, once, however often it is laid out.
        CWsEditField* d = CWsEditField::Create(
            main.h, EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_DRAW_MODE, 0, 40, 240, 80);
        TASK_ASSERT(ASSERT_NE(d, nullptr));
        d->SetTitleTextByCompute(title.data());
        EXPECT_TRUE(d->SetShapeConfig(WS_SHAPE_EDITFIELD_TITLE_MODE_BITMAP_WIDTH, 30));
        EXPECT_TRUE(d->Resize());
        main.Draw();
        EXPECT_TRUE(d->Resize());
        main.Draw();
        EXPECT_EQ(d->GetTitleDrawRect().w, d->GetTitleRect().w - (30 + 2 * 2 + 6));
      }));
}

// The window font: the popup title font for a popup-styled field, the
// combo box's for an input box alone, else the field's own.
TEST(WsEditFieldLook, TheFontFollowsTheStyle) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        LkMain main;
        struct Case {
          INT32 style;
          INT32 font;
        };
        const Case cases[] = {
            {EDITFIELD_STYLE_NORMAL, WS_FONT_EDITFIELD},
            {EDITFIELD_STYLE_TITLE_TOP, WS_FONT_EDITFIELD},
            {EDITFIELD_STYLE_INPUTBOX_ONLY, WS_FONT_COMBOBOX},
            {EDITFIELD_STYLE_POPUP_NORMAL, WS_FONT_EDITFIELD_ON_POPUP_TITLE},
            {EDITFIELD_STYLE_NORMAL | EDITFIELD_STYLE_POPUP, WS_FONT_EDITFIELD_ON_POPUP_TITLE},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.style);
          CWsEditField* f = CWsEditField::Create(main.h, c.style, 0, 40, 240, 44);
          TASK_ASSERT(ASSERT_NE(f, nullptr));
          // Three different fonts, so that only the right id can give
          // the window's.
          f->SetFontConfig(WS_FONT_EDITFIELD, 14);
          f->SetFontConfig(WS_FONT_COMBOBOX, 18);
          f->SetFontConfig(WS_FONT_EDITFIELD_ON_POPUP_TITLE, 20);
          EXPECT_TRUE(f->Resize());
          EXPECT_EQ(f->GetFont(), (HFNT)f->GetFontConfig(c.font, -1));
          WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
        }
      }));
}

// Where each state's colours come from, per look: every colour id gets a
// colour of its own on the window, and theme 3's NV items values of their
// own, so that each entry can only have come from its one source.
TEST(WsEditFieldLook, EachStatesColoursComeFromTheirSourcePerLookAndTheme) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsMain* pMain = CWsMain::GetMainWindow(main.h);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              const INT32 ids[] = {
                  WS_COLOR_EDITFIELD_FOCUS_BORDER_BG,
                  WS_COLOR_EDITFIELD_FOCUS_BORDER_LINE,
                  WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_MIDDLE,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_BOTTOM,
                  WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT,
                  WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG,
                  WS_COLOR_EDITFIELD_NOFOCUS_BORDER_LINE,
                  WS_COLOR_EDITFIELD_NOFOCUS_TITLE_TEXT,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_TOP,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_MIDDLE,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_BOTTOM,
                  WS_COLOR_EDITFIELD_NOFOCUS_INPUT_TEXT,
                  WS_COLOR_EDITFIELD_DISABLE_BORDER_BG,
                  WS_COLOR_EDITFIELD_DISABLE_BORDER_LINE,
                  WS_COLOR_EDITFIELD_DISABLE_TITLE_TEXT,
                  WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_BG,
                  WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE,
                  WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_TOP,
                  WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_MIDDLE,
                  WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_BOTTOM,
                  WS_COLOR_EDITFIELD_DISABLE_INPUT_TEXT,
                  WS_COLOR_EDITFIELD_SELECT_BORDER_BG,
                  WS_COLOR_EDITFIELD_SELECT_INPUTBOX_BG,
                  WS_COLOR_EDITFIELD_SELECT_INPUT_TEXT,
                  WS_COLOR_EDITFIELD_FOCUS_BORDER_BG_POPUP,
                  WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG_POPUP,
                  WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT_POPUP,
              };
              auto colourOf = [](INT32 id) { return (COLOR)(0x0800 + id); };
              // Theme 3's NV colours.
              const int nv454 = 454, nv455 = 455, nv613 = 613, nv615 = 615;
              auto nvColour = [](int item) { return (COLOR)(0x4000 + item); };
              for (int item : {nv454, nv455, nv613, nv615}) NvSetInt(item, nvColour(item));

              enum Look { PORTRAIT, LANDSCAPE, POPUP };
              struct Row {
                Look look;
                BOOL theme3;
                int state;
                COLOR WsEditColorInfo::*member;
                INT32 id;    // a colour id, or
                int nvItem;  // an NV item (id 0)
              };
              using C = WsEditColorInfo;
              const Row rows[] = {
                  // Portrait: the focused field has the unfocused frame and the
                  // focused title.
                  {PORTRAIT, FALSE, EDIT_STATE_FOCUSED, &C::borderBg,
                   WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_FOCUSED, &C::titleText,
                   WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxLine_Top,
                   WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_TOP, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_FOCUSED, &C::inputText,
                   WS_COLOR_EDITFIELD_NOFOCUS_INPUT_TEXT, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_NOFOCUSED, &C::titleText,
                   WS_COLOR_EDITFIELD_NOFOCUS_TITLE_TEXT, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_NOFOCUSED, &C::borderLine,
                   WS_COLOR_EDITFIELD_NOFOCUS_BORDER_LINE, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_DISABLED, &C::borderBg,
                   WS_COLOR_EDITFIELD_DISABLE_BORDER_BG, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_DISABLED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_BG, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_DISABLED, &C::inputText,
                   WS_COLOR_EDITFIELD_DISABLE_INPUT_TEXT, 0},
                  {PORTRAIT, FALSE, EDIT_STATE_SELECTED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_SELECT_INPUTBOX_BG, 0},
                  // Landscape: the nine focused colours.
                  {LANDSCAPE, FALSE, EDIT_STATE_FOCUSED, &C::borderBg,
                   WS_COLOR_EDITFIELD_FOCUS_BORDER_BG, 0},
                  {LANDSCAPE, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG, 0},
                  {LANDSCAPE, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxLine_Bottom,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_BOTTOM, 0},
                  {LANDSCAPE, FALSE, EDIT_STATE_FOCUSED, &C::inputText,
                   WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT, 0},
                  {LANDSCAPE, FALSE, EDIT_STATE_NOFOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG, 0},
                  // Popup: its own backgrounds and text, the focused title.
                  {POPUP, FALSE, EDIT_STATE_FOCUSED, &C::borderBg,
                   WS_COLOR_EDITFIELD_FOCUS_BORDER_BG_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_FOCUSED, &C::borderLine,
                   WS_COLOR_EDITFIELD_FOCUS_BORDER_LINE, 0},
                  {POPUP, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_FOCUSED, &C::inputBoxLine,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE, 0},
                  {POPUP, FALSE, EDIT_STATE_FOCUSED, &C::inputText,
                   WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_NOFOCUSED, &C::borderBg,
                   WS_COLOR_EDITFIELD_FOCUS_BORDER_BG_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_NOFOCUSED, &C::titleText,
                   WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT, 0},
                  {POPUP, FALSE, EDIT_STATE_NOFOCUSED, &C::inputBoxLine,
                   WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE, 0},
                  {POPUP, FALSE, EDIT_STATE_NOFOCUSED, &C::inputText,
                   WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_DISABLED, &C::borderBg,
                   WS_COLOR_EDITFIELD_FOCUS_BORDER_BG_POPUP, 0},
                  {POPUP, FALSE, EDIT_STATE_DISABLED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_BG, 0},
                  // Theme 3: backgrounds and texts from NV items 454, 455, 613, 615.
                  {PORTRAIT, TRUE, EDIT_STATE_FOCUSED, &C::borderBg, 0, nv454},
                  {PORTRAIT, TRUE, EDIT_STATE_FOCUSED, &C::titleText, 0, nv455},
                  {PORTRAIT, TRUE, EDIT_STATE_FOCUSED, &C::inputBoxBg, 0, nv613},
                  {PORTRAIT, TRUE, EDIT_STATE_FOCUSED, &C::inputText, 0, nv455},
                  {PORTRAIT, TRUE, EDIT_STATE_FOCUSED, &C::borderLine,
                   WS_COLOR_EDITFIELD_NOFOCUS_BORDER_LINE, 0},
                  {PORTRAIT, TRUE, EDIT_STATE_NOFOCUSED, &C::borderBg, 0, nv454},
                  {PORTRAIT, TRUE, EDIT_STATE_NOFOCUSED, &C::titleText,
                   WS_COLOR_EDITFIELD_NOFOCUS_TITLE_TEXT, 0},
                  {PORTRAIT, TRUE, EDIT_STATE_NOFOCUSED, &C::inputBoxBg, 0, nv613},
                  {PORTRAIT, TRUE, EDIT_STATE_NOFOCUSED, &C::inputText, 0, nv455},
                  {PORTRAIT, TRUE, EDIT_STATE_DISABLED, &C::inputBoxBg, 0, nv615},
                  {PORTRAIT, TRUE, EDIT_STATE_DISABLED, &C::inputText,
                   WS_COLOR_EDITFIELD_DISABLE_INPUT_TEXT, 0},
                  {LANDSCAPE, TRUE, EDIT_STATE_FOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG, 0},
                  {LANDSCAPE, TRUE, EDIT_STATE_NOFOCUSED, &C::inputBoxBg, 0, nv613},
                  {POPUP, TRUE, EDIT_STATE_FOCUSED, &C::inputBoxBg,
                   WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG_POPUP, 0},
                  {POPUP, TRUE, EDIT_STATE_NOFOCUSED, &C::inputText,
                   WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT_POPUP, 0},
              };
              CWsEditField* portrait =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 40, 200, 44);
              CWsEditField* popup =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_POPUP_NORMAL, 0, 90, 200, 36);
              TASK_ASSERT(ASSERT_TRUE(portrait != nullptr && popup != nullptr));
              for (CWsEditField* f : {portrait, popup})
                for (INT32 id : ids) f->SetColorConfig(id, colourOf(id));
              for (BOOL theme3 : {FALSE, TRUE}) {
                NvSetInt(NV_SI_MY_THEME_STYLE, theme3 ? 3 : 0);
                for (Look look : {PORTRAIT, POPUP, LANDSCAPE}) {
                  if (look == LANDSCAPE)
                    TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                        SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE)));
                  CWsEditField* f = look == POPUP ? popup : portrait;
                  EXPECT_TRUE(f->Resize());
                  for (const Row& r : rows) {
                    if (r.look != look || r.theme3 != theme3) continue;
                    SCOPED_TRACE(testing::Message()
                                 << "look " << look << " theme3 " << theme3 << " state " << r.state
                                 << " id " << r.id << " nv " << r.nvItem);
                    const COLOR want = r.nvItem != 0 ? nvColour(r.nvItem) : colourOf(r.id);
                    EXPECT_EQ(f->GetStateColorInfo(r.state).*r.member, want);
                  }
                  if (look == LANDSCAPE)
                    TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                        SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
                }
              }
              // The window takes the focused box colours as its own.
              NvSetInt(NV_SI_MY_THEME_STYLE, 0);
              EXPECT_TRUE(portrait->Resize());
              EXPECT_EQ(portrait->GetBgColor(), colourOf(WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG));
              EXPECT_EQ(portrait->GetFgColor(), colourOf(WS_COLOR_EDITFIELD_NOFOCUS_INPUT_TEXT));
              // A border colour of the application's stays through a new layout.
              EXPECT_TRUE(portrait->SetBorderColor(0x1234));
              EXPECT_TRUE(portrait->Resize());
              EXPECT_EQ(portrait->GetStateColorInfo(EDIT_STATE_FOCUSED).borderBg, 0x1234);
            }));
}

// Colours the application sets are the ones the field draws with, and a
// new layout does not take them back.
TEST(WsEditFieldLook, TheApplicationsColoursAreDrawnAndKeptThroughALayout) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              main.Draw();
              WsEditColorInfo colours[EDIT_STATE_MAX] = {};
              EXPECT_TRUE(WsGetEditColorInfo(f->GetHandle(), colours));
              colours[EDIT_STATE_FOCUSED].inputBoxBg = 0x07E0;
              EXPECT_TRUE(WsSetEditColorInfo(f->GetHandle(), colours));
              EXPECT_TRUE(f->Resize());
              main.Draw();
              // Right of the cursor the text rectangle shows the box colour.
              const WmRect t = LkAbs(f, f->GetTextRect());
              EXPECT_TRUE(LkAll(WmRect{t.x + t.w / 2, t.y, t.w / 4, t.h}, 0x07E0));
              EXPECT_EQ(f->GetStateColorInfo(EDIT_STATE_FOCUSED).inputBoxBg, 0x07E0);
              // Taking the configured colours again ends the override.
              EXPECT_TRUE(WsInitEditColorInfo(f->GetHandle()));
              EXPECT_NE(f->GetStateColorInfo(EDIT_STATE_FOCUSED).inputBoxBg, 0x07E0);
            }));
}

// Which frame pieces a look asks the edit-page bitmap file for: theme 3
// has pieces of its own for the portrait, landscape and disabled sets, a
// popup-styled field always the popup set. The pieces are looked up in the
// scroll bar's bitmap file, which holds none of them: every set reports its
// first piece missing, which names the set asked for.
TEST(WsEditFieldLook, FramesAskForThePiecesOfTheirLookAndTheme) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsMain* pMain = CWsMain::GetMainWindow(main.h);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              struct Case {
                BOOL theme3;
                INT32 style;
                BOOL enabled;
                BOOL focused;
                BOOL landscape;
                int firstPiece;
              };
              // The resource manager's line on a missing piece names it.
              gSysDebugConfig.diagnoseInfo[MID_RSRCMGR].debugCases = 0xFFFF;
              _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
              const Case cases[] = {
                  {FALSE, EDITFIELD_STYLE_NORMAL, TRUE, TRUE, FALSE, 5},
                  {FALSE, EDITFIELD_STYLE_NORMAL, FALSE, FALSE, FALSE, 6},
                  {FALSE, EDITFIELD_STYLE_NORMAL, TRUE, TRUE, TRUE, 21},
                  {TRUE, EDITFIELD_STYLE_NORMAL, TRUE, TRUE, FALSE, 62},
                  {TRUE, EDITFIELD_STYLE_NORMAL, TRUE, FALSE, FALSE, 62},
                  {TRUE, EDITFIELD_STYLE_NORMAL, FALSE, FALSE, FALSE, 63},
                  {TRUE, EDITFIELD_STYLE_NORMAL, TRUE, TRUE, TRUE, 78},
                  // Unfocused in landscape: the portrait set.
                  {TRUE, EDITFIELD_STYLE_NORMAL, TRUE, FALSE, TRUE, 62},
                  {FALSE, EDITFIELD_STYLE_POPUP_NORMAL, TRUE, TRUE, FALSE, 54},
                  {TRUE, EDITFIELD_STYLE_POPUP_NORMAL, TRUE, FALSE, FALSE, 54},
                  // A disabled popup field: the disabled set, the popup set
                  // only with the focus look (a disabled field takes no
                  // focus; NOFOCUS_DRAWBORDER gives it the look).
                  {FALSE, EDITFIELD_STYLE_POPUP_NORMAL, FALSE, FALSE, FALSE, 6},
                  {FALSE, EDITFIELD_STYLE_POPUP_NORMAL | EDITFIELD_STYLE_NOFOCUS_DRAWBORDER, FALSE,
                   FALSE, FALSE, 54},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "theme3 " << c.theme3 << " style " << c.style
                                                << " enabled " << c.enabled << " focused "
                                                << c.focused << " landscape " << c.landscape);
                NvSetInt(NV_SI_MY_THEME_STYLE, c.theme3 ? 3 : 0);
                if (c.landscape)
                  TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                      SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE)));
                CWsEditField* f = CWsEditField::Create(main.h, c.style, 0, 40, 200, 44);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                f->SetEnable(c.enabled);
                if (c.focused) Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
                // Set for every case: a rotation sets the library's NV items again.
                TASK_ASSERT(ASSERT_TRUE(
                    NvSetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, "WsRsrcScroll.rbm")));
                capture::Reset();
                TASK_ASSERT(ASSERT_TRUE(f->DrawBorder()));
                std::string missing;
                for (const capture::DebugLine& l : capture::DebugLinesOf(MID_RSRCMGR))
                  if (l.message.find("bitmapID[") != std::string::npos) missing += l.message;
                EXPECT_NE(missing.find("bitmapID[" + std::to_string(c.firstPiece) + "]"),
                          std::string::npos)
                    << missing;
                WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
                if (c.landscape)
                  TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                      SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
              }
            }));
}

// An auto-rotated title stands above the box in portrait and left of it
// in landscape, where its bitmap takes no room of the left border.
TEST(WsEditFieldLook, AnAutoRotatedTitleGoesLeftOfTheBoxInLandscapeWithoutItsBitmap) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsMain* pMain = CWsMain::GetMainWindow(main.h);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              CWsEditField* f =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_TITLE_AUTOROTATE, 0, 20, 240, 70);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              std::vector<MCHAR> title = LkText("Name");
              f->SetTitleTextByCompute(title.data());
              static UINT16 pixels[20 * 10] = {};
              static WmBitmap bm = {};
              bm.rectW = 20;
              bm.rectH = 10;
              bm.bitsPerPixel = 16;
              bm.pBits = pixels;
              WmPoint at = {0, 0};
              f->SetTitleBitmap(&at, &bm, &at, &bm);
              const int L = WsGetShape(f, WS_SHAPE_EDITFIELD_LEFT_MARGIN);
              // Portrait: the title above, the box below the base rectangle.
              EXPECT_EQ(f->GetLeftBorder(), L);
              EXPECT_EQ(f->GetTopBorder(), WsGetShape(f, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT) +
                                               WsGetShape(f, WS_SHAPE_EDITFIELD_TOP_MARGIN));
              EXPECT_LT(f->GetTitleRect().y + f->GetTitleRect().h, f->GetClientRect().y + 1);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_HORIZONTAL, TRUE, TRUE)));
              // Landscape: the title's default width and two margins, no
              // bitmap; the title beside the box.
              const int titleW = f->GetTitleWidth();
              EXPECT_EQ(titleW, CWsShapeConfig::GetGlobalShapeByScreenMode(
                                    WS_SHAPE_EDITFIELD_TITLE_DEFUALT_WIDTH, 0));
              EXPECT_EQ(f->GetLeftBorder(), titleW + 2 * L);
              EXPECT_EQ(f->GetTopBorder(), WsGetShape(f, WS_SHAPE_EDITFIELD_TOP_MARGIN));
              EXPECT_LE(f->GetTitleRect().x + f->GetTitleRect().w, f->GetClientRect().x);
              TASK_ASSERT(ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(
                  SCREEN_0, pMain, MAIN_DISPLAY_DIRECTION_VERTICAL, TRUE, TRUE)));
              WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
            }));
}

// A title that fits starts no slide; a longer one slides a step every
// 200 ms, drawing and showing its own rectangle only, while the field has
// the focus, and stops when the focus goes.
TEST(WsEditFieldLook, OnlyALongFocusedTitleSlidesAndOnlyInItsRectangle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f = CWsEditField::Create(
                  main.h, EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_NOCURSOR, 0, 40, 240, 70);
              CWsEditField* other = CWsEditField::Create(
                  main.h, EDITFIELD_STYLE_NORMAL | EDITFIELD_STYLE_NOCURSOR, 0, 150, 240, 44);
              TASK_ASSERT(ASSERT_TRUE(f != nullptr && other != nullptr));
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              std::vector<MCHAR> shortTitle = LkText("Name");
              f->SetTitleTextByCompute(shortTitle.data());
              main.Draw();
              ClearPanelLog();
              AdvanceMs(1000);
              EXPECT_TRUE(PanelLog().empty());
              std::vector<MCHAR> longTitle =
                  LkText("A title far too long for the width of this edit field");
              f->SetTitleTextByCompute(longTitle.data());
              main.Draw();
              const WmRect title = LkAbs(f, f->GetTitleDrawRect());
              ClearPanelLog();
              AdvanceMs(1000);
              const std::vector<PanelUpdate> slides = PanelLog();
              EXPECT_EQ(slides.size(), 5u);
              for (const PanelUpdate& u : slides) EXPECT_TRUE(LkInside(u, title));
              for (size_t i = 1; i < slides.size(); ++i)
                EXPECT_NE(slides[i].hash, slides[i - 1].hash);
              // The focus goes: the title stops.
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              main.Draw();
              ClearPanelLog();
              AdvanceMs(1000);
              EXPECT_TRUE(PanelLog().empty());
              // The field's sliding action is the leftward slide.
              EXPECT_EQ(f->GetTitleTextSlidingAction(), WM_ACTION_SLIDING_LEFT);
            }));
}

// The cursor blinks every 600 ms, each blink shown in the cursor's own
// rectangle; an unfocused field stops blinking unless it draws its cursor
// without the focus.
TEST(WsEditFieldLook, TheCursorBlinksInItsRectangleOnlyWhileItIsDrawn) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        LkMain main;
        CWsEditField* a = CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44);
        CWsEditField* b = CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 100, 240, 44);
        TASK_ASSERT(ASSERT_TRUE(a != nullptr && b != nullptr));
        std::vector<MCHAR> text = LkText("abc");
        a->SetTextByComputeEx(text.data());
        b->SetTextByComputeEx(text.data());
        Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
        main.Draw();
        WmRect cursor = {};
        TASK_ASSERT(ASSERT_TRUE(a->DrawCursor(-1, &cursor, FALSE)));
        const WmRect at = LkAbs(a, cursor);
        const uint16_t ink = a->GetStateColorInfo(EDIT_STATE_FOCUSED).inputText;
        EXPECT_TRUE(LkAll(at, ink));
        ClearPanelLog();
        AdvanceMs(650);  // hidden
        EXPECT_TRUE(LkNone(at, ink));
        AdvanceMs(600);  // shown
        EXPECT_TRUE(LkAll(at, ink));
        const std::vector<PanelUpdate> blinks = PanelLog();
        EXPECT_EQ(blinks.size(), 2u);
        for (const PanelUpdate& u : blinks) EXPECT_TRUE(LkInside(u, at));
        // The focus goes to b: a stops, b blinks.
        Mgr()->_SetFocusWindow(b->GetHandle(), __FILE__, __LINE__);
        main.Draw();
        ClearPanelLog();
        AdvanceMs(2000);
        const WmRect aw = a->GetAbsRect(), bw = b->GetAbsRect();
        size_t inB = 0;
        for (const PanelUpdate& u : PanelLog()) {
          EXPECT_FALSE(LkTouches(u, aw));
          inB += LkTouches(u, bw) ? 1 : 0;
        }
        EXPECT_EQ(inB, 3u);
        // A field that draws its cursor unfocused keeps blinking.
        a->SetNoFocusDrawCursor(TRUE);
        main.Draw();
        ClearPanelLog();
        AdvanceMs(1250);
        size_t inA = 0;
        for (const PanelUpdate& u : PanelLog()) inA += LkInside(u, at) ? 1 : 0;
        EXPECT_EQ(inA, 2u);
      }));
}

// A field in Korean marks the syllable being composed with a block cursor
// under it, blinking every 600 ms in the block's own rectangle; the plain
// cursor comes back when the syllable is committed, and in another
// language the composed letter has no block cursor.
TEST(WsEditFieldLook, AKoreanSyllableBeingComposedHasABlinkingBlockCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              main.Draw();
              std::vector<MCHAR> text = LkText("Seoul ");
              f->SetTextByComputeEx(text.data());
              f->ChangeLanguageAndIndicator(LOC_LANG_KOREAN);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              LkStroke('2');  // a syllable starts
              TASK_ASSERT(ASSERT_TRUE(f->IsCompositionOnInAbcMode()));
              EXPECT_EQ(f->KoreanCompositionLength(), 1);
              WmRect block = {};
              TASK_ASSERT(ASSERT_TRUE(f->DrawKoreanCursor(-1, &block, FALSE)));
              const WmRect at = LkAbs(f, block);
              EXPECT_EQ(at.h, 2);
              EXPECT_EQ(at.w % 2, 0);
              const uint16_t ink = f->GetStateColorInfo(EDIT_STATE_FOCUSED).inputText;
              EXPECT_TRUE(LkAll(at, ink));
              WmRect cursor = {};
              TASK_ASSERT(ASSERT_TRUE(f->DrawCursor(-1, &cursor, FALSE)));
              ClearPanelLog();
              AdvanceMs(650);
              EXPECT_TRUE(LkNone(at, ink));
              AdvanceMs(600);
              EXPECT_TRUE(LkAll(at, ink));
              const std::vector<PanelUpdate> blinks = PanelLog();
              EXPECT_EQ(blinks.size(), 2u);
              for (const PanelUpdate& u : blinks) EXPECT_TRUE(LkInside(u, at));
              // The multi-tap time-out commits the syllable: the plain
              // cursor blinks again, the block cursor is gone.
              AdvanceMs(400);
              EXPECT_FALSE(f->IsCompositionOnInAbcMode());
              EXPECT_EQ(f->KoreanCompositionLength(), 0);
              EXPECT_FALSE(f->DrawKoreanCursor(-1, nullptr, FALSE));
              TASK_ASSERT(ASSERT_TRUE(f->DrawCursor(-1, &cursor, FALSE)));
              const WmRect plain = LkAbs(f, cursor);
              ClearPanelLog();
              AdvanceMs(1250);
              size_t blinksNow = 0;
              for (const PanelUpdate& u : PanelLog()) {
                EXPECT_TRUE(LkInside(u, plain));
                ++blinksNow;
              }
              EXPECT_EQ(blinksNow, 2u);
              // In English a composed letter has no block cursor.
              f->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              LkStroke('3');
              EXPECT_TRUE(f->IsCompositionOnInAbcMode());
              EXPECT_EQ(f->KoreanCompositionLength(), 0);
              EXPECT_FALSE(f->DrawKoreanCursor(-1, nullptr, FALSE));
            }));
}

// Theme 3: portrait fields focused with a title, unfocused and disabled,
// in the NV colours of the theme, and a popup-styled field, which keeps
// its own look. The build's bitmap file has no theme-3 pieces, so the
// boxes are framed in their line colours.
TEST(WsEditFieldLook, ThemeThreeMatchesTheGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        NvSetInt(NV_SI_MY_THEME_STYLE, 3);
        NvSetInt(454, 0x2945);  // border background: dark slate
        NvSetInt(455, 0xFFE0);  // title and text: yellow
        NvSetInt(613, 0x0010);  // box: navy
        NvSetInt(615, 0xC618);  // disabled box: light grey
        LkMain main;
        CWsEditField* a = CWsEditField::Create(main.h, EDITFIELD_STYLE_TITLE_TOP, 0, 0, 240, 70);
        CWsEditField* b = CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 72, 240, 44);
        CWsEditField* c = CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 118, 240, 44);
        CWsEditField* d =
            CWsEditField::Create(main.h, EDITFIELD_STYLE_POPUP_NORMAL, 0, 164, 240, 36);
        TASK_ASSERT(ASSERT_TRUE(a && b && c && d));
        std::vector<MCHAR> title = LkText("Theme");
        a->SetTitleTextByCompute(title.data());
        std::vector<MCHAR> ta = LkText("Focused"), tb = LkText("Not focused"),
                           tc = LkText("Disabled"), td = LkText("Popup look");
        a->SetTextByComputeEx(ta.data());
        b->SetTextByComputeEx(tb.data());
        c->SetTextByComputeEx(tc.data());
        d->SetTextByComputeEx(td.data());
        c->SetEnable(FALSE);
        Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
        main.Draw();
        SnapPanel("editfield_theme3");
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editfield_theme3.png"));
      }));
}

// A resize while a symbol popup borrows the text keeps the text object in
// the popup's band, but the title still follows the layout: a DRAW_MODE
// title leaves room for the input-mode bitmap.
TEST(WsEditFieldLook, TheTitleFollowsTheLayoutWhileASymbolPopupIsOpen) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        LkMain main;
        CWsEditField* f = CWsEditField::Create(
            main.h, EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_DRAW_MODE, 0, 40, 240, 70);
        CWsEditField* popup = CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 200, 240, 44);
        TASK_ASSERT(ASSERT_TRUE(f != nullptr && popup != nullptr));
        std::vector<MCHAR> title = LkText("Name");
        f->SetTitleTextByCompute(title.data());
        Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
        main.Draw();
        auto shape = [&](INT32 id) {
          return f->GetShapeConfig(id, CWsShapeConfig::GetGlobalShapeByWindow(id, f->GetHandle()));
        };
        const int room = shape(WS_SHAPE_EDITFIELD_TITLE_MODE_BITMAP_WIDTH) +
                         2 * shape(WS_SHAPE_EDITFIELD_INDEX_VERTICAL_LINE_WIDTH) +
                         shape(WS_SHAPE_EDITFIELD_TITLE_TEXT_RIGHT_MARGIN);
        TASK_ASSERT(ASSERT_GT(room, 0));
        EXPECT_EQ(f->GetTitleDrawRect().w, f->GetTitleRect().w - room);
        // Another window stands in for the open popup.
        f->SetSymbolPopupHandle(popup->GetHandle());
        std::vector<MCHAR> other = LkText("Address");
        f->SetTitleTextByCompute(other.data());
        main.Draw();
        EXPECT_EQ(f->GetTitleDrawRect().w, f->GetTitleRect().w - room);
        f->SetSymbolPopupHandle(-1);
      }));
}

// The border is drawn in a window GC of its own; a field that cannot have
// one (moved off the panel) says so and draws nothing.
TEST(WsEditFieldLook, TheBorderSaysWhenItGetsNoGc) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_NORMAL, 0, 40, 240, 44);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              main.Draw();
              EXPECT_TRUE(f->DrawBorder());
              f->SetWindowRect(WmRect{0, 400, 240, 44});
              capture::Reset();
              EXPECT_FALSE(f->DrawBorder());
              bool said = false;
              for (const capture::DebugLine& l : capture::DebugLines())
                said |= l.message == "CWsEditField::drawBorder: Window GC creation is failed!\n";
              EXPECT_TRUE(said);
            }));
}

// On a key handset the text of the field being edited is drawn opaque
// whatever the window's foreground opacity; a touch handset draws it at
// that opacity.
TEST(WsEditFieldLook, AKeyHandsetDrawsTheEditedTextOpaque) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (BOOL bTouch : {FALSE, TRUE}) {
                SCOPED_TRACE(bTouch);
                Mgr()->SetScreenMode(bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
                LkMain main;
                CWsEditField* f =
                    CWsEditField::Create(main.h, EDITFIELD_STYLE_NOCURSOR, 0, 40, 240, 44);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                f->SetFgOpacityLevel(50, TRUE);
                std::vector<MCHAR> text = LkText("8888");
                f->SetTextByComputeEx(text.data());
                Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
                main.Draw();
                const uint16_t ink = f->GetStateColorInfo(EDIT_STATE_FOCUSED).inputText;
                const WmRect t = LkAbs(f, f->GetTextRect());
                EXPECT_EQ(!LkNone(t, ink), !bTouch);
              }
            }));
}

// The slide and password timers of a window that is no longer an edit
// field report it and do nothing.
TEST(WsEditFieldLook, TimersOfAWindowOfAnotherTypeReportIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f = new CWsEditField(WINDOW_SIMPLE, SCREEN_0, main.h,
                                                 EDITFIELD_STYLE_TITLE_TOP, WmRect{0, 40, 240, 70});
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              capture::ExpectReports(ASSERTION_REQUIRE, "WINDOW_EDITFIELD");
              capture::Reset();
              f->SlideTimeout(-1);
              f->PasswordTimeout();
              const std::vector<capture::Report> r = capture::ReportsOfKind(ASSERTION_REQUIRE);
              TASK_ASSERT(ASSERT_EQ(r.size(), 2u));
              EXPECT_EQ(r[0].expression, "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD");
              EXPECT_EQ(r[0].message,
                        "CWsEditField::slideTimeout : handle = " + std::to_string(f->GetHandle()) +
                            " \t type = " + std::to_string(WINDOW_SIMPLE) + "\n");
              EXPECT_EQ(r[1].expression, "winType == WINDOW_EDITFIELD");
              WmManagerDestroyWindow(Mgr(), f->GetHandle(), TRUE, FALSE);
            }));
}

// The block cursor under a Korean syllable being composed, shown.
TEST(WsEditFieldLook, TheKoreanBlockCursorMatchesTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              LkMain main;
              CWsEditField* f =
                  CWsEditField::Create(main.h, EDITFIELD_STYLE_TITLE_TOP, 0, 20, 240, 70);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              std::vector<MCHAR> title = LkText("Korean");
              f->SetTitleTextByCompute(title.data());
              Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
              main.Draw();
              std::vector<MCHAR> text = LkText("Seoul ");
              f->SetTextByComputeEx(text.data());
              f->ChangeLanguageAndIndicator(LOC_LANG_KOREAN);
              f->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              LkStroke('2');
              LkStroke('2');  // the syllable's letter changes: still composing
              TASK_ASSERT(ASSERT_EQ(f->KoreanCompositionLength(), 1));
              main.Draw();
              SnapPanel("editfield_korean_cursor");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editfield_korean_cursor.png"));
            }));
}

}  // namespace
