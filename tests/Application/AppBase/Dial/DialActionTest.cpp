// Tests of the dial actions and number checks: the road of a typed number
// to the voice-call request (speed dial, emergency numbers, '#'
// positions, characters a call cannot carry, language codes, service and
// CLIR strings, no SIM), the '#' key's position, service-code and
// lock-code requests, video calls, saving to the contacts with its length
// and phonebook-full rules, messages, and a module that cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "CDialAppAction.h"
#include "CDialUtil.h"
#include "CDialUtilUiMenu.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DialTestSupport.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "callsvc/CallSvc.h"

namespace {

using namespace dialtest;

// "action kind text param1" of every call request.
std::vector<std::string> ActionCallTexts() {
  std::vector<std::string> out;
  for (const PeerCall& c : Calls())
    if (c.action == VOICE_CALL_DISPATCH_CALL || c.action == VIDEO_CALL_DISPATCH_CALL)
      out.push_back(std::string(c.action == VOICE_CALL_DISPATCH_CALL ? "voice " : "video ") +
                    std::to_string(c.param2) + " " + c.text + " " + std::to_string(c.param1));
  return out;
}

struct ActionRow {
  const char* input;
  bool noSim;
  std::vector<std::string> calls;
  std::vector<int> messages;
  bool exits;
};

void ActionRunSend(const std::vector<ActionRow>& rows, UINT16 key) {
  for (const ActionRow& row : rows) {
    SCOPED_TRACE(std::string(row.input) + (row.noSim ? " without SIM" : ""));
    Restart();
    PhsSetStatus(PS_SIMMODE, row.noSim ? 1 : 0);
    Open(row.input);
    ClearCalls();
    const size_t before = Messages().size();
    Tap(key);
    EXPECT_EQ(ActionCallTexts(), row.calls);
    const std::vector<int> all = Messages();
    EXPECT_EQ(std::vector<int>(all.begin() + (long)before, all.end()), row.messages);
    EXPECT_EQ(Running(), !row.exits);
  }
  PhsSetStatus(PS_SIMMODE, 0);
}

TEST(DialAction, TheSendKeyTurnsTheInputIntoOneCallRequest) {
  const std::vector<ActionRow> rows = {
      {"1", false, {"voice 3 1 2"}, {}, false},
      {"0", false, {}, {}, false},
      {"5", false, {"voice 3 5 2"}, {}, false},
      {"7", true, {}, {STR_DIAL_NO_SIM}, true},
      {"*", false, {}, {STR_DIAL_NOT_CALLABLE}, true},
      {"12", false, {"voice 1 12 3"}, {}, false},
      {"07", false, {"voice 3 07 3"}, {}, false},
      {"91", false, {"voice 1 91 3"}, {}, false},
      {"11", true, {"voice 5 11 3"}, {}, false},
      {"08", true, {"voice 5 08 3"}, {}, false},
      {"112", false, {"voice 1 112 4"}, {}, false},
      {"#12", false, {"voice 3 12 3"}, {}, false},
      {"#5", false, {"voice 3 5 2"}, {}, false},
      {"#19", false, {"voice 1 #19 4"}, {}, false},
      {"##1", false, {"voice 1 ##1 4"}, {}, false},
      {"P12", false, {}, {STR_DIAL_NOT_CALLABLE}, true},
      {"1 2", false, {}, {STR_DIAL_NOT_CALLABLE}, true},
      {"*#06#", false, {"voice 1 *#06# 6"}, {}, false},
      {"*#06#", true, {}, {STR_DIAL_NO_SIM}, true},
      {"*31#0123", false, {"voice 1 *31#0123 9"}, {}, false},
      {"#31#0123", true, {}, {STR_DIAL_NO_SIM}, true},
      {"**04*1234*5678*5678#", false, {}, {}, false},
      {"0123456789", true, {"voice 5 0123456789 11"}, {}, false},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] { ActionRunSend(rows, VK_HP_SEND); }));
}

TEST(DialAction, TheEnterAndEarSwitchKeysCallAsTheSendKeyDoes) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              ActionRunSend({{"0301", false, {"voice 1 0301 5"}, {}, false}}, VK_HP_ENTER);
              ActionRunSend({{"0302", false, {"voice 1 0302 5"}, {}, false}}, VK_HP_EARSWITCH);
            }));
}

TEST(DialAction, ALanguageCodeChangesTheLanguageOnlyWithCphsSupport) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              NvWriteInt(NV_SI_LOCALE_LANGUAGE, 1);
              NvWriteInt(NV_SI_LANGUAGE_AUTOMATIC, 1);
              // Without CPHS 4.2 support the code is an ordinary service string.
              ActionRunSend({{"*#7381#", false, {"voice 1 *#7381# 8"}, {}, false}}, VK_HP_SEND);
              EXPECT_EQ(NvGetInt(NV_SI_LANGUAGE_AUTOMATIC), 1);
              // With it, the language (English already) is confirmed and the
              // dialler ends; the automatic choice is switched off.
              CallSetCphs42Supported(TRUE);
              ActionRunSend({{"*#7381#", false, {}, {STR_LANGUAGE_CHANGED}, true}}, VK_HP_SEND);
              EXPECT_EQ(NvGetInt(NV_SI_LANGUAGE_AUTOMATIC), 0);
              EXPECT_EQ(NvGetInt(NV_SI_LOCALE_LANGUAGE), 1);
              // Without a SIM the code is no language code.
              ActionRunSend({{"*#7381#", true, {}, {STR_DIAL_NO_SIM}, true}}, VK_HP_SEND);
            }));
}

TEST(DialAction, TheLanguageCodesAreTheTableOfCodes) {
  EXPECT_TRUE(CDialUtil::IsAvailableChangeLangByString("*#7385"));
  EXPECT_TRUE(CDialUtil::IsAvailableChangeLangByString("*#7414#"));
  EXPECT_FALSE(CDialUtil::IsAvailableChangeLangByString("*#7385#"));
  EXPECT_FALSE(CDialUtil::IsAvailableChangeLangByString("*#7381"));
  EXPECT_FALSE(CDialUtil::IsAvailableChangeLangByString(nullptr));
  int english = 0;
  for (int i = 0; i < DIAL_COUNTRY_COUNT; ++i)
    if (CDialUtil::CountryTable()[i].languageType == 1) ++english;
  EXPECT_EQ(english, 64);
}

// The '#' key: the position request, the service-code request and the
// lock-code procedures, as soon as the '#' is typed.
TEST(DialAction, TheSharpKeyAsksForThePositionTheServiceCodeOrTheLockCode) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              Type("5#");
              ASSERT_EQ(CallsOf(CT_DISPATCH_DIAL_BY_INDEX).size(), 1u);
              EXPECT_EQ(CallsOf(CT_DISPATCH_DIAL_BY_INDEX)[0].text, "5#");
              EXPECT_EQ(CallsOf(CT_DISPATCH_DIAL_BY_INDEX)[0].param1, 2u);
              EXPECT_TRUE(CallsOf(ADMIN_DISPATCH_SERVICE_CODE).empty());

              ClearCalls();
              Open("5*");
              Type("#");
              ASSERT_EQ(CallsOf(ADMIN_DISPATCH_SERVICE_CODE).size(), 1u);
              const std::vector<UINT16> wide(CallsOf(ADMIN_DISPATCH_SERVICE_CODE)[0].wide);
              EXPECT_EQ(std::string(wide.begin(), wide.end()), "5*#");
              EXPECT_TRUE(CallsOf(PHONE_LOCK_DISPATCH_CODE).empty());

              ClearCalls();
              Open("**04*1234*5678*5678");
              Type("#");
              ASSERT_EQ(CallsOf(PHONE_LOCK_DISPATCH_CODE).size(), 1u);
              EXPECT_EQ(CallsOf(PHONE_LOCK_DISPATCH_CODE)[0].text, "**04*1234*5678*5678#");
              EXPECT_EQ(CallsOf(PHONE_LOCK_DISPATCH_CODE)[0].param1, (ULONG)View()->GetWndHandle());

              // A procedure the parser refuses (new PINs differ) is not sent.
              ClearCalls();
              Open("**04*1234*5678*5679");
              Type("#");
              EXPECT_TRUE(CallsOf(PHONE_LOCK_DISPATCH_CODE).empty());

              // A recognised service code ends the handling.
              ClearCalls();
              Peers().adminResult = 1;
              Open("**04*1234*5678*5678");
              Type("#");
              EXPECT_EQ(CallsOf(ADMIN_DISPATCH_SERVICE_CODE).size(), 1u);
              EXPECT_TRUE(CallsOf(PHONE_LOCK_DISPATCH_CODE).empty());
              Peers().adminResult = 0;

              // A space in the procedure shows the warning instead.
              ClearCalls();
              const size_t before = Messages().size();
              Open("**04*12 34*5678*5678");
              Type("#");
              EXPECT_TRUE(CallsOf(PHONE_LOCK_DISPATCH_CODE).empty());
              ASSERT_EQ(Messages().size(), before + 1);
              EXPECT_EQ(Messages().back(), STR_DIAL_NOT_CALLABLE);

              // Without a SIM neither the position nor the lock code goes out.
              PhsSetStatus(PS_SIMMODE, 1);
              ClearCalls();
              Open();
              Type("5#");
              Open("**04*1234*5678*5678");
              Type("#");
              EXPECT_TRUE(CallsOf(CT_DISPATCH_DIAL_BY_INDEX).empty());
              EXPECT_TRUE(CallsOf(PHONE_LOCK_DISPATCH_CODE).empty());
              PhsSetStatus(PS_SIMMODE, 0);
            }));
}

// The administration's answers 88 and 89 to a service code switch the
// no-SIM mode on and off, warn of the restart and restart the phone.
void NoSimModeAnswer(int result, int mode) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([result, mode] {
              NvWriteInt(NV_SI_NO_SIM_MODE, 1 - mode);
              Peers().adminResult = result;
              Open("*#1234*");
              const size_t before = Messages().size();
              EXPECT_FALSE(_BmIsPowerOffState());
              Type("#");
              EXPECT_EQ(CallsOf(ADMIN_DISPATCH_SERVICE_CODE).size(), 1u);
              EXPECT_EQ(NvGetInt(NV_SI_NO_SIM_MODE), mode);
              ASSERT_EQ(Messages().size(), before + 1);
              EXPECT_EQ(Messages().back(), STR_RESTART);
              EXPECT_TRUE(_BmIsPowerOffState());
            }));
}

TEST(DialAction, TheNoSimModeOnAnswerSetsTheModeAndRestartsThePhone) { NoSimModeAnswer(88, 1); }
TEST(DialAction, TheNoSimModeOffAnswerClearsTheModeAndRestartsThePhone) { NoSimModeAnswer(89, 0); }

TEST(DialAction, VideoCallsBySimAndLength) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              struct Row {
                const char* input;
                bool noSim;
                std::vector<std::string> calls;
                bool exits;
              };
              const Row rows[] = {
                  {"5", false, {"video 3 5 2"}, false},       {"1", false, {}, true},
                  {"0123", false, {"video 1 0123 5"}, false}, {"01 23", false, {}, true},
                  {"0123", true, {"voice 5 0123 5"}, false},
              };
              for (const Row& row : rows) {
                SCOPED_TRACE(row.input);
                Restart();
                PhsSetStatus(PS_SIMMODE, row.noSim ? 1 : 0);
                ClearCalls();
                AsDialler([&] { CDialAppAction::SendVideoCall(0, row.input); });
                Advance(20);
                EXPECT_EQ(ActionCallTexts(), row.calls);
                EXPECT_EQ(Running(), !row.exits);
              }
              PhsSetStatus(PS_SIMMODE, 0);
            }));
}

TEST(DialAction, SavingChecksTheLengthAndTheFullPhonebooks) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              const std::string plus41 = std::string(1, '+').append(40, '1');
              const std::string bare41(41, '1');
              AsDialler([&] { CDialAppAction::SaveToContact(plus41.c_str(), DIAL_STORAGE_PHONE); });
              ASSERT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 1u);
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2)[0].text, plus41);
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2)[0].param2, 2u);
              AsDialler([&] { CDialAppAction::SaveToContact(bare41.c_str(), DIAL_STORAGE_PHONE); });
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 1u);
              EXPECT_EQ(Messages().back(), STR_DIAL_TOO_LONG_TO_SAVE);

              // A full SIM phonebook: the warning, nothing saved.
              Peers().ctStatus = CT_STATUS_SIM_FULL_KIND0 | CT_STATUS_SIM_FULL_KIND1;
              AsDialler([] { CDialAppAction::SaveToContact("0301", DIAL_STORAGE_SIM); });
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 1u);
              EXPECT_EQ(Messages().back(), STR_SIM_PHONEBOOK_FULL);
              // One of the two flags is not full.
              Peers().ctStatus = CT_STATUS_SIM_FULL_KIND0;
              AsDialler([] { CDialAppAction::SaveToContact("0302", DIAL_STORAGE_SIM); });
              ASSERT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 2u);
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2)[1].param2, 4u);
              // A full phone phonebook opens the memory-full box.
              Peers().ctStatus = CT_STATUS_PHONE_FULL_KIND0 | CT_STATUS_PHONE_FULL_KIND1;
              AsDialler([] { CDialAppAction::SaveToContact("0303", DIAL_STORAGE_PHONE); });
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 2u);
              ASSERT_NE(CDialUtilUiOptionCTMemoryFull::GetInstance(), nullptr);
              EXPECT_TRUE(wstest::Mgr()->IsWindowValid(
                  CDialUtilUiOptionCTMemoryFull::GetInstance()->GetMsgBoxWnd()));
              EXPECT_EQ(CDialUtilUiOptionCTMemoryFull::GetInstance()->GetKind(), 0);
            }));
}

TEST(DialAction, SavingReplacesSpacesAndSendsSignedBytes) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              AsDialler([] { CDialAppAction::SendToContact4Saving("01 23 4", 0x1FF, 4); });
              ASSERT_EQ(CallsOf(CT_DISPATCH_SAVE_2).size(), 1u);
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2)[0].text, "01?23?4");
              EXPECT_EQ((long)CallsOf(CT_DISPATCH_SAVE_2)[0].param1, -1);
              EXPECT_EQ(CallsOf(CT_DISPATCH_SAVE_2)[0].param2, 4u);
            }));
}

// The request goes without a length: it is the messenger's from then on,
// still there with its text after the dialler is done, for the messenger
// to take up later and free.
TEST(DialAction, AMessageCarriesTheDigitsInARequestTheMessengerOwns) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              Peers().keepCompose = true;
              const std::string longer(300, '7');
              AsDialler([&] { CDialAppAction::SendMessage(longer.c_str()); });
              ASSERT_EQ(CallsOf(MESSENGER_DISPATCH_COMPOSE).size(), 1u);
              const PeerCall c = CallsOf(MESSENGER_DISPATCH_COMPOSE)[0];
              EXPECT_EQ(c.param1, 1u);
              EXPECT_EQ(c.param2, 0u);
              EXPECT_EQ(c.text, std::string(255, '7'));
              ASSERT_TRUE(AppBlockIsLive(c.block));
              AsDialler([] { CDialAppAction::SendMessage("0301234567"); });
              const UINT8* request = static_cast<const UINT8*>(c.block);
              const char* text = nullptr;
              std::memcpy(&text, request, sizeof text);
              EXPECT_EQ(std::string(text), std::string(255, '7'));
              EXPECT_TRUE(std::all_of(request + sizeof text, request + DIAL_MSG_REQUEST_SIZE,
                                      [](UINT8 b) { return b == 0; }));
              for (const PeerCall& sent : CallsOf(MESSENGER_DISPATCH_COMPOSE)) MemFree(sent.block);
            }));
}

TEST(DialAction, ARequestToAModuleThatCannotStartIsDropped) {
  RigOptions o;
  o.registerPeers = false;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                // The module manager reports a default module it has no entry for
                                // (its row of the built-in table has none in this program).
                                capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
                                capture::ExpectReports(ASSERTION_REQUIRE,
                                                       "mDidDispatchTable[i].pDispatch != NULL");
                                Open("0301");
                                Tap(VK_HP_SEND);
                                EXPECT_TRUE(Running());
                                EXPECT_FALSE(Lines("cannot start").empty());
                              },
                              o));
}

// The pure checks of the dial actions, as tables.
TEST(DialAction, NumberChecks) {
  struct Row {
    const char* s;
    int speedDial;
    BOOL callable;
    BOOL position;
  };
  const Row rows[] = {
      {"5", 1, TRUE, FALSE},    {"12", 1, TRUE, TRUE},      {"5#", 1, TRUE, TRUE},
      {"#5", 1, TRUE, FALSE},   {"12#", 0, TRUE, TRUE},     {"1*", 0, TRUE, TRUE},
      {"+1", 0, TRUE, FALSE},   {"1P", 0, TRUE, TRUE},      {"P1", 0, FALSE, FALSE},
      {"1 2", 1, FALSE, FALSE}, {"1?2", 1, FALSE, FALSE},   {"", 1, FALSE, FALSE},
      {"1a#", 0, TRUE, FALSE},  {"123456#", 0, TRUE, TRUE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.s);
    EXPECT_EQ(CDialAppAction::CheckSpeedDialNumber(r.s), r.speedDial);
    EXPECT_EQ(CDialUtil::IsAvailableCallNumber(r.s), r.callable);
    EXPECT_EQ(CDialUtil::IsOnlyDigitsInput(r.s), r.position);
  }
  EXPECT_FALSE(CDialUtil::IsAvailableCallNumber(nullptr));
  struct LongRow {
    int cursor;
    const char* s;
    int key;
    BOOL call;
  };
  const LongRow longRows[] = {
      {5, "12345", '5', TRUE}, {4, "12345", '5', FALSE}, {2, "12", '2', FALSE},
      {4, "12*4", '4', FALSE}, {4, "12#4", '4', FALSE},  {4, "+124", '4', TRUE},
      {4, "1+24", '4', FALSE}, {4, "P120", '0', FALSE},  {4, "P124", '4', TRUE},
  };
  for (const LongRow& r : longRows) {
    SCOPED_TRACE(r.s);
    EXPECT_EQ(CDialUtil::IsLongKeyPressedCall(r.cursor, r.s, r.key), r.call);
  }
  EXPECT_TRUE(CDialUtil::IsSavableLength(std::string(40, '1').c_str()));
  EXPECT_FALSE(CDialUtil::IsSavableLength(std::string(1, '+').append(41, '1').c_str()));
}

}  // namespace
