// Phonebook commands for the SIM's own files over the kit's phonebook
// client: "*MSNU" refused until the phonebook is ready (then the ready
// report), its read by line with and without the alternate line service,
// its test form by the file's size, its writes with their alphas, refusals
// and the kit's write results; "*MUPAS" information, reads and writes of
// the USIM alpha strings in each character set, with its refusals; "*MHDK"
// reads and writes of the hidden key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "Harness.h"
#include "atkit/PbkApi.h"

namespace {

using attest::Command;
using attest::Lines;
using attest::Take;

using Bytes = std::vector<UInt8>;

Bytes Gsm(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A ready card whose EF MSISDN has `records` entries.
void ReadyCard(UInt16 records, bool als) {
  PbkSimSetMsisdnFile(records);
  PbkSimSetAls(als);
  PbkSimSetReady(true);
  Take(0);
}

TEST(AtPbkSim, OwnNumbersWaitForThePhonebookWhoseReadinessIsReported) {
  attest::Run([] {
    PbkSimSetMsisdnFile(4);
    for (const char* line : {"AT*MSNU?", "AT*MSNU=?", "AT*MSNU=0,\"+4912\""})
      EXPECT_EQ(Command(line), Lines{"+CME ERROR: 14"}) << line;
    EXPECT_TRUE(PbkSimCalls().empty());
    PbkSimSetReady(true);
    // Unsolicited, on every channel.
    for (UInt8 chan = 0; chan < AT_CHAN_MAX; ++chan)
      EXPECT_EQ(Take(chan), Lines{"*MRDY: 3"}) << int(chan);
    EXPECT_EQ(Command("AT*MSNU?"), Lines{"OK"});
    EXPECT_EQ(PbkSimCalls(), std::vector<std::string>{"read 6 0-32766"});
  });
}

TEST(AtPbkSim, OwnNumbersAreListedByLine) {
  const struct {
    bool als;
    Lines lines;
  } kCases[] = {
      {true,
       {"*MSNU: 0,\"+4912\",145", "*MSNU: 1,\"0171\",129", "*MSNU: 3,\"0300\",129",
        "*MSNU: 2,\"0400\",129", "OK"}},
      // Without the alternate line service the second entry is line 2.
      {false,
       {"*MSNU: 0,\"+4912\",145", "*MSNU: 2,\"0171\",129", "*MSNU: 3,\"0300\",129",
        "*MSNU: 2,\"0400\",129", "OK"}},
  };
  attest::Run([&] {
    for (const auto& c : kCases) {
      ReadyCard(6, c.als);
      PbkSimSetMsisdn(0, {"+4912", 145, "Voice L1"});
      PbkSimSetMsisdn(1, {"0171", 129, ""});
      PbkSimSetMsisdn(2, {"0300", 129, "Data"});
      PbkSimSetMsisdn(3, {"0400", 129, "Fax"});
      PbkSimSetMsisdn(5, {"0500", 129, ""});  // no line of its own
      EXPECT_EQ(Command("AT*MSNU?"), c.lines) << c.als;
    }
    ReadyCard(0, true);
    EXPECT_EQ(Command("AT*MSNU?"), Lines{"+CME ERROR: 22"});  // a card without the file
  });
}

TEST(AtPbkSim, OwnNumberTestFormListsTheLinesTheFileHolds) {
  const struct {
    UInt16 records;
    bool als;
    const char* line;
  } kCases[] = {
      {1, true, "*MSNU: (0)"},      {2, true, "*MSNU: (0,1)"},     {2, false, "*MSNU: (0,2)"},
      {3, true, "*MSNU: (0,1,3)"},  {3, false, "*MSNU: (0,2,3)"},  {4, true, "*MSNU: (0,1,2,3)"},
      {4, false, "*MSNU: (0,2,3)"}, {9, true, "*MSNU: (0,1,2,3)"},
  };
  attest::Run([&] {
    for (const auto& c : kCases) {
      ReadyCard(c.records, c.als);
      EXPECT_EQ(Command("AT*MSNU=?"), (Lines{c.line, "OK"})) << c.records << " " << c.als;
      EXPECT_EQ(PbkSimCalls().back(), "info 6");
    }
    ReadyCard(0, true);
    EXPECT_EQ(Command("AT*MSNU=?"), Lines{"+CME ERROR: 22"});
  });
}

TEST(AtPbkSim, OwnNumberWritesGoToTheEntryOfTheirLine) {
  attest::Run([] {
    ReadyCard(4, true);
    const struct {
      const char* command;
      const char* call;
      UInt16 entry;
    } kWrites[] = {
        {"AT*MSNU=0,\"+491234\",145", "write 6 0 145 \"+491234\" \"Voice L1\"", 0},
        {"AT*MSNU=1,\"0171\"", "write 6 1 129 \"0171\" \"Voice L2\"", 1},
        {"AT*MSNU=2,\"0300\"", "write 6 3 129 \"0300\" \"Fax\"", 3},
        {"AT*MSNU=3,\"0400\"", "write 6 2 129 \"0400\" \"Data\"", 2},
    };
    for (const auto& w : kWrites) {
      EXPECT_EQ(Command(w.command), Lines{"OK"}) << w.command;
      EXPECT_EQ(PbkSimCalls().back(), w.call);
    }
    EXPECT_EQ(PbkSimMsisdn(0).number, "+491234");
    EXPECT_EQ(PbkSimMsisdn(0).ton, 145);
    EXPECT_EQ(PbkSimMsisdn(3).alpha, "Fax");
    EXPECT_EQ(Command("AT*MSNU?"), (Lines{"*MSNU: 0,\"+491234\",145", "*MSNU: 1,\"0171\",129",
                                          "*MSNU: 3,\"0400\",129", "*MSNU: 2,\"0300\",129", "OK"}));
    // An empty number empties the entry and writes no alpha.
    EXPECT_EQ(Command("AT*MSNU=3,"), Lines{"OK"});
    EXPECT_EQ(PbkSimCalls().back(), "write 6 2 129 \"\" <none>");
    EXPECT_EQ(PbkSimMsisdn(2).number, "");

    const size_t calls = PbkSimCalls().size();
    const struct {
      const char* command;
      const char* answer;
    } kRefused[] = {
        {"AT*MSNU=4,\"0171\"", "+CME ERROR: 21"},
        {"AT*MSNU=x,\"0171\"", "+CME ERROR: 21"},
        {"AT*MSNU=0,\"012345678901234567890\"", "+CME ERROR: 25"},  // 21 digits
        {"AT*MSNU=0,\"0171\",abc", "+CME ERROR: 4"},
    };
    for (const auto& r : kRefused) EXPECT_EQ(Command(r.command), Lines{r.answer}) << r.command;
    PbkSimSetAls(false);
    EXPECT_EQ(Command("AT*MSNU=1,\"0171\""), Lines{"+CME ERROR: 3"});
    EXPECT_EQ(PbkSimCalls().size(), calls);  // none reached the kit
    EXPECT_EQ(PbkSimMsisdn(1).number, "0171");
  });
}

TEST(AtPbkSim, OwnNumberWriteResultsMapToCmeErrors) {
  attest::Run([] {
    ReadyCard(2, true);
    // The card has two entries: the fax line's entry 3 is beyond it.
    EXPECT_EQ(Command("AT*MSNU=2,\"0300\""), Lines{"+CME ERROR: 21"});
    const std::pair<PBK_WriteResult_t, const char*> kResults[] = {
        {PBK_WRITE_NEED_PIN2, "+CME ERROR: 17"},       {PBK_WRITE_NOT_ALLOWED, "+CME ERROR: 3"},
        {PBK_WRITE_INVALID_INDEX, "+CME ERROR: 21"},   {PBK_WRITE_INVALID_TEXT, "+CME ERROR: 25"},
        {PBK_WRITE_NUMBER_TOO_LONG, "+CME ERROR: 26"}, {PBK_WRITE_NEED_PUK2, "+CME ERROR: 18"},
        {PBK_WRITE_FAILURE, "+CME ERROR: 100"},
    };
    for (auto [result, answer] : kResults) {
      PbkSimSetNextWriteResult(result);
      EXPECT_EQ(Command("AT*MSNU=0,\"0171\""), Lines{answer}) << int(result);
    }
    EXPECT_EQ(PbkSimMsisdn(0).number, "");
  });
}

TEST(AtPbkSim, AlphaStringsInformationAndReads) {
  attest::Run([] {
    PbkSimSetReady(true);
    Take(0);
    PbkSimSetUsimAlphaFile(USIM_PBK_AAS, 10);
    PbkSimSetUsimAlpha(USIM_PBK_AAS, 0, Gsm("Work"));
    // "Жена" in the card's UCS-2 form.
    PbkSimSetUsimAlpha(USIM_PBK_AAS, 4, {0x80, 0x04, 0x16, 0x04, 0x35, 0x04, 0x3D, 0x04, 0x30});
    EXPECT_EQ(Command("AT*MUPAS=0,2"), (Lines{"*MUPAS: 10, 2\n\r", "1, 4\n\r", "5, 9\n\r", "OK"}));
    const struct {
      const char* cscs;
      const char* command;
      const char* shown;
    } kReads[] = {
        {"IRA", "AT*MUPAS=0,0,1", "Work"},
        {"UCS2", "AT*MUPAS=0,0,1", "0057006F0072006B"},
        {"IRA", "AT*MUPAS=0,0,5", "\xD0\x96\xD0\xB5\xD0\xBD\xD0\xB0"},
        {"UCS2", "AT*MUPAS=0,0,5", "04160435043D0430"},
        {"GSM", "AT*MUPAS=0,0,5", "????"},  // no letter of it in the GSM alphabet
        {"IRA", "AT*MUPAS=0,0,2", ""},      // an empty record
    };
    for (const auto& r : kReads) {
      Command(std::string("AT+CSCS=\"") + r.cscs + "\"");
      EXPECT_EQ(Command(r.command), (Lines{std::string("*MUPAS: \"") + r.shown + "\"", "OK"}))
          << r.cscs << " " << r.command;
    }
    EXPECT_EQ(PbkSimCalls().back(), "alpha read 0 1");
    // A record beyond the file, and a card without grouping strings.
    EXPECT_EQ(Command("AT*MUPAS=0,0,11"), Lines{"+CME ERROR: 3"});
    EXPECT_EQ(Command("AT*MUPAS=1,2"), Lines{"+CME ERROR: 3"});
    EXPECT_EQ(Command("AT*MUPAS=1,0,1"), Lines{"+CME ERROR: 3"});
    // Forms other than set.
    EXPECT_EQ(Command("AT*MUPAS?"), Lines{"OK"});
    EXPECT_EQ(Command("AT*MUPAS=?"), Lines{"OK"});
  });
}

TEST(AtPbkSim, AlphaStringWritesTakeTheCharacterSet) {
  attest::Run([] {
    PbkSimSetReady(true);
    Take(0);
    PbkSimSetUsimAlphaFile(USIM_PBK_GAS, 5);
    const Bytes kZhe = {0x80, 0x04, 0x16};
    const struct {
      const char* cscs;
      std::string text;
      Bytes stored;
    } kWrites[] = {
        {"IRA", "Friends", Gsm("Friends")},
        {"IRA", "\xE2\x82\xAC", {0x1B, 0x65}},  // the euro through the escape
        {"IRA", "\xD0\x96", kZhe},
        {"UCS2", "0416", kZhe},
        {"UCS2", "00410042", Gsm("AB")},
        {"GSM", "Team", Gsm("Team")},
    };
    for (const auto& w : kWrites) {
      Command(std::string("AT+CSCS=\"") + w.cscs + "\"");
      EXPECT_EQ(Command("AT*MUPAS=1,1,3,\"" + w.text + "\""), Lines{"OK"}) << w.cscs << w.text;
      EXPECT_EQ(PbkSimUsimAlpha(USIM_PBK_GAS, 2), w.stored) << w.cscs << w.text;
    }
    // Written and read back in another set.
    Command("AT+CSCS=\"UCS2\"");
    EXPECT_EQ(Command("AT*MUPAS=1,0,3"), (Lines{"*MUPAS: \"005400650061006D\"", "OK"}));
    // An empty text empties the record.
    EXPECT_EQ(Command("AT*MUPAS=1,1,3"), Lines{"OK"});
    EXPECT_TRUE(PbkSimUsimAlpha(USIM_PBK_GAS, 2).empty());

    const size_t calls = PbkSimCalls().size();
    const struct {
      const char* cscs;
      std::string command;
      const char* answer;
    } kRefused[] = {
        {"IRA", "AT*MUPAS=2,1,1,\"x\"", "+CME ERROR: 4"},  // no such type
        {"IRA", "AT*MUPAS=1,3,1,\"x\"", "+CME ERROR: 4"},  // no such operation
        {"IRA", "AT*MUPAS=,1,1,\"x\"", "+CME ERROR: 4"},
        {"IRA", "AT*MUPAS=1,1,0,\"x\"", "+CME ERROR: 3"},  // records count from 1
        {"IRA", "AT*MUPAS=1,0,,\"x\"", "+CME ERROR: 3"},
        {"IRA", "AT*MUPAS=1,1,257,\"x\"", "+CME ERROR: 3"},   // beyond a one-byte index
        {"IRA", "AT*MUPAS=1,1,1,\"\xC3\"", "+CME ERROR: 4"},  // not UTF-8
        {"UCS2", "AT*MUPAS=1,1,1,\"04G6\"", "+CME ERROR: 4"},
        {"UCS2", "AT*MUPAS=1,1,1,\"041\"", "+CME ERROR: 4"},
        {"GSM", "AT*MUPAS=1,1,1,\"\xC3\xA9\"", "+CME ERROR: 4"},
        {"IRA", "AT*MUPAS=1,1,1,\"" + std::string(65, 'a') + "\"", "+CME ERROR: 4"},
    };
    for (const auto& r : kRefused) {
      Command(std::string("AT+CSCS=\"") + r.cscs + "\"");
      EXPECT_EQ(Command(r.command), Lines{r.answer}) << r.command;
    }
    EXPECT_EQ(PbkSimCalls().size(), calls);
    // The card refuses a record beyond its file.
    EXPECT_EQ(Command("AT*MUPAS=1,1,6,\"x\""), Lines{"+CME ERROR: 3"});
    EXPECT_EQ(PbkSimCalls().back(), "alpha write 1 5 <1 bytes>");
  });
}

TEST(AtPbkSim, HiddenKeyReadsAndWrites) {
  attest::Run([] {
    PbkSimSetReady(true);
    Take(0);
    EXPECT_EQ(Command("AT*MHDK?"), Lines{"+CME ERROR: 3"});  // a card without the file
    EXPECT_EQ(Command("AT*MHDK=\"1234\""), Lines{"+CME ERROR: 3"});
    PbkSimSetHiddenKeyFile(true, "1234");
    EXPECT_EQ(Command("AT*MHDK?"), (Lines{"*MHDK: \"1234\"", "OK"}));
    EXPECT_EQ(Command("AT*MHDK=\"98765432\""), Lines{"OK"});
    EXPECT_EQ(PbkSimHiddenKey(), "98765432");
    EXPECT_EQ(Command("AT*MHDK?"), (Lines{"*MHDK: \"98765432\"", "OK"}));
    // An absent key is sent empty.
    EXPECT_EQ(Command("AT*MHDK"), Lines{"OK"});
    EXPECT_EQ(PbkSimCalls().back(), "hdk write \"\"");
    EXPECT_EQ(PbkSimHiddenKey(), "");
    const size_t calls = PbkSimCalls().size();
    for (const char* line : {"AT*MHDK=\"123\"", "AT*MHDK=\"123456789\""})
      EXPECT_EQ(Command(line), Lines{"+CME ERROR: 3"}) << line;
    EXPECT_EQ(PbkSimCalls().size(), calls);
    EXPECT_EQ(Command("AT*MHDK=?"), Lines{"OK"});
    EXPECT_EQ(PbkSimCalls().size(), calls);
  });
}

}  // namespace
