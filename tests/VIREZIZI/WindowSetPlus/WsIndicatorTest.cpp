// The indicator bar: creation for the main window's styles, the item queue
// (insertion by priority, deletion, disabled and picture-less items),
// pictures of the bar in its states (goldens in golden/indicator_*.png),
// the clock in 24- and 12-hour formats and its minute tick in virtual
// time, blinking message icons, the battery's low blink and charging
// animation, the transmit animation and its notifications, the editor's
// input-mode icon and counter, and the item model kept without a bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsAnimation.h"
#include "CWsIndicator.h"
#include "CWsIndicatorLoadBitmap.h"
#include "CWsMain.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsIndicatorStatus.h"
#include "WsIndicatorTestSupport.h"
#include "WsTestRig.h"
#include "locale/LocMgr.h"

namespace {

using namespace wstest;
using namespace wsinditest;

// The window covers the whole 240 by 320 portrait screen and is neither drawn nor shown here, so a
// test can still change it, such as its display direction, before the first draw. The result can
// be null and callers check it before use.
CWsMain* IndiNewMain(INT32 style) {
  return CWsMain::Create(hDefaultMain, SCREEN_0, style, 0, 0, 240, 320);
}

// Drawing comes first and showing second. m must not be null, as its handle is read at once.
void IndiDrawAndShow(CWsMain* m) {
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
}

// A new main window of the style, drawn and shown; null when it could not
// be made.
CWsMain* IndiShownMain(INT32 style) {
  CWsMain* m = IndiNewMain(style);
  if (m != nullptr) IndiDrawAndShow(m);
  return m;
}

// A text message arrived at time 10, its icon set to blink.
void IndiNewSms() {
  // The empty initializer leaves every other message kind at zero, so the text message is the one
  // present. This only records the message state; the bar reacts when the caller then announces
  // PS_MSG with Indicate.
  WsIndiMsgInfo in = {};
  in.sms = {10, 0};
  in.blinkMsgType = PSV_MSG_SMS;
  CWsIndicatorStatus::SetIndiMsgStatus(in);
}

// m must not be null, and neither it nor a bar pointer taken from it may be used after this call.
// A failed destruction is recorded as a test failure, but the test goes on.
void IndiDestroy(CWsMain* m) {
  EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE));
}

// Passes only the kind of status that changed, not its value, so the new value has to be stored
// first, with IndiSetPs or the matching setter. The result says whether the status was accepted.
BOOL Indicate(PhoneStatusType t) { return CWsMain::IndicateMainPhoneStatus(SCREEN_0, t); }

// The date is fixed and only the time of day varies. A failed ASSERT_TRUE returns from this helper
// alone; the calling test carries on with the old clock.
void SetClock(int hour, int minute, int second = 0) {
  TmDateTime dt = {2026, 12, 17, hour, minute, second};
  ASSERT_TRUE(TmSetLocalTime(&dt));
}

// A quiet, full-service phone: 3G, signal 90 shown at seven bars, battery
// 60 % on battery, normal profile, no icons.
void IndiBaseStatus() {
  // Zero stands for "nothing to show" in each of these statuses, so icons that a test expects come
  // only from what it sets afterwards.
  for (int item :
       {PS_ALARM,      PS_MSG_FULL, PS_ROAMING,  PS_IRDA,    PS_BLUETOOTH,      PS_HEADSET,
        PS_PCBROWSING, PS_PCSYNC,   PS_CSTYPE,   PS_PSTYPE,  PS_EXTSTORAGETYPE, PS_HOMEZONE,
        PS_IM,         PS_RDJ,      PS_SECURITY, PS_WLAN,    PS_DIVERT,         PS_SOSTYPE,
        PS_BGM,        PS_MTPBG,    PS_FMRADIO,  PS_SIMMODE, PS_ASEMAIL_SYNC,   PS_MODETYPE})
    IndiSetPs(item, 0);
  IndiClearAppsAndDevices();
  IndiSetPs(PS_SVCTYPE, PSV_NETWORK_3G);
  IndiSetPs(PS_BATTCHARGE, PSV_BATT_NOT_CHARGING);
  IndiSetPs(PS_BATTLEVEL, 60);
  IndiSetPs(PS_RSSI, 90);
  // Seven updates bring the shown signal from none to seven bars.
  CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
  // The calls are made for their side effect: each one moves the shown signal a step towards the
  // level set above. The picture itself is not needed and is freed at once, and pbm starts at null
  // on each pass so that no old pointer is freed twice.
  for (int i = 0; i < 7; ++i) {
    WmBitmap* pbm = nullptr;
    if (CWsIndicatorLoadBitmap::GetMainIndicatorBmp(m->GetItemInfo(INDI_FIXED_RSSI), &pbm))
      RsrcFreeBitmap(pbm);
  }
  // Tests that need another time format or time must set it after calling this helper, since it
  // puts back the 24-hour format and 09:05.
  NvSetInt(NV_SI_LOCALE_TIME_FORMAT, LOC_TF_2H2m);
  SetClock(9, 5);
}

// Lists the item types by queue position, stopping at the first empty place. An item behind a gap
// is therefore not listed, and a gap at position 0 gives an empty list.
std::vector<int> Queue() {
  std::vector<int> q;
  CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
  // The bound is tested before GetIndiType is called, so a full queue ends the loop without asking
  // for a position past its end.
  for (int i = 0; i < INDI_QUEUE_MAX && m->GetIndiType(i) >= 0; ++i) q.push_back(m->GetIndiType(i));
  return q;
}

// ---- Creation ----------------------------------------------------------------------------------

TEST(WsIndicator, MainWindowMakesTheBarOfItsStyle) {
  // IndiRun runs the body and hands back the reason it stopped, which is compared with
  // KN_STOP_IDLE in each test. A failed ASSERT_ inside the lambda returns from the lambda only.
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              CWsMain* m = IndiNewMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              CWsIndicator* bar = m->GetIndicatorWindow();
              ASSERT_NE(bar, nullptr);
              EXPECT_TRUE(bar->IsStyle(MAIN_INDICATOR_STATUS_NORMAL));
              // -1 means that this style has no label handle for an over-keypad title; the overlay
              // style below must give a real one.
              EXPECT_EQ(bar->GetHandleForOverlayKeypad(), -1);
              EXPECT_EQ(bar->GetWindowRect().w, 240);
              EXPECT_EQ(bar->GetWindowRect().h, 21);
              WmRect usable = {};
              EXPECT_TRUE(bar->GetUsableRect(&usable));
              EXPECT_EQ(usable.x, 30);
              // The usable area is what remains of 240 pixels after the 30-pixel signal part on
              // the left and the 63-pixel and 21-pixel parts on the right: 126 pixels, from x = 30
              // up to 156.
              EXPECT_EQ(usable.w, 240 - 63 - 21 - 30);
              IndiDestroy(m);

              CWsMain* o = IndiNewMain(MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD);
              ASSERT_NE(o, nullptr);
              CWsIndicator* ob = o->GetIndicatorWindow();
              ASSERT_NE(ob, nullptr);
              EXPECT_TRUE(ob->IsStyle(MAIN_INDICATOR_STATUS_OVERLAY));
              const HWIN hLabel = ob->GetHandleForOverlayKeypad();
              ASSERT_NE(hLabel, -1);
              const WmRect lr = CWmLibGetWindow(hLabel)->GetWindowRect();
              EXPECT_EQ(lr.x, 33);
              // The label is 144 pixels wide, so it runs from 33 up to 177, the column where the
              // 63-pixel clock slot begins.
              EXPECT_EQ(lr.w, 240 - 33 - 63);
              EXPECT_EQ(WsGetOverlayKeypadIndicatorHandle(o->GetHandle()), hLabel);
              // This lookup answers 0 for an invalid window, while GetHandleForOverlayKeypad
              // answers -1 when there is no label. The two "none" values are not interchangeable.
              EXPECT_EQ(WsGetOverlayKeypadIndicatorHandle(-1), 0);
              IndiDestroy(o);

              // The expected report is registered before the call that causes it. The width of 0
              // fails the condition although the height of 21 is valid, and Create then returns
              // null.
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              EXPECT_EQ(CWsIndicator::Create(hDefaultMain, 0, 0, 0, 21, nullptr), nullptr);
            }));
}

// ---- Item queue --------------------------------------------------------------------------------

TEST(WsIndicator, QueueFillsThreeSlotsThenDisplacesTheLeastImportant) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
              // SetItemInfo has to come first, because InsertItem places the item by the priority
              // stored there. All items borrow PS_ALARM as their status, since this test looks at
              // the order of types and not at pictures.
              auto add = [&](WsMainIndiType t, WsMainIndiPriority p) {
                EXPECT_TRUE(m->SetItemInfo(t, PS_ALARM, p));
                EXPECT_TRUE(m->InsertItem(t));
              };
              add(INDI_PR11_ALARM, INDI_PRIORITY_11);
              add(INDI_PR9_BGM, INDI_PRIORITY_9);
              add(INDI_PR6_MSGFULL, INDI_PRIORITY_6);
              // The numbers are item types: 19 is the alarm, 15 the background music and 10 the
              // full message box. While the three visible places are free, items keep their order
              // of arrival, even though the priorities 11, 9 and 6 run the other way.
              EXPECT_EQ(Queue(), (std::vector<int>{19, 15, 10}));
              // Outranks the alarm: takes its visible place, the alarm waits.
              add(INDI_PR1_ROAMING, INDI_PRIORITY_1);
              // A smaller priority number is more important. Roaming, with 1, takes position 0
              // from the alarm, whose 11 is the weakest of the three, and the alarm moves to
              // position 3, the first waiting place.
              EXPECT_EQ(Queue(), (std::vector<int>{3, 15, 10, 19}));
              // Ranks below everything visible: stays queued.
              add(INDI_PR13_ALS, INDI_PRIORITY_13);
              // The new type is 20, written as 13 + 7. It enters directly behind the three visible
              // places and so ahead of the alarm, although its priority 13 is weaker than the
              // alarm's 11: the waiting part is not sorted by priority.
              EXPECT_EQ(Queue(), (std::vector<int>{3, 15, 10, 13 + 7, 19}));
              // Positions 0 to 4 are taken at this point, which makes 5 the index of the first
              // free one.
              EXPECT_EQ(m->GetAvailSpace(), 5);
              // Queued again: keeps its place.
              add(INDI_PR9_BGM, INDI_PRIORITY_9);
              EXPECT_EQ(m->GetPosition(INDI_PR9_BGM), 1);
              // Deleting a visible item moves the queue up.
              EXPECT_TRUE(m->DeleteItem(INDI_PR9_BGM));
              // Type 15 leaves position 1, so 10, 20 and 19 each move up one place. Type 20
              // becomes visible because it was first in line, ahead of the stronger alarm.
              EXPECT_EQ(Queue(), (std::vector<int>{3, 10, 20, 19}));
              // The item's record outlives the deletion and can still be read, but its type is
              // marked invalid. Its queue position is a separate matter and is reported as -1.
              EXPECT_EQ(m->GetItemInfo(INDI_PR9_BGM)->m_type, INDI_PRTYPE_INVALID);
              EXPECT_EQ(m->GetPosition(INDI_PR9_BGM), -1);
              // Positions outside the queue and the type one past the last are answered with -1 or
              // null, so callers have to check the result.
              EXPECT_EQ(m->GetIndiType(21), -1);
              EXPECT_EQ(m->GetIndiType(-1), -1);
              EXPECT_EQ(m->GetItemInfo(INDI_TYPE_MAX), nullptr);
              EXPECT_FALSE(m->ShiftPositionFromSrcToDest(2, 2));
              // Moves the entries from position 0 on one place to the right, up to position 2: {3,
              // 10, 20} becomes {empty, 3, 10} and type 20 is overwritten. Equal source and
              // destination are refused. The hole left at position 0 makes this the last step on
              // the queue.
              EXPECT_TRUE(m->ShiftPositionFromSrcToDest(0, 2));
              EXPECT_EQ(m->GetIndiType(0), -1);
              EXPECT_EQ(m->GetIndiType(1), 3);
              EXPECT_EQ(m->GetIndiType(2), 10);
            }));
}

TEST(WsIndicator, FixedItemsTakeTheirSlotShapes) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
              // The signal and the broadcast signal have the same slot, since a bar shows one or
              // the other. The rest lines up edge to edge on the right: the profile covers 117 up
              // to 138, the battery 138 up to 177, and the clock starts there.
              const struct {
                WsMainIndiType t;
                PhoneStatusType s;
                int x, w;
              } fixed[] = {{INDI_FIXED_RSSI, PS_RSSI, 3, 30},
                           {INDI_FIXED_DVB, PS_DMB, 3, 30},
                           {INDI_FIXED_BATTLEVEL, PS_BATTLEVEL, 138, 39},
                           {INDI_FIXED_PS, PS_PSTYPE, 33, 21},
                           {INDI_FIXED_PROFILE, PS_MODETYPE, 117, 21}};
              for (const auto& f : fixed) {
                const CWsIndicatorItemInfo* p = m->GetItemInfo(f.t);
                EXPECT_EQ(p->m_phoneStatus, f.s);
                EXPECT_EQ(p->m_moveType, INDI_MOVETYPE_FIXED);
                EXPECT_EQ(p->m_iXPos, f.x);
                EXPECT_EQ(p->m_iWidth, f.w);
              }
              // PS_MAX marks an item without a phone status of its own, so it must not be used to
              // look up a status value.
              EXPECT_EQ(m->GetItemInfo(INDI_FIXED_TIME)->m_phoneStatus, PS_MAX);
              // Blink and animation settings.
              CWsIndicatorItemInfo* p = m->GetItemInfo(INDI_PR4_IM);
              // The second argument goes to a different counter for each display type: the maximum
              // for an animation, the remaining blinks for blinking. The counter of the other kind
              // is set to -1, so the two are not in force together.
              p->SetBlinkTimerInfo(INDI_DISPLAY_ANIMATION, 3);
              EXPECT_EQ(p->m_iAniCountMax, 3);
              EXPECT_EQ(p->m_iAniCount, 0);
              EXPECT_EQ(p->m_iBlinkCount, -1);
              p->SetBlinkTimerInfo(INDI_DISPLAY_BLINKING, 6);
              EXPECT_EQ(p->m_iBlinkCount, 6);
              EXPECT_EQ(p->m_iAniCountMax, -1);
              // A fixed display type is ignored as a whole: neither the 9 nor the type is stored,
              // and the item stays blinking with 6 left. This call therefore cannot be used to
              // stop a blink.
              p->SetBlinkTimerInfo(INDI_DISPLAY_FIXED, 9);
              EXPECT_EQ(p->m_displayType, INDI_DISPLAY_BLINKING);
              EXPECT_EQ(p->m_iBlinkCount, 6);
            }));
}

// ---- Pictures of the bar -----------------------------------------------------------------------

TEST(WsIndicator, NormalBarShowsSlotsIconsAndClock) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              IndiSetPs(PS_ALARM, 1);
              EXPECT_TRUE(Indicate(PS_ALARM));
              IndiSetPs(PS_ROAMING, 1);
              EXPECT_TRUE(Indicate(PS_ROAMING));
              IndiSetPs(PS_BGM, PSV_BGM_PLAY);
              EXPECT_TRUE(Indicate(PS_BGM));
              IndiSetPs(PS_HEADSET, PSV_HEADSET_CONNECTED);
              EXPECT_TRUE(Indicate(PS_HEADSET));  // queued behind, displaces the alarm
              // Alarm, roaming and music fill positions 0 to 2 in order of arrival. The headset,
              // ranked 3, then takes position 0 from the alarm, ranked 11, which is the weakest
              // visible item and moves behind the visible ones.
              EXPECT_EQ(Queue(), (std::vector<int>{INDI_PR3_HEADSET, INDI_PR1_ROAMING, INDI_PR9_BGM,
                                                   INDI_PR11_ALARM}));
              IndiSetPs(PS_MODETYPE, PSV_MEETING);
              EXPECT_TRUE(Indicate(PS_MODETYPE));
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_normal.png"));
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, LandscapeBarTakesTheWideSlots) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              IndiSetPs(PS_ALARM, 1);
              CWsMain* m = IndiNewMain(MAIN_STYLE_INDICATOR | MAIN_STYLE_DISPLAY_DIRECTION);
              ASSERT_NE(m, nullptr);
              // The direction is set between creation and the first draw, so the bar is drawn at
              // its 320-pixel width from the start.
              EXPECT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL));
              IndiDrawAndShow(m);
              EXPECT_TRUE(Indicate(PS_ALARM));
              CWsIndicatorManager* mgr = CWsIndicatorManager::GetInstance();
              EXPECT_EQ(m->GetIndicatorWindow()->GetWindowRect().w, 320);
              EXPECT_EQ(mgr->GetItemInfo(INDI_FIXED_BATTLEVEL)->m_iXPos, 220);
              EXPECT_EQ(mgr->GetItemInfo(INDI_FIXED_BATTLEVEL)->m_iWidth, 36);
              EXPECT_EQ(mgr->GetItemInfo(INDI_PR11_ALARM)->m_iXPos, 126);
              // The comparison reads the window's own 320 by 240 frame rather than the panel,
              // whose rows are 240 pixels wide.
              EXPECT_TRUE(
                  GcMatches(GOLDEN_DIR "/indicator_landscape.png", m->GetMainFrameGC(), 320, 240));
              EXPECT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL));
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, TwelveHourClockShowsMidnightAsTwelveAm) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              // These settings must follow IndiBaseStatus, which would otherwise put back the
              // 24-hour format, 09:05 and a battery at 60 %.
              NvSetInt(NV_SI_LOCALE_TIME_FORMAT, LOC_TF_2h2m2T);
              SetClock(0, 5);
              IndiSetPs(PS_BATTLEVEL, 10);  // low: the battery blinks
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              // No virtual time passes between showing the window and this comparison, so the
              // blinking battery is still in its first state and the picture is repeatable.
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_clock12.png"));
              IndiDestroy(m);
            }));
}

// On a key handset the 12-hour clock puts the AM picture first; 09:05 in
// the format without a leading zero leaves the hour-tens place, right
// after the AM picture, empty and keeps the other digits where the format
// with the zero draws them.
TEST(WsIndicator, KeyHandsetClockDropsTheLeadingZero) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              IndiBaseStatus();
              SetClock(9, 5);
              WmBitmap* am = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(INDI_BMP_AM);
              WmBitmap* zero = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(INDI_BMP_DIGIT_0);
              ASSERT_NE(am, nullptr);
              ASSERT_NE(zero, nullptr);
              // The columns that may differ are worked out from the pictures in use: they start
              // after the AM picture and end one digit width later, with the end excluded. Only
              // the widths are needed, so both pictures are freed straight away.
              const int tensFrom = am->rectW;
              const int tensTo = am->rectW + zero->rectW;
              RsrcFreeBitmap(am);
              RsrcFreeBitmap(zero);
              constexpr int kSlotX = 177, kSlotW = 63, kBarH = 21;
              // Each format gets a new window, made after the format is stored, so the clock is
              // drawn afresh. A lambda that returns a value cannot use ASSERT_, so a failed
              // creation gives an empty vector, which the checks below catch.
              auto clockSlot = [](LocTimeFormat format) {
                NvSetInt(NV_SI_LOCALE_TIME_FORMAT, format);
                CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
                std::vector<uint16_t> px;
                if (m == nullptr) return px;
                const uint16_t* panel = PanelFrameData();
                // Copies 21 rows of 63 pixels, 1323 values in all, out of panel rows that are 240
                // pixels apart. This is done while the window still exists.
                for (int y = 0; y < kBarH; ++y)
                  for (int x = 0; x < kSlotW; ++x) px.push_back(panel[y * 240 + kSlotX + x]);
                IndiDestroy(m);
                return px;
              };
              const std::vector<uint16_t> withZero = clockSlot(LOC_TF_2h2m2T);
              const std::vector<uint16_t> without = clockSlot(LOC_TF_h2m2T);
              ASSERT_EQ(withZero.size(), without.size());
              // Two failed creations would give two vectors of equal size 0, and the comparison
              // loop would then have nothing to check.
              ASSERT_FALSE(withZero.empty());
              int differing = 0;
              for (size_t i = 0; i < withZero.size(); ++i) {
                if (withZero[i] == without[i]) continue;
                ++differing;
                // The pixels were stored row by row, so the remainder gives the column within the
                // slot: index 130 is row 2, column 4.
                const int x = (int)(i % kSlotW);
                EXPECT_GE(x, tensFrom);
                EXPECT_LT(x, tensTo);
              }
              // Without this, two identical clocks would pass, as the range checks run only for
              // pixels that differ.
              EXPECT_GT(differing, 0);
            }));
}

TEST(WsIndicator, ClockFollowsTheMinuteInVirtualTime) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              // Starting at 09:59:30 and moving on 31 seconds gives 10:00:01, just past a change
              // in which all four digits differ.
              SetClock(9, 59, 30);
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_clock_0959.png"));
              AdvanceMs(31000);
              // Updates sent while the time moved on are dropped here, so the log counts only what
              // the PS_TIME status sends.
              ClearPanelLog();
              EXPECT_TRUE(Indicate(PS_TIME));
              // Only the clock slot went to the panel.
              const std::vector<PanelUpdate> log = PanelLog();
              ASSERT_EQ(log.size(), 1u);
              EXPECT_EQ(log[0].x, 177);
              EXPECT_EQ(log[0].w, 63);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_clock_1000.png"));
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, OverlayBarDrawsOnlyTheSignalAndStartsNoTimers) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD);
              ASSERT_NE(m, nullptr);
              IndiNewSms();
              EXPECT_TRUE(Indicate(PS_MSG));
              // The message status is accepted, and the overlay style is logged once as the reason
              // why no blink timer is started for it.
              EXPECT_EQ(WsLines("Indicator style is overlay").size(), 1u);
              EXPECT_EQ(
                  CWsIndicatorManager::GetInstance()->GetItemInfo(INDI_PR8_GLOBAL_MSG)->m_pTimer,
                  nullptr);
              // Only the signal slot draws; the others answer at once.
              CWsIndicator* bar = m->GetIndicatorWindow();
              ClearPanelLog();
              // These calls return TRUE although they draw nothing, so the result alone does not
              // tell whether a slot was painted. The empty panel log is what proves it.
              EXPECT_TRUE(bar->DrawItem(INDI_FIXED_PROFILE, TRUE, TRUE));
              EXPECT_TRUE(bar->DrawPhoneStatus(INDI_FIXED_PS, TRUE, TRUE));
              EXPECT_TRUE(PanelLog().empty());
              // The signal slot still draws (the bar's row lies above the
              // client area of an over-keypad main window, off the panel).
              EXPECT_TRUE(bar->DrawItem(INDI_FIXED_RSSI, TRUE, TRUE));
              // As this drawing lies off the panel, the log of panel updates cannot confirm it.
              // The absence of the missing-picture message is checked instead.
              EXPECT_EQ(WsLines("drawItem : pbmMainIndicator is NULL").size(), 0u);
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, EditorShowsInputModeAndRemainingCount) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              CWsIndicator* bar = m->GetIndicatorWindow();
              // The third argument is checked: 3 is refused and 1 is accepted with the same
              // language.
              EXPECT_FALSE(bar->SetInputMode(NV_SI_LANGUAGE_ENGLISH, 0, 3));
              EXPECT_TRUE(bar->SetInputMode(NV_SI_LANGUAGE_ENGLISH, 0, 1));
              // This picture is a local of the lambda. The bar is given null in its place at the
              // end, before the window is destroyed.
              WmBitmap any = {};
              EXPECT_TRUE(bar->SetInputModeBitmap(&any));
              EXPECT_TRUE(bar->DrawInputMode());
              EXPECT_TRUE(bar->ShowInputMode());
              EXPECT_TRUE(bar->SetRemainByte(128));
              EXPECT_TRUE(bar->DrawRemainByte());
              EXPECT_TRUE(bar->ShowRemainByte());
              // Signal changes now redraw the counter, not the bars.
              ClearPanelLog();
              IndiSetPs(PS_RSSI, 10);
              EXPECT_TRUE(Indicate(PS_RSSI));
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_editor.png"));
              // Text counter wins over the number; null clears it.
              const MCHAR text[] = {'1', '/', '3', 0};
              EXPECT_TRUE(bar->SetSRemainByte(-1, text));
              EXPECT_TRUE(bar->DrawRemainByte());
              EXPECT_TRUE(bar->SetSRemainByte(-1, nullptr));
              EXPECT_TRUE(bar->SetRemainByte(-1));
              EXPECT_TRUE(bar->SetInputModeBitmap(nullptr));
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, BroadcastBarUsableRectAndPictureUtilities) {
  EXPECT_EQ(
      KN_STOP_IDLE, IndiRun([] {
        IndiBaseStatus();
        CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
        ASSERT_NE(m, nullptr);
        CWsIndicator* bar = m->GetIndicatorWindow();
        // A broadcast-TV bar shows the broadcast signal in the signal slot.
        bar->SetWindowStyle(MAIN_INDICATOR_STATUS_DMB);
        IndiSetPs(PS_DMB, 60);
        EXPECT_TRUE(Indicate(PS_DMB));
        EXPECT_EQ(CWsIndicatorManager::GetInstance()->GetItemInfo(INDI_FIXED_DVB)->m_phoneStatus,
                  PS_DMB);
        // The usable rectangle with an application picture.
        WmBitmap* pic = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(112);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(bar->SetUsableRectBitmap(pic));
        EXPECT_TRUE(bar->DrawBmpInUsableRect());
        EXPECT_TRUE(bar->ShowBmpInUsableRect());
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_broadcast.png"));
        // A chroma-keyed copy of an icon, and an opacity copy.
        const HGC hMem = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 40, 30, __FILE__, __LINE__);
        ASSERT_NE(hMem, -1);
        WmPoint pt = {5, 4};
        WmBitmap* colored = bar->GetColoredPhoneStatusBitmap(hMem, INDI_PR11_ALARM, &pt, pic);
        ASSERT_NE(colored, nullptr);
        // The copy takes its size from the picture passed in, not from the 40 by 30 memory surface
        // it is prepared on.
        EXPECT_EQ(colored->rectW, pic->rectW);
        EXPECT_TRUE(colored->bUseChromakey);
        EXPECT_EQ(colored->colorChromakey, 0xF81Fu);
        // The caller owns the bitmaps returned by the two copy calls and frees them with
        // _WmFreeBitmap, whereas pictures from LoadIndicatorBitmap are freed with RsrcFreeBitmap.
        _WmFreeBitmap(colored);
        WmBitmap* copy = bar->GetOpacityBitmap(pic, 50);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->rectH, pic->rectH);
        _WmFreeBitmap(copy);
        capture::ExpectReports(ASSERTION_REQUIRE, "m_pIndiManager->IsIndicatorTypeValid(type)");
        // INDI_TYPE_MAX is one past the last valid type. The call reports the failed condition and
        // returns null, so there is nothing to free.
        EXPECT_EQ(bar->GetColoredPhoneStatusBitmap(hMem, INDI_TYPE_MAX, &pt, pic), nullptr);
        __WmDeleteGCA(hMem, __FILE__, __LINE__);
        // The bar lets go of the picture before the next line frees it. In the other order the bar
        // would still be set to a picture that no longer exists.
        EXPECT_TRUE(bar->SetUsableRectBitmap(nullptr));
        RsrcFreeBitmap(pic);
        IndiDestroy(m);
      }));
}

// ---- Queue on the bar --------------------------------------------------------------------------

TEST(WsIndicator, PicturelessAndDisabledItemsAreSkippedInOnePass) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
              CWsMain* main = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(main, nullptr);
              // Memory full has no picture; the roaming item is disabled.
              m->SetItemInfo(INDI_PR7_MEMFULL, PS_MSG_FULL, INDI_PRIORITY_7);
              m->InsertItem(INDI_PR7_MEMFULL);
              IndiSetPs(PS_ROAMING, 1);
              EXPECT_TRUE(Indicate(PS_ROAMING));
              // The flag is cleared only after the item has been queued, because the case under
              // test is a disabled item that already holds a place.
              m->GetItemInfo(INDI_PR1_ROAMING)->m_bEnable = FALSE;
              IndiSetPs(PS_ALARM, 1);
              EXPECT_TRUE(Indicate(PS_ALARM));
              IndiSetPs(PS_BGM, PSV_BGM_STOP);
              EXPECT_TRUE(Indicate(PS_BGM));
              IndiSetPs(PS_HEADSET, PSV_HEADSET_CONNECTED);
              EXPECT_TRUE(Indicate(PS_HEADSET));
              // The last draw removed memory full and skipped roaming.
              EXPECT_EQ(m->GetPosition(INDI_PR7_MEMFULL), -1);
              EXPECT_GE(m->GetPosition(INDI_PR1_ROAMING), 0);
              EXPECT_FALSE(WsLines("delete positionTbl").empty());
              EXPECT_FALSE(WsLines("is disabled").empty());
              // Three icons drawn: the slots are at 96, 75 and 54.
              for (int t : {INDI_PR11_ALARM, INDI_PR9_BGM, INDI_PR3_HEADSET}) {
                const int x = m->GetItemInfo(t)->m_iXPos;
                // The stored positions are 54 less than the slot positions: 42, 21 and 0 stand for
                // 96, 75 and 54. The step of 21 is the width of one icon. Which icon has which
                // slot is left to the golden picture.
                EXPECT_TRUE(x == 42 || x == 21 || x == 0) << t << " at " << x;
              }
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_skipped.png"));
              IndiDestroy(main);
            }));
}

TEST(WsIndicator, StatusWithoutABarStillUpdatesTheModel) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* plain = IndiShownMain(MAIN_STYLE_NORMAL);
              ASSERT_NE(plain, nullptr);
              IndiSetPs(PS_ALARM, 1);
              EXPECT_TRUE(Indicate(PS_ALARM));
              // The item is queued even though no bar can draw it, so a bar opened later can find
              // it in the manager.
              EXPECT_EQ(CWsIndicatorManager::GetInstance()->GetPosition(INDI_PR11_ALARM), 0);
              // The cast forces through a number that is not accepted as a status; it is answered
              // with FALSE.
              EXPECT_FALSE(Indicate((PhoneStatusType)71));
              IndiDestroy(plain);
            }));
}

// ---- Timers ------------------------------------------------------------------------------------

TEST(WsIndicator, NewMessageBlinksSixTimesThenStays) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              IndiNewSms();
              EXPECT_TRUE(Indicate(PS_MSG));
              CWsIndicatorItemInfo* p =
                  CWsIndicatorManager::GetInstance()->GetItemInfo(INDI_PR8_GLOBAL_MSG);
              EXPECT_EQ(p->m_displayType, INDI_DISPLAY_BLINKING);
              EXPECT_EQ(p->m_iBlinkCount, 6);
              ASSERT_NE(p->m_pTimer, nullptr);
              std::vector<int> counts;
              std::vector<size_t> updates;
              // Each pass covers one 500 ms tick, and the log is cleared first so that each count
              // belongs to its own tick. The blink count goes 6, 5, 4, 3, 2, 1 and then straight
              // to -1: the sixth tick ends the blinking and 0 is not seen.
              for (int i = 0; i < 6; ++i) {
                ClearPanelLog();
                AdvanceMs(500);
                counts.push_back(p->m_iBlinkCount);
                updates.push_back(PanelLog().size());
              }
              EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1, -1}));
              EXPECT_EQ(updates, (std::vector<size_t>{1, 1, 1, 1, 1, 1}));
              EXPECT_EQ(p->m_displayType, INDI_DISPLAY_FIXED);
              EXPECT_EQ(p->m_pTimer, nullptr);
              ClearPanelLog();
              // Two seconds are four tick periods, long enough for a timer still running to show
              // itself in the log.
              AdvanceMs(2000);
              EXPECT_TRUE(PanelLog().empty());
              // The last tick drew the icon on.
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_message.png"));
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, BlinksGoOnUndrawnWhileAWindowWithoutABarIsOnTop) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              IndiSetPs(PS_BATTLEVEL, 10);  // the battery blinks too
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              IndiNewSms();
              EXPECT_TRUE(Indicate(PS_MSG));
              CWsIndicatorManager* mgr = CWsIndicatorManager::GetInstance();
              CWsIndicatorItemInfo* p = mgr->GetItemInfo(INDI_PR8_GLOBAL_MSG);
              CWsIndicatorItemInfo* b = mgr->GetItemInfo(INDI_FIXED_BATTLEVEL);
              // Between two ticks from here on.
              AdvanceMs(750);
              EXPECT_EQ(p->m_iBlinkCount, 5);
              CWsMain* plain = IndiShownMain(MAIN_STYLE_NORMAL);
              ASSERT_NE(plain, nullptr);
              ClearPanelLog();
              AdvanceMs(1000);
              // Two ticks counted, nothing drawn, both timers still running.
              EXPECT_EQ(p->m_iBlinkCount, 3);
              EXPECT_EQ(p->m_displayType, INDI_DISPLAY_BLINKING);
              EXPECT_NE(p->m_pTimer, nullptr);
              EXPECT_NE(b->m_pTimer, nullptr);
              EXPECT_TRUE(PanelLog().empty());
              IndiDestroy(plain);
              // This reaches 3250 ms and covers the ticks at 2000, 2500 and 3000, so the count
              // goes 2, 1, -1. The ticks spent under the other window were counted, so the
              // blinking ends on time and is not prolonged.
              AdvanceMs(1500);
              EXPECT_EQ(p->m_iBlinkCount, -1);
              EXPECT_EQ(p->m_displayType, INDI_DISPLAY_FIXED);
              EXPECT_EQ(p->m_pTimer, nullptr);
              EXPECT_NE(b->m_pTimer, nullptr);
              // Back at 60 %: the battery's timer ends at its next tick.
              IndiSetPs(PS_BATTLEVEL, 60);
              AdvanceMs(500);
              EXPECT_EQ(b->m_pTimer, nullptr);
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, LowBatteryBlinksAndChargingFillsUp) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              IndiSetPs(PS_BATTLEVEL, 10);
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              // The cast is unchecked and holds only because the battery's entry is of this
              // derived class; other item types must not be cast this way.
              auto* b = static_cast<CWsIndicatorBatteryItemInfo*>(
                  CWsIndicatorManager::GetInstance()->GetItemInfo(INDI_FIXED_BATTLEVEL));
              EXPECT_EQ(b->m_batteryStatusM, BATTERY_NORMAL_LOW);
              ASSERT_NE(b->m_pTimer, nullptr);
              std::vector<int> flags;
              // The flag turns over at every tick, starting from 0, so a full blink takes two
              // ticks, or one second.
              for (int i = 0; i < 4; ++i) {
                AdvanceMs(500);
                flags.push_back(b->m_bDrawBatteryFlag);
              }
              EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0}));
              // A charger at 50 %: the fill runs from the level's frame to full.
              devPhs.psDev.bIsTaInserted = TRUE;
              IndiSetPs(PS_BATTCHARGE, PSV_BATT_CHARGING);
              IndiSetPs(PS_BATTLEVEL, 50);
              AdvanceMs(500);
              EXPECT_EQ(b->m_batteryStatusM, BATTERY_CHARGING_ANI_2345);
              std::vector<int> frames;
              // The frame is noted before the time advances, so the first entry is the state right
              // after charging was detected. After frame 5 the fill returns to 2, not to 0: from 2
              // the run is 2, 3, 4, 5, 2, 3.
              for (int i = 0; i < 6; ++i) {
                frames.push_back(b->m_batteryDrawStatusM);
                AdvanceMs(500);
              }
              EXPECT_EQ(frames[0] >= 0 && frames[0] <= 5, true);
              for (size_t i = 1; i < frames.size(); ++i)
                EXPECT_EQ(frames[i], frames[i - 1] == 5 ? 2 : frames[i - 1] + 1) << i;
              // Back on battery at 60 %: the timer ends and the picture stays.
              devPhs.psDev.bIsTaInserted = FALSE;
              IndiSetPs(PS_BATTCHARGE, PSV_BATT_NOT_CHARGING);
              IndiSetPs(PS_BATTLEVEL, 60);
              AdvanceMs(500);
              EXPECT_EQ(b->m_pTimer, nullptr);
              EXPECT_EQ(b->m_batteryStatusM, BATTERY_NORMAL_3);
              IndiDestroy(m);
            }));
}

TEST(WsIndicator, TransferStartsTheTransmitAnimationAndACallEndsIt) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              IndiBaseStatus();
              CWsMain* m = IndiShownMain(MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              CWsIndicator* bar = m->GetIndicatorWindow();
              EXPECT_EQ(bar->GetRxTxAnimation(), nullptr);
              // The transfer state is kept per application, so it is set for the browser first and
              // the packet-service status is announced afterwards to make the bar look at it.
              PhsSetNetAppStatus(PHS_NET_APP_BROWSER, PSV_NET_APP_TX_RX_DATA);
              EXPECT_TRUE(Indicate(PS_PSTYPE));
              CWsAnimation* ani = bar->GetRxTxAnimation();
              ASSERT_NE(ani, nullptr);
              EXPECT_EQ(ani->GetStatus(), ANIMATION_PLAYING);
              // 33 is the left edge of the packet-service slot, where the animation takes the
              // place of the still icon.
              EXPECT_EQ(ani->GetWindowRect().x, 33);
              EXPECT_EQ(ani->GetImageCount(), 3);
              EXPECT_EQ(WsLines("drawPhoneStatus: on browsing").size(), 1u);
              // The same state again keeps the animation.
              EXPECT_TRUE(Indicate(PS_PSTYPE));
              EXPECT_EQ(bar->GetRxTxAnimation(), ani);
              // Scenes change every 500 ms in the packet-service slot.
              ClearPanelLog();
              AdvanceMs(1000);
              // Two scene changes fall into 1000 ms. The check is a lower bound, so further
              // updates do not fail it.
              EXPECT_GE(PanelLog().size(), 2u);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/indicator_transfer.png"));
              // A call comes up: the next frame's notification ends it.
              IndiSetPs(PS_CSTYPE, PSV_CSPS_ONSERVICE);
              AdvanceMs(500);
              EXPECT_EQ(bar->GetRxTxAnimation(), nullptr);
              EXPECT_EQ(WsLines("notityRxTxAnimation: destroy rxtx animation").size(), 1u);
              // A new transfer on 3G makes a new one; a stopped transfer ends it.
              IndiSetPs(PS_CSTYPE, 0);
              PhsSetNetAppStatus(PHS_NET_APP_BROWSER, 0);
              PhsSetNetAppStatus(PHS_NET_APP_MMS, PSV_NET_APP_TX_DATA);
              EXPECT_TRUE(Indicate(PS_PSTYPE));
              ASSERT_NE(bar->GetRxTxAnimation(), nullptr);
              PhsSetNetAppStatus(PHS_NET_APP_MMS, 0);
              // Here the announced status itself ends the animation, with no time passing, unlike
              // the call above, which had to wait for a frame.
              EXPECT_TRUE(Indicate(PS_PSTYPE));
              EXPECT_EQ(bar->GetRxTxAnimation(), nullptr);
              EXPECT_EQ(WsLines("drawPhoneStatus: destroy Rxtx animation.").size(), 1u);
              // A bar destroyed with its animation running leaves nothing behind.
              PhsSetNetAppStatus(PHS_NET_APP_MMS, PSV_NET_APP_TX_DATA);
              EXPECT_TRUE(Indicate(PS_PSTYPE));
              ASSERT_NE(bar->GetRxTxAnimation(), nullptr);
              IndiDestroy(m);
              // Two frame periods pass after the destruction, so a frame timer left behind would
              // fire here with its bar already gone.
              AdvanceMs(1000);
            }));
}

}  // namespace
