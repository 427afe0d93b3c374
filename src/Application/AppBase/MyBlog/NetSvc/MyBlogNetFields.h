// The blog protocol's vocabulary and the request builders' temporary
// strings: gBlogField (field ids of namespace 2) holds the names of the
// common headers with their values, the multipart boundary, the gateway's
// host name and its paths and the query and form keys; gBlogFiles
// (namespace 4) holds 20 temporary strings (file names, decimal numbers)
// that the header and part writers free once written.
//
// The gateway's host name (MY_BLOG_FIELD_HOST) is a setting: empty until
// set with addBlogFieldV. The common header values are filled from the
// device facts by createCommonHeader and emptied by deleteCommonHeader.
//
// Relies on the header fields, the file manager and the blog utilities
// (device facts).
#pragma once

#include "MHeaders.h"
#include "SysBase.h"

constexpr int MY_BLOG_FIELD_COUNT = 51;
constexpr int MY_BLOG_FIELD_USERNO = 1;
constexpr int MY_BLOG_FIELD_IMEINO = 3;
constexpr int MY_BLOG_FIELD_NATION = 5;
constexpr int MY_BLOG_FIELD_LANGUAGE = 7;
constexpr int MY_BLOG_FIELD_USER_AGENT = 9;
constexpr int MY_BLOG_FIELD_BOUNDARY = 12;
constexpr int MY_BLOG_FIELD_HOST = 13;
constexpr int MY_BLOG_FIELD_PATH_LOGINCHECK = 14;
constexpr int MY_BLOG_FIELD_PATH_LOGIN = 15;
constexpr int MY_BLOG_FIELD_PATH_OAUTH_LOGIN = 16;
constexpr int MY_BLOG_FIELD_PATH_LOGOUT = 17;
constexpr int MY_BLOG_FIELD_PATH_SITES = 18;
constexpr int MY_BLOG_FIELD_PATH_VIEW = 20;
constexpr int MY_BLOG_FIELD_PATH_BLOGS = 21;
constexpr int MY_BLOG_FIELD_PATH_ALBUMS = 22;
constexpr int MY_BLOG_FIELD_PATH_UPLOAD = 23;
constexpr int MY_BLOG_FIELD_SITE = 25;
constexpr int MY_BLOG_BLOG_FIELD_LAST = 49;  // the last field getBlogField answers
constexpr int MY_BLOG_TEMP_SLOTS = 20;
constexpr int MY_BLOG_TEMP_NUMBER_SLOTS = 10;  // copyData takes slots 0 to 9

// The string of field i (1 to 49); NULL outside.
const char* getBlogField(int i);
// Stores a copy of value at 1 to 49 (replacing a stored copy); FALSE
// outside or when memory is short.
BOOL addBlogFieldV(int i, const char* value);
// Frees a stored copy and leaves "".
void deleteBlogFieldV(int i);
// The namespace 2 resolver (removal does nothing).
const char* BlogFieldHandler(UINT32 index, BOOL bRemove);
// The field id of field i.
constexpr UINT32 MyBlogField(int i) { return MyBlogFieldId(MY_BLOG_NS_BLOG_FIELD, (UINT32)i); }

// The namespace 4 resolver: the slot's string; with bRemove the slot is
// freed and cleared.
const char* TempArray(UINT32 index, BOOL bRemove);
// The decimal text of n in the first free slot of 0 to 9; the slot, -1
// when none is free.
int copyData(long n);
// The file name (without folders) of path in the first free slot; the
// slot, -1 when none is free.
int copyFileName(const char* path);
void clearFileName(int slot);
void clearFileNameList();
// The field id of a temporary slot.
constexpr UINT32 MyBlogTempField(int slot) { return MyBlogFieldId(MY_BLOG_NS_TEMP, (UINT32)slot); }

// Fills the common header values (userNo, imeiNo, nation, language,
// User-Agent) from the device facts; deleteCommonHeader empties them.
void createCommonHeader();
void deleteCommonHeader();
// Registers namespaces 2 and 4.
void MyBlogRegisterNetFields();
