// Tests of the call log's search stand-in: over a source of the test's own,
// the entries whose number holds the digits, a repeated number kept once
// (its first name), the merge order (signed bytes, a longer number before
// the numbers that begin it), the fixed records, the bound of 150 records,
// a source that gives more than it matches or cannot be read, and refused
// arguments; over the unified log itself (the default source), the calls
// and messages the log keeps, found by the digits anywhere in their number,
// with the names the log gives them.
//
// Relies on the search, the unified log's test environment (the log on the
// SQL layer over a NAND volume) and its flat functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "UlogTestEnv.h"
#include "calllog/ClogSearch.h"

namespace {

struct Found {
  std::string number;
  std::string name;
  bool operator==(const Found& o) const { return number == o.number && name == o.name; }
};

std::vector<ClogEntry> gLog;
bool gUnreadable = false;

// The test's source: every entry of gLog, whether it matches or not (the
// search keeps only the matches).
int WholeLog(const char*, ClogEntry* out, int max) {
  if (gUnreadable) return -1;
  int n = 0;
  for (const ClogEntry& e : gLog)
    if (n < max) out[n++] = e;
  return n;
}

void SetLog(const std::vector<std::pair<std::string, std::string>>& entries) {
  gLog.clear();
  for (const auto& [number, name] : entries) {
    ClogEntry e{};
    std::snprintf(e.number, sizeof e.number, "%s", number.c_str());
    std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
    gLog.push_back(e);
  }
  ClogSetSearchSource(WholeLog);
}

std::vector<Found> Search(const char* digits, bool* ok = nullptr) {
  std::vector<uint8_t> buf(CLOG_SEARCH_BUFFER_SIZE, 0xAA);
  int count = -1;
  const BOOL r = ClogSearchCallLogInfo(digits, &count, buf.data());
  if (ok != nullptr) *ok = r != FALSE;
  std::vector<Found> out;
  for (int i = 0; i < count; ++i) {
    const uint8_t* rec = buf.data() + (size_t)i * CLOG_SEARCH_RECORD_SIZE;
    uint32_t valid = 0;
    std::memcpy(&valid, rec, sizeof valid);
    EXPECT_NE(valid, 0u) << i;
    out.push_back({reinterpret_cast<const char*>(rec + CLOG_SEARCH_NUMBER_OFFSET),
                   reinterpret_cast<const char*>(rec + CLOG_SEARCH_NAME_OFFSET)});
  }
  // The record after the last is cleared.
  if (r && count < CLOG_SEARCH_RECORD_MAX) {
    uint32_t next = 1;
    std::memcpy(&next, buf.data() + (size_t)count * CLOG_SEARCH_RECORD_SIZE, sizeof next);
    EXPECT_EQ(next, 0u);
  }
  return out;
}

TEST(ClogSearch, MatchesHoldTheDigitsOnceEachInTheMergeOrder) {
  SetLog({{"0301555", "Ann"},
          {"5551", "Bob"},
          {"555", "Cy"},
          {"5551", "Bob again"},
          {"15552", "Dan"},
          {"123", "Eve"},
          {"", "No number"},
          {"+555", "Fay"}});
  bool ok = false;
  EXPECT_EQ(
      Search("555", &ok),
      (std::vector<Found>{
          {"+555", "Fay"}, {"0301555", "Ann"}, {"15552", "Dan"}, {"5551", "Bob"}, {"555", "Cy"}}));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(Search("999").empty());
  EXPECT_EQ(ClogSearchCount(), 2);
  // Refused: no digits, no count, no buffer; a refused search is not counted.
  EXPECT_TRUE(Search("", &ok).empty());
  EXPECT_FALSE(ok);
  std::vector<uint8_t> buf(CLOG_SEARCH_BUFFER_SIZE);
  int count = 7;
  EXPECT_FALSE(ClogSearchCallLogInfo(nullptr, &count, buf.data()));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ClogSearchCallLogInfo("5", &count, nullptr));
  EXPECT_FALSE(ClogSearchCallLogInfo("5", nullptr, buf.data()));
  EXPECT_EQ(ClogSearchCount(), 2);
  // A log that cannot be read finds nothing and says so.
  gUnreadable = true;
  EXPECT_TRUE(Search("555", &ok).empty());
  EXPECT_FALSE(ok);
  gUnreadable = false;
}

TEST(ClogSearch, AtMostOneHundredAndFiftyRecordsOfTheEntriesRead) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < CLOG_SOURCE_ENTRY_MAX + 20; ++i)
    entries.push_back({"7" + std::to_string(1000 + i), "n"});
  SetLog(entries);
  const std::vector<Found> found = Search("7");
  ASSERT_EQ(found.size(), (size_t)CLOG_SEARCH_RECORD_MAX);
  EXPECT_EQ(found.front().number, "71000");
  EXPECT_EQ(found.back().number, "71149");
  // Long numbers and names are cut to their fields.
  SetLog({{std::string(100, '8'), std::string(400, 'x')}});
  const std::vector<Found> cut = Search("8");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].number.size(), CLOG_SEARCH_NUMBER_SIZE - 1);
  EXPECT_EQ(cut[0].name.size(), CLOG_SEARCH_NAME_SIZE - 1);
}

// The default source: what the unified log keeps of calls and messages,
// whatever their kind, each number once.
TEST(ClogSearch, TheUnifiedLogsCallsAndMessagesAreFoundByTheirDigits) {
  ulogtest::RunUlog([] {
    ClogSetSearchSource(nullptr);
    UlogInfo out = ulogtest::Call(ULOG_LOG_ORIGINATED, "+441234567");
    std::snprintf(out.szName, sizeof out.szName, "Ann");
    ulogtest::Add(out);
    ulogtest::Add(ulogtest::Call(ULOG_LOG_MISSED, "0123456"));
    ulogtest::Add(ulogtest::Call(ULOG_LOG_TERMINATED, "+441234567"));
    ulogtest::Add(ulogtest::Msg(ULOG_LOG_RECEIVED_MSG, "+447700900123"));
    ulogtest::Add(ulogtest::Call(ULOG_LOG_ORIGINATED, "999"));
    const std::vector<Found> found = Search("123");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].number, "+441234567");
    EXPECT_EQ(found[1].number, "+447700900123");
    EXPECT_EQ(found[2], (Found{"0123456", ""}));
    EXPECT_TRUE(Search("5555").empty());
    EXPECT_EQ(Search("99"), (std::vector<Found>{{"999", ""}}));
  });
}

}  // namespace
