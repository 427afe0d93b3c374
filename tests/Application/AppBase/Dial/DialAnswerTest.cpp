// Tests of the answers the dialler handles from the applications it asked:
// the voice-call, video-call and contacts answers by request kind and
// result (the message shown, whether the dialler ends, what it sends
// next), the exits asked for by the idle shell, the settings and the call
// settings, the phone lock's answer and a picked number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevPhoneStatus.h"
#include "DialTestSupport.h"

namespace {

using namespace dialtest;

// One answer to feed in and what it must lead to. The first four fields set the case up, the last
// three are the expected outcome, and a row passes when the messages, the end state and the sends
// all match.
struct AnswerRow {
  UINT32 action;
  int kind;
  int retCode;
  bool noSim;
  std::vector<int> messages;  // warning boxes shown
  bool exits;
  // Zero is the stricter case: the row then fails on a call to any peer, not just on one
  // particular action.
  UINT32 sends;  // an action sent to a peer, 0 none
};

// Plays the rows one after another against a fresh dialler each time, so it has to run inside
// DialRig. A row cannot lean on the state left by the row before it.
void AnswerRun(const std::vector<AnswerRow>& rows) {
  for (const AnswerRow& row : rows) {
    SCOPED_TRACE("answer 0x" + std::to_string(row.action) + " kind " + std::to_string(row.kind) +
                 " result " + std::to_string(row.retCode) + (row.noSim ? " no SIM" : ""));
    // A row that expects an exit leaves no running dialler, so the next answer would have nobody
    // to handle it without this restart.
    Restart();
    // Set for both cases, so that a no-SIM row does not leak its status into the row after it.
    PhsSetStatus(PS_SIMMODE, row.noSim ? 1 : 0);
    // The message list keeps growing across rows. Remembering its length lets the comparison below
    // take the tail that belongs to this answer.
    const size_t before = Messages().size();
    ClearCalls();
    Answer(row.action, row.kind, row.retCode);
    const std::vector<int> all = Messages();
    // The whole tail is compared, so an extra box, a missing one or a wrong order fails as well as
    // a wrong text.
    EXPECT_EQ(std::vector<int>(all.begin() + (long)before, all.end()), row.messages);
    EXPECT_EQ(Running(), !row.exits);
    if (row.sends != 0) {
      // Exactly one send of the named action is required; calls of other actions are not looked at
      // here.
      EXPECT_EQ(CallsOf(row.sends).size(), 1u);
    } else {
      EXPECT_TRUE(Calls().empty());
    }
  }
  PhsSetStatus(PS_SIMMODE, 0);
}

// The same result can mean different things by request kind. Result 4 shows the not-callable box
// for kinds 1 and 3, but ends the dialler for kind 1 and leaves it open for kind 3. Result 0 of
// kind 3 shows the missing speed-dial box with a SIM and nothing without one. Result 42 of kind 1
// and result 1 of kind 4 stand for answers that must have no effect.
TEST(DialAnswer, VoiceCallAnswersByKindAndResult) {
  const UINT32 a = VOICE_CALL_DISPATCH_CALL;
  const std::vector<AnswerRow> rows = {
      {a, 1, 0, false, {}, false, 0},
      {a, 1, 1, false, {}, true, 0},
      {a, 2, 2, false, {STR_CALL_FAILED}, true, 0},
      {a, 1, 3, false, {}, false, 0},
      {a, 1, 4, false, {STR_DIAL_NOT_CALLABLE}, true, 0},
      {a, 1, 5, false, {STR_DIAL_NOT_CALLABLE}, true, 0},
      {a, 1, 8, false, {STR_OPEN_FLIP}, true, 0},
      {a, 1, 9, false, {STR_CALL_BARRED}, true, 0},
      {a, 1, 42, false, {}, false, 0},
      {a, 3, 0, false, {STR_DIAL_NO_SPEED_DIAL}, false, 0},
      {a, 3, 0, true, {}, false, 0},
      {a, 3, 1, false, {}, true, 0},
      {a, 3, 2, false, {STR_CALL_FAILED}, false, 0},
      {a, 3, 3, false, {}, false, MESSENGER_DISPATCH_VOICEMAIL},
      {a, 3, 4, false, {STR_DIAL_NOT_CALLABLE}, false, 0},
      {a, 3, 5, false, {STR_DIAL_NO_SIM}, false, 0},
      {a, 3, 8, false, {}, false, 0},
      {a, 3, 9, false, {STR_CALL_BARRED}, false, 0},
      {a, 7, 0, false, {STR_PIN_BLOCKED}, false, 0},
      {a, 7, 1, false, {}, true, 0},
      {a, 7, 5, false, {STR_DIAL_NO_SIM}, false, 0},
      {a, 7, 8, false, {STR_OPEN_FLIP}, false, 0},
      {a, 5, 1, true, {}, true, 0},
      {a, 5, 5, true, {STR_DIAL_NO_SIM}, false, 0},
      {a, 5, 0, true, {}, true, 0},
      {a, 4, 1, false, {}, false, 0},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] { AnswerRun(rows); }));
}

// Result 3 ends the dialler for kinds 2 and 3 but is ignored for kinds 0 and 6, which fixes the
// edges of the handled kinds. Result 2 of kind 3 warns with a SIM and stays silent without one,
// while the same result of kind 1 does nothing.
TEST(DialAnswer, VideoCallAnswersByKindAndResult) {
  const UINT32 v = VIDEO_CALL_DISPATCH_CALL;
  const std::vector<AnswerRow> rows = {
      {v, 3, 2, false, {STR_DIAL_NO_SPEED_DIAL}, false, 0},
      {v, 3, 2, true, {}, false, 0},
      {v, 3, 4, false, {STR_CALL_FAILED}, true, 0},
      {v, 3, 3, false, {}, true, 0},
      {v, 3, 5, false, {}, true, 0},
      {v, 3, 1, false, {}, false, 0},
      {v, 1, 2, false, {}, false, 0},
      {v, 2, 3, false, {}, true, 0},
      {v, 4, 4, false, {STR_CALL_FAILED}, true, 0},
      {v, 5, 6, false, {STR_OPEN_FLIP}, true, 0},
      {v, 1, 9, false, {}, false, 0},
      {v, 0, 3, false, {}, false, 0},
      {v, 6, 3, false, {}, false, 0},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] { AnswerRun(rows); }));
}

// These rows leave the kind at 0 and differ by action and result. Dialling by index ends the
// dialler quietly on result 0, while results 2, 6 and 7 each show their own box and keep it open
// for another try. The last row is an action with no expected effect, so an unknown answer must
// pass without a message, a send or an exit.
TEST(DialAnswer, ContactAnswersAndTheExitsOfOtherApplications) {
  const std::vector<AnswerRow> rows = {
      {CT_DISPATCH_SAVE_1, 0, 3, false, {STR_DIAL_SAVED_EXIT}, true, 0},
      {CT_DISPATCH_SAVE_2, 0, 3, false, {STR_DIAL_SAVED_EXIT}, true, 0},
      {CT_DISPATCH_SAVE_2, 0, 1, false, {}, false, 0},
      {CT_DISPATCH_DIAL_BY_INDEX, 0, 0, false, {}, true, 0},
      {CT_DISPATCH_DIAL_BY_INDEX, 0, 2, false, {STR_DIAL_INDEX_EMPTY}, false, 0},
      {CT_DISPATCH_DIAL_BY_INDEX, 0, 6, false, {STR_DIAL_INDEX_NO_SIM_ENTRY}, false, 0},
      {CT_DISPATCH_DIAL_BY_INDEX, 0, 7, false, {STR_DIAL_INDEX_INVALID}, false, 0},
      {CT_DISPATCH_DB_SEARCH_ENTRY_INFO, 0, 0, false, {}, false, 0},
      {PHONE_SHELL_DISPATCH_IDLE, 0, 0, false, {}, true, 0},
      {SETTING_DISPATCH_PROFILE, 0, 0, false, {}, true, 0},
      {CALL_DISPATCH_SS_SEND_STRING, 0, 1, false, {}, true, 0},
      {CALL_DISPATCH_SS_SEND_STRING, 0, 0, false, {}, false, 0},
      {PHONE_LOCK_DISPATCH_UNLOCK, 0, 0, false, {}, false, SETTING_DISPATCH_AFTER_UNLOCK},
      {PHONE_LOCK_DISPATCH_UNLOCK, 0, 1, false, {}, false, 0},
      {0x11100999, 0, 0, false, {}, false, 0},
  };
  EXPECT_EQ(KN_STOP_IDLE, DialRig([&] { AnswerRun(rows); }));
}

TEST(DialAnswer, APickedNumberBecomesTheDialledNumber) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("1");
              char number[] = "0301234567";
              // The block is good but the result is not the success code, so the number must not
              // be taken over.
              Answer(CT_DISPATCH_PICK, 0, 1, number);
              EXPECT_EQ(Digits(), "1");
              // Success without a block is the opposite half: the number already typed has to
              // survive a null pointer.
              Answer(CT_DISPATCH_PICK, 0, CT_RESP_SUCCESS, nullptr);
              EXPECT_EQ(Digits(), "1");
              Answer(CT_DISPATCH_PICK, 0, CT_RESP_SUCCESS, number);
              EXPECT_EQ(Digits(), "0301234567");
              // The picked number replaces the typed 1 instead of being added to it, and the
              // cursor goes behind its last digit: ten digits, so position 10.
              EXPECT_EQ(Cursor(), 10);
            }));
}

}  // namespace
