// What a user of the handset program stores, and what the network sends,
// is kept: twelve messages into the SIM's ten records (none acknowledged
// that is not kept, the message-full icon, the two that found no room
// offered again by the network and kept once two are deleted); messages in
// the first two seconds of a boot, each kept once on the SIM and in the
// unified log; the SIM card taken out at any instant of its first read
// and of the phone shell's opening of its SIM session ("No SIM card",
// ordinary calls refused, full service once it is back); the messages
// list's order over a power cycle; a call under way at the scripted power-off, or ended just before
// it, in the call log; the contacts' factory settings file kept over a power cycle.
//
// Every case runs the program with input scripts, several boots in a case
// where it can (each on a copy of one board), and judges what the phone did
// by the simulated modem's request log (the program's "modem:" lines), the
// pictures of the script's shots against goldens beside this file
// (HANDSET_UPDATE_GOLDEN=1 rewrites them), and the main volume nandtool
// exports from the board: the unified log's database by sqlite3, files by
// mtools.
//
// Relies on the program itself, nandtool, mtools and sqlite3, the shared
// scratch directory and command runner, and the golden comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"
#include "panel/Panel.h"

namespace handsetkept {

using handsetrun::CopyLogDatabase;
using handsetrun::Keys;
using handsetrun::MakeBoard;
using handsetrun::ModemOf;
using handsetrun::Quote;
using handsetrun::RunScript;

using hosttools::CmdResult;
using hosttools::TempDir;

using Lines = std::vector<std::string>;

// A copy of a board (its sparse NAND image kept sparse).
void CopyBoard(const std::string& from, const std::string& to) {
  ASSERT_EQ(hosttools::RunCmd("rm -rf " + Quote(to) + " && cp -a --sparse=always " + Quote(from) +
                              " " + Quote(to))
                .status,
            0);
}

// Exports the board's main volume into `dir`; the image's path.
std::string Export(const std::string& board, const std::string& dir) {
  const std::string image = dir + "/main.img";
  CmdResult r = hosttools::RunArgs({HANDSET_NANDTOOL, "export", board + "/nand.img", image});
  EXPECT_EQ(r.status, 0) << r.out;
  return image;
}

// What sqlite3 answers to `sql` over the unified log's database.
std::string LogQuery(const std::string& board, const std::string& dir, const std::string& sql) {
  CmdResult r =
      hosttools::RunCmd("sqlite3 " + Quote(CopyLogDatabase(board, dir)) + " " + Quote(sql));
  EXPECT_EQ(r.status, 0) << r.out;
  return r.out;
}

::testing::AssertionResult Matches(const std::string& board, const char* shot, const char* golden) {
  return golden::MatchPng(std::string(GOLDEN_DIR) + "/" + golden + ".png",
                          board + "/" + shot + ".png");
}

// The dialler as a shot shows it, with the one row its number area and its
// keypad share painted over: the dialler's layout lays the keypad's first
// row (y 91 on the panel) over the number area's last, so that row shows
// whichever of the two drew last, and the boots of one test that take the
// card out at different instants type the number and draw the keypad in
// different orders.
::testing::AssertionResult DiallerMatches(const std::string& board, const char* shot,
                                          const char* golden) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  const std::string path = board + "/" + shot + ".png";
  if (!PanelReadPngFile(path, &rgb, &w, &h) || w != 240 || h != 320)
    return ::testing::AssertionFailure() << path << " is not a panel picture";
  std::memset(&rgb[size_t(91) * 240 * 3], 0x80, 240 * 3);
  return golden::MatchRgb(std::string(GOLDEN_DIR) + "/" + golden + ".png", rgb, w, h);
}

std::string At(int ms, const std::string& step) { return std::to_string(ms) + " " + step + "\n"; }

// The virtual time, in ms, of the log's line that holds position `at` (the
// program's lines begin "[handset   S.mmm] ").
int MsOfLineAt(const std::string& log, size_t at) {
  const size_t open = log.rfind("[handset ", at);
  if (open == std::string::npos) return -1;
  return static_cast<int>(std::lround(std::stod(log.substr(open + 9)) * 1000));
}

// The phone's answers to the network's messages, in order ("SUCCESS", ...).
Lines Acks(const std::string& log) {
  const std::string tag = "SMS_SendAckToNetwork DELIVER ";
  Lines out;
  for (const std::string& l : ModemOf(log, tag)) out.push_back(l.substr(tag.size()));
  return out;
}

// The sender of message `n`: numbers that differ, so that the log keeps one
// row for each.
std::string Sender(int n) {
  char s[24];
  std::snprintf(s, sizeof s, "+4477009%05d", n);
  return s;
}

// ---- A full SIM
// ----------------------------------------------------------------------------------

// Twelve messages for a SIM of ten free records: the first ten are written
// to the card and acknowledged once written; the eleventh is refused for
// want of memory (the twelfth waits with it at the network) and the
// message-full icon shows. On the messages' screen the newest is opened and
// deleted: the phone tells the network there is room, the eleventh comes,
// is written to the freed record and acknowledged, and the twelfth is
// refused again; a second deletion brings the twelfth. Nothing is
// acknowledged that was not written first, every message is in the log
// once, and with room again the full icon is gone.
TEST(HandsetKept, TwelveMessagesIntoTenRecordsWaitForRoomAndComeWhenTwoAreDeleted) {
  TempDir tmp("handsetkept");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script;
  for (int i = 1; i <= 12; ++i)
    script += At(2500 + 100 * i, "sms " + Sender(i) + " Message number " + std::to_string(i));
  script += At(9000, "shot full") + At(9500, "press LSK") + At(10000, "tap 120 170") +
            At(11000, "press LSK") + At(11500, "press LSK") + At(12500, "press LSK") +
            At(13000, "press LSK") + At(14500, "shot list") + At(15000, "press RSK") +
            At(15500, "shot idle");
  const std::string log = RunScript(board, script, 16);
  Lines want(10, "SUCCESS");
  want.insert(want.end(), {"MEM_EXCEEDED", "SUCCESS", "MEM_EXCEEDED", "SUCCESS"});
  EXPECT_EQ(Acks(log), want) << log;
  EXPECT_EQ(12u, ModemOf(log, "SIM_SendWriteSmsReq").size()) << log;
  EXPECT_EQ(2u, ModemOf(log, "MNSMS_SMMemAvailInd").size()) << log;
  size_t written = 0, acked = 0;
  for (const std::string& l : ModemOf(log)) {
    if (l.rfind("SIM_SendWriteSmsReq", 0) == 0) ++written;
    if (l == "SMS_SendAckToNetwork DELIVER SUCCESS") EXPECT_LE(++acked, written) << log;
  }
  EXPECT_TRUE(Matches(board, "full", "idle_message_full"));
  EXPECT_TRUE(Matches(board, "list", "messages_after_two_deleted"));
  EXPECT_TRUE(Matches(board, "idle", "idle_new_message"));
  EXPECT_EQ("12\n", LogQuery(board, tmp.Dir(),
                             "select count(*) from UlogDistinctDbTable where logtype = 4"));
}

// ---- The first seconds of a boot ---------------------------------------------------------------

// Messages every 50 ms of the first two seconds of a boot, ten a boot (the
// SIM's records) on copies of one board: every message is written to its
// own record of the card once and acknowledged once, none is refused for
// good, and the log holds each sender once.
TEST(HandsetKept, MessagesInTheFirstTwoSecondsOfABootAreEachKeptOnce) {
  TempDir tmp("handsetkept");
  const std::string made = tmp.Path("made");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(made));
  for (int boot = 0; boot < 4; ++boot) {
    SCOPED_TRACE("boot " + std::to_string(boot));
    const std::string board = tmp.Path("board" + std::to_string(boot));
    ASSERT_NO_FATAL_FAILURE(CopyBoard(made, board));
    std::string script;
    Lines senders;
    for (int i = 0; i < 10; ++i) {
      const int n = boot * 10 + i;
      senders.push_back(Sender(n));
      script += At(50 * n, "sms " + senders.back() + " Early " + std::to_string(n));
    }
    const std::string log = RunScript(board, script, 7);
    Lines records = ModemOf(log, "SIM_SendWriteSmsReq ");
    std::sort(records.begin(), records.end());
    Lines want;
    for (int r = 0; r < 10; ++r)
      want.push_back("SIM_SendWriteSmsReq 0 " + std::to_string(r) + " 0 status 3");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, records) << log;
    EXPECT_EQ(Lines(10, "SUCCESS"), Acks(log)) << log;
    std::string rows;
    for (const std::string& s : senders) rows += s + "\n";
    EXPECT_EQ(rows,
              LogQuery(board, tmp.Dir(),
                       "select lognumber from UlogDistinctDbTable where logtype = 4 order by 1"));
  }
}

// ---- The SIM card taken out during its first read ---------------------------------------------

// Each of `cards` (the script's steps of the card, all before 3.8 s, that
// leave it out; one boot each, on copies of the board `made`): the idle
// screen says "No SIM card", a number that is no emergency number is
// refused ("No SIM card") and never reaches the modem, and the card put
// back brings full service, the operator's name and the signal bars.
void OutAndBack(const TempDir& tmp, const std::string& made,
                const std::vector<std::string>& cards) {
  for (size_t k = 0; k < cards.size(); ++k) {
    SCOPED_TRACE(cards[k]);
    const std::string board = tmp.Path("board" + std::to_string(k));
    ASSERT_NO_FATAL_FAILURE(CopyBoard(made, board));
    const std::string script = cards[k] + At(3800, "shot out") + Keys(4000, "123") +
                               At(4600, "press SEND") + At(5300, "shot refused") +
                               At(5600, "press END") + At(6000, "sim in") + At(9500, "shot back");
    const std::string log = RunScript(board, script, 10);
    EXPECT_TRUE(ModemOf(log, "CC_MakeVoiceCall").empty()) << log;
    EXPECT_TRUE(Matches(board, "out", "idle_no_sim"));
    EXPECT_TRUE(DiallerMatches(board, "refused", "dialler_no_sim_refused"));
    EXPECT_TRUE(Matches(board, "back", "idle"));
  }
}

// The card taken out at each of `instants` (ms since the power-on), as
// OutAndBack judges it.
void TakeOutAndPutBack(const TempDir& tmp, const std::string& made,
                       const std::vector<int>& instants) {
  std::vector<std::string> cards;
  for (int out : instants) cards.push_back(At(out, "sim out"));
  OutAndBack(tmp, made, cards);
}

// Five instants of the first two seconds; the four cases together take
// every 100 ms.
class HandsetKeptSim : public ::testing::TestWithParam<int> {};

TEST_P(HandsetKeptSim, TakenOutDuringItsFirstReadAndPutBack) {
  TempDir tmp("handsetkept");
  const std::string made = tmp.Path("made");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(made));
  std::vector<int> instants;
  for (int k = 0; k < 5; ++k) instants.push_back(GetParam() * 100 + 400 * k);
  TakeOutAndPutBack(tmp, made, instants);
}

INSTANTIATE_TEST_SUITE_P(Instants, HandsetKeptSim, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "From" + std::to_string(i.param * 100) + "Ms";
                         });

// The instants where the card passes from its first read to the phone
// shell, read from a boot of a copy of the same board without steps (the
// boots that follow repeat its timeline up to the card's removal): just
// after the read ends (the card is ready, no session is open), halfway to
// the shell's start, the start itself (the shell opens its SIM session as
// it starts, when its idle screen first reaches the panel), halfway to the
// shell's taking the device's answer (the network starts then), and just
// after it.
TEST(HandsetKept, TheSimTakenOutAroundThePhoneShellsSessionAndPutBack) {
  TempDir tmp("handsetkept");
  const std::string made = tmp.Path("made");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(made));
  const std::string probe = tmp.Path("probe");
  ASSERT_NO_FATAL_FAILURE(CopyBoard(made, probe));
  const std::string log = RunScript(probe, "", 2);
  // The card's last start-up read is its CPHS information file.
  const size_t cphs = log.find("] modem: SIM_SendWholeBinaryEFileReadReq 0 6F16");
  ASSERT_NE(cphs, std::string::npos) << log;
  const size_t read = log.find("] modem: reply 0x0C02 to 0", cphs);
  const size_t shell = log.find("] idle screen on the panel at ");
  const size_t answer = log.find("] modem: MS_SetSupportedRATandBand");
  ASSERT_NE(read, std::string::npos) << log;
  ASSERT_NE(shell, std::string::npos) << log;
  ASSERT_NE(answer, std::string::npos) << log;
  const int readEnd = MsOfLineAt(log, read), shellStart = MsOfLineAt(log, shell),
            shellAnswer = MsOfLineAt(log, answer);
  ASSERT_LT(readEnd, shellStart) << log;
  ASSERT_LT(shellStart, shellAnswer) << log;
  TakeOutAndPutBack(tmp, made,
                    {readEnd + 1, (readEnd + shellStart) / 2, shellStart,
                     (shellStart + shellAnswer) / 2, shellAnswer + 1});
}

// The card taken out, put back and taken out again: while the card put back
// is read (the slot empty since the power-on), and once it is read but
// before the network registered with it (the phone counted without a card
// from the first registration on).
TEST(HandsetKept, TheSimPutBackAndTakenOutAgainAndPutBack) {
  TempDir tmp("handsetkept");
  const std::string made = tmp.Path("made");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(made));
  OutAndBack(tmp, made,
             {At(0, "sim out") + At(2500, "sim in") + At(2510, "sim out"),
              At(1200, "sim out") + At(2400, "sim in") + At(2700, "sim out")});
}

// A message on the card, the card taken out while the phone reads the
// card's messages at the boot (the read of its fifth record, found in a
// boot of a copy without steps) and put back: the card's messages are read
// again, so the new-message icon shows and the messages list it unread.
TEST(HandsetKept, TheCardTakenOutWhileItsMessagesAreReadShowsThemOnceBack) {
  TempDir tmp("handsetkept");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  RunScript(board, At(2500, "sms +447700900123 Kept on the card"), 5);
  const std::string probe = tmp.Path("probe");
  ASSERT_NO_FATAL_FAILURE(CopyBoard(board, probe));
  const std::string probed = RunScript(probe, "", 3);
  const size_t read = probed.find("] modem: SIM_SendRecordEFileReadReq 5 6F3C rec 5 ");
  ASSERT_NE(read, std::string::npos) << probed;
  const std::string script = At(MsOfLineAt(probed, read), "sim out") + At(3000, "sim in") +
                             At(7000, "shot idle") + At(7500, "press LSK") +
                             At(8200, "tap 120 170") + At(9000, "shot list");
  RunScript(board, script, 10);
  EXPECT_TRUE(Matches(board, "idle", "idle_new_message"));
  EXPECT_TRUE(Matches(board, "list", "messages_one_unread"));
}

// Three messages a second apart, the oldest read and deleted, and a fourth
// written to the record it freed: the list the next boot reads back from
// the card is in the order it was, newest first, not in the card's order
// of records.
TEST(HandsetKept, TheMessagesListKeepsItsOrderOverAPowerCycle) {
  TempDir tmp("handsetkept");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string open = At(5500, "press LSK") + At(6000, "tap 120 170");
  RunScript(board,
            At(2500, "sms +447700900001 One") + At(3500, "sms +447700900002 Two") +
                At(4500, "sms +447700900003 Three") + open + At(7000, "tap 120 170") +
                At(8000, "press LSK") + At(8500, "press RSK") + At(9500, "sms +447700900004 Four") +
                At(10500, "press LSK") + At(11000, "tap 120 170") + At(12000, "shot before"),
            13);
  // The list before the power-off: Four, Three, Two, newest first.
  EXPECT_TRUE(Matches(board, "before", "messages_kept_order"));
  RunScript(board, open + At(7000, "shot after"), 8);
  std::vector<uint8_t> before, after;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(board + "/before.png", &before, &w, &h));
  ASSERT_TRUE(PanelReadPngFile(board + "/after.png", &after, &w, &h));
  EXPECT_TRUE(before == after) << "the list differs after the power cycle";
}

// ---- A call at the power-off ---------------------------------------------------------------

// A call connected when the script's power-off comes is ended by it and
// logged; so is one whose END came 150 ms before the power-off, before the
// network confirmed its release (a copy of the board, the same script with
// the END in it).
TEST(HandsetKept, ACallUnderWayAtTheScriptedPowerOffOrJustEndedIsLogged) {
  TempDir tmp("handsetkept");
  const std::string board = tmp.Path("board");
  const std::string copy = tmp.Path("copy");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  ASSERT_NO_FATAL_FAILURE(CopyBoard(board, copy));
  const std::string script = Keys(3000, "5551234") + At(4600, "press SEND");
  const std::string log = RunScript(board, script, 10);
  // The power-off's time, to put the END just before it.
  const std::string tag = "] scripted power-off after 10 s";
  const size_t at = log.find(tag);
  ASSERT_NE(at, std::string::npos) << log;
  const int offAt = MsOfLineAt(log, at);
  EXPECT_GE(ModemOf(log, "broadcast 0x0301").size(), 1u) << "connected: " << log;
  EXPECT_EQ("0|5551234\n", LogQuery(board, tmp.Dir(),
                                    "select logtype, lognumber from "
                                    "UlogDistinctDbTable"));

  const int end = offAt - 150;
  const std::string ended = RunScript(copy, script + At(end, "press END"), 10);
  const size_t endCall = ended.find("] modem: CC_EndCall 1");
  const size_t shutdown = ended.find("BmShutdown: Starting shutdown...");
  ASSERT_NE(endCall, std::string::npos) << ended;
  EXPECT_LT(endCall, shutdown) << ended;
  EXPECT_EQ("0|5551234\n", LogQuery(copy, tmp.Dir(),
                                    "select logtype, lognumber from "
                                    "UlogDistinctDbTable"));
}

// ---- The contacts' settings ----------------------------------------------------------------

// The contacts' factory settings file gets its digit count at the first
// call, in the image's settings folder, and keeps it over a power cycle:
// the next boot's call reads it and writes nothing; neither run fails to
// write it.
TEST(HandsetKept, TheContactsSettingsFileIsKeptOverAPowerCycle) {
  TempDir tmp("handsetkept");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script = Keys(3000, "5551234") + At(4600, "press SEND") + At(6000, "press END");
  const std::string file = "::/Settings/Default/Registry/CtSet.ini";
  std::string kept[2];
  for (int run = 0; run < 2; ++run) {
    const std::string log = RunScript(board, script, 7);
    EXPECT_EQ(log.find("CtSet.ini"), std::string::npos) << log;
    CmdResult r = hosttools::RunArgs({"mtype", "-i", Export(board, tmp.Dir()), file});
    EXPECT_EQ(r.status, 0) << r.out;
    kept[run] = r.out;
  }
  EXPECT_EQ("[sectionOne]\nCLIDigits=8\n", kept[0]);
  EXPECT_EQ(kept[0], kept[1]);
}

}  // namespace handsetkept
