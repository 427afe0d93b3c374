// The SSL client's lasting state: the pool of connection records (one per
// SSL socket) with their buffers, sequence numbers, keys and handshake
// digests; the session of each client; the cache of finished sessions a
// later connection to the same server resumes from; and the time-outs that
// close idle connections and forget old sessions.
#pragma once

#include "ProtoDef.h"
#include "SecCrypto.h"
#include "SslCert.h"
#include "SslCipherSuite.h"
#include "SslError.h"
#include "SslSecrets.h"
#include "SysTypes.h"

struct SSLSysInfo;

// ---- Limits -------------------------------------------------------------------------------
constexpr int gConnectionPoolSize = 6;            // connection records, one per SSL client
constexpr UINT32 SSL_BUFFER_DEF_SIZE = 5120;      // send and receive buffers, growth step
constexpr UINT32 SSL_DEFAULT_WAIT_TIME = 30;      // seconds a connection may idle
constexpr UINT32 SSL_CONN_TIMER_MS = 30000;       // period of the idle check
constexpr UINT32 SSL_CLOSE_TIMER_MS = 1000;       // delay of a scheduled close
constexpr UINT32 SSL_SESSION_TIMER_MS = 7200000;  // the session check, 2 hours
constexpr UINT32 SSL_SESSION_LIFE_TIME = 720;     // seconds a session stays resumable
constexpr int SSL_MAX_HSRESUMPTION_INFO = 10;     // resumption cache entries
constexpr int SSL_SESSION_ID_SIZE_MAX = 32;
constexpr int SSL_FINISHED_COPY_SIZE = 40;
constexpr int SSL_SERVER_NAME_SIZE = 256;  // a host name (253 characters at most) and its zero

// ---- Connection state word ------------------------------------------------------------------
constexpr UINT16 SSL_MASK_HANDSHAKE_STEP = 0x00FF;
constexpr UINT16 SSL_MASK_RECORD_STATE = 0x0700;
constexpr UINT16 SSL_STATE_WRITE_MORE = 0x0800;
constexpr UINT16 SSL_STATE_READ_MORE = 0x1000;
constexpr UINT16 SSL_MASK_RW_MORE = 0x1800;
constexpr UINT16 SSL_STATE_CLNT_OK = 0x2000;
constexpr UINT16 SSL_STATE_SRVR_OK = 0x4000;
constexpr UINT16 SSL_STATE_COMMIT = 0x8000;

enum : UINT16 {
  SSL_RECORD_STATE_READY = 0,
  SSL_RECORD_STATE_BIND_SESSION = 1,
  SSL_RECORD_STATE_CHANGE_CIPHER_SPEC = 2,
  SSL_RECORD_STATE_ALERT = 3,
  SSL_RECORD_STATE_HANDSHAKE = 4,
  SSL_RECORD_STATE_APP_DATA = 5,
};

constexpr UINT16 SslRecordState(UINT16 state) { return (state & SSL_MASK_RECORD_STATE) >> 8; }
constexpr UINT16 SslStep(UINT16 state) { return state & SSL_MASK_HANDSHAKE_STEP; }

// A new connection: record state handshake, the client's turn, step 1.
constexpr UINT16 SSL_STATE_INITIAL = 0x0C01;
// After the handshake: application data, both key sets active, commit
// pending, step 0.
constexpr UINT16 SSL_STATE_FINISHED = 0xE500;

// ---- Connection flags -----------------------------------------------------------------------
constexpr UINT32 SSL_F_VERIFY_SRVR_CERT = 0x1;
constexpr UINT32 SSL_F_REQUIRED_SRVR_KEYX = 0x2;
constexpr UINT32 SSL_F_EMPTY_CLNT_KEYX = 0x4;
constexpr UINT32 SSL_F_AUTH_CLNT_CERT = 0x8;
constexpr UINT32 SSL_F_REQUIRED_CERT_VERIFY = 0x10;
constexpr UINT32 SSL_F_SPECIFIED_CIPHER = 0x10000;

enum : UINT8 { SSL_FULL_HANDSHAKE_TYPE = 0, SSL_ABBRIVIATED_HANDSHAKE_TYPE = 1 };

enum SSLCertStatus : UINT8 {
  SSL_CERT_STATUS_NOTUSED = 0,
  SSL_CERT_STATUS_UNKNOWN = 1,
  SSL_CERT_STATUS_FAILED = 2,
  SSL_CERT_STATUS_SUCCESS = 3,
  SSL_CERT_SELECT_STATUS_NOTUSED = 4,
  SSL_CERT_SELECT_STATUS_UNKNOWN = 5,
  SSL_CERT_SELECT_STATUS_CANCELLED = 6,
  SSL_CERT_SELECT_STATUS_SELECTED = 7,
};

enum : UINT8 { SSL_ALT_LEVEL_WARNING = 1, SSL_ALT_LEVEL_FATAL = 2 };
enum : UINT8 { SSL_LOCAL_ALERT = 0, SSL_PEER_ALERT = 1 };

// uExistFinishedMsg bits.
constexpr UINT8 SSL_FINISHED_SENT = 0x01;
constexpr UINT8 SSL_FINISHED_RECEIVED = 0x10;

struct SSLAlert {
  UINT8 alertLevel;
  UINT8 alertDesc;
};

struct SSLSession {
  Socket peerAddr;
  UINT16 uVersion;
  UINT8 sessIdSize;
  UINT8 aSessId[SSL_SESSION_ID_SIZE_MAX];
  SSLCertificate* pSelfCert;  // own certificate list
  SSLCertificate* pPeerCert;  // server certificate
  SSLPublicKey* pPeerPuKey;   // server key
  SSLSecurityParameters* pSecParams;
  BOOL bResumable;
  UINT16 uUsedCounter;
  UINT32 uLifeTime;  // seconds
  UINT32 nTime;      // seconds when it became resumable (stored, for a cache entry)
  // The server name whose certificate the session checked: only a
  // connection to the same name resumes it.
  char szServerName[SSL_SERVER_NAME_SIZE];
};

struct SSLConnectionState {
  HSocket sock;  // -1 when the record is free
  BOOL isValidSocket;
  BOOL bSendWBlock;  // the sender found the send buffer full
  Socket peerAddr;
  BOOL isAllocated;
  UINT32 flags;
  UINT16 uVersion;  // VER_SSLv3 or VER_TLSv1
  UINT16 uClientHelloVer;
  const SSLMethod* pMethod;
  UINT32 uRSeqNumHigh;
  UINT32 uRSeqNumLow;
  UINT32 uWSeqNumHigh;
  UINT32 uWSeqNumLow;
  UINT16 connectionState;
  UINT8 alertLocation;
  SSLAlert alert;
  SSLSysInfo* pSysInfo;
  // Send buffer: bytes [uSGarbageLen, uSGarbageLen + uSDataLen) wait to go.
  UINT8* pSendBuffer;
  UINT32 uSTotalLen;
  UINT32 uSDataLen;
  UINT32 uSGarbageLen;
  UINT32 uSFreeLen;
  // Receive buffer: bytes [uRGarbageLen, uRGarbageLen + uRDataLen) are not
  // yet decoded.
  UINT8* pRecvBuffer;
  UINT32 uRTotalLen;
  UINT32 uRDataLen;
  UINT32 uRGarbageLen;
  UINT32 uRFreeLen;
  UINT32 uRInsufficientLen;  // bytes still missing for the current record
  UINT8* pRecvAppData;       // decrypted application data not yet read
  UINT32 uRecvAppDataLen;
  UINT16 uClientVersion;
  BOOL bAppData;  // a complete application-data record arrived
  BOOL bProcessAlert;
  BOOL bRefSocket;
  BOOL bDecodeRecord;
  BOOL bRecordFull;
  BOOL bCertVer;
  UINT8 certStatus;  // SSLCertStatus
  UINT32 certID;     // user certificate to present: 0 none wanted, 0xFFFFFFFF go on without
  SSLSession* pSession;
  UINT8 aClntRandom[SSL_RANDOM_SIZE];
  UINT8 aSrvrRandom[SSL_RANDOM_SIZE];
  UINT16 cipherSuiteId;
  UINT8 clntAuthMethod;
  SSLSecurityParameters aPendSecParams;
  SSLSecurityParameters* pPendSecParams;  // negotiated, not yet active
  SSLSecurityParameters* pReadSecParams;
  SSLSecurityParameters* pWriteSecParams;
  SSLSecurityParameters currSecParams;
  SecCipherCtx srvrWrite;  // read direction
  SecCipherCtx clntWrite;  // write direction
  SSLKeyInfo* pKeyInfo;
  UINT8 handshakeType;
  SHA_CTX sha1Ctx;  // running handshake digests
  MD5_CTX md5Ctx;
  UINT8 uExistFinishedMsg;
  UINT8 aSentFinishedPlaintext[SSL_FINISHED_COPY_SIZE];
  UINT8 aReceivedFinishedPlaintext[SSL_FINISHED_COPY_SIZE];
  UINT32 waitTime;  // seconds
  UINT32 lastTimeStemp;
  BOOL bActiveTimer;
  UINT32 CertVerifyStartTime;
  BOOL bCertActiveTimer;
  UINT8 connectionReleaseTimer;
  UINT16 hSession;  // index of the owning client entity
  // How an established connection ends: with the peer's close notify, or
  // by its owner's close. Any other end cuts the data short, and the owner
  // is told (SSL_SOCKET_CLOSE_TRUNCATED).
  BOOL bEstablished;
  BOOL bPeerCloseNotify;
  BOOL bClosedByOwner;
};

// ---- Pool -----------------------------------------------------------------------------------
extern SSLConnectionState* gpConnections;
extern int gNumActiveConnections;
extern BOOL gbClosePending;

void SslInitAllConnections();
SSLResult SslCreateNewConnectionState(SSLConnectionState** ppConn, HSocket sock, const Socket* peer,
                                      UINT16 version, UINT16 entityIndex, UINT32 certID);
BOOL SslFindConnection(SSLConnectionState** ppConn, HSocket sock);
// Schedules the close of the client's socket on its close timer.
BOOL SslCloseConnection(SSLConnectionState** ppConn, int mode, UINT16 entityIndex);
BOOL SslCloseConnectionImmediate(HSocket sock, UINT16 entityIndex);
void SslCloseAllConnections();
UINT32 SslSetConnWaitTime(SSLConnectionState* pConn, UINT32 seconds);
// Frees the connection's pending security parameters unless they are its
// session's, and clears the pointer.
void SslFreePendingParams(SSLConnectionState* pConn);
// Stops and restarts a connection's idle clock.
void SslStopIdleClock(SSLConnectionState* pConn);
void SslStartIdleClock(SSLConnectionState* pConn);

void SslTimeOutConnection();
void SslTimeOutSession();
void SslHandleTimeOut(HTimer hTimer, ULONG param);

// ---- Sessions -------------------------------------------------------------------------------
void SslInitSession(UINT16 entityIndex);
BOOL SslSetupNewSession(SSLConnectionState* pConn, UINT16 entityIndex);
void SslInvalidateSession(SSLSession* pSession);
void SslClearSession(UINT16 entityIndex);
void SslSelectSelfCert(SSLCertificate* pCert, SSLSession* pSession);
void SslSetSessionResumable(SSLSession* pSession);
UINT32 SslSetSessLifeTime(SSLSession* pSession, UINT32 seconds);
void SslUnlinkSessionFromConnection(SSLSession* pSession);

// ---- Resumption cache -----------------------------------------------------------------------
struct SSLHSResumptionInfo {
  SSLSession session;
  SSLSecurityParameters secParams;
};
extern SSLHSResumptionInfo hsResumptionInfo[SSL_MAX_HSRESUMPTION_INFO];

void SslInitialize();
// The entry of a resumable session with the server at peer under the
// server name szServerName (NULL: none).
BOOL __SslFindHSResInfo(const Socket* peer, const char* szServerName, int* pIndex);
int __SslFindEmptyHSResume();
int __SslGetOldestHSResumptionInfo();
void __SslStoreHSResumeInfo(const SSLSession* pSession, int index);
SSLResult __SslLoadHSResInfo(SSLConnectionState* pConn, int index);
// Stores a finished session: into the entry of its server, else an empty
// entry, else the oldest.
void SslCacheSession(const SSLSession* pSession);
