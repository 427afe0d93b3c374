// The blog client's protocol with its gateway: builds the request messages
// (login check, password and browser logins, logout, the site list, the
// blog and album lists, one multipart upload per file of a post), hands
// them to the transfer manager, collects the answers (also chunked ones),
// parses them, stores what they carry in the UI model and the blog
// service, and tells the screens through the model's update codes.
//
// Request ids carry the request kind in their high byte; an upload's id is
// 0x17000000 + group key x 256 + file index, so that each answer, abort or
// time-out updates its own file.
//
// Relies on the transfer manager, the request messages and bodies, the
// answer parser, the blog fields, the UI model, the blog service, the MIME
// service and the blog utilities.
#pragma once

#include <map>

#include "HTTPMsg.h"
#include "MyBlogParse.h"
#include "TransferMgr.h"

class MyBlogUiModel;

constexpr long MY_BLOG_REQID_LOGIN_CHECK = 0x0E000000;
constexpr long MY_BLOG_REQID_LOGIN = 0x0F000000;
constexpr long MY_BLOG_REQID_SITES = 0x12000000;
constexpr long MY_BLOG_REQID_BLOGS = 0x15000000;
constexpr long MY_BLOG_REQID_ALBUMS = 0x16000000;
constexpr long MY_BLOG_REQID_UPLOAD = 0x17000000;
constexpr long MyBlogUploadReqId(int groupKey, int index) {
  return MY_BLOG_REQID_UPLOAD + (long)groupKey * 256 + index;
}

// Abort reasons of the HTTP client (error << 16 | module).
constexpr INT32 MY_BLOG_ABORT_TIMEOUT = 0x0008002F;
// The successful HTTP statuses in the HTTP client's WSP form (200 to 215).
constexpr UINT8 MY_BLOG_HTTP_STATUS_OK_FIRST = 0x20;
constexpr UINT8 MY_BLOG_HTTP_STATUS_OK_LAST = 0x2F;
constexpr INT32 MY_BLOG_ABORT_USER = 0x000D002F;
// Abort reasons the screens name apart: the connection closed before an
// answer (or with a secure answer cut short), refused by the server, or
// ended because the server's certificate is not trusted.
constexpr INT32 MY_BLOG_ABORT_CONNECTION = 0x0005002F;
constexpr INT32 MY_BLOG_ABORT_REFUSED = 0x000A002F;
constexpr INT32 MY_BLOG_ABORT_CERTIFICATE = 0x0018002F;
constexpr INT32 MY_BLOG_ABORT_TRUNCATED = 0x0019002F;

class MyBlogNetSvc : public NetSvcRespond {
 public:
  MEM_DECLARE_OPERATORS()
  explicit MyBlogNetSvc(MyBlogUiModel* model);
  ~MyBlogNetSvc() override;
  MyBlogNetSvc(const MyBlogNetSvc&) = delete;
  MyBlogNetSvc& operator=(const MyBlogNetSvc&) = delete;

  TransferMgr* getTransferMgr() const { return m_transfer; }
  int getReqCount() const { return m_reqCount; }

  void setCommonHeader(HTTPReqMsg* msg);
  void reqLoginCheck(const char* site);
  void reqLogin(const char* site);
  void reqLogin(const char* site, const char* user, const char* password);
  void reqLogout(const char* site);
  void reqSites(const char* version);
  void reqBlogs(const char* site);
  void reqAlbums(const char* site);
  void reqUpload();
  void reqView(const char* site);
  void cancel();
  BOOL disconnectOtherNetApp(BOOL confirm);
  BOOL isUploadingNow() const;
  void setUploadAllStatesToFail();
  void parseResponse(const char* text, int length);

  void httpRespond(HHttpTr hTr, long reqId, UINT8 status, char* szHeaders, char* pBody,
                   INT32 bodyLen) override;
  void httpChunkedInd(HHttpTr hTr, long reqId, char* pData, INT32 len) override;
  void httpAbortInd(HHttpTr hTr, long reqId, INT32 reason) override;
  void setState(int kind, long value) override;

 private:
  struct RespTable {
    HHttpTr hTr;
    long reqId;
    char* body;
    INT32 length;
    BOOL isXml;
    INT32 capacity;  // bytes of body's block
    BOOL lost;       // a piece could not be kept: the answer is not read
    UINT8 status = MY_BLOG_HTTP_STATUS_OK_FIRST;  // the answer's HTTP status (WSP form)
  };
  // Whether an HTTP status (in the HTTP client's WSP form: 0x20 for 200)
  // says success (2xx), and the status as its HTTP number.
  static BOOL IsSuccessStatus(UINT8 status);
  static int HttpStatusCode(UINT8 status);
  // Whether the rest of an answer comes in pieces (the HTTP client's rule).
  static BOOL IsChunkedAnswer(const char* szHeaders, INT32 bodyLen);
  // An answer of another status than success: the request failed.
  void RequestRefused(long reqId, UINT8 status);
  void TransferIdleWhenDone();

  HTTPReqMsg* NewRequest(int pathField, HttpMethod method, long reqId);
  void Send(HTTPReqMsg* msg);
  void SiteRequest(int pathField, long reqId, const char* site, const char* type);
  void upload(int index);
  BOOL AddUploadFields(MultipartFormDoc* doc, int index);
  void FailFile(int index);
  void AnswerEnded(const char* body, INT32 length, BOOL isXml);
  void TransferIdle();
  void Notify(int code, const char* message = nullptr);
  void NotifyTop(int code, const char* message = nullptr);
  int saveSitesInfo(MyBlogParse* parse);
  int setUploadState(MyBlogParse* parse);
  void errorHandle(const char* code, const char* message);
  void ClearSiteAlbum(const char* site, BOOL name);
  static BOOL IsUploadReq(long reqId);

  TransferMgr* m_transfer;
  MyBlogUiModel* m_model;
  std::map<HHttpTr, RespTable> m_resps;
  int m_reqCount;
};
