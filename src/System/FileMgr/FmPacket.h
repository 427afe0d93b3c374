// Remote file packets of the file manager: a peer at the far end of a byte
// pipe runs file-manager calls by sending a request packet that names the
// call and carries its arguments; the file manager runs the call and fills
// a response packet with the result, the last error and any output data.
// "FmAsyncHigh" hands every received request to __FmFifoCallback.
//
// Holds the function ids, the wire sizes of the request (4080 bytes) and
// response (4088 bytes) packets, their in-memory records, the encoders and
// decoders between those records and the little-endian wire bytes (every
// length and offset that comes from a packet is checked before use), and
// the handler entry points. The last response stays in the module; how it
// travels back to the peer is the pipe owner's business.
//
// Relies on: FileMgr.h (file API, records, error codes), the OS layer
// (mutex "FmPacket").
#pragma once

#include <cstddef>

#include "FileMgr.h"

// ---- Function ids -------------------------------------------------------------------------------
enum FmFunctionId : UINT32 {
  FM_PACKET_INVALID = 0x10000000u,
  FM_PACKET_OPENFILE = 0x10000001u,
  FM_PACKET_CLOSEFILE = 0x10000002u,
  FM_PACKET_CREATEFILE = 0x10000003u,
  FM_PACKET_READFILE = 0x10000004u,
  FM_PACKET_WRITEFILE = 0x10000005u,
  FM_PACKET_FLUSHFILE = 0x10000006u,
  FM_PACKET_SEEKFILE = 0x10000007u,
  FM_PACKET_TELLFILE = 0x10000008u,
  FM_PACKET_REMOVEFILE = 0x10000009u,
  FM_PACKET_MOVEFILE = 0x1000000Au,
  FM_PACKET_GETFILEATTR = 0x1000000Bu,
  FM_PACKET_FGETFILEATTR = 0x1000000Cu,
  FM_PACKET_SETFILEATTR = 0x1000000Du,
  FM_PACKET_TRUNCATEFILE = 0x1000000Eu,
  FM_PACKET_OPENDIR = 0x1000000Fu,
  FM_PACKET_CLOSEDIR = 0x10000010u,
  FM_PACKET_READDIR = 0x10000011u,
  FM_PACKET_CREATEDIR = 0x10000012u,
  FM_PACKET_REMOVEDIR = 0x10000013u,
  FM_PACKET_GETQUOTASTAT = 0x10000014u,
  FM_PACKET_MAX = 0x10000015u,
};

// ---- Wire sizes (bytes) -------------------------------------------------------------------------
constexpr UINT32 FM_PACKET_HEADER_SIZE = 16;      // apiId, hCallerTask, dataLen, call counter
constexpr UINT32 FM_PACKET_BODY_SIZE = 4064;      // `req` of a request, `res` of a response
constexpr UINT32 FM_PACKET_REQ_SIZE = 4080;       // whole request
constexpr UINT32 FM_PACKET_RES_SIZE = 4088;       // whole response
constexpr UINT32 FM_PACKET_RES_FIXED_LEN = 8;     // result and lastError, counted in dataLen
constexpr UINT32 FM_PACKET_DATA_BUF_MAX = 4056;   // data of one read or write
constexpr UINT32 FM_PACKET_NAME_SIZE = 256;       // NUL-terminated name fields
constexpr UINT32 FM_PACKET_FILE_ATTR_SIZE = 96;   // encoded FmFileAttribute
constexpr UINT32 FM_PACKET_DIR_ENTRY_SIZE = 576;  // encoded FmDirEntry
constexpr UINT32 FM_PACKET_QUOTA_STAT_SIZE = 56;  // encoded FmQuotaStat

constexpr UINT32 FM_PACKET_MSG_MAGIC = 0x11AA22BBu;

// ---- Records ------------------------------------------------------------------------------------
// A request: the header in host order, the arguments as the wire bytes of
// offset 16 on (decoded by the handler field by field).
struct FmReqPkt {
  UINT32 apiId;  // FmFunctionId
  UINT32 hCallerTask;
  UINT32 dataLen;
  UINT32 uAPICallCount;
  UINT8 req[FM_PACKET_BODY_SIZE];
};
static_assert(sizeof(FmReqPkt) == FM_PACKET_REQ_SIZE);

// A response: header, result and last error in host order, the output data
// already in wire form (offset 24 on).
struct FmResPkt {
  UINT32 apiId;
  UINT32 hCallerTask;
  UINT32 dataLen;  // bytes from offset 16 on: 8 plus the output data
  UINT32 uApiCallCount;
  INT32 result;  // BOOL, handle or position
  UINT32 lastError;
  UINT8 res[FM_PACKET_BODY_SIZE];
};
static_assert(sizeof(FmResPkt) == FM_PACKET_RES_SIZE);

// Decoded arguments of the calls that carry more than one handle or name.
struct FmOpenFilePkt {
  UINT32 mode;
  char szFileName[FM_PACKET_NAME_SIZE];
};
typedef FmOpenFilePkt FmCreateFilePkt;
typedef FmOpenFilePkt FmSetFileAttrPkt;  // `mode` is the new attribute word
struct FmReadFilePkt {
  HFile hFile;
  UINT32 bufLen;
};
struct FmWriteFilePkt {
  HFile hFile;
  UINT32 bufLen;
  const UINT8* dataBuf;  // points into the request's `req`
};
struct FmSeekFilePkt {
  HFile hFile;
  INT32 position;  // origin
  INT32 offset;
};
struct FmTruncateFilePkt {
  HFile hFile;
  UINT32 size;
};
struct FmMoveFilePkt {
  char szOldPathName[FM_PACKET_NAME_SIZE];
  char szNewPathName[FM_PACKET_NAME_SIZE];
};

// Message about a packet (declared for peers; the handlers do not use it).
// The parameter pointer is pointer-sized on this host.
struct FmPacketMsg {
  UINT32 cmdMagic;  // FM_PACKET_MSG_MAGIC
  UINT32 hCallerTask;
  UINT32 apiId;
  UINT32 dataLen;
  INT32 result;
  UINT32 lastError;
  UINT32 uApiCallCount;
  void* pParam;
  UINT8 spare[8];
};
static_assert(offsetof(FmPacketMsg, uApiCallCount) == 24);

// ---- Handlers -----------------------------------------------------------------------------------
// Handles one received request of `len` bytes (the FIFO entry of
// "FmAsyncHigh"); the response stays in the module.
void __FmFifoCallback(const void* pBuf, UINT16 len);
// Runs the call a request names and fills the module's response; the
// response length in bytes (16 + dataLen).
UINT16 __FmPacketReceiveCallback(const FmReqPkt* pFmInPkt);
// Creates the mutex "FmPacket" when it does not exist yet; the mutex.
HMutex __FmRegisterPacketReceiveCallback();
// The last response (overwritten by every request).
const FmResPkt* __FmPacketGetLastResponse();

// ---- Wire form ----------------------------------------------------------------------------------
// Request bytes into a record: FALSE (FMERR_INVALID_PARAM) when `len` is
// shorter than the header or longer than a request. Bytes not sent read as
// zero.
BOOL FmPacketDecodeRequest(const void* pBuf, UINT32 len, FmReqPkt* pOut);
// A request record into its 4080 wire bytes; the length, 0 when `cap` is
// too small.
UINT32 FmPacketEncodeRequest(const FmReqPkt* pPkt, UINT8* pOut, UINT32 cap);
// A response record into wire bytes (16 + dataLen of them); the length, 0
// when `cap` is too small or dataLen is out of range.
UINT32 FmPacketEncodeResponse(const FmResPkt* pPkt, UINT8* pOut, UINT32 cap);
// Output records in wire form. The image start address travels as its low
// 32 bits (a target address on the handset).
void FmPacketEncodeFileAttr(const FmFileAttribute* pAttr, UINT8 out[FM_PACKET_FILE_ATTR_SIZE]);
void FmPacketEncodeDirEntry(const FmDirEntry* pEntry, UINT8 out[FM_PACKET_DIR_ENTRY_SIZE]);
void FmPacketEncodeQuotaStat(const FmQuotaStat* pStat, UINT8 out[FM_PACKET_QUOTA_STAT_SIZE]);
