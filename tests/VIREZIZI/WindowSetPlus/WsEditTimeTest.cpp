// Tests of the time editor: the style rewrite and the number rows, the
// correction of dates and times (clamps, the platform clock's date range,
// month lengths and leap years), typing digit by digit with the cursor
// moving on, the AM/PM field, the clear key and its back notification,
// the year range checks, touch hit-testing of the drawn fields, the
// numeric keypad feeding digits, and goldens of the looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditTime.h"
#include "CWsKeypad.h"
#include "CWsMain.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// The buffer is one element longer than the string and starts zeroed, so the last element stays as
// the terminator. An empty string gives a single zero. The cast through unsigned char keeps a byte
// above 127 from being sign-extended into a different MCHAR.
std::vector<MCHAR> EditTimeText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

// Reads up to the zero terminator, so the pointer must be non-null and the text terminated.
// Narrowing to char is lossless for the digits and the AM/PM letters compared here.
std::string EditTimeAscii(const MCHAR* t) {
  std::string out;
  for (; *t != 0; ++t) out += (char)*t;
  return out;
}

// A full stroke is a press followed by its release. Tests that need a press alone, or a long
// press, call Key directly.
void EditTimeStroke(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

// A digit's key code is its character code, so the string can be sent one character at a time.
void EditTimeType(const std::string& digits) {
  for (char c : digits) EditTimeStroke((UINT16)c);
}

// A main window with a time editor of the style at (0, y, 240, h).
struct EditTimeFixture {
  // The editor's listener list receives the address of this member, so the fixture has to stay in
  // place for as long as the editor may notify. Copying a fixture would leave the editor reporting
  // to the first one's spy.
  NotifySpy spy;
  HWIN main = -1;
  CWsEditTime* et = nullptr;
  HWIN h = -1;
  // A negative field count selects Create, and any other count goes to CreateEx. If creation
  // fails, et stays null and h stays -1. A constructor can't use a fatal gtest assertion, so each
  // test checks et itself before going on.
  EditTimeFixture(INT32 style, int y = 60, int h_ = 44, INT32 fields = -1) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    et = fields < 0 ? CWsEditTime::Create(main, style, 0, y, 240, h_, &app)
                    : CWsEditTime::CreateEx(main, style, 0, y, 240, h_, fields, &app);
    if (et != nullptr) h = et->GetHandle();
  }
  void Focus() { Mgr()->_SetFocusWindow(h, __FILE__, __LINE__); }
  // Tests that read pixels, the panel log or the field boxes call this first. It draws the main
  // window and then shows it.
  void Show() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // Reading is not passive: GetValue ends a running edit and stores what was typed. Check the
  // editing string and IsEditingMode before calling this. The start value -99 is one no test
  // expects, so a GetValue that leaves v untouched makes the comparison fail.
  INT32 Value(INT32 slot) {
    INT32 v = -99;
    et->GetValue(slot, &v);
    return v;
  }
  // Matches on the source window as well as the code, so a notification from another window, such
  // as a keypad, is not counted.
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == h && r.code == code) ++n;
    return n;
  }
};

TEST(WsEditTime, StylesAreRewrittenAndChooseRowsSeparatorsAndFieldCounts) {
  struct Case {
    INT32 style;
    // Written as the input style plus the bits the editor adds, except for IP_ADDRESS, where the
    // result is a plain constant because the title and time bits given with it do not survive.
    INT32 expectStyle;
    BOOL numberRow;
    INT32 fields;
    MCHAR separator;
    INT32 borderType;
  };
  // The rewritten style also drives the look. DATE with POPUP_NORMAL gains SEPARATED_FIELD, and
  // with it the separator is a space instead of '/' and the border type is 0 instead of 1. NORMAL
  // has no date or time bits and ends up as a number row of four fields.
  const Case cases[] = {
      {EDITTIME_STYLE_TIME, EDITTIME_STYLE_TIME, FALSE, 3, ':', 1},
      {EDITTIME_STYLE_TIME_24H, EDITTIME_STYLE_TIME_24H, FALSE, 2, ':', 1},
      {EDITTIME_STYLE_DATE_YMD, EDITTIME_STYLE_DATE_YMD, FALSE, 3, '/', 1},
      {EDITTIME_STYLE_DATE | EDITTIME_STYLE_POPUP_NORMAL,
       EDITTIME_STYLE_DATE | EDITTIME_STYLE_POPUP_NORMAL | EDITTIME_STYLE_SEPARATED_FIELD, FALSE, 3,
       ' ', 0},
      // IP_ADDRESS replaces the whole style.
      {EDITTIME_STYLE_IP_ADDRESS | EDITTIME_STYLE_TITLE_LEFT | EDITTIME_STYLE_TIME, 0x00C00080,
       TRUE, 4, '.', 0},
      {EDITTIME_STYLE_TIME_HMS | EDITTIME_STYLE_WITH_KEYPAD, EDITTIME_STYLE_TIME_HMS | 0x01400080,
       FALSE, 3, ':', 0},
      {EDITTIME_STYLE_SETUP_WIZARD | EDITTIME_STYLE_TIME_24H,
       EDITTIME_STYLE_SETUP_WIZARD | EDITTIME_STYLE_TIME_24H | 0x10200, FALSE, 2, ':', 1},
      {EDITTIME_STYLE_NORMAL, EDITTIME_STYLE_NORMAL, TRUE, 4, '.', 1},
  };
  // The body runs as a lambda inside the rig. A failed ASSERT in it returns from the lambda alone,
  // so the comparison of the rig's result with KN_STOP_IDLE is still made.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              ASSERT_NE(main, -1);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                CWsEditTime* et = CWsEditTime::Create(main, c.style, 0, 60, 240, 120);
                ASSERT_NE(et, nullptr);
                EXPECT_EQ(et->GetWindowStyle(), c.expectStyle);
                EXPECT_EQ(et->IsNumberRow(), c.numberRow);
                EXPECT_EQ(et->GetFieldCount(), c.fields);
                EXPECT_EQ(et->GetSeparator(), c.separator);
                EXPECT_EQ(et->GetBorderType(), c.borderType);
                EXPECT_EQ(et->GetWindowType(), WINDOW_EDITTIME);
                // All cases use the same parent and position, so each editor is destroyed before
                // the next is made.
                Mgr()->_DestroyWindow(et->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsEditTime, TheColourTableIsTheEditFieldsColoursOfEachState) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        EditTimeFixture f(EDITTIME_STYLE_TIME_24H);
        ASSERT_NE(f.et, nullptr);
        // The fields after the state hold colour ids, not colours. They are resolved below through
        // WsGetColor with the same editor, so the test checks which id feeds which member and does
        // not depend on actual colour values.
        struct Case {
          INT32 state;
          INT32 borderBg, titleText, inputBoxBg, inputBoxLine, lineTop, inputText;
        };
        const Case cases[] = {
            {EDITTIME_STATE_FOCUSED, WS_COLOR_EDITFIELD_FOCUS_BORDER_BG,
             WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT, WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG,
             WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE, WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP,
             WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT},
            {EDITTIME_STATE_UNFOCUSED, WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG,
             WS_COLOR_EDITFIELD_NOFOCUS_TITLE_TEXT, WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG,
             WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE, WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_TOP,
             WS_COLOR_EDITFIELD_NOFOCUS_INPUT_TEXT},
            {EDITTIME_STATE_DISABLED, WS_COLOR_EDITFIELD_DISABLE_BORDER_BG,
             WS_COLOR_EDITFIELD_DISABLE_TITLE_TEXT, WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_BG,
             WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE, WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_TOP,
             WS_COLOR_EDITFIELD_DISABLE_INPUT_TEXT},
            {EDITTIME_STATE_SELECTED, WS_COLOR_EDITFIELD_SELECT_BORDER_BG,
             WS_COLOR_EDITFIELD_SELECT_TITLE_TEXT, WS_COLOR_EDITFIELD_SELECT_INPUTBOX_BG,
             WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE, WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE_TOP,
             WS_COLOR_EDITFIELD_SELECT_INPUT_TEXT},
        };
        for (const Case& c : cases) {
          const WsEditTimeColorInfo& info = f.et->GetColorInfo(c.state);
          EXPECT_EQ(info.borderBg, WsGetColor(f.et, c.borderBg)) << c.state;
          EXPECT_EQ(info.titleText, WsGetColor(f.et, c.titleText)) << c.state;
          EXPECT_EQ(info.inputBoxBg, WsGetColor(f.et, c.inputBoxBg)) << c.state;
          EXPECT_EQ(info.inputBoxLine, WsGetColor(f.et, c.inputBoxLine)) << c.state;
          EXPECT_EQ(info.inputBoxLine_Top, WsGetColor(f.et, c.lineTop)) << c.state;
          EXPECT_EQ(info.inputText, WsGetColor(f.et, c.inputText)) << c.state;
        }
      }));
}

TEST(WsEditTime, AnInputBoxHasTheEditFieldsPortraitFrame) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        EditTimeFixture f(EDITTIME_STYLE_INPUTBOX | EDITTIME_STYLE_TIME_24H, 60, 44);
        ASSERT_NE(f.et, nullptr);
        // Focus is never called in this test, yet the pixels below are expected in the FOCUS
        // colours.
        f.Show();
        const WmRect abs = f.et->GetAbsRect();
        const WmRect b = f.et->GetInputBox();
        // The minimum size keeps the probes apart. With a width of at least 41, mx lies 29 or more
        // pixels from the left edge. With a height of at least 11, the three top rows 0 to 2
        // cannot meet the probed rows b.h - 3 and b.h - 1.
        ASSERT_GT(b.w, 40);
        ASSERT_GT(b.h, 10);
        // The input box is relative to the editor's window while PanelPixel takes panel
        // coordinates, so the window's absolute origin is added.
        const int x0 = abs.x + b.x, y0 = abs.y + b.y;
        auto color = [&](INT32 id) { return WsGetColor(f.et, id); };
        // Away from the corners: three lines at the top, single lines
        // on the other sides, the box colour inside.
        const int mx = x0 + b.w - 12, my = y0 + b.h / 2;
        EXPECT_EQ(PanelPixel(mx, y0), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP));
        EXPECT_EQ(PanelPixel(mx, y0 + 1), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_MIDDLE));
        EXPECT_EQ(PanelPixel(mx, y0 + 2), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_BOTTOM));
        EXPECT_EQ(PanelPixel(x0, my), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE));
        EXPECT_EQ(PanelPixel(x0 + b.w - 1, my), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE));
        EXPECT_EQ(PanelPixel(mx, y0 + b.h - 1), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE));
        // Two rows above the bottom line is already inside the box, which shows that the bottom
        // frame is one line thick and not three like the top.
        EXPECT_EQ(PanelPixel(mx, y0 + b.h - 3), color(WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG));
      }));
}

TEST(WsEditTime, CreateExOnANumberRowAlwaysGivesFourFieldsOf0To255) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Seven fields are asked for, but a number row ignores the count and has four.
              EditTimeFixture f(EDITTIME_STYLE_NORMAL, 60, 44, 7);
              ASSERT_NE(f.et, nullptr);
              EXPECT_EQ(f.et->GetFieldCount(), 4);
              // The values 300 to 303 all lie above the field maximum, so each must come back as
              // 255.
              for (INT32 i = 0; i < 4; ++i) f.et->SetValue(i, 300 + i);
              f.et->SetValue(4, -5);  // not a field: left alone
              f.et->CheckAndCorrectData();
              for (INT32 i = 0; i < 4; ++i) EXPECT_EQ(f.Value(i), 255);
              EXPECT_EQ(f.Value(4), -5);
              // Typing fills a field to the digits of its maximum (3) and moves on.
              f.Focus();
              // The digits "007" fill field 0, which is stored as 7, and the cursor moves on. The
              // fourth digit then opens an edit of field 1 with "0". The string and the cursor are
              // checked before Value, because Value would end that edit.
              EditTimeType("0070");
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "0");
              EXPECT_EQ(f.et->GetCurrentField(), 1);
              EXPECT_EQ(f.Value(0), 7);
            }));
}

TEST(WsEditTime, DatesAreCorrectedIntoThePlatformRangeAndTheMonthLength) {
  struct Case {
    INT32 minYear, maxYear;  // -1: default range
    INT32 y, m, d;
    INT32 ey, em, ed;
  };
  // Each part is corrected on its own, year first in effect, and the day against the corrected
  // year and month. 1979-5-10 becomes 1980-5-10, not the first valid date, and 2010-13-0 becomes
  // 2010-12-1. The day floor of 6 applies to January 1980 alone, so 1980-3-2 stays. 2100 is no
  // leap year but 2000 is, so February 29 survives only in 2000.
  const Case cases[] = {
      {-1, -1, 1979, 5, 10, 1980, 5, 10},     {-1, -1, 1980, 1, 2, 1980, 1, 6},
      {-1, -1, 1980, 3, 2, 1980, 3, 2},       {-1, -1, 2031, 12, 31, 2030, 12, 31},
      {-1, -1, 2030, 11, 31, 2030, 11, 30},   {-1, -1, 2024, 2, 30, 2024, 2, 29},
      {-1, -1, 2023, 2, 29, 2023, 2, 28},     {-1, -1, 2010, 13, 0, 2010, 12, 1},
      {2000, 2200, 2100, 2, 29, 2100, 2, 28}, {2000, 2200, 2000, 2, 29, 2000, 2, 29},
      {2000, 2200, 2150, 1, 1, 2150, 1, 1},   {2000, 2200, 1999, 1, 1, 2000, 1, 1},
  };
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = WidgetNewMain();
        ASSERT_NE(main, -1);
        for (const Case& c : cases) {
          SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
          // A fresh editor per case keeps a year range set by one case from reaching the next.
          CWsEditTime* et = CWsEditTime::Create(main, EDITTIME_STYLE_DATE, 0, 60, 240, 44);
          ASSERT_NE(et, nullptr);
          // The range has to be in place before the correction runs. Without it 2100 and 2150
          // would be pulled down to 2030, the default last year.
          if (c.minYear != -1) {
            ASSERT_TRUE(et->SetYearRange(c.minYear, c.maxYear));
          }
          et->SetValue(EDITTIME_VALUE_DATE_YEAR, c.y);
          et->SetValue(EDITTIME_VALUE_DATE_MONTH, c.m);
          et->SetValue(EDITTIME_VALUE_DATE_DAY, c.d);
          et->CheckAndCorrectData();
          INT32 y = 0, m = 0, d = 0;
          et->GetValue(EDITTIME_VALUE_DATE_YEAR, &y);
          et->GetValue(EDITTIME_VALUE_DATE_MONTH, &m);
          et->GetValue(EDITTIME_VALUE_DATE_DAY, &d);
          EXPECT_EQ(y, c.ey);
          EXPECT_EQ(m, c.em);
          EXPECT_EQ(d, c.ed);
          Mgr()->_DestroyWindow(et->GetHandle(), 1, 0, __FILE__, __LINE__);
        }
      }));
}

TEST(WsEditTime, TimesAreCorrectedByStyle) {
  struct Case {
    INT32 style;
    INT32 h, m, s;
    INT32 eh, em, es;
  };
  // On the 12-hour clock both 0 and 13 become 12, while the 24-hour styles clamp to 0 and 23.
  // Minutes clamp to 0 and 59. Seconds are corrected only where the style shows them: 99 is left
  // alone in TIME and TIME_24H, but 61 becomes 59 in TIME_HMS.
  const Case cases[] = {
      {EDITTIME_STYLE_TIME, 0, 75, 99, 12, 59, 99},
      {EDITTIME_STYLE_TIME, 13, 5, 0, 12, 5, 0},
      {EDITTIME_STYLE_TIME, 7, -3, 0, 7, 0, 0},
      {EDITTIME_STYLE_TIME_24H, 25, 60, 99, 23, 59, 99},
      {EDITTIME_STYLE_TIME_HMS, -1, 30, 61, 0, 30, 59},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              ASSERT_NE(main, -1);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                CWsEditTime* et = CWsEditTime::Create(main, c.style, 0, 60, 240, 44);
                ASSERT_NE(et, nullptr);
                et->SetValue(EDITTIME_VALUE_TIME_HOUR, c.h);
                et->SetValue(EDITTIME_VALUE_TIME_MIN, c.m);
                et->SetValue(EDITTIME_VALUE_TIME_SEC, c.s);
                et->CheckAndCorrectData();
                // The stored array is read directly, so the check sees what the correction left
                // there without going through GetValue.
                EXPECT_EQ(et->m_nDataValue[EDITTIME_VALUE_TIME_HOUR], c.eh);
                EXPECT_EQ(et->m_nDataValue[EDITTIME_VALUE_TIME_MIN], c.em);
                EXPECT_EQ(et->m_nDataValue[EDITTIME_VALUE_TIME_SEC], c.es);
                Mgr()->_DestroyWindow(et->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
            }));
}

TEST(WsEditTime, TypingA24HourValueCommitsCorrectsAndMovesOn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_TIME_24H);
              ASSERT_NE(f.et, nullptr);
              f.Focus();
              // One digit of two leaves the edit open and the cursor where it is.
              EditTimeStroke('2');
              EXPECT_TRUE(f.et->IsEditingMode());
              EXPECT_EQ(f.et->GetCurrentField(), 0);
              // The second digit completes the field: 25 is stored, corrected to 23, and the
              // cursor goes to the minutes.
              EditTimeStroke('5');
              EXPECT_FALSE(f.et->IsEditingMode());
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_HOUR), 23);
              EXPECT_EQ(f.et->GetCurrentField(), 1);
              // Right on the last field stays; left on field 0 stays.
              EditTimeStroke(VK_HP_RIGHT);
              EXPECT_EQ(f.et->GetCurrentField(), 1);
              // The first left goes from field 1 to 0, and the second has nowhere to go.
              EditTimeStroke(VK_HP_LEFT);
              EditTimeStroke(VK_HP_LEFT);
              EXPECT_EQ(f.et->GetCurrentField(), 0);
              // A half-typed field is stored when the field is left.
              EditTimeStroke(VK_HP_RIGHT);
              // A single digit does not complete the minutes, so the edit is still open when the
              // next key moves the cursor. Leaving the field is what stores the 7.
              EditTimeStroke('7');
              EditTimeStroke(VK_HP_LEFT);
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_MIN), 7);
              EXPECT_EQ(f.et->GetCurrentField(), 0);
            }));
}

TEST(WsEditTime, TwelveHourAmPmFieldTogglesWithSpaceAndIgnoresDigits) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_TIME);
              ASSERT_NE(f.et, nullptr);
              f.Focus();
              // The position is given as a value slot, while GetCurrentField returns the place on
              // screen. AM/PM is the third field of this style, so index 2 is expected.
              ASSERT_TRUE(f.et->SetCurrentPosition(EDITTIME_VALUE_TIME_AMPM));
              EXPECT_EQ(f.et->GetCurrentField(), 2);
              // A digit must neither open an edit on this field nor change the stored 0.
              EditTimeStroke('5');
              EXPECT_FALSE(f.et->IsEditingMode());
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_AMPM), 0);
              // Space opens an edit holding the other half of the day: the stored value is 0, so
              // the text becomes "PM".
              EditTimeStroke(VK_HP_SPACE);
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "PM");
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_AMPM), 1);  // GetValue ends the edit
              // Enter toggles as well: from the stored 1 it opens an edit that goes back to AM.
              // The right key does not close that edit, so the mode is checked first and the Value
              // call after it stores the 0.
              EditTimeStroke(VK_HP_ENTER);
              EditTimeStroke(VK_HP_RIGHT);  // refused on the AM/PM field
              EXPECT_TRUE(f.et->IsEditingMode());
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_AMPM), 0);
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_HOUR), 12);  // hour 0 was corrected
            }));
}

TEST(WsEditTime, AShortYearIsTakenAsTwoThousandPlusTheNumber) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_DATE_YMD);
              ASSERT_NE(f.et, nullptr);
              // June 15 exists in every year and is clear of the first and last valid dates, so
              // the month and day cannot disturb the year under test.
              f.et->SetValue(EDITTIME_VALUE_DATE_MONTH, 6);
              f.et->SetValue(EDITTIME_VALUE_DATE_DAY, 15);
              f.Focus();
              // One digit followed by a cursor key: 9 is stored as 2000 + 9 = 2009 when the field
              // is left.
              EditTimeStroke('9');
              EditTimeStroke(VK_HP_RIGHT);
              EXPECT_EQ(f.Value(EDITTIME_VALUE_DATE_YEAR), 2009);
              // Four digits move on by themselves.
              EditTimeStroke(VK_HP_LEFT);
              EditTimeType("2012");
              EXPECT_EQ(f.Value(EDITTIME_VALUE_DATE_YEAR), 2012);
              EXPECT_EQ(f.et->GetCurrentField(), 1);
            }));
}

TEST(WsEditTime, ClearEditsBackAndOnAnEmptyFirstFieldNotifiesWithoutRedraw) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_TIME_24H);
              ASSERT_NE(f.et, nullptr);
              f.et->SetValue(EDITTIME_VALUE_TIME_HOUR, 14);
              f.Focus();
              // The editor has to be on the panel, or the later check that nothing was redrawn
              // would prove nothing.
              f.Show();
              EditTimeStroke(VK_HP_CLEAR);  // starts with "14", removes the 4
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "1");
              EditTimeStroke(VK_HP_CLEAR);
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "");
              // The clear that removed the last digit does not notify. It takes a further clear on
              // an already empty field.
              EXPECT_EQ(f.Notified(EDITTIME_NOTIFY_BACK), 0u);
              // Emptied right before the key, so that drawing from the earlier strokes is not
              // counted.
              ClearPanelLog();
              EditTimeStroke(VK_HP_CLEAR);
              EXPECT_EQ(f.Notified(EDITTIME_NOTIFY_BACK), 1u);
              EXPECT_TRUE(PanelLog().empty());
              // An empty edit keeps the old value.
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_HOUR), 14);
              // Long clear empties a started edit; on field 1 an empty clear does nothing.
              EditTimeStroke(VK_HP_RIGHT);
              EditTimeStroke('3');
              // Sent as a long press without a separate release, and it empties the edit in one
              // go.
              Key(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "");
              // The count stays at 1, since going back is reported from the first field only.
              EditTimeStroke(VK_HP_CLEAR);
              EXPECT_EQ(f.Notified(EDITTIME_NOTIFY_BACK), 1u);
            }));
}

TEST(WsEditTime, SetInputPositionStartsAnEditWithTheDigits) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_TIME_HMS);
              ASSERT_NE(f.et, nullptr);
              // The last argument chooses zero padding: FALSE gives "7", and TRUE below gives "07"
              // for the same number.
              ASSERT_TRUE(f.et->SetInputPosition(EDITTIME_VALUE_TIME_SEC, 7, FALSE));
              EXPECT_EQ(f.et->GetCurrentField(), 2);
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "7");
              ASSERT_TRUE(f.et->SetInputPosition(EDITTIME_VALUE_TIME_MIN, 7, TRUE));
              EXPECT_EQ(EditTimeAscii(f.et->GetEditingString()), "07");
              EXPECT_EQ(f.et->GetCurrentField(), 1);
              // The seconds were still being edited when the input position moved to the minutes.
              // The move stored them, so 7 is read back.
              EXPECT_EQ(f.Value(EDITTIME_VALUE_TIME_SEC), 7);
            }));
}

TEST(WsEditTime, YearRangeChecksAndDefaultBoundsAreNotStored) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditTimeFixture f(EDITTIME_STYLE_DATE);
              ASSERT_NE(f.et, nullptr);
              // The expected reports are registered before the calls that cause them, one for each
              // refused call below. The text is the condition that fails: 999 is below 1000, 10000
              // is above 9999, and the third call passes a null pMinYear.
              capture::ExpectReports(ASSERTION_REQUIRE, "( minYear >= 1000 && minYear <= 9999 )");
              capture::ExpectReports(ASSERTION_REQUIRE, "( maxYear >= 1000 && maxYear <= 9999 )");
              capture::ExpectReports(ASSERTION_REQUIRE, "pMinYear");
              EXPECT_FALSE(f.et->SetYearRange(999, 2000));
              EXPECT_FALSE(f.et->SetYearRange(2000, 10000));
              INT32 lo = 0, hi = 0;
              EXPECT_FALSE(f.et->GetYearRange(nullptr, &hi));
              ASSERT_TRUE(f.et->SetYearRange(1980, 2100));
              ASSERT_TRUE(f.et->GetYearRange(&lo, &hi));
              EXPECT_EQ(lo, -1);  // equal to the default: not stored
              EXPECT_EQ(hi, 2100);
              // Without a stored minimum the platform's first date still holds.
              f.et->SetValue(EDITTIME_VALUE_DATE_YEAR, 1980);
              f.et->SetValue(EDITTIME_VALUE_DATE_MONTH, 1);
              f.et->SetValue(EDITTIME_VALUE_DATE_DAY, 1);
              f.et->CheckAndCorrectData();
              // 1980 was passed as the minimum year, but January 1 still moves to January 6,
              // because a year bound does not replace the platform's first date.
              EXPECT_EQ(f.Value(EDITTIME_VALUE_DATE_DAY), 6);
            }));
}

TEST(WsEditTime, TouchHitTestingWidensFieldsAndTapsMoveTheCursor) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        EditTimeFixture f(EDITTIME_STYLE_TIME_HMS | EDITTIME_STYLE_POPUP_NORMAL, 60, 60);
        ASSERT_NE(f.et, nullptr);
        f.Focus();
        f.Show();
        // The boxes are taken after drawing and are relative to the editor's window, as are the
        // probe points below.
        const WmBox b0 = f.et->GetFieldBox(0), b1 = f.et->GetFieldBox(1), b2 = f.et->GetFieldBox(2);
        ASSERT_GT(b0.x2, b0.x1);
        ASSERT_LT(b0.x2, b1.x1);
        const INT32 y = (b0.y1 + b0.y2) / 2;
        struct Probe {
          INT32 x, y, field;
        };
        // The 12-pixel gaps lie inside both neighbours' widened spans:
        // the earlier field wins.
        ASSERT_LT(b1.x1 - b0.x2, 14);
        // The widening is not even. The outer sides of the first and last field reach 37 pixels,
        // the sides between fields 7. Upwards a field reaches 30 pixels, and downwards it ends at
        // y2 itself. Each limit is probed on its last hit, and the outer ones also one pixel
        // further, where -1 is expected.
        const Probe probes[] = {
            {b0.x1 - 37, y, 0},          {b0.x1 - 38, y, -1},   {b0.x2 + 7, y, 0},
            {b1.x1 - 7, y, 0},           {b1.x1 - 4, y, 1},     {b1.x2 + 7, y, 1},
            {b2.x2 + 37, y, 2},          {b2.x2 + 38, y, -1},   {b1.x1 + 2, b0.y1 - 30, 1},
            {b1.x1 + 2, b0.y1 - 31, -1}, {b1.x1 + 2, b0.y2, 1}, {b1.x1 + 2, b0.y2 + 1, -1},
        };
        for (const Probe& p : probes)
          EXPECT_EQ(f.et->GetFieldIndexFromTouchPoint(p.x, p.y), p.field) << p.x << "," << p.y;
        // A tap on the seconds makes them current.
        wminput::Gesture g;
        // The tap is given in panel coordinates, so the editor's top, 60, is added to y. Its left
        // edge is 0, so x needs no shift.
        g.Tap((INT16)((b2.x1 + b2.x2) / 2), (INT16)(60 + y));
        EXPECT_EQ(f.et->GetCurrentField(), 2);
      }));
}

TEST(WsEditTime, KeypadPressesFeedDigitsAndStarAndSharpAreDisabled) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The height of 260 makes room for the keypad that this style brings with it.
              EditTimeFixture f(EDITTIME_STYLE_IP_ADDRESS, 0, 260);
              ASSERT_NE(f.et, nullptr);
              ASSERT_NE(f.et->GetKeypadWindow(), -1);
              auto* pad = static_cast<CWsKeypad*>(Mgr()->GetWindow(f.et->GetKeypadWindow()));
              ASSERT_NE(pad, nullptr);
              // Counts the buttons that are switched off. Exactly two are expected, so a disabled
              // digit would fail the test as well.
              int disabled = 0;
              const HFNT font = WsGetFont(f.et, WS_FONT_MESSAGEBOX_SETUP_WIZARD);
              for (int i = 0; i < pad->GetKeyInfo()->nTotalButton; ++i) {
                const WsKeyButtonInfo& k = pad->GetKeyInfo()->vKeypad[i];
                if (k.bDisabled) ++disabled;
                // The digits are written in the set-up wizard's message font.
                EXPECT_EQ(k.hContentsFont, font) << i;
                EXPECT_EQ(k.hSelContentsFont, font) << i;
              }
              EXPECT_EQ(disabled, 2);
              f.Focus();
              // Button 50 is "2", 59 is "0".
              for (ULONG b : {50ul, 59ul, 49ul})
                Mgr()->NotifyWindow(f.h, f.et->GetKeypadWindow(), EV_TOUCH_PRESSED, b, 0, nullptr);
              // The presses are sent to the editor as notifications from its keypad: 50, 59 and 49
              // give "2", "0" and "1". The third digit completes the field, so 201 is stored, and
              // being below 255 it is not corrected.
              EXPECT_EQ(f.Value(0), 201);
              EXPECT_EQ(f.et->GetCurrentField(), 1);
              // One effect sound is expected for each of the three presses. Other sounds in the
              // record are left out by the call and number test.
              int keypadSounds = 0;
              for (const AppSndRecord& s : Sounds())
                if (s.call == APP_SND_CALL_PLAY_EFFECT_SOUND && s.arg0 == 72) ++keypadSounds;
              EXPECT_EQ(keypadSounds, 3);
            }));
}

TEST(WsEditTime, LooksMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              ASSERT_NE(main, -1);
              // The four editors are stacked without overlap, at y 0, 46, 112 and 164, so that one
              // picture covers them all.
              CWsEditTime* a = CWsEditTime::Create(
                  main, EDITTIME_STYLE_TIME_24H | EDITTIME_STYLE_TITLE_LEFT, 0, 0, 240, 44);
              CWsEditTime* b = CWsEditTime::Create(
                  main, EDITTIME_STYLE_DATE | EDITTIME_STYLE_TITLE_TOP, 0, 46, 240, 64);
              CWsEditTime* c = CWsEditTime::Create(
                  main, EDITTIME_STYLE_TIME | EDITTIME_STYLE_POPUP_NORMAL, 0, 112, 240, 50);
              CWsEditTime* d =
                  CWsEditTime::CreateEx(main, EDITTIME_STYLE_NORMAL, 0, 164, 240, 40, 4);
              ASSERT_TRUE(a && b && c && d);
              // The temporary text buffer lives until the end of the call, which is as long as its
              // pointer is used here.
              a->SetTitle(EditTimeText("Alarm").data());
              a->SetValue(EDITTIME_VALUE_TIME_HOUR, 7);
              a->SetValue(EDITTIME_VALUE_TIME_MIN, 5);
              b->SetTitle(EditTimeText("Date").data());
              b->SetValue(EDITTIME_VALUE_DATE_YEAR, 2012);
              b->SetValue(EDITTIME_VALUE_DATE_MONTH, 3);
              b->SetValue(EDITTIME_VALUE_DATE_DAY, 9);
              c->SetValue(EDITTIME_VALUE_TIME_HOUR, 11);
              c->SetValue(EDITTIME_VALUE_TIME_MIN, 30);
              c->SetValue(EDITTIME_VALUE_TIME_AMPM, 1);
              // The fields hold 1, 11, 21 and 31, so a swapped field would show in the picture.
              for (INT32 i = 0; i < 4; ++i) d->SetValue(i, 10 * i + 1);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              // Moves the first editor to its minutes, and the next key opens an edit there with
              // "3". No value is read before the drawing, since GetValue would end the edit and
              // the half-typed field would be missing from the picture.
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              Key(EV_KEY_PRESSED, '3');
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              SnapPanel("edittime_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/edittime_looks.png"));
            }));
}

}  // namespace
