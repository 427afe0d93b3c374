// Shared declarations of the WTLS client: result codes, wire constants, the
// algorithm tables it supports, the key information, and the connection and
// session records that every layer of the client works on.
#pragma once

#include <openssl/sha.h>

#include "ProtoDef.h"
#include "SecCertMgr.h"
#include "SecCrypto.h"
#include "SysTypes.h"

typedef INT16 WTLSResult;

// Result codes; each maps to an alert (WtlsMapErrorCode2Alert).
constexpr WTLSResult WTLS_RESULT_NO_ERROR = 0;
constexpr WTLSResult WTLS_RESULT_NO_CONNECTION = -2000;
constexpr WTLSResult WTLS_RESULT_UNEXPECTED_MESSAGE = -2001;
constexpr WTLSResult WTLS_RESULT_BAD_RECORD_MAC = -2002;
constexpr WTLSResult WTLS_RESULT_DECRYPTION_FAILED = -2003;
constexpr WTLSResult WTLS_RESULT_RECORD_OVERFLOW = -2004;
constexpr WTLSResult WTLS_RESULT_DECOMPRESSION_FAILURE = -2005;
constexpr WTLSResult WTLS_RESULT_HANDSHAKE_FAILURE = -2006;
constexpr WTLSResult WTLS_RESULT_BAD_CERTIFICATE = -2007;
constexpr WTLSResult WTLS_RESULT_UNSUPPORTED_CERTIFICATE = -2008;
constexpr WTLSResult WTLS_RESULT_CERTIFICATE_REVOKED = -2009;
constexpr WTLSResult WTLS_RESULT_CERTIFICATE_EXPIRED = -2010;
constexpr WTLSResult WTLS_RESULT_CERTIFICATE_UNKNOWN = -2011;
constexpr WTLSResult WTLS_RESULT_ILLEGAL_PARAMETER = -2012;
constexpr WTLSResult WTLS_RESULT_UNKNOWN_CA = -2013;
constexpr WTLSResult WTLS_RESULT_ACCESS_DENIED = -2014;
constexpr WTLSResult WTLS_RESULT_DECODE_ERROR = -2015;
constexpr WTLSResult WTLS_RESULT_DECRYPT_ERROR = -2016;
constexpr WTLSResult WTLS_RESULT_UNKNOWN_KEY_ID = -2017;
constexpr WTLSResult WTLS_RESULT_DISABLED_KEY_ID = -2018;
constexpr WTLSResult WTLS_RESULT_KEY_EXCHANGE_DISABLED = -2019;
constexpr WTLSResult WTLS_RESULT_SESSION_NOT_READY = -2020;
constexpr WTLSResult WTLS_RESULT_UNKNOWN_PARAMETER_INDEX = -2021;
constexpr WTLSResult WTLS_RESULT_DUPLICATE_FINISHED_RECEIVED = -2022;
constexpr WTLSResult WTLS_RESULT_EXPORT_RESTRICTION = -2023;
constexpr WTLSResult WTLS_RESULT_PROTOCOL_VERSION = -2024;
constexpr WTLSResult WTLS_RESULT_INSUFFICIENT_SECURITY = -2025;
constexpr WTLSResult WTLS_RESULT_INTERNAL_ERROR = -2026;
constexpr WTLSResult WTLS_RESULT_USER_CANCELED = -2027;
constexpr WTLSResult WTLS_RESULT_NO_RENEGOTIATION = -2028;
constexpr WTLSResult WTLS_RESULT_RETRANSMIT_TIMER_EXPIRE = -2029;
constexpr WTLSResult WTLS_RESULT_RETRY_CNT_EXCEED = -2030;
constexpr WTLSResult WTLS_RESULT_NO_SUCH_SESSIONID = -2031;
constexpr WTLSResult WTLS_RESULT_NO_SUCH_CONNECTION_ID = -2035;
constexpr WTLSResult WTLS_RESULT_UNEXPECTED_MESSAGE_WARNING = -2040;
constexpr WTLSResult WTLS_RESULT_SEQUENCE_NUMBER_EXCEED = -2041;
constexpr WTLSResult WTLS_RESULT_DUPLICATE_MESSAGE = -2042;
constexpr WTLSResult WTLS_RESULT_CHECKSUM_MISMATCH = -2043;

// ---- Records ------------------------------------------------------------------------------
enum : UINT8 {
  WTLS_FRAGMENT_SIZE_PRESENT = 0x80,
  WTLS_SEQ_NUM_PRESENT = 0x40,
  WTLS_CIPHER_SPEC_PRESENT = 0x20,
  WTLS_CONTENT_TYPE_MASK = 0x0F,
};

enum : UINT8 {
  WTLS_CONTENT_CHANGE_CIPHER_SPEC = 1,
  WTLS_CONTENT_ALERT = 2,
  WTLS_CONTENT_HANDSHAKE = 3,
  WTLS_CONTENT_APPLICATION_DATA = 4,
};

enum : UINT8 {
  WTLS_HANDSHAKE_HELLO_REQUEST = 0x00,
  WTLS_HANDSHAKE_CLIENT_HELLO = 0x01,
  WTLS_HANDSHAKE_SERVER_HELLO = 0x02,
  WTLS_HANDSHAKE_CERTIFICATE = 0x0B,
  WTLS_HANDSHAKE_SERVER_KEY_EXCHANGE = 0x0C,
  WTLS_HANDSHAKE_CERTIFICATE_REQUEST = 0x0D,
  WTLS_HANDSHAKE_SERVER_HELLO_DONE = 0x0E,
  WTLS_HANDSHAKE_CERTIFICATE_VERIFY = 0x0F,
  WTLS_HANDSHAKE_CLIENT_KEY_EXCHANGE = 0x10,
  WTLS_HANDSHAKE_FINISHED = 0x14,
  WTLS_HANDSHAKE_NONE = 0xFF,
};

constexpr UINT32 WTLS_SHARED_BUFFER_SIZE = 4096;
constexpr int WTLS_SLIDING_WINDOW_SIZE = 32;
constexpr int WTLS_SLIDING_WINDOW_HS_SIZE = 10;
constexpr UINT16 WTLS_SEQ_NUM_UNUSED = 0xFFFF;
constexpr UINT16 WTLS_SEQ_NUM_LAST = 65533;

// ---- Alerts -------------------------------------------------------------------------------
enum : UINT8 {
  WTLS_ALERTLVL_WARNING = 1,
  WTLS_ALERTLVL_CRITICAL = 2,
  WTLS_ALERTLVL_FATAL = 3,
};

enum WTLSAlertDescEnum : UINT8 {
  WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY = 0,
  WTLS_ALERTDESC_SESSION_CLOSE_NOTIFY = 1,
  WTLS_ALERTDESC_NO_CONNECTION = 5,
  WTLS_ALERTDESC_UNEXPECTED_MESSAGE = 10,
  WTLS_ALERTDESC_TIME_REQUIRED = 11,
  WTLS_ALERTDESC_BAD_RECORD_MAC = 20,
  WTLS_ALERTDESC_DECRYPTION_FAILED = 21,
  WTLS_ALERTDESC_RECORD_OVERFLOW = 22,
  WTLS_ALERTDESC_DECOMPRESSION_FAILURE = 30,
  WTLS_ALERTDESC_HANDSHAKE_FAILURE = 40,
  WTLS_ALERTDESC_BAD_CERTIFICATE = 42,
  WTLS_ALERTDESC_UNSUPPORTED_CERTIFICATE = 43,
  WTLS_ALERTDESC_CERTIFICATE_REVOKED = 44,
  WTLS_ALERTDESC_CERTIFICATE_EXPIRED = 45,
  WTLS_ALERTDESC_CERTIFICATE_UNKNOWN = 46,
  WTLS_ALERTDESC_ILLEGAL_PARAMETER = 47,
  WTLS_ALERTDESC_UNKNOWN_CA = 48,
  WTLS_ALERTDESC_ACCESS_DENIED = 49,
  WTLS_ALERTDESC_DECODE_ERROR = 50,
  WTLS_ALERTDESC_DECRYPT_ERROR = 51,
  WTLS_ALERTDESC_UNKNOWN_KEY_ID = 52,
  WTLS_ALERTDESC_DISABLED_KEY_ID = 53,
  WTLS_ALERTDESC_KEY_EXCHANGE_DISABLED = 54,
  WTLS_ALERTDESC_SESSION_NOT_READY = 55,
  WTLS_ALERTDESC_UNKNOWN_PARAMETER_INDEX = 56,
  WTLS_ALERTDESC_DUPLICATE_FINISHED_RECEIVED = 57,
  WTLS_ALERTDESC_EXPORT_RESTRICTION = 60,
  WTLS_ALERTDESC_PROTOCOL_VERSION = 70,
  WTLS_ALERTDESC_INSUFFICIENT_SECURITY = 71,
  WTLS_ALERTDESC_INTERNAL_ERROR = 80,
  WTLS_ALERTDESC_USER_CANCELED = 90,
  WTLS_ALERTDESC_NO_RENEGOTIATION = 100,
};

// Level, description and the checksum of the last record received.
constexpr UINT32 WTLS_ALERT_SIZE = 6;

// ---- Algorithms ---------------------------------------------------------------------------
enum WTLSKeyExchangeSuiteEnum : UINT8 {
  WTLS_KEYX_NULL = 0,
  WTLS_KEYX_SHARED_SECRET = 1,
  WTLS_KEYX_DH_ANON = 2,
  WTLS_KEYX_DH_ANON_512 = 3,
  WTLS_KEYX_DH_ANON_768 = 4,
  WTLS_KEYX_RSA_ANON = 5,
  WTLS_KEYX_RSA_ANON_512 = 6,
  WTLS_KEYX_RSA_ANON_768 = 7,
  WTLS_KEYX_RSA = 8,
  WTLS_KEYX_RSA_512 = 9,
  WTLS_KEYX_RSA_768 = 10,
  WTLS_KEYX_ECDH_ANON = 11,
  WTLS_KEYX_ECDH_ANON_113 = 12,
  WTLS_KEYX_ECDH_ANON_131 = 13,
  WTLS_KEYX_ECDH_ECDSA = 14,
};

// Bulk ciphers and MAC algorithms in the WTLS numbering.
enum : UINT8 {
  WTLS_BULK_NULL = 0,
  WTLS_BULK_RC5_CBC_40 = 1,
  WTLS_BULK_RC5_CBC_56 = 2,
  WTLS_BULK_RC5_CBC = 3,
  WTLS_BULK_DES_CBC_40 = 4,
  WTLS_BULK_DES_CBC = 5,
  WTLS_BULK_3DES_CBC_EDE = 6,
};

enum : UINT8 {
  WTLS_MAC_SHA_0 = 0,
  WTLS_MAC_SHA_40 = 1,
  WTLS_MAC_SHA_80 = 2,
  WTLS_MAC_SHA = 3,
  WTLS_MAC_SHA_XOR_40 = 4,
};

enum : UINT8 { WTLS_CIPHER_STREAM = 1, WTLS_CIPHER_BLOCK = 2 };
// 0 marks an exportable bulk cipher, whose keys are expanded once more.
enum : UINT8 { WTLS_EXPORTABLE = 0, WTLS_NOT_EXPORTABLE = 1 };
constexpr UINT8 WTLS_PARAM_EXPLICIT = 255;

struct tagWTLSKeyXSuiteRow {
  UINT8 keyXSuite;
  UINT8 iParam;
  UINT16 modulusBits;
};

struct tagWTLSCipherSuite {
  UINT8 bulkCipherAlgo;
  UINT8 macAlgo;
};

struct tagWTLSBulkEncryptionTable {
  UINT8 bulkCipherAlgo;
  UINT8 isExport;
  UINT8 cipherType;
  UINT8 keyMtrlSize;
  UINT8 keySize;
  UINT8 ivSize;
  UINT8 blockSize;
};

struct tagWTLSMACTable {
  UINT8 macAlgo;
  UINT8 macKeySize;
  UINT8 macSize;
};

extern const tagWTLSKeyXSuiteRow gSupportKeyXSuites[];
extern const int gKeyXSuitesNum;
extern const tagWTLSCipherSuite gSupportCipherSuites[];
extern const int gCipherSuitesNum;
extern const tagWTLSBulkEncryptionTable gBulkEncTable[];
extern const int gBulkEncTableNum;
extern const tagWTLSMACTable gMACTable[];
extern const int gMACTableNum;

// The table rows of a bulk cipher or MAC algorithm; NULL when unsupported.
const tagWTLSBulkEncryptionTable* WtlsFindBulkCipher(UINT8 bulkCipherAlgo);
const tagWTLSMACTable* WtlsFindMAC(UINT8 macAlgo);

// ---- Identifiers, keys and certificates -----------------------------------------------------
enum : UINT8 {
  WTLS_IDTYPE_NULL = 0,
  WTLS_IDTYPE_TEXT = 1,
  WTLS_IDTYPE_BINARY = 2,
  WTLS_IDTYPE_KEY_HASH_SHA = 254,
  WTLS_IDTYPE_X509_NAME = 255,
};
constexpr UINT32 WTLS_KEY_HASH_SIZE = 20;

struct tagWTLSIdentifier {
  UINT8 idType;
  UINT16 charSet;  // text
  UINT8 nameSize;  // text, binary and X.509 name
  UINT8* pName;    // heap block of nameSize bytes
  UINT8 aKeyHash[WTLS_KEY_HASH_SIZE];
};

enum : UINT8 { WTLS_PUBKEY_CHOICE_RSA = 1, WTLS_PUBKEY_CHOICE_DH = 2, WTLS_PUBKEY_CHOICE_EC = 3 };

struct tagWTLSPublicKey {
  UINT8 choice;
  SecRSAPublicKey* pRSAKey;
  SecDHPublicKey* pDHKey;
  SecECPublicKey* pECKey;
};

enum : UINT8 { WTLS_SIGALGO_ANON = 0, WTLS_SIGALGO_ECDSA_SHA = 1, WTLS_SIGALGO_RSA_SHA = 2 };
enum : UINT8 { WTLS_PUBKEY_RSA = 2, WTLS_PUBKEY_ECDH = 3, WTLS_PUBKEY_ECDSA = 4 };
enum : UINT8 { WTLS_CERTFORMAT_WTLS = 1, WTLS_CERTFORMAT_X509 = 2, WTLS_CERTFORMAT_X968 = 3 };

struct WTLSOctet {
  UINT16 size;
  UINT8* pData;
};

struct tagWTLSToBeSignedCertificate {
  UINT8 version;
  UINT8 sigAlgo;
  tagWTLSIdentifier issuer;
  UINT32 validNotBefore;
  UINT32 validNotAfter;
  tagWTLSIdentifier subject;
  UINT8 puKeyType;
  UINT8 paramSpec;
  tagWTLSPublicKey* pPuKey;
};

struct tagWTLSWtlsCertificate {
  tagWTLSToBeSignedCertificate tbsCert;
  WTLSOctet* pSig;
};

struct tagWTLSCertificate {
  UINT8 certFormat;
  tagWTLSWtlsCertificate* pWtlsCert;  // format 1
  tagWTLSCertificate* pNext;
  CmCertificate* pCmCert;  // format 2: the certificate manager's decoded X.509 record
};

struct tagWTLSKeyExchangeId {
  UINT8 keyXSuite;
  UINT8 iParam;
  tagWTLSIdentifier identifier;
  tagWTLSKeyExchangeId* pNext;
};

// ---- Key information ----------------------------------------------------------------------
enum : UINT16 {
  WTLS_KEYINFO_SELF_PUBLICKEY_PRESENT = 0x0001,
  WTLS_KEYINFO_SELF_CERTIFICATE_PRESENT = 0x0002,
  WTLS_KEYINFO_TRUST_CERTIFICATE_PRESENT = 0x0004,
  WTLS_KEYINFO_ROOT_CERTIFICATE_PRESENT = 0x0008,
};

constexpr int WTLS_PATH_SIZE = 100;

constexpr int WTLS_PRKEY_AUTH_ID_SIZE = 128;
constexpr int WTLS_CERT_LABEL_SIZE = 255;

// The authentication identifier of the client's private key (a secret:
// zero-filled when released).
struct PrKeyAuthId {
  UINT8 Id[WTLS_PRKEY_AUTH_ID_SIZE];
  UINT32 keyLen;
};

struct tagWTLSKeyInfo {
  UINT16 fInfo;
  UINT8 keyXSuite;
  UINT8 bulkCipherAlgo;
  UINT8 macAlgo;
  char aPrKeyPath[WTLS_PATH_SIZE];
  PrKeyAuthId* pPrKeyAuthId;  // the record's own block, NULL when none
  UINT8 iParam;
  tagWTLSPublicKey* pSelfPuKey;
  tagWTLSCertificate* pSelfCert;
  tagWTLSCertificate* pTrustCert;
  tagWTLSCertificate* pRootCert;
  // The same three as the certificate manager's chains; the manager owns
  // them (released by CmWpkiClean), so the record only points at them.
  CmCertList* pCmSelfCert;
  CmCertList* pCmTrustCert;
  CmCertList* pCmRootCert;
  UINT8 StoreToUse;
  // The label of the user certificate the manager takes the client's keys
  // from ("USER_CERTIFICATE_LABEL" of the configuration), NUL-terminated.
  char certLabel[WTLS_CERT_LABEL_SIZE];
  SecRSAPrivateKey* pRSAPrKey;
  SecECPrivateKey* pECPrKey;
  // The certificate type of the security module's certificate
  // ("WIM_CERTIFICATE" of the configuration).
  UINT32 WimCertType;
};

// The key information every handshake starts from; NULL until built.
extern tagWTLSKeyInfo* gpKeyInfo;

// The configured key exchange list: suite, parameter index and whether the
// entry carries the client's identity; it ends at the first (255, 255)
// entry or after the last of its slots.
constexpr int WTLS_KEYX_LIST_SIZE = 20;
constexpr UINT8 WTLS_KEYX_LIST_END = 255;
extern UINT8 gaKeyXSuite[WTLS_KEYX_LIST_SIZE];
extern UINT8 gaParamIdx[WTLS_KEYX_LIST_SIZE];
extern UINT8 gaKexXIdentifier[WTLS_KEYX_LIST_SIZE];

// The user's answer about a server certificate: 1 idle, 2 rejected, 4
// accepted, 5 and 6 other answers.
extern UINT16 gCertTrue;

// ---- Connections and sessions -------------------------------------------------------------
enum WTLSState : UINT8 {
  WTLS_STATE_NULL = 1,
  WTLS_STATE_CREATING = 2,
  WTLS_STATE_EXCHANGE = 3,
  WTLS_STATE_COMMIT = 4,
  WTLS_STATE_COMMIT1 = 5,
  WTLS_STATE_COMMIT2 = 6,
  WTLS_STATE_CREATED = 7,
  WTLS_STATE_OPENING = 8,
  WTLS_STATE_OPEN = 9,
};

// Handshake flags (fPDU).
enum : UINT16 {
  WTLS_SELF_CERTIFICATE_PRESENT = 0x0001,
  WTLS_TRUST_CERTIFICATE_PRESENT = 0x0002,
  WTLS_ROOT_CERTIFICATE_PRESENT = 0x0004,
  WTLS_CLIENT_EMPTY_CERTIFICATE_REQUIRED = 0x0010,
  WTLS_CLIENT_FULL_CERTIFICATE_REQUIRED = 0x0020,
  WTLS_CLIENT_CERTIFICATE_REQUIRED = 0x0100,
  WTLS_SERVER_CERTIFICATE_REQUIRED = 0x0200,
  WTLS_CLIENT_KEYEXCHANGE_REQUIRED = 0x0400,
  WTLS_SERVER_KEYEXCHANGE_REQUIRED = 0x0800,
  WTLS_CERTIFICATE_REQUEST_REQUIRED = 0x1000,
  WTLS_CERTIFICATE_VERIFY_REQUIRED = 0x2000,
};

enum : UINT8 { WTLS_SECURITY_PENDING = 0, WTLS_SECURITY_CURRENT_READ = 1 };
enum : UINT8 { WTLS_HANDSHAKE_FULL = 0, WTLS_HANDSHAKE_ABBREVIATED = 1 };
enum : UINT8 { WTLS_CONNEND_SERVER = 1, WTLS_CONNEND_CLIENT = 2 };
enum : UINT8 { WTLS_EXIST_SENT_FINISHED_MSG = 0x01, WTLS_EXIST_RECEIVED_FINISHED_MSG = 0x10 };

constexpr UINT32 WTLS_RANDOM_SIZE = 16;
constexpr UINT32 WTLS_MASTER_SECRET_SIZE = 20;
constexpr UINT32 WTLS_SECRET_SIZE = 20;
constexpr UINT32 WTLS_VERIFY_DATA_SIZE = 12;
constexpr UINT32 WTLS_FINISHED_MSG_SIZE = 15;
constexpr UINT32 WTLS_SESSIONID_SIZE = 8;

struct tagWTLSSecurityParameter {
  UINT8 cipherType;
  UINT8 keySize;
  UINT8 ivSize;
  UINT8 keyMtrlSize;
  UINT8 isExport;
  UINT8 macAlgo;
  UINT8 macKeySize;
  UINT8 macSize;
  UINT8 blockSize;
  UINT8 aMasterSecret[WTLS_MASTER_SECRET_SIZE];
  UINT8 seqNumMode;
  UINT8 bulkCipherAlgo;
  UINT8 compAlgo;
  UINT8 keyXIdEntryNum;
  UINT8 keyXSuite;
  UINT8 iParam;
};

// Fill the session's cipher or MAC fields from a table row.
void WtlsSetBulkCipher(tagWTLSSecurityParameter* pParam, const tagWTLSBulkEncryptionTable* pRow);
void WtlsSetMAC(tagWTLSSecurityParameter* pParam, const tagWTLSMACTable* pRow);

struct tagWTLSSessionList {
  Socket sourceSocket;
  Socket destSocket;
  BOOL fActive;
  UINT8 currentState;
  UINT8 sessionIdSize;
  UINT8 sessionId[WTLS_SESSIONID_SIZE];
  UINT32 cConnection;
  tagWTLSSecurityParameter securityParam;
};

constexpr int WTLS_SESSION_NUM = 2;
extern tagWTLSSessionList aSession[WTLS_SESSION_NUM];

struct tagWTLSCallbacks {
  void (*pfnWaeSecTerminateInd)(Socket sourceSocket, Socket destSocket);
  void (*pfnWaeSecUnitdataInd)(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 size,
                               BOOL fBuf);
  void (*pfnWaeSecCommitCnf)(Socket sourceSocket, Socket destSocket);
  void (*pfnWaeSecCommitInd)(Socket sourceSocket, Socket destSocket);
};

struct tagWTLSConnectionState {
  Socket sourceSocket;
  Socket destSocket;
  UINT16 iSession;
  int tid;
  int prependTid;
  UINT16 cRetry;
  UINT8 securityState;
  UINT8 currentState;
  UINT8 handshakeType;
  BOOL fApplicationRcvOrSent;
  UINT16 fPDU;
  UINT8 uExistFinishedMsg;
  UINT8 aSentFinishedPlaintext[WTLS_FINISHED_MSG_SIZE];
  UINT8 aReceivedFinishedPlaintext[WTLS_FINISHED_MSG_SIZE];
  UINT8 aFinishedSeed[SHA_DIGEST_LENGTH];
  SHA_CTX hashCTX;
  UINT8 entity;
  UINT8 aClntRandom[WTLS_RANDOM_SIZE];
  UINT8 aSvrRandom[WTLS_RANDOM_SIZE];
  tagWTLSPublicKey* pPeerPuKey;
  UINT8 secret[WTLS_SECRET_SIZE];
  WTLSOctet* pEncSecret;
  UINT8 version;
  tagWTLSKeyExchangeId* pClntKeyXId;
  // The pair the ClientHello offered first; the others offered are the
  // supported suites (gSupportCipherSuites).
  tagWTLSCipherSuite offeredCipher;
  UINT8 compState;
  UINT8 macSecretSize;
  UINT8* pClntWriteMACSecret;
  UINT8* pSvrWriteMACSecret;
  UINT8 encKeySize;
  UINT8* pClntWriteEncKey;
  UINT8* pSvrWriteEncKey;
  UINT8 ivSize;
  UINT8* pClntWriteIV;
  UINT8* pSvrWriteIV;
  UINT16 clntWriteSeqNum;
  UINT16 svrWriteSeqNum;
  UINT16 keyRefreshSeqNum;
  UINT8 keyRefresh;
  UINT16 aSlidingWindow[WTLS_SLIDING_WINDOW_SIZE];
  UINT16 aSlidingWindowForHS[WTLS_SLIDING_WINDOW_HS_SIZE];
  UINT32 sentFinishedPDUChecksum;
  UINT32 aSentPDUChecksum[WTLS_SLIDING_WINDOW_SIZE];
  UINT32 lastRcvPDUChecksum;
  tagWTLSCallbacks callBacks;
  int hWdp;
  tagWTLSConnectionState* pPrev;
  tagWTLSConnectionState* pNext;
};
