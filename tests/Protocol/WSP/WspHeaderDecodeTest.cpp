// The binary header decoder: a table of blocks with the text each must give,
// the date forms, text that goes through the encoder and back, and blocks
// cut short or malformed at every length, which must be refused without
// reading outside them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "WapTestEnv.h"
#include "WspHeader.h"

using namespace waptest;

namespace {

using DecBytes = std::vector<UINT8>;

// Decodes from a heap copy of exactly the block's size, so that a read past
// its end is caught.
bool DecRun(const DecBytes& b, std::string* out, BOOL fContentType = FALSE,
            UINT32 contentsLength = 0) {
  // An empty block still gets an allocation of one octet, so the decoder is handed a real pointer
  // together with length 0. The table row with no octets takes this path and expects an empty
  // text, not a refusal.
  std::unique_ptr<UINT8[]> copy(new UINT8[b.empty() ? 1 : b.size()]);
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  char* text = WspLDecodeHeader(copy.get(), static_cast<UINT32>(b.size()), 1, 2, contentsLength,
                                fContentType);
  // A null result is how the decoder refuses a block. The caller's string is then left as it was,
  // so a test that reuses one string must look at the returned bool and not at the text.
  if (text == nullptr) return false;
  *out = text;
  // The decoded text is allocated for the caller and has to go back through MemFree, which is done
  // only after it was copied into the string.
  MemFree(text);
  return true;
}

// Used where a block must decode. A refusal is recorded as a failure without ending the test, and
// the empty string returned then normally fails the caller's comparison as well.
std::string DecText(const DecBytes& b, BOOL fContentType = FALSE, UINT32 contentsLength = 0) {
  std::string out;
  EXPECT_TRUE(DecRun(b, &out, fContentType, contentsLength));
  return out;
}

// One row of a decoding table: the block's octets, and the complete text expected from it with the
// CRLF that ends each header line.
struct DecCase {
  DecBytes wire;
  const char* text;
};

// A well-known field starts with 0x80 plus its code, so 0x91 is code 0x11, Content-Type. Short
// integers also carry the top bit; longer values are preceded by their length: 8D 02 03 E8 is
// Content-Length with two octets, 0x03E8 = 1000. Quality values up to 100 are hundredths plus one,
// so 0x33 = 51 gives 0.5 and 0x0C = 12 gives 0.11. Larger ones are thousandths plus 100: 83 31 is
// 3 * 128 + 49 = 433, giving 0.333.
TEST(WspHeaderDecode, FieldsDecodeByTheirRules) {
  RunWap([] {
    const DecCase cases[] = {
        {{0x91, 0x83}, "Content-Type: text/plain\r\n"},
        {{0x80, 0x83, 0x80, 0x9D}, "Accept: text/plain, image/gif\r\n"},
        {{0x91, 0xB4}, "Content-Type: application/vnd.wap.sia\r\n"},
        {{0x91, 0x3E}, "Content-Type: >\r\n"},  // a one-character text without NUL...
        {{0x91, 0x03, 0x83, 0x81, 0xEA}, "Content-Type: text/plain; charset=utf-8\r\n"},
        {{0x91, 0x02, 0x03, 0x0A}, "Content-Type: application/vnd.wap.emn+wbxml\r\n"},
        {{0x91, 0x02, 0x00, 0x03}, "Content-Type: text/plain\r\n"},
        {{0x91, 0xBE}, "Content-Type: application/vnd.wap.mms-message\r\n"},
        {{0x91, 0x02, 0x03, 0x12}, "Content-Type: application/vnd.omaloc-supl-init\r\n"},
        {{0x91, 0x00}, "Content-Type: None\r\n"},
        {{0x81, 0xEA}, "Accept-Charset: utf-8\r\n"},
        {{0x81, 0x03, 0x02, 0x07, 0xEA}, "Accept-Charset: big5\r\n"},
        {{0x81, 0x02, 0xEA, 0x33}, "Accept-Charset: utf-8; q=0.5\r\n"},
        {{0x83, 0x99}, "Accept-Language: English\r\n"},
        {{0x83, 0x8E}, "Accept-Language: Bengali\r\n"},
        {{0x83, 0x80}, "Accept-Language: *\r\n"},
        {{0x83, 0x02, 0x99, 0x0C}, "Accept-Language: English; q=0.11\r\n"},
        {{0x83, 0x03, 0x99, 0x83, 0x31}, "Accept-Language: English; q=0.333\r\n"},
        {{0x82, 0x80, 0x82, 0x82}, "Accept-Encoding: Gzip, Deflate\r\n"},
        {{0x84, 0x81}, "Accept-Ranges: Bytes\r\n"},
        {{0x89, 0x80}, "Connection: Close\r\n"},
        {{0xA7, 0x80}, "Transfer-Encoding: chunked\r\n"},
        {{0xAE, 0x81}, "Content-Disposition: attachment\r\n"},
        {{0x8D, 0x02, 0x03, 0xE8}, "Content-Length: 1000\r\n"},
        {{0x86, 0xC0, 0x86, 0xE0}, "Allow: GET, POST\r\n"},
        {{0x88, 0x04, 0x82, 0x02, 0x0E, 0x10}, "Cache-Control: Max-age=3600\r\n"},
        {{0x88, 0x80}, "Cache-Control: No-cache\r\n"},
        {{0x88, 0x02, 0x80, 0x85}, "Cache-Control: No-cache=Age\r\n"},
        {{0x9F, 0x80}, "Pragma: No-cache\r\n"},
        {{0xA5, 0x02, 0x81, 0xF8}, "Retry-After: 120\r\n"},
        {{0xA3, 0x03, 0x80, 0x00, 0x63}, "Range: bytes=0-99\r\n"},
        {{0xA3, 0x03, 0x81, 0x83, 0x74}, "Range: bytes=-500\r\n"},
        {{0xAA, 0x80}, "Vary: Accept\r\n"},
        {{0xAF, 0x84}, "X-Wap-Application-Id: x-wap-application:mms.ua\r\n"},
        {{0xAF, 0x02, 0x00, 0x04}, "X-Wap-Application-Id: x-wap-application:mms.ua\r\n"},
        {{0xAF, 0x02, 0x90, 0x01}, "X-Wap-Application-Id: x-oma-nec:otaprov.ua\r\n"},
        {{0xB2, 0x80}, "Accept-Application: *\r\n"},
        {{0x87, 0x0C, 0x80, 'j', 'o', 'e', 0, 's', 'e', 'c', 'r', 'e', 't', 0},
         "Authorization: basic joe/secret\r\n"},
        {{0xAD, 0x07, 0x80, '"', 'h', 'o', 'm', 'e', 0},
         "Www-Authenticate: basic realm=\"home\"\r\n"},
        {{0xAC, 0x0D, 0xEE, 'p', 'r', 'o', 'x', 'y', 0, 's', 't', 'a', 'l', 'e', 0},
         "Warning: 110 proxy stale\r\n"},
        {{'X', '-', 'C', 'u', 's', 't', 'o', 'm', 0, '1', 0}, "X-Custom: 1\r\n"},
        {{0x96, 'a', 0, 0x89, 0x80, 'X', 0, 'y', 0}, "Host: a\r\nConnection: Close\r\nX: y\r\n"},
        // Padding, short-cut shifts and a shift sequence are stepped over.
        {{0x00, 0x01, 0x7F, 0x02, 0x89, 0x80}, "Connection: Close\r\n"},
        // An unknown token leaves the value empty; the line is still written.
        {{0x82, 0x85}, "Accept-Encoding: \r\n"},
        {{0xC3, 'a', 0}, "Encoding-Version: a\r\n"},
        {{}, ""},
    };
    for (const DecCase& c : cases) {
      std::string out;
      bool ok = DecRun(c.wire, &out);
      // The row 91 3E is picked out by its shape and not by a flag: 0x3E is the character '>',
      // which opens a text that never ends. Its expected text is therefore not compared. Another
      // row of two octets ending in 0x3E would land here too and be expected to fail.
      if (c.wire.size() == 2 && c.wire[1] == 0x3E) {
        EXPECT_FALSE(ok) << "a text without its NUL must be refused";
        continue;
      }
      EXPECT_TRUE(ok) << c.text;
      EXPECT_EQ(out, c.text);
    }
  });
}

// Covers what depends on the arguments beside the block: whether it opens with a bare content
// type, and the body length a Content-Range is computed from. It also covers the parameters that
// follow a media type.
TEST(WspHeaderDecode, ContentTypePositionRangesAndParameters) {
  RunWap([] {
    // With TRUE the first value is a content type without its field octet 0x91, yet the decoder
    // still writes the field name.
    EXPECT_EQ(DecText({0x83}, TRUE), "Content-Type: text/plain\r\n");
    // Only the first value is read that way. After it the block goes on with ordinary fields, here
    // 89 80.
    EXPECT_EQ(DecText({0x83, 0x89, 0x80}, TRUE),
              "Content-Type: text/plain\r\nConnection: Close\r\n");
    // First 0, entity length 100, body of 10 octets.
    EXPECT_EQ(DecText({0x90, 0x02, 0x00, 0x64}, FALSE, 10), "Content-Range:  bytes 0-9/100\r\n");
    // Typed parameters.
    // A parameter whose value is missing runs past its field.
    std::string out;
    // The value length 2 is used up by the media type 0x83 and the parameter code 0x82, which
    // leaves no octet for the level. The whole block is refused, not just the parameter.
    EXPECT_FALSE(DecRun({0x91, 0x02, 0x83, 0x82}, &out));
    // A version octet holds the major number in bits 4 to 6 and the minor in the low four: 0x92
    // without its top bit is 0x12, so 1.2.
    EXPECT_EQ(DecText({0x91, 0x03, 0x83, 0x82, 0x92}), "Content-Type: text/plain; level=1.2\r\n");
    // A minor number of 15 means that there is none, so 0x9F gives 1 and not 1.15.
    EXPECT_EQ(DecText({0x91, 0x03, 0x83, 0x82, 0x9F}), "Content-Type: text/plain; level=1\r\n");
    EXPECT_EQ(DecText({0x91, 0x04, 0x83, 0x80, 0x83, 0x31}),
              "Content-Type: text/plain; q=0.333\r\n");
    EXPECT_EQ(DecText({0x91, 0x05, 0x83, 0x85, 'a', 'b', 0}),
              "Content-Type: text/plain; Name=ab\r\n");
    // A parameter without a code has its name as text. The length 7 also takes in the final zero
    // octet, which must be consumed with the value and adds nothing to the text.
    EXPECT_EQ(DecText({0x91, 0x07, 0x83, 'p', 0, 'v', 'w', 0, 0x00}),
              "Content-Type: text/plain; p=vw\r\n");
    // Parameter values have rules of their own: 0x91 selects SEC, whose value 0x81 is a token
    // written as USERPIN, while 0x92 selects MAC, whose value is a text. The same 0x92 as a level
    // value would be version 1.2.
    EXPECT_EQ(DecText({0x91, 0x06, 0xC4, 0x91, 0x81, 0x92, 'M', 0}),
              "Content-Type: application/vnd.syncml.notification; SEC=USERPIN; MAC=M\r\n");
  });
}

// The form is a setting that outlives the call, so one block is decoded repeatedly with only the
// setting changed in between.
TEST(WspHeaderDecode, DatesFollowTheChosenForm) {
  RunWap([] {
    // Field 0x12 with four octets, high octet first: 0x2EBC98A1 = 784111777 seconds since the
    // start of 1970, which is 6 November 1994, 8:49:37 GMT.
    const DecBytes date = {0x92, 0x04, 0x2E, 0xBC, 0x98, 0xA1};
    WspSSetOutputDateType(2);
    EXPECT_EQ(DecText(date), "Date: Sun, 6 Nov 1994 8:49:37 GMT\r\n");
    WspSSetOutputDateType(1);
    EXPECT_EQ(DecText(date), "Date: Sunday,  6-Nov-94 8:49:37 GMT\r\n");
    WspSSetOutputDateType(0);
    EXPECT_EQ(DecText(date), "Date: Sun Nov 6  8:49:37 1994 GMT\r\n");
    // A form the decoder doesn't know is no reason to refuse the block: the field name is written
    // with an empty value.
    WspSSetOutputDateType(7);
    EXPECT_EQ(DecText(date), "Date: \r\n");
    // Dates past the end of 2030 are held at its last second.
    WspSSetOutputDateType(2);
    // 0xFFFFFFFF seconds would fall in the year 2106, so this reaches the upper limit with the
    // largest value four octets can hold.
    EXPECT_EQ(DecText({0x94, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}),
              "Expires: Tue, 31 Dec 2030 23:59:59 GMT\r\n");
    // The setting would carry over into whatever decodes dates next, so the test puts form 0 back
    // before it ends.
    WspSSetOutputDateType(0);
  });
}

TEST(WspHeaderDecode, EncodedTextComesBack) {
  RunWap([] {
    WspSSetOutputDateType(2);
    // The text is in the decoder's own spelling, with no leading zeros in the day or hour, so that
    // the result can be compared literally. Date form 2 has to be set for the same reason.
    const char* text =
        "Content-Type: application/vnd.wap.wmlc; charset=utf-8\r\n"
        "Accept: text/plain, image/gif\r\n"
        "Accept-Language: English\r\n"
        "Cache-Control: Max-age=60, No-store\r\n"
        "Content-Length: 123456\r\n"
        "Date: Sun, 6 Nov 1994 8:49:37 GMT\r\n"
        "Host: wap.example.com\r\n"
        "X-My-Header: a\r\n";
    UINT32 len = 0;
    // The TRUE here belongs with the TRUE given to DecText below: both sides must agree that the
    // block opens with a bare content type, or its first octet would be taken for a field code.
    UINT8* block = WspLEncodeHeader(text, &len, TRUE);
    TASK_ASSERT(ASSERT_NE(block, nullptr));
    EXPECT_EQ(DecText(DecBytes(block, block + len), TRUE), text);
    MemFree(block);
    WspSSetOutputDateType(0);
  });
}

TEST(WspHeaderDecode, MalformedBlocksAreRefusedAtEveryLength) {
  RunWap([] {
    // A field code above the known ones ends the decoding with nothing.
    std::string out;
    // 0xC4 is code 0x44, one past Encoding-Version at 0x43. The Connection field before it is
    // valid, but its text isn't handed out either.
    EXPECT_FALSE(DecRun({0x89, 0x80, 0xC4, 0x80}, &out));
    // 0x1F says that the length follows in groups of seven bits. 8F FF FF FF 7F is 0xFFFFFFFF,
    // with a single octet behind it. Added to a 32-bit position such a length would wrap round and
    // appear to fit, so it must be compared with what is left.
    EXPECT_FALSE(DecRun({0x91, 0x1F, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x83}, &out));  // huge length
    // Five groups of seven bits are enough for 32 bits. This length takes six octets and must be
    // refused even though its value has run on past what the type can hold.
    EXPECT_FALSE(DecRun({0x91, 0x1F, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01}, &out));  // long uintvar
    EXPECT_FALSE(DecRun({'X', 0, 'y'}, &out));                                     // no NUL

    // Every cut of a rich block either decodes or is refused, and never
    // reads past the cut.
    const DecBytes rich = {
        0x91, 0x06, 0xC4, 0x91, 0x81, 0x92, 'M', 0,                                // content type
        0x87, 0x0C, 0x80, 'j',  'o',  'e',  0,   's', 'e', 'c', 'r', 'e', 't', 0,  // credentials
        0x88, 0x04, 0x82, 0x02, 0x0E, 0x10,                                        // cache control
        0xA3, 0x03, 0x80, 0x00, 0x63,                                              // range
        0x90, 0x02, 0x00, 0x64,                                                    // content range
        0xAC, 0x0D, 0xEE, 'p',  'r',  'o',  'x', 'y', 0,   's', 't', 'a', 'l', 'e',
        0,                             // warning
        0xA5, 0x02, 0x81, 0xF8,        // retry-after
        0x83, 0x03, 0x99, 0x83, 0x31,  // language
        'X',  '-',  'C',  0,    '1',  0};
    // The uncut block has to decode first; otherwise the cuts below could all be refused for a
    // fault in the block itself and would show nothing.
    ASSERT_TRUE(DecRun(rich, &out));
    // The result is deliberately not checked, because a cut between two fields leaves a valid
    // block: 8 octets are the complete content type field, while 7 lack the NUL after M. What
    // counts is that DecRun copies just n octets, so a read beyond the cut leaves the allocation,
    // where a heap checker can see it.
    for (size_t n = 1; n < rich.size(); ++n) {
      std::string partial;
      DecRun(DecBytes(rich.begin(), rich.begin() + static_cast<long>(n)), &partial);
    }
    // Inner lengths that overstate their value are refused too.
    EXPECT_FALSE(DecRun({0x87, 0x03, 0x80, 'j', 'o'}, &out));
    // The value length 2 fits the block, but inside it Max-age is followed by an integer that
    // announces two octets, and none are left.
    EXPECT_FALSE(DecRun({0x88, 0x02, 0x82, 0x02}, &out));
    // 0x81 has its top bit set, so the first byte position of the range continues in another
    // octet, which the value doesn't have.
    EXPECT_FALSE(DecRun({0xA3, 0x02, 0x80, 0x81}, &out));
  });
}

}  // namespace

namespace {

struct RoundTrip {
  // The code without the top bit; on the wire the field starts with 0x80 | code.
  UINT8 code;
  const char* line;     // what the user gives the encoder
  // Null when the decoder gives back the line unchanged. The CRLF is in neither string and is
  // added by the test.
  const char* decoded;  // the same value as the decoder writes it
};

// Every field the encoder writes with its code, one line each, and the text
// the decoder gives back for it: the same value, in the decoder's spelling
// where the two differ (a basic credential, a content range).
const RoundTrip kRoundTrips[] = {
    {0x00, "Accept: text/plain", nullptr},
    {0x01, "Accept-Charset: utf-8", nullptr},
    {0x02, "Accept-Encoding: Gzip", nullptr},
    {0x03, "Accept-Language: English", nullptr},
    {0x04, "Accept-Ranges: Bytes", nullptr},
    {0x05, "Age: 3600", nullptr},
    {0x06, "Allow: POST", nullptr},
    {0x07, "Authorization: basic joe:secret", "Authorization: basic joe/secret"},
    {0x08, "Cache-Control: Max-age=3600", nullptr},
    {0x09, "Connection: Close", nullptr},
    {0x0A, "Content-Base: http://wap.example.com/", nullptr},
    {0x0B, "Content-Encoding: Deflate", nullptr},
    {0x0C, "Content-Language: Korean", nullptr},
    {0x0D, "Content-Length: 51200", nullptr},
    {0x0E, "Content-Location: http://wap.example.com/a.wml", nullptr},
    {0x0F, "Content-MD5: 0123456789abcdef", nullptr},
    {0x10, "Content-Range: bytes 0-99/1000", "Content-Range:  bytes 0-99/1000"},
    {0x11, "Content-Type: application/vnd.wap.wmlc", nullptr},
    {0x12, "Date: Sun, 6 Nov 1994 8:49:37 GMT", nullptr},
    {0x13, "Etag: v1", nullptr},
    {0x14, "Expires: Tue, 31 Dec 2030 23:59:59 GMT", nullptr},
    {0x15, "From: joe@example.com", nullptr},
    {0x16, "Host: wap.example.com", nullptr},
    {0x17, "If-Modified-Since: Mon, 1 Jan 2007 0:0:0 GMT", nullptr},
    {0x18, "If-Match: v1", nullptr},
    {0x19, "If-None-Match: v2", nullptr},
    {0x1A, "If-Range: v3", nullptr},
    {0x1B, "If-Unmodified-Since: Thu, 1 Jan 1970 0:0:1 GMT", nullptr},
    {0x1C, "Location: http://wap.example.com/b.wml", nullptr},
    {0x1D, "Last-Modified: Sat, 29 Feb 2020 12:30:45 GMT", nullptr},
    {0x1E, "Max-Forwards: 10", nullptr},
    {0x1F, "Pragma: No-cache", nullptr},
    {0x20, "Proxy-Authenticate: basic realm=\"home\"", nullptr},
    {0x21, "Proxy-Authorization: basic ann:pw", "Proxy-Authorization: basic ann/pw"},
    {0x22, "Public: GET, HEAD", nullptr},
    {0x23, "Range: bytes=0-99", nullptr},
    {0x24, "Referer: http://wap.example.com/", nullptr},
    {0x25, "Retry-After: 120", nullptr},
    {0x26, "Server: origin/1.0", nullptr},
    {0x27, "Transfer-Encoding: chunked", nullptr},
    {0x28, "Upgrade: HTTP/2.0", nullptr},
    {0x29, "User-Agent: handset", nullptr},
    {0x2A, "Vary: Accept", nullptr},
    {0x2B, "Via: 1.1 gw", nullptr},
    {0x2C, "Warning: 110 proxy stale", nullptr},
    {0x2D, "Www-Authenticate: basic realm=\"wap\"", nullptr},
    {0x2E, "Content-Disposition: attachment", nullptr},
    {0x2F, "X-Wap-Application-Id: x-wap-application:wml.ua", nullptr},
    {0x30, "X-Wap-Content-URI: http://wap.example.com/c", nullptr},
    {0x31, "X-Wap-Initiator-URI: http://wap.example.com/i", nullptr},
    {0x32, "Accept-Application: 5", nullptr},
    {0x33, "Bearer-Indication: 3", nullptr},
    {0x34, "Push-Flag: 1", nullptr},
    {0x35, "Profile: http://wap.example.com/p.rdf", nullptr},
    {0x36, "Profile-Diff: <rdf/>", nullptr},
};

// The codes the encoder writes as well-known fields: a line of each
// field name is encoded and its first octet read.
std::vector<UINT8> CodesTheEncoderWrites() {
  std::vector<UINT8> codes;
  for (UINT32 code = 0; code < WSP_HEADER_FIELD_COUNT; ++code) {
    // The value 1 is only a probe and need not make sense for the field, since nothing but the
    // first octet is looked at.
    const std::string line = std::string(wspHeaderFieldName[code]) + ": 1";
    UINT32 len = 0;
    UINT8* block = WspLEncodeHeader(line.c_str(), &len, FALSE);
    // A field written with its name as text starts with a character below 0x80 and so doesn't
    // count. Nor does a name that is encoded under a different code: the decoder writes
    // Accept-Charset for both 0x01 and 0x3B, and a probe of 0x3B that comes back as 0x81 is left
    // out.
    if (block != nullptr && len > 0 && block[0] == (0x80 | code))
      codes.push_back(static_cast<UINT8>(code));
    if (block != nullptr) MemFree(block);
  }
  // The codes are in ascending order because the loop counts up, and the comparison with the table
  // relies on that.
  return codes;
}

}  // namespace

// Each line goes through the encoder and back, and the set of codes is then compared with what the
// encoder really writes. The Content-Range row needs a body length of 100, as the wire holds only
// the first position and the total: 0 + 100 - 1 gives the last byte, 99.
TEST(WspHeaderDecode, EveryFieldTheEncoderWritesDecodesBackToItsValue) {
  RunWap([] {
    WspSSetOutputDateType(2);
    std::vector<UINT8> covered;
    for (const RoundTrip& r : kRoundTrips) {
      UINT32 len = 0;
      UINT8* block = WspLEncodeHeader(r.line, &len, FALSE);
      TASK_ASSERT(ASSERT_NE(block, nullptr) << r.line);
      const DecBytes wire(block, block + len);
      MemFree(block);
      // Without this check a field sent with its name as text could come back correctly and hide
      // that its code is not used.
      EXPECT_EQ(wire[0], 0x80 | r.code) << r.line << ": written as its well-known field";
      const std::string want = std::string(r.decoded != nullptr ? r.decoded : r.line) + "\r\n";
      // A Content-Range's last byte comes from the body behind the headers.
      EXPECT_EQ(DecText(wire, FALSE, r.code == 0x10 ? 100 : 0), want) << r.line;
      covered.push_back(r.code);
    }
    // This compares order as well as content, so the rows of the table must stay sorted by code
    // without repeats. A field newly given a code in the encoder fails here until it has a row.
    EXPECT_EQ(covered, CodesTheEncoderWrites()) << "the table covers every code the encoder writes";
    WspSSetOutputDateType(0);
  });
}

// Fields of later protocol versions and values of every kind that is not
// text: each by its own rule, so that no value a server sends is lost.
TEST(WspHeaderDecode, LaterFieldsAndNonTextValuesKeepTheirValues) {
  // Some rows show structure inside a value. C3 02 81 92 is a code page 1 followed by version 1.2.
  // In C2 08 9F 06, 8 is the length of the whole value, 0x9F is version 1 without a minor number,
  // and 6 is the length of the one cookie: id, 42 and their two NULs. Date form 2 is set for the
  // X-Wap-Tod row.
  RunWap([] {
    WspSSetOutputDateType(2);
    const DecCase cases[] = {
        {{0xC3, 0x93}, "Encoding-Version: 1.3\r\n"},
        {{0xC3, 0x9F}, "Encoding-Version: 1\r\n"},
        {{0xC3, 0x02, 0x81, 0x92}, "Encoding-Version: 1 1.2\r\n"},
        {{0xB8, 0x80}, "Expect: 100-continue\r\n"},
        {{0xB8, 0x04, 'a', 0, 'b', 0}, "Expect: a=b\r\n"},
        {{0xB9, 0x81}, "Te: trailers\r\n"},
        {{0xB9, 0x03, 0x84, 0x80, 0x33}, "Te: gzip; q=0.5\r\n"},
        {{0xBA, 0x8D}, "Trailer: Content-Length\r\n"},
        {{0xBB, 0xEA}, "Accept-Charset: utf-8\r\n"},
        {{0xBB, 0x80}, "Accept-Charset: *\r\n"},
        {{0x81, 0x80}, "Accept-Charset: *\r\n"},
        {{0xBC, 0x80}, "Accept-Encoding: Gzip\r\n"},
        {{0xBC, 0x02, 0x83, 0x33}, "Accept-Encoding: *; q=0.5\r\n"},
        {{0xBD, 0x81}, "Cache-Control: No-store\r\n"},
        {{0xBF, 0x04, 0x2E, 0xBC, 0x98, 0xA1}, "X-Wap-Tod: Sun, 6 Nov 1994 8:49:37 GMT\r\n"},
        {{0xC0, '"', 'i', 'd', '1', 0}, "Content-ID: \"id1\r\n"},
        {{0xC1, 0x0A, 0x91, 'i', 'd', 0, '4', '2', 0, 0x8F, '/', 0},
         "Set-Cookie: id=42; "
         "Version=1.1; Path=/\r\n"},
        {{0xC2, 0x08, 0x9F, 0x06, 'i', 'd', 0, '4', '2', 0}, "Cookie: $Version=1; id=42\r\n"},
        {{0x91, 0x04, 0x83, 0x8D, 'x', 0}, "Content-Type: text/plain; Domain=x\r\n"},
        {{0x91, 0x03, 0x83, 0x90, 0x00}, "Content-Type: text/plain; Secure\r\n"},
    };
    for (const DecCase& c : cases) {
      std::string out;
      EXPECT_TRUE(DecRun(c.wire, &out)) << c.text;
      EXPECT_EQ(out, c.text);
    }
    // A range of 10 body octets from 10 of an entity of unknown length.
    EXPECT_EQ(DecText({0xBE, 0x02, 0x0A, 0x80}, FALSE, 10), "Content-Range:  bytes 10-19/*\r\n");
    WspSSetOutputDateType(0);
  });
}

// The single-value decoders give the text of one value as the block
// decoder writes it, and refuse values that run past their length.
TEST(WspHeaderDecode, SingleValueDecodersGiveOneValueEach) {
  RunWap([] {
    WspSSetOutputDateType(2);
    // Takes over the decoder's result and frees it. A null becomes a marker string, so a refusal
    // can be compared like any other outcome and no null reaches std::string.
    auto text = [](char* p) {
      std::string s = p != nullptr ? p : "(null)";
      if (p != nullptr) MemFree(p);
      return s;
    };
    // These arrays hold a value alone, without the field octet that comes before it in a block.
    const UINT8 shortInt[] = {0x85};
    const UINT8 longInt[] = {0x02, 0x03, 0xE8};
    // The same number as in longInt but without the length octet, because this decoder takes the
    // length from its argument.
    const UINT8 byLength[] = {0x03, 0xE8};
    const UINT8 date[] = {0x04, 0x2E, 0xBC, 0x98, 0xA1};
    const UINT8 q[] = {0x83, 0x31};
    const UINT8 version[] = {0x92};
    const UINT8 charset[] = {0xEA};
    const UINT8 parameter[] = {0x85, 'a', 'b', 0};
    const UINT8 cache[] = {0x04, 0x82, 0x02, 0x0E, 0x10};
    const UINT8 auth[] = {0x0C, 0x80, 'j', 'o', 'e', 0, 's', 'e', 'c', 'r', 'e', 't', 0};
    const UINT8 challenge[] = {0x07, 0x80, '"', 'h', 'o', 'm', 'e', 0};
    EXPECT_EQ(text(WspLHeaderDecodeInteger(shortInt, 1)), "5");
    EXPECT_EQ(text(WspLHeaderDecodeInteger(longInt, 3)), "1000");
    // The length octet asks for two more octets, three in total, and the argument allows only two.
    EXPECT_EQ(text(WspLHeaderDecodeInteger(longInt, 2)), "(null)") << "runs past its length";
    // Even with the length given from outside, a single octet with its top bit set is a short
    // integer: 0x85 is 5, not 133.
    EXPECT_EQ(text(WspLHeaderDecodeIntegerByLength(shortInt, 1)), "5");
    EXPECT_EQ(text(WspLHeaderDecodeIntegerByLength(byLength, 2)), "1000");
    EXPECT_EQ(text(WspLHeaderDecodeDateValue(date, 5)), "Sun, 6 Nov 1994 8:49:37 GMT");
    // The quality decoder supplies the separator in front of its text, unlike the parameter
    // decoder below, so a caller joining the pieces must not add another.
    EXPECT_EQ(text(WspLHeaderDecodeQValue(q, 2)), "; q=0.333");
    EXPECT_EQ(text(WspLHeaderDecodeVersion(version, 1)), "level=1.2");
    EXPECT_EQ(text(WspLHeaderDecodeCharset(charset, 1)), "charset=utf-8");
    EXPECT_EQ(text(WspLHeaderDecodeParameter(parameter, 4)), "Name=ab");
    EXPECT_EQ(text(WspLHeaderDecodeCacheControl(cache, 5)), "Max-age=3600");
    // The leading 0x0C counts what follows it: the scheme octet, joe with its NUL and secret with
    // its NUL, 1 + 4 + 7 = 12. The argument includes the length octet and is 13.
    EXPECT_EQ(text(WspLHeaderDecodeAuth(auth, sizeof auth)), "basic joe/secret");
    // On the wire the realm has only its opening quote; the decoder adds the closing one.
    EXPECT_EQ(text(WspLHeaderDecodeChallenge(challenge, sizeof challenge)), "basic realm=\"home\"");
    // The text is built up by appending: the pointer starts as null, the first call creates the
    // text and the second extends it. It is passed by address because the calls set it, and the
    // final text is freed by the lambda.
    char* out = nullptr;
    EXPECT_TRUE(WspLHeaderCopyDecodedString(&out, "Age: "));
    EXPECT_TRUE(WspLHeaderCopyDecodedString(&out, "5"));
    EXPECT_EQ(text(out), "Age: 5");
    EXPECT_EQ(WspSSetOutputDateType(1), WSP_RESULT_NO_ERROR);
    EXPECT_EQ(WspSGetOutputDateType(), 1);
    WspSSetOutputDateType(0);
  });
}
