// Tests of the time editor's flat functions: every function refusing a
// dead handle and a window of another kind with FALSE and untouched
// out-arguments; the create functions (the made editor, the event map on
// it, -1 from the plain ones and 0 from the form ones when no editor is
// made, the form rectangle measured under the parent or taken as it
// stands); and values, ranges, title, separator and positions driven by
// handle and read back from the editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsSimple.h"
#include "RsrcMgr.h"
#include "WsCifTestSupport.h"
#include "WsEditTimeCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

std::string TimeCifStr(const MCHAR* p) {
  std::string s;
  for (; *p != 0; ++p) s.push_back((char)*p);
  return s;
}

CWsEditTime* TimeCifEditor(HWIN h) { return dynamic_cast<CWsEditTime*>(Mgr()->GetWindow(h)); }

struct TimeCifRow {
  const char* name;
  std::function<BOOL(HWIN)> call;
};

// A row of the table: the call on `h`.
#define TIMECIF_ROW(call)                 \
  TimeCifRow {                            \
    #call, [&](HWIN h) { return (call); } \
  }

TEST(TimeCifFrame, EveryFunctionRefusesADeadHandleAndAnotherWindowQuietly) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              int a = 77;
              int b = 77;
              MCHAR title[EDITTIME_TITLE_SIZE] = {0x55, 0};
              MCHAR sep = 0x55;
              WmPoint pt = {1, 1};
              const std::vector<TimeCifRow> rows = {
                  TIMECIF_ROW(WsSetEditTimeValue(h, EDITTIME_VALUE_TIME_HOUR, 3)),
                  TIMECIF_ROW(WsGetEditTimeValue(h, EDITTIME_VALUE_TIME_HOUR, &a)),
                  TIMECIF_ROW(WsSetEditTimeTitle(h, title)),
                  TIMECIF_ROW(WsGetEditTimeTitle(h, title)),
                  TIMECIF_ROW(WsSetEditTimeByPosition(h, 0, 3)),
                  TIMECIF_ROW(WsGetEditTimeByPosition(h, 0, &a)),
                  TIMECIF_ROW(WsSetEditTimeRangeByPosition(h, 0, 1, 5)),
                  TIMECIF_ROW(WsSetEditTimeValueRange(h, EDITTIME_VALUE_TIME_MIN, 1, 5)),
                  TIMECIF_ROW(WsSetEditTimeBitmap(h, &pt, nullptr, &pt, nullptr)),
                  TIMECIF_ROW(WsSetEditTimeLeftTitleWidth(h, 40)),
                  TIMECIF_ROW(WsGetEditTimeLeftTitleWidth(h, &a)),
                  TIMECIF_ROW(WsSetEditTimeYearRange(h, 2000, 2020)),
                  TIMECIF_ROW(WsGetEditTimeYearRange(h, &a, &b)),
                  TIMECIF_ROW(WsSetEditTimeSeparatorChar(h, '-')),
                  TIMECIF_ROW(WsGetEditTimeSeparatorChar(h, &sep)),
                  TIMECIF_ROW(WsSetEditTimeInputPosition(h, EDITTIME_VALUE_TIME_MIN, 5, TRUE)),
                  TIMECIF_ROW(WsSetEditTimeCurrentPosition(h, EDITTIME_VALUE_TIME_MIN)),
                  TIMECIF_ROW(WsEditTimeIsEditingMode(h)),
                  TIMECIF_ROW(_WsSetFocusRelayTarget(h, main)),
              };
              for (HWIN bad : {(HWIN)-1, (HWIN)998, (HWIN)5000, main})
                for (const TimeCifRow& r : rows) EXPECT_FALSE(r.call(bad)) << bad << " " << r.name;
              EXPECT_EQ(77, a);
              EXPECT_EQ(77, b);
              EXPECT_EQ(0x55, title[0]);
              EXPECT_EQ(0x55, sep);
              EXPECT_TRUE(capture::Reports().empty());
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

#undef TIMECIF_ROW

int g_timeCifKeys = 0;
BOOL TimeCifKeyCallback(WmState*, WmEvent*) {
  ++g_timeCifKeys;
  return TRUE;
}

constexpr INT32 kTimeCifMid = 0x7E4;
constexpr INT32 kTimeCifForm = 1;
FORM_DEFINE(kTimeCifLayout, P)
// The width is the parent's client width less 20 when measured.
FORM_ITEM(0, 10, 50, FORM_CLIENT_W(20), 40)
FORM_DEFINE_END
const RsrcForm_t kTimeCifLayouts[] = {
    FORM_FIRST, {kTimeCifForm, "TIMECIF_FORM", kTimeCifLayout_P}, FORM_LAST};

TEST(TimeCif, CreateFunctionsMakeTheEditorOrAnswerTheirFailureValue) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = wswidgettest::WidgetNewMain();
        TASK_ASSERT(ASSERT_NE(-1, main));
        WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, TimeCifKeyCallback},
                                 {0xFFFF, 0, nullptr}};
        // Plain and number-row editors; the map's callback is on the editor.
        const HWIN time = WsCreateEditTime(main, EDITTIME_STYLE_TIME_24H, 0, 40, 240, 44, map);
        const HWIN row =
            WsCreateEditTimeEx(main, EDITTIME_STYLE_NORMAL, 0, 100, 240, 44, 3, nullptr, map);
        TASK_ASSERT(ASSERT_NE(nullptr, TimeCifEditor(time)));
        TASK_ASSERT(ASSERT_NE(nullptr, TimeCifEditor(row)));
        EXPECT_FALSE(TimeCifEditor(time)->IsNumberRow());
        EXPECT_TRUE(TimeCifEditor(row)->IsNumberRow());
        EXPECT_EQ(2, TimeCifEditor(time)->GetFieldCount());
        EXPECT_EQ(40, Mgr()->GetWindow(time)->GetWindowRect().y);
        Mgr()->_SetFocusWindow(time, __FILE__, __LINE__);
        g_timeCifKeys = 0;
        Key(EV_KEY_PRESSED, '1');
        Key(EV_KEY_RELEASED, '1');
        EXPECT_EQ(1, g_timeCifKeys);

        // In a form, under a parent away from the origin: measured under the
        // parent, or the item's own rectangle as it stands.
        FORM_INIT(kTimeCifMid, kTimeCifLayouts, kTimeCifLayouts);
        CWsSimple* holder = CWsSimple::Create(main, 20, 100, 200, 150);
        TASK_ASSERT(ASSERT_NE(nullptr, holder));
        const HWIN parent = holder->GetHandle();
        WmRect measured = {0, 0, 0, 0};
        EXPECT_TRUE(
            RsrcFormMeasureWindowRect(parent, kTimeCifMid, kTimeCifForm, FORM_ITEM_0, &measured));
        const HWIN inForm = WsCreateEditTimeForm(parent, EDITTIME_STYLE_DATE, kTimeCifMid,
                                                 kTimeCifForm, FORM_ITEM_0, nullptr);
        TASK_ASSERT(ASSERT_NE(nullptr, TimeCifEditor(inForm)));
        EXPECT_NE(20, measured.w);
        EXPECT_EQ(measured.x, Mgr()->GetWindow(inForm)->GetWindowRect().x);
        EXPECT_EQ(measured.y, Mgr()->GetWindow(inForm)->GetWindowRect().y);
        EXPECT_EQ(measured.w, Mgr()->GetWindow(inForm)->GetWindowRect().w);
        EXPECT_TRUE(RsrcFormWindowHasForm(inForm));
        const HWIN exForm = WsCreateEditTimeExForm(parent, EDITTIME_STYLE_NORMAL, kTimeCifMid,
                                                   kTimeCifForm, FORM_ITEM_0, 4, nullptr, map);
        TASK_ASSERT(ASSERT_NE(nullptr, TimeCifEditor(exForm)));
        const WmRect r = Mgr()->GetWindow(exForm)->GetWindowRect();
        EXPECT_EQ(10, r.x);
        EXPECT_EQ(50, r.y);
        EXPECT_EQ(20, r.w);  // the item's word as it stands
        EXPECT_EQ(40, r.h);
        EXPECT_TRUE(RsrcFormWindowHasForm(exForm));
        // A form without that item makes nothing.
        EXPECT_EQ(0, WsCreateEditTimeExForm(main, EDITTIME_STYLE_NORMAL, kTimeCifMid, kTimeCifForm,
                                            FORM_ITEM_0 + 5, 4, nullptr, map));
        EXPECT_TRUE(capture::Reports().empty());

        // No editor under a parent that is no window (the window core reports
        // the parent it cannot find): -1 with the line from the plain functions,
        // 0 from the form ones (the first with its report), no window left and
        // no listener lost.
        capture::ExpectReports(ASSERTION_REQUIRE, "VerifyWindowInstance(p_hWin)");
        capture::ExpectReports(ASSERTION_ASSERT, "hWin!=INVALID_HOBJ");
        const size_t lines = WsLines("WsCreateEditTime: Create is failed!\n").size();
        const size_t exLines = WsLines("WsCreateEditTimeEx: Create is failed!\n").size();
        const int blocks = LiveHeapBlocks();
        EXPECT_EQ(-1, WsCreateEditTime(4000, EDITTIME_STYLE_TIME, 0, 0, 100, 40, map));
        EXPECT_EQ(-1,
                  WsCreateEditTimeEx(4000, EDITTIME_STYLE_NORMAL, 0, 0, 100, 40, 4, nullptr, map));
        EXPECT_EQ(0, WsCreateEditTimeExForm(4000, EDITTIME_STYLE_NORMAL, kTimeCifMid, kTimeCifForm,
                                            FORM_ITEM_0, 4, nullptr, map));
        EXPECT_TRUE(ReportsWith(ASSERTION_ASSERT, "hWin!=INVALID_HOBJ").empty());
        EXPECT_EQ(0, WsCreateEditTimeForm(4000, EDITTIME_STYLE_TIME, kTimeCifMid, kTimeCifForm,
                                          FORM_ITEM_0, map));
        const std::vector<capture::Report> reports =
            ReportsWith(ASSERTION_ASSERT, "hWin!=INVALID_HOBJ");
        TASK_ASSERT(ASSERT_EQ(1u, reports.size()));
        EXPECT_EQ("ASSERTION_ASSERT", reports[0].kindName);
        EXPECT_NE(std::string::npos, reports[0].file.find("WsEditTimeCIF"));
        EXPECT_EQ(lines + 2, WsLines("WsCreateEditTime: Create is failed!\n").size());
        EXPECT_EQ(exLines + 2, WsLines("WsCreateEditTimeEx: Create is failed!\n").size());
        EXPECT_EQ(blocks, LiveHeapBlocks());
        EXPECT_EQ(nullptr, Mgr()->GetWindow(Mgr()->GetLastCreatedWindowHandle()));
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        RsrcFormRelease(kTimeCifMid);
      }));
}

TEST(TimeCif, ValuesRangesTitleAndPositionsAreDrivenByHandle) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = wswidgettest::WidgetNewMain();
        TASK_ASSERT(ASSERT_NE(-1, main));
        const HWIN h = WsCreateEditTime(main, EDITTIME_STYLE_DATE_YMD, 0, 40, 240, 44, nullptr);
        CWsEditTime* et = TimeCifEditor(h);
        TASK_ASSERT(ASSERT_NE(nullptr, et));

        int v = -1;
        EXPECT_TRUE(WsSetEditTimeValue(h, EDITTIME_VALUE_DATE_MONTH, 7));
        EXPECT_TRUE(WsGetEditTimeValue(h, EDITTIME_VALUE_DATE_MONTH, &v));
        EXPECT_EQ(7, v);
        EXPECT_TRUE(WsSetEditTimeByPosition(h, EDITTIME_VALUE_DATE_DAY, 9));
        EXPECT_TRUE(WsGetEditTimeByPosition(h, EDITTIME_VALUE_DATE_DAY, &v));
        EXPECT_EQ(9, v);

        // A range pulls the value into it, by slot or by position.
        const HWIN clock =
            WsCreateEditTime(main, EDITTIME_STYLE_TIME_24H, 0, 100, 240, 44, nullptr);
        TASK_ASSERT(ASSERT_NE(nullptr, TimeCifEditor(clock)));
        EXPECT_TRUE(WsSetEditTimeValue(clock, EDITTIME_VALUE_TIME_MIN, 50));
        EXPECT_TRUE(WsSetEditTimeValueRange(clock, EDITTIME_VALUE_TIME_MIN, 10, 30));
        EXPECT_TRUE(WsGetEditTimeValue(clock, EDITTIME_VALUE_TIME_MIN, &v));
        EXPECT_EQ(30, v);
        EXPECT_TRUE(WsSetEditTimeValue(clock, EDITTIME_VALUE_TIME_HOUR, 2));
        EXPECT_TRUE(WsSetEditTimeRangeByPosition(clock, EDITTIME_VALUE_TIME_HOUR, 5, 9));
        EXPECT_TRUE(WsGetEditTimeByPosition(clock, EDITTIME_VALUE_TIME_HOUR, &v));
        EXPECT_EQ(5, v);

        int lo = 0;
        int hi = 0;
        EXPECT_TRUE(WsSetEditTimeYearRange(h, 2001, 2020));
        EXPECT_TRUE(WsGetEditTimeYearRange(h, &lo, &hi));
        EXPECT_EQ(2001, lo);
        EXPECT_EQ(2020, hi);

        std::vector<MCHAR> title = WsCifWide("Birthday");
        MCHAR back[EDITTIME_TITLE_SIZE] = {};
        EXPECT_TRUE(WsSetEditTimeTitle(h, title.data()));
        EXPECT_TRUE(WsGetEditTimeTitle(h, back));
        EXPECT_EQ("Birthday", TimeCifStr(back));

        EXPECT_TRUE(WsSetEditTimeLeftTitleWidth(h, 64));
        EXPECT_TRUE(WsGetEditTimeLeftTitleWidth(h, &v));
        EXPECT_EQ(64, v);

        MCHAR sep = 0;
        EXPECT_TRUE(WsSetEditTimeSeparatorChar(h, '-'));
        EXPECT_TRUE(WsGetEditTimeSeparatorChar(h, &sep));
        EXPECT_EQ((MCHAR)'-', sep);

        // Positions: the current field, then typing started at a field.
        EXPECT_TRUE(WsSetEditTimeCurrentPosition(h, EDITTIME_VALUE_DATE_MONTH));
        EXPECT_EQ(et->FieldSlot(et->GetCurrentField()), EDITTIME_VALUE_DATE_MONTH);
        EXPECT_FALSE(WsEditTimeIsEditingMode(h));
        EXPECT_TRUE(WsSetEditTimeInputPosition(h, EDITTIME_VALUE_DATE_DAY, 4, TRUE));
        EXPECT_TRUE(WsEditTimeIsEditingMode(h));
        EXPECT_EQ(et->FieldSlot(et->GetCurrentField()), EDITTIME_VALUE_DATE_DAY);
        EXPECT_EQ("04", TimeCifStr(et->GetEditingString()));

        WmPoint pt = {3, 4};
        EXPECT_TRUE(WsSetEditTimeBitmap(h, &pt, nullptr, nullptr, nullptr));
        EXPECT_EQ(3, et->m_ptNormal.x);
        EXPECT_EQ(4, et->m_ptNormal.y);

        // The relay target is kept by the editor.
        const HWIN relay = WsCreateEditTime(main, EDITTIME_STYLE_TIME, 0, 100, 240, 44, nullptr);
        EXPECT_TRUE(_WsSetFocusRelayTarget(h, relay));
        EXPECT_EQ(relay, et->GetFocusRelayTarget());
        EXPECT_TRUE(_WsSetFocusRelayTarget(h, -1));
        EXPECT_EQ(-1, et->GetFocusRelayTarget());
        EXPECT_TRUE(capture::Reports().empty());
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

}  // namespace
