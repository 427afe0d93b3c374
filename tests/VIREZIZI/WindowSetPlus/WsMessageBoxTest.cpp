// Tests of the message box: the creation limits (127/399 characters kept,
// 128/400 and icon style 20 refused), the popup style for each button
// style and for caller-given texts (touch and key handsets), the button
// texts from the button table, the icon and sound mappings, keys turned
// into notifications (table of keys per style, the OK key standing in for
// LEFT except with a _NEGATIVE style), the modal run (keys, end key, touch
// outside a buttonless box, timeout; the switch key held off; the result
// and the event that ended it re-sent), the one-shot timeout of a
// non-modal box, the sound played at every show, and a priority box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMessageBox.h"
#include "CWsPopupSoftkey.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmInput.h"
#include "WsMessageBoxTestSupport.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"

namespace {

using namespace wstest;
using namespace wsmsgboxtest;

// n counts characters without the terminator, which MsgBoxW appends. MsgBoxRepeat('T', 127) is
// therefore a vector of 128 elements and exactly 127 characters of text.
std::vector<MCHAR> MsgBoxRepeat(char c, int n) { return MsgBoxW(std::string((size_t)n, c)); }

// Copies up to the first zero so that EXPECT_EQ compares contents and not pointers. A null pointer
// and an empty text both give an empty string, so a test that must tell a real text from none
// needs its own check for emptiness.
std::u16string MsgBoxText(const MCHAR* w) {
  std::u16string s;
  for (; w != nullptr && *w != 0; ++w) s.push_back((char16_t)*w);
  return s;
}

// The handle is read from the box itself, so p must still point to a living object. After DoModal
// the box is gone and this must not be called. The validity check covers only the destroy call.
void MsgBoxClose(CWsMessageBox* p) {
  if (Mgr()->IsWindowValid(p->GetHandle()))
    WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
  AdvanceMs(10);
}

// A listener also hears notifications that are not the box's own. Only records sent to this box
// whose high byte is MESSAGEBOX_NOTIFY_BASE are kept, in the order they arrived. The result is a
// copy, so clearing spy.records later does not change it.
std::vector<NotifyRecord> MsgBoxNotes(const NotifySpy& spy, HWIN hBox) {
  std::vector<NotifyRecord> out;
  for (const NotifyRecord& r : spy.records)
    if (r.hDest == hBox && (r.code >> 8) == MESSAGEBOX_NOTIFY_BASE) out.push_back(r);
  return out;
}

// Both sides of each length limit are tried: 127 and 399 characters must come back whole from the
// getters, one more must be refused with a null box and an assertion report.
TEST(WsMessageBoxCreate, LengthAndIconLimits) {
  EXPECT_EQ(
      KN_STOP_IDLE, MsgBoxRunRig([] {
        MsgBoxApp app;
        TASK_ASSERT(ASSERT_NE(app.main, -1));
        const auto t127 = MsgBoxRepeat('T', 127), t128 = MsgBoxRepeat('T', 128);
        const auto x399 = MsgBoxRepeat('x', 399), x400 = MsgBoxRepeat('x', 400);
        const auto hi = MsgBoxW("Hello");
        CWsMessageBox* p = CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK,
                                                 MESSAGEBOX_ICON_NONE, 0, t127.data(), x399.data());
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        EXPECT_EQ(p->GetWindowType(), WINDOW_MESSAGEBOX);
        EXPECT_EQ(MsgBoxText(p->GetText()).size(), 399u);
        EXPECT_EQ(MsgBoxText(p->GetTitle()).size(), 127u);
        EXPECT_EQ(p->GetTimeout(), 0xFFFFFFFFu);  // 0: no timer
        // A new box has no owner. Tests that check the owner in a notification must call SetOwner
        // first.
        EXPECT_EQ(p->GetOwner(), -1);
        MsgBoxClose(p);
        // One refused creation: its arguments and the condition expected in the assertion report,
        // which also labels a failure.
        struct Bad {
          const MCHAR* title;
          const MCHAR* text;
          INT32 icon;
          const char* report;
        };
        // Each row breaks a single limit. The title is null where the text or the icon is at
        // fault, so the report can come from that condition alone.
        const Bad bad[] = {
            {t128.data(), hi.data(), MESSAGEBOX_ICON_NONE, "MESSAGEBOX_TITLE_LEN - 1"},
            {nullptr, x400.data(), MESSAGEBOX_ICON_NONE, "MESSAGEBOX_TEXT_LEN - 1"},
            {nullptr, hi.data(), MESSAGEBOX_ICON_MAX, "iconStyle >= MESSAGEBOX_ICON_MAX"},
            {nullptr, hi.data(), -1, "iconStyle < MESSAGEBOX_ICON_NONE"},
        };
        for (const Bad& b : bad) {
          // The expected report is announced before the call, because the assertion is raised
          // while Create runs.
          capture::ExpectReports(ASSERTION_REQUIRE, b.report);
          EXPECT_EQ(
              CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, b.icon, 0, b.title, b.text),
              nullptr)
              << b.report;
        }
        // A parent that is not a main window.
        capture::ExpectReports(ASSERTION_REQUIRE, "VerifyWindowInstance(hWinParent)");
        // The two entry points refuse in different ways: Create returns a null pointer,
        // CreateModal returns -1 in place of a notification code. A caller of CreateModal has to
        // handle -1 apart from the button results.
        EXPECT_EQ(CWsMessageBox::Create(999, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, hi.data()),
                  nullptr);
        EXPECT_EQ(CWsMessageBox::CreateModal(999, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, hi.data()),
                  -1);
      }));
}

// The popup style is a button count combined with a title style. MakePopupStyle is static and
// works from its arguments, so no main window or box is opened here.
TEST(WsMessageBoxCreate, PopupStyleForEachButtonStyle) {
  EXPECT_EQ(
      KN_STOP_IDLE, MsgBoxRunRig([] {
        const auto title = MsgBoxW("T"), a = MsgBoxW("A"), empty = MsgBoxW("");
        // The input of one call, and the button-count part expected in its result. The title part
        // is the same in all rows, since each passes a title.
        struct Case {
          UINT32 style;
          const MCHAR* b1;
          const MCHAR* b2;
          const MCHAR* b3;
          INT32 buttons;
        };
        // The fixed styles bring their own button count and pass no texts. With
        // MESSAGEBOX_STYLE_FREE the count is the number of texts that are neither null nor empty:
        // "A", "", "A" gives POPUP_STYLE_BUTTON_TWO.
        const Case cases[] = {
            {MESSAGEBOX_STYLE_NONE, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_NONE},
            {MESSAGEBOX_STYLE_OK, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_CANCEL, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_CAMERA_NOTIFY, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_OK_TIMER_HOLD, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_OKCANCEL, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_TWO},
            {MESSAGEBOX_STYLE_YESNO_NEGATIVE, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_TWO},
            {MESSAGEBOX_STYLE_RETRYCANCEL, nullptr, nullptr, nullptr, POPUP_STYLE_BUTTON_TWO},
            {MESSAGEBOX_STYLE_ABORTRETRYIGNORE, nullptr, nullptr, nullptr,
             POPUP_STYLE_BUTTON_THREE},
            // Caller texts count, whatever their places.
            {MESSAGEBOX_STYLE_FREE, a.data(), nullptr, nullptr, POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_FREE, nullptr, nullptr, a.data(), POPUP_STYLE_BUTTON_ONE},
            {MESSAGEBOX_STYLE_FREE, a.data(), empty.data(), a.data(), POPUP_STYLE_BUTTON_TWO},
            {MESSAGEBOX_STYLE_FREE, a.data(), a.data(), a.data(), POPUP_STYLE_BUTTON_THREE},
        };
        for (const Case& c : cases) {
          // MakePopupStyle can rewrite the style passed to it, so each row hands over a copy.
          // Comparing the copy with c.style afterwards shows that these inputs leave it as it was.
          UINT32 style = c.style;
          const INT32 popup = CWsMessageBox::MakePopupStyle(style, title.data(), c.b1, c.b2, c.b3);
          EXPECT_EQ(popup, c.buttons | POPUP_STYLE_NORMAL_TITLE) << std::hex << c.style;
          EXPECT_EQ(style, c.style);
        }
        // The setup wizard flag shares the value with the button style. It must reach the popup
        // style without disturbing the count, which stays at one button for OK. The null title
        // gives POPUP_STYLE_NORMAL instead of POPUP_STYLE_NORMAL_TITLE.
        UINT32 style = MESSAGEBOX_STYLE_OK | MESSAGEBOX_STYLE_SETUP_WIZARD;
        EXPECT_EQ(CWsMessageBox::MakePopupStyle(style, nullptr, nullptr, nullptr, nullptr),
                  POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_NORMAL | POPUP_STYLE_SETUP_WIZARD);
        // No caller text on a touch handset: a box without buttons.
        style = MESSAGEBOX_STYLE_FREE;
        // Empty strings count as absent, for the title as well as for a button: the result has
        // neither the title style nor a button.
        EXPECT_EQ(
            CWsMessageBox::MakePopupStyle(style, empty.data(), empty.data(), nullptr, nullptr),
            POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_NORMAL);
        // The caller's style is changed from FREE to NONE, so code that goes on to use it sees a
        // buttonless box and not one with caller texts.
        EXPECT_EQ(style, (UINT32)MESSAGEBOX_STYLE_NONE);
        capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
        // 9 is no known button style. The call reports it, logs one line and falls back to a box
        // without buttons, so the caller still gets a usable popup style.
        style = 9;
        EXPECT_EQ(CWsMessageBox::MakePopupStyle(style, nullptr, nullptr, nullptr, nullptr),
                  POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_NORMAL);
        EXPECT_EQ(WsLines("makePopupStyle : Invalid style type is given.").size(), 1u);
      }));
}

// The counterpart of the touch case: the same lack of texts gives three buttons here, and the
// style stays FREE. The final argument of MsgBoxRunRig sets the key handset's screen mode before
// the body runs, which is what changes the outcome.
TEST(WsMessageBoxCreate, WithoutCallerTextsAKeyHandsetGetsThreeButtons) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig(
                              [] {
                                UINT32 style = MESSAGEBOX_STYLE_FREE;
                                EXPECT_EQ(CWsMessageBox::MakePopupStyle(style, nullptr, nullptr,
                                                                        nullptr, nullptr),
                                          POPUP_STYLE_BUTTON_THREE | POPUP_STYLE_NORMAL);
                                EXPECT_EQ(style, (UINT32)MESSAGEBOX_STYLE_FREE);
                              },
                              true));
}

// Expected texts are loaded by string id from the same resources the box uses, so the test holds
// whatever wording the strings have.
TEST(WsMessageBoxButtons, TextsComeFromTheButtonTable) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Delete?");
              struct Case {
                UINT32 style;
                int ids[3];  // LEFT, MID, RIGHT string ids, -1 none
              };
              // One button stands on LEFT, and two stand on LEFT and RIGHT with MID left out. A
              // third one takes MID: string 76 is on RIGHT for YESNO but moves to MID for
              // YESNOCANCEL, where 74 takes RIGHT.
              const Case cases[] = {
                  {MESSAGEBOX_STYLE_OK, {72, -1, -1}},
                  {MESSAGEBOX_STYLE_CANCEL, {74, -1, -1}},
                  {MESSAGEBOX_STYLE_OKCANCEL, {72, -1, 74}},
                  {MESSAGEBOX_STYLE_YESNO, {75, -1, 76}},
                  {MESSAGEBOX_STYLE_YESNOCANCEL, {75, 76, 74}},
                  {MESSAGEBOX_STYLE_ABORTRETRYIGNORE, {78, 80, 82}},
                  {MESSAGEBOX_STYLE_CANCELTRYCONTINUE, {74, 84, 86}},
                  {MESSAGEBOX_STYLE_RETRYCANCEL, {80, -1, 74}},
              };
              for (const Case& c : cases) {
                CWsMessageBox* p =
                    CWsMessageBox::Create(app.main, c.style, 0, 0, nullptr, text.data());
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                for (int pos = 0; pos < 3; ++pos) {
                  // A place marked -1 is skipped, so nothing is claimed about what GetButtonText
                  // gives for it.
                  if (c.ids[pos] == -1) continue;
                  // A fresh zeroed buffer for each place keeps the text of the previous button
                  // from passing as this one's.
                  MCHAR out[POPUP_BUTTON_TEXT_LENGTH] = {};
                  EXPECT_TRUE(p->GetButtonText(pos, out)) << c.style << " " << pos;
                  EXPECT_EQ(MsgBoxText(out), MsgBoxText(RsrcLoadString(c.ids[pos])))
                      << c.style << " " << pos;
                  // If a string id had no text, both sides of the comparison above could be empty
                  // and still match. This check rules that out.
                  EXPECT_FALSE(MsgBoxText(out).empty());
                }
                MsgBoxClose(p);
              }
              // Caller texts go to LEFT, MID and RIGHT.
              const auto b1 = MsgBoxW("Call"), b3 = MsgBoxW("Later");
              // The middle text is null on purpose. "Later" must stay on RIGHT and not close up to
              // MID, so a caller's choice of place is kept even though only two buttons are
              // counted.
              CWsMessageBox* p = CWsMessageBox::CreateEx(app.main, 0, 0, nullptr, text.data(),
                                                         b1.data(), nullptr, b3.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              MCHAR out[POPUP_BUTTON_TEXT_LENGTH] = {};
              EXPECT_TRUE(p->GetButtonText(POPUP_BUTTON_LEFT, out));
              EXPECT_EQ(MsgBoxText(out), u"Call");
              EXPECT_TRUE(p->GetButtonText(POPUP_BUTTON_RIGHT, out));
              EXPECT_EQ(MsgBoxText(out), u"Later");
              MsgBoxClose(p);
            }));
}

TEST(WsMessageBoxButtons, VerticalSoftKeysShowTheTextWhereNoGlyphIsGiven) {
  EXPECT_EQ(KN_STOP_IDLE,
            MsgBoxRunRig(
                [] {
                  // The main window is created directly because MsgBoxApp does not ask for
                  // vertical soft keys. It has no guard object, so the test destroys it itself at
                  // the end.
                  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                               MAIN_STYLE_SOFTKEY | MAIN_STYLE_SOFTKEY_VERTICAL, 0,
                                               0, 240, 320);
                  TASK_ASSERT(ASSERT_NE(m, nullptr));
                  const auto text = MsgBoxW("Stop?");
                  CWsMessageBox* p = CWsMessageBox::Create(m->GetHandle(), MESSAGEBOX_STYLE_CANCEL,
                                                           0, 0, nullptr, text.data());
                  TASK_ASSERT(ASSERT_NE(p, nullptr));
                  // The box takes this style from the main window it is opened over; the caller
                  // passed only MESSAGEBOX_STYLE_CANCEL.
                  EXPECT_NE(p->GetWindowStyle() & POPUP_STYLE_MIDDLE_IN_HORIZONTAL, 0);
                  // CANCEL has no glyph on LEFT: its string stands there.
                  MCHAR out[POPUP_BUTTON_TEXT_LENGTH] = {};
                  EXPECT_TRUE(p->GetButtonText(POPUP_BUTTON_LEFT, out));
                  EXPECT_EQ(MsgBoxText(out), MsgBoxText(RsrcLoadString(74)));
                  // Preset to the opposite of the expected value, so that HIDE can only have been
                  // written by GetButtonShowState.
                  WmShowState state = WINDOW_STATE_SHOW;
                  EXPECT_TRUE(p->GetButtonShowState(POPUP_BUTTON_RIGHT, &state));
                  EXPECT_EQ(state, WINDOW_STATE_HIDE);
                  WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE);
                },
                true));
}

TEST(WsMessageBoxIcons, IconAndSoundMappings) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("x");
              CWsMessageBox* p =
                  CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              // The index is the message box icon, the value is the popup icon. The numbers part
              // ways from 7 on: icons 5 and 7 share popup icon 5, icon 9 gives 0, and icons 16 and
              // 17 have no popup icon and give -1. A new icon style needs its own entry here.
              const int popupIcon[MESSAGEBOX_ICON_MAX] = {0, 1,  2,  3,  4,  5,  6,  5,  7,  0,
                                                          9, 10, 11, 12, 13, 14, -1, -1, 15, 16};
              for (int i = 0; i < MESSAGEBOX_ICON_MAX; ++i)
                EXPECT_EQ(p->GetPopupIconStyleFromMsgBoxIconStyle(i), popupIcon[i]) << i;
              // The first value past the table gives -1, the same answer as for an icon without a
              // popup counterpart.
              EXPECT_EQ(p->GetPopupIconStyleFromMsgBoxIconStyle(MESSAGEBOX_ICON_MAX), -1);
              // 5 is the answer for several inputs: 0, 1, 5, 7, 9 and 10. Input 8 gives 7, so the
              // argument cannot be used as the sound type directly.
              const int sound[] = {5, 5, 2, 3, 4, 5, 6, 5, 7, 5, 5};
              for (int i = 0; i <= 10; ++i)
                EXPECT_EQ(CWsMessageBox::GetPopupSoundType(i), sound[i]) << i;
              EXPECT_FALSE(WsLines("getPopupSoundType : Invalid style is given.").empty());
              // Animation only for popup icon styles 1 to 11.
              capture::ExpectReports(ASSERTION_REQUIRE, "p_IconDuration > 0");
              // A zero duration is refused by an assertion report and a FALSE result, before any
              // animation is set.
              EXPECT_FALSE(p->SetIconAnimation(0, 100));
              // The setter takes a message box icon, while GetIconStyle returns the popup icon it
              // was mapped to. The animation check works on that mapped value.
              p->SetMessageBoxIconStyle(MESSAGEBOX_ICON_WARNING);
              EXPECT_EQ(p->GetIconStyle(), POPUP_ICON_WARNING);
              EXPECT_TRUE(p->SetIconAnimation(100, 100));
              EXPECT_TRUE(p->GetAnimateIcon());
              // The durations are the ones just accepted, so the refusal comes from the icon
              // alone. It is written to the log, unlike the bad duration, which raises a report.
              p->SetMessageBoxIconStyle(MESSAGEBOX_ICON_INFO);
              EXPECT_FALSE(p->SetIconAnimation(100, 100));
              EXPECT_EQ(WsLines("setIconAnimation : Invalid icon style !").size(), 1u);
              MsgBoxClose(p);
            }));
}

// Non-modal: each key of the table gives its notification (or none), with
// the owner as first parameter.
TEST(WsMessageBoxKeys, KeysBecomeNotificationsNonModal) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Save changes?");
              struct Case {
                UINT32 style;
                UINT16 key;
                UINT16 code;  // 0: nothing
              };
              // RIGHTEASY and CLEAR both mean RIGHT; LEFTEASY and ENTER mean LEFT. The OK key
              // means MID where that button exists, as in YESNOCANCEL, and falls back to LEFT in
              // OKCANCEL. The _NEGATIVE styles drop that fallback, so a stray OK press does not
              // pick the first button.
              const Case cases[] = {
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_RIGHTEASY, MESSAGEBOX_NOTIFY_RIGHT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_CLEAR, MESSAGEBOX_NOTIFY_RIGHT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_LEFTEASY, MESSAGEBOX_NOTIFY_LEFT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_ENTER, MESSAGEBOX_NOTIFY_LEFT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_OK, MESSAGEBOX_NOTIFY_LEFT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_END, MESSAGEBOX_NOTIFY_END},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_1, 0},
                  {MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE, VK_HP_OK, 0},
                  {MESSAGEBOX_STYLE_YESNO_NEGATIVE, VK_HP_MIDEASY, 0},
                  {MESSAGEBOX_STYLE_YESNOCANCEL, VK_HP_OK, MESSAGEBOX_NOTIFY_MID},
                  {MESSAGEBOX_STYLE_NONE, VK_HP_RIGHTEASY, 0},
              };
              for (const Case& c : cases) {
                // The spy lives for one case only and the box keeps a pointer to it, so it has to
                // be removed from the box before the iteration ends.
                NotifySpy spy;
                WsListenerVector listeners{&spy};
                CWsMessageBox* p = CWsMessageBox::Create(app.main, c.style, 0, 0, nullptr,
                                                         text.data(), &listeners);
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                // The owner is what the notification carries as its first parameter.
                EXPECT_TRUE(p->SetOwner(app.main));
                MsgBoxShow(p);
                // Creating and showing the box may already have notified the listener. Clearing
                // here leaves only what the key causes.
                spy.records.clear();
                // Only the press is sent, so the notification must come without waiting for the
                // release.
                Key(EV_KEY_PRESSED, c.key);
                AdvanceMs(10);
                const auto notes = MsgBoxNotes(spy, p->GetHandle());
                if (c.code == 0) {
                  EXPECT_TRUE(notes.empty()) << c.style << " key " << c.key;
                } else {
                  ASSERT_EQ(notes.size(), 1u) << c.style << " key " << c.key;
                  EXPECT_EQ(notes[0].code, c.code);
                  // The handle is cut to 16 bits before it is widened. A negative handle would
                  // otherwise be sign-extended and not match: -1 has to appear as 0xFFFF.
                  EXPECT_EQ(notes[0].param1, (ULONG)(UINT16)app.main);
                  // The second parameter repeats the code for the buttons but is 0 for the end
                  // key.
                  EXPECT_EQ(notes[0].param2, c.code == MESSAGEBOX_NOTIFY_END ? 0u : (ULONG)c.code);
                }
                // The spy is a local object, so it must leave the listener list before it goes out
                // of scope. Destroying the box first could notify a listener while it is being
                // taken apart.
                Mgr()->GetWindow(p->GetHandle())->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
                MsgBoxClose(p);
              }
            }));
}

// Modal runs: a key queued before the run ends it with its code; the box
// is gone afterwards, the switch key was held off during the run and the
// phone status is back to normal.
TEST(WsMessageBoxModal, KeysEndTheRunWithTheirCodes) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Continue?");
              struct Case {
                UINT32 style;
                UINT16 key;
                int result;
              };
              // A modal run returns MID for the OK key although OKCANCEL has no middle button; the
              // same key gives LEFT as a non-modal notification. Callers of DoModal therefore have
              // to accept MID as well as LEFT for a confirmation.
              const Case cases[] = {
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_OK, MESSAGEBOX_NOTIFY_MID},  // OK stands in
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_LEFTEASY, MESSAGEBOX_NOTIFY_LEFT},
                  {MESSAGEBOX_STYLE_OKCANCEL, VK_HP_RIGHTEASY, MESSAGEBOX_NOTIFY_RIGHT},
                  {MESSAGEBOX_STYLE_YESNO, VK_HP_END, MESSAGEBOX_NOTIFY_END},
              };
              for (const Case& c : cases) {
                CWsMessageBox* p =
                    CWsMessageBox::Create(app.main, c.style, 0, 0, nullptr, text.data());
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                // The handle is saved before the run because DoModal destroys the box, after which
                // p must not be used.
                const HWIN hBox = p->GetHandle();
                // Earlier calls are dropped so that the list checked below holds only what this
                // run did.
                AmClearCalls();
                // DoModal returns only when the run ends, and this box has no timeout. The key
                // that ends it must therefore be in the queue beforehand.
                wminput::Post(wminput::KeyRecord(EV_KEY_PRESSED, c.key));
                wminput::Post(wminput::KeyRecord(EV_KEY_RELEASED, c.key));
                EXPECT_FALSE(CWsMessageBox::GetModalMessageBox());
                EXPECT_EQ(p->DoModal(), c.result) << c.key;
                EXPECT_FALSE(CWsMessageBox::GetModalMessageBox());
                EXPECT_FALSE(Mgr()->IsWindowValid(hBox));
                EXPECT_TRUE(AmIsSwitchKeyEnabled());
                std::vector<INT32> switchCalls;
                // The call record keeps the on/off argument of this call in its hWin field, so the
                // values collected here are FALSE and TRUE, not window handles.
                for (size_t i = 0; i < AmCallCount(); ++i)
                  if (AmCallAt(i)->call == AM_CALL_ENABLE_SWITCH_KEY)
                    switchCalls.push_back(AmCallAt(i)->hWin);
                // The exact list shows one switch-off followed by one switch-on. A second pair or
                // a missing restore would fail here even if the final state checked above were
                // right.
                EXPECT_EQ(switchCalls, (std::vector<INT32>{FALSE, TRUE}));
                EXPECT_EQ(PhsGetNetAppExStatus(PHS_NET_APP_WINSET), PSV_NET_APP_EX_NORMAL_MODE);
                AdvanceMs(10);
              }
              EXPECT_FALSE(WsLines("doModal : send expose event. root window deleted.").empty());
            }));
}

TEST(WsMessageBoxModal, SystemNotificationsEndTheRunUnlessTheBoxIgnoresThem) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Send now?");
              const INT32 kIgnore = MESSAGEBOX_ICON_CONFIRM_FLIP_IGNORE;
              struct Case {
                INT32 icon;
                UINT16 notify;
                INT32 continueOperation;  // NV_SI_CONTINUE_OPERATION
                int result;               // END: the run went on to the end key
              };
              // A closed flip ends the run unless the icon is the ignoring one. A slide down is
              // also ignored when NV_SI_CONTINUE_OPERATION is 1. The end key notification ends the
              // run with the same code as the key itself.
              const Case cases[] = {
                  {0, MESSAGEBOX_SYSNOTI_FLIP_CLOSED, 0, MESSAGEBOX_NOTIFY_FLIP_CLOSED},
                  {kIgnore, MESSAGEBOX_SYSNOTI_FLIP_CLOSED, 0, MESSAGEBOX_NOTIFY_END},
                  {0, EM_NOTIFY_SLIDE_DOWN, 0, MESSAGEBOX_NOTIFY_SLIDE_DOWN},
                  {0, EM_NOTIFY_SLIDE_DOWN, 1, MESSAGEBOX_NOTIFY_END},
                  {kIgnore, EM_NOTIFY_SLIDE_DOWN, 0, MESSAGEBOX_NOTIFY_END},
                  {0, MESSAGEBOX_SYSNOTI_END_KEY_PRESSED, 0, MESSAGEBOX_NOTIFY_END},
              };
              for (const Case& c : cases) {
                // Set for every row before the box exists, so a value left by the previous row
                // cannot decide this one.
                NvSetInt(NV_SI_CONTINUE_OPERATION, c.continueOperation);
                CWsMessageBox* p = CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, c.icon, 0,
                                                         nullptr, text.data());
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                // The notification goes to the main window, not to the box, and is queued so that
                // it arrives once the modal run is under way.
                EXPECT_TRUE(Mgr()->NotifyWindowAsync(app.main, app.main, c.notify, 0, 0));
                // END as result has two sources. For {kIgnore, FLIP_CLOSED} it means the
                // notification was ignored and a real end key must finish the run. For
                // END_KEY_PRESSED the notification itself ends it, and no key is queued.
                const bool bGoesOn = c.result == MESSAGEBOX_NOTIFY_END &&
                                     c.notify != MESSAGEBOX_SYSNOTI_END_KEY_PRESSED;
                // Without this key an ignored notification would leave the run waiting for good,
                // as the box has no timeout. It is queued after the notification, so a
                // notification that does end the run wins and gives a different result.
                if (bGoesOn) wminput::Post(wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_END));
                EXPECT_EQ(p->DoModal(), c.result) << c.icon << " " << c.notify;
                // Releases the key after the run so that it is not still held down when the next
                // row starts.
                if (bGoesOn) wminput::Post(wminput::KeyRecord(EV_KEY_RELEASED, VK_HP_END));
                AdvanceMs(10);
              }
              // Puts the setting back to 0 so that the last row does not affect what runs later.
              NvSetInt(NV_SI_CONTINUE_OPERATION, 0);
            }));
}

TEST(WsMessageBoxModal, TimeoutAndTouchOutsideCloseTheRun) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Saved");
              const UINT32 t0 = NowMs();
              // CreateModal creates the box, runs it and returns its result in one call. The
              // timeout of 1500 ms is the only thing that can end this run, and it gives CLOSE and
              // not a button code. The clock must show between 1500 and 1699 ms.
              EXPECT_EQ(CWsMessageBox::CreateModal(app.main, MESSAGEBOX_STYLE_OK, 0, 1500, nullptr,
                                                   text.data()),
                        MESSAGEBOX_NOTIFY_CLOSE);
              EXPECT_GE(NowMs() - t0, 1500u);
              EXPECT_LT(NowMs() - t0, 1700u);
              // A buttonless box (no caller texts on a touch handset): a touch
              // on the blocked area outside it closes the run.
              const auto empty = MsgBoxW("");
              CWsMessageBox* p = CWsMessageBox::CreateEx(app.main, 0, 0, nullptr, text.data(),
                                                         empty.data(), nullptr, nullptr);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              // The stored style was turned from FREE into NONE, as MakePopupStyle does for
              // missing texts. The mask removes the flags that share the value with the button
              // style.
              EXPECT_EQ(p->GetMessageBoxStyle() & MESSAGEBOX_STYLE_BUTTON_MASK,
                        (UINT32)MESSAGEBOX_STYLE_NONE);
              // Both touch records are queued before the run. This box has neither buttons nor a
              // timeout, so the touch is what has to end it.
              wminput::Post(wminput::TouchEvent(EV_TOUCH_IND, 5, 5).Record());
              wminput::Post(wminput::TouchEvent(EV_TOUCH_PRESSED, 5, 5).Record());
              EXPECT_EQ(p->DoModal(), MESSAGEBOX_NOTIFY_CLOSE);
            }));
}

TEST(WsMessageBoxTimeout, ANonModalBoxNotifiesCloseOnce) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Sent");
              NotifySpy spy;
              WsListenerVector listeners{&spy};
              CWsMessageBox* p = CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, 0, 800,
                                                       nullptr, text.data(), &listeners);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetTimeout(), 800u);
              MsgBoxShow(p);
              // Showing the box has already used 10 ms, so this checks at about 710 ms, before the
              // 800 ms are up. The next step goes to about 910 ms, past them.
              AdvanceMs(700);
              EXPECT_TRUE(MsgBoxNotes(spy, p->GetHandle()).empty());
              AdvanceMs(200);
              auto notes = MsgBoxNotes(spy, p->GetHandle());
              ASSERT_EQ(notes.size(), 1u);
              EXPECT_EQ(notes[0].code, MESSAGEBOX_NOTIFY_CLOSE);
              // Like the end key, a timeout sends 0 as second parameter and not a copy of the
              // code.
              EXPECT_EQ(notes[0].param2, 0u);
              // One shot: further shows start nothing.
              MsgBoxShow(p);
              // 2000 ms is more than twice the timeout, so a timer started again by the second
              // show would have added a notification by now.
              AdvanceMs(2000);
              EXPECT_EQ(MsgBoxNotes(spy, p->GetHandle()).size(), 1u);
              Mgr()->GetWindow(p->GetHandle())->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              MsgBoxClose(p);
            }));
}

TEST(WsMessageBoxSound, ASoundIconPlaysAtEveryShow) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Alert");
              CWsMessageBox* p = CWsMessageBox::Create(
                  app.main, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_WARNING, 0, nullptr, text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              // Cleared after creation, so the count starts with the first show.
              AppSndRecordClear();
              MsgBoxShow(p);
              // The number of records one show leaves is measured, not assumed. If the first show
              // leaves 1 the second must bring the total to 2; if it leaves 2, to 4.
              const size_t first = Sounds().size();
              EXPECT_GE(first, 1u);
              MsgBoxShow(p);
              EXPECT_EQ(Sounds().size(), 2 * first);
              EXPECT_EQ(WsLines("window play sound, iconType(4)").size(), 2u);
              MsgBoxClose(p);
              // No icon: no sound.
              p = CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_NONE, 0,
                                        nullptr, text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              AppSndRecordClear();
              MsgBoxShow(p);
              EXPECT_TRUE(Sounds().empty());
              MsgBoxClose(p);
            }));
}

TEST(WsMessageBoxPrior, APriorityBoxLivesOnThePriorityMain) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgBoxW("Alarm"), b1 = MsgBoxW("Stop");
              NotifySpy spy;
              WsListenerVector listeners{&spy};
              // The caller names a screen and no parent window: the box finds its own main window,
              // which the checks below look up. The listener is passed at creation as for an
              // ordinary box.
              CWsMessageBox* p = CWsMessageBox::CreatePriorByScreen(SCREEN_0, MESSAGEBOX_ICON_ALARM,
                                                                    nullptr, text.data(), b1.data(),
                                                                    nullptr, nullptr, &listeners);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const HWIN hPrior = CWsPriorPopup::GetPriorPopupMain(SCREEN_0);
              EXPECT_NE(hPrior, -1);
              EXPECT_EQ(p->GetParentWindow()->GetHandle(), hPrior);
              EXPECT_TRUE(p->GetPrior());
              // The count covers this one box, and the return to 0 after the close below shows
              // that it is given back.
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 1);
              MsgBoxShow(p);
              Key(EV_KEY_PRESSED, VK_HP_LEFTEASY);
              AdvanceMs(10);
              const auto notes = MsgBoxNotes(spy, p->GetHandle());
              ASSERT_EQ(notes.size(), 1u);
              EXPECT_EQ(notes[0].code, MESSAGEBOX_NOTIFY_LEFT);
              Mgr()->GetWindow(p->GetHandle())->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              MsgBoxClose(p);
              // With its only box closed, the priority main window is gone too, so a handle taken
              // from GetPriorPopupMain must not be kept beyond the box.
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
            }));
}

}  // namespace
