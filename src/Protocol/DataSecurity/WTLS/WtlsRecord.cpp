// The WTLS record layer: building records into the client's flight or a
// heap block, MAC, padding and per-record IV of protected records, reading
// and checking received records, duplicate detection and record checksums.
#include "WtlsRecord.h"

#include <openssl/crypto.h>

#include <cstring>

#include "WtlsAlert.h"
#include "WtlsHandshake.h"
#include "WtlsKeys.h"
#include "WtlsSupport.h"

// Turns message content into wire records and received datagrams back into content, keeping
// numbering, keys and digests in step. WtlsGeneratePDU builds a record, derives write keys where a
// key-refresh block starts and has WtlsGenerateCiphertext protect it. WtlsDecodePDU goes the other
// way: checksum, duplicate test, protection rules, read keys, decryption, then dispatch by content
// type. ChangeCipherSpec records and handshake records that fit gather in the global gpSendBuf,
// filled up to gSendBufCount, while others get a heap block. Decoding a ChangeCipherSpec sets the
// securityState that admits protected records.
UINT8* gpRcvAssemblyBuf = nullptr;
UINT8* gpSendBuf = nullptr;
UINT32 gSendBufCount = 0;

namespace {

bool __WtlsOpenState(UINT8 state) {
  return state == WTLS_STATE_OPENING || state == WTLS_STATE_OPEN;
}

// Alerts that always travel in the clear, as the peer may have no keys.
bool __WtlsClearAlert(UINT8 desc) {
  return desc == WTLS_ALERTDESC_NO_CONNECTION || desc == WTLS_ALERTDESC_BAD_RECORD_MAC ||
         desc == WTLS_ALERTDESC_DECRYPTION_FAILED || desc == WTLS_ALERTDESC_RECORD_OVERFLOW ||
         desc == WTLS_ALERTDESC_DECOMPRESSION_FAILURE;
}

// Whether a record with this sequence number starts a key-refresh block of
// 2^keyRefresh records, and the start of its block.
UINT16 __WtlsRefreshBlock(UINT16 seqNum, UINT8 keyRefresh) {
  // From 16 on, a block would span the whole 16-bit number range, so there is just block 0; the
  // test also keeps the shift within range.
  if (keyRefresh >= 16) return 0;
  // Clears the low keyRefresh bits. With keyRefresh 3 the mask drops 7, so record 13 belongs to
  // the block starting at 8. With 0, each record is a block of its own and gets fresh keys.
  return static_cast<UINT16>(seqNum & ~((1u << keyRefresh) - 1));
}

// Ciphers size bytes at in into out under key and the write IV XORed with
// the record's sequence number repeated over its length. The NULL cipher
// copies. The platform numbers its block ciphers as WTLS does.
bool __WtlsCipher(bool encrypt, const tagWTLSSecurityParameter& sp, const UINT8* key,
                  UINT32 keySize, const UINT8* writeIV, UINT32 ivSize, UINT16 seqNum,
                  const UINT8* in, UINT32 size, UINT8* out) {
  if (sp.bulkCipherAlgo == WTLS_BULK_NULL) {
    if (size != 0) memmove(out, in, size);
    return true;
  }
  // The upper limit is the size of the local iv array. Missing keys end in failure, never in a
  // record sent unciphered.
  if (writeIV == nullptr || key == nullptr || ivSize > 32) return false;
  UINT8 iv[32];
  // Even positions take the high byte of the number and odd ones the low byte: for 0x0102 the IV
  // bytes are XORed with 01, 02, 01, 02 and so on. Records that share one key block thus still get
  // different IVs.
  for (UINT32 i = 0; i < ivSize; i++)
    iv[i] = static_cast<UINT8>(writeIV[i] ^ (i % 2 == 0 ? seqNum >> 8 : seqNum));
  int rc = encrypt ? SecCrEncryptBlock(sp.bulkCipherAlgo, key, keySize, iv, ivSize, in, size, out)
                   : SecCrDecryptBlock(sp.bulkCipherAlgo, key, keySize, iv, ivSize, in, size, out);
  OPENSSL_cleanse(iv, sizeof iv);
  return rc == 0;
}

// The record MAC: HMAC over sequence number, record type, plaintext length
// and plaintext, truncated to the MAC size; written to mac.
bool __WtlsMac(const tagWTLSSecurityParameter& sp, const UINT8* secret, UINT32 secretSize,
               UINT16 seqNum, UINT8 recordType, const UINT8* plain, UINT16 plainSize, UINT8* mac) {
  // Nothing is written to mac in this case, so a caller must not compare it when macSize is 0.
  if (sp.macSize == 0) return true;
  // The XOR MAC is not offered by this client.
  if (sp.macAlgo == WTLS_MAC_SHA_XOR_40) return false;
  // Five bytes precede the plaintext: two of sequence number, one of record type, two of length.
  // The type goes in with its flag bits, so changing a flag on the way breaks the MAC.
  UINT32 inSize = 5u + plainSize;
  UINT8* in = static_cast<UINT8*>(WtlsAllocateMemory(inSize));
  if (in == nullptr) return false;
  WtlsHtoNStoC(in, seqNum);
  in[2] = recordType;
  WtlsHtoNStoC(in + 3, plainSize);
  if (plainSize != 0) memcpy(in + 5, plain, plainSize);
  UINT8 full[64];
  UINT8* pFull = full;
  UINT32 fullLen = 0;
  // The digest may be longer than the MAC on the wire, but never shorter: without the last test
  // the copy would pass on bytes the HMAC did not write.
  bool ok = SecCrHMAC(&pFull, &fullLen, secret, secretSize, in, inSize,
                      WtlsPrfAlgorithm(sp.macAlgo)) == 0 &&
            fullLen >= sp.macSize;
  if (ok) memcpy(mac, full, sp.macSize);
  OPENSSL_cleanse(full, sizeof full);
  WtlsFreeMemory(reinterpret_cast<void**>(&in), inSize);
  return ok;
}

// Tells WtlsGenerateCiphertext whether it may grow a record where it stands or has to replace a
// heap block.
bool __WtlsInSendBuffer(const UINT8* p) {
  return gpSendBuf != nullptr && p >= gpSendBuf && p < gpSendBuf + WTLS_SHARED_BUFFER_SIZE;
}

// The type byte is always there, and the sequence number and fragment length add two bytes each,
// so a header has 1, 3 or 5 bytes. The length, if present, is the last field.
UINT32 __WtlsHeaderSize(UINT8 recordType) {
  return 1u + ((recordType & WTLS_SEQ_NUM_PRESENT) ? 2u : 0u) +
         ((recordType & WTLS_FRAGMENT_SIZE_PRESENT) ? 2u : 0u);
}

}  // namespace

// May be called before each record: existing buffers and the flight gathered in them are kept. If
// just one allocation succeeds, that buffer stays and a later call tries again for the other.
bool WtlsAllocateSharedBuffers() {
  if (gpRcvAssemblyBuf == nullptr)
    gpRcvAssemblyBuf = static_cast<UINT8*>(WtlsAllocateMemory(WTLS_SHARED_BUFFER_SIZE));
  if (gpSendBuf == nullptr) {
    gpSendBuf = static_cast<UINT8*>(WtlsAllocateMemory(WTLS_SHARED_BUFFER_SIZE));
    gSendBufCount = 0;
  }
  return gpRcvAssemblyBuf != nullptr && gpSendBuf != nullptr;
}

void WtlsFreeSharedBuffers() {
  WtlsFreeMemory(reinterpret_cast<void**>(&gpRcvAssemblyBuf), WTLS_SHARED_BUFFER_SIZE);
  WtlsFreeMemory(reinterpret_cast<void**>(&gpSendBuf), WTLS_SHARED_BUFFER_SIZE);
  // The fill level must fall with the buffer, or the next record would be placed at an offset of
  // the old flight.
  gSendBufCount = 0;
}

// ---- Checksums ----------------------------------------------------------------------------
void WtlsComputeChecksum(UINT32* pChecksum, const UINT8* pEncoded, UINT32 encodedSize) {
  // XORs the bytes into four lanes by position modulo 4, a short last group acting as if padded
  // with zeros. The bytes 01 02 03 04 05 give the lanes 04 02 03 04.
  UINT8 sum[4] = {0, 0, 0, 0};
  for (UINT32 i = 0; i < encodedSize; i++) sum[i % 4] ^= pEncoded[i];
  *pChecksum = WtlsNtoHCtoL(sum);
}

void WtlsCacheLastReceivedPDUChecksum(const UINT8* pPDU, UINT32 guessPDUSize,
                                      tagWTLSConnectionState* pCurrentConnection) {
  WtlsComputeChecksum(&pCurrentConnection->lastRcvPDUChecksum, pPDU, guessPDUSize);
}

void WtlsCacheLastSentPDUChecksum(const UINT8* pPDU, UINT32 pduSize,
                                  tagWTLSConnectionState* pCurrentConnection) {
  // The sequence number selects the entry, so a record without one cannot be filed and is skipped.
  if (pduSize < 3 || !(pPDU[0] & WTLS_SEQ_NUM_PRESENT)) return;
  UINT32 checksum = 0;
  WtlsComputeChecksum(&checksum, pPDU, pduSize);
  UINT16 seqNum = WtlsNtoHCtoS(pPDU + 1);
  tagWTLSConnectionState* c = pCurrentConnection;
  // The Finished restarts the numbering at 0 while entry 0 still names an
  // earlier record: it is kept apart.
  if (seqNum == 0 && c->aSentPDUChecksum[0] != 0) {
    c->sentFinishedPDUChecksum = checksum;
  } else {
    // The table is a ring: a record overwrites the entry of the one sent WTLS_SLIDING_WINDOW_SIZE
    // numbers earlier.
    c->aSentPDUChecksum[seqNum % WTLS_SLIDING_WINDOW_SIZE] = checksum;
  }
}

// ---- Building records ---------------------------------------------------------------------
WTLSResult WtlsGenerateCiphertext(UINT8** ppPDU, UINT32* pSize,
                                  tagWTLSConnectionState* pCurrentConnection) {
  // On entry the record holds header and plaintext and *pSize counts both. On success *ppPDU and
  // *pSize describe the protected record, which may be a new block; on failure both are left as
  // they were.
  tagWTLSConnectionState* c = pCurrentConnection;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  UINT8* rec = *ppPDU;
  const UINT8 recordType = rec[0];
  const UINT32 header = __WtlsHeaderSize(recordType);
  if (*pSize < header || !(recordType & WTLS_SEQ_NUM_PRESENT)) return WTLS_RESULT_INTERNAL_ERROR;
  const UINT16 seqNum = WtlsNtoHCtoS(rec + 1);
  const UINT32 plainSize32 = *pSize - header;
  if (plainSize32 > 0xFFFF) return WTLS_RESULT_INTERNAL_ERROR;
  const UINT16 plainSize = static_cast<UINT16>(plainSize32);

  UINT32 inputSize = plainSize32 + sp.macSize;
  UINT32 padding = 0;
  const bool block = sp.cipherType == WTLS_CIPHER_BLOCK && sp.bulkCipherAlgo != WTLS_BULK_NULL;
  if (block) {
    if (sp.blockSize == 0) return WTLS_RESULT_INTERNAL_ERROR;
    // The extra 1 is the padding length byte, which is always present. With 8-byte blocks, 20
    // bytes of plaintext and a 10-byte MAC, 31 bytes need 1 of padding, for 32 in all. The outer
    // modulo turns a full block of padding into 0 when the size already fits.
    padding = (sp.blockSize - (inputSize + 1) % sp.blockSize) % sp.blockSize;
    inputSize += padding + 1;
  }
  const UINT32 newSize = header + inputSize;
  if (newSize > 0xFFFF) return WTLS_RESULT_INTERNAL_ERROR;
  const bool inPlace = __WtlsInSendBuffer(rec);
  // The record grows in place behind its header, so the larger size is checked against the buffer
  // end. Growth is possible because WtlsGeneratePDU has not advanced gSendBufCount yet and nothing
  // follows the record.
  if (inPlace && static_cast<UINT32>(rec - gpSendBuf) + newSize > WTLS_SHARED_BUFFER_SIZE)
    return WTLS_RESULT_INTERNAL_ERROR;

  // The cipher input is assembled apart as plaintext, MAC and padding, because the output may be
  // the record itself.
  UINT8* input = static_cast<UINT8*>(WtlsAllocateMemory(inputSize == 0 ? 1 : inputSize));
  UINT8* out = inPlace ? rec : static_cast<UINT8*>(WtlsAllocateMemory(newSize));
  WTLSResult res = WTLS_RESULT_INTERNAL_ERROR;
  if (input != nullptr && out != nullptr) {
    if (plainSize != 0) memcpy(input, rec + header, plainSize);
    if (__WtlsMac(sp, c->pClntWriteMACSecret, c->macSecretSize, seqNum, recordType, input,
                  plainSize, input + plainSize)) {
      // Writes the padding bytes and the length byte in one go, as all of them hold the padding
      // count: padding 1 gives 01 01.
      if (block) memset(input + plainSize + sp.macSize, static_cast<int>(padding), padding + 1);
      if (out != rec) memcpy(out, rec, header);
      // The header now carries the protected size, while the MAC was computed over the plaintext
      // length. WtlsDecodeCiphertext therefore has to recover the plaintext length before it can
      // check a MAC.
      if (recordType & WTLS_FRAGMENT_SIZE_PRESENT)
        WtlsHtoNStoC(out + 3, static_cast<UINT16>(inputSize));
      if (__WtlsCipher(true, sp, c->pClntWriteEncKey, c->encKeySize, c->pClntWriteIV, c->ivSize,
                       seqNum, input, inputSize, out + header))
        res = WTLS_RESULT_NO_ERROR;
    }
  }
  WtlsFreeMemory(reinterpret_cast<void**>(&input), inputSize == 0 ? 1 : inputSize);
  if (res != WTLS_RESULT_NO_ERROR) {
    if (!inPlace) WtlsFreeMemory(reinterpret_cast<void**>(&out), newSize);
    return res;
  }
  if (!inPlace) {
    // The old block is released with its old size, so this has to come before *pSize is updated.
    WtlsFreeMemory(reinterpret_cast<void**>(ppPDU), *pSize);
    *ppPDU = out;
  }
  *pSize = newSize;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsGeneratePDU(UINT8** ppPDU, UINT32* pSize, UINT8 contentType, UINT8 handshakePDU,
                           const UINT8* pContent, UINT8 fFragSizeOption,
                           tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  if (c == nullptr) {
    if (ppPDU != nullptr) *ppPDU = nullptr;
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  // *pSize is an input here, the content size, and becomes the size of the finished record on
  // success. A record placed in the send buffer is not returned through ppPDU; it is found there
  // by gSendBufCount.
  const UINT32 contentSize = *pSize;
  const bool alert = contentType == WTLS_CONTENT_ALERT;
  if (alert && contentSize < 2) return WTLS_RESULT_INTERNAL_ERROR;
  const UINT8 alertLvl = alert ? pContent[0] : 0;
  const UINT8 alertDesc = alert ? pContent[1] : 0;

  // Record type and its flags.
  UINT8 recordType = contentType;
  const UINT8 state = c->currentState;
  // A Finished is protected whatever the state. Other records are protected after the peer's
  // ChangeCipherSpec was read in the two handshake states named, or once the connection is opening
  // or open.
  if (handshakePDU == WTLS_HANDSHAKE_FINISHED ||
      (c->securityState == WTLS_SECURITY_CURRENT_READ &&
       (state == WTLS_STATE_COMMIT2 || state == WTLS_STATE_CREATING)) ||
      __WtlsOpenState(state))
    recordType |= WTLS_CIPHER_SPEC_PRESENT;
  if (alert && __WtlsClearAlert(alertDesc)) recordType &= ~WTLS_CIPHER_SPEC_PRESENT;
  if (c->entity == WTLS_CONNEND_CLIENT) recordType |= WTLS_SEQ_NUM_PRESENT;
  if (fFragSizeOption == 1) recordType |= WTLS_FRAGMENT_SIZE_PRESENT;

  const UINT32 recordSize = __WtlsHeaderSize(recordType) + contentSize;
  if ((recordType & WTLS_FRAGMENT_SIZE_PRESENT) && contentSize > 0xFFFF)
    return WTLS_RESULT_INTERNAL_ERROR;
  // Records of a flight are gathered so they can travel together. A handshake record too large for
  // the whole buffer falls back to a heap block.
  const bool toSendBuffer =
      contentType == WTLS_CONTENT_CHANGE_CIPHER_SPEC ||
      (contentType == WTLS_CONTENT_HANDSHAKE && recordSize < WTLS_SHARED_BUFFER_SIZE);

  // Sequence number.
  UINT16 seqNum = 0;
  const bool criticalAlert = alert && alertLvl != WTLS_ALERTLVL_WARNING;
  // The counter is refused before it can wrap, as a reused number would repeat an IV under the
  // same keys. Alerts are exempt, so the connection can still report its end.
  if (!alert && c->clntWriteSeqNum > WTLS_SEQ_NUM_LAST) {
    if (!toSendBuffer && ppPDU != nullptr) *ppPDU = nullptr;
    return WTLS_RESULT_SEQUENCE_NUMBER_EXCEED;
  }
  if (criticalAlert) {
    // These do not use the counter: 1 before the client's second flight,
    // 0xFFFF for no_connection, otherwise 0.
    if (state == WTLS_STATE_EXCHANGE || state == WTLS_STATE_COMMIT1 || state == WTLS_STATE_CREATED)
      seqNum = 1;
    else if (alertDesc == WTLS_ALERTDESC_NO_CONNECTION)
      seqNum = 0xFFFF;
  } else if (recordType & WTLS_SEQ_NUM_PRESENT) {
    // The Finished restarts the numbering at 0, and the counter set from it further down makes the
    // next record 1.
    seqNum = handshakePDU == WTLS_HANDSHAKE_FINISHED ? 0 : c->clntWriteSeqNum;
  }

  UINT8* rec;
  if (toSendBuffer) {
    if (!WtlsAllocateSharedBuffers()) return WTLS_RESULT_INTERNAL_ERROR;
    // The flight must fit the send buffer.
    if (gSendBufCount + recordSize > WTLS_SHARED_BUFFER_SIZE) return WTLS_RESULT_INTERNAL_ERROR;
    // The record starts at the fill level, which moves only after success; a failed record is
    // simply overwritten by the next one.
    rec = gpSendBuf + gSendBufCount;
  } else {
    rec = static_cast<UINT8*>(WtlsAllocateMemory(recordSize));
    if (rec == nullptr) {
      *ppPDU = nullptr;
      return WTLS_RESULT_INTERNAL_ERROR;
    }
  }
  UINT8* p = rec;
  *p++ = recordType;
  if (recordType & WTLS_SEQ_NUM_PRESENT) {
    WtlsHtoNStoC(p, seqNum);
    p += 2;
  }
  if (recordType & WTLS_FRAGMENT_SIZE_PRESENT) {
    WtlsHtoNStoC(p, static_cast<UINT16>(contentSize));
    p += 2;
  }
  if (contentSize != 0) memcpy(p, pContent, contentSize);

  UINT32 size = recordSize;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  if (recordType & WTLS_CIPHER_SPEC_PRESENT) {
    // Write keys are derived just at the first record of a block and then stay in the connection.
    // With keyRefresh 3 that happens for records 0, 8 and 16. The Finished, being number 0, always
    // triggers it.
    if (__WtlsRefreshBlock(seqNum, c->keyRefresh) == seqNum)
      res = WimWtlsComputeKeys(seqNum, TRUE, c);
    if (res == WTLS_RESULT_NO_ERROR) res = WtlsGenerateCiphertext(&rec, &size, c);
  }
  // The digest takes the plain content, not the ciphered record. The Finished is left out because
  // WtlsGetFinishedVerifyData adds the stored Finished plaintexts itself.
  if (res == WTLS_RESULT_NO_ERROR && contentType == WTLS_CONTENT_HANDSHAKE &&
      handshakePDU != WTLS_HANDSHAKE_FINISHED)
    res = WtlsUpdateHandshakeDigest(c, pContent, contentSize);
  if (res != WTLS_RESULT_NO_ERROR) {
    if (toSendBuffer) {
      OPENSSL_cleanse(rec, recordSize);
    } else {
      // WtlsGenerateCiphertext changes rec and size together, so size matches the block here even
      // if the failure came after encryption.
      WtlsFreeMemory(reinterpret_cast<void**>(&rec), size);
      *ppPDU = nullptr;
    }
    return res;
  }
  // The counter moves only for records that use it.
  if (!criticalAlert && (recordType & WTLS_SEQ_NUM_PRESENT))
    c->clntWriteSeqNum = static_cast<UINT16>(seqNum + 1);
  if (toSendBuffer) {
    gSendBufCount += size;
  } else {
    *ppPDU = rec;
  }
  *pSize = size;
  // Runs last, because the checksum must cover the record as it is sent, ciphertext and rewritten
  // length included.
  WtlsCacheLastSentPDUChecksum(rec, size, c);
  return WTLS_RESULT_NO_ERROR;
}

// ---- Reading records ----------------------------------------------------------------------
WTLSResult WtlsCheckDuplicateRecord(UINT16 seqNum, UINT8 recordType, UINT8 contentType,
                                    UINT8 handshakePDU,
                                    const tagWTLSConnectionState* pCurrentConnection) {
  const tagWTLSConnectionState* c = pCurrentConnection;
  const UINT16 recent = c->svrWriteSeqNum;
  // Numbers too far behind the last accepted record are refused outright, since the ring no longer
  // remembers them. With a window of W and record 100 accepted last, 100 - W and everything below
  // counts as duplicate.
  if (recent > WTLS_SLIDING_WINDOW_SIZE && seqNum <= recent - WTLS_SLIDING_WINDOW_SIZE)
    return WTLS_RESULT_DUPLICATE_MESSAGE;
  // A slot holds the last accepted number with the same remainder, so a number is new if the slot
  // is unused or holds a lower one. An equal number is a repeat.
  const UINT16 hs = c->aSlidingWindowForHS[seqNum % WTLS_SLIDING_WINDOW_HS_SIZE];
  const bool hsNew = hs == WTLS_SEQ_NUM_UNUSED || hs < seqNum;
  bool fresh;
  if (!(recordType & WTLS_CIPHER_SPEC_PRESENT) &&
      (contentType == WTLS_CONTENT_HANDSHAKE || contentType == WTLS_CONTENT_CHANGE_CIPHER_SPEC)) {
    fresh = hsNew;
  } else if (__WtlsOpenState(c->currentState)) {
    // Once the connection is opening or open, a separate ring applies and number 0 is never fresh.
    fresh = seqNum != 0 && c->aSlidingWindow[seqNum % WTLS_SLIDING_WINDOW_SIZE] < seqNum;
  } else {
    // Past the window test, a Finished is accepted whatever its number, since a restarted
    // numbering may meet slots filled by earlier handshake records.
    fresh =
        (contentType == WTLS_CONTENT_HANDSHAKE && handshakePDU == WTLS_HANDSHAKE_FINISHED) || hsNew;
  }
  return fresh ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_DUPLICATE_MESSAGE;
}

WTLSResult WtlsDecodeCiphertext(UINT16* pPlainFragSize, UINT8** ppPlainFrag,
                                const UINT8* pByteStream, UINT8 recordType, UINT16 seqNum,
                                UINT16 fragSize, UINT8 contentType, UINT8 guessHandshakePDU,
                                tagWTLSConnectionState* pCurrentConnection) {
  (void)contentType;
  (void)guessHandshakePDU;
  tagWTLSConnectionState* c = pCurrentConnection;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  *ppPlainFrag = nullptr;
  *pPlainFragSize = 0;
  const bool block = sp.cipherType == WTLS_CIPHER_BLOCK && sp.bulkCipherAlgo != WTLS_BULK_NULL;
  // A block cipher needs whole blocks.
  if (block && (sp.blockSize == 0 || fragSize == 0 || fragSize % sp.blockSize != 0))
    return WTLS_RESULT_DECRYPT_ERROR;
  // At least one byte is requested even for an empty fragment. WtlsDecodePDU frees the block with
  // the same rule, so the two must change together.
  UINT8* out = static_cast<UINT8*>(WtlsAllocateMemory(fragSize == 0 ? 1 : fragSize));
  if (out == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  if (!__WtlsCipher(false, sp, c->pSvrWriteEncKey, c->encKeySize, c->pSvrWriteIV, c->ivSize, seqNum,
                    pByteStream, fragSize, out))
    res = WTLS_RESULT_DECRYPT_ERROR;
  UINT32 plainSize = 0;
  if (res == WTLS_RESULT_NO_ERROR) {
    if (block) {
      // Reverses the layout made by WtlsGenerateCiphertext: the last byte n tells how much padding
      // precedes it. For 32 bytes with n 1 and a 10-byte MAC the plaintext is 32 - 1 - 1 - 10 =
      // 20. The bound on n keeps this unsigned subtraction from wrapping.
      const UINT32 n = out[fragSize - 1];
      if (n > sp.blockSize || n + 1u + sp.macSize > fragSize)
        res = WTLS_RESULT_DECRYPTION_FAILED;
      else
        plainSize = fragSize - n - 1u - sp.macSize;
    } else if (fragSize < sp.macSize) {
      res = WTLS_RESULT_BAD_RECORD_MAC;
    } else {
      plainSize = fragSize - sp.macSize;
    }
  }
  if (res == WTLS_RESULT_NO_ERROR) {
    UINT8 mac[64];
    // The received MAC follows the plaintext directly. CRYPTO_memcmp takes the same time wherever
    // the first difference lies, so the comparison does not reveal how many bytes matched.
    if (!__WtlsMac(sp, c->pSvrWriteMACSecret, c->macSecretSize, seqNum, recordType, out,
                   static_cast<UINT16>(plainSize), mac))
      res = WTLS_RESULT_INTERNAL_ERROR;
    else if (sp.macSize != 0 && CRYPTO_memcmp(mac, out + plainSize, sp.macSize) != 0)
      res = WTLS_RESULT_BAD_RECORD_MAC;
    OPENSSL_cleanse(mac, sizeof mac);
  }
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsFreeMemory(reinterpret_cast<void**>(&out), fragSize == 0 ? 1 : fragSize);
    return res;
  }
  // Only the plaintext is handed on; the MAC and padding are zeroed.
  OPENSSL_cleanse(out + plainSize, fragSize - plainSize);
  *ppPlainFrag = out;
  *pPlainFragSize = static_cast<UINT16>(plainSize);
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodePlaintext(tagWTLSPlaintext** ppPlaintext, const UINT8* pByteStream,
                               UINT8 recordType, UINT16 seqNum, UINT16 fragSize, UINT8 contentType,
                               UINT8 guessHandshakePDU,
                               tagWTLSConnectionState* pCurrentConnection) {
  // Handshake and ChangeCipherSpec content is handled by its own decoder and yields no plaintext
  // object. Alerts and application data are returned to the caller in a new tagWTLSPlaintext.
  switch (contentType) {
    case WTLS_CONTENT_CHANGE_CIPHER_SPEC:
      return WtlsDecodeChangeCipherSpec(nullptr, pByteStream, fragSize, pCurrentConnection);
    case WTLS_CONTENT_HANDSHAKE:
      return WtlsDecodeHandshake(nullptr, pByteStream, fragSize, guessHandshakePDU,
                                 pCurrentConnection);
    case WTLS_CONTENT_ALERT: {
      // A checked alert comes back whole for the receive path to act on.
      WTLSResult res =
          WtlsDecodeAlert(nullptr, pByteStream, fragSize, recordType, pCurrentConnection);
      // A caller that passes no ppPlaintext gets just the check of the alert; otherwise it is
      // packed like application data below.
      if (res != WTLS_RESULT_NO_ERROR || ppPlaintext == nullptr) return res;
      [[fallthrough]];
    }
    case WTLS_CONTENT_APPLICATION_DATA: {
      if (ppPlaintext == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
      tagWTLSPlaintext* pt =
          static_cast<tagWTLSPlaintext*>(WtlsAllocateMemory(sizeof(tagWTLSPlaintext)));
      if (pt == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
      pt->recordType = recordType;
      pt->seqNum = seqNum;
      pt->fragSize = fragSize;
      if (fragSize != 0) {
        // Copied because the source is either the caller's datagram or the decrypted block, which
        // WtlsDecodePDU frees right after this call.
        pt->pData = WtlsCopyBytes(pByteStream, fragSize);
        if (pt->pData == nullptr) {
          WtlsFree(&pt);
          return WTLS_RESULT_INTERNAL_ERROR;
        }
      }
      *ppPlaintext = pt;
      return WTLS_RESULT_NO_ERROR;
    }
    default:
      return WTLS_RESULT_UNEXPECTED_MESSAGE;
  }
}

WTLSResult WtlsDecodePDU(tagWTLSPlaintext** ppPlaintext, UINT32* piByteStream,
                         const UINT8* pUnitdata, UINT32 unitdataSize, UINT8 guessContentType,
                         UINT8 guessHandshakePDU, tagWTLSConnectionState* pCurrentConnection) {
  // Cleared before any check, so the caller finds NULL after an early error. The stream position
  // in *piByteStream moves only on success, to the next record of the same datagram.
  if (ppPlaintext != nullptr) *ppPlaintext = nullptr;
  const UINT32 start = *piByteStream;
  if (start >= unitdataSize) return WTLS_RESULT_DECODE_ERROR;
  tagWTLSConnectionState* c = pCurrentConnection;
  if (c == nullptr) return WTLS_RESULT_ILLEGAL_PARAMETER;
  const UINT8* rec = pUnitdata + start;
  const UINT32 left = unitdataSize - start;
  const UINT8 recordType = rec[0];
  const UINT8 contentType = recordType & WTLS_CONTENT_TYPE_MASK;
  const UINT32 header = __WtlsHeaderSize(recordType);

  // Checksum of this record, for the alerts that answer it.
  UINT32 recordSize = left;
  // The length is the last header field, hence header - 2: offset 3 with a sequence number, 1
  // without. The claimed size is not trusted yet, so the checksum below stops at the end of the
  // datagram.
  if ((recordType & WTLS_FRAGMENT_SIZE_PRESENT) && header <= left)
    recordSize = header + WtlsNtoHCtoS(rec + header - 2);
  WtlsCacheLastReceivedPDUChecksum(rec, recordSize < left ? recordSize : left, c);

  if (!(recordType & WTLS_SEQ_NUM_PRESENT) || header > left) return WTLS_RESULT_DECODE_ERROR;
  const UINT16 seqNum = WtlsNtoHCtoS(rec + 1);
  const UINT8* frag = rec + header;
  UINT32 fragSize32 = left - header;
  if (recordType & WTLS_FRAGMENT_SIZE_PRESENT) {
    fragSize32 = WtlsNtoHCtoS(rec + 3);
    // A length running past the datagram is malformed.
    if (fragSize32 > left - header) return WTLS_RESULT_DECODE_ERROR;
  }
  const bool isProtected = (recordType & WTLS_CIPHER_SPEC_PRESENT) != 0;
  // A clear no_connection alert skips the duplicate test: WtlsGeneratePDU shows that such alerts
  // use fixed numbers outside the counter, which the windows would misjudge.
  const bool noConnectionAlert = contentType == WTLS_CONTENT_ALERT && !isProtected &&
                                 fragSize32 >= 2 && frag[1] == WTLS_ALERTDESC_NO_CONNECTION;
  if (!noConnectionAlert) {
    // Comes before keys and decoding, so a repeated record neither derives keys nor reaches a
    // message decoder twice.
    WTLSResult dup =
        WtlsCheckDuplicateRecord(seqNum, recordType, contentType, guessHandshakePDU, c);
    if (dup != WTLS_RESULT_NO_ERROR) return dup;
  }
  if (contentType != guessContentType) return WTLS_RESULT_UNEXPECTED_MESSAGE;
  if (!(recordType & WTLS_FRAGMENT_SIZE_PRESENT)) {
    // A handshake message outside this list must carry its length; without one it could not be
    // told apart from a record following it in the datagram.
    const bool mayRunToEnd = contentType != WTLS_CONTENT_HANDSHAKE ||
                             guessHandshakePDU == WTLS_HANDSHAKE_HELLO_REQUEST ||
                             guessHandshakePDU == WTLS_HANDSHAKE_CLIENT_HELLO ||
                             guessHandshakePDU == WTLS_HANDSHAKE_SERVER_HELLO_DONE ||
                             guessHandshakePDU == WTLS_HANDSHAKE_FINISHED;
    if (!mayRunToEnd) return WTLS_RESULT_DECODE_ERROR;
  }
  if (fragSize32 > 0xFFFF) return WTLS_RESULT_DECODE_ERROR;
  const UINT16 fragSize = static_cast<UINT16>(fragSize32);

  // Protection rules.
  const bool open = __WtlsOpenState(c->currentState);
  const bool helloRequest =
      contentType == WTLS_CONTENT_HANDSHAKE && guessHandshakePDU == WTLS_HANDSHAKE_HELLO_REQUEST;
  // A finished handshake is not reopened by late handshake records. HelloRequest is the exception,
  // and the warning code separates this case from a fatal unexpected message.
  if (open && (contentType == WTLS_CONTENT_CHANGE_CIPHER_SPEC ||
               (contentType == WTLS_CONTENT_HANDSHAKE && !helloRequest)))
    return WTLS_RESULT_UNEXPECTED_MESSAGE_WARNING;
  const bool mustProtect =
      contentType == WTLS_CONTENT_APPLICATION_DATA ||
      (contentType == WTLS_CONTENT_HANDSHAKE && guessHandshakePDU == WTLS_HANDSHAKE_FINISHED) ||
      (helloRequest && c->currentState == WTLS_STATE_OPEN);
  if (mustProtect && !isProtected) return WTLS_RESULT_DECODE_ERROR;
  // Alerts are the one content type accepted both clear and protected, as the peer may have no
  // keys when it sends one.
  if (!mustProtect && contentType != WTLS_CONTENT_ALERT && isProtected)
    return WTLS_RESULT_DECODE_ERROR;

  const UINT8* plain = frag;
  UINT16 plainSize = fragSize;
  UINT8* decrypted = nullptr;
  if (isProtected) {
    const bool mayDecrypt = c->securityState == WTLS_SECURITY_CURRENT_READ ||
                            (open && (helloRequest || contentType == WTLS_CONTENT_ALERT ||
                                      contentType == WTLS_CONTENT_APPLICATION_DATA));
    if (!mayDecrypt) return WTLS_RESULT_DECODE_ERROR;
    // The read keys follow the server's key-refresh blocks.
    const UINT16 blockStart = __WtlsRefreshBlock(seqNum, c->keyRefresh);
    // Keys are derived when the record falls into another block than the last one. Number 0 forces
    // it even if the stored start is already 0, which is how the first protected record of a full
    // handshake gets its master secret.
    if (blockStart != c->keyRefreshSeqNum || seqNum == 0) {
      c->keyRefreshSeqNum = blockStart;
      // Works from the block start, not the record's own number, so a record arriving after the
      // first of its block was lost still gets the right keys.
      WTLSResult res = WtlsComputeSecurityParams(blockStart, FALSE, c);
      if (res != WTLS_RESULT_NO_ERROR) return res;
    }
    WTLSResult res = WtlsDecodeCiphertext(&plainSize, &decrypted, frag, recordType, seqNum,
                                          fragSize, contentType, guessHandshakePDU, c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
    plain = decrypted;
  }
  WTLSResult res = WtlsDecodePlaintext(ppPlaintext, plain, recordType, seqNum, plainSize,
                                       contentType, guessHandshakePDU, c);
  // The size is that of the ciphertext, not plainSize, because WtlsDecodeCiphertext allocated the
  // block for the whole fragment.
  WtlsFreeMemory(reinterpret_cast<void**>(&decrypted), fragSize == 0 ? 1 : fragSize);
  if (res != WTLS_RESULT_NO_ERROR) {
    if (ppPlaintext != nullptr) WtlsFreePlaintext(ppPlaintext);
    return res;
  }
  // Numbers are recorded only after the record passed all checks, so a forged or damaged one
  // cannot block the genuine record with the same number.
  c->svrWriteSeqNum = seqNum;
  // open was read before decoding, so a record that itself changes the state is filed in the
  // window it was checked against.
  if (open)
    c->aSlidingWindow[seqNum % WTLS_SLIDING_WINDOW_SIZE] = seqNum;
  else
    c->aSlidingWindowForHS[seqNum % WTLS_SLIDING_WINDOW_HS_SIZE] = seqNum;
  // From here on protected records are accepted during the handshake, and WtlsGeneratePDU starts
  // to protect its own in the states it names.
  if (contentType == WTLS_CONTENT_CHANGE_CIPHER_SPEC) c->securityState = WTLS_SECURITY_CURRENT_READ;
  *piByteStream = start + header + fragSize;
  return WTLS_RESULT_NO_ERROR;
}

void WtlsFreePlaintext(tagWTLSPlaintext** ppPlaintext) {
  if (ppPlaintext == nullptr || *ppPlaintext == nullptr) return;
  // The data goes first, since its pointer and size are stored in the structure released next.
  WtlsFreeMemory(reinterpret_cast<void**>(&(*ppPlaintext)->pData), (*ppPlaintext)->fragSize);
  WtlsFree(ppPlaintext);
}
