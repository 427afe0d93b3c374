// Tests of the blog client's HTTP service without a running transfer
// manager: indications for transactions the table does not know carry
// request id -1, and with no "BlogProto" handler to take them every record
// and every block the HTTP client handed over is freed (the heap check);
// a chunk request without a message in flight does nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "HTTPSvc.h"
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

}  // namespace
