// The WTLS record layer of the client: records built into the shared send
// buffer or a heap block, protected with the current write keys, read and
// checked with the read keys, duplicate detection by sequence number, and
// the record checksums that alerts refer to.
#pragma once

#include "WtlsTypes.h"

// A received application-data record handed to the upper layer.
struct tagWTLSPlaintext {
  UINT8 recordType;
  UINT16 seqNum;
  UINT16 fragSize;
  UINT8* pData;
};

// The shared buffers of all connections: the assembly buffer in which
// handshake messages are encoded, and the send buffer in which the client's
// flight collects, with its byte count. Each is WTLS_SHARED_BUFFER_SIZE.
extern UINT8* gpRcvAssemblyBuf;
extern UINT8* gpSendBuf;
extern UINT32 gSendBufCount;
// Makes both shared buffers when they do not exist yet; false without memory.
bool WtlsAllocateSharedBuffers();
// Zeroes and releases both shared buffers and empties the send buffer.
void WtlsFreeSharedBuffers();

// Builds one record of content type contentType from *pSize bytes at
// pContent (handshakePDU: the handshake type, WTLS_HANDSHAKE_NONE for other
// content; fFragSizeOption 1 adds the length field). ChangeCipherSpec and
// handshake records go to the end of the send buffer (*ppPDU untouched);
// alerts and application data to a new block in *ppPDU. *pSize becomes the
// record size.
WTLSResult WtlsGeneratePDU(UINT8** ppPDU, UINT32* pSize, UINT8 contentType, UINT8 handshakePDU,
                           const UINT8* pContent, UINT8 fFragSizeOption,
                           tagWTLSConnectionState* pCurrentConnection);
// Protects the plaintext record of *pSize bytes at *ppPDU with the client
// write keys: in place in the send buffer, or into a new block (the old one
// released).
WTLSResult WtlsGenerateCiphertext(UINT8** ppPDU, UINT32* pSize,
                                  tagWTLSConnectionState* pCurrentConnection);

// Reads the record at offset *piByteStream of the datagram and advances the
// offset past it; application data comes back in *ppPlaintext.
WTLSResult WtlsDecodePDU(tagWTLSPlaintext** ppPlaintext, UINT32* piByteStream,
                         const UINT8* pUnitdata, UINT32 unitdataSize, UINT8 guessContentType,
                         UINT8 guessHandshakePDU, tagWTLSConnectionState* pCurrentConnection);
// Decrypts and checks one protected fragment into a new block.
WTLSResult WtlsDecodeCiphertext(UINT16* pPlainFragSize, UINT8** ppPlainFrag,
                                const UINT8* pByteStream, UINT8 recordType, UINT16 seqNum,
                                UINT16 fragSize, UINT8 contentType, UINT8 guessHandshakePDU,
                                tagWTLSConnectionState* pCurrentConnection);
// Hands a plaintext fragment to the decoder of its content type.
WTLSResult WtlsDecodePlaintext(tagWTLSPlaintext** ppPlaintext, const UINT8* pByteStream,
                               UINT8 recordType, UINT16 seqNum, UINT16 fragSize, UINT8 contentType,
                               UINT8 guessHandshakePDU, tagWTLSConnectionState* pCurrentConnection);
// 0, or -2042 for a record already seen or outside the window.
WTLSResult WtlsCheckDuplicateRecord(UINT16 seqNum, UINT8 recordType, UINT8 contentType,
                                    UINT8 handshakePDU,
                                    const tagWTLSConnectionState* pCurrentConnection);

// The alert checksum: the bytes XORed four at a time, zero-padded.
void WtlsComputeChecksum(UINT32* pChecksum, const UINT8* pEncoded, UINT32 encodedSize);
void WtlsCacheLastReceivedPDUChecksum(const UINT8* pPDU, UINT32 guessPDUSize,
                                      tagWTLSConnectionState* pCurrentConnection);
void WtlsCacheLastSentPDUChecksum(const UINT8* pPDU, UINT32 pduSize,
                                  tagWTLSConnectionState* pCurrentConnection);

void WtlsFreePlaintext(tagWTLSPlaintext** ppPlaintext);
