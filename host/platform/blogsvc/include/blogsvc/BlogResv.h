// The blog service's scheduled upload (a demand-paged service on the
// target): the blog client hands it one reservation record, the service
// keeps it with an alarm handle of its own, answers whether one is stored
// and deletes it on request. One reservation at a time: a new one replaces
// the stored one.
//
// Starting the client when the reservation comes due belongs to the alarm
// service behind the handle; this layer keeps the record for the run and
// lets tests read it.
//
// Relies on the system base's calendar record.
#pragma once

#include "SysCalendar.h"
#include "SysTypes.h"

constexpr int BLOG_RESV_PATH_MAX = 256;

struct BlogResvInfo {
  INT32 hAlarm;  // 0 when handed over; the service's handle once kept
  TmDateTime tdResvDateTime;
  char szUploadDataFile[BLOG_RESV_PATH_MAX + 1];
};

// Keeps a copy of the reservation (its alarm handle set by the service);
// FALSE for NULL, an unset time (0 seconds) or an empty file path.
BOOL MakeUploadReservation(const BlogResvInfo* pInfo);
// Whether a reservation is stored.
BOOL IsReservedDataExist();
// Deletes the stored reservation; FALSE when there was none.
BOOL MyBlogDestroyUploadReservation();
// The stored reservation; FALSE when there is none.
BOOL BlogSvcGetUploadReservation(BlogResvInfo* pOut);
