// Tests of the display rotation: the rules that turn a main window's wish
// into a direction of the screen, over a table (fixed directions, the
// QWERTY slide, the orientation sensor and its block, initial directions,
// HOLD), each read from outside: the LCD type in the phone status, the
// main window's last shown direction and orientation, the orientation it
// is notified of, whether bitmaps, forms and the NV profile were reloaded
// (the profile's reset line and the form orientation), and the LCD update
// block left balanced. Then the ALL and ALL_FOUR_DIRECTION wishes over the
// main window behind, a priority main over a landscape main and over a
// main never shown (drawn first, then the priority main), the rotate
// block of the window manager, the landscape and portrait marks, the
// direction conversions and the sensor switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsRotate.h"
#include "DevFlip.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "RsrcForm.h"
#include "SysConfig.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

const char kResetLine[] = "WsSResetWindowNV: reset the nv of windowset!";

CWsMain* RotateNewMain(INT32 style = 0) {
  return CWsMain::Create(SCREEN_0, style | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
}

void RotateDestroyWin(HWIN h) { EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE)); }

int LcdType() { return PhsGetStatus(PS_LCDTYPE_MAIN); }

size_t ResetLines() { return WsLines(kResetLine).size(); }

// The orientation-change notifications a spy heard, by their direction.
std::vector<ULONG> Turns(const NotifySpy& spy) {
  std::vector<ULONG> out;
  for (const NotifyRecord& r : spy.records)
    if (r.code == WINCORE_NOTIFY_ORIENTATION_CHANGED) out.push_back(r.param1);
  return out;
}

// The window manager keeps the creation and destruction history of every
// handle for the whole run, and a turn of the screen gives the screen's
// base context and the display layer new buffers of the new size.
void KeepWindowCoreState() { harness::ExpectHeapBlocksLeft(); }

// Hears the main window's rotate events, with the rotation state of that
// moment, and its notifications.
class RotateSpy : public NotifySpy {
 public:
  BOOL Rotate(WmState* pState, const WmEvent& event) override {
    if (event.rotate.hDestWindow == hMain) rotateStates.push_back(CWsRotate::GetRotateState());
    return NotifySpy::Rotate(pState, event);
  }
  HWIN hMain = -1;
  std::vector<BOOL> rotateStates;
};

// The device's answers the rules read.
void SetSensorDegrees(int degrees) { devFlip.degreeRotated = degrees; }

// ---- The rules over a table ------------------------------------------------------------------

struct RuleCase {
  const char* name;
  WsMainDisplayDirection start;  // direction the screen and the main are turned to first
  WsMainDisplayDirection wish;
  WsMainDisplayDirection initial;  // initial direction set before the wish
  BOOL bSlideOut;
  int sensorDegrees;
  BOOL bBlockSensor;
  // Expected after the wish is validated:
  int lcdType;                          // PS_LCDTYPE
  WsMainDisplayDirection lastShown;     // the main's last shown direction
  BOOL bReload;                         // bitmaps, forms and NV profile reloaded
  int turnedTo;                         // direction notified, 0 for none
  WsMainDisplayDirection initialAfter;  // the main's initial direction afterwards
  BOOL bSensorOn;                       // sensing wanted afterwards
};

constexpr auto V = MAIN_DISPLAY_DIRECTION_VERTICAL;
constexpr auto H = MAIN_DISPLAY_DIRECTION_HORIZONTAL;
constexpr auto VU = MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN;
constexpr auto HR = MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE;
constexpr auto NONE = MAIN_DISPLAY_DIRECTION_NONE;

const RuleCase kRules[] = {
    // name, start, wish, initial, slide out, degrees, block sensor,
    //   lcd, last, reload, turned, initial after, sensor on
    {"vertical stays vertical", V, V, NONE, FALSE, 0, FALSE, 0, V, FALSE, 0, NONE, FALSE},
    {"vertical to horizontal reloads", V, H, NONE, FALSE, 0, FALSE, 1, H, TRUE, H, NONE, FALSE},
    {"horizontal to reverse keeps what is loaded", H, HR, NONE, FALSE, 0, FALSE, 3, HR, FALSE, HR,
     NONE, FALSE},
    {"reverse to horizontal keeps what is loaded", HR, H, NONE, FALSE, 0, FALSE, 1, H, FALSE, H,
     NONE, FALSE},
    {"vertical to upside down keeps what is loaded", V, VU, NONE, FALSE, 0, FALSE, 2, VU, FALSE, VU,
     NONE, FALSE},
    {"upside down to horizontal reloads", VU, H, NONE, FALSE, 0, FALSE, 1, H, TRUE, H, NONE, FALSE},
    {"horizontal to vertical reloads", H, V, NONE, FALSE, 0, FALSE, 0, V, TRUE, V, NONE, FALSE},
    {"reverse to upside down reloads", HR, VU, NONE, FALSE, 0, FALSE, 2, VU, TRUE, VU, NONE, FALSE},
    {"qwerty, slide out: landscape", V, MAIN_DISPLAY_DIRECTION_QWERTY, NONE, TRUE, 0, FALSE, 1, H,
     TRUE, H, NONE, FALSE},
    {"qwerty, slide in: portrait", H, MAIN_DISPLAY_DIRECTION_QWERTY, NONE, FALSE, 90, FALSE, 0, V,
     TRUE, V, NONE, FALSE},
    {"qwerty auto, slide out: landscape whatever the sensor", V, MAIN_DISPLAY_DIRECTION_QWERTY_AUTO,
     NONE, TRUE, 0, FALSE, 1, H, TRUE, H, NONE, FALSE},
    {"qwerty auto, slide in: the sensor's landscape", V, MAIN_DISPLAY_DIRECTION_QWERTY_AUTO, NONE,
     FALSE, 90, FALSE, 1, H, TRUE, H, NONE, TRUE},
    {"qwerty auto, slide in: the sensor's portrait", H, MAIN_DISPLAY_DIRECTION_QWERTY_AUTO, NONE,
     FALSE, 0, FALSE, 0, V, TRUE, V, NONE, TRUE},
    {"qwerty auto four, slide out: landscape", VU, MAIN_DISPLAY_DIRECTION_QWERTY_AUTO_FOUR, NONE,
     TRUE, 0, FALSE, 1, H, TRUE, H, NONE, FALSE},
    {"auto follows the sensor to landscape", V, MAIN_DISPLAY_DIRECTION_AUTO, NONE, FALSE, 270,
     FALSE, 1, H, TRUE, H, NONE, TRUE},
    {"auto follows the sensor to portrait", HR, MAIN_DISPLAY_DIRECTION_AUTO, NONE, FALSE, 0, FALSE,
     0, V, TRUE, V, NONE, TRUE},
    {"auto with the sensor blocked keeps the LCD's direction", HR, MAIN_DISPLAY_DIRECTION_AUTO,
     NONE, FALSE, 0, TRUE, 3, HR, FALSE, 0, NONE, FALSE},
    {"auto refuses an initial reverse and keeps the LCD's", V, MAIN_DISPLAY_DIRECTION_AUTO, HR,
     FALSE, 90, FALSE, 0, V, FALSE, 0, NONE, TRUE},
    {"auto takes an initial horizontal once", V, MAIN_DISPLAY_DIRECTION_AUTO, H, FALSE, 0, FALSE, 1,
     H, TRUE, H, NONE, TRUE},
    {"auto four takes an initial reverse once", V, MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION, HR,
     FALSE, 0, FALSE, 3, HR, TRUE, HR, NONE, TRUE},
    {"auto four takes an initial upside down once", H, MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION,
     VU, FALSE, 90, FALSE, 2, VU, TRUE, VU, NONE, TRUE},
    {"hold changes nothing", H, MAIN_DISPLAY_DIRECTION_HOLD, NONE, FALSE, 0, FALSE, 1, H, FALSE, 0,
     NONE, FALSE},
};

// Widths of system bitmap 1 of "System.rbm" in its two forms.
constexpr INT32 kPortraitBitmapW = 24;
constexpr INT32 kLandscapeBitmapW = 32;

bool IsLandscape(WsMainDisplayDirection d) { return d == H || d == HR; }

void CheckRule(const RuleCase& c) {
  SCOPED_TRACE(c.name);
  CWsMain* pMain = RotateNewMain();
  ASSERT_NE(pMain, nullptr);
  const HWIN h = pMain->GetHandle();
  // The screen and the main window begin in the start direction.
  ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, c.start, TRUE, TRUE));
  ASSERT_EQ(pMain->GetLastShownDisplayDirection(), c.start);
  ASSERT_EQ(CWsRotate::RetrieveLCDStateDisplayDirection(SCREEN_0), c.start);
  NotifySpy spy;
  ASSERT_TRUE(pMain->AddWindowListener(&spy));
  // A loaded system bitmap with a landscape form (24 pixels wide in
  // portrait, 32 in landscape): a reload re-points it.
  WmBitmap* pBitmap = RsrcLoadBitmap("System.rbm", 1);
  ASSERT_NE(pBitmap, nullptr);
  ASSERT_EQ(pBitmap->rectW, IsLandscape(c.start) ? kLandscapeBitmapW : kPortraitBitmapW);

  CWsRotate::StopGSensor();
  CWsRotate::SetQwertySlideUp(c.bSlideOut);
  SetSensorDegrees(c.sensorDegrees);
  pMain->SetBlockGSensor(c.bBlockSensor);
  ASSERT_TRUE(pMain->SetInitialDisplayDirection(c.initial));
  // The form orientation is set to the opposite of the one expected, so a
  // reload shows as the expected one and no reload leaves it opposite.
  const INT32 expectedOrientation = c.lcdType == 1 || c.lcdType == 3 ? 1 : 0;
  RsrcFormSetCurrentScreen(1 - expectedOrientation);
  const size_t resetsBefore = ResetLines();

  // Storing the wish validates the screen of the main window, the top one.
  EXPECT_TRUE(pMain->SetDisplayDirection(c.wish));
  const BOOL bHold = c.wish == MAIN_DISPLAY_DIRECTION_HOLD;
  if (bHold) {
    EXPECT_FALSE(CWsRotate::ValidateDisplayDirection(pMain, SCREEN_0, TRUE, TRUE));
  }

  EXPECT_EQ(LcdType(), c.lcdType);
  EXPECT_EQ(pMain->GetLastShownDisplayDirection(), c.lastShown);
  EXPECT_EQ(pMain->GetOrientation(),
            expectedOrientation == 1 ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT);
  EXPECT_EQ(gConfigParams.lcd[0].bHorizontal, expectedOrientation);
  EXPECT_EQ(RsrcFormCurrentScrDir, c.bReload ? expectedOrientation : 1 - expectedOrientation);
  EXPECT_EQ(ResetLines() - resetsBefore, c.bReload ? 1u : 0u);
  EXPECT_EQ(pBitmap->rectW, expectedOrientation == 1 ? kLandscapeBitmapW : kPortraitBitmapW);
  const std::vector<ULONG> want =
      c.turnedTo == 0 ? std::vector<ULONG>{} : std::vector<ULONG>{(ULONG)c.turnedTo};
  EXPECT_EQ(Turns(spy), want);
  EXPECT_EQ(pMain->GetInitialDisplayDirection(), c.initialAfter);
  EXPECT_EQ(CWsRotate::IsGSensorStarted(), c.bSensorOn);
  EXPECT_EQ(_DevLcdGetBlockDepth(), 0);
  // The main was shown at the end of the turn, so no rotation is pending.
  EXPECT_FALSE(CWsRotate::GetRotateState());
  if (bHold) {
    EXPECT_EQ(WsLines("Invalid Main DisplayDirection (MAIN_DISPLAY_DIRECTION_HOLD)").size(), 2u);
  }

  EXPECT_TRUE(RsrcFreeBitmap(pBitmap));
  pMain->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
  RotateDestroyWin(h);
}

TEST(WsRotateRules, TableOfWishes) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              for (const RuleCase& c : kRules) {
                CheckRule(c);
                if (::testing::Test::HasFatalFailure()) return;
              }
            }));
}

// ---- Wishes that depend on the main window behind ------------------------------------------

TEST(WsRotateRules, NoneWithoutLastDirectionAdoptsTheLcdsAndKeepsIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);  // what the LCD shows at creation
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              ASSERT_EQ(pMain->GetDisplayDirection(), NONE);
              ASSERT_EQ(pMain->GetLastShownDisplayDirection(), NONE);
              EXPECT_TRUE(CWsRotate::ValidateDisplayDirection(pMain, SCREEN_0, TRUE, TRUE));
              EXPECT_EQ(pMain->GetLastShownDisplayDirection(), H);
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              // Kept when the LCD is later turned by someone else.
              PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL_REVERSE);
              EXPECT_TRUE(CWsRotate::ValidateDisplayDirection(pMain, SCREEN_0, TRUE, TRUE));
              EXPECT_EQ(pMain->GetLastShownDisplayDirection(), H);
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              RotateDestroyWin(pMain->GetHandle());
            }));
}

// A landscape main window with a second main drawn over it.
struct TwoMains {
  CWsMain* pBelow = nullptr;
  CWsMain* pAbove = nullptr;
};

TwoMains LandscapeMainWithOneAbove() {
  TwoMains t;
  t.pBelow = RotateNewMain();
  if (t.pBelow == nullptr) return t;
  t.pBelow->SetDisplayDirection(H);
  t.pAbove = RotateNewMain();
  if (t.pAbove == nullptr) return t;
  EXPECT_TRUE(Mgr()->_DrawWindow(t.pAbove->GetHandle(), TRUE, __FILE__, __LINE__));
  return t;
}

TEST(WsRotateRules, AllAboveALandscapeMainIsShownInPortraitOnce) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              TwoMains t = LandscapeMainWithOneAbove();
              ASSERT_NE(t.pAbove, nullptr);
              ASSERT_EQ(t.pBelow->GetLastShownDisplayDirection(), H);
              ASSERT_EQ(CWsRotate::SearchNextBaseMain(t.pAbove), t.pBelow);
              EXPECT_EQ(CWsRotate::SearchNextBaseMain(t.pBelow), nullptr);
              EXPECT_TRUE(t.pAbove->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL));
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              EXPECT_EQ(t.pAbove->GetLastShownDisplayDirection(), V);
              EXPECT_EQ(t.pAbove->GetOrientation(), ORIENTATION_PORTRAIT);
              // A second validation of the shown ALL main answers FALSE and
              // changes nothing.
              const size_t resets = ResetLines();
              EXPECT_FALSE(CWsRotate::ValidateDisplayDirection(t.pAbove, SCREEN_0, TRUE, TRUE));
              EXPECT_EQ(WsLines("DisplayDirection is ALL(5) and already displayed").size(), 1u);
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              EXPECT_EQ(t.pAbove->GetLastShownDisplayDirection(), V);
              EXPECT_EQ(ResetLines(), resets);
              RotateDestroyWin(t.pAbove->GetHandle());
              RotateDestroyWin(t.pBelow->GetHandle());
            }));
}

TEST(WsRotateRules, AllFourTakesTheLandscapeDirectionOfTheMainBehind) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              TwoMains t = LandscapeMainWithOneAbove();
              ASSERT_NE(t.pAbove, nullptr);
              t.pBelow->SetLastDisplayDirection(HR);  // the main behind shows reverse landscape
              EXPECT_TRUE(t.pAbove->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION));
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL_REVERSE);
              EXPECT_EQ(t.pAbove->GetLastShownDisplayDirection(), HR);
              EXPECT_EQ(t.pAbove->GetOrientation(), ORIENTATION_LANDSCAPE);
              RotateDestroyWin(t.pAbove->GetHandle());
              RotateDestroyWin(t.pBelow->GetHandle());
            }));
}

TEST(WsRotateRules, AllWithoutAMainBehindTakesTheLcdsDirection) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, VU, TRUE, TRUE));
              EXPECT_TRUE(pMain->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL));
              EXPECT_EQ(WsLines("SearchBaseMain is failed(ex. First Window)").size(), 1u);
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL_UPSIDEDOWN);
              EXPECT_EQ(pMain->GetLastShownDisplayDirection(), VU);
              RotateDestroyWin(pMain->GetHandle());
            }));
}

TEST(WsRotateRules, AllAboveAMainWithoutDirectionAnswersFalse) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              TwoMains t = LandscapeMainWithOneAbove();
              ASSERT_NE(t.pAbove, nullptr);
              ASSERT_TRUE(t.pAbove->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL));
              t.pBelow->SetLastDisplayDirection(NONE);
              t.pAbove->SetLastDisplayDirection(NONE);
              const int lcd = LcdType();
              EXPECT_FALSE(CWsRotate::ValidateDisplayDirection(t.pAbove, SCREEN_0, TRUE, TRUE));
              EXPECT_EQ(WsLines("Base Last Direction is Invalid").size(), 1u);
              EXPECT_EQ(LcdType(), lcd);
              RotateDestroyWin(t.pAbove->GetHandle());
              RotateDestroyWin(t.pBelow->GetHandle());
            }));
}

TEST(WsRotateRules, PriorityMainFollowsTheMainBehindIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pBelow = RotateNewMain();
              ASSERT_NE(pBelow, nullptr);
              pBelow->SetDisplayDirection(H);
              ASSERT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              const HWIN hPrior = CWsMain::CreateMainForPopup(SCREEN_0);
              ASSERT_NE(hPrior, -1);
              CWsMain* pPrior = CWsMain::GetMainWindow(hPrior);
              ASSERT_NE(pPrior, nullptr);
              ASSERT_TRUE(pPrior->IsPriorPopupMain());
              EXPECT_EQ(CWsRotate::SearchNextBaseMain(pPrior), pBelow);
              EXPECT_EQ(pPrior->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION);
              EXPECT_EQ(pPrior->GetLastShownDisplayDirection(), H);
              EXPECT_EQ(pPrior->GetOrientation(), ORIENTATION_LANDSCAPE);
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              EXPECT_FALSE(CWsRotate::GetPopupRotateState());
              // A priority main validates again whatever it showed before.
              EXPECT_TRUE(CWsRotate::ValidateDisplayDirection(pPrior, SCREEN_0, TRUE, TRUE));
              EXPECT_FALSE(CWsRotate::GetPopupRotateState());
              EXPECT_EQ(pPrior->GetLastShownDisplayDirection(), H);
              RotateDestroyWin(hPrior);
              RotateDestroyWin(pBelow->GetHandle());
            }));
}

TEST(WsRotateRules, PriorityMainOverAMainNeverShownDrawsItFirst) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pBelow = RotateNewMain();  // no wish, never validated
              ASSERT_NE(pBelow, nullptr);
              ASSERT_EQ(pBelow->GetLastShownDisplayDirection(), NONE);
              const HWIN hPrior = CWsMain::CreateMainForPopup(SCREEN_0);
              ASSERT_NE(hPrior, -1);
              CWsMain* pPrior = CWsMain::GetMainWindow(hPrior);
              ASSERT_NE(pPrior, nullptr);
              // The main behind took the LCD's direction and was drawn while
              // the priority main validated it; the priority main then drew
              // and showed itself in that direction.
              EXPECT_EQ(pBelow->GetLastShownDisplayDirection(), V);
              EXPECT_EQ(pPrior->GetLastShownDisplayDirection(), V);
              EXPECT_EQ(WsLines("Back of PriorPopupMain (" + std::to_string(pBelow->GetHandle()) +
                                ") is just created")
                            .size(),
                        1u);
              EXPECT_EQ(WsLines("__WsMainDrawProc").size(), 1u);
              EXPECT_FALSE(CWsRotate::GetPopupRotateState());
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              RotateDestroyWin(hPrior);
              RotateDestroyWin(pBelow->GetHandle());
            }));
}

// ---- The window manager's rotate block ----------------------------------------------------

TEST(WsRotateBlock, BlockedRotationAnswersTrueAndChangesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, V, TRUE, TRUE));
              NotifySpy spy;
              ASSERT_TRUE(pMain->AddWindowListener(&spy));
              const size_t resets = ResetLines();
              Mgr()->SetBlockRotateEvent(TRUE);
              for (WsMainDisplayDirection d : {H, VU, HR}) {
                EXPECT_TRUE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, d, TRUE, TRUE));
                EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
                EXPECT_EQ(pMain->GetLastShownDisplayDirection(), V);
                EXPECT_EQ(pMain->GetOrientation(), ORIENTATION_PORTRAIT);
              }
              EXPECT_TRUE(pMain->SetDisplayDirection(H));
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              EXPECT_EQ(WsLines("Win Manager Rotate Event Locked....(dir : 4)").size(), 1u);
              EXPECT_TRUE(Turns(spy).empty());
              EXPECT_EQ(ResetLines(), resets);
              EXPECT_FALSE(gConfigParams.lcd[0].bHorizontal);
              // Unblocked, the stored wish turns the screen.
              Mgr()->SetBlockRotateEvent(FALSE);
              EXPECT_TRUE(CWsRotate::ValidateDisplayDirection(SCREEN_0, TRUE));
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              EXPECT_EQ(Turns(spy), std::vector<ULONG>{H});
              pMain->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              RotateDestroyWin(pMain->GetHandle());
            }));
}

const char kGoDirCheck[] =
    "goDir == MAIN_DISPLAY_DIRECTION_VERTICAL || goDir == MAIN_DISPLAY_DIRECTION_HORIZONTAL || "
    "goDir == MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN || goDir == "
    "MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE";

TEST(WsRotateBlock, DirectionOutsideOneToFourIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              capture::ExpectReports(ASSERTION_REQUIRE, kGoDirCheck);
              for (WsMainDisplayDirection d :
                   {NONE, MAIN_DISPLAY_DIRECTION_ALL, MAIN_DISPLAY_DIRECTION_HOLD}) {
                EXPECT_FALSE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, d, TRUE, TRUE));
              }
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kGoDirCheck).size(), 3u);
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              capture::ExpectReports(ASSERTION_REQUIRE, "pWinMain != NULL");
              EXPECT_FALSE(CWsRotate::SetHorizontalScreen(nullptr, SCREEN_0, TRUE));
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              RotateDestroyWin(pMain->GetHandle());
            }));
}

// ---- Landscape and portrait marks ---------------------------------------------------------

TEST(WsRotateMarks, HorizontalAndVerticalMainWindowSwitchEverything) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              const HWIN h = pMain->GetHandle();
              RotateSpy spy;
              spy.hMain = h;
              ASSERT_TRUE(pMain->AddWindowListener(&spy));
              const size_t resets = ResetLines();
              EXPECT_TRUE(CWsRotate::SetHorizontalMainWindow(h, SCREEN_0, TRUE));
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              EXPECT_EQ(RsrcFormCurrentScrDir, 1);
              EXPECT_TRUE(gConfigParams.lcd[0].bHorizontal);
              EXPECT_EQ(ResetLines(), resets + 1);
              EXPECT_EQ(spy.rotateStates.size(), 1u);  // the window core turned it
              EXPECT_TRUE(CWsRotate::SetVerticalMainWindow(h, SCREEN_0, FALSE));
              EXPECT_EQ(LcdType(), PHS_LCD_VERTICAL);
              EXPECT_EQ(RsrcFormCurrentScrDir, 0);
              EXPECT_FALSE(gConfigParams.lcd[0].bHorizontal);
              EXPECT_EQ(ResetLines(), resets + 2);
              EXPECT_EQ(spy.rotateStates.size(), 2u);
              pMain->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              RotateDestroyWin(h);
            }));
}

// ---- Conversions, the sensor and the state -----------------------------------------------

TEST(WsRotateDirections, LcdStateAndDeviceDirections) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              struct {
                int lcd;
                WsMainDisplayDirection dir;
              } const kLcd[] = {{0, V}, {1, H}, {2, VU}, {3, HR}, {7, VU}};
              for (const auto& c : kLcd) {
                PhsSetStatus(PS_LCDTYPE_MAIN, c.lcd);
                EXPECT_EQ(CWsRotate::RetrieveLCDStateDisplayDirection(SCREEN_0), c.dir) << c.lcd;
                PhsSetStatus(PS_LCDTYPE_COVER, c.lcd);
                PhsSetStatus(PS_LCDTYPE_MAIN, 0);
                EXPECT_EQ(CWsRotate::RetrieveLCDStateDisplayDirection(SCREEN_1), c.dir) << c.lcd;
              }
              // Another screen reads the main LCD after an ASSERT "0".
              capture::ExpectReports(ASSERTION_ASSERT, "0");
              PhsSetStatus(PS_LCDTYPE_MAIN, 3);
              EXPECT_EQ(CWsRotate::RetrieveLCDStateDisplayDirection(SCREEN_2), HR);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "0").size(), 1u);
              PhsSetStatus(PS_LCDTYPE_MAIN, 0);

              const WsMainDisplayDirection kDev[] = {VU, V, H, VU, HR, VU, VU};
              for (int dev = 0; dev <= 6; ++dev)
                EXPECT_EQ(CWsRotate::ConvertDevDirection2MainDirection(dev), kDev[dev]) << dev;
              EXPECT_EQ(CWsRotate::ConvertDevDirection2MainDirection(-1), VU);

              for (int deg : {90, 180, 270, -90}) {
                SetSensorDegrees(deg);
                EXPECT_EQ(CWsRotate::ReceiveGSensorDirection(V), H) << deg;
              }
              SetSensorDegrees(0);
              EXPECT_EQ(CWsRotate::ReceiveGSensorDirection(H), V);
            }));
}

TEST(WsRotateState, SensorSwitchLogsEachChangeAndRepeats) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              EXPECT_FALSE(CWsRotate::IsGSensorStarted());
              EXPECT_TRUE(CWsRotate::StopGSensor());
              EXPECT_TRUE(CWsRotate::StartGSensor());
              EXPECT_TRUE(CWsRotate::StartGSensor());
              EXPECT_TRUE(CWsRotate::IsGSensorStarted());
              EXPECT_TRUE(CWsRotate::StopGSensor());
              EXPECT_FALSE(CWsRotate::IsGSensorStarted());
              const std::vector<std::string> want = {
                  "CWsRotate::StopGSensor : G Sensor already stoped... \n",
                  "CWsRotate::StartGSensor : G Sensor On / Off = 1 \n",
                  "CWsRotate::StartGSensor : G Sensor already started... \n",
                  "CWsRotate::StopGSensor : G Sensor On / Off = 0 \n",
              };
              std::vector<std::string> got;
              for (const std::string& l : WsLines("GSensor")) got.push_back(l);
              ASSERT_EQ(got.size(), want.size());
              for (size_t i = 0; i < want.size(); ++i)
                EXPECT_NE(got[i].find(want[i].substr(0, want[i].size() - 1)), std::string::npos)
                    << got[i];
              EXPECT_FALSE(CWsRotate::IsGSensorFaceUpDown());
              EXPECT_EQ(WsLines("It is not TDEV_GSENSOR_FACE_UP or DEV_GSENSOR_FACE_DOWN").size(),
                        1u);
            }));
}

TEST(WsRotateState, LockFlagsAndSlideReadAtStart) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // No main window on the screen: nothing to validate.
              EXPECT_FALSE(CWsRotate::ValidateDisplayDirection(SCREEN_0, TRUE));
              EXPECT_TRUE(CWsRotate::RotateLock());
              EXPECT_TRUE(CWsRotate::RotateUnLock());
              EXPECT_FALSE(CWsRotate::GetQwertySlideUp());
              devFlip.bIsSlideUp = TRUE;
              CWsRotate::SetRotateState(TRUE);
              EXPECT_TRUE(CWsRotate::InitializeRotateEnv());
              EXPECT_TRUE(CWsRotate::GetQwertySlideUp());
              EXPECT_FALSE(CWsRotate::GetRotateState());
              EXPECT_FALSE(CWsRotate::GetPopupRotateState());
            }));
}

TEST(WsRotateState, OrdinaryMainIsMarkedRotatingUntilItHearsTheNewOrientation) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              CWsMain* pMain = RotateNewMain();
              ASSERT_NE(pMain, nullptr);
              ASSERT_TRUE(CWsRotate::SetScreenDisplayDirection(SCREEN_0, pMain, V, TRUE, TRUE));
              RotateSpy spy;
              spy.hMain = pMain->GetHandle();
              ASSERT_TRUE(pMain->AddWindowListener(&spy));
              // The window turns while the rotation is marked; the
              // orientation notification (on a touch screen) and the show
              // that end the turn clear it.
              ASSERT_TRUE(Mgr()->IsTouchScreen());
              EXPECT_TRUE(pMain->SetDisplayDirection(H));
              EXPECT_EQ(spy.rotateStates, std::vector<BOOL>{TRUE});
              EXPECT_EQ(Turns(spy), std::vector<ULONG>{H});
              EXPECT_FALSE(CWsRotate::GetRotateState());
              pMain->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              RotateDestroyWin(pMain->GetHandle());
            }));
}

TEST(WsRotateState, PriorityMainIsNotMarkedRotating) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              KeepWindowCoreState();
              const HWIN hPrior = CWsMain::CreateMainForPopup(SCREEN_0);
              ASSERT_NE(hPrior, -1);
              CWsMain* pPrior = CWsMain::GetMainWindow(hPrior);
              ASSERT_NE(pPrior, nullptr);
              RotateSpy spy;
              spy.hMain = hPrior;
              ASSERT_TRUE(pPrior->AddWindowListener(&spy));
              CWsRotate::SetRotateState(FALSE);
              EXPECT_TRUE(pPrior->SetDisplayDirection(H));
              EXPECT_EQ(LcdType(), PHS_LCD_HORIZONTAL);
              EXPECT_EQ(spy.rotateStates, std::vector<BOOL>{FALSE});
              pPrior->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              RotateDestroyWin(hPrior);
            }));
}

}  // namespace
