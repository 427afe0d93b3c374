// The upload detail screen's texts and retry record (MyBlogUploadProgress.h).
//
// Relies on the upload data.
#include "MyBlogUploadProgress.h"

#include <cstdio>

#include "MyBlogUtil.h"

// The order of the tests matters: while files are still being handled the post counts as sending,
// whatever has failed so far. With 12 of 12 handled, 0 uploaded reads as all failed, 3 as part
// sent and 12 as all sent.
INT32 MyBlogUploadStateText(int handled, int total, int uploaded) {
  if (handled < total) return MY_BLOG_STR_STATE_SENDING;
  if (handled == total && uploaded == 0) return MY_BLOG_STR_STATE_ALL_FAILED;
  if (uploaded > 0 && uploaded < total) return MY_BLOG_STR_STATE_PART_SENT;
  if (uploaded == total) return MY_BLOG_STR_STATE_ALL_SENT;
  // Reached when the counts contradict each other, such as 4 handled of 3 with 0 uploaded.
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailView::UpdateStatus : unknown state (%d/%d/%d)\n",
                 handled, total, uploaded);
  return MY_BLOG_STR_UNKNOWN_ERROR;
}

INT32 MyBlogPostStateText(const UploadData* post) {
  // A post without files must not reach the count rule, where 0/0/0 would read as all failed.
  if (post->GetFileCount() > 0)
    return MyBlogUploadStateText(post->GetFinishedCount(), post->GetFileCount(),
                                 post->GetUploadedCount());
  switch (post->GetTextUploadStatus()) {
    case UPLOAD_STATUS_UPLOADED:
      return MY_BLOG_STR_STATE_ALL_SENT;
    case UPLOAD_STATUS_FAILED:
      return MY_BLOG_STR_STATE_ALL_FAILED;
    default:
      return MY_BLOG_STR_STATE_SENDING;
  }
}

BOOL MyBlogPostArrived(const UploadData* post) {
  if (post->GetFileCount() > 0) return post->GetUploadedCount() == post->GetFileCount();
  return post->GetTextUploadStatus() == UPLOAD_STATUS_UPLOADED;
}

void MyBlogUploadCountText(int uploaded, int total, char* out, int size) {
  std::snprintf(out, (size_t)size, "%s%d/%s%d", uploaded < 10 ? "0" : "", uploaded,
                total < 10 ? "0" : "", total);
}

int MyBlogUploadPercent(UINT32 uploadedBytes, UINT32 totalBytes) {
  if (uploadedBytes == 0 || totalBytes == 0) return 0;
  // The product is formed in 64 bits, since 100 times more than 42,949,672 bytes no longer fits in
  // 32. The division rounds down, so 999 of 1000 bytes gives 99.
  const UINT64 percent = (UINT64)uploadedBytes * 100u / totalBytes;
  if (percent > 100) {
    SysDebugPrintf(
        MY_BLOG_DBG,
        "MyBlogUploadDetailView::UpdateProgress() : WsSetProgressPos is overflow ( %d )!!!\n",
        (int)percent);
    return 100;
  }
  return (int)percent;
}

namespace {

// A null or empty value leaves the field of the new record as it is, so what the site has filled
// in stays.
void CopyIfSet(UploadData* to, void (UploadData::*set)(const WCHAR*), const WCHAR* value) {
  if (value != nullptr && value[0] != 0) (to->*set)(value);
}

}  // namespace

UploadData* MyBlogMakeRetryData(UploadData* post, const BlogSvcBlogInfo* site, int* failed) {
  if (failed != nullptr) *failed = 0;
  if (post == nullptr) return nullptr;
  UploadData* retry = new UploadData();
  if (retry == nullptr) return nullptr;
  // The site goes first so that the post's own values, copied next, win over it.
  if (site != nullptr) retry->SetUploadInfoFromBlogInfo(site);
  CopyIfSet(retry, &UploadData::SetAlbumID, post->GetAlbumID());
  CopyIfSet(retry, &UploadData::SetSubBlogID, post->GetSubBlogID());
  CopyIfSet(retry, &UploadData::SetBlogID, post->GetBlogID());
  CopyIfSet(retry, &UploadData::SetTitle, post->GetTitle());
  CopyIfSet(retry, &UploadData::SetNote, post->GetNote());
  CopyIfSet(retry, &UploadData::SetTag, post->GetTag());
  retry->SetPrivacy(post->GetPrivacy());
  int n = 0;
  // A record comes back even when no file failed; *failed is then 0, and the caller owns the
  // record.
  for (int i = 0; i < post->GetFileCount(); ++i) {
    if (post->GetUploadFileStatus(i) != UPLOAD_STATUS_FAILED) continue;
    retry->SetFilePath(post->GetFilePath(i));
    ++n;
  }
  if (failed != nullptr) *failed = n;
  return retry;
}
