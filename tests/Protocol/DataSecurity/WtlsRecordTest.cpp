// The WTLS record layer against records protected here with libcrypto's
// 3DES-CBC and HMAC-SHA1: MAC, padding and per-record IV of sent records,
// key refresh, sequence numbers of alerts, the send buffer, decryption and
// its failures, duplicate detection and the alert checksum.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <vector>

#include "WtlsAlert.h"
#include "WtlsKeys.h"
#include "WtlsTestEnv.h"

namespace {

// HMAC-SHA1 over sequence number, record type, length and plaintext, then
// padding to the 8-byte block, then 3DES-CBC under iv XOR sequence number.
WtBytes WrProtect(const WtBytes& key, const WtBytes& iv, const WtBytes& macKey, UINT16 seq,
                  UINT8 type, const WtBytes& plain, int forcePad = -1) {
  // The length here is that of the plaintext, before MAC and padding. For 20 bytes in record 7 of
  // type 0x64 the prefix is 00 07 64 00 14.
  WtBytes macIn = {static_cast<UINT8>(seq >> 8), static_cast<UINT8>(seq), type,
                   static_cast<UINT8>(plain.size() >> 8), static_cast<UINT8>(plain.size())};
  macIn.insert(macIn.end(), plain.begin(), plain.end());
  UINT8 mac[20];
  unsigned int macLen = 0;
  HMAC(EVP_sha1(), macKey.data(), static_cast<int>(macKey.size()), macIn.data(), macIn.size(), mac,
       &macLen);
  WtBytes in = plain;
  in.insert(in.end(), mac, mac + 20);
  // The count byte is part of what must fill whole blocks. With 20 bytes of data, 20 + 20 + 1 = 41
  // leaves 1 over, so pad is 7; with 3 bytes the sum is 24 and pad is 0, leaving only the count
  // byte.
  size_t pad = (8 - (in.size() + 1) % 8) % 8;
  in.insert(in.end(), pad + 1, static_cast<UINT8>(pad));
  // Only the last byte changes, after the MAC is made and before encryption, so the receiver
  // decrypts whole blocks and finds a wrong padding count.
  if (forcePad >= 0) in.back() = static_cast<UINT8>(forcePad);
  WtBytes recIV = iv;
  // The sequence number is repeated along the IV, high byte at even positions and low byte at odd
  // ones. Number 7 therefore changes only bytes 1, 3, 5 and 7.
  for (size_t i = 0; i < recIV.size(); i++)
    recIV[i] ^= static_cast<UINT8>(i % 2 == 0 ? seq >> 8 : seq);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, key.data(), recIV.data());
  // The input already carries the record's own padding and consists of whole blocks, so OpenSSL
  // must add none and one update yields all the output.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  WtBytes out(in.size());
  int n = 0;
  EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

// Byte i goes into lane i mod 4, and lane 0 is the most significant byte. Lanes that a short tail
// does not reach keep their value, which equals padding with zeros.
UINT32 WrChecksum(const WtBytes& b) {
  UINT8 s[4] = {};
  for (size_t i = 0; i < b.size(); i++) s[i % 4] ^= b[i];
  return (UINT32(s[0]) << 24) | (UINT32(s[1]) << 16) | (UINT32(s[2]) << 8) | s[3];
}

class WtlsRecordTest : public WtlsTest {
 protected:
  void SetUp() override {
    WtlsTest::SetUp();
    for (UINT32 i = 0; i < WTLS_RANDOM_SIZE; i++) {
      conn_.aClntRandom[i] = static_cast<UINT8>(3 * i);
      conn_.aSvrRandom[i] = static_cast<UINT8>(0xF0 - i);
    }
    for (UINT32 i = 0; i < WTLS_MASTER_SECRET_SIZE; i++)
      aSession[0].securityParam.aMasterSecret[i] = static_cast<UINT8>(i * 7);
    UseCipher(WTLS_BULK_3DES_CBC_EDE);
    // Block 0 of a full handshake would need a server key, which this fixture does not set. An
    // abbreviated one uses the stored master secret.
    conn_.handshakeType = WTLS_HANDSHAKE_ABBREVIATED;
    // An exponent: 2 to the power 5 gives the 32 records that share one set of keys.
    conn_.keyRefresh = 5;
    conn_.currentState = WTLS_STATE_OPEN;
  }
  // A server record protected with the server write keys of its refresh
  // block (32 records).
  WtBytes ServerRecord(UINT16 seq, UINT8 content, const WtBytes& plain, int forcePad = -1) {
    // Rounds the number down to its block, so 40 uses the keys of 32. This writes the server keys
    // into conn_ itself, the ones the decoder reads, so building a record also changes the state
    // that decoding starts from.
    EXPECT_EQ(WimWtlsComputeKeys(static_cast<UINT16>(seq & ~31), FALSE, &conn_),
              WTLS_RESULT_NO_ERROR);
    // 0x40 marks a sequence number and 0x20 a protected record; the content type sits in the low
    // bits. Without 0x80 there is no length field, and the record runs to the end of the datagram.
    UINT8 type = static_cast<UINT8>(0x40 | 0x20 | content);
    WtBytes cipher = WrProtect(WtOf(conn_.pSvrWriteEncKey, 24), WtOf(conn_.pSvrWriteIV, 8),
                               WtOf(conn_.pSvrWriteMACSecret, 20), seq, type, plain, forcePad);
    WtBytes rec = {type, static_cast<UINT8>(seq >> 8), static_cast<UINT8>(seq)};
    rec.insert(rec.end(), cipher.begin(), cipher.end());
    return rec;
  }
  // On success the caller gets the plaintext and must free it. The offset is checked only then,
  // and must have moved past the whole record.
  WTLSResult Decode(const WtBytes& rec, tagWTLSPlaintext** pt,
                    UINT8 content = WTLS_CONTENT_APPLICATION_DATA) {
    auto in = Exact(rec);
    UINT32 offset = 0;
    WTLSResult res = WtlsDecodePDU(pt, &offset, in.get(), static_cast<UINT32>(rec.size()), content,
                                   WTLS_HANDSHAKE_NONE, &conn_);
    if (res == WTLS_RESULT_NO_ERROR) {
      EXPECT_EQ(offset, rec.size());
    }
    return res;
  }
};

TEST_F(WtlsRecordTest, ApplicationDataIsMacedPaddedAndEncryptedUnderThePerRecordIV) {
  conn_.clntWriteSeqNum = 7;
  WtBytes data(20);
  for (int i = 0; i < 20; i++) data[i] = static_cast<UINT8>('a' + i);
  UINT8* rec = nullptr;
  // Holds the plaintext length going in and the length of the finished record coming out, so it
  // has to be set again before each call.
  UINT32 size = 20;
  // Record 7 is not a refresh point: the keys of block 0 serve it.
  ASSERT_EQ(WimWtlsComputeKeys(0, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                            data.data(), 0, &conn_),
            WTLS_RESULT_NO_ERROR);
  // 20 bytes of data + 20 of MAC + 7 padding bytes + their count: 48.
  ASSERT_EQ(size, 3u + 48u);
  WtBytes expected = {0x64, 0x00, 0x07};
  // The MAC covers the type byte with its flag bits, 0x64, not the bare content type.
  WtBytes cipher = WrProtect(WtOf(conn_.pClntWriteEncKey, 24), WtOf(conn_.pClntWriteIV, 8),
                             WtOf(conn_.pClntWriteMACSecret, 20), 7, 0x64, data);
  expected.insert(expected.end(), cipher.begin(), cipher.end());
  EXPECT_EQ(WtOf(rec, size), expected);
  EXPECT_EQ(conn_.clntWriteSeqNum, 8);
  // The entry is picked by the record's number, and the checksum covers the whole record as sent,
  // header included.
  EXPECT_EQ(conn_.aSentPDUChecksum[7], WrChecksum(expected));
  WtlsFree(&rec, size);

  // With the length field, it carries the ciphertext's length.
  size = 3;
  ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                            data.data(), 1, &conn_),
            WTLS_RESULT_NO_ERROR);
  // The length field adds 0x80 to 0x64 and two bytes to the header. Three bytes of data, 20 of MAC
  // and the count byte make exactly 24, so no further padding is needed.
  EXPECT_EQ(rec[0], 0xE4);
  EXPECT_EQ(WtlsNtoHCtoS(rec + 3), 24);
  EXPECT_EQ(size, 5u + 24u);
  WtlsFree(&rec, size);
}

TEST_F(WtlsRecordTest, WriteKeysAreDerivedAgainAtEveryRefreshBlock) {
  WtBytes data = {1, 2, 3};
  // Sets the counter directly and returns the key in place after sending. The order of the calls
  // matters: numbers 1 and 31 are no refresh points and use what number 0 derived.
  auto send = [&](UINT16 seq) {
    conn_.clntWriteSeqNum = seq;
    UINT8* rec = nullptr;
    UINT32 size = 3;
    EXPECT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                              data.data(), 0, &conn_),
              WTLS_RESULT_NO_ERROR);
    WtlsFree(&rec, size);
    return WtOf(conn_.pClntWriteEncKey, 24);
  };
  WtBytes block0 = send(0);
  EXPECT_EQ(send(1), block0);
  EXPECT_EQ(send(31), block0);
  WtBytes block32 = send(32);
  EXPECT_NE(block32, block0);
  EXPECT_EQ(send(33), block32);
  EXPECT_NE(send(64), block32);
  // The numbers end at 65533; the caller is left no record.
  conn_.clntWriteSeqNum = 65534;
  // The pointer starts out non-null, so finding it null afterwards proves that the call cleared
  // it.
  UINT8 stale = 0;
  UINT8* rec = &stale;
  UINT32 size = 3;
  EXPECT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                            data.data(), 0, &conn_),
            WTLS_RESULT_SEQUENCE_NUMBER_EXCEED);
  EXPECT_EQ(rec, nullptr);
}

TEST_F(WtlsRecordTest, AlertsCarryTheirOwnSequenceNumbersAndSomeGoInTheClear) {
  // The expected number and counter go together: critical and fatal alerts use a fixed number and
  // leave the counter at 9, while warnings take 9 from it and move it to 10.
  struct Case {
    UINT8 state;
    UINT8 level;
    UINT8 desc;
    UINT16 seq;
    bool isProtected;
    UINT16 counterAfter;
  } cases[] = {
      {WTLS_STATE_EXCHANGE, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_DECODE_ERROR, 1, false, 9},
      {WTLS_STATE_OPEN, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_NO_CONNECTION, 0xFFFF, false, 9},
      {WTLS_STATE_OPEN, WTLS_ALERTLVL_FATAL, WTLS_ALERTDESC_DECRYPT_ERROR, 0, true, 9},
      {WTLS_STATE_OPEN, WTLS_ALERTLVL_WARNING, WTLS_ALERTDESC_BAD_RECORD_MAC, 9, false, 10},
      {WTLS_STATE_OPEN, WTLS_ALERTLVL_WARNING, WTLS_ALERTDESC_NO_RENEGOTIATION, 9, true, 10},
  };
  for (const Case& c : cases) {
    conn_.currentState = c.state;
    conn_.clntWriteSeqNum = 9;
    // These four bytes must turn up in the alert after level and description, most significant
    // first, as they tell the peer which record the alert answers.
    conn_.lastRcvPDUChecksum = 0x01020304;
    UINT32 size = 0;
    ASSERT_EQ(WtlsGenerateAlert(&size, c.level, c.desc, &conn_), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(WtOf(gaAlertBuf, 6), (WtBytes{c.level, c.desc, 1, 2, 3, 4}));
    UINT8* rec = nullptr;
    ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_ALERT, WTLS_HANDSHAKE_NONE, gaAlertBuf, 0,
                              &conn_),
              WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(WtlsNtoHCtoS(rec + 1), c.seq) << int(c.desc);
    EXPECT_EQ((rec[0] & WTLS_CIPHER_SPEC_PRESENT) != 0, c.isProtected) << int(c.desc);
    EXPECT_EQ(conn_.clntWriteSeqNum, c.counterAfter) << int(c.desc);
    // A clear alert has its six bytes right after the 3-byte header. In a protected one that place
    // holds ciphertext.
    if (!c.isProtected) {
      EXPECT_EQ(WtOf(rec + 3, 6), WtOf(gaAlertBuf, 6));
    }
    WtlsFree(&rec, size);
  }
}

TEST_F(WtlsRecordTest, HandshakeRecordsCollectInTheSendBufferWithoutOverrunningIt) {
  conn_.currentState = WTLS_STATE_CREATING;
  WtBytes hello = {WTLS_HANDSHAKE_CLIENT_HELLO, 0x00, 0x02, 0xAB, 0xCD};
  UINT32 size = static_cast<UINT32>(hello.size());
  UINT8* rec = nullptr;
  ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_CLIENT_HELLO,
                            hello.data(), 1, &conn_),
            WTLS_RESULT_NO_ERROR);
  // A handshake record is not handed to the caller but appended to the shared send buffer. Only
  // its size comes back: 5 header bytes and 5 of message.
  EXPECT_EQ(rec, nullptr);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(gSendBufCount, 10u);
  // 0xC3 has the length and sequence number flags but not 0x20, as the hello goes out unprotected.
  WtBytes expected = {0xC3, 0x00, 0x00, 0x00, 0x05};
  expected.insert(expected.end(), hello.begin(), hello.end());
  EXPECT_EQ(WtOf(gpSendBuf, 10), expected);
  // The message joined the handshake digest.
  SHA_CTX copy = conn_.hashCTX;
  UINT8 digest[20];
  UINT8* pDigest = digest;
  UINT32 len = 0;
  // Finishing closes a digest, so it is done on a copy, and the connection's own can still take
  // later messages.
  SecCrSHA1(&pDigest, &len, &copy, nullptr, 0, SEC_HASH_FINAL);
  UINT8 independent[20];
  unsigned int n = 0;
  // Just the handshake message is hashed, without the 5-byte record header in front of it.
  EVP_Digest(hello.data(), hello.size(), independent, &n, EVP_sha1(), nullptr);
  EXPECT_EQ(WtOf(digest, 20), WtOf(independent, 20));

  // A ChangeCipherSpec follows; a record that would not fit is refused and
  // leaves the buffer as it was.
  UINT8 ccs = 1;
  size = 1;
  ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_CHANGE_CIPHER_SPEC, WTLS_HANDSHAKE_NONE, &ccs,
                            1, &conn_),
            WTLS_RESULT_NO_ERROR);
  // The one-byte message and its 5-byte header add 6 to the 10 already there.
  EXPECT_EQ(gSendBufCount, 16u);
  // With its header and the 16 bytes already collected, this record would need 4101 bytes.
  WtBytes big(4080, 0x11);
  big[0] = WTLS_HANDSHAKE_CERTIFICATE;
  size = static_cast<UINT32>(big.size());
  EXPECT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_CERTIFICATE,
                            big.data(), 1, &conn_),
            WTLS_RESULT_INTERNAL_ERROR);
  EXPECT_EQ(gSendBufCount, 16u);
  // The two accepted records took numbers 0 and 1. The refused one used up none.
  EXPECT_EQ(conn_.clntWriteSeqNum, 2);
}

TEST_F(WtlsRecordTest, ReceivedApplicationDataIsDecryptedCheckedAndWindowed) {
  WtBytes data = {'h', 'e', 'l', 'l', 'o'};
  tagWTLSPlaintext* pt = nullptr;
  ASSERT_EQ(Decode(ServerRecord(3, WTLS_CONTENT_APPLICATION_DATA, data), &pt),
            WTLS_RESULT_NO_ERROR);
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(WtOf(pt->pData, pt->fragSize), data);
  EXPECT_EQ(pt->seqNum, 3);
  WtlsFreePlaintext(&pt);
  EXPECT_EQ(conn_.svrWriteSeqNum, 3);
  EXPECT_EQ(conn_.aSlidingWindow[3], 3);

  // The same number again, and one 32 below the newest, are duplicates.
  EXPECT_EQ(Decode(ServerRecord(3, WTLS_CONTENT_APPLICATION_DATA, data), &pt),
            WTLS_RESULT_DUPLICATE_MESSAGE);
  // Record 40 starts using the read keys of block 32.
  ASSERT_EQ(Decode(ServerRecord(40, WTLS_CONTENT_APPLICATION_DATA, data), &pt),
            WTLS_RESULT_NO_ERROR);
  // Number 40 is rounded down to the start of its block.
  EXPECT_EQ(conn_.keyRefreshSeqNum, 32);
  WtlsFreePlaintext(&pt);
  EXPECT_EQ(Decode(ServerRecord(8, WTLS_CONTENT_APPLICATION_DATA, data), &pt),
            WTLS_RESULT_DUPLICATE_MESSAGE);
  // Number 9 is 31 below the newest, the oldest still accepted. It belongs to block 0, so a late
  // record must be read with the older keys even after block 32 has begun.
  EXPECT_EQ(Decode(ServerRecord(9, WTLS_CONTENT_APPLICATION_DATA, data), &pt),
            WTLS_RESULT_NO_ERROR);
  WtlsFreePlaintext(&pt);
}

TEST_F(WtlsRecordTest, ReceivedRecordFailuresGiveTheirCodes) {
  WtBytes data(11, 0x5A);
  WtBytes tampered = ServerRecord(1, WTLS_CONTENT_APPLICATION_DATA, data);
  // Under CBC this garbles the first block and flips one bit of the second. The padding is in the
  // fourth, as 11 + 20 + 1 = 32, so it stays valid and the MAC is what fails.
  tampered[5] ^= 0x01;  // first ciphertext block: the plaintext changes, the MAC fails
  // In the padding case 12 bytes of data and the MAC make 32, so the right count is 7, and 9 is
  // written over it. The protected records are built while the table is filled, before the loop
  // changes the state.
  struct Case {
    const char* what;
    WtBytes rec;
    UINT8 state;
    WTLSResult expected;
  } cases[] = {
      {"bad mac", tampered, WTLS_STATE_OPEN, WTLS_RESULT_BAD_RECORD_MAC},
      {"padding 9 under an 8-byte block",
       ServerRecord(1, WTLS_CONTENT_APPLICATION_DATA, WtBytes(12, 1), 9), WTLS_STATE_OPEN,
       WTLS_RESULT_DECRYPTION_FAILED},
      {"not whole blocks",
       [&] {
         WtBytes r = ServerRecord(1, WTLS_CONTENT_APPLICATION_DATA, data);
         r.pop_back();
         return r;
       }(),
       WTLS_STATE_OPEN, WTLS_RESULT_DECRYPT_ERROR},
      {"application data in the clear",
       {0x44, 0x00, 0x01, 'x'},
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"no sequence number", {0x24, 'x'}, WTLS_STATE_OPEN, WTLS_RESULT_DECODE_ERROR},
      {"length past the datagram",
       {0xE4, 0x00, 0x01, 0x00, 0x09, 'x'},
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"handshake after the handshake",
       {0x43, 0x00, 0x01, 0x02, 0x00, 0x00},
       WTLS_STATE_OPEN,
       WTLS_RESULT_UNEXPECTED_MESSAGE},
      {"protected before the keys", ServerRecord(1, WTLS_CONTENT_APPLICATION_DATA, data),
       WTLS_STATE_COMMIT2, WTLS_RESULT_DECODE_ERROR},
  };
  for (const Case& c : cases) {
    conn_.currentState = c.state;
    tagWTLSPlaintext* pt = nullptr;
    EXPECT_EQ(Decode(c.rec, &pt), c.expected) << c.what;
    // No failure leaves a plaintext behind, so the loop has nothing to free.
    EXPECT_EQ(pt, nullptr) << c.what;
  }
  // A handshake message is refused once open, whatever the caller expected.
  conn_.currentState = WTLS_STATE_OPEN;
  WtBytes hs = {0xC3, 0x00, 0x02, 0x00, 0x03, 0x02, 0x00, 0x00};
  auto in = Exact(hs);
  UINT32 offset = 0;
  // The code differs from the table's handshake case, where application data was expected: here
  // the caller asks for a handshake message and gets the warning variant.
  EXPECT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 8, WTLS_CONTENT_HANDSHAKE,
                          WTLS_HANDSHAKE_SERVER_HELLO, &conn_),
            WTLS_RESULT_UNEXPECTED_MESSAGE_WARNING);
}

TEST_F(WtlsRecordTest, ClearChangeCipherSpecMakesTheReadStateCurrent) {
  conn_.currentState = WTLS_STATE_COMMIT2;
  // Two records in one datagram: the first has a length field and takes 6 bytes, the second has
  // none and takes the remaining 4.
  WtBytes recs = {0xC1, 0x00, 0x02, 0x00, 0x01, 0x01, 0x41, 0x00, 0x03, 0x01};
  auto in = Exact(recs);
  UINT32 offset = 0;
  ASSERT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 10, WTLS_CONTENT_CHANGE_CIPHER_SPEC,
                          WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(offset, 6u);
  EXPECT_EQ(conn_.securityState, WTLS_SECURITY_CURRENT_READ);
  // Numbers of handshake-phase records are kept in a window of their own, apart from the one for
  // application data.
  EXPECT_EQ(conn_.aSlidingWindowForHS[2], 2);
  EXPECT_EQ(conn_.lastRcvPDUChecksum, WrChecksum(WtBytes(recs.begin(), recs.begin() + 6)));
  // The second record, without length, runs to the end; the same number
  // again is a duplicate, a value other than 1 an illegal parameter.
  EXPECT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 10, WTLS_CONTENT_CHANGE_CIPHER_SPEC,
                          WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_NO_ERROR);
  // The second call went on from offset 6, where the first had stopped.
  EXPECT_EQ(offset, 10u);
  // Going back to the start replays record 2, whose number is already in the window.
  offset = 0;
  EXPECT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 10, WTLS_CONTENT_CHANGE_CIPHER_SPEC,
                          WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_DUPLICATE_MESSAGE);
  WtBytes bad = {0x41, 0x00, 0x04, 0x02};
  in = Exact(bad);
  EXPECT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 4, WTLS_CONTENT_CHANGE_CIPHER_SPEC,
                          WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_ILLEGAL_PARAMETER);
  // Both refused calls began at 0 and the offset is still there, so a refused record does not
  // count as consumed.
  EXPECT_EQ(offset, 0u);
  // The same bytes with another content type expected: the wrong type is reported, not the bad
  // value.
  EXPECT_EQ(WtlsDecodePDU(nullptr, &offset, in.get(), 4, WTLS_CONTENT_HANDSHAKE,
                          WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_UNEXPECTED_MESSAGE);
}

TEST_F(WtlsRecordTest, ChecksumXorsFourBytesAtATimeWithZeroPadding) {
  const UINT8 b[] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30};
  // The last three bytes count as 10 20 30 00, so 01020304 XOR 10203000 gives 11223304.
  UINT32 sum = 0;
  WtlsComputeChecksum(&sum, b, sizeof b);
  EXPECT_EQ(sum, 0x11223304u);
  // Each call starts afresh: empty input sets the sum to 0 and does not keep the earlier value.
  WtlsComputeChecksum(&sum, b, 0);
  EXPECT_EQ(sum, 0u);
  // The Finished restarts at 0 while entry 0 is in use: it is kept apart.
  const UINT8 first[] = {0x44, 0x00, 0x00, 0xAA};
  const UINT8 finished[] = {0x63, 0x00, 0x00, 0xBB};
  // The number is read from the record's own header. Both records carry 0, so the order of the two
  // calls decides which one gets entry 0.
  WtlsCacheLastSentPDUChecksum(first, 4, &conn_);
  WtlsCacheLastSentPDUChecksum(finished, 4, &conn_);
  EXPECT_EQ(conn_.aSentPDUChecksum[0], 0x440000AAu);
  EXPECT_EQ(conn_.sentFinishedPDUChecksum, 0x630000BBu);
}

}  // namespace

namespace {

TEST(WtlsRc5Test, BlockFunctionMatchesThePublishedRc5Vectors) {
  // RC5-32/12/16 examples of the cipher's definition.
  struct Vector {
    // Arrays given as a single 0 are zero throughout. The second vector encrypts the first one's
    // ciphertext.
    UINT8 key[16];
    UINT8 plain[8];
    UINT8 cipher[8];
  } vectors[] = {
      {{0}, {0}, {0x21, 0xA5, 0xDB, 0xEE, 0x15, 0x4B, 0x8F, 0x6D}},
      {{0x91, 0x5F, 0x46, 0x19, 0xBE, 0x41, 0xB2, 0x51, 0x63, 0x55, 0xA5, 0x01, 0x10, 0xA9, 0xCE,
        0x91},
       {0x21, 0xA5, 0xDB, 0xEE, 0x15, 0x4B, 0x8F, 0x6D},
       {0xF7, 0xC0, 0x13, 0xAC, 0x5B, 0x2B, 0x89, 0x52}},
  };
  for (const Vector& v : vectors) {
    UINT8 out[8], back[8];
    ASSERT_EQ(SecCrRC5Block(v.key, 16, 12, TRUE, v.plain, out), 0);
    EXPECT_EQ(WtBytes(out, out + 8), WtBytes(v.cipher, v.cipher + 8));
    // Decrypts the block just produced, so both directions are checked with the same key.
    ASSERT_EQ(SecCrRC5Block(v.key, 16, 12, FALSE, out, back), 0);
    EXPECT_EQ(WtBytes(back, back + 8), WtBytes(v.plain, v.plain + 8));
  }
}

}  // namespace

TEST_F(WtlsRecordTest, Rc5RecordsRoundTripWithTheirPadding) {
  // RC5-CBC with SHA: 20 bytes of data become 48 bytes of ciphertext.
  UseCipher(WTLS_BULK_RC5_CBC);
  conn_.clntWriteSeqNum = 5;
  // Number 5 is no refresh point, so sending would not derive keys; those of block 0 must be in
  // place first.
  ASSERT_EQ(WimWtlsComputeKeys(0, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  WtBytes data(20, 0x3C);
  UINT8* rec = nullptr;
  UINT32 size = 20;
  ASSERT_EQ(WtlsGeneratePDU(&rec, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                            data.data(), 0, &conn_),
            WTLS_RESULT_NO_ERROR);
  ASSERT_EQ(size, 3u + 48u);
  // CBC under the per-record IV: the first block is RC5 of data XOR IV.
  UINT8 iv[8], first[8], block[8];
  // Number 5 is the bytes 00 05, so even positions of the IV stay as they are and odd ones are
  // XORed with 5.
  for (int i = 0; i < 8; i++)
    iv[i] = static_cast<UINT8>(conn_.pClntWriteIV[i] ^ (i % 2 == 0 ? 0 : 5));
  for (int i = 0; i < 8; i++) block[i] = data[i] ^ iv[i];
  ASSERT_EQ(SecCrRC5Block(conn_.pClntWriteEncKey, 16, SEC_RC5_ROUNDS, TRUE, block, first), 0);
  EXPECT_EQ(WtOf(rec + 3, 8), WtOf(first, 8));
  // Read back as if the server had the client's keys.
  WtBytes sent = WtOf(rec, size);
  WtlsFree(&rec, size);
  // Must come before the copies below, since deriving the server keys afterwards would overwrite
  // them.
  ASSERT_EQ(WimWtlsComputeKeys(0, FALSE, &conn_), WTLS_RESULT_NO_ERROR);
  memcpy(conn_.pSvrWriteEncKey, conn_.pClntWriteEncKey, 16);
  memcpy(conn_.pSvrWriteIV, conn_.pClntWriteIV, 8);
  memcpy(conn_.pSvrWriteMACSecret, conn_.pClntWriteMACSecret, 20);
  UINT16 plainSize = 0;
  UINT8* plain = nullptr;
  // Takes the bare ciphertext: the 3-byte header is skipped, and type and number are passed
  // separately because the MAC and the IV depend on them.
  ASSERT_EQ(WtlsDecodeCiphertext(&plainSize, &plain, sent.data() + 3, sent[0], 5, 48,
                                 WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE, &conn_),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtOf(plain, plainSize), data);
  // The buffer is freed with the ciphertext's length of 48, while plainSize is only the 20 bytes
  // of data left without MAC and padding.
  WtlsFree(&plain, 48);
}
