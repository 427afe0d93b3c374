// Tests of the blog client's HTTP service without a running transfer
// manager: indications for transactions the table does not know carry
// request id -1, and with no "BlogProto" handler to take them every record
// and every block the HTTP client handed over is freed (the heap check);
// a chunk request without a message in flight does nothing; a request is
// refused while the HTTP client has one free transaction or none; and the
// header block a request goes out with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Capture.h"
#include "HTTPSvc.h"
#include "HttpInternal.h"
#include "MHeaders.h"
#include "MemMgr.h"
#include "MyBlogTestSupport.h"

namespace {

using myblogtest::HeapText;
using myblogtest::RunBlog;

TEST(MyBlogHttpSvc, IndicationsWithoutTheirHandlerFreeWhatTheyWereGiven) {
  RunBlog([] {
    HTTPSvc svc("BlogHttp");
    EXPECT_TRUE(svc.IsAvailableReqTbl());
    EXPECT_EQ(HTTPSvc::ReqIdOf(3), -1);
    EXPECT_EQ(HTTPSvc::ReqIdOf(-1), -1);
    HTTPSvc::httpInd(3, 0x20, HeapText("Content-Length: 2\r\n"), HeapText("ok"), 2);
    HTTPSvc::httpInd(4, 0x20, nullptr, nullptr, 0);
    HTTPSvc::httpChunkInd(3, HeapText("piece"), 5);
    HTTPSvc::httpAbortInd(3, 0x000D002F, FALSE);
    HTTPSvc::httpAddChunkInd(3, 25593);  // no message in flight
    EXPECT_EQ(svc.GetReqMsg(), nullptr);
    svc.cancelAllReq();  // nothing running: only the cancel notice
    capture::Reset();
  });
}

// The last free transaction of the HTTP client is left for its other
// users: the request is refused with reason 3 and stays with the caller.
TEST(MyBlogHttpSvc, ARequestLeavesTheLastFreeTransactionToOthers) {
  RunBlog([] {
    HTTPSvc svc("BlogHttp");
    for (HttpEntity& e : pHttp->httpEntity) e.status = HTTP_STATUS_WAITREPLY;
    pHttp->httpEntity[0].status = HTTP_STATUS_NULL;
    ASSERT_EQ(HttpGetFreeEntities(), 1);
    HTTPReqMsg* msg = new HTTPReqMsg();
    ASSERT_TRUE(msg->setURL("gw.example.com", "/api"));
    msg->setReqMsgID(7);
    int reason = 0;
    EXPECT_EQ(svc.request(msg, 0, &reason), -1);
    EXPECT_EQ(reason, 3);
    EXPECT_EQ(svc.GetReqMsg(), nullptr);
    EXPECT_TRUE(svc.IsAvailableReqTbl());
    EXPECT_EQ(msg->getReqMsgID(), 7);  // still the caller's, whole
    delete msg;
    for (HttpEntity& e : pHttp->httpEntity) e.status = HTTP_STATUS_NULL;
    capture::Reset();
  });
}

// The block ends with the extension headers and one blank line; a resized
// image adds its length, chunked or not; a header that does not fit stays
// in the message while the lines before it stay whole.
TEST(MyBlogHttpSvc, HeaderBlockEndsWithTheExtensionHeadersAndOneBlankLine) {
  RunBlog([] {
    struct Case {
      const char* what;
      BOOL converted;
      long bodyLen;
      size_t bigValue;  // bytes of a second header's value, 0 for none
      const char* lengthLine;
    } cases[] = {
        {"plain", FALSE, 500, 0, nullptr},
        {"resized, whole", TRUE, 92160, 0, "Content-Length: 92160\r\n\r\n"},
        {"resized, chunked", TRUE, 92161, 0, "Content-Length: 92161\r\n\r\n"},
        {"header too large", FALSE, 0, MY_BLOG_HTTP_HEADER_BUFFER, nullptr},
    };
    std::vector<char> buf(MY_BLOG_HTTP_HEADER_BUFFER);
    for (const Case& c : cases) {
      HTTPReqMsg* msg = new HTTPReqMsg();
      msg->setHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_TEXT_PLAIN, MIME_FIELD_NONE);
      if (c.bigValue > 0)
        msg->setEntityExHeader(MIME_FIELD_HOST,
                               MyBlogAddExtEntityString(std::string(c.bigValue, 'h').c_str()));
      const int len = HTTPSvc::writeHeaderBlock(msg, c.converted, c.bodyLen, buf.data());
      ASSERT_GT(len, 0) << c.what;
      const std::string block(buf.data(), (size_t)len);
      EXPECT_EQ(block.rfind("Content-type: text/plain\r\nx-corvane-mcc: ", 0), 0u) << block;
      const size_t mnc = block.find("\r\nx-corvane-mnc: "),
                   version = block.find("\r\nx-corvane-version: ");
      EXPECT_NE(mnc, std::string::npos) << c.what;
      EXPECT_GT(version, mnc) << c.what;
      EXPECT_EQ(block.find("\r\n\r\n"), block.size() - 4) << c.what;  // only at the end
      if (c.lengthLine != nullptr)
        EXPECT_EQ(block.substr(block.size() - std::strlen(c.lengthLine)), c.lengthLine) << c.what;
      else
        EXPECT_EQ(block.find("Content-Length"), std::string::npos) << c.what;
      // Written headers leave the message; the one that did not fit stays.
      EXPECT_EQ(msg->getMHeaders()->getHeader(MIME_FIELD_CONTENT_TYPE), nullptr);
      EXPECT_EQ(msg->getMHeaders()->getHeader(MIME_FIELD_HOST) != nullptr, c.bigValue > 0);
      delete msg;
    }
    capture::Reset();
  });
}

}  // namespace
