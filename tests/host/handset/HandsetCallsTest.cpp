// Calls and short messages as a user and the network meet them in the
// handset program: a call dialled, connected and ended with END; a busy
// number; a call the far end ends; an incoming call answered with SEND,
// one that lights the sleeping screen and one rejected with END; one that
// comes during a call, turned away and logged as missed; an emergency call
// without a SIM, and the card taken out during an ordinary and an
// emergency call; a short message and a concatenated one; the number of an
// ended call found again by the dialler's quick search, in the same run
// and after a power-off and the next boot (the unified log's database file
// then passes sqlite3's integrity check); and two runs of a script with
// calls and messages that trace the same.
//
// Every case runs the program on a board of its own with an input script
// and judges the pictures the script's shots wrote, pixel for pixel against
// goldens beside this file (HANDSET_UPDATE_GOLDEN=1 rewrites them), and the
// simulated modem's request log, which the program writes as its "modem:"
// lines. The clock is set to the same time for every run, as in the other
// cases of the phone.
//
// Relies on the program itself, nandtool, mtools and sqlite3, the shared
// scratch directory and command runner, and the golden comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"

namespace handsetcalls {

using handsetrun::CopyLogDatabase;
using handsetrun::Keys;
using handsetrun::MakeBoard;
using handsetrun::ModemOf;
using handsetrun::Quote;
using handsetrun::RunScript;

using hosttools::CmdResult;
using hosttools::TempDir;

// The index of the first modem line that begins with `prefix`, -1 for none.
long ModemAt(const std::string& log, const std::string& prefix) {
  const std::vector<std::string> lines = ModemOf(log);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return long(i);
  return -1;
}

std::string Golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

::testing::AssertionResult Matches(const std::string& board, const char* shot, const char* golden) {
  return golden::MatchPng(Golden(golden), board + "/" + shot + ".png");
}

// ---- Outgoing calls ---------------------------------------------------------------------------

// A number dialled from the idle screen: the call screen says "Calling"
// while the network sets the call up and alerts, "Connected" with the
// running time once the far end answers (2 s after alerting), and "Call
// ended" with the cause after END; then the idle screen comes back. The
// modem saw the set-up with the dialled number (a plain voice call) and the
// release, confirmed with normal clearing.
TEST(HandsetCalls, OutgoingCallConnectsAndEndsWithTheEndKey) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = Keys(3000, "5551234") +
                             "4600 press SEND\n"
                             "5200 shot calling\n"
                             "9700 shot connected\n"
                             "10000 press END\n"
                             "10500 shot ended\n"
                             "13500 shot back\n";
  const std::string log = RunScript(board, script, 14);
  EXPECT_EQ(ModemOf(log, "CC_MakeVoiceCall"),
            (std::vector<std::string>{
                "CC_MakeVoiceCall 2 5551234 clir=0 cug=0xFFFF aux=0 emerg=0 fdnskip=1"}))
      << log;
  const long ended = ModemAt(log, "CC_EndCall 1");
  ASSERT_GE(ended, 0) << log;
  EXPECT_GT(ModemAt(log, "release 1 cause 16 confirmed"), ended) << log;
  EXPECT_TRUE(Matches(board, "calling", "call_calling"));
  EXPECT_TRUE(Matches(board, "connected", "call_connected"));
  EXPECT_TRUE(Matches(board, "ended", "call_ended"));
  EXPECT_TRUE(Matches(board, "back", "idle"));
}

// A number the network marks busy: the set-up goes out, the network
// releases it with user busy (cause 17), and the screen says so.
TEST(HandsetCalls, BusyNumberEndsWithBusy) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = "0 callee 5550100 busy\n" + Keys(3000, "5550100") +
                             "4600 press SEND\n"
                             "7000 shot busy\n";
  const std::string log = RunScript(board, script, 8);
  EXPECT_GE(ModemAt(log, "CC_MakeVoiceCall 2 5550100 "), 0) << log;
  EXPECT_GE(ModemAt(log, "release 1 cause 17 by the network"), 0) << log;
  EXPECT_LT(ModemAt(log, "CC_EndCall"), 0) << log;
  EXPECT_TRUE(Matches(board, "busy", "call_busy"));
}

// The far end hangs up a connected call: the network releases it (normal
// clearing, its own release), and nothing is asked of it.
TEST(HandsetCalls, CallTheFarEndEnds) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = Keys(3000, "5551234") +
                             "4600 press SEND\n"
                             "9000 hangup\n"
                             "9500 shot remote\n";
  const std::string log = RunScript(board, script, 10);
  const long connected = ModemAt(log, "broadcast 0x0301");
  ASSERT_GE(connected, 0) << log;
  EXPECT_GT(ModemAt(log, "release 1 cause 16 by the network"), connected) << log;
  EXPECT_LT(ModemAt(log, "CC_EndCall"), 0) << log;
  EXPECT_TRUE(Matches(board, "remote", "call_remote_end"));
}

// ---- Incoming calls ---------------------------------------------------------------------------

// A call comes in from a number: the call screen shows it with "Answer"
// and "Reject"; SEND answers it (the modem is asked to accept it) and it is
// connected; END then ends it.
TEST(HandsetCalls, IncomingCallIsAnsweredWithSend) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script =
      "3000 call +441234567\n"
      "3500 shot incoming\n"
      "4000 press SEND\n"
      "4800 shot answered\n"
      "5000 press END\n"
      "5500 shot ended\n";
  const std::string log = RunScript(board, script, 6);
  const long accepted = ModemAt(log, "CC_AcceptVoiceCall 2 1");
  ASSERT_GE(accepted, 0) << log;
  EXPECT_GT(ModemAt(log, "broadcast 0x0301"), accepted) << log;
  EXPECT_GT(ModemAt(log, "CC_EndCall 1"), accepted) << log;
  EXPECT_TRUE(Matches(board, "incoming", "call_incoming"));
  EXPECT_TRUE(Matches(board, "answered", "call_answered"));
  EXPECT_TRUE(Matches(board, "ended", "call_incoming_ended"));
}

// A call that comes while the screen sleeps lights it, for as long as a key
// does: the caller is seen, and SEND answers at once (a key on a dark
// screen only wakes it).
TEST(HandsetCalls, AnIncomingCallLightsTheSleepingScreen) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script =
      "39000 shot asleep\n"
      "40000 call +441234567\n"
      "41000 shot ringing\n"
      "60000 press SEND\n";
  const std::string log = RunScript(board, script, 62);
  EXPECT_NE(log.find("/asleep.png: written, backlight 3, panel asleep"), std::string::npos) << log;
  EXPECT_NE(log.find("/ringing.png: written, backlight 8, panel on"), std::string::npos) << log;
  EXPECT_GE(ModemAt(log, "CC_AcceptVoiceCall 2 1"), 0) << log;
  EXPECT_TRUE(Matches(board, "ringing", "call_incoming"));
}

// END on an incoming call rejects it: the modem is asked to end it without
// accepting it. A caller who withholds the number is a private number.
TEST(HandsetCalls, IncomingCallIsRejectedWithEnd) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script =
      "3000 call +441234567 hidden\n"
      "3500 shot hidden\n"
      "4000 press END\n"
      "4500 shot rejected\n";
  const std::string log = RunScript(board, script, 5);
  EXPECT_GE(ModemAt(log, "CC_EndCall 1"), 0) << log;
  EXPECT_LT(ModemAt(log, "CC_AcceptVoiceCall"), 0) << log;
  EXPECT_TRUE(Matches(board, "hidden", "call_incoming_hidden"));
  EXPECT_TRUE(Matches(board, "rejected", "call_rejected"));
}

// A call that comes while another is connected: the phone takes one call
// at a time, so the new one is released at once, never accepted (its
// caller hears the phone busy), and the call under way goes on until END.
// The unified log keeps the dialled call and the one turned away, as a
// missed call.
TEST(HandsetCalls, ACallDuringACallIsTurnedAwayAndLoggedAsMissed) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = Keys(3000, "5551234") +
                             "4600 press SEND\n"
                             "8000 call +447700900111\n"
                             "10000 press END\n";
  const std::string log = RunScript(board, script, 12);
  const long away = ModemAt(log, "CC_EndCall 2");
  ASSERT_GE(away, 0) << log;
  EXPECT_GT(ModemAt(log, "CC_EndCall 1"), away) << log;
  EXPECT_LT(ModemAt(log, "CC_AcceptVoiceCall"), 0) << log;
  const std::string db = CopyLogDatabase(board, tmp.Dir());
  CmdResult r = hosttools::RunCmd("sqlite3 " + Quote(db) +
                                  " 'select logtype, lognumber from UlogDistinctDbTable order by "
                                  "logtype'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "0|5551234\n2|+447700900111\n");
}

// ---- Without a SIM ----------------------------------------------------------------------------

// Without a card the phone has limited service: a number that is no
// emergency number is refused by the dialler's checks ("No SIM card") and
// never reaches the modem; 112 is set up as an emergency call and
// connected.
TEST(HandsetCalls, EmergencyNumberIsCalledWithoutASim) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = "0 sim out\n3500 shot nosim\n" + Keys(4000, "123") +
                             "4600 press SEND\n"
                             "5000 shot refused\n"
                             "6000 press END\n" +
                             Keys(6500, "112") +
                             "7100 press SEND\n"
                             "7500 shot emergency\n"
                             "11000 shot connected\n";
  const std::string log = RunScript(board, script, 12);
  EXPECT_EQ(ModemOf(log, "CC_MakeVoiceCall"),
            (std::vector<std::string>{
                "CC_MakeVoiceCall 2 112 clir=0 cug=0xFFFF aux=0 emerg=1 fdnskip=1"}))
      << log;
  EXPECT_GE(ModemAt(log, "broadcast 0x0301"), 0) << log;
  EXPECT_TRUE(Matches(board, "nosim", "idle_no_sim"));
  EXPECT_TRUE(Matches(board, "refused", "dialler_no_sim"));
  EXPECT_TRUE(Matches(board, "emergency", "call_emergency"));
  EXPECT_TRUE(Matches(board, "connected", "call_emergency_connected"));
}

// The card taken out during a connected call: the network ends an
// ordinary call (service not available, cause 63), while an emergency call
// goes on until END.
TEST(HandsetCalls, TheCardTakenOutEndsACallButAnEmergencyCall) {
  for (const std::string number : {"5551234", "112"}) {
    SCOPED_TRACE(number);
    TempDir tmp("handsetcalls");
    const std::string board = tmp.Path("board");
    ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
    const std::string script = Keys(3000, number) +
                               "4600 press SEND\n"
                               "8000 sim out\n"
                               "10000 press END\n";
    const std::string log = RunScript(board, script, 12);
    const bool emergency = number == "112";
    EXPECT_EQ(ModemAt(log, "release 1 cause 63 by the network") >= 0, !emergency) << log;
    EXPECT_EQ(ModemAt(log, "CC_EndCall 1") >= 0, emergency) << log;
  }
}

// ---- Short messages -------------------------------------------------------------------------

// A short message arrives: the phone writes it to a free record of the
// SIM (unread), acknowledges it to the network once the card confirmed the
// write, and the indicator bar shows the new message. A message of 224
// characters arrives as a concatenated message of two parts, each stored
// and acknowledged the same way.
TEST(HandsetCalls, ShortMessagesAreStoredAndAnnounced) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string longText;
  while (longText.size() < 224) longText += "Lorem ipsum dolor sit amet, ";
  longText.resize(224);
  // The new message's icon blinks a few times after it came, then stays:
  // the pictures are taken once it stays.
  const std::string script =
      "3500 shot before\n"
      "4000 sms +447700900123 Hello from the network\n"
      "9000 shot one\n"
      "10000 sms +447700900123 " +
      longText + "\n15000 shot two\n";
  const std::string log = RunScript(board, script, 16);
  EXPECT_EQ(ModemOf(log, "SIM_SendWriteSmsReq"),
            (std::vector<std::string>{"SIM_SendWriteSmsReq 0 0 0 status 3",
                                      "SIM_SendWriteSmsReq 0 1 0 status 3",
                                      "SIM_SendWriteSmsReq 0 2 0 status 3"}))
      << log;
  EXPECT_EQ(ModemOf(log, "SMS_SendAckToNetwork"),
            std::vector<std::string>(3, "SMS_SendAckToNetwork DELIVER SUCCESS"))
      << log;
  // Each part is acknowledged after its record was written.
  const std::vector<std::string> lines = ModemOf(log);
  int written = 0, acked = 0;
  for (const std::string& l : lines) {
    if (l.compare(0, 19, "SIM_SendWriteSmsReq") == 0) ++written;
    if (l.compare(0, 20, "SMS_SendAckToNetwork") == 0) {
      EXPECT_LE(++acked, written) << log;
    }
  }
  EXPECT_TRUE(Matches(board, "before", "idle"));
  EXPECT_TRUE(Matches(board, "one", "idle_new_message"));
  EXPECT_TRUE(Matches(board, "two", "idle_new_message"));
}

// ---- The log ----------------------------------------------------------------------------------

// A call ended is kept in the unified log: typing the first four digits of
// its number in the dialler finds it in the quick search, in the same run;
// the log is on the phone's flash, so after the power-off and the next boot
// the search finds it again, and the database file passes sqlite3's
// integrity check and holds the call and a received message.
TEST(HandsetCalls, EndedCallIsFoundByTheQuickSearchAcrossAPowerOff) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string first = Keys(3000, "5551234") +
                            "4600 press SEND\n"
                            "8000 press END\n"
                            "8500 sms +447700900123 See you\n" +
                            Keys(12000, "5551") + "13500 shot search\n";
  const std::string log = RunScript(board, first, 14);
  EXPECT_TRUE(Matches(board, "search", "dialler_quick_search_log"));
  const std::string second = Keys(4000, "5551") + "5500 shot search2\n";
  RunScript(board, second, 6, "2021-06-15 10:00:00");
  // The message, unread, is kept on the card across the power-off, and its
  // icon with it; the entry is kept in the log.
  EXPECT_TRUE(Matches(board, "search2", "dialler_quick_search_log_after_boot"));

  const std::string db = CopyLogDatabase(board, tmp.Dir());
  CmdResult r = hosttools::RunCmd("sqlite3 " + Quote(db) + " 'PRAGMA integrity_check'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "ok\n");
  // The condensed view: an originated call (log type 0) of 5551234 and a
  // received message (type 4) from the sender.
  r = hosttools::RunCmd("sqlite3 " + Quote(db) +
                        " 'select logtype, lognumber from UlogDistinctDbTable order by logtype'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "0|5551234\n4|+447700900123\n");
}

// ---- Determinism ------------------------------------------------------------------------------

// Two runs from copies of one board of the same script with calls and
// messages give the same log line for line, the same pictures and the same
// board files, the NAND image (and so the log's database) included.
TEST(HandsetCalls, TwoRunsWithCallsAndMessagesTraceTheSame) {
  TempDir tmp("handsetcalls");
  const std::string board = tmp.Path("board");
  const std::string saved = tmp.Path("saved");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(saved)).status,
            0);
  const std::string script = Keys(3000, "5551234") +
                             "4600 press SEND\n"
                             "8000 shot mid\n"
                             "8500 press END\n"
                             "9000 call +441234567\n"
                             "9500 press SEND\n"
                             "11000 hangup\n"
                             "11500 sms +447700900123 Twice the same\n"
                             "12500 shot last\n";
  const char* files[] = {"mid.png", "last.png", "screen.png", "power.txt", "rtc.bin", "nand.img"};
  std::string logs[2];
  std::string prints[2][std::size(files)];
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      ASSERT_EQ(hosttools::RunCmd("rm -rf " + Quote(board) + " && cp -a --sparse=always " +
                                  Quote(saved) + " " + Quote(board))
                    .status,
                0);
    }
    logs[run] = RunScript(board, script, 13);
    for (size_t i = 0; i < std::size(files); ++i) {
      CmdResult r = hosttools::RunCmd("sha256sum " + Quote(board + "/" + files[i]));
      ASSERT_EQ(r.status, 0) << files[i];
      prints[run][i] = r.out.substr(0, 64);
    }
  }
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_GE(ModemAt(logs[0], "SMS_SendAckToNetwork"), 0) << logs[0];
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(prints[0][i], prints[1][i]) << files[i];
}

}  // namespace handsetcalls
