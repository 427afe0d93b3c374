// What the upload detail screen shows of a post on its way: the state
// text of the status line, the "03/12" file count, the progress by bytes,
// and the record that sends again the files that failed.
//
// Relies on the upload data and the blog service's site records.
#pragma once

#include "MyBlogDefs.h"
#include "MyBlogUploadData.h"
#include "blogsvc/BlogSvc.h"

// String ids of the state texts.
constexpr INT32 MY_BLOG_STR_STATE_SENDING = (72 << 16) | 355;
constexpr INT32 MY_BLOG_STR_STATE_ALL_FAILED = (72 << 16) | 333;
constexpr INT32 MY_BLOG_STR_STATE_PART_SENT = (72 << 16) | 345;
constexpr INT32 MY_BLOG_STR_STATE_ALL_SENT = (72 << 16) | 393;
constexpr INT32 MY_BLOG_STR_UNKNOWN_ERROR = 507;

// The state text of a post with `handled` of `total` files done (uploaded
// or failed), `uploaded` of them uploaded.
INT32 MyBlogUploadStateText(int handled, int total, int uploaded);
// The state text of `post`: by its files, or for a post without files by
// the state of its text (a text that arrived is the success it is).
INT32 MyBlogPostStateText(const UploadData* post);
// Whether every part of `post` arrived: each file, or its text when it has
// no files.
BOOL MyBlogPostArrived(const UploadData* post);
// "%s%d/%s%d" with a "0" before a count below 10.
void MyBlogUploadCountText(int uploaded, int total, char* out, int size);
// Uploaded bytes in percent of the total (0 when either is 0; above 100
// shown as 100).
int MyBlogUploadPercent(UINT32 uploadedBytes, UINT32 totalBytes);
// A new post for the same site with the texts, album, sub-blog and privacy
// of `post` and the paths of its failed files (in order); the number of
// those files in *failed.
UploadData* MyBlogMakeRetryData(UploadData* post, const BlogSvcBlogInfo* site, int* failed);
