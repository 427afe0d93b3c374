// The WTLS configuration: the line reader's rules on CR LF and LF line
// ends, empty and overlong lines, and the keyed lines that fill the paths,
// the preferred algorithms and the configured key exchange list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "SecTestEnv.h"
#include "WtlsConfig.h"

namespace {

struct Parsed {
  char pr[WTLS_PATH_SIZE] = {}, pu[WTLS_PATH_SIZE] = {}, self[WTLS_PATH_SIZE] = {},
       trust[WTLS_PATH_SIZE] = {}, root[WTLS_PATH_SIZE] = {};
  UINT8 suite = 0, param = 0, bulk = 0, mac = 0;
  std::string list;  // "(suite,index,id)" per entry, then "end" for a terminator
};

// Reads text as the file reader would, chunk by chunk of 100 bytes.
Parsed Parse(const std::string& text, UINT8 storeToUse = 0) {
  memset(gaKeyXSuite, 0xEE, sizeof gaKeyXSuite);
  memset(gaParamIdx, 0xEE, sizeof gaParamIdx);
  memset(gaKexXIdentifier, 0xEE, sizeof gaKexXIdentifier);
  Parsed p;
  size_t at = 0;
  const tagWTLSConfigOut out = {p.pr,     p.pu,     p.self,  p.trust, p.root,
                                &p.suite, &p.param, &p.bulk, &p.mac};
  WtlsParseConfig(
      [&](char* line) {
        const size_t n = std::min<size_t>(WTLS_CONFIG_LINE_SIZE, text.size() - at);
        UINT32 used = 0;
        const BOOL more = WtlsSplitConfigLine(reinterpret_cast<const UINT8*>(text.data()) + at,
                                              static_cast<UINT32>(n), line, &used);
        at = std::min(text.size(), at + used);
        return more;
      },
      out, storeToUse);
  for (int i = 0; i < WTLS_KEYX_LIST_SIZE; i++) {
    if (gaKeyXSuite[i] == WTLS_KEYX_LIST_END && gaParamIdx[i] == WTLS_KEYX_LIST_END) {
      p.list += "end";
      break;
    }
    char entry[16];
    snprintf(entry, sizeof entry, "(%u,%u,%u)", gaKeyXSuite[i], gaParamIdx[i], gaKexXIdentifier[i]);
    p.list.append(entry);
  }
  return p;
}

class WtlsConfig : public SecTest {};

TEST_F(WtlsConfig, LinesEndWithCrLfAndTheByteBeforeTheLfIsDropped) {
  const std::string lines[] = {"KEY_EXCHNAGE_SUITE 8", "PARAMETER_INDEX 0",
                               "SELF_CERTIFICATE_PATH /Security/self.cer"};
  std::string crlf, lf;
  for (const std::string& l : lines) {
    crlf += l + "\r\n";
    lf += l + "\n";
  }
  Parsed a = Parse(crlf);
  EXPECT_EQ(a.list, "(8,0,1)end");
  EXPECT_EQ(a.suite, 8);
  EXPECT_STREQ(a.self, "/Security/self.cer");
  // With LF alone the suite line has no value left: no entry is pending,
  // so the index line does not count either.
  Parsed b = Parse(lf);
  EXPECT_EQ(b.list, "end");
  EXPECT_STREQ(b.self, "/Security/self.ce");
}

TEST_F(WtlsConfig, KeyedLinesFillPathsAlgorithmsAndTheList) {
  const std::string text =
      "# a comment with KEY_EXCHNAGE_SUITE 3\r\n"
      " MAC_ALGORITHM 9 (indented: ignored)\r\n"
      "PARAMETER_INDEX 7 (no suite pending: not counted)\r\n"
      "KEY_EXCHNAGE_SUITE 5\r\n"
      "KEY_EXCHNAGE_SUITE 11\r\n"  // replaces the pending suite
      "PARAMETER_INDEX 1 3\r\n"    // the second word adds another entry
      "BULK_CIPHER_ALGORITHM 259\r\n"
      "MAC_ALGORITHM 2\r\n"
      "PRIVATEKEY_PATH /old.key /Security/user.key\r\n"  // the last word wins
      "TRUST_CERTIFICATE_PATH \"/Security/my trust.cer\"\r\n"
      "ROOT_CERTIFICATE_PATH /Security/root.cer\r\n"
      "KEY_EXCHNAGE_SUITE 14\r\n";  // still pending at the end: dropped
  Parsed p = Parse(text);
  EXPECT_EQ(p.list, "(11,1,0)(11,3,0)end");
  EXPECT_EQ(p.suite, 14);
  EXPECT_EQ(p.param, 3);
  EXPECT_EQ(p.bulk, 3);  // low 8 bits
  EXPECT_EQ(p.mac, 2);
  EXPECT_STREQ(p.pr, "/Security/user.key");
  EXPECT_STREQ(p.trust, "/Security/my trust.cer");
  EXPECT_STREQ(p.root, "/Security/root.cer");
  // Keys from the certificate manager: the root path is not taken.
  EXPECT_STREQ(Parse(text, 1).root, "");
}

TEST_F(WtlsConfig, TheListStopsAtTwentyEntriesAndAnEmptyLineEndsTheFile) {
  std::string text;
  for (int i = 1; i <= 25; i++)
    text += "KEY_EXCHNAGE_SUITE " + std::to_string(i) + "\r\nPARAMETER_INDEX 0\r\n";
  Parsed p = Parse(text);
  EXPECT_EQ(p.list.find("end"), std::string::npos);
  EXPECT_EQ(p.list.substr(p.list.size() - 8), "(20,0,0)");
  EXPECT_EQ(gaKeyXSuite[19], 20);

  Parsed q = Parse(
      "KEY_EXCHNAGE_SUITE 8\r\nPARAMETER_INDEX 0\r\n\nMAC_ALGORITHM 2\r\nPRIVATEKEY_PATH /k\r\n");
  EXPECT_EQ(q.list, "(8,0,0)end");
  EXPECT_EQ(q.mac, 0);
  EXPECT_STREQ(q.pr, "");
}

TEST_F(WtlsConfig, AnOverlongLineIsCutAndReadingGoesOn) {
  const std::string path(120, 'p');
  Parsed p = Parse("PRIVATEKEY_PATH /" + path + "\r\nMAC_ALGORITHM 1\r\n");
  // 99 characters of the line: the key, a space and 83 of the path.
  EXPECT_EQ(std::string(p.pr), "/" + std::string(99 - 17, 'p'));
  EXPECT_EQ(p.mac, 1);
}

}  // namespace
