// The kit's AT command interpreter over a small table of recording rows:
// the four command-line forms and a table name ending in "?", parameter
// splitting (quotes, empty parameters), the count and numeric-range checks
// made before a handler runs, the final-result lines, +CSCS, a pending
// command ended later, and the AT command task that interprets posted lines
// and hands the simulated modem's messages to the handset's handler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "atkit/AtKit.h"
#include "simmodem/AtApi.h"

namespace {

struct Call {
  std::string name;
  UInt8 chan;
  UInt8 access;
  std::vector<std::string> parms;  // "<null>" for a missing one
};
std::vector<Call> gCalls;
bool gPendNext = false;

Int32 Recorder(AT_CMD_PARMS) {
  Call c{AT_GetCmdName(cmdId), chan, accessType, {}};
  for (const char* p : {p1, p2, p3, p4, p5, p6}) c.parms.push_back(p != nullptr ? p : "<null>");
  while (!c.parms.empty() && c.parms.back() == "<null>") c.parms.pop_back();
  gCalls.push_back(c);
  if (gPendNext) {
    gPendNext = false;
    return AT_STATUS_PENDING;
  }
  AT_OutputStr(chan, "+LINE");
  AT_CmdRspError(chan, static_cast<UInt16>(accessType == AT_ACCESS_TEST ? 1002 : 0));
  return AT_STATUS_DONE;
}

AT_Cmd_t gTable[] = {
    {"+FUS?", "", AT_CMDTYPE_EXTENDED, Recorder, 0, 0, 0, 3},
    {"+FUS", "", AT_CMDTYPE_EXTENDED, Recorder, 0, 0, 0, 3},
    {"+KEY", "(1-120)", AT_CMDTYPE_EXTENDED, Recorder, 0, 0, 1, 3},
    {"+TWO", "(ON,OFF),(?)", AT_CMDTYPE_EXTENDED, Recorder, 0, 2, 2, 3},
    {"+MANY", "", AT_CMDTYPE_EXTENDED, Recorder, 0, 0, 6, 3},
    {"+NONE", "", AT_CMDTYPE_EXTENDED, nullptr, 0, 0, 0, 3},
    {"+CSCS", "", AT_CMDTYPE_EXTENDED, ATCmd_CSCS_Handler, 0, 0, 1, 3},
    {"+BAD", "ON,OFF", AT_CMDTYPE_EXTENDED, Recorder, 0, 0, 1, 3},
    {nullptr, nullptr, 0, nullptr, 0, 0, 0, 0},
};

void RunAt(const std::function<void()>& body) {
  gCalls.clear();
  RunInKernel([&] {
    ATC_Reset();
    ATC_SetCmdTable(gTable);
    body();
  });
}

std::vector<std::string> Lines(UInt8 chan = 0) {
  auto t = ATC_Transcript(chan);
  ATC_ClearTranscript(chan);
  return t;
}

using Strings = std::vector<std::string>;

TEST(AtInterpreter, RangeEntriesFollowValidParms) {
  RunAt([] {
    EXPECT_EQ(gTable[0].rangeIdx, AT_RANGE_NOVALIDPARMS);
    EXPECT_EQ(gTable[2].rangeIdx, 0);
    EXPECT_EQ(gTable[3].rangeIdx, 1);
    EXPECT_EQ(gTable[4].rangeIdx, AT_RANGE_NOVALIDPARMS);
    EXPECT_EQ(gTable[7].rangeIdx, AT_RANGE_NOVALIDPARMS);  // not a list of groups
  });
}

TEST(AtInterpreter, FormsGiveTheirAccessTypes) {
  struct Case {
    const char* line;
    const char* name;
    UInt8 access;
    Strings parms;
  } cases[] = {
      {"AT+FUS?", "+FUS?", AT_ACCESS_REGULAR, {}},  // the whole name wins
      {"at+fus", "+FUS", AT_ACCESS_REGULAR, {}},
      {"AT+KEY?", "+KEY", AT_ACCESS_READ, {}},
      {"AT+KEY=?", "+KEY", AT_ACCESS_TEST, {}},
      {"AT+KEY=12", "+KEY", AT_ACCESS_REGULAR, {"12"}},
      {"AT+MANY=a,,\"b,c\", d ", "+MANY", AT_ACCESS_REGULAR, {"a", "<null>", "b,c", "d"}},
      {"AT+MANY=\"x\"y\"\"", "+MANY", AT_ACCESS_REGULAR, {"x\"y\""}},
  };
  RunAt([&] {
    for (const Case& c : cases) {
      gCalls.clear();
      ATC_ProcessCmdLine(1, c.line);
      TASK_ASSERT(ASSERT_EQ(gCalls.size(), 1u) << c.line);
      EXPECT_EQ(gCalls[0].name, c.name) << c.line;
      EXPECT_EQ(gCalls[0].chan, 1) << c.line;
      EXPECT_EQ(gCalls[0].access, c.access) << c.line;
      EXPECT_EQ(gCalls[0].parms, c.parms) << c.line;
    }
  });
}

TEST(AtInterpreter, RefusesBeforeTheHandlerRuns) {
  const char* refused[] = {
      "AT+KEY=121",  // outside (1-120)
      "AT+KEY=x",    // not a number
      "AT+KEY=1,2",  // more than maxParms
      "AT+TWO=ON",   // fewer than minParms
      "AT+MANY=1,2,3,4,5,6,7",
      "AT+NONE",  // no handler
      "AT+WHAT",  // unknown
      "+KEY=1",   // no AT
  };
  RunAt([&] {
    for (const char* line : refused) {
      ATC_ProcessCmdLine(0, line);
      EXPECT_EQ(Lines(), Strings{"ERROR"}) << line;
      EXPECT_EQ(ATC_LastFinal(0).kind, AtFinalResult::SYNTAX) << line;
    }
    EXPECT_TRUE(gCalls.empty());
    // Words and "?" are left to the handler; a test form ignores the counts.
    ATC_ProcessCmdLine(0, "AT+TWO=maybe,anything");
    ATC_ProcessCmdLine(0, "AT+TWO=?");
    EXPECT_EQ(gCalls.size(), 2u);
  });
}

TEST(AtInterpreter, FinalResultLines) {
  RunAt([] {
    ATC_ProcessCmdLine(0, "AT");
    EXPECT_EQ(Lines(), Strings{"OK"});
    ATC_ProcessCmdLine(0, "AT+KEY=1");
    EXPECT_EQ(Lines(), (Strings{"+LINE", "+CME ERROR: 0"}));
    ATC_ProcessCmdLine(0, "AT+KEY=?");
    EXPECT_EQ(Lines(), (Strings{"+LINE", "ERROR"}));
    EXPECT_EQ(ATC_LastFinal(0).kind, AtFinalResult::ERROR_CODE);
    EXPECT_EQ(ATC_LastFinal(0).code, 1002);
    EXPECT_TRUE(Lines(2).empty());  // other channels see nothing
  });
}

TEST(AtInterpreter, CharacterSet) {
  RunAt([] {
    EXPECT_EQ(AT_GetCharacterSet(), AT_CSCS_IRA);
    ATC_ProcessCmdLine(0, "AT+CSCS=\"UCS2\"");
    EXPECT_EQ(AT_GetCharacterSet(), AT_CSCS_UCS2);
    ATC_ProcessCmdLine(0, "AT+CSCS?");
    ATC_ProcessCmdLine(0, "AT+CSCS=\"KOI8\"");
    EXPECT_EQ(Lines(), (Strings{"OK", "+CSCS: \"UCS2\"", "OK", "+CME ERROR: 4"}));
    EXPECT_EQ(AT_GetCharacterSet(), AT_CSCS_UCS2);
  });
}

TEST(AtTask, InterpretsPostedLinesAndHandsOtherMessagesOn) {
  static std::vector<UInt16> seen;
  seen.clear();
  RunAt([] {
    ATC_SetMsgHandler([](InterTaskMsg_t* msg) {
      seen.push_back(msg->msgType);
      // The answer ends the command that waits for it.
      if (ATC_IsCmdPending(1)) AT_CmdRspOK(1);
    });
    ATC_Run();
    gPendNext = true;
    ATC_PostCmdLine(1, "AT+FUS");
    EXPECT_TRUE(ATC_IsCmdPending(1));
    EXPECT_TRUE(Lines(1).empty());
    // The modem's post to the AT command task arrives on the task.
    InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(static_cast<MsgType_t>(0x2170), 4);
    PostMsgToATCTask(msg);
    EXPECT_FALSE(ATC_IsCmdPending(1));
    EXPECT_EQ(Lines(1), Strings{"OK"});
    EXPECT_EQ(seen, std::vector<UInt16>{0x2170});
    EXPECT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(KitLiveInterTaskMsgs(), 0u);
    harness::EndRun();
  });
}

}  // namespace
