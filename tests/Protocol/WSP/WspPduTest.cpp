// The session layer's wire helpers byte for byte: uintvars (both ways, and
// the cursor forms with malformed input), PDU placement in the send pool,
// address strings both ways and the redirect address list.
#include <cstring>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "WapTestEnv.h"
#include "WspPdu.h"

using namespace waptest;

namespace {

using Bytes = std::vector<UINT8>;

struct UintvarCase {
  UINT32 value;
  Bytes wire;
};

TEST(WspUintvar, EncodesEachRangeAndDecodesBack) {
  const UintvarCase cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x200000, {0x81, 0x80, 0x80, 0x00}},
      {0x8FFFFFF, {0xC7, 0xFF, 0xFF, 0x7F}},
      {0x9000000, {0x80, 0xC8, 0x80, 0x80, 0x00}},
      {0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const UintvarCase& c : cases) {
    EncodedData e = WspLEncodeUintvar(c.value);
    EXPECT_EQ(Bytes(e.data, e.data + e.length), c.wire) << c.value;
    EXPECT_EQ(WspLDecodeUintvar(e.length, e.data), c.value) << c.value;

    // The cursor forms read it out of the middle of a PDU.
    Bytes pdu = {0x40};
    pdu.insert(pdu.end(), c.wire.begin(), c.wire.end());
    pdu.push_back(0xAA);
    UINT32 cur = 1;
    EXPECT_EQ(WspLRetriveUintvarNDecode(pdu.data(), &cur), c.value) << c.value;
    EXPECT_EQ(cur, 1 + c.wire.size());
    cur = 1;
    UINT32 v = 0;
    EXPECT_TRUE(WspLRetriveUintvarBounded(pdu.data(), pdu.size(), &cur, &v)) << c.value;
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(cur, 1 + c.wire.size());
  }
}

TEST(WspUintvar, MalformedUintvarsAreNotReadPastTheirLimits) {
  // Runs past the received data.
  const UINT8 cut[] = {0x05, 0x81, 0x80};
  UINT32 cur = 1, v = 77;
  EXPECT_FALSE(WspLRetriveUintvarBounded(cut, sizeof cut, &cur, &v));
  EXPECT_EQ(cur, 1u);
  EXPECT_EQ(v, 77u);
  cur = 3;
  EXPECT_FALSE(WspLRetriveUintvarBounded(cut, sizeof cut, &cur, &v));

  // Six octets: longer than any uintvar.
  const UINT8 longer[] = {0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00};
  cur = 0;
  EXPECT_FALSE(WspLRetriveUintvarBounded(longer, sizeof longer, &cur, &v));
  EXPECT_EQ(cur, 0u);
  // The unbounded form stops after five octets.
  cur = 0;
  EXPECT_EQ(WspLRetriveUintvarNDecode(longer, &cur), 0x10000000u);
  EXPECT_EQ(cur, 5u);

  // Lengths the decoding table does not cover give 0.
  EXPECT_EQ(WspLDecodeUintvar(0, longer), 0u);
  EXPECT_EQ(WspLDecodeUintvar(6, longer), 0u);
}

TEST(WspPlacement, PdusEndAtTheEndOfASendBufferAndLargeOnesGoToTheHeap) {
  RunWap([] {
    BOOL memType = FALSE;
    UINT8* a = WspLAllocateMemory(8, &memType);
    TASK_ASSERT(ASSERT_NE(a, nullptr));
    EXPECT_TRUE(memType);
    UINT8* first = gWAPSendBuffersPool.buffer[0].data;
    EXPECT_EQ(a, first + WAP_BUFFER_SIZE - 8);
    EXPECT_EQ(WspLGetStartPointer(first, 8), a);

    UINT8* full = WspLAllocateMemory(WAP_BUFFER_SIZE, &memType);
    EXPECT_EQ(full, gWAPSendBuffersPool.buffer[1].data);
    EXPECT_TRUE(memType);
    EXPECT_NE(WspLAllocateMemory(1, &memType), nullptr);
    // The pool is used up: no heap fallback for a small PDU.
    EXPECT_EQ(WspLAllocateMemory(1, &memType), nullptr);

    UINT8* big = WspLAllocateMemory(WAP_BUFFER_SIZE + 1, &memType);
    TASK_ASSERT(ASSERT_NE(big, nullptr));
    EXPECT_FALSE(memType);
    std::memset(big, 0x5A, WAP_BUFFER_SIZE + 1);
    MemFree(big);

    // The PDU pointer frees its buffer.
    WapFreeBuffer(a, &gWAPSendBuffersPool);
    EXPECT_EQ(WspLAllocateMemory(8, &memType), a);
    EXPECT_EQ(WspLAllocateMemory(0, &memType), nullptr);
  });
}

struct IpCase {
  const char* text;
  IPV4Addr addr;  // 0 with port 0: refused
  Port port;
};

TEST(WspAddress, Ipv4TextsConvertBothWaysAndBadOnesGiveAZeroSocket) {
  RunWap([] {
    const IpCase cases[] = {
        {"10.1.2.3:9201", 0x0A010203, 9201},
        {"255.255.255.255:65535", 0xFFFFFFFF, 65535},
        {"0.0.0.0:1", 0, 1},
        {"10.1.2.3", 0, 0},         // no port
        {"10.1.2.3:", 0, 0},        // empty port
        {"10.1.2.3:65536", 0, 0},   // port too large
        {"10.1.2:80", 0, 0},        // three fields
        {"10.1.2.300:80", 0, 0},    // field too large
        {"10.1.2.00003:80", 0, 0},  // field of five characters
        {"10.x.2.3:80", 0, 0},
    };
    for (const IpCase& c : cases) {
      Socket s = WspLGetAddrPort(c.text);
      EXPECT_EQ(s.address.ipv4, c.addr) << c.text;
      EXPECT_EQ(s.port, c.port) << c.text;
      EXPECT_EQ(s.type, ANY_ANY_IPV4) << c.text;
      if (c.port == 0) continue;
      char* back = WspLMakeAddress(&s);
      TASK_ASSERT(ASSERT_NE(back, nullptr));
      EXPECT_STREQ(back, c.text);
      MemFree(back);
    }
    // Fields of four characters are read with their leading zeros; the
    // socket gives the address back without them.
    Socket s = WspLGetAddrPort("010.0001.2.0003:9201");
    EXPECT_EQ(s.type, ANY_ANY_IPV4);
    EXPECT_EQ(s.address.ipv4, 0x0A010203u);
    EXPECT_EQ(s.port, 9201);
    s = WspLGetAddrPort("10.1.2.0256:80");  // four characters, too large
    EXPECT_EQ(s.address.ipv4, 0u);
    EXPECT_EQ(s.port, 0);
  });
}

TEST(WspAddress, MsisdnTextsConvertBothWays) {
  RunWap([] {
    Socket s = WspLGetMSISDNPort("0123456789:2948");
    EXPECT_EQ(s.type, GSM_SMS_MSISDN);
    EXPECT_STREQ(reinterpret_cast<char*>(s.address.msisdn), "0123456789");
    EXPECT_EQ(s.port, 2948);
    char* back = WspLMakeMSISDNAddress(&s);
    TASK_ASSERT(ASSERT_NE(back, nullptr));
    EXPECT_STREQ(back, "0123456789:2948");
    MemFree(back);

    // A number of 42 digits fits the field; 43 do not.
    std::string n42(42, '7');
    s = WspLGetMSISDNPort((n42 + ":1").c_str());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.address.msisdn)), n42);
    s = WspLGetMSISDNPort((n42 + "7:1").c_str());
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.address.msisdn[0], 0);
    s = WspLGetMSISDNPort("0123456789");
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.address.msisdn[0], 0);
  });
}

TEST(WspAddress, SendAddressFollowsTheBearerType) {
  RunWap([] {
    Socket server, client;
    // MSISDN bearers give GSM_SMS_MSISDN sockets whatever was asked.
    for (int t : {2, 3, 4, 5, 16, 19, 20, 24}) {
      EXPECT_EQ(WspLMakeSendAddress(&server, "0123456789:2948", &client, "555:9200",
                                    static_cast<ProtoNBA>(t)),
                WSP_RESULT_NO_ERROR)
          << t;
      EXPECT_EQ(server.type, GSM_SMS_MSISDN) << t;
      EXPECT_STREQ(reinterpret_cast<char*>(server.address.msisdn), "0123456789");
      EXPECT_EQ(client.port, 9200) << t;
    }
    for (int t : {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 21, 25}) {
      EXPECT_EQ(WspLMakeSendAddress(&server, "10.1.2.3:9201", &client, "127.0.0.1:9200",
                                    static_cast<ProtoNBA>(t)),
                WSP_RESULT_NO_ERROR)
          << t;
      EXPECT_EQ(server.address.ipv4, 0x0A010203u) << t;
      EXPECT_EQ(client.address.ipv4, 0x7F000001u) << t;
      EXPECT_EQ(client.port, 9200) << t;
    }
    for (int t : {1, 22, 23, 26, 27, 28, 200})
      EXPECT_EQ(WspLMakeSendAddress(&server, "10.1.2.3:9201", &client, "127.0.0.1:9200",
                                    static_cast<ProtoNBA>(t)),
                WSP_RESULT_NOT_SUITABLE)
          << t;
  });
}

TEST(WspAddress, RedirectListsDecodeAndMalformedOnesAreRefused) {
  RunWap([] {
    const UINT8 one[] = {0x84, 0x00, 0x23, 0xF1, 0x0A, 0x00, 0x00, 0x01};
    char* text = WspLDecodeAddr(one, sizeof one);
    TASK_ASSERT(ASSERT_NE(text, nullptr));
    EXPECT_STREQ(text, "10.0.0.1:9201");
    MemFree(text);

    // Flags in the length octet are not looked at; a longer address keeps
    // its first four octets; the list grows past its first block.
    Bytes list;
    std::string expected;
    for (int i = 0; i < 20; ++i) {
      Bytes e = {0xC6, 0x00, 0x00, static_cast<UINT8>(80 + i), 192, 168, 1, static_cast<UINT8>(i),
                 0xEE, 0xEE};
      list.insert(list.end(), e.begin(), e.end());
      if (i != 0) expected += " ;";
      expected += "192.168.1." + std::to_string(i) + ":" + std::to_string(80 + i);
    }
    text = WspLDecodeAddr(list.data(), list.size());
    TASK_ASSERT(ASSERT_NE(text, nullptr));
    EXPECT_EQ(std::string(text), expected);
    MemFree(text);

    text = WspLDecodeAddr(nullptr, 0);
    TASK_ASSERT(ASSERT_NE(text, nullptr));
    EXPECT_STREQ(text, "");
    MemFree(text);

    // An entry that runs past the data, and one too short for IPv4.
    EXPECT_EQ(WspLDecodeAddr(one, sizeof one - 1), nullptr);
    const UINT8 twoCut[] = {0x84, 0x00, 0x23, 0xF1, 0x0A, 0x00, 0x00, 0x01, 0x84, 0x00};
    EXPECT_EQ(WspLDecodeAddr(twoCut, sizeof twoCut), nullptr);
    const UINT8 shortAddr[] = {0x02, 0x00, 0x23, 0xF1, 0x0A, 0x00};
    EXPECT_EQ(WspLDecodeAddr(shortAddr, sizeof shortAddr), nullptr);
  });
}

}  // namespace
