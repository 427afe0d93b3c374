// Tests of the start of a reserved upload: the post stored for the
// reservation is loaded into the record that the start event hands to the
// handler "MyBlog"; a missing reservation file still sends the event, with
// the record left empty.
#include <gtest/gtest.h>

#include <cstring>

#include "EventMgr.h"
#include "MyBlogApp.h"
#include "MyBlogDispatch.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadDataFile.h"

namespace {

using myblogtest::Narrow;
using myblogtest::RunBlog;
using myblogtest::W;

bool ResvNextEvent(WmEvent* ev) {
  UINT left = 0;
  std::memset(ev, 0, sizeof *ev);
  return WmReceiveEvent(0, ev, &left) != FALSE;
}

// The start event of the record, as the handler receives it.
void ExpectStartEvent(HEventHandler h, UploadData* record) {
  WmEvent ev;
  ASSERT_TRUE(ResvNextEvent(&ev));
  EXPECT_EQ(ev.notify.type, EV_NOTIFY);
  EXPECT_EQ(ev.any.hDestEventHandler, h);
  EXPECT_EQ(ev.notify.hSrcWindow, 513);
  EXPECT_EQ(ev.notify.nType, 518);
  EXPECT_EQ(ev.notify.param1, 0u);
  EXPECT_EQ(ev.notify.param2, 0u);
  EXPECT_EQ(ev.notify.pParam3, record);
  EXPECT_FALSE(ResvNextEvent(&ev));
}

TEST(MyBlogResvStart, TheStoredPostReachesTheHandler) {
  RunBlog([] {
    ASSERT_TRUE(MyBlogDispatch(DLL_CREATE, 0, 0, nullptr));
    const HEventHandler h = WmGetEventHandlerByName(MY_BLOG_EH_NAME);
    ASSERT_NE(h, INVALID_HOBJ);

    UploadData stored;
    stored.SetBlogID(W("flickr").data());
    stored.SetTitle(W("Trip").data());
    stored.SetPrivacy(TRUE);
    stored.SetFilePath("/User/a.jpg");
    stored.SetFilePath("/User/b.jpg");
    ASSERT_TRUE(MyBlogCreateUploadDataFile(&stored, MY_BLOG_UPLOAD_RESV_FILE));

    UploadData* record = new UploadData();
    EXPECT_TRUE(MyBlogStartUploadResv(record));
    EXPECT_EQ(Narrow(record->GetBlogID()), "flickr");
    EXPECT_EQ(Narrow(record->GetTitle()), "Trip");
    EXPECT_TRUE(record->GetPrivacy());
    ASSERT_EQ(record->GetFileCount(), 2);
    EXPECT_STREQ(record->GetFilePath(0), "/User/a.jpg");
    EXPECT_STREQ(record->GetFilePath(1), "/User/b.jpg");
    ExpectStartEvent(h, record);
    delete record;

    // Without a reservation file the record stays empty; the event goes.
    ASSERT_TRUE(FmRemoveFile(MY_BLOG_UPLOAD_RESV_FILE));
    UploadData* empty = new UploadData();
    EXPECT_TRUE(MyBlogStartUploadResv(empty));
    EXPECT_EQ(empty->GetFileCount(), 0);
    EXPECT_EQ(Narrow(empty->GetBlogID()), "");
    ExpectStartEvent(h, empty);
    delete empty;

    EXPECT_TRUE(MyBlogDispatch(DLL_DELETE, 0, 0, nullptr));
  });
}

}  // namespace
