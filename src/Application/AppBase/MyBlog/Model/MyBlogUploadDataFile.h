// An upload record stored as a small XML document in the client's
// vocabulary: the last upload with each file's state (written when the UI
// model goes, read when it comes) and the post of a reserved upload.
// Values are written as UTF-8 as they stand; the sub-blog name, the group
// key, the group count and the new-album flag are not read back.
//
// Relies on the file manager, the answer parser, the upload data and the
// client's application (the start event of a reserved upload).
#pragma once

#include "MyBlogUploadData.h"

constexpr int MY_BLOG_UPLOAD_FILE_MAX = 32768;

// Writes the record to path (replacing a file there); 1 on success.
BOOL MyBlogCreateUploadDataFile(UploadData* record, const char* path);
// Fills the record from the file at path; 0 when it cannot be read or
// parsed (the record may then be partly filled).
BOOL MyBlogConsistUploadData(UploadData* record, const char* path);

// The notify type of the event that hands a loaded reserved post to the
// client's handler (source-window field 513).
constexpr UINT16 MY_BLOG_NOTIFY_RESV_START = 518;
constexpr HWindow MY_BLOG_NOTIFY_SOURCE = 513;

// Fills the record from the reservation file (a missing or empty file
// leaves it empty) and sends it to the handler "MyBlog" in the start event;
// 1. The receiver takes the record as it stands.
BOOL MyBlogStartUploadResv(UploadData* record);
