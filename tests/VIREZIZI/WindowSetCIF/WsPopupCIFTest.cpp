// Tests of the popup family's and the message box's flat functions: every
// operation with a dead handle and with a window of another kind (quiet
// for popups, one report for message boxes), the create functions' size
// check, the balloon bit, the prior popup made in a form, the event map
// reaching the new window, no adaptor left behind by a failed creation,
// popups and message boxes driven by handle, the message box's sound-style
// conversion, button numbers and flag answers, the modal run and its flag,
// the functions no longer to be called, the prior main window's expose
// handler and the outside renderer's hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsCifTestSupport.h"
#include "WsMessageBoxCIF.h"
#include "WsPopupCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsciftest;

struct PopupCifRow {
  const char* name;
  std::function<long long(HWIN)> call;
  long long failure;
};
#define POPUP_CIF_ROW(f, failure) \
  { #f, WsCifZeroCall(f), failure }

// Notifications the event map's callback saw, and whether a modal message
// box ran when each came.
std::vector<UINT16> gPopupCifNotified;
std::vector<BOOL> gPopupCifModalSeen;
BOOL PopupCifOnNotify(WmState*, WmEvent* pEvent) {
  gPopupCifNotified.push_back(pEvent->notify.nType);
  gPopupCifModalSeen.push_back(WsGetModalMessageBox(SCREEN_0));
  return TRUE;
}
WmEventMapEntry gPopupCifMap[] = {{EV_NOTIFY, EV_NOTIFY, PopupCifOnNotify}, {0xFFFF, 0, nullptr}};

}  // namespace

// Every popup operation refuses a dead handle and a window of another kind
// with its failure value and no report; every message-box operation does
// the same with one report of the failed look-up (a plain popup is no
// message box for the checked cast).
TEST(PopupCifFrame, DeadHandlesAndOtherKindsGetTheFailureValue) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              const std::vector<PopupCifRow> popupRows = {
                  POPUP_CIF_ROW(WsSetPopupBitmap, 0),
                  POPUP_CIF_ROW(WsGetPopupBitmap, 0),
                  POPUP_CIF_ROW(WsSetPopupEffect, 0),
                  POPUP_CIF_ROW(WsGetPopupEffect, 0),
                  POPUP_CIF_ROW(WsSetPopupTitle, 0),
                  POPUP_CIF_ROW(WsGetPopupTitle, 0),
                  POPUP_CIF_ROW(WsSetPopupTitleBitmap, 0),
                  POPUP_CIF_ROW(WsGetPopupTitleBitmap, 0),
                  POPUP_CIF_ROW(WsSetPopupTitleBitmapEx, 0),
                  POPUP_CIF_ROW(WsGetPopupTitleBitmapEx, 0),
                  POPUP_CIF_ROW(WsDrawPopupTitle, 0),
                  POPUP_CIF_ROW(WsShowPopupTitle, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonText, 0),
                  POPUP_CIF_ROW(WsGetPopupButtonText, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonFontColor, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonShowState, 0),
                  POPUP_CIF_ROW(WsGetPopupButtonShowState, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonStyle, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonBitmap, 0),
                  POPUP_CIF_ROW(WsGetPopupButtonBitmap, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonBgStyle, 0),
                  POPUP_CIF_ROW(WsSetPopupButtonState, 0),
                  POPUP_CIF_ROW(WsDrawPopupButton, 0),
                  POPUP_CIF_ROW(WsShowPopupButton, 0),
                  POPUP_CIF_ROW(WsEnablePopupButton, 0),
                  POPUP_CIF_ROW(WsIsPopupButtonEnabled, 0),
                  POPUP_CIF_ROW(WsGetPopupButtonWindow, 0),
                  POPUP_CIF_ROW(WsSetPopupBgTouchEnable, 0),
                  POPUP_CIF_ROW(WsGetPopupBgTouchEnable, 0),
                  POPUP_CIF_ROW(WsSetPopupIconPosition, 0),
                  POPUP_CIF_ROW(WsGetPopupIconPosition, 0),
                  POPUP_CIF_ROW(WsSetPopupIconStyle, 0),
                  POPUP_CIF_ROW(WsSetPopupIconAnimation, 0),
                  POPUP_CIF_ROW(WsGetPopupIconAlign, 0),
                  POPUP_CIF_ROW(_WsPopupStartIconAnimation, 0),
                  POPUP_CIF_ROW(_WsPopupStopIconAnimation, 0),
                  POPUP_CIF_ROW(WsEnablePopupSound, 0),
                  POPUP_CIF_ROW(WsIsPopupSoundEnabled, 0),
                  POPUP_CIF_ROW(WsSetPopupSoundStyle, 0),
                  POPUP_CIF_ROW(WsSetPopupStyleSet, 0),
                  POPUP_CIF_ROW(WsPopupCalcRotationInfo, 0),
                  POPUP_CIF_ROW(WsDrawPopupFrame, 0),
                  POPUP_CIF_ROW(WsIsTopPopup, 0),
                  POPUP_CIF_ROW(_WsSetPopupSoftkeyStyle, 0),
                  POPUP_CIF_ROW(_WsGetPopupSoftkeyStyle, 0),
                  POPUP_CIF_ROW(WsGetPopupDaCPWindow, -1),
                  POPUP_CIF_ROW(WsSetPopupExposeEvent, 0),
                  POPUP_CIF_ROW(WsSetPopupDimRemove, 1),
                  POPUP_CIF_ROW(WsSetPriorPopupMainExposeEvent, 0),
                  POPUP_CIF_ROW(WsSetPriorPopupDisplayDirection, 0),
                  POPUP_CIF_ROW(WsGetPriorPopupDisplayDirection, 0),
                  POPUP_CIF_ROW(WsSetPopupBalloonPos, 1),
                  POPUP_CIF_ROW(WsSetPopupBalloonTailPos, 1),
              };
              capture::Reset();
              for (const PopupCifRow& r : popupRows)
                for (HWIN h : {(HWIN)-1, (HWIN)998, hMain})
                  EXPECT_EQ(r.call(h), r.failure) << r.name << " " << h;
              EXPECT_TRUE(capture::Reports().empty());

              const HWIN hPopup =
                  WsCreatePopup(hMain, POPUP_STYLE_BUTTON_ONE, 10, 60, 200, 120, nullptr);
              TASK_ASSERT(ASSERT_NE(hPopup, -1));
              const std::vector<PopupCifRow> boxRows = {
                  POPUP_CIF_ROW(WsSetMessageBoxIconAnimation, 0),
                  POPUP_CIF_ROW(__WsSetMessageBoxOwner, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxText, 0),
                  POPUP_CIF_ROW(WsEnableMessageBoxSound, 0),
                  POPUP_CIF_ROW(WsIsMessageBoxSoundEnabled, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxExposeEvent, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxBgTouchEnable, 0),
                  POPUP_CIF_ROW(WsGetMessageBoxBgTouchEnable, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxEffect, 0),
                  POPUP_CIF_ROW(WsGetMessageBoxEffect, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxButtonText, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxButtonBitmap, 0),
                  POPUP_CIF_ROW(WsGetMessageBoxButtonBitmap, 0),
                  POPUP_CIF_ROW(WsGetMessageBoxDaCPWindow, 0),
                  POPUP_CIF_ROW(WsSetMessageBoxSoundStyle, 0),
                  POPUP_CIF_ROW(WsGetMessageBoxStyle, (long long)MESSAGEBOX_STYLE_MAX),
              };
              capture::ExpectReports(ASSERTION_REQUIRE, "pgManager->IsWindowValid(pMsgBox)");
              for (const PopupCifRow& r : boxRows)
                for (HWIN h : {(HWIN)-1, hMain, hPopup}) {
                  capture::Reset();
                  EXPECT_EQ(r.call(h), r.failure) << r.name << " " << h;
                  const std::vector<capture::Report> reports = capture::Reports();
                  ASSERT_EQ(reports.size(), 1u) << r.name << " " << h;
                  EXPECT_EQ(reports[0].kind, ASSERTION_REQUIRE);
                  EXPECT_EQ(reports[0].expression, "pgManager->IsWindowValid(pMsgBox)");
                  EXPECT_EQ(reports[0].message, "hWin = " + std::to_string(h) + "\n");
                  EXPECT_NE(reports[0].file.find("WsMessageBoxCIF.cpp"), std::string::npos);
                }
              // Answers fixed without a look-up.
              capture::Reset();
              EXPECT_FALSE(WsSetPriorMessageBoxMainExposeEvent(hPopup, TRUE));
              EXPECT_TRUE(capture::Reports().empty());
              WsCifDestroy(hMain);
            }));
}

// The size check comes first (one report, no window, -1); the balloon bit
// picks the balloon popup, on which the balloon's position takes effect;
// a prior popup made in a form is bound to it; the event map's callbacks
// get the new window's notifications.
TEST(PopupCifCreate, SizeCheckBalloonBitPriorFormAndEventMap) {
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifDefaultsRun([] {
        const HWIN hMain = WsCifNewSoftKeyMain();
        TASK_ASSERT(ASSERT_NE(hMain, -1));
        capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
        struct Size {
          int w, h;
        };
        for (const Size s : {Size{0, 50}, Size{50, 0}, Size{-1, 50}}) {
          capture::Reset();
          EXPECT_EQ(WsCreatePopup(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, s.w, s.h, gPopupCifMap), -1);
          EXPECT_EQ(WsCreatePriorPopupByScreen(SCREEN_0, POPUP_STYLE_BUTTON_ONE, 0, 0, s.w, s.h,
                                               gPopupCifMap),
                    -1);
          const std::vector<capture::Report> reports = capture::Reports();
          ASSERT_EQ(reports.size(), 2u);
          EXPECT_EQ(reports[0].expression, "rectH > 0 && rectW > 0");
          EXPECT_NE(reports[0].file.find("WsPopupCIF.cpp"), std::string::npos);
        }
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);

        // A parent that is no window: the widget refuses it after the map
        // became adaptors, and none of them is left behind.
        capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
        capture::ExpectReports(ASSERTION_REQUIRE, "pWinManager->VerifyWindowInstance(hWinParent)");
        auto text = WsCifW("x");
        const int before = LiveHeapBlocks();
        EXPECT_EQ(WsCreatePopup(998, POPUP_STYLE_BUTTON_ONE, 0, 0, 10, 10, gPopupCifMap), -1);
        EXPECT_EQ(WsCreateMessageBox(998, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_NONE, 0, nullptr,
                                     text.data(), gPopupCifMap),
                  -1);
        EXPECT_EQ(LiveHeapBlocks(), before) << "adaptors left behind";

        // The smallest size is made.
        const HWIN hTiny = WsCreatePopup(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, 1, 1, nullptr);
        EXPECT_NE(hTiny, -1);
        WsCifDestroy(hTiny);

        // Balloon or plain by the style bit.
        const HWIN hBalloon = WsCreatePopup(hMain, POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_BALLOON,
                                            20, 40, 150, 80, nullptr);
        const HWIN hPlain = WsCreatePopup(hMain, POPUP_STYLE_BUTTON_NONE, 20, 40, 150, 80, nullptr);
        auto* pBalloon = dynamic_cast<CWsBalloonPopup*>(Mgr()->GetWindow(hBalloon));
        TASK_ASSERT(ASSERT_NE(pBalloon, nullptr));
        EXPECT_EQ(dynamic_cast<CWsBalloonPopup*>(Mgr()->GetWindow(hPlain)), nullptr);
        TASK_ASSERT(ASSERT_NE(dynamic_cast<CWsPopup*>(Mgr()->GetWindow(hPlain)), nullptr));
        EXPECT_TRUE(WsSetPopupBalloonPos(hBalloon, POPUP_BALLOON_RIGHT_MID));
        EXPECT_TRUE(WsSetPopupBalloonTailPos(hBalloon, 17));
        EXPECT_EQ(pBalloon->GetBalloonPos(), POPUP_BALLOON_RIGHT_MID);
        EXPECT_EQ(pBalloon->GetBalloonTailPos(), 17);
        EXPECT_TRUE(WsSetPopupBalloonPos(hPlain, POPUP_BALLOON_RIGHT_MID));
        WsCifDestroy(hBalloon);
        WsCifDestroy(hPlain);

        // A prior popup in a form: bound when made; a form that cannot
        // be measured makes nothing.
        const HWIN hPrior =
            WsCreatePriorPopupFormByScreen(SCREEN_0, POPUP_STYLE_BUTTON_ONE, WS_SYSTEM_FORM_MID,
                                           WS_SYSFORM_MAIN_WINDOW, WS_SYSFORM_MAIN_CLIENT, nullptr);
        TASK_ASSERT(ASSERT_NE(hPrior, -1));
        EXPECT_NE(dynamic_cast<CWsPriorPopup*>(Mgr()->GetWindow(hPrior)), nullptr);
        EXPECT_TRUE(RsrcFormWindowHasForm(hPrior));
        EXPECT_NE(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
        int dir = 9;
        EXPECT_TRUE(WsGetPriorPopupDisplayDirection(hPrior, &dir));
        EXPECT_EQ(dir, POPUP_DISPLAY_DIRECTION_NONE);
        EXPECT_FALSE(WsGetPriorPopupDisplayDirection(hPrior, nullptr));
        EXPECT_TRUE(WsSetPriorPopupMainExposeEvent(hPrior, POPUP_EXPOSE_NONE));
        EXPECT_EQ(
            dynamic_cast<CWsPriorPopup*>(Mgr()->GetWindow(hPrior))->GetPriorPopupMainExposeEvent(),
            POPUP_EXPOSE_NONE);
        WsCifDestroy(hPrior);
        AdvanceMs(10);
        capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");
        capture::Reset();
        EXPECT_EQ(WsCreatePriorPopupFormByScreen(SCREEN_0, POPUP_STYLE_BUTTON_ONE,
                                                 WS_SYSTEM_FORM_MID, 999, 0, nullptr),
                  -1);
        EXPECT_EQ(capture::Reports().back().expression, "rectH > 0 && rectW > 0");
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);

        // The map's notify callback hears the soft key's notification.
        gPopupCifNotified.clear();
        const HWIN hMapped =
            WsCreatePopup(hMain, POPUP_STYLE_BUTTON_TWO, 10, 60, 200, 120, gPopupCifMap);
        TASK_ASSERT(ASSERT_NE(hMapped, -1));
        Mgr()->_DrawWindow(hMapped, TRUE, __FILE__, __LINE__);
        Mgr()->ShowWindow(hMapped);
        Mgr()->_SetFocusWindow(hMapped, __FILE__, __LINE__);
        AdvanceMs(10);
        Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
        Key(EV_KEY_RELEASED, VK_HP_LEFTEASY);
        AdvanceMs(10);
        EXPECT_EQ(gPopupCifNotified, (std::vector<UINT16>{POPUP_NOTIFY_LEFT}));
        WsCifDestroy(hMapped);
        WsCifDestroy(hMain);
      }));
}

// A popup driven by its handle: values go in and come back through the
// flat functions, flags are stored with TRUE as the answer, and a null
// out-pointer is refused.
TEST(PopupCifOperations, APopupDrivenByHandle) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              const HWIN h =
                  WsCreatePopup(hMain, POPUP_STYLE_BUTTON_TWO, 10, 60, 200, 140, nullptr);
              TASK_ASSERT(ASSERT_NE(h, -1));
              auto* p = dynamic_cast<CWsPopup*>(Mgr()->GetWindow(h));
              TASK_ASSERT(ASSERT_NE(p, nullptr));

              auto title = WsCifW("Delete all?");
              EXPECT_TRUE(WsSetPopupTitle(h, title.data()));
              MCHAR back[64] = {};
              EXPECT_TRUE(WsGetPopupTitle(h, back));
              EXPECT_EQ(WsCifA(back), "Delete all?");

              auto yes = WsCifW("Yes");
              EXPECT_TRUE(WsSetPopupButtonText(h, POPUP_BUTTON_LEFT, yes.data()));
              MCHAR button[POPUP_BUTTON_TEXT_LENGTH] = {};
              EXPECT_TRUE(WsGetPopupButtonText(h, POPUP_BUTTON_LEFT, button));
              EXPECT_EQ(WsCifA(button), "Yes");
              EXPECT_NE(WsGetPopupButtonWindow(h, POPUP_BUTTON_LEFT), 0);

              // Flag getters: the flag stored, TRUE answered, whatever the flag.
              for (BOOL b : {FALSE, TRUE}) {
                BOOL got = !b;
                EXPECT_TRUE(WsSetPopupEffect(h, b));
                EXPECT_TRUE(WsGetPopupEffect(h, &got));
                EXPECT_EQ(got, b);
                got = !b;
                EXPECT_TRUE(WsSetPopupBgTouchEnable(h, b));
                EXPECT_TRUE(WsGetPopupBgTouchEnable(h, &got));
                EXPECT_EQ(got, b);
                got = !b;
                EXPECT_TRUE(WsEnablePopupSound(h, b));
                EXPECT_TRUE(WsIsPopupSoundEnabled(h, &got));
                EXPECT_EQ(got, b);
                got = !b;
                EXPECT_TRUE(WsEnablePopupButton(h, POPUP_BUTTON_LEFT, b));
                EXPECT_TRUE(WsIsPopupButtonEnabled(h, POPUP_BUTTON_LEFT, &got));
                EXPECT_EQ(got, b);
              }
              EXPECT_FALSE(WsGetPopupEffect(h, nullptr));
              EXPECT_FALSE(WsGetPopupBgTouchEnable(h, nullptr));
              EXPECT_FALSE(WsIsPopupSoundEnabled(h, nullptr));
              EXPECT_FALSE(WsIsPopupButtonEnabled(h, POPUP_BUTTON_LEFT, nullptr));

              // Settings whose answer is fixed, and plain forwards.
              EXPECT_TRUE(WsSetPopupButtonBgStyle(h, 1));
              EXPECT_TRUE(WsSetPopupSoundStyle(h, POPUP_ICON_WARNING));
              EXPECT_EQ(p->GetSoundStyle(), POPUP_ICON_WARNING);
              EXPECT_TRUE(WsSetPopupDimRemove(h, TRUE));
              EXPECT_TRUE(p->GetRemoveDim());
              EXPECT_TRUE(WsSetPopupExposeEvent(h, POPUP_EXPOSE_SYNC));
              EXPECT_EQ(p->GetSendExpose(), POPUP_EXPOSE_SYNC);
              const int keyStyle = _WsGetPopupSoftkeyStyle(h);
              EXPECT_NE(keyStyle, 0);
              EXPECT_EQ(keyStyle, p->GetSoftkeyStyle());
              _WsSetPopupSoftkeyStyle(h, keyStyle);
              EXPECT_EQ(p->GetSoftkeyStyle(), keyStyle);
              EXPECT_EQ(WsGetPopupIconAlign(h), p->GetIconAlign());
              EXPECT_TRUE(WsSetPopupStyleSet(h, nullptr));
              EXPECT_TRUE(WsSetPopupIconStyle(h, POPUP_ICON_WARNING));
              EXPECT_EQ(p->GetIconStyle(), POPUP_ICON_WARNING);

              // The top popup of the screen once shown.
              Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(h);
              AdvanceMs(10);
              EXPECT_EQ(WsIsTopPopup(h), CWsPopup::IsTopPopup(h));
              EXPECT_TRUE(WsIsTopPopup(h));
              WsCifDestroy(h);
              WsCifDestroy(hMain);
            }));
}

// A message box made and driven by handle: the event map's callback hears
// it, the touch flag comes back as the answer, the sound style is
// converted (or refused for the styles without a popup equivalent) and
// only the low 8 bits of a button number count.
TEST(PopupCifMessageBox, CreatedAndDrivenByHandle) {
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifDefaultsRun([] {
        const HWIN hMain = WsCifNewSoftKeyMain();
        TASK_ASSERT(ASSERT_NE(hMain, -1));
        auto text = WsCifW("Saved");
        EXPECT_FALSE(WsExistMessageBox(hMain));
        const HWIN h = WsCreateMessageBox(hMain, MESSAGEBOX_STYLE_YESNOCANCEL, MESSAGEBOX_ICON_NONE,
                                          0, nullptr, text.data(), gPopupCifMap);
        TASK_ASSERT(ASSERT_NE(h, -1));
        auto* p = dynamic_cast<CWsMessageBox*>(Mgr()->GetWindow(h));
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        EXPECT_TRUE(WsExistMessageBox(hMain));
        EXPECT_EQ(WsGetMessageBoxStyle(h), MESSAGEBOX_STYLE_YESNOCANCEL);

        // The flag getters answer the flag.
        BOOL got = TRUE;
        EXPECT_TRUE(WsSetMessageBoxBgTouchEnable(h, FALSE));
        EXPECT_FALSE(WsGetMessageBoxBgTouchEnable(h, &got));
        EXPECT_FALSE(got);
        EXPECT_TRUE(WsSetMessageBoxBgTouchEnable(h, TRUE));
        EXPECT_TRUE(WsGetMessageBoxBgTouchEnable(h, &got));
        EXPECT_TRUE(got);
        EXPECT_EQ(WsIsMessageBoxSoundEnabled(h, &got), p->IsSoundEnabled());
        EXPECT_EQ(got, p->IsSoundEnabled());
        got = TRUE;
        EXPECT_TRUE(WsSetMessageBoxEffect(h, FALSE));
        EXPECT_TRUE(WsGetMessageBoxEffect(h, &got));
        EXPECT_FALSE(got);
        EXPECT_TRUE(WsSetMessageBoxExposeEvent(h, FALSE));
        EXPECT_EQ(p->GetSendExpose(), FALSE);

        // Sound styles.
        struct Style {
          WsMessageBoxIconStyle box;
          BOOL ok;
          WsPopupIconStyle popup;
        };
        const Style styles[] = {
            {MESSAGEBOX_ICON_CONFIRM_FLIP_IGNORE, TRUE, POPUP_ICON_CONFIRM},
            {MESSAGEBOX_ICON_ALARM_THREE, FALSE, POPUP_ICON_CONFIRM},
            {MESSAGEBOX_ICON_CONFIRM_MANNER_MODE_OFF, TRUE, POPUP_ICON_CONFIRM_MANNER_MODE_OFF},
            {MESSAGEBOX_ICON_ALARM_FOUR, FALSE, POPUP_ICON_CONFIRM_MANNER_MODE_OFF},
            {MESSAGEBOX_ICON_NONE_SOUND_ON, TRUE, POPUP_ICON_NONE},
            {MESSAGEBOX_ICON_MAX, FALSE, POPUP_ICON_NONE},
            {MESSAGEBOX_ICON_ALARM_ONCE, TRUE, POPUP_ICON_ALARM_ONCE},
            {MESSAGEBOX_ICON_INFO, TRUE, POPUP_ICON_INFO},
        };
        for (const Style& s : styles) {
          EXPECT_EQ(WsSetMessageBoxSoundStyle(h, s.box), s.ok) << (int)s.box;
          EXPECT_EQ(p->GetSoundStyle(), s.popup) << (int)s.box;
        }

        // Button 0x101 is the middle button.
        auto mid = WsCifW("Later");
        EXPECT_TRUE(WsSetMessageBoxButtonText(h, 0x101, mid.data()));
        MCHAR back[POPUP_BUTTON_TEXT_LENGTH] = {};
        EXPECT_TRUE(WsGetPopupButtonText(h, POPUP_BUTTON_MID, back));
        EXPECT_EQ(WsCifA(back), "Later");

        // The new text, and the box's notification through the map.
        auto longer = WsCifW("Saved to the memory card");
        EXPECT_TRUE(WsSetMessageBoxText(h, longer.data()));
        EXPECT_EQ(WsCifA(p->GetText()), "Saved to the memory card");
        gPopupCifNotified.clear();
        Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
        Mgr()->ShowWindow(h);
        Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
        AdvanceMs(10);
        Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
        Key(EV_KEY_RELEASED, VK_HP_RIGHTEASY);
        AdvanceMs(10);
        EXPECT_EQ(gPopupCifNotified, (std::vector<UINT16>{MESSAGEBOX_NOTIFY_RIGHT}));
        WsCifDestroy(h);

        // The prior boxes of a screen.
        auto b1 = WsCifW("OK");
        const HWIN hPrior =
            WsCreatePriorMessageBoxExByScreen(SCREEN_0, MESSAGEBOX_ICON_NONE, 0, nullptr,
                                              text.data(), b1.data(), nullptr, nullptr, nullptr);
        TASK_ASSERT(ASSERT_NE(hPrior, -1));
        EXPECT_EQ(Mgr()->GetWindow(hPrior)->GetWindowType(), WINDOW_MESSAGEBOX);
        WsCifDestroy(hPrior);
        AdvanceMs(10);
        WsCifDestroy(hMain);
      }));
}

// The modal run: FALSE before and after, TRUE inside (seen by the listener
// of another box whose time-out falls inside the run); the code that ended
// the run is the answer; -1 when the box cannot be made.
TEST(PopupCifMessageBox, ModalRunAndItsFlag) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              auto text = WsCifW("Wait");
              const HWIN hOther =
                  WsCreateMessageBox(hMain, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_NONE, 400, nullptr,
                                     text.data(), gPopupCifMap);
              TASK_ASSERT(ASSERT_NE(hOther, -1));
              Mgr()->_DrawWindow(hOther, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(hOther);
              gPopupCifNotified.clear();
              gPopupCifModalSeen.clear();
              EXPECT_FALSE(WsGetModalMessageBox(SCREEN_0));
              EXPECT_EQ(WsCreateModalMessageBox(hMain, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_NONE,
                                                1500, nullptr, text.data()),
                        MESSAGEBOX_NOTIFY_CLOSE);
              EXPECT_FALSE(WsGetModalMessageBox(SCREEN_0));
              EXPECT_EQ(gPopupCifNotified, (std::vector<UINT16>{MESSAGEBOX_NOTIFY_CLOSE}));
              EXPECT_EQ(gPopupCifModalSeen, (std::vector<BOOL>{TRUE}));
              WsCifDestroy(hOther);
              AdvanceMs(10);

              capture::ExpectReports(ASSERTION_REQUIRE);
              auto b1 = WsCifW("OK");
              EXPECT_EQ(WsCreateModalMessageBoxEx(999, MESSAGEBOX_ICON_NONE, 0, nullptr,
                                                  text.data(), b1.data(), nullptr, nullptr),
                        -1);
              EXPECT_FALSE(WsGetModalMessageBox(SCREEN_0));
              WsCifDestroy(hMain);
            }));
}

// The functions no longer to be called print their notice (the popup file
// with case 2 of the widget set's module, the message-box file with the
// module alone) and answer their fixed value whatever the arguments.
TEST(PopupCifRetired, NoticesAndFixedAnswers) {
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifDefaultsRun([] {
        struct Row {
          const char* name;
          std::function<long long()> call;
          long long answer;
          UINT32 code;
        };
        const UINT32 kPopup = SYS_DEBUG_CODE(2, MID_WINSET);
        const UINT32 kBox = MID_WINSET;
        WmPoint pt = {3, 4};
        const std::vector<Row> rows = {
            {"WsSetPopupButtonPos",
             [] {
               return (long long)WsSetPopupButtonPos(5, POPUP_BUTTON_MID, POPUP_BUTTON_POS_RIGHT);
             },
             1, kPopup},
            {"__WsGetPopupButtonPos", [&] { return (long long)__WsGetPopupButtonPos(5, &pt); }, 1,
             kPopup},
            {"__WsSetPriorPopupMain",
             [] {
               __WsSetPriorPopupMain(0, 7);
               return 0LL;
             },
             0, kPopup},
            {"__WsGetPriorPopupMain", [] { return (long long)__WsGetPriorPopupMain(0); }, -1,
             kPopup},
            {"__WsSetPriorPopupCount", [] { return (long long)__WsSetPriorPopupCount(0, TRUE); },
             -1, kPopup},
            {"__WsGetPriorPopupCount", [] { return (long long)__WsGetPriorPopupCount(0); }, -1,
             kPopup},
            {"WsCreateDockPopupForm",
             [] { return (long long)WsCreateDockPopupForm(1, 0, 0, 0, 0, 1, 0, gPopupCifMap); }, -1,
             kPopup},
            {"WsCreateDockPopup",
             [] { return (long long)WsCreateDockPopup(1, 0, 0, 0, 0, 0, 10, 10, gPopupCifMap); },
             -1, kPopup},
            {"WsPopupDockSetExpand", [] { return (long long)WsPopupDockSetExpand(-1); }, 1, kPopup},
            {"WsPopupDockSetCollapse", [] { return (long long)WsPopupDockSetCollapse(-1); }, 1,
             kPopup},
            {"WsPopupDockExpand", [] { return (long long)WsPopupDockExpand(-1); }, 1, kPopup},
            {"WsPopupDockCollapse", [] { return (long long)WsPopupDockCollapse(-1); }, 1, kPopup},
            {"WsIsPopupDockExpand", [] { return (long long)WsIsPopupDockExpand(-1); }, 1, kPopup},
            {"WsPopupDockSetTrasparent", [] { return (long long)WsPopupDockSetTrasparent(-1, 3); },
             1, kPopup},
            {"__WsDoModal", [] { return (long long)__WsDoModal(5, nullptr, 0); }, 0, kBox},
            {"_WsCreateMessageBoxExForPriorPopup",
             [] {
               return (long long)_WsCreateMessageBoxExForPriorPopup(-1, MESSAGEBOX_ICON_NONE, 0,
                                                                    nullptr, nullptr, nullptr,
                                                                    nullptr, nullptr, nullptr);
             },
             1, kBox},
            {"__WsMessageBoxTimerCallback",
             [] {
               __WsMessageBoxTimerCallback(3, 4);
               return 0LL;
             },
             0, kBox},
            {"__alloc_merged_bitmap",
             [] {
               return (long long)reinterpret_cast<std::intptr_t>(__alloc_merged_bitmap(1, 2, 3));
             },
             0, kBox},
            {"__free_merged_bitmap", [] { return (long long)__free_merged_bitmap(nullptr); }, 1,
             kBox},
            {"_WsGetMessageBoxHeight",
             [] {
               return (long long)_WsGetMessageBoxHeight(1, nullptr, nullptr, MESSAGEBOX_ICON_INFO);
             },
             1, kBox},
            {"__WsResizeMessageBox", [] { return (long long)__WsResizeMessageBox(5); }, 1, kBox},
        };
        for (const Row& r : rows) {
          capture::Reset();
          EXPECT_EQ(r.call(), r.answer) << r.name;
          const std::vector<capture::DebugLine> lines = capture::DebugLines();
          ASSERT_EQ(lines.size(), 1u) << r.name;
          EXPECT_EQ(lines[0].message, std::string(r.name) + " : Don't Call this function.\n");
          EXPECT_EQ(lines[0].code, r.code) << r.name;
        }
        EXPECT_EQ(pt.x, 3);
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(0), -1);
        EXPECT_TRUE(capture::Reports().empty());
      }));
}

// The functions that need no window: the shape value of a screen mode, the
// prior-popup table, the renderer's pitch and heap hooks and its screen
// updates (off unless switched on), and the prior main window's expose
// handler for a dead and a live window.
TEST(PopupCifWindowless, ShapesTableRendererHooksAndPriorMainExpose) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              EXPECT_EQ(WsGetPopupShapeconfig(-1, WS_SHAPE_GLOBAL_POPUP_WIDTH, (WsMainScreenMode)1),
                        CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_GLOBAL_POPUP_WIDTH, 1));
              EXPECT_NE(WsGetPopupShapeconfig(-1, WS_SHAPE_GLOBAL_POPUP_WIDTH, (WsMainScreenMode)0),
                        0);
              CWsPriorPopup::SetPriorPopupMain(2, 42);
              EXPECT_EQ(WsPriorPopupMgrInit(), 10);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(2), -1);

              EXPECT_EQ(WRG_CalcPitch(240), 480);
              const int before = LiveHeapBlocks();
              void* block = WRG_MemAlloc(64);
              EXPECT_NE(block, nullptr);
              EXPECT_EQ(LiveHeapBlocks(), before + 1);
              WRG_MemFree(block);
              EXPECT_EQ(LiveHeapBlocks(), before);
              EXPECT_EQ(WRG_MemAlloc(-4), nullptr);

              const WmRect rects[2] = {{0, 0, 10, 10}, {20, 20, 5, 5}};
              EXPECT_FALSE(g_bRunUpdateCallback);
              ClearPanelLog();
              Popup_UpdateCallback(rects, 2);
              EXPECT_TRUE(PanelLog().empty());

              // The expose handler: a dead window is only printed; a live one is
              // drawn and shown.
              capture::Reset();
              WmEvent e = {};
              e.expose.type = EV_EXPOSE;
              e.expose.hDestWindow = 998;
              EXPECT_TRUE(__WsPriorMainExpose(WindowSetState(), &e));
              EXPECT_EQ(WsLines("__WsPriorMainExpose:Prior popup main is not VALID \n").size(), 1u);
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              capture::Reset();
              ClearPanelLog();
              e.expose.hDestWindow = hMain;
              EXPECT_TRUE(__WsPriorMainExpose(WindowSetState(), &e));
              EXPECT_EQ(WsLines("__WsPriorMainExpose:Prior popup main(" + std::to_string(hMain) +
                                ") draw/show \n")
                            .size(),
                        1u);
              EXPECT_FALSE(PanelLog().empty());
              WsCifDestroy(hMain);
            }));
}
