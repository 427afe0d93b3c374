// Tests of the flat functions of labels, tool bars, the indicator bar and
// touch keypads: every function's quiet refusal of a dead handle and of a
// window of another kind (and the page-label functions' refusal of a plain
// label), with its own failure value; the functions that do nothing and
// answer TRUE; the label's creation by style (page label or label) and the
// pictures chosen by the style bit; the failed creation in a form; the
// text height; readers through pointers; tool bar and keypad creation with
// their failure answers; the indicator's icon colours and overlay label.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "CWsSimple.h"
#include "WsCifTestSupport.h"
#include "WsIndicatorCIF.h"
#include "WsKeypadCIF.h"
#include "WsLabelCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"
#include "WsToolBarCIF.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Makes a main window of 240 by 320 on the default main and turns a null result into -1, so that
// the tests below can check it like the result of the flat creation functions.
HWIN LabelCifNewMain(INT32 style) {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, style, 0, 0, 240, 320);
  return m != nullptr ? m->GetHandle() : -1;
}

// Twenty-five characters and a terminator: the last letter is at index 24 and the terminator at
// index 25. The reader test relies on both numbers, and the four spaces give the wrapping test
// places to break the line.
const MCHAR kLabelCifText[] = {'T', 'h', 'e', ' ', 'q', 'u', 'i', 'c', 'k', ' ', 'b', 'r', 'o',
                               'w', 'n', ' ', 'f', 'o', 'x', ' ', 'j', 'u', 'm', 'p', 's', 0};

// ---- Refusals --------------------------------------------------------------------------------

struct LabelCifRefusal {
  // The source text of the call, printed with the handle when a row fails. All rows run from one
  // loop, so without it a failure would not tell which function answered wrongly.
  const char* call;
  // Runs the call on the handle passed in. The closure refers to the test's local variables
  // instead of copying them, so a row must not be used after those variables are gone.
  std::function<long long(HWIN)> fn;
  // The expected answer, widened to one number type so that BOOL, handle, count and enum results
  // fit in the same table.
  long long failure;
};

// Builds one row from a call written as plain code: the # operator keeps its text, and the lambda
// makes it runnable. The lambda's parameter is called h, so the call must spell its handle as h.
// Commas inside the call's own parentheses do not split the macro's arguments. Since [&] captures
// by reference, the out variables the calls point at are the test's own and can be checked after
// the loop.
#define LABELCIF_ROW(failure, call)                           \
  LabelCifRefusal {                                           \
    #call, [&](HWIN h) { return WsCifNumber(call); }, failure \
  }

// Runs one table of calls over several unsuitable handles, then checks three things: the returned
// value of each call, the untouched out variables, and the absence of reports. A new flat function
// of this family that refuses quietly needs only one more row.
TEST(LabelCif, EveryFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  // An ASSERT inside the lambda returns from the lambda only, not from the test. The flag is set
  // on the last line of the body, so the check after the run notices a body that stopped early.
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // The live window of another kind: it is neither a label, a tool bar, a keypad nor a main
    // window, so the rows for these kinds must refuse it although its handle is valid.
    CWsSimple* pSimple = CWsSimple::Create(hDefaultMain, 0, 0, 100, 80);
    ASSERT_NE(pSimple, nullptr);
    // The out variables start at 7, a value a reader would hardly write by itself; a reader that
    // clears its result before refusing the handle would leave 0 and be noticed.
    int i = 7;
    BOOL b = 7;
    COLOR c = 7;
    UINT8 u1 = 7, u2 = 7, u3 = 7, u4 = 7;
    // Four different numbers, so that a changed member shows. The rectangle also serves as an
    // input argument in several rows.
    WmRect rc = {1, 2, 3, 4};
    WmPoint pt = {5, 6};
    WmBitmap* pb = nullptr;
    WsLabelAlignStyle ah = LABEL_ALIGN_LEFT, av = LABEL_ALIGN_TOP;
    WsLabelSlideStyle ss = LABEL_SLIDE_STYLE_SLIDE;
    WsLabelSlideStartPos sp = LABEL_SLIDE_START_RIGHT;
    // Used both as input text and as the buffer of the text readers. It begins as a one-character
    // string, and the size leaves room should a reader write into it.
    MCHAR text[160] = {'x', 0};
    const std::vector<LabelCifRefusal> rows = {
        // Label.
        LABELCIF_ROW(0, WsSetLabelText(h, text)),
        LABELCIF_ROW(0, WsGetLabelText(h, text)),
        LABELCIF_ROW(0, WsGetLabelStrncpy(h, text, 4)),
        LABELCIF_ROW(-1, WsGetLabelTextHandle(h)),
        LABELCIF_ROW(0, WsGetLabelTextLength(h)),
        LABELCIF_ROW(0, WsGetLabelTextPosition(h, &rc)),
        LABELCIF_ROW(0, WsSetLabelTitle(h, text)),
        LABELCIF_ROW(0, WsGetLabelTitle(h, text)),
        LABELCIF_ROW(0, WsSetLabelBitmap(h, &pt, nullptr)),
        LABELCIF_ROW(0, WsGetLabelBitmap(h, &pt, &pb)),
        LABELCIF_ROW(0, WsSetLabelBgBitmap(h, nullptr)),
        LABELCIF_ROW(0, WsGetLabelBgBitmap(h, &pb)),
        LABELCIF_ROW(0, WsSetLabelSecondBgBitmap(h, nullptr)),
        LABELCIF_ROW(0, WsGetLabelSecondBgBitmap(h, &pb)),
        LABELCIF_ROW(0, WsSetLabelAutoWrap(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelAutoWrap(h, &b)),
        LABELCIF_ROW(0, WsSetLabelWordWrap(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelWordWrap(h, &b)),
        LABELCIF_ROW(0, WsSetLabelAlign(h, LABEL_ALIGN_LEFT, LABEL_ALIGN_TOP)),
        LABELCIF_ROW(0, WsGetLabelAlign(h, &ah, &av)),
        LABELCIF_ROW(0, WsSetLabelSlide(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelSlide(h, &b)),
        LABELCIF_ROW(0, WsSetLabelSlideSpeed(h, 100)),
        LABELCIF_ROW(0, WsGetLabelSlideSpeed(h, &i)),
        LABELCIF_ROW(0, WsSetLabelSlideStyle(h, LABEL_SLIDE_STYLE_SLIDE)),
        LABELCIF_ROW(0, WsGetLabelSlideStyle(h, &ss)),
        LABELCIF_ROW(0, WsSetLabelSlideDirection(h, 1)),
        LABELCIF_ROW(0, WsGetLabelSlideDirection(h, &i)),
        LABELCIF_ROW(0, WsSetLabelShortTextSlide(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelShortTextSlide(h, &b)),
        LABELCIF_ROW(0, WsSetLabelSlideClippingText(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelSlideClippingText(h, &b)),
        LABELCIF_ROW(0, WsSetLabelSlideStartPosition(h, LABEL_SLIDE_START_RIGHT)),
        LABELCIF_ROW(0, WsGetLabelSlideStartPosition(h, &sp)),
        LABELCIF_ROW(0, WsSetLabelSlideCount(h, 2)),
        LABELCIF_ROW(0, WsGetLabelSlideCount(h, &i)),
        LABELCIF_ROW(0, WsSetLabelKeepSlidePosition(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelKeepSlidePosition(h, &b)),
        LABELCIF_ROW(0, WsSetLabelOutlineFont(h, TRUE)),
        LABELCIF_ROW(0, WsGetLabelOutlineFont(h, &b)),
        LABELCIF_ROW(0, WsSetLabelOutlineFontColor(h, 1)),
        LABELCIF_ROW(0, WsGetLabelOutlineFontColor(h, &c)),
        LABELCIF_ROW(0, WsSetLabelBitmapToTitleInnerRect(h, nullptr)),
        LABELCIF_ROW(0, WsGetLabelBitmapFromTitleInnerRect(h, &pb)),
        LABELCIF_ROW(0, WsAddLabelPageItem(h, nullptr, text, rc, pt, 1, 0)),
        LABELCIF_ROW(0, WsIsLabelDisplayedAtStartPosition(h)),
        LABELCIF_ROW(0, WsIsLabelDisplayedAtEndPosition(h)),
        LABELCIF_ROW(0, WsDeleteAllLabelPageItem(h)),
        LABELCIF_ROW(0, WsSetLabelBgTransparent(h, TRUE)),
        LABELCIF_ROW(0, WsSetLabelScrollGap(h, 100, 10)),
        LABELCIF_ROW(0, WsSetLabelBorderFlag(h, LABEL_BORDER_ALL)),
        LABELCIF_ROW(0, WsGetLabelBorderFlag(h, &u1)),
        LABELCIF_ROW(0, WsSetLabelBgColorOneLineStyle(h, 1, 2)),
        LABELCIF_ROW(0, WsSetLabelBorderGap(h, 2)),
        LABELCIF_ROW(0, WsSetLabelBorderGapEx(h, 1, 2, 3, 4)),
        LABELCIF_ROW(0, WsGetLabelBorderGap(h, &u1, &u2, &u3, &u4)),
        LABELCIF_ROW(0, WsGetLabelOverlayText(h, &rc, text)),
        LABELCIF_ROW(0, WsSetLabelOverlayText(h, rc, text)),
        LABELCIF_ROW(0, WsSetLabelTouchSound(h, TRUE)),
        LABELCIF_ROW(0, WsSetLabelInnerBgColorOneLineStyle(h, 1, 2, 3, 4)),
        LABELCIF_ROW(0, WsSetLabelBitmapOpacityLevel(h, 50)),
        LABELCIF_ROW(0, WsSetLabelColorFocusedStyle(h, 1, 2, 3)),
        LABELCIF_ROW(0, WsSetLabelColorNoFocusedStyle(h, 1, 2, 3)),
        // Tool bar.
        LABELCIF_ROW(0, WsActivateToolBar(h, TRUE)),
        LABELCIF_ROW(0, WsIsActiveToolBar(h)),
        LABELCIF_ROW(
            0, WsAddToolBarItem(h, TOOLBAR_ITEM_MESSAGES, h, TRUE, nullptr, nullptr, nullptr)),
        LABELCIF_ROW(0, WsSetToolBarItemSubWindow(h, TOOLBAR_ITEM_MESSAGES, h)),
        LABELCIF_ROW(0, WsSetToolBarItemFocusWindow(h, TOOLBAR_ITEM_MESSAGES, h)),
        LABELCIF_ROW(0,
                     WsSetToolBarItemIconBitmap(h, TOOLBAR_ITEM_MESSAGES, TOOLBAR_NORMAL, nullptr)),
        LABELCIF_ROW(0, WsSelectToolBarItem(h, TOOLBAR_ITEM_MESSAGES)),
        LABELCIF_ROW(0, WsSetToolBarItemState(h, TOOLBAR_ITEM_MESSAGES, TOOLBAR_SELECTED)),
        LABELCIF_ROW(-1, WsGetSelectedToolBarItemID(h)),
        LABELCIF_ROW(0, WsGetToolBarItemWindowHandle(h, TOOLBAR_ITEM_MESSAGES)),
        LABELCIF_ROW(0, WsGetSelectedToolBarItemWindowHandle(h)),
        LABELCIF_ROW(0, WsGetToolBarItemCount(h)),
        LABELCIF_ROW(0, WsGetToolBarEnableItemCount(h)),
        LABELCIF_ROW(0, WsEnableToolBarItem(h, TOOLBAR_ITEM_MESSAGES, TRUE)),
        LABELCIF_ROW(0, WsIsEnableToolBarItem(h, TOOLBAR_ITEM_MESSAGES, &b)),
        LABELCIF_ROW(0, WsDeleteToolBarItem(h, TOOLBAR_ITEM_MESSAGES)),
        LABELCIF_ROW(0, WsDeleteAllToolBarItem(h)),
        LABELCIF_ROW(0, WsSetToolBarSoftKeyText(h, TOOLBAR_BUTTON_POS_LEFT, text)),
        LABELCIF_ROW(0, WsGetToolBarSoftKeyText(h, TOOLBAR_BUTTON_POS_LEFT, text)),
        LABELCIF_ROW(0, WsDrawToolBarSoftKey(h)),
        LABELCIF_ROW(0, WsShowToolBarSoftKey(h)),
        LABELCIF_ROW(0, WsSetToolBarContentsHeaderText(h, TOOLBAR_ITEM_MESSAGES, text)),
        LABELCIF_ROW(0, WsGetToolBarContentsHeaderText(h, TOOLBAR_ITEM_MESSAGES, text)),
        LABELCIF_ROW(0, WsSetToolBarContentsHeaderSliding(h, TRUE)),
        // Keypad.
        LABELCIF_ROW(
            0, WsSetKeypadButtonInfo(h, KEYPAD_1, text, text, nullptr, nullptr, nullptr, nullptr)),
        LABELCIF_ROW(0, WsSetKeypadButtonTextColor(h, KEYPAD_1, 1, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonTextSelectedColor(h, KEYPAD_1, 1, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonTextFont(h, KEYPAD_1, 0, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonTextSelectedFont(h, KEYPAD_1, 0, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonContentsRect(h, KEYPAD_1, rc, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonContentsSelectedRect(h, KEYPAD_1, rc, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonEnabled(h, KEYPAD_1, TRUE)),
        LABELCIF_ROW(0, WsSetKeypadButtonRetKeyEvent(h, KEYPAD_1, 5)),
        LABELCIF_ROW(0, WsKeypadKeySelectedButtonUnSelect(h)),
        LABELCIF_ROW(0, WsKeypadKeyEnableWindow(h, TRUE)),
        LABELCIF_ROW(KEYPAD_MAX_STYLE, WsGetKeypadKeyStyle(h)),
        // Indicator of a main window.
        LABELCIF_ROW(0, WsIndicatorSetIconColor(h, 1, 2, 3)),
        LABELCIF_ROW(0, WsGetOverlayKeypadIndicatorHandle(h)),
        // Functions without effect answer TRUE whatever the handle.
        LABELCIF_ROW(1, WsAppendLabelText(h, text)),
        LABELCIF_ROW(1, WsSetLabelBlinkText(h, TRUE)),
        LABELCIF_ROW(1, WsGetLabelBlinkText(h, &b)),
        LABELCIF_ROW(1, WsSetLabelPage(h, 1, 3)),
        LABELCIF_ROW(1, WsSetLabelPageOff(h)),
        LABELCIF_ROW(1, WsSetMainIndicatorInputMode(h, nullptr)),
        LABELCIF_ROW(1, WsShowMainIndicatorInputMode(h)),
        LABELCIF_ROW(1, WsDrawMainIndicatorInputMode(h)),
        LABELCIF_ROW(1, WsShowIndicatorInputMode(h)),
        LABELCIF_ROW(1, WsDrawIndicatorInputMode(h)),
        LABELCIF_ROW(1, WsGetIndicatorUsableRect(h, &rc)),
        LABELCIF_ROW(1, WsGetMainIndicatorUsableRect(h, &rc)),
        LABELCIF_ROW(1, WsIndicatorSetBGColor(h, 1, 50)),
    };
    // A plain label refuses the page-label functions.
    const HWIN hLabel = WsCreateLabel(pSimple->GetHandle(), 0, 0, 0, 50, 20, nullptr);
    // This label is alive and of the right family, which separates refusal by label class from
    // refusal by handle.
    ASSERT_NE(hLabel, -1);
    const std::vector<LabelCifRefusal> pageOnly = {
        LABELCIF_ROW(0, WsAddLabelPageItem(h, nullptr, text, rc, pt, 1, 0)),
        LABELCIF_ROW(0, WsIsLabelDisplayedAtStartPosition(h)),
        LABELCIF_ROW(0, WsIsLabelDisplayedAtEndPosition(h)),
        LABELCIF_ROW(0, WsDeleteAllLabelPageItem(h)),
        LABELCIF_ROW(0, WsSetLabelScrollGap(h, 100, 10)),
    };
    // Drops whatever was reported while the window and the label were created, so that the check
    // for an empty report list below speaks of the refused calls alone.
    capture::Reset();
    // Three handles without a window and one of a live window. The casts give the list a single
    // element type, which the braces need. Each row therefore runs four times, and the rows
    // expecting 1 must give 1 all four times.
    for (HWIN h : {(HWIN)-1, (HWIN)0, (HWIN)998, pSimple->GetHandle()})
      for (const LabelCifRefusal& row : rows)
        EXPECT_EQ(row.fn(h), row.failure) << row.call << " " << h;
    // The same expressions as in the big table, now run on the plain label. They are kept in a
    // table of their own because the other label functions would accept this handle.
    for (const LabelCifRefusal& row : pageOnly) EXPECT_EQ(row.fn(hLabel), row.failure) << row.call;
    // Out values stay as they were (the usable rectangle too).
    EXPECT_EQ(i, 7);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 7);
    // Four untouched values of 7 make 28.
    EXPECT_EQ(u1 + u2 + u3 + u4, 28);
    EXPECT_EQ(rc.x, 1);
    EXPECT_EQ(rc.w, 3);
    EXPECT_EQ(pb, nullptr);
    EXPECT_EQ(ss, LABEL_SLIDE_STYLE_SLIDE);
    EXPECT_EQ(sp, LABEL_SLIDE_START_RIGHT);
    // This is the quiet part: a refusal is told by the return value only, without an assertion
    // report.
    EXPECT_TRUE(capture::Reports().empty());
    // Placed after the report check, so that nothing reported by making or destroying the main
    // indicator can disturb it.
    WsCreateMainIndicator();
    WsDestroyMainIndicator();
    WsCifDestroyLive(pSimple->GetHandle());
    done = true;
  });
  // The run must also have ended by going idle; any other stop reason fails the test even if the
  // body was finished.
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Labels -----------------------------------------------------------------------------------

TEST(LabelCif, CreationChoosesThePageLabelByStyleAndPicturesFollowTheScrollPageBit) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = LabelCifNewMain(MAIN_STYLE_NORMAL);
    ASSERT_NE(hMain, -1);
    // The two pictures are static, so their addresses stay valid as long as a window may hold
    // them. The test compares addresses only, hence the empty contents.
    static WmBitmap bmA = {};
    static WmBitmap bmB = {};
    struct Case {
      INT32 style;
      bool page;         // a page label is made
      bool pagePicture;  // the by-style functions use the page label's own picture
    };
    // The middle row is the telling one: a scroll label is a page label by class, yet its pictures
    // are kept by the base class. Class and picture place must therefore be checked separately.
    const Case cases[] = {
        {LABEL_STYLE_NONE, false, false},
        {LABEL_STYLE_SCROLL, true, false},
        {LABEL_STYLE_SCROLL_PAGE, true, true},
    };
    for (const Case& c : cases) {
      // Adds the style to each failure message, as the same checks run for all three rows.
      SCOPED_TRACE(c.style);
      const HWIN h = WsCreateLabel(hMain, c.style, 0, 40, 200, 100, nullptr);
      ASSERT_NE(h, -1);
      // Looks behind the handle at the object itself. The first cast must succeed for every style,
      // since a page label is a label too; the second one tells the two classes apart.
      CWsLabel* pLabel = dynamic_cast<CWsLabel*>(Mgr()->GetWindow(h));
      ASSERT_NE(pLabel, nullptr);
      CWsPageLabel* pPage = dynamic_cast<CWsPageLabel*>(pLabel);
      EXPECT_EQ(pPage != nullptr, c.page);

      // Set and read back through the flat functions first. This must work for every style,
      // whichever class keeps the picture; the checks on the object follow after it.
      EXPECT_TRUE(WsSetLabelBgBitmap(h, &bmA));
      EXPECT_TRUE(WsSetLabelSecondBgBitmap(h, &bmB));
      WmBitmap* pbBg = nullptr;
      WmBitmap* pbSecond = nullptr;
      EXPECT_TRUE(WsGetLabelBgBitmap(h, &pbBg));
      EXPECT_TRUE(WsGetLabelSecondBgBitmap(h, &pbSecond));
      EXPECT_EQ(pbBg, &bmA);
      EXPECT_EQ(pbSecond, &bmB);
      // A null out pointer is refused with FALSE even on a live label that has a picture.
      EXPECT_FALSE(WsGetLabelBgBitmap(h, nullptr));
      // Which class kept the pictures.
      EXPECT_EQ(pLabel->CWsLabel::GetBgBitmap() == &bmA, !c.pagePicture);
      // Only page labels have the second place to look at. For the scroll style the page label's
      // own getter must not give bmA, as the base class holds it; for the scroll page style it is
      // the other way round.
      if (pPage != nullptr) {
        EXPECT_EQ(pPage->GetBgBitmap() == &bmA, c.pagePicture);
        EXPECT_EQ(pPage->GetSecondBgBitmap() == &bmB, c.pagePicture);
      }
      // The opacity follows the same choice as the pictures: 40 must arrive in the class that
      // keeps them. The qualified call reads the base class's value even when the object is a page
      // label.
      EXPECT_TRUE(WsSetLabelBitmapOpacityLevel(h, 40));
      EXPECT_EQ(c.pagePicture ? pPage->GetBitmapOpacityLevel()
                              : pLabel->CWsLabel::GetBitmapOpacityLevel(),
                40);
      // The page-label functions work on both page labels.
      EXPECT_EQ(WsIsLabelDisplayedAtStartPosition(h), c.page ? TRUE : FALSE);
      // Each label is destroyed before the next is made, so no case shares the main window with
      // the label of an earlier one.
      WsCifDestroyLive(h);
    }

    // In a form: the client item of the main window, the form bound.
    const HWIN hForm = WsCreateLabelForm(hMain, LABEL_STYLE_NONE, WS_SYSTEM_FORM_MID,
                                         WS_SYSFORM_MAIN_WINDOW, WS_SYSFORM_MAIN_CLIENT, nullptr);
    ASSERT_NE(hForm, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    WsCifDestroyLive(hForm);
    // A failed creation in a form is the ASSERT report, and -1.
    capture::Reset();
    // The expected reports are announced before the call. Two belong to this one failure: a
    // REQUIRE report, and the ASSERT on the invalid handle that comes back.
    capture::ExpectReports(ASSERTION_REQUIRE, "");
    capture::ExpectReports(ASSERTION_ASSERT, "hWin!=INVALID_HOBJ");
    EXPECT_EQ(WsCreateLabelForm((HWIN)998, LABEL_STYLE_NONE, WS_SYSTEM_FORM_MID,
                                WS_SYSFORM_MAIN_WINDOW, WS_SYSFORM_MAIN_CLIENT, nullptr),
              -1);
    // Counts the ASSERT kind alone, so the REQUIRE report does not enter into the number.
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Needs no window: the function measures from a font, a wrap mode, a text and a width. The
// expectations are built from the font's own line height and from each other, so they do not
// depend on the pixel size of the default font.
TEST(LabelCif, TextHeightMeasuresTheWrappedTextAndRefusesANullText) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HFNT hFont = WmGetDefaultFont();
    const int lineH = WmGetFontMaxHeight(hFont);
    ASSERT_GT(lineH, 0);
    // Only the terminator. The casts below remove const because the function takes a plain MCHAR
    // pointer.
    const MCHAR kEmpty[] = {0};
    // An empty text is one line of the font, whatever the width.
    EXPECT_EQ(WsGetLabelTextHeight(hFont, WM_WRAP_WRAP, (MCHAR*)kEmpty, 0), lineH);
    EXPECT_EQ(WsGetLabelTextHeight(hFont, WM_WRAP_WRAP, (MCHAR*)kEmpty, 200), lineH);
    // Without wrapping the text stays on one line; narrow and wrapped it
    // takes several.
    const int oneLine = WsGetLabelTextHeight(hFont, WM_WRAP_NONE, (MCHAR*)kLabelCifText, 40);
    // The same text and the same width of 40 as the line above; only the wrap mode differs, so the
    // mode alone explains the greater height.
    const int wrapped = WsGetLabelTextHeight(hFont, WM_WRAP_WRAP, (MCHAR*)kLabelCifText, 40);
    // Wrapping is on, but 1000 is wide enough for the whole text, so the height must equal that of
    // the unwrapped line.
    const int wide = WsGetLabelTextHeight(hFont, WM_WRAP_WRAP, (MCHAR*)kLabelCifText, 1000);
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(wide, oneLine);
    // A lower bound, not an exact count, because where the lines break depends on the widths of
    // the font's characters.
    EXPECT_GE(wrapped, 3 * oneLine);
    // A null text is the ASSERT report and 0.
    capture::Reset();
    capture::ExpectReports(ASSERTION_ASSERT, "mszText");
    EXPECT_EQ(WsGetLabelTextHeight(hFont, WM_WRAP_WRAP, nullptr, 100), 0);
    const std::vector<capture::Report> reports = capture::Reports();
    // An ASSERT rather than an EXPECT, since the next line reads the first element and needs it to
    // exist.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "mszText");
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Sets a value through one flat function and reads it back through its partner. The out variables
// mostly start with a value other than the one set, so a reader that answers TRUE without writing
// is caught.
TEST(LabelCif, ReadersAnswerThroughPointersInTheFlatTypes) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = LabelCifNewMain(MAIN_STYLE_NORMAL);
    ASSERT_NE(hMain, -1);
    const HWIN h = WsCreateLabel(hMain, LABEL_STYLE_NONE, 0, 40, 200, 60, nullptr);
    ASSERT_NE(h, -1);

    EXPECT_TRUE(WsSetLabelText(h, (MCHAR*)kLabelCifText));
    // The length leaves out the terminator.
    EXPECT_EQ(WsGetLabelTextLength(h), 25);
    EXPECT_NE(WsGetLabelTextHandle(h), -1);
    // Forty places are enough for the 25 characters and the terminator; the reader is given no
    // size, so the buffer must be large enough by itself.
    MCHAR out[40] = {0};
    EXPECT_TRUE(WsGetLabelText(h, out));
    EXPECT_EQ(out[0], 'T');
    EXPECT_EQ(out[24], 's');

    BOOL b = FALSE;
    EXPECT_TRUE(WsSetLabelAutoWrap(h, TRUE));
    EXPECT_TRUE(WsGetLabelAutoWrap(h, &b));
    EXPECT_EQ(b, TRUE);
    // As with the pictures, a null out pointer gives FALSE although the label is alive and the
    // value is set.
    EXPECT_FALSE(WsGetLabelAutoWrap(h, nullptr));
    int speed = 0;
    EXPECT_TRUE(WsSetLabelSlideSpeed(h, LABEL_SLIDE_SPEED_LOW));
    EXPECT_TRUE(WsGetLabelSlideSpeed(h, &speed));
    EXPECT_EQ(speed, LABEL_SLIDE_SPEED_LOW);
    // Starts at left and top, then sets right and bottom, so both out values have to change. Two
    // different styles also show up a mix-up of horizontal and vertical.
    WsLabelAlignStyle ah = LABEL_ALIGN_LEFT, av = LABEL_ALIGN_TOP;
    EXPECT_TRUE(WsSetLabelAlign(h, LABEL_ALIGN_RIGHT, LABEL_ALIGN_BOTTOM));
    EXPECT_TRUE(WsGetLabelAlign(h, &ah, &av));
    EXPECT_EQ(ah, LABEL_ALIGN_RIGHT);
    EXPECT_EQ(av, LABEL_ALIGN_BOTTOM);
    WsLabelSlideStyle ss = LABEL_SLIDE_STYLE_SCROLL;
    EXPECT_TRUE(WsSetLabelSlideStyle(h, LABEL_SLIDE_STYLE_ALTERNATE));
    EXPECT_TRUE(WsGetLabelSlideStyle(h, &ss));
    EXPECT_EQ(ss, LABEL_SLIDE_STYLE_ALTERNATE);
    UINT8 flag = 0;
    // The flag is a set of bits: two sides are joined here, and both must come back together.
    EXPECT_TRUE(WsSetLabelBorderFlag(h, LABEL_BORDER_LEFT | LABEL_BORDER_TOP));
    EXPECT_TRUE(WsGetLabelBorderFlag(h, &flag));
    EXPECT_EQ(flag, LABEL_BORDER_LEFT | LABEL_BORDER_TOP);
    COLOR color = 0;
    EXPECT_TRUE(WsSetLabelOutlineFontColor(h, 0xF800));
    EXPECT_TRUE(WsGetLabelOutlineFontColor(h, &color));
    EXPECT_EQ(color, 0xF800);
    // The label's picture and its place.
    static WmBitmap bm = {};
    // Different numbers for x and y, so that swapped coordinates would be seen. The place is read
    // into a second point that starts at 0, 0.
    WmPoint pt = {3, 4};
    EXPECT_TRUE(WsSetLabelBitmap(h, &pt, &bm));
    WmPoint ptOut = {0, 0};
    WmBitmap* pbOut = nullptr;
    EXPECT_TRUE(WsGetLabelBitmap(h, &ptOut, &pbOut));
    EXPECT_EQ(pbOut, &bm);
    EXPECT_EQ(ptOut.x, 3);
    EXPECT_EQ(ptOut.y, 4);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Tool bar and keypad -----------------------------------------------------------------------

TEST(LabelCif, ToolBarAndKeypadAreMadeAndDrivenByHandleAndFailWithTheirAnswers) {
  // Covers the good path first and the failed creations last, because the capture is reset in
  // between and from there on only the announced reports are expected.
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = LabelCifNewMain(MAIN_STYLE_NORMAL);
    ASSERT_NE(hMain, -1);
    const HWIN hBar = WsCreateToolBar(hMain, TOOLBAR_STYLE_NORMAL, 0, 40, 240, 40, nullptr);
    ASSERT_NE(hBar, -1);
    EXPECT_EQ(Mgr()->GetWindow(hBar)->GetWindowType(), WINDOW_TOOLBAR);
    // An ordinary window to stand as the tool bar item's content; the bar must later give back
    // this very handle for the item.
    CWsSimple* pSub = CWsSimple::Create(hMain, 0, 100, 240, 100);
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(WsGetToolBarItemCount(hBar), 0);
    EXPECT_TRUE(WsAddToolBarItem(hBar, TOOLBAR_ITEM_MESSAGES, pSub->GetHandle(), TRUE, nullptr,
                                 nullptr, nullptr));
    EXPECT_EQ(WsGetToolBarItemCount(hBar), 1);
    EXPECT_EQ(WsGetToolBarItemWindowHandle(hBar, TOOLBAR_ITEM_MESSAGES), pSub->GetHandle());
    // Starts as FALSE while the item was added with TRUE, so the answer must really come from the
    // item.
    BOOL enabled = FALSE;
    EXPECT_TRUE(WsIsEnableToolBarItem(hBar, TOOLBAR_ITEM_MESSAGES, &enabled));
    EXPECT_EQ(enabled, TRUE);
    EXPECT_TRUE(WsDeleteAllToolBarItem(hBar));
    EXPECT_EQ(WsGetToolBarItemCount(hBar), 0);

    const HWIN hKeypad = WsCreateKeypad(hMain, KEYPAD_3X4, 0, 120, 240, 160, nullptr, hMain);
    ASSERT_NE(hKeypad, -1);
    EXPECT_EQ(WsGetKeypadKeyStyle(hKeypad), KEYPAD_3X4);
    // The bar is alive but is no keypad, and the answer is the end value of the style enum. A
    // caller has to compare with KEYPAD_MAX_STYLE, as neither 0 nor -1 marks the failure here.
    EXPECT_EQ(WsGetKeypadKeyStyle(hBar), KEYPAD_MAX_STYLE);

    // Failed creations: the functions' lines and -1; in a form, the keypad
    // answers 0.
    capture::Reset();
    // One report for each failed creation below, in the same order: the parent without a window,
    // the keypad with a side of 0, and form number 99, which the table does not have.
    capture::ExpectReports(ASSERTION_REQUIRE, "hWinParent");
    capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
    capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");
    EXPECT_EQ(WsCreateToolBar((HWIN)998, TOOLBAR_STYLE_NORMAL, 0, 0, 240, 40, nullptr), -1);
    // Exactly one line: the failure is logged once, in addition to the REQUIRE report.
    EXPECT_EQ(WsLines("WsCreateToolBar: Create is failed!\n").size(), 1u);
    EXPECT_EQ(WsCreateKeypad(hMain, KEYPAD_3X4, 0, 0, 0, 160, nullptr, hMain), -1);
    EXPECT_EQ(WsLines("WsCreateKeypad: Create is failed!\n").size(), 1u);
    // Unlike the creation by rectangle just above, the form variant answers 0 on failure, so code
    // that checks only for -1 would take this for a window.
    EXPECT_EQ(
        WsCreateKeypadForm(hMain, KEYPAD_3X4, WS_SYSTEM_FORM_MID, 99, FORM_LAYOUT, nullptr, hMain),
        0);
    const HWIN hKeypadForm =
        WsCreateKeypadForm(hMain, KEYPAD_3X4, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                           WS_SYSFORM_MAIN_CLIENT, nullptr, hMain);
    // Greater than 0 rather than unequal to -1, because 0 is this function's failure answer.
    ASSERT_GT(hKeypadForm, 0);
    EXPECT_TRUE(RsrcFormWindowHasForm(hKeypadForm));

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Indicator --------------------------------------------------------------------------------

TEST(LabelCif, IndicatorIconColourNeedsAMainWindowAndPassesOverAMissingIndicator) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // Two main windows that differ only in the style, so a different result can only come from the
    // indicator.
    const HWIN hBare = LabelCifNewMain(MAIN_STYLE_NORMAL);
    const HWIN hIndi = LabelCifNewMain(MAIN_STYLE_INDICATOR);
    ASSERT_NE(hBare, -1);
    ASSERT_NE(hIndi, -1);
    CWsMain* pIndiMain = dynamic_cast<CWsMain*>(Mgr()->GetWindow(hIndi));
    ASSERT_NE(pIndiMain, nullptr);
    // These two checks establish what the rest rests on: one window has an indicator and the other
    // has none. If the style did not bring that about, the calls below would prove nothing.
    ASSERT_NE(pIndiMain->GetIndicatorWindow(), nullptr);
    ASSERT_EQ(dynamic_cast<CWsMain*>(Mgr()->GetWindow(hBare))->GetIndicatorWindow(), nullptr);

    // A main window without indicator: nothing to colour, TRUE; no overlay label.
    EXPECT_TRUE(WsIndicatorSetIconColor(hBare, 0xFF0000, 0x00FF00, 50));
    // The same 0 that a dead handle gives, so a caller cannot tell a missing indicator from a
    // wrong handle by this answer.
    EXPECT_EQ(WsGetOverlayKeypadIndicatorHandle(hBare), 0);
    // With an indicator: the indicator's answer.
    EXPECT_TRUE(WsIndicatorSetIconColor(hIndi, 0xFF0000, 0x00FF00, 50));
    // Compared with what the indicator object itself gives, not with a fixed number, as handles
    // are given out at run time.
    EXPECT_EQ(WsGetOverlayKeypadIndicatorHandle(hIndi),
              pIndiMain->GetIndicatorWindow()->GetHandleForOverlayKeypad());

    // Both windows were made on the default main, neither inside the other, so each one is
    // destroyed by itself.
    WsCifDestroyLive(hBare);
    WsCifDestroyLive(hIndi);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
