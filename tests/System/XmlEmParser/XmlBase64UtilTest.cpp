// Tests of base64 (against coreutils base64 both ways, and the streaming
// rules of Decode) and of the name, value and text checks.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "XmlTestSupport.h"

using namespace xmltest;

// Checks the base64 and text helpers with literal vectors, and base64 also with random bytes run
// through the command-line tool in both directions. Encode and Decode size a buffer from the
// class's own guess, convert, and return a string the tests can compare directly. Encode returns
// its whole buffer, so a guess that is too large shows up as a mismatch, while Decode cuts its
// buffer to the count it gets back.
static std::string Encode(const std::string& bytes) {
  int size = CXmlEmBase64::GuessEncodedSize((int)bytes.size());
  std::string out(size, '?');
  EXPECT_TRUE(CXmlEmBase64::Encode((const unsigned char*)bytes.data(), (int)bytes.size(),
                                   out.data(), size));
  return out;
}

static std::string Decode(const std::string& text, bool isEnd, int* consumed) {
  // The three spare bytes leave room for one more full group beyond the guess.
  std::string out(CXmlEmBase64::GuessDecodedSize((int)text.size()) + 3, '\0');
  // Carries the capacity in and the number of bytes written out, hence the resize after the call.
  int n = (int)out.size();
  *consumed =
      CXmlEmBase64::Decode(text.data(), (int)text.size(), (unsigned char*)out.data(), n, isEnd);
  out.resize(n);
  return out;
}

TEST(XmlBase64, EncodeLengthsAndPadding) {
  EXPECT_EQ(Encode("abc"), "YWJj");
  EXPECT_EQ(Encode("ab"), "YWI=");
  EXPECT_EQ(Encode("a"), "YQ==");
  EXPECT_EQ(Encode(""), "");
  // One input byte still encodes to four characters, so a three-character buffer must be refused.
  char small[3];
  EXPECT_FALSE(CXmlEmBase64::Encode((const unsigned char*)"a", 1, small, 3));
}

TEST(XmlBase64, DecodeStreamingRules) {
  int consumed;
  // Three characters carry 18 bits. With more input to come nothing is written or consumed; at the
  // end the same text yields the two whole bytes "ab".
  EXPECT_EQ(Decode("YWJ", false, &consumed), "");
  EXPECT_EQ(consumed, 0);
  EXPECT_EQ(Decode("YWJ", true, &consumed), "ab");
  // A partial group is withdrawn and the caller feeds it again later.
  std::string part = Decode("YWJjZG", false, &consumed);
  EXPECT_EQ(part, "abc");
  EXPECT_EQ(consumed, 4);
  // Line breaks, padding and other bytes are skipped.
  EXPECT_EQ(Decode("YW\nJj\r\nZA==", true, &consumed), "abcd");
  EXPECT_EQ(Decode("Y\xC3\xA9WJj", true, &consumed), "abc");
  // Decoding stops where the output is full.
  unsigned char out[2];
  // The first group decodes to three bytes and only two fit, so the group is not split: n drops
  // from 2 to 0 and no input is consumed.
  int n = 2;
  int used = CXmlEmBase64::Decode("YWJjZGVm", 8, out, n, TRUE);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(CXmlEmBase64::GetBase64Code('/'), 63);
  // Codes run from 0 to 63, so 64 marks any character outside the alphabet, padding included.
  EXPECT_EQ(CXmlEmBase64::GetBase64Code('='), 64);
  EXPECT_EQ(CXmlEmBase64::GetBase64Code('\xFF'), 64);
}

TEST(XmlBase64Peer, MatchesCoreutilsBothWays) {
  std::string tool = RequireProgram("base64");
  ASSERT_FALSE(tool.empty());
  // A fixed seed gives the same bytes on every run, so a failing length can be reproduced.
  std::mt19937 rng(7);
  // The short lengths cover each remainder modulo 3. 57 bytes encode to exactly 76 characters, one
  // full line of the tool's output, and 58 start a second line.
  for (int len : {0, 1, 2, 3, 4, 5, 57, 58, 59, 60, 255, 1000, 4097}) {
    std::string bytes(len, '\0');
    for (auto& c : bytes) c = (char)(rng() & 0xFF);
    std::string path = TempPath("b64.bin");
    WriteFile(path, bytes);
    std::string peer;
    // Wrapping is switched off because Encode writes no line breaks.
    ASSERT_EQ(RunCommand(tool + " -w0 " + path, &peer), 0);
    std::string ours = Encode(bytes);
    EXPECT_EQ(ours, peer) << len;
    // The peer's wrapped output (76 columns) decodes to the bytes.
    std::string wrapped;
    ASSERT_EQ(RunCommand(tool + " " + path, &wrapped), 0);
    int consumed;
    EXPECT_EQ(Decode(wrapped, true, &consumed), bytes) << len;
    // And the peer decodes ours.
    std::string txt = TempPath("b64.txt");
    WriteFile(txt, ours);
    std::string back;
    ASSERT_EQ(RunCommand(tool + " -d " + txt, &back), 0);
    EXPECT_EQ(back, bytes) << len;
  }
}

TEST(XmlUtil, NameChecks) {
  struct {
    const char* text;
    bool valid;
  } kCases[] = {{nullptr, false},       {"", true},    {"a", true},
                {"_a.b-c:d9", true},    {":x", true},  {"\x7F", true},
                {"9a", false},          {"-a", false}, {"a b", false},
                {"caf\xC3\xA9", false}, {"a<", false}};
  // The table pins two edge cases: an empty name is valid but a null one is not, and byte 0x7F
  // passes while UTF-8 letters fail.
  for (const auto& c : kCases) {
    EXPECT_EQ(CXmlEmUtil::IsValidName(c.text), c.valid) << (c.text ? c.text : "NULL");
  }
}

TEST(XmlUtil, ValueAndStringChecks) {
  EXPECT_EQ(CXmlEmUtil::IsValidValue(nullptr), 0);
  EXPECT_EQ(CXmlEmUtil::IsValidValue("plain"), 1);
  // The result is more than a yes or no: 1 means no quotes, 2 a double quote, 3 a single quote,
  // and 0 a refused value, such as one holding both kinds.
  EXPECT_EQ(CXmlEmUtil::IsValidValue("a\"b"), 2);
  EXPECT_EQ(CXmlEmUtil::IsValidValue("a'b"), 3);
  EXPECT_EQ(CXmlEmUtil::IsValidValue("a'\"b"), 0);
  EXPECT_EQ(CXmlEmUtil::IsValidValue("a<b"), 0);
  EXPECT_EQ(CXmlEmUtil::IsValidString(nullptr, nullptr), 0);
  EXPECT_EQ(CXmlEmUtil::IsValidString("ok\t\r\n~\x7F", nullptr), 1);
  EXPECT_EQ(CXmlEmUtil::IsValidString("a\x01", nullptr), 0);
  // The forbidden sequence starts at the second bracket, so a search that gave up on the partial
  // match at the first one would miss it.
  EXPECT_EQ(CXmlEmUtil::IsValidString("a]]]>b", "]]>"), -1);
  EXPECT_EQ(CXmlEmUtil::IsValidString("a]]b", "]]>"), 1);
  // Whichever problem comes first decides the result: a bad byte before the sequence gives 0, the
  // sequence before a bad byte gives -1.
  EXPECT_EQ(CXmlEmUtil::IsValidString("\x80-->", "-->"), 0);
  EXPECT_EQ(CXmlEmUtil::IsValidString("-->\x80", "-->"), -1);
  EXPECT_TRUE(CXmlEmUtil::IsAllWhiteSpace(" \t\r\n"));
  EXPECT_TRUE(CXmlEmUtil::IsAllWhiteSpace(""));
  EXPECT_FALSE(CXmlEmUtil::IsAllWhiteSpace(" x"));
  EXPECT_FALSE(CXmlEmUtil::IsAllWhiteSpace(nullptr));
}
