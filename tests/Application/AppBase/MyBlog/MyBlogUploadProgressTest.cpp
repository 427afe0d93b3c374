// Tests of what the upload detail screen shows: the state text of each
// stage of a post, the two-digit file count, the progress by bytes, and
// the record that sends the failed files again with the post's texts.
#include <gtest/gtest.h>

#include <string>

#include "MyBlogTestSupport.h"
#include "MyBlogUploadProgress.h"

namespace {

using myblogtest::Narrow;
using myblogtest::PutFile;
using myblogtest::RunBlog;
using myblogtest::W;

TEST(MyBlogUploadProgress, StateTextOfEachStage) {
  EXPECT_EQ(MyBlogUploadStateText(1, 3, 1), MY_BLOG_STR_STATE_SENDING);
  EXPECT_EQ(MyBlogUploadStateText(3, 3, 0), MY_BLOG_STR_STATE_ALL_FAILED);
  EXPECT_EQ(MyBlogUploadStateText(3, 3, 2), MY_BLOG_STR_STATE_PART_SENT);
  EXPECT_EQ(MyBlogUploadStateText(10, 10, 10), MY_BLOG_STR_STATE_ALL_SENT);
}

// A post without files is its text: the state its answer gave, not the
// counts of no files read as "none of none uploaded". A failure after the
// text arrived leaves it sent; one before fails it, and a retry waits.
TEST(MyBlogUploadProgress, APostWithoutFilesHasTheStateOfItsText) {
  struct Step {
    void (*apply)(UploadData&);
    INT32 text;
    BOOL arrived;
  };
  const Step road[] = {
      {[](UploadData&) {}, MY_BLOG_STR_STATE_SENDING, FALSE},
      {[](UploadData& d) { d.SetUploadAllStatusToFail(); }, MY_BLOG_STR_STATE_ALL_FAILED, FALSE},
      {[](UploadData& d) { d.SetUploadAllStatusToWait(); }, MY_BLOG_STR_STATE_SENDING, FALSE},
      {[](UploadData& d) { d.SetUploadStatus(0, UPLOAD_STATUS_UPLOADED); },
       MY_BLOG_STR_STATE_ALL_SENT, TRUE},
      {[](UploadData& d) { d.SetUploadAllStatusToFail(); }, MY_BLOG_STR_STATE_ALL_SENT, TRUE},
  };
  UploadData post;
  for (const Step& step : road) {
    step.apply(post);
    EXPECT_EQ(MyBlogPostStateText(&post), step.text);
    EXPECT_EQ(MyBlogPostArrived(&post), step.arrived);
  }
  UploadData failed;
  failed.SetUploadStatus(0, UPLOAD_STATUS_FAILED);
  EXPECT_EQ(MyBlogPostStateText(&failed), MY_BLOG_STR_STATE_ALL_FAILED);
}

TEST(MyBlogUploadProgress, CountAndPercent) {
  char out[16];
  MyBlogUploadCountText(3, 12, out, sizeof out);
  EXPECT_STREQ(out, "03/12");
  MyBlogUploadCountText(10, 10, out, sizeof out);
  EXPECT_STREQ(out, "10/10");
  MyBlogUploadCountText(0, 1, out, sizeof out);
  EXPECT_STREQ(out, "00/01");
  EXPECT_EQ(MyBlogUploadPercent(0, 100), 0);
  EXPECT_EQ(MyBlogUploadPercent(50, 0), 0);
  EXPECT_EQ(MyBlogUploadPercent(1, 3), 33);
  EXPECT_EQ(MyBlogUploadPercent(4000000000u, 4000000000u), 100);  // no 32-bit overflow
  EXPECT_EQ(MyBlogUploadPercent(300, 200), 100);
}

TEST(MyBlogUploadProgress, RetryTakesOnlyTheFailedFiles) {
  RunBlog([] {
    PutFile("/User/a.jpg", "aaaa");
    PutFile("/User/b.jpg", "bb");
    PutFile("/User/c.jpg", "c");
    UploadData post;
    post.SetBlogID(W("flickr").data());
    post.SetTitle(W("Trip").data());
    post.SetNote(W("Long text").data());
    post.SetTag(W("sea").data());
    post.SetAlbumID(W("A7").data());
    post.SetPrivacy(TRUE);
    post.SetFilePath("/User/a.jpg");
    post.SetFilePath("/User/b.jpg");
    post.SetFilePath("/User/c.jpg");
    post.SetUploadStatus(0, UPLOAD_STATUS_UPLOADED);
    post.SetUploadStatus(1, UPLOAD_STATUS_FAILED);
    post.SetUploadStatus(2, UPLOAD_STATUS_UPLOADED);
    EXPECT_EQ(MyBlogUploadStateText(post.GetFinishedCount(), post.GetFileCount(),
                                    post.GetUploadedCount()),
              MY_BLOG_STR_STATE_PART_SENT);

    int failed = -1;
    UploadData* retry = MyBlogMakeRetryData(&post, nullptr, &failed);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(retry->GetFileCount(), 1);
    EXPECT_STREQ(retry->GetFilePath(0), "/User/b.jpg");
    EXPECT_EQ(retry->GetUploadFileStatus(0), UPLOAD_STATUS_WAIT);
    EXPECT_EQ(Narrow(retry->GetBlogID()), "flickr");
    EXPECT_EQ(Narrow(retry->GetTitle()), "Trip");
    EXPECT_EQ(Narrow(retry->GetNote()), "Long text");
    EXPECT_EQ(Narrow(retry->GetTag()), "sea");
    EXPECT_EQ(Narrow(retry->GetAlbumID()), "A7");
    EXPECT_TRUE(retry->GetPrivacy());
    delete retry;

    // Every file uploaded: a retry record without files.
    post.SetUploadStatus(1, UPLOAD_STATUS_UPLOADED);
    retry = MyBlogMakeRetryData(&post, nullptr, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(retry->GetFileCount(), 0);
    delete retry;
  });
}

}  // namespace
