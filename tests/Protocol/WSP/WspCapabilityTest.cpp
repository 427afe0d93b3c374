// Session capabilities: the client's offer byte for byte with the defaults
// and with every optional capability, the lowering of requested values to
// the defaults, the server's answer applied to the session's record (texts
// replaced, values taken only below the defaults), answers cut short or
// malformed at every length read within their bounds, and the copies of
// the default record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WspSession.h"

namespace {

using CapaBytes = std::vector<UINT8>;

class WspCapabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    WspLInitialize();
    sessionState[0].clientSocket.port = 9201;
    baseline_ = Live();
  }
  void TearDown() override {
    ClearCapability(0);
    ClearCapability(1);
    if (!HasFatalFailure()) {
      EXPECT_EQ(Live(), baseline_) << "heap blocks left";
    }
  }
  static int Live() {
    return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  }
  static CapaBytes Offer(Capabilities* requested, BOOL isServer = FALSE) {
    EncodedPData e = WspLEncodeCapability(0, isServer, requested);
    if (e.data == nullptr) return {};
    CapaBytes b(e.data, e.data + e.length);
    MemFree(e.data);
    return b;
  }
  // The answer from a heap block of exactly its size.
  static Capabilities Answer(const CapaBytes& b) {
    std::unique_ptr<UINT8[]> exact(new UINT8[b.empty() ? 1 : b.size()]);
    if (!b.empty()) std::memcpy(exact.get(), b.data(), b.size());
    return WspLDecodeCapability(0, FALSE, exact.get(), static_cast<UINT32>(b.size()));
  }
  // A heap text the record owns.
  static char* Own(const char* text, UINT32* pLen) {
    *pLen = static_cast<UINT32>(std::strlen(text));
    char* t = static_cast<char*>(MemAlloc(*pLen + 1));
    std::memcpy(t, text, *pLen + 1);
    return t;
  }
  static CapaBytes Bytes(const std::string& s) { return CapaBytes(s.begin(), s.end()); }

  int baseline_ = 0;
};

const CapaBytes kDefaultOffer = {0x02, 0x83, 0x06, 0x02, 0x84, 0x01, 0x04, 0x81, 0x95, 0xE0,
                                 0x00, 0x04, 0x80, 0x95, 0x81, 0x3A, 0x02, 0x82, 0xF0};

TEST_F(WspCapabilityTest, TheDefaultsAreOfferedInTheirOrder) {
  Capabilities c = defCapability;
  EXPECT_EQ(Offer(&c), kDefaultOffer);
  EXPECT_EQ(kDefaultOffer.size(), 19u);
}

struct WspLowerCase {
  const char* name;
  UINT8 momr, mopr, options;
  UINT32 server, client;
  CapaBytes wire;
  UINT8 keptOptions;
};

TEST_F(WspCapabilityTest, RequestedValuesAreLoweredToTheDefaults) {
  const WspLowerCase cases[] = {
      {"above", 10, 5, 0xFF, 0xFFFFFFFF, 1000000, kDefaultOffer, 0xF0},
      {"below",
       3,
       0,
       0x2F,
       1400,
       127,
       {0x02, 0x83, 0x03, 0x02, 0x84, 0x00, 0x03, 0x81, 0x8A, 0x78, 0x02, 0x80, 0x7F, 0x02, 0x82,
        0x20},
       0x20},
      // An empty record (what a session holds after start-up) offers zeros.
      {"zero",
       0,
       0,
       0,
       0,
       0,
       {0x02, 0x83, 0x00, 0x02, 0x84, 0x00, 0x02, 0x81, 0x00, 0x02, 0x80, 0x00, 0x02, 0x82, 0x00},
       0x00},
  };
  for (const WspLowerCase& k : cases) {
    SCOPED_TRACE(k.name);
    Capabilities c = {};
    c.MOMR = k.momr;
    c.MOPR = k.mopr;
    c.protocolOptions = k.options;
    c.serverSDUSize = k.server;
    c.clientSDUSize = k.client;
    EXPECT_EQ(Offer(&c), k.wire);
    EXPECT_EQ(c.MOMR, std::min<UINT8>(k.momr, 6));
    EXPECT_EQ(c.MOPR, std::min<UINT8>(k.mopr, 1));
    EXPECT_EQ(c.serverSDUSize, std::min<UINT32>(k.server, 0x57000));
    EXPECT_EQ(c.clientSDUSize, std::min<UINT32>(k.client, 344250));
    EXPECT_EQ(c.protocolOptions, k.keptOptions);
  }
  // A lowered default limits what is sent; the record keeps its option bits.
  defCapability.protocolOptions = 0x20;
  Capabilities c = defCapability;
  c.protocolOptions = 0xB0;
  CapaBytes offer = Offer(&c);
  EXPECT_EQ(CapaBytes(offer.end() - 3, offer.end()), (CapaBytes{0x02, 0x82, 0x20}));
  EXPECT_EQ(c.protocolOptions, 0xB0);
}

TEST_F(WspCapabilityTest, AliasesMethodsAndCodePagesAreOfferedWhenPresent) {
  Capabilities c = defCapability;
  // The first alias has the session's client port, which it then leaves
  // out; a text that is no address is not offered.
  char* aliases = Own("10.0.0.1:9201  10.0.0.2:2948 nowhere", &c.addressAliasesLen);
  char* methods = Own("PROPFIND P MKCOL Q ", &c.extendedMethodLen);
  char* pages = Own("Nokia \x7F ", &c.headerCodePageLen);
  c.pAddressAliases = aliases;
  c.pExtendedMethod = methods;
  c.pHeaderCodePage = pages;
  const CapaBytes expected = [&] {
    CapaBytes b = {0x0F, 0x87, 0x84, 0x00, 10, 0, 0, 1, 0xC4, 0x00, 0x0B, 0x84, 10, 0, 0, 2};
    b.insert(b.end(), kDefaultOffer.begin(), kDefaultOffer.end());
    CapaBytes m = {0x12, 0x85, 'P'};
    CapaBytes name = Bytes("PROPFIND");
    m.insert(m.end(), name.begin(), name.end());
    m.push_back(0);
    m.push_back('Q');
    name = Bytes("MKCOL");
    m.insert(m.end(), name.begin(), name.end());
    m.push_back(0);
    b.insert(b.end(), m.begin(), m.end());
    CapaBytes p = {0x08, 0x86, 0x7F};
    name = Bytes("Nokia");
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(0);
    b.insert(b.end(), p.begin(), p.end());
    return b;
  }();
  EXPECT_EQ(Offer(&c), expected);

  // The server form: only what differs from the session's record, and the
  // codes without their names.
  capabilities[0] = defCapability;
  c.pAddressAliases = nullptr;
  c.addressAliasesLen = 0;
  c.MOMR = 4;
  EXPECT_EQ(Offer(&c, TRUE), (CapaBytes{0x02, 0x83, 0x04, 0x03, 0x85, 'P', 'Q', 0x02, 0x86, 0x7F}));
  capabilities[0] = Capabilities{};
  MemFree(aliases);
  MemFree(methods);
  MemFree(pages);
}

TEST_F(WspCapabilityTest, TheAnswerChangesTheSessionsRecord) {
  capabilities[0] = defCapability;
  const CapaBytes answer = [&] {
    CapaBytes b = {
        0x02, 0x82, 0x20,                    // options: resume only
        0x05, 0x80, 0x80, 0xBD, 0x84, 0x00,  // client SDU 1,000,000: kept
        0x03, 0x81, 0x8A, 0x78,              // server SDU 1,400: taken
        0x02, 0x83, 0x03,                    // MOMR 3: taken
        0x02, 0x84, 0x09,                    // MOPR 9: kept
        0x03, 0x88, 0x01, 0x02,              // an identifier of a later version
        0x03, 'X',  'y',  0x00,              // a text identifier
        0x0B, 0x85, 0x50,                    // PROPFIND
    };
    CapaBytes name = Bytes("PROPFIND");
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    // Aliases in both forms.
    CapaBytes a = {0x0F, 0x87, 0x84, 0x00, 10, 0, 0, 1, 0xC4, 0x00, 0x0B, 0x84, 10, 0, 0, 2};
    b.insert(b.end(), a.begin(), a.end());
    return b;
  }();
  Capabilities got = Answer(answer);
  EXPECT_EQ(got.protocolOptions, 0x20);
  EXPECT_EQ(got.clientSDUSize, 344250u);
  EXPECT_EQ(got.serverSDUSize, 1400u);
  EXPECT_EQ(got.MOMR, 3);
  EXPECT_EQ(got.MOPR, 1);
  ASSERT_NE(got.pExtendedMethod, nullptr);
  EXPECT_STREQ(got.pExtendedMethod, "PROPFIND P ");
  EXPECT_EQ(got.extendedMethodLen, 11u);
  ASSERT_NE(got.pAddressAliases, nullptr);
  EXPECT_STREQ(got.pAddressAliases, "10.0.0.1:9201 10.0.0.2:2948");
  EXPECT_EQ(capabilities[0].pExtendedMethod, got.pExtendedMethod);  // in place

  // A later answer replaces the texts (the old ones are freed: no leak at
  // the end) and an empty list leaves none.
  got = Answer({0x04, 0x86, 0x02, 'A', 0x00, 0x01, 0x85});
  EXPECT_STREQ(got.pHeaderCodePage, "A \x02 ");
  EXPECT_EQ(got.pExtendedMethod, nullptr);
  EXPECT_EQ(got.extendedMethodLen, 0u);
  EXPECT_STREQ(got.pAddressAliases, "10.0.0.1:9201 10.0.0.2:2948");
  // Client SDU 1,400 is taken too.
  EXPECT_EQ(Answer({0x03, 0x80, 0x8A, 0x78}).clientSDUSize, 1400u);
}

TEST_F(WspCapabilityTest, CutOrMalformedAnswersAreReadWithinTheirBounds) {
  const CapaBytes answer = {0x02, 0x82, 0x20, 0x03, 0x81, 0x8A, 0x78, 0x05, 0x85, 0x50, 'P', 'F',
                            0x00, 0x09, 0x87, 0xC4, 0x00, 0x0B, 0x84, 10,   0,    0,    2};
  for (size_t n = 0; n <= answer.size(); ++n) {
    SCOPED_TRACE(n);
    ClearCapability(0);
    capabilities[0] = defCapability;
    Capabilities got = Answer(CapaBytes(answer.begin(), answer.begin() + n));
    // What arrived whole is applied, nothing else.
    EXPECT_EQ(got.protocolOptions, n >= 3 ? 0x20 : 0xF0);
    EXPECT_EQ(got.serverSDUSize, n >= 7 ? 1400u : 0x57000u);
    EXPECT_EQ(got.extendedMethodLen != 0, n >= 13);
    EXPECT_EQ(got.addressAliasesLen != 0, n >= answer.size());
  }
  ClearCapability(0);
  capabilities[0] = defCapability;
  const CapaBytes malformed[] = {
      {0x04, 0x85, 0x50, 'P', 'F'},          // a name without its NUL
      {0x02, 0x85, 0x50},                    // a code without a name
      {0x05, 0x87, 0xC4, 0x00, 0x0B, 0x84},  // an address past its capability
      {0x04, 0x80, 0x81, 0x80, 0x80},        // a uintvar that does not end
      {0x03, 0x83, 0x02, 0x02},              // a value longer than its uintvar
      {0x81, 0x80, 0x80, 0x80, 0x80, 0x80},  // a length that does not end
  };
  for (const CapaBytes& b : malformed) {
    Capabilities got = Answer(b);
    EXPECT_EQ(got.pExtendedMethod, nullptr) << b.size();
    EXPECT_EQ(got.pAddressAliases, nullptr) << b.size();
    EXPECT_EQ(got.clientSDUSize, 344250u);
    EXPECT_EQ(got.MOMR, 6);
  }
  // Aliases of another bearer or shorter than IPv4 are skipped.
  Capabilities got = Answer({0x0C, 0x87, 0x82, 0x03, 0x12, 0x34, 0x84, 0x05, 1, 2, 3, 4, 0x01});
  EXPECT_EQ(got.pAddressAliases, nullptr);
  EXPECT_EQ(WspLDecodeCapability(2, FALSE, answer.data(), 3).MOMR, 0);
}

// The counts are single octets: under a default raised above 127 an
// answer of 150 is a count, not the start of a longer number.
TEST_F(WspCapabilityTest, CountsOfTheAnswerAreSingleOctets) {
  Capabilities raised = defCapability;
  raised.MOMR = 200;
  raised.MOPR = 200;
  WspSSetDefCapability(&raised);
  capabilities[0] = defCapability;
  Capabilities got = Answer({0x02, 0x83, 0x96, 0x02, 0x84, 0x81});
  EXPECT_EQ(got.MOMR, 150);
  EXPECT_EQ(got.MOPR, 129);
  got = Answer({0x02, 0x83, 0xC8});  // not below the default: kept
  EXPECT_EQ(got.MOMR, 150);
  WspLSetDefaultCapability();
}

TEST_F(WspCapabilityTest, ClearingFreesTheTextsAndKeepsTheValues) {
  Capabilities& c = capabilities[1];
  c = defCapability;
  c.MOMR = 2;
  c.pAddressAliases = Own("1.2.3.4:5", &c.addressAliasesLen);
  c.pExtendedMethod = Own("A B ", &c.extendedMethodLen);
  ClearCapability(1);
  EXPECT_EQ(c.addressAliasesLen, 0u);
  EXPECT_EQ(c.pAddressAliases, nullptr);
  EXPECT_EQ(c.extendedMethodLen, 0u);
  EXPECT_EQ(c.MOMR, 2);
  EXPECT_EQ(c.clientSDUSize, 344250u);
  ClearCapability(2);  // no such record
}

TEST_F(WspCapabilityTest, TheDefaultIsCopiedOutAndTakenOver) {
  Capabilities replacement = defCapability;
  replacement.MOMR = 3;
  replacement.pExtendedMethod = Own("PROPFIND P ", &replacement.extendedMethodLen);
  WspSSetDefCapability(&replacement);
  EXPECT_EQ(defCapability.MOMR, 3);
  EXPECT_EQ(defCapability.pExtendedMethod, replacement.pExtendedMethod);

  Capabilities* copy = WspSGetDefCapability();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->MOMR, 3);
  ASSERT_NE(copy->pExtendedMethod, nullptr);
  EXPECT_NE(copy->pExtendedMethod, defCapability.pExtendedMethod);
  EXPECT_STREQ(copy->pExtendedMethod, "PROPFIND P ");
  EXPECT_EQ(copy->pAddressAliases, nullptr);
  MemFree(copy->pExtendedMethod);
  MemFree(copy);

  // Out of memory for the record or for one of its texts: nothing.
  for (int n = 1; n <= 2; ++n) {
    MemTestFailAllocation(n);
    EXPECT_EQ(WspSGetDefCapability(), nullptr) << n;
    MemTestFailAllocation(0);
  }
  // Setting the defaults again frees the default's texts.
  WspLSetDefaultCapability();
  EXPECT_EQ(defCapability.pExtendedMethod, nullptr);
  EXPECT_EQ(defCapability.MOMR, 6);
}

TEST_F(WspCapabilityTest, NoOfferWithoutARecordOrMemory) {
  Capabilities c = defCapability;
  EXPECT_EQ(WspLEncodeCapability(2, FALSE, &c).data, nullptr);
  EXPECT_EQ(WspLEncodeCapability(0, FALSE, nullptr).data, nullptr);
  MemTestFailAllocation(1);
  EXPECT_EQ(WspLEncodeCapability(0, FALSE, &c).data, nullptr);
}

}  // namespace
