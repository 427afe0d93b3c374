// Tests of the dialler's touch keypad: a touch becomes the key of the key
// under it (left and top edges inclusive), a long press turns the key as
// the hardware key's long press does, a release reports the key pressed,
// not the one under the finger, the key tones and vibration, the contact
// keys, an unknown key, the selection cleared on show, and the keypad
// hidden in landscape.
#include <gtest/gtest.h>

#include "CDialTouchKeypad.h"
#include "Capture.h"
#include "DialTestSupport.h"
#include "DialWm.h"
#include "appsnd/AppSnd.h"

namespace {

using namespace dialtest;

// Fetched anew on each call, with no null check on the way, so it is only for use inside a DialRig
// body while the dialler's main view exists.
CDialSvcTouchKeypad* TouchPad() { return View()->GetTouchKeypad()->GetKeypad(); }

// The keypad's rectangle in screen coordinates, the ones the Finger drivers take. Tests add key
// offsets to its x and y, so they don't depend on where the form places the keypad.
WmRect TouchPadRect() {
  WmRect r{};
  dialwm::GetWindowAbsRect(TouchPad()->GetWindow(), &r);
  return r;
}

TEST(DialTouch, ATouchTypesTheKeyUnderItTheLeftEdgeInclusive) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              const WmRect k = TouchPadRect();
              // These two sizes carry the offsets used in all the touch tests: three columns of
              // 240 / 3 = 80 pixels and four rows of 184 / 4 = 46. If the layout changes, the
              // offsets must change with it.
              EXPECT_EQ(k.w, 240);
              EXPECT_EQ(k.h, 184);
              // x 160 is the first pixel of the third column (160 / 80 = 2), so it types '3'; 159
              // below is the last pixel of the second and types '2'.
              FingerTap(k.x + 160, k.y + 10);
              EXPECT_EQ(Digits(), "3");
              FingerTap(k.x + 159, k.y + 10);
              EXPECT_EQ(Digits(), "32");
              // The same edge check for rows: y 46 is the first pixel of the second row, so the
              // key is '4' and not '1'.
              FingerTap(k.x + 0, k.y + 46);
              EXPECT_EQ(Digits(), "324");
              // The keypad's last pixel row lies under the soft keys (the
              // form ends one row below the client area), so the bottom-right
              // pixel of '#' that a finger reaches is one row up.
              FingerTap(k.x + 239, k.y + 182);
              EXPECT_EQ(Digits(), "324#");
              FingerTap(k.x + 10, k.y + 140);
              EXPECT_EQ(Digits(), "324#*");
              // GetTouchIDByCoord takes coordinates relative to the keypad, not the screen. x 240
              // is one past the last column and gives -1, while (80, 46) is the top-left pixel of
              // the key in the second column and second row.
              EXPECT_EQ(TouchPad()->GetTouchIDByCoord(240, 10), -1);
              EXPECT_EQ(TouchPad()->GetTouchIDByCoord(80, 46), 9);
            }));
}

TEST(DialTouch, ALongPressOnZeroMakesAPlusAsTheHardwareKeyDoes) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              const WmRect k = TouchPadRect();
              // 100 / 80 = 1 and 150 / 46 = 3 select the second key of the bottom row. The '0' is
              // typed on the press already, so the long press has to replace it: the result is
              // "+", not "0+".
              FingerDown(k.x + 100, k.y + 150);
              EXPECT_EQ(Digits(), "0");
              FingerLong(k.x + 100, k.y + 150);
              FingerUp(k.x + 100, k.y + 150);
              EXPECT_EQ(Digits(), "+");
            }));
}

TEST(DialTouch, AReleaseReportsThePressedKeyNotTheOneUnderTheFinger) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              const WmRect k = TouchPadRect();
              // Cleared after Open, so that only the sounds of this one press and release are
              // counted.
              AppSndRecordClear();
              FingerDown(k.x + 10, k.y + 10);
              EXPECT_EQ(TouchPad()->GetTouchIDCurrent(), DIAL_TOUCH_ID_FIRST_DIGIT);
              // x 90 lies in the second column, over '2'. The current id still names the first
              // digit after the release, and no second digit is typed.
              FingerUp(k.x + 90, k.y + 10);
              EXPECT_EQ(TouchPad()->GetTouchIDCurrent(), DIAL_TOUCH_ID_FIRST_DIGIT);
              EXPECT_EQ(Digits(), "1");
              // The press's key tone, the release's vibration.
              std::vector<AppSndRecord> s = wstest::Sounds();
              int tones = 0, vibrations = 0;
              for (const AppSndRecord& r : s) {
                // Counting only tones for '1' ties the tone to the key pressed; a tone for the '2'
                // under the finger at the release would not be counted.
                if (r.call == APP_SND_CALL_PLAY_KEY_SOUND_EX && r.arg0 == '1') ++tones;
                if (r.call == APP_SND_CALL_PLAY_VIB && r.arg0 == DIAL_VIB_KEY_RELEASE) ++vibrations;
              }
              EXPECT_EQ(tones, 1);
              EXPECT_EQ(vibrations, 1);
              // Showing the main view clears the selection.
              View()->ShowMainView();
              EXPECT_EQ(TouchPad()->GetTouchIDCurrent(), -1);
            }));
}

TEST(DialTouch, TheContactKeysAskTheContactsAndAnUnknownKeyTypesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("5");
              CDialTouchKeypad* kp = View()->GetTouchKeypad();
              AppSndRecordClear();
              // The contact keys send requests to the contacts module, and the module manager
              // checks who is calling, so the callback has to run as the dialler's own code.
              AsDialler([&] {
                CDialTouchKeypad::OnTouchKeypadCommandCallback(DIAL_TOUCH_ID_CONTACT_1,
                                                               EV_TOUCH_PRESSED, kp);
                CDialTouchKeypad::OnTouchKeypadCommandCallback(DIAL_TOUCH_ID_CONTACT_3,
                                                               EV_TOUCH_PRESSED, kp);
                // A release of a contact key asks for nothing, which is why only two picks are
                // expected below, from the two presses.
                CDialTouchKeypad::OnTouchKeypadCommandCallback(DIAL_TOUCH_ID_CONTACT_2,
                                                               EV_TOUCH_RELEASED, kp);
                // -1 is the id that GetTouchIDByCoord gives for a point outside the keys.
                CDialTouchKeypad::OnTouchKeypadCommandCallback(-1, EV_TOUCH_PRESSED, kp);
                // The clear key of the other keypads.
                CDialTouchKeypad::OnTouchKeypadCommandCallback(DIAL_TOUCH_ID_CLEAR,
                                                               EV_TOUCH_PRESSED, kp);
              });
              const std::vector<PeerCall> picks = CallsOf(CT_DISPATCH_PICK);
              // ASSERT guards the indexing that follows; on failure it leaves only this lambda,
              // and DialRig still finishes.
              ASSERT_EQ(picks.size(), 2u);
              EXPECT_EQ(picks[0].param1, 1u);
              EXPECT_EQ(picks[1].param1, 0x8000u);
              EXPECT_FALSE(Lines("touch id error").empty());
              // The clear key deletes one character, here the "5" the dialler was opened with. An
              // empty input therefore also shows that the calls before it typed nothing: one extra
              // character would have left something behind.
              EXPECT_EQ(Digits(), "");
              int contactSounds = 0, clearSounds = 0;
              for (const AppSndRecord& r : wstest::Sounds()) {
                if (r.call != APP_SND_CALL_PLAY_EFFECT_SOUND) continue;
                contactSounds += r.arg0 == DIAL_SOUND_TOUCH_CONTACT;
                clearSounds += r.arg0 == DIAL_SOUND_CLEAR;
              }
              EXPECT_EQ(contactSounds, 2);
              EXPECT_EQ(clearSounds, 1);
              capture::ExpectReports(ASSERTION_REQUIRE, "pCDialTouchKeypad != NULL");
              CDialTouchKeypad::OnTouchKeypadCommandCallback(5, EV_TOUCH_PRESSED, nullptr);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
            }));
}

TEST(DialTouch, TheKeypadTableIsCopiedUpToItsEndAndBoundedAtTwentyKeys) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              EXPECT_EQ(TouchPad()->GetKeyCount(), 12);
              // A keypad object apart from the one on screen, so that filling it up does not
              // disturb the dialler's own keys.
              CDialSvcTouchKeypad spare;
              capture::ExpectReports(ASSERTION_REQUIRE, "pKeypadInfo != NULL");
              EXPECT_FALSE(spare.SetTouchKeypadInfo(nullptr, DIAL_RSRC_BMP_FILE));
              // Loading a table adds its keys to those already held. With 12 keys to a table, the
              // first load leaves 12 and the second has room for only 8 more, yet still returns
              // TRUE. Once the keypad is full, the third load adds nothing and returns FALSE.
              EXPECT_TRUE(spare.SetTouchKeypadInfo(__menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL(),
                                                   DIAL_RSRC_BMP_FILE));
              EXPECT_TRUE(spare.SetTouchKeypadInfo(__menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL(),
                                                   DIAL_RSRC_BMP_FILE));
              EXPECT_EQ(spare.GetKeyCount(), DIAL_TOUCH_KEYPAD_KEY_MAX);
              EXPECT_FALSE(spare.SetTouchKeypadInfo(__menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL(),
                                                    DIAL_RSRC_BMP_FILE));
            }));
}

TEST(DialTouch, TheKeypadIsHiddenInLandscape) {
  RigOptions o;
  // The orientation has to be set in the options, since DialRig applies them before it starts the
  // dialler and runs the body.
  o.landscape = true;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open();
                                EXPECT_FALSE(TouchPad()->IsVisible());
                                // Plain screen coordinates, not offsets from TouchPadRect, because
                                // the keypad is not showing. The empty input proves that the
                                // hidden keypad takes no touches.
                                FingerTap(100, 150);
                                EXPECT_EQ(Digits(), "");
                              },
                              o));
}

}  // namespace
