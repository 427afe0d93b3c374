// The blog client's HTTP service: sends one request message at a time
// through the platform HTTP client, pairs each HTTP transaction with the
// blog request id in a five-row table, sends large bodies chunk by chunk
// as the client asks for them, and turns the client's callbacks into
// events (type MY_BLOG_HTTP_EVENT) for the transfer manager's handler
// "BlogProto". Callbacks only allocate a record, touch the table and post.
//
// Bodies up to MY_BLOG_HTTP_WHOLE_BODY_MAX bytes go out in one piece with
// the request; larger ones chunked ("Transfer-Encoding: chunked").
//
// Relies on the HTTP client, the protocol manager (the account's proxy),
// the SIM (MCC, MNC), the system base (versions, model name), the request
// messages and the blog utilities (events, indicator).
#pragma once

#include "HTTPMsg.h"
#include "Http.h"
#include "MemMgr.h"

constexpr UINT16 MY_BLOG_HTTP_EVENT = 0xF200;
constexpr long MY_BLOG_HTTP_WHOLE_BODY_MAX = 92160;
constexpr int MY_BLOG_HTTP_HEADER_BUFFER = 10240;
constexpr int MY_BLOG_HTTP_TABLE_ROWS = 5;

// Event actions of MY_BLOG_HTTP_EVENT.
enum MyBlogHttpIndKind : UINT32 {
  MY_BLOG_HTTP_IND_RESULT = 0,   // pParam3: HttpInd_t with the answer
  MY_BLOG_HTTP_IND_CHUNK = 1,    // pParam3: HttpInd_t with a piece of the body
  MY_BLOG_HTTP_IND_REQ_END = 2,  // the request left the service
  MY_BLOG_HTTP_IND_SENT = 4,     // param1: bytes of the body sent
  MY_BLOG_HTTP_IND_ABORT = 5,    // pParam3: HttpInd_t with the reason
  MY_BLOG_HTTP_IND_CANCEL = 7,   // cancelled by the user
};

// Reasons of a refused request.
constexpr int MY_BLOG_HTTP_REASON_LENGTH = 1;
constexpr int MY_BLOG_HTTP_REASON_NO_ENTITY = 3;
constexpr int MY_BLOG_HTTP_REASON_RESIZE = 5;

// One indication; the header text and body are the HTTP client's blocks,
// freed with the record (HttpIndFree).
struct HttpInd_t {
  HHttpTr hTr;
  long reqId;  // -1 for a transaction the table does not know
  UINT8 status;
  char* szHeaders;
  char* pBody;
  INT32 bodyLen;
  UINT32 reason;
};
void HttpIndFree(HttpInd_t* pInd);

class HTTPSvc {
 public:
  MEM_DECLARE_OPERATORS()
  explicit HTTPSvc(const char* szName);
  ~HTTPSvc();
  HTTPSvc(const HTTPSvc&) = delete;
  HTTPSvc& operator=(const HTTPSvc&) = delete;

  // Sends the message (owned by the service from here unless refused with
  // reason 3 or 5); the transaction, or -1 with *pReason.
  HHttpTr request(HTTPReqMsg* msg, HProtocol hProtocol, int* pReason);
  // The request's header block in `buf` (MY_BLOG_HTTP_HEADER_BUFFER
  // bytes): the message's headers that fit (they leave the message), the
  // extension headers and, for a resized image, its length; the block's
  // length, -1 without a message or buffer.
  static int writeHeaderBlock(HTTPReqMsg* msg, BOOL converted, long bodyLen, char* buf);
  void cancelAllReq();
  void removeReq();
  HTTPReqMsg* GetReqMsg() { return m_reqMsg; }
  BOOL IsAvailableReqTbl();
  // The request id of a transaction; -1 when it is not in the table.
  static long ReqIdOf(HHttpTr hTr);

  // The HTTP client's callbacks.
  static void httpInd(HHttpTr hTr, UINT8 status, char* szHeaders, char* pBody, INT32 bodyLen);
  static void httpChunkInd(HHttpTr hTr, char* pChunk, INT32 chunkLen);
  static void httpAbortInd(HHttpTr hTr, UINT32 reason, BOOL bData);
  static void httpAddChunkInd(HHttpTr hTr, INT32 wanted);
  static void httpNotifyInd(HHttpTr hTr, INT32 message, void* pData, INT32 dataLen, INT32 error);

  static void sendEndReqEvt();
  static void sendUploadSizeEvt(long bytes);

 private:
  // A running request; `sent` once the client has sent all of it (its
  // port notice), so that a connection that ends before is told apart
  // as refused from one dropped while the answer was awaited.
  struct Row {
    HHttpTr hTr;
    long reqId;
    BOOL sent;
  };
  static void FreeRow(HHttpTr hTr);
  static void AbortAll();
  static Row m_reqsTbl[MY_BLOG_HTTP_TABLE_ROWS];
  static HTTPReqMsg* m_reqMsg;
};
