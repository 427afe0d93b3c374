// The blog client's HTTP messages: a header list of field ids, an optional
// body document and, for requests, the URL with its query string, the
// method and the request id (the network service puts the request kind in
// its high byte). Every request goes over HTTPS.
//
// Relies on the header list, the request bodies, the HTTP client's method
// numbers and the memory manager.
#pragma once

#include "DocObject.h"
#include "Http.h"
#include "MHeaders.h"
#include "MemMgr.h"

class HTTPMsg {
 public:
  MEM_DECLARE_OPERATORS()
  HTTPMsg();
  virtual ~HTTPMsg();
  HTTPMsg(const HTTPMsg&) = delete;
  HTTPMsg& operator=(const HTTPMsg&) = delete;

  // Replaces (and deletes) the header list.
  void setMHeaders(MHeaders* headers);
  MHeaders* getMHeaders() { return m_headers; }
  MHeaders::Header* setHeader(UINT32 name, UINT32 value, UINT32 param);
  void appendHeader(UINT32 name, UINT32 value, UINT32 param);
  // Writes the headers and the blank line (MHeaders::writeHsToBuf).
  BOOL getHeaders(char* buf, int* pLen);
  // The message owns the body from here (an old one is deleted).
  void setBody(DocObject* doc);
  DocObject* getBodyDoc() { return m_body; }
  // Up to *pLen bytes of the body; *pLen the bytes written (0 without a
  // body). 1 once the body is complete.
  BOOL getBody(char* buf, int* pLen);
  // Headers, then as much of the body as fits.
  BOOL getMsg(char* buf, int* pLen);
  // The body's size; without a body the raw length (0 when none was set).
  long getMsgLength();
  void setMsgLength(long len) { m_rawLen = len; }
  BOOL getIsConverted() const { return m_body != nullptr && m_body->getIsConverted(); }
  // Resizes the multipart body's photo into memory; FALSE on failure.
  BOOL convertImage();
  BOOL getDocErrorTypes() const { return m_body != nullptr && m_body->getDocError(); }

 protected:
  MHeaders* m_headers;
  char* m_raw;
  long m_rawLen;
  DocObject* m_body;
};

class HTTPReqMsg : public HTTPMsg {
 public:
  MEM_DECLARE_OPERATORS()
  static constexpr int kQueryMax = 1205;

  HTTPReqMsg();
  ~HTTPReqMsg() override;

  void setMethod(HttpMethod method) { m_method = method; }
  HttpMethod getMethod() const { return m_method; }
  void setReqMsgID(long id) { m_reqId = id; }
  long getReqMsgID() const { return m_reqId; }
  // The URL is the host followed by the path; FALSE when either is NULL.
  BOOL setURL(const char* host, const char* path);
  BOOL setURL(const char* url);
  // Appends name=value to the query ("&" between pairs), as given: callers
  // encode. A pair that would not fit the query is refused whole.
  BOOL setParam(const char* name, const char* value);
  // "https://" + URL (the scheme once) + the query the first time; NULL
  // without a URL or when memory is short. Valid until the next call.
  const char* getURL();
  void setEntityExHeader(UINT32 name, UINT32 value);
  void setCntLength(UINT32 value) { setContentLength(value); }
  void setContentLength(UINT32 value);
  void setTransferEncoding(UINT32 value);

 private:
  char* m_url;
  char* m_host;
  char m_query[kQueryMax];
  BOOL m_queryUsed;
  long m_reqId;
  HttpMethod m_method;
};
