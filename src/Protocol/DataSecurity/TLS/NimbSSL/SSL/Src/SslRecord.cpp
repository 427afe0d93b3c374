// The SSL record layer. Lengths read from the wire are checked against the
// bytes at hand before anything is read behind them.
#include "SslRecord.h"

#include <cstring>

#include "MemMgr.h"
#include "SslHandshake.h"
#include "SslMgr.h"
#include "SslSys.h"
#include "SysBase.h"

namespace {

// Turns the messages of the current state into SSL records and received bytes back into messages.
// The connection state word steers both ways: its record state gives the content type, its step
// the handshake message, and its two OK flags say whether a direction is protected.
// SslChangeCipherSpec sets those flags when it installs the keys of a direction; from then on
// records are MACed, padded and encrypted with clntWrite, or decrypted with srvrWrite and checked.
// Each direction has a sequence number that must move once per record and start anew at a change
// cipher spec, or the MACs of the two sides no longer agree.
constexpr UINT16 kContentOffset = 18;  // record state + 18 = content type

// A handshake state of 4 expects type 22, an application data state of 5 type 23.
UINT8 __SslExpectedType(const SSLConnectionState* c) {
  return static_cast<UINT8>(SslRecordState(c->connectionState) + kContentOffset);
}

// The step and the flags of the state word are kept.
void __SslSetRecordState(SSLConnectionState* c, UINT16 rs) {
  c->connectionState =
      static_cast<UINT16>((c->connectionState & ~SSL_MASK_RECORD_STATE) | (rs << 8));
}

// Room for n more bytes behind the unread application data; null when the
// heap is out.
UINT8* __SslGrowAppData(SSLConnectionState* c, UINT32 n) {
  // With 100 bytes unread and n = 50 the block grows to 150 and the result points at offset 100.
  // uRecvAppDataLen is left alone: the caller raises it once the data has proved good. Growing may
  // move the block, so older pointers into it are void.
  UINT8* grown = static_cast<UINT8*>(
      ksys_mem_realloc(c->pRecvAppData, c->uRecvAppDataLen, c->uRecvAppDataLen + n));
  if (grown == nullptr) return nullptr;
  c->pRecvAppData = grown;
  return grown + c->uRecvAppDataLen;
}

// MAC and block sizes of the parameters of a direction.
UINT32 __SslMacSize(const SSLSecurityParameters* p) { return p->cipherSuite.hashSize / 8u; }
UINT32 __SslBlockSize(const SSLSecurityParameters* p) {
  // The IV of a block cipher is as long as its block. 0 stands for a stream cipher, which gets no
  // padding.
  return p->cipherSuite.cipherType == SSL_CIPHER_BLOCK ? p->cipherSuite.ivSize : 0u;
}

// Bytes a protected record may add to its plaintext.
UINT32 __SslProtectionRoom(const SSLConnectionState* c) {
  // Padding with its length byte takes at most one block, so SHA-1 with 3DES needs 20 + 8 = 28
  // bytes. Before the client's change cipher spec nothing is added.
  if ((c->connectionState & SSL_STATE_CLNT_OK) == 0 || c->pWriteSecParams == nullptr) return 0;
  return __SslMacSize(c->pWriteSecParams) + __SslBlockSize(c->pWriteSecParams);
}

// The write or read key, its length and the IV of a direction.
void __SslDirectionKeys(const SSLKeyInfo* k, bool server, const UINT8** ppKey, UINT32* pKeyLen,
                        const UINT8** ppIv) {
  *ppKey = server ? k->pSrvrWriteEncKey : k->pClntWriteEncKey;
  // The cipher takes the key material as derived: an export key has its own
  // length, and 3DES uses all 24 bytes of its material.
  *pKeyLen = k->isExport ? k->uExportMSize : k->uKeyMaterialSize;
  *ppIv = server ? k->pSrvrWriteIV : k->pClntWriteIV;
}

}  // namespace

// Works in place: pIn is a whole record, header included, with room behind it for the MAC and up
// to one block of padding. *pOutLen is the new body length without the header, which the caller
// must write into the header.
SSLResult SslEncryptRecord(UINT8** ppOut, UINT32* pOutLen, UINT8* pIn, UINT32 inLen,
                           SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pIn != nullptr && inLen >= SSL_RECORD_HEADER_SIZE, "pData != NULL") ||
      !ASSERT_TEXT(ppOut != nullptr && pOutLen != nullptr, "ppOut != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  const SSLSecurityParameters* params = pConn->pWriteSecParams;
  if (params == nullptr || pConn->clntWrite == nullptr || pConn->pMethod == nullptr)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  UINT32 plain = inLen - SSL_RECORD_HEADER_SIZE;
  UINT8* mac = nullptr;
  UINT16 macLen = 0;
  // The MAC is taken before encryption, while the header still carries the plaintext length.
  if (pConn->pMethod->pfnMAC(&mac, &macLen, pIn, static_cast<UINT16>(inLen), SSL_CLIENT_SIDE,
                             pConn) != SSL_ERROR_NO_ERROR)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  UINT8* body = pIn + SSL_RECORD_HEADER_SIZE;
  memcpy(body + plain, mac, macLen);
  MemFree(mac);
  UINT32 total = plain + macLen;
  UINT32 b = __SslBlockSize(params);
  if (b != 0) {
    // One byte is counted for the padding length. With b = 8, 30 bytes give n = 31 and p = 1: two
    // bytes of value 1 make 32. With 31 bytes p is 0 and a single zero byte is added.
    UINT32 n = total + 1;
    UINT32 p = (b - n % b) % b;
    memset(body + total, static_cast<int>(p), p + 1);
    total += p + 1;
  }
  UINT32 outLen = 0;
  // The context lives on between records, so the cipher state runs on from one record to the next.
  // The order of encryption must be the order of sending.
  if (SecCrEvpUpdate(pConn->clntWrite, &body, &outLen, body, total) != 0 || outLen != total)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  *ppOut = body;
  *pOutLen = total;
  return SSL_ERROR_NO_ERROR;
}

// Decrypts to *ppOut when the caller gives a place, otherwise over the record's own body. The
// outputs are set on success only, but the bytes at the destination are overwritten in either
// case.
SSLResult SslDecryptRecord(UINT8** ppOut, UINT32* pOutLen, UINT8* pIn, UINT32 inLen,
                           SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pIn != nullptr && inLen >= SSL_RECORD_HEADER_SIZE, "pData != NULL") ||
      !ASSERT_TEXT(ppOut != nullptr && pOutLen != nullptr, "ppOut != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  const SSLSecurityParameters* params = pConn->pReadSecParams;
  if (params == nullptr || pConn->srvrWrite == nullptr || pConn->pMethod == nullptr)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  UINT8* body = pIn + SSL_RECORD_HEADER_SIZE;
  UINT32 bodyLen = inLen - SSL_RECORD_HEADER_SIZE;
  UINT32 b = __SslBlockSize(params);
  // A block cipher's body is a whole number of blocks; anything else is refused before the cipher
  // context is touched.
  if (b != 0 && bodyLen % b != 0) return SslSetError(SSL_ERROR_DECRYPTION_FAILED);
  UINT8* out = *ppOut != nullptr ? *ppOut : body;
  UINT32 n = 0;
  if (SecCrEvpUpdate(pConn->srvrWrite, &out, &n, body, bodyLen) != 0)
    return SslSetError(SSL_ERROR_DECRYPTION_FAILED);
  UINT32 pad = 0;
  if (b != 0) {
    UINT32 tail = 0;
    // The test for n == 0 protects the read of the last byte below.
    if (SecCrEvpFinal(pConn->srvrWrite, &out, &tail) != 0 || n % b != 0 || n == 0)
      return SslSetError(SSL_ERROR_DECRYPTION_FAILED);
    // The last byte counts the padding before it, so a value of 3 means 4 bytes to remove.
    pad = out[n - 1] + 1u;
  }
  UINT32 macLen = __SslMacSize(params);
  // Padding that claims more than the record holds besides its MAC cannot be
  // told from a forged record.
  if (n < macLen + pad) return SslSetError(SSL_ERROR_BAD_RECORD_MAC);
  // The test above keeps this unsigned subtraction from wrapping. With n = 32, a 20-byte MAC and
  // pad = 4, 8 bytes remain; a last byte of 15 would need 36 bytes and is refused.
  UINT32 plain = n - macLen - pad;
  // The sender's MAC covers a header with the plaintext length, while the received header has the
  // encrypted one. A copy is therefore built from the type and version (3 bytes), the new length
  // and the plaintext.
  UINT8* input = static_cast<UINT8*>(ksys_mem_alloc(SSL_RECORD_HEADER_SIZE + plain));
  if (input == nullptr) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  memcpy(input, pIn, 3);
  SslHtoNStoC(input + 3, static_cast<UINT16>(plain));
  if (plain != 0) memcpy(input + SSL_RECORD_HEADER_SIZE, out, plain);
  UINT8* mac = nullptr;
  UINT16 computed = 0;
  SSLResult r = pConn->pMethod->pfnMAC(&mac, &computed, input,
                                       static_cast<UINT16>(SSL_RECORD_HEADER_SIZE + plain),
                                       SSL_SERVER_SIDE, pConn);
  // Freed before the result is looked at, so the failure path needs no cleanup of its own.
  ksys_mem_free(&input, SSL_RECORD_HEADER_SIZE + plain);
  if (r != SSL_ERROR_NO_ERROR) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  // The lengths are compared first, so memcmp stays within both MACs.
  bool same = computed == macLen && memcmp(mac, out + plain, macLen) == 0;
  MemFree(mac);
  if (!same) return SslSetError(SSL_ERROR_BAD_RECORD_MAC);
  *ppOut = out;
  *pOutLen = plain;
  return SSL_ERROR_NO_ERROR;
}

// Derives the keys of one direction from the pending parameters and makes them current. It runs
// once for writing and once for reading, in either order; the second run hands the pending
// parameters to the session.
SSLResult SslChangeCipherSpec(int mode, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (pConn->pPendSecParams == nullptr || pConn->pMethod == nullptr)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  bool read = mode == SSL_R_PENDING_TO_CURR;
  if (pConn->pMethod->pfnCreateKeys(read ? TRUE : FALSE, pConn->pPendSecParams->masterSecret,
                                    pConn) != SSL_ERROR_NO_ERROR)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  // Both directions point at this one copy, so it must be filled before either pointer is set.
  pConn->currSecParams = *pConn->pPendSecParams;
  const UINT8* key = nullptr;
  const UINT8* iv = nullptr;
  UINT32 keyLen = 0;
  // What the client reads is what the server writes, so reading selects the server's key and IV.
  __SslDirectionKeys(pConn->pKeyInfo, read, &key, &keyLen, &iv);
  SecCipherCtx* ctx = read ? &pConn->srvrWrite : &pConn->clntWrite;
  // Releases the context of an earlier key before a new one is set up in its place.
  SecCrEvpFree(ctx);
  if (SecCrEvpInit(ctx, key, keyLen, iv, pConn->pKeyInfo->uIVSize, read ? FALSE : TRUE,
                   pConn->currSecParams.cipherSuite.bulkCipherAlgo) != 0)
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (read) {
    // From here on SslDecodeRecords decrypts what arrives; the flag below does the same for
    // SslEncodeRecords and sending.
    pConn->connectionState |= SSL_STATE_SRVR_OK;
    pConn->pReadSecParams = &pConn->currSecParams;
  } else {
    pConn->connectionState |= SSL_STATE_CLNT_OK;
    pConn->pWriteSecParams = &pConn->currSecParams;
  }
  UINT16 both = SSL_STATE_SRVR_OK | SSL_STATE_CLNT_OK;
  if ((pConn->connectionState & both) == both && pConn->pSession != nullptr) {
    SSLSession* s = pConn->pSession;
    // The session may already hold this very block, and freeing it then would leave the session
    // with a dead pointer.
    if (s->pSecParams != pConn->pPendSecParams)
      ksys_mem_free(&s->pSecParams, sizeof(SSLSecurityParameters));
    s->pSecParams = pConn->pPendSecParams;
    // The session owns the block now. Without a session it stays with the connection.
    pConn->pPendSecParams = nullptr;
  }
  return SSL_ERROR_NO_ERROR;
}

SSLResult SslEncodeChangeCipherSpec(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pOut != nullptr && pLen != nullptr, "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (*pLen < 1) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  pOut[0] = SSL_CHANGE_CIPHER_SPEC_VALUE;
  *pLen = 1;
  // The write keys change while this record is still being built, which is why SslEncodeRecords
  // leaves this content type unencrypted.
  SSLResult r = SslChangeCipherSpec(SSL_W_PENDING_TO_CURR, pConn);
  SslCallbackMgr(SSL_CB_TYPE_HANDSHAKE, pOut, 1, r, pConn);
  return r;
}

SSLResult SslDecodeChangeCipherSpec(const UINT8* pIn, UINT32 len, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pIn != nullptr || len == 0, "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  // Length first: an empty body may come with a null pointer.
  if (len != 1 || pIn[0] != SSL_CHANGE_CIPHER_SPEC_VALUE)
    return SslSetError(SSL_ERROR_DECODE_ERROR);
  SSLResult r = SslChangeCipherSpec(SSL_R_PENDING_TO_CURR, pConn);
  SslCallbackMgr(SSL_CB_TYPE_HANDSHAKE, pIn, 1, r, pConn);
  // The decoder moves the step itself, and only on success; on the sending side SslEncodeRecords
  // does it.
  if (r == SSL_ERROR_NO_ERROR) SslSetNextState(pConn);
  return r;
}

SSLResult SslEncodeAlert(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pOut != nullptr && pLen != nullptr, "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (*pLen < 2) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  // The alert must have been stored in the connection beforehand, by SslProcessAlert or by the
  // missing certificate case of SslEncodeRecords.
  pOut[0] = pConn->alert.alertLevel;
  pOut[1] = pConn->alert.alertDesc;
  *pLen = 2;
  return SSL_ERROR_NO_ERROR;
}

SSLResult SslDecodeAlert(const UINT8* pIn, UINT32 len, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pIn != nullptr || len == 0, "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (len != 2) return SslSetError(SSL_ERROR_DECODE_ERROR);
  pConn->alert.alertLevel = pIn[0];
  pConn->alert.alertDesc = pIn[1];
  // Marks the alert as the peer's, so that SslProcessAlert does not send it back as one of ours.
  pConn->alertLocation = SSL_PEER_ALERT;
  // The peer's description becomes the result, which ends the decoding loop and reaches the caller
  // like a local error.
  return SslSetError(pIn[1]);
}

// Writes one record per pass and moves the state on until the flight ends. For application data
// *pLen is the plaintext length on entry, with the plaintext already at pOut +
// SSL_RECORD_HEADER_SIZE, and the caller must have left the protection room behind it. In other
// states *pLen is the room at pOut. On success it is the number of bytes to send.
SSLResult SslEncodeRecords(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pOut != nullptr && pLen != nullptr, "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  UINT32 room = *pLen;
  UINT32 pos = 0;
  // A flight has at most Certificate, ClientKeyExchange, CertificateVerify,
  // ChangeCipherSpec and Finished, and an alert in place of the Certificate.
  for (int records = 0; records < 8; ++records) {
    // Read anew on each pass because SslSetNextState changes it at the end of the previous one.
    UINT16 rs = SslRecordState(pConn->connectionState);
    UINT8 type = static_cast<UINT8>(rs + kContentOffset);
    UINT16 step = SslStep(pConn->connectionState);
    UINT32 reserve = type == SSL_CONTENT_CHANGE_CIPHER_SPEC ? 0 : __SslProtectionRoom(pConn);
    UINT8* rec = pOut + pos;
    UINT8* body = rec + SSL_RECORD_HEADER_SIZE;
    UINT32 bodyLen = 0;
    bool last = false;
    SSLResult r = SSL_ERROR_NO_ERROR;
    if (rs == SSL_RECORD_STATE_APP_DATA) {
      bodyLen = room;  // the plaintext is in place
      last = true;
    } else {
      // Tested before the subtraction, which would wrap otherwise. Room 1000, pos 100 and reserve
      // 28 leave 1000 - 100 - 5 - 28 = 867 bytes for the body.
      if (room < pos + SSL_RECORD_HEADER_SIZE + reserve)
        return SslSetError(SSL_ERROR_INTERNAL_ERROR);
      bodyLen = room - pos - SSL_RECORD_HEADER_SIZE - reserve;
      switch (type) {
        case SSL_CONTENT_CHANGE_CIPHER_SPEC:
          r = SslEncodeChangeCipherSpec(body, &bodyLen, pConn);
          break;
        case SSL_CONTENT_ALERT:
          r = SslEncodeAlert(body, &bodyLen, pConn);
          last = true;
          break;
        case SSL_CONTENT_HANDSHAKE:
          r = SslEncodeHandshake(body, &bodyLen, pConn);
          // After these two messages it is the server's turn; the other handshake messages are
          // followed by a further record in the same call.
          last = step == SSL_CW_CLNT_HELLO || step == SSL_CW_FINISHED;
          break;
        default:
          r = SSL_ERROR_INTERNAL_ERROR;
          break;
      }
      if (r == SSL_ERROR_NO_CERTIFICATE && type == SSL_CONTENT_HANDSHAKE) {
        // An SSL 3.0 client without a certificate answers with a warning
        // alert in its place; the flight goes on behind it.
        pConn->alertLocation = SSL_LOCAL_ALERT;
        pConn->alert.alertLevel = SSL_ALT_LEVEL_WARNING;
        pConn->alert.alertDesc = SSL_ERROR_NO_CERTIFICATE;
        // The alert state is held just long enough for the callback to see it. It must be the
        // handshake state again before SslSetNextState, which then moves on from the certificate
        // step.
        __SslSetRecordState(pConn, SSL_RECORD_STATE_ALERT);
        SslCallbackMgr(SSL_CB_TYPE_ALERT, nullptr, 0, SSL_ERROR_NO_CERTIFICATE, pConn);
        SslSetError(SSL_ERROR_NO_CERTIFICATE);
        type = SSL_CONTENT_ALERT;
        reserve = __SslProtectionRoom(pConn);
        bodyLen = room - pos - SSL_RECORD_HEADER_SIZE - reserve;
        r = SslEncodeAlert(body, &bodyLen, pConn);
        __SslSetRecordState(pConn, SSL_RECORD_STATE_HANDSHAKE);
      }
      if (r != SSL_ERROR_NO_ERROR) return r;
    }
    rec[0] = type;
    SslHtoNStoC(rec + 1, pConn->uVersion);
    // The plaintext length goes in first because the MAC covers it. A 16-byte Finished with a
    // 20-byte MAC and 8-byte blocks is then corrected to 40.
    SslHtoNStoC(rec + 3, static_cast<UINT16>(bodyLen));
    if ((pConn->connectionState & SSL_STATE_CLNT_OK) != 0 &&
        type != SSL_CONTENT_CHANGE_CIPHER_SPEC) {
      UINT8* out = nullptr;
      r = SslEncryptRecord(&out, &bodyLen, rec, SSL_RECORD_HEADER_SIZE + bodyLen, pConn);
      if (r != SSL_ERROR_NO_ERROR) return r;
      SslHtoNStoC(rec + 3, static_cast<UINT16>(bodyLen));
    }
    pos += SSL_RECORD_HEADER_SIZE + bodyLen;
    // The reset comes after the change cipher spec is written, so the next record is the first of
    // the new count.
    if (type == SSL_CONTENT_CHANGE_CIPHER_SPEC)
      SslSetSeqNum(SSL_SEQ_NUM_RESET, pConn);
    else if (!SslSetSeqNum(SSL_SEQ_NUM_INCREMENT, pConn))
      return SslSetError(SSL_ERROR_INTERNAL_ERROR);
    // Application data has no steps to walk, so the state stays.
    if (rs != SSL_RECORD_STATE_APP_DATA) SslSetNextState(pConn);
    if (last) {
      *pLen = pos;
      return SSL_ERROR_NO_ERROR;
    }
  }
  // Reached when eight records went by without one that ends the flight; *pLen then still holds
  // the room.
  return SslSetError(SSL_ERROR_INTERNAL_ERROR);
}

// Handles the complete records in pData and sets *pLen to the bytes consumed. The start of an
// unfinished record is not counted, so the caller must keep it and offer it again with more data
// behind it.
SSLResult SslDecodeRecords(UINT8* pData, UINT32* pLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pLen != nullptr && (pData != nullptr || *pLen == 0), "pData != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  UINT32 len = *pLen;
  UINT32 pos = 0;
  *pLen = 0;
  // Errors count as local unless SslDecodeAlert finds an alert from the peer.
  pConn->alertLocation = SSL_LOCAL_ALERT;
  while (pos < len) {
    UINT32 remain = len - pos;
    UINT8* rec = pData + pos;
    if (remain < SSL_RECORD_HEADER_SIZE) {
      // Tells how many bytes are lacking: 3 bytes at hand of the 5-byte header give 2.
      pConn->uRInsufficientLen = SSL_RECORD_HEADER_SIZE - remain;
      break;
    }
    UINT8 type = rec[0];
    UINT16 version = SslNtoHCtoS(rec + 1);
    UINT32 bodyLen = SslNtoHCtoS(rec + 3);
    // Checked before the body is complete, so an excessive length is refused at once instead of
    // being waited for.
    if (bodyLen > SSL_MAX_RECORD_LENGTH) return SslSetError(SSL_ERROR_RECORD_OVERFLOW);
    UINT32 recLen = SSL_RECORD_HEADER_SIZE + bodyLen;
    if (remain < recLen) {
      // A body of 100 with 60 bytes at hand gives 105 - 60 = 45.
      pConn->uRInsufficientLen = recLen - remain;
      if (type == SSL_CONTENT_APPLICATION_DATA) pConn->connectionState |= SSL_STATE_READ_MORE;
      break;
    }
    pConn->uRInsufficientLen = 0;
    if (type == SSL_CONTENT_APPLICATION_DATA) {
      pConn->bAppData = TRUE;
      pConn->connectionState &= static_cast<UINT16>(~SSL_STATE_READ_MORE);
    }
    bool encrypted = (pConn->connectionState & SSL_STATE_SRVR_OK) != 0;
    UINT8* body = rec + SSL_RECORD_HEADER_SIZE;
    UINT32 plainLen = bodyLen;
    bool decrypted = false;
    // Records of kinds TLS 1.0 does not know are stepped over; under
    // protection they still count in the sequence.
    if (version == VER_TLSv1 &&
        (type < SSL_CONTENT_CHANGE_CIPHER_SPEC || type > SSL_CONTENT_APPLICATION_DATA)) {
      if (encrypted) SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, pConn);
      pos += recLen;
      *pLen = pos;
      continue;
    }
    // The client never renegotiates: a HelloRequest is dropped. Under
    // protection its first byte is known only after decryption.
    if (type == SSL_CONTENT_HANDSHAKE && SslStep(pConn->connectionState) != SSL_CR_FINISHED) {
      if (encrypted && version == pConn->uVersion) {
        UINT8* out = nullptr;
        SSLResult r = SslDecryptRecord(&out, &plainLen, rec, recLen, pConn);
        if (r != SSL_ERROR_NO_ERROR) return r;
        // Counted here, so the general count further down is passed over for a record already
        // decrypted.
        SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, pConn);
        decrypted = true;
      }
      // A protected record of another version has not been decrypted, and its first byte means
      // nothing; it falls through to the checks below.
      if (plainLen > 0 && body[0] == SSL_HT_HELLO_REQUEST && (!encrypted || decrypted)) {
        if (!encrypted) SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, pConn);
        pos += recLen;
        *pLen = pos;
        continue;
      }
    }
    // An alert may come in any state; other types must fit the current one.
    if (type != __SslExpectedType(pConn) && type != SSL_CONTENT_ALERT)
      return SslSetError(SSL_ERROR_UNEXPECTED_MESSAGE);
    if (version != pConn->uVersion) return SslSetError(SSL_ERROR_PROTOCOL_VERSION);
    UINT8* plain = body;
    if (encrypted && !decrypted) {
      UINT8* out = nullptr;
      if (type == SSL_CONTENT_APPLICATION_DATA) {
        // Decrypted application data is kept behind what is still unread.
        if ((out = __SslGrowAppData(pConn, bodyLen)) == nullptr)
          return SslSetError(SSL_ERROR_INTERNAL_ERROR);
      }
      // With a null out the record is decrypted in its own body; application data goes straight
      // into the grown buffer, which has room for the whole encrypted body, MAC and padding
      // included.
      SSLResult r = SslDecryptRecord(&out, &plainLen, rec, recLen, pConn);
      if (r != SSL_ERROR_NO_ERROR) return r;
      plain = out;
    } else if (type == SSL_CONTENT_APPLICATION_DATA && plainLen > 0) {
      if ((plain = __SslGrowAppData(pConn, plainLen)) == nullptr)
        return SslSetError(SSL_ERROR_INTERNAL_ERROR);
      // Unprotected data is copied because the record's bytes belong to the caller's buffer.
      memcpy(plain, body, plainLen);
    }
    if (!decrypted) {
      if (type == SSL_CONTENT_CHANGE_CIPHER_SPEC)
        SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_RESET, pConn);
      else if (!SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, pConn))
        return SslSetError(SSL_ERROR_INTERNAL_ERROR);
    }
    SSLResult r = SSL_ERROR_NO_ERROR;
    switch (type) {
      case SSL_CONTENT_APPLICATION_DATA:
        if (plainLen > 0) {
          // Raised only now that the record has passed its checks, and before the callback, so
          // that the data already counts as unread when the client hears of it.
          pConn->uRecvAppDataLen += plainLen;
          SslCallbackMgr(SSL_CB_TYPE_APPDATA, plain, static_cast<UINT16>(plainLen),
                         SSL_ERROR_NO_ERROR, pConn);
        }
        break;
      case SSL_CONTENT_CHANGE_CIPHER_SPEC:
        r = SslDecodeChangeCipherSpec(plain, plainLen, pConn);
        break;
      case SSL_CONTENT_ALERT:
        r = SslDecodeAlert(plain, plainLen, pConn);
        break;
      default:
        r = SslDecodeHandshake(plain, plainLen, pConn);
        break;
    }
    // Counted before the result is looked at: a record whose handler failed is consumed, one
    // refused earlier is not.
    pos += recLen;
    *pLen = pos;
    if (r != SSL_ERROR_NO_ERROR) return r;
  }
  return SSL_ERROR_NO_ERROR;
}
