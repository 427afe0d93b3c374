// The blog service's scheduled upload (blogsvc/BlogResv.h).
//
// Relies on the system base's calendar.
#include "blogsvc/BlogResv.h"

#include <cstring>

namespace {

// Holds the single upload reservation in memory, with a flag that tells whether the record counts.
// Storing overwrites the previous one, and reading or deleting fails while the flag is off.
BlogResvInfo gBlogResv;
bool gBlogResvStored = false;
INT32 gBlogResvNextAlarm = 1;

}  // namespace

BOOL MakeUploadReservation(const BlogResvInfo* pInfo) {
  if (pInfo == nullptr || TmDateTimeToSeconds(&pInfo->tdResvDateTime) == 0 ||
      pInfo->szUploadDataFile[0] == 0)
    return FALSE;
  gBlogResv = *pInfo;
  gBlogResv.szUploadDataFile[BLOG_RESV_PATH_MAX] = 0;
  // Numbering starts at 1, as 0 marks a record without a handle, and deleting does not restart it.
  gBlogResv.hAlarm = gBlogResvNextAlarm++;
  gBlogResvStored = true;
  return TRUE;
}

BOOL IsReservedDataExist() { return gBlogResvStored ? TRUE : FALSE; }

BOOL MyBlogDestroyUploadReservation() {
  if (!gBlogResvStored) return FALSE;
  gBlogResvStored = false;
  std::memset(&gBlogResv, 0, sizeof gBlogResv);
  return TRUE;
}

BOOL BlogSvcGetUploadReservation(BlogResvInfo* pOut) {
  if (!gBlogResvStored || pOut == nullptr) return FALSE;
  *pOut = gBlogResv;
  return TRUE;
}
