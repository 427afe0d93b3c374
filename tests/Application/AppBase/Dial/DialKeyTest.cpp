// Tests of the dial pad's key commands: hardware keys through the main
// window (typing, editing, long presses that call or dial a speed-dial
// position, the full input), the soft keys and their notifications, the
// keypad widget's key notification, the focus changes and the keys that
// end the dialler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CDialPadKeyCommand.h"
#include "DevPhoneStatus.h"
#include "DialTestSupport.h"
#include "NvMgr.h"
#include "appmgr/AppMgr.h"
#include "appsnd/AppSnd.h"

namespace {

using namespace dialtest;

// Gives each voice-call request as kind, number and param1, in the order sent, so a table row can
// compare them as plain strings. param1 is the length with the terminator: 12345 goes out as
// 1:12345:6.
std::vector<std::string> KeyCallTexts() {
  std::vector<std::string> out;
  for (const PeerCall& c : CallsOf(VOICE_CALL_DISPATCH_CALL))
    out.push_back(std::to_string(c.param2) + ":" + c.text + ":" + std::to_string(c.param1));
  return out;
}

// Counts the plays of one effect and passes over the other sound records, so key tones made by the
// same tap do not disturb the result.
int KeyEffectCount(INT32 effect) {
  int n = 0;
  for (const AppSndRecord& r : wstest::Sounds())
    if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == effect) ++n;
  return n;
}

// Follows the cursor through an edit. After 1234 it stands at 4, two steps left bring it to 2, and
// the 9 goes in there, giving 12934 with the cursor at 3. Clear removes the character before the
// cursor, not the last one, so the 9 goes again. A long right press jumps to the end and a long
// clear empties the input.
TEST(DialKey, TypedKeysEditTheNumberAtTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              ArmArrows();
              Type("1234");
              EXPECT_EQ(Digits(), "1234");
              Tap(VK_HP_LEFT);
              Tap(VK_HP_LEFT);
              Type("9");
              EXPECT_EQ(Digits(), "12934");
              EXPECT_EQ(Cursor(), 3);
              Tap(VK_HP_CLEAR);
              EXPECT_EQ(Digits(), "1234");
              EXPECT_EQ(Cursor(), 2);
              LongPress(VK_HP_RIGHT);
              EXPECT_EQ(Cursor(), 4);
              LongPress(VK_HP_CLEAR);
              EXPECT_EQ(Digits(), "");
              EXPECT_TRUE(Running());
            }));
}

// A long press follows the key's short press: what it makes of the key and
// whether it calls (kind:number:param1 of the voice-call requests).
struct KeyLongRow {
  // The number the input is opened with, before the cursor moves.
  const char* typed;
  int left;  // cursor moves left before the key
  char key;
  // The input after the long press, with the key's short press already counted in.
  const char* digits;
  std::vector<std::string> calls;
};

// The long press works on the number that already holds the key. Thus 1 and a long 0 make 10 and
// dial position 10 as kind 3, while 12 and a long 9 make 129, an ordinary call of kind 1. With the
// cursor one step from the end, the 5 is inserted as 12354 and nothing is called. A long star
// turns into the pause P, and a number starting with the sharp sign is not called.
TEST(DialKey, LongPressesTurnTheKeyOrPlaceTheCall) {
  const KeyLongRow rows[] = {
      {"1234", 0, '5', "12345", {"1:12345:6"}},
      {"1234", 1, '5', "12354", {}},
      {"", 0, '0', "+", {}},
      {"", 0, '2', "2", {"3:2:2"}},
      {"#", 0, '2', "#2", {}},
      {"1", 0, '0', "10", {"3:10:3"}},
      {"12", 0, '*', "12P", {}},
      {"12", 0, '9', "129", {"1:129:4"}},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] {
              Open();
              ArmArrows();
              for (const KeyLongRow& row : rows) {
                SCOPED_TRACE(std::string(row.typed) + " + long " + row.key);
                // Replaces the number of the previous row and puts the cursor at the end, so the
                // left moves below count from there.
                Open(row.typed);
                for (int i = 0; i < row.left; ++i) Tap(VK_HP_LEFT);
                ClearCalls();
                // The order is that of a real key: the press enters the character, the long press
                // then changes it or calls, and the release comes last. Without the press the long
                // press would have no fresh character to act on.
                Press((UINT16)row.key);
                LongPress((UINT16)row.key);
                Release((UINT16)row.key);
                EXPECT_EQ(Digits(), row.digits);
                // An empty list is a check too: such a row fails if any voice call goes out.
                EXPECT_EQ(KeyCallTexts(), row.calls);
              }
            }));
}

// The long '#' as the only character changes the profile in portrait, the
// long space in landscape; a long digit on a number that cannot be called
// warns and ends the dialler.
TEST(DialKey, LongSharpAndSpaceChangeTheProfileByOrientation) {
  // One key held in one orientation, and whether a profile change is sent.
  struct Row {
    bool landscape;
    const char* typed;
    UINT16 key;
    bool profile;
  };
  const Row rows[] = {
      {false, "", VK_HP_SHARP, true},    {false, "1", VK_HP_SHARP, false},
      {true, "", VK_HP_SHARP, false},    {true, "12", VK_HP_SPACE, true},
      {false, "12", VK_HP_SPACE, false},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] {
              Open();
              for (const Row& row : rows) {
                SCOPED_TRACE(std::string(row.landscape ? "landscape " : "portrait ") + "\"" +
                             row.typed + "\" + long " + std::to_string(row.key));
                Open(row.typed);
                // Switched while the dialler is already open, so the outcome has to follow the
                // orientation at the time of the key and not the one at opening.
                PhsSetStatus(PS_LCDTYPE, row.landscape ? 1 : 0);
                ClearCalls();
                Press(row.key);
                LongPress(row.key);
                Release(row.key);
                EXPECT_EQ(CallsOf(SETTING_DISPATCH_PROFILE).size(), row.profile ? 1u : 0u);
                // The profile request by itself must not end the dialler; that waits for the
                // answer of the settings.
                EXPECT_TRUE(Running());
              }
              // Back to portrait before the last part, which is about the number and not the
              // orientation.
              PhsSetStatus(PS_LCDTYPE, 0);
              // The held 3 makes P123. A number that begins with a pause cannot be called, so the
              // one warning appears, no request goes out and the dialler ends.
              Open("P12");
              const size_t before = Messages().size();
              ClearCalls();
              Press('3');
              LongPress('3');
              // Asserted, because the next line reads the last message and needs one to be there.
              ASSERT_EQ(Messages().size(), before + 1);
              EXPECT_EQ(Messages().back(), STR_DIAL_NOT_CALLABLE);
              EXPECT_TRUE(CallsOf(VOICE_CALL_DISPATCH_CALL).empty());
              EXPECT_FALSE(Running());
            }));
}

TEST(DialKey, AFullInputRefusesTheNextDigitWithTheFullSoundAndStillCalls) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              // Fills the input to its limit, so the next character is the first one too many.
              const std::string full(DIAL_INPUT_LEN_MAX, '5');
              Open(full.c_str());
              EXPECT_EQ(Digits(), full);
              // Removes the sounds recorded so far; the single full sound counted below then
              // belongs to the refused 6.
              AppSndRecordClear();
              Tap('6');
              EXPECT_EQ(Digits(), full);
              EXPECT_EQ(KeyEffectCount(DIAL_SOUND_INPUT_FULL), 1);
              // A long press at 128 characters changes nothing either.
              LongPress('0');
              EXPECT_EQ(Digits(), full);
              Tap(VK_HP_SEND);
              ASSERT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL).size(), 1u);
              EXPECT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL)[0].text, full);
              // The terminator is counted on top of the full length: 128 characters are sent with
              // 129.
              EXPECT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL)[0].param1, full.size() + 1);
            }));
}

// Counterpart of the landscape test below: in portrait an empty input swallows the key and the
// dialler stays.
TEST(DialKey, ClearOnAnEmptyInputDoesNothingInPortrait) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              Tap(VK_HP_CLEAR);
              EXPECT_TRUE(Running());
            }));
}

TEST(DialKey, ClearOnAnEmptyInputEndsTheDiallerInLandscape) {
  RigOptions o;
  o.landscape = true;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open("1");
                                // The first clear still has a digit to delete. The second finds
                                // the input empty, and that is what ends the dialler.
                                Tap(VK_HP_CLEAR);
                                EXPECT_TRUE(Running());
                                Tap(VK_HP_CLEAR);
                                EXPECT_FALSE(Running());
                              },
                              o));
}

TEST(DialKey, TheFactoryTestCodeStartsTheTestOnlyWithAFactoryTestSim) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              // The ordinary SIM comes first and must send nothing for the same code, so the
              // request of the second pass can be put down to the SIM.
              for (bool testSim : {false, true}) {
                SCOPED_TRACE(testSim ? "factory test SIM" : "ordinary SIM");
                // Set before the typing, because the check is made as the last character of the
                // code arrives.
                SetImsi(testSim ? "999" : "262", testSim ? "99" : "01");
                ClearCalls();
                Open("");
                Type(DIAL_FACTORY_TEST_CODE);
                EXPECT_EQ(CallsOf(ADMIN_DISPATCH_FACTORY_TEST).size(), testSim ? 1u : 0u);
                // Only the whole input counts.
                Type("9");
                EXPECT_EQ(CallsOf(ADMIN_DISPATCH_FACTORY_TEST).size(), testSim ? 1u : 0u);
              }
            }));
}

TEST(DialKey, SoftKeysPickAContactSoundAndEnd) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("12");
              Tap(VK_HP_BUTTON1);
              ASSERT_EQ(CallsOf(CT_DISPATCH_PICK).size(), 1u);
              // The button asks for a contact with param1 1, whereas the same command chosen from
              // the left soft key's menu sends 0.
              EXPECT_EQ(CallsOf(CT_DISPATCH_PICK)[0].param1, 1u);
              AppSndRecordClear();
              Tap(VK_HP_BUTTON3);
              EXPECT_EQ(KeyEffectCount(DIAL_SOUND_BUTTON3), 1);
              // Has to be the last key of the test, as it ends the dialler.
              Tap(VK_HP_RIGHTEASY);
              EXPECT_FALSE(Running());
            }));
}

// The same button opens the touch menu in portrait. In landscape it adds the pause at the cursor,
// so 12 becomes 12P and the cursor moves on to 3.
TEST(DialKey, TheSecondSoftButtonAddsAPauseInLandscape) {
  RigOptions landscape;
  landscape.landscape = true;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open("12");
                                Tap(VK_HP_BUTTON2);
                                EXPECT_EQ(Digits(), "12P");
                                EXPECT_EQ(Cursor(), 3);
                              },
                              landscape));
}

TEST(DialKey, TheKeypadWidgetsKeyNotificationActsAsTheHardwareKey) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0123456");
              // Sent as a notification to the main window instead of a key event, yet it must lead
              // to the same single call as the send key.
              NotifyMain(DIAL_NOTIFY_KEYPAD_KEY, VK_HP_SEND);
              ASSERT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL).size(), 1u);
              EXPECT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL)[0].text, "0123456");
            }));
}

TEST(DialKey, SoftKeyNotificationsClearInPortrait) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0123");
              // Sets by hand the mapping that the focus gives in portrait. The notification
              // carries the soft button, and the mapped clear key is what deletes the 3.
              AmSetKeyMapping(VK_HP_BUTTON3, VK_HP_CLEAR);
              NotifyMain(DIAL_NOTIFY_MAIN_SOFTKEY_PRESSED, VK_HP_BUTTON3);
              EXPECT_EQ(Digits(), "012");
              // The first button must leave the digits alone, so a soft key notification is not
              // taken for a clear by itself.
              NotifyMain(DIAL_NOTIFY_MAIN_SOFTKEY_PRESSED, VK_HP_BUTTON1);
              EXPECT_EQ(Digits(), "012");
              // A long press through the notification empties the input, like the long clear key.
              NotifyMain(DIAL_NOTIFY_MAIN_SOFTKEY_LONGPRESSED, VK_HP_BUTTON3);
              EXPECT_EQ(Digits(), "");
            }));
}

// Focus gained sets the key sounds of the pad kind and maps the third soft
// button to the clear key in portrait; focus lost undoes both.
TEST(DialKey, FocusSetsAndRestoresTheKeySoundsAndTheClearMapping) {
  // A stored pad type and the key sound class that must come with it.
  struct Row {
    int padType;
    INT32 soundClass;
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              for (const Row& row : {Row{0, APP_SND_KEY_SOUND_CLASS_DIALING},
                                     Row{3, APP_SND_KEY_SOUND_CLASS_FLASH_POSTIT},
                                     Row{4, APP_SND_KEY_SOUND_CLASS_FLASH_PEN}}) {
                SCOPED_TRACE(row.padType);
                // Written before the focus event, because the sound class is picked from this
                // setting when the focus arrives.
                NvWriteInt(NV_SI_DIALING_FONT_TYPE, row.padType);
                WmEvent ev;
                // Zeroes the parts of the event that the test does not set, so the command reads
                // no leftover stack contents.
                std::memset(&ev, 0, sizeof ev);
                ev.focus.type = EV_FOCUS;
                ev.focus.bFocus = TRUE;
                CDialPadKeyCommand* cmd = CDialPadKeyCommand::Instance();
                // Called directly with a made-up event, so the result does not depend on which
                // window really holds the focus.
                cmd->OnFocusCommand(PadFrame(), &ev);
                EXPECT_EQ(AppSndGetKeySoundClass(5), row.soundClass);
                // The clear key is checked next to the digit 5, since the class has to reach both
                // kinds of key.
                EXPECT_EQ(AppSndGetKeySoundClass(APP_SND_KEY_HP_CLEAR), row.soundClass);
                EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_CLEAR);
                ev.focus.bFocus = FALSE;
                cmd->OnFocusCommand(PadFrame(), &ev);
                // Loss of focus puts back the normal class and the button's own meaning, which
                // also gives the next pad type a neutral start.
                EXPECT_EQ(AppSndGetKeySoundClass(5), APP_SND_KEY_SOUND_CLASS_NORMAL);
                EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_BUTTON3);
              }
              // The setting is stored outside the dialler and would otherwise keep pad type 4 for
              // later tests.
              NvWriteInt(NV_SI_DIALING_FONT_TYPE, 0);
            }));
}

}  // namespace
