// Tests of the call log's search stand-in: the entries whose number holds
// the digits, a repeated number kept once (its first name), the merge
// order (signed bytes, a longer number before the numbers that begin it),
// the fixed records, the bound of 150 records, and refused arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calllog/ClogSearch.h"

namespace {

struct Found {
  std::string number;
  std::string name;
  bool operator==(const Found& o) const { return number == o.number && name == o.name; }
};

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
  ClogClearSearchEntries();
  for (const auto& e : std::vector<std::pair<const char*, const char*>>{{"0301555", "Ann"},
                                                                        {"5551", "Bob"},
                                                                        {"555", "Cy"},
                                                                        {"5551", "Bob again"},
                                                                        {"15552", "Dan"},
                                                                        {"123", "Eve"},
                                                                        {"+555", "Fay"}})
    ASSERT_TRUE(ClogAddSearchEntry(e.first, e.second));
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
  EXPECT_FALSE(ClogAddSearchEntry("", "Nobody"));
}

TEST(ClogSearch, AtMostOneHundredAndFiftyRecordsOfALogOfTwoHundred) {
  ClogClearSearchEntries();
  for (int i = 0; i < CLOG_ENTRY_MAX; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "7%d", 1000 + i);
    ASSERT_TRUE(ClogAddSearchEntry(number, "n"));
  }
  EXPECT_FALSE(ClogAddSearchEntry("79999", "over"));
  const std::vector<Found> found = Search("7");
  ASSERT_EQ(found.size(), (size_t)CLOG_SEARCH_RECORD_MAX);
  EXPECT_EQ(found.front().number, "71000");
  EXPECT_EQ(found.back().number, "71149");
  // Long numbers and names are cut to their fields.
  ClogClearSearchEntries();
  const std::string number(100, '8'), name(400, 'x');
  ASSERT_TRUE(ClogAddSearchEntry(number.c_str(), name.c_str()));
  const std::vector<Found> cut = Search("8");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].number.size(), CLOG_SEARCH_NUMBER_SIZE - 1);
  EXPECT_EQ(cut[0].name.size(), CLOG_SEARCH_NAME_SIZE - 1);
}

}  // namespace
