// An upload record stored as a small XML document in the client's
// vocabulary: the last upload with each file's state (written when the UI
// model goes, read when it comes) and the post of a reserved upload.
// Values are written as UTF-8 as they stand; the sub-blog name, the group
// key, the group count and the new-album flag are not read back.
//
// Relies on the file manager, the answer parser and the upload data.
#pragma once

#include "MyBlogUploadData.h"

constexpr int MY_BLOG_UPLOAD_FILE_MAX = 32768;

// Writes the record to path (replacing a file there); 1 on success.
BOOL MyBlogCreateUploadDataFile(UploadData* record, const char* path);
// Fills the record from the file at path; 0 when it cannot be read or
// parsed (the record may then be partly filled).
BOOL MyBlogConsistUploadData(UploadData* record, const char* path);
