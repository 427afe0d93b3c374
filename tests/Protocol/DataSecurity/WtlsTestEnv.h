// Shared fixture of the WTLS tests: byte-string helpers, a client
// connection on session slot 0 with an empty key information and a started
// handshake digest, and the release of every key, list and shared buffer a
// test leaves in them (the platform-heap check of SecTest then holds).
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "SecTestEnv.h"
#include "WtlsRecord.h"
#include "WtlsSupport.h"

typedef std::vector<UINT8> WtBytes;

inline WtBytes WtCat(std::initializer_list<WtBytes> parts) {
  WtBytes out;
  for (const WtBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// v preceded by its 2-byte length.
inline WtBytes WtNumber2(const WtBytes& v) {
  return WtCat({{static_cast<UINT8>(v.size() >> 8), static_cast<UINT8>(v.size())}, v});
}

inline WtBytes WtOf(const UINT8* p, size_t n) {
  return p == nullptr ? WtBytes() : WtBytes(p, p + n);
}

class WtlsTest : public SecTest {
 protected:
  void SetUp() override {
    SecTest::SetUp();
    memset(&conn_, 0, sizeof conn_);
    memset(aSession, 0, sizeof aSession);
    gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
    ASSERT_NE(gpKeyInfo, nullptr);
    conn_.entity = WTLS_CONNEND_CLIENT;
    conn_.version = 1;
    for (UINT16& s : conn_.aSlidingWindowForHS) s = WTLS_SEQ_NUM_UNUSED;
    UINT32 len = 0;
    SecCrSHA1(nullptr, &len, &conn_.hashCTX, nullptr, 0, SEC_HASH_INIT);
  }
  void TearDown() override {
    for (UINT8** pp : {&conn_.pClntWriteMACSecret, &conn_.pSvrWriteMACSecret})
      WtlsFree(pp, conn_.macSecretSize);
    for (UINT8** pp : {&conn_.pClntWriteEncKey, &conn_.pSvrWriteEncKey})
      WtlsFree(pp, conn_.encKeySize);
    for (UINT8** pp : {&conn_.pClntWriteIV, &conn_.pSvrWriteIV}) WtlsFree(pp, conn_.ivSize);
    WtlsFreeKeyExchangeIds(&conn_.pClntKeyXId);
    WtlsFreePublicKey(&conn_.pPeerPuKey);
    WtlsFreeSharedBuffers();
    WtlsFreeKeyInfo(&gpKeyInfo);
    SecTest::TearDown();
  }
  // Session slot 0 takes a bulk cipher and a MAC algorithm of the tables.
  static void UseCipher(UINT8 bulk, UINT8 mac = WTLS_MAC_SHA) {
    WtlsSetBulkCipher(&aSession[0].securityParam, WtlsFindBulkCipher(bulk));
    WtlsSetMAC(&aSession[0].securityParam, WtlsFindMAC(mac));
  }
  tagWTLSConnectionState conn_;
};
