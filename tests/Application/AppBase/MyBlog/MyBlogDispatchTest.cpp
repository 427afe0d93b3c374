// Tests of the blog client's dispatch entry: the module's creation makes
// the application with its handler "MyBlog" once; requests reach the
// handler as request events with their own copy of the parameter block;
// an OAuth answer without its path is refused and sends nothing. The
// application registers the screens' integer resources.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "EventMgr.h"
#include "MyBlogApp.h"
#include "MyBlogDispatch.h"
#include "MyBlogRsrc.h"
#include "MyBlogTestSupport.h"

namespace {

using myblogtest::RunBlog;

// The next event of the calling task, if any.
bool NextEvent(WmEvent* ev) {
  UINT left = 0;
  std::memset(ev, 0, sizeof *ev);
  return WmReceiveEvent(0, ev, &left) != FALSE;
}

TEST(MyBlogDispatch, RequestsReachTheHandlerWithTheirOwnBlock) {
  RunBlog([] {
    ASSERT_TRUE(MyBlogDispatch(DLL_CREATE, 0, 0, nullptr));
    const HEventHandler h = WmGetEventHandlerByName(MY_BLOG_EH_NAME);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(MyBlogDispatch(DLL_CREATE, 0, 0, nullptr));  // already there
    EXPECT_EQ(WmGetEventHandlerByName(MY_BLOG_EH_NAME), h);
    // The screens' integers in both orientations.
    EXPECT_EQ(RsrcInt32GetItemEx(MID_MY_BLOG, MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, FALSE), 7);
    EXPECT_EQ(RsrcInt32GetItemEx(MID_MY_BLOG, MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, TRUE), 3);
    EXPECT_EQ(RsrcInt32GetItemEx(MID_MY_BLOG, MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT, TRUE), 43);

    MyBlogMediaBrowserInfo info;
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.blogID, "s1");
    info.count = MY_BLOG_MEDIA_COUNT_MAX;
    std::strcpy(info.mediaPath[9], "/User/10.jpg");
    ASSERT_TRUE(MyBlogDispatch(MY_BLOG_DISPATCH_MEDIABROWSER, 1, 2, &info));
    WmEvent ev;
    ASSERT_TRUE(NextEvent(&ev));
    EXPECT_EQ(ev.control.type, EV_REQUEST);
    EXPECT_EQ(ev.any.hDestEventHandler, h);
    EXPECT_EQ(ev.control.action, (UINT32)MY_BLOG_DISPATCH_MEDIABROWSER);
    EXPECT_EQ(ev.control.param1, 1u);
    EXPECT_EQ(ev.control.param2, 2u);
    ASSERT_NE(ev.control.pParam3, nullptr);
    EXPECT_NE(ev.control.pParam3, (void*)&info);
    EXPECT_EQ(std::memcmp(ev.control.pParam3, &info, sizeof info), 0);
    // The request opens the upload editor, whose main window cannot be made
    // without the window system of the screen rig.
    capture::ExpectReports(ASSERTION_REQUIRE, "VerifyWindowInstance");
    EXPECT_TRUE(WmProcessEvent(&ev));  // the handler frees the copy

    char path[] = "/User/Blog/oauth.xml";
    ASSERT_TRUE(MyBlogDispatch(MY_BLOG_DISPATCH_OAUTH_RESPONSE, 0, 0, path));
    ASSERT_TRUE(NextEvent(&ev));
    EXPECT_STREQ(static_cast<const char*>(ev.control.pParam3), path);
    EXPECT_TRUE(WmProcessEvent(&ev));

    EXPECT_FALSE(MyBlogDispatch(MY_BLOG_DISPATCH_OAUTH_RESPONSE, 0, 0, nullptr));
    ASSERT_TRUE(MyBlogDispatch(0x11129977, 5, 0, &info));  // unknown: no block
    ASSERT_TRUE(NextEvent(&ev));
    EXPECT_EQ(ev.control.action, 0x11129977u);
    EXPECT_EQ(ev.control.pParam3, nullptr);
    EXPECT_TRUE(WmProcessEvent(&ev));
    EXPECT_FALSE(NextEvent(&ev));

    EXPECT_TRUE(MyBlogDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(MyBlogApp::GetInstance(), nullptr);
    EXPECT_FALSE(MyBlogDispatch(MY_BLOG_DISPATCH_START, 0, 0, nullptr));  // nobody to receive
    EXPECT_EQ(MyBlogApp::GetInstance(), nullptr);
  });
}

}  // namespace
