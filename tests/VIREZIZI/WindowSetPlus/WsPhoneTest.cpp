// Tests of the phone-number text: hyphenation by the first digit and the
// length, numbers copied unchanged (FALSE for those that begin with *, #,
// + or 0), inputs longer than the result can hold refused before anything
// is written, hyphens removed, and the phone-number test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Copies one character to one MCHAR, which suits the plain ASCII used here. When a call takes
// data() of the temporary vector, the storage lasts until that full expression ends.
std::vector<MCHAR> PhoneU(const std::string& s) {
  std::vector<MCHAR> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// Reads up to the first zero, so the buffer must hold a terminator.
std::string PhoneA(const MCHAR* p) {
  std::string s;
  while (*p) s.push_back((char)*p++);
  return s;
}

struct HyphenCase {
  const char* in;
  const char* out;
  // FALSE does not mean an empty result: the table's FALSE rows still expect the input copied to
  // out.
  BOOL result;
};
// With a leading 1, nine digits split 1-3-3-2, while eight keep the last four together:
// 1-234-5678. Four digits stay whole and still give TRUE.
constexpr HyphenCase kHyphen[] = {
    {"123456789", "1-234-567-89", TRUE},
    {"12345678", "1-234-5678", TRUE},
    {"12345", "1-234-5", TRUE},
    {"1234", "1234", TRUE},
    {"5551234", "555-1234", TRUE},
    {"55512345", "555-123-45", TRUE},
    {"55512", "555-12", TRUE},
    {"5551", "5551", TRUE},
    {"", "", TRUE},
    {"0123456789", "0123456789", FALSE},
    {"*123#", "*123#", FALSE},
    {"#31#5551234", "#31#5551234", FALSE},
    {"+441234567", "+441234567", FALSE},
};

void CheckHyphenTable() {
  for (const HyphenCase& c : kHyphen) {
    // Zeroed for each row, so PhoneA finds an end even if the call writes nothing.
    MCHAR out[256] = {};
    EXPECT_EQ(CWsLibSetHyphen(out, sizeof(out), PhoneU(c.in).data()), c.result) << c.in;
    EXPECT_EQ(PhoneA(out), c.out) << c.in;
  }
}

TEST(WsHyphen, TableOfNumbers) { EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig(CheckHyphenTable)); }

TEST(WsHyphen, InputsOverOneHundredNinetySixCharactersAreRefusedUntouched) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // 196 digits fit: three hyphens and the terminator make 200 bytes.
              MCHAR out[512] = {};
              std::string fits(196, '2');
              fits[0] = '1';
              EXPECT_TRUE(CWsLibSetHyphen(out, sizeof(out), PhoneU(fits).data()));
              EXPECT_EQ(PhoneA(out).size(), 199u);
              // 197 is the first length over the limit. Even 700 characters with hyphens fit the
              // 1024 elements of big, so the caller's buffer is not what causes the refusal.
              for (size_t n : {197u, 600u, 700u}) {
                // The nonzero filler makes a stray terminator at the start visible too.
                std::vector<MCHAR> big(512 * 2, 0x7777);
                std::string in(n, '9');
                in[0] = '1';
                // The size is in bytes, two per MCHAR; sizeof on the vector would not measure its
                // elements.
                EXPECT_FALSE(CWsLibSetHyphen(big.data(), (int)(big.size() * 2), PhoneU(in).data()));
                EXPECT_EQ(big[0], 0x7777) << n << " characters: the result was written";
              }
              EXPECT_EQ(WsLines("CWsLibSetHyphen: input of 197 characters refused").size(), 1u);
            }));
}

TEST(WsHyphen, ResultThatDoesNotFitTheCallersBufferFails) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              MCHAR out[8] = {};  // 7 characters and the terminator
              // The hyphenated text needs 12 characters and the bare number 9, so both exceed the
              // 7 available.
              EXPECT_FALSE(CWsLibSetHyphen(out, sizeof(out), PhoneU("123456789").data()));
              EXPECT_FALSE(CWsLibRemoveHyphen(out, sizeof(out), PhoneU("1-234-567-89").data()));
            }));
}

TEST(WsHyphen, RemoveDropsEveryHyphen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              MCHAR out[64] = {};
              EXPECT_TRUE(CWsLibRemoveHyphen(out, sizeof(out), PhoneU("1-234-567-89").data()));
              EXPECT_EQ(PhoneA(out), "123456789");
              // out still holds 123456789, so reading back just 5 also proves that a new
              // terminator was written.
              EXPECT_TRUE(CWsLibRemoveHyphen(out, sizeof(out), PhoneU("--5-").data()));
              EXPECT_EQ(PhoneA(out), "5");
            }));
}

TEST(WsPhoneNumber, DigitsOnlyFromOneToFortyTwo) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // The pair 42 and 43 pins the upper limit. A leading 0 passes here, although
              // CWsLibSetHyphen returns FALSE for the same number.
              const struct {
                std::string text;
                BOOL result;
              } cases[] = {
                  {std::string(42, '7'), TRUE},
                  {std::string(43, '7'), FALSE},
                  {"", FALSE},
                  {"5", TRUE},
                  {"12*45", FALSE},
                  {"#12", FALSE},
                  {"+4412", FALSE},
                  {"12 34", FALSE},
                  {"0123456789", TRUE},
              };
              for (const auto& c : cases)
                EXPECT_EQ(CWsLibIsPhoneNumber(PhoneU(c.text).data()), c.result) << c.text;
              EXPECT_FALSE(CWsLibIsPhoneNumber(nullptr));
            }));
}

}  // namespace
