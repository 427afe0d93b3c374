// Tests of the blog client's request messages: the URL with its query
// (HTTPS once, the query once), query pairs refused when they would not
// fit or name themselves, headers then body of a message, the length with
// and without a body, and a photo body resized through the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "HTTPMsg.h"
#include "MyBlogTestSupport.h"
#include "blogsvc/BlogSvc.h"

namespace {

using myblogtest::PutJpeg;
using myblogtest::RunBlog;

TEST(MyBlogHttpMsg, UrlGetsTheSchemeAndTheQueryOnce) {
  RunBlog([] {
    HTTPReqMsg get;
    EXPECT_EQ(get.getMethod(), HTTP_METHOD_GET);
    EXPECT_EQ(get.getReqMsgID(), -1);
    EXPECT_EQ(get.getURL(), nullptr);
    ASSERT_TRUE(get.setURL("gw.example.com", "/blog/list"));
    EXPECT_TRUE(get.setParam("a", "1"));
    EXPECT_TRUE(get.setParam("b", "2"));
    EXPECT_STREQ(get.getURL(), "https://gw.example.com/blog/list?a=1&b=2");
    EXPECT_STREQ(get.getURL(), "https://gw.example.com/blog/list?a=1&b=2");

    struct Case {
      const char* url;
      const char* expected;
    };
    for (const Case& c : std::vector<Case>{{"gw.example.com/x", "https://gw.example.com/x"},
                                           {"HTTPS://gw.example.com/x", "HTTPS://gw.example.com/x"},
                                           {"https://gw/x", "https://gw/x"}}) {
      HTTPReqMsg m;
      ASSERT_TRUE(m.setURL(c.url));
      EXPECT_STREQ(m.getURL(), c.expected) << c.url;
    }
    HTTPReqMsg m;
    EXPECT_FALSE(m.setURL(nullptr, "/x"));
    EXPECT_FALSE(m.setURL("gw", nullptr));
    capture::Reset();
  });
}

TEST(MyBlogHttpMsg, QueryPairsThatWouldNotFitOrNameThemselvesAreRefused) {
  RunBlog([] {
    HTTPReqMsg m;
    ASSERT_TRUE(m.setURL("gw", "/p"));
    const std::string big(HTTPReqMsg::kQueryMax - 4, 'v');
    EXPECT_TRUE(m.setParam("k", big.c_str()));  // "?k=" + value fills the query
    EXPECT_FALSE(m.setParam("x", "1"));         // refused whole, not cut
    EXPECT_EQ(std::string(m.getURL()), "https://gw/p?k=" + big);

    HTTPReqMsg n;
    const char* same = "id";
    capture::ExpectReports(ASSERTION_ASSERT, "paramName!=NULL && paramName!=value");
    EXPECT_FALSE(n.setParam(same, same));
    EXPECT_FALSE(n.setParam(nullptr, "1"));
    capture::Reset();
  });
}

TEST(MyBlogHttpMsg, HeadersThenBodyAndTheLength) {
  RunBlog([] {
    HTTPReqMsg m;
    EXPECT_EQ(m.getMsgLength(), 0);
    m.setMsgLength(17);
    EXPECT_EQ(m.getMsgLength(), 17);
    m.setMethod(HTTP_METHOD_POST);
    m.setEntityExHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_FORM_URLENCODED);
    m.setContentLength(MyBlogAddExtEntityString("9"));
    DocObject* body = new DocObject();
    body->setContent("id=a&pw=b", 9);
    m.setBody(body);
    EXPECT_EQ(m.getMsgLength(), 9);
    EXPECT_FALSE(m.getIsConverted());
    char buf[256];
    int len = sizeof buf;
    ASSERT_TRUE(m.getMsg(buf, &len));
    EXPECT_EQ(std::string(buf, (size_t)len),
              "Content-type: application/x-www-form-urlencoded\r\nContent-Length: 9\r\n\r\n"
              "id=a&pw=b");
    // Without a multipart body there is nothing to resize.
    EXPECT_FALSE(m.convertImage());
    capture::Reset();
  });
}

TEST(MyBlogHttpMsg, PhotoBodyIsResizedThroughTheMessage) {
  RunBlog([] {
    PutJpeg("/User/p.jpg", 400, 300);
    BlogSvcBlogList list;
    list.setResize(BLOG_SVC_RESIZE_SMALL);
    HTTPReqMsg m;
    MultipartFormDoc* doc = new MultipartFormDoc("Q");
    ASSERT_TRUE(doc->setFileDispos(MyBlogAddExtEntityString("photo"),
                                   MyBlogAddExtEntityString("p.jpg"), "/User/p.jpg", TRUE));
    m.setBody(doc);
    EXPECT_TRUE(m.getIsConverted());
    const long before = m.getMsgLength();
    ASSERT_TRUE(m.convertImage());
    EXPECT_GT(m.getMsgLength(), before);
    EXPECT_FALSE(m.getDocErrorTypes());
  });
}

}  // namespace
