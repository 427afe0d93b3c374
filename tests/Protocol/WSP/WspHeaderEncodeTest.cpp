// The binary header encoder byte for byte: one table of header lines with
// the octets each must give, the value primitives on their own, the three
// date forms, and the content type's place in front of the other fields.
#include <string>
#include <vector>

#include "MemMgr.h"
#include "WapTestEnv.h"
#include "WspHeader.h"

using namespace waptest;

namespace {

using HdrBytes = std::vector<UINT8>;

// Returns an empty vector for a null block, so a case that expects octets fails in its own
// comparison. The copy lets the block go back through MemFree before anything is compared.
HdrBytes HdrEncode(const char* text, BOOL fContentType = FALSE) {
  // The odd start value proves that the encoder itself writes 0 when it returns null.
  UINT32 len = 12345;
  UINT8* block = WspLEncodeHeader(text, &len, fContentType);
  if (block == nullptr) {
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_EQ(len, 0u) << text;
    return {};
  }
  HdrBytes b(block, block + len);
  MemFree(block);
  return b;
}

HdrBytes HdrOf(const EncodedData& e) { return HdrBytes(e.data, e.data + e.length); }

// The closing zero belongs to a text value on the wire: "b" gives 0x62 0x00.
HdrBytes HdrText(const char* s) {
  std::string t(s);
  HdrBytes b(t.begin(), t.end());
  b.push_back(0);
  return b;
}

// Joins the parts and adds no length of its own, so the length octets in the table are counted by
// hand. For "Basic joe:secret" they cover 0x80, "joe" and "secret" with their zeros: 1 + 4 + 7 =
// 12, written 0x0C.
HdrBytes HdrCat(std::initializer_list<HdrBytes> parts) {
  HdrBytes all;
  for (const HdrBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One header line and the whole block expected for it, with the content type's code kept.
struct HdrCase {
  const char* text;
  HdrBytes wire;
};

TEST(WspHeaderEncode, FieldsEncodeByTheirRules) {
  RunWap([] {
    // A field code goes out with its high bit set and is repeated for each item of a list, so two
    // Accept types give 0x80 twice. A value of several parts gets a length octet first: "en;
    // q=0.5" is 0x02, then 0x99 for the language and 0x33 for the q-value. Numbers are traced the
    // same way: 3600 is 0x0E10, hence 0x02 0x0E 0x10, and the 500 of the Range row is 3 * 128 +
    // 116, hence 0x83 0x74.
    const HdrCase cases[] = {
        {"Accept: text/plain, image/gif", {0x80, 0x83, 0x80, 0x9D}},
        {"Accept: text/html; level=1", {0x80, 0x03, 0x82, 0x82, 0x9F}},
        {"Accept: x-foo/bar", HdrCat({{0x80}, HdrText("x-foo/bar")})},
        {"Accept-Charset: utf-8", {0x81, 0xEA}},
        {"Accept-Charset: big5", {0x81, 0x03, 0x02, 0x07, 0xEA}},
        {"Accept-Charset: koi8-r", HdrCat({{0x81, 0x07}, HdrText("koi8-r")})},
        {"Accept-Language: en", {0x83, 0x99}},
        {"Accept-Language: ko", {0x83, 0xBD}},
        {"Accept-Language: Korean", {0x83, 0xBD}},
        {"Accept-Language: eo", {0x83, 0x01, 0x81}},
        {"Accept-Language: xx", {0x83, 0x03, 0x78, 0x78, 0x00}},
        {"Accept-Language: en; q=0.5", {0x83, 0x02, 0x99, 0x33}},
        {"Accept-Language: xx; q=0.5", {0x83, 0x04, 0x78, 0x78, 0x00, 0x33}},
        {"Cache-Control: max-age=3600", {0x88, 0x04, 0x82, 0x02, 0x0E, 0x10}},
        {"Cache-Control: no-cache", {0x88, 0x80}},
        {"Cache-Control: no-cache=Age", {0x88, 0x02, 0x80, 0x85}},
        {"Cache-Control: private, no-store", {0x88, 0x87, 0x88, 0x81}},
        {"Connection: close", {0x89, 0x80}},
        {"Transfer-Encoding: chunked", {0xA7, 0x80}},
        {"Accept-Encoding: gzip, deflate, br",
         HdrCat({{0x82, 0x80, 0x82, 0x82, 0x82}, HdrText("br")})},
        {"Accept-Ranges: bytes", {0x84, 0x81}},
        {"Retry-After: 120", {0xA5, 0x02, 0x81, 0xF8}},
        {"Content-Disposition: attachment", {0xAE, 0x81}},
        {"Content-Length: 1000", {0x8D, 0x02, 0x03, 0xE8}},
        {"Age: 5", {0x85, 0x85}},
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT", {0x92, 0x04, 0x2E, 0xBC, 0x98, 0xA1}},
        {"Allow: GET, POST, FOO", HdrCat({{0x86, 0xC0, 0x86, 0xE0, 0x86}, HdrText("FOO")})},
        {"Host: wap.example.com", HdrCat({{0x96}, HdrText("wap.example.com")})},
        {"Vary: Accept, X-Mine", HdrCat({{0xAA, 0x80, 0xAA}, HdrText("X-Mine")})},
        {"Range: bytes=0-99", {0xA3, 0x03, 0x80, 0x00, 0x63}},
        {"Range: bytes=-500", {0xA3, 0x03, 0x81, 0x83, 0x74}},
        {"Content-Range: bytes 0-99/200", {0x90, 0x03, 0x00, 0x81, 0x48}},
        {"Pragma: no-cache", {0x9F, 0x80}},
        {"Pragma: foo", {0x9F, 0x05, 'f', 'o', 'o', 0x00, 0x00}},
        {"X-Wap-Application-Id: 4", {0xAF, 0x84}},
        {"Accept-Application: *", {0xB2, 0x80}},
        {"Authorization: Basic joe:secret",
         HdrCat({{0x87, 0x0C, 0x80}, HdrText("joe"), HdrText("secret")})},
        {"WWW-Authenticate: Basic realm=\"home\"", HdrCat({{0xAD, 0x07, 0x80}, HdrText("\"home")})},
        {"Warning: 110 proxy stale",
         HdrCat({{0xAC, 0x0D, 0xEE}, HdrText("proxy"), HdrText("stale")})},
        {"Content-MD5: abc", {0x8F, 0x03, 'a', 'b', 'c'}},
        {"Encoding-Version: 1.3", HdrCat({HdrText("Encoding-Version"), HdrText("1.3")})},
        {"X-My-Header: a", HdrCat({HdrText("X-My-Header"), HdrText("a")})},
        {"Profile-Warning: 100", HdrCat({HdrText("Profile-Warning"), HdrText("100")})},
        {"User-Agent: \xC3\xA9t\xC3\xA9", HdrCat({{0xA9, 0x7F}, HdrText("\xC3\xA9t\xC3\xA9")})},
        // A q-value is not encoded: the whole item is an unknown charset name.
        {"Accept-Charset: utf-8; q=0.5", HdrCat({{0x81, 0x0D}, HdrText("utf-8; q=0.5")})},
        {"Authorization: Digest joe; realm=x",
         HdrCat({{0x87, 0x13}, HdrText("Digest joe"), HdrText("realm"), HdrText("x")})},
        {"WWW-Authenticate: Digest realm=x, nonce=y",
         HdrCat({{0xAD, 0x0F}, HdrText("Digest"), HdrText("nonce"), HdrText("y")})},
        {"Cache-Control: foo=1; a=b",
         HdrCat({{0x88, 0x0A}, HdrText("foo=1"), HdrText("a"), HdrText("b")})},
        {"X-Wap-Application-Id: x-wap-application:push.sia",
         HdrCat({{0xAF}, HdrText("x-wap-application:push.sia")})},
        {"Warning: 199", {0xAC, 0x02, 0x01, 0xC7}},
    };
    for (const HdrCase& c : cases) EXPECT_EQ(HdrEncode(c.text), c.wire) << c.text;
  });
}

TEST(WspHeaderEncode, ContentTypeGoesFirstWithOrWithoutItsCode) {
  RunWap([] {
    // Content-Type stands second in the text, so its place at the front of the block can only come
    // from the encoder.
    const char* text = "Accept: */*\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    // 0x91 is the content type's field code. With TRUE just that octet drops out and the rest of
    // the block stays the same.
    EXPECT_EQ(HdrEncode(text, FALSE), (HdrBytes{0x91, 0x83, 0x80, 0x80, 0x89, 0x80}));
    EXPECT_EQ(HdrEncode(text, TRUE), (HdrBytes{0x83, 0x80, 0x80, 0x89, 0x80}));
    // Blanks around names and values are cut; the last line needs no CR LF.
    EXPECT_EQ(HdrEncode("  content-type :  text/plain; charset=utf-8  ", TRUE),
              (HdrBytes{0x03, 0x83, 0x81, 0xEA}));
  });
}

TEST(WspHeaderEncode, EmptyOrMissingTextGivesNothing) {
  RunWap([] {
    // A nonzero start, set again before the second call, shows that each call clears the length.
    UINT32 len = 7;
    EXPECT_EQ(WspLEncodeHeader(nullptr, &len, FALSE), nullptr);
    EXPECT_EQ(len, 0u);
    len = 7;
    EXPECT_EQ(WspLEncodeHeader("", &len, TRUE), nullptr);
    EXPECT_EQ(len, 0u);
  });
}

TEST(WspHeaderEncode, LongValuesGrowTheBlockBeyondTheTextLength) {
  RunWap([] {
    // Each "a" item gives three octets out of three characters of text, and
    // Accept-Language items with a q-value grow further: the block must not
    // be bounded by the text's length.
    std::string text = "Accept-Language: xx; q=0.5";
    for (int i = 0; i < 40; ++i) text += ", xx; q=0.5";
    HdrBytes b = HdrEncode(text.c_str());
    // Each of the 41 items takes six octets: field code, length 4, 'x', 'x', zero and the q-value.
    // The assertion must come before the next line, which steps back six octets from the end.
    ASSERT_EQ(b.size(), 41u * 6u);
    EXPECT_EQ(HdrBytes(b.end() - 6, b.end()), (HdrBytes{0x83, 0x04, 0x78, 0x78, 0x00, 0x33}));

    std::string agent(200, 'u');
    HdrBytes ua = HdrEncode(("User-Agent: " + agent).c_str());
    // One octet of field code, 200 of text and the closing zero.
    ASSERT_EQ(ua.size(), 202u);
    EXPECT_EQ(ua.front(), 0xA9);
    EXPECT_EQ(ua.back(), 0x00);
  });
}

// Runs without RunWap, so these functions have to work before any service is set up.
TEST(WspHeaderPrimitives, ValuesEncodeAsTheWireWants) {
  // Values up to 127 fit in one octet with the high bit set. From 128 on, a count comes first and
  // then the octets, highest first and without leading zeros. The last three values are the
  // smallest that need two, three and four octets.
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(0)), (HdrBytes{0x80}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(127)), (HdrBytes{0xFF}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(128)), (HdrBytes{0x01, 0x80}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(0x100)), (HdrBytes{0x02, 0x01, 0x00}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(0x10000)), (HdrBytes{0x03, 0x01, 0x00, 0x00}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeInteger(0x1000000)), (HdrBytes{0x04, 0x01, 0x00, 0x00, 0x00}));

  // Lengths up to 30 stand for themselves. From 31 on, the octet 31 announces a length in groups
  // of seven bits: 200 = 1 * 128 + 72 gives 0x81 0x48.
  EXPECT_EQ(HdrOf(WspLHeaderEncodeValueLength(30)), (HdrBytes{30}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeValueLength(31)), (HdrBytes{31, 31}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeValueLength(200)), (HdrBytes{31, 0x81, 0x48}));

  // The major number sits above the four low bits, which hold the minor one, or 15 when there is
  // none: 0x80 + 0x10 + 2 = 0x92 for "1.2".
  EXPECT_EQ(HdrOf(WspLHeaderEncodeVersion("1")), (HdrBytes{0x9F}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeVersion("1.2")), (HdrBytes{0x92}));

  // Three decimals add 100 to the thousandths: 333 + 100 = 433 = 3 * 128 + 49, hence 0x83 0x31.
  // "0.5" is 50 hundredths plus 1, so 51 or 0x33, and "1.0" is 101 or 0x65.
  EXPECT_EQ(HdrOf(WspLHeaderEncodeQValue("0.333")), (HdrBytes{0x83, 0x31}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeQValue("0.5")), (HdrBytes{0x33}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeQValue("1.0")), (HdrBytes{0x65}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeQValue("0.25")), (HdrBytes{0x82, 0x5E}));

  EXPECT_EQ(HdrOf(WspLHeaderEncodeCharset("UTF-8")), (HdrBytes{0xEA}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeCharset("none")), HdrText("none"));  // decoder only

  // The value's form depends on the parameter: level takes a version, type an integer, name a
  // text. "foo" has no value, so an empty text, a single zero, follows its name.
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter("level=1")), (HdrBytes{0x82, 0x9F}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter("level=1.2")), (HdrBytes{0x82, 0x92}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter("foo")), (HdrBytes{'f', 'o', 'o', 0x00, 0x00}));
  // Blanks around the name and around the value are both cut before the lookup.
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter(" type = 5 ")), (HdrBytes{0x83, 0x85}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter("name=a.txt")), HdrCat({{0x85}, HdrText("a.txt")}));
  EXPECT_EQ(HdrOf(WspLHeaderEncodeParameter("Path=/x")), HdrCat({HdrText("Path"), HdrText("/x")}));

  // The lookup ignores case and returns the code without the high bit: 0x03 here, 0x83 on the
  // wire. A type that is not in the table gives -1.
  EXPECT_EQ(WspLFindContentsType("TEXT/PLAIN"), 0x03);
  EXPECT_EQ(WspLFindContentsType("application/vnd.wap.sia"), 0x34);
  EXPECT_EQ(WspLFindContentsType("text/unknown"), -1);
}

TEST(WspHeaderPrimitives, DatesParseInTheirThreeForms) {
  // The same moment as in the Date row of the field table, where it appears as 0x2EBC98A1.
  const UINT32 t1994 = 784111777;
  EXPECT_EQ(wspLHeaderTimeStringToTime("Sun, 06 Nov 1994 08:49:37 GMT"), t1994);
  // This form pads a one-digit day with a second blank, which the parser has to accept.
  EXPECT_EQ(wspLHeaderTimeStringToTime("Sun Nov  6 08:49:37 1994"), t1994);
  EXPECT_EQ(wspLHeaderTimeStringToTime("Sunday, 06-Nov-94 08:49:37 GMT"), t1994);
  // A two-digit year below 50 lies in this century.
  EXPECT_EQ(wspLHeaderTimeStringToTime("Saturday, 01-Jan-05 00:00:00 GMT"), 1104537600u);
  // The epoch itself is also 0, so a caller cannot tell this date from a text that failed to
  // parse.
  EXPECT_EQ(wspLHeaderTimeStringToTime("Thu, 01 Jan 1970 00:00:00 GMT"), 0u);
  // Texts in none of the forms give 0.
  EXPECT_EQ(wspLHeaderTimeStringToTime("yesterday"), 0u);
  // Everything but the month name is well formed, so the month lookup alone has to reject it.
  EXPECT_EQ(wspLHeaderTimeStringToTime("Sun, 06 Foo 1994 08:49:37 GMT"), 0u);
  EXPECT_EQ(wspLHeaderTimeStringToTime(""), 0u);
}

}  // namespace
