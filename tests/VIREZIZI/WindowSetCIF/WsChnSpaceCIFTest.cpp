// Tests of the Chinese input front end's IME space and box geometry: the
// containers that make room for the selection box and give it back (a
// Flash neighbour of the named applications, a Flash container, the
// browser's simple window and its temporary simple window, a popup on a
// horizontal screen with its Flash neighbour and the media explorer's
// second popup, a dialog's composer item, a keypad-linked field in a
// dialog), the popup's touch area over the box, the closing's answer
// without a focused window, and where the box lies and is drawn (a
// dialog's scroll bar, a labelled edit of a dialog on a horizontal screen,
// an edit linked to the virtual keypad, the keypad's own box).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsDialog.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsSimple.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsChnTestSupport.h"
#include "WsCifTestSupport.h"
#include "WsConfig.h"
#include "WsDialogCIF.h"
#include "WsDialogExCIF.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditFieldCIF.h"
#include "WsFlashCIF.h"
#include "WsLabelCIF.h"
#include "WsPopupCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "graphics/WmGrpCore.h"

namespace {

using namespace wstest;
using namespace wsciftest;

char kChnSpaceFlashFile[] = "/flash/clock.svg";

WmRect ChnSpaceRect(HWIN h) { return Mgr()->GetWindow(h)->GetWindowRect(); }
WmRect ChnSpaceAbs(HWIN h) { return Mgr()->GetWindow(h)->GetAbsRect(); }

void ChnSpaceExpectRect(HWIN h, const WmRect& r, const char* what) {
  const WmRect now = ChnSpaceRect(h);
  EXPECT_EQ(now.x, r.x) << what;
  EXPECT_EQ(now.y, r.y) << what;
  EXPECT_EQ(now.w, r.w) << what;
  EXPECT_EQ(now.h, r.h) << what;
}

// The window's event handler becomes one named `app` (the application the
// window belongs to).
void ChnSpaceApp(HWIN h, const char* app) {
  static WmEventMapEntry map[] = {{0x0000, 0xFFFF, [](WmState*, WmEvent*) -> BOOL { return TRUE; }},
                                  {0, 0, nullptr}};
  HEventHandler eh = WmGetEventHandlerByName((char*)app);
  if (eh == INVALID_HOBJ)
    eh = WmCreateEventHandler(app, nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START);
  Mgr()->GetWindow(h)->SetEventHandler(eh);
}

CWsEdit* ChnSpaceEdit(HWIN h) {
  WsEditWindowInfo info;
  return CWsEdit::GetEditWindowInfo(h, info) ? info.pEdit : nullptr;
}

int ChnSpaceSea(HWIN h, WsEditSEAMode m) {
  INT32 v = 0;
  memcpy(&v, ChnSpaceEdit(h)->GetSEAMode(m), sizeof(v));
  return v;
}

// The edit focused in pinyin.
void ChnSpacePinyin(HWIN edit) {
  Mgr()->_SetFocusWindow(edit, __FILE__, __LINE__);
  WsSetEditChnCommonInputMode(edit, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
}

// Its box opened as a key opens it.
BOOL ChnSpaceOpen(HWIN edit) {
  if (Mgr()->GetFocusWindow(SCREEN_0) != edit) ChnSpacePinyin(edit);
  INT32 one = 1;
  ChnSpaceEdit(edit)->SetSEAMode(SEAM_bDrawSelectionBox, &one);
  return WsSetEditChnCommonIMESpace(edit, TRUE, FALSE);
}

BOOL ChnSpaceClose(HWIN edit) { return WsDeleteEditChnCommonIMESpace(edit, TRUE); }

HWIN ChnSpaceLabel(HWIN edit) { return (HWIN)ChnSpaceSea(edit, SEAM_hWinChnLabel); }

// The box across the bottom of the main window's client area (screen).
WmRect ChnSpaceBoxOf(HWIN main) {
  const WmRect a = ChnSpaceAbs(main);
  const WmRect c = Mgr()->GetWindow(main)->GetClientRect();
  const int H = WsGetEditChnCommonSelBoxHeight();
  return WmRect{a.x + c.x, a.y + c.y + c.h - H, c.w, H};
}

}  // namespace

// The named applications whose edit field has a Flash neighbour: when the
// box would cover the field below line 144, the field and the Flash window
// move up by the overlap and the Flash window stops following its form;
// closing (which answers FALSE) puts both back. The same for a field of
// such an application right in a main window.
TEST(ChnSpaceCif, AFlashNeighbourOfTheNamedApplicationsMovesUpWithTheField) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const char* app : {"Organizer", "VoiceMemo"}) {
                SCOPED_TRACE(app);
                const HWIN main = wswidgettest::WidgetNewMain();
                CWsSimple* simple = CWsSimple::Create(main, 0, 0, 240, 250);
                TASK_ASSERT(ASSERT_NE(simple, nullptr));
                // The field's next sibling is the window made before it.
                const HWIN flash = WsCreateFlash(simple->GetHandle(), FLASH_STYLE_NORMAL, 0, 200,
                                                 240, 40, kChnSpaceFlashFile, nullptr, nullptr);
                const HWIN field = WsCreateEditField(simple->GetHandle(), EDITFIELD_STYLE_NORMAL, 0,
                                                     150, 240, 44, nullptr);
                TASK_ASSERT(ASSERT_NE(flash, -1));
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                Mgr()->ShowWindow(main);
                ChnSpaceApp(field, app);
                const WmRect fieldBefore = ChnSpaceRect(field);
                const WmRect flashBefore = ChnSpaceRect(flash);
                const WmRect a = ChnSpaceAbs(field);
                const int overlap = a.y + a.h - 144;
                TASK_ASSERT(ASSERT_GT(overlap, 0));
                EXPECT_TRUE(ChnSpaceOpen(field));
                EXPECT_EQ(ChnSpaceRect(field).y, fieldBefore.y - overlap);
                EXPECT_EQ(ChnSpaceRect(flash).y, flashBefore.y - overlap);
                EXPECT_FALSE(WsGetFlashApplyForm(flash));
                EXPECT_EQ(ChnSpaceSea(field, SEAM_nNewHeight), overlap);
                EXPECT_EQ(ChnSpaceClose(field), FALSE);
                ChnSpaceExpectRect(field, fieldBefore, "field back");
                ChnSpaceExpectRect(flash, flashBefore, "Flash back");
                WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              }
              // A field of Todo right in a main window, its Flash neighbour
              // after it; the label lies over the box.
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN flash = WsCreateFlash(main, FLASH_STYLE_NORMAL, 0, 200, 240, 40,
                                               kChnSpaceFlashFile, nullptr, nullptr);
              const HWIN field =
                  WsCreateEditField(main, EDITFIELD_STYLE_NORMAL, 0, 150, 240, 44, nullptr);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              ChnSpaceApp(field, "Todo");
              const WmRect flashBefore = ChnSpaceRect(flash);
              const WmRect a = ChnSpaceAbs(field);
              EXPECT_TRUE(ChnSpaceOpen(field));
              EXPECT_EQ(ChnSpaceRect(flash).y, flashBefore.y - (a.y + a.h - 144));
              EXPECT_EQ(ChnSpaceAbs(ChnSpaceLabel(field)).y, ChnSpaceBoxOf(main).y);
              EXPECT_EQ(ChnSpaceClose(field), FALSE);
              ChnSpaceExpectRect(flash, flashBefore, "Flash back");
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// An edit in a Flash window: the Flash window moves up by what the box
// would cover below line 144 and stops following its form; closing puts
// it back and lets it follow its form again.
TEST(ChnSpaceCif, AFlashContainerMovesUpAndBack) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN flash = WsCreateFlash(main, FLASH_STYLE_NORMAL, 0, 120, 240, 120,
                                               kChnSpaceFlashFile, nullptr, nullptr);
              TASK_ASSERT(ASSERT_NE(flash, -1));
              const HWIN area =
                  WsCreateEditArea(flash, EDITAREA_STYLE_NOINDEX, 0, 20, 240, 60, nullptr);
              TASK_ASSERT(ASSERT_NE(area, -1));
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              const WmRect before = ChnSpaceRect(flash);
              const WmRect a = ChnSpaceAbs(area);
              const int overlap = a.y + a.h - 144;
              TASK_ASSERT(ASSERT_GT(overlap, 0));
              EXPECT_TRUE(ChnSpaceOpen(area));
              EXPECT_EQ(ChnSpaceRect(flash).y, before.y - overlap);
              EXPECT_FALSE(WsGetFlashApplyForm(flash));
              EXPECT_EQ(ChnSpaceRect(area).h, 60);  // the area keeps its height
              EXPECT_TRUE(ChnSpaceClose(area));
              ChnSpaceExpectRect(flash, before, "Flash back");
              EXPECT_TRUE(WsGetFlashApplyForm(flash));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The browser's simple window: when the box would cover the field, it moves
// up by the box's height and grows by it; else it gives the box's height
// up to a temporary simple window at the box. The browser's label lies one
// box lower; the social network client's over the box. Closing gives
// every window its place and height back and removes the temporary one.
TEST(ChnSpaceCif, TheBrowsersSimpleWindowMakesRoomOneOfTwoWays) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const int H = WsGetEditChnCommonSelBoxHeight();
              struct Case {
                const char* app;
                int fieldY;
                BOOL bCovered;  // the box covers the field
              };
              for (const Case& c : {Case{"Browser", 240, TRUE}, Case{"Facebook", 240, TRUE},
                                    Case{"Browser", 10, FALSE}}) {
                SCOPED_TRACE(std::string(c.app) + " " + std::to_string(c.fieldY));
                const HWIN main = wswidgettest::WidgetNewMain();
                CWsSimple* simple = CWsSimple::Create(main, 0, 0, 240, 300);
                TASK_ASSERT(ASSERT_NE(simple, nullptr));
                const HWIN hSimple = simple->GetHandle();
                const HWIN field = WsCreateEditField(hSimple, EDITFIELD_STYLE_NORMAL, 0, c.fieldY,
                                                     240, 44, nullptr);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                ChnSpaceApp(field, c.app);
                ChnSpacePinyin(field);
                const WmRect before = ChnSpaceRect(hSimple);
                const WmRect box = ChnSpaceBoxOf(main);
                const HWIN lastChildBefore =
                    Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, main);
                EXPECT_TRUE(ChnSpaceOpen(field));
                const WmRect open = ChnSpaceRect(hSimple);
                const HWIN newest = Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, main);
                if (c.bCovered) {
                  EXPECT_EQ(open.y, before.y - H);
                  EXPECT_EQ(open.h, before.h + H);
                  EXPECT_EQ(newest, lastChildBefore);  // no temporary window
                } else {
                  EXPECT_EQ(open.y, before.y);
                  EXPECT_EQ(open.h, before.h - H);
                  TASK_ASSERT(ASSERT_NE(newest, lastChildBefore));
                  EXPECT_EQ(Mgr()->GetWindow(newest)->GetWindowType(), WINDOW_SIMPLE);
                  EXPECT_EQ(ChnSpaceAbs(newest).y, box.y);
                  EXPECT_EQ(ChnSpaceAbs(newest).h, H);
                }
                const int labelY = ChnSpaceAbs(ChnSpaceLabel(field)).y;
                if (std::string(c.app) == "Browser")
                  EXPECT_EQ(labelY, box.y + H);
                else
                  EXPECT_EQ(labelY, box.y);
                EXPECT_TRUE(ChnSpaceClose(field));
                ChnSpaceExpectRect(hSimple, before, "simple window back");
                if (!c.bCovered) EXPECT_FALSE(Mgr()->IsWindowValid(newest));
                WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              }
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A popup's field on a horizontal screen: the popup loses its dim and the
// main window its soft keys, the box (and the label) lies the soft keys'
// height lower; a Flash neighbour of the popup with the named rectangles
// and the media explorer's second popup of height 240 give the box's
// height up. Closing brings everything back.
TEST(ChnSpaceCif, APopupOnAHorizontalScreenHidesTheSoftKeysAndShrinksItsNeighbours) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const int H = WsGetEditChnCommonSelBoxHeight();
              CWsLibSetDefaultlValue();
              CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                           MAIN_STYLE_SOFTKEY | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0,
                                           240, 320);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              TASK_ASSERT(ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL)));
              const HWIN main = m->GetHandle();
              // The popup's next siblings are the windows made before it.
              const HWIN flash = WsCreateFlash(main, FLASH_STYLE_NORMAL, 0, 0, 320, 120,
                                               kChnSpaceFlashFile, nullptr, nullptr);
              const HWIN second = WsCreatePopup(main, POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE,
                                                0, 0, 320, 240, nullptr);
              TASK_ASSERT(ASSERT_NE(second, -1));
              const HWIN popup = WsCreatePopup(main, POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE,
                                               9, 29, 301, 151, nullptr);
              TASK_ASSERT(ASSERT_NE(popup, -1));
              // The popup's place where the rule wants it (the popup
              // widget centres itself).
              const HWIN field =
                  WsCreateEditField(popup, EDITFIELD_STYLE_NORMAL, 27, 5, 230, 50, nullptr);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              ChnSpaceApp(field, "MediaExplorer");
              ChnSpacePinyin(field);
              Mgr()->GetWindow(popup)->SetWindowRect(WmRect{9, 29, 301, 151});
              TASK_ASSERT(ASSERT_TRUE(CWsLibIsScreenHorizontal(field)));
              CWsPopup* pPopup = dynamic_cast<CWsPopup*>(Mgr()->GetWindow(popup));
              CWsPopup* pSecond = dynamic_cast<CWsPopup*>(Mgr()->GetWindow(second));
              const WmRect box = ChnSpaceBoxOf(main);
              const WmRect flashBefore = ChnSpaceRect(flash);
              const int softKeyH = CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
              EXPECT_TRUE(ChnSpaceOpen(field));
              EXPECT_TRUE(pPopup->GetRemoveDim());
              EXPECT_TRUE(pSecond->GetRemoveDim());
              EXPECT_EQ(ChnSpaceRect(second).h, 240 - H);
              EXPECT_EQ(ChnSpaceRect(flash).h, flashBefore.h - H);
              EXPECT_FALSE(WsGetFlashApplyForm(flash));
              EXPECT_EQ(ChnSpaceAbs(ChnSpaceLabel(field)).y, box.y + softKeyH);
              EXPECT_EQ(ChnSpaceBoxOf(main).y, box.y + softKeyH);  // the soft keys hidden
              EXPECT_TRUE(ChnSpaceClose(field));
              EXPECT_FALSE(pPopup->GetRemoveDim());
              EXPECT_FALSE(pSecond->GetRemoveDim());
              EXPECT_EQ(ChnSpaceRect(second).h, 240);
              ChnSpaceExpectRect(flash, flashBefore, "Flash back");
              EXPECT_TRUE(WsGetFlashApplyForm(flash));
              EXPECT_EQ(ChnSpaceBoxOf(main).y, box.y);  // the soft keys back
              m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A dialog: the composer's field (the dialog tall enough) makes the last
// item lower by the box's height; a field linked to the virtual keypad
// that makes the dialog scroll has its label at y 38. Closing gives the
// last item its height back.
TEST(ChnSpaceCif, ADialogsComposerItemAndKeypadFieldTakeTheirRules) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const int H = WsGetEditChnCommonSelBoxHeight();
              {
                const HWIN main = wswidgettest::WidgetNewMain();
                const HWIN dialog =
                    WsCreateDialogEx(main, DIALOGEX_STYLE_NORMAL, 0, 40, 240, 200, nullptr);
                const HWIN field =
                    WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 0, 240, 44, nullptr);
                const HWIN last =
                    WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 50, 240, 100, nullptr);
                WsAddDialogExItem(dialog, field);
                WsAddDialogExItem(dialog, last);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                ChnSpaceApp(field, "MySpaceComposer000MySpace");
                ChnSpacePinyin(field);
                EXPECT_TRUE(ChnSpaceOpen(field));
                EXPECT_EQ(ChnSpaceRect(last).h, 100 - H);
                EXPECT_TRUE(ChnSpaceClose(field));
                EXPECT_EQ(ChnSpaceRect(last).h, 100);
                WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              }
              {
                const HWIN main = wswidgettest::WidgetNewMain();
                const HWIN dialog =
                    WsCreateDialogEx(main, DIALOGEX_STYLE_NORMAL, 0, 40, 240, 100, nullptr);
                const HWIN top =
                    WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 0, 240, 44, nullptr);
                const HWIN field =
                    WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 50, 240, 44, nullptr);
                WsAddDialogExItem(dialog, top);
                WsAddDialogExItem(dialog, field);
                VEZU::CWmWindow* pad =
                    new VEZU::CWmWindow(WINDOW_VIRTUALEDITPAD, SCREEN_0, main, "Pad");
                ChnSpaceEdit(field)->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                EXPECT_TRUE(ChnSpaceOpen(field));
                EXPECT_EQ(ChnSpaceSea(field, SEAM_bScrollChanged), 1);
                EXPECT_EQ(ChnSpaceRect(ChnSpaceLabel(field)).y, 38);
                EXPECT_TRUE(ChnSpaceClose(field));
                ChnSpaceEdit(field)->SetVirtualKeypadWindow(-1, FALSE);
                WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              }
              done = true;
            }));
  EXPECT_TRUE(done);
}

// A field in a popup: the label's drawing adds its rectangle as the popup's
// touch area 3, so touches there reach the popup (and the label), outside
// its areas not; the closing removes the area again.
TEST(ChnSpaceCif, ThePopupsTouchAreaThreeFollowsTheLabel) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN popup = WsCreatePopup(main, POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE,
                                               0, 60, 240, 200, nullptr);
              const HWIN field =
                  WsCreateEditField(popup, EDITFIELD_STYLE_NORMAL, 0, 10, 200, 44, nullptr);
              TASK_ASSERT(ASSERT_NE(field, -1));
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              EXPECT_TRUE(ChnSpaceOpen(field));
              const HWIN label = ChnSpaceLabel(field);
              Mgr()->_DrawWindow(label, TRUE, __FILE__, __LINE__);
              const WmRect la = ChnSpaceAbs(label);
              TASK_ASSERT(ASSERT_TRUE(Mgr()->SetCurrentTouchArea(popup)));
              EXPECT_EQ(Mgr()->GetTouchAreaWindow(SCREEN_0), popup);
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, la.x + 5, la.y + 5));
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, la.x + 5, la.y - 20));
              EXPECT_TRUE(ChnSpaceClose(field));
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, la.x + 5, la.y + 5));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Closing without a focused window answers FALSE (the area still gets its
// height back); closing the strokes' box leaves their index digits as
// they are.
TEST(ChnSpaceCif, ClosingWithoutAFocusAnswersFalseAndStrokesKeepTheirIndexDigits) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              const HWIN area =
                  WsCreateEditArea(main, EDITAREA_STYLE_NOINDEX, 0, 10, 240, 150, nullptr);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              const int H = WsGetEditChnCommonSelBoxHeight();
              EXPECT_TRUE(ChnSpaceOpen(area));
              EXPECT_EQ(ChnSpaceRect(area).h, 150 - H);
              Mgr()->GetWindow(main)->SetCurrentFocusedWindow(-1);
              TASK_ASSERT(ASSERT_FALSE(Mgr()->IsWindowValid(Mgr()->GetFocusWindow(SCREEN_0))));
              EXPECT_FALSE(ChnSpaceClose(area));
              EXPECT_EQ(ChnSpaceRect(area).h, 150);
              EXPECT_FALSE(Mgr()->IsWindowValid(ChnSpaceLabel(area)));
              // Strokes: the box closes, the index digits stay.
              Mgr()->_SetFocusWindow(area, __FILE__, __LINE__);
              WsSetEditChnCommonInputMode(area, EDIT_INPUTMODE_CHINESE_S_Stroke, FALSE);
              INT32 one = 1;
              ChnSpaceEdit(area)->SetSEAMode(SEAM_bDrawSelectionBox, &one);
              ChnSpaceEdit(area)->SetSEAMode(SEAM_bDrawSpellIndex, &one);
              ChnSpaceEdit(area)->SetSEAMode(SEAM_bCHNCharSelectMode, &one);
              EXPECT_TRUE(WsSetEditChnCommonIMESpace(area, TRUE, FALSE));
              EXPECT_TRUE(ChnSpaceClose(area));
              EXPECT_EQ(ChnSpaceSea(area, SEAM_bDrawSelectionBox), 0);
              EXPECT_EQ(ChnSpaceSea(area, SEAM_bCHNCharSelectMode), 0);
              EXPECT_EQ(ChnSpaceSea(area, SEAM_bDrawSpellIndex), 1);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// Where the box lies: a dialog's box gives up the scroll bar's thumb while
// the bar is shown (the thin thumb where the box is drawn on a horizontal
// screen, which also takes a labelled edit's dialog as the base); the box
// of an edit linked to the virtual keypad is drawn 168 pixels higher; the
// keypad's own box lies right below the edit.
TEST(ChnSpaceCif, TheBoxLeavesTheScrollBarAndLiesAboveTheKeypad) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const int H = WsGetEditChnCommonSelBoxHeight();
              const int thumb = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SCROLL_THUMB_WIDTH);
              const int thin = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
              const HWIN main = wswidgettest::WidgetNewMain();
              const WmRect full = ChnSpaceBoxOf(main);
              DlgDialog* res = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 1);
              TASK_ASSERT(ASSERT_NE(res, nullptr));
              CWsDialog* pDialog = CWsDialog::Create(main, DIALOG_STYLE_NORMAL, res, 0, 40, 240,
                                                     100, {nullptr, nullptr, nullptr});
              TASK_ASSERT(ASSERT_NE(pDialog, nullptr));
              const HWIN dialog = pDialog->GetHandle();
              const HWIN field =
                  WsCreateEditField(dialog, EDITFIELD_STYLE_NORMAL, 0, 0, 240, 44, nullptr);
              const HWIN label = WsCreateLabel(dialog, 0, 0, 50, 240, 44, nullptr);
              const HWIN inLabel =
                  WsCreateEditField(label, EDITFIELD_STYLE_NORMAL, 0, 0, 240, 40, nullptr);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              WmRect box{0, 0, 0, 0};
              EXPECT_TRUE(WsGetEditChnCommonSelectionBoxRect(field, &box));
              EXPECT_EQ(box.w, full.w);  // the bar hidden
              CWsDialog* d = dynamic_cast<CWsDialog*>(Mgr()->GetWindow(dialog));
              TASK_ASSERT(ASSERT_NE(d, nullptr));
              Mgr()->GetWindow(d->GetScrollBar())->SetWindowVisibility(WINDOW_STATE_SHOW);
              EXPECT_TRUE(WsGetEditChnCommonSelectionBoxRect(field, &box));
              EXPECT_EQ(box.w, full.w - thumb);
              EXPECT_EQ(box.y, full.y);
              // Drawn on a horizontal screen: the thin thumb; an edit in a
              // label of the dialog takes the dialog's rectangle.
              gConfigParams.lcd[0].bHorizontal = TRUE;
              HGC hGC = __WsDrawEditChnCommonSelectionBox(field, &box);
              EXPECT_NE(hGC, -1);
              EXPECT_EQ(box.w, full.w - thin);
              WmDeleteGC(hGC);
              hGC = __WsDrawEditChnCommonSelectionBox(inLabel, &box);
              EXPECT_NE(hGC, -1);
              const WmRect da = ChnSpaceAbs(dialog);
              const WmRect dc = Mgr()->GetWindow(dialog)->GetClientRect();
              EXPECT_EQ(box.w, dc.w - thin);
              EXPECT_EQ(box.y + ChnSpaceAbs(main).y, da.y + dc.y + dc.h - H);
              WmDeleteGC(hGC);
              gConfigParams.lcd[0].bHorizontal = FALSE;
              // Linked to the virtual keypad: the drawing lifts the box above
              // the keypad; the keypad's box lies below the edit.
              const HWIN other =
                  WsCreateEditField(main, EDITFIELD_STYLE_NORMAL, 0, 100, 240, 44, nullptr);
              VEZU::CWmWindow* pad =
                  new VEZU::CWmWindow(WINDOW_VIRTUALEDITPAD, SCREEN_0, main, "Pad");
              WmRect none{0, 0, 0, 0};
              EXPECT_EQ(__WsDrawEditChnVKeypadSelectionBox(-1, other, &none), -1);
              EXPECT_EQ(WsLines("FALSE == pEditAreaInfo->bOnVirtualKeypad").size(), 1u);
              ChnSpaceEdit(other)->SetVirtualKeypadWindow(pad->GetHandle(), TRUE);
              hGC = __WsDrawEditChnCommonSelectionBox(other, &box);
              EXPECT_EQ(box.y + ChnSpaceAbs(main).y, full.y - 168);
              WmDeleteGC(hGC);
              EXPECT_EQ(__WsDrawEditChnVKeypadSelectionBox(-1, other, nullptr), -1);
              EXPECT_EQ(WsLines("__WsDrawEditChnVKeypadSelectionBox: prcDraw == NULL").size(), 1u);
              hGC = __WsDrawEditChnVKeypadSelectionBox(-1, other, &box);
              TASK_ASSERT(ASSERT_NE(hGC, -1));
              const WmRect oa = ChnSpaceAbs(other);
              EXPECT_EQ(box.y + ChnSpaceAbs(main).y, oa.y + oa.h);
              EXPECT_EQ(box.h, H);
              // The rows are painted in the box's colours.
              COLOR spellBg = 0, charBg = 0;
              __WsGetEditChnCommonSelectionBoxColor(FALSE, &spellBg, nullptr, nullptr, &charBg,
                                                    nullptr, nullptr, nullptr, nullptr);
              COLOR32 px = 0;
              WmGetPixel(hGC, box.x + 3, box.y + 3, &px);
              EXPECT_EQ((COLOR)px, spellBg);
              WmGetPixel(hGC, box.x + 3, box.y + box.h - 3, &px);
              EXPECT_EQ((COLOR)px, charBg);
              WmDeleteGC(hGC);
              ChnSpaceEdit(other)->SetVirtualKeypadWindow(-1, FALSE);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              EXPECT_TRUE(RsrcFreeDialog(res));
              done = true;
            }));
  EXPECT_TRUE(done);
}
