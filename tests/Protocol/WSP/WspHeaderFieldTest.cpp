// The header field table walked row by row: each row holds its own code and
// the name the name table gives it, has a decoding rule, and its encoding
// rule decides how a line of the field goes out: with the row's code when
// it has one, as text when it has none (under the row's spelling of the
// name for Profile-Warning, under the text's own for the later fields); and
// a text value comes back as that text for every field whose rule takes
// texts.
#include <string>
#include <vector>

#include "MemMgr.h"
#include "WapTestEnv.h"
#include "WspHeaderField.h"

using namespace waptest;

namespace {

std::vector<UINT8> FieldEncode(const std::string& line) {
  UINT32 len = 0;
  UINT8* block = WspLEncodeHeader(line.c_str(), &len, FALSE);
  std::vector<UINT8> b;
  if (block != nullptr) b.assign(block, block + len);
  if (block != nullptr) MemFree(block);
  return b;
}

std::vector<UINT8> AsApplicationHeader(const std::string& name, const std::string& value) {
  std::vector<UINT8> b(name.begin(), name.end());
  b.push_back(0);
  b.insert(b.end(), value.begin(), value.end());
  b.push_back(0);
  return b;
}

TEST(WspHeaderField, RowsHoldTheirCodesNamesAndADecoder) {
  for (UINT32 code = 0; code < WSP_HEADER_FIELD_COUNT; ++code) {
    const WspHeaderField& f = wspHeaderField[code];
    EXPECT_EQ(f.code, code);
    EXPECT_STREQ(f.name, wspHeaderFieldName[code]);
    EXPECT_NE(f.decode, nullptr) << f.name;
  }
}

TEST(WspHeaderField, TheEncoderColumnDecidesHowALineGoesOut) {
  RunWap([] {
    for (UINT32 code = 0; code < WSP_HEADER_FIELD_COUNT; ++code) {
      const WspHeaderField& f = wspHeaderField[code];
      // A field whose name an earlier row also has is found as that row.
      UINT32 first = code;
      for (UINT32 i = 0; i < code; ++i)
        if (std::string(wspHeaderField[i].name) == f.name) first = i;
      if (first != code) continue;
      const std::vector<UINT8> wire = FieldEncode(std::string(f.name) + ": 1");
      if (f.encode != nullptr && f.encode != WspFieldEncodeNamedText) {
        ASSERT_FALSE(wire.empty()) << f.name;
        EXPECT_EQ(wire[0], 0x80 | code) << f.name << " goes with its code";
      } else {
        EXPECT_EQ(wire, AsApplicationHeader(f.name, "1")) << f.name << " goes as text";
      }
    }
    // Spelled otherwise in the text: Profile-Warning goes under its row's
    // name, the later fields under the name as given.
    EXPECT_EQ(FieldEncode("profile-warning: 199"), AsApplicationHeader("Profile-Warning", "199"));
    EXPECT_EQ(FieldEncode("EXPECT: 100-continue"), AsApplicationHeader("EXPECT", "100-continue"));
    EXPECT_EQ(FieldEncode("encoding-version: 1.3"), AsApplicationHeader("encoding-version", "1.3"));
  });
}

// A text value reaches the user as it came for the fields whose rules take
// texts beside their binary forms.
TEST(WspHeaderField, TextValuesComeBackAsTheyCame) {
  RunWap([] {
    // The two rules that take binary forms only.
    const std::vector<WspFieldDecoder> otherwise = {WspFieldDecodeRetryAfter, WspFieldDecodeRange};
    for (UINT32 code = 0; code < WSP_HEADER_FIELD_COUNT; ++code) {
      const WspHeaderField& f = wspHeaderField[code];
      bool skip = false;
      for (WspFieldDecoder d : otherwise) skip = skip || d == f.decode;
      if (skip) continue;
      const std::vector<UINT8> wire = {static_cast<UINT8>(0x80 | code), 'v', 'a', 'l', 0};
      char* text = WspLDecodeHeader(wire.data(), static_cast<UINT32>(wire.size()), 1, 2, 0, FALSE);
      TASK_ASSERT(ASSERT_NE(text, nullptr) << f.name);
      EXPECT_EQ(std::string(text), std::string(f.name) + ": val\r\n");
      MemFree(text);
    }
  });
}

}  // namespace
