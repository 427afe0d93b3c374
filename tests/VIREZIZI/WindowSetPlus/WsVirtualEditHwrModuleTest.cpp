// Tests of the handwriting input modules under the keypad's touches: the
// module objects the manager gives the handwriting layouts, the captions
// and writing areas of a layout, writing on the one-box area until the
// pen has stayed up, the delete key, the four boxes (another box
// recognises the previous one at once, each box's recogniser, the small
// boxes that are no ink in number input), the full-screen layout's ink
// over the editor, and a golden of the four-box keypad
// (golden/hwr_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditHwr1BoxModule.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WsHwrTestSupport.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace vetest;
using namespace hwrtest;

// The handwriting rig with touches going through the keypad's listeners.
struct HwrModRig : HwrPadRig {
  // Draws before asking for the type back, so the keypad has been painted in the new layout by the
  // time a caller touches it. The result is FALSE when the pad kept or chose another type, so
  // callers assert it before they rely on a button.
  BOOL Layout(WsEditInputType type, WsEditInputMode mode) {
    pad->SetInputModeAndAlphabetMode(type, mode, 0xFFFF);
    Draw();
    return pad->GetInputType() == type;
  }
  WsVEKeypadInfo* Keys() { return pad->GetLayoutManager()->GetKeypadInfo(); }
  // Gives the index into the current layout's button table, which callers use as a subscript
  // without checking it. The key therefore has to be on the layout that is showing.
  int Button(int key) { return VeButton(Keys(), key); }
  // A button's rectangle in the keypad's simple window.
  WmRect Rect(int key) {
    // Button rectangles are relative to the keypad, while touches arrive in the simple window that
    // holds it, so the keypad's origin is added here. Both are read again at each call, which
    // keeps the result right after a change of layout.
    const WmRect& rc = Keys()->buttonInfo[Button(key)].rcUnSelected;
    const WmRect& k = pad->GetKeypadRect();
    return WmRect{k.x + rc.x, k.y + rc.y, rc.w, rc.h};
  }
  // The start coordinates are those of the press, not of the previous event. A gesture passes the
  // same start with its moves and its release, and a press passes its own position.
  WmEvent At(UINT16 type, int x, int y, int startX, int startY) {
    WmEvent e = VeTouch(pad->GetMainSimpleWindow(), type, x, y);
    e.touch.startX = (INT16)startX;
    e.touch.startY = (INT16)startY;
    return e;
  }
  // Writes a stroke into the box (x, y, size) of the keypad; release: lift
  // the pen at the end.
  void Stroke(const HwrStroke& s, int x, int y, int size, bool release = true) {
    // The trace needs at least one point, because the first is used for the press without a check.
    // That is also why the loop of moves begins at 1. The release repeats the last point rather
    // than adding a new place. With release false the pen stays down, and the caller has to lift
    // it if the stroke is to end.
    const std::vector<HwrPt> pts = HwrTrace(s, x, y, size);
    const HwrPt p0 = pts[0];
    pad->TouchPressedForMainSimple(WindowSetState(), At(EV_TOUCH_PRESSED, p0.x, p0.y, p0.x, p0.y));
    for (size_t i = 1; i < pts.size(); i++)
      pad->TouchMovedForMainSimple(WindowSetState(),
                                   At(EV_TOUCH_MOVE, pts[i].x, pts[i].y, p0.x, p0.y));
    if (release)
      pad->TouchReleasedForMainSimple(
          WindowSetState(), At(EV_TOUCH_RELEASED, pts.back().x, pts.back().y, p0.x, p0.y));
  }
  // Writes a stroke into a button's area, with a margin.
  void WriteIn(int key, const HwrStroke& s, int slot = 0) {
    const WmRect r = Rect(key);
    // The height counts up to 60 at most and 16 of it is margin: an area 180 high gives strokes of
    // 44, one 40 high gives 24. Slot 1 starts 44 + 12 = 56 pixels right of slot 0 in the first
    // case, so two letters stand side by side without touching.
    const int size = (r.h < 60 ? r.h : 60) - 16;
    Stroke(s, r.x + 8 + slot * (size + 12), r.y + 8, size);
  }
  // Presses and releases at the centre, so the gesture has no movement. The result is that of the
  // release; what the press returned is dropped.
  BOOL Tap(int key) {
    const WmRect r = Rect(key);
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    pad->TouchPressedForMainSimple(WindowSetState(), At(EV_TOUCH_PRESSED, x, y, x, y));
    return pad->TouchReleasedForMainSimple(WindowSetState(), At(EV_TOUCH_RELEASED, x, y, x, y));
  }
  std::string Caption(int key) { return VeAscii(Keys()->buttonInfo[Button(key)].mszInputChar); }
};

// The handwriting rig drawn in the layout of `type` and `mode`, for `body`.
KnStopReason RunOnLayout(WsEditInputType type, WsEditInputMode mode,
                         const std::function<void(HwrModRig&)>& body) {
  // The rig is built inside the function that VeRunRig runs, and lives just as long as the body.
  // The pad and the layout are checked ahead of the body, so the tests below use rig.pad directly
  // and compare the returned stop reason with KN_STOP_IDLE.
  return VeRunRig([&] {
    HwrModRig rig;
    TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
    TASK_ASSERT(ASSERT_TRUE(rig.Layout(type, mode)));
    body(rig);
  });
}

TEST(HwrMod, HandwritingLayoutsShareTheirModuleObjects) {
  EXPECT_EQ(
      KN_STOP_IDLE, VeRunRig([] {
        HwrModRig rig;
        TASK_ASSERT(ASSERT_NE(rig.pad, nullptr));
        CWsVirtualEditModuleManager* m = rig.pad->GetModuleManager();
        CWsVirtualEditModule* cont = m->GetModule(VE_MODULE_HWR_CONT_MTAP);
        CWsVirtualEditModule* box = m->GetModule(VE_MODULE_HWR_MTAP);
        CWsVirtualEditModule* full = m->GetModule(VE_MODULE_HWR_FULLSCREEN_MTAP);
        // The comparisons with cont further down would also hold if both sides were null, and so
        // would the two casts that must fail. This check rules that out. The other two objects
        // need none, since a cast of null gives null and fails its own expectation.
        ASSERT_NE(cont, nullptr);
        EXPECT_EQ(dynamic_cast<CWsVirtualEditHwr4BoxModule*>(box) != nullptr, true);
        EXPECT_EQ(dynamic_cast<CWsVirtualEditHwrFullScreenModule*>(full) != nullptr, true);
        // The continuous module is neither of the two special classes, so the three groups below
        // really stand for three different objects.
        EXPECT_EQ(dynamic_cast<CWsVirtualEditHwr4BoxModule*>(cont), nullptr);
        EXPECT_EQ(dynamic_cast<CWsVirtualEditHwrFullScreenModule*>(cont), nullptr);
        for (WsVEModuleType t : {VE_MODULE_HWR_CONT_AMBIG, VE_MODULE_HWR_CONT_SYMBOL,
                                 VE_MODULE_HWR_CONT_PINYIN, VE_MODULE_HWR_CONT_VIETNAMESE})
          EXPECT_EQ(m->GetModule(t), cont);
        for (WsVEModuleType t :
             {VE_MODULE_HWR_AMBIG, VE_MODULE_HWR_SYMBOL, VE_MODULE_HWR_SSTROKE, VE_MODULE_HWR_THAI})
          EXPECT_EQ(m->GetModule(t), box);
        for (WsVEModuleType t : {VE_MODULE_HWR_FULLSCREEN_PINYIN, VE_MODULE_HWR_FULLSCREEN_SYMBOL,
                                 VE_MODULE_HWR_FULLSCREEN_VIETNAMESE})
          EXPECT_EQ(m->GetModule(t), full);
      }));
}

TEST(HwrMod, OneBoxLayoutCaptionsAreaAndWriting) {
  EXPECT_EQ(
      KN_STOP_IDLE,
      RunOnLayout(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
        EXPECT_EQ(rig.Keys()->type, VE_MODULE_HWR_CONT_MTAP);
        EXPECT_EQ(rig.Caption(WS_VE_CMD_MODECHG), "abc");
        EXPECT_EQ(rig.Keys()->buttonInfo[rig.Button(VK_HP_CLEAR)].veSysbmpID,
                  VE_SYSBMP_ID_NORMAL_CLEAR);
        EXPECT_EQ(rig.Keys()->buttonInfo[rig.Button(WS_VE_CMD_LAYOUTCHG)].veSysbmpID,
                  VE_SYSBMP_ID_NORMAL_LAYOUTCHG);
        // The large area is the recogniser's writing area.
        const WmRect area = rig.Rect(WS_VKEY_HWR_AREA);
        // The area is compared in the simple window's coordinates, the same ones the touches use.
        // Ink and area would not fit together if either had another origin.
        INT32 x = 0, y = 0, w = 0, h = 0;
        WmImeHWRGetArea(rig.field->GetImeState(), &x, &y, &w, &h);
        EXPECT_EQ(x, area.x);
        EXPECT_EQ(y, area.y);
        EXPECT_EQ(w, area.w);
        EXPECT_EQ(h, area.h);
        // Both letters are written before any wait, in neighbouring slots. Lifting the pen between
        // them does not produce text; the wait afterwards turns the whole writing into "cv" in one
        // go.
        rig.WriteIn(WS_VKEY_HWR_AREA, kHwrStrokeC, 0);
        rig.WriteIn(WS_VKEY_HWR_AREA, kHwrStrokeV, 1);
        EXPECT_EQ(rig.Text(), "");
        rig.Wait();
        EXPECT_EQ(rig.Text(), "cv");
        // Delete takes the last character back.
        rig.Tap(VK_HP_CLEAR);
        EXPECT_EQ(rig.Text(), "c");
        // Number input: the caption follows, and the same shape is a digit.
        TASK_ASSERT(ASSERT_TRUE(rig.Layout(EDIT_INPUTTYPE_HWR_CONTINUOUS, EDIT_INPUTMODE_NUMERIC)));
        EXPECT_EQ(rig.Caption(WS_VE_CMD_MODECHG), "123");
        rig.WriteIn(WS_VKEY_HWR_AREA, kHwrStrokeSeven, 0);
        rig.Wait();
        EXPECT_EQ(rig.Text(), "c7");
      }));
}

TEST(HwrMod, FourBoxesRecognisePerBoxAndAtOnceOnABoxChange) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnLayout(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
              EXPECT_EQ(rig.Keys()->type, VE_MODULE_HWR_MTAP);
              CWsEditField* f = rig.field;
              void* ime = f->GetImeState();
              // Lifting the pen starts the recognition time for this box, which is why the timer
              // is pending while the text is still empty. The next stroke depends on that state.
              rig.WriteIn(WS_VKEY_HWR_BUTTON_AREA1, kHwrStrokeC);
              EXPECT_EQ(f->GetHwrRecogMode(), KEYPAD_HWR_RECOG_CHAR);
              EXPECT_TRUE(WmImeHwrIsTimerPending(ime));
              EXPECT_EQ(rig.Text(), "");
              // The pen goes into box 4 before the time is up: box 1 now.
              const WmRect b4 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA4);
              // The pen stays down here, so the "c" that follows comes from entering box 4 and not
              // from a release or from time passing. The recogniser is checked in the field and in
              // the engine, since a change in one alone would read the new ink by the old rules.
              rig.Stroke(kHwrStrokeSeven, b4.x + 8, b4.y + 8, b4.h - 16, false);
              EXPECT_EQ(rig.Text(), "c");
              EXPECT_EQ(f->GetHwrRecogMode(), KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL);
              EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), WMHWR_SINGLE_NUMBER_SYMBOL);
              // This lifts the pen that the stroke above left down, at a place worked out from the
              // box. With a box 84 high the size is 68, so the point lies 8 + 24 = 32 pixels right
              // of the corner and 8 + 68 - 1 = 75 below it.
              const int x = b4.x + 8 + (36 * (b4.h - 16)) / 100, y = b4.y + 8 + (b4.h - 16) - 1;
              rig.pad->TouchReleasedForMainSimple(WindowSetState(),
                                                  rig.At(EV_TOUCH_RELEASED, x, y, x, y));
              rig.Wait();
              EXPECT_EQ(rig.Text(), "c7");
              // Back in box 1 after the wait: nothing pending, nothing early.
              rig.WriteIn(WS_VKEY_HWR_BUTTON_AREA1, kHwrStrokeV);
              EXPECT_EQ(f->GetHwrRecogMode(), KEYPAD_HWR_RECOG_CHAR);
              EXPECT_EQ(rig.Text(), "c7");
              rig.Wait();
              EXPECT_EQ(rig.Text(), "c7v");
            }));
}

// A pen dragged from one box into another takes the new box's recognition
// even when nothing of the first box waits to be recognised.
TEST(HwrMod, APenDraggedIntoAnotherBoxTakesItsRecognition) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunOnLayout(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
        CWsEditField* f = rig.field;
        void* ime = f->GetImeState();
        const WmRect b1 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA1);
        const WmRect b4 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA4);
        const int x = b1.x + 10, y = b1.y + 10;
        // With the pen pressed but not lifted no timer runs, so nothing waits to be recognised.
        // The change of mode below can then come just from the move into the other box.
        rig.pad->TouchPressedForMainSimple(WindowSetState(), rig.At(EV_TOUCH_PRESSED, x, y, x, y));
        EXPECT_EQ(f->GetHwrRecogMode(), KEYPAD_HWR_RECOG_CHAR);
        EXPECT_FALSE(WmImeHwrIsTimerPending(ime));
        const int x4 = b4.x + 10, y4 = b4.y + 10;
        // The move lies in box 4 while its start still names the press in box 1. The recogniser
        // has to follow where the pen is now, not where the gesture began.
        rig.pad->TouchMovedForMainSimple(WindowSetState(), rig.At(EV_TOUCH_MOVE, x4, y4, x, y));
        EXPECT_EQ(f->GetHwrRecogMode(), KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL);
        EXPECT_EQ(WmImeHwrGetRecognizationMode(ime), WMHWR_SINGLE_NUMBER_SYMBOL);
        rig.pad->TouchReleasedForMainSimple(WindowSetState(),
                                            rig.At(EV_TOUCH_RELEASED, x4, y4, x, y));
        rig.Wait();
      }));
}

TEST(HwrMod, NumberInputInkOnlyInTheLastBox) {
  EXPECT_EQ(KN_STOP_IDLE,
            RunOnLayout(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_NUMERIC, [](HwrModRig& rig) {
              void* ime = rig.field->GetImeState();
              const WmRect b1 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA1);
              // The pen is not lifted, so the single ink point counted next is that of the press;
              // the stroke's moves through this box added nothing.
              rig.Stroke(kHwrStrokeSeven, b1.x + 8, b1.y + 8, b1.h - 16, false);
              // The press and the release's closing point only: the moves are no ink.
              EXPECT_EQ(WmImeHwrGetInkCount(ime), 1);
              // The engine is initialised again between the two boxes, so the first box's point
              // does not belong to the writing that is measured and recognised next. The final "7"
              // comes from box 4.
              WmImeHWRModuleInit(ime);
              const WmRect b4 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA4);
              rig.Stroke(kHwrStrokeSeven, b4.x + 8, b4.y + 8, b4.h - 16, true);
              EXPECT_GT(WmImeHwrGetInkCount(ime), 10);
              rig.Wait();
              EXPECT_EQ(rig.Text(), "7");
            }));
}

TEST(HwrMod, CatchUpWithoutDroppedPointsAddsOnlyTheCurrentPoint) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnLayout(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
              void* ime = rig.field->GetImeState();
              const WmRect b4 = rig.Rect(WS_VKEY_HWR_BUTTON_AREA4);
              const int x = b4.x + 10, y = b4.y + 10;
              rig.pad->TouchPressedForMainSimple(WindowSetState(),
                                                 rig.At(EV_TOUCH_PRESSED, x, y, x, y));
              // The second move is the catch-up: the touch driver kept no
              // dropped points, so it adds the point of the move alone.
              for (int i = 1; i <= 4; i++)
                rig.pad->TouchMovedForMainSimple(WindowSetState(),
                                                 rig.At(EV_TOUCH_MOVE, x + 3 * i, y + 2 * i, x, y));
              // One press and four moves make five points. Extra points added by the catch-up
              // would raise the count, and a stop here keeps the loop below from asking for points
              // that are not there.
              ASSERT_EQ(WmImeHwrGetInkCount(ime), 5);
              // Index 0 is the press and the others are the moves in the order they were sent, so
              // point 3 is at (x + 9, y + 6). Checking each one shows that the catch-up neither
              // doubled nor reordered them.
              for (int i = 0; i <= 4; i++) {
                INT32 px = 0, py = 0;
                WmImeHwrGetInkPoint(ime, i, &px, &py);
                EXPECT_EQ(px, x + 3 * i);
                EXPECT_EQ(py, y + 2 * i);
              }
              rig.pad->TouchReleasedForMainSimple(WindowSetState(),
                                                  rig.At(EV_TOUCH_RELEASED, x + 12, y + 8, x, y));
              EXPECT_EQ(WmImeHwrGetStrokeCount(ime), 1);
              rig.Wait();
            }));
}

TEST(HwrMod, FullScreenInkIsWrittenOverTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE,
            RunOnLayout(EDIT_INPUTTYPE_HWR_FULLSCREEN, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
              EXPECT_EQ(rig.Keys()->type, VE_MODULE_HWR_FULLSCREEN_MTAP);
              CWsEditField* f = rig.field;
              // The canvas is the editor's own window.
              const WmRect& c = f->GetHwrCanvasRect();
              EXPECT_EQ(c.x, 0);
              EXPECT_EQ(c.w, Mgr()->GetWindow(f->GetHandle())->GetClientRect().w);
              // The touches go straight to the current module, past the pad's own listeners,
              // because they carry the editor's window and its coordinates instead of the simple
              // window's.
              CWsVirtualEditModule* mod = rig.pad->GetModuleManager()->GetCurrentModule();
              TASK_ASSERT(ASSERT_NE(mod, nullptr));
              const HWIN hEdit = f->GetHandle();
              const HwrPt pts[] = {{10, 4}, {20, 34}, {30, 4}};  // a V over the field
              mod->TouchPressed(WindowSetState(), VeTouch(hEdit, EV_TOUCH_PRESSED, 10, 4));
              for (int i = 1; i < 3; i++)
                for (int k = 1; k <= 5; k++) {
                  // Each leg is cut into five moves, and the fifth lands on the corner itself. The
                  // first leg starts with (12, 10) and ends at (20, 34); all the divisions come
                  // out even.
                  const int x = pts[i - 1].x + k * (pts[i].x - pts[i - 1].x) / 5;
                  const int y = pts[i - 1].y + k * (pts[i].y - pts[i - 1].y) / 5;
                  mod->TouchMoved(WindowSetState(), VeTouch(hEdit, EV_TOUCH_MOVE, x, y));
                }
              // Another mode is set just before the pen is lifted. The 1 read after the release
              // therefore shows that the release chose the mode itself instead of keeping what was
              // there.
              wmImeSetHwrRecognizationMode(f->GetImeState(), 0x2000);
              mod->TouchReleased(WindowSetState(), VeTouch(hEdit, EV_TOUCH_RELEASED, 30, 4));
              // Released with the default mode: the sentence recogniser's.
              EXPECT_EQ(WmImeHwrGetRecognizationMode(f->GetImeState()), 1);
              rig.Wait();
              EXPECT_EQ(rig.Text(), "v");
            }));
}

TEST(HwrMod, FullScreenVirtualEditTurnsInkOverItsEditorIntoText) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              CWsLibSetDefaultlValue();
              CWsMain* m = CWsMain::Create(
                  hDefaultMain, SCREEN_0,
                  MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY, 0, 0,
                  240, 320);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              const HWIN main = m->GetHandle();
              const WmRect& client = m->GetClientRect();
              CWsVirtualEdit* ve =
                  CWsVirtualEdit::Create(main, 1, 0, 0, client.w, client.h, nullptr);
              TASK_ASSERT(ASSERT_NE(ve, nullptr));
              const HWIN hEdit = ve->GetEditWindow();
              Mgr()->_SetFocusWindow(hEdit, __FILE__, __LINE__);
              CWsEditArea* area = CWsEditArea::FromHandle(hEdit);
              TASK_ASSERT(ASSERT_NE(area, nullptr));
              area->SetInputTypeCategory(0x09);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              ve->SetInputModeAndAlphabetMode(EDIT_INPUTTYPE_HWR_FULLSCREEN, EDIT_INPUTMODE_ALPHA,
                                              0xFFFF);
              // The touches below count as ink just in this type, so the test stops here if the
              // control did not take it.
              TASK_ASSERT(ASSERT_EQ(ve->GetInputType(), EDIT_INPUTTYPE_HWR_FULLSCREEN));
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              // A V over the editor, in the editor's coordinates: ink, not keys.
              const WmRect& r = ve->GetEditWinRect();
              const HwrPt pts[] = {{r.x + 20, r.y + 8}, {r.x + 40, r.y + 50}, {r.x + 60, r.y + 8}};
              ve->TouchPressedForEdit(WindowSetState(),
                                      VeTouch(hEdit, EV_TOUCH_PRESSED, pts[0].x, pts[0].y));
              // Twelve moves follow the press, which is enough to pass the bound of ten points
              // below. Across, 20 / 6 is rounded down, so the first step is 3 pixels, but the
              // sixth reaches the corner exactly.
              for (int i = 1; i < 3; i++)
                for (int k = 1; k <= 6; k++)
                  ve->TouchMovedForEdit(WindowSetState(),
                                        VeTouch(hEdit, EV_TOUCH_MOVE,
                                                pts[i - 1].x + k * (pts[i].x - pts[i - 1].x) / 6,
                                                pts[i - 1].y + k * (pts[i].y - pts[i - 1].y) / 6));
              ve->TouchReleasedForEdit(WindowSetState(),
                                       VeTouch(hEdit, EV_TOUCH_RELEASED, pts[2].x, pts[2].y));
              EXPECT_GT(WmImeHwrGetInkCount(area->GetImeState()), 10);
              // The extra 20 ms take the clock past the recognition time, so the text is there
              // when it is read. The buffer after it has one unit more than the text for the
              // closing zero.
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20);
              std::vector<MCHAR> buf((size_t)ve->GetEditWindowTextLength() + 1, 0);
              ve->GetEditWindowText(buf.data(), (int)buf.size());
              const std::string text = VeAscii(buf.data());
              EXPECT_TRUE(text == "v" || text == "V") << text;
              // No rig owns these windows, so the test destroys the main window itself. It comes
              // last because the checks above still use the control and its edit area.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(HwrMod, FourBoxKeypad) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnLayout(EDIT_INPUTTYPE_HWR, EDIT_INPUTMODE_ALPHA, [](HwrModRig& rig) {
              // The picture is taken before the wait, while the stroke is still unrecognised.
              // Waiting first would move on to the state after recognition.
              rig.WriteIn(WS_VKEY_HWR_BUTTON_AREA2, kHwrStrokeV);
              SnapPanel("hwr_four_boxes");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/hwr_four_boxes.png"));
              rig.Wait();
            }));
}

}  // namespace
