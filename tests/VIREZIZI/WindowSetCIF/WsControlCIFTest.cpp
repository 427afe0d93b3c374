// Tests of the flat functions of the simple controls (push buttons, check
// boxes, radio buttons, spin boxes, sliders, progress bars, scroll bars,
// tabs): every function's quiet refusal of a dead handle and of a window
// of another kind, with its own failure value; the create functions (by
// rectangle and by form, the failure line, the spin's own argument
// checks); the radio group functions through the parent; the colour-item
// functions on a colour spin only; the default scroll colour on a touch
// screen; the colour conversions of the spin items; and a few paths from
// creation by handle to the widget's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "CWsSimple.h"
#include "WsButtonCIF.h"
#include "WsCheckCIF.h"
#include "WsCifTestSupport.h"
#include "WsProgressCIF.h"
#include "WsRadioCIF.h"
#include "WsScrollCIF.h"
#include "WsSlideCIF.h"
#include "WsSpinCIF.h"
#include "WsSystemForms.h"
#include "WsTabCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Makes the 240 by 320 main window the later tests use as parent. A null result from Create
// becomes -1, so callers test one failure value. The width matters beyond this helper: the
// creation test expects a widget placed in the client item to be 240 wide.
HWIN CtlCifNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
  return m != nullptr ? m->GetHandle() : -1;
}

// Children of hWin in creation order.
int CtlCifChildCount(HWIN hWin) {
  int n = 0;
  // The walk takes the first child, then follows the next-window handle until -1. A window without
  // children gives -1 at once, so the count stays 0.
  for (HWIN h = Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); h != -1;
       h = Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h))
    ++n;
  return n;
}

// Spelled out element by element because MCHAR strings are plain arrays here; the closing 0 is
// what ends the loop in CtlCifSameText.
const MCHAR kCtlCifHello[] = {'H', 'e', 'l', 'l', 'o', 0};

// Compares two zero-terminated MCHAR strings, terminator included.
bool CtlCifSameText(const MCHAR* a, const MCHAR* b) {
  // The loop goes on while either string has characters left, so a prefix does not pass as equal:
  // for "on" and "one" the third step compares 0 with 'e' and returns false before either pointer
  // moves past its end.
  for (; *a != 0 || *b != 0; ++a, ++b)
    if (*a != *b) return false;
  return true;
}

// ---- Refusals --------------------------------------------------------------------------------

struct CtlCifRefusal {
  // Source text of the call, printed with the handle when a row fails; without it a failure in the
  // shared loop could not be traced to its row.
  const char* call;
  // Runs the call on the handle given. The result is widened to long long so that BOOL, handle,
  // enum and colour answers fit one table.
  std::function<long long(HWIN)> fn;
  // The value the function must give on refusal. It differs by function: 0 for most rows, -1 for
  // indexes, counts and some positions, 0xFFFF for the selected spin colour.
  long long failure;
};

// Turns one call into a row. The call must name its handle h, because that is the lambda's
// parameter. Other names are captured by reference, so a row may only run while the locals of the
// enclosing block are alive. Commas inside the call do no harm since they stand within its
// parentheses.
#define CTLCIF_ROW(failure, call)                             \
  CtlCifRefusal {                                             \
    #call, [&](HWIN h) { return WsCifNumber(call); }, failure \
  }

// Builds one table of calls and runs all of it against four handles, then checks that nothing was
// written through the tracked out pointers and nothing was reported.
TEST(CtlCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  // An ASSERT_ inside the lambda returns from the lambda only, not from the test. The flag is set
  // on the last line of the body, so a body left early still fails the test at the end.
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // A live window that is none of the controls under test. It separates refusal by kind from
    // refusal of a handle that leads to no window.
    CWsSimple* pSimple = CWsSimple::Create(hDefaultMain, 0, 0, 100, 80);
    ASSERT_NE(pSimple, nullptr);
    // The value 7 marks the out variables as untouched. For the BOOL it is neither TRUE nor FALSE,
    // so a getter that wrote either one would show up after the loop.
    int i1 = 7, i2 = 7;
    BOOL b = 7;
    COLOR c = 7;
    // The rectangle, points and bitmap pointers only give the calls valid arguments; they are not
    // compared afterwards.
    WmRect rc = {1, 2, 3, 4};
    WmPoint p1 = {0, 0}, p2 = {0, 0};
    WmBitmap* pb1 = nullptr;
    WmBitmap* pb2 = nullptr;
    WsButtonAlignStyle ah = BUTTON_ALIGN_LEFT, av = BUTTON_ALIGN_TOP;
    // Serves both as input text for the setters and as the target buffer for the getters.
    MCHAR text[160] = {'x', 0};
    // Built after the locals above because the rows refer to them. Adding a function means adding
    // a row here with its own failure value; the loop needs no change.
    const std::vector<CtlCifRefusal> rows = {
        // Button.
        CTLCIF_ROW(0, WsSetButtonText(h, text)),
        CTLCIF_ROW(0, WsGetButtonText(h, text)),
        CTLCIF_ROW(0, WsSetButtonTextOutline(h, TRUE, 1)),
        CTLCIF_ROW(0, WsGetButtonTextOutline(h, &b, &c)),
        CTLCIF_ROW(0, WsSetButtonBitmap(h, &p1, nullptr, &p2, nullptr)),
        CTLCIF_ROW(0, WsSetButtonBitmapEx(h, &p1, nullptr, &p2, nullptr, &p1, nullptr)),
        CTLCIF_ROW(0, WsGetButtonBitmap(h, &p1, &pb1, &p2, &pb2)),
        CTLCIF_ROW(0, WsSetButtonBgBitmap(h, nullptr, nullptr)),
        CTLCIF_ROW(0, WsGetButtonBgBitmap(h, &pb1, &pb2)),
        CTLCIF_ROW(0, WsSetButtonDisableBitmap(h, &p1, nullptr)),
        CTLCIF_ROW(0, WsGetButtonDisableBitmap(h, &p1, &pb1)),
        CTLCIF_ROW(0, WsSetButtonAlign(h, BUTTON_ALIGN_LEFT, BUTTON_ALIGN_TOP)),
        CTLCIF_ROW(0, WsGetButtonAlign(h, &ah, &av)),
        CTLCIF_ROW(0, WsSetButtonBgStyle(h, BUTTON_BGSTYLE_USER_COLOR)),
        CTLCIF_ROW((WsButtonBgStyle)-1, WsGetButtonBgStyle(h)),
        CTLCIF_ROW(0, WsSetButtonFgStyle(h, BUTTON_FGSTYLE_USER_COLOR)),
        CTLCIF_ROW((WsButtonFgStyle)-1, WsGetButtonFgStyle(h)),
        CTLCIF_ROW(0, WsSetButtonColor(h, BUTTON_PRESSED_BG_COLOR, 1)),
        CTLCIF_ROW(0, WsGetButtonColor(h, BUTTON_PRESSED_BG_COLOR, &c)),
        CTLCIF_ROW(0, WsSetButtonTextArea(h, rc)),
        CTLCIF_ROW(0, WsGetButtonTextArea(h, &rc)),
        // Check box.
        CTLCIF_ROW(0, WsSetCheckText(h, text)),
        CTLCIF_ROW(0, WsGetCheckText(h, text)),
        CTLCIF_ROW(0, WsSetCheckBitmap(h, &p1, nullptr)),
        CTLCIF_ROW(0, WsGetCheckBitmap(h, &p1, &pb1)),
        CTLCIF_ROW(0, WsSetCheck(h, TRUE)),
        CTLCIF_ROW(0, WsGetCheck(h, &b)),
        CTLCIF_ROW(0, WsSetCheckAlign(h, BUTTON_ALIGN_LEFT, BUTTON_ALIGN_TOP)),
        CTLCIF_ROW(0, WsGetCheckAlign(h, &ah, &av)),
        CTLCIF_ROW(0, WsSetCheckFocusNone(h, TRUE)),
        // Radio button; the group functions take h as the parent.
        CTLCIF_ROW(0, WsSetRadioText(h, text)),
        CTLCIF_ROW(0, WsGetRadioText(h, text)),
        CTLCIF_ROW(0, WsSetRadioBitmap(h, &p1, nullptr, &p2, nullptr)),
        CTLCIF_ROW(0, WsGetRadioBitmap(h, &p1, &pb1, &p2, &pb2)),
        CTLCIF_ROW(0, WsSetRadio(h, TRUE)),
        CTLCIF_ROW(0, WsGetRadio(h, &b)),
        CTLCIF_ROW(0, WsSetRadioSlideState(h, TRUE)),
        CTLCIF_ROW(0, WsSetRadioAlign(h, BUTTON_ALIGN_LEFT, BUTTON_ALIGN_TOP)),
        CTLCIF_ROW(0, WsGetRadioAlign(h, &ah, &av)),
        CTLCIF_ROW(0, WsSetRadioGroup(h, 1, 0, 3, 1)),
        CTLCIF_ROW(0, WsGetSelectedRadioID(h, &i1)),
        CTLCIF_ROW(0, WsDrawRadioGroup(h, 1)),
        CTLCIF_ROW(0, WsShowRadioGroup(h, 1)),
        // Spin box.
        CTLCIF_ROW(0, WsAddSpinTextItem(h, text)),
        CTLCIF_ROW(0, WsAddSpinItem(h, text, nullptr, nullptr)),
        CTLCIF_ROW(0, WsAddSpinColorItem(h, 1)),
        CTLCIF_ROW(0, WsInsertSpinTextItem(h, 0, text)),
        CTLCIF_ROW(0, WsInsertSpinItem(h, 0, text, nullptr, nullptr)),
        CTLCIF_ROW(0, WsInsertSpinColorItem(h, 0, 1)),
        CTLCIF_ROW(0, WsDeleteSpinItem(h, 0)),
        CTLCIF_ROW(0, WsDeleteAllSpinItems(h)),
        CTLCIF_ROW(0, WsSelectSpinItem(h, 0)),
        CTLCIF_ROW(-1, WsGetSelectedSpinItemIndex(h)),
        CTLCIF_ROW(-1, WsGetSpinItemCount(h)),
        CTLCIF_ROW(0, WsGetSpinTextItem(h, 0, text)),
        CTLCIF_ROW(0, WsGetSpinFillColorItem(h, 0, &c)),
        CTLCIF_ROW(0, WsGetSpinTextColorItem(h, 0, &c)),
        CTLCIF_ROW(0, WsGetSpinItem(h, 0, text, &pb1, &pb2)),
        CTLCIF_ROW(0, WsSetSpinTextItem(h, 0, text)),
        CTLCIF_ROW(0, WsSetSpinFillColorItem(h, 0, 1)),
        CTLCIF_ROW(0, WsSetSpinTextColorItem(h, 0, 1)),
        CTLCIF_ROW(0xFFFF, WsGetSelectedSpinItemColor(h)),
        CTLCIF_ROW(0, WsSetSpinColorItemMaxCount(h, 3)),
        CTLCIF_ROW(0, WsSetSpinItem(h, 0, text, nullptr, nullptr)),
        CTLCIF_ROW(0, WsGetSpinTitle(h, text)),
        CTLCIF_ROW(0, WsSetSpinTitle(h, text)),
        CTLCIF_ROW(0, WsSetSpinIcon(h, nullptr, nullptr)),
        CTLCIF_ROW(0, WsSetSpinIconTail(h, nullptr, nullptr)),
        CTLCIF_ROW(0, WsDeleteSpinIconTail(h)),
        CTLCIF_ROW(0, WsGetSpinPositionByText(h, text, &i1)),
        CTLCIF_ROW(0, WsSetSpinTitleArrow(h, TRUE)),
        CTLCIF_ROW(0, WsGetSpinTitleArrow(h, &b)),
        CTLCIF_ROW(0, WsSetSpinItemColorStartPos(h, 0)),
        CTLCIF_ROW(0, WsSetSpinItemColorSelectedPos(h, 0)),
        CTLCIF_ROW(0, WsSetSpinColorItemStartIndex(h, 0)),
        CTLCIF_ROW(0, WsSetSpinColorItemSelectedPossition(h, 0)),
        CTLCIF_ROW(0, WsSetSpinBgType(h, SPIN_BG_TYPE_PATTERN)),
        CTLCIF_ROW(0, WsSetSpinRightKeyPressed(h, TRUE)),
        CTLCIF_ROW(0, WsSetSpinLeftKeyPressed(h, TRUE)),
        CTLCIF_ROW(0, WsIsSpinLeftKeyPressed(h)),
        CTLCIF_ROW(0, WsIsSpinRightKeyPressed(h)),
        // Slider.
        CTLCIF_ROW(0, WsSetSlideRange(h, 0, 10)),
        CTLCIF_ROW(0, WsGetSlideRange(h, &i1, &i2)),
        CTLCIF_ROW(0, WsSetSlidePos(h, 1)),
        CTLCIF_ROW(0, WsGetSlidePos(h)),
        CTLCIF_ROW(0, WsSetSlideText(h, text)),
        CTLCIF_ROW(0, WsSetSlideTextIndex(h, SLIDE_LEFT_TEXT_INDEX, text)),
        CTLCIF_ROW(0, WsGetSlideText(h, text)),
        CTLCIF_ROW(0, WsGetSlideTextIndex(h, SLIDE_LEFT_TEXT_INDEX, text)),
        CTLCIF_ROW(0, WsSetSlideLevelNumber(h, 5)),
        CTLCIF_ROW(0, WsGetSlideLevelNumber(h, &i1)),
        CTLCIF_ROW(0, WsSetSlideMute(h, TRUE)),
        CTLCIF_ROW(0, WsGetSlideMute(h, &b)),
        CTLCIF_ROW(0, WsSetSlideEnable(h, TRUE)),
        CTLCIF_ROW(0, WsGetSlideEnable(h, &b)),
        CTLCIF_ROW(0, WsGetSlideSettingRGB(h)),
        CTLCIF_ROW(0, WsGetSlideSettingBrightness(h)),
        CTLCIF_ROW(0, WsGetSlideSettingOpacity(h)),
        CTLCIF_ROW(0, WsGetSlideSettingRGBWithBrightness(h)),
        CTLCIF_ROW(0, WsGetSlideSettingFont(h)),
        CTLCIF_ROW(0, WsSetSlideSettingRGB(h, 0x123456)),
        CTLCIF_ROW(0, WsSetSlideSettingExtractedRGB(h, 0x123456)),
        CTLCIF_ROW(0, WsSetSlideTransparentBgBitmap(h, nullptr)),
        // Progress bar.
        CTLCIF_ROW(-1, WsSetProgressStep(h, 2)),
        CTLCIF_ROW(-1, WsStepProgress(h)),
        CTLCIF_ROW(0, WsSetProgressRange(h, 0, 10)),
        CTLCIF_ROW(0, WsGetProgressRange(h, &i1, &i2)),
        CTLCIF_ROW(0, WsSetProgressPos(h, 1)),
        CTLCIF_ROW(-1, WsGetProgressPos(h)),
        CTLCIF_ROW(0, WsSetProgressText(h, PROGRESS_TEXT_LEFT, text)),
        CTLCIF_ROW(0, WsSetProgressFGColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressBGColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressFGColorEx(h, 1, 2)),
        CTLCIF_ROW(0, WsSetProgressBGColorEx(h, 1, 2)),
        CTLCIF_ROW(0, WsSetProgressBorderColorEx(h, 1, 2)),
        CTLCIF_ROW(0, WsSetProgressLeftTextColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressCenterTextColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressCenterTextOutlineColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressRightTextColor(h, 1)),
        CTLCIF_ROW(0, WsSetProgressTextColor(h, PROGRESS_TEXT_RIGHT, 1, 2)),
        // Scroll bar.
        CTLCIF_ROW(0, WsSetScrollRange(h, 0, 10, 2, 10)),
        CTLCIF_ROW(0, WsGetScrollRange(h, &i1, &i2)),
        CTLCIF_ROW(0, WsSetScrollPos(h, 1)),
        CTLCIF_ROW(0, WsGetScrollPos(h)),
        CTLCIF_ROW(0, WsSetScrollDefaultColor(h)),
        CTLCIF_ROW(0, WsScrollFadeInEffect(h)),
        CTLCIF_ROW(0, WsScrollFadeOutEffect(h)),
        CTLCIF_ROW(0, WsScrollFadeOutTimerRelease(h)),
        CTLCIF_ROW(0, WsScrollReadBackground(h)),
        CTLCIF_ROW(0, WsScrollDrawBackground(h)),
        CTLCIF_ROW(0, WsSetScrollthumbPos(h, 0, 5)),
        CTLCIF_ROW(0, WsGetScrollthumbPos(h, &i1, &i2)),
        CTLCIF_ROW(0, WsSetScrollFadeInEffect(h, TRUE)),
        CTLCIF_ROW(0, WsSetScrollColor(h, 1)),
        // Tab.
        CTLCIF_ROW(0, WsGetTabItemHandle(h, TAB_MODE_MESSAGE)),
        CTLCIF_ROW(0, WsGetTabItemOrder(h, 0)),
        CTLCIF_ROW(0, WsReloadTabBackground(h)),
        CTLCIF_ROW(0, WsSetTabSoftKeyText(h, TAB_LEFT_SOFT_KEY, text)),
        CTLCIF_ROW(0, WsGetTabSoftKeyText(h, TAB_LEFT_SOFT_KEY, text)),
        CTLCIF_ROW(0, WsDrawTabSoftKey(h)),
        CTLCIF_ROW(0, WsAddTabItem(h, TAB_MODE_MESSAGE, h)),
        CTLCIF_ROW(0, WsSelectTabItem(h, TAB_MODE_MESSAGE)),
        CTLCIF_ROW(-1, WsGetSelectedTabItemMode(h)),
        CTLCIF_ROW(0, WsGetSelectedTabItemHandle(h)),
        CTLCIF_ROW(0, WsGetTabItemCount(h)),
        CTLCIF_ROW(0, WsDeleteTabItem(h, TAB_MODE_MESSAGE)),
        CTLCIF_ROW(0, WsDeleteAllTabItems(h)),
        // Functions without effect answer TRUE whatever the handle.
        CTLCIF_ROW(1, _WsSetSoftKeyIconColor(h, 1)),
        CTLCIF_ROW(1, WsGetSpinTitleFocus(h, text)),
        CTLCIF_ROW(1, WsSetSpinTitleFocus(h, text)),
        CTLCIF_ROW(1, WsShowTabSoftKey(h)),
    };
    // Clears the capture before the loop, so the check for an empty report list speaks of these
    // calls alone.
    capture::Reset();
    // The first three handles lead to no window, the fourth to a live one of another kind. EXPECT
    // rather than ASSERT lets the loop go on, so one run lists each failing row and handle.
    for (HWIN h : {(HWIN)-1, (HWIN)0, (HWIN)998, pSimple->GetHandle()})
      for (const CtlCifRefusal& row : rows)
        EXPECT_EQ(row.fn(h), row.failure) << row.call << " " << h;
    // Out values stay as they were.
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(i1, 7);
    EXPECT_EQ(i2, 7);
    // The quiet part of the refusal: a function that returns the right failure value but raises an
    // assertion report fails here.
    EXPECT_TRUE(capture::Reports().empty());
    WsCifDestroyLive(pSimple->GetHandle());
    done = true;
  });
  // Two separate conditions: the run has to stop for idleness, and the body has to have reached
  // its last line.
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Creation ---------------------------------------------------------------------------------

struct CtlCifCreator {
  // Must be the exact function name, since the expected failure line is built from it as well as
  // the trace text.
  const char* name;
  // Compared with GetWindowType, which catches a flat function that creates the wrong widget.
  INT32 windowType;
  // Arguments in order: parent, x, y, width, height.
  std::function<HWIN(HWIN, int, int, int, int)> byRect;
  // Arguments in order: parent, document, form, item. The widget takes its rectangle from that
  // item instead of from numbers.
  std::function<HWIN(HWIN, int, int, int)> byForm;
  // True makes the test try a form that gives an empty rectangle and expect -1. False skips that
  // step; it does not claim that the creation succeeds.
  bool refusesEmptyForm;
  // A creation the widget refuses (none: it refuses none but a failed
  // allocation).
  std::function<HWIN(HWIN)> refused;
};

// Wraps functions with different parameter lists in lambdas of one shape, so a single loop can
// test them all. The spin is left out because it takes no height and checks its own arguments; it
// has a separate test.
std::vector<CtlCifCreator> CtlCifCreators() {
  return {
      {"WsCreateButton", WINDOW_BUTTON,
       [](HWIN p, int x, int y, int w, int h) {
         // The last argument is the event map. The table passes none; listeners made from a map
         // are tested after the loop.
         return WsCreateButton(p, BUTTON_STYLE_NORMAL, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateButtonForm(p, BUTTON_STYLE_NORMAL, d, f, i, nullptr);
       },
       false,
       [](HWIN) { return WsCreateButton((HWIN)998, BUTTON_STYLE_NORMAL, 0, 0, 100, 30, nullptr); }},
      {"WsCreateCheck", WINDOW_CHECK,
       [](HWIN p, int x, int y, int w, int h) {
         return WsCreateCheck(p, CHECK_STYLE_NORMAL, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateCheckForm(p, CHECK_STYLE_NORMAL, d, f, i, nullptr);
       },
       true, [](HWIN p) { return WsCreateCheck(p, CHECK_STYLE_NORMAL, 0, 0, 0, 30, nullptr); }},
      {"WsCreateRadio", WINDOW_RADIO,
       [](HWIN p, int x, int y, int w, int h) {
         // The radio function takes one number more than the others, the button's ID. The widgets
         // are made one at a time here, so the same 3 serves each creation.
         return WsCreateRadio(p, RADIO_STYLE_NORMAL, 3, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateRadioForm(p, RADIO_STYLE_NORMAL, 3, d, f, i, nullptr);
       },
       true, [](HWIN p) { return WsCreateRadio(p, RADIO_STYLE_NORMAL, 3, 0, 0, 0, 30, nullptr); }},
      {"WsCreateSlide", WINDOW_SLIDE,
       [](HWIN p, int x, int y, int w, int h) { return WsCreateSlide(p, 0, x, y, w, h, nullptr); },
       [](HWIN p, int d, int f, int i) { return WsCreateSlideForm(p, 0, d, f, i, nullptr); }, false,
       nullptr},
      {"WsCreateProgress", WINDOW_PROGRESS,
       [](HWIN p, int x, int y, int w, int h) {
         return WsCreateProgress(p, PROGRESS_STYLE_NORMAL, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateProgressForm(p, PROGRESS_STYLE_NORMAL, d, f, i, nullptr);
       },
       false,
       [](HWIN p) { return WsCreateProgress(p, PROGRESS_STYLE_NORMAL, 0, 0, 0, 30, nullptr); }},
      {"WsCreateScroll", WINDOW_SCROLL,
       [](HWIN p, int x, int y, int w, int h) {
         return WsCreateScroll(p, SCROLL_STYLE_VERTICAL, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateScrollForm(p, SCROLL_STYLE_VERTICAL, d, f, i, nullptr);
       },
       false, nullptr},
      {"WsCreateTab", WINDOW_TAB,
       [](HWIN p, int x, int y, int w, int h) {
         return WsCreateTab(p, TAB_STYLE_NORMAL, x, y, w, h, nullptr);
       },
       [](HWIN p, int d, int f, int i) {
         return WsCreateTabForm(p, TAB_STYLE_NORMAL, d, f, i, nullptr);
       },
       true, [](HWIN p) { return WsCreateTab(p, TAB_STYLE_NORMAL, 0, 0, 0, 30, nullptr); }},
  };
}

// Takes each creator through up to four steps: by rectangle, by form, a refused creation and an
// empty form. The second half then follows the memory and the listeners of an event map.
TEST(CtlCif, CreateFunctionsMakeTheirWidgetByRectangleAndFormOrGiveMinusOneWithTheirLine) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = CtlCifNewMain();
    ASSERT_NE(hMain, -1);
    // What the widgets and the form look-up report for the refused cases.
    const auto expect = [] {
      // Four expressions cover the refusals of all creators, so the list need not be split by
      // widget. It is a lambda because it has to be repeated after each capture::Reset.
      capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
      capture::ExpectReports(ASSERTION_REQUIRE, "hWinParent");
      capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");
      capture::ExpectReports(ASSERTION_REQUIRE, "rectW > 0");
    };
    // This first call covers the creators that come before any Reset, and the steps that have none
    // of their own.
    expect();
    for (const CtlCifCreator& c : CtlCifCreators()) {
      // Adds the function's name to any failure in this pass; the checks below are the same for
      // each creator and would not tell them apart.
      SCOPED_TRACE(c.name);
      // By rectangle.
      const HWIN h = c.byRect(hMain, 10, 20, 100, 30);
      // A handle of -1 ends the body here, since the following lines look the window up and use
      // the pointer.
      ASSERT_NE(h, -1);
      const VEZU::CWmWindow* w = Mgr()->GetWindow(h);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->GetWindowType(), c.windowType);
      // The new window must hang directly under the parent that was passed in, in the
      // creation-order tree that CtlCifChildCount walks.
      EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h), hMain);
      EXPECT_EQ(w->GetWindowRect().x, 10);
      EXPECT_EQ(w->GetWindowRect().w, 100);
      // Each widget is destroyed before the next one is made, so the child count taken further
      // down is not raised by this step.
      WsCifDestroyLive(h);
      // In the main window's client item: the form bound to the widget.
      const HWIN hForm =
          c.byForm(hMain, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW, WS_SYSFORM_MAIN_CLIENT);
      ASSERT_NE(hForm, -1);
      EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
      // 240 is the width given to the main window, so the widget took its size from the client
      // item.
      EXPECT_EQ(Mgr()->GetWindow(hForm)->GetWindowRect().w, 240);
      WsCifDestroyLive(hForm);
      // A creation the widget refuses: no window, the function's line, -1.
      const int children = CtlCifChildCount(hMain);
      // A std::function made from nullptr is empty and tests false, which is how the slider and
      // scroll bar skip this step.
      if (c.refused) {
        // Without a fresh capture, lines from earlier creations could enter the count of exactly
        // one below.
        capture::Reset();
        expect();
        EXPECT_EQ(c.refused(hMain), -1);
        // For the check box the line sought is "WsCreateCheck: Create is failed!" with its
        // newline. It must appear once: zero means a silent failure, two a doubled report.
        EXPECT_EQ(WsLines(std::string(c.name) + ": Create is failed!\n").size(), 1u);
        // The returned -1 alone would not show a window left in the tree by a half-finished
        // creation; the unchanged count does.
        EXPECT_EQ(CtlCifChildCount(hMain), children);
      }
      // A form without that item gives an empty rectangle: a widget that
      // refuses it makes nothing and binds nothing.
      if (c.refusesEmptyForm) {
        // 99 goes in as the form number and FORM_LAYOUT as the item. The look-up's report about
        // iForm is among the expected ones, so it does not count as a failure here.
        EXPECT_EQ(c.byForm(hMain, WS_SYSTEM_FORM_MID, 99, FORM_LAYOUT), -1);
        EXPECT_EQ(CtlCifChildCount(hMain), children);
      }
    }
    // The listeners made from an event map: freed with a refused creation,
    // kept by a widget that is made.
    WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_RELEASED, nullptr},
                             {EV_TOUCH_PRESSED, EV_TOUCH_PRESSED, nullptr},
                             {0xFFFF, 0, nullptr}};
    capture::Reset();
    expect();
    // Taken after Reset and expect, so that whatever those two allocate is already in the
    // baseline.
    const int blocks = LiveHeapBlocks();
    // Three refusals with the same map: a check box of zero width, a button under a dead parent
    // and a spin of zero width. They fail on different conditions, and each must give its
    // listeners back.
    EXPECT_EQ(WsCreateCheck(hMain, CHECK_STYLE_NORMAL, 0, 0, 0, 30, map), -1);
    EXPECT_EQ(WsCreateButton((HWIN)998, BUTTON_STYLE_NORMAL, 0, 0, 100, 30, map), -1);
    EXPECT_EQ(WsCreateSpin(hMain, SPIN_STYLE_TITLE_LEFT, 0, 0, 0, map), -1);
    // Equal counts mean that none of the three refused creations kept a heap block.
    EXPECT_EQ(LiveHeapBlocks(), blocks);
    const HWIN hButton = WsCreateButton(hMain, BUTTON_STYLE_NORMAL, 0, 0, 100, 30, map);
    ASSERT_NE(hButton, -1);
    // The map holds one key entry and one touch entry before its 0xFFFF end mark. Asking for more
    // than one listener of each type means that a single listener is not enough to pass.
    EXPECT_GT(Mgr()->GetWindow(hButton)->GetListenerCount(LISTENER_TYPE_KEY), 1);
    EXPECT_GT(Mgr()->GetWindow(hButton)->GetListenerCount(LISTENER_TYPE_TOUCH), 1);
    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Covers what sets the spin apart: no height argument, a second class chosen by a style bit, and
// three argument checks of which only the first that fails may report.
TEST(CtlCif, SpinCreationChecksParentAndWidthInOrderAndTakesItsOwnHeight) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = CtlCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN h = WsCreateSpin(hMain, SPIN_STYLE_TITLE_LEFT, 5, 40, 200, nullptr);
    ASSERT_NE(h, -1);
    EXPECT_EQ(Mgr()->GetWindow(h)->GetWindowType(), WINDOW_SPIN);
    // The expected height is computed from the style and parent rather than written as a number,
    // so the test holds when the style's height changes.
    EXPECT_EQ(Mgr()->GetWindow(h)->GetWindowRect().h,
              CWsSpin::StyleHeight(hMain, SPIN_STYLE_TITLE_LEFT));
    WsCifDestroyLive(h);
    // The colour style makes a colour spin.
    const HWIN hColor =
        WsCreateSpin(hMain, SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_LEFT, 5, 40, 200, nullptr);
    // The window type would not be enough here; the cast checks the actual class, which the
    // colour-item functions depend on.
    EXPECT_NE(dynamic_cast<CWsSpinItemColor*>(Mgr()->GetWindow(hColor)), nullptr);
    WsCifDestroyLive(hColor);
    // In a form.
    const HWIN hForm = WsCreateSpinForm(hMain, SPIN_STYLE_TITLE_LEFT, WS_SYSTEM_FORM_MID,
                                        WS_SYSFORM_MAIN_WINDOW, WS_SYSFORM_MAIN_CLIENT, nullptr);
    ASSERT_NE(hForm, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    WsCifDestroyLive(hForm);

    struct Case {
      HWIN parent;
      int w;
      // The condition text the single report must carry; it identifies which check stopped the
      // creation.
      const char* expression;
      // An empty string means that the message is not compared, and that the report must come from
      // the spin's flat source file instead.
      const char* message;
    };
    const Case cases[] = {
        {(HWIN)998, 100, "__WsVerifyWindow(hWinParent)", "hWinParent = 998\n"},
        {hMain, -1, "!( rectW < WINDOWSET_WIDTH_MIN )", ""},
        {hMain, 0, "rectW > 0", ""},
    };
    // One baseline serves all cases, because a refused creation must not add a child.
    const int before = CtlCifChildCount(hMain);
    for (const Case& c : cases) {
      capture::Reset();
      // Only this case's expression is announced, so a report from one of the other checks is not
      // covered.
      capture::ExpectReports(ASSERTION_REQUIRE, c.expression);
      EXPECT_EQ(WsCreateSpin(c.parent, SPIN_STYLE_TITLE_LEFT, 0, 0, c.w, nullptr), -1)
          << c.expression;
      const std::vector<capture::Report> reports = capture::Reports();
      // Exactly one report proves the order. Width -1 breaks both width conditions but may report
      // only the minimum; width 0 passes the minimum and is stopped by "rectW > 0". ASSERT also
      // guards the reads of reports[0] below.
      ASSERT_EQ(reports.size(), 1u) << c.expression;
      EXPECT_EQ(reports[0].expression, c.expression);
      if (c.message[0] != 0) {
        EXPECT_EQ(reports[0].message, c.message);
      }
      if (c.message[0] == 0) {
        // Searches for the file name within the path, so the directory the sources were built from
        // does not matter.
        EXPECT_NE(reports[0].file.find("WsSpinCIF.cpp"), std::string::npos);
      }
      EXPECT_EQ(CtlCifChildCount(hMain), before);
    }
    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Behaviour through the handle ------------------------------------------------------------

TEST(CtlCif, ButtonCheckAndRadioFunctionsReachTheirWidget) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = CtlCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN hButton = WsCreateButton(hMain, BUTTON_STYLE_NORMAL, 0, 40, 100, 30, nullptr);
    const HWIN hCheck = WsCreateCheck(hMain, CHECK_STYLE_NORMAL, 0, 80, 100, 30, nullptr);
    ASSERT_NE(hButton, -1);
    ASSERT_NE(hCheck, -1);

    MCHAR text[BUTTON_TEXT_LENGTH] = {0};
    // The cast only drops const, because the function takes a plain MCHAR pointer.
    EXPECT_TRUE(WsSetButtonText(hButton, (MCHAR*)kCtlCifHello));
    EXPECT_TRUE(WsGetButtonText(hButton, text));
    EXPECT_TRUE(CtlCifSameText(text, kCtlCifHello));
    // Alignment comes back in the flat enum types.
    WsButtonAlignStyle ah = BUTTON_ALIGN_LEFT, av = BUTTON_ALIGN_TOP;
    // Right and bottom differ from the left and top the variables start with, so a getter that
    // reports success without writing is caught.
    EXPECT_TRUE(WsSetButtonAlign(hButton, BUTTON_ALIGN_RIGHT, BUTTON_ALIGN_BOTTOM));
    EXPECT_TRUE(WsGetButtonAlign(hButton, &ah, &av));
    EXPECT_EQ(ah, BUTTON_ALIGN_RIGHT);
    EXPECT_EQ(av, BUTTON_ALIGN_BOTTOM);
    EXPECT_TRUE(WsSetButtonBgStyle(hButton, BUTTON_BGSTYLE_USER_COLOR));
    EXPECT_EQ(WsGetButtonBgStyle(hButton), BUTTON_BGSTYLE_USER_COLOR);

    // A check box is a button too; its mark reads back through a pointer.
    BOOL b = 7;
    // The mark is set and then cleared, so neither answer can come from a fixed value; b starts at
    // 7 and has to become a real BOOL.
    EXPECT_TRUE(WsSetCheck(hCheck, TRUE));
    EXPECT_TRUE(WsGetCheck(hCheck, &b));
    EXPECT_EQ(b, TRUE);
    EXPECT_TRUE(WsSetCheck(hCheck, FALSE));
    EXPECT_TRUE(WsGetCheck(hCheck, &b));
    EXPECT_EQ(b, FALSE);
    // The handle is good here and only the out pointer is null; the function answers FALSE.
    EXPECT_FALSE(WsGetCheck(hCheck, nullptr));
    WsCheckAlignStyle ch = BUTTON_ALIGN_LEFT, cv = BUTTON_ALIGN_TOP;
    EXPECT_TRUE(WsSetCheckAlign(hCheck, BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE));
    EXPECT_TRUE(WsGetCheckAlign(hCheck, &ch, &cv));
    EXPECT_EQ(ch, BUTTON_ALIGN_CENTER);
    EXPECT_EQ(cv, BUTTON_ALIGN_MIDDLE);
    // A button is no check box.
    EXPECT_FALSE(WsSetCheck(hButton, TRUE));

    // Radio groups through the parent: the main window has no radio child yet.
    int selected = -5;
    // The same call succeeds further down once the radio buttons exist, so the missing children
    // are the only difference between the two answers.
    EXPECT_FALSE(WsSetRadioGroup(hMain, 1, 0, 2, 1));
    EXPECT_FALSE(WsGetSelectedRadioID(hMain, &selected));
    const HWIN hRadio[3] = {
        WsCreateRadio(hMain, RADIO_STYLE_NORMAL, 0, 0, 120, 100, 30, nullptr),
        WsCreateRadio(hMain, RADIO_STYLE_NORMAL, 1, 0, 160, 100, 30, nullptr),
        WsCreateRadio(hMain, RADIO_STYLE_NORMAL, 2, 0, 200, 100, 30, nullptr),
    };
    // The group calls below rely on all three buttons, with IDs 0, 1 and 2, being there.
    for (HWIN h : hRadio) ASSERT_NE(h, -1);
    EXPECT_TRUE(WsSetRadioGroup(hMain, 1, 0, 2, 1));
    EXPECT_TRUE(WsGetSelectedRadioID(hMain, &selected));
    // The value starts at -5, which is no button's ID, so 1 must have been written by the call.
    EXPECT_EQ(selected, 1);
    // Setting one button through its own handle has to change the group's answer: the selected ID
    // goes from 1 to 2.
    EXPECT_TRUE(WsSetRadio(hRadio[2], TRUE));
    EXPECT_TRUE(WsGetSelectedRadioID(hMain, &selected));
    EXPECT_EQ(selected, 2);
    BOOL sel = 7;
    EXPECT_TRUE(WsGetRadio(hRadio[1], &sel));
    // The other half of that change: the button with ID 1 has lost its mark, so the group keeps a
    // single selection.
    EXPECT_EQ(sel, FALSE);
    EXPECT_TRUE(WsDrawRadioGroup(hMain, 1));
    EXPECT_TRUE(WsShowRadioGroup(hMain, 1));
    // A radio button is no parent of radio buttons.
    EXPECT_FALSE(WsSetRadioGroup(hRadio[0], 1, 0, 2, 1));

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Puts a plain spin and a colour spin side by side, so the same item functions can be seen to
// succeed on one and refuse on the other.
TEST(CtlCif, SpinItemsAndColourItemsGoThroughTheRightSpinClass) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = CtlCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN hSpin = WsCreateSpin(hMain, SPIN_STYLE_TITLE_LEFT, 0, 40, 200, nullptr);
    const HWIN hColor =
        WsCreateSpin(hMain, SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_LEFT, 0, 100, 200, nullptr);
    ASSERT_NE(hSpin, -1);
    ASSERT_NE(hColor, -1);

    const MCHAR kOne[] = {'o', 'n', 'e', 0};
    const MCHAR kTwo[] = {'t', 'w', 'o', 0};
    EXPECT_TRUE(WsAddSpinTextItem(hSpin, (MCHAR*)kOne));
    EXPECT_TRUE(WsAddSpinTextItem(hSpin, (MCHAR*)kTwo));
    EXPECT_EQ(WsGetSpinItemCount(hSpin), 2);
    // Item indexes start at 0, so 1 is the second text, "two".
    EXPECT_TRUE(WsSelectSpinItem(hSpin, 1));
    EXPECT_EQ(WsGetSelectedSpinItemIndex(hSpin), 1);
    MCHAR text[SPIN_TEXT_SIZE] = {0};
    EXPECT_TRUE(WsGetSpinTextItem(hSpin, 0, text));
    EXPECT_TRUE(CtlCifSameText(text, kOne));
    int pos = -1;
    EXPECT_TRUE(WsGetSpinPositionByText(hSpin, (MCHAR*)kTwo, &pos));
    EXPECT_EQ(pos, 1);
    // Item colours: the widget keeps them as 32-bit numbers, the flat
    // interface answers 16-bit colours.
    COLOR c = 0;
    // The fill colour goes to item 1 and the text colour to item 0. Both read back into the same
    // variable, so the second getter must replace 0xF800 with 0x07E0 to pass.
    EXPECT_TRUE(WsSetSpinFillColorItem(hSpin, 1, 0xF800));
    EXPECT_TRUE(WsGetSpinFillColorItem(hSpin, 1, &c));
    EXPECT_EQ(c, 0xF800);
    EXPECT_TRUE(WsSetSpinTextColorItem(hSpin, 0, 0x07E0));
    EXPECT_TRUE(WsGetSpinTextColorItem(hSpin, 0, &c));
    EXPECT_EQ(c, 0x07E0);
    // An item the spin does not have: the spin's own report, the colour kept.
    capture::ExpectReports(ASSERTION_REQUIRE, "posItem < 0");
    // A fresh marker value, because the variable still holds the colour from the last successful
    // read. Index 9 is past the two items added.
    c = 0x1234;
    EXPECT_FALSE(WsGetSpinFillColorItem(hSpin, 9, &c));
    EXPECT_EQ(c, 0x1234);
    // Key state.
    EXPECT_TRUE(WsSetSpinLeftKeyPressed(hSpin, TRUE));
    EXPECT_TRUE(WsIsSpinLeftKeyPressed(hSpin));
    // Pressing left must not show as right: the two keys have separate states.
    EXPECT_FALSE(WsIsSpinRightKeyPressed(hSpin));

    // Colour items only on the colour spin.
    EXPECT_FALSE(WsAddSpinColorItem(hSpin, 0x001F));
    EXPECT_FALSE(WsInsertSpinColorItem(hSpin, 0, 0x001F));
    // The refused add and insert left the two text items as the only ones.
    EXPECT_EQ(WsGetSpinItemCount(hSpin), 2);
    EXPECT_TRUE(WsAddSpinColorItem(hColor, 0x001F));
    EXPECT_TRUE(WsAddSpinColorItem(hColor, 0xF800));
    // Inserting at 0 puts the new colour first, giving the order 0x07E0, 0x001F, 0xF800.
    EXPECT_TRUE(WsInsertSpinColorItem(hColor, 0, 0x07E0));
    EXPECT_EQ(WsGetSpinItemCount(hColor), 3);
    EXPECT_TRUE(WsSelectSpinItem(hColor, 0));
    // Checks position as well as colour: had the insert gone to the end, item 0 would still answer
    // 0x001F.
    EXPECT_EQ(WsGetSelectedSpinItemColor(hColor), 0x07E0);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Gives each of four widgets a short set-and-read round trip through its handle; the scroll bar
// part also switches the screen mode for a while.
TEST(CtlCif, SlideProgressScrollAndTabFunctionsReachTheirWidget) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = CtlCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN hSlide = WsCreateSlide(hMain, 0, 0, 40, 200, 40, nullptr);
    const HWIN hProgress = WsCreateProgress(hMain, PROGRESS_STYLE_NORMAL, 0, 90, 200, 20, nullptr);
    const HWIN hScroll = WsCreateScroll(hMain, SCROLL_STYLE_VERTICAL, 220, 40, 10, 200, nullptr);
    const HWIN hTab = WsCreateTab(hMain, TAB_STYLE_NORMAL, 0, 120, 240, 100, nullptr);
    for (HWIN h : {hSlide, hProgress, hScroll, hTab}) ASSERT_NE(h, -1);

    // Start values outside the ranges set below. The scroll bar part reuses them, where hi has to
    // change from 10 to 20.
    int lo = -1, hi = -1;
    EXPECT_TRUE(WsSetSlideRange(hSlide, 0, 10));
    EXPECT_TRUE(WsGetSlideRange(hSlide, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    EXPECT_TRUE(WsSetSlidePos(hSlide, 4));
    EXPECT_EQ(WsGetSlidePos(hSlide), 4);

    EXPECT_TRUE(WsSetProgressRange(hProgress, 0, 100));
    EXPECT_TRUE(WsSetProgressPos(hProgress, 10));
    EXPECT_EQ(WsGetProgressPos(hProgress), 10);
    // The step only sets the amount; the next call moves the bar by it, so position 10 with a step
    // of 5 gives 15. The effect is checked through the position, not through the return values.
    WsSetProgressStep(hProgress, 5);
    WsStepProgress(hProgress);
    EXPECT_EQ(WsGetProgressPos(hProgress), 15);

    EXPECT_TRUE(WsSetScrollRange(hScroll, 0, 20, 5, 20));
    EXPECT_TRUE(WsGetScrollRange(hScroll, &lo, &hi));
    EXPECT_EQ(hi, 20);
    EXPECT_TRUE(WsSetScrollPos(hScroll, 3));
    EXPECT_EQ(WsGetScrollPos(hScroll), 3);
    // The default colours: refused on a touch screen, the bar's own
    // answer otherwise.
    const ENUM_SCREENType mode = Mgr()->IsTouchScreen() ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL;
    Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
    EXPECT_FALSE(WsSetScrollDefaultColor(hScroll));
    Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
    CWsScrollControl* pScroll = dynamic_cast<CWsScrollControl*>(Mgr()->GetWindow(hScroll));
    ASSERT_NE(pScroll, nullptr);
    // The widget's own answer serves as the expected value, so the flat function only has to pass
    // it on. The colours themselves are not looked at.
    EXPECT_EQ(WsSetScrollDefaultColor(hScroll), pScroll->SetDefaultColor());
    Mgr()->SetScreenMode(mode);

    // The tab's item functions pass the tab's handle on.
    CWsSimple* pSub = CWsSimple::Create(hMain, 0, 0, 10, 10);
    // The tab item needs a window of its own; this plain one stands in for a page and is a child
    // of the main window.
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(WsGetTabItemCount(hTab), 0);
    EXPECT_TRUE(WsAddTabItem(hTab, TAB_MODE_MESSAGE, pSub->GetHandle()));
    EXPECT_EQ(WsGetTabItemCount(hTab), 1);
    // The item is found by its mode and must give back the very handle that was added.
    EXPECT_EQ(WsGetTabItemHandle(hTab, TAB_MODE_MESSAGE), pSub->GetHandle());
    EXPECT_TRUE(WsSelectTabItem(hTab, TAB_MODE_MESSAGE));
    EXPECT_EQ(WsGetSelectedTabItemMode(hTab), TAB_MODE_MESSAGE);
    // The count is followed from 0 to 1 and back to 0, so both adding and deleting are seen to
    // work on the same tab.
    EXPECT_TRUE(WsDeleteAllTabItems(hTab));
    EXPECT_EQ(WsGetTabItemCount(hTab), 0);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
