// Whether a server certificate names the host: presented names against
// hosts as a table (case, trailing dots, the one left-most wildcard label,
// wildcards over public suffixes of the real list, zero bytes), dotted
// addresses, and certificates made with libcrypto: dNSName and iPAddress
// entries, the common name only without subjectAltName.
#include <string>
#include <vector>

#include "SecPublicSuffix.h"
#include "SecTestEnv.h"
#include "SslPeer.h"
#include "SslServerName.h"

using ssltest::AltName;
using ssltest::MakeNamedCertDer;

namespace {

TEST_F(SecTest, PresentedNamesMatchTheseHosts) {
  // The public-suffix rows depend on the loaded list. Without it, "*.co.uk" or "*.github.io" could
  // be judged only by its label count, so the test stops here rather than give misleading
  // failures.
  ASSERT_TRUE(SecPublicSuffixListLoaded());
  const struct {
    // Held as a std::string because two rows carry a zero byte inside the name. The explicit
    // lengths 20 and 10 keep the bytes from the zero on, which a plain literal would lose.
    std::string name;
    const char* host;
    bool match;
  } kCases[] = {
      {"shop.test", "shop.test", true},
      {"SHOP.Test", "shop.TEST", true},
      {"shop.test.", "shop.test", true},
      {"shop.test", "shop.test.", true},
      {"shop.test", "www.shop.test", false},
      {"www.shop.test", "shop.test", false},
      {"*.shop.test", "www.shop.test", true},
      {"*.shop.test", "WWW.Shop.Test", true},
      {"*.shop.test", "shop.test", false},       // the "*" is one label, never none
      {"*.shop.test", "a.b.shop.test", false},   // nor two: it takes no dot
      {"w*.shop.test", "www.shop.test", false},  // only a whole label is a wildcard
      {"*w.shop.test", "www.shop.test", false},
      {"www.*.test", "www.shop.test", false},  // only the left-most one
      {"*.*.test", "a.shop.test", false},
      {"*", "shop", false},
      {"*.test", "shop.test", false},  // an unlisted top-level domain
      {"*.com", "shop.com", false},
      {"*.co.uk", "shop.co.uk", false},        // the list's ICANN section
      {"*.github.io", "me.github.io", false},  // and its private section
      {"*.shop.co.uk", "www.shop.co.uk", true},
      {"*.me.github.io", "www.me.github.io", true},
      {std::string("shop.test\0.evil.test", 20), "shop.test", false},
      {std::string("shop.test\0", 10), "shop.test", false},
      {"shop test", "shop test", false},
      {"shop.test", "", false},
      {"", "shop.test", false},
      {"shop..test", "shop..test", false},
  };
  for (const auto& c : kCases) {
    // The name goes in as pointer and length, as it would come from a certificate. Passed as a C
    // string, "shop.test\0.evil.test" would end after nine bytes and equal the host.
    EXPECT_EQ(SslDnsNameMatches(reinterpret_cast<const UINT8*>(c.name.data()),
                                static_cast<int>(c.name.size()), c.host),
              c.match ? TRUE : FALSE)
        << c.name << " / " << c.host;
  }
}

TEST_F(SecTest, DottedAddressesAreFourNumbersUpTo255) {
  const struct {
    const char* text;
    bool ok;
    UINT32 addr;
  } kCases[] = {{"127.0.0.1", true, 0x7F000001},
                {"10.0.0.255", true, 0x0A0000FF},
                {"256.0.0.1", false, 0},
                {"1.2.3", false, 0},
                {"1.2.3.4.5", false, 0},
                {"1.2.3.4 ", false, 0},
                {"1..2.3", false, 0},
                {"a.b.c.d", false, 0},
                {"", false, 0},
                {"1234.1.1.1", false, 0}};
  for (const auto& c : kCases) {
    UINT32 a = 0;
    EXPECT_EQ(SslParseIpv4(c.text, &a), c.ok ? TRUE : FALSE) << c.text;
    // The zeros in the refused rows are only fillers: what the parser leaves in the output after a
    // refusal is not checked.
    if (c.ok) {
      EXPECT_EQ(a, c.addr) << c.text;
    }
  }
}

struct CertCase {
  const char* what;
  const char* cn;
  // Tells a certificate without subjectAltName from one that has it. An empty altNames alone could
  // not say which is meant.
  bool withAltNames;
  // The number in each entry is the GeneralName tag: 2 for a dNSName, whose value is text, and 7
  // for an iPAddress, whose value is raw address bytes.
  std::vector<AltName> altNames;
  const char* host;
  bool match;
};

TEST_F(SecTest, CertificatesNameTheirHostsByAltNameOrElseByCommonName) {
  // Four raw bytes for 10.0.0.1. The length is given because the second byte is already zero.
  const std::string ip10 = std::string("\x0A\x00\x00\x01", 4);
  // Rows with both kinds of name fix the precedence: an altName of either kind, even a lone
  // iPAddress, rules out the common name "shop.test". An address as host matches only an iPAddress
  // entry, never text.
  const CertCase kCases[] = {
      {"a dNSName", "other.test", true, {{2, "shop.test"}}, "shop.test", true},
      {"the second dNSName", nullptr, true, {{2, "a.test"}, {2, "shop.test"}}, "shop.test", true},
      {"no dNSName of the host", "shop.test", true, {{2, "a.test"}}, "shop.test", false},
      {"an iPAddress", nullptr, true, {{2, "shop.test"}, {7, ip10}}, "10.0.0.1", true},
      {"another iPAddress", nullptr, true, {{7, ip10}}, "10.0.0.2", false},
      {"an address as dNSName", nullptr, true, {{2, "10.0.0.1"}}, "10.0.0.1", false},
      {"an iPAddress for a name", "shop.test", true, {{7, ip10}}, "shop.test", false},
      {"the common name without altNames", "shop.test", false, {}, "shop.test", true},
      {"a wildcard common name", "*.shop.test", false, {}, "www.shop.test", true},
      {"an address as common name", "10.0.0.1", false, {}, "10.0.0.1", false},
      {"no name at all", nullptr, false, {}, "shop.test", false},
      {"a dNSName with a zero byte",
       nullptr,
       true,
       {{2, std::string("shop.test\0.evil.test", 20)}},
       "shop.test",
       false},
  };
  for (const CertCase& c : kCases) {
    ssltest::Wire der = MakeNamedCertDer(c.cn, c.withAltNames ? &c.altNames : nullptr);
    CmCertificate* cert = nullptr;
    ASSERT_EQ(CmDecodeCertificate(der.data(), static_cast<UINT32>(der.size()), &cert, 1), 0)
        << c.what;
    // A mismatch is only recorded, not fatal, so the certificate is still freed and the remaining
    // rows still run.
    EXPECT_EQ(SslCertificateNamesHost(cert, c.host), c.match ? TRUE : FALSE) << c.what;
    CmFreeCertificate(cert, 1);
  }
}

}  // namespace
