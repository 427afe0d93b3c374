// WTLS handshake messages and alerts over messages written out byte by byte
// here: the ClientHello's fields, the ServerHello's choices and refusals,
// resumption, the ServerKeyExchange parameter rules, the CertificateRequest
// flags, the Finished round trip, and the alert table and alert checks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "WtlsAlert.h"
#include "WtlsHandshake.h"
#include "WtlsKeys.h"
#include "WtlsTestEnv.h"

namespace {

// Puts the three-byte handshake header in front of a body: the type, then the body length with its
// high byte first. A 12-byte Finished body gets {type, 0, 12}. The length excludes the header and
// has 16 bits, so a body must stay below 65536 bytes.
WtBytes WhMessage(UINT8 type, const WtBytes& body) {
  return WtCat(
      {{type, static_cast<UINT8>(body.size() >> 8), static_cast<UINT8>(body.size())}, body});
}

// Sets up one connection that is creating session 0 and a small configured key exchange list.
// Tests call Offer() before they decode a ServerHello, because the server answers with a position
// in the list that the ClientHello stored in the connection.
class WtlsHandshakeTest : public WtlsTest {
 protected:
  void SetUp() override {
    // Has to come first, so that the settings below are made on top of the base fixture's state.
    WtlsTest::SetUp();
    conn_.currentState = WTLS_STATE_CREATING;
    aSession[0].fActive = TRUE;
    aSession[0].cConnection = 1;
    // Configured: RSA anonymous, RSA (needs roots), DH anonymous 1; then the end.
    memset(gaKeyXSuite, 0, sizeof gaKeyXSuite);
    memset(gaParamIdx, 0, sizeof gaParamIdx);
    memset(gaKexXIdentifier, 0, sizeof gaKexXIdentifier);
    // The entries are parallel to params, and 255 in both arrays ends the list. The identifier
    // flags stay 0, so the offered entries carry a null identifier unless a test sets a flag.
    const UINT8 suites[] = {WTLS_KEYX_RSA_ANON, WTLS_KEYX_RSA, WTLS_KEYX_DH_ANON, 255};
    const UINT8 params[] = {0, 0, 1, 255};
    memcpy(gaKeyXSuite, suites, sizeof suites);
    memcpy(gaParamIdx, params, sizeof params);
  }
  // A ClientHello was sent: the offered list is kept.
  void Offer() {
    // An ASSERT in this helper leaves only the helper, and the calling test runs on. The message
    // is left in gpRcvAssemblyBuf, where the tests read it, and the offered entries in
    // conn_.pClntKeyXId.
    UINT32 size = 0;
    const tagWTLSCipherSuite pref = {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA};
    ASSERT_EQ(WtlsGenerateClientHello(&size, 0, nullptr, 5, 0, &pref, &conn_),
              WTLS_RESULT_NO_ERROR);
  }
  WTLSResult Handshake(UINT8 type, const WtBytes& body) {
    // The type in the header and the expected type are the same here, so a type mismatch needs a
    // direct call of WtlsDecodeHandshake.
    WtBytes msg = WhMessage(type, body);
    auto in = Exact(msg);
    return WtlsDecodeHandshake(nullptr, in.get(), static_cast<UINT16>(msg.size()), type, &conn_);
  }
  static WtBytes ServerHello(UINT8 version, const WtBytes& sid, UINT8 keyIndex, UINT8 bulk,
                             UINT8 mac, UINT8 seqMode, UINT8 keyRefresh = 3) {
    // Body layout: version, 16 random bytes, identifier length and identifier, then six single
    // bytes from the key index to the key refresh. With a one-byte identifier that makes 25 bytes.
    // keyIndex counts from 1 in the offered list.
    WtBytes random(16, 0x77);
    return WtCat({{version},
                  random,
                  {static_cast<UINT8>(sid.size())},
                  sid,
                  {keyIndex, bulk, mac, 0, seqMode, keyRefresh}});
  }
};

// Reads the message at fixed offsets, which hold only while the session identifier is empty and
// two key exchange entries are offered. The body is 1 + 16 + 1 + 8 + 2 + 9 + 4 = 41 bytes, so the
// message ends at offset 44.
TEST_F(WtlsHandshakeTest, ClientHelloOffersTheSupportedEntriesAndCipherSuites) {
  Offer();
  const UINT8* m = gpRcvAssemblyBuf;
  ASSERT_EQ(m[0], WTLS_HANDSHAKE_CLIENT_HELLO);
  EXPECT_EQ(m[3], 1);  // version
  EXPECT_EQ(WtBytes(m + 4, m + 20), WtBytes(conn_.aClntRandom, conn_.aClntRandom + 16));
  EXPECT_EQ(m[20], 0);  // no session identifier
  // Without roots the RSA suite is left out: (5, 0, null) and (2, 1, null).
  const WtBytes keyIds = {0x00, 0x06, 5, 0, 0, 2, 1, 0};
  EXPECT_EQ(WtBytes(m + 21, m + 29), keyIds);
  EXPECT_EQ(WtBytes(m + 29, m + 31), (WtBytes{0x00, 0x00}));  // no trusted keys
  // The preferred suite first, then the other supported ones.
  const WtBytes suites = {8, 3, 3, 3, 2, 3, 1, 0, 3};
  EXPECT_EQ(WtBytes(m + 31, m + 40), suites);
  EXPECT_EQ(WtBytes(m + 40, m + 44), (WtBytes{1, 0, 2, 5}));
  EXPECT_EQ(WtlsNtoHCtoS(m + 1), 41);
  ASSERT_NE(conn_.pClntKeyXId, nullptr);
  // The stored list follows what was offered, not what was configured: DH is third in the
  // configuration but second here, since RSA was skipped.
  EXPECT_EQ(conn_.pClntKeyXId->pNext->keyXSuite, WTLS_KEYX_DH_ANON);

  // With roots all three are offered; a session identifier needs an
  // abbreviated handshake, and nothing to offer is an error.
  conn_.fPDU = WTLS_ROOT_CERTIFICATE_PRESENT;
  Offer();
  // Three entries of three bytes: suite, parameter index and null identifier.
  EXPECT_EQ(WtlsNtoHCtoS(gpRcvAssemblyBuf + 21), 9);
  UINT32 size = 0;
  const tagWTLSCipherSuite pref = {WTLS_BULK_NULL, WTLS_MAC_SHA};
  const UINT8 sid[2] = {1, 2};
  // The connection is not marked as abbreviated, so passing a session identifier is refused.
  EXPECT_EQ(WtlsGenerateClientHello(&size, 2, sid, 5, 0, &pref, &conn_),
            WTLS_RESULT_INTERNAL_ERROR);
  // Moves the end marker to the first entry. No session identifier is passed this time, so the
  // empty list is what makes the call fail.
  gaKeyXSuite[0] = 255;
  gaParamIdx[0] = 255;
  EXPECT_EQ(WtlsGenerateClientHello(&size, 0, nullptr, 5, 0, &pref, &conn_),
            WTLS_RESULT_INTERNAL_ERROR);
}

// Changes one choice at a time in an otherwise acceptable ServerHello, then checks what an
// accepted one stores in the session and the connection. Entry 3 is out of range although three
// suites are configured, because only two were offered.
TEST_F(WtlsHandshakeTest, ServerHelloChoicesAndRefusals) {
  struct Case {
    const char* what;
    WtBytes body;
    WTLSResult expected;
  } cases[] = {
      {"entry 3 of 2", ServerHello(1, {9}, 3, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA, 2),
       WTLS_RESULT_ILLEGAL_PARAMETER},
      {"entry 0", ServerHello(1, {9}, 0, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA, 2),
       WTLS_RESULT_ILLEGAL_PARAMETER},
      {"IDEA", ServerHello(1, {9}, 1, 7, WTLS_MAC_SHA, 2), WTLS_RESULT_HANDSHAKE_FAILURE},
      {"MD5", ServerHello(1, {9}, 1, WTLS_BULK_RC5_CBC, 7, 2), WTLS_RESULT_HANDSHAKE_FAILURE},
      // Known to the tables but not offered: RC5-CBC-56, and null
      // encryption without a MAC.
      {"a pair not offered", ServerHello(1, {9}, 1, WTLS_BULK_RC5_CBC_56, WTLS_MAC_SHA_80, 2),
       WTLS_RESULT_ILLEGAL_PARAMETER},
      {"no cipher, no MAC", ServerHello(1, {9}, 1, WTLS_BULK_NULL, WTLS_MAC_SHA_0, 2),
       WTLS_RESULT_ILLEGAL_PARAMETER},
      {"implicit sequence numbers", ServerHello(1, {9}, 1, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA, 1),
       WTLS_RESULT_ILLEGAL_PARAMETER},
      {"version 2", ServerHello(2, {9}, 1, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA, 2),
       WTLS_RESULT_PROTOCOL_VERSION},
      {"cut short", WtBytes(20, 1), WTLS_RESULT_DECODE_ERROR},
  };
  // One offer serves all the cases, so a refused ServerHello must leave the stored list usable for
  // the next one.
  Offer();
  for (const Case& c : cases) {
    // A refused ServerHello may have stored the identifier already: each
    // case starts without one, or it would read as a resumption.
    aSession[0].sessionIdSize = 0;
    EXPECT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO, c.body), c.expected) << c.what;
  }

  // Entry 2 (DH anonymous, index 1) with RC5-CBC and SHA-80, offered after
  // the preferred pair.
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO,
                      ServerHello(1, {1, 2, 3}, 2, WTLS_BULK_RC5_CBC, WTLS_MAC_SHA_80, 2, 4)),
            WTLS_RESULT_NO_ERROR);
  // Entry 2 resolves to the suite and parameter index of the stored offer, not of the configured
  // list, whose second entry is RSA. The MAC size of 10 bytes is the 80 bits of SHA-80.
  const tagWTLSSessionList& s = aSession[0];
  EXPECT_EQ(s.sessionIdSize, 3);
  EXPECT_EQ(s.securityParam.keyXSuite, WTLS_KEYX_DH_ANON);
  EXPECT_EQ(s.securityParam.iParam, 1);
  EXPECT_EQ(s.securityParam.keyMtrlSize, 16);
  EXPECT_EQ(s.securityParam.isExport, WTLS_NOT_EXPORTABLE);
  EXPECT_EQ(s.securityParam.macSize, 10);
  EXPECT_EQ(conn_.keyRefresh, 4);
  // An anonymous DH suite needs the server's key and then the client's, and no certificate. The
  // comparison is exact, so a flag left over from a refused case would show.
  EXPECT_EQ(conn_.fPDU, WTLS_SERVER_KEYEXCHANGE_REQUIRED | WTLS_CLIENT_KEYEXCHANGE_REQUIRED);
  EXPECT_EQ(WtBytes(conn_.aSvrRandom, conn_.aSvrRandom + 16), WtBytes(16, 0x77));
}

// Plays both answers to a resumption attempt. An identifier equal to the stored one resumes the
// session; a different one means a full handshake in a new session slot.
TEST_F(WtlsHandshakeTest, ResumedServerHelloKeepsTheSessionSuiteAndTakesTheKeyRefresh) {
  Offer();
  // The stored identifier must match the one in the ServerHello below, byte for byte and in
  // length, for the answer to count as a resumption.
  aSession[0].sessionIdSize = 2;
  aSession[0].sessionId[0] = 0xA1;
  aSession[0].sessionId[1] = 0xA2;
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_ANON;
  aSession[0].securityParam.bulkCipherAlgo = WTLS_BULK_RC5_CBC;
  conn_.handshakeType = WTLS_HANDSHAKE_ABBREVIATED;
  // The skipped fields would be refused in a full handshake.
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO, ServerHello(1, {0xA1, 0xA2}, 9, 77, 77, 1, 6)),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(conn_.handshakeType, WTLS_HANDSHAKE_ABBREVIATED);
  EXPECT_EQ(conn_.keyRefresh, 6);
  EXPECT_EQ(aSession[0].securityParam.bulkCipherAlgo, WTLS_BULK_RC5_CBC);
  // A resumed session already has its keys, so no key exchange or certificate message is asked
  // for.
  EXPECT_EQ(conn_.fPDU, 0);

  // A refused resumption moves the connection to a fresh slot.
  aSession[1].fActive = FALSE;
  // A second connection shares slot 0, so its session must survive. The move takes this connection
  // off the count, from 2 to 1, and starts slot 1 with a count of 1.
  aSession[0].cConnection = 2;
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO,
                      ServerHello(1, {0xB0}, 1, WTLS_BULK_NULL, WTLS_MAC_SHA, 2)),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(conn_.iSession, 1);
  EXPECT_EQ(conn_.handshakeType, WTLS_HANDSHAKE_FULL);
  EXPECT_EQ(aSession[0].cConnection, 1u);
  EXPECT_EQ(aSession[1].cConnection, 1u);
  EXPECT_TRUE(aSession[1].fActive);
  // Entry 1 of the stored offer, now written to the new slot: the suite is chosen afresh rather
  // than resumed.
  EXPECT_EQ(aSession[1].securityParam.keyXSuite, WTLS_KEYX_RSA_ANON);
}

// Pairs the parameter index the client offered with the one in the message, the first byte of the
// body. Anonymous DH with index 1 offered accepts 0 and refuses 1, and the 768 suite accepts even
// 7. ECDH_ANON wants the offered index back: 3 answers 3, but not 4.
TEST_F(WtlsHandshakeTest, ServerKeyExchangeFollowsTheParameterRules) {
  // The DH value has a two-byte length and the EC point a one-byte length, so the key bytes must
  // fit the suite's family as well.
  const WtBytes dhKey = {0x00, 0x02, 0x12, 0x34};
  const WtBytes ecKey = {0x02, 0x04, 0x01};
  struct Case {
    UINT8 suite;
    UINT8 offered;
    WtBytes body;
    WTLSResult expected;
  } cases[] = {
      {WTLS_KEYX_DH_ANON, 1, WtCat({{0}, dhKey}), WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_DH_ANON, 1, WtCat({{1}, dhKey}), WTLS_RESULT_ILLEGAL_PARAMETER},
      {WTLS_KEYX_DH_ANON_768, 2, WtCat({{7}, dhKey}), WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_DH_ANON_512, 2, WtCat({{0}, dhKey}), WTLS_RESULT_ILLEGAL_PARAMETER},
      {WTLS_KEYX_DH_ANON, 0, WtCat({{0}, dhKey}), WTLS_RESULT_INTERNAL_ERROR},
      {WTLS_KEYX_DH_ANON, 1, {255}, WTLS_RESULT_DECODE_ERROR},
      {WTLS_KEYX_DH_ANON, 1, WtCat({{0}, dhKey, {0xEE}}), WTLS_RESULT_DECODE_ERROR},
      {WTLS_KEYX_ECDH_ANON, 3, WtCat({{3}, ecKey}), WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_ECDH_ANON, 4, WtCat({{3}, ecKey}), WTLS_RESULT_ILLEGAL_PARAMETER},
      {WTLS_KEYX_ECDH_ANON_113, 3, WtCat({{0}, ecKey}), WTLS_RESULT_UNKNOWN_PARAMETER_INDEX},
      {WTLS_KEYX_ECDH_ANON, 10, WtCat({{0}, ecKey}), WTLS_RESULT_ILLEGAL_PARAMETER},
      {WTLS_KEYX_SHARED_SECRET, 0, WtCat({{0}, dhKey}), WTLS_RESULT_ILLEGAL_PARAMETER},
  };
  for (const Case& c : cases) {
    aSession[0].securityParam.keyXSuite = c.suite;
    aSession[0].securityParam.iParam = c.offered;
    EXPECT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_KEY_EXCHANGE, c.body), c.expected)
        << int(c.suite) << "/" << int(c.offered) << "/" << int(c.body[0]);
    // The peer key is examined after accepted messages only, since an earlier accepted case may
    // have left one in the connection. The comparison with WTLS_KEYX_DH_ANON_768 relies on the
    // anonymous DH suites being numbered below the ECDH ones.
    if (c.expected == WTLS_RESULT_NO_ERROR) {
      ASSERT_NE(conn_.pPeerPuKey, nullptr);
      EXPECT_EQ(conn_.pPeerPuKey->choice,
                c.suite <= WTLS_KEYX_DH_ANON_768 ? WTLS_PUBKEY_CHOICE_DH : WTLS_PUBKEY_CHOICE_EC);
    }
  }
  EXPECT_EQ(gCertTrue, 5);
}

// Without an own certificate the client still has to answer the request, so the flags ask for a
// Certificate message and mark it as empty. No CertificateVerify is asked for.
TEST_F(WtlsHandshakeTest, CertificateRequestWithoutOwnCertificateAsksForAnEmptyOne) {
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA;
  // The length 6 covers one entry: suite 8, parameter index 0 and a binary identifier of type,
  // length and two name bytes.
  const WtBytes list = {0x00, 0x06, 8, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFE};
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, list), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(conn_.fPDU, WTLS_CLIENT_EMPTY_CERTIFICATE_REQUIRED | WTLS_CLIENT_CERTIFICATE_REQUIRED |
                            WTLS_CLIENT_KEYEXCHANGE_REQUIRED);
  // The list length must match the message; explicit parameters are refused.
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, {0x00, 0x07, 8, 0, 0}),
            WTLS_RESULT_DECODE_ERROR);
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, {0x00, 0x03, 8, 255, 0}),
            WTLS_RESULT_DECODE_ERROR);
  // ECDH-ECDSA without an own certificate: an empty one, and the key
  // exchange goes as its own message.
  conn_.fPDU = 0;
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_ECDH_ECDSA;
  // A precondition of the case: with an own certificate present the request could be answered
  // differently.
  ASSERT_EQ(gpKeyInfo->pSelfCert, nullptr);
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, list), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(conn_.fPDU, WTLS_CLIENT_EMPTY_CERTIFICATE_REQUIRED | WTLS_CLIENT_CERTIFICATE_REQUIRED |
                            WTLS_CLIENT_KEYEXCHANGE_REQUIRED);
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_ANON;
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, {0x00, 0x00}),
            WTLS_RESULT_INTERNAL_ERROR);
}

// An anonymous WTLS certificate of a binary subject and issuer with a
// 512-bit RSA key (only its size matters here).
WtBytes WhCertificate(const WtBytes& name) {
  // The same identifier serves as issuer and subject. Its length is a single byte, so a name must
  // stay below 256 bytes.
  const WtBytes id = WtCat({{WTLS_IDTYPE_BINARY, static_cast<UINT8>(name.size())}, name});
  // Being anonymous, the certificate ends with the 64-byte modulus (0x40) and has no signature.
  // For a name of n bytes the parameter index lies at offset 15 + 2n, which a test below uses to
  // change it.
  return WtCat({{1, WTLS_SIGALGO_ANON},
                id,
                {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                id,
                {WTLS_PUBKEY_RSA, 0, 0x00, 0x03, 0x01, 0x00, 0x01, 0x00, 0x40},
                WtBytes(64, 0x9B)});
}

// Sends two requests that differ in what they name. The first misses the trusted subject by its
// last byte, and the second hits it in its second entry.
TEST_F(WtlsHandshakeTest, CertificateRequestNamingTheTrustedCertificateAsksForTheFullOne) {
  // The own certificate and the certificate manager's trusted one, whose
  // subject the server names with a binary identifier.
  gpKeyInfo->pSelfCert =
      static_cast<tagWTLSCertificate*>(WtlsAllocateMemory(sizeof(tagWTLSCertificate)));
  // The format tells which certificate pointer of the structure is in use, here pWtlsCert.
  gpKeyInfo->pSelfCert->certFormat = WTLS_CERTFORMAT_WTLS;
  const WtBytes own = WhCertificate({'m', 'e'});
  UINT32 size = static_cast<UINT32>(own.size());
  ASSERT_EQ(WtlsDecodeWtlsCertificate(&gpKeyInfo->pSelfCert->pWtlsCert, &size, own.data(), nullptr),
            WTLS_RESULT_NO_ERROR);
  // The certificate manager's store outlives a single test, so it is emptied before use and again
  // at the end.
  CmHostReset();
  const WtBytes trusted = WhCertificate({0xCA, 0xFE});
  ASSERT_EQ(CmHostAddWtlsCertificate(CM_WTLS_CERT_TRUST, trusted.data(),
                                     static_cast<UINT32>(trusted.size())),
            0);
  // Fetched after the certificate has been added, so that the list contains it.
  gpKeyInfo->pCmTrustCert = CmGetWtlsCertList(CM_WTLS_CERT_TRUST);
  conn_.fPDU = WTLS_SELF_CERTIFICATE_PRESENT;
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA;
  // The identifier ends in 0xFF where the trusted subject ends in 0xFE. An own certificate is
  // present, yet an empty one is sent, as no entry names a trusted certificate.
  const WtBytes other = {0x00, 0x06, 8, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFF};
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, other), WTLS_RESULT_NO_ERROR);
  EXPECT_FALSE(conn_.fPDU & WTLS_CERTIFICATE_VERIFY_REQUIRED);
  EXPECT_TRUE(conn_.fPDU & WTLS_CLIENT_EMPTY_CERTIFICATE_REQUIRED);
  // Drops the flags of the first request and keeps the one that says an own certificate exists.
  conn_.fPDU = WTLS_SELF_CERTIFICATE_PRESENT;
  // Nine bytes of list: a three-byte entry for suite 5 with a null identifier, then the six-byte
  // entry that matches. The decoder has to step over the first by its exact length to find the
  // second.
  const WtBytes list = {0x00, 0x09, 5, 0, 0, 8, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFE};
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_CERTIFICATE_REQUEST, list), WTLS_RESULT_NO_ERROR);
  // Sending the full certificate also requires a CertificateVerify, which proves possession of its
  // private key.
  EXPECT_EQ(conn_.fPDU, WTLS_SELF_CERTIFICATE_PRESENT | WTLS_CLIENT_FULL_CERTIFICATE_REQUIRED |
                            WTLS_CLIENT_CERTIFICATE_REQUIRED | WTLS_CLIENT_KEYEXCHANGE_REQUIRED |
                            WTLS_CERTIFICATE_VERIFY_REQUIRED);
  CmHostReset();
}

// The trusted_key_ids of the ClientHello: each trusted WTLS certificate of
// the certificate manager once for every configured certificate-based
// suite, with its parameter index and subject; one the entry cannot name
// fails the hello.
TEST_F(WtlsHandshakeTest, TrustedKeyIdsNameTheManagersTrustedCertificates) {
  CmHostReset();
  // The two subjects differ in their last byte only, so a mix-up or a certificate listed twice
  // would show in the expected bytes.
  for (const WtBytes& name : {WtBytes{0xCA, 0xFE}, WtBytes{0xCA, 0xFF}}) {
    const WtBytes cert = WhCertificate(name);
    ASSERT_EQ(
        CmHostAddWtlsCertificate(CM_WTLS_CERT_TRUST, cert.data(), static_cast<UINT32>(cert.size())),
        0);
  }
  gpKeyInfo->pCmTrustCert = CmGetWtlsCertList(CM_WTLS_CERT_TRUST);
  conn_.fPDU = WTLS_ROOT_CERTIFICATE_PRESENT;
  Offer();
  const UINT8* m = gpRcvAssemblyBuf;
  // client_key_ids: (5, 0), (8, 0), (2, 1), null identifiers.
  EXPECT_EQ(WtlsNtoHCtoS(m + 21), 9);
  // The list sits at offset 32, behind 21 bytes, the length field and the 9 bytes of key entries.
  // Its length 0x0C is two entries of six bytes. They name suite 8 alone, as the two anonymous
  // suites use no certificates.
  const WtBytes trusted = {
      0x00, 0x0C, 8, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFE, 8, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFF};
  EXPECT_EQ(WtBytes(m + 32, m + 46), trusted);

  // One entry alone; explicit parameters, too little room and a certificate
  // that is not a WTLS one cannot be named.
  UINT8 out[16];
  UINT32 size = sizeof out;
  // The suite in the entry is the one passed in, while the parameter index and the subject come
  // from the certificate.
  ASSERT_EQ(WtlsGenerateTrustKeyExchangeId(out, &size, gpKeyInfo->pCmTrustCert->pCert,
                                           WTLS_KEYX_ECDH_ECDSA),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtBytes(out, out + size), (WtBytes{14, 0, WTLS_IDTYPE_BINARY, 2, 0xCA, 0xFE}));
  // One byte less than the six the entry needs.
  size = 5;
  EXPECT_EQ(WtlsGenerateTrustKeyExchangeId(out, &size, gpKeyInfo->pCmTrustCert->pCert, 8),
            WTLS_RESULT_INTERNAL_ERROR);
  WtBytes explicitParams = WhCertificate({0xEE});
  // With a one-byte name the offset is 2 + 3 + 8 + 3 + 1 = 17: version and algorithm, issuer,
  // validity, subject, key type.
  explicitParams[17] = WTLS_PARAM_EXPLICIT;  // the parameter index
  ASSERT_EQ(CmHostAddWtlsCertificate(CM_WTLS_CERT_TRUST, explicitParams.data(),
                                     static_cast<UINT32>(explicitParams.size())),
            0);
  // The new certificate is third in the list, and the head fetched earlier still leads to it.
  const CmCertificate* last = gpKeyInfo->pCmTrustCert->pNext->pNext->pCert;
  size = sizeof out;
  EXPECT_EQ(WtlsGenerateTrustKeyExchangeId(out, &size, last, 8), WTLS_RESULT_INTERNAL_ERROR);
  UINT32 helloSize = 0;
  const tagWTLSCipherSuite pref = {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA};
  // The same call succeeded with two trusted certificates. The third cannot be named, and that
  // fails the whole message instead of being left out.
  EXPECT_EQ(WtlsGenerateClientHello(&helloSize, 0, nullptr, 5, 0, &pref, &conn_),
            WTLS_RESULT_INTERNAL_ERROR);
  const WtBytes x509 = Fixture("user_rsa_sha1.der");
  CmCertificate* cm = nullptr;
  ASSERT_EQ(CmDecodeCertificate(x509.data(), static_cast<UINT32>(x509.size()), &cm, 1), 0);
  EXPECT_EQ(WtlsGenerateTrustKeyExchangeId(out, &size, cm, 8), WTLS_RESULT_INTERNAL_ERROR);
  CmFreeCertificate(cm, 1);
  CmHostReset();
}

// The client's own X.509 certificate: the Certificate message carries it
// behind format byte 2 as its DER bytes, and a key exchange entry with the
// identity flag names its subject as an X.509-name identifier.
TEST_F(WtlsHandshakeTest, AnOwnX509CertificateGoesAsItsDerAndNamesItsSubject) {
  const WtBytes der = Fixture("user_rsa_sha1.der");
  tagWTLSCertificate* own =
      static_cast<tagWTLSCertificate*>(WtlsAllocateMemory(sizeof(tagWTLSCertificate)));
  // Selects pCmCert, the certificate manager's form, which is filled next.
  own->certFormat = WTLS_CERTFORMAT_X509;
  ASSERT_EQ(CmDecodeCertificate(der.data(), static_cast<UINT32>(der.size()), &own->pCmCert, 1), 0);
  gpKeyInfo->pSelfCert = own;

  UINT32 size = 0;
  ASSERT_EQ(WtlsGenerateCertificate(&size, own), WTLS_RESULT_NO_ERROR);
  const UINT8* m = gpRcvAssemblyBuf;
  // Handshake header (3), list length (2), format byte (1), then the DER bytes. The lengths below
  // nest accordingly: the body is the DER size plus 3, the list the DER size plus 1.
  ASSERT_EQ(size, 3 + 2 + 1 + der.size());
  EXPECT_EQ(m[0], WTLS_HANDSHAKE_CERTIFICATE);
  EXPECT_EQ(WtlsNtoHCtoS(m + 1), der.size() + 3);
  EXPECT_EQ(WtlsNtoHCtoS(m + 3), der.size() + 1);
  EXPECT_EQ(m[5], WTLS_CERTFORMAT_X509);
  EXPECT_EQ(WtBytes(m + 6, m + size), der);

  // The identity flag on the second entry; too little room fails.
  gaKexXIdentifier[2] = 1;
  // The flag was set at configured position 2, the DH entry. It becomes the second entry offered
  // because RSA is skipped without roots.
  UINT8 ids[400];
  UINT32 room = sizeof ids;
  ASSERT_EQ(WtlsGenerateClientKeyExchangeId(ids, &room, WTLS_KEYX_RSA_ANON, 0, &conn_),
            WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtBytes(ids + 2, ids + 5), (WtBytes{5, 0, WTLS_IDTYPE_NULL}));
  EXPECT_EQ(WtBytes(ids + 5, ids + 7), (WtBytes{2, 1}));
  ASSERT_EQ(ids[7], WTLS_IDTYPE_X509_NAME);
  // An X.509 name has a one-byte length here, so 255 bytes is the most an entry can carry.
  const UINT8 nameSize = ids[8];
  const WtBytes name(ids + 9, ids + 9 + nameSize);
  // The length field counts the first entry (3), the second one's suite and index (2), its
  // identifier type and length (2), and the name. room also includes the two bytes of the field
  // itself.
  EXPECT_EQ(WtlsNtoHCtoS(ids), 3 + 2 + 2 + nameSize);
  EXPECT_EQ(room, 2u + 3 + 2 + 2 + nameSize);
  // The certificate's own encoding of its subject.
  EXPECT_EQ(name[0], 0x30);
  EXPECT_NE(std::search(der.begin(), der.end(), name.begin(), name.end()), der.end());
  ASSERT_NE(conn_.pClntKeyXId, nullptr);
  EXPECT_EQ(conn_.pClntKeyXId->pNext->identifier.idType, WTLS_IDTYPE_X509_NAME);
  // The list length, the first entry and the second one's suite and index take 2 + 3 + 2 = 7
  // bytes. One byte is left, too little for the identifier.
  room = 8;
  EXPECT_EQ(WtlsGenerateClientKeyExchangeId(ids, &room, WTLS_KEYX_RSA_ANON, 0, &conn_),
            WTLS_RESULT_INTERNAL_ERROR);
}

// Plays both ends with one connection. The client's Finished must be generated first, because the
// server's verify data also covers it.
TEST_F(WtlsHandshakeTest, FinishedMessagesOfBothEndsAgreeAndAWrongOneIsRefused) {
  for (UINT32 i = 0; i < WTLS_MASTER_SECRET_SIZE; i++)
    aSession[0].securityParam.aMasterSecret[i] = static_cast<UINT8>(i);
  aSession[0].securityParam.macAlgo = WTLS_MAC_SHA;
  UINT32 size = 0;
  ASSERT_EQ(WtlsGenerateFinished(&size, &conn_), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(size, WTLS_FINISHED_MSG_SIZE);
  EXPECT_EQ(WtBytes(gpRcvAssemblyBuf, gpRcvAssemblyBuf + 3),
            (WtBytes{WTLS_HANDSHAKE_FINISHED, 0, 12}));
  EXPECT_TRUE(conn_.uExistFinishedMsg & WTLS_EXIST_SENT_FINISHED_MSG);
  // The server's Finished is the server-label verify data over the same
  // digest and the client's Finished.
  UINT8* verify = nullptr;
  // TRUE selects the server's label. The value has to be computed before the server's Finished is
  // accepted, while the handshake data is still what the server would have used.
  ASSERT_EQ(WtlsGetFinishedVerifyData(&verify, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  WtBytes body(verify, verify + 12);
  WtlsFree(&verify, 12);
  WtBytes wrong = body;
  // Changes one bit in the last of the 12 bytes, so a comparison that stopped early would miss it.
  wrong[11] ^= 0x80;
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_FINISHED, wrong), WTLS_RESULT_DECRYPT_ERROR);
  // Eleven bytes is a malformed message, reported differently from a full-length one with wrong
  // contents.
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_FINISHED, WtBytes(11, 0)), WTLS_RESULT_DECODE_ERROR);
  conn_.securityState = WTLS_SECURITY_CURRENT_READ;
  // The correct message is still accepted after the two refusals, so a refused Finished must not
  // alter the data being verified.
  ASSERT_EQ(Handshake(WTLS_HANDSHAKE_FINISHED, body), WTLS_RESULT_NO_ERROR);
  EXPECT_TRUE(conn_.uExistFinishedMsg & WTLS_EXIST_RECEIVED_FINISHED_MSG);
  EXPECT_EQ(conn_.securityState, WTLS_SECURITY_PENDING);
  // A message of another type than expected, and a ServerHelloDone with a
  // body, are refused.
  WtBytes done = WhMessage(WTLS_HANDSHAKE_SERVER_HELLO_DONE, {});
  // The message is well formed and complete in its three header bytes; the refusal comes from its
  // type, as a ServerHello was expected.
  EXPECT_EQ(WtlsDecodeHandshake(nullptr, done.data(), 3, WTLS_HANDSHAKE_SERVER_HELLO, &conn_),
            WTLS_RESULT_DECODE_ERROR);
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO_DONE, {1}), WTLS_RESULT_INTERNAL_ERROR);
  EXPECT_EQ(Handshake(WTLS_HANDSHAKE_SERVER_HELLO_DONE, {}), WTLS_RESULT_NO_ERROR);
  // The two decoders alone: a HelloRequest's body is ignored.
  const UINT8 one = 1;
  // Called directly, the decoders get the body without the header. The same single byte is an
  // error for one and ignored by the other.
  EXPECT_EQ(WtlsDecodeServerHelloDone(&one, 1, &conn_), WTLS_RESULT_INTERNAL_ERROR);
  EXPECT_EQ(WtlsDecodeHelloRequest(&one, 1, &conn_), WTLS_RESULT_NO_ERROR);
}

TEST_F(WtlsHandshakeTest, ErrorCodesMapToTheirAlerts) {
  // Several results may share one alert: an exceeded retry count and an exceeded sequence number
  // both close the connection. The last two rows show that codes without an alert of their own
  // become a critical internal error.
  struct Case {
    WTLSResult code;
    UINT8 level;
    UINT8 desc;
  } cases[] = {
      {WTLS_RESULT_NO_CONNECTION, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_NO_CONNECTION},
      {WTLS_RESULT_BAD_RECORD_MAC, WTLS_ALERTLVL_WARNING, WTLS_ALERTDESC_BAD_RECORD_MAC},
      {WTLS_RESULT_HANDSHAKE_FAILURE, WTLS_ALERTLVL_FATAL, WTLS_ALERTDESC_HANDSHAKE_FAILURE},
      {WTLS_RESULT_DECODE_ERROR, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_DECODE_ERROR},
      {WTLS_RESULT_USER_CANCELED, WTLS_ALERTLVL_FATAL, WTLS_ALERTDESC_USER_CANCELED},
      {WTLS_RESULT_RETRY_CNT_EXCEED, WTLS_ALERTLVL_CRITICAL,
       WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY},
      {WTLS_RESULT_UNEXPECTED_MESSAGE_WARNING, WTLS_ALERTLVL_WARNING,
       WTLS_ALERTDESC_UNEXPECTED_MESSAGE},
      {WTLS_RESULT_SEQUENCE_NUMBER_EXCEED, WTLS_ALERTLVL_CRITICAL,
       WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY},
      {-2033, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_INTERNAL_ERROR},
      {-1, WTLS_ALERTLVL_CRITICAL, WTLS_ALERTDESC_INTERNAL_ERROR},
  };
  for (const Case& c : cases) {
    UINT8 level = 0, desc = 0;
    WtlsMapErrorCode2Alert(&level, &desc, c.code);
    EXPECT_EQ(level, c.level) << c.code;
    EXPECT_EQ(desc, c.desc) << c.code;
  }
}

// An alert is six bytes: level, description and the checksum of the record it answers, high byte
// first. It is accepted when its length, its level for the description, its protection in the
// current state and its checksum all fit.
TEST_F(WtlsHandshakeTest, ReceivedAlertsMustBeWellFormedPlacedAndAnswerASentRecord) {
  // Slot 4 rather than the first, so the decoder must search the stored checksums. The Finished
  // checksum is kept in a field of its own and has to be looked at too.
  conn_.aSentPDUChecksum[4] = 0x0A0B0C0D;
  conn_.sentFinishedPDUChecksum = 0x11111111;
  const UINT8 clear = 0x42, protectedType = 0x62;
  // Most refused cases carry a checksum that does match, so the error comes from the rule named in
  // the case. The level rules differ by description: close notify is accepted at level 2 and
  // refused at 1, while session close is refused at 2.
  struct Case {
    const char* what;
    WtBytes alert;
    UINT8 recordType;
    UINT8 state;
    WTLSResult expected;
  } cases[] = {
      {"close notify answering a sent record",
       {2, 0, 0x0A, 0x0B, 0x0C, 0x0D},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_NO_ERROR},
      {"answering the Finished",
       {3, 40, 0x11, 0x11, 0x11, 0x11},
       clear,
       WTLS_STATE_COMMIT2,
       WTLS_RESULT_NO_ERROR},
      {"unknown checksum",
       {2, 0, 1, 2, 3, 4},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_CHECKSUM_MISMATCH},
      {"warning close notify",
       {1, 0, 0x0A, 0x0B, 0x0C, 0x0D},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"session close not fatal",
       {2, 1, 0x0A, 0x0B, 0x0C, 0x0D},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"five bytes",
       {2, 0, 0x0A, 0x0B, 0x0C},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"bad record mac protected",
       {1, 20, 0x0A, 0x0B, 0x0C, 0x0D},
       protectedType,
       WTLS_STATE_OPEN,
       WTLS_RESULT_DECODE_ERROR},
      {"fatal in the clear when open",
       {3, 51, 0x0A, 0x0B, 0x0C, 0x0D},
       clear,
       WTLS_STATE_OPEN,
       WTLS_RESULT_UNEXPECTED_MESSAGE_WARNING},
  };
  for (const Case& c : cases) {
    // The same clear record type is accepted in COMMIT2 and refused once the connection is open,
    // so the state has to be set for every case.
    conn_.currentState = c.state;
    auto in = Exact(c.alert);
    UINT8* alert = nullptr;
    EXPECT_EQ(WtlsDecodeAlert(&alert, in.get(), static_cast<UINT16>(c.alert.size()), c.recordType,
                              &conn_),
              c.expected)
        << c.what;
    if (c.expected == WTLS_RESULT_NO_ERROR) {
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(WtBytes(alert, alert + 6), c.alert);
    }
    // Also runs after a refused alert, so it has to cope with a pointer that is still null.
    WtlsFreeAlert(&alert);
  }
}

}  // namespace
