// The PDUs the session layer sends, byte for byte and where they are
// placed (the end of a send-pool buffer, or the heap above one buffer),
// and the multipart body codec both ways, with bodies cut short or altered
// at every length refused without reading outside them.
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

using PduBytes = std::vector<UINT8>;

class WspPduBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    WspLInitialize();
    baseline_ = Live();
  }
  void TearDown() override {
    if (!HasFatalFailure()) {
      EXPECT_EQ(Live(), baseline_) << "heap blocks left";
    }
  }
  static int Live() {
    return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  }
  // The PDU's bytes; it is freed where it was placed.
  static PduBytes Take(EncodedPData pdu) {
    if (pdu.data == nullptr) return {};
    PduBytes b(pdu.data, pdu.data + pdu.length);
    Release(pdu);
    return b;
  }
  static void Release(EncodedPData pdu) {
    if (pdu.length <= static_cast<UINT32>(WAP_BUFFER_SIZE))
      WapFreeBuffer(pdu.data, &gWAPSendBuffersPool);
    else
      MemFree(pdu.data);
  }
  static PduBytes Text(const std::string& s) { return PduBytes(s.begin(), s.end()); }
  static PduBytes Cat(std::initializer_list<PduBytes> parts) {
    PduBytes all;
    for (const PduBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  int baseline_ = 0;
};

TEST_F(WspPduBuildTest, SessionPdusCarryTheServersSessionId) {
  sessionState[1].sessionId = 0x81;  // two uintvar octets
  EncodedPData suspend = WspLMakeSuspendPDU(1);
  ASSERT_NE(suspend.data, nullptr);
  // At the end of the first send buffer.
  EXPECT_EQ(suspend.data, gWAPSendBuffersPool.buffer[0].data + WAP_BUFFER_SIZE - 3);
  EXPECT_EQ(Take(suspend), (PduBytes{0x08, 0x81, 0x01}));
  EXPECT_EQ(Take(WspLEncodeDisconnectPDU(1)), (PduBytes{0x05, 0x81, 0x01}));
  EXPECT_EQ(Take(WspLMakeResumePDU(1, nullptr)), (PduBytes{0x09, 0x81, 0x01, 0x00}));
  EXPECT_EQ(Take(WspLMakeResumePDU(1, "Accept: text/plain\r\nProfile: http://p/x")),
            Cat({{0x09, 0x81, 0x01, 0x00, 0x80, 0x83, 0xB5}, Text("http://p/x"), {0x00}}));

  sessionState[0].sessionId = 0;
  EXPECT_EQ(Take(WspLMakeSuspendPDU(0)), (PduBytes{0x08, 0x00}));
  EXPECT_EQ(WspLMakeSuspendPDU(2).data, nullptr);
  EXPECT_EQ(WspLEncodeDisconnectPDU(2).data, nullptr);
  EXPECT_EQ(WspLMakeResumePDU(2, nullptr).data, nullptr);
}

TEST_F(WspPduBuildTest, SessionPdusNeedAFreeSendBuffer) {
  UINT8* held[WAP_BUFFER_COUNT];
  for (UINT8*& b : held) b = WapAllocateBuffer(&gWAPSendBuffersPool);
  EXPECT_EQ(WspLMakeSuspendPDU(0).data, nullptr);
  EXPECT_EQ(WspLEncodeDisconnectPDU(0).data, nullptr);
  EXPECT_EQ(WspLMakeResumePDU(0, "Accept: text/plain").data, nullptr);  // headers freed
  WapFreeBuffer(held[1], &gWAPSendBuffersPool);
  EncodedPData pdu = WspLMakeSuspendPDU(0);
  EXPECT_EQ(pdu.data, held[1] + WAP_BUFFER_SIZE - 2);
  Release(pdu);
  WapFreeBuffer(held[0], &gWAPSendBuffersPool);
  WapFreeBuffer(held[2], &gWAPSendBuffersPool);
}

struct WspMethodCase {
  const char* name;
  UINT8 method;
  const char* headers;
  const char* body;  // NULL: none given
  BOOL fTId;
  PduBytes wire;
};

TEST_F(WspPduBuildTest, MethodRequestsAreLaidOutByTheirKind) {
  const PduBytes uri = Text("/a.wml");
  const WspMethodCase cases[] = {
      {"get", METHOD_GET, nullptr, nullptr, FALSE, Cat({{0x40, 0x06}, uri})},
      {"get with a tid", METHOD_GET, "", nullptr, TRUE, Cat({{0x21, 0x40, 0x06}, uri})},
      {"head with headers", METHOD_HEAD, "Accept: text/plain", nullptr, FALSE,
       Cat({{0x42, 0x06}, uri, {0x80, 0x83}})},
      // Without a body the request carries none, even when it is given.
      {"delete ignores a body", METHOD_DELETE, nullptr, "xy", FALSE, Cat({{0x43, 0x06}, uri})},
      {"options", METHOD_OPTIONS, nullptr, nullptr, FALSE, Cat({{0x41, 0x06}, uri})},
      {"trace", METHOD_TRACE, nullptr, nullptr, FALSE, Cat({{0x44, 0x06}, uri})},
      // The content type goes first without its field code.
      {"post", METHOD_POST, "Accept: text/plain\r\nContent-Type: text/plain", "ab", FALSE,
       Cat({{0x60, 0x06, 0x03}, uri, {0x83, 0x80, 0x83, 'a', 'b'}})},
      {"post without a body", METHOD_POST, "Content-Type: text/plain", nullptr, TRUE,
       Cat({{0x21, 0x60, 0x06, 0x01}, uri, {0x83}})},
      {"put", METHOD_PUT, nullptr, "z", FALSE, Cat({{0x61, 0x06, 0x00}, uri, {'z'}})},
  };
  for (const WspMethodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const UINT8* body = reinterpret_cast<const UINT8*>(c.body);
    const UINT32 bodyLen = c.body != nullptr ? static_cast<UINT32>(std::strlen(c.body)) : 0;
    EXPECT_EQ(
        Take(WspLEncodeMethodPDU(c.method, c.headers, "/a.wml", body, bodyLen, 0x21, c.fTId, 0x10)),
        c.wire);
  }
  // A body given with length 0 adds nothing; a missing URI is an empty one.
  EXPECT_EQ(Take(WspLEncodeMethodPDU(METHOD_POST, nullptr, nullptr,
                                     reinterpret_cast<const UINT8*>("q"), 0, 0, FALSE, 0)),
            (PduBytes{0x60, 0x00, 0x00}));
  for (UINT8 other : {0x00, 0x04, 0x45, 0x5F, 0x62, 0xFF})
    EXPECT_EQ(WspLEncodeMethodPDU(other, nullptr, "/", nullptr, 0, 0, FALSE, 0).data, nullptr)
        << static_cast<int>(other);
}

TEST_F(WspPduBuildTest, AMethodOfOneBufferStaysInThePoolAndALargerOneGoesToTheHeap) {
  // 0x40, a two-octet URI length and the URI: exactly one buffer.
  const std::string fits(WAP_BUFFER_SIZE - 3, 'u');
  EncodedPData pdu =
      WspLEncodeMethodPDU(METHOD_GET, nullptr, fits.c_str(), nullptr, 0, 0, FALSE, 0);
  ASSERT_NE(pdu.data, nullptr);
  EXPECT_EQ(pdu.length, static_cast<UINT32>(WAP_BUFFER_SIZE));
  EXPECT_EQ(pdu.data, gWAPSendBuffersPool.buffer[0].data);
  EXPECT_EQ(PduBytes(pdu.data, pdu.data + 3), (PduBytes{0x40, 0x8A, 0x43}));
  Release(pdu);

  std::string body(2000, 'b');
  pdu = WspLEncodeMethodPDU(METHOD_POST, "Content-Type: text/plain", "/",
                            reinterpret_cast<const UINT8*>(body.data()), 2000, 0, FALSE, 0);
  ASSERT_NE(pdu.data, nullptr);
  EXPECT_EQ(pdu.length, 5u + 2000u);
  EXPECT_EQ(PduBytes(pdu.data, pdu.data + 5), (PduBytes{0x60, 0x01, 0x01, '/', 0x83}));
  EXPECT_EQ(gWAPSendBuffersPool.buffer[0].state, FREE);  // not a pool PDU
  Release(pdu);

  // No place for the PDU.
  std::string big(WAP_BUFFER_SIZE, 'u');
  MemTestFailAllocation(1);
  EXPECT_EQ(WspLEncodeMethodPDU(METHOD_GET, nullptr, big.c_str(), nullptr, 0, 0, FALSE, 0).data,
            nullptr);
}

TEST_F(WspPduBuildTest, AReplyCarriesItsStatusHeadersAndBodyAndTakesTheBody) {
  auto* data = static_cast<UINT8*>(MemAlloc(2));
  data[0] = 'h';
  data[1] = 'i';
  EXPECT_EQ(Take(WspLEncodeMethodReplyPDU(0x20, "Content-Type: text/plain", data, 2, 0, FALSE)),
            (PduBytes{0x04, 0x20, 0x01, 0x83, 'h', 'i'}));
  EXPECT_EQ(Take(WspLEncodeMethodReplyPDU(0x44, nullptr, nullptr, 0, 7, TRUE)),
            (PduBytes{0x07, 0x04, 0x44, 0x00}));
  // No place: the body is freed all the same.
  UINT8* held[WAP_BUFFER_COUNT];
  for (UINT8*& b : held) b = WapAllocateBuffer(&gWAPSendBuffersPool);
  data = static_cast<UINT8*>(MemAlloc(1));
  EXPECT_EQ(WspLEncodeMethodReplyPDU(0x20, nullptr, data, 1, 0, FALSE).data, nullptr);
  for (UINT8* b : held) WapFreeBuffer(b, &gWAPSendBuffersPool);
}

// ---- Multipart --------------------------------------------------------------

class WspMultipartTest : public WspPduBuildTest {
 protected:
  // A list of parts the test owns (texts and data point at test storage).
  struct BodyPart {
    std::string headers;
    std::string data;
  };
  std::vector<MultipartEntry> Chain(const std::vector<BodyPart>& parts) {
    std::vector<MultipartEntry> list(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      list[i].headers = const_cast<char*>(parts[i].headers.c_str());
      list[i].pData = reinterpret_cast<UINT8*>(const_cast<char*>(parts[i].data.data()));
      list[i].dataLen = static_cast<UINT32>(parts[i].data.size());
      list[i].pNext = i + 1 < parts.size() ? &list[i + 1] : nullptr;
    }
    return list;
  }
  static PduBytes Encode(const MultipartEntry* first) {
    UINT32 len = 0;
    UINT8* block = WspSEncodeMultipart(first, &len);
    if (block == nullptr) return {};
    PduBytes b(block, block + len);
    MemFree(block);
    return b;
  }
  // Decodes from a heap block of exactly the body's size, so a read past
  // its end is caught.
  static MultipartEntry* Decode(const PduBytes& b) {
    std::unique_ptr<UINT8[]> exact(new UINT8[b.empty() ? 1 : b.size()]);
    if (!b.empty()) std::memcpy(exact.get(), b.data(), b.size());
    return WspSDecodeMultipart(exact.get(), static_cast<UINT32>(b.size()));
  }
  static std::vector<BodyPart> Parts(MultipartEntry* first) {
    std::vector<BodyPart> out;
    while (first != nullptr) {
      BodyPart p;
      if (first->headers != nullptr) p.headers = first->headers;
      if (first->dataLen != 0) {
        EXPECT_NE(first->pData, nullptr);
        p.data.assign(reinterpret_cast<char*>(first->pData), first->dataLen);
      } else {
        EXPECT_EQ(first->pData, nullptr);
      }
      out.push_back(p);
      MultipartEntry* next = first->pNext;
      if (first->headers != nullptr) MemFree(first->headers);
      if (first->pData != nullptr) MemFree(first->pData);
      MemFree(first);
      first = next;
    }
    return out;
  }
};

TEST_F(WspMultipartTest, PartsEncodeWithTheirLengthsAndDecodeBack) {
  const std::vector<BodyPart> parts = {
      {"Content-Type: text/plain\r\nContent-Language: en", "hello"},
      {"Content-Type: image/gif", ""},
  };
  std::vector<MultipartEntry> list = Chain(parts);
  const PduBytes wire = Encode(list.data());
  EXPECT_EQ(wire, Cat({{0x02, 0x03, 0x05, 0x83, 0x8C, 0x99}, Text("hello"), {0x01, 0x00, 0x9D}}));

  std::vector<BodyPart> back = Parts(Decode(wire));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].headers, "Content-Type: text/plain\r\nContent-Language: English\r\n");
  EXPECT_EQ(back[0].data, "hello");
  EXPECT_EQ(back[1].headers, "Content-Type: image/gif\r\n");
  EXPECT_EQ(back[1].data, "");

  // No parts: an encoding of one octet that decodes to no list.
  EXPECT_EQ(Encode(nullptr), (PduBytes{0x00}));
  EXPECT_EQ(Decode({0x00}), nullptr);
  // A part without headers.
  std::vector<BodyPart> bare = Parts(Decode({0x01, 0x00, 0x02, 'o', 'k'}));
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].headers, "");
  EXPECT_EQ(bare[0].data, "ok");
}

TEST_F(WspMultipartTest, EightPartsEncodeAndANinthIsRefused) {
  std::vector<BodyPart> parts(9, BodyPart{"Content-Type: text/plain", "d"});
  std::vector<MultipartEntry> list = Chain(parts);
  list[7].pNext = nullptr;
  PduBytes eight = Encode(list.data());
  ASSERT_EQ(eight.size(), 1u + 8u * 4u);
  EXPECT_EQ(eight[0], 0x08);
  EXPECT_EQ(Parts(Decode(eight)).size(), 8u);
  list[7].pNext = &list[8];
  UINT32 len = 77;
  EXPECT_EQ(WspSEncodeMultipart(list.data(), &len), nullptr);
  EXPECT_EQ(len, 0u);
}

TEST_F(WspMultipartTest, CutOrAlteredBodiesAreRefusedWithoutLeaks) {
  const std::vector<BodyPart> parts = {{"Content-Type: text/plain", "abc"},
                                       {"Content-Type: text/html; charset=utf-8", "<p/>"}};
  std::vector<MultipartEntry> list = Chain(parts);
  const PduBytes wire = Encode(list.data());
  ASSERT_FALSE(wire.empty());
  for (size_t n = 0; n < wire.size(); ++n)
    EXPECT_EQ(Decode(PduBytes(wire.begin(), wire.begin() + n)), nullptr) << n;

  // A headers length or a data length beyond the body; a count of parts the
  // body does not hold; a uintvar that never ends; headers that do not
  // decode (a field code above the known ones).
  const PduBytes altered[] = {
      {0x01, 0x05, 0x00, 0x83},       {0x01, 0x01, 0x04, 0x83, 'a', 'b', 'c'},
      {0x03, 0x01, 0x01, 0x83, 'a'},  {0x01, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00},
      {0x01, 0x02, 0x00, 0x83, 0xFF}, {0x81},
  };
  for (const PduBytes& b : altered) EXPECT_EQ(Decode(b), nullptr) << b.size();
  EXPECT_EQ(WspSDecodeMultipart(nullptr, 4), nullptr);
}

TEST_F(WspMultipartTest, HeapFailuresGiveNothingAndLeakNothing) {
  const std::vector<BodyPart> parts = {{"Content-Type: text/plain", "abc"}, {"", "de"}};
  std::vector<MultipartEntry> list = Chain(parts);
  const PduBytes wire = Encode(list.data());
  // Every allocation of the decoder in turn: the entries, the header text
  // and the data copies.
  for (int n = 1; n <= 5; ++n) {
    MemTestFailAllocation(n);
    MultipartEntry* got = Decode(wire);
    const bool failed = MemTestPendingFailure() == 0;
    MemTestFailAllocation(0);
    if (failed)
      EXPECT_EQ(got, nullptr) << n;
    else
      EXPECT_EQ(Parts(got).size(), 2u) << n;
  }
  for (int n = 1; n <= 3; ++n) {
    MemTestFailAllocation(n);
    UINT32 len = 0;
    UINT8* block = WspSEncodeMultipart(list.data(), &len);
    MemTestFailAllocation(0);
    if (block != nullptr) MemFree(block);
  }
}

}  // namespace
