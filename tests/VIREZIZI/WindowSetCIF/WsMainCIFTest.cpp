// Tests of the main window's flat functions: every function's quiet
// refusal of a dead handle, of a window of another kind and (for the bar
// functions) of a main window without that bar; the create functions'
// size check, roots, screen byte, event map and forms; the display
// direction's range; the blending pair; the z-order look-ups with their
// caller lines; the title text and its DAM background rule, the slide
// speeds, the spin title, the soft keys and the indicator's style byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsRotate.h"
#include "CWsSimple.h"
#include "WsCifTestSupport.h"
#include "WsMainCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Every main window these tests make without a special create function comes from here: 240 by 320
// at the origin of SCREEN_0, under hDefaultMain and with no event map, so the style alone decides
// which bars it gets. A failed creation gives -1, which callers must rule out before they use the
// handle.
HWIN MainCifNewMain(INT32 style) {
  return WsCreateMainEx(hDefaultMain, 0, 0, 240, 320, style, SCREEN_0, nullptr);
}

// The cast gives null for a window of another kind. The tests use the result without checking it,
// so pass only the handle of a main window that is still alive.
CWsMain* MainCifObject(HWIN h) { return dynamic_cast<CWsMain*>(Mgr()->GetWindow(h)); }

// Spelled out unit by unit because an ordinary string literal has char elements, not MCHAR. The
// closing 0 is needed, as the tests read the text back up to its terminator. The tests cast the
// const away to pass it, so a setter must not write through the pointer.
const MCHAR kMainCifHello[] = {'H', 'e', 'l', 'l', 'o', 0};

// ---- Refusals --------------------------------------------------------------------------------

struct MainCifRefusal {
  // The source text of the call, printed when a row fails so that the function can be told from
  // the others in the table.
  const char* call;
  // Makes the call on the handle it is given. It returns long long so that flags, handles, enum
  // values and colours fit one table. The lambdas stored here refer to the test's local variables
  // and must not outlive them.
  std::function<long long(HWIN)> fn;
  // The answer that means refusal for this function. It is not 0 throughout: handle getters give
  // -1, and a few functions answer 1 or an enum value.
  long long failure;
  bool bar;  // works on a bar: a main window without bars refuses it too
};

// Turns one call into a table row. The call is written with h as its handle, which binds to the
// lambda's parameter, so the same row can be run on several windows. The commas inside the call's
// own parentheses do not split the macro's arguments, and #call keeps the call as it was typed.
#define MAINCIF_ROW(failure, bar, call)                            \
  MainCifRefusal {                                                 \
    #call, [&](HWIN h) { return WsCifNumber(call); }, failure, bar \
  }

// Runs a table of calls against handles that must be refused, then checks that no report was made
// and that the variables passed by pointer still hold their start values. A new flat function with
// such a refusal needs one row here.
TEST(MainCif, EveryFunctionRefusesADeadHandleAnotherKindAndAMissingBarQuietly) {
  // A failed ASSERT leaves only the lambda, not the test. This flag is set on the lambda's last
  // line, so the check after the run also catches a body that never started or stopped halfway.
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // The window of another kind: its handle is alive, so only a check of the window's type can
    // refuse it.
    CWsSimple* pSimple = CWsSimple::Create(hDefaultMain, 0, 0, 100, 80);
    ASSERT_NE(pSimple, nullptr);
    // This style asks for no title, soft-key or indicator bar, so the bar functions find a proper
    // main window but nothing to work on.
    const HWIN hBare = MainCifNewMain(MAIN_STYLE_NORMAL);
    ASSERT_NE(hBare, -1);
    // Start values that a refused getter must not touch. The 7 in b is neither TRUE nor FALSE, so
    // a getter that stored either one would be noticed.
    int i = 7;
    BOOL b = 7;
    COLOR c = 7;
    WsMainDisplayDirection d = MAIN_DISPLAY_DIRECTION_QWERTY;
    WsTitleAlignStyle ah = MAIN_TITLE_ALIGN_LEFT, av = MAIN_TITLE_ALIGN_TOP;
    WsSoftKeyAlignStyle sh = MAIN_SOFTKEY_ALIGN_LEFT, sv = MAIN_SOFTKEY_ALIGN_TOP;
    WmPoint p1 = {0, 0}, p2 = {0, 0};
    WmBitmap* pb1 = nullptr;
    WmBitmap* pb2 = nullptr;
    // Serves both as the text given to the setters and as the buffer given to the getters. It
    // starts as "x", so a getter that emptied or filled it would change text[0].
    MCHAR text[MAIN_TITLE_MAX] = {'x', 0};
    // The functions with a leading underscore take the caller's file and line as plain arguments.
    // The cast is there because they want a char pointer that is not const.
    char* f = (char*)"caller.cpp";
    // Rows share the same variables, so one check after the loop covers all getters that use a
    // given variable. The columns are the refusal answer, whether a bar is needed, and the call.
    const std::vector<MainCifRefusal> rows = {
        MAINCIF_ROW(0, false, WsInitializeMainDrawStatus(h)),
        MAINCIF_ROW(0, false, WsInitializeMainShowStatus(h)),
        MAINCIF_ROW(0, false, WsGetMainWindowShowStatus(h)),
        MAINCIF_ROW(0, false, WsSetMainDisplayDirection(h, 1)),
        MAINCIF_ROW(0, false, WsGetMainDisplayDirection(h, &i)),
        MAINCIF_ROW(0, false, WsGetMainLastShownDisplayDirection(h, &d)),
        MAINCIF_ROW(0, false, WsSetMainInitialDisplayDirection(h, MAIN_DISPLAY_DIRECTION_HOLD)),
        MAINCIF_ROW(0, false, WsHideMainSoftKey(h, TRUE)),
        MAINCIF_ROW(0, false, WsHideMainSoftkeyNontouchArea(h, TRUE)),
        MAINCIF_ROW(0, false, WsHasMainTitleBar(h)),
        MAINCIF_ROW(0, false, WsHasMainSoftKey(h)),
        MAINCIF_ROW(0, false, _WsDrawMainTitle(h, f, 1)),
        MAINCIF_ROW(0, false, _WsShowMainTitle(h, f, 1)),
        MAINCIF_ROW(0, false, _WsDrawMainSoftKey(h, f, 1)),
        MAINCIF_ROW(0, false, _WsShowMainSoftKey(h, f, 1)),
        MAINCIF_ROW(0, false, _WsDrawMainIndicator(h, f, 1)),
        MAINCIF_ROW(0, false, _WsShowMainIndicator(h, f, 1)),
        MAINCIF_ROW(0, false, WsSetMainExposeEvent(h, TRUE)),
        MAINCIF_ROW(0, false, WsGetMainExposeEvent(h, &b)),
        MAINCIF_ROW(0, false, WsSetMainAlphablendingMode(h, TRUE)),
        MAINCIF_ROW(0, false, WsGetMainAlphablendingMode(h, &b)),
        MAINCIF_ROW(0, false, WsSetMainTitleStyle(h, MAIN_STYLE_TITLE)),
        MAINCIF_ROW(0, false, WsGetMainTitleStyle(h)),
        MAINCIF_ROW(0, false, WsSetMainFadeEffect(h, TRUE)),
        MAINCIF_ROW(0, false, WsSetMainFadeEffectCallback(h, nullptr, nullptr)),
        MAINCIF_ROW(0, false, WsRegisterPopupWindow(h, 5)),
        MAINCIF_ROW(0, false, WsUnregisterPopupWindow(h, 5)),
        MAINCIF_ROW(0, false, WsSetSetupWizardStep(h, 1)),
        MAINCIF_ROW(0, false, WsGetSetupWizardStep(h)),
        MAINCIF_ROW(0, false, WsSetMainWindowClear(h, TRUE)),
        MAINCIF_ROW(1, false, WsSetMainTheme(h, TRUE)),
        MAINCIF_ROW(0, false, WsBlockMainGSensor(h, TRUE)),
        MAINCIF_ROW(0, false, WsSetMainRotateAutoDrawShow(h, TRUE)),
        MAINCIF_ROW(0, false, WsGetMainRotateAutoDrawShow(h)),
        // Title bar.
        MAINCIF_ROW(1, true, WsSetMainTitleText(h, text)),
        MAINCIF_ROW(1, true, WsGetMainTitleText(h, text)),
        MAINCIF_ROW(0, true, WsSetMainTitleTextOutline(h, TRUE)),
        MAINCIF_ROW(0, true, WsGetMainTitleTextOutline(h, &b)),
        MAINCIF_ROW(0, true, WsSetMainTitleTextAlign(h, ah, av)),
        MAINCIF_ROW(0, true, WsGetMainTitleTextAlign(h, &ah, &av)),
        MAINCIF_ROW(0, true, WsSetMainSlideSpeed(h, 100)),
        MAINCIF_ROW(0, true, WsIsMainTitleTouchEnabled(h)),
        MAINCIF_ROW(0, true, WsSetMainTitleTouchEnable(h, TRUE)),
        MAINCIF_ROW(0, true, WsSetMainTitleBitmap(h, nullptr)),
        MAINCIF_ROW(0, true, WsSetMainTitlePressedBitmap(h, nullptr)),
        MAINCIF_ROW(0, true, WsSetMainTitleBgBitmap(h, nullptr)),
        MAINCIF_ROW(0, true, WsGetMainTitleBgBitmap(h, &pb1)),
        MAINCIF_ROW(0, true, WsSetMainTitleBgColor(h, 1)),
        MAINCIF_ROW(0, true, WsGetMainTitleBgColor(h, &c)),
        MAINCIF_ROW(0, true, WsSetMainTitleTextColor(h, 1)),
        MAINCIF_ROW(0, true, WsGetMainTitleTextColor(h, &c)),
        MAINCIF_ROW(0, true, WsSetSpinTitleFocusState(h, TRUE)),
        MAINCIF_ROW(-1, true, WsGetMainTitleHandle(h)),
        // Soft-key bar.
        MAINCIF_ROW(0, true, WsSetNonBackSoftkey(h)),
        MAINCIF_ROW(WINDOW_STATE_SHOW, true, WsGetMainSoftKeyShowState(h)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyText(h, MAIN_LEFT_SOFT_KEY, text)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyText(h, MAIN_LEFT_SOFT_KEY, text)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyTextOutline(h, MAIN_LEFT_SOFT_KEY, TRUE, 1)),
        MAINCIF_ROW(0, true,
                    WsSetMainSoftKeyBitmap(h, MAIN_LEFT_SOFT_KEY, &p1, nullptr, &p2, nullptr)),
        MAINCIF_ROW(0, true, WsGetMainSoftkeyBitmap(h, MAIN_LEFT_SOFT_KEY, &p1, &pb1, &p2, &pb2)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyDisabledBitmap(h, MAIN_LEFT_SOFT_KEY, &p1, nullptr)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyDisabledBitmap(h, MAIN_LEFT_SOFT_KEY, &p1, &pb1)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyBgBitmap(h, nullptr)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyBgBitmap(h)),
        MAINCIF_ROW(0, true, WsSetDrawSoftkeyBorderLine(h, TRUE)),
        MAINCIF_ROW(0, true, WsGetDrawSoftkeyBorderLine(h)),
        MAINCIF_ROW(0, true, WsIsMainSoftKeyEnabled(h, MAIN_LEFT_SOFT_KEY)),
        MAINCIF_ROW(0, true, WsEnableMainSoftKey(h, MAIN_LEFT_SOFT_KEY, TRUE)),
        MAINCIF_ROW(0, true,
                    WsSetMainSoftKeyStyle(h, MAIN_LEFT_SOFT_KEY, MAIN_SOFTKEY_STYLE_POPUP)),
        MAINCIF_ROW(MAIN_SOFTKEY_STYLE_INVALID, true, WsGetMainSoftKeyStyle(h, MAIN_LEFT_SOFT_KEY)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyBgStyle(h, MAIN_SOFTKEY_BGSTYLE_COLOR)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyBgStyle(h)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyFontColor(h, 1)),
        MAINCIF_ROW(0, true, _WsSetMainSoftKeyIconColor(h, 1)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyAlign(h, MAIN_LEFT_SOFT_KEY, sh, sv)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyAlign(h, MAIN_LEFT_SOFT_KEY, &sh, &sv)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyBitmapAlign(h, MAIN_LEFT_SOFT_KEY, sh, sv)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyBitmapAlign(h, MAIN_LEFT_SOFT_KEY, &sh, &sv)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyBgColor(h, 1)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyBgColor(h, &c)),
        MAINCIF_ROW(0, true, WsGetMainSoftKeyUserState(h, MAIN_LEFT_SOFT_KEY)),
        MAINCIF_ROW(0, true, WsSetMainSoftKeyUserState(h, MAIN_LEFT_SOFT_KEY, 3)),
        MAINCIF_ROW(0, true, WsInitializeMainSoftkey(h)),
        MAINCIF_ROW(0, true, WsReshapeMainSoftkey(h, MAIN_LEFT_SOFT_KEY_ENABLE)),
        // Indicator bar.
        MAINCIF_ROW(0, true, WsSetMainIndicatorStyle(h, MAIN_INDICATOR_STATUS_NORMAL)),
        MAINCIF_ROW(0, true, WsGetMainIndicatorStyle(h)),
        MAINCIF_ROW(-1, true, WsGetMainIndicatorWindow(h)),
        MAINCIF_ROW(0, true, WsSetMainIndicatorBgColor(h, 1, 50)),
        MAINCIF_ROW(0, true, WsGetMainIndicatorBgColor(h, &c)),
        MAINCIF_ROW(0, true, WsSetMainIndicatorBgTransparent(h, TRUE)),
        MAINCIF_ROW(0, true, WsSetMainIndicatorBitmap(h, nullptr)),
        MAINCIF_ROW(0, true, WsGetMainIndicatorBitmap(h, &pb1)),
    };
    // Four bare numbers, then the live handle of the wrong kind.
    std::vector<HWIN> refused = {-1, 0, 998, 5000, pSimple->GetHandle()};
    // Starts the record afresh after the windows were made, so the check for no reports speaks for
    // the refused calls alone.
    capture::Reset();
    for (const MainCifRefusal& row : rows) {
      // A row without a bar runs five times, once for each handle. A bar row runs a sixth time on
      // the bare main window below.
      for (HWIN h : refused) EXPECT_EQ(row.fn(h), row.failure) << row.call << " on " << h;
      // The other rows must stay away from hBare: it is a valid target for them, so they would do
      // their work instead of refusing.
      if (row.bar) {
        EXPECT_EQ(row.fn(hBare), row.failure) << row.call << " on a bare main window";
      }
    }
    // Nothing was reported, and the out-arguments were left alone.
    EXPECT_TRUE(capture::Reports().empty());
    EXPECT_EQ(i, 7);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(d, MAIN_DISPLAY_DIRECTION_QWERTY);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(pb1, nullptr);
    WsCifDestroyLive(hBare);
    WsCifDestroyLive(pSimple->GetHandle());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

#undef MAINCIF_ROW

// ---- Creation -------------------------------------------------------------------------------

int gMainCifCreates = 0;
// Counts its calls in a variable at namespace scope, because a plain function in the event map
// cannot capture the test's locals. The test sets the counter to 0 just before the creation it
// watches.
BOOL MainCifOnCreate(WmState*, WmEvent*) {
  ++gMainCifCreates;
  return TRUE;
}

// Takes the create functions through bad sizes first, then through one good window for each kind
// of root, and last through forms, with and without a usable rectangle.
TEST(MainCif, CreationChecksTheSizeAndPlacesTheWindowUnderItsRoot) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // Announced before the first bad size is tried. The form calls near the end of this test raise
    // the same report again.
    capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
    // A size below 1 in either direction: reported once, nothing made.
    struct Size {
      int w, h;
    };
    // Each pair breaks one side only, two with zero and two with a negative number. A check that
    // looked at just the width would let 1 by 0 and 240 by -320 through.
    for (const Size s : {Size{1, 0}, Size{0, 1}, Size{-1, 5}, Size{240, -320}}) {
      // Cleared for each size, so the count below is three, one report for each create function,
      // and does not grow from round to round.
      capture::Reset();
      const std::vector<HWIN> made = {
          WsCreateMain(0, 0, s.w, s.h, MAIN_STYLE_NORMAL, SCREEN_0, nullptr),
          WsCreateMainEx(hDefaultMain, 0, 0, s.w, s.h, MAIN_STYLE_NORMAL, SCREEN_0, nullptr),
          WsCreatePriorMain(0, 0, s.w, s.h, MAIN_STYLE_NORMAL, SCREEN_0, nullptr)};
      for (HWIN h : made) EXPECT_EQ(h, -1) << s.w << " x " << s.h;
      const std::vector<capture::Report> reports = capture::Reports();
      // Must hold before the reports are looked at one by one: with an empty list the loop below
      // would pass without checking anything.
      ASSERT_EQ(reports.size(), 3u);
      for (const capture::Report& rep : reports) {
        EXPECT_EQ(rep.expression, "rectH > 0 && rectW > 0");
        // Only the file name is searched for, since the path in front of it can differ between
        // builds.
        EXPECT_NE(rep.file.find("WsMainCIF.cpp"), std::string::npos);
      }
    }

    // One pixel is enough; the map's creation callback hears the window.
    WmEventMapEntry map[] = {{EV_CREATE, EV_CREATE, MainCifOnCreate}, {0xFFFF, 0, nullptr}};
    gMainCifCreates = 0;
    // 1 by 1 is the smallest size that meets both halves of the check.
    const HWIN hTiny = WsCreateMain(3, 4, 1, 1, MAIN_STYLE_NORMAL, SCREEN_0, map);
    ASSERT_NE(hTiny, -1);
    EXPECT_EQ(gMainCifCreates, 1);
    EXPECT_EQ(Mgr()->GetWindow(hTiny)->GetWindowType(), WINDOW_MAIN);
    // This function takes no root argument, so the parent has to come from the screen: the current
    // application root of SCREEN_0.
    EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hTiny),
              Mgr()->GetCurrentAppRootWindow(SCREEN_0));

    // Under the given root, the screen taken from the argument's low byte.
    const HWIN hEx =
        WsCreateMainEx(hDefaultMain, 0, 0, 240, 320, MAIN_STYLE_TITLE, 0x100 | SCREEN_0, nullptr);
    ASSERT_NE(hEx, -1);
    EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hEx), hDefaultMain);
    // The bit 0x100 lies above the low byte, so 0x100 | SCREEN_0 must come out as plain SCREEN_0.
    // Without the masking the window would carry a screen number that is 0x100 too high.
    EXPECT_EQ(Mgr()->GetWindow(hEx)->GetDestinationScreen(), SCREEN_0);

    // A priority main window lives under the screen's priority root.
    const HWIN hPrior = WsCreatePriorMain(0, 0, 240, 320, MAIN_STYLE_NORMAL, SCREEN_0, nullptr);
    ASSERT_NE(hPrior, -1);
    EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hPrior),
              Mgr()->GetPriorRootWindow(SCREEN_0));

    // In a form: the form's rectangle on the screen, the form bound.
    const HWIN hForm = WsCreateMainExForm(hDefaultMain, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                          FORM_LAYOUT, MAIN_STYLE_NORMAL, SCREEN_0, nullptr);
    ASSERT_NE(hForm, -1);
    // No size was passed to the create function, so 240 and 320 can only have come from the form.
    EXPECT_EQ(Mgr()->GetWindow(hForm)->GetWindowRect().w, 240);
    EXPECT_EQ(Mgr()->GetWindow(hForm)->GetWindowRect().h, 320);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    // A form that gives no rectangle makes nothing and binds nothing.
    capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");
    // Drops the earlier size reports, so that the count of two below belongs to the two form
    // calls.
    capture::Reset();
    // Form number 99 is not in the table. The look-up reports that and gives no usable rectangle,
    // and the creation then fails its own size check as well. So each of the two calls adds one
    // size report, which makes two.
    EXPECT_EQ(
        WsCreateMainForm(WS_SYSTEM_FORM_MID, 99, FORM_LAYOUT, MAIN_STYLE_NORMAL, SCREEN_0, nullptr),
        -1);
    EXPECT_EQ(WsCreatePriorMainForm(WS_SYSTEM_FORM_MID, 99, FORM_LAYOUT, MAIN_STYLE_NORMAL,
                                    SCREEN_0, nullptr),
              -1);
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0").size(), 2u);

    // Destroyed in the reverse order of their creation.
    for (HWIN h : {hForm, hPrior, hEx, hTiny}) WsCifDestroyLive(h);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- The main window ---------------------------------------------------------------------

TEST(MainCif, DirectionBlendingFlagsAndLookUps) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // h1 must be made before h2: the sibling checks further down depend on that order.
    const HWIN h1 = MainCifNewMain(MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION);
    const HWIN h2 = MainCifNewMain(MAIN_STYLE_NORMAL);
    ASSERT_NE(h1, -1);
    ASSERT_NE(h2, -1);
    // Used to plant state and to look behind the flat functions. It is valid only until h1 is
    // destroyed at the end.
    CWsMain* pMain = MainCifObject(h1);

    // The direction's range: 12 passes, 13 and -1 leave the window as it is.
    int dir = -5;
    EXPECT_TRUE(WsSetMainDisplayDirection(h1, MAIN_DISPLAY_DIRECTION_HOLD));
    // The variable starts at -5, so finding HOLD in it proves that the getter wrote to it.
    EXPECT_TRUE(WsGetMainDisplayDirection(h1, &dir));
    EXPECT_EQ(dir, MAIN_DISPLAY_DIRECTION_HOLD);
    // 13 and -1 are the nearest values outside the range on either side. HOLD was stored just
    // before, so a refused call that still wrote something would show up.
    for (int bad : {13, -1, 255}) {
      EXPECT_FALSE(WsSetMainDisplayDirection(h1, bad)) << bad;
      EXPECT_EQ(pMain->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_HOLD) << bad;
    }
    EXPECT_TRUE(WsSetMainInitialDisplayDirection(h1, MAIN_DISPLAY_DIRECTION_HORIZONTAL));
    EXPECT_EQ(pMain->GetInitialDisplayDirection(), MAIN_DISPLAY_DIRECTION_HORIZONTAL);
    // The last shown direction is planted through the object. The variable read into starts at
    // another value, so a getter that stored nothing would fail the comparison.
    pMain->SetLastDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN);
    WsMainDisplayDirection last = MAIN_DISPLAY_DIRECTION_NONE;
    EXPECT_TRUE(WsGetMainLastShownDisplayDirection(h1, &last));
    EXPECT_EQ(last, MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN);

    // Blending: the setter changes nothing; the getter answers the flag as
    // its result and leaves the pointer alone.
    for (BOOL flag : {TRUE, FALSE}) {
      pMain->SetUseAlphablending(flag);
      // The setter is handed the opposite of the planted flag. With TRUE planted it gets FALSE,
      // the window still says TRUE, the getter returns TRUE and out stays 9. The second round does
      // the same with the values swapped, so a fixed answer could not pass both.
      EXPECT_TRUE(WsSetMainAlphablendingMode(h1, !flag));
      EXPECT_EQ(pMain->GetUseAlphablending(), flag);
      BOOL out = 9;
      EXPECT_EQ(WsGetMainAlphablendingMode(h1, &out), flag);
      EXPECT_EQ(out, 9);
    }

    // Flags reach the window.
    pMain->SetShowComplete(TRUE);
    EXPECT_TRUE(WsGetMainWindowShowStatus(h1));
    EXPECT_TRUE(WsInitializeMainShowStatus(h1));
    // The flag was seen as TRUE two lines up, so this FALSE is the work of the initialize call and
    // not a start value. The draw status below is checked in the same way.
    EXPECT_FALSE(WsGetMainWindowShowStatus(h1));
    pMain->SetFirstDrawn(TRUE);
    EXPECT_TRUE(WsInitializeMainDrawStatus(h1));
    EXPECT_FALSE(pMain->GetFirstDrawn());
    EXPECT_TRUE(WsSetMainTheme(h1, FALSE));
    EXPECT_FALSE(pMain->GetMainThemeBgEnable());
    EXPECT_TRUE(WsBlockMainGSensor(h1, TRUE));
    EXPECT_TRUE(pMain->GetBlockGSensor());
    EXPECT_TRUE(WsSetMainRotateAutoDrawShow(h1, FALSE));
    EXPECT_FALSE(WsGetMainRotateAutoDrawShow(h1));
    // Starts as TRUE so that the FALSE below must have been written. Unlike the blending getter,
    // this one answers success as its result and hands the flag back through the pointer.
    BOOL expose = TRUE;
    EXPECT_TRUE(WsSetMainExposeEvent(h1, FALSE));
    EXPECT_TRUE(WsGetMainExposeEvent(h1, &expose));
    EXPECT_FALSE(expose);
    // 77 is just a number, not the result of a create call. It lands at index 0 of the list, and
    // unregistering it brings the count back to 0.
    EXPECT_TRUE(WsRegisterPopupWindow(h1, 77));
    EXPECT_EQ(pMain->GetRegisteredPopup(0), 77);
    EXPECT_TRUE(WsUnregisterPopupWindow(h1, 77));
    EXPECT_EQ(pMain->GetRegisteredPopupCount(), 0);

    // The main window of a window: itself, the owner of a child and of a
    // child's child; no window gives -1 without a report.
    CWsSimple* pChild = CWsSimple::Create(h1, 0, 40, 240, 100);
    ASSERT_NE(pChild, nullptr);
    // Puts two steps between this window and h1, so looking at the direct parent alone would not
    // find the main window.
    CWsSimple* pGrandChild = CWsSimple::Create(pChild->GetHandle(), 0, 0, 100, 50);
    ASSERT_NE(pGrandChild, nullptr);
    // Clears the record so that the two failing look-ups below can be shown to report nothing.
    capture::Reset();
    EXPECT_EQ(WsGetMainWindow(h1), h1);
    EXPECT_EQ(WsGetMainWindow(pChild->GetHandle()), h1);
    EXPECT_EQ(WsGetMainWindow(pGrandChild->GetHandle()), h1);
    EXPECT_EQ(WsGetMainWindow(998), -1);
    EXPECT_EQ(WsGetMainWindow(-1), -1);
    EXPECT_TRUE(capture::Reports().empty());

    // Siblings in the root's creation tree (the newest first).
    EXPECT_EQ(WsGetPrevSiblingByMainWindow(h1), h2);
    // The list runs h2, then h1. So h1 follows h2, and nothing follows h1, which gives -1.
    EXPECT_EQ(WsGetNextSiblingByMainWindow(h2), h1);
    EXPECT_EQ(WsGetNextSiblingByMainWindow(h1), -1);

    // The topmost look-ups: a shown priority main window counts only when
    // asked for; each logs its caller's file and line.
    EXPECT_TRUE(Mgr()->_DrawWindow(h2, TRUE, __FILE__, __LINE__));
    // h1 is never shown in this test, which leaves h2 as the shown main window under the ordinary
    // root.
    EXPECT_TRUE(Mgr()->ShowWindow(h2));
    const HWIN hPrior = WsCreatePriorMain(0, 0, 240, 320, MAIN_STYLE_POPUP, SCREEN_0, nullptr);
    ASSERT_NE(hPrior, -1);
    EXPECT_TRUE(Mgr()->_DrawWindow(hPrior, TRUE, __FILE__, __LINE__));
    EXPECT_TRUE(Mgr()->ShowWindow(hPrior));
    // The prefix stops before the line number, so the log checks keep working when lines of this
    // test move.
    const std::string at = std::string("(file ") + __FILE__ + ", line ";
    EXPECT_EQ(WsGetTopmostMainWindowByZOrder(SCREEN_0), hPrior);
    EXPECT_EQ(WsLines("_WsGetTopmostMainWindowByZOrder is called by " + at).size(), 1u);
    // Skips hPrior although it lies on top, and gives h2.
    EXPECT_EQ(WsGetTopmostVisibleMainWindowByZOrder(SCREEN_0), h2);
    // The count goes from 1 to 2 because both look-ups log the same underlying function name. The
    // application look-up below logs a name of its own and so starts at 1. Another call to one of
    // these look-ups in this test would shift the counts.
    EXPECT_EQ(WsLines("_WsGetTopmostMainWindowByZOrder is called by " + at).size(), 2u);
    EXPECT_EQ(WsGetTopmostAppMainWindowByZOrder(SCREEN_0), h2);
    EXPECT_EQ(WsLines("_WsGetTopmostAppMainWindowByZOrder is called by " + at).size(), 1u);
    WsIndicateMainPhoneStatus(SCREEN_0, PS_RSSI);
    // The log line is all that is checked for this call.
    EXPECT_EQ(WsLines("_WsIndicateMainPhoneStatus is called by " + at).size(), 1u);

    // Functions that ignore the handle, and those that do nothing.
    EXPECT_EQ(WsIsMainFaceUpDown(-1), CWsRotate::IsGSensorFaceUpDown());
    EXPECT_EQ(WsGetMainShapeconfig(-1, WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH, WS_SCREEN_MODE_1),
              CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH,
                                                         WS_SCREEN_MODE_1));
    // Answers -1 even for a live main window, while the calls below answer TRUE even for the
    // handle -1. Their results therefore say nothing about the window.
    EXPECT_EQ(WsGetMainSecIndicatorWindow(h1), -1);
    EXPECT_TRUE(WsSetMainSecIndicatorBmpColor(-1, 0));
    EXPECT_TRUE(WsSetMainSecIndicatorBitmap(-1, nullptr));
    EXPECT_TRUE(WsGetMainSecIndicatorBitmap(-1, nullptr));
    EXPECT_TRUE(WsSetMainUpdateAfterRotation(-1, TRUE));
    EXPECT_TRUE(WsGetMainUpdateAfterRotation(-1));

    WsCifDestroyLive(hPrior);
    WsCifDestroyLive(h2);
    WsCifDestroyLive(h1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Title bar ---------------------------------------------------------------------------

TEST(MainCif, TitleTextSlideSpeedsAndTheSpinTitle) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hTitle = MainCifNewMain(MAIN_STYLE_TITLE);
    ASSERT_NE(hTitle, -1);
    // The title object is fetched so that later checks can read the label directly and not only
    // through the flat getters.
    CWsMainTitle* pTitle = MainCifObject(hTitle)->GetMainTitleWindow();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(WsGetMainTitleHandle(hTitle), pTitle->GetHandle());

    MCHAR out[MAIN_TITLE_MAX] = {0};
    EXPECT_TRUE(WsSetMainTitleText(hTitle, (MCHAR*)kMainCifHello));
    EXPECT_TRUE(WsGetMainTitleText(hTitle, out));
    // The buffer is read as 16-bit units up to the terminating zero, so this comparison needs
    // MCHAR to be 16 bits wide.
    EXPECT_EQ(std::u16string((const char16_t*)out), u"Hello");

    // Slide speeds: three as they are, 300 as 200, the rest refused.
    struct Speed {
      int given;
      BOOL ok;
      // The speed the label must hold after the call, whether the call was accepted or refused.
      int kept;
    };
    // The order of the rows matters, because they all act on the same label. The row for 300
    // leaves 200 behind, and each refused row after it must still find 200. Passing 200 itself is
    // refused, although it is the value that 300 is stored as.
    for (const Speed s : {Speed{50, TRUE, 50}, Speed{100, TRUE, 100}, Speed{150, TRUE, 150},
                          Speed{300, TRUE, 200}, Speed{200, FALSE, 200}, Speed{0, FALSE, 200},
                          Speed{-50, FALSE, 200}, Speed{250, FALSE, 200}}) {
      EXPECT_EQ(WsSetMainSlideSpeed(hTitle, s.given), s.ok) << s.given;
      EXPECT_EQ(pTitle->GetTextLabel()->GetSlideSpeed(), s.kept) << s.given;
    }

    // Both variables start at values other than the ones set below, so the getter has to fill in
    // each of them.
    WsTitleAlignStyle ah = MAIN_TITLE_ALIGN_CENTER, av = MAIN_TITLE_ALIGN_MIDDLE;
    EXPECT_TRUE(WsSetMainTitleTextAlign(hTitle, MAIN_TITLE_ALIGN_RIGHT, MAIN_TITLE_ALIGN_BOTTOM));
    EXPECT_TRUE(WsGetMainTitleTextAlign(hTitle, &ah, &av));
    EXPECT_EQ(ah, MAIN_TITLE_ALIGN_RIGHT);
    EXPECT_EQ(av, MAIN_TITLE_ALIGN_BOTTOM);
    EXPECT_TRUE(WsSetMainTitleTouchEnable(hTitle, FALSE));
    // Touch is switched off and on again, so both answers are seen and neither can be a fixed
    // result.
    EXPECT_FALSE(WsIsMainTitleTouchEnabled(hTitle));
    EXPECT_TRUE(WsSetMainTitleTouchEnable(hTitle, TRUE));
    EXPECT_TRUE(WsIsMainTitleTouchEnabled(hTitle));
    // Not a spin title: refused.
    EXPECT_FALSE(WsSetSpinTitleFocusState(hTitle, TRUE));

    // A spin title takes the focus state.
    const HWIN hSpin = MainCifNewMain(MAIN_STYLE_SPIN_TITLE);
    ASSERT_NE(hSpin, -1);
    // The cast succeeds only if the style produced a title of the spin class, which is what the
    // focus-state function needs.
    auto* pSpin = dynamic_cast<CWsSpinMainTitle*>(MainCifObject(hSpin)->GetMainTitleWindow());
    ASSERT_NE(pSpin, nullptr);
    EXPECT_TRUE(WsSetSpinTitleFocusState(hSpin, TRUE));
    EXPECT_TRUE(pSpin->GetSpinTitleFocusState());

    // A DAM-background main window keeps its title: TRUE, logged, unchanged.
    const HWIN hDam = MainCifNewMain(MAIN_STYLE_TITLE | MAIN_STYLE_DAM_BG);
    ASSERT_NE(hDam, -1);
    CWsMainTitle* pDamTitle = MainCifObject(hDam)->GetMainTitleWindow();
    ASSERT_NE(pDamTitle, nullptr);
    MCHAR before[MAIN_TITLE_MAX] = {0};
    // The text is read from the title itself instead of being assumed, so the comparison below
    // holds whatever a new title starts with.
    pDamTitle->GetText(before);
    // TRUE here does not mean that the text was set. A caller can tell the difference only by
    // reading the title or the log.
    EXPECT_TRUE(WsSetMainTitleText(hDam, (MCHAR*)kMainCifHello));
    MCHAR after[MAIN_TITLE_MAX] = {0};
    pDamTitle->GetText(after);
    EXPECT_EQ(std::u16string((const char16_t*)after), std::u16string((const char16_t*)before));
    // The whole line is matched, with the window's handle in it, so the wording and the line end
    // are part of what this test fixes.
    EXPECT_EQ(WsLines("WsSetMainTitleText: (hWin : " + std::to_string(hDam) +
                      ") : return w/o setting title when main style is MAIN_STYLE_DAM_BG.\n")
                  .size(),
              1u);

    for (HWIN h : {hDam, hSpin, hTitle}) WsCifDestroyLive(h);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Soft-key and indicator bars -----------------------------------------------------------

TEST(MainCif, SoftKeysAndTheIndicatorStyleByte) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // Both bars are needed: the first half of the test works on the soft keys and the second half
    // on the indicator.
    const HWIN h = MainCifNewMain(MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR);
    ASSERT_NE(h, -1);
    CWsMain* pMain = MainCifObject(h);

    // Soft-key text round trip, at most a button's text back.
    MCHAR out[BUTTON_TEXT_LENGTH + 4];
    // Fills the buffer, including its four spare units, with a mark that the text does not
    // contain.
    for (MCHAR& ch : out) ch = 'z';
    EXPECT_TRUE(WsSetMainSoftKeyText(h, MAIN_LEFT_SOFT_KEY, (MCHAR*)kMainCifHello));
    EXPECT_TRUE(WsGetMainSoftKeyText(h, MAIN_LEFT_SOFT_KEY, out));
    EXPECT_EQ(std::u16string((const char16_t*)out), u"Hello");
    // This is the first unit past a button's text. If it is still 'z', the getter did not write to
    // it, so a buffer of BUTTON_TEXT_LENGTH units would have been enough here.
    EXPECT_EQ(out[BUTTON_TEXT_LENGTH], 'z');

    EXPECT_TRUE(WsSetMainSoftKeyStyle(h, MAIN_MID_SOFT_KEY, MAIN_SOFTKEY_STYLE_POPUP));
    EXPECT_EQ(WsGetMainSoftKeyStyle(h, MAIN_MID_SOFT_KEY), MAIN_SOFTKEY_STYLE_POPUP);
    // The number is the caller's own, stored for one key and given back as it is.
    EXPECT_TRUE(WsSetMainSoftKeyUserState(h, MAIN_RIGHT_SOFT_KEY, 42));
    EXPECT_EQ(WsGetMainSoftKeyUserState(h, MAIN_RIGHT_SOFT_KEY), 42);

    // The default layout enables every key again.
    EXPECT_TRUE(WsEnableMainSoftKey(h, MAIN_LEFT_SOFT_KEY, FALSE));
    // Confirms that the key is really off, so that the TRUE after the default layout is a change
    // made by that call.
    EXPECT_FALSE(WsIsMainSoftKeyEnabled(h, MAIN_LEFT_SOFT_KEY));
    EXPECT_TRUE(WsInitializeMainSoftkey(h));
    EXPECT_TRUE(WsIsMainSoftKeyEnabled(h, MAIN_LEFT_SOFT_KEY));
    EXPECT_TRUE(WsSetNonBackSoftkey(h));
    EXPECT_FALSE(pMain->GetMainSoftkeyWindow()->GetBackSoftkeyVisible());

    // The indicator: its handle, and its style's low byte read as signed.
    CWsIndicator* pBar = pMain->GetIndicatorWindow();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(WsGetMainIndicatorWindow(h), pBar->GetHandle());
    // Masking with 0xFF and reading a signed byte agree only while the low byte is below 0x80, as
    // it must be for the style a new bar starts with.
    EXPECT_EQ(WsGetMainIndicatorStyle(h), pBar->GetWindowStyle() & 0xFF);
    // The value is stored whole, so the bar holds 0x1FE. The getter takes the low byte 0xFE, which
    // is 254, and as a signed byte that is 254 - 256 = -2. The cast is needed because 0x1FE is
    // passed where an enum is expected.
    EXPECT_TRUE(WsSetMainIndicatorStyle(h, (WsIndicatorStyle)0x1FE));
    EXPECT_EQ(pBar->GetWindowStyle(), 0x1FE);
    EXPECT_EQ(WsGetMainIndicatorStyle(h), -2);
    EXPECT_TRUE(WsSetMainIndicatorStyle(h, MAIN_INDICATOR_STATUS_OVERLAY));
    EXPECT_EQ(WsGetMainIndicatorStyle(h), MAIN_INDICATOR_STATUS_OVERLAY);
    COLOR c = 0;
    EXPECT_TRUE(WsGetMainIndicatorBgColor(h, &c));
    // The expected colour is read from the bar, so this check does not depend on which colour the
    // bar starts with.
    EXPECT_EQ(c, pBar->GetBgColor());

    WsCifDestroyLive(h);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
